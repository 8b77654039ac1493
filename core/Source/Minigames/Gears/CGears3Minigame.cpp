/*
 * Runs a gear puzzle in which the player carries gears onto pins or into put-down areas while
 * GearTrain turns the meshed ones. Picking a gear up takes it off its pin, records its start point
 * and rebuilds the meshing; letting it go asks the minigame for a pin through TryAttachToPin,
 * which may displace the gear already there or fall back on TryPutDown. A drop that finds no place
 * is sent home or, in some grab modes, stays in the hand. OnLoad collects the pins, areas, gears
 * and motors that the searches and StepTrains work on. Pin and gear name each other, so
 * AttachToPin, Detach and PutDownAt change both sides together. CloseDrop comes last in a finished
 * drop, because it wipes the start point that settling reads.
 */
#include "core/Source/Minigames/Gears/CGears3Minigame.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Gears/GearDebugLines.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGears3Pin, 0)
TV_RTTI_IMPLEMENT(CGears3PutDownArea, 0)
TV_RTTI_IMPLEMENT(CGears3Object, 0)
TV_RTTI_IMPLEMENT(CGears3Minigame, 0)
TV_RTTI_IMPLEMENT(CGears3MGChangeGearLockedAction, 0)

namespace
{
// Filled by CGears3Object::RegisterMembers; OnPropertyChange uses it to announce a radius that
// changed along with the size.
SFieldHandle s_Gears3RadiusField;
constexpr int32_t kGears3CursorLayer = 8;
constexpr int32_t kGears3HandCursor = 2;
const color kGearNameColour{1.0f, 1.0f, 1.0f, 1.0f};

void FireGears3(CHierarchyObject& object, const char* event)
{
    static thread_local std::string name;
    name = event;
    object.FireActions(name);
}

// The walk starts at the parent, so an area is not counted as lying inside itself. An area at any
// depth above the object is enough.
bool IsInsidePutDownArea(const CHierarchyObject& object)
{
    for (const CHierarchyObject* parent = object.GetParentPtr(); parent != nullptr; parent = parent->GetParentPtr())
    {
        if (DynamicCast<CGears3PutDownArea>(parent->GetSelf()))
            return true;
    }
    return false;
}

float Distance(const vec2& a, const vec2& b)
{
    const vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Visits each direct child that has the effect's name and is a particle effect, not just the
// first. A child with the right name but another type is passed over, and deeper descendants are
// not searched.
template <class Visit>
void ForEachSelectedFx(const CHierarchyObject& gear, Visit visit)
{
    for (uint32_t i = 0; i < gear.GetChildCount(); ++i)
    {
        const CHierarchyObject* child = gear.GetChildPtr(i);
        if (child == nullptr || child->GetName() != CGears3Object::kSelectedFxName)
            continue;
        if (const std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(child->GetSelf()))
            visit(*effect);
    }
}
} // namespace

// ---- Pin and area -------------------------------------------------------------------------------------

bool CGears3Pin::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGears3Pin;
    type->AddField(CreateField("", "Allowed Gears Mask", &C::m_AllowedGearsMask));
    for (const char* list : {kAttachedEvent, kDetachedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGears3Pin::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    // Only a newly made pin has its pivot centred here; a loaded one keeps what loading gave it.
    // The gear and the area follow the same rule.
    if (!loading)
        SetPivotInCenter(true);
}

bool CGears3PutDownArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    for (const char* list : {kPlacedEvent, kRemovedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGears3PutDownArea::OnCreate(bool loading)
{
    CHierarchyObject2D::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

// ---- The gear -----------------------------------------------------------------------------------------

bool CGears3Object::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGears3Object;
    type->AddField(CreateField("", "Gear Locked", &C::m_Locked));
    // The carry flag, the start point and the current area are not registered here, unlike the
    // attached pin, so they are not reflected fields.
    type->AddField(SetFieldFlags(CreateField("", "Rotation Speed", &C::m_RotationSpeed), 2));
    type->AddField(CreateField("", "Gear Bit Mask", &C::m_GearBitMask));
    type->AddField(CreateField("", "Skip Attach Pin", &C::m_SkipAttachPin));
    s_Gears3RadiusField.Set(type->AddField(SetFieldFlags(CreateField("", "Radius", &C::m_Radius), 1)));
    type->AddField(SetFieldFlags(CreateField("", "attached Pin", &C::m_AttachedPin), 1));
    type->AddField(SetFieldFlags(CreateField("Events", kAttachFailedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGears3Object::SetSkipAttachPin(const std::shared_ptr<CGears3Pin>& pin)
{
    m_SkipAttachPin = reference_ptr<CGears3Pin>(pin);
}

// Gives null both when the minigame is gone and when it is not running. Hovering and gesture
// offers go through this, while drops lock m_Minigame directly, so a carry that ends after the
// game stops running still finds a place.
std::shared_ptr<CGears3Minigame> CGears3Object::RunningMinigame() const
{
    std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock();
    return minigame && minigame->IsRunning() ? minigame : nullptr;
}

// Frees both sides of the link, and does nothing for a gear without a pin. The pin is emptied
// before its event fires, so actions run by the event already see it free. With fire false the
// caller takes over the telling, or leaves it out.
void CGears3Object::Detach(bool fire)
{
    const std::shared_ptr<CGears3Pin> pin = m_AttachedPin.lock();
    if (!pin)
        return;
    pin->SetAttachedGear(nullptr);
    if (fire)
        FireGears3(*pin, CGears3Pin::kDetachedEvent);
    m_AttachedPin = reference_ptr<CGears3Pin>();
}

// Puts the gear on the pin and frees whatever held either side before. A null pin just detaches.
// Leaving the old pin is silent here, because a pick-up has already fired that event through
// Detach(true).
void CGears3Object::AttachToPin(const std::shared_ptr<CGears3Pin>& pin, bool fire)
{
    Detach(false);
    m_AttachedPin = reference_ptr<CGears3Pin>(pin);
    if (!pin)
        return;
    // The occupant must leave before this gear is written to the pin: its Detach sets the pin's
    // gear to null and would otherwise wipe the new link. The displaced gear keeps its position,
    // and finding it a place is left to the caller.
    if (const std::shared_ptr<CGears3Object> occupant = pin->GetAttachedGear())
    {
        if (occupant.get() != this)
            occupant->Detach(true);
    }
    pin->SetAttachedGear(GetSelfAs<CGears3Object>());
    SetPositionAbsolute(pin->GetPositionAbsolute());
    if (fire)
        FireGears3(*pin, CGears3Pin::kAttachedEvent);
    // A gear taken from an area keeps that area as its current one while carried, so the removal
    // event fires only here, once it has really gone to a pin. The member is emptied before the
    // event, so actions see the gear as belonging to no area.
    if (m_CurrentArea)
    {
        const std::shared_ptr<CGears3PutDownArea> area = std::move(m_CurrentArea);
        m_CurrentArea.reset();
        FireGears3(*area, CGears3PutDownArea::kRemovedEvent);
    }
}

// Lays the gear at a point in an area, leaving any pin without firing the detached event. With a
// null area the gear still loses its pin but does not move.
void CGears3Object::PutDownAt(const std::shared_ptr<CGears3PutDownArea>& area, const vec2& point)
{
    if (const std::shared_ptr<CGears3Pin> pin = m_AttachedPin.lock())
    {
        pin->SetAttachedGear(nullptr);
        m_AttachedPin = reference_ptr<CGears3Pin>();
    }
    if (!area)
        return;
    // Laid back in the area it came from, the gear fires only the placed event, since it never
    // counted as removed. Going from area A to area B fires removed on A and then placed on B.
    if (area == m_CurrentArea)
    {
        SetPositionAbsolute(point);
        FireGears3(*area, CGears3PutDownArea::kPlacedEvent);
        return;
    }
    if (m_CurrentArea)
        FireGears3(*m_CurrentArea, CGears3PutDownArea::kRemovedEvent);
    m_CurrentArea = area;
    FireGears3(*area, CGears3PutDownArea::kPlacedEvent);
    SetPositionAbsolute(point);
}

bool CGears3Object::HasSelectedGearFx() const
{
    bool found = false;
    ForEachSelectedFx(*this, [&found](CParticleEffect2D&) { found = true; });
    return found;
}

// Starts or ends both kinds of selection mark: the widget highlight, if the minigame uses it, and
// the particle effects among the children.
void CGears3Object::SelectionEffect(bool start)
{
    const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock();
    if (minigame && minigame->UsesWidgetHighlighter())
    {
        CWidget* target = this;
        // A gear without a highlighter of its own lends the job to its first child. The cast gives
        // null when that child is no widget, and the highlight is then skipped.
        if (!HasHighlighter() && GetChildCount() > 0)
            target = dynamic_cast<CWidget*>(GetChildPtr(0));
        if (target != nullptr)
        {
            if (start)
                target->StartHighlight(false);
            else
                target->EndHighlighter(false);
        }
    }
    ForEachSelectedFx(*this, [start](CParticleEffect2D& effect) {
        // Stopping comes first in both cases, so a start replaces a run already under way and an
        // end needs nothing more.
        effect.Stop();
        if (start)
            effect.Play();
    });
}

void CGears3Object::StartSelectionEffects()
{
    SelectionEffect(true);
}

void CGears3Object::EndSelectionEffects()
{
    SelectionEffect(false);
}

void CGears3Object::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    GearDebugLines::DrawGearRings(*this, m_Radius);
}

void CGears3Object::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

// One default-built gear serves as the reference for all gears; it is made on the first call and
// shared from then on.
const CHierarchyObject2D* CGears3Object::PropertyChangeReference() const
{
    // Never freed: setters ask until the process ends.
    static const CGears3Object* const s_Reference = new CGears3Object();
    return s_Reference;
}

void CGears3Object::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // Width and height are the fields that can move the radius, and the notice goes out only when
    // RadiusFollowsSize reports a change. The radius field matches neither test, so its own notice
    // cannot start another round here.
    if ((s_WidthField.Is(field) || s_HeightField.Is(field)) && GearTrain::RadiusFollowsSize(*this, m_Radius))
        NotifyFieldChanged(s_Gears3RadiusField);
}

void CGears3Object::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (m_Locked || !RunningMinigame())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_GRAB);
}

// Shows the minigame's gear name at the cursor, or hides the text. A request to show also hides
// when the minigame is gone, so no old name is left standing.
void CGears3Object::ShowName(bool show) const
{
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud)
        return;
    const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock();
    if (show && minigame)
        hud->ShowCursorContextText(minigame->GetGearName(), kGearNameColour, std::string());
    else
        hud->HideCursorContextText();
}

void CGears3Object::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    if (m_Locked || !RunningMinigame())
        return;
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kGears3CursorLayer, kGears3HandCursor);
    ShowName(true);
}

// Unlike entering, leaving does not ask whether the gear is locked or the game runs. Either may
// have changed while the pointer was over the gear, and the hand cursor and name must still go.
void CGears3Object::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kGears3CursorLayer, std::string());
    ShowName(false);
}

