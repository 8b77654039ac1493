/*
 * Simulates and draws a rope between a start widget and this object, whose own position is the
 * free end that the player drags. Each update or drag move feeds both ends to the cord, steps it
 * once and writes the result into three drawables: the rope and two additive glows. Loading picks
 * the start widget, creates the drawables and settles the cord before play. A drag or grab ends
 * with the attach event on the target, a flight home, or, for some grabs, the end staying held. In
 * an inspection hierarchy, field edits rebuild the rope instead.
 */
#include "core/Source/GameObjects/Physics/CRopeObject.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CRopeHintHook.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Physics/CRopeObjectCord.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRopeObject, 0)

namespace
{
constexpr const char* kOnRopeAttached = "OnRopeAttached";
constexpr float kRopePi = 3.1415927f;

// RegisterMembers fills these handles, and OnPropertyChange compares the edited field with them to
// choose what to rebuild.
SFieldHandle s_RopeLengthField;
SFieldHandle s_RopeWidthField;
SFieldHandle s_RopeJointsField;
SFieldHandle s_RopeGravityField;
SFieldHandle s_RopeTextureField;
SFieldHandle s_RopeStartField;

void DetachFrom(CHierarchyObject2D& holder, std::shared_ptr<IGfxCustom2D>& drawable)
{
    if (!drawable)
        return;
    // The aliasing constructor shares ownership with the drawable while pointing at its base type,
    // so no second owner is created.
    const std::shared_ptr<IGfxObject2D> object(drawable, static_cast<IGfxObject2D*>(drawable.get()));
    if (std::shared_ptr<IGfxScene2D> scene = holder.GetRenderScene())
        scene->RemoveObject(object);
    holder.RemoveGfx(object);
    // The parameter is a reference to the caller's member, so this empties the member too and lets
    // CreateRope make a new drawable.
    drawable.reset();
}
} // namespace

CRopeObject::CRopeObject() = default;

bool CRopeObject::IsInspectionOnly() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1();
}

std::shared_ptr<CRopeHintHook> CRopeObject::GetHintHook() const
{
    return m_HintHook.lock();
}

// Replaces the cord with a fresh one, so its simulated shape is lost; callers settle it
// afterwards. The joint count is capped before the cast to a signed type: 4294967295 becomes
// 100000 instead of a negative number.
void CRopeObject::MakeCord()
{
    m_Cord = std::make_shared<CRopeObjectCord>(GetPosition(), m_RopeLength, m_RopeWidth,
                                               static_cast<int32_t>(std::min<uint32_t>(m_JointsCount, 100000)),
                                               m_Iterations, m_Stiffness, m_Gravity);
}

// Gives both ends in the space of the widget that holds the drawables, since the geometry is drawn
// there. Without a start widget the start end is pinned to the absolute origin.
void CRopeObject::StepPositions(vec2& ownEnd, vec2& startEnd)
{
    ownEnd = GetPositionAbsolute();
    const std::shared_ptr<CWidget> start = m_WorkingStart.lock();
    startEnd = start ? start->GetPositionAbsolute() : vec2{0.0f, 0.0f};
    if (m_InStartSpace)
    {
        if (start)
        {
            ownEnd = start->WorldToLocal(ownEnd, true);
            startEnd = start->WorldToLocal(startEnd, true);
        }
        return;
    }
    ownEnd = WorldToLocal(ownEnd, false);
    startEnd = WorldToLocal(startEnd, false);
}

void CRopeObject::StepOnce()
{
    if (!m_Cord)
        return;
    vec2 ownEnd;
    vec2 startEnd;
    StepPositions(ownEnd, startEnd);
    m_Cord->Step(ownEnd, startEnd, kFrameStep);
    // A full rebuild is requested on the first step after the geometry was invalidated; later
    // steps pass false.
    BuildAll(!m_GeometryBuilt);
    m_GeometryBuilt = true;
}

// Needs a cord, which StepOnce checks for and CreateRope and OnPropertyChange ensure before
// settling.
void CRopeObject::BuildAll(bool rebuild)
{
    for (const std::shared_ptr<IGfxCustom2D>& drawable : {m_Rope, m_WhiteGlow, m_ColouredGlow})
    {
        if (drawable)
            m_Cord->BuildGeometry(*drawable, rebuild);
    }
}

