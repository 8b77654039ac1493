#pragma once
// Settings of the image, wide image and text drawables made through the handle scene objects keep for every
// drawable (IGfxObject2D): each reaches the kinds that have it and leaves the others as they are, so a scene
// object can hand any of its drawables the same settings.

#include <string>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class IGfxObject2D;

// Images and wide images. An image whose texture already has the name keeps it: setting it again would
// remake its animated element and restart a playing movie.
void SetDrawableTexture(IGfxObject2D& drawable, const std::string& name);
void SetDrawableSize(IGfxObject2D& drawable, const vec2& size);
// Left, top, right, bottom, in fractions of the texture.
void SetDrawableTextureRect(IGfxObject2D& drawable, const float uv[4]);
// False (the size left as it was) while the drawable has no texture.
bool GetDrawableTextureSize(IGfxObject2D& drawable, vec2& size);
// Images only: the texture repeats across the quad instead of stretching its edge pixels.
void SetDrawableTextureWrap(IGfxObject2D& drawable, bool wrap);
// Wide images only.
void SetDrawableRefresh(IGfxObject2D& drawable, bool refresh);

// Texts.
void SetDrawableText(IGfxObject2D& drawable, const std::string& text);
void SetDrawableFont(IGfxObject2D& drawable, const std::string& font);
// Zero for a drawable that is no text.
vec2 GetDrawableTextSize(IGfxObject2D& drawable);
} // namespace Tovra
