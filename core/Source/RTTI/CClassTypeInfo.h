#pragma once
// The type record of one reflected class: how to create its objects by name, its fields, functions and
// triggers (inherited first, then its own, in registration order), and its default values.
//
// A program registers hundreds of classes and a run uses a few dozen of them, so a class's members are built
// when something first asks for them (any member query below does), not when the class is registered. What
// they are does not depend on when that happens: the registry settles at registration which instance gives
// each class its defaults, the one the class's own registration would have used then.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/CTriggerDef.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "core/Source/RTTI/MemberNameIndex.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/RTTI/SharedMemberList.h"

namespace Tovra
{
class CClassTypeInfo;
class CRttiClass;

class CClassRecordStatic;

// The base-type routine and the member-registration routine of a class.
struct SClassRoutines
{
    bool (*m_SetBaseType)(const std::shared_ptr<CClassTypeInfo>& type);
    bool (*m_RegisterMembers)(const std::shared_ptr<CClassTypeInfo>& type);
    // The base class's record, for a class that names its base by it (the reflected classes' macro; then
    // m_SetBaseType is unused): read when the registry links the classes. A routine per class, each in its
    // class's code, made the start run through code pages all over the program for one store each.
    const CClassRecordStatic* m_Base = nullptr;
    // The class itself declares a document save or load of its own (SaveSchema, SaveFieldsXML or the
    // document's LoadField), as the reflected classes' macro finds from the class's declarations: a copy of
    // its objects goes through the document.
    bool m_OwnDocumentForm = false;
};

using ClassCreateFunction = std::shared_ptr<CRttiClass> (*)(const NILO_GUID& guid, const std::string& name);
using ClassPlacementFunction = CRttiClass* (*)(void* memory);

// Class flags.
enum EClassFlags : uint32_t
{
    kClassNotCreatable = 0x1,
    kClassSchemaRecord = 0x2,
    kClassHiddenInList = 0x4,
    kClassOwnedElement = 0x8,
    kClassRootLike = 0x10,
    kClassActionLogic = 0x20,
    kClassCondition = 0x40,
    kClassFieldsReported = 0x80,
    kClassDeprecated = 0x100,
};

class CClassTypeInfo : public CTypeInfo
{
public:
    CClassTypeInfo(const char* name, uint16_t size, ClassCreateFunction create,
                   ClassPlacementFunction placement, const SClassRoutines* routines, uint32_t flags,
                   ENameText text = ENameText::kCopy);
    ~CClassTypeInfo() override;

    bool ResolveBaseType() override;
    bool PrepareDefaults(uint32_t scratchSize) override;
    virtual std::shared_ptr<CRttiClass> CreateInstance(const NILO_GUID& guid, const std::string& name);
    virtual bool CheckDefaults(void* buffer, uint32_t bufferSize);

    // Builds the instance this class's defaults came from again and tells whether each own field that saving
    // compares still reads its default there, logging each one that does not: a constructor that gave other
    // values now than when the defaults were taken would make them depend on when the class was first asked.
    bool DefaultsHoldNow();

    // Builds the members now if nothing has asked for them yet; true once they are there.
    [[gnu::hot]] bool EnsureMembers() const
    {
        if (!m_MembersReady.load(std::memory_order_acquire))
            const_cast<CClassTypeInfo*>(this)->BuildMembers();
        return m_MembersReady.load(std::memory_order_acquire);
    }

    // Member registration; each returns its argument when accepted so modifiers chain on it.
    std::shared_ptr<CClassField> AddField(const std::shared_ptr<CClassField>& field);
    std::shared_ptr<CFunctionDef> AddFunction(const std::shared_ptr<CFunctionDef>& function);
    std::shared_ptr<CTriggerDef> AddTrigger(const std::shared_ptr<CTriggerDef>& trigger);
    // The console's registry adds and takes back the commands of subsystems as they start and stop, on command
    // classes that no class derives from. InsertFunction places the function before the one at `position` of
    // GetFunctions (at the end when past it); both link the overloads of the name again in list order.
    std::shared_ptr<CFunctionDef> InsertFunction(const std::shared_ptr<CFunctionDef>& function, size_t position);
    bool RemoveFunction(const std::shared_ptr<CFunctionDef>& function);
    // RemoveFunction of each, in one walk of the lists: a stopping subsystem takes all its commands back at
    // once. Functions that are not the class's own are passed over; returns how many were removed.
    size_t RemoveFunctions(const std::vector<std::shared_ptr<CFunctionDef>>& functions);

