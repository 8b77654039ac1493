/*
 * Runs a picture puzzle on one panel: small piece records fly between grid cells and the board
 * decides when the picture is whole. OnLoad cuts the pieces and then restores or shuffles them;
 * taps and drags pick two resting pieces and hand them new targets; Update steps the flights and
 * ends the game once no piece moves and all are home. The order of m_Pieces is fixed at creation
 * and gives the saved text its meaning, while m_DrawList is a separate list, reordered freely,
 * that decides what is drawn on top. Both must be emptied together, as DestroyPieces does. A piece
 * counts as moving until Step lands it, and look-ups pass over moving pieces.
 */
#include "core/Source/Minigames/MinigamesPart2/CReliefMinigame.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CReliefMinigame, 0)

namespace
{
constexpr float kReliefPi = 3.14159265f;
const color kReliefWhite{1.0f, 1.0f, 1.0f, 1.0f};

float ReliefLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

matrix4 ReliefTranslation(float x, float y)
{
    matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

matrix4 ReliefZero()
{
    matrix4 m;
    std::fill(std::begin(m.m), std::end(m.m), 0.0f);
    return m;
}

// A cell index by truncation towards zero; far outside the board (or no number) is -1.
int32_t ReliefCell(float coordinate, float cell)
{
    // The negated comparison also catches a NaN cell size. A board without columns or rows reports
    // a cell size of 0 and so ends here with -1 instead of dividing by zero.
    if (!(cell > 0.0f) || !std::isfinite(coordinate))
        return -1;
    // With cells 200 wide, 401 gives 2 and -250 gives -1, but -50 gives 0, because truncation
    // pulls -0.25 up to zero.
    const float index = std::trunc(coordinate / cell);
    // The bound keeps the quotient well inside int32_t; converting a float that does not fit would
    // be undefined behaviour.
    if (index < -1.0e6f || index > 1.0e6f)
        return -1;
    return static_cast<int32_t>(index);
}

// An object without a hierarchy counts as being edited too, so it neither shuffles on load nor
// steps its pieces.
bool ReliefEditor(const CHierarchyObject& object)
{
    const std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return !hierarchy || hierarchy->IsDataOnly();
}

IGfxImage2D* ReliefImage(const std::shared_ptr<IGfxObject2D>& drawable)
{
    return drawable ? drawable->AsImage2D() : nullptr;
}
} // namespace

// ---- CReliefPiece ------------------------------------------------------------------------------------------

void CReliefPiece::ApplyTransform()
{
    if (!m_Image)
        return;
    if (m_Scale == 1.0f)
    {
        m_Image->SetTransform(ReliefTranslation(m_Position.x, m_Position.y));
        return;
    }
    // Scaled about the piece's centre.
    const float hw = m_CellWidth / 2.0f;
    // The offsets keep the centre of the cell-sized box in place. With a cell width of 100,
    // position 200 and scale 1.25, x becomes -62.5 + 200 + 50 = 187.5; the box then spans 187.5 to
    // 312.5, still centred on 250.
    const float hh = m_CellHeight / 2.0f;
    matrix4 m;
    m.m[0] = m_Scale;
    m.m[5] = m_Scale;
    m.m[12] = -hw * m_Scale + m_Position.x + hw;
    m.m[13] = -hh * m_Scale + m_Position.y + hh;
    m_Image->SetTransform(m);
}

// Puts the piece down at once and cancels a flight in progress. The target is set along with the
// position because StoreArrangement reads the target; a stale one would save the wrong cell.
void CReliefPiece::SetPositionAt(float x, float y)
{
    m_Position = vec2{x, y};
    m_Target = m_Position;
    m_Moving = false;
    m_MoveLength = 0.0f;
    m_Speed = m_Limits.m_MinSpeed;
    m_Scale = 1.0f;
    ApplyTransform();
}

// Starts a flight from wherever the piece is now, so a piece already in flight can be redirected.
// With the default limits a 600 unit path needs 600 / 1.5 = 400 units per second; a 150 unit path
// would need 100, is raised to the minimum of 200 and takes 0.75 seconds.
void CReliefPiece::MoveTo(const vec2& point)
{
    m_Target = point;
    m_Moving = true;
    m_MoveLength = ReliefLength(m_Target - m_Position);
    m_Speed = std::max(m_MoveLength / m_Limits.m_MaxTime, m_Limits.m_MinSpeed);
}

// The comparison is exact. It keeps a piece that already stands on the point at rest; a plain
// MoveTo would mark it as moving until the next Step.
void CReliefPiece::MoveToIfDifferent(const vec2& point)
{
    if (point.x != m_Position.x || point.y != m_Position.y)
        MoveTo(point);
}

// Sets both pieces flying to each other's current position. If either is already in flight nothing
// happens, since its position would be some point along the way and not a cell.
void CReliefPiece::SwapWith(const std::shared_ptr<CReliefPiece>& other)
{
    if (!other || other.get() == this || m_Moving || other->m_Moving)
        return;
    const vec2 mine = m_Position;
    MoveToIfDifferent(other->m_Position);
    other->MoveToIfDifferent(mine);
}

// Advances a flight by one frame. The flag is set on landing and not cleared otherwise, so one
// variable can be passed through a loop over many pieces.
void CReliefPiece::Step(float frameTime, bool& arrived)
{
    if (!m_Moving)
        return;
    const vec2 rest = m_Target - m_Position;
    const float d = ReliefLength(rest);
    const float s = m_Speed * frameTime;
    // Landing when the rest is no longer than the step prevents overshooting and also covers a
    // rest of zero, which would divide by zero below. A distance that is not finite lands as well,
    // or the piece would fly for ever.
    if (d <= s || !std::isfinite(d))
    {
        m_Position = m_Target;
        m_Moving = false;
        arrived = true;
        m_Scale = 1.0f;
    }
    else
    {
        m_Position = m_Position + rest * (s / d);
        // s + m_MoveLength - d is the distance covered after this step, so the sine runs from 0
        // through 1 and back to 0 over the flight. With a length of 600, 400 left and a step of
        // 100, that is 300, half way: sin(pi / 2) = 1 and the scale is 1.25.
        m_Scale = m_MoveLength > 0.0f ? 1.0f + CReliefMinigame::kLift * std::sin(kReliefPi * (s + m_MoveLength - d) / m_MoveLength)
                                      : 1.0f;
    }
    ApplyTransform();
}

// Tests the upper-left corner of the piece, not its centre. The half gap that HomeOf adds keeps a
// resting corner a little inside its cell, away from the edge where rounding could choose the
// neighbour.
bool CReliefPiece::LiesIn(int32_t column, int32_t row) const
{
    return ReliefCell(m_Position.x, m_CellWidth) == column && ReliefCell(m_Position.y, m_CellHeight) == row;
}

// ---- CReliefMinigame ---------------------------------------------------------------------------------------

bool CReliefMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CReliefMinigame;
    // OnPropertyChange compares against these display names as literal text, so a field renamed
    // here has to be renamed there too, or an edit no longer reaches the pieces.
    type->AddField(CreateField("", "Relief Image", &C::m_ReliefImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Select Image", &C::m_SelectImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Horizontal Pieces", &C::m_Columns));
    type->AddField(CreateField("", "Vertical Pieces", &C::m_Rows));
    type->AddField(CreateField("", "Space", &C::m_Space));
    type->AddField(CreateField("", "Randomize On Create", &C::m_RandomizeOnCreate));
    type->AddField(CreateField("", "Additive Select Image", &C::m_AdditiveSelectImage));
    type->AddField(CreateField("", "Piece Move Speed", &C::m_PieceMoveSpeed));
    type->AddField(CreateField("", "Max Move Time", &C::m_MaxMoveTime));
    type->AddField(CreateField("", "Swap Sound", &C::m_SwapSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Finished", &C::m_Finished)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Save String", &C::m_SaveString)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Select Color", &C::m_SelectColor));
    type->AddField(CreateField("", "Allow drag in any point", &C::m_DragAnyPoint)) |
        FieldDescription("Grab point will not be moved to pivot in DragStart. (DragOffset is still applied if 'Use "
                         "drag offset' is selected)");
    type->AddField(CreateField("", "Use drag offset", &C::m_UseDragOffset)) |
        FieldDescription("Turns off automatic drag ofset");
    // These list names are the same strings that the tap and drag handlers pass to FireActions;
    // the two sides have to stay equal.
    for (const char* list : {"OnSelect", "OnDeselect", "OnSwap"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

float CReliefMinigame::CellWidth() const
{
    return m_Columns >= 1 ? GetWidth() / static_cast<float>(m_Columns) : 0.0f;
}

float CReliefMinigame::CellHeight() const
{
    return m_Rows >= 1 ? GetHeight() / static_cast<float>(m_Rows) : 0.0f;
}

// Half the gap goes before the piece and half after it. On a board 800 wide with 4 columns and a
// space of 2, column 2 starts at 1 + 2 * 200 = 401.
vec2 CReliefMinigame::HomeOf(const CReliefPiece& piece) const
{
    const float half = static_cast<float>(m_Space) / 2.0f;
    return vec2{half + static_cast<float>(piece.m_Column) * CellWidth(),
                half + static_cast<float>(piece.m_Row) * CellHeight()};
}

bool CReliefMinigame::Playable() const
{
    return !m_Finished && IsRunning();
}

// Does nothing while pieces exist, so callers need no check of their own; to cut the board anew,
// DestroyPieces must run first.
void CReliefMinigame::CreatePieces()
{
    // A board without a size has no cells: a look-up would divide by zero.
    // The saved text holds a cell in a byte each way, so a larger board could not be restored; and a
    // damaged count would make millions of drawables.
    if (m_Finished || !m_Pieces.empty() || m_Columns < 1 || m_Rows < 1 || m_Columns > kMaxSide ||
        m_Rows > kMaxSide || m_Columns * m_Rows > kMaxPieces || !(GetWidth() > 0.0f) || !(GetHeight() > 0.0f))
        return;
    const float cw = CellWidth();
    const float ch = CellHeight();
    if (IGfxImage2D* marker = ReliefImage(m_Marker))
        marker->SetSize(cw, ch);
    SReliefMoveLimits limits;
    // MoveTo divides by the time limit and Step needs a positive speed to arrive. Limits that are
    // not finite or too small are therefore raised to 1 unit per second and 0.1 seconds.
    limits.m_MinSpeed = std::isfinite(m_PieceMoveSpeed) ? std::max(m_PieceMoveSpeed, 1.0f) : 1.0f;
    limits.m_MaxTime = std::isfinite(m_MaxMoveTime) ? std::max(m_MaxMoveTime, 0.1f) : 0.1f;
    const float space = static_cast<float>(m_Space);
    // Half the gap as a fraction of the picture, cut from each side of a piece's texture so that
    // the picture is not squeezed. At width 800, 4 columns and a space of 2 this is 0.00125:
    // column 1 shows 0.25125 to 0.49875, which is 198 units, exactly the drawn width of 200 - 2.
    const float u = space * 0.5f / GetWidth();
    const float v = space * 0.5f / GetHeight();
    const float columns = static_cast<float>(m_Columns);
    const float rows = static_cast<float>(m_Rows);
    m_Pieces.reserve(static_cast<size_t>(m_Columns) * static_cast<size_t>(m_Rows));
    for (int32_t r = 0; r < m_Rows; ++r)
    {
        for (int32_t c = 0; c < m_Columns; ++c)
        {
            auto piece = std::make_shared<CReliefPiece>();
            piece->m_Column = c;
            piece->m_Row = r;
            piece->m_CellWidth = cw;
            piece->m_CellHeight = ch;
            piece->m_Limits = limits;
            piece->m_Speed = limits.m_MinSpeed;
            piece->m_Image = AddImage2D();
            if (IGfxImage2D* image = ReliefImage(piece->m_Image))
            {
                const float fc = static_cast<float>(c);
                const float fr = static_cast<float>(r);
                image->SetTextureCorners(vec2{fc / columns + u, fr / rows + v}, vec2{(fc + 1.0f) / columns - u, fr / rows + v},
                                         vec2{fc / columns + u, (fr + 1.0f) / rows - v},
                                         vec2{(fc + 1.0f) / columns - u, (fr + 1.0f) / rows - v});
                image->SetTexture(m_ReliefImage);
                image->SetBlendMode(1);
                image->SetColor(GetColorAbsolute());
                image->SetSize(cw - space, ch - space);
                image->SetVisible(IsVisibleLocal());
                image->SetFrame(0);
                image->SetRenderOrder(static_cast<uint32_t>(GetRenderOrder()));
            }
            // Pieces start solved and row by row. This order is never changed afterwards, because
            // a number in the saved text belongs to a piece by its index alone.
            const vec2 home = HomeOf(*piece);
            piece->SetPositionAt(home.x, home.y);
            m_DrawList.push_back(piece->m_Image);
            m_Pieces.push_back(std::move(piece));
        }
    }
}

// Hands the drawables back through RemoveGfx before the records go. The marker drawable survives:
// it merely leaves the draw list and gets back in with the next selection.
void CReliefMinigame::DestroyPieces()
{
    m_Selection.reset();
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
    {
        if (piece->m_Image)
            RemoveGfx(piece->m_Image);
    }
    m_Pieces.clear();
    m_DrawList.clear();
}

// Fits existing pieces to a new size or gap and puts each one on its home cell, which ends flights
// and undoes an earlier arrangement.
void CReliefMinigame::UpdatePieceLayout()
{
    if (m_Pieces.empty() || m_Columns < 1 || m_Rows < 1)
        return;
    // A board shrunk to nothing has no cells left; pieces come again with a size.
    if (!(GetWidth() > 0.0f) || !(GetHeight() > 0.0f))
    {
        DestroyPieces();
        return;
    }
    const float cw = CellWidth();
    const float ch = CellHeight();
    const float space = static_cast<float>(m_Space);
    const float u = space * 0.5f / GetWidth();
    const float v = space * 0.5f / GetHeight();
    const float columns = static_cast<float>(m_Columns);
    const float rows = static_cast<float>(m_Rows);
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
    {
        // The stored cell size has to follow the board, since LiesIn and StoreArrangement divide
        // by it and not by the live size.
        piece->m_CellWidth = cw;
        piece->m_CellHeight = ch;
        if (IGfxImage2D* image = ReliefImage(piece->m_Image))
        {
            const float fc = static_cast<float>(piece->m_Column);
            const float fr = static_cast<float>(piece->m_Row);
            image->SetSize(cw - space, ch - space);
            image->SetTextureCorners(vec2{fc / columns + u, fr / rows + v}, vec2{(fc + 1.0f) / columns - u, fr / rows + v},
                                     vec2{fc / columns + u, (fr + 1.0f) / rows - v},
                                     vec2{(fc + 1.0f) / columns - u, (fr + 1.0f) / rows - v});
        }
        const vec2 home = HomeOf(*piece);
        piece->SetPositionAt(home.x, home.y);
    }
}

void CReliefMinigame::ApplyReliefImage()
{
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
    {
        if (IGfxImage2D* image = ReliefImage(piece->m_Image))
            image->SetTexture(m_ReliefImage);
    }
}

void CReliefMinigame::ApplySelectImage()
{
    if (IGfxImage2D* marker = ReliefImage(m_Marker))
        marker->SetTexture(m_SelectImage);
}

// Returns the first resting piece in creation order whose corner lies in the cell. The excluded
// piece lets a drag look beneath the piece being carried; null excludes nothing.
std::shared_ptr<CReliefPiece> CReliefMinigame::FindPieceAt(int32_t column, int32_t row,
                                                           const std::shared_ptr<CReliefPiece>& excluded) const
{
    if (m_Columns < 1 || m_Rows < 1)
        return nullptr;
    const float cw = CellWidth();
    const float ch = CellHeight();
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
    {
        if (piece->m_Moving || piece == excluded)
            continue;
        if (ReliefCell(piece->m_Position.x, cw) == column && ReliefCell(piece->m_Position.y, ch) == row)
            return piece;
    }
    return nullptr;
}

// Points past the right or lower edge need no test here: they give an index equal to or above the
// count, where no resting piece is found.
std::shared_ptr<CReliefPiece> CReliefMinigame::FindPieceAtPoint(const vec2& p,
                                                                const std::shared_ptr<CReliefPiece>& excluded) const
{
    const int32_t c = ReliefCell(p.x, CellWidth());
    const int32_t r = ReliefCell(p.y, CellHeight());
    if (c < 0 || r < 0)
        return nullptr;
    return FindPieceAt(c, r, excluded);
}

// A piece passing over its home cell does not count until it lands. With no pieces at all the
// result is true, as all_of gives for an empty range.
bool CReliefMinigame::IsSolved() const
{
    return std::all_of(m_Pieces.begin(), m_Pieces.end(),
                       [](const std::shared_ptr<CReliefPiece>& piece) { return !piece->m_Moving && piece->IsHome(); });
}

// Writes one number per piece in creation order, joined by colons. The targets are read, so an
// exchange can be stored as soon as its flights have started.
void CReliefMinigame::StoreArrangement()
{
    m_SaveString.clear();
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
    {
        const int32_t c = ReliefCell(piece->m_Target.x, piece->m_CellWidth);
        const int32_t r = ReliefCell(piece->m_Target.y, piece->m_CellHeight);
        if (!m_SaveString.empty())
            m_SaveString += ':';
        // The row takes the high byte and the column the low one: column 2 in row 1 becomes 1 *
        // 256 + 2 = 258.
        m_SaveString += std::to_string((r & 0xFF) * 256 + (c & 0xFF));
    }
}

// Returns true only if the whole text was accepted and applied. Empty text fails on its first
// part, which lets OnLoad fall back to shuffling.
bool CReliefMinigame::RestoreArrangement()
{
    const size_t count = m_Pieces.size();
    if (count == 0)
        return false;
    // Read into a scratch list first: a string that does not fit the board (a part that is no number, a
    // cell outside the board, a wrong count) leaves every piece where it is.
    std::vector<vec2> places;
    places.reserve(count);
    const std::string_view text = m_SaveString;
    size_t start = 0;
    const float half = static_cast<float>(m_Space) / 2.0f;
    while (true)
    {
        const size_t end = text.find(':', start);
        const std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int32_t value = 0;
        const auto [rest, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The count is tested before m_Pieces is indexed below, so text with too many parts is
        // refused instead of reading past the end. Comparing rest with the end of the part refuses
        // trailing characters such as "12a".
        if (part.empty() || error != std::errc{} || rest != part.data() + part.size() || value < 0 ||
            places.size() >= count)
            return false;
        // Reverses the packing: 258 gives column 258 & 0xFF = 2 and row 258 >> 8 = 1. Values above
        // 0xFFFF are refused below because masking would otherwise turn them into a valid cell.
        const int32_t c = value & 0xFF;
        const int32_t r = (value >> 8) & 0xFF;
        if (c >= m_Columns || r >= m_Rows || value > 0xFFFF)
            return false;
        const CReliefPiece& piece = *m_Pieces[places.size()];
        places.push_back(vec2{static_cast<float>(c) * piece.m_CellWidth + half,
                              static_cast<float>(r) * piece.m_CellHeight + half});
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (places.size() != count)
        return false;
    // Reached once the full list has been checked. SetPositionAt places the pieces without
    // flights, so a loaded board is at rest at once.
    for (size_t i = 0; i < count; ++i)
        m_Pieces[i]->SetPositionAt(places[i].x, places[i].y);
    return true;
}

// Draws random pairs and exchanges the two places in each. A piece leaves the work list once drawn
// and so changes places at most once; with an odd count the last one stays where it is.
void CReliefMinigame::ShufflePieces()
{
    // A copy of the list, so that erasing drawn pieces leaves the order of m_Pieces alone.
    std::vector<std::shared_ptr<CReliefPiece>> work = m_Pieces;
    while (work.size() >= 2)
    {
        const size_t n = work.size();
        const float r1 = static_cast<float>(NiloRand() % 10000) / 10000.0f;
        // The random factor lies between 0 and 0.9999. With 12 pieces left and a factor of 0.5 the
        // index is 11 * 0.5 = 5.5, cut to 5; the second draw uses n - 2 because one piece has
        // already gone.
        const size_t ia = std::min(static_cast<size_t>(static_cast<float>(n - 1) * r1), n - 1);
        std::shared_ptr<CReliefPiece> a = work[ia];
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(ia));
        const float r2 = static_cast<float>(NiloRand() % 10000) / 10000.0f;
        const size_t ib = std::min(static_cast<size_t>(static_cast<float>(n - 2) * r2), n - 2);
        std::shared_ptr<CReliefPiece> b = work[ib];
        work.erase(work.begin() + static_cast<std::ptrdiff_t>(ib));
        // Shuffling at creation happens in place, before play. Otherwise the pieces fly, and
        // Update has to carry them to their cells.
        if (m_RandomizeOnCreate)
        {
            const vec2 pa = a->m_Position;
            const vec2 pb = b->m_Position;
            a->SetPositionAt(pb.x, pb.y);
            b->SetPositionAt(pa.x, pa.y);
        }
        else
        {
            const vec2 pa = a->m_Position;
            a->MoveToIfDifferent(b->m_Position);
            b->MoveToIfDifferent(pa);
        }
    }
}

void CReliefMinigame::SetPieceColor(const CReliefPiece& piece, const color& value)
{
    if (piece.m_Image)
        piece.m_Image->SetColor(value);
}

// Resets the tint alone; m_Selection stays set, and callers that end a selection clear it
// themselves.
void CReliefMinigame::DeselectColor()
{
    if (m_Selection)
        SetPieceColor(*m_Selection, kReliefWhite);
}

// The finished flag is raised before FinishGame, so whatever the finish triggers already finds the
// board closed to taps, drags and further steps.
void CReliefMinigame::OnSolved()
{
    m_Finished = true;
    StoreArrangement();
    DeselectColor();
    // The base finish fires "OnFinished"; firing it here as well would run the content's actions twice.
    FinishGame();
}

// MoveTo is used even for pieces already at home: they are marked as moving and land on the next
// Step. Update then finds the board solved and ends the game in the usual way.
void CReliefMinigame::MovePiecesHome()
{
    if (m_Finished)
        return;
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
        piece->MoveTo(HomeOf(*piece));
    DeselectColor();
    m_Skipping = true;
    // The finish comes from the frame in which the last flight lands, and counts as the skip.
    KeepSkipUntilFinish();
    // An empty board has no flight to wait for.
    if (m_Pieces.empty())
        OnSolved();
}

// A flying piece answers before the base is asked, and remaining is then left as the caller passed
// it.
bool CReliefMinigame::IsAnimating(float& remaining)
{
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
    {
        if (piece->m_Moving)
            return true;
    }
    return CBaseMinigame::IsAnimating(remaining);
}

void CReliefMinigame::FastForward()
{
    CBaseMinigame::FastForward();
    bool any = false;
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
        any = any || piece->m_Moving;
    if (!any)
        return;
    // With the position moved onto the target, a Step of zero time finds a distance of 0 <= 0 and
    // lands, which also resets the scale and the transform. The finish is not called here; the
    // next running Update detects a solved board.
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
    {
        piece->m_Position = piece->m_Target;
        bool arrived = false;
        piece->Step(0.0f, arrived);
    }
    StoreArrangement();
}

void CReliefMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (ReliefEditor(*this) || !IsRunning() || m_Finished)
        return;
    bool arrived = false;
    for (const std::shared_ptr<CReliefPiece>& piece : m_Pieces)
        piece->Step(frameTime, arrived);
    if (IsSolved())
        OnSolved();
}

// The place in the list becomes the drawing order, later entries on top. Entries without a
// drawable still use up a number.
void CReliefMinigame::NumberDrawList()
{
    for (size_t i = 0; i < m_DrawList.size(); ++i)
    {
        if (m_DrawList[i])
            m_DrawList[i]->SetRenderOrder(m_FirstDrawOrder + static_cast<uint32_t>(i));
    }
}

void CReliefMinigame::RefreshRenderState()
{
    CBaseMinigame::RefreshRenderState();
    const std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer || m_DrawList.empty())
    {
        m_FirstDrawOrder = 0;
        return;
    }
    // The first call supplies the base number and the loop takes one more for each further entry,
    // so 13 entries starting at 40 occupy 40 to 52. NumberDrawList counts up from the first and
    // relies on the renderer handing out consecutive numbers.
    m_FirstDrawOrder = static_cast<uint32_t>(renderer->NextRenderOrder());
    for (size_t i = 1; i < m_DrawList.size(); ++i)
        renderer->NextRenderOrder();
    // The numbers reserved this frame, not the last frame's that the base's UpdateGfx had to use.
    NumberDrawList();
}

// Numbers the list again after the base has run, so that the order of the draw list has the last
// word.
void CReliefMinigame::UpdateGfx(bool unused)
{
    CBaseMinigame::UpdateGfx(unused);
    NumberDrawList();
}

void CReliefMinigame::BringToFront(const std::shared_ptr<IGfxObject2D>& image)
{
    if (!image)
        return;
    const auto it = std::find(m_DrawList.begin(), m_DrawList.end(), image);
    if (it == m_DrawList.end())
        return;
    // Moves the entry to the end and keeps the others in order: bringing B forward in A B C D
    // gives A C D B.
    std::rotate(it, it + 1, m_DrawList.end());
    NumberDrawList();
}

// An all-zero matrix shrinks the marker to nothing, so its visible flag need not be touched; the
// next translation brings it back.
void CReliefMinigame::HideMarker()
{
    if (m_Marker)
        m_Marker->SetTransform(ReliefZero());
}

void CReliefMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    if (!m_Marker && !m_SelectImage.empty())
        m_Marker = AddImage2D();
    if (IGfxImage2D* marker = ReliefImage(m_Marker))
    {
        marker->SetTexture(m_SelectImage);
        marker->SetBlendMode(m_AdditiveSelectImage ? 2 : 1);
        marker->SetColor(GetColorAbsolute());
        // A provisional size; CreatePieces sets the marker to the size of a cell, so the marker
        // has to exist before that call.
        marker->SetSize(100.0f, 100.0f);
        marker->SetVisible(IsVisible());
        marker->SetFrame(0);
        marker->SetRenderOrder(static_cast<uint32_t>(GetRenderOrder()));
        marker->SetTransform(ReliefZero());
    }
    if (!m_SelectImage.empty() && !m_Marker)
        return;
    CreatePieces();
    if (ReliefEditor(*this))
        return;
    // A stored arrangement wins over shuffling. Without one, and with randomizing on create
    // switched off, the board stays solved until StartGame shuffles it.
    if (!RestoreArrangement() && m_RandomizeOnCreate)
        ShufflePieces();
}

void CReliefMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Width" || name == "Height" || name == "Space")
    {
        if (m_Pieces.empty())
            CreatePieces();
        else
            UpdatePieceLayout();
    }
    else if (name == "Relief Image")
        ApplyReliefImage();
    else if (name == "Select Image")
        ApplySelectImage();
    else if (name == "Horizontal Pieces" || name == "Vertical Pieces")
    {
        // A new count changes both the number of pieces and the way the picture is cut, so fitting
        // the old ones is not enough.
        DestroyPieces();
        CreatePieces();
    }
}

void CReliefMinigame::StartGame()
{
    // Clears a skip left from before, as taps and gestures are refused while it is set.
    m_Skipping = false;
    if (!m_RandomizeOnCreate)
        ShufflePieces();
}

void CReliefMinigame::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (m_Finished || m_Skipping || !IsRunning())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
}

