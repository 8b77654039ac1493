#include "core/Source/Objects/CFlight.h"

#include "core/Source/Objects/FlightFields.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFlight, 0)

bool CFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterFlightFields<CFlight>(type);
    return true;
}

std::shared_ptr<CObject2DFlight> CFlight::CreateFlightObject()
{
    return std::make_shared<CObject2DFlight>();
}

bool CFlight::StartAnimation(const std::shared_ptr<CRttiClass>& listener, const std::string& functionName)
{
    const std::shared_ptr<CHierarchyObject2D> target = FlyTargetToEndObject(*this);
    if (!target)
        return false;
    if (listener && !functionName.empty())
        target->ConnectTriggerTo("OnFlightFinished", listener.get(), functionName, true);
    return true;
}
} // namespace Tovra
