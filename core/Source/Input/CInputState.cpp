#include "core/Source/Input/CInputState.h"

#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/Cursor/CCursor.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
namespace
{
constexpr int32_t kMouseTouchId = -2;

CCursor* RootCursor()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment ? dynamic_cast<CCursor*>(SceneServices().m_Cursor.get()) : nullptr;
}
} // namespace

vec2 CInputState::Transform(const vec2& position) const
{
    IInputPositionsTransformer* transformer = m_Input ? m_Input->GetPositionsTransformer() : nullptr;
    return transformer ? transformer->Transform(position) : position;
}

void CInputState::ProcessInputChanges(const std::vector<SLowLevelInputEvent>& events,
                                      const std::shared_ptr<CWidgetsInputManager>& managerHolder)
{
    CWidgetsInputManager* manager = managerHolder.get();
    m_PreviousPointerPosition = m_PointerPosition;
    for (int32_t i = 0; i < 3; ++i)
    {
        m_ButtonPressed[i] = false;
        m_ButtonReleased[i] = false;
    }
    for (SKeyState& key : m_Keys)
    {
        key.pressed = false;
        key.released = false;
    }
    if (manager)
        manager->BeginFrame();
    if (events.empty())
    {
        const uint32_t now = GetTickMs();
        // A copy: a listener may reset the state, and with it the sequences, while one updates.
        const std::map<int32_t, std::shared_ptr<CGestureSequence>> sequences = m_Sequences;
        for (const auto& entry : sequences)
            entry.second->Update(now);
        if (m_PointerInside && manager)
            manager->RefreshHover(now);
    }
    else
    {
        for (const SLowLevelInputEvent& event : events)
            ProcessEvent(event, manager);
    }
    if (manager)
        manager->EndFrame();
    RemoveFinishedSequences(manager);
}

void CInputState::ProcessEvent(const SLowLevelInputEvent& raw, CWidgetsInputManager* manager)
{
    SLowLevelInputEvent event = raw;
    event.position = Transform(event.position);
    if (event.kind == INPUT_EVENT_TOUCH)
        event.touch.position = Transform(event.touch.position);
    const int32_t modifiers = event.touch.modifiers;
    auto actAsMouseTouch = [&](int32_t phase)
    {
        STouchInfo touch = event.touch;
        touch.id = kMouseTouchId;
        touch.phase = phase;
        touch.position = event.position;
        ProcessTouch(touch, manager);
    };
    switch (event.kind)
    {
    case INPUT_EVENT_TOUCH:
        m_LastInputPosition = event.touch.position;
        ProcessTouch(event.touch, manager);
        if (!m_FirstTouchReported)
        {
            if (SceneServices().m_Environment != nullptr)
            {
                if (std::shared_ptr<CEventReporter> reporter = SceneServices().m_EventReporter)
                    reporter->NotifyFirstTouch();
            }
            m_FirstTouchReported = true;
        }
        break;
    case INPUT_EVENT_MOUSE_MOVE:
        m_LastInputPosition = m_PointerPosition = event.position;
        if (manager)
            manager->HandleMouseMove(event.position, modifiers);
        if (m_ButtonDown[0])
            actAsMouseTouch(TOUCH_MOVED);
        break;
    case INPUT_EVENT_MOUSE_DOWN:
    case INPUT_EVENT_MOUSE_UP:
    {
        const bool down = event.kind == INPUT_EVENT_MOUSE_DOWN;
        m_LastInputPosition = m_PointerPosition = event.position;
        if (event.button >= 0 && event.button <= 2)
        {
            m_ButtonDown[event.button] = down;
            (down ? m_ButtonPressed : m_ButtonReleased)[event.button] = true;
        }
        if (manager)
        {
            manager->HandleMouseMove(event.position, modifiers);
            if (down)
                manager->HandleMouseButtonDown(event.position, event.button, modifiers);
            else
                manager->HandleMouseButtonUp(event.position, event.button, modifiers);
        }
        if (event.button == 0)
            actAsMouseTouch(down ? TOUCH_BEGAN : TOUCH_ENDED);
        break;
    }
    case INPUT_EVENT_WHEEL:
        if (manager)
            manager->HandleMouseWheel(m_PointerPosition, event.wheelDelta, modifiers);
        break;
    case INPUT_EVENT_POINTER_ENTER:
        PointerEntered();
        break;
    case INPUT_EVENT_POINTER_LEAVE:
        PointerLeft();
        break;
    case INPUT_EVENT_KEY_DOWN:
        SyncModifiers(modifiers, manager);
        if (!IsKeyDown(event.key))
            PressKey(event.key, manager);
        break;
    case INPUT_EVENT_KEY_UP:
        SyncModifiers(modifiers, manager);
        if (IsKeyDown(event.key))
            ReleaseKey(event.key, manager);
        break;
    case INPUT_EVENT_CHARACTER:
        if (manager)
            manager->HandleCharacter(event.character);
        break;
    default:
        break;
    }
}

void CInputState::PointerEntered()
{
    if (m_PointerInside)
        return;
    m_PointerInside = true;
    if (CCursor* cursor = RootCursor())
        cursor->OnPointerEnter();
}

void CInputState::PointerLeft()
{
    if (!m_PointerInside)
        return;
    m_PointerInside = false;
    if (CCursor* cursor = RootCursor())
        cursor->OnPointerLeave();
}

int32_t CInputState::ModifiersFromKeys() const
{
    return (m_Keys[kKeyAltCode].down ? MODIFIER_ALT : 0) | (m_Keys[kKeyShiftCode].down ? MODIFIER_SHIFT : 0) |
           (m_Keys[kKeyControlCode].down ? MODIFIER_CONTROL : 0);
}

