/*
 * Runs a puzzle in which cables are dealt into random sockets and the player moves their plugs
 * until the cables join sockets that belong together. OnLoad collects cables and sockets, deals
 * them the first time and reshuffles cables that came out solved. In play, a gesture lifts a plug,
 * its end lets the socket move or swap plugs, and the plug then tells the minigame, which rechecks
 * the cables, refreshes the symbols and may finish. Plug and socket point at each other and must
 * change together. The checks also depend on the plug's held flag, which has to be cleared before
 * the minigame is told of a drop. They are not plain queries either: they fire events when a state
 * changes and can switch input off.
 */
#include "core/Source/Minigames/Cables/CCables2Minigame.h"

#include <algorithm>
#include <cstdio>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Cables/CPhysicsCableObject.h"
#include "core/Source/Minigames/Cables/CablesShared.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCables2MGConnector, 0)
TV_RTTI_IMPLEMENT(CCables2MGSlot, 0)
TV_RTTI_IMPLEMENT(CCables2MGLink, 0)
TV_RTTI_IMPLEMENT(CCables2Minigame, 0)
TV_RTTI_IMPLEMENT(CInsertCable2Action, 0)

namespace
{
constexpr const char* kCables2TextureFilter = "Texture Name";
// Both are compared with gesture.grabKind. Kind 1 sends the plug back to the socket it came from.
// Kind 3 starts the highlighter on pickup and, at the end, keeps a swapped-out plug from being
// passed on to the player.
constexpr int32_t kCables2GrabReturn = 1;
constexpr int32_t kCables2GrabRelease = 3;

// Names stay unique among siblings over the whole run: the count is never reset.
int32_t s_Cables2ConnectorCount = 0;

std::shared_ptr<IDropDownList> Cables2LinkClassDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    FillClassDropDownList(list, "CCables2MGLink");
    return list;
}

// Registers an event field with no member behind it. The same string is passed to FireActions when
// the event happens, so a name changed here has to change there too.
void AddCables2Event(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

// ---- The plug ----------------------------------------------------------------------------------------------

bool CCables2MGConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCables2MGConnector;
    type->AddField(CreateField("", "Cord Attach Offset", &C::m_CordAttachOffset)) |
        FieldDescription("Position of cord attach point in local coordinates");
    type->AddField(CreateField("", "Link", &C::m_Link)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Locked", &C::m_Locked)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Minigame", &C::m_Minigame)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Cur Slot", &C::m_CurSlot)) | FieldFlags(kFieldReadOnly);
    return true;
}

void CCables2MGConnector::SetMinigame(const std::shared_ptr<CCables2Minigame>& minigame)
{
    m_Minigame.Set(minigame);
}

void CCables2MGConnector::SetCurSlot(const std::shared_ptr<CCables2MGSlot>& slot)
{
    m_CurSlot.Set(slot);
}

// Stores the colour without tinting anything; the drawable takes it on at a later Tint, in OnLoad
// or UpdateGfxColor.
void CCables2MGConnector::SetLink(const color& cableColor, const std::shared_ptr<CCables2MGLink>& link)
{
    m_CableColor = cableColor;
    m_Link.Set(link);
}

vec2 CCables2MGConnector::GetAttachPoint()
{
    return GetPositionAbsolute() + LocalVectorToWorld(m_CordAttachOffset);
}

// A plug has no cord of its own and reaches it through its link, so the result is null until
// SetLink has run and the link has been given a cord.
std::shared_ptr<CPhysicsCableObject> CCables2MGConnector::GetCord() const
{
    std::shared_ptr<CCables2MGLink> link = GetLink();
    return link ? link->GetCord() : nullptr;
}

// Raises the cord but not the plug itself: GrabStart and DragStart read the plug's old layer first
// and raise it later. The held flag set here makes the cable count as unconnected until the plug
// is put down.
void CCables2MGConnector::Lift()
{
    if (std::shared_ptr<CPhysicsCableObject> cord = GetCord())
    {
        cord->SetLayerRecursive(kHeldLayer);
        cord->EnableAdditive(false);
    }
    m_Plug.held = true;
    Cables::SetHoverCursorFlag(false);
}

void CCables2MGConnector::RestLayers()
{
    SetLayerRecursive(kRestLayer);
    if (std::shared_ptr<CPhysicsCableObject> cord = GetCord())
        cord->SetLayerRecursive(kRestLayer);
}

// Local (0, 0) is the middle of the socket, because InsertConnector makes the plug a child of its
// socket. A move to another socket must therefore be done before this call, or the flight ends in
// the old one.
void CCables2MGConnector::FlyHome()
{
    StartFlight(GetPosition(), vec2{0.0f, 0.0f}, kFlightSeconds, false, 0);
}

// Turns whatever lies under the drop into a socket. A socket stands for itself, and another
// unlocked plug stands for the socket it sits in, which leads to a swap. The plug itself, a locked
// plug or any other widget gives null.
std::shared_ptr<CCables2MGSlot> CCables2MGConnector::TargetSocket(const std::shared_ptr<CWidget>& drop) const
{
    if (std::shared_ptr<CCables2MGSlot> slot = DynamicCast<CCables2MGSlot>(drop))
        return slot;
    std::shared_ptr<CCables2MGConnector> plug = DynamicCast<CCables2MGConnector>(drop);
    if (plug && plug.get() != this && !plug->IsLocked())
        return plug->GetCurSlot();
    return nullptr;
}

// A plug without a socket ignores the gesture. For a plug that is already held, only the offset
// and layer are filled in, so a repeated start fires no second OnCablePick.
void CCables2MGConnector::GrabStart(SGrabGestureEventInfo& gesture)
{
    if (!GetCurSlot())
        return;
    gesture.offset = vec2{0.0f, 0.0f};
    gesture.layer = GetLayer();
    if (m_Plug.held)
        return;
    Lift();
    std::shared_ptr<CCables2MGConnector> self = GetSelfAs<CCables2MGConnector>();
    if (std::shared_ptr<CCables2Minigame> minigame = GetMinigame())
    {
        // Runs after Lift, so this plug already counts as held: its symbol is hidden, and the
        // links whose final socket it sits in can report OnSlotsDisconnected.
        minigame->UpdateSymbols();
        minigame->NotifyCablePicked(self);
        minigame->OnConnectorPicked(self);
    }
    // The plug goes to the held layer only now, after gesture.layer has taken the old value; for a
    // fresh pickup that value is then replaced by -1.
    SetLayerRecursive(kHeldLayer);
    gesture.layer = -1;
    if (gesture.grabKind == kCables2GrabRelease)
        StartHighlight(true);
}