vec2 CReliefMinigame::BoardPoint(const vec2& scenePoint)
{
    return WorldToLocal(scenePoint, true);
}

vec2 CReliefMinigame::PortingDragOffset() const
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment != nullptr ? environment->GetDragOffset() : vec2{0.0f, 0.0f};
}

// The first tap selects, a second on the same piece deselects, and one on another piece exchanges
// the two. Pieces in flight cannot be hit.
void CReliefMinigame::FireClickEvents(int32_t kind, const vec2& position)
{
    CBaseMinigame::FireClickEvents(kind, position);
    if (!Playable() || (kind != CLICK_LEFT && kind != CLICK_TOUCH) || m_Skipping)
        return;
    const std::shared_ptr<CReliefPiece> piece = FindPieceAtPoint(BoardPoint(position));
    if (!piece)
        return;
    if (piece == m_Selection)
    {
        HideMarker();
        SetPieceColor(*piece, kReliefWhite);
        m_Selection.reset();
        FireActions("OnDeselect");
        return;
    }
    // The local copy keeps the first piece at hand after m_Selection is cleared.
    if (const std::shared_ptr<CReliefPiece> selected = m_Selection)
    {
        piece->SwapWith(selected);
        if (!m_SwapSound.empty())
        {
            if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
                sounds->Play(m_SwapSound, false);
        }
        // Both pieces are raised so that they fly over the resting ones; the piece tapped last
        // ends on top.
        BringToFront(selected->m_Image);
        BringToFront(piece->m_Image);
        SetPieceColor(*selected, kReliefWhite);
        m_Selection.reset();
        HideMarker();
        FireActions("OnSwap");
        StoreArrangement();
        return;
    }
    m_Selection = piece;
    if (m_Marker)
    {
        m_Marker->SetTransform(ReliefTranslation(piece->m_Position.x, piece->m_Position.y));
        // The marker is taken out before the image is looked up, because erasing from a vector
        // invalidates iterators behind it. It goes back in directly above the selected piece;
        // during a drag it lies beneath it instead.
        const auto marker = std::find(m_DrawList.begin(), m_DrawList.end(), m_Marker);
        if (marker != m_DrawList.end())
            m_DrawList.erase(marker);
        const auto image = std::find(m_DrawList.begin(), m_DrawList.end(), piece->m_Image);
        m_DrawList.insert(image == m_DrawList.end() ? image : image + 1, m_Marker);
        NumberDrawList();
    }
    SetPieceColor(*piece, m_SelectColor);
    FireActions("OnSelect");
}

