// The low-level queue: merging of moves, the touch-from-mouse emulation by mode, the bound on its length,
// activation; and the input service's emulation modes and positions transformer.

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Answers the queue's questions about its surroundings from plain members, so a test picks the
// emulation mode without building the whole input service. The mode is read through a call and not
// copied here, so a change to m_Mode shows at the next call.
class CQueueOwner final : public ILowLevelInputOwner
{
public:
    int32_t GetEmulationMode() const override { return m_Mode; }
    // Fixes the centre that mirrored touches turn about: a press at (100,200) is mirrored to
    // (800-100, 600-200) = (700,400).
    vec2 GetSourceWindowSize() const override { return vec2{800.0f, 600.0f}; }
    void AttachSource() override { ++m_Attached; }
    int32_t m_Mode = 0;
    int m_Attached = 0;
};

struct SQueueRig
{
    // The mode is stored before the queue is built, so the queue sees the right value even if it
    // asks during construction. The rig keeps its own reference to the owner as well.
    explicit SQueueRig(int32_t mode = 0) : m_Owner(std::make_shared<CQueueOwner>())
    {
        m_Owner->m_Mode = mode;
        m_Queue = std::make_shared<CLowLevelInput>(m_Owner);
    }
    // Takes everything queued so far into a fresh vector. Taking also empties the queue, so two
    // calls in a row never report the same record twice.
    std::vector<SLowLevelInputEvent> Take()
    {
        std::vector<SLowLevelInputEvent> events;
        m_Queue->TakeEvents(events);
        return events;
    }
    std::shared_ptr<CQueueOwner> m_Owner;
    std::shared_ptr<CLowLevelInput> m_Queue;
};

// A record as one short line: "touch 1 b (10,20)", "down 0 (10,20)", "key 131".
std::string Describe(const SLowLevelInputEvent& event)
{
    // Coordinates lose their fraction here, so (10.9, 20.2) prints as (10,20). Compare the raw
    // event where fractions matter.
    auto point = [](const vec2& p)
    { return "(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")"; };
    switch (event.kind)
    {
    case INPUT_EVENT_TOUCH:
        // The phase indexes the letters directly, 0 to 3 giving c, b, m and e. A phase outside
        // that range must not reach this line.
        return "touch " + std::to_string(event.touch.id) + " " + "cbme"[event.touch.phase] + " " +
               point(event.touch.position);
    case INPUT_EVENT_MOUSE_MOVE:
        return "move " + point(event.position);
    case INPUT_EVENT_MOUSE_DOWN:
        return "down " + std::to_string(event.button) + " " + point(event.position);
    case INPUT_EVENT_MOUSE_UP:
        return "up " + std::to_string(event.button) + " " + point(event.position);
    case INPUT_EVENT_KEY_DOWN:
        return "key " + std::to_string(event.key);
    case INPUT_EVENT_KEY_UP:
        return "keyup " + std::to_string(event.key);
    default:
        // A kind without a case of its own still gives a line, so an unexpected record shows up in
        // the comparison instead of vanishing.
        return "kind " + std::to_string(event.kind);
    }
}

// Keeps the order and gives one line per event, so comparing two lists checks the count, the order
// and the contents together.
std::vector<std::string> Describe(const std::vector<SLowLevelInputEvent>& events)
{
    std::vector<std::string> lines;
    for (const SLowLevelInputEvent& event : events)
        lines.push_back(Describe(event));
    return lines;
}
} // namespace

