#pragma once
// A named picture of the renderer: a texture, the rectangle of it that shows the picture, and the picture's
// logical and texture sizes.

#include <cstdint>

#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxResource.h"

namespace Tovra
{
class IGfxImage : public IGfxResource
{
public:
    ~IGfxImage() override = default;

    virtual uint32_t GetWidth() = 0;
    virtual uint32_t GetHeight() = 0;
    virtual uint32_t GetTextureWidth() = 0;
    virtual uint32_t GetTextureHeight() = 0;
    // Maps a point of the image's own 0..1 space into its texture; returns out.
    virtual vec2& TransformUV(vec2& out, const vec2& in) = 0;
    virtual bool IsRotated() = 0;
    virtual bool IsLoaded() = 0;
};
} // namespace Tovra
