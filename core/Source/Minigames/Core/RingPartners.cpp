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
        at = separator == std::string::npos ? size : std::min(size, separator + 2);
        const auto count = static_cast<int64_t>(rings);
        if (ring < 1 || ring > count || partner < 1 || partner > count || ring == partner || !std::isfinite(factor))
            return false;
        links.push_back({ring, partner, factor});
    }
    return true;
}
} // namespace Tovra
