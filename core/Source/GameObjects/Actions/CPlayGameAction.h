#pragma once
// The main menu's play button. From the build's edition, the player's saved games and the active profile it
// decides whether the player first picks the content (main game or bonus chapter) and whether a difficulty
// is asked for, shows those dialogs, follows their events and finally asks the project to switch to one of
// four loading screens: a new game or the saved game, for either content. It loads and saves nothing itself.

#include <cstdint>
#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CDialog;
class CProject_CutSceneWorkingThread;
class CProject_Hierarchy;
struct SEventCallInfo;

class CPlayGameAction : public CActionLogic
{
    TV_RTTI_CLASS(CPlayGameAction, CActionLogic)

public:
    static constexpr int32_t kContentSE = 0;
    static constexpr int32_t kContentCE = 1;
    static constexpr int32_t kNoContent = 4;

    ~CPlayGameAction() override;

    void SetLoadingScreens(const std::shared_ptr<CProject_CutSceneWorkingThread>& newSE,
                           const std::shared_ptr<CProject_CutSceneWorkingThread>& newCE,
                           const std::shared_ptr<CProject_CutSceneWorkingThread>& savedSE,
                           const std::shared_ptr<CProject_CutSceneWorkingThread>& savedCE);
    int32_t GetSelectedContent() const { return m_SelectedContent; }

    bool ShowContentDialog();
    bool ShowDifficultyDialog();
    // Switches to the loading screen of the selected content; false when it has none.
    bool InvokeSwitch();
    bool InvokeSwitch(const std::shared_ptr<CProject_Hierarchy>& target);

    // The dialogs' events, connected while a dialog is up.
    void OnSelectedSE();
    void OnSelectedCE();
    void OnContentDialogHide();
    void OnContentDialogHiden(const SEventCallInfo& info);
    void OnDifficultyAccepted();
    void OnDifficultyCanceled();
    void OnDifficultyDialogHide();
    void OnDifficultyDialogHiden(const SEventCallInfo& info);

protected:
    bool DoFireAction() override;

private:
    // Connects the dialog's events (each once) to this action's handlers; false in an edited hierarchy.
    bool ConnectDialog(const std::shared_ptr<CDialog>& dialog, const char* const (*pairs)[2]);
    void DisconnectDialog(CRttiClass* dialog, const char* const (*pairs)[2]);

    reference_ptr<CProject_CutSceneWorkingThread> m_NewGameSE;
    reference_ptr<CProject_CutSceneWorkingThread> m_NewGameCE;
    reference_ptr<CProject_CutSceneWorkingThread> m_FromSaveSE;
    reference_ptr<CProject_CutSceneWorkingThread> m_FromSaveCE;

    bool m_ContentChoiceWanted = false;
    bool m_DifficultyWantedSE = false;
    bool m_DifficultyWantedCE = false;
    bool m_NoSaveSE = false;
    bool m_NoSaveCE = false;
    int32_t m_SelectedContent = kNoContent;
    bool m_ContentChosen = false;
    bool m_DifficultyFollows = false;
    bool m_DifficultyAccepted = false;
    // The dialogs this action is connected to, so that an action going away first takes its handlers off.
    std::weak_ptr<CDialog> m_ContentDialog;
    std::weak_ptr<CDialog> m_DifficultyDialog;
};
} // namespace Tovra
