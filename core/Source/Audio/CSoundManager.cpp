#include "core/Source/Audio/CSoundManager.h"

#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
std::shared_ptr<CSoundManager>& SoundManagerInstance()
{
    static std::shared_ptr<CSoundManager> instance;
    return instance;
}
} // namespace

void CSoundManager::CreateInstance()
{
    if (!SoundManagerInstance())
        SoundManagerInstance() = std::make_shared<CSoundManager>();
}

std::shared_ptr<CSoundManager> CSoundManager::GetInstance()
{
    return SoundManagerInstance();
}

void CSoundManager::ReleaseInstance()
{
    SoundManagerInstance().reset();
}

void CSoundManager::Play(const std::string& name, float, float)
{
    if (m_LogSounds)
        TV_LOG_INFO(1, "Play sound %s", name.c_str());
}
} // namespace Tovra
