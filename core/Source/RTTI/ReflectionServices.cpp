/*
 * Holds the one shared services record, created on first call with a null environment.
 */
#include "core/Source/RTTI/ReflectionServices.h"

namespace Tovra
{
SReflectionServices& ReflectionServices()
{
    static SReflectionServices services;
    return services;
}
} // namespace Tovra
