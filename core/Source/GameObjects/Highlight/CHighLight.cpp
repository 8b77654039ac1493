/*
 * Runs a highlight: an overlay the size of the scene's native resolution with a square spot in it,
 * an optional label typed out letter by letter, and a follow mode in which the spot is a
 * flashlight trailing the pointer. Invoke starts a run; Update calls Tick, which carries it
 * through waiting, fading in, typing, showing and fading out until DoHideHighlight restores the
 * parent, the inventory and the idle state. m_Active spans the whole run, while m_Waiting,
 * m_FadingIn and m_FadingOut pick the phase. In follow mode the input callbacks record a target in
 * local units, and FlashlightTick moves the spot on a later frame. The overlay must exist before
 * its mesh or colour is updated; without one those methods return early.
 */
#include "core/Source/GameObjects/Highlight/CHighLight.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/GameObjects/HUD/CComment.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHighLight, 0)

namespace
{
// Long enough to finish typing or an ordinary fade in one step; IsAnimating also reports it as the
// time remaining.
constexpr float kHighlightLongStep = 1000.0f;
// Bounds the loop in StartHiding: 100 steps of 1000 cover fades of up to about 100000 time units.
constexpr int32_t kHighlightFinishPasses = 100;
constexpr int32_t kHighlightFastForwardPasses = 10;
constexpr int32_t kRightMouseKey = 2;
const vec2 kHighlightDefaultCentre{512.0f, 384.0f};

// The hint system's point for a running flashlight; main thread only.
struct SPendingFlashlightPoint
{
    vec2 point{0.0f, 0.0f};
    // Stays true until FlashlightTick takes the point, so a request made between two frames is not
    // lost.
    bool set = false;
};

// One slot serves all highlights: the next active one to tick takes the point and clears it, and a
// newer request overwrites one still waiting.
SPendingFlashlightPoint& PendingFlashlightPoint()
{
    static SPendingFlashlightPoint pending;
    return pending;
}

// Event fields have no member behind them. The name must match the string given to FireActions
// exactly, since nothing else ties the two together.
void AddHighlightEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

// Tries the text as a locale entry first and expands it as free text only if that lookup fails.
// Empty text, or a missing locale system, gives the input back unchanged.
std::string LocalizedHighlightText(const std::string& text)
{
    std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem;
    if (!locale || text.empty())
        return text;
    std::string out;
    if (locale->GetText(text.c_str(), out))
        return out;
    return locale->ExpandText(text);
}

float HighlightLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Null when there is no hierarchy input, so callers test the result before they add or remove a
// listener.
std::shared_ptr<IWidgetsInputManager> HighlightInputManager()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}
} // namespace

// The field names are also compared as strings in OnPropertyChange, so a rename here has to be
// made there too. Old names that are no longer registered are handled by LoadMissingField.
bool CHighLight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target", &CHighLight::m_Target));
    type->AddField(CreateField("", "Offset", &CHighLight::m_Offset));
    type->AddField(CreateField("", "Radius", &CHighLight::m_Radius));
    type->AddField(CreateField("", "Show Speed", &CHighLight::m_ShowSpeed));
    type->AddField(CreateField("", "Text enter delay", &CHighLight::m_TextEnterDelay));
    type->AddField(CreateField("", "Show time", &CHighLight::m_ShowTime));
    type->AddField(CreateField("", "Max alpha", &CHighLight::m_MaxAlpha));
    type->AddField(CreateField("", "Delay time", &CHighLight::m_DelayTime));
    type->AddField(CreateField("", "Label", &CHighLight::m_Label));
    type->AddField(CreateField("", "Background texture", &CHighLight::m_BackgroundTexture)) |
        FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Spot texture", &CHighLight::m_SpotTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Fade time", &CHighLight::m_FadeTime));
    type->AddField(CreateField("", "Follow the cursor", &CHighLight::m_FollowCursor));
    type->AddField(CreateField("", "Move HL to HUD", &CHighLight::m_MoveToHUD));
    type->AddField(CreateField("", "Flashlight Spot", &CHighLight::m_FlashlightSpot));
    type->AddField(CreateField("", "Catch input", &CHighLight::m_CatchInput));
    type->AddField(CreateField("", "Flashlight follow Speed", &CHighLight::m_FollowSpeed));
    // Registered although it is run state: EnterLocation looks at it to restart a highlight that
    // was saved while running.
    type->AddField(SetFieldFlags(CreateField("", "HL Active", &CHighLight::m_Active), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "ParentObject", &CHighLight::m_PreviousParent), kFieldReadOnly));
    for (const char* event : {"DoFlashlightDrop", "OnShow", "OnHLFinished", "OnDropFlashlight",
                              "OnFlashlightReachTarget", "OnFlashlightTargetOutOfReach"})
        AddHighlightEvent(type, event);
    // EnterLocation connects the inventory trigger to this function by its name, so it must stay
    // registered under this string.
    type->AddFunction(CreateFunction("OnAnyItemSelected", &CHighLight::OnAnyItemSelected));
    return true;
}

CHighLight::CHighLight()
{
    m_BoolFields |= kFirstEnterLeaveBit;
}

CHighLight::~CHighLight() = default;

// ---- Fields and small queries ----------------------------------------------------------------------------

float CHighLight::GetFullAlpha() const
{
    // A background texture is shown fully opaque and the Max alpha setting is ignored.
    if (!m_BackgroundTexture.empty())
        return 1.0f;
    // Scales 0..255 to 0..1, so 128 gives about 0.5. The clamp keeps the result in range even
    // before OnLoad has corrected the field.
    return static_cast<float>(std::clamp(m_MaxAlpha, 0, 255)) / 255.0f;
}

