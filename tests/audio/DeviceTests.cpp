// The engine audio device and its sounds over a manual-mode audio system and the engine's own file system:
// mute requests, pausing, pitch, duplicates, the null device, and sounds read from a content folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Source/Audio/CAudio2Device.h"
#include "core/Source/Audio/CAudio2File.h"
#include "core/Source/Audio/CAudio2Sound.h"
#include "core/Source/Audio/Null/CNullAudioDevice.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "platform/Source/Audio2/AudioSystem.h"
#include "platform/Source/Audio2/SoundBuffer.h"
#include "tests/support/SoundFixtures.h"
#include "tests/support/TestSupport.h"

namespace
{
using namespace Tovra;
using namespace Tovra::Test;

// Records the fades the mute requests ask for.
class CRecordingMuteDevice final : public CAudioDeviceMuteController
{
public:
    // Each entry is a kind and its length in seconds, in call order: 'o' for a fade out, 'i' for a
    // fade in. Mute, Unmute and IsMuted are inherited, so the list shows which requests the base
    // class turned into a fade.
    std::vector<std::pair<char, float>> m_Fades;
    bool Initialize(const std::shared_ptr<IFileSystem>&) override { return true; }
    bool Finalize() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override { return nullptr; }
    std::shared_ptr<IMusicLow> CreateMusic() override { return nullptr; }
    void SetMasterVolume(float) override {}
    float GetMasterVolume() override { return 1.0f; }
    bool IsSuspended() override { return false; }
    void OnEnterBackground() override {}
    void OnEnterForeground() override {}

protected:
    void FadeOut(float seconds) override { m_Fades.emplace_back('o', seconds); }
    void FadeIn(float seconds) override { m_Fades.emplace_back('i', seconds); }
};

// Only the first mute and the last release may reach the output. A's mute records ('o', 1.0); B's
// mute and A's release record nothing; B's release records ('i', 0.5), so the fade in takes its
// length from the request that ended the silence.
TEST(AudioMute, OverlappingRequestsStaySilentUntilTheLastIsReleased)
{
    const uint32_t requesterA = 1;
    const uint32_t requesterB = 2;
    CRecordingMuteDevice device;
    device.Mute(requesterA, 1.0f);
    device.Mute(requesterB, 3.0f);
    // An ASSERT, because the next line indexes the entry and must not run on an empty list.
    ASSERT_EQ(device.m_Fades.size(), 1u);
    EXPECT_EQ(device.m_Fades[0], std::make_pair('o', 1.0f));
    device.Unmute(requesterA, 0.0f);
    EXPECT_EQ(device.m_Fades.size(), 1u) << "B still holds the output silent";
    EXPECT_TRUE(device.IsMuted());
    device.Unmute(requesterB, 0.5f);
    ASSERT_EQ(device.m_Fades.size(), 2u);
    EXPECT_EQ(device.m_Fades[1], std::make_pair('i', 0.5f));
    EXPECT_FALSE(device.IsMuted());
    // Releasing a requester that never muted, with nothing muted, fades in again.
    device.Unmute(99, 0.25f);
    ASSERT_EQ(device.m_Fades.size(), 3u);
    EXPECT_EQ(device.m_Fades[2].first, 'i');
}

class AudioDeviceTest : public testing::Test
{
protected:
    // Holds its config by value, so the pointer GetConfig returns is good for as long as the
    // environment lives. The fixture fills the config before it builds the file system from it.
    class CEnvironment final : public IFileSystemEnvironment
    {
    public:
        CEnvironment() : m_Config("/nonexistent/tovra-audio-test") {}
        IConfig* GetConfig() override { return &m_Config; }
        CConfig m_Config;
    };

