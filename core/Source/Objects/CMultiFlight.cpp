#include "core/Source/Objects/CMultiFlight.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/TimelineMath.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMultiFlight, 4)
TV_RTTI_IMPLEMENT(CCurveMultiFlight, 4)
TV_RTTI_IMPLEMENT(CCurveScenarioMultiFlight, 0)
TV_RTTI_IMPLEMENT(CCurveCircleMultiFlight, 0)

namespace
{
SFieldHandle g_MultiFlightDependentsField;

bool IsFinitePoint(const vec2& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

// A wait read from content: an infinite one would hold the flight for ever, so it counts as none, like NaN.
float FiniteSeconds(float seconds)
{
    return std::isfinite(seconds) ? seconds : 0.0f;
}

float MultiFlightDistance(const vec2& a, const vec2& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

vec2 RotateNodeTangent(const vec2& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

vec2 HermitePoint(const vec2& p0, const vec2& p1, const vec2& t0, const vec2& t1, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float h01 = -2.0f * t3 + 3.0f * t2;
    const float h10 = t3 - 2.0f * t2 + t;
    const float h11 = t3 - t2;
    return p0 * h00 + p1 * h01 + t0 * h10 + t1 * h11;
}

constexpr float kCirclePi = 3.14159265f;
constexpr float kCircleTwoPi = 6.2831855f;
// The Hermite tangent length that makes a quarter circle of radius 1.
constexpr float kQuarterCircleTangent = 1.6568542f;

// An angle in [0, 2 pi).
float WrapAngle(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    while (angle < 0.0f)
        angle += kCircleTwoPi;
    return std::fmod(angle, kCircleTwoPi);
}

vec2 CirclePoint(const vec2& centre, float radius, float angle)
{
    return {centre.x - radius * std::sin(angle), centre.y + radius * std::cos(angle)};
}

vec2 CircleTangent(float direction, float angle)
{
    return {-direction * std::cos(angle), -direction * std::sin(angle)};
}

vec2 UnitOf(const vec2& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? v * (1.0f / length) : vec2{0.0f, 0.0f};
}

void AddEventList(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

// ---- CMultiFlight --------------------------------------------------------------------------------------------

bool CMultiFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Start Pos Markers", &CMultiFlight::m_StartMarkers)) |
        FieldDescription("Objects placed on first reference position");
    type->AddField(CreateVectorField("", "End Pos Markers", &CMultiFlight::m_EndMarkers)) |
        FieldDescription("Objects placed on last reference position");
    g_MultiFlightDependentsField.Set(
        type->AddField(CreateVectorField("", "Dependent Objects", &CMultiFlight::m_DependentObjects)) |
        FieldDescription("Flight will not be destroyed if any of this object is playing"));
    type->AddField(CreateField("", "Reference Icon Panel", &CMultiFlight::m_IconPanel)) |
        FieldDescription("Holder of reference icon set from code");
    type->AddField(CreateField("", "Use local coordinates", &CMultiFlight::m_UseLocalCoordinates)) |
        FieldDescription("Set this if flight should be using local coordinates e.g. is placed on location rather "
                         "than on HUD. <br /> Should be set for 'hint' flights.");
    AddEventList(type, "OnStart");
    AddEventList(type, "OnEnd");
    type->AddTrigger(CreateTrigger<>("OnStart"));
    type->AddTrigger(CreateTrigger<>("OnEnd"));
    return true;
}

std::shared_ptr<CClassField> CMultiFlight::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                           bool& wholeValue)
{
    if (groupPath.empty() && name == "Dependent Scenarios")
    {
        wholeValue = true;
        return g_MultiFlightDependentsField.m_Field.lock();
    }
    return CHierarchyObject2D::FindLegacyField(name, groupPath, wholeValue);
}

void CMultiFlight::Raise(const char* event)
{
    FireTrigger(event);
    FireActions(event);
}

void CMultiFlight::DestroySelf()
{
    if (m_pHierarchy == nullptr)
        return;
    m_pHierarchy->DestroyObject(GetSelfAs<CHierarchyObject>());
}

void CMultiFlight::PlaceOnPoint(CHierarchyObject2D& object, const vec2& position)
{
    object.SetPositionAbsolute(IsUsingLocalCoordinates() ? LocalToWorld(position, false) : position);
}

vec2 CMultiFlight::ReadReferencePosition(CHierarchyObject2D& object)
{
    const vec2 absolute = object.GetPositionAbsolute();
    return IsUsingLocalCoordinates() ? WorldToLocal(absolute, false) : absolute;
}

bool CMultiFlight::SetReferenceObjects(const std::vector<std::weak_ptr<CHierarchyObject2D>>& objects)
{
    if (objects.size() < 2)
        return false;
    m_ReferenceObjects = objects;
    UpdateReferencePositions();
    RebuildPath(static_cast<uint32_t>(m_ReferenceObjects.size()));
    return true;
}

bool CMultiFlight::SetReferencePositions(const std::vector<vec2>& positions)
{
    std::vector<vec2> usable;
    usable.reserve(positions.size());
    for (const vec2& position : positions)
    {
        if (IsFinitePoint(position))
            usable.push_back(position);
    }
    if (usable.size() < 2)
        return false;
    m_ReferencePositions = std::move(usable);
    RebuildPath(static_cast<uint32_t>(m_ReferencePositions.size()));
    return true;
}

uint32_t CMultiFlight::UpdateReferencePositions()
{
    if (m_ReferenceObjects.empty())
        return 0;
    if (m_ReferencePositions.size() != m_ReferenceObjects.size())
        m_ReferencePositions.resize(m_ReferenceObjects.size(), vec2{0.0f, 0.0f});
    uint32_t moved = 0;
    for (size_t i = 0; i < m_ReferenceObjects.size(); ++i)
    {
        const std::shared_ptr<CHierarchyObject2D> object = m_ReferenceObjects[i].lock();
        if (!object)
            continue;
        const vec2 now = ReadReferencePosition(*object);
        // A point that is no number keeps its last known place.
        if (!IsFinitePoint(now))
            continue;
        const vec2 before = m_ReferencePositions[i];
        const float dx = now.x - before.x;
        const float dy = now.y - before.y;
        m_ReferencePositions[i] = now;
        if (dx * dx + dy * dy > 0.25f)
            moved = static_cast<uint32_t>(i + 1);
    }
    return moved;
}

bool CMultiFlight::Start()
{
    // Without two points there is no first point to stand on and no path to fly.
    if (m_Started || m_ReferencePositions.size() < 2)
        return false;
    m_Started = true;
    SetPositionAbsolute(IsUsingLocalCoordinates() ? LocalToWorld(m_ReferencePositions.front(), false)
                                                  : m_ReferencePositions.front());
    OnFlightStarted();
    return true;
}

void CMultiFlight::SetReferenceIcon(const std::string& texture)
{
    if (const std::shared_ptr<CPanel> icon = m_IconPanel.lock())
        icon->SetTexture(texture);
}

void CMultiFlight::SetReferenceIconSize(float width, float height)
{
    if (const std::shared_ptr<CPanel> icon = m_IconPanel.lock())
    {
        const vec2 position = icon->GetPosition();
        icon->SetWidth(width);
        icon->SetHeight(height);
        icon->SetPosition(position);
    }
}

void CMultiFlight::AddStartMarker(const std::shared_ptr<CWidget>& marker)
{
    m_StartMarkers.emplace_back(marker);
}

void CMultiFlight::AddEndMarker(const std::shared_ptr<CWidget>& marker)
{
    m_EndMarkers.emplace_back(marker);
}

void CMultiFlight::AddDependentObject(const std::shared_ptr<CHierarchyObject>& object)
{
    m_DependentObjects.emplace_back(object);
}

void CMultiFlight::OnFlightStarted()
{
    Raise("OnStart");
}

void CMultiFlight::FinishFlight()
{
    m_Finished = true;
    Raise("OnEnd");
}

bool CMultiFlight::CanBeDestroyed()
{
    for (const reference_ptr<CHierarchyObject>& entry : m_DependentObjects)
    {
        const std::shared_ptr<CScenario> scenario = entry.LockAs<CScenario>();
        if (scenario && scenario->IsPlaying())
            return false;
    }
    return true;
}

bool CMultiFlight::IsAnimating(float& remaining)
{
    if (m_Started && !m_Finished)
        return true;
    return CHierarchyObject2D::IsAnimating(remaining);
}

void CMultiFlight::FastForward()
{
    CHierarchyObject2D::FastForward();
    if (!m_Started || m_Finished)
        return;
    const std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    m_Finished = true;
    Raise("OnEnd");
    DestroySelf();
}

void CMultiFlight::Update(float frameTime)
{
    CHierarchyObject2D::Update(frameTime);
    if (!m_Started)
        return;
    const std::shared_ptr<CHierarchyObject> keep = GetSelfAs<CHierarchyObject>();
    if (!m_Finished)
    {
        if (const uint32_t moved = UpdateReferencePositions())
            RebuildPath(moved);
        if (!Advance(frameTime))
            FinishFlight();
        if (!m_ReferencePositions.empty())
        {
            for (const reference_ptr<CWidget>& marker : m_StartMarkers)
            {
                if (const std::shared_ptr<CWidget> widget = marker.lock())
                    PlaceOnPoint(*widget, m_ReferencePositions.front());
            }
            for (const reference_ptr<CWidget>& marker : m_EndMarkers)
            {
                if (const std::shared_ptr<CWidget> widget = marker.lock())
                    PlaceOnPoint(*widget, m_ReferencePositions.back());
            }
            for (const SPinnedObject& pinned : m_PinnedObjects)
            {
                const std::shared_ptr<CHierarchyObject2D> object = pinned.m_Object.lock();
                if (object && pinned.m_PointIndex < m_ReferencePositions.size())
                    PlaceOnPoint(*object, m_ReferencePositions[pinned.m_PointIndex]);
            }
        }
        if (!m_Finished)
            return;
    }
    if (CanBeDestroyed())
        DestroySelf();
}

// ---- CCurveMultiFlight ---------------------------------------------------------------------------------------

bool CCurveMultiFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Movement Speed", &CCurveMultiFlight::m_MovementSpeed)) |
        FieldDescription("Movement speed in px/s") | FieldStep(10.0f) | FieldPrecision(0);
    type->AddField(CreateField("", "Start Time", &CCurveMultiFlight::m_StartTime)) |
        FieldDescription("Time after OnStart to call OnStartTime event");
    type->AddField(CreateField("", "End Time", &CCurveMultiFlight::m_EndTime)) |
        FieldDescription("Time before OnEnd to call OnEndTime event");
    AddEventList(type, "OnStartTime");
    AddEventList(type, "OnEndTime");
    return true;
}

void CCurveMultiFlight::OnFlightStarted()
{
    CMultiFlight::OnFlightStarted();
    m_StartCountdown = FiniteSeconds(m_StartTime);
}

void CCurveMultiFlight::OnStartTimeReached()
{
    FireActions("OnStartTime");
}

void CCurveMultiFlight::OnEndTimeReached()
{
    FireActions("OnEndTime");
}

void CCurveMultiFlight::RebuildPath(uint32_t fromPoint)
{
    if (m_ArrivedCount >= fromPoint)
        return;
    std::vector<SNode> nodes;
    BuildNodes(nodes);
    if (nodes.empty())
        return;
    m_Timeline.clear();
    m_ArrivalTimes.clear();
    m_LeaveTimes.clear();
    const float scale = m_MovementSpeed > 0.0f ? 1.0f / m_MovementSpeed : 1.0f;
    float length = 0.0f;
    m_Timeline[0.0f] = nodes.front().m_Position;
    for (size_t k = 1; k < nodes.size(); ++k)
    {
        const SNode& from = nodes[k - 1];
        const SNode& to = nodes[k];
        const float chord = MultiFlightDistance(from.m_Position, to.m_Position);
        // A far (or not finite) chord would otherwise ask for samples without end.
        const float wanted = std::floor(chord * 0.05f) + 1.0f;
        const uint32_t samples =
            std::isfinite(wanted) ? static_cast<uint32_t>(std::min(wanted, static_cast<float>(kMaxSamplesPerSegment)))
                                  : 1u;
        vec2 previous = from.m_Position;
        for (uint32_t i = 1; i <= samples; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(samples);
            const vec2 sample = HermitePoint(from.m_Position, to.m_Position, from.m_Tangent, to.m_Tangent, t);
            length += MultiFlightDistance(previous, sample);
            previous = sample;
            m_Timeline[length * scale] = sample;
        }
        if (to.m_Kind == 1)
            m_ArrivalTimes.push_back(length * scale);
        else if (to.m_Kind == 2)
            m_LeaveTimes.push_back(length * scale);
    }
    std::vector<float> times;
    std::vector<vec2> positions;
    for (size_t j = 0; j < m_ArrivalTimes.size(); ++j)
    {
        const float arrival = m_ArrivalTimes[j];
        const float begin = (j > 0 && j - 1 < m_LeaveTimes.size()) ? m_LeaveTimes[j - 1] : 0.0f;
        if (!(arrival - begin > 0.0f))
            continue;
        const auto first = m_Timeline.lower_bound(begin);
        const auto last = m_Timeline.lower_bound(arrival);
        if (first == m_Timeline.end() || last == m_Timeline.end() || first == last)
            continue;
        times.clear();
        positions.clear();
        for (auto it = first; it != last; ++it)
        {
            times.push_back(it->first);
            positions.push_back(it->second);
        }
        if (!RetimeSegment(times) || times.size() != positions.size())
            continue;
        m_Timeline.erase(first, last);
        for (size_t i = 0; i < times.size(); ++i)
            m_Timeline[times[i]] = positions[i];
    }
}

bool CCurveMultiFlight::Advance(float frameTime)
{
    float dt = frameTime;
    if (m_Wait > m_Waited)
    {
        m_Waited += dt;
        if (m_Waited < m_Wait)
            return true;
        // The part of the frame beyond the wait moves the flight on.
        dt = m_Waited - m_Wait;
        m_Waited = 0.0f;
        m_Wait = 0.0f;
    }
    if (m_StartCountdown > 0.0f)
    {
        const float before = m_StartCountdown;
        m_StartCountdown -= dt;
        if (m_StartCountdown > 0.0f)
            return true;
        // The frame's leftover beyond the delay moves the flight; the whole frame would jump it.
        dt -= before;
        m_StartCountdown = 0.0f;
    }
    if (!m_StartTimeFired)
    {
        m_StartTimeFired = true;
        OnStartTimeReached();
    }
    m_Clock += dt;
    while (m_ArrivedCount < m_ArrivalTimes.size() && m_ArrivalTimes[m_ArrivedCount] <= m_Clock)
        OnPointReached(++m_ArrivedCount);
    while (m_LeftCount < m_LeaveTimes.size() && m_LeaveTimes[m_LeftCount] <= m_Clock)
        OnPointLeft(++m_LeftCount);
    if (!m_EndTimeFired && !m_Timeline.empty() && m_Timeline.rbegin()->first < FiniteSeconds(m_EndTime) + m_Clock)
    {
        m_EndTimeFired = true;
        OnEndTimeReached();
    }
    const auto next = m_Timeline.lower_bound(m_Clock);
    if (next == m_Timeline.end())
    {
        if (!m_ReferencePositions.empty())
            SetPositionAbsolute(m_ReferencePositions.back());
        return false;
    }
    auto previous = next;
    if (previous != m_Timeline.begin())
        --previous;
    vec2 position = next->second;
    if (previous != next && next->first > previous->first)
    {
        const float f = (m_Clock - previous->first) / (next->first - previous->first);
        position = previous->second + (next->second - previous->second) * f;
    }
    SetPositionAbsolute(position);
    return true;
}

// ---- CCurveScenarioMultiFlight ---------------------------------------------------------------------------------

bool CCurveScenarioMultiFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Smooth Move", &CCurveScenarioMultiFlight::m_SmoothMove)) |
        FieldDescription("If true some smoothness will be applied to move between points.");
    type->AddField(CreateField("", "Exit Deviation Angle", &CCurveScenarioMultiFlight::m_ExitDeviationAngle)) |
        FieldDescription("Deviation angle of lines between points") | FieldStep(0.5f) | FieldPrecision(1) |
        FieldFlags(kFieldAngle);
    type->AddField(CreateField("", "Entry Deviation Angle", &CCurveScenarioMultiFlight::m_EntryDeviationAngle)) |
        FieldDescription("Deviation angle of lines between points") | FieldStep(0.5f) | FieldPrecision(1) |
        FieldFlags(kFieldAngle);
    type->AddField(CreateField("", "Tangent Multiplier", &CCurveScenarioMultiFlight::m_TangentMultiplier)) |
        FieldDescription("Multiplier of tangents between points") | FieldStep(0.05f) | FieldPrecision(2);
    type->AddField(CreateField("", "Reference Point Wait Duration", &CCurveScenarioMultiFlight::m_WaitDuration)) |
        FieldDescription("Time of delay inside point. Also time of Inside Points scenarios") | FieldStep(0.1f) |
        FieldPrecision(2);
    type->AddField(CreateField("Scenarios", "Starting", &CCurveScenarioMultiFlight::m_Starting)) |
        FieldDescription("ScenarioEx used between OnStart and OnStartTime events");
    type->AddField(CreateField("Scenarios", "Ending", &CCurveScenarioMultiFlight::m_Ending)) |
        FieldDescription("ScenarioEx used between OnEndTime and OnEnd events");
    type->AddField(
        CreateVectorField("Scenarios", "Flying Between Points", &CCurveScenarioMultiFlight::m_FlyingBetweenPoints)) |
        FieldDescription("ScenarioEx's used when flying from n-th reference point. If count is less than actual "
                         "point - no scenario will be used");
    type->AddField(CreateVectorField("Scenarios", "Inside Points", &CCurveScenarioMultiFlight::m_InsidePoints)) |
        FieldDescription("ScenarioEx's used when inside of n-th reference point. If count is less than actual "
                         "point - no scenario will be used");
    return true;
}

void CCurveScenarioMultiFlight::BuildNodes(std::vector<SNode>& nodes)
{
    const std::vector<vec2>& points = m_ReferencePositions;
    for (size_t i = 1; i < points.size(); ++i)
    {
        const vec2 d = (points[i] - points[i - 1]) * m_TangentMultiplier;
        nodes.push_back({points[i - 1], RotateNodeTangent(d, m_ExitDeviationAngle), i == 1 ? 0 : 2});
        nodes.push_back({points[i], RotateNodeTangent(d, m_EntryDeviationAngle), 1});
    }
}

void CCurveScenarioMultiFlight::OnPointReached(uint32_t arrivedCount)
{
    if (arrivedCount + 1 < m_ReferencePositions.size())
    {
        m_Wait = m_Wait - m_Waited + FiniteSeconds(m_WaitDuration);
        m_Waited = 0.0f;
    }
}

float CCurveScenarioMultiFlight::InverseSmoothstep(float y)
{
    if (!(y > 0.0f))
        return 0.0f;
    if (y >= 1.0f)
        return 1.0f;
    float previous = 0.0f;
    for (int i = 1; i <= 20; ++i)
    {
        const float u = 0.05f * static_cast<float>(i);
        const float value = 3.0f * u * u - 2.0f * u * u * u;
        if (value >= y)
            return ((y - previous) / (value - previous) + static_cast<float>(i - 1)) * 0.05f;
        previous = value;
    }
    return 1.0f;
}

bool CCurveScenarioMultiFlight::RetimeSegment(std::vector<float>& times)
{
    if (!m_SmoothMove || times.size() < 2)
        return false;
    const float first = times.front();
    const float span = times.back() - first;
    if (span < 0.0f)
        return false;
    if (times.size() == 2 || span == 0.0f)
        return true;
    for (size_t i = 1; i + 1 < times.size(); ++i)
        times[i] = first + span * InverseSmoothstep((times[i] - first) / span);
    return true;
}

void CCurveScenarioMultiFlight::Drive(const reference_ptr<CScenario>& reference, float progress)
{
    const std::shared_ptr<CScenario> scenario = reference.lock();
    if (!scenario)
        return;
    // Progress over a time that is no number (an infinite start or end time) is no progress at all.
    const float p = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
    const float time = scenario->GetDuration() * p;
    scenario->SetTime(time);
    scenario->ApplyTimeToTracks(time);
}

void CCurveScenarioMultiFlight::Update(float frameTime)
{
    CMultiFlight::Update(frameTime);
    if (!m_Started || m_Finished)
        return;
    if (m_StartTime > 0.0f && !m_StartTimeFired)
    {
        Drive(m_Starting, (m_StartTime - m_StartCountdown) / m_StartTime);
        return;
    }
    if (IsWaiting())
    {
        const uint32_t k = m_ArrivedCount;
        if (k > 0 && k - 1 < m_InsidePoints.size())
            Drive(m_InsidePoints[k - 1], m_Wait > 0.0f ? m_Waited / m_Wait : 1.0f);
    }
    else if (m_LeftCount < m_FlyingBetweenPoints.size())
    {
        const float arrival = m_ArrivedCount < m_ArrivalTimes.size() ? m_ArrivalTimes[m_ArrivedCount] : 0.0f;
        const float leave =
            (m_LeftCount > 0 && m_LeftCount - 1 < m_LeaveTimes.size()) ? m_LeaveTimes[m_LeftCount - 1] : 0.0f;
        const float span = arrival - leave;
        Drive(m_FlyingBetweenPoints[m_LeftCount], span > 0.0f ? (m_Clock - leave) / span : 1.0f);
    }
    if (m_EndTime > 0.0f && m_EndTimeFired)
    {
        const float last = m_Timeline.empty() ? 0.0f : m_Timeline.rbegin()->first;
        Drive(m_Ending, (m_Clock - (last - m_EndTime)) / m_EndTime);
    }
}

// ---- CCurveCircleMultiFlight -----------------------------------------------------------------------------------

bool CCurveCircleMultiFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Middle Circle Radius", &CCurveCircleMultiFlight::m_MiddleRadius)) |
        FieldDescription("Radius of middle circles") | FieldStep(1.0f) | FieldPrecision(1);
    type->AddField(CreateField("", "Last Circle Radius", &CCurveCircleMultiFlight::m_LastRadius)) |
        FieldDescription("Radius of last circles") | FieldStep(1.0f) | FieldPrecision(1);
    type->AddField(CreateField("", "Deviation Angle", &CCurveCircleMultiFlight::m_DeviationAngle)) |
        FieldDescription("Deviation angle of lines between circles") | FieldStep(0.5f) | FieldPrecision(1) |
        FieldFlags(kFieldAngle);
    type->AddField(CreateField("", "Tangent Multiplier", &CCurveCircleMultiFlight::m_TangentMultiplier)) |
        FieldDescription("Multiplier of tangents between circles") | FieldStep(0.05f) | FieldPrecision(2);
    type->AddField(CreateField("", "Glow Time", &CCurveCircleMultiFlight::m_GlowTime)) | FieldStep(0.1f) |
        FieldPrecision(2);
    type->AddField(CreateField("", "Glow Delay", &CCurveCircleMultiFlight::m_GlowDelay)) | FieldStep(0.1f) |
        FieldPrecision(2);
    type->AddField(CreateField("", "Mid Point FX Delay", &CCurveCircleMultiFlight::m_MidPointDelay)) |
        FieldStep(0.1f) | FieldPrecision(2);
    type->AddField(CreateField("", "Main FX", &CCurveCircleMultiFlight::m_MainFx)) |
        FieldDescription("Particle launched after OnStartTime");
    type->AddField(CreateField("", "Marker FX", &CCurveCircleMultiFlight::m_MarkerFx)) |
        FieldDescription("Particle to exchange Main Particle after entering marker");
    type->AddField(CreateField("", "Glow FX", &CCurveCircleMultiFlight::m_GlowFx)) |
        FieldDescription("Particle faded in after reaching reference point");
    type->AddField(CreateField("", "Mid Point FX", &CCurveCircleMultiFlight::m_MidPointFx)) |
        FieldDescription("Particle launched after reaching not last reference point");
    return true;
}

