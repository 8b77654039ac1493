/*
 * Keeps a slot registered with the inventory above it and shows a picture on a child panel.
 * SetParent moves the registration along with the slot, and EnterLocation creates the panel if
 * there is none. Until a panel exists, SetDisplayImage does nothing.
 */
#include "core/Source/GameObjects/Inventory/CSlotBase.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Inventory/CInventoryBase.h"
#include "core/Source/GameObjects/Inventory/InventorySupport.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSlotBase, 0)

bool CSlotBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        SetFieldFlags(CreateField("", "m_DisplayPanel", &CSlotBase::m_DisplayPanel), kFieldReadOnly));
    return true;
}

void CSlotBase::SetParent(CHierarchyObject* parent)
{
    const std::shared_ptr<CSlotBase> self = GetSelfAs<CSlotBase>();
    // The old inventory is left before the parent changes. A move within the same inventory
    // therefore removes and adds the slot again, and a move out of every inventory leaves it
    // without an owner.
    if (std::shared_ptr<CInventoryBase> owner = m_OwnerInventory.lock())
        owner->RemoveSlot(self);
    m_OwnerInventory.reset();
    CMovablePanel::SetParent(parent);
    // The nearest inventory above wins, as the walk goes upwards and stops at the first one.
    for (CHierarchyObject* walk = parent; walk != nullptr; walk = walk->GetParentPtr())
    {
        if (!walk->IsKindOf(CInventoryBase::GetStaticTypeInfoPtr()))
            continue;
        std::shared_ptr<CInventoryBase> inventory = walk->GetSelfAs<CInventoryBase>();
        m_OwnerInventory = inventory;
        if (inventory && self)
            inventory->AddSlot(self);
        return;
    }
}

void CSlotBase::EnterLocation()
{
    CPanel::EnterLocation();
    if (m_DisplayPanel.lock())
        return;
    std::shared_ptr<CPanel> panel = CreateDisplayPanel(*this, kDisplayPanelName);
    // No panel is made in the editor or without a hierarchy; the reference stays empty and the
    // next entry tries again.
    if (!panel)
        return;
    m_DisplayPanel.Set(panel);
    panel->SetPivot(vec2{GetWidth() * 0.5f, GetHeight() * 0.5f});
    panel->SetPosition(vec2{0.0f, 0.0f});
}

void CSlotBase::SetDisplayImage(const std::string& image)
{
    std::shared_ptr<CPanel> panel = GetDisplayPanel();
    if (!panel)
        return;
    if (image.empty())
    {
        panel->Hide();
        panel->SetTexture(std::string());
        return;
    }
    panel->SetTexture(image);
    // Going back to the texture's own size first keeps the scale from building up over repeated
    // calls: a 100 by 60 texture at scale 2 gives 200 by 120 each time, with the pivot at 100, 60.
    panel->SetSizeFromTexture();
    const float scale = ContentScaleFactor();
    const float width = panel->GetWidth() * scale;
    const float height = panel->GetHeight() * scale;
    panel->SetWidth(width);
    panel->SetHeight(height);
    panel->Show();
    panel->SetPivot(vec2{width * 0.5f, height * 0.5f});
    panel->SetPosition(vec2{0.0f, 0.0f});
}
} // namespace Tovra
