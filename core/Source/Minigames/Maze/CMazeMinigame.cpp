/*
 * Reads a maze from a text field, draws it from corner pieces and walks a character through it
 * along arrows the player places. While no run is on, presses on the board place or turn arrows;
 * the GO button starts a run, which Update then drives one cell at a time. Going forward, a step
 * uses up the cell's arrow, takes its key and records the direction; a wall, or a finish reached
 * with too few keys, sends the character back along that record. The grid's blocks hold the
 * handles to the arrow and key widgets, so these have to be removed before the grid is parsed
 * anew.
 */
#include "core/Source/Minigames/Maze/CMazeMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMazeMinigame, 0)

namespace
{
// Filled in while the members are registered, so that OnPropertyChange can recognise an edit of
// the board text by field number.
SFieldHandle s_MazeBoardField;

// These names are used both to register the functions and to connect the triggers, so the two
// sides cannot drift apart.
constexpr const char* kMazeGoFunction = "GoButtonPressed";
constexpr const char* kMazeBoardFunction = "BoardPressed";
constexpr float kMazeQuarterTurn = 1.5707964f;
// Each corner piece is drawn this many cells wide and high from its block's corner.
constexpr float kMazePieceCells = 2.5f;
// A piece covers two cells but is drawn 2.5 cells wide, so its middle lies at 1.25. Centres at
// 0.75 and 1.75 sit evenly about that middle, which 0.5 and 1.5 would not.
constexpr float kMazeCentreInCell = 0.75f;

// Right, down, left, up, with rows growing downwards. One quarter turn of an arrow is one step
// through this table, so the order must match the way the arrow widget rotates.
const vec2 kMazeDirections[4] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};

// Turns one character of the board text into a block. A character outside the known set clears the
// made flag and takes up no cell, so it can stand in the text without shifting the row. With
// several start characters the last one wins.
std::shared_ptr<CMazeBlock> MakeMazeBlock(char c, std::shared_ptr<CMazeBlock>& start, bool& made)
{
    made = true;
    auto block = std::make_shared<CMazeBlock>();
    switch (c)
    {
    case '0':
    case ' ':
    case '.':
        break;
    case '1':
    case 'x':
    case 'X':
        block->m_Wall = true;
        break;
    case 'k':
    case 'K':
        block->m_KeyCell = true;
        break;
    case 'c':
    case 'C':
        start = block;
        break;
    case 'f':
    case 'F':
        block->m_Finish = true;
        break;
    default:
        made = false;
        return nullptr;
    }
    return block;
}
} // namespace

bool CMazeMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMazeMinigame;
    s_MazeBoardField.Set(type->AddField(CreateField("", "Board", &C::m_Board)));
    type->AddField(CreateField("", "Key Pattern Object", &C::m_KeyPattern));
    type->AddField(CreateField("", "Arrow Pattern Object", &C::m_ArrowPattern));
    type->AddField(CreateField("", "Character", &C::m_Character));
    type->AddField(CreateField("", "GO button", &C::m_GoButton));
    type->AddField(CreateField("", "Character move time", &C::m_CharacterMoveTime));
    type->AddField(CreateField("", "Key collected sound", &C::m_KeyCollectedSound)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Key collected particle", &C::m_KeyCollectedParticle));
    type->AddField(CreateField("", "Arrow collected particle", &C::m_ArrowCollectedParticle));
    type->AddField(CreateField("", "Key spawn particle", &C::m_KeySpawnParticle));
    type->AddField(CreateVectorField("", "Texture files", &C::m_TextureFiles)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Arrow collected sound", &C::m_ArrowCollectedSound)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Arrow placed sound", &C::m_ArrowPlacedSound)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Arrow rotated sound", &C::m_ArrowRotatedSound)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Bad move sound", &C::m_BadMoveSound)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Key spawn sound", &C::m_KeySpawnSound)) | FieldFlags(kFieldFileName);
    for (const char* event : {kMoveRightEvent, kMoveDownEvent, kMoveLeftEvent, kMoveUpEvent, kStopEvent,
                              kStartMoveEvent, kReturnEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kMazeGoFunction, &C::GoButtonPressed));
    type->AddFunction(CreateFunction(kMazeBoardFunction, &C::BoardPressed));
    return true;
}

