#pragma once
// A picture cut into equilateral triangles laid edge to edge, upward and downward ones alternating. The
// player picks a piece and the neighbour across the edge nearest to the pointer (hovering shows the pair
// with a frame and arrows on their shared edge); a click, a press's release or a drag's end swaps them: each
// flies along a half circle to the other's place while turning half a turn, so an upward triangle lands
// pointing down. The board is solved when every piece is back at the place and turn the layout gave it. It
// starts mixed by "Shuffle Steps" random swaps, or from the authored arrangement in which each piece names
// the slot it starts in ("Initial Piece Slot", with "Use Initial Positions").
//
// The pieces take no input: the minigame takes the pointer over its area and tests the pieces by their
// triangles. Neighbours are measured once (each piece's centre two thirds of a triangle's height from its
// neighbours'), then kept by relabelling as pieces swap. In the editor the pieces keep their pivot at the
// triangle's centre, the board labels each piece with its list index, and two buttons preview the start
// arrangement and bring the layout back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"

namespace Tovra
{
class CObject2DCurveFlight;
class CRotator;

class CSwitchTrianglesPiece : public CMinigameObject
{
    TV_RTTI_CLASS(CSwitchTrianglesPiece, CMinigameObject)

public:
    using PieceReference = reference_ptr<CSwitchTrianglesPiece>;

    static constexpr float kSqrt3 = 1.7320508f;

    CSwitchTrianglesPiece();

    // One tenth of the height of a triangle of the default width, whatever the pieces' size: the distance
    // tolerance of the neighbour and solution tests.
    static float GetPositionTolerance() { return s_PositionTolerance; }

    uint32_t GetInitialSlot() const { return m_InitialSlot; }
    void SetInitialSlot(uint32_t slot) { m_InitialSlot = slot; }
    // The corners A, B (the base, along the bottom edge) and C (the apex), local from the top-left corner.
    const vec2* GetVertices() const { return m_Vertices; }
    // The triangle's height for the piece's width.
    float GetTriangleHeight() const;
    const std::vector<PieceReference>& GetNeighbours() const { return m_Neighbours; }

    // The absolute point lies inside: on a slanted edge it does, on the base it does not.
    bool ContainsPoint(const vec2& point);
    // The other piece's centre lies two thirds of a triangle's height away, within the tolerance.
    bool IsNeighbour(const std::shared_ptr<CSwitchTrianglesPiece>& other);
    void FindNeighbours(const std::vector<PieceReference>& pieces);
    // The neighbour whose centre is nearest to the absolute point, within four thirds of a triangle's height
    // (ties keep the earlier one; one exactly at the radius is not taken); empty when none.
    std::shared_ptr<CSwitchTrianglesPiece> GetNearestNeighbour(const vec2& point);
    std::shared_ptr<CSwitchTrianglesPiece> GetNeighbour(uint32_t index) const;
    void ReplaceNeighbour(const PieceReference& from, const PieceReference& to);
    // Before this piece and the other swap places: each takes the other's neighbours (less itself) and the
    // other, and every third piece's reference to one becomes a reference to the other, in its place.
    void ExchangeNeighbours(const std::shared_ptr<CSwitchTrianglesPiece>& other);
    void CenterPivot();

    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    void ComputeVertices();
    vec2 Centre() const;

    static float s_PositionTolerance;

    uint32_t m_InitialSlot = 0;
    vec2 m_Vertices[3];
    std::vector<PieceReference> m_Neighbours;
};

class CSwitchTrianglesMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CSwitchTrianglesMinigame, CBaseMinigame)

