/*
 * Reads emitter records from an effect file and draws random values from the parameters they hold.
 * SEmitterDescriptor::Read takes one of two layouts by version, then hands the same
 * CEffectFileReader to each parameter in file order, so the stream position is the state they all
 * share. CEffectFileReader checks every read against the bytes left; its first failure is latched
 * and comes back as false through the chains of &&. The Draw methods work on the filled record
 * alone and take their fractions from ParticleRandom.
 */
#include "core/Source/Particles/EmitterDescriptor.h"

#include <algorithm>
#include <cstring>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Curves/CCatmulRomSpline.h"
#include "core/Source/Curves/CCurveManager.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"

namespace Tovra
{
namespace
{
// The bytes of the legacy layout's block of plain values.
constexpr uint32_t kLegacyEmitterBlockBytes = 108;

float ParticleBetween(float low, float high, float fraction)
{
    return low + fraction * (high - low);
}

// The components of the curve-bearing value types, in their order.
float& ParticleComponent(float& value, size_t)
{
    return value;
}
float& ParticleComponent(vec2& value, size_t index)
{
    return index == 0 ? value.x : value.y;
}
float& ParticleComponent(color& value, size_t index)
{
    switch (index)
    {
    case 0:
        return value.r;
    case 1:
        return value.g;
    case 2:
        return value.b;
    default:
        return value.a;
    }
}

template <class T>
T ReadLittleParticle(const uint8_t* bytes)
{
    // Copied rather than cast, because a position in the block need not be aligned for T. The
    // bytes are taken in the machine's own order.
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}
} // namespace

float ParticleRandom()
{
    // Steps of 1/10000, so the fraction stops at 0.9999 and a draw does not quite reach its upper
    // bound. A raw 12345 leaves 2345 and gives 0.2345; between 2 and 6 that draws 2.938.
    return static_cast<float>(NiloRand() % 10000) / 10000.0f;
}

float SEffectParamFloat::Draw() const
{
    return m_UseRandom ? ParticleBetween(m_Min, m_Max, ParticleRandom()) : m_Value;
}

bool SEffectParamFloat::Read(CEffectFileReader& reader)
{
    return reader.Read(m_Value) && reader.Read(m_Min) && reader.Read(m_Max) && reader.Read(m_UseRandom) &&
           reader.Read(m_ProportionalRandom);
}

template <class T, size_t N>
T SEffectParamCurve<T, N>::Draw() const
{
    if (!m_UseRandom)
        return m_Value;
    T value = m_Value;
    T low = m_Min;
    T high = m_Max;
    // Under Proportional Random the components keep in step: sizes from (10, 20) to (20, 40) at
    // 0.5 give (15, 30). A colour then costs one random number instead of four, which shifts all
    // later draws.
    const float shared = m_ProportionalRandom ? ParticleRandom() : 0.0f;
    for (size_t i = 0; i < N; ++i)
    {
        const float fraction = m_ProportionalRandom ? shared : ParticleRandom();
        ParticleComponent(value, i) = ParticleBetween(ParticleComponent(low, i), ParticleComponent(high, i), fraction);
    }
    return value;
}

template <class T, size_t N>
bool SEffectParamCurve<T, N>::Read(CEffectFileReader& reader, bool legacy)
{
    if (!reader.Read(m_Value) || !reader.Read(m_Min) || !reader.Read(m_Max) || !reader.Read(m_UseCurve) ||
        !reader.Read(m_UseRandom) || !reader.Read(m_ProportionalRandom))
        return false;
    uint8_t pad = 0;
    if (legacy && !reader.ReadBytes(&pad, 1))
        return false;
    uint32_t mask = 0;
    if (!reader.Read(mask))
        return false;
    // Bit i of the mask stands for component i: for a colour, mask 5 brings curves for r and b.
    // Each slot is emptied first, so a record that is read again keeps no curve of its former
    // content. Bits from N up are ignored.
    for (size_t i = 0; i < N; ++i)
    {
        m_Curves[i].reset();
        if ((mask & (1u << i)) != 0 && !reader.ReadCurve(m_Curves[i]))
            return false;
    }
    return true;
}

// Draw and Read are defined in this source file only, so other files link against these three
// instances. A new combination of type and count needs its own line here.
template struct SEffectParamCurve<float, 1>;
template struct SEffectParamCurve<vec2, 2>;
template struct SEffectParamCurve<color, 4>;

bool SEmitterDescriptor::Read(CEffectFileReader& reader, uint32_t version)
{
    const bool legacy = version < 2;
    if (legacy)
    {
        uint8_t block[kLegacyEmitterBlockBytes];
        if (!reader.Read(m_Texture) || !reader.ReadBytes(block, kLegacyEmitterBlockBytes))
            return false;
        // A parameter fills 16 bytes: three floats, two flag bytes and two bytes that are passed
        // over. The one at 16 thus has its value at 16, its bounds at 20 and 24 and its flags at
        // 28 and 29.
        const auto floatParameter = [&block](SEffectParamFloat& parameter, uint32_t at)
        {
            parameter.m_Value = ReadLittleParticle<float>(block + at);
            parameter.m_Min = ReadLittleParticle<float>(block + at + 4);
            parameter.m_Max = ReadLittleParticle<float>(block + at + 8);
            parameter.m_UseRandom = block[at + 12] != 0;
            parameter.m_ProportionalRandom = block[at + 13] != 0;
        };
        floatParameter(m_InitialSpeed, 0);
        floatParameter(m_InitialDirection, 16);
        m_Position = vec2{ReadLittleParticle<float>(block + 32), ReadLittleParticle<float>(block + 36)};
        m_Rotation = ReadLittleParticle<float>(block + 40);
        m_WorldSpace = block[44] != 0;
        m_AlphaBlendMode = ReadLittleParticle<uint32_t>(block + 48);
        m_InitialDirectionType = ReadLittleParticle<uint32_t>(block + 52);
        m_Shape = ReadLittleParticle<uint32_t>(block + 56);
        m_MaxParticles = ReadLittleParticle<int32_t>(block + 60);
        m_ParticleFrequency = ReadLittleParticle<float>(block + 64);
        m_StartOffset = ReadLittleParticle<float>(block + 68);
        m_Duration = ReadLittleParticle<float>(block + 72);
        m_EmitOnEdge = block[76] != 0;
        m_FieldSize = vec2{ReadLittleParticle<float>(block + 80), ReadLittleParticle<float>(block + 84)};
        floatParameter(m_LifeTime, 88);
        m_PerAxis = block[104] != 0;
    }
    else
    {
        // The order of the tests is the order of the fields in the file; moving one shifts all
        // that follow. This layout also carries m_ExplodeOnStart, which the legacy one leaves at
        // the value the record already had.
        if (!reader.Read(m_WorldSpace) || !reader.Read(m_EmitOnEdge) || !reader.Read(m_PerAxis) ||
            !reader.Read(m_ExplodeOnStart) || !reader.Read(m_MaxParticles) || !reader.Read(m_AlphaBlendMode) ||
            !reader.Read(m_InitialDirectionType) || !reader.Read(m_Shape) || !reader.Read(m_Rotation) ||
            !reader.Read(m_ParticleFrequency) || !reader.Read(m_StartOffset) || !reader.Read(m_Duration) ||
            !reader.Read(m_Position) || !reader.Read(m_FieldSize) || !reader.Read(m_Texture) ||
            !m_InitialSpeed.Read(reader) || !m_InitialDirection.Read(reader) || !m_LifeTime.Read(reader))
            return false;
        // Stored from version 3 on; for lower versions the record keeps the inertia it had, 0 in a
        // fresh one.
        if (version >= 3 && !m_InertiaPercent.Read(reader))
            return false;
    }
    // Both layouts end with the same five curve parameters, which differ only in the legacy pad
    // byte.
    return m_Size.Read(reader, legacy) && m_Gravity.Read(reader, legacy) && m_DumpForce.Read(reader, legacy) &&
           m_RotationSpeed.Read(reader, legacy) && m_Color.Read(reader, legacy);
}

CEffectFileReader::CEffectFileReader(const std::shared_ptr<IStreamReader>& reader) : m_Reader(reader)
{
    // A missing reader or stream counts as a failure from the start, so the methods below may use
    // m_Reader and its stream once m_Failed is ruled out.
    m_Failed = !m_Reader || !m_Reader->GetStream();
}

uint32_t CEffectFileReader::BytesLeft() const
{
    if (m_Failed)
        return 0;
    const std::shared_ptr<IStream> stream = m_Reader->GetStream();
    const uint32_t size = stream->GetSize();
    // The smaller of the two is taken off, so a position beyond the end gives 0 instead of
    // wrapping to a huge unsigned count.
    return size - std::min(size, stream->Tell());
}

bool CEffectFileReader::ReadBytes(void* buffer, uint32_t count)
{
    // The flag is tested apart from the length, since a read of 0 bytes would pass the length test
    // even after a failure.
    if (m_Failed || count > BytesLeft())
        return Fail();
    if (count != 0 && m_Reader->Read(buffer, count) != count)
        return Fail();
    return true;
}

bool CEffectFileReader::Read(bool& value)
{
    uint8_t byte = 0;
    if (!ReadBytes(&byte, 1))
        return false;
    value = byte != 0;
    return true;
}

bool CEffectFileReader::Read(int32_t& value)
{
    return ReadBytes(&value, 4);
}

bool CEffectFileReader::Read(uint32_t& value)
{
    return ReadBytes(&value, 4);
}

bool CEffectFileReader::Read(float& value)
{
    return ReadBytes(&value, 4);
}

bool CEffectFileReader::Read(vec2& value)
{
    return Read(value.x) && Read(value.y);
}

bool CEffectFileReader::Read(color& value)
{
    return Read(value.r) && Read(value.g) && Read(value.b) && Read(value.a);
}

bool CEffectFileReader::Read(std::string& value)
{
    uint32_t length = 0;
    if (!Read(length))
        return false;
    // Checked before the string is sized, so that a damaged length cannot ask for gigabytes.
    if (length > BytesLeft())
        return Fail();
    value.assign(length, '\0');
    return ReadBytes(value.data(), length);
}

bool CEffectFileReader::ReadCurve(std::shared_ptr<ICurve>& curve)
{
    curve.reset();
    if (m_Failed)
        return false;
    const std::shared_ptr<IStream> stream = m_Reader->GetStream();
    // Remembered because the curve manager reads the record again from its type onwards.
    const uint32_t start = stream->Tell();
    int32_t type = 0;
    uint32_t size = 0;
    if (!Read(type) || !Read(size))
        return false;
    if (type != CCatmulRomSpline::kType)
    {
        // Another type still counts as a success: the slot stays empty and the reading goes on
        // behind the record.
        if (size > BytesLeft() || m_Reader->Skip(size) != size)
            return Fail();
        return true;
    }
    // The spline's own reader holds its counts to the bytes left but takes any sample count; an effect's
    // curves are looked at first, so a damaged count ends the file instead of building a huge table.
    std::string name;
    uint32_t samples = 0;
    float range[4] = {};
    uint32_t knots = 0;
    if (!Read(name) || !Read(samples) || !ReadBytes(range, sizeof range) || !Read(knots))
        return false;
    // A knot takes at least 8 bytes, so with 100 bytes left no more than 12 are believed.
    if (samples > kMaxCurveEntries || knots > kMaxCurveEntries || knots > BytesLeft() / 8)
        return Fail();
    if (!stream->Seek(static_cast<int32_t>(start), SEEK_ORIGIN_BEGIN))
        return Fail();
    curve = CCurveManager::GetInstance()->ReadCurve(m_Reader, "");
    // A spline the manager cannot build fails the whole file, unlike a curve of another type.
    return curve ? true : Fail();
}
} // namespace Tovra
