#include "core/Source/Widgets/CWidgetEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "platform/Source/Platform/Sanitizers.h"

#if TOVRA_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace Tovra
{
namespace
{
constexpr float kShortestFade = 0.0001f;
// The strength ramp takes this long either way.
constexpr float kHighlightRampTime = 0.2f;
constexpr float kFullTurn = 6.2831855f;

// The widget's "Texture Name" as text; empty for a widget without that field.
std::string TextureNameOf(CWidget& widget)
{
    std::string name;
    if (std::shared_ptr<IProperty> property = widget.FindProperty("Texture Name", ""))
        property->GetValue(name);
    return name;
}

// The blocks of finished faders a thread keeps for its next fades. A morphing object fades in and out
// every few seconds, and each fade took a block of the heap and gave it back; a few blocks cover the
// widgets of a scene that fade at once. Plain data, so that a fader freed while the thread ends, after its
// release below, can still tell that nothing keeps its block any more.
constexpr int kKeptFaderBlocks = 4;
struct SKeptFaderBlocks
{
    void* m_Blocks[kKeptFaderBlocks] = {};
    int m_Count = 0;
    bool m_Released = false;
};
[[gnu::tls_model("initial-exec")]] thread_local SKeptFaderBlocks t_KeptFaderBlocks;

// A kept block is out of bounds for the address checker until it is handed out again, so that a fader used
// after its end is still caught as the heap's own blocks are.
void MarkFaderBlockKept([[maybe_unused]] void* block)
{
#if TOVRA_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(block, sizeof(WidgetFader));
#endif
}

void MarkFaderBlockInUse([[maybe_unused]] void* block)
{
#if TOVRA_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(block, sizeof(WidgetFader));
#endif
}

struct SKeptFaderRelease
{
    ~SKeptFaderRelease()
    {
        SKeptFaderBlocks& kept = t_KeptFaderBlocks;
        while (kept.m_Count > 0)
        {
            void* block = kept.m_Blocks[--kept.m_Count];
            MarkFaderBlockInUse(block);
            ::operator delete(block);
        }
        kept.m_Released = true;
    }
};
thread_local SKeptFaderRelease t_KeptFaderRelease;
} // namespace

// ---- Fader ---------------------------------------------------------------------------------------------

void* WidgetFader::operator new(std::size_t size)
{
    SKeptFaderBlocks& kept = t_KeptFaderBlocks;
    if (size == sizeof(WidgetFader) && kept.m_Count > 0)
    {
        void* block = kept.m_Blocks[--kept.m_Count];
        MarkFaderBlockInUse(block);
        return block;
    }
    return ::operator new(size);
}

void WidgetFader::operator delete(void* block) noexcept
{
    SKeptFaderBlocks& kept = t_KeptFaderBlocks;
    if (block == nullptr)
        return;
    if (kept.m_Released || kept.m_Count == kKeptFaderBlocks)
    {
        ::operator delete(block);
        return;
    }
    // The first kept block arms the release at the thread's end.
    static_cast<void>(&t_KeptFaderRelease);
    MarkFaderBlockKept(block);
    kept.m_Blocks[kept.m_Count++] = block;
}

WidgetFader::WidgetFader(const std::shared_ptr<CWidget>& widget, float seconds, bool fadeIn)
    : m_Widget(widget), m_Running(true), m_FadeIn(fadeIn)
{
    if (!widget)
    {
        m_Running = false;
        return;
    }
    if (!(seconds > kShortestFade))
        seconds = kShortestFade;
    const float alpha = widget->GetColor().a;
    const float remaining = fadeIn ? 1.0f - alpha : alpha;
    m_Rate = remaining > 0.0f ? remaining / seconds : 1.0f;
    if (!fadeIn)
        m_Rate = -m_Rate;
    m_SavedEnabled = widget->IsEnabled();
    if (auto* panel = dynamic_cast<CPanel*>(widget.get()))
    {
        m_Panel = true;
        // An opaque panel would not show its fading alpha.
        m_SavedBlendMode = panel->GetBlendMode();
        if (m_SavedBlendMode == 0)
            panel->SetBlendMode(1);
    }
    widget->SetEnabled(false);
    if (fadeIn)
        widget->Show();
}

void WidgetFader::Step(float frameTime)
{
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    if (frameTime == 0.0f || !m_Running || !widget)
        return;
    const float alpha = widget->GetColor().a;
    if ((m_FadeIn && alpha >= 1.0f) || (!m_FadeIn && alpha <= 0.0f))
    {
        Finish();
        return;
    }
    widget->SetAlpha(std::clamp(alpha + frameTime * m_Rate, 0.0f, 1.0f));
}

void WidgetFader::Finish()
{
    if (!m_Running)
        return;
    m_Running = false;
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    if (!widget)
        return;
    if (!m_FadeIn)
        widget->Hide();
    // The widget the fade started on, which a weak reference cannot have changed for another.
    if (m_Panel)
        static_cast<CPanel&>(*widget).SetBlendMode(m_SavedBlendMode);
    widget->SetEnabled(m_SavedEnabled);
    if (m_FadeIn)
        widget->FireFadeInFinished();
    else
        widget->FireFadeOutFinished();
}

void WidgetFader::FinishAtOnce()
{
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    if (!m_Running || !widget)
        return;
    color value = widget->GetColor();
    value.a = m_FadeIn ? 1.0f : 0.0f;
    widget->SetColor(value);
    Finish();
}

float WidgetFader::GetRemainingTime() const
{
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    if (!m_Running || !widget || m_Rate == 0.0f)
        return 0.0f;
    return std::fabs(((m_FadeIn ? 1.0f : 0.0f) - widget->GetColor().a) / m_Rate);
}

// ---- Highlighter ---------------------------------------------------------------------------------------

float WidgetHighlighter::MaximumStrengthForSize(float pixels)
{
    const double strength = 1.5263158 - 0.002105263 * static_cast<double>(pixels);
    return std::clamp(static_cast<float>(strength), 1.05f, 1.4f);
}

WidgetHighlighter::WidgetHighlighter(const std::shared_ptr<CWidget>& widget, const SHighlighterSettings& settings)
    : m_Widget(widget), m_Settings(settings)
{
    if (!widget)
        return;
    m_StartScale = widget->GetScale();
    m_StartRotation = widget->GetRotation();
    m_TextureName = TextureNameOf(*widget);
    // Outside a scene there is nothing on screen to measure: the strength stays at 1.
    if (!widget->GetScene())
        return;
    m_Rising = true;
    const vec2 size = widget->LocalVectorToWorld(
        vec2{std::max(widget->GetWidth(), 1.0f), std::max(widget->GetHeight(), 1.0f)});
    const float pixels = std::max(std::fabs(size.x), std::fabs(size.y));
    m_MaximumStrength = MaximumStrengthForSize(pixels);

    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (m_TextureName.empty() || !gfx)
        return;
    auto* panel = dynamic_cast<CPanel*>(widget.get());
    const rect uvRect = panel != nullptr ? panel->GetTextureRect() : rect{0.0f, 0.0f, 1.0f, 1.0f};
    const float uv[4] = {uvRect.left, uvRect.top, uvRect.right, uvRect.bottom};
    const float width = widget->GetWidth();
    const float height = widget->GetHeight();
    const int32_t blendModes[3] = {panel != nullptr ? panel->GetBlendMode() : 1, 2, 2};
    for (int i = 0; i < 3; ++i)
    {
        m_Overlays[i] = widget->AddImage2D();
        if (!m_Overlays[i])
            continue;
        SetDrawableTexture(*m_Overlays[i], m_TextureName);
        SetDrawableTextureRect(*m_Overlays[i], uv);
        m_Overlays[i]->SetBlendMode(blendModes[i]);
        SetDrawableSize(*m_Overlays[i], vec2{width, height});
        if (i < 2)
            m_Overlays[i]->SetColor(widget->GetColor());
    }
    if (m_Overlays[2])
    {
        // The glow is larger than the widget by a share of its longer side and stays centred on it.
        const float share = std::clamp(pixels > 0.0f ? 6.0f / pixels : 0.1f, 0.001f, 0.1f);
        const float grow = share * std::max(width, height);
        SetDrawableSize(*m_Overlays[2], vec2{width + grow, height + grow});
    }
}

WidgetHighlighter::~WidgetHighlighter()
{
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    for (auto& overlay : m_Overlays)
    {
        if (overlay && widget)
            widget->RemoveGfx(overlay);
        overlay.reset();
    }
    // Ended before it fell back: the widget keeps no pulse of it.
    if (widget && m_Settings.m_AnimateWidget && m_MaximumStrength > 1.0f)
    {
        widget->SetScale(m_StartScale);
        widget->SetRotation(m_StartRotation);
    }
}

void WidgetHighlighter::Step(float frameTime)
{
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    if (!widget)
        return;
    m_GlowTime += frameTime;
    m_GlowTime -= std::floor(m_GlowTime);
    float opacity = m_Settings.m_Pulse
                        ? m_Settings.m_Alpha * (0.6f * std::sin(std::numbers::pi_v<float> * m_GlowTime) + 0.4f)
                        : m_Settings.m_Alpha;
    m_WobblePhase += 10.0f * frameTime;
    if (m_WobblePhase > kFullTurn)
        m_WobblePhase -= kFullTurn;
    const float wobble = m_Settings.m_WobbleAmplitude * std::sin(m_WobblePhase);
    const float rate = (m_MaximumStrength - 1.0f) / kHighlightRampTime;
    if (m_Rising)
    {
        m_Strength += frameTime * rate;
        if (m_Strength >= m_MaximumStrength)
        {
            m_Strength = m_MaximumStrength;
            m_Rising = false;
        }
    }
    else if (m_Falling)
    {
        m_Strength -= frameTime * rate;
        if (m_Strength <= 1.0f)
        {
            m_Strength = 1.0f;
            m_Falling = false;
        }
    }
    if (m_Settings.m_AnimateWidget)
    {
        widget->SetScale(vec2{m_Strength * m_StartScale.x, m_Strength * m_StartScale.y});
        widget->SetRotation(m_StartRotation + wobble);
    }
    if (m_Settings.m_Pulse && m_MaximumStrength > 1.0f)
        opacity = widget->GetColor().a * (m_Strength - 1.0f) / (m_MaximumStrength - 1.0f) * opacity;
    if (m_Overlays[1])
        m_Overlays[1]->SetColor(color{1.0f, 1.0f, 1.0f, opacity});
    if (m_Overlays[2])
        m_Overlays[2]->SetColor(color{m_Settings.m_GlowRed, m_Settings.m_GlowGreen, m_Settings.m_GlowBlue, opacity});
}

void WidgetHighlighter::Restart()
{
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    m_Rising = widget && widget->GetScene();
    m_Falling = false;
}

void WidgetHighlighter::StartFalling()
{
    m_Rising = false;
    m_Falling = true;
}

float WidgetHighlighter::GetEndingTime() const
{
    if (m_MaximumStrength <= 1.0f)
        return 0.0f;
    return (m_Strength - 1.0f) / (m_MaximumStrength - 1.0f) * kHighlightRampTime;
}

bool WidgetHighlighter::MatchesTexture() const
{
    std::shared_ptr<CWidget> widget = m_Widget.lock();
    return widget && TextureNameOf(*widget) == m_TextureName;
}
} // namespace Tovra
