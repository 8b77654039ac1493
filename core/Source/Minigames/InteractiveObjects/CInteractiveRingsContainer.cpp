/*
 * Runs the ring puzzle on a set of records built from the content's lists, one record per listed
 * ring. A press only notes the held ring and the pointer; Update then does the dragging, taking
 * one step a frame: reshuffle, hint wobble, held ring or idle, in that order. The solution is
 * tested in the idle step alone, so the puzzle cannot finish while a ring is held.
 * InitializePuzzle has to run first, because turning, testing and hinting all walk m_Records.
 * Rings, records, desired angles, highlights, hint offsets and hint rotations are matched by
 * index, so their order must stay in step.
 */
#include "core/Source/Minigames/InteractiveObjects/CInteractiveRingsContainer.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInteractiveRingsContainer, 0)

namespace
{
// These names are used twice, to register the functions and to connect the rings' triggers to
// them, so both sides have to use the same constant.
const char* const kRingClickFunction = "OnRingClick";
const char* const kRingClickRotateFunction = "OnRingClickRotate";
const char* const kDropFunction = "DropHoldObject";
// A press that turned the ring more than this (radians) was a drag, not a click.
constexpr float kDragNotClick = 0.01f;
// A click step shorter than this turns a full step instead.
constexpr float kShortestClickStep = 0.001f;
constexpr float kClickTurnSeconds = 0.25f;
constexpr float kSolveSeconds = 1.0f;
// The random start turn waits this long before the solution is tested.
constexpr float kRandomizationWait = 0.1f;
constexpr int32_t kRandomSteps = 10000;
// The random start: up to 20 click steps, or up to ten full turns.
constexpr float kMostClickSteps = 20.0f;
constexpr float kMostTurns = 10.0f;

float Radians(float degrees)
{
    return degrees * CInteractiveRingsContainer::kPi / 180.0f;
}

float RandomFraction()
{
    // The remainder is at most 9999, so the result moves in steps of 0.0001 and stays below 1.
    return static_cast<float>(NiloRand() % kRandomSteps) / static_cast<float>(kRandomSteps);
}

// The point turned by the angle, as an object's rotation turns its children.
vec2 Turned(const vec2& point, float angle)
{
    // For example, (0, 50) turned by a quarter turn has c = 0 and s = 1 and becomes (-50, 0).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {point.x * c - point.y * s, point.x * s + point.y * c};
}

} // namespace

