/*
 * Connects the indicator to the end of its source object on load and destroys it once that end has
 * come. OnTargetEnd only sets a flag; Update reads it and asks the hierarchy for the destruction,
 * so the object is not destroyed from inside the source's event.
 */
#include "core/Source/Objects/CTapIndicator.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTapIndicator, 0)

void CTapIndicator::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject2D::Initialize(hierarchy);
}

void CTapIndicator::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    if (m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1())
        return;
    std::shared_ptr<CHierarchyObject> source = m_EndEventSource.lock();
    // "OnStop" is tried only when "OnEnd" could not be connected, so at most one of the two ends
    // the indicator.
    if (source && (source->ConnectUniqueTriggerTo("OnEnd", this, "OnTargetEnd", false) ||
                   source->ConnectUniqueTriggerTo("OnStop", this, "OnTargetEnd", false)))
    {
        return;
    }
    // Nothing would ever end it: it goes in its first update.
    m_TargetEnded = true;
}

void CTapIndicator::Update(float frameTime)
{
    CHierarchyObject2D::Update(frameTime);
    if (m_TargetEnded && m_pHierarchy != nullptr)
        m_pHierarchy->DestroyObject(GetSelfAs<CHierarchyObject>());
}

bool CTapIndicator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "End event source", &CTapIndicator::m_EndEventSource));
    type->AddField(SetFieldFlags(CreateField("Events", "OnPlay"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction("OnTargetEnd", &CTapIndicator::OnTargetEnd));
    return true;
}
} // namespace Tovra
