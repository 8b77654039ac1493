#pragma once
// The host's input source for its SDL window: turns SDL's keyboard, text, mouse, wheel and touch events into
// calls on the input service's listener, with the engine's key codes and modifier bits, and answers the input
// service's questions about the cursor and the window.

#include "platform/Source/Host/LowLevelInput.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace Tovra
{
// The engine key code of an SDL key, or KEY_NO_KEY when the engine has none for it.
int32_t MapSdlKey(SDL_Keycode key);
// The engine's modifier bits of an SDL modifier state.
int32_t MapSdlModifiers(uint16_t modifiers);

class SdlLowLevelInputSource final : public ILowLevelInputSource
{
public:
    // The window may be null (no window yet, or a test): the source then answers from what it was told.
    static std::shared_ptr<SdlLowLevelInputSource> Create(SDL_Window* window);

    explicit SdlLowLevelInputSource(SDL_Window* window);
    ~SdlLowLevelInputSource() override;

    void SetListener(const std::shared_ptr<ILowLevelInput>& listener) override;
    int32_t GetDevices() override;
    void Poll() override;
    void SetCursorPosition(const vec2& position) override;
    vec2 GetCursorPosition() override;
    bool ShowKeyboard(const SKeyboardRequest* request) override;
    void HideKeyboard() override;
    bool IsPointInWindow(const vec2& position) override;
    bool IsCursorInWindow() override;
    vec2 GetWindowSize() override;
    float GetDpi() override;
    int32_t GetPreferredDevice() override;

    // Sees every event of the window first; answers whether the event was consumed.
    bool HandleEvent(const SDL_Event& event);
    void SetWindowSize(int32_t width, int32_t height);
    void NotifyFocusGained();
    void NotifyFocusLost();
    // Brackets a run of window events handled one after the other (the host's event pump): the listener
    // takes its lock and reads the clock once for the run. Nothing may wait for an event inside a run.
    void BeginEvents();
    void EndEvents();

    // Where scripted input put the pointer (window pixels): asked for the pointer, the source answers this
    // from then on, and counts the pointer as over the window while it lies inside it.
    void SetScriptedPointer(const vec2& position);
    // The listener the source feeds (the input service's queue); scripted input goes to it directly.
    const std::shared_ptr<ILowLevelInput>& GetListener() const { return m_Listener; }
    bool AreAllButtonsUp() const { return !m_ButtonDown[0] && !m_ButtonDown[1] && !m_ButtonDown[2]; }
    bool HoldsCapture() const { return m_Captured; }

private:
    void Initialize();
    bool HandleKey(const SDL_KeyboardEvent& key);
    bool HandleText(const char* text);
    bool HandleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    bool HandleTouch(const SDL_TouchFingerEvent& finger, uint32_t type);
    int32_t CurrentModifiers() const;
    void ReleaseCaptureIfOwned();

    SDL_Window* m_Window = nullptr;
    int32_t m_Capabilities = INPUT_DEVICE_MOUSE;
    std::shared_ptr<ILowLevelInput> m_Listener;
    // The listener a run of events is open on (kept, so the run ends where it began).
    std::shared_ptr<ILowLevelInput> m_RunListener;
    bool m_Hovering = false;
    bool m_PointerScripted = false;
    vec2 m_ScriptedPointer;
    int32_t m_ReportedWidth = 0;
    int32_t m_ReportedHeight = 0;
    bool m_ButtonDown[3] = {false, false, false};
    bool m_Captured = false;
    bool m_ScreenKeyboardRequested = false;
    // Fingers on the surface, so the first one down can be marked primary as the system does.
    std::vector<SDL_FingerID> m_Fingers;
};
} // namespace Tovra
