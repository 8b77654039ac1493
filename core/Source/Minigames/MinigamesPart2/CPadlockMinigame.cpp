/*
 * Runs a dial puzzle from button press to finish. A press reaches the minigame, which passes the
 * button's direction and count to the wheel; the wheel animates the turn in its own Update and
 * flips one piece when it ends. The minigame polls the wheel for the solved state, then starts a
 * rotator back to the base angle and finishes once that is done. Wheel and minigame share the
 * piece list, which is not saved, so CollectPieces must run at start and at load before the solved
 * state means anything.
 */
#include "core/Source/Minigames/MinigamesPart2/CPadlockMinigame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/HierarchyPieces.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPadlockPiece, 0)
TV_RTTI_IMPLEMENT(CPadlockObject, 0)
TV_RTTI_IMPLEMENT(CPadlockButton, 0)
TV_RTTI_IMPLEMENT(CPadlockMinigame, 0)

namespace
{
// Used both to register the function and to connect the buttons, so the two names cannot drift
// apart.
const char* const kButtonPressedFunction = "PadlockButtonPressed";
constexpr float kPadlockTwoPi = CPadlockObject::kTwoPi;

float WheelAngleOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Into [0, 2 pi]; a rotation that is no number counts as 0.
float WrapRotation(float rotation)
{
    // std::fmod keeps the sign of its input, hence the added turn at the end: -1 stays -1 and
    // becomes about 5.28, while 7 becomes about 0.72. Exactly 2 pi is left as it is.
    rotation = WheelAngleOrZero(rotation);
    if (rotation > kPadlockTwoPi || rotation < 0.0f)
        rotation = std::fmod(rotation, kPadlockTwoPi);
    return rotation < 0.0f ? rotation + kPadlockTwoPi : rotation;
}

// The remainder takes the sign of the position, so -1 on a wheel of 8 gives -1 and then 7. The
// count must be at least 1; both callers check that first.
int32_t WrapPosition(int64_t position, int32_t count)
{
    const int64_t wrapped = position % count;
    return static_cast<int32_t>(wrapped < 0 ? wrapped + count : wrapped);
}
} // namespace

// ---- CPadlockPiece -----------------------------------------------------------------------------------------

bool CPadlockPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPadlockPiece;
    type->AddField(CreateField("", "Piece number", &C::m_PieceNumber));
    type->AddField(CreateField("", "Texture - state 0", &C::m_Texture0)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Texture - state 1", &C::m_Texture1)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Initial state", &C::m_InitialState));
    type->AddField(SetFieldFlags(CreateField("", "Current state", &C::m_CurrentState), kFieldReadOnly));
    return true;
}

void CPadlockPiece::ShowState()
{
    SetTexture(m_CurrentState == 0 ? m_Texture0 : m_Texture1);
}

void CPadlockPiece::Toggle()
{
    // 0 and 1 trade places. A state of 2 goes to -1 and back to 2, so toggling alone never makes
    // such a piece solved.
    m_CurrentState = 1 - m_CurrentState;
    ShowState();
}

void CPadlockPiece::Solve()
{
    m_CurrentState = 1;
    ShowState();
}

void CPadlockPiece::OnLoad()
{
    CPanel::OnLoad();
    // -1 marks the initial state as used up. Both numbers are registered fields, so a later load
    // keeps the state the player reached instead of starting the piece again.
    if (m_InitialState >= 0)
    {
        m_CurrentState = m_InitialState;
        m_InitialState = -1;
    }
    ShowState();
}

// ---- CPadlockObject ----------------------------------------------------------------------------------------

bool CPadlockObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPadlockObject;
    type->AddField(CreateField("", "Pieces count", &C::m_PiecesCount));
    type->AddField(SetFieldFlags(CreateField("", "Current piece", &C::m_CurrentPiece), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Target piece", &C::m_TargetPiece), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Base rotation", &C::m_BaseRotation), kFieldReadOnly));
    type->AddField(CreateField("", "Piece rotation time", &C::m_PieceRotationTime));
    type->AddField(SetFieldFlags(CreateField("", "loaded", &C::m_Loaded), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Start rotation", &C::m_StartRotation), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "End rotation", &C::m_EndRotation), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "AnimationTime", &C::m_AnimationTime), kFieldReadOnly));
    return true;
}

bool CPadlockObject::IsSolved() const
{
    return AllLivePiecesPass(m_Pieces, [](const CPadlockPiece& piece) { return piece.IsSolved(); });
}

void CPadlockObject::CollectPieces()
{
    std::vector<std::shared_ptr<CPadlockPiece>> pieces;
    CollectHierarchyPieces(*this, pieces);
    // The place in this sorted list is the wheel position a piece answers to; piece numbers only
    // give the order, so 10, 20, 30 sit at positions 0, 1, 2. The stable sort keeps pieces with
    // equal numbers in the order they were collected.
    std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
        return a->GetPieceNumber() < b->GetPieceNumber();
    });
    m_Pieces.assign(pieces.begin(), pieces.end());
}

