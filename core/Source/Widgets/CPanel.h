#pragma once
// A widget that shows one image: its texture, blend mode and texture window, and plays the texture's
// animation when the texture is animated (a movie or stop-motion). The widget framework completes its
// states behind these operations.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CPanel : public CWidget
{
    TV_RTTI_CLASS(CPanel, CWidget)

public:
    static constexpr uint32_t kAutostartOnceBit = 0x40;
    static constexpr uint32_t kLoopedBit = 0x80;
    static constexpr uint32_t kAutostartBit = 0x100;

    CPanel();

    void SetTexture(const std::string& name);
    const std::string& GetTextureName() const { return m_TextureName; }
    void SetBlendMode(int32_t mode);
    int32_t GetBlendMode() const { return m_BlendMode; }
    // The texture's size in pixels; false when there is no texture or it is unknown.
    bool GetTextureSize(vec2& size) const;
    // Left, top, right, bottom.
    const rect& GetTextureRect() const { return m_TextureRect; }
    std::shared_ptr<IGfxObject2D> GetImage() const { return m_Image; }

    // Shows frame 0 and starts the texture's animation with the "Looped" flag; nothing without an image or
    // while it plays.
    virtual void Play();
    // Stops a playing animation without any event.
    virtual void Stop();
    bool IsPlaying() const;
    void SetLoop(bool loop);
    bool IsLooped() const { return (m_BoolFields & kLoopedBit) != 0; }
    bool IsAutostart() const { return (m_BoolFields & kAutostartBit) != 0; }
    bool IsAutostartOnce() const { return (m_BoolFields & kAutostartOnceBit) != 0; }
    void FireAnimationStart();
    void FireAnimationLoop();
    virtual void FireAnimationEnd();
    // A plain panel is decoration and takes no input; each class derived from it decides for itself.
    virtual void SetDefaultNoInput();

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void EnterLocation() override;
    void Update(float frameTime) override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    // The highlighter draws the panel's picture itself: the panel's own image is hidden while it runs.
    using CWidget::StartHighlight;
    void StartHighlight(bool animateWidget) override;
    void HighlighterEnded() override;

protected:
    void UpdateImage();

    virtual void OnAnimationStarted() {}
    virtual void OnAnimationEnded() {}
    virtual void OnAnimationLooped() {}

    static SFieldHandle s_LoopedField;

    std::string m_TextureName;
    // The name last handed to the image: setting the same texture again would restart its animation.
    std::string m_AppliedTextureName;
    int32_t m_BlendMode = 0;
    rect m_TextureRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::shared_ptr<IGfxObject2D> m_Image;
};
} // namespace Tovra
