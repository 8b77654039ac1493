#pragma once
// The pure routines the timeline objects share: the order of timed actions, two easing curves, the blends of
// a key value array at an index plus a fraction, and the write of a value into a target object's field.
// They hold no state and allocate nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "Include/RTTI/Variant.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CRttiClass.h"

namespace Tovra
{
class CAction;

// Value kinds of reflected fields, also the type ids of a track's key data.
enum ETimelineValueKind : int32_t
{
    kValueKindInt32 = 2,
    kValueKindFloat = 3,
    kValueKindBool = 5,
    kValueKindString = 6,
    kValueKindVec2 = 8,
    kValueKindVec3 = 9,
    kValueKindQuaternion = 10,
    kValueKindColor = 11,
};

// Interpolation modes of a key (the mode of the key that starts a segment).
enum EKeyBlendMode : int32_t
{
    kBlendHold = 0,
    kBlendLinear = 1,
    kBlendNearest = 2,
    kBlendSpline = 3,
    kBlendHoldToo = 4,
};

// True when a ends strictly before b (delay + duration, compared unrounded).
bool ActionEndsBefore(const CAction* a, const CAction* b);
float EaseInCosine(float x);
float EaseOvershoot(float x);
bool LerpVec2Entry(const vec2* values, uint32_t i, float t, vec2& out);
bool LerpVec3Entry(const vec3* values, uint32_t i, float t, vec3& out);
bool LerpColorEntry(const color* values, uint32_t i, float t, color& out);
bool SplineFloatEntry(const float* values, uint32_t count, uint32_t i, float t, float& out);
float ParseFloatOrDefault(const char* text, float fallback);

// The value kind a field reports: text fields of every flavour (file, font, dictionary key) count as text.
int32_t GetFieldValueKind(const CClassField& field);

namespace TimelineDetail
{
inline float LerpFloat(float a, float b, float t)
{
    const float difference = b - a;
    const float product = difference * t;
    return a + product;
}
inline vec2 Lerp(const vec2& a, const vec2& b, float t)
{
    return {LerpFloat(a.x, b.x, t), LerpFloat(a.y, b.y, t)};
}
inline vec3 Lerp(const vec3& a, const vec3& b, float t)
{
    return {LerpFloat(a.x, b.x, t), LerpFloat(a.y, b.y, t), LerpFloat(a.z, b.z, t)};
}
inline color Lerp(const color& a, const color& b, float t)
{
    return {LerpFloat(a.r, b.r, t), LerpFloat(a.g, b.g, t), LerpFloat(a.b, b.b, t), LerpFloat(a.a, b.a, t)};
}
inline float Lerp(float a, float b, float t)
{
    return LerpFloat(a, b, t);
}
inline float Spline(float p0, float p1, float p2, float p3, float t)
{
    return CatmullRomInterpolate(p0, p1, p2, p3, t);
}
inline vec2 Spline(const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3, float t)
{
    vec2 out;
    return vec2::CatmullRom(out, p0, p1, p2, p3, t);
}
inline vec3 Spline(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t)
{
    return vec3::CatmullRom(p0, p1, p2, p3, t);
}
inline color Spline(const color& p0, const color& p1, const color& p2, const color& p3, float t)
{
    return color::CatmullRom(p0, p1, p2, p3, t);
}
} // namespace TimelineDetail

// The value at fraction t of the segment that starts at key i of `count` keys with that key's mode; `get` (j,
// out) reads the value of key j and may fail. False for an index at or past the count, a mode outside 0 to
// 4, or a value that cannot be read. Float, vec2, vec3 and colour blend; bool and text only step at half.
template <class T, class Getter>
bool InterpolateKeyValues(int32_t mode, uint32_t count, uint32_t i, float t, Getter&& get, T& out)
{
    if (i >= count)
        return false;
    constexpr bool kBlends = !std::is_same_v<T, bool> && !std::is_same_v<T, std::string>;
    switch (mode)
    {
    case kBlendHold:
    case kBlendHoldToo:
        return get(i, out);
    case kBlendNearest:
        return get(t >= 0.5f && i + 1 < count ? i + 1 : i, out);
    case kBlendLinear:
        if constexpr (kBlends)
        {
            T a{};
            T b{};
            if (i + 1 >= count)
                return get(i, out);
            if (!get(i, a) || !get(i + 1, b))
                return false;
            out = TimelineDetail::Lerp(a, b, t);
            return true;
        }
        else
        {
            return get(i, out);
        }
    case kBlendSpline:
        if constexpr (kBlends)
        {
            if (i + 1 >= count)
                return get(i, out);
            T p0{};
            T p1{};
            T p2{};
            T p3{};
            if (!get(i, p1) || !get(i + 1, p2))
                return false;
            if (i == 0)
                p0 = p1;
            else if (!get(i - 1, p0))
                return false;
            if (i < count - 2)
            {
                if (!get(i + 2, p3))
                    return false;
            }
            else
            {
                p3 = p2;
            }
            out = TimelineDetail::Spline(p0, p1, p2, p3, t);
            return true;
        }
        else
        {
            return get(i, out);
        }
    default:
        return false;
    }
}

// One field of one live object that a track, a timed action or a modifier writes; the caller keeps the
// object alive while it uses the target.
struct STimelineTarget
{
    CRttiClass* m_pObject = nullptr;
    const CClassField* m_pField = nullptr;
    // The member itself when the field is a plain float of the object (set by callers that resolved it once).
    float* m_pDirectFloat = nullptr;

