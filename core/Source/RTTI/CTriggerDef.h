#pragma once
// The record of one event of a reflected class: its name, its signature and the class that declared it. The
// typed definitions that create per-object trigger instances derive from it.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/RTTI/CFunctionType.h"

namespace Tovra
{
class CClassTypeInfo;
class CTrigger;

class CTriggerDef
{
public:
    explicit CTriggerDef(const char* name);
    virtual ~CTriggerDef() = default;
    CTriggerDef(const CTriggerDef&) = delete;
    CTriggerDef& operator=(const CTriggerDef&) = delete;

    virtual const std::string& GetName() const { return m_Name; }
    virtual const std::shared_ptr<CFunctionType>& GetFunctionType() const { return m_FunctionType; }
    virtual std::shared_ptr<CClassTypeInfo> GetOwnerClass() const { return m_OwnerClass.lock(); }
    virtual std::shared_ptr<CTrigger> CreateTrigger() { return {}; }
    // Interns the signature; a definition that fails is never added to a class.
    virtual bool InitType() { return false; }

    void SetOwnerClass(const std::shared_ptr<CClassTypeInfo>& owner);
    CClassTypeInfo* GetOwnerClassPtr() const { return m_pOwnerClass; }
    int32_t GetUniqueNumber() const { return m_UniqueNumber; }
    std::shared_ptr<CTriggerDef> GetSelf() const { return m_Self.lock(); }
    void SetSelf(const std::shared_ptr<CTriggerDef>& self) { m_Self = self; }

protected:
    std::weak_ptr<CTriggerDef> m_Self;
    std::shared_ptr<CFunctionType> m_FunctionType;
    std::weak_ptr<CClassTypeInfo> m_OwnerClass;
    CClassTypeInfo* m_pOwnerClass = nullptr;
    std::string m_Name;
    int32_t m_UniqueNumber;
};
// The highest unique number handed out so far.
uint32_t GetTriggerNumberCount();
} // namespace Tovra
