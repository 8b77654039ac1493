/*
 * Translates SDL events into calls on the listener and tracks the pointer, button, finger and
 * capture state those calls depend on. HandleEvent sorts each event to a key, text, mouse or touch
 * handler, while Poll works out enter and leave by comparing the cursor with the last reported
 * state. Without a listener, events are dropped, though buttons and fingers are still tracked.
 * BeginEvents and EndEvents bracket a batch on one listener, and capture lasts from a button press
 * until all three tracked buttons are up.
 */
#include "platform/Source/Host/SdlLowLevelInputSource.h"

#include "platform/Source/Platform/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Tovra
{
namespace
{
// One row of the key table. Several SDL keys may share an engine code: left and right Shift both
// give 14.
struct SKeyMapping
{
    SDL_Keycode m_Sdl;
    int32_t m_Engine;
};

// The same keys the engine knows on every desktop platform. Keys are matched by their meaning in the
// current layout (SDL key codes), as the engine's letter and digit codes are.
constexpr SKeyMapping kKeyTable[] = {
    {SDLK_RIGHT, 4},      {SDLK_LEFT, 5},      {SDLK_UP, 6},           {SDLK_DOWN, 7},
    {SDLK_LGUI, 8},       {SDLK_RGUI, 8},      {SDLK_BACKSPACE, 10},   {SDLK_DELETE, 11},
    {SDLK_LALT, 12},      {SDLK_RALT, 12},     {SDLK_LCTRL, 13},       {SDLK_RCTRL, 13},
    {SDLK_LSHIFT, 14},    {SDLK_RSHIFT, 14},   {SDLK_PRINTSCREEN, 17}, {SDLK_SPACE, 18},
    {SDLK_RETURN, 19},    {SDLK_KP_ENTER, 19}, {SDLK_TAB, 20},         {SDLK_CAPSLOCK, 21},
    {SDLK_INSERT, 22},    {SDLK_ESCAPE, 23},   {SDLK_PAGEUP, 24},      {SDLK_PAGEDOWN, 25},
    {SDLK_HOME, 26},      {SDLK_END, 27},      {SDLK_KP_MULTIPLY, 28}, {SDLK_KP_PLUS, 29},
    {SDLK_KP_COMMA, 30},  {SDLK_KP_MINUS, 31}, {SDLK_KP_PERIOD, 32},   {SDLK_KP_DECIMAL, 32},
    {SDLK_KP_DIVIDE, 33}, {SDLK_COMMA, 34},    {SDLK_PERIOD, 35},      {SDLK_BACKQUOTE, 107},
};

// Left and right Shift, Ctrl and Alt take the separate path in HandleKey. The GUI keys are not
// among them and go through the table like ordinary keys.
bool IsModifierKey(SDL_Keycode key)
{
    switch (key)
    {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
        return true;
    default:
        return false;
    }
}

// The control characters a desktop system types for these keys alongside the key itself.
int32_t ControlCharacterOf(SDL_Keycode key)
{
    // 0 stands for no control character, which HandleKey tests before sending one.
    switch (key)
    {
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 13;
    case SDLK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

vec2 PointOf(int32_t x, int32_t y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}
} // namespace

// Runs of consecutive SDL codes are mapped by offset, and the rest is looked up in the table.
// SDLK_c, for example, is 2 past SDLK_a and gives 36 + 2 = 38.
int32_t MapSdlKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
    {
        return 36 + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9)
    {
        return 62 + (key - SDLK_0);
    }
    // SDL places keypad 0 after keypad 9, while the engine codes place it before keypad 1. It
    // therefore needs its own case: 0 gives 72, 1 gives 73 and 9 gives 81.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
    {
        return 73 + (key - SDLK_KP_1);
    }
    if (key == SDLK_KP_0)
    {
        return 72;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12)
    {
        return 82 + (key - SDLK_F1);
    }
    // SDL's codes for F13 to F24 do not follow on from F12, hence a second range. The engine codes
    // do continue: F12 is 82 + 11 = 93 and F13 is 94.
    if (key >= SDLK_F13 && key <= SDLK_F24)
    {
        return 94 + (key - SDLK_F13);
    }
    for (const SKeyMapping& mapping : kKeyTable)
    {
        if (mapping.m_Sdl == key)
        {
            return mapping.m_Engine;
        }
    }
    return KEY_NO_KEY;
}

int32_t MapSdlModifiers(uint16_t modifiers)
{
    // The KMOD masks cover both the left and the right key. Lock states such as Caps Lock are
    // dropped.
    int32_t result = 0;
    if (modifiers & KMOD_SHIFT)
    {
        result |= MODIFIER_SHIFT;
    }
    if (modifiers & KMOD_CTRL)
    {
        result |= MODIFIER_CONTROL;
    }
    if (modifiers & KMOD_ALT)
    {
        result |= MODIFIER_ALT;
    }
    return result;
}

std::shared_ptr<SdlLowLevelInputSource> SdlLowLevelInputSource::Create(SDL_Window* window)
{
    // Construction only stores the window. Initialize then fills in the capabilities, so a source
    // built directly would report the mouse alone.
    auto source = std::make_shared<SdlLowLevelInputSource>(window);
    source->Initialize();
    return source;
}

SdlLowLevelInputSource::SdlLowLevelInputSource(SDL_Window* window) : m_Window(window)
{
}

SdlLowLevelInputSource::~SdlLowLevelInputSource()
{
    // An open batch has to be closed while the listener is still held, so that each BeginEvents it
    // received is matched by an EndEvents.
    EndEvents();
    ReleaseCaptureIfOwned();
    m_Listener.reset();
}

void SdlLowLevelInputSource::Initialize()
{
    m_Capabilities = INPUT_DEVICE_MOUSE;
    // Touch devices are counted once, here. GetDevices keeps returning this result even if a
    // device is attached later.
    if (m_Window && SDL_GetNumTouchDevices() > 0)
    {
        m_Capabilities |= INPUT_DEVICE_TOUCH;
    }
    m_Hovering = false;
    m_ReportedWidth = 0;
    m_ReportedHeight = 0;
}

void SdlLowLevelInputSource::SetListener(const std::shared_ptr<ILowLevelInput>& listener)
{
    m_Listener = listener;
}

void SdlLowLevelInputSource::BeginEvents()
{
    // A second call inside an open batch does nothing, so batches do not nest and the first
    // EndEvents closes the batch.
    if (m_RunListener || !m_Listener)
        return;
    // The batch keeps its own reference: if SetListener swaps the listener midway, EndEvents still
    // reaches the one that was told to begin.
    m_RunListener = m_Listener;
    m_RunListener->BeginEvents();
}

void SdlLowLevelInputSource::EndEvents()
{
    if (!m_RunListener)
        return;
    m_RunListener->EndEvents();
    m_RunListener.reset();
}

int32_t SdlLowLevelInputSource::GetDevices()
{
    return m_Capabilities;
}

void SdlLowLevelInputSource::Poll()
{
    // A captured pointer counts as inside, so dragging past the window's edge does not send
    // PointerLeave before the button is released.
    const bool inside = IsCursorInWindow() || m_Captured;
    // Only a change is reported. Without a listener m_Hovering stays as it was, so a listener set
    // later still learns of the change.
    if (inside == m_Hovering || !m_Listener)
    {
        return;
    }
    if (inside)
    {
        m_Listener->PointerEnter();
    }
    else
    {
        m_Listener->PointerLeave();
    }
    m_Hovering = inside;
}

void SdlLowLevelInputSource::SetCursorPosition(const vec2& position)
{
    if (m_Window)
    {
        SDL_WarpMouseInWindow(m_Window, static_cast<int>(position.x), static_cast<int>(position.y));
    }
}

void SdlLowLevelInputSource::SetScriptedPointer(const vec2& position)
{
    m_PointerScripted = true;
    m_ScriptedPointer = position;
}

vec2 SdlLowLevelInputSource::GetCursorPosition()
{
    if (m_PointerScripted)
    {
        return m_ScriptedPointer;
    }
    int globalX = 0;
    int globalY = 0;
    // Desktop coordinates minus the window's position also work while the cursor is outside the
    // window, where the result may be negative. A cursor at (500, 300) over a window at (200, 100)
    // gives (300, 200).
    SDL_GetGlobalMouseState(&globalX, &globalY);
    int windowX = 0;
    int windowY = 0;
    if (m_Window)
    {
        SDL_GetWindowPosition(m_Window, &windowX, &windowY);
    }
    return PointOf(globalX - windowX, globalY - windowY);
}

bool SdlLowLevelInputSource::ShowKeyboard(const SKeyboardRequest* request)
{
    // A desktop has a physical keyboard and no keyboard of the screen's own: the request then shows nothing.
    if (request == nullptr || !SDL_HasScreenKeyboardSupport())
        return false;
    // The request holds edges, while SDL wants a width and height: left 10 and right 210 become x
    // 10 and w 200. The rectangle is set before text input starts, so the keyboard can take the
    // field's place into account.
    SDL_Rect field{static_cast<int>(request->area.left), static_cast<int>(request->area.top),
                   static_cast<int>(request->area.right - request->area.left),
                   static_cast<int>(request->area.bottom - request->area.top)};
    SDL_SetTextInputRect(&field);
    SDL_StartTextInput();
    m_ScreenKeyboardRequested = true;
    return true;
}

void SdlLowLevelInputSource::HideKeyboard()
{
    // Text input stays on for a physical keyboard; only a keyboard this source brought up goes away.
    if (!m_ScreenKeyboardRequested)
        return;
    // Cleared even if the user has already dismissed the keyboard, so a later call does not act on
    // an old request.
    m_ScreenKeyboardRequested = false;
    if (m_Window != nullptr && SDL_IsScreenKeyboardShown(m_Window))
        SDL_StopTextInput();
}

bool SdlLowLevelInputSource::IsPointInWindow(const vec2& position)
{
    if (!m_Window)
    {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_Window, &width, &height);
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(position.y);
    // The right and bottom edges are exclusive: in a window 800 wide, x = 799 is inside and x =
    // 800 is outside.
    return x >= 0 && y >= 0 && x < width && y < height;
}

bool SdlLowLevelInputSource::IsCursorInWindow()
{
    if (m_PointerScripted)
    {
        // GetWindowSize also answers without an SDL window, so scripted input can hover when there
        // is none.
        const vec2 size = GetWindowSize();
        return m_ScriptedPointer.x >= 0.0f && m_ScriptedPointer.y >= 0.0f && m_ScriptedPointer.x < size.x &&
               m_ScriptedPointer.y < size.y;
    }
    // SDL_GetMouseState is relative to the window that has mouse focus. Without this check, a
    // position in another window could pass for one in ours.
    if (!m_Window || SDL_GetMouseFocus() != m_Window)
    {
        return false;
    }
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    return IsPointInWindow(PointOf(x, y));
}

vec2 SdlLowLevelInputSource::GetWindowSize()
{
    // A size told through SetWindowSize wins over SDL's own. If either dimension is zero, the
    // window is asked instead.
    if (m_ReportedWidth != 0 && m_ReportedHeight != 0)
    {
        return PointOf(m_ReportedWidth, m_ReportedHeight);
    }
    if (m_Window)
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(m_Window, &width, &height);
        if (width > 0 && height > 0)
        {
            return PointOf(width, height);
        }
    }
    // A non-zero fallback keeps touch positions distinct when no size is known, as HandleTouch
    // multiplies by this size.
    return {100.0f, 100.0f};
}

float SdlLowLevelInputSource::GetDpi()
{
    return 96.0f;
}

int32_t SdlLowLevelInputSource::GetPreferredDevice()
{
    return INPUT_DEVICE_MOUSE;
}

void SdlLowLevelInputSource::SetWindowSize(int32_t width, int32_t height)
{
    m_ReportedWidth = width;
    m_ReportedHeight = height;
}

void SdlLowLevelInputSource::NotifyFocusGained()
{
    if (m_Listener)
    {
        m_Listener->ApplicationActivated();
    }
}

void SdlLowLevelInputSource::NotifyFocusLost()
{
    if (m_Listener)
    {
        m_Listener->ApplicationDeactivated();
    }
}

int32_t SdlLowLevelInputSource::CurrentModifiers() const
{
    // Reads the live keyboard state, for mouse and wheel events, which carry no modifiers. Key
    // events use the state stored in the event.
    return MapSdlModifiers(static_cast<uint16_t>(SDL_GetModState()));
}

void SdlLowLevelInputSource::ReleaseCaptureIfOwned()
{
    // m_Captured is set only when SDL granted the capture, so calling this without one has no
    // effect.
    if (m_Captured)
    {
        SDL_CaptureMouse(SDL_FALSE);
        m_Captured = false;
    }
}

// True means the event was consumed. Key events are passed to the listener but still answer false,
// so the caller can go on to handle them.
bool SdlLowLevelInputSource::HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return HandleKey(event.key);
    case SDL_TEXTINPUT:
        return HandleText(event.text.text);
    case SDL_MOUSEMOTION:
        // Pointer events the system made up from a touch are reported once, as the touch.
        if (event.motion.which == SDL_TOUCH_MOUSEID)
        {
            return false;
        }
        if (m_Listener)
        {
            m_Listener->MouseMove(PointOf(event.motion.x, event.motion.y), CurrentModifiers());
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID)
        {
            return false;
        }
        return HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
    case SDL_MOUSEWHEEL:
    {
        if (event.wheel.which == SDL_TOUCH_MOUSEID)
        {
            return false;
        }
        // The engine counts 72 units a notch.
        float notches = static_cast<float>(event.wheel.preciseY);
        // A flipped wheel reports its values with the opposite sign, so they are turned back to
        // give one direction for both settings.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        {
            notches = -notches;
        }
        // Precise wheels send fractions: 1.5 notches become 108 units, and half a notch becomes
        // 36.
        const float amount = static_cast<float>(static_cast<double>(notches) * 72.0);
        if (m_Listener)
        {
            m_Listener->MouseWheel(amount, CurrentModifiers());
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        return HandleTouch(event.tfinger, event.type);
    default:
        return false;
    }
}

