#include "core/Source/Minigames/MinigamesPart2/SwitchableMosaicMinigame.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMosaicMGPiece, 0)
TV_RTTI_IMPLEMENT(CSwitchableMosaicMinigame, 0)

// ---- CMosaicMGPiece ----------------------------------------------------------------------------------------

uint64_t CMosaicMGPiece::s_GridChanges = 0;

bool CMosaicMGPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    RegisterGridPieceFields<CMosaicMGPiece>(type);
    return true;
}

void CMosaicMGPiece::SetGridX(int32_t x)
{
    if (x != m_GridX)
    {
        m_Settled = false;
        ++s_GridChanges;
    }
    m_GridX = x;
}

void CMosaicMGPiece::SetGridY(int32_t y)
{
    if (y != m_GridY)
    {
        m_Settled = false;
        ++s_GridChanges;
    }
    m_GridY = y;
}

[[gnu::always_inline]] inline void CMosaicMGPiece::PutAt(const vec2& point)
{
    m_Target = point;
    SetPosition(point);
    m_Arrived = true;
    m_Moving = false;
}

[[gnu::always_inline]] inline void CMosaicMGPiece::Travel(const vec2& offset, float speed)
{
    m_Target = m_Target + offset;
    m_Speed = speed;
    m_Moving = true;
    // A turn's jump leaves a settled piece's target on its cell: it needs its cell's place no more than now.
    if (offset.x != 0.0f || offset.y != 0.0f)
        m_Settled = false;
    // A piece already on its target arrives without a step of its own: its minigame lands it (LandIfThere).
    if (!(m_Target == GetPosition()))
        ClearFrameIdle();
}

[[gnu::always_inline]] inline void CMosaicMGPiece::LandIfThere()
{
    if (m_Moving && m_Target == GetPosition())
        Land();
}

[[gnu::always_inline]] inline void CMosaicMGPiece::Land()
{
    if (!m_Moving)
        return;
    SetPosition(m_Target);
    m_Moving = false;
    m_Arrived = true;
}

void CMosaicMGPiece::SetSide(uint8_t side)
{
    const rect area = PieceSideRect(m_GfxChanges, side);
    // A one-sided piece shows the whole picture on either side: the side read for the win test changes
    // nothing shown, and each turn once gave the image the same rectangle again.
    if (!m_AreaPending && m_Area == area)
    {
        m_Side = side;
        return;
    }
    m_Side = side;
    m_Area = area;
    m_AreaPending = true;
    // A piece without a picture (a fake not yet dealt) has no image to show a half of: the half waits for the
    // picture (SetTexture), and the frames need not visit the piece for it, as each turn once made them do.
    if (GetTextureName().empty())
        return;
    ApplyArea();
    if (m_AreaPending)
        ClearFrameIdle();
}

void CMosaicMGPiece::ApplyArea()
{
    if (m_AreaPending && ShowPieceArea(*this, m_Area))
        m_AreaPending = false;
}

void CMosaicMGPiece::SetTexture(const std::string& name)
{
    // Whoever gives the picture, the board's key for the one worn before no longer tells it.
    m_PictureKey = 0;
    CPanel::SetTexture(name);
    // A new image takes the texture's whole rectangle: the shown half is given again.
    m_AreaPending = true;
    SetSide(0);
    if (m_AreaPending)
        ClearFrameIdle();
}

void CMosaicMGPiece::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // The panel makes its image when its texture first loads: the shown half follows it there.
    ApplyArea();
    if (!m_Moving)
        return;
    // A turn's jump put the piece where it goes: it arrives with no step to work out.
    if (m_Target == GetPosition())
    {
        m_Arrived = true;
        m_Moving = false;
        return;
    }
    m_Arrived = StepPieceToTarget(*this, m_Target, m_Speed, frameTime);
    m_Moving = !m_Arrived;
}

const CHierarchyObject* CMosaicMGPiece::UpdateIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CMosaicMGPiece* const s_Reference = new CMosaicMGPiece();
    return s_Reference;
}

bool CMosaicMGPiece::IsOwnUpdateIdle()
{
    // A piece without a picture has no half of one to show: a fake not yet dealt waits without a walk, and
    // its picture, when given, asks for the walk again (SetTexture).
    return CPanel::IsOwnUpdateIdle() && !m_Moving && (!m_AreaPending || GetTextureName().empty());
}

void CMosaicMGPiece::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CPanel::Initialize(hierarchy);
    SetEditorHidden(true);
}

void CMosaicMGPiece::OnLoad()
{
    CPanel::OnLoad();
    // A loaded picture name was written without the setter.
    m_PictureKey = 0;
    m_AreaPending = true;
    SetSide(m_Side);
}

// ---- CSwitchableMosaicMinigame -----------------------------------------------------------------------------

namespace
{
SFieldHandle s_BigSizeField;
SFieldHandle s_SmallSizeField;
SFieldHandle s_RowsField;
SFieldHandle s_ColumnsField;
SFieldHandle s_PiecesInRowField;
SFieldHandle s_PiecesInColumnField;
SFieldHandle s_FirstCellField;
SFieldHandle s_SpaceField;
SFieldHandle s_MarginTopField;
SFieldHandle s_MarginLeftField;
SFieldHandle s_MarginBottomField;
SFieldHandle s_MarginRightField;

// The remainder as a cell number: -1 is the last cell, n the first.
int32_t WrapCell(int64_t value, int32_t n)
{
    // Most cells asked for are on the grid: no division for them.
    if (value >= 0 && value < n)
        return static_cast<int32_t>(value);
    return static_cast<int32_t>(((value % n) + n) % n);
}

// The whole part of a "First active cell" coordinate; one of no number counts as 0.
int32_t CellOf(float value)
{
    if (!std::isfinite(value))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0f, 2147483520.0f));
}

// The mosaic's pieces always show their whole texture.
constexpr bool kTwoSided = false;

const std::string& NoTexture()
{
    static const std::string s_None;
    return s_None;
}
} // namespace

