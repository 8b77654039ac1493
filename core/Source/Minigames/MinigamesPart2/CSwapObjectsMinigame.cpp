/*
 * Handles a board where pieces trade slots under the player's drags and grabs. A gesture start
 * marks the piece as held, updates move a highlight over what lies beneath, and the end finds the
 * slot or piece dropped on, asks CanAccept in both directions, then exchanges the two or refuses
 * the drop. The slot's m_Object and the piece's m_StartSlot are two halves of one link, which
 * SetObject writes together. A piece placed at once is reported by the caller, while a flight
 * reports through OnFlightFinishedHook. InitializeGame must fill m_Pieces before StartGame and
 * CheckWin go through it.
 */
#include "core/Source/Minigames/MinigamesPart2/CSwapObjectsMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CloneObjectInto.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSwapObjectSlot, 0)
TV_RTTI_IMPLEMENT(CSwapObject, 0)
TV_RTTI_IMPLEMENT(CSwapObjectsMinigame, 0)

namespace
{
// These names serve both as the registered event fields and as the argument of FireActions, so a
// changed spelling would cut existing data off from its event.
constexpr const char* kPickedEvent = "OnObjectPicked";
constexpr const char* kDroppedEvent = "OnObjectDroped";

void PlaySwapObjectsSound(const std::string& name)
{
    if (name.empty())
        return;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(name, false);
}

// Gives a borrowed pointer for immediate use, or null when the scene has no hierarchy input; both
// callers test it.
IWidgetsInputManager* SwapObjectsInput()
{
    IHierarchyInput* input = SceneServices().m_HierarchyInput.get();
    return input != nullptr ? input->GetWidgetsInputManagerPtr() : nullptr;
}
} // namespace

// ---- CSwapObjectSlot ---------------------------------------------------------------------------------------

bool CSwapObjectSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapObjectSlot;
    // The occupant m_Object is not registered. It is put back on load by CSwapObject::OnLoad,
    // which hands the piece to the slot named in its own "Start slot" field.
    type->AddField(CreateVectorField("", "Valid objects", &C::m_ValidObjects)) |
        FieldDescription("References to objects that can be inserted to the slot. If this is empty then all objects "
                         "can be inserted.");
    return true;
}

void CSwapObjectSlot::SetValidObjects(const std::vector<std::shared_ptr<CSwapObject>>& pieces)
{
    // The old list is replaced, not extended. Passing an empty list lifts the restriction, since
    // CanAccept then takes every piece.
    m_ValidObjects.clear();
    for (const std::shared_ptr<CSwapObject>& piece : pieces)
        m_ValidObjects.emplace_back(piece);
}

void CSwapObjectSlot::OnLoad()
{
    CMinigameObject::OnLoad();
    SetDragAllowed(false);
    SetGrabAllowed(false);
    SetFirstTouchEnabled(false);
}

// Links a piece to this slot and moves it there. An occupied slot refuses without a word and
// leaves both sides as they were, so code that replaces an occupant must call ClearObject first.
void CSwapObjectSlot::SetObject(const std::shared_ptr<CSwapObject>& piece, bool instant)
{
    if (!piece || m_Object.lock())
        return;
    m_Object = reference_ptr<CSwapObject>(piece);
    // The piece's half of the link. ClearObject resets the slot's half alone, so a displaced piece
    // goes on naming its old slot until it is given another.
    piece->SetSlot(GetSelfAs<CSwapObjectSlot>());
    // A flight under way ends where the piece is, without a landing: the new place decides.
    if (piece->IsFlying())
        piece->StartFlight(piece->GetPosition(), piece->GetPosition(), 0.0f, false, CObject2DFlight::kTypeDuration);
    if (instant)
    {
        // An instant placement runs no landing hook. Dropped actions, the sound and the win check
        // are then up to the caller, as in Exchange.
        piece->SetPosition(GetPosition());
        return;
    }
    piece->FlyTo(GetSelfAs<CSwapObjectSlot>());
}

// Judges whether a piece may stand here, not whether the slot is empty. For a swap the caller must
// also ask the other slot about the displaced piece.
bool CSwapObjectSlot::CanAccept(const std::shared_ptr<CSwapObject>& piece) const
{
    // In easy mode a piece on its proper slot has its input switched off, and such an occupant
    // blocks the slot even for a piece on the valid list.
    if (const std::shared_ptr<CSwapObject> current = m_Object.lock(); current && !current->IsInputEnabled())
        return false;
    if (m_ValidObjects.empty())
        return true;
    // The list is compared by identity. An entry whose piece is gone locks to null and matches
    // nothing, because a null piece has already been turned down.
    return piece && std::any_of(m_ValidObjects.begin(), m_ValidObjects.end(),
                                [&](const reference_ptr<CSwapObject>& valid) { return valid.lock() == piece; });
}

