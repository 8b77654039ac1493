/*
 * Runs a puzzle in which gears are carried by grab or drag and settled on pins or in put-down
 * areas. On load the minigame collects its pieces and gives each gear a link back to itself. A
 * gear's gesture handlers keep the carried state and ask the minigame for a place, a pin first and
 * then an area; a gear that finds none goes home, is forced into an area or stays in hand,
 * depending on how the gesture ended. Pickups and placements rebuild the meshing, which the frame
 * update uses to turn the trains until they report the game finished.
 */
#include "core/Source/Minigames/Gears/CGears2Minigame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Gears/GearDebugLines.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGear2Pin, 0)
TV_RTTI_IMPLEMENT(CGear2PutDownArea, 0)
TV_RTTI_IMPLEMENT(CGear2Object, 0)
TV_RTTI_IMPLEMENT(CGears2Minigame, 0)
TV_RTTI_IMPLEMENT(CGears2MGChangeGearLockedAction, 0)

namespace
{
// Set when the gear's fields are registered and used by OnPropertyChange to announce a radius that
// changed along with the size.
SFieldHandle s_Gear2RadiusField;
constexpr int32_t kGear2CursorLayer = 8;
constexpr int32_t kGear2HandCursor = 2;
constexpr int32_t kRightButton = 2;
// Grab ends that give up the gear: it goes home when nothing takes it.
bool IsGivingUpGrabEnd(int32_t kind)
{
    return kind == 3 || kind == 4 || kind == 5;
}
// A grab that ends with this kind leaves the gear in hand.
constexpr int32_t kKeepGrabMode = 2;

bool HasTouchInput()
{
    const std::shared_ptr<IInput> input = SceneServices().m_Input;
    return input && input->IsTouchAvailable();
}

void FireOn(CHierarchyObject& object, const char* event)
{
    // Kept per thread so that its storage is reused from one event to the next; the name holds
    // until the next FireOn on the same thread.
    static thread_local std::string name;
    name = event;
    object.FireActions(name);
}
} // namespace

// ---- Pin and area -------------------------------------------------------------------------------------

