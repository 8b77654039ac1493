/*
 * Carries one symbol of a swap puzzle from slot to slot by drag or by grab. A pick-up halts a
 * running flight, sets the held flag and raises the layer; updates and endings do their carrying
 * work only while that flag is set. Land decides whether a drop is accepted and moves the carried
 * symbol, while the callers place the displaced one in the slot that was freed. Drops that are not
 * accepted fly back, snap back or stay on the pointer, depending on the gesture. Flights end in
 * the landing hook, which restores the layer and reports to the minigame.
 */
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbol.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbols.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSwapComplexSymbol, 0)

namespace
{
// Each name serves twice, as the event field registered below and as the key given to FireActions,
// so both uses must stay in step.
const char* const kSymbolPickedEvent = "OnObjectPicked";
const char* const kSymbolDroppedEvent = "OnObjectDroped";
} // namespace

bool CSwapComplexSymbol::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwapComplexSymbol;
    type->AddField(CreateField("Slot settings", "Proper slot", &C::m_ProperSlot)) | FieldDescription("");
    type->AddField(CreateField("Slot settings", "Start slot", &C::m_StartSlot)) | FieldDescription("");
    type->AddField(CreateField("Slot settings", "Is Static", &C::m_IsStatic)) |
        FieldDescription("If this flag is set, this symbol can't be dragged or grabbed");
    type->AddField(CreateVectorField("Slot settings", "Attributes", &C::m_Attributes)) |
        FieldDescription("List of attributes for this symbol");
    for (const char* event : {kSymbolPickedEvent, kSymbolDroppedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// ---- Slots -----------------------------------------------------------------------------------------------

std::shared_ptr<CSwapComplexSymbols> CSwapComplexSymbol::GetMinigame() const
{
    return DynamicCast<CSwapComplexSymbols>(FindParentMinigame());
}

std::shared_ptr<CSwapComplexSlot> CSwapComplexSymbol::GetCurrentSlot() const
{
    // The "Start slot" field doubles as the current slot: it holds the editor's choice at load and
    // is overwritten as the symbol moves.
    return m_StartSlot.lock();
}

void CSwapComplexSymbol::SetCurrentSlot(const std::shared_ptr<CSwapComplexSlot>& slot)
{
    // Changes only the symbol's side of the pairing; the slot's own occupant is not touched here.
    m_StartSlot.Set(slot);
}

std::shared_ptr<CSwapComplexSlot> CSwapComplexSymbol::GetProperSlot() const
{
    return m_ProperSlot.lock();
}

void CSwapComplexSymbol::SetProperSlot(const std::shared_ptr<CSwapComplexSlot>& slot)
{
    m_ProperSlot.Set(slot);
}

bool CSwapComplexSymbol::IsInProperSlot() const
{
    std::shared_ptr<CSwapComplexSlot> current = GetCurrentSlot();
    // The null test matters: a symbol with neither a current nor a proper slot would otherwise
    // compare null with null and count as solved.
    return current && current == GetProperSlot();
}

void CSwapComplexSymbol::HaltFlight()
{
    if (!IsFlying())
        return;
    // A flight of no length replaces the running one and ends at once, without a landing.
    const vec2 here = GetPosition();
    StartFlight(here, here, 0.0f, false, 0);
    // As no landing follows, the landing hook will not lower the layer, so it is done here.
    SetLayerRecursive(kRestLayer);
}

void CSwapComplexSymbol::MoveToProperSlot()
{
    // Halting comes first, even for a symbol whose slot is already the proper one, because it may
    // still be in the air on its way there.
    HaltFlight();
    if (IsInProperSlot())
        return;
    if (std::shared_ptr<CSwapComplexSlot> proper = GetProperSlot())
    {
        // Empties the proper slot before taking it. Neither the symbol that stood there nor the
        // slot left behind is dealt with here.
        proper->Clear();
        proper->Insert(GetSelfAs<CSwapComplexSymbol>(), true);
    }
}

void CSwapComplexSymbol::FlyBack(const std::shared_ptr<CSwapComplexSlot>& slot)
{
    // The raised layer lasts for the flight; OnFlightFinishedHook puts the symbol back on the rest
    // layer. The slot must not be null.
    SetLayerRecursive(kFlyingLayer);
    StartFlight(GetPosition(), slot->GetPosition(), kFlightSeconds, false, 0);
}

void CSwapComplexSymbol::SnapBack(const std::shared_ptr<CSwapComplexSlot>& slot)
{
    // Moves without a flight, so no landing follows: a caller that wants a sound or a connection
    // check has to ask for it.
    SetPosition(slot->GetPosition());
}

void CSwapComplexSymbol::MoveToTop()
{
    // Last among its siblings, so drawn above them while carried.
    while (MoveDown())
    {
    }
}

// ---- Load ------------------------------------------------------------------------------------------------

void CSwapComplexSymbol::OnLoad()
{
    CMinigameObject::OnLoad();
    if (std::shared_ptr<CSwapComplexSlot> slot = GetCurrentSlot())
    {
        std::shared_ptr<CSwapComplexSymbol> self = GetSelfAs<CSwapComplexSymbol>();
        slot->Insert(self, true);
        // The slot went to another symbol (the board's deal runs before the symbols load): naming it still
        // would make two symbols claim one slot, and a saved game would restore the wrong board.
        if (slot->GetOccupant() != self)
            m_StartSlot.Set(nullptr);
    }
    SetDragAllowed(!m_IsStatic);
    SetGrabAllowed(!m_IsStatic);
    SetNoInput(m_IsStatic);
}

void CSwapComplexSymbol::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // Without a minigame, or while it is not interactive, the set is emptied, so the symbol
    // expects no gesture at all.
    std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame();
    if (minigame && minigame->IsInteractive())
        CMinigameObject::GetExpectedGestures(gestures);
    else
        gestures.clear();
}

bool CSwapComplexSymbol::BlocksFastGrab() const
{
    std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame();
    return minigame && !minigame->IsFastGrabAllowed();
}

// ---- Pick-up and carrying --------------------------------------------------------------------------------

void CSwapComplexSymbol::PickUpFeedback()
{
    std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame();
    if (!minigame)
        return;
    // The held flag is set: the symbol's connections read as incorrect until it lands.
    minigame->CheckConnections();
    minigame->PlayPickedSound();
    minigame->SpawnEffect(CSwapComplexSymbols::kPickedEffect, GetSelfAs<CSwapComplexSymbol>());
}

void CSwapComplexSymbol::DragStart(SDragGestureEventInfo& gesture)
{
    // Must precede the held layer below, since halting a flight sets the rest layer and would undo
    // it. It also makes the drag begin from a standing position.
    HaltFlight();
    m_Held = true;
    CMinigameObject::DragStart(gesture);
    // The symbol keeps its layers itself.
    gesture.layer = -1;
    SetLayerRecursive(kHeldLayer);
    FireActions(kSymbolPickedEvent);
    PickUpFeedback();
    MoveToTop();
}

void CSwapComplexSymbol::GrabStart(SGrabGestureEventInfo& gesture)
{
    HaltFlight();
    m_Held = true;
    FireActions(kSymbolPickedEvent);
    CMinigameObject::GrabStart(gesture);
    // A layer of 0 would put the carried symbol under the board: the symbol keeps its layers itself.
    gesture.layer = -1;
    // Overrides whatever offset the base class call left in the gesture.
    gesture.offset = vec2{0.0f, 0.0f};
    SetLayerRecursive(kHeldLayer);
    if (gesture.grabKind == kReleaseGrabEnd)
        StartHighlight(false);
    std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame();
    if (minigame)
    {
        // A grab made out of a drag follows that drag's pick-up sound.
        if (!gesture.fastGrab)
            minigame->PlayPickedSound();
        // Runs after m_Held is set, as in PickUpFeedback, so that the check sees the symbol as
        // carried.
        minigame->CheckConnections();
        minigame->SpawnEffect(CSwapComplexSymbols::kPickedEffect, GetSelfAs<CSwapComplexSymbol>());
    }
    MoveToTop();
}

void CSwapComplexSymbol::HoverFeedback(const std::shared_ptr<CWidget>& hover)
{
    std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame();
    if (!minigame)
        return;
    // Hidden first, so that moving on to something that is neither slot nor symbol leaves no panel
    // behind.
    minigame->HideHighlightPanel();
    if (std::shared_ptr<CSwapComplexSlot> slot = DynamicCast<CSwapComplexSlot>(hover))
        minigame->ShowHighlightPanelAt(slot->GetPositionAbsolute());
    else if (std::shared_ptr<CSwapComplexSymbol> symbol = DynamicCast<CSwapComplexSymbol>(hover))
        minigame->ShowHighlightPanelAt(symbol->GetPositionAbsolute());
}

void CSwapComplexSymbol::DragUpdate(SDragGestureEventInfo& gesture)
{
    // An update can arrive after the carry has ended, for instance once ReturnToSlot has cleared
    // the flag; it must not move the symbol again.
    if (!m_Held)
        return;
    CMinigameObject::DragUpdate(gesture);
    HoverFeedback(gesture.source);
    std::shared_ptr<CSwapComplexSymbol> over = DynamicCast<CSwapComplexSymbol>(gesture.source);
    // Static symbols start no highlight, though HoverFeedback still shows the panel at them.
    if (over && !over->IsStatic())
        StartHighlight(false);
    else
        EndHighlighter(false);
}

void CSwapComplexSymbol::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    if (!m_Held)
        return;
    CMinigameObject::GrabUpdate(gesture);
    HoverFeedback(gesture.source);
}

