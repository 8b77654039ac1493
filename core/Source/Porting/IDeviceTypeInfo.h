#pragma once
// One target device of the engine: its id, the name it is chosen by, its platform, its display modes and
// textual settings (atlas factors and zoom per scene type, drag offset, dictionaries, DPI, ...). Subsystems
// that adapt to the device read the current one at the moment of use.

#include <cstdint>
#include <vector>

#include "core/Source/Base/NiloEnums.h"

namespace Tovra
{
// One display mode: pixel size and pixel scale (2 for double-density screens).
struct SDisplayMode
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    float m_Scale = 1.0f;
};

class IDeviceTypeInfo
{
public:
    IDeviceTypeInfo() = default;
    virtual ~IDeviceTypeInfo() = default;
    IDeviceTypeInfo(const IDeviceTypeInfo&) = delete;
    IDeviceTypeInfo& operator=(const IDeviceTypeInfo&) = delete;

    virtual int32_t GetId() const = 0;
    // Texts owned by the record.
    virtual const char* GetName() const = 0;
    virtual const char* GetDisplayName() const = 0;
    virtual int32_t GetPlatform() const = 0;
    virtual const std::vector<SDisplayMode>& GetDisplayModes() const = 0;
    // A null key does nothing; a null value stores "". An existing key is overwritten.
    virtual void SetValue(const char* key, const char* value) = 0;
    // Exact, case-sensitive key; null when the key is null or absent. Valid while the record lives.
    virtual const char* GetValue(const char* key) const = 0;
};
} // namespace Tovra
