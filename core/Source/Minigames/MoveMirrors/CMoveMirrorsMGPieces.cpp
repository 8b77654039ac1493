/*
 * Keeps the play of a mirror board: each box's links are the one record of where a piece stands,
 * and a mirror finds its own box by asking the minigame. A drag or grab lifts the mirror, which
 * lets lasers through it; the drop rewrites the box links, by a move or a swap, or sends the
 * mirror back, and then the minigame traces its lasers again. On mobile devices a touch on a box
 * does the same for the selected mirror. The links and the m_Lifted flag must be settled before
 * UpdateLasers is called, and the dropped actions fire after it, so that they run on the finished
 * board.
 */
#include "core/Source/Minigames/MoveMirrors/CMoveMirrorsMGPieces.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/Minigames/MoveMirrors/CMoveMirrorsMinigame.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMoveMirrorsMGBox, 0)
TV_RTTI_IMPLEMENT(CMoveMirrorsMGMirror, 0)
TV_RTTI_IMPLEMENT(CMoveMirrorsMGEmiter, 0)
TV_RTTI_IMPLEMENT(CMoveMirrorsMGTarget, 0)

namespace
{
// The same constants register the event fields and fire the actions, so the two uses cannot drift
// apart.
const char* const kMirrorPickedEvent = "OnPicked";
const char* const kMirrorDroppedEvent = "OnDropped";

bool IsMobileDevice()
{
    // Without an environment the answer is false, and boxes then take no taps.
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment != nullptr && IsMobilePlatformCode(environment->GetPlatform());
}

void AddEventFields(const std::shared_ptr<CClassTypeInfo>& type, std::initializer_list<const char*> events)
{
    // These fields have no member behind them: only the name ties a field to its action list, so
    // it must equal the name given to FireActions.
    for (const char* event : events)
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

// ---- CMoveMirrorsMGBox -----------------------------------------------------------------------------------

bool CMoveMirrorsMGBox::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoveMirrorsMGBox;
    // This link is both the starting layout and the live state: PutMirror and ClearMirror rewrite
    // it during play, so after a move it no longer tells where the mirror began.
    type->AddField(CreateField("", "Mirror in box", &C::m_MirrorInBox)) |
        FieldDescription("Mirror that should be inserted to the box at game start");
    type->AddField(CreateField("", "Emiter in box", &C::m_EmiterInBox)) |
        FieldDescription("Emiter that should be inserted to the box at game start");
    type->AddField(CreateField("", "Target in box", &C::m_TargetInBox)) |
        FieldDescription("Target that should be inserted to the box at game start");
    // Read by ForceSolved. Left unset, it means that the box ends empty.
    type->AddField(CreateField("", "Proper mirror", &C::m_ProperMirror)) |
        FieldDescription("Mirror that should be inserted to the box on skip");
    // The column is independent of the box's place on screen: pieces are moved by GetPosition,
    // while this pair only goes out through GetBoardPosition.
    type->AddField(CreateField("", "Board position X", &C::m_BoardX)) |
        FieldDescription("Position on the board");
    type->AddField(CreateField("", "Board position Y", &C::m_BoardY)) |
        FieldDescription("Position on the board");
    return true;
}

// Sets the link alone, without PutMirror's check for an occupied box and without moving the
// mirror; OnLoad does the moving for links set before it.
void CMoveMirrorsMGBox::SetMirrorInBox(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror)
{
    m_MirrorInBox.Set(mirror);
}

void CMoveMirrorsMGBox::SetEmiterInBox(const std::shared_ptr<CMoveMirrorsMGEmiter>& emiter)
{
    m_EmiterInBox.Set(emiter);
}

void CMoveMirrorsMGBox::SetTargetInBox(const std::shared_ptr<CMoveMirrorsMGTarget>& target)
{
    m_TargetInBox.Set(target);
}

void CMoveMirrorsMGBox::SetProperMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror)
{
    m_ProperMirror.Set(mirror);
}

