// Sound scripts: the format's attributes and inheritance, the containers' timing, the sample files' fades
// and the mended faults (deep nesting, numbers that are not finite, fade times of zero or less).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Audio/CSample.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra
{
namespace Test
{
namespace
{
// Scene objects (the mechanics sounds, the locations) count as initialised only under a started root.
const auto* const g_Environment = AddGameEnvironment();

// Parses a script from memory, so the format tests need no file and no sound manager.
std::shared_ptr<CXMLNodeEx> ParseXml(const std::string& text)
{
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "script");
    return node;
}

// Loads a root instance directly, without the manager. The XML node is released on return, so
// tests see what the instance took over while loading.
std::shared_ptr<CSoundInstance> LoadScript(const std::string& text)
{
    std::shared_ptr<CXMLNodeEx> node = ParseXml(text);
    auto instance = std::make_shared<CSoundInstance>();
    EXPECT_TRUE(instance->Load(node.get()));
    return instance;
}

std::shared_ptr<CSoundContainer> ContainerAt(const std::shared_ptr<ISoundInstance>& node, uint32_t index)
{
    // Gives null when the child is of another kind, so callers assert on the result. Sequence and
    // random containers pass as sound containers.
    return std::dynamic_pointer_cast<CSoundContainer>(node->GetChild(index));
}

std::shared_ptr<CSample> SampleAt(const std::shared_ptr<ISoundInstance>& node, uint32_t index)
{
    return std::dynamic_pointer_cast<CSample>(node->GetChild(index));
}
} // namespace

TEST(SoundScriptFormat, AttributeValuesConvertAsTheFormatSays)
{
    // Each row is one attribute text read three ways. A leading number is enough: "0.5x" gives
    // 0.5, and -2.5 is cut to the integer -2. As an integer "1e999" stops at its leading 1, which
    // also makes it true, while "7" is not true.
    struct
    {
        const char* m_Text;
        bool m_Bool;
        float m_Float;
        int32_t m_Int;
    } const rows[] = {
        {"yes", false, 0.0f, 0},   {"True", true, 0.0f, 0},   {"true", true, 0.0f, 0}, {"1", true, 1.0f, 1},
        {"abc", false, 0.0f, 0},   {"0.5x", false, 0.5f, 0},  {"7", false, 7.0f, 7},   {"-2.5", false, -2.5f, -2},
        // Numbers that are not finite read as the default (here 9).
        {"1e999", true, 9.0f, 1},  {"-1e999", false, 9.0f, -1},
    };
    for (const auto& row : rows)
    {
        std::shared_ptr<CXMLNodeEx> node = ParseXml(std::string("<S A=\"") + row.m_Text + "\"/>");
        bool found = false;
        EXPECT_EQ(ReadBoolAttribute(*node, "A", false, &found), row.m_Bool) << row.m_Text;
        EXPECT_TRUE(found);
        // The default of 9 differs from every parsed value, which shows that "abc" reads as 0 and
        // not as the default: the default is for missing or infinite values.
        EXPECT_FLOAT_EQ(ReadFloatAttribute(*node, "A", 9.0f), row.m_Float) << row.m_Text;
        EXPECT_EQ(ReadIntAttribute(*node, "A", 9), row.m_Int) << row.m_Text;
        // The flag is still true from the first read, so a missing attribute has to clear it.
        EXPECT_FLOAT_EQ(ReadFloatAttribute(*node, "Missing", 4.0f, &found), 4.0f);
        EXPECT_FALSE(found);
    }
}

TEST(SoundScriptFormat, PansOfOneSideAddUpWithoutPassingFull)
{
    // Pans of one side combine as a + b - a * b: 0.5 and 0.5 give 1 - 0.25 = 0.75, and the left
    // side mirrors this. Pans of opposite sides are added, and a single pan beyond 1 is limited to
    // 1.
    struct
    {
        float m_A;
        float m_B;
        float m_Combined;
    } const rows[] = {{0.5f, 0.5f, 0.75f}, {0.0f, 0.3f, 0.3f},  {-0.4f, 0.0f, -0.4f}, {0.5f, -0.5f, 0.0f},
                      {1.0f, 1.0f, 1.0f},  {-0.5f, -0.5f, -0.75f}, {3.0f, 0.0f, 1.0f}};
    for (const auto& row : rows)
        EXPECT_FLOAT_EQ(CombinePan(row.m_A, row.m_B), row.m_Combined) << row.m_A << " " << row.m_B;
}

TEST(SoundScriptFormat, DelaysTakeTheirMinimumAndMaximum)
{
    // Delay is another name for the minimum. A maximum below the minimum is raised to it (3 and 1
    // give 3 and 3), and a missing maximum takes the minimum's value.
    struct
    {
        const char* m_Attributes;
        float m_Min;
        float m_Max;
    } const rows[] = {{"Delay=\"0.5\" DelayMax=\"2\"", 0.5f, 2.0f},
                      {"DelayMin=\"3\" DelayMax=\"1\"", 3.0f, 3.0f},
                      {"Delay=\"1.5\"", 1.5f, 1.5f},
                      {"", 0.0f, 0.0f}};
    for (const auto& row : rows)
    {
        std::shared_ptr<CSoundInstance> root =
            LoadScript(std::string("<Sound><CSoundContainer ") + row.m_Attributes + "/></Sound>");
        std::shared_ptr<CSoundContainer> container = ContainerAt(root, 0);
        ASSERT_TRUE(container);
        EXPECT_FLOAT_EQ(container->GetDelayMin(), row.m_Min) << row.m_Attributes;
        EXPECT_FLOAT_EQ(container->GetDelayMax(), row.m_Max) << row.m_Attributes;
    }
}

TEST(SoundScriptFormat, ForcedEndTimeReachesEveryFileThatSetsNoneItself)
{
    // A value set on a container passes down through any depth until an element has its own: b.wav
    // gets 0.7 through the sequence, c.wav keeps 4, and d.wav outside the container gets the
    // root's value.
    std::shared_ptr<CSoundInstance> root = LoadScript(R"(<Sound>
        <CSoundContainer ForcedEndTime="0.7">
          <CSample><CSampleFile FileName="a.wav"/></CSample>
          <CSequenceContainer>
            <CSample><CSampleFile FileName="b.wav"/></CSample>
            <CSample><CSampleFile FileName="c.wav" ForcedEndTime="4"/></CSample>
          </CSequenceContainer>
        </CSoundContainer>
        <CSample><CSampleFile FileName="d.wav"/></CSample>
      </Sound>)");
    std::shared_ptr<CSoundContainer> outer = ContainerAt(root, 0);
    std::shared_ptr<CSoundContainer> sequence = ContainerAt(outer, 1);
    ASSERT_TRUE(outer && sequence);
    EXPECT_FLOAT_EQ(SampleAt(outer, 0)->GetSampleFiles()[0]->GetForcedEndTime(), 0.7f);
    EXPECT_FLOAT_EQ(SampleAt(sequence, 0)->GetSampleFiles()[0]->GetForcedEndTime(), 0.7f);
    EXPECT_FLOAT_EQ(SampleAt(sequence, 1)->GetSampleFiles()[0]->GetForcedEndTime(), 4.0f) << "owned by the file";
    EXPECT_FLOAT_EQ(SampleAt(root, 1)->GetSampleFiles()[0]->GetForcedEndTime(), 2.0f) << "the root's default";
    // A later change at the root passes the container that owns its value by.
    root->SetForcedEndTime(1.25f);
    EXPECT_FLOAT_EQ(SampleAt(root, 1)->GetSampleFiles()[0]->GetForcedEndTime(), 1.25f);
    EXPECT_FLOAT_EQ(SampleAt(sequence, 0)->GetSampleFiles()[0]->GetForcedEndTime(), 0.7f);
}

TEST(SoundScriptFormat, UnknownAndTooDeepElementsAreSkippedWithTheirMessage)
{
    // Forty nested containers, eight more than the limit of 32.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<CSoundContainer>";
    for (int i = 0; i < 40; ++i)
        deep += "</CSoundContainer>";
    // The manager's sound work log is switched on while the script loads, as the messages about
    // skipped elements are expected then.
    CSoundManager::CreateInstance();
    CSoundManager::GetInstance()->SetLogSoundWork(true);
    CCapturedLog log;
    // Three elements under the root: an unknown one, which is skipped, an empty sample and the
    // nested chain. That leaves two children.
    std::shared_ptr<CSoundInstance> root = LoadScript("<Sound><Sample/><CSample/>" + deep + "</Sound>");
    CSoundManager::ReleaseInstance();
    EXPECT_TRUE(log.Matches(".*Unknown container type 'Sample' found during load of sound script.*"));
    EXPECT_TRUE(log.Matches(".*nested deeper than 32 levels.*"));
    ASSERT_EQ(root->GetChildCount(), 2u) << "the sample and the nested containers still load";
    // Counts the containers that have a child, starting at the outermost. The innermost one loaded
    // has none, so 32 loaded containers count as 31.
    int32_t depth = 0;
    for (std::shared_ptr<ISoundInstance> node = root->GetChild(1); node && node->GetChildCount() > 0;
         node = node->GetChild(0))
        ++depth;
    EXPECT_EQ(depth, kMaxSoundScriptDepth - 1);
}

TEST(SoundScriptFormat, WritesWhatItReadsWithoutTheInheritedValues)
{
    // Mixes values set on an element with values that only pass through it, to see which of them
    // are written again.
    std::shared_ptr<CSoundInstance> root = LoadScript(R"(<Sound Looped="1" Ambient="1" ForcedEndTime="3">
        <CRandomContainer Weight="2" Delay="0.5" WaitAfter="1.5" Pan="-0.5">
          <CSample Volume="0.5"><CSampleFile FileName="a.wav" Pitch="1.5" Looped="1"/></CSample>
        </CRandomContainer></Sound>)");
    std::shared_ptr<CXMLNodeEx> out = CXMLNodeEx::Create();
    ASSERT_TRUE(root->Save(out.get()));
    EXPECT_STREQ(out->GetAttribute("Looped"), "1");
    EXPECT_STREQ(out->GetAttribute("Ambient"), "1");
    // The forced end time is not written, not even on the root where it was read.
    EXPECT_FALSE(out->HasAttribute("ForcedEndTime"));
    std::shared_ptr<IXMLNode> random = out->GetChild(0);
    ASSERT_TRUE(random);
    EXPECT_STREQ(random->GetName(), "CRandomContainer");
    EXPECT_STREQ(random->GetAttribute("Weight"), "2");
    // The short names are read but not written: Delay comes back as DelayMin and WaitAfter as a
    // minimum and maximum of its own, here seen in WaitAfterMax.
    EXPECT_STREQ(random->GetAttribute("DelayMin"), "0.5");
    EXPECT_STREQ(random->GetAttribute("WaitAfterMax"), "1.5");
    EXPECT_STREQ(random->GetAttribute("Pan"), "-0.5");
    EXPECT_FALSE(random->HasAttribute("Delay"));
    // The first step down is the sample, the second its file.
    std::shared_ptr<IXMLNode> file = random->GetChild(0)->GetChild(0);
    ASSERT_TRUE(file);
    EXPECT_STREQ(file->GetName(), "CSampleFile");
    EXPECT_STREQ(file->GetAttribute("FileName"), "a.wav");
    EXPECT_STREQ(file->GetAttribute("Pitch"), "1.5");
    EXPECT_STREQ(file->GetAttribute("Looped"), "1");
}

// ---- Playing trees ------------------------------------------------------------------------------------

class SoundScriptPlay : public SoundTest
{
protected:
    // Writes the script and plays it through the manager without take-back. The manager keeps
    // loaded scripts by name, so a name may be used again only with the same text, or after
    // ForgetSound.
    std::shared_ptr<CSoundInstance> Start(const std::string& name, const std::string& script)
    {
        Write(name, script);
        return m_Manager->Play(name, false);
    }
};

TEST_F(SoundScriptPlay, OnlyTheFirstSampleFilePlays)
{
    // Both files exist on the device, so the silence of the second one comes from the sample and
    // not from a failed load.
    m_Device->m_Files = {{"first.wav", 1.0f}, {"second.wav", 1.0f}};
    std::shared_ptr<CSoundInstance> sound = Start("two.snd", R"(<Sound><CSample>
        <CSampleFile FileName="first.wav"/><CSampleFile FileName="second.wav"/></CSample></Sound>)");
    ASSERT_TRUE(sound);
    Run(0.1f);
    EXPECT_EQ(m_Device->Playing("first.wav").size(), 1u);
    EXPECT_TRUE(m_Device->Playing("second.wav").empty());
    // A first file without a name plays nothing, and the second still does not play.
    std::shared_ptr<CSoundInstance> silent = Start("unnamed.snd", R"(<Sound><CSample>
        <CSampleFile/><CSampleFile FileName="second.wav"/></CSample></Sound>)");
    Run(0.1f);
    EXPECT_TRUE(m_Device->Playing("second.wav").empty());
}

TEST_F(SoundScriptPlay, ASequenceWaitsAfterEachChild)
{
    // All three files last 0.5 s, which makes the distance between two starts the same throughout.
    m_Device->m_Files = {{"a.wav", 0.5f}, {"b.wav", 0.5f}, {"c.wav", 0.5f}};
    std::shared_ptr<CSoundInstance> sound = Start("seq.snd", R"(<Sound><CSequenceContainer WaitAfter="1">
        <CSample><CSampleFile FileName="a.wav"/></CSample>
        <CSample><CSampleFile FileName="b.wav"/></CSample>
        <CSample><CSampleFile FileName="c.wav"/></CSample></CSequenceContainer></Sound>)");
    ASSERT_TRUE(sound);
    std::shared_ptr<CSoundContainer> sequence = ContainerAt(sound, 0);
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->GetActionCount(), 0u) << "the root starts its children on its first update";
    // Each file sounds for 0.5 s, then the sequence waits 1 s: a new file every 1.5 s, and the end 1.5 s
    // after the last one started.
    std::map<std::string, float> started;
    float ended = -1.0f;
    // The time is that after the frame run in the loop body. The whole sequence takes about 4.5 s,
    // so the limit of 6 s is met only if it does not end.
    for (float time = 0.05f; time < 6.0f && ended < 0.0f; time += 0.05f)
    {
        Run(0.05f);
        for (const char* file : {"a.wav", "b.wav", "c.wav"})
        {
            // Only the first frame in which a file is heard is recorded.
            if (!started.count(file) && !m_Device->Playing(file).empty())
                started[file] = time;
        }
        if (!sound->IsPlaying())
            ended = time;
    }
    ASSERT_EQ(started.size(), 3u);
    // The tolerance is about two frames of 0.05 s, one for each of the two times compared.
    EXPECT_NEAR(started["b.wav"] - started["a.wav"], 1.5f, 0.11f);
    EXPECT_NEAR(started["c.wav"] - started["b.wav"], 1.5f, 0.11f);
    EXPECT_NEAR(ended - started["c.wav"], 1.5f, 0.11f);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundScriptPlay, ALoopedScriptStartsItsFilesAgainAtEveryPass)
{
    // Each pass queues new play actions at every level: the file sounds 0.5 s and the container waits 0.5 s
    // after it, so the file starts once a second, however the passes before it went.
    m_Device->m_Files = {{"a.wav", 0.5f}};
    std::shared_ptr<CSoundInstance> sound = Start("loop.snd", R"(<Sound Looped="1">
        <CSoundContainer WaitAfter="0.5"><CSample><CSampleFile FileName="a.wav"/></CSample></CSoundContainer>
        </Sound>)");
    ASSERT_TRUE(sound);
    int starts = 0;
    bool was = false;
    // 100 frames of 0.05 s are 5 s, and one pass takes 0.5 + 0.5 = 1 s.
    for (int frame = 0; frame < 100; ++frame)
    {
        Run(0.05f);
        const bool playing = !m_Device->Playing("a.wav").empty();
        // Counts only the change from silent to sounding, so a file heard over many frames is one
        // start.
        starts += playing && !was ? 1 : 0;
        was = playing;
    }
    // The delay of a frame or so at each level can push the fifth start out of the 5 s, so four
    // are accepted too.
    EXPECT_GE(starts, 4);
    EXPECT_LE(starts, 5);
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(SoundScriptPlay, DelaysFallBetweenTheirMinimumAndMaximum)
{
    // Longer than the longest delay of 3 s and longer than any wait for a start, so a started file
    // is still sounding when the loop looks.
    m_Device->m_Files = {{"a.wav", 5.0f}};
    struct
    {
        const char* m_Attributes;
        float m_Earliest;
        float m_Latest;
    } const rows[] = {{"Delay=\"0.5\" DelayMax=\"2\"", 0.5f, 2.0f}, {"DelayMin=\"3\" DelayMax=\"1\"", 3.0f, 3.0f}};
    for (const auto& row : rows)
    {
        Write("delay.snd", std::string("<Sound><CSoundContainer ") + row.m_Attributes +
                               "><CSample><CSampleFile FileName=\"a.wav\"/></CSample></CSoundContainer></Sound>");
        // The file was rewritten under the same name; without this the second row would play the
        // script loaded for the first.
        m_Manager->ForgetSound("delay.snd");
        // The delay is drawn anew for each play, so several plays try the range.
        for (int i = 0; i < 5; ++i)
        {
            std::shared_ptr<CSoundInstance> sound = m_Manager->Play("delay.snd", false);
            ASSERT_TRUE(sound);
            float waited = 0.0f;
            // The limit of 5 s ends the wait if the file never starts, and the upper check then
            // fails.
            while (m_Device->Playing("a.wav").empty() && waited < 5.0f)
            {
                Run(0.01f, 0.01f);
                waited += 0.01f;
            }
            // The margin of 0.02 s is two of the 0.01 s steps.
            EXPECT_GE(waited, row.m_Earliest - 0.02f) << row.m_Attributes;
            EXPECT_LE(waited, row.m_Latest + 0.02f) << row.m_Attributes;
            sound->Stop();
            // The stopped file must be off the device before the next round, or that round would
            // see it and measure no wait.
            Run(0.01f);
        }
    }
}

// A random container's delays and picks come from the sound scripts' own stream: a seed of it replays them
// whatever the shared sequence was seeded with, another seed plays them otherwise, and the draws of a dozen
// plays leave the shared sequence and the other streams where they were.
TEST_F(SoundScriptPlay, ContainersDrawFromTheirOwnStreamWhichTheSeedReplaysAndMoveNoOtherDraws)
{
    constexpr ERandomStream kOthers[] = {ERandomStream::HintCompass, ERandomStream::Music,
                                         ERandomStream::AnimationShuffle, ERandomStream::Fader};
    // Files of 5 s are still sounding when a start is looked for, as the delay is 0.3 s at most.
    m_Device->m_Files = {{"a.wav", 5.0f}, {"b.wav", 5.0f}, {"c.wav", 5.0f}};
    Write("pick.snd", R"(<Sound><CRandomContainer Delay="0" DelayMax="0.3">
        <CSample><CSampleFile FileName="a.wav"/></CSample>
        <CSample Weight="2"><CSampleFile FileName="b.wav"/></CSample>
        <CSample><CSampleFile FileName="c.wav"/></CSample></CRandomContainer></Sound>)");
    // The outcome of one series: each play's file and waiting time as text, then the next number
    // from each of the other streams.
    struct SRun
    {
        std::vector<std::string> plays;
        std::vector<int32_t> nextDraws;
    };
    const auto play = [&](uint32_t seed, uint32_t sharedSeed)
    {
        // All streams are set on each call, so a series depends only on its two seeds and not on
        // the series before it.
        NiloSrand(ERandomStream::SoundScript, seed);
        NiloSrand(sharedSeed);
        for (ERandomStream other : kOthers)
            NiloSrand(other, 99);
        SRun run;
        for (int i = 0; i < 12; ++i)
        {
            // ASSERT_TRUE cannot be used in a lambda that returns a value; a missing sound cuts
            // the series short, and the size check on the first series reports it.
            std::shared_ptr<CSoundInstance> sound = m_Manager->Play("pick.snd", false);
            if (!sound)
                return run;
            std::string started;
            int steps = 0;
            // Up to 100 steps of 0.01 s, well beyond the longest delay. The count is that of the
            // steps run: a file heard after the first one gives 1.
            for (; started.empty() && steps < 100; ++steps)
            {
                Run(0.01f, 0.01f);
                for (const char* file : {"a.wav", "b.wav", "c.wav"})
                {
                    if (!m_Device->Playing(file).empty())
                        started = file;
                }
            }
            // One text holds both random choices, such as "b.wav after 17", so comparing the lists
            // compares picks and delays together.
            run.plays.push_back(started + " after " + std::to_string(steps));
            sound->Stop();
            Run(0.01f);
        }
        // The first number of each stream since its seeding, unless the plays drew from it.
        run.nextDraws.push_back(NiloRand());
        for (ERandomStream other : kOthers)
            run.nextDraws.push_back(NiloRand(other));
        return run;
    };
    const SRun first = play(7, 99);
    ASSERT_EQ(first.plays.size(), 12u);
    // Only the plays are compared, because the shared stream was seeded differently and its next
    // number differs as well.
    EXPECT_EQ(play(7, 12345).plays, first.plays);
    EXPECT_NE(play(8, 99).plays, first.plays);
    // Every file was picked, and the waits spread over the delay's range.
    for (const char* file : {"a.wav", "b.wav", "c.wav"})
    {
        // A search that may match only at position 0 tests whether the text starts with the file
        // name.
        EXPECT_TRUE(std::any_of(first.plays.begin(), first.plays.end(),
                                [&](const std::string& p) { return p.rfind(file, 0) == 0; }))
            << file;
    }
    // Three picks alone can give three different texts, so a fourth proves that the waits differ
    // too.
    EXPECT_GT(std::set<std::string>(first.plays.begin(), first.plays.end()).size(), 3u);

    // All five streams were seeded with 99 and give the same first number for the same seed, so
    // five copies of this number mean that none of them was drawn from.
    NiloSrand(99);
    const int32_t firstShared = NiloRand();
    EXPECT_EQ(first.nextDraws, std::vector<int32_t>(1 + std::size(kOthers), firstShared));
}

TEST_F(SoundScriptPlay, ANewFadeReplacesTheRunningOneButNotTheGlide)
{
    m_Device->m_Files = {{"a.wav", 10.0f}};
    std::shared_ptr<CSoundInstance> sound =
        Start("fade.snd", R"(<Sound><CSample><CSampleFile FileName="a.wav"/></CSample></Sound>)");
    ASSERT_TRUE(sound);
    // A fade and a pan glide run side by side as two separate modifiers.
    sound->FadeTo(0.0f, 0.5f);
    sound->MovePan(1.0f, 1.0f);
    EXPECT_EQ(sound->GetModifierCount(), 2u);
    Run(0.25f);
    // Comes halfway through the first fade. Had both fades stayed, the count would be 3 and they
    // would pull the volume in opposite directions.
    sound->FadeTo(1.0f, 0.5f);
    EXPECT_EQ(sound->GetModifierCount(), 2u) << "one fade and one glide";
    // Now 0.75 s in: the second fade has just finished, while the glide of 1 s is still running.
    Run(0.5f);
    EXPECT_FLOAT_EQ(sound->GetOwnVolume(), 1.0f) << "the second fade ends on its target";
    EXPECT_EQ(sound->GetModifierCount(), 1u);
    // 1.05 s in all, just past the end of the glide, and finished modifiers are removed.
    Run(0.3f);
    EXPECT_FLOAT_EQ(sound->GetOwnPan(), 1.0f) << "the glide ran on";
    EXPECT_EQ(sound->GetModifierCount(), 0u);
}

TEST_F(SoundScriptPlay, FadeAndGlideTimesOfZeroOrLessSetTheTargetAtOnce)
{
    m_Device->m_Files = {{"a.wav", 10.0f}};
    for (float seconds : {0.0f, -1.0f})
    {
        std::shared_ptr<CSoundInstance> sound =
            Start("now.snd", R"(<Sound><CSample><CSampleFile FileName="a.wav"/></CSample></Sound>)");
        ASSERT_TRUE(sound);
        // No frame runs before the checks, so the values are set within the calls and no modifier
        // is left behind. This also keeps a time of zero from being used as a divisor.
        sound->FadeTo(0.25f, seconds);
        sound->MovePan(-1.0f, seconds);
        EXPECT_FLOAT_EQ(sound->GetOwnVolume(), 0.25f);
        EXPECT_FLOAT_EQ(sound->GetOwnPan(), -1.0f);
        EXPECT_EQ(sound->GetModifierCount(), 0u);
        // Ends this round's sound before the script is started again under the same name.
        sound->Stop();
    }
}

TEST_F(SoundScriptPlay, ANegativeFadeInStartsAtFullVolumeAndTheSoundEnds)
{
    // Short enough to reach its end within the test, where the negative fade-out time applies.
    m_Device->m_Files = {{"a.wav", 0.5f}};
    std::shared_ptr<CSoundInstance> sound = Start(
        "neg.snd", R"(<Sound><CSample><CSampleFile FileName="a.wav" FadeInTime="-2" FadeOutTime="-1"/></CSample></Sound>)");
    ASSERT_TRUE(sound);
    Run(0.05f);
    ASSERT_EQ(m_Device->Playing("a.wav").size(), 1u);
    EXPECT_FLOAT_EQ(m_Device->Playing("a.wav")[0]->m_Volume, 0.7f) << "the master volume, no fade";
    // Twice the length of the file: the instance has ended and the manager has dropped it from its
    // list.
    Run(1.0f);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(m_Manager->GetPlayingInstances().empty());
}

// ---- Sample files ---------------------------------------------------------------------------------------

TEST_F(SoundScriptPlay, AFileFadesOutBeforeItsEnd)
{
    // With a fade of 1 s the fade-out begins at 3 - 1 = 2 s; the checks fall at 1.9, 2.1, 2.55 and
    // 3.05 s.
    m_Device->m_Files = {{"three.wav", 3.0f}};
    std::shared_ptr<CSoundInstance> sound = Start(
        "end.snd", R"(<Sound><CSample><CSampleFile FileName="three.wav" FadeOutTime="1"/></CSample></Sound>)");
    ASSERT_TRUE(sound);
    Run(1.9f);
    // Held because the device no longer lists the sound once it has stopped, and its last state is
    // checked then.
    std::shared_ptr<CFakeSound> engine = m_Device->Playing("three.wav").at(0);
    EXPECT_FLOAT_EQ(engine->m_Volume, 0.7f);
    Run(0.2f);
    EXPECT_LT(engine->m_Volume, 0.7f) << "the fade began at 2 s";
    Run(0.45f);
    // At 2.55 s there are 0.45 s of the 1 s fade left, so the volume is 0.7 * 0.45 = 0.315; the
    // margin allows for frame steps.
    EXPECT_NEAR(engine->m_Volume, 0.7f * 0.45f, 0.05f);
    Run(0.5f);
    EXPECT_FALSE(engine->m_Playing) << "stopped when the volume reached 0";
    EXPECT_FLOAT_EQ(engine->m_Volume, 0.0f);
}

TEST_F(SoundScriptPlay, FadeInReachesTheVolumeAfterItsTime)
{
    m_Device->m_Files = {{"a.wav", 5.0f}};
    std::shared_ptr<CSoundInstance> sound = Start(
        "in.snd", R"(<Sound Volume="0.5"><CSample><CSampleFile FileName="a.wav" FadeInTime="0.5"/></CSample></Sound>)");
    ASSERT_TRUE(sound);
    // A tenth of the 0.5 s fade-in: about 0.1 * 0.35 = 0.035.
    Run(0.05f);
    std::shared_ptr<CFakeSound> engine = m_Device->Playing("a.wav").at(0);
    EXPECT_LT(engine->m_Volume, 0.1f);
    Run(0.5f);
    // The script's own volume 0.5 times the default master volume 0.7 gives 0.35, reached at 0.55
    // s.
    EXPECT_FLOAT_EQ(engine->m_Volume, 0.5f * 0.7f);
}

TEST_F(SoundScriptPlay, ForceEndKeepsAShorterFadeAndRestartsALongerOne)
{
    m_Device->m_Files = {{"long.wav", 10.0f}};
    // The forced end time is 2 s by default. A fade with 0.3 s left is shorter and runs on; one
    // with 3 s left is replaced by a fade of 2 s.
    struct
    {
        float m_FadeLeft;
        float m_EndAfter;
    } const rows[] = {{0.3f, 0.3f}, {3.0f, 2.0f}};
    for (const auto& row : rows)
    {
        std::shared_ptr<CSoundInstance> sound =
            Start("force.snd", R"(<Sound><CSample><CSampleFile FileName="long.wav"/></CSample></Sound>)");
        ASSERT_TRUE(sound);
        Run(0.05f);
        // Mutes the instance as a whole. The sound must still last until the file's own fade is
        // over, so a silent parent does not end it early.
        sound->FadeTo(0.0f, 0.0f);
        std::shared_ptr<CSample> sample = SampleAt(sound, 0);
        std::shared_ptr<CSampleFile> file = sample->GetSampleFiles().at(0);
        // Puts the file at full level first, so that the fade after it runs over its whole time.
        file->FadeTo(1.0f, 0.0f);
        file->FadeTo(0.0f, row.m_FadeLeft);
        sound->ForceEnd();
        // Looks 0.1 s before and 0.1 s after the expected end, which fixes the end to within 0.1
        // s.
        Run(row.m_EndAfter - 0.1f);
        EXPECT_TRUE(sound->IsPlaying()) << row.m_FadeLeft;
        Run(0.2f);
        EXPECT_FALSE(sound->IsPlaying()) << row.m_FadeLeft;
    }
}

TEST_F(SoundScriptPlay, ForceEndOfAFileThatStoppedEndsItAtOnce)
{
    m_Device->m_Files = {{"a.wav", 10.0f}};
    std::shared_ptr<CSoundInstance> sound =
        Start("stopped.snd", R"(<Sound><CSample><CSampleFile FileName="a.wav"/></CSample></Sound>)");
    Run(0.05f);
    std::shared_ptr<CSampleFile> file = SampleAt(sound, 0)->GetSampleFiles().at(0);
    // Stops the engine's sound directly, so the file object has not taken part in the stop.
    file->GetSound()->Stop();
    // There is nothing left to fade, so the file ends within the call and not after the 2 s.
    file->ForceEnd();
    EXPECT_FALSE(file->IsPlaying());
}

TEST_F(SoundScriptPlay, PitchesMultiplyUpToTheUpperBound)
{
    m_Device->m_Files = {{"a.wav", 10.0f}};
    std::shared_ptr<CSoundInstance> sound = Start(
        "pitch.snd", R"(<Sound Pitch="1.5"><CSample><CSampleFile FileName="a.wav" Pitch="1.5"/></CSample></Sound>)");
    Run(0.05f);
    // 1.5 * 1.5 would be 2.25; the result is limited to 2.
    EXPECT_FLOAT_EQ(m_Device->Playing("a.wav").at(0)->m_Pitch, 2.0f);
}

TEST_F(SoundScriptPlay, ARandomContainerOfWeightZeroPlaysNothingAndEnds)
{
    m_Device->m_Files = {{"a.wav", 1.0f}};
    // The only child has weight 0, so there is nothing to choose. The container must still come to
    // an end, or the sound would stay in the manager's list.
    std::shared_ptr<CSoundInstance> sound = Start("zero.snd", R"(<Sound><CRandomContainer WaitAfter="0.2">
        <CSample Weight="0"><CSampleFile FileName="a.wav"/></CSample></CRandomContainer></Sound>)");
    Run(0.1f);
    EXPECT_TRUE(m_Device->Playing("a.wav").empty());
    // 0.4 s in all, enough for the 0.2 s of waiting.
    Run(0.3f);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundScriptPlay, AnInstancePausedByTheManagerResumesOnlyThroughTheManager)
{
    m_Device->m_Files = {{"a.wav", 10.0f}};
    std::shared_ptr<CSoundInstance> sound =
        Start("pause.snd", R"(<Sound><CSample><CSampleFile FileName="a.wav"/></CSample></Sound>)");
    Run(0.05f);
    std::shared_ptr<CFakeSound> engine = m_Device->Playing("a.wav").at(0);
    // The manager's pause and the instance's own are kept apart; the engine sound goes on only
    // when neither holds it.
    m_Manager->PauseAllSounds(true);
    EXPECT_TRUE(engine->m_Paused);
    // Setting and lifting the instance's own pause leaves the manager's in force.
    sound->Pause(true);
    sound->Pause(false);
    EXPECT_TRUE(engine->m_Paused);
    Run(1.0f);
    EXPECT_TRUE(sound->IsPlaying()) << "a paused sound is not ended";
    // The manager lifts its own pause, and the engine sound is still the one that was playing
    // before.
    m_Manager->PauseAllSounds(false);
    EXPECT_TRUE(engine->m_Playing);
}
} // namespace Test
} // namespace Tovra