bool CSwitchableMosaicMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSwitchableMosaicMinigame;
    s_BigSizeField.Set(type->AddField(CreateField("", "Size of big piece", &C::m_BigSize)));
    s_SmallSizeField.Set(type->AddField(CreateField("", "Size of small piece", &C::m_SmallSize)));
    type->AddField(CreateVectorField("", "Piece Textures", &C::m_Textures)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateVectorField("", "Small Piece Textures", &C::m_SmallTextures)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateVectorField("", "Required Positions", &C::m_RequiredEntries));
    type->AddField(CreateField("", "One Type", &C::m_OneType));
    s_RowsField.Set(type->AddField(CreateField("", "Rows", &C::m_MainRows)));
    s_ColumnsField.Set(type->AddField(CreateField("", "Columns", &C::m_MainColumns)));
    s_PiecesInRowField.Set(type->AddField(CreateField("", "Pieces in row", &C::m_PiecesInRow)));
    s_PiecesInColumnField.Set(type->AddField(CreateField("", "Pieces in column", &C::m_PiecesInColumn)));
    s_FirstCellField.Set(type->AddField(CreateField("", "First active cell", &C::m_FirstCell)));
    s_SpaceField.Set(type->AddField(CreateField("", "Space", &C::m_Space)));
    s_MarginTopField.Set(type->AddField(CreateField("", "Margin Top", &C::m_MarginTop)));
    s_MarginLeftField.Set(type->AddField(CreateField("", "Margin Left", &C::m_MarginLeft)));
    s_MarginBottomField.Set(type->AddField(CreateField("", "Margin Bottom", &C::m_MarginBottom)));
    s_MarginRightField.Set(type->AddField(CreateField("", "Margin Right", &C::m_MarginRight)));
    type->AddField(CreateField("", "Finished", &C::m_MarkedFinished)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Save String", &C::m_SaveString)) | FieldFlags(kFieldReadOnly);
    type->AddFunction(CreateFunction("ReceiveCustomValue", &C::ReceiveCustomValue));
    return true;
}

// ---- Cells and layout

bool CSwitchableMosaicMinigame::IsInMainPart(int32_t x, int32_t y) const
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return m_FirstCell.x <= fx && fx < m_FirstCell.x + static_cast<float>(m_MainColumns) && m_FirstCell.y <= fy &&
           fy < m_FirstCell.y + static_cast<float>(m_MainRows);
}

bool CSwitchableMosaicMinigame::IsInPreviewCross(int32_t x, int32_t y) const
{
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    return (m_FirstCell.x <= fx && fx < m_FirstCell.x + static_cast<float>(m_MainColumns)) ||
           (m_FirstCell.y <= fy && fy < m_FirstCell.y + static_cast<float>(m_MainRows));
}

int64_t CSwitchableMosaicMinigame::CrossCellCount() const
{
    if (m_PiecesInRow < 1 || m_PiecesInColumn < 1 ||
        static_cast<int64_t>(m_PiecesInRow) * m_PiecesInColumn > kMostCells)
        return 0;
    int64_t count = 0;
    for (int32_t y = 0; y < m_PiecesInColumn; ++y)
        for (int32_t x = 0; x < m_PiecesInRow; ++x)
            count += IsInPreviewCross(x, y) ? 1 : 0;
    return count;
}

vec2 CSwitchableMosaicMinigame::GetCellPosition(int32_t x, int32_t y) const
{
    if (m_PiecesInRow < 1 || m_PiecesInColumn < 1)
        return vec2{0.0f, 0.0f};
    return PlaceOfCell(x, y, CellPlacesCurrent());
}

[[gnu::always_inline]] inline vec2 CSwitchableMosaicMinigame::PlaceOfCell(int32_t x, int32_t y,
                                                                          bool placesCurrent) const
{
    if (m_PiecesInRow < 1 || m_PiecesInColumn < 1)
        return vec2{0.0f, 0.0f};
    x = WrapCell(x, m_PiecesInRow);
    y = WrapCell(y, m_PiecesInColumn);
    if (placesCurrent)
        return m_CellPlaces[static_cast<size_t>(y) * static_cast<size_t>(m_PiecesInRow) + static_cast<size_t>(x)];
    return ComputeCellPosition(x, y);
}

bool CSwitchableMosaicMinigame::CellPlacesCurrent() const
{
    // Compared by their bits: a size of no number is still the same layout, and is not made again every call.
    // Field by field, each read where it stands: copied into two arrays first, the words were stored and
    // read back at every turn of a line.
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    const SCellLayout& made = m_CellLayout;
    const uint32_t differs =
        (bits(m_BigSize.x) ^ bits(made.big.x)) | (bits(m_BigSize.y) ^ bits(made.big.y)) |
        (bits(m_SmallSize.x) ^ bits(made.small.x)) | (bits(m_SmallSize.y) ^ bits(made.small.y)) |
        (bits(m_FirstCell.x) ^ bits(made.first.x)) | (bits(m_FirstCell.y) ^ bits(made.first.y)) |
        static_cast<uint32_t>((m_Space ^ made.numbers[0]) | (m_MarginTop ^ made.numbers[1]) |
                              (m_MarginLeft ^ made.numbers[2]) | (m_MarginBottom ^ made.numbers[3]) |
                              (m_MarginRight ^ made.numbers[4]) | (m_MainRows ^ made.numbers[5]) |
                              (m_MainColumns ^ made.numbers[6]) | (m_PiecesInRow ^ made.numbers[7]) |
                              (m_PiecesInColumn ^ made.numbers[8]));
    if (differs == 0 && !m_CellPlaces.empty())
        return true;
    const SCellLayout layout{m_BigSize,
                             m_SmallSize,
                             m_FirstCell,
                             {m_Space, m_MarginTop, m_MarginLeft, m_MarginBottom, m_MarginRight, m_MainRows,
                              m_MainColumns, m_PiecesInRow, m_PiecesInColumn}};
    m_CellPlaces.clear();
    if (m_PiecesInRow < 1 || m_PiecesInColumn < 1 ||
        static_cast<int64_t>(m_PiecesInRow) * m_PiecesInColumn > kMostCells)
        return false;
    m_CellPlaces.reserve(static_cast<size_t>(m_PiecesInRow) * static_cast<size_t>(m_PiecesInColumn));
    for (int32_t y = 0; y < m_PiecesInColumn; ++y)
        for (int32_t x = 0; x < m_PiecesInRow; ++x)
            m_CellPlaces.push_back(ComputeCellPosition(x, y));
    m_CellLayout = layout;
    return true;
}

