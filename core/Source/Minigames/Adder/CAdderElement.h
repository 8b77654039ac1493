#pragma once
// The adder puzzle's pieces: number tiles the player turns a quarter at a time, each showing one of its four
// numbers by its turn, and connectors that add up the numbers of their tiles. A check-solution minigame lists
// the connectors; it finishes when every connector's sum is its number, and its skip turns the tiles home.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBaseMinigame;
class CRotator;

class CAdderElement : public CPanel
{
    TV_RTTI_CLASS(CAdderElement, CPanel)

public:
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kQuarterTurn = 1.5707964f;

    // The nearest minigame above the tile, found once.
    std::shared_ptr<CBaseMinigame> GetMinigame();
    // The number that counts at the tile's turn; a turn outside 0 to 3 counts "Number up".
    int32_t GetCountingNumber() const;
    bool IsTurning() const;
    int32_t GetRotationState() const { return m_RotationState; }
    void SetRotationState(int32_t state) { m_RotationState = state; }
    int32_t GetSolution() const { return m_Solution; }
    void SetSolution(int32_t state) { m_Solution = state; }
    // Up, right, down, left: the numbers of turns 0 to 3.
    void SetNumbers(int32_t up, int32_t right, int32_t down, int32_t left);
    // At the solution turn at once, without an animation.
    void TurnToSolution();

    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    int32_t m_NumberUp = 0;
    int32_t m_NumberDown = 0;
    int32_t m_NumberLeft = 0;
    int32_t m_NumberRight = 0;
    bool m_LoadedFromSave = false;
    int32_t m_RotationState = 0;
    int32_t m_Solution = 0;

    std::weak_ptr<CBaseMinigame> m_Minigame;
    std::shared_ptr<CRotator> m_Rotator;
};

class CAdderConnector : public CMinigameObject
{
    TV_RTTI_CLASS(CAdderConnector, CMinigameObject)

public:
    void AddElement(const std::shared_ptr<CAdderElement>& element);
    int32_t GetSolutionNumber() const { return m_SolutionNumber; }
    void SetSolutionNumber(int32_t number) { m_SolutionNumber = number; }
    bool IsCombinationSet() const { return m_CombinationSet; }

    // Asked every frame by the check-solution minigame: the sum compared, and "OnCorrectCombinationSet" or
    // "OnCorrectCombinationFailed" when the answer changes. While a tile turns the answer is false and nothing
    // fires or changes: the sum of a tile in mid-turn means nothing.
    bool IsSolved() const override;
    void Solve() override;

private:
    bool Check();

    int32_t m_SolutionNumber = 0;
    std::vector<reference_ptr<CAdderElement>> m_Elements;
    bool m_CombinationSet = false;
};
} // namespace Tovra
