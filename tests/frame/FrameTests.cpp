/*
 * Runs whole project frames through UpdateProject and RenderProject and judges them by captured
 * log lines, counters and the times that the sound, music and cursor services last received. The
 * game environment writes small maps before the engine starts; the fixture then gives each test a
 * play hierarchy, a project, one object and a scripted hint system. During a fast-forward step the
 * project calls back into that hint system, whose script decides whether the step clicks, fails or
 * ends the run. Tests that need a location load and enter one first, since a new project has no
 * active hierarchy. The hint system, the input reset request and the scene services are shared
 * beyond one project, so leftovers there can reach the next test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Source/GameObjects/Achievements/CProject_Achievements.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Cursor/CCursor.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/Project/CProject_FastForward.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/CGfxChart2D.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"
#include "platform/Source/Platform/Logger.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

using namespace Tovra;
namespace fs = std::filesystem;

namespace
{
// The file system lists its root folders when the engine starts.
const auto* const g_Environment = Tovra::Test::AddGameEnvironment(
    {.m_PrepareContent =
         [](const fs::path& content)
     {
         // Each test that enters a location has a map file of its own. All four hold the same
         // tree, a root with one child called Lamp, and the dump test looks for that child in its
         // output.
         for (const char* name :
              {"cellar_jump.nilomap", "cellar_dump.nilomap", "cellar_step.nilomap", "cellar_menu.nilomap"})
             std::ofstream(content / name)
                 << "<HIERARCHY>\n<OBJECT NAME=\"cellar\" CLASSNAME=\"CHierarchyRoot\" "
                    "GUID=\"9:1:2:3:4:5:6:7:8:9:10\">\n"
                    " <OBJECT NAME=\"Lamp\" CLASSNAME=\"CHierarchyObject\" "
                    "GUID=\"9:1:2:3:4:5:6:7:8:9:11\"/>\n</OBJECT>\n</HIERARCHY>\n";
     },
     .m_ScratchUserData = true});

using CLogCapture = Tovra::Test::CCapturedLog;

// A hint system whose search answers from a script and which records the steps carried out.
class CScriptedHints final : public IFastForwardHints
{
public:
    bool IsHudActive() override { return m_HudActive; }
    // Takes one kind from the front of the script for each call and returns a single hint of that
    // kind, focused on m_Object. An empty script answers false, which the project treats as a
    // failed search. With {1, 99} the first call gives 1, the second 99 and the third fails.
    bool SearchHints(std::vector<std::shared_ptr<SHintData>>& hints, bool seeded) override
    {
        // Counted before the script is looked at, so a seeded search that finds nothing is counted
        // too.
        m_SeededSearches += seeded ? 1 : 0;
        if (m_Kinds.empty())
            return false;
        auto hint = std::make_shared<SHintData>();
        hint->m_Kind = m_Kinds.front();
        hint->m_Focus = m_Object;
        m_Kinds.pop_front();
        hints.push_back(hint);
        return true;
    }
    // The project gets here for a hint of kind 1. The callback runs synchronously, while the frame
    // that made the step is still on the stack, which lets a test try to start a second frame from
    // inside the first.
    void SimulateClick(const std::shared_ptr<CHierarchyObject>&,
                       const std::shared_ptr<CHierarchyObject>&) override
    {
        ++m_Clicks;
        if (m_OnClick)
            m_OnClick();
    }
    // The other actions do nothing and leave m_Clicks alone, so the click count reflects click
    // steps and no others.
    void CheatPickNextItem(const std::shared_ptr<CHierarchyObject>&) override {}
    void CloseOpenZoom() override {}
    bool TravelMapStep(const std::shared_ptr<CHierarchyObject>&) override { return true; }
    void SimulateItemUse(const std::shared_ptr<CHierarchyObject>&,
                         const std::shared_ptr<CHierarchyObject>&) override
    {
    }
    void ExecuteHook(const std::shared_ptr<CHierarchyObject>&, int32_t,
                     const std::shared_ptr<CHierarchyObject>&) override
    {
    }
    void Collect(const std::shared_ptr<CHierarchyObject>&) override {}

    bool m_HudActive = true;
    // Kinds still to be handed out, front first. What is left after a run shows how many searches
    // did not happen.
    std::deque<int32_t> m_Kinds;
    std::shared_ptr<CHierarchyObject> m_Object;
    int m_Clicks = 0;
    int m_SeededSearches = 0;
    // May be empty; SimulateClick then just counts.
    std::function<void()> m_OnClick;
};

// An input service whose F6 key and reset requests the test controls and counts.
class CScriptedInput final : public IHierarchyInput
{
public:
    void ResetState(bool keep) override
    {
        ++m_Resets;
        m_KeptModifiers = keep;
    }
    std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() const override { return nullptr; }
    IWidgetsInputManager* GetWidgetsInputManagerPtr() const override { return nullptr; }
    bool WasLastInside() const override { return true; }
    // Answers for key code 87 alone, and for as long as m_F6 stays set. A test that leaves it set
    // therefore presses the key again in every frame, and has to clear it before running frames
    // that should not toggle anything.
    bool WasKeyPressed(int32_t key) const override { return key == 87 && m_F6; }

    bool m_F6 = false;
    int m_Resets = 0;
    bool m_KeptModifiers = false;
};

// Installs the scripted input for one test and removes it again.
class CInputOverride
{
public:
    CInputOverride() : m_Input(std::make_shared<CScriptedInput>())
    {
        // The scope puts the same object into the service slot that the test reaches through * and
        // ->, so flags set by the test are seen by the project and resets made by the project are
        // seen by the test.
        m_InputScope.emplace(SceneServices().m_HierarchyInput, m_Input);
    }
    // Ends the scope while m_Input is still held. Since m_InputScope is declared after m_Input,
    // member destruction would follow the same order.
    ~CInputOverride() { m_InputScope.reset(); }
    // One object owns the one scope over the service slot, so copying is ruled out.
    CInputOverride(const CInputOverride&) = delete;
    CInputOverride& operator=(const CInputOverride&) = delete;
    CScriptedInput& operator*() const { return *m_Input; }
    CScriptedInput* operator->() const { return m_Input.get(); }

private:
    std::shared_ptr<CScriptedInput> m_Input;
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> m_InputScope;
};

// A project in a play hierarchy (not an editor one), with a fast-forward hint system installed.
class Frame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first argument tells an editor hierarchy from a play one; the music test passes true
        // to get an editor.
        m_Hierarchy = CHierarchy::Create(false, false);
        m_Project = m_Hierarchy->CreateObject<CProject>("demo", nullptr);
        ASSERT_TRUE(m_Project);
        m_Object = m_Hierarchy->CreateObject<CHierarchyObject>("Door", m_Project);
        // Fast-forward steps only while a game is loaded.
        m_Project->SetGameLoaded(true);
        m_Hints = std::make_shared<CScriptedHints>();
        m_Hints->m_Object = m_Object;
        // Set through a static function and not on m_Project, so it would outlast the fixture if
        // TearDown did not take it out again.
        CProject::SetFastForwardHints(m_Hints);
    }
    void TearDown() override
    {
        CProject::SetFastForwardHints(nullptr);
        m_Project->Close(true);
    }
    // Loads the project with one start-up location and enters it.
    void StartIn(const std::string& file)
    {
        std::shared_ptr<CProject_Hierarchy> start =
            m_Hierarchy->CreateObject<CProject_Hierarchy>("Cellar", m_Project);
        ASSERT_TRUE(start);
        start->SetFileName(file);
        ASSERT_TRUE(m_Project->SetStartUpHierarchy("Cellar"));
        m_Project->LoadProject();
        // Loading goes on asynchronously, so it is polled until done; entering the location
        // earlier would race with it.
        while (m_Project->IsLoadingAsync())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_Project->LoadStartUpHierarchy();
        ASSERT_TRUE(m_Project->GetActiveHierarchy());
    }

    // Declared first and so released last, after the fixture's references to the objects created
    // in it.
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CHierarchyObject> m_Object;
    std::shared_ptr<CScriptedHints> m_Hints;
};
} // namespace

// Ten failed searches in a row keep the run going; the eleventh ends it. Each failed frame rewinds.
TEST_F(Frame, FastForwardStopsAfterElevenFailedSearches)
{
    CLogCapture log;
    // There is no target and the hint script is empty, so every step searches and fails.
    ASSERT_TRUE(m_Project->FastForward(nullptr, true));
    EXPECT_EQ(log.Count("FastForward!!"), 1);
    for (int frame = 1; frame <= 10; ++frame)
        m_Project->UpdateProject(0.016);
    EXPECT_TRUE(m_Project->IsFastForwarding());
    EXPECT_EQ(log.Count("FastForward Step #10"), 1);
    m_Project->UpdateProject(0.016);
    EXPECT_FALSE(m_Project->IsFastForwarding());
    // The text stops before the number, so it counts the lines of all steps, #1 to #11.
    EXPECT_EQ(log.Count("FastForward Step #"), 11);
    EXPECT_EQ(log.Count("FastForward Rewind"), 11);
    EXPECT_EQ(log.Count("HintSystem found no action to take! Stop FastForward!"), 1);
    // One more frame after the end must add no step, hence the same count of 11.
    m_Project->UpdateProject(0.016);
    EXPECT_EQ(log.Count("FastForward Step #"), 11);
}

// Each row starts a run, plays a fixed number of frames and compares steps, clicks and one log
// line. In the unknown hint row, frame 1 takes kind 1 and clicks, frame 2 takes 99 and ends the
// run, and frame 3 does nothing: 2 steps, 1 click, with the last 1 still in the script. The single
// step row stops after its first frame although two hints are left.
TEST_F(Frame, FastForwardEndsAsEachKindOfRunSays)
{
    struct SCase
    {
        const char* m_Name;
        bool m_HudActive;
        std::deque<int32_t> m_Kinds;
        bool m_SingleStep;
        // Frames to play; the three values after it are what the row expects to find.
        int m_Frames;
        int m_Steps;
        int m_Clicks;
        const char* m_Line;
    } cases[] = {
        {"single step", true, {1, 1, 1}, true, 3, 1, 1, "Next fast forward step"},
        {"unknown hint",
         true,
         {1, 99, 1},
         false,
         3,
         2,
         1,
         "HintSystem returned unknown action! Stop FastForward!"},
        {"inactive HUD", false, {1}, false, 1, 1, 0, "Hud is not active - hint search has benn skipped !"},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        m_Hints->m_HudActive = row.m_HudActive;
        // The rows share one fixture, so script and click count are set anew for each. The log
        // capture is local to the loop body for the same reason.
        m_Hints->m_Kinds = row.m_Kinds;
        m_Hints->m_Clicks = 0;
        CLogCapture log;
        if (row.m_SingleStep)
            m_Project->InvokeNextFastForwardStep();
        else
            m_Project->FastForward(nullptr, true);
        for (int frame = 0; frame < row.m_Frames; ++frame)
            m_Project->UpdateProject(0.016);
        // With an inactive HUD the step itself is still counted, but the search is skipped and no
        // click follows: 1 step, 0 clicks.
        EXPECT_EQ(log.Count("FastForward Step #"), row.m_Steps);
        EXPECT_EQ(m_Hints->m_Clicks, row.m_Clicks);
        EXPECT_EQ(log.Count(row.m_Line), 1);
        // Without an active HUD the run goes on rewinding.
        EXPECT_EQ(m_Project->IsFastForwarding(), !row.m_HudActive);
        // The inactive HUD row leaves its run going, and a run still going must not leak into
        // whatever comes next.
        m_Project->StopFastForward();
    }
}

// A target without stop conditions has them all fulfilled: the run ends before its first step.
TEST_F(Frame, FastForwardTargetWhoseStopConditionsHoldEndsAtOnce)
{
    // A hint is ready, so the missing click shows that the target check ended the run, not a
    // search that found nothing.
    m_Hints->m_Kinds = {1};
    CLogCapture log;
    m_Project->FastForward(m_Object, true);
    m_Project->UpdateProject(0.016);
    EXPECT_FALSE(m_Project->IsFastForwarding());
    EXPECT_EQ(log.Count("FastForward Step #"), 0);
    EXPECT_EQ(m_Hints->m_Clicks, 0);
}

TEST_F(Frame, SeededRunSearchesWithTheSeedUntilItsStepLimitAndSkipsRendering)
{
    // Four hints against a limit of two steps: the limit has to end the run, because the script
    // cannot run dry first.
    m_Hints->m_Kinds = {1, 1, 1, 1};
    CProject::SetSeedNumber(7);
    m_Project->ResetSeedProfile(2);
    EXPECT_FALSE(m_Project->IsFastForwardWithResources());
    CLogCapture log;
    for (int frame = 0; frame < 4; ++frame)
        m_Project->UpdateProject(0.016);
    // Four frames are played but two make a step, and both of their searches carry the seed flag.
    // Two hints stay unused.
    EXPECT_EQ(m_Project->GetFastForwardStepCount(), 2);
    EXPECT_EQ(m_Hints->m_SeededSearches, 2);
    EXPECT_FALSE(m_Project->IsFastForwarding());
    EXPECT_EQ(log.Count("FastForward Step #3"), 0);
}

// Anything a step runs that would start another frame (a modal wait pumping the host loop) is refused:
// the running frame finishes alone.
TEST_F(Frame, FrameIsNeverRunFromInsideAnotherFrame)
{
    m_Hints->m_Kinds = {1};
    // Runs from SimulateClick, inside the step of the outer UpdateProject. Both calls must return
    // without doing a frame, each logging its own refusal.
    m_Hints->m_OnClick = [this]()
    {
        m_Project->UpdateProject(0.016);
        m_Project->RenderProject();
    };
    CLogCapture log;
    const uint64_t before = m_Project->GetFramesUpdated();
    // A single step with a single hint, so the later frames make no click and do not enter the
    // callback again.
    m_Project->InvokeNextFastForwardStep();
    m_Project->UpdateProject(0.016);
    EXPECT_EQ(m_Hints->m_Clicks, 1);
    // The refused inner call does not count as a frame, so the counter moves by one and not by
    // two.
    EXPECT_EQ(m_Project->GetFramesUpdated(), before + 1);
    EXPECT_EQ(log.Count("UpdateProject skipped: the project is already inside a frame"), 1);
    EXPECT_EQ(log.Count("RenderProject skipped: the project is already inside a frame"), 1);
    // Outside a frame both run again.
    m_Project->UpdateProject(0.016);
    m_Project->RenderProject();
    EXPECT_EQ(m_Project->GetFramesUpdated(), before + 2);
}

TEST_F(Frame, GameSpeedScalesTheStepsTimeButNotTheConsoles)
{
    std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    ASSERT_TRUE(sounds);
    // At speed 2 a frame of 0.05 s becomes 0.1 s for the sound, the countdown and the game time
    // alike.
    m_Project->SetGameSpeed(2.0f);
    const float countdown = m_Project->GetRenderToBitmapCountdown();
    m_Project->UpdateProject(0.05);
    EXPECT_FLOAT_EQ(sounds->GetLastFrameTime(), 0.1f);
    EXPECT_FLOAT_EQ(m_Project->GetRenderToBitmapCountdown(), countdown - 0.1f);
    // The project is new and its game time starts at zero, so the total can be compared directly.
    EXPECT_DOUBLE_EQ(m_Project->GetGameTime(), 0.1);
}

TEST_F(Frame, CheatJumpNeedsTheExactTextAndSwitchesInTheNextFrame)
{
    StartIn("cellar_jump.nilomap");
    std::shared_ptr<CProject_Hierarchy> attic =
        m_Hierarchy->CreateObject<CProject_Hierarchy>("Attic", m_Project);
    ASSERT_TRUE(attic);
    // The field belongs to the class, not to one object: it is found through the second location's
    // type info and then used to fill in the first.
    std::shared_ptr<CClassField> cheat = attic->GetTypeInfo()->FindFieldInGroup("", "Cheat");
    ASSERT_TRUE(cheat);
    std::shared_ptr<CProject_Hierarchy> cellar =
        DynamicCast<CProject_Hierarchy>(m_Project->FindChild("Cellar"));
    ASSERT_TRUE(cellar);
    cheat->LoadFromString(cellar.get(), "cellar", cellar->GetPropertyInstanceTag(), nullptr);
    // One text is a letter too short and the other a character too long, so matching by prefix in
    // either direction would be caught. Neither may leave a pending target.
    EXPECT_FALSE(m_Project->JumpToCheatNode("cella"));
    EXPECT_FALSE(m_Project->JumpToCheatNode("cellar2"));
    EXPECT_FALSE(m_Project->GetPendingJumpTarget());
    ASSERT_TRUE(m_Project->JumpToCheatNode("cellar"));
    EXPECT_EQ(m_Project->GetPendingJumpTarget(), cellar);
    // JumpToCheatNode just records the target; the frame carries out the switch and clears it.
    m_Project->UpdateProject(0.016);
    EXPECT_FALSE(m_Project->GetPendingJumpTarget());
}

TEST_F(Frame, HierarchyDumpWritesOnlyPlainNamesIntoTheOutputFolder)
{
    // Asked before StartIn, while there is nothing to dump.
    EXPECT_FALSE(m_Project->CreateDefaultHierarchyDump()) << "no active hierarchy";
    StartIn("cellar_dump.nilomap");
    const std::string root = fs::absolute("content").string();
    // Parent steps, subfolders with either slash, an absolute path, a prefix with a colon and an
    // empty name: each must be refused with exactly one log line.
    for (const char* name : {"../escape.nilomap", "sub/dump.nilomap", "..", "/tmp/dump.nilomap",
                             "program_data:dump.nilomap", "sub\\dump.nilomap", ""})
    {
        SCOPED_TRACE(name);
        CLogCapture log;
        EXPECT_FALSE(m_Project->CreateHierarchyDump(name));
        EXPECT_EQ(log.Count("Hierarchy dump refused: "), 1);
    }
    EXPECT_FALSE(fs::exists("escape.nilomap"));
    // A file of that name may be there from something else, so only one written within the last
    // minute counts as a failure. Existence is tested first because last_write_time throws for a
    // missing file.
    EXPECT_FALSE(fs::exists("/tmp/dump.nilomap") &&
                 fs::last_write_time("/tmp/dump.nilomap") >
                     fs::file_time_type::clock::now() - std::chrono::minutes(1));
    CLogCapture log;
    ASSERT_TRUE(m_Project->CreateDefaultHierarchyDump());
    ASSERT_EQ(log.Count("Hierarchy dump saved to "), 1);
    std::string line;
    for (const std::string& each : log.Lines())
        line = each.rfind("Hierarchy dump saved to ", 0) == 0 ? each : line;
    // The output folder ("out/" beside the executable), never the content folder.
    std::string out;
    ASSERT_TRUE(ResolveWritePath("out/", out));
    // The expected line adds its own slash, so one at the end of the folder would be doubled.
    if (!out.empty() && out.back() == '/')
        out.pop_back();
    EXPECT_EQ(line, "Hierarchy dump saved to " + out + "/hierarchy_dump.nilomap");
    EXPECT_FALSE(fs::exists(fs::path(root) / "hierarchy_dump.nilomap"));
    std::ifstream dump(fs::path(out) / "hierarchy_dump.nilomap");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    // Lamp sits below the root in the map, so finding it shows that the dump holds the children as
    // well.
    EXPECT_NE(text.find("\"Lamp\""), std::string::npos) << text;
}

// The music keeps its own clock (it plays on under menus); the cursor's animation follows the location. Both
// take the frame time after the game speed. A project tree loaded in the editor drives neither sound nor
// music.
TEST_F(Frame, MusicAndCursorAdvanceWithTheScaledTimeOutsideTheEditor)
{
    StartIn("cellar_step.nilomap");
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    auto cursor = std::dynamic_pointer_cast<CCursor>(SceneServices().m_Cursor);
    ASSERT_TRUE(music);
    ASSERT_TRUE(sounds);
    ASSERT_TRUE(cursor);
    m_Project->SetGameSpeed(2.0f);
    // The cursor service may have run before this test, so the difference is compared and not the
    // total.
    const double cursorBefore = cursor->GetAnimationTime();
    m_Project->UpdateProject(0.05);
    EXPECT_FLOAT_EQ(music->GetLastFrameTime(), 0.1f);
    EXPECT_FLOAT_EQ(cursor->GetLastFrameTime(), 0.1f);
    EXPECT_NEAR(cursor->GetAnimationTime() - cursorBefore, 0.1, 1e-6);

    std::shared_ptr<CHierarchy> editor = CHierarchy::Create(true, false);
    std::shared_ptr<CProject> edited = editor->CreateObject<CProject>("edited", nullptr);
    ASSERT_TRUE(edited);
    // Update counts are compared here because the last frame time would look the same whether or
    // not another update had come.
    const uint64_t musicUpdates = music->GetUpdateCount();
    const uint64_t soundUpdates = sounds->GetUpdateCount();
    edited->UpdateProject(0.05);
    EXPECT_EQ(music->GetUpdateCount(), musicUpdates);
    EXPECT_EQ(sounds->GetUpdateCount(), soundUpdates);
    // The counterpart to the editor frame: the same call on the play project does move the
    // counter.
    m_Project->UpdateProject(0.05);
    EXPECT_EQ(music->GetUpdateCount(), musicUpdates + 1);
    // TearDown closes m_Project alone, so this second hierarchy is finalized here.
    editor->Finalize();
}

// 2 seconds of scaled time after the countdown was armed the renderer is asked once for the window picture;
// later frames leave the spent countdown alone.
TEST_F(Frame, RenderToBitmapIsRequestedOnceWhenTheScaledCountdownRunsOut)
{
    m_Project->SetGameSpeed(2.0f);
    // Each frame takes 2 * 0.125 = 0.25 s off the 2 s, so seven frames leave 0.25 and the eighth
    // reaches zero. These values are exact in binary, so no rounding shifts the request to another
    // frame.
    for (int frame = 1; frame <= 7; ++frame)
        m_Project->UpdateProject(0.125);
    EXPECT_FLOAT_EQ(m_Project->GetRenderToBitmapCountdown(), 0.25f);
    EXPECT_EQ(m_Project->GetRenderToBitmapRequests(), 0u);
    m_Project->UpdateProject(0.125);
    EXPECT_EQ(m_Project->GetRenderToBitmapRequests(), 1u);
    // Twenty more frames would take off another 5 s; the countdown has to stay at zero and not go
    // below it or arm itself again.
    for (int frame = 0; frame < 20; ++frame)
        m_Project->UpdateProject(0.125);
    EXPECT_EQ(m_Project->GetRenderToBitmapRequests(), 1u);
    EXPECT_FLOAT_EQ(m_Project->GetRenderToBitmapCountdown(), 0.0f);
}

// A reset asked for (a location switch, the window's activation) clears the keys at the next played frame,
// keeping the modifiers, and only once; fast-forward frames leave the request waiting.
TEST_F(Frame, KeysAreResetOnceAtTheNextPlayedFrameAfterARequest)
{
    CInputOverride input;
    // The request is static and can be left over from earlier work, which would spoil the counts
    // below.
    CProject::TakeInputResetRequest();
    m_Hints->m_Kinds = {1, 1};
    m_Project->FastForward(nullptr, true);
    CProject::RequestInputReset();
    // This frame belongs to the fast-forward run, so the request must survive it.
    m_Project->UpdateProject(0.016);
    EXPECT_EQ(input->m_Resets, 0);
    EXPECT_TRUE(CProject::IsInputResetRequested());
    m_Project->StopFastForward();
    m_Project->UpdateProject(0.016);
    EXPECT_EQ(input->m_Resets, 1);
    EXPECT_TRUE(input->m_KeptModifiers);
    m_Project->UpdateProject(0.016);
    EXPECT_EQ(input->m_Resets, 1);

    // Losing activation asks for no reset, and the count stays at 1; regaining it does, and the
    // next frame raises the count to 2.
    m_Project->SetHostActive(false);
    m_Project->UpdateProject(0.016);
    EXPECT_EQ(input->m_Resets, 1);
    m_Project->SetHostActive(true);
    m_Project->UpdateProject(0.016);
    EXPECT_EQ(input->m_Resets, 2);
}

// F6 shows the frame chart only while the cheat player plays; once shown, every frame feeds it one sample.
TEST_F(Frame, F6TogglesTheFrameChartForTheCheatPlayerOnly)
{
    ASSERT_TRUE(SceneServices().m_Renderer) << "the chart lives in the renderer's overlay";
    CInputOverride input;
    auto profiles = std::make_shared<CProfileManager>();
    profiles->SetProject(m_Project);
    profiles->SetGameFolder("FrameChart/CE");
    profiles->SetCompanyFolder("Halvane");
    std::shared_ptr<CProfile> player = profiles->CreateNewProfile("Anna");
    ASSERT_TRUE(player);
    profiles->SetActiveProfile(player);
    // Confirms that the first profile is an ordinary one, so the missing chart below is due to the
    // player and not to the key.
    ASSERT_FALSE(CProfileManager::IsCheatProfileActive());
    input->m_F6 = true;
    m_Project->UpdateProject(0.016);
    EXPECT_FALSE(m_Project->HasFrameChart());

    std::shared_ptr<CProfile> cheat = profiles->CreateNewProfile("ZewPok");
    ASSERT_TRUE(cheat);
    profiles->SetActiveProfile(cheat);
    ASSERT_TRUE(CProfileManager::IsCheatProfileActive());
    // m_F6 is still set from before; the change of profile alone makes the key work.
    m_Project->UpdateProject(0.016);
    ASSERT_TRUE(m_Project->HasFrameChart());
    auto chart = std::dynamic_pointer_cast<CGfxChart2D>(m_Project->GetFrameChart());
    ASSERT_TRUE(chart);
    // The key is let go, otherwise the next two frames would hide and show the chart again.
    input->m_F6 = false;
    const uint32_t cursor = chart->GetCursor();
    m_Project->UpdateProject(0.016);
    m_Project->UpdateProject(0.016);
    // The cursor wraps after 301 places: starting at 300, two samples bring it to (300 + 2) % 301
    // = 1.
    EXPECT_EQ(chart->GetCursor(), (cursor + 2) % 301);
    input->m_F6 = true;
    m_Project->UpdateProject(0.016);
    EXPECT_FALSE(m_Project->HasFrameChart());

    // Back to an ordinary player: F6 does nothing again.
    profiles->SetActiveProfile(player);
    EXPECT_FALSE(CProfileManager::IsCheatProfileActive());
    // The key is still down here, so this frame really tries it.
    m_Project->UpdateProject(0.016);
    EXPECT_FALSE(m_Project->HasFrameChart());
}

TEST_F(Frame, RenderReconfiguresInputOnlyWhenTheFullScreenResolutionChanges)
{
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    ASSERT_TRUE(renderer);
    int32_t width = 0;
    int32_t height = 0;
    // A renderer may report no resolution, and the expectations below follow from this answer.
    const bool reported = renderer->GetFullScreenResolution(width, height);
    CLogCapture log;
    m_Project->RenderProject();
    m_Project->RenderProject();
    // The resolution last seen starts as 0 by 0. A reported 1920 by 1080 is thus a change and is
    // logged by the first render but not the second, while 0 by 0 or no report logs nothing.
    const bool changed = reported && (width != 0 || height != 0);
    EXPECT_EQ(log.Count("Renderer fullscreen resolution has changed - reconfigure input"), changed ? 1 : 0);
    EXPECT_EQ(m_Project->GetSeenFullscreenResolution().m_Width, reported ? width : 0);
    EXPECT_EQ(m_Project->GetSeenFullscreenResolution().m_Height, reported ? height : 0);
}

// While a menu holds a game content's location still, the location, the sound and the cursor get no time;
// the music plays on.
TEST_F(Frame, MenuInAGameContentStopsAllButTheMusic)
{
    std::shared_ptr<CProject_GameContent> content =
        m_Hierarchy->CreateObject<CProject_GameContent>("Story", m_Project);
    ASSERT_TRUE(content);
    // The location is a child of the game content and not of the project, which is why StartIn is
    // not used here.
    std::shared_ptr<CProject_Hierarchy> start =
        m_Hierarchy->CreateObject<CProject_Hierarchy>("Cellar", content);
    ASSERT_TRUE(start);
    start->SetFileName("cellar_menu.nilomap");
    ASSERT_TRUE(m_Project->SetStartUpHierarchy("Cellar"));
    // Makes CDialog the class of the in-game menu, so that the dialog shown below counts as one.
    // It is set before the project is loaded.
    ASSERT_TRUE(m_Project->LoadMissingField("In Game Menu Class Name", "", "CDialog"));
    m_Project->LoadProject();
    while (m_Project->IsLoadingAsync())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_Project->LoadStartUpHierarchy();
    auto active = std::dynamic_pointer_cast<CHierarchy>(m_Project->GetActiveHierarchy());
    ASSERT_TRUE(active);
    // The menu rule under test applies to locations inside a game content, so this has to hold
    // first.
    ASSERT_TRUE(CProject::BelongsToGameContent(m_Project->GetCurrentNode().get()));
    std::shared_ptr<CDialog> menu = active->CreateObject<CDialog>("Menu", active->GetRoot());
    ASSERT_TRUE(menu);
    active->ShowDialog(menu, 0.0f);
    std::shared_ptr<CMusicManager> music = CMusicManager::GetInstance();
    std::shared_ptr<CSoundManager> sounds = CSoundManager::GetInstance();
    auto cursor = std::dynamic_pointer_cast<CCursor>(SceneServices().m_Cursor);
    m_Project->UpdateProject(0.05);
    EXPECT_TRUE(m_Project->IsInGameMenuShown());
    // The game speed is left alone, so the music gets the plain 0.05 s while the other two get
    // zero.
    EXPECT_FLOAT_EQ(music->GetLastFrameTime(), 0.05f);
    EXPECT_FLOAT_EQ(sounds->GetLastFrameTime(), 0.0f);
    EXPECT_FLOAT_EQ(cursor->GetLastFrameTime(), 0.0f);
    // Fast-forward never waits for a menu.
    m_Hints->m_Kinds = {1};
    m_Project->FastForward(nullptr, true);
    m_Project->UpdateProject(0.05);
    // The dialog was not closed; the menu stops counting because a run is under way, and the sound
    // gets its time again.
    EXPECT_FALSE(m_Project->IsInGameMenuShown());
    EXPECT_FLOAT_EQ(sounds->GetLastFrameTime(), 0.05f);
    m_Project->StopFastForward();
}