vec2 CSwitchableMosaicMinigame::ComputeCellPosition(int32_t x, int32_t y) const
{
    if (!IsInPreviewCross(x, y))
        return vec2{0.0f, 0.0f};
    // Wide numbers: a damaged main part's size added to a cell would overflow.
    const int64_t cx = x;
    const int64_t cy = y;
    const int64_t fx = CellOf(m_FirstCell.x);
    const int64_t fy = CellOf(m_FirstCell.y);
    const int64_t columns = m_MainColumns;
    const int64_t rows = m_MainRows;
    const float space = static_cast<float>(m_Space);
    float px = (space + m_SmallSize.x) * static_cast<float>(std::min(cx, fx));
    if (cx >= fx)
    {
        px += static_cast<float>(m_MarginLeft) - space +
              (m_BigSize.x + space) * static_cast<float>(std::min(columns, cx - fx));
        if (cx >= fx + columns)
            px += static_cast<float>(m_MarginRight) - space +
                  (space + m_SmallSize.x) * static_cast<float>(cx - fx - columns);
    }
    float py = (space + m_SmallSize.y) * static_cast<float>(std::min(cy, fy));
    if (cy >= fy)
    {
        py += static_cast<float>(m_MarginTop) - space +
              (m_BigSize.y + space) * static_cast<float>(std::min(rows, cy - fy));
        if (cy >= fy + rows)
            py += static_cast<float>(m_MarginBottom) - space +
                  (space + m_SmallSize.y) * static_cast<float>(cy - fy - rows);
    }
    if (!IsInMainPart(x, y))
    {
        // A preview cell stands in the middle of the main part's band it continues.
        if (fx <= cx && cx < fx + columns)
            px += (m_BigSize.x - m_SmallSize.x) * 0.5f;
        if (fy <= cy && cy < fy + rows)
            py += (m_BigSize.y - m_SmallSize.y) * 0.5f;
    }
    return vec2{px, py};
}

void CSwitchableMosaicMinigame::FitSizeToLayout()
{
    if (m_PiecesInRow < 1 || m_PiecesInColumn < 1)
        return;
    const int32_t fx = CellOf(m_FirstCell.x);
    const int32_t fy = CellOf(m_FirstCell.y);
    const float space = static_cast<float>(m_Space);
    const float height = GetCellPosition(fx, m_PiecesInColumn - 1).y + space + m_SmallSize.y;
    const float width = GetCellPosition(m_PiecesInRow - 1, fy).x + space + m_SmallSize.x;
    // A size of no number never equals the one before, so its change would come back here for ever.
    if (m_Fitting || !std::isfinite(width) || !std::isfinite(height))
        return;
    m_Fitting = true;
    SetHeight(height);
    SetWidth(width);
    m_Fitting = false;
}

// ---- Pieces

int32_t CSwitchableMosaicMinigame::RandomPieceType() const
{
    if (m_Textures.empty())
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(NiloRand()) % m_Textures.size());
}

int32_t CSwitchableMosaicMinigame::TypeFromTexture(const std::string& name, int32_t saved) const
{
    auto found = std::find(m_Textures.begin(), m_Textures.end(), name);
    if (found != m_Textures.end())
        return static_cast<int32_t>(found - m_Textures.begin());
    // A small piece wears its small picture; a picture of neither list keeps the type it was saved with.
    found = std::find(m_SmallTextures.begin(), m_SmallTextures.end(), name);
    if (found != m_SmallTextures.end())
        return static_cast<int32_t>(found - m_SmallTextures.begin());
    return saved;
}

[[gnu::always_inline]] inline const std::string& CSwitchableMosaicMinigame::GetPieceTexture(int32_t type,
                                                                                            bool big) const
{
    const uint32_t index = static_cast<uint32_t>(type);
    if (!big && index < m_SmallTextures.size())
        return m_SmallTextures[index];
    if (index < m_Textures.size())
        return m_Textures[index];
    return NoTexture();
}

void CSwitchableMosaicMinigame::DressPiece(CMosaicMGPiece& piece, int32_t type, bool big)
{
    const uint64_t key = (static_cast<uint64_t>(m_PictureStamp) << 33) |
                         (static_cast<uint64_t>(static_cast<uint32_t>(type)) << 1) | (big ? 1u : 0u);
    if (piece.GetPictureKey() == key)
        return;
    const std::string& texture = GetPieceTexture(type, big);
    if (piece.GetTextureName() != texture)
        piece.SetTexture(texture);
    piece.SetPictureKey(key);
}

std::shared_ptr<CMosaicMGPiece> CSwitchableMosaicMinigame::CreatePiece(int32_t x, int32_t y, bool big, int32_t type)
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return nullptr;
    std::shared_ptr<CMosaicMGPiece> piece = DynamicCast<CMosaicMGPiece>(
        hierarchy->CreateObject("MosaicPiece", CMosaicMGPiece::GetStaticTypeInfo(), GetSelfAs<CHierarchyObject>()));
    if (!piece)
        return nullptr;
    piece->SetGridX(x);
    piece->SetGridY(y);
    piece->SetTwoSides(kTwoSided);
    const vec2& size = big ? m_BigSize : m_SmallSize;
    piece->SetWidth(size.x);
    piece->SetHeight(size.y);
    piece->SetType(type);
    piece->SetTexture(GetPieceTexture(type, big));
    piece->SetNoInput(true);
    piece->SetColor(GetColorAbsolute());
    piece->SetVisible(IsVisible());
    piece->PutAt(GetCellPosition(x, y));
    piece->MarkSettled();
    return piece;
}

void CSwitchableMosaicMinigame::CreateBoard()
{
    m_PiecesBusy = true;
    ForgetCellIndex();
    if (m_MarkedFinished || !m_Pieces.empty() || m_PiecesInRow < 1 || m_PiecesInColumn < 1)
        return;
    if (static_cast<int64_t>(m_PiecesInRow) * m_PiecesInColumn > kMostCells)
    {
        TV_LOG_ERROR(1, "Mosaic board too large in %s", GetName().c_str());
        return;
    }
    const int64_t count = CrossCellCount();
    std::vector<int32_t> types;
    types.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        types.push_back(static_cast<size_t>(i) < m_Textures.size() ? static_cast<int32_t>(i) : RandomPieceType());
    for (size_t c = types.size(); c >= 1; --c)
    {
        const size_t r = static_cast<size_t>(static_cast<uint32_t>(NiloRand())) % c;
        const int32_t moved = types[r];
        types.erase(types.begin() + static_cast<std::ptrdiff_t>(r));
        types.push_back(moved);
    }
    size_t next = 0;
    for (int32_t y = 0; y < m_PiecesInColumn; ++y)
    {
        for (int32_t x = 0; x < m_PiecesInRow; ++x)
        {
            if (!IsInPreviewCross(x, y))
                continue;
            if (std::shared_ptr<CMosaicMGPiece> piece = CreatePiece(x, y, IsInMainPart(x, y), types[next++]))
                m_Pieces.push_back(piece);
        }
    }
    m_TestPending = true;
}

