#include "core/Source/FeaturePack/FeaturePackImpl/FeaturePackFactories.h"
#include "core/Source/FeaturePack/Objects/FeaturePackObjectsLibrary.h"
#include "core/Source/GameObjects/GameObjectClasses.h"
#include "core/Source/Minigames/MinigameClasses.h"
#include "core/Source/Root/IObjectLibrary.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// The minigames library and the game's own: each exists once in the process, kept by the root's list of
// loaded libraries; the root it was made for is kept and not used.
class CCreatedObjectsLibrary : public IObjectLibrary
{
public:
    CCreatedObjectsLibrary(const char* name, INilo* root) : m_Name(name), m_Root(root)
    {
        TV_LOG_INFO(3, "Objects library created: %s", m_Name.c_str());
    }
    const std::string& GetName() const final { return m_Name; }

private:
    std::string m_Name;
    [[maybe_unused]] INilo* m_Root;
};

class TovraMinigamesObjectsLibrary final : public CCreatedObjectsLibrary
{
public:
    explicit TovraMinigamesObjectsLibrary(INilo* root) : CCreatedObjectsLibrary("Minigames", root) {}
};

class GameObjectsLibrary final : public CCreatedObjectsLibrary
{
public:
    explicit GameObjectsLibrary(INilo* root) : CCreatedObjectsLibrary("Game", root) {}
};

std::weak_ptr<IObjectLibrary> g_MinigamesLibrary;
std::weak_ptr<IObjectLibrary> g_GameObjectsLibrary;

// The library once per process: empty while the one made before still lives.
template <class TLibrary>
std::shared_ptr<IObjectLibrary> CreateLibraryOnce(std::weak_ptr<IObjectLibrary>& instance, INilo* root,
                                                  void (*registerClasses)())
{
    if (instance.lock())
        return nullptr;
    std::shared_ptr<IObjectLibrary> library = std::make_shared<TLibrary>(root);
    instance = library;
    registerClasses();
    return library;
}

} // namespace

std::shared_ptr<IObjectLibrary> CreateMinigamesLibrary(INilo* root)
{
    return CreateLibraryOnce<TovraMinigamesObjectsLibrary>(g_MinigamesLibrary, root, &RegisterMinigameClasses);
}

std::shared_ptr<IObjectLibrary> CreateFeaturePackLibrary(INilo* root)
{
    return FeaturePackObjectsLibrary::Create(root, LinuxFeaturePackFactories());
}

std::shared_ptr<IObjectLibrary> CreateGameObjectsLibrary(INilo* root)
{
    return CreateLibraryOnce<GameObjectsLibrary>(g_GameObjectsLibrary, root, &RegisterGameObjectClasses);
}
} // namespace Tovra
