#include "core/Source/RTTI/CClassTypeInfo.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>

#include "core/Source/RTTI/CConsoleCommands.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// The names the member indexes are keyed by, read from the member at a place of a list.
auto FieldNamesOf(const std::vector<std::shared_ptr<CClassField>>& fields)
{
    return [&fields](uint32_t place) -> std::string_view { return fields[place]->GetFullName(); };
}
auto FunctionNamesOf(const std::vector<std::shared_ptr<CFunctionDef>>& functions)
{
    return [&functions](uint32_t place) -> const std::string& { return functions[place]->GetName(); };
}
auto FunctionIdsOf(const std::vector<std::shared_ptr<CFunctionDef>>& functions)
{
    return [&functions](uint32_t place) -> const std::string& { return functions[place]->GetIdentifier(); };
}
auto TriggerNamesOf(const std::vector<std::shared_ptr<CTriggerDef>>& triggers)
{
    return [&triggers](uint32_t place) -> const std::string& { return triggers[place]->GetName(); };
}

// What InheritMembers leaves room for in a derived class's lists beyond the base's members: a copy of the
// base's list alone would be moved whole by the first member the class adds.
constexpr size_t kOwnFieldsExpected = 8;
constexpr size_t kOwnFunctionsExpected = 4;
constexpr size_t kOwnTriggersExpected = 2;

template <class T>
std::shared_ptr<T> MemberAt(const std::vector<std::shared_ptr<T>>& members, uint32_t place)
{
    return place != CMemberNameIndex::kNotFound ? members[place] : std::shared_ptr<T>();
}
} // namespace

CClassTypeInfo::CClassTypeInfo(const char* name, uint16_t size, ClassCreateFunction create,
                               ClassPlacementFunction placement, const SClassRoutines* routines,
                               uint32_t flags, ENameText text)
    : CTypeInfo(name, size, kClass, 0, text),
      m_ClassFlags((flags & kClassSchemaRecord) != 0 ? (flags | kClassFieldsReported) : flags),
      m_Routines(routines), m_Create(create), m_Placement(placement)
{
}

CClassTypeInfo::~CClassTypeInfo() = default;

namespace
{
// The block of the static record this thread is building, for the allocator below to hand out.
thread_local unsigned char* t_RecordBlock = nullptr;

// Hands out a static record's block, once; the block is never given back, as the record is never released.
// It keeps no state: the shared pointer's count block keeps a copy of its allocator, and a pointer there in
// each of the hundreds of records would be as many more bytes of zero-filled pages touched at start.
template <class T>
struct SRecordBlockAllocator
{
    using value_type = T;

    SRecordBlockAllocator() = default;
    template <class U>
    SRecordBlockAllocator(const SRecordBlockAllocator<U>& /*other*/)
    {
    }

    T* allocate(size_t count)
    {
        static_assert(sizeof(T) <= CClassRecordStatic::kBlockSize && alignof(T) <= alignof(std::max_align_t),
                      "a static record's block holds its record and reference counts");
        unsigned char* block = std::exchange(t_RecordBlock, nullptr);
        if (count != 1 || block == nullptr)
            throw std::bad_alloc();
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T*, size_t) noexcept {}
    template <class U>
    bool operator==(const SRecordBlockAllocator<U>& /*other*/) const
    {
        return true;
    }
};
static_assert(std::is_empty_v<SRecordBlockAllocator<CClassTypeInfo>>);

template <class Allocator>
std::shared_ptr<CClassTypeInfo> MakeClassRecord(const Allocator& allocator, const char* name, uint32_t size,
                                                ClassCreateFunction create, ClassPlacementFunction placement,
                                                const SClassRoutines* routines, uint32_t flags,
                                                CTypeInfo::ENameText text)
{
    auto record = std::allocate_shared<CClassTypeInfo>(allocator, name,
                                                       static_cast<uint16_t>(size > 0xFFFF ? 0xFFFF : size),
                                                       create, placement, routines, flags, text);
    record->SetSelf(record);
    return record;
}
} // namespace

std::shared_ptr<CClassTypeInfo> CreateClassTypeInfo(const char* name, uint32_t size,
                                                    ClassCreateFunction create,
                                                    ClassPlacementFunction placement,
                                                    const SClassRoutines* routines, uint32_t flags)
{
    return MakeClassRecord(std::allocator<CClassTypeInfo>(), name, size, create, placement, routines, flags,
                           CTypeInfo::ENameText::kCopy);
}

CClassRecordStatic::CClassRecordStatic(const char* name, uint32_t size, ClassCreateFunction create,
                                       ClassPlacementFunction placement, const SClassRoutines* routines,
                                       uint32_t flags)
{
    // The reflection macros name a class by a literal.
    t_RecordBlock = m_Block;
    ::new (static_cast<void*>(m_Pointer)) std::shared_ptr<CClassTypeInfo>(
        MakeClassRecord(SRecordBlockAllocator<CClassTypeInfo>(), name, size, create, placement, routines,
                        flags, CTypeInfo::ENameText::kLiteral));
}

const CClassTypeInfo::SMembers& CClassTypeInfo::NoMembers()
{
    static const SMembers none;
    return none;
}

std::shared_ptr<CClassTypeInfo> CClassTypeInfo::GetBaseClass() const
{
    std::shared_ptr<CTypeInfo> base = GetBaseType();
    if (!base || !base->IsClass())
    {
        return {};
    }
    return std::static_pointer_cast<CClassTypeInfo>(std::move(base));
}

bool CClassTypeInfo::HasOwnDocumentForm() const
{
    for (std::shared_ptr<CClassTypeInfo> type = GetClassSelf(); type; type = type->GetBaseClass())
    {
        if (type->m_Routines != nullptr && type->m_Routines->m_OwnDocumentForm)
        {
            return true;
        }
    }
    return false;
}