void CHighLight::SetTarget(const std::shared_ptr<CWidget>& target)
{
    m_Target = reference_ptr<CWidget>(target);
}

void CHighLight::SetLabel(const std::shared_ptr<CBaseLabel>& label)
{
    m_Label = reference_ptr<CBaseLabel>(label);
}

void CHighLight::SetFlashlightSpot(const std::shared_ptr<CHierarchyObject2D>& spot)
{
    m_FlashlightSpot = reference_ptr<CHierarchyObject2D>(spot);
}

// Finds the nearest scene above this object, or null. The result is a plain pointer that keeps
// nothing alive, so use it at once and don't store it; moving the highlight to the HUD can change
// the answer.
CBaseScene2D* CHighLight::OwnScene()
{
    std::shared_ptr<CHierarchyObject> scene = FindAncestorOfType(CBaseScene2D::GetStaticTypeInfoPtr());
    return static_cast<CBaseScene2D*>(scene.get());
}

vec2 CHighLight::NativeSize()
{
    if (CBaseScene2D* scene = OwnScene())
        return scene->GetNativeResolution();
    const SScreenSize native = CProject::GetNativeResolution();
    return vec2{static_cast<float>(native.m_Width), static_cast<float>(native.m_Height)};
}

// The scene position of the view's top left corner, so that an overlay placed there covers the
// view even when the scene is scrolled.
vec2 CHighLight::ScreenOrigin()
{
    if (CBaseScene2D* scene = OwnScene())
        return scene->ViewToScene(vec2{0.0f, 0.0f});
    return vec2{0.0f, 0.0f};
}

// Callbacks that receive their own position subtract the two variants to get the drag offset
// alone: with the pointer at (300, 200) and an offset of (0, -40), true gives (300, 160), false
// gives (300, 200), and the difference is (0, -40).
vec2 CHighLight::PointerPosition(bool withDragOffset) const
{
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    vec2 pointer = input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
    if (ISceneEnvironment* environment = SceneServices().m_Environment; withDragOffset && environment != nullptr)
        pointer = pointer + environment->GetDragOffset();
    return pointer;
}

// Must pass the same flag as ScreenOf, or a point sent there and back would shift. BuildSpotMesh
// passes true instead, because its vertices are measured from the corner.
vec2 CHighLight::LocalOf(const vec2& screen)
{
    return WorldToLocal(screen, false);
}

vec2 CHighLight::ScreenOf(const vec2& local)
{
    return LocalToWorld(local, false);
}

bool CHighLight::IsZoomOpen() const
{
    return CZoomScene::IsZoomOpen();
}

vec2 CHighLight::GetSpotCenter()
{
    // While following, the target is the thing to be found and not the centre of the spot: the
    // spot object decides, or the pointer if there is none.
    if (m_FollowCursor)
    {
        if (std::shared_ptr<CHierarchyObject2D> spot = m_FlashlightSpot.lock())
            return spot->GetPositionAbsolute();
        return PointerPosition(true);
    }
    if (std::shared_ptr<CWidget> target = m_Target.lock())
        return target->GetPositionAbsolute();
    return kHighlightDefaultCentre;
}

// ---- Overlay
// -----------------------------------------------------------------------------------------------

void CHighLight::BuildSpotMesh(bool create)
{
    if (!m_Overlay)
        return;
    // The mesh has a fixed layout of eight vertices and five quads. With create set it is built
    // from nothing; otherwise only the vertices are rewritten, in the same order, because the
    // quads go on referring to them by index.
    const float w = GetWidth();
    const float h = GetHeight();
    // The spot centre in local units measured from the corner.
    const vec2 c = WorldToLocal(GetSpotCenter(), true);
    const float r = m_Radius;
    const float l = m_UV.left;
    const float t = m_UV.top;
    const float rr = m_UV.right;
    const float b = m_UV.bottom;
    // An unsized overlay has no area to spread the background over: keep it at its corners.
    auto secondU = [&](float x) { return w != 0.0f ? l + (rr - l) * x / w : l; };
    auto secondV = [&](float y) { return h != 0.0f ? t + (b - t) * y / h : t; };
    if (create)
    {
        m_Overlay->Clear();
        // Room for the eight vertices and for ten triangles, two to each of the five quads.
        m_Overlay->Reserve(1, 8, 10);
        m_Overlay->Begin(1);
    }
    else
    {
        m_Overlay->BeginUpdate();
    }
    struct SOverlayVertex
    {
        vec2 position;
        vec2 uv;
        vec2 uv2;
    };
    // Vertices 0, 1, 6 and 7 are the overlay's corners, 2 to 5 those of the spot. With c = (500,
    // 400) and r = 100 the spot runs from (400, 300) to (600, 500). It takes the spot texture from
    // 0.1 to 0.9, while the narrow margin from 0.05 to 0.1 is stretched over the rest of the
    // overlay.
    const SOverlayVertex vertices[8] = {
        {{0.0f, 0.0f}, {0.05f, 0.05f}, {l, t}},
        {{w, 0.0f}, {0.95f, 0.05f}, {rr, t}},
        {{c.x - r, c.y - r}, {0.1f, 0.1f}, {secondU(c.x - r), secondV(c.y - r)}},
        {{c.x + r, c.y - r}, {0.9f, 0.1f}, {secondU(c.x + r), secondV(c.y - r)}},
        {{c.x - r, c.y + r}, {0.1f, 0.9f}, {secondU(c.x - r), secondV(c.y + r)}},
        {{c.x + r, c.y + r}, {0.9f, 0.9f}, {secondU(c.x + r), secondV(c.y + r)}},
        {{0.0f, h}, {0.05f, 0.95f}, {l, b}},
        {{w, h}, {0.95f, 0.95f}, {rr, b}},
    };
    for (const SOverlayVertex& vertex : vertices)
    {
        m_Overlay->AddVertex(vertex.position);
        m_Overlay->AddTexCoord(vertex.uv.x, vertex.uv.y);
        m_Overlay->AddTexCoord2(vertex.uv2.x, vertex.uv2.y);
    }
    if (create)
    {
        // Four quads frame the spot above, to the right, below and to the left; the fifth is the
        // spot itself. Together they cover the overlay without a gap as long as the spot lies
        // inside it.
        m_Overlay->AddQuad(0, 1, 3, 2);
        m_Overlay->AddQuad(3, 1, 7, 5);
        m_Overlay->AddQuad(4, 5, 7, 6);
        m_Overlay->AddQuad(0, 2, 4, 6);
        m_Overlay->AddQuad(2, 3, 5, 4);
        m_Overlay->End();
    }
    else
    {
        m_Overlay->EndUpdate();
    }
}

