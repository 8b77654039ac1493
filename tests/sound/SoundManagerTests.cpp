// The sound manager: loading by name, the instance limit, scheduled stops taken back, the ambient fade,
// pausing, disabling, the console commands and the sound debug log.

#include <gtest/gtest.h>

#include "core/Source/Audio/CSample.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra
{
namespace Test
{
namespace
{
// Ends by itself after the 0.5 s that the device gives click.wav.
const char* const kClickScript = R"(<Sound><CSample><CSampleFile FileName="click.wav"/></CSample></Sound>)";
// Looped in the script and in the file, so it sounds until something stops it; it is also marked
// to follow the ambient volume.
const char* const kWindScript =
    R"(<Sound Ambient="1" Looped="1"><CSample><CSampleFile FileName="wind.wav" Looped="1"/></CSample></Sound>)";
} // namespace

// Writes the two scripts as files before each test, so that tests play them by name through the
// manager and move time with Run.
class SoundManager : public SoundTest
{
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        m_Device->m_Files = {{"click.wav", 0.5f}, {"wind.wav", 8.0f}};
        Write("click.snd", kClickScript);
        Write("wind.snd", kWindScript);
    }
};

TEST_F(SoundManager, ASoundHasAtMostTenLiveObjectsAndAnEndedCopyFreesOne)
{
    // Holding the pointers keeps the copies alive. The limit counts live objects, not sounding
    // ones.
    std::vector<std::shared_ptr<CSoundInstance>> held;
    // Nine copies and the loaded template make ten, the most that is allowed.
    for (int i = 0; i < 9; ++i)
    {
        held.push_back(m_Manager->Play("click.snd", false));
        ASSERT_TRUE(held.back()) << i;
    }
    EXPECT_EQ(held[0]->GetInstanceCount(), 10) << "the template and nine copies";
    CCapturedLog log;
    EXPECT_FALSE(m_Manager->Play("click.snd", false));
    EXPECT_TRUE(log.HasLine("More than 10 instances of sound 'click.snd' are playing already - skipping play!"));
    EXPECT_EQ(held[0]->GetInstanceCount(), 10) << "the refused copy is gone again";
    // Copies that ended still count while a holder keeps them.
    Run(1.0f);
    EXPECT_TRUE(m_Manager->GetPlayingInstances().empty());
    EXPECT_FALSE(m_Manager->Play("click.snd", false));
    // Dropping one pointer brings the count down to nine, which leaves room for one more copy.
    held.pop_back();
    EXPECT_TRUE(m_Manager->Play("click.snd", false));
}

TEST_F(SoundManager, TakeBackReturnsTheInstanceScheduledToStop)
{
    // The second argument asks for take-back: an instance of the sound that is scheduled to stop
    // is used again.
    std::shared_ptr<CSoundInstance> wind = m_Manager->Play("wind.snd", true);
    ASSERT_TRUE(wind);
    Run(0.1f);
    m_Manager->ScheduleStop(wind);
    // Scheduling the same instance twice keeps a single entry.
    m_Manager->ScheduleStop(wind);
    EXPECT_EQ(m_Manager->GetScheduledStopCount(), 1u);
    // Gives back the very same object and cancels its stop.
    EXPECT_EQ(m_Manager->Play("wind.snd", true), wind);
    // Much longer than a scheduled stop needs to act (0.05 s is enough further down), so a stop
    // that was still pending would show.
    Run(0.5f);
    EXPECT_TRUE(wind->IsPlaying());
    EXPECT_FALSE(wind->IsForceEnded());
    EXPECT_EQ(m_Device->Playing("wind.wav").size(), 1u) << "not restarted, not doubled";

    // Without take-back a second one starts and the first still ends.
    m_Manager->ScheduleStop(wind);
    std::shared_ptr<CSoundInstance> second = m_Manager->Play("wind.snd", false);
    ASSERT_TRUE(second);
    EXPECT_NE(second, wind);
    // The update carries out the scheduled stop, which starts a fade-out rather than silencing the
    // sound.
    Run(0.05f);
    EXPECT_TRUE(wind->IsForceEnded());
    // Slightly more than the 2 s a script has as its default forced end time, so the first
    // instance has faded out while the second loops on.
    Run(2.1f);
    EXPECT_FALSE(wind->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
}

TEST_F(SoundManager, TheAmbientFadeAnswersItsTargetThroughout)
{
    std::shared_ptr<CSoundInstance> wind = m_Manager->Play("wind.snd", false);
    std::shared_ptr<CSoundInstance> click = m_Manager->Play("click.snd", false);
    Run(0.05f);
    // Two values are involved: GetAmbientMasterVolume answers the target from the moment it is
    // set, and GetCurrentAmbientMasterVolume the value on its way there.
    m_Manager->SetAmbientMasterVolume(0.2f, 2.0f);
    // Eight steps of 0.25 s cover the whole 2 s fade.
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(m_Manager->GetAmbientMasterVolume(), 0.2f);
        Run(0.25f);
    }
    // A little extra time absorbs rounding in the steps and shows that the value stays on its
    // target.
    Run(0.05f);
    EXPECT_FLOAT_EQ(m_Manager->GetCurrentAmbientMasterVolume(), 0.2f) << "reached, and no further";
    EXPECT_FLOAT_EQ(wind->GetAmbientFactor(), 0.2f);
    // The device hears the product of the default master volume 0.7 and the ambient factor 0.2,
    // which is 0.14.
    EXPECT_FLOAT_EQ(m_Device->Playing("wind.wav").at(0)->m_Volume, 0.7f * 0.2f);
    EXPECT_FLOAT_EQ(click->GetAmbientFactor(), 1.0f) << "only scripts marked Ambient follow it";
    // Time 0, or the value already current: at once.
    m_Manager->SetAmbientMasterVolume(0.6f, 0.0f);
    // Checked without running a frame, so the value must have been set within the call.
    EXPECT_FLOAT_EQ(m_Manager->GetCurrentAmbientMasterVolume(), 0.6f);
    // The target equals the current value, so the 3 s have nothing to fade.
    m_Manager->SetAmbientMasterVolume(0.6f, 3.0f);
    Run(0.05f);
    EXPECT_FLOAT_EQ(m_Manager->GetCurrentAmbientMasterVolume(), 0.6f);
}

TEST_F(SoundManager, AfterDisableLoadedSoundsStillPlayAndNewOnesDoNotLoad)
{
    // Loads the click before sounds are disabled; its template stays with the manager.
    ASSERT_TRUE(m_Manager->Play("click.snd", false));
    m_Manager->ExecuteCommand("disable");
    EXPECT_TRUE(m_Manager->AreSoundsDisabled());
    EXPECT_TRUE(m_Manager->GetPlayingInstances().empty()) << "everything stopped";
    // Disabling stops what is playing and blocks loading, but a copy of a loaded template can
    // still start.
    EXPECT_TRUE(m_Manager->Play("click.snd", false));
    CCapturedLog log;
    // The wind was not loaded before, so the result is null, and the log stays empty.
    EXPECT_FALSE(m_Manager->Play("wind.snd", false));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SoundManager, WhilePausedUpdatesChangeNothing)
{
    std::shared_ptr<CSoundInstance> click = m_Manager->Play("click.snd", false);
    std::shared_ptr<CSoundInstance> wind = m_Manager->Play("wind.snd", false);
    Run(0.05f);
    // From here the manager's updates do nothing until it is made active again.
    m_Manager->SetSoundsActive(false);
    // Both requests made during the pause are accepted but wait.
    m_Manager->ScheduleStop(wind);
    m_Manager->SetAmbientMasterVolume(0.0f, 0.5f);
    // 1 s is longer than the click and the ambient fade of 0.5 s, yet neither moves on.
    Run(1.0f);
    EXPECT_FALSE(wind->IsForceEnded());
    EXPECT_FLOAT_EQ(m_Manager->GetCurrentAmbientMasterVolume(), 1.0f);
    EXPECT_TRUE(click->IsPlaying());
    m_Manager->SetSoundsActive(true);
    // The first update after the pause carries out the waiting stop.
    Run(0.05f);
    EXPECT_TRUE(wind->IsForceEnded());
}

TEST_F(SoundManager, SampleNamesPreferACafTwin)
{
    // Only the .caf file is added to the device, so the playback at the end works only if the name
    // was changed.
    m_Device->m_Files["a.caf"] = 1.0f;
    // The files are written before the names are set, because the choice depends on which files
    // exist: a.wav has a .caf twin, b.wav has none.
    Write("a.wav", "RIFF");
    Write("b.wav", "RIFF");
    Write("a.caf", "caff");
    CSampleFile a;
    a.SetFileName("a.wav");
    EXPECT_EQ(a.GetFileName(), "a.caf");
    CSampleFile b;
    b.SetFileName("b.wav");
    EXPECT_EQ(b.GetFileName(), "b.wav");
    // A name without an extension is left as it is.
    CSampleFile plain;
    plain.SetFileName("noext");
    EXPECT_EQ(plain.GetFileName(), "noext");
    // Playing a sample directly goes through the same choice of name.
    std::shared_ptr<CSoundInstance> sample = m_Manager->PlaySample("a.wav");
    ASSERT_TRUE(sample);
    Run(0.05f);
    EXPECT_EQ(m_Device->Playing("a.caf").size(), 1u);
}

TEST_F(SoundManager, LoadFailuresAreLoggedOnceEach)
{
    Write("broken.snd", "<Sound><CSample>");
    // The file can be opened but holds no XML, which gives a different message from a missing
    // file.
    Write("notxml.snd", "this is not xml");
    CCapturedLog log;
    EXPECT_FALSE(m_Manager->Play("missing.snd", false));
    EXPECT_TRUE(log.HasLine("Failed to open file missing.snd"));
    EXPECT_FALSE(m_Manager->Play("notxml.snd", false));
    EXPECT_TRUE(log.HasLine("Failed to create xml for file notxml.snd"));
    // An empty name gives no sound.
    EXPECT_FALSE(m_Manager->Play("", false));
    // Answers whether a name could be loaded, without playing it.
    EXPECT_FALSE(m_Manager->CanLoadSound("missing.snd"));
    EXPECT_TRUE(m_Manager->CanLoadSound("click.snd"));
}

TEST_F(SoundManager, StopSoundWithAndWithoutFade)
{
    std::shared_ptr<CSoundInstance> first = m_Manager->Play("wind.snd", false);
    std::shared_ptr<CSoundInstance> click = m_Manager->Play("click.snd", false);
    Run(0.05f);
    // With a fade the instance is marked as force-ended at once, but it stays in the list until it
    // is silent.
    m_Manager->StopSound("wind.snd", true);
    EXPECT_TRUE(first->IsForceEnded());
    EXPECT_EQ(m_Manager->GetPlayingInstances().size(), 2u) << "it fades out in the list";
    // Without a fade it leaves the list within the call, even though it was already fading. The
    // click has another name and is untouched.
    m_Manager->StopSound("wind.snd", false);
    ASSERT_EQ(m_Manager->GetPlayingInstances().size(), 1u);
    EXPECT_EQ(m_Manager->GetPlayingInstances()[0], click);
    EXPECT_FALSE(first->IsPlaying());
}

TEST_F(SoundManager, PlayInstanceSharesTheLoadedData)
{
    std::shared_ptr<CSoundInstance> first = m_Manager->Play("click.snd", false);
    ASSERT_TRUE(first);
    // Taken after the first play, so that only loads caused by the copy would raise it.
    const int32_t loads = m_Device->m_Loads;
    // Makes a new object from an existing instance without going to the device for its data.
    std::shared_ptr<CSoundInstance> second = m_Manager->PlayInstance(first);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(m_Device->m_Loads, loads);
    Run(0.05f);
    EXPECT_EQ(m_Device->Playing("click.wav").size(), 2u);
}

TEST_F(SoundManager, ScriptTextPlaysWithoutBeingKept)
{
    // The script comes as text, so it has no file name; the instance gets a fixed name, and no
    // template is stored under it.
    std::shared_ptr<CSoundInstance> sound = m_Manager->PlayScriptText(kClickScript);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetName(), "CustomGivenSound");
    EXPECT_FALSE(m_Manager->FindLoadedSound("CustomGivenSound"));
}

