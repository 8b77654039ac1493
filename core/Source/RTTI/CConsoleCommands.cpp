#include "core/Source/RTTI/CConsoleCommands.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
struct SRegistry
{
    std::mutex m_Lock;
    // Per class name: each listed command name's place.
    std::map<std::string, std::map<std::string, size_t>> m_ListingOrders;
    std::unordered_map<const CFunctionDef*, std::string> m_Owners;
};

// Never destroyed: subsystems that stop during static destruction still take their commands back.
SRegistry& Registry()
{
    static SRegistry* registry = new SRegistry();
    return *registry;
}

// Where a new command goes in its class's function list: before the first registered command whose name is
// listed later, else at the end.
size_t ListingPosition(const SRegistry& registry, const CClassTypeInfo& type, const std::string& name)
{
    const std::vector<std::shared_ptr<CFunctionDef>>& functions = type.GetFunctions();
    auto order = registry.m_ListingOrders.find(type.GetName());
    if (order == registry.m_ListingOrders.end())
        return functions.size();
    auto place = [&](const std::string& command)
    {
        auto found = order->second.find(command);
        return found != order->second.end() ? found->second : order->second.size();
    };
    const size_t own = place(name);
    for (size_t i = 0; i < functions.size(); ++i)
    {
        if (registry.m_Owners.count(functions[i].get()) != 0 && place(functions[i]->GetName()) > own)
            return i;
    }
    return functions.size();
}
} // namespace

CConsoleCommands::CConsoleCommands(std::string owner) : m_Owner(std::move(owner))
{
}

CConsoleCommands::~CConsoleCommands()
{
    Clear();
}

std::shared_ptr<CFunctionDef> CConsoleCommands::AddFunction(const std::string& className,
                                                            const std::shared_ptr<CFunctionDef>& function)
{
    if (!function)
        return {};
    std::shared_ptr<CClassTypeInfo> type = CRttiCmdLine::FindCommandClass(className);
    if (!type)
    {
        TV_LOG_WARNING(0, "Console command '%s' of '%s' is refused: there is no command class '%s'",
                       function->GetName().c_str(), m_Owner.c_str(), className.c_str());
        return {};
    }
    return AddFunction(type, function);
}

std::shared_ptr<CFunctionDef> CConsoleCommands::AddFunction(const std::shared_ptr<CClassTypeInfo>& type,
                                                            const std::shared_ptr<CFunctionDef>& function)
{
    if (!function || !type || !type->IsRegistered())
        return {};
    // The definition reports its own failure to resolve a type.
    if (!function->InitDef())
        return {};

    // A command class may set its listing order in its own member registration, under the lock below: its
    // members are built before the lock is taken.
    type->EnsureMembers();
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Lock);
    if (std::shared_ptr<CFunctionDef> first = type->FindFunctionById(function->GetIdentifier()))
    {
        auto owner = registry.m_Owners.find(first.get());
        const std::string firstOwner = owner != registry.m_Owners.end() ? owner->second : type->GetName();
        TV_LOG_WARNING(0, "Console command '%s' of '%s' is refused: '%s' registered it first",
                       (type->GetName() + "::" + Describe(*function, false)).c_str(), m_Owner.c_str(),
                       firstOwner.c_str());
        return {};
    }
    if (!type->InsertFunction(function, ListingPosition(registry, *type, function->GetName())))
        return {};
    registry.m_Owners[function.get()] = m_Owner;
    m_Commands.push_back({type, function});
    return function;
}

void CConsoleCommands::Clear()
{
    if (m_Commands.empty())
        return;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Lock);
    for (const SCommand& command : m_Commands)
    {
        if (std::shared_ptr<CClassTypeInfo> type = command.m_Class.lock())
            type->RemoveFunction(command.m_Function);
        registry.m_Owners.erase(command.m_Function.get());
    }
    m_Commands.clear();
}

void CConsoleCommands::SetListingOrder(const std::string& className, std::vector<std::string> names)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Lock);
    std::map<std::string, size_t>& order = registry.m_ListingOrders[className];
    order.clear();
    for (size_t i = 0; i < names.size(); ++i)
        order.emplace(names[i], i);
}

std::string CConsoleCommands::FindOwner(const CFunctionDef& function)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Lock);
    auto found = registry.m_Owners.find(&function);
    return found != registry.m_Owners.end() ? found->second : std::string();
}

namespace
{
// A parameter's name as help shows it: "string" for a character pointer, else its type record's name.
std::string ParameterTypeName(const STypeSlot& slot)
{
    std::shared_ptr<CTypeInfo> type = slot.m_Type.lock();
    if (!type)
        return "<unknown>";
    if ((slot.m_Flags & kSlotPointer) != 0 && type->GetName() == "char")
        return "string";
    return type->GetName();
}
} // namespace

std::string CConsoleCommands::Describe(const CFunctionDef& function, bool withHelp)
{
    std::string text = function.GetName() + "(";
    const uint32_t count = function.GetArgCount();
    if (count > 0)
    {
        text += " ";
        for (uint32_t i = 0; i < count; ++i)
        {
            if (i > 0)
                text += " , ";
            text += function.GetArgSlots() ? ParameterTypeName(function.GetArgSlots()[i]) : "<unknown>";
        }
        text += " ";
    }
    text += ")";
    if (withHelp && !function.GetHelp().empty())
        text += " - " + function.GetHelp();
    return text;
}
} // namespace Tovra
