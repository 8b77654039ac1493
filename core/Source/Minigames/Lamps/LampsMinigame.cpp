#include "core/Source/Minigames/Lamps/LampsMinigame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/MinigameGrid.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLampsTile, 0)
TV_RTTI_IMPLEMENT(CLampsLantern, 0)
TV_RTTI_IMPLEMENT(CLampsMinigame, 0)

namespace
{
// The texts keep the tab characters content's tools have always matched.
const char* const kLampsStartMissingText = "Parent containers for required fields not set! Set Lanterns Map parent, "
                                           "\t\t\t\t\t   Lanterns Compartment and Tiles parent, and define Lanterns "
                                           "Template.";
const char* const kLampsLoadMissingText = "Parent containers for required fields not set!\t\t\t\t\t   Set Lanterns "
                                          "Map parent, Lanterns Compartment and Tiles parent, and define Lanterns "
                                          "Template.";
constexpr int32_t kLanternHandState = CMinigameObject::kHandCursor;
// The solve's length: no number counts as the default, and the span is kept between a few frames and a
// minute so that a skip neither stalls nor holds the game for ever.
constexpr float kLampsShortestSolve = 0.01f;
constexpr float kLampsLongestSolve = 60.0f;

SFieldHandle s_LampsSolveDurationField;

void PlayLampsScenario(const reference_ptr<CScenario>& scenario, bool play)
{
    std::shared_ptr<CScenario> found = scenario.lock();
    if (!found)
        return;
    if (play)
        found->Play();
    else
        found->Stop();
}
} // namespace

// ---- CLampsTile ------------------------------------------------------------------------------------------

bool CLampsTile::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLampsTile;
    type->AddField(CreateField("", "Is solution", &C::m_IsSolution)) | FieldDescription("Mark the tile as solution");
    type->AddField(CreateField("", "Is initially occupied", &C::m_IsInitiallyOccupied)) |
        FieldDescription("Mark the tile as occupied on start");
    type->AddField(CreateField("", "Is disabled", &C::m_IsDisabled)) |
        FieldDescription("Select this field to disallow placing Lanterns on the tile");
    type->AddField(CreateField("", "Is occupied", &C::m_IsOccupied)) | FieldFlags(kFieldReadOnly);
    return true;
}

// ---- CLampsLantern ---------------------------------------------------------------------------------------

bool CLampsLantern::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLampsLantern;
    type->AddField(CreateField("", "Light On", &C::m_LightOn)) | FieldDescription("Select Scenario that dims the Lantern");
    type->AddField(CreateField("", "Light Off", &C::m_LightOff)) |
        FieldDescription("Select Scenario that lights the Lantern");
    type->AddField(CreateField("", "on_map", &C::m_OnMap)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "arrx", &C::m_ArrX)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "arry", &C::m_ArrY)) | FieldFlags(kFieldReadOnly);
    return true;
}

std::shared_ptr<CLampsMinigame> CLampsLantern::GetMinigame()
{
    if (std::shared_ptr<CLampsMinigame> cached = m_Minigame.lock())
        return cached;
    std::shared_ptr<CLampsMinigame> parent = DynamicCast<CLampsMinigame>(GetParent());
    m_Minigame = parent;
    return parent;
}

void CLampsLantern::SetLightScenarios(const std::shared_ptr<CScenario>& on, const std::shared_ptr<CScenario>& off)
{
    m_LightOn.Set(on);
    m_LightOff.Set(off);
}

void CLampsLantern::SetLight(bool on)
{
    std::shared_ptr<CLampsMinigame> minigame = GetMinigame();
    if (minigame && (!minigame->IsActive() || minigame->IsRestoring()))
        return;
    PlayLampsScenario(on ? m_LightOff : m_LightOn, false);
    PlayLampsScenario(on ? m_LightOn : m_LightOff, true);
}