// Finishes what SettleWithFlight put off: the gear returns to the resting layer, its pin fires the
// attached event, and the gears are meshed again. A gear that landed in an area has no pin, so no
// pin event fires.
void CGears3Object::OnFlightFinishedHook()
{
    SetLayerRecursive(kRestingLayer);
    if (const std::shared_ptr<CGears3Pin> pin = m_AttachedPin.lock())
        FireGears3(*pin, CGears3Pin::kAttachedEvent);
    if (const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock())
        minigame->RebuildMeshing();
}

// The start point is kept in the minigame's own coordinates and turned into world ones at each
// use, so it stays with the minigame should that move during the carry.
vec2 CGears3Object::Home(CGears3Minigame& minigame)
{
    return minigame.LocalToWorld(m_StartPosition, false);
}

// Sends the gear home with a visible flight. The gear is first really placed, with pin events held
// back, and then flown from its old position to the new one. If home refuses it, it is put down by
// force, with the given point to search from.
void CGears3Object::SettleWithFlight(CGears3Minigame& minigame, const vec2& point)
{
    const std::shared_ptr<CGears3Object> self = GetSelfAs<CGears3Object>();
    // Must be read before the two tries below, which move the gear; read later, the flight would
    // start where it ends.
    const vec2 from = GetPosition();
    if (!minigame.TryAttachToPin(self, Home(minigame), false, false))
        minigame.TryPutDown(self, point, true, false);
    StartFlight(from, GetPosition(), kHomeFlightSeconds, false, 0);
}

