/*
 * Keeps a curve's knots in order of x and converts the curve to and from a sized block.
 * WriteToStream puts type and size ahead of the data, whereas ReadData begins after them, so its
 * caller must have read both.
 */
#include "core/Source/Particles/CCatmulRomSpline.h"

#include <algorithm>

#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"

namespace Tovra
{
namespace
{
constexpr uint32_t kKnotBytes = 8;
} // namespace

void CCatmulRomSpline::AddKnot(float x, float y)
{
    const auto at = std::upper_bound(m_Knots.begin(), m_Knots.end(), x,
                                     [](float value, const SKnot& knot) { return value < knot.m_X; });
    m_Knots.insert(at, SKnot{x, y});
}

void CCatmulRomSpline::WriteToStream(IStreamWriter& writer) const
{
    // Counts the data only, without type and size: the name "abc" and two knots give 4 + 3 + 4 +
    // 16 = 27.
    const uint32_t size =
        4 + static_cast<uint32_t>(m_Name.size()) + 4 + static_cast<uint32_t>(m_Knots.size()) * kKnotBytes;
    writer.Write(kType);
    writer.Write(size);
    writer.Write(m_Name);
    writer.Write(static_cast<uint32_t>(m_Knots.size()));
    for (const SKnot& knot : m_Knots)
    {
        writer.Write(knot.m_X);
        writer.Write(knot.m_Y);
    }
}

bool CCatmulRomSpline::ReadData(IStreamReader& reader, uint32_t size)
{
    uint32_t nameLength = 0;
    // The 8 bytes are the name length and the knot count. Testing size first keeps size - 8 from
    // wrapping around.
    if (size < 8 || reader.Read(nameLength) != 4 || nameLength > size - 8)
        return false;
    std::string name(nameLength, '\0');
    if (nameLength != 0 && reader.Read(name.data(), nameLength) != nameLength)
        return false;
    uint32_t count = 0;
    // Dividing avoids an overflowing product: size 27 with a 3-byte name allows 16 / 8 = 2 knots.
    if (reader.Read(count) != 4 || count > (size - 8 - nameLength) / kKnotBytes)
        return false;
    // A failure before this point leaves the curve unchanged; one in the loop leaves the new name
    // and the knots read so far.
    m_Name = std::move(name);
    m_Knots.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        float x = 0.0f;
        float y = 0.0f;
        if (reader.Read(x) != 4 || reader.Read(y) != 4)
            return false;
        AddKnot(x, y);
    }
    return true;
}
} // namespace Tovra
