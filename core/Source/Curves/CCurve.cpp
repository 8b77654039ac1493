/*
 * Fills a curve's lookup table by sampling evenly across its range, through a hook that subclasses
 * override to reuse their knot search. The base itself has no shape, so its samples are 0.
 */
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
    return GetTableView().Sample(x);
}

void CCurve::BuildSampleTable(int32_t count)
{
    m_Table.clear();
    // The table stays empty here, and lookups then answer 0.
    if (count < 2)
        return;
    m_Table.reserve(static_cast<size_t>(count));
    const float step = (m_MaxX - m_MinX) / static_cast<float>(count - 1);
    SSampleCursor cursor;
    for (int32_t j = 0; j < count - 1; ++j)
        m_Table.push_back(SampleOnward(m_MinX + static_cast<float>(j) * step, cursor));
    // The end is sampled at the maximum itself, free of the step's rounding: range 0 to 1 with
    // count 5 gives 0, 0.25, 0.5, 0.75, then 1.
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
