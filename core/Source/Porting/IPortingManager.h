#pragma once
// The engine root's service for everything that differs between target devices: the built-in device
// configurations by id or name, the per-device answers game code asks for, and the active resource groups
// that select per-group values in data files.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IDeviceTypeInfo;

class IPortingManager
{
public:
    IPortingManager() = default;
    virtual ~IPortingManager() = default;
    IPortingManager(const IPortingManager&) = delete;
    IPortingManager& operator=(const IPortingManager&) = delete;

    virtual std::shared_ptr<IDeviceTypeInfo> FindDeviceById(int32_t id) = 0;
    // Byte-for-byte name match; empty for a null or unknown name.
    virtual std::shared_ptr<IDeviceTypeInfo> FindDeviceByName(const char* name) = 0;
    // The index of the candidate that equals the first matching active group, or -1.
    virtual int32_t FindGroupIndex(const std::vector<std::string>& candidates) = 0;
    virtual std::vector<std::shared_ptr<IDeviceTypeInfo>> GetDevices() = 0;
    virtual void SetLabel(const std::string& label) = 0;
    virtual const std::string& GetLabel() = 0;
    // The current device's "DragOffset", mirrored horizontally for a left-handed player.
    virtual vec2 GetDragOffset() = 0;
    virtual bool IsSceneZoomEnabled() = 0;
    // The current device's "Dictionaries" with "," turned into ";"; empty without device or key.
    virtual std::string GetDictionaries() = 0;
    virtual void SetActiveGroups(const std::vector<std::string>& groups) = 0;
    virtual void ResetFlag() = 0;
    virtual bool GetFlag() = 0;
};

// What the porting manager needs of the engine root.
class IPortingEnvironment
{
public:
    virtual ~IPortingEnvironment() = default;
    // The current device; empty before one is set.
    virtual std::shared_ptr<IDeviceTypeInfo> GetDevice() = 0;
    // The current profile's left-handed mode; false without profile manager or profile.
    virtual bool IsLeftHanded() = 0;
};
} // namespace Tovra
