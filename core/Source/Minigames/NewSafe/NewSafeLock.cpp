/*
 * Runs two dial locks on which a player enters digits, each with a turning direction, by turning a
 * dial and letting go. In CNewSafeLockMinigame the gesture handlers turn the dial, release starts
 * a snap to the nearest notch, and Update plays that snap until EvaluateTurn counts the notches
 * and calls EnterSymbol. CSafeLock polls the pointer in Update while the button is held, moves the
 * dial by whole notches, and enters a symbol at release. Both EnterSymbol methods fill the current
 * step's label, compare with that step's solution and fire action lists; a mistake keeps the
 * sequence corrupted until progress is cleared.
 */
#include "core/Source/Minigames/NewSafe/NewSafeLock.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CNewSafeLockMinigame, 0)
TV_RTTI_IMPLEMENT(CSafeLock, 0)

namespace
{
constexpr float kDialPi = 3.14159265f;
constexpr float kDialTwoPi = 6.2831855f;
// Snapping and resetting turn the dial at this many radians a second.
constexpr float kDialSnapSpeed = kDialPi;
// Radians left at which a reset counts as finished; StepReset then sets the angle to exactly 0,
// which removes the rounding error of the steps.
constexpr float kDialResetDone = 0.01f;
// 36 degrees, about 0.628 radians: the turn between two step sounds while the dial is being moved.
constexpr float kDialTickAngle = 36.0f / 180.0f * kDialPi;
// Least time between two such sounds, so a fast spin does not play one every frame.
constexpr float kDialTickCooldown = 0.1f;
// Measured in notches, not radians: how near a whole count a turn must be for EvaluateTurn to
// round it outwards.
constexpr float kDialWholeNotch = 0.001f;
// The text the labels' fonts must carry for any symbol.
const char* const kDialSymbolGlyphs = "LR0123456789";

// These names both register the event fields and fire them, so the two uses must stay identical.
const char* const kCorrectSymbolEvent = "OnCorrectSymbolSet";
const char* const kIncorrectSymbolEvent = "OnIncorrectSymbolSet";
const char* const kSequenceCompletedEvent = "OnSequenceCompleted";
const char* const kWrongSequenceEvent = "OnWrongSequenceCompleted";
const char* const kSequenceCorruptedEvent = "OnSequenceCorrupted";
const char* const kSafeBlockedEvent = "OnSafeBlocked";
const char* const kClickWhenAllSetEvent = "OnClickWhenAllSet";

void AddDialEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

// An angle brought into [0, 2π); one that is no number, or too large to carry a fraction, counts as 0.
float ReduceTurn(float angle)
{
    // fmod of an infinity gives NaN, which would pass through the comparisons below, so it is
    // caught first.
    if (!std::isfinite(angle))
        return 0.0f;
    // fmod keeps the sign of the angle: -1 stays -1 and becomes about 5.283 once a turn is added.
    float reduced = std::fmod(angle, kDialTwoPi);
    if (reduced < 0.0f)
        reduced += kDialTwoPi;
    // A tiny negative angle plus a whole turn can round to the whole turn itself, which lies
    // outside the range and so reads as 0.
    return reduced < kDialTwoPi ? reduced : 0.0f;
}

// Brings a value into [0, count). The % operator keeps the sign of the value, so with a count of
// 10, -3 gives -3 and then 7, while 13 gives 3. The count must be positive.
int32_t WrapPosition(int32_t value, int32_t count)
{
    const int32_t r = value % count;
    return r < 0 ? r + count : r;
}

// A label that is not set or no longer exists is passed over, so a lock works without some or all
// of its labels.
void ShowOnLabel(const reference_ptr<CLabel>& reference, const std::string& text)
{
    if (std::shared_ptr<CLabel> label = reference.lock())
        label->SetTextKey(text);
}

// Builds the form the solutions are written in: 7 turned counterclockwise is "L7", and any other
// direction gives "R7". CNewSafeLockMinigame compares this text directly, so its format may not
// change alone.
std::string SymbolText(int32_t number, int32_t direction)
{
    return (direction == CNewSafeLockMinigame::kCounterClockwise ? "L" : "R") + std::to_string(number);
}
} // namespace