// Advances the cord by kSettleSteps steps in one call, so the rope appears in a settled shape
// instead of falling into it on screen. It builds the geometry in full whatever was built before.
void CRopeObject::Settle()
{
    vec2 ownEnd;
    vec2 startEnd;
    StepPositions(ownEnd, startEnd);
    m_Cord->Step(ownEnd, startEnd, kSettleStep, kSettleSteps);
    BuildAll(true);
    m_GeometryBuilt = true;
}

void CRopeObject::CreateRope()
{
    // An existing rope makes the call do nothing, so a changed start widget needs DetachDrawables
    // first.
    if (m_Rope)
        return;
    const std::shared_ptr<CWidget> start = m_WorkingStart.lock();
    CHierarchyObject2D& holder = start ? static_cast<CHierarchyObject2D&>(*start) : *this;
    // Remembered for StepPositions, which must convert into the same space the drawables were
    // added to.
    m_InStartSpace = start != nullptr;
    m_Rope = std::dynamic_pointer_cast<IGfxCustom2D>(holder.AddCustom2D());
    m_WhiteGlow = std::dynamic_pointer_cast<IGfxCustom2D>(holder.AddCustom2D());
    m_ColouredGlow = std::dynamic_pointer_cast<IGfxCustom2D>(holder.AddCustom2D());
    // Home for flights and cancelled gestures, in the parent's coordinates, as GetPosition gives
    // it.
    m_RestPosition = GetPosition();
    if (m_Rope)
    {
        m_Rope->SetVisible(IsVisible());
        m_Rope->SetTextured(true);
        m_Rope->SetSecondTextureEnabled(false);
        m_Rope->SetColor(GetColor());
        m_Rope->SetTexture(m_RopeTexture);
    }
    if (m_WhiteGlow)
    {
        // The glows start hidden; OnVisibilityChange shows them while the rope is both visible and
        // highlighted.
        m_WhiteGlow->SetVisible(false);
        m_WhiteGlow->SetTextured(true);
        m_WhiteGlow->SetSecondTextureEnabled(false);
        m_WhiteGlow->SetColor(kOpaqueWhite);
        m_WhiteGlow->SetTexture(m_RopeTexture);
        m_WhiteGlow->SetBlendMode(GFX_BLEND_ADDITIVE);
    }
    if (m_ColouredGlow)
    {
        m_ColouredGlow->SetVisible(false);
        m_ColouredGlow->SetTextured(true);
        m_ColouredGlow->SetSecondTextureEnabled(false);
        m_ColouredGlow->SetColor(m_GlowColour);
        m_ColouredGlow->SetBlendMode(GFX_BLEND_ADDITIVE);
        m_ColouredGlow->SetTexture(m_RopeTexture);
    }
    MakeCord();
    Settle();
}

// Finds the holder through m_WorkingStart, so it must run before that reference is changed;
// otherwise the drawables would be removed from the wrong widget.
void CRopeObject::DetachDrawables()
{
    const std::shared_ptr<CWidget> start = m_WorkingStart.lock();
    CHierarchyObject2D& holder = start ? static_cast<CHierarchyObject2D&>(*start) : *this;
    DetachFrom(holder, m_Rope);
    DetachFrom(holder, m_WhiteGlow);
    DetachFrom(holder, m_ColouredGlow);
}

void CRopeObject::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    if (m_VisibilityPending)
    {
        // The flag is still set during this call, which is what lets OnVisibilityChange apply the
        // state. Clearing it first would make the call postpone itself again on each update.
        OnVisibilityChange();
        m_VisibilityPending = false;
    }
    // The cord steps by its fixed value whatever the frame time: the rope has no time base of its own.
    StepOnce();
    PulseHighlight(frameTime);
}

