/*
 * Builds slider boards from text and drives them through their public calls, checking that block
 * positions stay finite. SliderSeed writes a document with blocks nested in boards and boards in
 * the minigame, while PlaySlider works on a hierarchy handed in by its caller and draws each
 * choice from the reader. ReadSliderTexts needs neither: it creates its own board and block and
 * gives one text to both parsers, then to both layout properties.
 */
#pragma once
// The slider boards for the minigame kinds' fuzz target, their play of drags, clicks and hover over the
// cells, and the two layout readers fed raw bytes. The game: two boards run in turn, the first 4 x 4 with an
// L block and two bars in the way (one bar fixed), the second with a block whose pivot lies off the grid and
// a block parked at the largest coordinates; hostile saved fields (a speed of no number, a board index past
// the list).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Slider/CSliderBoard.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// Works from the inside out, because xml.Object takes finished child text and numbers objects as
// they are written. The panel goes first so that Id(1) in the L block's arrow property names it;
// an object written ahead of it would shift that reference.
inline std::string SliderSeed()
{
    CXmlSeedWriter xml("5143:80");
    using W = CXmlSeedWriter;
    const auto block = [](const std::string& layout, int x, int y, int type)
    {
        return W::Property("Block Layout", layout) + W::Property("Initial grid position (X)", std::to_string(x)) +
               W::Property("Initial grid position (Y)", std::to_string(y)) + W::Property("Block Type", std::to_string(type));
    };
    const std::string size = W::Property("|General|Graphics.Width", "400") + W::Property("|General|Graphics.Height", "400");
    std::string first = xml.Object("Arrow", "CPanel", "");
    first += xml.Object("L", "CSliderBlock",
                        block("O\\nX\\nXX", 0, 0, 3) + W::Property("Target grid position (X)", "2") +
                            W::Property("Target grid position (Y)", "1") + W::Property("Arrows.Right", xml.Id(1)));
    first += xml.Object("Bar", "CSliderBlock", block("OX", 2, 0, 1));
    first += xml.Object("Post", "CSliderBlock", block("O\\nX", 3, 2, 0));
    std::string second = xml.Object("Off", "CSliderBlock", block("XO", 3, 0, 3));
    // At these coordinates x + 1 or y - 2 no longer fits a 32-bit int, so cell arithmetic done in
    // that width would overflow.
    second += xml.Object("Far", "CSliderBlock", block("O", 2147483647, -2147483647, 3) +
                                                    W::Property("Current grid position X", "2147483647"));
    // The two boards are operands of one +, whose evaluation order C++ leaves open, so either may
    // be numbered first. Nothing here refers to a board by number.
    return xml.Document(xml.Object(
        "Slider", "CSliderMinigame",
        W::Property("Show while starting", "1") + W::Property("Hide while finishing", "1") +
            W::Property("Current Board Index", "7"),
        xml.Object("Board", "CSliderBoard",
                   size + W::Property("Board Layout", "XXXXXX\\nX    X\\nX c  X\\nX -| X\\nX    X\\nXXXXXX") +
                       W::Property("Block speed", "nan"),
                   first) +
            xml.Object("Second", "CSliderBoard", size + W::Property("Board Layout", "XXXXX\\nX  CX\\nXXXXX"), second)));
}
inline constexpr const char* kSliderFields[] = {"Block speed", "Block Use Cursor", "Block Type",
                                                "Initial grid position (X)", "Initial grid position (Y)",
                                                "Target grid position (X)", "Current grid position X",
                                                "Current Board Index", "|General|Graphics.Width", "Block Layout"};

// Forty more frames of drags, clicks and hover over the boards, on top of the shared exercise's twenty.
inline void PlaySlider(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyObjectCollection> found = hierarchy.FindObjectsOfType(CSliderBoard::GetStaticTypeInfo());
    // An empty collection has to leave here, since its count is the divisor that picks a board
    // below.
    if (!found || found->GetCount() == 0)
        return;
    for (int frame = 0; frame < 40; ++frame)
    {
        auto board = DynamicCast<CSliderBoard>(found->GetAt(in.Byte() % found->GetCount()));
        if (!board)
            return;
        // The point is read before the action is chosen, even for Reset and Skip, which do not use
        // it. Reordering the reads changes how a stored input plays out.
        const vec2 at = in.Point() * 0.25f;
        switch (in.Byte() % 4)
        {
        case 0:
            board->FireClickEvents(in.Byte() % 4, at);
            break;
        case 1:
        {
            SDragGestureEventInfo drag;
            drag.type = GESTURE_DRAG;
            drag.position = at;
            drag.startPosition = at;
            drag.offset = board->GetPositionAbsolute() - at;
            board->DragStart(drag);
            // The byte is read once, giving one to four updates: for 7, 7 % 4 is 3, so four steps
            // run.
            for (int step = 1 + in.Byte() % 4; step > 0; --step)
            {
                drag.position = in.Point() * 0.25f;
                board->DragUpdate(drag);
            }
            // Each drag is closed before the hierarchy updates, so none started by this loop stays
            // open across a frame.
            if (in.Flag())
                board->DragEnd(drag);
            else
                board->DragCancel(drag);
            break;
        }
        case 2:
            board->FireMouseMoveOver(at);
            break;
        default:
            if (in.Flag())
                board->Reset();
            else
                board->Skip();
            break;
        }
        hierarchy.Update(in.Flag() ? 0.05f : 0.5f);
        for (const auto& entry : board->GetBlocks())
        {
            // The board's entries do not own their blocks; one already released locks to null and
            // passes the check.
            std::shared_ptr<CSliderBlock> block = entry.lock();
            TV_FUZZ_CHECK(
                !block || (std::isfinite(block->GetPosition().x) && std::isfinite(block->GetPosition().y)),
                "a slider block's place is no finite number");
        }
    }
}

// The board and block layouts read from the bytes.
inline void ReadSliderTexts(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SHierarchy h("Slider texts");
    auto board = h.m_Hierarchy->CreateObject<CSliderBoard>("Board", nullptr);
    auto block = h.m_Hierarchy->CreateObject<CSliderBlock>("Block", board);
    if (!board || !block)
        return;
    board->SetWidth(400.0f);
    board->SetHeight(300.0f);
    int32_t rows = 0;
    int32_t columns = 0;
    CSliderBoard::Cells cells;
    // The product is taken in 64 bits because 65536 rows by 65536 columns would overflow 32 and
    // could slip under the limit. When parsing fails, the outputs are not examined.
    if (board->ParseBoard(text, rows, columns, cells))
        TV_FUZZ_CHECK(int64_t{rows} * columns <= CSliderBoard::kMaxCells &&
                          cells.size() == static_cast<size_t>(int64_t{rows} * columns),
                      "a slider grid past the limit or short of cells");
    CSliderBlock::Pieces pieces;
    block->ParseShape(text, pieces);
    // The parsers above got the whole text with any zero bytes in it, but c_str() is read only up
    // to the first zero, so the properties may see a shorter layout.
    if (std::shared_ptr<IProperty> layout = block->GetPropertyByName("Block Layout"))
        layout->SetValueFromText(text.c_str());
    if (std::shared_ptr<IProperty> layout = board->GetPropertyByName("Board Layout"))
        layout->SetValueFromText(text.c_str());
    TV_FUZZ_CHECK(std::isfinite(block->GetPosition().x) && std::isfinite(block->GetPosition().y),
                  "a slider block's place is no finite number");
}
} // namespace Tovra::Fuzz