void CCurveCircleMultiFlight::SetEffects(const std::shared_ptr<CParticleEffect2D>& main,
                                         const std::shared_ptr<CParticleEffect2D>& marker,
                                         const std::shared_ptr<CParticleEffect2D>& glow,
                                         const std::shared_ptr<CParticleEffect2D>& midPoint)
{
    m_MainFx = reference_ptr<CParticleEffect2D>(main);
    m_MarkerFx = reference_ptr<CParticleEffect2D>(marker);
    m_GlowFx = reference_ptr<CParticleEffect2D>(glow);
    m_MidPointFx = reference_ptr<CParticleEffect2D>(midPoint);
}

void CCurveCircleMultiFlight::GiveLayer(CParticleEffect2D& effect)
{
    effect.SetLayerRecursive(GetLayer());
}

void CCurveCircleMultiFlight::BuildNodes(std::vector<SNode>& nodes)
{
    const std::vector<vec2>& points = m_ReferencePositions;
    const size_t n = points.size();
    m_Circles.clear();
    if (n < 2)
        return;
    const float oneDegree = kCirclePi / 180.0f;
    for (size_t i = 1; i < n; ++i)
    {
        SCircle circle;
        circle.m_Centre = points[i];
        const bool last = i + 1 == n;
        circle.m_Radius = last ? m_LastRadius : m_MiddleRadius;
        const vec2 back = points[i - 1] - points[i];
        const float delta = std::atan2(back.y, back.x);
        const float distance = std::sqrt(back.x * back.x + back.y * back.y);
        float beta = oneDegree;
        if (m_MiddleRadius < distance)
            beta = std::max(std::asin(m_MiddleRadius / distance), oneDegree);
        const float alpha1 = delta + beta;
        const float alpha2 = delta - beta;
        float theta2 = 0.0f;
        float turn = 0.0f;
        if (last)
        {
            const float previous = m_Circles.empty() ? 1.0f : m_Circles.back().m_Direction;
            turn = -kCircleTwoPi * previous;
        }
        else
        {
            const vec2 ahead = points[i + 1] - points[i];
            theta2 = std::atan2(ahead.y, ahead.x);
            turn = std::fmod(theta2 - delta + kCircleTwoPi, kCircleTwoPi);
        }
        if (turn < kCirclePi)
        {
            circle.m_Direction = -1.0f;
            circle.m_Entry = WrapAngle(alpha1 + kCirclePi);
            circle.m_Exit = WrapAngle(theta2);
        }
        else
        {
            circle.m_Direction = 1.0f;
            circle.m_Entry = WrapAngle(alpha2);
            circle.m_Exit = WrapAngle(theta2 + kCirclePi);
        }
        if (last)
            circle.m_Exit = circle.m_Entry;
        m_Circles.push_back(circle);
    }
    // Deviation: each line between circles leaves and arrives a little turned.
    vec2 startTangent{0.0f, 0.0f};
    for (size_t c = 0; c < m_Circles.size(); ++c)
    {
        SCircle& circle = m_Circles[c];
        const float h = circle.m_Direction * m_DeviationAngle;
        if (c == 0)
        {
            const vec2 entry = CirclePoint(circle.m_Centre, circle.m_Radius, circle.m_Entry);
            startTangent = RotateNodeTangent(UnitOf(entry - points[0]), h);
        }
        else
        {
            m_Circles[c - 1].m_Exit += h;
        }
        circle.m_Entry -= h;
    }
    m_Circles.back().m_Exit = m_Circles.back().m_Entry;

    for (size_t c = 0; c < m_Circles.size(); ++c)
    {
        const SCircle& circle = m_Circles[c];
        vec2 start = points[0];
        vec2 direction = startTangent;
        if (c > 0)
        {
            const SCircle& previous = m_Circles[c - 1];
            start = CirclePoint(previous.m_Centre, previous.m_Radius, previous.m_Exit);
            direction = CircleTangent(previous.m_Direction, previous.m_Exit);
        }
        const float d = circle.m_Direction;
        const float r = circle.m_Radius;
        const float k = kQuarterCircleTangent * r;
        float angles[4];
        for (int q = 0; q < 4; ++q)
            angles[q] = circle.m_Entry + d * kCirclePi * 0.5f * static_cast<float>(q);
        const vec2 q0 = CirclePoint(circle.m_Centre, r, angles[0]);
        const vec2 t0 = CircleTangent(d, angles[0]);
        const float lead = MultiFlightDistance(start, q0);
        nodes.push_back({start, direction * (lead * m_TangentMultiplier), 0});
        nodes.push_back({q0, t0 * (lead * m_TangentMultiplier), 0});
        nodes.push_back({q0, t0 * k, 1});
        for (int q = 1; q < 4; ++q)
            nodes.push_back({CirclePoint(circle.m_Centre, r, angles[q]), CircleTangent(d, angles[q]) * k, 0});
        nodes.push_back({q0, t0 * k, 0});
        float span = (circle.m_Exit - circle.m_Entry) * d;
        while (span < 0.0f && std::isfinite(span))
            span += kCircleTwoPi;
        span = std::fmod(span, kCircleTwoPi);
        if (span > kCirclePi * 0.5f)
        {
            const float middle = circle.m_Entry + d * span * 0.5f;
            nodes.push_back({CirclePoint(circle.m_Centre, r, middle),
                             CircleTangent(d, middle) * (k * (span * 0.5f) / (kCirclePi * 0.5f)), 0});
        }
        nodes.push_back({CirclePoint(circle.m_Centre, r, circle.m_Exit), CircleTangent(d, circle.m_Exit) * k, 2});
    }
}