void CRopeObject::PulseHighlight(float frameTime)
{
    if (!IsInteractive() || !m_Highlighted)
        return;
    m_PulsePhase += frameTime;
    // Keeps the fraction, so the phase wraps at 1: 0.9 plus a frame of 0.2 gives 0.1.
    m_PulsePhase -= std::trunc(m_PulsePhase);
    // The sine is 0 at both ends of the phase and 1 in the middle, so alpha goes from 0.4 up to
    // 1.0 and back, times the strength, without a jump at the wrap.
    const float alpha = (std::sin(kRopePi * m_PulsePhase) * 0.6f + 0.4f) * m_PulseStrength;
    if (m_ColouredGlow)
        m_ColouredGlow->SetColor(color{m_GlowColour.r, m_GlowColour.g, m_GlowColour.b, alpha});
    if (m_WhiteGlow)
        m_WhiteGlow->SetColor(color{1.0f, 1.0f, 1.0f, alpha});
}

// In play the first call only notes the change and Update applies it. A second call before that
// update finds the flag set and applies the state at once. An inspection hierarchy does not wait.
void CRopeObject::OnVisibilityChange()
{
    CGameObject::OnVisibilityChange();
    if (!m_VisibilityPending && !IsInspectionOnly())
    {
        m_VisibilityPending = true;
        return;
    }
    const bool visible = IsVisible();
    if (m_Rope)
        m_Rope->SetVisible(visible);
    for (const std::shared_ptr<IGfxCustom2D>& glow : {m_WhiteGlow, m_ColouredGlow})
    {
        if (glow)
            glow->SetVisible(visible && m_Highlighted);
    }
}

void CRopeObject::RefreshRenderState()
{
    CGameObject::RefreshRenderState();
    if (!IsInspectionOnly() || !SceneServices().m_Renderer)
        return;
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    IGfxRenderer& renderer = *SceneServices().m_Renderer;
    // Two crossing lines, each spanning 10 units in x and y, mark the object's origin.
    renderer.AddDebugLine(LocalToWorld(vec2{5.0f, 5.0f}, false), LocalToWorld(vec2{-5.0f, -5.0f}, false), green);
    renderer.AddDebugLine(LocalToWorld(vec2{-5.0f, 5.0f}, false), LocalToWorld(vec2{5.0f, -5.0f}, false), green);
}

void CRopeObject::OnLoad()
{
    CGameObject::OnLoad();
    // Must precede CreateRope, which takes the holder of the drawables from the working reference.
    m_WorkingStart = m_StartPosWidget;
    CreateRope();
    // The hook is a registered field, so one that is already set is kept and no second child is
    // made.
    if (IsInspectionOnly() || m_HintHook.lock())
        return;
    std::shared_ptr<CRopeHintHook> hook =
        DynamicCast<CRopeHintHook>(CreateChildByClassName("CRopeHintHook", "HintHook"));
    if (!hook)
        return;
    m_HintHook = reference_ptr<CRopeHintHook>(hook);
    hook->SetTarget(GetSelfAs<CRopeObject>());
}

void CRopeObject::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    // A played rope keeps the shape it was loaded with; edits act in an inspection hierarchy (the editor).
    if (!IsInspectionOnly())
        return;
    if (!m_Rope)
        CreateRope();
    if (s_RopeTextureField.Is(field))
    {
        for (const std::shared_ptr<IGfxCustom2D>& drawable : {m_Rope, m_WhiteGlow, m_ColouredGlow})
        {
            if (drawable)
                drawable->SetTexture(m_RopeTexture);
        }
    }
    else if (s_RopeStartField.Is(field))
    {
        // The order matters: remove from the old holder, switch the reference, then create in the
        // new holder. CreateRope also makes and settles the cord.
        DetachDrawables();
        m_WorkingStart = m_StartPosWidget;
        CreateRope();
    }
    else if (m_Cord && (s_PositionField.Is(field) || s_PivotField.Is(field) || s_RopeLengthField.Is(field) ||
                        s_RopeWidthField.Is(field) || s_RopeJointsField.Is(field) || s_RopeGravityField.Is(field)))
    {
        // These values are passed to the cord when it is made, so a change needs a new cord.
        // Clearing the flag sends it through Settle below.
        MakeCord();
        m_GeometryBuilt = false;
    }
    if (m_Cord && !m_GeometryBuilt)
        Settle();
}

