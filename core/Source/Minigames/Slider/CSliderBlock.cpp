/*
 * Gives a block of a sliding puzzle its shape, its tie to the board, its arrows and the end of its
 * slide. Layout text is parsed into piece offsets around a pivot, and the shape is parsed before
 * the block registers with the nearest board above it. When a flight ends, the block fires its end
 * events and then has the board check the solution. Handles filled in RegisterMembers() let
 * OnPropertyChange() tell edits that need a new parse from those that need just a board refresh.
 */
#include "core/Source/Minigames/Slider/CSliderBlock.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Minigames/Core/MinigameLayoutText.h"
#include "core/Source/Minigames/Slider/CSliderBoard.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSliderBlock, 0)

namespace
{
// The line breaks in this text are two characters, a backslash and an n, not real line ends.
constexpr const char* kSliderDefaultBlockLayout =
    "# Example L block:\\n\\n  O\\n  X\\n  XX\\n\\n# Legend:\\n#   O - Block pivot\\n#   X - Block piece\\n#\\n"
    "# Use # at the beginning of the line for comments.\\n#\\n# Pivot piece is used to express position of whole "
    "block.\\n#\\n";

// RegisterMembers() repeats these names as literals, so a change has to be made in both places.
const std::string kSliderBlockBeginEvent = "OnSlideBegin";
const std::string kSliderBlockEndEvent = "OnSlideEnd";

// One set serves all blocks, since fields are registered for the class and not for each object.
SFieldHandle s_SliderBlockLayoutField;
SFieldHandle s_SliderInitialXField;
SFieldHandle s_SliderInitialYField;
SFieldHandle s_SliderTargetXField;
SFieldHandle s_SliderTargetYField;
SFieldHandle s_SliderBlockTypeField;
} // namespace

bool CSliderBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSliderBlock;
    s_SliderBlockLayoutField.Set(type->AddField(CreateField("", "Block Layout", &C::m_BlockLayout)) |
                           FieldDescription("Layout of the block."));
    s_SliderInitialXField.Set(type->AddField(CreateField("", "Initial grid position (X)", &C::m_InitialX)) |
                        FieldDescription("Initial X position on the grid."));
    s_SliderInitialYField.Set(type->AddField(CreateField("", "Initial grid position (Y)", &C::m_InitialY)) |
                        FieldDescription("Initial Y position on the grid."));
    s_SliderTargetXField.Set(
        type->AddField(CreateField("", "Target grid position (X)", &C::m_TargetX)) |
        FieldDescription("Target X position on the grid. Leave -1 if block does not have target position."));
    s_SliderTargetYField.Set(
        type->AddField(CreateField("", "Target grid position (Y)", &C::m_TargetY)) |
        FieldDescription("Target Y position on the grid. Leave -1 if block does not have target position."));
    type->AddField(SetFieldFlags(CreateField("", "Current grid position X", &C::m_CurrentX), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Current grid position Y", &C::m_CurrentY), kFieldReadOnly));
    s_SliderBlockTypeField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Block Type", &C::m_BlockType), kFieldPickedFromList)) |
        FieldDescription("Type of the block."));
    type->AddField(CreateField("Arrows", "Left", &C::m_Left));
    type->AddField(CreateField("Arrows", "Right", &C::m_Right));
    type->AddField(CreateField("Arrows", "Top", &C::m_Top));
    type->AddField(CreateField("Arrows", "Bottom", &C::m_Bottom));
    // Both events are registered twice, as a field for actions and as a trigger, because firing
    // one calls FireTrigger() and FireActions() with the same name.
    for (const char* event : {"OnSlideBegin", "OnSlideEnd"})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    for (const char* event : {"OnSlideBegin", "OnSlideEnd"})
        type->AddTrigger(CreateTriggerDef(event));
    return true;
}

CSliderBlock::CSliderBlock() : m_BlockLayout(kSliderDefaultBlockLayout) {}

// ---- Shape -----------------------------------------------------------------------------------------------

