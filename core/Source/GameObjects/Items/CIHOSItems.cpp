/*
 * Builds the row of slots of a hidden-object search list and decides which found item each slot
 * takes. A slot is given a wanted definition and shows a clone of its help picture; an instance of
 * that very definition may then fly in, and the picture goes once the item's widget ends its
 * animation. When the item is destroyed, the slot forgets the definition and asks the inventory to
 * fill the list again. Definitions, slots and one of the two actions look up the inventory of kind
 * 1 on each call and hold no pointer to it, so each of them handles its absence. The actions let
 * content change what is listed or put a definition straight into a running list.
 */
#include "core/Source/GameObjects/Items/CIHOSItems.h"

#include <cstdio>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIHOSSlotsLayout, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CIHOSItemDef, 0)
TV_RTTI_IMPLEMENT(CIHOSItemInstance, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CIHOSItemSlot, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CChangeIHOSListedStateAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CAddToIHOSListAction, kClassActionLogic)

namespace
{
// The registered search list, when the inventory of kind 1 is one.
std::shared_ptr<CIHOSInventory> SearchInventory()
{
    // The lookup and cast are repeated on every call, so callers must test the result: it is null
    // when the inventory of kind 1 is of another class.
    return DynamicCast<CIHOSInventory>(CItemV2Inventory::GetInventory(1));
}

bool IsSearchItem(const std::shared_ptr<CItemV2Instance>& instance)
{
    return DynamicCast<CIHOSItemInstance>(instance) != nullptr;
}
} // namespace

// ---- Definition ---------------------------------------------------------------------------------------

bool CIHOSItemDef::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Listed", &CIHOSItemDef::m_Listed));
    return true;
}

std::shared_ptr<CItemV2Inventory> CIHOSItemDef::GetInventory()
{
    return SearchInventory();
}

// Without a search inventory there is no template, and the null goes to the caller.
std::shared_ptr<CHierarchyObject> CIHOSItemDef::GetFlyEffectTemplate()
{
    std::shared_ptr<CIHOSInventory> inventory = SearchInventory();
    return inventory ? std::shared_ptr<CHierarchyObject>(inventory->GetItemFlyFXTemplate()) : nullptr;
}

std::shared_ptr<CItemV2Instance> CIHOSItemDef::CreateInstanceObject()
{
    return MakeInstanceObject(CIHOSItemInstance::GetStaticTypeInfo());
}

// ---- Instance -----------------------------------------------------------------------------------------

bool CIHOSItemInstance::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Assigned To Slot", &CIHOSItemInstance::m_AssignedToSlot),
                                 kFieldReadOnly));
    return true;
}

// Only an item owned by a list slot can be dragged. One still lying in the scene has another owner
// and is governed by CanGrab instead.
bool CIHOSItemInstance::CanDrag() const
{
    return IsAlive() && DynamicCast<CIHOSItemSlot>(GetOwner()) != nullptr;
}

// The decision is left to the inventory, so an item can be grabbed only while the list would take
// it. An instance whose inventory is not a search list can't be grabbed.
bool CIHOSItemInstance::CanGrab() const
{
    if (!IsAlive())
        return false;
    std::shared_ptr<CIHOSInventory> inventory = DynamicCast<CIHOSInventory>(GetInventory());
    return inventory && inventory->CanInsertItemInstance(GetSelfAs<CItemV2Instance>());
}

// ---- Slot ---------------------------------------------------------------------------------------------

