/*
 * Runs a puzzle in which gears are placed on pins and turn once each pin that asks for a gear
 * holds the right one. A pin asks the minigame whether a gear fits between its neighbours, and
 * reports each insertion, which may mark the board solved. Update then starts the turning and
 * finishes the game when the rotation time is over. Skipping flies the gears to their places first
 * and joins the same path on landing. InitializeGame must collect the pins before this works, and
 * StartGame measures the widest gear, which scales how far the others turn.
 */
#include "core/Source/Minigames/Invitation/CInvitationMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/Function.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInvitationGear, 264)
TV_RTTI_IMPLEMENT(CInvitationPin, 264)
TV_RTTI_IMPLEMENT(CInvitationMinigame, 264)

namespace
{
constexpr float kInvitationTwoPi = 6.2831855f;

// Half the width serves as the gear's radius. A width that is not a finite number gives 0, so in
// CanPlaceGear such a gear counts as a point.
float HalfWidthOf(const CItem& gear)
{
    const float width = gear.GetWidth();
    return std::isfinite(width) ? width * 0.5f : 0.0f;
}

// The gear out of the box and out of the player's hand, or let go by the box where no hand takes it.
void TakeGearOut(CItemBox& box, const std::shared_ptr<CItem>& gear)
{
    box.UseObject(false);
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ReleaseItemFromHand(gear);
    // Checked again because the calls above may already have emptied the box, and a different item
    // in it must stay.
    if (box.GetItem() == gear)
        box.ForgetItem();
}
} // namespace

// ---- CInvitationGear -------------------------------------------------------------------------------------

bool CInvitationGear::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// Tells the slot that owns the gear that the flight is over. The handler taking the item is tried
// first and the one without arguments only if that fails to bind, so at most one of them is
// called.
void CInvitationGear::ReturnToMap()
{
    if (GetMapHome() != -1)
        FireActions("OnReturnedToMap");
    const std::shared_ptr<CHierarchyObject2D> owner = GetOwner();
    if (!owner)
        return;
    Function<void(std::shared_ptr<CItem>)> withItem;
    if (owner->BindFunction("ItemFlightEnd", withItem))
    {
        withItem.Call(SEventCallInfo{}, GetSelfAs<CItem>());
        return;
    }
    Function<void()> plain;
    if (owner->BindFunction("ItemFlightEnd", plain))
        plain.Call(SEventCallInfo{});
}

// ---- CInvitationPin --------------------------------------------------------------------------------------

bool CInvitationPin::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInvitationPin;
    type->AddField(CreateField("", "Valid gear", &C::m_ValidGear)) | FieldDescription("Gear required to solve the puzzle");
    type->AddField(CreateField("", "Rotation direction", &C::m_Clockwise)) | FieldDescription("Should it rotate clockwise");
    return true;
}

// Compares the pointers only, so an empty pin that wants no gear also counts as valid, while a
// gear on such a pin does not. SkipSide relies on this to clear away gears that do not belong.
bool CInvitationPin::HasValidGear() const
{
    return GetItem() == GetValidGear();
}

std::shared_ptr<CItem> CInvitationPin::GetChildGear() const
{
    // The first item among the children: the box's own display panel may stand before it.
    for (uint32_t i = 0; i < GetChildCount(); ++i)
        if (std::shared_ptr<CItem> gear = DynamicCast<CItem>(GetChild(i)))
            return gear;
    return nullptr;
}

void CInvitationPin::InsertChildGear()
{
    const std::shared_ptr<CItem> gear = GetChildGear();
    // A gear already in its slot (a relaunch) stays as it is.
    if (gear && GetItem() != gear)
        InsertItem(gear);
}

// Prepares the turn that Update carries out. After a skip the right gear has only been flown to
// the pin, so it is put in here if it is missing.
void CInvitationPin::StartRotation(float duration, float turns)
{
    if (const std::shared_ptr<CItem> gear = GetValidGear(); gear && GetItem() != gear)
        InsertItemToBox(gear, true);
    SetNoInput(true);
    m_Elapsed = 0.0f;
    // A duration that is not finite becomes 0, which makes Update leave the angle alone.
    m_Duration = std::isfinite(duration) ? duration : 0.0f;
    m_StartAngle = GetRotation();
    // Whole turns become radians: 2 turns give a sweep of about 12.57, added to the start angle
    // for clockwise and subtracted otherwise.
    const float sweep = (std::isfinite(turns) ? turns : 0.0f) * kInvitationTwoPi;
    m_EndAngle = m_Clockwise ? m_StartAngle + sweep : m_StartAngle - sweep;
}