bool CInteractiveRingsContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CInteractiveRingsContainer;
    type->AddField(CreateField("", "Partners description", &C::m_PartnersDescription));
    type->AddField(CreateField("", "Ring Angle Tolerance", &C::m_RingAngleTolerance));
    type->AddField(CreateField("", "Simple hints only", &C::m_SimpleHintsOnly)) |
        FieldDescription("If activated, hints will not show solution steps but only inform playet that this gmae is "
                         "active and should be solved.");
    type->AddField(CreateVectorField("", "Hint start point offsets", &C::m_HintStartPointOffsets)) |
        FieldDescription("List of offsets (from pivot) used for hint visualization. They represent radius and grab "
                         "angle.");
    type->AddField(CreateVectorField("", "Ring objects", &C::m_RingObjects)) |
        FieldDescription("List of rings connected with this container");
    type->AddField(CreateVectorField("", "Desired Degrees", &C::m_DesiredDegrees)) | FieldPrecision(2) |
        FieldStep(0.1f);
    type->AddField(CreateVectorField("", "Highlight widgets", &C::m_HighlightWidgets)) |
        FieldDescription("Each highlight widget must be child of corresponding ring in order to rotate with it");
    type->AddField(CreateField("", "Highlight fade time", &C::m_HighlightFadeTime));
    type->AddField(CreateField("", "Reshuffle action time", &C::m_ReshuffleActionTime));
    type->AddField(CreateField("", "Allow rotate ring by click", &C::m_AllowRotateByClick));
    type->AddField(CreateField("", "Rotation step by clicking", &C::m_RotationStepByClicking)) | FieldPrecision(2) |
        FieldStep(0.1f);
    type->AddField(CreateField("", "Sound on rotate", &C::m_SoundOnRotate)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Time to fire sound", &C::m_TimeToFireSound));
    type->AddField(
        SetFieldFlags(CreateField("", "Randomization Timeout", &C::m_RandomizationTimeout), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Perform Skip", &C::m_PerformSkip), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Current Reshuffle", &C::m_CurrentReshuffle), kFieldReadOnly));
    // InitializePuzzle takes a filled hint rotation list as the sign of a restored game, so
    // dropping this field would shuffle the rings again on every load.
    type->AddField(SetFieldFlags(CreateVectorField("", "Hint Rotation", &C::m_HintRotation), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Hint start point offset", &C::m_HintStartPointOffset), kFieldReadOnly));
    type->AddFunction(CreateFunction(kRingClickFunction, &C::OnRingClick));
    type->AddFunction(CreateFunction(kRingClickRotateFunction, &C::OnRingClickRotate));
    type->AddFunction(CreateFunction(kDropFunction, &C::DropHoldObjectCalled));
    type->AddFunction(CreateFunction("Reshuffle", &C::ReshuffleCalled));
    return true;
}

// ---- Reading and measuring -------------------------------------------------------------------------------

bool CInteractiveRingsContainer::ReadPartners(const std::string& text, size_t rings,
                                              std::vector<SPartnerEntry>& entries)
{
    return ReadRingPartners(text, rings, true, entries);
}

float CInteractiveRingsContainer::Norm(float angle)
{
    return RingNormalized(angle);
}

// The value is used as radians with no conversion, whatever the field's label says; only the
// tolerances go through Radians.
float CInteractiveRingsContainer::DesiredAngle(size_t index) const
{
    // A missing entry, or one that is no number, counts as 0.
    const float angle = index < m_DesiredDegrees.size() ? m_DesiredDegrees[index] : 0.0f;
    return std::isfinite(angle) ? angle : 0.0f;
}

float CInteractiveRingsContainer::ClickStep() const
{
    return std::isfinite(m_RotationStepByClicking) ? m_RotationStepByClicking : 0.0f;
}

// Searches the content's list, yet the result also fits m_Records, which has one entry per listed
// ring. A ring listed twice gives its first place.
int32_t CInteractiveRingsContainer::FindRingIndex(const std::shared_ptr<CMinigameObject>& ring) const
{
    for (size_t index = 0; index < m_RingObjects.size(); ++index)
    {
        // The test on ring matters: an entry that no longer resolves locks to null and would
        // otherwise match a null argument.
        if (ring && m_RingObjects[index].lock() == ring)
            return static_cast<int32_t>(index);
    }
    return -1;
}

// The pointer goes into m_Records, so it must not be kept past a call that rebuilds or clears that
// vector.
const CInteractiveRingsContainer::SRingRecord*
CInteractiveRingsContainer::FindRecord(const std::shared_ptr<CMinigameObject>& ring) const
{
    for (const SRingRecord& record : m_Records)
    {
        if (ring && record.m_Ring.lock() == ring)
            return &record;
    }
    return nullptr;
}

// A null ring gives null, which lets DropHoldObject call this when nothing is held.
std::shared_ptr<CWidget> CInteractiveRingsContainer::FindHighlight(const std::shared_ptr<CMinigameObject>& ring) const
{
    for (size_t index = 0; index < m_Records.size(); ++index)
    {
        if (!ring || m_Records[index].m_Ring.lock() != ring || index >= m_HighlightWidgets.size())
            continue;
        if (std::shared_ptr<CWidget> widget = m_HighlightWidgets[index].lock())
            return widget;
    }
    return nullptr;
}

// Every drag is subtracted from the record, so it can be negative or many turns large; this wraps
// it into a single positive turn.
float CInteractiveRingsContainer::HintMeasure(size_t index) const
{
    if (index >= m_HintRotation.size())
        return 0.0f;
    float h = m_HintRotation[index];
    // For h = -7, -h / kTwoPi is about 1.11, rounded up to 2, so two turns are added and h becomes
    // about 5.57. The fmod below then handles values of a full turn or more.
    if (h < 0.0f)
        h += std::ceil(-h / kTwoPi) * kTwoPi;
    return std::fmod(h, kTwoPi);
}

// A ring is in place near either end of the circle. With a tolerance of 10 degrees, a measure of
// 355 is only 5 short of a full turn and needs no hint, while 20 does.
bool CInteractiveRingsContainer::NeedsHint(size_t index) const
{
    if (index >= m_HintRotation.size())
        return false;
    const float h = HintMeasure(index);
    const float tolerance = Radians(m_RingAngleTolerance);
    return std::fabs(h) > tolerance && std::fabs(kTwoPi - h) > tolerance;
}

// ---- Turning ---------------------------------------------------------------------------------------------

void CInteractiveRingsContainer::RotateRing(const std::shared_ptr<CMinigameObject>& ring, float angle,
                                            float duration)
{
    // Callers pass the result of lock() straight in, so a ring that is gone arrives here as null
    // and is skipped.
    if (!ring)
        return;
    // A timed turn is handed to a rotator and goes on over later frames; a duration of zero or
    // less turns the ring before the call returns.
    if (duration > 0.0f)
        m_Forwarders.AddRotator(ring, angle, duration, 0.0f);
    else
        ring->Rotate(angle);
}

void CInteractiveRingsContainer::RotateRingWithPartners(const std::shared_ptr<CMinigameObject>& ring, float angle,
                                                        float duration)
{
    RotateRing(ring, angle, duration);
    const SRingRecord* record = FindRecord(ring);
    if (record == nullptr)
        return;
    // The partner index is used unchecked; it relies on ReadPartners giving only ring numbers from
    // 1 to the number of records.
    for (const SPartner& partner : record->m_Partners)
        RotateRing(m_Records[partner.m_Ring].m_Ring.lock(), angle * partner.m_Factor, duration);
}

void CInteractiveRingsContainer::RandomizeRings(float duration)
{
    // StepIdle counts this down before it tests anything, so a start position still being turned
    // is not judged.
    m_RandomizationTimeout = duration + kRandomizationWait;
    for (size_t index = 0; index < m_Records.size(); ++index)
    {
        float angle = 0.0f;
        // With clicking allowed the angle is a whole number of click steps: a fraction of 0.37
        // gives 7.4, rounded up to 8 steps. Otherwise any angle below ten turns may come up.
        if (m_AllowRotateByClick)
            angle = ClickStep() * std::ceil(RandomFraction() * kMostClickSteps);
        else
            angle = RandomFraction() * kMostTurns * kTwoPi;
        RotateRingWithPartners(m_Records[index].m_Ring.lock(), angle, duration);
        if (index < m_HintRotation.size())
            m_HintRotation[index] -= angle;
    }
}

// An error equal to the tolerance still passes. Rings that no longer exist are left out, so a
// container with no live ring counts as solved.
bool CInteractiveRingsContainer::CheckRings(float toleranceDegrees) const
{
    const float tolerance = Radians(toleranceDegrees);
    for (size_t index = 0; index < m_Records.size(); ++index)
    {
        std::shared_ptr<CMinigameObject> ring = m_Records[index].m_Ring.lock();
        if (!ring)
            continue;
        if (RingAngleError(ring->GetRotation(), DesiredAngle(index)) > tolerance)
            return false;
    }
    return true;
}

void CInteractiveRingsContainer::SolveRings()
{
    // From here on presses and clicks are ignored, and StepIdle only waits for the rings to arrive
    // so that it can finish the puzzle.
    m_Adjusting = true;
    for (size_t index = 0; index < m_Records.size(); ++index)
    {
        std::shared_ptr<CMinigameObject> ring = m_Records[index].m_Ring.lock();
        if (!ring)
            continue;
        // Partners are left out on purpose: every ring gets its own turn home, and a partner's
        // share on top would carry it past its desired angle.
        RotateRing(ring, RingTurnHome(ring->GetRotation(), DesiredAngle(index)), kSolveSeconds);
    }
}

// ---- Preparation -----------------------------------------------------------------------------------------

void CInteractiveRingsContainer::InitializePuzzle()
{
    for (size_t index = 0; index < m_RingObjects.size(); ++index)
    {
        std::shared_ptr<CMinigameObject> ring = m_RingObjects[index].lock();
        if (!ring)
            continue;
        ring->SetDragDefaultRenderGroup(true);
        ring->ConnectUniqueTriggerTo("OnSimpleTouchStart", this, kRingClickFunction);
        ring->ConnectUniqueTriggerTo("OnSimpleTouchEnd", this, kDropFunction);
        ring->ConnectUniqueTriggerTo("OnSimpleTouchCancel", this, kDropFunction);
        // The setting is read once, here, so allowing clicks after this point does not connect the
        // trigger.
        if (m_AllowRotateByClick)
            ring->ConnectUniqueTriggerTo("OnClick", this, kRingClickRotateFunction);
        ring->SetSimpleTouchEnabled(true);
        if (index < m_HighlightWidgets.size())
        {
            // A fade time of zero hides the highlight at once, so that it first appears when its
            // ring is pressed.
            if (std::shared_ptr<CWidget> highlight = m_HighlightWidgets[index].lock())
                highlight->FadeOut(0.0f);
        }
    }
    // Cleared first, so that a second initialization does not append the rings again.
    m_Records.clear();
    // An entry that does not resolve still gets a record with an empty pointer. Skipping it would
    // shift every later ring against its desired angle, highlight and hint rotation.
    for (const reference_ptr<CMinigameObject>& entry : m_RingObjects)
        m_Records.push_back({entry.lock(), {}});
    std::vector<SPartnerEntry> partners;
    // A parse error is logged but does not stop the puzzle: the entries read before the fault are
    // still linked below.
    if (!ReadPartners(m_PartnersDescription, m_Records.size(), partners))
        TV_LOG_ERROR(1, "%s: Partners description parse error", GetPath().c_str());
    for (const SPartnerEntry& entry : partners)
    {
        // The text counts rings from 1 and the records from 0, so "1;3;-0.5" gives record 0 the
        // partner 2 with factor -0.5.
        m_Records[static_cast<size_t>(entry.m_Ring - 1)].m_Partners.push_back(
            {static_cast<size_t>(entry.m_Partner - 1), entry.m_Factor});
    }
    // A saved game brings back the rings' turns and the hint's record of them, one entry per ring: the
    // player's progress stays as it was.
    if (!m_Records.empty() && m_HintRotation.size() == m_Records.size())
        return;
    // The list must have its full size before RandomizeRings runs, since that skips the
    // bookkeeping for any index past the end.
    m_HintRotation.assign(m_Records.size(), 0.0f);
    for (size_t index = 0; index < m_Records.size(); ++index)
    {
        if (std::shared_ptr<CMinigameObject> ring = m_Records[index].m_Ring.lock())
            m_HintRotation[index] = -ring->GetRotation();
    }
    RandomizeRings(0.0f);
}

// Both lists grow together to keep ring and angle at the same index. The ring gets its record only
// when InitializePuzzle next runs.
void CInteractiveRingsContainer::AddRing(const std::shared_ptr<CMinigameObject>& ring, float desired)
{
    m_RingObjects.emplace_back(ring);
    m_DesiredDegrees.push_back(desired);
}

void CInteractiveRingsContainer::AddHighlightWidget(const std::shared_ptr<CWidget>& widget)
{
    m_HighlightWidgets.emplace_back(widget);
}

void CInteractiveRingsContainer::OnLoad()
{
    CBaseInteractiveObject::OnLoad();
    if (!GetHierarchy() || IsDataOnlyHierarchy())
        return;
    // Damaged waits would hold the puzzle for ever, or turn the rings by no number.
    if (!std::isfinite(m_RandomizationTimeout))
        m_RandomizationTimeout = 0.0f;
    if (!std::isfinite(m_CurrentReshuffle))
        m_CurrentReshuffle = 0.0f;
    if (m_HintStartPointOffsets.size() == m_RingObjects.size())
        return;
    // The list is brought to one offset per ring. Missing places repeat the last offset, or the
    // single default when the list is empty: two offsets for four rings give rings 3 and 4 the
    // second one. Surplus offsets are cut off.
    const vec2 fill = m_HintStartPointOffsets.empty() ? m_HintStartPointOffset : m_HintStartPointOffsets.back();
    m_HintStartPointOffsets.resize(m_RingObjects.size(), fill);
}

void CInteractiveRingsContainer::OnLaunch()
{
    // Finish takes this cursor away again, so the two loops belong together.
    for (const SRingRecord& record : m_Records)
    {
        if (std::shared_ptr<CMinigameObject> ring = record.m_Ring.lock())
            ring->SetHandOverCursor();
    }
}

void CInteractiveRingsContainer::Finish()
{
    for (const SRingRecord& record : m_Records)
    {
        if (std::shared_ptr<CMinigameObject> ring = record.m_Ring.lock())
            ring->ClearOverCursor();
    }
    CBaseInteractiveObject::Finish();
}

// Leaves the rings and all state as they are, and does not call the base class.
void CInteractiveRingsContainer::Reset()
{
    TV_LOG_INFO(1, "Reset not available in Interactive Rings");
}

void CInteractiveRingsContainer::Destroy()
{
    m_Records.clear();
    m_Plan.clear();
    // The held ring is a shared pointer and would keep the ring alive, unlike the weak pointers in
    // the records.
    m_HeldRing.reset();
    CBaseInteractiveObject::Destroy();
}

// ---- The player's input ----------------------------------------------------------------------------------

void CInteractiveRingsContainer::OnRingClick(const SEventCallInfo& info)
{
    if (!IsInteractive() || m_Adjusting)
        return;
    std::shared_ptr<CMinigameObject> ring = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!ring)
        return;
    m_HeldRing = ring;
    // This is the starting point for the first drag step. With a point left from an earlier press,
    // the ring would jump by the angle between the two.
    m_PreviousPointer = ring->GetLastPointerPosition();
    // Kept so that OnRingClickRotate can tell, after the release, whether the press turned the
    // ring.
    m_GrabRotation = ring->GetRotation();
    if (std::shared_ptr<CWidget> highlight = FindHighlight(ring))
        highlight->FadeIn(m_HighlightFadeTime);
}