void CSwitchableMosaicMinigame::KeepSixFakes()
{
    m_PiecesBusy = true;
    // Each rebuild once made six more, and they piled up load after load.
    CHierarchy* hierarchy = GetHierarchyPtr();
    while (m_Spares.size() > static_cast<size_t>(kFakeCount))
    {
        if (hierarchy != nullptr)
            hierarchy->DestroyObject(m_Spares.back());
        m_Spares.pop_back();
    }
    while (m_Spares.size() < static_cast<size_t>(kFakeCount))
    {
        const size_t role = m_Spares.size();
        std::shared_ptr<CMosaicMGPiece> fake = CreatePiece(0, 0, role == 2 || role == 3, -1);
        if (!fake)
            return;
        m_Spares.push_back(fake);
    }
    for (const std::shared_ptr<CMosaicMGPiece>& fake : m_Spares)
    {
        fake->SetFake(true);
        fake->SetVisible(false);
    }
    m_FakesShown = true;
}

void CSwitchableMosaicMinigame::CollectPieces()
{
    // Loaded cells are written without their setters: the index is made again from them.
    ForgetCellIndex();
    m_Pieces.clear();
    m_Spares.clear();
    std::vector<std::shared_ptr<CMosaicMGPiece>> found;
    CollectDescendants<CMosaicMGPiece>(this, found);
    for (const std::shared_ptr<CMosaicMGPiece>& piece : found)
    {
        piece->SetType(TypeFromTexture(piece->GetTextureName(), piece->GetType()));
        (piece->IsFake() ? m_Spares : m_Pieces).push_back(piece);
        piece->SetTwoSides(kTwoSided);
        // The drags are the minigame's own: a piece laid out in the document (or saved) without the flag took
        // the press under the pointer itself, and no drag ever reached the board in a running room.
        piece->SetNoInput(true);
    }
}

bool CSwitchableMosaicMinigame::PiecesFillTheCross() const
{
    const int64_t count = CrossCellCount();
    if (count == 0 || m_Pieces.size() != static_cast<size_t>(count))
        return false;
    // The same number of pieces on other cells (a main part moved, a damaged save) is no board either.
    std::vector<bool> taken(static_cast<size_t>(m_PiecesInRow) * static_cast<size_t>(m_PiecesInColumn), false);
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        const int32_t x = piece->GetGridX();
        const int32_t y = piece->GetGridY();
        if (x < 0 || y < 0 || x >= m_PiecesInRow || y >= m_PiecesInColumn || !IsInPreviewCross(x, y))
            return false;
        const size_t cell = static_cast<size_t>(y) * static_cast<size_t>(m_PiecesInRow) + static_cast<size_t>(x);
        if (taken[cell])
            return false;
        taken[cell] = true;
    }
    return true;
}

void CSwitchableMosaicMinigame::DestroyPieces()
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        if (hierarchy != nullptr)
            hierarchy->DestroyObject(piece);
    }
    ForgetLine();
    ForgetCellIndex();
    m_Pieces.clear();
}

void CSwitchableMosaicMinigame::Settle(CMosaicMGPiece& piece)
{
    Settle(piece, CellPlacesCurrent());
}

[[gnu::always_inline]] inline void CSwitchableMosaicMinigame::Settle(CMosaicMGPiece& piece,
                                                                     bool placesCurrent)
{
    piece.PutAt(PlaceOfCell(piece.GetGridX(), piece.GetGridY(), placesCurrent));
    const bool big = IsInMainPart(piece.GetGridX(), piece.GetGridY());
    const vec2& size = big ? m_BigSize : m_SmallSize;
    piece.SetWidth(size.x);
    piece.SetHeight(size.y);
    DressPiece(piece, piece.GetType(), big);
    piece.MarkSettled();
}

void CSwitchableMosaicMinigame::RelayoutPieces()
{
    m_PiecesBusy = true;
    if (m_Pieces.empty() || m_PiecesInRow < 1 || m_PiecesInColumn < 1)
        return;
    // Each piece goes to its own cell: placed by list order, a board turned since its creation would show
    // pieces on cells their numbers do not name.
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        Settle(*piece);
        piece->SetGridSize(piece->GetWidth(), piece->GetHeight());
    }
}

bool CSwitchableMosaicMinigame::CellIndexCurrent() const
{
    if (m_CellIndexValid && m_CellIndexStamp == CMosaicMGPiece::GetGridChangeCount() &&
        m_CellIndexPieces == m_Pieces.size() && m_CellIndexRow == m_PiecesInRow &&
        m_CellIndexColumn == m_PiecesInColumn)
        return true;
    m_CellIndexValid = false;
    if (m_PiecesInRow < 1 || m_PiecesInColumn < 1 ||
        static_cast<int64_t>(m_PiecesInRow) * m_PiecesInColumn > kMostCells)
        return false;
    m_CellIndex.assign(static_cast<size_t>(m_PiecesInRow) * static_cast<size_t>(m_PiecesInColumn), -1);
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        const int32_t x = m_Pieces[i]->GetGridX();
        const int32_t y = m_Pieces[i]->GetGridY();
        if (x < 0 || y < 0 || x >= m_PiecesInRow || y >= m_PiecesInColumn)
            return false;
        int32_t& slot = m_CellIndex[static_cast<size_t>(y) * static_cast<size_t>(m_PiecesInRow) + static_cast<size_t>(x)];
        if (slot >= 0)
            return false;
        slot = static_cast<int32_t>(i);
    }
    m_CellIndexValid = true;
    m_CellIndexStamp = CMosaicMGPiece::GetGridChangeCount();
    m_CellIndexPieces = m_Pieces.size();
    m_CellIndexRow = m_PiecesInRow;
    m_CellIndexColumn = m_PiecesInColumn;
    return true;
}

std::shared_ptr<CMosaicMGPiece> CSwitchableMosaicMinigame::FindPiece(int32_t x, int32_t y) const
{
    const std::shared_ptr<CMosaicMGPiece>* piece = PieceEntry(x, y);
    return piece != nullptr ? *piece : nullptr;
}

const std::shared_ptr<CMosaicMGPiece>* CSwitchableMosaicMinigame::PieceEntry(int32_t x, int32_t y) const
{
    if (x >= 0 && y >= 0 && x < m_PiecesInRow && y < m_PiecesInColumn && CellIndexCurrent())
    {
        const int32_t slot =
            m_CellIndex[static_cast<size_t>(y) * static_cast<size_t>(m_PiecesInRow) + static_cast<size_t>(x)];
        return slot >= 0 ? &m_Pieces[static_cast<size_t>(slot)] : nullptr;
    }
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        if ((x == -1 || piece->GetGridX() == x) && (y == -1 || piece->GetGridY() == y))
            return &piece;
    }
    return nullptr;
}

