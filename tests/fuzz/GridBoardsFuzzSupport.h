#pragma once
// The fuzz boards of the grid puzzles, the ball tray and the vending machine: the portal (scripted line turns, animated, with saved pieces of
// hostile grid numbers and a fake among them) and the place-and-toggle board (hostile sizes, a saved state
// of entries no field has, pieces and a container); with what only they take: scripted texts, and the
// required-cell, scripted-move and saved-state readers on the input's own bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MinigamesPart2/CPlaceAndToggleMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CPortalMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/GridLinePieces.h"
#include "core/Source/Minigames/MinigamesPart2/RollingBallsMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/VendingMachineMG.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
// A 3 x 2 portal of saved pieces, one of them off the grid and one a fake, so the count differs and the
// load builds a new board; the required cells mix good, negative and unreadable entries.
inline std::string PortalSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1371");
    std::string pieces;
    for (int i = 0; i < 5; ++i)
        pieces += xml.Object("PortalPiece", "CPortalPiece",
                             W::Property("Grid X", i == 4 ? "2147483647" : std::to_string(i % 3)) +
                                 W::Property("Grid Y", i == 3 ? "-1" : std::to_string(i / 3)) +
                                 W::Property("Fake", i == 2 ? "1" : "0") + W::Property("Texture", "a.png"));
    return xml.Document(xml.Object(
        "Portal", "CPortalMinigame",
        W::Property("Width", "300") + W::Property("Height", "200") + W::Property("Horizontal Pieces", "3") +
            W::Property("Vertical Pieces", "2") + W::Property("Pieces Textures", "a.png|b.png|c.png") +
            W::Property("Required Positions", "0:0:1|-1:-1:0|x:y:z|2:1:9|1:1") + W::Property("Move Animation", "1"),
        pieces));
}
inline constexpr const char* kPortalFields[] = {"Horizontal Pieces", "Vertical Pieces", "Space", "Move Animation",
                                                "Auto Feedback", "Two sided pieces", "Grid X", "Grid Y", "Width",
                                                "Height", "Finished"};

// A 3 x 3 board with a saved state of the wrong kinds of entry, two pieces and a container of four.
inline std::string PlaceAndToggleSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1372");
    std::string children;
    for (int i = 0; i < 2; ++i)
        children += xml.Object("Fuse" + std::to_string(i), "CPlaceAndToggleMinigameElement",
                               W::Property("Position", std::to_string(200 + 40 * i) + ":20") +
                                   W::Property("Starting position", i == 1 ? "nan:nan" : "200:20") +
                                   W::Property("Is Position Initialized", "1"));
    children += xml.Object("Rack", "CPlaceAndToggleMinigameElContainer",
                           W::Property("Position", "200:100") + W::Property("Rows", "2") +
                               W::Property("Columns", "2"));
    return xml.Document(xml.Object(
        "Board", "CPlaceAndToggleMinigame",
        W::Property("Board Size", "3:3") + W::Property("Field Size", "40:40") +
            W::Property("Excluded Fields", "1:1|nan:0|-5:2|9:9") + W::Property("Start Fields", "0:0|2:2") +
            W::Property("GameState", "2|1|1|7|-3|1|1|1|2"),
        children));
}
inline constexpr const char* kPlaceAndToggleFields[] = {"Board Size", "Field Size", "Excluded Fields",
                                                        "Start Fields", "GameState", "Rows", "Columns",
                                                        "Starting position"};

// Two shelves, one of three slots (one lacking its pointed look) and one of none, under a machine of hostile
// shifts and a sequence of no digits.
inline std::string VendingMachineSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1373");
    std::string slots;
    for (int i = 0; i < 3; ++i)
    {
        std::string looks = xml.Object("Idle", "CPanel", "");
        if (i != 1)
            looks += xml.Object("Pointed", "CPanel", W::Property("Position", std::to_string(30 * i) + ":0"));
        slots += xml.Object("Slot" + std::to_string(i), "CPanel", "", looks);
    }
    slots += xml.Object("Pointer", "CPanel", W::Property("Position", "nan:nan"));
    std::string shelves = xml.Object("Upper", "CVendingMachineShelf", "", slots);
    shelves += xml.Object("Lower", "CVendingMachineShelf", "", xml.Object("Pointer", "CPanel", ""));
    return xml.Document(xml.Object("Machine", "CVendingMachineMinigame",
                                   W::Property("Sequence", "x9") + W::Property("Up Shift", "-2147483648") +
                                       W::Property("Low Shift", "2147483647"),
                                   shelves));
}
inline constexpr const char* kVendingMachineFields[] = {"Sequence", "Up Shift", "Low Shift"};

