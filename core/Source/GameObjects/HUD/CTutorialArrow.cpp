#include "core/Source/GameObjects/HUD/CTutorialArrow.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CHitmapImage.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTutorialStartObject, 0)
TV_RTTI_IMPLEMENT(CGestureTutorialObject, 0)
TV_RTTI_IMPLEMENT(CLocationSwitcherTutorialObject, 0)
TV_RTTI_IMPLEMENT(CTutorialArrow, 0)

namespace
{
constexpr const char* kArrowTextureFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;"
                                        "All image formats (*.dds *.jpg *.jpeg *.png)";
constexpr const char* kButtonPlacement = "When defined, Ok/Cancel buttons will change positions automaticly";

SFieldHandle s_StartUVField;
SFieldHandle s_EndUVField;
SFieldHandle s_PivotUVField;
} // namespace

bool CTutorialStartObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Ok Button", &CTutorialStartObject::m_OkButton)) | FieldDescription(kButtonPlacement);
    type->AddField(CreateField("", "Cancel Button", &CTutorialStartObject::m_CancelButton)) |
        FieldDescription(kButtonPlacement);
    type->AddField(CreateField("", "Buttons Already Reversed", &CTutorialStartObject::m_ButtonsAlreadyReversed)) |
        FieldFlags(1);
    return true;
}

bool CGestureTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Gesture Names", &CGestureTutorialObject::m_GestureNames)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Pinch Type", &CGestureTutorialObject::m_PinchType)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Excluded Objects", &CGestureTutorialObject::m_ExcludedObjects)) |
        FieldDescription("Objects which should process all gestures during tutorial");
    type->AddField(SetFieldFlags(CreateField("Events", "OnGestureRecognized"), kFieldCustom));
    type->AddField(CreateField("", "Block If Dialog Opened", &CGestureTutorialObject::m_BlockIfDialogOpened)) |
        FieldDescription("If set to true gesture tutorial will not react on any events when any dialog is opened");
    return true;
}