void CReliefMinigame::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = GetLayer();
    CBaseMinigame::DragStart(gesture);
    // A drag replaces a selection made by a tap, even when it starts where no piece can be picked
    // up.
    DeselectColor();
    m_Selection.reset();
    HideMarker();
    if (!Playable())
        return;
    const vec2 p = BoardPoint(gesture.position);
    const std::shared_ptr<CReliefPiece> piece = FindPieceAtPoint(p);
    if (!piece)
        return;
    // Remembered because DragUpdate overwrites the position; DragEnd needs it to send this piece,
    // or the one it displaces, to the cell left empty.
    m_DragStartPosition = piece->m_Position;
    // Keeps the grabbed point under the pointer. With cells 200 wide and a piece at 201 grabbed at
    // 250, the offset is 201 - 250 + 100 = 51; DragUpdate then gets 250 + 51 - 100 = 201 and the
    // piece does not jump. Without this the piece centres itself on the pointer.
    if (m_DragAnyPoint)
        m_GrabOffset = piece->m_Position - p + vec2{CellWidth() / 2.0f, CellHeight() / 2.0f};
    m_Selection = piece;
    const auto drop = [this](const std::shared_ptr<IGfxObject2D>& drawable) {
        const auto it = std::find(m_DrawList.begin(), m_DrawList.end(), drawable);
        if (it != m_DrawList.end())
            m_DrawList.erase(it);
    };
    drop(piece->m_Image);
    if (m_Marker)
    {
        drop(m_Marker);
        m_DrawList.push_back(m_Marker);
    }
    m_DrawList.push_back(piece->m_Image);
    NumberDrawList();
    TV_LOG_INFO(0, "DragStart");
    SetPieceColor(*piece, m_SelectColor);
    FireActions("OnSelect");
}

