#pragma once
// The type record of a C++ type and the type slot (qualifiers plus record) of a parameter or member type.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CFunctionType.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
// The type of unused argument positions in signatures.
struct TNone
{
};

// Other subsystems give their value types a record by specialising this with a static Get().
template <class T>
struct STypeInfoOf;

// The gesture records reach reflected functions by pointer; their records are primitives.
struct SGestureEventInfo;
struct SDragGestureEventInfo;
struct SGrabGestureEventInfo;

template <class T>
struct SIsSharedPtr : std::false_type
{
};
template <class T>
struct SIsSharedPtr<std::shared_ptr<T>> : std::true_type
{
    using Element = T;
};

template <class T>
struct SIsStdVector : std::false_type
{
};
template <class T, class A>
struct SIsStdVector<std::vector<T, A>> : std::true_type
{
    using Element = T;
};

template <class T>
struct SElementOf
{
    using Type = T;
};
template <class T, class A>
struct SElementOf<std::vector<T, A>>
{
    using Type = T;
};

template <class T>
std::shared_ptr<CTypeInfo> GetTypeInfo()
{
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_void_v<U>)
        return g_TypeInfoVoid;
    else if constexpr (std::is_same_v<U, TNone>)
        return g_TypeInfoTNone;
    else if constexpr (std::is_same_v<U, bool>)
        return g_TypeInfoBool;
    else if constexpr (std::is_same_v<U, char> || std::is_same_v<U, signed char>)
        return g_TypeInfoChar;
    else if constexpr (std::is_same_v<U, unsigned char>)
        return g_TypeInfoByte;
    else if constexpr (std::is_same_v<U, int16_t>)
        return g_TypeInfoInt16;
    else if constexpr (std::is_same_v<U, uint16_t>)
        return g_TypeInfoUInt16;
    else if constexpr (std::is_same_v<U, int32_t>)
        return g_TypeInfoInt32;
    else if constexpr (std::is_same_v<U, uint32_t>)
        return g_TypeInfoUInt32;
    else if constexpr (std::is_same_v<U, int64_t>)
        return g_TypeInfoInt64;
    else if constexpr (std::is_same_v<U, uint64_t>)
        return g_TypeInfoUInt64;
    else if constexpr (std::is_same_v<U, float>)
        return g_TypeInfoFloat;
    else if constexpr (std::is_same_v<U, double>)
        return g_TypeInfoDouble;
    else if constexpr (std::is_same_v<U, std::string>)
        return g_TypeInfoString;
    else if constexpr (std::is_same_v<U, NILO_GUID>)
        return g_TypeInfoNiloGuid;
    else if constexpr (std::is_same_v<U, vec2>)
        return g_TypeInfoVec2;
    else if constexpr (std::is_same_v<U, vec3>)
        return g_TypeInfoVec3;
    else if constexpr (std::is_same_v<U, color>)
        return g_TypeInfoColor;
    else if constexpr (std::is_same_v<U, quaternion>)
        return g_TypeInfoQuaternion;
    else if constexpr (std::is_same_v<U, matrix3>)
        return g_TypeInfoMatrix3;
    else if constexpr (std::is_same_v<U, matrix4>)
        return g_TypeInfoMatrix4;
    else if constexpr (std::is_same_v<U, SGestureEventInfo>)
        return g_TypeInfoSGestureEventInfo;
    else if constexpr (std::is_same_v<U, SDragGestureEventInfo>)
        return g_TypeInfoSDragGestureEventInfo;
    else if constexpr (std::is_same_v<U, SGrabGestureEventInfo>)
        return g_TypeInfoSGrabGestureEventInfo;
    else if constexpr (requires { U::GetStaticTypeInfo(); })
        return U::GetStaticTypeInfo();
    else
        return STypeInfoOf<U>::Get();
}

// Fills the slot for a parameter or member type: 0x2 const, 0x4 reference, 0x10 pointer, 0x20 shared
// pointer, 0x80 object reference, 0x100 vector; the record is that of the bare type (the class for the three
// object forms). Both the word and the record are recomputed, so resolving twice gives the same slot. True
// when the record exists.
template <class T>
bool ResolveTypeInfo(STypeSlot& slot)
{
    slot.m_Flags = 0;
    using NoRef = std::remove_reference_t<T>;
    if constexpr (std::is_reference_v<T>)
    {
        slot.m_Flags |= kSlotReference;
    }
    using NoPtr = std::conditional_t<std::is_pointer_v<NoRef>, std::remove_pointer_t<NoRef>, NoRef>;
    if constexpr (std::is_pointer_v<NoRef>)
    {
        slot.m_Flags |= kSlotPointer;
    }
    if constexpr (std::is_const_v<NoPtr>)
    {
        slot.m_Flags |= kSlotConst;
    }
    using Bare = std::remove_cv_t<NoPtr>;
    using Element = typename SElementOf<Bare>::Type;
    if constexpr (SIsStdVector<Bare>::value)
    {
        slot.m_Flags |= kSlotVector;
    }
    if constexpr (std::is_same_v<Element, base_reference_ptr>)
    {
        // An untyped reference may name an object of any reflected class.
        slot.m_Flags |= kSlotObjectReference;
        slot.m_Type = CRttiClass::GetClassTypeInfo();
    }
    else if constexpr (std::is_same_v<Element, SGestureEventInfo> ||
                       std::is_same_v<Element, SDragGestureEventInfo> ||
                       std::is_same_v<Element, SGrabGestureEventInfo>)
    {
        // Possibly incomplete here: tested before anything asks about the type's bases.
        slot.m_Type = GetTypeInfo<Element>();
    }
    else if constexpr (kIsReference<Element>)
    {
        slot.m_Flags |= kSlotObjectReference;
        slot.m_Type = GetTypeInfo<typename Element::ReferencedClass>();
    }
    else if constexpr (SIsSharedPtr<Element>::value)
    {
        slot.m_Flags |= kSlotSharedPointer;
        slot.m_Type = GetTypeInfo<std::remove_cv_t<typename SIsSharedPtr<Element>::Element>>();
    }
    else
    {
        slot.m_Type = GetTypeInfo<Element>();
    }
    return slot.IsResolved();
}

// The two-part form: out takes the record of the underlying type and the bits of T's form are ORed into the
// slot's word; nothing else of the slot changes.
template <class T>
void GetTypeInfo(std::shared_ptr<CTypeInfo>& out, STypeSlot& slot)
{
    STypeSlot resolved;
    ResolveTypeInfo<T>(resolved);
    out = resolved.m_Type.lock();
    slot.m_Flags |= resolved.m_Flags;
}
} // namespace Tovra
