/*
 * Plays sounds by name and carries them from frame to frame. A name is loaded once into a template
 * in m_LoadedSounds; playing it clones the template and puts the copy in m_PlayingInstances, which
 * owns it. A copy that has ended moves to m_StoppedInstances, which holds it weakly, so it goes
 * away unless someone else keeps it. Update drives the ambient fade, the moves between the two
 * lists, the playing sounds and the scheduled stops. The manager itself sits in the SoundServices
 * record, where the log hooks and console commands look it up.
 */
#include "core/Source/Audio/CSoundManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Source/Audio/CSoundExec.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/SoundScript.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// The "sound" console commands, registered while there is a sound manager.
std::unique_ptr<CConsoleCommands>& SoundCommands()
{
    // Built on first use, so it does not depend on the order in which static objects of other
    // source files are set up.
    static std::unique_ptr<CConsoleCommands> commands;
    return commands;
}

// The write flags of the sound debug log: a new text file.
constexpr uint32_t kDebugStreamWriteFlags = 8;

bool IsSoundWordCharacter(char c)
{
    // The cast matters for bytes above 127: where char is signed they are negative, which isalnum
    // does not accept.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsSoundCommandCharacter(char c)
{
    // The dot and the minus keep a number such as -0.5 in one word.
    return IsSoundWordCharacter(c) || c == '.' || c == '-';
}

// A word boundary lies between a word character and a character that is not one (the ends count as not).
bool IsWordBoundary(const std::string& text, size_t position)
{
    const bool before = position > 0 && IsSoundWordCharacter(text[position - 1]);
    const bool after = position < text.size() && IsSoundWordCharacter(text[position]);
    return before != after;
}

} // namespace

// Cuts a command line into words: "logwork 1" gives "logwork" and "1". A run is cut back to its
// last word boundary, so "foo--" gives "foo", while "--foo" stays whole because it ends in a word
// character.
std::vector<std::string> SplitSoundCommandWords(const std::string& line)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < line.size())
    {
        if (!IsSoundCommandCharacter(line[start]))
        {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < line.size() && IsSoundCommandCharacter(line[end]))
            ++end;
        // The longest run that ends at a word boundary, as a greedy match gives back characters.
        size_t matched = end;
        // Stops at start at the latest, which means the rest of the run holds no usable boundary.
        while (matched > start && !IsWordBoundary(line, matched))
            --matched;
        if (matched > start)
        {
            words.push_back(line.substr(start, matched - start));
            start = matched;
        }
        else
        {
            // Taken for a run such as "--", which has no word character in it; stepping by one
            // character keeps the loop moving.
            ++start;
        }
    }
    return words;
}

// ---- The work log hooks of the script tree ---------------------------------------------------------------

// Read once per log line of every playing node: a plain look at the record's entry, no reference taken.
bool IsSoundWorkLogged()
{
    const ISoundManager* manager = SoundServices().m_SoundManager.get();
    return manager != nullptr && manager->IsLoggingSoundWork();
}

bool IsSoundDebugLogOpen()
{
    // The bare pointer is good for this call only, as the record may get another manager or none
    // afterwards.
    const ISoundManager* manager = SoundServices().m_SoundManager.get();
    return manager != nullptr && manager->IsDebugLogOpen();
}

void WriteSoundDebugLine(const std::string& line)
{
    if (ISoundManager* manager = SoundServices().m_SoundManager.get())
        manager->WriteDebugLine(line);
}

// ---- The record's entry ----------------------------------------------------------------------------------

void CSoundManager::CreateInstance()
{
    // A sound manager a test installed in the record stays, whatever its class; the commands reach it.
    std::shared_ptr<ISoundManager>& entry = SoundServices().m_SoundManager;
    if (!entry)
        entry = std::make_shared<CSoundManager>();
    // A second call with the commands in place registers nothing twice.
    if (!SoundCommands())
    {
        SoundCommands() = std::make_unique<CConsoleCommands>("sound manager");
        CSoundExec::RegisterCommands(*SoundCommands());
    }
}

std::shared_ptr<CSoundManager> CSoundManager::GetInstance()
{
    // Null both when there is no manager and when the record holds one of another class, so
    // callers have to check.
    return std::dynamic_pointer_cast<CSoundManager>(SoundServices().m_SoundManager);
}

