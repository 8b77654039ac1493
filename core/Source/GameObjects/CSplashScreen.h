#pragma once
// Two widgets that run before the game proper. The splash screen shows the logos listed under
// "splashscreen" in "game.json", each fading in, holding and fading out over a coloured background, and
// fires "OnEnd" after the last. The sound screen fires "OnStart" on entry (or "OnSkip" when it is shown only
// once and was shown before) and "OnEnd" on a click.

#include <string>
#include <vector>

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CPanel;

struct SSplashRecord
{
    float m_FadeIn = 0.5f;
    float m_FadeOut = 0.5f;
    float m_Hold = 1.0f;
    color m_Background{0.0f, 0.0f, 0.0f, 1.0f};
    bool m_Skippable = true;
    std::string m_Scaling;
    std::string m_Image;
};

class CSplashScreen : public CWidget
{
    TV_RTTI_CLASS(CSplashScreen, CWidget)

public:
    // Updates after entry before the first screen starts.
    static constexpr int32_t kStartDelay = 3;

    void Update(float frameTime) override;
    void EnterLocation() override;
    void OnLoad() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

    void ParseSplashScreens();
    void ShowSplash();
    void OnSplashFadeInFinished();
    void StartFadeOut();
    void OnSplashFadeOutFinished();
    void Skip();
    void FireOnEnd();

    const std::vector<SSplashRecord>& GetSplashes() const { return m_Splashes; }
    int32_t GetCurrentIndex() const { return m_CurrentIndex; }
    bool IsHolding() const { return m_Holding; }
    float GetHoldCountdown() const { return m_HoldCountdown; }
    std::shared_ptr<CPanel> GetBackgroundPanel() const { return m_BackgroundPanel.lock(); }
    std::shared_ptr<CPanel> GetLogoPanel() const { return m_LogoPanel.lock(); }
    void SetBackgroundTexture(const std::string& name) { m_BackgroundTexture = name; }

private:
    std::shared_ptr<CPanel> MakePanel(const char* name);
    bool InList() const
    {
        return m_CurrentIndex >= 0 && m_CurrentIndex < static_cast<int32_t>(m_Splashes.size());
    }

    std::vector<SSplashRecord> m_Splashes;
    int32_t m_CurrentIndex = -kStartDelay;
    bool m_Holding = false;
    float m_HoldCountdown = 0.0f;
    std::string m_BackgroundTexture;
    std::weak_ptr<CPanel> m_BackgroundPanel;
    std::weak_ptr<CPanel> m_LogoPanel;
};

class CSoundScreen : public CWidget
{
    TV_RTTI_CLASS(CSoundScreen, CWidget)

public:
    void EnterLocation() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void SetShowOnlyOnce(bool once) { m_ShowScreenOnlyOnce = once; }

private:
    bool m_ShowScreenOnlyOnce = false;
};
} // namespace Tovra