// ---- CSwapObject -------------------------------------------------------------------------------------------

bool CSwapObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapObject;
    type->AddField(CreateField("Slot settings", "Proper slot", &C::m_ProperSlot));
    type->AddField(CreateField("Slot settings", "Start slot", &C::m_StartSlot));
    for (const char* list : {kPickedEvent, kDroppedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// Null when the piece does not lie under a minigame of this type, so the callers here test the
// result before using it.
std::shared_ptr<CSwapObjectsMinigame> CSwapObject::GetMinigame() const
{
    return DynamicCast<CSwapObjectsMinigame>(FindParentMinigame());
}

bool CSwapObject::IsInProperSlot() const
{
    const std::shared_ptr<CSwapObjectSlot> slot = GetSlot();
    // The first test keeps a piece with neither slot set from counting as placed, since two nulls
    // would compare equal. A piece without a proper slot therefore holds back CheckWin wherever it
    // stands.
    return slot && slot == GetProperSlot();
}

// Writes the piece's half of the link and, in easy mode, brings its lock up to date: input goes
// off on the proper slot and on again anywhere else. A held piece keeps the input state it has.
void CSwapObject::SetSlot(const std::shared_ptr<CSwapObjectSlot>& slot)
{
    m_StartSlot = reference_ptr<CSwapObjectSlot>(slot);
    const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame();
    if (minigame && minigame->IsEasyMode() && !m_Held)
        SetNoInput(IsInProperSlot());
}

void CSwapObject::SetProperSlot(const std::shared_ptr<CSwapObjectSlot>& slot)
{
    m_ProperSlot = reference_ptr<CSwapObjectSlot>(slot);
}

void CSwapObject::OnLoad()
{
    CMinigameObject::OnLoad();
    SetDragAllowed(true);
    SetGrabAllowed(true);
    // The saved slot decides the position, so the piece is set on it at once and the slot learns
    // its occupant. InitializeGame relies on this to tell free slots from taken ones.
    if (const std::shared_ptr<CSwapObjectSlot> slot = GetSlot())
        slot->SetObject(GetSelfAs<CSwapObject>(), true);
}

// Moves the piece without changing any link; SetObject has done that already, or the piece is
// going back to the slot it still belongs to. The time is 0.3 seconds whatever the distance.
void CSwapObject::FlyTo(const std::shared_ptr<CSwapObjectSlot>& slot)
{
    if (!slot)
        return;
    SetLayerRecursive(kFlyingLayer);
    // A piece already on its place cannot fly there; it lands at once as a flight would have.
    if (!StartFlight(GetPosition(), slot->GetPosition(), kFlightSeconds, false, CObject2DFlight::kTypeDuration))
    {
        // The position comes first because the landing spawns the inserted effect where the piece
        // is.
        SetPosition(slot->GetPosition());
        NotifyFlightFinished();
    }
}

void CSwapObject::ReturnFlight(const std::shared_ptr<CSwapObjectSlot>& slot)
{
    FlyTo(slot);
}

// Completes a move made by flight, whether the piece was displaced or sent home. The win check is
// needed here because one made at the drop gives up while a piece is still flying.
void CSwapObject::OnFlightFinishedHook()
{
    const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    SetLayerRecursive(kRestLayer);
    FireActions(kDroppedEvent);
    minigame->CheckWin();
    minigame->PlayInsertedSound();
    minigame->SpawnInsertedEffect(*this);
}

void CSwapObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // Before the start and after the finish the set is left as it came, so a piece offers no
    // gestures outside a running game.
    const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame();
    if (minigame && minigame->IsRunning())
        CMinigameObject::GetExpectedGestures(gestures);
}

bool CSwapObject::BlocksFastGrab() const
{
    const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame();
    // A piece outside such a minigame blocks nothing. Inside one, fast grab is blocked unless
    // "Allow Fast Grab" is set, which it is not by default.
    return minigame && !minigame->IsFastGrabAllowed();
}

void CSwapObject::PickUp()
{
    // A piece can be caught in mid-flight, and the flight must stop or it would go on moving a
    // piece that is now in the player's hand.
    if (IsFlying())
        StopFlight();
    // The update and end handlers do nothing without this flag. The slot link is not touched, so
    // the slot still names the carried piece and a refused drop has a place to return to.
    m_Held = true;
}

void CSwapObject::DragStart(SDragGestureEventInfo& gesture)
{
    PickUp();
    CMinigameObject::DragStart(gesture);
    gesture.layer = -1;
    SetLayerRecursive(kHeldLayer);
    StartHighlight(false);
    FireActions(kPickedEvent);
    if (const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame())
    {
        minigame->PlayPickedSound();
        minigame->SpawnPickedEffect(*this);
    }
    MoveDownToLast();
}

void CSwapObject::GrabStart(SGrabGestureEventInfo& gesture)
{
    PickUp();
    FireActions(kPickedEvent);
    CMinigameObject::GrabStart(gesture);
    // Written after the base call, so these values replace anything it put in the record.
    gesture.offset = vec2{0.0f, 0.0f};
    gesture.layer = 0;
    SetLayerRecursive(kHeldLayer);
    // A drag lights the carried piece every time, a grab just for kind 3. The paths that end a
    // hold call EndHighlighter without asking whether it was started.
    if (gesture.grabKind == kPlaceAtOnceGrab)
        StartHighlight(false);
    if (const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame())
    {
        minigame->PlayPickedSound();
        minigame->SpawnPickedEffect(*this);
    }
    MoveDownToLast();
}

// Hides the panel before deciding, so it disappears when the piece moves off a slot. It marks what
// lies beneath, even where CanAccept would turn the drop down.
void CSwapObject::CarryOver(const std::shared_ptr<CWidget>& under)
{
    const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    minigame->HideHighlight();
    if (DynamicCast<CSwapObjectSlot>(under) || DynamicCast<CSwapObject>(under))
        minigame->ShowHighlightAt(DynamicCast<CHierarchyObject2D>(under)->GetPositionAbsolute());
}

void CSwapObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    // Updates can arrive after a hold has ended, for example when ReturnToSlot has already put the
    // piece back, and must not carry it off again.
    if (!m_Held)
        return;
    CMinigameObject::DragUpdate(gesture);
    CarryOver(gesture.source);
}

