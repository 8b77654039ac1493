// The headless driver's input scripts: what each line becomes, which lines are refused, and how the player
// hands a frame's events to the listener at window positions.

#include <SDL.h>
#include <gtest/gtest.h>

#include "HostFakes.h"
#include "platform/Source/Host/InputScript.h"

namespace Tovra::Test
{
TEST(InputScript, LinesBecomeEventsWithTheirFramesAndModifiers)
{
    std::vector<SInputScriptEvent> events;
    std::string error;
    // Eleven lines give nine events, because the comment and the bare "@7" produce none. The
    // "\r\n" on the wheel line checks that a carriage return does not spoil the number before it.
    const bool parsed = ParseInputScript("# a comment\n"
                                         "mouse_move 1 2\n"
                                         "@3 wheel -2\r\n"
                                         "key_down Shift   # held from here\n"
                                         "mouse_down 3.5 -4 right\n"
                                         "@7\n"
                                         "key_down PageUp\n"
                                         "key_up Left Shift\n"
                                         "text a b\n"
                                         "touch_cancel 12 5 6\n"
                                         "key_down F6\n",
                                         events, error);
    ASSERT_TRUE(parsed) << error;
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(events[0].frame, 1);
    EXPECT_EQ(events[1].frame, 3);
    EXPECT_EQ(events[1].kind, SInputScriptEvent::Wheel);
    // The script counts wheel steps and the event carries the scaled delta: -2 times 72 is -144.
    EXPECT_FLOAT_EQ(events[1].wheelDelta, -144.0f);
    EXPECT_EQ(events[2].frame, 3) << "a prefixed frame holds for the lines after it";
    EXPECT_EQ(events[2].kind, SInputScriptEvent::KeyDown);
    EXPECT_EQ(events[2].key, KEY_SHIFT);
    // A modifier key's own press already carries its bit, and the mouse press after it inherits
    // the held state.
    EXPECT_EQ(events[2].modifiers, MODIFIER_SHIFT);
    EXPECT_EQ(events[3].button, 1);
    EXPECT_EQ(events[3].position, (vec2{3.5f, -4.0f}));
    EXPECT_EQ(events[3].modifiers, MODIFIER_SHIFT);
    EXPECT_EQ(events[4].frame, 7);
    EXPECT_EQ(events[4].key, 24) << "PageUp";
    // "Left Shift" lets go of what "Shift" pressed, so the two names share one held state. The
    // release event itself already reports no modifier.
    EXPECT_EQ(events[5].modifiers, 0) << "the shift is let go";
    EXPECT_EQ(events[6].text, "a b");
    EXPECT_EQ(events[7].kind, SInputScriptEvent::TouchCancel);
    EXPECT_EQ(events[7].touchId, 12);
    EXPECT_EQ(events[8].key, 87) << "F6";
}

// The message has the line number counted from 1, the reason, and the line's text without its line
// break.
TEST(InputScript, ABadLineIsRefusedByNumber)
{
    const struct
    {
        const char* m_Script;
        const char* m_Error;
    } cases[] = {
        {"mouse_move 1\n", "line 1: bad event: 'mouse_move 1'"},
        {"\n\nmouse_down 1 2 sideways", "line 3: unknown button: 'mouse_down 1 2 sideways'"},
        {"@0\n", "line 1: bad frame: '@0'"},
        {"@x mouse_move 1 2", "line 1: bad frame: '@x mouse_move 1 2'"},
        {"mouse_move nan 2", "line 1: bad event: 'mouse_move nan 2'"},
        {"mouse_move 1e30 2", "line 1: bad event: 'mouse_move 1e30 2'"},
        {"key_down NoSuchKey", "line 1: unknown key: 'key_down NoSuchKey'"},
        {"touch_down -1 2 3", "line 1: bad event: 'touch_down -1 2 3'"},
        {"fly 1 2", "line 1: bad event: 'fly 1 2'"},
        {"wheel 2 3", "line 1: bad event: 'wheel 2 3'"},
        {"@5\n@4 wheel 1", "line 2: frame before the previous one: '@4 wheel 1'"},
        {"positions screen", "line 1: positions are window or game: 'positions screen'"},
        {"positions", "line 1: positions are window or game: 'positions'"},
        {"focus_lost now", "line 1: bad event: 'focus_lost now'"},
    };
    for (const auto& c : cases)
    {
        // Fresh for each case, so a message or event from an earlier case cannot make a later one
        // pass.
        std::vector<SInputScriptEvent> events;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.m_Script, events, error)) << c.m_Script;
        EXPECT_EQ(error, c.m_Error);
        EXPECT_TRUE(events.empty());
    }
    std::vector<SInputScriptEvent> events;
    std::string error;
    EXPECT_FALSE(ParseInputScript("mouse_move 1 2\n" + std::string(5000, ' ') + "x\n", events, error));
    // rfind with position 0 tests for a prefix; whatever the message adds after the reason is left
    // open.
    EXPECT_EQ(error.rfind("line 2: line too long", 0), 0u);
}

