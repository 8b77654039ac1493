// Action lists, condition lists and named timers of scene objects: content attaches behaviour by placing
// action, condition and timer objects among an object's children, named after a list field of the object.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ConditionListCache.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IObjectLists.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/RTTI/ObjectStateStamp.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"

namespace Tovra
{
namespace
{
// The outermost event in progress; process-wide, main thread only. Room for a usual name from the start: a
// firing copies its name in.
std::string g_CurrentFiringEvent = []
{
    std::string name;
    name.reserve(63);
    return name;
}();
int32_t g_FiringDepth = 0;

const char* const kTimersField = "Timers";
const char* const kTimerPrefix = "Timers_";
const char* const kEventsGroup = "Events";
} // namespace

std::string GetCurrentFiringEvent()
{
    return g_CurrentFiringEvent;
}

const std::string& GetCurrentFiringEventName()
{
    return g_CurrentFiringEvent;
}

std::shared_ptr<CHierarchyObjectCollection> CollectListFieldObjects(const CHierarchyObject* owner,
                                                                    const CClassField* field)
{
    return FindObjectGroup(owner, field, nullptr);
}

namespace
{
bool HasListPrefix(const std::string& name, const std::string& listName)
{
    const size_t length = listName.size();
    return name.size() > length && name[length] == '_' && name.compare(0, length, listName) == 0;
}

// The event list's field: "Events.<event>" composed on the stack, since objects fire events every loop of a
// scenario or timer and a joined name as long as "Events.OnPlayBackward" would take a heap block each time.
std::shared_ptr<CClassField> FindEventField(const CClassTypeInfo& type, const std::string& eventName)
{
    std::array<char, 64> name{};
    const size_t group = std::char_traits<char>::length(kEventsGroup);
    if (group + 1 + eventName.size() >= name.size())
        return type.FindFieldInGroup(kEventsGroup, eventName);
    std::memcpy(name.data(), kEventsGroup, group);
    name[group] = '.';
    std::memcpy(name.data() + group + 1, eventName.data(), eventName.size());
    return type.FindField(name.data());
}

// The event list fields of the classes that fired an event, by class and event, as the type registry stood
// when each was found: an object fresh from a location's load has no list remembered for it yet, and every one
// of its class asked its class again for the same field at each entry and leave. A change of any class's
// members changes the generation, which drops them all. Each entry holds its class, so that no other class
// can take its address while the entry stands. Never destroyed: a class let go here at the process's end
// could outlive what its destructor uses. Main thread only, like the event name.
struct SEventFieldEntry
{
    SEventFieldEntry() { m_Event.reserve(kEventFieldEventRoom); }

    static constexpr size_t kEventFieldEventRoom = 63;
    std::shared_ptr<const CClassTypeInfo> m_Type;
    uint64_t m_Generation = 0;
    std::string m_Event;
    std::shared_ptr<CClassField> m_Field;
};

constexpr size_t kEventFieldEntries = 256;
std::array<SEventFieldEntry, kEventFieldEntries>& g_EventFields = *new std::array<SEventFieldEntry, kEventFieldEntries>;
uint64_t g_EventFieldLookups = 0;

const CClassField* EventFieldOf(const std::shared_ptr<CClassTypeInfo>& type, const std::string& eventName)
{
    // The usual events of one class differ in length or last letter (OnEnter, OnLeave, OnFirstEnter).
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type.get()));
    const uint64_t event = eventName.empty() ? 0 : eventName.size() * 131 + static_cast<unsigned char>(eventName.back());
    const size_t slot = static_cast<size_t>((((address >> 4) + event) * 0x9E3779B97F4A7C15ull) >> 56) % kEventFieldEntries;
    SEventFieldEntry& entry = g_EventFields[slot];
    if (entry.m_Type.get() == type.get() && entry.m_Generation == GetTypeRegistryGeneration() &&
        entry.m_Event == eventName)
        return entry.m_Field.get();
    ++g_EventFieldLookups;
    entry.m_Field = FindEventField(*type, eventName);
    // Taken after the look-up: asking may build the class's members, which changes the generation.
    entry.m_Generation = GetTypeRegistryGeneration();
    entry.m_Type = type;
    entry.m_Event = eventName;
    return entry.m_Field.get();
}

