#pragma once
// A combination dial: a wheel carries a ring of two-state pieces, buttons turn it some positions left or
// right, and the piece that comes to the wheel's position flips when the turn ends. Solved when every piece
// shows state 1: the wheel turns home to its starting angle and the minigame finishes. Every piece of the
// dial's state is a saved field, so a turn saved half way goes on after loading. While the solved wheel turns
// home its buttons take no input at all (no click, no hover), however content switches their input about.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
struct SEventCallInfo;

class CPadlockPiece : public CPanel
{
    TV_RTTI_CLASS(CPadlockPiece, CPanel)

public:
    int32_t GetPieceNumber() const { return m_PieceNumber; }
    int32_t GetCurrentState() const { return m_CurrentState; }
    int32_t GetInitialState() const { return m_InitialState; }
    // Only state 1 is solved; any other number is not.
    bool IsSolved() const { return m_CurrentState == 1; }
    // State 1 - state, with the texture of the new state (any state but 0 shows the state-1 texture).
    void Toggle();
    void Solve();
    void SetPiece(int32_t number, int32_t initialState)
    {
        m_PieceNumber = number;
        m_InitialState = initialState;
    }
    void SetTextures(const std::string& state0, const std::string& state1)
    {
        m_Texture0 = state0;
        m_Texture1 = state1;
    }

    // The initial state once, at the first load; then the texture of the state.
    void OnLoad() override;

private:
    void ShowState();

    int32_t m_PieceNumber = 0;
    std::string m_Texture0;
    std::string m_Texture1;
    int32_t m_InitialState = 0;
    int32_t m_CurrentState = 0;
};

class CPadlockObject : public CPanel
{
    TV_RTTI_CLASS(CPadlockObject, CPanel)

public:
    static constexpr float kTwoPi = 6.2831855f;

    // A turn by that many positions (left: towards higher ones); refused while one runs, when the wheel has
    // no positions or no pieces, or is solved.
    void TurnWheel(bool left, int32_t count);
    // Every piece of the hierarchy, by "Piece number".
    void CollectPieces();
    void SolveAll();
    // Every listed piece in state 1; a wheel without pieces is solved.
    bool IsSolved() const;
    bool IsTurning() const { return m_TargetPiece != m_CurrentPiece; }

    int32_t GetPiecesCount() const { return m_PiecesCount; }
    int32_t GetCurrentPiece() const { return m_CurrentPiece; }
    int32_t GetTargetPiece() const { return m_TargetPiece; }
    float GetBaseRotation() const { return m_BaseRotation; }
    float GetEndRotation() const { return m_EndRotation; }
    float GetTurnTime() const { return m_AnimationTime; }
    const std::vector<std::weak_ptr<CPadlockPiece>>& GetPieces() const { return m_Pieces; }
    void SetWheel(int32_t piecesCount, float pieceRotationTime)
    {
        m_PiecesCount = piecesCount;
        m_PieceRotationTime = pieceRotationTime;
    }

    void Update(float frameTime) override;
    // "Base rotation" once, from the wheel's rotation at its first load.
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

private:
    // Brings loaded and edited numbers into range: a position inside the wheel, a pending turn of at most one
    // revolution, finite angles and times.
    void SanitizeTurn();
    void EndTurn();

    int32_t m_PiecesCount = 0;
    int32_t m_CurrentPiece = 0;
    int32_t m_TargetPiece = 0;
    float m_BaseRotation = 0.0f;
    float m_PieceRotationTime = 0.2f;
    bool m_Loaded = false;
    float m_StartRotation = 0.0f;
    float m_EndRotation = 0.0f;
    float m_AnimationTime = 0.0f;

    std::vector<std::weak_ptr<CPadlockPiece>> m_Pieces;
};

class CPadlockButton : public CButton
{
    TV_RTTI_CLASS(CPadlockButton, CButton)

public:
    bool IsLeftRotation() const { return m_LeftRotation; }
    int32_t GetElementCount() const { return m_ElementCount; }
    void SetTurn(bool left, int32_t count)
    {
        m_LeftRotation = left;
        m_ElementCount = count;
    }

private:
    bool m_LeftRotation = false;
    int32_t m_ElementCount = 1;
};

class CPadlockMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CPadlockMinigame, CBaseMinigame)

public:
    // Within this turn of home (5 degrees) the last turn is short.
    static constexpr float kNearHome = CPadlockObject::kTwoPi / 72.0f;
    static constexpr float kHomeSeconds = 1.0f;
    static constexpr float kNearHomeSeconds = 0.1f;

    void PadlockButtonPressed(const SEventCallInfo& info);
    // The wheel's turn home, the short way.
    void StartFinalRotation();
    std::shared_ptr<CPadlockObject> GetPadlock() const { return m_Padlock.lock(); }
    bool IsSolved() const;
    const std::shared_ptr<CRotator>& GetFinalRotator() const { return m_FinalRotator; }
    // Whether the buttons are held out of the hit test for the turn home.
    bool AreButtonsHeld() const { return m_ButtonsHeld; }

    void Update(float frameTime) override;
    void OnLoad() override;
    void StartGame() override;
    // The pieces flip to 1 and the wheel turns home at once; without a wheel the game finishes all the same.
    void SkipGame() override;
    // The held buttons come back first, so "OnFinished" finds them as they were before the turn home.
    void FinishGame() override;
    void Destroy() override;

private:
    // A solved wheel takes no press, yet a button's own "OnClick" content (its click, its tumbler's sound)
    // would still run for one: the buttons leave the hit test ("Enabled" off) until the finish. Content
    // switches "No Input" on a press and back after the turn, so that flag cannot hold them.
    void HoldButtons();
    void ReleaseButtons();

    reference_ptr<CPadlockObject> m_Padlock;
    std::shared_ptr<CRotator> m_FinalRotator;
    std::vector<std::weak_ptr<CPadlockButton>> m_HeldButtons;
    bool m_ButtonsHeld = false;
    // Loaded with the wheel solved and the game unfinished: the saved game was taken during the turn home, so
    // a button it holds disabled was held by this minigame and comes back at the finish.
    bool m_HoldWasSaved = false;
};
} // namespace Tovra