void CReliefMinigame::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!Playable() || !m_Selection)
        return;
    vec2 q = gesture.position;
    if (m_UseDragOffset)
        q = q + PortingDragOffset();
    vec2 p = BoardPoint(q) + m_GrabOffset;
    const float cw = CellWidth();
    const float ch = CellHeight();
    // Taken before the point is limited below. An index equal to the count stands for a point
    // beyond the right or lower edge, where the marker is hidden.
    const int32_t c = std::clamp(ReliefCell(p.x, cw), 0, m_Columns);
    const int32_t r = std::clamp(ReliefCell(p.y, ch), 0, m_Rows);
    // Limits the piece's centre so that its cell-sized box stays on the board: 4 columns of 200
    // allow 100 to 700, a left edge of 0 to 600. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    p.x = std::clamp(p.x, cw / 2.0f, std::max(cw / 2.0f, cw * (static_cast<float>(m_Columns) - 0.5f)));
    p.y = std::clamp(p.y, ch / 2.0f, std::max(ch / 2.0f, ch * (static_cast<float>(m_Rows) - 0.5f)));
    m_Selection->SetPositionAt(p.x - cw / 2.0f, p.y - ch / 2.0f);
    if (m_Marker)
    {
        if (c < m_Columns && r < m_Rows)
            m_Marker->SetTransform(ReliefTranslation(static_cast<float>(c) * cw, static_cast<float>(r) * ch));
        else
            HideMarker();
    }
}