// One action of a list that fires: the object, held while it fires, and the action it is.
struct SFiringAction
{
    std::shared_ptr<CHierarchyObject> m_Object;
    IListAction* m_Action = nullptr;
};

// The actions of every event list firing now, outermost first, each held while it fires: an earlier entry
// may destroy a later one or change the lists. One array for all of them, grown to the deepest nesting seen
// and never shrunk, so that a list fired again takes no heap block. Main thread only, like the event name.
std::vector<SFiringAction> g_FiringActions = []
{
    // Deep enough for the usual nesting from the start, so the first deep firings take no block.
    std::vector<SFiringAction> actions;
    actions.reserve(64);
    return actions;
}();

// The actions an object's event list held when it last fired, kept while no child list anywhere has changed
// and no object has been renamed since (the stamp says so): a list fired again and again (a group of actions
// fired from its holder, an action a timer fires each loop) is neither looked up by name in its class nor
// gathered again from among the holder's children, which a wide holder would scan name by name. Small, and
// found by the owner's address among the few ways of its set: with one entry a set, a dozen lists fired in
// turn (nested groups of actions, a button's enter and leave) met two that shared an entry more often than
// not, and those two were gathered again at every firing. Main thread only, like the event name. Each entry
// holds room for a usual event name and list from the start, so that filling it anew for another owner takes
// no heap block: refills happen at every firing of a list that lost its way, and a block an entry kept from
// one location's list stayed taken for the run.
constexpr size_t kListCacheEventRoom = 63;
constexpr size_t kListCacheMemberRoom = 8;

struct SListCacheEntry
{
    SListCacheEntry()
    {
        m_Event.reserve(kListCacheEventRoom);
        m_Members.reserve(kListCacheMemberRoom);
    }

    const CHierarchyObject* m_Owner = nullptr;
    const CClassTypeInfo* m_Type = nullptr;
    uint32_t m_Stamp = 0;
    uint64_t m_Generation = 0;
    uint32_t m_LastUse = 0;
    bool m_HasField = false;
    std::string m_Event;
    std::vector<CHierarchyObject*> m_Members;
};

constexpr size_t kListCacheSets = 64;
constexpr size_t kListCacheWays = 4;
std::array<SListCacheEntry, kListCacheSets * kListCacheWays> g_ListCache;
uint32_t g_ListCacheClock = 0;

// The owner's way if one holds its list of that event (found set), else the way to fill: the least recently
// used.
SListCacheEntry& ListCacheEntry(const CHierarchyObject* owner, const std::string& eventName, bool& found)
{
    found = true;
    // Objects lie at multiples of their alignment: a multiplicative hash spreads the higher bits too.
    const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(owner));
    const size_t set = static_cast<size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> 58) % kListCacheSets;
    SListCacheEntry* ways = &g_ListCache[set * kListCacheWays];
    SListCacheEntry* oldest = ways;
    for (size_t way = 0; way < kListCacheWays; ++way)
    {
        if (ways[way].m_Owner == owner && ways[way].m_Event == eventName)
            return ways[way];
        if (ways[way].m_LastUse < oldest->m_LastUse)
            oldest = &ways[way];
    }
    found = false;
    return *oldest;
}

