/*
 * Runs a real CSoundManager against a fake device, so a test can drive scripted sound playback
 * without audio hardware or real time. A test gives the device its playable files and their
 * durations, writes scripts into the content folder, then calls Run, which moves the sounds and
 * the manager forward together. What the manager did is then read from the sounds' public fields.
 * The device refers to its sounds weakly, while each sound keeps a raw pointer back for its file
 * lookups, so the device has to outlive them. Services are installed before the manager is created
 * and cleared after it is released.
 */
#pragma once
// The sound tests' audio device: engine sounds that play nothing but keep what they were told (volume, pan,
// pitch, looping, playing) and advance their position when the test says, and a content folder on the
// engine's own file system for the scripts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/SoundScript.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "tests/support/TestSupport.h"

namespace Tovra
{
namespace Test
{
class CFakeAudioDevice;

// Implements both the sound and the music interface, so effects and music share one state that a
// test can inspect the same way.
class CFakeSound final : public ISoundLow, public IMusicLow
{
public:
    explicit CFakeSound(CFakeAudioDevice* device) : m_Device(device) {}
    bool Load(const std::string& name) override;
    void Unload() override { m_Loaded = false; }
    // The position is stored even when Play refuses because nothing is loaded, and it is not
    // checked against the duration.
    bool PlayFrom(float seconds) override
    {
        m_Position = seconds;
        return Play();
    }
    // Leaves the position alone, so playing after Pause resumes where it was, while playing after
    // Stop starts from zero.
    bool Play() override
    {
        if (!m_Loaded)
            return false;
        m_Playing = true;
        m_Paused = false;
        ++m_Starts;
        return true;
    }
    void Stop() override
    {
        m_Playing = false;
        m_Paused = false;
        m_Position = 0.0f;
    }
    void Pause() override
    {
        // Only a playing sound can become paused; on a stopped one this changes nothing, so
        // IsPaused stays false.
        if (m_Playing)
        {
            m_Playing = false;
            m_Paused = true;
        }
    }
    bool IsPlaying() override { return m_Playing; }
    bool IsPaused() override { return m_Paused; }
    bool IsLoaded() override { return m_Loaded; }
    bool IsLooped() override { return m_Looped; }
    float GetDuration() override { return m_Duration; }
    float GetPosition() override { return m_Position; }
    float GetPitch() override { return m_Pitch; }
    float GetPan() override { return m_Pan; }
    float GetVolume() override { return m_Volume; }
    void SetVolume(float volume) override { m_Volume = volume; }
    void SetPitch(float pitch) override { m_Pitch = pitch; }
    void SetPan(float pan) override { m_Pan = pan; }
    void SetLooped(bool looped) override { m_Looped = looped; }
    std::shared_ptr<ISoundLow> Duplicate() override;
    void SetPreferStreaming(bool) override {}

    // Moves a playing sound on; a sound that is not looped stops at its end.
    void Advance(float seconds)
    {
        if (!m_Playing)
            return;
        m_Position += seconds;
        if (m_Position < m_Duration)
            return;
        // Keeps the overshoot when looping: with a duration of 2 s, a step of 0.25 s from 1.9 s
        // reaches 2.15 s and wraps to 0.15 s. A zero duration goes to Stop even when looped, since
        // fmod by zero gives NaN.
        if (m_Looped && m_Duration > 0.0f)
            m_Position = std::fmod(m_Position, m_Duration);
        else
            Stop();
    }

    // Not owned; Load and Duplicate use it without a null check.
    CFakeAudioDevice* m_Device;
    std::string m_Name;
    bool m_Loaded = false;
    bool m_Playing = false;
    bool m_Paused = false;
    bool m_Looped = false;
    float m_Duration = 0.0f;
    float m_Position = 0.0f;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    float m_Pan = 0.0f;
    // Counts successful Play calls, including those through PlayFrom and those on a sound that is
    // already playing.
    int32_t m_Starts = 0;
};

class CFakeAudioDevice final : public IAudioDevice
{
public:
    bool Initialize(const std::shared_ptr<IFileSystem>&) override { return true; }
    bool Finalize() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override { return Make(); }
    std::shared_ptr<IMusicLow> CreateMusic() override { return Make(); }
    void SetMasterVolume(float) override {}
    float GetMasterVolume() override { return 1.0f; }
    void Mute(uint32_t, float) override {}
    void Unmute(uint32_t, float) override {}
    bool IsMuted() const override { return false; }
    bool IsSuspended() override { return false; }
    void OnEnterBackground() override {}
    void OnEnterForeground() override {}

    // Both effects and music are made here, as are duplicates, so each of them is seen by Advance
    // and Playing.
    std::shared_ptr<CFakeSound> Make()
    {
        auto sound = std::make_shared<CFakeSound>(this);
        // Kept as a weak pointer so that the list does not prolong a sound's life. Expired entries
        // are not removed, so the list's size is the number of sounds ever made, not of those
        // alive.
        m_Sounds.push_back(sound);
        return sound;
    }
    // Every live sound moves on.
    void Advance(float seconds)
    {
        for (const std::weak_ptr<CFakeSound>& entry : m_Sounds)
        {
            if (std::shared_ptr<CFakeSound> sound = entry.lock())
                sound->Advance(seconds);
        }
    }
    // The live sounds that play the file.
    std::vector<std::shared_ptr<CFakeSound>> Playing(const std::string& name) const
    {
        std::vector<std::shared_ptr<CFakeSound>> found;
        for (const std::weak_ptr<CFakeSound>& entry : m_Sounds)
        {
            std::shared_ptr<CFakeSound> sound = entry.lock();
            // A paused sound has m_Playing cleared and so is left out; results come in order of
            // creation.
            if (sound && sound->m_Playing && sound->m_Name == name)
                found.push_back(sound);
        }
        return found;
    }

