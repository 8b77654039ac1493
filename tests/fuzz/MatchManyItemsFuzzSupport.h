/*
 * Writes three match-many boards and two buttons as XML, then acts on the loaded hierarchy with
 * two bytes a frame plus whatever the chosen action reads. MatchManyItemsBoard links a board's
 * parts by object number, so MatchManyItemsSeed has to tell it where the shared writer's count
 * stands. PlayMatchManyItems launches and unpauses the boards, then runs one action per frame,
 * updates, and checks the generators' bars, so a frame's check sees both its action and its time
 * step.
 */
#pragma once
// The match-many board's hidden-object side for the minigame kinds' fuzz target: pick items with hostile
// timers walled in by obstacles, item generators whose marks are 0 and -1 and whose timings are not numbers,
// a board without a single tile, and the launch and shuffle buttons beside them. An input then destroys pick
// items (twice over), feeds and resets the generators, walls tiles in and clicks the buttons for 120 frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMHOPickItem.h"
#include "core/Source/Minigames/MatchMany/CMMLaunchButton.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
inline constexpr int kMatchManyItemsFrames = 120;

// One board of the seed: its templates (a gem, an obstacle, a pick item) first, numbered in writing order from
// `first`, then its generator and its tiles.
inline std::string MatchManyItemsBoard(CXmlSeedWriter& xml, const std::string& name, int first, int tiles,
                                       const char* number, const char* autofill, const char* progress,
                                       const char* maxItems)
{
    using W = CXmlSeedWriter;
    // The numbering follows the order of these calls: gem is `first`, rock first + 1, item first +
    // 2, their parent first + 3, the generator first + 4. Separate statements fix that order,
    // which C++ leaves open for the operands of one +.
    const std::string gem = xml.Object("Leaf", "CMMGem", W::Property("Texture stage 0", "leaf.png") +
                                                            W::Property("Destruction type", "3"));
    const std::string rock = xml.Object("Hedge", "CMMObstacle", W::Property("Texture stage 0", "hedge.png"));
    // `autofill` is used twice, here as the time between barricades and below as the generator's
    // scale, so a board whose scale is no number also has a barricade timer that is none.
    const std::string item = xml.Object("Chest", "CMMHOPickItem",
                                        W::Property("Texture stage 0", "chest.png") +
                                            W::Property("Time between barricades", autofill) +
                                            W::Property("Time to barricade", "-inf") +
                                            W::Property("PickUp scenario", xml.Nowhere()));
    const std::string templates = xml.Object("Templates", "CWidget", "", gem + rock + item);
    const std::string generator = xml.Object("Generator", "CMMHOItemGenerator",
                                             W::Property("Number to generate", number) +
                                                 W::Property("Autofill scale", autofill) +
                                                 W::Property("Collected objects (progress)", progress));
    std::string cells;
    for (int i = 0; i < tiles; ++i)
    {
        // Four tiles to a row, 40 apart: i = 6 gives 6 % 4 * 40 and 6 / 4 * 40, so 80:40. Sixteen
        // tiles make four rows, twelve make three, and zero leaves `cells` empty.
        std::string props = W::Property("Transformation.Position",
                                        std::to_string(i % 4 * 40) + ":" + std::to_string(i / 4 * 40)) +
                            W::Property("Width", "40") + W::Property("Height", "40");
        // Tiles 5 and 11 stay without a gem, and tiles 3 and 10 name the obstacle template instead
        // of the gem.
        if (i % 6 != 5)
            props += W::Property("Gem", xml.Id(first + (i % 7 == 3 ? 1 : 0)));
        if (i % 3 == 0)
            props += W::Property("Is HO generation point", "1");
        // Of the two tiles that ask for a pick item at the start, 5 names no gem and is no
        // generation point, while 6 is both filled and a generation point.
        if (i == 5 || i == 6)
            props += W::Property("HOPickItem generate at start", "1");
        cells += xml.Object("tile_" + std::to_string(i), "CMMTile", props);
    }
    // Gem templates and Obstacles name the same parent, so each list also holds the templates
    // meant for the other, and the pick item as well.
    return xml.Object(name, "CMatchManyMinigame",
                      W::Property("Gem templates", xml.Id(first + 3)) + W::Property("Obstacles", xml.Id(first + 3)) +
                          W::Property("HO item template", xml.Id(first + 2)) + W::Property("Max HO pick items", maxItems) +
                          W::Property("Barricades regeneration", "1"),
                      templates + generator + cells);
}

