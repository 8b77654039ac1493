/*
 * Moves an item widget by a progress that runs from 0 to 1. Update adds speed times frame time,
 * clamps the sum and hands it to ApplyProgress, which places the widget; Finish goes the same way
 * with 1 at once. A curve flight has to be started first: Start copies the widget's present state
 * and the destination, then picks the two outer control points that give the path its bow, and
 * ApplyProgress reads those fields at each step. Start resets neither the progress nor the
 * finished flag, so one flight object serves one flight.
 */
#include "core/Source/GameObjects/Items/CItemV2Flight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/ProjectObjects/Project/CProject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CItemV2Animation, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CItemV2Flight, kClassOwnedElement)
TV_RTTI_IMPLEMENT(CItemV2CurveFlight, kClassOwnedElement)

namespace
{
// Start tries up to ten bows, each 0.75 of the one before, so the last is about 0.075 of the
// first. The outer control points lie 2.5 bows off the straight line. At t = 0.5 each of them
// weighs -0.0625, which puts the middle of the path 0.3125 bows off the line: 125 units for a
// flight of 400 at the first try.
constexpr int kBowTries = 10;
constexpr float kBowShrink = 0.75f;
constexpr float kBowReach = 2.5f;
} // namespace

// ---- Animation ----------------------------------------------------------------------------------------

bool CItemV2Animation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Widget", &CItemV2Animation::m_Widget), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Progress", &CItemV2Animation::m_Progress), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Progress Speed", &CItemV2Animation::m_ProgressSpeed), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Finished", &CItemV2Animation::m_Finished), kFieldReadOnly));
    return true;
}

// A finished animation still gets the base update but moves nothing more. If the widget has gone,
// the animation ends with its progress left where it was.
void CItemV2Animation::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (m_Finished)
        return;
    if (!m_Widget.lock())
    {
        m_Finished = true;
        return;
    }
    // A speed or a frame time that is no number ends the animation rather than leaving it unfinished.
    float progress = frameTime * m_ProgressSpeed + m_Progress;
    // std::clamp hands a NaN back unchanged, and the test for 1 below would then fail on every
    // later frame. A sum such as 0.9 + 0.2 becomes exactly 1; a negative speed comes to rest at 0
    // without finishing.
    progress = std::isnan(progress) ? 1.0f : std::clamp(progress, 0.0f, 1.0f);
    // Stored before ApplyProgress, so an override that asks GetProgress sees the value it was
    // given. The finished flag is still false during that call, even on the last step.
    m_Progress = progress;
    ApplyProgress(progress);
    if (progress >= 1.0f)
        m_Finished = true;
}

void CItemV2Animation::SetWidget(const std::shared_ptr<CItemV2Widget>& widget)
{
    m_Widget.Set(widget);
}

// A second call does nothing. Without a widget the progress and the flag are still set and just
// the placing is skipped.
void CItemV2Animation::Finish()
{
    if (m_Finished)
        return;
    m_Progress = 1.0f;
    if (m_Widget.lock())
        ApplyProgress(1.0f);
    m_Finished = true;
}

// ---- Flight -------------------------------------------------------------------------------------------

bool CItemV2Flight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CItemV2Flight::StartToTarget(const std::shared_ptr<CItemV2Widget>&, float, const vec2&, float, float,
                                  const std::shared_ptr<CHierarchyObject2D>&)
{
    return true;
}

// Takes nothing over yet reports success. As no widget is set here, the first Update finds none
// and marks the flight finished.
bool CItemV2Flight::Start(const std::shared_ptr<CItemV2Widget>&, float, const vec2&, float, float,
                          const vec2&)
{
    return true;
}

// ---- Curve flight -------------------------------------------------------------------------------------

bool CItemV2CurveFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The member pointer is auto because the fields differ in type: floats, vectors and a
    // reference.
    auto add = [&type](const char* name, auto member)
    { type->AddField(SetFieldFlags(CreateField("", name, member), kFieldReadOnly)); };
    add("Start Scale", &CItemV2CurveFlight::m_StartScale);
    add("Dest Scale", &CItemV2CurveFlight::m_DestScale);
    add("Start Rot", &CItemV2CurveFlight::m_StartRotation);
    add("Dest Rot", &CItemV2CurveFlight::m_DestRotation);
    add("Distance", &CItemV2CurveFlight::m_Distance);
    add("Sinus Multipler", &CItemV2CurveFlight::m_SinusMultiplier);
    add("Start Pos", &CItemV2CurveFlight::m_StartPosition);
    add("Dest Pos", &CItemV2CurveFlight::m_DestPosition);
    add("Dest Target", &CItemV2CurveFlight::m_DestTarget);
    return true;
}

// The weights are 0, 1, 0, 0 at t = 0 and 0, 0, 1, 0 at t = 1, so the path meets m_Start and m_End
// exactly, wherever the outer points lie. In between, the outer weights are negative and the path
// bends away from the outer points.
vec2 CItemV2CurveFlight::PathPoint(float t) const
{
    const float w0 = t * (t * (2.0f - t) - 1.0f) / 2.0f;
    const float w1 = ((3.0f * t - 5.0f) * t * t + 2.0f) / 2.0f;
    const float w2 = t * (t * (4.0f - 3.0f * t) + 1.0f) / 2.0f;
    const float w3 = (t - 1.0f) * t * t / 2.0f;
    return m_Before * w0 + m_Start * w1 + m_End * w2 + m_After * w3;
}