TEST(InputQueue, MovesMergeIntoOneAtTheLastPositionWithTheFirstTime)
{
    // Sets the time to 1000 before the first move. It has to exist by then, because the merged
    // record is expected to carry that time.
    STestClock clock;
    SQueueRig rig;
    rig.m_Queue->MouseMove(vec2{1, 1}, 0);
    STestClock::s_Now = 1010;
    rig.m_Queue->MouseMove(vec2{2, 2}, MODIFIER_SHIFT);
    STestClock::s_Now = 1020;
    rig.m_Queue->MouseMove(vec2{3, 3}, MODIFIER_CONTROL);
    const std::vector<SLowLevelInputEvent> events = rig.Take();
    ASSERT_EQ(events.size(), 1u);
    // Three moves leave one record: position and modifiers come from the last move, at 1020, and
    // the time from the first, at 1000.
    EXPECT_EQ(events[0].position, (vec2{3, 3}));
    EXPECT_EQ(events[0].touch.modifiers, MODIFIER_CONTROL);
    EXPECT_EQ(events[0].touch.timeMs, 1000u);
    // A mouse move carries no key, so the field holds 136, the same code CharToKey gives for
    // characters it has no key for.
    EXPECT_EQ(events[0].key, 136);

    // Moves of one touch merge; a move of another touch between them keeps them apart.
    rig.m_Queue->TouchMove(5, vec2{1, 1}, true);
    // Merging looks no further back than the newest record. This move of touch 6 therefore shields
    // touch 5 at (1,1), while the two moves after it become one at (4,4).
    rig.m_Queue->TouchMove(6, vec2{2, 2}, false);
    rig.m_Queue->TouchMove(5, vec2{3, 3}, true);
    rig.m_Queue->TouchMove(5, vec2{4, 4}, true);
    EXPECT_EQ(Describe(rig.Take()), (std::vector<std::string>{"touch 5 m (1,1)", "touch 6 m (2,2)", "touch 5 m (4,4)"}));
}

// What each emulation mode makes of the same input (the window is 800 x 600, so its centre is (400, 300)).
TEST(InputQueue, EmulationModesRewriteMouseAndKeys)
{
    STestClock clock;
    struct SCase
    {
        const char* m_Name;
        // Two hex digits. The low one picks the device, 1 for mouse from touch and 2 for touch
        // from mouse. The high one is the policy: 1 removes what was not converted, 2 lets it
        // pass, and 4 keeps the originals beside their touches.
        int32_t m_Mode;
        // A plain function pointer, so the lambdas in the table cannot capture anything and have
        // to work on the queue they are handed.
        void (*m_Input)(CLowLevelInput&);
        // The complete output in order; an empty list means that nothing may come out. In the two
        // finger tap cases one key-down yields both the begins and the ends, so no key-up is sent.
        std::vector<std::string> m_Expected;
    } cases[] = {
        {"a right click in the exclusive policy gives nothing", 0x12,
         [](CLowLevelInput& q)
         {
             // Button 1 has no touch counterpart, and under policy 1 a record that is not
             // converted is dropped, the move that goes with a press included.
             q.MouseButtonDown(vec2{10, 20}, 1, 0);
             q.MouseButtonUp(vec2{10, 20}, 1, 0);
         },
         {}},
        {"Control mirrors a second touch about the centre; releasing ends both", 0x22,
         [](CLowLevelInput& q)
         {
             // The release comes at a new position, so both touches move there before they end.
             // The mirror of (110,200) is (800-110, 600-200) = (690,400).
             q.MouseButtonDown(vec2{100, 200}, 0, MODIFIER_CONTROL);
             q.MouseButtonUp(vec2{110, 200}, 0, MODIFIER_CONTROL);
         },
         {"touch 0 b (100,200)", "touch 1 b (700,400)", "touch 0 m (110,200)", "touch 1 m (690,400)",
          "touch 0 e (110,200)", "touch 1 e (690,400)"}},
        {"Shift keeps the second touch at its first offset", 0x22,
         [](CLowLevelInput& q)
         {
             // The offset is fixed at the press: (700,400) - (100,200) = (600,200). At (110,210)
             // the second touch is then at (710,410), where mirroring would have put it at
             // (690,390).
             q.MouseButtonDown(vec2{100, 200}, 0, MODIFIER_SHIFT);
             q.MouseButtonUp(vec2{110, 210}, 0, MODIFIER_SHIFT);
         },
         {"touch 0 b (100,200)", "touch 1 b (700,400)", "touch 0 m (110,210)", "touch 1 m (710,410)",
          "touch 0 e (110,210)", "touch 1 e (710,410)"}},
        {"the additive policy keeps the mouse records after their touches", 0x42,
         [](CLowLevelInput& q)
         {
             q.MouseButtonDown(vec2{10, 20}, 0, 0);
             q.MouseButtonUp(vec2{10, 20}, 0, 0);
         },
         // The move before the press is dropped while no touch is down (handled, so its copy stays).
         {"move (10,20)", "touch 0 b (10,20)", "down 0 (10,20)", "touch 0 m (10,20)", "move (10,20)",
          "touch 0 e (10,20)", "up 0 (10,20)"}},
        {"mouse from touch converts nothing, so the exclusive policy removes every record", 0x11,
         [](CLowLevelInput& q)
         {
             // One record each of mouse, key and touch, to show that the policy spares none of
             // them, not even the real touch.
             q.MouseButtonDown(vec2{10, 20}, 0, 0);
             q.KeyDown(40, 0);
             q.TouchBegin(3, vec2{1, 1}, true);
         },
         {}},
        {"the 9 key taps four fingers", 0x22, [](CLowLevelInput& q) { q.KeyDown(71, 0); },
         {"touch 0 b (100,100)", "touch 1 b (110,110)", "touch 2 b (120,120)", "touch 3 b (130,130)",
          "touch 0 e (100,100)", "touch 1 e (110,110)", "touch 2 e (120,120)", "touch 3 e (130,130)"}},
        {"the 0 key taps touch 2", 0x22, [](CLowLevelInput& q) { q.KeyDown(62, 0); },
         {"touch 2 b (100,100)", "touch 2 e (100,100)"}},
        {"Home, Page Up, Page Down and End become the device keys", 0x22,
         [](CLowLevelInput& q)
         {
             // The first four turn into 131 to 134 in the order sent. Key 40 has no mapping and
             // passes unchanged, since policy 2 keeps input that is not converted.
             for (int32_t key : {26, 24, 25, 27, 40})
                 q.KeyDown(key, 0);
         },
         {"key 131", "key 132", "key 133", "key 134", "key 40"}},
        {"a device nibble other than 1 or 2 leaves everything alone", 0x14,
         [](CLowLevelInput& q) { q.MouseButtonDown(vec2{5, 5}, 1, 0); }, {"move (5,5)", "down 1 (5,5)"}},
    };
    for (const SCase& c : cases)
    {
        // A new rig per case, so no touch still down and no leftover record can leak from one row
        // into the next.
        SQueueRig rig(c.m_Mode);
        c.m_Input(*rig.m_Queue);
        EXPECT_EQ(Describe(rig.Take()), c.m_Expected) << c.m_Name;
    }
}

