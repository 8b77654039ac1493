/*
 * Gives map places their picture, hover glow, markers, cursor and click handling, and adds a
 * region that sums up its member places. OnCreate makes the images, OnLoad finds the map and fills
 * them from its settings, and RefreshState turns the visited, reachable, locked and revealed flags
 * into a texture and a visibility. Hovering runs through ZoomLocation and UnzoomLocation, which
 * set the sign of m_FadeSpeed; Update then moves m_GlowLevel between 0 and 1 and scales the
 * picture with it. The region first recomputes its flags from its members and then uses the same
 * base steps.
 */
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGameMapLocationBase, 4)
TV_RTTI_IMPLEMENT(CGameMapMacroLocation, 0)

namespace
{
// The cursor layer of map places, above the switchers' hover cursor.
constexpr int32_t kMapPlaceCursorLevel = 6;
// Compared with the map's click action type: on a match a tap acts at once, otherwise a touch
// needs two taps (see FireClickEvents).
constexpr int32_t kClickChoosesDestinationCode = 3;
constexpr int32_t kNoMarkerDifficulty = 3;
const color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void AddPlaceEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}

// The inverse of one scale component; a zero (or no number, or one too small to invert) leaves the marker
// uncorrected on that axis instead of dividing by it.
float MarkerCorrection(float scale)
{
    const float inverse = scale != 0.0f ? 1.0f / scale : 1.0f;
    // An infinite scale gives an inverse of 0, which would shrink the marker to nothing, so that
    // case falls back to 1 too.
    return std::isfinite(inverse) && inverse != 0.0f ? inverse : 1.0f;
}

// Whether the active player asked for no action markers.
bool MarkersOffByDifficulty(bool withoutProfile)
{
    // withoutProfile is the answer when there is no profile manager or no active profile, so the
    // caller decides how a missing profile counts.
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    if (!profile)
        return withoutProfile;
    return profile->GetDifficulty() == kNoMarkerDifficulty;
}

bool IsDeclaringResources(const CHierarchy* hierarchy)
{
    return hierarchy != nullptr && hierarchy->GetCreationFlag1();
}
} // namespace

// Forwards to the helper in the unnamed namespace, which other source files cannot name.
bool AreActionMarkersOffByDifficulty(bool withoutProfile)
{
    return MarkersOffByDifficulty(withoutProfile);
}

// ---- CGameMapLocationBase --------------------------------------------------------------------------------

bool CGameMapLocationBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Normal Texture", &CGameMapLocationBase::m_NormalTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Grey Texture", &CGameMapLocationBase::m_GreyTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Available Texture", &CGameMapLocationBase::m_AvailableTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Over Texture", &CGameMapLocationBase::m_OverTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Locked Texture", &CGameMapLocationBase::m_LockedTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Context String", &CGameMapLocationBase::m_ContextString)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Action Available Offset", &CGameMapLocationBase::m_ActionAvailableOffset));
    type->AddField(CreateField("", "You Are Here Offset", &CGameMapLocationBase::m_YouAreHereOffset));
    type->AddField(CreateField("", "Additive Over", &CGameMapLocationBase::m_AdditiveOver));
    type->AddField(SetFieldFlags(CreateField("", "Saved Scale", &CGameMapLocationBase::m_SavedScale), 1));
    type->AddField(SetFieldFlags(CreateField("", "First Load", &CGameMapLocationBase::m_FirstLoad), 1));
    type->AddField(SetFieldFlags(CreateField("", "Reachable", &CGameMapLocationBase::m_Reachable), 1));
    type->AddField(SetFieldFlags(CreateField("", "Visited", &CGameMapLocationBase::m_Visited), 1));
    type->AddField(SetFieldFlags(CreateField("", "Revealed", &CGameMapLocationBase::m_Revealed), 1));
    type->AddField(SetFieldFlags(CreateField("", "Locked", &CGameMapLocationBase::m_Locked), 1));
    // OnLocationZoomed and OnLocationUnzoomed are also passed as plain strings to FireActions
    // below, so a rename has to be made in both places.
    for (const char* event : {"OnLocationClicked", "OnLocationClickedEx", "OnLocationZoomed", "OnLocationUnzoomed",
                              "OnRemoveMeHideRequest"})
        AddPlaceEvent(type, event);
    return true;
}

