/*
 * Lets a movable object do the tracing for the grog board, by grab or by drag. Gesture updates
 * pass the widget under the pointer to SetFocusTarget, which has the board move the focus; the end
 * of a gesture flies the ladle home and may reset the attempt. With m_OverrideOnClick off, a click
 * must first take the ladle up through TakeUp, and PutDown withdraws its gestures again. With it
 * on, the gestures are open from loading onwards.
 */
#include "core/Source/Minigames/Grog/GrogLadleObject.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Grog/CGrogMinigame.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGrogLadleObject, 0)

namespace
{
const char* const kLadleTakenEvent = "OnLadleTaken";
const char* const kLadlePutDownEvent = "OnLadlePutDown";
const char* const kLadleGrabStartEvent = "OnGrabStart";
const char* const kLadleGrabEndEvent = "OnGrabEnd";
const char* const kLadleDragStartEvent = "OnDragStart";
const char* const kLadleDragEndEvent = "OnDragEnd";
// A flight home lasts at most this long, so that no value of the field leaves the ladle in the air.
constexpr float kLadleLongestFlight = 10.0f;

// The two fields that decide which gestures are allowed; a change to either one reapplies the
// modes in OnPropertyChange.
SFieldHandle s_LadleModeFields[2];
SFieldHandle s_LadleFlightField;

ICursor* LadleCursor()
{
    return SceneServices().m_Cursor.get();
}
} // namespace

bool CGrogLadleObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CGrogLadleObject;
    type->AddField(CreateField("", "Cursor texture", &C::m_CursorTexture));
    type->AddField(CreateField("", "Cursor hotspot", &C::m_CursorHotspot));
    s_LadleFlightField.Set(type->AddField(CreateField("", "Flight animation time", &C::m_FlightTime)));
    type->AddField(CreateField("", "Cancel when out of bounds", &C::m_CancelOutOfBounds)) |
        FieldDescription("When selected, the pattern will reset if the pointer moves out of the designated path.");
    s_LadleModeFields[0].Set(type->AddField(CreateField("", "Use drag", &C::m_UseDrag)) |
                             FieldDescription("When selected, the ladle will be controlled by the drag gesture "
                                              "instead of grab."));
    type->AddField(SetFieldFlags(CreateField("", "Cursor", &C::m_Cursor), kFieldPickedFromList));
    s_LadleModeFields[1].Set(type->AddField(CreateField("", "Override OnClick behavior", &C::m_OverrideOnClick)) |
                             FieldDescription("When selected, the ladle will not respond to click or tap."));
    for (const char* event : {kLadleTakenEvent, kLadlePutDownEvent, kLadleGrabStartEvent, kLadleGrabEndEvent,
                              kLadleDragStartEvent, kLadleDragEndEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction("PutDown", &C::PutDown));
    type->AddFunction(CreateFunction("TakeUp", &C::TakeUp));
    return true;
}

// Looks at the direct parent only, and keeps the board in a weak pointer. A failed search is not
// remembered, so the next call tries again; callers have to cope with null.
std::shared_ptr<CGrogMinigame> CGrogLadleObject::GetMinigame()
{
    if (std::shared_ptr<CGrogMinigame> cached = m_Minigame.lock())
        return cached;
    std::shared_ptr<CGrogMinigame> parent = DynamicCast<CGrogMinigame>(GetParent());
    m_Minigame = parent;
    return parent;
}

void CGrogLadleObject::ApplyGestureModes()
{
    // Without the override the ladle takes no gesture of its own until a click takes it up.
    SetGrabAllowed(!m_UseDrag && m_OverrideOnClick);
    // At most one of the two gestures is allowed: with the override on, m_UseDrag picks drag,
    // otherwise grab; with it off, both are refused.
    SetDragAllowed(m_UseDrag && m_OverrideOnClick);
}

void CGrogLadleObject::SanitizeFlightTime()
{
    // A NaN or an infinity gives 0.33, -1 gives 0 and 25 gives 10.
    m_FlightTime = std::isfinite(m_FlightTime) ? std::clamp(m_FlightTime, 0.0f, kLadleLongestFlight) : 0.33f;
}