// Same sequence as GrabStart, but with the shared drag offset, without a symbol refresh of its own
// and without the highlighter.
void CCables2MGConnector::DragStart(SDragGestureEventInfo& gesture)
{
    if (!GetCurSlot())
        return;
    gesture.offset = Cables::DragOffset();
    gesture.layer = GetLayer();
    if (m_Plug.held)
        return;
    Lift();
    std::shared_ptr<CCables2MGConnector> self = GetSelfAs<CCables2MGConnector>();
    if (std::shared_ptr<CCables2Minigame> minigame = GetMinigame())
    {
        minigame->NotifyCablePicked(self);
        minigame->OnConnectorPicked(self);
    }
    SetLayerRecursive(kHeldLayer);
    gesture.layer = -1;
}

// Ends a grab in one of four ways: back to the old socket, still in hand over nothing, into a free
// socket, or into an occupied one. In the last case the plug found there moves to this plug's old
// socket and may become the next one in the player's hand.
void CCables2MGConnector::GrabEnd(SGrabGestureEventInfo& gesture)
{
    std::shared_ptr<CCables2MGSlot> socket = GetCurSlot();
    if (!socket)
        return;
    // Local to the old socket. After a swap the other plug is a child of that same socket, so the
    // same numbers put it exactly where this plug was let go.
    const vec2 start = GetPosition();
    if (gesture.grabKind == kCables2GrabReturn)
    {
        // The cancel clears the held flag, reports the drop and sets the position to zero. The
        // let-go position is then restored so that the flight home starts there and not at its own
        // goal.
        GrabCancel(gesture);
        SetPosition(start);
        FlyHome();
        return;
    }
    std::shared_ptr<CCables2Minigame> minigame = GetMinigame();
    std::shared_ptr<CCables2MGSlot> target = TargetSocket(gesture.dropTarget);
    std::shared_ptr<CCables2MGConnector> other;
    if (!target)
    {
        // Dropping on a plug that offers no socket, such as this one or a locked one, counts as
        // putting it down: the code goes on and the plug flies back to its own socket.
        if (!DynamicCast<CCables2MGConnector>(gesture.dropTarget))
        {
            // Put down over nothing: still in the player's hand.
            gesture.dropPending = true;
            return;
        }
        RestLayers();
    }
    else if (socket->MoveConnectorTo(target, true, false))
    {
        // What the old socket holds now tells the cases apart: null after a move to a free socket,
        // the other plug after a swap, and this plug again if the target was the old socket
        // itself.
        other = socket->GetConnector();
    }
    std::shared_ptr<CCables2MGConnector> self = GetSelfAs<CCables2MGConnector>();
    FlyHome();
    RestLayers();
    // Must come before NotifyCableDropped and CheckForEnd, since IsConnectionOk refuses any cable
    // with a held end.
    m_Plug.held = false;
    const bool release = gesture.grabKind == kCables2GrabRelease;
    if (minigame)
    {
        // The end is tested here unless a swapped-out plug still has to be dealt with. In that
        // case the test waits until that plug has been placed below or dropped by the player in a
        // later gesture.
        minigame->NotifyCableDropped(self);
        if (release || !other || other == self)
            minigame->CheckForEnd();
    }
    Cables::SetHoverCursorFlag(true);
    if (other && other != self)
    {
        bool handed = false;
        // Asked only after the drop was reported, because the actions fired there may have ended
        // the game or made it non-interactive.
        if (!release && minigame && !minigame->IsFinished() && minigame->IsInteractive())
        {
            other->SetPosition(start);
            if (Cables::HandGrabTo(other))
            {
                // The player carries the swapped-out plug on from where this one was let go.
                SGrabGestureEventInfo next = gesture;
                next.dropPending = false;
                // The other plug can start a grab because the swap has already given it a socket;
                // without one GrabStart would return at once. It works on a copy, so this
                // gesture's own data stay as they are.
                other->GrabStart(next);
                handed = true;
            }
        }
        if (!handed)
        {
            // Straight into its new socket, so that no plug is left between sockets.
            if (std::shared_ptr<CCables2MGSlot> home = other->GetCurSlot())
                other->SetPositionAbsolute(home->GetPositionAbsolute());
            if (minigame)
            {
                // The other plug was never held, so it gets a drop report without a pick. For kind
                // 3 the end has already been tested above, so the test is left out here.
                minigame->NotifyCableDropped(other);
                if (!release)
                    minigame->CheckForEnd();
            }
        }
    }
    EndHighlighter(false);
    UpdateHoverCursor();
}

// Unlike a grab, a drag never hands the swapped-out plug to the player: after a swap both plugs
// fly to their new sockets. Without a usable target the plug flies back to the socket it still
// belongs to.
void CCables2MGConnector::DragEnd(SDragGestureEventInfo& gesture)
{
    RestLayers();
    std::shared_ptr<CCables2MGSlot> socket = GetCurSlot();
    if (!socket)
        return;
    std::shared_ptr<CCables2Minigame> minigame = GetMinigame();
    std::shared_ptr<CCables2MGConnector> self = GetSelfAs<CCables2MGConnector>();
    std::shared_ptr<CCables2MGConnector> other;
    if (std::shared_ptr<CCables2MGSlot> target = TargetSocket(gesture.dropTarget))
    {
        if (socket->MoveConnectorTo(target, true, false))
        {
            other = socket->GetConnector();
            // Dropping a plug on its own socket takes it out and puts it back, so the socket then
            // holds this same plug. Clearing it here keeps one plug from being treated as both
            // halves of a swap.
            if (other == self)
                other.reset();
        }
    }
    FlyHome();
    if (other)
        other->FlyHome();
    m_Plug.held = false;
    if (minigame)
    {
        minigame->NotifyCableDropped(self);
        minigame->CheckForEnd();
    }
    Cables::SetHoverCursorFlag(true);
    if (other)
        other->FinishDrop();
    UpdateHoverCursor();
}

void CCables2MGConnector::GrabCancel(SGrabGestureEventInfo& /*gesture*/)
{
    // A cancel after the plug was put down (the finish cancels what is left of the gesture) changes nothing.
    if (!m_Plug.held)
        return;
    SetLayerRecursive(kRestLayer);
    EndHighlighter(false);
    if (std::shared_ptr<CPhysicsCableObject> cord = GetCord())
        cord->SetLayerRecursive(kRestLayer);
    // Cleared before FinishDrop, whose report makes the minigame recheck this cable and its
    // sockets; with the flag still set they would count as unconnected.
    m_Plug.held = false;
    FinishDrop();
    Cables::ClearHoverCursor();
    // The plug never left its socket in the hierarchy while it was carried, so a zero local
    // position is enough to put it back, with no flight.
    SetPosition(vec2{0.0f, 0.0f});
    if (std::shared_ptr<CCables2Minigame> minigame = GetMinigame())
        minigame->CheckForEnd();
}

