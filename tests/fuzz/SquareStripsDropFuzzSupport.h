#pragma once
// Seeds and plays of the fuzz rows of the magic square, the match-scrollable-parts strips and the ball drop:
// each board as content writes it, with saved state out of range, and a play that damages the saved
// records from the input's bytes and loads the board again.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/RTTI/IProperty.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
// Tiles 1-8 (the fifth cell fixed), the board 9; "Current state " shorter than the board, a position that
// names nothing and a solution that names a tile twice.
inline std::string MagicSquareSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2803");
    std::string tiles;
    const char* const values[] = {"2", "7", "6", "9", "1", "4", "3", "-2147483648"};
    for (int i = 0; i < 8; ++i)
        tiles += xml.Object("Tile" + std::to_string(i), "CMagicSquareMGElement",
                            W::Property("Position", std::to_string(50 + (i % 3) * 100) + ":" +
                                                        std::to_string(50 + (i / 3) * 100)) +
                                W::Property("Width", "90") + W::Property("Height", "90") +
                                W::Property("Element Value", values[i]));
    return xml.Document(xml.Object(
        "Square", "CMagicSquareMinigame",
        W::Property("Width", "300") + W::Property("Height", "300") + W::Property("Magic Number", "15") +
            W::Property("Board Layout", "x,x,x,x,5,x,x,x,x") + W::Property("Insert Sound", "Click") +
            W::Property("Flight Time", "nan") + W::Property("Randomized", "1") +
            W::Property("Current state ", "2|7") +
            W::Property("Elements positions", xml.Id(1) + "|" + xml.Nowhere() + "|" + xml.Id(3)) +
            W::Property("Solution Vector", xml.Id(2) + "|" + xml.Id(2)),
        tiles));
}
inline constexpr const char* kMagicSquareFields[] = {"Size",          "Magic Number",  "Flight Time",
                                                      "Shuffle Steps", "Randomized",    "Element Value",
                                                      "Solution checks.Check Rows", "Allow Fast Grab"};

// Parts 1-3 (a loop of 100 gliding with no time, no loop, a negative loop), the minigame 4.
inline std::string MatchScrollablePartsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2804");
    std::string parts;
    const char* const heights[] = {"100", "0", "-5"};
    for (int i = 0; i < 3; ++i)
        parts += xml.Object("Part" + std::to_string(i), "CScrollablePart",
                            W::Property("Position", std::to_string(i * 50) + ":0") + W::Property("Width", "40") +
                                W::Property("Height", "100") + W::Property("Texture", "stars.png") +
                                W::Property("Total height", heights[i]) +
                                W::Property("Start offset", i == 0 ? "2147483647" : "7") +
                                W::Property("End offset", "-2147483648") +
                                W::Property("h ScrollToCorrectOffset", i == 0 ? "1" : "0") +
                                W::Property("h TimeOfScrollToCorrectOffset", "nan"));
    return xml.Document(xml.Object("StarMap", "CMatchScrollablePartsMinigame",
                                   W::Property("Game description", "0;1;2\\n1;2;-1\\n0;0;2147483647\\n2;0;1") +
                                       W::Property("Randomize start offset", "1") +
                                       W::Property("Time to fire sound", "nan"),
                                   parts));
}
inline constexpr const char* kMatchScrollablePartsFields[] = {
    "Total height", "Start offset", "End offset", "h TimeOfScrollToCorrectOffset", "h ScrollToCorrectOffset",
    "Scroll offset tolerance", "Time to fire sound", "Randomize start offset", "Loaded from save"};