// May be reached more than once for one press, by touch end, by cancel and from StepHeldRing;
// later calls find no held ring and fade nothing.
void CInteractiveRingsContainer::DropHoldObject()
{
    CBaseInteractiveObject::DropHoldObject();
    // The highlight is looked up through the held ring, so this has to come before the reset.
    if (std::shared_ptr<CWidget> highlight = FindHighlight(m_HeldRing))
        highlight->FadeOut(m_HighlightFadeTime);
    m_HeldRing.reset();
}

void CInteractiveRingsContainer::OnRingClickRotate(const SEventCallInfo& info)
{
    if (!IsInteractive() || m_Adjusting)
        return;
    std::shared_ptr<CMinigameObject> ring = DynamicCast<CMinigameObject>(info.m_Sender);
    if (!ring)
        return;
    const float rotation = ring->GetRotation();
    if (std::fabs(m_GrabRotation - rotation) > kDragNotClick)
        return;
    const int32_t index = FindRingIndex(ring);
    if (index < 0)
        return;
    const float desired = std::fmod(DesiredAngle(static_cast<size_t>(index)), kTwoPi);
    const float current = std::fmod(rotation, kTwoPi);
    // The added full turn keeps the value from going negative when both angles lie in [0, 2 pi).
    // With current 0.5 and desired 1.0 it comes to 0.5.
    const float remaining = std::fmod(kTwoPi - current + desired, kTwoPi);
    // The step is cut short so that a click does not jump over the desired angle: with a step of
    // 1.57 and 0.5 remaining, the ring turns 0.5 and lands on it.
    float step = std::min(ClickStep(), remaining);
    // A ring already at its desired angle has nothing remaining, and without this line a click on
    // it would do nothing.
    if (std::fabs(step) < kShortestClickStep)
        step = ClickStep();
    RotateRing(ring, step, kClickTurnSeconds);
}

