// The screenshot tour in process: how a script splits into words, which keys and waits it takes, the pace
// of its commands under fixed frames, its key presses, its failures and what entering a location hides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/CKeyTriggers.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/ScreenshotGenerator/CScreenshotGenerator.h"
#include "tests/support/CapturedLog.h"

namespace Tovra
{
// A key trigger that remembers every key released on it.
class CKeyProbe : public CKeyTrigger
{
    TV_RTTI_CLASS(CKeyProbe, CKeyTrigger)

public:
    bool KeyboardKeyUp(int32_t key) override
    {
        m_Keys.push_back(key);
        return CKeyTrigger::KeyboardKeyUp(key);
    }
    std::vector<int32_t> m_Keys;
};
TV_RTTI_IMPLEMENT(CKeyProbe, 0)
bool CKeyProbe::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace Test
{
namespace
{
constexpr float kFrame = 0.1f;

void WriteScript(const std::string& name, const std::string& text)
{
    std::ofstream(std::filesystem::absolute("content") / name, std::ios::binary) << text;
    SceneServices().m_FileSystem->Rescan(nullptr);
}

// A hierarchy with a loaded generator; the tour and the console runner are the test's own until it ends.
struct STourFixture
{
    STourFixture() : m_Hierarchy(CHierarchy::Create(true, false))
    {
        CScreenshotGenerator::ResetTour();
        CScreenshotGenerator::SetConsoleRunner(
            [this](const char* line)
            {
                m_ConsoleLines.emplace_back(line);
                return true;
            });
        m_Generator = std::static_pointer_cast<CScreenshotGenerator>(m_Hierarchy->CreateObject(
            "Generator", CScreenshotGenerator::GetStaticTypeInfo(), m_Hierarchy->GetRoot()));
        m_Generator->OnLoad();
    }
    ~STourFixture()
    {
        CScreenshotGenerator::ResetTour();
        CScreenshotGenerator::SetConsoleRunner(nullptr);
        m_Hierarchy->Finalize();
    }
    // The frame index (from 1) of the first frame after `from` whose update logged the line; -1 when none
    // did within the frames.
    struct SFrameLine
    {
        int m_Frame;
        std::string m_Line;
    };
    std::vector<SFrameLine> RunFrames(int frames, CCapturedLog& log)
    {
        std::vector<SFrameLine> seen;
        size_t known = log.Lines().size();
        size_t consoleKnown = m_ConsoleLines.size();
        for (int frame = 1; frame <= frames; ++frame)
        {
            m_Generator->Update(kFrame);
            const std::vector<std::string> lines = log.Lines();
            for (size_t i = known; i < lines.size(); ++i)
                seen.push_back({frame, lines[i]});
            known = lines.size();
            for (size_t i = consoleKnown; i < m_ConsoleLines.size(); ++i)
                seen.push_back({frame, "console: " + m_ConsoleLines[i]});
            consoleKnown = m_ConsoleLines.size();
        }
        return seen;
    }
    static int FrameOf(const std::vector<SFrameLine>& seen, const std::string& text, int after = 0)
    {
        for (const SFrameLine& entry : seen)
        {
            if (entry.m_Frame > after && entry.m_Line.find(text) != std::string::npos)
                return entry.m_Frame;
        }
        return -1;
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CScreenshotGenerator> m_Generator;
    std::vector<std::string> m_ConsoleLines;
};
} // namespace

TEST(ScreenshotTour, SplitsAtSpacesAndLineEndsOnly)
{
    struct SCase
    {
        const char* m_Text;
        std::vector<std::string> m_Words;
    };
    const SCase cases[] = {
        {"goto intro\nsnap\r\nwait 3 snap", {"goto", "intro", "snap", "wait", "3", "snap"}},
        {"  \t\r\n goto   hall \n\n", {"goto", "hall"}},
        {"goto\tintro snap", {"goto\tintro", "snap"}},
        {"", {}},
        {" \n\r\t ", {}},
        {"\twait\t 2", {"wait", "2"}},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Text);
        EXPECT_EQ(CScreenshotGenerator::SplitScript(row.m_Text), row.m_Words);
    }
}

TEST(ScreenshotTour, TakesTheKeysF13ToF24AndBoundedWaits)
{
    struct SKey
    {
        const char* m_Name;
        int32_t m_Code;
    };
    const SKey keys[] = {{"F13", 94}, {"f13", 94}, {"F24", 105}, {"f20", 101}, {"F5", -1}, {"F12", -1},
                         {"F25", -1}, {"F1x", -1}, {"G13", -1},  {"F", -1},    {"", -1},   {"F0013", 94}};
    for (const SKey& row : keys)
    {
        SCOPED_TRACE(row.m_Name);
        const std::optional<int32_t> code = CScreenshotGenerator::KeyCodeOf(row.m_Name);
        EXPECT_EQ(code.value_or(-1), row.m_Code);
    }
    struct SWait
    {
        const char* m_Argument;
        float m_Seconds;
    };
    const SWait waits[] = {{"3", 3.0f}, {"30", 10.0f}, {"2.5", 2.5f}, {"x", 1.0f}, {"", 1.0f}, {"10", 10.0f}};
    for (const SWait& row : waits)
    {
        SCOPED_TRACE(row.m_Argument);
        EXPECT_FLOAT_EQ(CScreenshotGenerator::WaitSeconds(row.m_Argument), row.m_Seconds);
    }
}

// goto intro, snap, wait 3, snap, started while a generator loaded a moment ago is current: the switch at
// once, the first picture when the second of loading has run out, the wait a command later, the second
// picture three seconds after that and the game's end a command after the last.
TEST(ScreenshotTour, RunsOneCommandAtATimeAtTheScriptsPace)
{
    STourFixture tour;
    WriteScript("pace.script", "goto intro\nsnap\nwait 3\nsnap\n");
    CCapturedLog log;
    CScreenshotGenerator::Start("pace.script");
    ASSERT_TRUE(log.Has("Starting screenshot generation..."));
    ASSERT_TRUE(log.Has("Found file pace.script. Parsing..."));
    // The first command ran inside Start, before any frame.
    EXPECT_TRUE(log.Has("Switching map by cheat: intro"));
    ASSERT_EQ(tour.m_ConsoleLines, std::vector<std::string>{"map \"intro\""});
    EXPECT_TRUE(CScreenshotGenerator::IsRunning());

    const auto seen = tour.RunFrames(60, log);
    const int firstSnap = STourFixture::FrameOf(seen, "Taking screenshot!");
    const int wait = STourFixture::FrameOf(seen, "Waiting 3 second/s");
    const int secondSnap = STourFixture::FrameOf(seen, "Taking screenshot!", firstSnap);
    const int exit = STourFixture::FrameOf(seen, "console: exit");
    ASSERT_GT(firstSnap, 0);
    ASSERT_GT(wait, 0);
    ASSERT_GT(secondSnap, 0);
    ASSERT_GT(exit, 0);
    // Frames of 0.1 s: the countdown of 1.0 s ends within a frame of ten frames, and every gap after a
    // command is one frame of countdown and the frame that runs the next one.
    EXPECT_GE(firstSnap, 10);
    EXPECT_LE(firstSnap, 12);
    EXPECT_GE(wait - firstSnap, 1);
    EXPECT_LE(wait - firstSnap, 2);
    EXPECT_GE(secondSnap - wait, 30);
    EXPECT_LE(secondSnap - wait, 32);
    EXPECT_GE(exit - secondSnap, 1);
    EXPECT_LE(exit - secondSnap, 2);
    // "exit" is asked for again on every update once the queue is empty; nothing else runs.
    EXPECT_EQ(STourFixture::FrameOf(seen, "console: map"), -1);
}

TEST(ScreenshotTour, WaitsAreCappedAndANonNumberWaitsASecond)
{
    struct SCase
    {
        const char* m_Script;
        float m_Countdown;
    };
    const SCase cases[] = {{"wait 30", 10.0f}, {"wait x", 1.0f}, {"wait", 1.0f}, {"wait 0.5", 0.5f}};
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.m_Script);
        STourFixture tour;
        WriteScript("wait.script", row.m_Script);
        CScreenshotGenerator::Start("wait.script");
        EXPECT_FLOAT_EQ(tour.m_Generator->GetCountdown(), row.m_Countdown);
        EXPECT_TRUE(CScreenshotGenerator::GetQueue().empty());
    }
}

