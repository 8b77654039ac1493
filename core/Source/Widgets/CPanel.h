#pragma once
// A widget that shows one image: its texture, blend mode and texture window, and plays the texture's
// animation when the texture is animated (a movie or stop-motion) with events at its start, loop and end.
// The animation's state is kept in saved games, and fast-forward runs an animation to its end.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxImage2D;

class CPanel : public CWidget
{
    TV_RTTI_CLASS(CPanel, CWidget)

public:
    static constexpr uint32_t kAutostartOnceBit = 0x40;
    static constexpr uint32_t kLoopedBit = 0x80;
    static constexpr uint32_t kAutostartBit = 0x100;
    // The tag of the custom-data block that holds the animation state word.
    static constexpr uint32_t kAnimationStateChunk = 1;
    // Bits of the animation state word; the older form kept its bits in the low half.
    static constexpr uint32_t kStateCurrentForm = 0x80000000u;
    static constexpr uint32_t kStatePlaying = 0x40000000u;
    static constexpr uint32_t kStatePaused = 0x20000000u;
    static constexpr uint32_t kStateLooped = 0x10000000u;
    static constexpr uint32_t kStateFrameMask = 0x00FFFFFFu;
    static constexpr uint32_t kOldStatePlaying = 0x8000u;
    static constexpr uint32_t kOldStatePaused = 0x4000u;
    static constexpr uint32_t kOldStateLooped = 0x2000u;
    static constexpr uint32_t kOldStateFrameMask = 0xFFu;
    // The shortest animation a panel accepts, in seconds.
    static constexpr float kMinimumAnimationDuration = 0.001f;

    struct SAnimationState
    {
        bool playing = false;
        bool paused = false;
        bool looped = false;
        uint32_t frame = 0;
    };
    // Reads both forms of the saved animation state word.
    static SAnimationState DecodeAnimationState(uint32_t word);

    CPanel();

    virtual void SetTexture(const std::string& name);
    // Shows frame 0 and starts the texture's animation with the "Looped" flag, then fires the start events;
    // nothing without an image or while it plays.
    virtual void Play();
    // Stops a playing animation without any event.
    virtual void Stop();
    // The dry run of Play: a plain panel has no events a dry run should raise, so it does nothing.
    virtual void FakePlay() {}
    // Stops the animation and raises its end, as reaching the last frame would.
    virtual void FinishAnimation();
    virtual void Pause();
    virtual void Resume();
    virtual bool IsPlaying() const;
    virtual void SetLoop(bool loop);
    virtual void SetFrame(uint32_t frame);
    // Shows the frame at that time; false, and nothing changes, when the time lies past the last frame.
    virtual bool SetAnimationTime(float seconds);
    bool SetFrameAtTime(float seconds) { return SetAnimationTime(seconds); }
    virtual uint32_t GetFrameCount() const;
    // Height, then width, of the image's texture.
    virtual void SetSizeFromTexture();
    void ResizeToTexture() { SetSizeFromTexture(); }
    void SetSizeFromImage() { SetSizeFromTexture(); }
    virtual bool IsPaused() const;
    virtual float GetAnimationTime() const;
    virtual void SetAnimationDuration(float seconds);
    virtual float GetAnimationDuration() const;
    // While the hierarchy fast-forwards, a panel that skips counts as not animating and is not run to its end.
    virtual void SetSkipOnFastForward(bool skip) { m_SkipOnFastForward = skip; }
    void SetCheckHierarchyAnimating(bool check) { SetSkipOnFastForward(check); }
    virtual void FireAnimationEnd();
    // Left, top, right, bottom texture coordinates handed to the image at each texture load.
    virtual rect GetUVRect() const { return rect{0.0f, 0.0f, 1.0f, 1.0f}; }
    rect GetTextureRect() const { return GetUVRect(); }
    virtual bool IsTextureClampDisabled() const { return false; }
    // A plain panel is decoration and takes no input; each class derived from it decides for itself.
    virtual void SetDefaultNoInput();
    void ApplyNameDefaults() { SetDefaultNoInput(); }
    virtual void UpdateImageSize();