std::shared_ptr<CMosaicMGPiece> CSwitchableMosaicMinigame::FindPieceAtPoint(float x, float y) const
{
    if (m_PiecesInRow < 1 || m_PiecesInColumn < 1)
        return nullptr;
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        if (piece->IsMoving())
            continue;
        const float dx = x - piece->GetPosition().x;
        const float dy = y - piece->GetPosition().y;
        if (dx >= 0.0f && dx <= piece->GetWidth() && dy >= 0.0f && dy <= piece->GetHeight())
            return piece;
    }
    return nullptr;
}

bool CSwitchableMosaicMinigame::CollectLine(int32_t x, int32_t y, PieceList& out) const
{
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        if ((x == -1 || piece->GetGridX() == x) && (y == -1 || piece->GetGridY() == y))
            out.push_back(piece);
    }
    return !out.empty();
}

// ---- The dragged line

void CSwitchableMosaicMinigame::ForgetLine()
{
    if (m_LineBusy)
        m_PiecesBusy = true;
    m_Line.clear();
}

void CSwitchableMosaicMinigame::SelectLine(int32_t line, bool column)
{
    ForgetLine();
    m_LineIsColumn = column;
    const int32_t length = column ? m_PiecesInColumn : m_PiecesInRow;
    // A line off the grid is none (-1 would take every piece), and a line the cross does not show whole
    // (one that misses the main part) has no cells to turn through.
    if (length < 1 || line < 0 || line >= (column ? m_PiecesInRow : m_PiecesInColumn))
        return;
    // Each of the line's pieces goes straight to its cell's slot: a line is whole when every cell holds
    // exactly one, and no sort (nor its buffer) is needed a turn. A line longer than the board has pieces
    // (a damaged size) is never whole, and gets no slots.
    if (static_cast<size_t>(length) > m_Pieces.size())
        return;
    m_Line.assign(static_cast<size_t>(length), nullptr);
    if (CellIndexCurrent())
    {
        // Every piece stands on a cell of its own: the line is whole when each of its cells holds one.
        for (int32_t i = 0; i < length; ++i)
        {
            const int32_t x = column ? line : i;
            const int32_t y = column ? i : line;
            const int32_t slot =
                m_CellIndex[static_cast<size_t>(y) * static_cast<size_t>(m_PiecesInRow) + static_cast<size_t>(x)];
            if (slot < 0)
            {
                m_Line.clear();
                return;
            }
            m_Line[static_cast<size_t>(i)] = m_Pieces[static_cast<size_t>(slot)].get();
        }
        AddFakesToLine();
        return;
    }
    size_t placed = 0;
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        if ((column ? piece->GetGridX() : piece->GetGridY()) != line)
            continue;
        const int32_t at = column ? piece->GetGridY() : piece->GetGridX();
        if (at < 0 || at >= length || m_Line[static_cast<size_t>(at)])
        {
            m_Line.clear();
            return;
        }
        m_Line[static_cast<size_t>(at)] = piece.get();
        ++placed;
    }
    if (placed != static_cast<size_t>(length))
    {
        m_Line.clear();
        return;
    }
    AddFakesToLine();
}

void CSwitchableMosaicMinigame::AddFakesToLine()
{
    if (m_Spares.size() < static_cast<size_t>(kFakeCount))
        return;
    m_FakesPlaced = false;
    for (const int role : {5, 4, 1, 0, 3, 2})
        m_Line.push_back(m_Spares[static_cast<size_t>(role)].get());
}

void CSwitchableMosaicMinigame::PlaceFakePieces(bool column)
{
    // m_Line starts with the line's real pieces by cell, the fakes after them.
    const int32_t length = column ? m_PiecesInColumn : m_PiecesInRow;
    const int32_t line = column ? m_Line.front()->GetGridX() : m_Line.front()->GetGridY();
    const int64_t first = CellOf(column ? m_FirstCell.y : m_FirstCell.x);
    const int32_t s = WrapCell(first, length);
    const int32_t f = WrapCell(static_cast<int64_t>(s) + (column ? m_MainRows : m_MainColumns), length);
    const int32_t g = WrapCell(static_cast<int64_t>(f) - 1, length);
    const int32_t h = WrapCell(static_cast<int64_t>(s) - 1, length);
    const float space = static_cast<float>(m_Space);
    const float stepSmall = space + (column ? m_SmallSize.y : m_SmallSize.x);
    const float stepBig = space + (column ? m_BigSize.y : m_BigSize.x);
    struct SRole
    {
        int32_t source;
        int32_t cell;
        float step;
    };
    // Roles: the last piece wrapping to the front, the first main piece leaving small, the piece before the
    // main part coming in big, the piece after it coming in big, the last main piece leaving small, the
    // first piece wrapping to the end.
    const SRole roles[kFakeCount] = {{length - 1, 0, -stepSmall}, {s, s - 1, stepSmall}, {h, s, -stepBig},
                                     {f, g, stepBig},             {g, f, -stepSmall},    {0, length - 1, stepSmall}};
    for (int32_t i = 0; i < kFakeCount; ++i)
    {
        CMosaicMGPiece& fake = *m_Spares[static_cast<size_t>(i)];
        const int32_t type = m_Line[static_cast<size_t>(roles[i].source)]->GetType();
        const bool big = i == 2 || i == 3;
        fake.SetType(type);
        DressPiece(fake, type, big);
        const vec2& size = big ? m_BigSize : m_SmallSize;
        fake.SetWidth(size.x);
        fake.SetHeight(size.y);
        vec2 point = column ? GetCellPosition(line, roles[i].cell) : GetCellPosition(roles[i].cell, line);
        if (column)
            point.y += roles[i].step;
        else
            point.x += roles[i].step;
        fake.PutAt(point);
    }
}

void CSwitchableMosaicMinigame::ShowFakePieces(float direction)
{
    if (m_Spares.size() < static_cast<size_t>(kFakeCount))
        return;
    // The fakes shown are hidden again when the line rests; a line without them leaves that to the board.
    const int64_t length = m_LineIsColumn ? m_PiecesInColumn : m_PiecesInRow;
    if (static_cast<int64_t>(m_Line.size()) != length + kFakeCount)
        m_PiecesBusy = true;
    if (m_FakesShown)
    {
        for (int32_t i = 0; i < kFakeCount; ++i)
            m_Spares[static_cast<size_t>(i)]->SetVisible(false);
        m_FakesShown = false;
    }
    const int64_t first = CellOf(m_LineIsColumn ? m_FirstCell.y : m_FirstCell.x);
    const int64_t size = m_LineIsColumn ? m_MainRows : m_MainColumns;
    const auto show = [this](int32_t role) {
        m_Spares[static_cast<size_t>(role)]->SetVisible(IsVisible());
        m_FakesShown = true;
    };
    if (direction > 0.0f)
    {
        if (first != 0)
            show(0);
        if (first + size < length)
            show(4);
        show(2);
    }
    else if (direction < 0.0f)
    {
        if (first != 0)
            show(1);
        if (first + size < length)
            show(5);
        show(3);
    }
}