TEST_F(SoundManager, ConsoleCommandsAndTheirReplies)
{
    CCapturedLog log;
    // The command needs its number; without one it counts as unknown.
    m_Manager->ExecuteCommand("logwork");
    EXPECT_TRUE(log.HasLine("Unknown sound command 'logwork'"));
    m_Manager->ExecuteCommand("logwork 1");
    EXPECT_TRUE(log.HasLine("Sound Manager - Log Sound Work 1"));
    EXPECT_TRUE(m_Manager->IsLoggingSoundWork());
    // Spaces around and between the words do not matter.
    m_Manager->ExecuteCommand("  logwork   0 ");
    EXPECT_FALSE(m_Manager->IsLoggingSoundWork());
    m_Manager->ExecuteCommand("unloaddata");
    EXPECT_TRUE(log.HasLine("Sound Manager - Unload Samples"));
    m_Manager->ExecuteCommand("loaddata");
    EXPECT_TRUE(log.HasLine("Sound Manager - Load Samples"));
    // Wrong case again makes the command unknown, and the empty line after it does nothing, so
    // sounds are still enabled at the end.
    m_Manager->ExecuteCommand("Disable");
    EXPECT_TRUE(log.HasLine("Unknown sound command 'Disable'"));
    m_Manager->ExecuteCommand("");
    EXPECT_FALSE(m_Manager->AreSoundsDisabled());

    // Dots and hyphens stay inside a word, as in "a.snd" and "b-c", but are cut off its end: "x.."
    // gives "x". Commas and exclamation marks separate words, and a line of hyphens gives no words
    // at all.
    struct
    {
        const char* m_Line;
        std::vector<std::string> m_Words;
    } const rows[] = {{"logwork 1", {"logwork", "1"}},
                      {"a.snd, b-c!", {"a.snd", "b-c"}},
                      {"x.. y", {"x", "y"}},
                      {"--", {}}};
    for (const auto& row : rows)
        EXPECT_EQ(SplitSoundCommandWords(row.m_Line), row.m_Words) << row.m_Line;
}

