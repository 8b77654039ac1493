#pragma once
// The record of one reflected function as a class record keeps it: name, signature, identifier text and the
// function of the same name it overrides. The typed definitions that bind and call real functions derive
// from it.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/RTTI/CFunctionType.h"

namespace Tovra
{
class CClassTypeInfo;

class CFunctionDef
{
public:
    CFunctionDef(const char* name, uint32_t flags);
    virtual ~CFunctionDef() = default;
    CFunctionDef(const CFunctionDef&) = delete;
    CFunctionDef& operator=(const CFunctionDef&) = delete;

    // Resolves the signature and builds the identifier; a definition that fails is never added to a class.
    virtual bool InitDef() { return false; }

    const std::string& GetName() const { return m_Name; }
    const std::string& GetIdentifier() const { return m_Identifier; }
    const std::string& GetShortName() const { return m_ShortName; }
    const std::string& GetHelp() const { return m_Help; }
    void SetShortName(const std::string& text) { m_ShortName = text; }
    void SetHelp(const std::string& text) { m_Help = text; }
    uint32_t GetFlags() const { return m_Flags; }
    uint32_t GetArgCount() const { return m_ArgCount; }
    bool IsStatic() const { return m_IsStatic; }
    bool IsConst() const { return m_IsConst; }
    bool IsInitialized() const { return m_Initialized; }
    int32_t GetUniqueNumber() const { return m_UniqueNumber; }
    const std::shared_ptr<CFunctionType>& GetFunctionType() const { return m_FunctionType; }
    void SetOverridden(const std::shared_ptr<CFunctionDef>& function) { m_Overridden = function; }
    std::shared_ptr<CFunctionDef> GetOverridden() const { return m_Overridden.lock(); }
    std::shared_ptr<CClassTypeInfo> GetScopeClass() const { return m_ScopeClass.lock(); }
    std::shared_ptr<CFunctionDef> GetSelf() const { return m_Self.lock(); }
    void SetSelf(const std::shared_ptr<CFunctionDef>& self) { m_Self = self; }

protected:
    uint32_t m_Flags;
    const STypeSlot* m_ArgSlots = nullptr;
    STypeSlot m_ReturnSlot;
    std::weak_ptr<CClassTypeInfo> m_ScopeClass;
    CClassTypeInfo* m_pScopeClass = nullptr;
    std::shared_ptr<CFunctionType> m_FunctionType;
    std::weak_ptr<CFunctionDef> m_Overridden;
    std::string m_Identifier;
    std::string m_Name;
    std::string m_ShortName;
    std::string m_Help;
    uint32_t m_ArgCount = 0;
    bool m_IsStatic = false;
    bool m_IsConst = false;
    bool m_Initialized = false;
    std::weak_ptr<CFunctionDef> m_Self;
    int32_t m_UniqueNumber;
};

// Modifiers chained on the result of CClassTypeInfo::AddFunction; an empty pointer passes through.
std::shared_ptr<CFunctionDef> SetFunctionShortName(std::shared_ptr<CFunctionDef> function,
                                                   const std::string& text);
std::shared_ptr<CFunctionDef> SetFunctionHelp(std::shared_ptr<CFunctionDef> function,
                                              const std::string& text);
} // namespace Tovra