void CMazeMinigame::SetCharacter(const std::shared_ptr<CWidget>& widget)
{
    m_Character = reference_ptr<CWidget>(widget);
}

void CMazeMinigame::SetGoButton(const std::shared_ptr<CWidget>& widget)
{
    m_GoButton = reference_ptr<CWidget>(widget);
}

void CMazeMinigame::SetArrowPattern(const std::shared_ptr<CWidget>& widget)
{
    m_ArrowPattern = reference_ptr<CWidget>(widget);
}

void CMazeMinigame::SetKeyPattern(const std::shared_ptr<CWidget>& widget)
{
    m_KeyPattern = reference_ptr<CWidget>(widget);
}

// A data-only hierarchy shows the board but spawns no keys, connects no triggers and runs no
// steps.
bool CMazeMinigame::IsInspectionOnly() const
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy && hierarchy->IsDataOnly();
}

// ---- The board ---------------------------------------------------------------------------------------------

void CMazeMinigame::ParseBoard()
{
    m_Grid.clear();
    // Reset up front so that a board that is too large, or has no start cell, leaves no current
    // block; GoButtonPressed then refuses to start.
    m_CurrentBlock.reset();
    m_Grid.emplace_back();
    size_t width = 1;
    size_t cells = 0;
    bool tooLarge = false;
    BlockPtr start;
    for (size_t i = 0; i < m_Board.size() && !tooLarge; ++i)
    {
        const char c = m_Board[i];
        // A row ends at the two characters backslash and n, not at a real line break. The
        // backslash itself was passed over one turn earlier as an unknown character, and so is an
        // n without a backslash before it.
        if (i > 0 && m_Board[i - 1] == '\\' && c == 'n')
        {
            width = std::max(width, m_Grid.back().size());
            m_Grid.emplace_back();
        }
        else
        {
            bool made = false;
            BlockPtr block = MakeMazeBlock(c, start, made);
            if (made)
            {
                m_Grid.back().push_back(std::move(block));
                ++cells;
            }
        }
        // Every row is padded to at least two cells: a text of separators alone grows a board as surely.
        tooLarge = cells > kMostCells || m_Grid.size() * 2 > kMostCells;
    }
    width = std::max(width, m_Grid.back().size());
    // Pieces cover two by two cells, so both counts are made even. A text of 7 columns and 5 rows
    // becomes 8 columns and 8 rows: one empty row above, the five from the text and two below.
    if (width % 2 != 0)
        ++width;
    size_t rows = m_Grid.size() + 2;
    if (rows % 2 != 0)
        ++rows;
    if (tooLarge || width * rows > kMostCells)
    {
        TV_LOG_ERROR(0, "Failed to parse maze board %s. Board is too large.", GetName().c_str());
        // An empty grid is a valid state: GetBlock finds nothing, no pieces are built and
        // BoardPressed returns early.
        m_Grid.clear();
        return;
    }
    m_Grid.insert(m_Grid.begin(), std::vector<BlockPtr>());
    while (m_Grid.size() < rows)
        m_Grid.emplace_back();
    for (size_t r = 0; r < m_Grid.size(); ++r)
    {
        std::vector<BlockPtr>& row = m_Grid[r];
        while (row.size() < width)
            row.push_back(std::make_shared<CMazeBlock>());
        for (size_t c = 0; c < row.size(); ++c)
        {
            // Blocks learn their place only now, because the row inserted on top has moved each
            // text row down by one.
            row[c]->m_Column = static_cast<int32_t>(c);
            row[c]->m_Row = static_cast<int32_t>(r);
        }
    }
    m_CurrentBlock = start;
    std::shared_ptr<CWidget> character = m_Character.lock();
    // The character is placed by the padded coordinates, so this has to follow the numbering
    // above.
    if (m_CurrentBlock && character)
        character->SetPosition(GetCellCenter(m_CurrentBlock->m_Column, m_CurrentBlock->m_Row));
}