// ---- CNewSafeLockMinigame --------------------------------------------------------------------------------

bool CNewSafeLockMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CNewSafeLockMinigame;
    for (size_t i = 0; i < kSymbols; ++i)
        type->AddField(CreateElementField("", "Label" + std::to_string(i + 1), &C::m_Labels, i));
    for (size_t i = 0; i < kSymbols; ++i)
        type->AddField(CreateElementField("", "Solution" + std::to_string(i + 1), &C::m_Solutions, i));
    for (size_t i = 0; i < kPositions; ++i)
        type->AddField(CreateElementField("Left Texts", "Text" + std::to_string(i + 1), &C::m_LeftTexts, i)) |
            FieldFlags(kFieldLocalized);
    for (size_t i = 0; i < kPositions; ++i)
        type->AddField(CreateElementField("Right Texts", "Text" + std::to_string(i + 1), &C::m_RightTexts, i)) |
            FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Step sound", &C::m_StepSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("");
    type->AddField(CreateField("", "Reset sound", &C::m_ResetSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("");
    type->AddField(CreateField("", "Is locked", &C::m_IsLocked)) | FieldFlags(kFieldReadOnly);
    // Results of OnLoad, shown read-only; their names count from 0, while the labels and solutions
    // count from 1.
    for (size_t i = 0; i < kSymbols; ++i)
        type->AddField(CreateElementField("", "Solution2_" + std::to_string(i), &C::m_Solution2, i)) |
            FieldFlags(kFieldReadOnly);
    type->AddFunction(CreateFunction("Reset", &C::Reset));
    type->AddFunction(CreateFunction("ForceSolve", &C::ForceSolve));
    for (const char* event : {kCorrectSymbolEvent, kIncorrectSymbolEvent, kSequenceCompletedEvent,
                              kWrongSequenceEvent, kSequenceCorruptedEvent, kSafeBlockedEvent, kClickWhenAllSetEvent})
        AddDialEvent(type, event);
    // Progress is registered as fields, so it can arrive from outside the class; SanitizeProgress
    // brings the length and the step back into range.
    type->AddField(CreateField("", "Entered Length", &C::m_EnteredLength)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Sequence Corrupted", &C::m_SequenceCorrupted)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Current Step", &C::m_CurrentStep)) | FieldFlags(kFieldReadOnly);
    return true;
}

// The index counts from 0 and is used unchecked, so the caller must keep it below kSymbols.
void CNewSafeLockMinigame::SetLabel(int32_t index, const std::shared_ptr<CLabel>& label)
{
    m_Labels[index] = reference_ptr<CLabel>(label);
}

// Runs after loading and after each property change, because EnterSymbol and OnLoad rely on both
// values being in range.
void CNewSafeLockMinigame::SanitizeProgress()
{
    // A saved position off the dial wraps onto it; a count past the combination locks it as five would.
    m_CurrentStep = WrapPosition(m_CurrentStep, kPositions);
    m_EnteredLength = std::clamp(m_EnteredLength, 0, kSymbols);
}

