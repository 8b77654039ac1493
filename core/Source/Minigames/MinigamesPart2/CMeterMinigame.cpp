/*
 * Runs a minigame in which sliders scroll a strip of texture to a list of wanted steps, in order.
 * A slider moves one notch only if its meter accepts the matching scroll. The meter spreads that
 * scroll over its frame updates, and on coming to rest compares the step it stands on with the
 * next wanted value. Reaching the last value marks the meter completed, which the minigame polls
 * each frame to finish the game. The step size is derived, so it has to be recomputed whenever the
 * scale's ends or its number of steps change.
 */
#include "core/Source/Minigames/MinigamesPart2/CMeterMinigame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Minigames/Core/HierarchyPieces.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMeter, 0)
TV_RTTI_IMPLEMENT(CMeterSlider, 0)
TV_RTTI_IMPLEMENT(CMeterMinigame, 0)

namespace
{
SFieldHandle s_ScrollPositionField;

// Replaces NaN and both infinities; finite values pass unchanged, whatever their size.
float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}
} // namespace

// ---- CMeter ------------------------------------------------------------------------------------------------

bool CMeter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMeter;
    // The handle is kept so that OnPropertyChange can recognise this field and move the texture
    // window when it is edited.
    s_ScrollPositionField.Set(type->AddField(CreateField("", "Scroll Position", &C::m_ScrollPosition)) |
                              FieldDescription("Use this field to check proper Start and End Scroll Position"));
    type->AddField(CreateField("", "Start Scroll Position", &C::m_StartScrollPosition)) |
        FieldDescription("Position of the first element on your texture. Note: you can use Scroll Position "
                         "field to easily determine proper start value.");
    type->AddField(CreateField("", "End Scroll Position", &C::m_EndScrollPosition)) |
        FieldDescription("Position of the last element on your texture. Note: you can use Scroll Position field "
                         "to easily determine proper end value.");
    type->AddField(CreateField("", "Number of Steps", &C::m_NumberOfSteps)) |
        FieldDescription("Number of steps between start and end positions.");
    type->AddField(CreateVectorField("", "Proper Steps Values", &C::m_ProperStepsValues)) |
        FieldDescription("Proper steps that player must set on the meter to finish the game.");
    // Matched to the proper values by index; the list may be shorter, and values past its end
    // simply play nothing.
    type->AddField(CreateVectorField("", "Proper Steps Scenarios", &C::m_ProperStepsScenarios)) |
        FieldDescription("Optional scenarios that should be played when the player sets a proper step value.");
    type->AddField(CreateField("", "Proper Step Sound", &C::m_ProperStepSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    // These read-only fields describe a scroll in progress: the step left, the distance remaining
    // and in total, the direction and the step aimed at. Update and Arrive need them together to
    // carry a scroll through.
    type->AddField(SetFieldFlags(CreateField("", "Current Step", &C::m_CurrentStep), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "To Scroll", &C::m_ToScroll), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "To Scroll Total", &C::m_ToScrollTotal), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "To Scroll Left", &C::m_ToScrollLeft), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "To Last Proper Step", &C::m_LastProperStep), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Next Step", &C::m_NextStep), kFieldReadOnly));
    return true;
}

void CMeter::SetSteps(float start, float end, uint32_t steps)
{
    m_StartScrollPosition = start;
    m_EndScrollPosition = end;
    m_NumberOfSteps = steps;
    Sanitize();
}

void CMeter::SetProperSteps(std::vector<int32_t> values, const std::vector<std::shared_ptr<CScenario>>& scenarios)
{
    m_ProperStepsValues = std::move(values);
    m_ProperStepsScenarios.clear();
    for (const std::shared_ptr<CScenario>& scenario : scenarios)
        m_ProperStepsScenarios.emplace_back(scenario);
}

// Brings the fields back into the ranges the other methods rely on and derives m_StepSize. With
// start 0, end 100 and 5 steps, one step is 20 units of scroll.
void CMeter::Sanitize()
{
    // A meter without steps has no step size: it refuses every scroll instead of dividing by zero.
    m_StepSize = m_NumberOfSteps > 0
                     ? FiniteOr((m_EndScrollPosition - m_StartScrollPosition) / static_cast<float>(m_NumberOfSteps), 0.0f)
                     : 0.0f;
    // The start position may itself not be finite, so a second pass falls back to zero.
    m_ScrollPosition = FiniteOr(m_ScrollPosition, m_StartScrollPosition);
    m_ScrollPosition = FiniteOr(m_ScrollPosition, 0.0f);
    m_ToScroll = FiniteOr(m_ToScroll, 0.0f);
    m_ToScrollTotal = FiniteOr(m_ToScrollTotal, 0.0f);
    // The current step is bounded first because the next step falls back to it. Scroll also relies
    // on this bound when it subtracts the current step from the number of steps.
    if (m_CurrentStep > m_NumberOfSteps)
        m_CurrentStep = m_NumberOfSteps;
    if (m_NextStep > m_NumberOfSteps)
        m_NextStep = m_CurrentStep;
    // -1 before the first proper value, the list's length once every one is reached.
    const int64_t reachedAll = static_cast<int64_t>(std::min<size_t>(m_ProperStepsValues.size(), INT32_MAX - 1));
    m_LastProperStep = static_cast<int32_t>(std::clamp<int64_t>(m_LastProperStep, -1, reachedAll));
}

