/*
 * Runs the start-up checks as a small state machine: m_Step holds the check due next, and each
 * check reports whether it put up a notice to wait for. Firing runs the sound check and, if
 * nothing waits, the profile check straight after. A sound notice halts the sequence until its
 * OnHide trigger calls CurrentDialogHiden, which carries on from the stored step.
 */
#include "core/Source/GameObjects/Dialogs/CCheckProfilesAction.h"

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Dialogs/CProfileDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr int32_t kStepSound = 0;
constexpr int32_t kStepProfiles = 1;
} // namespace

bool CCheckProfilesAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunctionDef("CurrentDialogHiden", &CCheckProfilesAction::CurrentDialogHiden));
    return true;
}

// The action list goes on at once; the checks go on by themselves as their notices hide.
bool CCheckProfilesAction::DoFireAction()
{
    m_Step = kStepSound;
    const bool waiting = CheckSoundCard();
    // The step moves on even while a notice is up, because the OnHide callback runs whatever check
    // m_Step then holds; left at kStepSound it would check the sound device again.
    m_Step = kStepProfiles;
    if (!waiting)
        RunRemainingChecks();
    return true;
}

bool CCheckProfilesAction::RunStep()
{
    switch (m_Step)
    {
    case kStepSound:
        return CheckSoundCard();
    case kStepProfiles:
        return CheckProfileList();
    default:
        return false;
    }
}

void CCheckProfilesAction::RunRemainingChecks()
{
    // With a sound device present m_Step comes in as 1, the profile check runs and leaves 2; if
    // nothing waits, the next pass finds no check for 2, raises it to 3 and ends.
    for (;;)
    {
        if (m_Step != kStepSound && m_Step != kStepProfiles)
        {
            ++m_Step;
            return;
        }
        const bool waiting = RunStep();
        ++m_Step;
        if (waiting)
            return;
    }
}

void CCheckProfilesAction::CurrentDialogHiden(const SEventCallInfo& info)
{
    // The connection is dropped first, so a later hide of the same notice does not push the
    // sequence on again.
    if (info.m_Sender)
        info.m_Sender->DisconnectTriggerFrom("OnHide", this, "CurrentDialogHiden");
    if (m_Step != kStepSound && m_Step != kStepProfiles)
    {
        ++m_Step;
        return;
    }
    const bool waiting = RunStep();
    ++m_Step;
    if (!waiting)
        RunRemainingChecks();
}

std::shared_ptr<CDialog> CCheckProfilesAction::FindDialogType(const std::string& className) const
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    std::shared_ptr<CDialog> found = project ? project->FindDialog(className) : nullptr;
    if (!found)
        TV_LOG_ERROR(1, "Failed to find dialog: %s!", className.c_str());
    return found;
}

bool CCheckProfilesAction::CheckSoundCard()
{
    if (SoundServices().m_Device)
        return false;
    std::shared_ptr<CDialog> notice = FindDialogType("CInfoNoSoundCardDialog");
    // A project without the notice counts as a passed check, so the sequence does not wait for a
    // hide that cannot come.
    if (!notice)
        return false;
    notice->ShowDialog(GetHierarchy(), CDialog::kDialogTime);
    notice->ConnectUniqueTriggerTo("OnHide", this, "CurrentDialogHiden");
    return true;
}

// A notice the box puts up reports to the box, not to the action: the action's sequence ends here.
bool CCheckProfilesAction::CheckProfileList()
{
    std::shared_ptr<CProfileDialog> box = CProfileDialog::GetInstance();
    return box && box->CheckProfiles(GetHierarchy());
}
} // namespace Tovra