void CNewSafeLockMinigame::OnLoad()
{
    CMinigameObject::OnLoad();
    SanitizeProgress();
    // The position grows as the angle falls, hence the minus sign; EvaluateTurn counts with the
    // same sign.
    SetRotation(-static_cast<float>(m_CurrentStep) * kStepAngle);
    // The signed notch counts each solution asks of the dial, kept for content that reads them.
    int32_t previous = 0;
    // An L entry counts upwards and any other entry downwards, each from the digit before it,
    // starting at 0. With ten positions, "R3" then "L5" gives 3 - 10 = -7 and then 5 - 3 = 2. A
    // repeated digit gives 0, not a full turn.
    for (int32_t k = 0; k < kSymbols; ++k)
    {
        const std::string& solution = m_Solutions[k];
        // An entry too short to hold a direction and a digit asks for no notches and leaves the
        // previous digit as it was, so the next entry counts from the last usable one.
        if (solution.size() < 2)
        {
            m_Solution2[k] = 0;
            continue;
        }
        const int32_t digit = solution[1] - '0';
        int32_t notches = digit - previous;
        if (solution[0] == 'L')
        {
            if (notches < 0)
                notches += kPositions;
        }
        else if (notches > 0)
            notches -= kPositions;
        m_Solution2[k] = notches;
        previous = digit;
    }
}

void CNewSafeLockMinigame::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    SanitizeProgress();
}

// Shared by both gestures. The start angle gives the net notches when the turn ends, while the
// running total gives its direction and the step sounds; the two totals start equal so that the
// first sound needs a full tick of turning.
void CNewSafeLockMinigame::BeginTurn()
{
    // The turn is counted on the dial's own angle, as the snap and the count read it.
    m_StartRotation = GetRotation();
    m_TurnTotal = 0.0f;
    m_LastTickTotal = 0.0f;
}

// The layer is reported even when the drag is refused. Otherwise a turn starts only on a dial at
// rest, since a reset or a snap is still moving it and the other gesture would count into the same
// totals.
void CNewSafeLockMinigame::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = GetLayer();
    if (m_Resetting || m_Rotating || m_IsLocked || m_Snapping)
        return;
    m_Dragging = true;
    // The first update measures from here, so the dial does not jump to the pointer.
    m_LastPointer = gesture.position;
    BeginTurn();
}

void CNewSafeLockMinigame::RotateStart(SDragGestureEventInfo& /*gesture*/)
{
    if (m_Resetting || m_Dragging || m_IsLocked || m_Snapping)
        return;
    m_Rotating = true;
    BeginTurn();
}

// Turns the dial by the angle the pointer swept around its centre since the last update. With the
// centre at the origin, moving from (0, 1) to (1, 0) gives 0 - π/2, a negative and so
// counterclockwise change.
void CNewSafeLockMinigame::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging || m_Snapping || m_Rotating || m_IsLocked)
        return;
    const vec2& c = GetPositionAbsolute();
    const vec2 p = m_LastPointer;
    const vec2 q = gesture.position;
    const float delta = std::atan2(p.x - c.x, p.y - c.y) - std::atan2(q.x - c.x, q.y - c.y);
    // Stored for each accepted update, even if ApplyRotation then drops the change, so the next
    // one covers only its own movement.
    m_LastPointer = q;
    ApplyRotation(delta);
}

void CNewSafeLockMinigame::RotateUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Rotating || m_Snapping || m_Dragging || m_IsLocked)
        return;
    // A rotation record carries the change since its previous update in the offset's second part.
    ApplyRotation(gesture.offset.y);
}

void CNewSafeLockMinigame::ApplyRotation(float delta)
{
    // Drops changes of half a turn or more, such as the 6.2 that results when atan2 passes from
    // 3.1 to -3.1. Written as a negated test so that NaN, which fails every comparison, is dropped
    // as well.
    if (!(std::fabs(delta) < kDialPi))
        return;
    m_TurnTotal += delta;
    // The first movement fixes this direction for the rest of the turn. It only decides the sound
    // of the snap; the direction of the symbol comes from the sign of the whole total.
    if (m_TurnDirection == 0)
    {
        if (m_TurnTotal > 0.0f)
            m_TurnDirection = kClockwise;
        else if (m_TurnTotal < 0.0f)
            m_TurnDirection = kCounterClockwise;
    }
    Rotate(delta);
}

