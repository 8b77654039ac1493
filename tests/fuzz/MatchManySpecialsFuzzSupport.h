/*
 * Writes a board full of explosive items and power-ups, with a bare board beside it, and plays on
 * the loaded hierarchy. MatchManySpecialsSeed links its objects by number, so the order of its
 * Object calls matters. PlayMatchManySpecials splits one byte per frame into two independent
 * choices, an action applied to every board and another for a single power-up. It then evaluates
 * the conditions, checks the power-ups' bars and steps time, sometimes by zero. When the frames
 * are over it cancels any hold on the power-ups.
 */
#pragma once
// The match-many specials for the minigame kinds' fuzz target: a board of gems among explosive items of
// every shape (sizes huge and negative), power-ups with activation counts 0, -1 and huge, delays and shake
// powers that are no number, fitted use scenarios and a shake body; a second board with no tiles at all. An
// input then clicks, blows items up, explodes at points no number holds, carries power-ups by drag and grab
// and lets go anywhere, launches ghosts and frames of no time, for 120 frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MatchMany/CMMExplosiveItem.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMGhost.h"
#include "core/Source/Minigames/MatchMany/CMMIsTileInGroupCondition.h"
#include "core/Source/Minigames/MatchMany/CMMPowerExplosion.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
inline constexpr int kMatchManySpecialsFrames = 120;

// Objects in writing order: 1, 2 gems, 3 to 5 explosive items, 6 the templates' parent, 7 the garbage, 8 the
// use scenario, 9 the body, then the tiles, the power-ups, the condition and the boards.
inline std::string MatchManySpecialsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:150");
    const std::string gems =
        xml.Object("RedGem", "CMMGem",
                   W::Property("Texture stage 0", "red.png") + W::Property("Destruction type", "3") +
                       W::Property("Ghost texture", "ghost.png") + W::Property("Ghost target", xml.Id(7))) +
        xml.Object("BlueGem", "CMMGem", W::Property("Texture stage 0", "blue.png") + W::Property("Destruction type", "3"));
    // The sizes sit at both ends of a 32-bit int: 2147483647 plus one doesn't fit, and -2147483648
    // has no positive counterpart, which tries any arithmetic that widens or negates a size. The
    // type -7 tries a shape number below zero.
    const std::string bombs =
        xml.Object("Cross", "CMMExplosiveItem",
                   W::Property("Explosion type", "1") + W::Property("Destruction type", "3") +
                       W::Property("Explosion particle effect", xml.Nowhere())) +
        xml.Object("Square", "CMMExplosiveItem",
                   W::Property("Explosion type", "0") + W::Property("Explosion size", "2147483647") +
                       W::Property("Destruction type", "3")) +
        xml.Object("Odd", "CMMExplosiveItem",
                   W::Property("Explosion type", "-7") + W::Property("Explosion size", "-2147483648") +
                       W::Property("Destruction type", "2"));
    const std::string templates = xml.Object("Templates", "CWidget", "", gems + bombs);
    const std::string garbage = xml.Object("Garbage", "CWidget", "");
    const std::string use = xml.Object("Use", "CScenario", "");
    const std::string body = xml.Object("Body", "CPhysicsObject2D", "");
    std::string tiles;
    for (int i = 0; i < 20; ++i)
    {
        // Tiles 2, 9 and 16 hold explosive items: 2 gives 3 + 2 % 3 = 5, 9 gives 3 and 16 gives 4,
        // so each of the three templates is used once. The other tiles alternate between the two
        // gems.
        const int kind = i % 7 == 2 ? 3 + i % 3 : 1 + i % 2;
        // Five tiles to a row, 40 apart, with tile 13 at no number, which leaves a gap at 120:80.
        // Tiles 8 and 17 get no Gem.
        tiles += xml.Object("tile_" + std::to_string(i), "CMMTile",
                            W::Property("Transformation.Position",
                                        i == 13 ? "nan:nan" : std::to_string(i % 5 * 40) + ":" + std::to_string(i / 5 * 40)) +
                                W::Property("Width", "40") + W::Property("Height", "40") +
                                (i % 9 == 8 ? std::string() : W::Property("Gem", xml.Id(kind))));
    }
    const char* const counts[] = {"0", "-1", "2147483647", "1"};
    const char* const delays[] = {"nan", "0.5", "-1", "1e30"};
    std::string powerUps;
    // Each power-up combines several odd values: the first has a count of 0 with 7 already
    // collected, a delay and a shake power of no number and the explosion type -1; the last has a
    // count of 1 with -5 collected and a delay of 1e30. The explosion types run from -1 to 2.
    for (int i = 0; i < 4; ++i)
        powerUps += xml.Object("PowerUp" + std::to_string(i), "CMMPowerExplosion",
                               W::Property("Activation object count", counts[i]) +
                                   W::Property("Object template", xml.Id(1)) +
                                   W::Property("Delay to explosion", delays[i]) +
                                   W::Property("Shake power", i == 0 ? "nan" : "15000") +
                                   W::Property("Explosion type", std::to_string(i - 1)) +
                                   W::Property("Explosion size", i == 2 ? "-3" : "2147483647") +
                                   W::Property("OnUse scenario", xml.Id(8)) +
                                   W::Property("Set powerup to mouse height", "1") +
                                   W::Property("Set powerup to mouse X", i % 2 == 0 ? "1" : "0") +
                                   W::Property("Current collected objects (progress)", i == 3 ? "-5" : "7"));
    // The tiles are numbered from 10, so 12 is tile_2, the one holding explosive item 5. Adding an
    // object before the tiles would move this target.
    const std::string condition = xml.Object("InGroup", "CMMIsTileInGroupCondition", W::Property("Target tile", xml.Id(12)));
    const std::string board = xml.Object("Board", "CMatchManyMinigame",
                                         W::Property("Gem templates", xml.Id(6)) + W::Property("Garbage", xml.Id(7)),
                                         templates + garbage + use + body + tiles + powerUps + condition);
    // Its progress equals its activation count from the start, so this power-up can be tried at
    // once on a board that has no tile to explode.
    const std::string bare = xml.Object("Bare", "CMatchManyMinigame", "",
                                        xml.Object("Lonely", "CMMPowerExplosion", W::Property("Activation object count", "1") +
                                                                                      W::Property("Current collected objects (progress)", "1")));
    return xml.Document(board + bare);
}

