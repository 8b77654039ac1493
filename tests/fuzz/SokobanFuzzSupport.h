#pragma once
// The sokoban board for the minigame kinds' fuzz target, its play of taps and drags over the cells, and its
// three layout readers fed raw bytes. The board: a 6 × 5 room with a wall, a block goal and a final cell, the
// figure, two blocks (one on no cell of the grid), a trap with an effect to send, and hostile saved fields
// (speeds that are no numbers or negative, an attack speed of no number, a trap whose shape is no layout).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/Minigames/Sokoban/CSokobanBoard.h"
#include "core/Source/Minigames/Sokoban/CSokobanTrap.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string SokobanSeed()
{
    CXmlSeedWriter xml("5121:70");
    using W = CXmlSeedWriter;
    const auto at = [](int x, int y)
    { return W::Property("Initial coordinate (X)", std::to_string(x)) + W::Property("Initial coordinate (Y)", std::to_string(y)); };
    // Objects are numbered in the order they are written: the effect 1, the pieces 2 to 5, the board 6.
    std::string pieces = xml.Object("Spark", "CParticleEffect2D", "");
    pieces += xml.Object("Figure", "CSokobanPlayer", at(0, 4));
    pieces += xml.Object("Crate", "CSokobanBlock", at(2, 2) + W::Property("Is Movable", "1") + W::Property("Is Immune", "0"));
    pieces += xml.Object("Stray", "CSokobanBlock", at(2147483647, -2147483647) + W::Property("Is Movable", "1"));
    pieces += xml.Object("Trap", "CSokobanTrap",
                         at(5, 0) + W::Property("Attack Speed", "nan") + W::Property("Attack Particle Effect", xml.Id(1)) +
                             W::Property("Trap Layout", "OXX\\nX") + W::Property("Object Layout", "X"));
    return xml.Document(xml.Object(
        "Sokoban", "CSokobanMinigame", W::Property("Show while starting", "1") + W::Property("Hide while finishing", "1"),
        xml.Object("Board", "CSokobanBoard",
                   W::Property("|General|Graphics.Width", "240") + W::Property("|General|Graphics.Height", "200") +
                       W::Property("Board Layout", "########\\n#     $#\\n# #    #\\n#    . #\\n#      #\\n#      #\\n########") +
                       W::Property("Walk Speed", "nan") + W::Property("Rotation Speed", "-1"),
                   pieces)));
}
inline constexpr const char* kSokobanFields[] = {"Walk Speed", "Rotation Speed", "Initial coordinate (X)",
                                                 "Initial coordinate (Y)", "Is Movable", "Is Blocker",
                                                 "Is Initially Active", "Attack Speed", "Hide Duration",
                                                 "Object Layout", "Trap Layout"};

// Forty more frames of taps and drags between points of the board, on top of the shared exercise's twenty.
inline void PlaySokoban(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyObjectCollection> boards = hierarchy.FindObjectsOfType(CSokobanBoard::GetStaticTypeInfo());
    std::shared_ptr<CSokobanBoard> board;
    if (boards && boards->GetCount() > 0)
        board = DynamicCast<CSokobanBoard>(boards->GetAt(0));
    if (!board)
        return;
    for (int frame = 0; frame < 40; ++frame)
    {
        const vec2 from = in.Point() * 0.25f;
        const vec2 to = in.Point() * 0.25f;
        switch (in.Byte() % 3)
        {
        case 0:
            board->FireClickEvents(CLICK_LEFT, from);
            break;
        case 1:
            board->DragBetween(from, to);
            break;
        default:
            break;
        }
        hierarchy.Update(in.Flag() ? 0.05f : 0.5f);
        for (const std::shared_ptr<CSokobanObject>& piece : board->GetObjects())
            TV_FUZZ_CHECK(
                !piece || (std::isfinite(piece->GetPosition().x) && std::isfinite(piece->GetPosition().y)),
                "a sokoban piece's place is no finite number");
    }
}

// The board, object and trap layouts read from the bytes: a board of them built once, and the shapes parsed.
inline void ReadSokobanTexts(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SHierarchy h("Sokoban texts");
    auto board = h.m_Hierarchy->CreateObject<CSokobanBoard>("Board", nullptr);
    auto trap = h.m_Hierarchy->CreateObject<CSokobanTrap>("Trap", board);
    if (!board || !trap)
        return;
    board->SetWidth(240.0f);
    board->SetHeight(200.0f);
    if (std::shared_ptr<IProperty> layout = board->GetPropertyByName("Board Layout"))
        layout->SetValueFromText(text.c_str());
    board->Update(0.0f);
    TV_FUZZ_CHECK(int64_t{board->GetRows()} * board->GetColumns() <= CSokobanBoard::kMaxCells, "a grid past the limit");
    TV_FUZZ_CHECK(board->GetCellCount() <= static_cast<size_t>(CSokobanBoard::kMaxCells), "cells past the limit");
    CSokobanObject::Shape shape;
    trap->ParseShape(text, shape);
    trap->ParseInfluence(text, shape);
}
} // namespace Tovra::Fuzz
