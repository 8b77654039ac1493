#include "core/Source/Curves/CCurve.h"

#include <cmath>

#include "platform/Source/Platform/Log.h"

namespace Tovra
{
const vec2 CCurve::s_NoKnot{};

CCurve::CCurve(std::string name, std::string packName)
    : m_Name(std::move(name)), m_PackName(std::move(packName)), m_Table(10, 0.0f)
{
}

float CCurve::Sample(float) const
{
    TV_LOG_ERROR(3, "Attempt to sample abstract curve!");
    return 0.0f;
}

float CCurve::SampleTable(float x) const
{
    const size_t count = m_Table.size();
    // An empty table (a count below 2 was asked for) has nothing to read.
    if (count == 0)
        return 0.0f;
    if (static_cast<double>(m_MinX) + static_cast<double>(0.001f) >= static_cast<double>(x))
        return m_Table.front();
    if (x >= m_MaxX - 0.001f)
        return m_Table.back();
    const float offset = x - m_MinX;
    const float position = static_cast<float>(static_cast<double>(count - 1) * static_cast<double>(offset) /
                                              static_cast<double>(m_MaxX - m_MinX));
    // A stale or stored range (max below min) or a NaN puts the position outside the table: the ends hold.
    if (!(position > 0.0f))
        return m_Table.front();
    if (!(position < static_cast<float>(count - 1)))
        return m_Table.back();
    const auto index = static_cast<size_t>(position);
    const float fraction = position - static_cast<float>(index);
    return (1.0f - fraction) * m_Table[index] + fraction * m_Table[index + 1];
}

void CCurve::BuildSampleTable(int32_t count)
{
    m_Table.clear();
    if (count < 2)
        return;
    m_Table.reserve(static_cast<size_t>(count));
    const float step = (m_MaxX - m_MinX) / static_cast<float>(count - 1);
    SSampleCursor cursor;
    for (int32_t j = 0; j < count - 1; ++j)
        m_Table.push_back(SampleOnward(m_MinX + static_cast<float>(j) * step, cursor));
    m_Table.push_back(SampleOnward(m_MaxX, cursor));
}

float CCurve::SampleOnward(float x, SSampleCursor&) const
{
    return Sample(x);
}

const vec2& CCurve::GetKnot(uint32_t) const
{
    return s_NoKnot;
}
} // namespace Tovra
