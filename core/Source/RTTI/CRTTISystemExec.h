#pragma once
// The class registry's console commands, reached as "rtti" (or "CRTTISystemExec"): what the registry has
// created, what lives, and whether the classes' defaults still hold. The registry registers them once its
// classes are registered.

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
class CConsoleCommands;

class CRTTISystemExec : public CRttiClass
{
    TV_RTTI_CLASS(CRTTISystemExec, CRttiClass)

public:
    // Adds the commands, in the order help lists them.
    static void RegisterCommands(CConsoleCommands& commands);

    static void logcreated();
    static void loginstances();
    static void checkdefaults();
};
} // namespace Tovra