void CGrogLadleObject::OnLoad()
{
    CMinigameObject::OnLoad();
    SanitizeFlightTime();
    ApplyGestureModes();
}

void CGrogLadleObject::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    if (s_LadleModeFields[0].Is(field) || s_LadleModeFields[1].Is(field))
        ApplyGestureModes();
    if (s_LadleFlightField.Is(field))
        SanitizeFlightTime();
}

// The argument lets callers pass their option straight in; false does nothing, not even the search
// for the board. The board itself ignores the reset while a finished symbol waits or fades, so a
// release after the last stroke does not wipe it.
void CGrogLadleObject::CancelAttempt(bool cancel)
{
    if (!cancel)
        return;
    std::shared_ptr<CGrogMinigame> minigame = GetMinigame();
    if (!minigame)
    {
        TV_LOG_ERROR(0, "%s", "CGrogLadleObject::CancelAttempt() - Can't find a reference to Minigame Object!");
        return;
    }
    minigame->ResetAttempt();
}

// The ladle's counterpart of the board's method of the same name, with its own focus in m_Focus.
// Unlike there, coming off the pieces resets the attempt only if m_CancelOutOfBounds is set.
void CGrogLadleObject::SetFocusTarget(const std::shared_ptr<CWidget>& widget)
{
    std::shared_ptr<CGrogFocusObject> piece = DynamicCast<CGrogFocusObject>(widget);
    std::shared_ptr<CGrogMinigame> minigame = GetMinigame();
    auto move = [&minigame](const std::shared_ptr<CGrogFocusObject>& from,
                            const std::shared_ptr<CGrogFocusObject>& to)
    {
        if (minigame)
        {
            // Going through the board tells a mask's leave whether the pointer stays within the
            // symbol. Without a board the triggers are fired directly, in the same order.
            minigame->MoveFocus(from, to);
            return;
        }
        if (from)
            from->FireFocusLeave();
        if (to)
            to->FireFocusEnter();
    };
    if (!piece)
    {
        std::shared_ptr<CGrogFocusObject> old = std::move(m_Focus);
        m_Focus.reset();
        move(old, nullptr);
        // With the option off, a stroke left for empty space keeps the progress, but leaving a
        // mask of the active symbol for empty space still resets it, through the board's
        // OnMaskLeave.
        CancelAttempt(m_CancelOutOfBounds);
        return;
    }
    // Each update names a widget, often the same one; without this test a stroke would be entered
    // twice and the attempt reset.
    if (piece == m_Focus)
        return;
    std::shared_ptr<CGrogFocusObject> old = std::move(m_Focus);
    m_Focus = piece;
    move(old, piece);
}

// Flies from the present position back to the one saved when the gesture started, so a start must
// have come first.
void CGrogLadleObject::FlyHome()
{
    StartFlight(GetPosition(), m_StartPosition, m_FlightTime, false, 0);
    // The next gesture starts over a piece afresh: a piece the ladle rested on is entered again.
    m_Focus.reset();
}

void CGrogLadleObject::GrabStart(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabStart(gesture);
    // Blocks PutDown until the grab ends or is cancelled. A drag does not set it.
    m_Grabbed = true;
    m_StartPosition = GetPosition();
    FireActions(kLadleGrabStartEvent);
}

void CGrogLadleObject::DragStart(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragStart(gesture);
    m_StartPosition = GetPosition();
    FireActions(kLadleDragStartEvent);
}

void CGrogLadleObject::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabUpdate(gesture);
    // While the gesture runs the input names the widget under the pointer as its source; the drop target is
    // named only at the release.
    SetFocusTarget(gesture.source);
}

void CGrogLadleObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragUpdate(gesture);
    SetFocusTarget(gesture.source);
}

void CGrogLadleObject::GrabEnd(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabEnd(gesture);
    FlyHome();
    // Cleared before the end event fires, so that an action on that event can put the ladle down;
    // PutDown refuses while it is set.
    m_Grabbed = false;
    CancelAttempt(m_CancelOutOfBounds);
    FireActions(kLadleGrabEndEvent);
}

