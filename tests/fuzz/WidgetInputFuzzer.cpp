// Random event sequences through the input service into a scene of widgets: overlapping widgets that take
// taps, drags and grabs (by click, by a quick short drag, and by tap on a touch screen, with the drag proxy
// over an inventory icon), some of them moved, hidden, disabled or destroyed while the input runs. Nothing
// may crash, and once the input is reset outside a frame no widget may stay dragged or grabbed: every widget
// is back on its own layer and can be hit again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/Clock.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/InputFuzzSupport.h"

using namespace Tovra;

namespace
{
uint32_t g_WidgetFuzzNow = 0;

// The gesture kinds a widget of the scene expects, by its index.
const std::set<int32_t> kExpectations[] = {
    {GESTURE_TAP},
    {GESTURE_TAP, GESTURE_DRAG},
    {GESTURE_TAP, GESTURE_DRAG, GESTURE_GRAB},
    {GESTURE_GRAB},
    {GESTURE_TAP, GESTURE_PINCH, GESTURE_ROTATION},
    {GESTURE_LONG_PRESS, GESTURE_FLICK, GESTURE_DRAG},
};

// A widget of the fuzzed scene: what it expects comes from the input, and some are picked up by a tap.
class CFuzzWidget final : public CWidget
{
    TV_RTTI_CLASS(CFuzzWidget, CWidget)

public:
    void GetExpectedGestures(std::set<int32_t>& gestures) override
    {
        gestures.insert(m_Expected.begin(), m_Expected.end());
    }
    bool IsTouchGrabDisabled() const override { return m_TouchGrab; }
    int32_t GetGestureOptions() const override { return m_Options; }
    void GrabEnd(SGrabGestureEventInfo& gesture) override
    {
        CWidget::GrabEnd(gesture);
        gesture.dropPending = m_KeepGrab;
    }

    std::set<int32_t> m_Expected;
    bool m_TouchGrab = false;
    bool m_KeepGrab = false;
    int32_t m_Options = 0;
};

TV_RTTI_IMPLEMENT(CFuzzWidget, 0)

bool CFuzzWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Every widget named "Item..." is an inventory item; the icon is the scene's "Icon".
class CFuzzHeldItems final : public IHeldItemSource
{
public:
    bool IsItemObject(const CWidget& widget) const override { return widget.GetName().rfind("Item", 0) == 0; }
    std::shared_ptr<CHierarchyObject2D> GetGrabbedItemIcon() const override { return m_Icon.lock(); }
    std::weak_ptr<CHierarchyObject2D> m_Icon;
};

// Hears everything, checking the positions it is given.
class CFuzzWidgetListener final : public CHierarchyObject
{
public:
    void OnInputMouseMove(const std::shared_ptr<CWidget>&, const vec2& position, int32_t) override
    {
        Check(position);
    }
    void OnInputClick(const std::shared_ptr<CWidget>&, const vec2& position, int32_t) override
    {
        Check(position);
    }
    void OnInputTap(const std::shared_ptr<CWidget>&, const vec2& position) override { Check(position); }
    void OnInputGestureStart(const std::shared_ptr<CWidget>&, SGestureEventInfo* g) override
    {
        Check(g->position);
    }
    void OnInputGestureEnd(const std::shared_ptr<CWidget>&, SGestureEventInfo* g) override
    {
        Check(g->position);
    }

private:
    static void Check(const vec2& position)
    {
        if (std::isnan(position.x) || std::isnan(position.y))
            Fuzz::Fail("an input position that is not a number");
    }
};

struct SFuzzReader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Mostly points over the scene (widgets lie within 0 to 400), now and then far away.
    float Coordinate()
    {
        const uint8_t kind = Byte();
        const float base = static_cast<float>(Byte()) * 2.0f;
        if (kind < 248)
            return base + static_cast<float>(kind % 8) * 0.5f;
        return kind % 2 ? -5000.0f : 1.0e7f;
    }
};

