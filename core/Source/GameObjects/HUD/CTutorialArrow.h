#pragma once
// An arrow drawn from one widget (its anchor) to another (its target), for instance from a tutorial's text to
// what the player has to touch, following both every frame. Its texture is cut across its width into a left
// cap at the anchor end, a middle stretched over the distance and a right cap at the target end, the caps
// at the texture's own width. A fader can pulse its alpha and a waver can wave its position, rotation, length
// or scale, each with a sum of three sines; only the arrow's visible pixels take clicks (its hitmap).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class IGfxAnimatedCustom2D;

class CTutorialArrow : public CWidget
{
    TV_RTTI_CLASS(CTutorialArrow, CWidget)

public:
    // Bits of the flag word: which values the waver moves.
    static constexpr uint32_t kWaveX = 0x4000;
    static constexpr uint32_t kWaveY = 0x8000;
    static constexpr uint32_t kWaveRotation = 0x10000;
    static constexpr uint32_t kWaveWidth = 0x20000;
    static constexpr uint32_t kWaveHeight = 0x40000;
    static constexpr uint32_t kWaveScaleX = 0x80000;
    static constexpr uint32_t kWaveScaleY = 0x100000;
    // The same values packed in "Affect".
    static constexpr uint32_t kAffectX = 1;
    static constexpr uint32_t kAffectY = 2;
    static constexpr uint32_t kAffectRotation = 4;
    static constexpr uint32_t kAffectWidth = 8;
    static constexpr uint32_t kAffectHeight = 0x10;
    static constexpr uint32_t kAffectScaleX = 0x20;
    static constexpr uint32_t kAffectScaleY = 0x40;

    // One vertex of the mesh as laid out: the position in the arrow's own pixels and the texture coordinate.
    struct SVertex
    {
        vec2 m_Position;
        vec2 m_UV;
    };
    static constexpr size_t kVertexCount = 8;

    CTutorialArrow();
    ~CTutorialArrow() override;

    void Update(float frameTime) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    // Hit only where the hitmap shows the texture part drawn at that point.
    bool IsPointInside(float x, float y) override;
    // The horizontal texture coordinate drawn at x (0 .. the arrow's width) for a texture imageWidth wide.
    float TextureUAt(float x, float imageWidth) const;

    virtual void AddWaverChange(float duration, float frequency, float amplitude, uint32_t flags, float delay);
    virtual void UpdateWaverChanges(float frameTime);
    virtual float GetWaverValue(float time, float amplitude);
    virtual void UpdateFader(float frameTime);
    // True when it moved one of the offsets the layout reads.
    virtual bool UpdateWaver(float frameTime);
    void RebuildMesh();

    size_t GetWaverChangeCount() const { return m_WaverChanges.size(); }
    const SVertex* GetVertices() const { return m_Vertices; }
    bool HasDrawable() const { return m_Drawable != nullptr; }
    uint32_t GetRebuildCount() const { return m_Rebuilds; }
    float GetWaverRotationOffset() const { return m_WaveRotation; }
    float GetWaverWidthOffset() const { return m_WaveWidth; }
    float GetFadeAmplitudeMultiplier() const { return m_FadeAmplitudeMultiplier; }
    float GetWaverFrequency() const { return m_WaveFrequency; }
    float GetWaverAmplitude() const { return m_WaveAmplitude; }
    float GetStartUV() const { return m_StartUV; }
    float GetEndUV() const { return m_EndUV; }
    float GetPivotUV() const { return m_PivotUV; }

    void SetEnds(const std::shared_ptr<CWidget>& anchor, const std::shared_ptr<CWidget>& target);
    void SetTexture(const std::string& texture) { m_Texture = texture; }
    void SetUVs(float start, float end)
    {
        m_StartUV = start;
        m_EndUV = end;
    }
    void SetPivotUV(float pivot) { m_PivotUV = pivot; }
    void SetOffsets(float anchor, float target)
    {
        m_AnchorOffset = anchor;
        m_TargetOffset = target;
    }

private:
    struct SWaverChange
    {
        float m_Remaining = 0.0f;
        float m_Frequency = 0.0f;
        float m_Amplitude = 0.0f;
        uint32_t m_Flags = 0;
        float m_Delay = 0.0f;
        float m_StartFrequency = 0.0f;
        float m_StartAmplitude = 0.0f;
        bool m_Started = false;
    };

    static float RandomPhase();
    void Initialise(bool loading);
    void RebuildAffect();
    bool GetTextureSize(float& width, float& height);
    void DropDrawable();

    reference_ptr<CWidget> m_Anchor;
    reference_ptr<CWidget> m_Target;
    float m_AnchorOffset = 0.0f;
    float m_TargetOffset = 0.0f;
    std::string m_Texture;
    uint32_t m_AlphaBlendMode = 1;
    float m_StartUV = 0.0f;
    float m_EndUV = 0.0f;
    float m_PivotUV = -1.0f;
    bool m_FaderActive = false;
    float m_MinFade = 0.0f;
    float m_MaxFade = 1.0f;
    float m_FadeRandomize = 0.0f;
    float m_FadeFrequency = 1.0f;
    float m_FadePhaseShift = 0.0f;
    float m_FadeDampingTime = 0.0f;
    float m_FadeAmplitudeMultiplier = 0.0f;
    // The waver's wave, in the order the wavers keep it.
    bool m_WaveActive = false;
    float m_WaveAmplitude = 0.0f;
    float m_WaveRandomize = 0.0f;
    float m_WaveFrequency = 0.0f;
    float m_WavePhaseShift = 0.0f;
    float m_WaveAutoChangeTime = 0.0f;
    float m_WaveNewFrequency = 0.0f;
    float m_WaveNewAmplitude = 0.0f;
    float m_WaveAmplitudeOffset = 0.0f;
    uint32_t m_Affect = 0;
    float m_WaverAmplitudeMultiplier = 0.0f;
    float m_OriginalAlpha = 1.0f;
    vec2 m_OriginalScale{1.0f, 1.0f};
    bool m_OriginalSaved = false;

    vec2 m_LastAnchor{0.0f, 0.0f};
    vec2 m_LastTarget{0.0f, 0.0f};
    std::shared_ptr<IGfxAnimatedCustom2D> m_Drawable;
    std::string m_DrawableTexture;
    std::string m_SizedTexture;
    vec2 m_TextureSize{0.0f, 0.0f};
    bool m_TextureSized = false;
    bool m_Rebuilding = false;
    // A setting of the arrow's own changed since the mesh was last laid.
    bool m_SettingsChanged = false;
    float m_FadePhaseA = 0.0f;
    float m_FadePhaseB = 0.0f;
    float m_FadeElapsed = 0.0f;
    float m_WavePhaseA = 0.0f;
    float m_WavePhaseB = 0.0f;
    float m_WaveTime = 0.0f;
    float m_CurrentAmplitude = 0.0f;
    float m_LastValue = 0.0f;
    float m_Blend = 0.0f;
    bool m_Initialised = false;
    float m_WaveX = 0.0f;
    float m_WaveY = 0.0f;
    float m_WaveWidth = 0.0f;
    float m_WaveHeight = 0.0f;
    float m_WaveScaleX = 0.0f;
    float m_WaveScaleY = 0.0f;
    float m_WaveRotation = 0.0f;
    std::vector<SWaverChange> m_WaverChanges;
    SVertex m_Vertices[kVertexCount];
    uint32_t m_Rebuilds = 0;
};
} // namespace Tovra
