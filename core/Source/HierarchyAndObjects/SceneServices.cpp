#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
SSceneServices& SceneServices()
{
    static SSceneServices services;
    return services;
}
} // namespace Tovra
