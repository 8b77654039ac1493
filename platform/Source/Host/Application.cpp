/*
 * Runs the game's window, main loop and shutdown on top of SDL and an engine supplied by the
 * caller. Initialize must succeed before Run, which drains the pending SDL events and then ticks a
 * frame: update, draw, and any full-screen switch asked for since. Focus changes and minimising
 * feed one nested pause counter, and its moves to and from zero switch the focus state that the
 * engine, input source and project are told of. Closing by any route posts a quit flag that Run
 * picks up on a later pass, while the destructor takes the parts down in a fixed order.
 */
#include "platform/Source/Host/Application.h"

#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Host/SdlLowLevelInputSource.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Web/WebHost.h"

#include <cmath>
#include <cstdlib>

namespace Tovra
{
namespace
{
const char* const kDefaultWindowTitle = "Tovra";
const char* const kApplicationId = "com.tovra.game";
// Used when the configuration names no startup project; Initialize then writes it back under the
// key below.
const char* const kDefaultStartupProject = "project_test.niloproject";
const char* const kStartupProjectKey = "STARTUP_PROJECT";
const char* const kShowMenuOnLostFocusKey = "SHOW_MENU_ON_LOST_FOCUS";
// The host's aspect option: when set, the game keeps its proportions on any screen (black bars beside or
// above a picture of another shape), whatever the player's profile says.
const char* const kKeepAspectKey = "KEEP_ASPECT";
// Text key of the notice for a second copy. The sentence below stands in when the lookup gives an
// empty text or the key itself.
const char* const kAlreadyRunningKey = "GAME_ALREADY_RUN";
const char* const kAlreadyRunningText = "Another instance of application is running!";
// The game's title follows the prefix in the lock name, so games with different titles do not lock
// each other out.
const char* const kInstanceLockPrefix = "TOVRA|";
// The longest frame the game is advanced by: a stall (loading, a debugger, a dragged window) must not make
// the game jump.
const float kMaxFrameSeconds = 0.1f;

} // namespace

// The lower bound is tested first and wins if the bounds cross: value 5 with bounds 10 and 3 gives
// 10. A NaN fails both comparisons and comes back as upperBound.
float ClampFloat(float value, float lowerBound, float upperBound)
{
    if (lowerBound > value)
    {
        return lowerBound;
    }
    return value < upperBound ? value : upperBound;
}

// Each threshold is the least height for its name, so the tests must run from the tallest down:
// 1080 gives "windows_1080p", 1000 gives "windows_900p" and 768 gives "windows". The width plays
// no part.
const char* ChooseDeviceName(int screenHeight)
{
    if (screenHeight >= 1080)
    {
        return "windows_1080p";
    }
    if (screenHeight >= 900)
    {
        return "windows_900p";
    }
    return "windows";
}

// The engine must not be null, as it is used without a check from Initialize on. The timer takes
// its counter from m_Options because the options parameter has been moved from by then, so
// m_Options has to stay declared before m_Timer in the class.
Application::Application(std::unique_ptr<IHostEngine> engine, SHostOptions options)
    : m_Options(std::move(options)), m_Engine(std::move(engine)), m_WindowTitle(kDefaultWindowTitle),
      m_Timer(m_Options.m_TimerCounter)
{
}

Application::~Application()
{
    // The project closes while the engine is still running, and the input source is let go before
    // the engine finalizes. A failed Initialize ends here too, so each step copes with a part that
    // was never made.
    if (m_Project)
    {
        m_Project->Close(false);
        m_Project.reset();
    }
    m_InputSource.reset();
    if (m_EngineStarted)
    {
        m_Engine->Finalize();
        m_EngineStarted = false;
    }
    // Released after the project and engine have shut down, so another copy cannot take the lock
    // while this one is still finishing.
    m_InstanceLock.Release();
    // The native window goes last: the engine's renderer held it until its shutdown above.
    m_Window.reset();
}

// Returns false at the first step that fails and leaves the clean-up of what already exists to the
// destructor. The order matters: the engine needs the device name taken from the window's screen,
// the project needs the engine, and the title and instance check need the project.
bool Application::Initialize()
{
    m_Window = m_Options.m_CreateWindow ? m_Options.m_CreateWindow(m_WindowTitle)
                                        : CreateSdlHostWindow(m_WindowTitle);
    if (!m_Window)
    {
        TV_LOG_ERROR(0, "Failed to create window.");
        return false;
    }
    // What the system's window-created notice does: the new window counts as the active one.
    Activate(true);

    const char* deviceName = ChooseDeviceName(m_Window->GetScreenHeight());

    SInitParams params;
    params.m_Host = this;
    params.m_DeviceName = deviceName;
    params.m_ApplicationId = kApplicationId;
    if (!m_Engine->Initialize(params))
    {
        // This is the one engine failure the player gets a message box for here; any other returns
        // false without one.
        if (m_Engine->GetLastErrorReason() == "no_packs")
        {
            m_Window->ShowMessageBox("Error", "Data corrupted. Please reinstall the application.", true);
        }
        return false;
    }
    // From here on Activate passes its changes to the feature pack and the destructor finalizes
    // the engine. The Activate call above came before this and so skipped the feature pack.
    m_EngineStarted = true;
    TV_LOG_INFO(0, "Core was successfully initialized.");

    if (!m_Engine->HasDevice())
    {
        TV_LOG_ERROR(0, "Device is not set.");
        return false;
    }

    // A missing input source does not stop the start; its users in this class test the pointer
    // first.
    m_InputSource = SdlLowLevelInputSource::Create(m_Window->GetSdlWindow());
    if (m_InputSource)
    {
        m_Engine->SetLowLevelSource(m_InputSource);
    }

    std::string projectFile;
    // An empty setting counts as a missing one. The default is stored back, so later readers of
    // the key see the project that was really used.
    if (!m_Engine->GetConfigString(kStartupProjectKey, projectFile) || projectFile.empty())
    {
        projectFile = kDefaultStartupProject;
        m_Engine->SetConfigString(kStartupProjectKey, projectFile);
    }

    m_Project = m_Engine->LoadProject(projectFile, 0, 0);
    if (!m_Project)
    {
        TV_LOG_ERROR(1, "Failed to load project \"%s\".", projectFile.c_str());
        return false;
    }

    // The window was created before the project was known, so its size and title are corrected
    // now.
    m_Window->SetClientSize(m_Project->GetWindowWidth(), m_Project->GetWindowHeight(), true);
    m_WindowTitle = GetWindowTitle();
    m_Window->SetTitle(m_WindowTitle);

    // Checked once the title is known, since the lock name contains it, and before the project's
    // content and first hierarchy load, so a second copy leaves early.
    if (!IsUniqueGameInstance())
    {
        return false;
    }

    TV_LOG_INFO(0, "Project file \"%s\" was loaded successfully.", m_Project->GetFileName().c_str());
    m_Project->LoadProject();
    m_Project->LoadStartUpHierarchy();
    bool keepAspect = false;
    if (m_Engine->GetConfigBool(kKeepAspectKey, keepAspect) && keepAspect)
        m_Project->SetAspectCorrection(true);
    m_Engine->SetAnalyticsProperty("Device Type", "PC", 0);
    return true;
}

// Returns -1 when there is no window and 0 after an ordinary quit. Each event handled restarts the
// loop, so a frame runs once polling finds nothing more waiting.
int Application::Run()
{
    if (!m_Window)
    {
        return -1;
    }
    m_Window->Show();
    // Restarts the timer so that the time spent in Initialize does not count towards the first
    // frame.
    m_Timer.Reset();

    bool quitTaken = false;
    // The events polled between two frames reach the input queue as one run (one lock, one clock read); the
    // run is closed before any wait and before the frame takes the queue.
    std::shared_ptr<SdlLowLevelInputSource> runSource;
    // Holds its own reference to the source that began the run, so EndEvents reaches that same
    // object. Calling it with no run open does nothing, which lets both paths below call it
    // freely.
    auto endEventsRun = [&runSource]
    {
        if (runSource)
        {
            runSource->EndEvents();
            runSource.reset();
        }
    };
    while (!quitTaken)
    {
        const bool fastForwarding = m_Project && m_Project->IsFastForwarding();
        // An inactive game waits for the next event instead of ticking.
        const bool polling = m_Activated || fastForwarding || m_ForceFrame;
        SDL_Event event{};
        bool taken = false;
        if (m_QuitPosted)
        {
            // The waiting call answers "no message" for the quit message, so the frame below still runs once.
            quitTaken = true;
            // While polling, the quit ends the loop without another frame. While waiting, taken
            // stays false and one last frame runs before the loop condition stops it.
            taken = polling;
        }
        else
        {
            if (!polling)
            {
                endEventsRun();
            }
            taken = polling ? m_Window->PollEvent(event) : m_Window->WaitEvent(event);
            if (taken)
            {
                // The run opens at the first event of a batch, so a frame without events never
                // opens one. Events got by waiting are handled outside a run.
                if (polling && !runSource && m_InputSource)
                {
                    runSource = m_InputSource;
                    runSource->BeginEvents();
                }
                HandleEvent(event);
                continue;
            }
        }
        endEventsRun();
        if (taken)
        {
            continue;
        }

        Tick();
        // The switch happens here, between frames, rather than inside the key handler. The pause
        // stops the timer meanwhile, and the flag is cleared first so that a request made during
        // the switch survives to the next frame.
        if (m_ToggleRequested)
        {
            Pause(true);
            m_ToggleRequested = false;
            ToggleFullscreen();
            Pause(false);
        }
        if (m_Engine->HasFeaturePack())
        {
            m_Engine->UpdateFeaturePack();
        }
        m_Engine->DispatchDueEvents();
        if (m_Options.m_AfterFrame)
        {
            m_Options.m_AfterFrame(++m_FramesTicked);
        }

        // A negative limit means no limit. The count rises before the test, so counting from 0,
        // limits 0 and 1 both close after the first frame and 3 closes after the third.
        // CloseWindow just posts the quit, which the next pass takes.
        if (m_Options.m_CloseAfterFrames >= 0 && ++m_FramesRun >= m_Options.m_CloseAfterFrames &&
            !m_QuitPosted)
        {
            CloseWindow();
        }
    }
    return 0;
}

// Nothing is caught here: an exception escaping a frame reaches the crash guard with the stack still whole at
// the point where it was thrown, and the process ends with the guard's failure code.
void Application::Tick() noexcept
{
    TickGuarded();
}

void Application::TickGuarded()
{
    const bool fastForwarding = m_Project && m_Project->IsFastForwarding();
    double totalSeconds = 0.0;
    double absoluteSeconds = 0.0;
    m_Timer.Tick(totalSeconds, absoluteSeconds, m_FrameTime);
    // A zero interval normally skips the update; a forced or fast-forwarded frame updates all the
    // same, with 0 seconds if that is what the timer gave.
    if (m_FrameTime > 0.0 || m_ForceFrame || fastForwarding)
    {
        UpdateFrame(static_cast<float>(m_FrameTime));
    }
    // A paused game is not drawn unless the frame is forced or fast-forwarding. Returning here
    // also leaves m_ForceCountdown alone, so it counts frames that get as far as RenderFrame.
    if (m_PauseCounter > 0 && !m_ForceFrame && !fastForwarding)
    {
        return;
    }
    RenderFrame();
    // With the countdown at 1, a single frame brings it to 0, clears m_ForceFrame and sets it back
    // to 1 for the next request.
    if (--m_ForceCountdown == 0)
    {
        m_ForceFrame = false;
        m_ForceCountdown = 1;
    }
}

void Application::UpdateFrame(float seconds)
{
    if (!m_Project)
    {
        return;
    }
    // A broken interval (not a number) must not reach the game, where it would poison every animation.
    if (std::isnan(seconds))
    {
        // NaN compares false with both limits, so the range checks below would let it through; it
        // needs this branch of its own. In-range times pass unchanged, while a 2.5 second stall
        // becomes 0.1.
        seconds = 0.0f;
    }
    else if (seconds < 0.0f)
    {
        seconds = 0.0f;
    }
    else if (seconds > kMaxFrameSeconds)
    {
        seconds = kMaxFrameSeconds;
    }
    m_Project->UpdateProject(static_cast<double>(seconds));
}

void Application::RenderFrame()
{
    if (!m_Project)
    {
        return;
    }
    // An open web page covers the game.
    if (m_WebHost && m_WebHost->IsPageOpen())
    {
        return;
    }
    m_Project->RenderProject();
}

// Pauses nest: each Pause(true) needs its own Pause(false), and the game resumes when the last one
// is released. Minimising and losing focus can thus overlap and end in either order.
void Application::Pause(bool pause)
{
    m_PauseCounter += pause ? 1 : -1;
    if (m_PauseCounter < 0)
    {
        // A release too many stops at zero; a negative counter would swallow the next real pause.
        m_PauseCounter = 0;
    }
    if (m_PauseCounter > 0)
    {
        m_Timer.Stop();
    }
    else
    {
        m_Timer.Start();
    }
    // m_Paused still holds the state before this call, so Focus is called just when the counter
    // leaves or reaches zero. Going from 1 to 2 pauses changes nothing here.
    if (!m_Paused && m_PauseCounter > 0)
    {
        Focus(false);
    }
    else if (m_Paused && m_PauseCounter == 0)
    {
        Focus(true);
    }
    m_Paused = m_PauseCounter > 0;
}

void Application::HandleEvent(const SDL_Event& event) noexcept
{
    // The input source sees the event before the host acts on it, including keys that the host
    // takes as shortcuts.
    if (m_InputSource)
    {
        m_InputSource->HandleEvent(event);
    }
    switch (event.type)
    {
    case SDL_QUIT:
        // Also what SIGINT and SIGTERM become: the same ordered shutdown as closing the window.
        CloseWindow();
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKeyEvent(event.key);
        break;
    default:
        break;
    }
}

void Application::HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        CloseWindow();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        OnActivateApp(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        OnActivateApp(false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        OnSize(event.event);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (m_Project)
        {
            m_Project->PaintWindow();
            // An inactive window does not tick, yet it must still show the game when uncovered.
            if (!m_Activated)
            {
                m_Project->RenderProject();
            }
        }
        break;
    default:
        break;
    }
}

void Application::OnSize(uint8_t kind)
{
    if (kind == SDL_WINDOWEVENT_MINIMIZED)
    {
        TV_LOG_DEBUG(0, "WM_SIZE: SIZE_MINIMIZED");
        // One pause for the whole time minimised, however often the system repeats the notice.
        if (!m_Minimised)
        {
            Pause(true);
            m_Minimised = true;
        }
        return;
    }
    if (kind == SDL_WINDOWEVENT_RESTORED)
    {
        TV_LOG_DEBUG(0, "WM_SIZE: SIZE_RESTORED");
    }
    else if (kind == SDL_WINDOWEVENT_MAXIMIZED)
    {
        TV_LOG_DEBUG(0, "WM_SIZE: SIZE_MAXIMIZED");
    }
    int width = 0;
    int height = 0;
    if (m_Window)
    {
        m_Window->GetClientSize(width, height);
    }
    if (m_WebHost)
    {
        m_WebHost->Resize(width, height);
    }
    // An empty client area is not passed on to the input source, which keeps the last size it was
    // given.
    if (width != 0 && height != 0 && m_InputSource)
    {
        m_InputSource->SetWindowSize(width, height);
    }
    // A window brought back from the task bar straight into its maximised state is restored as well.
    if ((kind == SDL_WINDOWEVENT_RESTORED || kind == SDL_WINDOWEVENT_MAXIMIZED) && m_Minimised)
    {
        Pause(false);
        m_Minimised = false;
    }
}

void Application::OnActivateApp(bool active)
{
    if (active)
    {
        // Initialize has already activated the application, so the first focus notice normally
        // ends here. It must not reach Pause(false), as no pause was taken for it.
        if (m_Activated)
        {
            return;
        }
        Activate(true);
        Pause(false);
        // Releases the second pause exactly when one was taken, whatever the display mode is by
        // now. A full-screen game goes from 0 to 2 pauses on losing focus and back through 1 to 0
        // here.
        if (m_DeactivationPauseTaken)
        {
            Pause(false);
            m_DeactivationPauseTaken = false;
        }
        TV_LOG_DEBUG(0, "STAGE 0");
        return;
    }
    if (!m_Activated)
    {
        return;
    }
    Activate(false);
    Pause(true);
    // Activate(false) has already asked a full-screen window to minimise; the pause that OnSize
    // takes for that is counted separately and released on restore.
    if (!IsWindowed())
    {
        Pause(true);
        m_DeactivationPauseTaken = true;
    }
}

// Goes straight to HandleKeyEvent, so a scripted key triggers the host's shortcuts but is not fed
// to the input source as an event. The left-hand modifier bits are enough, since the shortcut
// tests use masks that cover both sides.
void Application::HandleScriptedKey(int32_t sdlKey, int32_t modifiers, bool down)
{
    SDL_KeyboardEvent event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.keysym.sym = static_cast<SDL_Keycode>(sdlKey);
    event.keysym.scancode = SDL_GetScancodeFromKey(event.keysym.sym);
    uint16_t mod = KMOD_NONE;
    if (modifiers & MODIFIER_ALT)
        mod |= KMOD_LALT;
    if (modifiers & MODIFIER_SHIFT)
        mod |= KMOD_LSHIFT;
    if (modifiers & MODIFIER_CONTROL)
        mod |= KMOD_LCTRL;
    event.keysym.mod = mod;
    HandleKeyEvent(event);
}

void Application::HandleScriptedFocus(bool focused)
{
    SDL_WindowEvent event{};
    event.type = SDL_WINDOWEVENT;
    event.event = focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    HandleWindowEvent(event);
}

void Application::HandleScriptedCheat(const std::string& text)
{
    if (m_Project)
        m_Project->RunCheat(text);
}

void Application::HandleKeyEvent(const SDL_KeyboardEvent& event)
{
    const bool down = event.type == SDL_KEYDOWN;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    const bool control = (event.keysym.mod & KMOD_CTRL) != 0;
    const SDL_Keycode key = event.keysym.sym;
    if (down && (key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt && !control)
    {
        // Entering full screen is always accepted, while leaving it needs the project to allow
        // windowed mode; otherwise the player gets a notice. Only a flag is set here, and Run does
        // the switch after its next Tick.
        if (IsWindowed() || (m_Project && m_Project->IsWindowedModeAvailable()))
        {
            m_ToggleRequested = true;
        }
        else if (m_Project)
        {
            m_Project->ShowBadScreenSizeNotice();
        }
        return;
    }
    if (!down && key == SDLK_PRINTSCREEN && m_Project)
    {
        m_Project->RequestScreenshot();
        return;
    }
    if (down && key == SDLK_F4 && alt && !control)
    {
        DestroyWindow();
    }
}

// Repeated calls with the same state do nothing. Focus follows activation, but it can also change
// on its own through Pause while the application stays active.
void Application::Activate(bool active)
{
    if (active)
    {
        if (m_Activated)
        {
            return;
        }
        TV_LOG_DEBUG(0, "Application was activated.");
        m_Activated = true;
        if (m_EngineStarted && m_Engine->HasFeaturePack())
        {
            m_Engine->OnFeaturePackActivate();
        }
        Focus(true);
        return;
    }
    if (!m_Activated)
    {
        return;
    }
    TV_LOG_DEBUG(0, "Application was deactivated.");
    m_Activated = false;
    if (m_EngineStarted && m_Engine->HasFeaturePack())
    {
        m_Engine->OnFeaturePackDeactivate();
    }
    Focus(false);
    if (m_Project && m_Project->IsFullscreen() && m_Window)
    {
        m_Window->Minimize();
    }
}

void Application::Focus(bool focused)
{
    if (focused)
    {
        if (m_Focused)
        {
            return;
        }
        TV_LOG_DEBUG(0, "Application got focus.");
        // Set before the calls below, so a nested Focus(true) from one of them returns at once.
        m_Focused = true;
        m_Engine->ResumeDispatchQueue();
        if (m_InputSource)
        {
            m_InputSource->NotifyFocusGained();
        }
        if (m_Project)
        {
            m_Project->OnFocusChanged(true);
        }
        return;
    }
    if (!m_Focused)
    {
        return;
    }
    TV_LOG_DEBUG(0, "Application lost focus.");
    m_Engine->SuspendDispatchQueue();
    m_Focused = false;
    // One more frame, so whatever focus loss opens (the in-game menu) is drawn although the game is paused.
    m_ForceFrame = true;
    if (m_EngineStarted && m_InputSource)
    {
        m_InputSource->NotifyFocusLost();
    }
    if (m_Project)
    {
        bool showMenu = true;
        m_Engine->GetConfigBool(kShowMenuOnLostFocusKey, showMenu);
        // The menu opens before the project hears of the focus loss, and m_ForceFrame above gets
        // it drawn.
        if (!m_InSizeMove && showMenu)
        {
            m_Project->ShowInGameMenuDialog(true);
        }
        m_Project->OnFocusChanged(false);
    }
}

void Application::ToggleFullscreen()
{
    if (!m_Project)
    {
        return;
    }
    // The direction is fixed before anything changes, because undoing a refused switch needs the
    // same value.
    const bool toFullscreen = !m_Project->IsFullscreen();
    TV_LOG_DEBUG(0, toFullscreen ? "Switching to full-screen mode." : "Switching to windowed mode.");
    m_Window->SetFullscreenStyle(toFullscreen, m_Project->GetFullscreenWidth(),
                                 m_Project->GetFullscreenHeight());
    // The window changes first and the renderer second. If the renderer refuses, the window goes
    // back to its old style, and the project is told the outcome either way.
    const bool accepted = m_Project->ApplyRendererFullscreen(toFullscreen);
    if (!accepted)
    {
        m_Window->SetFullscreenStyle(!toFullscreen, m_Project->GetFullscreenWidth(),
                                     m_Project->GetFullscreenHeight());
    }
    m_Project->FinishFullscreenSwitch(accepted);
}

// Having no project counts as windowed.
bool Application::IsWindowed() const
{
    return !m_Project || !m_Project->IsFullscreen();
}

std::string Application::GetWindowTitle() const
{
    if (!m_Project)
    {
        return m_WindowTitle;
    }
    const std::string key = m_Project->IsCollectorsEdition() ? "GAME_TITLE" : "GAME_TITLE_SE";
    std::string title = m_Engine->GetText(key);
    // Getting the key back means there is no such text, so the project's name is used with its
    // first letter raised: "mygame" becomes "Mygame". Only a to z are touched, which leaves the
    // bytes of a UTF-8 letter whole.
    if (title == key)
    {
        title = m_Project->GetName();
        if (!title.empty() && title[0] >= 'a' && title[0] <= 'z')
        {
            title[0] = static_cast<char>(title[0] - 'a' + 'A');
        }
    }
    return title;
}

// True lets the start go on. The lock, once acquired, stays with m_InstanceLock until the
// destructor releases it; false makes Initialize fail after the notice is closed.
bool Application::IsUniqueGameInstance()
{
    const CInstanceLock::EResult result =
        m_InstanceLock.Acquire(kInstanceLockPrefix + GetWindowTitle(), m_Options.m_LockFolder);
    if (result == CInstanceLock::UNAVAILABLE)
    {
        // Without a lock file nothing is known about other copies; refusing to start would be worse.
        TV_LOG_WARNING(0, "The single-instance check is not available; starting anyway.");
        return true;
    }
    if (result == CInstanceLock::ACQUIRED)
    {
        return true;
    }
    TV_LOG_INFO(0, "Another instance of an application is already running. Application will be closed.");
    std::string text = m_Engine->GetText(kAlreadyRunningKey);
    if (text.empty() || text == kAlreadyRunningKey)
    {
        text = kAlreadyRunningText;
    }
    m_Window->ShowMessageBox(GetWindowTitle(), text, false);
    return false;
}

void Application::CloseWindow()
{
    DestroyWindow();
}

void Application::DestroyWindow()
{
    // Several routes lead here, such as Alt+F4 and the window's close event, and the flag makes
    // the later ones harmless.
    if (m_QuitPosted)
    {
        return;
    }
    // The web host was made on this window's handle, so it goes before the window is destroyed.
    // The m_Window object itself stays until the destructor.
    m_WebHost.reset();
    if (m_Window)
    {
        m_Window->Destroy();
    }
    m_QuitPosted = true;
}

std::shared_ptr<IWebHost> Application::GetWebHost()
{
    // Created on first use and sized to the client area at once, since OnSize reaches just a host
    // that already exists. A failed creation is tried again on the next call.
    if (!m_WebHost)
    {
        m_WebHost = std::dynamic_pointer_cast<WebHostImpl>(CreateWebHost(GetWindowHandle()));
        if (m_WebHost)
        {
            m_WebHost->Resize(GetClientWidth(), GetClientHeight());
        }
    }
    return m_WebHost;
}

int Application::ShowMessageBox(const std::string& caption, const std::string& text,
                                const std::vector<std::string>& buttons)
{
    return m_Window ? m_Window->ShowMessageBox(caption, text, buttons) : -1;
}

void* Application::GetWindowHandle() const
{
    return m_Window ? m_Window->GetSdlWindow() : nullptr;
}

int Application::GetClientWidth() const
{
    int width = 0;
    int height = 0;
    if (m_Window)
    {
        m_Window->GetClientSize(width, height);
    }
    return width;
}

int Application::GetClientHeight() const
{
    int width = 0;
    int height = 0;
    if (m_Window)
    {
        m_Window->GetClientSize(width, height);
    }
    return height;
}

std::string Application::GetUserDataFolder()
{
    if (!m_UserDataFolderBuilt)
    {
        std::string base;
        const char* dataHome = std::getenv("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and the folder
        // under HOME is used instead.
        if (dataHome && dataHome[0] == '/')
        {
            base = dataHome;
        }
        else
        {
            const char* home = std::getenv("HOME");
            base = std::string(home ? home : "") + "/.local/share";
        }
        // The save folder name is both input and result: with base "/data", company "C" and name
        // "S" it becomes "/data/C/S/". The flag below keeps a second call from wrapping the full
        // path in the base again.
        SetSaveFolderName(base + "/" + GetCompanyName() + "/" + SaveFolderName() + "/");
        m_UserDataFolderBuilt = true;
    }
    return SaveFolderName();
}

bool Application::RequestToggleFullscreen()
{
    // Run carries out the switch after a Tick. The result says that the request was noted, not
    // that the renderer accepted the new mode.
    m_ToggleRequested = true;
    return true;
}
} // namespace Tovra
