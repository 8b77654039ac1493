/*
 * Runs a grid of picture pieces, where the board keeps the rules and a piece handles its own slide
 * and shown half. Scripted texts become entries of m_Queue; Update takes one entry a frame while
 * nothing moves and hands it to Shift, which renumbers a line and places or slides its pieces.
 * Frames at rest check the required cells and may finish the game. Grid numbers change when a
 * slide begins and positions follow later, so lookups by position need a board at rest. Loading
 * collects pieces already in the scene first and builds a random board only when their count does
 * not fit the grid.
 */
#include "core/Source/Minigames/MinigamesPart2/CPortalMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPortalPiece, 0)
TV_RTTI_IMPLEMENT(CPortalMinigame, 0)

// ---- CPortalPiece ------------------------------------------------------------------------------------------

bool CPortalPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterGridPieceFields<CPortalPiece>(type);
    return true;
}

// Also sets the target, so a Land or Update that comes later has no old destination to return to.
// Calling it in mid-slide cancels the slide.
void CPortalPiece::PutAt(const vec2& point)
{
    m_Target = point;
    SetPosition(point);
    m_Moving = false;
}

void CPortalPiece::MoveTo(const vec2& point)
{
    if (GetPosition() == point)
    {
        m_Moving = false;
        return;
    }
    // The left half is shown during the slide; CheckRequiredPositions turns the piece to side 1
    // again once it rests on a required cell.
    SetSide(0);
    m_Target = point;
    m_Moving = true;
    // A resting piece is passed over by the frames, so without this the slide would never be
    // stepped.
    ClearFrameIdle();
}

void CPortalPiece::Land()
{
    if (!m_Moving)
        return;
    SetPosition(m_Target);
    m_Moving = false;
}

// Works out the texture part for the side from the two-sided flag, so the flag has to be set
// before this call. The part is kept as pending until the image takes it.
void CPortalPiece::SetSide(uint8_t side)
{
    m_Side = side;
    m_Area = PieceSideRect(m_GfxChanges, side);
    m_AreaPending = true;
    ApplyArea();
    // Still pending means the image was not ready; the piece must get its updates until ApplyArea
    // succeeds.
    if (m_AreaPending)
        ClearFrameIdle();
}

void CPortalPiece::ApplyArea()
{
    if (m_AreaPending && ShowPieceArea(*this, m_Area))
        m_AreaPending = false;
}

// A new texture starts on side 0 again, so callers that want the other half must call SetSide
// after this, not before.
void CPortalPiece::SetTexture(const std::string& name)
{
    CPanel::SetTexture(name);
    SetSide(0);
}

void CPortalPiece::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // The panel makes its image when its texture first loads: the shown half follows it there.
    ApplyArea();
    // The step reports arrival, which ends the move. The speed is fixed, so a slide over a wider
    // cell takes longer.
    if (m_Moving)
        m_Moving = !StepPieceToTarget(*this, m_Target, kSpeed, frameTime);
}

const CHierarchyObject* CPortalPiece::UpdateIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CPortalPiece* const s_Reference = new CPortalPiece();
    return s_Reference;
}

// Both a slide and a texture part not yet shown need Update; leaving either out of this test would
// freeze it half done.
bool CPortalPiece::IsOwnUpdateIdle()
{
    return CPanel::IsOwnUpdateIdle() && !m_Moving && !m_AreaPending;
}

void CPortalPiece::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CPanel::Initialize(hierarchy);
    SetEditorHidden(true);
}

void CPortalPiece::OnLoad()
{
    CPanel::OnLoad();
    // Applies the stored side anew, since the area is derived from the side and the two-sided
    // flag, which loading may have changed.
    SetSide(m_Side);
}

// ---- CPortalMinigame ---------------------------------------------------------------------------------------

namespace
{
// Filled by RegisterMembers and compared in OnPropertyChange, to tell a change that needs a new
// board from one that only moves pieces.
SFieldHandle s_ColumnsField;
SFieldHandle s_RowsField;
SFieldHandle s_SpaceField;
} // namespace