CMazeMinigame::BlockPtr CMazeMinigame::GetBlock(int32_t column, int32_t row) const
{
    // A negative index becomes a huge unsigned one, -1 turning into 4294967295, so the single
    // upper bound also rejects cells left of and above the board. Callers may therefore ask for
    // neighbours of edge cells and get null.
    const auto r = static_cast<size_t>(static_cast<uint32_t>(row));
    const auto c = static_cast<size_t>(static_cast<uint32_t>(column));
    if (r >= m_Grid.size() || c >= m_Grid[r].size())
        return nullptr;
    return m_Grid[r][c];
}

vec2 CMazeMinigame::GetCellOrigin(int32_t column, int32_t row) const
{
    const float cellWidth = GetWidth() / static_cast<float>(GetColumnCount());
    const float cellHeight = GetHeight() / static_cast<float>(GetRowCount());
    return vec2{static_cast<float>(column) * cellWidth, static_cast<float>(row) * cellHeight};
}

vec2 CMazeMinigame::GetCellCenter(int32_t column, int32_t row) const
{
    const float cellWidth = GetWidth() / static_cast<float>(GetColumnCount());
    const float cellHeight = GetHeight() / static_cast<float>(GetRowCount());
    return GetCellOrigin(column, row) + vec2{kMazeCentreInCell * cellWidth, kMazeCentreInCell * cellHeight};
}

// Counts the cells marked in the text, whether or not a key widget exists there, so the number a
// run must reach stays the same while keys are being taken.
int32_t CMazeMinigame::CountKeyCells() const
{
    int32_t count = 0;
    for (const std::vector<BlockPtr>& row : m_Grid)
    {
        for (const BlockPtr& block : row)
            count += block->m_KeyCell ? 1 : 0;
    }
    return count;
}

std::string CMazeMinigame::GetPieceTexture(int32_t column, int32_t row) const
{
    const auto wall = [this](int32_t c, int32_t r) {
        const BlockPtr block = GetBlock(c, r);
        return block && block->m_Wall ? 1u : 0u;
    };
    // The four cells form a binary number: top left 8, top right 4, bottom left 2, bottom right 1.
    // Walls in both left cells give 8 + 2 = 10, the eleventh texture, so the order of the texture
    // list matters. Cells outside the grid count as open, and an index past the list gives an
    // empty name.
    const size_t index = 8u * wall(column, row) + 4u * wall(column + 1, row) + 2u * wall(column, row + 1) +
                         wall(column + 1, row + 1);
    return index < m_TextureFiles.size() ? m_TextureFiles[index] : std::string();
}

std::shared_ptr<IGfxObject2D> CMazeMinigame::GetPiece(size_t i) const
{
    return i < m_Pieces.size() ? m_Pieces[i].lock() : nullptr;
}

void CMazeMinigame::ClearPieces()
{
    for (const std::weak_ptr<IGfxObject2D>& entry : m_Pieces)
    {
        if (std::shared_ptr<IGfxObject2D> piece = entry.lock())
            RemoveGfx(piece);
    }
    m_Pieces.clear();
}

