/*
 * Runs a puzzle board of sliding rows of wall and empty cells with balls that drop through the
 * gaps. GenerateBoard turns a text description into rows, balls and shift buttons, and
 * InitializeGame gathers those pieces again from the hierarchy. A button click or a drag moves a
 * row together with its balls. Button shifts and falls are flights: the new cell is stored as
 * pending and becomes current when the flight lands, after which the board checks for a win and
 * starts new falls. IsBusy holds back win checks and falls while a piece flies or a row is
 * dragged.
 */
#include "core/Source/Minigames/MinigamesPart1/CBallDropMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CGroup.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBDBlocksRow, 0)
TV_RTTI_IMPLEMENT(CBDBall, 0)
TV_RTTI_IMPLEMENT(CBDControllButton, 0)
TV_RTTI_IMPLEMENT(CBallDropMinigame, 0)

namespace
{
// Remembers the board description field, so that OnPropertyChange can tell an edit of it from
// edits of other fields.
SFieldHandle s_BallDropDescriptionField;

constexpr const char* kBallDropImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image "
                                             "(*.niloimage);;All image formats (*.dds *.jpg *.jpeg *.png)";
// GenerateBoard finds the old groups by these names and creates the new ones by index, so the
// order here must match the indices used there.
constexpr const char* kBallDropGroups[] = {"Balls", "Rows", "Buttons"};

// A flight of the object by dx, dy from where it stands.
void FlyBallDropPiece(CHierarchyObject2D& piece, float dx, float dy)
{
    // The flight is relative to the drawn position, not to a cell, so a piece must stand exactly
    // on its cell when it starts or the offset carries on to the landing.
    const vec2 from = piece.GetPosition();
    piece.StartFlight(from, vec2{from.x + dx, from.y + dy}, CBallDropMinigame::kFlightSeconds, false, 0);
}
// Ends a running flight where the piece stands, without its landing (which would start falls of its own).
void HaltBallDropFlight(CHierarchyObject2D& piece)
{
    // A piece at rest is left alone, so no needless flight is started for it.
    if (!piece.IsFlying())
        return;
    const vec2 here = piece.GetPosition();
    piece.StartFlight(here, here, 0.0f, false, 0);
}
} // namespace

// ---- The pieces ------------------------------------------------------------------------------------------

std::shared_ptr<CBallDropMinigame> CBDPiece::GetMinigame() const
{
    return m_Minigame.lock();
}

// The link is locked again at each use, and the pieces do nothing on the board's behalf once it is
// gone.
void CBDPiece::SetMinigame(const std::shared_ptr<CBallDropMinigame>& minigame)
{
    m_Minigame.Set(minigame);
}

// Order matters. The pending cell must become current before CheckWin reads it, and DropBalls
// comes last because the flights it starts make the board busy, which would turn CheckWin away.
// When a row and its balls fly together, the calls made while others are still in the air return
// early, so the last landing carries the turn on.
void CBDPiece::OnFlightFinishedHook()
{
    std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    TakePendingPlace();
    minigame->CheckWin();
    minigame->DropBalls();
}

// ---- The row ---------------------------------------------------------------------------------------------

bool CBDBlocksRow::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBDBlocksRow;
    type->AddField(CreateField("", "Block Texture", &C::m_BlockTexture)) | FieldFlags(kFieldFileName) |
        FieldDescription("Name of the image file to be used as a texture for blocks in row.") |
        FieldFileFilter(kBallDropImageFilter);
    type->AddField(CreateField("", "Edge Block Texture", &C::m_EdgeBlockTexture)) | FieldFlags(kFieldFileName) |
        FieldDescription("Name of the image file to be used as a texture for blocks in the edge in row.") |
        FieldFileFilter(kBallDropImageFilter);
    type->AddField(SetFieldFlags(CreateVectorField("", "Blocks In Row", &C::m_Blocks), kFieldReadOnly));
    // The shift counts whole cells from the rest position, negative to the left. The pending shift
    // is not registered as a field; OnLoad sets it from this one.
    type->AddField(SetFieldFlags(CreateField("", "Current Shift", &C::m_Shift), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Row Number", &C::m_RowNumber), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Connected Minigame", &C::m_Minigame), kFieldReadOnly));
    return true;
}

