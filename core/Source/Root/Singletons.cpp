#include "core/Source/Particles/CEffectManager.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Console/IInGameConsole.h"

namespace Tovra
{
namespace
{
std::shared_ptr<CProfileManager>& ProfileManagerInstance()
{
    static std::shared_ptr<CProfileManager> instance;
    return instance;
}

std::shared_ptr<CEffectManager>& EffectManagerInstance()
{
    static std::shared_ptr<CEffectManager> instance;
    return instance;
}

// The default console: nothing to shut down.
class CDefaultInGameConsole final : public IInGameConsole
{
public:
    void Shutdown() override {}
};
} // namespace

void CProfileManager::CreateInstance()
{
    if (!ProfileManagerInstance())
        ProfileManagerInstance() = std::make_shared<CProfileManager>();
}

std::shared_ptr<CProfileManager> CProfileManager::GetInstance()
{
    return ProfileManagerInstance();
}

void CProfileManager::ReleaseInstance()
{
    ProfileManagerInstance().reset();
}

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

IInGameConsole* IInGameConsole::GetInstance()
{
    static CDefaultInGameConsole console;
    return &console;
}
} // namespace Tovra