public:
    using PieceReference = CSwitchTrianglesPiece::PieceReference;
    using PiecePtr = std::shared_ptr<CSwitchTrianglesPiece>;

    static constexpr float kPi = 3.1415927f;
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr float kThirdPi = 1.0471976f;
    // Updates that test the solution after a switch ends.
    static constexpr int32_t kCheckUpdates = 3;

    ~CSwitchTrianglesMinigame() override;

    // ---- Settings and state
    int32_t GetShuffleSteps() const { return m_ShuffleSteps; }
    float GetSwitchTime() const { return m_SwitchTime; }
    bool IsInitialShown() const { return m_IsInitialShown; }
    const std::vector<PieceReference>& GetPieces() const { return m_Pieces; }
    const PiecePtr& GetSelectedPiece() const { return m_SelectedPiece; }
    const PiecePtr& GetTargetPiece() const { return m_TargetPiece; }
    int32_t GetCheckCountdown() const { return m_CheckCountdown; }
    bool IsResetPending() const { return m_ResetPending; }
    bool IsSwitching() const { return !m_Flights.empty() || !m_Rotators.empty(); }
    bool IsDragging() const { return m_Dragging; }
    // A switch in flight holds the game: its time is not play time.
    bool IsBusy() const override { return IsSwitching(); }
    // The first piece whose triangle holds the absolute point; empty when none does.
    PiecePtr PieceAt(const vec2& point) const;

    // ---- The board's steps
    virtual void Shuffle();
    virtual void ApplyInitialPieceSlots();
    // Tests the layout while a test is armed, counting one of its updates down; true when every piece is
    // within the tolerance of its saved place and a degree of its saved turn.
    virtual bool IsSolved();
    virtual void RestoreSolvedLayout();
    virtual void RestoreActualPositions();
    virtual vec2 GetPairCenter(PieceReference first, PieceReference second);
    virtual void SwitchPieces(const PiecePtr& first, const PiecePtr& second, bool animated);
    virtual void SelectPair(const PiecePtr& selected, const PiecePtr& target);
    virtual void ClearSelection();
    virtual bool IsPieceSelected(const CSwitchTrianglesPiece* piece) const;
    void CollectPieces(const std::shared_ptr<CHierarchyObject>& node, std::vector<PieceReference>& pieces) const;

    // ---- Overrides
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void Destroy() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void SimpleTouchStart(SGestureEventInfo& gesture) override;
    void SimpleTouchEnd(SGestureEventInfo& gesture) override;
    void SimpleTouchCancel(SGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireMouseMoveOver(const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void FinishGame() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;
    void ResetGame() override;

    static SFieldHandle s_ShowInitialField;
    static SFieldHandle s_ShowActualField;

private:
    // Every piece below the minigame, in tree order, in place of the list there was.
    void RefreshPieces();
    void FindAllNeighbours();
    void ChooseAt(const vec2& point);
    // The end of a switch: the choice cleared, a reset asked for meanwhile run, the solution test armed.
    void EndSwitch();
    std::shared_ptr<CWidget> Frame() const { return m_SelectionFrame.lock(); }
    std::shared_ptr<CWidget> Arrows() const { return m_SelectionArrows.lock(); }
    void HideMarkers();
    void PlaySwitchSound();
    // A switch of minutes or a shuffle of billions of steps would hold the board for ever: both are kept
    // within a limit, with an error line.
    void SanitizeSettings();

    reference_ptr<CWidget> m_SelectionFrame;
    reference_ptr<CWidget> m_SelectionArrows;
    int32_t m_ShuffleSteps = 10;
    float m_SwitchTime = 1.0f;
    bool m_EnableSwitchingByDrag = false;
    std::string m_SoundOnRotate;
    bool m_UseInitialPositions = false;
    bool m_IsInitialShown = false;

    std::vector<PieceReference> m_Pieces;
    // The same pieces held weakly, for the pointer's scan of every move: a weak lock a piece, no look-up.
    std::vector<std::weak_ptr<CSwitchTrianglesPiece>> m_PieceScan;
    PiecePtr m_SelectedPiece;
    PiecePtr m_TargetPiece;
    std::vector<vec2> m_ActualPositions;
    std::vector<float> m_ActualRotations;
    std::vector<std::shared_ptr<CObject2DCurveFlight>> m_Flights;
    std::vector<std::shared_ptr<CRotator>> m_Rotators;
    bool m_ResetPending = false;
    int32_t m_CheckCountdown = 0;
    bool m_Dragging = false;
};
} // namespace Tovra
