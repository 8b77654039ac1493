/*
 * Runs the pipe board from click to finish. A click starts a timed turn on a piece, and when the
 * turn ends the piece reports to its minigame, which marks the pieces anew by following matching
 * open sides, tints them and judges the board. A solved board fires its event and finishes at once
 * or after a delay counted in the frame update. The trace needs the grid built and the endpoints
 * found first, and it works on marks and open sides that are stored in the pieces themselves. A
 * skip uses the same turns and the same report to reach its end.
 */
#include "core/Source/Minigames/Pipes/CPipesMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/Minigames/Core/MinigameGrid.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPipesElement, 0)
TV_RTTI_IMPLEMENT(CPipesMinigame, 0)

namespace
{
// Each event name is used twice, to register the field and to fire its actions, so both uses share
// one constant and cannot drift apart.
const char* const kPipesSolvedEvent = "OnSolved";
const char* const kPipesChangedEvent = "OnPipeChanged";
// Handed to the grid building as text, so renaming the class does not change it by itself.
const char* const kPipesElementClass = "CPipesElement";
const color kPipesWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Filled during registration and compared in OnPropertyChange, so that only an edit of this field
// triggers the check of its value.
SFieldHandle s_PipesInitialRotationField;
} // namespace

// ---- CPipesElement ---------------------------------------------------------------------------------------

