/*
 * Puts one SDL window behind the IHostWindow interface and forwards the host's calls to SDL.
 * CreateSdlHostWindow brings up SDL's video subsystem if needed, creates the window hidden and
 * hands it to a CSdlHostWindow, which owns it until destruction. The window becomes visible only
 * through Show or SetFullscreenStyle. The m_Saved fields carry the windowed position and size from
 * entering fullscreen to leaving it.
 */
#include "platform/Source/Host/HostWindow.h"

#include "platform/Source/Platform/Log.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Tovra
{
namespace
{
// Owns the SDL window: the destructor destroys it, so a pointer taken from GetSdlWindow must not
// be used after this object is gone.
class CSdlHostWindow final : public IHostWindow
{
public:
    explicit CSdlHostWindow(SDL_Window* window) : m_Window(window) {}
    ~CSdlHostWindow() override { SDL_DestroyWindow(m_Window); }

    SDL_Window* GetSdlWindow() const override { return m_Window; }
    void Show() override { SDL_ShowWindow(m_Window); }
    // Only hides the window. The handle stays valid, so the other methods still work after this
    // call and Show can bring the window back.
    void Destroy() override { SDL_HideWindow(m_Window); }
    void Minimize() override { SDL_MinimizeWindow(m_Window); }
    void SetTitle(const std::string& title) override { SDL_SetWindowTitle(m_Window, title.c_str()); }
    void GetClientSize(int& width, int& height) const override
    {
        SDL_GetWindowSize(m_Window, &width, &height);
    }

    void SetClientSize(int width, int height, bool centre) override
    {
        int left = 0;
        int top = 0;
        // The current position is the fallback: it is put back after the resize when no centring
        // is asked for or the display's bounds cannot be read.
        SDL_GetWindowPosition(m_Window, &left, &top);
        SDL_Rect usable{};
        const int display = SDL_GetWindowDisplayIndex(m_Window);
        if (centre && display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0)
        {
            left = (usable.w - width) / 2;
            top = (usable.h - height) / 2;
        }
        SDL_SetWindowSize(m_Window, width, height);
        SDL_SetWindowPosition(m_Window, left, top);
    }

    void SetFullscreenStyle(bool fullscreen, int width, int height) override
    {
        if (fullscreen)
        {
            // Position and size must be saved before the calls below change them, or leaving
            // fullscreen would restore the fullscreen geometry.
            SDL_GetWindowPosition(m_Window, &m_SavedX, &m_SavedY);
            SDL_GetWindowSize(m_Window, &m_SavedWidth, &m_SavedHeight);
            SDL_SetWindowBordered(m_Window, SDL_FALSE);
            SDL_SetWindowPosition(m_Window, 0, 0);
            SDL_SetWindowSize(m_Window, width, height);
            // The desktop variant covers the screen at its present resolution and does not switch
            // the display mode.
            SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        else
        {
            // Fullscreen ends first, so that the border, size and position below apply to an
            // ordinary window.
            SDL_SetWindowFullscreen(m_Window, 0);
            SDL_SetWindowBordered(m_Window, SDL_TRUE);
            // Zero sizes mean fullscreen was never entered. A first call with false then keeps the
            // present size and position and just shows the window.
            if (m_SavedWidth > 0 && m_SavedHeight > 0)
            {
                SDL_SetWindowSize(m_Window, m_SavedWidth, m_SavedHeight);
                SDL_SetWindowPosition(m_Window, m_SavedX, m_SavedY);
            }
        }
        SDL_ShowWindow(m_Window);
    }

    int GetScreenHeight() const override
    {
        SDL_DisplayMode mode{};
        // Index 0 is the first display, whichever one the window is on. A result of 0 means the
        // height is unknown.
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        {
            return 0;
        }
        return mode.h;
    }

    bool PollEvent(SDL_Event& event) override { return SDL_PollEvent(&event) == 1; }
    // Blocks until an event arrives, unlike PollEvent. False here means that waiting failed, not
    // that the queue was empty.
    bool WaitEvent(SDL_Event& event) override { return SDL_WaitEvent(&event) == 1; }

    void ShowMessageBox(const std::string& caption, const std::string& text, bool error) override
    {
        // No owner: the box must show even while the game window is still hidden.
        const uint32_t flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) != 0)
        {
            TV_LOG_WARNING(0, "Failed to show a message box: %s", SDL_GetError());
        }
    }

    int ShowMessageBox(const std::string& caption, const std::string& text,
                       const std::vector<std::string>& buttons) override
    {
        // SDL lays buttons out in the order given; the last one answers Return, and Escape closes (-1).
        std::vector<SDL_MessageBoxButtonData> data(buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            // The index serves as the id, so the pressed id is the answer. With three buttons the
            // ids are 0, 1 and 2, and button 2 gets Return. The text pointers borrow from the
            // caller's strings, which outlive this blocking call.
            data[i].buttonid = static_cast<int>(i);
            data[i].text = buttons[i].c_str();
            data[i].flags = i + 1 == buttons.size() ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        }
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = m_Window;
        box.title = caption.c_str();
        box.message = text.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0)
        {
            TV_LOG_WARNING(0, "Failed to show a message box: %s", SDL_GetError());
            return -1;
        }
        // Anything outside the button range, such as a box closed without a choice, comes back as
        // -1.
        return pressed >= 0 && pressed < static_cast<int>(data.size()) ? pressed : -1;
    }

private:
    SDL_Window* m_Window = nullptr;
    int m_SavedX = 0;
    int m_SavedY = 0;
    int m_SavedWidth = 0;
    int m_SavedHeight = 0;
};
} // namespace

std::unique_ptr<IHostWindow> CreateSdlHostWindow(const std::string& title)
{
    // SDL's video may already be running, in which case it is not initialized again. Failure gives
    // the caller a null pointer.
    if ((SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        TV_LOG_ERROR(0, "Failed to initialize video: %s", SDL_GetError());
        return nullptr;
    }
    // The hardware renderer draws into this window with OpenGL, so the window is made for it from the start.
    // Video drivers without OpenGL (the dummy driver of headless runs) get a plain window and the null
    // renderer.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          1024, 768, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window)
    {
        // Logged as information, not as an error, because the plain window below may still
        // succeed.
        TV_LOG_INFO(1, "No OpenGL window: %s", SDL_GetError());
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                  SDL_WINDOW_HIDDEN);
    }
    if (!window)
    {
        TV_LOG_ERROR(0, "Failed to create window: %s", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<CSdlHostWindow>(window);
}
} // namespace Tovra