void CRopeObject::SetDrawablesLayer(int32_t layer)
{
    for (const std::shared_ptr<IGfxCustom2D>& drawable : {m_Rope, m_WhiteGlow, m_ColouredGlow})
    {
        if (drawable)
            drawable->SetLayer(static_cast<uint32_t>(layer));
    }
}

bool CRopeObject::IsDropOnTarget(const std::shared_ptr<CWidget>& dropTarget) const
{
    const std::shared_ptr<CWidget> target = m_TargetWidget.lock();
    // The check for a target keeps a rope without one from matching a drop on nothing.
    return target && target == dropTarget;
}

void CRopeObject::GoHome(const vec2& absolute)
{
    // The end is placed first, because the flight starts from the position read back on the next
    // line.
    SetPositionAbsolute(absolute);
    StartFlight(GetPosition(), m_RestPosition, kFlightHome, false, CObject2DFlight::kTypeDuration);
    SetDrawablesLayer(kRestingLayer);
}

void CRopeObject::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = kRestingLayer;
    gesture.offset = SceneServices().m_Environment ? SceneServices().m_Environment->GetDragOffset() : vec2{};
    // A flight home still under way would keep moving the end against the player's hand.
    if (IsFlying())
        StopFlight();
    SetDrawablesLayer(kHeldLayer);
}

void CRopeObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    SetPositionAbsolute(gesture.position + gesture.offset);
    // Steps the cord for the move itself, in addition to the step that Update makes, so the rope
    // follows the hand between updates.
    StepOnce();
}

void CRopeObject::DragEnd(SDragGestureEventInfo& gesture)
{
    SetDrawablesLayer(kRestingLayer);
    // On the target the end stays where the last move left it and no flight starts.
    if (IsDropOnTarget(gesture.dropTarget))
    {
        FireActions(kOnRopeAttached);
        return;
    }
    SetPositionAbsolute(gesture.position + gesture.offset);
    StartFlight(GetPosition(), m_RestPosition, kFlightHome, false, CObject2DFlight::kTypeDuration);
}

void CRopeObject::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    SetDrawablesLayer(kRestingLayer);
    // A cancelled drag puts the end back at once, without the flight that a missed drop gets.
    SetPosition(m_RestPosition);
}

void CRopeObject::GrabStart(SGrabGestureEventInfo& gesture)
{
    gesture.offset = vec2{0.0f, 0.0f};
    gesture.layer = kRestingLayer;
    if (IsFlying())
        StopFlight();
    SetDrawablesLayer(kHeldLayer);
    // Set here as well as on mouse enter, so the cursor changes even if the grab came without one.
    m_Hovered = true;
    UpdateCursor();
    if (gesture.grabKind == 3)
        HighlightOn();
}

void CRopeObject::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    SetPositionAbsolute(gesture.position + gesture.offset);
    StepOnce();
}

void CRopeObject::GrabEnd(SGrabGestureEventInfo& gesture)
{
    const bool attached = IsDropOnTarget(gesture.dropTarget);
    SetDrawablesLayer(kRestingLayer);
    HighlightOff();
    // Tested before the target, so a grab of kind 1 goes home even when it is released over the
    // target.
    if (gesture.grabKind == 1)
    {
        GoHome(gesture.position + gesture.offset);
        return;
    }
    if (attached)
    {
        FireActions(kOnRopeAttached);
        return;
    }
    const vec2 away = m_RestPosition - GetPosition();
    const float distance = std::sqrt(away.x * away.x + away.y * away.y);
    const vec2 margin = GetActiveAreaOffset();
    // Diagonal of the active area, with the margin added on both sides. For a 60 by 80 object
    // without margin it is 100, so a release within 50 units of home counts as letting go there.
    const float across = std::sqrt((GetWidth() + 2.0f * margin.x) * (GetWidth() + 2.0f * margin.x) +
                                   (GetHeight() + 2.0f * margin.y) * (GetHeight() + 2.0f * margin.y));
    if (across * 0.5f >= distance)
    {
        GoHome(gesture.position + gesture.offset);
        return;
    }
    // Far from home the end stays in the player's hand.
    if (gesture.grabKind != 3)
    {
        SetDrawablesLayer(kHeldLayer);
        gesture.dropPending = true;
    }
}