bool CGear2Pin::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGear2Pin;
    type->AddField(CreateField("", "Allowed Gears Mask", &C::m_AllowedGearsMask));
    for (const char* list : {kAttachedEvent, kDetachedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGear2Pin::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    // Distances to a pin are measured from its position, so a new pin gets its pivot in the
    // centre; a loaded one is left with the pivot it came with.
    if (!loading)
        SetPivotInCenter(true);
}

bool CGear2PutDownArea::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CGear2PutDownArea::RefreshRenderState()
{
    CHierarchyObject2D::RefreshRenderState();
    GearDebugLines::DrawAreaOutline(*this);
}

void CGear2PutDownArea::OnCreate(bool loading)
{
    CHierarchyObject2D::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

// ---- The gear -----------------------------------------------------------------------------------------

bool CGear2Object::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGear2Object;
    type->AddField(CreateField("", "Gear Locked", &C::m_Locked));
    type->AddField(SetFieldFlags(CreateField("", "Rotation Speed", &C::m_RotationSpeed), 2));
    type->AddField(CreateField("", "Gear Bit Mask", &C::m_GearBitMask));
    type->AddField(CreateField("", "Skip Attach Pin", &C::m_SkipAttachPin));
    s_Gear2RadiusField.Set(type->AddField(SetFieldFlags(CreateField("", "Radius", &C::m_Radius), 1)));
    type->AddField(SetFieldFlags(CreateField("", "attached Pin", &C::m_AttachedPin), 1));
    type->AddField(SetFieldFlags(CreateField("Events", kAttachFailedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CGear2Object::SetSkipAttachPin(const std::shared_ptr<CGear2Pin>& pin)
{
    m_SkipAttachPin = reference_ptr<CGear2Pin>(pin);
}

// Gives null both when the minigame is gone and when it is not being played, so the input handlers
// need only one test.
std::shared_ptr<CGears2Minigame> CGear2Object::RunningMinigame() const
{
    std::shared_ptr<CGears2Minigame> minigame = m_Minigame.lock();
    return minigame && minigame->IsRunning() ? minigame : nullptr;
}

// The pin link is not cleared when a gear is picked up. The pin it left can therefore get the
// detached event at the start of a carry and the attached event again if the gear returns.
void CGear2Object::FirePinEvent(const char* event) const
{
    if (const std::shared_ptr<CGear2Pin> pin = m_AttachedPin.lock())
        FireOn(*pin, event);
}

// A null pin only clears the link and leaves the gear where it is, which is how a drop is settled
// when pins are not used. The event is left out while loading, where gears merely find the pins
// they already lie on.
void CGear2Object::AttachToPin(const std::shared_ptr<CGear2Pin>& pin, bool fire)
{
    m_AttachedPin = reference_ptr<CGear2Pin>(pin);
    if (!pin)
        return;
    SetPositionAbsolute(pin->GetPositionAbsolute());
    if (fire)
        FireOn(*pin, CGear2Pin::kAttachedEvent);
}

// Releases the pin in either case, but moves the gear only when there is an area.
void CGear2Object::PutDownAt(const std::shared_ptr<CGear2PutDownArea>& area, const vec2& point)
{
    if (m_AttachedPin.lock())
        m_AttachedPin = reference_ptr<CGear2Pin>();
    if (area)
        SetPositionAbsolute(point);
}

// Hands a gear pushed out by a swap the pin and start position of the gear that took its place.
// The gear itself is not moved here. The flag lasts for one grab: it makes the next GrabStart keep
// this position instead of recording the current one.
void CGear2Object::SetHome(const std::shared_ptr<CGear2Pin>& pin, const vec2& position)
{
    m_StartPosition = position;
    m_AttachedPin = reference_ptr<CGear2Pin>(pin);
    m_StartPositionGiven = true;
}

bool CGear2Object::HasSelectedGearFx() const
{
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        const CHierarchyObject* child = GetChildPtr(i);
        // The name alone is not enough: a child of another type with the same name does not count.
        if (child != nullptr && child->GetName() == kSelectedFxName && DynamicCast<CParticleEffect2D>(child->GetSelf()))
            return true;
    }
    return false;
}

void CGear2Object::PlaySelectedGearFx()
{
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        const CHierarchyObject* child = GetChildPtr(i);
        if (child == nullptr || child->GetName() != kSelectedFxName)
            continue;
        if (const std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(child->GetSelf()))
        {
            // Stopped first, so an effect that is still running begins again.
            effect->Stop();
            effect->Play();
        }
    }
}

void CGear2Object::StopSelectedGearFx()
{
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        const CHierarchyObject* child = GetChildPtr(i);
        if (child == nullptr || child->GetName() != kSelectedFxName)
            continue;
        if (const std::shared_ptr<CParticleEffect2D> effect = DynamicCast<CParticleEffect2D>(child->GetSelf()))
            effect->Stop();
    }
}

void CGear2Object::ReturnHome()
{
    // Undoes the carry with the position read by GetPosition when it began, or with the one given
    // by SetHome.
    SetPosition(m_StartPosition);
    // The meshing is rebuilt only after the move, since it depends on where the gears stand.
    if (const std::shared_ptr<CGears2Minigame> minigame = m_Minigame.lock())
        minigame->RebuildMeshing();
    FirePinEvent(CGear2Pin::kAttachedEvent);
}

void CGear2Object::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // The layer follows the carried flag on every update, so the gesture handlers only have to
    // change the flag.
    SetLayerRecursive(m_Carried ? kCarriedLayer : kRestingLayer);
}

void CGear2Object::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    GearDebugLines::DrawGearRings(*this, m_Radius);
}

void CGear2Object::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

const CHierarchyObject2D* CGear2Object::PropertyChangeReference() const
{
    // Never freed: setters ask until the process ends.
    static const CGear2Object* const s_Reference = new CGear2Object();
    return s_Reference;
}

