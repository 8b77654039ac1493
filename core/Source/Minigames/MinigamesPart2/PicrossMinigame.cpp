/*
 * Runs a picture-logic puzzle in which each tile is shown or hidden until the board matches a
 * picture given as text. Building the board wraps the container's widgets as tiles, reads the
 * stage's picture into them, sorts the labels around them into row and column clues, and writes
 * the run lengths there. A press flips one tile, then tests its row and column; a line that
 * matches has its clues put out and its tiles locked. The revealed and locked flags live in the
 * widgets, so rebuilt tile wrappers find them again. Update polls for the solved state and
 * finishes the game, which moves on to the next stage.
 */
#include "core/Source/Minigames/MinigamesPart2/PicrossMinigame.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/MinigameGrid.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPicrossMinigame, 0)

namespace
{
// Used both to register the function and to connect each tile's "OnClick" to it by name, so the
// two stay in step.
const char* const kTilePressedFunction = "TilePressed";
// Names the event field in RegisterMembers and the actions fired by TilePressed; both have to use
// the same text.
const char* const kTilePressedEvent = "OnTilePressed";
constexpr const char* kPicrossSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
// Indexed by stage number in RegisterMembers, like the help image names below: both lists need an
// entry for each stage up to kStageCount.
const char* const kStageDefinitionNames[] = {"Stage definition", "Stage definition 1", "Stage definition 2"};
const char* const kHelpImageNames[] = {"Help Image", "Help Image 1", "Help Image 2"};
} // namespace

// ---- CPicrossTile ---------------------------------------------------------------------------------------

CPicrossTile::CPicrossTile(const std::shared_ptr<CMinigameObject>& widget, bool reset) : CBaseMinigameElement(widget)
{
    // State 0 of the widget holds "revealed" and state 1 holds "locked". Without a reset the
    // wrapper takes over whatever the widget already holds.
    if (reset && widget)
    {
        widget->SetState(0, false);
        widget->SetState(1, false);
    }
}

CPicrossTile::~CPicrossTile() = default;

// Without a widget the state stays false, so such a tile counts as hidden.
bool CPicrossTile::IsRevealed() const
{
    bool state = false;
    if (const std::shared_ptr<CMinigameObject> widget = GetPiece())
        widget->GetState(0, state);
    return state;
}

bool CPicrossTile::IsLocked() const
{
    bool state = false;
    if (const std::shared_ptr<CMinigameObject> widget = GetPiece())
        widget->GetState(1, state);
    return state;
}

void CPicrossTile::SetRevealed(bool revealed)
{
    if (const std::shared_ptr<CMinigameObject> widget = GetPiece())
        widget->SetState(0, revealed);
}

// Compares with the picture itself, not with the clues: on a 2 by 2 board whose picture is one
// diagonal, the other diagonal gives the same numbers but is not accepted. The state changes as a
// flip starts, so the answer does not wait for the animation.
bool CPicrossTile::IsCorrect() const
{
    return IsRevealed() == m_Solution;
}

bool CPicrossTile::IsAnimating() const
{
    // A copy removes itself as it ends; one that stays but no longer plays (stopped, or of no length) holds
    // nothing up.
    const std::shared_ptr<CScenario> scenario = m_Scenario.lock();
    return scenario && scenario->IsPlaying();
}

// Keeps the tile's revealed state and marks it as locked, so a second call from the crossing line
// gives the same result. The running scenario is brought to its end first, so that Show and the
// colour have the last word over what it leaves behind. A hidden tile is shown too, in the
// disabled colour.
void CPicrossTile::Lock(const color& solved, const color& disabled)
{
    const std::shared_ptr<CMinigameObject> widget = GetPiece();
    if (!widget)
        return;
    widget->SetState(1, true);
    if (const std::shared_ptr<CScenario> scenario = m_Scenario.lock())
        scenario->FastForward();
    widget->Show();
    SetTileColor(IsRevealed() ? solved : disabled);
}

void CPicrossTile::SetTileColor(const color& value)
{
    if (const std::shared_ptr<CMinigameObject> widget = GetPiece())
        widget->SetColor(value);
}