// The entry of the owner's event list, gathered again where it is not current. Null when the class has no
// such list.
const SListCacheEntry* FindListActions(const CHierarchyObject& owner, const std::string& eventName)
{
    bool found = false;
    SListCacheEntry& entry = ListCacheEntry(&owner, eventName, found);
    // Wrapping after four billion firings only makes one choice of a way to fill a poor one.
    entry.m_LastUse = ++g_ListCacheClock;
    const std::shared_ptr<CClassTypeInfo>& typeInfo = owner.GetTypeInfo();
    const CClassTypeInfo* type = typeInfo.get();
    const uint32_t stamp = GetChildListStamp();
    // A class that gained or lost the event's list since must be asked again.
    const uint64_t generation = GetTypeRegistryGeneration();
    // A way found holds this owner and event already: the names are not compared a second time.
    if (!found || entry.m_Type != type || entry.m_Stamp != stamp || entry.m_Generation != generation)
    {
        entry.m_Owner = &owner;
        entry.m_Type = type;
        entry.m_Stamp = stamp;
        entry.m_Event = eventName;
        entry.m_Members.clear();
        const CClassField* field = EventFieldOf(typeInfo, eventName);
        entry.m_Generation = GetTypeRegistryGeneration();
        entry.m_HasField = field != nullptr;
        if (field)
        {
            VisitObjectGroup(
                owner, field->GetName(), nullptr,
                [](CHierarchyObject& member, void* context)
                {
                    if (member.AsListAction() != nullptr)
                        static_cast<std::vector<CHierarchyObject*>*>(context)->push_back(&member);
                },
                &entry.m_Members);
        }
    }
    return entry.m_HasField ? &entry : nullptr;
}
} // namespace

uint64_t CountEventFieldLookups()
{
    return g_EventFieldLookups;
}

bool CHierarchyObject::FireActions(const std::string& eventName)
{
    // The lists' actions are children of the object: a widget without children, hovered or clicked many
    // times a second, has none to look up.
    if (m_Children.empty())
        return false;
    const SListCacheEntry* list = FindListActions(*this, eventName);
    if (list == nullptr)
        return false;
    // Gathered into the shared array rather than a collection: looping scenarios and timers fire their
    // events from their frames. Nested firings append behind this one and are gone again when they return
    // (and may reuse the cache's entry meanwhile, so its members are copied first).
    const size_t first = g_FiringActions.size();
    for (CHierarchyObject* member : list->m_Members)
        g_FiringActions.push_back({member->GetSelfAs<CHierarchyObject>(), member->AsListAction()});
    const size_t end = g_FiringActions.size();
    if (end == first)
        return false;

    if (g_FiringDepth == 0)
        g_CurrentFiringEvent = eventName;
    ++g_FiringDepth;
    bool fired = false;
    // By index: a nested firing grows the array (and shrinks it back to `end`) meanwhile.
    for (size_t i = first; i < end; ++i)
    {
        const SFiringAction& entry = g_FiringActions[i];
        // An earlier entry may have destroyed this one; a destroyed action has left its hierarchy.
        if (entry.m_Object != nullptr && entry.m_Object->GetHierarchyPtr() != nullptr)
        {
            if (entry.m_Action->FireHeldAction())
                fired = true;
        }
    }
    // One at a time, each released after it left the array: the last reference to an action may go here.
    while (g_FiringActions.size() > first)
    {
        const SFiringAction release = std::move(g_FiringActions.back());
        g_FiringActions.pop_back();
    }
    if (--g_FiringDepth == 0)
        g_CurrentFiringEvent.clear();
    return fired;
}

namespace
{
// One condition-list walk: entries seen, and the answer once a condition decided it.
struct SConditionWalk
{
    bool m_RequireAll = true;
    bool m_HasEntries = false;
    bool m_Decided = false;
    bool m_Answer = true;

    // Asks one entry; true once the walk is decided.
    bool Ask(CHierarchyObject* entry)
    {
        if (entry == nullptr)
            return false;
        m_HasEntries = true;
        IListCondition* condition = entry->AsListCondition();
        if (condition == nullptr)
            return false;
        return AskCondition(entry, condition, !condition->AnswersWithoutActing());
    }
    // Asks an entry's condition (known not null), held while it answers when hold is set; keep, when given,
    // tells whether the answer may be kept (IListCondition::IsFulfilledKeeping).
    bool AskCondition(CHierarchyObject* entry, IListCondition* condition, bool hold, bool* keep = nullptr)
    {
        // Held while asked: a condition does not act, but its answer may come from anywhere in the game. A
        // kind that only reads its targets is asked without the hold, two locked operations on its counts.
        std::shared_ptr<CHierarchyObject> keepAlive;
        if (hold)
            keepAlive = entry->GetSelfAs<CHierarchyObject>();
        const bool fulfilled =
            keep != nullptr ? condition->IsFulfilledKeeping(*keep) : condition->IsFulfilled();
        if (fulfilled != m_RequireAll)
        {
            m_Decided = true;
            m_Answer = fulfilled;
        }
        return m_Decided;
    }
};
} // namespace

