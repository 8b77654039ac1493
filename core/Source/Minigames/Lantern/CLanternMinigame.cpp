/*
 * Runs a puzzle of rotating pieces that is won once all of them stand at position 0. A piece keeps
 * two things in step: a position, counted in steps from home, and its drawn angle. Clicks queue
 * one step that the piece's Update plays out, while drags turn it freely and then snap it to the
 * nearest step. The minigame gathers the pieces on load, scrambles them once, checks the positions
 * each frame while running, and on a skip queues the turns that bring them home.
 */
#include "core/Source/Minigames/Lantern/CLanternMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLanternPart, 0)
TV_RTTI_IMPLEMENT(CLanternMinigame, 0)

namespace
{
constexpr float kLanternPi = 3.1415927f;
// Enter and leave have to write the same cursor level, otherwise leaving would act on a different
// one than entering did.
constexpr int32_t kLanternCursorLevel = 6;
} // namespace

// ---- CLanternPart ----------------------------------------------------------------------------------------

bool CLanternPart::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLanternPart;
    type->AddField(CreateField("", "States count", &C::m_StatesCount)) | FieldDescription("Rotation states");
    type->AddField(CreateField("", "Rotate speed", &C::m_RotateSpeed)) |
        FieldDescription("Rotation speed expressed in degrees per second");
    // Steps away from home; 0 counts as solved. After a drag it may be negative, down to one less
    // than the count.
    type->AddField(CreateField("", "Current position", &C::m_CurrentPosition)) | FieldFlags(kFieldReadOnly);
    // Radians still to turn, not the angle shown. Above 0 it also marks the piece as busy, which
    // blocks new steps.
    type->AddField(CreateField("", "Current rotate", &C::m_CurrentRotate)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Initial Pos", &C::m_InitialPos)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Over cursor", &C::m_OverCursor));
    type->AddFunction(CreateFunction("TurnOneStep", &C::TurnOneStep));
    return true;
}

std::shared_ptr<CLanternMinigame> CLanternPart::GetMinigame()
{
    return FindCachedAncestor(*this, m_Minigame);
}

// The common gate of clicks, scripted steps and the start, update and end of a drag: null means
// the gesture is to be ignored. DragCancel does not pass through it, so a cancelled drag still
// restores the angle.
std::shared_ptr<CLanternMinigame> CLanternPart::PlayableMinigame()
{
    std::shared_ptr<CLanternMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsInteractive() || minigame->IsFinished())
        return nullptr;
    return minigame;
}

// While the snap runs the drawn angle lags behind the position DragEnd has already stored, so
// clicks and TurnOneStep are refused until it ends. An expired weak pointer counts as no snap.
bool CLanternPart::IsSnapping() const
{
    const std::shared_ptr<CRotator> snap = m_Snap.lock();
    return snap && !snap->IsFinished();
}

// With 4 states, 2 becomes 3, while 3 and a saved 7 both become 0. A -1 left by a drag becomes 0
// too, which is the right neighbour.
void CLanternPart::StepPosition()
{
    // Compared before the step, so that a saved position at the range's end cannot run over.
    m_CurrentPosition = m_CurrentPosition >= GetStatesCount() - 1 ? 0 : m_CurrentPosition + 1;
}

// Lands a pending turn at once. However large the remainder, the position moves by a single step;
// SkipGame relies on this when it queues several steps as one turn.
void CLanternPart::CompleteRotation()
{
    // Written as "not above 0" so that a saved remainder of no number ends too.
    if (!(m_CurrentRotate > 0.0f))
    {
        m_CurrentRotate = 0.0f;
        return;
    }
    StepPosition();
    Rotate(std::isfinite(m_CurrentRotate) ? m_CurrentRotate : 0.0f);
    m_CurrentRotate = 0.0f;
}