bool CPipesElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPipesElement;
    type->AddField(CreateField("", "Flow up", &C::m_FlowUp));
    type->AddField(CreateField("", "Flow down", &C::m_FlowDown));
    type->AddField(CreateField("", "Flow left", &C::m_FlowLeft));
    type->AddField(CreateField("", "Flow right", &C::m_FlowRight));
    type->AddField(CreateField("", "Flood animation (from up)", &C::m_FloodAnimation)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("NILO image (*.niloimage)");
    type->AddField(CreateField("", "Origin", &C::m_Origin));
    type->AddField(CreateField("", "Outflow", &C::m_Outflow));
    type->AddField(CreateField("", "loaded_from_save", &C::m_LoadedFromSave)) | FieldFlags(kFieldReadOnly);
    // The designed angle and the quarter turns made from it are separate fields: the angle shown
    // at rest is the first plus the second times a quarter turn.
    s_PipesInitialRotationField.Set(type->AddField(CreateField("", "initial_rotation", &C::m_InitialRotation)) |
                                    FieldFlags(kFieldReadOnly));
    type->AddField(CreateField("", "rotation_state", &C::m_RotationState)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Is fixed", &C::m_IsFixed)) |
        FieldDescription("If set, orientation of this element will not be randomized.");
    return true;
}

std::shared_ptr<CPipesMinigame> CPipesElement::GetMinigame()
{
    return FindCachedAncestor(*this, m_Minigame);
}

void CPipesElement::SetFlows(bool up, bool down, bool left, bool right)
{
    m_FlowUp = up;
    m_FlowDown = down;
    m_FlowLeft = left;
    m_FlowRight = right;
}

// Each quarter turn brings the side that was open to the left up, the upper one right, and so on.
bool CPipesElement::HasFlowUp() const
{
    // Indexed by the turn state. A piece designed open only to the left answers true here at state
    // 1, since flows[1] is m_FlowLeft, and false at state 0.
    const bool flows[4] = {m_FlowUp, m_FlowLeft, m_FlowDown, m_FlowRight};
    return m_RotationState >= 0 && m_RotationState < 4 && flows[m_RotationState];
}

bool CPipesElement::HasFlowDown() const
{
    // The same clockwise shift as above: at state 1 the side designed as right faces down. The
    // four tables must agree, or a piece would open on sides its picture does not show.
    const bool flows[4] = {m_FlowDown, m_FlowRight, m_FlowUp, m_FlowLeft};
    return m_RotationState >= 0 && m_RotationState < 4 && flows[m_RotationState];
}

bool CPipesElement::HasFlowLeft() const
{
    const bool flows[4] = {m_FlowLeft, m_FlowDown, m_FlowRight, m_FlowUp};
    return m_RotationState >= 0 && m_RotationState < 4 && flows[m_RotationState];
}

bool CPipesElement::HasFlowRight() const
{
    const bool flows[4] = {m_FlowRight, m_FlowUp, m_FlowLeft, m_FlowDown};
    return m_RotationState >= 0 && m_RotationState < 4 && flows[m_RotationState];
}

// Packs the turned sides so that the trace can test a neighbour with one mask. A straight pipe
// designed open up and down gives 1 | 2 = 3 at state 0 and 4 | 8 = 12 at state 1.
uint8_t CPipesElement::GetOpenSides() const
{
    return static_cast<uint8_t>((HasFlowUp() ? kOpenUp : 0) | (HasFlowDown() ? kOpenDown : 0) |
                                (HasFlowLeft() ? kOpenLeft : 0) | (HasFlowRight() ? kOpenRight : 0));
}

// Only sets the turn up: a timer of 0 makes IsTurning true, and Update then moves the angle. The
// state changes here at once, ahead of the picture, while the board is traced again only when the
// turn ends.
void CPipesElement::StartRotation()
{
    if (m_IsFixed)
        return;
    m_TurnTimer = 0.0f;
    m_StartAngle = GetRotation();
    // State 3 goes round to 0, and so does a state outside the range, which brings such a piece
    // back to a valid one.
    m_RotationState = (m_RotationState >= 0 && m_RotationState < 3) ? m_RotationState + 1 : 0;
    m_TargetAngle = static_cast<float>(m_RotationState) * kQuarterTurn + m_InitialRotation;
    // Keeps the turn from running backwards when the state goes round. With a designed angle of 0,
    // the click at state 3 starts at about 4.712 and aims at 0; adding a full turn makes the
    // target 6.283.
    if (m_TargetAngle < m_StartAngle)
        m_TargetAngle += kTwoPi;
}

// A piece already at its designed angle gets a turn as well, one with no visible movement. Its end
// still calls PipeChanged, which SkipGame relies on to notice the last piece.
void CPipesElement::RotateToSolution()
{
    m_TurnTimer = 0.0f;
    m_StartAngle = GetRotation();
    m_RotationState = 0;
    m_TargetAngle = m_InitialRotation;
}

void CPipesElement::UpdateColor()
{
    const std::shared_ptr<CPipesMinigame> minigame = GetMinigame();
    UpdateColor(minigame.get());
}

void CPipesElement::UpdateColor(const CPipesMinigame* minigame)
{
    // Reached is tested before leaking, so a piece the water did not get to stays white.
    const color& tint = minigame == nullptr || !m_Reached ? kPipesWhite
                        : m_Leaking                      ? minigame->GetBadColor()
                                                         : minigame->GetGoodColor();
    // Every board update tints every piece: one whose tint stays is not made to redraw.
    const color& current = GetColor();
    if (current.r != tint.r || current.g != tint.g || current.b != tint.b || current.a != tint.a)
        SetColor(tint);
}

void CPipesElement::DrawRotation()
{
    // For a draw of 0 or more, f lies from 0 to 0.9999, so the cast gives states 0 to 3. A
    // remainder of 7499 gives 2.9996 and state 2; 7500 gives state 3. State 0 is possible, so a
    // piece can be drawn in its designed position.
    const float f = static_cast<float>(static_cast<double>(NiloRand() % 10000) / 10000.0);
    m_RotationState = static_cast<int32_t>(f * 4.0f);
    SetRotation(static_cast<float>(m_RotationState) * kQuarterTurn + m_InitialRotation);
}

void CPipesElement::EndTurn(bool wrap)
{
    // Must come before PipeChanged below: the minigame asks there whether any piece is still
    // turning, and this one would otherwise count itself and hold up the end of a skip.
    m_TurnTimer = -1.0f;
    if (m_HighlighterOn)
    {
        EndHighlighter(false);
        m_HighlighterOn = false;
    }
    // Takes back the full turn StartRotation may have added, so 6.283 becomes 0 and the angle does
    // not grow with each round of clicks.
    if (wrap && m_TargetAngle >= kTwoPi)
        m_TargetAngle -= kTwoPi;
    SetRotation(m_TargetAngle);
    if (const std::shared_ptr<CPipesMinigame> minigame = GetMinigame())
        minigame->PipeChanged();
}

void CPipesElement::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    if (!IsTurning())
        return;
    // A frame time of no number counts as none; the turn still ends on the next real frame.
    if (std::isfinite(frameTime) && frameTime > 0.0f)
        m_TurnTimer += frameTime;
    const std::shared_ptr<CPipesMinigame> minigame = GetMinigame();
    // A piece with no minigame above it still turns, in half a second.
    const float duration = minigame ? minigame->GetRotationTime() : 0.5f;
    // Written so that a duration of none or of no number ends the turn at once.
    if (!(m_TurnTimer < duration))
    {
        EndTurn(true);
        return;
    }
    // Reached only by a turn that lasts beyond this frame, so one that ends in its first update
    // does not start the highlighter. The flag lets EndTurn stop just what was started here.
    if (minigame && minigame->UsesWidgetHighlighter() && !m_HighlighterOn)
    {
        StartHighlight(false);
        m_HighlighterOn = true;
    }
    // The curve runs from 0 to the duration, and the division scales it to 0 to 1; the outer
    // points 0.02 beyond the ends soften start and stop. Halfway through the time the piece is
    // halfway through its angle. The duration is above 0 here, because the test before it has
    // ended other turns.
    const float eased =
        CatmullRomInterpolate(-0.02f, 0.0f, duration, duration + 0.02f, m_TurnTimer / duration) / duration;
    SetRotation(m_StartAngle + (m_TargetAngle - m_StartAngle) * eased);
}

