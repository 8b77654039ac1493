/*
 * Appends an effect's fields one after another to a byte string. Write picks the header by
 * version, then Emitter takes one of two layouts: legacy files get the texture name and a fixed
 * 108-byte block filled by offset, later ones a plain run of fields. Both layouts end in the same
 * five curve parameters, which legacy files pad by one byte each. Nothing in the output names a
 * field, so the order and width of the writes are the format itself.
 */
#pragma once
// The bytes of a particle effect file (".tovraeffect") of any version, written from an effect instance the
// way the effect editor writes them: the versioned header (or version 0's bare Offset Start Time), the
// emitter count and each emitter in the layout of its version, curves where a slot holds one. Tests, fuzz
// seeds and benchmarks build their effect files with it.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/Source/Curves/ICurve.h"
#include "core/Source/Particles/CEffectInstance2D.h"
#include "core/Source/Particles/EmitterDescriptor.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"

namespace Tovra::Test
{
class CEffectFileBytes
{
public:
    // Legacy files (versions 0 and 1) and version 2 have no Inertia Percent; legacy ones no Explode On Start.
    static std::string Write(const CEffectInstance2D& effect, uint32_t version)
    {
        CEffectFileBytes out;
        // Version 0 has no mark: the file opens straight with the float, and the map size and map
        // name are absent.
        if (version == 0)
        {
            out.F32(effect.m_OffsetStartTime);
        }
        else
        {
            out.U32(CEffectInstance2D::kVersionMark + version);
            out.F32(effect.m_OffsetStartTime);
            out.F32(effect.m_GenMapSize.x);
            out.F32(effect.m_GenMapSize.y);
            out.Str(effect.m_GenMap);
        }
        out.U32(static_cast<uint32_t>(effect.m_Emitters.size()));
        for (const SEmitterDescriptor& emitter : effect.m_Emitters)
            out.Emitter(emitter, version);
        return out.m_Bytes;
    }