std::pair<int32_t, int32_t> CLampsLantern::PlaceOnMap(const vec2& position, int32_t col, int32_t row)
{
    m_HomePosition = position;
    const std::pair<int32_t, int32_t> old{m_ArrX, m_ArrY};
    m_ArrX = col;
    m_ArrY = row;
    SetPosition(m_HomePosition);
    SetLight(true);
    m_OnMap = true;
    return old;
}

void CLampsLantern::ReturnToCompartment()
{
    SetLight(false);
    SetPosition(m_HomePosition);
    SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
    m_OnMap = false;
}

bool CLampsLantern::IsShownWithTexture() const
{
    return IsVisible();
}

void CLampsLantern::DragStart(SDragGestureEventInfo& gesture)
{
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        gesture.offset = environment->GetDragOffset();
    CMinigameObject::DragStart(gesture);
    if (std::shared_ptr<CLampsMinigame> minigame = GetMinigame())
        minigame->OnLanternDragStart(GetSelfAs<CLampsLantern>());
}

void CLampsLantern::DragEnd(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragEnd(gesture);
    if (std::shared_ptr<CLampsMinigame> minigame = GetMinigame())
        minigame->OnLanternDragEnd();
}

void CLampsLantern::DragCancel(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragCancel(gesture);
    if (std::shared_ptr<CLampsMinigame> minigame = GetMinigame())
        minigame->OnLanternDragCancel();
}

void CLampsLantern::GrabStart(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabStart(gesture);
    if (std::shared_ptr<CLampsMinigame> minigame = GetMinigame())
        minigame->OnLanternGrabStart(GetSelfAs<CLampsLantern>());
}

void CLampsLantern::GrabEnd(SGrabGestureEventInfo& gesture)
{
    // The lantern follows the pointer to where it was let go before the board reads its cell.
    CMinigameObject::GrabUpdate(gesture);
    CMinigameObject::GrabEnd(gesture);
    if (std::shared_ptr<CLampsMinigame> minigame = GetMinigame())
        minigame->OnLanternGrabEnd();
}

void CLampsLantern::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabCancel(gesture);
    if (std::shared_ptr<CLampsMinigame> minigame = GetMinigame())
        minigame->OnLanternGrabCancel();
}

// ---- CLampsMinigame: fields and geometry -----------------------------------------------------------------

bool CLampsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CLampsMinigame;
    type->AddField(CreateField("", "Tiles Parent", &C::m_TilesParent)) |
        FieldDescription("Select Parent Container for Light Tiles");
    type->AddField(CreateField("", "Lanterns Parent", &C::m_LanternsParent)) |
        FieldDescription("Select Parent Container for Lanterns on map (for layout)");
    type->AddField(CreateField("", "Lanterns Template", &C::m_LanternsTemplate)) |
        FieldDescription("Select Template for Lanterns on map");
    type->AddField(CreateField("", "Lantern Compartment", &C::m_LanternCompartment)) |
        FieldDescription("Select Parent Container for Lanterns Compartment(s)");
    type->AddField(CreateField("", "Tile Width", &C::m_TileWidth)) | FieldDescription("Width of Tiles / Lanterns");
    type->AddField(CreateField("", "Tile Height", &C::m_TileHeight)) | FieldDescription("Height of Tiles / Lanterns");
    s_LampsSolveDurationField.Set(type->AddField(CreateField("", "Solve animation duration", &C::m_SolveDuration)) |
                                  FieldDescription("Duration of solve animation. Defaults to 1."));
    type->AddField(CreateVectorField("", "temp1", &C::m_Temp1)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateVectorField("", "temp2", &C::m_Temp2)) | FieldFlags(kFieldReadOnly);
    return true;
}

void CLampsMinigame::SetContainers(const std::shared_ptr<CHierarchyObject>& tiles,
                                   const std::shared_ptr<CHierarchyObject>& lanterns,
                                   const std::shared_ptr<CHierarchyObject>& lanternTemplate,
                                   const std::shared_ptr<CHierarchyObject>& compartments)
{
    m_TilesParent.Set(tiles);
    m_LanternsParent.Set(lanterns);
    m_LanternsTemplate.Set(lanternTemplate);
    m_LanternCompartment.Set(compartments);
}