void CHighLight::UpdateOverlayColor()
{
    if (!m_Overlay)
        return;
    // The editor runs no fade that would raise m_Alpha, so the overlay is drawn there at its full
    // strength.
    const float alpha = IsInEditor() ? GetFullAlpha() : m_Alpha;
    m_Overlay->SetColor(color{1.0f, 1.0f, 1.0f, alpha});
}

// Sets the size and position before building the mesh, since BuildSpotMesh reads the width, the
// height and the local position of the spot. It works on the existing overlay, so the editor can
// call it again after a texture change.
void CHighLight::SetUpOverlay()
{
    if (!m_Overlay)
        return;
    const vec2 size = NativeSize();
    SetWidth(size.x);
    SetHeight(size.y);
    SetPivot(vec2{0.0f, 0.0f});
    SetPositionAbsolute(ScreenOrigin());
    m_Overlay->SetTexture(m_SpotTexture);
    if (!m_BackgroundTexture.empty())
    {
        m_Overlay->SetSecondTextureEnabled(true);
        m_Overlay->SetSecondTexture(m_BackgroundTexture);
        m_Overlay->SetSecondAlphaOp(0);
        m_Overlay->SetSecondColorOp(3);
    }
    else
    {
        m_Overlay->SetSecondTextureEnabled(false);
    }
    m_Overlay->SetBlendMode(GetBlendMode());
    m_Overlay->SetVisible(IsVisible());
    BuildSpotMesh(true);
    UpdateOverlayColor();
}

void CHighLight::RecreateOverlay()
{
    // The old overlay has to go first, or it would still be drawn beneath the new one.
    if (m_Overlay)
        RemoveGfx(std::dynamic_pointer_cast<IGfxObject2D>(m_Overlay));
    m_Overlay = std::dynamic_pointer_cast<IGfxCustom2D>(AddCustom2D());
    SetUpOverlay();
}

void CHighLight::ApplyAlpha()
{
    color own = GetColor();
    const float full = GetFullAlpha();
    // The object's own alpha is the progress of the fade, not the overlay's strength: with a full
    // alpha of 0.5 and m_Alpha at 0.25 the object gets 0.5 and the overlay 0.25. A full alpha of 0
    // would divide by zero, hence the test.
    own.a = full > 0.0f ? m_Alpha / full : 0.0f;
    SetColor(own);
    UpdateOverlayColor();
}

// ---- Life cycle
// --------------------------------------------------------------------------------------------

void CHighLight::Invoke()
{
    // A call during the fade-in is ignored. In any other phase it restarts the run, and as m_Alpha
    // is not reset, the new fade starts from the present strength.
    if (m_FadingIn)
        return;
    TV_LOG_INFO(1, "%s: Invoke HL", GetPath().c_str());
    // A restart keeps the first run's way home and its inventory lock: taking them again would store the
    // HUD as the parent to return to and lock the bar twice against one unlock.
    ShowHighlight(!m_Active);
    if (std::shared_ptr<CBaseLabel> label = m_Label.lock())
        label->Hide();
    m_DelayLeft = m_DelayTime;
    m_Waiting = true;
    m_FadingIn = false;
    m_FadingOut = false;
    // Has to be set before StartFlashlight, because SetFlashlightSpotCenter does nothing while the
    // highlight is inactive.
    m_Active = true;
    // Lets the new run report reaching the target again.
    m_InReach = false;
    if (!m_FollowCursor)
    {
        SetNoInput(!m_CatchInput);
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
            inventory && !m_HoldsInventoryLock)
        {
            inventory->LockInventory(GetSelf());
            m_HoldsInventoryLock = true;
        }
    }
    else
    {
        StartFlashlight();
    }
    // Without a delay the run starts within this call instead of on the next tick.
    if (m_DelayTime == 0.0f)
        DelayedInvoke();
}

