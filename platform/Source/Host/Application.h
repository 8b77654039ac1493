#pragma once
// The game executable's host: opens the window, starts the engine root, loads the project, runs the loop
// that drives every frame and tears everything down in order. Everything runs on the main thread.

#include "platform/Source/Host/HostEngine.h"
#include "platform/Source/Host/HostWindow.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InstanceLock.h"
#include "platform/Source/Host/Timer.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace Tovra
{
class SdlLowLevelInputSource;
class WebHostImpl;

// Answers the lower bound when it is greater than the value, otherwise the smaller of value and upper bound.
float ClampFloat(float value, float lowerBound, float upperBound);

// The device configuration for a primary screen of this height.
const char* ChooseDeviceName(int screenHeight);

struct SHostOptions
{
    // After this many frames the host asks its window to close, as the engine's close request does; for
    // runs that must end by themselves. Negative: never.
    int m_CloseAfterFrames = -1;
    // Where the single-instance lock lives; empty for the user's runtime folder.
    std::string m_LockFolder;
    // Makes the window; the SDL2 window when empty.
    std::function<std::unique_ptr<IHostWindow>(const std::string& title)> m_CreateWindow;
    // The frame timer's counter; the engine's performance counter when empty.
    STimerCounter m_TimerCounter = STimerCounter::Performance();
    // Called after every turn of the loop that ran a frame, with the number of such turns so far (from 1).
    std::function<void(int frame)> m_AfterFrame;
    // What the host answers for the network; empty leaves the question to the machine's interfaces.
    std::shared_ptr<INetworkStatus> m_NetworkStatus;
};

class Application final : public BaseHost<IHost>
{
public:
    Application(std::unique_ptr<IHostEngine> engine, SHostOptions options = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool Initialize();
    // The message loop; answers the process's exit code, 0 after a normal close. A crash inside a frame or an
    // event never returns here: the crash guard (installed by the executable) reports it and ends the
    // process.
    int Run();
    void Tick() noexcept;
    void UpdateFrame(float seconds);
    void RenderFrame();
    void Pause(bool pause);
    // One window event, as the window procedure sees it: the input source first, then the host.
    void HandleEvent(const SDL_Event& event) noexcept;
    void Activate(bool active);
    void Focus(bool focused);
    void ToggleFullscreen();
    bool IsWindowed() const;
    std::string GetWindowTitle() const;
    bool IsUniqueGameInstance();
    // The engine's request to close the window; the loop then ends after its next turn.
    void CloseWindow();

    // IHost
    void* GetWindowHandle() const override;
    int GetClientWidth() const override;
    int GetClientHeight() const override;
    std::string GetUserDataFolder() override;
    bool RequestToggleFullscreen() override;
    int ShowMessageBox(const std::string& caption, const std::string& text,
                       const std::vector<std::string>& buttons) override;
    // Made for the window on the first request; empty while no page can be shown there (asked again on the
    // next request).
    std::shared_ptr<IWebHost> GetWebHost() override;
    std::shared_ptr<INetworkStatus> GetNetworkStatus() override { return m_Options.m_NetworkStatus; }

    bool IsActivated() const { return m_Activated; }
    bool IsFocused() const { return m_Focused; }
    bool IsPaused() const { return m_Paused; }
    int GetPauseCounter() const { return m_PauseCounter; }
    bool IsForcingFrame() const { return m_ForceFrame; }
    bool IsToggleRequested() const { return m_ToggleRequested; }
    bool IsQuitPosted() const { return m_QuitPosted; }
    const Timer& GetTimer() const { return m_Timer; }
    const std::shared_ptr<IHostProject>& GetProject() const { return m_Project; }
    const std::shared_ptr<SdlLowLevelInputSource>& GetInputSource() const { return m_InputSource; }
    // A scripted window event, taken as the window's own would be apart from the input source, which the
    // script feeds itself: a key (SDL key code, engine modifier bits) reaches the host's keys, a focus change
    // the host's focus handling.
    void HandleScriptedKey(int32_t sdlKey, int32_t modifiers, bool down);
    void HandleScriptedFocus(bool focused);
    // Hands a scripted cheat text to the project, as the cheat player's keys would.
    void HandleScriptedCheat(const std::string& text);

private:
    void TickGuarded();
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKeyEvent(const SDL_KeyboardEvent& event);
    void OnActivateApp(bool active);
    void OnSize(uint8_t kind);
    void DestroyWindow();

    SHostOptions m_Options;
    std::unique_ptr<IHostEngine> m_Engine;
    std::unique_ptr<IHostWindow> m_Window;
    std::string m_WindowTitle;
    CInstanceLock m_InstanceLock;
    bool m_ToggleRequested = false;
    bool m_Activated = false;
    bool m_Focused = false;
    bool m_Minimised = false;
    bool m_DeactivationPauseTaken = false;
    bool m_InSizeMove = false;
    bool m_ForceFrame = false;
    int m_ForceCountdown = 1;
    bool m_EngineStarted = false;
    std::shared_ptr<IHostProject> m_Project;
    Timer m_Timer;
    double m_FrameTime = 0.0;
    bool m_Paused = false;
    int m_PauseCounter = 0;
    std::shared_ptr<SdlLowLevelInputSource> m_InputSource;
    bool m_UserDataFolderBuilt = false;
    bool m_QuitPosted = false;
    int m_FramesRun = 0;
    int m_FramesTicked = 0;
    std::shared_ptr<WebHostImpl> m_WebHost;
};
} // namespace Tovra