bool CLampsMinigame::HasContainers() const
{
    return m_LanternCompartment.lock() && m_LanternsParent.lock() && m_TilesParent.lock() &&
           m_LanternsTemplate.lock();
}

bool CLampsMinigame::CellOf(const CLampsLantern& lantern, int32_t& col, int32_t& row) const
{
    // A cell of no width holds no place at all.
    if (m_TileWidth == 0 || m_TileHeight == 0)
        return false;
    const vec2& p = lantern.GetPosition();
    const float x = p.x / static_cast<float>(m_TileWidth) + 0.5f;
    const float y = p.y / static_cast<float>(m_TileHeight) + 0.5f;
    if (!(x >= 0.0f) || !(y >= 0.0f) || y >= static_cast<float>(m_Board.size()))
        return false;
    row = static_cast<int32_t>(y);
    if (x >= static_cast<float>(m_Board[static_cast<size_t>(row)].size()))
        return false;
    col = static_cast<int32_t>(x);
    return true;
}

std::shared_ptr<CLampsTile> CLampsMinigame::TileAt(int32_t col, int32_t row) const
{
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= m_Board.size())
        return nullptr;
    const auto& cells = m_Board[static_cast<size_t>(row)];
    return static_cast<size_t>(col) < cells.size() ? cells[static_cast<size_t>(col)] : nullptr;
}

vec2 CLampsMinigame::CellPosition(int32_t col, int32_t row) const
{
    return vec2{static_cast<float>(col) * static_cast<float>(m_TileWidth),
                static_cast<float>(row) * static_cast<float>(m_TileHeight)};
}

std::vector<std::shared_ptr<CLampsTile>>& CLampsMinigame::FindOrAddRow(const CLampsTile& tile, SRows& rows,
                                                                       bool absolute)
{
    auto yOf = [absolute](CLampsTile& t) { return absolute ? t.GetPositionAbsolute().y : t.GetPosition().y; };
    const float y = yOf(const_cast<CLampsTile&>(tile));
    for (auto& row : rows)
    {
        if (!row.empty() && std::fabs(yOf(*row.front()) - y) < kRowTolerance)
            return row;
    }
    rows.emplace_back();
    return rows.back();
}

void CLampsMinigame::BuildGrid(SRows& rows, const std::shared_ptr<CHierarchyObject>& container, bool absolute)
{
    std::vector<std::shared_ptr<CLampsTile>> tiles;
    CollectDescendants<CLampsTile>(container, tiles);
    for (const std::shared_ptr<CLampsTile>& tile : tiles)
        FindOrAddRow(*tile, rows, absolute).push_back(tile);
    SortGridRows(rows, absolute);
}

// ---- Light -----------------------------------------------------------------------------------------------

void CLampsMinigame::ApplyLantern(int32_t col, int32_t row, bool on)
{
    std::shared_ptr<CLampsTile> own = TileAt(col, row);
    if (!own)
        return;
    const int32_t delta = on ? 1 : -1;
    auto light = [&](CLampsTile& tile)
    {
        tile.AddLight(delta);
        if (on)
            tile.SetVisible(true);
        else if (tile.GetLightCount() == 0)
            tile.SetVisible(false);
    };
    light(*own);
    const auto& cells = m_Board[static_cast<size_t>(row)];
    // A vertical ray stops at a row too short to hold the column, as at a wall.
    for (int32_t r = row - 1; r >= 0; --r)
    {
        const auto& other = m_Board[static_cast<size_t>(r)];
        if (static_cast<size_t>(col) >= other.size() || other[static_cast<size_t>(col)]->IsDisabled())
            break;
        light(*other[static_cast<size_t>(col)]);
    }
    for (size_t r = static_cast<size_t>(row) + 1; r < m_Board.size(); ++r)
    {
        const auto& other = m_Board[r];
        if (static_cast<size_t>(col) >= other.size() || other[static_cast<size_t>(col)]->IsDisabled())
            break;
        light(*other[static_cast<size_t>(col)]);
    }
    for (int32_t c = col - 1; c >= 0 && !cells[static_cast<size_t>(c)]->IsDisabled(); --c)
        light(*cells[static_cast<size_t>(c)]);
    for (size_t c = static_cast<size_t>(col) + 1; c < cells.size() && !cells[c]->IsDisabled(); ++c)
        light(*cells[c]);
    if (on && !m_Solved && IsSolved())
        FinishGame();
}

