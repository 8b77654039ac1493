/*
 * Lays a textured strip between two widgets and animates it. Each Update locks both ends, advances
 * the fader and the waver, and calls RebuildMesh when an end moved, a setting changed or a waver
 * offset moved. The fader writes alpha straight to the colour, while the waver only stores offsets
 * that the next RebuildMesh reads. RebuildMesh takes the end positions from m_LastAnchor and
 * m_LastTarget, so these must be set before it is called. Its writes to the widget's own
 * properties are kept out of OnPropertyChange by m_Rebuilding, and IsPointInside repeats the same
 * cap and middle split to turn a point into a texture coordinate.
 */
#include "core/Source/GameObjects/HUD/CTutorialArrow.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "core/Source/Objects/CHitmapImage.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTutorialArrow, 0)

namespace
{
constexpr const char* kArrowTextureFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;"
                                        "All image formats (*.dds *.jpg *.jpeg *.png)";

SFieldHandle s_StartUVField;
SFieldHandle s_EndUVField;
SFieldHandle s_PivotUVField;

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 2.0f * kPi;
// Degrees to radians as the arrows were tuned: with pi taken as 3.14.
constexpr float kWaverDegrees = 0.017444445f;
// The "FitWidescreen" bit of the widget's flag word.
constexpr uint32_t kFitWidescreenBit = 0x800000;

// Edited values are held in [0, 1]; a value that is no number becomes 0 (a clamp would keep it, and the
// change it announces would come back for ever).
float Clamp01(float value)
{
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

// The largest sum that sines weighted 1, R and R * R can reach is 1 + R + R * R, so multiplying by
// this keeps the wave in -1 .. 1. With R = 0.5 the peak is 1.75 and the factor about 0.571; R in
// [0, 1] keeps the divisor at 1 or more.
float Normaliser(float randomize)
{
    return 1.0f / (randomize + 1.0f + randomize * randomize);
}

float Length(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

CTutorialArrow::CTutorialArrow()
{
    // Its edges belong to it.
    m_OwnPointTest = true;
}

CTutorialArrow::~CTutorialArrow() = default;

bool CTutorialArrow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Widgets", "Anchor", &CTutorialArrow::m_Anchor));
    type->AddField(CreateField("Widgets", "Target", &CTutorialArrow::m_Target));
    type->AddField(CreateField("Offsets", "Anchor", &CTutorialArrow::m_AnchorOffset));
    type->AddField(CreateField("Offsets", "Target", &CTutorialArrow::m_TargetOffset));
    type->AddField(CreateField("", "Texture", &CTutorialArrow::m_Texture)) | FieldFileFilter(kArrowTextureFilter);
    type->AddField(CreateField("", "Alpha Blend Mode", &CTutorialArrow::m_AlphaBlendMode)) | FieldFlags(0x40);
    // The three UV fields are kept as handles because OnPropertyChange recognises them by identity
    // and announces them again when it corrects one through another.
    s_StartUVField.Set(type->AddField(CreateField("Texture stretch", "Start UV", &CTutorialArrow::m_StartUV)));
    s_EndUVField.Set(type->AddField(CreateField("Texture stretch", "End UV", &CTutorialArrow::m_EndUV)));
    s_PivotUVField.Set(type->AddField(CreateField("", "Pivot UV", &CTutorialArrow::m_PivotUV)) |
                       FieldDescription("Only used if 'pivot in center' is false. <br/> Will change 'pivot in "
                                        "center' to false. <br />Pivot will always be moved to place where "
                                        "texture part with given UV is displayed. This means that this point "
                                        "will be treated as center point when applying scale"));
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
    // These seven switches are bits of one word, m_BoolFields, which also carries the widget's
    // other flags. The waver never reads them here: RebuildAffect has to pack them into m_Affect
    // first.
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

bool CTutorialArrow::IsPointInside(float x, float y)
{
    // The hitmap is loaded at the first test that needs it. With a file named but not loading,
    // each later test tries again.
    if (!GetLoadedHitmap() && !GetHitmapFile().empty())
        LoadHitmap();
    const std::shared_ptr<CHitmapImage>& hitmap = GetLoadedHitmap();
    if (!hitmap || m_Texture.empty())
        return false;
    // The image's width is needed because the caps are measured in texture pixels, so without a
    // size the point cannot be mapped and counts as a miss.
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
    // Vertically the texture simply spans the height, so only u needs the three-part mapping. The
    // max keeps a height of 0 from dividing by zero.
    const float v = local.y / std::max(height, 1.0f);
    const float u = std::clamp(TextureUAt(local.x, static_cast<float>(imageWidth)), 0.0f, 1.0f);
    return hitmap->IsHit(u, v);
}

float CTutorialArrow::TextureUAt(float x, float imageWidth) const
{
    // The caps show their part of the texture one to one, the middle stretches "Start UV" .. "End UV"
    // over what the caps leave; the max(…, 1) keep a cap or middle of no width from dividing by zero.
    const float width = GetWidth();
    // With a width of 300, an image 100 wide, Start UV 0.2 and End UV 0.7 the caps are 20 and 30
    // pixels. Then x = 10 gives 0.1, x = 145 gives 0.2 + 125 / 250 * 0.5 = 0.45, and x = 285 lies
    // 15 from the right edge and gives 0.85.
    const float capL = imageWidth * m_StartUV;
    const float capR = imageWidth * (1.0f - m_EndUV);
    if (x <= capL)
        return x / std::max(capL, 1.0f) * m_StartUV;
    const float r = width - x;
    if (r <= capR)
        return 1.0f - r / std::max(capR, 1.0f) * (1.0f - m_EndUV);
    return m_StartUV + (x - capL) / std::max(width - capL - capR, 1.0f) * (m_EndUV - m_StartUV);
}

void CTutorialArrow::SetEnds(const std::shared_ptr<CWidget>& anchor, const std::shared_ptr<CWidget>& target)
{
    // Nothing is laid here: the next Update reads the new ends and compares their positions with
    // the last ones laid.
    m_Anchor = reference_ptr<CWidget>(anchor);
    m_Target = reference_ptr<CWidget>(target);
}

float CTutorialArrow::RandomPhase()
{
    // One of 10000 equal steps of a turn, from 0 up to but not including two pi; a remainder of
    // 2500 gives a quarter turn.
    return static_cast<float>(NiloRand() % 10000) / 10000.0f * kTwoPi;
}

// ---- Life ---------------------------------------------------------------------------------------------

void CTutorialArrow::OnLoad()
{
    CWidget::OnLoad();
    // Drawn at random so that arrows with the same settings do not pulse in step. These phases
    // matter only when Randomize is above 0, since they sit in the terms weighted by it.
    m_FadePhaseA = RandomPhase();
    m_FadePhaseB = RandomPhase();
    m_FadeAmplitudeMultiplier = Normaliser(m_FadeRandomize);
    Initialise(true);
}

void CTutorialArrow::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // When loading, the set-up is left to OnLoad, so that it runs after the base class has done
    // its own loading there.
    if (!loading)
        Initialise(false);
}

void CTutorialArrow::Initialise(bool loading)
{
    m_WaveX = m_WaveY = m_WaveWidth = m_WaveHeight = m_WaveScaleX = m_WaveScaleY = m_WaveRotation = 0.0f;
    // Captured once only. The fader overwrites the colour's alpha and the layout overwrites the
    // scale, so capturing again later would take an animated value for the original one.
    if (!m_OriginalSaved)
    {
        m_OriginalAlpha = GetColor().a;
        m_OriginalScale = GetScale();
        m_OriginalSaved = true;
    }
    if (!m_Initialised)
    {
        // Puts back the alpha from before any fading, in case the colour was stored in the middle
        // of a pulse.
        if (loading)
        {
            color value = GetColor();
            value.a = m_OriginalAlpha;
            SetColor(value);
        }
        // The same time serves as delay and as duration, and flags 3 change both frequency and
        // amplitude. With a time of 2 the waver keeps its first settings for 2, then blends to the
        // new ones over another 2. Being inside the m_Initialised test, this is queued once
        // however often Initialise runs.
        if (m_WaveAutoChangeTime != 0.0f)
            AddWaverChange(m_WaveAutoChangeTime, m_WaveNewFrequency, m_WaveNewAmplitude, 3, m_WaveAutoChangeTime);
    }
    m_WavePhaseA = RandomPhase();
    m_WavePhaseB = RandomPhase();
    m_Initialised = true;
    // Matching the two here keeps the first UpdateWaver from seeing a changed amplitude and
    // starting a blend from nothing.
    m_CurrentAmplitude = m_WaveAmplitude;
}

void CTutorialArrow::Update(float frameTime)
{
    CWidget::Update(frameTime);
    std::shared_ptr<CWidget> anchor = m_Anchor.lock();
    std::shared_ptr<CWidget> target = m_Target.lock();
    // Without both ends and a texture the fader and waver clocks stand still too, so the animation
    // goes on from where it stopped once they are back.
    if (!anchor || !target || m_Texture.empty())
        return;
    UpdateFader(frameTime);
    // Called before the test below, not inside it, so that the waver's clock advances also in
    // frames where a moved end alone would force the rebuild.
    const bool changed = UpdateWaver(frameTime);
    const vec2 anchorAt = anchor->GetPositionAbsolute();
    const vec2 targetAt = target->GetPositionAbsolute();
    if (changed || m_SettingsChanged || anchorAt.x != m_LastAnchor.x || anchorAt.y != m_LastAnchor.y || targetAt.x != m_LastTarget.x ||
        targetAt.y != m_LastTarget.y)
    {
        m_LastAnchor = anchorAt;
        m_LastTarget = targetAt;
        RebuildMesh();
    }
}

// ---- Layout -------------------------------------------------------------------------------------------

bool CTutorialArrow::GetTextureSize(float& width, float& height)
{
    // Asked at every rebuild: the renderer's look-up by name runs only for a name not asked before.
    if (m_Texture.empty())
        return false;
    // The answer is cached under the texture's name. With no renderer nothing is cached, so the
    // question is asked again at the next rebuild.
    if (m_SizedTexture != m_Texture)
    {
        int32_t w = 0;
        int32_t h = 0;
        std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
        if (!renderer)
            return false;
        // A picture that is not there now will not be later: its answer is kept as well.
        m_TextureSized = renderer->GetImageSize(m_Texture, w, h);
        m_SizedTexture = m_Texture;
        m_TextureSize = vec2{static_cast<float>(w), static_cast<float>(h)};
    }
    width = m_TextureSize.x;
    height = m_TextureSize.y;
    return m_TextureSized;
}

void CTutorialArrow::DropDrawable()
{
    // The widget's own hold on the drawable has to go as well as this one. The next RebuildMesh
    // then finds none and builds a new one with its quads.
    if (m_Drawable)
        RemoveGfx(std::dynamic_pointer_cast<IGfxObject2D>(m_Drawable));
    m_Drawable.reset();
}

void CTutorialArrow::RebuildMesh()
{
    // A negative Pivot UV stands for a centred pivot, which is also the default of -1.
    if (m_PivotUV < 0.0f)
        SetPivotInCenter(true);
    m_Rebuilding = true;
    m_SettingsChanged = false;
    // Clears the mark on every way out, including the early returns below. A mark left set would
    // make OnPropertyChange ignore all later edits.
    struct SClearMark
    {
        bool& m_Mark;
        ~SClearMark() { m_Mark = false; }
    } clearMark{m_Rebuilding};

    if (!m_Anchor.lock() || !m_Target.lock() || m_Texture.empty())
    {
        DropDrawable();
        return;
    }
    // The first layout fills a new drawable between Begin and End, quads included. Later ones only
    // rewrite the vertices between BeginUpdate and EndUpdate.
    const bool created = !m_Drawable;
    if (created)
    {
        m_Drawable = std::dynamic_pointer_cast<IGfxAnimatedCustom2D>(AddAnimatedCustom2D());
        if (!m_Drawable)
            return;
    }
    IGfxAnimatedCustom2D& drawable = *m_Drawable;
    // A texture is looked up by its name: only a new name is handed over.
    if (created || m_DrawableTexture != m_Texture)
    {
        drawable.SetTexture(m_Texture);
        m_DrawableTexture = m_Texture;
    }
    drawable.SetColor(GetColor());
    drawable.SetBlendMode(static_cast<int32_t>(m_AlphaBlendMode));
    drawable.SetVisible(IsVisible());
    if (created)
    {
        drawable.SetFrame(0);
        drawable.Play(true);
        drawable.Reserve(1, static_cast<uint32_t>(kVertexCount), 6);
        drawable.Begin(1);
    }
    else
    {
        drawable.BeginUpdate();
    }

    // The length is measured with the arrow's own scale at 1, so that a waving scale does not feed
    // back into the stretch. The old scale is put back before the size is set.
    const vec2 scale = GetScale();
    SetScale(vec2{1.0f, 1.0f});
    const float S = m_StartUV;
    const float E = m_EndUV;
    const float P = m_PivotUV;
    const vec2 v{m_LastTarget.x - m_LastAnchor.x, m_LastTarget.y - m_LastAnchor.y};
    const float len = Length(WorldVectorToLocal(v));
    const float worldLen = Length(v);
    float w = 0.0f;
    float h = 0.0f;
    GetTextureSize(w, h);
    const float capL = w * S;
    const float capR = w * (1.0f - E);
    // With a texture 100 wide, Start UV 0.2 and End UV 0.7 the caps take 20 + 30 = 50 pixels.
    // Offsets of 10 and 10 then make 70 the shortest distance at which the arrow fits between its
    // ends.
    const float caps = w * (S + 1.0f - E);
    const float minLen = m_AnchorOffset + caps + m_TargetOffset;
    // An anchor on its target has no direction: the arrow then points along x.
    const vec2 d = worldLen > 0.0f ? vec2{v.x / worldLen, v.y / worldLen} : vec2{1.0f, 0.0f};
    float stretch = 0.0f;
    float pv = 0.0f;
    vec2 position{};
    // The second condition matters when caps and offsets are all 0: a length of 0 would pass the
    // first one and then be divided by.
    if (len >= minLen && len > 0.0f)
    {
        // The middle takes whatever distance the caps and offsets leave. With the 70 above and a
        // length of 270 it is 200 pixels, plus the waver's width offset.
        stretch = m_WaveWidth + (len - minLen);
        if (P < S)
        {
            pv = caps * P;
        }
        else
        {
            const float m = (P < E && E - S > 0.0f) ? stretch * (E - P) / (E - S) : stretch;
            pv = caps * S + m;
            if (P > E)
                pv += (P - E) * caps;
        }
        const float total = stretch + caps;
        // The centre of the span between the two offsets. A length of 290 with offsets 10 and 30
        // leaves 10 .. 260, so f is 250 / 2 + 10 = 135. A width offset does not enter here, so a
        // centred arrow grows equally at both ends.
        float f = (len - m_AnchorOffset - m_TargetOffset) / 2.0f + m_AnchorOffset;
        if (P > 0.0f && total != 0.0f)
            f = m_AnchorOffset + (len - m_AnchorOffset - m_TargetOffset) * pv / total;
        // f is a distance in the arrow's own pixels; the same fraction of the world vector.
        position = vec2{m_LastAnchor.x + v.x * f / len, m_LastAnchor.y + v.y * f / len};
    }
    else
    {
        // The ends are too close for the arrow to fit. The caps keep their size and the arrow
        // reaches past its ends: caps of 50 over a length of 40 without offsets stick out 5 at
        // each end when the pivot is centred.
        stretch = m_WaveWidth;
        // The offsets are in the arrow's own pixels but are applied along a world direction. A
        // world length of 80 that measures 40 locally doubles them; with both ends on one point
        // there is no ratio to take and 1 is used.
        const float toWorld = len > 0.0f ? worldLen / len : 1.0f;
        const vec2 start{m_LastAnchor.x + d.x * m_AnchorOffset * toWorld,
                         m_LastAnchor.y + d.y * m_AnchorOffset * toWorld};
        const vec2 end{m_LastTarget.x - d.x * m_TargetOffset * toWorld,
                       m_LastTarget.y - d.y * m_TargetOffset * toWorld};
        pv = caps * P;
        if (P <= 0.0f)
            position = vec2{(start.x + end.x) / 2.0f, (start.y + end.y) / 2.0f};
        else
            position = vec2{start.x + P * (end.x - start.x), start.y + P * (end.y - start.y)};
    }
    // For ends on the same point atan2 gives 0, which agrees with the direction along x chosen
    // above.
    const float angle = std::atan2(v.y, v.x) + m_WaveRotation;
    const float L = stretch + caps;

    SetScale(scale);
    // The size first: a centred pivot follows the size, and the point placed below is the pivot's.
    SetWidth(L);
    SetHeight(h);
    // Set explicitly only for a positive Pivot UV. Otherwise the pivot is left to the widget, in
    // keeping with the middle point chosen above for that case.
    if (P > 0.0f)
        SetPivot(vec2{pv, h / 2.0f});
    SetPositionAbsolute(position);
    SetRotationAbsolute(angle);
    // Built from the original scale, never from the current one; adding to the current scale would
    // pile the wave up with every rebuild.
    SetScale(vec2{m_OriginalScale.x + m_WaveScaleX, m_OriginalScale.y + m_WaveScaleY});

    // These offsets move the vertices inside the widget, not the widget itself. They therefore
    // turn with it: x waves along the arrow and y across it.
    const float ox = m_WaveX;
    const float oy = m_WaveY;
    // Vertices 0 to 3 are the left cap and 4 to 7 the right cap, each going round from its first
    // corner at y = oy. With caps of 20 and 30 and a length of 250, the cuts fall at x = 0, 20,
    // 220 and 250.
    m_Vertices[0] = {{ox, oy}, {0.0f, 0.0f}};
    m_Vertices[1] = {{ox + capL, oy}, {S, 0.0f}};
    m_Vertices[2] = {{ox + capL, oy + h}, {S, 1.0f}};
    m_Vertices[3] = {{ox, oy + h}, {0.0f, 1.0f}};
    m_Vertices[4] = {{ox + L - capR, oy}, {E, 0.0f}};
    m_Vertices[5] = {{ox + L, oy}, {1.0f, 0.0f}};
    m_Vertices[6] = {{ox + L, oy + h}, {1.0f, 1.0f}};
    m_Vertices[7] = {{ox + L - capR, oy + h}, {E, 1.0f}};
    for (const SVertex& vertex : m_Vertices)
    {
        drawable.AddVertex(vertex.m_Position.x, vertex.m_Position.y);
        drawable.AddTexCoord(vertex.m_UV.x, vertex.m_UV.y);
    }
    if (created)
    {
        // The middle quad has no vertices of its own: it borrows 1 and 2 from the left cap and 4
        // and 7 from the right, so it follows them when they move. The indices stay the same for
        // good, which is why updates leave them out.
        drawable.AddQuad(0, 1, 2, 3);
        drawable.AddQuad(1, 4, 7, 2);
        drawable.AddQuad(4, 5, 6, 7);
        drawable.End();
    }
    else
    {
        drawable.EndUpdate();
    }
    ++m_Rebuilds;
}

// ---- Fader and waver ----------------------------------------------------------------------------------

void CTutorialArrow::UpdateFader(float frameTime)
{
    // Stays off in the editor, where a pulse would overwrite the alpha being edited.
    if (IsInEditor() || !m_FaderActive || m_FadeFrequency == 0.0f)
        return;
    float range = m_MaxFade - m_MinFade;
    // The swing shrinks in a straight line as time passes: with a damping time of 4, an elapsed
    // time of 1 leaves 0.75 of it. As the wave is built up from Min Fade, the alpha sinks towards
    // that value and is then left alone.
    if (m_FadeDampingTime != 0.0f)
    {
        if (m_FadeElapsed > m_FadeDampingTime)
            return;
        range *= 1.0f - m_FadeElapsed / m_FadeDampingTime;
    }
    if (range <= 0.0f)
        return;
    m_FadeElapsed += frameTime;
    const float phi = kTwoPi * (m_FadeElapsed * m_FadeFrequency + m_FadePhaseShift);
    // Three sines at full, half and about a third of the speed, weighted 1, R and R * R. With R =
    // 0 a plain sine remains; a larger R makes the pulse less regular.
    const float R = m_FadeRandomize;
    const float wave =
        std::sin(phi) + R * std::sin(m_FadePhaseA + 0.5f * phi) + R * R * std::sin(m_FadePhaseB + 0.33333f * phi);
    color value = GetColor();
    // Maps a wave of -1 .. 1 onto Min Fade .. Max Fade. With 0.2 and 0.8 and no damping, -1 gives
    // 0.2, 0 gives 0.5 and 1 gives 0.8.
    value.a = ((wave * m_FadeAmplitudeMultiplier + 1.0f) * 0.5f) * range + m_MinFade;
    SetColor(value);
    // A new colour needs no new layout, so it goes to the drawable directly and a pulsing arrow
    // that stands still is not rebuilt.
    if (m_Drawable)
        m_Drawable->SetColor(value);
}

float CTutorialArrow::GetWaverValue(float time, float amplitude)
{
    // The time passed in already counts periods, because UpdateWaver multiplies by the frequency
    // as it adds up. Frequency must not be applied again here.
    const float phi = kTwoPi * (m_WavePhaseShift + time);
    const float R = m_WaveRandomize;
    const float wave =
        std::sin(phi) + R * std::sin(m_WavePhaseA + 0.5f * phi) + R * R * std::sin(m_WavePhaseB + 0.33333f * phi);
    return wave * m_WaverAmplitudeMultiplier * amplitude + m_WaveAmplitudeOffset;
}

bool CTutorialArrow::UpdateWaver(float frameTime)
{
    if (frameTime <= 0.0f || IsInEditor() || !m_WaveActive)
        return false;
    const float previous = m_WaveTime;
    // Summing the steps keeps the phase continuous when the frequency changes. Multiplying the
    // whole elapsed time instead would make the wave jump: at time 10, going from 1 to 1.1 would
    // skip a full period.
    m_WaveTime += frameTime * m_WaveFrequency;
    // Runs before the amplitude test so that a queued change is noticed in the same frame. A
    // changed frequency counts only from the next frame, as the time has already been advanced.
    UpdateWaverChanges(frameTime);
    if (m_WaveAmplitude != m_CurrentAmplitude && m_Initialised)
    {
        m_CurrentAmplitude = m_WaveAmplitude;
        // A blend already under way is not restarted, so an amplitude that changes every frame
        // does not hold it at 1.
        if (m_Blend == 0.0f)
            m_Blend = 1.0f;
    }
    if (m_WaveAmplitude != m_CurrentAmplitude)
        return false;
    float value = 0.0f;
    if (m_Blend == 0.0f)
    {
        value = GetWaverValue(m_WaveTime, m_WaveAmplitude);
    }
    else
    {
        const float old = GetWaverValue(previous, m_WaveAmplitude);
        const float now = GetWaverValue(m_WaveTime, m_WaveAmplitude);
        // At a blend of 1 the wave goes on from the value last shown, adding only this frame's
        // step, so a new amplitude causes no jump. With a last value of 3, an old value of 8 and a
        // new one of 9, it shows 4. As the blend falls, the true value takes over.
        value = (1.0f - m_Blend) * now + m_Blend * (now - old + m_LastValue);
        if (m_Blend <= 0.01f || std::fabs(value - now) < 0.01f)
            m_Blend = 0.0f;
        else if ((value > m_LastValue && value < now) || (value < m_LastValue && value > now))
            m_Blend *= 0.9995f;
    }
    m_LastValue = value;
    // During fast forward the clock, the queued changes and the last value have already moved on;
    // only the offsets and the rebuild are held back.
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (hierarchy && hierarchy->IsFastForwarding())
        return false;
    // The layout is laid again only when an offset it reads moved: a waver that affects nothing (or one
    // whose frequency holds its value) would rebuild the same mesh every frame. An offset that is no
    // number never equals itself, and is laid every frame as before.
    const float before[] = {m_WaveX,      m_WaveY,      m_WaveRotation, m_WaveWidth,
                            m_WaveHeight, m_WaveScaleX, m_WaveScaleY};
    const bool x = (m_Affect & kAffectX) != 0;
    const bool y = (m_Affect & kAffectY) != 0;
    // X and Y are written as a pair: when just one is affected, the other is reset to 0. When
    // neither is, both keep what they had. The scale offsets below work the same way.
    if (x || y)
    {
        m_WaveX = x ? value : 0.0f;
        m_WaveY = y ? value : 0.0f;
    }
    if ((m_Affect & kAffectRotation) != 0)
        m_WaveRotation = value * kWaverDegrees;
    if ((m_Affect & kAffectWidth) != 0)
        m_WaveWidth = value;
    if ((m_Affect & kAffectHeight) != 0)
        m_WaveHeight = value;
    const bool sx = (m_Affect & kAffectScaleX) != 0;
    const bool sy = (m_Affect & kAffectScaleY) != 0;
    if (sx || sy)
    {
        m_WaveScaleX = sx ? value : 0.0f;
        m_WaveScaleY = sy ? value : 0.0f;
    }
    const float after[] = {m_WaveX,      m_WaveY,      m_WaveRotation, m_WaveWidth,
                           m_WaveHeight, m_WaveScaleX, m_WaveScaleY};
    for (size_t i = 0; i < std::size(after); ++i)
    {
        if (!(after[i] == before[i]))
            return true;
    }
    return false;
}

void CTutorialArrow::AddWaverChange(float duration, float frequency, float amplitude, uint32_t flags, float delay)
{
    // The duration goes into m_Remaining, and the start values are placeholders until the delay
    // has run out. Flag 1 selects the frequency and flag 2 the amplitude.
    m_WaverChanges.push_back(SWaverChange{duration, frequency, amplitude, flags, delay, 0.0f, 0.0f, false});
}

void CTutorialArrow::UpdateWaverChanges(float frameTime)
{
    // The index moves on only when the entry stays, since an erase brings the next one to the same
    // place. Where running changes overlap on one value, the later entry wins.
    for (size_t i = 0; i < m_WaverChanges.size();)
    {
        SWaverChange& change = m_WaverChanges[i];
        if (!change.m_Started)
        {
            change.m_Delay -= frameTime;
            if (change.m_Delay > 0.0f)
            {
                ++i;
                continue;
            }
            // Taken when the change starts, not when it was queued, so that it carries on from
            // whatever earlier changes have left.
            change.m_StartAmplitude = m_WaveAmplitude;
            change.m_StartFrequency = m_WaveFrequency;
            change.m_Started = true;
            // From now on the delay field holds the change's whole length.
            change.m_Delay = change.m_Remaining;
        }
        change.m_Remaining -= frameTime;
        const float total = change.m_Delay;
        // The share of the change that is done. With a length of 2 and 0.5 left it is 0.75, which
        // takes an amplitude from 4 to 8 as far as 7. A length of 0 is done at once, and the cap
        // at 1 makes the last frame land on the end value instead of passing it.
        const float d = total == 0.0f ? 1.0f : std::min(1.0f - change.m_Remaining / total, 1.0f);
        if ((change.m_Flags & 2u) != 0)
            m_WaveAmplitude = (1.0f - d) * change.m_StartAmplitude + d * change.m_Amplitude;
        if ((change.m_Flags & 1u) != 0)
            m_WaveFrequency = (1.0f - d) * change.m_StartFrequency + d * change.m_Frequency;
        if (change.m_Remaining <= 0.0f)
            m_WaverChanges.erase(m_WaverChanges.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

// ---- Editing ------------------------------------------------------------------------------------------

void CTutorialArrow::RebuildAffect()
{
    const std::pair<uint32_t, uint32_t> bits[] = {{kWaveX, kAffectX},           {kWaveY, kAffectY},
                                                  {kWaveRotation, kAffectRotation}, {kWaveWidth, kAffectWidth},
                                                  {kWaveHeight, kAffectHeight}, {kWaveScaleX, kAffectScaleX},
                                                  {kWaveScaleY, kAffectScaleY}};
    // Built from zero so that a switch turned off also disappears. With X and Rotation on, the
    // result is 1 | 4 = 5.
    m_Affect = 0;
    for (const auto& [flag, affect] : bits)
    {
        if ((m_BoolFields & flag) != 0)
            m_Affect |= affect;
    }
}

void CTutorialArrow::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    // The layout's own writes (size, pivot, place, turn, scale) change none of the arrow's settings.
    if (m_Rebuilding)
        return;
    // Only the layout hands the arrow's own settings to its mesh: one changed while the game runs (a script, the
    // console) is laid at the next frame, not only when a waver or an end moves. The editor lays it at once.
    if (field != nullptr && field->GetClassTypeInfoPtr() == CTutorialArrow::GetStaticTypeInfoPtr())
        m_SettingsChanged = true;
    if (field)
    {
        const std::string_view name = field->GetName();
        // The name "Randomize" belongs to both the fader and the waver, so an edit of either runs
        // this branch and the waver's one below. Clamping and normalising a second time changes
        // nothing.
        if (name == "Min Fade" || name == "Max Fade" || name == "Randomize")
        {
            m_MinFade = Clamp01(m_MinFade);
            m_MaxFade = Clamp01(m_MaxFade);
            m_FadeRandomize = Clamp01(m_FadeRandomize);
            m_FadeAmplitudeMultiplier = Normaliser(m_FadeRandomize);
        }
        // Choosing a positive pivot switches centring off, and the branch below does the reverse
        // with -1. That -1 fails this test, so the two do not keep undoing each other.
        if (field == s_PivotUVField.m_Field.lock().get() && m_PivotUV > 0.0f)
        {
            m_PivotUV = std::min(m_PivotUV, 1.0f);
            SetPivotInCenter(false);
        }
        if (name == "Pivot In Center" && IsPivotInCenter())
        {
            m_PivotUV = -1.0f;
            NotifyFieldChanged(s_PivotUVField);
        }
        if (field == s_StartUVField.m_Field.lock().get())
        {
            const float clamped = Clamp01(m_StartUV);
            // Announced only when the value really changed; announcing an unchanged one would lead
            // back here without end.
            if (clamped != m_StartUV)
            {
                m_StartUV = clamped;
                NotifyFieldChanged(s_StartUVField);
            }
            // Start and End may meet but not cross, and the field just edited pushes the other:
            // Start 0.8 with End 0.5 moves End to 0.8. The End branch mirrors this.
            if (m_StartUV > m_EndUV)
            {
                m_EndUV = m_StartUV;
                NotifyFieldChanged(s_EndUVField);
            }
        }
        if (field == s_EndUVField.m_Field.lock().get())
        {
            const float clamped = Clamp01(m_EndUV);
            if (clamped != m_EndUV)
            {
                m_EndUV = clamped;
                NotifyFieldChanged(s_EndUVField);
            }
            if (m_EndUV < m_StartUV)
            {
                m_StartUV = m_EndUV;
                NotifyFieldChanged(s_StartUVField);
            }
        }
        if (name == "Amplitude")
            m_WaverAmplitudeMultiplier = Normaliser(m_WaveRandomize);
        if (name == "Randomize")
        {
            m_WaveRandomize = Clamp01(m_WaveRandomize);
            m_WaverAmplitudeMultiplier = Normaliser(m_WaveRandomize);
        }
    }
    // Done for any change, a null field included, because the waver sees its switches only through
    // m_Affect.
    RebuildAffect();
    m_BoolFields |= kFitWidescreenBit;
    if (IsInEditor() && !m_Rebuilding)
        RebuildMesh();
}
} // namespace Tovra
