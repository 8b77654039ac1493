#include "core/Source/Minigames/Core/CBaseMinigame.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBaseMinigame, 0)

bool CBaseMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Finished", &CBaseMinigame::m_Finished)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Help Text", &CBaseMinigame::m_HelpText)) | FieldFlags(kFieldLocalized);
    for (const char* list : {"OnStart", "OnFinished"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CBaseMinigame::LaunchGame()
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    if (project && project->GetActiveHierarchy() != std::static_pointer_cast<IHierarchy>(GetHierarchy()))
    {
        m_LaunchOnEnter = true;
        return;
    }
    DoLaunchGame();
}

void CBaseMinigame::DoLaunchGame()
{
    m_LaunchOnEnter = false;
    if (m_Running || m_Finished)
        return;
    m_Running = true;
    FireActions("OnStart");
}

void CBaseMinigame::EnterLocation()
{
    CGameObject::EnterLocation();
    if (m_LaunchOnEnter)
        DoLaunchGame();
}

void CBaseMinigame::FinishGame()
{
    if (!m_Running || m_Finished)
        return;
    m_Running = false;
    m_Finished = true;
    FireActions("OnFinished");
}

void CBaseMinigame::SkipMinigame()
{
    FinishGame();
}

void CBaseMinigame::ResetGame()
{
    TV_LOG_WARNING(1, "Reset function not implemented in this minigame");
}
} // namespace Tovra
