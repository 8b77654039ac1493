#pragma once
// A font of the font script over a shared font instance: scales the instance's metrics from the
// generation size to the display size and adds the script's adjustments (baseline offset, character
// spacing, fixed line height, ascender and descender, a drop shadow). Capturing it captures the
// instance's page textures.

#include <cstdint>
#include <memory>
#include <string>

#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontInstance.h"
#include "newrenderer/Source/ResourceManagers/CGfxResource.h"

namespace Tovra
{
struct SFontDefinition;

class CGfxFont : public CGfxResource, public IGfxFont
{
public:
    CGfxFont() = default;
    ~CGfxFont() override = default;

    // rnd(x): x + 0.5 truncated toward zero, in single precision.
    static int32_t RoundMetric(float value);

    // A new font of that name over the instance, its metrics taken from the definition.
    static std::shared_ptr<CGfxFont> Create(const std::string& name, const SFontDefinition& definition,
                                            const std::shared_ptr<CGfxFontInstance>& instance);

    int32_t GetSize() override { return m_Size; }
    int32_t GetGeneratedSize() override { return m_GenerationSize; }
    int32_t GetAscent() override { return m_Ascender - m_BaselineOffset; }
    int32_t GetDescent() override { return m_BaselineOffset + m_Descender; }
    int32_t GetBaselineOffset() override { return m_BaselineOffset; }
    int32_t GetCharSpacing() override { return m_CharSpacing; }
    int32_t GetLineHeight() override { return m_LineHeight; }
    int32_t GetHeight() override { return m_Ascender - m_Descender; }
    int32_t GetMaxAscent() override { return m_MaxTop - m_BaselineOffset; }
    int32_t GetMaxDescent() override { return m_MinBottom + m_BaselineOffset; }
    int32_t GetMaxHeight() override { return m_MaxTop - m_MinBottom; }
    bool HasShadow() override { return m_HasShadow; }
    const vec2& GetShadowOffset() override { return m_ShadowOffset; }
    const color& GetShadowColor() override { return m_ShadowColor; }
    const std::string& GetName() override { return m_Name; }
    bool HasCharacters(const std::string& text) override;
    void GetMissingCharacters(const std::string& text, CCharacterSet& characters) override;
    bool CreateMissingCharacters(const CCharacterSet& characters) override;
    bool FontFileHasCharacter(uint32_t codePoint, const std::string& fontName) override;
    void GetCharacterPositions(const char* text, uint32_t count, float* positions, float* widths) override;
    void GetBytePositions(const char* text, uint32_t byteCount, float* positions, float* widths) override;
    float MeasureText(const std::string& text, float* top, float* bottom) override;
    float MeasureCharacters(uint32_t count, const char* text, float* top, float* bottom) override;
    void ReloadInstance() override;

    void OnCapture() override;
    void OnRelease() override;
    void Refresh() override;
    virtual void UpdateMetrics();
    // Whether the font script now says something else than the font shows.
    bool DefinitionChanged();

    const SGlyph& GetGlyph(uint32_t codePoint) const;
    int32_t GetInstanceAscender() const { return m_Instance ? m_Instance->GetAscender() : 0; }
    uint32_t GetPageCount() const { return m_Instance ? m_Instance->GetPageCount() : 0; }
    std::shared_ptr<cTexture> GetPageTexture(uint32_t page) const;
    const std::shared_ptr<CGfxFontInstance>& GetInstance() const { return m_Instance; }
    // Display size over generation size.
    float GetScale() const;

private:
    struct SMetrics
    {
        int16_t size = 0;
        int16_t generationSize = 0;
        int16_t ascender = 0;
        int16_t descender = 0;
        int16_t baselineOffset = 0;
        int16_t charSpacing = 0;
        int16_t lineHeight = 0;
        int16_t maxTop = 0;
        int16_t minBottom = 0;
    };
    SMetrics ComputeMetrics(const SFontDefinition& definition) const;
    void ApplyDefinition(const SFontDefinition& definition);

    std::shared_ptr<CGfxFontInstance> m_Instance;
    std::shared_ptr<CGfxFontInstance> m_TexturesHandle;
    int16_t m_Size = 0;
    int16_t m_GenerationSize = 0;
    int16_t m_Ascender = 0;
    int16_t m_Descender = 0;
    int16_t m_BaselineOffset = 0;
    int16_t m_CharSpacing = 0;
    int16_t m_LineHeight = 0;
    int16_t m_MaxTop = 0;
    int16_t m_MinBottom = 0;
    bool m_HasShadow = false;
    vec2 m_ShadowOffset;
    color m_ShadowColor;
    std::string m_Name;
};
} // namespace Tovra
