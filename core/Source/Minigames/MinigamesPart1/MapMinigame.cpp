/*
 * Runs a walk over a grid: the player clicks a neighbouring cell, a marker panel glides there, and
 * each destination must be reached in list order. Every leg has a step budget equal to the
 * shortest distance, so a detour uses it up and the marker walks back to the leg's start. A click
 * sets a target, the frame update moves the marker towards it, and the arrival decides between
 * next step, next leg, return and finish. Cells are kept as whole numbers in float vectors, marker
 * positions as local points; both depend on the cell size, which must be computed before either is
 * used.
 */
#include "core/Source/Minigames/MinigamesPart1/MapMinigame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMapMGDestination, 0)
TV_RTTI_IMPLEMENT(CMapMinigame, 0)

namespace
{
// Shared by the game and its destinations: on an arrival both fire an event of this name, the game
// first. Registration and firing use the same constants, so the names can't drift apart.
constexpr const char* kMapReachedEvent = "OnReachedPoint";
constexpr const char* kMapMoveEvent = "OnMove";
constexpr const char* kMapReturnEvent = "OnReturn";
// Cell sizes are divisors when a click or an arrival is turned into a cell, so they are kept above
// zero even for a widget without width or height.
constexpr float kMapSmallestCell = 0.00001f;

// Filled while the members are registered. The destinations handle is how the entries are
// collected later; the others let a property change be told apart by field.
SFieldHandle s_MapCountXField;
SFieldHandle s_MapCountYField;
SFieldHandle s_MapDestinationsField;
SFieldHandle s_MapTrailAlphaField;
SFieldHandle s_MapMoveAlphaField;

// Offers the classes for new entries of the destinations list. It doesn't replace the class check
// made when the entries are collected.
std::shared_ptr<IDropDownList> MapDestinationClassDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    FillClassDropDownList(list, "CMapMGDestination");
    return list;
}

// Cuts towards zero, so 2.9 gives 2 and -0.5 gives 0. Infinity gives 0 as well, not the limit. The
// limit of a thousand million fits an int32_t and leaves room for callers that add or subtract one
// to reach a neighbouring cell.
int32_t TruncatedCell(float value)
{
    // A saved cell that is no number, or far out, would make the conversion undefined.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -1.0e9f, 1.0e9f));
}

// A destination that is gone counts as cell (0, 0). Callers pass the result of locking a weak
// pointer, so null does have to be handled here.
vec2 CellOf(const std::shared_ptr<CMapMGDestination>& destination)
{
    return destination ? vec2{static_cast<float>(destination->GetX()), static_cast<float>(destination->GetY())}
                       : vec2{0.0f, 0.0f};
}

// Null both for an empty pointer and for a drawable that is no image, so one test at the caller
// covers both.
IGfxImage2D* MapImage(const std::shared_ptr<IGfxObject2D>& drawable)
{
    return drawable ? drawable->AsImage2D() : nullptr;
}
} // namespace

bool CMapMGDestination::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "X", &CMapMGDestination::m_X));
    type->AddField(CreateField("", "Y", &CMapMGDestination::m_Y));
    type->AddField(SetFieldFlags(CreateField("Events", kMapReachedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CMapMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMapMinigame;
    // The handles are set from what AddField returns, so later comparisons are made with the
    // registered field itself.
    s_MapCountXField.Set(type->AddField(CreateField("", "Fields Count X", &C::m_FieldsCountX)));
    s_MapCountYField.Set(type->AddField(CreateField("", "Fields Count Y", &C::m_FieldsCountY)));
    type->AddField(CreateField("", "Start Position", &C::m_StartPosition)) | FieldPrecision(0) | FieldStep(1.0f);
    s_MapDestinationsField.Set(type->AddField(SetFieldFlags(CreateField("", "Destinations"), kFieldCustom)) |
                               FieldDropDownFactory(&MapDestinationClassDropDown));
    type->AddField(CreateField("", "Player Panel", &C::m_PlayerPanel));
    type->AddField(CreateField("", "Move Speed", &C::m_MoveSpeed));
    type->AddField(CreateField("", "Move Tile Tex", &C::m_MoveTileTex)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Trail Tex", &C::m_TrailTex)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    s_MapTrailAlphaField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Trail Alpha Mode", &C::m_TrailAlphaMode), kFieldPickedFromList)));
    s_MapMoveAlphaField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Move Alpha Mode", &C::m_MoveAlphaMode), kFieldPickedFromList)));
    // From here on the fields hold the progress of the walk, not settings. A loaded game can bring
    // back any values in them, so cells and points are brought into range on load and the
    // destination number is checked before it is used as an index.
    type->AddField(SetFieldFlags(CreateField("", "Steps Left", &C::m_StepsLeft), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Cur Pos", &C::m_CurPos), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Cur Dest", &C::m_CurDest), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Last Steps", &C::m_LastSteps), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Good Steps", &C::m_GoodSteps), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Moving", &C::m_Moving), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Returning", &C::m_Returning), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Dest Num", &C::m_DestNum), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Move Dest", &C::m_MoveDest), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Last Pos", &C::m_LastPos), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Foot Rot", &C::m_FootRot), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Player Pos", &C::m_PlayerPos), kFieldReadOnly));
    for (const char* event : {kMapReachedEvent, kMapMoveEvent, kMapReturnEvent})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// ---- Settings for code that builds a map ---------------------------------------------------------------------

