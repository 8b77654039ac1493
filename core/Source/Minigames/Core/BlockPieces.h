#pragma once
// What the two sliding-blocks kinds share: the hover cursor their blocks and turntables ask for, and the test
// that keeps one block from sliding into another.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra::BlockPieces
{
// The level of the hover cursor, above the scene's and below the carried image's own.
inline constexpr int32_t kHoverCursorLevel = 8;

inline void ShowHoverCursor(int32_t type)
{
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kHoverCursorLevel, type);
}

inline void ClearHoverCursor()
{
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kHoverCursorLevel, std::string());
}

// The box spanned by the absolute places of an object's corners (0, 0) and (width, height).
struct SCornerBox
{
    vec2 m_Low;
    vec2 m_High;
};

inline SCornerBox CornerBoxOf(CHierarchyObject2D& object)
{
    const vec2 a = object.LocalToWorld(vec2{0.0f, 0.0f}, true);
    const vec2 c = object.LocalToWorld(vec2{object.GetWidth(), object.GetHeight()}, true);
    return SCornerBox{vec2{std::min(a.x, c.x), std::min(a.y, c.y)}, vec2{std::max(a.x, c.x), std::max(a.y, c.y)}};
}

// Boxes that only touch along an edge leave room between them: an overlap needs both a width and a height.
inline bool CornerBoxesOverlap(const SCornerBox& a, const SCornerBox& b)
{
    const float width = std::min(a.m_High.x, b.m_High.x) - std::max(a.m_Low.x, b.m_Low.x);
    const float height = std::min(a.m_High.y, b.m_High.y) - std::max(a.m_Low.y, b.m_Low.y);
    return width > 0.0f && height > 0.0f;
}
} // namespace Tovra::BlockPieces
