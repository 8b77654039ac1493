#include "core/Source/RTTI/CRTTISystem.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>

#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CRTTISystemExec.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// Old class names that content still uses, and the classes that replaced them.
struct SReplacedClassName
{
    const char* m_OldName;
    const char* m_CurrentName;
};
constexpr SReplacedClassName kReplacedClassNames[] = {
    {"CShowHideTutorialAction", "CHideTutorialAction"},
    {"CNewSafeLock", "CNewSafeLockMinigame"},
    {"CScene2D", "CNonWideScene2D"},
    {"CCharcoalMinigame", "CCharcoalTarget"},
    {"CCurveMultiFlight", "CCurveCircleMultiFlight"},
};

// The words of a signature up to its last argument, each folded in by a multiply: a set of a few hundred
// signatures needs no more than that, and a byte at a time cost four times the steps.
uint32_t HashSignatureWords(const SFunctionSignature& signature)
{
    uint32_t hash = 0x811C9DC5u;
    auto fold = [&hash](uint32_t word) { hash = ((hash ^ word) * 0x9E3779B1u) ^ (hash >> 15); };
    fold(signature.m_ArgCount);
    fold(signature.m_ReturnFlags);
    fold(signature.m_ReturnType);
    for (uint32_t i = 0; i < signature.m_ArgCount; ++i)
    {
        fold(signature.m_Args[i].m_Flags);
        fold(signature.m_Args[i].m_Type);
    }
    return hash;
}

// The names m_TypeIndex is keyed by, read from the record at a place of the list.
auto TypeNamesOf(const std::vector<std::shared_ptr<CTypeInfo>>& types)
{
    return [&types](uint32_t place) { return types[place]->GetName(); };
}

// The registry's pass counts one creation of each class larger than this, as it once made their default
// instances by the create function.
constexpr uint32_t kDefaultInstanceBufferSize = 4096;

// The types by their descendant counts, fewest first, in the given order among equal counts: what a stable
// sort by the count gives, counted into place (the counts of numbered types are below their number), where
// the sort's merges of the start's hundreds of records were a tenth of the registration.
std::vector<CTypeInfo*> ByDescendantCount(const std::vector<CTypeInfo*>& types)
{
    size_t largest = 0;
    for (const CTypeInfo* type : types)
        largest = std::max(largest, static_cast<size_t>(std::max(type->GetDescendantCount(), 0)));
    std::vector<uint32_t> next(largest + 2, 0);
    for (const CTypeInfo* type : types)
        ++next[static_cast<size_t>(std::max(type->GetDescendantCount(), 0)) + 1];
    for (size_t count = 1; count < next.size(); ++count)
        next[count] += next[count - 1];
    std::vector<CTypeInfo*> sorted(types.size());
    for (CTypeInfo* type : types)
        sorted[next[static_cast<size_t>(std::max(type->GetDescendantCount(), 0))]++] = type;
    return sorted;
}

class cRTTISystemImpl final : public CRTTISystem
{
public:
    bool IsReady() const override { return true; }
};

// The registry's console commands, added once their command class is registered and taken back by the
// registry's destructor.
std::unique_ptr<CConsoleCommands>& RegistryCommands()
{
    static auto* commands = new std::unique_ptr<CConsoleCommands>();
    return *commands;
}
} // namespace

namespace
{
std::atomic<uint64_t> g_TypeRegistryGeneration{1};
} // namespace

uint64_t GetTypeRegistryGeneration()
{
    return g_TypeRegistryGeneration.load(std::memory_order_acquire);
}

void ChangeTypeRegistry()
{
    g_TypeRegistryGeneration.fetch_add(1, std::memory_order_acq_rel);
}

CRTTISystem::CRTTISystem() = default;

CRTTISystem::~CRTTISystem()
{
    RegistryCommands().reset();
    m_TypeIndex.Clear();
    while (!m_Types.empty())
    {
        CTypeInfo* type = m_Types.back().get();
        type->m_ClassIndex = -1;
        type->m_NextSibling = nullptr;
        type->m_PrevSibling = nullptr;
        type->m_FirstChild = nullptr;
        type->m_ChildCount = 0;
        type->m_DescendantCount = 0;
        type->m_Registered = false;
        m_Types.pop_back();
    }
    m_FunctionTypes.clear();
}

CRTTISystem* CRTTISystem::Get()
{
    // The registry and its records last as long as the process: objects, and code run by the static
    // destructors of any file, may look a class up until the very end, and taking hundreds of records apart
    // at exit (a tenth of a short run's instructions) gives back nothing the process's end does not. The
    // pointer keeps everything reachable, so a leak check counts none of it as lost.
    static CRTTISystem* const s_Registry = new cRTTISystemImpl();
    return s_Registry;
}

