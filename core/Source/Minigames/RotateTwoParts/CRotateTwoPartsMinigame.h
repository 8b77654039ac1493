#pragma once
// Two colour layers, yellow and blue, each cut into a left and a right group of parts that content's
// buttons turn in 45-degree steps. A colour is solved once every part of it shows its group's angle; the
// game finishes when both are.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CRotateTwoPartsMinigame;

class CRotatingPart : public CPanel
{
    TV_RTTI_CLASS(CRotatingPart, CPanel)

public:
    // Starts a 45-degree turn unless one runs; a running turn ignores the request.
    void StartTurn(bool clockwise);
    // Advances the turn by up to `seconds` radians; ends it when nothing is left.
    void StepRotation(float seconds);
    // The shown angle in whole degrees, then the owning board's solution test.
    void FinishRotation();
    // Shows the angle at once, with no turn pending.
    void ShowAngle(int32_t degrees);
    std::shared_ptr<CRotateTwoPartsMinigame> GetMinigame();

    bool IsTurning() const { return m_RemainingTurn > 0.0f; }
    int32_t GetCurrentAngle() const { return m_CurrentAngle; }
    int32_t GetCorrectAngle() const { return m_CorrectAngle; }
    void SetCorrectAngle(int32_t degrees) { m_CorrectAngle = degrees; }
    bool IsAtCorrectAngle() const { return m_CurrentAngle == m_CorrectAngle; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;

private:
    int32_t m_CurrentAngle = 180;
    int32_t m_CorrectAngle = 0;
    bool m_TurnClockwise = true;
    float m_RemainingTurn = 0.0f;
    std::weak_ptr<CRotateTwoPartsMinigame> m_Minigame;
};

class CRotateTwoPartsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CRotateTwoPartsMinigame, CBaseMinigame)

public:
    enum EGroup : int32_t
    {
        GROUP_LEFT_YELLOW = 0,
        GROUP_RIGHT_YELLOW,
        GROUP_LEFT_BLUE,
        GROUP_RIGHT_BLUE,
        GROUP_COUNT
    };
    enum ELayerState : int32_t
    {
        STATE_YELLOW = 0,
        STATE_BLUE = 1,
        STATE_BOTH = 2,
    };

    void RotateLeftPart();
    void RotateRightPart();
    void SetStateYellow();
    void SetStateBlue();
    void SetStateBoth();
    void ApplyState();
    void CheckSolution();

    void AddPart(EGroup group, const std::shared_ptr<CRotatingPart>& part);
    void SetCorrectRotation(EGroup group, uint32_t degrees);
    void SetClockwise(bool left, bool right)
    {
        m_RotateLeftClockwise = left;
        m_RotateRightClockwise = right;
    }
    bool IsYellowCorrect() const { return m_YellowCorrect; }
    bool IsBlueCorrect() const { return m_BlueCorrect; }
    int32_t GetCurrentState() const { return m_CurrentState; }
    bool IsLoaded() const { return m_Loaded; }

    void InitializeGame() override;
    void SkipGame() override;

private:
    void TurnSide(bool left);
    void SetState(int32_t state);
    bool LayerHolds(EGroup right, EGroup left) const;
    bool ShowsYellow() const { return m_CurrentState == STATE_YELLOW || m_CurrentState == STATE_BOTH; }
    bool ShowsBlue() const { return m_CurrentState == STATE_BLUE || m_CurrentState == STATE_BOTH; }

    using PartList = std::vector<reference_ptr<CRotatingPart>>;
    PartList& Parts(EGroup group);
    const PartList& Parts(EGroup group) const;
    uint32_t& CorrectRotation(EGroup group);

    PartList m_LeftYellowParts;
    PartList m_RightYellowParts;
    PartList m_LeftBlueParts;
    PartList m_RightBlueParts;
    uint32_t m_LeftYellowCorrect = 0;
    uint32_t m_RightYellowCorrect = 0;
    uint32_t m_LeftBlueCorrect = 0;
    uint32_t m_RightBlueCorrect = 0;
    bool m_RotateLeftClockwise = true;
    bool m_RotateRightClockwise = true;
    bool m_YellowCorrect = false;
    bool m_BlueCorrect = false;
    int32_t m_CurrentState = STATE_BOTH;
    bool m_Loaded = false;
};
} // namespace Tovra