inline std::string MatchManyItemsSeed()
{
    CXmlSeedWriter xml("4321:150");
    // Each board writes 5 templates and generator objects, then its tiles, then itself.
    std::string boards = MatchManyItemsBoard(xml, "Lawn", 1, 16, "0", "nan", "nan", "1");
    // `first` must be the number the writer gives out next, or the board's references land on
    // other objects. Lawn takes 1 to 22 (5 + 16 + 1), so Orchard starts at 23; Orchard takes 18
    // more, so Bare starts at 41. Changing a tile count means changing the sums after it.
    boards += MatchManyItemsBoard(xml, "Orchard", 1 + 5 + 16 + 1, 12, "-1", "-inf", "1e30", "-1");
    boards += MatchManyItemsBoard(xml, "Bare", 1 + 5 + 16 + 1 + 5 + 12 + 1, 0, "500", "1e30", "-1", "0");
    boards += xml.Object("Launch", "CMMLaunchButton", "") + xml.Object("Shuffle", "CMMShuffleButton", "");
    return xml.Document(boards);
}

// "Disable barricades" and "state" are in no object this seed writes; the other names are.
inline constexpr const char* kMatchManyItemsFields[] = {
    "Number to generate", "Autofill scale", "Collected objects (progress)", "Time between barricades",
    "Time to barricade",  "Max HO pick items", "Disable barricades", "Barricades regeneration", "state"};

inline void PlayMatchManyItems(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const auto root = std::static_pointer_cast<CHierarchyObject>(hierarchy.GetRoot());
    std::vector<std::shared_ptr<CMatchManyMinigame>> boards;
    CollectDescendants<CMatchManyMinigame>(root, boards);
    std::vector<std::shared_ptr<CButton>> buttons;
    // Collecting by the base class puts the launch and shuffle buttons into one list.
    CollectDescendants<CButton>(root, buttons);
    for (const std::shared_ptr<CMatchManyMinigame>& board : boards)
    {
        board->LaunchGame();
        board->SetPaused(false);
    }
    for (int frame = 0; frame < kMatchManyItemsFrames; ++frame)
    {
        const uint8_t op = in.Byte();
        // This byte picks the piece, the board and the button alike, so the choices are tied
        // together: with three boards, 7 means board 1 and, among 20 pieces, piece 7. The piece
        // need not belong to the chosen board.
        const uint8_t pick = in.Byte();
        std::vector<std::shared_ptr<CMMObject>> pieces;
        CollectDescendants<CMMObject>(root, pieces);
        std::shared_ptr<CMMObject> piece = pieces.empty() ? nullptr : pieces[pick % pieces.size()];
        std::shared_ptr<CMatchManyMinigame> board = boards.empty() ? nullptr : boards[pick % boards.size()];
        switch (op % 10)
        {
        case 0:
        case 1:
            // The first call asks for a delay of 0 to 2.55, the second for none while the first
            // may still be pending, so a piece has to bear being destroyed twice.
            if (piece)
            {
                piece->Destroy(static_cast<float>(in.Byte()) * 0.01f);
                piece->Destroy(0.0f);
            }
            break;
        case 2:
            // The piece is handed over even when it is null, so the generator also has to accept a
            // collected object that isn't there.
            if (board && board->GetItemGenerator())
                board->GetItemGenerator()->OnObjectCollected(piece);
            break;
        case 3:
            if (board)
                board->GenerateHOItem();
            break;
        case 4:
            if (board && piece)
                board->BarricadeAround(piece->GetTile());
            break;
        case 5:
            if (board)
                board->PerformTransformation();
            break;
        case 6:
            if (!buttons.empty())
                buttons[pick % buttons.size()]->FireClickEvents(in.Flag() ? CLICK_LEFT : CLICK_RIGHT, vec2{});
            break;
        case 7:
            if (board)
                board->SetPaused(in.Flag());
            break;
        case 8:
            if (piece)
                piece->DestroyNow();
            break;
        default:
            break;
        }
        hierarchy.Update(0.05f);
        for (const std::shared_ptr<CMatchManyMinigame>& each : boards)
        {
            // A value that is no number fails both comparisons, so this check catches it as well
            // as one out of range. A board without a generator is passed over.
            if (const std::shared_ptr<CMMHOItemGenerator>& generator = each->GetItemGenerator())
                TV_FUZZ_CHECK(generator->GetValue() >= 0.0f && generator->GetValue() <= 1.0f,
                              "an item generator's bar outside 0 to 1");
        }
    }
}
} // namespace Tovra::Fuzz