void CNewSafeLockMinigame::ReleaseTurn()
{
    const float x = ReduceTurn(GetRotation()) / kStepAngle;
    const float up = (x - std::ceil(x)) * kStepAngle;
    const float down = (std::floor(x) - x) * kStepAngle;
    m_SnapOffset = down > up ? -down : up;
    m_Snapping = true;
    m_SnapOffsetAtRelease = m_SnapOffset;
}

// Letting go enters nothing yet: the symbol follows from EvaluateTurn once the snap has ended.
void CNewSafeLockMinigame::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragging || m_Snapping || m_Rotating || m_IsLocked)
        return;
    m_Dragging = false;
    ReleaseTurn();
}

void CNewSafeLockMinigame::RotateEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Rotating || m_Snapping || m_Dragging || m_IsLocked)
        return;
    m_Rotating = false;
    ReleaseTurn();
}

void CNewSafeLockMinigame::PlayStep()
{
    if (!m_StepSound.empty())
        FindSound(m_StepSound);
}

// Plays one frame of the way back to 0. m_ResetRemaining is signed, and its sign is the direction
// of turning.
void CNewSafeLockMinigame::StepReset(float frameTime)
{
    if (std::fabs(m_ResetRemaining) < kDialResetDone)
    {
        SetRotation(0.0f);
        m_Resetting = false;
        m_AtZero = true;
        m_ResetRemaining = 0.0f;
        return;
    }
    float step = kDialSnapSpeed * frameTime;
    // A negative or non-finite frame time moves nothing, so it cannot spoil the angle.
    if (!std::isfinite(step) || step < 0.0f)
        step = 0.0f;
    // Limited to what is left, so the dial does not swing past 0; the next frame then finds
    // nothing left and closes the reset.
    step = m_ResetRemaining > 0.0f ? std::min(step, m_ResetRemaining) : -std::min(step, -m_ResetRemaining);
    const float before = m_ResetRemaining;
    m_ResetRemaining -= step;
    // Sounds when the way left passes a whole notch: from 2.1 to 1.9 notches the truncated count
    // falls from 2 to 1. Several notches passed in one frame still make one sound.
    if (std::trunc(before / kStepAngle) != std::trunc(m_ResetRemaining / kStepAngle))
        PlayStep();
    Rotate(step);
}

void CNewSafeLockMinigame::StepSnap(float frameTime)
{
    float s = kDialSnapSpeed * frameTime;
    if (!std::isfinite(s) || s < 0.0f)
        s = 0.0f;
    // A positive offset means the dial stands past its notch and turns back; a negative one means
    // it stands short and turns on.
    if (m_SnapOffset > 0.0f)
    {
        // The last step takes exactly what is left, so the offset ends at 0 and the dial on the
        // notch.
        if (m_SnapOffset < s)
        {
            m_Snapping = false;
            s = m_SnapOffset;
        }
        m_SnapOffset -= s;
        Rotate(-s);
    }
    else
    {
        if (m_SnapOffset > -s)
        {
            m_Snapping = false;
            s = -m_SnapOffset;
        }
        m_SnapOffset += s;
        Rotate(s);
    }
    // Catches a step exactly as long as the offset, which the strict comparisons above let
    // through, and a zero offset in a frame of no length.
    if (m_SnapOffset == 0.0f)
        m_Snapping = false;
    if (!m_Snapping)
        EvaluateTurn();
    // The snap carried the dial on into the next notch the way it was turning.
    if ((m_SnapOffsetAtRelease < 0.0f && m_TurnDirection == kClockwise) ||
        (m_SnapOffsetAtRelease > 0.0f && m_TurnDirection == kCounterClockwise))
        PlayStep();
    // Cleared in the first frame of the snap, so one release plays this sound at most once.
    m_SnapOffsetAtRelease = 0.0f;
}