// The scroll position is a percentage of the texture: 25 shifts the window by 0.25. Both side
// edges get the same shift, so the window keeps its width.
rect CMeter::GetUVRect() const
{
    const float shift = m_ScrollPosition / 100.0f;
    return rect{m_Left + shift, m_Top, m_Right + shift, m_Bottom};
}

void CMeter::ApplyWindow()
{
    if (!m_Image)
        return;
    const rect uv = GetUVRect();
    const float corners[4] = {uv.left, uv.top, uv.right, uv.bottom};
    SetDrawableTextureRect(*m_Image, corners);
}

// Starts a scroll and returns whether it was accepted. A request is refused while another scroll
// is under way or when it would leave the range 0 to the number of steps; a refusal changes
// nothing.
bool CMeter::Scroll(uint32_t steps, bool left)
{
    if (m_ToScroll > 0.0f || m_NumberOfSteps == 0)
        return false;
    if (left)
    {
        if (steps > m_CurrentStep)
            return false;
        m_NextStep = m_CurrentStep - steps;
    }
    else
    {
        // Compares against the room left instead of adding, since an unsigned sum could wrap round
        // and pass the test.
        if (steps > m_NumberOfSteps - m_CurrentStep)
            return false;
        m_NextStep = m_CurrentStep + steps;
    }
    m_ToScrollLeft = left;
    // With a step size of 20, two steps give 40 to scroll. The total stays fixed to set the speed,
    // while m_ToScroll counts down.
    m_ToScroll = m_ToScrollTotal = static_cast<float>(steps) * m_StepSize;
    // A scale whose ends coincide scrolls nothing: the step is reached at once rather than never.
    if (!(m_ToScroll > 0.0f))
    {
        // A request for zero steps also ends up here, so Arrive runs again for the step the meter
        // already stands on.
        m_ToScroll = m_ToScrollTotal = 0.0f;
        Arrive();
    }
    return true;
}

// Moves by the frame's share of the total: of 40 units, a frame of 0.25 seconds takes 10. The
// share is capped at what remains, so a long frame can't overshoot and the last one leaves exactly
// zero. Negative frame times count as zero.
void CMeter::Update(float frameTime)
{
    CUVPanel::Update(frameTime);
    if (!m_Image || !(m_ToScroll > 0.0f))
        return;
    // Every scroll lasts one second, whatever its length.
    const float step = std::min(std::max(frameTime, 0.0f) * m_ToScrollTotal / kScrollSeconds, m_ToScroll);
    m_ToScroll -= step;
    m_ScrollPosition += m_ToScrollLeft ? -step : step;
    ApplyWindow();
    if (m_ToScroll <= 0.0f)
    {
        m_ToScroll = 0.0f;
        Arrive();
    }
}

// Only the step where a scroll ends counts, not those passed on the way, and only against the next
// value in the list. With values 3, 1, 4, resting on 4 after 3 does nothing until 1 has been
// reached.
void CMeter::Arrive()
{
    m_CurrentStep = m_NextStep;
    // m_LastProperStep is the index of the last value reached, so its initial -1 gives 0 here.
    const size_t next = static_cast<size_t>(static_cast<int64_t>(m_LastProperStep) + 1);
    if (next >= m_ProperStepsValues.size() || m_ProperStepsValues[next] != static_cast<int64_t>(m_CurrentStep))
        return;
    m_LastProperStep = static_cast<int32_t>(next);
    if (!m_ProperStepSound.empty())
        FindSound(m_ProperStepSound);
    if (next < m_ProperStepsScenarios.size())
    {
        if (std::shared_ptr<CScenario> scenario = m_ProperStepsScenarios[next].lock())
            scenario->Play();
    }
    if (next + 1 >= m_ProperStepsValues.size())
        m_Completed = true;
}