bool CLampsMinigame::IsSolved() const
{
    for (const auto& row : m_Board)
    {
        for (const std::shared_ptr<CLampsTile>& tile : row)
        {
            if (!tile->IsDisabled() && tile->GetLightCount() == 0)
                return false;
        }
    }
    return true;
}

// ---- Moves -----------------------------------------------------------------------------------------------

int32_t CLampsMinigame::FindCompartmentIndex(const CLampsLantern& lantern) const
{
    const size_t slots = std::min(m_LanternCount, m_LanternTable.size());
    for (size_t i = 0; i < slots; ++i)
    {
        if (m_LanternTable[i].second == lantern.GetGuid())
            return i < m_Compartments.size() ? static_cast<int32_t>(i) : -1;
    }
    return -1;
}

void CLampsMinigame::PickLantern(const std::shared_ptr<CLampsLantern>& lantern)
{
    if (!lantern)
        return;
    if (!lantern->IsOnMap())
    {
        const int32_t compartment = FindCompartmentIndex(*lantern);
        if (compartment >= 0)
            m_Compartments[static_cast<size_t>(compartment)]->SetVisible(false);
    }
    lantern->MoveDownToLast();
    LiftLantern(lantern);
}

void CLampsMinigame::LiftLantern(const std::shared_ptr<CLampsLantern>& lantern)
{
    if (lantern->IsOnMap())
    {
        lantern->SetLight(false);
        if (std::shared_ptr<CLampsTile> tile = TileAt(lantern->GetCol(), lantern->GetRow()))
            tile->SetOccupied(false);
        ApplyLantern(lantern->GetCol(), lantern->GetRow(), false);
    }
    else
    {
        const int32_t compartment = FindCompartmentIndex(*lantern);
        if (compartment >= 0)
            lantern->SetPositionAbsolute(m_Compartments[static_cast<size_t>(compartment)]->GetPositionAbsolute());
    }
    const vec2 here = lantern->GetPosition();
    lantern->SetHomePosition(here.x, here.y);
    lantern->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
    m_DraggedLantern = lantern;
}

void CLampsMinigame::DropLantern(const std::shared_ptr<CLampsLantern>& lantern, bool cancel)
{
    int32_t col = 0;
    int32_t row = 0;
    std::shared_ptr<CLampsTile> tile = !cancel && CellOf(*lantern, col, row) ? TileAt(col, row) : nullptr;
    if (tile && !tile->IsDisabled() && !tile->IsOccupied())
    {
        tile->SetOccupied(true);
        lantern->PlaceOnMap(CellPosition(col, row), col, row);
        ApplyLantern(col, row, true);
        const int32_t compartment = FindCompartmentIndex(*lantern);
        if (compartment >= 0)
        {
            m_Compartments[static_cast<size_t>(compartment)]->SetNoInput(true);
            m_Compartments[static_cast<size_t>(compartment)]->SetVisible(false);
        }
    }
    else if (lantern->IsOnMap())
    {
        const int32_t backCol = lantern->GetCol();
        const int32_t backRow = lantern->GetRow();
        if (std::shared_ptr<CLampsTile> back = TileAt(backCol, backRow))
            back->SetOccupied(true);
        lantern->PlaceOnMap(CellPosition(backCol, backRow), backCol, backRow);
        ApplyLantern(backCol, backRow, true);
    }
    else if (const int32_t compartment = FindCompartmentIndex(*lantern); compartment >= 0)
    {
        lantern->ReturnToCompartment();
        m_Compartments[static_cast<size_t>(compartment)]->SetVisible(true);
    }
    m_DraggedLantern.reset();
}

