/*
 * Compares the signatures of reflected functions and hands out their interned records. Both member
 * checks first turn the other side into a CFunctionTypeImpl through SignatureOf, so a null or
 * foreign type answers false. Type numbers and qualifier flags are compared, not names, and
 * GetFunctionType leaves the building of records to the registry.
 */
#include "core/Source/RTTI/CFunctionType.h"

#include <typeinfo>

#include "core/Source/RTTI/CRTTISystem.h"

namespace Tovra
{
namespace
{
// The signature class is final: its dynamic type alone tells what a dynamic_cast would, without the walk of
// the type information that every override check of every class built paid.
const CFunctionTypeImpl* SignatureOf(const CFunctionType* type)
{
    return type != nullptr && typeid(*type) == typeid(CFunctionTypeImpl)
               ? static_cast<const CFunctionTypeImpl*>(type)
               : nullptr;
}
} // namespace

bool CFunctionTypeImpl::IsSame(const CFunctionType* other) const
{
    const CFunctionTypeImpl* impl = SignatureOf(other);
    return impl != nullptr && IsSameSignature(m_Signature, impl->m_Signature);
}

bool IsSameSignature(const SFunctionSignature& a, const SFunctionSignature& b)
{
    if (a.m_Hash != b.m_Hash || a.m_ReturnFlags != b.m_ReturnFlags || a.m_ReturnType != b.m_ReturnType ||
        a.m_ArgCount != b.m_ArgCount)
    {
        return false;
    }
    // Slots past the count are not compared, and the second bound keeps a count above ten inside
    // m_Args.
    for (uint32_t i = 0; i < b.m_ArgCount && i < kMaxFunctionArguments; ++i)
    {
        if (a.m_Args[i].m_Flags != b.m_Args[i].m_Flags || a.m_Args[i].m_Type != b.m_Args[i].m_Type)
        {
            return false;
        }
    }
    return true;
}

// The stored hashes are left out, as the argument counts may differ. A signature of two arguments
// is compatible with one that takes just its first, given equal return slots; asked the other way
// round, 1 < 2 answers false.
bool CFunctionTypeImpl::IsCompatible(const CFunctionType* other) const
{
    const CFunctionTypeImpl* impl = SignatureOf(other);
    if (impl == nullptr)
    {
        return false;
    }
    const SFunctionSignature& a = m_Signature;
    const SFunctionSignature& b = impl->m_Signature;
    if (a.m_ArgCount < b.m_ArgCount || a.m_ReturnFlags != b.m_ReturnFlags || a.m_ReturnType != b.m_ReturnType)
    {
        return false;
    }
    for (uint32_t i = 0; i < b.m_ArgCount && i < kMaxFunctionArguments; ++i)
    {
        if (a.m_Args[i].m_Flags != b.m_Args[i].m_Flags || a.m_Args[i].m_Type != b.m_Args[i].m_Type)
        {
            return false;
        }
    }
    return true;
}

std::shared_ptr<CFunctionType> GetFunctionType(const STypeSlot& returnSlot, const STypeSlot* argSlots,
                                               uint32_t argCount)
{
    CRTTISystem* registry = CRTTISystem::Get();
    if (registry == nullptr)
    {
        return {};
    }
    return registry->GetFunctionType(returnSlot, argSlots, argCount);
}
} // namespace Tovra
