#include "core/Source/RTTI/CConsoleCommands.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// A class's listing order: the names given, sorted, each with its place in the list as given (a name given
// twice keeps its first place). A name not listed takes the place after them all.
struct SListingOrder
{
    std::vector<std::pair<std::string, uint32_t>> m_Names;

    uint32_t Place(const std::string& name) const
    {
        auto found = std::lower_bound(m_Names.begin(), m_Names.end(), name,
                                      [](const std::pair<std::string, uint32_t>& listed, const std::string& key)
                                      { return listed.first < key; });
        return found != m_Names.end() && found->first == name ? found->second
                                                               : static_cast<uint32_t>(m_Names.size());
    }
};

// A registered command: the set that added it and its place in the listing order of the class it was added
// to, kept so that placing the next command compares numbers, not names.
struct SEntry
{
    const CFunctionDef* m_Function = nullptr;
    const CConsoleCommands* m_Set = nullptr;
    const SListingOrder* m_Order = nullptr;
    uint32_t m_Place = 0;
};

// A command added to a command class whose members are not built yet, in the order added.
struct SWaiting
{
    std::weak_ptr<CClassTypeInfo> m_Class;
    const CClassTypeInfo* m_Key = nullptr;
    std::shared_ptr<CFunctionDef> m_Function;
};

struct SRegistry
{
    // Room for a game's start, which adds some fifty commands: the lists do not grow step by step then.
    SRegistry()
    {
        m_Entries.reserve(64);
        m_Waiting.reserve(64);
    }

    std::mutex m_Lock;
    // Per class name, made with the class's first command if no order was set before: an empty order places
    // every command at the end, as a class without one has them.
    std::map<std::string, SListingOrder, std::less<>> m_ListingOrders;
    // Sorted by function: a few dozen commands, found by halving, without a heap node each.
    std::vector<SEntry> m_Entries;
    std::vector<SWaiting> m_Waiting;
    // The command classes whose member build took their waiting commands. Each is held by a weak reference
    // too: a record that went may leave its address to a new class, which must wait for its own build (else
    // its first command would build it). A record without one is known by its address alone.
    struct SJoined
    {
        const CClassTypeInfo* m_Type = nullptr;
        std::weak_ptr<CTypeInfo> m_Self;
        bool m_HasSelf = false;
    };
    std::vector<SJoined> m_Joined;

    // The order last asked for: a subsystem adds its commands to one class after another, so the next
    // command's class is nearly always the last one's, found by one comparison of names instead of a walk of
    // the map. Map nodes stay where they are, so the pointers stay good.
    const std::string* m_LastOrderName = nullptr;
    SListingOrder* m_LastOrder = nullptr;

    SListingOrder& OrderOf(std::string_view className)
    {
        if (m_LastOrder == nullptr || *m_LastOrderName != className)
        {
            auto found = m_ListingOrders.find(className);
            if (found == m_ListingOrders.end())
            {
                found = m_ListingOrders.try_emplace(std::string(className)).first;
            }
            m_LastOrderName = &found->first;
            m_LastOrder = &found->second;
        }
        return *m_LastOrder;
    }

    bool HasJoined(const CClassTypeInfo* type) const
    {
        return std::find_if(m_Joined.begin(), m_Joined.end(),
                            [type](const SJoined& joined) {
                                return joined.m_Type == type &&
                                       (!joined.m_HasSelf || !joined.m_Self.expired());
                            }) != m_Joined.end();
    }
    void Join(const CClassTypeInfo& type)
    {
        std::erase_if(m_Joined,
                      [](const SJoined& joined) { return joined.m_HasSelf && joined.m_Self.expired(); });
        std::shared_ptr<CTypeInfo> self = type.GetSelf();
        m_Joined.push_back({&type, self, self != nullptr});
    }

    std::vector<SEntry>::iterator LowerBound(const CFunctionDef* function)
    {
        return std::lower_bound(m_Entries.begin(), m_Entries.end(), function,
                                [](const SEntry& entry, const CFunctionDef* key)
                                { return std::less<const CFunctionDef*>()(entry.m_Function, key); });
    }
    const SEntry* Find(const CFunctionDef* function)
    {
        auto found = LowerBound(function);
        return found != m_Entries.end() && found->m_Function == function ? &*found : nullptr;
    }
};

// Never destroyed: subsystems that stop during static destruction still take their commands back.
SRegistry& Registry()
{
    static SRegistry* registry = new SRegistry();
    return *registry;
}

// The warning of a command refused because the entry's command (without one, the class's own function of
// that signature) came first.
void ReportRefused(const CClassTypeInfo& type, const CFunctionDef& function, const std::string& owner,
                   const SEntry* first)
{
    const std::string firstOwner = first != nullptr ? first->m_Set->GetOwner() : std::string(type.GetName());
    TV_LOG_WARNING(0, "Console command '%s' of '%s' is refused: '%s' registered it first",
                   (std::string(type.GetName()) + "::" + CConsoleCommands::Describe(function, false)).c_str(),
                   owner.c_str(), firstOwner.c_str());
}

