/*
 * Reduces scattered coordinates to sorted grid lines, then maps a coordinate to its line's index,
 * both by a strict distance test against the tolerance.
 */
#include "core/Source/Minigames/MatchMany/MatchManyGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tovra
{
std::vector<float> MatchManyGridLines(const std::vector<float>& values, float tolerance, bool rows)
{
    std::vector<float> lines;
    for (float value : values)
    {
        if (!std::isfinite(value))
            continue;
        // The first value seen stands for its line; later ones within tolerance neither move nor
        // average it.
        const bool known = std::any_of(lines.begin(), lines.end(),
                                       [&](float line) { return std::fabs(value - line) < tolerance; });
        if (!known)
            lines.push_back(value);
    }
    std::sort(lines.begin(), lines.end());
    float step = std::numeric_limits<float>::max();
    for (size_t i = 1; i < lines.size(); ++i)
        step = std::min(step, lines[i] - lines[i - 1]);
    const float slack = rows ? 2.0f * tolerance : -2.0f * tolerance;
    const size_t count = lines.size();
    for (size_t i = 1; i < count; ++i)
    {
        if (lines[i] - lines[i - 1] > 2.0f * step + slack)
            lines.push_back(lines[i - 1] + step);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

int32_t MatchManyGridLineOf(const std::vector<float>& lines, float value, float tolerance)
{
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (std::fabs(value - lines[i]) < tolerance)
            return static_cast<int32_t>(i);
    }
    return -1;
}
} // namespace Tovra