void CMoveMirrorsMGBox::MovePieceHere(const std::shared_ptr<CHierarchyObject2D>& piece) const
{
    // An empty link is skipped, so callers may pass one unchecked. The position is copied without
    // conversion, so box and piece must be placed in the same coordinate space.
    if (piece)
        piece->SetPosition(GetPosition());
}

bool CMoveMirrorsMGBox::PutMirror(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror)
{
    // A refusal changes nothing. The box refuses even the mirror it already holds, so a swap has
    // to clear both boxes before it fills them.
    if (!mirror || GetMirror() || GetEmiter() || GetTarget())
        return false;
    m_MirrorInBox.Set(mirror);
    MovePieceHere(mirror);
    return true;
}

void CMoveMirrorsMGBox::ForceSolved()
{
    std::shared_ptr<CMoveMirrorsMGMirror> proper = GetProperMirror();
    // Bypasses PutMirror, as the box may still hold a wrong mirror. That mirror is not moved, and
    // another box naming the proper one keeps its link until its own ForceSolved replaces it, so
    // the boxes need solving together.
    m_MirrorInBox = m_ProperMirror;
    // A flight back from a refused drop would carry the mirror out of its box again.
    if (proper && proper->IsFlying())
        proper->StopFlight();
    MovePieceHere(proper);
}

void CMoveMirrorsMGBox::OnLoad()
{
    CMinigameObject::OnLoad();
    // Boxes take taps only where mirrors are moved by selecting them and touching a box.
    SetTapAllowed(IsMobileDevice());
    // Brings the pieces onto the box wherever the content placed them, so play starts with links
    // and positions in agreement.
    MovePieceHere(GetMirror());
    MovePieceHere(GetEmiter());
    MovePieceHere(GetTarget());
}

void CMoveMirrorsMGBox::RefreshRenderState()
{
    CMinigameObject::RefreshRenderState();
    // No renderer means there is no outline to draw. Otherwise the box shows a blue cross: at 80
    // by 60 its lines run from (0,0) to (80,60) and from (80,0) to (0,60), in local coordinates.
    IGfxRenderer* renderer = EditorOutlineRenderer(*this);
    if (renderer == nullptr)
        return;
    const float w = GetWidth();
    const float h = GetHeight();
    const color blue{0.0f, 0.0f, 1.0f, 1.0f};
    renderer->AddDebugLine(LocalToWorld(vec2{0.0f, 0.0f}, true), LocalToWorld(vec2{w, h}, true), blue);
    renderer->AddDebugLine(LocalToWorld(vec2{w, 0.0f}, true), LocalToWorld(vec2{0.0f, h}, true), blue);
}

void CMoveMirrorsMGBox::FireClickEvents(int32_t kind, const vec2& position)
{
    CMinigameObject::FireClickEvents(kind, position);
    if (kind != CLICK_TOUCH)
        return;
    std::shared_ptr<CMoveMirrorsMinigame> minigame = DynamicCast<CMoveMirrorsMinigame>(FindParentMinigame());
    if (!minigame || !minigame->IsInteractive())
        return;
    const std::shared_ptr<CMoveMirrorsMGMirror> selected = minigame->GetSelectedMirror();
    // A box with an emitter or target takes no mirror. Leaving before the selection is cleared
    // lets the player touch another box with the same mirror.
    if (!selected || GetEmiter() || GetTarget())
        return;
    minigame->SetSelectedMirror(nullptr);
    std::shared_ptr<CMoveMirrorsMGBox> oldBox = minigame->FindBoxOfMirror(selected);
    if (!oldBox)
        return;
    // Must be read before the links are cleared. If the mirror's own box is touched, here and
    // selected are the same mirror: the first PutMirror restores it, and the second is refused
    // because the box is full again.
    std::shared_ptr<CMoveMirrorsMGMirror> here = GetMirror();
    oldBox->ClearMirror();
    if (here)
        ClearMirror();
    PutMirror(selected);
    if (here)
        oldBox->PutMirror(here);
    minigame->UpdateLasers();
}

// ---- CMoveMirrorsMGMirror --------------------------------------------------------------------------------