// Prefers the map cached by OnLoad and searches upwards when that reference is empty or expired.
// The result of the search is not stored, so m_Map changes in OnLoad alone. May return null.
std::shared_ptr<CGameMap> CGameMapLocationBase::GetOwningMap() const
{
    std::shared_ptr<CGameMap> map = m_Map.lock();
    return map ? map : CGameMap::FindAbove(*this);
}

// Returns null when the new image is not an IGfxImage2D, so users of the markers have to test
// them. The size of 100 by 100 is provisional: OnLoad replaces it once the map is known.
std::shared_ptr<IGfxImage2D> CGameMapLocationBase::MakeMarkerImage(bool visible)
{
    auto image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    if (!image)
        return nullptr;
    image->SetTexture(std::string());
    image->SetBlendMode(GFX_BLEND_ALPHA);
    image->SetColor(kWhite);
    image->SetSize(100.0f, 100.0f);
    image->SetVisible(visible);
    return image;
}

void CGameMapLocationBase::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    // Only a newly made place gets the centred pivot; on loading, the pivot is left as
    // CPanel::OnCreate leaves it.
    if (!loading)
        SetPivotInCenter(true);
    m_YouAreHereImage = MakeMarkerImage(false);
    m_ActionAvailableImage = MakeMarkerImage(false);
    m_GlowImage = MakeMarkerImage(false);
}

// Cancels the place's own scale so that the marker keeps its size and its distance from the pivot.
// With scale 2, position 100, width 40 and pivot 50 the inverse is 0.5 and the translation (100 -
// 20) * 0.5 + 50 = 90; the 40 units beyond the pivot, doubled by the scale, are the 80 an unscaled
// place would have.
void CGameMapLocationBase::PlaceMarker(IGfxImage2D& image, const vec2& position)
{
    const vec2& scale = GetScale();
    const vec2& pivot = GetPivot();
    const float inverseX = MarkerCorrection(scale.x);
    const float inverseY = MarkerCorrection(scale.y);
    matrix4 transform;
    transform.m[0] = inverseX;
    transform.m[5] = inverseY;
    transform.m[12] = (position.x - image.GetWidth() * 0.5f) * inverseX + pivot.x;
    transform.m[13] = (position.y - image.GetHeight() * 0.5f) * inverseY + pivot.y;
    image.SetTransform(transform);
}

void CGameMapLocationBase::LoadMarker(IGfxImage2D& image, const std::string& texture, const vec2& size,
                                      const vec2& position, bool visible)
{
    SetDrawableTexture(image, texture);
    // The size has to be set before PlaceMarker, which reads the image's width and height to
    // centre it.
    image.SetSize(size.x, size.y);
    PlaceMarker(image, position);
    image.SetVisible(visible);
}

