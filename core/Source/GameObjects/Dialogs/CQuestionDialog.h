#pragma once
// A question with an OK and a Cancel button: OK and Enter accept it, Cancel, the back key and the exit widget
// cancel it; on Mac OS X, iOS and Android the two buttons may swap places once. The variants are found by
// class name by the code that asks them, and a few act on their own when accepted.

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
class CBaseMinigame;
class CLabel;
class CTutorialObject;

class CQuestionDialog : public CDialog
{
    TV_RTTI_CLASS(CQuestionDialog, CDialog)

public:
    bool CanAcceptByKey() const override { return true; }
    void OnLoad() override;
    void SwapButtons() override;
    virtual void OnCancelClick();
    virtual void OnOKClick();
    std::shared_ptr<CWidget> GetOKWidget() const { return m_OKWidget.lock(); }
    std::shared_ptr<CWidget> GetCancelWidget() const { return m_CancelWidget.lock(); }

protected:
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
};

// Whether to quit the game: accepted, it asks the host to close its window, so the program ends through its
// normal shutdown. The project's back key shows it in the main menu.
class CQuestionQuitDialog : public CQuestionDialog
{
    TV_RTTI_CLASS(CQuestionQuitDialog, CQuestionDialog)

public:
    void OnAccepted() override;
};

// Whether to leave the game for the main menu (the in-game menu listens to its "OnAccept").
class CQuestionBackToMenuDialog : public CQuestionDialog
{
    TV_RTTI_CLASS(CQuestionBackToMenuDialog, CQuestionDialog)
};

// Whether to delete the profile chosen in the profile box: the question names it, in place of
// "$(PLAYER_NAME)" in the label's text.
class CQuestionDeleteProfileDialog : public CQuestionDialog
{
    TV_RTTI_CLASS(CQuestionDeleteProfileDialog, CQuestionDialog)

public:
    static constexpr const char* kPlayerNamePlaceholder = "$(PLAYER_NAME)";

    void ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds) override;
    void OnAccepted() override;
    // The template with its first placeholder replaced by the name.
    static std::string FillPlayerName(const std::string& question, const std::string& name);
    const std::string& GetDefaultQuestion() const { return m_DefaultQuestion; }

private:
    // The name of the profile chosen in the profile box; empty without a box.
    std::string SelectedProfileName() const;
    // Asks the profile box to delete its chosen profile, showing its follow-up dialogs over this dialog's
    // hierarchy; nothing without a box.
    void DeleteSelectedProfile();

    reference_ptr<CLabel> m_QuestionLabel;
    std::string m_DefaultQuestion;
};

// Whether to skip the minigame that asked (the HUD's skip button stores it just before showing the
// question); the game behind holds still meanwhile.
class CQuestionSkipMinigameDialog : public CQuestionDialog
{
    TV_RTTI_CLASS(CQuestionSkipMinigameDialog, CQuestionDialog)

public:
    bool PausesGame() const override { return true; }
    void OnAccepted() override;
    void SetMinigame(const std::shared_ptr<CBaseMinigame>& minigame) { m_Minigame = minigame; }
    std::shared_ptr<CBaseMinigame> GetMinigame() const { return m_Minigame.lock(); }

private:
    std::weak_ptr<CBaseMinigame> m_Minigame;
};

// Whether to skip the tutorial that asked, which stores itself and the argument of its request.
class CQuestionSkipTutorialDialog : public CQuestionDialog
{
    TV_RTTI_CLASS(CQuestionSkipTutorialDialog, CQuestionDialog)

public:
    void OnAccepted() override;
    void SetTutorial(const std::shared_ptr<CTutorialObject>& tutorial, const SEventCallInfo& request)
    {
        m_Tutorial = tutorial;
        m_Request = request;
    }

private:
    SEventCallInfo m_Request;
    std::weak_ptr<CTutorialObject> m_Tutorial;
};

// A question of content's own, with the question's buttons, that Enter does not accept.
class CPlayingModeDialog : public CDialog
{
    TV_RTTI_CLASS(CPlayingModeDialog, CDialog)

public:
    void OnLoad() override;
    void SwapButtons() override;
    virtual void OnCancelClick();
    virtual void OnOKClick();

private:
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
};
} // namespace Tovra
