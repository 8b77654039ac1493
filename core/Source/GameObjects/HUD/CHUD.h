#pragma once
// The HUD object, the hint system and the tutorial object as the project sees them: each registers itself
// as the one instance while it exists. The HUD's panels, hints and tutorials come with their subsystem.

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/Widgets/ICursorContextDisplay.h"

namespace Tovra
{
class CHUD : public CWidget, public ICursorContextDisplay
{
    TV_RTTI_CLASS(CHUD, CWidget)

public:
    // The text beside the cursor while a widget asks for it; the HUD's label for it comes with its subsystem.
    void ShowCursorContextText(const std::string& text, const color& textColor,
                               const std::string& backgroundTexture) override;
    void HideCursorContextText() override;
    const std::string& GetCursorContextText() const { return m_CursorContextText; }
    static std::shared_ptr<CHUD> GetInstance() { return s_Instance.lock(); }
    void OnCreate(bool loading) override;
    void Destroy() override;
    // The application came back: the inventory refreshes and a running HUD scenario ends at once.
    void ReturnToForeground() { ++m_ForegroundReturns; }
    int32_t GetForegroundReturns() const { return m_ForegroundReturns; }

private:
    static std::weak_ptr<CHUD> s_Instance;
    int32_t m_ForegroundReturns = 0;
    std::string m_CursorContextText;
};

class CHintSystem : public CWidget
{
    TV_RTTI_CLASS(CHintSystem, CWidget)

public:
    static std::shared_ptr<CHintSystem> GetInstance() { return s_Instance.lock(); }
    void OnCreate(bool loading) override;
    void Destroy() override;
    std::shared_ptr<CWidget> GetHintButton() const { return m_HintButton.lock(); }
    std::shared_ptr<CWidget> GetNavigateButton() const { return m_NavigateButton.lock(); }

private:
    static std::weak_ptr<CHintSystem> s_Instance;
    reference_ptr<CWidget> m_HintButton;
    reference_ptr<CWidget> m_NavigateButton;
};

class CTutorialObject : public CWidget
{
    TV_RTTI_CLASS(CTutorialObject, CWidget)

public:
    static std::shared_ptr<CTutorialObject> GetInstance() { return s_Instance.lock(); }
    bool IsTutorialFinished() const { return m_TutorialFinished; }
    void SetTutorialFinished(bool finished) { m_TutorialFinished = finished; }
    void OnCreate(bool loading) override;
    void Destroy() override;

private:
    static std::weak_ptr<CTutorialObject> s_Instance;
    bool m_TutorialFinished = false;
};
} // namespace Tovra
