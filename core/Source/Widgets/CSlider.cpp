/*
 * Maps a fraction of the slider's height, 0 at the top and 1 at the bottom, to states and to the
 * knob's place on a straight or sine path. Drag and click handlers choose a state and store the
 * signed distance left to it; Update then works that distance off frame by frame. The chosen state
 * and the shown state are set together there, so a difference between them tells Update that the
 * state was written from outside. New drags and clicks are ignored while a glide runs.
 */
#include "core/Source/Widgets/CSlider.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Widgets/CSliderElement.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSlider, 0)

SFieldHandle CSlider::s_CurrentStateField;

namespace
{
constexpr float kSliderPi = 3.14159265358979f;
// A release beyond either end snaps as if it were just inside it.
constexpr float kReleaseNearEnd = 0.99f;
constexpr float kReleaseNearStart = 0.01f;
} // namespace

void CSlider::SetCurrentState(int32_t state)
{
    // The notification leads to OnPropertyChange, which wakes Update; writing the member alone
    // would leave the knob where it is.
    m_CurrentState = state;
    NotifyFieldChanged(s_CurrentStateField);
}

bool CSlider::IsGliding() const
{
    return std::fabs(m_Remaining) > kGlideEpsilon;
}

void CSlider::SetSliderPanel(const std::shared_ptr<CSliderElement>& knob)
{
    m_SliderPanel = reference_ptr<CSliderElement>(knob);
}

std::shared_ptr<CSliderElement> CSlider::GetSliderPanel() const
{
    return m_SliderPanel.lock();
}

vec2 CSlider::PositionForFraction(float fraction) const
{
    // Type 0 is a straight line. Type 1 swings out once, reaching the radius at half way; type 2
    // swings to one side at a quarter and to the other at three quarters. Other types put the knob
    // at the origin.
    const float y = fraction * m_Height;
    switch (m_SliderType)
    {
    case 0:
        return vec2{0.0f, y};
    case 1:
        return vec2{std::sin(fraction * kSliderPi) * m_Radius, y};
    case 2:
        return vec2{std::sin(2.0f * fraction * kSliderPi) * m_Radius, y};
    default:
        return vec2{0.0f, 0.0f};
    }
}

float CSlider::FractionForState(int32_t state) const
{
    // States are spread evenly with the first and last on the ends: three states lie at 0, 0.5 and
    // 1. States outside the range are held to the nearer end, which DoDragEnd relies on when it
    // rounds up past the last state.
    if (state < 0)
        return 0.0f;
    if (state >= m_StatesCount)
        return 1.0f;
    if (m_StatesCount > 1)
        return static_cast<float>(state) / static_cast<float>(m_StatesCount - 1);
    return 0.0f;
}

void CSlider::PlaceKnob(float fraction)
{
    if (std::shared_ptr<CSliderElement> knob = m_SliderPanel.lock())
        knob->SetPosition(PositionForFraction(fraction));
}

bool CSlider::LocalFraction(const vec2& point, float& fraction)
{
    // A slider without length has no zones and no path: it keeps its knob where it is.
    if (!(m_Height > 0.0f))
        return false;
    fraction = WorldToLocal(point, true).y / m_Height;
    return true;
}

void CSlider::OnLoad()
{
    CPanel::OnLoad();
    if (IsInEditor())
        return;
    std::shared_ptr<CSliderElement> knob = m_SliderPanel.lock();
    if (!knob)
        return;
    // The knob calls these handlers by name, so the names must match the functions added in
    // RegisterMembers. In the editor nothing is connected.
    knob->ConnectUniqueTriggerTo("OnSliderDragStart", this, "DoDragStart");
    knob->ConnectUniqueTriggerTo("OnSliderDragUpdate", this, "DoDragUpdate");
    knob->ConnectUniqueTriggerTo("OnSliderDragEnd", this, "DoDragEnd");
    knob->ConnectUniqueTriggerTo("OnSliderDragCancel", this, "DoDragCancel");
    m_KnobFraction = FractionForState(m_CurrentState);
    PlaceKnob(m_KnobFraction);
    // Marks the loaded state as already shown, so the first Update does not take it for a change
    // from outside.
    m_ShownState = m_CurrentState;
}

void CSlider::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // Only wakes Update, which compares the two states and moves the knob.
    if (field != nullptr && field->GetName() == "Current state")
        m_Moving = true;
}

void CSlider::DoDragStart(SDragGestureEventInfo* gesture)
{
    if (gesture == nullptr || IsGliding())
        return;
    std::shared_ptr<CSliderElement> knob = m_SliderPanel.lock();
    // A drag counts only when it begins on the knob; later drag events are ignored unless this one
    // was accepted.
    if (!knob || !knob->IsPointInside(gesture->position.x, gesture->position.y))
        return;
    m_Dragging = true;
    m_Moving = true;
}

void CSlider::DoDragUpdate(SDragGestureEventInfo* gesture)
{
    if (gesture == nullptr || !m_Dragging || IsGliding())
        return;
    float fraction = 0.0f;
    if (!LocalFraction(gesture->position, fraction))
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    m_KnobFraction = fraction;
    PlaceKnob(fraction);
    // With no distance left, Update does not pull the knob away from the pointer.
    m_Remaining = 0.0f;
}

