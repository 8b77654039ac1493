#pragma once
// The pipes: a board of pipe pieces laid out by their places, each open on some of its four sides, turned a
// quarter at a time by clicks. After every turn the water is traced from the origin; reached pieces are tinted
// good, or bad where an open end meets no matching neighbour. The outflow reached with no leak solves the
// board: the flood animations play, "OnSolved" fires and the game finishes after "Finish delay". The first
// load turns every loose piece to a random quarter; a skip turns every piece back to its designed angle.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CPipesMinigame;

class CPipesElement : public CMinigameObject
{
    TV_RTTI_CLASS(CPipesElement, CMinigameObject)

public:
    static constexpr float kQuarterTurn = 1.5707964f;
    static constexpr float kTwoPi = 6.2831855f;

    std::shared_ptr<CPipesMinigame> GetMinigame();

    // Open toward that side at the current turn; a turn outside 0 to 3 opens nothing.
    bool HasFlowUp() const;
    bool HasFlowDown() const;
    bool HasFlowLeft() const;
    bool HasFlowRight() const;
    void SetFlows(bool up, bool down, bool left, bool right);
    // The four above as bits.
    static constexpr uint8_t kOpenUp = 1, kOpenDown = 2, kOpenLeft = 4, kOpenRight = 8;
    uint8_t GetOpenSides() const;

    // A click's quarter turn; a fixed piece never turns so.
    void StartRotation();
    // Back to the designed angle, fixed pieces too; the turn may run backwards.
    void RotateToSolution();
    void UpdateColor();
    // The tint by the trace's marks with the owner's colours (none: white).
    void UpdateColor(const CPipesMinigame* minigame);
    // The turn drawn for a first load, as the reset draws it too: one draw of the engine's generator.
    void DrawRotation();

    bool IsTurning() const { return m_TurnTimer >= 0.0f; }
    bool IsFixed() const { return m_IsFixed; }
    void SetFixed(bool fixed) { m_IsFixed = fixed; }
    bool IsOrigin() const { return m_Origin; }
    bool IsOutflow() const { return m_Outflow; }
    void SetOrigin(bool origin) { m_Origin = origin; }
    void SetOutflow(bool outflow) { m_Outflow = outflow; }
    int32_t GetRotationState() const { return m_RotationState; }
    void SetRotationState(int32_t state) { m_RotationState = state; }
    float GetInitialRotation() const { return m_InitialRotation; }
    void SetFloodAnimation(const std::string& name) { m_FloodAnimation = name; }
    const std::string& GetFloodAnimation() const { return m_FloodAnimation; }

    // The trace's marks, and the cell the last board building gave the piece (-1 when none).
    bool m_Reached = false;
    bool m_Leaking = false;
    bool m_Visited = false;
    int32_t m_Column = -1;
    int32_t m_Row = -1;
    // The open sides as the last board update read them.
    uint8_t m_OpenSides = 0;

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    void EndTurn(bool wrap);
    void SanitizeInitialRotation();

    bool m_FlowUp = false;
    bool m_FlowDown = false;
    bool m_FlowLeft = false;
    bool m_FlowRight = false;
    std::string m_FloodAnimation;
    bool m_Origin = false;
    bool m_Outflow = false;
    bool m_LoadedFromSave = false;
    float m_InitialRotation = 0.0f;
    int32_t m_RotationState = 0;
    bool m_IsFixed = false;

    std::weak_ptr<CPipesMinigame> m_Minigame;
    float m_TurnTimer = -1.0f;
    float m_StartAngle = 0.0f;
    float m_TargetAngle = 0.0f;
    bool m_HighlighterOn = false;
};

class CPipesMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CPipesMinigame, CBaseMinigame)

public:
    static constexpr float kGridTolerance = 10.0f;
    using Board = std::vector<std::vector<std::shared_ptr<CPipesElement>>>;

    // The board read off the places of the descendants of the class; each piece remembers its cell.
    void BuildGrid(const std::string& className, float tolerance);
    void FindEndpoints();
    // The trace from the origin (and the outflow, when both ways), the tints, and the solved board's end.
    void UpdateFlow();
    // After a piece's turn: the board again, and "OnPipeChanged", while the game runs.
    void PipeChanged();
    // The first cell, row by row, that holds the piece; (-1, -1) when none.
    static vec2 FindObjectInGrid(const Board& board, const CPipesElement* piece);

    const Board& GetBoard() const { return m_Board; }
    std::shared_ptr<CPipesElement> GetOrigin() const { return m_Origin.lock(); }
    std::shared_ptr<CPipesElement> GetOutflow() const { return m_Outflow.lock(); }
    bool IsFinishPending() const { return m_FinishPending; }
    bool IsSolved() const { return m_Solved; }
    float GetRotationTime() const { return m_RotationTime; }
    bool UsesWidgetHighlighter() const { return m_UseWidgetHighlighter; }
    const color& GetBadColor() const { return m_BadColor; }
    const color& GetGoodColor() const { return m_GoodColor; }
    void SetFinishDelay(float seconds) { m_FinishDelay = seconds; }
    void SetKeepColorsOnFinish(bool keep) { m_KeepColorsOnFinish = keep; }
    void SetShowProgressBothWays(bool both) { m_ShowProgressBothWays = both; }
    void SetRotationTime(float seconds) { m_RotationTime = seconds; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void Destroy() override;
    void OnLoad() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    void TraceFlow(const std::shared_ptr<CPipesElement>& start);
    // Inline: the trace asks it for every neighbour of every piece it reaches.
    CPipesElement* CellAt(int32_t row, int32_t column) const
    {
        if (row < 0 || column < 0 || static_cast<size_t>(row) >= m_Board.size() ||
            static_cast<size_t>(column) >= m_Board[row].size())
            return nullptr;
        return m_Board[row][column].get();
    }
    bool IsAnyPieceTurning() const;

    color m_BadColor{1.0f, 0.2f, 0.2f, 1.0f};
    color m_GoodColor{0.85f, 1.0f, 0.85f, 1.0f};
    float m_RotationTime = 0.5f;
    bool m_KeepColorsOnFinish = false;
    float m_FinishDelay = 2.0f;
    bool m_UseWidgetHighlighter = false;
    bool m_ShowProgressBothWays = false;

    Board m_Board;
    std::weak_ptr<CPipesElement> m_Origin;
    std::weak_ptr<CPipesElement> m_Outflow;
    bool m_FinishPending = false;
    float m_FinishTimer = 0.0f;
    bool m_Solved = false;
    bool m_SkipTurning = false;
    // The trace's own stack, kept so that a trace allocates nothing once it has grown.
    std::vector<CPipesElement*> m_TraceStack;
};
} // namespace Tovra
