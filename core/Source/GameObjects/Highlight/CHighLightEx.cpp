/*
 * Runs a timed dark overlay as a small state machine and builds its mesh. Invoke moves the object
 * under the HUD, takes an inventory lock and starts the fade-in; from then on Update feeds frame
 * time to Step, which changes the alpha, counts down the show time and ends in Finish, where the
 * move and the lock are undone. The mesh has its own path: child spots are gathered into m_Spots,
 * turned into squares, cut into fill rectangles and written as quads into a single custom 2D
 * object. Spots must therefore be gathered before the geometry is rebuilt, and the geometry
 * depends on the object's current position.
 */
#include "core/Source/GameObjects/Highlight/CHighLightEx.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Highlight/CHighLightSpot.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHighLightEx, 0)

namespace
{
constexpr float kExFastForwardStep = 1000.0f;
// Bounds FastForward when nothing closes the highlight, as with a show time of 0 and no click
// handling.
constexpr int32_t kExFastForwardPasses = 100;

// Walks the tree depth first and appends to the list without clearing it, so spots at any depth
// are found, including those below another spot.
void CollectHighlightSpots(const CHierarchyObject& object, std::vector<std::shared_ptr<CHighLightSpot>>& out)
{
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (child == nullptr)
            continue;
        if (auto* spot = dynamic_cast<CHighLightSpot*>(child))
            out.push_back(spot->GetSelfAs<CHighLightSpot>());
        CollectHighlightSpots(*child, out);
    }
}
} // namespace

bool CHighLightEx::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Spot texture", &CHighLightEx::m_SpotTexture));
    type->AddField(CreateField("", "Show time", &CHighLightEx::m_ShowTime));
    type->AddField(CreateField("", "Max alpha", &CHighLightEx::m_MaxAlpha));
    type->AddField(CreateField("", "Hide on click", &CHighLightEx::m_HideOnClick));
    type->AddField(CreateField("", "Fade time", &CHighLightEx::m_FadeTime));
    type->AddField(
        SetFieldFlags(CreateField("", "ParentObject", &CHighLightEx::m_ParentObject), kFieldReadOnly));
    // These names must match the strings passed to FireActions further down.
    for (const char* event : {"OnShow", "OnStepForward", "OnHLFinished"})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

CHighLightEx::CHighLightEx()
{
    m_BoolFields |= kFirstEnterLeaveBit;
}

CHighLightEx::~CHighLightEx() = default;

// Clamps again although loading and property changes also do, so the result stays within 0..1 for
// any stored value; 200 gives about 0.784.
float CHighLightEx::FullAlpha() const
{
    return static_cast<float>(std::clamp(m_MaxAlpha, 0, 255)) / 255.0f;
}

// The answer depends on the current ancestors, so Invoke and Finish ask again after moving the
// object.
vec2 CHighLightEx::ScreenSize()
{
    if (std::shared_ptr<CHierarchyObject> scene = FindAncestorOfType(CBaseScene2D::GetStaticTypeInfoPtr()))
        return static_cast<CBaseScene2D*>(scene.get())->GetNativeResolution();
    const SScreenSize native = CProject::GetNativeResolution();
    return vec2{static_cast<float>(native.m_Width), static_cast<float>(native.m_Height)};
}