// Cancelled drags are forwarded here as well, so a cancel over another piece exchanges the two
// just like a release.
void CReliefMinigame::DragEnd(SDragGestureEventInfo& gesture)
{
    if (!Playable() || !m_Selection)
        return;
    const std::shared_ptr<CReliefPiece> dragged = m_Selection;
    const vec2 p = BoardPoint(gesture.position + PortingDragOffset());
    // The carried piece is excluded, since it usually lies under the pointer itself and would be
    // found as its own target.
    const std::shared_ptr<CReliefPiece> target = FindPieceAtPoint(p, dragged);
    if (target)
    {
        // The dragged piece rests where the pointer left it: it flies on to the target's place, the target
        // to the dragged piece's old one.
        dragged->SwapWith(target);
        // Redirects the flight that SwapWith has just given the target. A piece taken from x = 1
        // and dropped at 380 on a target at 401 flies on to 401; the target, first sent to 380,
        // goes to 1 instead.
        target->MoveToIfDifferent(m_DragStartPosition);
        if (!m_SwapSound.empty())
        {
            if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
                sounds->Play(m_SwapSound, false);
        }
    }
    else
        dragged->MoveToIfDifferent(m_DragStartPosition);
    BringToFront(dragged->m_Image);
    if (target)
        BringToFront(target->m_Image);
    SetPieceColor(*dragged, kReliefWhite);
    m_Selection.reset();
    HideMarker();
    FireActions(target ? "OnSwap" : "OnDeselect");
    // The flights have only begun, but their targets are final, so the stored text already
    // describes the board after landing.
    StoreArrangement();
}

void CReliefMinigame::Destroy()
{
    DestroyPieces();
    m_Marker.reset();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
