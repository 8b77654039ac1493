/*
 * Turns an open progress into a colour, a position, a scenario time or an item block on the bar.
 * Each Apply works from the progress alone and keeps nothing between calls, so the same progress
 * gives the same result whether the bar is opening, closing or being dragged. The move behaviour
 * also runs its path backwards, from a position to a progress, and that inverse has to match the
 * easing used going forwards.
 */
#include "core/Source/GameObjects/Inventory/CInvOpenBehavior.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInvOpenBehavior, 4)
TV_RTTI_IMPLEMENT(CInvOpenBehaviorColor, 0)
TV_RTTI_IMPLEMENT(CInvOpenBehaviorMove, 0)
TV_RTTI_IMPLEMENT(CInvOpenBehaviorItemsBlock, 0)
TV_RTTI_IMPLEMENT(CInvOpenBehaviorScenario, 0)

namespace
{
// Slow at both ends of the path.
float Ease(float progress)
{
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1, but 0.25 to about 0.146. GetProgressForPosition holds
    // the inverse of this curve, so a change here needs the same change there.
    return (std::sin(progress * std::numbers::pi_v<float> - std::numbers::pi_v<float> / 2.0f) + 1.0f) / 2.0f;
}
} // namespace

float CInvOpenBehavior::Clamp01(float progress)
{
    // A progress that is not a number counts as closed.
    if (!(progress > 0.0f))
        return 0.0f;
    return std::min(progress, 1.0f);
}

bool CInvOpenBehavior::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Active", &CInvOpenBehavior::m_Active));
    return true;
}

bool CInvOpenBehaviorColor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Time", &CInvOpenBehaviorColor::m_Time));
    type->AddField(CreateField("", "Start", &CInvOpenBehaviorColor::m_Start));
    type->AddField(CreateField("", "End", &CInvOpenBehaviorColor::m_End));
    return true;
}

void CInvOpenBehaviorColor::Apply(float progress, const std::shared_ptr<CWidget>& bar)
{
    if (!bar)
        return;
    const float p = Clamp01(progress);
    // Each channel is blended on its own: alpha from 0.2 to 1 at progress 0.5 gives 0.6.
    bar->SetColor(color{m_Start.r + p * (m_End.r - m_Start.r), m_Start.g + p * (m_End.g - m_Start.g),
                        m_Start.b + p * (m_End.b - m_Start.b), m_Start.a + p * (m_End.a - m_Start.a)});
}

bool CInvOpenBehaviorMove::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Time", &CInvOpenBehaviorMove::m_Time));
    type->AddField(CreateField("", "Start", &CInvOpenBehaviorMove::m_Start));
    type->AddField(CreateField("", "End", &CInvOpenBehaviorMove::m_End));
    type->AddField(CreateField("", "Linear", &CInvOpenBehaviorMove::m_Linear));
    return true;
}

void CInvOpenBehaviorMove::Apply(float progress, const std::shared_ptr<CWidget>& bar)
{
    if (!bar)
        return;
    float p = Clamp01(progress);
    if (!m_Linear)
        p = Ease(p);
    bar->SetPosition(m_Start + (m_End - m_Start) * p);
}

// Projects the point on the line from start to end and takes the covered share of its length. With
// start (0, 0) and end (0, 100), the point (30, 25) gives 0.25 on a linear path; the sideways 30
// drops out.
float CInvOpenBehaviorMove::GetProgressForPosition(const vec2& position,
                                                   const std::shared_ptr<CWidget>& bar) const
{
    if (!bar)
        return 0.0f;
    const vec2 path = m_End - m_Start;
    float length = std::sqrt(path.x * path.x + path.y * path.y);
    const vec2 direction = length > 0.0f ? path * (1.0f / length) : vec2{0.0f, 0.0f};
    // Keeps the division below valid when start and end coincide; the direction is zero then, so
    // the result is progress 0.
    length = std::clamp(length, 0.001f, std::numeric_limits<float>::max());
    vec2 point = position;
    // Start and end are positions under the bar's parent, so the absolute point is brought into
    // that space first.
    if (CHierarchyObject2D* parent = bar->GetParent2D())
        point = parent->WorldToLocal(position, false);
    const vec2 along = point - m_Start;
    const float t = Clamp01((along.x * direction.x + along.y * direction.y) / length);
    if (m_Linear)
        return t;
    // Undoes Ease: a share of 0.25 gives a progress of 1/3, and Ease(1/3) is 0.25 again. The clamp
    // above keeps the asin argument within -1..1.
    return (std::asin(2.0f * t - 1.0f) + std::numbers::pi_v<float> / 2.0f) / std::numbers::pi_v<float>;
}

bool CInvOpenBehaviorItemsBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Time", &CInvOpenBehaviorItemsBlock::m_Time));
    type->AddField(CreateField("", "Block Threshold", &CInvOpenBehaviorItemsBlock::m_BlockThreshold));
    return true;
}

void CInvOpenBehaviorItemsBlock::Apply(float progress, const std::shared_ptr<CWidget>& bar)
{
    if (std::shared_ptr<CInventory> inventory = DynamicCast<CInventory>(bar))
        inventory->SetItemsUnblocked(Clamp01(progress) > m_BlockThreshold);
}

bool CInvOpenBehaviorScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Scenario", &CInvOpenBehaviorScenario::m_Scenario));
    return true;
}

float CInvOpenBehaviorScenario::GetDuration() const
{
    std::shared_ptr<CScenario> scenario = m_Scenario.lock();
    return scenario ? scenario->GetDuration() : 0.0f;
}

void CInvOpenBehaviorScenario::Apply(float progress, const std::shared_ptr<CWidget>& /*bar*/)
{
    std::shared_ptr<CScenario> scenario = m_Scenario.lock();
    if (!scenario)
        return;
    // A scenario of 4 seconds at progress 0.25 is posed at second 1.
    const float time = scenario->GetDuration() * Clamp01(progress);
    scenario->SetTime(time);
    scenario->ApplyTimeToTracks(time);
}
} // namespace Tovra