void CSoundManager::ReleaseInstance()
{
    // The commands go before the manager, so that none is still on offer once the manager has left
    // the record.
    SoundCommands().reset();
    SoundServices().m_SoundManager.reset();
}

void CSoundManager::UpdateInstance(float frameTime)
{
    // The local pointer keeps the manager alive to the end of its update, even if something in
    // that frame releases the record's entry.
    if (std::shared_ptr<ISoundManager> manager = SoundServices().m_SoundManager)
        manager->Update(frameTime);
}

CSoundManager::CSoundManager() = default;
CSoundManager::~CSoundManager() = default;

// ---- Loading ---------------------------------------------------------------------------------------------

bool CSoundManager::IsRefusedByFilter(const std::string& name) const
{
    // An empty filter lets every name through. With a filter set but no regex matcher in the
    // record, every name is refused.
    if (m_SoundFilter.empty())
        return false;
    const SSoundServices& services = SoundServices();
    return !services.m_RegexMatch || !services.m_RegexMatch(m_SoundFilter, name);
}

std::shared_ptr<CSoundInstance> CSoundManager::DoLoadSound(const std::shared_ptr<IStreamReader>& stream,
                                                           const std::string& name)
{
    if (!stream)
        return nullptr;
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->Load(stream, 0);
    // The load's outcome is read from the root: an empty element name means that no usable
    // document came out of the stream.
    if (std::string(root->GetName()).empty())
    {
        TV_LOG_ERROR(1, "Failed to create xml for file %s", name.c_str());
        WriteDebugLine(Format("E:Failed to create xml for file %s", name.c_str()));
        return nullptr;
    }
    std::shared_ptr<CSoundInstance> instance = std::make_shared<CSoundInstance>();
    if (!instance->Load(root.get()))
    {
        TV_LOG_ERROR(1, "Failed to load sound %s", name.c_str());
        WriteDebugLine(Format("E:Failed to load sound %s", name.c_str()));
        return nullptr;
    }
    // Set before the warning below, which takes the name from the instance.
    instance->SetName(name);
    WarnOfLeftOutSampleFiles(*instance);
    if (m_LogPlayingSounds)
        TV_LOG_INFO(1, "Sound %s loaded", name.c_str());
    return instance;
}

void CSoundManager::WarnOfLeftOutSampleFiles(const CSoundInstance& instance)
{
    if (instance.GetLeftOutSampleFiles() > 0)
        TV_LOG_WARNING(1, "Sound script %s has more than %u sample files: the %u after them are left out",
                       instance.GetName().c_str(), kMaxSoundScriptSampleFiles, instance.GetLeftOutSampleFiles());
}

// The flag silences only the message for a file that is missing or does not open. A file that
// opens but fails to parse or load is reported by the other overload in either case. An empty name
// gives null without a message.
std::shared_ptr<CSoundInstance> CSoundManager::DoLoadSound(const std::string& name, bool logMissing)
{
    if (name.empty())
        return nullptr;
    const std::shared_ptr<IFileSystem>& files = SoundServices().m_FileSystem;
    if (files && files->FileExists(name))
    {
        if (std::shared_ptr<IStreamReader> stream = files->OpenStream(name))
            return DoLoadSound(stream, name);
    }
    if (logMissing)
        TV_LOG_ERROR(1, "Failed to open file %s", name.c_str());
    return nullptr;
}

// Does not look at the file itself, so a wrong file name still yields an instance here.
std::shared_ptr<CSoundInstance> CSoundManager::DoLoadSample(const std::string& name, bool)
{
    if (name.empty())
        return nullptr;
    std::shared_ptr<CSoundInstance> instance = std::make_shared<CSoundInstance>();
    instance->SetSampleFile(name);
    instance->SetName(name);
    if (m_LogPlayingSounds)
        TV_LOG_INFO(1, "Sound %s loaded", name.c_str());
    return instance;
}

std::shared_ptr<CSoundInstance> CSoundManager::FindLoadedSound(const std::string& name) const
{
    auto found = m_LoadedSounds.find(name);
    // The entry can be present with a null pointer after ForgetSound, which callers see as not
    // loaded.
    return found != m_LoadedSounds.end() ? found->second : nullptr;
}

