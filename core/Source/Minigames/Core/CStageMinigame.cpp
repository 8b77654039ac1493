#include "core/Source/Minigames/Core/CStageMinigame.h"

#include <string>

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CStageMinigame, 0)

bool CStageMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("", "Stages", &CStageMinigame::m_Stages));
    return true;
}

bool CStageMinigame::StartNextStage()
{
    if (!IsRunning() || IsFinished())
        return false;
    std::shared_ptr<CBaseMinigame> next;
    size_t nextIndex = 0;
    for (size_t index = 0; index < m_Stages.size(); ++index)
    {
        std::shared_ptr<CBaseMinigame> stage = m_Stages[index].lock();
        if (!stage)
            continue;
        if (stage->IsRunning())
            return false;
        if (!next && !stage->IsFinished())
        {
            next = stage;
            nextIndex = index;
        }
    }
    if (!next)
        return false;
    FireActions("OnStageStarted_" + std::to_string(nextIndex));
    next->LaunchGame();
    return true;
}
} // namespace Tovra