void CGameMapLocationBase::OnLoad()
{
    CPanel::OnLoad();
    std::shared_ptr<CGameMap> map = CGameMap::FindAbove(*this);
    m_Map = map;
    if (!map)
        return;
    // While resources are being declared the first-load step is put off and the flag kept, so the
    // defaults are filled in on an ordinary load instead.
    if (m_FirstLoad && !IsDeclaringResources(m_pHierarchy))
    {
        InitializeOnFirstLoad();
        m_FirstLoad = false;
    }
    // Read after the first-load step, since that step changes the visibility.
    const bool visible = IsVisible();
    // The sum of the map-wide offset and the place's own is kept in a member because
    // OnTransformationChanged places the marker again from it.
    m_YouAreHerePosition = map->GetYouAreHereOffset() + m_YouAreHereOffset;
    if (m_YouAreHereImage)
        LoadMarker(*m_YouAreHereImage, map->GetYouAreHereTexture(), map->GetYouAreHereSize(), m_YouAreHerePosition,
                   m_YouAreHere && visible);
    m_ActionAvailablePosition = map->GetActionAvailableOffset() + m_ActionAvailableOffset;
    if (m_ActionAvailableImage)
        LoadMarker(*m_ActionAvailableImage, map->GetActionAvailableTexture(), map->GetActionAvailableSize(),
                   m_ActionAvailablePosition, m_ActionAvailable && visible);
    if (m_GlowImage)
    {
        SetDrawableTexture(*m_GlowImage, GetOverTexture());
        m_GlowImage->SetSize(GetWidth(), GetHeight());
        // The glow starts fully transparent and its visibility simply follows the place; what the
        // player sees of it is governed by alpha.
        m_GlowImage->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        m_GlowImage->SetVisible(visible);
        m_GlowImage->SetBlendMode(m_AdditiveOver ? GFX_BLEND_ADDITIVE : GFX_BLEND_ALPHA);
    }
}

void CGameMapLocationBase::InitializeOnFirstLoad()
{
    SetVisible(false);
    m_SavedScale = GetScale();
    // Empty texture names fall back to the place's current one. The available texture falls back
    // to the grey one and so must come after the loop: with own texture A, grey texture G and the
    // rest empty, normal, over and locked become A and available becomes G.
    const std::string& own = GetTextureName();
    for (std::string* texture : {&m_NormalTexture, &m_OverTexture, &m_GreyTexture})
    {
        if (texture->empty())
            *texture = own;
    }
    if (m_AvailableTexture.empty())
        m_AvailableTexture = m_GreyTexture;
    if (m_LockedTexture.empty())
        m_LockedTexture = own;
}

// A visited place shows its normal texture only while reachable and unlocked, and the locked one
// otherwise. An unvisited place shows locked, available or grey, in that order of precedence. So
// an unlocked place out of reach looks locked if visited and grey if not.
void CGameMapLocationBase::RefreshState()
{
    SetVisible(m_Revealed);
    if (m_Visited)
        SetTexture(m_Reachable && !m_Locked ? m_NormalTexture : m_LockedTexture);
    else if (m_Locked)
        SetTexture(m_LockedTexture);
    else
        SetTexture(m_Reachable ? m_AvailableTexture : m_GreyTexture);
}

// PlaceMarker depends on scale and pivot, so both markers are placed again after a change. The
// glow is left out, as its transform comes from Update.
void CGameMapLocationBase::OnTransformationChanged()
{
    CPanel::OnTransformationChanged();
    if (m_YouAreHereImage)
        PlaceMarker(*m_YouAreHereImage, m_YouAreHerePosition);
    if (m_ActionAvailableImage)
        PlaceMarker(*m_ActionAvailableImage, m_ActionAvailablePosition);
}

void CGameMapLocationBase::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    const bool visible = IsVisible();
    if (m_YouAreHereImage)
        m_YouAreHereImage->SetVisible(m_YouAreHere && visible);
    if (m_ActionAvailableImage)
        m_ActionAvailableImage->SetVisible(m_ActionAvailable && visible);
    if (m_GlowImage)
        m_GlowImage->SetVisible(visible);
    // The pointer may rest where the place was: no mouse-leave would come to give the cursor back.
    if (!visible && m_Zoomed)
        UnzoomLocation();
}

void CGameMapLocationBase::Destroy()
{
    // Only the cursor layer and the context text outlive the place; its own events do not fire any more.
    if (m_HoldsCursor)
        ReleaseCursor();
    // Undoes the HUD part of a hover by hand, because UnzoomLocation would also fire
    // OnLocationUnzoomed.
    if (m_Zoomed)
    {
        m_Zoomed = false;
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        {
            hud->HideCursorContextText(false);
            hud->SetCursorContextOwner(nullptr);
        }
    }
    CPanel::Destroy();
}

