#pragma once
// A label drawn over a background image: one for the whole text, or one per line, each grown by an offset on
// every side and as wide as the label or (by default) as its text. The backgrounds are drawn before the
// text and take the label's colour with their alpha scaled down.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
class CLabelWithBackground : public CLabel
{
    TV_RTTI_CLASS(CLabelWithBackground, CLabel)

public:
    static constexpr uint32_t kAdjustToTextBit = 0x100000;
    static constexpr uint32_t kPerLineBit = 0x200000;

    CLabelWithBackground();

    // A different name reloads the background as an edit would; the same name changes nothing.
    void SetBackgroundTexture(const std::string& name);
    const std::string& GetBackgroundTexture() const { return m_BackgroundTexture; }
    const vec2& GetBackgroundOffset() const { return m_BackgroundOffset; }
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetBackgrounds() const { return m_Backgrounds; }

    // Makes the label own exactly that many background images; false when one could not be made.
    bool EnsureBackgroundCount(uint32_t count);
    void UpdateBackgrounds();

    void OnLayoutUpdated() override;
    void UpdateGfxColor() override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

protected:
    std::string m_BackgroundTexture;
    vec2 m_BackgroundOffset{30.0f, 10.0f};
    float m_BackgroundAlphaMultiplier = 0.6f;
    std::vector<std::shared_ptr<IGfxObject2D>> m_Backgrounds;
};
} // namespace Tovra
