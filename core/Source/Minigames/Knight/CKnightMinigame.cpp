/*
 * Runs a knight's-jump board: it maps grid cells to the minigame's rectangle, lists the squares
 * the knight may jump to, and carries one move from pick to landing. Pieces report in through the
 * hooks, and the base class turns the minigame's life calls into board hooks. A move starts in
 * PickFigure, which records the origin and a pending target; MoveFigure with start true launches
 * the flight, and the flight-ended hook calls it again with false to settle the knight. A set
 * m_PendingTarget marks a move in progress, so the steps after the pick do nothing without one.
 * While a move is on, m_MoveTargets also holds the origin, and RestoreMoveTargets has to take it
 * out before m_Origin is cleared.
 */
#include "core/Source/Minigames/Knight/CKnightMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Minigames/Core/CDebugShapes.h"
#include "core/Source/Minigames/Knight/CKnightObjects.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CKnightBaseMinigame, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CKnightMinigame, 0)

SFieldHandle CKnightMinigame::s_RowsField;
SFieldHandle CKnightMinigame::s_ColumnsField;

namespace
{
const color kDebugBlue{0.0f, 0.0f, 1.0f, 1.0f};
const color kDebugRed{1.0f, 0.0f, 0.0f, 1.0f};
// Measured in the minigame's own units, not in cells, because the circle is drawn after the grid
// transform is popped.
constexpr float kDebugFigureRadius = 10.0f;

// The knight's jumps, in the order the targets are listed.
constexpr CKnightMinigame::SCell kKnightJumps[] = {{2, -1}, {2, 1}, {-2, -1}, {-2, 1},
                                                   {1, -2}, {1, 2}, {-1, -2}, {-1, 2}};

// A 2-D affine map for row vectors: (x, y) becomes (x·a + y·c + e, x·b + y·d + f).
struct SAffine
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, e = 0.0f, f = 0.0f;

    // This map, then the other.
    SAffine Then(const SAffine& o) const
    {
        // Order matters: scaling by 2 and then moving x by 1 takes x = 3 to 7, while moving first
        // and scaling after takes it to 8.
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c,
                c * o.b + d * o.d, e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
    }
    matrix4 ToMatrix() const
    {
        // Row-vector layout: the translation goes into elements 12 and 13. The elements not
        // written here stay as matrix4's constructor leaves them.
        matrix4 m;
        m[0] = a;
        m[1] = b;
        m[4] = c;
        m[5] = d;
        m[12] = e;
        m[13] = f;
        return m;
    }
};

SAffine GridScaling(float x, float y)
{
    return {x, 0.0f, 0.0f, y, 0.0f, 0.0f};
}

SAffine GridTranslation(float x, float y)
{
    return {1.0f, 0.0f, 0.0f, 1.0f, x, y};
}

// Compares by address. An expired entry locks to null, so a null field would match it; pass a live
// one.
bool Holds(const CKnightMinigame::FieldList& list, const CKnightField* field)
{
    for (const std::weak_ptr<CKnightField>& entry : list)
    {
        if (entry.lock().get() == field)
            return true;
    }
    return false;
}

// Prunes expired entries along with the field, and removes every duplicate of it.
void RemoveAll(CKnightMinigame::FieldList& list, const CKnightField* field)
{
    std::erase_if(list, [field](const std::weak_ptr<CKnightField>& entry)
                  { return entry.expired() || entry.lock().get() == field; });
}
} // namespace

// ---- CKnightBaseMinigame ---------------------------------------------------------------------------------

bool CKnightBaseMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CKnightBaseMinigame;
    type->AddField(CreateField("", "Create hidden", &C::m_CreateHidden)) |
        FieldDescription("Set if game by default should be hidden.");
    type->AddField(CreateField("", "Show while starting", &C::m_ShowWhileStarting)) |
        FieldDescription("Set to show game while staring.");
    type->AddField(CreateField("", "Hide while finishing", &C::m_HideWhileFinishing)) |
        FieldDescription("Set to hide game after finishing.");
    return true;
}

// A loaded board is not ready yet at this point, so OnLoad calls OnBoardReady for it instead; each
// path calls the hook with its own flag.
void CKnightBaseMinigame::OnCreate(bool loading)
{
    CBaseMinigame::OnCreate(loading);
    if (!loading)
        OnBoardReady(false);
}

void CKnightBaseMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    OnBoardReady(true);
}

// Also entered for a game that is already active, as after loading a save. That path only resumes
// and returns, so it neither runs OnPrepareGame, which would disable the squares, nor applies
// "Create hidden".
void CKnightBaseMinigame::InitializeGame()
{
    if (IsActive())
    {
        OnInitializeActive();
        return;
    }
    OnPrepareGame();
    if (IsFirstTimeInitialized() && m_CreateHidden)
        Hide();
}

void CKnightBaseMinigame::StartGame()
{
    if (m_ShowWhileStarting)
        Show();
    OnStartGame();
}

// FinishGame runs OnEndGame again, so on a skip the hook runs twice and an override must tolerate
// the repeat. The board's override only disables squares, which can be repeated.
void CKnightBaseMinigame::SkipGame()
{
    OnEndGame();
    FinishGame();
}

void CKnightBaseMinigame::ResetGame()
{
    OnResetGame();
}

// The hook and the hiding come before the base class's finish, so the board is already closed to
// input when that runs.
void CKnightBaseMinigame::FinishGame()
{
    OnEndGame();
    if (m_HideWhileFinishing)
        Hide();
    CBaseMinigame::FinishGame();
}

// ---- CKnightMinigame: fields -----------------------------------------------------------------------------

