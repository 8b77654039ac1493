#pragma once
// The engine's math value types, as reflected fields, files and functions see them: plain structures of
// 32-bit floats in memory order, so a field's bytes are its value. Also the small value functions the frame
// core needs.

#include <cstdint>

namespace Tovra
{
struct vec2
{
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const vec2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const vec2& other) const { return !(*this == other); }
    vec2 operator+(const vec2& other) const { return {x + other.x, y + other.y}; }
    vec2 operator-(const vec2& other) const { return {x - other.x, y - other.y}; }
    vec2 operator*(float factor) const { return {x * factor, y * factor}; }

    // The unit vector of the source written into the receiver; a zero source leaves the receiver as it was.
    static vec2& GetNormalized(vec2& receiver, const vec2& source);
    vec2& NormalizeInPlace();
    void Normalize() { NormalizeInPlace(); }
    // The signed angle in radians from a to b: positive when b lies clockwise from a on a screen whose y grows
    // downward; 0 when either has length 0.
    static float GetAngleTo(const vec2& a, const vec2& b);
    // The uniform Catmull-Rom point between p1 (t = 0) and p2 (t = 1), written into the receiver.
    static vec2& CatmullRom(vec2& receiver, const vec2& p0, const vec2& p1, const vec2& p2, const vec2& p3,
                            float t);
};

struct vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const vec3& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const vec3& other) const { return !(*this == other); }
    vec3 operator+(const vec3& other) const { return {x + other.x, y + other.y, z + other.z}; }
    vec3 operator-(const vec3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    vec3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }

    static vec3 CatmullRom(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t);
    // The bit-pattern estimate of 1/sqrt with one Newton step: close to unit length, not exact. A zero vector
    // is copied unchanged; source and destination may be one vector.
    static void FastNormalize(const vec3& source, vec3& destination);
};

struct vec4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    bool operator==(const vec4& other) const
    {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }
    bool operator!=(const vec4& other) const { return !(*this == other); }
};

// Red, green, blue, alpha; each channel nominally 0 to 1.
struct color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    bool operator==(const color& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const color& other) const { return !(*this == other); }

    static color CatmullRom(const color& p0, const color& p1, const color& p2, const color& p3, float t);
};

// Channel by channel: how a drawable's colour tints by its parent's or its widget's.
inline color MultiplyColors(const color& a, const color& b)
{
    return color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Opaque white: the colour that leaves a texture as it is.
inline constexpr color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

// x, y, z, w; (0, 0, 0, 1) is no rotation.
struct quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    bool operator==(const quaternion& other) const
    {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }
    bool operator!=(const quaternion& other) const { return !(*this == other); }
};

// Left, top, right, bottom; the all-zero rectangle stands for no area.
struct rect
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool operator==(const rect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const rect& other) const { return !(*this == other); }

    // The overlap of a and b written into out and returned; all zeros when either has no width or height or
    // they do not overlap. Rectangles that only touch give an overlap of zero width or height.
    static rect& Intersect(const rect& a, rect& out, const rect& b);
};

// Nine floats in memory order (element 0 first). Default-constructed as the identity.
struct matrix3
{
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    void SetIdentity();
    static matrix3 Identity();
    bool operator==(const matrix3& other) const;
    bool operator!=(const matrix3& other) const { return !(*this == other); }
    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }
};

// Sixteen floats in memory order (row order, used with row vectors: the translation is elements 12, 13, 14).
// Default-constructed as the identity.
struct matrix4
{
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    // Ones at elements 0, 5, 10 and 15, all others 0.
    void SetIdentity();
    static matrix4 Identity();
    bool operator==(const matrix4& other) const;
    bool operator!=(const matrix4& other) const { return !(*this == other); }
    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }

    static matrix4& Copy(matrix4& destination, const matrix4& source);
    // A translation in the next slot of the renderer's ring of temporary matrices; use or copy it at once.
    static matrix4& TranslationFromVec3(const vec3& translation);
    // Left-handed perspective projection; false (destination untouched) for a field of view too close to 0
    // or a zero depth range.
    static bool PerspectiveLH(matrix4& destination, float fieldOfView, float aspect, float nearPlane,
                              float farPlane);
};

static_assert(sizeof(vec2) == 8 && sizeof(vec3) == 12 && sizeof(vec4) == 16);
static_assert(sizeof(color) == 16 && sizeof(quaternion) == 16 && sizeof(rect) == 16);
static_assert(sizeof(matrix3) == 36 && sizeof(matrix4) == 64);

// The uniform Catmull-Rom blend of four values at t: only the weights and the result are rounded to float.
float CatmullRomInterpolate(float p0, float p1, float p2, float p3, float t);
// Clamps the value into [low, high], the low bound tested first; true when it changed.
bool ClampInPlace(float& value, float low, float high);

// A number as the whole number toward zero that the type holds: NaN gives 0 and values beyond the range the
// range's nearer end. Content values (sizes, positions, spacings) reach whole-pixel layout through these,
// where a plain conversion of a value out of range is undefined behaviour.
int32_t SaturatedInt32(double value);
uint32_t SaturatedUInt32(double value);
// A 64-bit result (of layout arithmetic on saturated values) clamped into the 32-bit range.
int32_t ClampToInt32(int64_t value);

// Dominant direction of a vector: 0 left (x < 0), 1 right (x > 0), 2 up (y < 0), 3 down (y > 0); 4 for the
// zero vector and for exact diagonals, where no direction dominates.
int32_t GetVectorDirection(const vec2& vector);

// Number of set bits.
uint32_t CountBits(uint32_t value);
// Position, counted from the most significant bit (0) to the least (31), of the n-th set bit seen from the
// most significant end (n from 1). Answers 32 when the word has fewer than n set bits or n is 0.
uint32_t FindNthSetBit(uint32_t value, uint32_t n);
// The byte with the order of its eight bits reversed.
uint8_t ReverseByteBits(uint8_t value);
} // namespace Tovra
