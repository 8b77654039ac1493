/*
 * Implements what all sokoban pieces share: turning a text layout into cell offsets, registering
 * with the board above them, and reporting events. InitShape runs once the fields hold their
 * values, either at the end of a fresh creation or after loading, and registers the piece. From
 * then on a change of parent detaches it from the old board and attaches it to the new one.
 * Position edits and layout edits go through a board reset, while activation tells the board to
 * refresh just this piece. Blocks, cells and the player add little more than their own fields,
 * defaults and events.
 */
#include "core/Source/Minigames/Sokoban/CSokobanObject.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Minigames/Core/MinigameLayoutText.h"
#include "core/Source/Minigames/Sokoban/CSokobanBoard.h"
#include "core/Source/Minigames/Sokoban/CSokobanTrap.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSokobanObject, kClassHiddenInList)
TV_RTTI_IMPLEMENT(CSokobanBlock, 0)
TV_RTTI_IMPLEMENT(CSokobanCell, 0)
TV_RTTI_IMPLEMENT(CSokobanPlayer, 0)

namespace
{
// The line breaks here are a backslash followed by the letter n, not newline characters, so the
// text stays on one line. Its only shape character outside the ';' lines is the pivot, which gives
// a shape of one cell.
constexpr const char* kDefaultObjectLayout =
    "O\\n\\n; Legend:\\n;   O - Pivot\\n;   X - Influence field\\n;   <space> - Empty space\\n;\\n"
    "; Use ; at the beginning of the line for comments.\\n;\\n; Pivot is used to express position of the "
    "object.\\n;\\n";
// Every name is registered both as a trigger and as an action field, and Notify fires both by the
// same string. A name changed here has to change in the matching Notify call too.
constexpr const char* kObjectEvents[] = {"OnPushBegin", "OnPushEnd", "OnActivate", "OnDeactivate", "OnAttacked"};
constexpr const char* kPlayerEvents[] = {"OnMoveBegin", "OnMoveEnd", "OnEscape"};

// Filled in by RegisterMembers and compared in OnPropertyChange; only the fields whose edit needs
// a reaction have a handle.
SFieldHandle s_InitialXField;
SFieldHandle s_InitialYField;
SFieldHandle s_ObjectLayoutField;
SFieldHandle s_InitiallyActiveField;

// The field is custom and has no member behind it; its drop-down offers action classes.
void AddEventField(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}
} // namespace

// ---- CSokobanObject --------------------------------------------------------------------------------------

bool CSokobanObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSokobanObject;
    s_InitialXField.Set(type->AddField(CreateField("", "Initial coordinate (X)", &C::m_InitialX)) |
                        FieldDescription("Initial X position on the grid."));
    s_InitialYField.Set(type->AddField(CreateField("", "Initial coordinate (Y)", &C::m_InitialY)) |
                        FieldDescription("Initial Y position on the grid."));
    s_ObjectLayoutField.Set(type->AddField(CreateField("", "Object Layout", &C::m_ObjectLayout)) |
                            FieldDescription("Layout of the object."));
    s_InitiallyActiveField.Set(type->AddField(CreateField("", "Is Initially Active", &C::m_InitiallyActive)) |
                               FieldDescription("If checked, object is active by default."));
    type->AddField(CreateField("", "Is Movable", &C::m_Movable)) | FieldDescription("If checked, block can be moved.");
    type->AddField(CreateField("", "Is Immune", &C::m_Immune)) |
        FieldDescription("If checked, block should be immune to attacks.");
    type->AddField(CreateField("", "Is Blocker", &C::m_Blocker)) |
        FieldDescription("If checked, block does not block attacks.");
    type->AddField(CreateField("", "Show While Activating", &C::m_ShowWhileActivating)) |
        FieldDescription("If checked, object will be shown while activating.");
    type->AddField(CreateField("", "Show Duration", &C::m_ShowDuration)) |
        FieldDescription("Time duration for show action.");
    type->AddField(CreateField("", "Hide While Deactivating", &C::m_HideWhileDeactivating)) |
        FieldDescription("If checked, object will be hidden while deactivating.");
    type->AddField(CreateField("", "Hide Duration", &C::m_HideDuration)) |
        FieldDescription("Time duration for hide action.");
    type->AddFunction(CreateFunction("Activate", &C::Activate));
    type->AddFunction(CreateFunction("Deactivate", &C::Deactivate));
    for (const char* event : kObjectEvents)
        AddEventField(type, event);
    for (const char* event : kObjectEvents)
        type->AddTrigger(CreateTriggerDef(event));
    return true;
}

CSokobanObject::CSokobanObject() : m_ObjectLayout(kDefaultObjectLayout) {}