void CRopeObject::GrabCancel(SGrabGestureEventInfo& /*gesture*/)
{
    SetDrawablesLayer(kRestingLayer);
    SetPosition(m_RestPosition);
    HighlightOff();
}

void CRopeObject::HighlightOn()
{
    if (!IsInteractive() || m_Highlighted)
        return;
    // Set before OnVisibilityChange, which reads the flag to decide whether the glows show.
    m_Highlighted = true;
    StartHighlight(false);
    OnVisibilityChange();
}

void CRopeObject::HighlightOff()
{
    if (!IsInteractive() || !m_Highlighted)
        return;
    m_Highlighted = false;
    EndHighlighter(true);
    OnVisibilityChange();
}

void CRopeObject::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
    m_Hovered = true;
    UpdateCursor();
}

void CRopeObject::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    m_Hovered = false;
    UpdateCursor();
}

// Both gestures are offered; they end in the same attach event but use separate handlers.
void CRopeObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_GRAB);
}

void CRopeObject::UpdateCursor()
{
    const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    if (!cursor)
        return;
    if (!m_Hovered)
        cursor->SetCursor(kCursorPriority, std::string(), vec2{1.0f, 1.0f});
    else if (!m_CursorType.empty())
        cursor->SetCursor(kCursorPriority, m_CursorType, vec2{1.0f, 1.0f});
}

bool CRopeObject::IsHintAvailable() const
{
    const std::shared_ptr<CWidget> target = m_TargetWidget.lock();
    if (!IsInteractive() || !m_Hint || !target || !target->IsVisible() || !target->IsInputEnabled())
        return false;
    // The target may be a plain widget, for which being visible and accepting input is enough. A
    // game object must also be interactive.
    const std::shared_ptr<CGameObject> gameTarget = DynamicCast<CGameObject>(target);
    return !gameTarget || gameTarget->IsInteractive();
}

// Runs the same event as a drop on the target, but does not move the end. The actions fire before
// the rope is switched off, so they still find it enabled.
bool CRopeObject::AttachByHint()
{
    if (!IsInteractive())
        return false;
    FireActions(kOnRopeAttached);
    SetNoInput(true);
    SetEnabled(false);
    return true;
}

bool CRopeObject::ShowHint()
{
    // The path has one point when no target resolves and two otherwise.
    std::vector<vec2> path{GetPositionAbsolute()};
    if (const std::shared_ptr<CWidget> target = m_TargetWidget.lock())
        path.push_back(target->GetPositionAbsolute());
    if (const std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->ShowHintPath(path);
    return true;
}

bool CRopeObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The fields whose handles are kept are those that need a redraw or a new cord after an edit;
    // the others are simply read when used.
    s_RopeStartField.Set(type->AddField(CreateField("", "Start Pos Widget", &CRopeObject::m_StartPosWidget)) |
                         FieldDescription("Widget defining position of hose start"));
    type->AddField(CreateField("", "Target Widget", &CRopeObject::m_TargetWidget));
    s_RopeLengthField.Set(type->AddField(CreateField("", "Rope Length", &CRopeObject::m_RopeLength)));
    s_RopeWidthField.Set(type->AddField(CreateField("", "Rope Width", &CRopeObject::m_RopeWidth)));
    s_RopeJointsField.Set(type->AddField(CreateField("", "Rope Joints Count", &CRopeObject::m_JointsCount)));
    s_RopeGravityField.Set(type->AddField(CreateField("", "Gravity Vector", &CRopeObject::m_Gravity)) |
                           FieldDescription("Force dragging all joints of hose."));
    type->AddField(CreateField("", "Update Time Multiplier", &CRopeObject::m_UpdateTimeMultiplier));
    s_RopeTextureField.Set(type->AddField(CreateField("", "Rope Texture", &CRopeObject::m_RopeTexture)) |
                           FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter));
    type->AddField(CreateField("", "Hint", &CRopeObject::m_Hint));
    type->AddField(CreateField("", "CursorType", &CRopeObject::m_CursorType)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "HintHook", &CRopeObject::m_HintHook)) | FieldFlags(0x1);
    type->AddField(SetFieldFlags(CreateField("Events", kOnRopeAttached), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}
} // namespace Tovra