// A saved ball tray: a ball off the board, one beside a wall, a finish cell, and buttons of a type no
// direction has and of the right; a speed that is no number. The input may write the board text itself.
inline std::string RollingBallsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1374");
    std::string pieces;
    pieces += xml.Object("Ball1", "CRBBall", W::Property("Board position X", "2147483647") +
                                                 W::Property("Board start position Y", "-2147483648"));
    pieces += xml.Object("Ball2", "CRBBall", W::Property("Board position X", "1") + W::Property("Pattern", "A"));
    pieces += xml.Object("Obstacle3", "CRBObstacle", W::Property("Board position X", "2"));
    pieces += xml.Object("FinishPoint4", "CRBFinishPoint", W::Property("Board position X", "3") +
                                                               W::Property("Correct Pattern", "A"));
    pieces += xml.Object("MoveButton_Odd", "CRBMoveButton", W::Property("Button Type", "7"));
    pieces += xml.Object("MoveButton_Right", "CRBMoveButton", W::Property("Button Type", "3"));
    return xml.Document(xml.Object("Tray", "CRollingBallsMinigame",
                                   W::Property("Board Width", "4") + W::Property("Board Height", "1") +
                                       W::Property("Ball speed", "nan") + W::Property("Object size", "30"),
                                   pieces));
}
inline constexpr const char* kRollingBallsFields[] = {"Ball speed", "Object size", "Board Width", "Board Height",
                                                      "Button Type", "Board position X", "Board position Y",
                                                      "Board start position X"};

// Sixty frames of scripted texts to every portal (words or the input's bytes) and of words to every shelf
// and machine, between drags and clicks on the pieces.
inline void PlayGridBoards(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CPortalMinigame>> portals;
    CollectDescendants<CPortalMinigame>(hierarchy.GetRoot(), portals);
    static const char* const kTexts[] = {"h:0:1", "v:1:-1", "h:-1:1", "v:-1:-7", "h:1:2147483647", "v:9:1",
                                         "h:0",   "x:0:1",  "v::",    "h:1:-2147483648"};
    std::vector<std::shared_ptr<CVendingMachineShelf>> shelves;
    CollectDescendants<CVendingMachineShelf>(hierarchy.GetRoot(), shelves);
    std::vector<std::shared_ptr<CVendingMachineMinigame>> machines;
    CollectDescendants<CVendingMachineMinigame>(hierarchy.GetRoot(), machines);
    static const char* const kShelfWords[] = {"left", "right", "", "reset", "launch", "Left"};
    for (int frame = 0; frame < 60; ++frame)
    {
        for (const std::shared_ptr<CVendingMachineShelf>& shelf : shelves)
            shelf->ReceiveCustomValue(kShelfWords[in.Byte() % std::size(kShelfWords)]);
        for (const std::shared_ptr<CVendingMachineMinigame>& machine : machines)
            machine->ReceiveCustomValue(kShelfWords[in.Byte() % std::size(kShelfWords)]);
        for (const std::shared_ptr<CPortalMinigame>& portal : portals)
        {
            const uint8_t pick = in.Byte();
            std::string text;
            if (pick < 200)
                text = kTexts[pick % std::size(kTexts)];
            else
                for (int i = in.Byte() % 12; i > 0; --i)
                    text += static_cast<char>(in.Byte());
            portal->ReceiveCustomValue(text);
        }
        PlayPieceGestures(in, hierarchy, 1);
    }
}

// The readers on the bytes: required cells and scripted moves as texts, and a saved state of the bytes' own
// numbers over a board of the bytes' own size.
inline void RunGridReaders(const uint8_t* data, size_t size)
{
    SPieceFuzzReader in{data, size, 0};
    std::vector<std::string> entries;
    for (int i = in.Byte() % 6; i > 0; --i)
        entries.push_back(in.Text(16));
    std::vector<SRequiredPosition> required;
    ParseRequiredPositions(entries, required);
    TV_FUZZ_CHECK(required.size() <= entries.size(), "more required cells than entries");
    std::vector<SScriptedMove> queue;
    QueueScriptedMove(in.Text(20), in.Flag(), in.Flag(), queue);
    TV_FUZZ_CHECK(queue.size() <= 2, "one text queued more than a move and its feedback");

    SHierarchy hierarchy("Loc Grid");
    auto board = std::static_pointer_cast<CPlaceAndToggleMinigame>(
        hierarchy->CreateObject("Board", CPlaceAndToggleMinigame::GetStaticTypeInfo(), nullptr));
    if (!board)
        return;
    const std::string sizeText = std::to_string(in.Byte() % 9) + ":" + std::to_string(in.Byte() % 9);
    board->GetPropertyByName("Board Size")->SetValueFromText(sizeText.c_str());
    std::string state;
    for (int i = in.Byte() % 90; i > 0; --i)
        state += std::to_string(static_cast<int8_t>(in.Byte())) + "|";
    board->GetPropertyByName("GameState")->SetValueFromText(state.c_str());
    board->OnLoad();
    for (uint32_t x = 0; x < board->Columns(); ++x)
        for (uint32_t y = 0; y < board->Rows(); ++y)
        {
            const int32_t field = board->GetFieldState(x, y);
            TV_FUZZ_CHECK(field >= 0 && field <= 3, "a field state outside 0 to 3 after a load");
        }
}
} // namespace Tovra::Fuzz
