// The input path under load: 10,000 mouse moves queued between two frames and taken by one input update,
// and 1,000 touch sequences (down, three moves, up, each taken by a frame of its own) through the queue, the
// input state and the recognizers of a listener that expects tap, drag, pinch and scene drag. Beside the moves,
// the bare cost of pushing the same records into a vector and swapping it out ("InputTouchRecords/bare" does
// that for the touches). Beside the touches ("InputTouchSequences/bare"), a plain program doing the work the
// touches need: each record queued under a lock with the time read, each frame taking the queue under the
// lock, reading the clock and taking the point into the scene's space; the touch tracked by its id (its
// velocity from the last point), routed to its sequence, which at a touch's start renews in place one
// recognizer for each expected gesture (tap, drag, pinch, scene drag: the tap's tolerance and time, the drags'
// threshold and required failure of the tap, the pinch's second finger); each recognizer a virtual
// object fed the touch, the ready ones fired once those they wait for failed, and each state change reported
// to the listener by a virtual call; a finished sequence put aside for the next touch.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Host/LowLevelInput.h"

namespace Tovra::Bench
{
namespace
{
// A listener that hears gestures and does nothing with them, as a scene that may not pan.
class CBenchListener final : public CHierarchyObject
{
public:
    void OnInputGestureUpdate(const std::shared_ptr<CWidget>&, SGestureEventInfo* gesture) override
    {
        benchmark::DoNotOptimize(gesture->position);
    }
};

// Puts an input, a hand-fed source and a listener together. The constructor body can use
// m_Listener because member initializers, the default one included, have run before it starts.
struct SInputBenchRig
{
    SInputBenchRig()
        : m_Input(IInput::Create()),
          m_Source(std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH))
    {
        m_Input->SetLowLevelSource(m_Source);
        m_Input->GetWidgetsInputManager()->AddListener(m_Listener, {0, 1, 3, 23});
    }
    // Runs before the members are destroyed, so the input lets go of the source while both still
    // exist.
    ~SInputBenchRig() { m_Input->SetLowLevelSource(nullptr); }
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::shared_ptr<CBenchListener> m_Listener = std::make_shared<CBenchListener>();
};

constexpr int kMoves = 10000;
constexpr int kSequences = 1000;

void QueuedMovesEngine(benchmark::State& state)
{
    SInputBenchRig rig;
    // The source's listener is dereferenced here, so the rig, which gives the source to the input,
    // has to be built first.
    ILowLevelInput& events = *rig.m_Source->m_Listener;
    for (auto _ : state)
    {
        {
            // One pump's worth, as the host delivers it: one lock and one clock read for the run.
            const CInputEventsRun run(&events);
            // Both remainders step by one, so neighbouring records never hold the same point: move
            // 1023 is at (1023, 255) and move 1024 at (0, 256).
            for (int i = 0; i < kMoves; ++i)
                events.MouseMove(vec2{static_cast<float>(i % 1024), static_cast<float>(i % 768)}, 0);
        }
        // Comes after the inner block, so the run object is already destroyed when the update
        // takes the queue.
        rig.m_Input->Update(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}

void QueuedMovesBare(benchmark::State& state)
{
    // Both vectors live outside the timed loop and trade buffers at each swap. The first two
    // rounds grow one buffer each; from the third on the pushes reuse that room and allocate
    // nothing.
    std::vector<SLowLevelInputEvent> queue;
    std::vector<SLowLevelInputEvent> taken;
    for (auto _ : state)
    {
        for (int i = 0; i < kMoves; ++i)
        {
            SLowLevelInputEvent record;
            record.kind = INPUT_EVENT_MOUSE_MOVE;
            record.position = vec2{static_cast<float>(i % 1024), static_cast<float>(i % 768)};
            queue.push_back(record);
        }
        // Emptied before the swap, since the swap hands this vector back as the next queue.
        // Without it the old records would return and the queue would grow from round to round.
        taken.clear();
        taken.swap(queue);
        benchmark::DoNotOptimize(taken.data());
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}

// Each sequence is five events with an update after each. With x = 5 the finger goes down at 5,
// moves to 15, 25 and 35, and lifts at 35. Id 1 can serve all sequences because each ends before
// the next begins.
void TouchSequencesEngine(benchmark::State& state)
{
    SInputBenchRig rig;
    ILowLevelInput& events = *rig.m_Source->m_Listener;
    for (auto _ : state)
    {
        for (int i = 0; i < kSequences; ++i)
        {
            const float x = static_cast<float>(i % 900);
            events.TouchBegin(1, vec2{x, 100.0f}, true);
            rig.m_Input->Update(nullptr);
            for (int step = 1; step <= 3; ++step)
            {
                events.TouchMove(1, vec2{x + 10.0f * step, 100.0f}, true);
                rig.m_Input->Update(nullptr);
            }
            events.TouchEnd(1, vec2{x + 30.0f, 100.0f}, true);
            rig.m_Input->Update(nullptr);
        }
    }
    // Counts events, not sequences: five for each sequence, so the rate compares with the other
    // touch benchmarks.
    state.SetItemsProcessed(state.iterations() * kSequences * 5);
}

void TouchSequencesBare(benchmark::State& state)
{
    std::vector<SLowLevelInputEvent> queue;
    std::vector<SLowLevelInputEvent> taken;
    for (auto _ : state)
    {
        for (int i = 0; i < kSequences; ++i)
        {
            for (int step = 0; step < 5; ++step)
            {
                SLowLevelInputEvent record;
                record.kind = INPUT_EVENT_TOUCH;
                record.touch.id = 1;
                // Step 0 is the down, step 4 the up, and steps 1 to 3 the moves between.
                record.touch.phase = step == 0 ? TOUCH_BEGAN : step == 4 ? TOUCH_ENDED : TOUCH_MOVED;
                record.touch.position = vec2{static_cast<float>(i % 900 + 10 * step), 100.0f};
                queue.push_back(record);
                taken.clear();
                taken.swap(queue);
                benchmark::DoNotOptimize(taken.data());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kSequences * 5);
}

// ---- The plain program beside the touch sequences

struct SBareTouch
{
    int32_t id = 0;
    int32_t phase = 0;
    vec2 position;
    // The point of the record before with the same id, or the touch's own point when the id was
    // not yet tracked.
    vec2 previous;
    vec2 velocity;
    // The time the record was queued, not the time of the frame that took it.
    uint32_t timeMs = 0;
};

// Milliseconds of a steady clock cut to 32 bits, so the value wraps after about 49 days. Callers
// may only subtract two of them as unsigned numbers, which stays right across the wrap: a start of
// 4294967290 and a present of 4 give 10.
uint32_t BareTickMs()
{
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

class IBareGestureListener
{
public:
    virtual ~IBareGestureListener() = default;
    virtual void OnGesture(int32_t type, int32_t state, const vec2& position) = 0;
};

// Adds up what it hears, so that the virtual calls have a result the benchmark reads at its end
// and the compiler cannot drop them.
class CBareListener final : public IBareGestureListener
{
public:
    void OnGesture(int32_t type, int32_t state, const vec2& position) override
    {
        m_Count += type + state;
        benchmark::DoNotOptimize(position);
    }
    long m_Count = 0;
};

// One gesture's state machine. ProcessTouch moves it along and may leave it in
// GESTURE_STATE_READY, which is set silently; the owning sequence then decides when to call Fire.
// The other changes made while a touch is processed go through Report, so the listener hears of
// them.
class CBareRecognizer
{
public:
    virtual ~CBareRecognizer() = default;
    // Resets only the state and the claimed finger. Start points and times keep the values of the
    // last touch until the next TOUCH_BEGAN overwrites them, so nothing may rely on them before
    // that.
    virtual void Renew()
    {
        m_State = GESTURE_STATE_POSSIBLE;
        m_TouchId = -1;
    }
    virtual void ProcessTouch(const SBareTouch& touch) = 0;
    // Starts a ready gesture.
    virtual void Fire() = 0;
    // Goes by the numeric order of the state constants: everything from GESTURE_STATE_RECOGNIZED
    // up counts as finished, except began and changed, which mean a gesture still running.
    // Renumbering or adding states changes the answer.
    bool IsFinished() const { return m_State >= GESTURE_STATE_RECOGNIZED && m_State != GESTURE_STATE_BEGAN &&
                                     m_State != GESTURE_STATE_CHANGED; }
    // The one way to the listener. The pointer is not checked, so m_Listener must be set before
    // the first touch.
    void Report(int32_t state, const vec2& position)
    {
        m_State = state;
        m_Listener->OnGesture(m_Type, state, position);
    }
    int32_t m_Type = 0;
    int32_t m_State = GESTURE_STATE_POSSIBLE;
    // The finger this recognizer follows; -1 until the first touch it is fed claims it.
    int32_t m_TouchId = -1;
    // The type that must fail before this one starts, or -1.
    int32_t m_Waits = -1;
    // Not owned; it has to outlive the recognizer.
    IBareGestureListener* m_Listener = nullptr;
};

// The down stores place and time, each later record must stay within 10 units and 500 ms of them,
// and the up makes the tap ready. A touch moving in steps of 10 is still a tap after the first
// move (10 <= 10) and fails at the second (20).
class CBareTap final : public CBareRecognizer
{
public:
    void ProcessTouch(const SBareTouch& touch) override
    {
        if (m_State != GESTURE_STATE_POSSIBLE)
            return;
        if (m_TouchId == -1)
            m_TouchId = touch.id;
        // On a TOUCH_BEGAN this measures against the start of an earlier touch. That does no harm,
        // as the began branch below is taken before the result is looked at.
        const vec2 moved = touch.position - m_Start;
        const bool still = std::sqrt(moved.x * moved.x + moved.y * moved.y) <= 10.0f &&
                           touch.timeMs - m_StartMs <= 500;
        if (touch.id != m_TouchId || touch.phase == TOUCH_CANCELLED)
            Report(GESTURE_STATE_FAILED, touch.position);
        else if (touch.phase == TOUCH_BEGAN)
        {
            m_Start = touch.position;
            m_StartMs = touch.timeMs;
        }
        else if (!still)
            Report(GESTURE_STATE_FAILED, touch.position);
        else if (touch.phase == TOUCH_ENDED)
            m_State = GESTURE_STATE_READY;
    }
    // Reports where the finger came down, not where it lifted.
    void Fire() override { Report(GESTURE_STATE_RECOGNIZED, m_Start); }
    vec2 m_Start;
    uint32_t m_StartMs = 0;
};

// Goes from possible to ready once the finger has travelled far enough, to began when the sequence
// fires it, then to changed for each move and ended at the up. The listener is told of an end or a
// cancel only if it was told of a beginning.
class CBareDrag final : public CBareRecognizer
{
public:
    void ProcessTouch(const SBareTouch& touch) override
    {
        if (m_State == GESTURE_STATE_ENDED || m_State == GESTURE_STATE_FAILED || m_State == GESTURE_STATE_CANCELLED)
            return;
        if (m_TouchId == -1)
            m_TouchId = touch.id;
        // True while the listener has not yet heard a beginning. A touch that stops in this phase
        // is reported as failed instead of ended or cancelled.
        const bool early = m_State == GESTURE_STATE_POSSIBLE || m_State == GESTURE_STATE_READY;
        if (touch.id != m_TouchId || touch.phase == TOUCH_CANCELLED)
        {
            Report(early ? GESTURE_STATE_FAILED : GESTURE_STATE_CANCELLED, touch.position);
            return;
        }
        // Kept up to date while the drag is ready and waiting too, because Fire needs the latest
        // point.
        m_Position = touch.position;
        m_Velocity = touch.velocity;
        if (touch.phase == TOUCH_BEGAN)
        {
            m_Start = touch.position;
            m_StartMs = touch.timeMs;
        }
        else if (touch.phase == TOUCH_MOVED && m_State == GESTURE_STATE_POSSIBLE)
        {
            const vec2 moved = touch.position - m_Start;
            // The time limit applies only until the threshold is passed, and is looked at only
            // when a move arrives: a finger at rest fails at its next move, not at the 1000 ms
            // mark.
            if (touch.timeMs - m_StartMs > 1000)
                Report(GESTURE_STATE_FAILED, touch.position);
            else if (std::sqrt(moved.x * moved.x + moved.y * moved.y) > 3.78f)
                m_State = GESTURE_STATE_READY;
        }
        else if (touch.phase == TOUCH_MOVED && !early)
            Report(GESTURE_STATE_CHANGED, touch.position);
        else if (touch.phase == TOUCH_ENDED)
            Report(early ? GESTURE_STATE_FAILED : GESTURE_STATE_ENDED, touch.position);
    }
    // Begins at the down point and then catches up with the present one, so the way covered while
    // waiting for the tap to fail is not lost. With moves of 10 the drag is ready at 10, the tap
    // fails at 20, and the listener hears began at 0 and changed at 20 in the same update.
    void Fire() override
    {
        Report(GESTURE_STATE_BEGAN, m_Start);
        if (m_Position != m_Start)
            Report(GESTURE_STATE_CHANGED, m_Position);
    }
    vec2 m_Start;
    vec2 m_Position;
    vec2 m_Velocity;
    uint32_t m_StartMs = 0;
};

// Remembers the points of up to two fingers and fails when one is lifted or cancelled. It never
// sets the ready state itself, which is why Fire is empty.
class CBarePinch final : public CBareRecognizer
{
public:
    // The second finger must be forgotten as well, or a reused pinch would go on matching the id
    // of an earlier touch.
    void Renew() override
    {
        CBareRecognizer::Renew();
        m_SecondId = -1;
    }
    void ProcessTouch(const SBareTouch& touch) override
    {
        if (m_State != GESTURE_STATE_POSSIBLE)
            return;
        if (m_TouchId == -1)
            m_TouchId = touch.id;
        if (touch.id == m_TouchId)
            m_First = touch.position;
        else if (m_SecondId == -1 || touch.id == m_SecondId)
        {
            m_SecondId = touch.id;
            m_Second = touch.position;
        }
        // One finger lifted before a second came down: no pinch.
        if (touch.phase == TOUCH_ENDED || touch.phase == TOUCH_CANCELLED)
            Report(GESTURE_STATE_FAILED, touch.position);
    }
    void Fire() override {}
    vec2 m_First;
    vec2 m_Second;
    int32_t m_SecondId = -1;
};

// The four recognizers that judge one touch together. They are allocated once here and then
// renewed in place, so a sequence can serve many touches.
struct SBareSequence
{
    SBareSequence(IBareGestureListener* listener)
    {
        m_Recognizers.push_back(std::make_unique<CBareTap>());
        m_Recognizers.push_back(std::make_unique<CBareDrag>());
        m_Recognizers.push_back(std::make_unique<CBarePinch>());
        m_Recognizers.push_back(std::make_unique<CBareDrag>());
        // Matched to the recognizers by index, so this list must keep the order and the length of
        // the pushes above.
        const int32_t types[] = {GESTURE_TAP, GESTURE_DRAG, GESTURE_PINCH, GESTURE_SCENE_DRAG};
        for (size_t i = 0; i < m_Recognizers.size(); ++i)
        {
            m_Recognizers[i]->m_Type = types[i];
            m_Recognizers[i]->m_Listener = listener;
            if (types[i] == GESTURE_DRAG || types[i] == GESTURE_SCENE_DRAG)
                m_Recognizers[i]->m_Waits = GESTURE_TAP;
        }
    }
    // The id becomes the key by which CBareTouchInput routes later records here.
    void Renew(int32_t touchId)
    {
        m_TouchId = touchId;
        for (const std::unique_ptr<CBareRecognizer>& recognizer : m_Recognizers)
            recognizer->Renew();
    }
    // Two passes, so that every recognizer has seen the record before any is fired. A move that
    // makes the tap fail thereby releases the waiting drags in the same call. With a quick tap the
    // up fails both drags and the pinch in the first pass, and the second fires the tap.
    void ProcessTouch(const SBareTouch& touch)
    {
        for (const std::unique_ptr<CBareRecognizer>& recognizer : m_Recognizers)
            recognizer->ProcessTouch(touch);
        // Fire the ready ones whose required failure has happened.
        for (const std::unique_ptr<CBareRecognizer>& recognizer : m_Recognizers)
        {
            if (recognizer->m_State != GESTURE_STATE_READY)
                continue;
            bool waiting = false;
            for (const std::unique_ptr<CBareRecognizer>& other : m_Recognizers)
            {
                // A recognizer with m_Waits at -1 matches no type here and fires at once. A tap
                // that was recognized is not failed, so it goes on holding the drags back.
                if (other->m_Type == recognizer->m_Waits && other->m_State != GESTURE_STATE_FAILED)
                    waiting = true;
            }
            if (!waiting)
                recognizer->Fire();
        }
    }
    bool IsFinished() const
    {
        for (const std::unique_ptr<CBareRecognizer>& recognizer : m_Recognizers)
        {
            if (!recognizer->IsFinished())
                return false;
        }
        return true;
    }
    int32_t m_TouchId = -1;
    std::vector<std::unique_ptr<CBareRecognizer>> m_Recognizers;
};

// Push queues records and Update takes and processes them. The lock covers only the queue and its
// swap; touches, sequences and the listener belong to whoever calls Update.
class CBareTouchInput
{
public:
    void Push(int32_t id, int32_t phase, const vec2& position)
    {
        SLowLevelInputEvent record;
        record.kind = INPUT_EVENT_TOUCH;
        record.touch.id = id;
        record.touch.phase = phase;
        record.touch.position = position;
        const std::lock_guard<std::mutex> hold(m_Lock);
        // Read under the lock so that times in the queue never run backwards. Otherwise a later
        // record could carry an earlier time, and the unsigned difference of, say, 99 - 100 would
        // come out as 4294967295 ms.
        record.touch.timeMs = BareTickMs();
        m_Queue.push_back(record);
    }
    void Update()
    {
        {
            // Held just for the swap, so a Push has to wait for a few pointer moves and not for
            // the recognizers.
            const std::lock_guard<std::mutex> hold(m_Lock);
            m_Taken.clear();
            m_Taken.swap(m_Queue);
        }
        m_NowMs = BareTickMs();
        for (const SLowLevelInputEvent& record : m_Taken)
            Process(record.touch);
        // Finished sequences are put aside only after the whole batch, so nothing changes place in
        // m_Open while records are routed. The index stays put after an erase, because the next
        // sequence has moved into that place.
        for (size_t i = 0; i < m_Open.size();)
        {
            if (m_Open[i]->IsFinished())
            {
                m_Spare.push_back(std::move(m_Open[i]));
                m_Open.erase(m_Open.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
                ++i;
        }
    }
    // Declared before the sequences, hence destroyed after them: their recognizers hold a plain
    // pointer to it.
    CBareListener m_Listener;

private:
    void Process(const STouchInfo& raw)
    {
        SBareTouch touch;
        touch.id = raw.id;
        touch.phase = raw.phase;
        touch.timeMs = raw.timeMs;
        // Offset and scale take the point into the scene, then it is held to 1024 by 768. With the
        // default offset 0 and scale 1 only the clamp has an effect: 1100 becomes 1024.
        touch.position = vec2{std::clamp((raw.position.x - m_Offset.x) * m_Scale.x, 0.0f, 1024.0f),
                              std::clamp((raw.position.y - m_Offset.y) * m_Scale.y, 0.0f, 768.0f)};
        auto known = std::find_if(m_Touches.begin(), m_Touches.end(),
                                  [&touch](const SBareTouch& entry) { return entry.id == touch.id; });
        if (known == m_Touches.end())
        {
            touch.previous = touch.position;
            if (touch.phase == TOUCH_BEGAN || touch.phase == TOUCH_MOVED)
                m_Touches.push_back(touch);
        }
        else
        {
            touch.previous = known->position;
            // Two records of the same millisecond give 0, and the check below then yields no
            // velocity instead of a division by zero. A step of 10 units in 5 ms gives 2000 units
            // a second.
            const float dt = static_cast<float>(touch.timeMs - known->timeMs) / 1000.0f;
            touch.velocity = dt > 0.00001f ? (touch.position - touch.previous) * (1.0f / dt) : vec2{};
            // An up or a cancel drops the entry, so the next touch with this id does not take its
            // velocity from the old one.
            if (touch.phase == TOUCH_BEGAN || touch.phase == TOUCH_MOVED)
                *known = touch;
            else
                m_Touches.erase(known);
        }
        // Each id has its own sequence. While one is open, a new down with its id goes to it and
        // opens no other, so an up and the next down of the same id must be taken by separate
        // updates.
        for (const std::unique_ptr<SBareSequence>& sequence : m_Open)
        {
            if (sequence->m_TouchId == touch.id)
            {
                sequence->ProcessTouch(touch);
                return;
            }
        }
        // Only a down opens a sequence; moves and ups that belong to none are dropped.
        if (touch.phase != TOUCH_BEGAN)
            return;
        std::unique_ptr<SBareSequence> sequence;
        // A spare sequence saves allocating four recognizers. With one finger at a time, a single
        // sequence can go back and forth between the two lists.
        if (!m_Spare.empty())
        {
            sequence = std::move(m_Spare.back());
            m_Spare.pop_back();
        }
        else
            sequence = std::make_unique<SBareSequence>(&m_Listener);
        // Must come before the touch is fed: recognizers left finished by the last touch would
        // ignore it.
        sequence->Renew(touch.id);
        sequence->ProcessTouch(touch);
        m_Open.push_back(std::move(sequence));
    }

    std::mutex m_Lock;
    std::vector<SLowLevelInputEvent> m_Queue;
    std::vector<SLowLevelInputEvent> m_Taken;
    std::vector<SBareTouch> m_Touches;
    std::vector<std::unique_ptr<SBareSequence>> m_Open;
    std::vector<std::unique_ptr<SBareSequence>> m_Spare;
    vec2 m_Offset{0.0f, 0.0f};
    vec2 m_Scale{1.0f, 1.0f};
    uint32_t m_NowMs = 0;
};

// The input lives outside the timed loop, so its buffers and spare sequences carry over between
// rounds. Each touch here brings ten listener calls if it is done within the time limits: one
// failure each from tap and pinch, and began, changed, changed, ended from each of the two drags.
void TouchSequencesRecognizedBare(benchmark::State& state)
{
    CBareTouchInput input;
    for (auto _ : state)
    {
        for (int i = 0; i < kSequences; ++i)
        {
            const float x = static_cast<float>(i % 900);
            input.Push(1, TOUCH_BEGAN, vec2{x, 100.0f});
            input.Update();
            for (int step = 1; step <= 3; ++step)
            {
                input.Push(1, TOUCH_MOVED, vec2{x + 10.0f * step, 100.0f});
                input.Update();
            }
            input.Push(1, TOUCH_ENDED, vec2{x + 30.0f, 100.0f});
            input.Update();
        }
    }
    benchmark::DoNotOptimize(input.m_Listener.m_Count);
    state.SetItemsProcessed(state.iterations() * kSequences * 5);
}
} // namespace

BENCHMARK(QueuedMovesEngine)->Name("InputQueuedMoves/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(QueuedMovesBare)->Name("InputQueuedMoves/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(TouchSequencesEngine)->Name("InputTouchSequences/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(TouchSequencesRecognizedBare)->Name("InputTouchSequences/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(TouchSequencesBare)->Name("InputTouchRecords/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