void CLampsMinigame::OnLanternDragStart(const std::shared_ptr<CLampsLantern>& lantern)
{
    if (m_Dragging || !lantern || !IsActive())
        return;
    m_Dragging = true;
    PickLantern(lantern);
}

void CLampsMinigame::OnLanternDragEnd()
{
    m_Dragging = false;
    if (std::shared_ptr<CLampsLantern> lantern = m_DraggedLantern.lock())
        ReleaseLantern(lantern);
}

void CLampsMinigame::OnLanternDragCancel()
{
    m_Dragging = false;
    if (std::shared_ptr<CLampsLantern> lantern = m_DraggedLantern.lock())
        DropLantern(lantern, true);
}

void CLampsMinigame::FinishGame()
{
    for (const std::shared_ptr<CLampsLantern>& lantern : m_Lanterns)
    {
        lantern->SetOverCursor(CMinigameObject::kNoCursor);
        lantern->SetDragAllowed(false);
        lantern->SetGrabAllowed(false);
        lantern->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

// ---- Set-up, restore and solve ---------------------------------------------------------------------------

std::shared_ptr<CLampsLantern> CLampsMinigame::CreateLantern(int32_t index, int32_t col, int32_t row)
{
    std::shared_ptr<CHierarchyObject> source = m_LanternsTemplate.lock();
    std::shared_ptr<CHierarchyObject> parent = m_LanternsParent.lock();
    if (!source || !parent || m_pHierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CLampsLantern> lantern = DynamicCast<CLampsLantern>(m_pHierarchy->CloneObject(source, parent, nullptr));
    if (!lantern)
        return nullptr;
    if (col == -1 && row == -1)
    {
        lantern->Rename(lantern->GetName() + "A" + std::to_string(index));
        lantern->SetLight(false);
        lantern->SetPosition(lantern->GetHomePosition());
        lantern->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        if (index >= 0 && static_cast<size_t>(index) < m_Compartments.size())
            lantern->SetPositionAbsolute(m_Compartments[static_cast<size_t>(index)]->GetPositionAbsolute());
        const vec2 here = lantern->GetPosition();
        lantern->SetHomePosition(here.x, here.y);
    }
    else
    {
        lantern->Rename(lantern->GetName() + "I" + std::to_string(index));
        lantern->SetPosition(CellPosition(col, row));
        ReleaseLantern(lantern);
        if (std::shared_ptr<CLampsTile> tile = TileAt(col, row))
            tile->SetOccupied(true);
    }
    lantern->SetVisible(true);
    lantern->SetForceColor(true);
    const std::shared_ptr<IInput>& input = SceneServices().m_Input;
    lantern->SetDragAllowed(input && input->IsTouchAvailable());
    lantern->SetGrabAllowed(true);
    lantern->SetOverCursor(kLanternHandState);
    lantern->SetHideCursorOnGrab(true);
    lantern->SetMinigame(GetSelfAs<CLampsMinigame>());
    return lantern;
}

void CLampsMinigame::CollectPieces()
{
    m_Board.clear();
    BuildGrid(m_Board, m_TilesParent.lock(), false);
    m_Compartments.clear();
    GetChildWidgetsOf(m_LanternCompartment.lock(), m_Compartments);
}

void CLampsMinigame::SetUpBoard()
{
    if (!HasContainers())
    {
        TV_LOG_INFO(1, "%s", kLampsStartMissingText);
        return;
    }
    CollectPieces();
    std::vector<std::pair<int32_t, int32_t>> starts;
    for (size_t r = 0; r < m_Board.size(); ++r)
    {
        for (size_t c = 0; c < m_Board[r].size(); ++c)
        {
            CLampsTile& tile = *m_Board[r][c];
            if (!tile.IsEnabled())
                continue;
            tile.SetVisible(false);
            if (tile.IsInitiallyOccupied())
                starts.emplace_back(static_cast<int32_t>(c), static_cast<int32_t>(r));
        }
    }
    m_SolveTimer = -1.0f;
    std::vector<std::pair<std::shared_ptr<CWidget>, std::shared_ptr<CLampsLantern>>> slots;
    m_LanternTable.clear();
    m_LanternCount = m_Compartments.size();
    for (size_t j = 0; j < m_Compartments.size(); ++j)
    {
        slots.emplace_back(m_Compartments[j], CreateLantern(static_cast<int32_t>(j), -1, -1));
        m_LanternTable.emplace_back(m_Compartments[j]->GetGuid(),
                                    slots.back().second ? slots.back().second->GetGuid() : NILO_GUID());
    }
    for (size_t k = 0; k < starts.size(); ++k)
    {
        slots.emplace_back(nullptr, CreateLantern(static_cast<int32_t>(k), starts[k].first, starts[k].second));
        m_LanternTable.emplace_back(NILO_GUID(), slots.back().second ? slots.back().second->GetGuid() : NILO_GUID());
    }
    m_LanternCount += starts.size();
    m_Lanterns.clear();
    CollectDescendants<CLampsLantern>(m_LanternsParent.lock(), m_Lanterns);
    m_Temp1.clear();
    m_Temp2.clear();
    for (const auto& [compartment, lantern] : slots)
    {
        m_Temp1.emplace_back();
        m_Temp1.back().Set(compartment);
        m_Temp2.emplace_back();
        m_Temp2.back().Set(lantern);
    }
}

void CLampsMinigame::RestoreBoard()
{
    if (!HasContainers())
        return;
    m_Restoring = true;
    CollectPieces();
    m_Lanterns.clear();
    CollectDescendants<CLampsLantern>(m_LanternsParent.lock(), m_Lanterns);
    // Lists of unequal length (a damaged save) pair up as far as both go.
    m_LanternTable.clear();
    const size_t slots = std::min(m_Temp1.size(), m_Temp2.size());
    auto idOf = [](const reference_ptr<CHierarchyObject2D>& entry)
    {
        std::shared_ptr<CHierarchyObject2D> object = entry.lock();
        return object ? object->GetGuid() : NILO_GUID();
    };
    for (size_t i = 0; i < slots; ++i)
        m_LanternTable.emplace_back(idOf(m_Temp1[i]), idOf(m_Temp2[i]));
    m_LanternCount = m_LanternTable.size();
    for (const auto& row : m_Board)
    {
        for (const std::shared_ptr<CLampsTile>& tile : row)
        {
            if (tile->IsEnabled())
                tile->SetVisible(false);
        }
    }
    // The light counts are not saved: each lantern on the board lights its rays once more.
    for (const std::shared_ptr<CLampsLantern>& lantern : m_Lanterns)
    {
        lantern->SetMinigame(GetSelfAs<CLampsMinigame>());
        if (!lantern->IsOnMap())
            continue;
        if (std::shared_ptr<CLampsTile> tile = TileAt(lantern->GetCol(), lantern->GetRow()))
            tile->SetOccupied(true);
        ApplyLantern(lantern->GetCol(), lantern->GetRow(), true);
    }
    m_Restoring = false;
}

void CLampsMinigame::OnLoad()
{
    m_Restoring = true;
    CBaseMinigame::OnLoad();
    SanitizeSolveDuration();
    if (!HasContainers())
    {
        // Left restoring: the lanterns of a board that cannot be rebuilt stay silent.
        TV_LOG_INFO(1, "%s", kLampsLoadMissingText);
        return;
    }
    m_Restoring = false;
}

void CLampsMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (s_LampsSolveDurationField.Is(field))
        SanitizeSolveDuration();
}

void CLampsMinigame::SanitizeSolveDuration()
{
    if (!std::isfinite(m_SolveDuration))
        m_SolveDuration = 1.0f;
    m_SolveDuration = std::clamp(m_SolveDuration, kLampsShortestSolve, kLampsLongestSolve);
}

void CLampsMinigame::InitializeGame()
{
    // A board dealt before (the lantern table saved) is rebuilt from what the save holds.
    if (!IsFirstTimeInitialized() || !m_Temp2.empty())
        RestoreBoard();
}

void CLampsMinigame::StartGame()
{
    // Each launch, also after a pause: the lanterns are made once a game.
    if (m_Temp2.empty() && m_LanternTable.empty())
        SetUpBoard();
}

void CLampsMinigame::SkipGame()
{
    if (m_Solved || !IsActive())
        return;
    KeepSkipUntilFinish();
    Solve();
    m_Solved = true;
}

void CLampsMinigame::Solve()
{
    for (const std::shared_ptr<CWidget>& compartment : m_Compartments)
        compartment->SetVisible(false);
    std::vector<std::shared_ptr<CLampsLantern>> moving;
    const size_t count = std::min(m_LanternCount, m_Lanterns.size());
    for (size_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<CLampsLantern>& lantern = m_Lanterns[i];
        lantern->SetVisible(true);
        lantern->SetOverCursor(CMinigameObject::kNoCursor);
        lantern->SetDragAllowed(false);
        lantern->SetGrabAllowed(false);
        lantern->SetNoInput(true);
        std::shared_ptr<CLampsTile> tile = lantern->IsOnMap() ? TileAt(lantern->GetCol(), lantern->GetRow()) : nullptr;
        if (!tile || !tile->IsSolution())
        {
            LiftLantern(lantern);
            moving.push_back(lantern);
        }
    }
    m_SolveTimer = m_SolveDuration / 3.0f;
    // Nothing finishes before the lanterns have landed, even when none had to move.
    m_FinishTimer = m_SolveDuration;
    size_t next = 0;
    for (size_t r = 0; r < m_Board.size() && next < moving.size(); ++r)
    {
        for (size_t c = 0; c < m_Board[r].size() && next < moving.size(); ++c)
        {
            const CLampsTile& tile = *m_Board[r][c];
            if (!tile.IsSolution() || tile.IsOccupied())
                continue;
            MoveObjectTo(moving[next], CellPosition(static_cast<int32_t>(c), static_cast<int32_t>(r)), m_SolveTimer);
            moving[next]->SetOverCursor(CMinigameObject::kNoCursor);
            ++next;
        }
    }
}

void CLampsMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    const float dt = std::isfinite(frameTime) && frameTime > 0.0f ? frameTime : 0.0f;
    if (m_SolveTimer > 0.0f)
    {
        m_SolveTimer -= dt;
        // Landing at exactly 0 too: a timer left at 0 would never land them.
        if (m_SolveTimer <= 0.0f)
        {
            m_SolveTimer = -1.0f;
            const size_t count = std::min(m_LanternCount, m_Lanterns.size());
            for (size_t i = 0; i < count; ++i)
                ReleaseLantern(m_Lanterns[i]);
            m_FinishTimer = 2.0f * m_SolveDuration / 3.0f;
            return;
        }
    }
    const bool fastForwarding = m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding();
    if (m_Solved && HasNoAnimators() && !IsFinished() && m_SolveTimer <= 0.0f &&
        (m_FinishTimer < 0.0f || fastForwarding))
        FinishGame();
    else
        m_FinishTimer -= dt;
}

bool CLampsMinigame::IsAnimating(float& remaining)
{
    if (m_Solved && IsActive() && !IsFinished())
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CLampsMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (!m_Solved || !IsActive() || IsFinished())
        return;
    if (m_SolveTimer > 0.0f)
    {
        m_SolveTimer = -1.0f;
        const size_t count = std::min(m_LanternCount, m_Lanterns.size());
        for (size_t i = 0; i < count; ++i)
            ReleaseLantern(m_Lanterns[i]);
    }
    FinishGame();
}

void CLampsMinigame::Destroy()
{
    m_Board.clear();
    m_Lanterns.clear();
    m_Compartments.clear();
    m_DraggedLantern.reset();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
