#pragma once
// What the picture strips share, in a scene's puzzle and in a minigame: the links of their "Game
// description", the offset of a strip as a point on a loop of the picture's height, the glide home along the
// short way round, and the two images that show the picture cut at the offset and swapped.
//
// "Game description": lines "source;target;factor" (strip indices from 0, in the owner's search order; a
// backslash and n also ends a line). A line with other than three pieces, or an index out of range, is
// passed over; the numbers read as atoi does, within the int range.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class CPanel;
class IGfxObject2D;

namespace ScrollLoop
{
// How long the glide home lasts.
inline constexpr float kGlideSeconds = 0.3f;

// One link read from a line of the description: the indices and the factor.
struct SLinkEntry
{
    uint32_t m_Source = 0;
    uint32_t m_Target = 0;
    int32_t m_Factor = 0;
};

// The links the description gives for that many strips, in order.
std::vector<SLinkEntry> ReadLinks(const std::string& description, size_t strips);

// The offset brought into [0, period); a period of 0 or less keeps it, within the int range.
int32_t Wrap(int64_t offset, int32_t period);
// The offset moved by the amount rounded away from zero, round the loop; a period of 0 or less, or an amount
// that is no number, moves nothing. Whole turns are taken off first, so no amount is too large.
int32_t ScrolledBy(int32_t offset, int32_t period, float amount);
// How far the offset is from the target, the short way round the loop; 0 without a loop.
int32_t Distance(int32_t offset, int32_t target, int32_t period);
// Where a glide from start to the target stands after that time: the start moved by the share of the time
// along the shortest of the ways to target, target + period and target - period, truncated toward zero.
int64_t GlidePoint(int32_t start, int32_t target, int32_t period, float time);

// The two images of a strip: the upper one shows the picture from the offset down, the lower one the rest
// below it, so the whole picture shows within the strip's rectangle.
class CLoopImages
{
public:
    // Gives both images the texture, making them on first use with the strip's blend mode, colour, size, a
    // draw order one above the strip's and its visibility; the empty name removes them.
    void SetTexture(CPanel& strip, const std::string& name);
    // Lays the images out for the offset; the strip's own image is hidden. Nothing without a loop.
    void Layout(CPanel& strip, int32_t offset, int32_t period) const;
    const std::shared_ptr<IGfxObject2D>& GetUpper() const { return m_Upper; }
    const std::shared_ptr<IGfxObject2D>& GetLower() const { return m_Lower; }

private:
    static void SetSlot(CPanel& strip, std::shared_ptr<IGfxObject2D>& slot, const std::string& name);

    std::shared_ptr<IGfxObject2D> m_Upper;
    std::shared_ptr<IGfxObject2D> m_Lower;
};
} // namespace ScrollLoop
} // namespace Tovra
