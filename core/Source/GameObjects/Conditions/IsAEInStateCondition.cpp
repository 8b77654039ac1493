/*
 * Compares the current state name of a referenced active element with a stored name, and reports
 * through the editor dispatcher when the offered names may need a refresh. The setters change the
 * object state stamp along with the data, and IsFulfilledKeeping tells its caller whether the
 * answer may be kept.
 */
#include "core/Source/GameObjects/Conditions/IsAEInStateCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEditorModeListner.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/ObjectStateStamp.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsAEInStateCondition, 0)

bool CIsAEInStateCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Active Element", &CIsAEInStateCondition::m_ActiveElement)) |
        FieldDescription("An ActiveElement object to be checked by this condition.");
    // NotifyStateNameChanged looks this field up by the same text, so renaming it in one place
    // only would stop the notice.
    type->AddField(CreateField("", "State name", &CIsAEInStateCondition::m_StateName)) |
        FieldFlags(kFieldPickedFromList);
    return true;
}

void CIsAEInStateCondition::SetActiveElement(const std::shared_ptr<CActiveElement>& target)
{
    m_ActiveElement = reference_ptr<CActiveElement>(target);
    ChangeObjectStateStamp();
}

bool CIsAEInStateCondition::IsFulfilledKeeping(bool& keep)
{
    // Without its element the answer logs a line each time it is asked: it is not kept.
    keep = m_ActiveElement.peek() != nullptr;
    return IsFulfilled();
}

bool CIsAEInStateCondition::CheckCondition()
{
    // Asked at every hover of its owner: the element is read without a hold on it.
    const CActiveElement* element = m_ActiveElement.peek();
    if (element == nullptr)
    {
        TV_LOG_ERROR(1, "%s: Condition target is empty!", GetPath().c_str());
        // Echoes the Reverse flag so that IsFulfilled, which negates it when set, is false in both
        // cases.
        return IsReversed();
    }
    return element->GetCurrentState() == m_StateName;
}

void CIsAEInStateCondition::OnLoad()
{
    // Loading may bring in an element, and with it another set of state names to offer.
    NotifyStateNameChanged();
}

void CIsAEInStateCondition::OnPropertyChange(const CClassField* field)
{
    CCondition::OnPropertyChange(field);
    // A null field is skipped. A change of the state name itself sends no notice, because the
    // offered names depend on the element.
    if (field != nullptr && field->GetName() == "Active Element")
        NotifyStateNameChanged();
}

void CIsAEInStateCondition::NotifyStateNameChanged()
{
    // Without an attached editor there is no one to tell, so the property lookup is skipped too.
    IEditorModeListner* editor = EditorDispatcher();
    if (editor == nullptr)
        return;
    if (std::shared_ptr<IProperty> property = FindProperty("State name", ""))
        editor->OnObjectPropertyChanged(GetSelfAs<CHierarchyObject>(), property);
}
} // namespace Tovra