void CCurveCircleMultiFlight::OnStartTimeReached()
{
    CCurveMultiFlight::OnStartTimeReached();
    if (const std::shared_ptr<CParticleEffect2D> main = m_MainFx.lock())
    {
        main->Play();
        GiveLayer(*main);
    }
    if (const std::shared_ptr<CParticleEffect2D> glow = m_GlowFx.lock())
    {
        glow->SetAlpha(0.0f);
        glow->Play();
        GiveLayer(*glow);
    }
}

void CCurveCircleMultiFlight::OnPointReached(uint32_t arrivedCount)
{
    m_GlowClock = 0.0f;
    m_Glowing = true;
    if (arrivedCount + 1 < m_ReferencePositions.size())
        m_MidPointCountdown = m_MidPointDelay;
    if (const std::shared_ptr<CParticleEffect2D> marker = m_MarkerFx.lock())
    {
        if (const std::shared_ptr<CParticleEffect2D> main = m_MainFx.lock())
            main->StopEmitters();
        marker->ResumeEmitters();
        GiveLayer(*marker);
    }
}

void CCurveCircleMultiFlight::OnPointLeft(uint32_t /*leftCount*/)
{
    m_GlowClock = 0.0f;
    m_Glowing = false;
    if (const std::shared_ptr<CParticleEffect2D> glow = m_GlowFx.lock())
    {
        glow->SetAlpha(0.0f);
        glow->Stop();
        glow->Play();
        GiveLayer(*glow);
    }
    if (const std::shared_ptr<CParticleEffect2D> marker = m_MarkerFx.lock())
    {
        if (const std::shared_ptr<CParticleEffect2D> main = m_MainFx.lock())
        {
            main->ResumeEmitters();
            GiveLayer(*main);
        }
        marker->StopEmitters();
    }
}

