#pragma once
// The renderer's console commands, reached as "renderer" (or "CRendererExec"): switching and resetting the
// device, and the back end's debug switches. They act on the current renderer; every running renderer holds
// the one registration, so the commands exist while any renderer runs.

#include <memory>
#include <string>

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
class CConsoleCommands;

class CRendererExec : public CRttiClass
{
    TV_RTTI_CLASS(CRendererExec, CRttiClass)

public:
    // The registration a starting renderer keeps until it stops; the first renderer makes it.
    static std::shared_ptr<CConsoleCommands> AcquireCommands();
    // Adds the commands, in the order help lists them.
    static void RegisterCommands(CConsoleCommands& commands);

    static void Switch(const std::string& name);
    static void reset();
    static void setgldebuglevel(unsigned int level);
    static void vsync();
    static void logtextures();
    static void forcevbcommitmode(bool on);
    static void forceibcommitmode(bool on);
};
} // namespace Tovra