void CGear2Object::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // Other fields leave the radius alone. The radius is announced only when RadiusFollowsSize
    // returns true for a new width or height.
    if ((s_WidthField.Is(field) || s_HeightField.Is(field)) && GearTrain::RadiusFollowsSize(*this, m_Radius))
        NotifyFieldChanged(s_Gear2RadiusField);
}

void CGear2Object::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // A gear that is locked or not in play expects no gesture. Otherwise grab is offered on every
    // device and drag only where touch is available.
    if (m_Locked || !RunningMinigame())
        return;
    if (HasTouchInput())
        gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_GRAB);
}

bool CGear2Object::IsPointInside(float x, float y)
{
    // The hit area is a circle about the gear's position, so the corners of its picture do not
    // catch the pointer. The rim is outside: with a radius of 50, a point 30 across and 40 down is
    // exactly 50 away and misses.
    const vec2 d = vec2{x, y} - GetPositionAbsolute();
    return std::sqrt(d.x * d.x + d.y * d.y) < m_Radius;
}

void CGear2Object::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    if (m_Locked || !RunningMinigame())
        return;
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kGear2CursorLayer, kGear2HandCursor);
}

void CGear2Object::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    // Cleared without asking for the lock or the game state, because either may have changed while
    // the pointer was over the gear and the hand cursor would then stay.
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kGear2CursorLayer, std::string());
}

void CGear2Object::FireMouseButtonDown(int32_t button, const vec2& position)
{
    CPanel::FireMouseButtonDown(button, position);
    // The right button puts a carried gear down at once. With the carried flag cleared below, the
    // end of the same grab finds nothing left to do.
    if (button != kRightButton || !m_Carried)
        return;
    StopSelectedGearFx();
    if (const std::shared_ptr<CGears2Minigame> minigame = m_Minigame.lock())
    {
        // Forced, so the choice of an area is told to be less strict than for an ordinary drop.
        minigame->TryPutDown(GetSelfAs<CGear2Object>(), position, true);
        minigame->RebuildMeshing();
    }
    // A successful put-down has released the pin, so the event reaches a pin only when the gear
    // still holds one.
    FirePinEvent(CGear2Pin::kAttachedEvent);
    m_Carried = false;
}

void CGear2Object::GrabStart(SGrabGestureEventInfo& gesture)
{
    // A gear displaced by a swap already has its home from SetHome; overwriting it here would send
    // it back to the place it was pushed out of.
    if (!m_StartPositionGiven)
        m_StartPosition = GetPosition();
    m_StartPositionGiven = false;
    m_Carried = true;
    gesture.offset = vec2{0.0f, 0.0f};
    if (const std::shared_ptr<CGears2Minigame> minigame = m_Minigame.lock())
    {
        minigame->RebuildMeshing();
        // Only a touch grab marks the gear as selected. DragStart looks for that selection and
        // settles the gear before another one is dragged.
        if (gesture.device == GESTURE_DEVICE_TOUCH)
        {
            const std::shared_ptr<CGear2Object> self = GetSelfAs<CGear2Object>();
            PlaySelectedGearFx();
            minigame->ShowSelection(self);
            minigame->SetSelectedGear(self);
        }
    }
    FirePinEvent(CGear2Pin::kDetachedEvent);
}

void CGear2Object::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    if (!m_Carried)
        return;
    CPanel::GrabUpdate(gesture);
    // This kind ends the highlight and hides the marker while the gear stays carried.
    if (gesture.grabKind == 3)
    {
        StopSelectedGearFx();
        if (const std::shared_ptr<CGears2Minigame> minigame = m_Minigame.lock())
            minigame->HideSelection();
    }
}

