// The input path under load: 10,000 mouse moves queued between two frames and taken by one input update,
// and 1,000 touch sequences (down, three moves, up) through the queue, the input state and the recognizers
// of a listener that expects tap, drag, pinch and scene drag. Beside each, the bare cost of pushing the same
// records into a vector and swapping it out.

#include <benchmark/benchmark.h>

#include <memory>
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

struct SInputBenchRig
{
    SInputBenchRig()
        : m_Input(IInput::Create()),
          m_Source(std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH))
    {
        m_Input->SetLowLevelSource(m_Source);
        m_Input->GetWidgetsInputManager()->AddListener(m_Listener, {0, 1, 3, 23});
    }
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
    ILowLevelInput& events = *rig.m_Source->m_Listener;
    for (auto _ : state)
    {
        {
            // One pump's worth, as the host delivers it: one lock and one clock read for the run.
            const CInputEventsRun run(&events);
            for (int i = 0; i < kMoves; ++i)
                events.MouseMove(vec2{static_cast<float>(i % 1024), static_cast<float>(i % 768)}, 0);
        }
        rig.m_Input->Update(nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}

void QueuedMovesBare(benchmark::State& state)
{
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
        taken.clear();
        taken.swap(queue);
        benchmark::DoNotOptimize(taken.data());
    }
    state.SetItemsProcessed(state.iterations() * kMoves);
}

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
} // namespace

BENCHMARK(QueuedMovesEngine)->Name("InputQueuedMoves/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(QueuedMovesBare)->Name("InputQueuedMoves/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(TouchSequencesEngine)->Name("InputTouchSequences/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(TouchSequencesBare)->Name("InputTouchSequences/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
