/*
 * Runs a cable puzzle on a grid whose cells hold one plug each. The first load shuffles the symbol
 * pictures over the cells, turns the two symbols of a cable into target cells and places plugs and
 * cords. m_ConnectedMatrix then records which plug is where, and the two move methods keep it in
 * step with the cells the plugs store themselves. A gesture goes through PickUp to Reconnect,
 * which moves, swaps or returns the plug, and CheckForEnd finishes the game when no cable is
 * wrong. The horizontal count is the number of rows, the vertical count the number of columns.
 */
#include "core/Source/Minigames/Cables/CCablesMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Cables/CPhysicsCableObject.h"
#include "core/Source/Minigames/Cables/CablesShared.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCableConnector, kClassDeprecated | kClassOwnedElement)
TV_RTTI_IMPLEMENT(CCableLink, kClassDeprecated | kClassOwnedElement)
TV_RTTI_IMPLEMENT(CCablesMinigame, kClassDeprecated | kClassOwnedElement)
TV_RTTI_IMPLEMENT(CInsertCableAction, kClassDeprecated | kClassOwnedElement)

namespace
{
// Filled by CCablesMinigame::RegisterMembers. OnLoad finds the cables through the links handle,
// and OnPropertyChange uses the other four to tell which count or size was edited, so it depends
// on registration having run.
SFieldHandle s_CablesLinksField;
SFieldHandle s_CablesRowsField;
SFieldHandle s_CablesColumnsField;
SFieldHandle s_CablesImagesWidthField;
SFieldHandle s_CablesImagesHeightField;

constexpr const char* kTextureNameFilter = "Texture Name";

std::shared_ptr<IDropDownList> CableLinkClassDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    FillClassDropDownList(list, "CCableLink");
    return list;
}

// An event has no C++ member behind it. It is a custom field in the Events group, found again by
// name, so the name given here has to match the one passed to FireActions.
void AddCableEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}

// A grab record's phases as the input service tells them apart.
constexpr int32_t kGrabReturn = 1;
constexpr int32_t kGrabKeep = 2;
constexpr int32_t kGrabRelease = 3;

// Marks a cell by making it negative, and undoes the mark when applied again: (2, 3) becomes (-3,
// -4), which becomes (2, 3). Subtracting from -1 instead of just changing the sign keeps column 0
// recognisable, since 0 turns into -1. GrabEnd passes a cell on in this form and PickUp knows it
// by an x below 0.
SCableCell Complemented(const SCableCell& cell)
{
    return {-1 - cell.x, -1 - cell.y};
}

int32_t ClampedCount(int32_t value, int32_t low, int32_t high)
{
    return std::clamp(value, low, high);
}
} // namespace

// ---- The connector -----------------------------------------------------------------------------------------

bool CCableConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCableConnector;
    // These are the state of the board, not settings: set-up and moves write them, so they are
    // registered read-only. Only the marker widget below is meant to be chosen by hand.
    type->AddField(CreateField("", "Connector X", &C::m_ConnectorX)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Connector Y", &C::m_ConnectorY)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Lined Connector", &C::m_LinedConnector)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Link", &C::m_Link)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Locked", &C::m_Locked)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Minigame", &C::m_Minigame)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Correct Position Widget", &C::m_CorrectPositionWidget)) |
        FieldDescription("Reference to one of the connector's descendant which would be shown when connector is "
                         "put in right place");
    return true;
}

void CCableConnector::SetMinigame(const std::shared_ptr<CCablesMinigame>& minigame)
{
    m_Minigame.Set(minigame);
}

// Changes the plug's own record alone. The caller has to update m_ConnectedMatrix as well, as the
// move methods do, or the grid and the plug disagree about where it is.
void CCableConnector::SetCell(const SCableCell& cell)
{
    m_ConnectorX = cell.x;
    m_ConnectorY = cell.y;
}

// Called once both plugs of a cable exist, since each is given the other. The link has to be
// stored before the marker is refreshed, because IsCorrectlyPlaced reads the target cells from it.
// The lined connector may be null if the other plug could not be made.
void CCableConnector::SetupLink(const color& cableColor, const std::shared_ptr<CCableConnector>& lined,
                                const std::shared_ptr<CCableLink>& link)
{
    m_CableColor = cableColor;
    m_LinedConnector.Set(lined);
    m_Link.Set(link);
    ShowCorrectMarker();
}

// Either target cell will do for either plug, so a cable may lie in both directions. With targets
// (1, 0) and (3, 2), a plug in (3, 2) is right whichever end it is. The two plugs cannot share one
// target, since a cell holds a single plug. A plug without a cable is never right.
bool CCableConnector::IsCorrectlyPlaced() const
{
    std::shared_ptr<CCableLink> link = GetLink();
    if (!link)
        return false;
    const SCableCell cell = GetCell();
    return cell == link->GetStartCell() || cell == link->GetEndCell();
}

// Looks at this plug alone, so the marker can be on while the plug at the other end is still
// wrong. Locking and the cord's pulse wait for both ends, in OnConnectorPlaced.
void CCableConnector::ShowCorrectMarker()
{
    if (std::shared_ptr<CWidget> marker = m_CorrectPositionWidget.lock())
        marker->SetVisible(IsCorrectlyPlaced());
}

void CCableConnector::UpdateHoverCursor()
{
    std::shared_ptr<CCablesMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    Cables::SetHoverCursor(minigame->IsInteractive() && !m_Locked, minigame->GetLockedConnectorCursor());
}

// Moves the plug last among its siblings and then the cord, which therefore ends up behind it in
// that order. The additive layer goes off here because a lifted cable is no longer correct;
// OnConnectorPlaced turns it on again when both ends are right.
void CCableConnector::Lift()
{
    MoveDownToLast();
    if (std::shared_ptr<CCableLink> link = GetLink())
    {
        if (std::shared_ptr<CPhysicsCableObject> cord = link->GetCord())
        {
            cord->MoveDownToLast();
            cord->EnableAdditive(false);
        }
    }
}

// MoveUp returns false once there is nothing left to pass, so the loop ends with the plug first
// among its siblings. The cord that Lift moved stays where it is.
void CCableConnector::Settle()
{
    while (MoveUp())
    {
    }
}

// Shared start of grabs and drags. It returns true for a real pick-up and false when the plug was
// already held, as after a drop beside the grid; in that case the remembered cell is refreshed but
// no second pick is announced.
bool CCableConnector::PickUp(bool highlight)
{
    // Remembers where to go back to. A plug pushed out by a swap has no cell of its own, its cell
    // being (-1, -1), and arrives with a complemented one instead: a last cell of (-3, -4) is
    // decoded to (2, 3). Any other plug simply notes the cell it stands in.
    if (m_LastCell.x < 0)
        m_LastCell = Complemented(m_LastCell);
    else
        m_LastCell = GetCell();
    if (std::shared_ptr<CWidget> marker = m_CorrectPositionWidget.lock())
        marker->SetVisible(false);
    if (m_Plug.held)
        return false;
    Lift();
    // Has to be set before UpdateUpperSymbols, which reads it: a held end hides its symbol above
    // the board, and its cable stops being correct, so LinkWrong fires at the pick-up if the cable
    // was correct until now.
    m_Plug.held = true;
    Cables::SetHoverCursorFlag(false);
    if (std::shared_ptr<CCablesMinigame> minigame = GetMinigame())
    {
        minigame->UpdateUpperSymbols();
        minigame->NotifyCablePicked();
    }
    if (highlight)
        StartHighlight(true);
    return true;
}

void CCableConnector::GrabStart(SGrabGestureEventInfo& gesture)
{
    if (m_Locked)
    {
        Cables::CancelDrag();
        return;
    }
    gesture.offset = vec2{0.0f, 0.0f};
    gesture.layer = GetLayer();
    PickUp(gesture.grabKind == kGrabRelease);
}