// ---- The frame -------------------------------------------------------------------------------------------

void CInteractiveRingsContainer::Update(float frameTime)
{
    CBaseInteractiveObject::Update(frameTime);
    if (!IsInteractive() || IsDataOnlyHierarchy())
        return;
    // The order is a priority: a running reshuffle or wobble holds back both dragging and the
    // solution test, so their passing angles cannot solve the puzzle.
    if (m_CurrentReshuffle > 0.0f)
        StepReshuffle(frameTime);
    else if (m_WobbleActive)
        StepWobble(frameTime);
    else if (m_HeldRing)
        StepHeldRing(frameTime);
    else
        StepIdle(frameTime);
}

void CInteractiveRingsContainer::StepHeldRing(float frameTime)
{
    // A copy, so that the ring stays valid for the whole step even if the hold is dropped
    // meanwhile.
    const std::shared_ptr<CMinigameObject> ring = m_HeldRing;
    const vec2 pointer = ring->GetLastPointerPosition();
    // The turn is measured from the last frame's pointer, not from the first press, so the small
    // turns add up and the ring can be dragged through several full circles.
    const float turn = RingDragTurn(ring->GetPositionAbsolute(), m_PreviousPointer, pointer);
    m_PreviousPointer = pointer;
    RotateRingWithPartners(ring, turn, 0.0f);
    const int32_t index = FindRingIndex(ring);
    if (index >= 0 && static_cast<size_t>(index) < m_HintRotation.size())
        m_HintRotation[static_cast<size_t>(index)] -= turn;
    m_SoundTimer -= frameTime;
    // The sound needs both an expired timer and a real turn. With an interval of 0.3 it plays at
    // most about every 0.3 seconds; with the default of 0 it starts on every frame that turns the
    // ring.
    if (m_SoundTimer <= 0.0f && turn != 0.0f)
    {
        m_SoundTimer = m_TimeToFireSound;
        if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
            sounds->Play(m_SoundOnRotate, false);
    }
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    // Asking the input directly ends the hold even when no touch end or cancel has come from the
    // ring.
    if (input && input->WasKeyReleased(1))
        DropHoldObject();
}

