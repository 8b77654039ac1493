#include "core/Source/Widgets/CWidgetEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Source/Objects/SceneGfx.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
namespace
{
constexpr float kMinimumFadeTime = 0.0001f;
constexpr float kGrowTime = 0.2f;
} // namespace

// ---- Fader ---------------------------------------------------------------------------------------------

void CWidgetFader::Start(const std::shared_ptr<CWidget>& target, float seconds, bool fadeIn)
{
    m_Target = target;
    m_FadeIn = fadeIn;
    if (!target)
        return;
    if (!(seconds > kMinimumFadeTime))
        seconds = kMinimumFadeTime;
    float distance = target->GetColor().a;
    if (fadeIn)
        distance = 1.0f - distance;
    m_Speed = distance > 0.0f ? distance / seconds : 1.0f;
    if (!fadeIn)
        m_Speed = -m_Speed;
    m_Active = true;
    m_SavedEnabled = target->IsEnabled();
    if (auto* panel = dynamic_cast<CPanel*>(target.get()))
    {
        m_SavedBlendMode = panel->GetBlendMode();
        if (m_SavedBlendMode == 0)
            panel->SetBlendMode(1);
    }
    target->SetEnabled(false);
    if (fadeIn)
        target->Show();
}

void CWidgetFader::Step(float frameTime)
{
    std::shared_ptr<CWidget> target = m_Target.lock();
    if (frameTime == 0.0f || !m_Active || !target)
        return;
    const float alpha = target->GetColor().a;
    if (m_FadeIn && alpha >= 1.0f)
    {
        Finish(true);
        return;
    }
    if (!m_FadeIn && alpha <= 0.0f)
    {
        Finish(false);
        return;
    }
    target->SetAlpha(std::clamp(alpha + frameTime * m_Speed, 0.0f, 1.0f));
}

void CWidgetFader::Finish(bool fadeIn)
{
    if (!m_Active)
        return;
    m_Active = false;
    std::shared_ptr<CWidget> target = m_Target.lock();
    if (!target)
        return;
    if (!fadeIn)
        target->Hide();
    if (auto* panel = dynamic_cast<CPanel*>(target.get()))
        panel->SetBlendMode(m_SavedBlendMode);
    target->SetEnabled(m_SavedEnabled);
    const char* event = fadeIn ? "OnFadeInFinished" : "OnFadeOutFinished";
    target->FireEvent(event);
    target->FireActions(event);
}

void CWidgetFader::FastForward()
{
    std::shared_ptr<CWidget> target = m_Target.lock();
    if (!m_Active || !target)
        return;
    target->SetAlpha(m_FadeIn ? 1.0f : 0.0f);
    Finish(m_FadeIn);
}

float CWidgetFader::GetRemainingTime() const
{
    std::shared_ptr<CWidget> target = m_Target.lock();
    if (!m_Active || !target || m_Speed == 0.0f)
        return 0.0f;
    const float alpha = target->GetColor().a;
    return std::fabs(((m_FadeIn ? 1.0f : 0.0f) - alpha) / m_Speed);
}

// ---- Highlighter ---------------------------------------------------------------------------------------

void CWidgetHighlighter::SetUp(const std::shared_ptr<CWidget>& target, const SHighlightParams& params)
{
    m_Target = target;
    m_Params = params;
    m_Phase = 0.0f;
    m_Scale = 1.0f;
    m_Angle = 0.0f;
    m_Growing = false;
    m_Shrinking = false;
    m_MaximumScale = 1.2f;
    m_BaseScale = vec2{1.0f, 1.0f};
    m_BaseRotation = 0.0f;
    if (!target)
        return;
    float displayed = 0.0f;
    if (target->GetScene())
    {
        const std::array<vec2, 4> quad = target->GetWorldQuad();
        displayed = std::max(std::fabs(quad[3].x - quad[0].x), std::fabs(quad[3].y - quad[0].y));
        m_MaximumScale = std::clamp(1.5263158f - displayed / 475.0f, 1.05f, 1.4f);
    }
    auto* panel = dynamic_cast<CPanel*>(target.get());
    m_TextureName = panel != nullptr ? panel->GetTextureName() : std::string();
    std::shared_ptr<ISceneGfx> gfx = GetSceneGfx();
    if (m_TextureName.empty() || !gfx)
        return;
    const rect uvRect = panel->GetTextureRect();
    const float uv[4] = {uvRect.left, uvRect.top, uvRect.right, uvRect.bottom};
    const float width = target->GetWidth();
    const float height = target->GetHeight();
    const uint32_t blendModes[3] = {static_cast<uint32_t>(panel->GetBlendMode()), 2, 2};
    for (int i = 0; i < 3; ++i)
    {
        m_Overlays[i] = target->AddImage2D();
        if (!m_Overlays[i])
            continue;
        gfx->SetTexture(*m_Overlays[i], m_TextureName);
        gfx->SetUvRect(*m_Overlays[i], uv);
        gfx->SetBlendMode(*m_Overlays[i], blendModes[i]);
        gfx->SetSize(*m_Overlays[i], vec2{width, height});
        if (i < 2)
            m_Overlays[i]->SetColor(target->GetColor());
    }
    if (m_Overlays[2])
    {
        // The glow is larger than the widget by a share of its longer side and stays centred on it.
        const float share = std::clamp(displayed > 0.0f ? 6.0f / displayed : 0.1f, 0.001f, 0.1f);
        const float grow = share * std::max(width, height);
        gfx->SetSize(*m_Overlays[2], vec2{width + grow, height + grow});
    }
}