void CCableConnector::DragStart(SDragGestureEventInfo& gesture)
{
    if (m_Locked)
    {
        Cables::CancelDrag();
        return;
    }
    gesture.offset = Cables::DragOffset();
    gesture.layer = GetLayer();
    PickUp(gesture.device == GESTURE_DEVICE_TOUCH);
}

void CCableConnector::AfterDrop()
{
    Settle();
    Cables::SetHoverCursorFlag(true);
    UpdateHoverCursor();
}

// A grab can end in four ways. The keep kind leaves the plug in hand, the return kind cancels, a
// drop beside the grid puts the plug back in its cell but stays pending, and otherwise the plug is
// put down. If that pushes another plug out, the player either carries on with that one or it
// takes the cell this plug came from.
void CCableConnector::GrabEnd(SGrabGestureEventInfo& gesture)
{
    if (gesture.grabKind == kGrabKeep)
    {
        gesture.dropPending = true;
        return;
    }
    if (gesture.grabKind == kGrabReturn)
    {
        GrabCancel(gesture);
        return;
    }
    CPanel::GrabEnd(gesture);
    // Taken before Reconnect, because a successful move overwrites m_LastCell with the new cell,
    // and the old one is what a displaced plug needs.
    const SCableCell saved = m_LastCell;
    std::shared_ptr<CCablesMinigame> minigame = GetMinigame();
    if (!minigame)
    {
        EndHighlighter(false);
        m_Plug.held = false;
        AfterDrop();
        return;
    }
    // DragEnd leaves this flag as Reconnect set it, so an old value has to be cleared before the
    // result of this drop is read from it.
    minigame->m_DroppedOutside = false;
    std::shared_ptr<CCableConnector> self = GetSelfAs<CCableConnector>();
    std::shared_ptr<CCableConnector> displaced = minigame->Reconnect(self, true);
    if (minigame->m_DroppedOutside)
    {
        // Released beside the grid: back in its cell, and still in the player's hand.
        minigame->m_DroppedOutside = false;
        gesture.dropPending = true;
        return;
    }
    EndHighlighter(false);
    // Cleared only after Reconnect, so the end check inside Reconnect still saw a held plug and
    // could not count this cable as correct. The checks further down are the ones that see it
    // placed, which is why CheckForEnd is called again at the end.
    m_Plug.held = false;
    if (displaced)
    {
        // Suppose this plug came from (2, 3). The displaced one is given (-3, -4), and its PickUp
        // turns that into (2, 3), the cell just left empty. If the player drops it on yet another
        // plug, that one inherits (2, 3) in turn, so one free cell is kept through the whole
        // chain.
        displaced->SetLastCell(Complemented(saved));
        bool handed = false;
        if (gesture.grabKind != kGrabRelease && minigame->IsInteractive() && Cables::HandGrabTo(displaced))
        {
            // The player carries the other connector on; its pick-up decodes the cell this one came from.
            SGrabGestureEventInfo next = gesture;
            next.dropPending = false;
            displaced->GrabStart(next);
            handed = true;
        }
        if (!handed)
        {
            // No grab to go on with (or the release kind): the other one takes the cell this one left, so
            // that no connector is left in no cell.
            displaced->SetLastCell(saved);
            // Needs the plain cell and not the complemented one: the stored cell goes straight to
            // MoveConnectorToCell, which refuses a negative column or row.
            minigame->ReturnCableToLastPos(displaced);
        }
    }
    minigame->NotifyCableDropped();
    minigame->CheckForEnd();
    AfterDrop();
}

// Unlike a grab, a drag does not pass a displaced plug to the player: that plug goes at once to
// the cell this one came from, so the two trade places. A drop beside the grid simply ends with
// this plug back in its old cell.
void CCableConnector::DragEnd(SDragGestureEventInfo& gesture)
{
    CPanel::DragEnd(gesture);
    EndHighlighter(false);
    const SCableCell saved = m_LastCell;
    // Cleared before Reconnect, since IsConnectionOk counts a cable with a held plug as wrong and
    // the last correct drop would otherwise not finish the game.
    m_Plug.held = false;
    if (std::shared_ptr<CCablesMinigame> minigame = GetMinigame())
    {
        std::shared_ptr<CCableConnector> displaced = minigame->Reconnect(GetSelfAs<CCableConnector>(), true);
        minigame->NotifyCableDropped();
        if (displaced)
        {
            // With this plug dragged from (0, 1) to an occupied (4, 2), the other plug is given
            // (0, 1) as its last cell and then sent there. That cell is free because
            // MoveConnectorDisplacing has already cleared this plug's old entry.
            displaced->SetLastCell(saved);
            minigame->ReturnCableToLastPos(displaced);
            minigame->NotifyCableDropped();
        }
    }
    AfterDrop();
}

void CCableConnector::GrabCancel(SGrabGestureEventInfo& /*gesture*/)
{
    // A cancel after the connector was put down (the finish cancels what is left of the gesture) changes
    // nothing.
    if (!m_Plug.held)
        return;
    // Cleared before the plug is sent home, because the return runs CheckForEnd, and a plug still
    // marked as held would make its cable wrong there even in the right cell.
    m_Plug.held = false;
    EndHighlighter(false);
    Settle();
    if (std::shared_ptr<CCablesMinigame> minigame = GetMinigame())
    {
        minigame->ReturnCableToLastPos(GetSelfAs<CCableConnector>());
        minigame->NotifyCableDropped();
        minigame->UpdateUpperSymbols();
    }
    if (Cables::HasHoverCursor())
        Cables::SetHoverCursorFlag(true);
}

void CCableConnector::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    // GrabCancel does not read its record, so a default one is enough to share the path.
    SGrabGestureEventInfo record;
    GrabCancel(record);
}

void CCableConnector::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (std::shared_ptr<CCablesMinigame> minigame = GetMinigame())
        Cables::PlugGestures(minigame->IsInteractive() && !m_Locked, minigame->IsTouchGrabAllowed(), gestures);
}

bool CCableConnector::BlocksFastGrab() const
{
    std::shared_ptr<CCablesMinigame> minigame = GetMinigame();
    return minigame && !minigame->IsFastGrabAllowed();
}

// Answers clicks on a locked plug only, since those are the ones that cannot be picked up. The
// cable's own event is fired before the minigame's.
void CCableConnector::FireClickEvents(int32_t /*kind*/, const vec2& /*position*/)
{
    std::shared_ptr<CCablesMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsInteractive() || !m_Locked)
        return;
    if (std::shared_ptr<CCableLink> link = GetLink())
        link->FireActions("OnBlockedPick");
    minigame->FireActions("OnBlockedPick");
}

void CCableConnector::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    m_Plug.Enter(*this);
}

void CCableConnector::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    m_Plug.Leave();
}

void CCableConnector::Destroy()
{
    // Done before the base class tears the widget down, because the plug part is handed this
    // object.
    m_Plug.Release(*this);
    CPanel::Destroy();
}

void CCableConnector::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
    {
        SetPivotInCenter(true);
        SetTexture(kTexture);
    }
    m_Plug.AddDrawable(*this, kPlugTexture, m_CableColor);
}

void CCableConnector::OnLoad()
{
    CPanel::OnLoad();
    m_Plug.Tint(m_CableColor);
}

void CCableConnector::UpdateGfxColor()
{
    CPanel::UpdateGfxColor();
    m_Plug.Tint(m_CableColor);
}

void CCableConnector::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    if (m_Plug.drawable)
        m_Plug.drawable->SetTransform(matrix4::Identity());
}

// ---- The cable ---------------------------------------------------------------------------------------------

