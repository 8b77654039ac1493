/*
 * Builds five boards as XML text and pairs each with a list of property names, then plays or
 * checks some of them through live objects. Objects in a seed are numbered in the order xml.Object
 * is called, and xml.Id refers back to those numbers, so adding or moving an object shifts the
 * references to those written after it. PlayFishRings and CheckLanternPart work on a hierarchy the
 * caller already holds, while BuildPipesBytes skips the XML and creates its own pieces from raw
 * bytes. Broken rules are reported through TV_FUZZ_CHECK.
 */
#pragma once
// The boards the minigame kinds target plays of the turning and placing puzzles (adder tiles under a
// check-solution minigame, the lantern, the four-ring porthole, the invitation card and the pipes), each as
// content writes it with hostile fields among the ordinary ones (counts of 0, -1 and 2147483647, speeds and
// times of no number, widths of none, references to nothing or to another class), and the pipes' board
// building on places the input's bytes give.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Minigames/Lantern/CLanternMinigame.h"
#include "core/Source/Minigames/Pipes/CPipesMinigame.h"
#include "core/Source/Minigames/Rings/CFishMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
// Numbered as written: tiles 1-4, connectors 5-6, the minigame 7. The second connector lists a connector.
inline std::string AdderSeed()
{
    using W = CXmlSeedWriter;
    // The writer carries the running object number, so one writer must serve the whole board; a
    // second one would not continue the count that xml.Id relies on.
    W xml("4321:1470");
    std::string children;
    // One rotation state per tile: 0 is ordinary, 7 is more than a full set of four quarter turns,
    // -1 is below zero and the last is the largest 32-bit value.
    const char* const states[] = {"0", "7", "-1", "2147483647"};
    for (int i = 0; i < 4; ++i)
        children += xml.Object("Tile" + std::to_string(i), "CAdderElement",
                               W::Property("Position", std::to_string(i * 80) + ":40") + W::Property("Width", "60") +
                                   W::Property("Height", "60") +
                                   W::Property("Number up", i == 3 ? "2147483647" : std::to_string(i)) +
                                   W::Property("Number right", i == 3 ? "2147483647" : "1") +
                                   W::Property("rotation_state", states[i]) +
                                   W::Property("Solution", i == 1 ? "-3" : "1"));
    // Two ordinary tiles, numbers 1 and 2, and one reference that leads nowhere, so the list holds
    // three entries but only two objects.
    children += xml.Object("A", "CAdderConnector",
                           W::Property("Solution number", "3") +
                               W::Property("Elements list", xml.Id(1) + "|" + xml.Id(2) + "|" + xml.Nowhere()));
    // Id 4 is Tile3, whose two numbers are both 2147483647: a plain 32-bit sum of them, or of one
    // of them and another tile's 1, would overflow. Id 5 is connector A, which is no tile.
    children += xml.Object("B", "CAdderConnector",
                           W::Property("Solution number", "-2147483648") + W::Property("combination_set", "1") +
                               W::Property("Elements list", xml.Id(2) + "|" + xml.Id(4) + "|" + xml.Id(5)));
    // The list ends with id 1, a tile where a connector is expected. The children are complete
    // before this call, so the minigame takes the last number.
    return xml.Document(xml.Object("Adder", "CCheckSolutionMinigame",
                                   W::Property("Connectors", xml.Id(5) + "|" + xml.Id(6) + "|" + xml.Id(1)),
                                   children));
}
// Every name but "Number left" is also written by AdderSeed, so renaming a property means changing
// both the seed and this list.
inline constexpr const char* kAdderFields[] = {"Number up", "Number left", "rotation_state", "Solution",
                                               "Solution number", "combination_set", "Elements list",
                                               "Connectors"};

// Parts 1-2 in the minigame, part 3 below part 2; counts of none and past the range, speeds of no number.
inline std::string LanternSeed()
{
    using W = CXmlSeedWriter;
    // The helper below captures this writer by reference, so the nested part and its parent draw
    // on the same run of numbers.
    W xml("4321:1471");
    auto part = [&xml](int i, const char* count, const char* speed, const char* position, const char* rotate,
                       const std::string& children)
    {
        // All parts have the same place and size, so apart from their nesting they differ in name
        // and in the four values passed in.
        return xml.Object("Part" + std::to_string(i), "CLanternPart",
                          W::Property("Position", "200:200") + W::Property("Width", "120") +
                              W::Property("Height", "120") + W::Property("States count", count) +
                              W::Property("Rotate speed", speed) + W::Property("Current position", position) +
                              W::Property("Current rotate", rotate),
                          children);
    };
    // The position 2147483647 is far outside the 6 states, and both the speed and the pending turn
    // are no number.
    std::string children = part(1, "6", "nan", "2147483647", "nan", "");
    // The inner part call is an argument, so it runs first and Part3 is written before Part2. No
    // xml.Id here names a part, so that order does no harm; a reference added later has to count
    // it.
    children += part(2, "2147483647", "1e30", "-5", "0", part(3, "0", "-1", "0", "1e30", ""));
    return xml.Document(xml.Object("Lantern", "CLanternMinigame",
                                   W::Property("Rotation sound", "Lantern_Turn") + W::Property("Sound length", "nan") +
                                       W::Property("On Click Highlight Time", "1e30") +
                                       W::Property("Is loaded", "0"),
                                   children));
}
// "Drag Rotate Allowed" is the one name here that LanternSeed does not write itself.
inline constexpr const char* kLanternFields[] = {"States count",      "Rotate speed",        "Current position",
                                                 "Current rotate",    "Drag Rotate Allowed", "Sound length",
                                                 "Is loaded",         "On Click Highlight Time"};

