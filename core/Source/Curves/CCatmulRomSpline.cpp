#include "core/Source/Curves/CCatmulRomSpline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr uint32_t kSplineKnotBytes = 8;
} // namespace

CCatmulRomSpline::CCatmulRomSpline(std::string name, std::string packName)
    : CCurve(std::move(name), std::move(packName))
{
}

CCatmulRomSpline::CCatmulRomSpline(std::string packName) : CCurve(std::string(), std::move(packName))
{
    m_Table.clear();
}

float CCatmulRomSpline::Sample(float x) const
{
    size_t from = 0;
    return SampleFrom(x, from);
}

float CCatmulRomSpline::SampleOnward(float x, SSampleCursor& cursor) const
{
    // A table of a few thousand samples over a few hundred knots searched each time from the first knot
    // made the load of a damaged pack slow. Every knot the last search passed lies below the last
    // point, so below this one too when it is not lower (knots in any order); a point that is lower (a range
    // stored backwards) or no number searches from the start.
    if (!(x >= cursor.m_Previous))
        cursor.m_Index = 0;
    cursor.m_Previous = x;
    return SampleFrom(x, cursor.m_Index);
}

float CCatmulRomSpline::SampleFrom(float x, size_t& from) const
{
    const size_t count = m_Knots.size();
    if (count == 0)
        return 0.0f;
    // The first knot at or after x; a comparison that fails (a NaN) stops the search too.
    size_t i = std::min(from, count);
    while (i < count && m_Knots[i].x < x)
        ++i;
    from = i;
    if (i == 0)
        return m_Knots.front().y;
    if (i == count)
        return m_Knots.back().y;
    const vec2& p0 = m_Knots[i >= 2 ? i - 2 : 0];
    const vec2& p1 = m_Knots[i - 1];
    const vec2& p2 = m_Knots[i];
    const vec2& p3 = m_Knots[i + 1 < count ? i + 1 : count - 1];
    const float t = (x - p1.x) / (p2.x - p1.x);
    vec2 point;
    vec2::CatmullRom(point, p0, p1, p2, p3, t);
    return point.y;
}

void CCatmulRomSpline::SortKnots()
{
    // A knot without a number (only a damaged file has one) goes last: a plain "<" would not be an order,
    // and sorting the same knots twice could then give two orders.
    std::stable_sort(m_Knots.begin(), m_Knots.end(),
                     [](const vec2& a, const vec2& b) { return !std::isnan(a.x) && (std::isnan(b.x) || a.x < b.x); });
}

void CCatmulRomSpline::RecomputeRange()
{
    const ScopedLock lock(m_Lock);
    if (m_Knots.empty())
    {
        m_MinX = m_MaxX = m_MinY = m_MaxY = 0.0f;
        return;
    }
    m_MinX = m_Knots.front().x;
    m_MaxX = m_Knots.back().x;
    m_MinY = FLT_MAX;
    m_MaxY = -FLT_MAX;
    for (const vec2& knot : m_Knots)
    {
        m_MinY = std::min(m_MinY, knot.y);
        m_MaxY = std::max(m_MaxY, knot.y);
    }
}

void CCatmulRomSpline::AddKnot(const vec2& point)
{
    const ScopedLock lock(m_Lock);
    m_Knots.push_back(point);
    SortKnots();
    RecomputeRange();
    BuildSampleTable(static_cast<int32_t>(m_Table.size()));
}

void CCatmulRomSpline::SetKnot(uint32_t index, const vec2& point, bool resort)
{
    const ScopedLock lock(m_Lock);
    if (index >= m_Knots.size())
        m_Knots.resize(static_cast<size_t>(index) + 1);
    m_Knots[index] = point;
    if (!resort)
        return;
    SortKnots();
    RecomputeRange();
    BuildSampleTable(static_cast<int32_t>(m_Table.size()));
}

void CCatmulRomSpline::DeleteKnot(uint32_t index)
{
    const ScopedLock lock(m_Lock);
    if (index >= m_Knots.size())
    {
        TV_LOG_WARNING(4, "Attempt to delete not existing node from curve: %s", m_Name.c_str());
        return;
    }
    m_Knots.erase(m_Knots.begin() + index);
    RecomputeRange();
    BuildSampleTable(static_cast<int32_t>(m_Table.size()));
}