bool CSliderBlock::ParseShape(const std::string& layout, Pieces& pieces) const
{
    // Lines keep their indentation (it places the pieces) and their carriage returns (which are no piece).
    std::vector<std::string> lines;
    SplitLayoutLines(layout, lines);
    // Here line is an index into lines, and start and end enclose the text without its outer
    // spaces, end being one past the last character. Both still count from the beginning of the
    // line, so columns of different rows can be compared.
    struct SRow
    {
        size_t line;
        size_t start;
        size_t end;
    };
    std::vector<SRow> rows;
    bool pivotFound = false;
    SSliderCoords pivot;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const std::string& line = lines[i];
        const size_t start = line.find_first_not_of(' ');
        // Skipped lines get no row number, so a blank line between two rows of pieces leaves no
        // gap in the block. A # marks a comment only in the first column; after an indent it is
        // read as a piece and the parse fails.
        if (line.empty() || line[0] == '#' || start == std::string::npos)
            continue;
        const size_t end = line.find_last_not_of(' ') + 1;
        const size_t o = line.find('O');
        if (o != std::string::npos)
        {
            if (pivotFound)
            {
                TV_LOG_ERROR(1, "Failed to parse slider block %s. Two or more pivots are defined.", GetPath().c_str());
                return false;
            }
            pivotFound = true;
            // The row is pushed further down, so the current size is the index this row will get.
            pivot = {static_cast<int32_t>(o), static_cast<int32_t>(rows.size())};
        }
        rows.push_back({i, start, end});
    }
    if (!pivotFound)
    {
        TV_LOG_ERROR(1, "Failed to parse slider block %s. Pivot is not defined.", GetPath().c_str());
        return false;
    }
    // The pivot errors above return with pieces untouched. A bad character below leaves the pieces
    // read so far, so a caller that wants an empty shape after a failure has to clear it, as
    // ReparseShape() does.
    pieces.clear();
    for (size_t r = 0; r < rows.size(); ++r)
    {
        const SRow& row = rows[r];
        const std::string& line = lines[row.line];
        for (size_t j = row.start; j < row.end; ++j)
        {
            const char c = line[j];
            // The outer spaces are already cut off, so a space found here is a hole inside a row,
            // and it fails like any other unknown character.
            if (c != 'X' && c != 'O')
            {
                TV_LOG_ERROR(1, "Failed to parse slider block %s. '%c' is not valid piece type.", GetPath().c_str(), c);
                return false;
            }
            // For the rows "  O", "  X" and "  XX" the pivot is (2, 0), and the offsets are (0,
            // 0), (0, 1), (0, 2) and (1, 2). Pieces to the left of the pivot or above it get
            // negative values.
            pieces.push_back({static_cast<int32_t>(j) - pivot.x, static_cast<int32_t>(r) - pivot.y});
        }
    }
    return true;
}

// A layout that fails to parse leaves the block without pieces. The board is refreshed either way,
// so it does not go on with the old shape.
void CSliderBlock::ReparseShape()
{
    if (!ParseShape(m_BlockLayout, m_Pieces))
        m_Pieces.clear();
    RefreshBoard();
}

// ---- Board -----------------------------------------------------------------------------------------------

std::shared_ptr<CSliderBoard> CSliderBlock::GetBoard() const
{
    // The search runs anew on each call and stops at the nearest board, so the result follows the
    // current parents. Callers take an empty result to mean there is nothing to notify.
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (std::shared_ptr<CSliderBoard> board = DynamicCast<CSliderBoard>(parent))
            return board;
    }
    return {};
}

void CSliderBlock::RegisterWithBoard()
{
    if (std::shared_ptr<CSliderBoard> board = GetBoard())
        board->NotifyBlockAdded(GetSelfAs<CSliderBlock>());
}

void CSliderBlock::UnregisterFromBoard()
{
    if (std::shared_ptr<CSliderBoard> board = GetBoard())
        board->NotifyBlockRemoved(GetSelfAs<CSliderBlock>());
}

void CSliderBlock::RefreshBoard()
{
    if (std::shared_ptr<CSliderBoard> board = GetBoard())
        board->RefreshBlocks();
}

// Rotation and scale are reset along with the move, so the block sits upright at its normal size
// whatever was done to it before.
void CSliderBlock::PlaceAt(const vec2& position)
{
    m_BoardPosition = position;
    SetPosition(position);
    SetRotation(0.0f);
    SetScale(vec2{1.0f, 1.0f});
}

// ---- Arrows ----------------------------------------------------------------------------------------------

int32_t CSliderBlock::GetArrowDirection(const vec2& point)
{
    const vec2 local = WorldToLocal(point, true);
    const float fx = local.x / GetWidth();
    const float fy = local.y / GetHeight();
    // The diagonals cut a block of both axes into four triangles; a point on one goes where the strict
    // comparisons leave it.
    switch (m_BlockType)
    {
    case kHorizontal:
        // A point exactly in the middle counts as left here, and as up in the vertical case.
        return fx > 0.5f ? CSliderBoard::kRight : CSliderBoard::kLeft;
    case kVertical:
        return fy > 0.5f ? CSliderBoard::kDown : CSliderBoard::kUp;
    case kHorizontal | kVertical:
        // On a block of 200 by 100 the point (150, 20) gives fx = 0.75 and fy = 0.2: fy is below
        // fx and 0.75 is below 0.8, so it is up. The point (180, 50) gives 0.9 and 0.5, and 0.9 is
        // not below 0.5, so it is right. The exact centre goes down.
        if (fy < fx)
            return fx < 1.0f - fy ? CSliderBoard::kUp : CSliderBoard::kRight;
        return fx < 1.0f - fy ? CSliderBoard::kLeft : CSliderBoard::kDown;
    default:
        return 0;
    }
}