void CWidgetHighlighter::Step(float frameTime)
{
    std::shared_ptr<CWidget> target = m_Target.lock();
    if (!target)
        return;
    m_Phase += frameTime;
    m_Phase -= std::floor(m_Phase);
    float intensity = m_Params.m_Pulse ? (std::sin(std::numbers::pi_v<float> * m_Phase) * 0.6f + 0.4f) *
                                             m_Params.m_Intensity
                                       : m_Params.m_Intensity;
    m_Angle += frameTime * 10.0f;
    if (m_Angle > 2.0f * std::numbers::pi_v<float>)
        m_Angle -= 2.0f * std::numbers::pi_v<float>;
    const float wobble = std::sin(m_Angle) * m_Params.m_WobbleAmplitude;
    const float rate = (m_MaximumScale - 1.0f) / kGrowTime;
    if (m_Growing)
    {
        m_Scale += frameTime * rate;
        if (m_Scale >= m_MaximumScale)
        {
            m_Scale = m_MaximumScale;
            m_Growing = false;
        }
    }
    else if (m_Shrinking)
    {
        m_Scale -= frameTime * rate;
        if (m_Scale <= 1.0f)
        {
            m_Scale = 1.0f;
            m_Shrinking = false;
        }
    }
    if (m_Params.m_ScaleTarget)
    {
        target->SetScale(vec2{m_Scale * m_BaseScale.x, m_Scale * m_BaseScale.y});
        target->SetRotation(m_BaseRotation + wobble);
    }
    if (m_Params.m_Pulse)
        intensity *= target->GetColor().a * (m_Scale - 1.0f) / (m_MaximumScale - 1.0f);
    if (m_Overlays[1])
        m_Overlays[1]->SetColor(color{1.0f, 1.0f, 1.0f, intensity});
    if (m_Overlays[2])
        m_Overlays[2]->SetColor(
            color{m_Params.m_TintRed, m_Params.m_TintGreen, m_Params.m_TintBlue, intensity});
}

void CWidgetHighlighter::Grow()
{
    m_Growing = true;
    m_Shrinking = false;
}

void CWidgetHighlighter::Shrink()
{
    m_Growing = false;
    m_Shrinking = true;
}

float CWidgetHighlighter::GetShrinkTime() const
{
    return (m_Scale - 1.0f) / (m_MaximumScale - 1.0f) * kGrowTime;
}

bool CWidgetHighlighter::HasSameTexture() const
{
    std::shared_ptr<CWidget> target = m_Target.lock();
    auto* panel = dynamic_cast<CPanel*>(target.get());
    const std::string current = panel != nullptr ? panel->GetTextureName() : std::string();
    return target && current == m_TextureName;
}

void CWidgetHighlighter::TearDown()
{
    std::shared_ptr<CWidget> target = m_Target.lock();
    for (auto& overlay : m_Overlays)
    {
        if (overlay && target)
            target->RemoveGfx(overlay);
        overlay.reset();
    }
    if (target && m_Params.m_ScaleTarget)
    {
        target->SetScale(m_BaseScale);
        target->SetRotation(m_BaseRotation);
    }
    m_TextureName.clear();
    m_Children.clear();
}
} // namespace Tovra
