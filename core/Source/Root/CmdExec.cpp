#include "core/Source/Root/CmdExec.h"

#include <algorithm>
#include <cstdio>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr uint32_t kCommandClassFlags = 13;

NILO_GUID& CurrentObjectGuid()
{
    static NILO_GUID guid{};
    return guid;
}

bool IsZero(const NILO_GUID& guid)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&guid);
    return std::all_of(bytes, bytes + sizeof guid, [](unsigned char byte) { return byte == 0; });
}

std::function<void(const std::string&)>& ScreenshotTourStarter()
{
    static std::function<void(const std::string&)> starter;
    return starter;
}

template <class Pointer>
std::shared_ptr<CFunctionDef> AddCommand(const std::shared_ptr<CClassTypeInfo>& type, const char* name,
                                         Pointer pointer)
{
    return type->AddFunction(CreateFunction(name, pointer, kFunctionTextCallable));
}

void PrintStaticCommands(const CClassTypeInfo& type)
{
    int number = 0;
    for (const std::shared_ptr<CFunctionDef>& function : type.GetFunctions())
    {
        if (function && function->IsStatic() && (function->GetFlags() & kFunctionTextCallable) != 0)
            TV_LOG_INFO(0, "    [%02d] = %s", number++, exec::DescribeFunction(*function).c_str());
    }
}

std::shared_ptr<IGfxRenderer> Renderer()
{
    CNilo* root = CNilo::Nilo();
    return root ? root->GetRenderer() : nullptr;
}

void SendRendererCommand(const std::string& command)
{
    if (std::shared_ptr<IGfxRenderer> renderer = Renderer())
        renderer->ExecuteCommand(command);
}

} // namespace

TV_RTTI_IMPLEMENT(exec, kCommandClassFlags)
TV_RTTI_IMPLEMENT(CRTTISystemExec, kCommandClassFlags)
TV_RTTI_IMPLEMENT(CRendererExec, kCommandClassFlags)

void SetConsoleCurrentObject(const std::shared_ptr<CRttiClass>& object)
{
    CurrentObjectGuid() = object ? object->GetGuid() : NILO_GUID{};
}

void ClearConsoleCurrentObject()
{
    CurrentObjectGuid() = NILO_GUID{};
}

std::shared_ptr<CHierarchyObject> GetConsoleCurrentObject()
{
    const NILO_GUID& guid = CurrentObjectGuid();
    if (IsZero(guid))
        return {};
    CNilo* root = CNilo::Peek();
    if (!root)
        return {};
    std::shared_ptr<CRttiClass> object = root->FindObjectByGuid(guid);
    if (!object || !object->IsKindOf(CHierarchyObject::GetStaticTypeInfo()))
        return {};
    return std::static_pointer_cast<CHierarchyObject>(object);
}

void SetScreenshotTourStarter(std::function<void(const std::string&)> starter)
{
    ScreenshotTourStarter() = std::move(starter);
}

bool exec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using Text = const char*;
    AddCommand(type, "cd", static_cast<void (*)(Text)>(&exec::cd)) |
        FunctionHelp("navigate to child hierarchy object with given name");
    AddCommand(type, "cdm", static_cast<void (*)()>(&exec::cdm)) |
        FunctionHelp("navigate to hierarchy object under mouse cursor");
    AddCommand(type, "cdm", static_cast<void (*)(const vec2&)>(&exec::cdm)) |
        FunctionHelp("navigate to hierarchy object under given position");
    AddCommand(type, "cdi", &exec::cdi) | FunctionHelp("navigate to child hierarchy object with given index");
    AddCommand(type, "ls", static_cast<void (*)()>(&exec::ls)) |
        FunctionHelp("list hierarchy objects from current object");
    AddCommand(type, "ls", static_cast<void (*)(int)>(&exec::ls)) |
        FunctionHelp("list 'n' levels of hierarchy objects from current object");
    AddCommand(type, "rm", static_cast<void (*)()>(&exec::rm)) |
        FunctionHelp("delete current hierarchy object and all objects under it");
    AddCommand(type, "rm", static_cast<void (*)(Text)>(&exec::rm)) |
        FunctionHelp("delete child hierarchy object with given name and all objects under it");
    AddCommand(type, "rmi", &exec::rmi) |
        FunctionHelp("delete child hierarchy object with given index and all objects under it");
    AddCommand(type, "listp", &exec::listp) | FunctionHelp("list all properties of current object");
    AddCommand(type, "getallp", &exec::getallp) |
        FunctionHelp("display value of all properties of current object");
    AddCommand(type, "getp", static_cast<void (*)(Text)>(&exec::getp)) |
        FunctionHelp("display value of given property");
    AddCommand(type, "getp", static_cast<void (*)(Text, Text)>(&exec::getp)) |
        FunctionHelp("display value of given property");
    AddCommand(type, "setp", static_cast<void (*)(Text, Text)>(&exec::setp)) |
        FunctionHelp("set value for given property");
    AddCommand(type, "setp", static_cast<void (*)(Text, Text, Text)>(&exec::setp)) |
        FunctionHelp("set value for given property");
    AddCommand(type, "savegame", &exec::savegame) | FunctionHelp("save game state");
    AddCommand(type, "map", &exec::map) | FunctionHelp("switch to level with cheat equal to given string");
    AddCommand(type, "language", &exec::language);
    AddCommand(type, "mem", &exec::mem);
    AddCommand(type, "help", static_cast<void (*)()>(&exec::help)) | FunctionHelp("display help");
    AddCommand(type, "help", static_cast<void (*)(Text)>(&exec::help)) |
        FunctionHelp("display help for given class");
    AddCommand(type, "debug", &exec::debug) | FunctionHelp("enable/disable debug info");
    AddCommand(type, "helpers", &exec::helpers) | FunctionHelp("enable/disable helpers");
    AddCommand(type, "exit", &exec::exit) | FunctionHelp("exit game");
    AddCommand(type, "achievlog", &exec::achievlog) | FunctionHelp("list achievements status");
    AddCommand(type, "crashgame", &exec::crashgame) | FunctionHelp("DO NOT USE !");
    AddCommand(type, "sleepandresume", &exec::sleepandresume) |
        FunctionHelp("simulate sleep and resume sequence");
    AddCommand(type, "savehierarchy", static_cast<void (*)()>(&exec::savehierarchy)) |
        FunctionShortName("saveh") | FunctionHelp("saves current hierarchy to file");
    AddCommand(type, "savehierarchy", static_cast<void (*)(Text)>(&exec::savehierarchy)) |
        FunctionShortName("saveh") | FunctionHelp("saves current hierarchy to file");
    AddCommand(type, "setgamespeed", &exec::setgamespeed) | FunctionHelp("set game speed multiplier");
    AddCommand(type, "getgamespeed", &exec::getgamespeed) |
        FunctionHelp("print value of game speed multiplier");
    AddCommand(type, "genscrns", &exec::genscrns) |
        FunctionHelp("automatically takes screenshots from the game based on a script file");
    return true;
}

