/*
 * Shows one symbol of a list at the field's position and sends the one it replaces to a store
 * widget. Clicks, flicks, script calls and property edits lead to SwitchTo, which wraps the
 * position and marks a switch as running. PlaceObjects then moves the pair at once or starts two
 * flights, and CompleteSwitch, called directly or from Update when the timer runs out, clears the
 * state and fires the events. Symbols taller than the field can also be scrolled by dragging, with
 * inertia advanced in Update.
 */
#include "core/Source/Minigames/CheckConditions/SwitchableField.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSwitchableField, 0)

namespace
{
// These names tie the action lists registered below to the FireActions calls, so both sides must
// use the same constants.
const char* const kSwitchSymbolEvent = "OnSwitchSymbol";
const char* const kSymbolSwitchedEvent = "OnSymbolSwitched";
const char* const kFieldSolvedEvent = "OnSolved";
// The project's fast-forward auto-play among a fast-forward pass's flags.
constexpr uint32_t kAutoPlayFastForwardFlag = 8;
// The drag render group of minigame objects.
constexpr int32_t kFieldDragLayer = 7;

// Filled in by RegisterMembers and compared in OnPropertyChange, to tell an edit of the initial
// object from other edits.
SFieldHandle s_SwitchInitialObjectField;

bool IsFieldPressGesture(const SGestureEventInfo& gesture)
{
    return gesture.type == GESTURE_PRESS && gesture.device == GESTURE_DEVICE_TOUCH;
}

// The remainder by n made non-negative, so that -1 is the last position and n is the first.
int32_t WrapSymbolPosition(int32_t position, int32_t count)
{
    // With 3 objects, -1 % 3 is -1 in C++ and becomes 2, while 3 becomes 0.
    const int32_t remainder = position % count;
    return remainder < 0 ? remainder + count : remainder;
}
} // namespace

bool CSwitchableField::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwitchableField;
    type->AddField(CreateField("", "Cursor up", &C::m_CursorUp));
    type->AddField(CreateField("", "Cursor down", &C::m_CursorDown));
    type->AddField(CreateVectorField("", "Objects", &C::m_Objects)) |
        FieldDescription("List of objects to use as switchable symbols.");
    s_SwitchInitialObjectField.Set(type->AddField(CreateField("", "Initial Object", &C::m_InitialObject)) |
                                   FieldDescription("The number of the object to be shown initially."));
    type->AddField(CreateField("", "Widget Store", &C::m_WidgetStore)) |
        FieldDescription("Select the Widget to use as a location for inactive objects.");
    type->AddField(CreateField("", "Start Collapsed", &C::m_StartCollapsed)) |
        FieldDescription("When selected, the field will not move initial widget from the store.");
    type->AddField(CreateField("", "Switch Duration", &C::m_SwitchDuration)) |
        FieldDescription("Duration of the switch, in seconds.");
    type->AddField(CreateField("", "Current Position", &C::m_CurrentPosition)) | FieldFlags(kFieldReadOnly) |
        FieldDescription("Current position.");
    type->AddField(CreateField("", "Started", &C::m_Started)) | FieldFlags(kFieldReadOnly) |
        FieldDescription("Specifies if the field was moved at least once.");
    type->AddField(CreateVectorField("", "Valid Objects", &C::m_ValidObjects)) |
        FieldDescription("List of valid objects.");
    for (const char* event : {kSwitchSymbolEvent, kSymbolSwitchedEvent, kFieldSolvedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddTrigger(CreateTriggerDef(kFieldSolvedEvent));
    type->AddFunction(CreateFunction("SwitchToPrev", &C::SwitchToPrev));
    type->AddFunction(CreateFunction("SwitchToNext", &C::SwitchToNext));
    type->AddFunction(CreateFunction("Solve", &C::Solve));
    type->AddFunction(CreateFunction("IsSolved", &C::IsSolved));
    return true;
}

void CSwitchableField::AddObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    reference_ptr<CHierarchyObject2D> entry;
    entry.Set(object);
    // The new symbol's position number is the list size before the call; the object itself is not
    // moved.
    m_Objects.push_back(std::move(entry));
}