    std::shared_ptr<CClassField> FindField(std::string_view fullName) const;
    std::shared_ptr<CClassField> FindField(const char* fullName) const;
    std::shared_ptr<CClassField> FindFieldInGroup(const std::string& groupPath,
                                                  const std::string& name) const;
    std::shared_ptr<CClassField> FindOwnField(std::string_view fullName) const;
    std::shared_ptr<CClassField> FindOwnFieldInGroup(const std::string& groupPath,
                                                     const std::string& name) const;
    std::shared_ptr<CTriggerDef> FindTrigger(const std::string& name) const;
    // With a type: the function of that name and exactly that signature along the override chain, else the
    // first whose signature the given one accepts as compatible.
    std::shared_ptr<CFunctionDef> FindFunction(const std::string& name,
                                               const std::shared_ptr<CFunctionType>& type = {}) const;
    std::shared_ptr<CFunctionDef> FindFunctionById(const std::string& identifier) const;

    uint32_t GetFieldCount() const
    {
        EnsureMembers();
        return static_cast<uint32_t>(Members().m_Fields.size());
    }
    std::shared_ptr<CClassField> GetField(uint32_t index) const;
    uint32_t GetFunctionCount() const
    {
        EnsureMembers();
        return static_cast<uint32_t>(Members().m_FunctionList.Size());
    }
    std::shared_ptr<CFunctionDef> GetFunction(uint32_t index) const;
    uint32_t GetTriggerCount() const
    {
        EnsureMembers();
        return static_cast<uint32_t>(Members().m_TriggerList.Size());
    }
    std::shared_ptr<CTriggerDef> GetTrigger(uint32_t index) const;
    std::shared_ptr<CClassTypeInfo> GetChildClass(uint32_t index) const;
    const std::vector<std::shared_ptr<CClassField>>& GetFields() const
    {
        EnsureMembers();
        return Members().m_Fields;
    }
    const std::vector<std::shared_ptr<CClassField>>& GetOwnFields() const
    {
        EnsureMembers();
        return Members().m_OwnFields;
    }
    // The fields saving writes, in list order; m_Fields holds them, so plain pointers keep nothing alive that
    // the list would not, and a class's copy of its base's list takes no count of each field.
    const std::vector<CClassField*>& GetSerializedFields() const
    {
        EnsureMembers();
        return Members().m_SerializedFields;
    }
    // The fields that were object references or lists of them when added (the editor's object kind), in list
    // order: what a remapping of identifiers visits in every object, instead of every field.
    const std::vector<CClassField*>& GetReferenceFields() const
    {
        EnsureMembers();
        return Members().m_ReferenceFields;
    }
    const std::vector<std::shared_ptr<CFunctionDef>>& GetFunctions() const
    {
        EnsureMembers();
        return Members().m_FunctionList.Get();
    }
    const std::vector<std::shared_ptr<CTriggerDef>>& GetTriggers() const
    {
        EnsureMembers();
        return Members().m_TriggerList.Get();
    }