void CCurveCircleMultiFlight::FinishFlight()
{
    CCurveMultiFlight::FinishFlight();
    for (const reference_ptr<CParticleEffect2D>* effect : {&m_MainFx, &m_MarkerFx, &m_GlowFx})
    {
        if (const std::shared_ptr<CParticleEffect2D> live = effect->lock())
            live->StopEmitters();
    }
}

bool CCurveCircleMultiFlight::CanBeDestroyed()
{
    if (!CCurveMultiFlight::CanBeDestroyed())
        return false;
    for (const reference_ptr<CParticleEffect2D>* effect : {&m_MainFx, &m_MarkerFx})
    {
        const std::shared_ptr<CParticleEffect2D> live = effect->lock();
        if (live && live->IsAlive())
            return false;
    }
    for (const reference_ptr<CParticleEffect2D>& spawned : m_SpawnedEffects)
    {
        const std::shared_ptr<CParticleEffect2D> live = spawned.lock();
        if (live && live->IsAlive())
            return false;
    }
    return true;
}

void CCurveCircleMultiFlight::Update(float frameTime)
{
    CMultiFlight::Update(frameTime);
    if (m_Glowing)
    {
        m_GlowClock += frameTime;
        if (m_GlowClock >= m_GlowDelay)
        {
            const std::shared_ptr<CParticleEffect2D> glow = m_GlowFx.lock();
            if (m_GlowClock < m_GlowDelay + m_GlowTime)
            {
                const float u = (m_GlowClock - m_GlowDelay) * 2.0f / m_GlowTime;
                if (glow)
                    glow->SetAlpha(u < 1.0f ? EaseOvershoot(u) : EaseInCosine(2.0f - u));
            }
            else
            {
                m_Glowing = false;
                m_GlowClock = 0.0f;
                if (glow)
                    glow->SetAlpha(0.0f);
            }
        }
    }
    if (m_MidPointCountdown >= 0.0f)
    {
        m_MidPointCountdown -= frameTime;
        const std::shared_ptr<CParticleEffect2D> source = m_MidPointFx.lock();
        if (m_MidPointCountdown < 0.0f && source && m_pHierarchy != nullptr)
        {
            const std::shared_ptr<CHierarchyObject> parent =
                source->GetParentPtr() != nullptr ? source->GetParentPtr()->GetSelfAs<CHierarchyObject>() : nullptr;
            if (const std::shared_ptr<CParticleEffect2D> clone =
                    DynamicCast<CParticleEffect2D>(m_pHierarchy->CloneObject(source, parent)))
            {
                clone->Play();
                GiveLayer(*clone);
                // The clone stays on the point just reached (point k is the k-th arrival) while the flight
                // goes on.
                m_PinnedObjects.push_back({m_ArrivedCount, reference_ptr<CHierarchyObject2D>(clone)});
                m_SpawnedEffects.emplace_back(clone);
            }
        }
    }
}
} // namespace Tovra
