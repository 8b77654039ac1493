#pragma once
// A grid of picture pieces filling the minigame's rectangle, whose rows and columns content turns by one
// cell at a time with scripted texts ("h:<row>:<direction>", "v:<column>:<direction>") sent to the
// reflected "ReceiveCustomValue". The piece leaving one end comes back at the other: at once, or sliding
// with a fake copy leaving while the real one enters. With "Auto Feedback" each move is followed by the
// crossing line's. Solved when the "Required Positions" cells hold their types; two-sided pieces show the
// right half of their texture while they stand on a required cell.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/GridLinePieces.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CPortalPiece : public CPanel
{
    TV_RTTI_CLASS(CPortalPiece, CPanel)

public:
    static constexpr float kSpeed = 200.0f;

    template <class C>
    friend void RegisterGridPieceFields(const std::shared_ptr<CClassTypeInfo>& type);

    bool IsFake() const { return m_Fake; }
    void SetFake(bool fake) { m_Fake = fake; }
    int32_t GetGridX() const { return m_GridX; }
    int32_t GetGridY() const { return m_GridY; }
    void SetGridX(int32_t x) { m_GridX = x; }
    void SetGridY(int32_t y) { m_GridY = y; }
    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    void SetGridSize(float w, float h)
    {
        m_GridW = w;
        m_GridH = h;
    }
    bool HasTwoSides() const { return m_GfxChanges; }
    void SetTwoSides(bool twoSided) { m_GfxChanges = twoSided; }
    bool IsMoving() const { return m_Moving; }
    uint8_t GetSide() const { return m_Side; }
    // The part of the texture shown, as last given to the image.
    const rect& GetShownArea() const { return m_Area; }

    // Stands there at once, not moving.
    void PutAt(const vec2& point);
    // Slides there at 200 pixels a second showing its left half; already there, it stops.
    void MoveTo(const vec2& point);
    // Lands on the target at once.
    void Land();
    void SetSide(uint8_t side);

    void SetTexture(const std::string& name) override;
    void Update(float frameTime) override;
    // A piece at rest, its half shown, has nothing of its own to do: the frames pass it by until it moves.
    const CHierarchyObject* UpdateIdleReference() const override;
    bool IsOwnUpdateIdle() override;
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoad() override;

private:
    void ApplyArea();

    bool m_Fake = false;
    int32_t m_GridX = 0;
    int32_t m_GridY = 0;
    int32_t m_Type = 0;
    float m_GridW = 0.0f;
    float m_GridH = 0.0f;
    bool m_GfxChanges = true;

    bool m_Moving = false;
    uint8_t m_Side = 0;
    vec2 m_Target;
    rect m_Area{0.0f, 0.0f, 1.0f, 1.0f};
    bool m_AreaPending = true;
};

class CPortalMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CPortalMinigame, CBaseMinigame)

public:
    // Past this many cells no board is built.
    static constexpr int64_t kMostPieces = 65536;

    // The scripting entry: queues a move unless the game is not running or a piece still moves.
    void ReceiveCustomValue(const std::string& text);
    // Turn one grid line by one cell (the direction clamped to -1 ... +1); lines off the grid, negative ones
    // among them, and a direction of 0 move nothing.
    void ShiftRow(int32_t row, int32_t direction);
    void ShiftColumn(int32_t column, int32_t direction);

    bool CheckRequiredPositions();
    bool IsMarkedFinished() const { return m_MarkedFinished; }
    bool IsAnyPieceMoving() const { return m_AnyMoving; }
    size_t GetQueuedMoveCount() const { return m_Queue.size(); }
    const std::vector<std::shared_ptr<CPortalPiece>>& GetPieces() const { return m_Pieces; }
    const std::vector<std::shared_ptr<CPortalPiece>>& GetSparePieces() const { return m_Spares; }
    const std::vector<int32_t>& GetStartLayout() const { return m_StartLayout; }
    std::shared_ptr<CPortalPiece> FindPiece(int32_t x, int32_t y) const;
    std::shared_ptr<CPortalPiece> FindPieceByGridPosition(int32_t x, int32_t y) const;
    // The cell's piece place in the minigame's space.
    vec2 CellPosition(int32_t x, int32_t y) const;
    void SetGridSize(int32_t columns, int32_t rows)
    {
        m_Columns = columns;
        m_Rows = rows;
    }
    void SetMoveAnimation(bool animated) { m_MoveAnimation = animated; }
    void SetAutoFeedback(bool feedback) { m_AutoFeedback = feedback; }
    void SetTextures(const std::vector<std::string>& textures) { m_Textures = textures; }
    void SetRequiredPositions(const std::vector<std::string>& entries) { m_RequiredEntries = entries; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

private:
    void FinishAndMark();
    void FinishUnlessFinished();
    void ParseRequiredPositions();
    void CreateBoard();
    void CollectPieces();
    void DestroyPieces();
    void RelayoutPieces();
    int32_t RandomPieceType() const;
    int32_t TypeFromTexture(const std::string& name) const;
    std::string GetPieceTexture(int32_t type) const;
    std::shared_ptr<CPortalPiece> CreatePiece(int32_t x, int32_t y, int32_t type);
    std::shared_ptr<CPortalPiece> GetSparePiece();
    void Shift(int32_t line, int32_t direction, bool column);
    void ApplyNextQueuedMove();
    bool AnyRealPieceMoving() const;
    float CellWidth() const;
    float CellHeight() const;

    std::vector<std::string> m_Textures;
    std::vector<std::string> m_RequiredEntries;
    bool m_TwoSided = true;
    std::string m_ReliefImage;
    int32_t m_Columns = 4;
    int32_t m_Rows = 3;
    int32_t m_Space = 2;
    bool m_MoveAnimation = false;
    bool m_AutoFeedback = true;
    bool m_MarkedFinished = false;
    std::string m_SaveString;

    std::vector<std::shared_ptr<CPortalPiece>> m_Pieces;
    std::vector<std::shared_ptr<CPortalPiece>> m_Spares;
    std::vector<SRequiredPosition> m_Required;
    std::vector<int32_t> m_StartLayout;
    std::vector<SScriptedMove> m_Queue;
    std::vector<std::shared_ptr<CPortalPiece>> m_Line;
    bool m_AnyMoving = false;
    bool m_WasMoving = false;
};
} // namespace Tovra