// The same search as SettleWithFlight but without a flight, so the pin events fire straight away.
// A gear that came from an area finds no pin near home, and TryAttachToPin then lays it in an area
// it touches there.
void CGears3Object::SettleAtOnce(CGears3Minigame& minigame, const vec2& point)
{
    const std::shared_ptr<CGears3Object> self = GetSelfAs<CGears3Object>();
    if (!minigame.TryAttachToPin(self, Home(minigame), false, true))
        minigame.TryPutDown(self, point, true, true);
}

// Ends a drop after the gear has been settled. Home reads the start point, so wiping it sooner
// would send the gear towards the minigame's origin. Zero also tells the next GrabStart that no
// start point is set.
void CGears3Object::CloseDrop()
{
    m_StartPosition = vec2{0.0f, 0.0f};
    // A gear in flight is drawn on its own layer, and the meshing waits for OnFlightFinishedHook,
    // so the train does not take it up before it arrives.
    if (IsFlying())
        SetLayerRecursive(kRefusedLayer);
    else if (const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock())
        minigame->RebuildMeshing();
}

void CGears3Object::GrabStart(SGrabGestureEventInfo& gesture)
{
    gesture.offset = vec2{0.0f, 0.0f};
    gesture.value2 = -1;
    SetLayerRecursive(kCarriedLayer);
    m_Carried = true;
    Detach(true);
    if (const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock())
    {
        // Zero in both coordinates means unset. A gear handed over in a swap already carries the
        // start point of the gear that displaced it, and that must survive this grab, because its
        // own pin is now taken.
        if (m_StartPosition.x == 0.0f && m_StartPosition.y == 0.0f)
            m_StartPosition = minigame->WorldToLocal(gesture.position, false);
        // Comes after Detach and the carry flag, so the trains are worked out with the gear
        // already picked up.
        minigame->RebuildMeshing();
    }
    if (gesture.grabKind == kGestureGrabMode)
        StartSelectionEffects();
    if (const std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->HideCursorContextText();
        hud->SetCursorContextOwner(nullptr);
    }
}

