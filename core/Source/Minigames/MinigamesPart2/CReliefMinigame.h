#pragma once
// A picture cut in a grid of pieces that are shuffled: the player restores it by exchanging two pieces, a
// tap on one and then on another or a drag of one onto another. Exchanged pieces fly to their new places
// with a small lift (up to 1.25 times their size half way). Solved when every piece rests on its own cell.
// The pieces are no scene objects but records that own one image drawable each on the minigame's panel;
// "Save String" holds where each piece stands (flights counted as finished), so a saved game restores the
// board exactly.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class IGfxImage2D;
class IGfxObject2D;

struct SReliefMoveLimits
{
    float m_MinSpeed = 200.0f;
    float m_MaxTime = 1.5f;
};

struct CReliefPiece
{
    int32_t m_Column = 0;
    int32_t m_Row = 0;
    float m_CellWidth = 0.0f;
    float m_CellHeight = 0.0f;
    std::shared_ptr<IGfxObject2D> m_Image;
    bool m_Moving = false;
    float m_MoveLength = 0.0f;
    float m_Speed = 0.0f;
    float m_Scale = 1.0f;
    vec2 m_Position{0.0f, 0.0f};
    vec2 m_Target{0.0f, 0.0f};
    SReliefMoveLimits m_Limits;

    void SetPositionAt(float x, float y);
    void MoveTo(const vec2& point);
    void MoveToIfDifferent(const vec2& point);
    void SwapWith(const std::shared_ptr<CReliefPiece>& other);
    void Step(float frameTime, bool& arrived);
    // The cell the piece lies in by its stored cell size; (-1, -1) without a size.
    bool LiesIn(int32_t column, int32_t row) const;
    bool IsHome() const { return LiesIn(m_Column, m_Row); }
    void ApplyTransform();
};

class CReliefMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CReliefMinigame, CBaseMinigame)

public:
    static constexpr float kLift = 0.25f;
    static constexpr int32_t kMaxSide = 256;
    static constexpr int32_t kMaxPieces = 4096;

    virtual void UpdatePieceLayout();
    virtual void ApplyReliefImage();
    virtual void ApplySelectImage();
    virtual void ShufflePieces();
    virtual void OnSolved();
    virtual void MovePiecesHome();
    virtual bool IsSolved() const;
    virtual void CreatePieces();
    virtual void DestroyPieces();
    virtual std::shared_ptr<CReliefPiece> FindPieceAt(int32_t column, int32_t row,
                                                      const std::shared_ptr<CReliefPiece>& excluded) const;
    virtual std::shared_ptr<CReliefPiece> FindPieceAt(int32_t column, int32_t row) const
    {
        return FindPieceAt(column, row, nullptr);
    }
    virtual void StoreArrangement();
    virtual bool RestoreArrangement();

    // The piece at a point of the board (its upper-left corner is (0, 0)), not in flight.
    std::shared_ptr<CReliefPiece> FindPieceAtPoint(const vec2& boardPoint,
                                                   const std::shared_ptr<CReliefPiece>& excluded = nullptr) const;
    vec2 HomeOf(const CReliefPiece& piece) const;
    float CellWidth() const;
    float CellHeight() const;
    const std::vector<std::shared_ptr<CReliefPiece>>& GetPieces() const { return m_Pieces; }
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetDrawList() const { return m_DrawList; }
    std::shared_ptr<CReliefPiece> GetSelection() const { return m_Selection; }
    const std::shared_ptr<IGfxObject2D>& GetSelectionMarker() const { return m_Marker; }
    const std::string& GetSaveString() const { return m_SaveString; }
    void SetSaveString(const std::string& text) { m_SaveString = text; }
    bool IsReliefFinished() const { return m_Finished; }
    void SetBoard(int32_t columns, int32_t rows, int32_t space)
    {
        m_Columns = columns, m_Rows = rows, m_Space = space;
    }
    void SetImages(const std::string& relief, const std::string& select)
    {
        m_ReliefImage = relief, m_SelectImage = select;
    }
    void SetRandomizeOnCreate(bool randomize) { m_RandomizeOnCreate = randomize; }
    void SetMoveLimits(float speed, float maxTime) { m_PieceMoveSpeed = speed, m_MaxMoveTime = maxTime; }
    void SetSwapSound(const std::string& name) { m_SwapSound = name; }
    void SetSelectColor(const color& value) { m_SelectColor = value; }
    void SetDragOptions(bool anyPoint, bool useOffset) { m_DragAnyPoint = anyPoint, m_UseDragOffset = useOffset; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void UpdateGfx(bool unused = false) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override { DragEnd(gesture); }
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void StartGame() override;
    void SkipGame() override { MovePiecesHome(); }
    // The board takes the taps and drags itself.
    void SetDefaultNoInput() override { SetNoInput(false); }
    void Destroy() override;

private:
    bool Playable() const;
    void BringToFront(const std::shared_ptr<IGfxObject2D>& image);
    void HideMarker();
    void SetPieceColor(const CReliefPiece& piece, const color& value);
    void DeselectColor();
    vec2 BoardPoint(const vec2& scenePoint);
    vec2 PortingDragOffset() const;
    void NumberDrawList();

    std::string m_ReliefImage;
    std::string m_SelectImage;
    int32_t m_Columns = 4;
    int32_t m_Rows = 3;
    int32_t m_Space = 2;
    bool m_RandomizeOnCreate = false;
    bool m_AdditiveSelectImage = false;
    float m_PieceMoveSpeed = 200.0f;
    float m_MaxMoveTime = 1.5f;
    std::string m_SwapSound;
    bool m_Finished = false;
    std::string m_SaveString;
    color m_SelectColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_DragAnyPoint = false;
    bool m_UseDragOffset = true;

    std::vector<std::shared_ptr<CReliefPiece>> m_Pieces;
    std::vector<std::shared_ptr<IGfxObject2D>> m_DrawList;
    uint32_t m_FirstDrawOrder = 0;
    std::shared_ptr<CReliefPiece> m_Selection;
    vec2 m_DragStartPosition{0.0f, 0.0f};
    vec2 m_GrabOffset{0.0f, 0.0f};
    std::shared_ptr<IGfxObject2D> m_Marker;
    bool m_Skipping = false;
};
} // namespace Tovra
