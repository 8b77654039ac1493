/*
 * Turns images round their centres by pointer and docks them at set angles. Sickle i and image i
 * are paired by position in two lists, which InitializeGame fills and everything else relies on. A
 * drag start records the image's rotation and the pointer's angle, and Update then sets the image
 * from those two values each frame until it docks or the drag lets go. m_HeldSickle links these
 * steps: the input handlers, the drop and the docking look up the image through it, so it is
 * cleared only after that lookup. Angles are in radians, converted from the fields' degrees by
 * FinalAngle.
 */
#include "core/Source/Minigames/MinigamesPart2/TrapDoorMG.h"

#include <cmath>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTrapDoorMinigame, 0)

namespace
{
// These names serve twice, in RegisterMembers for the functions and in InitializeGame for the
// triggers, so both places must go on using the same constants.
const char* const kPressedFunction = "SicklePressed";
const char* const kCheckFocusFunction = "SickleCheckFocus";
const char* const kLostFocusFunction = "SickleLostFocus";
const char* const kSickleDropEvent = "OnSickleDrop";
const char* const kSickleInsertedEvent = "OnSickleInserted";
constexpr float kTrapDoorPi = 3.1415927f;
constexpr float kTrapDoorTwoPi = 6.2831855f;

// Gives 1, 0 or -1; NaN fails both comparisons and gives 0.
int TurnSign(float value)
{
    return (value > 0.0f) - (value < 0.0f);
}

float TrapDoorRadians(float degrees)
{
    return degrees * kTrapDoorPi / 180.0f;
}

// Into [-pi, pi] the short way; the remainder keeps a huge or wild angle from looping.
float ShortWrap(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    // fmod keeps the sign, so the result lies within one turn either way and a single correction
    // is enough: 350 degrees becomes -10, and 730 becomes 10.
    angle = std::fmod(angle, kTrapDoorTwoPi);
    if (angle > kTrapDoorPi)
        angle -= kTrapDoorTwoPi;
    else if (angle < -kTrapDoorPi)
        angle += kTrapDoorTwoPi;
    return angle;
}

// Beyond half a turn, back by as many whole turns as it takes to come within one.
float CeilingWrap(float angle)
{
    if (!std::isfinite(angle))
        return 0.0f;
    // The result keeps no more than one turn but not always the short way: 200 degrees gives -160,
    // while 370 gives -350, since ceil(370 / 360) is 2.
    if (angle > kTrapDoorPi)
        return angle - kTrapDoorTwoPi * std::ceil(angle / kTrapDoorTwoPi);
    if (angle < -kTrapDoorPi)
        return angle + kTrapDoorTwoPi * std::ceil(-angle / kTrapDoorTwoPi);
    return angle;
}
} // namespace

bool CTrapDoorMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CTrapDoorMinigame;
    type->AddField(CreateField("", "Sickle MG objects", &C::m_SickleObjects));
    type->AddField(CreateField("", "Sickle images", &C::m_SickleImages));
    type->AddField(CreateField("", "Minimum Angle factor", &C::m_MinimumAngleFactor));
    type->AddField(CreateField("", "Dock sickle time", &C::m_DockSickleTime));
    type->AddField(CreateField("", "Sound on rotate", &C::m_SoundOnRotate));
    type->AddField(CreateField("", "Time to fire sound", &C::m_TimeToFireSound));
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter));
    type->AddField(CreateField("", "Sickle Final Angle 1", &C::m_FinalAngle1));
    type->AddField(CreateField("", "Sickle Final Angle 2", &C::m_FinalAngle2));
    type->AddField(CreateField("", "Sickle Final Angle 3", &C::m_FinalAngle3));
    type->AddField(CreateField("", "Sickle Final Angle 4", &C::m_FinalAngle4));
    type->AddField(CreateField("", "Sickle Final Angle 5", &C::m_FinalAngle5));
    type->AddField(CreateField("", "Sickle Final Angle 6", &C::m_FinalAngle6));
    // The two events are registered by name alone, without a member behind them; the names must
    // match those passed to FireActions.
    for (const char* event : {kSickleDropEvent, kSickleInsertedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kPressedFunction, &C::SicklePressed));
    type->AddFunction(CreateFunction(kCheckFocusFunction, &C::SickleCheckFocus));
    type->AddFunction(CreateFunction(kLostFocusFunction, &C::SickleLostFocus));
    return true;
}