void CInteractiveRingsContainer::StepIdle(float frameTime)
{
    // A pending skip waits too: its flag stays set until the start turn has had its time.
    if (m_RandomizationTimeout > 0.0f)
    {
        m_RandomizationTimeout -= frameTime;
        return;
    }
    if (m_PerformSkip)
    {
        m_PerformSkip = false;
        SolveRings();
    }
    // Clearing the timer while nothing is held lets the next drag sound on its first turn.
    m_SoundTimer = 0.0f;
    // The tight test comes first because it also ends the turn begun by SolveRings. A ring 7
    // degrees off fails it but passes a tolerance of 10 below, is turned home, and passes here on
    // a later frame.
    if (CheckRings(kSolvedDegrees))
    {
        Finish();
        return;
    }
    // Without this return, SolveRings would start again on every frame of its own one-second turn
    // and pile up rotators.
    if (m_Adjusting)
        return;
    if (CheckRings(m_RingAngleTolerance))
    {
        TV_LOG_DEBUG(1, "Ring pattern within tolerance treshhold: Adjusting rings.");
        SolveRings();
    }
}

// ---- Hints -----------------------------------------------------------------------------------------------

bool CInteractiveRingsContainer::IsHintAvailable() const
{
    for (size_t index = 0; index < m_Records.size(); ++index)
    {
        if (NeedsHint(index))
            return true;
    }
    return false;
}

