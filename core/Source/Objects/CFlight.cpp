#include "core/Source/Objects/CFlight.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFlight, 0)

namespace
{
std::shared_ptr<IDropDownList> FlightTypeDropDown()
{
    return nullptr;
}
} // namespace

bool CFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Object2D", &CFlight::m_Target));
    type->AddField(CreateField("", "End Position Object2D", &CFlight::m_EndPosition));
    type->AddField(CreateField("", "Type", &CFlight::m_Type)) | FieldDropDownFactory(&FlightTypeDropDown);
    type->AddField(CreateField("", "Type Value", &CFlight::m_TypeValue));
    type->AddField(CreateField("", "Absolute Flight", &CFlight::m_AbsoluteFlight));
    return true;
}

std::shared_ptr<CObject2DFlight> CFlight::CreateFlightObject()
{
    return std::make_shared<CObject2DFlight>();
}

bool CFlight::StartAnimation(const std::shared_ptr<CRttiClass>& listener, const std::string& functionName)
{
    const std::shared_ptr<CHierarchyObject2D> target = m_Target.lock();
    if (!target)
    {
        TV_LOG_ERROR(1, "No Target object in action %s", GetPath().c_str());
        return false;
    }
    const std::shared_ptr<CHierarchyObject2D> end = m_EndPosition.lock();
    if (!end)
    {
        TV_LOG_ERROR(1, "No EndPos object in action %s", GetPath().c_str());
        return false;
    }
    const std::shared_ptr<CObject2DFlight> path = CreateFlightObject();
    if (!path)
    {
        TV_LOG_ERROR(1, "Failed to create flight object in action %s", GetPath().c_str());
        return false;
    }
    // Read once: a moving end object is not followed.
    vec2 from{0.0f, 0.0f};
    vec2 to{0.0f, 0.0f};
    if (m_AbsoluteFlight)
    {
        from = target->GetPositionAbsolute();
        to = end->GetPositionAbsolute();
    }
    else
    {
        from = target->GetPosition();
        to = target->WorldToParent(end->GetPositionAbsolute(), false);
    }
    target->StartFlight(from, to, m_TypeValue, m_AbsoluteFlight, m_Type, path);
    if (listener && !functionName.empty())
        target->ConnectTriggerTo("OnFlightFinished", listener.get(), functionName, true);
    return true;
}
} // namespace Tovra