bool CRTTISystemExec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetConsoleAlias("rtti");
    AddCommand(type, "logcreated", &CRTTISystemExec::logcreated);
    AddCommand(type, "loginstances", &CRTTISystemExec::loginstances);
    return true;
}

bool CRendererExec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->SetConsoleAlias("renderer");
    AddCommand(type, "Switch", &CRendererExec::Switch) | FunctionShortName("switch");
    AddCommand(type, "reset", &CRendererExec::reset);
    AddCommand(type, "setgldebuglevel", &CRendererExec::setgldebuglevel) | FunctionShortName("setgdl");
    AddCommand(type, "vsync", &CRendererExec::vsync);
    AddCommand(type, "logtextures", &CRendererExec::logtextures);
    AddCommand(type, "forcevbcommitmode", &CRendererExec::forcevbcommitmode) | FunctionShortName("fvcm");
    AddCommand(type, "forceibcommitmode", &CRendererExec::forceibcommitmode) | FunctionShortName("ficm");
    return true;
}

std::string exec::DescribeFunction(const CFunctionDef& function)
{
    return CConsoleCommands::Describe(function);
}

void exec::help()
{
    help("");
}

void exec::help(const char* className)
{
    TV_LOG_INFO(0, "Tovra CE v%d.%d.%d in-game console help", 1, 6, 0);
    TV_LOG_INFO(0, "    available global commands: ");
    PrintStaticCommands(*exec::GetStaticTypeInfo());

    if (std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject())
    {
        TV_LOG_INFO(0, "    available commands for object '%s': ", current->GetName().c_str());
        int number = 0;
        for (const std::shared_ptr<CFunctionDef>& function : current->GetTypeInfo()->GetFunctions())
        {
            if (function && (function->GetFlags() & kFunctionTextCallable) != 0)
                TV_LOG_INFO(0, "    [%02d] = %s", number++, DescribeFunction(*function).c_str());
        }
    }

    if (className != nullptr && className[0] != '\0')
    {
        if (std::shared_ptr<CClassTypeInfo> type = CRttiCmdLine::FindCommandClass(className))
        {
            TV_LOG_INFO(0, "    available static commands for type '%s': ", type->GetName().c_str());
            PrintStaticCommands(*type);
        }
    }
}

// ---- Class registry commands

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

// ---- Renderer commands

void CRendererExec::Switch(const std::string& name)
{
    SendRendererCommand("switch " + name);
}

void CRendererExec::reset()
{
    if (std::shared_ptr<IGfxRenderer> renderer = Renderer())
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

void CRendererExec::forcevbcommitmode(bool on)
{
    SendRendererCommand(on ? "force_vb_commit_1" : "force_vb_commit_0");
}

void CRendererExec::forceibcommitmode(bool on)
{
    SendRendererCommand(on ? "force_ib_commit_1" : "force_ib_commit_0");
}

void exec::genscrns(const char* scriptFile)
{
    if (ScreenshotTourStarter())
        ScreenshotTourStarter()(scriptFile);
    else
        TV_LOG_WARNING(0, "genscrns: There is no screenshot tour to start with '%s'", scriptFile);
}
} // namespace Tovra