// Cuts the screen into horizontal bands at the spots' top and bottom edges, then fills each band
// from left to right between spots. One spot at (100, 100) with radius 50 on 800 x 600 gives
// bounds 50, 150 and 600, and four rectangles: the full-width band above, the pieces 0..50 and
// 150..800 beside the spot, and the full-width band below.
void CHighLightEx::ComputeFillRects(std::vector<SSpotSquare>& spots, float width, float height,
                                    std::vector<rect>& out)
{
    out.clear();
    // The cursor in the band loop only works if spots are met from left to right.
    std::sort(spots.begin(), spots.end(),
              [](const SSpotSquare& a, const SSpotSquare& b)
              { return a.centre.x - a.radius < b.centre.x - b.radius; });
    // The y bounds of the bands; at most two per spot and the screen's bottom, kept on the stack.
    float bounds[2 * 64 + 1];
    size_t count = 0;
    for (const SSpotSquare& spot : spots)
    {
        // Keeps one slot free for the height added after the loop: the 64th spot enters at count
        // 126 and leaves 128 of the 129 slots used.
        if (spot.radius > 0.0f && count + 2 < std::size(bounds))
        {
            bounds[count++] = spot.centre.y - spot.radius;
            bounds[count++] = spot.centre.y + spot.radius;
        }
    }
    bounds[count++] = height;
    std::sort(bounds, bounds + count);
    out.push_back(rect{0.0f, 0.0f, width, bounds[0]});
    for (size_t k = 1; k < count; ++k)
    {
        const float top = bounds[k - 1];
        const float bottom = bounds[k];
        float cursor = 0.0f;
        for (const SSpotSquare& spot : spots)
        {
            if (spot.radius <= 0.0f)
                continue;
            const float left = std::max(0.0f, spot.centre.x - spot.radius);
            const float right = std::min(width, spot.centre.x + spot.radius);
            // A spot whose edges are among the bounds either spans a band fully or misses it, so
            // the fills can use the full band height. Bands of zero height fail the test below.
            const float spotTop = std::max(top, spot.centre.y - spot.radius);
            const float spotBottom = std::min(bottom, spot.centre.y + spot.radius);
            if (left >= right || spotTop >= spotBottom)
                continue;
            out.push_back(rect{cursor, top, spot.centre.x - spot.radius, bottom});
            cursor = spot.centre.x + spot.radius;
        }
        out.push_back(rect{cursor, top, width, bottom});
    }
}

void CHighLightEx::RebuildSpots()
{
    m_Spots.clear();
    CollectHighlightSpots(*this, m_Spots);
}

// Does nothing until InitGfx has made the overlay, so the child hooks may run earlier than that.
void CHighLightEx::RebuildGeometry()
{
    if (!m_Gfx)
        return;
    const vec2 screen = ScreenSize();
    m_SquareScratch.clear();
    for (const std::shared_ptr<CHighLightSpot>& spot : m_Spots)
        m_SquareScratch.push_back(SSpotSquare{spot->GetCenter(), spot->GetRadius()});
    // The spots' quads follow the list's order after sorting by left edge.
    ComputeFillRects(m_SquareScratch, screen.x, screen.y, m_RectScratch);
    // Counted after the cutting, as that fills the rectangle list. One spot with four fills makes
    // 5 quads, hence 20 vertices and 10 triangles.
    const size_t n = m_SquareScratch.size() + m_RectScratch.size();
    m_Gfx->Clear();
    m_Gfx->Reserve(1, static_cast<uint32_t>(4 * n), static_cast<uint32_t>(2 * n));
    m_Gfx->Begin(1);
    uint16_t base = 0;
    // Spot and fill corners are in screen space while vertices are relative to this object. Only
    // two corners are converted and the other two are combined from them, which relies on the
    // object not being rotated.
    auto addQuad = [&](const vec2& topLeft, const vec2& bottomRight, float u0, float v0, float u1, float v1)
    {
        const vec2 a = WorldToLocal(topLeft, false);
        const vec2 b = WorldToLocal(bottomRight, false);
        m_Gfx->AddVertex(a.x, a.y);
        m_Gfx->AddTexCoord(u0, v0);
        m_Gfx->AddVertex(b.x, a.y);
        m_Gfx->AddTexCoord(u1, v0);
        m_Gfx->AddVertex(b.x, b.y);
        m_Gfx->AddTexCoord(u1, v1);
        m_Gfx->AddVertex(a.x, b.y);
        m_Gfx->AddTexCoord(u0, v1);
        m_Gfx->AddQuad(base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                       static_cast<uint16_t>(base + 3));
        base = static_cast<uint16_t>(base + 4);
    };
    for (const SSpotSquare& spot : m_SquareScratch)
    {
        const vec2 r{spot.radius, spot.radius};
        addQuad(spot.centre - r, spot.centre + r, 0.1f, 0.1f, 0.9f, 0.9f);
    }
    // Fills stretch a thin strip near the texture's top edge, outside the area the spot quads use,
    // so that strip decides how the dark part looks.
    for (const rect& fill : m_RectScratch)
        addQuad(vec2{fill.left, fill.top}, vec2{fill.right, fill.bottom}, 0.05f, 0.05f, 0.95f, 0.1f);
    m_Gfx->End();
}

// The editor shows the overlay at full strength, since no fade runs there to raise m_Alpha.
void CHighLightEx::ApplyGfxColor()
{
    if (m_Gfx)
        m_Gfx->SetColor(color{1.0f, 1.0f, 1.0f, IsInEditor() ? FullAlpha() : m_Alpha});
}