// Stores only the parents. The working lists stay as they are until InitializeGame collects them
// again.
void CTrapDoorMinigame::SetParents(const std::shared_ptr<CHierarchyObject>& sickles,
                                   const std::shared_ptr<CHierarchyObject>& images)
{
    m_SickleObjects = reference_ptr<CHierarchyObject>(sickles);
    m_SickleImages = reference_ptr<CHierarchyObject>(images);
}

// ---- Looking up --------------------------------------------------------------------------------------------

float CTrapDoorMinigame::FinalAngle(size_t index) const
{
    // An image past the sixth has no field to read and gets 0, so callers that must tell it from a
    // real zero angle check the index themselves.
    return index < kMostSickles ? TrapDoorRadians(FinalAngleDegrees()[index]) : 0.0f;
}

// Returns -1 for null or for an object that is no sickle; callers test the sign or compare before
// using it as an index.
int32_t CTrapDoorMinigame::GetSickleIndex(const std::shared_ptr<CHierarchyObject>& object) const
{
    for (size_t i = 0; i < m_Sickles.size(); ++i)
    {
        if (object && m_Sickles[i] == object)
            return static_cast<int32_t>(i);
    }
    return -1;
}

std::shared_ptr<CMinigameObject> CTrapDoorMinigame::GetSickleImage(const std::shared_ptr<CMinigameObject>& sickle) const
{
    const int32_t index = GetSickleIndex(sickle);
    // There may be fewer images than sickles; a sickle without a partner gives null, and the
    // handlers carry on without an image.
    return index >= 0 && static_cast<size_t>(index) < m_Images.size() ? m_Images[static_cast<size_t>(index)]
                                                                       : nullptr;
}

float CTrapDoorMinigame::GetPointerAngle(const std::shared_ptr<CMinigameObject>& sickle) const
{
    std::shared_ptr<CMinigameObject> image = GetSickleImage(sickle);
    if (!image)
        return 0.0f;
    vec2 direction{0.0f, 0.0f};
    vec2::GetNormalized(direction, sickle->GetLastPointerPosition() - image->GetPositionAbsolute());
    // Negating y mirrors the angle, and Update negates the difference of two such angles, so the
    // mirroring cancels out in the turn given to the image.
    const float angle = std::atan2(-direction.y, direction.x);
    if (!std::isfinite(angle))
        return 0.0f;
    // atan2 gives values from -pi to pi; the lower half is moved up, so -90 degrees reads as 270.
    return angle < 0.0f ? angle + kTrapDoorTwoPi : angle;
}

bool CTrapDoorMinigame::AreSicklesInPlace() const
{
    for (size_t i = 0; i < m_Images.size(); ++i)
    {
        if (i >= kMostSickles)
            return false;
        // Sizes are compared, so the test works for negative final angles too: for 120 degrees an
        // image passes from 118 on, for -120 from -118 on. The tolerance absorbs rounding left by
        // the rotators.
        if (std::fabs(m_Images[i]->GetRotationAbsolute()) < std::fabs(FinalAngle(i)) - kInPlaceTolerance)
            return false;
    }
    return true;
}

float CTrapDoorMinigame::TurnToFinal(float finalAngle, const std::shared_ptr<CMinigameObject>& image) const
{
    float z = finalAngle - image->GetRotationAbsolute();
    if (!std::isfinite(z))
        return 0.0f;
    // A backward way longer than half a turn is replaced by the forward one: -200 degrees becomes
    // 160, while -30 stays -30.
    if (z < -kTrapDoorPi)
        z += kTrapDoorTwoPi * std::ceil(-z / kTrapDoorTwoPi);
    // Whole extra turns are dropped with the sign kept, so 400 degrees becomes 40 and the image
    // does not spin round needlessly.
    return std::fmod(z, kTrapDoorTwoPi);
}

