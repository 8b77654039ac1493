/*
 * Passes scripted commands on to minigames and hidden-object content. Apart from the hidden-object
 * reset, which starts from the action's own hierarchy, each action resolves its one reference when
 * fired and makes a call on the object found. Some answers only say that the call was made, while
 * starting a stage, starting an instance and the hidden-object reset pass on the result of the
 * call. Launching also has a dry-run path that marks the launch without performing it.
 */
#include "core/Source/GameObjects/Actions/CMinigameActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CStageMinigame.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CStartMGAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CResetMGAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CFinishMinigameAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStartNextMgStageAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CStartIHOSInstanceAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CFinishIHOSInstanceAction, kClassActionLogic)
TV_RTTI_IMPLEMENT(CResetHoInstancesAction, kClassActionLogic)

bool CStartMGAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Minigame", &CStartMGAction::m_Minigame)) |
        FieldDescription("Select a Minigame to be started by this action.");
    return true;
}

bool CStartMGAction::DoFireAction()
{
    std::shared_ptr<CBaseMinigame> minigame = m_Minigame.lock();
    if (!minigame)
        return false;
    TV_LOG_INFO(1, "CStartMGAction::DoFireAction - %s", minigame->GetName().c_str());
    // True means that the launch was requested; nothing here checks whether the minigame really
    // began.
    minigame->LaunchGame();
    return true;
}

bool CStartMGAction::DoFakeFireAction()
{
    std::shared_ptr<CBaseMinigame> minigame = m_Minigame.lock();
    if (minigame && !minigame->IsActive() && !minigame->IsFinished())
        MarkMinigameLaunchFired();
    // Also true when the minigame is missing, where DoFireAction would answer false.
    return true;
}

bool CResetMGAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Minigame", &CResetMGAction::m_Minigame));
    return true;
}

bool CResetMGAction::DoFireAction()
{
    // The owner stands in for an unset field, so the same action can be reused inside different
    // minigames without naming one.
    std::shared_ptr<CBaseMinigame> minigame = GetTargetOrOwner(m_Minigame);
    if (!minigame)
        return false;
    minigame->ResetGame();
    return true;
}

bool CFinishMinigameAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CFinishMinigameAction::m_Target));
    return true;
}

bool CFinishMinigameAction::IsGameProgressionAction()
{
    // A dangling target is not progress, even though DoFireAction still reports true for it.
    return m_Target.lock() != nullptr;
}

bool CFinishMinigameAction::DoFireAction()
{
    if (std::shared_ptr<CBaseMinigame> minigame = m_Target.lock())
        minigame->FinishGame();
    return true;
}

bool CStartNextMgStageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Stage minigame", &CStartNextMgStageAction::m_StageMinigame));
    return true;
}

bool CStartNextMgStageAction::IsGameProgressionAction()
{
    return m_StageMinigame.lock() != nullptr;
}

bool CStartNextMgStageAction::DoFireAction()
{
    std::shared_ptr<CStageMinigame> minigame = m_StageMinigame.lock();
    if (!minigame)
        return false;
    // The result is kept so that a refusal is both logged with the minigame's path and returned to
    // the caller.
    const bool started = minigame->StartNextStage();
    if (!started)
        TV_LOG_ERROR(1, "Failed to launch another minigame stage: %s", minigame->GetPath().c_str());
    return started;
}

bool CStartIHOSInstanceAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Instance", &CStartIHOSInstanceAction::m_Instance));
    return true;
}

bool CStartIHOSInstanceAction::DoFireAction()
{
    std::shared_ptr<CIHOSInstance> instance = m_Instance.lock();
    // A missing instance and a refused start give the same false.
    return instance && instance->TryStartInstance();
}

bool CFinishIHOSInstanceAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Instance", &CFinishIHOSInstanceAction::m_Instance));
    return true;
}

bool CFinishIHOSInstanceAction::DoFireAction()
{
    // The field holds a general hierarchy object so that it can name either kind. The instance is
    // tried first; an inventory is asked to end what it shows, and an object of any other kind
    // gives false.
    if (std::shared_ptr<CIHOSInstance> instance = m_Instance.LockAs<CIHOSInstance>())
    {
        instance->FinishInstance();
        return true;
    }
    if (std::shared_ptr<CIHOSInventory> inventory = m_Instance.LockAs<CIHOSInventory>())
    {
        inventory->EndInstance();
        return true;
    }
    return false;
}

bool CResetHoInstancesAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CResetHoInstancesAction::DoFireAction()
{
    // The scope is the hierarchy this action sits in, so moving the action elsewhere changes which
    // scenes are reset.
    return CHOInstance::ResetInstancesInHierarchy(GetHierarchyPtr());
}
} // namespace Tovra