void CPadlockObject::SolveAll()
{
    // Position and target are left alone. A turn still pending simply stops, because Update does
    // nothing more on a solved wheel.
    for (const std::weak_ptr<CPadlockPiece>& entry : m_Pieces)
    {
        if (std::shared_ptr<CPadlockPiece> piece = entry.lock())
            piece->Solve();
    }
}

void CPadlockObject::TurnWheel(bool left, int32_t count)
{
    // A wheel without positions has no step to turn by.
    if (IsTurning() || m_Pieces.empty() || m_PiecesCount < 1 || IsSolved())
        return;
    // A negative count turns the other way; a count beyond the wheel lands where its remainder does, in at
    // most one revolution's time.
    int64_t steps = count;
    // The count was widened to 64 bits so that negating the lowest 32-bit value cannot overflow.
    if (steps < 0)
    {
        steps = -steps;
        left = !left;
    }
    // A multiple of the wheel stays one full revolution instead of becoming no turn: with 8
    // positions, 16 becomes 8 and 19 becomes 3.
    if (steps > m_PiecesCount)
        steps = steps % m_PiecesCount == 0 ? m_PiecesCount : steps % m_PiecesCount;
    // The target is deliberately not wrapped here: from 7, two to the left on a wheel of 8 gives
    // 9, and EndTurn makes that 1. Wrapping now would make a full revolution equal to the current
    // position, which IsTurning reads as no turn. A count of 0 starts nothing for the same reason.
    m_TargetPiece = static_cast<int32_t>(m_CurrentPiece + (left ? steps : -steps));
    m_StartRotation = WheelAngleOrZero(GetRotation());
    // Measured from the base angle and not from the present one, so rounding does not add up over
    // many turns. A higher position means a smaller angle.
    m_EndRotation = WheelAngleOrZero(m_BaseRotation - (kTwoPi / static_cast<float>(m_PiecesCount)) *
                                                      static_cast<float>(m_TargetPiece));
    // The turn goes the pressed way, and at most once round.
    const float span = m_EndRotation - m_StartRotation;
    // Rotations are stored wrapped, so the raw end can lie on the wrong side of the start. With 8
    // positions and base 0, position 7 rests at 0.785; one to the right aims at position 6, raw
    // angle -4.712, which lies backwards. One added revolution gives 1.571, a forward step of
    // 0.785.
    if (left && span > 0.0f)
        m_EndRotation -= kTwoPi * std::ceil(span / kTwoPi);
    else if (!left && span < 0.0f)
        m_EndRotation += kTwoPi * std::ceil(-span / kTwoPi);
    // The same wrapping can leave a whole extra revolution. From position 1, resting at 5.498, one
    // to the left has the raw end -1.571, a span of -7.069; the remainder -0.785 puts the end at
    // 4.712.
    if (std::fabs(m_EndRotation - m_StartRotation) > kTwoPi)
        m_EndRotation = m_StartRotation + std::fmod(m_EndRotation - m_StartRotation, kTwoPi);
    m_AnimationTime = 0.0f;
}

void CPadlockObject::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // The solved test also stops a turn that was pending when the pieces were solved by a skip, so
    // it cannot work against the turn home.
    if (!IsTurning() || m_Pieces.empty() || IsSolved())
        return;
    m_AnimationTime += frameTime;
    // Time grows with the number of positions: three at 0.2 seconds take 0.6 seconds.
    const float duration =
        static_cast<float>(std::llabs(static_cast<int64_t>(m_TargetPiece) - m_CurrentPiece)) * m_PieceRotationTime;
    // With a rotation time of 0 the duration is 0 and this test fails, so the division below is
    // never reached and the turn ends at once.
    if (m_AnimationTime < duration)
    {
        SetRotation(m_StartRotation + (m_AnimationTime / duration) * (m_EndRotation - m_StartRotation));
        return;
    }
    EndTurn();
}

