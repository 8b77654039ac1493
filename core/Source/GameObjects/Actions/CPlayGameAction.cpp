/*
 * Leads the player from the play button to the right loading screen, asking for content and
 * difficulty on the way when needed. DoFireAction reads the saves and the profile and decides
 * which questions to ask; the dialogs then answer through events. Selection and accept handlers
 * only record the answer, and the hide handlers act on it: the difficulty dialog opens when the
 * content dialog starts to close, and the switch follows once the last dialog has closed. The
 * flags in the members carry the state between these events, so each firing resets them before it
 * shows anything.
 */
#include "core/Source/GameObjects/Actions/CPlayGameAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/IMusicManager.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/GameObjects/Conditions/SaveExistsCondition.h"
#include "core/Source/GameObjects/Dialogs/CPlayGameContentDialog.h"
#include "core/Source/GameObjects/Dialogs/CPlayGameDifficultyDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_CutSceneWorkingThread.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPlayGameAction, kClassActionLogic)

namespace
{
// The dialogs' events and the handlers they reach, in the order they are connected and taken off.
const char* const kContentDialogEvents[][2] = {{"OnSEClick", "OnSelectedSE"},
                                               {"OnCEClick", "OnSelectedCE"},
                                               {"OnDialogHide", "OnContentDialogHide"},
                                               {"OnDialogHiden", "OnContentDialogHiden"},
                                               {nullptr, nullptr}};
// Both tables end in a null pair because the loops in ConnectDialog and DisconnectDialog take no
// count. The second name of each pair must match a function registered in RegisterMembers.
const char* const kDifficultyDialogEvents[][2] = {{"OnAccept", "OnDifficultyAccepted"},
                                                  {"OnCancel", "OnDifficultyCanceled"},
                                                  {"OnDialogHide", "OnDifficultyDialogHide"},
                                                  {"OnDialogHiden", "OnDifficultyDialogHiden"},
                                                  {nullptr, nullptr}};
// The dialogs' show transition, in seconds.
constexpr float kPlayGameDialogShowTime = 0.125f;

// Null when there is no project or when it is not a CProject; callers have to check.
std::shared_ptr<CProject> ProjectOf(const CHierarchyObject& object)
{
    return std::dynamic_pointer_cast<CProject>(object.GetProject());
}
} // namespace

bool CPlayGameAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Loading Screens", "New Game SE", &CPlayGameAction::m_NewGameSE));
    type->AddField(CreateField("Loading Screens", "New Game CE", &CPlayGameAction::m_NewGameCE));
    type->AddField(CreateField("Loading Screens", "From Save SE", &CPlayGameAction::m_FromSaveSE));
    type->AddField(CreateField("Loading Screens", "From Save CE", &CPlayGameAction::m_FromSaveCE));
    // These names are the link between the dialogs' events and the handlers: the event tables
    // refer to them as text, so a rename has to be made in both places.
    type->AddFunction(CreateFunctionDef("OnSelectedSE", &CPlayGameAction::OnSelectedSE));
    type->AddFunction(CreateFunctionDef("OnSelectedCE", &CPlayGameAction::OnSelectedCE));
    type->AddFunction(CreateFunctionDef("OnContentDialogHide", &CPlayGameAction::OnContentDialogHide));
    type->AddFunction(CreateFunctionDef("OnContentDialogHiden", &CPlayGameAction::OnContentDialogHiden));
    type->AddFunction(CreateFunctionDef("OnDifficultyAccepted", &CPlayGameAction::OnDifficultyAccepted));
    type->AddFunction(CreateFunctionDef("OnDifficultyCanceled", &CPlayGameAction::OnDifficultyCanceled));
    type->AddFunction(CreateFunctionDef("OnDifficultyDialogHide", &CPlayGameAction::OnDifficultyDialogHide));
    type->AddFunction(CreateFunctionDef("OnDifficultyDialogHiden", &CPlayGameAction::OnDifficultyDialogHiden));
    return true;
}

CPlayGameAction::~CPlayGameAction()
{
    // The dialogs outlive the menu; their events must not reach an action that is gone.
    if (std::shared_ptr<CDialog> dialog = m_ContentDialog.lock())
        DisconnectDialog(dialog.get(), kContentDialogEvents);
    // Either reference is empty if that dialog was never found or is gone, and then there is
    // nothing to take off.
    if (std::shared_ptr<CDialog> dialog = m_DifficultyDialog.lock())
        DisconnectDialog(dialog.get(), kDifficultyDialogEvents);
}

// All four parameters have the same type, so the compiler cannot catch a swapped pair: new games
// come first, then saved ones, SE before CE in each.
void CPlayGameAction::SetLoadingScreens(const std::shared_ptr<CProject_CutSceneWorkingThread>& newSE,
                                        const std::shared_ptr<CProject_CutSceneWorkingThread>& newCE,
                                        const std::shared_ptr<CProject_CutSceneWorkingThread>& savedSE,
                                        const std::shared_ptr<CProject_CutSceneWorkingThread>& savedCE)
{
    m_NewGameSE = reference_ptr<CProject_CutSceneWorkingThread>(newSE);
    m_NewGameCE = reference_ptr<CProject_CutSceneWorkingThread>(newCE);
    m_FromSaveSE = reference_ptr<CProject_CutSceneWorkingThread>(savedSE);
    m_FromSaveCE = reference_ptr<CProject_CutSceneWorkingThread>(savedCE);
}