// Both angles are measured from the rotation at the press, not from zero. With a press at 0, a
// final angle of 120 degrees and a factor of 0.8, x is 96 degrees, so an image at 100 passes and
// one at 90 does not. The sign test refuses an image turned equally far the other way.
bool CTrapDoorMinigame::IsFarEnough(float finalAngle, const std::shared_ptr<CMinigameObject>& image) const
{
    const float x = m_MinimumAngleFactor * CeilingWrap(finalAngle - m_PressRotation);
    const float y = CeilingWrap(image->GetRotationAbsolute() - m_PressRotation);
    return std::fabs(y) >= std::fabs(x) && TurnSign(y) == TurnSign(x);
}

// ---- Preparation -------------------------------------------------------------------------------------------

void CTrapDoorMinigame::InitializeGame()
{
    m_Sickles.clear();
    m_Images.clear();
    CollectMinigameObjects(m_Sickles, m_SickleObjects.lock(), nullptr, std::string());
    CollectMinigameObjects(m_Images, m_SickleImages.lock(), nullptr, std::string());
    // The flags are sized to the fresh sickle list before the loop below sets some of them.
    m_Docked.assign(m_Sickles.size(), false);
    // A saved game keeps its docked images at their final angles, not the marks: an image found there is
    // docked, so its sickle stays without input.
    for (size_t i = 0; i < m_Sickles.size() && i < m_Images.size() && i < kMostSickles; ++i)
    {
        if (!IsFirstTimeInitialized() &&
            std::fabs(m_Images[i]->GetRotationAbsolute()) >= std::fabs(FinalAngle(i)) - kInPlaceTolerance)
            m_Docked[i] = true;
    }
    // The drag settings and triggers are set up on the first initialization only; later ones
    // rebuild just the lists and the docked flags.
    if (!IsFirstTimeInitialized())
        return;
    for (const std::shared_ptr<CMinigameObject>& sickle : m_Sickles)
    {
        sickle->SetDragAllowed(true);
        // The sickle itself stays put under the pointer; only its image turns, in Update.
        sickle->SetMoveWithDrag(false);
        // Input stays off until StartGame switches it on for the sickles not yet docked.
        sickle->DisableInput();
        sickle->ConnectUniqueTriggerTo("OnDragStart", this, kPressedFunction);
        sickle->ConnectUniqueTriggerTo("OnDragUpdate", this, kCheckFocusFunction);
        sickle->ConnectUniqueTriggerTo("OnDragEnd", this, kLostFocusFunction);
        // A cancelled drag ends like a finished one, so the image turns back in both cases.
        sickle->ConnectUniqueTriggerTo("OnDragCancel", this, kLostFocusFunction);
    }
}

void CTrapDoorMinigame::StartGame()
{
    for (size_t i = 0; i < m_Sickles.size(); ++i)
    {
        if (!IsDocked(i))
            m_Sickles[i]->EnableInput();
    }
}

// ---- The player's input ------------------------------------------------------------------------------------

void CTrapDoorMinigame::SicklePressed(const SEventCallInfo& info)
{
    std::shared_ptr<CMinigameObject> sickle = DynamicCast<CMinigameObject>(info.m_Sender);
    // One sickle is held at a time: a second drag start is ignored until the first lets go or
    // docks.
    if (!IsInteractive() || !sickle || m_HeldSickle)
        return;
    const int32_t index = GetSickleIndex(sickle);
    if (index >= 0 && IsDocked(static_cast<size_t>(index)))
        return;
    m_HeldSickle = sickle;
    std::shared_ptr<CMinigameObject> image = GetSickleImage(sickle);
    // This rotation is the base for the turn in Update, for the docking test and for the way back
    // in DropHoldObject.
    if (image)
        m_PressRotation = image->GetRotationAbsolute();
    m_PressAngle = GetPointerAngle(sickle);
    if (image && m_UseWidgetHighlighter)
        image->StartHighlight(false);
    TV_LOG_INFO(1, "Sickle start angle = %f", static_cast<double>(m_PressAngle * 180.0f / kTrapDoorPi));
}

