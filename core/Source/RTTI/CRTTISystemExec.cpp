/*
 * Binds three console commands to the registry's logging methods. Each handler fetches the
 * registry when it runs, so the commands hold no state of their own.
 */
#include "core/Source/RTTI/CRTTISystemExec.h"

#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CRTTISystem.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRTTISystemExec, kConsoleCommandClassFlags)

bool CRTTISystemExec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetConsoleAlias("rtti");
    return true;
}

// _RegisterStaticTypes calls this after checking that this class's record is registered, since the
// commands are filed under that record. It keeps the filled list until the registry's destructor.
void CRTTISystemExec::RegisterCommands(CConsoleCommands& commands)
{
    const std::shared_ptr<CClassTypeInfo>& rtti = GetStaticTypeInfo();
    commands.Add(rtti, "logcreated", &CRTTISystemExec::logcreated);
    commands.Add(rtti, "loginstances", &CRTTISystemExec::loginstances);
    commands.Add(rtti, "checkdefaults", &CRTTISystemExec::checkdefaults);
}

void CRTTISystemExec::logcreated()
{
    if (CRTTISystem* registry = CRTTISystem::Get())
        registry->LogCreatedInfo();
}

void CRTTISystemExec::loginstances()
{
    if (CRTTISystem* registry = CRTTISystem::Get())
        registry->LogInstancesInfo();
}
void CRTTISystemExec::checkdefaults()
{
    if (CRTTISystem* registry = CRTTISystem::Get())
        registry->LogChangedDefaults();
}
} // namespace Tovra