void CPadlockObject::EndTurn()
{
    // Set from the computed end, so a long last frame cannot overshoot the position.
    SetRotation(WrapRotation(m_EndRotation));
    m_CurrentPiece = m_PiecesCount >= 1 ? WrapPosition(m_TargetPiece, m_PiecesCount) : m_TargetPiece;
    // Equal positions mean the wheel is at rest, so the next press is accepted again.
    m_TargetPiece = m_CurrentPiece;
    // A list shorter than the wheel has no piece at every position: nothing flips there.
    if (m_CurrentPiece >= 0 && static_cast<size_t>(m_CurrentPiece) < m_Pieces.size())
    {
        if (std::shared_ptr<CPadlockPiece> piece = m_Pieces[static_cast<size_t>(m_CurrentPiece)].lock())
            piece->Toggle();
    }
}

void CPadlockObject::SanitizeTurn()
{
    if (!std::isfinite(m_PieceRotationTime) || m_PieceRotationTime < 0.0f)
        m_PieceRotationTime = 0.0f;
    m_BaseRotation = WheelAngleOrZero(m_BaseRotation);
    m_StartRotation = WheelAngleOrZero(m_StartRotation);
    m_EndRotation = WheelAngleOrZero(m_EndRotation);
    m_AnimationTime = std::max(WheelAngleOrZero(m_AnimationTime), 0.0f);
    // Without positions there is nothing to wrap by, and the remainder would divide by zero; the
    // pending turn is dropped instead.
    if (m_PiecesCount < 1)
    {
        m_TargetPiece = m_CurrentPiece;
        return;
    }
    // The distance is taken before the position is wrapped, so the target moves along with it: 10
    // and 12 on a wheel of 8 become 2 and 4. A distance of 8 is kept as a full revolution, one of
    // 9 is dropped.
    const int64_t pending = static_cast<int64_t>(m_TargetPiece) - m_CurrentPiece;
    m_CurrentPiece = WrapPosition(m_CurrentPiece, m_PiecesCount);
    m_TargetPiece = std::llabs(pending) <= m_PiecesCount ? static_cast<int32_t>(m_CurrentPiece + pending)
                                                          : m_CurrentPiece;
}

void CPadlockObject::OnLoad()
{
    CPanel::OnLoad();
    // The flag is a registered field. Without it, a load after some turns would take the turned
    // angle as home, and each later end angle would be off by that much.
    if (!m_Loaded)
    {
        m_BaseRotation = GetRotation();
        m_Loaded = true;
    }
    SanitizeTurn();
}

void CPadlockObject::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // Runs for a change to any field. Lowering the count from 8 to 5 with the wheel at position 7,
    // for example, moves the position to 2.
    SanitizeTurn();
}

void CPadlockObject::Destroy()
{
    m_Pieces.clear();
    CPanel::Destroy();
}

// ---- CPadlockButton ----------------------------------------------------------------------------------------

bool CPadlockButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPadlockButton;
    type->AddField(CreateField("", "Left rotation", &C::m_LeftRotation));
    type->AddField(CreateField("", "Element count", &C::m_ElementCount));
    return true;
}

// ---- CPadlockMinigame --------------------------------------------------------------------------------------

bool CPadlockMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPadlockMinigame;
    type->AddField(SetFieldFlags(CreateField("", "Padlock", &C::m_Padlock), kFieldReadOnly));
    type->AddFunction(CreateFunction(kButtonPressedFunction, &C::PadlockButtonPressed));
    return true;
}

bool CPadlockMinigame::IsSolved() const
{
    std::shared_ptr<CPadlockObject> padlock = m_Padlock.lock();
    // A missing wheel is not solved, while a wheel without pieces is.
    return padlock && padlock->IsSolved();
}

void CPadlockMinigame::StartGame()
{
    std::vector<std::shared_ptr<CPadlockObject>> wheels;
    CollectHierarchyPieces(*this, wheels);
    // Without a wheel the buttons stay unconnected and the game can end only by a skip.
    if (wheels.empty())
        return;
    m_Padlock = reference_ptr<CPadlockObject>(wheels.front());
    std::vector<std::shared_ptr<CPadlockButton>> buttons;
    CollectHierarchyPieces(*this, buttons);
    for (const std::shared_ptr<CPadlockButton>& button : buttons)
        button->ConnectUniqueTriggerTo("OnClick", this, kButtonPressedFunction);
    // If no pieces are found the wheel counts as solved, and the next Update of the running game
    // starts the turn home.
    wheels.front()->CollectPieces();
}