void CLanternPart::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (m_HighlightTimer > 0.0f)
    {
        m_HighlightTimer -= frameTime;
        if (!(m_HighlightTimer > 0.0f))
        {
            EndHighlighter(false);
            m_HighlightTimer = 0.0f;
        }
    }
    if (!(m_CurrentRotate > 0.0f))
        return;
    // Degrees per second to radians for this frame: 90 degrees per second over 0.1 s gives 9
    // degrees, about 0.157.
    float step = m_RotateSpeed * kLanternPi / 180.0f * frameTime;
    // A speed of none (or of no number, or backwards) would hold the turn, and the lantern, for ever: such
    // a piece lands at once.
    if (!std::isfinite(step) || !(m_RotateSpeed > 0.0f) || !std::isfinite(m_CurrentRotate))
    {
        CompleteRotation();
        return;
    }
    if (step < 0.0f)
        return;
    // Clamped to what is left, so the piece stops exactly on its step instead of overshooting on a
    // long frame.
    if (step > m_CurrentRotate)
        step = m_CurrentRotate;
    m_CurrentRotate -= step;
    // The position changes on landing, not on the click, so the puzzle cannot count as solved
    // while the last clicked piece is still turning.
    if (!(m_CurrentRotate > 0.0f))
    {
        m_CurrentRotate = 0.0f;
        StepPosition();
    }
    Rotate(step);
}

void CLanternPart::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    const std::shared_ptr<CLanternMinigame> minigame = PlayableMinigame();
    if (!minigame || IsSnapping() || (kind != CLICK_LEFT && kind != CLICK_TOUCH))
        return;
    // The highlight is restarted before the turn is attempted, so a click on a piece already
    // turning still lights it although no second step is queued.
    if (minigame->GetClickHighlightTime() > 0.0f)
    {
        StartHighlight(false);
        m_HighlightTimer = minigame->GetClickHighlightTime();
        MoveDownToLast();
    }
    StartStepTurn(*minigame);
}

// Queues one step and returns false if one is still pending; clicks do not pile up. With 4 states
// the queued angle is a quarter turn, about 1.571.
bool CLanternPart::StartStepTurn(CLanternMinigame& minigame)
{
    if (m_CurrentRotate > 0.0f)
        return false;
    m_CurrentRotate = kTwoPi / static_cast<float>(GetStatesCount());
    if (minigame.PlaysSoundOnClick())
        minigame.PlayRotationSound();
    return true;
}

void CLanternPart::TurnOneStep()
{
    const std::shared_ptr<CLanternMinigame> minigame = PlayableMinigame();
    if (!minigame || IsSnapping())
        return;
    StartStepTurn(*minigame);
}

// Angle swept around the piece's centre from the point where the drag began to the pointer. It
// needs the start point stored by DragStart.
float CLanternPart::DragAngle(const vec2& pointer)
{
    const vec2 centre = GetPositionAbsolute();
    return vec2::GetAngleTo(m_DragStartPoint - centre, pointer - centre);
}

void CLanternPart::DragStart(SDragGestureEventInfo& gesture)
{
    const std::shared_ptr<CLanternMinigame> minigame = PlayableMinigame();
    if (!minigame)
        return;
    // A running snap or step is landed first, so that the start angle saved below agrees with the
    // position. Otherwise the leftover motion would go on turning the piece under the pointer.
    if (const std::shared_ptr<CRotator> snap = m_Snap.lock(); snap && !snap->IsFinished())
        snap->Complete();
    if (m_CurrentRotate > 0.0f)
        CompleteRotation();
    CPanel::DragStart(gesture);
    const float angle = GetRotation();
    // Wrapped into one turn from 0 up: -90 degrees gives -90 + 360 = 270.
    m_DragStartAngle = std::isfinite(angle) ? angle - std::floor(angle / kTwoPi) * kTwoPi : 0.0f;
    m_DragStartPoint = gesture.position;
    minigame->PlayRotationSound();
    StartHighlight(false);
}

void CLanternPart::DragUpdate(SDragGestureEventInfo& gesture)
{
    const std::shared_ptr<CLanternMinigame> minigame = PlayableMinigame();
    if (!minigame)
        return;
    // Set from the start angle rather than added to the current one, so rounding errors do not
    // build up over a long drag.
    SetRotation(m_DragStartAngle + DragAngle(gesture.position));
    minigame->PlayRotationSound();
}

