/*
 * Runs a puzzle of five-armed pieces that turn in fifths, with notifiers showing the gems at their
 * connections. A tap moves m_TargetGem one step and CStarfishObject::Update turns the piece until
 * m_CurrentGem catches up; a drag follows the pointer, sets both states together and ends in a
 * short snap. Each change of state fires a trigger on which the notifiers fade from the old
 * picture to the new. Once a piece settles, the board refreshes the notifiers and then compares
 * their pictures in three pairs, in that order, because the test reads the pictures and not the
 * states. When all three pairs match, the game finishes.
 */
#include "core/Source/Minigames/Starfish/CStarfishMinigame.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CStarfishNotifier, 0)
TV_RTTI_IMPLEMENT(CStarfishObject, 0)
TV_RTTI_IMPLEMENT(CStarfishMinigame, 0)

namespace
{
const char* const kStateChangedTrigger = "OnStateChanged";
const char* const kRotationStartedEvent = "OnRotationStarted";
const char* const kRotationFinishedEvent = "OnRotationFinished";
const char* const kMatchGainedEvent = "OnMatchGained";
const char* const kMatchLostEvent = "OnMatchLost";
const char* const kFadeStartFunction = "FadeStart";
constexpr float kStarfishPi = 3.1415927f;
// A tap turn lasts between a few frames and a minute, so that no value of the field holds the board for ever.
constexpr float kStarfishShortestTurn = 0.01f;
constexpr float kStarfishLongestTurn = 60.0f;

SFieldHandle s_StarfishRotationTimeField;
SFieldHandle s_StarfishSoundLengthField;

void AddStarfishActions(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
}

// Into 0 to 4, also from the far ends of the range.
int32_t StarfishWrap(int64_t state)
{
    // The remainder keeps the sign of a negative state, hence the added turn: -1 gives -1, then 4,
    // and 7 gives 2, then 7, then 2 again. The wide parameter lets callers subtract without
    // overflow.
    return static_cast<int32_t>(((state % CStarfishObject::kArms) + CStarfishObject::kArms) % CStarfishObject::kArms);
}
} // namespace

// ---- CStarfishNotifier -----------------------------------------------------------------------------------

bool CStarfishNotifier::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CStarfishNotifier;
    type->AddField(CreateField("", "Starfish object", &C::m_StarfishObject));
    type->AddField(CreateField("", "Starfish connection", &C::m_StarfishConnection));
    type->AddField(CreateField("", "is_fading", &C::m_IsFading)) | FieldFlags(kFieldReadOnly);
    AddStarfishActions(type, kMatchGainedEvent);
    AddStarfishActions(type, kMatchLostEvent);
    type->AddFunction(CreateFunction(kFadeStartFunction, &C::FadeStart));
    return true;
}

void CStarfishNotifier::SetPiece(const std::shared_ptr<CStarfishObject>& piece, int32_t connection)
{
    m_StarfishObject.Set(piece);
    m_StarfishConnection = connection;
}

std::string CStarfishNotifier::GemOfPiece(bool target) const
{
    std::shared_ptr<CStarfishObject> piece = m_StarfishObject.lock();
    if (!piece)
        return std::string();
    // Connection 0 is the first one; any other value means the second.
    if (m_StarfishConnection == 0)
        return target ? piece->GetFirstConnectionTargetGem() : piece->GetFirstConnectionGem();
    return target ? piece->GetSecondConnectionTargetGem() : piece->GetSecondConnectionGem();
}

void CStarfishNotifier::RefreshTexture()
{
    // Without a piece the picture is left as it is rather than emptied.
    if (m_StarfishObject.lock())
        SetTexture(GemOfPiece(false));
}

void CStarfishNotifier::SetMatched(bool matched)
{
    // The actions run only when the match changes, so repeated tests with the same outcome stay
    // quiet.
    if (matched == m_Matched)
        return;
    m_Matched = matched;
    FireActions(matched ? kMatchGainedEvent : kMatchLostEvent);
}