void CBDBlocksRow::SetBlockTextures(const std::string& block, const std::string& edge)
{
    m_BlockTexture = block;
    m_EdgeBlockTexture = edge;
}

// The images must be taken off the widget before the list is cleared, since the list is what
// RebuildBlocks uses to find the old ones.
void CBDBlocksRow::ClearBlockImages()
{
    for (const std::shared_ptr<IGfxObject2D>& image : m_BlockImages)
        RemoveGfx(image);
    m_BlockImages.clear();
}

// Recreates the images from the cell list, the widget's size and the texture names, so all of
// these must be set before the call. An empty cell gets no image, so an image's index in
// m_BlockImages is not its cell number.
void CBDBlocksRow::RebuildBlocks()
{
    ClearBlockImages();
    const size_t cells = m_Blocks.size();
    if (cells == 0)
        return;
    // The cells share the row's width evenly: 160 units over 4 cells gives 40 each, and cell 3 is
    // drawn at x 120. The return above keeps this from dividing by zero.
    const float width = GetWidth() / static_cast<float>(cells);
    const float height = GetHeight();
    for (size_t i = 0; i < cells; ++i)
    {
        if (m_Blocks[i] == 0)
            continue;
        std::shared_ptr<IGfxObject2D> image = AddImage2D();
        if (!image)
            continue;
        image->SetTransform(MatrixSetTranslation(vec3{static_cast<float>(i) * width, 0.0f, 0.0f}));
        image->SetBlendMode(GetBlendMode());
        image->SetColor(GetColorAbsolute());
        image->SetVisible(IsVisible());
        if (IGfxImage2D* picture = image->AsImage2D())
        {
            picture->SetSize(width, height);
            // The edge texture goes to a wall in the first or last cell. In a row of one cell that
            // cell is both.
            picture->SetTexture(i == 0 || i + 1 == cells ? m_EdgeBlockTexture : m_BlockTexture);
        }
        m_BlockImages.push_back(image);
    }
}

// Starts a flight of one cell and notes the shift it will lead to. m_Shift keeps its old value
// until landing. The limit is not tested here but in ShiftRow, which also moves the balls along.
void CBDBlocksRow::Shift(bool left)
{
    if (m_Blocks.empty())
        return;
    const float width = GetWidth() / static_cast<float>(m_Blocks.size());
    m_PendingShift = ClampToInt32(static_cast<int64_t>(m_Shift) + (left ? -1 : 1));
    FlyBallDropPiece(*this, left ? -width : width, 0.0f);
}

void CBDBlocksRow::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    if (minigame && minigame->IsDragAllowed())
        gestures.insert(GESTURE_DRAG);
}

// The row places itself while dragged: the widget's own following of the pointer is left out.
void CBDBlocksRow::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = 7;
    // A drag begins only on an idle board. Once the dragging flag is set IsBusy returns true, so
    // button shifts, falls and win checks wait until DragEnd clears it.
    std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    if (!minigame || minigame->IsDragging() || !minigame->IsDragAllowed() || !minigame->IsInteractive() ||
        minigame->IsBusy())
        return;
    minigame->SetDragging(true);
    m_LastDragPoint = gesture.position;
}

void CBDBlocksRow::DragUpdate(SDragGestureEventInfo& gesture)
{
    std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsDragging() || !minigame->IsDragAllowed())
        return;
    // Movement is taken from the last pointer position, which is updated even when the row is held
    // at its limit. Turning back therefore moves the row at once, without first making up the
    // distance overshot.
    const float dx = gesture.position.x - m_LastDragPoint.x;
    m_LastDragPoint = gesture.position;
    const vec2 at = GetPosition();
    const float reach = minigame->GetBlockSize() * static_cast<float>(minigame->GetMaxRowShift());
    float wanted = at.x + dx;
    // A pointer or a reach that is no number leaves the row where it is.
    if (!std::isfinite(wanted) || !std::isfinite(reach))
        return;
    // With a block size of 40 and a maximum shift of 2 the row stays between -80 and 80. The
    // absolute value keeps the lower bound below the upper one when the maximum is negative.
    ClampInPlace(wanted, -std::fabs(reach), std::fabs(reach));
    // The balls get the clamped distance, not the pointer's, so they stop together with the row.
    // Their position in the row does not change, since it is counted from the row's own first
    // cell.
    minigame->MoveRowBalls(wanted - at.x, m_RowNumber);
    SetPosition(vec2{wanted, at.y});
}

