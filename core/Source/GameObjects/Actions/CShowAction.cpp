/*
 * Both actions turn their "Target" references into a list of locked widgets, fall back to the
 * owner when their rule allows it, and then change each widget at once or by a fade. The rules
 * differ: showing falls back only when every reference is empty, hiding whenever none could be
 * locked. The shared helper at the top gives newly created actions their first target slot.
 */
#include "core/Source/GameObjects/Actions/CShowAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CShowAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CHideAction, kClassActionLogic)

void GiveNewActionOneTargetSlot(CActionLogic& action, bool loading)
{
    // Loading has to be excluded because resizing to one element would cut a longer list read from
    // a file.
    CHierarchy* hierarchy = action.GetHierarchyPtr();
    if (loading || hierarchy == nullptr || !hierarchy->GetCreationFlag1())
        return;
    if (std::shared_ptr<IProperty> targets = action.FindProperty("Target", ""))
        targets->ResizeElements(1);
}

bool CShowAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Target", &CShowAction::m_Targets));
    // The two flags below are single bits of one word, m_BoolFields, so a new flag needs a bit of
    // its own.
    type->AddField(CreateFlagField("", "Do fade", &CShowAction::m_BoolFields, kDoFadeBit));
    type->AddField(CreateFlagField("", "Set alpha to one", &CShowAction::m_BoolFields, kSetAlphaToOneBit));
    type->AddField(CreateField("", "Fade time", &CShowAction::m_FadeTime));
    return true;
}

void CShowAction::OnCreate(bool loading)
{
    CActionLogic::OnCreate(loading);
    GiveNewActionOneTargetSlot(*this, loading);
}

void CShowAction::AddTarget(const std::shared_ptr<CWidget>& target)
{
    m_Targets.emplace_back(target);
}

std::vector<std::shared_ptr<CWidget>> CShowAction::CollectTargets(bool report)
{
    std::vector<std::shared_ptr<CWidget>> targets;
    // Starts true so that a list without entries counts as empty too and leads to the owner.
    bool allEmpty = true;
    for (const reference_ptr<CWidget>& reference : m_Targets)
    {
        // Emptiness is judged apart from locking. With one empty slot and one identifier that
        // can't be locked, this turns false, nothing is collected and the owner is not shown in
        // place of the missing widget.
        if (!reference.IsEmpty())
            allEmpty = false;
        if (std::shared_ptr<CWidget> target = reference.lock())
            targets.push_back(std::move(target));
    }
    // Empty slots count as not locked here, so a list with a single empty slot logs this warning
    // and the error below, and then still shows the owner.
    if (report && targets.size() < m_Targets.size())
        TV_LOG_WARNING(1, "Show Action: '%s' could not lock some of its targets (wrong GUID or incorrect content).",
                       GetPath().c_str());
    if (allEmpty)
    {
        if (report && !m_Targets.empty())
            TV_LOG_ERROR(1, "Show Action '%s', has targets but will show parent object, this is probably an error.",
                         GetPath().c_str());
        // The empty reference asks for the owner. If there is none the list stays empty, and the
        // action answers false.
        if (std::shared_ptr<CWidget> owner = GetTargetOrOwner(reference_ptr<CWidget>()))
            targets.push_back(std::move(owner));
    }
    return targets;
}

bool CShowAction::IsGameProgressionAction()
{
    // Runs the same collection as firing but without the log, so merely asking leaves no warnings
    // behind.
    return !CollectTargets(false).empty();
}

bool CShowAction::DoFireAction()
{
    const std::vector<std::shared_ptr<CWidget>> targets = CollectTargets(true);
    if (targets.empty())
        return false;
    const bool fade = (m_BoolFields & kDoFadeBit) != 0;
    const bool alphaToOne = (m_BoolFields & kSetAlphaToOneBit) != 0;
    for (const std::shared_ptr<CWidget>& target : targets)
    {
        if (fade)
        {
            // Only a widget that is hidden and at rest is made transparent first, so its fade
            // starts from nothing. One already visible or in mid-fade keeps its alpha, which would
            // otherwise jump to 0.
            if (!target->IsVisible() && !target->IsFading())
            {
                color transparent = target->GetColor();
                transparent.a = 0.0f;
                target->SetColor(transparent);
            }
            // "Set alpha to one" plays no part in this branch; it matters only for showing at
            // once.
            target->FadeIn(m_FadeTime);
            continue;
        }
        target->Show();
        // A running fade is left to finish with its own alpha.
        if (!target->IsFading() && alphaToOne)
            target->SetAlpha(1.0f);
    }
    return true;
}

bool CHideAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Target", &CHideAction::m_Targets));
    type->AddField(CreateFlagField("", "Do fade", &CHideAction::m_BoolFields, kDoFadeBit));
    type->AddField(CreateField("", "Fade time", &CHideAction::m_FadeTime));
    return true;
}

void CHideAction::OnCreate(bool loading)
{
    CActionLogic::OnCreate(loading);
    GiveNewActionOneTargetSlot(*this, loading);
}

void CHideAction::AddTarget(const std::shared_ptr<CWidget>& target)
{
    m_Targets.emplace_back(target);
}

bool CHideAction::DoFireAction()
{
    // No record is kept of empty references here: one identifier that can't be locked is enough,
    // if nothing else locks, to make the action hide its owner, where CShowAction would do nothing
    // and answer false.
    std::vector<std::shared_ptr<CWidget>> targets;
    for (const reference_ptr<CWidget>& reference : m_Targets)
    {
        if (std::shared_ptr<CWidget> target = reference.lock())
            targets.push_back(std::move(target));
    }
    if (targets.size() < m_Targets.size())
        TV_LOG_WARNING(1, "Hide Action: '%s' could not lock some of its targets (wrong GUID or incorrect content).",
                       GetPath().c_str());
    if (targets.empty())
    {
        if (!m_Targets.empty())
            TV_LOG_ERROR(1, "Hide Action '%s', has targets but will hide parent object, this is probably an error.",
                         GetPath().c_str());
        if (std::shared_ptr<CWidget> owner = GetTargetOrOwner(reference_ptr<CWidget>()))
            targets.push_back(std::move(owner));
    }
    // Reached with an empty list only when the owner is missing as well.
    if (targets.empty())
        return false;
    const bool fade = (m_BoolFields & kDoFadeBit) != 0;
    for (const std::shared_ptr<CWidget>& target : targets)
    {
        // The fade time is used only with "Do fade"; otherwise the widget is hidden at once.
        if (fade)
            target->FadeOut(m_FadeTime);
        else
            target->Hide();
    }
    return true;
}
} // namespace Tovra