bool CMoveMirrorsMGMirror::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMoveMirrorsMGMirror;
    type->AddField(CreateField("", "Reflect top laser", &C::m_ReflectTop)) |
        FieldDescription("Defines if mirror can reflect laser to/from top position");
    type->AddField(CreateField("", "Reflect bottom laser", &C::m_ReflectBottom)) |
        FieldDescription("Defines if mirror can reflect laser to/from bottom position");
    type->AddField(CreateField("", "Reflect left laser", &C::m_ReflectLeft)) |
        FieldDescription("Defines if mirror can reflect laser to/from left position");
    type->AddField(CreateField("", "Reflect right laser", &C::m_ReflectRight)) |
        FieldDescription("Defines if mirror can reflect laser to/from right position");
    AddEventFields(type, {kMirrorPickedEvent, kMirrorDroppedEvent});
    return true;
}

void CMoveMirrorsMGMirror::SetReflectingSides(bool top, bool bottom, bool left, bool right)
{
    m_ReflectTop = top;
    m_ReflectBottom = bottom;
    m_ReflectLeft = left;
    m_ReflectRight = right;
}

// Direction is that of travel, so the side tested is the opposite one: a laser going right meets
// the left side and needs m_ReflectLeft.
bool CMoveMirrorsMGMirror::CanReflect(int32_t direction) const
{
    switch (direction)
    {
    case MoveMirrors::kUp:
        return m_ReflectBottom;
    case MoveMirrors::kDown:
        return m_ReflectTop;
    case MoveMirrors::kLeft:
        return m_ReflectRight;
    case MoveMirrors::kRight:
        return m_ReflectLeft;
    default:
        return false;
    }
}

// Does not check the entry side itself, so ask CanReflect first. With top and right reflecting, a
// laser going down enters by the top, skips that side and leaves right; one going left enters by
// the right and leaves up. With three sides the earliest in the order wins.
int32_t CMoveMirrorsMGMirror::GetReflectedDirection(int32_t direction) const
{
    if (m_ReflectTop && direction != MoveMirrors::kDown)
        return MoveMirrors::kUp;
    if (m_ReflectBottom && direction != MoveMirrors::kUp)
        return MoveMirrors::kDown;
    if (m_ReflectLeft && direction != MoveMirrors::kRight)
        return MoveMirrors::kLeft;
    if (m_ReflectRight && direction != MoveMirrors::kLeft)
        return MoveMirrors::kRight;
    return MoveMirrors::kNoDirection;
}

std::shared_ptr<CMoveMirrorsMinigame> CMoveMirrorsMGMirror::RunningMinigame() const
{
    std::shared_ptr<CMoveMirrorsMinigame> minigame = DynamicCast<CMoveMirrorsMinigame>(FindParentMinigame());
    if (minigame && minigame->IsInteractive())
        return minigame;
    return {};
}

void CMoveMirrorsMGMirror::OnLoad()
{
    CMinigameObject::OnLoad();
    SetDragWithOffset(true);
}

void CMoveMirrorsMGMirror::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // Outside a running game the set stays empty, so the mirror cannot be picked up.
    gestures.clear();
    if (!RunningMinigame())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_GRAB);
}

void CMoveMirrorsMGMirror::FlyBack()
{
    // The flight starts from the current position, so the mirror must still be where it was let go
    // when this is called.
    StartFlight(GetPosition(), m_DragStart, MoveMirrors::kFlyBackSeconds, false, 0);
    // The layer is raised only if a flight really began, because it is the end of the flight that
    // lowers it again.
    if (IsFlying())
        SetLayerRecursive(MoveMirrors::kFlyingLayer);
}

void CMoveMirrorsMGMirror::OnFlightFinishedHook()
{
    SetLayer(MoveMirrors::kRestLayer);
}

void CMoveMirrorsMGMirror::PutDown(bool flyBack)
{
    // Does nothing for a mirror that is not in the hand. Once the flags are cleared, a later end
    // or cancel of the same gesture finds m_Lifted false and is ignored. Lasers are not traced
    // here and no dropped action fires; both are left to the caller.
    if (!m_Lifted && !m_Held)
        return;
    m_Lifted = false;
    m_Held = false;
    EndHighlighter(false);
    SetLayerRecursive(MoveMirrors::kRestLayer);
    if (flyBack)
        FlyBack();
}