    const std::string& GetTextureName() const { return m_TextureName; }
    void SetBlendMode(int32_t mode);
    int32_t GetBlendMode() const { return m_BlendMode; }
    uint32_t GetPreviewFrame() const { return m_PreviewFrame; }
    float GetDurationRatio() const { return m_DurationRatio; }
    bool IsSkipOnFastForward() const { return m_SkipOnFastForward; }
    // The texture's size in pixels; false when there is no texture or it is unknown.
    bool GetTextureSize(vec2& size) const;
    std::shared_ptr<IGfxObject2D> GetImage() const { return m_Image; }
    bool IsLooped() const { return (m_BoolFields & kLoopedBit) != 0; }
    bool IsAutostart() const { return (m_BoolFields & kAutostartBit) != 0; }
    bool IsAutostartOnce() const { return (m_BoolFields & kAutostartOnceBit) != 0; }
    // Sets "Width" and makes "Height" keep the texture's proportions; nothing without a sized texture.
    void SetWidthKeepAspect(float width);
    // Creates the image when needed and hands it the texture, the panel's settings and the saved animation
    // state.
    void LoadTexture();
    void FireAnimationStart();
    void FireAnimationLoop();
    // A non-looped animation that plays, unless it skips while the hierarchy fast-forwards.
    bool IsAnimationRunningToEnd() const;
    // The animation state word a save writes now.
    uint32_t GetAnimationStateWord() const;
    uint32_t GetSavedAnimationState() const { return m_SavedAnimationState; }

    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void EnterLocation() override;
    void Update(float frameTime) override;
    // Idle as a widget, with an image that plays nothing (only an animated texture loops or ends).
    const CHierarchyObject* UpdateIdleReference() const override;
    bool IsOwnUpdateIdle() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    // Its change reads only the picture's own fields.
    const CHierarchyObject2D* PropertyChangeReference() const override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    bool HasCustomData(bool binary) override;
    bool SaveCustomData(IStreamWriter& writer) override;
    bool LoadCustomData(IStreamReader& reader, const CGuidReplacer* replacer) override;
    // The highlighter draws the panel's picture itself: the panel's own image is hidden while it runs.
    using CWidget::StartHighlight;
    void StartHighlight(bool animateWidget) override;
    void HighlighterEnded() override;

protected:
    // Update's work when something may move; apart, so that a settled panel's update saves no registers.
    [[gnu::noinline]] void UpdateUnsettled(float frameTime);
    virtual void OnAnimationStarted() {}
    virtual void OnAnimationEnded() { OnAnimationEnd(); }
    // The same moment under the name the game objects override.
    virtual void OnAnimationEnd() {}
    virtual void OnAnimationLooped() {}

    // The texture name after the build's movie overrides: the panel's own name, or resolved when a movie
    // override answers for it.
    const std::string& ResolveTextureName(std::string& resolved) const;
    // Makes the image on the panel; false when none could be made.
    bool CreateImage();
    // Hands the image the texture and the panel's settings, in the order a texture load gives them.
    void ApplyImageSettings(const std::string& texture);
    void ReleaseImage();
    // Shows the frame and writes the frame the image then stands on back into "Preview Frame".
    void ShowFrame(uint32_t frame);

    static SFieldHandle s_TextureField;
    static SFieldHandle s_BlendModeField;
    static SFieldHandle s_PreviewFrameField;
    static SFieldHandle s_LoopedField;

    std::string m_TextureName;
    int32_t m_BlendMode = 0;
    uint32_t m_PreviewFrame = 0;
    uint32_t m_SavedAnimationState = 0;
    std::shared_ptr<IGfxObject2D> m_Image;
    // The image as an animated-texture drawable, when it is one; only animated drawables play.
    IGfxImage2D* m_pAnimatedImage = nullptr;
    float m_DurationRatio = 1.0f;
    bool m_SkipOnFastForward = false;
};
} // namespace Tovra