void CInvitationPin::Update(float frameTime)
{
    CItemBox::Update(frameTime);
    // Covers every way a gear can leave the pin: once the pin is empty, its own clickable area
    // comes back at the next update.
    if (!GetItem() && GetHitmapFile() != m_OwnHitmap)
        RestoreHitmap();
    if (!(frameTime < m_Duration))
        return;
    m_Elapsed += frameTime;
    const std::shared_ptr<CInvitationMinigame> minigame = GetMinigame();
    const std::shared_ptr<CItem> gear = GetItem();
    // Pins outside the two pin groups are given no minigame by CollectPins, so they do not turn.
    if (!(m_Elapsed < m_Duration) || !minigame || !gear)
        return;
    // The curve runs from 0 to the duration while its last argument runs from 0 to 1, and the
    // outer two points only shape the slope at the ends. Dividing the result by the duration below
    // gives the eased progress, which is 0.5 at half time.
    const float s = CatmullRomInterpolate(-0.02f, 0.0f, m_Duration, m_Duration + 0.02f, m_Elapsed / m_Duration);
    // The widest gear turns all the turns; with no width measured every gear does.
    const float largest = minigame->GetLargestGearWidth();
    const float factor = largest > 0.0f && std::isfinite(gear->GetWidth()) ? gear->GetWidth() / largest : 1.0f;
    // For a start angle of 0, an end angle of 12.57 and a gear half as wide as the largest, half
    // time gives 0.5 * 0.5 * 12.57, about 3.14. The angle is worked out from the start each time,
    // so rounding errors do not build up.
    SetRotation(m_StartAngle + s / m_Duration * factor * (m_EndAngle - m_StartAngle));
}

// The pin's own hitmap must be noted before any gear goes in, since OnItemInserted replaces it
// with the gear's.
void CInvitationPin::OnLoad()
{
    CItemBox::OnLoad();
    m_OwnHitmap = GetHitmapFile();
}

// Setting the file and loading it go together wherever this class changes the hitmap.
void CInvitationPin::RestoreHitmap()
{
    SetHitmapFile(m_OwnHitmap);
    LoadHitmap();
}

// Gives the clickable area back its pin shape before the base class handles the grab. A gear whose
// owner slot is not a pin changes nothing here.
void CInvitationPin::GrabStart(SGrabGestureEventInfo& gesture)
{
    if (const std::shared_ptr<CItem> gear = GetItem())
        if (const std::shared_ptr<CInvitationPin> owner = DynamicCast<CInvitationPin>(gear->GetOwnerSlot()))
        {
            owner->SetHitmapFile(m_OwnHitmap);
            owner->LoadHitmap();
        }
    CItemBox::GrabStart(gesture);
}

// The minigame can only narrow the base class's answer. A pin without a minigame, such as a
// storage slot outside the pin groups, accepts whatever the base accepts.
bool CInvitationPin::CanAcceptItem(const std::shared_ptr<CItem>& item)
{
    if (!CItemBox::CanAcceptItem(item))
        return false;
    const std::shared_ptr<CInvitationMinigame> minigame = GetMinigame();
    return !minigame || !item || minigame->CanPlaceGear(*this, *item);
}

void CInvitationPin::OnItemInserted(const std::shared_ptr<CItem>& item)
{
    CItemBox::OnItemInserted(item);
    // The pin's clickable area takes the gear's shape.
    SetHitmapFile(item->GetHitmapFile());
    LoadHitmap();
    // Asked once the gear is in, so that a refused insertion can never complete the board.
    if (const std::shared_ptr<CInvitationMinigame> minigame = GetMinigame())
        minigame->CheckSolved(*this, item);
}

// ---- CInvitationMinigame ---------------------------------------------------------------------------------

bool CInvitationMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInvitationMinigame;
    type->AddField(CreateField("", "Left pin Group", &C::m_LeftPinGroup)) |
        FieldDescription("A group containing all of pins on left side");
    type->AddField(CreateField("", "Right pin Group", &C::m_RightPinGroup)) |
        FieldDescription("A group containing all of pins on right side");
    type->AddField(CreateField("", "Left container", &C::m_LeftContainer)) |
        FieldDescription("A left group containing slots to fill with their child items");
    type->AddField(CreateField("", "Right container", &C::m_RightContainer)) |
        FieldDescription("A right group containing slots to fill with their child items");
    type->AddField(CreateField("", "Tolerance", &C::m_Tolerance)) |
        FieldDescription("Distance tolerance, so gears could overlap");
    type->AddField(CreateField("", "Rotation time", &C::m_RotationTime)) |
        FieldDescription("Time for gears to rotate after solved");
    type->AddField(CreateField("", "Rotation length", &C::m_RotationLength)) |
        FieldDescription("How many times should gears rotate");
    type->AddField(CreateField("", "Skip flight time", &C::m_SkipFlightTime)) |
        FieldDescription("How long should it take for a gear to fly to correct place after skipping minigame");
    return true;
}

