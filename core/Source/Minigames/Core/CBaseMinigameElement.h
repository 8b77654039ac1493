#pragma once
// What a minigame keeps for each of its pieces when the piece's game state lives outside the scene tree (a
// book of a book case, a tile of a board): a plain object made in code, usually kept in a grid, that
// wraps the piece weakly and forwards position, size and input switching to it, so that the rules are
// written against the element while the piece on screen may be replaced or removed.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Source/Base/NiloMath.h"

namespace Tovra
{
class CMinigameObject;
class CWidget;

class CBaseMinigameElement
{
public:
    explicit CBaseMinigameElement(const std::shared_ptr<CMinigameObject>& piece);
    virtual ~CBaseMinigameElement() = default;
    CBaseMinigameElement(const CBaseMinigameElement&) = delete;
    CBaseMinigameElement& operator=(const CBaseMinigameElement&) = delete;

    // The piece; empty once it has gone away.
    virtual std::shared_ptr<CWidget> GetWidget() const;
    // Position and size read and write the piece; callers test IsEmpty first, and a gone piece answers
    // (0, 0) and 0 and takes nothing.
    virtual vec2 GetPosition() const;
    virtual void SetPosition(const vec2& position);
    virtual float GetWidth() const;
    virtual float GetHeight() const;
    virtual bool IsEmpty() const { return m_Piece.expired(); }
    // Whether the element is in its correct state; derived elements answer.
    virtual bool IsInPlace() const { return false; }
    // The hover cursor the piece shows, and its input on; or no hover cursor and its input off.
    virtual void Enable();
    virtual void Disable();
    // The cursor type the piece shows while hovered when the element is enabled.
    virtual int32_t GetOverCursorType() const { return 0; }

protected:
    std::shared_ptr<CMinigameObject> GetPiece() const { return m_Piece.lock(); }

private:
    std::weak_ptr<CMinigameObject> m_Piece;
};

using MinigameElementGrid = std::vector<std::vector<std::shared_ptr<CBaseMinigameElement>>>;

// The first element whose piece is the widget, looking through the rows in order and each row's elements in
// order, with its row and column; empty, and row and column untouched, when none is.
std::shared_ptr<CBaseMinigameElement> FindElementByWidget(const MinigameElementGrid& grid,
                                                          const std::shared_ptr<CWidget>& widget, int32_t& row,
                                                          int32_t& column);
} // namespace Tovra