void CTrapDoorMinigame::SickleCheckFocus(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    // Events from a sickle other than the held one are ignored, so a stale drag cannot release the
    // current one.
    if (!IsInteractive() || !m_HeldSickle || info.m_Sender != m_HeldSickle)
        return;
    // Without gesture data this test is skipped and only the check for another sickle below
    // applies.
    if (drag != nullptr && !m_HeldSickle->IsPointInside(drag->position.x, drag->position.y))
    {
        SickleLostFocus(info);
        return;
    }
    // Moving onto a sickle not yet docked further down the list hands the turn over to it: this one lets go.
    // Anything else under the pointer keeps the held sickle.
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!hierarchy)
        return;
    const int32_t other = GetSickleIndex(hierarchy->FindWidgetAt(m_HeldSickle->GetLastPointerPosition(), false));
    // The lookup's -1 is never greater than the held index, so the cast sees only real indices.
    // Holding sickle 1, the pointer over undocked sickle 3 lets go, while over sickle 0 it does
    // not. The other sickle is not taken up here; that needs its own drag start.
    if (other > GetSickleIndex(m_HeldSickle) && !IsDocked(static_cast<size_t>(other)))
        SickleLostFocus(info);
}

void CTrapDoorMinigame::SickleLostFocus(const SEventCallInfo& info)
{
    // Docking has already cleared m_HeldSickle, so the drag end that follows it stops here and
    // does not turn the docked image back.
    if (!IsInteractive() || !m_HeldSickle || info.m_Sender != m_HeldSickle)
        return;
    std::shared_ptr<CMinigameObject> image = GetSickleImage(m_HeldSickle);
    // The highlight must end before the drop, which clears the sickle the image was found by.
    if (image && m_UseWidgetHighlighter)
        image->EndHighlighter(false);
    DropHoldObject();
}

void CTrapDoorMinigame::DropHoldObject()
{
    CBaseMinigame::DropHoldObject();
    if (!m_HeldSickle)
        return;
    if (std::shared_ptr<CMinigameObject> image = GetSickleImage(m_HeldSickle))
    {
        // The rotator takes a difference, not a target: pressed at 10 degrees and now at 50, the
        // image turns by -40.
        AddRotator(image, m_PressRotation - image->GetRotationAbsolute(), kDropSeconds);
        FireActions(kSickleDropEvent);
        m_PressRotation = 0.0f;
    }
    m_HeldSickle.reset();
}

// ---- The frame ---------------------------------------------------------------------------------------------

void CTrapDoorMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!IsInteractive() || (hierarchy && hierarchy->IsDataOnly()) || IsFinished())
        return;
    // Docking only starts a rotator, so the win is found in a later frame, once the last image has
    // come within the tolerance.
    if (AreSicklesInPlace())
    {
        SetObjectsInputEnabled(m_Sickles, false);
        FinishGame();
        return;
    }
    std::shared_ptr<CMinigameObject> image = m_HeldSickle ? GetSickleImage(m_HeldSickle) : nullptr;
    if (!image)
    {
        // With nothing held the timer is cleared, so the next turn can sound at once.
        m_SoundTimer = 0.0f;
        return;
    }
    const float pointer = GetPointerAngle(m_HeldSickle);
    // The short way round avoids a jump where the pointer angle passes from 360 to 0: pressed at
    // 350 degrees and now at 10, the raw difference of -340 becomes 20, and the turn is -20.
    float turn = -ShortWrap(pointer - m_PressAngle);
    const auto index = static_cast<size_t>(GetSickleIndex(m_HeldSickle));
    bool moved = false;
    if (index < kMostSickles)
    {
        const float finalAngle = FinalAngle(index);
        // A sickle never turns against the direction of its final angle: the pointer's way back starts anew.
        if (TurnSign(turn) != TurnSign(finalAngle))
        {
            turn = 0.0f;
            // With the base moved to the pointer, turning forward again takes effect at once,
            // without first making up the way gone back.
            m_PressAngle = pointer;
        }
        // Set from the press rotation rather than added to the last frame's, so rounding does not
        // pile up.
        image->SetRotationAbsolute(m_PressRotation + turn);
        const float relative = CeilingWrap(image->GetRotationAbsolute() - m_PressRotation);
        // The stored value starts at FLT_MAX, which no wrapped angle equals, so the very first
        // frame of turning counts as movement.
        moved = relative != m_LastRelativeRotation;
        m_LastRelativeRotation = relative;
        if (IsFarEnough(finalAngle, image))
        {
            Dock(index, image);
            // The sickle is no longer held after docking, so nothing more may be done with it in
            // this frame.
            return;
        }
    }
    PlayTurnSound(frameTime, moved);
}

