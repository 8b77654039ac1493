/*
 * Firing first writes the configured unlocks to the active profile, then goes from the action's
 * hierarchy through its project to the current content, tells that content it is finished and
 * deletes the profile's save files for its kind. Unlocks already written stay even when no content
 * is found and the action answers false.
 */
#include "core/Source/GameObjects/Actions/CPlayerFinishedGameAction.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPlayerFinishedGameAction, kClassActionLogic)

bool CPlayerFinishedGameAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Enable CE Content", &CPlayerFinishedGameAction::m_EnableCEContent) |
                   FieldDescription(""));
    type->AddField(CreateField("", "Enable Extras", &CPlayerFinishedGameAction::m_EnableExtras) |
                   FieldDescription(""));
    return true;
}

bool CPlayerFinishedGameAction::DoFireAction()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    if (!profile)
        return false;
    // The contents open to the player whatever follows; the next profile save keeps them.
    if (m_EnableCEContent)
        profile->EnableCEContent();
    if (m_EnableExtras)
        profile->EnableExtras();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CProject> project =
        hierarchy ? std::dynamic_pointer_cast<CProject>(hierarchy->GetProject()) : nullptr;
    std::shared_ptr<CProject_GameContent> content = project ? project->GetCurrentGameContent() : nullptr;
    if (!content)
        return false;
    // Read before GameFinished runs, so whatever that call changes can't alter which kind of save
    // is deleted.
    const int32_t kind = content->GetContentType();
    content->GameFinished();
    // The answer is the deletion's alone: false here can follow unlocks and a GameFinished that
    // have already taken effect.
    return profiles->DeleteSaveFiles(profile, kind);
}
} // namespace Tovra