void CGameMapLocationBase::ReleaseCursor()
{
    // Cleared even when there is no cursor service, so a later Destroy does not try to release the
    // layer again.
    m_HoldsCursor = false;
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kMapPlaceCursorLevel, std::string());
}

void CGameMapLocationBase::UpdateGfxColor()
{
    CPanel::UpdateGfxColor();
    if (!m_GlowImage)
        return;
    // The glow takes the place's absolute colour, with alpha scaled by the fade: alpha 0.8 at glow
    // level 0.5 gives 0.4.
    color glow = GetColorAbsolute();
    glow.a *= m_GlowLevel;
    m_GlowImage->SetColor(glow);
}

void CGameMapLocationBase::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    IGfx2DRenderer* renderer = GetGfx2DRendererPtr();
    if (renderer == nullptr)
        return;
    // Render order numbers are requested in list order: picture, glow, then the two markers.
    // Missing images are skipped without taking a number. The casts give the braced list the
    // single element type it needs.
    for (IGfxObject* drawable : {static_cast<IGfxObject*>(m_Image.get()), static_cast<IGfxObject*>(m_GlowImage.get()),
                                 static_cast<IGfxObject*>(m_YouAreHereImage.get()),
                                 static_cast<IGfxObject*>(m_ActionAvailableImage.get())})
    {
        if (drawable != nullptr)
            drawable->SetRenderOrder(static_cast<uint32_t>(renderer->NextRenderOrder()));
    }
}

void CGameMapLocationBase::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CPanel::GatherFontTexts(collector);
    // Stays empty when there is no HUD; the context string is still collected, paired with that
    // empty font name.
    std::string font;
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        hud->GetCursorContextFont(font);
    collector.emplace_back(font, m_ContextString);
}

// An unreachable place gets the locked cursor only if the map asks for it; otherwise it shares the
// cursor of reachable places.
int32_t CGameMapLocationBase::GetCursorType(const CGameMap& map) const
{
    if (m_Reachable)
        return map.GetMapCursorType();
    return map.UsesLocationLockedCursor() ? map.GetLockedLocationCursorType() : map.GetMapCursorType();
}

// Starts the hover state for a mouse or a touch preview. Without a live map there is no glow,
// cursor or text, yet m_Zoomed is set and the event still fires.
void CGameMapLocationBase::ZoomLocation(bool byTouch)
{
    m_Zoomed = true;
    if (std::shared_ptr<CGameMap> map = m_Map.lock())
    {
        if (ShowsOverEffect())
        {
            m_FadeSpeed = map->GetMouseOverFadeSpeed();
            if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
            {
                cursor->SetCursor(kMapPlaceCursorLevel, CursorTypeToString(GetCursorType(*map)));
                // Remembered so that UnzoomLocation and Destroy can release the layer even if the
                // over effect no longer applies by then.
                m_HoldsCursor = true;
            }
            // The texture is fetched again here because the over texture can depend on state that
            // has changed since OnLoad, as it does for a region.
            if (m_GlowImage)
                SetDrawableTexture(*m_GlowImage, GetOverTexture());
        }
        if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
        {
            hud->SetCursorContextOwner(TakesCursorContext(byTouch) ? GetSelfAs<CHierarchyObject2D>() : nullptr);
            hud->ShowCursorContextText(GetContextString(), false, kWhite, std::string());
        }
    }
    FireActions("OnLocationZoomed");
}

// Does not test m_Zoomed, so a call without an earlier ZoomLocation still hides the context text
// and fires the event.
void CGameMapLocationBase::UnzoomLocation()
{
    m_Zoomed = false;
    std::shared_ptr<CGameMap> map = m_Map.lock();
    const bool overEffect = map && ShowsOverEffect();
    if (overEffect)
        m_FadeSpeed = -map->GetMouseOverFadeSpeed();
    // A held cursor is released even when the map is gone or the over effect has been switched off
    // since the hover began.
    if (overEffect || m_HoldsCursor)
        ReleaseCursor();
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->HideCursorContextText(false);
        hud->SetCursorContextOwner(nullptr);
    }
    FireActions("OnLocationUnzoomed");
}