void CMazeMinigame::BuildPieces()
{
    // The old pieces are taken off first, as this runs again each time the board is set up and
    // would otherwise stack a second set on top.
    ClearPieces();
    const float cellWidth = GetWidth() / static_cast<float>(GetColumnCount());
    const float cellHeight = GetHeight() / static_cast<float>(GetRowCount());
    for (size_t r = 0; r < m_Grid.size(); r += 2)
    {
        // Goes from right to left in steps of two: with 8 columns the pieces start at 6, 4, 2 and
        // 0. Each reaches half a cell past its two columns, so the order in which neighbours are
        // added matters where they overlap. The even width from ParseBoard makes the last start
        // exactly 0.
        for (int32_t c = static_cast<int32_t>(m_Grid[r].size()) - 2; c >= 0; c -= 2)
        {
            std::shared_ptr<IGfxObject2D> piece = AddImage2D();
            if (!piece)
                break;
            matrix4 placement;
            placement.m[12] = static_cast<float>(c) * cellWidth;
            placement.m[13] = static_cast<float>(r) * cellHeight;
            piece->SetTransform(placement);
            piece->SetVisible(true);
            if (IGfxImage2D* image = piece->AsImage2D())
            {
                image->SetSize(kMazePieceCells * cellWidth, kMazePieceCells * cellHeight);
                image->SetTexture(GetPieceTexture(c, static_cast<int32_t>(r)));
            }
            piece->SetBlendMode(1);
            m_Pieces.push_back(piece);
        }
    }
}

// ---- Widgets on the board ------------------------------------------------------------------------------------

void CMazeMinigame::PlaySoundField(const std::string& name)
{
    if (!name.empty())
        FindSound(name);
}