bool CRTTISystem::_RegisterStaticTypes()
{
    std::vector<std::shared_ptr<CTypeInfo>> collected;
    for (CTypeInfo* type = CTypeInfo::GetStaticListHead(); type != nullptr;
         type = type->GetNextInStaticList())
    {
        if (!type->IsRegistered())
        {
            if (std::shared_ptr<CTypeInfo> self = type->GetSelf())
            {
                collected.push_back(std::move(self));
            }
        }
    }

    // The index and the list take the pass's records without growing again on the way.
    m_TypeIndex.Reserve(m_Types.size() + collected.size());
    m_Types.reserve(m_Types.size() + collected.size());
    bool failed = false;
    // The records stay alive in the collected list: the passes below hold plain pointers.
    std::vector<CTypeInfo*> registered;
    registered.reserve(collected.size());
    for (const auto& type : collected)
    {
        if (!_RegisterType(type))
        {
            TV_LOG_WARNING(0, "Registering of %s failed !", type->GetName().data());
            failed = true;
            continue;
        }
        registered.push_back(type.get());
    }

    AssignClassIndexes();

    // Leaves first: a base without a placement constructor takes its defaults from the first class in this
    // order that derives from it.
    registered = ByDescendantCount(registered);
    for (CTypeInfo* type : registered)
    {
        type->PrepareDefaults(kDefaultInstanceBufferSize);
    }
    // A run can build every class here, as the registry did before it left them to first need: with
    // "rtti.checkdefaults" later in the run, that shows no class's defaults depend on when they are taken.
    if (std::getenv("TOVRA_BUILD_ALL_CLASSES") != nullptr)
    {
        for (CTypeInfo* type : registered)
        {
            if (type->IsClass())
            {
                static_cast<CClassTypeInfo*>(type)->EnsureMembers();
            }
        }
    }

    TV_LOG_WARNING(0, "%d types registered in RTTI system", static_cast<int>(registered.size()));
    std::unique_ptr<CConsoleCommands>& commands = RegistryCommands();
    if (!commands && CRTTISystemExec::GetStaticTypeInfo()->IsRegistered())
    {
        commands = std::make_unique<CConsoleCommands>("class registry");
        CRTTISystemExec::RegisterCommands(*commands);
    }
    return !failed;
}

bool CRTTISystem::_RegisterType(const std::shared_ptr<CTypeInfo>& type)
{
    if (!type)
    {
        return false;
    }
    if (type->IsRegistered())
    {
        return true;
    }
    if (!type->ResolveBaseType())
    {
        return false;
    }
    std::shared_ptr<CTypeInfo> base = type->GetBaseType();
    if (base && !base->IsRegistered() && !_RegisterType(base))
    {
        return false;
    }
    // The name takes the place the record is listed at below; one probe finds a name registered before.
    if (!m_TypeIndex.InsertNewHashed(type->GetName(), CMemberNameIndex::Hash(type->GetName()),
                                     static_cast<uint32_t>(m_Types.size()), TypeNamesOf(m_Types)))
    {
        TV_LOG_ERROR(0, "Class '%s' is already registered in RTTI !", type->GetName().data());
        return false;
    }
    type->m_ChildCount = 0;
    type->m_DescendantCount = 0;
    if (base)
    {
        type->m_PrevSibling = nullptr;
        type->m_NextSibling = base->m_FirstChild;
        if (base->m_FirstChild != nullptr)
        {
            base->m_FirstChild->m_PrevSibling = type.get();
        }
        base->m_FirstChild = type.get();
        type->m_ClassIndex = base->m_ClassIndex;
        type->m_Depth = base->m_Depth + 1;
    }
    else
    {
        type->m_ClassIndex = static_cast<int32_t>(m_Types.size());
        type->m_Depth = 0;
    }
    type->m_Registered = true;
    m_Types.push_back(type);
    ChangeTypeRegistry();
    return true;
}

void CRTTISystem::NumberSubtree(CTypeInfo* type, int32_t& counter)
{
    type->m_ChildCount = 0;
    type->m_DescendantCount = 0;
    for (CTypeInfo* child = type->m_FirstChild; child != nullptr; child = child->m_NextSibling)
    {
        NumberSubtree(child, counter);
        ++type->m_ChildCount;
        type->m_DescendantCount += child->m_DescendantCount + 1;
    }
    type->m_ClassIndex = counter++;
}

void CRTTISystem::AssignClassIndexes()
{
    int32_t counter = 0;
    for (const auto& type : m_Types)
    {
        if (!type->GetBaseType())
        {
            NumberSubtree(type.get(), counter);
        }
    }
}

