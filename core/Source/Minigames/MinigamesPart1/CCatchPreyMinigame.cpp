/*
 * Plays a chase on a board of staggered rows: the player locks a block, then the prey steps
 * towards the nearest edge, escaping if it gets there and caught when no normal block adjoins it.
 * The blocks are widgets that carry their own place and type; m_Cells is an index over them,
 * refilled by FillGrid for loading and generating alike. A click goes from the block to
 * OnBlockPressed, waits for the selection scenario if one is set, and ends in
 * OnSelectObjectScenarioEnd, which locks, searches and moves. An escape leads to a newly generated
 * board.
 */
#include "core/Source/Minigames/MinigamesPart1/CCatchPreyMinigame.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCatchPreyBlock, 0)
TV_RTTI_IMPLEMENT(CCatchPreyMinigame, 0)

namespace
{
constexpr const char* kSelectEndFunction = "OnSelectObjectScenarioEnd";
constexpr const char* kGameOverEndFunction = "OnGameOverScenarioEnd";
constexpr const char* kPreyUnknownElements = "Loading board error! Unknown elements found!";
constexpr const char* kPreyMissingElements = "Loading board error! Not all elements found!";
constexpr int32_t kPreyDirections = 6;

SFieldHandle s_PreyBlockSizeField;
SFieldHandle s_PreyRowHorizontalShiftField;
SFieldHandle s_PreyRowVerticalShiftField;
SFieldHandle s_PreyBoardWidthField;
SFieldHandle s_PreyBoardHeightField;

// Column and row offsets of the six directions, for even rows and odd rows: an odd row sits half a block to
// the right, so its upper and lower neighbours are one column further right than an even row's.
constexpr int32_t kPreyEvenColumn[kPreyDirections] = {-1, 0, 1, 0, -1, -1};
constexpr int32_t kPreyOddColumn[kPreyDirections] = {0, 1, 1, 1, 0, -1};
// One row table serves both parities, as only the column depends on the stagger. The order is
// upper left, upper right, right, lower right, lower left, left, and an index must mean the same
// direction in all three tables.
constexpr int32_t kPreyRow[kPreyDirections] = {-1, -1, 0, 1, 1, 0};

// m_Cells keeps shared pointers, so a block taken out of the hierarchy can linger there; without a
// hierarchy it counts as missing.
bool IsLiveBlock(const CCatchPreyBlock* block)
{
    return block != nullptr && block->GetHierarchyPtr() != nullptr;
}
} // namespace

// ---- The block --------------------------------------------------------------------------------------------

bool CCatchPreyBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCatchPreyBlock;
    // FillGrid and LoadBoard rebuild the board from these three fields, not from where the widgets
    // lie, so they have to stay in step with it.
    type->AddField(SetFieldFlags(CreateField("", "BoardPositionX", &C::m_BoardX), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "BoardPositionY", &C::m_BoardY), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "BlockType", &C::m_BlockType), kFieldReadOnly));
    return true;
}

std::shared_ptr<CCatchPreyMinigame> CCatchPreyBlock::GetMinigame() const
{
    return FindCachedAncestor(*this, m_Minigame);
}

void CCatchPreyBlock::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    std::shared_ptr<CCatchPreyMinigame> minigame = GetMinigame();
    if (minigame && minigame->IsInteractive() && m_BlockType == kNormal)
        minigame->OnBlockPressed(GetSelfAs<CCatchPreyBlock>());
}

// ---- The board --------------------------------------------------------------------------------------------