// ---- CPicrossMinigame -----------------------------------------------------------------------------------

bool CPicrossMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPicrossMinigame;
    type->AddField(CreateField("", "Board Width", &C::m_BoardWidth)) |
        FieldDescription("The number of tiles horizontally on the board.");
    type->AddField(CreateField("", "Board Height", &C::m_BoardHeight)) |
        FieldDescription("The number of tiles vertically on the board.");
    type->AddField(CreateField("", "Board", &C::m_Board)) | FieldDescription("Select a container for the game board.");
    type->AddField(CreateField("", "Cover button", &C::m_CoverButton)) | FieldDescription("Cover button (obsolete)");
    type->AddField(CreateField("", "Show tile scenario", &C::m_ShowTileScenario)) |
        FieldDescription("Show tile scenario");
    type->AddField(CreateField("", "Hide tile scenario", &C::m_HideTileScenario)) |
        FieldDescription("Hide tile scenario");
    type->AddField(CreateField("", "Digit deactivate scenario", &C::m_DigitDeactivateScenario)) |
        FieldDescription("Digit deactivate scenario");
    type->AddField(CreateField("", "Digit activate scenario", &C::m_DigitActivateScenario)) |
        FieldDescription("Digit activate scenario");
    type->AddField(CreateField("", "Cross object", &C::m_CrossObject)) |
        FieldDescription("Select a template corss object to be shown in an unclickable field.");
    // Each stage pairs a picture with a help image under the same index; InitializeGame relies on
    // that pairing when it shuffles them.
    for (size_t i = 0; i < kStageCount; ++i)
    {
        type->AddField(CreateElementField("", kStageDefinitionNames[i], &C::m_StageDefinitions, i)) |
            FieldDescription("Provide a definition of the stage using the template.");
        type->AddField(CreateElementField("", kHelpImageNames[i], &C::m_HelpImages, i)) |
            FieldDescription("Select an image with a helpful image.");
    }
    type->AddField(CreateField("", "Init Board On Loc Enter", &C::m_InitBoardOnLocEnter)) |
        FieldDescription("Initialize Board On Location Enter");
    type->AddField(CreateField("", "Solved tile color", &C::m_SolvedTileColor));
    type->AddField(CreateField("", "Solved Disabled tile color", &C::m_SolvedDisabledTileColor));
    type->AddField(CreateField("", "Error sound", &C::m_ErrorSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kPicrossSoundFilter);
    // Read-only because the game itself moves this number on, in FinishGame.
    type->AddField(SetFieldFlags(CreateField("", "Active Stage No", &C::m_ActiveStage), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("Events", kTilePressedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kTilePressedFunction, &C::TilePressed));
    return true;
}

// Returns a reference, so the answer for a stage out of range has to be a static string that
// outlives the call.
const std::string& CPicrossMinigame::GetStageDefinition(int32_t stage) const
{
    static const std::string kNone;
    return stage >= 0 && stage < kStageCount ? m_StageDefinitions[stage] : kNone;
}

// A stage out of range is ignored. The text is parsed while the board is being built, so a change
// made after that does not alter the tiles already there.
void CPicrossMinigame::SetStageDefinition(int32_t stage, const std::string& definition)
{
    if (stage >= 0 && stage < kStageCount)
        m_StageDefinitions[stage] = definition;
}

int32_t CPicrossMinigame::StageIndex() const
{
    // A saved number no stage has plays the first.
    return m_ActiveStage >= 0 && m_ActiveStage < kStageCount ? m_ActiveStage : 0;
}

// Without a container set, the minigame itself serves as the board, and its own descendants are
// searched for tiles and labels. The cast is needed because this const method hands out a mutable
// object.
std::shared_ptr<CHierarchyObject> CPicrossMinigame::GetBoard() const
{
    if (std::shared_ptr<CHierarchyObject> board = m_Board.lock())
        return board;
    return std::const_pointer_cast<CPicrossMinigame>(GetSelfAs<CPicrossMinigame>());
}

// Negative indices are refused before the casts to size_t, which would turn them into huge values.
// Outside the board the result is null.
std::shared_ptr<CPicrossTile> CPicrossMinigame::GetTile(int32_t row, int32_t column) const
{
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= m_Tiles.size())
        return nullptr;
    const TileRow& tiles = m_Tiles[static_cast<size_t>(row)];
    return static_cast<size_t>(column) < tiles.size() ? tiles[static_cast<size_t>(column)] : nullptr;
}