TEST(InputScript, ThePlayerDeliversEachFrameOnceAtWindowPositions)
{
    std::vector<SInputScriptEvent> events;
    std::string error;
    // The two escaped bytes are the UTF-8 form of U+00E9, so the text event holds two characters
    // in three bytes. The touch and the text share frame 4.
    ASSERT_TRUE(ParseInputScript("@2\nmouse_down 10 20 left\n@4\ntouch_down 3 1 1\ntext h\xC3\xA9\n", events, error));
    CInputScriptPlayer player(events);
    CRecordingListener listener;
    std::vector<vec2> pointers;
    // Scales and shifts, so a position that skipped the mapping would show: (10, 20) becomes (10/2
    // + 100, 20/2), or (105, 10).
    auto toWindow = [](const vec2& p) { return vec2{p.x / 2.0f + 100.0f, p.y / 2.0f}; };
    auto moved = [&pointers](const vec2& p) { pointers.push_back(p); };
    EXPECT_EQ(player.DeliverUpTo(1, listener, toWindow, moved), 0u);
    // Frame 2 was never asked for by itself. The call for frame 3 still delivers its event, so
    // skipped frames lose nothing.
    EXPECT_EQ(player.DeliverUpTo(3, listener, toWindow, moved), 1u);
    EXPECT_EQ(pointers, (std::vector<vec2>{{105.0f, 10.0f}}));
    EXPECT_EQ(player.DeliverUpTo(3, listener, toWindow, moved), 0u) << "each event goes once";
    EXPECT_FALSE(player.IsFinished());
    // The result counts script events, not listener calls: the touch and the text make 2, though
    // the text alone leads to two Character calls.
    EXPECT_EQ(player.DeliverUpTo(9, listener, toWindow, moved), 2u);
    EXPECT_TRUE(player.IsFinished());
    // One mouse press, one touch and two characters. The pointer position went to the moved
    // callback and added no MouseMove line.
    ASSERT_EQ(listener.m_Calls.size(), 4u);
    EXPECT_EQ(listener.m_Calls[1].rfind("TouchBegin 3", 0), 0u) << listener.m_Calls[1];
    EXPECT_EQ(listener.m_Calls[2], "Character 104");
    // 233 is U+00E9, so the bytes were decoded; passed on singly they would have given 195 and
    // 169.
    EXPECT_EQ(listener.m_Calls[3], "Character 233");
    // The frame of the script's last event, not the 9 that was asked for last.
    EXPECT_EQ(player.GetLastFrame(), 4);
}