constexpr int kWidgets = 8;
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Bytes 0 to 7: each widget's kind; then records of (op, ...).
    return {
        // A click on the first widget.
        std::string(
            "\x00\x01\x02\x03\x04\x05\x12\x0a\x02\x00\x00\x14\x00\x14\x00\x03\x00\x00\x14\x00\x14\x00\x00",
            23),
        // A press, a quick short move and the release on a grab-capable widget, then a move.
        std::string(
            "\x02\x02\x02\x02\x02\x02\x02\x02\x02\x00\x00\x10\x00\x10\x00\x01\x00\x00\x20\x00\x10\x03\x00"
            "\x00\x20\x00\x10\x00\x00\x01\x00\x00\x60\x00\x30\x00\x00",
            37),
        // A touch tap on a tap-grab item, a tap elsewhere, a drag.
        std::string(
            "\x13\x01\x02\x03\x04\x05\x01\x01\x05\x00\x01\x00\x10\x00\x10\x07\x00\x01\x00\x10\x00\x10\x00"
            "\x00\x0b\x00\x40\x05\x00\x02\x00\x60\x00\x60\x06\x00\x02\x00\x90\x00\x60\x00\x00",
            43)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize || size == 0)
        return 0;
    static const bool s_Clock = []
    {
        SetTickSource([] { return g_WidgetFuzzNow; });
        return true;
    }();
    (void)s_Clock;
    g_WidgetFuzzNow = 1000;
    SFuzzReader in{data, size};

    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CFuzzWidget>> widgets;
    std::vector<int32_t> layers;
    for (int i = 0; i < kWidgets; ++i)
    {
        const uint8_t kind = in.Byte();
        const std::string name = (kind & 0x10) ? "Item" + std::to_string(i) : "W" + std::to_string(i);
        auto widget = hierarchy->CreateObject<CFuzzWidget>(name, nullptr);
        widget->m_Expected = kExpectations[(kind & 0x0f) % std::size(kExpectations)];
        widget->m_TouchGrab = (kind & 0x10) != 0;
        widget->m_KeepGrab = (kind & 0x20) != 0;
        widget->m_Options = (kind & 0x40) ? CWidget::kNoFastGrabOption : 0;
        // Overlapping squares along the diagonal.
        widget->SetPosition(vec2{static_cast<float>(i) * 40.0f, static_cast<float>(i) * 30.0f});
        widget->SetWidth(100.0f);
        widget->SetHeight(100.0f);
        widgets.push_back(widget);
        layers.push_back(widget->GetLayer());
    }
    auto icon = hierarchy->CreateObject<CWidget>("Icon", nullptr);
    icon->SetPosition(vec2{300.0f, 400.0f});
    auto items = std::make_shared<CFuzzHeldItems>();
    items->m_Icon = icon;

    std::shared_ptr<IInput> input = IInput::Create();
    auto source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH);
    input->SetLowLevelSource(source);
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> inputScope;
    inputScope.emplace(SceneServices().m_HierarchyInput, input);
    auto manager = std::static_pointer_cast<CWidgetsInputManager>(input->GetWidgetsInputManager());
    manager->SetHeldItemSource(items);
    auto listener = std::make_shared<CFuzzWidgetListener>();
    manager->AddListener(listener, {GESTURE_DRAG, GESTURE_PINCH});
    ILowLevelInput& events = *source->m_Listener;
    int guard = 0;
    while (in.at < in.size && ++guard < 4096)
    {
        const uint8_t op = in.Byte() % 16;
        const int32_t modifiers = in.Byte() % 8;
        switch (op)
        {
        case 0:
            input->Update(hierarchy);
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            Fuzz::PlayPointerEvent(in, events, op, modifiers, 3);
            break;
        case 9:
            events.KeyDown(static_cast<int32_t>(in.Byte() % 136), modifiers);
            break;
        case 10:
            events.KeyUp(static_cast<int32_t>(in.Byte() % 136), modifiers);
            break;
        case 11:
            g_WidgetFuzzNow += static_cast<uint32_t>(in.Byte()) * 4;
            break;
        case 12:
        {
            // Content changes a widget between frames.
            CFuzzWidget& widget = *widgets[in.Byte() % kWidgets];
            switch (in.Byte() % 5)
            {
            case 0:
                widget.SetPosition(vec2{in.Coordinate(), in.Coordinate()});
                break;
            case 1:
                widget.SetVisible(!widget.IsVisible());
                break;
            case 2:
                widget.SetEnabled(!widget.IsEnabled());
                break;
            case 3:
                widget.SetNoInput(!widget.IsInputEnabled());
                break;
            default:
                manager->SimulateGrab(widgets[in.Byte() % kWidgets], in.Byte() % 2 != 0);
                break;
            }
            break;
        }
        case 13:
        {
            // A widget goes, as a level's object does when it is used up.
            const size_t index = in.Byte() % kWidgets;
            if (widgets[index]->GetHierarchy())
                hierarchy->DestroyObject(widgets[index]);
            break;
        }
        case 14:
        {
            IActiveWidgetsFilter& filter = *manager->GetActiveWidgetsFilter();
            const int32_t id = in.Byte() % 12;
            switch (in.Byte() % 4)
            {
            case 0:
                filter.AddBlockedClass("CWidget", id);
                break;
            case 1:
                filter.AddAllowedObject(*widgets[in.Byte() % kWidgets], id);
                break;
            case 2:
                filter.SetGestures({GESTURE_TAP}, id);
                break;
            default:
                filter.ClearFilter(id);
                break;
            }
            break;
        }
        default:
            in.Byte() % 2 ? manager->RequestReset() : events.PointerLeave();
            break;
        }
    }
    input->Update(hierarchy);
    // Outside a frame the reset takes effect at once: nothing may stay open on any widget.
    manager->Reset();
    manager->GetActiveWidgetsFilter()->ClearAll();
    for (int i = 0; i < kWidgets; ++i)
    {
        if (!widgets[i]->GetHierarchy())
            continue;
        if (!manager->GetActiveWidgetsFilter()->IsWidgetAllowed(widgets[i].get()))
            Fuzz::Fail("a widget stays dragged or grabbed after the reset");
        if (widgets[i]->GetLayer() != layers[static_cast<size_t>(i)])
            Fuzz::Fail("a widget stays on the dragging layer after the reset");
    }
    std::vector<std::shared_ptr<SActiveGesturesInfo>> active;
    manager->GetActiveGestures(active);
    if (!active.empty())
        Fuzz::Fail("gestures stay active after the reset");
    inputScope.reset();
    input->SetLowLevelSource(nullptr);
    manager.reset();
    input.reset();
    hierarchy->Finalize();
    return 0;
}