bool CPortalMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CPortalMinigame;
    type->AddField(CreateVectorField("", "Pieces Textures", &C::m_Textures)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateVectorField("", "Required Positions", &C::m_RequiredEntries));
    type->AddField(CreateField("", "Two sided pieces", &C::m_TwoSided));
    type->AddField(CreateField("", "Relief Image", &C::m_ReliefImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) | FieldDescription("");
    s_ColumnsField.Set(type->AddField(CreateField("", "Horizontal Pieces", &C::m_Columns)));
    s_RowsField.Set(type->AddField(CreateField("", "Vertical Pieces", &C::m_Rows)));
    s_SpaceField.Set(type->AddField(CreateField("", "Space", &C::m_Space)));
    type->AddField(CreateField("", "Move Animation", &C::m_MoveAnimation));
    type->AddField(CreateField("", "Auto Feedback", &C::m_AutoFeedback));
    type->AddField(CreateField("", "Finished", &C::m_MarkedFinished)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Save String", &C::m_SaveString)) | FieldFlags(kFieldReadOnly);
    type->AddFunction(CreateFunction("ReceiveCustomValue", &C::ReceiveCustomValue));
    return true;
}

// Zero for a grid without columns, which avoids the division; callers that divide by the cell size
// test for that themselves.
float CPortalMinigame::CellWidth() const
{
    return m_Columns > 0 ? GetWidth() / static_cast<float>(m_Columns) : 0.0f;
}

float CPortalMinigame::CellHeight() const
{
    return m_Rows > 0 ? GetHeight() / static_cast<float>(m_Rows) : 0.0f;
}

// The gap is split evenly on both sides of a piece. With a width of 400, 4 columns and a space of
// 2, a cell is 100 wide, the piece 98, and column 1 starts at 1 * 100 + 1 = 101.
vec2 CPortalMinigame::CellPosition(int32_t x, int32_t y) const
{
    const float half = static_cast<float>(m_Space) * 0.5f;
    return vec2{static_cast<float>(x) * CellWidth() + half, static_cast<float>(y) * CellHeight() + half};
}

int32_t CPortalMinigame::RandomPieceType() const
{
    if (m_Textures.empty())
        return 0;
    // The cast to unsigned keeps the remainder from being negative, so the result is a valid index
    // into m_Textures.
    return static_cast<int32_t>(static_cast<uint32_t>(NiloRand()) % m_Textures.size());
}

// The type is the index of the first equal name, so a texture listed twice yields the lower type.
// An unknown name falls back to 0.
int32_t CPortalMinigame::TypeFromTexture(const std::string& name) const
{
    const auto found = std::find(m_Textures.begin(), m_Textures.end(), name);
    return found == m_Textures.end() ? 0 : static_cast<int32_t>(found - m_Textures.begin());
}

std::string CPortalMinigame::GetPieceTexture(int32_t type) const
{
    // A negative type becomes a huge unsigned number and fails the same test as one past the end,
    // giving an empty name.
    return static_cast<uint32_t>(type) < m_Textures.size() ? m_Textures[static_cast<size_t>(type)] : std::string();
}

// Makes one piece as a child of the minigame, for a board cell or as a spare. Returns null without
// a hierarchy or when the object cannot be made, and callers must test for it.
std::shared_ptr<CPortalPiece> CPortalMinigame::CreatePiece(int32_t x, int32_t y, int32_t type)
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CPortalPiece> piece =
        DynamicCast<CPortalPiece>(hierarchy->CreateObject("PortalPiece", CPortalPiece::GetStaticTypeInfo(),
                                                          GetSelfAs<CHierarchyObject>()));
    if (!piece)
        return nullptr;
    piece->SetGridX(x);
    piece->SetGridY(y);
    // Goes before SetTexture, which calculates the shown half from this flag.
    piece->SetTwoSides(m_TwoSided);
    piece->SetWidth(CellWidth() - static_cast<float>(m_Space));
    piece->SetHeight(CellHeight() - static_cast<float>(m_Space));
    piece->SetType(type);
    piece->SetTexture(GetPieceTexture(type));
    piece->SetNoInput(true);
    piece->SetColor(GetColorAbsolute());
    piece->SetVisible(IsVisible());
    piece->PutAt(CellPosition(x, y));
    return piece;
}