// Keys reach the game's listener and then the host, as a window's keys reach both; focus changes reach only
// the host, which tells the input itself. The host hears SDL's key code and the modifiers held.
TEST(InputScript, KeysReachTheHostAfterTheListenerAndFocusChangesOnlyTheHost)
{
    std::vector<SInputScriptEvent> events;
    std::string error;
    // Alt is never released, so its modifier, the 1 in the expected texts, also goes with Return
    // and with the release of PrintScreen.
    ASSERT_TRUE(ParseInputScript("key_down Alt\nkey_down Return\nkey_up PrintScreen\n@2 focus_lost\nfocus_gained\n",
                                 events, error))
        << error;
    CInputScriptPlayer player(events);
    CRecordingListener listener;
    std::vector<std::string> host;
    const auto hostEvent = [&](const SInputScriptEvent& event)
    {
        // The marker goes into the listener's own list, so a single list shows which side heard an
        // event first.
        listener.m_Calls.push_back("host");
        if (event.kind == SInputScriptEvent::FocusLost || event.kind == SInputScriptEvent::FocusGained)
            host.push_back(event.kind == SInputScriptEvent::FocusLost ? "lost" : "gained");
        else
            host.push_back(std::to_string(event.sdlKey) + (event.kind == SInputScriptEvent::KeyDown ? " down " : " up ") +
                           std::to_string(event.modifiers));
    };
    // The script has no positions, so the mapping and the pointer callback can be empty.
    const size_t delivered = player.DeliverUpTo(2, listener, nullptr, nullptr, hostEvent);
    EXPECT_EQ(delivered, 5u);
    EXPECT_EQ(host, (std::vector<std::string>{std::to_string(SDLK_LALT) + " down 1",
                                              std::to_string(SDLK_RETURN) + " down 1",
                                              std::to_string(SDLK_PRINTSCREEN) + " up 1", "lost", "gained"}));
    // Three keys give a listener line and a marker each, which is 6, and the two focus changes add
    // a marker each, which makes 8.
    ASSERT_EQ(listener.m_Calls.size(), 8u);
    EXPECT_EQ(listener.m_Calls[0].rfind("KeyDown", 0), 0u) << listener.m_Calls[0];
    EXPECT_EQ(listener.m_Calls[1], "host");
    EXPECT_EQ(listener.m_Calls[6], "host") << "focus changes reach no listener";
    EXPECT_EQ(listener.m_Calls[7], "host");
}

// A step counted from the frame before ("@+N") moves with it, so a step put into a long script shifts the
// steps after it; console lines carry their whole text, quotes and all, to the console in their frame.
TEST(InputScript, RelativeFramesCountFromTheFrameBeforeAndConsoleLinesGoToTheConsole)
{
    std::vector<SInputScriptEvent> events;
    std::string error;
    // "@+5" counts from frame 1 and gives 6, "@+0" stays on 6, and "@+10" after the bare "@20"
    // gives 30. A bare frame line therefore serves as a base for a relative one.
    ASSERT_TRUE(ParseInputScript("@+5 mouse_move 1 2\n@+0 console cd \"3735928559:33:0:0:0:0:0:0:0:0:71\"\n"
                                 "@20\n@+10 console getp Transformation Position   # where it is\n",
                                 events, error))
        << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 6) << "counted from the first frame";
    EXPECT_EQ(events[1].frame, 6);
    EXPECT_EQ(events[1].kind, SInputScriptEvent::Console);
    EXPECT_EQ(events[1].text, "cd \"3735928559:33:0:0:0:0:0:0:0:0:71\"");
    EXPECT_EQ(events[2].frame, 30);
    // The trailing comment is cut off together with the spaces before it, while the spaces between
    // the words stay.
    EXPECT_EQ(events[2].text, "getp Transformation Position");

    CInputScriptPlayer player(events);
    CRecordingListener listener;
    std::vector<std::string> lines;
    // The mouse event is delivered although both the mapping and the pointer callback are empty.
    // Console lines count in the result like any other event.
    EXPECT_EQ(player.DeliverUpTo(30, listener, nullptr, {}, {}, [&lines](const std::string& line) { lines.push_back(line); }),
              3u);
    EXPECT_EQ(lines, (std::vector<std::string>{"cd \"3735928559:33:0:0:0:0:0:0:0:0:71\"",
                                               "getp Transformation Position"}));
    EXPECT_EQ(listener.m_Calls.size(), 1u) << "console lines are not input";

    // The last script would reach frame 1 + 99999999 + 99999999 = 199999999. That still fits a
    // 32-bit integer, so the refusal comes from a lower limit on frames and not from overflow.
    for (const char* bad : {"@+x mouse_move 1 2", "@+-3 mouse_move 1 2", "@+99999999\n@+99999999 wheel 1"})
        EXPECT_FALSE(ParseInputScript(bad, events, error)) << bad;
    EXPECT_FALSE(ParseInputScript("console", events, error));
    EXPECT_EQ(error, "line 1: bad event: 'console'");
}