// Turns a tap into a tile by dividing its distance from tile (0, 0) by the step between
// neighbours. With tile (0, 0) at x = 100 and its right neighbour at x = 150, a tap at x = 230
// gives 130 / 50 = 2.6, so column 2. Even spacing over the whole board is assumed, and a gap
// between tiles belongs to the tile before it. The row and column are written once the tap is
// known to lie within the board.
std::shared_ptr<CPicrossTile> CPicrossMinigame::GetTileAt(const vec2& point, int32_t& row, int32_t& column) const
{
    // The steps are measured between tile (0, 0) and its right and lower neighbours: a board of one row or
    // one column, or neighbours stacked on one place, maps no tap.
    const std::shared_ptr<CPicrossTile> origin = GetTile(0, 0);
    const std::shared_ptr<CPicrossTile> right = GetTile(0, 1);
    const std::shared_ptr<CPicrossTile> below = GetTile(1, 0);
    if (!origin || !right || !below || origin->IsEmpty() || right->IsEmpty() || below->IsEmpty())
        return nullptr;
    const vec2 p00 = origin->GetTileWidget()->GetPositionAbsolute();
    const vec2 p01 = right->GetTileWidget()->GetPositionAbsolute();
    const vec2 p10 = below->GetTileWidget()->GetPositionAbsolute();
    if (!std::isfinite(p00.x) || !std::isfinite(p00.y) || !std::isfinite(p01.x) || !std::isfinite(p10.y) ||
        !std::isfinite(point.x) || !std::isfinite(point.y))
        return nullptr;
    const double columnStep = std::trunc(static_cast<double>(p01.x)) - std::trunc(static_cast<double>(p00.x));
    const double rowStep = std::trunc(static_cast<double>(p10.y)) - std::trunc(static_cast<double>(p00.y));
    const double dx = static_cast<double>(point.x) - static_cast<double>(p00.x);
    const double dy = static_cast<double>(point.y) - static_cast<double>(p00.y);
    // Stops a division by zero, and also taps left of or above the origin: truncation goes towards
    // zero, so a slightly negative distance would otherwise land in row or column 0.
    if (columnStep <= 0.0 || rowStep <= 0.0 || dx < 0.0 || dy < 0.0)
        return nullptr;
    const double c = std::trunc(dx / columnStep);
    const double r = std::trunc(dy / rowStep);
    // Compared while still double: a distant tap may give a number too large for int32_t, and
    // casting that would be undefined.
    if (c >= static_cast<double>(m_BoardWidth) || r >= static_cast<double>(m_BoardHeight))
        return nullptr;
    row = static_cast<int32_t>(r);
    column = static_cast<int32_t>(c);
    return GetTile(row, column);
}

// Reads one character per tile: "X" or "x" is filled, any other character that does not end a row
// is empty. Tiles the text does not reach stay filled. For 3 by 2 tiles, "X.X#.X" gives filled,
// empty, filled, then empty, filled, and a last tile that is filled by default.
void CPicrossMinigame::ParsePicture(const std::string& definition, uint32_t width, uint32_t height,
                                    std::vector<std::vector<bool>>& picture)
{
    picture.assign(height, std::vector<bool>(width, true));
    uint32_t row = 0;
    uint32_t column = 0;
    for (size_t i = 0; i < definition.size() && row < height; ++i)
    {
        const char ch = definition[i];
        bool endsRow = ch == '#' || ch == '\n' || ch == '\r';
        // A backslash and "n" is one row end, and so is a carriage return with its line feed: a picture
        // saved with Windows line ends keeps its rows.
        if ((ch == '\\' || ch == '\r') && i + 1 < definition.size() && definition[i + 1] == (ch == '\\' ? 'n' : '\n'))
        {
            endsRow = true;
            ++i;
        }
        if (endsRow)
        {
            ++row;
            column = 0;
            continue;
        }
        // Characters beyond the width are skipped up to the next row end, and rows beyond the
        // height end the loop, so a text larger than the board is cut to fit.
        if (column < width)
            picture[row][column] = ch == 'X' || ch == 'x';
        ++column;
    }
}