bool CClassTypeInfo::ResolveBaseType()
{
    if (m_Routines == nullptr)
    {
        return true;
    }
    if (m_Routines->m_Base != nullptr)
    {
        SetBaseType(m_Routines->m_Base->Get());
        return true;
    }
    if (m_Routines->m_SetBaseType == nullptr)
    {
        return true;
    }
    return m_Routines->m_SetBaseType(GetClassSelf());
}

bool CClassTypeInfo::PrepareDefaults(uint32_t scratchSize)
{
    if (IsInitialized() || m_DefaultsSource != nullptr)
    {
        return true;
    }
    // The registry's pass gives a class an instance of its own: one that fits the scratch size if it has a
    // placement constructor, a larger one if it can be created, which counts as one creation as it did when
    // the create function made it; any other class is reached only through a derived class.
    if (GetSize() > scratchSize)
    {
        if (!CanCreate())
        {
            return false;
        }
        m_Instances.fetch_add(uint64_t{1} << kTotalInstancesShift, std::memory_order_relaxed);
    }
    else if (m_Placement == nullptr)
    {
        return false;
    }
    PlanDefaultsFrom(this);
    return true;
}

void CClassTypeInfo::PlanDefaultsFrom(CClassTypeInfo* source)
{
    if (IsInitialized() || m_DefaultsSource != nullptr)
    {
        return;
    }
    if (std::shared_ptr<CClassTypeInfo> base = GetBaseClass())
    {
        // A base takes its defaults from an instance of its own: a derived constructor that changes an
        // inherited member must not move the base's default, or base objects holding the real default
        // would be saved and derived-valued ones silently dropped. Bases without a placement constructor
        // (abstract ones) can only use the derived instance.
        base->PlanDefaultsFrom(base->m_Placement != nullptr && base->GetSize() > 0 ? base.get() : source);
    }
    m_DefaultsSource = source;
}

namespace
{
// One lock for every class's member build: a registration routine may ask another class for its members,
// and objects are loaded on the loader thread too.
std::recursive_mutex& MemberBuildLock()
{
    static auto* lock = new std::recursive_mutex();
    return *lock;
}


// The class whose registration routine this thread runs (the innermost, when one asks another class for its
// members): the routine's own additions need not take the build lock only to find their build under way.
thread_local const CClassTypeInfo* t_Registering = nullptr;
// That class's own pointer, taken once for its routine: each member added would otherwise lock the class's
// weak self-reference again to name its owner.
thread_local const std::shared_ptr<CClassTypeInfo>* t_RegisteringSelf = nullptr;

struct SRegistering
{
    SRegistering(const CClassTypeInfo* type, const std::shared_ptr<CClassTypeInfo>* self)
        : m_Outer(t_Registering), m_OuterSelf(t_RegisteringSelf)
    {
        t_Registering = type;
        t_RegisteringSelf = self;
    }
    ~SRegistering()
    {
        t_Registering = m_Outer;
        t_RegisteringSelf = m_OuterSelf;
    }
    SRegistering(const SRegistering&) = delete;
    SRegistering& operator=(const SRegistering&) = delete;
    const CClassTypeInfo* m_Outer;
    const std::shared_ptr<CClassTypeInfo>* m_OuterSelf;
};
} // namespace

// The fields of one class's registration, each after a record that lists it for the end, and the regions
// they lie in. Only the registering thread places fields, under the member build lock; the fields end with
// the storage, when the class and every pointer to one of its fields are gone, on whichever thread lets the
// last go.
class CClassTypeInfo::CFieldStorage
{
public:
    struct SRecord
    {
        SRecord* m_Previous;
        CClassField* m_Field;
    };
    static_assert(sizeof(SRecord) % alignof(std::max_align_t) == 0, "a field follows its record aligned");

    CFieldStorage() = default;
    CFieldStorage(const CFieldStorage&) = delete;
    CFieldStorage& operator=(const CFieldStorage&) = delete;
    ~CFieldStorage()
    {
        for (SRecord* record = m_Last; record != nullptr; record = record->m_Previous)
        {
            if (record->m_Field != nullptr)
            {
                record->m_Field->~CClassField();
            }
        }
        // A use lies in the region it names: read before the region may go.
        for (SUse* use = m_Uses; use != nullptr;)
        {
            SUse* previous = use->m_Previous;
            Release(use->m_Region);
            use = previous;
        }
    }

    SRecord* Place(size_t size)
    {
        // Room for a use as well, in case the region is one this storage has not used yet.
        const size_t needed = sizeof(SRecord) + RoundUp(size);
        SRegion* region = RegionWithRoom(needed + sizeof(SUse));
        if (m_Uses == nullptr || m_Uses->m_Region != region)
        {
            region->m_Users.fetch_add(1, std::memory_order_relaxed);
            m_Uses = ::new (static_cast<void*>(Take(*region, sizeof(SUse)))) SUse{m_Uses, region};
        }
        auto* record = ::new (static_cast<void*>(Take(*region, needed))) SRecord{m_Last, nullptr};
        m_Last = record;
        return record;
    }

private:
    // The registrations place their fields in regions shared by every class built, one after another: the
    // few fields most classes register fill pages, where a block for each class sized for a dozen fields
    // left most of every page it touched empty. A region lives while a storage uses it, or while it is the
    // one being filled.
    struct alignas(std::max_align_t) SRegion
    {
        std::atomic<uint32_t> m_Users;
        unsigned char* m_Free;
        unsigned char* m_End;
    };
    static_assert(sizeof(SRegion) % alignof(std::max_align_t) == 0, "a region's room starts aligned");
    // A storage's hold on a region, kept in that region.
    struct SUse
    {
        SUse* m_Previous;
        SRegion* m_Region;
    };
    static_assert(sizeof(SUse) % alignof(std::max_align_t) == 0, "a record follows a use aligned");

    // Well under the allocator's threshold for a mapping of its own: a region's pages are touched as fields
    // fill them.
    static constexpr size_t kRegionSize = 16384;

