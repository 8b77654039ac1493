#pragma once
// The base of every input-receiving 2-D object. The widget framework adds gestures, states and hitmaps;
// hierarchies and hit testing rely on its enabled and input flags and its mouse-leave notice. It owns the
// fade and highlight effects that run on it.

#include <cstdint>
#include <memory>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Widgets/CWidgetEffects.h"

namespace Tovra
{
// A pointer gesture as widgets receive it.
struct SGestureInfo
{
    vec2 m_Position{0.0f, 0.0f};
};

// Kinds of click FireClickEvents reports.
enum EClickKind : int32_t
{
    CLICK_MOUSE = 0,
    CLICK_TAP = 3,
};

class CWidget : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CWidget, CHierarchyObject2D)

public:
    // Widget flag: the widget takes no input.
    static constexpr uint32_t kNoInputFlag = 16;

    CWidget();
    ~CWidget() override;

    bool IsEnabled() const override { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool IsInputEnabled() const { return (m_WidgetFlags & kNoInputFlag) == 0; }
    void SetInputEnabled(bool enabled);
    void SetNoInput(bool noInput) { SetInputEnabled(!noInput); }
    virtual void FireMouseLeave(const SGestureInfo& gesture);
    virtual void FireClickEvents(int32_t kind);

    // ---- Effects
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    bool IsFading() const { return m_Fader && m_Fader->IsActive(); }
    const std::shared_ptr<CWidgetFader>& GetFader() const { return m_Fader; }
    void StartHighlight(bool scaleTarget);
    void StartHighlight(const SHighlightParams& params);
    void StopHighlight();
    void EndHighlight();
    const std::shared_ptr<CWidgetHighlighter>& GetHighlighter() const { return m_Highlighter; }

    void Update(float frameTime) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Destroy() override;

protected:
    bool m_Enabled = true;
    uint32_t m_WidgetFlags = 0;
    std::shared_ptr<CWidgetFader> m_Fader;
    std::shared_ptr<CWidgetHighlighter> m_Highlighter;
    float m_HighlightEndCountdown = -1.0f;
};
} // namespace Tovra