// Stretches the highlight over the view, under the HUD if asked, while keeping its label, its
// pivot and its background where they were on screen. The old geometry is therefore read first,
// before the move and the resizing change it.
void CHighLight::ShowHighlight(bool fromIdle)
{
    std::shared_ptr<CBaseLabel> label = m_Label.lock();
    const vec2 labelPosition = label ? label->GetPositionAbsolute() : vec2{0.0f, 0.0f};
    const vec2 oldPosition = GetPositionAbsolute();
    const float oldWidth = GetWidth();
    const float oldHeight = GetHeight();
    const vec2 pivotScreen = LocalToWorld(GetPivot(), true);
    if (m_MoveToHUD)
    {
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        {
            // Only a start from idle records the parent; DoHideHighlight moves the object back to
            // it.
            if (fromIdle)
                m_PreviousParent = reference_ptr<CHierarchyObject>(GetParent());
            std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
            std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
            if (!hierarchy || !hierarchy->MoveObject(self, hud->GetHighlightParent(), false))
                TV_LOG_ERROR(1, "Couldn't move Highlight to hud!");
        }
    }
    SetPivot(vec2{0.0f, 0.0f});
    SetPositionAbsolute(ScreenOrigin());
    const vec2 size = NativeSize();
    SetWidth(size.x);
    SetHeight(size.y);
    const vec2 newPosition = GetPositionAbsolute();
    // An unsized old rectangle gives the background nothing to keep covering: it spans the overlay.
    if (oldWidth != 0.0f && oldHeight != 0.0f)
    {
        // Expresses the new rectangle in units of the old one. An old position of (100, 50) with
        // size 200 by 100, and a new one of (0, 0) with size 1024 by 768, give left -0.5, top
        // -0.5, right 4.62 and bottom 7.18, so the background's range 0 to 1 still falls on the
        // old rectangle.
        m_UV.left = (newPosition.x - oldPosition.x) / oldWidth;
        m_UV.top = (newPosition.y - oldPosition.y) / oldHeight;
        m_UV.right = m_UV.left + size.x / oldWidth;
        m_UV.bottom = m_UV.top + size.y / oldHeight;
    }
    else
    {
        m_UV = rect{0.0f, 0.0f, 1.0f, 1.0f};
    }
    // Puts the pivot back at its earlier screen point, now expressed in the units of the resized
    // object.
    SetPivot(WorldToLocal(pivotScreen, true));
    // The label may have moved along with its resized parent, so its saved screen position is
    // applied again.
    if (label)
        label->SetPositionAbsolute(labelPosition);
    Show();
}

void CHighLight::DelayedInvoke()
{
    m_Waiting = false;
    TV_LOG_INFO(1, "%s: HL Call On Show actions", GetPath().c_str());
    FireActions("OnShow");
    if (m_FollowCursor)
    {
        // The pointer may have moved during the delay, so the spot is placed afresh.
        m_SpotTarget = LocalOf(PointerPosition(true));
        m_SpotCentre = ScreenOf(m_SpotTarget);
        SetFlashlightSpotCenter(m_SpotCentre);
    }
    m_FadingIn = true;
    m_FadingOut = false;
    if (std::shared_ptr<CBaseLabel> label = m_Label.lock())
    {
        label->SetNoInput(true);
        m_TypingClock = 0.0f;
        m_TextDelayLeft = m_TextEnterDelay;
        m_FullText = label->GetText();
        // Typing starts from an empty label. A show speed of 0 means no typing: the whole text is
        // there at once and UpdateTextTyping finds nothing left to do.
        label->SetText(m_ShowSpeed == 0.0f ? m_FullText : std::string());
        label->Show();
    }
    // Reaches full alpha now, so that no frame is spent on a fade of no length.
    if (m_FadeTime == 0.0f)
        FadeInStep(0.0f);
    if (SoundServices().m_SoundManager && !m_FullText.empty())
        CComment::PlayVoice(m_FullText, true);
}

void CHighLight::FadeInStep(float dt)
{
    const float full = GetFullAlpha();
    // Without a fade time the overlay is at full alpha in one step, whatever the frame time.
    if (m_FadeTime > 0.0f)
        m_Alpha += full * dt / m_FadeTime;
    else
        m_Alpha = 1.0f;
    if (m_Alpha >= full)
    {
        m_FadingIn = false;
        m_Alpha = full;
        // The show time counts from the end of the fade, not from Invoke.
        m_ShownTimeLeft = m_ShowTime;
    }
    ApplyAlpha();
}

void CHighLight::FadeOutStep(float dt)
{
    if (m_FadeTime <= 0.0f)
        m_Alpha = 0.0f;
    else
        m_Alpha -= GetFullAlpha() * dt / m_FadeTime;
    // DoHideHighlight leaves m_Alpha at 0, and the ApplyAlpha below then passes that on to the
    // object and the overlay.
    if (m_Alpha <= 0.0f)
        DoHideHighlight(true);
    ApplyAlpha();
}