void CGears3Object::GrabEnd(SGrabGestureEventInfo& gesture)
{
    // In this mode the release only marks the drop as pending. The gear stays carried, on its
    // layer and with its start point, until a later call settles it.
    if (gesture.grabKind == kKeepGrabMode)
    {
        gesture.dropPending = true;
        return;
    }
    m_Carried = false;
    SetLayerRecursive(kRestingLayer);
    const std::shared_ptr<CGears3Object> self = GetSelfAs<CGears3Object>();
    if (const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock())
    {
        if (gesture.grabKind == kFastGrabMode)
        {
            // This mode does not try the pin under the drop point first; the gear goes for home at
            // once and uses the drop point only if home refuses it.
            SettleWithFlight(*minigame, gesture.position);
        }
        else if (!minigame->TryAttachToPin(self, gesture.position, gesture.grabKind != kGestureGrabMode, true))
        {
            // In the gesture mode no swap hands over a gear and a refused one goes home. In the
            // other modes left here a swap puts the displaced gear in the hand, and a refused gear
            // stays there.
            minigame->PlayErrorFeedback(gesture.position + gesture.offset, gesture.grabKind == kGestureGrabMode);
            if (gesture.grabKind != kGestureGrabMode)
            {
                // Refused: the gear stays in the hand, drawn under the carried layer.
                m_Carried = true;
                // Returning here skips CloseDrop, so the start point is kept for the next attempt.
                gesture.dropPending = true;
                SetLayerRecursive(kRefusedLayer);
                return;
            }
            SettleAtOnce(*minigame, gesture.position);
        }
    }
    if (gesture.grabKind == kGestureGrabMode)
        EndSelectionEffects();
    CloseDrop();
}

// A cancelled grab does not try the drop point for a pin: the gear goes home without a flight, or
// is put down by force if home refuses it.
void CGears3Object::GrabCancel(SGrabGestureEventInfo& gesture)
{
    m_Carried = false;
    SetLayerRecursive(kRestingLayer);
    if (const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock())
        SettleAtOnce(*minigame, gesture.position);
    if (gesture.grabKind == kGestureGrabMode)
        EndSelectionEffects();
    CloseDrop();
}

