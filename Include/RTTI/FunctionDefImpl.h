#pragma once
// Typed function definitions: one class per signature, over R (C::*)(A...), its const form and R (*)(A...).
// A class registers them in its member-registration routine, after its fields:
//     type->AddFunction(CreateFunction("SetVisible", &CLamp::SetVisible)) | FunctionHelp("Shows or hides.");
//     type->AddFunction(CreateFunction("Reload", &ReloadAll, kFunctionTextCallable));   // a free function
// A leading const SEventCallInfo& parameter is not a reflected argument: it receives element 0 of the
// argument array (the call information).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Include/RTTI/Function.h"
#include "Include/RTTI/TypeInfoOf.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// True when the first character is '1', 'T' or 't'.
bool ParseBoolArg(const char* text);
// The part before ':' and the part after it as floats; without ':' the zero vector.
vec2 ParseVec2Arg(const char* text);

namespace FunctionDetail
{
// A tag carrying a parameter list (references included) without building values.
template <class... A>
struct STypeList
{
};

template <class... A>
struct SArgs
{
    static constexpr bool kHasCallInfo = false;
    using Reflected = STypeList<A...>;
};
template <class... A>
struct SArgs<const SEventCallInfo&, A...>
{
    static constexpr bool kHasCallInfo = true;
    using Reflected = STypeList<A...>;
};

// Parameter i reads element i + 1, or element i when parameter 0 is the call information.
template <class A>
std::remove_cvref_t<A>& ArgAt(void* const* args, size_t index)
{
    return *static_cast<std::remove_cvref_t<A>*>(args[index]);
}

// Text conversion of one argument type; false for a type the console cannot give.
template <class T>
bool FromText(const char* text, T& value)
{
    if constexpr (std::is_same_v<T, const char*>)
        value = text;
    else if constexpr (std::is_same_v<T, std::string>)
        value = text;
    else if constexpr (std::is_same_v<T, bool>)
        value = ParseBoolArg(text);
    else if constexpr (std::is_same_v<T, int32_t>)
        value = std::atoi(text);
    else if constexpr (std::is_same_v<T, uint32_t>)
        value = static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
    else if constexpr (std::is_same_v<T, float>)
        value = static_cast<float>(std::atof(text));
    else if constexpr (std::is_same_v<T, vec2>)
        value = ParseVec2Arg(text);
    else if constexpr (std::is_same_v<T, color>)
        value = StringToColor(text);
    else
        return false;
    return true;
}

template <class T>
void ToText(const T& value, std::string& text)
{
    if constexpr (std::is_same_v<T, bool>)
        text = value ? "1" : "0";
    else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>)
        text = std::to_string(static_cast<int32_t>(value));
    else if constexpr (std::is_same_v<T, float>)
        text = FloatToString(value);
    else if constexpr (std::is_same_v<T, vec2>)
        text = Vec2ToString(value);
    else if constexpr (std::is_same_v<T, color>)
        text = ColorToString(value);
    else if constexpr (std::is_same_v<T, std::string>)
        text = value;
    else if constexpr (std::is_same_v<T, matrix4>)
        text = Matrix4ToString(value);
}
} // namespace FunctionDetail

template <class Pointer>
class CFunctionDefImpl;

// Shared by the three pointer forms: C is the class (TNone for free functions), A the parameters.
template <class Pointer, class R, class C, bool kConst, class... A>
class CFunctionDefTyped : public CFunctionDefImplBase<R>
{
    using Args = FunctionDetail::SArgs<A...>;
    static constexpr bool kStatic = std::is_same_v<C, TNone>;
    static constexpr size_t kParamCount = sizeof...(A);
    static constexpr uint32_t kArgCount = static_cast<uint32_t>(kParamCount - (Args::kHasCallInfo ? 1 : 0));
    static constexpr size_t kFirstElement = Args::kHasCallInfo ? 0 : 1;
    static_assert(kArgCount <= kMaxFunctionArguments, "reflected functions take at most ten arguments");

public:
    CFunctionDefTyped(const char* name, Pointer pointer, uint32_t flags)
        : CFunctionDefImplBase<R>(name, flags), m_Pointer(pointer)
    {
    }

    bool InitDef() override
    {
        if constexpr (kStatic)
        {
            return this->InitFromTypes(&ResolveTypeInfo<R>, ArgResolvers(typename Args::Reflected{}),
                                       kArgCount, true, kConst, nullptr);
        }
        else
        {
            return this->InitFromTypes(&ResolveTypeInfo<R>, ArgResolvers(typename Args::Reflected{}),
                                       kArgCount, false, kConst, &ScopeClass);
        }
    }

    bool BindCaller(FunctionBase* callable, const NILO_GUID& target) override
    {
        if (callable == nullptr)
        {
            return false;
        }
        CallerBase* caller = new cCallerMid<R, C>(this, target);
        if (!callable->SetCaller(caller))
        {
            delete caller;
            return false;
        }
        return true;
    }