namespace Tovra::Test
{
// A script of more sample files than any scene layers: the first ones in document order (in whatever
// container) load and play, the rest are left out with one warning naming the script, so a play makes no
// more voices than the limit however often the script is copied.
TEST_F(SoundScriptPlay, AScriptLoadsAtMostItsLimitOfSampleFilesWithOneWarning)
{
    std::string script = "<Sound>";
    for (int i = 0; i < 1000; ++i)
    {
        const std::string sample = "<CSample><CSampleFile FileName=\"f" + std::to_string(i) + ".wav\"/></CSample>";
        // Every third sample sits in a container of its own, so the limit has to count through
        // containers and not only the root's direct children.
        script += i % 3 == 0 ? "<CSoundContainer>" + sample + "</CSoundContainer>" : sample;
        // The device knows all 1000 files, so a file that is not heard was left out by the limit.
        m_Device->m_Files["f" + std::to_string(i) + ".wav"] = 5.0f;
    }
    script += "</Sound>";
    CCapturedLog log;
    ASSERT_TRUE(Start("many.snd", script));
    Run(0.1f);
    // Counts by the start of the message, so a second warning with other numbers would be noticed
    // as well.
    EXPECT_EQ(log.Count("Sound script "), 1);
    EXPECT_TRUE(log.HasLine("Sound script many.snd has more than 32 sample files: the 968 after them are left out"));
    // f0 to f31 sound once each and the other 1000 - 32 = 968 not at all.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(m_Device->Playing("f" + std::to_string(i) + ".wav").size(), i < 32 ? 1u : 0u) << i;
    const int32_t loads = m_Device->m_Loads;
    EXPECT_LE(loads, 2 * 32) << "the loaded script and the playing copy";
    // The script is already loaded, so this play adds one copy with at most 32 loads and no second
    // warning.
    ASSERT_TRUE(m_Manager->Play("many.snd", false));
    Run(0.1f);
    EXPECT_EQ(log.Count("Sound script "), 1) << "the script is read once";
    EXPECT_LE(m_Device->m_Loads - loads, 32);
    // A sample of many files counts each of them.
    std::string files = "<Sound><CSample>";
    // 70 files in one sample and one in the next make 71; 71 - 32 = 39 are left out, which shows
    // that files are counted and not samples.
    for (int i = 0; i < 70; ++i)
        files += "<CSampleFile FileName=\"f" + std::to_string(i) + ".wav\"/>";
    files += "</CSample><CSample><CSampleFile FileName=\"f999.wav\"/></CSample></Sound>";
    ASSERT_TRUE(Start("files.snd", files));
    EXPECT_TRUE(log.HasLine("Sound script files.snd has more than 32 sample files: the 39 after them are left out"));
}
} // namespace Tovra::Test
