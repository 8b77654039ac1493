#pragma once
// The two sides of platform input: a source that watches the window (`ILowLevelInputSource`) and the
// listener it reports to (`ILowLevelInput`), which the input service installs and which queues every call
// as one low-level event for the next frame.

#include "core/Source/Base/NiloMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tovra
{
// Engine key codes that the platform layer produces itself.
enum EKeyCode : int32_t
{
    KEY_NONE = 0,
    KEY_ALT = 12,
    KEY_CONTROL = 13,
    KEY_SHIFT = 14,
    KEY_NO_KEY = 136,
};

// Modifier bits carried by key, pointer and wheel events.
enum EInputModifier : int32_t
{
    MODIFIER_ALT = 1,
    MODIFIER_SHIFT = 2,
    MODIFIER_CONTROL = 4,
};

// Device bits a source can report.
enum EInputDevice : int32_t
{
    INPUT_DEVICE_MOUSE = 1,
    INPUT_DEVICE_KEYBOARD = 2,
    INPUT_DEVICE_ONSCREEN_KEYBOARD = 4,
    INPUT_DEVICE_TOUCH = 8,
};

// What an on-screen keyboard is asked for: its kind (0, plain text, is the only one the engine asks for) and
// the text field's rectangle in window pixels, which the keyboard should leave in sight.
struct SKeyboardRequest
{
    int32_t kind = 0;
    rect area;
    // A panel of these keys (engine key codes) instead of a text keyboard, where the platform can show one.
    std::vector<int32_t> keys;
};

class ILowLevelInput
{
public:
    virtual ~ILowLevelInput() = default;

    virtual void DevicesChanged() = 0;
    virtual void KeyDown(int32_t key, int32_t modifiers) = 0;
    virtual void KeyUp(int32_t key, int32_t modifiers) = 0;
    virtual void Character(int32_t character) = 0;
    virtual void MouseButtonDown(const vec2& position, int32_t button, int32_t modifiers) = 0;
    virtual void MouseButtonUp(const vec2& position, int32_t button, int32_t modifiers) = 0;
    virtual void MouseMove(const vec2& position, int32_t modifiers) = 0;
    virtual void MouseWheel(float delta, int32_t modifiers) = 0;
    virtual void PointerEnter() = 0;
    virtual void PointerLeave() = 0;
    virtual void TouchBegin(int32_t id, const vec2& position, bool primary) = 0;
    virtual void TouchEnd(int32_t id, const vec2& position, bool primary) = 0;
    virtual void TouchMove(int32_t id, const vec2& position, bool primary) = 0;
    virtual void TouchCancel(int32_t id, const vec2& position, bool primary) = 0;
    virtual void ApplicationActivated() = 0;
    virtual void ApplicationDeactivated() = 0;
    virtual bool IsCheatModeEnabled() = 0;
    // A run of events delivered together (one frame's worth from a source or a script): between the two
    // calls the listener may take its lock and read the clock once for the whole run. Calls nest; every
    // BeginEvents has its EndEvents on the same thread.
    virtual void BeginEvents() {}
    virtual void EndEvents() {}
};

// Keeps a run of events open on a listener (BeginEvents) until it goes (EndEvents).
class CInputEventsRun
{
public:
    explicit CInputEventsRun(ILowLevelInput* listener) : m_Listener(listener)
    {
        if (m_Listener != nullptr)
            m_Listener->BeginEvents();
    }
    ~CInputEventsRun()
    {
        if (m_Listener != nullptr)
            m_Listener->EndEvents();
    }
    CInputEventsRun(const CInputEventsRun&) = delete;
    CInputEventsRun& operator=(const CInputEventsRun&) = delete;

private:
    ILowLevelInput* m_Listener;
};

// What the input service asks of an on-screen keyboard; desktop sources have none.
class ILowLevelInputSource
{
public:
    virtual ~ILowLevelInputSource() = default;

    virtual void SetListener(const std::shared_ptr<ILowLevelInput>& listener) = 0;
    virtual int32_t GetDevices() = 0;
    // Called once a frame before the queue is taken: reports the pointer entering or leaving the window.
    virtual void Poll() = 0;
    virtual void SetCursorPosition(const vec2& position) = 0;
    virtual vec2 GetCursorPosition() = 0;
    virtual bool ShowKeyboard(const SKeyboardRequest* request) = 0;
    virtual void HideKeyboard() = 0;
    virtual bool IsPointInWindow(const vec2& position) = 0;
    virtual bool IsCursorInWindow() = 0;
    virtual vec2 GetWindowSize() = 0;
    virtual float GetDpi() = 0;
    virtual int32_t GetPreferredDevice() = 0;
};

// A source without a device of its own: whoever holds it calls the listener it was given (the input tests,
// the fuzz targets, the benchmarks) and sets what it answers about the devices, the pointer and the window.
class CManualInputSource final : public ILowLevelInputSource
{
public:
    explicit CManualInputSource(int32_t devices = INPUT_DEVICE_MOUSE) : m_Devices(devices) {}

    void SetListener(const std::shared_ptr<ILowLevelInput>& listener) override { m_Listener = listener; }
    int32_t GetDevices() override { return m_Devices; }
    void Poll() override { ++m_Polls; }
    void SetCursorPosition(const vec2&) override {}
    vec2 GetCursorPosition() override { return m_Cursor; }
    // Shows one only when the devices include an on-screen keyboard, as a real source would.
    bool ShowKeyboard(const SKeyboardRequest* request) override
    {
        if ((m_Devices & INPUT_DEVICE_ONSCREEN_KEYBOARD) == 0 || request == nullptr)
            return false;
        m_KeyboardRequests.push_back(*request);
        return true;
    }
    void HideKeyboard() override { ++m_KeyboardHides; }
    bool IsPointInWindow(const vec2&) override { return true; }
    bool IsCursorInWindow() override { return m_Inside; }
    vec2 GetWindowSize() override { return m_WindowSize; }
    float GetDpi() override { return 96.0f; }
    int32_t GetPreferredDevice() override { return INPUT_DEVICE_MOUSE; }

    std::shared_ptr<ILowLevelInput> m_Listener;
    int32_t m_Devices;
    vec2 m_Cursor;
    bool m_Inside = true;
    vec2 m_WindowSize{1024.0f, 768.0f};
    std::vector<SKeyboardRequest> m_KeyboardRequests;
    int32_t m_KeyboardHides = 0;
    int m_Polls = 0;
};
} // namespace Tovra