void CSwitchableField::SetStore(const std::shared_ptr<CHierarchyObject2D>& store)
{
    m_WidgetStore.Set(store);
}

// ---- Switching -------------------------------------------------------------------------------------------

void CSwitchableField::SwitchToNext()
{
    // The largest value is handled apart because adding 1 to it would overflow; any other step
    // past the end is wrapped by SwitchTo.
    SwitchTo(m_CurrentPosition == INT32_MAX ? 0 : m_CurrentPosition + 1, false);
}

void CSwitchableField::SwitchToPrev()
{
    SwitchTo(m_CurrentPosition == INT32_MIN ? -1 : m_CurrentPosition - 1, false);
}

// Starts a switch, or does nothing when the list is empty or another switch is running. A silent
// call only changes the state: it moves nothing, fires nothing and leaves m_Switching set, so the
// caller must clear that flag, as OnLoad and FastForward do.
void CSwitchableField::SwitchTo(int32_t position, bool silent)
{
    const int32_t count = static_cast<int32_t>(std::min<size_t>(m_Objects.size(), INT32_MAX));
    if (count == 0 || m_Switching)
        return;
    // PlaceObjects needs the outgoing position to know which symbol goes to the store, so it is
    // saved before being overwritten.
    m_PreviousPosition = m_CurrentPosition;
    m_Switching = true;
    m_CurrentPosition = WrapSymbolPosition(position, count);
    if (!silent)
    {
        AnimateObjects();
        FireActions(kSwitchSymbolEvent);
        // With no timer set, because the placement was instant or could not be made, the switch
        // ends here; otherwise Update ends it later. OnSwitchSymbol is thus fired before
        // OnSymbolSwitched in both cases.
        CompleteSwitchUnlessTimed();
    }
    if (!m_Started)
        m_Started = true;
}

void CSwitchableField::AnimateObjects()
{
    // No duration places at once: a flight of no time would never end the switch.
    PlaceObjects(!HasSwitchDuration());
}

void CSwitchableField::PlaceObjects(bool instant)
{
    const size_t count = m_Objects.size();
    // Returning here or at the next check leaves the timer as it was. With the timer at zero, the
    // caller's CompleteSwitchUnlessTimed then ends the switch, so a missing store or symbol does
    // not block later ones.
    if (m_CurrentPosition < 0 || m_PreviousPosition < 0 || static_cast<size_t>(m_CurrentPosition) >= count ||
        static_cast<size_t>(m_PreviousPosition) >= count)
        return;
    std::shared_ptr<CHierarchyObject2D> current = m_Objects[static_cast<size_t>(m_CurrentPosition)].lock();
    std::shared_ptr<CHierarchyObject2D> previous = m_Objects[static_cast<size_t>(m_PreviousPosition)].lock();
    std::shared_ptr<CHierarchyObject2D> store = m_WidgetStore.lock();
    if (!current || !previous || !store)
        return;
    const vec2 storePosition = store->GetPositionAbsolute();
    const vec2 fieldPosition = GetPositionAbsolute();
    if (instant)
    {
        previous->StopFlight();
        current->StopFlight();
        // The order matters when both positions name the same symbol: it goes to the store first
        // and ends in the field.
        previous->SetPositionAbsolute(storePosition);
        current->SetPositionAbsolute(fieldPosition);
        m_Switching = false;
        m_SwitchTimer = 0.0f;
        return;
    }
    // One flight an object: when both are the same symbol the flight into the field, started last, wins.
    previous->StartFlight(previous->GetPositionAbsolute(), storePosition, m_SwitchDuration, true, 0);
    current->StartFlight(current->GetPositionAbsolute(), fieldPosition, m_SwitchDuration, true, 0);
    m_Moving = true;
    // The timer, not the flights, decides when the switch is complete.
    m_SwitchTimer = m_SwitchDuration;
}

void CSwitchableField::CompleteSwitch()
{
    // The state is cleared before any event is fired, since IsSolved answers false while either
    // flag is set and SwitchTo refuses to start while m_Switching is.
    m_SwitchTimer = 0.0f;
    m_Switching = false;
    m_Moving = false;
    FireActions(kSymbolSwitchedEvent);
    if (IsSolved())
        FireActions(kFieldSolvedEvent);
}

