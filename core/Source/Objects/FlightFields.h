#pragma once
// What the flight object and the fly-to actions share: the five fields content sets on them, registered by
// one routine so that files of either class read alike, and the start of the target's flight to the end
// object with its error lines.

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// C holds m_Target, m_EndPosition, m_Type, m_TypeValue and m_AbsoluteFlight.
template <class C>
void RegisterFlightFields(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Object2D", &C::m_Target));
    type->AddField(CreateField("", "End Position Object2D", &C::m_EndPosition));
    type->AddField(CreateField("", "Type", &C::m_Type)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Type Value", &C::m_TypeValue));
    type->AddField(CreateField("", "Absolute Flight", &C::m_AbsoluteFlight));
}

// Hands the target a flight to where its end object stands now (read once: a moving end object is not
// followed). The target, or empty after logging what was missing; a path that cannot start is dropped
// silently and still counts as handed over.
template <class C>
std::shared_ptr<CHierarchyObject2D> FlyTargetToEndObject(C& owner)
{
    const std::shared_ptr<CHierarchyObject2D> target = owner.m_Target.lock();
    if (!target)
    {
        TV_LOG_ERROR(1, "No Target object in action %s", owner.GetPath().c_str());
        return nullptr;
    }
    const std::shared_ptr<CHierarchyObject2D> end = owner.m_EndPosition.lock();
    if (!end)
    {
        TV_LOG_ERROR(1, "No EndPos object in action %s", owner.GetPath().c_str());
        return nullptr;
    }
    const std::shared_ptr<CObject2DFlight> path = owner.CreateFlightObject();
    if (!path)
    {
        TV_LOG_ERROR(1, "Failed to create flight object in action %s", owner.GetPath().c_str());
        return nullptr;
    }
    vec2 from{0.0f, 0.0f};
    vec2 to{0.0f, 0.0f};
    if (owner.m_AbsoluteFlight)
    {
        from = target->GetPositionAbsolute();
        to = end->GetPositionAbsolute();
    }
    else
    {
        from = target->GetPosition();
        to = target->WorldToParent(end->GetPositionAbsolute(), false);
    }
    target->StartFlight(from, to, owner.m_TypeValue, owner.m_AbsoluteFlight, owner.m_Type, path);
    return target;
}
} // namespace Tovra
