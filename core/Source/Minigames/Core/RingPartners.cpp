/*
 * Parses the links that make rings turn together and does the angle arithmetic for turning and
 * checking them. The parser walks the text once with a single cursor and appends a link only after
 * its whole entry has passed the checks. The angle functions keep no state, and those that compare
 * a rotation with a target fold both through RingNormalized first, so angles that have grown over
 * many turns are accepted.
 */
#include "core/Source/Minigames/Core/RingPartners.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
constexpr size_t kLongestFactor = 64;
constexpr float kRingAngleTwoPi = 6.2831855f;
constexpr float kRingAnglePi = 3.1415927f;

vec2 RingUnitDirection(const vec2& v)
{
    vec2 unit{0.0f, 0.0f};
    return vec2::GetNormalized(unit, v);
}

bool IsRingDigitOrSpace(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == ' ';
}
} // namespace

bool ReadRingPartners(const std::string& text, size_t rings, bool wholeFactors, std::vector<SRingPartnerLink>& links)
{
    const size_t size = text.size();
    size_t at = 0;
    // One ring number where the reader stands, the reader moved over its digits and spaces.
    const auto readRing = [&](int32_t& value) {
        // Zeroed first, so a number that ParseInt leaves unwritten stays 0 and fails the range
        // check below.
        value = 0;
        ParseInt(text.data() + at, size - at, value);
        while (at < size && IsRingDigitOrSpace(text[at]))
            ++at;
    };
    while (at < size)
    {
        int32_t ring = 0;
        int32_t partner = 0;
        readRing(ring);
        if (at >= size || text[at] != ';')
            return false;
        ++at;
        readRing(partner);
        if (at >= size || text[at] != ';')
            return false;
        ++at;
        float factor = 0.0f;
        if (wholeFactors)
        {
            int32_t whole = 0;
            ParseInt(text.data() + at, size - at, whole);
            factor = static_cast<float>(whole);
        }
        else
        {
            // No decimal is longer than this: a long text is not copied for every link.
            ParseFloat(text.data() + at, std::min<size_t>(size - at, kLongestFactor), factor);
        }
        // A text that ends in a backslash ends there.
        const size_t separator = text.find('\\', at);
        // Skips the backslash and the character after it: in "1;2;3\n2;3;1" the backslash is at 5,
        // so the next entry starts at 7.
        at = separator == std::string::npos ? size : std::min(size, separator + 2);
        const auto count = static_cast<int64_t>(rings);
        if (ring < 1 || ring > count || partner < 1 || partner > count || ring == partner || !std::isfinite(factor))
            return false;
        links.push_back({ring, partner, factor});
    }
    return true;
}
float RingNormalized(float angle)
{
    // The inner remainder can be negative, so a full turn is added before the outer one: -1
    // becomes about 5.28.
    return std::fmod(std::fmod(angle, kRingAngleTwoPi) + kRingAngleTwoPi, kRingAngleTwoPi);
}

float RingAngleError(float rotation, float target)
{
    const float error = std::fabs(RingNormalized(rotation) - RingNormalized(target));
    return error > kRingAnglePi ? kRingAngleTwoPi - error : error;
}

float RingTurnHome(float rotation, float target)
{
    // This is how far the rotation lies past the target, counted upwards. Rotation 6.2 and target
    // 0.1 give 6.1, more than half a turn, so the ring goes on by about 0.18; 0.5 and 0.1 give a
    // turn back of 0.4.
    const float difference = RingNormalized(RingNormalized(rotation) - RingNormalized(target));
    return difference > kRingAnglePi ? kRingAngleTwoPi - difference : -difference;
}

float RingDragTurn(const vec2& pivot, const vec2& before, const vec2& now)
{
    const vec2 from = RingUnitDirection(before - pivot);
    const vec2 to = RingUnitDirection(now - pivot);
    // With x passed first the angles run from the y axis the opposite way, hence from minus to.
    // Each lies within half a turn of 0, so one full turn is enough to correct the difference.
    float turn = std::atan2(from.x, from.y) - std::atan2(to.x, to.y);
    if (std::fabs(turn) > kRingAnglePi)
        turn += turn > 0.0f ? -kRingAngleTwoPi : kRingAngleTwoPi;
    return turn;
}

float RingReshuffleEase(float progress)
{
    if (progress < 0.25f)
        return 4.0f * progress;
    if (progress > 0.75f)
        return 4.0f * (1.0f - progress);
    return 1.0f;
}
} // namespace Tovra
