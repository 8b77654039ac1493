#pragma once
// The game window as the host application drives it, and its event queue. `CreateSdlHostWindow` gives the
// SDL2 window; tests hand the application a window of their own.

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IHostWindow
{
public:
    virtual ~IHostWindow() = default;

    virtual SDL_Window* GetSdlWindow() const = 0;
    virtual void Show() = 0;
    // Takes the window off the screen for good; the native window lives on, hidden, until this object dies,
    // so the renderer can still let go of it during the engine's shutdown.
    virtual void Destroy() = 0;
    virtual void Minimize() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void GetClientSize(int& width, int& height) const = 0;
    // Sizes the client area; centred in the usable area of the window's screen when asked and known.
    virtual void SetClientSize(int width, int height, bool centre) = 0;
    // Full screen covers the screen at 0, 0 with the given size; the window style returns to the placement
    // saved when full screen was entered.
    virtual void SetFullscreenStyle(bool fullscreen, int width, int height) = 0;
    virtual int GetScreenHeight() const = 0;
    virtual bool PollEvent(SDL_Event& event) = 0;
    virtual bool WaitEvent(SDL_Event& event) = 0;
    virtual void ShowMessageBox(const std::string& caption, const std::string& text, bool error) = 0;
    // A modal box with the given buttons, the last one the Return default; the pressed button's index, -1
    // when the box was closed otherwise or could not be shown (a window that shows no boxes answers -1).
    virtual int ShowMessageBox(const std::string& caption, const std::string& text,
                               const std::vector<std::string>& buttons)
    {
        (void)caption;
        (void)text;
        (void)buttons;
        return -1;
    }
};

// Null (after a log line) when SDL cannot make the window.
std::unique_ptr<IHostWindow> CreateSdlHostWindow(const std::string& title);
} // namespace Tovra
