/*
 * Runs the match-many board: it builds a grid from the tiles, finds and destroys clicked groups,
 * refills emptied cells and ends the game. SetUpGame builds the grid first, because the generation
 * points and every cell lookup depend on it. After that the tiles drive the refill by calling
 * SupplyGem from their own updates, while objects that leave come back through OnObjectRemoved to
 * feed the power-ups, the item generator and the ghosts. The item and win scenarios run over
 * several frames, so a pending flag marks each one and Update finishes the work when the scenario
 * has stopped.
 */
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMHOPickItem.h"
#include "core/Source/Minigames/MatchMany/CMMObject.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMatchManyMinigame, 0)

bool CMatchManyMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMatchManyMinigame;
    type->AddField(CreateField("Tiles generation", "Columns count", &C::m_ColumnsCount));
    type->AddField(CreateField("Tiles generation", "Rows count", &C::m_RowsCount));
    type->AddField(CreateField("Tiles generation", "Tile size", &C::m_TileSize));
    type->AddField(CreateField("Tiles generation", MatchManyNames::kGenerateTiles, &C::m_GenerateTiles));
    type->AddField(CreateField("Tiles generation", "Generation texture", &C::m_GenerationTexture)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(MatchManyNames::kImageFilter);
    type->AddField(CreateField("", "Gem templates", &C::m_GemTemplatesRoot));
    type->AddField(CreateField("", "Garbage", &C::m_Garbage));
    type->AddField(CreateField("", "Obstacles", &C::m_Obstacles));
    type->AddField(CreateField("", "HO item template", &C::m_HOItemTemplate));
    type->AddField(CreateField("", "HOitem create scenario", &C::m_HOItemCreateScenario));
    type->AddField(CreateField("", "Activate scenario", &C::m_ActivateScenario));
    type->AddField(CreateField("", "Deactivate scenario", &C::m_DeactivateScenario));
    type->AddField(CreateField("", "Win scenario", &C::m_WinScenario));
    type->AddField(CreateField("", "Disable barricades", &C::m_DisableBarricades));
    type->AddField(CreateField("", "Barricades regeneration", &C::m_BarricadesRegeneration)) |
        FieldDescription("If set then barricades will be restored after time defined in HOPickItem (Time between "
                         "barricades)");
    type->AddField(CreateField("", "Ghost texture", &C::m_GhostTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(MatchManyNames::kImageFilter);
    type->AddField(CreateField("", "loaded_from_save", &C::m_LoadedFromSave)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "is_paused", &C::m_IsPaused)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Destroy sound interval", &C::m_DestroySoundInterval));
    type->AddField(CreateField("", "Minigame destroy time", &C::m_MinigameDestroyTime));
    type->AddField(CreateField("", "Destroy gems at end", &C::m_DestroyGemsAtEnd));
    type->AddField(CreateField("", "Hint screen", &C::m_HintScreen));
    type->AddField(CreateField("", "Max HO pick items", &C::m_MaxHOPickItems));
    type->AddField(CreateField("", "Is game active?", &C::m_IsGameActive)) | FieldFlags(kFieldReadOnly);
    type->AddFunction(CreateFunction("PerformTransformation", &C::PerformTransformation));
    return true;
}

CMatchManyMinigame::CMatchManyMinigame() = default;
CMatchManyMinigame::~CMatchManyMinigame() = default;

bool CMatchManyMinigame::IsEditing() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

bool CMatchManyMinigame::IsScenarioPlaying(const reference_ptr<CScenario>& scenario)
{
    std::shared_ptr<CScenario> playing = scenario.lock();
    return playing && playing->IsPlaying();
}

// ---- State ---------------------------------------------------------------------------------------------

bool CMatchManyMinigame::IsBusy() const
{
    // Tiles ask for no gems while this is true, and Update holds back the end of the game. The
    // item creation scenario is not among these, so the board keeps refilling while a new item is
    // announced.
    return m_IsPaused || IsScenarioPlaying(m_ActivateScenario) || IsScenarioPlaying(m_DeactivateScenario) ||
           IsScenarioPlaying(m_WinScenario);
}

bool CMatchManyMinigame::IsWinScenarioPlaying() const
{
    return IsScenarioPlaying(m_WinScenario);
}

bool CMatchManyMinigame::IsHintScreenVisible() const
{
    std::shared_ptr<CWidget> screen = m_HintScreen.lock();
    return screen && screen->IsVisible();
}

// Toggles the hint screen: a second call hides it again. False means that there is no screen to
// show.
bool CMatchManyMinigame::ShowHint()
{
    std::shared_ptr<CWidget> screen = m_HintScreen.lock();
    if (!screen)
        return false;
    screen->SetVisible(!IsHintScreenVisible());
    return true;
}

std::shared_ptr<CHierarchyObject> CMatchManyMinigame::GetGarbage() const
{
    return m_Garbage.lock();
}

void CMatchManyMinigame::SetLastFoundItem(const std::shared_ptr<CHOItemBase>& item)
{
    m_LastFoundItem = item;
}

void CMatchManyMinigame::SetPickedItemTile(const std::shared_ptr<CMMTile>& tile)
{
    m_LastPickedTile = tile;
}

// ---- Pause, win and end --------------------------------------------------------------------------------

void CMatchManyMinigame::SetPaused(bool paused)
{
    // A repeated call with the same value must stop here, or the activate or deactivate scenario
    // would play again.
    if (paused == m_IsPaused)
        return;
    m_IsPaused = paused;
    // The scene's side (its item list, the play clocks, the run's reports) is the hidden-object base's.
    CHOMinigame::SetPaused(paused);
    std::shared_ptr<CWidget> parent = DynamicCast<CWidget>(GetParent());
    if (paused)
    {
        // With a deactivate scenario the parent is not hidden here; it is hidden at once only when
        // there is no such scenario.
        if (std::shared_ptr<CScenario> deactivate = m_DeactivateScenario.lock())
            deactivate->Play();
        else if (parent)
            parent->SetVisible(false);
        FastForwardPowerUps();
        return;
    }
    // The parent is shown before the activate scenario starts, because a pause without a
    // deactivate scenario has hidden it.
    if (parent)
        parent->SetVisible(true);
    if (std::shared_ptr<CScenario> activate = m_ActivateScenario.lock())
        activate->Play();
}

void CMatchManyMinigame::OnAllItemsFound()
{
    std::shared_ptr<CScenario> win = m_WinScenario.lock();
    // The win scenario plays only if the item found last still exists; otherwise the board is
    // marked done at once.
    if (win && m_LastFoundItem.lock())
    {
        win->Play();
        if (m_DestroyGemsAtEnd)
            DestroyAllObjects(m_MinigameDestroyTime);
    }
    else
    {
        m_Done = true;
    }
    FinishGame();
    // Set after FinishGame. Update picks the flag up and hands the end to the inventory once the
    // win scenario is over and the board is neither paused nor otherwise busy.
    m_WinPending = true;
}

void CMatchManyMinigame::FinishGame()
{
    CHOMinigame::FinishGame();
    ClearBoard();
}

// Empties the tiles but keeps the tiles and the grid themselves, so FindCell and GetTileAt still
// work afterwards.
void CMatchManyMinigame::ClearBoard()
{
    for (const std::vector<std::shared_ptr<CMMTile>>& row : m_Grid)
    {
        for (const std::shared_ptr<CMMTile>& tile : row)
        {
            if (tile && tile->GetChildCount() > 0)
                tile->Clear();
        }
    }
    // The generator is reset while the pointer to it is still held; the next line lets go of it.
    ResetItemGenerator();
    m_ItemGenerator.reset();
    std::shared_ptr<CHierarchyObject> garbage = m_Garbage.lock();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (garbage && hierarchy)
    {
        // Counts down so that destroying a child does not move the ones still to be visited.
        for (uint32_t i = garbage->GetChildCount(); i > 0; --i)
        {
            if (std::shared_ptr<CHierarchyObject> child = garbage->GetChild(i - 1))
                hierarchy->DestroyObject(child);
        }
    }
    ResetPowerUps();
    // With the flag down, the tiles' Update stops asking for gems. Without this the cells just
    // emptied would fill up again.
    m_IsGameActive = false;
}

// ---- Start, load and editing ---------------------------------------------------------------------------

void CMatchManyMinigame::RebuildGrid()
{
    BuildObjectGrid<CMMTile>(*this, "CMMTile", kGridTolerance, m_Grid);
    for (size_t r = 0; r < m_Grid.size(); ++r)
    {
        for (size_t c = 0; c < m_Grid[r].size(); ++c)
        {
            // Each tile remembers its place, which lets FindCell answer without a search. The tile
            // at m_Grid[2][3] gets column 3 and row 2. Grid places without a tile are null and are
            // skipped.
            if (m_Grid[r][c])
                m_Grid[r][c]->SetCachedCell({static_cast<int32_t>(c), static_cast<int32_t>(r)});
        }
    }
}

// Reads m_Grid, so it has to run after RebuildGrid. No null tile gets into the list, and its users
// rely on that when they call the tiles unchecked.
void CMatchManyMinigame::RebuildHOGenerationPoints()
{
    m_HOGenerationPoints.clear();
    for (const std::vector<std::shared_ptr<CMMTile>>& row : m_Grid)
    {
        for (const std::shared_ptr<CMMTile>& tile : row)
        {
            if (tile && tile->IsHOGenerationPoint())
                m_HOGenerationPoints.push_back(tile);
        }
    }
}

void CMatchManyMinigame::StartGame()
{
    CHOMinigame::StartGame();
    SetUpGame();
}

void CMatchManyMinigame::SetUpGame()
{
    // The order matters: the generation points are read from the grid, and PlaceStartHOItems walks
    // those points. The active flag comes last, so tiles ask for gems only on a board that is
    // fully set up.
    RebuildGrid();
    RebuildHOGenerationPoints();
    CollectPowerUps();
    CreateGhosts();
    FindItemGenerator();
    PlaceStartHOItems();
    m_IsGameActive = true;
}

void CMatchManyMinigame::OnCreate(bool loading)
{
    CHOMinigame::OnCreate(loading);
    if (!loading)
        SetDontTouchHUD(true);
}

void CMatchManyMinigame::OnLoad()
{
    CHOMinigame::OnLoad();
    if (IsEditing())
        return;
    // Filled before the early return below because SupplyGem and PerformTransformation draw from
    // this list on a new board as well as on a loaded one.
    m_GemTemplates.clear();
    if (std::shared_ptr<CHierarchyObject> root = m_GemTemplatesRoot.lock())
        CollectDescendants<CMMGem>(root, m_GemTemplates);
    // The first load only marks the board and leaves it paused; the grid is built later, by
    // SetUpGame. When the flag is already set, the grid and the lists that hang on it are rebuilt
    // here, and the ghosts are collected instead of created.
    if (!m_LoadedFromSave)
    {
        m_LoadedFromSave = true;
        m_IsPaused = true;
        return;
    }
    RebuildGrid();
    RebuildHOGenerationPoints();
    CollectPowerUps();
    CollectGhosts();
    FindItemGenerator();
}

void CMatchManyMinigame::OnPropertyChange(const CClassField* field)
{
    CHOMinigame::OnPropertyChange(field);
    if (IsEditing() || field == nullptr || field->GetName() != MatchManyNames::kGenerateTiles || !m_GenerateTiles)
        return;
    GenerateTiles();
    // The property works as a button: it is cleared after each run so that it can be set again.
    m_GenerateTiles = false;
}

void CMatchManyMinigame::GenerateTiles()
{
    std::shared_ptr<CHierarchyObject> tiles = FindChild("Tiles");
    if (!tiles)
        tiles = CreateChildByClassName("CWidget", "Tiles");
    if (!tiles)
        return;
    // Multiplied in 64 bits, because 100000 rows by 100000 columns would overflow a 32-bit integer
    // and could slip past the limit. Negative counts are taken as zero.
    const int64_t count = static_cast<int64_t>(std::max(m_RowsCount, 0)) * std::max(m_ColumnsCount, 0);
    if (count > kMaxGeneratedTiles)
    {
        TV_LOG_ERROR(0, "%s", ("Too many match-many tiles to generate in " + GetPath()).c_str());
        return;
    }
    for (int32_t r = 0; r < m_RowsCount; ++r)
    {
        for (int32_t c = 0; c < m_ColumnsCount; ++c)
        {
            std::shared_ptr<CPanel> tile = DynamicCast<CPanel>(
                tiles->CreateChildByClassName("CMMTile", "tile_" + std::to_string(r) + "_" + std::to_string(c)));
            if (!tile)
                continue;
            // Names give the row first, positions the column first. With a tile size of 64,
            // tile_2_3 stands at x = 3 * 64 = 192 and y = 2 * 64 = 128.
            tile->SetPosition(vec2{static_cast<float>(c) * m_TileSize, static_cast<float>(r) * m_TileSize});
            tile->SetWidth(m_TileSize);
            tile->SetHeight(m_TileSize);
            tile->SetTexture(m_GenerationTexture);
        }
    }
}

// ---- Frame ---------------------------------------------------------------------------------------------

void CMatchManyMinigame::Update(float frameTime)
{
    CHOMinigame::Update(frameTime);
    // Advanced before any early return, so the gap between destroy sounds is measured also while
    // the board is busy or done.
    m_DestroySoundTimer += frameTime;
    // Second half of GenerateHOItem: the item appears only when its creation scenario has stopped.
    // The flag is cleared first, so each request places one item.
    if (m_ItemCreationPending && !IsScenarioPlaying(m_HOItemCreateScenario))
    {
        m_ItemCreationPending = false;
        PlaceHOItem();
    }
    if (!m_WinPending || IsBusy() || m_Done)
        return;
    if (IsScenarioPlaying(m_WinScenario))
        return;
    // Without a scene to hand the end to (the inventory went meanwhile), the board is done all the same.
    if (std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory())
        inventory->FinishHoGame(true);
    m_Done = true;
    m_WinPending = false;
}

void CMatchManyMinigame::Destroy()
{
    // After the base has finished, the board drops its references to the tiles; m_Grid and
    // m_HOGenerationPoints hold shared pointers that would otherwise keep them alive as long as
    // the board.
    CHOMinigame::Destroy();
    m_Grid.clear();
    m_HOGenerationPoints.clear();
    m_PowerUps.clear();
    m_ItemGenerator.reset();
}

// ---- Cells ---------------------------------------------------------------------------------------------

SMatchManyCell CMatchManyMinigame::FindCell(const CMMTile* tile) const
{
    if (tile == nullptr)
        return {};
    // The remembered cell counts only if the grid still has this very tile there, since a rebuilt
    // grid may have moved or dropped it. Otherwise the whole grid is searched. Callers have to
    // test IsValid, as a null tile gives no usable cell.
    const SMatchManyCell& cached = tile->GetCachedCell();
    if (cached.IsValid() && static_cast<size_t>(cached.row) < m_Grid.size() &&
        static_cast<size_t>(cached.column) < m_Grid[cached.row].size() && m_Grid[cached.row][cached.column].get() == tile)
        return cached;
    return FindObjectInGrid(m_Grid, tile);
}

// Null stands both for a place outside the grid and for a gap inside it. SupplyGem relies on this
// and asks for neighbours beyond the edges without checking first.
std::shared_ptr<CMMTile> CMatchManyMinigame::GetTileAt(int32_t column, int32_t row) const
{
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= m_Grid.size() ||
        static_cast<size_t>(column) >= m_Grid[row].size())
        return nullptr;
    return m_Grid[row][column];
}

// ---- Groups and clicks ---------------------------------------------------------------------------------

bool CMatchManyMinigame::StopsGroup(const CMMObject& object)
{
    // Compares the exact type, not the base classes. An object that stops the group still joins it
    // when the fill reaches it, but the fill does not go on from it to its neighbours.
    const CClassTypeInfo* type = object.GetTypeInfo().get();
    if (type == CMMGem::GetStaticTypeInfoPtr())
        return false;
    if (type == CMMObstacle::GetStaticTypeInfoPtr())
        return true;
    const std::string_view name = object.GetClassName();
    return name == "CMMExplosiveItem" || name == "CMMHOPickItem";
}

// Adds to the group the connected objects whose template has the GUID in kind, together with the
// stopping objects that touch them. An object already in the group ends the call, so several fills
// can share one group without duplicates.
void CMatchManyMinigame::FindGroup(std::vector<std::shared_ptr<CMMObject>>& group,
                                   const std::shared_ptr<CMMObject>& object, int32_t column, int32_t row,
                                   const NILO_GUID& kind)
{
    if (m_Grid.empty() || !object)
        return;
    if (std::find(group.begin(), group.end(), object) != group.end())
        return;
    const size_t width = m_Grid.front().size();
    m_FloodVisited.assign(m_Grid.size() * width, 0);
    // Marks of what the group held before this fill: those cells are not entered again.
    for (const std::shared_ptr<CMMObject>& member : group)
    {
        std::shared_ptr<CMMTile> tile = member ? member->GetTile() : nullptr;
        const SMatchManyCell cell = FindCell(tile.get());
        // Cells are numbered row by row: with 8 columns, row 2 and column 3 give 2 * 8 + 3 = 19.
        if (cell.IsValid() && static_cast<size_t>(cell.column) < width)
            m_FloodVisited[static_cast<size_t>(cell.row) * width + static_cast<size_t>(cell.column)] = 1;
    }
    // Depth first with the neighbours pushed in reverse: the same order as a fill that recurses up, left,
    // down, right, without a stack frame per member.
    m_FloodStack.clear();
    m_FloodStack.push_back({column, row});
    bool first = true;
    while (!m_FloodStack.empty())
    {
        const SFloodStep step = m_FloodStack.back();
        m_FloodStack.pop_back();
        std::shared_ptr<CMMObject> member;
        // The first step takes the object passed in and does not look it up in the grid, so the
        // fill starts from it whatever its tile reports as current.
        if (first)
        {
            member = object;
            first = false;
        }
        else if (step.row >= 0 && step.column >= 0 && static_cast<size_t>(step.row) < m_Grid.size() &&
                 static_cast<size_t>(step.column) < m_Grid[step.row].size())
        {
            // The grid holds the tiles: no reference of its own per visit.
            if (const CMMTile* tile = m_Grid[step.row][step.column].get())
                member = tile->GetObject();
        }
        if (!member)
            continue;
        const bool inGrid = step.row >= 0 && step.column >= 0 && static_cast<size_t>(step.row) < m_Grid.size() &&
                            static_cast<size_t>(step.column) < width;
        const size_t index = inGrid ? static_cast<size_t>(step.row) * width + static_cast<size_t>(step.column) : 0;
        // Cells are marked when they are taken, not when they are pushed, so two members can both
        // push the same neighbour. This check drops the second visit.
        if (inGrid && m_FloodVisited[index] != 0)
            continue;
        // Stopping objects skip the template test: an obstacle next to a matching gem joins
        // whatever its own template is.
        const bool special = StopsGroup(*member);
        if (!special)
        {
            std::shared_ptr<CMMObject> source = member->GetTemplate();
            if (!source || source->GetGuid() != kind)
                continue;
        }
        if (inGrid)
            m_FloodVisited[index] = 1;
        group.push_back(member);
        if (special)
            continue;
        const int32_t c = step.column;
        const int32_t r = step.row;
        const size_t rowLength = static_cast<size_t>(r) < m_Grid.size() ? m_Grid[r].size() : 0;
        // The stack gives back the last push first, so the pushes run right, down, left, up to be
        // visited as up, left, down, right. The edge tests keep steps from leaving the grid.
        if (static_cast<size_t>(c + 1) < rowLength)
            m_FloodStack.push_back({c + 1, r});
        if (static_cast<size_t>(r + 1) < m_Grid.size())
            m_FloodStack.push_back({c, r + 1});
        if (c >= 1)
            m_FloodStack.push_back({c - 1, r});
        if (r >= 1)
            m_FloodStack.push_back({c, r - 1});
    }
}

// Empty when the object is null, has no cell on the board or has no template. A stopping object
// gives a group of just itself.
std::vector<std::shared_ptr<CMMObject>> CMatchManyMinigame::GetGroupOf(const std::shared_ptr<CMMObject>& object)
{
    std::vector<std::shared_ptr<CMMObject>> group;
    if (!object)
        return group;
    std::shared_ptr<CMMTile> tile = object->GetTile();
    const SMatchManyCell cell = FindCell(tile.get());
    std::shared_ptr<CMMObject> source = object->GetTemplate();
    if (!cell.IsValid() || !source)
        return group;
    FindGroup(group, object, cell.column, cell.row, source->GetGuid());
    return group;
}

void CMatchManyMinigame::OnGemClicked(const std::shared_ptr<CMMGem>& gem)
{
    if (!gem)
        return;
    std::shared_ptr<CMMTile> tile = gem->GetTile();
    const SMatchManyCell cell = FindCell(tile.get());
    std::shared_ptr<CMMObject> source = gem->GetTemplate();
    if (!cell.IsValid() || !source)
        return;
    std::vector<std::shared_ptr<CMMObject>> group;
    FindGroup(group, gem, cell.column, cell.row, source->GetGuid());
    // Only plain gems count towards the size, though the whole group is destroyed. Two gems
    // touching an obstacle make a group of three but count as two, so nothing happens; three gems
    // are the least that go.
    const size_t gems = static_cast<size_t>(std::count_if(
        group.begin(), group.end(), [](const std::shared_ptr<CMMObject>& member)
        { return member->GetTypeInfo().get() == CMMGem::GetStaticTypeInfoPtr(); }));
    if (gems <= 2)
        return;
    const vec2 origin = gem->GetPositionAbsolute();
    for (const std::shared_ptr<CMMObject>& member : group)
    {
        const vec2 at = member->GetPositionAbsolute();
        // The blast spreads from the clicked gem, whose own distance is 0 and which therefore goes
        // without delay. A member 30 units across and 40 down is sqrt(900 + 1600) = 50 units away
        // and waits 50 times kDestroyDelayPerUnit.
        const float dx = at.x - origin.x;
        const float dy = at.y - origin.y;
        member->Destroy(std::sqrt(dx * dx + dy * dy) * kDestroyDelayPerUnit);
    }
}

// ---- Refill --------------------------------------------------------------------------------------------

std::shared_ptr<CMMObject> CMatchManyMinigame::SupplyGem(const std::shared_ptr<CMMTile>& tile)
{
    // Decides where the gem for an empty cell comes from: a new one at the top of a column, else
    // the one straight above, else one from the upper left or upper right. Null means that nothing
    // may move in now, and the tile asks again on a later frame. The calling tile stores the
    // result.
    const SMatchManyCell cell = FindCell(tile.get());
    if (!cell.IsValid())
        return nullptr;
    const int32_t c = cell.column;
    const int32_t r = cell.row;
    std::shared_ptr<CMMTile> above = GetTileAt(c, r - 1);
    // A cell counts as a top cell also when the grid has a gap above it, so a column below a gap
    // can be fed. A tile that is there but empty is no gap.
    if (tile->IsGemDropTarget() && (r == 0 || !above))
    {
        if (m_GemTemplates.empty())
            return nullptr;
        // The index is clamped because a random value of 1 would point past the end. With 5
        // templates, 0.5 gives 2.5 and so index 2, while 1.0 gives 5 and is cut to 4.
        const size_t index = std::min(static_cast<size_t>(MatchManyRandom01() * static_cast<float>(m_GemTemplates.size())),
                                      m_GemTemplates.size() - 1);
        const std::shared_ptr<CMMGem>& source = m_GemTemplates[index];
        std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
        std::shared_ptr<CMMGem> copy =
            hierarchy ? DynamicCast<CMMGem>(hierarchy->CloneObject(source, tile)) : nullptr;
        if (!copy)
            return nullptr;
        const float w = tile->GetWidth();
        const float h = tile->GetHeight();
        copy->SetTexture(source->GetStageTexture(0));
        copy->SetWidth(w);
        copy->SetHeight(h);
        copy->SetPivot(vec2{w * 0.5f, h * 0.5f});
        // The gem starts one cell height above its tile and is marked as falling, so it drops into
        // view instead of appearing in place.
        copy->SetPosition(vec2{0.0f, -h});
        copy->SetTemplate(source);
        copy->SetState(CMMObject::kFalling);
        copy->SetVisible(true);
        while (copy->MoveUp())
        {
        }
        copy->AdoptScenarioCopies(source);
        copy->RestartIdle();
        return copy;
    }
    if (r == 0)
        return nullptr;
    // The tile above can refuse, for instance because its gem is itself still falling; the state
    // is changed only on a gem that was really handed over.
    const auto take = [&](const std::shared_ptr<CMMTile>& from) -> std::shared_ptr<CMMObject>
    {
        std::shared_ptr<CMMObject> moved = from->GiveObjectTo(tile);
        if (moved)
            moved->SetState(CMMObject::kFalling);
        return moved;
    };
    if (above && above->GetObject())
    {
        // An object that is not a gem blocks the cell from above, and the diagonals are not tried
        // past it.
        if (!DynamicCast<CMMGem>(above->GetObject()))
            return nullptr;
        return take(above);
    }
    std::shared_ptr<CMMTile> upperLeft = GetTileAt(c - 1, r - 1);
    if (c > 0 && upperLeft && DynamicCast<CMMGem>(upperLeft->GetObject()))
    {
        std::shared_ptr<CMMTile> left = GetTileAt(c - 1, r);
        // The upper left gem is left alone while the cell right below it is empty, since that cell
        // needs it for a straight fall. The upper right is not tried in this call either.
        if (left && !left->GetObject())
            return nullptr;
        return take(upperLeft);
    }
    std::shared_ptr<CMMTile> upperRight = GetTileAt(c + 1, r - 1);
    if (upperRight && DynamicCast<CMMGem>(upperRight->GetObject()))
    {
        std::shared_ptr<CMMTile> right = GetTileAt(c + 1, r);
        if (right && !right->GetObject())
            return nullptr;
        return take(upperRight);
    }
    return nullptr;
}

void CMatchManyMinigame::OnObjectRemoved(const std::shared_ptr<CMMObject>& object)
{
    if (!object)
        return;
    // Runs before the kind check below, so each removed object reaches the power-ups first,
    // whatever the generator then does with it.
    FeedPowerUps(object);
    // A group loses many objects close together, and the timer thins their sounds out. With an
    // interval of 0.1, a second object leaving 0.05 after a sound stays silent. Objects without a
    // sound do not restart the timer.
    if (m_DestroySoundTimer > m_DestroySoundInterval && !object->GetDestroySound().empty())
    {
        // "Destroy sound" names a sound file, not one of the project's mechanics sounds.
        if (const std::shared_ptr<ISoundManager>& sounds = SoundServices().m_SoundManager)
            sounds->Play(object->GetDestroySound(), false);
        m_DestroySoundTimer = 0.0f;
    }
    // Objects a power-up counts fill that power-up, not the generator.
    if (m_ItemGenerator && !IsPowerUpKind(object))
        m_ItemGenerator->OnObjectCollected(object);
    SendGhostFor(object);
}

// Called after GiveObjectTo moves a gem, since a move can change which gems are neighbours. Empty
// cells and gaps are skipped.
void CMatchManyMinigame::RefreshGemHighlights()
{
    for (const std::vector<std::shared_ptr<CMMTile>>& row : m_Grid)
    {
        for (const std::shared_ptr<CMMTile>& tile : row)
        {
            if (!tile)
                continue;
            if (std::shared_ptr<CMMObject> object = tile->GetObject())
                object->RefreshHighlight();
        }
    }
}

// ---- Shuffle, pick items and the end sweep -------------------------------------------------------------

void CMatchManyMinigame::PerformTransformation()
{
    std::vector<std::shared_ptr<CMMGem>> candidates;
    for (const std::vector<std::shared_ptr<CMMTile>>& row : m_Grid)
    {
        for (const std::shared_ptr<CMMTile>& tile : row)
        {
            std::shared_ptr<CMMGem> gem = tile ? DynamicCast<CMMGem>(tile->GetObject()) : nullptr;
            if (!gem)
                continue;
            const int32_t state = gem->GetState();
            // Gems that are on their way out, falling or already changing keep their template;
            // only resting ones are candidates.
            if (state != CMMObject::kDestroyPending && state != CMMObject::kDestroying &&
                state != CMMObject::kFalling && state != CMMObject::kTransforming)
                candidates.push_back(gem);
        }
    }
    if (m_GemTemplates.empty())
        return;
    // The count must not be 0, as count - 1 would wrap round to a huge index. The empty-list
    // return above covers the templates, and the turns below are 0 for fewer than 3 candidates.
    const auto pick = [](size_t count)
    { return std::min(static_cast<size_t>(static_cast<float>(count) * MatchManyRandom01()), count - 1); };
    const std::shared_ptr<CMMGem> chosen = m_GemTemplates[pick(m_GemTemplates.size())];
    // A third of the candidates, rounded down, all take the one chosen template: 10 gems give 3
    // turns, 2 gems give none.
    const size_t turns = candidates.size() / 3;
    for (size_t i = 0; i < turns; ++i)
    {
        const size_t index = pick(candidates.size());
        candidates[index]->ChangeTemplate(chosen);
        // A gem that has had its turn leaves the list, so no gem is picked twice.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
    ResetItemGenerator();
}

void CMatchManyMinigame::PlaceStartHOItems()
{
    std::shared_ptr<CMMObject> source = m_HOItemTemplate.lock();
    if (!source)
        return;
    for (const std::shared_ptr<CMMTile>& tile : m_HOGenerationPoints)
    {
        if (!tile->GeneratesPickItemAtStart())
            continue;
        // PlaceObject refuses an occupied tile, so whatever the first load put there is destroyed
        // beforehand.
        tile->Clear();
        tile->PlaceObject(source);
    }
}

void CMatchManyMinigame::GenerateHOItem()
{
    std::shared_ptr<CMMObject> source = m_HOItemTemplate.lock();
    if (!source)
        return;
    std::vector<std::shared_ptr<CMMTile>> candidates;
    std::shared_ptr<CMMTile> lastItem = m_LastItemTile.lock();
    std::shared_ptr<CMMTile> lastPicked = m_LastPickedTile.lock();
    std::shared_ptr<CMMTile> fallbackA;
    std::shared_ptr<CMMTile> fallbackB;
    int32_t occupied = 0;
    for (const std::shared_ptr<CMMTile>& tile : m_HOGenerationPoints)
    {
        std::shared_ptr<CMMObject> object = tile->GetObject();
        // Tiles holding a pick item are counted and passed over. The tile that got the last item
        // and the one last picked from are kept only as fallbacks, so items move around the board
        // as long as another point is free.
        if (object && object->GetClassName() == "CMMHOPickItem")
            ++occupied;
        else if (tile == lastItem)
            fallbackA = tile;
        else if (tile == lastPicked)
            fallbackB = tile;
        else
            candidates.push_back(tile);
    }
    // A limit of 0 or less means no limit. At the limit the request is dropped, not put off.
    if (m_MaxHOPickItems > 0 && occupied >= m_MaxHOPickItems)
        return;
    std::shared_ptr<CMMTile> target;
    if (!candidates.empty())
        target = candidates[std::min(static_cast<size_t>(static_cast<float>(candidates.size()) * MatchManyRandom01()),
                                     candidates.size() - 1)];
    else
        target = fallbackA ? fallbackA : fallbackB;
    if (!target)
        return;
    // Remembered in a member because PlaceHOItem may run frames later, from Update, when the
    // scenario has ended.
    m_ItemTargetTile = target;
    if (std::shared_ptr<CScenario> scenario = m_HOItemCreateScenario.lock())
    {
        m_ItemCreationPending = true;
        for (uint32_t i = 0; i < scenario->GetTrackCount(); ++i)
        {
            std::shared_ptr<CTrack> track = scenario->GetTrack(i);
            std::shared_ptr<CHierarchyObject2D> moved =
                track ? DynamicCast<CHierarchyObject2D>(track->GetTarget()) : nullptr;
            // The scenario's objects are moved onto the chosen tile before it plays, so the effect
            // shows where the item will appear.
            if (moved)
                moved->SetPositionAbsolute(target->GetPositionAbsolute());
        }
        scenario->Play();
        return;
    }
    PlaceHOItem();
}

void CMatchManyMinigame::PlaceHOItem()
{
    std::shared_ptr<CMMTile> tile = m_ItemTargetTile.lock();
    if (!tile)
        return;
    // The old object has to go first, since PlaceObject does nothing on an occupied tile.
    if (std::shared_ptr<CMMObject> object = tile->GetObject())
        object->DestroyNow();
    if (std::shared_ptr<CMMShield> shield = tile->GetShield())
        shield->DestroyNow();
    tile->PlaceObject(m_HOItemTemplate.lock());
    // Makes this tile a fallback in the next GenerateHOItem, so the following item goes elsewhere
    // if it can.
    m_LastItemTile = tile;
}

void CMatchManyMinigame::DestroyAllObjects(float duration)
{
    // Objects and shields are gathered into one list before the first is destroyed, so the walk
    // over the grid is over by the time tiles start to lose them.
    std::vector<std::shared_ptr<CMMObject>> objects;
    for (const std::vector<std::shared_ptr<CMMTile>>& row : m_Grid)
    {
        for (const std::shared_ptr<CMMTile>& tile : row)
        {
            if (!tile)
                continue;
            if (std::shared_ptr<CMMObject> object = tile->GetObject())
                objects.push_back(object);
            if (std::shared_ptr<CMMShield> shield = tile->GetShield())
                objects.push_back(shield);
        }
    }
    int32_t minY = 65535;
    int32_t maxY = 0;
    for (const std::shared_ptr<CMMObject>& object : objects)
    {
        const float y = object->GetPositionAbsolute().y;
        if (!std::isfinite(y))
            continue;
        // Clamped before the cast, because converting a float beyond the integer range is
        // undefined behaviour. Positions that are not finite were skipped above and do not affect
        // the span.
        const int32_t whole = static_cast<int32_t>(std::clamp(y, -1.0e9f, 1.0e9f));
        minY = std::min(minY, whole);
        maxY = std::max(maxY, whole);
    }
    const float span = static_cast<float>(maxY - minY);
    for (const std::shared_ptr<CMMObject>& object : objects)
    {
        // Every object in one row (no span) goes at once rather than by a division by zero.
        const float y = object->GetPositionAbsolute().y;
        const float delay = span > 0.0f && std::isfinite(y) ? (1.0f - y / span) * duration : 0.0f;
        object->Destroy(delay);
    }
}
} // namespace Tovra