// Wraps the top left part of the widget grid, as large as the board, in tiles. The size is checked
// before any widget is touched, so a board that does not fit leaves their visibility and triggers
// as they were.
bool CPicrossMinigame::CreateTiles()
{
    m_Tiles.clear();
    std::vector<std::vector<std::shared_ptr<CMinigameObject>>> grid;
    CollectGrid(GetBoard(), grid, false);
    bool fits = grid.size() >= m_BoardHeight;
    for (size_t r = 0; fits && r < m_BoardHeight; ++r)
        fits = grid[r].size() >= m_BoardWidth;
    if (!fits)
    {
        TV_LOG_ERROR(1, "Picross board does not fit its tiles in %s", GetName().c_str());
        return false;
    }
    // The grid may be larger than the board: everything is hidden first, then the loop below shows
    // the widgets that become tiles, and the surplus stays out of sight.
    for (const auto& gridRow : grid)
        for (const std::shared_ptr<CMinigameObject>& widget : gridRow)
            widget->SetVisible(false);
    // On the first start the widgets' states are cleared; later the revealed and locked states
    // they hold are kept, and BuildBoard works from them.
    const bool reset = IsFirstTimeStarted();
    m_Tiles.reserve(m_BoardHeight);
    for (size_t r = 0; r < m_BoardHeight; ++r)
    {
        TileRow& row = m_Tiles.emplace_back();
        row.reserve(m_BoardWidth);
        for (size_t c = 0; c < m_BoardWidth; ++c)
        {
            const std::shared_ptr<CMinigameObject>& widget = grid[r][c];
            widget->SetVisible(true);
            widget->ConnectUniqueTriggerTo("OnClick", this, kTilePressedFunction);
            widget->SetNoInput(false);
            row.push_back(std::make_shared<CPicrossTile>(widget, reset));
        }
    }
    return true;
}

// Needs the tiles from CreateTiles, and has to run before the clues are computed, since those read
// the solution back from the tiles.
void CPicrossMinigame::ParseStageDefinition()
{
    std::vector<std::vector<bool>> picture;
    ParsePicture(m_StageDefinitions[StageIndex()], m_BoardWidth, m_BoardHeight, picture);
    for (size_t r = 0; r < m_Tiles.size() && r < picture.size(); ++r)
        for (size_t c = 0; c < m_Tiles[r].size() && c < picture[r].size(); ++c)
            m_Tiles[r][c]->SetSolution(picture[r][c]);
}

namespace
{
// The first group whose first label lies within the tolerance of y (both in the minigame's frame), or a
// new one.
void AddToClueGroup(std::vector<CPicrossMinigame::LabelGroup>& groups, CPicrossMinigame& minigame,
                    const std::shared_ptr<CLabel>& label)
{
    // Each group is judged by its first label, not its latest, so labels that drift slowly
    // downwards cannot chain two lines into one.
    const float y = minigame.WorldToLocal(label->GetPositionAbsolute(), false).y;
    for (CPicrossMinigame::LabelGroup& group : groups)
    {
        const float groupY = minigame.WorldToLocal(group.front()->GetPositionAbsolute(), false).y;
        if (std::fabs(groupY - y) < CPicrossMinigame::kRowTolerance)
        {
            group.push_back(label);
            return;
        }
    }
    groups.emplace_back().push_back(label);
}
} // namespace