// Returns true while there was still something to wait for or type, including the call that
// completes the text; only the next call returns false. RequestClose, FireClickEvents and Tick
// depend on this.
bool CHighLight::UpdateTextTyping(float dt)
{
    if (m_TextDelayLeft > 0.0f)
    {
        m_TextDelayLeft -= dt;
        if (m_TextDelayLeft > 0.0f)
            return true;
        // Time left over from the delay goes into typing: with 0.05 still to wait and dt 0.2,
        // typing gets 0.15.
        dt = -m_TextDelayLeft;
        m_TextDelayLeft = 0.0f;
    }
    std::shared_ptr<CBaseLabel> label = m_Label.lock();
    // Without a label there is nothing to type, so Tick can go on to count down the show time.
    if (!label)
        return false;
    const std::string full = LocalizedHighlightText(m_FullText);
    const std::string current = LocalizedHighlightText(label->GetText());
    // Lengths are in UTF-8 characters, not bytes, so a prefix cannot cut a letter in half.
    const uint32_t fullLength = Utf8Length(full);
    const uint32_t currentLength = Utf8Length(current);
    if (currentLength >= fullLength)
        return false;
    m_TypingClock += dt;
    // The count comes from the total time, so fractions of a letter are not lost between frames: a
    // clock of 0.5 at speed 15 gives 7 letters. Limiting it as a double before the cast keeps a
    // very long step from overflowing the integer.
    const double typed = std::floor(static_cast<double>(m_TypingClock) * static_cast<double>(m_ShowSpeed));
    const uint32_t n = typed <= 0.0 ? 0u : static_cast<uint32_t>(std::min<double>(typed, fullLength));
    if (n > currentLength)
    {
        // A prefix never ends right after a backslash, so an escape never shows half typed; the whole text
        // is always taken, though, or a text ending in a backslash would never complete.
        const std::string prefix = Utf8Substr(full, 0, n);
        if (n == fullLength || prefix.empty() || prefix.back() != '\\')
            label->SetText(prefix);
    }
    return true;
}

void CHighLight::StartHiding()
{
    if (!m_Active || m_FadingOut)
        return;
    m_FadingIn = false;
    m_FadingOut = true;
    std::shared_ptr<CProject> project = CProject::GetInstance();
    std::shared_ptr<IHierarchy> active = project ? project->GetActiveHierarchy() : nullptr;
    // Outside the project's active hierarchy the fade is not left to later frames but run through
    // here. With a fade time of 2500 each pass takes off 0.4 of the full alpha, so the third pass
    // hides the highlight, clears m_Active and ends the loop.
    if (project && active.get() != static_cast<IHierarchy*>(GetHierarchyPtr()))
    {
        for (int32_t pass = 0; pass < kHighlightFinishPasses && m_Active; ++pass)
            FadeOutStep(kHighlightLongStep);
    }
}

void CHighLight::RequestClose()
{
    if (!m_Active)
        return;
    // Closing takes two requests while text is still being typed: the first completes the text,
    // the second starts the fade-out.
    if (!UpdateTextTyping(kHighlightLongStep))
        StartHiding();
}

void CHighLight::DoHideHighlight(bool fireFinished)
{
    // The state is cleared first, so the loops in StartHiding and FastForward stop and the
    // OnHLFinished actions already see an idle highlight.
    m_Alpha = 0.0f;
    m_Waiting = false;
    m_FadingIn = false;
    m_FadingOut = false;
    m_Active = false;
    // Goes home only if the old parent still exists and is not already the parent. This comes
    // before the resizing below, which depends on the scene the object is then in.
    if (std::shared_ptr<CHierarchyObject> parent = m_PreviousParent.lock();
        parent && parent.get() != GetParentPtr())
    {
        if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
            hierarchy->MoveObject(GetSelfAs<CHierarchyObject>(), parent, false);
    }
    const vec2 size = NativeSize();
    SetWidth(size.x);
    SetHeight(size.y);
    SetPivot(vec2{0.0f, 0.0f});
    SetPositionAbsolute(ScreenOrigin());
    m_UV = rect{0.0f, 0.0f, 1.0f, 1.0f};
    Hide();
    if (std::shared_ptr<CBaseLabel> label = m_Label.lock())
        label->Hide();
    // The flag pairs each lock with one unlock; a flashlight run that took no lock releases none.
    if (m_HoldsInventoryLock)
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->UnlockInventory(GetSelf());
        m_HoldsInventoryLock = false;
    }
    if (fireFinished)
    {
        TV_LOG_INFO(1, "%s: HL Call On Finished actions", GetPath().c_str());
        FireActions("OnHLFinished");
    }
    if (m_FollowCursor)
    {
        if (std::shared_ptr<IWidgetsInputManager> manager = HighlightInputManager())
            manager->RemoveListener(this);
    }
}

void CHighLight::Tick(float dt)
{
    // One phase advances per tick, in the order of the tests below. The show time only starts to
    // run down once the text is complete.
    if (!m_Active)
        return;
    if (m_Waiting)
    {
        m_DelayLeft -= dt;
        if (m_DelayLeft <= 0.0f)
        {
            m_DelayLeft = 0.0f;
            DelayedInvoke();
        }
    }
    else if (m_FadingIn)
    {
        FadeInStep(dt);
    }
    else if (m_FadingOut)
    {
        FadeOutStep(dt);
    }
    else if (!UpdateTextTyping(dt) && !m_FollowCursor)
    {
        m_ShownTimeLeft -= dt;
        if (m_ShownTimeLeft <= 0.0f)
            StartHiding();
    }
    // Tested again because the phase above may just have ended the run.
    if (m_Active)
        FlashlightTick(dt);
}

void CHighLight::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // A frame without time changes nothing, so the phases and the mesh are skipped.
    if (frameTime == 0.0f)
        return;
    Tick(frameTime);
    // The spot can move on any frame, so its vertices are rewritten on each one; in the editor
    // this happens without a run too.
    if (m_Active || IsInEditor())
        BuildSpotMesh(false);
    // The test is repeated even if the spot rests, since the target may be the one that moves.
    if (m_Active && m_FollowCursor && m_FlashlightSpot.lock() && m_Target.lock())
        ReachTests(GetSpotCenter(), true);
}