// Walks the children in place rather than collecting them: owners ask their lists every frame.
bool CHierarchyObject::CheckConditions(const std::string& listName, bool requireAll)
{
    if (!GetTypeInfo()->FindField(listName))
        return true;
    return CheckConditionsOfListField(listName, requireAll);
}

bool CHierarchyObject::CheckConditionsOfListField(const std::string& listName, bool requireAll)
{
    SConditionWalk walk;
    walk.m_RequireAll = requireAll;
    if (CHierarchyObject* container = FindChildPtr(listName))
    {
        for (uint32_t i = 0; i < container->GetChildCount(); ++i)
        {
            if (walk.Ask(container->GetChildPtr(i)))
                return walk.m_Answer;
        }
    }
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        CHierarchyObject* child = GetChildPtr(i);
        if (child != nullptr && HasListPrefix(child->GetName(), listName) && walk.Ask(child))
            return walk.m_Answer;
    }
    if (!walk.m_HasEntries)
        return true;
    return requireAll;
}

bool CConditionListCache::CheckAgain(CHierarchyObject& owner, const std::string& listName, bool requireAll)
{
    if (m_Stamp == 0 || m_Stamp != GetChildListStamp() || m_Owner != &owner)
    {
        m_Members.clear();
        m_AnswerStamp = 0;
        // The stamp is read before the lists: a change while they are read leaves it behind.
        m_Stamp = GetChildListStamp();
        m_Owner = &owner;
        const auto add = [this](CHierarchyObject* member)
        {
            IListCondition* condition = member->AsListCondition();
            const bool hold = condition == nullptr || !condition->AnswersWithoutActing();
            m_Members.push_back(SMember{member, condition, hold});
        };
        if (CHierarchyObject* container = owner.FindChildPtr(listName))
        {
            for (uint32_t i = 0; i < container->GetChildCount(); ++i)
            {
                if (CHierarchyObject* member = container->GetChildPtr(i))
                    add(member);
            }
        }
        for (uint32_t i = 0; i < owner.GetChildCount(); ++i)
        {
            CHierarchyObject* child = owner.GetChildPtr(i);
            if (child != nullptr && HasListPrefix(child->GetName(), listName))
                add(child);
        }
    }
    // Read before the conditions answer: a change while they do leaves the kept answer behind.
    const uint64_t stateStamp = GetObjectStateStamp();
    if (m_AnswerStamp != 0 && m_AnswerStamp == stateStamp && m_AnswerRequiresAll == requireAll)
        return m_Answer;
    m_AnswerStamp = 0;
    SConditionWalk walk;
    walk.m_RequireAll = requireAll;
    bool keepAll = true;
    for (const SMember& member : m_Members)
    {
        walk.m_HasEntries = true;
        bool keep = true;
        const bool decided = member.condition != nullptr &&
                             walk.AskCondition(member.object, member.condition, member.hold, &keep);
        keepAll = keepAll && keep;
        // A condition that changed a list (none should) may have ended a member further on: the lists are
        // walked as they are now.
        if (m_Stamp != GetChildListStamp())
        {
            if (decided)
                return walk.m_Answer;
            Clear();
            return owner.CheckConditionsOfListField(listName, requireAll);
        }
        if (decided)
            break;
    }
    const bool answer = walk.m_Decided ? walk.m_Answer : (!walk.m_HasEntries || requireAll);
    if (keepAll)
    {
        m_Answer = answer;
        m_AnswerRequiresAll = requireAll;
        m_AnswerStamp = stateStamp;
    }
    return answer;
}