void CMapMinigame::SetFieldsCount(int32_t x, int32_t y)
{
    // At least one column and one row: the click code clamps to count - 1, which needs a count of
    // 1 or more.
    m_FieldsCountX = std::max(1, x);
    m_FieldsCountY = std::max(1, y);
    UpdateCellSize();
}

void CMapMinigame::SetPlayerPanel(const std::shared_ptr<CWidget>& panel)
{
    m_PlayerPanel.Set(panel);
}

// Stores the names for drawables made later and passes them on to those that exist already, so it
// works before and after the load.
void CMapMinigame::SetTextures(const std::string& moveTile, const std::string& trail)
{
    m_MoveTileTex = moveTile;
    m_TrailTex = trail;
    for (const std::shared_ptr<IGfxObject2D>& tile : m_MoveTiles)
        if (IGfxImage2D* image = MapImage(tile))
            image->SetTexture(m_MoveTileTex);
    for (const std::shared_ptr<IGfxObject2D>& footprint : m_Footprints)
        if (IGfxImage2D* image = MapImage(footprint))
            image->SetTexture(m_TrailTex);
}

// Creates the destination as a child of the game and collects the list anew, so the result can be
// played at once. Returns null without a hierarchy.
std::shared_ptr<CMapMGDestination> CMapMinigame::AddDestination(const std::string& name, int32_t x, int32_t y)
{
    if (m_pHierarchy == nullptr)
        return nullptr;
    auto destination = m_pHierarchy->CreateObject<CMapMGDestination>(std::string("Destinations_") + name,
                                                                     GetSelfAs<CHierarchyObject>());
    if (destination)
        destination->SetCell(x, y);
    CollectDestinations();
    return destination;
}

// ---- The grid ------------------------------------------------------------------------------------------------

void CMapMinigame::UpdateCellSize()
{
    const float largest = std::numeric_limits<float>::max();
    auto size = [largest](float extent, int32_t count, float& cell) {
        if (count == 0)
            return;
        const float value = extent / static_cast<float>(count);
        // A size that is no number is kept from the cell as small as allowed, as a negative one is.
        cell = std::isnan(value) ? kMapSmallestCell : std::clamp(value, kMapSmallestCell, largest);
    };
    size(GetWidth(), m_FieldsCountX, m_CellWidth);
    size(GetHeight(), m_FieldsCountY, m_CellHeight);
}

void CMapMinigame::CollectDestinations()
{
    // The order of the collected entries is the order in which the destinations must be reached,
    // and m_DestNum is an index into it. The list holds weak pointers, so each use locks its entry
    // again. If the field is gone the list stays empty and no game starts.
    m_Destinations.clear();
    const std::shared_ptr<CClassField> field = s_MapDestinationsField.m_Field.lock();
    if (!field)
        return;
    const std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
    for (const std::shared_ptr<CHierarchyObject>& entry : entries->GetObjects())
    {
        // An entry of another class is not a destination: indexing it as one read a foreign object.
        if (std::shared_ptr<CMapMGDestination> destination = DynamicCast<CMapMGDestination>(entry))
            m_Destinations.push_back(destination);
        else if (entry)
            TV_LOG_WARNING(0, kForeignDestinationWarning, GetPath().c_str(), std::string(entry->GetClassName()).c_str());
    }
}

// In the widget's local coordinates. With cells of 50 by 40, cell (2, 1) has its centre at (125,
// 60). Any fraction in the given cell is dropped first.
vec2 CMapMinigame::GetCellCenter(const vec2& cell) const
{
    return vec2{(static_cast<float>(TruncatedCell(cell.x)) + 0.5f) * m_CellWidth,
                (static_cast<float>(TruncatedCell(cell.y)) + 0.5f) * m_CellHeight};
}