// Has to be called before InitializeGame, which reads the pin groups once into lists; the
// containers are looked up again when the game starts or is skipped.
void CInvitationMinigame::SetGroups(const std::shared_ptr<CHierarchyObject>& leftPins,
                                    const std::shared_ptr<CHierarchyObject>& rightPins,
                                    const std::shared_ptr<CHierarchyObject>& leftContainer,
                                    const std::shared_ptr<CHierarchyObject>& rightContainer)
{
    m_LeftPinGroup.Set(leftPins);
    m_RightPinGroup.Set(rightPins);
    m_LeftContainer.Set(leftContainer);
    m_RightContainer.Set(rightContainer);
}

// Tests the gear as a circle against the other pins of both sides. Next to an empty pin its radius
// may reach that pin's centre but not pass it.
bool CInvitationMinigame::CanPlaceGear(const CInvitationPin& pin, const CItem& gear) const
{
    const float r = HalfWidthOf(gear);
    for (const PinList* list : {&m_LeftPins, &m_RightPins})
        for (const std::weak_ptr<CInvitationPin>& entry : *list)
        {
            const std::shared_ptr<CInvitationPin> other = entry.lock();
            if (!other || other.get() == &pin)
                continue;
            const vec2 between = other->GetPosition() - pin.GetPosition();
            float d = std::sqrt(between.x * between.x + between.y * between.y);
            // The neighbour's gear takes its radius from the free distance and the tolerance gives
            // some back. With pins 100 apart, a held gear 80 wide and a tolerance of 5, d is 100 -
            // (40 - 5) = 65, so a gear up to 130 wide fits. If the neighbour holds the very gear
            // being moved, it counts as empty.
            if (const std::shared_ptr<CItem> held = other->GetItem(); held && held.get() != &gear)
                d -= HalfWidthOf(*held) - m_Tolerance;
            if (r > d)
                return false;
        }
    return true;
}

// Looks at both sides and leaves out the given pin, which the caller has already judged.
bool CInvitationMinigame::AllPinsHoldValidGears(const CInvitationPin* except) const
{
    for (const PinList* list : {&m_LeftPins, &m_RightPins})
        for (const std::weak_ptr<CInvitationPin>& entry : *list)
        {
            const std::shared_ptr<CInvitationPin> pin = entry.lock();
            // A pin-group child that is no pin, and a pin that wants no gear, ask for nothing.
            if (!pin || pin.get() == except || !pin->GetValidGear())
                continue;
            if (!pin->HasValidGear())
                return false;
        }
    return true;
}

// Expects a gear that is not null, because null would match a pin that wants none.
bool CInvitationMinigame::IsValidGearOfSomePin(const std::shared_ptr<CItem>& gear) const
{
    for (const PinList* list : {&m_LeftPins, &m_RightPins})
        for (const std::weak_ptr<CInvitationPin>& entry : *list)
            if (const std::shared_ptr<CInvitationPin> pin = entry.lock(); pin && pin->GetValidGear() == gear)
                return true;
    return false;
}

// Only sets the flag; the turning and the finish are left to Update, so nothing ends in the middle
// of an insertion.
void CInvitationMinigame::CheckSolved(const CInvitationPin& pin, const std::shared_ptr<CItem>& gear)
{
    if (gear && gear == pin.GetValidGear() && AllPinsHoldValidGears(&pin))
        m_Solved = true;
}

void CInvitationMinigame::CollectPins(const std::shared_ptr<CHierarchyObject>& group, PinList& pins,
                                      const std::shared_ptr<CInvitationMinigame>& self)
{
    pins.clear();
    if (!group)
        return;
    for (uint32_t i = 0; i < group->GetChildCount(); ++i)
    {
        const std::shared_ptr<CInvitationPin> pin = DynamicCast<CInvitationPin>(group->GetChild(i));
        if (pin)
            pin->SetMinigame(self);
        // A child that is no pin is stored as an empty entry, which keeps the indices equal to the
        // child order. Readers of these lists therefore have to test the result of lock().
        pins.push_back(pin);
    }
}

