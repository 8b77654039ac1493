#pragma once
// Helpers of the hint search's files: the scopes a search holds while it looks into a closed zoom or puts
// candidates into the player's hand, and the typed walk over a subtree.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/Source/GameObjects/HUD/HintRandom.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"

namespace Tovra
{
// The root (when it is a T) and its descendants that are, depth first with each parent before its children.
template <class T>
void CollectHintSubtree(CHierarchyObject& object, std::vector<std::shared_ptr<T>>& out)
{
    if (object.IsKindOf(T::GetStaticTypeInfoPtr()))
        out.push_back(object.GetSelfAs<T>());
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (child != nullptr)
            CollectHintSubtree(*child, out);
    }
}

// The shuffle of a seeded search, from index `from` on: element i swaps with element HintRandom(i + 1) mod
// (i + 1), counted from `from`; the generator is consumed in exactly this order.
template <class T>
void ShuffleHintList(std::vector<T>& list, size_t from = 0)
{
    for (size_t i = from + 1; i < list.size(); ++i)
    {
        const auto count = static_cast<int32_t>(i - from + 1);
        const size_t j = from + static_cast<size_t>(HintRandom(count) % count);
        std::swap(list[i], list[j]);
    }
}

// While it lives the zoom content enclosing the root counts as shown, so that a closed zoom's objects can be
// judged.
class CAssumeShownScope
{
public:
    explicit CAssumeShownScope(const std::shared_ptr<CHierarchyObject>& root)
        : m_Content(root ? DynamicCast<CZoomContent>(root->GetEnclosingZoomContent()) : nullptr)
    {
        if (m_Content)
            m_Content->SetAssumeShown(true);
    }
    ~CAssumeShownScope()
    {
        if (m_Content)
            m_Content->SetAssumeShown(false);
    }
    CAssumeShownScope(const CAssumeShownScope&) = delete;
    CAssumeShownScope& operator=(const CAssumeShownScope&) = delete;

private:
    std::shared_ptr<CZoomContent> m_Content;
};

// The inventory's held item, given back whatever a search put into the hand meanwhile.
class CHeldItemScope
{
public:
    CHeldItemScope()
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            m_Item = inventory->GetSelectedItem();
    }
    ~CHeldItemScope()
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->SetSelectedItem(m_Item);
    }
    CHeldItemScope(const CHeldItemScope&) = delete;
    CHeldItemScope& operator=(const CHeldItemScope&) = delete;

private:
    std::shared_ptr<CItem> m_Item;
};
} // namespace Tovra
