#pragma once
// The engine's single entry point for input. The host attaches the platform's low-level source; once a frame
// the project's update hands the receiving hierarchy to Update, which takes the queued events, turns them
// into key states, touches and gestures and reports them to the widgets input manager and its listeners.
// Game code asks it for key states, the pointer, the emulation mode and the devices.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class ILowLevelInputSource;
class IHierarchy;
struct SKeyboardRequest;

// Maps window pixels to scene coordinates: q = (p - offset) * scale, clamped into the clamp rectangle;
// whether the unclamped q lay inside the inside rectangle is kept for WasLastInside.
class IInputPositionsTransformer
{
public:
    virtual ~IInputPositionsTransformer() = default;
    virtual void SetOffset(const vec2& offset) = 0;
    virtual void SetScale(const vec2& scale) = 0;
    virtual const vec2& GetOffset() const = 0;
    virtual const vec2& GetScale() const = 0;
    virtual void SetClampRect(const vec2& min, const vec2& max) = 0;
    virtual void SetInsideRect(const vec2& min, const vec2& max) = 0;
    virtual const vec2& GetClampMin() const = 0;
    virtual const vec2& GetClampMax() const = 0;
    virtual const vec2& GetInsideMin() const = 0;
    virtual const vec2& GetInsideMax() const = 0;
    virtual bool WasLastInside() const = 0;
    virtual vec2 Transform(const vec2& windowPosition) = 0;
};

class CInputPositionsTransformer final : public IInputPositionsTransformer
{
public:
    void SetOffset(const vec2& offset) override { m_Offset = offset; }
    void SetScale(const vec2& scale) override { m_Scale = scale; }
    const vec2& GetOffset() const override { return m_Offset; }
    const vec2& GetScale() const override { return m_Scale; }
    void SetClampRect(const vec2& min, const vec2& max) override
    {
        m_ClampMin = min;
        m_ClampMax = max;
    }
    void SetInsideRect(const vec2& min, const vec2& max) override
    {
        m_InsideMin = min;
        m_InsideMax = max;
    }
    const vec2& GetClampMin() const override { return m_ClampMin; }
    const vec2& GetClampMax() const override { return m_ClampMax; }
    const vec2& GetInsideMin() const override { return m_InsideMin; }
    const vec2& GetInsideMax() const override { return m_InsideMax; }
    bool WasLastInside() const override { return m_LastInside; }
    vec2 Transform(const vec2& windowPosition) override;
    // The window position that Transform maps onto the scene point (inside the clamp rectangle); a zero
    // scale maps nothing back and answers the offset.
    vec2 InverseTransform(const vec2& scenePosition) const;

private:
    vec2 m_Offset;
    vec2 m_Scale{1.0f, 1.0f};
    vec2 m_ClampMin{-100000.0f, -100000.0f};
    vec2 m_ClampMax{100000.0f, 100000.0f};
    vec2 m_InsideMin{-100000.0f, -100000.0f};
    vec2 m_InsideMax{100000.0f, 100000.0f};
    bool m_LastInside = false;
};

class IInput : public IHierarchyInput
{
public:
    ~IInput() override = default;

    // Makes and initialises the input service.
    static std::shared_ptr<IInput> Create();

    // Replaces the source (the old one loses its listener), keeps the new one weakly and attaches it.
    virtual void SetLowLevelSource(const std::shared_ptr<ILowLevelInputSource>& source) = 0;
    virtual std::shared_ptr<ILowLevelInputSource> GetLowLevelSource() const = 0;
    virtual void Reset() = 0;
    // Resets, then reads the source's devices and installs the queue as its listener.
    virtual void AttachSource() = 0;
    virtual int32_t GetDevices() const = 0;
    virtual int32_t GetPrimaryDevice() const = 0;
    virtual bool IsMouseAvailable() const = 0;
    virtual bool HasPhysicalKeyboard() const = 0;
    virtual bool HasOnScreenKeyboard() const = 0;
    virtual bool HasKeyboard() const = 0;
    virtual bool IsTouchAvailable() const = 0;
    virtual bool HasDevice16() const = 0;
    // 0, or one device bit in the low nibble and one policy bit in the high nibble; anything else is
    // refused with an error and changes nothing.
    virtual void SetEmulationMode(int32_t mode) = 0;
    virtual int32_t GetEmulationMode() const = 0;
    virtual bool ShowKeyboard(const SKeyboardRequest* request) = 0;
    virtual void HideKeyboard() = 0;
    virtual bool IsKeyboardShown() const = 0;
    virtual bool IsCursorInWindow() const = 0;
    // Codes above 134 answer false; 1, 2, 3 answer the mouse buttons.
    virtual bool IsKeyDown(int32_t key) const = 0;
    virtual IInputPositionsTransformer* GetPositionsTransformer() = 0;
    virtual std::string GetKeyName(int32_t key) const = 0;
    virtual char KeyToChar(int32_t key) const = 0;
    virtual uint32_t KeyToSymbol(int32_t key) const = 0;
    virtual int32_t CharToKey(char character) const = 0;
    virtual int32_t MouseButtonToKey(int32_t button) const = 0;
    virtual bool KeyToMouseButton(int32_t key, int32_t& button) const = 0;
    // Once a frame, first thing: the queued events become state, gestures and widget events for the
    // hierarchy; a change of hierarchy resets the state first.
    virtual void Update(const std::shared_ptr<IHierarchy>& root) = 0;
    virtual int32_t GetModifiers() const = 0;
    virtual bool IsAltDown() const = 0;
    virtual bool IsControlDown() const = 0;
    virtual bool IsShiftDown() const = 0;
    virtual bool WasKeyReleased(int32_t key) const = 0;
    virtual vec2 GetPointerPosition() const = 0;
    virtual const vec2& GetLastInputPosition() const = 0;
    virtual bool HasActiveTouches() const = 0;
    // Whether a source is attached, without a hold on it: the cursor asks at each of its changes.
    virtual bool HasLowLevelSource() const { return GetLowLevelSource() != nullptr; }
};
} // namespace Tovra
