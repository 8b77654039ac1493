/*
 * Builds four puzzle boards as XML text, with a list of field names beside each. Every seed
 * function starts its own CXmlSeedWriter, writes the pieces first as strings, and wraps them in
 * their panels and at last in the minigame. Objects are numbered from 1 in the order of the
 * xml.Object calls, children before parents, and references are written as those plain numbers.
 * Adding, removing or moving a call therefore shifts the later numbers, and the xml.Id arguments
 * must follow.
 */
#pragma once
// The circuit, grog, lamps and starfish boards for the minigame kinds' fuzz target, each with saved states
// past their ranges (turns of -7 and 99, a symbol index of 1000, lantern lists of unequal length, a gem state
// at the int range's end, rotations that are no number), and the fields an input may set on them.

#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
// Gives the two size fields as text to be joined to a piece's other fields; the panels that only
// group pieces go without.
inline std::string BoardPieceSize()
{
    return CXmlSeedWriter::Property("|General|Graphics.Width", "60") +
           CXmlSeedWriter::Property("|General|Graphics.Height", "60");
}

// Source — two connectors — target; objects 1 to 3 the fragments, 4 and 5 the connectors.
inline std::string CircuitSeed()
{
    CXmlSeedWriter xml("4321:71");
    using W = CXmlSeedWriter;
    std::string pieces;
    // Fragments stand at x 0, 120 and 240, which leaves 60 between them for the connectors at 60
    // and 180, so the 60-wide pieces meet edge to edge. Only the first is a power source.
    for (int i = 0; i < 3; ++i)
        pieces += xml.Object("F" + std::to_string(i), "CCircuitFragment",
                             W::Property("Transformation.Position", std::to_string(i * 120) + ":40") + BoardPieceSize() +
                                 W::Property("Is Power Source", i == 0 ? "1" : "0"));
    pieces += xml.Object("C1", "CCircuitConnector",
                         W::Property("Transformation.Position", "60:40") + BoardPieceSize() +
                             W::Property("Left Side", xml.Id(1)) + W::Property("Right Side", xml.Id(2)) +
                             W::Property("Flow left", "1") + W::Property("Flow right", "1") +
                             W::Property("rotation_state", "-7"));
    // The second connector names fragment 2 on both its left and its up side, and opens its flow
    // up and down rather than left and right, so its links and its flows do not match as they do
    // on the first.
    pieces += xml.Object("C2", "CCircuitConnector",
                         W::Property("Transformation.Position", "180:40") + BoardPieceSize() +
                             W::Property("Left Side", xml.Id(2)) + W::Property("Right Side", xml.Id(3)) +
                             W::Property("Up Side", xml.Id(2)) + W::Property("Flow up", "1") +
                             W::Property("Flow down", "1") + W::Property("rotation_state", "99") +
                             W::Property("initial_rotation", "nan") + W::Property("Rotations to solve", "1"));
    // Targets pairs the real fragment 3 with a reference to nowhere. Target 1 is the power source
    // itself, and Target 2 is left unset, so the numbered targets have a gap.
    return xml.Document(xml.Object("Circuit", "CCircuitMinigame",
                                   W::Property("Targets", xml.Id(3) + "|" + xml.Nowhere()) +
                                       W::Property("Target 1", xml.Id(1)) + W::Property("Target 3", xml.Id(3)) +
                                       W::Property("Logic.Minigame Time", "nan"),
                                   pieces));
}
// Has Power and Use Widget Highlighter are not in the seed, so they get a value only when an input
// sets them.
inline constexpr const char* kCircuitFields[] = {"rotation_state", "initial_rotation", "Rotations to solve",
                                                 "Flow up",        "Flow left",        "Is Power Source",
                                                 "Up Side",        "Has Power",        "Use Widget Highlighter"};

