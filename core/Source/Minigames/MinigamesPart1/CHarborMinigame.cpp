/*
 * Sails ships along the links between harbours until every harbour reports itself correct. A click
 * or a drag picks the first free linked harbour; the harbours' claims on the ship (Cur Ship) are
 * settled at departure, before it arrives. Update moves the ship and Dock lands it, then calls the
 * harbour's OnShipDocked, which fires the events and has the minigame check for the win.
 * CollectHarbors must come first: it gives the harbours their minigame and unlocks them, and ships
 * reach the minigame only through their current harbour.
 */
#include "core/Source/Minigames/MinigamesPart1/CHarborMinigame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHarborMGShip, 0)
TV_RTTI_IMPLEMENT(CHarbor, 0)
TV_RTTI_IMPLEMENT(CHarborMinigame, 0)

SFieldHandle CHarbor::s_LinksField;

namespace
{
constexpr const char* kHarborSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// The editor's lanes: each direction drawn this far to its own side, its arrow head this long.
constexpr float kLaneSide = 5.0f;
constexpr float kLaneHead = 15.0f;
// Let go with more than this share of the lane still ahead, a dragged ship sails back.
constexpr float kReturnShare = 0.5f;

SFieldHandle s_ShipCurrentHarborField;

// The names listed here have to match the strings given to FireActions further down, letter for
// letter.
void AddHarborEvents(const std::shared_ptr<CClassTypeInfo>& type, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
}

// Not a number passes through, and huge coordinates can overflow to infinity.
// CHarborMGShip::Update tests for both before it divides by the length.
float LaneLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

// ---- The ship ---------------------------------------------------------------------------------------------

bool CHarborMGShip::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CHarborMGShip;
    // The handle is kept so that CHarbor::EnterLocation can announce the change when it corrects
    // this field.
    s_ShipCurrentHarborField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Current Harbor", &C::m_CurrentHarbor), kFieldReadOnly)));
    type->AddField(SetFieldFlags(CreateField("", "Over cursor", &C::m_OverCursor), kFieldPickedFromList));
    return true;
}

void CHarborMGShip::SetCurrentHarbor(const std::shared_ptr<CHarbor>& harbor)
{
    m_CurrentHarbor = reference_ptr<CHarbor>(harbor);
}

std::shared_ptr<CHarborMinigame> CHarborMGShip::GetMinigame() const
{
    const std::shared_ptr<CHarbor> harbor = m_CurrentHarbor.lock();
    return harbor ? harbor->GetMinigame() : nullptr;
}

// The speed is copied at departure, so changing the minigame's speed does not affect a voyage
// under way. Without a minigame the ship keeps the speed it had.
void CHarborMGShip::TakeSpeed()
{
    if (const std::shared_ptr<CHarborMinigame> minigame = GetMinigame())
        m_Speed = minigame->GetShipSpeed();
}

bool CHarborMGShip::CanSail() const
{
    if (m_Sailing)
        return false;
    const std::shared_ptr<CHarbor> harbor = m_CurrentHarbor.lock();
    return harbor && harbor->FindFreeLinkedHarbor() != nullptr;
}

// Offers gestures only when a voyage could really start, so a ship with no free neighbour, one in
// a locked harbour or one already under way asks for none.
void CHarborMGShip::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (!CanSail())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

bool CHarborMGShip::IsAnimating(float& remaining)
{
    if (m_Sailing)
    {
        // A voyage reports no remaining time, only that it is running.
        remaining = 0.0f;
        return true;
    }
    return CPanel::IsAnimating(remaining);
}

void CHarborMGShip::FireClickEvents(int32_t kind, const vec2& /*position*/)
{
    // A ship's click sails it; the widget's own click events are not fired for it.
    if (m_Sailing || (kind != CLICK_LEFT && kind != CLICK_TOUCH))
        return;
    const std::shared_ptr<CHarbor> origin = m_CurrentHarbor.lock();
    // The choice is made before anything changes, so a click with nowhere to go leaves the ship
    // and both harbours untouched.
    const std::shared_ptr<CHarbor> destination = origin ? origin->FindFreeLinkedHarbor() : nullptr;
    if (!destination)
        return;
    m_Destination = destination;
    StartHighlight(false);
    m_Sailing = true;
    TakeSpeed();
    const std::shared_ptr<CHarborMinigame> minigame = origin->GetMinigame();
    // The origin is released and the destination claimed at departure. From then on other ships
    // can enter the origin, and none can pick the destination while this one is still on its way.
    // m_CurrentHarbor goes on naming the origin until Dock.
    origin->SetCurShip(nullptr);
    if (minigame)
        minigame->PlayShipStartSound();
    destination->SetCurShip(GetSelfAs<CHarborMGShip>());
}

