#pragma once
// The porting manager of the engine root, and the start-up decisions that depend on the device: which
// device is current, whether low resources are used, and the screen DPI.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Porting/IPortingManager.h"

namespace Tovra
{
class CPortingManager : public IPortingManager
{
public:
    // The environment stands for the engine root and must outlive the manager; null acts as a root without
    // device and profile.
    explicit CPortingManager(IPortingEnvironment* environment);

    std::shared_ptr<IDeviceTypeInfo> FindDeviceById(int32_t id) override;
    std::shared_ptr<IDeviceTypeInfo> FindDeviceByName(const char* name) override;
    int32_t FindGroupIndex(const std::vector<std::string>& candidates) override;
    std::vector<std::shared_ptr<IDeviceTypeInfo>> GetDevices() override;
    void SetLabel(const std::string& label) override { m_Label = label; }
    const std::string& GetLabel() override { return m_Label; }
    vec2 GetDragOffset() override;
    bool IsSceneZoomEnabled() override { return true; }
    std::string GetDictionaries() override;
    void SetActiveGroups(const std::vector<std::string>& groups) override { m_ActiveGroups = groups; }
    void ResetFlag() override { m_Flag = false; }
    bool GetFlag() override { return m_Flag; }

private:
    IPortingEnvironment* m_Environment;
    std::vector<std::string> m_ActiveGroups;
    std::string m_Label;
    bool m_Flag = false;
};

// Low-resource modes of the init record.
enum ELowResourcesMode : int32_t
{
    LowResourcesDecide = 0,
    LowResourcesOn = 1,
    LowResourcesOff = 2,
};

// Finds the device of that name (null or empty means "windows") and logs the choice; empty and an error
// line when no configuration matches. The caller makes the result current.
std::shared_ptr<IDeviceTypeInfo> ChooseStartupDevice(IPortingManager& manager, const char* deviceName);

// Whether the device is the one of that name; no device, or one without a name, is the empty name.
bool IsDeviceNamed(const IDeviceTypeInfo* device, const std::string& name);

// The names of the manager's devices of the platform, in its order (what scenes and resource sets ask).
std::vector<std::string> DeviceNamesOfPlatform(IPortingManager& manager, int32_t platform);

// The low-resource decision: mode 1 on, mode 0 compares the screen size with the device's
// "LowResourcesResolution", anything else off. The screen is the window size when both sides are positive,
// else the device's first display mode (unscaled), else 9999 x 9999.
bool DecideLowResources(int32_t mode, const IDeviceTypeInfo* device, float windowWidth, float windowHeight);

// The screen DPI: on a forced device its "DPI" (96 without one); otherwise what the input source reports,
// 96 without an input source.
float ComputeScreenDPI(bool deviceForced, const IDeviceTypeInfo* device, bool hasInputSource,
                       float inputSourceDpi);
} // namespace Tovra
