#pragma once
// What the two gear-train puzzles share: which gears mesh, how a motor's turn spreads through its train
// and when a train jams, and where a gear laid into a put-down area ends. Each puzzle keeps its own gear,
// pin and area classes; a gear class G offers GetRadius(), IsGearLocked(), GetRotationSpeed(),
// GetPinForMeshing() (the pin it sits on, or null), IsMeshable() (not carried), CanHaveNeighbours() (not
// flying, where gears fly) and Train(), its SGearTrainState<G>.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Particles/CParticleEffect2D.h"

namespace Tovra
{
template <class G>
struct SGearTrainState
{
    // The turning step and the train number of the current frame (0: in no train).
    float m_Step = 0.0f;
    int32_t m_Group = 0;
    // The meshed gears. Plain pointers: the minigame's gear list owns every gear the lists name, and they
    // are rebuilt whenever that list changes, so a frame's propagation takes no reference per step.
    std::vector<G*> m_Neighbours;
};

// What the meshing needs of each gear, worked out once per rebuild rather than once per pair.
struct SMeshEntry
{
    vec2 m_At;
    float m_Radius = 0.0f;
    bool m_GetsNeighbours = false;
    bool m_IsNeighbour = false;
};

namespace GearTrain
{
// A step this close to the one a gear already has agrees with it.
constexpr float kJamTolerance = 0.01f;

// A radius of 0, below 0 or of no number meshes with nothing: it would divide a step by zero.
inline bool IsUsableRadius(float radius)
{
    return radius > 0.0f && std::isfinite(radius);
}

template <class G>
bool IsFixed(const G& gear)
{
    // A NaN speed counts as not 0.
    return gear.IsGearLocked() && !(gear.GetRotationSpeed() == 0.0f);
}

template <class G>
void AssignGroup(G& gear, int32_t group)
{
    if (gear.Train().m_Group != 0)
        return;
    gear.Train().m_Group = group;
    for (G* next : gear.Train().m_Neighbours)
        AssignGroup(*next, group);
}

template <class G>
bool PropagateStep(G& gear, float driverStep, float driverRadius)
{
    SGearTrainState<G>& train = gear.Train();
    const float step = -driverStep * driverRadius / gear.GetRadius();
    // A step of no number or beyond every number would turn the train by nothing sound: it jams.
    if (!std::isfinite(step))
        return false;
    if (IsFixed(gear) || !(train.m_Step == 0.0f))
        return std::fabs(train.m_Step - step) < kJamTolerance;
    train.m_Step = step;
    for (G* next : train.m_Neighbours)
    {
        if (!PropagateStep(*next, train.m_Step, gear.GetRadius()))
            return false;
    }
    return true;
}

template <class G>
bool Drive(G& motor, float dt)
{
    if (!IsFixed(motor))
        return true;
    SGearTrainState<G>& train = motor.Train();
    train.m_Step = motor.GetRotationSpeed() * dt;
    if (!std::isfinite(train.m_Step))
        return false;
    for (G* next : train.m_Neighbours)
    {
        if (!PropagateStep(*next, train.m_Step, motor.GetRadius()))
            return false;
    }
    return true;
}

template <class G>
void ClearGroup(const std::vector<std::shared_ptr<G>>& gears, int32_t group)
{
    for (const std::shared_ptr<G>& gear : gears)
    {
        if (gear->Train().m_Group == group)
        {
            gear->Train().m_Step = 0.0f;
            gear->Train().m_Group = 0;
        }
    }
}

// Two gears mesh when both sit on pins, neither is carried and their circles, measured in view
// coordinates, overlap (strictly). Each gear's view position, radius and pin are looked up once.
template <class G>
void RebuildMeshing(const CBaseScene2D& scene, const std::vector<std::shared_ptr<G>>& gears,
                    std::vector<SMeshEntry>& scratch)
{
    scratch.resize(gears.size());
    for (size_t i = 0; i < gears.size(); ++i)
    {
        G& gear = *gears[i];
        SMeshEntry& entry = scratch[i];
        entry.m_At = scene.SceneToView(gear.GetPositionAbsolute());
        entry.m_Radius = gear.GetRadius();
        const bool usable = gear.CanHaveNeighbours() && gear.GetPinForMeshing() && IsUsableRadius(entry.m_Radius);
        entry.m_GetsNeighbours = usable;
        entry.m_IsNeighbour = usable && gear.IsMeshable();
        gear.Train().m_Neighbours.clear();
    }
    for (size_t i = 0; i < gears.size(); ++i)
    {
        const SMeshEntry& first = scratch[i];
        if (!first.m_GetsNeighbours)
            continue;
        std::vector<G*>& neighbours = gears[i]->Train().m_Neighbours;
        for (size_t j = 0; j < gears.size(); ++j)
        {
            const SMeshEntry& second = scratch[j];
            if (i == j || !second.m_IsNeighbour)
                continue;
            const vec2 d = second.m_At - first.m_At;
            if (std::sqrt(d.x * d.x + d.y * d.y) - (second.m_Radius + first.m_Radius) < 0.0f)
                neighbours.push_back(gears[j].get());
        }
    }
}

// One frame of turning: the motors' trains numbered and driven (a jammed train stands still), then every
// gear with a step turned by it. True when every resolvable finish gear was in a train that turned.
template <class G, class FinishList>
bool TurnTrains(const std::vector<std::shared_ptr<G>>& motors, const std::vector<std::shared_ptr<G>>& gears,
                const FinishList& finishGears, float dt, bool running)
{
    int32_t group = 1;
    for (const std::shared_ptr<G>& motor : motors)
    {
        if (motor->Train().m_Group != 0)
            continue;
        AssignGroup(*motor, group);
        if (!Drive(*motor, dt))
            ClearGroup(gears, group);
        ++group;
    }
    bool finish = !finishGears.empty() && running;
    for (const auto& entry : finishGears)
    {
        const std::shared_ptr<G> gear = entry.lock();
        if (gear && gear->Train().m_Group == 0)
            finish = false;
    }
    for (const std::shared_ptr<G>& gear : gears)
    {
        SGearTrainState<G>& train = gear->Train();
        if (train.m_Group != 0 && !(train.m_Step == 0.0f))
            gear->Rotate(train.m_Step);
        train.m_Step = 0.0f;
        train.m_Group = 0;
    }
    return finish;
}

// The area nearest the drop point that the gear fits (or any, when forced): its index, -1 for none. The
// area's centre is compared unmapped with the drop point in view coordinates, as the puzzles always have.
template <class Area>
int32_t ChoosePutDownArea(const CBaseScene2D& scene, const std::vector<std::shared_ptr<Area>>& areas,
                          const vec2& viewPoint, float radius, bool forced)
{
    int32_t chosen = -1;
    float bestSquared = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < areas.size(); ++i)
    {
        Area& area = *areas[i];
        const vec2 o = area.GetPositionAbsolute() - viewPoint;
        const vec2 s = scene.ViewVectorToScene(vec2{area.GetWidth(), area.GetHeight()});
        const bool fits = std::fabs(o.x) < 0.5f * s.x + radius && std::fabs(o.y) < 0.5f * s.y + radius;
        if (!fits && !forced)
            continue;
        const float squared = o.x * o.x + o.y * o.y;
        if (chosen < 0 || squared < bestSquared)
        {
            chosen = static_cast<int32_t>(i);
            bestSquared = squared;
        }
    }
    return chosen;
}

// The drop point pulled inside the area so that the gear's circle stays within it.
template <class Area>
vec2 PointInsideArea(const CBaseScene2D& scene, Area& area, const vec2& point, float radius)
{
    const vec2 c = area.GetPositionAbsolute();
    const vec2 s = scene.ViewVectorToScene(vec2{area.GetWidth(), area.GetHeight()});
    vec2 result = point;
    if (c.x + 0.5f * s.x - radius < result.x)
        result.x = c.x + 0.5f * s.x - radius;
    else if (c.x - 0.5f * s.x + radius > result.x)
        result.x = c.x - 0.5f * s.x + radius;
    if (c.y + 0.5f * s.y - radius < result.y)
        result.y = c.y + 0.5f * s.y - radius;
    else if (c.y - 0.5f * s.y + radius > result.y)
        result.y = c.y - 0.5f * s.y + radius;
    return result;
}

inline float ViewDistance(const CBaseScene2D& scene, const vec2& a, const vec2& b)
{
    const vec2 d = scene.SceneToView(a) - scene.SceneToView(b);
    return std::sqrt(d.x * d.x + d.y * d.y);
}
// Each gear gets its copy of the selection effect, named as the gear looks for it; a gear that has one keeps
// it, so that a launch after a pause (and the copy saved with the game) adds no second one.
template <class G>
void GiveSelectedGearFx(CHierarchy& hierarchy, const std::shared_ptr<CParticleEffect2D>& effect,
                        const std::vector<std::shared_ptr<G>>& gears)
{
    for (const std::shared_ptr<G>& gear : gears)
    {
        if (gear->HasSelectedGearFx())
            continue;
        const std::shared_ptr<CHierarchyObject2D> copy =
            DynamicCast<CHierarchyObject2D>(hierarchy.CloneObject(effect, gear));
        if (!copy)
            continue;
        copy->SetPosition(vec2{0.0f, 0.0f});
        copy->Rename(G::kSelectedFxName);
    }
}

// A gear's radius follows its picture, half its smaller side; true when a resize changed it.
template <class G>
bool RadiusFollowsSize(const G& gear, float& radius)
{
    const float fitted = 0.5f * std::min(gear.GetWidth(), gear.GetHeight());
    if (fitted == radius)
        return false;
    radius = fitted;
    return true;
}

// The skip lays each gear that has a pin of its own to go to onto it.
template <class G>
void AttachGearsForSkip(const std::vector<std::shared_ptr<G>>& gears)
{
    for (const std::shared_ptr<G>& gear : gears)
    {
        if (const auto pin = gear->GetSkipAttachPin())
            gear->AttachToPin(pin, true);
    }
}
} // namespace GearTrain
} // namespace Tovra