void CStarfishNotifier::FadeStart()
{
    if (!m_StarfishObject.lock())
        return;
    // A fade still running is closed first. Otherwise its picture might never be swapped and the
    // new fade would start from a half-transparent panel.
    FinishFade();
    m_FadeTimer = 0.0f;
    m_IsFading = true;
    m_Swapped = false;
}

void CStarfishNotifier::FinishFade()
{
    if (!m_IsFading)
        return;
    // A fade cut short before its middle still has to change the picture; after the middle only
    // the alpha is left to restore.
    if (!m_Swapped)
    {
        if (m_StarfishObject.lock())
            SetTexture(GemOfPiece(true));
        m_Swapped = true;
    }
    SetAlpha(1.0f);
    m_IsFading = false;
}

void CStarfishNotifier::OnLoad()
{
    CPanel::OnLoad();
    RefreshTexture();
    if (m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly())
        return;
    // The unique connection keeps a repeated load from starting the fade twice for one change of
    // state.
    if (std::shared_ptr<CStarfishObject> piece = m_StarfishObject.lock())
        piece->ConnectUniqueTriggerTo(kStateChangedTrigger, this, kFadeStartFunction);
}

void CStarfishNotifier::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_IsFading)
        return;
    std::shared_ptr<CStarfishObject> piece = m_StarfishObject.lock();
    if (!piece)
    {
        // The piece went mid-fade: nothing to fade towards, the picture stays and shows fully.
        m_IsFading = false;
        SetAlpha(1.0f);
        return;
    }
    if (std::isfinite(frameTime) && frameTime > 0.0f)
        m_FadeTimer += frameTime;
    const float turn = piece->GetRotationTime();
    // The fade lasts as long as a tap turn: out over the first half, in over the second. With a
    // turn of 1 second, alpha is 0.5 at 0.25, 0 at 0.5, where the picture changes, and 0.5 again
    // at 0.75.
    const float half = turn * 0.5f;
    float alpha = 1.0f;
    if (m_FadeTimer < half)
        alpha = 1.0f - m_FadeTimer / half;
    else
    {
        if (m_FadeTimer > turn)
        {
            // The timer is held at the full turn so that the last alpha comes out as exactly 1.
            m_IsFading = false;
            m_FadeTimer = turn;
        }
        // Tested apart from the timer, so a single long frame that jumps over the middle still
        // changes the picture.
        if (!m_Swapped)
        {
            SetTexture(GemOfPiece(true));
            m_Swapped = true;
        }
        alpha = (m_FadeTimer - half) / half;
    }
    SetAlpha(alpha);
}

// ---- CStarfishObject -------------------------------------------------------------------------------------

bool CStarfishObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CStarfishObject;
    type->AddField(CreateField("", "current_gem", &C::m_CurrentGem)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "target_gem", &C::m_TargetGem)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "State element", &C::m_StateElement));
    type->AddField(CreateField("", "base_rotation", &C::m_BaseRotation)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "current_rot_time", &C::m_CurrentRotTime)) | FieldFlags(kFieldReadOnly);
    // The handle lets OnPropertyChange bring an edited time back into range.
    s_StarfishRotationTimeField.Set(type->AddField(CreateField("", "Rotation time", &C::m_RotationTime)));
    const char* const names[] = {"First gem", "Second gem", "Third gem", "Fourth gem", "Fifth gem"};
    // Matched to the names above by position, so both lists must keep the same order.
    std::string C::* const gems[] = {&C::m_FirstGem, &C::m_SecondGem, &C::m_ThirdGem, &C::m_FourthGem,
                                     &C::m_FifthGem};
    for (int32_t i = 0; i < kArms; ++i)
        type->AddField(CreateField("", names[i], gems[i])) | FieldFlags(kFieldFileName) |
            FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Solution gem", &C::m_SolutionGem));
    type->AddField(CreateField("", "First connection", &C::m_FirstConnection));
    type->AddField(CreateField("", "Second connection", &C::m_SecondConnection));
    type->AddField(CreateField("", "Initial state", &C::m_InitialState));
    type->AddField(CreateField("", "initialized_starfish", &C::m_Initialized));
    AddStarfishActions(type, kRotationStartedEvent);
    AddStarfishActions(type, kRotationFinishedEvent);
    type->AddTrigger(CreateTriggerDef(kStateChangedTrigger));
    return true;
}