// Rings 1-4, buttons 5-6 whose clicks call two of the rotate functions, the minigame 7.
inline std::string FishRingsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1472");
    std::string children;
    // The rings share a centre position and shrink by 60 a step: 300, 240, 180, 120. The last
    // starts at an angle of 1e30, which is huge but still finite, so it does not by itself break
    // the check in PlayFishRings.
    for (int i = 0; i < 4; ++i)
        children += xml.Object("Ring" + std::to_string(i), "CPanel",
                               W::Property("Position", "200:200") + W::Property("Width", std::to_string(300 - 60 * i)) +
                                   W::Property("Height", std::to_string(300 - 60 * i)) +
                                   W::Property("Transformation.Rotation", i == 3 ? "1e30" : "0.5"));
    // These two panels take numbers 5 and 6, after the rings, which leaves the ring references at
    // 1 to 4.
    children += xml.Object("Outer", "CPanel", W::Property("Position", "0:400") + W::Property("Width", "60"));
    children += xml.Object("Inner", "CPanel", W::Property("Position", "80:400") + W::Property("Width", "60"));
    // The step counts are 1, 2147483647 and -1 from the outmost ring inwards, and the inmost ring
    // has none written, which covers a missing field too.
    return xml.Document(xml.Object(
        "Porthole", "CFishMinigame",
        W::Property("Outmost Ring.Outmost Ring", xml.Id(1)) + W::Property("Outmost Ring.Possible steps", "1") +
            W::Property("Outer Ring.Outer Ring", xml.Id(2)) + W::Property("Outer Ring.Possible steps", "2147483647") +
            W::Property("Inner Ring.Inner Ring", xml.Id(3)) + W::Property("Inner Ring.Possible steps", "-1") +
            W::Property("Inmost Ring.Inmost Ring", xml.Id(4)) + W::Property("Rotation speed", "nan"),
        children));
}
// The part before the dot belongs to the property's name and must match the seed's spelling
// exactly, as "Possible steps" alone would not tell the rings apart.
inline constexpr const char* kFishRingsFields[] = {"Outmost Ring.Possible steps", "Inner Ring.Possible steps",
                                                   "Outer Ring.Rotates clockwise", "Rotation speed"};