bool CRTTISystem::UnregisterType(const std::shared_ptr<CTypeInfo>& type)
{
    if (!type || !type->IsRegistered())
    {
        return true;
    }
    // The name goes first (the subtree's records after it find it gone, as they always did); its place
    // goes with the record, below, after the subtree's own places have moved.
    auto listed = std::find(m_Types.begin(), m_Types.end(), type);
    if (listed != m_Types.end())
    {
        m_TypeIndex.ErasePlace(static_cast<uint32_t>(listed - m_Types.begin()));
    }
    ChangeTypeRegistry();

    std::vector<std::shared_ptr<CTypeInfo>> children;
    for (CTypeInfo* child = type->m_FirstChild; child != nullptr; child = child->m_NextSibling)
    {
        children.push_back(child->GetSelf());
    }
    for (const auto& child : children)
    {
        UnregisterType(child);
    }

    if (type->m_PrevSibling != nullptr)
    {
        type->m_PrevSibling->m_NextSibling = type->m_NextSibling;
    }
    if (type->m_NextSibling != nullptr)
    {
        type->m_NextSibling->m_PrevSibling = type->m_PrevSibling;
    }
    if (std::shared_ptr<CTypeInfo> base = type->GetBaseType())
    {
        base->RemoveDescendant(false);
        if (base->m_FirstChild == type.get())
        {
            base->m_FirstChild = type->m_NextSibling;
        }
    }
    type->m_NextSibling = nullptr;
    type->m_PrevSibling = nullptr;

    const int32_t removedIndex = type->m_ClassIndex;
    listed = std::find(m_Types.begin(), m_Types.end(), type);
    if (listed != m_Types.end())
    {
        const auto place = static_cast<uint32_t>(listed - m_Types.begin());
        m_Types.erase(listed);
        m_TypeIndex.MovePlaces(place + 1, -1);
    }
    for (const auto& other : m_Types)
    {
        if (other->m_ClassIndex > removedIndex)
        {
            --other->m_ClassIndex;
        }
    }
    type->m_ClassIndex = -1;
    type->m_Registered = false;
    return true;
}

std::shared_ptr<CTypeInfo> CRTTISystem::FindType(std::string_view name) const
{
    const uint32_t place = m_TypeIndex.Find(name, TypeNamesOf(m_Types));
    return place != CMemberNameIndex::kNotFound ? m_Types[place] : std::shared_ptr<CTypeInfo>();
}

std::shared_ptr<CClassTypeInfo> CRTTISystem::FindTypeOrAlias(std::string_view name) const
{
    std::shared_ptr<CTypeInfo> type = FindType(name);
    if (type && type->IsClass())
    {
        return std::static_pointer_cast<CClassTypeInfo>(type);
    }
    for (const SReplacedClassName& entry : kReplacedClassNames)
    {
        if (name == entry.m_OldName)
        {
            std::shared_ptr<CTypeInfo> current = FindType(entry.m_CurrentName);
            if (current && current->IsClass())
            {
                return std::static_pointer_cast<CClassTypeInfo>(current);
            }
            return {};
        }
    }
    return {};
}

std::shared_ptr<CTypeInfo> CRTTISystem::GetTypeByIndex(uint32_t index) const
{
    return index < m_Types.size() ? m_Types[index] : std::shared_ptr<CTypeInfo>();
}

std::shared_ptr<CFunctionType> CRTTISystem::GetFunctionType(const STypeSlot& returnSlot,
                                                            const STypeSlot* argSlots, uint32_t argCount)
{
    std::shared_ptr<CTypeInfo> returnType = returnSlot.m_Type.lock();
    if (!returnType || argCount > kMaxFunctionArguments || (argCount > 0 && argSlots == nullptr))
    {
        return {};
    }
    SFunctionSignature signature;
    signature.m_ArgCount = argCount;
    signature.m_ReturnFlags = returnSlot.m_Flags;
    signature.m_ReturnType = static_cast<uint32_t>(returnType->GetUniqueNumber());
    for (uint32_t i = 0; i < argCount; ++i)
    {
        std::shared_ptr<CTypeInfo> argType = argSlots[i].m_Type.lock();
        if (!argType)
        {
            return {};
        }
        signature.m_Args[i].m_Flags = argSlots[i].m_Flags;
        signature.m_Args[i].m_Type = static_cast<uint32_t>(argType->GetUniqueNumber());
    }
    // Only the arguments there are, a word at a time: the rest of the record is zeros in every signature, and
    // every function of every class built asks for its type here.
    signature.m_Hash = HashSignatureWords(signature);

    // Only a signature not seen before is made to keep.
    auto found = m_FunctionTypes.find(signature);
    if (found != m_FunctionTypes.end())
    {
        return *found;
    }
    auto candidate = std::make_shared<CFunctionTypeImpl>(signature);
    m_FunctionTypes.insert(candidate);
    return candidate;
}

