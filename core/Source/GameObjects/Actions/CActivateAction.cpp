/*
 * Switches the widgets an action names, or its owner when it names none, between active and
 * inactive. Both actions walk their list through one template and differ only in the function
 * applied to each widget. The progression answer picks its objects by the same rule of named
 * targets first and owner second, so a change to that rule belongs in both walks.
 */
#include "core/Source/GameObjects/Actions/CActivateAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Actions/CShowAction.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/Widgets/CEditBox.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CActivateAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDeactivateAction, kClassActionLogic)

namespace
{
// True means that something was named or an owner was found, not that a widget was switched. With
// one empty slot and one reference to a destroyed widget the loop applies nothing, yet the answer
// is true and the owner is left alone.
template <class Apply>
bool ActivateTargets(CActionLogic& action, const std::vector<reference_ptr<CWidget>>& targets, Apply apply)
{
    bool named = false;
    for (const reference_ptr<CWidget>& reference : targets)
    {
        // Empty slots do not count as names, so a list made up only of them still falls through to
        // the owner.
        if (reference.IsEmpty())
            continue;
        // Set before the lock on purpose: a target that is gone must still block the fallback, or
        // losing it would make the action switch its own owner instead.
        named = true;
        if (std::shared_ptr<CWidget> target = reference.lock())
            apply(*target);
    }
    if (named)
        return true;
    std::shared_ptr<CLogicObject> owner = action.FindOwner();
    if (!owner)
        return false;
    apply(*owner);
    return true;
}
} // namespace

bool IsActivationProgress(CActionLogic& action, const std::vector<reference_ptr<CWidget>>& targets)
{
    bool named = false;
    for (const reference_ptr<CWidget>& reference : targets)
    {
        if (reference.IsEmpty())
            continue;
        named = true;
        std::shared_ptr<CWidget> target = reference.lock();
        if (target && (target->IsKindOf(CGameObject::GetStaticTypeInfoPtr()) ||
                       target->IsKindOf(CHOItemBase::GetStaticTypeInfoPtr())))
            return true;
    }
    // Names that fail the test settle the answer; the owner is not asked, because firing would not
    // touch it either.
    if (named)
        return false;
    std::shared_ptr<CLogicObject> owner = action.FindOwner();
    return owner && owner->IsKindOf(CGameObject::GetStaticTypeInfoPtr());
}

namespace
{
// The first matching kind wins, so the order of the tests matters for a class that belongs to two
// of them. Each static_cast relies on the IsKindOf test just above it. The last branch works on an
// inverted flag: active means "no input" is false.
void ActivateOne(CWidget& target)
{
    if (target.IsKindOf(CGameObject::GetStaticTypeInfoPtr()))
        static_cast<CGameObject&>(target).Activate();
    else if (target.IsKindOf(CEditBox::GetStaticTypeInfoPtr()))
        static_cast<CEditBox&>(target).SetActive(true);
    else if (target.IsKindOf(CItemV2Owner::GetStaticTypeInfoPtr()))
        static_cast<CItemV2Owner&>(target).SetActive(true);
    else if (target.IsKindOf(CHOItemBase::GetStaticTypeInfoPtr()))
        static_cast<CHOItemBase&>(target).Activate();
    else
        target.SetNoInput(false);
}

// Keeps the same kinds in the same order as ActivateOne; otherwise a widget could be switched on
// by one route and off by another.
void DeactivateOne(CWidget& target)
{
    if (target.IsKindOf(CGameObject::GetStaticTypeInfoPtr()))
        static_cast<CGameObject&>(target).Deactivate();
    else if (target.IsKindOf(CEditBox::GetStaticTypeInfoPtr()))
        static_cast<CEditBox&>(target).SetActive(false);
    else if (target.IsKindOf(CItemV2Owner::GetStaticTypeInfoPtr()))
        static_cast<CItemV2Owner&>(target).SetActive(false);
    else if (target.IsKindOf(CHOItemBase::GetStaticTypeInfoPtr()))
        static_cast<CHOItemBase&>(target).Deactivate();
    else
        target.SetNoInput(true);
}
} // namespace

bool CActivateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Target", &CActivateAction::m_Targets));
    return true;
}

void CActivateAction::OnCreate(bool loading)
{
    CActionLogic::OnCreate(loading);
    GiveNewActionOneTargetSlot(*this, loading);
}

void CActivateAction::AddTarget(const std::shared_ptr<CWidget>& target)
{
    // Appends without looking at what is there, so existing slots stay, and empty ones among them
    // are skipped when firing.
    m_Targets.emplace_back(target);
}

bool CActivateAction::IsGameProgressionAction()
{
    return IsActivationProgress(*this, m_Targets);
}

bool CActivateAction::DoFireAction()
{
    return ActivateTargets(*this, m_Targets, &ActivateOne);
}

bool CDeactivateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Target", &CDeactivateAction::m_Targets));
    return true;
}

void CDeactivateAction::OnCreate(bool loading)
{
    CActionLogic::OnCreate(loading);
    GiveNewActionOneTargetSlot(*this, loading);
}

void CDeactivateAction::AddTarget(const std::shared_ptr<CWidget>& target)
{
    m_Targets.emplace_back(target);
}

bool CDeactivateAction::IsGameProgressionAction()
{
    return IsActivationProgress(*this, m_Targets);
}

bool CDeactivateAction::DoFireAction()
{
    return ActivateTargets(*this, m_Targets, &DeactivateOne);
}
} // namespace Tovra