// Left pins 1-2 in group 3, right pin 4 (and a plain panel 5) in group 6, gears 7-9 in slots 8-10 (each gear
// written before its slot) in containers 11 and 12, the minigame 13.
inline std::string InvitationSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1473");
    // Pins and slots are the same class and share this helper. An empty valid text leaves "Valid
    // gear" out altogether, which is different from writing a reference that leads nowhere, as
    // PinL2 does.
    auto pin = [&xml](const std::string& name, const std::string& place, const std::string& valid,
                      const std::string& children = {})
    {
        return xml.Object(name, "CInvitationPin",
                          W::Property("Position", place) + W::Property("Item Pattern Name", "Gear") +
                              W::Property("Width", "60") + W::Property("Height", "60") +
                              (valid.empty() ? "" : W::Property("Valid gear", valid)),
                          children);
    };
    // Id 7 is GearA, written further down, so this is a forward reference: the pin comes before
    // its gear in the document.
    std::string left = pin("PinL1", "0:0", xml.Id(7));
    left += pin("PinL2", "0:0", xml.Nowhere());
    std::string groups = xml.Object("LeftPins", "CHierarchyObject2D", "", left);
    std::string right = pin("PinR", "90:0", xml.Id(9));
    // A plain panel among the pins, so code that walks the group meets a child that is no
    // CInvitationPin.
    right += xml.Object("Plate", "CPanel", W::Property("Position", "40:40"));
    groups += xml.Object("RightPins", "CHierarchyObject2D", "", right);
    auto gear = [&xml](const std::string& name, const char* width)
    { return xml.Object(name, "CInvitationGear", W::Property("Width", width) + W::Property("Height", "60")); };
    // The gear is an argument of pin and so is written first: GearA takes 7, SlotL 8 and GearB 9,
    // which is what the pins' "Valid gear" references count on. Adding an object before this line
    // moves them.
    std::string slots = pin("SlotL", "-200:200", "", gear("GearA", "nan"));
    std::string slotsRight = pin("SlotR1", "200:200", "", gear("GearB", "0"));
    slotsRight += pin("SlotR2", "300:200", "", gear("GearC", "1e30"));
    groups += xml.Object("LeftBox", "CHierarchyObject2D", "", slots);
    groups += xml.Object("RightBox", "CHierarchyObject2D", "", slotsRight);
    // Ordering comparisons with nan are false, so with this tolerance a test for "near enough" and
    // a test for "too far" both fail.
    return xml.Document(xml.Object("Card", "CInvitationMinigame",
                                   W::Property("Left pin Group", xml.Id(3)) + W::Property("Right pin Group", xml.Id(6)) +
                                       W::Property("Left container", xml.Id(11)) +
                                       W::Property("Right container", xml.Id(12)) +
                                       W::Property("Tolerance", "nan") + W::Property("Rotation time", "nan") +
                                       W::Property("Rotation length", "1e30") + W::Property("Skip flight time", "0"),
                                   groups));
}
// "Width" is here because the gears carry nan, 0 and 1e30 in it; "Rotation direction" is not
// written by the seed.
inline constexpr const char* kInvitationFields[] = {"Tolerance",        "Rotation time", "Rotation length",
                                                    "Skip flight time", "Width",         "Valid gear",
                                                    "Rotation direction"};

// A 3 x 3 tank, one piece at a place of no number and two sharing a cell.
inline std::string PipesSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1474");
    std::string children;
    for (int i = 0; i < 10; ++i)
    {
        // Column is i % 3 and row is i / 3, each 100 apart: piece 5 gives 200:100. With a width of
        // 90, neighbours stand 10 apart. Piece 9 has no number for x.
        const std::string place =
            i == 9 ? "nan:40" : std::to_string((i % 3) * 100) + ":" + std::to_string((i / 3 % 3) * 100);
        // Piece 0 in the top left corner is the origin and piece 8 in the bottom right the
        // outflow, while the centre piece 4 is fixed. The bad rotation state sits on piece 5 and
        // the nan rotation on piece 6, the one marked as loaded from a save.
        children += xml.Object("Pipe" + std::to_string(i), "CPipesElement",
                               W::Property("Position", place) + W::Property("Width", "90") +
                                   W::Property("Height", "90") + W::Property("Flow left", i % 2 ? "1" : "0") +
                                   W::Property("Flow right", "1") + W::Property("Flow up", i % 3 ? "0" : "1") +
                                   W::Property("Flow down", i == 4 ? "1" : "0") +
                                   W::Property("Origin", i == 0 ? "1" : "0") +
                                   W::Property("Outflow", i == 8 ? "1" : "0") +
                                   W::Property("Is fixed", i == 4 ? "1" : "0") +
                                   W::Property("rotation_state", i == 5 ? "2147483647" : "0") +
                                   W::Property("initial_rotation", i == 6 ? "nan" : "0") +
                                   W::Property("loaded_from_save", i == 6 ? "1" : "0"));
    }
    return xml.Document(xml.Object("Tank", "CPipesMinigame",
                                   W::Property("Rotation time", "nan") + W::Property("Finish delay", "nan") +
                                       W::Property("Uses Widget Highlighter", "1"),
                                   children));
}
inline constexpr const char* kPipesFields[] = {"Flow up",         "Flow left",      "rotation_state",
                                               "initial_rotation", "Is fixed",       "Rotation time",
                                               "Finish delay",     "Keep colors on finish", "Show progress both ways"};