// Tries the outcomes in a fixed order: keep the gear in hand for the keep kind, then a pin, an
// area, home for a grab that gives up, a forced area for a cancelled one, and last back into the
// hand. The carried flag is cleared before the attempts and set again only in that last case.
void CGear2Object::GrabEnd(SGrabGestureEventInfo& gesture)
{
    if (!m_Carried)
        return;
    if (gesture.grabKind == kKeepGrabMode)
    {
        gesture.dropPending = true;
        return;
    }
    m_Carried = false;
    StopSelectedGearFx();
    const std::shared_ptr<CGears2Minigame> minigame = m_Minigame.lock();
    const std::shared_ptr<CGear2Object> self = GetSelfAs<CGear2Object>();
    const vec2 point = gesture.position;
    if (minigame)
    {
        minigame->SetSelectedGear(nullptr);
        minigame->HideSelection();
        // The area is tried only when no pin took the gear. A grab that gives up may still land on
        // a free pin but must not push another gear off, since the player is no longer there to
        // carry the displaced one.
        if (minigame->TryAttachToPin(self, point, !IsGivingUpGrabEnd(gesture.grabKind)) ||
            minigame->TryPutDown(self, point, false))
            return;
    }
    if (IsGivingUpGrabEnd(gesture.grabKind))
    {
        ReturnHome();
        return;
    }
    if (m_GrabCancelled)
    {
        if (minigame)
            minigame->TryPutDown(self, point, true);
        m_GrabCancelled = false;
        return;
    }
    // Nothing took the gear and the player did not give it up, so the carry goes on and the drop
    // stays pending.
    m_Carried = true;
    gesture.dropPending = true;
}

void CGear2Object::GrabCancel(SGrabGestureEventInfo& gesture)
{
    // Set before GrabEnd runs, so that a gear which finds neither pin nor area is forced into an
    // area instead of staying in hand.
    m_GrabCancelled = true;
    GrabEnd(gesture);
}

void CGear2Object::DragStart(SDragGestureEventInfo& gesture)
{
    const std::shared_ptr<CGears2Minigame> minigame = m_Minigame.lock();
    if (minigame)
    {
        // A gear left selected by a touch grab is settled where it lies before another drag begins.
        if (const std::shared_ptr<CGear2Object> selected = minigame->GetSelectedGear())
        {
            const vec2 at = selected->GetPositionAbsolute();
            if (!minigame->TryAttachToPin(selected, at, false))
                minigame->TryPutDown(selected, at, true);
        }
    }
    m_StartPosition = GetPosition();
    m_Carried = true;
    ISceneEnvironment* environment = SceneServices().m_Environment;
    // The offset is stored in the gesture because DragEnd adds it to the pointer position again to
    // find the drop point.
    gesture.offset = environment != nullptr ? environment->GetDragOffset() : vec2{};
    if (minigame)
        minigame->RebuildMeshing();
    FirePinEvent(CGear2Pin::kDetachedEvent);
}

void CGear2Object::DragEnd(SDragGestureEventInfo& gesture)
{
    if (!m_Carried)
        return;
    m_Carried = false;
    if (const std::shared_ptr<CGears2Minigame> minigame = m_Minigame.lock())
    {
        const std::shared_ptr<CGear2Object> self = GetSelfAs<CGear2Object>();
        // The drop is judged at the pointer plus the drag offset. A grab sets its offset to zero
        // and so uses the pointer position alone.
        const vec2 point = gesture.position + gesture.offset;
        // A drag never swaps: an occupied pin refuses the gear, and an area or home takes it.
        if (minigame->TryAttachToPin(self, point, false) || minigame->TryPutDown(self, point, false))
            return;
    }
    ReturnHome();
}

void CGear2Object::DragCancel(SDragGestureEventInfo& gesture)
{
    // A cancelled drag is settled like a finished one, so the gear may still end on a pin or in an
    // area.
    DragEnd(gesture);
}

// ---- The minigame -------------------------------------------------------------------------------------

bool CGears2Minigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGears2Minigame;
    type->AddField(CreateField("", "Use Pins", &C::m_UsePins));
    type->AddField(CreateVectorField("", "Finish Gears", &C::m_FinishGears));
    type->AddField(CreateField("", "Selection", &C::m_Selection));
    type->AddField(CreateField("", "Scale Selection", &C::m_ScaleSelection));
    type->AddField(CreateField("", "Selected Gear Highlight", &C::m_SelectedGearHighlight)) |
        FieldFileFilter("Effect (*.tovraeffect)");
    return true;
}