void CLanternPart::DragEnd(SDragGestureEventInfo& gesture)
{
    const std::shared_ptr<CLanternMinigame> minigame = PlayableMinigame();
    if (!minigame)
        return;
    const int32_t n = GetStatesCount();
    const float delta = DragAngle(gesture.position);
    // With 4 states a step is 90 degrees: a drag of 100 gives floor(145 / 90) = 1, and one of -100
    // gives floor(-55 / 90) = -1.
    const float step = kTwoPi / static_cast<float>(n);
    // The drag rounded to the nearest whole number of steps, halves up.
    // At most half a turn either way: a whole number of steps that fits any count.
    const int64_t k = static_cast<int64_t>(std::floor((delta + kTwoPi / (2.0f * static_cast<float>(n))) / step));
    // The truncating remainder may be negative: it stays congruent to the angle and is 0 only at home.
    m_CurrentPosition = static_cast<int32_t>((static_cast<int64_t>(m_CurrentPosition) + k) % n);
    const float target = static_cast<float>(m_CurrentPosition) * step;
    float angle = GetRotation();
    if (!std::isfinite(angle))
        angle = 0.0f;
    // Brings the angle into 0 to one full turn, so that a single correction of the difference
    // below is enough: 400 degrees becomes 40, -100 becomes 260.
    if (angle > kTwoPi)
        angle -= std::floor(angle / kTwoPi) * kTwoPi;
    else if (angle < 0.0f)
        angle += std::ceil(-angle / kTwoPi) * kTwoPi;
    SetRotation(angle);
    // The snap takes the short way round.
    float diff = target - angle;
    // From home with 4 states, a drag of -100 degrees leaves position -1, target -90 and angle
    // 260. The difference of -350 becomes 10, and the piece settles at 270, the same place as -90.
    if (diff > kLanternPi)
        diff -= kTwoPi;
    else if (diff < -kLanternPi)
        diff += kTwoPi;
    m_Snap = minigame->AddRotator(GetSelfAs<CHierarchyObject2D>(), diff, kSnapSeconds, 0.0f);
    m_DragStartAngle = 0.0f;
    m_DragStartPoint = vec2{0.0f, 0.0f};
    minigame->PlayRotationSound();
    EndHighlighter(false);
}

void CLanternPart::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    // The position is not touched until DragEnd, so restoring the angle is all a cancel needs.
    SetRotation(m_DragStartAngle);
    m_DragStartAngle = 0.0f;
    m_DragStartPoint = vec2{0.0f, 0.0f};
    EndHighlighter(false);
}

void CLanternPart::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    if (m_OverCursor != 0)
        if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
            cursor->SetCursor(kLanternCursorLevel, m_OverCursor);
}

void CLanternPart::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    if (m_OverCursor != 0)
        if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
            cursor->SetCursor(kLanternCursorLevel, std::string());
}

void CLanternPart::GetExpectedGestures(std::set<int32_t>& gestures)
{
    // Asks for the minigame without the playable test: the drag is announced even while play is
    // blocked, and the handlers turn it down themselves.
    if (const std::shared_ptr<CLanternMinigame> minigame = GetMinigame(); minigame && minigame->IsDragRotateAllowed())
        gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

// ---- CLanternMinigame ------------------------------------------------------------------------------------

bool CLanternMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLanternMinigame;
    type->AddField(CreateField("", "Rotation sound", &C::m_RotationSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) | FieldDescription("Sound played when object is rotated");
    type->AddField(CreateField("", "Sound length", &C::m_SoundLength)) |
        FieldDescription("The shortest time between two starts of the rotation sound, in seconds.");
    type->AddField(CreateField("", "Play sound on click", &C::m_PlaySoundOnClick)) |
        FieldDescription("The rotation sound always plays while a part is dragged; when set it also plays when a "
                         "part is clicked.");
    type->AddField(CreateField("", "Drag Rotate Allowed", &C::m_DragRotateAllowed)) |
        FieldDescription("When set to true 'Part' elements can be rotated using drag.");
    type->AddField(CreateField("", "On Click Highlight Time", &C::m_ClickHighlightTime)) |
        FieldDescription("Length (in seconds) of highlight used to signalize click/tap");
    type->AddField(CreateField("", "Is loaded", &C::m_IsLoaded)) | FieldFlags(kFieldReadOnly);
    return true;
}

// Walks the tree depth first and appends to the list, going on below a piece as well, so pieces
// nested in other pieces are found.
void CLanternMinigame::CollectParts(const std::shared_ptr<CHierarchyObject>& object,
                                    std::vector<std::shared_ptr<CLanternPart>>& parts)
{
    if (!object)
        return;
    if (std::shared_ptr<CLanternPart> part = DynamicCast<CLanternPart>(object))
        parts.push_back(std::move(part));
    for (uint32_t i = 0; i < object->GetChildCount(); ++i)
        CollectParts(object->GetChild(i), parts);
}

// Judges positions, not angles: a dragged piece counts from its release, while its snap may still
// be running. An empty list counts as solved, so Update tests for that beforehand.
bool CLanternMinigame::IsSolved() const
{
    for (const std::shared_ptr<CLanternPart>& part : m_Parts)
        if (part->GetCurrentPosition() != 0)
            return false;
    return true;
}

bool CLanternMinigame::IsAnyPartRotating(const void* /*unused*/) const
{
    for (const std::shared_ptr<CLanternPart>& part : m_Parts)
        if (part->GetCurrentRotate() > 0.0f)
            return true;
    return false;
}

void CLanternMinigame::PlayRotationSound()
{
    // Drags ask for the sound on every update; the timer thins this out to one start per sound
    // length.
    if (m_RotationSound.empty() || !(m_SoundTimer > m_SoundLength))
        return;
    FindSound(m_RotationSound);
    m_SoundTimer = 0.0f;
}

bool CLanternMinigame::IsAnimating(float& remaining)
{
    // Returns without writing the remaining time, so in this case the caller's value stays as it
    // was.
    if (IsAnyPartRotating())
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CLanternMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    for (const std::shared_ptr<CLanternPart>& part : m_Parts)
        part->CompleteRotation();
}

void CLanternMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // One frame time of no number would stick in the sum and make the comparison in
    // PlayRotationSound fail from then on.
    if (std::isfinite(frameTime))
        m_SoundTimer += frameTime;
    if (!IsRunning() || IsFinished() || m_Parts.empty() || !IsSolved())
        return;
    // The empty list makes the test above return on later frames, so the win is reported once from
    // here.
    m_Parts.clear();
    FinishGame();
}

void CLanternMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    CollectParts(GetSelfAs<CHierarchyObject>(), m_Parts);
}

void CLanternMinigame::FinishGame()
{
    for (const std::shared_ptr<CLanternPart>& part : m_Parts)
        part->SetNoInput(true);
    CBaseMinigame::FinishGame();
}

void CLanternMinigame::InitializeGame()
{
    CBaseMinigame::InitializeGame();
    // A game already scrambled keeps its pieces where they are.
    if (m_IsLoaded)
        return;
    for (const std::shared_ptr<CLanternPart>& part : m_Parts)
    {
        const int32_t n = part->GetStatesCount();
        const double f = static_cast<double>(NiloRand() % 10000) / 10000.0;
        // The added 1 keeps home out of the draw, so no piece with two or more states starts
        // solved. With 4 states, f = 0.5 gives int(1.5) + 1 = 2, half a turn.
        const int32_t position = static_cast<int32_t>(static_cast<double>(n - 1) * f) + 1;
        part->SetCurrentPosition(position);
        const float angle = static_cast<float>(position) * CLanternPart::kTwoPi / static_cast<float>(n);
        part->SetInitialPos(angle);
        part->SetRotation(angle);
    }
    m_IsLoaded = true;
}

void CLanternMinigame::SkipGame()
{
    // A drag's snap still running lands first, so that each piece's angle matches its position again.
    GetAnimators().CompleteAll();
    for (const std::shared_ptr<CLanternPart>& part : m_Parts)
        part->CompleteRotation();
    for (const std::shared_ptr<CLanternPart>& part : m_Parts)
    {
        const int32_t n = part->GetStatesCount();
        // A saved position past the count still names its step.
        const int32_t p = part->GetCurrentPosition() % n;
        // A position equal to the count, such as 4 of 4, is home as well and is rewritten as 0,
        // the value IsSolved looks for.
        if (p == 0)
        {
            part->SetCurrentPosition(0);
            continue;
        }
        // The whole way home is queued as one turn that counts as a single step, so the position
        // is set just before the wrap. With 4 states and p = 1, three quarter turns are queued and
        // landing takes 3 to 0. A p of -1 queues five, which also ends at home.
        part->SetCurrentPosition(n - 1);
        part->SetCurrentRotate(CLanternPart::kTwoPi / static_cast<float>(n) *
                               static_cast<float>(static_cast<int64_t>(n) - p));
    }
    // The pieces are still turning here; FinishGame shuts off their input, and IsAnimating stays
    // true until they land.
    FinishGame();
}
} // namespace Tovra
