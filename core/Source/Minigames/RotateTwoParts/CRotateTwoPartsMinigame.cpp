/*
 * Lets buttons turn two colours of parts in eighths of a turn until the parts stand at their
 * group's angle. InitializeGame scatters the groups; RotateLeftPart and RotateRightPart then go
 * through TurnSide, which starts turns on the parts of the visible, unsolved colours. A part
 * advances in its own Update, and at the end of a turn it rounds its rotation to whole degrees and
 * calls CheckSolution on the board. The two solved flags link these paths: once set, they stop
 * that colour from being turned again and its event from firing twice.
 */
#include "core/Source/Minigames/RotateTwoParts/CRotateTwoPartsMinigame.h"

#include <cmath>
#include <numbers>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRotatingPart, 0)
TV_RTTI_IMPLEMENT(CRotateTwoPartsMinigame, 0)

namespace
{
const char* const kBlueSolvedEvent = "OnBlueSolved";
const char* const kYellowSolvedEvent = "OnYellowSolved";
// 45 degrees in radians. Turns run at one radian per second, so a part takes about 0.785 s.
constexpr float kPartTurn = std::numbers::pi_v<float> / 4.0f;
// A fast-forward's step: long enough to end any pending turn.
constexpr float kFastForwardTurnSeconds = 1000.0f;

float DegreesToRadians(double degrees)
{
    return static_cast<float>(degrees * std::numbers::pi / 180.0);
}
} // namespace

// ---- CRotatingPart ---------------------------------------------------------------------------------------

bool CRotatingPart::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotatingPart;
    type->AddField(CreateField("", "Current Angle", &C::m_CurrentAngle)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Correct Angle", &C::m_CorrectAngle));
    return true;
}

std::shared_ptr<CRotateTwoPartsMinigame> CRotatingPart::GetMinigame()
{
    return FindCachedAncestor(*this, m_Minigame);
}

void CRotatingPart::StartTurn(bool clockwise)
{
    if (IsTurning())
        return;
    m_TurnClockwise = clockwise;
    m_RemainingTurn = kPartTurn;
}

// Stores the degrees as given, without wrapping them, and does not call CheckSolution. The board
// can thus place its parts one by one without being judged half way.
void CRotatingPart::ShowAngle(int32_t degrees)
{
    m_CurrentAngle = degrees;
    m_RemainingTurn = 0.0f;
    SetRotation(DegreesToRadians(degrees));
}

void CRotatingPart::StepRotation(float seconds)
{
    // Without this return an idle part would fall through to FinishRotation and test the board on
    // every frame.
    if (!(m_RemainingTurn > 0.0f))
        return;
    // A frame time that is not a positive number advances nothing.
    float step = seconds > 0.0f ? seconds : 0.0f;
    // Clipping to the remainder makes the subtraction below give exactly 0, so the turn ends in
    // this frame and does not overshoot. At 0.1 s a frame, seven steps leave about 0.085 and the
    // eighth uses just that.
    if (step > m_RemainingTurn)
        step = m_RemainingTurn;
    m_RemainingTurn -= step;
    Rotate(m_TurnClockwise ? step : -step);
    if (m_RemainingTurn <= 0.0f)
        FinishRotation();
}

void CRotatingPart::FinishRotation()
{
    m_RemainingTurn = 0.0f;
    // Adding 0.5 before floor rounds to the nearest degree, so 89.9999 becomes 90.
    // IsAtCorrectAngle compares whole numbers exactly and would miss the angle without it.
    const double degrees = std::floor(static_cast<double>(GetRotation()) * 180.0 / std::numbers::pi + 0.5);
    // A rotation content left not finite shows as 0 rather than an undefined conversion.
    const int64_t whole = std::isfinite(degrees) ? static_cast<int64_t>(std::fmod(degrees, 360.0)) : 0;
    // Brings the angle into 0 to 359. For -45 the inner remainder stays -45, and adding 360 gives
    // 315; for 315 the sum is 675, which wraps back to 315.
    m_CurrentAngle = static_cast<int32_t>(((whole % 360) + 360) % 360);
    // Comes after m_CurrentAngle is written, because CheckSolution reads it. A part outside a
    // board turns without a test.
    if (std::shared_ptr<CRotateTwoPartsMinigame> minigame = GetMinigame())
        minigame->CheckSolution();
}

bool CRotatingPart::IsAnimating(float& remaining)
{
    if (IsTurning())
        return true;
    return CPanel::IsAnimating(remaining);
}

void CRotatingPart::FastForward()
{
    CPanel::FastForward();
    // The long step is clipped to what is left, so the turn ends through FinishRotation and the
    // board is tested as usual.
    StepRotation(kFastForwardTurnSeconds);
}

void CRotatingPart::Update(float frameTime)
{
    CPanel::Update(frameTime);
    StepRotation(frameTime);
}