void CNewSafeLockMinigame::Update(float frameTime)
{
    // A reset owns the dial: until it ends, the base class update, the snap and the ticks do not
    // run.
    if (m_Resetting)
    {
        StepReset(frameTime);
        return;
    }
    CMinigameObject::Update(frameTime);
    if (m_Snapping && !m_Dragging && !m_Rotating)
        StepSnap(frameTime);
    if (m_TickCooldown > 0.0f)
        m_TickCooldown -= frameTime;
    // Measures the distance turned since the last tick in either direction: after a tick at 0.7
    // radians the next comes at about 1.33 or at 0.07. A tick that falls in the cooldown is held
    // until it ends, if the distance still suffices.
    if (m_TickCooldown <= 0.0f && std::fabs(m_LastTickTotal - m_TurnTotal) >= kDialTickAngle)
    {
        m_LastTickTotal = m_TurnTotal;
        if (!m_StepSound.empty())
        {
            FindSound(m_StepSound);
            m_TickCooldown = kDialTickCooldown;
        }
    }
}

// Turns the finished movement into a position and a symbol. The notch count is positive when the
// angle has fallen, that is, after a counterclockwise turn.
void CNewSafeLockMinigame::EvaluateTurn()
{
    float x = (m_StartRotation - GetRotation()) / kStepAngle;
    if (!std::isfinite(x))
        x = 0.0f;
    // Rounding errors leave a snapped dial slightly off a whole count, and truncation would then
    // lose a notch: 2.9995 becomes 3 and -2.9995 becomes -3, while 2.6 is later cut to 2.
    if (x > 0.0f && std::ceil(x) - x < kDialWholeNotch)
        x = std::ceil(x);
    else if (x <= 0.0f && std::floor(x) - x > -kDialWholeNotch)
        x = std::floor(x);
    // The remainder is taken before the conversion, so no turn is too large for an int.
    const float whole = std::trunc(x);
    // A dial brought back to its starting notch enters no symbol.
    if (whole != 0.0f)
    {
        // Whole turns fall out here: with ten positions 12 notches leave 2, and 10 leave 0. The
        // latter keeps the position but still enters it as a symbol.
        const int32_t r = static_cast<int32_t>(std::fmod(whole, static_cast<float>(kPositions)));
        if (r != 0)
            m_AtZero = false;
        m_CurrentStep = WrapPosition(m_CurrentStep + r, kPositions);
        if (m_CurrentStep == 0)
            m_AtZero = true;
        // The direction is that of the summed movement, not of the last one, and a total of 0
        // counts as clockwise.
        EnterSymbol(m_CurrentStep, m_TurnTotal < 0.0f ? kCounterClockwise : kClockwise);
    }
    m_TurnTotal = 0.0f;
    // The next turn ticks from its own start, not from where the last one ticked.
    m_LastTickTotal = 0.0f;
    m_TurnDirection = 0;
}

void CNewSafeLockMinigame::EnterSymbol(int32_t position, int32_t direction)
{
    if (position == kPositions)
        position = 0;
    // A full sequence takes no more symbols, which also keeps the array indexes below in range.
    if (m_EnteredLength >= kSymbols || m_EnteredLength < 0)
        return;
    const std::string symbol = SymbolText(position, direction);
    const int32_t step = m_EnteredLength;
    if (position >= 0 && position < kPositions)
    {
        // The localized texts only change what the label shows; the comparison below uses the
        // plain symbol, so translation cannot affect the solution.
        const std::string& text = (direction == kCounterClockwise ? m_LeftTexts : m_RightTexts)[position];
        ShowOnLabel(m_Labels[step], text.empty() ? symbol : text);
    }
    else
        ShowOnLabel(m_Labels[step], symbol);
    if (symbol == m_Solutions[step])
        FireActions(kCorrectSymbolEvent);
    else
    {
        // Stays set for the rest of the sequence, though a later symbol that fits its own step
        // still fires the event for a correct one.
        m_SequenceCorrupted = true;
        FireActions(kSequenceCorruptedEvent);
        FireActions(kIncorrectSymbolEvent);
    }
    ++m_EnteredLength;
    if (m_EnteredLength == kSymbols)
    {
        // The last symbol locks the dial whether the sequence is right or wrong; Reset opens it
        // again only in the latter case.
        m_IsLocked = true;
        if (m_SequenceCorrupted)
            FireActions(kWrongSequenceEvent);
        else
        {
            // Set before the event fires, so an action that calls Reset finds the lock solved and
            // leaves it as it is.
            m_Solved = true;
            FireActions(kSequenceCompletedEvent);
        }
    }
}

