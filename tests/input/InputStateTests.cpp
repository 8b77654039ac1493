// Key states and the input state: flags within a frame, modifiers synchronised before their key, codes
// without a state slot, the mouse as touch -2, and touch tracking.

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "core/Source/Input/CInputState.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/InputKeys.h"
#include "core/Source/Achievements/CEventReporter.h"
#include "tests/support/RecordingFeaturePack.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra::Test
{
using Lines = std::vector<std::string>;

TEST(InputState, PressAndReleaseInOneFrameSetBothFlagsAndLeaveTheKeyUp)
{
    SInputRig rig;
    // Events wait in the queue until Frame, so both changes are handled in one update. The key
    // ends up, yet both flags stay set for that frame.
    rig.Events().KeyDown(40, 0);
    rig.Events().KeyUp(40, 0);
    rig.Frame();
    EXPECT_FALSE(rig.m_Input->IsKeyDown(40));
    EXPECT_TRUE(rig.m_Input->WasKeyPressed(40));
    EXPECT_TRUE(rig.m_Input->WasKeyReleased(40));
    // The hooks still hear both changes in order, even though the state at the end of the frame
    // looks untouched.
    EXPECT_EQ(rig.Take(), (Lines{"keydown 40 0", "keyup 40 0"}));
    rig.Frame();
    EXPECT_FALSE(rig.m_Input->WasKeyPressed(40)) << "the flags last one frame";
    EXPECT_FALSE(rig.m_Input->WasKeyReleased(40));

    // A frame that presses another key clears the earlier key's flags all the same.
    rig.Events().KeyDown(41, 0);
    rig.Frame();
    rig.Events().KeyDown(42, 0);
    // A record of another kind in the same frame, so that clearing the flags is not tied to frames
    // holding nothing but keys.
    rig.Events().MouseMove(vec2{7, 7}, 0);
    rig.Frame();
    EXPECT_FALSE(rig.m_Input->WasKeyPressed(41));
    EXPECT_TRUE(rig.m_Input->IsKeyDown(41));
    EXPECT_TRUE(rig.m_Input->WasKeyPressed(42));
    rig.Take();

    // The left button the same way, as key 1.
    rig.Events().MouseButtonDown(vec2{5, 5}, 0, 0);
    rig.Events().MouseButtonUp(vec2{5, 5}, 0, 0);
    rig.Frame();
    EXPECT_TRUE(rig.m_Input->WasKeyPressed(1));
    EXPECT_TRUE(rig.m_Input->WasKeyReleased(1));
    EXPECT_FALSE(rig.m_Input->IsKeyDown(1));
    // A press without a release leaves the key down after the frame, in contrast to the pair
    // above.
    rig.Events().MouseButtonDown(vec2{5, 5}, 0, 0);
    rig.Frame();
    EXPECT_TRUE(rig.m_Input->IsKeyDown(1));
}

TEST(InputState, ModifiersReachTheManagerBeforeTheKeyThatCarriedThem)
{
    SInputRig rig;
    // The event names two modifiers that are not down yet, so their keys 13 and 14 are pressed
    // first. The second number of each line is the mask so far: Control gives 4, Shift adds 2 to
    // make 6, and key 36 then sees the full mask.
    rig.Events().KeyDown(36, MODIFIER_CONTROL | MODIFIER_SHIFT);
    rig.Frame();
    EXPECT_EQ(rig.Take(), (Lines{"keydown 13 4", "keydown 14 6", "keydown 36 6"}));
    EXPECT_EQ(rig.m_Input->GetModifiers(), MODIFIER_CONTROL | MODIFIER_SHIFT);

    // A second key-down of a held key is no new press; a key-up of a key that is not down still brings the
    // modifiers in line.
    rig.Events().KeyDown(36, MODIFIER_CONTROL | MODIFIER_SHIFT);
    rig.Frame();
    EXPECT_EQ(rig.Take(), Lines{});
    EXPECT_FALSE(rig.m_Input->WasKeyPressed(36));
    // Key 50 was never down, so it gets no line of its own. Its mask of Alt alone releases Control
    // (leaving 2) and Shift (leaving 0), then presses key 12, which gives 1.
    rig.Events().KeyUp(50, MODIFIER_ALT);
    rig.Frame();
    EXPECT_EQ(rig.Take(), (Lines{"keyup 13 2", "keyup 14 0", "keydown 12 1"}));
    EXPECT_TRUE(rig.m_Input->IsAltDown());
    EXPECT_FALSE(rig.m_Input->IsControlDown());
}

// Codes beyond the slots never index a state and never reach the manager; asking about them answers false.
TEST(InputState, KeyCodesWithoutASlotChangeNothing)
{
    SInputRig rig;
    // 135 is the first code past the last slot, 136 the code for no key, and the negative ones
    // would index before the start of the slots.
    for (int32_t key : {135, 136, 500, -1, -100000})
    {
        rig.Events().KeyDown(key, 0);
        rig.Frame();
        EXPECT_FALSE(rig.m_Input->IsKeyDown(key)) << key;
        EXPECT_FALSE(rig.m_Input->WasKeyPressed(key)) << key;
        EXPECT_FALSE(rig.m_Input->WasKeyReleased(key)) << key;
        rig.Events().KeyUp(key, 0);
        rig.Frame();
    }
    EXPECT_EQ(rig.Take(), Lines{});
    // 134 is the last real slot, right beside the first refused code. It must still be up after
    // 135 was pressed and released.
    EXPECT_TRUE(rig.m_Input->IsKeyDown(134) == false);
}

TEST(InputState, KeepingModifiersAcrossAResetKeepsOnlyThem)
{
    SInputRig rig;
    rig.Events().KeyDown(40, MODIFIER_SHIFT);
    rig.Frame();
    ASSERT_TRUE(rig.m_Input->IsShiftDown());
    // With true the held modifiers survive while ordinary keys come up; with false everything is
    // released.
    rig.m_Input->ResetState(true);
    EXPECT_TRUE(rig.m_Input->IsShiftDown());
    EXPECT_FALSE(rig.m_Input->IsKeyDown(40));
    rig.m_Input->ResetState(false);
    EXPECT_FALSE(rig.m_Input->IsShiftDown());

    // Each modifier on its own is kept with nothing else, the keys beside the modifiers' slots and the
    // last slot included.
    for (const int32_t modifier : {MODIFIER_ALT, MODIFIER_CONTROL, MODIFIER_SHIFT})
    {
        // Modifiers occupy slots 12 to 14. Keys 11 and 15 lie directly on either side, and 0 and
        // 134 are the two ends, where a range that is off by one would show.
        for (const int32_t key : {0, 11, 15, 134})
            rig.Events().KeyDown(key, modifier);
        rig.Frame();
        // Stops the test if the keys did not bring the modifier down, since the checks after the
        // reset would then prove nothing.
        ASSERT_EQ(rig.m_Input->GetModifiers(), modifier);
        rig.m_Input->ResetState(true);
        EXPECT_EQ(rig.m_Input->GetModifiers(), modifier);
        for (const int32_t key : {0, 11, 15, 134})
            EXPECT_FALSE(rig.m_Input->IsKeyDown(key)) << modifier << " " << key;
        // Drops the kept modifier too, so the next round starts with nothing held.
        rig.m_Input->ResetState(false);
        EXPECT_EQ(rig.m_Input->GetModifiers(), 0) << modifier;
    }
}

TEST(InputState, MouseAndWheelReachTheListenersAsKeyCodesAndScaledDeltas)
{
    SInputRig rig;
    rig.Events().MouseButtonDown(vec2{10, 20}, 1, 0);
    // The wheel passes its mask along as it is: Alt appears as 1 in its line, and no key-down of
    // key 12 comes before it, unlike with a key event.
    rig.Events().MouseWheel(-144.0f, MODIFIER_ALT);
    rig.Events().MouseButtonUp(vec2{10, 20}, 1, 0);
    // 0x263A is 9786 in decimal, which is how the recorder prints it.
    rig.Events().Character(0x263A);
    rig.Frame();
    EXPECT_EQ(rig.Take(), (Lines{"mousedown 2 (10,20)", "wheel -144 1", "mouseup 2 (10,20)", "char 9786"}));
    // No separate move was sent; the position comes with the button events.
    EXPECT_EQ(rig.m_Input->GetPointerPosition(), (vec2{10, 20}));
}

TEST(InputState, TouchesAreTrackedWithTheirVelocity)
{
    STestClock clock;
    // The state is fed directly, without the queue, so that the time stamps are exactly those
    // given in each event.
    CInputState state;
    const std::shared_ptr<CWidgetsInputManager> manager = CWidgetsInputManager::Create();
    auto touch = [](int32_t id, int32_t phase, vec2 position, uint32_t time)
    {
        SLowLevelInputEvent event;
        event.kind = INPUT_EVENT_TOUCH;
        event.touch.id = id;
        event.touch.phase = phase;
        event.touch.position = position;
        event.touch.timeMs = time;
        return event;
    };
    // A touch that ends without having begun is not tracked.
    state.ProcessInputChanges({touch(4, TOUCH_ENDED, vec2{1, 1}, 1000)}, manager.get(), manager);
    EXPECT_FALSE(state.HasActiveTouches());
    state.ProcessInputChanges(
        {touch(1, TOUCH_BEGAN, vec2{0, 0}, 1000), touch(1, TOUCH_MOVED, vec2{50, 0}, 1500)}, manager.get(),
        manager);
    // A null pointer would crash the lines below, so the test stops here. The touch is looked up
    // anew each time instead of keeping a pointer across updates.
    ASSERT_NE(state.FindActiveTouch(1), nullptr);
    // 50 pixels in 500 ms, so the velocity is 50 / 0.5 = 100 pixels per second.
    EXPECT_EQ(state.FindActiveTouch(1)->velocity, (vec2{100, 0}));
    EXPECT_EQ(state.FindActiveTouch(1)->previousPosition, (vec2{0, 0}));
    // The same time stamp gives no velocity rather than a division by zero.
    state.ProcessInputChanges({touch(1, TOUCH_MOVED, vec2{60, 0}, 1500)}, manager.get(), manager);
    EXPECT_EQ(state.FindActiveTouch(1)->velocity, (vec2{0, 0}));
    state.ProcessInputChanges({touch(1, TOUCH_ENDED, vec2{60, 0}, 1600)}, manager.get(), manager);
    EXPECT_FALSE(state.HasActiveTouches());
}

TEST(InputState, TheFirstTouchOfTheRunIsReportedOnce)
{
    // The report passes through the installed reporter, so the test first makes sure that a
    // CEventReporter is in place.
    ASSERT_TRUE(std::dynamic_pointer_cast<CEventReporter>(SceneServices().m_EventReporter));
    auto pack = std::make_shared<Tovra::Test::CRecordingFeaturePack>();
    // Puts the recording pack in the services for this test. Locals are destroyed in reverse
    // order, so the rig goes before the scope ends.
    CSceneServiceScope<std::shared_ptr<IFeaturePack>> scope(SceneServices().m_FeaturePack, pack);
    SInputRig rig;
    rig.Events().TouchBegin(1, vec2{1, 1}, true);
    rig.Events().TouchEnd(1, vec2{1, 1}, true);
    rig.Frame();
    rig.Events().TouchBegin(2, vec2{1, 1}, true);
    rig.Frame();
    // Two touches in two frames, the first already ended, still count as one first input.
    EXPECT_EQ(pack->m_Tracking->m_FirstInputs, 1);
}

TEST(InputKeys, ConversionsFollowTheKeyTable)
{
    // Character and symbol are separate answers: key 4 has a symbol but types nothing, and key 18
    // types a space but is shown as 0x2423. Zero means there is none.
    const struct
    {
        int32_t m_Key;
        char m_Char;
        uint32_t m_Symbol;
    } keys[] = {{4, 0, 0x2192},    {18, ' ', 0x2423}, {19, '\n', 0x23CE}, {13, 0, 0},     {28, '*', '*'},
                {30, ',', ','},    {36, 'a', 'a'},    {61, 'z', 'z'},     {62, '0', '0'}, {81, '9', '9'},
                {82, 0, 0},        {106, '~', '~'},   {130, '>', '>'},    {131, 0, 0},    {136, 0, 0}};
    for (const auto& k : keys)
    {
        EXPECT_EQ(KeyToChar(k.m_Key), k.m_Char) << k.m_Key;
        EXPECT_EQ(KeyToSymbol(k.m_Key), k.m_Symbol) << k.m_Key;
    }
    // Not a plain inverse of the table above. Capitals map to the letter's key, the comma gives 34
    // although key 30 types one too, and the space gives 136 although key 18 types it.
    const struct
    {
        char m_Char;
        int32_t m_Key;
    } chars[] = {{'a', 36}, {'Z', 61}, {'5', 67}, {'*', 28}, {',', 34}, {'.', 35}, {'-', 31},
                 {'~', 106}, {'>', 130}, {'@', 136}, {'\0', 136}, {' ', 136}};
    for (const auto& c : chars)
        EXPECT_EQ(CharToKey(c.m_Char), c.m_Key) << c.m_Char;
    // Starts at a value that neither call produces, so both writes can be seen. On failure the
    // output is set to -1 rather than left alone.
    int32_t button = 7;
    EXPECT_TRUE(KeyToMouseButton(3, button));
    EXPECT_EQ(button, 2);
    EXPECT_FALSE(KeyToMouseButton(4, button));
    EXPECT_EQ(button, -1);
    EXPECT_EQ(MouseButtonToKey(3), 136);
    EXPECT_EQ(GetKeyName(40), "Unknown input key code");
}
} // namespace Tovra::Test