    bool HasFieldGroup(const std::string& groupPath) const;
    bool IsHiddenInClassList() const { return (m_ClassFlags & kClassHiddenInList) != 0; }
    uint32_t GetClassFlags() const { return m_ClassFlags; }
    // A command class names its console alias in its member registration.
    void SetConsoleAlias(const std::string& alias);
    const std::string& GetConsoleAlias() const
    {
        EnsureMembers();
        return Members().m_ConsoleAlias;
    }
    uint32_t GetTotalInstances() const
    {
        return static_cast<uint32_t>(m_Instances.load(std::memory_order_relaxed) >> kTotalInstancesShift);
    }
    uint32_t GetLiveInstances() const
    {
        return static_cast<uint32_t>(m_Instances.load(std::memory_order_relaxed) & kLiveInstancesMask);
    }
    void DecrementLiveCount();
    bool CanCreate() const { return m_Create != nullptr && (m_ClassFlags & kClassNotCreatable) == 0; }

    std::shared_ptr<CClassTypeInfo> GetClassSelf() const
    {
        return std::static_pointer_cast<CClassTypeInfo>(GetSelf());
    }
    std::shared_ptr<CClassTypeInfo> GetBaseClass() const;
    // Whether the class or a base of it saves itself to a document, or reads itself from one, in a way of
    // its own.
    bool HasOwnDocumentForm() const;

private:
    friend FieldDetail::SFieldPlace FieldDetail::PlaceField(size_t size);
    friend std::shared_ptr<CClassField> FieldDetail::AdoptField(CClassField* field,
                                                                const FieldDetail::SFieldPlace& place);

    class CFieldStorage;
    // What a member build makes, in a block of its own.
    struct SMembers
    {
        // The fields made by this class's registration; declared first, so the lists go before it.
        std::shared_ptr<CFieldStorage> m_FieldStorage;
        std::vector<std::shared_ptr<CClassField>> m_Fields;
        std::vector<std::shared_ptr<CClassField>> m_OwnFields;
        std::vector<CClassField*> m_SerializedFields;
        std::vector<CClassField*> m_ReferenceFields;
        // Full name to place in m_Fields (the last field of the name).
        CMemberNameIndex m_FieldIndex;
        CSharedMemberList<std::shared_ptr<CFunctionDef>> m_FunctionList;
        std::vector<std::shared_ptr<CFunctionDef>> m_OwnFunctions;
        // Name, and identifier, to place in the function list: the last function of the name is the one
        // found.
        CMemberNameIndex m_FunctionIndex;
        // Entered on the first look-up by identifier (see IndexFunctionIds), kept up to date from then on.
        CMemberNameIndex m_FunctionIdIndex;
        std::atomic<bool> m_FunctionIdsIndexed{false};
        CSharedMemberList<std::shared_ptr<CTriggerDef>> m_TriggerList;
        std::vector<std::shared_ptr<CTriggerDef>> m_OwnTriggers;
        CMemberNameIndex m_TriggerIndex;
        std::string m_ConsoleAlias;
    };
    // The members built, or an empty set while there are none.
    const SMembers& Members() const { return m_Members ? *m_Members : NoMembers(); }
    static const SMembers& NoMembers();
    // The members to change: the block is made on first need.
    SMembers& ChangeMembers()
    {
        if (!m_Members)
            m_Members = std::make_unique<SMembers>();
        return *m_Members;
    }

    // The class whose instance gives this class its defaults, settled at registration: the class itself, or
    // for a class without a placement constructor the derived class through which the registration reached
    // it first. Null when nothing reaches it; such a class never has members.
    void PlanDefaultsFrom(CClassTypeInfo* source);
    void BuildMembers();
    bool InitializeMembers(CRttiClass* defaultInstance);
    // EnsureMembers, skipped inside this class's own registration routine on this thread.
    void EnsureMembersBeforeAdding() const;
    // The base's members come first, in its order; with nothing listed yet the base's name indexes are taken
    // whole, as they already point at those places.
    void InheritMembers(const CClassTypeInfo& base);
    // Enters every function's identifier, in list order, in m_FunctionIdIndex. Only a look-up by identifier
    // needs it (saved games, event links, the console), and writing a function's identifier is the larger
    // part of adding it: the classes a run builds for their objects alone never write one.
    void IndexFunctionIds() const;
    // Each own function of the name overrides the one before it in the list.
    void LinkOverloads(const std::string& name);
    // A scratch instance for default checks: placement-built in the buffer when it fits, else created.
    CRttiClass* BuildScratchInstance(void* buffer, uint32_t bufferSize, std::shared_ptr<CRttiClass>& created);
    // An instance to take defaults from, placement-built in memory of its own (0xFE where the constructor
    // writes nothing), or made by the create function when there is no placement constructor.
    CRttiClass* MakeDefaultsSource(void*& memory, std::shared_ptr<CRttiClass>& created);
    void DestroyDefaultsSource(CRttiClass* instance, void* memory);
    void DestroyScratchInstance(CRttiClass* instance, const std::shared_ptr<CRttiClass>& created);