    void Invoke(uint64_t /*count*/, void* const* args, CRttiClass* target) override
    {
        InvokeTyped(args, target);
    }

    R InvokeResult(void* const* args, CRttiClass* target) override { return InvokeTyped(args, target); }

    R InvokeTyped(void* const* args, CRttiClass* target)
    {
        return Dispatch(args, target, std::index_sequence_for<A...>{});
    }

    bool CallWithTextArgs(const char* const* texts, uint32_t count, CRttiClass* target, std::string* result,
                          bool anyMember) override
    {
        if (!this->IsConsoleCallable(anyMember) || count < kArgCount)
        {
            return false;
        }
        if (!kStatic && !this->IsCallableOn(target))
        {
            return false;
        }
        return CallWithTexts(texts, target, result, typename Args::Reflected{});
    }

private:
    static std::shared_ptr<CClassTypeInfo> ScopeClass() { return C::GetStaticTypeInfo(); }

    // The reflected parameters' slot fillers, in order (one more entry than parameters: never empty).
    template <class... T>
    static const CFunctionDef::SlotResolver* ArgResolvers(FunctionDetail::STypeList<T...>)
    {
        static constexpr CFunctionDef::SlotResolver kResolvers[] = {&ResolveTypeInfo<T>..., nullptr};
        return kResolvers;
    }

    template <size_t... I>
    R Dispatch(void* const* args, CRttiClass* target, std::index_sequence<I...>)
    {
        if constexpr (kStatic)
        {
            return m_Pointer(FunctionDetail::ArgAt<A>(args, I + kFirstElement)...);
        }
        else
        {
            return (static_cast<C*>(target)->*m_Pointer)(
                FunctionDetail::ArgAt<A>(args, I + kFirstElement)...);
        }
    }

    template <class... T>
    bool CallWithTexts(const char* const* texts, CRttiClass* target, std::string* result,
                       FunctionDetail::STypeList<T...>)
    {
        SEventCallInfo info;
        std::tuple<std::remove_cvref_t<T>...> values;
        bool converted = true;
        std::apply(
            [&](auto&... value)
            {
                uint32_t index = 0;
                ((converted = converted && FunctionDetail::FromText(texts[index++], value)), ...);
            },
            values);
        if (!converted)
        {
            return false;
        }
        void* array[kMaxFunctionArguments + 1] = {&info};
        std::apply(
            [&](auto&... value)
            {
                size_t index = 1;
                ((array[index++] = static_cast<void*>(&value)), ...);
            },
            values);
        if constexpr (std::is_void_v<R>)
        {
            Invoke(kArgCount + 1, array, target);
        }
        else
        {
            const std::remove_cvref_t<R> value = InvokeTyped(array, target);
            if (result != nullptr)
            {
                FunctionDetail::ToText(value, *result);
            }
        }
        return true;
    }

    Pointer m_Pointer;
};

template <class R, class C, class... A>
class CFunctionDefImpl<R (C::*)(A...)> final : public CFunctionDefTyped<R (C::*)(A...), R, C, false, A...>
{
public:
    using CFunctionDefTyped<R (C::*)(A...), R, C, false, A...>::CFunctionDefTyped;
};

template <class R, class C, class... A>
class CFunctionDefImpl<R (C::*)(A...) const> final
    : public CFunctionDefTyped<R (C::*)(A...) const, R, C, true, A...>
{
public:
    using CFunctionDefTyped<R (C::*)(A...) const, R, C, true, A...>::CFunctionDefTyped;
};

template <class R, class... A>
class CFunctionDefImpl<R (*)(A...)> final : public CFunctionDefTyped<R (*)(A...), R, TNone, false, A...>
{
public:
    using CFunctionDefTyped<R (*)(A...), R, TNone, false, A...>::CFunctionDefTyped;
};

// A definition for a member or free function pointer; AddFunction initialises it. The class's own pointer
// type should be used (static_cast<void (CLamp::*)(bool)>(&CLamp::SetVisible) for overloads).
namespace FunctionDetail
{
// Shares a new definition through the one control-block type of every definition (as fields are shared).
inline std::shared_ptr<CFunctionDef> Adopt(CFunctionDef* definition)
{
    std::shared_ptr<CFunctionDef> shared(definition);
    shared->SetSelf(shared);
    return shared;
}
} // namespace FunctionDetail

template <class Pointer>
std::shared_ptr<CFunctionDef> CreateFunction(const char* name, Pointer pointer, uint32_t flags = 0)
{
    return FunctionDetail::Adopt(new CFunctionDefImpl<Pointer>(name, pointer, flags));
}

template <class Pointer>
std::shared_ptr<CFunctionDef> CreateFunctionDef(const char* name, Pointer pointer, uint32_t flags = 0)
{
    return CreateFunction(name, pointer, flags);
}
} // namespace Tovra
