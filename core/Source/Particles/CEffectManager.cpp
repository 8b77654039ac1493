#include "core/Source/Particles/CEffectManager.h"

namespace Tovra
{
namespace
{
std::shared_ptr<CEffectManager>& EffectManagerInstance()
{
    static std::shared_ptr<CEffectManager> instance;
    return instance;
}
} // namespace

void CEffectManager::CreateInstance()
{
    if (!EffectManagerInstance())
        EffectManagerInstance() = std::make_shared<CEffectManager>();
}

std::shared_ptr<CEffectManager> CEffectManager::GetInstance()
{
    return EffectManagerInstance();
}

void CEffectManager::ReleaseInstance()
{
    EffectManagerInstance().reset();
}
} // namespace Tovra