bool CPlayGameAction::DoFireAction()
{
    // Every question starts as wanted, and the branches below take away those that are not needed.
    // The two save flags stay in members because InvokeSwitch reads them later, after the dialogs.
    m_ContentChoiceWanted = true;
    m_DifficultyWantedSE = true;
    m_DifficultyWantedCE = true;
    m_NoSaveSE = !CSaveExistsCondition::SaveExists(kContentSE);
    m_NoSaveCE = !CSaveExistsCondition::SaveExists(kContentCE);

    std::shared_ptr<CProject> project = ProjectOf(*this);
    const bool collectorsEdition = project && project->IsCE();
    const bool survey = project && project->IsSurvey();
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    // A missing project counts as one without CE, so it also takes this branch.
    if (!collectorsEdition || survey)
    {
        m_ContentChoiceWanted = false;
        // Only SE can be played here. With no SE save the difficulty dialog comes first; with one,
        // the switch follows at once. The CE flag may stay true, since only OnSelectedCE reads it.
        m_DifficultyWantedSE = m_NoSaveSE;
    }
    else if (profile && profile->IsCEContentEnabled())
    {
        // The difficulty belongs to the profile: it is asked only while neither content has begun.
        m_DifficultyWantedSE = m_DifficultyWantedCE = m_NoSaveSE && m_NoSaveCE;
    }
    else if (!m_NoSaveSE)
    {
        // Reached when the profile lacks CE content or there is no profile: an existing SE save is
        // continued without questions. With no SE save none of the branches applies, so both the
        // content and the difficulty are asked.
        m_ContentChoiceWanted = false;
        m_DifficultyWantedSE = false;
    }

    // Answers from an earlier firing are cleared before a dialog is shown, because a leftover
    // choice would let a plain close of the dialog act as if the player had chosen.
    m_SelectedContent = kNoContent;
    m_ContentChosen = false;
    m_DifficultyFollows = false;
    m_DifficultyAccepted = false;
    if (m_ContentChoiceWanted)
    {
        ShowContentDialog();
    }
    else
    {
        // No selection handler runs on this path, so the content has to be set here for
        // InvokeSwitch to pick a loading screen.
        m_SelectedContent = kContentSE;
        if (m_DifficultyWantedSE)
            ShowDifficultyDialog();
        else
            InvokeSwitch();
    }
    // True even if a dialog or loading screen was not found; the helpers log that, and their
    // answers are not used here.
    return true;
}

bool CPlayGameAction::ConnectDialog(const std::shared_ptr<CDialog>& dialog, const char* const (*pairs)[2])
{
    // With the flag set, the dialog is neither connected nor shown. A missing hierarchy does not
    // stop it and is passed to ShowDialog as null.
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (hierarchy && hierarchy->GetCreationFlag1())
        return false;
    for (; (*pairs)[0] != nullptr; ++pairs)
        dialog->ConnectUniqueTriggerTo((*pairs)[0], this, (*pairs)[1]);
    // Shown only after every event is connected, so that none raised during the showing is missed.
    dialog->ShowDialog(hierarchy, kPlayGameDialogShowTime);
    return true;
}

// Takes the base class pointer because the closing handlers pass the event's sender, while the
// destructor passes a dialog.
void CPlayGameAction::DisconnectDialog(CRttiClass* dialog, const char* const (*pairs)[2])
{
    if (dialog == nullptr)
        return;
    for (; (*pairs)[0] != nullptr; ++pairs)
        dialog->DisconnectTriggerFrom((*pairs)[0], this, (*pairs)[1]);
}

bool CPlayGameAction::ShowContentDialog()
{
    std::shared_ptr<CProject> project = ProjectOf(*this);
    // A missing project, an unknown dialog and a dialog of another class all end as null and share
    // one error.
    std::shared_ptr<CPlayGameContentDialog> dialog =
        project ? DynamicCast<CPlayGameContentDialog>(project->FindDialog("CPlayGameContentDialog")) : nullptr;
    if (!dialog)
    {
        TV_LOG_ERROR(1, "PlayGameAction can't find PlayGameContentDialog! Aborting...");
        return false;
    }
    // Remembered before the events are connected, so the destructor can find the dialog and take
    // them off.
    m_ContentDialog = dialog;
    return ConnectDialog(dialog, kContentDialogEvents);
}

