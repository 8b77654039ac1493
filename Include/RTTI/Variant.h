#pragma once
// Typed views of one value that hand it out as any of the reflection's value types, converting where the
// conversion makes sense and refusing (false, output untouched) otherwise. CVariantImpl views a value that
// lives elsewhere, CVariantValImpl owns its copy, CFlagVariantImpl views one bit of a word.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class IVariant;

class ICastInterface
{
public:
    virtual ~ICastInterface() = default;
    virtual bool GetReference(base_reference_ptr& out) const = 0;
    virtual bool GetGuid(NILO_GUID& out) const = 0;
    virtual bool GetColor(color& out) const = 0;
    virtual bool GetQuaternion(quaternion& out) const = 0;
    virtual bool GetMatrix4(matrix4& out) const = 0;
    virtual bool GetMatrix3(matrix3& out) const = 0;
    virtual bool GetVec3(vec3& out) const = 0;
    virtual bool GetVec2(vec2& out) const = 0;
    virtual bool GetChar(int8_t& out) const = 0;
    virtual bool GetString(std::string& out) const = 0;
    virtual bool GetBool(bool& out) const = 0;
    virtual bool GetDouble(double& out) const = 0;
    virtual bool GetFloat(float& out) const = 0;
    virtual bool GetUInt32(uint32_t& out) const = 0;
    virtual bool GetInt32(int32_t& out) const = 0;

    // The conversions under the names the game classes use.
    bool AsReference(base_reference_ptr& out) const { return GetReference(out); }
    bool AsGuid(NILO_GUID& out) const { return GetGuid(out); }
    bool AsColor(color& out) const { return GetColor(out); }
    bool AsQuaternion(quaternion& out) const { return GetQuaternion(out); }
    bool AsMatrix4(matrix4& out) const { return GetMatrix4(out); }
    bool AsMatrix3(matrix3& out) const { return GetMatrix3(out); }
    bool AsVec3(vec3& out) const { return GetVec3(out); }
    bool AsVec2(vec2& out) const { return GetVec2(out); }
    bool AsChar(int8_t& out) const { return GetChar(out); }
    bool AsString(std::string& out) const { return GetString(out); }
    bool AsBool(bool& out) const { return GetBool(out); }
    bool AsDouble(double& out) const { return GetDouble(out); }
    bool AsFloat(float& out) const { return GetFloat(out); }
    bool AsUInt32(uint32_t& out) const { return GetUInt32(out); }
    bool AsInt32(int32_t& out) const { return GetInt32(out); }
};

class IVariant : public ICastInterface
{
public:
    // An owning copy that stays valid after the viewed value is gone.
    virtual std::shared_ptr<IVariant> Clone() const = 0;
    virtual bool GetInt64(int64_t& out) const = 0;
    virtual bool GetUInt64(uint64_t& out) const = 0;
    virtual bool GetByte(uint8_t& out) const = 0;

    bool AsInt64(int64_t& out) const { return GetInt64(out); }
    bool AsUInt64(uint64_t& out) const { return GetUInt64(out); }
    bool AsByte(uint8_t& out) const { return GetByte(out); }
};

// Every conversion refused; the typed variants override what their type offers.
class CVariant : public IVariant
{
public:
    bool GetReference(base_reference_ptr&) const override { return false; }
    bool GetGuid(NILO_GUID&) const override { return false; }
    bool GetColor(color&) const override { return false; }
    bool GetQuaternion(quaternion&) const override { return false; }
    bool GetMatrix4(matrix4&) const override { return false; }
    bool GetMatrix3(matrix3&) const override { return false; }
    bool GetVec3(vec3&) const override { return false; }
    bool GetVec2(vec2&) const override { return false; }
    bool GetChar(int8_t&) const override { return false; }
    bool GetString(std::string&) const override { return false; }
    bool GetBool(bool&) const override { return false; }
    bool GetDouble(double&) const override { return false; }
    bool GetFloat(float&) const override { return false; }
    bool GetUInt32(uint32_t&) const override { return false; }
    bool GetInt32(int32_t&) const override { return false; }
    bool GetInt64(int64_t&) const override { return false; }
    bool GetUInt64(uint64_t&) const override { return false; }
    bool GetByte(uint8_t&) const override { return false; }
};