    static size_t RoundUp(size_t size)
    {
        constexpr size_t align = alignof(std::max_align_t);
        return (size + align - 1) & ~(align - 1);
    }
    static unsigned char* Take(SRegion& region, size_t size)
    {
        unsigned char* place = region.m_Free;
        region.m_Free += size;
        return place;
    }
    static void Release(SRegion* region) noexcept
    {
        if (region->m_Users.fetch_sub(1, std::memory_order_acq_rel) == 1)
        {
            region->~SRegion();
            ::operator delete(static_cast<void*>(region));
        }
    }
    // The region being filled, with room for `needed` bytes: a new one when it has not.
    static SRegion* RegionWithRoom(size_t needed)
    {
        SRegion* open = s_OpenRegion;
        if (open != nullptr && static_cast<size_t>(open->m_End - open->m_Free) >= needed)
        {
            return open;
        }
        const size_t size = std::max(kRegionSize, sizeof(SRegion) + needed);
        auto* memory = static_cast<unsigned char*>(::operator new(size));
        s_OpenRegion =
            ::new (static_cast<void*>(memory)) SRegion{{1}, memory + sizeof(SRegion), memory + size};
        if (open != nullptr)
        {
            Release(open);
        }
        return s_OpenRegion;
    }

    // Changed only under the member build lock, by the registering thread.
    static inline SRegion* s_OpenRegion = nullptr;

    SRecord* m_Last = nullptr;
    SUse* m_Uses = nullptr;
};

namespace
{
// A field outside any class's storage: its reference counts lie at the start of its own block (one control
// block type for every field, instead of make_shared's one per field type in every registration routine),
// and the block is freed once the last weak reference goes.
constexpr size_t kControlBlockRoom = 32;

template <class T>
struct SFieldBlockAllocator
{
    using value_type = T;

    explicit SFieldBlockAllocator(void* block) : m_Block(block) {}
    template <class U>
    SFieldBlockAllocator(const SFieldBlockAllocator<U>& other) : m_Block(other.m_Block)
    {
    }
    T* allocate(size_t /*count*/)
    {
        static_assert(sizeof(T) <= kControlBlockRoom && alignof(T) <= alignof(std::max_align_t),
                      "the control block fits the room left before the field");
        return static_cast<T*>(m_Block);
    }
    void deallocate(T* block, size_t /*count*/) { ::operator delete(static_cast<void*>(block)); }
    template <class U>
    bool operator==(const SFieldBlockAllocator<U>& other) const
    {
        return m_Block == other.m_Block;
    }

    void* m_Block;
};

// The block outlives the field while weak references remain: the last reference only ends the field.
struct SEndField
{
    void operator()(CClassField* field) const { field->~CClassField(); }
};
} // namespace

FieldDetail::SFieldPlace FieldDetail::PlaceField(size_t size)
{
    if (t_Registering != nullptr)
    {
        auto& storage = const_cast<CClassTypeInfo*>(t_Registering)->ChangeMembers().m_FieldStorage;
        if (!storage)
        {
            storage = std::make_shared<CClassTypeInfo::CFieldStorage>();
        }
        CClassTypeInfo::CFieldStorage::SRecord* record = storage->Place(size);
        return {record + 1, nullptr, record};
    }
    void* block = ::operator new(kControlBlockRoom + size);
    return {static_cast<unsigned char*>(block) + kControlBlockRoom, block, nullptr};
}

std::shared_ptr<CClassField> FieldDetail::AdoptField(CClassField* field, const SFieldPlace& place)
{
    std::shared_ptr<CClassField> shared;
    if (place.m_Record != nullptr)
    {
        static_cast<CClassTypeInfo::CFieldStorage::SRecord*>(place.m_Record)->m_Field = field;
        shared = std::shared_ptr<CClassField>(t_Registering->Members().m_FieldStorage, field);
    }
    else
    {
        shared = std::shared_ptr<CClassField>(field, SEndField(),
                                              SFieldBlockAllocator<CClassField>(place.m_Block));
    }
    shared->SetSelf(shared);
    return shared;
}

// A place in a class's storage stays unused, its record listing no field.
void FieldDetail::AbandonPlace(const SFieldPlace& place) noexcept
{
    if (place.m_Block != nullptr)
    {
        ::operator delete(place.m_Block);
    }
}

void CClassTypeInfo::EnsureMembersBeforeAdding() const
{
    if (t_Registering != this)
    {
        EnsureMembers();
    }
}

void CClassTypeInfo::BuildMembers()
{
    std::lock_guard<std::recursive_mutex> guard(MemberBuildLock());
    // Asked again while its own registration runs (AddFunction looks for the name it overrides): the
    // members so far are the answer.
    if (m_MembersReady.load(std::memory_order_relaxed) || m_MembersBuilding)
    {
        return;
    }
    m_MembersBuilding = true;
    if (m_DefaultsSource == nullptr)
    {
        // Never built: console commands added to it still come in, as into a built class.
        CConsoleCommands::AddWaitingCommands(*this);
        m_MembersBuilding = false;
        return;
    }
    // Registrations set the process-wide default group around their blocks and leave it empty; a class
    // built in the middle of another's block must neither take that group nor lose it for the other.
    const std::string group = GetDefaultFieldGroup();
    if (!group.empty())
    {
        SetDefaultFieldGroup(std::string());
    }
    if (std::shared_ptr<CClassTypeInfo> base = GetBaseClass())
    {
        base->EnsureMembers();
    }
    void* memory = nullptr;
    std::shared_ptr<CRttiClass> created;
    CRttiClass* instance = m_DefaultsSource->MakeDefaultsSource(memory, created);
    if (instance != nullptr)
    {
        const std::shared_ptr<CClassTypeInfo> self = GetClassSelf();
        SRegistering registering(this, &self);
        InitializeMembers(instance);
    }
    m_DefaultsSource->DestroyDefaultsSource(created ? nullptr : instance, memory);
    if (!group.empty())
    {
        SetDefaultFieldGroup(group);
    }
    CConsoleCommands::AddWaitingCommands(*this);
    m_MembersBuilding = false;
    // A registration that failed is not run again: it would add its members a second time.
    m_MembersReady.store(true, std::memory_order_release);
}