// Steps along rows and columns, as diagonal moves aren't allowed: from (0, 0) to (3, 2) it is 5.
// The order of the arguments doesn't matter. The sum is made in 64 bits and capped before it is
// narrowed.
int32_t CMapMinigame::CountSteps(const vec2& a, const vec2& b)
{
    const int64_t dy = std::llabs(static_cast<int64_t>(TruncatedCell(b.y - a.y)));
    const int64_t dx = std::llabs(static_cast<int64_t>(TruncatedCell(b.x - a.x)));
    return static_cast<int32_t>(std::min<int64_t>(dx + dy, std::numeric_limits<int32_t>::max()));
}

// Takes the cell left minus the cell entered, so the signs are the reverse of the direction
// walked. A step from (2, 1) to (3, 1) passes dx = -1 and gives a quarter turn; a step to a
// smaller row falls through to 0.
float CMapMinigame::GetFootRotation(float dx, float dy)
{
    if (dy < 0.0f)
        return kPi;
    if (dx < 0.0f)
        return kPi / 2.0f;
    if (dx > 0.0f)
        return kPi / 2.0f + kPi;
    return 0.0f;
}

// Turns the unit square of a footprint image about its middle and stretches it over the cell. The
// turn comes before the scaling, so a turned image still fills a cell that isn't square. With no
// rotation, cells of 40 by 30 and cell (2, 1), the translation is -20 + 100 = 80 and -15 + 45 =
// 30, the cell's corner.
matrix4 CMapMinigame::FootprintTransform(const vec2& cell, float rotation, float cellWidth, float cellHeight)
{
    // Translate (-0.5, -0.5), rotate, scale, translate to the centre, for row vectors, multiplied out.
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    matrix4 m;
    m.m[0] = c * cellWidth;
    m.m[1] = s * cellHeight;
    m.m[4] = -s * cellWidth;
    m.m[5] = c * cellHeight;
    const float centreX = (static_cast<float>(TruncatedCell(cell.x)) + 0.5f) * cellWidth;
    const float centreY = (static_cast<float>(TruncatedCell(cell.y)) + 0.5f) * cellHeight;
    m.m[12] = -0.5f * (m.m[0] + m.m[4]) + centreX;
    m.m[13] = -0.5f * (m.m[1] + m.m[5]) + centreY;
    return m;
}

// Marks the four cells around m_CurPos, each with its own tile, so m_CurPos must be up to date
// before the call. These are the same cells a click accepts.
void CMapMinigame::ShowMoveTiles(bool visible)
{
    const int32_t c = TruncatedCell(m_CurPos.x);
    const int32_t r = TruncatedCell(m_CurPos.y);
    ShowMoveTile(visible, c - 1, r, 0);
    ShowMoveTile(visible, c, r - 1, 1);
    ShowMoveTile(visible, c + 1, r, 2);
    ShowMoveTile(visible, c, r + 1, 3);
}

void CMapMinigame::ShowMoveTile(bool visible, int32_t column, int32_t row, size_t tile)
{
    // Before the drawables are made there are no tiles, and the call does nothing.
    if (tile >= m_MoveTiles.size() || !m_MoveTiles[tile])
        return;
    // At the edge of the board a neighbour may lie outside; its tile is still moved there but
    // stays hidden.
    const bool inside = column >= 0 && column < m_FieldsCountX && row >= 0 && row < m_FieldsCountY;
    m_MoveTiles[tile]->SetVisible(visible && inside);
    m_MoveTiles[tile]->SetTransform(MatrixTranslation(m_CellWidth * static_cast<float>(column),
                                                      m_CellHeight * static_cast<float>(row), 0.0f));
}

bool CMapMinigame::CanPlay() const
{
    return m_FieldsCountX >= 1 && m_FieldsCountY >= 1 && !m_Destinations.empty() && m_PlayerPanel.lock();
}

// A hierarchy that only holds data is taken as the editor, where the grid is drawn as lines
// instead of the play drawables.
bool CMapMinigame::InEditor() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly();
}