void CHighLight::FireClickEvents(int32_t kind, const vec2& position)
{
    CLogicObject::FireClickEvents(kind, position);
    if ((kind == 0 || kind == 3) && m_Active && !m_FollowCursor)
    {
        // As in RequestClose, a click during typing completes the text and only the next one
        // starts the fade-out.
        if (!UpdateTextTyping(kHighlightLongStep))
            StartHiding();
    }
}

bool CHighLight::IsAnimating(float& remaining)
{
    // A flashlight that is still following has no end of its own to wait for, so it does not count
    // as animating until it fades out.
    if (m_Active && (!m_FollowCursor || m_FadingOut))
    {
        remaining = kHighlightLongStep;
        return true;
    }
    return CLogicObject::IsAnimating(remaining);
}

void CHighLight::FastForward()
{
    CLogicObject::FastForward();
    if (!m_Active || (m_FollowCursor && !m_FadingOut))
        return;
    // One more than the show time, so a single tick ends the showing phase: a show time of 5000
    // gives a step of 5001. If the delay and the fades are shorter than the step, five ticks
    // finish a run: delay, fade-in, typing, showing and fade-out.
    const float step = std::max(kHighlightLongStep, m_ShowTime + 1.0f);
    for (int32_t pass = 0; pass < kHighlightFastForwardPasses && m_Active; ++pass)
        Tick(step);
}

void CHighLight::OnVisibilityChange()
{
    CLogicObject::OnVisibilityChange();
    if (m_Overlay)
        m_Overlay->SetVisible(IsVisible());
}

void CHighLight::UpdateGfxColor()
{
    CLogicObject::UpdateGfxColor();
    UpdateOverlayColor();
}

bool CHighLight::LoadMissingField(const std::string& name, const std::string& groupPath,
                                  const std::string& text)
{
    // Values of fields from older data are only collected here; ConvertLegacyText turns them into
    // a label at the end of OnLoad. Returning true reports the field as handled, and unknown names
    // go to the base class.
    if (name == "Text")
        m_LegacyText = text;
    else if (name == "HL font")
        m_LegacyFont = text;
    else if (name == "Line spacing")
        m_LegacyLineSpacing = std::strtof(text.c_str(), nullptr);
    else if (name == "Text width")
        m_LegacyTextWidth = std::strtof(text.c_str(), nullptr);
    else if (name == "Text position")
    {
        vec2 position{0.0f, 0.0f};
        // Accepts "10 20" and "10,20": on the second form the first pattern stops at the comma
        // with one number read, so the other is tried. If neither yields two numbers the stored
        // position is kept.
        if (std::sscanf(text.c_str(), "%f %f", &position.x, &position.y) == 2 ||
            std::sscanf(text.c_str(), "%f,%f", &position.x, &position.y) == 2)
            m_LegacyTextPosition = position;
    }
    else
        return CLogicObject::LoadMissingField(name, groupPath, text);
    return true;
}

void CHighLight::ConvertLegacyText()
{
    // Empty text means there is nothing to convert. An existing label is reused, and one is
    // created as a child only if none is linked.
    if (m_LegacyText.empty())
        return;
    std::shared_ptr<CBaseLabel> label = m_Label.lock();
    if (!label)
    {
        std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
        if (!hierarchy)
            return;
        label = std::dynamic_pointer_cast<CBaseLabel>(
            hierarchy->CreateObject("HighlightLabel", "CLabel", GetSelfAs<CHierarchyObject>()));
        if (!label)
            return;
        m_Label = reference_ptr<CBaseLabel>(label);
    }
    label->SetPositionAbsolute(m_LegacyTextPosition);
    label->SetText(m_LegacyText);
    label->SetFontName(m_LegacyFont);
    label->SetLineSpacing(m_LegacyLineSpacing);
    label->SetWidth(m_LegacyTextWidth);
    // Cleared once applied, so a further load does not overwrite the label; the early returns
    // above keep the text.
    m_LegacyText.clear();
}

void CHighLight::OnCreate(bool loading)
{
    CLogicObject::OnCreate(loading);
    // An object being loaded does not have its fields yet, so its overlay is built in OnLoad.
    if (loading)
        return;
    m_BoolFields |= kForceColorBit;
    SetBlendMode(1);
    RecreateOverlay();
}

void CHighLight::OnLoad()
{
    CLogicObject::OnLoad();
    m_MaxAlpha = std::clamp(m_MaxAlpha, 0, 255);
    RecreateOverlay();
    // An idle highlight stays hidden in the game but visible in the editor. One that was saved
    // while running is left alone for EnterLocation to restart.
    if (!m_Active && !IsInEditor())
        Hide();
    ConvertLegacyText();
}

void CHighLight::OnPropertyChange(const CClassField* field)
{
    CLogicObject::OnPropertyChange(field);
    if (field == nullptr)
        return;
    // The range is enforced in the game as well; everything after it serves the editor's preview.
    if (field->GetName() == "Max alpha")
        m_MaxAlpha = std::clamp(m_MaxAlpha, 0, 255);
    if (!IsInEditor())
        return;
    const std::string_view name = field->GetName();
    // A texture has to be assigned to the overlay again, which takes the full setup; the other
    // fields only need the vertices rewritten.
    if (name == "Background texture" || name == "Spot texture")
        SetUpOverlay();
    else if (name == "Radius" || name == "Offset" || name == "Alpha Blend Mode" || name == "Target")
        BuildSpotMesh(false);
}