// ---- Letting go ------------------------------------------------------------------------------------------

CSwapComplexSymbol::EDrop CSwapComplexSymbol::Land(const std::shared_ptr<CWidget>& target,
                                                   const std::shared_ptr<CSwapComplexSlot>& from,
                                                   bool soundAtDrop, std::shared_ptr<CSwapComplexSymbol>& displaced)
{
    // Needs a non-null "from". The target may be a slot or a symbol standing in one; anything
    // else, null included, gives kNoTarget. The board changes only on kAccepted, and callers read
    // "displaced" only then, as a refused slot may also have filled it in.
    std::shared_ptr<CSwapComplexSymbol> self = GetSelfAs<CSwapComplexSymbol>();
    std::shared_ptr<CSwapComplexSlot> slot = DynamicCast<CSwapComplexSlot>(target);
    std::shared_ptr<CSwapComplexSymbol> symbol = DynamicCast<CSwapComplexSymbol>(target);
    std::shared_ptr<CSwapComplexSlot> into;
    if (slot)
    {
        if (slot == from)
            return EDrop::kOwnSlot;
        displaced = slot->GetOccupant();
        // A swap has to suit both sides. With A from slot 1 dropped on slot 2 holding B, slot 2
        // must accept A and slot 1 must accept B; if slot 2 is empty, only the first test counts.
        if (!slot->Accepts(self) || (displaced && !from->Accepts(displaced)))
            return EDrop::kRefused;
        into = slot;
    }
    else if (symbol)
    {
        // Let go on itself, or on a symbol that claims the same slot: it is back where it was.
        into = symbol->GetCurrentSlot();
        if (symbol == self || into == from)
            return EDrop::kOwnSlot;
        // A symbol that claims no slot offers no place to land, and one still in flight cannot be
        // swapped.
        if (!into || symbol->IsFlying() || !into->Accepts(self) || !from->Accepts(symbol))
            return EDrop::kRefused;
        displaced = symbol;
    }
    else
    {
        return EDrop::kNoTarget;
    }
    // Both slots are emptied around the insertion: the target before it takes this symbol, the old
    // slot after, so that the caller finds it free for the displaced one.
    into->Clear();
    FireActions(kSymbolDroppedEvent);
    if (soundAtDrop)
    {
        if (std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame())
            minigame->PlayInsertedSound();
    }
    into->Insert(self, true);
    from->Clear();
    return EDrop::kAccepted;
}