// Ends a voyage at its destination. The ship's own state is complete before OnShipDocked runs,
// because that call fires actions and may finish the game, and both should find a ship that lies
// still in its new harbour.
void CHarborMGShip::Dock()
{
    const std::shared_ptr<CHarbor> destination = m_Destination.lock();
    if (destination)
    {
        // A harbour at no finite place takes the ship in where it is rather than nowhere.
        const vec2 place = destination->GetPositionAbsolute();
        if (std::isfinite(place.x) && std::isfinite(place.y))
            SetPositionAbsolute(place);
        SetCurrentHarbor(destination);
    }
    m_Destination.reset();
    m_Sailing = false;
    if (destination)
        destination->OnShipDocked();
}

// Puts the ship into a harbour without a docking: no events are fired and no win is checked,
// unlike Dock. With a null harbour it only drops the voyage and leaves the ship where it is.
void CHarborMGShip::Settle(const std::shared_ptr<CHarbor>& harbor)
{
    if (m_Sailing)
        EndHighlighter(true);
    m_Sailing = false;
    m_Destination.reset();
    if (!harbor)
        return;
    SetCurrentHarbor(harbor);
    SetPositionAbsolute(harbor->GetPositionAbsolute());
}

void CHarborMGShip::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_Sailing)
        return;
    const std::shared_ptr<CHarbor> destination = m_Destination.lock();
    if (!destination)
    {
        // The harbour it sailed for has gone: the ship stops where it is rather than sail for ever.
        m_Sailing = false;
        EndHighlighter(false);
        return;
    }
    // The remaining way is measured anew each frame, so a harbour that moves is still reached. At
    // speed 100 and a frame of 0.05 s the step is 5: with 20 left the ship covers 5/20 of the
    // rest, and with 4 left it docks instead of overshooting.
    const vec2 from = GetPositionAbsolute();
    const vec2 rest = destination->GetPositionAbsolute() - from;
    const float length = LaneLength(rest);
    const float step = m_Speed * frameTime;
    // A speed of nothing, below it or no number at all would never bring the ship in: it arrives at once.
    if (!(m_Speed > 0.0f) || !(length >= step) || !std::isfinite(length))
    {
        Dock();
        EndHighlighter(false);
        return;
    }
    SetPositionAbsolute(from + rest * (step / length));
}

void CHarborMGShip::FastForward()
{
    CPanel::FastForward();
    if (!m_Sailing)
        return;
    Dock();
    EndHighlighter(true);
}

// Prepares the voyage but moves no claim: the origin keeps the ship until DragEnd decides which
// way it sails. m_Sailing stays false, so Update leaves the position to the drag.
void CHarborMGShip::DragStart(SDragGestureEventInfo& gesture)
{
    const std::shared_ptr<CHarbor> origin = m_CurrentHarbor.lock();
    const std::shared_ptr<CHarbor> destination = origin && !m_Sailing ? origin->FindFreeLinkedHarbor() : nullptr;
    if (!destination)
        return;
    StartHighlight(false);
    m_LastDragPosition = gesture.position;
    TakeSpeed();
    gesture.offset = vec2{0.0f, 0.0f};
    SetLayerRecursive(gesture.layer);
    m_Destination = destination;
    if (const std::shared_ptr<CHarborMinigame> minigame = origin->GetMinigame())
        minigame->PlayShipStartSound();
}