// A press reaches the key triggers of the generator's hierarchy as a released key; only F13 to F24 are
// pressed, and a word that is not a command is dropped without effect.
TEST(ScreenshotTour, PressesOnlyTheTourKeysOnTheGeneratorsKeyTriggers)
{
    STourFixture tour;
    auto probe = std::static_pointer_cast<CKeyProbe>(tour.m_Hierarchy->CreateObject(
        "Candle", CKeyProbe::GetStaticTypeInfo(), tour.m_Hierarchy->GetRoot()));
    WriteScript("press.script", "press f13 press F5 goto\tnowhere press F24");
    CCapturedLog log;
    CScreenshotGenerator::Start("press.script");
    EXPECT_EQ(probe->m_Keys, std::vector<int32_t>{94});
    EXPECT_TRUE(log.Has("Virtually pressing key: F13"));
    for (int step = 0; step < 3; ++step)
        CScreenshotGenerator::ExecuteNextCommand();
    EXPECT_EQ(probe->m_Keys, (std::vector<int32_t>{94, 105}));
    EXPECT_FALSE(log.Has("Virtually pressing key: F5"));
    EXPECT_TRUE(log.Has("Virtually pressing key: F24"));
    // The tab-joined word matched nothing: no map switch was asked for.
    EXPECT_TRUE(tour.m_ConsoleLines.empty());
}