// Feeds the solution through EnterSymbol, so labels, events and locking follow as if it were
// entered by hand. The progress must be cleared first, since each symbol is compared with the step
// it falls on. The dial itself does not turn.
void CNewSafeLockMinigame::ForceSolve()
{
    m_EnteredLength = 0;
    m_SequenceCorrupted = false;
    for (const std::string& solution : m_Solutions)
    {
        if (solution.size() != 2)
            continue;
        int32_t number = 0;
        if (!ParseInt(solution.c_str() + 1, 1, number))
            number = 0;
        // "L7" arrives here as 7 and counterclockwise, from which EnterSymbol builds the same "L7"
        // again.
        EnterSymbol(number, solution[0] == 'L' ? kCounterClockwise : kClockwise);
    }
}

// Clears the progress at once and leaves the turning back to Update. A solved lock is not reset.
void CNewSafeLockMinigame::Reset()
{
    if (m_Solved)
        return;
    if (!m_AtZero && !m_ResetSound.empty() && m_CurrentStep != 0)
    {
        TV_LOG_INFO(1, "%s", "#### RESET SOUND");
        FindSound(m_ResetSound);
    }
    const float z = ReduceTurn(GetRotation());
    // Takes the shorter way to 0: an angle of 1 turns by -1, and an angle of 5 turns on by about
    // 1.283.
    m_ResetRemaining = z < kDialPi ? -z : kDialTwoPi - z;
    m_Resetting = true;
    m_TurnDirection = 0;
    m_CurrentStep = 0;
    m_EnteredLength = 0;
    for (const reference_ptr<CLabel>& label : m_Labels)
        ShowOnLabel(label, std::string());
    m_Snapping = false;
    m_TurnTotal = 0.0f;
    m_Dragging = false;
    m_Rotating = false;
    m_SequenceCorrupted = false;
    m_IsLocked = false;
    m_SnapOffset = 0.0f;
    // Already counts as at zero while the dial is still turning back, so a second call does not
    // repeat the sound.
    m_AtZero = true;
}

void CNewSafeLockMinigame::FastForward()
{
    CPanel::FastForward();
    // Leaves the same state as the last step of StepReset, without waiting for the frames between.
    if (m_Resetting)
    {
        SetRotation(0.0f);
        m_ResetRemaining = 0.0f;
        m_Resetting = false;
        m_AtZero = true;
    }
    if (m_Snapping)
    {
        m_SnapOffset = 0.0f;
        m_Snapping = false;
        EvaluateTurn();
    }
}

// A snap counts as a running animation because its symbol is not entered until it ends.
bool CNewSafeLockMinigame::IsAnimating(float& remaining)
{
    return m_Snapping || CPanel::IsAnimating(remaining);
}

void CNewSafeLockMinigame::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    // Labels may share a font; each font is reported once, with the symbol glyphs and every
    // non-empty text, because any label can come to show any of them.
    std::vector<std::string> fonts;
    for (const reference_ptr<CLabel>& reference : m_Labels)
    {
        std::shared_ptr<CLabel> label = reference.lock();
        if (!label || std::find(fonts.begin(), fonts.end(), label->GetFontName()) != fonts.end())
            continue;
        fonts.push_back(label->GetFontName());
        collector.emplace_back(label->GetFontName(), kDialSymbolGlyphs);
        for (const std::string* texts : {m_LeftTexts, m_RightTexts})
        {
            for (int32_t i = 0; i < kPositions; ++i)
            {
                if (!texts[i].empty())
                    collector.emplace_back(label->GetFontName(), texts[i]);
            }
        }
    }
}