namespace
{
// The timers of one name among an object's list members, held: stopping one may end another. There is
// nearly always one at most (a start stops its name's timer first), and it is held without a heap block.
struct STimerSearch
{
    std::string_view m_Name;
    std::shared_ptr<CTimer> m_First;
    std::vector<std::shared_ptr<CTimer>> m_More;
};

bool IsTimerNamed(const std::string& name, std::string_view timerName)
{
    const size_t prefix = std::char_traits<char>::length(kTimerPrefix);
    return name.size() == prefix + timerName.size() && name.compare(0, prefix, kTimerPrefix) == 0 &&
           name.compare(prefix, std::string::npos, timerName.data(), timerName.size()) == 0;
}

// A timer's full name, built in a buffer its thread keeps: the timers objects restart at every phase have
// names past a string's own room ("Timers_AfterHideTimer"), and building each in a string of its own took a
// heap block per start only for the timer to copy it. A name asked for while the buffer is in use (a timer
// started while another is being made) is built in a string of its own.
class CTimerName
{
public:
    explicit CTimerName(const std::string& timerName)
    {
        thread_local SBuffer t_Buffer;
        if (t_Buffer.m_InUse)
        {
            m_Own.assign(kTimerPrefix).append(timerName);
            return;
        }
        m_pBuffer = &t_Buffer;
        m_pBuffer->m_InUse = true;
        m_pBuffer->m_Text.assign(kTimerPrefix).append(timerName);
    }
    ~CTimerName()
    {
        if (m_pBuffer != nullptr)
            m_pBuffer->m_InUse = false;
    }
    CTimerName(const CTimerName&) = delete;
    CTimerName& operator=(const CTimerName&) = delete;
    const std::string& Get() const { return m_pBuffer != nullptr ? m_pBuffer->m_Text : m_Own; }

private:
    struct SBuffer
    {
        std::string m_Text;
        bool m_InUse = false;
    };
    SBuffer* m_pBuffer = nullptr;
    std::string m_Own;
};

void StopAndRelease(const std::shared_ptr<CTimer>& timer)
{
    timer->StopTimer();
    CHierarchy* hierarchy = timer->GetHierarchyPtr();
    if (hierarchy == nullptr)
        return;
    // The stopped timer gives its name up at once: the one started in its place takes the name itself (not
    // a numbered one that a later stop of the name would miss), and an object restarting a timer many times
    // in a frame keeps one. During the frame's update the hierarchy only takes it off the list until the
    // walk is over. Outside the update a timer inside one of its own events is still in use by it, and
    // waits for the next frame.
    if (timer->IsRaising() && !hierarchy->IsUpdating())
        hierarchy->DestroyObjectLater(timer);
    else
        hierarchy->DestroyObject(timer);
}

// Asked before every start of a timer and of every widget's highlight: it looks at the list in place and
// takes a heap block only for a second timer of the name. The list's members are those of the "Timers" group
// (the container's children, then the children named "Timers_" and more); of them only those named
// "Timers_" and the name count, so the whole name is compared first, its length before anything, and the
// class is asked only of a member of that name.
void FindTimersNamed(const CHierarchyObject& owner, STimerSearch& search)
{
    // The list field is the hierarchy object's own, so every object's class has it: no look-up by name.
    const CClassTypeInfo* timerType = CTimer::GetStaticTypeInfoPtr();
    if (owner.GetChildCount() == 0 || timerType == nullptr)
        return;
    const auto consider = [&search, timerType](CHierarchyObject* member)
    {
        if (member == nullptr || !IsTimerNamed(member->GetName(), search.m_Name) || !member->IsKindOf(timerType))
            return;
        if (!search.m_First)
            search.m_First = member->GetSelfAs<CTimer>();
        else
            search.m_More.push_back(member->GetSelfAs<CTimer>());
    };
    if (CHierarchyObject* container = owner.FindChildPtr(kTimersField))
    {
        for (uint32_t i = 0; i < container->GetChildCount(); ++i)
            consider(container->GetChildPtr(i));
    }
    for (uint32_t i = 0; i < owner.GetChildCount(); ++i)
        consider(owner.GetChildPtr(i));
}

void StopFoundTimers(const STimerSearch& search)
{
    if (search.m_First)
        StopAndRelease(search.m_First);
    for (const std::shared_ptr<CTimer>& timer : search.m_More)
    {
        if (timer)
            StopAndRelease(timer);
    }
}

// A restart that stops a timer only to make another just like it in its place keeps the timer instead: an
// object cycling through its phases restarts one at every phase, and each made, connected and destroyed
// anew was most of the restart's time. Only where nothing can tell the two apart: the one running timer of
// the name, of the plain class, a new one's place (the owner's last child) already, with nothing of its
// own (no actions, no connection but its expiry's to that function), running and not in its own event
// (whose end would stop it again); and not during its hierarchy's update, whose walk passes over a timer
// started in it until the next frame but would still reach one kept in its place, nor during its
// fast-forward, whose pass fires the timers it listed before and a new one only in a later pass.
bool CanRestartInPlace(const CHierarchyObject& owner, const CTimer& timer, const std::string& functionName)
{
    const CHierarchy* hierarchy = owner.GetHierarchyPtr();
    const uint32_t count = owner.GetChildCount();
    return hierarchy != nullptr && !hierarchy->IsUpdating() && !hierarchy->IsFastForwarding() && count != 0 &&
           owner.GetChildPtr(count - 1) == &timer && timer.GetTypeInfo().get() == CTimer::GetStaticTypeInfoPtr() &&
           timer.GetChildCount() == 0 && timer.IsActive() && !timer.IsRaising() &&
           timer.IsExpiryOnlyConnectedTo(owner, functionName);
}
} // namespace