void CSwapObject::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    if (!m_Held)
        return;
    CMinigameObject::GrabUpdate(gesture);
    CarryOver(gesture.source);
}

// Relinks an accepted drop; both CanAccept tests and the clearing of m_Held come before it. With A
// from slot 1 dropped on B in slot 2, slot 2 is emptied, A is linked to it, slot 1 is emptied, and
// B is linked to slot 1. Both clears are needed because SetObject refuses an occupied slot.
void CSwapObject::Exchange(const std::shared_ptr<CSwapObjectSlot>& target, const std::shared_ptr<CSwapObject>& displaced,
                           const std::shared_ptr<CSwapObjectSlot>& from, bool grab, int32_t kind)
{
    const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame();
    const std::shared_ptr<CSwapObject> self = GetSelfAs<CSwapObject>();
    target->ClearObject();
    FireActions(kDroppedEvent);
    if (grab && minigame)
        minigame->PlayInsertedSound();
    target->SetObject(self, true);
    from->ClearObject();
    if (!grab)
    {
        // After a drag the displaced piece flies to the vacated slot, and its landing fires its
        // actions and checks for the win. The dropped piece is placed without a flight, so its
        // sound and effect follow here.
        if (displaced)
            from->SetObject(displaced, false);
        if (minigame)
        {
            minigame->PlayInsertedSound();
            minigame->SpawnInsertedEffect(*this);
        }
        return;
    }
    if (displaced && kind == kPlaceAtOnceGrab)
    {
        // Kind 3 sets both pieces down at once. No landing hook runs for the displaced one, so its
        // actions, sound and win check are done by hand.
        displaced->FireActions(kDroppedEvent);
        if (minigame)
            minigame->PlayInsertedSound();
        from->SetObject(displaced, true);
        if (minigame)
            minigame->CheckWin();
    }
    else if (displaced)
    {
        // The displaced piece is handed to the pointer from where it stood.
        const vec2 stood = displaced->GetPosition();
        // Linking moves the piece to its new slot, which is why its position was read beforehand.
        // The link gives it a slot to return to if the new grab is cancelled.
        from->SetObject(displaced, true);
        // In easy mode a displaced piece may land on its proper slot, where SetObject has just
        // locked it. It then stays there instead of going to the pointer, and GrabEnd makes the
        // win check.
        if (!(minigame && minigame->IsEasyMode() && displaced->IsInProperSlot()))
        {
            // Put back where it stood, so the simulated grab picks it up from there and not from
            // the vacated slot.
            displaced->SetPosition(stood);
            if (IWidgetsInputManager* input = SwapObjectsInput())
                input->SimulateGrab(displaced, false);
        }
    }
    else if (minigame)
        minigame->CheckWin();
    if (minigame)
        minigame->SpawnInsertedEffect(*this);
}