    // Durations of the files that load; any other name fails to load.
    std::map<std::string, float> m_Files;
    // Counts failed loads as well; Duplicate does not add to it.
    int32_t m_Loads = 0;
    std::vector<std::weak_ptr<CFakeSound>> m_Sounds;
};

// Defined after the device because it needs that complete type. The duration is copied from
// m_Files here, so an entry has to be there before the load, and changing it later does not affect
// sounds already loaded.
inline bool CFakeSound::Load(const std::string& name)
{
    ++m_Device->m_Loads;
    m_Name = name;
    auto found = m_Device->m_Files.find(name);
    m_Loaded = found != m_Device->m_Files.end();
    m_Duration = m_Loaded ? found->second : 0.0f;
    return m_Loaded;
}

inline std::shared_ptr<ISoundLow> CFakeSound::Duplicate()
{
    if (!m_Loaded)
        return nullptr;
    // The copy starts stopped, at position zero, with default volume, pitch and pan and no
    // looping; only the file's identity and duration carry over.
    std::shared_ptr<CFakeSound> copy = m_Device->Make();
    copy->m_Name = m_Name;
    copy->m_Loaded = true;
    copy->m_Duration = m_Duration;
    return copy;
}

// A content folder on the engine file system, the fake device and a sound manager, installed as the sound
// services and as the scene record's sound manager for the test.
class SoundTest : public testing::Test
{
protected:
    class CEnvironment final : public IFileSystemEnvironment
    {
    public:
        CEnvironment() : m_Config("/nonexistent/tovra-sound-test") {}
        IConfig* GetConfig() override { return &m_Config; }
        CConfig m_Config;
    };

    void SetUp() override
    {
        m_Game = std::filesystem::absolute(m_Scratch.Path()) / "Game";
        std::filesystem::create_directories(m_Game);
        m_Environment.m_Config.SetString("FileSystem.RootPaths", m_Game.string());
        m_Environment.m_Config.SetString("FileSystem.NoPacks", "1");
        m_Files = std::make_shared<CFileSystem>(&m_Environment);
        // A failure here leaves SetUp at once; GoogleTest then skips the test body but still runs
        // TearDown, which copes with a null m_Manager.
        ASSERT_TRUE(m_Files->Initialize(false, false));
        m_Device = std::make_shared<CFakeAudioDevice>();
        SSoundServices services;
        services.m_FileSystem = m_Files;
        services.m_Device = m_Device;
        // Stands in for regular expressions with a plain substring search: "step" matches
        // "footstep_01", but "step.*" does not, because its characters are taken literally.
        services.m_RegexMatch = [](const std::string& pattern, const std::string& text)
        { return text.find(pattern) != std::string::npos; };
        // Drops any manager left from before while the services it was using are still installed.
        CSoundManager::ReleaseInstance();
        SoundServices() = services;
        // A fixed seed makes the draws from this stream repeat from run to run.
        NiloSrand(ERandomStream::SoundScript, 1);
        CSoundManager::CreateInstance();
        m_Manager = CSoundManager::GetInstance();
    }
    void TearDown() override
    {
        // The fixture's own reference goes first, otherwise it would keep the manager alive past
        // ReleaseInstance and the clearing of the services.
        m_Manager.reset();
        CSoundManager::ReleaseInstance();
        SoundServices() = {};
    }

    // Writes a content file; the file system looks again so that it is found.
    void Write(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Refresh. Folders within the name are not created.
        std::ofstream(m_Game / name, std::ios::binary) << text;
        m_Files->Refresh(nullptr);
    }
    // Updates the manager and moves the sounds on, in steps of at most 0.05 s.
    void Run(float seconds, float step = 0.05f)
    {
        // Run(0.12f) takes steps of 0.05, 0.05 and 0.02. The small threshold keeps a rounding
        // remainder from causing an extra Update. The step must be above zero, or the loop would
        // not end.
        while (seconds > 1e-6f)
        {
            const float dt = std::min(step, seconds);
            // The device goes first, so Update already sees sounds that ended within this step.
            m_Device->Advance(dt);
            m_Manager->Update(dt);
            seconds -= dt;
        }
    }

    CScratchFolder m_Scratch{"sound"};
    std::filesystem::path m_Game;
    CEnvironment m_Environment;
    // Declared after m_Environment, whose address it was given, so that members destroyed in
    // reverse order let go of the file system first.
    std::shared_ptr<CFileSystem> m_Files;
    std::shared_ptr<CFakeAudioDevice> m_Device;
    std::shared_ptr<CSoundManager> m_Manager;
};
} // namespace Test
} // namespace Tovra
