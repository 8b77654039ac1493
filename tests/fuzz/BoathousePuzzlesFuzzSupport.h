#pragma once
// The blocks board, the claw machine and the door lock with its door puzzle for the minigame kinds' fuzz
// target, and their forty frames more of drags and clicks, with the claw's sent words between them. The
// blocks: a rotator saved mid-turn by a rest past any turn at an angle near the int limit, a block whose point
// is nowhere; the claw: a cell far off its grid, a saved step, lines of no and of negative count, a lean of no
// number; the lock: final angles of no number and past a turn, a factor of no number.

#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Minigames/MinigamesPart1/CAutomatMinigame.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string BlocksSeed()
{
    using W = CXmlSeedWriter;
    W xml("5133:1251");
    const auto point = [](const char* at, const std::string& links)
    { return W::Property("Transformation.Position", at) + W::Property("Next pathpoints", links); };
    const auto size = W::Property("|General|Graphics.Width", "30") + W::Property("|General|Graphics.Height", "30") +
                      W::Property("Pivot In Center", "1");
    // Points 1 to 5 (A, B, Top, Bottom, a lone one), the blocks 6 and 7, the rotator 8, the minigame 9.
    std::string children = xml.Object("A", "CPathpoint", point("100:200", xml.Id(2)));
    children += xml.Object("B", "CPathpoint", point("150:200", xml.Id(3) + "|" + xml.Nowhere()));
    children += xml.Object("Top", "CPathpoint", point("300:150", xml.Id(2)));
    children += xml.Object("Bottom", "CPathpoint", point("300:250", ""));
    children += xml.Object("Lone", "CPathpoint", point("1e30:0", xml.Id(5)));
    children += xml.Object("Crate", "CBlock",
                           size + W::Property("Transformation.Position", "100:200") +
                               W::Property("Start pathpoint", xml.Id(1)) + W::Property("Correct pathpoint", xml.Id(4)) +
                               W::Property("Correct rotation", "180") + W::Property("Angle to rotate", "1e30"));
    children += xml.Object("Lost", "CBlock",
                           size + W::Property("Current pathpoint", xml.Nowhere()) +
                               W::Property("Angle to rotate", "nan"));
    children += xml.Object("Rotator", "CBlocksRotator",
                           W::Property("Transformation.Position", "300:200") +
                               W::Property("Top Connected Pathpoint", xml.Id(3)) +
                               W::Property("Bottom Connected Pathpoint", xml.Id(4)) +
                               W::Property("Steps To Change Rotation", "4294967295") +
                               W::Property("Rotator Angle", "2147483610") + W::Property("Angle to rotate", "inf"));
    return xml.Document(xml.Object("Blocks", "CBlocksMinigame",
                                   W::Property("Duration of sound", "nan") + W::Property("Sound on block move", "crate"),
                                   children));
}
inline constexpr const char* kBlocksFields[] = {"Angle to rotate", "Rotator Angle", "Rotator Start Angle",
                                                "Correct rotation", "Steps To Change Rotation", "Duration of sound",
                                                "Current pathpoint", "Counterclockwise Rotation"};

inline std::string AutomatSeed()
{
    using W = CXmlSeedWriter;
    W xml("5133:1252");
    // The claw 1, the joystick 2, the scenario 3, the machine 4; a second machine without a claw, 5.
    std::string children = xml.Object("Hook", "CPanel", W::Property("|General|Graphics.Width", "40"));
    children += xml.Object("Stick", "CAutomatJoystick",
                           W::Property("|General|Graphics.Width", "200") +
                               W::Property("|General|Graphics.Height", "200") + W::Property("Knob Radius", "nan"));
    children += xml.Object("Down", "CScenario", "");
    std::string machines = xml.Object(
        "Claw", "CAutomatMinigame",
        W::Property("|General|Graphics.Width", "300") + W::Property("|General|Graphics.Height", "0") +
            W::Property("Claw Reference", xml.Id(1)) + W::Property("Joystick Reference", xml.Id(2)) +
            W::Property("Claw Release Scenario", xml.Id(3)) + W::Property("Claw Pos X", "2147483647") +
            W::Property("Moving", "1") + W::Property("Vertical Lines", "-5") + W::Property("Skew Angle 1", "nan") +
            W::Property("Far Scale", "1e30:-1e30") + W::Property("Drop Pos", "nan:inf"),
        children);
    machines += xml.Object("Empty", "CAutomatMinigame",
                           W::Property("Horizontal Lines", "0") + W::Property("Animating", "1"));
    return xml.Document(machines);
}
inline constexpr const char* kAutomatFields[] = {"Horizontal Lines", "Vertical Lines", "Skew Angle 1", "Skew Angle 2",
                                                 "Far Scale",        "Drop Pos",       "Target Pos",   "Claw Pos X",
                                                 "Claw Pos Y",       "Moving",         "Animating",    "Knob Radius"};