std::shared_ptr<CWidget> CSwapObject::DropTargetUnderPointer(const SDragGestureEventInfo& gesture) const
{
    // The drag's record judges the drop at the carried piece's corner (the pointer plus the grip), which for a
    // piece taken by its middle lies on its own transparent edge, over another place's corner or over nothing:
    // the place or piece the player let go over is the one under the pointer. The carried piece itself is
    // still a dragged widget here, so the look-up passes over it.
    if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
    {
        std::shared_ptr<CWidget> under = hierarchy->FindWidgetAt(gesture.position, false);
        if (DynamicCast<CSwapObjectSlot>(under) || DynamicCast<CSwapObject>(under))
            return under;
    }
    return gesture.dropTarget;
}

void CSwapObject::DragEnd(SDragGestureEventInfo& gesture)
{
    if (!m_Held)
        return;
    // Cleared before the exchange, because SetSlot does not lock a held piece and CheckWin does
    // not pass while one is held.
    m_Held = false;
    CMinigameObject::DragEnd(gesture);
    SetLayerRecursive(kRestLayer);
    EndHighlighter(false);
    const std::shared_ptr<CSwapObjectSlot> from = GetSlot();
    // A piece that belongs to no slot has nothing to trade or return to, so it stays where it was
    // let go.
    if (from)
    {
        const std::shared_ptr<CSwapObject> self = GetSelfAs<CSwapObject>();
        const std::shared_ptr<CWidget> target = DropTargetUnderPointer(gesture);
        const std::shared_ptr<CSwapObjectSlot> slot = DynamicCast<CSwapObjectSlot>(target);
        const std::shared_ptr<CSwapObject> other = DynamicCast<CSwapObject>(target);
        if (slot)
        {
            const std::shared_ptr<CSwapObject> displaced = slot->GetObject();
            // The swap must suit both slots. If slot 2 takes A but slot 1 lists just A, then A
            // dropped on B in slot 2 flies home, since B could not go to slot 1.
            if (slot == from || !slot->CanAccept(self) || (displaced && !from->CanAccept(displaced)))
                ReturnFlight(from);
            else
                Exchange(slot, displaced, from, false, 0);
        }
        else if (other && other != self)
        {
            const std::shared_ptr<CSwapObjectSlot> place = other->GetSlot();
            // A flying piece is no target: its link already names the slot it is heading for, not
            // the spot where the player sees it.
            if (!place || other->IsFlying() || place == from || !place->CanAccept(self) || !from->CanAccept(other))
                ReturnFlight(from);
            else
                Exchange(place, other, from, false, 0);
        }
        else
            ReturnFlight(from);
    }
    if (const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame())
    {
        minigame->HideHighlight();
        // Settles a drop on an empty slot, where nothing flies. If a piece is in the air the check
        // gives up, and the landing asks again.
        minigame->CheckWin();
    }
}

// Ends a grab that found no valid place. Callers pass the piece's own slot, already tested for
// null.
void CSwapObject::RefusedGrab(SGrabGestureEventInfo& gesture, const std::shared_ptr<CSwapObjectSlot>& slot, int32_t kind)
{
    if (kind == kPlaceAtOnceGrab)
    {
        SetLayerRecursive(kRestLayer);
        SetPosition(slot->GetPosition());
        if (const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame())
            minigame->PlayInsertedSound();
        return;
    }
    // GrabEnd has already released the piece, so the held flag and layer are set again and the
    // grab goes on in the player's hand.
    gesture.dropPending = true;
    m_Held = true;
    SetLayerRecursive(kHeldLayer);
}