// "Center particle effect" is in no object the seed writes.
inline constexpr const char* kMatchManySpecialsFields[] = {
    "Activation object count", "Delay to explosion", "Shake power",     "Explosion type",
    "Explosion size",          "Current collected objects (progress)", "Center particle effect",
    "Set powerup to mouse height"};

inline void PlayMatchManySpecials(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const auto root = std::static_pointer_cast<CHierarchyObject>(hierarchy.GetRoot());
    std::vector<std::shared_ptr<CMatchManyMinigame>> boards;
    CollectDescendants<CMatchManyMinigame>(root, boards);
    for (const std::shared_ptr<CMatchManyMinigame>& board : boards)
    {
        board->LaunchGame();
        board->SetPaused(false);
    }
    std::vector<std::shared_ptr<CMMPowerExplosion>> powerUps;
    // Power-ups and conditions are gathered once, before the frames, and the shared pointers keep
    // them alive to the end, so the final CancelHold still reaches a power-up that has left the
    // tree.
    CollectDescendants<CMMPowerExplosion>(root, powerUps);
    std::vector<std::shared_ptr<CMMIsTileInGroupCondition>> conditions;
    CollectDescendants<CMMIsTileInGroupCondition>(root, conditions);
    for (int frame = 0; frame < kMatchManySpecialsFrames; ++frame)
    {
        const uint8_t op = in.Byte();
        // Pieces are gathered again each frame, since explosions and updates can change which are
        // in the tree. The picking bytes are read only for lists that aren't empty, which also
        // avoids a modulo by zero.
        std::vector<std::shared_ptr<CMMObject>> pieces;
        CollectDescendants<CMMObject>(root, pieces);
        std::shared_ptr<CMMObject> piece = pieces.empty() ? nullptr : pieces[in.Byte() % pieces.size()];
        std::shared_ptr<CMMPowerExplosion> powerUp = powerUps.empty() ? nullptr : powerUps[in.Byte() % powerUps.size()];
        // Read in every frame, whether the action uses it or not. The factor of 100 spreads
        // ordinary values over more than one 40-wide tile, while infinities and values of no
        // number stay what they are.
        const vec2 point{in.Wild() * 100.0f, in.Wild() * 100.0f};
        for (const std::shared_ptr<CMatchManyMinigame>& board : boards)
        {
            // The boards share the action and the piece but read their own arguments. A piece is
            // thus destroyed once per board, with a new delay each time.
            switch (op % 12)
            {
            case 0:
                if (auto gem = DynamicCast<CMMGem>(piece))
                    gem->FireClickEvents(CLICK_LEFT, vec2{});
                break;
            case 1:
                if (piece)
                    piece->Destroy(in.Wild());
                break;
            case 2:
                // Both numbers run from -128 to 127, so most shapes and sizes tried here are
                // unusual ones and about half are negative.
                board->ExplodeAt(static_cast<int32_t>(in.Byte()) - 128, point, static_cast<int32_t>(in.Byte()) - 128);
                break;
            case 3:
                // The piece may be null here, unlike in the cases around it, and the size is
                // either the largest int or -1.
                board->ExplodeObjects(in.Byte() % 5, piece, in.Flag() ? 2147483647 : -1, in.Flag());
                break;
            case 4:
                // Both boards are told about the same piece, so a board also hears of the removal
                // of a piece that may belong to the other.
                if (piece)
                    board->OnObjectRemoved(piece);
                break;
            case 5:
                board->SetPaused(in.Flag());
                break;
            default:
                break;
            }
        }
        if (powerUp)
        {
            // op % 12 chose the board action and op / 12 % 8 chooses this one, so the two vary
            // independently: 26 gives board case 2 and power-up case 2. The values 0 to 95 cover
            // each pair once.
            switch (op / 12 % 8)
            {
            case 0:
            {
                // The whole gesture runs within one frame at a single point, with no hierarchy
                // update between its start and end. The kind changes after the start, so the
                // update and the end may report another kind than the grab began with.
                SGrabGestureEventInfo grab;
                grab.device = in.Flag() ? GESTURE_DEVICE_TOUCH : GESTURE_DEVICE_MOUSE;
                grab.position = point;
                powerUp->GrabStart(grab);
                grab.grabKind = in.Byte() % 4;
                powerUp->GrabUpdate(grab);
                powerUp->GrabEnd(grab);
                break;
            }
            case 1:
            {
                // A drag ends in one of two ways, by being let go or by being cancelled, and the
                // flag tries both after the same start and update.
                SDragGestureEventInfo drag;
                drag.position = point;
                powerUp->DragStart(drag);
                powerUp->DragUpdate(drag);
                if (in.Flag())
                    powerUp->DragEnd(drag);
                else
                    powerUp->DragCancel(drag);
                break;
            }
            case 2:
                powerUp->UseAt(point);
                break;
            case 3:
                powerUp->OnOpenDialog();
                break;
            case 4:
                // This comes on top of the hierarchy's own update, so the power-up can get a
                // second time step in the frame, which may be zero, negative or no number.
                powerUp->Update(in.Flag() ? 0.0f : in.Wild());
                break;
            case 5:
                // Leaving comes first and entering follows at once, so the power-up is back in its
                // location before the hierarchy updates.
                powerUp->LeaveLocation();
                powerUp->EnterLocation();
                break;
            default:
                break;
            }
        }
        // The result is dropped: the call is there to run the group search on whatever the board
        // looks like after this frame's actions.
        for (const std::shared_ptr<CMMIsTileInGroupCondition>& condition : conditions)
            condition->IsFulfilled();
        // Written so that a value of no number fails too, as it would compare false on both sides.
        // It looks at the bars before the update, whose own effect is checked a frame later.
        for (const std::shared_ptr<CMMPowerExplosion>& each : powerUps)
            TV_FUZZ_CHECK(each->GetValue() >= 0.0f && each->GetValue() <= 1.0f, "a power-up's bar out of its range");
        // Frames 3, 10, 17 and so on up to 115 pass no time, which tries divisions by the time
        // step. The other 103 frames add up to 5.15 seconds.
        hierarchy.Update(frame % 7 == 3 ? 0.0f : 0.05f);
    }
    // Whatever the hold was, the board's last word gives the pointer back.
    for (const std::shared_ptr<CMMPowerExplosion>& each : powerUps)
        each->CancelHold();
}
} // namespace Tovra::Fuzz
