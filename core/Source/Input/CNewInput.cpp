/*
 * Joins a platform input source to the widgets through one service object that is updated once a
 * frame. The source feeds a shared queue of event records; Update takes that queue as a batch and
 * passes it to the input state together with the widgets manager, and the key, button and pointer
 * queries read the resulting state. Every use of the source locks a weak pointer, so a source that
 * has gone away yields plain defaults. Changing the source, the devices or the emulation mode
 * resets the state first. Initialize must run before any other method, because it creates the
 * queue and the manager that the others dereference.
 */
#include <algorithm>
#include <vector>

#include "core/Source/Input/CInputState.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/InputKeys.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
// Maps window pixels to scene coordinates: subtract the offset, then scale. With offset 10 and
// scale 2, a window x of 60 becomes 100.
vec2 CInputPositionsTransformer::Transform(const vec2& windowPosition)
{
    const vec2 q{(windowPosition.x - m_Offset.x) * m_Scale.x, (windowPosition.y - m_Offset.y) * m_Scale.y};
    // Tested on the unclamped point, since after clamping an outside point could look inside. The
    // upper edges are exclusive, so a point exactly on m_InsideMax counts as outside.
    m_LastInside = m_InsideMin.x <= q.x && q.x < m_InsideMax.x && m_InsideMin.y <= q.y && q.y < m_InsideMax.y;
    vec2 result = q;
    result.x = std::max(std::min(result.x, m_ClampMax.x), m_ClampMin.x);
    result.y = std::max(std::min(result.y, m_ClampMax.y), m_ClampMin.y);
    return result;
}

// Undoes the offset and scale but not the clamping, so a point that Transform clamped does not
// come back to where it started. A zero scale cannot be divided by, so the offset is returned
// instead.
vec2 CInputPositionsTransformer::InverseTransform(const vec2& scenePosition) const
{
    if (m_Scale.x == 0.0f || m_Scale.y == 0.0f)
        return m_Offset;
    return vec2{scenePosition.x / m_Scale.x + m_Offset.x, scenePosition.y / m_Scale.y + m_Offset.y};
}

namespace
{
bool HasOneBit(int32_t nibble)
{
    // Clearing the lowest set bit leaves nothing when there was only one: 0100 & 0011 is 0, while
    // 0110 & 0101 is 0100. Zero would pass that test too, hence the separate check.
    return nibble != 0 && (nibble & (nibble - 1)) == 0;
}

class CNewInput final : public IInput, public ILowLevelInputOwner
{
public:
    // The members declared after m_State do not exist yet at this point, so the state's
    // constructor must not reach them through this pointer.
    CNewInput() : m_State(this) {}
    ~CNewInput() override
    {
        if (std::shared_ptr<ILowLevelInputSource> source = m_Source.lock())
            source->SetListener(nullptr);
    }

    // Kept apart from the constructor because the queue needs a weak pointer to this object, and
    // that exists only once a shared pointer owns it. The queue's link back is weak, since this
    // object owns the queue and a strong link would keep both alive forever.
    bool Initialize(const std::weak_ptr<CNewInput>& self)
    {
        m_Self = self;
        m_LastActivityMs = 0;
        m_Devices = 0;
        m_EmulationMode = 0;
        m_Queue = std::make_shared<CLowLevelInput>(std::weak_ptr<ILowLevelInputOwner>(self.lock()));
        m_Manager = CWidgetsInputManager::Create();
        return true;
    }

    // ILowLevelInputOwner
    vec2 GetSourceWindowSize() const override
    {
        std::shared_ptr<ILowLevelInputSource> source = m_Source.lock();
        return source ? source->GetWindowSize() : vec2{};
    }

