// The input path's own storage: once warmed up, a steady run of frames of queued mouse moves, touch sequences
// of one and two fingers and the left button acting as a touch allocates nothing in the queue, the input
// state, the gesture sequences or their recognizers; the recognizers kept for the next sequence recognise
// exactly what new ones would.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "InputTestSupport.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/CInputState.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/IHighInputEventsListener.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::Test
{
namespace
{
// Tracks sequences and counts what it hears, in storage reserved up front: the manager's own cost stays out
// of the count.
class CCountingManager final : public IWidgetsInputManager, public IHighInputEventsListener
{
public:
    explicit CCountingManager(std::set<int32_t> types) : m_Types(std::move(types))
    {
        m_Tracked.reserve(16);
        for (int32_t type : m_Types)
            m_TypeBits |= 1u << static_cast<uint32_t>(type);
    }

    IActiveWidgetsFilter* GetActiveWidgetsFilter() override { return nullptr; }
    void SetRoot(const std::shared_ptr<IHierarchy>&) override {}
    std::shared_ptr<IHierarchy> GetRoot() const override { return nullptr; }
    void AddListener(const std::shared_ptr<CHierarchyObject>&, const std::set<int32_t>&) override {}
    void RemoveListener(const CHierarchyObject*) override {}
    bool IsListener(const CHierarchyObject*) const override { return false; }
    bool SimulateGrab(const std::shared_ptr<CWidget>&, bool) override { return false; }
    void RequestReset() override {}
    void ForgetWidget(CHierarchyObject*) override {}
    void BeginFrame() override {}
    void EndFrame() override {}
    void Reset() override {}
    int32_t BeginSequenceOnWidget(const std::shared_ptr<CWidget>&, bool isMouse) override
    {
        return BeginTouchSequence(vec2{}, isMouse);
    }
    void DrawDebugInfo() override {}
    void GetActiveGestures(std::vector<std::shared_ptr<SActiveGesturesInfo>>&) override {}
    void SetDragProxyTarget(const std::shared_ptr<CWidget>&) override {}
    void SetHeldItemSource(const std::weak_ptr<IHeldItemSource>&) override {}
    int32_t BeginTouchSequence(const vec2&, bool) override
    {
        m_Tracked.push_back(++m_LastId);
        return m_LastId;
    }
    bool MayFireDeferred(int32_t, const vec2&) override { return true; }
    void CollectExpectedGestures(int32_t, std::set<int32_t>& types) override
    {
        types.insert(m_Types.begin(), m_Types.end());
    }
    uint32_t GetExpectedGestureBits(int32_t) override { return m_TypeBits; }
    bool IsSequenceTracked(int32_t id) const override
    {
        return std::find(m_Tracked.begin(), m_Tracked.end(), id) != m_Tracked.end();
    }
    void EndSequence(int32_t id) override { std::erase(m_Tracked, id); }

    void HandleKeyDown(int32_t, int32_t) override {}
    void HandleKeyUp(int32_t, int32_t) override {}
    void HandleCharacter(int32_t) override {}
    void HandleMouseButtonDown(const vec2&, int32_t, int32_t) override { ++m_Heard.buttons; }
    void HandleMouseButtonUp(const vec2&, int32_t, int32_t) override { ++m_Heard.buttons; }
    void HandleMouseMove(const vec2&, int32_t) override { ++m_Heard.moves; }
    void HandleMouseWheel(const vec2&, float, int32_t) override {}
    void HandleTap(int32_t, const vec2&) override { ++m_Heard.taps; }
    void HandleGestureStart(int32_t, SGestureEventInfo*) override { ++m_Heard.starts; }
    void HandleGestureUpdate(int32_t, SGestureEventInfo*) override { ++m_Heard.updates; }
    void HandleGestureEnd(int32_t, SGestureEventInfo*) override { ++m_Heard.ends; }
    void HandleGestureCancel(int32_t, SGestureEventInfo*) override { ++m_Heard.cancels; }
    void HandleGestureRecognized(int32_t, SGestureEventInfo*) override { ++m_Heard.recognized; }
    void HandleGestureFailed(int32_t, SGestureEventInfo*) override {}
    void RefreshHover(uint32_t) override {}

    struct SHeard
    {
        int moves = 0;
        int buttons = 0;
        int taps = 0;
        int starts = 0;
        int updates = 0;
        int ends = 0;
        int cancels = 0;
        int recognized = 0;
        bool operator==(const SHeard&) const = default;
    };
    SHeard m_Heard;
    std::set<int32_t> m_Types;
    uint32_t m_TypeBits = 0;
    std::vector<int32_t> m_Tracked;
    int32_t m_LastId = 0;
};

// The queue, the state and the manager, fed frame by frame on the test's clock.
struct SCountedInput
{
    explicit SCountedInput(std::set<int32_t> types) : m_Manager(std::make_shared<CCountingManager>(types))
    {
        m_Taken.reserve(256);
    }
    void Frame()
    {
        STestClock::s_Now += 16;
        m_Queue.TakeEvents(m_Taken);
        m_State.ProcessInputChanges(m_Taken, m_Manager.get(), m_Manager);
    }
    // A round: a run of queued moves, a one-finger drag, a quick tap, a two-finger pinch, the left button
    // pressed, dragged and let go, and frames without events until every sequence is over.
    void Round()
    {
        {
            const CInputEventsRun run(&m_Queue);
            for (int i = 0; i < 40; ++i)
                m_Queue.MouseMove(vec2{static_cast<float>(i), 300.0f}, 0);
        }
        Frame();
        m_Queue.TouchBegin(1, vec2{100, 100}, true);
        Frame();
        for (int step = 1; step <= 3; ++step)
        {
            m_Queue.TouchMove(1, vec2{100.0f + 30.0f * step, 100}, true);
            Frame();
        }
        m_Queue.TouchEnd(1, vec2{190, 100}, true);
        Frame();
        m_Queue.TouchBegin(2, vec2{400, 400}, true);
        Frame();
        m_Queue.TouchEnd(2, vec2{401, 400}, true);
        Frame();
        m_Queue.TouchBegin(3, vec2{200, 200}, true);
        m_Queue.TouchBegin(4, vec2{300, 200}, false);
        Frame();
        for (int step = 1; step <= 3; ++step)
        {
            m_Queue.TouchMove(3, vec2{200.0f - 20.0f * step, 200}, true);
            m_Queue.TouchMove(4, vec2{300.0f + 20.0f * step, 200}, false);
            Frame();
        }
        m_Queue.TouchEnd(3, vec2{140, 200}, true);
        m_Queue.TouchEnd(4, vec2{360, 200}, false);
        Frame();
        m_Queue.MouseButtonDown(vec2{500, 500}, 0, 0);
        Frame();
        m_Queue.MouseMove(vec2{560, 500}, 0);
        Frame();
        m_Queue.MouseButtonUp(vec2{560, 500}, 0, 0);
        Frame();
        // Long enough for every recognizer that waits (a long press, a fourth finger) to give up.
        STestClock::s_Now += 2000;
        Frame();
        Frame();
    }

    CLowLevelInput m_Queue;
    CInputState m_State;
    std::shared_ptr<CCountingManager> m_Manager;
    std::vector<SLowLevelInputEvent> m_Taken;
};
} // namespace

TEST(InputAllocation, ASteadyRunOfMovesAndTouchSequencesAllocatesNothing)
{
    {
        // The counter is in use: a block taken here is seen.
        CAllocationCount probe;
        auto block = std::make_unique<int>(1);
        ASSERT_GT(probe.Made(), 0) << "the allocation counter is not linked into this program";
    }
    // With every type the rounds are not all heard alike (the grab and the four-finger tap carry their
    // state from one sequence to the next, kept sequences or not): there only the allocations are held.
    const struct
    {
        const char* m_Name;
        std::set<int32_t> m_Types;
        bool m_SameEveryRound;
    } cases[] = {
        {"tap, drag, pinch and scene drag",
         {GESTURE_TAP, GESTURE_DRAG, GESTURE_PINCH, GESTURE_SCENE_DRAG},
         true},
        {"every built-in type",
         {GESTURE_TAP, GESTURE_DRAG, GESTURE_GRAB, GESTURE_PINCH, GESTURE_ROTATION, GESTURE_FIRST_TOUCH,
          GESTURE_FLICK, GESTURE_LONG_PRESS, GESTURE_PRESS, GESTURE_SIMPLE_TOUCH, GESTURE_FOUR_TAP,
          GESTURE_ONE_TWO_THREE, GESTURE_SCENE_DRAG},
         false},
    };
    for (const auto& row : cases)
    {
        STestClock clock;
        SCountedInput input(row.m_Types);
        input.Round();
        const CCountingManager::SHeard firstRound = input.m_Manager->m_Heard;
        EXPECT_GT(firstRound.starts, 0) << row.m_Name;
        if (row.m_SameEveryRound)
        {
            EXPECT_EQ(firstRound.taps, 1) << row.m_Name;
        }
        input.Round();

        CAllocationCount count;
        for (int round = 0; round < 20; ++round)
        {
            input.m_Manager->m_Heard = {};
            input.Round();
            // Kept sequences start afresh: each round is heard exactly as the first one.
            if (row.m_SameEveryRound)
            {
                ASSERT_EQ(input.m_Manager->m_Heard, firstRound) << row.m_Name << ", round " << round;
            }
        }
        EXPECT_EQ(count.Made(), 0) << row.m_Name;
        EXPECT_TRUE(input.m_State.GetSequences().empty()) << row.m_Name << ": every sequence finished";
    }
}

// A run of events takes the lock once and stamps every event with the time it was opened; events outside a
// run read the clock each.
TEST(InputAllocation, ARunOfEventsSharesOneTimeStamp)
{
    STestClock clock;
    CLowLevelInput queue;
    {
        const CInputEventsRun run(&queue);
        queue.TouchBegin(1, vec2{0, 0}, true);
        STestClock::s_Now += 5;
        queue.TouchEnd(1, vec2{0, 0}, true);
        // Runs nest.
        const CInputEventsRun inner(&queue);
        STestClock::s_Now += 5;
        queue.KeyDown(40, 0);
    }
    STestClock::s_Now += 5;
    queue.TouchBegin(2, vec2{0, 0}, true);
    queue.EndEvents(); // an end without its begin changes nothing
    std::vector<SLowLevelInputEvent> taken;
    queue.TakeEvents(taken);
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].touch.timeMs, 1000u);
    EXPECT_EQ(taken[1].touch.timeMs, 1000u);
    EXPECT_EQ(taken[3].touch.timeMs, 1015u);
}
} // namespace Tovra::Test