void CHarborMGShip::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (m_Sailing)
        return;
    const std::shared_ptr<CHarbor> origin = m_CurrentHarbor.lock();
    const std::shared_ptr<CHarbor> destination = m_Destination.lock();
    if (!origin || !destination)
        return;
    const vec2 from = origin->GetPositionAbsolute();
    const vec2 lane = destination->GetPositionAbsolute() - from;
    const float length = LaneLength(lane);
    vec2 unit{0.0f, 0.0f};
    vec2::GetNormalized(unit, lane);
    const vec2 pointer = gesture.position - from;
    // Projects the pointer onto the lane and clamps it to the two ends. For a lane from (0,0) to
    // (200,0), a pointer at (50,30) puts the ship at (50,0), one at (250,10) at (200,0) and one at
    // (-20,5) at (0,0).
    float along = pointer.x * unit.x + pointer.y * unit.y;
    along = along > length ? length : along;
    along = along > 0.0f ? along : 0.0f;
    gesture.position = from + unit * along;
    SetPositionAbsolute(gesture.position);
    // Compares the clamped positions, so pointer movement that leaves the ship in place, such as
    // pulling beyond the end of the lane, makes no sound.
    if (gesture.position != m_LastDragPosition)
    {
        if (const std::shared_ptr<CHarborMinigame> minigame = origin->GetMinigame())
            minigame->PlayShipMoveSound();
    }
    m_LastDragPosition = gesture.position;
}

// Turns the drag into a voyage that Update completes from where the ship was let go. The layer is
// restored before the early return, so a drag that found no destination gets its resting layer
// too.
void CHarborMGShip::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    SetLayerRecursive(kRestingLayer);
    std::shared_ptr<CHarbor> destination = m_Destination.lock();
    if (m_Sailing || !destination)
        return;
    m_Sailing = true;
    std::shared_ptr<CHarbor> origin = m_CurrentHarbor.lock();
    if (origin)
    {
        const float lane = LaneLength(destination->GetPositionAbsolute() - origin->GetPositionAbsolute());
        const float rest = LaneLength(destination->GetPositionAbsolute() - GetPositionAbsolute());
        // On a lane of 200 with 120 left the share is 0.6 and the ship turns back; with 100 left
        // it is exactly 0.5 and sails on. The zero test avoids dividing when both harbours share
        // one place.
        if (lane != 0.0f && rest / lane > kReturnShare)
        {
            // Less than half the lane covered: the ship returns, and its own harbour is where it sails.
            SetCurrentHarbor(destination);
            m_Destination = origin;
            // After the swap both ways share the code below. On a return, destination is the
            // harbour that already holds this ship, so claiming it again fires no leave events
            // there; Dock still reports the arrival.
            std::swap(origin, destination);
        }
        origin->SetCurShip(nullptr);
    }
    destination->SetCurShip(GetSelfAs<CHarborMGShip>());
}

void CHarborMGShip::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    // Zero means the ship has no cursor of its own, and then neither enter nor leave touches the
    // shared cursor.
    if (m_OverCursor == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorLevel, m_OverCursor);
}

void CHarborMGShip::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    if (m_OverCursor == 0)
        return;
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kCursorLevel, std::string());
}

void CHarborMGShip::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

// ---- The harbour ------------------------------------------------------------------------------------------

bool CHarbor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CHarbor;
    // OnPropertyChange recognises an edit of the links by this handle.
    CHarbor::s_LinksField.Set(type->AddField(CreateVectorField("", "Links", &C::m_Links)));
    type->AddField(CreateField("", "Cur Ship", &C::m_CurShip));
    type->AddField(CreateField("", "Dest Ship", &C::m_DestShip));
    type->AddField(SetFieldFlags(CreateField("", "HarborLocked", &C::m_Locked), kFieldReadOnly));
    AddHarborEvents(type, {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked", "OnShipLeave", "OnGoodShipLeave",
                           "OnBadShipLeave"});
    return true;
}

void CHarbor::SetCurShip(const std::shared_ptr<CHarborMGShip>& ship)
{
    const std::shared_ptr<CHarborMGShip> old = m_CurShip.lock();
    // Leave events fire only when a ship is really replaced or removed; setting the same ship
    // again is silent. They run before m_CurShip changes, so their actions still find the old ship
    // here.
    if (old && old != ship)
    {
        FireActions("OnShipLeave");
        FireActions(old == m_DestShip.lock() ? "OnGoodShipLeave" : "OnBadShipLeave");
    }
    m_CurShip = reference_ptr<CHarborMGShip>(ship);
}

// The first free link in list order wins: with A occupied and B and C free, the ship goes to B. A
// harbour counts as occupied from the moment a ship departs for it, and a locked harbour lets no
// ship out.
std::shared_ptr<CHarbor> CHarbor::FindFreeLinkedHarbor() const
{
    if (m_Locked)
        return nullptr;
    for (const reference_ptr<CHarbor>& link : m_Links)
    {
        std::shared_ptr<CHarbor> harbor = link.lock();
        if (harbor && !harbor->GetCurShip())
            return harbor;
    }
    return nullptr;
}