void CGameMapLocationBase::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // Zero speed means no fade is running. On the frame a fade ends, the clamped level still
    // reaches the images below, and the next frame stops here.
    if (m_FadeSpeed == 0.0f)
        return;
    std::shared_ptr<CGameMap> map = m_Map.lock();
    if (!map)
        return;
    m_GlowLevel += frameTime * m_FadeSpeed;
    // A frame time that is no number would keep the glow moving for ever.
    if (std::isnan(m_GlowLevel))
        m_GlowLevel = m_FadeSpeed > 0.0f ? 1.0f : 0.0f;
    // Clamps the level at the end the fade is heading for and stops it. At speed 4 and frame time
    // 0.1 the level goes 0.4, 0.8, then 1.2, which becomes 1.
    if (m_FadeSpeed > 0.0f && m_GlowLevel >= 1.0f)
    {
        m_GlowLevel = 1.0f;
        m_FadeSpeed = 0.0f;
    }
    else if (m_FadeSpeed < 0.0f && m_GlowLevel <= 0.0f)
    {
        m_GlowLevel = 0.0f;
        m_FadeSpeed = 0.0f;
    }
    const vec2& end = map->GetMouseOverEndScale();
    // Blends from scale 1 to the map's end scale: an end scale of 1.2 at glow level 0.5 gives 1.1.
    const float growX = 1.0f + (end.x - 1.0f) * m_GlowLevel;
    const float growY = 1.0f + (end.y - 1.0f) * m_GlowLevel;
    // Grows about the middle of the place's rectangle.
    const float halfWidth = GetWidth() * 0.5f;
    const float halfHeight = GetHeight() * 0.5f;
    matrix4 grow;
    grow.m[0] = growX;
    grow.m[5] = growY;
    // Shifts by half of the growth: for width 100 and scale 1.1 the offset is 50 - 55 = -5, so the
    // picture spans -5 to 105 and its middle stays at 50.
    grow.m[12] = halfWidth - halfWidth * growX;
    grow.m[13] = halfHeight - halfHeight * growY;
    if (m_GlowImage)
    {
        m_GlowImage->SetTransform(grow);
        m_GlowImage->SetColor(color{1.0f, 1.0f, 1.0f, m_GlowLevel});
    }
    // The picture gets the same matrix as the glow, which keeps the two aligned while they grow.
    if (m_Image)
        m_Image->SetTransform(grow);
}

void CGameMapLocationBase::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    // A right or middle click is not the player choosing a place.
    if ((kind != CLICK_LEFT && kind != CLICK_TOUCH) || !m_Visited || !m_Revealed)
        return;
    std::shared_ptr<CGameMap> map = GetOwningMap();
    // m_TouchPreview being true means the next tap only previews. Tap one zooms and clears it; tap
    // two unzooms, calls OnClicked and sets it again. A mouse click, or a map with the matching
    // action type, goes straight to OnClicked. A touch without a map counts as the two-tap case.
    if (kind == CLICK_TOUCH && (!map || map->GetMapClickActionType() != kClickChoosesDestinationCode))
    {
        // The first tap shows what the place is, the second goes there.
        if (m_TouchPreview)
        {
            ZoomLocation(true);
            m_TouchPreview = false;
            return;
        }
        UnzoomLocation();
        OnClicked();
        m_TouchPreview = true;
        return;
    }
    OnClicked();
    m_TouchPreview = true;
}

void CGameMapLocationBase::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_FIRST_TOUCH);
}

void CGameMapLocationBase::OnGestureNotification(const std::shared_ptr<CWidget>& target,
                                                 const SGestureEventInfo& gesture)
{
    // A first touch on something else ends a running preview, so the next tap here previews again.
    // A touch on this place is left to FireClickEvents, which treats it as the second tap.
    if (gesture.type == GESTURE_FIRST_TOUCH && target.get() != this && !m_TouchPreview)
    {
        UnzoomLocation();
        m_TouchPreview = true;
    }
}