    // Manual output is chosen before the device exists, so the tests pull the mix themselves
    // through RunManual. The content files and the two settings are also in place before the file
    // system is initialised, and the device comes last because it is given that file system.
    void SetUp() override
    {
        cDSAudioSystem::SetManualOutput(true);
        m_Game = std::filesystem::absolute(m_Scratch.Path()) / "Game";
        std::filesystem::create_directories(m_Game);
        // One second of interleaved stereo, with frame f at indices 2f and 2f + 1. It is kept so
        // that the tests can compare the mix with the very samples written to tone.wav.
        m_Tone = MakeTone(44100, 2);
        // The stream is a temporary: it is flushed and closed at the end of the statement, so the
        // file is complete before anything opens it.
        std::ofstream(m_Game / "tone.wav", std::ios::binary) << MakeWave16(2, 44100, m_Tone);
        std::ofstream(m_Game / "music.ogg", std::ios::binary) << MakeVorbis(2, 44100, MakeTone(80000, 2));
        m_Environment.m_Config.SetString("FileSystem.RootPaths", m_Game.string());
        m_Environment.m_Config.SetString("FileSystem.NoPacks", "1");
        m_Files = std::make_shared<CFileSystem>(&m_Environment);
        ASSERT_TRUE(m_Files->Initialize(false, false));
        m_Device = std::make_shared<CAudio2Device>();
        ASSERT_TRUE(m_Device->Initialize(m_Files));
        // RunManual and GetFadeLevel are reached through the concrete type. The cast gives null
        // for any other system, which the next line turns into a failed test.
        m_System = std::dynamic_pointer_cast<cDSAudioSystem>(m_Device->GetAudioSystem());
        ASSERT_TRUE(m_System);
    }
    void TearDown() override
    {
        m_Device->Finalize();
        m_Device.reset();
    }
    // Steps the system and returns only what this call mixed, so index 0 is the first left sample
    // after the previous Run. For example, 0.01 s is about 441 frames, or 882 values.
    std::vector<int16_t> Run(double seconds)
    {
        std::vector<int16_t> out;
        m_System->RunManual(seconds, out);
        return out;
    }

    // Members are destroyed in reverse order, so the file system goes before the environment whose
    // address it was given, and the scratch folder goes last.
    CScratchFolder m_Scratch{"audio-device"};
    std::filesystem::path m_Game;
    std::vector<int16_t> m_Tone;
    CEnvironment m_Environment;
    std::shared_ptr<CFileSystem> m_Files;
    std::shared_ptr<CAudio2Device> m_Device;
    std::shared_ptr<cDSAudioSystem> m_System;
};

TEST_F(AudioDeviceTest, SoundsComeFromTheEngineFileSystem)
{
    std::shared_ptr<ISoundLow> sound = m_Device->CreateSound();
    ASSERT_TRUE(sound);
    ASSERT_TRUE(sound->Load("tone.wav"));
    EXPECT_TRUE(sound->IsLoaded());
    EXPECT_NEAR(sound->GetDuration(), 1.0f, 1e-4);
    ASSERT_TRUE(sound->Play());
    // With volume, pan and pitch untouched the mix must equal the source exactly, so no tolerance
    // is allowed.
    const std::vector<int16_t> mix = Run(0.01);
    for (size_t i = 0; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], m_Tone[i]) << i;
    std::shared_ptr<IMusicLow> music = m_Device->CreateMusic();
    ASSERT_TRUE(music);
    ASSERT_TRUE(music->Load("music.ogg"));
    std::shared_ptr<ISoundLow> missing = m_Device->CreateSound();
    EXPECT_FALSE(missing->Load("missing.wav"));
    // A failed Load leaves an object that can still be called: Play answers false.
    EXPECT_FALSE(missing->Play());
    EXPECT_FALSE(missing->IsLoaded());
}

TEST_F(AudioDeviceTest, EngineFilesSeekAsDecodersExpect)
{
    // The second argument of Seek is the origin as in C's fseek: 0 the start, 1 the current
    // position, 2 the end. The answer is 0 for success and -1 for a refusal, not the new position.
    CAudio2File file("tone.wav", *m_Files);
    ASSERT_TRUE(file.IsOpen());
    const uint64_t size = file.GetSize();
    // A 44-byte header and 44,100 frames of 4 bytes make 176,444.
    EXPECT_EQ(size, 44u + 44100u * 4);
    EXPECT_EQ(file.Seek(-4, 2), 0) << "from the end: size + offset";
    EXPECT_EQ(file.Tell(), size - 4);
    // From 176,440, eight bytes on would be 176,448, four past the end, so the seek is refused.
    // The three after it fail for a target past the end, one before the start and an unknown
    // origin.
    EXPECT_EQ(file.Seek(8, 1), -1);
    EXPECT_EQ(file.Seek(1, 2), -1);
    EXPECT_EQ(file.SeekTo(-1), -1);
    EXPECT_EQ(file.Seek(0, 3), -1);
    // The RIFF header takes 12 bytes, so the first chunk's tag starts here.
    EXPECT_EQ(file.SeekTo(12), 0);
    char tag[4];
    ASSERT_EQ(file.Read(tag, 4), 4u);
    EXPECT_EQ(std::string(tag, 4), "fmt ");
    EXPECT_FALSE(file.Skip(size));
    CAudio2File missing("missing.wav", *m_Files);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Seek(0, 0), -1);
    EXPECT_EQ(missing.Read(tag, 4), 0u);
}