void CGears2Minigame::AddFinishGear(const std::shared_ptr<CGear2Object>& gear)
{
    m_FinishGears.emplace_back(gear);
}

void CGears2Minigame::SetSelection(const std::shared_ptr<CWidget>& selection, bool scale)
{
    m_Selection = reference_ptr<CWidget>(selection);
    m_ScaleSelection = scale;
}

void CGears2Minigame::SetSelectedGearHighlight(const std::shared_ptr<CParticleEffect2D>& effect)
{
    m_SelectedGearHighlight = reference_ptr<CParticleEffect2D>(effect);
}

void CGears2Minigame::OnLoad()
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
    CollectDescendants<CGear2Pin>(this, m_Pins);
    CollectDescendants<CGear2PutDownArea>(this, m_Areas);
    CollectDescendants<CGear2Object>(this, m_Gears);
    const std::shared_ptr<CGears2Minigame> self = GetSelfAs<CGears2Minigame>();
    for (const std::shared_ptr<CGear2Object>& gear : m_Gears)
    {
        // Fixed gears are also kept in a list of their own, which TurnTrains takes as the motors
        // of the trains.
        if (GearTrain::IsFixed(*gear))
            m_Motors.push_back(gear);
        gear->SetMinigame(self);
        for (const std::shared_ptr<CGear2Pin>& pin : m_Pins)
        {
            // Measured anew for each pin, because attaching to one moves the gear. If several pins
            // are within the snap distance, the last one in the list keeps it.
            const vec2 d = gear->GetPositionAbsolute() - pin->GetPositionAbsolute();
            if (std::sqrt(d.x * d.x + d.y * d.y) < kSnapDistance)
                gear->AttachToPin(pin, false);
        }
    }
    // Done once after the loop, when the gears have snapped to their pins and have their final
    // places.
    RebuildMeshing();
}

void CGears2Minigame::RebuildMeshing()
{
    const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    // Without a parent scene the meshing stays as it was, since distances between gears are
    // measured through the scene.
    if (!scene)
        return;
    GearTrain::RebuildMeshing(*scene, m_Gears, m_MeshScratch);
}

void CGears2Minigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    StepTrains(frameTime);
}

void CGears2Minigame::StepTrains(float frameTime)
{
    if (frameTime == 0.0f)
        return;
    // The trains are stepped even while the game is not being played; TurnTrains is told which
    // case it is, and its true result ends the game.
    if (GearTrain::TurnTrains(m_Motors, m_Gears, m_FinishGears, frameTime, IsRunning()))
        FinishGame();
}

void CGears2Minigame::StartGame()
{
    CBaseMinigame::StartGame();
    const std::shared_ptr<CParticleEffect2D> effect = m_SelectedGearHighlight.lock();
    // The effect is handed out when play starts, and only if both the highlight and the hierarchy
    // exist.
    if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy(); effect && hierarchy)
        GearTrain::GiveSelectedGearFx(*hierarchy, effect, m_Gears);
}

void CGears2Minigame::FinishGame()
{
    // Locked gears expect no gestures, so the solved arrangement cannot be picked apart once the
    // game is over.
    for (const std::shared_ptr<CGear2Object>& gear : m_Gears)
        gear->SetGearLocked(true);
    CBaseMinigame::FinishGame();
}

void CGears2Minigame::SkipGame()
{
    GearTrain::AttachGearsForSkip(m_Gears);
    // The gears may have been moved by the skip, so they are meshed again before the game finishes
    // and locks them.
    RebuildMeshing();
    FinishGame();
}

