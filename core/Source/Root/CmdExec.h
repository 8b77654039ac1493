#pragma once
// The in-game console's global command class "exec": a line without a class runs one of its commands
// ("cd Scene", "help sound"). Command classes and their commands live beside the code they drive: the
// class registry's "rtti" (core/Source/RTTI/CRTTISystemExec.h), the renderer's "renderer"
// (newrenderer/Source/Interfaces/CRendererExec.h), the sound manager's "sound"
// (core/Source/Audio/CSoundExec.h) and the game's global commands (core/Source/ProjectObjects/Project/
// ProjectCommands.h). The root itself adds only "help".
//
// Adding a command: write it as a static function beside its subsystem and add it, in that subsystem's
// RegisterCommands, to the set of commands the subsystem keeps while it runs (core/Source/RTTI/
// CConsoleCommands.h):
//     commands.Add("exec", "name", &CProjectCommands::name) | FunctionHelp("what it does");
// A new command of "exec" also takes its place in the listing order in CmdExec.cpp, which is where `help`
// shows it. Overloads share the name; the command line picks the one whose parameter count fits best.

#include <memory>
#include <string>

#include "Include/RTTI/RttiMacros.h"
#include "core/Source/ProjectObjects/Project/ProjectCommands.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
class CConsoleCommands;
class CFunctionDef;

class exec : public CRttiClass
{
    TV_RTTI_CLASS(exec, CRttiClass)

public:
    // Adds the root's own commands.
    static void RegisterCommands(CConsoleCommands& commands);

    static std::string DescribeFunction(const CFunctionDef& function);
    static void help();
    static void help(const char* className);
};
} // namespace Tovra
