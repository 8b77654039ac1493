#pragma once
// The effect objects a widget owns while an effect runs on it: the fader of its alpha and the pulsing
// highlighter of it and its child widgets. The widget creates one when the effect starts and steps it from
// its per-frame update; an effect whose target has gone does nothing.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CWidget;
class IGfxObject2D;

class CWidgetFader
{
public:
    virtual ~CWidgetFader() = default;

    void Start(const std::shared_ptr<CWidget>& target, float seconds, bool fadeIn);
    void Step(float frameTime);
    void Finish(bool fadeIn);
    void FastForward();
    bool IsActive() const { return m_Active; }
    bool IsFadeIn() const { return m_FadeIn; }
    float GetSpeed() const { return m_Speed; }
    // The seconds the fade still needs at its speed.
    float GetRemainingTime() const;

private:
    std::weak_ptr<CWidget> m_Target;
    float m_Speed = 0.0f;
    bool m_Active = false;
    bool m_SavedEnabled = true;
    int32_t m_SavedBlendMode = 0;
    bool m_FadeIn = false;
};

// The parameters of a highlight, in the order the set-up takes them.
struct SHighlightParams
{
    float m_Intensity = 0.9f;
    bool m_ScaleTarget = false;
    bool m_Pulse = true;
    float m_TintRed = 0.75f;
    float m_TintGreen = 0.66f;
    float m_TintBlue = 0.008f;
    float m_WobbleAmplitude = 0.01f;
};

class CWidgetHighlighter
{
public:
    virtual ~CWidgetHighlighter() = default;

    void SetUp(const std::shared_ptr<CWidget>& target, const SHighlightParams& params);
    void Step(float frameTime);
    void Grow();
    void Shrink();
    float GetShrinkTime() const;
    bool HasSameTexture() const;
    void TearDown();
    void AddChild(const std::shared_ptr<CWidget>& child) { m_Children.push_back(child); }

    float GetMaximumScale() const { return m_MaximumScale; }
    float GetScale() const { return m_Scale; }
    bool IsGrowing() const { return m_Growing; }
    bool IsShrinking() const { return m_Shrinking; }
    const std::shared_ptr<IGfxObject2D>& GetOverlay(int index) const { return m_Overlays[index]; }

private:
    std::weak_ptr<CWidget> m_Target;
    std::vector<std::weak_ptr<CWidget>> m_Children;
    std::string m_TextureName;
    std::shared_ptr<IGfxObject2D> m_Overlays[3];
    float m_Phase = 0.0f;
    float m_Scale = 1.0f;
    float m_Angle = 0.0f;
    float m_MaximumScale = 1.2f;
    SHighlightParams m_Params;
    bool m_Growing = false;
    bool m_Shrinking = false;
    vec2 m_BaseScale{1.0f, 1.0f};
    float m_BaseRotation = 0.0f;
};
} // namespace Tovra