// Takes a point in world coordinates. A point outside the board yields the nearest edge cell, and
// false comes back just for coordinates that aren't finite. Both counts must be at least 1, or the
// clamp's bounds would be reversed. With 6 columns of 50, a local x of 300 gives 6.0, clamped to
// column 5.
bool CMapMinigame::CellAt(const vec2& point, int32_t& column, int32_t& row)
{
    const vec2 local = WorldToLocal(point, true);
    const float x = local.x / m_CellWidth;
    const float y = local.y / m_CellHeight;
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Clamped before the conversion: a click on the right or bottom edge is on the last cell, not past it.
    column = static_cast<int32_t>(std::clamp(x, 0.0f, static_cast<float>(m_FieldsCountX - 1)));
    row = static_cast<int32_t>(std::clamp(y, 0.0f, static_cast<float>(m_FieldsCountY - 1)));
    return true;
}

// m_PlayerPos is local and the panel is placed in absolute coordinates, so every change of
// m_PlayerPos has to be followed by this call to be seen.
void CMapMinigame::PlacePlayer()
{
    if (std::shared_ptr<CWidget> panel = m_PlayerPanel.lock())
        panel->SetPositionAbsolute(LocalToWorld(m_PlayerPos, true));
}

// ---- Drawables -----------------------------------------------------------------------------------------------

void CMapMinigame::MakeDrawables()
{
    const matrix4 identity;
    // Tiles made earlier are kept and only set up again, so a repeated call refreshes their
    // texture, blend mode and size.
    m_MoveTiles.resize(kMoveTiles);
    for (std::shared_ptr<IGfxObject2D>& tile : m_MoveTiles)
    {
        if (!tile)
            tile = AddImage2D();
        IGfxImage2D* image = MapImage(tile);
        if (image == nullptr)
            continue;
        image->SetTexture(m_MoveTileTex);
        tile->SetBlendMode(static_cast<int32_t>(m_MoveAlphaMode));
        tile->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        // The tiles get the cell's real size here and are later only shifted, unlike the
        // footprints, whose unit size is scaled by their matrix. The cell size therefore has to be
        // known before this runs.
        image->SetSize(m_CellWidth, m_CellHeight);
        tile->SetVisible(false);
        tile->SetRenderOrder(static_cast<uint32_t>(m_TileRenderOrder));
        tile->SetTransform(identity);
    }
    // The footprints are made once: a second load of the same object makes no second batch.
    while (m_Footprints.size() < kFootprintBatch)
    {
        std::shared_ptr<IGfxObject2D> footprint = AddImage2D();
        IGfxImage2D* image = MapImage(footprint);
        // Leaving the loop matters: without a new entry the list would not grow and the loop would
        // not end.
        if (image == nullptr)
            break;
        image->SetTexture(m_TrailTex);
        footprint->SetBlendMode(static_cast<int32_t>(m_TrailAlphaMode));
        footprint->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
        image->SetSize(1.0f, 1.0f);
        footprint->SetVisible(false);
        footprint->SetRenderOrder(static_cast<uint32_t>(m_TileRenderOrder));
        footprint->SetTransform(identity);
        m_Footprints.push_back(std::move(footprint));
    }
    // One rotation a footprint, the saved ones first: appending a batch at every load grew the save by a
    // hundred entries each time.
    m_FootRot.resize(kFootprintBatch, 0.0f);
}

void CMapMinigame::ApplyDrawOrders()
{
    // The editor makes its own drawing and needs none of the play drawables shown.
    if (InEditor())
        return;
    for (const std::shared_ptr<IGfxObject2D>& tile : m_MoveTiles)
        if (tile)
            tile->SetRenderOrder(static_cast<uint32_t>(m_TileRenderOrder));
    const size_t steps = m_GoodSteps.size() + m_LastSteps.size();
    // The empty case is tested first because size() - 1 would wrap around to a huge number.
    const size_t shown = m_Footprints.empty() ? 0 : std::min(m_Footprints.size() - 1, steps);
    for (size_t i = 0; i < m_Footprints.size(); ++i)
    {
        if (!m_Footprints[i])
            continue;
        // Visibility follows the number of recorded steps, so when a step is taken back on the
        // return, its footprint vanishes at the next pass.
        m_Footprints[i]->SetVisible(i < shown);
        // The tiles use the base order and footprint i the order i + 1 above it, matching the
        // orders set aside in RefreshRenderState.
        m_Footprints[i]->SetRenderOrder(static_cast<uint32_t>(m_TileRenderOrder + 1 + static_cast<int32_t>(i)));
    }
}

