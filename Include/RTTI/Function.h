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

// Shared by every callable that copies a connection; the count is not atomic (main thread only). A caller
// made uncounted lives for the whole run and is shared by callables of every thread: its count is never
// written, so loader threads may take and drop it at the same time.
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

    void AddRef()
    {
        if (m_Counted)
        {
            ++m_UseCount;
        }
    }
    void Release()
    {
        if (m_Counted && --m_UseCount <= 0)
        {
            delete this;
        }
    }
    int32_t GetUseCount() const { return m_UseCount; }

protected:
    struct SUncounted
    {
    };
    explicit CallerBase(SUncounted /*tag*/) : m_Counted(false) {}

private:
    int32_t m_UseCount = 0;
    // Set only at construction, so reading it from several threads is safe.
    const bool m_Counted = true;
};

// The typed half of a function definition: calls the function and hands its result back unchanged. The
// definition templates of FunctionDefImpl.h implement it.
template <class R>
class CFunctionDefImplBase : public CFunctionDef
{
public:
    using CFunctionDef::CFunctionDef;
    virtual R InvokeResult(void* const* args, CRttiClass* target) = 0;
};

namespace FunctionDetail
{
// What a call that reaches no function answers: nothing, false, 0, or a zeroed value for reference
// results. The scratch value is per thread and zeroed on every use, so no caller sees another's writes.
template <class R>
R ZeroResult()
{
    if constexpr (std::is_void_v<R>)
    {
        return;
    }
    else if constexpr (std::is_reference_v<R>)
    {
        thread_local std::remove_cvref_t<R> s_Zero{};
        s_Zero = std::remove_cvref_t<R>{};
        return s_Zero;
    }
    else
    {
        return R{};
    }
}
} // namespace FunctionDetail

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
    const NILO_GUID* GetTargetGuid() const override { return m_IsStatic ? &kNullGuid : &m_Target; }
    // A free function has no target: its identifier stays all zero.
    void SetTarget(const NILO_GUID& target) override
    {
        if (!m_IsStatic)
        {
            m_Target = target;
            m_ResolvedGeneration = 0;
        }
    }
    bool IsValid() const override;
    bool HasFunction() const override { return m_pDefinition != nullptr; }
    void Call(uint64_t count, void* const* args) override;
    // The live object of the identity when it is kind of the function's scope class.
    std::shared_ptr<CRttiClass> ResolveTarget() const;

    const NILO_GUID* GetGuid() const { return GetTargetGuid(); }
    void SetGuid(const NILO_GUID& target) { SetTarget(target); }
    bool HasFunctionDef() const { return HasFunction(); }

protected:
    CFunctionDef* GetDefinition() const { return m_pDefinition; }
    bool IsStaticCaller() const { return m_IsStatic; }

private:
    NILO_GUID m_Target;
    // Definitions live as long as their class records, for the whole run.
    CFunctionDef* m_pDefinition;
    bool m_IsStatic;
    // The last look-up's answer (empty for none or an object the function cannot be called on) and the
    // registry's generation it was made in; 0 for none made. Like the connection lists the callers sit in,
    // used from one thread at a time.
    mutable std::weak_ptr<CRttiClass> m_Resolved;
    mutable uint64_t m_ResolvedGeneration = 0;
};

// Callers of functions returning R: the typed call gives the function's result back.
template <class R>
class CallerTmp : public CFunctionCaller
{
public:
    using CFunctionCaller::CFunctionCaller;

    // Never runs a member function without its object: a target that is gone, or now of another class,
    // answers the zero result and the function is not called.
    R CallTyped(uint64_t count, void* const* args)
    {
        (void)count;
        auto* definition = static_cast<CFunctionDefImplBase<R>*>(GetDefinition());
        if (definition == nullptr)
        {
            return FunctionDetail::ZeroResult<R>();
        }
        if (IsStaticCaller())
        {
            return definition->InvokeResult(args, nullptr);
        }
        std::shared_ptr<CRttiClass> target = ResolveTarget();
        if (!target)
        {
            return FunctionDetail::ZeroResult<R>();
        }
        return definition->InvokeResult(args, target.get());
    }
};

