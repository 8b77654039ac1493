/*
 * Lets the console steer the running renderer through static functions registered as commands.
 * Switching, vsync, texture logging and the commit modes become text for the renderer's own
 * command interpreter, a reset is requested by a direct call, and the GL debug level only logs a
 * warning. The registration is shared through a weak pointer, so its holders decide how long it
 * lives.
 */
#include "newrenderer/Source/Interfaces/CRendererExec.h"

#include <mutex>

#include "core/Source/RTTI/CConsoleCommands.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Without a current renderer the command is dropped silently; the local shared pointer keeps the
// renderer alive until the call returns.
void SendRendererCommand(const std::string& command)
{
    if (std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent())
        renderer->ExecuteCommand(command);
}
} // namespace

TV_RTTI_IMPLEMENT(CRendererExec, kConsoleCommandClassFlags)

bool CRendererExec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetConsoleAlias("renderer");
    return true;
}

std::shared_ptr<CConsoleCommands> CRendererExec::AcquireCommands()
{
    // Never destroyed: a renderer released during static destruction still lets go of its hold.
    static std::mutex* lock = new std::mutex();
    static std::weak_ptr<CConsoleCommands>* shared = new std::weak_ptr<CConsoleCommands>();
    // Held until the new registration is stored, so two renderers starting together cannot both
    // register. Once the last holder lets go, the weak pointer expires and the next call registers
    // afresh.
    std::lock_guard<std::mutex> guard(*lock);
    if (std::shared_ptr<CConsoleCommands> commands = shared->lock())
        return commands;
    auto commands = std::make_shared<CConsoleCommands>("renderer");
    RegisterCommands(*commands);
    *shared = commands;
    return commands;
}

void CRendererExec::RegisterCommands(CConsoleCommands& commands)
{
    const std::shared_ptr<CClassTypeInfo>& renderer = GetStaticTypeInfo();
    commands.Add(renderer, "Switch", &CRendererExec::Switch) | FunctionShortName("switch");
    commands.Add(renderer, "reset", &CRendererExec::reset);
    commands.Add(renderer, "setgldebuglevel", &CRendererExec::setgldebuglevel) | FunctionShortName("setgdl");
    commands.Add(renderer, "vsync", &CRendererExec::vsync);
    commands.Add(renderer, "logtextures", &CRendererExec::logtextures);
    commands.Add(renderer, "forcevbcommitmode", &CRendererExec::forcevbcommitmode) |
        FunctionShortName("fvcm");
    commands.Add(renderer, "forceibcommitmode", &CRendererExec::forceibcommitmode) |
        FunctionShortName("ficm");
}

void CRendererExec::Switch(const std::string& name)
{
    SendRendererCommand("switch " + name);
}

void CRendererExec::reset()
{
    if (std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent())
        renderer->RequestReset();
}

void CRendererExec::setgldebuglevel(unsigned int /*level*/)
{
    TV_LOG_WARNING(0, "Tovra is compiled without OpenGl - setting error handling level will have no effect");
}

void CRendererExec::vsync()
{
    SendRendererCommand("vsync ");
}

void CRendererExec::logtextures()
{
    SendRendererCommand("logtextures ");
}

// The state is part of the command word, not an argument after a space: on sends
// force_vb_commit_1, off sends force_vb_commit_0.
void CRendererExec::forcevbcommitmode(bool on)
{
    SendRendererCommand(on ? "force_vb_commit_1" : "force_vb_commit_0");
}

void CRendererExec::forceibcommitmode(bool on)
{
    SendRendererCommand(on ? "force_ib_commit_1" : "force_ib_commit_0");
}
} // namespace Tovra
