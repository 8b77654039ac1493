/*
 * Changes the state of an active element when an action fires. The set action passes its stored
 * name straight to the element, while the increment and decrement actions share
 * StepActiveElementState, which finds the current name in the element's list and sets its
 * neighbour. Each of these three answers with SetState's own result, or false when the element is
 * gone or there is no state to go to. The type-change action only logs.
 */
#include "core/Source/GameObjects/Actions/CStateActions.h"

#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Moves an element one state along its list of states (step +1 or -1). Past either end it wraps round only
// when looped; a single state has nowhere to go back to.
bool StepActiveElementState(const reference_ptr<CActiveElement>& target, int step, bool looped, bool resize)
{
    std::shared_ptr<CActiveElement> element = target.lock();
    if (!element)
        return false;
    const std::string current = element->GetCurrentState();
    // The list is fetched again on each step, so no position is stored in the action and a state
    // set by other means is the starting point for the next step.
    std::vector<std::string> names;
    element->GetStateNames(names);
    const size_t count = names.size();
    // An empty list must end here: front() and back() below need at least one name, and count - 1
    // would wrap round in size_t.
    if (count == 0 || (step < 0 && count == 1))
        return false;
    if (step > 0)
    {
        for (size_t i = 0; i + 1 < count; ++i)
        {
            if (names[i] == current)
                return element->SetState(names[i + 1], resize);
        }
    }
    else
    {
        // Stops at 1 because names[i - 1] is read and because an unsigned index never falls below
        // zero.
        for (size_t i = count - 1; i >= 1; --i)
        {
            if (names[i] == current)
                return element->SetState(names[i - 1], resize);
        }
    }
    const std::string& last = step > 0 ? names.back() : names.front();
    // With states Default, Open, Broken and Broken current, step +1 finds no match above, so it
    // goes to Default if looped and otherwise fails. From Default, step -1 wraps to Broken in the
    // same way. A current name that is not in the list fails even when looped.
    if (looped && last == current)
        return element->SetState(step > 0 ? names.front() : names.back(), resize);
    return false;
}
} // namespace

TV_RTTI_IMPLEMENT(CSetStateAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CIncrementAEStateAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CDecrementAEStateAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CChangeAETypeAction, kClassActionLogic)

bool CSetStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CSetStateAction::m_Target));
    type->AddField(CreateField("", "Resize after change", &CSetStateAction::m_ResizeAfterChange));
    type->AddField(SetFieldFlags(CreateField("", "State", &CSetStateAction::m_State), kFieldPickedFromList));
    return true;
}

bool CSetStateAction::IsGameProgressionAction()
{
    return m_Target.lock() != nullptr;
}

bool CSetStateAction::DoFireAction()
{
    std::shared_ptr<CActiveElement> element = m_Target.lock();
    // A missing element and a change refused by SetState both give false, so the caller cannot
    // tell them apart.
    return element && element->SetState(m_State, m_ResizeAfterChange);
}

bool CIncrementAEStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CIncrementAEStateAction::m_Target));
    type->AddField(CreateField("", "Resize", &CIncrementAEStateAction::m_Resize)) |
        FieldDescription("Resize AE after changing state");
    type->AddField(CreateField("", "Looped", &CIncrementAEStateAction::m_Looped)) |
        FieldDescription("If set to true then this action can change AE state from last to first (i.e. Default)");
    return true;
}

bool CIncrementAEStateAction::DoFireAction()
{
    return StepActiveElementState(m_Target, +1, m_Looped, m_Resize);
}

bool CDecrementAEStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CDecrementAEStateAction::m_Target));
    type->AddField(CreateField("", "Resize", &CDecrementAEStateAction::m_Resize)) |
        FieldDescription("Resize AE after changing state");
    type->AddField(CreateField("", "Looped", &CDecrementAEStateAction::m_Looped)) |
        FieldDescription("If set to true then this action can change AE state from first (i.e. Default) to last");
    return true;
}

bool CDecrementAEStateAction::DoFireAction()
{
    return StepActiveElementState(m_Target, -1, m_Looped, m_Resize);
}

bool CChangeAETypeAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Active Element", &CChangeAETypeAction::m_ActiveElement),
                                 kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Cursor type", &CChangeAETypeAction::m_CursorType), kFieldReadOnly));
    return true;
}

bool CChangeAETypeAction::DoFireAction()
{
    TV_LOG_ERROR(0, "**");
    TV_LOG_ERROR(0, "**");
    TV_LOG_ERROR(0, "CChangeAETypeAction::DoFireAction called !");
    TV_LOG_ERROR(0, "**");
    TV_LOG_ERROR(0, "**");
    // Answers true although neither field is read here.
    return true;
}
} // namespace Tovra
