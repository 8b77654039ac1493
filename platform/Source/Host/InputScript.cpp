/*
 * Turns the text of an input script into a list of events and later plays that list into a
 * low-level input listener. ParseInputScript cuts the text into lines and passes them to
 * ParseScriptLine, which adds at most one event a line and carries the frame, the held modifiers
 * and the position mode forward in SScriptParseState. A bad line empties the list, so a failed
 * parse leaves no partial script behind. CInputScriptPlayer walks the list with an index that only
 * moves forward. The parser refuses frames that go back, so delivery can stop at the first event
 * of a later frame.
 */
#include "platform/Source/Host/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Host/SdlLowLevelInputSource.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// These caps bound what a script can make the parser store, and keep its arithmetic in range.
constexpr size_t kMaxScriptEvents = 1000000;
constexpr size_t kMaxScriptLine = 4096;
constexpr int32_t kMaxScriptFrame = 100000000;
constexpr float kMaxScriptCoordinate = 1.0e6f;
constexpr float kMaxScriptNotches = 10000.0f;

// Runs of blanks give no empty words. The views point into the line's own characters;
// ParseScriptLine relies on that to recover a phrase with its inner spacing, so the line's storage
// must outlive them.
std::vector<std::string_view> SplitScriptWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Accepts a word only when strtod consumes all of it and the result is finite and within plus or
// minus limit: "12px" stops at the "p" and is refused. On failure value is left as it was.
bool ParseScriptNumber(std::string_view word, float limit, float& value)
{
    // strtod needs a terminated string, which a view into the middle of a line is not.
    const std::string text(word);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a leftover value
    // would refuse a good number.
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(parsed) ||
        std::fabs(parsed) > static_cast<double>(limit))
        return false;
    value = static_cast<float>(parsed);
    return true;
}

// Decimal integers from low to high inclusive, under the same whole-word rule as
// ParseScriptNumber. The callers keep both bounds inside int32_t, which makes the narrowing at the
// end exact.
bool ParseScriptInteger(std::string_view word, int64_t low, int64_t high, int32_t& value)
{
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // An empty word passes the end test, as nothing is consumed and nothing is left over, so it
    // needs its own check; a bare "@" arrives here that way.
    if (text.empty() || end != text.c_str() + text.size() || errno != 0 || parsed < low || parsed > high)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

constexpr int32_t kScriptDeviceBackKey = 132;

// Names SDL knows, and "Shift", "Ctrl" and "Alt", to the engine's key code through the host's key table.
// SDL answers names without its video system running (the null renderer's runs): scan codes are looked up
// by name and turned into key codes as SDL's default layout does.
int32_t ScriptKeyCode(std::string_view name, int32_t& modifierBit, int32_t& sdlKey)
{
    // Cleared first because several paths set neither: the device back key returns with both at 0,
    // and an ordinary key leaves the modifier bit at 0.
    modifierBit = 0;
    sdlKey = 0;
    const std::string text(name);
    auto is = [&text](const char* other) { return strcasecmp(text.c_str(), other) == 0; };
    // The side is not kept: "Right Shift" sets the same bit as "Left Shift" and is reported with
    // SDL's left-hand key code.
    if (is("Shift") || is("Left Shift") || is("Right Shift"))
        modifierBit = MODIFIER_SHIFT;
    else if (is("Ctrl") || is("Left Ctrl") ||
             is("Right Ctrl"))
        modifierBit = MODIFIER_CONTROL;
    else if (is("Alt") || is("Left Alt") || is("Right Alt"))
        modifierBit = MODIFIER_ALT;
    if (modifierBit == MODIFIER_SHIFT)
    {
        sdlKey = SDLK_LSHIFT;
        return KEY_SHIFT;
    }
    if (modifierBit == MODIFIER_CONTROL)
    {
        sdlKey = SDLK_LCTRL;
        return KEY_CONTROL;
    }
    if (modifierBit == MODIFIER_ALT)
    {
        sdlKey = SDLK_LALT;
        return KEY_ALT;
    }
    // A handheld device's back key: no desktop key gives it, so scripts name it to drive the back handling.
    if (is("Device Back"))
        return kScriptDeviceBackKey;
    SDL_Keycode key = SDLK_UNKNOWN;
    // SDL's key codes for letters are the lowercase characters, so "A" and "a" both give 97; a
    // script that wants Shift held presses it on a line of its own.
    if (text.size() == 1)
        key = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(text[0])));
    else
    {
        const SDL_Scancode scancode = SDL_GetScancodeFromName(text.c_str());
        // These keys have a character as their SDL key code and are named one by one. The default
        // case adds SDL's scan-code flag to the number, which is how SDL codes keys without a
        // character, such as F1.
        switch (scancode)
        {
        case SDL_SCANCODE_UNKNOWN:
            return KEY_NO_KEY;
        case SDL_SCANCODE_RETURN:
            key = SDLK_RETURN;
            break;
        case SDL_SCANCODE_ESCAPE:
            key = SDLK_ESCAPE;
            break;
        case SDL_SCANCODE_BACKSPACE:
            key = SDLK_BACKSPACE;
            break;
        case SDL_SCANCODE_TAB:
            key = SDLK_TAB;
            break;
        case SDL_SCANCODE_SPACE:
            key = SDLK_SPACE;
            break;
        case SDL_SCANCODE_DELETE:
            key = SDLK_DELETE;
            break;
        default:
            key = SDL_SCANCODE_TO_KEYCODE(scancode);
            break;
        }
    }
    sdlKey = static_cast<int32_t>(key);
    return MapSdlKey(key);
}

