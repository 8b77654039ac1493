// Random event sequences through the input service's queue (with every emulation mode), its input state and
// the gesture recognizers of every type: nothing may crash, and no reported gesture, pointer or touch may
// carry a value that is not finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/Clock.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/InputFuzzSupport.h"

using namespace Tovra;

namespace
{
// The time the tick source reports. It is a global because the source is a lambda without
// captures; only the start of an input and op 11 change it, so the same bytes replay with the same
// timing.
uint32_t g_FuzzNow = 0;

bool Finite(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Hears every gesture and checks its record.
class CFuzzGestureListener final : public CHierarchyObject
{
public:
    // All five stages of a gesture share one check, so a bad value is caught at whichever stage
    // first carries it. A tap brings a bare position and no record, so it is checked on its own.
    void OnInputGestureStart(const std::shared_ptr<CWidget>&, SGestureEventInfo* g) override { Check(g); }
    void OnInputGestureUpdate(const std::shared_ptr<CWidget>&, SGestureEventInfo* g) override { Check(g); }
    void OnInputGestureEnd(const std::shared_ptr<CWidget>&, SGestureEventInfo* g) override { Check(g); }
    void OnInputGestureCancel(const std::shared_ptr<CWidget>&, SGestureEventInfo* g) override { Check(g); }
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>&, SGestureEventInfo* g) override { Check(g); }
    void OnInputTap(const std::shared_ptr<CWidget>&, const vec2& position) override
    {
        if (!Finite(position))
            Fuzz::Fail("a tap at a position that is not finite");
    }

private:
    // Needs a record that is not null. The cast below holds only while these four types arrive as
    // SDragGestureEventInfo; a type with another record must not join the condition.
    static void Check(const SGestureEventInfo* g)
    {
        if (!Finite(g->position))
            Fuzz::Fail("a gesture at a position that is not finite");
        if (g->type == GESTURE_DRAG || g->type == GESTURE_SCENE_DRAG || g->type == GESTURE_PINCH ||
            g->type == GESTURE_ROTATION)
        {
            const auto* drag = static_cast<const SDragGestureEventInfo*>(g);
            if (!Finite(drag->offset) || !Finite(drag->delta))
                Fuzz::Fail("a drag, pinch or rotation value that is not finite");
        }
    }
};

struct SReader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Past the end it yields 0 and leaves the position alone, so a record cut short is completed
    // with zeros.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Takes two bytes, kind then base. Kind 0x03 with base 0x10 gives 16 * 4 + 3 * 0.25 = 64.75;
    // kinds 240 to 249 reach down to -1020000.
    float Coordinate()
    {
        // Mostly small steps near a few points, now and then the far or the strange.
        const uint8_t kind = Byte();
        const float base = static_cast<float>(Byte()) * 4.0f;
        if (kind < 240)
            return base + static_cast<float>(kind % 16) * 0.25f;
        if (kind < 250)
            return -base * 1000.0f;
        // Each value is finite, so a value that is not finite must come from later arithmetic:
        // 3.4e38 minus -3.4e38 already overflows a float. Kinds 250 to 255 reach all six entries,
        // 250 % 6 being 4.
        const float odd[] = {1.0e30f, -1.0e30f, 0.0f, 1.0e-30f, 3.4e38f, -3.4e38f};
        return odd[kind % 6];
    }
};
} // namespace

// The lengths are explicit because the bytes hold zeros, at which a plain C string would end; they
// must follow each edit of a literal. The first seed begins with mode 0, then op 1, modifiers 0x10
// % 8 = 0, x = 0 and y = 64.75.
std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Byte 0: the emulation mode index; then records of (op, ...).
    return {std::string("\x00\x01\x10\x20\x00\x03\x10\x22\x00\x02\x10\x22\x00", 13),
            std::string("\x00\x05\x01\x40\x30\x05\x02\x80\x30\x07\x02\x90\x35\x00\x07\x01\x40\x40\x08\x02\x00", 21),
            std::string("\x03\x02\x10\x20\x00\x09\x47\x00\x09\x3e\x00\x0a\x00", 13),
            std::string("\x01\x05\x01\x10\x10\x05\x02\x20\x20\x05\x03\x30\x30\x05\x04\x40\x40\x0b\x0c\x08\x01\x00", 22)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize || size == 0)
        return 0;
    // Installed once per process and before the input service is created; later inputs only set
    // the time back.
    static const bool s_Clock = []
    {
        SetTickSource([] { return g_FuzzNow; });
        return true;
    }();
    (void)s_Clock;
    g_FuzzNow = 1000;
    SReader in{data, size};
    // Eight entries to match the % 8 below; a ninth would stay unreachable until that changes too.
    const int32_t modes[] = {0, 0x12, 0x22, 0x42, 0x11, 0x21, 0x41, 0x14};
    std::shared_ptr<IInput> input = IInput::Create();
    auto source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH);
    input->SetLowLevelSource(source);
    input->SetEmulationMode(modes[in.Byte() % 8]);
    auto listener = std::make_shared<CFuzzGestureListener>();
    std::set<int32_t> every;
    for (int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 22, 23})
        every.insert(type);
    input->GetWidgetsInputManager()->AddListener(listener, every);
    // Taken after the source is handed to the input service, and not used again once the source is
    // detached at the end.
    ILowLevelInput& events = *source->m_Listener;
    int guard = 0;
    // At most 4095 records run, which bounds the time of one input.
    while (in.at < in.size && ++guard < 4096)
    {
        const uint8_t op = in.Byte() % 14;
        // Read for every op, even those that ignore it, so each record starts with the same two
        // bytes.
        const int32_t modifiers = in.Byte() % 8;
        switch (op)
        {
        case 0:
            input->Update(nullptr);
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            // The op numbers are shared with PlayPointerEvent's cases, so both switches must
            // change together. Finger numbers run from 0 to 5.
            Fuzz::PlayPointerEvent(in, events, op, modifiers, 6);
            break;
        case 9:
            // The signed cast also gives negative codes: 0x47 becomes 142, 0xFF becomes -2. KeyUp
            // maps bytes alike, so one byte can press and release the same key.
            events.KeyDown(static_cast<int8_t>(in.Byte()) * 2, modifiers);
            break;
        case 10:
            events.KeyUp(static_cast<int8_t>(in.Byte()) * 2, modifiers);
            break;
        case 11:
            g_FuzzNow += static_cast<uint32_t>(in.Byte()) * 8;
            break;
        case 12:
            // The largest value is 255 << 23 = 2139095040, which still fits int32_t; a shift of 24
            // would not.
            events.Character(static_cast<int32_t>(in.Byte()) << (in.Byte() % 24));
            break;
        default:
            in.Byte() % 2 ? events.ApplicationActivated() : events.PointerLeave();
            break;
        }
        // Checked after each record, not just after updates, so a failure points at the event that
        // caused it.
        if (!Finite(input->GetPointerPosition()) || !Finite(input->GetLastInputPosition()))
            Fuzz::Fail("a pointer position that is not finite");
    }
    // Handles what arrived since the last op 0, while the source is still attached.
    input->Update(nullptr);
    input->SetLowLevelSource(nullptr);
    return 0;
}