void CPipesElement::FastForward()
{
    CMinigameObject::FastForward();
    if (IsTurning())
        EndTurn(false);
}

bool CPipesElement::IsAnimating(float& remaining)
{
    if (IsTurning())
        return true;
    return CMinigameObject::IsAnimating(remaining);
}

void CPipesElement::SanitizeInitialRotation()
{
    // Every turn's target is measured from it: a value of no number would turn the piece to no angle.
    if (!std::isfinite(m_InitialRotation))
        m_InitialRotation = 0.0f;
}

void CPipesElement::OnLoad()
{
    CMinigameObject::OnLoad();
    SanitizeInitialRotation();
    // With the flag set, the stored designed angle and state are kept. Taking the current angle as
    // the designed one again would make a shuffled position the solution.
    if ((m_pHierarchy != nullptr && m_pHierarchy->IsDataOnly()) || m_LoadedFromSave)
        return;
    // Must be read before DrawRotation, which overwrites the piece's angle and builds the new one
    // on this value.
    m_InitialRotation = std::isfinite(GetRotation()) ? GetRotation() : 0.0f;
    if (!m_IsFixed)
        DrawRotation();
    m_LoadedFromSave = true;
}

void CPipesElement::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    if (s_PipesInitialRotationField.Is(field))
        SanitizeInitialRotation();
}

void CPipesElement::FireClickEvents(int32_t kind, const vec2& position)
{
    CMinigameObject::FireClickEvents(kind, position);
    const std::shared_ptr<CPipesMinigame> minigame = GetMinigame();
    // Clicks stop counting once the solved board waits for its finish, so the solution cannot be
    // turned apart during the delay.
    if (!minigame || !minigame->IsRunning() || minigame->IsFinishPending())
        return;
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor; cursor && !cursor->GetCurrentCursor().visible)
        return;
    // A click during a turn is dropped, not queued.
    if ((kind != CLICK_LEFT && kind != CLICK_TOUCH) || IsTurning())
        return;
    StartRotation();
}

// ---- CPipesMinigame --------------------------------------------------------------------------------------