void CInputState::PressKey(int32_t key, CWidgetsInputManager* manager)
{
    if (!HasKeySlot(key))
        return;
    m_Keys[key].down = true;
    m_Keys[key].pressed = true;
    if (manager)
        manager->HandleKeyDown(key, ModifiersFromKeys());
}

void CInputState::ReleaseKey(int32_t key, CWidgetsInputManager* manager)
{
    if (!HasKeySlot(key))
        return;
    m_Keys[key].down = false;
    m_Keys[key].released = true;
    if (manager)
        manager->HandleKeyUp(key, ModifiersFromKeys());
}

void CInputState::SyncModifiers(int32_t bits, CWidgetsInputManager* manager)
{
    const int32_t order[][2] = {
        {MODIFIER_CONTROL, kKeyControlCode}, {MODIFIER_SHIFT, kKeyShiftCode}, {MODIFIER_ALT, kKeyAltCode}};
    for (const auto& modifier : order)
    {
        const bool set = (bits & modifier[0]) != 0;
        if (set && !m_Keys[modifier[1]].down)
            PressKey(modifier[1], manager);
        else if (!set && m_Keys[modifier[1]].down)
            ReleaseKey(modifier[1], manager);
    }
}

void CInputState::TrackTouch(STouchInfo& touch)
{
    touch.modifiers = 0;
    auto known = m_ActiveTouches.find(touch.id);
    const bool alive = touch.phase == TOUCH_BEGAN || touch.phase == TOUCH_MOVED;
    if (known == m_ActiveTouches.end())
    {
        touch.previousPosition = touch.position;
        touch.velocity = vec2{};
        if (alive)
            m_ActiveTouches[touch.id] = touch;
        return;
    }
    touch.previousPosition = known->second.position;
    const float dt = static_cast<float>(touch.timeMs - known->second.timeMs) / 1000.0f;
    touch.velocity = dt > 0.00001f ? (touch.position - touch.previousPosition) * (1.0f / dt) : vec2{};
    if (alive)
        known->second = touch;
    else
        m_ActiveTouches.erase(known);
}

void CInputState::ProcessTouch(STouchInfo touch, CWidgetsInputManager* manager)
{
    TrackTouch(touch);
    auto route = m_TouchSequences.find(touch.id);
    if (route != m_TouchSequences.end())
    {
        auto found = m_Sequences.find(route->second);
        if (found == m_Sequences.end())
            return;
        // Held: a listener may reset the state, and drop the sequence, while it runs.
        const std::shared_ptr<CGestureSequence> sequence = found->second;
        sequence->ProcessTouch(&touch);
        TryDeferredFire(*sequence, manager);
        return;
    }
    if (touch.phase != TOUCH_BEGAN || !manager)
        return;
    const int32_t id = manager->BeginTouchSequence(touch.position, touch.id == kMouseTouchId);
    m_TouchSequences[touch.id] = id;
    std::shared_ptr<CGestureSequence>& slot = m_Sequences[id];
    if (!slot)
        slot = std::make_shared<CGestureSequence>(id, *manager, manager->GetSelf());
    const std::shared_ptr<CGestureSequence> sequence = slot;
    sequence->ProcessTouch(&touch);
}

void CInputState::TryDeferredFire(CGestureSequence& sequence, CWidgetsInputManager* manager)
{
    std::shared_ptr<IGestureRecognizer> deferred = sequence.GetDeferredRecognizer();
    if (!deferred || deferred->GetState() != GESTURE_STATE_READY || !deferred->IsFirePending() || !manager)
        return;
    if (manager->MayFireDeferred(sequence.GetId(), deferred->GetPosition()))
        deferred->Fire();
}

void CInputState::RemoveFinishedSequences(CWidgetsInputManager* manager)
{
    for (auto it = m_Sequences.begin(); it != m_Sequences.end();)
    {
        const bool keep =
            it->second->HasUnfinishedRecognizer() && manager && manager->IsSequenceTracked(it->first);
        if (keep)
        {
            ++it;
            continue;
        }
        const int32_t id = it->first;
        it = m_Sequences.erase(it);
        // Nothing is open on a finished sequence any more: the manager forgets it, so the next touch starts
        // afresh with the listeners registered by then.
        if (manager)
            manager->EndSequence(id);
        for (auto route = m_TouchSequences.begin(); route != m_TouchSequences.end();)
        {
            if (route->second == id)
                route = m_TouchSequences.erase(route);
            else
                ++route;
        }
    }
}

void CInputState::Reset(bool keepModifiers)
{
    for (int32_t key = 0; key < kKeySlotCount; ++key)
    {
        if (keepModifiers && (key == kKeyAltCode || key == kKeyControlCode || key == kKeyShiftCode))
            continue;
        m_Keys[key] = SKeyState{};
    }
    SyncPointer();
    m_ActiveTouches.clear();
    m_Sequences.clear();
    m_TouchSequences.clear();
}

void CInputState::SyncPointer()
{
    vec2 position{-1000.0f, -1000.0f};
    bool inside = false;
    if (std::shared_ptr<ILowLevelInputSource> source = m_Input ? m_Input->GetLowLevelSource() : nullptr)
    {
        if (m_Input->GetEmulationMode() == (EMULATE_TOUCH_FROM_MOUSE | EMULATE_REPLACING))
        {
            inside = true;
        }
        else
        {
            position = Transform(source->GetCursorPosition());
            inside = source->IsCursorInWindow();
        }
    }
    m_PointerPosition = m_PreviousPointerPosition = position;
    for (int32_t i = 0; i < 3; ++i)
    {
        m_ButtonDown[i] = false;
        m_ButtonPressed[i] = false;
        m_ButtonReleased[i] = false;
    }
    if (inside)
        PointerEntered();
    else
        PointerLeft();
}
} // namespace Tovra