bool CPlayGameAction::ShowDifficultyDialog()
{
    std::shared_ptr<CProject> project = ProjectOf(*this);
    std::shared_ptr<CPlayGameDifficultyDialog> dialog =
        project ? DynamicCast<CPlayGameDifficultyDialog>(project->FindDialog("CPlayGameDifficultyDialog"))
                : nullptr;
    if (!dialog)
    {
        TV_LOG_ERROR(1, "PlayGameAction can't find PlayGameDifficultyDialog! Aborting...");
        return false;
    }
    m_DifficultyDialog = dialog;
    return ConnectDialog(dialog, kDifficultyDialogEvents);
}

bool CPlayGameAction::InvokeSwitch()
{
    const reference_ptr<CProject_CutSceneWorkingThread>* chosen = nullptr;
    // The save flag of the chosen content alone decides: CE chosen with a CE save gives
    // m_FromSaveCE, whatever SE has. With kNoContent nothing is chosen and the error below is
    // logged.
    if (m_SelectedContent == kContentSE)
        chosen = m_NoSaveSE ? &m_NewGameSE : &m_FromSaveSE;
    else if (m_SelectedContent == kContentCE)
        chosen = m_NoSaveCE ? &m_NewGameCE : &m_FromSaveCE;
    std::shared_ptr<CProject_CutSceneWorkingThread> node = chosen ? chosen->lock() : nullptr;
    if (!node)
    {
        TV_LOG_ERROR(1, "PlayGameAction can't find CutsceneWorkingThread! Aborting...");
        return false;
    }
    // The pointer converts to the project hierarchy type, so this reaches the other overload and
    // does not recurse.
    return InvokeSwitch(node);
}

bool CPlayGameAction::InvokeSwitch(const std::shared_ptr<CProject_Hierarchy>& target)
{
    if (!target)
        return false;
    TV_LOG_INFO(1, "PlayGameAction switching to map: %s", target->GetPath().c_str());
    if (std::shared_ptr<CProject> project = ProjectOf(*this))
    {
        // Music is optional: without a manager the switch is still handed to the project.
        if (std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance())
            music->StopWithFade();
        project->SetPendingSwitch(target);
    }
    return true;
}

void CPlayGameAction::OnSelectedSE()
{
    TV_LOG_INFO(1, "Selected SE");
    // Only notes the choice. OnContentDialogHide and OnContentDialogHiden read these three values
    // to decide what comes next.
    m_SelectedContent = kContentSE;
    m_ContentChosen = true;
    m_DifficultyFollows = m_DifficultyWantedSE;
}

void CPlayGameAction::OnSelectedCE()
{
    TV_LOG_INFO(1, "Selected CE");
    m_SelectedContent = kContentCE;
    m_ContentChosen = true;
    // The CE flag is used here; it differs from the SE one only where DoFireAction changed just
    // one of them.
    m_DifficultyFollows = m_DifficultyWantedCE;
}

// The difficulty dialog opens while the content dialog is still closing.
void CPlayGameAction::OnContentDialogHide()
{
    TV_LOG_INFO(1, "Content Hide");
    // Closing the dialog without a choice leaves m_ContentChosen false, so neither this handler
    // nor the next one goes on.
    if (m_ContentChosen && m_DifficultyFollows)
    {
        m_ContentChosen = false;
        ShowDifficultyDialog();
    }
}

// The switch waits until the last dialog has finished closing.
void CPlayGameAction::OnContentDialogHiden(const SEventCallInfo& info)
{
    TV_LOG_INFO(1, "Content Hiden");
    // Taken off at every close, chosen or not; the next ShowContentDialog connects the events
    // again.
    DisconnectDialog(info.m_Sender.get(), kContentDialogEvents);
    // The counterpart of the test in OnContentDialogHide, so one choice leads down one path. SE
    // chosen with no difficulty to ask switches here; with a difficulty to ask, the other dialog
    // is already open and this does nothing.
    if (m_ContentChosen && !m_DifficultyFollows)
    {
        m_ContentChosen = false;
        InvokeSwitch();
    }
}

void CPlayGameAction::OnDifficultyAccepted()
{
    TV_LOG_INFO(1, "Difficulty Accepted");
    // Only noted here; the switch waits for OnDifficultyDialogHiden.
    m_DifficultyAccepted = true;
}

void CPlayGameAction::OnDifficultyCanceled()
{
    TV_LOG_INFO(1, "Difficulty Canceled");
    // The closing dialog then starts no switch, and the player stays where they are until the
    // action fires again and asks anew.
    m_DifficultyAccepted = false;
}

void CPlayGameAction::OnDifficultyDialogHide()
{
    // No further dialog follows this one, so there is nothing to open while it closes.
    TV_LOG_INFO(1, "Difficulty Hide");
}

void CPlayGameAction::OnDifficultyDialogHiden(const SEventCallInfo& info)
{
    TV_LOG_INFO(1, "Difficulty Hiden");
    DisconnectDialog(info.m_Sender.get(), kDifficultyDialogEvents);
    if (m_DifficultyAccepted)
    {
        // Cleared before the switch so that one acceptance is used once. The content was set
        // earlier, by a selection handler or directly by DoFireAction.
        m_DifficultyAccepted = false;
        InvokeSwitch();
    }
}
} // namespace Tovra
