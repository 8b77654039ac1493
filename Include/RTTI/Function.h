#pragma once
// Bound callables: a connection of an event holds one of these. It names its function through a caller that
// remembers the function definition and the target object's identity (never the object itself), so a
// connection never keeps its target alive and goes quiet when the target is destroyed.
//
//     Function<void()> callable;
//     definition->BindCaller(&callable, target->GetGuid());
//     if (callable.IsValid()) callable.Call(SEventCallInfo{sender});

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "Include/RTTI/TypeInfoOf.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/CFunctionType.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
class CRttiClass;

// Shared by every callable that copies a connection; the count is not atomic (main thread only).
class CallerBase
{
public:
    CallerBase() = default;
    virtual ~CallerBase() = default;
    CallerBase(const CallerBase&) = delete;
    CallerBase& operator=(const CallerBase&) = delete;

    virtual std::shared_ptr<CFunctionDef> GetFunctionDef() const = 0;
    virtual std::shared_ptr<CFunctionType> GetFunctionType() const = 0;
    virtual const NILO_GUID* GetTargetGuid() const = 0;
    virtual void SetTarget(const NILO_GUID& target) = 0;
    virtual bool IsValid() const = 0;
    virtual bool HasFunction() const = 0;
    virtual void Call(uint64_t count, void* const* args) = 0;

    void AddRef() { ++m_UseCount; }
    void Release()
    {
        if (--m_UseCount <= 0)
        {
            delete this;
        }
    }
    int32_t GetUseCount() const { return m_UseCount; }

private:
    int32_t m_UseCount = 0;
};

// A caller bound to a definition; member callers resolve the target by identity on every test and call.
class CFunctionCaller : public CallerBase
{
public:
    CFunctionCaller(CFunctionDef* definition, const NILO_GUID& target, bool isStatic)
        : m_Target(target), m_pDefinition(definition), m_IsStatic(isStatic)
    {
    }
    std::shared_ptr<CFunctionDef> GetFunctionDef() const override;
    std::shared_ptr<CFunctionType> GetFunctionType() const override;
    const NILO_GUID* GetTargetGuid() const override { return &m_Target; }
    void SetTarget(const NILO_GUID& target) override { m_Target = target; }
    bool IsValid() const override;
    bool HasFunction() const override { return m_pDefinition != nullptr; }
    void Call(uint64_t count, void* const* args) override;
    // The live object of the identity when it is kind of the function's scope class.
    std::shared_ptr<CRttiClass> ResolveTarget() const;

private:
    NILO_GUID m_Target;
    // Definitions live as long as their class records, for the whole run.
    CFunctionDef* m_pDefinition;
    bool m_IsStatic;
};

template <class R>
class CallerTmp : public CFunctionCaller
{
public:
    using CFunctionCaller::CFunctionCaller;
};

// One caller class per result type and class; C = TNone for free functions.
template <class R, class C>
class cCallerMid final : public CallerTmp<R>
{
public:
    cCallerMid(CFunctionDef* definition, const NILO_GUID& target)
        : CallerTmp<R>(definition, target, std::is_same_v<C, TNone>)
    {
    }
};

// The caller of an unbound callable: never valid, its calls do nothing.
class CNullCaller : public CallerBase
{
public:
    std::shared_ptr<CFunctionDef> GetFunctionDef() const override { return {}; }
    std::shared_ptr<CFunctionType> GetFunctionType() const override { return {}; }
    const NILO_GUID* GetTargetGuid() const override { return &kNullGuid; }
    void SetTarget(const NILO_GUID& /*target*/) override {}
    bool IsValid() const override { return false; }
    bool HasFunction() const override { return false; }
    void Call(uint64_t /*count*/, void* const* /*args*/) override {}
};

template <class Sig>
class NullCaller final : public CNullCaller
{
};

// The interned signature of an event or callable signature void(A...): one record per signature, built on
// first use.
template <class Sig>
struct SSignatureOf;
template <class R, class... A>
struct SSignatureOf<R(A...)>
{
    static_assert(sizeof...(A) <= kMaxFunctionArguments, "at most ten arguments");
    static std::shared_ptr<CFunctionType> Build()
    {
        STypeSlot returnSlot;
        STypeSlot args[kMaxFunctionArguments + 1];
        if (!ResolveTypeInfo<R>(returnSlot))
        {
            return {};
        }
        uint32_t index = 0;
        bool resolved = true;
        ((resolved = resolved && ResolveTypeInfo<A>(args[index++])), ...);
        for (uint32_t i = index; i < kMaxFunctionArguments; ++i)
        {
            ResolveTypeInfo<TNone>(args[i]);
        }
        return resolved ? GetFunctionType(returnSlot, args, sizeof...(A)) : std::shared_ptr<CFunctionType>();
    }
};

template <class Sig>
std::shared_ptr<CFunctionType> GetSignatureType()
{
    static std::shared_ptr<CFunctionType> s_Type = SSignatureOf<Sig>::Build();
    if (!s_Type)
    {
        s_Type = SSignatureOf<Sig>::Build();
    }
    return s_Type;
}

class IFunctionBase
{
public:
    virtual ~IFunctionBase() = default;
};

// A connection: one caller (a null caller when unbound) and the signature the callable accepts. Copies share
// the caller.
class FunctionBase : public IFunctionBase
{
public:
    explicit FunctionBase(std::shared_ptr<CFunctionType> signature);
    FunctionBase(const FunctionBase& other);
    FunctionBase& operator=(const FunctionBase& other);
    ~FunctionBase() override;

    bool IsValid() const { return m_pCaller->HasFunction() && m_pCaller->IsValid(); }
    std::string GetFunctionName() const;
    NILO_GUID GetTargetGuid() const { return *m_pCaller->GetTargetGuid(); }
    std::shared_ptr<CFunctionDef> GetFunctionDef() const { return m_pCaller->GetFunctionDef(); }
    void Reset();
    const std::shared_ptr<CFunctionType>& GetSignatureType() const { return m_Signature; }
    // withoutDefinition false: the caller only when it has a definition.
    CallerBase* GetCaller(bool asHeld) const;
    void Call(uint64_t count, void* const* args) { m_pCaller->Call(count, args); }
    // Accepts a caller whose function takes this signature's arguments or a prefix of them; a caller
    // without a signature is refused and nothing changes. Null installs a null caller.
    bool SetCaller(CallerBase* caller);
    void ReleaseCaller();

private:
    CallerBase* m_pCaller;
    std::shared_ptr<CFunctionType> m_Signature;
};

template <class Sig>
class Function;

template <class... A>
class Function<void(A...)> : public FunctionBase
{
public:
    Function() : FunctionBase(Tovra::GetSignatureType<void(A...)>()) {}
    // Builds the argument array (call information first) and calls.
    void Call(const SEventCallInfo& info, A... args)
    {
        SEventCallInfo infoCopy = info;
        void* array[] = {&infoCopy, const_cast<void*>(static_cast<const void*>(&args))...};
        FunctionBase::Call(sizeof...(A) + 1, array);
    }
    using FunctionBase::Call;
};
} // namespace Tovra