bool CPipesMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPipesMinigame;
    type->AddField(CreateField("", "Bad pipe color", &C::m_BadColor)) |
        FieldDescription("Tint of a reached pipe that leaks.");
    type->AddField(CreateField("", "Good pipes color", &C::m_GoodColor)) |
        FieldDescription("Tint of a reached pipe that does not leak.");
    type->AddField(CreateField("", "Rotation time", &C::m_RotationTime)) |
        FieldDescription("Time of pipe rotation animation");
    type->AddField(CreateField("", "Keep colors on finish", &C::m_KeepColorsOnFinish)) |
        FieldDescription("When not set, the tints are cleared once the puzzle is solved.");
    type->AddField(CreateField("", "Finish delay", &C::m_FinishDelay)) |
        FieldDescription("Time between 'solved' and 'finished' events.");
    type->AddField(CreateField("", "Uses Widget Highlighter", &C::m_UseWidgetHighlighter)) |
        FieldDescription("A turning pipe runs the widget highlighter while it turns.");
    type->AddField(CreateField("", "Show progress both ways", &C::m_ShowProgressBothWays)) |
        FieldDescription("If set, pipes will highlight with good/bad color from both the origin and the outflow.");
    type->AddField(SetFieldFlags(CreateField("Events", kPipesSolvedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kPipesChangedEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CPipesMinigame::BuildGrid(const std::string& className, float tolerance)
{
    BuildObjectGrid(*this, className, tolerance, m_Board);
    for (size_t row = 0; row < m_Board.size(); ++row)
        for (size_t column = 0; column < m_Board[row].size(); ++column)
            if (CPipesElement* piece = m_Board[row][column].get())
            {
                // Lets the trace find a piece's neighbours without searching the board. The pair
                // holds only until the next building, so the two must be refreshed together.
                piece->m_Row = static_cast<int32_t>(row);
                piece->m_Column = static_cast<int32_t>(column);
            }
}

// Reads the board, so it must follow BuildGrid. If several pieces carry the same mark, the last
// one row by row wins; a piece marked as both counts as the origin only.
void CPipesMinigame::FindEndpoints()
{
    m_Origin.reset();
    m_Outflow.reset();
    for (const auto& row : m_Board)
        for (const std::shared_ptr<CPipesElement>& piece : row)
        {
            if (!piece)
                continue;
            if (piece->IsOrigin())
                m_Origin = piece;
            else if (piece->IsOutflow())
                m_Outflow = piece;
        }
}

// The result is x then y: a piece in row 2, column 1 gives (1, 2). A null piece is refused so that
// it does not match an empty cell.
vec2 CPipesMinigame::FindObjectInGrid(const Board& board, const CPipesElement* piece)
{
    for (size_t row = 0; row < board.size(); ++row)
        for (size_t column = 0; column < board[row].size(); ++column)
            if (piece != nullptr && board[row][column].get() == piece)
                return vec2{static_cast<float>(column), static_cast<float>(row)};
    return vec2{-1.0f, -1.0f};
}

void CPipesMinigame::TraceFlow(const std::shared_ptr<CPipesElement>& start)
{
    if (!start)
        return;
    m_TraceStack.clear();
    m_TraceStack.push_back(start.get());
    while (!m_TraceStack.empty())
    {
        CPipesElement* piece = m_TraceStack.back();
        m_TraceStack.pop_back();
        // A piece can be pushed by several neighbours before it is taken off the stack. This test
        // drops the repeats and lets pipes laid in a ring come to an end.
        if (piece == nullptr || piece->m_Visited)
            continue;
        piece->m_Reached = true;
        piece->m_Visited = true;
        // The cell the board building stored in the piece, trusted only while the board still holds it there.
        const int32_t r = piece->m_Row;
        const int32_t c = piece->m_Column;
        if (CellAt(r, c) != piece)
            continue;
        // The sides were read once for the whole trace (UpdateFlow's first pass).
        const uint8_t open = piece->m_OpenSides;
        CPipesElement* left = (open & CPipesElement::kOpenLeft) ? CellAt(r, c - 1) : nullptr;
        CPipesElement* right = (open & CPipesElement::kOpenRight) ? CellAt(r, c + 1) : nullptr;
        CPipesElement* up = (open & CPipesElement::kOpenUp) ? CellAt(r - 1, c) : nullptr;
        CPipesElement* down = (open & CPipesElement::kOpenDown) ? CellAt(r + 1, c) : nullptr;
        // An open side leaks at the board's edge, at an empty cell, or at a neighbour closed
        // toward it. A piece open to the right beside one open only up and down leaks, though its
        // other sides may fit.
        const bool leaks =
            ((open & CPipesElement::kOpenLeft) && (left == nullptr || !(left->m_OpenSides & CPipesElement::kOpenRight))) ||
            ((open & CPipesElement::kOpenRight) && (right == nullptr || !(right->m_OpenSides & CPipesElement::kOpenLeft))) ||
            ((open & CPipesElement::kOpenUp) && (up == nullptr || !(up->m_OpenSides & CPipesElement::kOpenDown))) ||
            ((open & CPipesElement::kOpenDown) && (down == nullptr || !(down->m_OpenSides & CPipesElement::kOpenUp)));
        if (leaks)
        {
            // The water stops at a leak: the neighbours are not pushed, not even those that match,
            // and stay unreached unless another way leads to them.
            piece->m_Leaking = true;
            continue;
        }
        // Pushed last first, so that the water goes left, right, up, down as a recursive walk would.
        if (down != nullptr)
            m_TraceStack.push_back(down);
        if (up != nullptr)
            m_TraceStack.push_back(up);
        if (right != nullptr)
            m_TraceStack.push_back(right);
        if (left != nullptr)
            m_TraceStack.push_back(left);
    }
}

void CPipesMinigame::UpdateFlow()
{
    // All pieces are cleared and read before the trace starts, since it looks at the sides of
    // neighbours it has not visited yet.
    for (const auto& row : m_Board)
        for (const std::shared_ptr<CPipesElement>& piece : row)
            if (piece)
            {
                piece->m_Reached = piece->m_Leaking = piece->m_Visited = false;
                piece->m_OpenSides = piece->GetOpenSides();
            }
    TraceFlow(m_Origin.lock());
    const std::shared_ptr<CPipesElement> outflow = m_Outflow.lock();
    // The marks are not cleared between the two traces, so the second one skips pieces the first
    // has walked.
    if (m_ShowProgressBothWays)
        TraceFlow(outflow);
    bool allGood = true;
    for (const auto& row : m_Board)
        for (const std::shared_ptr<CPipesElement>& piece : row)
            if (piece)
            {
                // One reached piece that leaks spoils the whole board, even on a side branch away
                // from the outflow.
                allGood = allGood && !(piece->m_Reached && piece->m_Leaking);
                piece->UpdateColor(this);
            }
    m_Solved = outflow && outflow->m_Visited && allGood;
    // A board already solved and waiting for its finish tells of it once.
    if (!m_Solved || m_FinishPending || IsFinished())
        return;
    // Must run before the tints are cleared below, which also wipes the m_Reached marks that pick
    // the pieces to flood.
    for (const auto& row : m_Board)
        for (const std::shared_ptr<CPipesElement>& piece : row)
            if (piece && piece->m_Reached && !piece->GetFloodAnimation().empty())
            {
                piece->SetTexture(piece->GetFloodAnimation());
                piece->Play();
            }
    if (!m_KeepColorsOnFinish)
        for (const auto& row : m_Board)
            for (const std::shared_ptr<CPipesElement>& piece : row)
                if (piece)
                {
                    piece->m_Reached = piece->m_Leaking = piece->m_Visited = false;
                    piece->UpdateColor(this);
                }
    FireActions(kPipesSolvedEvent);
    if (m_FinishDelay > 0.0f)
    {
        m_FinishTimer = 0.0f;
        m_FinishPending = true;
    }
    else
    {
        m_FinishPending = false;
        FinishGame();
    }
}

bool CPipesMinigame::IsAnyPieceTurning() const
{
    for (const auto& row : m_Board)
        for (const std::shared_ptr<CPipesElement>& piece : row)
            if (piece && piece->IsTurning())
                return true;
    return false;
}

void CPipesMinigame::PipeChanged()
{
    if (!IsRunning())
        return;
    UpdateFlow();
    FireActions(kPipesChangedEvent);
    // A skip whose designed layout does not solve the board still ends once its last turn is over.
    if (m_SkipTurning && !m_FinishPending && !IsFinished() && !IsAnyPieceTurning())
        FinishGame();
}

bool CPipesMinigame::IsAnimating(float& remaining)
{
    if (m_FinishPending)
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CPipesMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    if (!m_FinishPending)
        return;
    m_FinishPending = false;
    FinishGame();
}

void CPipesMinigame::Update(float frameTime)
{
    // The wait counts from the frame after the solving one: the pieces' turns end inside the base update.
    const bool wasPending = m_FinishPending;
    CBaseMinigame::Update(frameTime);
    // The second test covers a wait that ended during the base update, so the game is not finished
    // twice.
    if (!wasPending || !m_FinishPending)
        return;
    if (std::isfinite(frameTime))
        m_FinishTimer += frameTime;
    // Written so that a delay of no number finishes too.
    if (!(m_FinishTimer <= m_FinishDelay))
    {
        m_FinishPending = false;
        FinishGame();
    }
}

void CPipesMinigame::Destroy()
{
    CBaseMinigame::Destroy();
    // The board holds shared ownership of its pieces, so clearing it lets them go; the endpoints
    // are weak and keep nothing alive.
    m_Board.clear();
}

void CPipesMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    BuildGrid(kPipesElementClass, kGridTolerance);
    FindEndpoints();
    if (!IsFirstTimeStarted())
        UpdateFlow();
}

void CPipesMinigame::StartGame()
{
    CBaseMinigame::StartGame();
    m_SkipTurning = false;
    // Built again at the start, so the grid follows where the pieces stand now and not where they
    // stood at load.
    BuildGrid(kPipesElementClass, kGridTolerance);
    FindEndpoints();
    UpdateFlow();
}

void CPipesMinigame::SkipGame()
{
    bool turning = false;
    for (const auto& row : m_Board)
        for (const std::shared_ptr<CPipesElement>& piece : row)
            if (piece)
            {
                piece->RotateToSolution();
                turning = true;
            }
    // With no piece on the board no turn would ever end and report, so the game finishes directly.
    if (!turning)
    {
        FinishGame();
        return;
    }
    // From here the end comes through PipeChanged: a designed layout that solves the board takes
    // the usual solved path with its delay, and any other finishes with the last turn.
    m_SkipTurning = true;
    KeepSkipUntilFinish();
}

void CPipesMinigame::ResetGame()
{
    for (const auto& row : m_Board)
        for (const std::shared_ptr<CPipesElement>& piece : row)
            if (piece && !piece->IsFixed())
                piece->DrawRotation();
    // Called once after all the draws, so the trace sees the complete new layout and the change
    // event fires once, not once per piece.
    PipeChanged();
}
} // namespace Tovra