// Does nothing while pieces exist or the game is marked finished, so a rebuild has to call
// DestroyPieces first. The product is taken in 64 bits, because two large 32-bit sizes could
// overflow before the limit is tested.
void CPortalMinigame::CreateBoard()
{
    if (m_MarkedFinished || !m_Pieces.empty() || m_Rows < 1 || m_Columns < 1)
        return;
    // A board too large to play is not built (a saved or edited count past any screen's).
    const int64_t count = static_cast<int64_t>(m_Columns) * m_Rows;
    if (count > kMostPieces)
    {
        TV_LOG_ERROR(1, "Portal board too large in %s", GetName().c_str());
        return;
    }
    std::vector<int32_t> types;
    types.reserve(static_cast<size_t>(count));
    // Each texture is used once before random ones fill the rest: 12 cells and 5 textures give
    // types 0 to 4 and then 7 random ones. With more textures than cells the last ones stay out.
    for (int64_t i = 0; i < count; ++i)
        types.push_back(static_cast<size_t>(i) < m_Textures.size() ? static_cast<int32_t>(i) : RandomPieceType());
    // Shuffles in place: each pass draws from the first c entries, which are not drawn yet, and
    // moves the drawn one to the end. {0, 1, 2} with draws 0, 1, 0 becomes {1, 2, 0}, then {1, 0,
    // 2}, then {0, 2, 1}.
    for (size_t c = types.size(); c >= 1; --c)
    {
        const size_t r = static_cast<size_t>(static_cast<uint32_t>(NiloRand())) % c;
        const int32_t moved = types[r];
        types.erase(types.begin() + static_cast<std::ptrdiff_t>(r));
        types.push_back(moved);
    }
    size_t next = 0;
    for (int32_t y = 0; y < m_Rows; ++y)
    {
        for (int32_t x = 0; x < m_Columns; ++x)
        {
            if (std::shared_ptr<CPortalPiece> piece = CreatePiece(x, y, types[next++]))
                m_Pieces.push_back(piece);
        }
    }
}

// Rebuilds both lists from the objects below the minigame. The type is derived again from the
// texture name, and the fake flag decides whether a piece belongs to the board or to the spares.
void CPortalMinigame::CollectPieces()
{
    m_Spares.clear();
    m_Pieces.clear();
    std::vector<std::shared_ptr<CPortalPiece>> found;
    CollectDescendants<CPortalPiece>(this, found);
    for (const std::shared_ptr<CPortalPiece>& piece : found)
    {
        piece->SetType(TypeFromTexture(piece->GetTextureName()));
        (piece->IsFake() ? m_Spares : m_Pieces).push_back(piece);
        piece->SetTwoSides(m_TwoSided);
        // The board is the portal's to be pressed: a piece laid out in the document (or saved) without the
        // flag took the press under the pointer itself, and the click never reached the board.
        piece->SetNoInput(true);
    }
}

void CPortalMinigame::DestroyPieces()
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    for (const std::shared_ptr<CPortalPiece>& piece : m_Pieces)
    {
        if (hierarchy != nullptr)
            hierarchy->DestroyObject(piece);
    }
    m_Pieces.clear();
}

// Places pieces by their grid numbers, not by where they stand, so a slide in progress ends at its
// final cell.
void CPortalMinigame::RelayoutPieces()
{
    if (m_Pieces.empty() || m_Columns < 1 || m_Rows < 1)
        return;
    const float cw = CellWidth();
    const float ch = CellHeight();
    for (const std::shared_ptr<CPortalPiece>& piece : m_Pieces)
    {
        piece->SetWidth(cw - static_cast<float>(m_Space));
        piece->SetHeight(ch - static_cast<float>(m_Space));
        piece->SetGridSize(cw, ch);
        piece->PutAt(CellPosition(piece->GetGridX(), piece->GetGridY()));
    }
}

// Looks up by grid number, where -1 matches any column or row; the first match in m_Pieces is
// returned. During a slide the numbers already name the cell the piece is heading for.
std::shared_ptr<CPortalPiece> CPortalMinigame::FindPiece(int32_t x, int32_t y) const
{
    for (const std::shared_ptr<CPortalPiece>& piece : m_Pieces)
    {
        if ((x == -1 || piece->GetGridX() == x) && (y == -1 || piece->GetGridY() == y))
            return piece;
    }
    return nullptr;
}