void CRTTISystem::LogCreatedInfo() const
{
    std::vector<CClassTypeInfo*> classes;
    for (const auto& type : m_Types)
    {
        if (type->IsClass() && static_cast<CClassTypeInfo*>(type.get())->GetTotalInstances() != 0)
        {
            classes.push_back(static_cast<CClassTypeInfo*>(type.get()));
        }
    }
    std::stable_sort(classes.begin(), classes.end(),
                     [](const CClassTypeInfo* a, const CClassTypeInfo* b)
                     { return a->GetTotalInstances() > b->GetTotalInstances(); });
    for (size_t i = 0; i < classes.size(); ++i)
    {
        TV_LOG_WARNING(0, "  [%03d] %03d total instances of '%s' created", static_cast<int>(i),
                       static_cast<int>(classes[i]->GetTotalInstances()), classes[i]->GetName().data());
    }
}

void CRTTISystem::LogChangedDefaults() const
{
    int checked = 0;
    int changed = 0;
    for (const auto& type : m_Types)
    {
        if (!type->IsClass() || !type->IsInitialized())
        {
            continue;
        }
        ++checked;
        if (!static_cast<CClassTypeInfo*>(type.get())->DefaultsHoldNow())
        {
            ++changed;
        }
    }
    TV_LOG_INFO(0, "Defaults of %d classes checked, %d differ", checked, changed);
}

void CRTTISystem::LogInstancesInfo() const
{
    std::vector<CClassTypeInfo*> classes;
    for (const auto& type : m_Types)
    {
        if (type->IsClass() && static_cast<CClassTypeInfo*>(type.get())->GetLiveInstances() != 0)
        {
            classes.push_back(static_cast<CClassTypeInfo*>(type.get()));
        }
    }
    std::stable_sort(classes.begin(), classes.end(),
                     [](const CClassTypeInfo* a, const CClassTypeInfo* b)
                     { return a->GetLiveInstances() > b->GetLiveInstances(); });
    uint64_t totalCount = 0;
    uint64_t totalBytes = 0;
    for (size_t i = 0; i < classes.size(); ++i)
    {
        const uint64_t count = classes[i]->GetLiveInstances();
        const uint64_t bytes = count * classes[i]->GetSize();
        const bool large = bytes > 4096;
        TV_LOG_WARNING(0, "  [%03d] %03d active instances of '%s' ( %d %s )", static_cast<int>(i),
                       static_cast<int>(count), classes[i]->GetName().data(),
                       static_cast<int>(large ? bytes >> 10 : bytes), large ? "KB" : "B");
        totalCount += count;
        totalBytes += bytes;
    }
    TV_LOG_WARNING(0, "There are %d total instances created , mem usage %d KB", static_cast<int>(totalCount),
                   static_cast<int>(totalBytes >> 10));
}

bool RegisterStaticTypes()
{
    CRTTISystem* registry = CRTTISystem::Get();
    return registry != nullptr && registry->_RegisterStaticTypes();
}

std::shared_ptr<CClassTypeInfo> FindTypeInfo(std::string_view name)
{
    CRTTISystem* registry = CRTTISystem::Get();
    return registry != nullptr ? registry->FindTypeOrAlias(name) : std::shared_ptr<CClassTypeInfo>();
}

std::shared_ptr<CTypeInfo> FindTypeInfoExact(std::string_view name)
{
    CRTTISystem* registry = CRTTISystem::Get();
    return registry != nullptr ? registry->FindType(name) : std::shared_ptr<CTypeInfo>();
}

bool IsExactlyClass(const CRttiClass& object, const char* className)
{
    return object.GetTypeInfo()->GetName() == className;
}

bool IsKindOfClass(const CRttiClass* object, const char* className)
{
    std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(className);
    return object != nullptr && type && object->IsKindOf(type);
}

uint32_t GetTypeCount()
{
    CRTTISystem* registry = CRTTISystem::Get();
    return registry != nullptr ? registry->GetTypeCount() : 0;
}

std::shared_ptr<CTypeInfo> GetTypeByIndex(uint32_t index)
{
    CRTTISystem* registry = CRTTISystem::Get();
    return registry != nullptr ? registry->GetTypeByIndex(index) : std::shared_ptr<CTypeInfo>();
}

std::vector<std::string> ClassDropDownEntries(const CTypeInfo& base)
{
    std::vector<std::string> entries{"..."};
    const uint32_t count = GetTypeCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<CTypeInfo> type = GetTypeByIndex(i);
        if (!type || !type->IsKindOf(&base))
            continue;
        const auto* record = dynamic_cast<const CClassTypeInfo*>(type.get());
        const bool deprecated = record != nullptr && (record->GetClassFlags() & kClassDeprecated) != 0;
        entries.push_back(deprecated ? std::string(type->GetName()) + " [DEPRECATED]"
                                     : std::string(type->GetName()));
    }
    return entries;
}
} // namespace Tovra