inline std::string DoorLockSeed()
{
    using W = CXmlSeedWriter;
    W xml("5133:1253");
    std::string sickles;
    for (int i = 0; i < 2; ++i)
        sickles += xml.Object("Sickle" + std::to_string(i + 1), "CMinigameObject",
                              W::Property("|General|Graphics.Width", "200") +
                                  W::Property("|General|Graphics.Height", "200"));
    std::string children = xml.Object("Sickles", "CHierarchyObject2D", "", sickles);
    std::string images;
    for (int i = 0; i < 2; ++i)
        images += xml.Object("Blade" + std::to_string(i + 1), "CMinigameObject",
                             W::Property("Transformation.Position", "100:100"));
    children += xml.Object("Blades", "CHierarchyObject2D", "", images);
    // The sickles 1-2 under 3, the blades 4-5 under 6, the lock 7; then the handle and panels 8-12 of the
    // puzzle 13.
    std::string doors = xml.Object("DoorLock", "CDoorLockMinigame",
                                   W::Property("Sickle MG objects", xml.Id(3)) +
                                       W::Property("Sickle images", xml.Id(6)) +
                                       W::Property("Minimum Angle factor", "nan") +
                                       W::Property("Dock sickle time", "-1") +
                                       W::Property("Sickle Final Angle 1", "nan") +
                                       W::Property("Sickle Final Angle 2", "1e30"),
                                   children);
    std::string parts;
    for (const char* name : {"Handle", "TopLeft", "TopRight", "BottomLeft", "BottomRight"})
        parts += xml.Object(name, "CPanel", W::Property("|General|Graphics.Width", "50"));
    doors += xml.Object("DoorPuzzle", "CDoorPuzzleMinigame",
                        W::Property("Handle image", xml.Id(8)) + W::Property("Top Left panel", xml.Id(9)) +
                            W::Property("Top Right panel", xml.Id(10)) +
                            W::Property("Bottom Left panel", xml.Id(11)) +
                            W::Property("Bottom Right panel", xml.Nowhere()),
                        parts);
    return xml.Document(doors);
}
inline constexpr const char* kDoorLockFields[] = {"Minimum Angle factor", "Dock sickle time", "Sickle Final Angle 1",
                                                  "Sickle Final Angle 2", "Sickle MG objects", "Bottom Right panel"};

// Forty frames more of drags and clicks on the pieces, a word sent to every claw machine between them.
inline void PlayBoathousePuzzles(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const std::shared_ptr<CHierarchyObjectCollection> machines =
        hierarchy.FindObjectsOfType(CAutomatMinigame::GetStaticTypeInfo());
    static const char* const kWords[] = {"moveup", "movedown", "moveleft", "moveright", "release", "MoveUp", ""};
    for (int round = 0; round < 4; ++round)
    {
        for (size_t i = 0; machines && i < machines->GetCount(); ++i)
        {
            if (const auto machine = DynamicCast<CAutomatMinigame>(machines->GetAt(i)))
                machine->ReceiveCustomValue(kWords[in.Byte() % std::size(kWords)]);
        }
        PlayPieceGestures(in, hierarchy, 10);
    }
}
} // namespace Tovra::Fuzz
