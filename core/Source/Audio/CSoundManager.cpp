#include "core/Source/Audio/CSoundManager.h"

#include "core/Source/Audio/CSoundExec.h"
#include "core/Source/RTTI/CConsoleCommands.h"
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

// The "sound" console commands, registered while there is a sound manager.
std::unique_ptr<CConsoleCommands>& SoundCommands()
{
    static std::unique_ptr<CConsoleCommands> commands;
    return commands;
}
} // namespace

void CSoundManager::CreateInstance()
{
    if (SoundManagerInstance())
        return;
    SoundManagerInstance() = std::make_shared<CSoundManager>();
    SoundCommands() = std::make_unique<CConsoleCommands>("sound manager");
    CSoundExec::RegisterCommands(*SoundCommands());
}

std::shared_ptr<CSoundManager> CSoundManager::GetInstance()
{
    return SoundManagerInstance();
}

void CSoundManager::ReleaseInstance()
{
    SoundCommands().reset();
    SoundManagerInstance().reset();
}

void CSoundManager::Play(const std::string& name, float, float)
{
    if (m_LogSounds)
        TV_LOG_INFO(1, "Play sound %s", name.c_str());
}
} // namespace Tovra