void CMoveMirrorsMGMirror::GrabAgain(const std::shared_ptr<CMoveMirrorsMGMirror>& mirror, bool held)
{
    IHierarchyInput* input = SceneServices().m_HierarchyInput.get();
    IWidgetsInputManager* manager = input != nullptr ? input->GetWidgetsInputManagerPtr() : nullptr;
    // Only a mirror the input service really takes into the hand stops blocking lasers: one it refuses
    // would let them through for ever.
    if (manager != nullptr && manager->SimulateGrab(mirror, false) && held)
        mirror->m_Held = true;
}

// ---- Dragging
// ----------------------------------------------------------------------------------------------

void CMoveMirrorsMGMirror::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.offset = vec2{0.0f, 0.0f};
    std::shared_ptr<CMoveMirrorsMinigame> minigame = RunningMinigame();
    if (!minigame)
        return;
    if (IsFlying())
        StopFlight();
    minigame->SetSelectedMirror(nullptr);
    StartHighlight(false);
    // A refused or cancelled drag returns to this point, so it is stored before the drag can move
    // the mirror.
    m_DragStart = GetPosition();
    CMinigameObject::DragStart(gesture);
    gesture.layer = -1;
    SetLayerRecursive(MoveMirrors::kHeldLayer);
    m_Lifted = true;
    // The lifted mirror no longer stops lasers.
    minigame->UpdateLasers();
    FireActions(kMirrorPickedEvent);
}

void CMoveMirrorsMGMirror::DragUpdate(SDragGestureEventInfo& gesture)
{
    // A gesture may go on after its start was refused or after PutDown; its moves are then
    // ignored.
    if (m_Lifted)
        CMinigameObject::DragUpdate(gesture);
}

bool CMoveMirrorsMGMirror::LandByDrag(const std::shared_ptr<CWidget>& dropTarget,
                                      CMoveMirrorsMinigame& minigame)
{
    const std::shared_ptr<CMoveMirrorsMGMirror> self = GetSelfAs<CMoveMirrorsMGMirror>();
    std::shared_ptr<CMoveMirrorsMGBox> targetBox = DynamicCast<CMoveMirrorsMGBox>(dropTarget);
    std::shared_ptr<CMoveMirrorsMGBox> oldBox = minigame.FindBoxOfMirror(self);
    std::shared_ptr<CMoveMirrorsMGMirror> targetMirror = DynamicCast<CMoveMirrorsMGMirror>(dropTarget);
    if (oldBox && targetBox && oldBox != targetBox)
    {
        // The new box is filled before the old one is cleared, so a refusal leaves the mirror's
        // old link intact.
        if (!targetBox->PutMirror(self))
            return false;
        oldBox->ClearMirror();
        return true;
    }
    // Let go on itself, the mirror is back where it was picked up.
    if (!targetMirror || targetMirror == self || !oldBox)
        return false;
    std::shared_ptr<CMoveMirrorsMGBox> otherBox = minigame.FindBoxOfMirror(targetMirror);
    if (!otherBox)
        return false;
    // Both boxes are emptied first, since PutMirror refuses an occupied one. With A in box 1
    // dropped on B in box 2, box 1 ends with B and box 2 with A, each moved onto its box.
    oldBox->ClearMirror();
    otherBox->ClearMirror();
    oldBox->PutMirror(targetMirror);
    otherBox->PutMirror(self);
    return true;
}

void CMoveMirrorsMGMirror::DragEnd(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CMoveMirrorsMinigame> minigame = RunningMinigame();
    if (!minigame || !m_Lifted)
        return;
    EndHighlighter(false);
    CMinigameObject::DragEnd(gesture);
    SetLayerRecursive(MoveMirrors::kRestLayer);
    // After a refused drop the old box still names the mirror, so only its picture has to travel
    // back.
    if (!LandByDrag(gesture.dropTarget, *minigame))
        FlyBack();
    // Cleared before the tracing so that the mirror blocks lasers again, even while it is still
    // flying back.
    m_Lifted = false;
    minigame->UpdateLasers();
    FireActions(kMirrorDroppedEvent);
}