namespace VariantDetail
{
// Floating to integer conversions truncate toward zero. NaN gives 0 and values past the target's range
// stop at its ends, where a plain cast would be undefined.
template <class I, class F>
I TruncateClamped(F value)
{
    if (std::isnan(value))
    {
        return 0;
    }
    constexpr F low = static_cast<F>(std::numeric_limits<I>::min());
    // The maximum of a 64-bit type rounds up to 2^64 (or 2^63) as a float; anything at or above that bound
    // is out of range.
    constexpr F high = static_cast<F>(std::numeric_limits<I>::max());
    if (value <= low)
    {
        return std::numeric_limits<I>::min();
    }
    if (value >= high)
    {
        return std::numeric_limits<I>::max();
    }
    return static_cast<I>(value);
}

template <class F>
uint64_t TruncateToUInt64(F value)
{
    // Negative values wrap as their 64-bit signed truncation does; large positive ones stop at the maximum.
    if (!std::isnan(value) && value >= static_cast<F>(9223372036854775808.0))
    {
        return TruncateClamped<uint64_t>(value);
    }
    return static_cast<uint64_t>(TruncateClamped<int64_t>(value));
}

template <class T>
inline constexpr bool kIsNumber = std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                                  std::is_same_v<T, float> || std::is_same_v<T, double>;

// The one conversion table: from the viewed type From to the requested type To.
template <class To, class From>
bool Convert(const From& value, To& out)
{
    if constexpr (std::is_same_v<From, int32_t> || std::is_same_v<From, uint32_t>)
    {
        constexpr bool isUnsigned = std::is_same_v<From, uint32_t>;
        if constexpr (std::is_same_v<To, bool>)
            out = value != 0;
        else if constexpr (std::is_same_v<To, int8_t> || std::is_same_v<To, uint8_t>)
            out = static_cast<To>(static_cast<uint32_t>(value) & 0xFF);
        else if constexpr (std::is_same_v<To, int32_t> || std::is_same_v<To, uint32_t>)
            out = static_cast<To>(value);
        else if constexpr (std::is_same_v<To, int64_t> || std::is_same_v<To, uint64_t>)
            out = isUnsigned ? static_cast<To>(static_cast<uint64_t>(static_cast<uint32_t>(value)))
                             : static_cast<To>(static_cast<int64_t>(static_cast<int32_t>(value)));
        else if constexpr (std::is_same_v<To, float> || std::is_same_v<To, double>)
            out = static_cast<To>(value);
        else if constexpr (std::is_same_v<To, std::string>)
            out = IntToString(static_cast<int32_t>(value));
        else
            return false;
        return true;
    }
    else if constexpr (std::is_same_v<From, bool>)
    {
        if constexpr (std::is_same_v<To, bool>)
            out = value;
        else if constexpr (std::is_same_v<To, std::string>)
            out = BoolToString(value);
        else
            return false;
        return true;
    }
    else if constexpr (std::is_same_v<From, float> || std::is_same_v<From, double>)
    {
        if constexpr (std::is_same_v<To, bool>)
            out = value != 0.0; // NaN compares unequal, so it counts as true
        else if constexpr (std::is_same_v<To, int8_t> || std::is_same_v<To, uint8_t>)
            out = static_cast<To>(static_cast<uint32_t>(TruncateClamped<int32_t>(value)) & 0xFF);
        else if constexpr (std::is_same_v<To, int32_t>)
            out = TruncateClamped<int32_t>(value);
        else if constexpr (std::is_same_v<To, uint32_t>)
            out = static_cast<uint32_t>(TruncateClamped<int64_t>(value));
        else if constexpr (std::is_same_v<To, int64_t>)
            out = TruncateClamped<int64_t>(value);
        else if constexpr (std::is_same_v<To, uint64_t>)
            out = TruncateToUInt64(value);
        else if constexpr (std::is_same_v<To, float> || std::is_same_v<To, double>)
            out = static_cast<To>(value);
        else if constexpr (std::is_same_v<To, std::string>)
            out = FloatToString(value);
        else
            return false;
        return true;
    }
    else if constexpr (std::is_same_v<From, std::string>)
    {
        const char* text = value.c_str();
        if constexpr (std::is_same_v<To, base_reference_ptr>)
            out = base_reference_ptr(ParseGuid(text));
        else if constexpr (std::is_same_v<To, NILO_GUID>)
            out = ParseGuid(text);
        else if constexpr (std::is_same_v<To, color>)
            out = StringToColor(text);
        else if constexpr (std::is_same_v<To, matrix4>)
            out = StringToMatrix4(text);
        else if constexpr (std::is_same_v<To, matrix3>)
            out = StringToMatrix3(text);
        else if constexpr (std::is_same_v<To, vec3>)
            out = StringToVec3(text);
        else if constexpr (std::is_same_v<To, vec2>)
            out = ParseVec2(text);
        else if constexpr (std::is_same_v<To, std::string>)
            out = value;
        else if constexpr (std::is_same_v<To, bool>)
            out = StringToBool(text);
        else if constexpr (std::is_same_v<To, double>)
            out = StringToDouble(text);
        else if constexpr (std::is_same_v<To, float>)
            out = StrToFloat(text);
        else if constexpr (std::is_same_v<To, int32_t> || std::is_same_v<To, uint32_t>)
            out = static_cast<To>(StrToInt(text));
        else if constexpr (std::is_same_v<To, int64_t> || std::is_same_v<To, uint64_t>)
            out = static_cast<To>(StringToInt64(text));
        else
            return false;
        return true;
    }
    else if constexpr (std::is_same_v<From, NILO_GUID>)
    {
        if constexpr (std::is_same_v<To, base_reference_ptr>)
            out = base_reference_ptr(value);
        else if constexpr (std::is_same_v<To, NILO_GUID>)
            out = value;
        else if constexpr (std::is_same_v<To, std::string>)
            out = GuidToString(value);
        else
            return false;
        return true;
    }
    else if constexpr (kIsReference<From>)
    {
        if constexpr (std::is_same_v<To, base_reference_ptr>)
            out = static_cast<const base_reference_ptr&>(value);
        else if constexpr (std::is_same_v<To, NILO_GUID>)
            out = value.GetId();
        else if constexpr (std::is_same_v<To, std::string>)
            out = GuidToString(value.GetId());
        else
            return false;
        return true;
    }
    else if constexpr (std::is_same_v<From, vec2> || std::is_same_v<From, vec3> ||
                       std::is_same_v<From, color>)
    {
        if constexpr (std::is_same_v<To, From>)
            out = value;
        else if constexpr (std::is_same_v<To, std::string> && std::is_same_v<From, vec2>)
            out = Vec2ToString(value);
        else if constexpr (std::is_same_v<To, std::string> && std::is_same_v<From, vec3>)
            out = Vec3ToString(value);
        else if constexpr (std::is_same_v<To, std::string> && std::is_same_v<From, color>)
            out = ColorToString(value);
        else
            return false;
        return true;
    }
    else if constexpr (std::is_same_v<From, quaternion>)
    {
        if constexpr (std::is_same_v<To, quaternion>)
        {
            out = value;
            return true;
        }
        return false;
    }
    else
    {
        return false;
    }
}
} // namespace VariantDetail

