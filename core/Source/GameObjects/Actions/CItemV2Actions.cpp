/*
 * Carries out the second item system's scripted steps: each looks up its objects at the moment it
 * fires, so a target that has gone by then is simply not found. Creating settles a receiver first,
 * then builds the instance, places its widget if a start object is given, and hands it over.
 * Redefining looks for an owner through up to three routes. Destroying and redefining share the
 * held instance that CItemV2Inventory reports, while dropping works on the input manager's
 * gestures and leaves items alone.
 */
#include "core/Source/GameObjects/Actions/CItemV2Actions.h"

#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/GestureEventInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCreateItemV2InstanceAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CRedefineItemV2InstanceAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDestroyItemV2Action, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDropItemV2Action, kClassActionLogic)

bool CCreateItemV2InstanceAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item Owner", &CCreateItemV2InstanceAction::m_ItemOwner));
    type->AddField(CreateField("", "New Item Definition", &CCreateItemV2InstanceAction::m_NewItemDefinition));
    type->AddField(CreateField("", "Fly From", &CCreateItemV2InstanceAction::m_FlyFrom));
    return true;
}

bool CCreateItemV2InstanceAction::DoFireAction()
{
    std::shared_ptr<CItemV2Def> definition = m_NewItemDefinition.lock();
    if (!definition)
        return false;
    // The reference is a plain widget, so it may name an owner or an inventory; the owner wins. An
    // unset field, or a widget of neither kind, falls back to the definition's default inventory.
    std::shared_ptr<CItemV2Owner> owner = m_ItemOwner.LockAs<CItemV2Owner>();
    std::shared_ptr<CItemV2Inventory> inventory;
    if (!owner)
    {
        inventory = m_ItemOwner.LockAs<CItemV2Inventory>();
        if (!inventory)
            inventory = definition->GetDefaultInventory();
    }
    // Checked before CreateInstance, so a missing receiver leaves no instance to clean up.
    if (!owner && !inventory)
        return false;
    std::shared_ptr<CHierarchyObject2D> flyFrom = m_FlyFrom.lock();
    std::shared_ptr<CItemV2Instance> instance = definition->CreateInstance();
    if (!instance)
        return false;
    if (flyFrom)
    {
        if (std::shared_ptr<CItemV2Widget> widget = instance->GetWidget(true))
        {
            // The position is set after the move, so (0, 0) is the last value written before the
            // hand-over.
            widget->MoveTo(flyFrom, false);
            widget->SetPosition(vec2{0.0f, 0.0f});
        }
    }
    // Raised for the whole hand-over, also when the receiver refuses: a scripted item makes no pick or
    // insert sound.
    CItemV2SoundSuppression muted;
    const bool animate = flyFrom != nullptr;
    const bool taken = owner ? owner->InsertInstance(instance, animate) : inventory->PickItemInstance(instance, animate);
    // A refused instance has no receiver, so it is destroyed here rather than left over.
    if (!taken)
        CItemV2Instance::DestroyInstance(instance);
    return taken;
}

bool CRedefineItemV2InstanceAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Item Owner", &CRedefineItemV2InstanceAction::m_ItemOwner));
    type->AddField(CreateField("", "New Item Definition", &CRedefineItemV2InstanceAction::m_NewItemDefinition));
    return true;
}

bool CRedefineItemV2InstanceAction::DoFireAction()
{
    std::shared_ptr<CItemV2Def> definition = m_NewItemDefinition.lock();
    std::shared_ptr<CItemV2Owner> owner = m_ItemOwner.LockAs<CItemV2Owner>();
    if (!owner)
    {
        // The held instance is asked only when the reference gives neither an owner nor an
        // inventory. An inventory without a matching slot leaves owner null, and the action
        // answers false.
        if (std::shared_ptr<CItemV2Inventory> inventory = m_ItemOwner.LockAs<CItemV2Inventory>())
            owner = inventory->FindSlotByDefinition(definition);
        else if (std::shared_ptr<CItemV2Instance> held = CItemV2Inventory::GetSelectedInstance())
            owner = held->GetOwner();
    }
    return owner && owner->RedefineItem(definition);
}

bool CDestroyItemV2Action::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CDestroyItemV2Action::DoFireAction()
{
    std::shared_ptr<CItemV2Instance> held = CItemV2Inventory::GetSelectedInstance();
    if (!held)
        return false;
    CItemV2Instance::DestroyInstance(held);
    return true;
}

bool CDropItemV2Action::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CDropItemV2Action::DoFireAction()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    if (!manager)
        return false;
    std::vector<std::shared_ptr<SActiveGesturesInfo>> gestures;
    manager->GetActiveGestures(gestures);
    for (const std::shared_ptr<SActiveGesturesInfo>& record : gestures)
    {
        std::shared_ptr<CWidget> widget = record ? record->widget.lock() : nullptr;
        if (!widget || !widget->IsKindOf(CItemV2Widget::GetStaticTypeInfoPtr()))
            continue;
        // One record can carry several gesture types; either of these two is enough.
        // CancelGestures takes no particular gesture, so a single call ends the scan.
        if (record->types.count(GESTURE_DRAG) != 0 || record->types.count(GESTURE_GRAB) != 0)
        {
            manager->CancelGestures();
            break;
        }
    }
    return false;
}
} // namespace Tovra