// ---- CGameMapMacroLocation -------------------------------------------------------------------------------

bool CGameMapMacroLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Over Normal Texture", &CGameMapMacroLocation::m_OverNormalTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Over Grey Texture", &CGameMapMacroLocation::m_OverGreyTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Over Available Texture", &CGameMapMacroLocation::m_OverAvailableTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Over Locked Texture", &CGameMapMacroLocation::m_OverLockedTexture)) | FieldFlags(kFieldFileName);
    type->AddField(
        CreateField("", "Sub-Location Available Offset", &CGameMapMacroLocation::m_SubLocationAvailableOffset));
    type->AddField(CreateField("", "Main Location", &CGameMapMacroLocation::m_MainLocation));
    type->AddField(CreateField("", "Locked Context String", &CGameMapMacroLocation::m_LockedContextString)) | FieldFlags(kFieldLocalized);
    type->AddField(SetFieldFlags(
        CreateField("", "SubLocation Available Visible", &CGameMapMacroLocation::m_SubLocationAvailableVisible), 1));
    type->AddField(
        SetFieldFlags(CreateField("", "Connected Locations", &CGameMapMacroLocation::m_ConnectedLocations), 1));
    return true;
}

// Null and already listed places are ignored. Expired entries stay in the list, where RefreshState
// skips them; they cannot match here because the location is known not to be null.
void CGameMapMacroLocation::AddSubLocation(const std::shared_ptr<CGameMapLocation>& location)
{
    if (!location)
        return;
    for (const reference_ptr<CGameMapLocation>& member : m_ConnectedLocations)
    {
        if (member.lock() == location)
            return;
    }
    m_ConnectedLocations.emplace_back(location);
}

// Derives the region's state from its live members: most flags need one member to qualify, but
// locked needs all of them. With one visited, reachable, unlocked member and one reachable,
// locked, unvisited member, the region is reachable, visited and unlocked, and its sub-location
// marker shows.
void CGameMapMacroLocation::RefreshState()
{
    const bool before[] = {m_Revealed, m_Reachable,       m_Visited,           m_Locked,
                           m_YouAreHere, m_ActionAvailable, m_AnyMemberAvailable};
    m_Reachable = false;
    m_Revealed = false;
    m_Visited = false;
    // Starts true because it is combined with AND, so a region without live members ends up
    // locked.
    m_Locked = true;
    m_YouAreHere = false;
    m_ActionAvailable = false;
    m_AnyMemberAvailable = false;
    for (const reference_ptr<CGameMapLocation>& entry : m_ConnectedLocations)
    {
        std::shared_ptr<CGameMapLocation> member = entry.lock();
        if (!member)
            continue;
        m_Revealed |= member->IsReachable();
        m_Reachable |= member->IsReachable();
        m_Visited |= member->IsVisited();
        m_Locked &= member->IsLocked();
        m_YouAreHere |= member->IsYouAreHere();
        m_ActionAvailable |= member->IsMarkerWanted() && member->IsReachable() && member->IsVisited();
        m_AnyMemberAvailable |= member->IsReachable() && !member->IsVisited();
    }
    // The player and action markers are shown only on a region that is revealed, visited and not
    // wholly locked.
    const bool open = m_Revealed && !m_Locked && m_Visited;
    m_YouAreHere &= open;
    m_ActionAvailable &= open;
    m_SubLocationAvailableVisible = m_AnyMemberAvailable && m_Revealed && m_Visited;
    // Unlike a location's, the region's marker needs a player who has not switched the markers off.
    m_ActionAvailable &= !MarkersOffByDifficulty(true);
    // The base step hides a place that is not revealed; the call after it shows the region again,
    // since regions stay on the map whatever their state.
    CGameMapLocationBase::RefreshState();
    SetVisible(true);
    const bool after[] = {m_Revealed, m_Reachable,       m_Visited,           m_Locked,
                          m_YouAreHere, m_ActionAvailable, m_AnyMemberAvailable};
    // A marker flag can change while visibility does not, so the markers are updated explicitly.
    // m_SubLocationAvailableVisible needs no entry of its own, being derived from three flags that
    // are compared.
    if (!std::equal(std::begin(before), std::end(before), std::begin(after)))
        OnVisibilityChange();
}

