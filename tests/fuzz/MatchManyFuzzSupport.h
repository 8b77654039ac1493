/*
 * Writes two match-many boards as XML and drives the loaded hierarchy from fuzz bytes.
 * MatchManySeed puts both through one CXmlSeedWriter, whose object numbers link tiles to other
 * objects, so the order of its Object calls is part of the data. PlayMatchMany launches and
 * unpauses the boards it finds, then turns a byte per frame into an action, checks the grids and
 * steps the hierarchy. Actions take further values from the same reader, so how much one frame
 * reads decides what the next frames mean.
 */
#pragma once
// The match-many board for the minigame kinds' fuzz target: a fresh board of tiles at hostile positions
// (NaN, +-1e30, two in one cell) with two gem kinds, an obstacle and a shield, some tiles naming no template;
// beside it a restored board whose saved pieces stand in states 0 to 9 and name templates that are gone. An
// input then clicks, hovers, shuffles, pauses, sweeps and wins for 120 frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// At a step of 0.05 the run covers 6 seconds of game time. The winning action below waits for
// frame 101, so with a count of 101 or less it would never run.
inline constexpr int kMatchManyFrames = 120;

// Objects in writing order: templates 1 (the gems' parent), 2 and 3 (gems), 4 (obstacle), 5 (shield);
// garbage 6; then the tiles and the board.
inline std::string MatchManySeed()
{
    using W = CXmlSeedWriter;
    // One writer serves both boards and its numbering runs on from the first to the second, which
    // is how the restored board's tiles and pieces can name objects written for the first.
    W xml("4321:149");
    const std::string gems = xml.Object("RedGem", "CMMGem",
                                        W::Property("Texture stage 0", "red.png") +
                                            W::Property("Destruction type", "3") +
                                            W::Property("Idle random interval", "nan")) +
                             xml.Object("BlueGem", "CMMGem",
                                        W::Property("Texture stage 0", "blue.png") +
                                            W::Property("Destruction type", "7") +
                                            W::Property("Destroy sound", "pop.wav"));
    const std::string rock = xml.Object("Rock", "CMMObstacle",
                                        W::Property("Texture stage 0", "rock.png") +
                                            W::Property("current tex stage", "2147483647"));
    const std::string ice = xml.Object("Ice", "CMMShield", W::Property("Destruction type", "2"));
    const std::string templates = xml.Object("Templates", "CWidget", "", gems) + rock + ice;
    const std::string garbage = xml.Object("Garbage", "CWidget", "");
    // Entry 8 is no number on either axis, 9 and 10 lie far out to either side, and 11 repeats
    // entry 7. The loop below indexes this array by i with no bounds check, so its 12 rounds and
    // the 12 entries have to change together.
    const char* const positions[] = {"0:0",   "40:0",  "80:0",      "0:40",     "40:40",    "80:40",
                                     "0:80",  "40:80", "nan:nan",   "1e30:0",   "-1e30:40", "40:80"};
    std::string tiles;
    for (int i = 0; i < 12; ++i)
    {
        std::string props = W::Property("Transformation.Position", positions[i]) + W::Property("Width", "40") +
                            W::Property("Height", "40");
        // Tiles 4 and 9 get no Gem at all. Tiles 3 and 10 name object 4, and the others take
        // object 2 for an even i and 3 for an odd one.
        if (i % 5 != 4)
            props += W::Property("Gem", xml.Id(i % 7 == 3 ? 4 : 2 + i % 2));
        if (i == 1 || i == 6)
            props += W::Property("Shield", xml.Id(5));
        if (i == 2)
            props += W::Property("Is HO generation point", "1") + W::Property("HOPickItem generate at start", "1");
        // Tile 7 stands on the same spot as tile 11, which lacks this property, so the two tiles
        // sharing a place also differ in their settings.
        if (i == 7)
            props += W::Property("Is Gem Drop Target", "0");
        tiles += xml.Object("tile_" + std::to_string(i), "CMMTile", props);
    }
    // The children are finished strings by now: joining them here sets their place in the document
    // but no longer affects their numbers.
    const std::string board = xml.Object("Board", "CMatchManyMinigame",
                                         W::Property("Gem templates", xml.Id(1)) + W::Property("Garbage", xml.Id(6)) +
                                             W::Property("HO item template", xml.Id(4)) +
                                             W::Property("Destroy sound interval", "nan") +
                                             W::Property("Minigame destroy time", "-1e30") +
                                             W::Property("Destroy gems at end", "1") +
                                             W::Property("Max HO pick items", "-1"),
                                         templates + garbage + tiles);
    std::string saved;
    // The remainders of i have different periods, so the pieces mix their properties. Round 5, for
    // example, gives a CMMGem in state 5 with destruction type 1, a template reference that is a
    // fixed string and a texture stage of -1.
    for (int i = 0; i < 10; ++i)
    {
        const std::string piece =
            xml.Object("piece", i % 3 == 0 ? "CMMObstacle" : "CMMGem",
                       W::Property("state", std::to_string(i)) + W::Property("Destruction type", std::to_string(i % 4)) +
                           W::Property("template_object", i % 2 == 0 ? xml.Id(2) : "3735928559:9:9:9:9:9:9:9:9:9:9") +
                           W::Property("current tex stage", i == 5 ? "-1" : "0"));
        // Ten tiles stand five to a row, 30 apart: i = 7 gives 7 % 5 * 30 and 7 / 5 * 30, so
        // 60:30. Each one names a Gem and also holds a nested piece, so loading has to cope with
        // both at once.
        saved += xml.Object("saved_" + std::to_string(i), "CMMTile",
                            W::Property("Transformation.Position", std::to_string(i % 5 * 30) + ":" +
                                                                       std::to_string(i / 5 * 30)) +
                                W::Property("Gem", xml.Id(3)),
                            piece);
    }
    // Unlike the first board, this one brings no templates or garbage widget of its own, and its
    // template reference is a fixed string instead of a number from the writer.
    const std::string restored = xml.Object("Restored", "CMatchManyMinigame",
                                            W::Property("loaded_from_save", "1") + W::Property("is_paused", "0") +
                                                W::Property("Is game active?", "1") +
                                                W::Property("Gem templates", "3735928559:1:1:1:1:1:1:1:1:1:1"),
                                            saved);
    return xml.Document(board + restored);
}