std::shared_ptr<CWidget> CMazeMinigame::CreateFromPattern(const std::shared_ptr<CWidget>& pattern,
                                                          const CMazeBlock& block)
{
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!pattern || !hierarchy)
        return nullptr;
    std::shared_ptr<CWidget> copy = DynamicCast<CWidget>(hierarchy->CloneObject(pattern, GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return nullptr;
    // Repeats until MoveUp returns false, so the copy goes as far as it can be moved.
    while (copy->MoveUp())
    {
    }
    copy->SetPivotInCenter(true);
    copy->SetPosition(GetCellCenter(block.m_Column, block.m_Row));
    copy->SetVisible(true);
    return copy;
}

void CMazeMinigame::SpawnParticle(const reference_ptr<CParticleEffect2D>& effect, const CMazeBlock& block)
{
    const std::shared_ptr<CParticleEffect2D> pattern = effect.lock();
    const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!pattern || !hierarchy)
        return;
    std::shared_ptr<CParticleEffect2D> copy =
        DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(pattern, GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return;
    while (copy->MoveUp())
    {
    }
    copy->SetPosition(GetCellCenter(block.m_Column, block.m_Row));
    copy->SetLooped(false);
    // The copy is not kept anywhere, so it has to play once and delete itself.
    copy->SetAutoDelete(true);
    copy->Play();
}

void CMazeMinigame::DestroyWidget(const std::shared_ptr<CWidget>& widget)
{
    if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
        hierarchy->DestroyObject(std::static_pointer_cast<CHierarchyObject>(widget));
}

void CMazeMinigame::SpawnKeys()
{
    const std::shared_ptr<CWidget> pattern = m_KeyPattern.lock();
    if (IsInspectionOnly() || !pattern)
        return;
    for (const std::vector<BlockPtr>& row : m_Grid)
    {
        for (const BlockPtr& block : row)
        {
            // Serves both the first setup and the return after a failed run: a missing key is
            // cloned, a taken or hidden one is faded in again, and one still lying there is left
            // alone without particle or sound.
            if (!block->m_KeyCell)
                continue;
            std::shared_ptr<CWidget> key = block->m_KeyObject.lock();
            // A key picked up in the run is still visible while it fades out: it comes back like a hidden one.
            if (key && key->IsVisible() && !block->m_KeyTaken)
                continue;
            block->m_KeyTaken = false;
            if (key)
                key->FadeIn(kKeyFadeSeconds);
            else
            {
                key = CreateFromPattern(pattern, *block);
                block->m_KeyObject = key;
                if (key)
                    key->FadeIn(kKeyFadeSeconds);
            }
            SpawnParticle(m_KeySpawnParticle, *block);
            PlaySoundField(m_KeySpawnSound);
        }
    }
}

void CMazeMinigame::CollectKey(CMazeBlock& block)
{
    const std::shared_ptr<CWidget> key = block.m_KeyObject.lock();
    // The taken flag, not visibility, keeps a key from being counted twice, because a key that is
    // fading out is still visible.
    if (!key || !key->IsVisible() || block.m_KeyTaken)
        return;
    block.m_KeyTaken = true;
    key->FadeOut(kKeyFadeSeconds);
    ++m_KeysCollected;
    SpawnParticle(m_KeyCollectedParticle, block);
    PlaySoundField(m_KeyCollectedSound);
}

void CMazeMinigame::RemoveKey(CMazeBlock& block, bool sound)
{
    const std::shared_ptr<CWidget> key = block.m_KeyObject.lock();
    if (!key)
        return;
    block.m_KeyObject.reset();
    block.m_KeyTaken = false;
    DestroyWidget(key);
    SpawnParticle(m_ArrowCollectedParticle, block);
    if (sound)
        PlaySoundField(m_ArrowCollectedSound);
}

void CMazeMinigame::RemoveArrow(CMazeBlock& block, bool sound)
{
    const std::shared_ptr<CWidget> arrow = block.m_ArrowObject.lock();
    if (!arrow)
        return;
    // The handle is dropped before the widget is destroyed, so the block no longer points to it
    // while it goes. A second call finds no arrow and returns without particle or sound.
    block.m_ArrowObject.reset();
    DestroyWidget(arrow);
    SpawnParticle(m_ArrowCollectedParticle, block);
    if (sound)
        PlaySoundField(m_ArrowCollectedSound);
}

void CMazeMinigame::RemoveAllKeys()
{
    for (const std::vector<BlockPtr>& row : m_Grid)
    {
        for (const BlockPtr& block : row)
            RemoveKey(*block, false);
    }
}

void CMazeMinigame::RemoveAllArrows()
{
    for (const std::vector<BlockPtr>& row : m_Grid)
    {
        for (const BlockPtr& block : row)
            RemoveArrow(*block, false);
    }
}

// ---- The run -------------------------------------------------------------------------------------------------

void CMazeMinigame::BoardPressed(vec2 position)
{
    // Arrows can be changed only between runs, so the path is fixed once the character has set
    // out.
    if (!IsRunning() || m_RunState != kIdle || GetColumnCount() == 0)
        return;
    const vec2 local = WorldToLocal(position, true);
    const float cellWidth = GetWidth() / static_cast<float>(GetColumnCount());
    const float cellHeight = GetHeight() / static_cast<float>(GetRowCount());
    // A board without a size has no cells to hit.
    if (!(cellWidth > 0.0f) || !(cellHeight > 0.0f))
        return;
    const float column = std::trunc(local.x / cellWidth);
    const float row = std::trunc(local.y / cellHeight);
    // Keeps the casts below within the range of int32_t, since converting a larger float is
    // undefined. Written in the negative so that a NaN is turned away as well.
    if (!(std::fabs(column) < 1e9f) || !(std::fabs(row) < 1e9f))
        return;
    ClickBlock(GetBlock(static_cast<int32_t>(column), static_cast<int32_t>(row)));
}

void CMazeMinigame::ClickBlock(const BlockPtr& block)
{
    const std::shared_ptr<CWidget> pattern = m_ArrowPattern.lock();
    if (!block || !pattern || block->m_Wall || block->m_Finish)
        return;
    std::shared_ptr<CWidget> arrow = block->m_ArrowObject.lock();
    if (arrow)
        PlaySoundField(m_ArrowRotatedSound);
    else
    {
        arrow = CreateFromPattern(pattern, *block);
        if (!arrow)
            return;
        block->SetArrowObject(arrow);
        PlaySoundField(m_ArrowPlacedSound);
    }
    // Turns at least once, also for an arrow just placed, and stops at the first side that is
    // open. An arrow pointing right with a wall below turns to down, finds it closed and goes on
    // to left. With all four sides closed it ends where it began.
    for (int32_t turn = 0; turn < 4; ++turn)
    {
        arrow->Rotate(kMazeQuarterTurn);
        // Widget and index advance together; changing one without the other would make the arrow
        // point one way and the character walk another.
        block->m_ArrowDirection = (block->m_ArrowDirection + 1) % 4;
        const vec2& d = kMazeDirections[block->m_ArrowDirection];
        const BlockPtr neighbour =
            GetBlock(block->m_Column + static_cast<int32_t>(d.x), block->m_Row + static_cast<int32_t>(d.y));
        if (neighbour && !neighbour->m_Wall)
            break;
    }
}

void CMazeMinigame::GoButtonPressed()
{
    // A board without a start cell has nowhere to set out from.
    if (!IsRunning() || m_RunState != kIdle || !m_CurrentBlock)
        return;
    m_RunState = kForward;
    // Each run sets out to the right, unless an arrow on the start cell says otherwise.
    m_Direction = kMazeDirections[0];
    m_KeysCollected = 0;
    m_History.clear();
    FireActions(kStartMoveEvent);
}

CMazeMinigame::BlockPtr CMazeMinigame::GetNextBlock() const
{
    if (!m_CurrentBlock)
        return nullptr;
    return GetBlock(m_CurrentBlock->m_Column + static_cast<int32_t>(m_Direction.x),
                    m_CurrentBlock->m_Row + static_cast<int32_t>(m_Direction.y));
}

void CMazeMinigame::ApplyArrowDirection(const CMazeBlock& block, vec2& direction)
{
    // Without an arrow the direction stays as it was, so the character walks straight on until an
    // arrow or a wall.
    if (!block.m_ArrowObject.expired())
        direction = kMazeDirections[static_cast<size_t>(block.m_ArrowDirection & 3)];
}

void CMazeMinigame::FireMoveEvent()
{
    // Exact comparison works because directions come straight from the table or are its entries
    // reversed: right (1, 0) times -1 equals left.
    if (m_Direction == kMazeDirections[0])
        FireActions(kMoveRightEvent);
    else if (m_Direction == kMazeDirections[2])
        FireActions(kMoveLeftEvent);
    else if (m_Direction == kMazeDirections[1])
        FireActions(kMoveDownEvent);
    else if (m_Direction == kMazeDirections[3])
        FireActions(kMoveUpEvent);
}

void CMazeMinigame::StepForward()
{
    const std::shared_ptr<CWidget> character = m_Character.lock();
    // While the walker of the last step exists the character is still between cells, and nothing
    // is decided until it is gone.
    if (!m_StepAnimator.expired() || !character || !m_CurrentBlock)
        return;
    if (m_CurrentBlock->m_Finish)
    {
        FinishRun();
        return;
    }
    // The arrow has to be read before it is removed, as the next line clears the handle that tells
    // whether there is one. Direction and key are settled before the next cell is looked up, so a
    // key in front of a wall is still taken.
    ApplyArrowDirection(*m_CurrentBlock, m_Direction);
    RemoveArrow(*m_CurrentBlock, true);
    CollectKey(*m_CurrentBlock);
    const BlockPtr next = GetNextBlock();
    if (!next || next->m_Wall)
    {
        // The failed move is not recorded, so the history holds only steps really made and the way
        // back begins from this cell.
        m_RunState = kBack;
        FireActions(kReturnEvent);
        PlaySoundField(m_BadMoveSound);
        return;
    }
    m_StepAnimator = MoveObjectTo(character, GetCellCenter(next->m_Column, next->m_Row), m_CharacterMoveTime);
    // Already names the cell being walked to. Its arrow and key are dealt with when the walker has
    // gone and this method runs again.
    m_CurrentBlock = next;
    m_History.push_back(m_Direction);
    FireMoveEvent();
}

void CMazeMinigame::FinishRun()
{
    // A board without key cells passes at once, since 0 >= 0. Otherwise a run that is short of
    // keys goes back like one that hit a wall.
    if (m_KeysCollected >= CountKeyCells())
    {
        m_RunState = kIdle;
        FinishGame();
        return;
    }
    m_RunState = kBack;
    FireActions(kReturnEvent);
}

void CMazeMinigame::StopRun()
{
    // Readies the board for another try: leftover arrows are removed and the keys taken in the run
    // return. The state is idle before the stop event fires, so actions bound to it find the run
    // already over.
    RemoveAllArrows();
    SpawnKeys();
    m_RunState = kIdle;
    FireActions(kStopEvent);
}

void CMazeMinigame::StepBack()
{
    if (!m_StepAnimator.expired())
        return;
    // An empty history means each step has been undone, so the character is back on the start cell
    // and the next run can begin there.
    if (m_History.empty())
    {
        StopRun();
        return;
    }
    const std::shared_ptr<CWidget> character = m_Character.lock();
    if (!character)
        return;
    // Undoes the last step: a recorded move down (0, 1) becomes a move up. Arrows are not
    // consulted on the way back, as those on the path were used up going forward. Each step takes
    // half the forward time.
    m_Direction = m_History.back() * -1.0f;
    const BlockPtr next = GetNextBlock();
    if (!next)
    {
        StopRun();
        return;
    }
    m_StepAnimator = MoveObjectTo(character, GetCellCenter(next->m_Column, next->m_Row), 0.5f * m_CharacterMoveTime);
    m_CurrentBlock = next;
    // Removed only once the step back has begun, so a return without a character leaves the record
    // whole.
    m_History.pop_back();
    FireMoveEvent();
}

void CMazeMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!IsRunning() || IsInspectionOnly() || IsFinished())
        return;
    if (m_RunState == kForward)
        StepForward();
    // Not an else branch: when StepForward has just turned the run round, the first step back
    // begins in the same frame.
    if (m_RunState == kBack)
        StepBack();
}

