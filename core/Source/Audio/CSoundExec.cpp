/*
 * Connects the typed "sound" commands to the audio code. RegisterCommands binds names to the
 * static functions below, and each of those looks up its target when it is called: the mute pair
 * goes to the audio device, the others go to the sound manager. With no target present a command
 * does nothing, so the commands keep no pointer that could outlive a restart of the sound system.
 */
#include "core/Source/Audio/CSoundExec.h"

#include <algorithm>

#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/RTTI/CConsoleCommands.h"

namespace Tovra
{
namespace
{
// Bounds a fade typed at the console to 0 to 100 seconds: -3 becomes 0 and 250 becomes 100.
float ClampFade(float seconds)
{
    return std::clamp(seconds, 0.0f, 100.0f);
}
} // namespace

TV_RTTI_IMPLEMENT(CSoundExec, kConsoleCommandClassFlags)

bool CSoundExec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetConsoleAlias("sound");
    return true;
}

// Where a name has two forms, the cast picks the overload, since the address of an overloaded
// function is ambiguous by itself. A new overload of a command such as loaddata would make its
// bare address ambiguous and need the same cast.
void CSoundExec::RegisterCommands(CConsoleCommands& commands)
{
    const std::shared_ptr<CClassTypeInfo>& sound = GetStaticTypeInfo();
    commands.Add(sound, "mute", static_cast<void (*)()>(&CSoundExec::mute)) |
        FunctionHelp("mute all sounds with 2 sec fadeout time");
    commands.Add(sound, "mute", static_cast<void (*)(float)>(&CSoundExec::mute)) |
        FunctionHelp("mute all sounds with given fadeout time");
    commands.Add(sound, "unmute", static_cast<void (*)()>(&CSoundExec::unmute)) |
        FunctionHelp("unmute all sounds with 2 sec fadeout time");
    commands.Add(sound, "unmute", static_cast<void (*)(float)>(&CSoundExec::unmute)) |
        FunctionHelp("unmute all sounds with given fadeout time");
    commands.Add(sound, "reloadsounds", &CSoundExec::reloadsounds) | FunctionHelp("reload sounds data");
    commands.Add(sound, "logsounds", static_cast<void (*)()>(&CSoundExec::logsounds)) |
        FunctionHelp("toggle logging sound manager debug info");
    commands.Add(sound, "logsounds", static_cast<void (*)(bool)>(&CSoundExec::logsounds)) |
        FunctionHelp("enable/disable logging sound manager debug info");
    commands.Add(sound, "logwork", static_cast<void (*)()>(&CSoundExec::logwork)) |
        FunctionHelp("toggle logging sound containers working debug info");
    commands.Add(sound, "logwork", static_cast<void (*)(bool)>(&CSoundExec::logwork)) |
        FunctionHelp("enable/disable logging sound containers working debug info");
    commands.Add(sound, "loaddata", &CSoundExec::loaddata) | FunctionHelp("load sound samples data");
    commands.Add(sound, "unloaddata", &CSoundExec::unloaddata) | FunctionHelp("unload sound samples data");
    commands.Add(sound, "setfilter", &CSoundExec::setfilter) |
        FunctionHelp("set regex filter for allowed sounds");
}

void CSoundExec::mute()
{
    mute(2.0f);
}

void CSoundExec::mute(float fadeSeconds)
{
    if (std::shared_ptr<IAudioDevice> device = IAudioDevice::GetInstance())
        device->Mute(kConsoleMuteRequester, ClampFade(fadeSeconds));
}

void CSoundExec::unmute()
{
    unmute(2.0f);
}

// Must name the same requester as mute, because that is the request being taken back; mutes asked
// for under other requesters are not addressed here.
void CSoundExec::unmute(float fadeSeconds)
{
    if (std::shared_ptr<IAudioDevice> device = IAudioDevice::GetInstance())
        device->Unmute(kConsoleMuteRequester, ClampFade(fadeSeconds));
}

void CSoundExec::reloadsounds()
{
    // GetInstance is also null when the installed manager is of another class than CSoundManager,
    // and the command then has no effect.
    if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
        manager->ReloadAllSounds();
}

void CSoundExec::logsounds()
{
    if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
        manager->ToggleLogPlayingSounds();
}

void CSoundExec::logsounds(bool on)
{
    if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
        manager->SetLogPlayingSounds(on);
}

void CSoundExec::logwork()
{
    if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
        manager->ToggleLogSoundWork();
}

void CSoundExec::logwork(bool on)
{
    if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
        manager->SetLogSoundWork(on);
}

void CSoundExec::loaddata()
{
    if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
        manager->LoadAllData();
}

void CSoundExec::unloaddata()
{
    if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
        manager->UnloadAllData();
}

// The pattern is checked when a sound is about to start, so sounds that are already playing go on.
void CSoundExec::setfilter(const std::string& pattern)
{
    if (std::shared_ptr<CSoundManager> manager = CSoundManager::GetInstance())
        manager->SetSoundFilter(pattern);
}
} // namespace Tovra