// The names are spelled as properties are, spaces and question mark included. "Tile size", "Rows
// count" and "Columns count" appear in no object the seed writes.
inline constexpr const char* kMatchManyFields[] = {
    "state",          "Destruction type",      "current tex stage", "Tile size",           "Rows count",
    "Columns count",  "Destroy sound interval", "Minigame destroy time", "Idle random interval", "is_paused",
    "Is game active?", "Is Gem Drop Target"};

inline void PlayMatchMany(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const auto root = std::static_pointer_cast<CHierarchyObject>(hierarchy.GetRoot());
    std::vector<std::shared_ptr<CMatchManyMinigame>> boards;
    // Boards are gathered once and the shared pointers keep them alive for the whole run. If the
    // input left no board, the frames still update the hierarchy but no action runs, since the
    // actions sit inside the loop over boards.
    CollectDescendants<CMatchManyMinigame>(root, boards);
    for (const std::shared_ptr<CMatchManyMinigame>& board : boards)
    {
        board->LaunchGame();
        board->SetPaused(false);
    }
    for (int frame = 0; frame < kMatchManyFrames; ++frame)
    {
        const uint8_t op = in.Byte();
        std::vector<std::shared_ptr<CMMGem>> gems;
        // Gathered anew each frame because actions and updates can change which gems are in the
        // tree. The byte that picks one is read only if there is a gem, which also keeps the
        // modulo from dividing by zero.
        CollectDescendants<CMMGem>(root, gems);
        std::shared_ptr<CMMGem> gem = gems.empty() ? nullptr : gems[in.Byte() % gems.size()];
        for (const std::shared_ptr<CMatchManyMinigame>& board : boards)
        {
            // The action and the gem are chosen once per frame but applied once per board, so with
            // two boards the same gem is clicked twice in a frame. Cases 5 and 6 read a new value
            // for each board.
            switch (op % 12)
            {
            case 0:
            case 1:
            case 2:
                // As 12 is a multiple of 4, op % 4 follows from the case: case 0 is a right click,
                // cases 1 and 2 are left clicks. An op of 24 clicks right, 13 clicks left.
                if (gem)
                    gem->FireClickEvents(op % 4 == 0 ? CLICK_RIGHT : CLICK_LEFT, vec2{});
                break;
            case 3:
                if (gem)
                    gem->FireMouseEnter(nullptr, vec2{});
                break;
            case 4:
                board->PerformTransformation();
                break;
            case 5:
                board->SetPaused(in.Flag());
                break;
            case 6:
                // The argument runs from -100 to 155, so negative and zero times are tried too.
                board->DestroyAllObjects(static_cast<float>(in.Byte()) - 100.0f);
                break;
            case 7:
                // Winning is held back to the last 19 frames, so that an early byte can't end the
                // play before the other actions have had their turn.
                if (frame > 100)
                    board->WinGame();
                break;
            case 8:
                board->GenerateHOItem();
                break;
            case 9:
                if (gem)
                    gem->FastForward();
                break;
            default:
                break;
            }
            // An empty grid skips the loop, so front() is only called when there is a row. The
            // check comes before this frame's update, whose effect on the grid is seen in the next
            // frame.
            for (const auto& row : board->GetGrid())
                TV_FUZZ_CHECK(row.size() == board->GetGrid().front().size(), "a ragged grid");
        }
        hierarchy.Update(0.05f);
    }
}
} // namespace Tovra::Fuzz