void CHarbor::OnShipDocked()
{
    // The verdict is taken once, before any action runs, so the harbour and the minigame report
    // the same one even if an action changes the ships.
    const bool good = IsCorrect();
    const char* const verdict = good ? "OnGoodShipDocked" : "OnBadShipDocked";
    FireActions("OnShipDocked");
    FireActions(verdict);
    const std::shared_ptr<CHarborMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    minigame->FireActions("OnShipDocked");
    minigame->FireActions(verdict);
    minigame->CheckSolution();
    minigame->PlayShipDockSound();
}

// Keeps the first of equal links and drops links to this harbour itself. A, B, A, self becomes A,
// B. The order has to survive because FindFreeLinkedHarbor chooses by it.
void CHarbor::RemoveDuplicateLinks()
{
    const CHarbor* self = this;
    std::vector<reference_ptr<CHarbor>> kept;
    std::vector<const CHarbor*> seen;
    for (const reference_ptr<CHarbor>& link : m_Links)
    {
        const std::shared_ptr<CHarbor> harbor = link.lock();
        const CHarbor* target = harbor.get();
        if (target == self)
            continue;
        // An unresolved link stays: it may name a harbour not loaded yet.
        if (target != nullptr && std::find(seen.begin(), seen.end(), target) != seen.end())
            continue;
        if (target != nullptr)
            seen.push_back(target);
        kept.push_back(link);
    }
    m_Links = std::move(kept);
}

void CHarbor::PlaceDestShip()
{
    const std::shared_ptr<CHarborMGShip> ship = m_DestShip.lock();
    if (!ship)
        return;
    PlaceShip(ship);
    ship->FastForward();
    // A voyage the fast-forward ended lies elsewhere: the ship belongs here, in its claim and on the water.
    ship->Settle(GetSelfAs<CHarbor>());
}

void CHarbor::EnterLocation()
{
    CPanel::EnterLocation();
    const std::shared_ptr<CHarborMGShip> ship = m_CurShip.lock();
    if (!ship)
        return;
    const std::shared_ptr<CHarbor> self = GetSelfAs<CHarbor>();
    // Where the two saved sides disagree, the harbour's claim wins and the ship's field is
    // corrected and announced.
    if (ship->GetCurrentHarbor() != self)
    {
        ship->SetCurrentHarbor(self);
        ship->NotifyFieldChanged(s_ShipCurrentHarborField);
    }
    // A voyage is not saved, the claim is: the ship lies in the harbour that holds it.
    ship->Settle(self);
}

void CHarbor::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

void CHarbor::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (!CHarbor::s_LinksField.Is(field))
        return;
    RemoveDuplicateLinks();
    const std::shared_ptr<CHarbor> self = GetSelfAs<CHarbor>();
    // A copy: a link back to this harbour must not change the list walked.
    const std::vector<reference_ptr<CHarbor>> links = m_Links;
    for (const reference_ptr<CHarbor>& link : links)
    {
        const std::shared_ptr<CHarbor> harbor = link.lock();
        if (!harbor || harbor == self)
            continue;
        // Makes links run both ways: naming B in A's list also puts A into B's. If B had it
        // already, the call after this removes the second entry.
        harbor->AddLink(self);
        harbor->RemoveDuplicateLinks();
    }
}

void CHarbor::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    IGfxRenderer* renderer = EditorOutlineRenderer(*this);
    if (renderer == nullptr)
        return;
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    const vec2 from = GetPositionAbsolute();
    for (const reference_ptr<CHarbor>& link : m_Links)
    {
        const std::shared_ptr<CHarbor> harbor = link.lock();
        if (!harbor)
            continue;
        const vec2 to = harbor->GetPositionAbsolute();
        vec2 unit{0.0f, 0.0f};
        vec2::GetNormalized(unit, to - from);
        // The lane is shifted sideways, so the two directions of a link do not cover each other.
        // For a lane to the right, unit (1,0) gives side (0,5); the way back gives (0,-5). The two
        // red strokes start 15 before the end and meet at the shifted tip.
        const vec2 side{-kLaneSide * unit.y, kLaneSide * unit.x};
        const vec2 head = to - unit * kLaneHead;
        renderer->AddDebugLine(from + side, to + side, green);
        renderer->AddDebugLine(head, to + side, red);
        renderer->AddDebugLine(head + side * 2.0f, to + side, red);
    }
}