// Follows GrabCancel, but refreshes the symbols instead of testing for the end of the game.
void CCables2MGConnector::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Plug.held)
        return;
    RestLayers();
    m_Plug.held = false;
    FinishDrop();
    if (std::shared_ptr<CCables2Minigame> minigame = GetMinigame())
        minigame->UpdateSymbols();
    Cables::ClearHoverCursor();
    SetPosition(vec2{0.0f, 0.0f});
}

// Moves the plug up among its siblings until MoveUp returns false, then reports the drop. That
// report also fires OnCableDrop, so a cancelled gesture fires it as well.
void CCables2MGConnector::FinishDrop()
{
    while (MoveUp())
    {
    }
    if (std::shared_ptr<CCables2Minigame> minigame = GetMinigame())
        minigame->NotifyCableDropped(GetSelfAs<CCables2MGConnector>());
}

// A locked plug, or any plug outside interactive play, is passed on as not movable. Without a
// minigame the set is left untouched.
void CCables2MGConnector::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (std::shared_ptr<CCables2Minigame> minigame = GetMinigame())
        Cables::PlugGestures(minigame->IsInteractive() && !m_Locked, minigame->IsTouchGrabAllowed(), gestures);
}

// Gives feedback for a click on a locked plug: the event fires first on the cable, if there is
// one, and then on the minigame. Clicks on a plug that can be moved do nothing here.
void CCables2MGConnector::FireClickEvents(int32_t /*kind*/, const vec2& /*position*/)
{
    std::shared_ptr<CCables2Minigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsInteractive() || !m_Locked)
        return;
    if (std::shared_ptr<CCables2MGLink> link = GetLink())
        link->FireActions("OnBlockedPick");
    minigame->FireActions("OnBlockedPick");
}

void CCables2MGConnector::UpdateHoverCursor()
{
    std::shared_ptr<CCables2Minigame> minigame = GetMinigame();
    if (!minigame)
        return;
    Cables::SetHoverCursor(minigame->IsInteractive() && !m_Locked, minigame->GetLockedConnectorCursor());
}

void CCables2MGConnector::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    m_Plug.Enter(*this);
}

void CCables2MGConnector::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    m_Plug.Leave();
}

// The plug state is released while the panel is still intact, before the base class tears it down.
void CCables2MGConnector::Destroy()
{
    m_Plug.Release(*this);
    CPanel::Destroy();
}

// Pivot and texture are defaults for a newly made plug and are not applied while loading, where
// they would overwrite loaded values. The cord drawable is added in both cases.
void CCables2MGConnector::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
    {
        SetPivotInCenter(true);
        SetTexture("_whitetex.png");
    }
    m_Plug.AddDrawable(*this, "pm_cord.png", m_CableColor);
}

void CCables2MGConnector::OnLoad()
{
    CPanel::OnLoad();
    m_Plug.Tint(m_CableColor);
}

void CCables2MGConnector::UpdateGfxColor()
{
    CPanel::UpdateGfxColor();
    m_Plug.Tint(m_CableColor);
}

void CCables2MGConnector::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    IGfxRenderer* renderer = SceneServices().m_Renderer.get();
    if (renderer != nullptr && m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly() && IsVisible())
    {
        const vec2 p = GetAttachPoint();
        const color blue{0.0f, 0.0f, 1.0f, 1.0f};
        // Marks the attach point with a cross, in data-only hierarchies. For an attach point at
        // (100, 50) this line runs from (105, 45) to (95, 55) and the next one from (105, 55) to
        // (95, 45).
        renderer->AddDebugLine(vec2{p.x + 5.0f, p.y - 5.0f}, vec2{p.x - 5.0f, p.y + 5.0f}, blue);
        renderer->AddDebugLine(vec2{p.x + 5.0f, p.y + 5.0f}, vec2{p.x - 5.0f, p.y - 5.0f}, blue);
    }
    if (m_Plug.drawable)
        m_Plug.drawable->SetAbsoluteTransform(matrix4::Identity());
}

// ---- The socket --------------------------------------------------------------------------------------------

bool CCables2MGSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCables2MGSlot;
    type->AddField(CreateField("", "Connector", &C::m_Connector));
    type->AddField(CreateField("", "Display symbol", &C::m_DisplaySymbol)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kCables2TextureFilter);
    type->AddField(CreateField("", "Linked Slot", &C::m_LinkedSlot)) | FieldFlags(kFieldReadOnly);
    AddCables2Event(type, "OnInsertedOK");
    AddCables2Event(type, "OnInsertedWrong");
    AddCables2Event(type, "OnPicked");
    return true;
}

void CCables2MGSlot::SetLinkedSlot(const std::shared_ptr<CCables2MGSlot>& slot)
{
    m_LinkedSlot.Set(slot);
}

// Refuses a missing plug, an occupied socket, or a plug that still has a socket, so a plug is
// never in two sockets at once. Callers that play a flight pass centre as false, which skips the
// reset to the middle.
bool CCables2MGSlot::InsertConnector(const std::shared_ptr<CCables2MGConnector>& plug, bool centre)
{
    if (GetConnector() || !plug || plug->GetCurSlot())
        return false;
    m_Connector.Set(plug);
    // Both pointers have to be set before the link is asked below, because IsConnectionOk finds
    // the sockets through the plugs.
    plug->SetCurSlot(GetSelfAs<CCables2MGSlot>());
    plug->MoveTo(GetSelfAs<CHierarchyObject>(), true);
    if (centre)
        plug->SetPosition(vec2{0.0f, 0.0f});
    // A plug that has no link yet fires neither event.
    if (std::shared_ptr<CCables2MGLink> link = plug->GetLink())
        FireActions(link->IsConnectionOk() ? "OnInsertedOK" : "OnInsertedWrong");
    return true;
}

// Moves the plug from this socket to the target, swapping if the target is occupied and allowSwap
// is set. Returns false with nothing changed if this socket is empty, there is no target, or a
// swap is needed but not allowed.
bool CCables2MGSlot::MoveConnectorTo(const std::shared_ptr<CCables2MGSlot>& target, bool allowSwap, bool centre)
{
    std::shared_ptr<CCables2MGConnector> plug = GetConnector();
    if (!plug || !target)
        return false;
    if (target->GetConnector() && !allowSwap)
        return false;
    FireActions("OnPicked");
    // Both sides are cleared first, since InsertConnector accepts only an empty socket and a free
    // plug. With P in A and Q in B, A is emptied, the nested call puts Q into A, and P then goes
    // into the emptied B. The nested call needs no swap of its own, and OnPicked fires on A and on
    // B.
    m_Connector.Set(nullptr);
    plug->SetCurSlot(nullptr);
    if (target->GetConnector())
        target->MoveConnectorTo(GetSelfAs<CCables2MGSlot>(), false, centre);
    target->InsertConnector(plug, centre);
    return true;
}