// What a line leaves for the lines after it.
struct SScriptParseState
{
    int32_t frame = 1;
    // Bits of the modifier keys the script has pressed and not yet released.
    int32_t modifiers = 0;
    bool windowPixels = false;
};

// Appends at most one event. Each false return sets why, which is what ParseInputScript tests;
// blank, comment-only, frame-only and positions lines return true and append nothing. Changes to
// state made before an error are not undone, since the caller then gives up the whole script.
bool ParseScriptLine(std::string_view line, SScriptParseState& state, std::vector<SInputScriptEvent>& events,
                     std::string& why)
{
    // The mark is looked for before any word is read, so it also ends the text of a text, console
    // or cheat line: "text a#b" types "a".
    const size_t comment = line.find('#');
    if (comment != std::string_view::npos)
        line = line.substr(0, comment);
    std::vector<std::string_view> words = SplitScriptWords(line);
    if (words.empty())
        return true;
    int32_t& frame = state.frame;
    int32_t& modifiers = state.modifiers;
    if (words[0][0] == '@')
    {
        const int32_t previous = frame;
        // "@+N" counts from the frame named before, so a step put into a script moves the steps after it.
        const bool relative = words[0].size() > 1 && words[0][1] == '+';
        int32_t value = 0;
        // After "@30", "@+30" gives 60. A relative step may be 0, while an absolute frame starts
        // at 1. Comparing the step with what is left below kMaxScriptFrame keeps the sum from
        // passing the cap or overflowing.
        if (!ParseScriptInteger(words[0].substr(relative ? 2 : 1), relative ? 0 : 1, kMaxScriptFrame, value) ||
            (relative && value > kMaxScriptFrame - previous))
        {
            why = "bad frame";
            return false;
        }
        frame = relative ? previous + value : value;
        // Events arrive in script order: a frame before the last one named would arrive out of it.
        if (frame < previous)
        {
            why = "frame before the previous one";
            return false;
        }
        // With the frame word gone, words[0] is the verb whether or not the line named a frame.
        words.erase(words.begin());
        if (words.empty())
            return true;
    }
    if (words[0] == "positions")
    {
        if (words.size() != 2 || (words[1] != "window" && words[1] != "game"))
        {
            why = "positions are window or game";
            return false;
        }
        state.windowPixels = words[1] == "window";
        return true;
    }
    // Tested after frame-only and positions lines have returned, so those still pass when the list
    // is full.
    if (events.size() >= kMaxScriptEvents)
    {
        why = "too many events";
        return false;
    }
    SInputScriptEvent event;
    event.frame = frame;
    event.windowPixels = state.windowPixels;
    const std::string_view verb = words[0];
    const size_t arguments = words.size() - 1;
    // Reads X and Y from two neighbouring words straight into the event. It does not check that
    // the words exist, so the conditions below test the argument count first and let && stop
    // before the call.
    auto point = [&](size_t first)
    {
        return ParseScriptNumber(words[first], kMaxScriptCoordinate, event.position.x) &&
               ParseScriptNumber(words[first + 1], kMaxScriptCoordinate, event.position.y);
    };
    // A known verb with a wrong argument count or a bad number fails its condition and falls
    // through the chain to "bad event". The conditions may have filled part of the event by then;
    // it is dropped.
    if (verb == "mouse_move" && arguments == 2 && point(1))
        event.kind = SInputScriptEvent::MouseMove;
    else if ((verb == "mouse_down" || verb == "mouse_up") && arguments == 3 && point(1))
    {
        event.kind = verb == "mouse_down" ? SInputScriptEvent::MouseDown : SInputScriptEvent::MouseUp;
        const std::string_view button = words[3];
        if (button == "left")
            event.button = 0;
        else if (button == "right")
            event.button = 1;
        else if (button == "middle")
            event.button = 2;
        else
        {
            why = "unknown button";
            return false;
        }
    }
    else if (verb == "wheel" && arguments == 1 && ParseScriptNumber(words[1], kMaxScriptNotches, event.wheelDelta))
    {
        event.kind = SInputScriptEvent::Wheel;
        // Two notches towards the negative side, "wheel -2", become -144.
        event.wheelDelta *= 72.0f;
    }
    else if ((verb == "key_down" || verb == "key_up") && arguments >= 1)
    {
        // SDL's names may hold spaces ("Left Shift", "Keypad Enter").
        const std::string_view first = words[1];
        // The words are views into one line, so the stretch from the start of the first to the end
        // of the last is the whole name, inner spaces included.
        const std::string_view name(first.data(), static_cast<size_t>(words.back().data() + words.back().size() -
                                                                      first.data()));
        int32_t bit = 0;
        event.key = ScriptKeyCode(name, bit, event.sdlKey);
        if (event.key == KEY_NO_KEY)
        {
            why = "unknown key";
            return false;
        }
        event.kind = verb == "key_down" ? SInputScriptEvent::KeyDown : SInputScriptEvent::KeyUp;
        // The bit changes before the event takes the modifiers below, so Shift going down carries
        // MODIFIER_SHIFT and Shift going up no longer does. For an ordinary key the bit is 0 and
        // nothing changes.
        if (event.kind == SInputScriptEvent::KeyDown)
            modifiers |= bit;
        else
            modifiers &= ~bit;
    }
    else if ((verb == "text" || verb == "console" || verb == "cheat") && arguments >= 1)
    {
        event.kind = verb == "text"      ? SInputScriptEvent::Text
                     : verb == "console" ? SInputScriptEvent::Console
                                         : SInputScriptEvent::Cheat;
        // Cut from the line rather than joined from the words, so runs of blanks inside the text
        // survive; blanks before and after it are lost.
        const size_t at = static_cast<size_t>(words[1].data() - line.data());
        event.text = std::string(line.substr(at, static_cast<size_t>(words.back().data() + words.back().size() -
                                                                     words[1].data())));
    }
    else if ((verb == "touch_down" || verb == "touch_move" || verb == "touch_up" || verb == "touch_cancel") &&
             arguments == 3 && ParseScriptInteger(words[1], 0, 1000000, event.touchId) && point(2))
    {
        event.kind = verb == "touch_down"   ? SInputScriptEvent::TouchDown
                     : verb == "touch_move" ? SInputScriptEvent::TouchMove
                     : verb == "touch_up"   ? SInputScriptEvent::TouchUp
                                            : SInputScriptEvent::TouchCancel;
    }
    else if ((verb == "focus_lost" || verb == "focus_gained") && arguments == 0)
    {
        event.kind = verb == "focus_lost" ? SInputScriptEvent::FocusLost : SInputScriptEvent::FocusGained;
    }
    else
    {
        why = "bad event";
        return false;
    }
    event.modifiers = modifiers;
    events.push_back(std::move(event));
    return true;
}
} // namespace