// Footprints run through the finished legs first, then the current one. With 4 good steps and 2 in
// the current leg, footprints 4 and 5 take m_LastSteps[0] and [1]. m_FootRot uses the same index,
// so moving steps from one list to the other leaves each rotation with its step.
void CMapMinigame::PlaceFootprints()
{
    const size_t good = m_GoodSteps.size();
    const size_t steps = std::min(good + m_LastSteps.size(), m_Footprints.size());
    for (size_t k = 0; k < steps; ++k)
    {
        if (!m_Footprints[k])
            continue;
        const vec2& cell = k < good ? m_GoodSteps[k] : m_LastSteps[k - good];
        const float rotation = k < m_FootRot.size() ? m_FootRot[k] : 0.0f;
        m_Footprints[k]->SetTransform(
            FootprintTransform(cell, std::isfinite(rotation) ? rotation : 0.0f, m_CellWidth, m_CellHeight));
    }
}

void CMapMinigame::DrawEditorOverlay()
{
    const std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer)
        return;
    const vec2 origin = GetPositionAbsolute();
    const float w = m_CellWidth;
    const float h = m_CellHeight;
    const color green{0.0f, 1.0f, 0.0f, 1.0f};
    // One line more than there are cells, so the far border is drawn too.
    for (int32_t i = 0; i <= m_FieldsCountX; ++i)
        renderer->AddDebugLine(vec2{origin.x + static_cast<float>(i) * w, origin.y},
                               vec2{origin.x + static_cast<float>(i) * w, origin.y + GetHeight()}, green);
    for (int32_t i = 0; i <= m_FieldsCountY; ++i)
        renderer->AddDebugLine(vec2{origin.x, origin.y + static_cast<float>(i) * h},
                               vec2{origin.x + GetWidth(), origin.y + static_cast<float>(i) * h}, green);
    // Crosses the middle half of a cell, from one quarter to three quarters of its sides.
    auto cross = [&](const vec2& cell, const color& value) {
        const float x = origin.x + static_cast<float>(TruncatedCell(cell.x)) * w;
        const float y = origin.y + static_cast<float>(TruncatedCell(cell.y)) * h;
        renderer->AddDebugLine(vec2{x + w / 4.0f, y + h / 4.0f}, vec2{x + 3.0f * w / 4.0f, y + 3.0f * h / 4.0f},
                               value);
        renderer->AddDebugLine(vec2{x + w / 4.0f, y + 3.0f * h / 4.0f}, vec2{x + 3.0f * w / 4.0f, y + h / 4.0f},
                               value);
    };
    // Collected at each drawing, so entries added or moved in the editor show up without a reload.
    // Destinations are blue, the start is red.
    CollectDestinations();
    for (const std::weak_ptr<CMapMGDestination>& entry : m_Destinations)
        if (std::shared_ptr<CMapMGDestination> destination = entry.lock())
            cross(CellOf(destination), color{0.0f, 0.0f, 1.0f, 1.0f});
    cross(m_StartPosition, color{1.0f, 0.0f, 0.0f, 1.0f});
}

void CMapMinigame::RefreshRenderState()
{
    CBaseMinigame::RefreshRenderState();
    if (IGfx2DRenderer* renderer = GetGfx2DRendererPtr())
    {
        // Takes one order for the tiles and one more for each recorded step, so that the
        // footprints have orders of their own. With 3 steps, four calls are made in all.
        m_TileRenderOrder = renderer->NextRenderOrder();
        const size_t steps = m_GoodSteps.size() + m_LastSteps.size();
        for (size_t i = 0; i < steps; ++i)
            renderer->NextRenderOrder();
    }
    if (m_FieldsCountX < 1 || m_FieldsCountY < 1 || m_pHierarchy == nullptr)
        return;
    if (InEditor())
    {
        DrawEditorOverlay();
        return;
    }
    ApplyDrawOrders();
    PlaceFootprints();
}

void CMapMinigame::UpdateGfx(bool unused)
{
    CBaseMinigame::UpdateGfx(unused);
    ApplyDrawOrders();
}

// ---- Life ----------------------------------------------------------------------------------------------------

void CMapMinigame::SetDefaultNoInput()
{
    // Moves come in as clicks on this widget, so it has to accept input by default.
    SetNoInput(false);
}

void CMapMinigame::OnCreate(bool loading)
{
    CBaseMinigame::OnCreate(loading);
    UpdateCellSize();
}