    // IInput
    void SetLowLevelSource(const std::shared_ptr<ILowLevelInputSource>& source) override
    {
        std::shared_ptr<ILowLevelInputSource> old = m_Source.lock();
        // Setting the same source again skips the detach and simply registers the queue once more
        // through AttachSource.
        if (old && old != source)
            old->SetListener(nullptr);
        m_Source = source;
        AttachSource();
    }
    std::shared_ptr<ILowLevelInputSource> GetLowLevelSource() const override { return m_Source.lock(); }
    bool HasLowLevelSource() const override { return !m_Source.expired(); }
    std::shared_ptr<IWidgetsInputManager> GetWidgetsInputManager() const override { return m_Manager; }
    IWidgetsInputManager* GetWidgetsInputManagerPtr() const override { return m_Manager.get(); }
    void Reset() override
    {
        m_State.Reset(false);
        m_Manager->Reset();
    }
    void AttachSource() override
    {
        // Runs even when there is no source, so no key, button or touch held on the previous
        // devices stays down.
        Reset();
        if (std::shared_ptr<ILowLevelInputSource> source = m_Source.lock())
        {
            m_Devices = source->GetDevices();
            source->SetListener(m_Queue);
        }
        else
        {
            m_Devices = 0;
        }
    }
    int32_t GetDevices() const override { return m_Devices; }
    // The source's preference is asked for only when both mouse and touch are available, and an
    // answer of zero means no preference. Touch is the answer whenever the mouse is not available,
    // even if there is no touch device either.
    int32_t GetPrimaryDevice() const override
    {
        std::shared_ptr<ILowLevelInputSource> source = m_Source.lock();
        if (source && IsMouseAvailable() && IsTouchAvailable())
        {
            if (const int32_t preferred = source->GetPreferredDevice())
                return preferred;
        }
        return IsMouseAvailable() ? INPUT_DEVICE_MOUSE : INPUT_DEVICE_TOUCH;
    }
    bool IsMouseAvailable() const override
    {
        // While touches are made from the mouse, the mouse itself is reported as absent and touch
        // as present, whatever the device bits say.
        return (m_Devices & INPUT_DEVICE_MOUSE) != 0 && (m_EmulationMode & EMULATE_TOUCH_FROM_MOUSE) == 0;
    }
    bool HasPhysicalKeyboard() const override { return (m_Devices & 2) != 0; }
    bool HasOnScreenKeyboard() const override { return (m_Devices & 4) != 0; }
    bool HasKeyboard() const override { return (m_Devices & 6) != 0; }
    bool IsTouchAvailable() const override
    {
        return (m_Devices & INPUT_DEVICE_TOUCH) != 0 || (m_EmulationMode & EMULATE_TOUCH_FROM_MOUSE) != 0;
    }
    bool HasDevice16() const override { return (m_Devices & 16) != 0; }
    // Zero turns emulation off. Otherwise the low four bits choose the device and the next four
    // the manner, with exactly one bit set in each: 0x22 is accepted, 0x23 and 0x32 are refused
    // and leave the old mode in place.
    void SetEmulationMode(int32_t mode) override
    {
        if (mode == m_EmulationMode)
            return;
        if (mode != 0)
        {
            if (!HasOneBit(mode & 0x0F))
            {
                TV_LOG_ERROR(1, "None or more than one device for emulation are selected.");
                return;
            }
            if (!HasOneBit((mode >> 4) & 0x0F) || (mode & ~0xFF) != 0)
            {
                TV_LOG_ERROR(1, "Invalid input emulation mode was selected.");
                return;
            }
            // A missing device only earns a warning; the mode is still applied.
            if ((mode & 0x0F) == EMULATE_MOUSE_FROM_TOUCH && !IsTouchAvailable())
                TV_LOG_WARNING(1, "Mouse can only be emulated from touch input device, but such is not "
                                  "available. Events will not be generated.");
            if ((mode & 0x0F) == EMULATE_TOUCH_FROM_MOUSE && !IsMouseAvailable())
                TV_LOG_WARNING(1, "Touch input can only be emulated from mouse device, but such is not "
                                  "available. Events will not be generated.");
        }
        Reset();
        m_EmulationMode = mode;
    }
    int32_t GetEmulationMode() const override { return m_EmulationMode; }
    bool ShowKeyboard(const SKeyboardRequest* request) override
    {
        std::shared_ptr<ILowLevelInputSource> source = m_Source.lock();
        m_KeyboardShown = source && source->ShowKeyboard(request);
        return m_KeyboardShown;
    }
    void HideKeyboard() override
    {
        m_KeyboardShown = false;
        if (std::shared_ptr<ILowLevelInputSource> source = m_Source.lock())
            source->HideKeyboard();
    }
    // Repeats the outcome of the last ShowKeyboard or HideKeyboard call; the source is not asked.
    bool IsKeyboardShown() const override { return m_KeyboardShown; }
    bool IsCursorInWindow() const override
    {
        std::shared_ptr<ILowLevelInputSource> source = m_Source.lock();
        return source && source->IsCursorInWindow();
    }
    bool IsKeyDown(int32_t key) const override
    {
        int32_t button = -1;
        // Key codes that stand for mouse buttons are answered from the button state. WasKeyPressed
        // and WasKeyReleased redirect in the same way.
        if (Tovra::KeyToMouseButton(key, button))
            return m_State.IsButtonDown(button);
        return m_State.IsKeyDown(key);
    }
    IInputPositionsTransformer* GetPositionsTransformer() override { return &m_Transformer; }
    std::string GetKeyName(int32_t key) const override { return Tovra::GetKeyName(key); }
    char KeyToChar(int32_t key) const override { return Tovra::KeyToChar(key); }
    uint32_t KeyToSymbol(int32_t key) const override { return Tovra::KeyToSymbol(key); }
    int32_t CharToKey(char character) const override { return Tovra::CharToKey(character); }
    int32_t MouseButtonToKey(int32_t button) const override { return Tovra::MouseButtonToKey(button); }
    bool KeyToMouseButton(int32_t key, int32_t& button) const override
    {
        return Tovra::KeyToMouseButton(key, button);
    }
    void ResetState(bool keepModifiers) override
    {
        m_State.Reset(keepModifiers);
        m_Manager->Reset();
    }
    bool WasLastInside() const override { return m_Transformer.WasLastInside(); }
    void Update(const std::shared_ptr<IHierarchy>& root) override
    {
        // Polled before the queue is taken, so whatever the source delivers during the poll is
        // handled in this frame.
        if (std::shared_ptr<ILowLevelInputSource> source = m_Source.lock())
            source->Poll();
        // A new root gets a clean state before the batch is processed, so nothing held over the
        // old widgets carries into the new ones.
        if (!m_Manager->HasRoot(root))
        {
            m_Manager->SetRoot(root);
            ResetState(false);
        }
        if (m_Queue->IsActivationPending())
        {
            // Enabled before the flag is cleared, so another thread never finds the queue disabled
            // with no activation pending.
            m_Queue->SetEnabled(true);
            m_Queue->SetActivationPending(false);
        }
        m_Queue->TakeEvents(m_Batch);
        // The newest record carries the time it came at; the clock is read only to let an idle spell end.
        if (!m_Batch.empty())
        {
            const uint32_t newest = m_Batch.back().touch.timeMs;
            // Zero is reserved for the idle state, so a record stamped 0 is stored as 1.
            m_LastActivityMs = newest == 0 ? 1 : newest;
        }
        else if (m_LastActivityMs != 0 && GetTickMs() - m_LastActivityMs > 500)
        {
            m_LastActivityMs = 0; // the host keeps no named "Input" object to release on Linux
        }
        // Called with an empty batch too, so the state gets its turn every frame.
        m_State.ProcessInputChanges(m_Batch, m_Manager.get(), m_Manager);
        // The storage goes back to the queue at the next take, so a steady frame allocates nothing.
        m_Batch.clear();
    }
    int32_t GetModifiers() const override
    {
        return (IsAltDown() ? MODIFIER_ALT : 0) | (IsShiftDown() ? MODIFIER_SHIFT : 0) |
               (IsControlDown() ? MODIFIER_CONTROL : 0);
    }
    bool IsAltDown() const override { return m_State.IsKeyDown(kKeyAltCode); }
    bool IsControlDown() const override { return m_State.IsKeyDown(kKeyControlCode); }
    bool IsShiftDown() const override { return m_State.IsKeyDown(kKeyShiftCode); }
    bool WasKeyPressed(int32_t key) const override
    {
        int32_t button = -1;
        if (Tovra::KeyToMouseButton(key, button))
            return m_State.WasButtonPressed(button);
        return m_State.WasKeyPressed(key);
    }
    bool WasKeyReleased(int32_t key) const override
    {
        int32_t button = -1;
        if (Tovra::KeyToMouseButton(key, button))
            return m_State.WasButtonReleased(button);
        return m_State.WasKeyReleased(key);
    }
    vec2 GetPointerPosition() const override { return m_State.GetPointerPosition(); }
    const vec2& GetLastInputPosition() const override { return m_State.GetLastInputPosition(); }
    bool HasActiveTouches() const override { return m_State.HasActiveTouches(); }

private:
    std::weak_ptr<CNewInput> m_Self;
    // Weak, so the service never keeps a source alive; the owner of the source decides its
    // lifetime.
    std::weak_ptr<ILowLevelInputSource> m_Source;
    std::shared_ptr<CLowLevelInput> m_Queue;
    int32_t m_Devices = 0;
    int32_t m_EmulationMode = 0;
    CInputState m_State;
    std::shared_ptr<CWidgetsInputManager> m_Manager;
    bool m_KeyboardShown = false;
    CInputPositionsTransformer m_Transformer;
    // Zero while idle, otherwise the time of the newest record. Update clears it after more than
    // 500 ms without events.
    uint32_t m_LastActivityMs = 0;
    std::vector<SLowLevelInputEvent> m_Batch;
};
} // namespace

std::shared_ptr<IInput> IInput::Create()
{
    // Two steps, because the object has to be owned by a shared pointer before Initialize can hand
    // out weak ones.
    auto input = std::make_shared<CNewInput>();
    if (!input->Initialize(input))
        return nullptr;
    return input;
}
} // namespace Tovra