// Frames that do not take the queue (a location loading) cannot make it grow without end.
TEST(InputQueue, ItHoldsAtMostItsBoundAndWarnsOncePerOverflow)
{
    SQueueRig rig;
    CCapturedLog log;
    // The keys cycle through 36 to 61, so the front of the queue tells which end was dropped. Had
    // the oldest 100 gone, the front would be number 100, key 36 + 22 = 58.
    for (size_t i = 0; i < CLowLevelInput::kMaxQueuedEvents + 100; ++i)
        rig.m_Queue->KeyDown(static_cast<int32_t>(36 + i % 26), 0);
    EXPECT_EQ(rig.m_Queue->GetQueuedCount(), CLowLevelInput::kMaxQueuedEvents);
    // A hundred events were refused, yet there is one warning: it belongs to the overflow and not
    // to the single event.
    EXPECT_EQ(log.Count("Input queue holds 8192 events"), 1);
    const std::vector<SLowLevelInputEvent> events = rig.Take();
    ASSERT_EQ(events.size(), CLowLevelInput::kMaxQueuedEvents);
    EXPECT_EQ(events.front().key, 36) << "the oldest events are kept, the newest dropped";
    rig.m_Queue->KeyDown(36, 0);
    EXPECT_EQ(rig.m_Queue->GetQueuedCount(), 1u);
    // One event is already queued, so these 8193 more pass the bound by two and still add a single
    // warning. Taking the queue earlier is what allowed it to warn again.
    for (size_t i = 0; i < CLowLevelInput::kMaxQueuedEvents + 1; ++i)
        rig.m_Queue->KeyDown(36, 0);
    EXPECT_EQ(log.Count("Input queue holds 8192 events"), 2) << "a new overflow warns again";
}

TEST(InputQueue, InputAfterDeactivationWaitsForTheFirstUpdateAfterActivation)
{
    SInputRig rig;
    rig.Events().ApplicationDeactivated();
    // Sent while the queue is disabled, so the frame that follows finds nothing to deliver.
    rig.Events().KeyDown(40, 0);
    rig.Frame();
    EXPECT_FALSE(rig.m_Input->IsKeyDown(40));
    rig.Events().ApplicationActivated();
    // The activating click arrives before the update that enables the queue again.
    rig.Events().KeyDown(41, 0);
    // This update enables the queue again but does not deliver key 41, which came too early. Key
    // 42, sent after it, is the first to arrive.
    rig.Frame();
    EXPECT_FALSE(rig.m_Input->IsKeyDown(41));
    rig.Events().KeyDown(42, 0);
    rig.Frame();
    EXPECT_TRUE(rig.m_Input->IsKeyDown(42));
}

