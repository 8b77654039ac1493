#pragma once
// The HO inventory's label area and its spacing settings, as the list's column layout and the item
// assignment's fit check both read them: a block the assignment lets through is one the list can lay out.

#include <cstdint>

namespace Tovra
{
class CHOInventory;

struct SHOLabelArea
{
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    uint32_t m_MaxColumns = 100;
    float m_ItemNameSpacing = 0.5f;
    float m_MinLineSpacing = 0.2f;
    float m_MaxLineSpacing = 0.3f;

    static SHOLabelArea FromInventory(const CHOInventory& inventory);
};
} // namespace Tovra
