/*
 * Drives the host's Application over a fake engine, window and clock, and checks what each frame,
 * window event and key press makes of them. The fixture builds the application without starting
 * it, so a test can first change the fakes and then call Start, which initializes it and clears
 * the frame counts. From there a test moves the clock and calls Tick, or passes events to
 * HandleEvent, or lets Run loop until a hook or a quit event closes the window, and reads the
 * results from the shared record. The process-end tests at the bottom need no host: they fork a
 * child and judge it by its exit status, and one also by its output.
 */
#include "HostFakes.h"

#include "host/ExitHeap.h"
#include "platform/Source/Platform/CrashGuard.h"
#include "platform/Source/Platform/Sanitizers.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace Tovra::Test
{
namespace
{
// SDL reports every window change under the one type SDL_WINDOWEVENT and puts the kind in a second
// field, so both have to be set.
SDL_Event WindowEvent(uint8_t kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

SDL_Event KeyEvent(bool down, SDL_Keycode key, uint16_t modifiers)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.keysym.sym = key;
    // The modifiers travel inside the event, so a test of Alt+Enter needs no keyboard state.
    event.key.keysym.mod = modifiers;
    return event;
}

// One host over fakes, started and ready to tick.
class HostFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is static and outlives each test, so it is set back here; otherwise a test
        // would start at the time the previous one reached.
        FakeClock::s_Now = 1000;
        auto engine = std::make_unique<CFakeEngine>(m_Record);
        // The raw pointer is taken before the move below hands the engine to the application. It
        // stays usable only as long as m_App lives.
        m_Engine = engine.get();
        SHostOptions options;
        options.m_TimerCounter = FakeClock::Counter();
        options.m_LockFolder = m_Locks.Path().string();
        // The hook reads m_ScreenHeight when it is called, not here, so a test can still choose
        // the height between SetUp and Start. Until then m_Window is null.
        options.m_CreateWindow = [this](const std::string&)
        {
            auto window = std::make_unique<CFakeWindow>(m_ScreenHeight);
            m_Window = window.get();
            return window;
        };
        m_App = std::make_unique<Application>(std::move(engine), std::move(options));
    }

    void Start()
    {
        ASSERT_TRUE(m_App->Initialize());
        // Starting the timer the way the loop's first turn does.
        m_App->Pause(true);
        // The release matches the pause above, so a test begins with the pause counter at 0.
        m_App->Pause(false);
        // What the start-up pause left behind is cleared, the menu it showed included. m_Calls is
        // kept, because the start-up tests read the engine calls of Initialize from it.
        m_Record.m_Updates.clear();
        m_Record.m_Renders = 0;
        m_Record.m_MenuShown = 0;
    }

    void Advance(int64_t milliseconds) { FakeClock::s_Now += milliseconds; }

    CScratchFolder m_Locks{"locks"};
    SHostRecord m_Record;
    CFakeEngine* m_Engine = nullptr;
    CFakeWindow* m_Window = nullptr;
    int m_ScreenHeight = 768;
    // Must stay the last member: members are destroyed in reverse order, so the application and
    // its engine go while the record they write to and the lock folder still exist.
    std::unique_ptr<Application> m_App;
};
} // namespace

TEST_F(HostFixture, SlowFrameAdvancesTheGameByATenthAtMost)
{
    Start();
    m_App->Tick(); // the first frame after the start still counts the forced frame of the start-up pause
    m_Record.m_Updates.clear();

    // 500 ms would be 0.5 s and is cut to 0.1, 100 ms sits exactly on the limit, and 40 ms passes
    // unchanged. The expected values are floats widened to double, because the comparison is exact
    // and 0.04f is not the same number as 0.04.
    const struct
    {
        int64_t m_FrameMs;
        double m_Expected;
    } rows[] = {
        {500, static_cast<double>(0.1f)},
        {100, static_cast<double>(static_cast<float>(0.1))},
        {40, static_cast<double>(0.04f)},
        {5000, static_cast<double>(0.1f)},
    };
    for (const auto& row : rows)
    {
        Advance(row.m_FrameMs);
        m_App->Tick();
        ASSERT_FALSE(m_Record.m_Updates.empty());
        EXPECT_EQ(m_Record.m_Updates.back(), row.m_Expected) << row.m_FrameMs << " ms";
    }
}