void CSwitchableMosaicMinigame::SnapSelectedLine()
{
    // The layout is the same for the whole line: asked about once.
    const bool placesCurrent = CellPlacesCurrent();
    for (CMosaicMGPiece* piece : m_Line)
    {
        if (!piece->IsFake())
            Settle(*piece, placesCurrent);
    }
}

void CSwitchableMosaicMinigame::MoveRowBy(float step)
{
    MoveLineBy(step, false);
}

void CSwitchableMosaicMinigame::MoveColumnBy(float step)
{
    MoveLineBy(step, true);
}

void CSwitchableMosaicMinigame::MoveLineBy(float step, bool column)
{
    if (m_Line.empty() || column != m_LineIsColumn || !std::isfinite(step))
        return;
    const int32_t line = column ? m_Line.front()->GetGridX() : m_Line.front()->GetGridY();
    const int32_t length = column ? m_PiecesInColumn : m_PiecesInRow;
    // No drag passes more than the whole line in one step; bounded, the turns below stay few.
    step = std::clamp(step, -static_cast<float>(length), static_cast<float>(length));
    m_LineOffset += step;
    int32_t shift = 0;
    while (m_LineOffset > kTurnPoint)
    {
        m_LineOffset -= 1.0f;
        ++shift;
    }
    while (m_LineOffset < -kTurnPoint)
    {
        m_LineOffset += 1.0f;
        --shift;
    }
    const float v = shift != 0 ? m_LineOffset : step;
    const float direction = m_LineOffset != 0.0f ? m_LineOffset : -v;
    if (shift != 0)
    {
        const auto along = [column](const CMosaicMGPiece& piece) {
            return column ? piece.GetGridY() : piece.GetGridX();
        };
        // The selected line's real pieces stand first in it by cell, as long as nothing moved them since:
        // turned there, the line stays selected without being looked up and sorted again.
        bool intact = m_Line.size() >= static_cast<size_t>(length);
        for (int32_t i = 0; intact && i < length; ++i)
        {
            const CMosaicMGPiece& piece = *m_Line[static_cast<size_t>(i)];
            intact = !piece.IsFake() && along(piece) == i && (column ? piece.GetGridX() : piece.GetGridY()) == line;
        }
        if (intact)
        {
            // The index follows the turn: the line's entries turn as its pieces do.
            const bool indexed = CellIndexCurrent();
            const auto cellOf = [this, column, line](int32_t i) {
                const int32_t x = column ? line : i;
                const int32_t y = column ? i : line;
                return static_cast<size_t>(y) * static_cast<size_t>(m_PiecesInRow) + static_cast<size_t>(x);
            };
            if (indexed)
            {
                m_LineSlots.clear();
                for (int32_t i = 0; i < length; ++i)
                    m_LineSlots.push_back(m_CellIndex[cellOf(i)]);
                RotatePieceList(m_LineSlots, shift);
            }
            RotatePieceRange(m_Line.begin(), m_Line.begin() + length, shift);
            for (int32_t i = 0; i < length; ++i)
            {
                CMosaicMGPiece& piece = *m_Line[static_cast<size_t>(i)];
                if (column)
                    piece.SetGridY(i);
                else
                    piece.SetGridX(i);
            }
            if (indexed)
            {
                for (int32_t i = 0; i < length; ++i)
                    m_CellIndex[cellOf(i)] = m_LineSlots[static_cast<size_t>(i)];
                m_CellIndexStamp = CMosaicMGPiece::GetGridChangeCount();
            }
            SnapSelectedLine();
            m_FakesPlaced = false;
        }
        else
        {
            m_Scratch.clear();
            if (!CollectLine(column ? line : -1, column ? -1 : line, m_Scratch))
                return;
            std::stable_sort(
                m_Scratch.begin(), m_Scratch.end(),
                [&along](const std::shared_ptr<CMosaicMGPiece>& a, const std::shared_ptr<CMosaicMGPiece>& b) {
                    return along(*a) < along(*b);
                });
            RotatePieceList(m_Scratch, shift);
            for (size_t i = 0; i < m_Scratch.size(); ++i)
            {
                if (column)
                    m_Scratch[i]->SetGridY(static_cast<int32_t>(i));
                else
                    m_Scratch[i]->SetGridX(static_cast<int32_t>(i));
            }
            m_Scratch.clear();
            SnapSelectedLine();
            SelectLine(line, column);
            // The line's pieces were found over the board: what is to be settled need not be in the new line.
            m_PiecesBusy = true;
        }
        m_TestPending = true;
    }
    // The fakes take the places next to the line as it stands now: placed at the selection, a turn would
    // place them once more; and a line at rest on its cells (a whole turn) shows none, so they wait for a
    // slide that does.
    if (!m_FakesPlaced && direction != 0.0f && m_Line.size() == static_cast<size_t>(length + kFakeCount))
    {
        PlaceFakePieces(column);
        m_FakesPlaced = true;
    }
    ShowFakePieces(direction);
    const float space = static_cast<float>(m_Space);
    const float bigExtent = column ? m_BigSize.y : m_BigSize.x;
    // A whole turn shows no fake: hidden and at rest, the fakes have no way to go nor a side to show, and
    // wait where they are for a slide that shows them.
    const bool fakesWait = v == 0.0f && !m_FakesShown;
    for (CMosaicMGPiece* piece : m_Line)
    {
        if (fakesWait && piece->IsFake() && !piece->IsMoving())
            continue;
        piece->SetSide(0);
        const float extent = column ? piece->GetHeight() : piece->GetWidth();
        const float distance = v * (extent + space);
        // Every piece of the line arrives together: the small ones go their shorter way slower.
        const float speed = shift != 0        ? CMosaicMGPiece::kJumpSpeed
                            : bigExtent > 0.0f ? CMosaicMGPiece::kSpeed * extent / bigExtent
                                               : CMosaicMGPiece::kSpeed;
        piece->Travel(column ? vec2{0.0f, distance} : vec2{distance, 0.0f}, speed);
    }
    // Only the line and its fakes were sent: the frames look at them alone until they rest.
    m_LineBusy = true;
}

// ---- Dragging

vec2 CSwitchableMosaicMinigame::LocalPoint(const SDragGestureEventInfo& gesture)
{
    return WorldToLocal(gesture.position, false);
}

