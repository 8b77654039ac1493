#pragma once
// The tutorials' pop-ups and arrows as content stores them. A tutorial pop-up never takes clicks itself;
// its numbered targets of old files load into its "Targets" list. The arrow is one texture cut across its
// width into a start cap, a stretched middle and an end cap, hit only where its hitmap says so. Showing,
// skipping and the arrows' fader and waver come with the tutorials subsystem.

#include <cstdint>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/HUD/CHUD.h"

namespace Tovra
{
class CTutorialStartObject : public CTutorialObject
{
    TV_RTTI_CLASS(CTutorialStartObject, CTutorialObject)

private:
    reference_ptr<CWidget> m_OkButton;
    reference_ptr<CWidget> m_CancelButton;
    bool m_ButtonsAlreadyReversed = false;
};

class CGestureTutorialObject : public CTutorialObject
{
    TV_RTTI_CLASS(CGestureTutorialObject, CTutorialObject)

private:
    std::vector<int32_t> m_GestureNames;
    int32_t m_PinchType = 0;
    std::vector<reference_ptr<CWidget>> m_ExcludedObjects;
    bool m_BlockIfDialogOpened = false;
};

class CLocationSwitcherTutorialObject : public CTutorialObject
{
    TV_RTTI_CLASS(CLocationSwitcherTutorialObject, CTutorialObject)
};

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

    // Hit only where the hitmap shows the texture part drawn at that point.
    bool IsPointInside(float x, float y) override;
    // The horizontal texture coordinate drawn at x (0 .. the arrow's width) for a texture imageWidth wide.
    float TextureUAt(float x, float imageWidth) const;

    // A change of the waver's frequency and amplitude, queued for later.
    virtual void AddWaverChange(float duration, float frequency, float amplitude, uint32_t flags, float delay);
    size_t GetWaverChangeCount() const { return m_WaverChanges.size(); }

    void SetTexture(const std::string& texture) { m_Texture = texture; }
    void SetUVs(float start, float end)
    {
        m_StartUV = start;
        m_EndUV = end;
    }

private:
    struct SWaverChange
    {
        float m_Duration = 0.0f;
        float m_Frequency = 0.0f;
        float m_Amplitude = 0.0f;
        uint32_t m_Flags = 0;
        float m_Delay = 0.0f;
        uint32_t m_Elapsed = 0;
        uint32_t m_Reserved = 0;
        bool m_Started = false;
    };

    reference_ptr<CWidget> m_Anchor;
    reference_ptr<CWidget> m_Target;
    float m_AnchorOffset = 0.0f;
    float m_TargetOffset = 0.0f;
    std::string m_Texture;
    uint32_t m_AlphaBlendMode = 0;
    float m_StartUV = 0.0f;
    float m_EndUV = 1.0f;
    float m_PivotUV = 0.5f;
    bool m_FaderActive = false;
    float m_MinFade = 0.0f;
    float m_MaxFade = 1.0f;
    float m_FadeRandomize = 0.0f;
    float m_FadeFrequency = 0.0f;
    float m_FadePhaseShift = 0.0f;
    float m_FadeDampingTime = 0.0f;
    float m_FadeAmplitudeMultiplier = 1.0f;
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
    float m_WaverAmplitudeMultiplier = 1.0f;
    float m_OriginalAlpha = 1.0f;
    vec2 m_OriginalScale{1.0f, 1.0f};
    bool m_OriginalSaved = false;
    std::vector<SWaverChange> m_WaverChanges;
};
} // namespace Tovra