// ---- CRotateTwoPartsMinigame -----------------------------------------------------------------------------

bool CRotateTwoPartsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRotateTwoPartsMinigame;
    type->AddField(CreateVectorField("", "Left Yellow Parts", &C::m_LeftYellowParts));
    type->AddField(CreateVectorField("", "Right Yellow Parts", &C::m_RightYellowParts));
    type->AddField(CreateVectorField("", "Left Blue Parts", &C::m_LeftBlueParts));
    type->AddField(CreateVectorField("", "Right Blue Parts", &C::m_RightBlueParts));
    type->AddField(CreateField("", "Left Yellow Correct Rotation", &C::m_LeftYellowCorrect));
    type->AddField(CreateField("", "Right Yellow Correct Rotation", &C::m_RightYellowCorrect));
    type->AddField(CreateField("", "Left Blue Correct Rotation", &C::m_LeftBlueCorrect));
    type->AddField(CreateField("", "Right Blue Correct Rotation", &C::m_RightBlueCorrect));
    type->AddField(CreateField("", "Rotate Left Clockwise", &C::m_RotateLeftClockwise));
    type->AddField(CreateField("", "Rotate Right Clockwise", &C::m_RotateRightClockwise));
    type->AddField(CreateField("", "Yellow Correct", &C::m_YellowCorrect)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Blue Correct", &C::m_BlueCorrect)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Current State", &C::m_CurrentState)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Loaded", &C::m_Loaded)) | FieldFlags(kFieldReadOnly);
    // FireActions is called with these same constants, which keeps the registered names and the
    // fired ones in step.
    for (const char* event : {kBlueSolvedEvent, kYellowSolvedEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction("RotateLeftPart", &C::RotateLeftPart));
    type->AddFunction(CreateFunction("RotateRightPart", &C::RotateRightPart));
    type->AddFunction(CreateFunction("SetStateYellow", &C::SetStateYellow));
    type->AddFunction(CreateFunction("SetStateBlue", &C::SetStateBlue));
    type->AddFunction(CreateFunction("SetStateBoth", &C::SetStateBoth));
    return true;
}

CRotateTwoPartsMinigame::PartList& CRotateTwoPartsMinigame::Parts(EGroup group)
{
    switch (group)
    {
    case GROUP_LEFT_YELLOW:
        return m_LeftYellowParts;
    case GROUP_RIGHT_YELLOW:
        return m_RightYellowParts;
    case GROUP_LEFT_BLUE:
        return m_LeftBlueParts;
    // Right blue doubles as the default, so a value outside the four groups lands here too.
    default:
        return m_RightBlueParts;
    }
}

const CRotateTwoPartsMinigame::PartList& CRotateTwoPartsMinigame::Parts(EGroup group) const
{
    // Reuses the switch above. The list goes back out as const, so the cast opens nothing to
    // change.
    return const_cast<CRotateTwoPartsMinigame*>(this)->Parts(group);
}

uint32_t& CRotateTwoPartsMinigame::CorrectRotation(EGroup group)
{
    switch (group)
    {
    case GROUP_LEFT_YELLOW:
        return m_LeftYellowCorrect;
    case GROUP_RIGHT_YELLOW:
        return m_RightYellowCorrect;
    case GROUP_LEFT_BLUE:
        return m_LeftBlueCorrect;
    default:
        return m_RightBlueCorrect;
    }
}

// Call this before InitializeGame, which copies the angle into the parts. Turns lead from one
// multiple of 45 to another within 0 to 315, so the angle has to be one of these to be reached by
// turning.
void CRotateTwoPartsMinigame::SetCorrectRotation(EGroup group, uint32_t degrees)
{
    CorrectRotation(group) = degrees;
}

void CRotateTwoPartsMinigame::AddPart(EGroup group, const std::shared_ptr<CRotatingPart>& part)
{
    reference_ptr<CRotatingPart> entry;
    entry.Set(part);
    Parts(group).push_back(std::move(entry));
}

void CRotateTwoPartsMinigame::InitializeGame()
{
    // A board already set up keeps the angles its parts show; a second call must not scatter them
    // again.
    if (m_Loaded)
        return;
    for (const EGroup group : {GROUP_RIGHT_YELLOW, GROUP_LEFT_YELLOW, GROUP_RIGHT_BLUE, GROUP_LEFT_BLUE})
    {
        const uint32_t correct = CorrectRotation(group);
        uint32_t start = 0;
        // Seven of the eight angles differ from any correct rotation, so the draw ends.
        do
            start = static_cast<uint32_t>(NiloRand() % 8) * 45u;
        while (start == correct);
        // One draw serves the whole group, so its parts start level with one another. With a
        // correct rotation of 90, a draw of 10 gives 10 % 8 * 45 = 90 and is thrown away, while 13
        // gives 225 and is used.
        for (const reference_ptr<CRotatingPart>& entry : Parts(group))
        {
            if (std::shared_ptr<CRotatingPart> part = entry.lock())
            {
                part->SetCorrectAngle(static_cast<int32_t>(correct));
                part->ShowAngle(static_cast<int32_t>(start));
            }
        }
    }
    m_Loaded = true;
}