    void U8(uint8_t value) { m_Bytes.push_back(static_cast<char>(value)); }
    void Bool(bool value) { U8(value ? 1 : 0); }
    void U32(uint32_t value)
    {
        // Low byte first whatever the host's order: 0x01020304 goes out as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            U8(static_cast<uint8_t>(value >> shift));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value)
    {
        // Copies the bit pattern, since a cast would convert the number: 1.0f must go out as
        // 0x3F800000, not as 1.
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        U32(bits);
    }
    void Str(const std::string& text)
    {
        // The length in bytes comes first and no terminator follows, so an empty text is four zero
        // bytes.
        U32(static_cast<uint32_t>(text.size()));
        m_Bytes += text;
    }
    // A curve's own record, as it writes itself.
    void Curve(ICurve& curve)
    {
        // A fresh stream for each curve, so GetSize counts this record alone. The record is
        // appended with no length before it.
        std::shared_ptr<IStream> stream = MemoryStream::Create("curve");
        curve.Save(StreamWriter::Create(stream, false));
        m_Bytes.append(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    }

    std::string m_Bytes;

private:
    // Takes 14 bytes with no padding, where the legacy block gives the same five fields a slot of
    // 16.
    void FloatParameter(const SEffectParamFloat& parameter)
    {
        F32(parameter.m_Value);
        F32(parameter.m_Min);
        F32(parameter.m_Max);
        Bool(parameter.m_UseRandom);
        Bool(parameter.m_ProportionalRandom);
    }
    static void Components(CEffectFileBytes& out, float value) { out.F32(value); }
    static void Components(CEffectFileBytes& out, const vec2& value)
    {
        out.F32(value.x);
        out.F32(value.y);
    }
    static void Components(CEffectFileBytes& out, const color& value)
    {
        out.F32(value.r);
        out.F32(value.g);
        out.F32(value.b);
        out.F32(value.a);
    }
    // The Components overload picked by T sets the width of each value: 4 bytes for a float, 8 for
    // a vec2, 16 for a color.
    template <class T, size_t N>
    void CurveParameter(const SEffectParamCurve<T, N>& parameter, bool legacy)
    {
        Components(*this, parameter.m_Value);
        Components(*this, parameter.m_Min);
        Components(*this, parameter.m_Max);
        Bool(parameter.m_UseCurve);
        Bool(parameter.m_UseRandom);
        Bool(parameter.m_ProportionalRandom);
        // Pads the three flag bytes above to four.
        if (legacy)
            U8(0);
        // One bit per slot tells which curve records follow, in slot order: curves in slots 0 and
        // 2 give 1 | 4 = 5 and then two records. The 32-bit mask limits N to 32.
        uint32_t mask = 0;
        for (size_t i = 0; i < N; ++i)
            mask |= parameter.m_Curves[i] ? (1u << i) : 0u;
        U32(mask);
        for (size_t i = 0; i < N; ++i)
        {
            if (parameter.m_Curves[i])
                Curve(*parameter.m_Curves[i]);
        }
    }
    void Emitter(const SEmitterDescriptor& e, uint32_t version)
    {
        const bool legacy = version < CEffectInstance2D::kFirstCurrentLayout;
        if (legacy)
        {
            Str(e.m_Texture);
            // Remembered as an offset into m_Bytes, not as a pointer that a reallocation would
            // break. The block starts zeroed, so bytes that no put reaches, such as 45 to 47 after
            // the flag at 44, go out as zeros.
            const size_t block = m_Bytes.size();
            m_Bytes.append(108, '\0');
            // Copies memory as it lies, so the byte order here is the host's, unlike in U32, and
            // the size must match the field's.
            const auto put = [this, block](size_t at, const void* value, size_t size)
            { std::memcpy(m_Bytes.data() + block + at, value, size); };
            // Fills a 16-byte slot: three floats, two flags and two bytes left zero. So the
            // parameter at 0 is followed by one at 16, and the one at 88 by the flag at 104.
            const auto floatAt = [&put](size_t at, const SEffectParamFloat& p)
            {
                put(at, &p.m_Value, 4);
                put(at + 4, &p.m_Min, 4);
                put(at + 8, &p.m_Max, 4);
                const uint8_t flags[2] = {p.m_UseRandom, p.m_ProportionalRandom};
                put(at + 12, flags, 2);
            };
            const uint8_t worldSpace = e.m_WorldSpace;
            const uint8_t edge = e.m_EmitOnEdge;
            const uint8_t perAxis = e.m_PerAxis;
            floatAt(0, e.m_InitialSpeed);
            floatAt(16, e.m_InitialDirection);
            // Eight bytes from one address: this relies on x and y lying side by side as two
            // floats.
            put(32, &e.m_Position, 8);
            put(40, &e.m_Rotation, 4);
            put(44, &worldSpace, 1);
            put(48, &e.m_AlphaBlendMode, 4);
            put(52, &e.m_InitialDirectionType, 4);
            put(56, &e.m_Shape, 4);
            put(60, &e.m_MaxParticles, 4);
            put(64, &e.m_ParticleFrequency, 4);
            put(68, &e.m_StartOffset, 4);
            put(72, &e.m_Duration, 4);
            put(76, &edge, 1);
            put(80, &e.m_FieldSize, 8);
            floatAt(88, e.m_LifeTime);
            put(104, &perAxis, 1);
        }
        else
        {
            Bool(e.m_WorldSpace);
            Bool(e.m_EmitOnEdge);
            Bool(e.m_PerAxis);
            Bool(e.m_ExplodeOnStart);
            I32(e.m_MaxParticles);
            U32(e.m_AlphaBlendMode);
            U32(e.m_InitialDirectionType);
            U32(e.m_Shape);
            F32(e.m_Rotation);
            F32(e.m_ParticleFrequency);
            F32(e.m_StartOffset);
            F32(e.m_Duration);
            F32(e.m_Position.x);
            F32(e.m_Position.y);
            F32(e.m_FieldSize.x);
            F32(e.m_FieldSize.y);
            Str(e.m_Texture);
            FloatParameter(e.m_InitialSpeed);
            FloatParameter(e.m_InitialDirection);
            FloatParameter(e.m_LifeTime);
            // In version 2 the curve parameters follow the life time directly.
            if (version >= 3)
                FloatParameter(e.m_InertiaPercent);
        }
        CurveParameter(e.m_Size, legacy);
        CurveParameter(e.m_Gravity, legacy);
        CurveParameter(e.m_DumpForce, legacy);
        CurveParameter(e.m_RotationSpeed, legacy);
        CurveParameter(e.m_Color, legacy);
    }
};
} // namespace Tovra::Test
