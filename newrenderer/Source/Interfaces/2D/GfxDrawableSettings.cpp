/*
 * Each helper asks the drawable for its image, wide image or text view through the As... calls and
 * forwards the setting to the first view that is not null. A drawable with no matching view gets
 * no call, and the setters do not report that. Nothing is stored here, so the drawable alone holds
 * the resulting state.
 */
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"

#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxWideImage2D.h"

namespace Tovra
{
void SetDrawableTexture(IGfxObject2D& drawable, const std::string& name)
{
    if (auto* image = drawable.AsImage2D())
    {
        // Only the plain image is compared by name; a wide image receives the call even when the
        // name is unchanged.
        if (image->GetTextureName() != name)
            image->SetTexture(name);
    }
    else if (auto* wide = drawable.AsWideImage2D())
        wide->SetTexture(name);
}

void SetDrawableSize(IGfxObject2D& drawable, const vec2& size)
{
    if (auto* image = drawable.AsImage2D())
        image->SetSize(size.x, size.y);
    else if (auto* wide = drawable.AsWideImage2D())
        wide->SetSize(size.x, size.y);
}

void SetDrawableTextureRect(IGfxObject2D& drawable, const float uv[4])
{
    const rect area{uv[0], uv[1], uv[2], uv[3]};
    if (auto* image = drawable.AsImage2D())
        image->SetTextureRect(area);
    else if (auto* wide = drawable.AsWideImage2D())
        wide->SetTextureRect(area);
}

bool GetDrawableTextureSize(IGfxObject2D& drawable, vec2& size)
{
    vec2 found;
    if (auto* image = drawable.AsImage2D())
        found = vec2{image->GetTextureWidth(), image->GetTextureHeight()};
    else if (auto* wide = drawable.AsWideImage2D())
        found = vec2{wide->GetTextureWidth(), wide->GetTextureHeight()};
    // Both sides must be positive: 256 by 0 counts as no texture. The caller's size is written
    // only after this check, so a default put there beforehand survives a false result.
    if (found.x <= 0.0f || found.y <= 0.0f)
        return false;
    size = found;
    return true;
}

void SetDrawableTextureWrap(IGfxObject2D& drawable, bool wrap)
{
    if (auto* image = drawable.AsImage2D())
        image->SetTextureWrap(wrap);
}

void SetDrawableRefresh(IGfxObject2D& drawable, bool refresh)
{
    if (auto* wide = drawable.AsWideImage2D())
        wide->SetRefresh(refresh);
}

void SetDrawableText(IGfxObject2D& drawable, const std::string& text)
{
    if (auto* label = drawable.AsText2D())
        label->SetText(text);
}

void SetDrawableFont(IGfxObject2D& drawable, const std::string& font)
{
    if (auto* label = drawable.AsText2D())
        label->SetFont(font);
}

vec2 GetDrawableTextSize(IGfxObject2D& drawable)
{
    if (auto* label = drawable.AsText2D())
        return vec2{label->GetWidth(), label->GetHeight()};
    return vec2{};
}
} // namespace Tovra
