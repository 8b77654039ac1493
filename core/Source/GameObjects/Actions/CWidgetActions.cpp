/*
 * Carries out small one-call requests on widgets, items, scenes, counters and other objects. Each
 * action registers its fields for content, then on firing resolves its reference and calls the
 * target. A target that cannot be resolved gives false, except in the toggle action, which answers
 * true regardless. True often means only that the target was there: a move that stops early or a
 * target without "Solve" still reports true. The swap action instead returns the inventory's
 * answer.
 */
#include "core/Source/GameObjects/Actions/CWidgetActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Function.h"
#include "core/Source/GameObjects/CCounter.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/Objects/CWideScene2D.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CRadioGroup.h"
#include "core/Source/Widgets/CToggleButton.h"

namespace Tovra
{
// Every class declared with TV_RTTI_CLASS in the header has its own line here and its own
// RegisterMembers below.
TV_RTTI_IMPLEMENT(CToggleButtonAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CResetRadioGroupAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSwapStaticAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSwapBackgroundAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDecCounterAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CMoveObjectAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CSolveAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CToggleGlimmeringAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDestroyNiloObjectAction, kClassActionLogic)

bool CToggleButtonAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Button", &CToggleButtonAction::m_Button));
    type->AddField(SetFieldFlags(CreateField("", "Operation type", &CToggleButtonAction::m_Operation), kFieldPickedFromList));
    return true;
}

bool CToggleButtonAction::DoFireAction()
{
    // A widget that is both kinds gets both treatments, each from a fresh look-up.
    if (std::shared_ptr<CToggleButton> button = m_Button.LockAs<CToggleButton>())
    {
        // The operation is a plain integer, so it can hold a value outside the enum. Such a value,
        // 3 for example, matches no branch and leaves the button as it is.
        if (m_Operation == kToggle)
            button->SetToggled(!button->IsToggled());
        else if (m_Operation == kSwitchOn)
            button->SetToggled(true);
        else if (m_Operation == kSwitchOff)
            button->SetToggled(false);
    }
    // Not an else branch: this look-up runs whether or not the first one found a toggle button.
    if (std::shared_ptr<CCheckbox> box = m_Button.LockAs<CCheckbox>())
    {
        if (m_Operation == kToggle)
            box->Toggle();
        else if (m_Operation == kSwitchOn)
            box->Check();
        else if (m_Operation == kSwitchOff)
            box->Uncheck();
    }
    return true;
}

bool CResetRadioGroupAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "RadioGroup", &CResetRadioGroupAction::m_RadioGroup));
    return true;
}

bool CResetRadioGroupAction::DoFireAction()
{
    std::shared_ptr<CRadioGroup> group = m_RadioGroup.lock();
    if (!group)
        return false;
    group->Reset();
    return true;
}

bool CSwapStaticAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CSwapStaticAction::m_Target));
    return true;
}

bool CSwapStaticAction::IsGameProgressionAction()
{
    return m_Target.lock() != nullptr;
}

bool CSwapStaticAction::DoFireAction()
{
    std::shared_ptr<CGameObject> target = m_Target.lock();
    // The target may be the item itself or an object that holds one. The direct cast comes first,
    // and GetItem is asked only when it fails.
    std::shared_ptr<CItem> item = DynamicCast<CItem>(target);
    if (!item)
    {
        if (std::shared_ptr<CItemObject> object = DynamicCast<CItemObject>(target))
            item = object->GetItem();
    }
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    // Checked from left to right, so SwapHeldItem is called only with an item and an existing
    // inventory. A target of another type ends here with false.
    return item && inventory && inventory->SwapHeldItem(item);
}

bool CSwapBackgroundAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CSwapBackgroundAction::m_Target));
    return true;
}

bool CSwapBackgroundAction::DoFireAction()
{
    std::shared_ptr<CWideScene2D> scene = m_Target.lock();
    if (!scene)
        return false;
    scene->ToggleBackground();
    return true;
}

bool CDecCounterAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CDecCounterAction::m_Target));
    return true;
}

bool CDecCounterAction::DoFireAction()
{
    if (m_Target.IsEmpty())
        return false;
    // A reference that is not empty may still fail to resolve, so the look-up needs its own check.
    std::shared_ptr<CCounter> counter = m_Target.lock();
    if (!counter)
        return false;
    counter->Decrement();
    return true;
}

bool CMoveObjectAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CMoveObjectAction::m_Target));
    type->AddField(CreateField("", "Moves Count", &CMoveObjectAction::m_MovesCount));
    return true;
}

bool CMoveObjectAction::DoFireAction()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target)
        return false;
    // In 64 bits: the most negative count has no 32-bit negation.
    const int64_t moves = m_MovesCount;
    // At most one of the two loops runs. A count of 3 gives up to three MoveDown calls, and the
    // second limit is -3. A count of -2 skips this loop and gives up to two MoveUp calls. Zero
    // moves nothing and still answers true.
    for (int64_t done = 0; done < moves; ++done)
    {
        // The first refused move ends the loop, so a count larger than the number of places left
        // just takes the object to the end.
        if (!target->MoveDown())
            break;
    }
    for (int64_t done = 0; done < -moves; ++done)
    {
        if (!target->MoveUp())
            break;
    }
    return true;
}

bool CSolveAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CSolveAction::m_Target));
    return true;
}

bool CSolveAction::DoFireAction()
{
    std::shared_ptr<CHierarchyObject> target = m_Target.lock();
    if (!target)
        return false;
    Function<void()> solve;
    // Looks the method up by name at run time, so this action needs no knowledge of the target's
    // class. If nothing is bound, the function stays invalid and the call below is skipped.
    target->BindFunction("Solve", solve);
    if (solve.IsValid())
        solve.Call(GetSelf());
    return true;
}

bool CToggleGlimmeringAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Enable Glimmering", &CToggleGlimmeringAction::m_EnableGlimmering));
    type->AddField(CreateField("", "Target Object", &CToggleGlimmeringAction::m_TargetObject));
    return true;
}

bool CToggleGlimmeringAction::DoFireAction()
{
    std::shared_ptr<CGameObject> target = m_TargetObject.lock();
    if (!target)
        return false;
    // Sets the stored value rather than flipping the present one, so firing twice asks for the
    // same state again.
    target->EnableGlimmering(m_EnableGlimmering);
    return true;
}

bool CDestroyNiloObjectAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Registering the target is all this class adds: it has no DoFireAction of its own, so firing
    // uses the one it inherits and never reads this field.
    type->AddField(CreateField("", "Target", &CDestroyNiloObjectAction::m_Target));
    return true;
}
} // namespace Tovra