// Scripts and samples share one map, so the first successful load of a name decides which kind it
// is, and a later request of the other kind gets that same template. A failed load is not stored,
// so the next request tries again.
std::shared_ptr<CSoundInstance> CSoundManager::LoadTemplate(const std::string& name, bool logMissing,
                                                            bool sampleFile)
{
    if (name.empty())
        return nullptr;
    if (std::shared_ptr<CSoundInstance> loaded = FindLoadedSound(name))
        return loaded;
    std::shared_ptr<CSoundInstance> instance =
        sampleFile ? DoLoadSample(name, logMissing) : DoLoadSound(name, logMissing);
    if (instance)
        m_LoadedSounds[name] = instance;
    return instance;
}

std::shared_ptr<CSoundInstance> CSoundManager::LoadSound(const std::string& name, bool logMissing)
{
    return LoadTemplate(name, logMissing, false);
}

std::shared_ptr<CSoundInstance> CSoundManager::LoadSample(const std::string& name, bool logErrors)
{
    return LoadTemplate(name, logErrors, true);
}

bool CSoundManager::ForgetSound(const std::string& name)
{
    auto found = m_LoadedSounds.find(name);
    if (found == m_LoadedSounds.end() || !found->second)
        return false;
    // Keeps the key and drops just the pointer. Copies that are playing do not depend on the
    // template and go on; a second call for the same name returns false until it is loaded again.
    found->second.reset();
    return true;
}

// Loads the script again into the existing template, so pointers held to it stay valid. The new
// file is opened and parsed before the old data is unloaded: if it is missing or has no root
// element, the template keeps what it had. A name that is not loaded is simply loaded.
std::shared_ptr<CSoundInstance> CSoundManager::ReloadSound(const std::string& name)
{
    std::shared_ptr<CSoundInstance> loaded = FindLoadedSound(name);
    if (!loaded)
        return LoadSound(name, true);
    const std::shared_ptr<IFileSystem>& files = SoundServices().m_FileSystem;
    std::shared_ptr<IStreamReader> stream = files ? files->OpenStream(name) : nullptr;
    if (!stream)
        return nullptr;
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->Load(stream, 0);
    if (std::string(root->GetName()).empty())
        return nullptr;
    loaded->UnloadData();
    if (!loaded->Load(root.get()))
        return nullptr;
    WarnOfLeftOutSampleFiles(*loaded);
    loaded->LoadData();
    return loaded;
}

void CSoundManager::ReloadAllSounds()
{
    // ReloadSound may write to the map through LoadTemplate, so the walk goes over a copy of the
    // names.
    std::vector<std::string> names;
    names.reserve(m_LoadedSounds.size());
    for (const auto& entry : m_LoadedSounds)
        names.push_back(entry.first);
    for (const std::string& name : names)
        ReloadSound(name);
}

// Does a full load and throws the result away. The template map is left alone, and a failure is
// logged.
bool CSoundManager::CanLoadSound(const std::string& name)
{
    return DoLoadSound(name, true) != nullptr;
}

// ---- Playing ---------------------------------------------------------------------------------------------

bool CSoundManager::IsOverInstanceLimit(const CSoundInstance& instance) const
{
    // The copy about to be played is already in the count, as is the template: with two copies
    // alive, a third play is judged at 4. A stopped copy that someone still holds counts too,
    // since only destruction lowers the number. A refused copy leaves the count when the caller
    // drops it.
    if (instance.GetInstanceCount() <= kMaxInstancesPerSound)
        return false;
    TV_LOG_ERROR(1, "More than 10 instances of sound '%s' are playing already - skipping play!",
                 instance.GetName().c_str());
    return true;
}

// The common end of the play functions. It starts the very object it is given and makes no copy,
// so callers that play a template clone it first. Null comes back for a null instance, a filtered
// name or a sound over its limit.
std::shared_ptr<CSoundInstance> CSoundManager::PlaySound(const std::shared_ptr<CSoundInstance>& instance,
                                                         bool loadData)
{
    if (!instance || IsRefusedByFilter(instance->GetName()))
        return nullptr;
    if (IsOverInstanceLimit(*instance))
        return nullptr;
    // The low 16 bits of the counter, so ids repeat after 65536 plays; from 32768 on they are
    // negative in an int16_t, 40000 becoming -25536.
    instance->SetPlayId(static_cast<int16_t>(m_PlayCounter & 0xFFFF));
    ++m_PlayCounter;
    if (loadData)
        instance->LoadData();
    // Both factors are in place before Play, so the sound does not begin at a wrong volume. The
    // voiceover flag must be set by this point, as it picks the master volume.
    instance->SetMasterFactor(instance->IsVoiceover() ? m_VoiceoverMasterVolume : m_MasterVolume);
    instance->SetAmbientFactor(m_AmbientMasterVolume);
    instance->Play();
    m_PlayingInstances.push_back(instance);
    if (m_LogPlayingSounds)
        TV_LOG_INFO(1, "Playing sound '%s' (%f,%f)", instance->GetName().c_str(), m_MasterVolume,
                    m_AmbientMasterVolume);
    return instance;
}

