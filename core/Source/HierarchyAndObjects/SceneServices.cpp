#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
SSceneServices& SceneServices()
{
    // Never destroyed: the root's shutdown empties it. A process that exits with the engine still running
    // leaves the services to the system, since taking them apart among the exit's handlers would reach
    // registries of drawables and render targets that are already gone.
    static SSceneServices* const services = new SSceneServices;
    return *services;
}
} // namespace Tovra