// Follows the same decisions as the base RefreshState, so the over texture matches the picture
// underneath.
std::string CGameMapMacroLocation::GetOverTexture() const
{
    if (m_Visited)
        return m_Reachable && !m_Locked ? m_OverNormalTexture : m_OverLockedTexture;
    if (m_Locked)
        return m_OverLockedTexture;
    return m_Reachable ? m_OverAvailableTexture : m_OverGreyTexture;
}

std::string CGameMapMacroLocation::GetContextString() const
{
    return m_Reachable ? m_ContextString : m_LockedContextString;
}

int32_t CGameMapMacroLocation::GetCursorType(const CGameMap& map) const
{
    if (!m_Reachable)
        return map.GetLockedMacroLocationCursorType();
    // A reachable region with no visited member gets type 0; OnClicked ignores clicks on such a
    // region.
    return m_Visited ? map.GetMapCursorType() : 0;
}

void CGameMapMacroLocation::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameMapLocationBase::FireMouseEnter(from, position);
    ZoomLocation(false);
}

void CGameMapMacroLocation::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameMapLocationBase::FireMouseLeave(to, position);
    UnzoomLocation();
}

void CGameMapMacroLocation::InitializeOnFirstLoad()
{
    // The base fills in the default textures and hides the region; RefreshState must follow,
    // because it picks from those textures and makes the region visible.
    CGameMapLocationBase::InitializeOnFirstLoad();
    RefreshState();
}

void CGameMapMacroLocation::OnClicked()
{
    if (!m_Reachable || !m_Visited)
        return;
    if (std::shared_ptr<CGameMap> map = GetOwningMap())
        map->MacroLocationClicked(GetSelfAs<CGameMapMacroLocation>());
}

void CGameMapMacroLocation::OnCreate(bool loading)
{
    CGameMapLocationBase::OnCreate(loading);
    m_SubLocationImage = MakeMarkerImage(m_SubLocationAvailableVisible);
}

void CGameMapMacroLocation::OnLoad()
{
    // The base call comes first because it sets m_Map, which is read next.
    CGameMapLocationBase::OnLoad();
    std::shared_ptr<CGameMap> map = m_Map.lock();
    if (!m_SubLocationImage || !map)
        return;
    m_SubLocationPosition = m_SubLocationAvailableOffset + map->GetSubLocationAvailableOffset();
    LoadMarker(*m_SubLocationImage, map->GetSubLocationAvailableTexture(), map->GetSubLocationAvailableSize(),
               m_SubLocationPosition, m_SubLocationAvailableVisible && IsVisible());
}

void CGameMapMacroLocation::OnTransformationChanged()
{
    CGameMapLocationBase::OnTransformationChanged();
    if (m_SubLocationImage)
        PlaceMarker(*m_SubLocationImage, m_SubLocationPosition);
}

void CGameMapMacroLocation::OnVisibilityChange()
{
    CGameMapLocationBase::OnVisibilityChange();
    // Needs m_Visited on top of the flag and the region's own visibility.
    if (m_SubLocationImage)
        m_SubLocationImage->SetVisible(m_SubLocationAvailableVisible && IsVisible() && m_Visited);
}

void CGameMapMacroLocation::RefreshRenderState()
{
    // The base hands out its numbers first, so this marker's number is requested after those of
    // the other images.
    CGameMapLocationBase::RefreshRenderState();
    IGfx2DRenderer* renderer = GetGfx2DRendererPtr();
    if (renderer != nullptr && m_SubLocationImage)
        m_SubLocationImage->SetRenderOrder(static_cast<uint32_t>(renderer->NextRenderOrder()));
}
} // namespace Tovra
