#pragma once
// A block of a slider board: a shape of grid pieces around one pivot piece, written as a small text layout
// ('O' the pivot, 'X' a piece; indentation places pieces), the cell its pivot starts on and the one it must
// end on, and the axes it may slide along. It registers with the nearest board above it whenever it is made,
// loaded or moved in the tree; the board sizes it, puts it on its cell and moves it. Four optional arrow
// panels show which way a click would send it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CPanel;
class CSliderBoard;

struct SSliderCoords
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const SSliderCoords&) const = default;
};

class CSliderBlock : public CGameObject
{
    TV_RTTI_CLASS(CSliderBlock, CGameObject)

public:
    using Pieces = std::vector<SSliderCoords>;

    // Bit values of "Block Type": the axes a block may slide along.
    static constexpr int32_t kHorizontal = 1;
    static constexpr int32_t kVertical = 2;
    // The layer a block goes back to when its slide ends.
    static constexpr int32_t kRestingLayer = 7;

    CSliderBlock();

    // The shape of a block layout into pieces; false, with the error logged, on a second pivot row, no pivot
    // or a character other than 'O' and 'X' between a row's first and last piece. A pivot problem leaves
    // pieces untouched; a bad character leaves the pieces read before it.
    bool ParseShape(const std::string& layout, Pieces& pieces) const;
    // The layout into the piece list, emptied when it fails; then the board re-places its blocks.
    void ReparseShape();
    const Pieces& GetPieces() const { return m_Pieces; }

    std::shared_ptr<CSliderBoard> GetBoard() const;
    void RegisterWithBoard();
    void UnregisterFromBoard();
    void RefreshBoard();

    // ---- Arrows and zones
    // The direction of the arrow zone under the absolute point (1 left, 2 right, 4 up, 8 down), 0 for a block
    // without zones.
    int32_t GetArrowDirection(const vec2& point);
    void ShowArrow(const vec2& point);
    void HideArrows();

    // ---- What the board reads and writes
    int32_t GetBlockType() const { return m_BlockType; }
    bool CanSlide() const { return (m_BlockType & (kHorizontal | kVertical)) != 0; }
    SSliderCoords GetInitialCoords() const { return {m_InitialX, m_InitialY}; }
    SSliderCoords GetTargetCoords() const { return {m_TargetX, m_TargetY}; }
    SSliderCoords GetCurrentCoords() const { return {m_CurrentX, m_CurrentY}; }
    void SetCurrentCoords(const SSliderCoords& coords)
    {
        m_CurrentX = coords.x;
        m_CurrentY = coords.y;
    }
    const vec2& GetBoardPosition() const { return m_BoardPosition; }
    // The board position, applied with rotation 0 and scale 1.
    void PlaceAt(const vec2& position);
    bool IsRegistered() const { return m_Registered; }

    // ---- Events: the trigger, then the action list of the same name
    void FireSlideBegin();
    void FireSlideEnd();
    // What a slide's end does on the block and its board: the resting layer, the highlight off, "OnSlideEnd"
    // here and on the board, and the board's solution test.
    void CompleteSlide();

    void OnParentMoved(CHierarchyObject* moved, int32_t depth) override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void SetParent(CHierarchyObject* parent) override;
    void OnPropertyChange(const CClassField* field) override;
    void OnFlightFinishedHook() override;

private:
    std::shared_ptr<CPanel> ArrowOf(int32_t direction) const;

    std::string m_BlockLayout;
    int32_t m_InitialX = 0;
    int32_t m_InitialY = 0;
    int32_t m_TargetX = -1;
    int32_t m_TargetY = -1;
    int32_t m_CurrentX = 0;
    int32_t m_CurrentY = 0;
    int32_t m_BlockType = kHorizontal | kVertical;
    reference_ptr<CPanel> m_Left;
    reference_ptr<CPanel> m_Right;
    reference_ptr<CPanel> m_Top;
    reference_ptr<CPanel> m_Bottom;

    Pieces m_Pieces;
    vec2 m_BoardPosition;
    bool m_Registered = false;
};
} // namespace Tovra