// Brings loaded progress into range. m_CurPos comes first, because a point that isn't finite is
// replaced by the centre of that cell. With 6 columns a saved column of 7.8 is cut to 7 and
// clamped to 5; one that is no number becomes 0.
void CMapMinigame::SanitizeState()
{
    auto cell = [](float value, int32_t count) {
        const float last = static_cast<float>(std::max(1, count) - 1);
        return std::isnan(value) ? 0.0f : std::clamp(std::trunc(value), 0.0f, last);
    };
    m_CurPos = vec2{cell(m_CurPos.x, m_FieldsCountX), cell(m_CurPos.y, m_FieldsCountY)};
    auto point = [this](const vec2& value) {
        if (!std::isfinite(value.x) || !std::isfinite(value.y))
            return GetCellCenter(m_CurPos);
        // The inner max keeps the upper bound from falling below the lower one if the widget has a
        // negative size.
        return vec2{std::clamp(value.x, 0.0f, std::max(0.0f, GetWidth())),
                    std::clamp(value.y, 0.0f, std::max(0.0f, GetHeight()))};
    };
    m_MoveDest = point(m_MoveDest);
    m_PlayerPos = point(m_PlayerPos);
}

void CMapMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // The order counts: sanitizing needs the cell size for its fallback point, the drawables need
    // it for the tiles, and showing the tiles needs both the drawables and a valid m_CurPos.
    UpdateCellSize();
    SanitizeState();
    MakeDrawables();
    CollectDestinations();
    if (IsInteractive())
        ShowMoveTiles(true);
}

void CMapMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (s_MapCountXField.Is(field))
    {
        // The edited value is corrected in the field itself before the cell size is derived from
        // it.
        m_FieldsCountX = std::max(1, m_FieldsCountX);
        UpdateCellSize();
    }
    else if (s_MapCountYField.Is(field))
    {
        m_FieldsCountY = std::max(1, m_FieldsCountY);
        UpdateCellSize();
    }
    else if (s_WidthField.Is(field) || s_HeightField.Is(field))
    {
        UpdateCellSize();
    }
    else if (s_MapTrailAlphaField.Is(field))
    {
        for (const std::shared_ptr<IGfxObject2D>& footprint : m_Footprints)
            if (footprint)
                footprint->SetBlendMode(static_cast<int32_t>(m_TrailAlphaMode));
    }
    else if (s_MapMoveAlphaField.Is(field))
    {
        for (const std::shared_ptr<IGfxObject2D>& tile : m_MoveTiles)
            if (tile)
                tile->SetBlendMode(static_cast<int32_t>(m_MoveAlphaMode));
    }
}

// Starts the first leg, or picks up a walk begun earlier. Without a grid, destinations or a player
// panel it leaves the state untouched.
void CMapMinigame::StartGame()
{
    if (m_FieldsCountX < 1 || m_FieldsCountY < 1)
        return;
    CollectDestinations();
    if (m_Destinations.empty() || !m_PlayerPanel.lock())
        return;
    // A map put together by code may get here before any load has made its drawables.
    if (m_Footprints.empty())
        MakeDrawables();
    if (!IsFirstTimeStarted())
    {
        // A relaunch (after a pause, or of a saved game) goes on where the walk stood: starting the leg
        // again kept the footprints of a progress it threw away.
        SanitizeState();
        PlacePlayer();
        if (m_DestNum < 0 || static_cast<size_t>(m_DestNum) >= m_Destinations.size())
        {
            FinishGame();
            return;
        }
        // A marker still on its way shows no tiles; they come back when it arrives.
        ShowMoveTiles(!m_Moving);
        return;
    }
    const int32_t sx = TruncatedCell(m_StartPosition.x);
    const int32_t sy = TruncatedCell(m_StartPosition.y);
    m_PlayerPos = GetCellCenter(vec2{static_cast<float>(sx), static_cast<float>(sy)});
    PlacePlayer();
    m_DestNum = 0;
    m_CurPos = vec2{static_cast<float>(sx), static_cast<float>(sy)};
    m_CurDest = CellOf(m_Destinations.front().lock());
    m_LastPos = m_PlayerPos;
    // The budget is exactly the shortest distance, so a single step away from the destination
    // already makes it unreachable within this leg.
    m_StepsLeft = CountSteps(m_CurDest, m_StartPosition);
    m_LastSteps.clear();
    m_GoodSteps.clear();
    m_Moving = false;
    m_Returning = false;
    ShowMoveTiles(true);
}

