#pragma once
// Text forms of values and printf-style formatting for the whole engine. The text forms ("%g" values joined
// by
// ":") are the persistent forms of reflected values in XML files: the readers accept exactly what the writers
// produce, and the fallbacks for malformed text are part of the file format. Every function here keeps its
// state on the stack, so any thread may call them.

#include <cstdarg>
#include <cstdint>
#include <string>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/PrintfFormat.h"

namespace Tovra
{

// ---- printf-style formatting
// --------------------------------------------------------------------------------------

void StringFormat(std::string& out, const char* format, ...) TV_PRINTF_FORMAT(2, 3);
void StringFormatArgs(std::string& out, const char* format, va_list args) TV_PRINTF_FORMAT(2, 0);
std::string Format(const char* format, ...) TV_PRINTF_FORMAT(1, 2);
std::string FormatArgs(const char* format, va_list args) TV_PRINTF_FORMAT(1, 0);

// ---- Numbers and booleans to text
// ---------------------------------------------------------------------------------

std::string IntToString(int32_t value);
void IntToString(int32_t value, std::string& out);
std::string IntToDecimalString(int32_t value);
std::string IntToDecimalString(uint32_t value);
std::string FloatToString(float value);
std::string FloatToString(double value);
// The 64-bit forms of stored fields: decimal integers, and the shortest text that reads back as the same
// double.
std::string Int64ToText(int64_t value);
std::string UInt64ToText(uint64_t value);
std::string DoubleToText(double value);
// "1" or "0".
const std::string& BoolToString(bool value);
std::string Vec2ToString(const vec2& value);
std::string Vec3ToString(const vec3& value);
std::string ColorToString(const color& value);
// "x:y:z:w".
std::string QuaternionToString(const quaternion& value);
std::string Matrix4ToString(const matrix4& value);

// ---- Text to numbers and booleans
// ---------------------------------------------------------------------------------

// Leading white space, optional sign, decimal digits up to the first other character; no digits gives 0;
// values beyond the 32-bit range saturate.
int32_t StrToInt(const char* text);
int32_t StringToInt(const std::string& text);
// The 32-bit rule, sign-extended.
int64_t StringToInt64(const char* text);
int64_t StringToInt64(const std::string& text);
// Leading white space, optional sign, decimal digits up to the first other character; no digits gives 0;
// values beyond the 64-bit range saturate (any negative value is 0 for the unsigned form).
int64_t TextToInt64(const char* text);
uint64_t TextToUInt64(const char* text);
// The longest prefix that reads as a decimal number with optional fraction and exponent; no number gives 0.
float StrToFloat(const char* text);
float StringToFloat(const std::string& text);
double StringToDouble(const char* text);
double StringToDouble(const std::string& text);
// True for "1" and for "true" in any ASCII case; everything else is false.
bool StringToBool(const char* text);
bool StringToBool(const std::string& text);
// True when the first character is '1', 'T' or 't'.
bool CharToBool(const char* text);

// ---- Text to vectors, colours and matrices
// ------------------------------------------------------------------------ Too few ':' gives the fallback:
// zero vectors, transparent black, identity matrices.

vec2 ParseVec2(const char* text);
vec2 StringToVec2(const std::string& text);
vec3 StringToVec3(const char* text);
vec3 StringToVec3(const std::string& text);
color StringToColor(const char* text);
color StringToColor(const std::string& text);
// Four ':'-separated numbers; anything else gives the identity rotation.
quaternion StringToQuaternion(const char* text);
matrix3 StringToMatrix3(const char* text);
matrix3 StringToMatrix3(const std::string& text);
matrix4 StringToMatrix4(const char* text);
matrix4 StringToMatrix4(const std::string& text);

// ---- Packed colours and the object stream
// -------------------------------------------------------------------------

// Alpha in bits 24-31, red 16-23, green 8-15, blue 0-7. Each channel is clamped to 0..255 (NaN gives 0).
uint32_t ColorToARGB(const color& value);
color ARGBToColor(uint32_t packed);

// Any stream writer or reader with Write/Read of a uint32_t: the packing belongs here, the streams above.
template <class Writer> uint32_t WriteColor(Writer& writer, const color& value)
{
    return writer.Write(ColorToARGB(value));
}

// Leaves the colour unchanged when fewer than 4 bytes could be read; returns the bytes read.
template <class Reader> uint32_t ReadColor(Reader& reader, color& value)
{
    uint32_t packed = 0;
    const uint32_t read = reader.Read(packed);
    if (read == sizeof(packed))
        value = ARGBToColor(packed);
    return read;
}
} // namespace Tovra
