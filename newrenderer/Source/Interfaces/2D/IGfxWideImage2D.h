#pragma once
// A picture that may be wider than one texture: its "_left", "_center" and "_right" pieces packed into the
// atlas are put side by side again; a plain texture or one packed image is drawn as a single piece.

#include <string>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
class IGfxWideImage2D : public virtual IGfxObject2D
{
public:
    IGfxWideImage2D* AsWideImage2D() final { return this; }
    virtual const std::string& GetTextureName() = 0;
    // Always false.
    virtual bool SetTexture(const std::string& name) = 0;
    // The part of the whole picture to show, in fractions of its size.
    virtual bool SetTextureRect(const rect& area) = 0;
    virtual float GetTextureWidth() = 0;
    virtual float GetTextureHeight() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual bool SetSize(float width, float height) = 0;
    // The scene switches it on while it sets a new texture and off afterwards.
    virtual bool SetRefresh(bool refresh) = 0;
};
} // namespace Tovra