// Looks up by where a piece stands and skips those that move. With cells 100 wide, a piece at 101
// gives trunc(1.01 + 0.25) = 1, and one at 80 gives trunc(1.05) = 1 as well.
std::shared_ptr<CPortalPiece> CPortalMinigame::FindPieceByGridPosition(int32_t x, int32_t y) const
{
    const float cw = CellWidth();
    const float ch = CellHeight();
    if (m_Columns < 1 || m_Rows < 1 || !(cw > 0.0f) || !(ch > 0.0f))
        return nullptr;
    for (const std::shared_ptr<CPortalPiece>& piece : m_Pieces)
    {
        if (piece->IsMoving())
            continue;
        // A quarter cell of allowance, so a piece a little off its corner still counts as there.
        const float cellX = std::trunc(piece->GetPosition().x / cw + 0.25f);
        const float cellY = std::trunc(piece->GetPosition().y / ch + 0.25f);
        if (cellX == static_cast<float>(x) && cellY == static_cast<float>(y))
            return piece;
    }
    return nullptr;
}

void CPortalMinigame::ParseRequiredPositions()
{
    Tovra::ParseRequiredPositions(m_RequiredEntries, m_Required);
}

// Besides testing, it turns the pieces on required cells to side 1, so it is also called just for
// the display. It goes on after a mismatch, so that the remaining required cells get their side
// too. Without required positions it returns false, and the board never finishes by itself.
bool CPortalMinigame::CheckRequiredPositions()
{
    if (m_Required.empty())
        return false;
    bool solved = true;
    for (const SRequiredPosition& required : m_Required)
    {
        std::shared_ptr<CPortalPiece> piece = FindPiece(required.x, required.y);
        // FindPiece reads -1 as any line, so a negative coordinate could match some piece; it
        // counts as not fulfilled instead.
        if (!piece || required.x < 0 || required.y < 0)
        {
            solved = false;
            continue;
        }
        piece->SetSide(1);
        if (piece->GetType() != required.type)
            solved = false;
    }
    return solved;
}

// A spare is free again as soon as it stops moving. A new one gets a random type and cell 0, 0
// only as fillers, since Shift overwrites look, size and place.
std::shared_ptr<CPortalPiece> CPortalMinigame::GetSparePiece()
{
    for (const std::shared_ptr<CPortalPiece>& spare : m_Spares)
    {
        if (!spare->IsMoving())
            return spare;
    }
    std::shared_ptr<CPortalPiece> spare = CreatePiece(0, 0, RandomPieceType());
    if (spare)
    {
        spare->SetFake(true);
        m_Spares.push_back(spare);
    }
    return spare;
}

void CPortalMinigame::ShiftRow(int32_t row, int32_t direction)
{
    Shift(row, direction, false);
}

void CPortalMinigame::ShiftColumn(int32_t column, int32_t direction)
{
    Shift(column, direction, true);
}

