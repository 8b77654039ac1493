#pragma once
// An editor tool a widget carries as a component: pressing "Generate hitmap" turns an image (PNG or DDS)
// into a one-bit hitmap file beside that image and points the owning widget's "Hitmap file" at it.

#include <cstdint>
#include <string>

#include "core/Source/Widgets/Components/CWidgetComponent.h"

namespace Tovra
{
class CWidgetHitmapComponent : public CWidgetComponent
{
    TV_RTTI_CLASS(CWidgetHitmapComponent, CWidgetComponent)

public:
    // Generation modes: the dilated conversion (alpha threshold 50) or the precise one (threshold 128).
    static constexpr int32_t kModeDilated = 0;
    static constexpr int32_t kModePrecise = 1;
    // Generation qualities: half the image's resolution, or the full one.
    static constexpr int32_t kQualityHalf = 0;
    static constexpr int32_t kQualityFull = 1;

    // What a generation came to.
    enum EGenerateResult : int32_t
    {
        kGenerated = 0,
        // No base image: none given and the owning widget names no texture.
        kNoBase,
        // The base is neither a PNG nor a DDS file, leads out of the content folders, or cannot be read.
        kBaseNotSupported,
        // The mode converts nothing, or the image gave no mask.
        kNoHitmap,
        // A file of the hitmap's name lies in another folder than the base, or the file could not be written.
        kNotWritten,
        kNoOwner,
    };

    void SetGenerationMode(int32_t mode) { m_GenerationMode = mode; }
    void SetGenerationQuality(int32_t quality) { m_GenerationQuality = quality; }
    void SetGenerationBase(const std::string& base) { m_GenerationBase = base; }
    const std::string& GetGenerationBase() const { return m_GenerationBase; }

    // Only the button generates; the other fields take their values without any reaction.
    void OnPropertyChange(const CClassField* field) override;

    // The base image in upper case (the name the warnings show) and the generation's outcome.
    EGenerateResult Generate(std::string& upperBase);

    // The hitmap's name for a base in upper case: the base with its ".PNG" or ".DDS" ending replaced by
    // "_hitmap.bmp", in lower case; empty when the base has neither ending after a file-name character.
    static std::string HitmapNameFor(const std::string& upperBase);
    // The generation from a named base image, written beside it; gives the base in upper case and the
    // hitmap's name for the caller to point its "Hitmap file" at.
    static EGenerateResult GenerateBeside(const std::string& base, int32_t quality, int32_t mode,
                                          std::string& upperBase, std::string& hitmapName);

private:
    std::string ChooseBase() const;

    int32_t m_GenerationMode = kModeDilated;
    int32_t m_GenerationQuality = kQualityHalf;
    std::string m_GenerationBase;
};
} // namespace Tovra