const vec2& CCatmulRomSpline::GetKnot(uint32_t index) const
{
    if (index < m_Knots.size())
        return m_Knots[index];
    TV_LOG_WARNING(4, "Attempt to delete not existing node from curve: %s", m_Name.c_str());
    return s_NoKnot;
}

void CCatmulRomSpline::Rebuild(bool adaptive)
{
    SortKnots();
    RecomputeRange();
    int32_t count = adaptive ? m_MinSampleCount : static_cast<int32_t>(m_Table.size());
    for (;;)
    {
        m_Table.resize(static_cast<size_t>(std::max(count, 0)), 0.0f);
        BuildSampleTable(count);
        if (!adaptive || count >= m_MaxSampleCount)
            return;
        bool within = true;
        for (size_t j = 0; j < m_Knots.size() && within; ++j)
        {
            const vec2& knot = m_Knots[j];
            if (std::abs(knot.y - Sample(knot.x)) > m_Tolerance)
                within = false;
            else if (j + 1 < m_Knots.size())
            {
                const vec2& next = m_Knots[j + 1];
                const float chord = (knot.y + next.y) * 0.5f;
                within = std::abs(chord - Sample((knot.x + next.x) * 0.5f)) <= m_Tolerance;
            }
        }
        if (within)
            return;
        ++count;
    }
}

bool CCatmulRomSpline::Load(const std::shared_ptr<IStreamReader>& reader)
{
    if (!reader)
        return false;
    const ScopedLock lock(m_Lock);
    // Every count is held to the bytes the stream still has: a damaged record ends the reading instead of
    // asking for gigabytes.
    uint32_t nameLength = 0;
    if (reader->Read(nameLength) != 4 || nameLength > StreamReader::BytesLeft(*reader))
        return false;
    std::string name(nameLength, '\0');
    if (nameLength != 0 && reader->Read(name.data(), nameLength) != nameLength)
        return false;
    uint32_t samples = 0;
    float range[4] = {};
    uint32_t knotCount = 0;
    if (reader->Read(samples) != 4 || reader->Read(range, sizeof(range)) != sizeof(range) ||
        reader->Read(knotCount) != 4 || knotCount > StreamReader::BytesLeft(*reader) / kSplineKnotBytes)
        return false;
    std::vector<vec2> knots(knotCount);
    if (knotCount != 0 && reader->Read(knots.data(), knotCount * kSplineKnotBytes) != knotCount * kSplineKnotBytes)
        return false;
    m_Name = std::move(name);
    m_MinX = range[0];
    m_MaxX = range[1];
    m_MinY = range[2];
    m_MaxY = range[3];
    m_Knots = std::move(knots);
    // Written in ascending order; a damaged file's order must not leave the search unsorted.
    SortKnots();
    const int32_t tableSize = static_cast<int32_t>(std::min(samples, kMaxStoredSamples));
    m_Table.assign(static_cast<size_t>(tableSize), 0.0f);
    if (!m_Knots.empty())
        BuildSampleTable(tableSize);
    return true;
}

void CCatmulRomSpline::Save(const std::shared_ptr<IStreamWriter>& writer)
{
    if (!writer)
        return;
    const auto knotCount = static_cast<uint32_t>(m_Knots.size());
    writer->Write(static_cast<uint32_t>(kType));
    writer->Write(kRecordSizeBase + kSplineKnotBytes * knotCount);
    writer->Write(static_cast<uint32_t>(m_Name.size()));
    if (!m_Name.empty())
        writer->Write(m_Name.data(), static_cast<uint32_t>(m_Name.size()));
    writer->Write(static_cast<uint32_t>(m_Table.size()));
    writer->Write(m_MinX);
    writer->Write(m_MaxX);
    writer->Write(m_MinY);
    writer->Write(m_MaxY);
    writer->Write(knotCount);
    for (const vec2& knot : m_Knots)
    {
        writer->Write(knot.x);
        writer->Write(knot.y);
    }
}
} // namespace Tovra