// Rows 1-2, balls 3-4, buttons 5-8, the groups 9-11, the rack 12: a shift past the range, a ball in a row
// that does not exist, a start that is no place.
inline std::string BallDropSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2915");
    const std::string rack = xml.Id(12);
    std::string rows = xml.Object("Row0", "CBDBlocksRow",
                                  W::Property("Position", "0:0") + W::Property("Width", "120") +
                                      W::Property("Height", "40") + W::Property("Blocks In Row", "0|0|1") +
                                      W::Property("Current Shift", "2147483647") +
                                      W::Property("Connected Minigame", rack));
    rows += xml.Object("Row1", "CBDBlocksRow",
                       W::Property("Position", "0:40") + W::Property("Width", "80") + W::Property("Height", "40") +
                           W::Property("Blocks In Row", "0|0") + W::Property("Row Number", "1") +
                           W::Property("Connected Minigame", rack));
    std::string balls = xml.Object("Ball0", "CBDBall",
                                   W::Property("Width", "40") + W::Property("Height", "40") +
                                       W::Property("Start Position", "nan:nan") +
                                       W::Property("Connected Minigame", rack));
    balls += xml.Object("Ball1", "CBDBall",
                        W::Property("Position", "40:0") + W::Property("Width", "40") + W::Property("Height", "40") +
                            W::Property("Current Row", "-7") + W::Property("Position In Row", "2147483647") +
                            W::Property("Proper Ball", "0") + W::Property("Connected Minigame", rack));
    std::string buttons;
    for (int i = 0; i < 4; ++i)
        buttons += xml.Object("Button" + std::to_string(i), "CBDControllButton",
                              W::Property("Position", std::to_string(i % 2 == 0 ? -40 : 120) + ":" +
                                                          std::to_string(i / 2 * 40)) +
                                  W::Property("Width", "40") + W::Property("Height", "40") +
                                  W::Property("Connected Row", i < 2 ? xml.Id(1) : xml.Id(2)) +
                                  W::Property("Connected Minigame", i == 3 ? xml.Nowhere() : rack) +
                                  W::Property("Is Left", i % 2 == 0 ? "1" : "0"));
    std::string groups = xml.Object("Rows", "CGroup", "", rows);
    groups += xml.Object("Balls", "CGroup", "", balls);
    groups += xml.Object("Buttons", "CGroup", "", buttons);
    return xml.Document(xml.Object("Rack", "CBallDropMinigame",
                                   W::Property("Board description", "@_#\\n__") +
                                       W::Property("Max Row Shift", "-2147483648"),
                                   groups));
}
inline constexpr const char* kBallDropFields[] = {"Block Size",    "Max Row Shift",       "Allow Drag Controll",
                                                   "Current Shift", "Row Number",          "Current Row",
                                                   "Position In Row", "Proper Ball",        "Start Position"};

// The saved records the input damages, on every object of the board that has them: resized to a byte's
// length and filled with hostile texts; then the board loads again as a saved game does.
inline void DamageSavedRecords(SPieceFuzzReader& in, CHierarchy& hierarchy, std::initializer_list<const char*> names)
{
    std::shared_ptr<CHierarchyRoot> top = hierarchy.GetRoot();
    if (!top)
        return;
    for (CHierarchyIterator walk(top); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
    {
        for (const char* name : names)
        {
            std::shared_ptr<IProperty> property = object->GetPropertyByName(name);
            if (!property || !in.Flag())
                continue;
            const uint32_t count = in.Byte() % 12;
            property->ResizeElements(count);
            for (uint32_t i = 0; i < count; ++i)
                property->SetElementText(i, kHostileFieldTexts[in.Byte() % std::size(kHostileFieldTexts)]);
        }
    }
    for (CHierarchyIterator walk(top); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
        object->OnLoad();
    for (CHierarchyIterator walk(top); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
    {
        if (std::shared_ptr<CBaseMinigame> minigame = DynamicCast<CBaseMinigame>(object))
            minigame->EnterLocation();
    }
}

// Each board then plays forty frames of drags and clicks on its pieces beside the exercise's twenty.
inline void PlayMagicSquare(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    DamageSavedRecords(in, hierarchy, {"Current state ", "Elements positions", "Solution Vector"});
    PlayTurningPuzzle(in, hierarchy);
}

inline void PlayBallDrop(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    DamageSavedRecords(in, hierarchy, {"Blocks In Row"});
    PlayTurningPuzzle(in, hierarchy);
}
} // namespace Tovra::Fuzz