void CInvitationMinigame::InitializeGame()
{
    CBaseMinigame::InitializeGame();
    const std::shared_ptr<CInvitationMinigame> self = GetSelfAs<CInvitationMinigame>();
    CollectPins(m_LeftPinGroup.lock(), m_LeftPins, self);
    CollectPins(m_RightPinGroup.lock(), m_RightPins, self);
}

void CInvitationMinigame::StartGame()
{
    CBaseMinigame::StartGame();
    // The pins in the two containers are the storage slots where the gears begin. Both sides feed
    // one maximum, so gears on the left and right turn in proportion to the same widest gear.
    for (const reference_ptr<CHierarchyObject>* reference : {&m_LeftContainer, &m_RightContainer})
    {
        const std::shared_ptr<CHierarchyObject> container = reference->lock();
        if (!container)
            continue;
        for (uint32_t i = 0; i < container->GetChildCount(); ++i)
        {
            const std::shared_ptr<CInvitationPin> slot = DynamicCast<CInvitationPin>(container->GetChild(i));
            if (!slot)
                continue;
            // Measured on the gear found first in the slot: the insertion may move it elsewhere in the tree.
            const std::shared_ptr<CItem> gear = slot->GetChildGear();
            slot->InsertChildGear();
            if (gear && gear->GetWidth() > m_LargestGearWidth)
                m_LargestGearWidth = gear->GetWidth();
        }
    }
}

// Shows the gear and sends it to the target's position. A slot is passed only for gears going back
// to storage, which LandSkip then inserts; flights to pins pass null.
void CInvitationMinigame::StartFlight(const std::shared_ptr<CItem>& gear, const std::shared_ptr<CHierarchyObject2D>& to,
                                      const std::shared_ptr<CItemBox>& slot)
{
    gear->SetVisible(true);
    // Recorded before the flight is made, so a gear that gets no flight object is still put into
    // its slot by LandSkip.
    if (slot)
        m_SlotLandings.emplace_back(gear, slot);
    if (std::shared_ptr<CPathWalker> flight = MoveWidgetTo(gear, to->GetPositionAbsolute(), m_SkipFlightTime))
        m_SkipFlights.push_back(std::move(flight));
}

// Solves one side in three steps: takes wrong gears off the pins, flies each missing gear to its
// pin, and sends the gears nobody wants to free storage slots.
void CInvitationMinigame::SkipSide(PinList pins, const std::shared_ptr<CHierarchyObject>& container)
{
    std::vector<std::shared_ptr<CItem>> removed(pins.size());
    // All wrong gears come off before any flight starts, so two pins holding each other's gear can
    // be swapped. The entries of removed match the pins by index, with null where nothing was
    // taken.
    for (size_t i = 0; i < pins.size(); ++i)
    {
        const std::shared_ptr<CInvitationPin> pin = pins[i].lock();
        if (!pin || pin->HasValidGear())
            continue;
        removed[i] = pin->GetItem();
        if (removed[i])
            TakeGearOut(*pin, removed[i]);
    }
    for (const std::weak_ptr<CInvitationPin>& entry : pins)
    {
        const std::shared_ptr<CInvitationPin> pin = entry.lock();
        const std::shared_ptr<CItem> valid = pin ? pin->GetValidGear() : nullptr;
        if (!valid || pin->HasValidGear())
            continue;
        if (const std::shared_ptr<CHierarchyObject2D> owner = valid->GetOwnerSlot())
        {
            // The gear may still sit in a storage slot or on a pin of the other side, which is
            // emptied here; otherwise it may be in the player's hand.
            if (const std::shared_ptr<CItemBox> box = DynamicCast<CItemBox>(owner); box && box->GetItem() == valid)
                TakeGearOut(*box, valid);
            else if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
                inventory->ReleaseItemFromHand(valid);
            // The flight starts from the slot that owns the gear, wherever the gear was last drawn
            // or carried.
            valid->SetPositionAbsolute(owner->GetPositionAbsolute());
        }
        StartFlight(valid, pin, nullptr);
        // A misplaced gear that is another pin's valid one is on its way there already.
        for (std::shared_ptr<CItem>& gear : removed)
            if (gear == valid)
            {
                gear.reset();
                break;
            }
    }
    if (!container)
        return;
    // Gears enter their slots only on landing, so a slot already chosen still looks empty. The
    // marks keep two gears from being sent to the same one.
    std::vector<bool> used(container->GetChildCount(), false);
    for (const std::shared_ptr<CItem>& gear : removed)
    {
        // A pin's valid gear found on the other side's pin is flown there by that side's skip.
        if (!gear || IsValidGearOfSomePin(gear))
            continue;
        for (uint32_t i = 0; i < container->GetChildCount(); ++i)
        {
            const std::shared_ptr<CItemBox> slot = DynamicCast<CItemBox>(container->GetChild(i));
            if (!slot || slot->GetItem() || used[i])
                continue;
            used[i] = true;
            StartFlight(gear, slot, slot);
            break;
        }
    }
}