void CSlider::DoDragEnd(SDragGestureEventInfo* gesture)
{
    if (gesture == nullptr || !m_Dragging)
        return;
    float release = 0.0f;
    if (!LocalFraction(gesture->position, release))
    {
        m_Dragging = false;
        return;
    }
    // Releases beyond an end are pulled just inside, so the knob still has a short glide to the
    // end state.
    if (release > 1.0f)
        release = kReleaseNearEnd;
    else if (release < 0.0f)
        release = kReleaseNearStart;
    const float count = static_cast<float>(m_StatesCount);
    // The release falls between two candidate states, found by rounding up and down. With three
    // states, 0.3 gives zone 0.9 and candidates 1 and 0; their distances are -0.2 and 0.3, so the
    // knob glides from 0.3 to state 1 at 0.5.
    float zone = count * release;
    if (zone == count)
        zone = count - 1.0f;
    // A release point that is no number (a widget of no size) lands on state 0.
    const int32_t up = SaturatedInt32(std::ceil(zone));
    const int32_t down = SaturatedInt32(std::floor(zone));
    const float toUp = release - FractionForState(up);
    const float toDown = release - FractionForState(down);
    m_KnobFraction = release;
    // A tie goes to the lower state. At 0.9 with three states the candidates are 3 and 2, both at
    // fraction 1, and this choice keeps the state within range.
    const bool nearerUp = std::fabs(toDown) > std::fabs(toUp);
    m_CurrentState = nearerUp ? up : down;
    m_ShownState = m_CurrentState;
    m_Remaining = nearerUp ? toUp : toDown;
    m_Moving = true;
    m_Dragging = false;
}

void CSlider::DoDragCancel(SDragGestureEventInfo* gesture)
{
    // A cancelled drag settles on a state near the pointer, just like a release, and does not
    // return to where it began.
    DoDragEnd(gesture);
}

void CSlider::FireClickEvents(int32_t /*kind*/, const vec2& position)
{
    if (IsGliding())
        return;
    float fraction = 0.0f;
    if (!LocalFraction(position, fraction))
        return;
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    // The slider is split into equal zones, one per state: with three states a click at 0.5 gives
    // 1.5 and so state 1. A click at the very end gives 3 and is brought back to 2.
    int32_t state = SaturatedInt32(std::floor(static_cast<float>(m_StatesCount) * fraction));
    if (state == m_StatesCount)
        state = m_StatesCount - 1;
    m_KnobFraction = FractionForState(m_ShownState);
    // The sign gives the direction: going from state 0 to state 1 of three leaves -0.5, and Update
    // raises the knob's fraction while the distance is negative.
    m_Remaining = FractionForState(m_ShownState) - FractionForState(state);
    m_CurrentState = state;
    m_ShownState = state;
    m_Moving = true;
}

void CSlider::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_Moving)
        return;
    // Cleared before the work, so an action that writes "Current state" during the landing below
    // can set it again for the next frame.
    m_Moving = false;
    if (m_StatesCount <= 1)
        return;
    if (m_CurrentState != m_ShownState)
    {
        // Set from outside: the knob jumps there.
        m_KnobFraction = FractionForState(m_CurrentState);
        PlaceKnob(m_KnobFraction);
        m_ShownState = m_CurrentState;
        m_Remaining = 0.0f;
        return;
    }
    // Speed is in path fractions a second: at 1.2 and a frame of 1/60 second the knob moves 0.02.
    const float step = m_Speed * frameTime;
    if (std::fabs(m_Remaining) > kGlideEpsilon && step > std::fabs(m_Remaining))
    {
        // Land exactly on the state first, so the actions see the knob where it settled.
        m_KnobFraction = FractionForState(m_ShownState);
        m_Remaining = 0.0f;
        PlaceKnob(m_KnobFraction);
        FireActions("OnSliderValueChanged");
        if (!m_SetSound.empty())
            FindSound(m_SetSound);
        return;
    }
    if (m_Remaining > 0.0f)
    {
        // Distance and knob change by the same amount, so their difference stays at the target
        // state's fraction.
        m_Remaining -= step;
        m_KnobFraction -= step;
    }
    else if (m_Remaining < 0.0f)
    {
        m_Remaining += step;
        m_KnobFraction += step;
    }
    else
        return;
    PlaceKnob(m_KnobFraction);
    m_Moving = true;
}

void CSlider::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

bool CSlider::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_CurrentStateField.Set(type->AddField(CreateField("", "Current state", &CSlider::m_CurrentState)) |
                            FieldDescription("This property specifies the current position of the slider."));
    type->AddField(CreateField("", "Slider type", &CSlider::m_SliderType)) | FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "States count", &CSlider::m_StatesCount)) |
        FieldDescription("This property specifies the number of states in the slider.");
    type->AddField(CreateField("", "Set sound", &CSlider::m_SetSound)) |
        FieldDescription("The sound to be played when the slider is set.");
    type->AddField(CreateField("", "Slider radius", &CSlider::m_Radius)) |
        FieldDescription("This property specifies the radius of the slider, when moving sinuously.");
    type->AddField(CreateField("", "Slider speed", &CSlider::m_Speed)) |
        FieldDescription("This property specifies the sliding speed.");
    type->AddField(CreateField("", "Slider panel", &CSlider::m_SliderPanel));
    type->AddField(SetFieldFlags(CreateField("Events", "OnSliderValueChanged"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    // These names are the ones OnLoad connects the knob's events to.
    type->AddFunction(CreateFunction("DoDragStart", &CSlider::DoDragStart));
    type->AddFunction(CreateFunction("DoDragUpdate", &CSlider::DoDragUpdate));
    type->AddFunction(CreateFunction("DoDragEnd", &CSlider::DoDragEnd));
    type->AddFunction(CreateFunction("DoDragCancel", &CSlider::DoDragCancel));
    return true;
}
} // namespace Tovra