// Labels left of the first tile belong to the rows, all others to the columns. Both kinds are
// grouped by height, so a row group holds the numbers of one row, while a column group is one
// horizontal line with a label for each column. The tiles must exist already, because the first
// one marks the border.
bool CPicrossMinigame::CollectClueLabels()
{
    m_RowClues.clear();
    m_ColumnClues.clear();
    std::vector<std::shared_ptr<CLabel>> labels;
    CollectDescendants<CLabel>(GetBoard(), labels);
    const float left = m_Tiles.front().front()->GetTileWidget()->GetPositionAbsolute().x;
    for (const std::shared_ptr<CLabel>& label : labels)
    {
        // Cleared here because WriteClues does not reach labels in surplus groups or beyond the
        // board's width.
        label->SetText(std::string());
        AddToClueGroup(label->GetPositionAbsolute().x < left ? m_RowClues : m_ColumnClues, *this, label);
    }
    SortGridRows(m_RowClues, true);
    SortGridRows(m_ColumnClues, true);
    // Each row needs its group of numbers; a column line shorter than the board only leaves the missing
    // columns without numbers.
    if (m_RowClues.size() < m_BoardHeight)
    {
        TV_LOG_ERROR(1, "Picross board does not fit its tiles in %s", GetName().c_str());
        return false;
    }
    return true;
}

// Writes the lengths of the filled runs from the end backwards, so the numbers sit against the
// board and spare labels at the front stay blank. Filled, filled, empty, filled with three labels:
// the last run puts "1" in the third label, the first run puts "2" in the second, and the first
// label stays empty. When the labels run out, the remaining runs get no number.
void CPicrossMinigame::WriteClues(const std::vector<bool>& line, const std::vector<CLabel*>& labels)
{
    for (CLabel* label : labels)
        if (label != nullptr)
            label->SetText(std::string());
    if (labels.empty())
        return;
    const int32_t last = static_cast<int32_t>(labels.size()) - 1;
    int32_t k = last;
    int32_t run = 0;
    for (int32_t i = static_cast<int32_t>(line.size()) - 1; i >= 0 && k >= 0; --i)
    {
        if (line[static_cast<size_t>(i)])
            ++run;
        // A run is closed by an empty tile or by the start of the line; without the second test a
        // run touching the first tile would be lost.
        if ((!line[static_cast<size_t>(i)] || i == 0) && run > 0)
        {
            // A missing label still uses up its run, so the other numbers keep their lines.
            if (labels[static_cast<size_t>(k)] != nullptr)
                labels[static_cast<size_t>(k)]->SetText(std::to_string(run));
            --k;
            run = 0;
        }
    }
    // The index has not moved, so no run was found: a line without filled tiles shows "0" beside
    // the board.
    if (k == last && labels[static_cast<size_t>(last)] != nullptr)
        labels[static_cast<size_t>(last)]->SetText("0");
}

void CPicrossMinigame::ComputeRowClues()
{
    std::vector<bool> line;
    std::vector<CLabel*> labels;
    for (size_t r = 0; r < m_BoardHeight && r < m_RowClues.size(); ++r)
    {
        line.clear();
        for (const std::shared_ptr<CPicrossTile>& tile : m_Tiles[r])
            line.push_back(tile->IsSolution());
        labels.clear();
        for (const std::shared_ptr<CLabel>& label : m_RowClues[r])
            labels.push_back(label.get());
        WriteClues(line, labels);
    }
}

// The transpose of the row clues: the column's tiles are gathered across the rows, and its labels
// across the horizontal lines.
void CPicrossMinigame::ComputeColumnClues()
{
    std::vector<bool> line;
    std::vector<CLabel*> labels;
    for (size_t c = 0; c < m_BoardWidth; ++c)
    {
        line.clear();
        for (const TileRow& row : m_Tiles)
            line.push_back(row[c]->IsSolution());
        // The label of column c in every line, top to bottom; a line too short for the column has none.
        labels.clear();
        for (const LabelGroup& group : m_ColumnClues)
            labels.push_back(c < group.size() ? group[c].get() : nullptr);
        WriteClues(line, labels);
    }
}