// A missing file, or a name that leaves the content folders, is an error line; the tour does not start
// and can be started again.
TEST(ScreenshotTour, AScriptThatCannotBeOpenedLeavesTheTourIdle)
{
    STourFixture tour;
    for (const char* name : {"nosuch.script", "../outside.script", "/etc/hostname", "sub/../../x.script"})
    {
        SCOPED_TRACE(name);
        CCapturedLog log;
        CScreenshotGenerator::Start(name);
        EXPECT_TRUE(log.HasLine(std::string("Can't open ") + name + " for reading!")) << log.Lines().size();
        EXPECT_FALSE(log.Has("Found file"));
        EXPECT_FALSE(CScreenshotGenerator::IsRunning());
    }
    WriteScript("empty.script", " \n ");
    CScreenshotGenerator::Start("empty.script");
    EXPECT_TRUE(CScreenshotGenerator::IsRunning());
    tour.m_Generator->Update(kFrame);
    EXPECT_EQ(tour.m_ConsoleLines, std::vector<std::string>{"exit"});
}

// Entering a location while the tour runs hides the pointer at the top cursor level and locks the bar away
// for the pictures; before the tour runs, entering changes neither.
TEST(ScreenshotTour, EnteringALocationDuringTheTourHidesCursorAndBar)
{
    STourFixture tour;
    auto inventory = std::static_pointer_cast<CInventory>(tour.m_Hierarchy->CreateObject(
        "Inventory", CInventory::GetStaticTypeInfo(), tour.m_Hierarchy->GetRoot()));
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    ASSERT_TRUE(cursor);
    cursor->SetCursorVisible(CScreenshotGenerator::kTopCursorLevel, true);
    tour.m_Generator->EnterLocation();
    EXPECT_TRUE(cursor->IsCursorVisible(CScreenshotGenerator::kTopCursorLevel));
    EXPECT_EQ(inventory->GetHideCounter(), 0);

    WriteScript("enter.script", "snap");
    CScreenshotGenerator::Start("enter.script");
    tour.m_Generator->EnterLocation();
    EXPECT_FALSE(cursor->IsCursorVisible(CScreenshotGenerator::kTopCursorLevel));
    EXPECT_TRUE(inventory->IsHidden());
    EXPECT_EQ(inventory->GetHideCounter(), 1);
    // The same locker holds one lock, however many locations the tour enters.
    tour.m_Generator->EnterLocation();
    EXPECT_EQ(inventory->GetHideCounter(), 1);
    cursor->SetCursorVisible(CScreenshotGenerator::kTopCursorLevel, true);
}
} // namespace Test
} // namespace Tovra