bool CLocationSwitcherTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CTutorialArrow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Widgets", "Anchor", &CTutorialArrow::m_Anchor));
    type->AddField(CreateField("Widgets", "Target", &CTutorialArrow::m_Target));
    type->AddField(CreateField("Offsets", "Anchor", &CTutorialArrow::m_AnchorOffset));
    type->AddField(CreateField("Offsets", "Target", &CTutorialArrow::m_TargetOffset));
    type->AddField(CreateField("", "Texture", &CTutorialArrow::m_Texture)) | FieldFileFilter(kArrowTextureFilter);
    type->AddField(CreateField("", "Alpha Blend Mode", &CTutorialArrow::m_AlphaBlendMode)) | FieldFlags(0x40);
    s_StartUVField.Set(type->AddField(CreateField("Texture stretch", "Start UV", &CTutorialArrow::m_StartUV)));
    s_EndUVField.Set(type->AddField(CreateField("Texture stretch", "End UV", &CTutorialArrow::m_EndUV)));
    s_PivotUVField.Set(type->AddField(CreateField("", "Pivot UV", &CTutorialArrow::m_PivotUV)) |
                       FieldDescription("Used only while 'pivot in center' is off; setting it turns 'pivot in "
                                        "center' off. The pivot moves to where the texture shows this "
                                        "coordinate, the centre for scaling."));
    type->AddField(CreateField("Fader Settings", "Active", &CTutorialArrow::m_FaderActive));
    type->AddField(CreateField("Fader Settings", "Min Fade", &CTutorialArrow::m_MinFade));
    type->AddField(CreateField("Fader Settings", "Max Fade", &CTutorialArrow::m_MaxFade));
    type->AddField(CreateField("Fader Settings", "Randomize", &CTutorialArrow::m_FadeRandomize));
    type->AddField(CreateField("Fader Settings", "Frequency", &CTutorialArrow::m_FadeFrequency));
    type->AddField(CreateField("Fader Settings", "Phase shift", &CTutorialArrow::m_FadePhaseShift));
    type->AddField(CreateField("Fader Settings", "Damping time", &CTutorialArrow::m_FadeDampingTime));
    type->AddField(CreateField("Fader Settings", "Ampl Multipler", &CTutorialArrow::m_FadeAmplitudeMultiplier)) |
        FieldFlags(1);
    type->AddField(CreateField("Waver Settings", "Active", &CTutorialArrow::m_WaveActive));
    type->AddField(CreateField("Waver Settings", "Amplitude", &CTutorialArrow::m_WaveAmplitude));
    type->AddField(CreateField("Waver Settings", "Randomize", &CTutorialArrow::m_WaveRandomize));
    type->AddField(CreateField("Waver Settings", "Frequency", &CTutorialArrow::m_WaveFrequency));
    type->AddField(CreateField("Waver Settings", "Phase shift", &CTutorialArrow::m_WavePhaseShift));
    type->AddField(CreateField("Waver Settings", "Auto Change Time", &CTutorialArrow::m_WaveAutoChangeTime));
    type->AddField(CreateField("Waver Settings", "New Frequency", &CTutorialArrow::m_WaveNewFrequency));
    type->AddField(CreateField("Waver Settings", "New Amplitude", &CTutorialArrow::m_WaveNewAmplitude));
    type->AddField(CreateField("Waver Settings", "Amplitude Offset", &CTutorialArrow::m_WaveAmplitudeOffset));
    const std::pair<const char*, uint32_t> affected[] = {{"X", kWaveX},
                                                         {"Y", kWaveY},
                                                         {"Rotation", kWaveRotation},
                                                         {"Width", kWaveWidth},
                                                         {"Height", kWaveHeight},
                                                         {"Scale X", kWaveScaleX},
                                                         {"Scale Y", kWaveScaleY}};
    for (const auto& [name, bit] : affected)
        type->AddField(CreateFlagField("Waver Affected Fields", name, &CTutorialArrow::m_BoolFields, bit));
    type->AddField(CreateField("", "Affect", &CTutorialArrow::m_Affect)) | FieldFlags(1);
    type->AddField(CreateField("", "Ampl Multipler", &CTutorialArrow::m_WaverAmplitudeMultiplier)) | FieldFlags(1);
    type->AddField(CreateField("", "Original alpha", &CTutorialArrow::m_OriginalAlpha)) | FieldFlags(1);
    type->AddField(CreateField("", "Original scale", &CTutorialArrow::m_OriginalScale)) | FieldFlags(1);
    type->AddField(CreateField("", "Original saved", &CTutorialArrow::m_OriginalSaved)) | FieldFlags(1);
    return true;
}

float CTutorialArrow::TextureUAt(float x, float imageWidth) const
{
    // The caps are drawn at the texture's own width: there u follows x one to one; the middle stretches
    // the texture between "Start UV" and "End UV" over what the caps leave.
    const float width = GetWidth();
    const float startWidth = imageWidth * m_StartUV;
    const float endWidth = imageWidth * (1.0f - m_EndUV);
    if (x <= startWidth)
        return imageWidth > 0.0f ? x / imageWidth : 0.0f;
    if (width - x <= endWidth)
        return imageWidth > 0.0f ? 1.0f - (width - x) / imageWidth : 1.0f;
    const float middle = std::max(width - startWidth - endWidth, 1.0f);
    return m_StartUV + (x - startWidth) / middle * (m_EndUV - m_StartUV);
}

bool CTutorialArrow::IsPointInside(float x, float y)
{
    if (!GetLoadedHitmap() && !GetHitmapFile().empty())
        LoadHitmap();
    const std::shared_ptr<CHitmapImage>& hitmap = GetLoadedHitmap();
    if (!hitmap || m_Texture.empty())
        return false;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer || !renderer->GetImageSize(m_Texture, imageWidth, imageHeight))
        return false;
    const vec2 local = WorldToLocal(vec2{x, y}, true);
    const float width = GetWidth();
    const float height = GetHeight();
    if (local.x < 0.0f || local.x > width || local.y < 0.0f || local.y > height)
        return false;
    const float v = local.y / std::max(height, 1.0f);
    const float u = std::clamp(TextureUAt(local.x, static_cast<float>(imageWidth)), 0.0f, 1.0f);
    return hitmap->IsHit(u, v);
}

void CTutorialArrow::AddWaverChange(float duration, float frequency, float amplitude, uint32_t flags, float delay)
{
    m_WaverChanges.push_back(SWaverChange{duration, frequency, amplitude, flags, delay, 0, 0, false});
}
} // namespace Tovra