// ---- The minigame -----------------------------------------------------------------------------------------

bool CHarborMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CHarborMinigame;
    type->AddField(CreateField("", "Ship Start Sound", &C::m_ShipStartSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kHarborSoundFilter);
    type->AddField(CreateField("", "Ship Dock Sound", &C::m_ShipDockSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kHarborSoundFilter);
    type->AddField(CreateField("", "Ship Move Sound", &C::m_ShipMoveSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kHarborSoundFilter);
    type->AddField(CreateField("", "Ship Speed", &C::m_ShipSpeed));
    AddHarborEvents(type, {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked"});
    return true;
}

// Builds the list afresh, so it can run again after a load without doubling entries. The entries
// are weak, which is why the loops over them skip harbours that have gone. It also unlocks every
// harbour found.
void CHarborMinigame::CollectHarbors()
{
    m_Harbors.clear();
    std::vector<std::shared_ptr<CHarbor>> harbors;
    CollectDescendants<CHarbor>(this, harbors);
    const std::shared_ptr<CHarborMinigame> self = GetSelfAs<CHarborMinigame>();
    for (const std::shared_ptr<CHarbor>& harbor : harbors)
    {
        harbor->SetMinigame(self);
        harbor->SetLocked(false);
        m_Harbors.push_back(harbor);
    }
}

// A lock stops departures only, through FindFreeLinkedHarbor; a ship already sailing still
// arrives.
void CHarborMinigame::LockHarbors(bool locked)
{
    for (const std::weak_ptr<CHarbor>& entry : m_Harbors)
    {
        if (const std::shared_ptr<CHarbor> harbor = entry.lock())
            harbor->SetLocked(locked);
    }
}

// One incorrect harbour is enough for false. Harbours that no longer exist are passed over, and an
// empty list counts as solved.
bool CHarborMinigame::IsSolved() const
{
    for (const std::weak_ptr<CHarbor>& entry : m_Harbors)
    {
        const std::shared_ptr<CHarbor> harbor = entry.lock();
        if (harbor && !harbor->IsCorrect())
            return false;
    }
    return true;
}

void CHarborMinigame::CheckSolution()
{
    if (!IsSolved())
        return;
    LockHarbors(true);
    FinishGame();
}

void CHarborMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // A game saved in mid-play does not go through StartGame again, so its harbours are collected
    // here. A finished one is left alone, as collecting would unlock its harbours.
    if (IsRunning() && !IsFinished())
        CollectHarbors();
}

void CHarborMinigame::StartGame()
{
    CollectHarbors();
}

void CHarborMinigame::FinishGame()
{
    // CheckSolution and SkipGame both end here, and a game that is not running is not finished
    // again.
    if (!IsRunning())
        return;
    LockHarbors(true);
    CBaseMinigame::FinishGame();
}

void CHarborMinigame::SkipGame()
{
    if (!IsRunning())
        return;
    // Every claim is dropped first: a harbour with no ship of its own would keep claiming the ship the skip
    // lays elsewhere, and the next entry into the location would settle that ship there.
    for (const std::weak_ptr<CHarbor>& entry : m_Harbors)
    {
        if (const std::shared_ptr<CHarbor> harbor = entry.lock())
            harbor->PlaceShip(nullptr);
    }
    // The second pass needs the first to be complete. Harbours with no Dest Ship stay empty.
    for (const std::weak_ptr<CHarbor>& entry : m_Harbors)
    {
        if (const std::shared_ptr<CHarbor> harbor = entry.lock())
            harbor->PlaceDestShip();
    }
    FinishGame();
}

void CHarborMinigame::PlayShipStartSound()
{
    if (!m_ShipStartSound.empty())
        PlayGameSound(m_ShipStartSound);
}

void CHarborMinigame::PlayShipDockSound()
{
    if (!m_ShipDockSound.empty())
        PlayGameSound(m_ShipDockSound);
}

void CHarborMinigame::PlayShipMoveSound()
{
    if (m_ShipMoveSound.empty())
        return;
    // The sound is looked up on first use and kept, since a drag calls this each time the ship
    // moves. While the lookup gives nothing, the next call tries again.
    if (!m_MoveSound)
    {
        m_MoveSound = FindSound(m_ShipMoveSound);
        return;
    }
    // The sound runs while the player keeps dragging, and is never cut short.
    if (!m_MoveSound->IsPlaying())
        m_MoveSound->Play();
}
} // namespace Tovra