bool CCableLink::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCableLink;
    type->AddField(CreateField("", "Cable Color", &C::m_CableColor));
    // Symbols are indices into the minigame's Symbols Textures list, not cells. ResolveTargetCells
    // turns them into the read-only start and end cells below once the pictures have been
    // shuffled.
    type->AddField(CreateField("", "Symbol 1", &C::m_Symbol1)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Symbol 2", &C::m_Symbol2)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Initially Connected", &C::m_InitiallyConnected));
    AddCableEvent(type, "LinkOk");
    AddCableEvent(type, "LinkWrong");
    type->AddField(CreateField("", "Start X", &C::m_StartX)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Start Y", &C::m_StartY)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "End X", &C::m_EndX)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "End Y", &C::m_EndY)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Link Ok", &C::m_LinkOk)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Connector A", &C::m_ConnectorA)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Connector B", &C::m_ConnectorB)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Minigame", &C::m_Minigame)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Cord", &C::m_Cord)) | FieldFlags(kFieldReadOnly);
    AddCableEvent(type, "OnBlockedPick");
    return true;
}

void CCableLink::SetConnectors(const std::shared_ptr<CCableConnector>& a, const std::shared_ptr<CCableConnector>& b)
{
    m_ConnectorA.Set(a);
    m_ConnectorB.Set(b);
}

void CCableLink::SetCord(const std::shared_ptr<CPhysicsCableObject>& cord)
{
    m_Cord.Set(cord);
}

void CCableLink::SetMinigame(const std::shared_ptr<CCablesMinigame>& minigame)
{
    m_Minigame.Set(minigame);
}

void CCableLink::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    UpdateCord();
}

// Runs on each update, so the cord follows a plug that is being carried. A cable lacking a plug or
// the cord is passed over until all three are there.
void CCableLink::UpdateCord()
{
    std::shared_ptr<CCableConnector> a = m_ConnectorA.lock();
    std::shared_ptr<CCableConnector> b = m_ConnectorB.lock();
    std::shared_ptr<CPhysicsCableObject> cord = m_Cord.lock();
    if (a && b && cord)
        Cables::LayCord(*a, *b, *cord);
}

// More than a question: it compares the result with the stored one and fires LinkOk or LinkWrong
// when they differ, so calling it often is harmless but leaving a call out delays the event. A
// cable counts as correct when both plugs exist, stand in target cells and are not held.
bool CCableLink::IsConnectionOk()
{
    std::shared_ptr<CCableConnector> a = m_ConnectorA.lock();
    std::shared_ptr<CCableConnector> b = m_ConnectorB.lock();
    const bool ok = a && b && a->IsCorrectlyPlaced() && b->IsCorrectlyPlaced() && !a->IsHeld() && !b->IsHeld();
    if (ok != m_LinkOk)
    {
        m_LinkOk = ok;
        FireActions(ok ? "LinkOk" : "LinkWrong");
        TV_LOG_WARNING(1, "link %s , %s", GetName().c_str(), ok ? "Ok" : "Wrong");
    }
    return ok;
}

void CCableLink::ShowCable(bool show)
{
    std::shared_ptr<CVisibleObject> parts[] = {m_ConnectorA.lock(), m_ConnectorB.lock(), m_Cord.lock()};
    for (const std::shared_ptr<CVisibleObject>& part : parts)
    {
        // A part can be null when it could not be created, or when the cable got no plugs at
        // set-up; the others are still switched.
        if (!part)
            continue;
        if (show)
            part->Show();
        else
            part->Hide();
    }
}

// Has to run after the pictures are shuffled and after SetMinigame, as it looks the symbols up
// through the minigame. The two ends are resolved separately, and one whose symbol has no cell
// keeps the value it had.
void CCableLink::ResolveTargetCells()
{
    std::shared_ptr<CCablesMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    SCableCell cell;
    if (minigame->FindSymbolCell(m_Symbol1, cell))
    {
        m_StartX = cell.x;
        m_StartY = cell.y;
    }
    if (minigame->FindSymbolCell(m_Symbol2, cell))
    {
        m_EndX = cell.x;
        m_EndY = cell.y;
    }
}

// Raises A fully and then B, so B ends up ahead of A among their siblings. Plugs that could not be
// made are passed over.
void CCableLink::RaiseConnectors()
{
    for (const std::shared_ptr<CCableConnector>& connector : {m_ConnectorA.lock(), m_ConnectorB.lock()})
    {
        if (!connector)
            continue;
        while (connector->MoveUp())
        {
        }
    }
}

// ---- The minigame: fields and set-up -----------------------------------------------------------------------