void CBDBlocksRow::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsDragging())
        return;
    // This must come before the calls at the end: with the flag still set, CheckWin and DropBalls
    // would return without doing anything.
    minigame->SetDragging(false);
    const float size = minigame->GetBlockSize();
    // Written this way round the test also turns away a size that is not a number, so the division
    // below has a positive divisor.
    if (!(size > 0.0f))
        return;
    const double most = minigame->GetMaxRowShift();
    const double reach = most * size;
    const vec2 at = GetPosition();
    // The nearest whole cell, halves rounded up.
    const double cell = std::floor((at.x + reach) / size + 0.5);
    m_Shift = SaturatedInt32(cell - most);
    // No flight follows a drag, so the pending shift is set directly to agree with the current
    // one.
    m_PendingShift = m_Shift;
    const auto snapped = static_cast<float>(cell * size - reach);
    minigame->MoveRowBalls(snapped - at.x, m_RowNumber);
    SetPosition(vec2{snapped, at.y});
    minigame->CheckWin();
    minigame->DropBalls();
}

void CBDBlocksRow::OnLoad()
{
    CPanel::OnLoad();
    // The pending shift is not loaded with the fields. Matching it to the loaded shift means a
    // landing cannot bring in a stale value.
    m_PendingShift = m_Shift;
    RebuildBlocks();
}

void CBDBlocksRow::Destroy()
{
    m_Blocks.clear();
    ClearBlockImages();
    CPanel::Destroy();
}

// Makes the shift that Shift noted the current one. From here on, columns worked out from this row
// use the new value.
void CBDBlocksRow::TakePendingPlace()
{
    m_Shift = m_PendingShift;
}

// ---- The ball --------------------------------------------------------------------------------------------

bool CBDBall::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBDBall;
    type->AddField(CreateField("", "Proper Ball", &C::m_Proper)) |
        FieldDescription("Proper balls must reach the bottom row in order to finish the game.");
    type->AddField(SetFieldFlags(CreateField("", "Position In Row", &C::m_PositionInRow), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Current Row", &C::m_CurrentRow), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Connected Minigame", &C::m_Minigame), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Start Position In Row", &C::m_StartPositionInRow), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Start Current Row", &C::m_StartRow), kFieldReadOnly));
    // The three start fields hold the cell and the drawn position that Reset puts the ball back
    // to.
    type->AddField(SetFieldFlags(CreateField("", "Start Position", &C::m_StartPosition), kFieldReadOnly));
    return true;
}

// Sets the current and the pending cell together, so a landing that follows without a new move
// leaves the ball where it was placed.
void CBDBall::Place(int32_t row, int32_t position)
{
    m_CurrentRow = row;
    m_PositionInRow = position;
    m_PendingRow = row;
    m_PendingPosition = position;
}

void CBDBall::SetStart(int32_t row, int32_t position, const vec2& at)
{
    m_StartRow = row;
    m_StartPositionInRow = position;
    m_StartPosition = at;
}

// The ball travels with its row, so its row and its position in the row stay the same and only the
// drawn position moves. The pending cell is refreshed because the landing copies it back. The step
// is the ball's width, which GenerateBoard makes equal to a cell.
void CBDBall::MoveWithRow(bool left)
{
    m_PendingRow = m_CurrentRow;
    m_PendingPosition = m_PositionInRow;
    FlyBallDropPiece(*this, left ? -GetWidth() : GetWidth(), 0.0f);
}

