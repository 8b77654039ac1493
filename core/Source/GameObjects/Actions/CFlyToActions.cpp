/*
 * Registers the straight and the sine flight action and builds their paths. Firing hands the
 * action itself to FlyTargetToEndObject, while the path comes from the virtual CreateFlightObject,
 * so a new path shape needs an override of that factory, not another firing routine.
 */
#include "core/Source/GameObjects/Actions/CFlyToActions.h"

#include "core/Source/Objects/FlightFields.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFlyToAction, 0)
TV_RTTI_IMPLEMENT(CFlyToSinAction, 0)

bool CFlyToAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterFlightFields<CFlyToAction>(type);
    return true;
}

std::shared_ptr<CObject2DFlight> CFlyToAction::CreateFlightObject()
{
    return std::make_shared<CObject2DFlight>();
}

bool CFlyToAction::DoFireAction()
{
    // Only whether a pointer came back matters: it is turned into the answer and not kept here.
    return FlyTargetToEndObject(*this) != nullptr;
}

bool CFlyToSinAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Amplitude", &CFlyToSinAction::m_Amplitude)) | FieldStep(0.5f) |
        FieldPrecision(2);
    type->AddField(CreateField("", "Repetitions", &CFlyToSinAction::m_Repetitions));
    return true;
}

std::shared_ptr<CObject2DFlight> CFlyToSinAction::CreateFlightObject()
{
    if (m_Repetitions < 1)
        TV_LOG_ERROR(1, "Repetitions can not be lower than 1! %s", GetPath().c_str());
    return std::make_shared<CObject2DSinFlight>(m_Amplitude, m_Repetitions);
}
} // namespace Tovra