template <class T>
class CVariantImpl : public CVariant
{
public:
    explicit CVariantImpl(T* value) : m_pValue(value) {}

    bool GetReference(base_reference_ptr& out) const override
    {
        return VariantDetail::Convert(*m_pValue, out);
    }
    bool GetGuid(NILO_GUID& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetColor(color& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetQuaternion(quaternion& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetMatrix4(matrix4& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetMatrix3(matrix3& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetVec3(vec3& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetVec2(vec2& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetChar(int8_t& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetString(std::string& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetBool(bool& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetDouble(double& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetFloat(float& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetUInt32(uint32_t& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetInt32(int32_t& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetInt64(int64_t& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetUInt64(uint64_t& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    bool GetByte(uint8_t& out) const override { return VariantDetail::Convert(*m_pValue, out); }
    std::shared_ptr<IVariant> Clone() const override;

    const T& GetValue() const { return *m_pValue; }

protected:
    T* m_pValue;
};

template <class T>
class CVariantValImpl final : public CVariantImpl<T>
{
public:
    explicit CVariantValImpl(const T& value) : CVariantImpl<T>(&m_Value), m_Value(value) {}
    CVariantValImpl(const CVariantValImpl&) = delete;
    CVariantValImpl& operator=(const CVariantValImpl&) = delete;

private:
    T m_Value;
};

template <class T>
std::shared_ptr<IVariant> CVariantImpl<T>::Clone() const
{
    return std::make_shared<CVariantValImpl<T>>(*m_pValue);
}

// Wraps a value in an owning variant.
template <class T>
std::shared_ptr<IVariant> MakeVariant(const T& value)
{
    return std::make_shared<CVariantValImpl<T>>(value);
}

template <class T>
class CFlagVariantImpl;

// One bit of a 32-bit word, seen as a bool that also reads as 0 or 1.
template <>
class CFlagVariantImpl<unsigned int> final : public CVariant
{
public:
    CFlagVariantImpl(unsigned int* word, unsigned int mask) : m_pWord(word), m_Mask(mask) {}

    bool GetBool(bool& out) const override { return Set(out, IsSet()); }
    bool GetChar(int8_t& out) const override { return Set(out, static_cast<int8_t>(IsSet())); }
    bool GetByte(uint8_t& out) const override { return Set(out, static_cast<uint8_t>(IsSet())); }
    bool GetInt32(int32_t& out) const override { return Set(out, static_cast<int32_t>(IsSet())); }
    bool GetUInt32(uint32_t& out) const override { return Set(out, static_cast<uint32_t>(IsSet())); }
    bool GetInt64(int64_t& out) const override { return Set(out, static_cast<int64_t>(IsSet())); }
    bool GetUInt64(uint64_t& out) const override { return Set(out, static_cast<uint64_t>(IsSet())); }
    bool GetFloat(float& out) const override { return Set(out, IsSet() ? 1.0f : 0.0f); }
    bool GetDouble(double& out) const override { return Set(out, IsSet() ? 1.0 : 0.0); }
    bool GetString(std::string& out) const override { return Set(out, std::string(IsSet() ? "1" : "0")); }
    std::shared_ptr<IVariant> Clone() const override { return MakeVariant<bool>(IsSet()); }

    bool IsSet() const { return (*m_pWord & m_Mask) != 0; }

private:
    template <class T>
    static bool Set(T& out, const T& value)
    {
        out = value;
        return true;
    }

    unsigned int* m_pWord;
    unsigned int m_Mask;
};
} // namespace Tovra