// Finds how far the ball can drop straight down and starts one flight for the whole distance. The
// current cell is left unchanged, so other balls falling in the same pass still see this one where
// it was.
void CBDBall::Fall()
{
    std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    std::shared_ptr<CBDBlocksRow> own = minigame->FindRow(m_CurrentRow);
    if (!own)
        return;
    // Rows slide separately, so rows are compared by board column: the row's shift plus the
    // position in the row. A ball at position 2 in a row shifted by 1 is in column 3.
    const int64_t column = static_cast<int64_t>(own->GetShift()) + m_PositionInRow;
    const auto rows = static_cast<int64_t>(minigame->GetRowCount());
    int64_t floor = m_CurrentRow;
    int64_t stacked = 0;
    for (int64_t row = static_cast<int64_t>(m_CurrentRow) + 1; row < rows; ++row)
    {
        // A ball below does not block the way, as it may fall too; it is counted instead. A wall,
        // or a column outside the row below, ends the search.
        const CBallDropMinigame::SCell cell = minigame->IsCellFree(static_cast<int32_t>(row), column);
        if (!cell.m_Free && !cell.m_Ball)
            break;
        if (cell.m_Ball)
            ++stacked;
        floor = row;
    }
    // The ball comes to rest on top of the balls below it.
    const int64_t target = floor - stacked;
    // A ball that cannot go lower starts no flight. Otherwise its landing would ask for falls
    // again and the board would not come to rest.
    if (target <= m_CurrentRow)
        return;
    std::shared_ptr<CBDBlocksRow> landing = minigame->FindRow(static_cast<int32_t>(target));
    if (!landing)
        return;
    m_PendingRow = static_cast<int32_t>(target);
    // The column is turned back into a position in the landing row: column 3 over a row shifted by
    // -1 is position 4.
    m_PendingPosition = ClampToInt32(column - landing->GetShift());
    // One row is as tall as the ball, which holds because GenerateBoard gives both the block size.
    FlyBallDropPiece(*this, 0.0f, GetHeight() * static_cast<float>(target - m_CurrentRow));
}

// Only the last row counts. A ball resting on another ball in the row above it is not on the
// bottom.
bool CBDBall::IsOnBottomRow() const
{
    std::shared_ptr<CBallDropMinigame> minigame = GetMinigame();
    return minigame && static_cast<int64_t>(m_CurrentRow) + 1 == static_cast<int64_t>(minigame->GetRowCount());
}

void CBDBall::OnLoad()
{
    CPanel::OnLoad();
    // A start that is no place would send the ball nowhere at a reset: it starts where it stands.
    if (!std::isfinite(m_StartPosition.x) || !std::isfinite(m_StartPosition.y))
        m_StartPosition = GetPosition();
    // Pending cells are not registered as fields, so they start out equal to the loaded ones.
    m_PendingRow = m_CurrentRow;
    m_PendingPosition = m_PositionInRow;
}

void CBDBall::TakePendingPlace()
{
    m_PositionInRow = m_PendingPosition;
    m_CurrentRow = m_PendingRow;
}

// ---- The button ------------------------------------------------------------------------------------------

bool CBDControllButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBDControllButton;
    type->AddField(SetFieldFlags(CreateField("", "Connected Row", &C::m_Row), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Connected Minigame", &C::m_Minigame), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Is Left", &C::m_IsLeft), kFieldReadOnly));
    return true;
}

void CBDControllButton::Setup(const std::shared_ptr<CBallDropMinigame>& minigame,
                              const std::shared_ptr<CBDBlocksRow>& row, bool left)
{
    m_Minigame.Set(minigame);
    m_Row.Set(row);
    m_IsLeft = left;
}

// Gives all three button states the same image. The name is written to the property and to the
// shown image; if the property is not found, the image is still updated.
void CBDControllButton::SetButtonTexture(const std::string& name)
{
    const std::pair<const char*, EStateImage> images[] = {{"Texture Name (up)", STATE_IMAGE_UP},
                                                          {"Texture Name (down)", STATE_IMAGE_DOWN},
                                                          {"Texture Name (over)", STATE_IMAGE_OVER}};
    for (const auto& [field, slot] : images)
    {
        if (std::shared_ptr<IProperty> property = GetPropertyByName(field))
            property->SetValueFromText(name.c_str());
        UpdateImage(slot, name);
    }
}