bool CInteractiveRingsContainer::ShowHint()
{
    CBaseInteractiveObject::ShowHint();
    if (m_SimpleHintsOnly)
    {
        // m_WobbleOffset is not touched here: if a wobble is already running, the next step must
        // still take off the swing it has applied.
        m_WobbleActive = true;
        m_WobbleLeft = kWobbleSeconds;
        for (const SRingRecord& record : m_Records)
        {
            if (std::shared_ptr<CMinigameObject> ring = record.m_Ring.lock())
                ring->StartHighlight(false);
        }
        return true;
    }
    const size_t count = m_Records.size();
    if (count == 0)
        return true;
    // Starting at a random ring varies the hint, and wrapping round still visits each ring once:
    // with five rings and first = 3 the order is 3, 4, 0, 1, 2.
    const size_t first = static_cast<size_t>(NiloRand()) % count;
    for (size_t visited = 0; visited < count; ++visited)
    {
        const size_t index = (first + visited) % count;
        std::shared_ptr<CMinigameObject> ring = m_Records[index].m_Ring.lock();
        if (!ring || !NeedsHint(index))
            continue;
        const vec2 offset = index < m_HintStartPointOffsets.size() ? m_HintStartPointOffsets[index] : vec2{};
        const float rotation = ring->GetRotation();
        const vec2& pivot = ring->GetPositionAbsolute();
        // Turning the offset by minus the rotation cancels the ring's own turn, so the path starts
        // at the same angle however the ring stands. The end lies further round by the hint
        // measure: offset (0, 50) and a quarter turn lead from above or below the pivot to its
        // side.
        const vec2 start = ring->LocalVectorToWorld(Turned(offset, -rotation)) + pivot;
        const vec2 end = ring->LocalVectorToWorld(Turned(offset, HintMeasure(index) - rotation)) + pivot;
        if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
            hints->ShowHintPath({start, end});
        // One path per call is enough; the remaining rings are left for later hints.
        break;
    }
    return true;
}