void CSwapComplexSymbol::DragEnd(SDragGestureEventInfo& gesture)
{
    if (!m_Held)
        return;
    m_Held = false;
    CMinigameObject::DragEnd(gesture);
    SetLayerRecursive(kRestLayer);
    EndHighlighter(false);
    std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame();
    // Read before Land, which changes the slots; the displaced symbol needs the old one. A symbol
    // without a slot stays where it was let go.
    if (std::shared_ptr<CSwapComplexSlot> from = GetCurrentSlot())
    {
        std::shared_ptr<CSwapComplexSymbol> displaced;
        // Own slot, refusal and no target are treated alike after a drag: the symbol flies back.
        // The insertion sound is held back here and played once the displaced symbol is on its
        // way.
        if (Land(gesture.dropTarget, from, false, displaced) == EDrop::kAccepted)
        {
            // The displaced symbol flies to the freed slot; the connections are checked when it lands.
            if (displaced)
                from->Insert(displaced, false);
            if (minigame)
            {
                minigame->PlayInsertedSound();
                minigame->SpawnEffect(CSwapComplexSymbols::kInsertedEffect, GetSelfAs<CSwapComplexSymbol>());
            }
        }
        else
        {
            FlyBack(from);
        }
    }
    if (minigame)
        minigame->HideHighlightPanel();
}