// Works in two passes: the first checks every character and finds the single 'O', the second
// records each 'O' and 'X' relative to it. With the lines "XO" and "X" the pivot is column 1, row
// 0, and the offsets are (-1,0), (0,0) and (-1,1), y growing downwards. On failure it returns
// false and leaves shape untouched.
bool CSokobanObject::ParseShape(const std::string& layout, Shape& shape) const
{
    std::vector<std::string> lines;
    SplitLayoutLines(layout, lines);
    bool pivotFound = false;
    SSokobanCoords pivot;
    for (size_t row = 0; row < lines.size(); ++row)
    {
        const std::string& line = lines[row];
        // Skipped lines still count as rows, so a comment between two shape lines leaves a gap of
        // one row in the shape.
        if (line.empty() || line[0] == ';')
            continue;
        for (size_t column = 0; column < line.size(); ++column)
        {
            const char c = line[column];
            if (c == 'O')
            {
                if (pivotFound)
                {
                    TV_LOG_ERROR(1, "Failed to parse slider block %s. Two or more pivots are defined.",
                                 GetPath().c_str());
                    return false;
                }
                pivotFound = true;
                pivot = {static_cast<int32_t>(column), static_cast<int32_t>(row)};
            }
            else if (c != 'X' && std::isspace(static_cast<unsigned char>(c)) == 0)
            {
                TV_LOG_ERROR(1, "Failed to parse slider block %s. Invalid character \"%c\" found.", GetPath().c_str(),
                             c);
                return false;
            }
        }
    }
    if (!pivotFound)
    {
        TV_LOG_ERROR(1, "Failed to parse slider block %s. Pivot is not defined.", GetPath().c_str());
        return false;
    }
    // Cleared only now that the layout has proved valid; the pivot is recorded as well, so a
    // parsed shape has at least one cell, the offset (0,0).
    shape.clear();
    for (size_t row = 0; row < lines.size(); ++row)
    {
        const std::string& line = lines[row];
        if (line.empty() || line[0] == ';')
            continue;
        for (size_t column = 0; column < line.size(); ++column)
        {
            if (line[column] == 'O' || line[column] == 'X')
                shape.push_back({static_cast<int32_t>(column) - pivot.x, static_cast<int32_t>(row) - pivot.y});
        }
    }
    return true;
}

SSokobanCoords CSokobanObject::GetInitialCoords() const
{
    // Limits the result only; the fields keep the values that were entered.
    return {std::clamp(m_InitialX, -kCoordinateLimit, kCoordinateLimit),
            std::clamp(m_InitialY, -kCoordinateLimit, kCoordinateLimit)};
}

void CSokobanObject::InitShape()
{
    // Tells SetParent that registration has begun. It is set even if the layout then fails to
    // parse: such a piece keeps the shape it had and is still registered.
    m_ShapeParsed = true;
    ParseShape(m_ObjectLayout, m_Shape);
    m_Coords = GetInitialCoords();
    AttachToBoard();
}

std::shared_ptr<CSokobanBoard> CSokobanObject::GetBoard() const
{
    // Climbs to the nearest board on every call instead of caching it, so the answer follows the
    // hierarchy as it stands; empty when no ancestor is a board.
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent; parent = parent->GetParent())
    {
        if (auto board = DynamicCast<CSokobanBoard>(parent))
            return board;
    }
    return {};
}

void CSokobanObject::AttachToBoard()
{
    if (std::shared_ptr<CSokobanBoard> board = GetBoard())
        board->NotifyBlockAdded(GetSelfAs<CSokobanObject>());
}

void CSokobanObject::DetachFromBoard()
{
    if (std::shared_ptr<CSokobanBoard> board = GetBoard())
        board->NotifyBlockRemoved(GetSelfAs<CSokobanObject>());
}

void CSokobanObject::RequestBoardReset()
{
    if (std::shared_ptr<CSokobanBoard> board = GetBoard())
        board->ResetBoard();
}

void CSokobanObject::ApplyStoredTransform()
{
    SetPosition(m_StoredPosition);
    SetRotation(m_StoredRotation);
    SetScale(vec2{1.0f, 1.0f});
}

void CSokobanObject::SetActive(bool active)
{
    // A repeated call ends here, so events and fades happen only on a real change.
    if (active == m_Active)
        return;
    // Set before the refresh, so that the board sees the new state.
    m_Active = active;
    if (std::shared_ptr<CSokobanBoard> board = GetBoard())
        board->RefreshObject(GetSelfAs<CSokobanObject>());
    if (active)
    {
        Notify("OnActivate");
        if (m_ShowWhileActivating)
        {
            // Ends a fade still running from the opposite change, which would otherwise work
            // against this one; a duration of 0 or less shows the object at once.
            StopFade();
            if (m_ShowDuration > 0.0f)
                FadeIn(m_ShowDuration);
            else
                Show();
        }
        return;
    }
    Notify("OnDeactivate");
    if (m_HideWhileDeactivating)
    {
        StopFade();
        if (m_HideDuration > 0.0f)
            FadeOut(m_HideDuration);
        else
            Hide();
    }
}