std::shared_ptr<CSoundInstance> CSoundManager::PlayInstance(const std::shared_ptr<CSoundInstance>& instance)
{
    if (!instance || IsRefusedByFilter(instance->GetName()))
        return nullptr;
    std::shared_ptr<CSoundInstance> copy = std::static_pointer_cast<CSoundInstance>(instance->Clone(true));
    // Clone copies the manager's pause flag, and a copy of a paused sound would otherwise start
    // without ever advancing.
    copy->SetManagerPause(false);
    return PlaySound(copy, false);
}

std::shared_ptr<CSoundInstance> CSoundManager::Play(const std::string& name, bool takeBack)
{
    if (IsRefusedByFilter(name))
        return nullptr;
    return DoPlay(name, takeBack, true);
}

std::shared_ptr<CSoundInstance> CSoundManager::FindOrLoadForPlay(const std::string& name, bool logMissing)
{
    if (std::shared_ptr<CSoundInstance> loaded = FindLoadedSound(name))
        return loaded;
    // Disabled sounds still play what is loaded, but load nothing new.
    return m_SoundsDisabled ? nullptr : LoadSound(name, logMissing);
}

// With takeBack, a sound of this name whose stop is still pending is returned as it is, playing on
// instead of starting over. That works until the next unpaused Update, which carries the stops
// out. Otherwise a fresh copy of the template is made and started.
std::shared_ptr<CSoundInstance> CSoundManager::DoPlay(const std::string& name, bool takeBack, bool logMissing)
{
    if (name.empty() || IsRefusedByFilter(name))
        return nullptr;
    if (takeBack)
    {
        if (std::shared_ptr<CSoundInstance> kept = TakeScheduledStop(name))
            return kept;
    }
    const std::shared_ptr<CSoundInstance> loaded = FindOrLoadForPlay(name, logMissing);
    if (!loaded)
        return nullptr;
    return PlaySound(std::static_pointer_cast<CSoundInstance>(loaded->Clone(false)), true);
}

std::shared_ptr<CSoundInstance> CSoundManager::PlayVoiceover(const std::string& name, bool logMissing)
{
    if (name.empty() || IsRefusedByFilter(name))
        return nullptr;
    const std::shared_ptr<CSoundInstance> loaded = FindOrLoadForPlay(name, logMissing);
    if (!loaded)
        return nullptr;
    std::shared_ptr<CSoundInstance> copy = std::static_pointer_cast<CSoundInstance>(loaded->Clone(false));
    // Has to come before PlaySound, which reads the flag to choose between the two master volumes.
    copy->SetVoiceover(true);
    return PlaySound(copy, true);
}

// Plays a script given as text. The result is no template and is not stored under a name, so each
// call parses again and plays the parsed object itself. The filter sees the fixed name given here.
// A text that fails to load becomes a null instance, which PlaySound turns into a null result.
std::shared_ptr<CSoundInstance> CSoundManager::PlayScriptText(const std::string& text)
{
    std::shared_ptr<IStream> memory =
        MemoryStream::CreateFromData(text.data(), static_cast<uint32_t>(text.size()), false, "Sound");
    std::shared_ptr<CSoundInstance> instance = DoLoadSound(StreamReader::Create(memory), "CustomGivenSound");
    return PlaySound(instance, true);
}

std::shared_ptr<CSoundInstance> CSoundManager::PlaySample(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;
    std::shared_ptr<CSoundInstance> loaded = FindLoadedSound(fileName);
    if (!loaded && !m_SoundsDisabled)
        loaded = LoadSample(fileName, false);
    if (!loaded)
        return nullptr;
    return PlaySound(std::static_pointer_cast<CSoundInstance>(loaded->Clone(false)), true);
}