TEST_F(AudioDeviceTest, ThePauseKeepsThePositionAndAStopForgetsIt)
{
    std::shared_ptr<ISoundLow> sound = m_Device->CreateSound();
    ASSERT_TRUE(sound->Load("tone.wav"));
    // Pausing a sound that does not play changes nothing; Play starts from the beginning.
    sound->Pause();
    EXPECT_FALSE(sound->IsPaused());
    ASSERT_TRUE(sound->Play());
    Run(0.25);
    sound->Pause();
    EXPECT_TRUE(sound->IsPaused());
    EXPECT_FALSE(sound->IsPlaying());
    ASSERT_TRUE(sound->Play());
    EXPECT_FALSE(sound->IsPaused());
    std::vector<int16_t> mix = Run(0.001);
    EXPECT_NEAR(sound->GetPosition(), 0.251, 0.002);
    // A quarter of a second is 11,025 frames, and two channels make that index 22,050. Starting
    // over instead of resuming would compare against the wrong part of the tone.
    const size_t resumed = 11025 * 2;
    for (size_t i = 0; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], m_Tone[resumed + i]) << i;
    sound->Stop();
    EXPECT_EQ(sound->GetPosition(), 0.0f);
    ASSERT_TRUE(sound->Play());
    mix = Run(0.001);
    EXPECT_EQ(mix[0], m_Tone[0]);
}

TEST_F(AudioDeviceTest, PitchChangesTheDurationAndTheSettingsAreClamped)
{
    std::shared_ptr<ISoundLow> sound = m_Device->CreateSound();
    ASSERT_TRUE(sound->Load("tone.wav"));
    sound->SetPitch(2.0f);
    EXPECT_NEAR(sound->GetDuration(), 0.5f, 1e-4);
    // The clamp leaves the pitch at 2, and the playback below depends on that.
    sound->SetPitch(9.0f);
    EXPECT_EQ(sound->GetPitch(), 2.0f);
    sound->SetVolume(-1.0f);
    EXPECT_EQ(sound->GetVolume(), 0.0f);
    sound->SetPan(3.0f);
    EXPECT_EQ(sound->GetPan(), 1.0f);
    // At pitch 2 every second frame reaches the output.
    sound->SetVolume(1.0f);
    sound->SetPan(0.0f);
    ASSERT_TRUE(sound->Play());
    // Output frame f must be source frame 2f, whose left sample is at 4f: mix[6] is compared with
    // m_Tone[12].
    const std::vector<int16_t> mix = Run(0.001);
    for (size_t frame = 0; frame < mix.size() / 2; ++frame)
        ASSERT_EQ(mix[2 * frame], m_Tone[4 * frame]) << frame;
}

TEST_F(AudioDeviceTest, ADuplicatePlaysOnItsOwn)
{
    std::shared_ptr<ISoundLow> sound = m_Device->CreateSound();
    ASSERT_TRUE(sound->Load("tone.wav"));
    sound->SetVolume(0.5f);
    std::shared_ptr<ISoundLow> copy = sound->Duplicate();
    ASSERT_TRUE(copy);
    // The original's 0.5 is not carried over; the copy starts at full volume, which is why its mix
    // can be compared exactly below.
    EXPECT_EQ(copy->GetVolume(), 1.0f);
    EXPECT_EQ(copy->GetDuration(), sound->GetDuration());
    ASSERT_TRUE(copy->Play());
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_FALSE(sound->IsPlaying());
    const std::vector<int16_t> mix = Run(0.001);
    for (size_t i = 0; i < mix.size(); ++i)
        ASSERT_EQ(mix[i], m_Tone[i]) << i;
}

TEST_F(AudioDeviceTest, MuteRequestsFadeTheWholeOutput)
{
    std::shared_ptr<ISoundLow> sound = m_Device->CreateSound();
    ASSERT_TRUE(sound->Load("tone.wav"));
    // The runs below add up to 1.62 s, longer than the one-second tone, so it has to loop to keep
    // playing.
    sound->SetLooped(true);
    ASSERT_TRUE(sound->Play());
    m_Device->Mute(0xA, 1.0f);
    m_Device->Mute(0xB, 3.0f);
    // The extra 10 ms lets the last step of the one-second fade complete before the level is
    // compared exactly with zero.
    Run(1.01);
    EXPECT_EQ(m_System->GetFadeLevel(), 0.0f) << "faded out over the first request's second";
    m_Device->Unmute(0xA, 0.0f);
    Run(0.1);
    EXPECT_EQ(m_System->GetFadeLevel(), 0.0f);
    m_Device->Unmute(0xB, 0.5f);
    // Half of the 0.5 s fade in gives a level near 0.5; the next 0.26 s carries it past its end to
    // exactly 1.
    Run(0.25);
    EXPECT_NEAR(m_System->GetFadeLevel(), 0.5f, 0.02);
    Run(0.26);
    EXPECT_EQ(m_System->GetFadeLevel(), 1.0f);
    m_Device->SetMasterVolume(0.25f);
    EXPECT_EQ(m_Device->GetMasterVolume(), 0.25f);
}