void CHighLight::EnterLocation()
{
    CLogicObject::EnterLocation();
    if (!IsInEditor())
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->ConnectUniqueTriggerTo("OnItemPickFromInv", this, "OnAnyItemSelected", false);
    }
    if (m_Active)
    {
        // A highlight saved while it ran starts again from the beginning.
        m_Active = false;
        Invoke();
    }
    // Comes after Invoke, which may have moved the object under the HUD and so changed the scene
    // found here.
    if (m_FollowCursor)
    {
        if (CBaseScene2D* scene = OwnScene())
            scene->AddFlashlight(GetSelfAs<CHierarchyObject>());
    }
    // Remembers what a fixed screen point is in local units on entry; FlashlightTick compares the
    // present value with it to notice a change of scale. A zero is replaced because that
    // comparison divides by it.
    const float reference = LocalOf(vec2{100.0f, 1.0f}).x;
    m_ScaleReference = reference == 0.0f ? 100.0f : reference;
}

void CHighLight::LeaveLocation()
{
    CLogicObject::LeaveLocation();
    if (CBaseScene2D* scene = OwnScene())
        scene->RemoveFlashlight(this);
    // A flashlight left behind must not keep hearing the pointer of another location.
    if (m_FollowCursor)
    {
        if (std::shared_ptr<IWidgetsInputManager> manager = HighlightInputManager())
            manager->RemoveListener(this);
    }
}

void CHighLight::Destroy()
{
    // OwnScene walks up the ancestors, so the flashlight is signed off before the base class
    // destroys the object.
    if (CBaseScene2D* scene = OwnScene())
        scene->RemoveFlashlight(this);
    if (std::shared_ptr<IWidgetsInputManager> manager = HighlightInputManager())
        manager->RemoveListener(this);
    // A highlight destroyed during its run never reaches DoHideHighlight, so its inventory lock is
    // released here.
    if (m_HoldsInventoryLock)
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->UnlockInventory(GetSelf());
        m_HoldsInventoryLock = false;
    }
    m_Overlay.reset();
    CLogicObject::Destroy();
}

// ---- Flashlight ------------------------------------------------------------------------------------------

void CHighLight::RequestFlashlightTarget(const vec2& screenPoint)
{
    // Only stored here; FlashlightTick converts it to local units and starts the glide.
    PendingFlashlightPoint().point = screenPoint;
    PendingFlashlightPoint().set = true;
}

void CHighLight::StartFlashlight()
{
    SetNoInput(true);
    if (std::shared_ptr<IWidgetsInputManager> manager = HighlightInputManager())
        manager->AddListener(GetSelfAs<CHierarchyObject>(), {GESTURE_FIRST_TOUCH, GESTURE_DRAG});
    // Target and centre are set together, so the flashlight starts at the pointer instead of
    // gliding in from where it last stood.
    m_SpotTarget = LocalOf(PointerPosition(true));
    m_SpotCentre = ScreenOf(m_SpotTarget);
    SetFlashlightSpotCenter(m_SpotCentre);
}

// Entering and leaving use different tests: the target is reached when it is the widget found at
// the point, and lost when its position is farther away than the radius. With a radius of 100 and
// no scaling, a reached target at (500, 400) is kept with the spot at (590, 400) and lost at (610,
// 400). m_InReach makes each event fire once per crossing.
bool CHighLight::ReachTests(const vec2& point, bool fromUpdate)
{
    std::shared_ptr<CWidget> target = m_Target.lock();
    if (!target)
        return false;
    if (!m_InReach)
    {
        std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
        std::shared_ptr<CWidget> hit = hierarchy ? hierarchy->FindWidgetAt(point, false) : nullptr;
        if (hit == target)
        {
            m_InReach = true;
            FireActions("OnFlashlightReachTarget");
            TV_LOG_INFO(0, "Highlight in reach");
            return fromUpdate;
        }
        return false;
    }
    const float d = HighlightLength(target->GetPositionAbsolute() - point);
    // The radius is in local units, so it is converted with the target's scale before being
    // compared with a screen distance.
    const float reach = HighlightLength(target->LocalVectorToWorld(vec2{m_Radius, 0.0f}));
    if (reach < d)
    {
        m_InReach = false;
        FireActions("OnFlashlightTargetOutOfReach");
        TV_LOG_INFO(0, "Highlight out of reach");
    }
    return false;
}

void CHighLight::SetFlashlightSpotCenter(const vec2& point)
{
    if (!m_Active || !m_FollowCursor)
        return;
    std::shared_ptr<CHierarchyObject2D> spot = m_FlashlightSpot.lock();
    // Without a spot object there is nothing to move or test here; the overlay's hole then follows
    // the pointer through GetSpotCenter.
    if (!spot)
        return;
    spot->SetPositionAbsolute(point);
    ReachTests(point, false);
}