bool SdlLowLevelInputSource::HandleKey(const SDL_KeyboardEvent& key)
{
    if (!m_Listener)
    {
        return false;
    }
    const bool down = key.type == SDL_KEYDOWN;
    const int32_t modifiers = MapSdlModifiers(key.keysym.mod);
    if (IsModifierKey(key.keysym.sym))
    {
        // Report all three modifiers from the state after this key, so a key lost while the window had no
        // focus is put right by the next modifier change.
        const struct
        {
            int32_t m_Key;
            int32_t m_Bit;
        } modifierKeys[] = {
            {KEY_SHIFT, MODIFIER_SHIFT}, {KEY_CONTROL, MODIFIER_CONTROL}, {KEY_ALT, MODIFIER_ALT}};
        // Pressing Shift while Ctrl is held sends KeyDown for Shift, KeyDown for Control and KeyUp
        // for Alt. The listener must therefore accept repeated states.
        for (const auto& modifierKey : modifierKeys)
        {
            if (modifiers & modifierKey.m_Bit)
            {
                m_Listener->KeyDown(modifierKey.m_Key, modifiers);
            }
            else
            {
                m_Listener->KeyUp(modifierKey.m_Key, modifiers);
            }
        }
        return false;
    }
    const int32_t engineKey = MapSdlKey(key.keysym.sym);
    if (engineKey != KEY_NO_KEY)
    {
        if (down)
        {
            m_Listener->KeyDown(engineKey, modifiers);
        }
        else
        {
            m_Listener->KeyUp(engineKey, modifiers);
        }
    }
    // Text input carries printable characters only; the control characters typed by these keys follow
    // their key as they do on other desktop systems.
    const int32_t control = ControlCharacterOf(key.keysym.sym);
    // Follows the KeyDown sent above. Shift does not suppress the character but Ctrl and Alt do:
    // Shift+Tab still types 9, while Ctrl+Backspace sends only the key.
    if (down && control != 0 && (modifiers & (MODIFIER_ALT | MODIFIER_CONTROL)) == 0)
    {
        m_Listener->Character(control);
    }
    return false;
}