// Starts, in one go, the scenarios after the last value reached: with three scenarios and index 0,
// those at 1 and 2. Progress itself is left as it was.
void CMeter::PlayRemainingScenarios()
{
    for (size_t i = static_cast<size_t>(static_cast<int64_t>(m_LastProperStep) + 1); i < m_ProperStepsScenarios.size(); ++i)
    {
        if (std::shared_ptr<CScenario> scenario = m_ProperStepsScenarios[i].lock())
            scenario->Play();
    }
}

void CMeter::OnLoad()
{
    CUVPanel::OnLoad();
    Sanitize();
    ApplyWindow();
}

// Sanitize comes before the early return because a changed end or step count alters the step size
// even when there is no image to update.
void CMeter::OnPropertyChange(const CClassField* field)
{
    CUVPanel::OnPropertyChange(field);
    Sanitize();
    if (!m_Image || field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "No Texture Clamp")
        SetDrawableTextureWrap(*m_Image, false);
    if (s_ScrollPositionField.Is(field) || IsUVCoordsField(*field))
        ApplyWindow();
}

// ---- CMeterSlider ------------------------------------------------------------------------------------------

bool CMeterSlider::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMeterSlider;
    type->AddField(CreateField("", "Number of Steps", &C::m_NumberOfSteps)) |
        FieldDescription("Number of slider steps.");
    type->AddField(CreateField("", "Distance Between Steps", &C::m_DistanceBetweenSteps)) |
        FieldDescription("Distance between steps in pixels.");
    type->AddField(CreateField("", "Connected Meter", &C::m_ConnectedMeter));
    type->AddField(CreateField("", "Connected Meter Steps", &C::m_ConnectedMeterSteps)) |
        FieldDescription("Number of steps to scroll on connected meter.");
    type->AddField(SetFieldFlags(CreateField("", "Current Step", &C::m_CurrentStep), kFieldReadOnly));
    type->AddFunction(CreateFunction("SlideLeft", &C::SlideLeft));
    type->AddFunction(CreateFunction("SlideRight", &C::SlideRight));
    return true;
}

void CMeterSlider::Connect(const std::shared_ptr<CMeter>& meter, uint32_t notches, uint32_t meterSteps,
                           uint32_t distance)
{
    m_ConnectedMeter = reference_ptr<CMeter>(meter);
    m_NumberOfSteps = notches;
    m_ConnectedMeterSteps = meterSteps;
    m_DistanceBetweenSteps = distance;
}

// Moves the slider one notch and its meter by the connected number of steps. With 4 notches the
// slider stands on 0 to 4, and a push past either end is ignored, as is one during a flight.
void CMeterSlider::Slide(bool left)
{
    const std::shared_ptr<CMeter> meter = m_ConnectedMeter.lock();
    if (IsFlying() || !meter)
        return;
    if (left ? m_CurrentStep == 0 : m_CurrentStep >= m_NumberOfSteps)
        return;
    // Asked last, since an accepted scroll has already started on the meter. If the meter refuses,
    // the slider stays put and the two keep in step.
    if (!meter->Scroll(m_ConnectedMeterSteps, left))
        return;
    m_CurrentStep = left ? m_CurrentStep - 1 : m_CurrentStep + 1;
    const vec2 from = GetPosition();
    // Converted to float before it is negated; negating the unsigned value would wrap to a huge
    // distance.
    const float distance = static_cast<float>(m_DistanceBetweenSteps);
    StartFlight(from, vec2{from.x + (left ? -distance : distance), from.y}, kFlightSeconds, false, 0);
}

// ---- CMeterMinigame ----------------------------------------------------------------------------------------

bool CMeterMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    // Nothing to register: the meter is looked up again in InitializeGame.
    return true;
}

// Only the first meter found is used. Without one the pointer stays empty, so Update never
// finishes the game, though SkipGame still can.
void CMeterMinigame::InitializeGame()
{
    std::vector<std::weak_ptr<CMeter>> meters;
    CollectHierarchyPieces(*this, meters);
    m_Meter = meters.empty() ? std::weak_ptr<CMeter>{} : meters.front();
}

void CMeterMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!IsRunning())
        return;
    if (const std::shared_ptr<CMeter> meter = m_Meter.lock(); meter && meter->IsCompleted())
        FinishGame();
}

// Plays what the player has not yet triggered, then finishes without waiting for the meter to be
// completed.
void CMeterMinigame::SkipGame()
{
    if (const std::shared_ptr<CMeter> meter = m_Meter.lock())
        meter->PlayRemainingScenarios();
    FinishGame();
}
} // namespace Tovra
