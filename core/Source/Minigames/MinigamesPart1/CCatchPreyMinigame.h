#pragma once
// The catch-prey board: hexagonally staggered blocks (every odd row shifted sideways by half a block, so a
// block has six neighbours), one of them the prey. The player presses a free block, which locks; then the prey
// steps one block along a shortest free path to the border. It is caught when no free neighbour is left; when
// it reaches the border the attempt is lost, a game-over scenario plays and a fresh random board is dealt.
//
// The blocks are ordinary children under "CatchElements", generated in the editor when a layout field changes
// and saved with the location; their three fields carry the whole board state, so a saved board is played as
// it was saved and only a game over deals anew. The prey's role passes from block to block; no block moves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CCatchPreyMinigame;
class CScenario;
class CWidget;

class CCatchPreyBlock : public CPanel
{
    TV_RTTI_CLASS(CCatchPreyBlock, CPanel)

public:
    enum EType : int32_t
    {
        kNormal = 0,
        kLocked = 1,
        kRunaway = 2,
    };

    uint32_t GetBoardX() const { return m_BoardX; }
    uint32_t GetBoardY() const { return m_BoardY; }
    void SetBoardPosition(uint32_t x, uint32_t y)
    {
        m_BoardX = x;
        m_BoardY = y;
    }
    int32_t GetBlockType() const { return m_BlockType; }
    void SetBlockType(int32_t type) { m_BlockType = type; }
    // The owning board: the nearest ancestor of its class, found once.
    std::shared_ptr<CCatchPreyMinigame> GetMinigame() const;

    // A left click or a tap on a free block while the board runs is the player's move.
    void FireClickEvents(int32_t kind, const vec2& position) override;

private:
    friend class CCatchPreyMinigame;

    uint32_t m_BoardX = 0;
    uint32_t m_BoardY = 0;
    int32_t m_BlockType = kNormal;

    mutable std::weak_ptr<CCatchPreyMinigame> m_Minigame;
    // The prey's search: reached already, and the block it was reached from.
    bool m_Visited = false;
    CCatchPreyBlock* m_PathParent = nullptr;
};

class CCatchPreyMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CCatchPreyMinigame, CBaseMinigame)

public:
    static constexpr const char* kElementsGroup = "CatchElements";
    // Larger boards are content errors: a damaged size would allocate billions of cells.
    static constexpr uint64_t kMaxCells = 10000;
    // A damaged count would draw for minutes; more draws than this lock nothing more on any board allowed.
    static constexpr uint32_t kMaxLockDraws = 10000;

    // ---- The board
    void LoadBoard();
    void GenerateBoard();
    uint32_t GetBoardWidth() const { return m_BoardWidth; }
    uint32_t GetBoardHeight() const { return m_BoardHeight; }
    void SetBoardSize(uint32_t width, uint32_t height)
    {
        m_BoardWidth = width;
        m_BoardHeight = height;
    }
    void SetBlocksLockedAtStart(uint32_t count) { m_BlocksLockedAtStart = count; }
    void SetTextures(const std::string& normal, const std::string& locked, const std::string& runaway);
    void SetScenarios(const std::shared_ptr<CScenario>& select, const std::shared_ptr<CWidget>& selectGroup,
                      const std::shared_ptr<CScenario>& gameOver);
    // The block in the cell; empty outside the board and where the cell has none.
    std::shared_ptr<CCatchPreyBlock> GetBlock(int32_t x, int32_t y) const;
    std::shared_ptr<CCatchPreyBlock> GetPrey() const { return m_Prey.lock(); }
    // Where block (x, y) stands in the minigame's frame.
    vec2 BlockPosition(uint32_t x, uint32_t y) const;

    // ---- The rules
    // The neighbour in direction 0 to 5 (up left, up right, right, down right, down left, left, as the
    // staggered rows put them); empty off the board, for another direction or an empty block.
    std::shared_ptr<CCatchPreyBlock> GetNeighbour(const std::shared_ptr<CCatchPreyBlock>& block,
                                                  int32_t direction) const;
    bool IsOnBorder(const std::shared_ptr<CCatchPreyBlock>& block) const;
    // The prey's next block: the first step of a shortest free path to the border, a random free neighbour
    // when it is fenced in, itself when it cannot move; empty without a prey.
    std::shared_ptr<CCatchPreyBlock> GetNextRunningBlock(const std::shared_ptr<CCatchPreyBlock>& prey);
    void OnBlockPressed(const std::shared_ptr<CCatchPreyBlock>& block);
    void OnSelectObjectScenarioEnd();
    void OnGameOverScenarioEnd();
    bool IsPressPending() const { return !m_Pressed.expired(); }

    // ---- Overrides
    void InitializeGame() override;
    void SkipGame() override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

private:
    std::shared_ptr<CHierarchyObject> FindOrCreateElementsGroup();
    // Every block of the subtree into the grid, sized anew; those outside it are destroyed (with the load's
    // error line when reporting). False, with the grid empty, for a board too large to build.
    bool FillGrid(bool report);
    CCatchPreyBlock* Cell(int64_t x, int64_t y) const;
    CCatchPreyBlock* NeighbourOf(const CCatchPreyBlock& block, int32_t direction) const;
    bool IsBorderCell(const CCatchPreyBlock& block) const;
    void Retexture(CCatchPreyBlock& block, int32_t type);

    vec2 m_BlockSize{50.0f, 50.0f};
    float m_RowHorizontalShift = 25.0f;
    float m_RowVerticalShift = 5.0f;
    uint32_t m_BoardWidth = 10;
    uint32_t m_BoardHeight = 10;
    std::string m_NormalTexture;
    std::string m_LockedTexture;
    std::string m_RunawayTexture;
    uint32_t m_BlocksLockedAtStart = 10;
    reference_ptr<CScenario> m_SelectScenario;
    reference_ptr<CWidget> m_SelectGroup;
    reference_ptr<CScenario> m_GameOverScenario;

    // Cell (x, y) at x * height + y, as the board's columns hold their rows; the grid's own size.
    std::vector<std::shared_ptr<CCatchPreyBlock>> m_Cells;
    uint32_t m_GridWidth = 0;
    uint32_t m_GridHeight = 0;
    std::weak_ptr<CCatchPreyBlock> m_Pressed;
    std::weak_ptr<CCatchPreyBlock> m_Prey;
    // The search's queue, kept between turns so that a turn allocates nothing.
    std::vector<CCatchPreyBlock*> m_Queue;
};
} // namespace Tovra