// Run by BuildMembers only, as the registering class: its routine is given the pointer taken there.
bool CClassTypeInfo::InitializeMembers(CRttiClass* defaultInstance)
{
    SMembers& members = ChangeMembers();
    if (std::shared_ptr<CClassTypeInfo> base = GetBaseClass())
    {
        InheritMembers(*base);
    }
    if (m_Routines != nullptr && m_Routines->m_RegisterMembers != nullptr &&
        !m_Routines->m_RegisterMembers(*t_RegisteringSelf))
    {
        return false;
    }
    members.m_SerializedFields.reserve(members.m_SerializedFields.size() + members.m_OwnFields.size());
    for (const auto& field : members.m_OwnFields)
    {
        field->StoreDefault(defaultInstance);
        if ((field->GetFlags() & kFieldNotSerializedMask) == 0)
        {
            members.m_SerializedFields.push_back(field.get());
        }
    }
    MarkInitialized();
    return true;
}

CRttiClass* CClassTypeInfo::MakeDefaultsSource(void*& memory, std::shared_ptr<CRttiClass>& created)
{
    if (m_Placement == nullptr || GetSize() == 0)
    {
        // Only a class too large for the registry's scratch area that has no placement constructor.
        if (m_Create != nullptr)
        {
            created = m_Create(kNullGuid, std::string());
        }
        return created.get();
    }
    // A plain block: reflected classes align to max_align_t at most (their creation checks it), and an
    // aligned operator new (memalign) cost several times a plain allocation for every class built.
    memory = ::operator new(GetSize());
    // Members a constructor forgets keep this filler, which IsInitialized recognises.
    std::memset(memory, 0xFE, GetSize());
    CRttiClass* instance = m_Placement(memory);
    if (static_cast<void*>(instance) != memory)
    {
        // Fields reach members at their offset from the object's start: with another base first (an
        // interface listed before the reflected one) every field would read the wrong bytes.
        TV_LOG_ERROR(0, "Class %s does not begin with its reflected base: its fields are refused",
                     GetName().data());
        instance->~CRttiClass();
        return nullptr;
    }
    return instance;
}

void CClassTypeInfo::DestroyDefaultsSource(CRttiClass* instance, void* memory)
{
    if (instance != nullptr)
    {
        instance->~CRttiClass();
    }
    if (memory != nullptr)
    {
        ::operator delete(memory);
    }
}

CRttiClass* CClassTypeInfo::BuildScratchInstance(void* buffer, uint32_t bufferSize,
                                                 std::shared_ptr<CRttiClass>& created)
{
    if (GetSize() > bufferSize || buffer == nullptr)
    {
        created = CreateInstance(kNullGuid, std::string());
        return created.get();
    }
    if (m_Placement == nullptr)
    {
        return nullptr;
    }
    // Members a constructor forgets keep this filler, which IsInitialized recognises.
    std::memset(buffer, 0xFE, GetSize());
    return m_Placement(buffer);
}

void CClassTypeInfo::DestroyScratchInstance(CRttiClass* instance, const std::shared_ptr<CRttiClass>& created)
{
    if (instance != nullptr && !created)
    {
        instance->~CRttiClass();
    }
}

[[gnu::hot]] std::shared_ptr<CRttiClass> CClassTypeInfo::CreateInstance(const NILO_GUID& guid,
                                                                        const std::string& name)
{
    if (!CanCreate())
    {
        return {};
    }
    // An object's methods use field handles its class's registration sets: the class is built before its
    // first object is made.
    EnsureMembers();
    // Counted before the object exists, so that its constructor already sees itself among the live ones; a
    // create function that makes nothing takes its count back, or the class would look alive for ever.
    m_Instances.fetch_add(kOneMadeAndLive, std::memory_order_relaxed);
    std::shared_ptr<CRttiClass> created = m_Create(guid, name);
    if (!created)
    {
        // The live half is given back as any end gives it: an uncounted object's end on another thread may
        // have taken this creation's count already.
        m_Instances.fetch_sub(uint64_t{1} << kTotalInstancesShift, std::memory_order_relaxed);
        DecrementLiveCount();
    }
    return created;
}

void CClassTypeInfo::DecrementLiveCount()
{
    // A large class's defaults instance, made by its create function, was counted as made but not as alive,
    // and its end comes here too: the live half stops at 0 rather than borrow from the total.
    uint64_t counts = m_Instances.load(std::memory_order_relaxed);
    while ((counts & kLiveInstancesMask) != 0 &&
           !m_Instances.compare_exchange_weak(counts, counts - 1, std::memory_order_relaxed))
    {
    }
}

namespace
{
// Whether each field the saving compares with its default reads that default in the instance; logs the ones
// that do not, or only the first.
bool FieldsReadTheirDefaults(const std::vector<std::shared_ptr<CClassField>>& fields,
                             const CRttiClass* instance, std::string_view className, bool stopAtFirst)
{
    bool result = true;
    for (const auto& field : fields)
    {
        // Always-saved fields and vectors (whose default is empty) are saved whatever the default says.
        if (field->IsDefault(instance) || (field->GetFlags() & kFieldAlwaysSaved) != 0 || field->IsVector())
        {
            continue;
        }
        TV_LOG_ERROR(0, "Default value mismatch for field %s from class %s", field->GetName().data(),
                     className.data());
        result = false;
        if (stopAtFirst)
        {
            break;
        }
    }
    return result;
}
} // namespace