bool CSokobanObject::IsInTrapRange() const
{
    std::shared_ptr<CSokobanBoard> board = GetBoard();
    // Tests the pivot's cell alone, not the other cells of the shape; off a board nothing
    // threatens the piece.
    return board && board->IsThreatened(m_Coords);
}

void CSokobanObject::NotifyPushBegin()
{
    Notify("OnPushBegin");
}

void CSokobanObject::NotifyPushEnd()
{
    Notify("OnPushEnd");
}

void CSokobanObject::NotifyAttacked()
{
    Notify("OnAttacked");
}

void CSokobanObject::Notify(const char* event)
{
    TV_LOG_DEBUG(1, "Sokoban event: %s", event);
    const std::string name(event);
    // Triggers go first, then the actions attached under the same name.
    FireTrigger(name);
    FireActions(name);
}

void CSokobanObject::OnParentMoved(CHierarchyObject* moved, int32_t depth)
{
    DetachFromBoard();
    CGameObject::OnParentMoved(moved, depth);
    AttachToBoard();
}

void CSokobanObject::Destroy()
{
    // Done first, while the parent links that the board lookup climbs are still in place.
    DetachFromBoard();
    CGameObject::Destroy();
}

void CSokobanObject::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    // When loading, the layout and coordinates are not read yet, so OnLoad does this instead; each
    // path initializes the piece once.
    if (!loading)
        InitShape();
}

void CSokobanObject::OnLoad()
{
    CGameObject::OnLoad();
    InitShape();
}

void CSokobanObject::SetParent(CHierarchyObject* parent)
{
    // The old board can be found only through the old parent, so detaching must precede the change
    // and attaching must follow it. Before InitShape has run there is no registration to move.
    if (m_ShapeParsed)
        DetachFromBoard();
    CGameObject::SetParent(parent);
    if (m_ShapeParsed)
        AttachToBoard();
}

void CSokobanObject::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_ObjectLayoutField.IsNumber(number))
    {
        // Unlike InitShape, a failed edit empties the shape instead of keeping the previous one.
        if (!ParseShape(m_ObjectLayout, m_Shape))
            m_Shape.clear();
        RequestBoardReset();
    }
    else if (s_InitiallyActiveField.IsNumber(number))
    {
        // Assigned directly rather than through SetActive, so an edit fires no event, starts no
        // fade and does not refresh the board.
        m_Active = m_InitiallyActive;
    }
    else if (s_InitialXField.IsNumber(number) || s_InitialYField.IsNumber(number))
    {
        // m_Coords is not touched here; the reset puts the piece on its initial cell, along with
        // all the others.
        RequestBoardReset();
    }
}

// ---- CSokobanBlock, CSokobanCell, CSokobanPlayer ---------------------------------------------------------

bool CSokobanBlock::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

void CSokobanBlock::OnCreate(bool loading)
{
    CSokobanObject::OnCreate(loading);
    // A default for newly created blocks only; a loaded block keeps its saved setting.
    if (!loading)
        m_Movable = false;
}

bool CSokobanCell::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSokobanCell;
    type->AddField(CreateField("", "Is Final", &C::m_Final)) |
        FieldDescription("If checked, player will go to this cell after solving the board.");
    type->AddField(CreateField("", "Is Player Target", &C::m_PlayerTarget)) |
        FieldDescription("If checked, cell will be considered as player target position.");
    type->AddField(CreateField("", "Is Block Target", &C::m_BlockTarget)) |
        FieldDescription("If checked, cell has to have object in order to solve board.");
    type->AddField(CreateField("", "Is Protected", &C::m_Protected)) |
        FieldDescription("If checked, player cannot move to this cell manually.");
    return true;
}

void CSokobanCell::OnCreate(bool loading)
{
    CSokobanObject::OnCreate(loading);
    if (!loading)
        m_Movable = false;
}

bool CSokobanCell::IsAdjacentTo(const CSokobanCell& other) const
{
    // True for the four direct neighbours: (2,3) and (3,3) differ by 1, whereas the diagonal (3,4)
    // gives 2 and the cell itself 0.
    return std::abs(m_Coords.x - other.m_Coords.x) + std::abs(m_Coords.y - other.m_Coords.y) == 1;
}

bool CSokobanPlayer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // These events belong to the player alone and get the same pair, trigger and action field, as
    // the shared ones.
    for (const char* event : kPlayerEvents)
        type->AddTrigger(CreateTriggerDef(event));
    for (const char* event : kPlayerEvents)
        AddEventField(type, event);
    return true;
}
} // namespace Tovra
