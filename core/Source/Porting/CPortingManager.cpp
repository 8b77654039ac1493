/*
 * Answers device questions for the engine root and holds the start-up decisions that depend on the
 * device. The find and list methods forward to the built-in configurations, while the drag offset
 * and the dictionaries are read from the environment's current device on each call, so a device
 * change shows at once. The free functions keep no state: they work on the manager or the device
 * record they are given. Only the group lookup depends on an earlier call, the one that sets the
 * active groups.
 */
#include "core/Source/Porting/CPortingManager.h"

#include <algorithm>
#include <cstring>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Porting/CDeviceTypeInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kDefaultDeviceName = "windows";
constexpr float kDefaultScreenDPI = 96.0f;
// The screen size assumed when neither the window nor the device tells one: larger than any threshold.
constexpr float kUnknownScreenSide = 9999.0f;
} // namespace

CPortingManager::CPortingManager(IPortingEnvironment* environment) : m_Environment(environment)
{
}

std::shared_ptr<IDeviceTypeInfo> CPortingManager::FindDeviceById(int32_t id)
{
    return FindBuiltInDeviceById(id);
}

std::shared_ptr<IDeviceTypeInfo> CPortingManager::FindDeviceByName(const char* name)
{
    return FindBuiltInDeviceByName(name);
}

// With active groups {"b", "a"} and candidates {"a", "b"} the answer is 1, because "b" is the
// first active group that matches. Duplicate candidates give the lowest index.
int32_t CPortingManager::FindGroupIndex(const std::vector<std::string>& candidates)
{
    if (candidates.empty())
        return -1;
    // The order of the active groups decides between several matching candidates.
    for (const std::string& group : m_ActiveGroups)
    {
        const auto found = std::find(candidates.begin(), candidates.end(), group);
        if (found != candidates.end())
            return static_cast<int32_t>(found - candidates.begin());
    }
    return -1;
}

std::vector<std::shared_ptr<IDeviceTypeInfo>> CPortingManager::GetDevices()
{
    return GetBuiltInDevices();
}

vec2 CPortingManager::GetDragOffset()
{
    const bool leftHanded = m_Environment && m_Environment->IsLeftHanded();
    vec2 offset;
    // The local shared pointer keeps the record, and so the text it owns, alive until the text is
    // parsed.
    const std::shared_ptr<IDeviceTypeInfo> device = m_Environment ? m_Environment->GetDevice() : nullptr;
    if (device)
    {
        if (const char* text = device->GetValue(DeviceKeys::kDragOffset))
            offset = ParseVec2(text);
    }
    // Only x changes sign: (12, 5) becomes (-12, 5) for a left-handed player.
    return leftHanded ? vec2{-offset.x, offset.y} : offset;
}

std::string CPortingManager::GetDictionaries()
{
    const std::shared_ptr<IDeviceTypeInfo> device = m_Environment ? m_Environment->GetDevice() : nullptr;
    const char* text = device ? device->GetValue(DeviceKeys::kDictionaries) : nullptr;
    if (!text)
        return {};
    std::string dictionaries = text;
    std::replace(dictionaries.begin(), dictionaries.end(), ',', ';');
    return dictionaries;
}

bool IsDeviceNamed(const IDeviceTypeInfo* device, const std::string& name)
{
    const char* current = device ? device->GetName() : nullptr;
    return current != nullptr ? name == current : name.empty();
}

std::vector<std::string> DeviceNamesOfPlatform(IPortingManager& manager, int32_t platform)
{
    // The names are copied into strings, so the list stays valid after the device records are
    // released.
    std::vector<std::string> names;
    for (const std::shared_ptr<IDeviceTypeInfo>& device : manager.GetDevices())
    {
        if (device && device->GetPlatform() == platform && device->GetName() != nullptr)
            names.emplace_back(device->GetName());
    }
    return names;
}

std::shared_ptr<IDeviceTypeInfo> ChooseStartupDevice(IPortingManager& manager, const char* deviceName)
{
    // The default replaces only a null or empty name. An unknown name is not retried with it, and
    // the result is then empty.
    const char* name = deviceName && *deviceName ? deviceName : kDefaultDeviceName;
    std::shared_ptr<IDeviceTypeInfo> device = manager.FindDeviceByName(name);
    if (device)
        TV_LOG_INFO(0, "Configuring for \"%s\" device.", device->GetName());
    else
        TV_LOG_ERROR(0, "Device does not match to any known configuration.");
    return device;
}

bool DecideLowResources(int32_t mode, const IDeviceTypeInfo* device, float windowWidth, float windowHeight)
{
    if (mode != LowResourcesDecide)
        return mode == LowResourcesOn;
    const char* text = "";
    if (device)
    {
        text = device->GetValue(DeviceKeys::kLowResourcesResolution);
        // A device without the key never gets low resources in this mode, whatever the screen
        // size.
        if (!text)
            return false;
    }
    const vec2 limit = ParseVec2(text);
    // The half pixel makes the float comparison include the limit itself: a limit of 1024 x 768
    // accepts a 1024 x 768 screen and refuses 1025 x 768.
    const vec2 threshold{limit.x + 0.5f, limit.y + 0.5f};

    vec2 screen{kUnknownScreenSide, kUnknownScreenSide};
    if (windowWidth > 0.0f && windowHeight > 0.0f)
        screen = {windowWidth, windowHeight};
    else if (device && !device->GetDisplayModes().empty())
        screen = {static_cast<float>(device->GetDisplayModes().front().m_Width),
                  static_cast<float>(device->GetDisplayModes().front().m_Height)};
    // Both sides must fit, and width and height are not swapped: a 768 x 1024 screen fails a 1024
    // x 768 limit.
    return screen.x <= threshold.x && screen.y <= threshold.y;
}

float ComputeScreenDPI(bool deviceForced, const IDeviceTypeInfo* device, bool hasInputSource,
                       float inputSourceDpi)
{
    // A forced device wins even when an input source is present, so the reported DPI is ignored
    // here.
    if (deviceForced)
    {
        const char* text = device ? device->GetValue(DeviceKeys::kDPI) : nullptr;
        return text ? StrToFloat(text) : kDefaultScreenDPI;
    }
    return hasInputSource ? inputSourceDpi : kDefaultScreenDPI;
}
} // namespace Tovra