// The identifiers' comparison without writing them: waiting commands are never looked up by identifier
// unless the console is used. The same name and the same interned signature (the same type records with
// the same qualifiers) spell the same identifier; only a name's overloads go on to compare the texts.
bool SameSignature(const CFunctionDef& left, const CFunctionDef& right)
{
    if (left.GetName() != right.GetName())
        return false;
    return left.GetFunctionType() == right.GetFunctionType() || left.GetIdentifier() == right.GetIdentifier();
}

bool IsCommandClass(const CClassTypeInfo& type)
{
    return (type.GetClassFlags() & kConsoleCommandClassFlags) == kConsoleCommandClassFlags;
}

// Where a new command goes in its class's function list: before the first registered command whose name is
// listed later, else at the end. A command the class inherits is placed by its name in this class's order.
size_t ListingPosition(SRegistry& registry, const CClassTypeInfo& type, const SListingOrder& order,
                       uint32_t own)
{
    const std::vector<std::shared_ptr<CFunctionDef>>& functions = type.GetFunctions();
    if (order.m_Names.empty())
        return functions.size();
    for (size_t i = 0; i < functions.size(); ++i)
    {
        const SEntry* entry = registry.Find(functions[i].get());
        if (entry == nullptr)
            continue;
        const uint32_t place = entry->m_Order == &order ? entry->m_Place : order.Place(functions[i]->GetName());
        if (place > own)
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

    // A subsystem adds a handful to a few dozen commands at its start.
    if (m_Commands.empty())
        m_Commands.reserve(16);
    SRegistry& registry = Registry();
    if (IsCommandClass(*type))
    {
        std::lock_guard<std::mutex> guard(registry.m_Lock);
        if (!registry.HasJoined(type.get()))
        {
            for (const SWaiting& waiting : registry.m_Waiting)
            {
                if (waiting.m_Key == type.get() && !waiting.m_Class.expired() &&
                    SameSignature(*waiting.m_Function, *function))
                {
                    ReportRefused(*type, *function, m_Owner, registry.Find(waiting.m_Function.get()));
                    return {};
                }
            }
            const SListingOrder& order = registry.OrderOf(type->GetName());
            registry.m_Entries.insert(registry.LowerBound(function.get()),
                                      {function.get(), this, &order, order.Place(function->GetName())});
            registry.m_Waiting.push_back({type, type.get(), function});
            m_Commands.push_back({type, function});
            return function;
        }
    }

    // A command class may set its listing order in its own member registration, under the lock below: its
    // members are built before the lock is taken.
    type->EnsureMembers();
    std::lock_guard<std::mutex> guard(registry.m_Lock);
    if (std::shared_ptr<CFunctionDef> first = type->FindFunctionById(function->GetIdentifier()))
    {
        ReportRefused(*type, *function, m_Owner, registry.Find(first.get()));
        return {};
    }
    const SListingOrder& order = registry.OrderOf(type->GetName());
    const uint32_t place = order.Place(function->GetName());
    if (!type->InsertFunction(function, ListingPosition(registry, *type, order, place)))
        return {};
    registry.m_Entries.insert(registry.LowerBound(function.get()), {function.get(), this, &order, place});
    m_Commands.push_back({type, function});
    return function;
}

void CConsoleCommands::AddWaitingCommands(CClassTypeInfo& type)
{
    if (!IsCommandClass(type))
        return;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Lock);
    if (registry.HasJoined(&type))
        return;
    registry.Join(type);
    std::vector<std::shared_ptr<CFunctionDef>> joining;
    for (const SWaiting& waiting : registry.m_Waiting)
    {
        if (waiting.m_Key == &type && waiting.m_Class.lock().get() == &type)
            joining.push_back(waiting.m_Function);
    }
    // Those of a record that went before and left this address go too: they have no class to join.
    registry.m_Waiting.erase(std::remove_if(registry.m_Waiting.begin(), registry.m_Waiting.end(),
                                            [&type](const SWaiting& waiting)
                                            { return waiting.m_Key == &type; }),
                             registry.m_Waiting.end());
    for (const std::shared_ptr<CFunctionDef>& function : joining)
    {
        auto entry = registry.LowerBound(function.get());
        CConsoleCommands& set = *const_cast<CConsoleCommands*>(entry->m_Set);
        // What came first is one of the class's own functions or one it inherits, a command of another set
        // in a base command class among them (the waiting ones were refused when added): the warning names
        // that set when there is one.
        std::shared_ptr<CFunctionDef> first = type.FindFunctionById(function->GetIdentifier());
        if (first)
            ReportRefused(type, *function, set.GetOwner(), registry.Find(first.get()));
        if (first ||
            !type.InsertFunction(function, ListingPosition(registry, type, *entry->m_Order, entry->m_Place)))
        {
            registry.m_Entries.erase(entry);
            set.m_Commands.erase(std::find_if(set.m_Commands.begin(), set.m_Commands.end(),
                                              [&function](const SCommand& command)
                                              { return command.m_Function == function; }));
        }
    }
}