bool CCatchPreyMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CCatchPreyMinigame;
    s_PreyBlockSizeField.Set(type->AddField(CreateField("", "Block size", &C::m_BlockSize)) |
                         FieldDescription("Size of a single block."));
    s_PreyRowHorizontalShiftField.Set(type->AddField(CreateField("Row Shift", "Row Horizontal Shift",
                                                             &C::m_RowHorizontalShift)) |
                                  FieldDescription("Horizontal shift between first and second row."));
    s_PreyRowVerticalShiftField.Set(type->AddField(CreateField("Row Shift", "Row Vertical Shift",
                                                           &C::m_RowVerticalShift)) |
                                FieldDescription("Additional vertical shift between rows."));
    s_PreyBoardWidthField.Set(type->AddField(CreateField("", "Board Width", &C::m_BoardWidth)) |
                          FieldDescription("Number of blocks in a row."));
    s_PreyBoardHeightField.Set(type->AddField(CreateField("", "Board Height", &C::m_BoardHeight)) |
                           FieldDescription("Number of rows on board."));
    type->AddField(CreateField("Textures", "Normal Block Texture", &C::m_NormalTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for normal blocks.");
    type->AddField(CreateField("Textures", "Locked Block Texture", &C::m_LockedTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for locked blocks.");
    type->AddField(CreateField("Textures", "Runaway Block Texture", &C::m_RunawayTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for runaway block.");
    type->AddField(CreateField("", "Blocks Locked At Start", &C::m_BlocksLockedAtStart)) |
        FieldDescription("Number of random blocks that should be locked at start.");
    type->AddField(CreateField("", "Select Object Scenario", &C::m_SelectScenario)) |
        FieldDescription("Scenario that should be played when player presses a normal block");
    type->AddField(CreateField("", "Select Object Group", &C::m_SelectGroup)) |
        FieldDescription("A widget which should be moved to the position of block pressed by player before "
                         "playing the Select Object Scenario.");
    type->AddField(CreateField("", "Game Over Scenario", &C::m_GameOverScenario)) |
        FieldDescription("Scenario that should be played when player fails to catch the prey");
    type->AddFunction(CreateFunction(kSelectEndFunction, &C::OnSelectObjectScenarioEnd));
    type->AddFunction(CreateFunction(kGameOverEndFunction, &C::OnGameOverScenarioEnd));
    return true;
}

void CCatchPreyMinigame::SetTextures(const std::string& normal, const std::string& locked,
                                     const std::string& runaway)
{
    m_NormalTexture = normal;
    m_LockedTexture = locked;
    m_RunawayTexture = runaway;
}

void CCatchPreyMinigame::SetScenarios(const std::shared_ptr<CScenario>& select,
                                      const std::shared_ptr<CWidget>& selectGroup,
                                      const std::shared_ptr<CScenario>& gameOver)
{
    m_SelectScenario = reference_ptr<CScenario>(select);
    m_SelectGroup = reference_ptr<CWidget>(selectGroup);
    m_GameOverScenario = reference_ptr<CScenario>(gameOver);
}

vec2 CCatchPreyMinigame::BlockPosition(uint32_t x, uint32_t y) const
{
    // The shift is taken without its sign, so odd rows move right whatever the setting, as the
    // neighbour tables assume. With blocks of 60 by 50, a horizontal shift of 30 and a vertical
    // one of -10, block (2, 3) lands at x = 2 * 60 + 30 = 150, y = 3 * 40 = 120.
    const float shift = (y % 2u) == 1u ? std::fabs(m_RowHorizontalShift) : 0.0f;
    const vec2 place{static_cast<float>(x) * m_BlockSize.x + shift,
                     static_cast<float>(y) * (m_BlockSize.y + m_RowVerticalShift)};
    // A size or shift of no finite number lays the blocks on the board's edge rather than nowhere.
    return vec2{std::isfinite(place.x) ? place.x : 0.0f, std::isfinite(place.y) ? place.y : 0.0f};
}

CCatchPreyBlock* CCatchPreyMinigame::Cell(int64_t x, int64_t y) const
{
    // The coordinates are signed, so a neighbour left of column 0 arrives as -1 and is turned away
    // here instead of wrapping to a large index.
    if (x < 0 || y < 0 || x >= m_GridWidth || y >= m_GridHeight)
        return nullptr;
    // Cells lie column by column: with 9 rows, (4, 3) is entry 4 * 9 + 3 = 39. FillGrid and
    // GenerateBoard compute the index in the same way.
    CCatchPreyBlock* block = m_Cells[static_cast<size_t>(x) * m_GridHeight + static_cast<size_t>(y)].get();
    return IsLiveBlock(block) ? block : nullptr;
}

std::shared_ptr<CCatchPreyBlock> CCatchPreyMinigame::GetBlock(int32_t x, int32_t y) const
{
    CCatchPreyBlock* block = Cell(x, y);
    return block != nullptr ? block->GetSelfAs<CCatchPreyBlock>() : nullptr;
}

// The direction must lie in 0 to 5; GetNeighbour tests that for its callers. Direction 1 from (3,
// 2), an even row, gives (3, 1), while from (3, 3) it gives (4, 2).
CCatchPreyBlock* CCatchPreyMinigame::NeighbourOf(const CCatchPreyBlock& block, int32_t direction) const
{
    const bool odd = (block.m_BoardY % 2u) == 1u;
    const int64_t column = static_cast<int64_t>(block.m_BoardX) +
                           (odd ? kPreyOddColumn[direction] : kPreyEvenColumn[direction]);
    return Cell(column, static_cast<int64_t>(block.m_BoardY) + kPreyRow[direction]);
}

std::shared_ptr<CCatchPreyBlock> CCatchPreyMinigame::GetNeighbour(const std::shared_ptr<CCatchPreyBlock>& block,
                                                                  int32_t direction) const
{
    if (!block || direction < 0 || direction >= kPreyDirections)
        return nullptr;
    CCatchPreyBlock* neighbour = NeighbourOf(*block, direction);
    return neighbour != nullptr ? neighbour->GetSelfAs<CCatchPreyBlock>() : nullptr;
}

bool CCatchPreyMinigame::IsBorderCell(const CCatchPreyBlock& block) const
{
    return block.m_BoardX == 0 || block.m_BoardY == 0 || static_cast<uint64_t>(block.m_BoardX) + 1 >= m_BoardWidth ||
           static_cast<uint64_t>(block.m_BoardY) + 1 >= m_BoardHeight;
}

bool CCatchPreyMinigame::IsOnBorder(const std::shared_ptr<CCatchPreyBlock>& block) const
{
    return block && IsBorderCell(*block);
}

// Type and picture change together, since the search reads the type while the player sees the
// texture. A type other than locked or runaway gets the normal texture.
void CCatchPreyMinigame::Retexture(CCatchPreyBlock& block, int32_t type)
{
    block.m_BlockType = type;
    block.SetTexture(type == CCatchPreyBlock::kLocked    ? m_LockedTexture
                     : type == CCatchPreyBlock::kRunaway ? m_RunawayTexture
                                                          : m_NormalTexture);
}

std::shared_ptr<CHierarchyObject> CCatchPreyMinigame::FindOrCreateElementsGroup()
{
    if (std::shared_ptr<CHierarchyObject> group = FindChild(kElementsGroup))
        return group;
    return CreateChildByClassName("CGroup", kElementsGroup);
}

bool CCatchPreyMinigame::FillGrid(bool report)
{
    // Emptied before the size test, so a refused board leaves width and height at 0 and Cell
    // answers null everywhere.
    m_Cells.clear();
    m_GridWidth = 0;
    m_GridHeight = 0;
    m_Prey.reset();
    // Multiplied in 64 bits: 65536 by 65536 would come out as 0 in 32 bits and pass the limit.
    const uint64_t cells = static_cast<uint64_t>(m_BoardWidth) * m_BoardHeight;
    if (cells > kMaxCells)
    {
        TV_LOG_ERROR(0, "%s Board of %u x %u blocks is larger than %u blocks: not built", kPreyUnknownElements,
                     m_BoardWidth, m_BoardHeight, static_cast<uint32_t>(kMaxCells));
        return false;
    }
    m_GridWidth = m_BoardWidth;
    m_GridHeight = m_BoardHeight;
    m_Cells.assign(static_cast<size_t>(cells), nullptr);
    std::vector<std::shared_ptr<CCatchPreyBlock>> blocks;
    CollectDescendants<CCatchPreyBlock>(this, blocks);
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    for (const std::shared_ptr<CCatchPreyBlock>& block : blocks)
    {
        if (block->m_BoardX < m_GridWidth && block->m_BoardY < m_GridHeight)
        {
            m_Cells[static_cast<size_t>(block->m_BoardX) * m_GridHeight + block->m_BoardY] = block;
            continue;
        }
        // Blocks outside the board are to be destroyed either way. Loading reports them, while
        // generating does not, because making the board smaller leaves such blocks as a matter of
        // course.
        if (report)
            TV_LOG_ERROR(1, "%s", kPreyUnknownElements);
        if (hierarchy)
            hierarchy->DestroyObject(block);
    }
    return true;
}

void CCatchPreyMinigame::LoadBoard()
{
    FindOrCreateElementsGroup();
    if (!FillGrid(true))
        return;
    for (uint32_t x = 0; x < m_GridWidth; ++x)
    {
        for (uint32_t y = 0; y < m_GridHeight; ++y)
        {
            CCatchPreyBlock* block = Cell(x, y);
            // Gaps are reported but left open; NeighbourOf then gives null for them, and the
            // search treats them like a wall.
            if (block == nullptr)
                TV_LOG_ERROR(1, "%s", kPreyMissingElements);
            else if (block->m_BlockType == CCatchPreyBlock::kRunaway)
                m_Prey = block->GetSelfAs<CCatchPreyBlock>();
        }
    }
}

void CCatchPreyMinigame::GenerateBoard()
{
    const std::shared_ptr<CHierarchyObject> group = FindOrCreateElementsGroup();
    if (!FillGrid(false))
        return;
    for (uint32_t x = 0; x < m_GridWidth; ++x)
    {
        for (uint32_t y = 0; y < m_GridHeight; ++y)
        {
            std::shared_ptr<CCatchPreyBlock>& cell = m_Cells[static_cast<size_t>(x) * m_GridHeight + y];
            // Live blocks are reused, so regenerating a complete board of the same size creates
            // nothing and only resets what is there.
            if (IsLiveBlock(cell.get()) || !group)
                continue;
            cell = DynamicCast<CCatchPreyBlock>(group->CreateChildByClassName(
                "CCatchPreyBlock", "Element_" + std::to_string(x) + "_" + std::to_string(y)));
        }
    }
    for (uint32_t x = 0; x < m_GridWidth; ++x)
    {
        for (uint32_t y = 0; y < m_GridHeight; ++y)
        {
            CCatchPreyBlock* block = Cell(x, y);
            if (block == nullptr)
                continue;
            // NeighbourOf, IsBorderCell and the next FillGrid all go by the block's own
            // coordinates, so a newly created block must be given its place before play.
            block->SetBoardPosition(x, y);
            block->SetWidth(m_BlockSize.x);
            block->SetHeight(m_BlockSize.y);
            block->SetPivotInCenter(true);
            block->SetPosition(BlockPosition(x, y));
            Retexture(*block, CCatchPreyBlock::kNormal);
        }
    }
    if (m_GridWidth == 0 || m_GridHeight == 0)
        return;
    // Draws may hit the same cell twice, and the prey is placed last over whatever is in the
    // middle, so the setting is an upper limit. On an 11 by 11 board, draws of (2, 4), (2, 4) and
    // (5, 5) leave one locked block and the prey at (5, 5).
    const uint32_t draws = std::min(m_BlocksLockedAtStart, kMaxLockDraws);
    for (uint32_t i = 0; i < draws; ++i)
    {
        const auto x = static_cast<uint32_t>(NiloRand()) % m_GridWidth;
        const auto y = static_cast<uint32_t>(NiloRand()) % m_GridHeight;
        if (CCatchPreyBlock* block = Cell(x, y))
            Retexture(*block, CCatchPreyBlock::kLocked);
    }
    if (CCatchPreyBlock* centre = Cell(m_GridWidth / 2, m_GridHeight / 2))
    {
        Retexture(*centre, CCatchPreyBlock::kRunaway);
        m_Prey = centre->GetSelfAs<CCatchPreyBlock>();
    }
}

// ---- A turn -----------------------------------------------------------------------------------------------

void CCatchPreyMinigame::OnBlockPressed(const std::shared_ptr<CCatchPreyBlock>& block)
{
    // One turn at a time: a press is refused while an earlier one is pending and, below, while the
    // game over scenario plays, since its end rebuilds the board.
    if (!block || IsPressPending())
        return;
    const std::shared_ptr<CScenario> gameOver = m_GameOverScenario.lock();
    if (gameOver && gameOver->IsPlaying())
        return;
    m_Pressed = block;
    const std::shared_ptr<CWidget> group = m_SelectGroup.lock();
    const std::shared_ptr<CScenario> select = m_SelectScenario.lock();
    // Both are needed to show the choice; if either is absent the turn goes on at once, without
    // waiting for an OnEnd.
    if (group && select)
    {
        group->SetPosition(block->GetPosition());
        select->Play();
        return;
    }
    OnSelectObjectScenarioEnd();
}

void CCatchPreyMinigame::OnSelectObjectScenarioEnd()
{
    const std::shared_ptr<CCatchPreyBlock> pressed = m_Pressed.lock();
    if (!IsLiveBlock(pressed.get()))
    {
        m_Pressed.reset();
        return;
    }
    // Locked before the search, so that the prey already has to go round this block.
    Retexture(*pressed, CCatchPreyBlock::kLocked);
    m_Pressed.reset();
    if (const std::shared_ptr<CWidget> group = m_SelectGroup.lock())
        group->SetVisible(false);
    const std::shared_ptr<CCatchPreyBlock> prey = m_Prey.lock();
    if (!IsLiveBlock(prey.get()))
        return;
    const std::shared_ptr<CCatchPreyBlock> next = GetNextRunningBlock(prey);
    if (!next)
        return;
    // GetNextRunningBlock hands back the prey itself when it has nowhere to step, which is the
    // player's win.
    if (next == prey)
    {
        FinishGame();
        return;
    }
    Retexture(*prey, CCatchPreyBlock::kNormal);
    Retexture(*next, CCatchPreyBlock::kRunaway);
    m_Prey = next;
    if (!IsBorderCell(*next))
        return;
    if (const std::shared_ptr<CScenario> gameOver = m_GameOverScenario.lock())
        gameOver->Play();
    else
        GenerateBoard();
}

void CCatchPreyMinigame::OnGameOverScenarioEnd()
{
    GenerateBoard();
}

// A breadth-first search over normal blocks spreads from the prey ring by ring, so the first
// border block it meets is at the shortest distance. On an open 5 by 5 board with the prey at (2,
// 2), none of its six neighbours is on the border; (1, 1) is expanded first and finds (1, 0), so
// the prey steps to (1, 1).
std::shared_ptr<CCatchPreyBlock> CCatchPreyMinigame::GetNextRunningBlock(const std::shared_ptr<CCatchPreyBlock>& prey)
{
    if (!prey)
        return nullptr;
    // Marks from the previous search are wiped. Old m_PathParent values can stay, because the walk
    // back reads them only for blocks reached in this search, which have just been given new ones.
    for (const std::shared_ptr<CCatchPreyBlock>& cell : m_Cells)
    {
        if (cell)
            cell->m_Visited = false;
    }
    m_Queue.clear();
    prey->m_Visited = true;
    m_Queue.push_back(prey.get());
    CCatchPreyBlock* target = nullptr;
    // The queue is walked by index because it grows during the loop and push_back may move its
    // storage.
    for (size_t front = 0; front < m_Queue.size() && target == nullptr; ++front)
    {
        CCatchPreyBlock* current = m_Queue[front];
        for (int32_t direction = 0; direction < kPreyDirections; ++direction)
        {
            CCatchPreyBlock* neighbour = NeighbourOf(*current, direction);
            if (neighbour == nullptr || neighbour->m_BlockType != CCatchPreyBlock::kNormal || neighbour->m_Visited)
                continue;
            neighbour->m_Visited = true;
            neighbour->m_PathParent = current;
            m_Queue.push_back(neighbour);
            if (IsBorderCell(*neighbour))
            {
                target = neighbour;
                break;
            }
        }
    }
    if (target != nullptr)
    {
        // Parents lead from the border back to the prey, and the walk stops at the block whose
        // parent is the prey, which is the first step. A border block right beside the prey is
        // returned as it is.
        while (target->m_PathParent != prey.get())
            target = target->m_PathParent;
        return target->GetSelfAs<CCatchPreyBlock>();
    }
    // No way to the border is left, but the prey is caught only when nothing normal adjoins it;
    // until then it wanders inside its enclosure.
    bool free = false;
    for (int32_t direction = 0; direction < kPreyDirections && !free; ++direction)
    {
        const CCatchPreyBlock* neighbour = NeighbourOf(*prey, direction);
        free = neighbour != nullptr && neighbour->m_BlockType == CCatchPreyBlock::kNormal;
    }
    if (!free)
        return prey;
    // Trying the directions in a circle from a random start reaches all six: from 4 the order is
    // 4, 5, 0, 1, 2, 3.
    const int32_t start = NiloRand() % kPreyDirections;
    for (int32_t i = 0; i < kPreyDirections; ++i)
    {
        CCatchPreyBlock* neighbour = NeighbourOf(*prey, (start + i) % kPreyDirections);
        if (neighbour != nullptr && neighbour->m_BlockType == CCatchPreyBlock::kNormal)
            return neighbour->GetSelfAs<CCatchPreyBlock>();
    }
    TV_LOG_ERROR(0, "Something is wrong with finding next block");
    return prey;
}

// ---- Life -------------------------------------------------------------------------------------------------

void CCatchPreyMinigame::InitializeGame()
{
    // These connections carry the turn on: without the first, a block whose selection scenario
    // plays would not get locked, and without the second a lost board would not be rebuilt after
    // its scenario.
    if (const std::shared_ptr<CScenario> select = m_SelectScenario.lock())
        select->ConnectUniqueTriggerTo("OnEnd", this, kSelectEndFunction);
    if (const std::shared_ptr<CScenario> gameOver = m_GameOverScenario.lock())
        gameOver->ConnectUniqueTriggerTo("OnEnd", this, kGameOverEndFunction);
    LoadBoard();
}

void CCatchPreyMinigame::SkipGame()
{
    for (const std::shared_ptr<CScenario>& scenario : {m_SelectScenario.lock(), m_GameOverScenario.lock()})
    {
        if (scenario && scenario->IsPlaying())
            scenario->FastForward();
    }
    // The prey is looked up only now, since the end handlers of the scenarios above can move it or
    // rebuild the board.
    if (const std::shared_ptr<CCatchPreyBlock> prey = m_Prey.lock(); IsLiveBlock(prey.get()))
    {
        for (int32_t direction = 0; direction < kPreyDirections; ++direction)
        {
            // Only the picture changes, to show the prey enclosed; the block types stay as they
            // were.
            if (CCatchPreyBlock* neighbour = NeighbourOf(*prey, direction))
                neighbour->SetTexture(m_LockedTexture);
        }
    }
    FinishGame();
}

void CCatchPreyMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    // These fields decide the number, size or place of the blocks, so a change rebuilds the board
    // and discards its locks and the prey's position. A new lock count waits for the next
    // generation.
    if (s_PreyBoardWidthField.Is(field) || s_PreyBoardHeightField.Is(field) || s_PreyBlockSizeField.Is(field) ||
        s_PreyRowHorizontalShiftField.Is(field) || s_PreyRowVerticalShiftField.Is(field))
        GenerateBoard();
}

void CCatchPreyMinigame::Destroy()
{
    // The queue holds plain pointers to blocks, so it is emptied along with m_Cells; with the size
    // at 0, Cell answers null from here on.
    m_Cells.clear();
    m_GridWidth = 0;
    m_GridHeight = 0;
    m_Queue.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
