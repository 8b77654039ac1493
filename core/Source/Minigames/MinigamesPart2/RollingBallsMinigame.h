#pragma once
// A sliding-ball board built from text ("#" wall, "@" ball, "_" finish cell, "." empty): a ball clicked shows
// the direction buttons on its free neighbour cells, and a button rolls it until the next cell is a wall,
// another ball or off the board. Solved when every finish cell holds a ball of its pattern. Changing
// "Board description" rebuilds the pieces as the minigame's children; at run time they are only moved.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CRollingBallsMinigame;

struct SBoardCell
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SBoardCell& other) const { return x == other.x && y == other.y; }
};

class CRBObject : public CPanel
{
    TV_RTTI_CLASS(CRBObject, CPanel)

public:
    SBoardCell GetCell() const { return {m_X, m_Y}; }
    void SetCell(const SBoardCell& cell)
    {
        m_X = cell.x;
        m_Y = cell.y;
    }
    std::shared_ptr<CRollingBallsMinigame> GetMinigame();

private:
    int32_t m_X = 0;
    int32_t m_Y = 0;
    std::weak_ptr<CRollingBallsMinigame> m_Minigame;
};

class CRBObstacle : public CRBObject
{
    TV_RTTI_CLASS(CRBObstacle, CRBObject)
};

class CRBFinishPoint : public CRBObject
{
    TV_RTTI_CLASS(CRBFinishPoint, CRBObject)

public:
    const std::string& GetCorrectPattern() const { return m_CorrectPattern; }
    void SetCorrectPattern(const std::string& pattern) { m_CorrectPattern = pattern; }

private:
    std::string m_CorrectPattern;
};

class CRBBall : public CRBObject
{
    TV_RTTI_CLASS(CRBBall, CRBObject)

public:
    const std::string& GetPattern() const { return m_Pattern; }
    void SetPattern(const std::string& pattern) { m_Pattern = pattern; }
    SBoardCell GetStartCell() const { return {m_StartX, m_StartY}; }
    void SetStartCell(const SBoardCell& cell)
    {
        m_StartX = cell.x;
        m_StartY = cell.y;
    }
    const SBoardCell& GetTarget() const { return m_Target; }
    void SetTarget(const SBoardCell& cell) { m_Target = cell; }
    // The roll's end: the ball takes its target cell and tells the board.
    void Arrive();

    void OnFlightFinishedHook() override { Arrive(); }
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    std::string m_Pattern;
    int32_t m_StartX = 0;
    int32_t m_StartY = 0;
    SBoardCell m_Target;
};

class CRBMoveButton : public CRBObject
{
    TV_RTTI_CLASS(CRBMoveButton, CRBObject)

public:
    enum EType : int32_t
    {
        kUp = 0,
        kDown = 1,
        kLeft = 2,
        kRight = 3,
    };
    int32_t GetButtonType() const { return m_ButtonType; }
    void SetButtonType(int32_t type) { m_ButtonType = type; }
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    int32_t m_ButtonType = kDown;
};

class CRollingBallsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CRollingBallsMinigame, CBaseMinigame)

public:
    void GenerateBoard();
    // Every ball back on its start cell at once, the selection cleared; also outside a run.
    void ResetBoard();
    bool IsCellFree(int32_t x, int32_t y) const;
    void ShowMoveButtons(const SBoardCell& cell);
    void HideMoveButtons();
    void OnBallClicked(const std::shared_ptr<CRBBall>& ball);
    void OnMoveButtonClicked(const std::shared_ptr<CRBMoveButton>& button);
    SBoardCell ComputeRollTarget(const SBoardCell& from, int32_t type) const;
    void OnBallMoveFinished(const CRBBall& ball);
    bool IsSolved() const;
    bool IsMoving() const { return m_Moving; }
    std::shared_ptr<CRBBall> GetSelectedBall() const { return m_Selected.lock(); }
    uint32_t GetBoardWidth() const { return m_Width; }
    uint32_t GetBoardHeight() const { return m_Height; }
    const std::vector<std::weak_ptr<CRBBall>>& GetBalls() const { return m_Balls; }
    const std::vector<std::weak_ptr<CRBMoveButton>>& GetButtons() const { return m_Buttons; }
    const std::vector<std::weak_ptr<CRBObstacle>>& GetObstacles() const { return m_Obstacles; }
    const std::vector<std::weak_ptr<CRBFinishPoint>>& GetFinishPoints() const { return m_Finishes; }

    void OnPropertyChange(const CClassField* field) override;
    void InitializeGame() override;
    void SkipGame() override;
    void Destroy() override;

private:
    vec2 CellPosition(const SBoardCell& cell) const;
    void LandFlyingBalls();

    std::string m_Description;
    float m_ObjectSize = 30.0f;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::string m_ObstacleTexture;
    std::string m_BallTexture;
    std::string m_FinishTexture;
    std::string m_ButtonTexture;
    float m_BallSpeed = 100.0f;

    std::vector<std::weak_ptr<CRBObstacle>> m_Obstacles;
    std::vector<std::weak_ptr<CRBBall>> m_Balls;
    std::vector<std::weak_ptr<CRBFinishPoint>> m_Finishes;
    std::vector<std::weak_ptr<CRBMoveButton>> m_Buttons;
    std::weak_ptr<CRBBall> m_Selected;
    bool m_Moving = false;
};
} // namespace Tovra