void CGears3Object::DragStart(SDragGestureEventInfo& gesture)
{
    m_Carried = true;
    Detach(true);
    ISceneEnvironment* environment = SceneServices().m_Environment;
    gesture.offset = environment != nullptr ? environment->GetDragOffset() : vec2{};
    SetLayerRecursive(kCarriedLayer);
    const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock();
    if (minigame)
    {
        // A drag sets its start point each time, unlike a grab, which keeps one handed to it.
        m_StartPosition = minigame->WorldToLocal(gesture.position, false);
        // Starting a drag ends any selection. The selected gear's effects stop and the selection
        // widget hides before the minigame forgets which gear it was.
        if (const std::shared_ptr<CGears3Object> selected = minigame->GetSelectedGear())
        {
            selected->EndSelectionEffects();
            minigame->HideSelection();
            if (const std::shared_ptr<CGears3Pin> pin = selected->GetAttachedPin())
                FireGears3(*pin, CGears3Pin::kAttachedEvent);
            minigame->SetSelectedGear(nullptr);
        }
        minigame->RebuildMeshing();
    }
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud)
        return;
    hud->HideCursorContextText();
    if (gesture.device == GESTURE_DEVICE_TOUCH && minigame)
    {
        // On touch the name stays up during the drag, with this gear as the text's owner. DragEnd
        // and DragCancel both hide the text and clear the owner.
        hud->SetCursorContextOwner(GetSelfAs<CGears3Object>());
        ShowName(true);
    }
}

void CGears3Object::DragEnd(SDragGestureEventInfo& gesture)
{
    m_Carried = false;
    SetLayerRecursive(kRestingLayer);
    if (const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock())
    {
        const vec2 point = gesture.position + gesture.offset;
        if (!minigame->TryAttachToPin(GetSelfAs<CGears3Object>(), point, false, true))
        {
            minigame->PlayErrorFeedback(point, gesture.device == GESTURE_DEVICE_TOUCH);
            // A refused drag flies home, and the attached event then waits for the landing. The
            // error feedback comes first and marks the drop point, not the place the gear returns
            // to.
            SettleWithFlight(*minigame, point);
        }
    }
    if (const std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->HideCursorContextText();
        hud->SetCursorContextOwner(nullptr);
    }
    CloseDrop();
}

void CGears3Object::DragCancel(SDragGestureEventInfo& gesture)
{
    m_Carried = false;
    SetLayerRecursive(kRestingLayer);
    if (const std::shared_ptr<CGears3Minigame> minigame = m_Minigame.lock())
        SettleAtOnce(*minigame, gesture.position + gesture.offset);
    if (const std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->HideCursorContextText();
        hud->SetCursorContextOwner(nullptr);
    }
    CloseDrop();
}

// ---- The minigame -------------------------------------------------------------------------------------

bool CGears3Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGears3Minigame;
    type->AddField(CreateVectorField("", "Finish Gears", &C::m_FinishGears));
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter)) |
        FieldDescription("Use Automatic highlight generated by WidgetHighlighter. ");
    type->AddField(CreateField("", "Selected Gear Highlight", &C::m_SelectedGearHighlight)) |
        FieldDescription("Particle effect displayed when gear is selected") |
        FieldFileFilter("Effect (*.tovraeffect)");
    type->AddField(CreateField("", "Selection", &C::m_Selection)) |
        FieldDescription("Additional widget displayed over selected gear");
    type->AddField(CreateField("", "Scale Selection", &C::m_ScaleSelection)) |
        FieldDescription("If set to true 'selection' widget will be scalled to match size of gear");
    type->AddField(CreateField("Error feedback", "Sound", &C::m_Sound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) |
        FieldDescription("Sound played when 'move error' situation occured (e.g. gear could not be placed "
                         "correctly on specified position)");
    type->AddField(CreateField("Error feedback", "Tap Indicator", &C::m_TapIndicator));
    type->AddField(CreateField("", "Gear Name", &C::m_GearName));
    return true;
}

void CGears3Minigame::AddFinishGear(const std::shared_ptr<CGears3Object>& gear)
{
    m_FinishGears.emplace_back(gear);
}

void CGears3Minigame::SetErrorFeedback(const std::string& sound, const std::string& tapIndicator)
{
    m_Sound = sound;
    m_TapIndicator = tapIndicator;
}

void CGears3Minigame::SetSelectedGearHighlight(const std::shared_ptr<CParticleEffect2D>& effect)
{
    m_SelectedGearHighlight = reference_ptr<CParticleEffect2D>(effect);
}