// The base class handles every kind of click first; only a left click or a touch goes on to move
// the row.
void CBDControllButton::FireClickEvents(int32_t kind, const vec2& position)
{
    CButton::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    std::shared_ptr<CBDBlocksRow> row = m_Row.lock();
    std::shared_ptr<CBallDropMinigame> minigame = m_Minigame.lock();
    // A click during a flight is dropped. The shift is still the old one until landing, so a
    // second click would work from it: at shift 0 with 1 pending, it would aim for 1 again while
    // flying a further cell.
    if (!row || !minigame || !minigame->IsInteractive() || minigame->IsBusy())
        return;
    minigame->ShiftRow(*row, m_IsLeft);
}

// ---- The board -------------------------------------------------------------------------------------------

bool CBallDropMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CBallDropMinigame;
    type->AddField(CreateField("", "Block Size", &C::m_BlockSize)) | FieldDescription("Description");
    s_BallDropDescriptionField.Set(
        type->AddField(CreateField("", "Board description", &C::m_BoardDescription)) |
        FieldDescription("Description of the board. Your board will be generated automatically after changing "
                         "this field.\nLegend:\n# - wall\n@ - ball\n_ - empty field"));
    type->AddField(CreateField("", "Block Texture", &C::m_BlockTexture)) | FieldFlags(kFieldFileName) |
        FieldDescription("Name of the image file to be used as a texture for blocks in row.") |
        FieldFileFilter(kBallDropImageFilter);
    type->AddField(CreateField("", "Edge Block Texture", &C::m_EdgeBlockTexture)) | FieldFlags(kFieldFileName) |
        FieldDescription("Name of the image file to be used as a texture for blocks in the edge in row.") |
        FieldFileFilter(kBallDropImageFilter);
    type->AddField(CreateField("", "Ball Texture", &C::m_BallTexture)) | FieldFlags(kFieldFileName) |
        FieldDescription("Name of the image file to be used as a texture for balls.") |
        FieldFileFilter(kBallDropImageFilter);
    type->AddField(CreateField("", "Button Texture", &C::m_ButtonTexture)) | FieldFlags(kFieldFileName) |
        FieldDescription("Name of the image file to be used as a texture for buttons.") |
        FieldFileFilter(kBallDropImageFilter);
    type->AddField(CreateField("", "Max Row Shift", &C::m_MaxRowShift)) |
        FieldDescription("The maximum shift of blocks in a row (number of blocks).");
    type->AddField(CreateField("", "Allow Drag Controll", &C::m_AllowDrag)) |
        FieldDescription("Set to false if you want to disable the drag mechanism.");
    type->AddFunction(CreateFunction("Reset", &C::Reset));
    type->AddField(SetFieldFlags(CreateField("Events", kNotProperEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// Replaces only infinite or not-a-number sizes. Zero and negative sizes pass, so code that divides
// by the block size has to test it, as DragEnd does.
void CBallDropMinigame::Sanitize()
{
    // A block size that is no finite number would put every piece nowhere.
    if (!std::isfinite(m_BlockSize))
    {
        TV_LOG_ERROR(1, "Ball drop: Block Size %f reads as 40.", static_cast<double>(m_BlockSize));
        m_BlockSize = 40.0f;
    }
}

// Replaces the three groups and everything made in them from the description. Falls are not
// started here, so the balls stand where the text puts them.
void CBallDropMinigame::GenerateBoard()
{
    CHierarchy* hierarchy = m_pHierarchy;
    if (hierarchy == nullptr)
        return;
    Sanitize();
    for (const char* name : kBallDropGroups)
    {
        for (uint32_t i = 0; i < GetChildCount(); ++i)
        {
            CHierarchyObject* child = GetChildPtr(i);
            if (child != nullptr && child->GetName() == name)
            {
                hierarchy->DestroyObject(child->GetSelfAs<CHierarchyObject>());
                // The search for this name stops once a child is destroyed, so the loop does not
                // go on over a list that has just changed. The next name starts again from the
                // first child.
                break;
            }
        }
    }
    std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    std::shared_ptr<CHierarchyObject> balls = hierarchy->CreateObject<CGroup>(kBallDropGroups[0], self);
    std::shared_ptr<CHierarchyObject> rows = hierarchy->CreateObject<CGroup>(kBallDropGroups[1], self);
    std::shared_ptr<CHierarchyObject> buttons = hierarchy->CreateObject<CGroup>(kBallDropGroups[2], self);
    m_Rows.clear();
    m_Balls.clear();

    std::string text = m_BoardDescription;
    UnescapeString(text);
    std::vector<std::string> lines;
    // An empty description leaves the new groups without rows, balls or buttons.
    if (!text.empty())
        SplitString(text, lines, "\n", false, false);
    if (lines.size() > kMaxRows)
    {
        TV_LOG_ERROR(1, "%s", kTooLargeLine);
        lines.resize(kMaxRows);
    }
    const float size = m_BlockSize;
    std::shared_ptr<CBallDropMinigame> board = GetSelfAs<CBallDropMinigame>();
    int32_t ballCount = 0;
    bool toldUnknown = false;
    bool toldLarge = false;
    for (size_t r = 0; r < lines.size(); ++r)
    {
        const auto rowNumber = static_cast<int32_t>(r);
        const float y = static_cast<float>(r) * size;
        std::shared_ptr<CBDBlocksRow> row = hierarchy->CreateObject<CBDBlocksRow>("Row" + std::to_string(r), rows);
        std::vector<int32_t> blocks;
        for (const char character : lines[r])
        {
            if (character != '#' && character != '_' && character != '@')
            {
                if (!toldUnknown)
                    TV_LOG_WARNING(1, "%s", kUnknownCharacterLine);
                toldUnknown = true;
                // An unknown character takes up no cell: in \"#x@\" the ball gets cell 1. The
                // warning is given once per generated board.
                continue;
            }
            if (blocks.size() >= kMaxCells)
            {
                if (!toldLarge)
                    TV_LOG_ERROR(1, "%s", kTooLargeLine);
                toldLarge = true;
                break;
            }
            const auto cell = static_cast<int32_t>(blocks.size());
            if (character == '@')
            {
                std::shared_ptr<CBDBall> ball =
                    hierarchy->CreateObject<CBDBall>("Ball" + std::to_string(ballCount++), balls);
                // With a block size of 40, the @ in \"#_@#\" is cell 2, so the ball stands at x
                // 80.
                const vec2 at{static_cast<float>(cell) * size, y};
                ball->SetWidth(size);
                ball->SetHeight(size);
                ball->SetPosition(at);
                ball->SetTexture(m_BallTexture);
                ball->Place(rowNumber, cell);
                ball->SetStart(rowNumber, cell, at);
                ball->SetMinigame(board);
                m_Balls.push_back(ball);
            }
            // The cell under a ball is stored as empty. Balls are kept apart from the walls, and
            // IsCellFree looks at both.
            blocks.push_back(character == '#' ? 1 : 0);
        }
        // The width has to be worked out before the blocks are moved into the row, as the count
        // cannot be relied on afterwards.
        const float width = static_cast<float>(blocks.size()) * size;
        row->SetBlocks(std::move(blocks));
        row->SetWidth(width);
        row->SetHeight(size);
        row->SetPosition(vec2{0.0f, y});
        row->SetBlockTextures(m_BlockTexture, m_EdgeBlockTexture);
        row->RebuildBlocks();
        row->SetRowNumber(rowNumber);
        row->SetMinigame(board);
        m_Rows.push_back(row);
        for (const bool left : {true, false})
        {
            std::shared_ptr<CBDControllButton> button = hierarchy->CreateObject<CBDControllButton>(
                std::string(left ? "ControllButtonL" : "ControllButtonR") + std::to_string(r), buttons);
            button->SetWidth(size);
            button->SetHeight(size);
            // The buttons stand just outside the unshifted row. For four cells of 40 the left one
            // is at -40 and the right one at 160. They belong to another group, so they stay put
            // when the row slides.
            button->SetPosition(vec2{left ? -size : width, y});
            button->Setup(board, row, left);
            button->SetButtonTexture(m_ButtonTexture);
        }
    }
}

// Refills both lists by walking the hierarchy. The lists are not registered as fields and hold
// weak pointers only, so pieces that were not just generated have to be found this way.
void CBallDropMinigame::CollectPieces()
{
    m_Rows.clear();
    m_Balls.clear();
    for (CHierarchyIterator walk(GetSelfAs<CHierarchyObject>()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
    {
        if (std::shared_ptr<CBDBall> ball = DynamicCast<CBDBall>(object))
            m_Balls.push_back(ball);
        else if (std::shared_ptr<CBDBlocksRow> row = DynamicCast<CBDBlocksRow>(object))
            m_Rows.push_back(row);
    }
}

// Looks a row up by its number, not by its place in the list. Returns null for a number no living
// row has, including negative ones and those past the end.
std::shared_ptr<CBDBlocksRow> CBallDropMinigame::FindRow(int32_t number) const
{
    for (const std::weak_ptr<CBDBlocksRow>& entry : m_Rows)
    {
        std::shared_ptr<CBDBlocksRow> row = entry.lock();
        if (row && row->GetRowNumber() == number)
            return row;
    }
    return nullptr;
}

// Tells apart three cases for a board column: empty, holding a ball, or neither, which covers a
// wall, a column outside the row and a missing row. Fall passes through the first two and stops at
// the third.
CBallDropMinigame::SCell CBallDropMinigame::IsCellFree(int32_t row, int64_t column) const
{
    SCell cell;
    std::shared_ptr<CBDBlocksRow> found = FindRow(row);
    if (!found)
        return cell;
    // The row's shift is taken off to get an index into its cells. Column 0 in a row shifted by 1
    // is index -1, which lies outside.
    const int64_t index = column - found->GetShift();
    const std::vector<int32_t>& blocks = found->GetBlocks();
    if (index < 0 || index >= static_cast<int64_t>(blocks.size()) || blocks[static_cast<size_t>(index)] != 0)
        return cell;
    for (const std::weak_ptr<CBDBall>& entry : m_Balls)
    {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (!ball)
            continue;
        std::shared_ptr<CBDBlocksRow> own = FindRow(ball->GetCurrentRow());
        if (!own)
            return cell;
        if (ball->GetCurrentRow() == row &&
            static_cast<int64_t>(ball->GetPositionInRow()) + found->GetShift() == column)
        {
            cell.m_Ball = true;
            return cell;
        }
    }
    cell.m_Free = true;
    return cell;
}

void CBallDropMinigame::ShiftRow(CBDBlocksRow& row, bool left)
{
    const int64_t shift = static_cast<int64_t>(row.GetShift()) + (left ? -1 : 1);
    // At a maximum of 2, a row at shift 2 refuses another step right, since 3 is over the limit,
    // but can go back left. The values are widened to 64 bits so that neither the step nor the
    // absolute value can overflow.
    if (std::llabs(shift) > std::llabs(static_cast<int64_t>(m_MaxRowShift)))
        return;
    row.Shift(left);
    for (const std::weak_ptr<CBDBall>& entry : m_Balls)
    {
        std::shared_ptr<CBDBall> ball = entry.lock();
        // Each ball in the row gets a flight of its own beside the row's. Balls in other rows stay
        // where they are.
        if (ball && ball->GetCurrentRow() == row.GetRowNumber())
            ball->MoveWithRow(left);
    }
}

void CBallDropMinigame::MoveRowBalls(float distance, int32_t row)
{
    for (const std::weak_ptr<CBDBall>& entry : m_Balls)
    {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (ball && ball->GetCurrentRow() == row)
        {
            const vec2 at = ball->GetPosition();
            ball->SetPosition(vec2{at.x + distance, at.y});
        }
    }
}

// Besides holding back clicks, this makes sure that cells are read only when the pending ones have
// become current.
bool CBallDropMinigame::IsBusy() const
{
    if (m_Dragging)
        return true;
    for (const std::weak_ptr<CBDBall>& entry : m_Balls)
    {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (ball && ball->IsFlying())
            return true;
    }
    for (const std::weak_ptr<CBDBlocksRow>& entry : m_Rows)
    {
        std::shared_ptr<CBDBlocksRow> row = entry.lock();
        if (row && row->IsFlying())
            return true;
    }
    return false;
}

void CBallDropMinigame::DropBalls()
{
    if (IsBusy())
        return;
    // A fall changes a ball's cell only when its flight lands, so a column of balls lands stacked.
    for (const std::weak_ptr<CBDBall>& entry : m_Balls)
    {
        if (std::shared_ptr<CBDBall> ball = entry.lock())
            ball->Fall();
    }
}

// Each proper ball must be on the bottom row and each improper one off it. With no living balls
// the answer is true.
bool CBallDropMinigame::IsSolved() const
{
    for (const std::weak_ptr<CBDBall>& entry : m_Balls)
    {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (ball && ball->IsOnBottomRow() != ball->IsProper())
            return false;
    }
    return true;
}

void CBallDropMinigame::CheckWin()
{
    if (IsBusy())
        return;
    bool improper = false;
    for (const std::weak_ptr<CBDBall>& entry : m_Balls)
    {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (ball && ball->IsOnBottomRow() && !ball->IsProper())
            improper = true;
    }
    // An improper ball on the bottom fires the event instead of finishing, even if the proper
    // balls are all there. The event fires again at each later check while the ball stays there.
    if (improper)
    {
        FireActions(kNotProperEvent);
        return;
    }
    if (IsSolved())
        FinishGame();
}

// Puts rows and balls back at their start without flights and starts no falls.
void CBallDropMinigame::Reset()
{
    for (const std::weak_ptr<CBDBlocksRow>& entry : m_Rows)
    {
        std::shared_ptr<CBDBlocksRow> row = entry.lock();
        if (!row)
            continue;
        // The flight is ended first, as it could otherwise go on moving the piece after its
        // position has been set.
        HaltBallDropFlight(*row);
        row->SetShift(0);
        row->SetPendingShift(0);
        row->SetPosition(vec2{0.0f, row->GetPosition().y});
    }
    for (const std::weak_ptr<CBDBall>& entry : m_Balls)
    {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (!ball)
            continue;
        HaltBallDropFlight(*ball);
        ball->Place(ball->GetStartRow(), ball->GetStartPositionInRow());
        ball->SetPosition(ball->GetStartPosition());
    }
}

void CBallDropMinigame::InitializeGame()
{
    Sanitize();
    // The lists must be filled before DropBalls, which finds both flying and falling pieces
    // through them.
    CollectPieces();
    DropBalls();
}

void CBallDropMinigame::SkipGame()
{
    CBaseMinigame::SkipGame();
    // Reset brings the last row back to shift 0, so below a column number is also a cell index and
    // its x is simply the number times the block size.
    Reset();
    const size_t rows = m_Rows.size();
    std::shared_ptr<CBDBlocksRow> last = rows > 0 ? FindRow(static_cast<int32_t>(rows - 1)) : nullptr;
    if (!last)
        return;
    const auto cells = static_cast<int64_t>(last->GetBlocks().size());
    const float y = static_cast<float>(rows - 1) * m_BlockSize;
    int64_t next = 0;
    for (const std::weak_ptr<CBDBall>& entry : m_Balls)
    {
        std::shared_ptr<CBDBall> ball = entry.lock();
        if (!ball || !ball->IsProper())
            continue;
        // Proper balls take the free cells of the last row from left to right. For \"#__#\" and
        // size 40 the first goes to x 40 and the second to x 80. When the cells run out, the
        // remaining balls stay at their start.
        while (next < cells && !IsCellFree(last->GetRowNumber(), next).m_Free)
            ++next;
        if (next >= cells)
            break;
        ball->SetPosition(vec2{static_cast<float>(next) * m_BlockSize, y});
        // Only the drawn position was changed, so IsCellFree still reports this cell as free.
        // Stepping past it keeps the next ball from landing on the same spot.
        ++next;
    }
}

void CBallDropMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    // Does nothing if falls are already under way, and balls already at rest start no new flight.
    DropBalls();
}

void CBallDropMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    Sanitize();
}

void CBallDropMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    // An edit of another field, such as a texture or the block size, does not rebuild the board;
    // it is used the next time the description changes.
    if (s_BallDropDescriptionField.Is(field))
        GenerateBoard();
}

void CBallDropMinigame::Destroy()
{
    m_Rows.clear();
    m_Balls.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