bool CIHOSItemSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(
        SetFieldFlags(CreateField("", "Definition", &CIHOSItemSlot::m_Definition), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Help Appearance", &CIHOSItemSlot::m_HelpAppearance), kFieldReadOnly));
    return true;
}

// Makes the slot want another definition, or none when given null. The wanted definition is stored
// before anything that can fail, so a slot whose definition has no help picture still accepts its
// item and merely shows nothing.
void CIHOSItemSlot::SetDefinition(const std::shared_ptr<CIHOSItemDef>& definition)
{
    if (definition)
        m_Definition.Set(definition);
    else
        m_Definition.Reset();
    // The old picture must go before m_HelpAppearance is set again below; otherwise the earlier
    // clone would stay in the slot with nothing referring to it.
    DestroyHelpAppearance();
    std::shared_ptr<CItemV2Appearance> picture =
        definition ? definition->GetAppearance(CItemV2Def::kStateHelpPicture, true) : nullptr;
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (!picture || hierarchy == nullptr)
        return;
    // The slot works on its own clone because it moves, scales and later destroys the picture,
    // while the definition's appearance must remain for other uses.
    std::shared_ptr<CItemV2Appearance> copy =
        DynamicCast<CItemV2Appearance>(hierarchy->CloneObject(picture, GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return;
    m_HelpAppearance.Set(copy);
    copy->MoveTo(GetSelfAs<CHierarchyObject>(), false);
    copy->SetPosition(vec2{0.0f, 0.0f});
    copy->SetVisible(true);
    // Each axis on its own, so that the picture fills the slot; an extent of nothing keeps its scale.
    const float width = copy->GetWidth();
    const float height = copy->GetHeight();
    // For example, a slot of 120 by 80 with a picture of 60 by 160 gets the scale (2, 0.5), so
    // proportions are not kept.
    copy->SetScale(vec2{width != 0.0f ? GetWidth() / width : 1.0f, height != 0.0f ? GetHeight() / height : 1.0f});
}

void CIHOSItemSlot::DestroyHelpAppearance()
{
    // The local pointer is taken before the member is reset, so the slot has already let go of the
    // picture when the hierarchy destroys it. A repeated call finds nothing and does nothing.
    std::shared_ptr<CItemV2Appearance> picture = m_HelpAppearance.lock();
    m_HelpAppearance.Reset();
    if (picture)
    {
        if (CHierarchy* hierarchy = picture->GetHierarchyPtr())
            hierarchy->DestroyObject(picture);
    }
}

// The strict test: the instance must be a search item of exactly the wanted definition, and a slot
// without one refuses everything. The type check stands first because the instance is dereferenced
// after it.
bool CIHOSItemSlot::CheckAccept(const std::shared_ptr<CItemV2Instance>& instance, bool ignoreHeld,
                                bool ignoreOtherOwner)
{
    std::shared_ptr<CIHOSItemDef> definition = m_Definition.lock();
    if (!IsSearchItem(instance) || !definition || instance->GetDefinition() != definition)
        return false;
    return CItemV2InvSlot::CheckAccept(instance, ignoreHeld, ignoreOtherOwner);
}

// Looser than CheckAccept: the wanted definition is not compared here, only the kind of item and
// the base slot's own conditions.
bool CIHOSItemSlot::CanAccept(const std::shared_ptr<CItemV2Instance>& instance)
{
    return IsSearchItem(instance) && CItemV2InvSlot::CanAccept(instance);
}

bool CIHOSItemSlot::HoldsInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    return CanAccept(instance);
}

bool CIHOSItemSlot::UseOnInstance(const std::shared_ptr<CItemV2Instance>& instance)
{
    // The player does not move search items between the list's slots: a dropped one goes home.
    if (IsSearchItem(instance))
    {
        // Returning true reports the use as handled, so the base slot's handling is not reached
        // for search items.
        instance->RequestDropBack();
        return true;
    }
    return CItemV2InvSlot::UseOnInstance(instance);
}

void CIHOSItemSlot::OnItemWidgetAnimationEnd(const std::shared_ptr<CItemV2Widget>& widget)
{
    CItemV2InvSlot::OnItemWidgetAnimationEnd(widget);
    // The found item shows itself now instead of its help picture.
    DestroyHelpAppearance();
}

void CIHOSItemSlot::OnItemDestroyed(const std::shared_ptr<CItemV2Instance>& instance)
{
    // The destruction of an instance other than the one held must not empty this slot.
    if (!instance || instance != GetItemInstance())
        return;
    // The definition has to be cleared before FillIHOSList runs at the end, since that call gives
    // items to free slots and may set a new definition on this very one.
    m_Definition.Reset();
    DestroyHelpAppearance();
    CItemV2InvSlot::OnItemDestroyed(instance);
    // The freed slot takes the next listed item at once.
    if (std::shared_ptr<CIHOSInventory> inventory = DynamicCast<CIHOSInventory>(instance->GetInventory()))
        inventory->FillIHOSList();
}

bool CIHOSItemSlot::RedefineItem(const std::shared_ptr<CItemV2Def>& definition)
{
    return RedefineWanted(m_Definition, definition);
}

bool CIHOSItemSlot::TransferInstanceTo(const std::shared_ptr<CItemV2Instance>& instance,
                                       const std::shared_ptr<CItemV2Owner>& target, bool animate,
                                       bool allowSwap)
{
    return TransferForgettingWanted(m_Definition, instance, target, animate, allowSwap);
}

float CIHOSItemSlot::GetInsertFlightSpeed() const
{
    // The speeds come from the inventory, so one setting there serves every slot; the base slot's
    // speed applies when no search list is registered.
    std::shared_ptr<CIHOSInventory> inventory = SearchInventory();
    return inventory ? inventory->GetInsertFlightSpeed() : CItemV2InvSlot::GetInsertFlightSpeed();
}

float CIHOSItemSlot::GetDropFlightSpeed() const
{
    std::shared_ptr<CIHOSInventory> inventory = SearchInventory();
    return inventory ? inventory->GetDropFlightSpeed() : CItemV2InvSlot::GetDropFlightSpeed();
}

void CIHOSItemSlot::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CItemV2InvSlot::FireMouseEnter(from, position);
    ShowWantedItemName(m_Definition.lock());
}

void CIHOSItemSlot::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CItemV2InvSlot::FireMouseLeave(to, position);
    HideWantedItemName();
}