void CMoveMirrorsMGMirror::DragCancel(SDragGestureEventInfo& gesture)
{
    if (!m_Lifted)
        return;
    CMinigameObject::DragCancel(gesture);
    SetLayerRecursive(MoveMirrors::kRestLayer);
    // A cancel puts the mirror back at once, without a flight, and does so even when the game has
    // stopped running; only the tracing needs a running game.
    SetPosition(m_DragStart);
    m_Lifted = false;
    if (std::shared_ptr<CMoveMirrorsMinigame> minigame = RunningMinigame())
        minigame->UpdateLasers();
    FireActions(kMirrorDroppedEvent);
}

// ---- Grabbing
// ----------------------------------------------------------------------------------------------

void CMoveMirrorsMGMirror::GrabStart(SGrabGestureEventInfo& gesture)
{
    std::shared_ptr<CMoveMirrorsMinigame> minigame = RunningMinigame();
    if (!minigame)
        return;
    gesture.offset = vec2{0.0f, 0.0f};
    gesture.layer = -1;
    SetHideCursorOnGrab(true);
    if (IsFlying())
        StopFlight();
    const std::shared_ptr<CMoveMirrorsMGMirror> self = GetSelfAs<CMoveMirrorsMGMirror>();
    std::shared_ptr<CMoveMirrorsMGBox> box = minigame->FindBoxOfMirror(self);
    // The box's position is used because a mirror displaced by a swap lies away from the box that
    // already names it; its way back must lead to that box. Without a box, its own position
    // serves.
    m_DragStart = box ? box->GetPosition() : GetPosition();
    CMinigameObject::GrabStart(gesture);
    SetLayerRecursive(MoveMirrors::kHeldLayer);
    m_Lifted = true;
    // From here m_Lifted keeps lasers passing through, so the mark of a displaced mirror is no
    // longer needed.
    m_Held = false;
    // A gesture grab also selects the mirror, which GrabEnd or GrabCancel undoes; the other kinds
    // trace the lasers here.
    if (gesture.grabKind == kGestureGrab)
        minigame->SetSelectedMirror(self);
    else
        minigame->UpdateLasers();
    FireActions(kMirrorPickedEvent);
}

void CMoveMirrorsMGMirror::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    if (m_Lifted)
        CMinigameObject::GrabUpdate(gesture);
}

// Three outcomes: dropped on another mirror the two swap boxes, dropped on another free box the
// mirror moves there, and otherwise it flies home or goes back into the hand. A gesture grab
// always leaves the hand, while a fast grab keeps the mirror there until it finds a place.
void CMoveMirrorsMGMirror::LandByGrab(SGrabGestureEventInfo& gesture, CMoveMirrorsMinigame& minigame)
{
    const bool gestureGrab = gesture.grabKind == kGestureGrab;
    const std::shared_ptr<CMoveMirrorsMGMirror> self = GetSelfAs<CMoveMirrorsMGMirror>();
    std::shared_ptr<CMoveMirrorsMGBox> targetBox = DynamicCast<CMoveMirrorsMGBox>(gesture.dropTarget);
    std::shared_ptr<CMoveMirrorsMGBox> oldBox = minigame.FindBoxOfMirror(self);
    std::shared_ptr<CMoveMirrorsMGMirror> targetMirror =
        DynamicCast<CMoveMirrorsMGMirror>(gesture.dropTarget);
    // The drop target may be the dragged mirror itself, which must not count as a swap.
    if (targetMirror == self)
        targetMirror.reset();
    if (targetMirror)
    {
        std::shared_ptr<CMoveMirrorsMGBox> otherBox = minigame.FindBoxOfMirror(targetMirror);
        if (!oldBox || !otherBox)
            return;
        otherBox->ClearMirror();
        otherBox->PutMirror(self);
        // The old box still names this mirror and would refuse the displaced one until it is
        // cleared.
        oldBox->ClearMirror();
        // Read before PutMirror, which moves the displaced mirror onto the old box.
        const vec2 shownAt = targetMirror->GetPosition();
        oldBox->PutMirror(targetMirror);
        if (!gestureGrab)
        {
            // The displaced mirror stays in the player's hand where it was, already in the old box.
            targetMirror->SetPosition(shownAt);
            GrabAgain(targetMirror, true);
        }
        return;
    }
    if (oldBox && targetBox && oldBox != targetBox)
    {
        if (targetBox->PutMirror(self))
        {
            oldBox->ClearMirror();
        }
        else if (gestureGrab)
        {
            // FlyBack takes the current position as its start, so SetPosition has to follow it;
            // the other way round the flight would start at its own end.
            FlyBack();
            SetPosition(m_DragStart);
        }
        else
        {
            GrabAgain(self, false);
        }
        return;
    }
    // Reached when no other box or mirror was hit. A fast grab let go over its own box counts as
    // putting the mirror back, while over empty board the mirror is asked back into the hand.
    if (gestureGrab || (targetBox && targetBox == oldBox))
    {
        FlyBack();
        SetPosition(m_DragStart);
    }
    else
    {
        GrabAgain(self, false);
    }
}