void CInteractiveRingsContainer::StepWobble(float frameTime)
{
    // Stopping at exactly zero makes the last swing the sine of three full turns, practically
    // zero, which puts the rings back where they were.
    m_WobbleLeft = std::max(m_WobbleLeft - frameTime, 0.0f);
    // Three full swings in the wobble's length. With 0.75 of 1 second left the sine is at -1, so
    // the rings stand 5 degrees to the negative side.
    const float swing = std::sin((1.0f - m_WobbleLeft / kWobbleSeconds) * 3.0f * kTwoPi) * kWobbleSwing;
    for (const SRingRecord& record : m_Records)
    {
        // Only the change since the last frame is added, so the ring's own rotation is never lost
        // and need not be stored.
        if (std::shared_ptr<CMinigameObject> ring = record.m_Ring.lock())
            ring->SetRotation(ring->GetRotation() + swing - m_WobbleOffset);
    }
    m_WobbleOffset = swing;
    if (m_WobbleLeft > 0.0f)
        return;
    m_WobbleOffset = 0.0f;
    m_WobbleActive = false;
    for (const SRingRecord& record : m_Records)
    {
        if (std::shared_ptr<CMinigameObject> ring = record.m_Ring.lock())
            ring->EndHighlighter(false);
    }
}

// ---- Reshuffle and skip ----------------------------------------------------------------------------------