bool CKnightMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CKnightMinigame;
    // The two handles are kept so that OnPropertyChange can recognise a change of grid size and
    // report a corrected value.
    s_RowsField.Set(type->AddField(CreateField("Grid", "Rows", &C::m_Rows)) |
                    FieldDescription("Number of rows in the grid."));
    s_ColumnsField.Set(type->AddField(CreateField("Grid", "Columns", &C::m_Columns)) |
                       FieldDescription("Number of columns in the grid."));
    type->AddField(CreateField("Defaults", "Hover Cursor", &C::m_HoverCursor)) | FieldFlags(kFieldPickedFromList) |
        FieldDescription("Default cursor for fields.");
    type->AddField(CreateField("Defaults", "Move Highlight", &C::m_MoveHighlight)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Defaults", "Select Highlight", &C::m_SelectHighlight)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Defaults", "Focus Highlight", &C::m_FocusHighlight)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Sounds", "Pick Figure", &C::m_PickFigureSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) | FieldDescription("Sound played when figure is picked.");
    type->AddField(CreateField("Sounds", "Move Figure", &C::m_MoveFigureSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) | FieldDescription("Sound played when figure was moved.");
    type->AddField(CreateField("Sounds", "Select Field", &C::m_SelectFieldSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) | FieldDescription("Sound played when field is selected.");
    type->AddField(CreateField("Sounds", "Select Last Field", &C::m_SelectLastFieldSound)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kSoundFileFilter) |
        FieldDescription("Sound played when last field is selected.");
    return true;
}

CKnightMinigame::~CKnightMinigame() = default;

// Any kind other than move or focus, an unknown number included, gets the select highlight.
const std::string& CKnightMinigame::GetDefaultHighlight(int32_t kind) const
{
    switch (kind)
    {
    case CKnightField::kMoveHighlight:
        return m_MoveHighlight;
    case CKnightField::kFocusHighlight:
        return m_FocusHighlight;
    default:
        return m_SelectHighlight;
    }
}

// ---- Grid ------------------------------------------------------------------------------------------------

void CKnightMinigame::UpdateGridTransform()
{
    const float width = GetWidth();
    const float height = GetHeight();
    // Identity stays in place when the board has no cells or no area; this avoids dividing by zero
    // below and leaves a matrix that can be inverted.
    m_GridTransform = matrix4::Identity();
    if (m_Rows > 0 && m_Columns > 0 && width > 0.0f && height > 0.0f)
    {
        // Minus 45 degrees in radians, which turns the square grid into a diamond.
        constexpr float kAngle = -0.7853982f;
        const float cosine = std::cos(kAngle);
        const float sine = std::sin(kAngle);
        const SAffine rotation{cosine, sine, -sine, cosine, 0.0f, 0.0f};
        // A unit square turned by 45 degrees spans |cos| + |sin| = 1.414, so k = 0.707 shrinks it
        // back to a span of 1 and the diamond's corners touch the rectangle's edges.
        const float k = 1.0f / (std::fabs(cosine) + std::fabs(sine));
        // Steps apply in reading order: cells to a unit square, centred on the origin so that it
        // turns about its middle, rotated, stretched to the rectangle, then moved to its centre.
        // With 4 × 4 cells in 400 × 200, the centre of cell (0, 0) goes from (0.5, 0.5) to
        // (-0.375, -0.375), to (-0.53, 0) after the turn, to (-150, 0), and ends at (50, 100).
        const SAffine grid = GridScaling(1.0f / static_cast<float>(m_Columns), 1.0f / static_cast<float>(m_Rows))
                                 .Then(GridTranslation(-0.5f, -0.5f))
                                 .Then(rotation)
                                 .Then(GridScaling(width * k, height * k))
                                 .Then(GridTranslation(width / 2.0f, height / 2.0f));
        m_GridTransform = grid.ToMatrix();
    }
    // Recomputed together with the forward matrix; LocalToCell and FindNearestField rely on the
    // two being exact opposites.
    m_LocalToGrid = InverseMatrix(m_GridTransform);
}

// The half added to each coordinate aims at the middle of the cell; whole numbers are its corners.
vec2 CKnightMinigame::CellCenterToLocal(const SCell& cell) const
{
    return TransformPoint(vec2{static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f},
                          m_GridTransform);
}

CKnightMinigame::SCell CKnightMinigame::LocalToCell(const vec2& point) const
{
    const vec2 grid = TransformPoint(point, m_LocalToGrid);
    // A point beyond the int range (or no number) lands on the range's edge, never beyond it.
    return {SaturatedInt32(std::floor(grid.x)), SaturatedInt32(std::floor(grid.y))};
}

// A square exists only where a piece reports that cell; rows and columns are not consulted. If two
// squares share a cell, the one attached first is found.
std::shared_ptr<CKnightField> CKnightMinigame::FieldAt(const SCell& cell) const
{
    for (const std::weak_ptr<CKnightField>& entry : m_Fields)
    {
        std::shared_ptr<CKnightField> field = entry.lock();
        if (field && field->GetCellX() == cell.x && field->GetCellY() == cell.y)
            return field;
    }
    return {};
}

// Squares already selected are listed too, so the knight may step on them again. From a cell that
// has no square the list comes back empty.
void CKnightMinigame::CollectKnightMoves(const SCell& cell, FieldList& moves) const
{
    moves.clear();
    if (!FieldAt(cell))
        return;
    for (const SCell& jump : kKnightJumps)
    {
        // Cells at the int range's edge have no neighbour beyond it.
        const int64_t x = static_cast<int64_t>(cell.x) + jump.x;
        const int64_t y = static_cast<int64_t>(cell.y) + jump.y;
        if (x != static_cast<int32_t>(x) || y != static_cast<int32_t>(y))
            continue;
        if (std::shared_ptr<CKnightField> field = FieldAt({static_cast<int32_t>(x), static_cast<int32_t>(y)}))
            moves.push_back(field);
    }
}

// Distances are taken in grid units, so a board stretched wide does not favour one direction.
// Returns null when the list has no live square.
std::shared_ptr<CKnightField> CKnightMinigame::FindNearestField(const vec2& point, const FieldList& fields) const
{
    // Taking off half a cell lets whole cell numbers stand for centres: a point at grid (2.5, 1.5)
    // becomes (2, 1) and is at distance 0 from cell (2, 1).
    const vec2 grid = TransformPoint(point, m_LocalToGrid) - vec2{0.5f, 0.5f};
    std::shared_ptr<CKnightField> nearest;
    float nearestSquared = 0.0f;
    for (const std::weak_ptr<CKnightField>& entry : fields)
    {
        std::shared_ptr<CKnightField> field = entry.lock();
        if (!field)
            continue;
        const float dx = static_cast<float>(field->GetCellX()) - grid.x;
        const float dy = static_cast<float>(field->GetCellY()) - grid.y;
        const float squared = dx * dx + dy * dy;
        // The strict comparison leaves a tie with the earlier entry. PickFigure appends the origin
        // last, so a jump target wins a tie against it.
        if (!nearest || squared < nearestSquared)
        {
            nearest = field;
            nearestSquared = squared;
        }
    }
    return nearest;
}

bool CKnightMinigame::IsBusy() const
{
    return m_Figure && m_Figure->IsFlying();
}

// Squares that have gone away do not count, and a board with no squares at all gives true.
bool CKnightMinigame::AreAllFieldsSelected() const
{
    for (const std::weak_ptr<CKnightField>& entry : m_Fields)
    {
        std::shared_ptr<CKnightField> field = entry.lock();
        if (field && !field->IsSelected())
            return false;
    }
    return true;
}

// ---- Showing and hiding ----------------------------------------------------------------------------------

void CKnightMinigame::ShowMoveTargets(const FieldList& fields, bool show, bool animate)
{
    for (const std::weak_ptr<CKnightField>& entry : fields)
    {
        std::shared_ptr<CKnightField> field = entry.lock();
        if (!field)
            continue;
        if (show)
        {
            field->ShowMoveHighlight(animate);
            continue;
        }
        // Hiding a target also takes its input away, and OnFieldClicked ignores squares without
        // input.
        field->FadeOutHighlight(CKnightField::kMoveHighlight, animate);
        field->DisableInput();
    }
}

void CKnightMinigame::DisableFields()
{
    for (const std::weak_ptr<CKnightField>& entry : m_Fields)
    {
        std::shared_ptr<CKnightField> field = entry.lock();
        if (!field)
            continue;
        field->DisableInput();
        // Selected squares keep their highlight, since it shows the progress made so far.
        if (!field->IsSelected())
            field->FadeOutHighlight(CKnightField::kSelectHighlight, false);
    }
}

// Undoes the append made by PickFigure: with targets A and B and origin O, the list A, B, O is cut
// back to A, B. Cutting at the first match also drops a second copy of the origin if an earlier
// pick left one. Call it while m_Origin is still set, otherwise it does nothing.
void CKnightMinigame::RestoreMoveTargets()
{
    // Without this check a null origin would equal the first expired entry, and the list would be
    // cut there.
    if (!m_Origin)
        return;
    for (size_t i = 0; i < m_MoveTargets.size(); ++i)
    {
        if (m_MoveTargets[i].lock() == m_Origin)
        {
            m_MoveTargets.resize(i);
            return;
        }
    }
}

// Needs m_Figure to be set; the callers make sure of it. The list is rebuilt from the squares
// attached at this moment.
void CKnightMinigame::ShowFigureTargets()
{
    CollectKnightMoves({m_Figure->GetCellX(), m_Figure->GetCellY()}, m_MoveTargets);
    ShowMoveTargets(m_MoveTargets, true, true);
    m_Figure->EnableInput();
}

void CKnightMinigame::PlaySoundField(const std::string& sound)
{
    if (!sound.empty())
        PlayGameSound(sound);
}

// ---- The move --------------------------------------------------------------------------------------------

void CKnightMinigame::PickFigure(const std::shared_ptr<CKnightFigure>& figure, bool silent)
{
    // Only a running game moves its knight: after a skip or the last move the board is done.
    if (!figure || figure != m_Figure || !IsRunning())
        return;
    m_Origin = FieldAt({figure->GetCellX(), figure->GetCellY()});
    // The origin joins the targets so that the knight can be put back on its own square. If its
    // cell has no square, there is no origin and nothing is appended.
    if (m_Origin)
        m_MoveTargets.push_back(m_Origin);
    m_PendingTarget = FindNearestField(figure->GetPosition(), m_MoveTargets);
    if (m_PendingTarget)
        m_PendingTarget->ShowFocusHighlight(true);
    figure->StartHighlight(false);
    if (!silent)
        PlaySoundField(m_PickFigureSound);
}

// Runs during a drag and keeps the pending target at the allowed square nearest to the knight.
// Focus highlights change only when that square changes, so they do not restart on each report.
void CKnightMinigame::OnFigureDragged(const std::shared_ptr<CKnightFigure>& figure,
                                      const std::shared_ptr<CWidget>& underPointer)
{
    if (!figure || figure != m_Figure)
        return;
    std::shared_ptr<CKnightField> nearest = FindNearestField(figure->GetPosition(), m_MoveTargets);
    // Any square under the pointer lights the knight, whether or not it is an allowed target.
    if (DynamicCast<CKnightField>(underPointer))
        figure->StartHighlight(false);
    else
        figure->EndHighlighter(false);
    if (nearest == m_PendingTarget)
        return;
    if (m_PendingTarget)
        m_PendingTarget->FadeOutHighlight(CKnightField::kFocusHighlight, true);
    m_PendingTarget = nearest;
    if (m_PendingTarget)
        m_PendingTarget->ShowFocusHighlight(true);
}

// Called twice for a move. With start true it only launches the flight towards m_PendingTarget;
// with start false, after the landing, it updates the cell, the selection, the targets and the
// sounds.
void CKnightMinigame::MoveFigure(const std::shared_ptr<CKnightFigure>& figure, bool start)
{
    if (!figure || figure != m_Figure || !m_PendingTarget)
        return;
    if (start)
    {
        const vec2 from = figure->GetPosition();
        const vec2 to = m_PendingTarget->GetPosition();
        const float distance = std::hypot(to.x - from.x, to.y - from.y);
        // The flight is timed to end together with the knight's highlight: over 100 units, an
        // ending time of 0.5 gives speed 200. An ending time of 0 uses the plain 0.2 seconds,
        // giving 500, and a negative one falls back to the fixed speed.
        const float shrink = figure->GetHighlighterEndingTime();
        float speed = kFallbackSpeed;
        if (shrink == 0.0f)
            speed = distance / kPlainFlightSeconds;
        else if (shrink > 0.0f)
            speed = distance / shrink;
        figure->StartFlight(from, to, speed, false, CObject2DFlight::kTypeSpeed);
        // With the pending target cleared, a flight end reported afterwards is ignored by
        // OnKnightObjectFlightEnded, so the knight keeps its cell and nothing is selected.
        if (distance <= kShortestMove)
            m_PendingTarget.reset();
        figure->EndHighlighter(false);
        figure->SetLayerDeep(CKnightFigure::kFlyingLayer);
        return;
    }
    // Held here: the steps below clear the members.
    const std::shared_ptr<CKnightField> target = m_PendingTarget;
    // Comes first, while m_Origin is still set, so that the origin is not among the targets hidden
    // below.
    RestoreMoveTargets();
    target->FadeOutHighlight(CKnightField::kFocusHighlight, true);
    figure->SetCell(target->GetCellX(), target->GetCellY());
    figure->SnapToGrid();
    figure->SetPosition(target->GetPosition());
    // Landing on the origin is not a move: the targets already shown stay valid and nothing new is
    // selected. A knight that started on a cell without a square counts as moved.
    const bool moved = m_Origin != target;
    if (moved)
    {
        // The old targets are hidden before CollectKnightMoves, which clears the list and would
        // leave their highlights and input on.
        ShowMoveTargets(m_MoveTargets, false, true);
        CollectKnightMoves({figure->GetCellX(), figure->GetCellY()}, m_MoveTargets);
        target->Select(true);
    }
    // The move is closed before FinishGame can run, so a finished board keeps no pending target or
    // origin.
    m_PendingTarget.reset();
    m_Origin.reset();
    PlaySoundField(m_MoveFigureSound);
    if (AreAllFieldsSelected())
    {
        PlaySoundField(m_SelectLastFieldSound);
        figure->DisableInput();
        FinishGame();
        return;
    }
    PlaySoundField(m_SelectFieldSound);
    // A flight that lands after a skip finished the board offers no new targets.
    if (moved && IsRunning())
        ShowMoveTargets(m_MoveTargets, true, true);
}

// Releases a picked knight at a point and returns whether a flight was started. It returns false
// when no move is in progress, when the cell has no square, or when that square is not an allowed
// target; the pending target then stays as it was.
bool CKnightMinigame::DropFigureAtPoint(const vec2& point)
{
    if (!m_Figure || !m_PendingTarget)
        return false;
    SCell cell = LocalToCell(point);
    // A cell coordinate just below 0 counts as 0, as the grab's release point rounds toward the board.
    cell.x = static_cast<int32_t>(static_cast<float>(cell.x) + 0.5f);
    // Adding a half and truncating toward zero changes -1 to -0.5 and then to 0, while 3 becomes
    // 3.5 and stays 3.
    cell.y = static_cast<int32_t>(static_cast<float>(cell.y) + 0.5f);
    std::shared_ptr<CKnightField> field = FieldAt(cell);
    if (!field)
        return false;
    // Puts the knight back on its origin so that the flight starts there and not at the release
    // point. Dropped on the origin itself, the distance is 0 and MoveFigure clears the pending
    // target.
    if (m_Origin)
        m_Figure->SetPosition(m_Origin->GetPosition());
    if (!Holds(m_MoveTargets, field.get()))
        return false;
    m_PendingTarget = field;
    MoveFigure(m_Figure, true);
    return true;
}

// The knight's cell changes only on landing, so it still names the starting square and is enough
// to put the knight back. The targets stay shown for the next try.
void CKnightMinigame::CancelFigureMove(const std::shared_ptr<CKnightFigure>& figure)
{
    if (!figure || figure != m_Figure || !m_PendingTarget)
        return;
    // Has to precede the reset of m_Origin, which it uses to find where to cut the list.
    RestoreMoveTargets();
    m_Origin.reset();
    m_PendingTarget->FadeOutHighlight(CKnightField::kFocusHighlight, true);
    m_PendingTarget.reset();
    figure->SetPosition(CellCenterToLocal({figure->GetCellX(), figure->GetCellY()}));
}

// A set m_PendingTarget means a move is already under way, and the click is dropped.
void CKnightMinigame::OnFieldClicked(const std::shared_ptr<CKnightField>& field)
{
    // Only the targets take input; a square the router would not hand a click to does nothing.
    if (!m_Figure || m_PendingTarget || !field || !field->IsInputEnabled() || !IsRunning())
        return;
    // Run for its bookkeeping: it records the origin and appends it to the targets, as a drag
    // does. The silent flag leaves out the pick sound.
    PickFigure(m_Figure, true);
    // Replaces the nearest square chosen by PickFigure with the clicked one.
    m_PendingTarget = field;
    MoveFigure(m_Figure, true);
}

// ---- Pieces and the game's life --------------------------------------------------------------------------

void CKnightMinigame::OnKnightObjectAdded(const std::shared_ptr<CKnightBaseObject>& piece)
{
    if (auto field = DynamicCast<CKnightField>(piece))
    {
        m_Fields.push_back(field);
        return;
    }
    auto figure = DynamicCast<CKnightFigure>(piece);
    // The first knight to attach is the board's knight; later ones are ignored until it is
    // removed.
    if (!figure || m_Figure)
        return;
    m_Figure = figure;
    // Input stays off until ShowFigureTargets turns it on, at once here if the game is already
    // active.
    m_Figure->DisableInput();
    if (IsActive())
        ShowFigureTargets();
}

void CKnightMinigame::OnKnightObjectRemoved(const std::shared_ptr<CKnightBaseObject>& piece)
{
    if (auto field = DynamicCast<CKnightField>(piece))
    {
        RemoveAll(m_Fields, field.get());
        // A leaving square is not held for a move: it may be gone before the move ends.
        if (m_Origin == field)
        {
            RestoreMoveTargets();
            m_Origin.reset();
        }
        // Without a pending target the flight's end changes nothing, so a knight flying to a
        // square that has left keeps its old cell.
        if (m_PendingTarget == field)
            m_PendingTarget.reset();
        RemoveAll(m_MoveTargets, field.get());
        return;
    }
    if (piece && piece == m_Figure)
    {
        // The move of a knight that left cannot end; the next knight starts from rest.
        RestoreMoveTargets();
        m_Origin.reset();
        m_PendingTarget.reset();
        m_Figure.reset();
    }
}

// Flights of other pieces, and flights whose pending target was cleared meanwhile, are ignored
// here.
void CKnightMinigame::OnKnightObjectFlightEnded(const std::shared_ptr<CKnightBaseObject>& piece)
{
    auto figure = DynamicCast<CKnightFigure>(piece);
    if (figure && figure == m_Figure && m_PendingTarget)
        MoveFigure(figure, false);
}

void CKnightMinigame::OnBoardReady(bool /*loaded*/)
{
    UpdateGridTransform();
    if (m_Figure)
        m_Figure->DisableInput();
}

void CKnightMinigame::OnPrepareGame()
{
    DisableFields();
}

// Clears the input of all squares first, then opens only those the knight can reach from its cell.
void CKnightMinigame::OnStartGame()
{
    DisableFields();
    if (m_Figure)
        ShowFigureTargets();
}

void CKnightMinigame::OnResumeGame()
{
    // A game saved while it ran comes back running: its knight stands on its cell again, and its targets
    // are those of that cell whichever order the pieces loaded in.
    if (!m_Figure)
        return;
    m_Figure->SnapToGrid();
    ShowFigureTargets();
}

void CKnightMinigame::OnEndGame()
{
    DisableFields();
}

void CKnightMinigame::OnResetGame()
{
    DisableFields();
}

void CKnightMinigame::DrawDebugShapes(const std::shared_ptr<CDebugShapes>& shapes)
{
    if (!shapes)
        return;
    const float width = GetWidth();
    const float height = GetHeight();
    shapes->SetMarkers(false);
    shapes->DrawRectangle(vec2{0.0f, 0.0f}, vec2{width, height}, kDebugBlue);
    shapes->DrawLine(vec2{width / 2.0f, 0.0f}, vec2{width / 2.0f, height}, kDebugBlue);
    shapes->DrawLine(vec2{0.0f, height / 2.0f}, vec2{width, height / 2.0f}, kDebugBlue);
    shapes->PushTransform();
    // From here to PopTransform the coordinates are cells, so whole numbers fall on the grid
    // lines.
    shapes->SetTransform(m_GridTransform);
    shapes->SetMarkers(false);
    const float columns = static_cast<float>(m_Columns);
    const float rows = static_cast<float>(m_Rows);
    // A board too large to draw line by line is outlined only.
    constexpr int32_t kMostLines = 256;
    // Both ends are included: 4 columns need 5 lines.
    for (int32_t i = 0; i <= m_Columns && i <= kMostLines; ++i)
        shapes->DrawLine(vec2{static_cast<float>(i), 0.0f}, vec2{static_cast<float>(i), rows}, kDebugRed);
    for (int32_t i = 0; i <= m_Rows && i <= kMostLines; ++i)
        shapes->DrawLine(vec2{0.0f, static_cast<float>(i)}, vec2{columns, static_cast<float>(i)}, kDebugRed);
    shapes->PopTransform();
    if (m_Figure)
        shapes->DrawCircle(m_Figure->GetPosition(), kDebugFigureRadius, kDebugRed);
    shapes->SetMarkers(true);
}

void CKnightMinigame::Update(float frameTime)
{
    CKnightBaseMinigame::Update(frameTime);
    // Empty unless the engine's debug mode is on.
    if (std::shared_ptr<CDebugShapes> shapes = CreateDebugShapes(GetSelfAs<CHierarchyObject2D>()))
        DrawDebugShapes(shapes);
}

// Reacts only to width, height, rows and columns, the four values the grid transform is built
// from.
void CKnightMinigame::OnPropertyChange(const CClassField* field)
{
    CKnightBaseMinigame::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (!s_WidthField.IsNumber(number) && !s_HeightField.IsNumber(number) && !s_ColumnsField.IsNumber(number) &&
        !s_RowsField.IsNumber(number))
        return;
    // Both counts are held to at least 1 whichever field changed, before the transform is rebuilt
    // from them. The notification reports the corrected value.
    if (m_Columns < 1)
    {
        m_Columns = 1;
        NotifyFieldChanged(s_ColumnsField);
    }
    if (m_Rows < 1)
    {
        m_Rows = 1;
        NotifyFieldChanged(s_RowsField);
    }
    UpdateGridTransform();
}

// The origin, the pending target and the knight are held by strong pointers, unlike the square
// lists, so they are released here, before the base class tears down.
void CKnightMinigame::Destroy()
{
    m_Origin.reset();
    m_PendingTarget.reset();
    m_MoveTargets.clear();
    m_Fields.clear();
    m_Figure.reset();
    CKnightBaseMinigame::Destroy();
}
} // namespace Tovra