// Clears events before it starts and again on failure. An empty script succeeds with no events,
// and error is written only when a line is bad.
bool ParseInputScript(std::string_view script, std::vector<SInputScriptEvent>& events, std::string& error)
{
    events.clear();
    SScriptParseState state;
    size_t lineNumber = 0;
    size_t start = 0;
    while (start < script.size())
    {
        size_t end = script.find('\n', start);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view line = script.substr(start, end - start);
        // Without a final newline this goes one past the end, which ends the loop; with one, no
        // extra empty line is counted.
        start = end + 1;
        ++lineNumber;
        // Left in place, the CR of a CR LF ending would stick to the last word, and "left" would
        // no longer match.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string why;
        // Length and NUL bytes are tested before parsing, because words are later read as C
        // strings, which would end at a NUL.
        if (line.size() > kMaxScriptLine)
            why = "line too long";
        else if (line.find('\0') != std::string_view::npos)
            why = "NUL byte";
        else
            ParseScriptLine(line, state, events, why);
        if (!why.empty())
        {
            error = "line " + std::to_string(lineNumber) + ": " + why + ": '" +
                    std::string(line.substr(0, std::min<size_t>(line.size(), 200))) + "'";
            events.clear();
            return false;
        }
    }
    return true;
}

// The events must be in frame order, as ParseInputScript leaves them: DeliverUpTo stops at the
// first later frame, and GetLastFrame reads the last element.
CInputScriptPlayer::CInputScriptPlayer(std::vector<SInputScriptEvent> events) : m_Events(std::move(events))
{
}

