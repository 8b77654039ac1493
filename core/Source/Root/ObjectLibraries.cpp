#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/FeaturePack/IAnalyticsService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/Root/IObjectLibrary.h"
#include "core/Source/Root/nilo.h"

namespace Tovra
{
namespace
{
class CNamedObjectLibrary final : public IObjectLibrary
{
public:
    explicit CNamedObjectLibrary(std::string name) : m_Name(std::move(name)) {}
    const std::string& GetName() const override { return m_Name; }

private:
    std::string m_Name;
};

// The desktop feature pack: no online service exists here, so every getter answers empty.
class CDesktopFeaturePack final : public IFeaturePack
{
public:
    void OnActivate() override {}
    void OnDeactivate() override {}
    void Update() override {}
    std::shared_ptr<IAnalyticsService> GetAnalyticsService() override { return {}; }
    std::shared_ptr<IKeyValueReporter> GetKeyValueReporter(int32_t) override { return {}; }
};
} // namespace

std::shared_ptr<IObjectLibrary> CreateMinigamesLibrary(INilo*)
{
    return std::make_shared<CNamedObjectLibrary>("TovraMinigames");
}

std::shared_ptr<IObjectLibrary> CreateFeaturePackLibrary(INilo* root)
{
    if (root)
        root->SetFeaturePack(std::make_shared<CDesktopFeaturePack>());
    SetAnalyticsProperty("Stage", "Launched", 1);
    return std::make_shared<CNamedObjectLibrary>("FeaturePack");
}

std::shared_ptr<IObjectLibrary> CreateGameObjectsLibrary(INilo*)
{
    return std::make_shared<CNamedObjectLibrary>("Game");
}
} // namespace Tovra