TEST_F(HostFixture, BrokenFrameTimesAdvanceTheGameByNothing)
{
    Start();
    // These values go straight to UpdateFrame because the fake clock, which counts whole
    // milliseconds, cannot produce them. NaN needs a row of its own: each ordered comparison with
    // it is false, so a plain range check can let it through.
    const float rows[] = {std::numeric_limits<float>::quiet_NaN(), -0.5f,
                          -std::numeric_limits<float>::infinity()};
    for (float seconds : rows)
    {
        m_App->UpdateFrame(seconds);
        ASSERT_FALSE(m_Record.m_Updates.empty());
        EXPECT_EQ(m_Record.m_Updates.back(), 0.0) << seconds;
    }
    // Positive infinity counts as a frame that took too long, not as a broken one, and gets the
    // limit of 0.1 instead of 0.
    m_App->UpdateFrame(std::numeric_limits<float>::infinity());
    EXPECT_EQ(m_Record.m_Updates.back(), static_cast<double>(0.1f));
}

TEST(HostClamp, ClampFloatKeepsItsOwnRules)
{
    // The arguments are the value, the lower bound and the upper bound; a value inside the bounds
    // comes back unchanged.
    EXPECT_EQ(ClampFloat(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(ClampFloat(2.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(ClampFloat(0.5f, 0.0f, 1.0f), 0.5f);
}

TEST_F(HostFixture, TimerStandsStillWhilePausedAndFocusLossForcesOneFrame)
{
    Start();
    m_App->Tick();
    Advance(50);
    m_App->Tick();
    m_Record.m_Updates.clear();
    m_Record.m_Renders = 0;

    // Pausing directly, without any window event, already stops the timer, drops the focus flag
    // and shows the menu.
    m_App->Pause(true);
    EXPECT_TRUE(m_App->GetTimer().IsStopped());
    EXPECT_FALSE(m_App->IsFocused());
    EXPECT_EQ(m_Record.m_MenuShown, 1);

    Advance(2000);
    m_App->Tick(); // forced: updates by nothing, but draws the menu once
    // These two ticks must do nothing. The record below holds one update of 0.0 and one render,
    // both from the forced frame.
    m_App->Tick();
    m_App->Tick();
    EXPECT_EQ(m_Record.m_Updates, std::vector<double>{0.0});
    EXPECT_EQ(m_Record.m_Renders, 1);

    m_App->Pause(false);
    EXPECT_TRUE(m_App->IsFocused());
    // The frame after the resume counts only these 30 ms. Had the 2000 ms of the pause been
    // included, the update would have been cut to 0.1 instead of being 0.03.
    Advance(30);
    m_App->Tick();
    ASSERT_EQ(m_Record.m_Updates.size(), 2u);
    EXPECT_EQ(m_Record.m_Updates.back(), static_cast<double>(0.03f));
}

TEST_F(HostFixture, PauseCounterNeverGoesBelowZero)
{
    Start();
    // Start leaves the counter at 0, so both releases are surplus. If they were counted it would
    // stand at -2, and the pause below would bring it to -1 instead of 1.
    m_App->Pause(false);
    m_App->Pause(false);
    EXPECT_EQ(m_App->GetPauseCounter(), 0);
    m_App->Pause(true);
    EXPECT_EQ(m_App->GetPauseCounter(), 1);
    EXPECT_TRUE(m_App->IsPaused());
}

// The rows sit on both sides of each limit: 899 and 900, 1079 and 1080. Heights far above the last
// limit keep the last device.
TEST(HostDevice, DeviceFollowsScreenHeight)
{
    const struct
    {
        int m_Height;
        const char* m_Device;
    } rows[] = {{600, "windows"},       {899, "windows"},        {900, "windows_900p"},
                {1079, "windows_900p"}, {1080, "windows_1080p"}, {2160, "windows_1080p"}};
    for (const auto& row : rows)
    {
        EXPECT_STREQ(ChooseDeviceName(row.m_Height), row.m_Device) << row.m_Height;
    }
}

TEST_F(HostFixture, StartUpFillsTheRecordAndStoresTheDefaultProject)
{
    // Set before Start, since the window is created during Initialize and the device in the first
    // expected call follows from its height.
    m_ScreenHeight = 1080;
    Start();
    // The whole list is compared, so an extra, missing or swapped call fails. The default
    // project's name is stored before the project is loaded.
    const std::vector<std::string> expected = {
        "Initialize windows_1080p",
        "SetLowLevelSource",
        "SetConfigString STARTUP_PROJECT=project_test.niloproject",
        "LoadProject project_test.niloproject",
        "LoadProject",
        "LoadStartUpHierarchy",
    };
    EXPECT_EQ(m_Record.m_Calls, expected);
    EXPECT_EQ(m_Window->m_Title, "Demo");
    EXPECT_EQ(m_Window->m_Width, 800);
    EXPECT_EQ(m_Window->m_Height, 600);
}

// The host's aspect option keeps the game's proportions from the start, after the project has applied the
// player's profile and loaded its first hierarchy; without it, or set to 0, the profile's choice stands.
TEST_F(HostFixture, TheAspectOptionTurnsAspectCorrectionOnAfterTheStartUpHierarchy)
{
    m_Engine->m_Bools["KEEP_ASPECT"] = true;
    Start();
    // Guards the index below: with fewer than two calls, size() - 2 would wrap round to a huge
    // unsigned number.
    ASSERT_GE(m_Record.m_Calls.size(), 2u);
    EXPECT_EQ(m_Record.m_Calls[m_Record.m_Calls.size() - 2], "LoadStartUpHierarchy");
    EXPECT_EQ(m_Record.m_Calls.back(), "SetAspectCorrection 1");
}

TEST_F(HostFixture, WithoutTheAspectOptionTheHostLeavesAspectCorrectionToTheProfile)
{
    m_Engine->m_Bools["KEEP_ASPECT"] = false;
    Start();
    for (const std::string& call : m_Record.m_Calls)
        EXPECT_EQ(call.find("SetAspectCorrection"), std::string::npos) << call;
    EXPECT_EQ(m_Record.m_Calls.back(), "LoadStartUpHierarchy");
}

TEST_F(HostFixture, MissingPackagesShowTheReinstallBox)
{
    m_Engine->m_InitializeSucceeds = false;
    m_Engine->m_ErrorReason = "no_packs";
    // Initialize is called directly because Start asserts that it succeeds. The window has to
    // exist already when the engine fails, since the message box is shown through it.
    EXPECT_FALSE(m_App->Initialize());
    ASSERT_EQ(m_Window->m_MessageBoxes.size(), 1u);
    EXPECT_EQ(m_Window->m_MessageBoxes[0], "Error: Data corrupted. Please reinstall the application.");
}

TEST_F(HostFixture, OtherStartFailuresShowNothing)
{
    m_Engine->m_InitializeSucceeds = false;
    // Only the reason differs from the test above. For this one the false result of Initialize is
    // all the caller gets.
    m_Engine->m_ErrorReason = "something_else";
    EXPECT_FALSE(m_App->Initialize());
    EXPECT_TRUE(m_Window->m_MessageBoxes.empty());
}

TEST_F(HostFixture, FocusLossPausesAndRegainingReleases)
{
    Start();
    m_Window->m_Events = {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)};
    SDL_Event event{};
    m_Window->PollEvent(event);
    m_App->HandleEvent(event);
    EXPECT_FALSE(m_App->IsActivated());
    EXPECT_EQ(m_App->GetPauseCounter(), 1);
    EXPECT_EQ(m_Window->m_Minimised, 0);

    m_App->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(m_App->IsActivated());
    EXPECT_EQ(m_App->GetPauseCounter(), 0);
    EXPECT_FALSE(m_App->GetTimer().IsStopped());
}

// In full screen the loss of focus counts as two pauses where a window takes one. Regaining focus
// has to give back both; releasing one would leave the counter at 1 and the game paused.
TEST_F(HostFixture, FocusLossInFullScreenTakesTwoPausesAndMinimises)
{
    Start();
    m_Record.m_Fullscreen = true;
    m_App->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(m_App->GetPauseCounter(), 2);
    EXPECT_EQ(m_Window->m_Minimised, 1);
    m_App->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(m_App->GetPauseCounter(), 0);
}

TEST_F(HostFixture, MinimisingPausesOnceAndRestoringOrMaximisingResumes)
{
    Start();
    for (uint8_t restore : {uint8_t(SDL_WINDOWEVENT_RESTORED), uint8_t(SDL_WINDOWEVENT_MAXIMIZED)})
    {
        m_App->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
        // The repeated event must not add a second pause, because the single restore below
        // releases only one.
        m_App->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
        EXPECT_EQ(m_App->GetPauseCounter(), 1);
        m_App->HandleEvent(WindowEvent(restore));
        EXPECT_EQ(m_App->GetPauseCounter(), 0) << int(restore);
    }
}

TEST_F(HostFixture, ShortcutKeysNeedAltWithoutControl)
{
    Start();
    // Control together with Alt is tried first: once a quit is posted or a toggle requested, the
    // flag would already be set and the refusal could not be seen. The accepted presses use the
    // left Alt for one key and the right for the other.
    m_App->HandleEvent(KeyEvent(true, SDLK_RETURN, KMOD_LALT | KMOD_LCTRL));
    EXPECT_FALSE(m_App->IsToggleRequested());
    m_App->HandleEvent(KeyEvent(true, SDLK_F4, KMOD_LALT | KMOD_LCTRL));
    EXPECT_FALSE(m_App->IsQuitPosted());

    m_App->HandleEvent(KeyEvent(true, SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(m_App->IsToggleRequested());
    m_App->HandleEvent(KeyEvent(true, SDLK_F4, KMOD_RALT));
    EXPECT_TRUE(m_App->IsQuitPosted());
    EXPECT_TRUE(m_Window->m_Destroyed);
}

TEST_F(HostFixture, AltEnterOnTooSmallScreenShowsTheNoticeAndStaysInFullScreen)
{
    Start();
    m_Record.m_Fullscreen = true;
    // The key press is the one that asks for a toggle in the test above; only the full-screen
    // state and the missing windowed mode turn it into a notice.
    m_Record.m_WindowedModeAvailable = false;
    m_App->HandleEvent(KeyEvent(true, SDLK_RETURN, KMOD_LALT));
    EXPECT_FALSE(m_App->IsToggleRequested());
    EXPECT_EQ(m_Record.m_BadScreenNotices, 1);
}

TEST_F(HostFixture, PrintScreenActsOnReleaseOnly)
{
    Start();
    m_App->HandleEvent(KeyEvent(true, SDLK_PRINTSCREEN, 0));
    EXPECT_EQ(m_Record.m_Screenshots, 0);
    m_App->HandleEvent(KeyEvent(false, SDLK_PRINTSCREEN, 0));
    EXPECT_EQ(m_Record.m_Screenshots, 1);
}

TEST_F(HostFixture, ToggleRunsAfterTheNextFrameAndRefusedSwitchPutsTheWindowBack)
{
    Start();
    EXPECT_TRUE(m_App->RequestToggleFullscreen());
    m_Record.m_OnRender = [this]
    {
        // The request is made before Run, and the switch waits for the end of a frame. Closing in
        // the second render lets the first frame finish and the switch take its turn, and it also
        // ends the loop so that Run returns.
        if (m_Record.m_Renders == 2)
        {
            m_App->CloseWindow();
        }
    };
    m_Record.m_RendererAccepts = false;
    EXPECT_EQ(m_App->Run(), 0);
    // The window changes its style first and changes it back when the renderer refuses. The
    // recorded mode stays windowed, and the pause counter ends at 0, so no pause is left over from
    // the attempt.
    EXPECT_EQ(m_Window->m_StyleChanges, (std::vector<bool>{true, false}));
    EXPECT_FALSE(m_Record.m_Fullscreen);
    EXPECT_EQ(m_App->GetPauseCounter(), 0);
}

TEST_F(HostFixture, TheEventsPolledBetweenTwoFramesReachTheInputAsOneRun)
{
    Start();
    ASSERT_NE(m_Engine->m_Source, nullptr);
    auto listener = std::make_shared<CRecordingListener>();
    listener->m_RecordRuns = true;
    m_Engine->m_Source->SetListener(listener);
    // All three presses are queued before Run, so they are polled together and must arrive between
    // one BeginEvents and one EndEvents.
    for (SDL_Keycode key : {SDLK_a, SDLK_b, SDLK_c})
        m_Window->m_Events.push_back(KeyEvent(true, key, 0));
    // The frame marks where it runs; the next events come while the first frame renders.
    m_Record.m_OnUpdate = [&listener] { listener->m_Calls.push_back("Frame"); };
    // The release is queued during the first render, after that frame's events were delivered, so
    // it belongs to the next run. Closing waits for the third render, by which time the second run
    // has reached the listener.
    m_Record.m_OnRender = [this]
    {
        if (m_Record.m_Renders == 1)
            m_Window->m_Events.push_back(KeyEvent(false, SDLK_a, 0));
        else if (m_Record.m_Renders == 3)
            m_App->CloseWindow();
    };
    EXPECT_EQ(m_App->Run(), 0);
    m_Engine->m_Source->SetListener(nullptr);
    std::vector<std::string> calls;
    for (const std::string& call : listener->m_Calls)
    {
        // Pointer crossings come from the window's own state, not from the queued events.
        if (call.rfind("Pointer", 0) != 0)
            calls.push_back(call.substr(0, call.find(' ')));
    }
    // Only the first nine calls are compared, as later frames add more. The check also keeps
    // begin() + 9 inside the vector.
    ASSERT_GE(calls.size(), 9u) << ::testing::PrintToString(calls);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 9),
              (std::vector<std::string>{"BeginEvents", "KeyDown", "KeyDown", "KeyDown", "EndEvents", "Frame",
                                        "BeginEvents", "KeyUp", "EndEvents"}));
}

TEST_F(HostFixture, QuitEventTakesTheClosePathAndShutsDownInOrder)
{
    Start();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    m_Window->m_Events.push_back(quit);
    EXPECT_EQ(m_App->Run(), 0);
    EXPECT_TRUE(m_Window->m_Shown);
    EXPECT_TRUE(m_Window->m_Destroyed);
    // Clearing here leaves only what the destructor does: the engine is closed first and finalized
    // after it, while the window was already destroyed during Run.
    m_Record.m_Calls.clear();
    m_App.reset();
    EXPECT_EQ(m_Record.m_Calls, (std::vector<std::string>{"Close", "Finalize"}));
}

TEST_F(HostFixture, CrashInsideAFrameIsReportedWithItsStackAndExitsNonZero)
{
    // In this style the child starts the test program anew and runs this test up to the
    // EXPECT_EXIT, so everything above the statement happens in the child too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Start();
    m_Record.m_OnRender = [] { throw std::runtime_error("broken frame"); };
    // The crash guard is installed only in the child, so the test process keeps its own handling.
    // The _Exit(0) is reached only if the exception did not end the process, and code 0 then fails
    // the test. The pattern is matched against the child's standard error.
    EXPECT_EXIT(
        {
            InstallCrashGuard();
            m_App->Run();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(CrashExitCode), "broken frame(.|\n)*Call stack");
}

TEST_F(HostFixture, CrashInsideAnEventIsReportedAndExitsNonZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Start();
    m_Record.m_OnRender = [] { throw std::runtime_error("broken paint"); };
    m_App->HandleEvent(SDL_Event{}); // an unknown event does nothing
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    m_App->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The paint happens inside HandleEvent with no Run around it, so an exception on this path has
    // to be reported without the loop's help.
    EXPECT_EXIT(
        {
            InstallCrashGuard();
            m_App->HandleEvent(exposed);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(CrashExitCode), "broken paint");
}

TEST_F(HostFixture, SecondInstanceWithTheSameTitleIsRefused)
{
    Start();
    SHostRecord otherRecord;
    SHostOptions options;
    // Both applications must share the lock folder, or the second would find no lock and start.
    // The title matches because both fakes give "Demo".
    options.m_LockFolder = m_Locks.Path().string();
    CFakeWindow* otherWindow = nullptr;
    options.m_CreateWindow = [&otherWindow](const std::string&)
    {
        auto window = std::make_unique<CFakeWindow>(768);
        otherWindow = window.get();
        return window;
    };
    Application other(std::make_unique<CFakeEngine>(otherRecord), std::move(options));
    EXPECT_FALSE(other.Initialize());
    // The second window is created before the start is refused, and the notice is shown through
    // it.
    ASSERT_NE(otherWindow, nullptr);
    ASSERT_EQ(otherWindow->m_MessageBoxes.size(), 1u);
    EXPECT_EQ(otherWindow->m_MessageBoxes[0], "Demo: Another instance of application is running!");
}

// A program's end writes out what its streams gathered (standard output into a pipe keeps whole blocks back)
// and ends with the program's exit code.
TEST(ProcessEnd, EndingWritesOutGatheredOutputAndKeepsTheExitCode)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(ends[0]);
        // The fork copied whatever the parent had waiting in stdout. It is written out before the
        // stream is turned to the pipe, so that it does not mix with the two expected lines.
        std::fflush(stdout);
        dup2(ends[1], STDOUT_FILENO);
        close(ends[1]);
        // Static, because the stream uses this buffer until the process ends. The 21 bytes written
        // below do not fill it, so they reach the pipe only if EndProcess flushes.
        static char gathered[BUFSIZ];
        std::setvbuf(stdout, gathered, _IOFBF, sizeof gathered);
        std::fputs("first line\n", stdout);
        std::fputs("last line\n", stdout);
        EndProcess(7);
    }
    // The parent has to close its own write end: while any copy is open, read waits for more data
    // instead of returning 0, and the loop below would never end.
    close(ends[1]);
    std::string output;
    char block[256];
    for (ssize_t got; (got = read(ends[0], block, sizeof block)) != 0;)
    {
        // A read interrupted by a signal is tried again; any other error fails the assertion
        // below.
        if (got < 0 && errno == EINTR)
            continue;
        ASSERT_GT(got, 0);
        output.append(block, static_cast<size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(output, "first line\nlast line\n");
}

// Once a program announces its end, a block given to operator delete stays allocated (the allocator cannot
// hand it out again); under a sanitizer the announcement does nothing, so the leak checker still sees every
// block freed. In a child, so the test process itself keeps freeing.
TEST(ProcessEnd, FreedBlocksAreLeftToTheExitOnlyWithoutASanitizer)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        int code = 0;
        LeaveFreedMemoryToExit();
        if (IsFreedMemoryLeftToExit())
        {
            code = TOVRA_ADDRESS_SANITIZER ? 1 : 0;
            // Each round frees a block and at once asks for one of the same size, the case in
            // which an allocator is most likely to return the same address. The array form is
            // tried separately because it goes through operator delete[].
            for (int round = 0; round < 4 && code == 0; ++round)
            {
                auto* first = new std::array<char, 48>();
                // The address is saved before the delete and afterwards only compared, never read
                // through.
                const void* address = first;
                delete first;
                auto* second = new std::array<char, 48>();
                if (second == address)
                    code = 2;
                auto* many = new int[40];
                const void* manyAddress = many;
                delete[] many;
                if (new int[40] == manyAddress)
                    code = 3;
            }
        }
        else if (!TOVRA_ADDRESS_SANITIZER)
        {
#if !TOVRA_THREAD_SANITIZER
            // Reached only in a build without either sanitizer. With the thread sanitizer the code
            // stays 0, since there the announcement is expected to do nothing.
            code = 4;
#endif
        }
        // _exit skips the exit handlers and the flushing of streams, so output the child inherited
        // in its buffers from the test process is not written twice.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: a sanitizer's build left blocks, 2 or 3: a freed block came back, "
           "4: nothing left in a build without a sanitizer";
}
} // namespace Tovra::Test