bool CCablesMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCablesMinigame;
    // Mind the names: Horizontal Count is how many rows there are and divides the height, Vertical
    // Count is how many columns and divides the width. A cell's index is x + y * m_VerticalCount
    // throughout.
    s_CablesRowsField.Set(type->AddField(CreateField("", "Horizontal Count", &C::m_HorizontalCount)));
    s_CablesColumnsField.Set(type->AddField(CreateField("", "Vertical Count", &C::m_VerticalCount)));
    s_CablesImagesWidthField.Set(type->AddField(CreateField("", "Images Width", &C::m_ImagesWidth)));
    s_CablesImagesHeightField.Set(type->AddField(CreateField("", "Images Height", &C::m_ImagesHeight)));
    type->AddField(CreateField("", "Images Shift", &C::m_ImagesShift));
    type->AddField(CreateVectorField("", "Symbols Position Markers", &C::m_SymbolsPositionMarkers));
    type->AddField(CreateField("", "Connectors Shift", &C::m_ConnectorsShift));
    type->AddField(CreateVectorField("", "Symbols Textures", &C::m_SymbolsTextures)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kTextureNameFilter);
    type->AddField(CreateVectorField("", "Displayed Symbols", &C::m_DisplayedSymbols)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kTextureNameFilter);
    type->AddField(CreateField("", "Reference Connector", &C::m_ReferenceConnector));
    type->AddField(CreateField("", "Cord texture", &C::m_CordTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kTextureNameFilter);
    type->AddField(CreateField("", "Cord Additive Texture", &C::m_CordAdditiveTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kTextureNameFilter);
    type->AddField(CreateField("", "Cord Width", &C::m_CordWidth));
    type->AddField(CreateField("", "Missing Cables Count", &C::m_MissingCablesCount));
    type->AddField(CreateField("", "Lock Correct", &C::m_LockCorrect));
    type->AddField(CreateField("", "Min Cord Fade ", &C::m_MinCordFade));
    type->AddField(CreateField("", "Max Cord Fade ", &C::m_MaxCordFade));
    type->AddField(CreateField("", "Cord Fade Frequency", &C::m_CordFadeFrequency));
    type->AddField(CreateField("", "Allow Touch Grab", &C::m_AllowTouchGrab));
    type->AddField(CreateField("", "Locked Connector Cursor", &C::m_LockedConnectorCursor)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("Coords Params", "Width", &C::m_CordObjectWidth));
    type->AddField(CreateField("Coords Params", "JointsCount", &C::m_JointsCount));
    type->AddField(CreateField("Coords Params", "Iterations", &C::m_Iterations));
    type->AddField(CreateField("Coords Params", "CorectLevels", &C::m_CorrectLevels));
    type->AddField(CreateField("Coords Params", "Force", &C::m_Force));
    type->AddField(CreateField("Coords Params", "Use new Physics", &C::m_UseNewPhysics));
    type->AddField(CreateField("", "Allow Fast Grab", &C::m_AllowFastGrab));
    // There is no member for the cables in this registration. The field is custom, its handle is
    // kept, and OnLoad collects the objects listed under it into m_LinkObjects.
    s_CablesLinksField.Set(type->AddField(SetFieldFlags(CreateField("", "Links"), kFieldCustom) |
                                          FieldDropDownFactory(&CableLinkClassDropDown)));
    type->AddField(CreateField("", "Correct Connector FX", &C::m_CorrectConnectorFX)) |
        FieldDescription("Target ParticleEffect to be played when connector is put in the right place.");
    type->AddField(CreateField("", "Need Init", &C::m_NeedInit)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateVectorField("", "Connected Matrix", &C::m_ConnectedMatrix)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateVectorField("", "Textures Order", &C::m_TexturesOrder)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateVectorField("", "Symbols", &C::m_Symbols)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateVectorField("", "Upper Symbols", &C::m_UpperSymbols)) | FieldFlags(kFieldReadOnly);
    for (const char* event : {"OnWrongMove", "OnGoodMove", "OnCablePick", "OnBlockedPick", "OnCableDrop"})
        AddCableEvent(type, event);
    return true;
}

CCablesMinigame::CCablesMinigame() = default;

// A board 500 wide with 5 columns has cells 100 wide. The floor of 1 matters for a data-only
// board: its OnLoad returns before the counts are clamped, yet RefreshRenderState still asks for
// the cell size.
float CCablesMinigame::GetCellWidth() const
{
    return GetWidth() / static_cast<float>(std::max(m_VerticalCount, 1));
}

float CCablesMinigame::GetCellHeight() const
{
    return GetHeight() / static_cast<float>(std::max(m_HorizontalCount, 1));
}

// Null stands both for an empty cell and for an index outside the grid.
std::shared_ptr<CCableConnector> CCablesMinigame::GetConnectorAt(int32_t cell) const
{
    if (cell < 0 || static_cast<size_t>(cell) >= m_ConnectedMatrix.size())
        return nullptr;
    return m_ConnectedMatrix[static_cast<size_t>(cell)].lock();
}

// A panel that no longer exists stays in the result as null, so the positions still match the
// numbering used by UpdateUpperSymbols.
std::vector<std::shared_ptr<CPanel>> CCablesMinigame::GetUpperSymbols() const
{
    std::vector<std::shared_ptr<CPanel>> panels;
    for (const reference_ptr<CPanel>& panel : m_UpperSymbols)
        panels.push_back(panel.lock());
    return panels;
}

std::vector<std::shared_ptr<CPanel>> CCablesMinigame::GetSymbolPanels() const
{
    std::vector<std::shared_ptr<CPanel>> panels;
    for (const reference_ptr<CPanel>& panel : m_Symbols)
        panels.push_back(panel.lock());
    return panels;
}

void CCablesMinigame::SanitizeGrid()
{
    // Counts of 0 would divide by zero at the first set-up.
    m_HorizontalCount = ClampedCount(m_HorizontalCount, kMinCount, kMaxCount);
    m_VerticalCount = ClampedCount(m_VerticalCount, kMinCount, kMaxCount);
    m_ImagesWidth = ClampedCount(m_ImagesWidth, kMinImageSize, kMaxImageSize);
    m_ImagesHeight = ClampedCount(m_ImagesHeight, kMinImageSize, kMaxImageSize);
}

// Only moves the widget and leaves the records alone. The target is the middle of the cell plus
// the connectors' shift: with cells of 100 by 80, cell (2, 1) gives an offset of (250, 120) from
// the board's origin. In a 2D scene the sum is made in view coordinates and converted back, so
// both conversions have to stay as a pair.
void CCablesMinigame::PlaceConnector(CCableConnector& connector, int32_t x, int32_t y)
{
    std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene());
    const vec2 origin = scene ? scene->SceneToView(GetPositionAbsolute()) : GetPositionAbsolute();
    const vec2 point = origin +
                       vec2{(static_cast<float>(x) + 0.5f) * GetCellWidth(), (static_cast<float>(y) + 0.5f) * GetCellHeight()} +
                       m_ConnectorsShift;
    connector.SetPositionAbsolute(scene ? scene->ViewToScene(point) : point);
}

// Clones the reference connector if there is one and otherwise creates a plain one. The caller
// chooses the cell; whether it is taken is not tested here. The result is null for a negative
// index or a failed creation, and SetUp goes on without that plug.
std::shared_ptr<CCableConnector> CCablesMinigame::ForceCreateNewConnector(int32_t cell,
                                                                          const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!m_pHierarchy || cell < 0)
        return nullptr;
    std::shared_ptr<CCableConnector> connector;
    if (std::shared_ptr<CCableConnector> reference = m_ReferenceConnector.lock())
        connector = DynamicCast<CCableConnector>(m_pHierarchy->CloneObject(reference, parent));
    else
        connector = DynamicCast<CCableConnector>(
            m_pHierarchy->CreateObject("Connector", CCableConnector::GetStaticTypeInfo(), parent));
    if (!connector)
        return nullptr;
    // The reverse of x + y * m_VerticalCount: with 5 columns, index 13 is column 3 of row 2. The
    // division relies on SanitizeGrid having run first.
    const SCableCell at{cell % m_VerticalCount, cell / m_VerticalCount};
    PlaceConnector(*connector, at.x, at.y);
    // Cell and last cell start out equal, so a plug that is cancelled before its first move has a
    // valid cell to go back to.
    connector->SetCell(at);
    connector->SetLastCell(at);
    connector->SetMinigame(GetSelfAs<CCablesMinigame>());
    connector->SetNoInput(false);
    if (connector->IsCorrectlyPlaced())
        TV_LOG_WARNING(1, " >> WTF <<");
    if (static_cast<size_t>(cell) < m_ConnectedMatrix.size())
        m_ConnectedMatrix[static_cast<size_t>(cell)].Set(connector);
    return connector;
}

// Picks an empty cell that is not one of this cable's own targets, so that an unconnected cable
// does not start out solved. The targets of other cables are allowed. Null means that the grid has
// no cells or no empty one.
std::shared_ptr<CCableConnector> CCablesMinigame::CreateConnectorInRandomCell(
    const SCableCell& start, const SCableCell& end, const std::shared_ptr<CHierarchyObject>& parent)
{
    const auto n = static_cast<uint32_t>(m_ConnectedMatrix.size());
    if (n == 0)
        return nullptr;
    const int64_t excludedA = start.x + static_cast<int64_t>(start.y) * m_VerticalCount;
    const int64_t excludedB = end.x + static_cast<int64_t>(end.y) * m_VerticalCount;
    int64_t chosen = -1;
    for (int32_t attempt = 0; attempt < 50 && chosen < 0; ++attempt)
    {
        // Converted to unsigned before the remainder is taken, so r lies in 0 to n - 1 whatever
        // the sign of the random number.
        const int64_t r = static_cast<uint32_t>(NiloRand()) % n;
        if (m_ConnectedMatrix[static_cast<size_t>(r)].IsEmpty() && r != excludedA && r != excludedB)
            chosen = r;
    }
    if (chosen < 0)
    {
        // After 50 misses the first empty cell is taken, even if it is a target: on a nearly full
        // grid a plug in its right place is preferred to a cable with one plug missing.
        for (uint32_t i = 0; i < n && chosen < 0; ++i)
        {
            if (m_ConnectedMatrix[i].IsEmpty())
                chosen = i;
        }
    }
    if (chosen < 0)
        return nullptr;
    return ForceCreateNewConnector(static_cast<int32_t>(chosen), parent);
}