void CHighLight::FlashlightTick(float dt)
{
    // Pointer movement ends a glide, but a pending request is looked at afterwards and starts a
    // new one, so it wins when both arrive in the same frame.
    if (m_PointerSeen)
    {
        m_Following = true;
        m_PointerSeen = false;
        m_Gliding = false;
    }
    SPendingFlashlightPoint& pending = PendingFlashlightPoint();
    if (pending.set)
    {
        m_Gliding = true;
        m_SpotTarget = LocalOf(pending.point);
        pending.set = false;
    }
    bool moved = false;
    if (m_Gliding)
    {
        // Is 1 while the scale is as it was on entry; a reference of 100 and a present value of
        // 200 give 2.
        const float k = LocalOf(vec2{100.0f, 1.0f}).x / m_ScaleReference;
        const float step = ScreenOf(vec2{m_FollowSpeed * k, 0.0f}).x * dt;
        const vec2 target = ScreenOf(m_SpotTarget);
        const vec2 d = target - m_SpotCentre;
        const float distance = HighlightLength(d);
        // Moves along the line to the target without passing it: with step 10 and d = (30, 40) the
        // distance is 50 and the centre moves by (6, 8). The last step takes the target's exact
        // value, which lets the exact comparison below end the glide.
        if (step < distance && distance > 0.0f)
            m_SpotCentre = m_SpotCentre + d * (step / distance);
        else
            m_SpotCentre = target;
        const vec2 after = ScreenOf(m_SpotTarget);
        m_Gliding = after.x != m_SpotCentre.x || after.y != m_SpotCentre.y;
        moved = true;
    }
    else if (m_Following)
    {
        m_SpotCentre = ScreenOf(m_SpotTarget);
    }
    if (!m_FollowCursor)
        return;
    CBaseScene2D* scene = OwnScene();
    if (scene != nullptr && m_Following && !IsZoomOpen())
    {
        // Read after the centre was set, so it takes effect on the next tick. Scrolling uses the
        // bare pointer, without the drag offset.
        m_SpotTarget = LocalOf(PointerPosition(true));
        scene->SetEdgeScrollFromPoint(PointerPosition(false));
        scene->ApplyEdgeScroll(dt);
    }
    // A resting spot is not set again, so a spot moved by something else stays where it was put.
    if (m_Following || moved)
        SetFlashlightSpotCenter(m_SpotCentre);
}

void CHighLight::OnInputMouseMove(const std::shared_ptr<CWidget>& /*hovered*/, const vec2& position,
                                  int32_t /*modifiers*/)
{
    if (!m_FollowCursor || IsZoomOpen())
        return;
    // The event's position lacks the drag offset, which is added as the difference of the two
    // pointer readings. The spot itself moves on the next tick.
    m_SpotTarget = LocalOf(position + (PointerPosition(true) - PointerPosition(false)));
    m_PointerSeen = true;
}

void CHighLight::OnInputGestureUpdate(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* gesture)
{
    if (gesture == nullptr || !m_FollowCursor)
        return;
    // A pinch is not meant to steer the light, so following stops for as long as it goes on.
    m_Following = gesture->type != GESTURE_PINCH;
    if (m_Following && !IsZoomOpen())
        m_SpotTarget = LocalOf(gesture->position + (PointerPosition(true) - PointerPosition(false)));
}

void CHighLight::OnInputGestureEnd(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* gesture)
{
    if (gesture == nullptr || !m_FollowCursor)
        return;
    m_Following = false;
    if (gesture->type != GESTURE_PINCH && !IsZoomOpen())
        m_SpotTarget = LocalOf(gesture->position + (PointerPosition(true) - PointerPosition(false)));
}

void CHighLight::OnInputGestureCancel(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    OnInputGestureEnd(target, gesture);
}

void CHighLight::OnInputGestureRecognized(const std::shared_ptr<CWidget>& /*target*/,
                                          SGestureEventInfo* gesture)
{
    if (gesture == nullptr || !m_FollowCursor || gesture->type != GESTURE_FIRST_TOUCH)
        return;
    // A first touch makes the spot glide to the point instead of jumping there. Following is
    // switched off even when the touch turns out to be on the HUD.
    m_Following = false;
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CWidget> hit = hierarchy ? hierarchy->FindWidgetAt(gesture->position, false) : nullptr;
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    bool onHud = false;
    if (hit && hud)
    {
        std::shared_ptr<CHierarchyObject> hitScene =
            hit->FindAncestorOfType(CBaseScene2D::GetStaticTypeInfoPtr());
        std::shared_ptr<CHierarchyObject> hudScene =
            hud->FindAncestorOfType(CBaseScene2D::GetStaticTypeInfoPtr());
        // A touch counts as being on the HUD if both share the same scene; the extra test keeps
        // two missing scenes from passing as equal.
        onHud = hitScene && hitScene == hudScene;
    }
    if (onHud)
        return;
    if (!IsZoomOpen())
        m_SpotTarget = LocalOf(gesture->position + (PointerPosition(true) - PointerPosition(false)));
    m_Gliding = true;
    // Gives edge scrolling the middle of the view, as far from the edges as possible: a view at
    // (200, 0) sized 1024 by 768 gives (712, 384).
    if (CBaseScene2D* scene = OwnScene())
        scene->SetEdgeScrollFromPoint(scene->GetViewPosition() + scene->GetViewSize() * 0.5f);
}

bool CHighLight::KeyboardKeyDown(int32_t key)
{
    if (CLogicObject::KeyboardKeyDown(key))
        return true;
    // The right mouse button arrives here as a key. It only fires the event and consumes the key;
    // ending the run is left to the actions.
    if (m_Active && m_FollowCursor && key == kRightMouseKey)
    {
        TV_LOG_INFO(1, "%s: HL Call On Show Drop Flashlight", GetPath().c_str());
        FireActions("OnDropFlashlight");
        return true;
    }
    return false;
}

void CHighLight::OnAnyItemSelected()
{
    // The inventory trigger is connected for every highlight that enters a location in the game,
    // so those without a running flashlight ignore the call.
    if (m_FollowCursor && m_Active)
    {
        TV_LOG_INFO(1, "%s: HL Call DoFlashlightDrop actions", GetPath().c_str());
        FireActions("DoFlashlightDrop");
    }
}
} // namespace Tovra