// A cheat line reaches the host alone, with its whole text, in its frame: neither the game's input nor the
// console sees it, so a cheat is no console command a player could type.
TEST(InputScript, CheatLinesReachOnlyTheHostWithTheirWholeText)
{
    std::vector<SInputScriptEvent> events;
    std::string error;
    // The double space has to survive, since the text is passed on as written. The text line takes
    // over frame 3 from the line before it.
    ASSERT_TRUE(ParseInputScript("@3 cheat ho  done   # the search\ntext a\n", events, error)) << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, SInputScriptEvent::Cheat);
    EXPECT_EQ(events[0].text, "ho  done");
    CInputScriptPlayer player(events);
    CRecordingListener listener;
    std::vector<std::string> cheats;
    std::vector<std::string> lines;
    // One frame early: nothing may be delivered yet, to the host or to anyone else.
    EXPECT_EQ(player.DeliverUpTo(
                  2, listener, nullptr, {}, [&](const SInputScriptEvent& event) { cheats.push_back(event.text); },
                  [&](const std::string& line) { lines.push_back(line); }),
              0u);
    EXPECT_EQ(player.DeliverUpTo(
                  3, listener, nullptr, {}, [&](const SInputScriptEvent& event) { cheats.push_back(event.text); },
                  [&](const std::string& line) { lines.push_back(line); }),
              2u);
    // The callback would store the text of any event it was given, so the absence of "a" shows
    // that text input is not sent to the host.
    EXPECT_EQ(cheats, (std::vector<std::string>{"ho  done"}));
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(listener.m_Calls, (std::vector<std::string>{"Character 97"}));
    EXPECT_FALSE(ParseInputScript("cheat", events, error));
    EXPECT_EQ(error, "line 1: bad event: 'cheat'");
}

// The "positions" lines switch how later coordinates are read and are no events themselves, so six
// script lines give four events.
TEST(InputScript, WindowPixelPositionsPassTheMappingBy)
{
    std::vector<SInputScriptEvent> events;
    std::string error;
    ASSERT_TRUE(ParseInputScript("mouse_move 10 20\n@2 positions window\nmouse_down 10 20 left\n"
                                 "touch_down 1 30 40\npositions game\nmouse_up 10 20 left\n",
                                 events, error))
        << error;
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].frame, 2) << "a frame prefix before the mode line holds for what follows";
    CInputScriptPlayer player(events);
    CRecordingListener listener;
    std::vector<vec2> pointers;
    // Doubling makes the two modes easy to tell apart: (10, 20) arrives as (20, 40) in game mode
    // and unchanged in window mode.
    auto toWindow = [](const vec2& p) { return vec2{p.x * 2.0f, p.y * 2.0f}; };
    EXPECT_EQ(player.DeliverUpTo(2, listener, toWindow, [&pointers](const vec2& p) { pointers.push_back(p); }), 4u);
    // Three positions from four events, as the touch does not move the pointer. The middle one was
    // given in window pixels, and the last is mapped again after "positions game".
    EXPECT_EQ(pointers, (std::vector<vec2>{{20.0f, 40.0f}, {10.0f, 20.0f}, {20.0f, 40.0f}}));
    ASSERT_EQ(listener.m_Calls.size(), 4u);
    EXPECT_EQ(listener.m_Calls[2].rfind("TouchBegin 1 30,40", 0), 0u) << listener.m_Calls[2];
}
} // namespace Tovra::Test
