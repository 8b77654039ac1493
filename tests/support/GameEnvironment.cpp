/*
 * Provides the layer of game services that the scene environment starts and stops around a test
 * program. One CGameServices object owns the porting manager and the current device, and also
 * answers the manager's questions about that device. The global g_Game points at it from
 * construction to destruction, which is how CDeviceScope reaches the device to swap it.
 */
#include "tests/support/GameEnvironment.h"

#include <memory>
#include <utility>

#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/LoadInfo/CLoadInfo.h"
#include "core/Source/Porting/CPortingManager.h"
#include "core/Source/Porting/IDeviceTypeInfo.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/ProjectCommands.h"
#include "core/Source/RTTI/CConsoleCommands.h"
#include "tests/support/SceneEnvironment.h"

namespace Tovra::Test
{
namespace
{
class CGameServices;
// The game services of the program while they exist.
CGameServices* g_Game = nullptr;

// In the root's order: the device is chosen before anything starts; the game's console commands, the
// reporter, the music and the profiles come after the scene's services and go before them.
class CGameServices final : public IServicesAboveScene, private IPortingEnvironment
{
public:
    // The cast is needed: IPortingEnvironment is a private base, so make_shared could not convert
    // the pointer itself. The manager receives it before m_Device is constructed, which is why the
    // device is chosen in the body, once every member exists.
    CGameServices() : m_Porting(std::make_shared<CPortingManager>(static_cast<IPortingEnvironment*>(this)))
    {
        m_Device = ChooseStartupDevice(*m_Porting, nullptr);
        g_Game = this;
    }
    ~CGameServices() override { g_Game = nullptr; }

    // Returned by reference so that CDeviceScope can replace the device in place; the queries
    // below read m_Device afresh on each call and follow the swap.
    std::shared_ptr<IDeviceTypeInfo>& Device() { return m_Device; }

    std::shared_ptr<ILoadInfo> GetLoadInfo() override { return m_LoadInfo; }
    bool IsCurrentDevice(const std::string& name) override { return IsDeviceNamed(m_Device.get(), name); }
    std::vector<std::string> GetDeviceNames(int32_t platform) override
    {
        return DeviceNamesOfPlatform(*m_Porting, platform);
    }
    // With no device the platform is -1, the name is empty and a value is null.
    int32_t GetPlatform() override { return m_Device ? m_Device->GetPlatform() : -1; }
    std::string GetDeviceName() override
    {
        // A std::string must not be built from a null pointer, so a missing device and a device
        // without a name both become the empty string.
        const char* name = m_Device ? m_Device->GetName() : nullptr;
        return name != nullptr ? name : std::string();
    }
    const char* GetDeviceValue(const char* key) override
    {
        return m_Device ? m_Device->GetValue(key) : nullptr;
    }
    bool IsSceneZoomEnabled() override { return m_Porting->IsSceneZoomEnabled(); }
    vec2 GetDragOffset() override { return m_Porting->GetDragOffset(); }
    int32_t FindResourceGroup(const std::vector<std::string>& candidates) override
    {
        return m_Porting->FindGroupIndex(candidates);
    }

    void Start() override
    {
        m_Commands = std::make_unique<CConsoleCommands>("game");
        CProjectCommands::RegisterCommands(*m_Commands);
        SceneServices().m_EventReporter = std::make_shared<CEventReporter>();
        CMusicManager::CreateInstance();
        CProfileManager::CreateInstance();
    }
    // The reporter is released after the music and the profiles, and the console commands,
    // registered first, go last.
    void Stop() override
    {
        CMusicManager::Finalize();
        CProfileManager::ReleaseInstance();
        SceneServices().m_EventReporter.reset();
        m_Commands.reset();
    }

private:
    std::shared_ptr<IDeviceTypeInfo> GetDevice() override { return m_Device; }
    // No profile carries a handedness yet, so every player counts as right-handed (as under a root).
    bool IsLeftHanded() override { return false; }

    std::shared_ptr<CPortingManager> m_Porting;
    std::shared_ptr<IDeviceTypeInfo> m_Device;
    std::shared_ptr<CLoadInfo> m_LoadInfo = std::make_shared<CLoadInfo>();
    std::unique_ptr<CConsoleCommands> m_Commands;
};
} // namespace

::testing::Environment* AddGameEnvironment(SEngineSetup setup)
{
    // Passes a factory, not an object: g_Game stays null until the scene environment calls it.
    return AddSceneEnvironment(std::move(setup), []() { return std::make_unique<CGameServices>(); });
}

CDeviceScope::CDeviceScope(std::shared_ptr<IDeviceTypeInfo> device)
{
    if (!g_Game)
    {
        // A non-fatal failure, because GoogleTest's fatal assertions cannot be used in a
        // constructor. The test body goes on with no device swapped.
        ADD_FAILURE() << "no game environment has started";
        return;
    }
    // Nested scopes unwind in reverse: the inner one puts back the outer one's device, and the
    // outer one the device from before both.
    m_Previous = std::exchange(g_Game->Device(), std::move(device));
}

CDeviceScope::~CDeviceScope()
{
    // Skipped when the services are already gone, as there is no device left to restore.
    if (g_Game)
        g_Game->Device() = std::move(m_Previous);
}
} // namespace Tovra::Test