// Turns a click into the start of a step. The marker doesn't jump: only the target and the moving
// flag are set, and the frame updates do the rest. Clicks during a step or a return are ignored,
// as m_Moving is set in both.
void CMapMinigame::FireClickEvents(int32_t kind, const vec2& position)
{
    CBaseMinigame::FireClickEvents(kind, position);
    if (!IsInteractive() || IsFinished() || m_Moving || m_Destinations.empty() || m_FieldsCountX < 1 ||
        m_FieldsCountY < 1)
        return;
    if (m_DestNum < 0 || static_cast<size_t>(m_DestNum) >= m_Destinations.size())
        return;
    int32_t cx = 0;
    int32_t cy = 0;
    if (!CellAt(position, cx, cy))
        return;
    const int32_t c = TruncatedCell(m_CurPos.x);
    const int32_t r = TruncatedCell(m_CurPos.y);
    const int64_t dx = std::llabs(static_cast<int64_t>(c) - cx);
    const int64_t dy = std::llabs(static_cast<int64_t>(r) - cy);
    // Leaves just the four direct neighbours: equal distances are either the marker's own cell (0,
    // 0) or a diagonal (1, 1).
    if (dx > 1 || dy > 1 || dx == dy)
        return;
    --m_StepsLeft;
    m_MoveDest = GetCellCenter(vec2{static_cast<float>(cx), static_cast<float>(cy)});
    m_Moving = true;
    // The cell being left is recorded, not the one entered. That places the footprint behind the
    // marker and gives the return its way back.
    m_LastSteps.push_back(vec2{static_cast<float>(c), static_cast<float>(r)});
    const size_t k = m_GoodSteps.size() + m_LastSteps.size() - 1;
    // A walk longer than the list of rotations goes on, but its further steps store none.
    if (k < m_FootRot.size())
        m_FootRot[k] = GetFootRotation(static_cast<float>(c - cx), static_cast<float>(r - cy));
    ShowMoveTiles(false);
    // Fired last, so the actions find the step already under way.
    FireActions(kMapMoveEvent);
}

// Moves the marker by speed times frame time, or lets it arrive when less than that is left. At
// speed 200 and frames of 0.1 a distance of 50 shrinks to 30, then 10, and the third frame
// arrives. What is left of that frame isn't carried into a further step.
void CMapMinigame::StepPlayer(float frameTime)
{
    if (!m_Moving || m_Destinations.empty() || !m_PlayerPanel.lock())
        return;
    // A speed that is not positive (or no number) would never arrive: the marker arrives at once.
    const float reach = m_MoveSpeed > 0.0f ? m_MoveSpeed * frameTime : std::numeric_limits<float>::infinity();
    const vec2 d = m_MoveDest - m_PlayerPos;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A distance or reach that is no number fails these comparisons and leads to the arrival, so
    // the marker can't hang on broken values.
    if (std::isfinite(length) && length >= reach && reach >= 0.0f)
    {
        // With a frame time of 0 both length and reach can be 0; the test avoids dividing by zero.
        if (length > 0.0f)
            m_PlayerPos = m_PlayerPos + d * (reach / length);
        PlacePlayer();
        return;
    }
    Arrive();
}

// Decides what follows a finished step, in this order: destination reached, steps left, walk back,
// or a new try from the leg's start.
void CMapMinigame::Arrive()
{
    m_PlayerPos = m_MoveDest;
    PlacePlayer();
    // The target is a cell's centre, so the division lands half a cell from either border: 125 /
    // 50 = 2.5 gives column 2, and small rounding errors do no harm.
    m_CurPos = vec2{static_cast<float>(TruncatedCell(m_MoveDest.x / m_CellWidth)),
                    static_cast<float>(TruncatedCell(m_MoveDest.y / m_CellHeight))};
    m_Moving = false;
    const size_t count = m_Destinations.size();
    if (m_DestNum < 0 || static_cast<size_t>(m_DestNum) >= count)
    {
        // A saved number past the list names no destination: the walk is over.
        FinishGame();
        return;
    }
    if (m_CurPos.x == m_CurDest.x && m_CurPos.y == m_CurDest.y)
    {
        // Fired before m_DestNum moves on, so during the actions it still names the destination
        // just reached.
        FireActions(kMapReachedEvent);
        if (std::shared_ptr<CMapMGDestination> destination = m_Destinations[static_cast<size_t>(m_DestNum)].lock())
            destination->FireActions(kMapReachedEvent);
        ++m_DestNum;
        const bool more = static_cast<size_t>(m_DestNum) < count;
        m_Returning = false;
        m_LastPos = m_MoveDest;
        // The leg's steps become permanent: a later return empties only m_LastSteps and so goes
        // back no further than this destination.
        m_GoodSteps.insert(m_GoodSteps.end(), m_LastSteps.begin(), m_LastSteps.end());
        m_LastSteps.clear();
        if (more)
        {
            m_CurDest = CellOf(m_Destinations[static_cast<size_t>(m_DestNum)].lock());
            m_StepsLeft = CountSteps(m_CurPos, m_CurDest);
            ShowMoveTiles(true);
        }
        else
        {
            m_StepsLeft = 0;
            ShowMoveTiles(false);
            FinishGame();
        }
        return;
    }
    // While returning, the budget is refilled at each cell, so steps left alone mustn't end the
    // return; hence the second condition.
    if (m_StepsLeft >= 1 && !m_Returning)
    {
        ShowMoveTiles(true);
        return;
    }
    // Takes back one recorded step for each arrival. After steps from (0, 0) over (1, 0) to (1,
    // 1), the marker goes to (1, 0), arrives here again, then goes to (0, 0). The return event is
    // fired for the first of these only.
    if (!m_LastSteps.empty())
    {
        if (!m_Returning)
            FireActions(kMapReturnEvent);
        const vec2 back = m_LastSteps.back();
        m_LastSteps.pop_back();
        m_Moving = true;
        m_Returning = true;
        m_MoveDest = GetCellCenter(back);
        m_CurPos = back;
        // Counted from the cell now headed for, so at the leg's start the full budget is there
        // again.
        m_StepsLeft = CountSteps(m_CurPos, m_CurDest);
        return;
    }
    m_Returning = false;
    ShowMoveTiles(true);
}

void CMapMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    StepPlayer(frameTime);
    // A game saved with a destination number past the list (a loaded game is not started again) has no leg
    // to play: it is over.
    if (!m_Moving && IsInteractive() && !m_Destinations.empty() &&
        (m_DestNum < 0 || static_cast<size_t>(m_DestNum) >= m_Destinations.size()))
        FinishGame();
}

// Reports a single fast-forward frame as remaining while the marker moves; the true length of the
// walk isn't worked out.
bool CMapMinigame::IsAnimating(float& remaining)
{
    if (m_Moving)
    {
        remaining = kFastForwardFrame;
        return true;
    }
    return CBaseMinigame::IsAnimating(remaining);
}

void CMapMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    // An arrival may set m_Moving again for the next cell of a return, so the loop can run through
    // a whole return. The step limit ends it at very low speeds, and the normal updates then carry
    // on.
    for (int32_t i = 0; i < kFastForwardSteps && m_Moving; ++i)
        StepPlayer(kFastForwardFrame);
}

// The common end for a win, a skip and a saved number past the list. It puts the marker on the
// last destination whatever the walk had reached, and hands over to the base class once the state
// is complete.
void CMapMinigame::FinishGame()
{
    if (!IsInteractive() || m_Destinations.empty())
        return;
    if (!m_PlayerPanel.lock())
        return;
    UpdateCellSize();
    const vec2 last = CellOf(m_Destinations.back().lock());
    m_PlayerPos = GetCellCenter(last);
    PlacePlayer();
    // One past the last index marks the walk as over; the click code refuses such a number.
    m_DestNum = static_cast<int32_t>(m_Destinations.size());
    m_CurPos = last;
    m_CurDest = last;
    m_LastPos = last;
    m_StepsLeft = 0;
    m_Moving = false;
    m_Returning = false;
    ShowMoveTiles(false);
    TV_LOG_WARNING(0, kFinishWarning);
    CBaseMinigame::FinishGame();
}

void CMapMinigame::SkipGame()
{
    if (IsInteractive() && !m_Destinations.empty())
        FinishGame();
}

// Back to the first leg with all footprints dropped. m_FootRot isn't cleared: each new step
// overwrites the entry at its index before its footprint is shown.
void CMapMinigame::ResetGame()
{
    if (!IsInteractive() || m_Destinations.empty() || !m_PlayerPanel.lock())
        return;
    UpdateCellSize();
    const int32_t sx = TruncatedCell(m_StartPosition.x);
    const int32_t sy = TruncatedCell(m_StartPosition.y);
    m_CurPos = vec2{static_cast<float>(sx), static_cast<float>(sy)};
    m_PlayerPos = GetCellCenter(m_CurPos);
    PlacePlayer();
    m_DestNum = 0;
    m_LastPos = m_CurPos;
    m_CurDest = CellOf(m_Destinations.front().lock());
    m_StepsLeft = CountSteps(m_CurDest, m_StartPosition);
    m_LastSteps.clear();
    m_GoodSteps.clear();
    // A walk under way would arrive on a cell of the thrown-away leg.
    m_Moving = false;
    m_Returning = false;
    ShowMoveTiles(true);
}
} // namespace Tovra