// ---- The cable ---------------------------------------------------------------------------------------------

bool CCables2MGLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCables2MGLink;
    type->AddField(CreateField("", "Cable Color", &C::m_CableColor));
    type->AddField(CreateField("", "Initially Connected", &C::m_InitiallyConnected));
    type->AddField(CreateField("", "Final Slot A", &C::m_FinalSlotA));
    type->AddField(CreateField("", "Final Slot B", &C::m_FinalSlotB));
    type->AddField(CreateField("", "Connector A", &C::m_ConnectorA)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Connector B", &C::m_ConnectorB)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Minigame", &C::m_Minigame)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Cord", &C::m_Cord)) | FieldFlags(kFieldReadOnly);
    type->AddField(SetFieldFlags(CreateField("Events", "OnLinkOk"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("Invoked when cord connected with this link connects two linked slots (this can be slots "
                         "from other link). If 'Require cable match' flag is set in minigame then this event in only "
                         "invoked when this link's slots are connected.");
    type->AddField(SetFieldFlags(CreateField("Events", "OnLinkWrong"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("Invoked when connection created by this link's cord is broken");
    type->AddField(SetFieldFlags(CreateField("Events", "OnSlotsConnected"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("Invoked when slots defined in this link are connected using any cord");
    type->AddField(SetFieldFlags(CreateField("Events", "OnSlotsDisconnected"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown) |
        FieldDescription("Invoked when previously connected slots are disconnected");
    AddCables2Event(type, "OnBlockedPick");
    return true;
}

void CCables2MGLink::SetFinalSlots(const std::shared_ptr<CCables2MGSlot>& a, const std::shared_ptr<CCables2MGSlot>& b)
{
    m_FinalSlotA.Set(a);
    m_FinalSlotB.Set(b);
}

void CCables2MGLink::SetConnectors(const std::shared_ptr<CCables2MGConnector>& a,
                                   const std::shared_ptr<CCables2MGConnector>& b)
{
    m_ConnectorA.Set(a);
    m_ConnectorB.Set(b);
}

void CCables2MGLink::SetCord(const std::shared_ptr<CPhysicsCableObject>& cord)
{
    m_Cord.Set(cord);
}

void CCables2MGLink::SetMinigame(const std::shared_ptr<CCables2Minigame>& minigame)
{
    m_Minigame.Set(minigame);
}

void CCables2MGLink::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    UpdateCord();
}

// Runs each frame from Update and once from EnterLocation. A link that was not dealt a full cable
// has no plugs or cord and is skipped.
void CCables2MGLink::UpdateCord()
{
    std::shared_ptr<CCables2MGConnector> a = GetConnectorA();
    std::shared_ptr<CCables2MGConnector> b = GetConnectorB();
    std::shared_ptr<CPhysicsCableObject> cord = GetCord();
    if (!a || !b || !cord)
        return;
    // Outside any scene the cord is left as it stands.
    Cables::LayCordInScene(*cord, a->GetAttachPoint(), b->GetAttachPoint(), *cord);
}

// Decides whether this cable joins two sockets that belong together, fires an event if the answer
// differs from the last one, and may switch off input. Callers also use it just for these effects
// and ignore the result.
bool CCables2MGLink::IsConnectionOk()
{
    bool ok = false;
    std::shared_ptr<CCables2MGConnector> a = GetConnectorA();
    std::shared_ptr<CCables2MGConnector> b = GetConnectorB();
    std::shared_ptr<CCables2MGSlot> sa = a ? a->GetCurSlot() : nullptr;
    std::shared_ptr<CCables2MGSlot> sb = b ? b->GetCurSlot() : nullptr;
    if (sa && sb)
    {
        std::shared_ptr<CCables2Minigame> minigame = GetMinigame();
        // Sockets are linked in pairs by OnLoad. An unlinked socket has a null partner and cannot
        // match, since both sockets are known to exist here. A held end fails the test even though
        // it keeps its socket while carried.
        ok = sa->GetLinkedSlot() == sb && sb->GetLinkedSlot() == sa && !a->IsHeld() && !b->IsHeld();
        if (ok && minigame && minigame->IsCableMatchRequired())
        {
            std::shared_ptr<CCables2MGSlot> fa = GetFinalSlotA();
            std::shared_ptr<CCables2MGSlot> fb = GetFinalSlotB();
            // Either way round counts. If the final sockets are S1 and S4, plugs in S4 and S1 pass
            // too. Without the match requirement a cable in S2 and S5 would also pass, if another
            // link pairs those two.
            ok = (fa == sa && fb == sb) || (fa == sb && fb == sa);
        }
        // A correct cable is frozen by taking input from both plugs and both sockets. This happens
        // on every successful check, which is why OnLoad turns the setting off while it
        // reshuffles.
        if (ok && minigame && minigame->IsLockCorrect())
        {
            for (CWidget* widget : {static_cast<CWidget*>(a.get()), static_cast<CWidget*>(b.get()),
                                    static_cast<CWidget*>(sa.get()), static_cast<CWidget*>(sb.get())})
                widget->SetNoInput(true);
        }
    }
    // Events fire on a change only, so the repeated checks made by CheckForEnd and UpdateSymbols
    // stay silent while the state is the same.
    if (ok != m_OkState)
    {
        FireActions(ok ? "OnLinkOk" : "OnLinkWrong");
        TV_LOG_WARNING(1, "link %s , %s", GetName().c_str(), ok ? "Ok" : "Wrong");
    }
    m_OkState = ok;
    return ok;
}

// Looks from the sockets instead of the cable: are this link's two final sockets joined by any one
// cable? If cable 2 sits in the final sockets of link 0, link 0 reports connected although its own
// cable is elsewhere.
bool CCables2MGLink::UpdateSlotsConnected()
{
    bool connected = false;
    std::shared_ptr<CCables2MGSlot> fa = GetFinalSlotA();
    std::shared_ptr<CCables2MGSlot> fb = GetFinalSlotB();
    if (fa && fb && GetMinigame())
    {
        std::shared_ptr<CCables2MGConnector> pa = fa->GetConnector();
        std::shared_ptr<CCables2MGConnector> pb = fb->GetConnector();
        std::shared_ptr<CCables2MGLink> cable = pa ? pa->GetLink() : nullptr;
        // Two filled sockets are not enough. The plug in one must have the plug in the other as
        // its opposite end, and neither may be held.
        connected = pa && pb && cable && cable->GetOtherConnector(pa) == pb && !pa->IsHeld() && !pb->IsHeld();
    }
    if (connected != m_SlotsConnectedState)
        FireActions(connected ? "OnSlotsConnected" : "OnSlotsDisconnected");
    m_SlotsConnectedState = connected;
    return connected;
}

bool CCables2MGLink::IsCableHeld() const
{
    std::shared_ptr<CCables2MGConnector> a = GetConnectorA();
    std::shared_ptr<CCables2MGConnector> b = GetConnectorB();
    return a && b && (a->IsHeld() || b->IsHeld());
}

// Null if either end is missing or the plug belongs to another cable, so a comparison with an
// existing plug then fails.
std::shared_ptr<CCables2MGConnector> CCables2MGLink::GetOtherConnector(
    const std::shared_ptr<CCables2MGConnector>& plug) const
{
    std::shared_ptr<CCables2MGConnector> a = GetConnectorA();
    std::shared_ptr<CCables2MGConnector> b = GetConnectorB();
    if (!plug || !a || !b)
        return nullptr;
    if (plug == a)
        return b;
    if (plug == b)
        return a;
    return nullptr;
}

void CCables2MGLink::ShowCable(bool show)
{
    std::shared_ptr<CVisibleObject> parts[] = {GetConnectorA(), GetConnectorB(), GetCord()};
    for (const std::shared_ptr<CVisibleObject>& part : parts)
    {
        if (!part)
            continue;
        if (show)
            part->Show();
        else
            part->Hide();
    }
}

void CCables2MGLink::RaiseConnectors()
{
    for (const std::shared_ptr<CCables2MGConnector>& plug : {GetConnectorA(), GetConnectorB()})
    {
        if (!plug)
            continue;
        while (plug->MoveUp())
        {
        }
    }
}

// ---- The minigame ------------------------------------------------------------------------------------------

bool CCables2Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCables2Minigame;
    type->AddField(CreateField("", "Reference Connector", &C::m_ReferenceConnector));
    type->AddField(CreateField("", "Cord texture", &C::m_CordTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kCables2TextureFilter);
    type->AddField(CreateField("", "Cord Additive Texture", &C::m_CordAdditiveTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kCables2TextureFilter);
    type->AddField(CreateField("", "Cord Width", &C::m_CordWidth));
    type->AddField(CreateField("", "Display Image Width", &C::m_DisplayImageWidth));
    type->AddField(CreateField("", "Display Image Height", &C::m_DisplayImageHeight));
    type->AddField(CreateVectorField("", "Symbols Position Markers", &C::m_SymbolsPositionMarkers));
    type->AddField(CreateField("", "Missing Cables Count", &C::m_MissingCablesCount));
    type->AddField(CreateField("", "Require Cable Match", &C::m_RequireCableMatch));
    type->AddField(CreateField("", "Lock Correct", &C::m_LockCorrect));
    type->AddField(CreateField("", "Min Cord Fade ", &C::m_MinCordFade));
    type->AddField(CreateField("", "Max Cord Fade ", &C::m_MaxCordFade));
    type->AddField(CreateField("", "Cord Fade Frequency", &C::m_CordFadeFrequency));
    type->AddField(CreateField("", "Allow Touch Grab", &C::m_AllowTouchGrab));
    type->AddField(CreateField("", "Auto Finish", &C::m_AutoFinish)) |
        FieldDescription("Game will be be finished automatically when all cords are on correct positions but player "
                         "has not finished grabbing last cord.");
    type->AddField(CreateField("", "Locked Connector Cursor", &C::m_LockedConnectorCursor)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("Coords Params", "Width", &C::m_CordObjectWidth));
    type->AddField(CreateField("Coords Params", "JointsCount", &C::m_JointsCount));
    type->AddField(CreateField("Coords Params", "Iterations", &C::m_Iterations));
    type->AddField(CreateField("Coords Params", "CorectLevels", &C::m_CorrectLevels));
    type->AddField(CreateField("Coords Params", "Force", &C::m_Force));
    type->AddField(CreateField("Coords Params", "Use new Physics", &C::m_UseNewPhysics));
    // OnLoad finds the list of cables by this same empty group and the name "Links", so both
    // places have to agree.
    type->AddField(SetFieldFlags(CreateField("", "Links"), kFieldCustom) |
                   FieldDropDownFactory(&Cables2LinkClassDropDown));
    type->AddField(CreateField("", "Correct Connector FX", &C::m_CorrectConnectorFX)) |
        FieldDescription("Target ParticleEffect to be played when connector is put in the right place.");
    type->AddField(CreateField("", "Need Init", &C::m_NeedInit)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateVectorField("", "Upper Symbols", &C::m_UpperSymbols)) | FieldFlags(kFieldReadOnly);
    AddCables2Event(type, "OnCablePick");
    AddCables2Event(type, "OnBlockedPick");
    AddCables2Event(type, "OnCableDrop");
    return true;
}

CCables2Minigame::CCables2Minigame() = default;

// Positions match m_Links: a link that no longer exists comes back as null and is not left out, so
// callers must test each entry.
std::vector<std::shared_ptr<CCables2MGLink>> CCables2Minigame::GetLinks() const
{
    std::vector<std::shared_ptr<CCables2MGLink>> links;
    for (const std::weak_ptr<CCables2MGLink>& link : m_Links)
        links.push_back(link.lock());
    return links;
}

std::vector<std::shared_ptr<CCables2MGSlot>> CCables2Minigame::GetSlots() const
{
    std::vector<std::shared_ptr<CCables2MGSlot>> slots;
    for (const std::weak_ptr<CCables2MGSlot>& slot : m_Slots)
        slots.push_back(slot.lock());
    return slots;
}

std::vector<std::shared_ptr<CPanel>> CCables2Minigame::GetUpperSymbols() const
{
    std::vector<std::shared_ptr<CPanel>> panels;
    for (const reference_ptr<CPanel>& panel : m_UpperSymbols)
        panels.push_back(panel.lock());
    return panels;
}

// Walks the tree depth first, the object itself before its children, and appends weak references
// without clearing the list. The caller has to empty it first.
void CCables2Minigame::CollectSlots(const std::shared_ptr<CHierarchyObject>& object,
                                    std::vector<std::weak_ptr<CCables2MGSlot>>& slots)
{
    if (!object)
        return;
    if (std::shared_ptr<CCables2MGSlot> slot = DynamicCast<CCables2MGSlot>(object))
        slots.push_back(slot);
    for (uint32_t i = 0; i < object->GetChildCount(); ++i)
        CollectSlots(object->GetChild(i), slots);
}

void CCables2Minigame::CreateSymbolPanels()
{
    if (!m_pHierarchy)
        return;
    std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    for (size_t k = 0; k < 2 * m_SymbolsPositionMarkers.size(); ++k)
    {
        // Two panels per marker, so k = 4 and k = 5 both use marker 2. When all markers resolve,
        // this matches UpdateSymbols, which reads panels 2 * i and 2 * i + 1 for link i.
        std::shared_ptr<CWidget> marker = m_SymbolsPositionMarkers[k / 2].lock();
        if (!marker)
            continue;
        std::shared_ptr<CPanel> panel =
            DynamicCast<CPanel>(m_pHierarchy->CreateObject("MainSymbol", CPanel::GetStaticTypeInfo(), self));
        if (!panel)
            continue;
        panel->SetWidth(static_cast<float>(m_DisplayImageWidth));
        panel->SetHeight(static_cast<float>(m_DisplayImageHeight));
        panel->SetBlendMode(1);
        panel->SetNoInput(true);
        panel->SetEditorHidden(true);
        panel->SetVisible(false);
        panel->SetPivotInCenter(true);
        panel->SetPositionAbsolute(marker->GetPositionAbsolute());
        m_UpperSymbols.emplace_back(panel);
    }
}

// Clones the reference plug if one is set, otherwise creates a plain one. Null if there is no
// hierarchy or the new object is not a plug; SetUpCable copes with that.
std::shared_ptr<CCables2MGConnector> CCables2Minigame::CreateConnector(const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!m_pHierarchy)
        return nullptr;
    std::shared_ptr<CCables2MGConnector> plug;
    if (std::shared_ptr<CCables2MGConnector> reference = m_ReferenceConnector.lock())
        plug = DynamicCast<CCables2MGConnector>(m_pHierarchy->CloneObject(reference, parent));
    else
        plug = DynamicCast<CCables2MGConnector>(
            m_pHierarchy->CreateObject("Connector", CCables2MGConnector::GetStaticTypeInfo(), parent));
    if (!plug)
        return nullptr;
    plug->SetMinigame(GetSelfAs<CCables2Minigame>());
    char name[24];
    // Three digits are a minimum: 7 gives Connector007 and 1000 gives Connector1000. Nine letters,
    // the longest int32_t and the terminator fit into 24 characters.
    std::snprintf(name, sizeof(name), "Connector%03d", s_Cables2ConnectorCount++);
    plug->Rename(name);
    // Set explicitly, so the plug takes input whatever the reference plug had set.
    plug->SetNoInput(false);
    return plug;
}

// Creates the cord with the minigame's settings and the cable's colour and hands it to the link.
// On failure the link keeps no new cord, and UpdateCord then has nothing to lay.
bool CCables2Minigame::CreateCord(const std::shared_ptr<CCables2MGLink>& link,
                                  const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!link || !parent || !m_pHierarchy)
        return false;
    std::shared_ptr<CPhysicsCableObject> cord = DynamicCast<CPhysicsCableObject>(
        m_pHierarchy->CreateObject("Cord", CPhysicsCableObject::GetStaticTypeInfo(), parent));
    if (!cord)
        return false;
    cord->SetUseNewPhysics(m_UseNewPhysics);
    cord->SetWidth(static_cast<float>(m_CordObjectWidth));
    cord->SetHeight(m_CordWidth);
    cord->SetTexture(m_CordTexture);
    cord->SetAdditiveTexture(m_CordAdditiveTexture);
    cord->SetSegmentsCount(m_JointsCount);
    cord->SetCorrectIterations(m_Iterations);
    cord->SetCorrectLevels(m_CorrectLevels);
    cord->LockCordChanges();
    cord->SetForce(m_Force);
    cord->SetColor(link->GetCableColor());
    link->SetCord(cord);
    return true;
}

// Puts the plug into a random free socket, preferring the cable's final sockets if wantFinal is
// set and avoiding them otherwise. With S0 taken, S1 to S5 free and S1 and S4 final, wantFinal
// leaves S1 and S4 to choose from; without it S2, S3 and S5 remain.
bool CCables2Minigame::PlaceInRandomSlot(const std::shared_ptr<CCables2MGConnector>& plug,
                                         const std::shared_ptr<CCables2MGLink>& link, bool wantFinal)
{
    if (!plug || !link)
        return false;
    std::vector<std::shared_ptr<CCables2MGSlot>> candidates;
    std::vector<std::shared_ptr<CCables2MGSlot>> free;
    const std::shared_ptr<CCables2MGSlot> finalA = link->GetFinalSlotA();
    const std::shared_ptr<CCables2MGSlot> finalB = link->GetFinalSlotB();
    for (const std::weak_ptr<CCables2MGSlot>& entry : m_Slots)
    {
        std::shared_ptr<CCables2MGSlot> slot = entry.lock();
        if (!slot || slot->GetConnector())
            continue;
        free.push_back(slot);
        if ((slot == finalA || slot == finalB) == wantFinal)
            candidates.push_back(slot);
    }
    // If no free socket is of the wanted kind, any free one will do. An unsolved cable can thus
    // land in its own final sockets, which Reshuffle deals with later.
    if (candidates.empty())
        candidates = free;
    if (candidates.empty())
        return false;
    // The cast to unsigned keeps the index in range even for a negative random number. With three
    // candidates, a draw of 7 gives 7 % 3 = 1, the second one.
    const size_t pick = static_cast<uint32_t>(NiloRand()) % static_cast<uint32_t>(candidates.size());
    return candidates[pick]->InsertConnector(plug, true);
}

void CCables2Minigame::SetUpCable(const std::shared_ptr<CCables2MGLink>& link,
                                  const std::shared_ptr<CHierarchyObject>& root, bool connected)
{
    std::shared_ptr<CCables2MGConnector> p = CreateConnector(root);
    std::shared_ptr<CCables2MGConnector> q = CreateConnector(root);
    for (const std::shared_ptr<CCables2MGConnector>& plug : {p, q})
    {
        if (!plug)
            continue;
        // The second plug sees the socket taken by the first as occupied, so a cable that starts
        // connected gets both final sockets if they are free.
        PlaceInRandomSlot(plug, link, connected);
        plug->SetLink(link->GetCableColor(), link);
        // Cables that start connected are locked from the beginning if correct cables are to be
        // locked; the others are left as they are.
        if (connected)
            plug->SetLocked(m_LockCorrect);
    }
    // Connector A becomes the plug with the smaller x at the time of the deal. With p at 300 and q
    // at 120 the test fails and q becomes A; equal values also make q A. Later moves do not
    // reorder them.
    if (p && q && q->GetPositionAbsolute().x > p->GetPositionAbsolute().x)
        link->SetConnectors(p, q);
    else
        link->SetConnectors(q, p);
    CreateCord(link, root);
}

// Breaks up cables that the deal happened to solve, except those meant to start connected. The
// sockets must already be paired, since IsConnectionOk would otherwise find no solved cable.
// Passes repeat until one finds nothing to break up or the limit is reached.
void CCables2Minigame::Reshuffle()
{
    const auto count = static_cast<uint32_t>(m_Links.size());
    m_ShufflePasses = 0;
    if (count == 0)
        return;
    for (int32_t pass = 0;; ++pass)
    {
        m_ShufflePasses = pass + 1;
        bool clean = true;
        for (uint32_t i = 0; i < count; ++i)
        {
            std::shared_ptr<CCables2MGLink> link = m_Links[i].lock();
            if (!link || link->IsInitiallyConnected() || !link->IsConnectionOk())
                continue;
            clean = false;
            const uint32_t j = static_cast<uint32_t>(NiloRand()) % count;
            std::shared_ptr<CCables2MGLink> other = m_Links[j].lock();
            // A draw of the cable itself, or of one meant to stay connected, is skipped. As clean
            // is already false, the next pass tries again with a new draw.
            if (j == i || !other || other->IsInitiallyConnected())
                continue;
            // Swaps the contents of the two A sockets. If the other cable's A socket is empty,
            // MoveConnectorTo changes nothing and a later pass has another go.
            std::shared_ptr<CCables2MGSlot> from = other->GetFinalSlotA();
            if (from)
                from->MoveConnectorTo(link->GetFinalSlotA(), true, true);
        }
        // pass counts from 0, so up to kMostShufflePasses + 1 passes can run. The limit is needed:
        // with a single cable the draw always hits the cable itself and the loop would never end.
        if (clean || pass >= kMostShufflePasses)
            return;
    }
}

// Rebuilds the lists on each load outside data-only hierarchies, but deals only while m_NeedInit
// is set. The states of the cables are brought up to date at the end in either case.
void CCables2Minigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    if (m_pHierarchy && m_pHierarchy->IsDataOnly())
        return;
    // A second load adds no duplicates.
    m_Links.clear();
    m_Slots.clear();
    if (std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", "Links"))
    {
        const std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
        for (const std::shared_ptr<CHierarchyObject>& object : members->GetObjects())
        {
            if (std::shared_ptr<CCables2MGLink> link = DynamicCast<CCables2MGLink>(object))
                m_Links.push_back(link);
        }
    }
    CollectSlots(GetSelfAs<CHierarchyObject>(), m_Slots);
    if (m_NeedInit)
    {
        CreateSymbolPanels();
        std::shared_ptr<CHierarchyObject> root = FindChild(kConnectorsRoot);
        if (!root && m_pHierarchy)
            root = m_pHierarchy->CreateObject(kConnectorsRoot, CHierarchyObject::GetStaticTypeInfo(),
                                              GetSelfAs<CHierarchyObject>());
        // Each cable needs two sockets, so 7 sockets and 4 links give min(3, 4) = 3 cables. Links
        // beyond that get no plugs, cord or minigame.
        const size_t n = std::min(m_Slots.size() / 2, m_Links.size());
        std::shared_ptr<CCables2Minigame> self = GetSelfAs<CCables2Minigame>();
        // The connected cables take their final sockets first, while those are still free.
        for (const bool connected : {true, false})
        {
            for (size_t i = 0; i < n; ++i)
            {
                std::shared_ptr<CCables2MGLink> link = m_Links[i].lock();
                if (!link || link->IsInitiallyConnected() != connected)
                    continue;
                link->SetMinigame(self);
                SetUpCable(link, root, connected);
                // Counts places in the list, not hidden cables: with a count of 2 and link 0
                // connected from the start, only link 1 is hidden. StartGame shows them again by
                // the same index.
                if (!connected && static_cast<int64_t>(i) < m_MissingCablesCount)
                    link->ShowCable(false);
            }
        }
        for (const std::weak_ptr<CCables2MGLink>& entry : m_Links)
        {
            std::shared_ptr<CCables2MGLink> link = entry.lock();
            if (!link)
                continue;
            link->RaiseConnectors();
            std::shared_ptr<CCables2MGSlot> a = link->GetFinalSlotA();
            std::shared_ptr<CCables2MGSlot> b = link->GetFinalSlotB();
            if (a && b)
            {
                // Paired in both directions, as IsConnectionOk compares each socket's partner with
                // the other. This has to be done before Reshuffle.
                a->SetLinkedSlot(b);
                b->SetLinkedSlot(a);
            }
            if (std::shared_ptr<CPhysicsCableObject> cord = link->GetCord())
            {
                cord->SetMinFade(m_MinCordFade);
                cord->SetMaxFade(m_MaxCordFade);
                cord->SetFadeFreq(m_CordFadeFrequency);
                // Equal fade limits leave the additive texture off here, as they do in
                // OnConnectorAttached.
                cord->EnableAdditive(link->IsInitiallyConnected() && m_MinCordFade != m_MaxCordFade);
            }
        }
        // Checks made while dealing must not lock what the deal is about to move again.
        const bool lock = m_LockCorrect;
        m_LockCorrect = false;
        Reshuffle();
        // Restored before UpdateSymbols, whose checks then freeze the cables that really are in
        // place.
        m_LockCorrect = lock;
        UpdateSymbols();
        m_NeedInit = false;
    }
    for (const std::weak_ptr<CCables2MGLink>& entry : m_Links)
    {
        std::shared_ptr<CCables2MGLink> link = entry.lock();
        if (!link)
            continue;
        if (link->IsConnectionOk())
        {
            if (std::shared_ptr<CPhysicsCableObject> cord = link->GetCord())
                cord->EnableAdditive(true);
        }
        // Brings the remembered state in line with the sockets, so that later picks and drops fire
        // events for real changes.
        link->UpdateSlotsConnected();
    }
}

// Lets the cords settle the first time the location is entered. The ends are laid at the plugs
// first, so that the simulation starts from where the plugs really are.
void CCables2Minigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    if (!m_SettlePending)
        return;
    for (const std::weak_ptr<CCables2MGLink>& entry : m_Links)
    {
        std::shared_ptr<CCables2MGLink> link = entry.lock();
        std::shared_ptr<CPhysicsCableObject> cord = link ? link->GetCord() : nullptr;
        if (!cord)
            continue;
        link->UpdateCord();
        cord->Simulate(100, 0.1f);
    }
    m_SettlePending = false;
}

void CCables2Minigame::StartGame()
{
    // The signed comparison means that a zero or negative count shows nothing, and the size test
    // allows a count larger than the list.
    for (size_t i = 0; i < m_Links.size() && static_cast<int64_t>(i) < m_MissingCablesCount; ++i)
    {
        if (std::shared_ptr<CCables2MGLink> link = m_Links[i].lock())
            link->ShowCable(true);
    }
    UpdateSymbols();
}

// Ends the game with the plugs where they are; nothing is moved into place. The cables are checked
// first, so events for changed states still fire.
void CCables2Minigame::SkipGame()
{
    if (!IsInteractive())
        return;
    for (const std::weak_ptr<CCables2MGLink>& entry : m_Links)
    {
        if (std::shared_ptr<CCables2MGLink> link = entry.lock())
            link->IsConnectionOk();
    }
    UpdateSymbols();
    FinishGame();
}

// Does nothing outside interactive play, so CheckForEnd may ask for it after any drop.
void CCables2Minigame::FinishGame()
{
    if (!IsInteractive())
        return;
    Cables::FinishGame(*this);
}

void CCables2Minigame::Destroy()
{
    CBaseMinigame::Destroy();
    m_Links.clear();
    m_Slots.clear();
}

// Hides all panels, then shows those whose plug is visible and not in the player's hand. Must run
// again whenever a plug changes its socket or its held state.
void CCables2Minigame::UpdateSymbols()
{
    for (const reference_ptr<CPanel>& entry : m_UpperSymbols)
    {
        if (std::shared_ptr<CPanel> panel = entry.lock())
            panel->SetVisible(false);
    }
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        std::shared_ptr<CCables2MGLink> link = m_Links[i].lock();
        if (!link)
            continue;
        // Called for its effects, the events and the freezing; the result is not needed here.
        link->IsConnectionOk();
        const std::shared_ptr<CCables2MGConnector> ends[] = {link->GetConnectorA(), link->GetConnectorB()};
        for (size_t side = 0; side < 2; ++side)
        {
            // Link 3 uses panels 6 and 7, for connectors A and B. Links without panels are passed
            // over, so there may be fewer markers than cables.
            const size_t index = 2 * i + side;
            std::shared_ptr<CPanel> panel = index < m_UpperSymbols.size() ? m_UpperSymbols[index].lock() : nullptr;
            const std::shared_ptr<CCables2MGConnector>& plug = ends[side];
            if (!panel || !plug)
                continue;
            if (std::shared_ptr<CCables2MGSlot> slot = plug->GetCurSlot())
                panel->SetTexture(slot->GetDisplaySymbol());
            panel->SetVisible(!plug->IsHeld() && plug->IsVisible());
        }
    }
}

// Rechecks all cables and finishes if they are all right. A link that no longer exists is skipped
// and does not hold up the end.
void CCables2Minigame::CheckForEnd()
{
    TV_LOG_WARNING(1, "Test links ...");
    bool all = true;
    bool held = false;
    for (size_t i = 0; i < m_Links.size(); ++i)
    {
        std::shared_ptr<CCables2MGLink> link = m_Links[i].lock();
        if (!link)
            continue;
        // Stored before it is combined with all, so every cable is checked and fires its events
        // even after an earlier one has failed.
        const bool ok = link->IsConnectionOk();
        held = held || link->IsCableHeld();
        all = all && ok;
        TV_LOG_WARNING(1, "  [%i] = %d", static_cast<int>(i), ok ? 1 : 0);
    }
    UpdateSymbols();
    if (all && (m_AutoFinish || !held))
        FinishGame();
}

void CCables2Minigame::NotifyCablePicked(const std::shared_ptr<CCables2MGConnector>& /*plug*/)
{
    FireActions("OnCablePick");
}

void CCables2Minigame::NotifyCableDropped(const std::shared_ptr<CCables2MGConnector>& plug)
{
    // The recheck and its locking come first, so actions on OnCableDrop already see the new state.
    OnConnectorAttached(plug);
    FireActions("OnCableDrop");
}

// Reacts to a plug that has been put down: plays the effect and locks the cable if it is now
// correct, then updates the sockets. The plug's held flag must already be cleared, or the cable
// cannot count as correct.
void CCables2Minigame::OnConnectorAttached(const std::shared_ptr<CCables2MGConnector>& plug)
{
    std::shared_ptr<CCables2MGLink> link = plug ? plug->GetLink() : nullptr;
    std::shared_ptr<CParticleEffect2D> effect = m_CorrectConnectorFX.lock();
    std::shared_ptr<CHierarchyObject> effectParent = effect ? effect->GetParent() : nullptr;
    if (link && link->IsConnectionOk() && effectParent && m_pHierarchy)
    {
        TV_LOG_INFO(1, "Correct Connector Pos");
        const int32_t index = effectParent->GetChildIndex(effect.get());
        // The effect in the scene is a template that stays unused itself. A copy is played at the
        // plug and set to delete itself, so several can run at once.
        if (std::shared_ptr<CParticleEffect2D> copy =
                DynamicCast<CParticleEffect2D>(m_pHierarchy->CloneObject(effect, effectParent)))
        {
            // Moves the copy up until it is no further down the child list than the template, or
            // until MoveUp fails.
            while (effectParent->GetChildIndex(copy.get()) > index && copy->MoveUp())
            {
            }
            copy->SetPositionAbsolute(plug->GetPositionAbsolute());
            copy->SetAutoDelete(true);
            copy->ResumeEmitters();
        }
    }
    if (link && link->IsConnectionOk())
    {
        if (m_LockCorrect)
        {
            // Both ends are locked, not just the dropped one; otherwise the cable could be undone
            // from its other end.
            for (const std::shared_ptr<CCables2MGConnector>& end : {link->GetConnectorA(), link->GetConnectorB()})
            {
                if (end)
                    end->SetLocked(true);
            }
        }
        std::shared_ptr<CPhysicsCableObject> cord = link->GetCord();
        if (cord && m_MinCordFade != m_MaxCordFade)
            cord->EnableAdditive(true);
    }
    OnConnectorPicked(plug);
}

// Serves pickups and drops alike. A lifted plug still has its old socket, so the links ending
// there see the break; after the drop the call looks at the new socket.
void CCables2Minigame::OnConnectorPicked(const std::shared_ptr<CCables2MGConnector>& plug)
{
    std::shared_ptr<CCables2MGSlot> slot = plug ? plug->GetCurSlot() : nullptr;
    if (!slot)
        return;
    for (const std::weak_ptr<CCables2MGLink>& entry : m_Links)
    {
        std::shared_ptr<CCables2MGLink> link = entry.lock();
        // Only links that have this socket as a final one can change, so the others are not asked.
        if (link && (link->GetFinalSlotA() == slot || link->GetFinalSlotB() == slot))
            link->UpdateSlotsConnected();
    }
}

// ---- The insert-cable action -------------------------------------------------------------------------------

bool CInsertCable2Action::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInsertCable2Action;
    type->AddField(CreateField("", "Minigame", &C::m_Minigame));
    type->AddField(CreateField("", "Link Number", &C::m_LinkNumber));
    return true;
}
} // namespace Tovra