// ---- Life ------------------------------------------------------------------------------------------------------

void CMazeMinigame::InitializeGame()
{
    // Must come before ParseBoard. The old blocks hold the only handles this class has to the
    // arrow and key widgets, and dropping the grid first would leave those widgets on the board.
    ResetGame();
    ParseBoard();
    // Needs the parsed grid, because each piece's texture depends on the walls in it.
    BuildPieces();
    SpawnKeys();
    if (IsInspectionOnly())
        return;
    if (std::shared_ptr<CWidget> go = m_GoButton.lock())
        go->ConnectUniqueTriggerTo("OnClick", this, kMazeGoFunction);
    ConnectUniqueTriggerTo("OnClick", this, kMazeBoardFunction);
}

void CMazeMinigame::ResetGame()
{
    // Also ends a run under way: with the history empty and the state idle, Update takes no
    // further step.
    RemoveAllArrows();
    RemoveAllKeys();
    m_History.clear();
    m_RunState = kIdle;
    // A step under way would carry the character on after the board is set up again.
    if (std::shared_ptr<CPathWalker> step = m_StepAnimator.lock())
        step->ReleaseTarget();
    m_StepAnimator.reset();
}

void CMazeMinigame::EnterLocation()
{
    // The board is rebuilt from its text on each visit, so arrows and a half-made run do not carry
    // over from an earlier one.
    InitializeGame();
    CBaseMinigame::EnterLocation();
}

void CMazeMinigame::LeaveLocation()
{
    ResetGame();
    CBaseMinigame::LeaveLocation();
}

void CMazeMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // Only a data-only hierarchy sets the board up on load; in play that waits for EnterLocation.
    if (IsInspectionOnly())
        InitializeGame();
}

void CMazeMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    // Width and height count too, because cell sizes, pieces and the character's place are worked
    // out from them during setup.
    if (s_MazeBoardField.IsNumber(number) || s_WidthField.IsNumber(number) || s_HeightField.IsNumber(number))
        InitializeGame();
}
} // namespace Tovra