TEST_F(SoundManager, TestStreamWritesTheSoundDebugLog)
{
    // Opens the debug log; the plays below give it a successful start and failures to record.
    m_Manager->ExecuteCommand("teststream");
    EXPECT_TRUE(m_Manager->IsDebugLogOpen()) << "the manager owns the stream it opened";
    ASSERT_TRUE(m_Manager->Play("click.snd", false));
    EXPECT_FALSE(m_Manager->Play("missing.snd", false));
    Write("notxml.snd", "not xml");
    EXPECT_FALSE(m_Manager->Play("notxml.snd", false));
    // The sound record holds the manager too; the log is complete only when the last holder lets go.
    m_Manager.reset();
    // Both holders are released before the file is read, because closing the stream is what writes
    // out the rest.
    CSoundManager::ReleaseInstance();
    // "./" is the folder the engine root started in, which the test environment chose.
    std::filesystem::path written;
    // Climbs from the current folder towards the root and stops at the first folder with the log,
    // or when only the root is left.
    for (std::filesystem::path folder = std::filesystem::current_path(); written.empty() && folder.has_relative_path();
         folder = folder.parent_path())
    {
        if (std::filesystem::exists(folder / "SoundDebug.txt"))
            written = folder / "SoundDebug.txt";
    }
    ASSERT_FALSE(written.empty());
    // Binary mode keeps the line ends as written, since the checks look for "\r\n".
    std::ifstream in(written, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("W:[0,0]  CSoundInstance::Play() file = 'click.snd'\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("I:[0,0]  CSoundInstance::Play()"), std::string::npos) << text;
    EXPECT_NE(text.find("E:Failed to create xml for file notxml.snd\r\n"), std::string::npos) << text;
    // Removed so that a later run cannot find this log and take it for its own.
    std::filesystem::remove(written);
}

TEST_F(SoundManager, TheFilterLetsOnlyMatchingNamesStart)
{
    // Part of a name is enough: "wind" lets "wind.snd" through and holds back "click.snd".
    m_Manager->SetSoundFilter("wind");
    EXPECT_FALSE(m_Manager->Play("click.snd", false));
    EXPECT_TRUE(m_Manager->Play("wind.snd", false));
}

TEST_F(SoundManager, SoundFilesAreListedAndAdjustedForThePlatform)
{
    Write("list.snd", R"(<Sound><CSample><CSampleFile FileName="a.WAV"/></CSample>
        <CSample><CSampleFile FileName="b.ogg"/><CSampleFile/></CSample></Sound>)");
    // The list starts with an entry to show that found names are appended and earlier ones kept.
    std::vector<std::string> files = {"earlier.wav"};
    EXPECT_TRUE(m_Manager->GetSoundFiles("list.snd", files, true));
    // The names come in document order across both samples, and the file element without a name is
    // left out.
    EXPECT_EQ(files, (std::vector<std::string>{"earlier.wav", "a.WAV", "b.ogg"}));
    // With this preference a wave extension, in capitals too, becomes .caf. The .ogg name stays,
    // and so does the entry that was in the list before.
    SoundServices().m_PrefersCafFiles = true;
    files = {"earlier.wav"};
    m_Manager->GetSoundFiles("list.snd", files, true);
    EXPECT_EQ(files, (std::vector<std::string>{"earlier.wav", "a.caf", "b.ogg"}));
}

TEST_F(SoundManager, MasterVolumesReachThePlayingSounds)
{
    std::shared_ptr<CSoundInstance> click = m_Manager->Play("click.snd", false);
    // Uses the wind script as a voice-over, which has its own master volume apart from that of the
    // other sounds.
    std::shared_ptr<CSoundInstance> voice = m_Manager->PlayVoiceover("wind.snd", true);
    ASSERT_TRUE(click && voice);
    Run(0.05f);
    // 1.5 is limited to 1.
    m_Manager->SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(m_Manager->GetMasterVolume(), 1.0f);
    // No frame is run after the setter, so it must pass the new volume on to the playing sounds
    // itself.
    EXPECT_FLOAT_EQ(m_Device->Playing("click.wav").at(0)->m_Volume, 1.0f);
    EXPECT_FLOAT_EQ(m_Device->Playing("wind.wav").at(0)->m_Volume, 0.7f) << "voice-over keeps its own";
    m_Manager->SetVoiceoverMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(m_Device->Playing("wind.wav").at(0)->m_Volume, 0.5f);
}

TEST_F(SoundManager, TheDebugOverlayListsThePlayingThenThePausedSoundsWithTheFlagOnly)
{
    struct SLine
    {
        std::string m_Text;
        color m_Color;
    };
    std::vector<SLine> lines;
    uint32_t flags = 0;
    SSoundServices& services = SoundServices();
    // Answers as the engine's debug flags would: true only when all bits of the mask are set in
    // the local variable that the test changes.
    services.m_IsDebugFlagSet = [&flags](uint32_t mask) { return (flags & mask) == mask; };
    // Collects the lines that the overlay would draw, in drawing order and with their colours.
    services.m_DrawDebugText = [&lines](const std::string& text, const color& value, float scale)
    {
        EXPECT_FLOAT_EQ(scale, 1.0f);
        lines.push_back({text, value});
    };
    // Leaves out the colours, so that whole lists of text can be compared.
    auto texts = [&lines]
    {
        std::vector<std::string> result;
        for (const SLine& line : lines)
            result.push_back(line.m_Text);
        return result;
    };
    const color yellow{1.0f, 1.0f, 0.0f, 1.0f};

    std::shared_ptr<CSoundInstance> click = m_Manager->Play("click.snd", false);
    std::shared_ptr<CSoundInstance> wind = m_Manager->Play("wind.snd", false);
    flags = 2;
    Run(0.05f);
    EXPECT_TRUE(lines.empty()) << "another debug bit shows nothing";

    // The overlay's own bit. The run is a single frame, as each line turns up once.
    flags = 1;
    Run(0.05f);
    EXPECT_EQ(texts(), (std::vector<std::string>{"PLAYING SOUNDS:", "click.snd", "wind.snd"}));
    for (const SLine& line : lines)
        EXPECT_EQ(line.m_Color, yellow) << line.m_Text;

    // Paused by the manager: under their own heading in another colour, after the ones still playing.
    m_Manager->PauseAllSounds(true);
    // Started after the pause, so it is not paused itself and stands under the playing heading.
    std::shared_ptr<CSoundInstance> second = m_Manager->Play("click.snd", false);
    ASSERT_TRUE(second);
    lines.clear();
    Run(0.05f);
    EXPECT_EQ(texts(), (std::vector<std::string>{"PLAYING SOUNDS:", "click.snd",
                                                 "PAUSED SOUNDS:", "click.snd", "wind.snd"}));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].m_Color, yellow);
    EXPECT_NE(lines[2].m_Color, yellow);
    EXPECT_EQ(lines[2].m_Color, lines[4].m_Color);

    // Everything paused: no empty "PLAYING SOUNDS:" heading; nothing left: no heading at all.
    second->Stop();
    // This frame lets the manager drop the stopped sound; the list is then cleared and the next
    // frame is the one checked.
    Run(0.05f);
    lines.clear();
    Run(0.05f);
    EXPECT_EQ(texts(), (std::vector<std::string>{"PAUSED SOUNDS:", "click.snd", "wind.snd"}));
    m_Manager->PauseAllSounds(false);
    // Ending all sounds after lifting the pause leaves both lists empty, so neither heading is
    // drawn.
    m_Manager->StopAllSounds();
    Run(0.05f);
    lines.clear();
    Run(0.05f);
    EXPECT_TRUE(lines.empty());
}
} // namespace Test
} // namespace Tovra