void CConsoleCommands::Clear()
{
    if (m_Commands.empty())
        return;
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Lock);
    // Commands still waiting for their class leave the waiting list: the class is not built for them.
    registry.m_Waiting.erase(std::remove_if(registry.m_Waiting.begin(), registry.m_Waiting.end(),
                                            [&registry, this](const SWaiting& waiting)
                                            {
                                                const SEntry* entry = registry.Find(waiting.m_Function.get());
                                                return entry != nullptr && entry->m_Set == this;
                                            }),
                             registry.m_Waiting.end());
    // Each class gives its commands back in one walk of its lists; a set adds to a few classes.
    std::vector<std::pair<std::shared_ptr<CClassTypeInfo>, std::vector<std::shared_ptr<CFunctionDef>>>> byClass;
    for (const SCommand& command : m_Commands)
    {
        std::shared_ptr<CClassTypeInfo> type = command.m_Class.lock();
        if (!type || (IsCommandClass(*type) && !registry.HasJoined(type.get())))
            continue;
        auto group = std::find_if(byClass.begin(), byClass.end(),
                                  [&type](const auto& entry) { return entry.first == type; });
        if (group == byClass.end())
            group = byClass.insert(byClass.end(), {std::move(type), {}});
        group->second.push_back(command.m_Function);
    }
    for (const auto& [type, functions] : byClass)
        type->RemoveFunctions(functions);
    registry.m_Entries.erase(std::remove_if(registry.m_Entries.begin(), registry.m_Entries.end(),
                                            [this](const SEntry& entry) { return entry.m_Set == this; }),
                             registry.m_Entries.end());
    m_Commands.clear();
}

void CConsoleCommands::SetListingOrder(std::string_view className, std::vector<std::string> names)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Lock);
    SListingOrder& order = registry.OrderOf(className);
    order.m_Names.clear();
    order.m_Names.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        order.m_Names.emplace_back(std::move(names[i]), static_cast<uint32_t>(i));
    // Sorted by name with the places in their given order, so the first place of a name given twice stays.
    std::stable_sort(order.m_Names.begin(), order.m_Names.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    order.m_Names.erase(std::unique(order.m_Names.begin(), order.m_Names.end(),
                                    [](const auto& left, const auto& right) { return left.first == right.first; }),
                        order.m_Names.end());
    // Commands registered before keep being compared by their places in the order now set.
    for (SEntry& entry : registry.m_Entries)
    {
        if (entry.m_Order == &order)
            entry.m_Place = order.Place(entry.m_Function->GetName());
    }
}

std::string CConsoleCommands::FindOwner(const CFunctionDef& function)
{
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.m_Lock);
    const SEntry* entry = registry.Find(&function);
    return entry != nullptr ? entry->m_Set->GetOwner() : std::string();
}

namespace
{
// A parameter's name as help shows it: "string" for a character pointer, else its type record's name.
void AppendParameterTypeName(std::string& text, const STypeSlot& slot)
{
    std::shared_ptr<CTypeInfo> type = slot.m_Type.lock();
    if (!type)
        text += "<unknown>";
    else if ((slot.m_Flags & kSlotPointer) != 0 && type->GetName() == "char")
        text += "string";
    else
        text += type->GetName();
}
} // namespace

std::string CConsoleCommands::Describe(const CFunctionDef& function, bool withHelp)
{
    // Written into one text: help lists every command this way, and each piece added as a text of its own
    // was a copy more for every argument.
    const uint32_t count = function.GetArgCount();
    const bool helped = withHelp && !function.GetHelp().empty();
    std::string text;
    text.reserve(function.GetName().size() + 4 + count * 16 + (helped ? function.GetHelp().size() + 3 : 0));
    text += function.GetName();
    text += '(';
    if (count > 0)
    {
        text += ' ';
        for (uint32_t i = 0; i < count; ++i)
        {
            if (i > 0)
                text += " , ";
            if (function.GetArgSlots())
                AppendParameterTypeName(text, function.GetArgSlots()[i]);
            else
                text += "<unknown>";
        }
        text += ' ';
    }
    text += ')';
    if (helped)
    {
        text += " - ";
        text += function.GetHelp();
    }
    return text;
}
} // namespace Tovra