bool CItemV2CurveFlight::Start(const std::shared_ptr<CItemV2Widget>& widget, float destRotation,
                               const vec2& destScale, float destWidth, float destHeight,
                               const vec2& destPosition)
{
    if (!widget)
        return false;
    SetWidget(widget);
    m_StartScale = widget->GetScale();
    m_StartRotation = widget->GetRotation();
    m_StartPosition = widget->GetPosition();
    m_StartWidth = widget->GetWidth();
    m_StartHeight = widget->GetHeight();
    m_DestScale = destScale;
    m_DestRotation = destRotation;
    m_DestPosition = destPosition;
    m_DestWidth = destWidth;
    m_DestHeight = destHeight;
    // Forgets the target of an earlier StartToTarget, which ApplyProgress would otherwise go on
    // following.
    m_DestTarget.Reset();

    m_Start = m_StartPosition;
    m_End = m_DestPosition;
    const vec2 d = m_End - m_Start;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // With no distance to go, d is already the zero vector and a division by its length is
    // avoided.
    const vec2 n = length != 0.0f ? d * (1.0f / length) : d;
    vec2 perpendicular{-n.y, n.x};
    // The y of the perpendicular is n.x, so turning it for a flight to the left keeps that y from
    // being negative: directions (1, 0) and (-1, 0) both give (0, 1) and bow to the same side.
    if (m_End.x < m_Start.x)
        perpendicular = perpendicular * -1.0f;
    const vec2 innerBefore = m_Start - d * (1.0f / 3.0f);
    const vec2 innerAfter = m_Start + d * (4.0f / 3.0f);

    // The screen in the space the widget moves in.
    const SScreenSize& screen = CProject::GetWideScreenSize();
    // Without a project's screen, the engine's base resolution.
    const vec2 size = screen.m_Width > 0 && screen.m_Height > 0
                          ? vec2{static_cast<float>(screen.m_Width), static_cast<float>(screen.m_Height)}
                          : vec2{1024.0f, 768.0f};
    CHierarchyObject2D* space = widget->GetParent2D();
    if (space == nullptr)
        space = widget.get();
    const vec2 origin = space->WorldToLocal(vec2{0.0f, 0.0f}, false);
    const vec2 corner = space->WorldToLocal(size, false);
    const float minX = origin.x;
    const float maxX = corner.x;
    const float maxY = corner.y;

    m_Distance = length;
    if (length == 0.0f)
    {
        // Nowhere to go: every control point is the start, and the samples would only measure rounding.
        m_Before = innerBefore;
        m_After = innerAfter;
        return true;
    }
    float bow = length;
    float summed = 0.0f;
    for (int attempt = 0; attempt < kBowTries; ++attempt)
    {
        // Subtracted because the outer weights are negative: the path itself then moves along the
        // positive perpendicular.
        m_Before = innerBefore - perpendicular * (kBowReach * bow);
        m_After = innerAfter - perpendicular * (kBowReach * bow);
        summed = 0.0f;
        vec2 previous = m_Start;
        bool outside = false;
        for (int step = 1; step <= 9; ++step)
        {
            const vec2 sample = PathPoint(static_cast<float>(step) * 0.1f);
            const vec2 leg = sample - previous;
            summed += std::sqrt(leg.x * leg.x + leg.y * leg.y);
            previous = sample;
            // The bow does not move a point towards smaller y, so y is tested at its upper bound
            // alone.
            if (sample.y > maxY || sample.x < minX || sample.x > maxX)
            {
                outside = true;
                break;
            }
        }
        if (!outside)
            break;
        // When no try stays inside, the control points of the last and flattest one remain.
        bow *= kBowShrink;
    }
    if (summed != 0.0f)
        m_Distance = summed;
    return true;
}

bool CItemV2CurveFlight::StartToTarget(const std::shared_ptr<CItemV2Widget>& widget, float destRotation,
                                       const vec2& destScale, float destWidth, float destHeight,
                                       const std::shared_ptr<CHierarchyObject2D>& target)
{
    if (!target)
        return false;
    if (!Start(widget, destRotation, destScale, destWidth, destHeight, target->GetPosition()))
        return false;
    // Has to follow Start, which clears the target.
    m_DestTarget.Set(target);
    return true;
}

void CItemV2CurveFlight::ApplyProgress(float progress)
{
    std::shared_ptr<CItemV2Widget> widget = GetWidget();
    if (!widget)
        return;
    // A moving target is followed by moving the end point; the outer points stay as Start chose
    // them. Once the target has gone, its last position remains the destination.
    if (std::shared_ptr<CHierarchyObject2D> target = m_DestTarget.lock())
        m_DestPosition = target->GetPositionAbsolute();
    m_End = m_DestPosition;
    const float x = std::clamp(progress, 0.0f, 1.0f);
    // The end is set directly because the easing below does not land on 1: at x = 1 it would give
    // about 1.005.
    if (x >= 1.0f)
    {
        widget->SetPosition(m_DestPosition);
        return;
    }
    constexpr float pi = std::numbers::pi_v<float>;
    // Slow at both ends and quick in the middle: x = 0 gives about 0.001, x = 0.5 about 0.51.
    const float u = 0.5f + 0.5f * std::atan(pi * x - 1.55f);
    widget->SetPosition(PathPoint(u));
    // A half sine wave from 0 to 1, for scale, rotation and size: x = 0.25 gives about 0.146 and x
    // = 0.5 gives 0.5.
    const float e = (std::sin(pi * x - pi / 2.0f) + 1.0f) / 2.0f;
    widget->SetScale(m_StartScale + (m_DestScale - m_StartScale) * e);
    widget->SetRotation(m_StartRotation + e * (m_DestRotation - m_StartRotation));
    widget->Resize(m_StartWidth + e * (m_DestWidth - m_StartWidth),
                   m_StartHeight + e * (m_DestHeight - m_StartHeight));
}
} // namespace Tovra