// Waits until all flights have landed, or completes them at once if asked. With no flights it does
// nothing, so ordinary play passes straight through, and LandSkip empties the list so that a
// landing is handled once.
void CInvitationMinigame::UpdateSkipFlights(bool finishNow)
{
    if (m_SkipFlights.empty())
        return;
    bool allLanded = true;
    for (const std::shared_ptr<CPathWalker>& flight : m_SkipFlights)
    {
        if (finishNow && !flight->IsFinished())
            flight->Complete();
        allLanded = allLanded && flight->IsFinished();
    }
    if (allLanded)
        LandSkip();
}

// Hides the pins' right gears, puts stored gears into their slots and marks the board solved.
// Gears still missing from their pins are inserted by StartRotation, which Update calls after
// seeing the flag.
void CInvitationMinigame::LandSkip()
{
    for (const PinList* list : {&m_LeftPins, &m_RightPins})
        for (const std::weak_ptr<CInvitationPin>& entry : *list)
            if (const std::shared_ptr<CInvitationPin> pin = entry.lock())
                if (const std::shared_ptr<CItem> gear = pin->GetValidGear())
                    gear->SetVisible(false);
    for (const auto& [gear, slot] : m_SlotLandings)
    {
        const std::shared_ptr<CItem> landed = gear.lock();
        const std::shared_ptr<CItemBox> box = slot.lock();
        // A slot that was filled during the flight keeps what it has.
        if (landed && box && !box->GetItem())
            box->InsertItemToBox(landed, false);
    }
    m_SlotLandings.clear();
    m_SkipFlights.clear();
    m_Solved = true;
}

bool CInvitationMinigame::IsAnimating(float& remaining)
{
    // The closing turn counts as an animation from the moment the board is solved. The remaining
    // time is not written in this case.
    if (m_Solved)
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

// Cuts the closing turn short by finishing at once; a board that is not solved is left to the base
// class.
void CInvitationMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (!m_Solved)
        return;
    UpdateSkipFlights(true);
    // Cleared after the flights are completed, because landing them sets the flag again. From here
    // IsAnimating gives the base class's answer.
    m_Solved = false;
    FinishGame();
}

void CInvitationMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // Runs before the solved test, so the turning starts in the same frame in which the last
    // flight lands.
    UpdateSkipFlights(false);
    if (!m_Solved || IsFinished())
        return;
    // A frame time that is not finite would spoil the sum for good, so it is left out.
    if (std::isfinite(frameTime))
        m_RotationTimer += frameTime;
    // Starts the turn on all pins once; starting again would reset their elapsed time and take the
    // current angle as the new start.
    if (!m_RotationStarted)
    {
        m_RotationStarted = true;
        for (const PinList* list : {&m_LeftPins, &m_RightPins})
            for (const std::weak_ptr<CInvitationPin>& entry : *list)
                if (const std::shared_ptr<CInvitationPin> pin = entry.lock())
                    pin->StartRotation(m_RotationTime, m_RotationLength);
    }
    // Written so that a rotation time of no number finishes too.
    if (!(m_RotationTimer <= m_RotationTime))
        FinishGame();
}

void CInvitationMinigame::Destroy()
{
    CBaseMinigame::Destroy();
    m_LeftPins.clear();
    m_RightPins.clear();
    m_SkipFlights.clear();
    m_SlotLandings.clear();
}

// Takes the left side first. A left pin's gear found on a right pin is taken off in that pass, and
// a right pin's gear found on the left is only removed there and flown by the second pass.
void CInvitationMinigame::SkipGame()
{
    SetNoInput(true);
    SkipSide(m_LeftPins, m_LeftContainer.lock());
    SkipSide(m_RightPins, m_RightContainer.lock());
    // Nothing had to fly (every pin right, or flights of no time): the turning starts at once.
    if (m_SkipFlights.empty())
        LandSkip();
    KeepSkipUntilFinish();
}
} // namespace Tovra