bool CClassTypeInfo::CheckDefaults(void* buffer, uint32_t bufferSize)
{
    if (!IsRegistered() || !EnsureMembers() || !IsInitialized())
    {
        return false;
    }
    const SMembers& members = Members();
    std::shared_ptr<CRttiClass> created;
    CRttiClass* instance = BuildScratchInstance(buffer, bufferSize, created);
    if (instance == nullptr)
    {
        return false;
    }
    const bool result = FieldsReadTheirDefaults(members.m_Fields, instance, GetName(), true);
    DestroyScratchInstance(instance, created);
    return result;
}

bool CClassTypeInfo::DefaultsHoldNow()
{
    if (!IsInitialized() || m_DefaultsSource == nullptr)
    {
        return true;
    }
    const SMembers& members = Members();
    void* memory = nullptr;
    std::shared_ptr<CRttiClass> created;
    CRttiClass* instance = m_DefaultsSource->MakeDefaultsSource(memory, created);
    if (instance == nullptr)
    {
        return true;
    }
    const bool result = FieldsReadTheirDefaults(members.m_OwnFields, instance, GetName(), false);
    m_DefaultsSource->DestroyDefaultsSource(created ? nullptr : instance, memory);
    return result;
}

void CClassTypeInfo::SetConsoleAlias(const std::string& alias)
{
    ChangeMembers().m_ConsoleAlias = alias;
    // After the change: the console keeps the aliases it found for the generation it read before looking.
    ChangeTypeRegistry();
}