// Goes straight to the handling in CWidget, past that of CMinigameObject.
void CNewSafeLockMinigame::FireMouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonDown(button, position);
}

void CNewSafeLockMinigame::FireClickEvents(int32_t kind, const vec2& position)
{
    CMinigameObject::FireClickEvents(kind, position);
    // The lock is set once the last symbol is in, so this also fires after a wrong sequence until
    // it is reset.
    if (m_IsLocked)
        FireActions(kClickWhenAllSetEvent);
}

// Both gestures must be announced: dragging feeds the Drag methods and rotation the Rotate
// methods.
void CNewSafeLockMinigame::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_ROTATION);
}

// ---- CSafeLock -------------------------------------------------------------------------------------------

bool CSafeLock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSafeLock;
    for (size_t i = 0; i < kSymbols; ++i)
        type->AddField(CreateElementField("", "Label" + std::to_string(i + 1), &C::m_Labels, i));
    // Plain numbers here, without a direction: the first turn's direction is a field of its own,
    // and later turns alternate.
    for (size_t i = 0; i < kSymbols; ++i)
        type->AddField(CreateElementField("", "Solution" + std::to_string(i + 1), &C::m_Solutions, i));
    type->AddField(CreateField("", "Step sound", &C::m_StepSound));
    type->AddField(SetFieldFlags(CreateField("", "FirstRotation", &C::m_FirstRotation), kFieldPickedFromList));
    type->AddFunction(CreateFunction("Reset", &C::Reset));
    for (const char* event : {kCorrectSymbolEvent, kIncorrectSymbolEvent, kSequenceCompletedEvent,
                              kSequenceCorruptedEvent})
        AddDialEvent(type, event);
    return true;
}

void CSafeLock::SetLabel(int32_t index, const std::shared_ptr<CLabel>& label)
{
    m_Labels[index] = reference_ptr<CLabel>(label);
}

void CSafeLock::OnLoad()
{
    CMinigameObject::OnLoad();
    m_RotationValue = ReduceTurn(GetRotationAbsolute());
}

void CSafeLock::FireMouseButtonDown(int32_t button, const vec2& position)
{
    CWidget::FireMouseButtonDown(button, position);
    if (button != kHoldButton)
        return;
    m_Held = true;
    // Update reads the pointer from the input service, so the start is taken there too where
    // possible, and the first step compares like with like.
    if (const std::shared_ptr<IInput>& input = SceneServices().m_Input)
        m_LastPointer = input->GetPointerPosition();
    else
        m_LastPointer = position;
}

void CSafeLock::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    const std::shared_ptr<IInput>& input = SceneServices().m_Input;
    if (!input)
        return;
    if (m_Held && input->WasKeyReleased(kHoldButton))
    {
        m_Held = false;
        // The angle summed while dragging may lie between notches; it restarts from the one shown,
        // so no remainder carries into the next turn.
        m_RotationValue = ReduceTurn(GetRotation());
        // A press without any turn still enters a symbol and needs a direction for it.
        if (m_Direction == 0)
            m_Direction = kCounterClockwise;
        // The number runs against the notch index: with ten notches, index 3 enters 7. Index 0
        // gives kNotches, which EnterSymbol reads as 0.
        EnterSymbol(kNotches - m_Position, m_Direction);
        return;
    }
    if (!m_Held)
        return;
    const vec2 m = input->GetPointerPosition();
    const vec2& c = GetPositionAbsolute();
    const vec2 from = m_LastPointer - c;
    const vec2 to = m - c;
    m_LastPointer = m;
    // A pointer exactly on the centre has no angle, so this step is passed over; the stored
    // pointer has already moved on.
    if ((from.x == 0.0f && from.y == 0.0f) || (to.x == 0.0f && to.y == 0.0f))
        return;
    vec2 u;
    vec2 v;
    vec2::GetNormalized(u, from);
    vec2::GetNormalized(v, to);
    // Opposite sides of the seam give almost a full turn: from 3.1 to -3.1 this is 6.2, corrected
    // below to about -0.083.
    float w = std::atan2(u.x, u.y) - std::atan2(v.x, v.y);
    // A step across the seam of the angle above the centre is the short step it really is.
    if (w > kDialPi)
        w -= kDialTwoPi;
    else if (w < -kDialPi)
        w += kDialTwoPi;
    if (m_Direction == 0)
    {
        if (w < 0.0f)
            m_Direction = kCounterClockwise;
        else if (w > 0.0f)
            m_Direction = kClockwise;
    }
    // Movement against the fixed direction is ignored, so the dial turns one way only until
    // release. Small steps add up in the unsnapped angle; added to the snapped one, a slow drag
    // would never reach the next notch.
    if ((w < 0.0f && m_Direction == kCounterClockwise) || (w > 0.0f && m_Direction == kClockwise))
    {
        m_RotationValue += w;
        SnapToNotch();
    }
}