// Collects the pieces and links gears to the pins they stand on. The base class loads first; with
// the hierarchy's creation flag set nothing more is done and the lists stay as they were.
void CGears3Minigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (hierarchy && hierarchy->GetCreationFlag1())
        return;
    // A second load of the same object must not count its pieces twice, nor keep lists naming gears gone.
    for (const auto& gear : m_Gears)
        gear->Train().m_Neighbours.clear();
    m_Pins.clear();
    m_Areas.clear();
    m_Gears.clear();
    m_Motors.clear();
    m_SlotPins.clear();
    CollectDescendants<CGears3Pin>(this, m_Pins);
    CollectDescendants<CGears3PutDownArea>(this, m_Areas);
    CollectDescendants<CGears3Object>(this, m_Gears);
    // Pins below an area go in both lists: m_Pins, which TryAttachToPin searches, and m_SlotPins,
    // the places TryPutDown tries before the open area.
    for (const std::shared_ptr<CGears3PutDownArea>& area : m_Areas)
        CollectDescendants<CGears3Pin>(area, m_SlotPins);
    const std::shared_ptr<CGears3Minigame> self = GetSelfAs<CGears3Minigame>();
    for (const std::shared_ptr<CGears3Object>& gear : m_Gears)
    {
        gear->SetMinigame(self);
        gear->EndSelectionEffects();
        if (GearTrain::IsFixed(*gear))
            m_Motors.push_back(gear);
        for (const std::shared_ptr<CGears3Pin>& pin : m_Pins)
        {
            // Gears already standing at a pin take it without events. If several pins are that
            // near, each attachment replaces the one before and the last pin found keeps the gear.
            if (Distance(gear->GetPositionAbsolute(), pin->GetPositionAbsolute()) < kSnapDistance)
                gear->AttachToPin(pin, false);
        }
    }
    SetNoInput(false);
    for (const std::shared_ptr<CGears3Pin>& pin : m_Pins)
        pin->SetNoInput(true);
    HideSelection();
    // Comes after the snapping above, which moves gears exactly onto their pins, so the meshing is
    // worked out from their final places.
    RebuildMeshing();
}

void CGears3Minigame::RebuildMeshing()
{
    const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    if (!scene)
        return;
    GearTrain::RebuildMeshing(*scene, m_Gears, m_MeshScratch);
}

void CGears3Minigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    StepTrains(frameTime);
}

// Turns the trains for one frame and finishes the game when TurnTrains reports it solved. A frame
// of zero length is left out, so it can neither turn a gear nor finish the game.
void CGears3Minigame::StepTrains(float frameTime)
{
    if (frameTime == 0.0f)
        return;
    if (GearTrain::TurnTrains(m_Motors, m_Gears, m_FinishGears, frameTime, IsRunning()))
        FinishGame();
}

void CGears3Minigame::StartGame()
{
    CBaseMinigame::StartGame();
    const std::shared_ptr<CParticleEffect2D> effect = m_SelectedGearHighlight.lock();
    if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy(); effect && hierarchy)
        GearTrain::GiveSelectedGearFx(*hierarchy, effect, m_Gears);
}