void CSwitchableField::CompleteSwitchUnlessTimed()
{
    // Written as a negated comparison so that a NaN timer also completes the switch.
    if (!(m_SwitchTimer > 0.0f))
        CompleteSwitch();
}

// ---- Solution --------------------------------------------------------------------------------------------

bool CSwitchableField::IsSolved()
{
    if (m_Moving || m_Switching)
        return false;
    if (m_StartCollapsed && !m_Started)
        return false;
    for (const int32_t valid : m_ValidObjects)
    {
        // Entries are compared unwrapped with a wrapped position, so they need to lie between 0
        // and the object count minus 1. An empty list gives false.
        if (valid == m_CurrentPosition)
            return true;
    }
    return false;
}

void CSwitchableField::LogNoValidPositions() const
{
    TV_LOG_ERROR(0, "No Valid Positions in %s!", GetPath().c_str());
}

void CSwitchableField::Solve()
{
    if (m_ValidObjects.empty())
    {
        LogNoValidPositions();
        return;
    }
    // The first valid entry is the one chosen, through an ordinary switch with its flights and
    // events; a switch already running makes this call do nothing.
    SwitchTo(m_ValidObjects.front(), false);
}

void CSwitchableField::FastForward()
{
    CGameObject::FastForward();
    if (m_ValidObjects.empty())
    {
        LogNoValidPositions();
        return;
    }
    const int32_t target = m_ValidObjects.front();
    // Tested before SwitchTo overwrites the position. The silent switch fires no events, so they
    // are fired by hand here, and OnSwitchSymbol is left out when the target is already shown.
    if (m_CurrentPosition != target)
        FireActions(kSwitchSymbolEvent);
    m_Started = true;
    SwitchTo(target, true);
    PlaceObjects(true);
    // PlaceObjects can return early and does not touch m_Moving, so the whole motion state is
    // reset here before the closing events.
    m_InertiaActive = false;
    m_Dragging = false;
    m_Moving = false;
    m_Switching = false;
    m_SwitchTimer = 0.0f;
    FireActions(kSymbolSwitchedEvent);
    FireActions(kFieldSolvedEvent);
}

bool CSwitchableField::IsAnimating(float& remaining)
{
    const CHierarchy* hierarchy = GetHierarchyPtr();
    // An unsolved field reports itself as animating during an auto-play pass; remaining is left
    // unwritten then.
    if (hierarchy != nullptr && hierarchy->IsFastForwarding() &&
        (hierarchy->GetFastForwardFlags() & kAutoPlayFastForwardFlag) != 0 && !IsSolved())
        return true;
    return CGameObject::IsAnimating(remaining);
}

// ---- Frames ----------------------------------------------------------------------------------------------

void CSwitchableField::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    if (m_SwitchTimer > 0.0f)
    {
        m_SwitchTimer -= frameTime;
        // A frame time that is not a number ends the placement rather than leaving the timer NaN for ever.
        if (!(m_SwitchTimer > 0.0f))
            CompleteSwitch();
    }
    const CHierarchy* hierarchy = GetHierarchyPtr();
    // A data-only hierarchy still runs the switch timer above, but no inertia.
    if (hierarchy != nullptr && hierarchy->IsDataOnly())
        return;
    if (!m_InertiaActive)
        return;
    if (std::isfinite(frameTime) && frameTime > 0.0f)
        m_InertiaTime += frameTime;
    // Speed and distance are computed from the start values and the total time, not summed per
    // frame, so frame length does not add up errors. With start speed 100 and a deceleration of
    // 20, after 2 seconds the distance is 200 - 40 = 160 and the speed 60.
    const float t = m_InertiaTime;
    const float speed = m_InertiaSpeed - kInertiaDeceleration * t;
    const float distance = m_InertiaSpeed * t - 0.5f * kInertiaDeceleration * t * t;
    const bool inRange = ScrollCurrentObject(m_InertiaDirection * distance + m_InertiaStartOffset);
    // Inertia ends at either limit or when it gets slow, and then moves on to the next symbol
    // whichever way it ran. A symbol that fits the field cannot scroll, so a flick on it switches
    // in the first such frame.
    if (!inRange || speed < kInertiaStopSpeed)
    {
        StopInertia();
        SwitchToNext();
    }
}