bool CInteractiveRingsContainer::CoversEveryRingOnce(const std::vector<size_t>& chosen) const
{
    std::vector<bool> marked(m_Records.size(), false);
    const auto mark = [&marked](size_t ring) {
        if (ring >= marked.size() || marked[ring])
            return false;
        marked[ring] = true;
        return true;
    };
    for (size_t ring : chosen)
    {
        // Marking also checks the range, so it has to come before m_Records is indexed with the
        // same number.
        if (!mark(ring))
            return false;
        for (const SPartner& partner : m_Records[ring].m_Partners)
        {
            if (!mark(partner.m_Ring))
                return false;
        }
    }
    return std::all_of(marked.begin(), marked.end(), [](bool each) { return each; });
}

void CInteractiveRingsContainer::Reshuffle()
{
    // A call during a running reshuffle is ignored, so the plan is not replaced halfway.
    if (m_CurrentReshuffle > 0.0f)
        return;
    m_Plan.clear();
    const size_t count = m_Records.size();
    if (count < 3)
        return;
    if (count > kMostReshuffledRings)
    {
        TV_LOG_ERROR(1, "%s: Reshuffle of %zu rings is not supported (at most %zu)", GetPath().c_str(), count,
                     kMostReshuffledRings);
        return;
    }
    std::vector<size_t> chosen;
    // Smaller sets are tried first, and the set of all rings is never tried. Rings without any
    // partners therefore find no set, and the call changes nothing.
    for (size_t size = 2; size < count; ++size)
    {
        if (FindFirstRingSet(count, size, chosen, [this](const std::vector<size_t>& set) {
                return CoversEveryRingOnce(set);
            }))
        {
            // Speeds lie from pi up to just under 4 pi radians a second before easing; a fraction
            // of 0.5 gives 2.5 pi.
            for (size_t ring : chosen)
                m_Plan.push_back({ring, RandomFraction() * 3.0f * kPi + kPi});
            // This starts the motion: Update calls StepReshuffle for as long as the value is above
            // zero.
            m_CurrentReshuffle = m_ReshuffleActionTime;
            return;
        }
    }
}

void CInteractiveRingsContainer::StepReshuffle(float frameTime)
{
    const float total = m_ReshuffleActionTime;
    // With 1.5 of 2 seconds left the progress is 0.25. A total time of zero or less counts as
    // already complete and avoids the division.
    float progress = total > 0.0f ? 1.0f - m_CurrentReshuffle / total : 1.0f;
    // The NaN test has to come before the clamp, because std::clamp passes NaN through.
    progress = std::clamp(std::isnan(progress) ? 1.0f : progress, 0.0f, 1.0f);
    const float ease = RingReshuffleEase(progress);
    for (const SPlanEntry& entry : m_Plan)
    {
        if (entry.m_Ring >= m_Records.size())
            continue;
        const float turn = frameTime * entry.m_Speed * ease;
        if (std::shared_ptr<CMinigameObject> ring = m_Records[entry.m_Ring].m_Ring.lock())
            ring->Rotate(turn);
        for (const SPartner& partner : m_Records[entry.m_Ring].m_Partners)
        {
            if (std::shared_ptr<CMinigameObject> other = m_Records[partner.m_Ring].m_Ring.lock())
                other->Rotate(turn * partner.m_Factor);
        }
    }
    // A frame longer than the time left ends at exactly zero, so the next update goes back to
    // normal play.
    m_CurrentReshuffle = frameTime > m_CurrentReshuffle ? 0.0f : m_CurrentReshuffle - frameTime;
}

void CInteractiveRingsContainer::SkipToSolution()
{
    if (m_RandomizationTimeout != 0.0f)
    {
        // SolveRings works out each turn from the rotation at that moment, so turns still under
        // way are dealt with before it is called.
        FastForward();
        m_RandomizationTimeout = 0.0f;
    }
    SolveRings();
    // The turns home were set up to take a second; this second call is there so that a skip does
    // not wait for them.
    FastForward();
}
} // namespace Tovra
