#include "core/Source/Particles/CEffectManager.h"

#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
void CEffectManager::CreateInstance()
{
    if (!SceneServices().m_EffectManager)
        SceneServices().m_EffectManager = std::make_shared<CEffectManager>();
}

std::shared_ptr<CEffectManager> CEffectManager::GetInstance()
{
    return SceneServices().m_EffectManager;
}

void CEffectManager::ReleaseInstance()
{
    SceneServices().m_EffectManager.reset();
}
} // namespace Tovra