// With fadeOut the sounds are told to end and stay in the playing list until Update finds them
// finished; without it they stop and leave the list at once. Copies of the same name are treated
// alike.
void CSoundManager::StopSound(const std::string& name, bool fadeOut)
{
    for (size_t i = 0; i < m_PlayingInstances.size();)
    {
        // A copy of the pointer, because the erase below removes the list's own and the instance
        // must last through this pass.
        const std::shared_ptr<CSoundInstance> instance = m_PlayingInstances[i];
        if (instance->GetName() != name)
        {
            ++i;
            continue;
        }
        if (fadeOut)
        {
            instance->ForceEnd();
            ++i;
            continue;
        }
        m_StoppedInstances.push_back(instance);
        instance->Stop();
        // The index stays, as the next element has moved into its place: stopping A in A, B, A
        // removes the first A, steps over B and removes the second A.
        m_PlayingInstances.erase(m_PlayingInstances.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CSoundManager::StopAllSounds()
{
    for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
    {
        instance->Stop();
        m_StoppedInstances.push_back(instance);
    }
    // Drops the owning pointers. The weak entries made above survive as live sounds only where
    // someone else holds the instance.
    m_PlayingInstances.clear();
}

void CSoundManager::DisableSounds()
{
    StopAllSounds();
    // From here on, plays by name or sample file use templates that are already loaded and load no
    // new ones.
    m_SoundsDisabled = true;
}

void CSoundManager::SetSoundsActive(bool active)
{
    const bool paused = !active;
    // Acts on a change only, so repeated calls with the same value do not pause or resume the
    // sounds again.
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    // On resume, a sound held by PauseAllSounds stays paused, because CSoundInstance::Pause
    // ignores the call while the manager's flag is set.
    for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
        instance->Pause(paused);
}

void CSoundManager::ForceEndAllSounds()
{
    ++m_ForceEndAllCount;
    if (m_LogPlayingSounds)
    {
        TV_LOG_INFO(1, "Force end for all %d sounds", static_cast<int32_t>(m_PlayingInstances.size()));
        DisplayStats();
    }
    for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
        instance->ForceEnd();
}

// Unlike SetSoundsActive, this leaves Update running: the ambient fade and the scheduled stops go
// on, while each paused instance skips its own update.
void CSoundManager::PauseAllSounds(bool paused)
{
    m_AllPaused = paused;
    for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
        instance->SetManagerPause(paused);
}

// Marks a sound to be ended by the next unpaused Update instead of now, which gives Play the
// chance to take it back. The entry is weak and does not keep the sound alive. Null, sounds
// already ending and sounds already scheduled are ignored.
void CSoundManager::ScheduleStop(const std::shared_ptr<CSoundInstance>& instance)
{
    if (!instance || instance->IsForceEnded())
        return;
    for (const std::weak_ptr<CSoundInstance>& entry : m_ScheduledStops)
    {
        // An expired entry locks to null and cannot match, as the instance was checked above.
        if (entry.lock() == instance)
            return;
    }
    m_ScheduledStops.push_back(instance);
}

std::shared_ptr<CSoundInstance> CSoundManager::TakeScheduledStop(const std::string& name)
{
    for (size_t i = 0; i < m_ScheduledStops.size(); ++i)
    {
        std::shared_ptr<CSoundInstance> instance = m_ScheduledStops[i].lock();
        if (instance && !instance->IsForceEnded() && instance->GetName() == name)
        {
            // Removing the entry is what cancels the stop. The loop is left right after, so the
            // shifted indices do not matter.
            m_ScheduledStops.erase(m_ScheduledStops.begin() + static_cast<std::ptrdiff_t>(i));
            return instance;
        }
    }
    return nullptr;
}

// ---- Volumes ---------------------------------------------------------------------------------------------

void CSoundManager::SetMasterVolume(float volume)
{
    // Kept between 0 and 1: a request for 1.5 gives 1.
    m_MasterVolume = std::clamp(volume, 0.0f, 1.0f);
    for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
    {
        if (!instance->IsVoiceover())
            instance->SetMasterFactor(m_MasterVolume);
    }
    // Stopped sounds get the new volume too, since their holder may start one again, and Update
    // then takes it back into the playing list without setting its volume.
    for (const std::weak_ptr<CSoundInstance>& entry : m_StoppedInstances)
    {
        std::shared_ptr<CSoundInstance> instance = entry.lock();
        if (instance && !instance->IsVoiceover())
            instance->SetMasterFactor(m_MasterVolume);
    }
}

// The counterpart of SetMasterVolume for voiceovers; the flag decides which of the two reaches a
// sound, so the groups do not overlap.
void CSoundManager::SetVoiceoverMasterVolume(float volume)
{
    m_VoiceoverMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
    {
        if (instance->IsVoiceover())
            instance->SetMasterFactor(m_VoiceoverMasterVolume);
    }
    for (const std::weak_ptr<CSoundInstance>& entry : m_StoppedInstances)
    {
        std::shared_ptr<CSoundInstance> instance = entry.lock();
        if (instance && instance->IsVoiceover())
            instance->SetMasterFactor(m_VoiceoverMasterVolume);
    }
}

void CSoundManager::SetAmbientMasterVolume(float volume, float seconds)
{
    if (m_LogPlayingSounds)
        TV_LOG_INFO(1, "SetAmbientMasterVolume( %f , %f )", volume, seconds);
    // A value that is not a number would stay in every ambient sound's volume.
    if (!std::isfinite(volume))
        return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // An equal volume takes the immediate path below, which also cancels a fade still under way. A
    // speed of zero means that no fade is running, so it could not stand for a fade without
    // distance.
    if (seconds > 0.0f && m_AmbientMasterVolume != volume)
    {
        // Signed change per second: from 1.0 to 0.2 over 4 seconds gives -0.2. A fade started
        // during another one sets off from the volume reached so far, without a jump.
        m_AmbientFadeSpeed = (volume - m_AmbientMasterVolume) / seconds;
        m_AmbientTargetVolume = volume;
        return;
    }
    m_AmbientFadeSpeed = 0.0f;
    m_AmbientTargetVolume = volume;
    ApplyAmbientMasterVolume(volume);
}

float CSoundManager::GetAmbientMasterVolume() const
{
    // During a fade this reports where the volume is going, not what is heard at the moment.
    return m_AmbientFadeSpeed != 0.0f ? m_AmbientTargetVolume : m_AmbientMasterVolume;
}

void CSoundManager::ApplyAmbientMasterVolume(float volume)
{
    m_AmbientMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    // No check for ambient sounds is needed, because CSoundInstance::SetAmbientFactor leaves the
    // factor of others at 1.
    for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
        instance->SetAmbientFactor(m_AmbientMasterVolume);
    for (const std::weak_ptr<CSoundInstance>& entry : m_StoppedInstances)
    {
        if (std::shared_ptr<CSoundInstance> instance = entry.lock())
            instance->SetAmbientFactor(m_AmbientMasterVolume);
    }
}

// ---- The frame -------------------------------------------------------------------------------------------

void CSoundManager::DrawDebugOverlay()
{
    const SSoundServices& services = SoundServices();
    if (!services.m_IsDebugFlagSet || !services.m_DrawDebugText ||
        !services.m_IsDebugFlagSet(kDebugFlagPlayingSounds))
        return;
    static constexpr color kPlayingColor{1.0f, 1.0f, 0.0f, 1.0f};
    static constexpr color kPausedColor{1.0f, 0.5f, 0.0f, 1.0f};
    // Two passes: the playing ones under their heading, then the paused ones under theirs.
    for (const bool paused : {false, true})
    {
        bool headed = false;
        for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
        {
            if (instance->IsPausedByManager() != paused)
                continue;
            const color& value = paused ? kPausedColor : kPlayingColor;
            // The heading waits for the first sound of its group, so an empty group draws nothing.
            if (!headed)
            {
                services.m_DrawDebugText(paused ? "PAUSED SOUNDS:" : "PLAYING SOUNDS:", value, 1.0f);
                headed = true;
            }
            services.m_DrawDebugText(instance->GetName(), value, 1.0f);
        }
    }
}

// One frame of sound. While the sounds are inactive only the overlay, the frame time and the
// counter are kept up. Otherwise the order matters: the ambient volume is settled first, restarted
// sounds rejoin before the playing ones advance, and scheduled stops come last.
void CSoundManager::Update(float frameTime)
{
    DrawDebugOverlay();
    m_LastFrameTime = frameTime;
    ++m_UpdateCount;
    if (m_Paused)
        return;
    if (m_AmbientFadeSpeed != 0.0f)
    {
        const float step = m_AmbientFadeSpeed * frameTime;
        float current = m_AmbientMasterVolume;
        // Lands on the target instead of passing it: at 0.25 with target 0.2 and a step of -0.1,
        // the 0.05 left is less than the step, so the volume becomes 0.2 and the fade ends.
        if (std::fabs(m_AmbientTargetVolume - current) < std::fabs(step))
        {
            current = m_AmbientTargetVolume;
            m_AmbientFadeSpeed = 0.0f;
        }
        else
        {
            current += step;
        }
        ApplyAmbientMasterVolume(current);
    }
    for (size_t i = 0; i < m_StoppedInstances.size();)
    {
        std::shared_ptr<CSoundInstance> instance = m_StoppedInstances[i].lock();
        if (!instance)
        {
            m_StoppedInstances.erase(m_StoppedInstances.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else if (instance->IsPlaying())
        {
            // The holder of a stopped sound has started it again. It rejoins before the loop
            // below, so it already advances in this frame.
            m_PlayingInstances.push_back(instance);
            m_StoppedInstances.erase(m_StoppedInstances.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
        {
            ++i;
        }
    }
    for (size_t i = 0; i < m_PlayingInstances.size();)
    {
        CSoundInstance& instance = *m_PlayingInstances[i];
        instance.Update(frameTime);
        if (instance.IsPlaying())
        {
            ++i;
            continue;
        }
        // The weak entry has to be made before the erase, which may destroy the instance and moves
        // another one to this index. If nobody else holds the sound, the entry expires and the
        // next unpaused Update removes it.
        m_StoppedInstances.push_back(m_PlayingInstances[i]);
        m_PlayingInstances.erase(m_PlayingInstances.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!m_ScheduledStops.empty())
    {
        // Ending a sound may schedule others; those wait for the next update.
        std::vector<std::weak_ptr<CSoundInstance>> stops;
        stops.swap(m_ScheduledStops);
        for (const std::weak_ptr<CSoundInstance>& entry : stops)
        {
            // A sound destroyed or no longer held since it was scheduled is skipped.
            if (std::shared_ptr<CSoundInstance> instance = entry.lock())
                instance->ForceEnd();
        }
    }
}

// ---- Data, files, logs and commands ----------------------------------------------------------------------

void CSoundManager::UnloadSoundData(const std::shared_ptr<CSoundInstance>& instance)
{
    if (instance)
        instance->UnloadData();
}

void CSoundManager::UnloadAllData()
{
    for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
        instance->UnloadData();
    for (const std::weak_ptr<CSoundInstance>& entry : m_StoppedInstances)
    {
        if (std::shared_ptr<CSoundInstance> instance = entry.lock())
            instance->UnloadData();
    }
    // Templates are included here but not in LoadAllData; a copy played by name loads its data in
    // PlaySound.
    for (const auto& entry : m_LoadedSounds)
    {
        if (entry.second)
            entry.second->UnloadData();
    }
}

void CSoundManager::LoadAllData()
{
    for (const std::shared_ptr<CSoundInstance>& instance : m_PlayingInstances)
        instance->LoadData();
    for (const std::weak_ptr<CSoundInstance>& entry : m_StoppedInstances)
    {
        if (std::shared_ptr<CSoundInstance> instance = entry.lock())
            instance->LoadData();
    }
}

// Appends the sample files a sound uses to the list. A sound that is not loaded is read for this
// call and not kept as a template. The result is true even if the sound could not be loaded, so a
// caller tells that case by the list not having grown.
bool CSoundManager::GetSoundFiles(const std::string& name, std::vector<std::string>& files, bool adjustForPlatform)
{
    std::shared_ptr<CSoundInstance> instance = FindLoadedSound(name);
    if (!instance)
        instance = DoLoadSound(name, false);
    if (!instance)
        return true;
    // Names the caller already had in the list lie before this index and are not rewritten.
    const size_t first = files.size();
    instance->GatherFileNames(files);
    if (!adjustForPlatform || !SoundServices().m_PrefersCafFiles)
        return true;
    for (size_t i = first; i < files.size(); ++i)
    {
        std::string& file = files[i];
        // The comparison ignores case, so "hit.WAV" becomes "hit.caf". A name that is just ".wav"
        // has no more than four characters and stays.
        if (file.size() > 4 && CompareNoCase(file.c_str() + file.size() - 4, ".wav") == 0)
            file.replace(file.size() - 4, 4, ".caf");
    }
    return true;
}

void CSoundManager::SetDebugStream(const std::shared_ptr<IStreamWriter>& stream)
{
    m_DebugStream = stream;
}

void CSoundManager::WriteDebugLine(const std::string& line)
{
    // Lines are dropped silently when no stream is set or its owner has let it go.
    if (std::shared_ptr<IStreamWriter> stream = m_DebugStream.lock())
    {
        stream->WriteText(line);
        stream->WriteText("\r\n");
    }
}

void CSoundManager::DisplayStats()
{
    TV_LOG_INFO(1, "m_SoundsDisabled = %d", m_SoundsDisabled ? 1 : 0);
    TV_LOG_INFO(1, "m_Paused = %d", m_Paused ? 1 : 0);
    TV_LOG_INFO(1, "m_LogPlayingSounds = %d", m_LogPlayingSounds ? 1 : 0);
    TV_LOG_INFO(1, "m_LogSoundWork = %d", m_LogSoundWork ? 1 : 0);
    TV_LOG_INFO(1, "MasterVolume = %f", m_MasterVolume);
    TV_LOG_INFO(1, "AmbientMasterVolume = %f", m_AmbientMasterVolume);
    TV_LOG_INFO(1, "VoiceoverMasterVolume = %f", m_VoiceoverMasterVolume);
    TV_LOG_INFO(1, "Number of playing sounds: %d", static_cast<int32_t>(m_PlayingInstances.size()));
    for (size_t i = 0; i < m_PlayingInstances.size(); ++i)
        TV_LOG_INFO(1, "   [%d] = '%s'", static_cast<int32_t>(i), m_PlayingInstances[i]->GetName().c_str());
    TV_LOG_INFO(1, "Number of toped sounds: %d", static_cast<int32_t>(m_StoppedInstances.size()));
    for (size_t i = 0; i < m_StoppedInstances.size(); ++i)
    {
        // The number above counts expired entries too, so fewer names than that may follow.
        if (std::shared_ptr<CSoundInstance> instance = m_StoppedInstances[i].lock())
            TV_LOG_INFO(1, "   [%d] = '%s'", static_cast<int32_t>(i), instance->GetName().c_str());
    }
}

// Runs a command given as one text line. The first word selects the command and must match
// exactly, including case; a line without words does nothing.
void CSoundManager::ExecuteCommand(const std::string& line)
{
    const std::vector<std::string> words = SplitSoundCommandWords(line);
    if (words.empty())
        return;
    const std::string& command = words[0];
    if (command == "unloaddata")
    {
        UnloadAllData();
        TV_LOG_WARNING(1, "Sound Manager - Unload Samples");
    }
    else if (command == "loaddata")
    {
        LoadAllData();
        TV_LOG_WARNING(1, "Sound Manager - Load Samples");
    }
    else if (command == "logwork" && words.size() > 1)
    {
        // Reached only with an argument: "logwork 1" turns the log on and "logwork 0" off, while a
        // bare "logwork" ends in the unknown command warning.
        m_LogSoundWork = StringToInt(words[1]) != 0;
        TV_LOG_WARNING(1, "Sound Manager - Log Sound Work %d", m_LogSoundWork ? 1 : 0);
    }
    else if (command == "teststream")
    {
        // The manager holds the debug stream weakly; this one it owns, or it would close at once.
        const std::shared_ptr<IFileSystem>& files = SoundServices().m_FileSystem;
        // Repeating the command replaces the owned stream and so lets go of the previous one.
        // Without a file system the pointer is null and debug lines go nowhere.
        m_OwnedDebugStream = files ? files->WriteStream("SoundDebug.txt", "./", kDebugStreamWriteFlags) : nullptr;
        SetDebugStream(m_OwnedDebugStream);
    }
    else if (command == "disable")
    {
        DisableSounds();
    }
    else
    {
        TV_LOG_WARNING(1, "Unknown sound command '%s'", command.c_str());
    }
}
} // namespace Tovra