// Plays a fresh copy of the scenario with all its tracks aimed at the target, so one template can
// run on many tiles or digits at once. Null means that nothing plays, and the digit methods then
// show or hide the label directly.
std::shared_ptr<CScenario> CPicrossMinigame::PlayScenarioOn(const std::shared_ptr<CScenario>& scenario,
                                                            const std::shared_ptr<CHierarchyObject>& target)
{
    if (!scenario || !target || m_pHierarchy == nullptr)
        return nullptr;
    const std::shared_ptr<CScenario> copy =
        DynamicCast<CScenario>(m_pHierarchy->CloneObject(scenario, GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return nullptr;
    copy->SetAutoDelete(true);
    // A copy without tracks would have nothing to act on. It is destroyed here and reported as not
    // played, so that the caller's fallback applies.
    if (copy->GetTrackCount() == 0)
    {
        m_pHierarchy->DestroyObject(copy);
        return nullptr;
    }
    for (uint32_t i = 0; i < copy->GetTrackCount(); ++i)
        if (const std::shared_ptr<CTrack> track = copy->GetTrack(i))
            track->SetTarget(target->GetGuid());
    copy->Play();
    return copy;
}

// Sets the state before looking for a scenario, so the puzzle works even when none is assigned. An
// immediate play jumps to the end and is not stored in the tile; otherwise the tile keeps the
// copy, which makes it count as animating until the copy stops playing.
bool CPicrossMinigame::PlayTileScenario(const std::shared_ptr<CPicrossTile>& tile, bool revealed, bool immediate)
{
    tile->SetRevealed(revealed);
    const std::shared_ptr<CScenario> scenario = (revealed ? m_ShowTileScenario : m_HideTileScenario).lock();
    const std::shared_ptr<CMinigameObject> widget = tile->GetTileWidget();
    if (!scenario || !widget)
        return false;
    const std::shared_ptr<CScenario> copy = PlayScenarioOn(scenario, widget);
    if (!copy)
        return false;
    if (immediate)
        copy->FastForward();
    else
        tile->SetScenario(copy);
    return true;
}

void CPicrossMinigame::ActivateDigit(const std::shared_ptr<CLabel>& label)
{
    if (!label)
        return;
    if (!PlayScenarioOn(m_DigitActivateScenario.lock(), label))
        label->Show();
}

void CPicrossMinigame::DeactivateDigit(const std::shared_ptr<CLabel>& label)
{
    if (!label)
        return;
    if (!PlayScenarioOn(m_DigitDeactivateScenario.lock(), label))
        label->Hide();
}

void CPicrossMinigame::ReactivateClues()
{
    for (const LabelGroup& group : m_RowClues)
        for (const std::shared_ptr<CLabel>& label : group)
            ActivateDigit(label);
    for (const LabelGroup& group : m_ColumnClues)
        for (const std::shared_ptr<CLabel>& label : group)
            ActivateDigit(label);
}

// Puts the tiles into their hidden look without a visible animation and brings all clues back.
void CPicrossMinigame::HideAllTiles()
{
    for (const TileRow& row : m_Tiles)
        for (const std::shared_ptr<CPicrossTile>& tile : row)
            PlayTileScenario(tile, false, true);
    ReactivateClues();
}

bool CPicrossMinigame::IsRowCorrect(int32_t row) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_Tiles.size())
        return false;
    return std::all_of(m_Tiles[static_cast<size_t>(row)].begin(), m_Tiles[static_cast<size_t>(row)].end(),
                       [](const std::shared_ptr<CPicrossTile>& tile) { return tile->IsCorrect(); });
}

bool CPicrossMinigame::IsColumnCorrect(int32_t column) const
{
    if (column < 0 || static_cast<uint32_t>(column) >= m_BoardWidth || m_Tiles.empty())
        return false;
    return std::all_of(m_Tiles.begin(), m_Tiles.end(), [column](const TileRow& row)
                       { return row[static_cast<size_t>(column)]->IsCorrect(); });
}

// Does not test whether the row is right: SkipGame uses it on unsolved rows too. Callers that need
// the test make it first.
void CPicrossMinigame::CompleteRow(int32_t row)
{
    if (row < 0 || static_cast<size_t>(row) >= m_Tiles.size())
        return;
    if (static_cast<size_t>(row) < m_RowClues.size())
        for (const std::shared_ptr<CLabel>& label : m_RowClues[static_cast<size_t>(row)])
            DeactivateDigit(label);
    for (const std::shared_ptr<CPicrossTile>& tile : m_Tiles[static_cast<size_t>(row)])
        tile->Lock(m_SolvedTileColor, m_SolvedDisabledTileColor);
}

