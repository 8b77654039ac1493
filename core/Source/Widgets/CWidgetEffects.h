#pragma once
// The effect objects a widget owns while an effect runs on it: the fader of its alpha and the pulsing
// highlighter of it and its child widgets. The widget creates one when the effect starts, steps it from its
// per-frame update and deletes it when the effect is over; an effect whose widget has gone does nothing.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CTimer;
class CWidget;
class IGfxObject2D;

class WidgetFader
{
public:
    // Starts at once: the widget is disabled for the fade and, for a fade in, shown.
    WidgetFader(const std::shared_ptr<CWidget>& widget, float seconds, bool fadeIn);
    // A fader lives for one fade: a finished fader's block is kept by its thread for the next one.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    // Advances the alpha; the check for the end reads the alpha before this step, so the finished event
    // comes one frame after the alpha reached its end.
    void Step(float frameTime);
    // Restores what the fade changed and fires the finished event; only while running.
    void Finish();
    // Jumps to the final alpha, then finishes.
    void FinishAtOnce();
    bool IsRunning() const { return m_Running; }
    bool IsFadeIn() const { return m_FadeIn; }
    // Alpha change per second: positive for a fade in.
    float GetRate() const { return m_Rate; }
    // The seconds the fade still needs at its rate.
    float GetRemainingTime() const;

private:
    std::weak_ptr<CWidget> m_Widget;
    float m_Rate = 0.0f;
    bool m_Running = false;
    bool m_SavedEnabled = true;
    // Whether the widget is a panel, whose blend mode the fade changed: asked once, at the start.
    bool m_Panel = false;
    int32_t m_SavedBlendMode = 0;
    bool m_FadeIn = false;
};

// One highlighter effect, passed by value.
struct SHighlighterSettings
{
    // Greatest opacity of the glow.
    float m_Alpha = 0.9f;
    // The widget's own scale follows the strength and its rotation wobbles.
    bool m_AnimateWidget = false;
    // The glow's opacity pulses over time and follows the strength ramp.
    bool m_Pulse = true;
    float m_GlowRed = 0.75f;
    float m_GlowGreen = 0.66f;
    float m_GlowBlue = 0.008f;
    float m_WobbleAmplitude = 0.01f;
};

class WidgetHighlighter
{
public:
    WidgetHighlighter(const std::shared_ptr<CWidget>& widget, const SHighlighterSettings& settings);
    // Detaches what it drew.
    ~WidgetHighlighter();
    WidgetHighlighter(const WidgetHighlighter&) = delete;
    WidgetHighlighter& operator=(const WidgetHighlighter&) = delete;

    void Step(float frameTime);
    // Rising again from the strength it has.
    void Restart();
    void StartFalling();
    // The seconds the strength needs to fall back to 1.
    float GetEndingTime() const;
    // Whether the widget's "Texture Name" is still the one the highlighter copied.
    bool MatchesTexture() const;
    void ClearChildren() { m_Children.clear(); }
    void AddChild(const std::shared_ptr<CWidget>& child) { m_Children.push_back(child); }
    const std::vector<std::weak_ptr<CWidget>>& GetChildren() const { return m_Children; }
    // The timer the widget started for the end of the fall, so that an end asked for again can tell
    // whether that timer would be started anew the same.
    void SetEndingTimer(const std::shared_ptr<CTimer>& timer) { m_EndingTimer = timer; }
    std::shared_ptr<CTimer> GetEndingTimer() const { return m_EndingTimer.lock(); }

    float GetStrength() const { return m_Strength; }
    float GetMaximumStrength() const { return m_MaximumStrength; }
    bool IsRising() const { return m_Rising; }
    bool IsFalling() const { return m_Falling; }
    const SHighlighterSettings& GetSettings() const { return m_Settings; }
    const std::shared_ptr<IGfxObject2D>& GetOverlay(int index) const { return m_Overlays[index]; }

    // 1.5263158 - 0.002105263 x the widget's larger side in view pixels, limited to 1.05 .. 1.4: small
    // widgets pulse more.
    static float MaximumStrengthForSize(float pixels);

private:
    std::weak_ptr<CWidget> m_Widget;
    std::vector<std::weak_ptr<CWidget>> m_Children;
    std::weak_ptr<CTimer> m_EndingTimer;
    std::string m_TextureName;
    std::shared_ptr<IGfxObject2D> m_Overlays[3];
    float m_Strength = 1.0f;
    float m_MaximumStrength = 1.2f;
    bool m_Rising = false;
    bool m_Falling = false;
    float m_GlowTime = 0.0f;
    float m_WobblePhase = 0.0f;
    vec2 m_StartScale{1.0f, 1.0f};
    float m_StartRotation = 0.0f;
    SHighlighterSettings m_Settings;
};
} // namespace Tovra
