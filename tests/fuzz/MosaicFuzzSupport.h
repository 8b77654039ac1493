#pragma once
// The fuzz board of the switchable mosaic: a small cross of saved pieces, some on cells off the cross, one
// off the grid, two on the same cell and more fakes than six, so the load deals it again; with what only it
// takes: scripted texts of fractional and hostile amounts, drags through and off the main part, and the
// scripted-move reader and a board of the bytes' own sizes on the input's own bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart2/GridLinePieces.h"
#include "core/Source/Minigames/MinigamesPart2/SwitchableMosaicMinigame.h"
#include "core/Source/RTTI/IProperty.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string MosaicSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1375");
    std::string pieces;
    for (int i = 0; i < 12; ++i)
        pieces += xml.Object("MosaicPiece", "CMosaicMGPiece",
                             W::Property("Grid X", i == 4 ? "2147483647" : std::to_string(i % 5)) +
                                 W::Property("Grid Y", i == 5 ? "-1" : std::to_string(i == 6 ? 2 : i / 5)) +
                                 W::Property("Fake", i >= 9 ? "1" : "0") + W::Property("Type", "-7") +
                                 W::Property("Texture", i % 2 == 0 ? "a.png" : "s.png"));
    return xml.Document(xml.Object(
        "Mosaic", "CSwitchableMosaicMinigame",
        W::Property("Pieces in row", "5") + W::Property("Pieces in column", "4") + W::Property("Rows", "2") +
            W::Property("Columns", "2") + W::Property("First active cell", "1:1") +
            W::Property("Piece Textures", "a.png|b.png|c.png") + W::Property("Small Piece Textures", "s.png") +
            W::Property("Required Positions", "1:1:2|-1:-1:0|x:y:z|9:9:1|1:2") + W::Property("One Type", "0"),
        pieces));
}
inline constexpr const char* kMosaicFields[] = {
    "Pieces in row", "Pieces in column", "Rows",  "Columns",     "First active cell", "Space",  "Margin Top",
    "Margin Left",   "Size of big piece", "Size of small piece", "Grid X",            "Grid Y", "Type",
    "Fake",          "Width",             "Finished"};

// Sixty frames of scripted texts (words or the input's bytes) and drags of hostile lengths from anywhere on
// the mosaics, among them their main parts, between the pieces' own gestures.
inline void PlayMosaics(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CSwitchableMosaicMinigame>> mosaics;
    CollectDescendants<CSwitchableMosaicMinigame>(hierarchy.GetRoot(), mosaics);
    static const char* const kTexts[] = {"h:1:1",   "v:1:-1", "h:2:0.5", "v:2:-0.61", "h:1:1e30", "v:1:nan",
                                         "h:-1:1",  "v:99:1", "h:1:inf", "x:1:1",     "v::",      "h:2:-7.5"};
    for (int frame = 0; frame < 60; ++frame)
    {
        for (const std::shared_ptr<CSwitchableMosaicMinigame>& mosaic : mosaics)
        {
            const uint8_t pick = in.Byte();
            std::string text;
            if (pick < 200)
                text = kTexts[pick % std::size(kTexts)];
            else
                for (int i = in.Byte() % 12; i > 0; --i)
                    text += static_cast<char>(in.Byte());
            mosaic->ReceiveCustomValue(text);
            SDragGestureEventInfo drag;
            drag.type = GESTURE_DRAG;
            drag.position = mosaic->GetPositionAbsolute() + in.Point();
            const uint8_t gesture = in.Byte() % 5;
            if (gesture == 0)
                mosaic->DragStart(drag);
            else if (gesture < 3)
            {
                drag.position = drag.position + in.Point();
                mosaic->DragUpdate(drag);
            }
            else if (gesture == 3)
                mosaic->DragEnd(drag);
        }
        PlayPieceGestures(in, hierarchy, 1);
        for (const std::shared_ptr<CSwitchableMosaicMinigame>& mosaic : mosaics)
        {
            TV_FUZZ_CHECK(mosaic->GetSparePieces().size() <= 6, "more than six fake pieces");
            TV_FUZZ_CHECK(std::isfinite(mosaic->GetLineOffset()), "a line offset of no number");
        }
    }
}

// The scripted-move reader with fractional amounts, then a mosaic of the bytes' own sizes and main part
// built, loaded twice and played: never more than six fakes, and a second load deals nothing new.
inline void RunMosaicReaders(const uint8_t* data, size_t size)
{
    SPieceFuzzReader in{data, size, 0};
    std::vector<SScriptedMove> queue;
    QueueScriptedMove(in.Text(20), true, false, queue);
    TV_FUZZ_CHECK(queue.size() == 0 || queue.size() == 2, "a text queued other than a move and its feedback");
    for (const SScriptedMove& move : queue)
        TV_FUZZ_CHECK(std::isfinite(move.amount), "a scripted amount of no number");

    SHierarchy hierarchy("Loc Mosaic");
    auto mosaic = std::static_pointer_cast<CSwitchableMosaicMinigame>(
        hierarchy->CreateObject("Mosaic", CSwitchableMosaicMinigame::GetStaticTypeInfo(), nullptr));
    if (!mosaic)
        return;
    const auto set = [&mosaic](const char* field, const std::string& value) {
        mosaic->GetPropertyByName(field)->SetValueFromText(value.c_str());
    };
    set("Pieces in row", std::to_string(static_cast<int>(in.Byte() % 12) - 1));
    set("Pieces in column", std::to_string(static_cast<int>(in.Byte() % 12) - 1));
    set("Rows", std::to_string(static_cast<int>(in.Byte() % 6) - 1));
    set("Columns", std::to_string(static_cast<int>(in.Byte() % 6) - 1));
    set("First active cell", std::to_string(static_cast<int>(in.Byte() % 14) - 2) + ":" +
                                 std::to_string(static_cast<int>(in.Byte() % 14) - 2));
    set("Piece Textures", "a.png|b.png");
    mosaic->OnLoad();
    const size_t pieces = mosaic->GetPieces().size();
    mosaic->OnLoad();
    TV_FUZZ_CHECK(mosaic->GetPieces().size() == pieces, "a second load dealt a board of another size");
    TV_FUZZ_CHECK(mosaic->GetSparePieces().size() <= 6, "more than six fake pieces");
    mosaic->LaunchGame();
    for (int frame = 0; frame < 20 && !in.AtEnd(); ++frame)
    {
        mosaic->ReceiveCustomValue(std::string(in.Flag() ? "h:" : "v:") + std::to_string(in.Byte() % 12) + ":" +
                                   std::to_string(static_cast<int>(in.Byte() % 5) - 2));
        SDragGestureEventInfo drag;
        drag.position = in.Point();
        mosaic->DragStart(drag);
        drag.position = drag.position + in.Point();
        mosaic->DragUpdate(drag);
        mosaic->DragEnd(drag);
        hierarchy->Update(in.Wild());
    }
}
} // namespace Tovra::Fuzz