void CSwapObject::GrabEnd(SGrabGestureEventInfo& gesture)
{
    if (!m_Held)
        return;
    const int32_t kind = gesture.grabKind;
    // Handled before anything is released: the piece keeps its held flag, layer and highlight.
    if (kind == kKeepGrab)
    {
        gesture.dropPending = true;
        return;
    }
    if (kind == kReturnGrab)
    {
        // Must run while m_Held is still set, as ReturnToSlot does nothing for a piece that is not
        // held.
        ReturnToSlot(true);
        return;
    }
    EndHighlighter(false);
    m_Held = false;
    CMinigameObject::GrabEnd(gesture);
    SetLayerRecursive(kRestLayer);
    const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame();
    if (minigame)
        minigame->HideHighlight();
    const std::shared_ptr<CSwapObjectSlot> from = GetSlot();
    if (from)
    {
        const std::shared_ptr<CSwapObject> self = GetSelfAs<CSwapObject>();
        const std::shared_ptr<CSwapObjectSlot> slot = DynamicCast<CSwapObjectSlot>(gesture.dropTarget);
        const std::shared_ptr<CSwapObject> other = DynamicCast<CSwapObject>(gesture.dropTarget);
        if (slot)
        {
            const std::shared_ptr<CSwapObject> displaced = slot->GetObject();
            if (slot == from)
            {
                // Letting go over its own slot puts the piece down: kind 3 at once, other kinds by
                // flight. Elsewhere a refused grab of another kind stays in the hand.
                if (kind == kPlaceAtOnceGrab)
                    RefusedGrab(gesture, from, kind);
                else
                    ReturnFlight(from);
            }
            else if (!slot->CanAccept(self) || (displaced && !from->CanAccept(displaced)))
                RefusedGrab(gesture, from, kind);
            else
                Exchange(slot, displaced, from, true, kind);
        }
        else if (other && other != self)
        {
            const std::shared_ptr<CSwapObjectSlot> place = other->GetSlot();
            if (!place || other->IsFlying() || place == from || !place->CanAccept(self) || !from->CanAccept(other))
                RefusedGrab(gesture, from, kind);
            else
                Exchange(place, other, from, true, kind);
        }
        else
            RefusedGrab(gesture, from, kind);
    }
    // The other grabs are covered elsewhere: Exchange checks when nothing was displaced, a
    // returning piece checks on landing, and a piece handed to the pointer checks when it is set
    // down.
    if (minigame && (kind == kPlaceAtOnceGrab || minigame->IsEasyMode()))
        minigame->CheckWin();
}

void CSwapObject::DragCancel(SDragGestureEventInfo& gesture)
{
    if (!m_Held)
        return;
    m_Held = false;
    CMinigameObject::DragCancel(gesture);
    SetLayerRecursive(kRestLayer);
    EndHighlighter(true);
    if (const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame())
        minigame->HideHighlight();
    // Picking up did not change the link, so GetSlot still gives the place to go back to. The
    // piece is set there without a flight.
    if (const std::shared_ptr<CSwapObjectSlot> slot = GetSlot())
        SetPosition(slot->GetPosition());
}

void CSwapObject::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabCancel(gesture);
    ReturnToSlot(false);
}

// Puts a held piece back on the slot it is linked to, by flight or at once.
void CSwapObject::ReturnToSlot(bool animated)
{
    if (!m_Held)
        return;
    SetLayerRecursive(kRestLayer);
    m_Held = false;
    EndHighlighter(false);
    const std::shared_ptr<CSwapObjectsMinigame> minigame = GetMinigame();
    if (minigame)
        minigame->HideHighlight();
    if (const std::shared_ptr<CSwapObjectSlot> slot = GetSlot())
    {
        if (animated)
            FlyTo(slot);
        else
            SetPosition(slot->GetPosition());
    }
    // A return can win the game. When a displaced piece is handed over, it is already linked to
    // the vacated slot; if that is its proper one, setting it down there is the last step.
    if (minigame)
        minigame->CheckWin();
}

void CSwapObject::MoveToProperSlot()
{
    if (IsFlying())
        StopFlight();
    if (IsInProperSlot())
        return;
    if (const std::shared_ptr<CSwapObjectSlot> proper = GetProperSlot())
    {
        // Say A stands on 2 and belongs on 1, while B is the reverse. A's turn empties slot 1 and
        // links A to it, with slot 2 still naming A; B's turn then empties slot 2 and takes it.
        proper->ClearObject();
        proper->SetObject(GetSelfAs<CSwapObject>(), true);
    }
}