void CPadlockMinigame::PadlockButtonPressed(const SEventCallInfo& info)
{
    std::shared_ptr<CPadlockButton> button = DynamicCast<CPadlockButton>(info.m_Sender);
    std::shared_ptr<CPadlockObject> padlock = m_Padlock.lock();
    if (!button || !padlock || !IsRunning() || padlock->IsSolved())
        return;
    // The wheel refuses a turn while one runs, so presses made during a turn are lost and not
    // queued.
    padlock->TurnWheel(button->IsLeftRotation(), button->GetElementCount());
}

void CPadlockMinigame::StartFinalRotation()
{
    std::shared_ptr<CPadlockObject> padlock = m_Padlock.lock();
    if (!padlock)
        return;
    float delta = WheelAngleOrZero(padlock->GetBaseRotation() - padlock->GetRotation());
    if (std::fabs(delta) > kPadlockTwoPi)
        delta = std::fmod(delta, kPadlockTwoPi);
    // More than half a turn is quicker the other way: 5.5 becomes about -0.78, and -4 becomes
    // about 2.28.
    if (std::fabs(delta) > kPadlockTwoPi / 2.0f)
        delta += delta < 0.0f ? kPadlockTwoPi : -kPadlockTwoPi;
    const float duration = std::fabs(delta) > kNearHome ? kHomeSeconds : kNearHomeSeconds;
    // A rotator is made even when the wheel is already home, because Update waits for one to
    // finish. Its presence also marks the turn home as started.
    m_FinalRotator = AddRotator(padlock, delta, duration);
}

void CPadlockMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!IsRunning())
        return;
    // The first update that finds the wheel solved starts the turn; later ones come past this
    // block and only wait for the rotator.
    if (!m_FinalRotator)
    {
        if (IsSolved())
        {
            StartFinalRotation();
            HoldButtons();
        }
        return;
    }
    if (m_FinalRotator->IsFinished())
        FinishGame();
}

void CPadlockMinigame::HoldButtons()
{
    if (m_ButtonsHeld)
        return;
    m_ButtonsHeld = true;
    std::vector<std::shared_ptr<CPadlockButton>> buttons;
    CollectHierarchyPieces(*this, buttons);
    for (const std::shared_ptr<CPadlockButton>& button : buttons)
    {
        // A button switched off by content before the solve stays content's, unless the save was taken
        // while this minigame held it.
        if (!button->IsEnabled() && !m_HoldWasSaved)
            continue;
        button->SetEnabled(false);
        // Only buttons switched off here are listed, so the release does not enable one that
        // content had disabled.
        m_HeldButtons.push_back(button);
    }
    // The exception for a loaded game serves one hold only.
    m_HoldWasSaved = false;
}

void CPadlockMinigame::ReleaseButtons()
{
    for (const std::weak_ptr<CPadlockButton>& entry : m_HeldButtons)
    {
        if (std::shared_ptr<CPadlockButton> button = entry.lock())
            button->SetEnabled(true);
    }
    m_HeldButtons.clear();
    m_ButtonsHeld = false;
    m_HoldWasSaved = false;
}

void CPadlockMinigame::FinishGame()
{
    ReleaseButtons();
    CBaseMinigame::FinishGame();
}

void CPadlockMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // The rotator is not a registered field. A game saved during the turn home starts a new
    // rotator from the saved angle at its next running Update.
    m_FinalRotator.reset();
    m_HeldButtons.clear();
    m_ButtonsHeld = false;
    std::shared_ptr<CPadlockObject> padlock = m_Padlock.lock();
    // Must come before the solved test below: the list is empty after loading, and an empty list
    // counts as solved.
    if (padlock)
        padlock->CollectPieces();
    m_HoldWasSaved = padlock && !IsFinished() && padlock->IsSolved();
}

void CPadlockMinigame::SkipGame()
{
    if (std::shared_ptr<CPadlockObject> padlock = m_Padlock.lock())
    {
        padlock->SolveAll();
        // A turn home already under way is kept and completed below; a second rotator would add
        // its own angle to the first.
        if (!m_FinalRotator)
            StartFinalRotation();
        GetAnimators().CompleteAll();
    }
    FinishGame();
}

void CPadlockMinigame::Destroy()
{
    m_FinalRotator.reset();
    m_HeldButtons.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
