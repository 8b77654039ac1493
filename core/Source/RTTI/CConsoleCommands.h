#pragma once
// The console's command registry. A console command is a static reflected function of a command class
// ("exec", "rtti", "sound", "renderer"...), which CRttiCmdLine finds by class and name and `help` lists. Each
// subsystem registers its own commands, beside their code, when it starts, and takes them back when it stops:
// it keeps a CConsoleCommands with its state, and the set's destructor (or Clear) removes every command it
// added, so a console line never reaches the handler of a subsystem that has stopped.
//
//     m_Commands = std::make_unique<CConsoleCommands>("sound manager");
//     m_Commands->Add("sound", "reloadsounds", &ReloadSounds) | FunctionHelp("reload sounds data");
//
// Overloads share a name; registering the same name with the same parameters again in a class is refused
// with a warning and the first registration stays.

#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/RTTI/CClassTypeInfo.h"

namespace Tovra
{
// The class flags of a command class: not creatable, hidden in class lists, an owned element.
constexpr uint32_t kConsoleCommandClassFlags = kClassNotCreatable | kClassHiddenInList | kClassOwnedElement;

class CConsoleCommands
{
public:
    // The owner names the subsystem in the registry's messages.
    explicit CConsoleCommands(std::string owner);
    ~CConsoleCommands();
    CConsoleCommands(const CConsoleCommands&) = delete;
    CConsoleCommands& operator=(const CConsoleCommands&) = delete;

    // Adds a free function as a console command of the class, given by its record or by its class name or
    // console alias. Returns the command's record, for FunctionHelp and FunctionShortName; empty when refused
    // (an unknown class, a function whose types do not resolve, or the same command registered before: each
    // logged). Before the class registry has started no line can run, so a subsystem started without it (a
    // test of the renderer alone) quietly goes without commands.
    template <class Pointer>
    std::shared_ptr<CFunctionDef> Add(const std::shared_ptr<CClassTypeInfo>& type, const char* name,
                                      Pointer handler)
    {
        return AddFunction(type, CreateFunction(name, handler, kFunctionTextCallable));
    }
    template <class Pointer>
    std::shared_ptr<CFunctionDef> Add(const std::string& className, const char* name, Pointer handler)
    {
        return AddFunction(className, CreateFunction(name, handler, kFunctionTextCallable));
    }
    std::shared_ptr<CFunctionDef> AddFunction(const std::shared_ptr<CClassTypeInfo>& type,
                                              const std::shared_ptr<CFunctionDef>& function);
    std::shared_ptr<CFunctionDef> AddFunction(const std::string& className,
                                              const std::shared_ptr<CFunctionDef>& function);
    // Takes back every command this set added.
    void Clear();

    // A command class's member build calls this before its members are ready. Until then the commands added
    // to the class wait beside it: each subsystem's start built the command classes (with all they inherit)
    // to add its commands, and took them out again at exit, in runs that never open the console. They join
    // it here, each where it would have gone in the built class, and from then on commands go straight in.
    // A command refused for its signature is refused when added, or, when the class's own function has it,
    // here, with the same warning.
    static void AddWaitingCommands(CClassTypeInfo& type);

    const std::string& GetOwner() const { return m_Owner; }
    size_t GetCount() const { return m_Commands.size(); }

    // The order `help` numbers a class's commands in, whichever subsystem starts first: a registered command
    // takes its name's place in the list (overloads in registration order), names not listed follow in
    // registration order. Set by the class's own registration, before any command of it is added.
    static void SetListingOrder(std::string_view className, std::vector<std::string> names);
    // The owner of the set that registered a command; empty for a function no set registered.
    static std::string FindOwner(const CFunctionDef& function);
    // A command as `help` shows it: "cd( string ) - navigate to ...": the parameter types ("string" for a
    // character pointer) and, when asked and present, the help text.
    static std::string Describe(const CFunctionDef& function, bool withHelp = true);

private:
    struct SCommand
    {
        std::weak_ptr<CClassTypeInfo> m_Class;
        std::shared_ptr<CFunctionDef> m_Function;
    };

    std::string m_Owner;
    std::vector<SCommand> m_Commands;
};
} // namespace Tovra
