#include "core/Source/NiloServices/IInput.h"

#include "platform/Source/Host/LowLevelInput.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
namespace
{
// The listener a source reports to. Sources call it from the thread that pumps window events, the frame
// takes the count on the main thread: one lock keeps both sides whole.
class CInputEventQueue final : public ILowLevelInput
{
public:
    void DevicesChanged() override { Count(); }
    void KeyDown(int32_t, int32_t) override { Count(); }
    void KeyUp(int32_t, int32_t) override { Count(); }
    void Character(int32_t) override { Count(); }
    void MouseButtonDown(const vec2& position, int32_t, int32_t) override { Move(position); }
    void MouseButtonUp(const vec2& position, int32_t, int32_t) override { Move(position); }
    void MouseMove(const vec2& position, int32_t) override { Move(position); }
    void MouseWheel(float, int32_t) override { Count(); }
    void PointerEnter() override { Count(); }
    void PointerLeave() override { Count(); }
    void TouchBegin(int32_t, const vec2& position, bool) override { Move(position); }
    void TouchEnd(int32_t, const vec2& position, bool) override { Move(position); }
    void TouchMove(int32_t, const vec2& position, bool) override { Move(position); }
    void TouchCancel(int32_t, const vec2&, bool) override { Count(); }
    void ApplicationActivated() override { Count(); }
    void ApplicationDeactivated() override { Count(); }
    bool IsCheatModeEnabled() override { return false; }

    vec2 GetPointer() const
    {
        ScopedLock lock(m_Lock);
        return m_Pointer;
    }
    uint32_t Take()
    {
        ScopedLock lock(m_Lock);
        const uint32_t count = m_Queued;
        m_Queued = 0;
        return count;
    }

private:
    void Count()
    {
        ScopedLock lock(m_Lock);
        ++m_Queued;
    }
    void Move(const vec2& position)
    {
        ScopedLock lock(m_Lock);
        m_Pointer = position;
        ++m_Queued;
    }

    mutable CriticalSection m_Lock;
    vec2 m_Pointer;
    uint32_t m_Queued = 0;
};

class CNewInput final : public IInput
{
public:
    CNewInput() : m_Queue(std::make_shared<CInputEventQueue>()) {}
    ~CNewInput() override
    {
        if (std::shared_ptr<ILowLevelInputSource> source = m_Source.lock())
            source->SetListener(nullptr);
    }

    void SetLowLevelSource(const std::shared_ptr<ILowLevelInputSource>& source) override
    {
        if (std::shared_ptr<ILowLevelInputSource> old = m_Source.lock())
            old->SetListener(nullptr);
        m_Source = source;
        if (source)
            source->SetListener(m_Queue);
    }
    std::shared_ptr<ILowLevelInputSource> GetLowLevelSource() const override { return m_Source.lock(); }
    vec2 GetPointerPosition() const override { return m_Queue->GetPointer(); }
    uint32_t Update() override
    {
        if (std::shared_ptr<ILowLevelInputSource> source = m_Source.lock())
            source->Poll();
        return m_Queue->Take();
    }

private:
    std::shared_ptr<CInputEventQueue> m_Queue;
    std::weak_ptr<ILowLevelInputSource> m_Source;
};
} // namespace

std::shared_ptr<IInput> IInput::Create()
{
    return std::make_shared<CNewInput>();
}
} // namespace Tovra