void CSwitchableMosaicMinigame::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(GESTURE_DRAG);
}

void CSwitchableMosaicMinigame::DragStart(SDragGestureEventInfo& gesture)
{
    if (!IsInteractive())
        return;
    const vec2 point = LocalPoint(gesture);
    std::shared_ptr<CMosaicMGPiece> piece = FindPieceAtPoint(point.x, point.y);
    if (!piece || !IsInMainPart(piece->GetGridX(), piece->GetGridY()))
        return;
    m_DragStart = point;
    m_Dragging = true;
    m_AxisChosen = false;
    // A scripted fraction may have left an offset: a drag starts from the line at rest.
    m_LineOffset = 0.0f;
}

void CSwitchableMosaicMinigame::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!IsInteractive() || !m_Dragging)
        return;
    const vec2 point = LocalPoint(gesture);
    gesture.localPosition = point;
    const vec2 d = point - m_DragStart;
    if (!m_AxisChosen)
    {
        if (std::sqrt(d.x * d.x + d.y * d.y) < kAxisDistance)
            return;
        m_ColumnDrag = std::fabs(d.y) >= std::fabs(d.x);
        m_AxisChosen = true;
        std::shared_ptr<CMosaicMGPiece> piece = FindPieceAtPoint(m_DragStart.x, m_DragStart.y);
        if (!piece)
        {
            m_AxisChosen = false;
            return;
        }
        SelectLine(m_ColumnDrag ? piece->GetGridX() : piece->GetGridY(), m_ColumnDrag);
    }
    if (m_ColumnDrag && m_BigSize.y > 0.0f)
        MoveColumnBy(d.y / m_BigSize.y);
    else if (!m_ColumnDrag && m_BigSize.x > 0.0f)
        MoveRowBy(d.x / m_BigSize.x);
    m_DragStart = point;
}

void CSwitchableMosaicMinigame::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    // The drag ends whatever became of the game meanwhile: a drag left open would stop every later frame.
    if (IsInteractive() && m_Dragging && m_AxisChosen)
        MoveLineBy(-m_LineOffset, m_ColumnDrag);
    ForgetLine();
    m_DragStart = vec2{0.0f, 0.0f};
    m_Dragging = false;
    m_AxisChosen = false;
}

// ---- Scripted moves

void CSwitchableMosaicMinigame::ReceiveCustomValue(const std::string& text)
{
    if (!IsRunning() || m_AnyMoving)
        return;
    QueueScriptedMove(text, true, false, m_Queue);
}

void CSwitchableMosaicMinigame::ApplyNextQueuedMove()
{
    if (m_Queue.empty())
        return;
    const SScriptedMove move = m_Queue.front();
    m_Queue.erase(m_Queue.begin());
    // Each scripted move starts from the line at rest, not from the fraction the one before left.
    m_LineOffset = 0.0f;
    SelectLine(move.line, move.column);
    MoveLineBy(move.amount, move.column);
}

// ---- Win tests

bool CSwitchableMosaicMinigame::CheckRequiredPositions()
{
    if (m_Required.empty())
        return false;
    bool solved = true;
    for (const SRequiredPosition& required : m_Required)
    {
        // Asked after every turn: the piece looked at where the board keeps it, without a count taken.
        const std::shared_ptr<CMosaicMGPiece>* entry =
            required.x < 0 || required.y < 0 ? nullptr : PieceEntry(required.x, required.y);
        if (entry == nullptr || !*entry)
        {
            solved = false;
            continue;
        }
        CMosaicMGPiece& piece = **entry;
        piece.SetSide(1);
        if (piece.GetType() != required.type)
            solved = false;
    }
    return solved;
}

bool CSwitchableMosaicMinigame::CheckOneType() const
{
    if (!m_OneType || m_Pieces.empty())
        return false;
    bool seen = false;
    int32_t type = 0;
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        if (!IsInMainPart(piece->GetGridX(), piece->GetGridY()))
            continue;
        if (!seen)
        {
            seen = true;
            type = piece->GetType();
        }
        else if (piece->GetType() != type)
            return false;
    }
    return true;
}

void CSwitchableMosaicMinigame::ParseRequiredPositions()
{
    Tovra::ParseRequiredPositions(m_RequiredEntries, m_Required);
}

// ---- The frame

bool CSwitchableMosaicMinigame::AnyRealPieceMoving() const
{
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        if (piece->IsMoving())
            return true;
    }
    return false;
}

bool CSwitchableMosaicMinigame::AnyLinePieceMoving() const
{
    for (const CMosaicMGPiece* piece : m_Line)
    {
        if (!piece->IsFake() && piece->IsMoving())
            return true;
    }
    return false;
}

void CSwitchableMosaicMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    // The pieces a turn sent to where they stand took no step in the walk: they arrive here, on the frame
    // the walk would have brought them, whatever the game does meanwhile.
    if (m_PiecesBusy)
    {
        for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
            piece->LandIfThere();
        for (const std::shared_ptr<CMosaicMGPiece>& spare : m_Spares)
            spare->LandIfThere();
    }
    else if (m_LineBusy)
    {
        for (CMosaicMGPiece* piece : m_Line)
            piece->LandIfThere();
    }
    if (IsInEditor() || !IsRunning() || m_Dragging)
        return;
    // A board at rest has no piece to settle nor fake to hide: the frames pass without visiting them.
    if (m_PiecesBusy)
    {
        m_AnyMoving = false;
        bool spareMoving = false;
        for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
        {
            m_AnyMoving = m_AnyMoving || piece->IsMoving();
            if (piece->NeedsSettling())
            {
                Settle(*piece);
                m_TestPending = true;
            }
        }
        for (const std::shared_ptr<CMosaicMGPiece>& spare : m_Spares)
        {
            if (spare->IsMoving())
                spareMoving = true;
            else if (m_FakesShown && spare->IsVisible())
                spare->SetVisible(false);
        }
        m_PiecesBusy = m_AnyMoving || spareMoving;
        m_LineBusy = m_PiecesBusy;
    }
    else if (m_LineBusy)
    {
        // The same visit over the line alone: nothing else was sent since the board last rested.
        m_AnyMoving = false;
        bool spareMoving = false;
        for (CMosaicMGPiece* piece : m_Line)
        {
            if (piece->IsFake())
            {
                if (piece->IsMoving())
                    spareMoving = true;
                else if (m_FakesShown && piece->IsVisible())
                    piece->SetVisible(false);
                continue;
            }
            m_AnyMoving = m_AnyMoving || piece->IsMoving();
            if (piece->NeedsSettling())
            {
                Settle(*piece);
                m_TestPending = true;
            }
        }
        m_LineBusy = m_AnyMoving || spareMoving;
    }
    if (m_AnyMoving)
        return;
    if (m_Queue.empty())
    {
        // Nothing changed since the last test: the answer would be the same.
        if (!m_TestPending)
            return;
        m_TestPending = false;
        if (CheckRequiredPositions() || CheckOneType())
            FinishAndMark();
        return;
    }
    ApplyNextQueuedMove();
    // A slide just begun refuses commands from now on, not only from the next frame. Nothing moved before
    // it, so only the line it sent can be moving unless the whole board was stirred.
    m_AnyMoving = m_PiecesBusy ? AnyRealPieceMoving() : AnyLinePieceMoving();
}

