/*
 * Carries an accepted notice to the project in two steps: OnAccepted only raises m_Accepted, and
 * Hide, once the base has done its part, spends that flag and passes the loading screen on with
 * SetPendingSwitch. ShowDialog clears the flag, so an accept left from an earlier showing can't
 * cause a switch when this one is cancelled. The derived classes supply just the profile mark and
 * the log text.
 */
#include "core/Source/GameObjects/Dialogs/CUnlockedContentDialogs.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/ProjectObjects/CProject_CutSceneWorkingThread.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
bool CUnlockedContentDialog::RegisterNoticeMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Bonus Chapter Loading Screen", &CUnlockedContentDialog::m_LoadingScreen));
    return true;
}

// Also the member routine in CExtrasUnlockedDialog's class record; it fits both because the field
// belongs to their common base.
bool CBonusChapterUnlockedDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    return RegisterNoticeMembers(type);
}

void CUnlockedContentDialog::SetLoadingScreen(const std::shared_ptr<CProject_CutSceneWorkingThread>& node)
{
    m_LoadingScreen = reference_ptr<CProject_CutSceneWorkingThread>(node);
}

void CUnlockedContentDialog::ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float /*seconds*/)
{
    CQuestionDialog::ShowDialog(hierarchy, kDialogTime);
    m_Accepted = false;
    MarkShown();
}

void CUnlockedContentDialog::OnAccepted()
{
    CQuestionDialog::OnAccepted();
    m_Accepted = true;
}

void CUnlockedContentDialog::Hide()
{
    CQuestionDialog::Hide();
    SwitchIfAccepted();
}

void CUnlockedContentDialog::SwitchIfAccepted()
{
    if (!m_Accepted)
        return;
    // Cleared before the checks that can fail, so a missing project or loading screen drops this
    // accept instead of leaving it for the next Hide.
    m_Accepted = false;
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    if (!project)
        return;
    std::shared_ptr<CProject_CutSceneWorkingThread> node = m_LoadingScreen.lock();
    if (!node)
    {
        TV_LOG_ERROR(1, "%s", MissingLoadingScreenMessage());
        return;
    }
    project->SetPendingSwitch(node);
}

void CBonusChapterUnlockedDialog::MarkShown()
{
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetCEContentNotifyShown();
}

void CExtrasUnlockedDialog::MarkShown()
{
    if (std::shared_ptr<CProfile> profile = ActiveProfile())
        profile->SetExtrasNotifyShown();
}
} // namespace Tovra