void CSafeLock::SnapToNotch()
{
    m_RotationValue = ReduceTurn(m_RotationValue);
    const float notch = kDialTwoPi / static_cast<float>(kNotches);
    // Larger than half a notch, the farthest an angle can be from its nearest one, so some notch
    // is always chosen.
    float best = 5.0f;
    int32_t index = 0;
    // Notch 0 is tried at a whole turn too, so an angle just short of it shows 0 rather than 9.
    for (int32_t i = 0; i <= kNotches; ++i)
    {
        // With ten notches an angle of 6.2 is 0.545 from notch 9 but 0.083 from the whole turn,
        // and so becomes notch 0.
        const float distance = std::fabs(m_RotationValue - notch * static_cast<float>(i));
        if (distance < best)
        {
            best = distance;
            index = i % kNotches;
        }
    }
    SetRotation(notch * static_cast<float>(index));
    // Called for each accepted movement, so the sound is tied to a change of notch.
    if (index != m_Position && !m_StepSound.empty())
        FindSound(m_StepSound);
    m_Position = index;
}

void CSafeLock::EnterSymbol(int32_t number, int32_t direction)
{
    if (number == kNotches)
        number = 0;
    if (m_Entered >= kSymbols)
        return;
    const int32_t step = m_Entered;
    ShowOnLabel(m_Labels[step], SymbolText(number, direction));
    // Only the first symbol needs its direction checked, since the alternation set at the end of
    // this method fixes the later ones.
    if (step == 0 && direction != m_FirstRotation)
    {
        m_Corrupted = true;
        FireActions(kSequenceCorruptedEvent);
    }
    // Once corrupted, every further symbol counts as incorrect, even one with the right number,
    // and the corruption event does not fire again.
    if (m_Corrupted)
        FireActions(kIncorrectSymbolEvent);
    else if (number != m_Solutions[step])
    {
        m_Corrupted = true;
        FireActions(kSequenceCorruptedEvent);
        FireActions(kIncorrectSymbolEvent);
    }
    else
        FireActions(kCorrectSymbolEvent);
    ++m_Entered;
    if (m_Entered == kSymbols && !m_Corrupted)
        FireActions(kSequenceCompletedEvent);
    // The next turn must go the opposite way; Update ignores movement in any other direction.
    m_Direction = direction == kCounterClockwise ? kClockwise : kCounterClockwise;
}

// Jumps back to 0 without turning, even after a completed sequence. The direction becomes open
// again, so the next movement chooses it, and the summed angle must be cleared along with the
// shown one or the next movement would continue from the old place.
void CSafeLock::Reset()
{
    m_Direction = 0;
    SetRotation(0.0f);
    m_RotationValue = 0.0f;
    m_Position = 0;
    m_Entered = 0;
    for (const reference_ptr<CLabel>& label : m_Labels)
        ShowOnLabel(label, std::string());
    m_Corrupted = false;
}
} // namespace Tovra