// Catches up over skipped frames: a call for 30 and then one for 60 delivers the events of 31 to
// 60 in the second. A repeated call for the same frame delivers nothing and answers 0. The
// callbacks run while the run of events is still open on the listener.
size_t CInputScriptPlayer::DeliverUpTo(int32_t frame, ILowLevelInput& listener,
                                       const std::function<vec2(const vec2&)>& toWindow,
                                       const std::function<void(const vec2&)>& pointerMoved,
                                       const std::function<void(const SInputScriptEvent&)>& hostEvent,
                                       const std::function<void(const std::string&)>& consoleLine)
{
    const size_t first = m_Next;
    // The frame's events arrive as one run: the queue is locked and the clock read once for them.
    const CInputEventsRun run(&listener);
    for (; m_Next < m_Events.size() && m_Events[m_Next].frame <= frame; ++m_Next)
    {
        const SInputScriptEvent& event = m_Events[m_Next];
        // Without toWindow, game-screen positions go out unchanged too. Kinds that have no
        // position get a value here that their case does not use.
        const vec2 at = toWindow && !event.windowPixels ? toWindow(event.position) : event.position;
        const bool mouse = event.kind == SInputScriptEvent::MouseMove || event.kind == SInputScriptEvent::MouseDown ||
                           event.kind == SInputScriptEvent::MouseUp;
        // Comes before the listener's call, so the pointer's new place is known by the time the
        // listener handles the event. Touches do not move the pointer.
        if (mouse && pointerMoved)
            pointerMoved(at);
        switch (event.kind)
        {
        case SInputScriptEvent::MouseMove:
            listener.MouseMove(at, event.modifiers);
            break;
        case SInputScriptEvent::MouseDown:
            listener.MouseButtonDown(at, event.button, event.modifiers);
            break;
        case SInputScriptEvent::MouseUp:
            listener.MouseButtonUp(at, event.button, event.modifiers);
            break;
        case SInputScriptEvent::Wheel:
            listener.MouseWheel(event.wheelDelta, event.modifiers);
            break;
        case SInputScriptEvent::KeyDown:
            listener.KeyDown(event.key, event.modifiers);
            if (hostEvent)
                hostEvent(event);
            break;
        case SInputScriptEvent::KeyUp:
            listener.KeyUp(event.key, event.modifiers);
            if (hostEvent)
                hostEvent(event);
            break;
        case SInputScriptEvent::FocusLost:
        case SInputScriptEvent::FocusGained:
        // These kinds have no listener call here; without a hostEvent they are passed over but
        // still counted as delivered.
        case SInputScriptEvent::Cheat:
            if (hostEvent)
                hostEvent(event);
            break;
        case SInputScriptEvent::Text:
            // One call a code point, not a byte: "héllo" is six bytes in UTF-8 and makes five
            // calls.
            for (const char32_t codePoint : Utf8ToCodePoints(event.text))
                listener.Character(static_cast<int32_t>(codePoint));
            break;
        case SInputScriptEvent::TouchDown:
            // The finger with id 0 is the primary one in each of the four touch calls.
            listener.TouchBegin(event.touchId, at, event.touchId == 0);
            break;
        case SInputScriptEvent::TouchMove:
            listener.TouchMove(event.touchId, at, event.touchId == 0);
            break;
        case SInputScriptEvent::TouchUp:
            listener.TouchEnd(event.touchId, at, event.touchId == 0);
            break;
        case SInputScriptEvent::TouchCancel:
            listener.TouchCancel(event.touchId, at, event.touchId == 0);
            break;
        case SInputScriptEvent::Console:
            if (consoleLine)
                consoleLine(event.text);
            break;
        }
    }
    return m_Next - first;
}
} // namespace Tovra
