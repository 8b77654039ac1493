/*
 * Feeds hand-made SDL events to SdlLowLevelInputSource and checks what it passes on. The two table
 * tests call the mapping functions directly; the others go through the fixture, whose recording
 * listener keeps the calls as text such as "KeyDown 36 2". Whole lists are compared, so the order
 * of the calls counts as well as their content. The result of HandleEvent is checked too: true
 * means the event was consumed, false that it was left for others. The source remembers held
 * buttons, touches and the window size, so the events of a test must be sent in the order written.
 */
#include "HostFakes.h"

#include "platform/Source/Host/SdlLowLevelInputSource.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Tovra::Test
{
namespace
{
// The modifiers are the state after the key has changed, as SDL reports it: a Shift press carries
// the Shift bit, its release does not.
SDL_Event Key(bool down, SDL_Keycode key, uint16_t modifiers)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

// The default device 0 stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID makes the event
// look like one that SDL derived from a finger.
SDL_Event Button(bool down, uint8_t button, int x, int y, uint32_t which = 0)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.type = event.type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    return event;
}

// Gives each test a fresh source and listener, so held buttons, window size and recorded calls do
// not carry over. The test shares ownership of the listener and can still read its calls after the
// source has let go of it.
struct SourceFixture : ::testing::Test
{
    void SetUp() override
    {
        m_Source = SdlLowLevelInputSource::Create(nullptr);
        m_Listener = std::make_shared<CRecordingListener>();
        m_Source->SetListener(m_Listener);
    }

    std::shared_ptr<SdlLowLevelInputSource> m_Source;
    std::shared_ptr<CRecordingListener> m_Listener;
};
} // namespace

TEST(SdlKeyTable, MapsKeysToEngineCodes)
{
    // The codes run in blocks, so the ends of the blocks are listed: letters start at 36, which
    // gives m = 36 + 12 = 48 and z = 36 + 25 = 61. In SDL keypad 0 comes after keypad 9 and F13
    // does not directly follow F12, so one offset for the whole block would give wrong codes
    // there. Left and right variants share a code, and 136 is the answer for a key without one.
    const struct
    {
        SDL_Keycode m_Key;
        int32_t m_Engine;
    } rows[] = {
        {SDLK_RIGHT, 4},
        {SDLK_LEFT, 5},
        {SDLK_UP, 6},
        {SDLK_DOWN, 7},
        {SDLK_LGUI, 8},
        {SDLK_RGUI, 8},
        {SDLK_BACKSPACE, 10},
        {SDLK_DELETE, 11},
        {SDLK_LALT, 12},
        {SDLK_RALT, 12},
        {SDLK_LCTRL, 13},
        {SDLK_RCTRL, 13},
        {SDLK_LSHIFT, 14},
        {SDLK_RSHIFT, 14},
        {SDLK_PRINTSCREEN, 17},
        {SDLK_SPACE, 18},
        {SDLK_RETURN, 19},
        {SDLK_KP_ENTER, 19},
        {SDLK_TAB, 20},
        {SDLK_CAPSLOCK, 21},
        {SDLK_INSERT, 22},
        {SDLK_ESCAPE, 23},
        {SDLK_PAGEUP, 24},
        {SDLK_PAGEDOWN, 25},
        {SDLK_HOME, 26},
        {SDLK_END, 27},
        {SDLK_KP_MULTIPLY, 28},
        {SDLK_KP_PLUS, 29},
        {SDLK_KP_COMMA, 30},
        {SDLK_KP_MINUS, 31},
        {SDLK_KP_PERIOD, 32},
        {SDLK_KP_DIVIDE, 33},
        {SDLK_COMMA, 34},
        {SDLK_PERIOD, 35},
        {SDLK_a, 36},
        {SDLK_m, 48},
        {SDLK_z, 61},
        {SDLK_0, 62},
        {SDLK_9, 71},
        {SDLK_KP_0, 72},
        {SDLK_KP_1, 73},
        {SDLK_KP_9, 81},
        {SDLK_F1, 82},
        {SDLK_F12, 93},
        {SDLK_F13, 94},
        {SDLK_F24, 105},
        {SDLK_BACKQUOTE, 107},
        {SDLK_SEMICOLON, 136},
        {SDLK_NUMLOCKCLEAR, 136},
        {SDLK_UNKNOWN, 136},
        {SDLK_AUDIOPLAY, 136},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(MapSdlKey(row.m_Key), row.m_Engine) << SDL_GetKeyName(row.m_Key);
    }
}

TEST(SdlKeyTable, ModifierBits)
{
    EXPECT_EQ(MapSdlModifiers(0), 0);
    EXPECT_EQ(MapSdlModifiers(KMOD_LALT), 1);
    EXPECT_EQ(MapSdlModifiers(KMOD_RSHIFT), 2);
    EXPECT_EQ(MapSdlModifiers(KMOD_LCTRL), 4);
    // Either side of the keyboard gives the same bit and the bits add up: 1 + 2 + 4 = 7. Num Lock
    // contributes nothing.
    EXPECT_EQ(MapSdlModifiers(KMOD_LALT | KMOD_RSHIFT | KMOD_RCTRL | KMOD_NUM), 7);
}