// Only builds the cord and hands it to the cable; its ends are laid between the plugs by
// UpdateCord. If creation fails, the cable stays without a cord, which the callers that use one
// test for.
void CCablesMinigame::CreateCord(const std::shared_ptr<CCableLink>& link, const std::shared_ptr<CHierarchyObject>& parent)
{
    if (!m_pHierarchy || !link)
        return;
    std::shared_ptr<CPhysicsCableObject> cord = DynamicCast<CPhysicsCableObject>(
        m_pHierarchy->CreateObject("Cord", CPhysicsCableObject::GetStaticTypeInfo(), parent));
    if (!cord)
        return;
    // The size and the counts rebuild the cord from its measurement before the lock; stretching it
    // between the connectors later rebuilds nothing.
    cord->SetWidth(static_cast<float>(m_CordObjectWidth));
    cord->SetHeight(m_CordWidth);
    cord->SetUseNewPhysics(m_UseNewPhysics);
    cord->SetTexture(m_CordTexture);
    cord->SetAdditiveTexture(m_CordAdditiveTexture);
    cord->SetSegmentsCount(m_JointsCount);
    cord->SetCorrectIterations(m_Iterations);
    cord->SetCorrectLevels(m_CorrectLevels);
    cord->LockCordChanges();
    cord->SetForce(m_Force);
    cord->SetColor(link->GetCableColor());
    link->SetCord(cord);
}

// Draws one of the first m pictures and moves it to the back, so the drawn ones gather at the end.
// From A, B, C with draws 0, 1, 0 the list becomes B, C, A, then B, A, C, then A, C, B. The
// authored m_SymbolsTextures stays in its order, since the cables' symbols index it. An empty list
// skips the loop and so the remainder by zero.
void CCablesMinigame::ShuffleSymbolTextures()
{
    m_TexturesOrder = m_SymbolsTextures;
    const size_t n = m_TexturesOrder.size();
    // When both lists have the same length, the displayed pictures go through the same moves, so
    // an index still means the same symbol in both. With other lengths they are left alone, and
    // GetSymbolTexture ignores them too.
    const bool both = m_DisplayedSymbols.size() == n;
    for (size_t m = n; m >= 1; --m)
    {
        const size_t r = static_cast<uint32_t>(NiloRand()) % static_cast<uint32_t>(m);
        std::string moved = m_TexturesOrder[r];
        m_TexturesOrder.erase(m_TexturesOrder.begin() + static_cast<std::ptrdiff_t>(r));
        m_TexturesOrder.push_back(std::move(moved));
        if (both)
        {
            std::string shown = m_DisplayedSymbols[r];
            m_DisplayedSymbols.erase(m_DisplayedSymbols.begin() + static_cast<std::ptrdiff_t>(r));
            m_DisplayedSymbols.push_back(std::move(shown));
        }
    }
}

// Makes two sets of panels: one picture per cell inside the grid, and hidden pairs that later show
// which symbol each cable end is on. The cell pictures follow m_TexturesOrder, so the shuffle has
// to come first. The panels take no input, so they do not stand between the player and the plugs.
void CCablesMinigame::CreateSymbolPanels()
{
    if (!m_pHierarchy)
        return;
    for (const reference_ptr<CPanel>& entry : m_Symbols)
    {
        if (std::shared_ptr<CPanel> panel = entry.lock())
            m_pHierarchy->DestroyObject(panel);
    }
    m_Symbols.clear();
    std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    const float cellWidth = GetCellWidth();
    const float cellHeight = GetCellHeight();
    const float imageWidth = static_cast<float>(m_ImagesWidth);
    const float imageHeight = static_cast<float>(m_ImagesHeight);
    const auto makePanel = [&](const char* name)
    {
        std::shared_ptr<CPanel> panel =
            DynamicCast<CPanel>(m_pHierarchy->CreateObject(name, CPanel::GetStaticTypeInfo(), self));
        if (!panel)
            return panel;
        panel->SetWidth(imageWidth);
        panel->SetHeight(imageHeight);
        panel->SetBlendMode(1);
        panel->SetNoInput(true);
        panel->SetEditorHidden(true);
        return panel;
    };
    const size_t cells = static_cast<size_t>(m_VerticalCount) * static_cast<size_t>(m_HorizontalCount);
    // Whichever runs out first sets the limit: pictures beyond the last cell get no panel, and
    // cells beyond the last picture stay bare.
    const size_t count = std::min(cells, m_TexturesOrder.size());
    for (size_t k = 0; k < count; ++k)
    {
        std::shared_ptr<CPanel> panel = makePanel("Symbol");
        if (!panel)
            continue;
        panel->SetTexture(m_TexturesOrder[k]);
        const auto column = static_cast<float>(k % static_cast<size_t>(m_VerticalCount));
        const auto row = static_cast<float>(k / static_cast<size_t>(m_VerticalCount));
        panel->SetPosition(vec2{(column + 0.5f) * cellWidth - imageWidth * 0.5f + m_ImagesShift.x,
                                (row + 0.5f) * cellHeight - imageHeight * 0.5f + m_ImagesShift.y});
        m_Symbols.emplace_back(panel);
    }
    // A pair for every cable the board can hold, so that on a grid wider than it is tall every cable
    // still shows its two symbols; a place without a marker is one row above the grid, a row higher for
    // each full row of columns.
    const size_t pairs = cells / 2;
    for (size_t j = 0; j < 2 * pairs; ++j)
    {
        // Panels 2 * m and 2 * m + 1 belong to cable m and get the same place. A 4 by 4 grid has 8
        // pairs; without a marker, pair 5 goes to column 1 and 1 + 5 / 4 = 2 rows above.
        const size_t m = j / 2;
        std::shared_ptr<CPanel> panel = makePanel("MainSymbol");
        if (!panel)
            continue;
        panel->SetVisible(false);
        panel->SetPivotInCenter(true);
        std::shared_ptr<CWidget> marker =
            m < m_SymbolsPositionMarkers.size() ? m_SymbolsPositionMarkers[m].lock() : nullptr;
        if (marker)
        {
            panel->SetPositionAbsolute(marker->GetPositionAbsolute());
        }
        else
        {
            const auto column = static_cast<float>(m % static_cast<size_t>(m_VerticalCount));
            const auto above = static_cast<float>(1 + m / static_cast<size_t>(m_VerticalCount));
            panel->SetPosition(vec2{(column + 0.5f) * cellWidth - imageWidth * 0.5f,
                                    cellHeight * 0.5f - imageHeight * 0.5f - above * cellHeight});
        }
        m_UpperSymbols.emplace_back(panel);
    }
}

// Goes from a cable's symbol to the cell where its picture landed: the index gives a texture name,
// and that name is searched for in the shuffled order. With 5 columns, a picture found at position
// 7 is in cell (2, 1). If a name occurs more than once, the first position counts. On false the
// caller's cell is left untouched.
bool CCablesMinigame::FindSymbolCell(int32_t symbol, SCableCell& cell) const
{
    if (symbol < 0 || static_cast<size_t>(symbol) >= m_SymbolsTextures.size() ||
        static_cast<size_t>(symbol) >= m_TexturesOrder.size() || m_VerticalCount <= 0)
        return false;
    const std::string& picture = m_SymbolsTextures[static_cast<size_t>(symbol)];
    const size_t cells = static_cast<size_t>(m_VerticalCount) * static_cast<size_t>(m_HorizontalCount);
    for (size_t i = 0; i < m_TexturesOrder.size(); ++i)
    {
        if (m_TexturesOrder[i] != picture)
            continue;
        // A picture past the last cell has no cell to name.
        if (i >= cells)
            return false;
        cell = {static_cast<int32_t>(i % static_cast<size_t>(m_VerticalCount)),
                static_cast<int32_t>(i / static_cast<size_t>(m_VerticalCount))};
        return true;
    }
    return false;
}