// Two symbols of a mask and three pieces (objects 1 to 4 and 6 to 9), the ladle (12) moved by drags.
inline std::string GrogSeed()
{
    CXmlSeedWriter xml("4321:72");
    using W = CXmlSeedWriter;
    std::string symbols;
    for (int s = 0; s < 2; ++s)
    {
        std::string pieces;
        // Order -1 is the mask, with Type 0, and 0 to 2 are the pieces. Adding one keeps names and
        // positions from going negative: symbol 1 with order 2 is P13 at 180:80, object 9. Only
        // order 1 is saved as active.
        for (int order = -1; order < 3; ++order)
            pieces += xml.Object("P" + std::to_string(s) + std::to_string(order + 1), "CGrogFocusObject",
                                 W::Property("Transformation.Position", std::to_string(60 * (order + 1)) + ":" +
                                                                            std::to_string(80 * s)) +
                                     BoardPieceSize() + W::Property("Order number", std::to_string(order)) +
                                     W::Property("Type", order < 0 ? "0" : "1") +
                                     W::Property("active", order == 1 ? "1" : "0"));
        // The panel is written after its four pieces and so takes the number after theirs, 5 or
        // 10, which is why the second symbol's pieces start at 6.
        symbols += xml.Object("Symbol" + std::to_string(s), "CPanel", "", pieces);
    }
    // Has to be written before the ladle: it becomes object 11 and the ladle 12, the numbers the
    // minigame refers to below.
    const std::string parent = xml.Object("Symbols", "CPanel", "", symbols);
    const std::string ladle =
        xml.Object("Ladle", "CGrogLadleObject",
                   W::Property("Transformation.Position", "300:200") + BoardPieceSize() +
                       W::Property("Use drag", "1") + W::Property("Override OnClick behavior", "1") +
                       W::Property("Flight animation time", "nan") + W::Property("Cursor", "Hand"));
    return xml.Document(xml.Object("Grog", "CGrogMinigame",
                                   W::Property("Symbols parent", xml.Id(11)) + W::Property("Ladle", xml.Id(12)) +
                                       W::Property("Symbols to generate", "2") +
                                       W::Property("active_symbol", "1000") + W::Property("state", "7") +
                                       W::Property("Fade time", "nan") + W::Property("Switch delay", "-1"),
                                   parent + ladle));
}
inline constexpr const char* kGrogFields[] = {"Order number", "Type",     "active",      "Symbols to generate",
                                              "active_symbol", "state",   "Fade time",   "Switch delay",
                                              "Use drag",      "Override OnClick behavior", "Cancel when out of bounds",
                                              "Flight animation time"};

// A 3 × 2 board with a wall, two compartments, the lantern template; saved lantern lists of two and none.
inline std::string LampsSeed()
{
    CXmlSeedWriter xml("4321:73");
    using W = CXmlSeedWriter;
    std::string tiles;
    // Column is i % 3 and row is i / 3, so tile 4, the disabled one, lies at 100:100. The
    // solutions are the opposite corners 0:0 and 200:100, while the tile occupied at the start is
    // 200:0, so the board does not begin solved.
    for (int i = 0; i < 6; ++i)
        tiles += xml.Object("T" + std::to_string(i), "CLampsTile",
                            W::Property("Transformation.Position",
                                        std::to_string(100 * (i % 3)) + ":" + std::to_string(100 * (i / 3))) +
                                BoardPieceSize() + W::Property("Is disabled", i == 4 ? "1" : "0") +
                                W::Property("Is solution", i == 0 || i == 5 ? "1" : "0") +
                                W::Property("Is initially occupied", i == 2 ? "1" : "0"));
    std::string objects = xml.Object("Tiles", "CPanel", "", tiles);
    objects += xml.Object("Template", "CLampsLantern", BoardPieceSize() + W::Property("Allow Drag", "1"));
    // The tiles' panel is 7 and the template 8, so the boxes are 9 and 10, their panel 11 and the
    // empty lantern panel 12.
    std::string boxes;
    for (int k = 0; k < 2; ++k)
        boxes += xml.Object("Box" + std::to_string(k), "CPanel",
                            W::Property("Transformation.Position", "400:" + std::to_string(100 * k)) + BoardPieceSize());
    objects += xml.Object("Boxes", "CPanel", "", boxes);
    objects += xml.Object("Lanterns", "CPanel", "");
    // Tile Width and Tile Height are the 100 between neighbouring tiles, not the 60 of a piece.
    // The saved list temp1 refers to the two boxes, 9 and 10.
    return xml.Document(xml.Object("Lamps", "CLampsMinigame",
                                   W::Property("Tiles Parent", xml.Id(7)) + W::Property("Lanterns Template", xml.Id(8)) +
                                       W::Property("Lantern Compartment", xml.Id(11)) +
                                       W::Property("Lanterns Parent", xml.Id(12)) + W::Property("Tile Width", "100") +
                                       W::Property("Tile Height", "100") +
                                       W::Property("Solve animation duration", "nan") +
                                       W::Property("temp1", xml.Id(9) + "|" + xml.Id(10)),
                                   objects));
}
// Is occupied, on_map, arrx and arry are absent from the seed, which sets only Is initially
// occupied, so saved values for them come from the input alone.
inline constexpr const char* kLampsFields[] = {"Tile Width", "Tile Height", "Solve animation duration", "Is disabled",
                                               "Is solution", "Is occupied", "on_map", "arrx", "arry"};