std::shared_ptr<CClassField> CClassTypeInfo::AddField(const std::shared_ptr<CClassField>& field)
{
    ChangeTypeRegistry();
    EnsureMembersBeforeAdding();
    SMembers& members = ChangeMembers();
    if (!field || !field->InitField())
    {
        return {};
    }
    if ((field->GetFlags() & kFieldBitContainer) != 0)
    {
        uint8_t slot = 0;
        while (slot < 4 && m_BitContainerSlots[slot] != 0xFF)
        {
            ++slot;
        }
        if (slot == 4)
        {
            return {};
        }
        m_BitContainerSlots[slot] = 0;
        field->m_BitContainerSlot = slot;
    }
    else if (std::shared_ptr<CClassField> container = field->GetBitContainer())
    {
        const uint8_t slot = container->GetBitContainerSlot();
        const std::shared_ptr<CTypeInfo> containerType = container->GetValueType();
        if (slot >= 4 || !containerType || m_BitContainerSlots[slot] == 0xFF ||
            m_BitContainerSlots[slot] >= containerType->GetSize() * 8u)
        {
            return {};
        }
        field->m_BitMask = 1u << m_BitContainerSlots[slot];
        ++m_BitContainerSlots[slot];
    }
    if ((m_ClassFlags & kClassFieldsReported) != 0)
    {
        field->m_Flags |= kFieldReported;
    }
    if (t_Registering == this)
    {
        field->SetOwner(*t_RegisteringSelf, static_cast<uint16_t>(members.m_Fields.size()));
    }
    else
    {
        field->SetOwner(GetClassSelf(), static_cast<uint16_t>(members.m_Fields.size()));
    }
    if (field->GetGroup().empty() && !GetDefaultFieldGroup().empty())
    {
        field->SetGroup(GetDefaultFieldGroup());
    }
    members.m_Fields.push_back(field);
    // Grown one field at a time, the list moved four times for a class of a usual size; a class that adds
    // none takes no room.
    if (members.m_OwnFields.empty())
        members.m_OwnFields.reserve(kOwnFieldsExpected);
    members.m_OwnFields.push_back(field);
    // Lists of references too: actions name their targets in lists, and a copy's own targets must follow it.
    if ((field->GetEditorKind() & ~kEditorKindList) == kEditorKindObject)
    {
        members.m_ReferenceFields.push_back(field.get());
    }
    // The field hashed its full name when it was made.
    members.m_FieldIndex.AssignHashed(field->GetFullName(), field->GetFullNameHash(),
                                      static_cast<uint32_t>(members.m_Fields.size() - 1),
                                      FieldNamesOf(members.m_Fields));
    return field;
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::AddFunction(const std::shared_ptr<CFunctionDef>& function)
{
    ChangeTypeRegistry();
    EnsureMembersBeforeAdding();
    SMembers& members = ChangeMembers();
    if (!function || !function->InitDef())
    {
        return {};
    }
    if (std::shared_ptr<CFunctionDef> existing = FindFunction(function->GetName()))
    {
        function->SetOverridden(existing);
    }
    function->NoteOwnerClass(this);
    std::vector<std::shared_ptr<CFunctionDef>>& functions =
        members.m_FunctionList.Change(kOwnFunctionsExpected);
    if (members.m_OwnFunctions.empty())
    {
        members.m_OwnFunctions.reserve(kOwnFunctionsExpected);
        functions.reserve(functions.size() + kOwnFunctionsExpected);
    }
    functions.push_back(function);
    members.m_OwnFunctions.push_back(function);
    const auto place = static_cast<uint32_t>(functions.size() - 1);
    members.m_FunctionIndex.Assign(function->GetName(), place, FunctionNamesOf(functions));
    if (members.m_FunctionIdsIndexed.load(std::memory_order_relaxed))
    {
        members.m_FunctionIdIndex.Assign(function->GetIdentifier(), place, FunctionIdsOf(functions));
    }
    return function;
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::InsertFunction(const std::shared_ptr<CFunctionDef>& function,
                                                           size_t position)
{
    ChangeTypeRegistry();
    EnsureMembers();
    SMembers& members = ChangeMembers();
    if (!function || !function->InitDef())
    {
        return {};
    }
    function->NoteOwnerClass(this);
    std::vector<std::shared_ptr<CFunctionDef>>& functions = members.m_FunctionList.Change(1);
    position = std::min(position, functions.size());
    // The own functions stand in the list in their own list's order, so the own list's place is the number of
    // own functions before the list's place: one walk along both lists (the console inserts each of its
    // commands this way; a search of the own list at every place made the walk quadratic).
    size_t ownBefore = 0;
    for (size_t i = 0; i < position && ownBefore < members.m_OwnFunctions.size(); ++i)
    {
        if (functions[i] == members.m_OwnFunctions[ownBefore])
        {
            ++ownBefore;
        }
    }
    functions.insert(functions.begin() + static_cast<std::ptrdiff_t>(position), function);
    members.m_OwnFunctions.insert(members.m_OwnFunctions.begin() + static_cast<std::ptrdiff_t>(ownBefore),
                                  function);
    // The places after the new one move up; a name keeps standing for its last function, which is the new
    // one unless a function of the name follows it.
    const auto place = static_cast<uint32_t>(position);
    members.m_FunctionIndex.MovePlaces(place, 1);
    const uint32_t named = members.m_FunctionIndex.Find(function->GetName(), FunctionNamesOf(functions));
    if (named == CMemberNameIndex::kNotFound || named < place)
    {
        members.m_FunctionIndex.Assign(function->GetName(), place, FunctionNamesOf(functions));
    }
    if (members.m_FunctionIdsIndexed.load(std::memory_order_relaxed))
    {
        members.m_FunctionIdIndex.MovePlaces(place, 1);
        const uint32_t identified =
            members.m_FunctionIdIndex.Find(function->GetIdentifier(), FunctionIdsOf(functions));
        if (identified == CMemberNameIndex::kNotFound || identified < place)
        {
            members.m_FunctionIdIndex.Assign(function->GetIdentifier(), place, FunctionIdsOf(functions));
        }
    }
    LinkOverloads(function->GetName());
    return function;
}

bool CClassTypeInfo::RemoveFunction(const std::shared_ptr<CFunctionDef>& function)
{
    ChangeTypeRegistry();
    EnsureMembers();
    SMembers& members = ChangeMembers();
    auto own = std::find(members.m_OwnFunctions.begin(), members.m_OwnFunctions.end(), function);
    if (!function || own == members.m_OwnFunctions.end())
    {
        return false;
    }
    members.m_OwnFunctions.erase(own);
    std::vector<std::shared_ptr<CFunctionDef>>& functions = members.m_FunctionList.Change();
    const auto listed = std::find(functions.begin(), functions.end(), function);
    const auto place = static_cast<uint32_t>(listed - functions.begin());
    functions.erase(listed);
    // The name (and the identifier) stood for this function only if it was the last of it: then it stands
    // for the one before of the same name, if there is one.
    bool nameLost = members.m_FunctionIndex.RemovePlace(place);
    bool idLost = members.m_FunctionIdsIndexed.load(std::memory_order_relaxed) &&
                  members.m_FunctionIdIndex.RemovePlace(place);
    for (uint32_t before = place; (nameLost || idLost) && before-- > 0;)
    {
        const CFunctionDef& earlier = *functions[before];
        if (nameLost && earlier.GetName() == function->GetName())
        {
            members.m_FunctionIndex.Assign(earlier.GetName(), before, FunctionNamesOf(functions));
            nameLost = false;
        }
        if (idLost && earlier.GetIdentifier() == function->GetIdentifier())
        {
            members.m_FunctionIdIndex.Assign(earlier.GetIdentifier(), before, FunctionIdsOf(functions));
            idLost = false;
        }
    }
    function->SetOverridden(nullptr);
    LinkOverloads(function->GetName());
    return true;
}

size_t CClassTypeInfo::RemoveFunctions(const std::vector<std::shared_ptr<CFunctionDef>>& functions)
{
    ChangeTypeRegistry();
    EnsureMembers();
    SMembers& members = ChangeMembers();
    std::vector<const CFunctionDef*> leaving;
    leaving.reserve(functions.size());
    for (const std::shared_ptr<CFunctionDef>& function : functions)
    {
        if (function)
        {
            leaving.push_back(function.get());
        }
    }
    std::sort(leaving.begin(), leaving.end());
    const auto isLeaving = [&leaving](const CFunctionDef* function)
    { return std::binary_search(leaving.begin(), leaving.end(), function); };

    // Only own functions leave: an inherited one passed here stays. Held until the lists are walked (the
    // caller's records may be the last owners); their names are the ones whose overloads link again.
    std::vector<std::shared_ptr<CFunctionDef>> gone;
    gone.reserve(leaving.size());
    size_t kept = 0;
    for (std::shared_ptr<CFunctionDef>& function : members.m_OwnFunctions)
    {
        if (isLeaving(function.get()))
        {
            gone.push_back(std::move(function));
        }
        else
        {
            members.m_OwnFunctions[kept++] = std::move(function);
        }
    }
    if (gone.empty())
    {
        return 0;
    }
    members.m_OwnFunctions.resize(kept);
    leaving.clear();
    for (const std::shared_ptr<CFunctionDef>& function : gone)
    {
        function->SetOverridden(nullptr);
        leaving.push_back(function.get());
    }
    std::sort(leaving.begin(), leaving.end());
    std::vector<std::shared_ptr<CFunctionDef>>& listed = members.m_FunctionList.Change();
    listed.erase(std::remove_if(listed.begin(), listed.end(),
                                [&isLeaving](const std::shared_ptr<CFunctionDef>& function)
                                { return isLeaving(function.get()); }),
                 listed.end());

    // Each name and identifier stands for its last function: the tables are entered again in list order.
    members.m_FunctionIndex.Empty();
    const bool idsIndexed = members.m_FunctionIdsIndexed.load(std::memory_order_relaxed);
    members.m_FunctionIdIndex.Empty();
    for (uint32_t place = 0; place < listed.size(); ++place)
    {
        const CFunctionDef& function = *listed[place];
        members.m_FunctionIndex.Assign(function.GetName(), place, FunctionNamesOf(listed));
        if (idsIndexed)
        {
            members.m_FunctionIdIndex.Assign(function.GetIdentifier(), place, FunctionIdsOf(listed));
        }
    }

    // The own functions that shared a name with one that left link to the function of the name now before
    // them: each such name once (the names held by the functions that left, kept alive in gone).
    std::vector<const std::string*> names;
    names.reserve(gone.size());
    for (const std::shared_ptr<CFunctionDef>& function : gone)
    {
        names.push_back(&function->GetName());
    }
    const auto byText = [](const std::string* left, const std::string* right) { return *left < *right; };
    std::sort(names.begin(), names.end(), byText);
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string* left, const std::string* right) { return *left == *right; }),
                names.end());
    for (const std::string* name : names)
    {
        LinkOverloads(*name);
    }
    return gone.size();
}

