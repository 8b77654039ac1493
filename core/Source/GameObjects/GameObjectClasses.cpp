#include "core/Source/GameObjects/GameObjectClasses.h"

#include <memory>

#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTypeInfo.h"

namespace Tovra
{
void TouchClassRecords(std::span<const char* const> names)
{
    for (const char* name : names)
    {
        std::shared_ptr<CTypeInfo> record = FindTypeInfoExact(name);
        record.reset();
    }
}

void RegisterGameObjectClasses()
{
    // Every game object class is the engine's own and was registered by the class build; a class the game
    // itself adds is named here.
}
} // namespace Tovra
