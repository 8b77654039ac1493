#pragma once
// The process-wide registry of type records: registers every record of the static list base first, numbers
// the class tree, initialises each class against a default instance, finds types by name, interns function
// signatures and removes classes again at exit.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CFunctionType.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "core/Source/RTTI/MemberNameIndex.h"

namespace Tovra
{
class CRttiClass;
class CRTTISystem
{
public:
    CRTTISystem();
    virtual ~CRTTISystem();
    CRTTISystem(const CRTTISystem&) = delete;
    CRTTISystem& operator=(const CRTTISystem&) = delete;

    // The registry; never destroyed, it is there until the process ends.
    static CRTTISystem* Get();

    virtual bool IsReady() const = 0;

    // Registers every record of the static list not registered yet; false when any of them failed.
    bool _RegisterStaticTypes();
    bool _RegisterType(const std::shared_ptr<CTypeInfo>& type);
    void AssignClassIndexes();
    bool UnregisterType(const std::shared_ptr<CTypeInfo>& type);

    // Any kind of type by its exact name.
    std::shared_ptr<CTypeInfo> FindType(std::string_view name) const;
    // Classes only, with the built-in replacements of old class names.
    std::shared_ptr<CClassTypeInfo> FindTypeOrAlias(std::string_view name) const;
    uint32_t GetTypeCount() const { return static_cast<uint32_t>(m_Types.size()); }
    std::shared_ptr<CTypeInfo> GetTypeByIndex(uint32_t index) const;

    std::shared_ptr<CFunctionType> GetFunctionType(const STypeSlot& returnSlot, const STypeSlot* argSlots,
                                                   uint32_t argCount);

    void LogCreatedInfo() const;
    void LogInstancesInfo() const;
    // Checks every class whose members are built against an instance made now (DefaultsHoldNow) and logs
    // how many differ.
    void LogChangedDefaults() const;

private:
    // The set is asked with a bare record: every function of every class built asks for its type, and a
    // record wrapped as a type to ask with was a copy of it each time.
    struct SSignatureHash
    {
        using is_transparent = void;
        size_t operator()(const std::shared_ptr<CFunctionTypeImpl>& type) const
        {
            return type->GetSignature().m_Hash;
        }
        size_t operator()(const SFunctionSignature& signature) const { return signature.m_Hash; }
    };
    struct SSignatureEqual
    {
        using is_transparent = void;
        bool operator()(const std::shared_ptr<CFunctionTypeImpl>& a,
                        const std::shared_ptr<CFunctionTypeImpl>& b) const
        {
            return a->IsSame(b.get());
        }
        bool operator()(const SFunctionSignature& a, const std::shared_ptr<CFunctionTypeImpl>& b) const
        {
            return IsSameSignature(a, b->GetSignature());
        }
        bool operator()(const std::shared_ptr<CFunctionTypeImpl>& a, const SFunctionSignature& b) const
        {
            return IsSameSignature(a->GetSignature(), b);
        }
    };

    void NumberSubtree(CTypeInfo* type, int32_t& counter);

    // The place in m_Types of each registered name: one flat table (a node per name and a rehash as the
    // static list went in were a third of the registration), whose names are the records' own.
    CMemberNameIndex m_TypeIndex;
    std::vector<std::shared_ptr<CTypeInfo>> m_Types;
    std::unordered_set<std::shared_ptr<CFunctionTypeImpl>, SSignatureHash, SSignatureEqual> m_FunctionTypes;
};

// Free forms through the registry; empty results once it is gone.
bool RegisterStaticTypes();
std::shared_ptr<CClassTypeInfo> FindTypeInfo(std::string_view name);
std::shared_ptr<CTypeInfo> FindTypeInfoExact(std::string_view name);
// Whether the object's class is exactly the named one, or the named one or derived from it (false for a null
// object or an unregistered name).
bool IsExactlyClass(const CRttiClass& object, const char* className);
bool IsKindOfClass(const CRttiClass* object, const char* className);
uint32_t GetTypeCount();
std::shared_ptr<CTypeInfo> GetTypeByIndex(uint32_t index);
// What an editor's class drop-down offers for a base class: "..." first, then the base and every class derived
// from it in registration order, a deprecated class (flag 0x100) with " [DEPRECATED]" after its name; it can
// still be created and loaded.
std::vector<std::string> ClassDropDownEntries(const CTypeInfo& base);
} // namespace Tovra