void CStarfishObject::SetGems(const std::vector<std::string>& gems)
{
    std::string* const fields[] = {&m_FirstGem, &m_SecondGem, &m_ThirdGem, &m_FourthGem, &m_FifthGem};
    // Five fields are always written: a list of three empties the last two, and entries past the
    // fifth are ignored.
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = i < gems.size() ? gems[i] : std::string();
}

std::shared_ptr<CStarfishMinigame> CStarfishObject::GetMinigame()
{
    if (std::shared_ptr<CStarfishMinigame> cached = m_Minigame.lock())
        return cached;
    // Only the direct parent counts as the board. When there is none, the cache stays empty and
    // the next call looks again.
    std::shared_ptr<CStarfishMinigame> parent = DynamicCast<CStarfishMinigame>(GetParent());
    m_Minigame = parent;
    return parent;
}

bool CStarfishObject::BoardRuns()
{
    std::shared_ptr<CStarfishMinigame> board = GetMinigame();
    return board && board->IsActive();
}

bool CStarfishObject::IsRotating() const
{
    // Covers both kinds of movement: a tap turn keeps the two states apart, while after a drag
    // they are equal and only the snap shows that the piece still moves. A held drag by itself
    // does not count.
    if (m_TargetGem != m_CurrentGem)
        return true;
    std::shared_ptr<CForwarder> snap = m_Snap.lock();
    return snap && !snap->IsFinished();
}

float CStarfishObject::StateToAngle(int32_t state) const
{
    return m_BaseRotation + kStep * static_cast<float>(StarfishWrap(state));
}

int32_t CStarfishObject::AngleToState(float angle) const
{
    float d = angle - m_BaseRotation;
    // An angle that is no number cannot be rounded to a state, so the base state stands in.
    if (!std::isfinite(d))
        return 0;
    // Into one turn first: whole turns added to a far angle would lose it in the float's rounding.
    if (d < 0.0f || d >= kTwoPi)
    {
        d = std::fmod(d, kTwoPi);
        if (d < 0.0f)
            d += std::ceil(-d / kTwoPi) * kTwoPi;
    }
    // Rounds to the nearest step: 2.6 steps from the base give 3, and 4.7 give 5, which wraps to
    // 0.
    return StarfishWrap(static_cast<int64_t>(std::floor(d / kStep + 0.5f)));
}

const std::string& CStarfishObject::GemOnArm(int32_t arm, int32_t state) const
{
    // Turning the piece by one state moves its gems on by one arm, so the gem on an arm is found
    // by counting back. Arm 1 in state 3 gives -2, which wraps to 3, the fourth gem.
    int64_t index = static_cast<int64_t>(arm) - state;
    if (index < 0)
        index = StarfishWrap(index);
    const std::string* const gems[] = {&m_FirstGem, &m_SecondGem, &m_ThirdGem, &m_FourthGem, &m_FifthGem};
    return index > 4 ? m_FirstGem : *gems[index];
}

void CStarfishObject::SanitizeFields()
{
    // The states count turns of a fifth: a saved value past the range would overflow a turn's arithmetic.
    m_CurrentGem = StarfishWrap(m_CurrentGem);
    m_TargetGem = StarfishWrap(m_TargetGem);
    if (!std::isfinite(m_RotationTime))
        m_RotationTime = 1.0f;
    // The lower bound also keeps the divisions by this time away from zero. Values that are no
    // number are replaced before this, since a clamp would let them through.
    m_RotationTime = std::clamp(m_RotationTime, kStarfishShortestTurn, kStarfishLongestTurn);
    if (!std::isfinite(m_CurrentRotTime) || m_CurrentRotTime < 0.0f)
        m_CurrentRotTime = 0.0f;
    if (!std::isfinite(m_BaseRotation))
        m_BaseRotation = 0.0f;
}