// ---- Scrolling -------------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject2D> CSwitchableField::CurrentObject() const
{
    if (m_CurrentPosition < 0 || static_cast<size_t>(m_CurrentPosition) >= m_Objects.size())
        return nullptr;
    return m_Objects[static_cast<size_t>(m_CurrentPosition)].lock();
}

bool CSwitchableField::MeasureCurrent(float& left, float& top, float& height)
{
    std::shared_ptr<CHierarchyObject2D> symbol = CurrentObject();
    if (!symbol)
        return false;
    // Both corners go through world space into the field's local space, so the height can be
    // compared with GetHeight() even when the symbol is scaled differently.
    const vec2 pivot = WorldToLocal(symbol->LocalToWorld(vec2{0.0f, 0.0f}, false), true);
    const vec2 corner =
        WorldToLocal(symbol->LocalToWorld(vec2{symbol->GetWidth(), symbol->GetHeight()}, false), true);
    left = pivot.x;
    top = pivot.y;
    height = corner.y - pivot.y;
    return true;
}

float CSwitchableField::GetScrollOffset()
{
    float left = 0.0f;
    float top = 0.0f;
    float height = 0.0f;
    if (!MeasureCurrent(left, top, height))
        return 0.0f;
    // The offset is how far the symbol's top lies above the field's local origin: a top of -40
    // gives 40.
    return height > GetHeight() ? -top : 0.0f;
}

bool CSwitchableField::ScrollCurrentObject(float offset)
{
    float left = 0.0f;
    float top = 0.0f;
    float height = 0.0f;
    if (!MeasureCurrent(left, top, height) || !(height > GetHeight()))
        return false;
    // A symbol 500 high in a field 300 high with pivot y 0 scrolls from 0 to 600; an offset of 700
    // is placed at 600 and reported as out of range.
    const float largest = 3.0f * (height - GetHeight());
    const float smallest = -GetPivot().y;
    bool inRange = true;
    // A NaN offset is out of range too, and is placed at the smallest.
    if (!(offset >= smallest))
    {
        offset = smallest;
        inRange = false;
    }
    else if (offset > largest)
    {
        offset = largest;
        inRange = false;
    }
    std::shared_ptr<CHierarchyObject2D> symbol = CurrentObject();
    const vec2 world = LocalToWorld(vec2{left, -offset}, true);
    // The left edge is kept and only the vertical place changes. SetPosition takes parent
    // coordinates, hence the way through world space.
    symbol->SetPosition(symbol->WorldToParent(world, true));
    return inRange;
}

void CSwitchableField::ClearInertia()
{
    m_InertiaActive = false;
    m_InertiaStartOffset = 0.0f;
    m_InertiaSpeed = 0.0f;
    m_InertiaTime = 0.0f;
    m_InertiaDirection = 1.0f;
}

void CSwitchableField::StartInertia(float speed)
{
    m_InertiaActive = true;
    // Update adds the travelled distance to this offset, so it must be taken at the start. The
    // sign of the speed goes into the direction: -250 is stored as 250, or the cap if that is
    // lower, with direction -1.
    m_InertiaStartOffset = GetScrollOffset();
    m_InertiaSpeed = std::min(std::fabs(speed), kMaxInertiaSpeed);
    m_InertiaTime = 0.0f;
    m_InertiaDirection = speed < 0.0f ? -1.0f : (speed > 0.0f ? 1.0f : 0.0f);
}

void CSwitchableField::StopInertia()
{
    ClearInertia();
    // Placing the symbol again at its own offset pulls it back within the limits.
    ScrollCurrentObject(GetScrollOffset());
}

// ---- Input -----------------------------------------------------------------------------------------------

void CSwitchableField::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CGameObject::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_PRESS);
}

void CSwitchableField::SimpleTouchStart(SGestureEventInfo& gesture)
{
    // A finger on the field counts as movement, so IsSolved answers false until the touch ends or
    // is cancelled.
    if (IsFieldPressGesture(gesture))
        m_Moving = true;
}

void CSwitchableField::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (IsFieldPressGesture(gesture))
        m_Moving = false;
}

void CSwitchableField::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    SimpleTouchEnd(gesture);
}