// One caller class per result type and class; C = TNone for free functions. The target must be of class C
// (or derive from it) on every test and call.
template <class R, class C>
class cCallerMid final : public CallerTmp<R>
{
public:
    cCallerMid(CFunctionDef* definition, const NILO_GUID& target)
        : CallerTmp<R>(definition, target, std::is_same_v<C, TNone>)
    {
    }
};

// The caller of an unbound callable: never valid, its calls do nothing. It holds no state, so every unbound
// callable shares one (Shared): a callable is made unbound and bound at once for every connection and every
// callable field of every object, and its own null caller was a heap block thrown away at the bind.
class CNullCaller : public CallerBase
{
public:
    CNullCaller() = default;
    static CNullCaller& Shared();

    std::shared_ptr<CFunctionDef> GetFunctionDef() const override { return {}; }
    std::shared_ptr<CFunctionType> GetFunctionType() const override { return {}; }
    const NILO_GUID* GetTargetGuid() const override { return &kNullGuid; }
    void SetTarget(const NILO_GUID& /*target*/) override {}
    bool IsValid() const override { return false; }
    bool HasFunction() const override { return false; }
    void Call(uint64_t /*count*/, void* const* /*args*/) override {}

private:
    explicit CNullCaller(SUncounted tag) : CallerBase(tag) {}
};

template <class Sig>
class NullCaller;

// The result of an unbound callable's call is R's zero.
template <class R, class... A>
class NullCaller<R(A...)> final : public CNullCaller
{
public:
    R CallTyped(uint64_t /*count*/, void* const* /*args*/) { return FunctionDetail::ZeroResult<R>(); }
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

    NILO_GUID GetObjectGuid() const { return GetTargetGuid(); }
    const std::shared_ptr<CFunctionType>& GetFunctionType() const { return m_Signature; }
    bool Bind(CallerBase* caller) { return SetCaller(caller); }

private:
    CallerBase* m_pCaller;
    std::shared_ptr<CFunctionType> m_Signature;
};

template <class Sig>
class Function;

// The typed handle. Call builds the argument array (call information first, then the addresses of the
// arguments) and calls through the caller; an unbound handle, or one whose target is gone or of another
// class, calls nothing and answers R's zero (nothing, false, 0.0).
template <class R, class... A>
class Function<R(A...)> : public FunctionBase
{
public:
    using Result = R;
    static constexpr uint32_t kArity = sizeof...(A);

    Function() : FunctionBase(Tovra::GetSignatureType<R(A...)>()) {}

    R Call(const SEventCallInfo& info, A... args)
    {
        SEventCallInfo infoCopy = info;
        void* array[] = {&infoCopy, const_cast<void*>(static_cast<const void*>(&args))...};
        return CallWithArgs(sizeof...(A) + 1, array);
    }
    // The sender is the object on whose behalf the call is made (empty when none).
    R Call(std::shared_ptr<CRttiClass> sender, A... args)
    {
        return Call(SEventCallInfo{std::move(sender)}, args...);
    }
    R CallWithArgs(uint64_t count, void* const* args)
    {
        if constexpr (std::is_void_v<R>)
        {
            FunctionBase::Call(count, args);
        }
        else
        {
            // Bind accepts only callers whose return type is R, so a caller of another result type never
            // gets here; the checked cast keeps a null caller on the zero result.
            if (auto* typed = dynamic_cast<CallerTmp<R>*>(GetCaller(true)))
            {
                return typed->CallTyped(count, args);
            }
            return FunctionDetail::ZeroResult<R>();
        }
    }
    using FunctionBase::Call;
};
} // namespace Tovra