bool CSwitchableMosaicMinigame::IsAnimating(float& remaining)
{
    if (!m_Queue.empty() || AnyRealPieceMoving())
        return true;
    return CBaseMinigame::IsAnimating(remaining);
}

void CSwitchableMosaicMinigame::FastForward()
{
    m_PiecesBusy = true;
    CBaseMinigame::FastForward();
    while (!m_Queue.empty() || AnyRealPieceMoving())
    {
        for (const std::shared_ptr<CMosaicMGPiece>& spare : m_Spares)
            spare->Land();
        for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
        {
            piece->Land();
            if (piece->NeedsSettling())
                Settle(*piece);
        }
        if (m_Queue.empty())
            break;
        ApplyNextQueuedMove();
    }
    m_TestPending = true;
}

// ---- Lifecycle

void CSwitchableMosaicMinigame::StartGame()
{
    m_PiecesBusy = true;
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
        piece->SetSide(0);
    CheckRequiredPositions();
    // The layout by cell numbers: placed on a uniform grid over the minigame's rectangle, as the portal's
    // are looked up, the cross's cells of two sizes are never all found and the reset could do nothing.
    m_StartLayout.clear();
    for (int32_t y = 0; y < m_PiecesInColumn && CrossCellCount() > 0; ++y)
    {
        for (int32_t x = 0; x < m_PiecesInRow; ++x)
        {
            if (!IsInPreviewCross(x, y))
                continue;
            std::shared_ptr<CMosaicMGPiece> piece = FindPiece(x, y);
            if (!piece)
            {
                m_StartLayout.clear();
                m_TestPending = true;
                return;
            }
            m_StartLayout.push_back(piece->GetType());
        }
    }
    m_TestPending = true;
}

void CSwitchableMosaicMinigame::ResetGame()
{
    m_PiecesBusy = true;
    if (m_MarkedFinished)
        return;
    float remaining = 0.0f;
    if (IsAnimating(remaining))
        FastForward();
    const int64_t count = CrossCellCount();
    if (count == 0 || m_StartLayout.size() != static_cast<size_t>(count))
        return;
    size_t k = 0;
    for (int32_t y = 0; y < m_PiecesInColumn; ++y)
    {
        for (int32_t x = 0; x < m_PiecesInRow; ++x)
        {
            if (!IsInPreviewCross(x, y))
                continue;
            const int32_t type = m_StartLayout[k++];
            if (std::shared_ptr<CMosaicMGPiece> piece = FindPiece(x, y))
            {
                piece->SetType(type);
                Settle(*piece);
            }
        }
    }
    m_TestPending = true;
    TV_LOG_INFO(0, "Reset finished !");
}

void CSwitchableMosaicMinigame::OnLoad()
{
    m_PiecesBusy = true;
    // The lists and the pieces' pictures were loaded without their setters; loaded fakes may show.
    ForgetPictureKeys();
    m_FakesShown = true;
    CBaseMinigame::OnLoad();
    m_MarkedFinished = false;
    m_Queue.clear();
    m_Line.clear();
    m_Dragging = false;
    m_AxisChosen = false;
    m_LineOffset = 0.0f;
    ParseRequiredPositions();
    CollectPieces();
    // Compared with the cross's cells, not the whole grid's: a cross short of the full grid (the default)
    // was dealt again at every load, losing the player's board.
    if (!PiecesFillTheCross())
    {
        DestroyPieces();
        CreateBoard();
    }
    if (!m_Pieces.empty())
        KeepSixFakes();
    FitSizeToLayout();
    for (const std::shared_ptr<CMosaicMGPiece>& piece : m_Pieces)
    {
        Settle(*piece);
        piece->SetSide(0);
    }
    CheckRequiredPositions();
    m_TestPending = true;
}

void CSwitchableMosaicMinigame::OnPropertyChange(const CClassField* field)
{
    m_PiecesBusy = true;
    // Any field may be a picture list written in place.
    ForgetPictureKeys();
    m_FakesShown = true;
    CBaseMinigame::OnPropertyChange(field);
    // The size the layout gives is being set: nothing of the board changes with it.
    if (m_Fitting)
        return;
    SetNoInput(false);
    FitSizeToLayout();
    if (field == nullptr)
        return;
    m_TestPending = true;
    const uint32_t number = SFieldHandle::NumberOf(field);
    const auto is = [number](const SFieldHandle& handle) { return number != 0 && handle.m_UniqueNumber == number; };
    if (is(s_PiecesInRowField) || is(s_PiecesInColumnField) || is(s_RowsField) || is(s_ColumnsField) ||
        is(s_FirstCellField) || field->GetName() == "Piece Textures" || field->GetName() == "Small Piece Textures")
    {
        DestroyPieces();
        CreateBoard();
        if (!m_Pieces.empty())
            KeepSixFakes();
        FitSizeToLayout();
        return;
    }
    if (is(s_SpaceField) || is(s_MarginTopField) || is(s_MarginLeftField) || is(s_MarginBottomField) ||
        is(s_MarginRightField) || is(s_BigSizeField) || is(s_SmallSizeField) || field->GetName() == "Width" ||
        field->GetName() == "Height")
        RelayoutPieces();
    else if (field->GetName() == "Required Positions")
        ParseRequiredPositions();
}

void CSwitchableMosaicMinigame::FinishAndMark()
{
    m_MarkedFinished = true;
    CBaseMinigame::FinishGame();
}

void CSwitchableMosaicMinigame::FinishUnlessFinished()
{
    if (!m_MarkedFinished)
        FinishAndMark();
}

void CSwitchableMosaicMinigame::SkipGame()
{
    FinishUnlessFinished();
}

void CSwitchableMosaicMinigame::Destroy()
{
    ForgetCellIndex();
    m_Spares.clear();
    m_Pieces.clear();
    m_Line.clear();
    m_Scratch.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
