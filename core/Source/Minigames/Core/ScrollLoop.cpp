/*
 * Does the loop arithmetic for picture strips that scroll round and round, and shows an offset
 * with two cropped images. Offsets are moved, wrapped and measured in whole rows, then Layout cuts
 * the picture at the offset and swaps the two parts. Layout only arranges images that SetTexture
 * has already made, so a texture has to be set first.
 */
#include "core/Source/Minigames/Core/ScrollLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra::ScrollLoop
{
std::vector<SLinkEntry> ReadLinks(const std::string& description, size_t strips)
{
    std::vector<SLinkEntry> links;
    std::string text = description;
    // Unescaped before the split, so an escaped line end separates lines just as a real one does.
    UnescapeString(text);
    std::vector<std::string> lines;
    SplitString(text, lines, "\n", false, false);
    std::vector<std::string> pieces;
    for (const std::string& line : lines)
    {
        SplitString(line, pieces, ";", false, false);
        if (pieces.size() != 3)
            continue;
        // A negative index reads as a huge one, out of range like any other.
        const auto source = static_cast<uint32_t>(StringToInt(pieces[0]));
        const auto target = static_cast<uint32_t>(StringToInt(pieces[1]));
        if (source >= strips || target >= strips)
            continue;
        links.push_back({source, target, StringToInt(pieces[2])});
    }
    return links;
}

int32_t Wrap(int64_t offset, int32_t period)
{
    if (period <= 0)
        return ClampToInt32(offset);
    // The remainder takes the sign of the offset, so the period is added and a second remainder
    // taken: -3 on a loop of 10 gives -3, then 7.
    return static_cast<int32_t>((offset % period + period) % period);
}

int32_t ScrolledBy(int32_t offset, int32_t period, float amount)
{
    if (period <= 0)
        return offset;
    // Reducing before the conversion keeps the value small enough for an integer. An infinite
    // amount has no remainder and comes out as not a number, so it moves nothing either.
    const double reduced = std::fmod(static_cast<double>(amount), static_cast<double>(period));
    if (std::isnan(reduced))
        return offset;
    // Even a fraction of a row moves a full one. Offset 95 on a loop of 100 with amount 7.3 moves
    // 8 rows to 103, which wraps to 3.
    const auto rows = static_cast<int64_t>(reduced >= 0.0 ? std::ceil(reduced) : std::floor(reduced));
    return Wrap(static_cast<int64_t>(offset) + rows, period);
}

int32_t Distance(int32_t offset, int32_t target, int32_t period)
{
    if (period <= 0)
        return 0;
    const int64_t loop = period;
    // The direct way and the two ways across the seam are compared: from 95 to 5 on a loop of 100
    // they measure 90, 10 and 190, so the distance is 10.
    const int64_t difference = static_cast<int64_t>(target % period) - offset % period;
    return ClampToInt32(std::min({std::llabs(difference), std::llabs(difference - loop), std::llabs(difference + loop)}));
}

int64_t GlidePoint(int32_t start, int32_t target, int32_t period, float time)
{
    const int64_t from = start;
    const int64_t loop = period;
    int64_t destination = target;
    // A tie keeps the direct way. From 95 to 5 on a loop of 100 the destination becomes 105, and
    // after 0.15 seconds the point is 100, so results can lie outside the loop. The time is not
    // clamped: a caller has to stop at kGlideSeconds to end on the destination.
    if (std::llabs(target + loop - from) < std::llabs(destination - from))
        destination = target + loop;
    if (std::llabs(target - loop - from) < std::llabs(destination - from))
        destination = target - loop;
    return from + SaturatedInt32(static_cast<double>(destination - from) * (time / kGlideSeconds));
}

void CLoopImages::SetSlot(CPanel& strip, std::shared_ptr<IGfxObject2D>& slot, const std::string& name)
{
    if (name.empty())
    {
        if (slot)
            strip.RemoveGfx(slot);
        slot.reset();
        return;
    }
    // The strip's look is copied only when the image is made; later calls change just the texture.
    if (!slot)
    {
        slot = strip.AddImage2D();
        if (!slot)
            return;
        slot->SetBlendMode(strip.GetBlendMode());
        slot->SetColor(strip.GetColorAbsolute());
        if (IGfxImage2D* image = slot->AsImage2D())
            image->SetSize(strip.GetWidth(), strip.GetHeight());
        slot->SetRenderOrder(static_cast<uint32_t>(strip.GetRenderOrder() + 1));
        slot->SetVisible(strip.IsVisible());
    }
    if (IGfxImage2D* image = slot->AsImage2D())
        image->SetTexture(name);
}

void CLoopImages::SetTexture(CPanel& strip, const std::string& name)
{
    SetSlot(strip, m_Upper, name);
    SetSlot(strip, m_Lower, name);
}

void CLoopImages::Layout(CPanel& strip, int32_t offset, int32_t period) const
{
    if (period <= 0)
        return;
    if (std::shared_ptr<IGfxObject2D> own = strip.GetImage())
        own->SetVisible(false);
    IGfxImage2D* upper = m_Upper ? m_Upper->AsImage2D() : nullptr;
    IGfxImage2D* lower = m_Lower ? m_Lower->AsImage2D() : nullptr;
    if (upper == nullptr || lower == nullptr)
        return;
    const float width = strip.GetWidth();
    const float height = strip.GetHeight();
    // The share of the picture above the cut. Offset 25 of 100 on a strip 200 high gives 0.25: the
    // upper image is 150 high and shows the picture from 0.25 down, the lower one starts at 150
    // and shows the first quarter in 50. The offset must already be wrapped, or one height turns
    // negative.
    const float a = static_cast<float>(offset) / static_cast<float>(period);
    upper->SetSize(width, height * (1.0f - a));
    upper->SetTextureCorners(vec2{0.0f, a}, vec2{1.0f, a}, vec2{0.0f, 1.0f}, vec2{1.0f, 1.0f});
    lower->SetTransform(MatrixSetTranslation(vec3{0.0f, height * (1.0f - a), 0.0f}));
    lower->SetSize(width, height * a);
    lower->SetTextureCorners(vec2{0.0f, 0.0f}, vec2{1.0f, 0.0f}, vec2{0.0f, a}, vec2{1.0f, a});
}
} // namespace Tovra::ScrollLoop