    // The small members first, where they fill the end of the base record, then the pointers.
    // Set, with release order, once the members are complete; read without the build lock.
    std::atomic<bool> m_MembersReady{false};
    // Only under the build lock: the members of this class are being registered on this thread.
    bool m_MembersBuilding = false;
    uint8_t m_BitContainerSlots[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    uint32_t m_ClassFlags;
    // Counted by whichever thread makes or ends an object: the loader threads make them too. The objects
    // made so far in the upper half, those alive in the lower, so that a creation counts both with one
    // locked instruction. The live count never reaches the upper half (it cannot pass the objects that fit
    // in memory, and it never goes below 0); the total wraps off the top of the word as a count of its own
    // would.
    static constexpr unsigned kTotalInstancesShift = 32;
    static constexpr uint64_t kLiveInstancesMask = 0xFFFFFFFFu;
    static constexpr uint64_t kOneMadeAndLive = (uint64_t{1} << kTotalInstancesShift) + 1;
    std::atomic<uint64_t> m_Instances{0};
    const SClassRoutines* m_Routines;
    ClassCreateFunction m_Create;
    ClassPlacementFunction m_Placement;
    // Null until the members are built (or one is added): most of the hundreds of classes registered at
    // start are never built in a run, and their records stay small.
    std::unique_ptr<SMembers> m_Members;
    CClassTypeInfo* m_DefaultsSource = nullptr;
};

std::shared_ptr<CClassTypeInfo> CreateClassTypeInfo(const char* name, uint32_t size,
                                                    ClassCreateFunction create,
                                                    ClassPlacementFunction placement,
                                                    const SClassRoutines* routines, uint32_t flags);

// A reflected class's static record (its s_TypeInfo): the record with its reference counts in a block of its
// own here, and the pointer to it, built by the static initialisation like any other static but never
// destroyed. The registry holds every record to the process's end anyway (see CRTTISystem::Get): a heap block
// for each of the start's hundreds of records and a destructor for each static (with its exit handler) gave
// nothing back, and code run by a later static destructor still finds the class whole. A record made at run
// time (CreateClassTypeInfo) is a heap block as any other.
class CClassRecordStatic
{
public:
    CClassRecordStatic(const char* name, uint32_t size, ClassCreateFunction create,
                       ClassPlacementFunction placement, const SClassRoutines* routines, uint32_t flags);
    CClassRecordStatic(const CClassRecordStatic&) = delete;
    CClassRecordStatic& operator=(const CClassRecordStatic&) = delete;

    // Empty (all bits zero, as the storage starts) until the initialisation of its file has run.
    const std::shared_ptr<CClassTypeInfo>& Get() const
    {
        return *std::launder(reinterpret_cast<const std::shared_ptr<CClassTypeInfo>*>(m_Pointer));
    }

    // The record and what std::allocate_shared keeps beside it (its table pointer and the counts; the
    // allocator is empty).
    static constexpr size_t kBlockSize = sizeof(CClassTypeInfo) + 2 * sizeof(void*);

private:
    alignas(std::max_align_t) unsigned char m_Block[kBlockSize];
    alignas(std::shared_ptr<CClassTypeInfo>) unsigned char m_Pointer[sizeof(std::shared_ptr<CClassTypeInfo>)];
};
static_assert(std::is_trivially_destructible_v<CClassRecordStatic>);
} // namespace Tovra