// Handled as an ordinary end, with the same event, so actions that pair the grab's start with its
// end also see one for a cancelled grab.
void CGrogLadleObject::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabCancel(gesture);
    FlyHome();
    m_Grabbed = false;
    CancelAttempt(m_CancelOutOfBounds);
    FireActions(kLadleGrabEndEvent);
}

void CGrogLadleObject::DragEnd(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragEnd(gesture);
    FlyHome();
    CancelAttempt(m_CancelOutOfBounds);
    FireActions(kLadleDragEndEvent);
}

void CGrogLadleObject::DragCancel(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragCancel(gesture);
    FlyHome();
    CancelAttempt(m_CancelOutOfBounds);
    FireActions(kLadleDragEndEvent);
}

void CGrogLadleObject::FireClickEvents(int32_t kind, const vec2& position)
{
    CMinigameObject::FireClickEvents(kind, position);
    // With the override on, the click still reaches the base class but does not take the ladle up.
    if (m_OverrideOnClick)
        return;
    std::shared_ptr<CGrogMinigame> minigame = GetMinigame();
    if (minigame && minigame->IsActive() && (kind == CLICK_LEFT || kind == CLICK_TOUCH))
        TakeUp();
}

// Works as a toggle: called while the ladle is taken, it puts it down instead. A second click
// therefore releases it.
void CGrogLadleObject::TakeUp()
{
    if (m_Taken)
    {
        PutDown();
        return;
    }
    m_Taken = true;
    std::shared_ptr<CGrogMinigame> minigame = GetMinigame();
    if (minigame)
        minigame->SetCarriedCursorImage(m_CursorTexture, m_CursorHotspot);
    if (ICursor* cursor = LadleCursor())
        cursor->SetCursorVisible(kCarriedLayer, false);
    SetHideCursorOnGrab(true);
    // Opens the gesture that was refused until now, without asking about the override; PutDown
    // restores the usual modes.
    SetGrabAllowed(!m_UseDrag);
    SetDragAllowed(m_UseDrag);
    FireActions(kLadleTakenEvent);
}

void CGrogLadleObject::PutDown()
{
    // Nothing happens if the ladle is not taken or a grab is running, so no event fires and no
    // attempt is lost.
    if (!m_Taken || m_Grabbed)
        return;
    if (ICursor* cursor = LadleCursor())
        cursor->RemoveCursor(kCarriedLayer);
    m_Taken = false;
    std::shared_ptr<CGrogMinigame> minigame = GetMinigame();
    if (minigame)
        minigame->SetCarriedCursorImage(std::string());
    ApplyGestureModes();
    // Progress is thrown away whatever m_CancelOutOfBounds says, as putting the ladle down ends
    // the trace.
    if (minigame)
        minigame->ResetAttempt();
    FireActions(kLadlePutDownEvent);
}

void CGrogLadleObject::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    // The put-down key matters only for a ladle that was taken up by the click route.
    if (m_OverrideOnClick || !m_Taken)
        return;
    const std::shared_ptr<IInput>& input = SceneServices().m_Input;
    if (input && input->WasKeyReleased(kPutDownButton))
        PutDown();
}

void CGrogLadleObject::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CMinigameObject::FireMouseEnter(from, position);
    // The same test guards the leave below, so a ladle with the default cursor name does not touch
    // the hover layer at all.
    if (m_Cursor == kDefaultCursorName)
        return;
    if (ICursor* cursor = LadleCursor())
        cursor->SetCursor(kHoverLayer, m_Cursor);
}

void CGrogLadleObject::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CMinigameObject::FireMouseLeave(to, position);
    if (m_Cursor == kDefaultCursorName)
        return;
    if (ICursor* cursor = LadleCursor())
        cursor->SetCursor(kHoverLayer, std::string());
}

void CGrogLadleObject::LeaveLocation()
{
    if (ICursor* cursor = LadleCursor())
        cursor->RemoveCursor(kCarriedLayer);
    // Passes true instead of the option: leaving the location always drops the attempt, and does
    // so before the base class handles the departure.
    CancelAttempt(true);
    CMinigameObject::LeaveLocation();
}
} // namespace Tovra