void CStarfishObject::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    if (s_StarfishRotationTimeField.Is(field))
        SanitizeFields();
}

void CStarfishObject::OnLoad()
{
    CMinigameObject::OnLoad();
    SanitizeFields();
    std::shared_ptr<CStarfishMinigame> board = GetMinigame();
    if (!board || (m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly()))
        return;
    // The resting angle is taken once. Taking it again on a later load would read an already
    // turned piece as its own base and shift every state.
    if (!m_Initialized)
    {
        m_BaseRotation = GetRotationAbsolute();
        if (!std::isfinite(m_BaseRotation))
            m_BaseRotation = 0.0f;
        if (m_InitialState >= 0)
            m_TargetGem = StarfishWrap(m_InitialState);
        else
            m_TargetGem = 1 + 3 * (NiloRand() % 10000) / 10000;
        m_Initialized = true;
    }
    // The piece is put straight at its target and the states are made equal, so a turn caught
    // halfway is finished by loading and not resumed.
    SetRotationAbsolute(m_BaseRotation + kTwoPi * static_cast<float>(m_TargetGem) / 5.0f);
    m_CurrentGem = m_TargetGem;
    board->RefreshNotifiers();
}

void CStarfishObject::TakeState(int32_t state)
{
    // Dragging calls this on each update, and only a step into another fifth may start the fades.
    if (state == m_CurrentGem)
        return;
    m_TargetGem = state;
    // Both states change together, so Update does not take the step for a tap turn and move the
    // piece against the pointer.
    m_CurrentGem = state;
    FireTrigger(kStateChangedTrigger);
}

void CStarfishObject::FireClickEvents(int32_t kind, const vec2& position)
{
    CMinigameObject::FireClickEvents(kind, position);
    if (!BoardRuns() || (kind != CLICK_LEFT && kind != CLICK_TOUCH))
        return;
    std::shared_ptr<CStarfishMinigame> board = GetMinigame();
    // Taps during a turn are dropped, not queued.
    if (m_CurrentGem == m_TargetGem)
    {
        m_CurrentRotTime = 0.0f;
        // Each tap goes one state down, and 0 goes to 4. The target is set before the trigger
        // fires, so listeners already find the new state.
        m_TargetGem = StarfishWrap(static_cast<int64_t>(m_CurrentGem) - 1);
        FireActions(kRotationStartedEvent);
        FireTrigger(kStateChangedTrigger);
        board->PlayRotationSound();
        if (board->UsesHighlighter())
            StartHighlight(false);
    }
}

void CStarfishObject::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    if (!BoardRuns())
        return;
    std::shared_ptr<CStarfishMinigame> board = GetMinigame();
    bool settled = false;
    // The forwarder being gone is the sign that the snap has ended. The flag makes this count
    // once, and the board is told at the end of the method.
    if (m_Snapping && m_Snap.expired())
    {
        m_Snapping = false;
        settled = true;
    }
    if (m_CurrentGem != m_TargetGem)
    {
        if (std::isfinite(frameTime) && frameTime > 0.0f)
            m_CurrentRotTime += frameTime;
        // The turn ends with the first frame past the time, and the angle is then set exactly, so
        // overshoot does not pile up from tap to tap.
        if (m_CurrentRotTime > m_RotationTime)
        {
            FireActions(kRotationFinishedEvent);
            m_CurrentRotTime = m_RotationTime;
            // Uses the old state, so it must come before the assignment below. From state 0 it
            // gives minus one fifth, the same direction as state 4 but reached without a jump.
            SetRotationAbsolute(m_BaseRotation + kTwoPi * static_cast<float>(m_CurrentGem - 1) / 5.0f);
            m_CurrentGem = m_TargetGem;
            if (board->UsesHighlighter())
                EndHighlighter(false);
            // The notifiers may still be mid-fade with the old picture, so they are refreshed
            // before the test compares them.
            board->RefreshNotifiers();
            board->CheckMatches();
            return;
        }
        // From state 0, halfway through the turn, this is half a fifth below the base, or -36
        // degrees. Using the old state minus the elapsed share, not the wrapped target, keeps 0 to
        // 4 from swinging the long way round.
        SetRotationAbsolute(m_BaseRotation +
                            kTwoPi * (static_cast<float>(m_CurrentGem) - m_CurrentRotTime / m_RotationTime) / 5.0f);
    }
    // If a new tap turn is already under way, CheckMatches sees the piece rotating and leaves the
    // decision to that turn's end.
    if (settled)
    {
        board->RefreshNotifiers();
        board->CheckMatches();
    }
}