// A change of Shift reports Shift (14), Control (13) and Alt (12) in that order, each down or up
// by its bit in the new state. The press has 2 + 4 = 6, so 14 and 13 are down and 12 is up; the
// release leaves 4, so 14 goes up while 13 is reported down again.
TEST_F(SourceFixture, ShiftReportsAllThreeModifiersFromTheNewState)
{
    // Control is already held when Shift goes down; then Shift comes up again.
    m_Source->HandleEvent(Key(true, SDLK_LSHIFT, KMOD_LSHIFT | KMOD_LCTRL));
    m_Source->HandleEvent(Key(false, SDLK_LSHIFT, KMOD_LCTRL));
    const std::vector<std::string> expected = {
        "KeyDown 14 6", "KeyDown 13 6", "KeyUp 12 6", "KeyUp 14 4", "KeyDown 13 4", "KeyUp 12 4",
    };
    EXPECT_EQ(m_Listener->m_Calls, expected);
}

// The semicolon maps to 136 and leaves no record, while the letter gives 36 with modifiers 2 on
// its press and 0 on its release.
TEST_F(SourceFixture, KeysWithoutACodeAreNotReportedAndKeyEventsAreNotConsumed)
{
    EXPECT_FALSE(m_Source->HandleEvent(Key(true, SDLK_SEMICOLON, 0)));
    EXPECT_FALSE(m_Source->HandleEvent(Key(true, SDLK_a, KMOD_LSHIFT)));
    EXPECT_FALSE(m_Source->HandleEvent(Key(false, SDLK_a, 0)));
    EXPECT_EQ(m_Listener->m_Calls, (std::vector<std::string>{"KeyDown 36 2", "KeyUp 36 0"}));
}

// The press of Backspace adds character 8 after its key report. Return with Alt held and the
// release of Escape give the key report alone.
TEST_F(SourceFixture, ControlKeysAlsoTypeTheirCharacter)
{
    m_Source->HandleEvent(Key(true, SDLK_BACKSPACE, 0));
    m_Source->HandleEvent(Key(true, SDLK_RETURN, KMOD_LALT));
    m_Source->HandleEvent(Key(false, SDLK_ESCAPE, 0));
    EXPECT_EQ(m_Listener->m_Calls,
              (std::vector<std::string>{"KeyDown 10 0", "Character 8", "KeyDown 19 1", "KeyUp 23 0"}));
}

TEST_F(SourceFixture, TextInputBecomesOneCharacterPerCodePoint)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // One, two and four bytes of UTF-8: C3 A9 is 3 * 64 + 41 = 233, and F0 9F 98 80 is 128512. The
    // last does not fit 16 bits, so a character must be passed whole and not as a surrogate pair.
    std::strcpy(event.text.text, "a\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_TRUE(m_Source->HandleEvent(event));
    EXPECT_EQ(m_Listener->m_Calls,
              (std::vector<std::string>{"Character 97", "Character 233", "Character 128512"}));
}

// SDL can send a mouse event for a touch in addition to the finger event. Taking both would report
// one touch twice and would count a button as held.
TEST_F(SourceFixture, PointerEventsMadeFromTouchAreLeftAlone)
{
    EXPECT_FALSE(m_Source->HandleEvent(Button(true, SDL_BUTTON_LEFT, 5, 6, SDL_TOUCH_MOUSEID)));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(m_Source->HandleEvent(motion));
    EXPECT_TRUE(m_Listener->m_Calls.empty());
    EXPECT_TRUE(m_Source->AreAllButtonsUp());
}

// Left is index 0 and right is 1, unlike SDL's own 1 and 3. One button still down keeps
// AreAllButtonsUp false, and the extra button X1 is neither consumed nor recorded.
TEST_F(SourceFixture, ButtonsReportPositionAndIndexAndTrackWhichAreHeld)
{
    EXPECT_TRUE(m_Source->HandleEvent(Button(true, SDL_BUTTON_LEFT, 10, 20)));
    EXPECT_TRUE(m_Source->HandleEvent(Button(true, SDL_BUTTON_RIGHT, 11, 21)));
    EXPECT_TRUE(m_Source->HandleEvent(Button(false, SDL_BUTTON_LEFT, 12, 22)));
    EXPECT_FALSE(m_Source->AreAllButtonsUp());
    EXPECT_TRUE(m_Source->HandleEvent(Button(false, SDL_BUTTON_RIGHT, 13, 23)));
    EXPECT_TRUE(m_Source->AreAllButtonsUp());
    EXPECT_FALSE(m_Source->HandleEvent(Button(true, SDL_BUTTON_X1, 1, 1)));
    const std::vector<std::string> expected = {
        "MouseButtonDown 10,20 0 0",
        "MouseButtonDown 11,21 1 0",
        "MouseButtonUp 12,22 0 0",
        "MouseButtonUp 13,23 1 0",
    };
    EXPECT_EQ(m_Listener->m_Calls, expected);
}