TEST(AudioNullDevice, AcceptsEveryCallAndPlaysNothing)
{
    CNullDevice device;
    EXPECT_TRUE(device.Initialize(nullptr));
    std::shared_ptr<ISoundLow> sound = device.CreateSound();
    std::shared_ptr<IMusicLow> music = device.CreateMusic();
    ASSERT_TRUE(sound);
    ASSERT_TRUE(music);
    EXPECT_TRUE(sound->Load("anything"));
    EXPECT_TRUE(sound->IsLoaded());
    // Play reports success though nothing sounds, so a caller that checks the result carries on as
    // usual; IsPlaying still answers false.
    EXPECT_TRUE(sound->Play());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->Duplicate());
    EXPECT_EQ(device.GetMasterVolume(), 0.0f);
    device.SetMasterVolume(0.75f);
    EXPECT_EQ(device.GetMasterVolume(), 0.75f);
    device.Mute(1, 1.0f);
    // Mute requests are tracked here as well, although there is no output to fade.
    EXPECT_TRUE(device.IsMuted());
}

// The process-wide device is the sound record's entry: Create fills it once, keeps a device already there
// (a test's), and Destroy finalises the device and empties the entry.
TEST_F(AudioDeviceTest, CreationPutsOneDeviceInTheSoundRecord)
{
    // A reference to the entry itself, so the checks below see what Create and Destroy do to it.
    std::shared_ptr<IAudioDevice>& entry = SoundServices().m_Device;
    ASSERT_EQ(entry, nullptr);
    // A null file system is refused even for the null device, whose own Initialize accepts one.
    EXPECT_FALSE(IAudioDevice::Create(nullptr, IAudioDevice::kModeNull));
    EXPECT_EQ(IAudioDevice::GetInstance(), nullptr);

    ASSERT_TRUE(IAudioDevice::Create(m_Files, IAudioDevice::kModeNull));
    // This reference keeps the object alive through Destroy, so the pointer comparisons before it
    // are made against a live device.
    const std::shared_ptr<IAudioDevice> made = IAudioDevice::GetInstance();
    EXPECT_NE(dynamic_cast<CNullDevice*>(made.get()), nullptr);
    EXPECT_EQ(entry, made);
    EXPECT_FALSE(IAudioDevice::Create(m_Files, IAudioDevice::kModeNull)) << "one device at a time";
    EXPECT_EQ(IAudioDevice::GetInstance(), made);
    IAudioDevice::Destroy();
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(IAudioDevice::GetInstance(), nullptr);

    const auto installed = std::make_shared<CNullDevice>();
    CServiceScope<std::shared_ptr<IAudioDevice>> scope(entry, installed);
    EXPECT_FALSE(IAudioDevice::Create(m_Files, IAudioDevice::kModeNull));
    EXPECT_EQ(IAudioDevice::GetInstance(), installed) << "an installed device is kept";
}

TEST(AudioDemoSounds, TheDemosSoundFilesLoadAndStream)
{
    cDSAudioSystem::SetManualOutput(true);
    std::shared_ptr<IAudioSystem> system = IAudioSystem::Create();
    ASSERT_TRUE(system->Initialize(nullptr));
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    // Without the variable the path is relative to the working directory. No file system is set on
    // this system, so the names are paths on disk.
    const std::string game = std::string(source ? source : ".") + "/content/demo/Game/";
    std::shared_ptr<ISoundControler> click = system->CreateSound(game + "click.wav", false);
    ASSERT_TRUE(click);
    EXPECT_FALSE(static_cast<cSoundControler*>(click.get())->GetBuffer()->IsStreamed());
    // Passing true only asks for streaming: a sound whose decoded data is at most 262,144 bytes is
    // loaded whole, so these files must be longer than that.
    for (const char* name : {"wind_loop.ogg", "music_menu.ogg", "music_game.ogg"})
    {
        std::shared_ptr<ISoundControler> loop = system->CreateSound(game + name, true);
        ASSERT_TRUE(loop) << name;
        EXPECT_TRUE(static_cast<cSoundControler*>(loop.get())->GetBuffer()->IsStreamed()) << name;
        EXPECT_GT(loop->GetDuration(), 6.0f) << name;
    }
    // Only one system can be initialised at a time, so this one gives up its place for the tests
    // that follow.
    system->Deinitialize();
}
} // namespace