void CGears2Minigame::Destroy()
{
    CBaseMinigame::Destroy();
    // The neighbour lists name gears the list below keeps alive.
    for (const auto& gear : m_Gears)
        gear->Train().m_Neighbours.clear();
    m_Gears.clear();
    m_Motors.clear();
    m_Pins.clear();
    m_Areas.clear();
    m_SelectedGear.reset();
}

// Settles a gear on the nearest fitting pin, or at the drop point when pins are off. A refusal for
// want of a pin or of room fires the attach-failed event on the gear. Because the gear is moved to
// the pin before the room is checked, a refusal can leave it there; the caller has to place it
// afterwards, in an area or at home.
bool CGears2Minigame::TryAttachToPin(const std::shared_ptr<CGear2Object>& gear, const vec2& point, bool allowSwap)
{
    if (!gear)
        return false;
    const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    if (!scene)
        return false;
    // The point and the pins are compared in view coordinates, the space in which the gear's
    // radius is applied.
    const vec2 viewPoint = scene->SceneToView(point);
    const float radius = gear->GetRadius();

    std::shared_ptr<CGear2Pin> chosen;
    if (m_UsePins)
    {
        float best = kPinSearchStart;
        for (const std::shared_ptr<CGear2Pin>& pin : m_Pins)
        {
            if (!pin->IsEnabled())
                continue;
            const vec2 d = viewPoint - scene->SceneToView(pin->GetPositionAbsolute());
            const float distance = std::sqrt(d.x * d.x + d.y * d.y);
            // The pin must be nearer than the best so far, lie under the gear, and share a mask
            // bit with it. A gear mask of 6 and a pin mask of 3 share bit 2 and fit; 4 and 3 share
            // none.
            if (distance < best && distance < radius && (gear->GetGearBitMask() & pin->GetAllowedGearsMask()) != 0)
            {
                chosen = pin;
                best = distance;
            }
        }
        if (!chosen)
        {
            FireOn(*gear, CGear2Object::kAttachFailedEvent);
            return false;
        }
        gear->SetPositionAbsolute(chosen->GetPositionAbsolute());
    }
    // Without pins the gear is measured where it is dropped.
    const vec2 place = chosen ? chosen->GetPositionAbsolute() : point;

    std::shared_ptr<CGear2Object> displaced;
    for (const std::shared_ptr<CGear2Object>& other : m_Gears)
    {
        if (other == gear)
            continue;
        const std::shared_ptr<CGear2Pin> otherPin = other->GetAttachedPin();
        // The gear already on the chosen pin is left out of the overlap test, as it is about to
        // give way. Without a swap it is tested like the others, and at distance 0 it blocks the
        // pin.
        if (allowSwap && chosen && otherPin == chosen && chosen->IsEnabled())
        {
            displaced = other;
            continue;
        }
        // Gears may overlap by a quarter of the smaller radius, which leaves room for them to
        // mesh. Radii 40 and 60 allow 10, so centres 95 apart pass and 85 apart are refused. Only
        // gears attached to a pin can block; those lying in areas do not.
        const float tolerance = 0.25f * std::min(radius, other->GetRadius());
        const float distance = GearTrain::ViewDistance(*scene, other->GetPositionAbsolute(), place);
        if (distance - (radius + other->GetRadius()) < -tolerance && otherPin)
        {
            FireOn(*gear, CGear2Object::kAttachFailedEvent);
            return false;
        }
    }
    if (chosen)
    {
        for (const std::shared_ptr<CGear2Pin>& pin : m_Pins)
        {
            if (pin == chosen)
                continue;
            // The gear may not cover a neighbouring pin, whether that pin is occupied or not: with
            // a radius of 50, another pin 45 away refuses it.
            if (GearTrain::ViewDistance(*scene, pin->GetPositionAbsolute(), chosen->GetPositionAbsolute()) < radius)
            {
                FireOn(*gear, CGear2Object::kAttachFailedEvent);
                return false;
            }
        }
    }
    if (displaced)
    {
        // This must come before the gear attaches below, because attaching overwrites the pin that
        // is handed over here.
        displaced->SetHome(gear->GetAttachedPin(), gear->GetStartPosition());
        if (HasTouchInput())
        {
            const vec2 home = displaced->GetStartPosition();
            // The swap is off in this inner call, so one displaced gear cannot push out another
            // and the calls go no deeper. If the old pin does not take it, it is forced into an
            // area.
            if (!TryAttachToPin(displaced, home, false))
                TryPutDown(displaced, home, true);
        }
        else if (const std::shared_ptr<IHierarchyInput> input = SceneServices().m_HierarchyInput)
        {
            // Without touch the displaced gear goes to the pointer through a simulated grab, and
            // the player carries on with it.
            if (const std::shared_ptr<IWidgetsInputManager> widgets = input->GetWidgetsInputManager())
                widgets->SimulateGrab(displaced, false);
        }
    }
    // With pins off the chosen pin is null, so only the old link is cleared and no pin event is
    // fired.
    gear->AttachToPin(chosen, true);
    RebuildMeshing();
    return true;
}

