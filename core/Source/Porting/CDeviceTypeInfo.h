#pragma once
// The device configuration record and the table of built-in devices the program carries.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Porting/IDeviceTypeInfo.h"

namespace Tovra
{
// Setting keys of the built-in device table.
namespace DeviceKeys
{
inline constexpr const char* kDragOffset = "DragOffset";
inline constexpr const char* kDictionaries = "Dictionaries";
inline constexpr const char* kDPI = "DPI";
inline constexpr const char* kLowResourcesResolution = "LowResourcesResolution";
inline constexpr const char* kMaxVideoSize = "MaxVideoSize";
} // namespace DeviceKeys

class CDeviceTypeInfo : public IDeviceTypeInfo
{
public:
    static std::shared_ptr<CDeviceTypeInfo> Create(int32_t id, const std::string& name,
                                                   const std::string& displayName,
                                                   const std::vector<SDisplayMode>& displayModes,
                                                   int32_t platform);

    CDeviceTypeInfo(int32_t id, const std::string& name, const std::string& displayName,
                    const std::vector<SDisplayMode>& displayModes, int32_t platform);

    int32_t GetId() const override { return m_Id; }
    const char* GetName() const override { return m_Name.c_str(); }
    const char* GetDisplayName() const override { return m_DisplayName.c_str(); }
    int32_t GetPlatform() const override { return m_Platform; }
    const std::vector<SDisplayMode>& GetDisplayModes() const override { return m_DisplayModes; }
    void SetValue(const char* key, const char* value) override;
    const char* GetValue(const char* key) const override;

    // Stores every "key = value" piece of a ";"-separated settings text.
    void SetValuesFromText(const std::string& settings);

private:
    int32_t m_Id;
    std::string m_Name;
    std::string m_DisplayName;
    std::vector<SDisplayMode> m_DisplayModes;
    int32_t m_Platform;
    std::map<std::string, std::string> m_Settings;
};

// The 52 built-in devices in table order, built on the first call; later calls return the same list.
const std::vector<std::shared_ptr<IDeviceTypeInfo>>& GetBuiltInDevices();
// The first built-in device of that exact name, or of that id, in table order; empty when none is. Only
// that record is built (once): it is the same object GetBuiltInDevices lists.
std::shared_ptr<IDeviceTypeInfo> FindBuiltInDeviceByName(const char* name);
std::shared_ptr<IDeviceTypeInfo> FindBuiltInDeviceById(int32_t id);

// Replaces modes with the modes of a text such as "1024x768:1, 1280x768:1". A piece that does not parse is
// logged and skipped.
void ParseDisplayModes(const std::string& text, std::vector<SDisplayMode>& modes);
} // namespace Tovra
