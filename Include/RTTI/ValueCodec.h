#pragma once
// What every reflected value type does as a field or value: its text form, its binary form in the object
// stream, its comparison, how it takes a value from a variant, and how it passes through an identifier
// replacer. One trait for all types, so fields, vector fields and value holders share the same rules.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "Include/RTTI/Reference.h"
#include "Include/RTTI/Variant.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CGuidReplacer.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "platform/Source/IO/CompactUInt.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"

namespace Tovra
{
// Largest length of a variable binary form; its length prefix is reserved as three compact bytes.
inline constexpr uint32_t kVariableSizeHint = 0x1FFFFF;

template <class T>
struct SValueCodec
{
    static_assert(!kIsReference<T>, "references take SReferenceCodec, through the specialisations below");
    static constexpr bool kIsRef = false;
    static constexpr bool kIsWide =
        std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> || std::is_same_v<T, double>;
    // A field of a type with neither form would register and then silently never be saved.
    static constexpr bool kIsStored =
        std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
        std::is_same_v<T, float> || std::is_same_v<T, char> || std::is_same_v<T, std::string> ||
        std::is_same_v<T, vec2> || std::is_same_v<T, vec3> || std::is_same_v<T, color> ||
        std::is_same_v<T, quaternion> || std::is_same_v<T, NILO_GUID> || kIsWide;

    static constexpr uint32_t kSizeHint = std::is_same_v<T, bool>          ? 1
                                          : std::is_same_v<T, vec2>        ? 8
                                          : std::is_same_v<T, vec3>        ? 12
                                          : std::is_same_v<T, quaternion>  ? 16
                                          : std::is_same_v<T, NILO_GUID>   ? 20
                                          : std::is_same_v<T, std::string> ? kVariableSizeHint
                                          : std::is_same_v<T, char>        ? 1
                                          : kIsWide                        ? 8
                                                                           : 4;

    static bool Equal(const T& a, const T& b)
    {
        return a == b;
    }

    static bool ToText(const T& value, std::string& text)
    {
        if constexpr (std::is_same_v<T, bool>)
            text = BoolToString(value);
        else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                           std::is_same_v<T, char>)
            text = IntToString(static_cast<int32_t>(value));
        else if constexpr (std::is_same_v<T, float>)
            text = FloatToString(value);
        else if constexpr (std::is_same_v<T, int64_t>)
            text = Int64ToText(value);
        else if constexpr (std::is_same_v<T, uint64_t>)
            text = UInt64ToText(value);
        else if constexpr (std::is_same_v<T, double>)
            text = DoubleToText(value);
        else if constexpr (std::is_same_v<T, std::string>)
            text = value;
        else if constexpr (std::is_same_v<T, vec2>)
            text = Vec2ToString(value);
        else if constexpr (std::is_same_v<T, vec3>)
            text = Vec3ToString(value);
        else if constexpr (std::is_same_v<T, color>)
            text = ColorToString(value);
        else if constexpr (std::is_same_v<T, quaternion>)
            text = QuaternionToString(value);
        else if constexpr (std::is_same_v<T, NILO_GUID>)
            text = GuidToString(value);
        else
            return false;
        return true;
    }