void CHierarchyObject::StopTimer(const std::string& timerName)
{
    STimerSearch search{timerName, {}, {}};
    FindTimersNamed(*this, search);
    StopFoundTimers(search);
}

void CHierarchyObject::StartTimer(const std::string& timerName, const std::string& functionName,
                                  float seconds, bool useFastForward)
{
    if (m_pHierarchy == nullptr || m_pHierarchy->GetCreationFlag1())
        return;
    if (seconds < 0.001f)
        seconds = 0.001f;
    STimerSearch search{timerName, {}, {}};
    FindTimersNamed(*this, search);
    if (search.m_More.empty() && search.m_First && CanRestartInPlace(*this, *search.m_First, functionName))
    {
        search.m_First->RestartAsNew(seconds, useFastForward);
        return;
    }
    StopFoundTimers(search);
    // A phase of an object that ends by starting the next one's timer: the timer that ended goes on as it.
    if (CTimer* ended = CTimer::GetExpiringInUpdate(); ended != nullptr && ended->GetParentPtr() == this &&
        ended->RestartInOwnExpiry(CTimerName(timerName).Get(), *this, functionName, seconds, useFastForward))
        return;
    std::shared_ptr<CTimer> timer = DynamicCast<CTimer>(m_pHierarchy->CreateObject(
        CTimerName(timerName).Get(), CTimer::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()));
    if (!timer)
        return;
    if (!timer->ConnectExpiryTo(this, functionName))
    {
        m_pHierarchy->DestroyObject(timer);
        return;
    }
    timer->SetInterval(seconds);
    timer->SetAutoDelete(true);
    timer->SetUseFastForward(useFastForward);
    timer->StartTimer();
}

std::shared_ptr<CModifier> CHierarchyObject::CreateModifierTimer(const std::string& timerName, float seconds)
{
    if (m_pHierarchy == nullptr || m_pHierarchy->GetCreationFlag1())
        return {};
    StopTimer(timerName);
    std::shared_ptr<CModifier> modifier = DynamicCast<CModifier>(m_pHierarchy->CreateObject(
        CTimerName(timerName).Get(), CModifier::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()));
    if (!modifier)
        return {};
    modifier->SetInterval(seconds);
    modifier->SetAutoDelete(true);
    modifier->SetUseFastForward(true);
    return modifier;
}

bool CHierarchyObject::PlayGameSound(const std::string& soundName)
{
    std::shared_ptr<IHierarchyProject> project = GetProject();
    if (!project)
        return false;
    if (project->IsFastForward())
        return true;
    return project->PlayGameSound(soundName);
}

void CHierarchyObject::RegisterMechanicsSound(const std::string& soundName)
{
    if (std::shared_ptr<IHierarchyProject> project = GetProject())
        project->RegisterMechanicsSound(soundName);
}

int32_t CHierarchyObject::FireEvent(const std::string& triggerName)
{
    return FireTrigger(triggerName);
}
} // namespace Tovra