// Deals the board once. The order matters: an empty matrix, then the shuffle, then the panels that
// show it, and only then the cables, whose target cells depend on the shuffled pictures and whose
// plugs claim matrix entries one after another.
void CCablesMinigame::SetUp()
{
    const size_t cells = static_cast<size_t>(m_VerticalCount) * static_cast<size_t>(m_HorizontalCount);
    m_ConnectedMatrix.assign(cells, reference_ptr<CCableConnector>());
    ShuffleSymbolTextures();
    CreateSymbolPanels();
    std::shared_ptr<CHierarchyObject> root = FindChild(kConnectorsRoot);
    if (!root && m_pHierarchy)
        root = m_pHierarchy->CreateObject(kConnectorsRoot, CHierarchyObject::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>());
    // A cable takes two cells, so a 3 by 3 grid with 9 cells has room for 4; cables past that
    // number get no plugs or cord here.
    const size_t count = std::min(cells / 2, m_LinkObjects.size());
    std::shared_ptr<CCablesMinigame> self = GetSelfAs<CCablesMinigame>();
    for (size_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<CCableLink>& link = m_LinkObjects[i];
        if (!link)
            continue;
        // ResolveTargetCells reaches the picture lists through this reference, so it has to be set
        // first. Without it the target cells would stay as they were.
        link->SetMinigame(self);
        link->ResolveTargetCells();
        const SCableCell start = link->GetStartCell();
        const SCableCell end = link->GetEndCell();
        std::shared_ptr<CCableConnector> first;
        std::shared_ptr<CCableConnector> second;
        const bool connected = link->IsInitiallyConnected();
        if (connected)
        {
            // An initially connected cable is put straight on its two targets, and its plugs are
            // locked as well if Lock Correct is on. Other cables are dealt out away from their
            // targets.
            first = ForceCreateNewConnector(start.x + start.y * m_VerticalCount, root);
            second = ForceCreateNewConnector(end.x + end.y * m_VerticalCount, root);
        }
        else
        {
            first = CreateConnectorInRandomCell(start, end, root);
            second = CreateConnectorInRandomCell(start, end, root);
        }
        for (const auto& [connector, other] : {std::pair{first, second}, std::pair{second, first}})
        {
            if (!connector)
                continue;
            connector->SetupLink(link->GetCableColor(), other, link);
            if (connected)
                connector->SetLocked(m_LockCorrect);
        }
        // A is the plug that starts in the smaller column; if the columns are equal, it is the
        // second one made. This is more than cosmetic: A uses the first panel of the cable's pair,
        // and SkipGame sends A to the start cell and B to the end cell.
        if (first && second && first->GetCell().x < second->GetCell().x)
            link->SetConnectors(first, second);
        else
            link->SetConnectors(second, first);
        CreateCord(link, root);
        // The first cables in the list are the missing ones: with a count of 2, cables 0 and 1 are
        // complete but hidden until StartGame shows them. The comparison is signed, so a negative
        // count hides nothing.
        if (static_cast<int64_t>(i) < m_MissingCablesCount)
            link->ShowCable(false);
    }
    // A second pass, so that the plugs are raised after the last cord has been created; raised
    // inside the first loop, they would be followed by cords made later without having been sorted
    // against them.
    for (const std::shared_ptr<CCableLink>& link : m_LinkObjects)
    {
        if (!link)
            continue;
        link->RaiseConnectors();
        if (std::shared_ptr<CPhysicsCableObject> cord = link->GetCord())
        {
            cord->SetMinFade(m_MinCordFade);
            cord->SetMaxFade(m_MaxCordFade);
            cord->SetFadeFreq(m_CordFadeFrequency);
            // Equal fade limits mean there is no pulse to show, so the additive layer stays off.
            // The same test guards the other places that switch it on.
            cord->EnableAdditive(link->IsInitiallyConnected() && m_MaxCordFade != m_MinCordFade);
        }
    }
    UpdateUpperSymbols();
    // Saved with the board as a registered field, so later loads keep the dealt cells and do not
    // shuffle again.
    m_NeedInit = false;
}

void CCablesMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    if (m_pHierarchy && m_pHierarchy->IsDataOnly())
        return;
    // Built anew at each load from the Links field, as this list is not a registered member. Its
    // order is the order of the field and decides which cables count as missing and which panel
    // pair each one uses.
    m_LinkObjects.clear();
    if (const std::shared_ptr<CClassField> field = s_CablesLinksField.m_Field.lock())
    {
        const std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
        for (const std::shared_ptr<CHierarchyObject>& object : members->GetObjects())
        {
            if (std::shared_ptr<CCableLink> link = DynamicCast<CCableLink>(object))
                m_LinkObjects.push_back(std::move(link));
        }
    }
    // Before anything that divides by the counts or multiplies them, which covers both SetUp and
    // the resize of a saved matrix.
    SanitizeGrid();
    if (m_NeedInit)
    {
        SetUp();
        return;
    }
    // A saved matrix of another length would index past its end or leave cells out.
    m_ConnectedMatrix.resize(static_cast<size_t>(m_VerticalCount) * static_cast<size_t>(m_HorizontalCount));
}

// The cords are settled only the first time the location is entered; the pulse is switched on
// again at each entry for cables that are already correct.
void CCablesMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    if (m_SettlePending)
    {
        for (const std::shared_ptr<CCableLink>& link : m_LinkObjects)
        {
            if (!link)
                continue;
            if (std::shared_ptr<CPhysicsCableObject> cord = link->GetCord())
            {
                // The cord is laid between the present places of its plugs before the simulation
                // runs, so that it settles there and not where it was created.
                link->UpdateCord();
                cord->Simulate(100, 0.1f);
            }
        }
        m_SettlePending = false;
    }
    for (const reference_ptr<CCableConnector>& entry : m_ConnectedMatrix)
        LightCordIfCorrect(entry.lock());
}

// Needs both ends in place. Since the caller walks the whole matrix, a correct cable is met once
// for each plug, and the second call just sets the same state again.
void CCablesMinigame::LightCordIfCorrect(const std::shared_ptr<CCableConnector>& connector)
{
    if (!connector || !connector->IsCorrectlyPlaced() || m_MaxCordFade == m_MinCordFade)
        return;
    std::shared_ptr<CCableConnector> lined = connector->GetLinedConnector();
    if (!lined || !lined->IsCorrectlyPlaced())
        return;
    if (std::shared_ptr<CCableLink> link = connector->GetLink())
    {
        if (std::shared_ptr<CPhysicsCableObject> cord = link->GetCord())
            cord->EnableAdditive(true);
    }
}

// Brings out the cables that SetUp hid, using the same range of the list. The symbols are
// refreshed afterwards because the panel of an end is shown only when its plug is visible.
void CCablesMinigame::StartGame()
{
    for (size_t i = 0; i < m_LinkObjects.size() && static_cast<int64_t>(i) < m_MissingCablesCount; ++i)
    {
        if (m_LinkObjects[i])
            m_LinkObjects[i]->ShowCable(true);
    }
    UpdateUpperSymbols();
}

bool CCablesMinigame::LoadMissingField(const std::string& name, const std::string& groupPath, const std::string& text)
{
    // A field of earlier versions: whatever it held, one cable was hidden.
    if (name == "Hide First Cable" && groupPath.empty())
    {
        m_MissingCablesCount = 1;
        return true;
    }
    return CBaseMinigame::LoadMissingField(name, groupPath, text);
}

void CCablesMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    // Clamps the edited value and sends a notification only if that changed it. If the
    // notification leads back here, the value is already in range and the second call stops at the
    // comparison, so it cannot go round in circles.
    const auto keep = [this](int32_t& value, int32_t low, int32_t high, const SFieldHandle& handle)
    {
        const int32_t clamped = std::clamp(value, low, high);
        if (clamped == value)
            return;
        value = clamped;
        NotifyFieldChanged(handle);
    };
    if (s_CablesRowsField.Is(field))
        keep(m_HorizontalCount, kMinCount, kMaxCount, s_CablesRowsField);
    else if (s_CablesColumnsField.Is(field))
        keep(m_VerticalCount, kMinCount, kMaxCount, s_CablesColumnsField);
    else if (s_CablesImagesWidthField.Is(field))
        keep(m_ImagesWidth, kMinImageSize, kMaxImageSize, s_CablesImagesWidthField);
    else if (s_CablesImagesHeightField.Is(field))
        keep(m_ImagesHeight, kMinImageSize, kMaxImageSize, s_CablesImagesHeightField);
}

void CCablesMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
}

// Draws the grid as debug lines, and only on a data-only hierarchy, where OnLoad creates no plugs
// or symbols. A board with 3 rows and 4 columns gets 4 horizontal and 5 vertical green lines. Cell
// sizes are converted to world vectors so that the lines follow the board's scale.
void CCablesMinigame::RefreshRenderState()
{
    CBaseMinigame::RefreshRenderState();
    IGfxRenderer* renderer = SceneServices().m_Renderer.get();
    if (!m_pHierarchy || !m_pHierarchy->IsDataOnly() || renderer == nullptr)
        return;
    const int32_t rows = std::max(m_HorizontalCount, 1);
    const int32_t columns = std::max(m_VerticalCount, 1);
    const vec2 o = GetPositionAbsolute();
    const float cx = LocalVectorToWorld(vec2{GetCellWidth(), 0.0f}).x;
    const float cy = LocalVectorToWorld(vec2{0.0f, GetCellHeight()}).y;
    const vec2 f = LocalVectorToWorld(vec2{GetWidth(), GetHeight()});
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    const color red{1.0f, 0.0f, 0.0f, 1.0f};
    for (int32_t i = 0; i <= rows; ++i)
    {
        const float y = o.y + static_cast<float>(i) * cy;
        renderer->AddDebugLine(vec2{o.x, y}, vec2{o.x + f.x, y}, green);
    }
    for (int32_t j = 0; j <= columns; ++j)
    {
        const float x = o.x + static_cast<float>(j) * cx;
        renderer->AddDebugLine(vec2{x, o.y + f.y}, vec2{x, o.y}, green);
    }
    // The four red lines frame the top row, from the board's origin down by one cell height.
    renderer->AddDebugLine(o, vec2{o.x + f.x, o.y}, red);
    renderer->AddDebugLine(vec2{o.x, o.y + cy}, vec2{o.x + f.x, o.y + cy}, red);
    renderer->AddDebugLine(o, vec2{o.x, o.y + cy}, red);
    renderer->AddDebugLine(vec2{o.x + f.x, o.y}, vec2{o.x + f.x, o.y + cy}, red);
}

// ---- The minigame: moves, checks and end -------------------------------------------------------------------

std::shared_ptr<CCableConnector> CCablesMinigame::Reconnect(const std::shared_ptr<CCableConnector>& connector,
                                                            bool allowSwap)
{
    // Puts a dropped plug on the cell under it and returns the plug it pushed out, if any. The
    // caller has to find a place for that one, as it is in no cell. Null covers the rest: a plain
    // move, a return home, a drop beside the grid, which m_DroppedOutside tells apart, and a game
    // that takes no input.
    if (!IsInteractive() || !connector)
        return nullptr;
    const vec2 local = WorldToLocal(connector->GetPositionAbsolute(), false);
    // The bounds are tested on the floats before the casts, since converting a value outside the
    // integer range is undefined. Writing the tests as negations makes a NaN count as outside too.
    const float fx = local.x / GetCellWidth();
    const float fy = local.y / GetCellHeight();
    // A point up to one cell left of or above the grid truncates to 0: the signs tell it apart.
    if (!(local.x >= 0.0f) || !(local.y >= 0.0f) || !(fx < static_cast<float>(m_VerticalCount)) ||
        !(fy < static_cast<float>(m_HorizontalCount)))
    {
        m_DroppedOutside = true;
        ReturnCableToLastPos(connector);
        UpdateUpperSymbols();
        return nullptr;
    }
    // On a board 500 wide with 5 columns, a plug dropped at x = 230 gives 2.3 and so column 2.
    const auto x = static_cast<int32_t>(fx);
    const auto y = static_cast<int32_t>(fy);
    std::shared_ptr<CCableConnector> displaced;
    // The swap is tried first and does the whole move when it succeeds. If nothing was displaced,
    // the cell may be empty, the plug's own or held by a locked pair; MoveConnectorToCell accepts
    // the first two and refuses the third, which sends the plug home.
    if (allowSwap)
        displaced = MoveConnectorDisplacing(connector, x, y);
    if (!displaced && !MoveConnectorToCell(connector, x, y))
        ReturnCableToLastPos(connector);
    std::shared_ptr<CParticleEffect2D> effect = m_CorrectConnectorFX.lock();
    std::shared_ptr<CHierarchyObject> effectParent = effect ? effect->GetParent() : nullptr;
    if (connector->IsCorrectlyPlaced() && effectParent && m_pHierarchy)
    {
        TV_LOG_INFO(1, "Correct Connector Pos");
        const int32_t index = effectParent->GetChildIndex(effect.get());
        if (std::shared_ptr<CParticleEffect2D> copy =
                DynamicCast<CParticleEffect2D>(m_pHierarchy->CloneObject(effect, effectParent)))
        {
            // Moves the copy up to the index the original had, so it takes that place among the
            // siblings. The original itself is left as a pattern for the next correct drop.
            while (effectParent->GetChildIndex(copy.get()) > index && copy->MoveUp())
            {
            }
            copy->SetPositionAbsolute(connector->GetPositionAbsolute());
            copy->SetAutoDelete(true);
            copy->ResumeEmitters();
        }
    }
    CheckForEnd();
    OnConnectorPlaced(connector);
    return displaced;
}

// The one way into a free cell. It updates the matrix, the widget's position and both stored cells
// together, or changes nothing and returns false. A plug's own cell counts as free, because a plug
// keeps its matrix entry while it is carried; that is what makes a return home work.
bool CCablesMinigame::MoveConnectorToCell(const std::shared_ptr<CCableConnector>& connector, int32_t x, int32_t y)
{
    if (!connector || x < 0 || x >= m_VerticalCount || y < 0 || y >= m_HorizontalCount)
        return false;
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(m_VerticalCount);
    if (index >= m_ConnectedMatrix.size())
        return false;
    std::shared_ptr<CCableConnector> occupant = m_ConnectedMatrix[index].lock();
    if (occupant && occupant != connector)
        return false;
    // The old entry is cleared before the new one is written. The other way round, a plug put back
    // in its own cell could have its fresh entry wiped. One match is enough, as a plug stands in
    // one cell at most; a displaced plug has none, and the loop finds nothing.
    for (reference_ptr<CCableConnector>& entry : m_ConnectedMatrix)
    {
        if (entry.lock() == connector)
        {
            entry.Set(nullptr);
            break;
        }
    }
    m_ConnectedMatrix[index].Set(connector);
    PlaceConnector(*connector, x, y);
    connector->SetLastCell({x, y});
    connector->SetCell({x, y});
    return true;
}