// ---- Layout -------------------------------------------------------------------------------------------

bool CIHOSSlotsLayout::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Lays out one cell per shown item in equal columns across the inventory's width, each with a slot
// in it. False means that the inventory, hierarchy or slot template is lacking, and nothing has
// been created by then.
bool CIHOSSlotsLayout::GenerateSlots()
{
    std::shared_ptr<CIHOSInventory> inventory = DynamicCast<CIHOSInventory>(GetInventory());
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (!inventory || hierarchy == nullptr)
        return false;
    std::shared_ptr<CWidget> cellTemplate = inventory->GetSlotTemplate();
    if (!cellTemplate)
        return false;
    const int32_t count = inventory->GetItemsCount();
    // An empty list counts as success. Leaving here also keeps the column width below from being
    // divided by zero.
    if (count <= 0)
        return true;
    const float width = inventory->GetWidth();
    const float height = inventory->GetHeight();
    const vec2 pivot = inventory->GetPivot();
    const float column = width / static_cast<float>(count);
    const std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    // Every cell is a copy of one saved form: saving the template for each of up to 64 cells cost as much
    // as loading it. The form holds no document where the template's classes need none, as an item
    // widget's copy of its appearance.
    const CHierarchy::SSavedDirectForm savedTemplate = hierarchy->SaveForDirectCopies(cellTemplate, self);
    for (int32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CWidget> cell =
            DynamicCast<CWidget>(hierarchy->CloneFromDirectCopies(savedTemplate, self));
        // A failed copy leaves its column empty; the later cells keep their places, since
        // positions follow from the index and not from the number of slots made.
        if (!cell)
            continue;
        char name[24];
        std::snprintf(name, sizeof name, "__Slot_%03d", static_cast<int>(i));
        cell->SetName(name);
        cell->SetNoInput(true);
        cell->SetPivotInCenter(true);
        cell->SetVisible(true);
        // Puts the cell's centre in the middle of its column, measured from the inventory's pivot.
        // With a width of 800, 4 items and pivot.x 400, a column is 200 wide and the centres fall
        // at -300, -100, 100 and 300.
        cell->SetPosition(vec2{static_cast<float>(i) * column + 0.5f * column - pivot.x, 0.5f * height - pivot.y});
        std::shared_ptr<CIHOSItemSlot> slot = hierarchy->CreateObject<CIHOSItemSlot>("InvItemSlot", cell);
        if (!slot)
            continue;
        AddSlot(slot);
        // The slot takes the cell's size, and with both pivots centred the zero position makes it
        // cover the cell.
        slot->SetWidth(cell->GetWidth());
        slot->SetHeight(cell->GetHeight());
        slot->SetPivotInCenter(true);
        slot->SetPosition(vec2{0.0f, 0.0f});
        slot->SetInventory(inventory);
    }
    return true;
}

// ---- Actions ------------------------------------------------------------------------------------------

bool CChangeIHOSListedStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Definition", &CChangeIHOSListedStateAction::m_Definition));
    type->AddField(CreateField("", "Listed", &CChangeIHOSListedStateAction::m_Listed));
    return true;
}

// The list is filled again whether the item was listed or unlisted, and even when no definition is
// set. The result is true in every case, so a lacking list does not make the action fail.
bool CChangeIHOSListedStateAction::DoFireAction()
{
    if (std::shared_ptr<CIHOSItemDef> definition = m_Definition.lock())
        definition->SetListed(m_Listed);
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return true;
    // This takes the first search list found in the action's own hierarchy, not the one registered
    // under kind 1 that SearchInventory returns.
    std::shared_ptr<CHierarchyObjectCollection> lists =
        hierarchy->FindObjectsOfType(CIHOSInventory::GetStaticTypeInfo());
    if (lists && lists->GetCount() > 0)
    {
        if (std::shared_ptr<CIHOSInventory> inventory = DynamicCast<CIHOSInventory>(lists->GetAt(0)))
            inventory->FillIHOSList();
    }
    return true;
}

bool CAddToIHOSListAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Definition", &CAddToIHOSListAction::m_Definition));
    return true;
}

// Unlike the action above, this one can fail: it returns false without a search list, while no
// search is running, or when the list does not take the definition.
bool CAddToIHOSListAction::DoFireAction()
{
    std::shared_ptr<CIHOSInventory> inventory = SearchInventory();
    return inventory && inventory->IsInstanceRunning() && inventory->AddDefinitionToList(m_Definition.lock());
}
} // namespace Tovra