int32_t CStarfishObject::FollowPointer(const vec2& position)
{
    const vec2 centre = GetPositionAbsolute();
    // Measured from the start of the drag and not from the last update, so rounding errors do not
    // add up over a long drag.
    const float angle = vec2::GetAngleTo(m_DragStartPoint - centre, position - centre);
    SetRotation(m_DragStartRotation + angle);
    return AngleToState(GetRotation());
}

void CStarfishObject::DragStart(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CStarfishMinigame> board = GetMinigame();
    if (!board || !board->IsActive() || board->IsFinished())
        return;
    // A snap left from the last drag is completed first, so that the rotation read below is its
    // landing angle and the old movement does not work against the new drag.
    if (std::shared_ptr<CForwarder> snap = m_Snap.lock(); snap && !snap->IsFinished())
        snap->Complete();
    CMinigameObject::DragStart(gesture);
    const float r = GetRotation();
    // Brought into one turn: -0.5 becomes about 5.78. This keeps the angle small however often the
    // piece has been turned.
    m_DragStartRotation = std::isfinite(r) ? r - std::floor(r / kTwoPi) * kTwoPi : 0.0f;
    m_DragStartPoint = gesture.position;
    m_LastDragPoint = gesture.position;
    if (board->UsesHighlighter())
        StartHighlight(false);
    FireActions(kRotationStartedEvent);
}

void CStarfishObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CStarfishMinigame> board = GetMinigame();
    if (!board || !board->IsActive() || board->IsFinished())
        return;
    const int32_t state = FollowPointer(gesture.position);
    // Updates with a resting pointer make no sound.
    if (gesture.position.x != m_LastDragPoint.x || gesture.position.y != m_LastDragPoint.y)
    {
        m_LastDragPoint = gesture.position;
        board->PlayRotationSound();
    }
    TakeState(state);
}

void CStarfishObject::DragEnd(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CStarfishMinigame> board = GetMinigame();
    if (!board || !board->IsActive() || board->IsFinished())
        return;
    const int32_t state = FollowPointer(gesture.position);
    const float rotation = GetRotation();
    // The way to the nearest state, which can come out almost a full turn too long because the
    // rotation and the state's angle may differ by whole turns.
    float diff = std::fmod(StateToAngle(state) - rotation, kTwoPi);
    if (!std::isfinite(diff))
        diff = 0.0f;
    // Takes the shorter way round: a difference of 5 becomes about -1.28.
    if (std::fabs(diff) > kStarfishPi)
        diff += diff > 0.0f ? -kTwoPi : kTwoPi;
    // In proportion to the way left, half a second's worth per step. The nearest state is at most
    // half a step off, so the duration stays within about 0.25.
    const float duration = 0.5f * std::fabs(diff) / kStep;
    m_Snap = board->AddRotator(GetSelfAs<CHierarchyObject2D>(), diff, duration);
    m_DragStartRotation = 0.0f;
    m_DragStartPoint = vec2{0.0f, 0.0f};
    board->PlayRotationSound();
    // Lets Update notice the end of the snap. The match test has to wait for it, since a rotating
    // piece holds the test back.
    m_Snapping = true;
    TakeState(state);
    if (board->UsesHighlighter())
        EndHighlighter(false);
}

