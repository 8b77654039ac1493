#pragma once
// The plain form of one emitter of a particle effect and of the particles it emits: every value the
// simulation reads, as an effect file stores it and as the editor objects keep it in step. A parameter is
// either a single value or an effect parameter: a fixed value, a random range and, for a particle's
// properties, one curve per component over the particle's life. Copying a record shares its curves.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CEffectFileReader;
class ICurve;

enum class EEmitterShape : uint32_t
{
    Point = 0,
    Line = 1,
    Circle = 2,
    Ellipse = 3,
    Rectangle = 4,
    GenMap = 5,
};

enum class EInitialDirectionType : uint32_t
{
    Outward = 0,
    Inward = 1,
    Fixed = 2,
    Tangential = 3,
};

// The engine's random fraction, drawn for every particle value.
float ParticleRandom();

struct SEffectParamFloat
{
    float m_Value = 0.0f;
    float m_Min = 0.0f;
    float m_Max = 0.0f;
    bool m_UseRandom = false;
    bool m_ProportionalRandom = false;

    static SEffectParamFloat Of(float value) { return {value, value, value}; }
    // Value, or a draw between Min and Max.
    float Draw() const;
    bool Read(CEffectFileReader& reader);
};

// The curve-bearing records: N components of T, each with its own curve slot.
template <class T, size_t N>
struct SEffectParamCurve
{
    static constexpr size_t kComponents = N;

    T m_Value{};
    T m_Min{};
    T m_Max{};
    bool m_UseCurve = false;
    bool m_UseRandom = false;
    bool m_ProportionalRandom = false;
    std::array<std::shared_ptr<ICurve>, N> m_Curves;

    static SEffectParamCurve Of(const T& value)
    {
        SEffectParamCurve record;
        record.m_Value = record.m_Min = record.m_Max = value;
        return record;
    }
    // Value; with Use Random one draw for every component under Proportional Random, else one per
    // component in order.
    T Draw() const;
    // Reads the values, the flags (and the legacy layout's pad byte), the curve mask and the curves of
    // its set bits.
    bool Read(CEffectFileReader& reader, bool legacy);
};

using SEffectParamCurveFloat = SEffectParamCurve<float, 1>;
using SEffectParamCurveVec2 = SEffectParamCurve<vec2, 2>;
using SEffectParamCurveColor = SEffectParamCurve<color, 4>;

// What the emitter object edits.
struct SEmitterParameters
{
    bool m_WorldSpace = false;
    bool m_EmitOnEdge = true;
    bool m_ExplodeOnStart = false;
    int32_t m_MaxParticles = 100;
    uint32_t m_AlphaBlendMode = 1;
    uint32_t m_InitialDirectionType = 0;
    uint32_t m_Shape = 0;
    float m_Rotation = 0.0f;
    float m_ParticleFrequency = 10.0f;
    float m_StartOffset = 0.0f;
    float m_Duration = 1.0f;
    vec2 m_Position{0.0f, 0.0f};
    vec2 m_FieldSize{20.0f, 20.0f};
    std::string m_Texture;
    SEffectParamFloat m_InitialSpeed = SEffectParamFloat::Of(1.0f);
    SEffectParamFloat m_InitialDirection = SEffectParamFloat::Of(0.0f);
    SEffectParamFloat m_InertiaPercent = SEffectParamFloat::Of(0.0f);
};

// What the particle template edits.
struct SParticleParameters
{
    bool m_PerAxis = true;
    SEffectParamFloat m_LifeTime = SEffectParamFloat::Of(1.0f);
    SEffectParamCurveVec2 m_Size = SEffectParamCurveVec2::Of(vec2{10.0f, 10.0f});
    SEffectParamCurveVec2 m_Gravity = SEffectParamCurveVec2::Of(vec2{0.0f, 0.0f});
    SEffectParamCurveVec2 m_DumpForce = SEffectParamCurveVec2::Of(vec2{0.0f, 0.0f});
    SEffectParamCurveFloat m_RotationSpeed = SEffectParamCurveFloat::Of(0.0f);
    SEffectParamCurveColor m_Color = SEffectParamCurveColor::Of(kOpaqueWhite);
};

struct SEmitterDescriptor : SEmitterParameters, SParticleParameters
{
    // One emitter record of a file of that version; false when the bytes end or hold an impossible count,
    // which leaves the record partly read.
    bool Read(CEffectFileReader& reader, uint32_t version);

    // The emission window: an emitter is finite when it has a positive duration or explodes once.
    bool IsFinite() const { return m_Duration > 0.0f || m_ExplodeOnStart; }
};

// The typed reads of an effect file with every length and count held to the bytes that remain; the first
// short or impossible read marks the reader failed, and later reads do nothing.
class CEffectFileReader
{
public:
    static constexpr uint32_t kMaxEmitters = 1024;
    static constexpr uint32_t kMaxCurveEntries = 65536;

    explicit CEffectFileReader(const std::shared_ptr<class IStreamReader>& reader);

    bool Failed() const { return m_Failed; }
    uint32_t BytesLeft() const;
    bool Fail()
    {
        m_Failed = true;
        return false;
    }

    bool Read(bool& value);
    bool Read(int32_t& value);
    bool Read(uint32_t& value);
    bool Read(float& value);
    bool Read(vec2& value);
    bool Read(color& value);
    bool Read(std::string& value);
    bool ReadBytes(void* buffer, uint32_t count);
    // One curve record: a spline of type 1, or nothing for another type, whose bytes are skipped by its size.
    bool ReadCurve(std::shared_ptr<ICurve>& curve);

private:
    std::shared_ptr<IStreamReader> m_Reader;
    bool m_Failed = false;
};
} // namespace Tovra