// Places the gear in an area picked by ChoosePutDownArea and releases its pin. Even a forced call
// can fail, when there is no scene or no area is chosen, so callers cannot count on the gear
// having moved.
bool CGears2Minigame::TryPutDown(const std::shared_ptr<CGear2Object>& gear, const vec2& point, bool forced)
{
    if (!gear)
        return false;
    const std::shared_ptr<CBaseScene2D> scene = FindParentScene(this);
    if (!scene)
        return false;
    const int32_t chosen =
        GearTrain::ChoosePutDownArea(*scene, m_Areas, scene->SceneToView(point), gear->GetRadius(), forced);
    if (chosen < 0)
    {
        FireOn(*gear, CGear2Object::kAttachFailedEvent);
        return false;
    }
    const std::shared_ptr<CGear2PutDownArea>& area = m_Areas[static_cast<size_t>(chosen)];
    // The gear goes to the point PointInsideArea works out from the drop and the radius, which
    // need not be the drop point itself.
    gear->PutDownAt(area, GearTrain::PointInsideArea(*scene, *area, point, gear->GetRadius()));
    RebuildMeshing();
    return true;
}

void CGears2Minigame::ShowSelection(const std::shared_ptr<CGear2Object>& gear)
{
    const std::shared_ptr<CWidget> selection = m_Selection.lock();
    if (!gear || !selection)
        return;
    selection->SetPositionAbsolute(gear->GetPositionAbsolute());
    selection->SetVisible(true);
    if (!m_ScaleSelection)
        return;
    // The lower limit keeps the division below from meeting a width or height of zero. A gear 120
    // wide with a marker 60 wide gives a scale of 2.
    const float w = std::clamp(selection->GetWidth(), 0.1f, 10000.0f);
    const float h = std::clamp(selection->GetHeight(), 0.1f, 10000.0f);
    selection->SetScale(vec2{gear->GetWidth() / w, gear->GetHeight() / h});
}

void CGears2Minigame::HideSelection()
{
    if (const std::shared_ptr<CWidget> selection = m_Selection.lock())
        selection->SetVisible(false);
}

// ---- The lock action ----------------------------------------------------------------------------------

bool CGears2MGChangeGearLockedAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGears2MGChangeGearLockedAction;
    type->AddField(CreateField("", "Value", &C::m_Value)) |
        FieldDescription("Value of 'Gear locked' field to be set by this action");
    type->AddField(CreateField("", "Target", &C::m_Target));
    return true;
}

void CGears2MGChangeGearLockedAction::Set(const std::shared_ptr<CGear2Object>& target, bool value)
{
    m_Target = reference_ptr<CGear2Object>(target);
    m_Value = value;
}

bool CGears2MGChangeGearLockedAction::DoFireAction()
{
    // The target is looked up when the action fires; if the gear is gone by then, nothing changes
    // and the action reports false.
    const std::shared_ptr<CGear2Object> gear = m_Target.lock();
    if (!gear)
        return false;
    gear->SetGearLocked(m_Value);
    return true;
}
} // namespace Tovra