void CHighLightEx::InitGfx()
{
    if (m_Gfx)
        RemoveGfx(std::dynamic_pointer_cast<IGfxObject2D>(m_Gfx));
    m_Gfx = std::dynamic_pointer_cast<IGfxCustom2D>(AddCustom2D());
    if (!m_Gfx)
        return;
    // Size, pivot and position come before the geometry, because the vertices are converted with
    // the object's transform.
    const vec2 screen = ScreenSize();
    SetWidth(screen.x);
    SetHeight(screen.y);
    SetPivot(vec2{0.0f, 0.0f});
    SetPositionAbsolute(vec2{0.0f, 0.0f});
    m_Gfx->SetTexture(m_SpotTexture);
    m_Gfx->SetBlendMode(1);
    m_Gfx->SetVisible(IsVisible());
    RebuildSpots();
    RebuildGeometry();
}

// Ignored during the whole run, fade-out included, because m_Active stays set until the fade-out
// ends.
void CHighLightEx::Invoke()
{
    if (m_FadingIn || m_Active)
        return;
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        // The way home is the parent it had when invoked, also for a highlight made at run time.
        if (GetParentPtr() != nullptr)
            m_ParentObject = reference_ptr<CHierarchyObject>(GetParent());
        if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
            hierarchy->MoveObject(GetSelfAs<CHierarchyObject>(), hud->GetHighlightParent(), false);
    }
    // Set again after the move, since the parent may now be a different one.
    SetPivot(vec2{0.0f, 0.0f});
    SetPositionAbsolute(vec2{0.0f, 0.0f});
    const vec2 screen = ScreenSize();
    SetWidth(screen.x);
    SetHeight(screen.y);
    Show();
    m_Active = true;
    m_FadingIn = true;
    m_FadingOut = false;
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance(); inventory && !m_HoldsInventoryLock)
    {
        inventory->LockInventory(GetSelf());
        m_HoldsInventoryLock = true;
    }
}

// May interrupt a fade-in; the fade-out then starts from the alpha reached so far.
void CHighLightEx::Close()
{
    if (!m_Active || m_FadingOut)
        return;
    m_FadingIn = false;
    m_FadingOut = true;
}

// Stays where it is if the remembered parent no longer exists or is already the current one.
void CHighLightEx::Finish()
{
    if (std::shared_ptr<CHierarchyObject> parent = m_ParentObject.lock();
        parent && parent.get() != GetParentPtr())
    {
        if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
            hierarchy->MoveObject(GetSelfAs<CHierarchyObject>(), parent, false);
    }
    const vec2 screen = ScreenSize();
    SetWidth(screen.x);
    SetHeight(screen.y);
    SetPivot(vec2{0.0f, 0.0f});
    SetPositionAbsolute(vec2{0.0f, 0.0f});
    Hide();
    if (m_HoldsInventoryLock)
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->UnlockInventory(GetSelf());
        m_HoldsInventoryLock = false;
    }
}

// Advances one phase per call; time left over when a phase ends is not carried into the next. With
// max alpha 200 and a fade time of 0.3, the rate is about 2.61 per second, so a step of 0.1 adds
// about 0.26.
void CHighLightEx::Step(float dt)
{
    if (!m_Active)
        return;
    const float full = FullAlpha();
    // A fade time of 0 completes a fade in one step.
    const float rate = m_FadeTime > 0.0f ? full / m_FadeTime : 0.0f;
    if (m_FadingIn)
    {
        m_Alpha = rate > 0.0f ? m_Alpha + dt * rate : full;
        if (m_Alpha >= full)
        {
            m_Alpha = full;
            m_FadingIn = false;
            m_RemainingShowTime = m_ShowTime;
            FireActions("OnShow");
        }
    }
    else if (m_FadingOut)
    {
        m_Alpha = rate > 0.0f ? m_Alpha - dt * rate : 0.0f;
        if (m_Alpha <= 0.0f)
        {
            // The state is cleared and Finish has run before the event fires, so a handler can
            // call Invoke again at once.
            m_FadingOut = false;
            m_Alpha = 0.0f;
            m_Active = false;
            Finish();
            FireActions("OnHLFinished");
        }
    }
    else
    {
        // A show time of 0 never enters this countdown, so the highlight stays until Close is
        // called.
        if (m_RemainingShowTime > 0.0f)
        {
            m_RemainingShowTime -= dt;
            if (m_RemainingShowTime <= 0.0f)
            {
                Close();
                m_RemainingShowTime = 0.0f;
            }
        }
        return;
    }
    color own = GetColor();
    // The object's own alpha runs from 0 to 1 while the overlay's stops at full: 0.392 of 0.784
    // gives 0.5. The test avoids dividing by zero when max alpha is 0.
    own.a = full > 0.0f ? m_Alpha / full : 0.0f;
    SetColor(own);
    ApplyGfxColor();
}