void CStarfishObject::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    SetRotation(m_DragStartRotation);
    // Going back to the starting angle also takes back any states passed during the drag. The
    // refresh below then shows the gems at once, without waiting for the fade.
    TakeState(AngleToState(m_DragStartRotation));
    m_DragStartRotation = 0.0f;
    m_DragStartPoint = vec2{0.0f, 0.0f};
    if (std::shared_ptr<CStarfishMinigame> board = GetMinigame())
    {
        if (board->UsesHighlighter())
            EndHighlighter(true);
        board->RefreshNotifiers();
    }
}

void CStarfishObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
}

void CStarfishObject::ResetToBaseState()
{
    // With both states at 0 a tap turn under way is dropped, and Update does not move the piece
    // away from its base again.
    m_TargetGem = 0;
    SetRotationAbsolute(m_BaseRotation);
    m_CurrentGem = 0;
    // A piece outside a board (the skip reaches every piece of the hierarchy) only turns.
    if (std::shared_ptr<CStarfishMinigame> board = GetMinigame())
    {
        board->RefreshNotifiers();
        board->CheckMatches();
    }
}

// ---- CStarfishMinigame -----------------------------------------------------------------------------------

bool CStarfishMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CStarfishMinigame;
    type->AddField(CreateField("", "StarfishNotifier1a", &C::m_Notifier1a));
    type->AddField(CreateField("", "StarfishNotifier1b", &C::m_Notifier1b));
    type->AddField(CreateField("", "StarfishNotifier2a", &C::m_Notifier2a));
    type->AddField(CreateField("", "StarfishNotifier2b", &C::m_Notifier2b));
    type->AddField(CreateField("", "StarfishNotifier3a", &C::m_Notifier3a));
    type->AddField(CreateField("", "StarfishNotifier3b", &C::m_Notifier3b));
    type->AddField(CreateField("Sound", "Rotation sound", &C::m_RotationSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) | FieldDescription("Sound played when object is rotated");
    // The handle lets an edited length be checked again in OnPropertyChange.
    s_StarfishSoundLengthField.Set(type->AddField(CreateField("Sound", "Sound length", &C::m_SoundLength)));
    type->AddField(CreateField("", "Use Highlighter", &C::m_UseHighlighter));
    return true;
}

const reference_ptr<CStarfishNotifier>& CStarfishMinigame::NotifierRef(int32_t index) const
{
    const reference_ptr<CStarfishNotifier>* const all[] = {&m_Notifier1a, &m_Notifier1b, &m_Notifier2a,
                                                           &m_Notifier2b, &m_Notifier3a, &m_Notifier3b};
    // An index out of range falls to the nearest end, so -1 gives the first notifier.
    return *all[std::clamp(index, 0, kNotifierCount - 1)];
}

void CStarfishMinigame::SetNotifier(int32_t index, const std::shared_ptr<CStarfishNotifier>& notifier)
{
    // Removing const is allowed here because this method is itself called on a board that is not
    // const.
    const_cast<reference_ptr<CStarfishNotifier>&>(NotifierRef(index)).Set(notifier);
}

void CStarfishMinigame::SanitizeSoundLength()
{
    // No number would never pass the timer's test, and the sound would never play.
    if (!std::isfinite(m_SoundLength))
        m_SoundLength = 1.0f;
}

void CStarfishMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    SanitizeSoundLength();
    // Starting at the full length lets the first turn sound after the first frame of positive
    // time; the test asks for more than the length, not for equality.
    m_SoundTimer = m_SoundLength;
    CollectObjects();
}

void CStarfishMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (s_StarfishSoundLengthField.Is(field))
        SanitizeSoundLength();
}

void CStarfishMinigame::CollectObjects()
{
    m_Pieces.clear();
    if (m_pHierarchy == nullptr)
        return;
    std::vector<std::shared_ptr<CStarfishObject>> pieces;
    // Searches the whole hierarchy from its root, so pieces outside this board are collected too
    // and can hold back its match test.
    CollectDescendants<CStarfishObject>(std::static_pointer_cast<CHierarchyObject>(m_pHierarchy->GetRoot()), pieces);
    for (const std::shared_ptr<CStarfishObject>& piece : pieces)
    {
        m_Pieces.emplace_back();
        m_Pieces.back().Set(piece);
    }
}

void CStarfishMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (std::isfinite(frameTime) && frameTime > 0.0f)
        m_SoundTimer += frameTime;
}

void CStarfishMinigame::PlayRotationSound()
{
    // The timer keeps the many updates of a drag from starting the sound over and over: after one
    // play, the set length must pass before the next.
    if (m_RotationSound.empty() || !(m_SoundTimer > m_SoundLength))
        return;
    PlayGameSound(m_RotationSound);
    m_SoundTimer = 0.0f;
}

void CStarfishMinigame::RefreshNotifiers()
{
    for (int32_t i = 0; i < kNotifierCount; ++i)
    {
        if (std::shared_ptr<CStarfishNotifier> notifier = NotifierRef(i).lock())
            notifier->RefreshTexture();
    }
}

void CStarfishMinigame::CheckMatches()
{
    std::shared_ptr<CStarfishNotifier> notifiers[kNotifierCount];
    for (int32_t i = 0; i < kNotifierCount; ++i)
    {
        notifiers[i] = NotifierRef(i).lock();
        // With any notifier missing there is no verdict at all: the pairs keep their last match
        // state and the game cannot finish.
        if (!notifiers[i])
            return;
    }
    for (const reference_ptr<CStarfishObject>& entry : m_Pieces)
    {
        std::shared_ptr<CStarfishObject> piece = entry.lock();
        // Pictures are compared only while the pieces rest, so a match passed in mid-turn neither
        // fires actions nor ends the game.
        if (piece && piece->IsRotating())
            return;
    }
    bool all = true;
    for (int32_t pair = 0; pair < 3; ++pair)
    {
        // Pair 1 takes notifiers 2 and 3, that is 2a and 2b, so the order in NotifierRef decides
        // who is compared with whom.
        CStarfishNotifier& a = *notifiers[2 * pair];
        CStarfishNotifier& b = *notifiers[2 * pair + 1];
        const bool matched = a.GetTextureName() == b.GetTextureName();
        a.SetMatched(matched);
        b.SetMatched(matched);
        // The loop goes on after a mismatch, so that each pair gets its gained or lost actions.
        all = all && matched;
    }
    if (all)
        FinishGame();
}

void CStarfishMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    // Loading only refreshes the pictures, so a board whose starting states already match is
    // recognised on entering.
    if (IsActive() && !IsFinished())
        CheckMatches();
}

void CStarfishMinigame::FinishGame()
{
    // The base finishes first, and the cancelled drag then puts its piece back through DragCancel,
    // which refreshes the notifiers without testing for a match again.
    CBaseMinigame::FinishGame();
    // A drag still held on a piece ends with the game.
    if (const std::shared_ptr<IHierarchyInput>& input = SceneServices().m_HierarchyInput)
    {
        if (IWidgetsInputManager* manager = input->GetWidgetsInputManagerPtr())
            manager->CancelGestures();
    }
}

void CStarfishMinigame::SkipGame()
{
    // Copied first: a reset runs the test, which may finish the game and its content may load anew.
    const std::vector<reference_ptr<CStarfishObject>> pieces = m_Pieces;
    for (const reference_ptr<CStarfishObject>& entry : pieces)
    {
        // Pieces are looked up one at a time, because an earlier reset may have finished the game
        // and removed some of them.
        if (std::shared_ptr<CStarfishObject> piece = entry.lock())
            piece->ResetToBaseState();
    }
    for (int32_t i = 0; i < kNotifierCount; ++i)
    {
        if (std::shared_ptr<CStarfishNotifier> notifier = NotifierRef(i).lock())
            notifier->RefreshTexture();
    }
    // Called whether or not the base positions make the pictures match, so a skip does not depend
    // on the layout of the gems.
    FinishGame();
}
} // namespace Tovra