void CPicrossMinigame::CompleteColumn(int32_t column)
{
    if (column < 0 || static_cast<uint32_t>(column) >= m_BoardWidth)
        return;
    for (const LabelGroup& group : m_ColumnClues)
        if (static_cast<size_t>(column) < group.size())
            DeactivateDigit(group[static_cast<size_t>(column)]);
    for (const TileRow& row : m_Tiles)
        row[static_cast<size_t>(column)]->Lock(m_SolvedTileColor, m_SolvedDisabledTileColor);
}

// One flip can affect just these two lines. The tile's state is already set, so a flip that
// completes a line locks it at once, and the lock cuts that tile's animation short.
void CPicrossMinigame::CheckLines(int32_t row, int32_t column)
{
    if (IsRowCorrect(row))
        CompleteRow(row);
    if (IsColumnCorrect(column))
        CompleteColumn(column);
}

void CPicrossMinigame::CheckAllLines()
{
    for (size_t r = 0; r < m_Tiles.size(); ++r)
        if (IsRowCorrect(static_cast<int32_t>(r)))
            CompleteRow(static_cast<int32_t>(r));
    for (uint32_t c = 0; c < m_BoardWidth; ++c)
        if (IsColumnCorrect(static_cast<int32_t>(c)))
            CompleteColumn(static_cast<int32_t>(c));
}

// Builds once and does nothing on later calls. After a failure the built flag stays false, so the
// next start, or the next initialization that builds on entry, tries again.
bool CPicrossMinigame::BuildBoard()
{
    if (m_BoardBuilt)
        return true;
    if (!CreateTiles() || m_Tiles.empty())
    {
        m_Tiles.clear();
        return false;
    }
    ParseStageDefinition();
    if (!CollectClueLabels())
    {
        ClearBoard();
        return false;
    }
    ComputeRowClues();
    ComputeColumnClues();
    // Hiding comes before the line check because it lights all the clues again and would undo
    // completed lines. The check then locks lines that already match: on a first start those with
    // no filled tile, later also those solved from the kept states.
    if (IsFirstTimeStarted())
        HideAllTiles();
    CheckAllLines();
    m_BoardBuilt = true;
    return true;
}

void CPicrossMinigame::ClearBoard()
{
    m_Tiles.clear();
    m_RowClues.clear();
    m_ColumnClues.clear();
}

// Waits for the animations as well as the right states, so the last flip is seen to its end before
// Update finishes the game.
bool CPicrossMinigame::IsSolved() const
{
    if (m_BoardHeight == 0)
        return true;
    // A board that could not be built is never solved.
    if (m_Tiles.empty())
        return false;
    for (const TileRow& row : m_Tiles)
        for (const std::shared_ptr<CPicrossTile>& tile : row)
            if (!tile->IsCorrect() || tile->IsAnimating())
                return false;
    return true;
}

// One cross object serves all tiles. The fades of an earlier press are completed before new ones
// start; otherwise the old fade-out could still act on the cross after it has moved here.
void CPicrossMinigame::ShowCross(const std::shared_ptr<CPicrossTile>& tile)
{
    const std::shared_ptr<CWidget> cross = m_CrossObject.lock();
    const std::shared_ptr<CMinigameObject> widget = tile->GetTileWidget();
    if (!cross || !widget)
        return;
    cross->SetPositionAbsolute(widget->GetPositionAbsolute());
    if (m_CrossFadeIn)
        m_CrossFadeIn->Complete();
    if (m_CrossFadeOut)
        m_CrossFadeOut->Complete();
    m_CrossFadeIn = AddFader(cross, true, kCrossFadeSeconds, 0.0f);
    m_CrossFadeOut = AddFader(cross, false, kCrossFadeSeconds, kCrossHoldSeconds);
    cross->Show();
    FindSound(m_ErrorSound);
}