    // Malformed text gives the type's zero value; only types without a text form refuse.
    static bool FromText(T& value, const char* text, uint32_t /*instanceTag*/, const CGuidReplacer* /*replacer*/)
    {
        if (text == nullptr)
        {
            text = "";
        }
        if constexpr (std::is_same_v<T, bool>)
            value = StringToBool(text);
        else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>)
            value = static_cast<T>(StrToInt(text));
        else if constexpr (std::is_same_v<T, float>)
            value = StrToFloat(text);
        else if constexpr (std::is_same_v<T, int64_t>)
            value = TextToInt64(text);
        else if constexpr (std::is_same_v<T, uint64_t>)
            value = TextToUInt64(text);
        else if constexpr (std::is_same_v<T, double>)
            value = StringToDouble(text);
        else if constexpr (std::is_same_v<T, std::string>)
            value = text;
        else if constexpr (std::is_same_v<T, vec2>)
            value = ParseVec2(text);
        else if constexpr (std::is_same_v<T, vec3>)
            value = StringToVec3(text);
        else if constexpr (std::is_same_v<T, color>)
            value = StringToColor(text);
        else if constexpr (std::is_same_v<T, quaternion>)
            value = StringToQuaternion(text);
        else if constexpr (std::is_same_v<T, NILO_GUID>)
            value = ParseGuid(text);
        else
            return false;
        return true;
    }

    static bool FromVariant(T& value, const IVariant& variant, uint32_t /*instanceTag*/)
    {
        if constexpr (std::is_same_v<T, bool>)
            return variant.GetBool(value);
        else if constexpr (std::is_same_v<T, int32_t>)
            return variant.GetInt32(value);
        else if constexpr (std::is_same_v<T, uint32_t>)
            return variant.GetUInt32(value);
        else if constexpr (std::is_same_v<T, float>)
            return variant.GetFloat(value);
        else if constexpr (std::is_same_v<T, double>)
            return variant.GetDouble(value);
        else if constexpr (std::is_same_v<T, int64_t>)
            return variant.GetInt64(value);
        else if constexpr (std::is_same_v<T, uint64_t>)
            return variant.GetUInt64(value);
        else if constexpr (std::is_same_v<T, std::string>)
            return variant.GetString(value);
        else if constexpr (std::is_same_v<T, vec2>)
            return variant.GetVec2(value);
        else if constexpr (std::is_same_v<T, vec3>)
            return variant.GetVec3(value);
        else if constexpr (std::is_same_v<T, color>)
            return variant.GetColor(value);
        else if constexpr (std::is_same_v<T, quaternion>)
            return variant.GetQuaternion(value);
        else if constexpr (std::is_same_v<T, NILO_GUID>)
            return variant.GetGuid(value);
        else
            return false;
    }

    static bool EqualsVariant(const T& value, const IVariant& variant)
    {
        T other{};
        return FromVariant(other, variant, 0) && Equal(value, other);
    }

    // Copies a value from raw storage.
    static void Assign(T& value, const T& source, uint32_t /*instanceTag*/) { value = source; }

    // Only references hold identifiers.
    static void Remap(T& /*value*/, const CGuidReplacer& /*replacer*/) {}

    static uint32_t Read(IStreamReader& reader, T& value)
    {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                      std::is_same_v<T, float> || std::is_same_v<T, char> || std::is_same_v<T, NILO_GUID>)
            return reader.Read(value);
        else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>)
            return reader.Read(value);
        else if constexpr (std::is_same_v<T, double>)
        {
            // Eight little-endian bytes of the IEEE value, as the integers.
            uint64_t bits = 0;
            const uint32_t count = reader.Read(bits);
            if (count == sizeof bits)
                value = std::bit_cast<double>(bits);
            return count;
        }
        else if constexpr (std::is_same_v<T, std::string>)
            return reader.ReadCompactString(value);
        else if constexpr (std::is_same_v<T, vec2>)
            return reader.Read(value.x) + reader.Read(value.y);
        else if constexpr (std::is_same_v<T, vec3>)
            return reader.Read(value.x) + reader.Read(value.y) + reader.Read(value.z);
        else if constexpr (std::is_same_v<T, quaternion>)
            return reader.Read(value.x) + reader.Read(value.y) + reader.Read(value.z) +
                   reader.Read(value.w);
        else if constexpr (std::is_same_v<T, color>)
            return ReadColor(reader, value);
        else
            return 0;
    }

    // The value straight from its whole binary form in memory, as Read takes it from a reader over those
    // bytes; false, with the value untouched, where the form is shorter than its type's or the type is not
    // read this way (the caller then reads through a stream, which also handles a value cut short).
    static bool ReadFromBytes(const uint8_t* bytes, uint32_t length, T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            if (length < 1)
                return false;
            value = bytes[0] != 0;
            return true;
        }
        else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                           std::is_same_v<T, float> || std::is_same_v<T, char> || std::is_same_v<T, vec2> ||
                           std::is_same_v<T, vec3> || std::is_same_v<T, quaternion> || kIsWide)
        {
            // Little-endian fields one after another, as the reader copies them; a vector's are its floats.
            static_assert(std::is_trivially_copyable_v<T> && sizeof(T) == kSizeHint);
            if (length < sizeof(T))
                return false;
            std::memcpy(&value, bytes, sizeof(T));
            return true;
        }
        else if constexpr (std::is_same_v<T, color>)
        {
            uint32_t packed = 0;
            if (length < sizeof packed)
                return false;
            std::memcpy(&packed, bytes, sizeof packed);
            value = ARGBToColor(packed);
            return true;
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            if (length == 0)
                return false;
            const uint32_t width = CompactUIntLength(bytes[0]);
            uint32_t size = 0;
            if (width > COMPACT_UINT_MAX_LENGTH || width > length || DecodeCompactUInt(size, width, bytes) != width ||
                size > length - width)
                return false;
            value.assign(reinterpret_cast<const char*>(bytes + width), size);
            return true;
        }
        else
        {
            return false;
        }
    }

    static uint32_t Write(IStreamWriter& writer, const T& value)
    {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                      std::is_same_v<T, float> || std::is_same_v<T, char> || std::is_same_v<T, NILO_GUID>)
            return writer.Write(value);
        else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>)
            return writer.Write(value);
        else if constexpr (std::is_same_v<T, double>)
            return writer.Write(std::bit_cast<uint64_t>(value));
        else if constexpr (std::is_same_v<T, std::string>)
            return writer.WriteCompactString(value);
        else if constexpr (std::is_same_v<T, vec2>)
            return writer.Write(value.x) + writer.Write(value.y);
        else if constexpr (std::is_same_v<T, vec3>)
            return writer.Write(value.x) + writer.Write(value.y) + writer.Write(value.z);
        else if constexpr (std::is_same_v<T, quaternion>)
            return writer.Write(value.x) + writer.Write(value.y) + writer.Write(value.z) +
                   writer.Write(value.w);
        else if constexpr (std::is_same_v<T, color>)
            return WriteColor(writer, value);
        else
            return 0;
    }
};