// Turns one line by a cell: collects its pieces, orders them along the line, rotates that order,
// then renumbers from it. Nothing is renumbered before the spare is at hand, so a failure there
// leaves the grid as it was.
void CPortalMinigame::Shift(int32_t line, int32_t direction, bool column)
{
    // A negative line is no line: it once took the whole grid as one and renumbered it.
    if (line < 0 || line >= (column ? m_Columns : m_Rows))
        return;
    direction = std::clamp(direction, -1, 1);
    if (direction == 0)
        return;
    m_Line.clear();
    for (const std::shared_ptr<CPortalPiece>& piece : m_Pieces)
    {
        if ((column ? piece->GetGridX() : piece->GetGridY()) == line)
            m_Line.push_back(piece);
    }
    if (m_Line.empty())
        return;
    const auto along = [column](const CPortalPiece& piece) { return column ? piece.GetGridY() : piece.GetGridX(); };
    // m_Pieces keeps its creation order while grid numbers change with each move, so the line has
    // to be sorted before it can be rotated.
    std::stable_sort(m_Line.begin(), m_Line.end(),
                     [&along](const std::shared_ptr<CPortalPiece>& a, const std::shared_ptr<CPortalPiece>& b) {
                         return along(*a) < along(*b);
                     });
    RotatePieceList(m_Line, direction);
    const float cell = column ? CellHeight() : CellWidth();
    const float half = static_cast<float>(m_Space) * 0.5f;
    // The line's cross coordinate stays as the first piece stands.
    const float across = column ? m_Line.front()->GetPosition().x : m_Line.front()->GetPosition().y;
    const auto point = [column, across, cell, half](int32_t index) {
        const float at = static_cast<float>(index) * cell + half;
        return column ? vec2{across, at} : vec2{at, across};
    };
    const auto number = [column](CPortalPiece& piece, int32_t index) {
        if (column)
            piece.SetGridY(index);
        else
            piece.SetGridX(index);
    };
    if (!m_MoveAnimation)
    {
        for (size_t i = 0; i < m_Line.size(); ++i)
        {
            number(*m_Line[i], static_cast<int32_t>(i));
            m_Line[i]->SetSide(0);
            m_Line[i]->PutAt(point(static_cast<int32_t>(i)));
        }
        return;
    }
    std::shared_ptr<CPortalPiece> fake = GetSparePiece();
    if (!fake)
        return;
    // The fake shows the wrapped piece leaving by the side it went out at, while the real one comes in.
    const std::shared_ptr<CPortalPiece>& wrapped = direction > 0 ? m_Line.front() : m_Line.back();
    fake->SetType(wrapped->GetType());
    fake->SetTexture(GetPieceTexture(wrapped->GetType()));
    fake->SetWidth(wrapped->GetWidth());
    fake->SetHeight(wrapped->GetHeight());
    if (column)
        fake->SetGridX(line);
    else
        fake->SetGridY(line);
    // The reference wrapped points into m_Line, so it must not be read after this insertion.
    if (direction > 0)
        m_Line.push_back(fake);
    else
        m_Line.insert(m_Line.begin(), fake);
    // With the fake in front, the list is one entry ahead of the grid. In a line of 4 moved by -1,
    // the fake gets index -1 and the real pieces 0 to 3; moved by +1, the real ones get 0 to 3 and
    // the fake 4.
    const int32_t shift = direction > 0 ? 0 : -1;
    for (size_t i = 0; i < m_Line.size(); ++i)
    {
        const int32_t index = static_cast<int32_t>(i) + shift;
        number(*m_Line[i], index);
        // Each piece is set one cell back and slides forward to its index. For a line of 4 moved
        // by +1, the wrapped piece enters from -1 to 0 while the fake leaves from 3 to 4.
        m_Line[i]->PutAt(point(index - direction));
        m_Line[i]->MoveTo(point(index));
    }
    fake->SetVisible(IsVisible());
}

// m_AnyMoving is renewed in Update, so several texts sent between two frames at rest all reach the
// queue.
void CPortalMinigame::ReceiveCustomValue(const std::string& text)
{
    if (!IsRunning() || m_AnyMoving)
        return;
    QueueScriptedMove(text, m_AutoFeedback, true, m_Queue);
}

void CPortalMinigame::ApplyNextQueuedMove()
{
    if (m_Queue.empty())
        return;
    // Copied, because the erase removes the entry it came from. The move leaves the queue even if
    // Shift refuses it, which lets FastForward reach an empty queue.
    const SScriptedMove move = m_Queue.front();
    m_Queue.erase(m_Queue.begin());
    // Clamped before the cast, then cut towards zero: 3 gives 1, while 0.5 gives 0 and moves
    // nothing.
    Shift(move.line, static_cast<int32_t>(std::clamp(move.amount, -1.0f, 1.0f)), move.column);
}

bool CPortalMinigame::AnyRealPieceMoving() const
{
    for (const std::shared_ptr<CPortalPiece>& piece : m_Pieces)
    {
        if (piece->IsMoving())
            return true;
    }
    return false;
}

void CPortalMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!IsRunning())
        return;
    m_AnyMoving = AnyRealPieceMoving();
    for (const std::shared_ptr<CPortalPiece>& spare : m_Spares)
        spare->SetVisible(spare->IsMoving());
    // The check comes before the m_WasMoving test so that frames at rest show the right sides even
    // if they cannot finish. An animated board finishes only on the first resting frame after a
    // slide; one without animation is tested each frame.
    if (!m_AnyMoving && m_Queue.empty() && CheckRequiredPositions() && (m_WasMoving || !m_MoveAnimation))
        FinishAndMark();
    m_WasMoving = m_AnyMoving;
    if (!m_AnyMoving && !m_Queue.empty() && IsRunning())
    {
        ApplyNextQueuedMove();
        // A slide just begun refuses commands from now on, not only from the next frame.
        m_AnyMoving = AnyRealPieceMoving();
    }
}

