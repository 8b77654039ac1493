/*
 * These actions join content to the active player profile, which each looks up again when it fires
 * and never keeps. Two of them write to it: one sets the difficulty, the other pushes progress for
 * the content being played. The other two only read its unlock and notice flags and, when a notice
 * is due, find the dialog by class name in the project and show it on the action's own hierarchy.
 */
#include "core/Source/GameObjects/Actions/CProfileActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSetDifficultyAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CPushGameProgressAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CCheckBonusChapterUnlockedAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CCheckExtrasUnlockedAction, kClassActionLogic)

namespace
{
// The notices' show transition, in seconds.
constexpr float kUnlockNoticeShowTime = 0.125f;

std::shared_ptr<CProfile> ActiveProfile()
{
    // A missing manager and a missing active profile both come back as null, so callers need only
    // one test.
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    return profiles ? profiles->GetActiveProfile() : nullptr;
}

// Shows the notice dialog of that class on the action's hierarchy; false after the message when the
// project's dialog hierarchies hold none.
bool ShowUnlockNotice(CActionLogic& action, CProject& project, const char* className, const char* missing)
{
    // The dialog is looked up by its class name as text, so renaming the dialog class without
    // changing the callers' strings ends in the error below.
    std::shared_ptr<CDialog> dialog = project.FindDialog(className);
    if (!dialog)
    {
        TV_LOG_ERROR(1, "%s", missing);
        return false;
    }
    dialog->ShowDialog(action.GetHierarchy(), kUnlockNoticeShowTime);
    return true;
}
} // namespace

bool CSetDifficultyAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Difficulty", &CSetDifficultyAction::m_Difficulty));
    return true;
}

bool CSetDifficultyAction::DoFireAction()
{
    std::shared_ptr<CProfile> profile = ActiveProfile();
    if (!profile)
        return false;
    // The value goes to the profile as configured, with no range check here.
    profile->SetDifficulty(m_Difficulty);
    return true;
}

bool CPushGameProgressAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CPushGameProgressAction::DoFireAction()
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CProject> project =
        hierarchy ? std::dynamic_pointer_cast<CProject>(hierarchy->GetProject()) : nullptr;
    std::shared_ptr<CProject_GameContent> content = project ? project->GetCurrentGameContent() : nullptr;
    if (!content)
        return false;
    // A missing profile is not a failure here: once a content is found the action answers true,
    // whether or not progress was pushed.
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->PushProgress(content->GetContentType());
    return true;
}

bool CCheckBonusChapterUnlockedAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CCheckBonusChapterUnlockedAction::DoFireAction()
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    std::shared_ptr<CProfile> profile = ActiveProfile();
    if (!project || !profile)
        return false;
    // All three must hold: a CE project, the bonus content enabled and its notice not yet shown.
    // With the content enabled and the notice already shown, the action skips the dialog and still
    // answers true, so false means a missing project, profile or dialog, not "nothing to tell".
    if (project->IsCE() && profile->IsCEContentEnabled() && !profile->IsCEContentNotifyShown())
        return ShowUnlockNotice(*this, *project, "CBonusChapterUnlockedDialog",
                                "CCheckBonusChapterUnlockedAction can't find BonusChapterUnlockedDialog!");
    return true;
}

bool CCheckExtrasUnlockedAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CCheckExtrasUnlockedAction::DoFireAction()
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    std::shared_ptr<CProfile> profile = ActiveProfile();
    if (!project || !profile)
        return false;
    // Unlike the bonus chapter check, this one doesn't ask for the edition, so the extras notice
    // can appear in any.
    if (!profile->IsExtrasNotifyShown() && profile->IsExtrasEnabled())
        return ShowUnlockNotice(*this, *project, "CExtrasUnlockedDialog",
                                "CCheckExtrasUnlockedAction can't find CExtrasUnlockedDialog!");
    return true;
}
} // namespace Tovra