TEST_F(SourceFixture, WheelNotchIsSeventyTwo)
{
    const struct
    {
        float m_Notches;
        uint32_t m_Direction;
        float m_Expected;
    } rows[] = {{1.0f, SDL_MOUSEWHEEL_NORMAL, 72.0f},
                {-2.0f, SDL_MOUSEWHEEL_NORMAL, -144.0f},
                {1.0f, SDL_MOUSEWHEEL_FLIPPED, -72.0f},
                {0.5f, SDL_MOUSEWHEEL_NORMAL, 36.0f}};
    for (const auto& row : rows)
    {
        // The listener serves all rows, so the calls of the row before must go or the size check
        // below would fail.
        m_Listener->m_Calls.clear();
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        // The cast turns half a notch into 0, so the expected 36 can come only from preciseY. A
        // flipped direction negates the result: one notch gives -72.
        event.wheel.y = static_cast<int32_t>(row.m_Notches);
        event.wheel.preciseY = row.m_Notches;
        event.wheel.direction = row.m_Direction;
        EXPECT_TRUE(m_Source->HandleEvent(event));
        ASSERT_EQ(m_Listener->m_Calls.size(), 1u);
        EXPECT_EQ(m_Listener->m_Calls[0], "MouseWheel " + std::to_string(row.m_Expected) + " 0");
    }
}

// SDL gives finger positions as fractions of the window: 0.5 * 800 = 400 and 0.5 * 600 = 300.
// Finger 3 came down first and stays primary through its move and its end, even after finger 4 has
// come and gone.
TEST_F(SourceFixture, TouchesUseWindowPixelsAndTheFirstFingerIsPrimary)
{
    m_Source->SetWindowSize(800, 600);
    auto finger = [](uint32_t type, SDL_FingerID id, float x, float y)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return event;
    };
    EXPECT_TRUE(m_Source->HandleEvent(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)));
    EXPECT_TRUE(m_Source->HandleEvent(finger(SDL_FINGERDOWN, 4, 0.25f, 0.5f)));
    EXPECT_TRUE(m_Source->HandleEvent(finger(SDL_FINGERMOTION, 3, 0.5f, 0.25f)));
    EXPECT_TRUE(m_Source->HandleEvent(finger(SDL_FINGERUP, 4, 0.25f, 0.5f)));
    EXPECT_TRUE(m_Source->HandleEvent(finger(SDL_FINGERUP, 3, 0.5f, 0.25f)));
    // This touch id marks a touch that SDL made from the mouse, the reverse of the pointer case
    // above; it is not consumed and adds no call.
    SDL_Event fromMouse = finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    EXPECT_FALSE(m_Source->HandleEvent(fromMouse));
    const std::vector<std::string> expected = {
        "TouchBegin 3 400,300 primary", "TouchBegin 4 200,300",       "TouchMove 3 400,150 primary",
        "TouchEnd 4 200,300",           "TouchEnd 3 400,150 primary",
    };
    EXPECT_EQ(m_Listener->m_Calls, expected);
}

TEST_F(SourceFixture, WindowSizeFallsBackUntilReported)
{
    EXPECT_EQ(m_Source->GetWindowSize(), (vec2{100.0f, 100.0f}));
    // A size with a zero side is not taken, so the fallback of 100 by 100 stays until both sides
    // are usable.
    m_Source->SetWindowSize(640, 0);
    EXPECT_EQ(m_Source->GetWindowSize(), (vec2{100.0f, 100.0f}));
    m_Source->SetWindowSize(640, 480);
    EXPECT_EQ(m_Source->GetWindowSize(), (vec2{640.0f, 480.0f}));
    EXPECT_EQ(m_Source->GetDpi(), 96.0f);
    EXPECT_EQ(m_Source->GetDevices(), 1);
    EXPECT_EQ(m_Source->GetPreferredDevice(), 1);
    EXPECT_FALSE(m_Source->ShowKeyboard(nullptr));
}

TEST_F(SourceFixture, FocusNoticesReachTheListenerAndNothingWithoutOne)
{
    m_Source->NotifyFocusLost();
    m_Source->NotifyFocusGained();
    EXPECT_EQ(m_Listener->m_Calls,
              (std::vector<std::string>{"ApplicationDeactivated", "ApplicationActivated"}));
    // With no listener set, a key event and a focus notice must both pass without a call, so the
    // count stays at 2.
    m_Source->SetListener(nullptr);
    m_Source->HandleEvent(Key(true, SDLK_a, 0));
    m_Source->NotifyFocusLost();
    EXPECT_EQ(m_Listener->m_Calls.size(), 2u);
}
} // namespace Tovra::Test