void CRotateTwoPartsMinigame::ApplyState()
{
    for (const EGroup group : {GROUP_LEFT_YELLOW, GROUP_RIGHT_YELLOW, GROUP_LEFT_BLUE, GROUP_RIGHT_BLUE})
    {
        const bool visible =
            group == GROUP_LEFT_YELLOW || group == GROUP_RIGHT_YELLOW ? ShowsYellow() : ShowsBlue();
        for (const reference_ptr<CRotatingPart>& entry : Parts(group))
        {
            if (std::shared_ptr<CRotatingPart> part = entry.lock())
                part->SetVisible(visible);
        }
    }
}

void CRotateTwoPartsMinigame::SetState(int32_t state)
{
    // A request made while the game is not running is dropped, not remembered for later.
    if (!IsRunning())
        return;
    m_CurrentState = state;
    ApplyState();
}

void CRotateTwoPartsMinigame::SetStateYellow()
{
    SetState(STATE_YELLOW);
}

void CRotateTwoPartsMinigame::SetStateBlue()
{
    SetState(STATE_BLUE);
}

void CRotateTwoPartsMinigame::SetStateBoth()
{
    SetState(STATE_BOTH);
}

void CRotateTwoPartsMinigame::TurnSide(bool left)
{
    if (!IsRunning())
        return;
    const bool clockwise = left ? m_RotateLeftClockwise : m_RotateRightClockwise;
    auto turn = [clockwise](const PartList& parts)
    {
        for (const reference_ptr<CRotatingPart>& entry : parts)
        {
            if (std::shared_ptr<CRotatingPart> part = entry.lock())
                part->StartTurn(clockwise);
        }
    };
    // With both colours shown, one press turns a group of each. A solved colour is passed over, so
    // it keeps its angles while the other is still being worked on.
    if (!m_YellowCorrect && ShowsYellow())
        turn(Parts(left ? GROUP_LEFT_YELLOW : GROUP_RIGHT_YELLOW));
    if (!m_BlueCorrect && ShowsBlue())
        turn(Parts(left ? GROUP_LEFT_BLUE : GROUP_RIGHT_BLUE));
}

void CRotateTwoPartsMinigame::RotateLeftPart()
{
    TurnSide(true);
}

void CRotateTwoPartsMinigame::RotateRightPart()
{
    TurnSide(false);
}

bool CRotateTwoPartsMinigame::LayerHolds(EGroup right, EGroup left) const
{
    for (const EGroup group : {right, left})
    {
        // An empty group passes, as nothing in it can be wrong, but an entry whose part has gone
        // fails the colour.
        for (const reference_ptr<CRotatingPart>& entry : Parts(group))
        {
            std::shared_ptr<CRotatingPart> part = entry.lock();
            if (!part || !part->IsAtCorrectAngle())
                return false;
        }
    }
    return true;
}

void CRotateTwoPartsMinigame::CheckSolution()
{
    if (!m_BlueCorrect && LayerHolds(GROUP_RIGHT_BLUE, GROUP_LEFT_BLUE))
    {
        // Set before the actions fire, so that a check they might cause does not fire the event
        // again.
        m_BlueCorrect = true;
        FireActions(kBlueSolvedEvent);
    }
    if (!m_YellowCorrect && LayerHolds(GROUP_RIGHT_YELLOW, GROUP_LEFT_YELLOW))
    {
        m_YellowCorrect = true;
        FireActions(kYellowSolvedEvent);
    }
    // The colours may be solved in separate calls; the flags carry the earlier result over to the
    // later one.
    if (m_BlueCorrect && m_YellowCorrect)
        FinishGame();
}

void CRotateTwoPartsMinigame::SkipGame()
{
    for (const EGroup group : {GROUP_RIGHT_YELLOW, GROUP_LEFT_YELLOW, GROUP_RIGHT_BLUE, GROUP_LEFT_BLUE})
    {
        for (const reference_ptr<CRotatingPart>& entry : Parts(group))
        {
            if (std::shared_ptr<CRotatingPart> part = entry.lock())
                part->ShowAngle(part->GetCorrectAngle());
        }
    }
    // Set directly and not through CheckSolution, so this path does not fire the two solved
    // events.
    m_YellowCorrect = true;
    m_BlueCorrect = true;
    if (IsRunning())
    {
        // ApplyState reads the state, so it has to be set first for both colours to show.
        m_CurrentState = STATE_BOTH;
        ApplyState();
    }
    FinishGame();
}
} // namespace Tovra
