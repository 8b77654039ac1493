#pragma once
// A font as content names it in a text: an entry of the font script shown at its display size, over a
// shared font instance rendered at the generation size. Metrics are in display units except the baseline
// offset and character spacing, which are in generation pixels like the glyphs.

#include <cstdint>
#include <string>

#include "core/Source/Base/CCharacterSet.h"
#include "core/Source/Base/NiloMath.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxResource.h"

namespace Tovra
{
class IGfxFont : public IGfxResource
{
public:
    ~IGfxFont() override = default;

    virtual int32_t GetSize() = 0;
    virtual int32_t GetGeneratedSize() = 0;
    virtual int32_t GetAscent() = 0;
    virtual int32_t GetDescent() = 0;
    virtual int32_t GetBaselineOffset() = 0;
    virtual int32_t GetCharSpacing() = 0;
    virtual int32_t GetLineHeight() = 0;
    virtual int32_t GetHeight() = 0;
    virtual int32_t GetMaxAscent() = 0;
    virtual int32_t GetMaxDescent() = 0;
    virtual int32_t GetMaxHeight() = 0;
    virtual bool HasShadow() = 0;
    virtual const vec2& GetShadowOffset() = 0;
    virtual const color& GetShadowColor() = 0;
    virtual const std::string& GetName() = 0;
    // Texts are UTF-8.
    virtual bool HasCharacters(const std::string& text) = 0;
    virtual void GetMissingCharacters(const std::string& text, CCharacterSet& characters) = 0;
    virtual bool CreateMissingCharacters(const CCharacterSet& characters) = 0;
    virtual bool FontFileHasCharacter(uint32_t codePoint, const std::string& fontName) = 0;
    // Pen positions and widths per code point; either array may be null.
    virtual void GetCharacterPositions(const char* text, uint32_t count, float* positions, float* widths) = 0;
    // The same indexed by byte: every byte of a character's encoding gets its position and width.
    virtual void GetBytePositions(const char* text, uint32_t byteCount, float* positions, float* widths) = 0;
    virtual float MeasureText(const std::string& text, float* top, float* bottom) = 0;
    virtual float MeasureCharacters(uint32_t count, const char* text, float* top, float* bottom) = 0;
    virtual void ReloadInstance() = 0;
};
} // namespace Tovra
