/*
 * Registers the root's own console command, help, and prints the command listings it produces.
 * RegisterMembers fixes the order in which the commands of "exec" are listed, while
 * RegisterCommands adds only the two help overloads. A call of help prints up to three sections in
 * turn: the global commands, those of the console's current object, and the static ones of a named
 * class. All three build their lines through DescribeFunction, so the wording of a command is
 * decided in one place.
 */
#include "core/Source/Root/CmdExec.h"

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// The number counts printed commands only, not places in the list: when the second of three
// functions is not callable from text, the third is still printed as [01].
void PrintStaticCommands(const CClassTypeInfo& type)
{
    int number = 0;
    for (const std::shared_ptr<CFunctionDef>& function : type.GetFunctions())
    {
        if (function && function->IsStatic() && (function->GetFlags() & kFunctionTextCallable) != 0)
            TV_LOG_INFO(0, "    [%02d] = %s", number++, exec::DescribeFunction(*function).c_str());
    }
}
} // namespace

TV_RTTI_IMPLEMENT(exec, kConsoleCommandClassFlags)

bool exec::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // The order help lists the global commands in, whichever subsystem registers them.
    CConsoleCommands::SetListingOrder("exec", {"cd",
                                               "cdm",
                                               "cdi",
                                               "ls",
                                               "rm",
                                               "rmi",
                                               "listp",
                                               "getallp",
                                               "getp",
                                               "setp",
                                               "savegame",
                                               "map",
                                               "language",
                                               "mem",
                                               "help",
                                               "debug",
                                               "helpers",
                                               "exit",
                                               "achievlog",
                                               "crashgame",
                                               "sleepandresume",
                                               "savehierarchy",
                                               "setgamespeed",
                                               "getgamespeed",
                                               "genscrns"});
    return true;
}

void exec::RegisterCommands(CConsoleCommands& commands)
{
    const std::shared_ptr<CClassTypeInfo>& type = GetStaticTypeInfo();
    // Each cast picks one overload of help, since the bare name is ambiguous. Both go in under the
    // same name and differ only in their parameter count.
    commands.Add(type, "help", static_cast<void (*)()>(&exec::help)) | FunctionHelp("display help");
    commands.Add(type, "help", static_cast<void (*)(const char*)>(&exec::help)) |
        FunctionHelp("display help for given class");
}

std::string exec::DescribeFunction(const CFunctionDef& function)
{
    return CConsoleCommands::Describe(function);
}

void exec::help()
{
    // An empty name leaves out the class section, so this prints just the global commands and
    // those of the current object.
    help("");
}

void exec::help(const char* className)
{
    TV_LOG_INFO(0, "Tovra CE v%d.%d.%d in-game console help", 1, 6, 0);
    TV_LOG_INFO(0, "    available global commands: ");
    PrintStaticCommands(*exec::GetStaticTypeInfo());

    // Without a current object the section is left out altogether, its heading included.
    if (std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject())
    {
        TV_LOG_INFO(0, "    available commands for object '%s': ", current->GetName().c_str());
        int number = 0;
        for (const std::shared_ptr<CFunctionDef>& function : current->GetTypeInfo()->GetFunctions())
        {
            // Unlike the static listings, this one does not ask for IsStatic; IsConsoleCallable
            // alone decides what is shown.
            if (function && function->IsConsoleCallable(true))
                TV_LOG_INFO(0, "    [%02d] = %s", number++, DescribeFunction(*function).c_str());
        }
    }

    if (className != nullptr && className[0] != '\0')
    {
        // A name that no command class answers to prints nothing more: the two sections above are
        // already out and no error is logged.
        if (std::shared_ptr<CClassTypeInfo> type = CRttiCmdLine::FindCommandClass(className))
        {
            TV_LOG_INFO(0, "    available static commands for type '%s': ", type->GetName().data());
            PrintStaticCommands(*type);
        }
    }
}
} // namespace Tovra