void CClassTypeInfo::LinkOverloads(const std::string& name)
{
    const SMembers& members = Members();
    std::shared_ptr<CFunctionDef> previous;
    for (const std::shared_ptr<CFunctionDef>& function : members.m_FunctionList.Get())
    {
        if (function->GetName() != name)
        {
            continue;
        }
        // An inherited function belongs to its base class's record too: only the own ones are relinked.
        if (std::find(members.m_OwnFunctions.begin(), members.m_OwnFunctions.end(), function) !=
            members.m_OwnFunctions.end())
        {
            function->SetOverridden(previous);
        }
        previous = function;
    }
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::AddTrigger(const std::shared_ptr<CTriggerDef>& trigger)
{
    ChangeTypeRegistry();
    EnsureMembersBeforeAdding();
    SMembers& members = ChangeMembers();
    if (!trigger || !trigger->InitType())
    {
        return {};
    }
    if (t_Registering == this)
    {
        trigger->SetOwnerClass(*t_RegisteringSelf);
    }
    else
    {
        trigger->SetOwnerClass(GetClassSelf());
    }
    std::vector<std::shared_ptr<CTriggerDef>>& triggers = members.m_TriggerList.Change(kOwnTriggersExpected);
    if (members.m_OwnTriggers.empty())
    {
        members.m_OwnTriggers.reserve(kOwnTriggersExpected);
        triggers.reserve(triggers.size() + kOwnTriggersExpected);
    }
    triggers.push_back(trigger);
    members.m_OwnTriggers.push_back(trigger);
    members.m_TriggerIndex.Assign(trigger->GetName(), static_cast<uint32_t>(triggers.size() - 1),
                                  TriggerNamesOf(triggers));
    return trigger;
}

void CClassTypeInfo::InheritMembers(const CClassTypeInfo& base)
{
    SMembers& members = ChangeMembers();
    members.m_Fields.reserve(members.m_Fields.size() + base.Members().m_Fields.size() + kOwnFieldsExpected);
    if (members.m_Fields.empty())
    {
        members.m_Fields.insert(members.m_Fields.end(), base.Members().m_Fields.begin(),
                                base.Members().m_Fields.end());
        members.m_FieldIndex = base.Members().m_FieldIndex;
    }
    else
    {
        for (const auto& field : base.Members().m_Fields)
        {
            members.m_Fields.push_back(field);
            members.m_FieldIndex.AssignHashed(field->GetFullName(), field->GetFullNameHash(),
                                              static_cast<uint32_t>(members.m_Fields.size() - 1),
                                              FieldNamesOf(members.m_Fields));
        }
    }
    // The own fields join the list after the registration: room for a usual number of them spares the list
    // being moved then.
    if (!base.Members().m_SerializedFields.empty())
    {
        members.m_SerializedFields.reserve(members.m_SerializedFields.size() +
                                           base.Members().m_SerializedFields.size() + kOwnFieldsExpected);
    }
    members.m_SerializedFields.insert(members.m_SerializedFields.end(),
                                      base.Members().m_SerializedFields.begin(),
                                      base.Members().m_SerializedFields.end());
    members.m_ReferenceFields.insert(members.m_ReferenceFields.end(), base.Members().m_ReferenceFields.begin(),
                                     base.Members().m_ReferenceFields.end());
    // A class that lists no functions (or triggers) yet reads its base's list, and takes the base's name
    // tables with it, as they already point at those places.
    const SMembers& inherited = base.Members();
    if (members.m_FunctionList.IsEmpty())
    {
        members.m_FunctionList.Share(inherited.m_FunctionList);
        members.m_FunctionIndex = inherited.m_FunctionIndex;
    }
    else
    {
        std::vector<std::shared_ptr<CFunctionDef>>& functions =
            members.m_FunctionList.Change(inherited.m_FunctionList.Size() + kOwnFunctionsExpected);
        for (const auto& function : inherited.m_FunctionList.Get())
        {
            functions.push_back(function);
            const auto place = static_cast<uint32_t>(functions.size() - 1);
            members.m_FunctionIndex.Assign(function->GetName(), place, FunctionNamesOf(functions));
        }
    }
    // The identifiers are entered on the first look-up by one, the base's and the own ones together.
    members.m_FunctionIdIndex.Clear();
    members.m_FunctionIdsIndexed.store(false, std::memory_order_relaxed);
    if (members.m_TriggerList.IsEmpty())
    {
        members.m_TriggerList.Share(inherited.m_TriggerList);
        members.m_TriggerIndex = inherited.m_TriggerIndex;
    }
    else
    {
        std::vector<std::shared_ptr<CTriggerDef>>& triggers =
            members.m_TriggerList.Change(inherited.m_TriggerList.Size() + kOwnTriggersExpected);
        for (const auto& trigger : inherited.m_TriggerList.Get())
        {
            triggers.push_back(trigger);
            members.m_TriggerIndex.Assign(trigger->GetName(), static_cast<uint32_t>(triggers.size() - 1),
                                          TriggerNamesOf(triggers));
        }
    }
}

namespace
{
std::string JoinGroup(const std::string& groupPath, const std::string& name)
{
    return groupPath.empty() ? name : groupPath + "." + name;
}
} // namespace

std::shared_ptr<CClassField> CClassTypeInfo::FindField(std::string_view fullName) const
{
    EnsureMembers();
    const SMembers& members = Members();
    return MemberAt(members.m_Fields, members.m_FieldIndex.Find(fullName, FieldNamesOf(members.m_Fields)));
}

std::shared_ptr<CClassField> CClassTypeInfo::FindField(const char* fullName) const
{
    if (fullName == nullptr)
    {
        return {};
    }
    EnsureMembers();
    const SMembers& members = Members();
    return MemberAt(members.m_Fields, members.m_FieldIndex.Find(fullName, FieldNamesOf(members.m_Fields)));
}

std::shared_ptr<CClassField> CClassTypeInfo::FindFieldInGroup(const std::string& groupPath,
                                                              const std::string& name) const
{
    return FindField(JoinGroup(groupPath, name));
}

// Only the editor and tools ask for a class's own field by name: a walk back over the own fields (the last of
// the name is the one found, as in the whole list) spares every class a second name table at its build.
std::shared_ptr<CClassField> CClassTypeInfo::FindOwnField(std::string_view fullName) const
{
    EnsureMembers();
    const std::vector<std::shared_ptr<CClassField>>& fields = Members().m_OwnFields;
    for (auto field = fields.rbegin(); field != fields.rend(); ++field)
    {
        if ((*field)->GetFullName() == fullName)
        {
            return *field;
        }
    }
    return {};
}

std::shared_ptr<CClassField> CClassTypeInfo::FindOwnFieldInGroup(const std::string& groupPath,
                                                                 const std::string& name) const
{
    return FindOwnField(JoinGroup(groupPath, name));
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::FindTrigger(const std::string& name) const
{
    EnsureMembers();
    const SMembers& members = Members();
    return MemberAt(members.m_TriggerList.Get(),
                    members.m_TriggerIndex.Find(name, TriggerNamesOf(members.m_TriggerList.Get())));
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::FindFunction(const std::string& name,
                                                           const std::shared_ptr<CFunctionType>& type) const
{
    EnsureMembers();
    const SMembers& members = Members();
    std::shared_ptr<CFunctionDef> first =
        MemberAt(members.m_FunctionList.Get(),
                 members.m_FunctionIndex.Find(name, FunctionNamesOf(members.m_FunctionList.Get())));
    if (!first || !type)
    {
        return first;
    }
    for (auto function = first; function; function = function->GetOverridden())
    {
        if (function->GetFunctionType() == type)
        {
            return function;
        }
    }
    for (auto function = first; function; function = function->GetOverridden())
    {
        if (type->IsCompatible(function->GetFunctionType().get()))
        {
            return function;
        }
    }
    return {};
}

namespace
{
// The lock of the first look-up by identifier, taken after any other: the console's registry looks up
// under its own lock, and a member build adds the waiting commands under the build lock, so the build lock
// here would take the two in both orders.
std::mutex& FunctionIdIndexLock()
{
    static auto* lock = new std::mutex();
    return *lock;
}
} // namespace

void CClassTypeInfo::IndexFunctionIds() const
{
    std::lock_guard<std::mutex> guard(FunctionIdIndexLock());
    SMembers& members = *m_Members;
    if (members.m_FunctionIdsIndexed.load(std::memory_order_relaxed))
    {
        return;
    }
    // Each identifier stands for its last function in the list, as entering them one by one as they were
    // added, inserted and removed would have left it.
    members.m_FunctionIdIndex.Empty();
    if (!members.m_FunctionList.Get().empty())
    {
        members.m_FunctionIdIndex.Reserve(members.m_FunctionList.Get().size());
    }
    for (uint32_t place = 0; place < members.m_FunctionList.Get().size(); ++place)
    {
        members.m_FunctionIdIndex.Assign(members.m_FunctionList.Get()[place]->GetIdentifier(), place,
                                         FunctionIdsOf(members.m_FunctionList.Get()));
    }
    members.m_FunctionIdsIndexed.store(true, std::memory_order_release);
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::FindFunctionById(const std::string& identifier) const
{
    EnsureMembers();
    if (!m_Members)
    {
        return {};
    }
    if (!m_Members->m_FunctionIdsIndexed.load(std::memory_order_acquire))
    {
        IndexFunctionIds();
    }
    const SMembers& members = Members();
    return MemberAt(members.m_FunctionList.Get(),
                    members.m_FunctionIdIndex.Find(identifier, FunctionIdsOf(members.m_FunctionList.Get())));
}

std::shared_ptr<CClassField> CClassTypeInfo::GetField(uint32_t index) const
{
    EnsureMembers();
    const SMembers& members = Members();
    return index < members.m_Fields.size() ? members.m_Fields[index] : std::shared_ptr<CClassField>();
}

std::shared_ptr<CFunctionDef> CClassTypeInfo::GetFunction(uint32_t index) const
{
    EnsureMembers();
    const SMembers& members = Members();
    return index < members.m_FunctionList.Get().size() ? members.m_FunctionList.Get()[index]
                                                       : std::shared_ptr<CFunctionDef>();
}

std::shared_ptr<CTriggerDef> CClassTypeInfo::GetTrigger(uint32_t index) const
{
    EnsureMembers();
    const SMembers& members = Members();
    return index < members.m_TriggerList.Get().size() ? members.m_TriggerList.Get()[index]
                                                      : std::shared_ptr<CTriggerDef>();
}

std::shared_ptr<CClassTypeInfo> CClassTypeInfo::GetChildClass(uint32_t index) const
{
    CTypeInfo* child = GetFirstChild();
    for (uint32_t i = 0; child != nullptr && i < index; ++i)
    {
        child = child->GetNextSibling();
    }
    if (child == nullptr || !child->IsClass())
    {
        return {};
    }
    return std::static_pointer_cast<CClassTypeInfo>(child->GetSelf());
}

bool CClassTypeInfo::HasFieldGroup(const std::string& groupPath) const
{
    EnsureMembers();
    const SMembers& members = Members();
    for (const auto& field : members.m_Fields)
    {
        if (field->GetGroupPath() == groupPath)
        {
            return true;
        }
    }
    return false;
}
} // namespace Tovra