// Every reference, to whatever class, has the same forms: its target's identifier as text (the instance word
// taken from the loading object), twenty bytes in the stream, equality by identifier. Compiled once
// (ValueCodec.cpp) rather than in every field, value and variant of each target class.
struct SReferenceCodec
{
    static constexpr bool kIsRef = true;
    static constexpr bool kIsWide = false;
    static constexpr bool kIsStored = true;
    static constexpr uint32_t kSizeHint = 20;

    static bool Equal(const base_reference_ptr& a, const base_reference_ptr& b) { return a.GetId() == b.GetId(); }
    static bool ToText(const base_reference_ptr& value, std::string& text);
    static bool FromText(base_reference_ptr& value, const char* text, uint32_t instanceTag,
                         const CGuidReplacer* replacer);
    static bool FromVariant(base_reference_ptr& value, const IVariant& variant, uint32_t instanceTag);
    static bool EqualsVariant(const base_reference_ptr& value, const IVariant& variant);
    // Copies the identifier; the copy takes the instance word and drops its cache.
    static void Assign(base_reference_ptr& value, const base_reference_ptr& source, uint32_t instanceTag);
    static void Remap(base_reference_ptr& value, const CGuidReplacer& replacer);
    static uint32_t Read(IStreamReader& reader, base_reference_ptr& value);
    // A reference is read through its reader, which takes the loader's instance word and replacements.
    static bool ReadFromBytes(const uint8_t* /*bytes*/, uint32_t /*length*/, base_reference_ptr& /*value*/)
    {
        return false;
    }
    static uint32_t Write(IStreamWriter& writer, const base_reference_ptr& value);
};

template <>
struct SValueCodec<base_reference_ptr> : SReferenceCodec
{
};

template <class C>
struct SValueCodec<reference_ptr<C>> : SReferenceCodec
{
};
} // namespace Tovra
