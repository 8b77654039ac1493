#pragma once
// Progress bars: a value between 0 and 1 that fires "OnDone" when it reaches 1 (CBaseProgressBar), shown as
// a textured bar between a background and a foreground that grows inside margins (CProgressBar).

#include <memory>
#include <string>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CBaseProgressBar : public CWidget
{
    TV_RTTI_CLASS(CBaseProgressBar, CWidget)

public:
    // Stores the value and notifies "Value", so it is kept in [0, 1] as an edit is.
    virtual void SetValue(float value);
    // Runs after every accepted change of "Value".
    virtual void OnProgressChanged() {}
    float GetValue() const { return m_Value; }
    void FireDone();

    void OnPropertyChange(const CClassField* field) override;

    static SFieldHandle s_ValueField;

protected:
    float m_Value = 0.0f;
};

class CProgressBar : public CBaseProgressBar
{
    TV_RTTI_CLASS(CProgressBar, CBaseProgressBar)

public:
    CProgressBar();

    void Layout();
    void UpdateImageVisibility();
    void LoadTextures();
    bool IsLayoutDirty() const { return m_LayoutDirty; }
    const std::shared_ptr<IGfxObject2D>& GetBackgroundImage() const { return m_Background; }
    const std::shared_ptr<IGfxObject2D>& GetForegroundImage() const { return m_Foreground; }
    const std::shared_ptr<IGfxObject2D>& GetBarImage() const { return m_Bar; }
    // What the last layout gave the bar: its size, place and texture window (left, top, right, bottom).
    const vec2& GetBarSize() const { return m_BarSize; }
    const vec2& GetBarOffset() const { return m_BarOffset; }
    const rect& GetBarUv() const { return m_BarUv; }

    void OnProgressChanged() override { m_LayoutDirty = true; }
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Update(float frameTime) override;
    void OnPropertyChange(const CClassField* field) override;
    void OnVisibilityChange() override;
    void UpdateGfx(bool unused = false) override;
    void UpdateGfxColor() override;
    void Destroy() override;

private:
    bool m_HorizontalMode = true;
    bool m_WrapBarUv = false;
    float m_TopMargin = 2.0f;
    float m_BottomMargin = 2.0f;
    float m_LeftMargin = 3.0f;
    float m_RightMargin = 3.0f;
    std::string m_BackgroundSource = "progress_background.png";
    std::string m_BarSource = "progress_bar.png";
    std::string m_ForegroundSource = "progress_foreground.png";
    std::shared_ptr<IGfxObject2D> m_Background;
    std::shared_ptr<IGfxObject2D> m_Foreground;
    std::shared_ptr<IGfxObject2D> m_Bar;
    bool m_LayoutDirty = true;
    vec2 m_BarSize{0.0f, 0.0f};
    vec2 m_BarOffset{0.0f, 0.0f};
    rect m_BarUv{0.0f, 0.0f, 1.0f, 1.0f};
};
} // namespace Tovra
