#include "tests/support/GameEnvironment.h"

#include <memory>
#include <utility>

#include "core/Source/Achievements/CEventReporter.h"
#include "core/Source/Audio/Music/CMusicManager.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/LoadInfo/CLoadInfo.h"
#include "core/Source/Profile/CProfileManager.h"
#include "tests/support/SceneEnvironment.h"

namespace Tovra::Test
{
namespace
{
// In the root's order: the reporter first, then the music and the profiles; released in the root's order.
class CGameServices final : public IServicesAboveScene
{
public:
    std::shared_ptr<ILoadInfo> GetLoadInfo() override { return m_LoadInfo; }
    void Start() override
    {
        SceneServices().m_EventReporter = std::make_shared<CEventReporter>();
        CMusicManager::CreateInstance();
        CProfileManager::CreateInstance();
    }
    void Stop() override
    {
        CMusicManager::Finalize();
        CProfileManager::ReleaseInstance();
        SceneServices().m_EventReporter.reset();
    }

private:
    std::shared_ptr<CLoadInfo> m_LoadInfo = std::make_shared<CLoadInfo>();
};
} // namespace

::testing::Environment* AddGameEnvironment(SEngineSetup setup)
{
    return AddSceneEnvironment(std::move(setup), []() { return std::make_unique<CGameServices>(); });
}
} // namespace Tovra::Test