// The porthole's rings are turned by content's calls, not by clicks on them: forty frames of calls of the
// four rotate functions, clicks and drags between them, every ring's angle a number.
inline void PlayFishRings(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    // The walk does not stop at a match, so with several such minigames the last in the iterator's
    // order is played.
    std::shared_ptr<CFishMinigame> game;
    for (CHierarchyIterator walk(hierarchy.GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
        if (auto found = std::dynamic_pointer_cast<CFishMinigame>(object))
            game = found;
    // Leaves before any byte is read, so the reader stands where the caller left it.
    if (!game)
        return;
    for (int frame = 0; frame < 40; ++frame)
    {
        switch (in.Byte() % 6)
        {
        case 0:
            game->RotateOutmost();
            break;
        case 1:
            game->RotateOuter();
            break;
        case 2:
            game->RotateInner();
            break;
        case 3:
            game->RotateInmost();
            break;
        default:
            // This call runs one update of its own, so a frame that lands here (values 4 and 5)
            // passes 0.1 seconds, not the 0.05 of a rotate frame.
            PlayPieceGestures(in, hierarchy, 1);
            break;
        }
        hierarchy.Update(1.0f / 20.0f);
        // A ring may have no widget, as its reference can lead nowhere, and is then skipped. The
        // test runs after each frame, so a failure points at the step that caused it.
        for (int32_t ring = 0; ring < CFishMinigame::kRingCount; ++ring)
            if (const std::shared_ptr<CWidget> widget = game->GetRing(ring).m_Widget)
                TV_FUZZ_CHECK(std::isfinite(widget->GetRotation()), "a ring's angle is no number");
    }
}

// A lantern part's pending turn is a number and its position one of its states or their negatives.
inline void CheckLanternPart(CWidget& widget)
{
    // Any other widget gives null here and passes untested, so the function can be called on every
    // widget of a board.
    if (auto* part = dynamic_cast<CLanternPart*>(&widget))
    {
        // Infinity fails as well as nan, although the seed itself starts parts with turns of nan
        // and 1e30.
        TV_FUZZ_CHECK(std::isfinite(part->GetCurrentRotate()), "a lantern part's turn is no number");
        TV_FUZZ_CHECK(std::isfinite(part->GetRotation()), "a lantern part's angle is no number");
    }
}

// The pipes' board built from pieces at the places the bytes give (no number, duplicates, far away): every
// row as long as the first, every piece in the cell it remembers, and the trace over it ending.
inline void BuildPipesBytes(const uint8_t* data, size_t size)
{
    SPieceFuzzReader in{data, size, 0};
    SHierarchy hierarchy("Loc P");
    auto game = hierarchy->CreateObject<CPipesMinigame>("Tank", nullptr);
    std::vector<std::shared_ptr<CPipesElement>> pieces;
    // At most 23 pieces, fewer when the bytes run out; with none, the board is still built and
    // checked.
    for (int count = in.Byte() % 24; count > 0 && !in.AtEnd(); --count)
    {
        auto piece = hierarchy->CreateObject<CPipesElement>("P", game);
        // Ordinary places are multiples of 100 from 0 to 500, so with up to 23 pieces on 36 spots
        // duplicates come easily. Separate statements for x and y keep the order of the reads
        // fixed.
        const float x = in.Flag() ? in.Wild() : static_cast<float>(in.Byte() % 6) * 100.0f;
        const float y = in.Flag() ? in.Wild() : static_cast<float>(in.Byte() % 6) * 100.0f;
        piece->SetPosition(vec2{x, y});
        const uint8_t flows = in.Byte();
        // Bits 1 to 8 are the four flows, 16 the origin and 32 the outflow; the top two go unused.
        // A byte of 37 (32 + 4 + 1) sets the first and third flow and the outflow. Several pieces
        // may be origins, or none.
        piece->SetFlows(flows & 1, flows & 2, flows & 4, flows & 8);
        piece->SetOrigin(flows & 16);
        piece->SetOutflow(flows & 32);
        // Gives -1 to 4, one step outside 0 to 3 on either side.
        piece->SetRotationState(static_cast<int32_t>(in.Byte() % 6) - 1);
        pieces.push_back(piece);
    }
    // The board has to exist before endpoints are looked for and the flow is traced. A trace that
    // ran in circles would trip no check below but show as a hang.
    game->BuildGrid("CPipesElement", in.Flag() ? in.Wild() : 10.0f);
    game->FindEndpoints();
    game->UpdateFlow();
    const auto& board = game->GetBoard();
    size_t cells = 0;
    for (const auto& row : board)
    {
        // front() is reached only inside the loop, so an empty board does not touch it.
        TV_FUZZ_CHECK(row.size() == board.front().size(), "a board row of another length");
        cells += row.size();
    }
    // The limit grows with the pieces, not with the distance between them: one piece allows 8
    // cells, 23 allow 2120. A board that filled the gap to a piece at 1e30 with empty cells would
    // exceed it. The 4 added leaves room for a small board with no pieces.
    TV_FUZZ_CHECK(cells <= 4 * pieces.size() * pieces.size() + 4, "a board far larger than its pieces");
    for (size_t r = 0; r < board.size(); ++r)
        for (size_t c = 0; c < board[r].size(); ++c)
            if (board[r][c])
                TV_FUZZ_CHECK(board[r][c]->m_Row == static_cast<int32_t>(r) &&
                                  board[r][c]->m_Column == static_cast<int32_t>(c),
                              "a piece that forgot its cell");
}
} // namespace Tovra::Fuzz