void CMoveMirrorsMGMirror::GrabEnd(SGrabGestureEventInfo& gesture)
{
    std::shared_ptr<CMoveMirrorsMinigame> minigame = RunningMinigame();
    if (!minigame || !m_Lifted)
        return;
    if (gesture.grabKind == kKeepGrabEnd)
    {
        // The grab is not over yet: the mirror stays lifted, and no links, lasers or actions
        // change.
        gesture.dropPending = true;
        return;
    }
    // Placed at the release point before landing, so that a flight back starts there; a successful
    // PutMirror then overrides it.
    SetPositionAbsolute(gesture.position);
    SetLayerRecursive(MoveMirrors::kRestLayer);
    CMinigameObject::GrabEnd(gesture);
    if (gesture.grabKind == kReturnGrabEnd)
    {
        FlyBack();
    }
    else if (gesture.grabKind == kFastGrab || gesture.grabKind == kGestureGrab)
    {
        if (gesture.grabKind == kGestureGrab)
            minigame->SetSelectedMirror(nullptr);
        LandByGrab(gesture, *minigame);
    }
    m_Lifted = false;
    minigame->UpdateLasers();
    FireActions(kMirrorDroppedEvent);
}

void CMoveMirrorsMGMirror::GrabCancel(SGrabGestureEventInfo& gesture)
{
    if (!m_Lifted)
        return;
    CMinigameObject::GrabCancel(gesture);
    SetLayerRecursive(MoveMirrors::kRestLayer);
    SetPosition(m_DragStart);
    m_Lifted = false;
    // Looked up without requiring a running game, so that the selection is dropped even after play
    // has stopped; only the tracing below depends on it.
    std::shared_ptr<CMoveMirrorsMinigame> minigame = DynamicCast<CMoveMirrorsMinigame>(FindParentMinigame());
    if (minigame && gesture.grabKind == kGestureGrab)
        minigame->SetSelectedMirror(nullptr);
    if (minigame && minigame->IsInteractive())
        minigame->UpdateLasers();
    FireActions(kMirrorDroppedEvent);
}

// ---- Emitters and targets
// ----------------------------------------------------------------------------------

bool CMoveMirrorsMGEmiter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Starts as the same opaque blue as a target's proper color, so a new emitter and a new target
    // match until one is changed.
    type->AddField(CreateField("", "Emiter color", &CMoveMirrorsMGEmiter::m_EmiterColor)) |
        FieldDescription("Color of the laser");
    return true;
}

bool CMoveMirrorsMGTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Proper color", &CMoveMirrorsMGTarget::m_ProperColor)) |
        FieldDescription("Proper laser color");
    // The names are the shared constants of the MoveMirrors namespace, so registering and firing
    // can use the same strings.
    AddEventFields(type, {MoveMirrors::kTargetLitEvent, MoveMirrors::kTargetUnlitEvent});
    return true;
}
} // namespace Tovra