void CSwitchableField::FireClickEvents(int32_t kind, const vec2& position)
{
    CGameObject::FireClickEvents(kind, position);
    // Each click advances the field, whatever its kind, unless a switch is running.
    SwitchToNext();
}

void CSwitchableField::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = kFieldDragLayer;
    if (!IsInputEnabled() || !HitTest(gesture.position))
        return;
    // The later drag handlers work from this point and offset and ignore the gesture unless
    // m_Dragging was set here.
    m_DragStartPoint = WorldToLocal(gesture.position, true);
    m_DragStartOffset = GetScrollOffset();
    m_Dragging = true;
}

void CSwitchableField::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    const vec2 local = WorldToLocal(gesture.position, true);
    // Kept for DragEnd, which judges the release by this last velocity.
    m_DragVelocity = WorldVectorToLocal(gesture.velocity);
    // Inertia left running would have Update move the symbol against the pointer.
    ClearInertia();
    // From start offset 40, a pointer going from y 100 to 70 gives 40 - (-30) = 70, so the symbol
    // follows it. Measuring from the start keeps clamped moves from adding up.
    ScrollCurrentObject(m_DragStartOffset - (local.y - m_DragStartPoint.y));
}

void CSwitchableField::DragEnd(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    FinishDrag(WorldToLocal(gesture.position, true), m_DragVelocity);
    m_Dragging = false;
}

void CSwitchableField::FinishDrag(const vec2& localPoint, const vec2& velocity)
{
    // Offsets grow as y falls, so the velocity's sign is turned: -300 in y becomes a scroll speed
    // of 300.
    const float along = -velocity.y;
    if (std::fabs(along) >= kFlickSpeed)
        StartInertia(along);
    else
    {
        ClearInertia();
        ScrollCurrentObject(m_DragStartOffset - (localPoint.y - m_DragStartPoint.y));
        // A slow release goes through the same placement as a switch without changing the
        // position, so OnSymbolSwitched, and OnSolved on a valid symbol, can fire again.
        AnimateObjects();
        CompleteSwitchUnlessTimed();
    }
    m_DragStartOffset = 0.0f;
    m_DragStartPoint = vec2{};
}

void CSwitchableField::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragging)
        return;
    StopInertia();
    m_DragStartOffset = 0.0f;
    m_DragStartPoint = vec2{};
    // A cancelled drag ends like a slow release, but ignores the pointer's last point.
    AnimateObjects();
    CompleteSwitchUnlessTimed();
    m_Dragging = false;
}

// ---- Loading and editing ---------------------------------------------------------------------------------

void CSwitchableField::OnLoad()
{
    CGameObject::OnLoad();
    CHierarchy* hierarchy = GetHierarchyPtr();
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    // A field that has already switched keeps its symbols where they are.
    if (!root || !root->IsVisible() || m_Started)
        return;
    std::shared_ptr<CHierarchyObject2D> store = m_WidgetStore.lock();
    if (!store)
        return;
    const vec2 storePosition = store->GetPositionAbsolute();
    for (const reference_ptr<CHierarchyObject2D>& entry : m_Objects)
    {
        if (std::shared_ptr<CHierarchyObject2D> symbol = entry.lock())
            symbol->SetPositionAbsolute(storePosition);
    }
    // Start Collapsed makes this switch silent: the position is set but the symbol stays in the
    // store. Otherwise the usual events fire during loading.
    SwitchTo(m_InitialObject, m_StartCollapsed);
    // The silent switch leaves this flag set, and nothing else would clear it. A timed switch
    // still ends through its timer, with m_Moving set until then.
    m_Switching = false;
}

void CSwitchableField::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    if (!s_SwitchInitialObjectField.Is(field) || m_Objects.empty())
        return;
    const int32_t count = static_cast<int32_t>(std::min<size_t>(m_Objects.size(), INT32_MAX));
    // With 3 objects, 5 is stored as 2; a negative number is stored as it is and wrapped by
    // SwitchTo.
    if (m_InitialObject >= count)
        m_InitialObject %= count;
    if (m_CurrentPosition != m_InitialObject)
        SwitchTo(m_InitialObject, false);
}
} // namespace Tovra