void CSwapComplexSymbol::GrabEnd(SGrabGestureEventInfo& gesture)
{
    if (!m_Held)
        return;
    if (gesture.grabKind == kKeepGrabEnd)
    {
        // The grab goes on: the held flag and layer stay as they are, and a later end decides the
        // drop.
        gesture.dropPending = true;
        return;
    }
    if (gesture.grabKind == kReturnGrabEnd)
    {
        // Called with m_Held still set, because ReturnToSlot does nothing for a symbol that is not
        // held.
        ReturnToSlot(true);
        return;
    }
    const bool release = gesture.grabKind == kReleaseGrabEnd;
    EndHighlighter(false);
    m_Held = false;
    CMinigameObject::GrabEnd(gesture);
    SetLayerRecursive(kRestLayer);
    std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame();
    if (minigame)
        minigame->HideHighlightPanel();
    std::shared_ptr<CSwapComplexSlot> from = GetCurrentSlot();
    if (!from)
        return;
    std::shared_ptr<CSwapComplexSymbol> displaced;
    // Four outcomes follow. An accepted drop completes the swap; otherwise a release snaps back, a
    // drop on the own slot flies back, and the remaining cases keep the symbol on the pointer.
    const EDrop drop = Land(gesture.dropTarget, from, true, displaced);
    if (drop == EDrop::kAccepted)
    {
        if (displaced)
        {
            if (release)
            {
                // The displaced symbol is placed at once, without a flight, so its dropped event
                // and sound are given here instead of by the landing hook.
                displaced->FireActions(kSymbolDroppedEvent);
                if (minigame)
                    minigame->PlayInsertedSound();
            }
            from->Insert(displaced, true);
        }
        if (minigame)
        {
            // Checked only after the displaced symbol has its new slot, so the whole swap is
            // judged and not half of it.
            minigame->CheckConnections();
            minigame->SpawnEffect(CSwapComplexSymbols::kInsertedEffect, GetSelfAs<CSwapComplexSymbol>());
        }
        return;
    }
    if (drop == EDrop::kOwnSlot && !release)
    {
        FlyBack(from);
        return;
    }
    if (release)
    {
        SnapBack(from);
        if (minigame)
        {
            minigame->PlayInsertedSound();
            if (drop != EDrop::kRefused)
                minigame->CheckConnections();
        }
        return;
    }
    // A grab made out of a short drag and let go where it cannot land stays on the pointer.
    gesture.dropPending = true;
    SetLayerRecursive(kHeldLayer);
    // The flag was cleared above for the attempted drop; without setting it again, later updates
    // and the next GrabEnd would be ignored.
    m_Held = true;
}

void CSwapComplexSymbol::DragCancel(SDragGestureEventInfo& gesture)
{
    if (!m_Held)
        return;
    m_Held = false;
    CMinigameObject::DragCancel(gesture);
    SetLayerRecursive(kRestLayer);
    EndHighlighter(true);
    if (std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame())
        minigame->HideHighlightPanel();
    // A cancelled drag goes back at once, with no sound, dropped event or connection check from
    // here.
    if (std::shared_ptr<CSwapComplexSlot> from = GetCurrentSlot())
        SnapBack(from);
}

void CSwapComplexSymbol::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabCancel(gesture);
    // Relies on the held test in ReturnToSlot, so a cancel after the grab has ended moves nothing.
    ReturnToSlot(false);
}

void CSwapComplexSymbol::ReturnToSlot(bool animate)
{
    if (!m_Held)
        return;
    SetLayerRecursive(kRestLayer);
    m_Held = false;
    EndHighlighter(false);
    std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame();
    if (minigame)
        minigame->HideHighlightPanel();
    if (std::shared_ptr<CSwapComplexSlot> from = GetCurrentSlot())
    {
        if (animate)
        {
            StartFlight(GetPosition(), from->GetPosition(), kFlightSeconds, false, 0);
            // Raised only if a flight really runs; otherwise no landing would come to lower the
            // layer again.
            if (IsFlying())
                SetLayerRecursive(kFlyingLayer);
        }
        else
        {
            SnapBack(from);
        }
    }
    // Asked at once, after the flag is cleared; with an animated return the symbol may still be in
    // the air.
    if (minigame)
        minigame->CheckSolution();
}

void CSwapComplexSymbol::OnFlightFinishedHook()
{
    std::shared_ptr<CSwapComplexSymbols> minigame = GetMinigame();
    if (!minigame)
        return;
    // Reached by every completed flight, so a symbol flying back after a failed drop also fires
    // its dropped event, sounds and has the connections checked, just like a displaced one
    // reaching its new slot.
    SetLayerRecursive(kRestLayer);
    FireActions(kSymbolDroppedEvent);
    minigame->PlayInsertedSound();
    minigame->CheckConnections();
    minigame->SpawnEffect(CSwapComplexSymbols::kInsertedEffect, GetSelfAs<CSwapComplexSymbol>());
}
} // namespace Tovra
