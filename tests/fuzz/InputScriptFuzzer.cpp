// The headless driver's input scripts: any bytes parse or are refused naming a line, and a parsed script
// plays into a listener without trouble.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Source/Host/InputScript.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// Checks every position it is given.
class CScriptListener final : public ILowLevelInput
{
public:
    // Callbacks without arguments stay empty: the listener judges each value by itself and keeps
    // no state, so a key up with no key down before it passes.
    void DevicesChanged() override {}
    void KeyDown(int32_t key, int32_t) override { Key(key); }
    void KeyUp(int32_t key, int32_t) override { Key(key); }
    void Character(int32_t character) override
    {
        // Both ends are allowed, so 0 and 0x10FFFF pass while -1 and 0x110000 fail.
        if (character < 0 || character > 0x10FFFF)
            Fuzz::Fail("a character beyond Unicode");
    }
    void MouseButtonDown(const vec2& p, int32_t button, int32_t) override { At(p), Button(button); }
    void MouseButtonUp(const vec2& p, int32_t button, int32_t) override { At(p), Button(button); }
    void MouseMove(const vec2& p, int32_t) override { At(p); }
    void MouseWheel(float delta, int32_t) override
    {
        if (!std::isfinite(delta))
            Fuzz::Fail("a wheel delta that is not finite");
    }
    void PointerEnter() override {}
    void PointerLeave() override {}
    void TouchBegin(int32_t, const vec2& p, bool) override { At(p); }
    void TouchEnd(int32_t, const vec2& p, bool) override { At(p); }
    void TouchMove(int32_t, const vec2& p, bool) override { At(p); }
    void TouchCancel(int32_t, const vec2& p, bool) override { At(p); }
    void ApplicationActivated() override {}
    void ApplicationDeactivated() override {}
    bool IsCheatModeEnabled() override { return false; }

private:
    static void At(const vec2& p)
    {
        // Tests for not-a-number and both infinities; a finite point passes however far off the
        // screen it lies.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            Fuzz::Fail("a position that is not finite");
    }
    static void Button(int32_t button)
    {
        if (button < 0 || button > 2)
            Fuzz::Fail("a button other than left, right or middle");
    }
    static void Key(int32_t key)
    {
        // The range includes 136, so a key code added above it needs this bound raised too.
        if (key < 0 || key > 136)
            Fuzz::Fail("a key code beyond the engine's");
    }
};
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Each string is one whole script. The escape \xA9 ends only because the next letter, l, is no
    // hex digit; a letter from a to f there would be read as part of it.
    return {"# a comment\nmouse_move 10 20\n@3 mouse_down 10 20 left\nmouse_up 10 20 left\n",
            "@1\nkey_down Shift\nkey_down a\nkey_up a\nkey_up Shift\ntext h\xC3\xA9llo\nwheel -2.5\n",
            "touch_down 1 100 100\ntouch_move 1 120 100\n@9 touch_up 1 130 100\ntouch_cancel 2 0 0\r\n",
            "key_down F6\nkey_down Left Ctrl\nkey_down Return\n@2\n@2\nkey_up Keypad Enter\n",
            "@+4 mouse_move 1 2\n@+0 console cd \"3735928559:33:0:0:0:0:0:0:0:0:71\"\n@+12 console getp Value\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    std::vector<SInputScriptEvent> events;
    std::string error;
    // The bytes have no terminating zero, so the length has to travel with the pointer.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!ParseInputScript(text, events, error))
    {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. Events must be empty as well, so that a caller never plays half of a
        // refused script.
        if (error.rfind("line ", 0) != 0 || !events.empty())
            Fuzz::Fail("a refused script without its line, or with events left");
        return 0;
    }
    // Starting at 1 also refuses a first event at frame 0 or below. Frames 1, 1, 4 pass, since
    // equal frames are allowed; 4, 3 fails.
    int32_t previous = 1;
    for (const SInputScriptEvent& event : events)
    {
        if (event.frame < previous)
            Fuzz::Fail("frames going back");
        previous = event.frame;
    }
    CInputScriptPlayer player(events);
    CScriptListener listener;
    // Uneven factors and an offset on x alone: 10, 20 becomes 8, 40.
    auto scale = [](const vec2& p) { return vec2{p.x * 0.5f + 3.0f, p.y * 2.0f}; };
    // The loop left the last event's frame in previous, or 1 for a script without events, so this
    // single call covers the whole script and the player must be finished after it.
    player.DeliverUpTo(previous, listener, scale, [](const vec2&) {}, {},
                       [](const std::string& line)
                       {
                           if (line.empty() || line.find('\n') != std::string::npos)
                               Fuzz::Fail("a console line empty or of more than one line");
                       });
    if (!player.IsFinished())
        Fuzz::Fail("events left after their last frame");
    return 0;
}