std::shared_ptr<CPanel> CSliderBlock::ArrowOf(int32_t direction) const
{
    switch (direction)
    {
    case CSliderBoard::kLeft:
        return m_Left.lock();
    case CSliderBoard::kRight:
        return m_Right.lock();
    case CSliderBoard::kUp:
        return m_Top.lock();
    case CSliderBoard::kDown:
        return m_Bottom.lock();
    default:
        return {};
    }
}

// Shows one arrow and leaves the others as they are, so HideArrows() has to clear the previous one
// when the pointer moves to another part of the block.
void CSliderBlock::ShowArrow(const vec2& point)
{
    if (m_BlockType == 0)
        return;
    if (std::shared_ptr<CPanel> arrow = ArrowOf(GetArrowDirection(point)))
        arrow->Show();
}

void CSliderBlock::HideArrows()
{
    for (const reference_ptr<CPanel>* arrow : {&m_Left, &m_Right, &m_Top, &m_Bottom})
    {
        if (std::shared_ptr<CPanel> panel = arrow->lock())
            panel->Hide();
    }
}

// ---- Events ----------------------------------------------------------------------------------------------

void CSliderBlock::FireSlideBegin()
{
    FireTrigger(kSliderBlockBeginEvent);
    FireActions(kSliderBlockBeginEvent);
}

void CSliderBlock::FireSlideEnd()
{
    FireTrigger(kSliderBlockEndEvent);
    FireActions(kSliderBlockEndEvent);
}

// The order matters to handlers: the layer and highlighter are settled before the end events fire,
// the block's own events come before the board's, and the solution is checked last, after the
// handlers have been called.
void CSliderBlock::CompleteSlide()
{
    SetLayerRecursive(kRestingLayer);
    EndHighlighter(false);
    FireSlideEnd();
    if (std::shared_ptr<CSliderBoard> board = GetBoard())
    {
        board->FireEvent(kSliderBlockEndEvent);
        board->CheckSolution();
    }
}

// Any flight of the block that ends counts as a finished slide, so moving a block by flight for
// another purpose would also fire the events and check the solution.
void CSliderBlock::OnFlightFinishedHook()
{
    CGameObject::OnFlightFinishedHook();
    CompleteSlide();
}

// ---- Life ------------------------------------------------------------------------------------------------

void CSliderBlock::OnParentMoved(CHierarchyObject* moved, int32_t depth)
{
    // The block leaves and rejoins around the base call, because a move further up the hierarchy
    // can change which board GetBoard() finds.
    UnregisterFromBoard();
    CGameObject::OnParentMoved(moved, depth);
    RegisterWithBoard();
}

void CSliderBlock::Destroy()
{
    // The board is found through the parents, so it has to be told before the base class destroys
    // the object.
    UnregisterFromBoard();
    CGameObject::Destroy();
}

void CSliderBlock::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    // A block that is being loaded leaves parsing and registration to OnLoad(), so the two are not
    // done twice.
    if (loading)
        return;
    m_Registered = true;
    ParseShape(m_BlockLayout, m_Pieces);
    RegisterWithBoard();
}

void CSliderBlock::OnLoad()
{
    CGameObject::OnLoad();
    // From here on SetParent() keeps the board informed. The flag says that start-up is done, not
    // that a board was found.
    m_Registered = true;
    ParseShape(m_BlockLayout, m_Pieces);
    RegisterWithBoard();
}

void CSliderBlock::SetParent(CHierarchyObject* parent)
{
    // The old board can be found only while the old parent is still set, so this must come before
    // the base call. Before start-up is done both steps are skipped, as the shape has not been
    // parsed yet.
    if (m_Registered)
        UnregisterFromBoard();
    CGameObject::SetParent(parent);
    if (m_Registered)
        RegisterWithBoard();
}

void CSliderBlock::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    // A new layout needs a parse, which refreshes the board itself. The start, target and type
    // fields leave the pieces unchanged and need the refresh alone; other fields, such as the
    // arrows, need neither.
    if (s_SliderBlockLayoutField.IsNumber(number))
        ReparseShape();
    else if (s_SliderInitialXField.IsNumber(number) || s_SliderInitialYField.IsNumber(number) || s_SliderTargetXField.IsNumber(number) ||
             s_SliderTargetYField.IsNumber(number) || s_SliderBlockTypeField.IsNumber(number))
        RefreshBoard();
}
} // namespace Tovra
