// How a dialog comes in and goes out: a fade of its alpha, or a zoom from nothing or a slide from an edge of
// the scene's visible rectangle, eased by one of the curves, with the dialog taking no input meanwhile.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CWidgetEffects.h"

namespace Tovra
{
namespace
{
constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

// A time that is not a positive finite number shows or hides at once: an effect of no length, or of one
// that never ends, would leave the dialog without input for good.
bool IsInstant(float seconds)
{
    return !(seconds > 0.0f) || !std::isfinite(seconds);
}
} // namespace

float CDialog::Interpolate(int32_t interpolation, float t)
{
    switch (interpolation)
    {
    case 1:
    case 5:
        return (3.0f - 2.0f * t) * t * t;
    case 2:
        return std::sin(t * kHalfPi);
    case 3:
        return 1.0f - std::cos(t * kHalfPi);
    case 4:
    {
        // Overshoots before it settles at 1.
        const float u = 1.0f - t;
        return (std::sin(kPi * t * (2.5f * t * t * t + 0.2f)) * std::pow(u, 2.2f) + t) * (1.0f + 1.2f * u);
    }
    default:
        return t;
    }
}

bool CDialog::IsTransitioning() const
{
    return IsFading() || m_Transition != kNoTransition;
}

void CDialog::BeginShow(float seconds)
{
    FinishTransition();
    const bool instant = IsInstant(seconds);
    if (!instant && m_ShowEffect == kEffectFade)
    {
        // The fade shows the dialog itself: shown once, its show runs once.
        SetAlpha(0.0f);
        FadeIn(seconds);
        return;
    }
    SetAlpha(1.0f);
    Show();
    if (instant)
        return;
    m_StartScale = m_EndScale = GetScale();
    m_StartPosition = m_EndPosition = GetPosition();
    m_Duration = seconds;
    m_Elapsed = 0.0f;
    if (!ComputeEffectStart(m_ShowEffect, m_StartPosition, m_StartScale))
        return;
    SetEnabled(false);
    m_Transition = kShowing;
    // Drawn from its first frame where the effect starts, not once at its own place.
    SetScale(m_StartScale);
    SetPosition(m_StartPosition);
}

void CDialog::BeginHide(float seconds)
{
    FinishTransition();
    m_StartScale = m_EndScale = GetScale();
    m_StartPosition = m_EndPosition = GetPosition();
    m_Duration = 0.0f;
    m_Elapsed = 0.0f;
    if (IsInstant(seconds))
    {
        // The hide ends once the hierarchy has reported the result (EndInstantHide, else the next update), so
        // that whoever waits for the end already knows how the dialog was closed; until then the dialog counts
        // as on its way out and is not closed a second time.
        m_InstantHide = true;
        m_Transition = kHiding;
        return;
    }
    m_Duration = seconds;
    if (m_HideEffect == kEffectFade)
    {
        FadeOut(seconds);
        return;
    }
    if (!ComputeEffectStart(m_HideEffect, m_StartPosition, m_StartScale))
    {
        // The result is reported all the same: whoever waits for the dialog to go must see it go.
        m_InstantHide = true;
        m_Transition = kHiding;
        return;
    }
    SetEnabled(false);
    m_Transition = kHiding;
}

void CDialog::FinishTransition()
{
    if (IsFading())
        StopFade();
    if (m_Transition == kNoTransition)
        return;
    const bool hiding = m_Transition == kHiding;
    const bool instant = m_InstantHide;
    // Cleared first: what the hide runs may start the next effect.
    m_Transition = kNoTransition;
    m_InstantHide = false;
    if (!instant)
    {
        SetScale(m_EndScale);
        SetPosition(m_EndPosition);
        SetEnabled(true);
    }
    if (!hiding)
        return;
    Hide();
    if (instant && m_HideEffect == kEffectFade)
    {
        // The alpha goes down as a fade-out would take it; that fade's end hides nothing more.
        m_HidingAtOnce = true;
        FadeOut(0.0f);
        StopFade();
        m_HidingAtOnce = false;
    }
}

void CDialog::EndInstantHide()
{
    if (m_InstantHide)
        FinishTransition();
}

bool CDialog::ComputeEffectStart(int32_t effect, vec2& position, vec2& scale)
{
    position = GetPosition();
    scale = GetScale();
    const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    if (!scene)
        return false;
    const std::array<vec2, 4> corners = GetWorldQuad();
    vec2 low = scene->ViewToScene(corners[0]);
    vec2 high = low;
    for (const vec2& corner : corners)
    {
        const vec2 point = scene->ViewToScene(corner);
        low = vec2{std::min(low.x, point.x), std::min(low.y, point.y)};
        high = vec2{std::max(high.x, point.x), std::max(high.y, point.y)};
    }
    const rect visible = scene->GetVisibleRect();
    switch (effect)
    {
    case kEffectZoom:
        scale = vec2{0.0f, 0.0f};
        return true;
    case kEffectSlideFromTop:
        position.y += visible.top - high.y;
        return true;
    case kEffectSlideFromBottom:
        position.y += visible.bottom - low.y;
        return true;
    case kEffectSlideFromLeft:
        position.x += visible.left - high.x;
        return true;
    case kEffectSlideFromRight:
        position.x += visible.right - low.x;
        return true;
    default:
        return false;
    }
}

void CDialog::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (m_Transition == kNoTransition)
        return;
    m_Elapsed += frameTime;
    float t = m_Elapsed / m_Duration;
    if (!(t < 1.0f))
    {
        FinishTransition();
        return;
    }
    int32_t interpolation = m_ShowInterpolation;
    if (m_Transition == kHiding)
    {
        t = 1.0f - t;
        interpolation = m_HideInterpolation;
    }
    const float e = Interpolate(interpolation, t);
    SetScale(m_StartScale + (m_EndScale - m_StartScale) * e);
    SetPosition(m_StartPosition + (m_EndPosition - m_StartPosition) * e);
}

bool CDialog::IsAnimating(float& remaining)
{
    if (!IsTransitioning())
        return CPanel::IsAnimating(remaining);
    if (m_Transition != kNoTransition)
        remaining = std::max(0.0f, m_Duration - m_Elapsed);
    else if (const WidgetFader* fader = GetFader())
        remaining = fader->GetRemainingTime();
    return true;
}

void CDialog::FastForward()
{
    CPanel::FastForward();
    if (IsTransitioning())
        FinishTransition();
}
} // namespace Tovra