// ---- CSwapObjectsMinigame ----------------------------------------------------------------------------------

bool CSwapObjectsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapObjectsMinigame;
    type->AddField(CreateField("", "Highlight Panel", &C::m_HighlightPanel)) |
        FieldDescription("Reference to panel that will be displayed on top of the slot when object is moving over it");
    type->AddField(CreateField("", "Object picked particle effect", &C::m_PickedEffect));
    type->AddField(CreateField("", "Object inserted particle effect", &C::m_InsertedEffect));
    type->AddField(CreateField("Sounds", "Object Picked Up", &C::m_PickedSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("Sounds", "Object Inserted", &C::m_InsertedSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Easy mode", &C::m_EasyMode)) |
        FieldDescription("If easy mode is enabled then player can't pickup an object which is already in the correct slot");
    type->AddField(CreateField("", "Randomize start positions", &C::m_RandomizeStartPositions)) |
        FieldDescription("If set to true elements without start slot will be assigned to random slot");
    type->AddField(CreateField("", "Allow Fast Grab", &C::m_AllowFastGrab)) |
        FieldDescription("Is set true dragged object will automically be grabbed (instead of being dropped) if drag "
                         "only lasted for a while. This can happen if player moved mouse while trying to grab object");
    return true;
}

void CSwapObjectsMinigame::SetHighlightPanel(const std::shared_ptr<CPanel>& panel)
{
    m_HighlightPanel = reference_ptr<CPanel>(panel);
}

void CSwapObjectsMinigame::SetEffects(const std::shared_ptr<CParticleEffect2D>& picked,
                                      const std::shared_ptr<CParticleEffect2D>& inserted)
{
    m_PickedEffect = reference_ptr<CParticleEffect2D>(picked);
    m_InsertedEffect = reference_ptr<CParticleEffect2D>(inserted);
}

void CSwapObjectsMinigame::CollectSwapObjects(std::vector<std::weak_ptr<CSwapObject>>& out) const
{
    // The pieces are appended to the caller's list. They are stored as weak pointers, so the list
    // keeps no destroyed piece alive and its users lock each entry.
    std::vector<std::shared_ptr<CSwapObject>> pieces;
    CollectDescendants<CSwapObject>(this, pieces);
    out.insert(out.end(), pieces.begin(), pieces.end());
}

void CSwapObjectsMinigame::CollectSlots(std::vector<std::shared_ptr<CSwapObjectSlot>>& out) const
{
    CollectDescendants<CSwapObjectSlot>(this, out);
}

void CSwapObjectsMinigame::InitializeGame()
{
    // The list is gathered even when nothing is randomized, because StartGame, CheckWin and
    // SkipGame go through it.
    m_Pieces.clear();
    CollectSwapObjects(m_Pieces);
    if (!m_RandomizeStartPositions)
        return;
    std::vector<std::shared_ptr<CSwapObjectSlot>> free;
    CollectSlots(free);
    // Pieces with a start slot have claimed it in OnLoad, so what remains is open for the deal.
    free.erase(std::remove_if(free.begin(), free.end(),
                              [](const std::shared_ptr<CSwapObjectSlot>& slot) { return slot->GetObject() != nullptr; }),
               free.end());
    for (const std::weak_ptr<CSwapObject>& entry : m_Pieces)
    {
        const std::shared_ptr<CSwapObject> piece = entry.lock();
        // A piece that already has a slot is not dealt again, which keeps a restored board as it
        // was.
        if (!piece || piece->GetSlot())
            continue;
        if (free.empty())
        {
            TV_LOG_INFO(0, "%s", kNotEnoughSlots);
            return;
        }
        const size_t n = free.size();
        // The remainder picks an index from 0 to n - 1: a draw of 10 with 4 free slots gives index
        // 2.
        size_t i = static_cast<size_t>(NiloRand()) % n;
        // Never its proper place while another one is free: redraw until it is not.
        while (n > 1 && free[i] == piece->GetProperSlot())
            i = static_cast<size_t>(NiloRand()) % n;
        piece->SetSlot(free[i]);
        free[i]->SetObject(piece, true);
        // Taken off the list so that it is not dealt twice; SetObject would refuse the second
        // piece.
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CSwapObjectsMinigame::StartGame()
{
    for (const std::weak_ptr<CSwapObject>& entry : m_Pieces)
    {
        // In easy mode pieces dealt or saved on their proper slot are locked from the first
        // moment; otherwise all can be moved.
        if (const std::shared_ptr<CSwapObject> piece = entry.lock())
            piece->SetNoInput(m_EasyMode ? piece->IsInProperSlot() : false);
    }
    std::vector<std::shared_ptr<CSwapObjectSlot>> slots;
    CollectSlots(slots);
    for (const std::shared_ptr<CSwapObjectSlot>& slot : slots)
        slot->SetNoInput(false);
}

void CSwapObjectsMinigame::CheckWin()
{
    // Placements made while the board is being loaded or dealt must not finish a game that is not
    // running.
    if (!IsRunning())
        return;
    for (const std::weak_ptr<CSwapObject>& entry : m_Pieces)
    {
        const std::shared_ptr<CSwapObject> piece = entry.lock();
        // Belonging to the right slot is not enough: the link is written when a flight begins or a
        // piece is handed over, so the piece must also have landed and been let go. Destroyed
        // pieces are passed over.
        if (piece && (piece->IsFlying() || !piece->IsInProperSlot() || piece->IsHeld()))
            return;
    }
    FinishGame();
}

void CSwapObjectsMinigame::ShowHighlightAt(const vec2& point)
{
    const std::shared_ptr<CPanel> panel = m_HighlightPanel.lock();
    if (!panel)
        return;
    const vec2 at = panel->GetPositionAbsolute();
    const float dx = at.x - point.x;
    const float dy = at.y - point.y;
    // CarryOver comes here on every update, so a panel already on the point is not set again. From
    // (100, 50) to (103, 54) the distance is 5, and it moves, before Show so that it does not
    // appear at the old place.
    if (std::sqrt(dx * dx + dy * dy) > 0.01f)
        panel->SetPositionAbsolute(point);
    if (!panel->IsVisible())
        panel->Show();
}

void CSwapObjectsMinigame::HideHighlight()
{
    if (const std::shared_ptr<CPanel> panel = m_HighlightPanel.lock())
        panel->Hide();
}

void CSwapObjectsMinigame::PlayPickedSound()
{
    PlaySwapObjectsSound(m_PickedSound);
}

void CSwapObjectsMinigame::PlayInsertedSound()
{
    PlaySwapObjectsSound(m_InsertedSound);
}

// Plays a copy and leaves the template alone, so effects of quick successive moves can overlap.
// The copy goes under the template's parent and deletes itself; an unset or parentless template
// gives no effect.
void CSwapObjectsMinigame::SpawnEffectCopy(const reference_ptr<CParticleEffect2D>& field, const CSwapObject& piece)
{
    const std::shared_ptr<CParticleEffect2D> source = field.lock();
    if (!source || source->GetParentPtr() == nullptr)
        return;
    const std::shared_ptr<CParticleEffect2D> copy =
        CloneObjectInto<CParticleEffect2D>(source, source->GetParentPtr()->GetSelfAs<CHierarchyObject>());
    if (!copy)
        return;
    copy->SetPositionAbsolute(const_cast<CSwapObject&>(piece).GetPositionAbsolute());
    copy->SetAutoDelete(true);
    copy->Play();
}

// Locks the pieces and slots and ends open gestures before the base class finishes the game.
// SkipGame can come here with a piece still in the player's hand.
void CSwapObjectsMinigame::FinishGame()
{
    for (const std::weak_ptr<CSwapObject>& entry : m_Pieces)
    {
        if (const std::shared_ptr<CSwapObject> piece = entry.lock())
            piece->SetNoInput(true);
    }
    std::vector<std::shared_ptr<CSwapObjectSlot>> slots;
    CollectSlots(slots);
    for (const std::shared_ptr<CSwapObjectSlot>& slot : slots)
        slot->SetNoInput(true);
    if (IWidgetsInputManager* input = SwapObjectsInput())
        input->CancelGestures();
    CBaseMinigame::FinishGame();
}

void CSwapObjectsMinigame::SkipGame()
{
    for (const std::weak_ptr<CSwapObject>& entry : m_Pieces)
    {
        if (const std::shared_ptr<CSwapObject> piece = entry.lock())
            piece->MoveToProperSlot();
    }
    // Called directly, because the pieces were placed without landing hooks and no win check has
    // run.
    FinishGame();
}

void CSwapObjectsMinigame::Destroy()
{
    m_Pieces.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
