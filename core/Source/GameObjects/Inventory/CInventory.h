#pragma once
// The inventory as the project and the switchers see it: the item the player holds, taking it back, and
// the panel that presents a newly found item. Items, slots and grabbing come with the inventory subsystem.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CNewObjectPanel : public CWidget
{
    TV_RTTI_CLASS(CNewObjectPanel, CWidget)

public:
    void OnCreate(bool loading) override;
    void Destroy() override;
    bool IsShown() const { return IsVisible(); }
    void Close() { Hide(); }
};

class CItem : public CWidget
{
    TV_RTTI_CLASS(CItem, CWidget)

public:
    // The panel that presents a newly found item; empty when there is none.
    static std::shared_ptr<CNewObjectPanel> GetNewObjectPanel();
};

class CInventory : public CWidget
{
    TV_RTTI_CLASS(CInventory, CWidget)

public:
    static std::shared_ptr<CInventory> GetInstance() { return s_Instance.lock(); }
    void OnCreate(bool loading) override;
    void Destroy() override;
    std::shared_ptr<CHierarchyObject> GetSelectedItem() const { return m_Selected.lock(); }
    void SetSelectedItem(const std::shared_ptr<CHierarchyObject>& item) { m_Selected = item; }
    // Returns the item the player holds to the inventory ("OnItemDrop", and "OnItemDropToInv" when asked).
    void TakeBackItem(bool fireDrop, bool fireDropToInventory);

private:
    static std::weak_ptr<CInventory> s_Instance;
    std::weak_ptr<CHierarchyObject> m_Selected;
};
} // namespace Tovra