void CPicrossMinigame::TilePressed(vec2 point)
{
    if (!IsInteractive())
        return;
    if (m_Tiles.empty())
    {
        TV_LOG_ERROR(1, "No tiles but user clicked tile cover button!");
        return;
    }
    int32_t row = -1;
    int32_t column = -1;
    const std::shared_ptr<CPicrossTile> tile = GetTileAt(point, row, column);
    if (!tile)
        return;
    // Tested before the animation check, so a press on a locked tile brings up the cross even
    // while that tile is still moving.
    if (tile->IsLocked())
    {
        ShowCross(tile);
        return;
    }
    if (tile->IsEmpty() || tile->IsAnimating())
        return;
    // The order matters: the flip sets the state that the line check reads, and the event's
    // actions run when both are done.
    PlayTileScenario(tile, !tile->IsRevealed(), false);
    CheckLines(row, column);
    FireActions(kTilePressedEvent);
}

// ---- Life -----------------------------------------------------------------------------------------------

void CPicrossMinigame::InitializeGame()
{
    if (IsFirstTimeInitialized())
    {
        if (const std::shared_ptr<CPanel> cover = m_CoverButton.lock())
            cover->Hide();
        // Shuffles the stages once, swapping each picture together with its help image so that the
        // pair stays matched. For k = 2 the remainder by 3 picks slot 0, 1 or 2, and picking k
        // itself leaves it in place. The unsigned cast keeps the remainder from being negative.
        for (int32_t k = 1; k < kStageCount; ++k)
        {
            const int32_t other = static_cast<int32_t>(static_cast<uint32_t>(NiloRand()) % static_cast<uint32_t>(k + 1));
            std::swap(m_StageDefinitions[k], m_StageDefinitions[other]);
            std::swap(m_HelpImages[k], m_HelpImages[other]);
        }
        for (int32_t i = 0; i < kStageCount; ++i)
            if (const std::shared_ptr<CWidget> image = m_HelpImages[i].lock())
                image->SetVisible(i == m_ActiveStage);
    }
    if (m_InitBoardOnLocEnter && !m_BoardBuilt)
        BuildBoard();
}

void CPicrossMinigame::StartGame()
{
    TV_LOG_INFO(0, "StartMinigame");
    BuildBoard();
    // From now on InitializeGame builds the board itself if it is not built, without waiting for
    // another start.
    m_InitBoardOnLocEnter = true;
}

void CPicrossMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (IsActive() && !IsFinished() && IsSolved())
        FinishGame();
}

void CPicrossMinigame::FinishGame()
{
    // Guarded so that a repeated call does not skip a stage, and done before the base call because
    // the guard reads the finished state. With three stages, stage 2 wraps round to 0.
    if (!IsFinished())
        m_ActiveStage = (StageIndex() + 1) % kStageCount;
    CBaseMinigame::FinishGame();
}

void CPicrossMinigame::SkipGame()
{
    // The locks come before the reveal, so a tile's lock colour follows its state before the skip; the
    // next frames finish once every reveal has played.
    KeepSkipUntilFinish();
    for (size_t r = 0; r < m_Tiles.size(); ++r)
    {
        CompleteRow(static_cast<int32_t>(r));
        for (size_t c = 0; c < m_Tiles[r].size(); ++c)
        {
            // All columns are completed during the first row, each before its top tile is
            // revealed. No later lock then meets a reveal already running, which it would
            // fast-forward.
            if (r == 0)
                CompleteColumn(static_cast<int32_t>(c));
            PlayTileScenario(m_Tiles[r][c], m_Tiles[r][c]->IsSolution(), false);
        }
    }
    // Nothing to reveal on a board that could not be built: the skip finishes it.
    if (m_Tiles.empty() && m_BoardHeight != 0)
        FinishGame();
}

void CPicrossMinigame::ResetGame()
{
    if (!IsActive())
        return;
    for (const TileRow& row : m_Tiles)
        for (const std::shared_ptr<CPicrossTile>& tile : row)
        {
            // Hides with the animation playing, unlike the first build. The lock is cleared as
            // well, since TilePressed would answer a locked tile with the cross instead of a flip.
            PlayTileScenario(tile, false, false);
            if (const std::shared_ptr<CMinigameObject> widget = tile->GetTileWidget())
                widget->SetState(1, false);
        }
    ReactivateClues();
}

void CPicrossMinigame::Destroy()
{
    // Drops the shared pointers to tiles, labels and fades before the base class tears down.
    ClearBoard();
    m_CrossFadeIn.reset();
    m_CrossFadeOut.reset();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