// Two pieces (objects 1 and 2), six notifiers (3 to 8), one of them on a connection past the arms.
inline std::string StarfishSeed()
{
    CXmlSeedWriter xml("4321:74");
    using W = CXmlSeedWriter;
    // Five gems are named for either piece, so the saved current_gem of 2147483647 and target_gem
    // of -7 below miss the list on both sides.
    const std::string gems = W::Property("First gem", "red.png") + W::Property("Second gem", "blue.png") +
                             W::Property("Third gem", "green.png") + W::Property("Fourth gem", "gold.png") +
                             W::Property("Fifth gem", "pearl.png");
    std::string objects = xml.Object("Left", "CStarfishObject",
                                     W::Property("Transformation.Position", "100:100") + BoardPieceSize() + gems +
                                         W::Property("Initial state", "0") +
                                         W::Property("current_gem", "2147483647") +
                                         W::Property("Rotation time", "nan") + W::Property("First connection", "7"));
    objects += xml.Object("Right", "CStarfishObject",
                          W::Property("Transformation.Position", "300:100") + BoardPieceSize() + gems +
                              W::Property("Initial state", "-1") + W::Property("initialized_starfish", "1") +
                              W::Property("base_rotation", "nan") + W::Property("target_gem", "-7"));
    std::string refs;
    const char* const names[] = {"1a", "1b", "2a", "2b", "3a", "3b"};
    // The letter picks the piece through i % 2 and the digit the connection through i / 2, counted
    // from 0. For i = 3 the name is 2b, on piece 2 with connection 1, at x 180. The last, 3b, gets
    // -1 in place of 2.
    for (int i = 0; i < 6; ++i)
    {
        objects += xml.Object("N" + std::string(names[i]), "CStarfishNotifier",
                              W::Property("Transformation.Position", std::to_string(60 * i) + ":300") +
                                  BoardPieceSize() + W::Property("Starfish object", xml.Id(1 + i % 2)) +
                                  W::Property("Starfish connection", i == 5 ? "-1" : std::to_string(i / 2)));
        // Notifier i is object 3 + i, since the two pieces took 1 and 2; 2b is 6. The references
        // are gathered here because they belong to the minigame, which is written last.
        refs += W::Property("StarfishNotifier" + std::string(names[i]), xml.Id(3 + i));
    }
    return xml.Document(xml.Object("Starfish", "CStarfishMinigame",
                                   refs + W::Property("Sound.Rotation sound", "turn.wav") +
                                       W::Property("Sound.Sound length", "nan"),
                                   objects));
}
// current_rot_time, Second connection and is_fading have no value in the seed; the other names
// overwrite what it saved.
inline constexpr const char* kStarfishFields[] = {"current_gem",       "target_gem",     "base_rotation",
                                                  "current_rot_time",  "Rotation time",  "First connection",
                                                  "Second connection", "Initial state",  "Starfish connection",
                                                  "is_fading",         "Sound.Sound length"};
} // namespace Tovra::Fuzz