    explicit operator bool() const { return m_pObject != nullptr && m_pField != nullptr; }
    int32_t GetValueKind() const { return m_pField != nullptr ? GetFieldValueKind(*m_pField) : 0; }
};

// Writes the value into the object's field as an edit through its property would: a value equal to the
// current one changes nothing; a changed one reaches OnPropertyChange. False when the field refuses it.
namespace TimelineDetail
{
// The reflection's type ids of the plain float-based value types (0: no direct path).
template <class T>
constexpr int32_t kPlainTypeId = std::is_same_v<T, float>   ? 9
                                 : std::is_same_v<T, vec2>  ? 14
                                 : std::is_same_v<T, vec3>  ? 15
                                 : std::is_same_v<T, color> ? 16
                                                            : 0;
} // namespace TimelineDetail

template <class T>
bool WriteFieldValue(CRttiClass& object, const CClassField& field, const T& value)
{
    // A member of exactly the value's type is compared and stored in place: the same result as the
    // conversions below, without them, since tracks write every frame.
    if constexpr (TimelineDetail::kPlainTypeId<T> != 0)
    {
        if (field.GetTypeId() == TimelineDetail::kPlainTypeId<T> && !field.IsVector())
        {
            if (T* member = static_cast<T*>(field.GetValueAddress(&object)))
            {
                if (*member == value)
                    return true;
                *member = value;
                object.OnPropertyChange(&field);
                return true;
            }
        }
    }
    CVariantValImpl<T> variant(value);
    if (field.IsEqualToVariant(&object, variant))
        return true;
    if (!field.SetFromVariant(&object, variant, object.GetPropertyInstanceTag()))
        return false;
    object.OnPropertyChange(&field);
    return true;
}

template <class T>
bool WriteTargetValue(const STimelineTarget& target, const T& value)
{
    if constexpr (std::is_same_v<T, float>)
    {
        // The same compare, store and notification as the plain-float path of WriteFieldValue.
        if (target.m_pDirectFloat != nullptr && target.m_pObject != nullptr)
        {
            if (*target.m_pDirectFloat == value)
                return true;
            *target.m_pDirectFloat = value;
            target.m_pObject->OnPropertyChange(target.m_pField);
            return true;
        }
    }
    return target && WriteFieldValue(*target.m_pObject, *target.m_pField, value);
}

// Reads the field's value as T (converting where the reflection converts); false when it cannot.
template <class T>
bool ReadFieldValue(CRttiClass& object, const CClassField& field, T& value)
{
    std::unique_ptr<IVariant> variant = field.CreateVariant(&object);
    if (!variant)
        return false;
    if constexpr (std::is_same_v<T, float>)
        return variant->GetFloat(value);
    else if constexpr (std::is_same_v<T, bool>)
        return variant->GetBool(value);
    else if constexpr (std::is_same_v<T, vec2>)
        return variant->GetVec2(value);
    else if constexpr (std::is_same_v<T, vec3>)
        return variant->GetVec3(value);
    else if constexpr (std::is_same_v<T, color>)
        return variant->GetColor(value);
    else if constexpr (std::is_same_v<T, quaternion>)
        return variant->GetQuaternion(value);
    else
        return variant->GetString(value);
}
} // namespace Tovra
