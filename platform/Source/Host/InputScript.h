#pragma once
// Scripted input for the headless driver: a text of events, one a line, each arriving before the input
// update of its frame ("@N", alone or before an event, names the frame of that line and the lines after
// it, "@+N" the frame N after the one named before; frames never go back, and lines before the first "@N"
// arrive before frame 1). A "console" line hands its text to the in-game console in its frame. Positions are
// game-screen coordinates; the player maps them back to window pixels and calls the listener the SDL source
// feeds, so the queue, its merging and its emulation run as for real input. After "positions window" the
// positions are window pixels, handed on as they are (what a test of the mapping itself needs), until
// "positions game".
//
//   @30
//   mouse_move 512 384
//   mouse_down 512 384 left        # also right, middle; mouse_up likewise
//   wheel -2                       # notches, 72 units each
//   key_down Shift                 # SDL key names; Shift, Ctrl and Alt set the modifiers
//   text héllo
//   @+30 console getp Value        # a console command, 30 frames after the frame named before
//   touch_down 1 100 200           # touch_move, touch_up, touch_cancel: ID X Y
//   positions window               # the next positions are window pixels; "positions game" goes back
//   focus_lost                     # the window loses the focus (focus_gained: gets it back)
//
// Key events reach the game's input and, as a window's keys do, the host's own keys (Alt+Enter, Print
// Screen, Alt+F4); focus events reach only the host, which tells the input itself.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class ILowLevelInput;

struct SInputScriptEvent
{
    enum EKind : int32_t
    {
        MouseMove,
        MouseDown,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        FocusLost,
        FocusGained,
        Console,
        // A cheat text for the objects of the current location (the cheat player's alone).
        Cheat,
    };
    int32_t frame = 1;
    EKind kind = MouseMove;
    vec2 position;
    int32_t button = 0;
    float wheelDelta = 0.0f;
    int32_t key = 0;
    // The key as SDL names it (an SDL_Keycode), for the host's own keys; 0 for the names SDL has not.
    int32_t sdlKey = 0;
    int32_t modifiers = 0;
    int32_t touchId = 0;
    std::string text;
    // The position is in window pixels, not game-screen coordinates.
    bool windowPixels = false;
};

// Parses the whole script; false with "line N: ..." in error at the first bad line. Counts, lengths and
// numbers are bounded: a script is a list of events, not a place for anything else.
bool ParseInputScript(std::string_view script, std::vector<SInputScriptEvent>& events, std::string& error);

// Hands each frame's events to the listener, in script order.
class CInputScriptPlayer
{
public:
    explicit CInputScriptPlayer(std::vector<SInputScriptEvent> events);
    // Delivers the events of frames up to this one that have not been delivered; toWindow maps a
    // game-screen point to window pixels (window-pixel events pass as they are); pointerMoved hears where
    // each mouse event puts the pointer; hostEvent gets the key events after the listener, the focus
    // events and the cheat texts; consoleLine takes the console lines. Answers how many events went.
    size_t DeliverUpTo(int32_t frame, ILowLevelInput& listener, const std::function<vec2(const vec2&)>& toWindow,
                       const std::function<void(const vec2&)>& pointerMoved = {},
                       const std::function<void(const SInputScriptEvent&)>& hostEvent = {},
                       const std::function<void(const std::string&)>& consoleLine = {});
    int32_t GetLastFrame() const { return m_Events.empty() ? 0 : m_Events.back().frame; }
    bool IsFinished() const { return m_Next >= m_Events.size(); }

private:
    std::vector<SInputScriptEvent> m_Events;
    size_t m_Next = 0;
};
} // namespace Tovra