bool CHighLightEx::IsAnimating(float& remaining)
{
    if (m_Active)
    {
        // A fixed value, not the real time left.
        remaining = kExFastForwardStep;
        return true;
    }
    return CLogicObject::IsAnimating(remaining);
}

// With the default fade time and a show time of 7, the first pass completes the fade-in, the
// second uses up the show time and the third finishes the fade-out. "Hide on click" closes right
// after the first step, so two passes are enough.
void CHighLightEx::FastForward()
{
    CLogicObject::FastForward();
    for (int32_t pass = 0; pass < kExFastForwardPasses && m_Active; ++pass)
    {
        Step(kExFastForwardStep);
        if (m_HideOnClick)
            Close();
        FireActions("OnStepForward");
    }
}

void CHighLightEx::RemChildObject(CHierarchyObject* child)
{
    // The base call goes first so that the gathering below sees the updated child list.
    CLogicObject::RemChildObject(child);
    RebuildSpots();
    RebuildGeometry();
}

std::vector<CHierarchyObject*> CHighLightEx::DetachAllChildren()
{
    std::vector<CHierarchyObject*> children = CLogicObject::DetachAllChildren();
    RebuildSpots();
    RebuildGeometry();
    return children;
}

void CHighLightEx::AddChild(CHierarchyObject* child)
{
    CLogicObject::AddChild(child);
    RebuildSpots();
    RebuildGeometry();
}

void CHighLightEx::Update(float frameTime)
{
    CLogicObject::Update(frameTime);
    Step(frameTime);
}

// Rebuilds while running so the holes follow spots that have moved.
void CHighLightEx::RefreshRenderState()
{
    CLogicObject::RefreshRenderState();
    if (m_Active || IsInEditor())
    {
        RebuildGeometry();
        ApplyGfxColor();
    }
}

void CHighLightEx::Destroy()
{
    m_Spots.clear();
    // Releases the lock when the object is destroyed in mid-run, where Finish has not been
    // reached.
    if (m_HoldsInventoryLock)
    {
        if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
            inventory->UnlockInventory(GetSelf());
        m_HoldsInventoryLock = false;
    }
    m_Gfx.reset();
    CLogicObject::Destroy();
}

void CHighLightEx::OnCreate(bool loading)
{
    CLogicObject::OnCreate(loading);
    // A loaded object gets its overlay in OnLoad instead.
    if (loading)
        return;
    m_BoolFields |= 0x4;
    InitGfx();
}

void CHighLightEx::OnLoad()
{
    CLogicObject::OnLoad();
    m_MaxAlpha = std::clamp(m_MaxAlpha, 0, 255);
    InitGfx();
    if (!IsInEditor())
        Hide();
    // A starting value; Invoke replaces it with the parent of that moment when there is a HUD.
    m_ParentObject = reference_ptr<CHierarchyObject>(GetParent());
}

void CHighLightEx::OnPropertyChange(const CClassField* field)
{
    CLogicObject::OnPropertyChange(field);
    if (field != nullptr && field->GetName() == "Max alpha")
    {
        m_MaxAlpha = std::clamp(m_MaxAlpha, 0, 255);
        if (IsInEditor())
            ApplyGfxColor();
    }
}

void CHighLightEx::OnVisibilityChange()
{
    CLogicObject::OnVisibilityChange();
    if (m_Gfx)
        m_Gfx->SetVisible(IsVisible());
}

void CHighLightEx::UpdateGfxColor()
{
    CLogicObject::UpdateGfxColor();
    // Applied after the base call so the overlay ends up with the fade's alpha.
    ApplyGfxColor();
}

void CHighLightEx::FireClickEvents(int32_t kind, const vec2& position)
{
    CLogicObject::FireClickEvents(kind, position);
    if (kind != 0 && kind != 3)
        return;
    // Closing comes first, so a handler of the event already finds the fade-out started. The event
    // fires without "Hide on click" too.
    if (m_HideOnClick)
        Close();
    FireActions("OnStepForward");
}
} // namespace Tovra