TEST(InputService, EmulationModesAreCheckedBeforeTheyChangeAnything)
{
    SInputRig rig;
    CCapturedLog log;
    // Sets both device bits, 1 and 2, so the mode is refused and the old one stays. The queue
    // tests above skip this check because their owner hands the mode straight to the queue.
    rig.m_Input->SetEmulationMode(0x03);
    EXPECT_TRUE(log.HasLine("None or more than one device for emulation are selected."));
    EXPECT_EQ(rig.m_Input->GetEmulationMode(), 0);
    // The device digit is valid here, but the policy digit 3 combines 1 and 2, which gives the
    // other message.
    rig.m_Input->SetEmulationMode(0x32);
    EXPECT_TRUE(log.HasLine("Invalid input emulation mode was selected."));
    EXPECT_EQ(rig.m_Input->GetEmulationMode(), 0);

    // The next checks need a source with a mouse and no touch. Under 0x12 the two answers swap,
    // because the mouse now serves as the touch device.
    ASSERT_TRUE(rig.m_Input->IsMouseAvailable());
    EXPECT_FALSE(rig.m_Input->IsTouchAvailable());
    rig.m_Input->SetEmulationMode(0x12);
    EXPECT_EQ(rig.m_Input->GetEmulationMode(), 0x12);
    EXPECT_FALSE(log.Has("Touch input can only be emulated"));
    EXPECT_FALSE(rig.m_Input->IsMouseAvailable());
    EXPECT_TRUE(rig.m_Input->IsTouchAvailable());
    EXPECT_EQ(rig.m_Input->GetPrimaryDevice(), INPUT_DEVICE_TOUCH);

    // Mouse from touch on a machine without touch is set all the same, with a warning.
    rig.m_Input->SetEmulationMode(0);
    rig.m_Input->SetEmulationMode(0x11);
    EXPECT_TRUE(log.Has("Mouse can only be emulated from touch input device"));
    EXPECT_EQ(rig.m_Input->GetEmulationMode(), 0x11);
}

TEST(InputService, TheTransformerClampsButJudgesInsideOnTheUnclampedPoint)
{
    CInputPositionsTransformer transformer;
    // Before the first Transform there is no last point, and the answer is false.
    EXPECT_FALSE(transformer.WasLastInside());
    transformer.SetOffset(vec2{100, 50});
    transformer.SetScale(vec2{2, 2});
    transformer.SetClampRect(vec2{0, 0}, vec2{1024, 768});
    transformer.SetInsideRect(vec2{0, 0}, vec2{1024, 768});
    // The offset is subtracted before scaling: (200-100, 150-50) = (100,100), times 2 gives
    // (200,200).
    EXPECT_EQ(transformer.Transform(vec2{200, 150}), (vec2{200, 200}));
    EXPECT_TRUE(transformer.WasLastInside());
    // Unclamped this is (1800,1900). The returned corner comes from the clamp, and the inside test
    // still sees the point beyond it.
    EXPECT_EQ(transformer.Transform(vec2{1000, 1000}), (vec2{1024, 768}));
    EXPECT_FALSE(transformer.WasLastInside());
    // Maps to (-200,-100). The clamped (0,0) would count as inside, so this shows that the
    // unclamped point is judged.
    EXPECT_EQ(transformer.Transform(vec2{0, 0}), (vec2{0, 0}));
    EXPECT_FALSE(transformer.WasLastInside());
    // The inside rectangle is half open: its far edge is outside.
    transformer.Transform(vec2{612, 434});
    EXPECT_FALSE(transformer.WasLastInside());
    // Undoes the steps in reverse order, dividing by the scale and then adding the offset: 200 / 2
    // + 100 = 200 and 200 / 2 + 50 = 150.
    EXPECT_EQ(transformer.InverseTransform(vec2{200, 200}), (vec2{200, 150}));
}
} // namespace Tovra::Test