// Called only from Update, with a held sickle and an index below kMostSickles. The sickle's input
// is shut off before m_HeldSickle is cleared, and the event fires last, when the docked state is
// complete.
void CTrapDoorMinigame::Dock(size_t index, const std::shared_ptr<CMinigameObject>& image)
{
    TV_LOG_INFO(1, "Sickle in right position! %s", image->GetName().c_str());
    if (m_UseWidgetHighlighter)
        image->EndHighlighter(false);
    m_Docked[index] = true;
    m_HeldSickle->SetNoInput(true);
    m_HeldSickle->SetDragAllowed(false);
    AddRotator(image, TurnToFinal(FinalAngle(index), image), m_DockSickleTime);
    m_HeldSickle.reset();
    FireActions(kSickleInsertedEvent);
}

void CTrapDoorMinigame::PlayTurnSound(float frameTime, bool moved)
{
    // The timer runs on while the image rests, so slow movement after a pause sounds at once;
    // steady turning sounds about once per m_TimeToFireSound.
    m_SoundTimer -= frameTime;
    if (m_SoundTimer > 0.0f || !moved)
        return;
    m_SoundTimer = m_TimeToFireSound;
    if (!m_SoundOnRotate.empty())
        PlayGameSound(m_SoundOnRotate);
}

// ---- Skip, loading, going away -----------------------------------------------------------------------------

void CTrapDoorMinigame::SkipGame()
{
    SetObjectsInputEnabled(m_Sickles, false);
    // Let go without DropHoldObject, which would start a rotator back to the press rotation
    // against the one started below.
    m_HeldSickle.reset();
    for (size_t i = 0; i < m_Images.size() && i < kMostSickles; ++i)
    {
        const std::shared_ptr<CMinigameObject>& image = m_Images[i];
        if (!IsFarEnough(FinalAngle(i), image))
            AddRotator(image, TurnToFinal(FinalAngle(i), image), kSkipSeconds);
    }
    // The turns play on after the finish: a seventh image, which has no final angle, would otherwise keep
    // the win test from ever passing.
    FinishGame();
}

void CTrapDoorMinigame::SanitizeSettings()
{
    // A NaN factor would make the comparison in IsFarEnough fail every time, and no sickle would
    // dock.
    if (!std::isfinite(m_MinimumAngleFactor))
        m_MinimumAngleFactor = 0.8f;
    if (!std::isfinite(m_TimeToFireSound))
        m_TimeToFireSound = 0.0f;
    // The array holds pointers to the six fields, so the repair writes into the fields themselves.
    for (float* angle : FinalAngles())
    {
        if (!std::isfinite(*angle))
            *angle = 0.0f;
    }
}

void CTrapDoorMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // Runs after the base class so that it checks the values in place once loading is done.
    SanitizeSettings();
}

void CTrapDoorMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    SanitizeSettings();
}

void CTrapDoorMinigame::Destroy()
{
    m_Sickles.clear();
    m_Images.clear();
    m_HeldSickle.reset();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
