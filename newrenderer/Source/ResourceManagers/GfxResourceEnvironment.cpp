/*
 * Publishes one shared environment through a weak slot that both functions reach under the same
 * mutex, so registering it does not keep it alive.
 */
#include <mutex>

#include "newrenderer/Source/Interfaces/Resources/IGfxResourceEnvironment.h"

namespace Tovra
{
namespace
{
std::mutex& EnvironmentMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::weak_ptr<IGfxResourceEnvironment>& EnvironmentSlot()
{
    static std::weak_ptr<IGfxResourceEnvironment> environment;
    return environment;
}
} // namespace

void SetGfxResourceEnvironment(const std::shared_ptr<IGfxResourceEnvironment>& environment)
{
    std::lock_guard<std::mutex> guard(EnvironmentMutex());
    EnvironmentSlot() = environment;
}

std::shared_ptr<IGfxResourceEnvironment> GetGfxResourceEnvironment()
{
    std::lock_guard<std::mutex> guard(EnvironmentMutex());
    // Null when nothing was set or the last owner is gone; otherwise the caller shares ownership.
    return EnvironmentSlot().lock();
}
} // namespace Tovra