bool SdlLowLevelInputSource::HandleText(const char* text)
{
    if (!m_Listener)
    {
        return true;
    }
    // The length is bounded by SDL's fixed text buffer, so the scan cannot run past its end.
    const size_t length = strnlen(text, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    for (const char32_t codePoint : Utf8ToCodePoints(std::string_view(text, length)))
    {
        // A call carries a whole code point, not a byte, so a letter encoded in two bytes arrives
        // as one character.
        m_Listener->Character(static_cast<int32_t>(codePoint));
    }
    return true;
}

bool SdlLowLevelInputSource::HandleMouseButton(const SDL_MouseButtonEvent& button, bool down)
{
    // The engine order is left, right, middle, which differs from SDL's numbering. The index also
    // selects the slot in m_ButtonDown. Other buttons leave here unconsumed, before they can touch
    // that array or the capture.
    int32_t index = -1;
    switch (button.button)
    {
    case SDL_BUTTON_LEFT:
        index = 0;
        break;
    case SDL_BUTTON_RIGHT:
        index = 1;
        break;
    case SDL_BUTTON_MIDDLE:
        index = 2;
        break;
    default:
        return false;
    }
    const vec2 position = PointOf(button.x, button.y);
    if (down)
    {
        // Holding the pointer keeps a drag alive when it leaves the window.
        if (m_Window && SDL_CaptureMouse(SDL_TRUE) == 0)
        {
            m_Captured = true;
        }
        m_ButtonDown[index] = true;
        if (m_Listener)
        {
            m_Listener->MouseButtonDown(position, index, CurrentModifiers());
        }
        return true;
    }
    if (m_Listener)
    {
        m_Listener->MouseButtonUp(position, index, CurrentModifiers());
    }
    m_ButtonDown[index] = false;
    // Capture is shared by all the buttons. With left and right held, releasing left keeps it, and
    // releasing right ends it.
    if (AreAllButtonsUp())
    {
        ReleaseCaptureIfOwned();
    }
    return true;
}

bool SdlLowLevelInputSource::HandleTouch(const SDL_TouchFingerEvent& finger, uint32_t type)
{
    // Touches the system made up from the mouse would report every click twice.
    if (finger.touchId == SDL_MOUSE_TOUCHID)
    {
        return false;
    }
    const vec2 size = GetWindowSize();
    // SDL gives finger positions as fractions of the window. In a 1024 by 768 window, (0.5, 0.25)
    // becomes (512, 192).
    const vec2 position{finger.x * size.x, finger.y * size.y};
    const int32_t id = static_cast<int32_t>(finger.fingerId);
    auto known = std::find(m_Fingers.begin(), m_Fingers.end(), finger.fingerId);
    if (type == SDL_FINGERDOWN)
    {
        // Must be read before the finger is added, since the list is never empty afterwards. The
        // search above keeps a repeated down event from adding the finger twice.
        const bool primary = m_Fingers.empty();
        if (known == m_Fingers.end())
        {
            m_Fingers.push_back(finger.fingerId);
        }
        if (m_Listener)
        {
            m_Listener->TouchBegin(id, position, primary);
        }
        return true;
    }
    // Worked out before the erase below, which invalidates the iterator. The second test matters
    // for an unknown finger on an empty list, where begin and end are equal.
    const bool primary = known == m_Fingers.begin() && known != m_Fingers.end();
    if (type == SDL_FINGERUP)
    {
        if (known != m_Fingers.end())
        {
            m_Fingers.erase(known);
        }
        if (m_Listener)
        {
            m_Listener->TouchEnd(id, position, primary);
        }
        return true;
    }
    if (m_Listener)
    {
        m_Listener->TouchMove(id, position, primary);
    }
    return true;
}
} // namespace Tovra