bool CPortalMinigame::IsAnimating(float& remaining)
{
    if (!m_Queue.empty() || AnyRealPieceMoving())
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

// Lands what moves, then applies the next queued move, and repeats until the queue is empty and
// the last slide has landed. It does not test for the solution.
void CPortalMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    while (!m_Queue.empty() || AnyRealPieceMoving())
    {
        for (const std::shared_ptr<CPortalPiece>& spare : m_Spares)
            spare->Land();
        for (const std::shared_ptr<CPortalPiece>& piece : m_Pieces)
            piece->Land();
        if (m_Queue.empty())
            break;
        ApplyNextQueuedMove();
    }
}

// Records the types row by row for ResetGame. One cell without a resting piece discards the whole
// record, because a partial one would assign types to the wrong cells.
void CPortalMinigame::StartGame()
{
    for (const std::shared_ptr<CPortalPiece>& piece : m_Pieces)
        piece->SetSide(0);
    CheckRequiredPositions();
    m_StartLayout.clear();
    for (int32_t y = 0; y < m_Rows; ++y)
    {
        for (int32_t x = 0; x < m_Columns; ++x)
        {
            std::shared_ptr<CPortalPiece> piece = FindPieceByGridPosition(x, y);
            if (!piece)
            {
                m_StartLayout.clear();
                return;
            }
            m_StartLayout.push_back(piece->GetType());
        }
    }
}

void CPortalMinigame::ResetGame()
{
    if (m_MarkedFinished)
        return;
    float remaining = 0.0f;
    // Moving pieces are skipped by FindPieceByGridPosition, so slides and queued moves have to be
    // completed before the cells are looked up.
    if (IsAnimating(remaining))
        FastForward();
    if (m_Columns < 1 || m_Rows < 1 ||
        m_StartLayout.size() != static_cast<size_t>(m_Columns) * static_cast<size_t>(m_Rows))
        return;
    // Runs in the order StartGame recorded: with 4 columns, column 1 of row 2 is entry 9. Pieces
    // stay where they are and only take over the texture and type first seen in their cell.
    size_t k = 0;
    for (int32_t y = 0; y < m_Rows; ++y)
    {
        for (int32_t x = 0; x < m_Columns; ++x, ++k)
        {
            if (std::shared_ptr<CPortalPiece> piece = FindPieceByGridPosition(x, y))
            {
                piece->SetTexture(GetPieceTexture(m_StartLayout[k]));
                piece->SetType(m_StartLayout[k]);
            }
        }
    }
    TV_LOG_INFO(0, "Reset finished !");
}

void CPortalMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // Cleared before the board is made, since CreateBoard refuses to work for a finished game.
    m_MarkedFinished = false;
    ParseRequiredPositions();
    CollectPieces();
    // Pieces found in the scene are kept only if their count matches the grid; otherwise all of
    // them are replaced by a new random board.
    if (m_Columns < 1 || m_Rows < 1 ||
        m_Pieces.size() != static_cast<size_t>(m_Columns) * static_cast<size_t>(m_Rows))
    {
        DestroyPieces();
        CreateBoard();
    }
    for (const std::shared_ptr<CPortalPiece>& piece : m_Pieces)
        piece->SetSide(0);
    CheckRequiredPositions();
}

// A changed count invalidates the grid numbers and needs a new board, which discards the present
// arrangement. A change of gap or size keeps the pieces and places them anew.
void CPortalMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (field == nullptr)
        return;
    if (s_ColumnsField.Is(field) || s_RowsField.Is(field))
    {
        DestroyPieces();
        CreateBoard();
        return;
    }
    if (s_SpaceField.Is(field) || field->GetName() == "Width" || field->GetName() == "Height")
        RelayoutPieces();
    else if (field->GetName() == "Required Positions")
        ParseRequiredPositions();
}

// Sets the mark before the base class finishes the game, so code reached from there already sees
// it. The mark also stops ResetGame and CreateBoard.
void CPortalMinigame::FinishAndMark()
{
    m_MarkedFinished = true;
    CBaseMinigame::FinishGame();
}

void CPortalMinigame::FinishUnlessFinished()
{
    if (!m_MarkedFinished)
        FinishAndMark();
}

void CPortalMinigame::SkipGame()
{
    FinishUnlessFinished();
}

void CPortalMinigame::Destroy()
{
    // The lists hold shared pointers to the pieces, m_Line even after a move is done; clearing
    // them releases the board's hold on its pieces.
    m_Spares.clear();
    m_Pieces.clear();
    m_Line.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
