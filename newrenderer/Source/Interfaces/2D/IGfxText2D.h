#pragma once
// One line of UTF-8 text in a font of the font manager, measured for its owner and optionally snapped to
// whole pixels.

#include <cstdint>
#include <memory>
#include <string>

#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra
{
class IGfxFont;

class IGfxText2D : public virtual IGfxObject2D
{
public:
    IGfxText2D* AsText2D() final { return this; }
    virtual const std::string& GetText() = 0;
    virtual bool SetText(const std::string& text) = 0;
    virtual const std::string& GetFontName() = 0;
    virtual bool SetFont(const std::string& name) = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    virtual bool SetPixelSnap(bool snap) = 0;
    virtual bool GetPixelSnap() = 0;
    // 0 anchors snapping at the left (top), 1 at the middle, any other value at the right (bottom).
    virtual bool SetHorizontalAlign(int32_t align) = 0;
    virtual bool SetVerticalAlign(int32_t align) = 0;
    virtual int32_t GetHorizontalAlign() = 0;
    virtual int32_t GetVerticalAlign() = 0;
    virtual std::shared_ptr<IGfxFont> GetFont() = 0;
    virtual float GetAscent() = 0;
    virtual float GetDescent() = 0;
    virtual float GetFontHeight() = 0;
    virtual float GetLineHeight() = 0;
    virtual float GetTop() = 0;
    virtual float GetBottom() = 0;
    virtual float GetTextHeight() = 0;
};
} // namespace Tovra
