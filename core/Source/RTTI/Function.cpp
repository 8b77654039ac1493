#include "Include/RTTI/Function.h"

#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
std::shared_ptr<CFunctionDef> CFunctionCaller::GetFunctionDef() const
{
    return m_pDefinition != nullptr ? m_pDefinition->GetSelf() : std::shared_ptr<CFunctionDef>();
}

std::shared_ptr<CFunctionType> CFunctionCaller::GetFunctionType() const
{
    return m_pDefinition != nullptr ? m_pDefinition->GetFunctionType() : std::shared_ptr<CFunctionType>();
}

std::shared_ptr<CRttiClass> CFunctionCaller::ResolveTarget() const
{
    // A trigger fired every frame calls the same targets each time: while no identifier has changed hands
    // the registry would answer as before, and its lock and probe are passed by.
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint64_t generation = registry.GetGeneration();
    if (generation == m_ResolvedGeneration)
    {
        return m_Resolved.lock();
    }
    std::shared_ptr<CRttiClass> object = registry.FindObjectByGuid(m_Target);
    if (!object || m_pDefinition == nullptr || !m_pDefinition->IsCallableOn(object.get()))
    {
        object.reset();
    }
    m_Resolved = object;
    m_ResolvedGeneration = generation;
    return object;
}

bool CFunctionCaller::IsValid() const
{
    if (m_pDefinition == nullptr)
    {
        return false;
    }
    if (m_IsStatic)
    {
        return true;
    }
    // Asked before every call: a known answer is read without taking a reference.
    if (CObjectRegistry::Get().GetGeneration() == m_ResolvedGeneration)
    {
        return !m_Resolved.expired();
    }
    return ResolveTarget() != nullptr;
}

void CFunctionCaller::Call(uint64_t count, void* const* args)
{
    if (m_pDefinition == nullptr)
    {
        return;
    }
    if (m_IsStatic)
    {
        m_pDefinition->Invoke(count, args, nullptr);
        return;
    }
    // The lookup runs on every call: the target may have been destroyed or replaced since the last one.
    if (std::shared_ptr<CRttiClass> target = ResolveTarget())
    {
        m_pDefinition->Invoke(count, args, target.get());
    }
}

CNullCaller& CNullCaller::Shared()
{
    // Never destroyed: callables held by objects that end after the statics still release it at exit.
    static CNullCaller* const s_Caller = new CNullCaller(SUncounted{});
    return *s_Caller;
}

FunctionBase::FunctionBase(std::shared_ptr<CFunctionType> signature)
    : m_pCaller(&CNullCaller::Shared()), m_Signature(std::move(signature))
{
    m_pCaller->AddRef();
}

FunctionBase::FunctionBase(const FunctionBase& other)
    : m_pCaller(other.m_pCaller), m_Signature(other.m_Signature)
{
    m_pCaller->AddRef();
}

FunctionBase& FunctionBase::operator=(const FunctionBase& other)
{
    if (this != &other)
    {
        other.m_pCaller->AddRef();
        m_pCaller->Release();
        m_pCaller = other.m_pCaller;
        m_Signature = other.m_Signature;
    }
    return *this;
}

FunctionBase::~FunctionBase()
{
    m_pCaller->Release();
}

std::string FunctionBase::GetFunctionName() const
{
    std::shared_ptr<CFunctionDef> definition = m_pCaller->GetFunctionDef();
    return definition ? definition->GetName() : std::string();
}

void FunctionBase::Reset()
{
    SetCaller(nullptr);
}

CallerBase* FunctionBase::GetCaller(bool asHeld) const
{
    if (asHeld || m_pCaller->HasFunction())
    {
        return m_pCaller;
    }
    return nullptr;
}

bool FunctionBase::SetCaller(CallerBase* caller)
{
    if (caller != nullptr)
    {
        std::shared_ptr<CFunctionType> type = caller->GetFunctionType();
        if (!type || !m_Signature || !m_Signature->IsCompatible(type.get()))
        {
            return false;
        }
    }
    CallerBase* next = caller != nullptr ? caller : &CNullCaller::Shared();
    next->AddRef();
    m_pCaller->Release();
    m_pCaller = next;
    return true;
}

void FunctionBase::ReleaseCaller()
{
    SetCaller(nullptr);
}
} // namespace Tovra

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Include/RTTI/FunctionDefImpl.h"

namespace Tovra
{
bool ParseBoolArg(const char* text)
{
    return text != nullptr && (text[0] == '1' || text[0] == 'T' || text[0] == 't');
}

vec2 ParseVec2Arg(const char* text)
{
    if (text == nullptr)
    {
        return {};
    }
    const char* colon = std::strchr(text, ':');
    if (colon == nullptr)
    {
        return {};
    }
    const std::string first(text, colon);
    return vec2{static_cast<float>(std::atof(first.c_str())), static_cast<float>(std::atof(colon + 1))};
}
} // namespace Tovra