// The gears are locked and lose their input before the base class finishes, so whatever that sets
// off already finds them fixed.
void CGears3Minigame::FinishGame()
{
    for (const std::shared_ptr<CGears3Object>& gear : m_Gears)
    {
        gear->SetGearLocked(true);
        gear->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

void CGears3Minigame::SkipGame()
{
    GearTrain::AttachGearsForSkip(m_Gears);
    // Skipping moves gears onto pins, so the neighbours are worked out again before the base class
    // ends the game.
    RebuildMeshing();
    CBaseMinigame::SkipGame();
}

void CGears3Minigame::Destroy()
{
    CBaseMinigame::Destroy();
    // The neighbour lists name gears the list below keeps alive.
    for (const auto& gear : m_Gears)
        gear->Train().m_Neighbours.clear();
    m_Gears.clear();
    m_Motors.clear();
    m_Pins.clear();
    m_Areas.clear();
    m_SlotPins.clear();
    m_SelectedGear.reset();
}

void CGears3Minigame::HideSelection()
{
    if (const std::shared_ptr<CWidget> selection = m_Selection.lock())
        selection->SetVisible(false);
}

void CGears3Minigame::PlayErrorFeedback(const vec2& point, bool showTapIndicator)
{
    const SErrorFeedback feedback = ErrorFeedbackFor(showTapIndicator);
    if (feedback.m_Sound)
        FindSound(m_Sound);
    if (!feedback.m_TapIndicator || !GetProject())
        return;
    if (const std::shared_ptr<CProject> project = CProject::GetInstance())
        project->ShowTapIndicator(m_TapIndicator, point);
}

// Wraps the real search to limit displacement to one step. While it runs m_RehomeAllowed is false,
// so if A displaces B and B, sent to A's old place, displaces C, then C is put down rather than
// sent on. The old value is restored afterwards whatever the result.
bool CGears3Minigame::TryAttachToPin(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool handOver,
                                     bool fire)
{
    const bool mayRehome = m_RehomeAllowed;
    m_RehomeAllowed = false;
    const bool placed = TryAttachWithPermission(gear, point, handOver, fire, mayRehome);
    m_RehomeAllowed = mayRehome;
    return placed;
}

// Picks the nearest fitting pin, checks that the gear has room there, attaches it and deals with
// the gear it displaced. Only the nearest pin is considered: if it fails the room checks, the next
// nearest is not tried. Laying the gear in an area also counts as success.
bool CGears3Minigame::TryAttachWithPermission(const std::shared_ptr<CGears3Object>& gear, const vec2& point,
                                              bool handOver, bool fire, bool mayRehome)
{
    if (!gear)
        return false;
    const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    if (!scene)
        return false;
    const vec2 viewPoint = scene->SceneToView(point);
    const float radius = gear->GetRadius();

    std::shared_ptr<CGears3Pin> chosen;
    float best = kPinSearchStart;
    for (const std::shared_ptr<CGears3Pin>& pin : m_Pins)
    {
        if (!pin->IsEnabled())
            continue;
        const float d = Distance(viewPoint, scene->SceneToView(pin->GetPositionAbsolute()));
        const std::shared_ptr<CGears3Object> occupant = pin->GetAttachedGear();
        // The pin must lie within the gear's radius in view units, share a mask bit and not hold a
        // locked gear. A gear mask of 6 fits a pin mask of 4, since 6 and 4 share a bit, but not a
        // pin mask of 1. At equal distances the pin found first wins.
        if (d < best && d < radius && (gear->GetGearBitMask() & pin->GetAllowedGearsMask()) != 0 &&
            (!occupant || !occupant->IsGearLocked()))
        {
            chosen = pin;
            best = d;
        }
    }
    if (!chosen)
    {
        // Fires as soon as no pin is found, before the areas are tried, so a gear that ends up in
        // an area has reported a failed attachment too.
        FireGears3(*gear, CGears3Object::kAttachFailedEvent);
        const vec2 before = gear->GetPositionAbsolute();
        // Intersects tests the gear where it stands, so it is moved to the drop point for the test
        // and put back if no area is touched.
        gear->SetPositionAbsolute(point);
        for (const std::shared_ptr<CGears3PutDownArea>& area : m_Areas)
        {
            if (area->Intersects(gear, false, 0.0f))
            {
                TryPutDown(gear, point, true, fire);
                return true;
            }
        }
        gear->SetPositionAbsolute(before);
        return false;
    }

    gear->SetPositionAbsolute(chosen->GetPositionAbsolute());
    std::shared_ptr<CGears3Object> occupant = chosen->GetAttachedGear();
    // A gear dropped on the pin that still names it displaces nobody; without this it would be
    // treated as its own occupant further down.
    if (occupant == gear)
        occupant.reset();
    const vec2 place = chosen->GetPositionAbsolute();
    // Pins inside an area skip the overlap check, so gears there may lie closer together than a
    // train allows.
    if (!IsInsidePutDownArea(*chosen))
    {
        for (const std::shared_ptr<CGears3Object>& other : m_Gears)
        {
            if (other == gear || other == occupant)
                continue;
            // Gears may overlap by a quarter of the smaller radius, as meshing teeth do. With
            // radii 50 and 40 the tolerance is 10, so a distance of 85 passes and 75 is refused.
            // Only gears on enabled pins count; the occupant does not, as it is about to leave.
            const float tolerance = 0.25f * std::min(radius, other->GetRadius());
            const float d = GearTrain::ViewDistance(*scene, place, other->GetPositionAbsolute());
            const std::shared_ptr<CGears3Pin> otherPin = other->GetAttachedPin();
            if (d - (radius + other->GetRadius()) < -tolerance && otherPin && otherPin->IsEnabled())
            {
                FireGears3(*gear, CGears3Object::kAttachFailedEvent);
                return false;
            }
        }
    }
    for (const std::shared_ptr<CGears3Pin>& pin : m_Pins)
    {
        // The gear may not cover the centre of another pin, free or taken. With a radius of 50, a
        // second pin 45 away refuses the gear and one exactly 50 away does not.
        if (pin != chosen && GearTrain::ViewDistance(*scene, pin->GetPositionAbsolute(), place) < radius)
        {
            FireGears3(*gear, CGears3Object::kAttachFailedEvent);
            return false;
        }
    }
    // The occupant was read above because this call takes it off the pin; from here on only the
    // local pointer tells which gear needs a new place.
    gear->AttachToPin(chosen, fire);
    if (occupant)
    {
        if (handOver)
        {
            // Must be set before the simulated grab, as GrabStart keeps a start point that is
            // already there. The displaced gear can then go back to where the first gear came
            // from.
            occupant->SetStartPosition(gear->GetStartPosition());
            if (const std::shared_ptr<IHierarchyInput> input = SceneServices().m_HierarchyInput)
            {
                if (const std::shared_ptr<IWidgetsInputManager> widgets = input->GetWidgetsInputManager())
                    widgets->SimulateGrab(occupant, false);
            }
        }
        else
        {
            // Without a hand-over the two gears trade places: the displaced one tries the start
            // point of the arriving gear, which is still set because CloseDrop runs later. If that
            // fails or is not permitted, it is put down by force, searching from where it stands.
            const bool rehomed =
                mayRehome && TryAttachToPin(occupant, LocalToWorld(gear->GetStartPosition(), false), false, true);
            if (!rehomed)
                TryPutDown(occupant, occupant->GetPositionAbsolute(), true, true);
        }
    }
    return true;
}

// Finds a place off the train: first a free pin inside an area, then a spot in an area itself.
// With forced set, nearness is not required of a pin, so free ones at 300 and 120 give the one at
// 120. The fire flag governs the pin's attached event only; area events and a failure are reported
// either way.
bool CGears3Minigame::TryPutDown(const std::shared_ptr<CGears3Object>& gear, const vec2& point, bool forced,
                                 bool fire)
{
    if (!gear)
        return false;
    const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    if (!scene)
        return false;
    const vec2 viewPoint = scene->SceneToView(point);
    const float radius = gear->GetRadius();

    std::shared_ptr<CGears3Pin> slot;
    float bestSlot = std::numeric_limits<float>::infinity();
    for (const std::shared_ptr<CGears3Pin>& pin : m_SlotPins)
    {
        // Taken pins are passed over, so putting a gear down never displaces another and cannot
        // start a chain of moves.
        if (pin->GetAttachedGear())
            continue;
        const vec2 o = pin->GetPositionAbsolute() - viewPoint;
        const vec2 s = scene->ViewVectorToScene(vec2{pin->GetWidth(), pin->GetHeight()});
        const bool fits = std::fabs(o.x) < 0.5f * s.x + radius && std::fabs(o.y) < 0.5f * s.y + radius;
        const float d = std::sqrt(o.x * o.x + o.y * o.y);
        if ((fits || forced) && (!slot || d < bestSlot))
        {
            slot = pin;
            bestSlot = d;
        }
    }
    if (slot)
    {
        gear->AttachToPin(slot, fire);
        return true;
    }
    const int32_t chosen = GearTrain::ChoosePutDownArea(*scene, m_Areas, viewPoint, radius, forced);
    // A negative index means that no area was chosen. The gear has not been moved at this point
    // and keeps any pin it has.
    if (chosen < 0)
    {
        FireGears3(*gear, CGears3Object::kAttachFailedEvent);
        return false;
    }
    const std::shared_ptr<CGears3PutDownArea>& area = m_Areas[static_cast<size_t>(chosen)];
    gear->PutDownAt(area, GearTrain::PointInsideArea(*scene, *area, point, radius));
    return true;
}

// ---- The lock action ----------------------------------------------------------------------------------

bool CGears3MGChangeGearLockedAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGears3MGChangeGearLockedAction;
    type->AddField(CreateField("", "Value", &C::m_Value)) |
        FieldDescription("Value of 'Gear locked' field to be set by this action");
    type->AddField(CreateField("", "Target", &C::m_Target));
    return true;
}

void CGears3MGChangeGearLockedAction::Set(const std::shared_ptr<CGears3Object>& target, bool value)
{
    m_Target = reference_ptr<CGears3Object>(target);
    m_Value = value;
}

// Reports failure when the target is gone. Otherwise only the flag changes: a carry under way is
// not ended, but a locked gear offers no new gestures and cannot be displaced from its pin by
// TryAttachToPin.
bool CGears3MGChangeGearLockedAction::DoFireAction()
{
    const std::shared_ptr<CGears3Object> gear = m_Target.lock();
    if (!gear)
        return false;
    gear->SetGearLocked(m_Value);
    return true;
}
} // namespace Tovra