// Takes an occupied cell by force and returns the plug that was in it. Null means nothing was
// touched: the cell is off the grid, empty, the plug's own, or held by a finished cable. Unlike
// MoveConnectorToCell it leaves one plug without a cell, which the caller has to put right.
std::shared_ptr<CCableConnector> CCablesMinigame::MoveConnectorDisplacing(
    const std::shared_ptr<CCableConnector>& connector, int32_t x, int32_t y)
{
    if (!connector || x < 0 || x >= m_VerticalCount || y < 0 || y >= m_HorizontalCount)
        return nullptr;
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(m_VerticalCount);
    if (index >= m_ConnectedMatrix.size())
        return nullptr;
    std::shared_ptr<CCableConnector> occupant = m_ConnectedMatrix[index].lock();
    if (!occupant || occupant == connector)
        return nullptr;
    std::shared_ptr<CCableConnector> lined = occupant->GetLinedConnector();
    // With Lock Correct on, a finished cable keeps its cells. Both ends have to be right for that,
    // so a single correct plug can still be pushed out.
    if (m_LockCorrect && occupant->IsCorrectlyPlaced() && lined && lined->IsCorrectlyPlaced())
        return nullptr;
    for (reference_ptr<CCableConnector>& entry : m_ConnectedMatrix)
    {
        if (entry.lock() == connector)
        {
            entry.Set(nullptr);
            break;
        }
    }
    m_ConnectedMatrix[index].Set(connector);
    PlaceConnector(*connector, x, y);
    connector->SetLastCell({x, y});
    connector->SetCell({x, y});
    // Marks the plug as being in no cell. Its last cell is not touched, so the caller has to set
    // one before returning or handing over the plug; its old value may be the very cell it was
    // pushed from.
    occupant->SetCell({-1, -1});
    return occupant;
}

// Expects a plain cell on the grid that is empty or still the plug's own. Anything else is refused
// by MoveConnectorToCell and logged, and the plug stays where it is. The placing step runs in both
// cases, so marker, locks and cord are brought up to date.
void CCablesMinigame::ReturnCableToLastPos(const std::shared_ptr<CCableConnector>& connector)
{
    if (!connector)
        return;
    const SCableCell last = connector->GetLastCell();
    if (MoveConnectorToCell(connector, last.x, last.y))
        CheckForEnd();
    else
        TV_LOG_ERROR(0, "can't return connector %s to pos %d , %d ", connector->GetName().c_str(), last.x, last.y);
    OnConnectorPlaced(connector);
}

// Follows a placement with its visible effects. The marker reacts to this plug alone, whereas the
// locks and the cord's pulse need both ends to be right. Both plugs are locked together, since
// locking just the one that was dropped would let the player pull a finished cable apart by its
// other end.
void CCablesMinigame::OnConnectorPlaced(const std::shared_ptr<CCableConnector>& connector)
{
    if (!connector)
        return;
    connector->ShowCorrectMarker();
    std::shared_ptr<CCableConnector> lined = connector->GetLinedConnector();
    if (!connector->IsCorrectlyPlaced() || !lined)
        return;
    lined->ShowCorrectMarker();
    if (!lined->IsCorrectlyPlaced())
        return;
    if (m_LockCorrect)
    {
        connector->SetLocked(true);
        lined->SetLocked(true);
    }
    std::shared_ptr<CCableLink> link = connector->GetLink();
    std::shared_ptr<CPhysicsCableObject> cord = link ? link->GetCord() : nullptr;
    if (cord && m_MaxCordFade != m_MinCordFade)
        cord->EnableAdditive(true);
}

// Called after each kind of move. A cable that is wrong, has a held plug or lacks one keeps the
// game going; a list without cables leaves the result true and so finishes it.
void CCablesMinigame::CheckForEnd()
{
    TV_LOG_WARNING(1, "Test links ...");
    bool all = true;
    for (size_t i = 0; i < m_LinkObjects.size(); ++i)
    {
        if (!m_LinkObjects[i])
            continue;
        // Evaluated before it is combined, so that one wrong cable does not stop the remaining
        // ones from being asked; their LinkOk and LinkWrong events depend on this call.
        const bool ok = m_LinkObjects[i]->IsConnectionOk();
        all = all && ok;
        TV_LOG_WARNING(1, "  [%i] = %d", static_cast<int>(i), ok ? 1 : 0);
    }
    UpdateUpperSymbols();
    if (all)
        FinishGame();
}

// Hides all the pairs and then shows those whose plugs are down and visible. The texture is chosen
// by the cell the plug stands in now, not by the cable's target, so the player reads off what each
// end is connected to.
void CCablesMinigame::UpdateUpperSymbols()
{
    for (const reference_ptr<CPanel>& entry : m_UpperSymbols)
    {
        if (std::shared_ptr<CPanel> panel = entry.lock())
            panel->SetVisible(false);
    }
    for (size_t i = 0; i < m_LinkObjects.size(); ++i)
    {
        const std::shared_ptr<CCableLink>& link = m_LinkObjects[i];
        if (!link)
            continue;
        // Called for its events and not for the result, which is dropped: this is how picking up a
        // plug of a correct cable fires LinkWrong without a full end check.
        link->IsConnectionOk();
        const std::shared_ptr<CCableConnector> ends[] = {link->GetConnectorA(), link->GetConnectorB()};
        for (size_t side = 0; side < 2; ++side)
        {
            // The same numbering as in CreateSymbolPanels: cable 3 uses panels 6 and 7, for A and
            // B. A cable without a panel at its index is simply not shown.
            const size_t slot = 2 * i + side;
            std::shared_ptr<CPanel> panel = slot < m_UpperSymbols.size() ? m_UpperSymbols[slot].lock() : nullptr;
            const std::shared_ptr<CCableConnector>& end = ends[side];
            if (!panel || !end)
                continue;
            const SCableCell cell = end->GetCell();
            panel->SetTexture(GetSymbolTexture(cell.x, cell.y));
            panel->SetVisible(!end->IsHeld() && end->IsVisible());
        }
    }
}

// Returns no name for a cell off the grid, such as the (-1, -1) of a displaced plug, and for a
// cell past the last picture. The displayed pictures stand in for the real ones only if the two
// lists match in length, which is also the condition under which they were shuffled together.
std::string CCablesMinigame::GetSymbolTexture(int32_t x, int32_t y) const
{
    if (x < 0 || x >= m_VerticalCount || y < 0 || y >= m_HorizontalCount)
        return std::string();
    const size_t index = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(m_VerticalCount);
    if (index >= m_TexturesOrder.size())
        return std::string();
    if (m_DisplayedSymbols.size() == m_TexturesOrder.size())
        return m_DisplayedSymbols[index];
    return m_TexturesOrder[index];
}

void CCablesMinigame::SkipGame()
{
    if (!IsInteractive())
        return;
    // Emptied first because MoveConnectorToCell refuses a cell held by another plug. With one plug
    // standing on the target of another, moving them in turn on a filled grid would fail, whatever
    // the order.
    for (reference_ptr<CCableConnector>& entry : m_ConnectedMatrix)
        entry.Set(nullptr);
    for (const std::shared_ptr<CCableLink>& link : m_LinkObjects)
    {
        if (!link)
            continue;
        if (std::shared_ptr<CCableConnector> a = link->GetConnectorA())
            MoveConnectorToCell(a, link->GetStartCell().x, link->GetStartCell().y);
        if (std::shared_ptr<CCableConnector> b = link->GetConnectorB())
            MoveConnectorToCell(b, link->GetEndCell().x, link->GetEndCell().y);
    }
    for (const std::shared_ptr<CCableLink>& link : m_LinkObjects)
    {
        if (link)
            link->IsConnectionOk();
    }
    // Comes after all the plugs have moved, so the panels show the solved cells and are already
    // right when the game finishes.
    UpdateUpperSymbols();
    FinishGame();
}

// Both CheckForEnd and SkipGame end here, and the work is left to the shared cable code. It can
// cancel a gesture that is still running, which is why GrabCancel ignores a plug that has already
// been put down.
void CCablesMinigame::FinishGame()
{
    Cables::FinishGame(*this);
}

// ---- The insert-cable action -------------------------------------------------------------------------------

bool CInsertCableAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInsertCableAction;
    type->AddField(CreateField("", "Miniagme", &C::m_Minigame));
    type->AddField(CreateField("", "Link Number", &C::m_LinkNumber));
    return true;
}
} // namespace Tovra
