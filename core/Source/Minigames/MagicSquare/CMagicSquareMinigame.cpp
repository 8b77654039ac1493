/*
 * Runs a number puzzle in which movable tiles are swapped between cells of a square board until
 * the tested rows, columns and diagonals add up to one number. A tile passes its drag and grab
 * events to its parent board, which empties the tile's cell when it is lifted and then swaps it
 * with another tile or sends it home. Two parallel records drive this: the value in each cell, and
 * the tile that owns each cell. A lifted tile keeps its ownership, so its home can still be found.
 * Moves refresh the line flags, and the frame update finishes the game once all flags are set. The
 * board must be set up before it is dealt.
 */
#include "core/Source/Minigames/MagicSquare/CMagicSquareMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/CClassField.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMagicSquareMGElement, 0)
TV_RTTI_IMPLEMENT(CMagicSquareMinigame, 0)

namespace
{
// Filled in when the board's fields are registered, so that OnPropertyChange can tell by number
// which field was edited.
SFieldHandle s_MagicSizeField;
SFieldHandle s_MagicLayoutField;

// Used both for registering the event lists or function and for firing or connecting them, so the
// two sides cannot drift apart.
constexpr const char* kElementInserted = "Element Inserted";
constexpr const char* kElementRemoved = "Element Removed";
constexpr const char* kPlayInsertSound = "PlayInsertSound";

void PlayMagicSquareSound(const std::string& name)
{
    if (name.empty())
        return;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(name, false);
}
// The running grab goes on with the widget; false when no input service holds a grab to give it.
bool PassMagicSquareGrab(const std::shared_ptr<CWidget>& widget)
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    if (!manager)
        return false;
    // The handover returns nothing that is used here, so its success is read from the active
    // gestures afterwards: a grab gesture must now belong to this very widget.
    manager->HandOverGrab(widget);
    std::vector<std::shared_ptr<SActiveGesturesInfo>> active;
    manager->GetActiveGestures(active);
    for (const std::shared_ptr<SActiveGesturesInfo>& gesture : active)
    {
        if (gesture && gesture->widget.lock() == widget && gesture->types.count(GESTURE_GRAB) != 0)
            return true;
    }
    return false;
}
} // namespace

// ---- The tile --------------------------------------------------------------------------------------------

bool CMagicSquareMGElement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMagicSquareMGElement;
    type->AddField(CreateField("", "Element Value", &C::m_Value));
    return true;
}

// Looks at the direct parent alone and gives null when that is not a board, so each caller tests
// the result.
std::shared_ptr<CMagicSquareMinigame> CMagicSquareMGElement::GetMinigame() const
{
    return DynamicCast<CMagicSquareMinigame>(GetParent());
}

void CMagicSquareMGElement::HaltFlight()
{
    if (!IsFlying())
        return;
    // A flight of no length replaces the running one and ends at once, without a landing.
    const vec2 here = GetPosition();
    StartFlight(here, here, 0.0f, false, 0);
}

// The flight is stopped before the board is told, otherwise a tile caught in mid-air would go on
// moving towards its cell while the player holds it. The board empties the cell's value but leaves
// the tile as its owner.
void CMagicSquareMGElement::DragStart(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragStart(gesture);
    gesture.layer = -1;
    HaltFlight();
    SetLayerRecursive(kHeldLayer);
    if (std::shared_ptr<CMagicSquareMinigame> minigame = GetMinigame())
        minigame->ElementRemoved(*this, true);
}

// Works like DragStart for a tile that is picked up and carried. It also runs for a tile displaced
// by a drop, when the grab is passed on to it.
void CMagicSquareMGElement::GrabStart(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabStart(gesture);
    HaltFlight();
    gesture.layer = -1;
    gesture.offset = vec2{0.0f, 0.0f};
    SetLayerRecursive(kHeldLayer);
    if (gesture.grabKind == kGestureGrab)
        StartHighlight(false);
    // A grab the input service made up of another gesture follows that gesture's sound.
    if (std::shared_ptr<CMagicSquareMinigame> minigame = GetMinigame())
        minigame->ElementRemoved(*this, !gesture.fastGrab);
}

void CMagicSquareMGElement::DragEnd(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragEnd(gesture);
    SetLayerRecursive(kRestLayer);
    if (std::shared_ptr<CMagicSquareMinigame> minigame = GetMinigame())
        minigame->DropElement(*this, false);
}

// A cancelled gesture puts the tile straight back in its home cell, without a flight and without
// looking at what lies under it.
void CMagicSquareMGElement::DragCancel(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragCancel(gesture);
    SetLayerRecursive(kRestLayer);
    if (std::shared_ptr<CMagicSquareMinigame> minigame = GetMinigame())
        minigame->ReturnElement(*this, true);
}

void CMagicSquareMGElement::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabCancel(gesture);
    SetLayerRecursive(kRestLayer);
    EndHighlighter(false);
    if (std::shared_ptr<CMagicSquareMinigame> minigame = GetMinigame())
        minigame->ReturnElement(*this, true);
}

// Sorts the end of a grab into three results: the tile goes home, stays in the hand, or is
// dropped. The exits that set dropPending leave before the base GrabEnd and the layer change, so
// the tile still counts as held and its cell stays empty.
void CMagicSquareMGElement::GrabEnd(SGrabGestureEventInfo& gesture)
{
    std::shared_ptr<CMagicSquareMinigame> minigame = GetMinigame();
    if (gesture.grabKind == kReturnGrabEnd)
    {
        if (!minigame)
        {
            // With no board there is no home cell to fly to, so the grab is closed as a cancelled
            // one.
            GrabCancel(gesture);
            return;
        }
        CMinigameObject::GrabEnd(gesture);
        SetLayerRecursive(kRestLayer);
        minigame->ReturnElement(*this, false);
        return;
    }
    if (gesture.grabKind == kKeepGrabEnd)
    {
        gesture.dropPending = true;
        return;
    }
    // A mouse grab is not put down beside the board: the tile stays in the hand.
    if (gesture.device == GESTURE_DEVICE_MOUSE && minigame && !minigame->IsOverElementCell(*this))
    {
        gesture.dropPending = true;
        return;
    }
    CMinigameObject::GrabEnd(gesture);
    SetLayerRecursive(kRestLayer);
    EndHighlighter(false);
    // The drop target is worked out from the tile's own position, so the tile is first moved to
    // the gesture's point. For a kGestureGrab that misses every tile cell the old position is
    // restored, and the drop is judged from there.
    const vec2 before = GetPositionAbsolute();
    SetPositionAbsolute(gesture.position);
    if (gesture.grabKind == kGestureGrab && minigame && !minigame->IsOverElementCell(*this))
        SetPositionAbsolute(before);
    // The second argument allows a chain: the displaced tile may pass into the player's hand. A
    // kGestureGrab does not chain, so there the two tiles simply change places.
    if (minigame)
        minigame->DropElement(*this, gesture.grabKind != kGestureGrab);
}

// No gestures are offered before the game runs or after it is finished, which keeps tiles from
// being picked up at those times.
void CMagicSquareMGElement::GetExpectedGestures(std::set<int32_t>& gestures)
{
    std::shared_ptr<CMagicSquareMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->IsRunning() || minigame->IsFinished())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_GRAB);
}

bool CMagicSquareMGElement::BlocksFastGrab() const
{
    std::shared_ptr<CMagicSquareMinigame> minigame = GetMinigame();
    return minigame && !minigame->IsFastGrabAllowed();
}

// Undoes the raised layer that FlyTo gave the tile for its flight.
void CMagicSquareMGElement::OnFlightFinishedHook()
{
    SetLayerRecursive(kRestLayer);
}

// ---- The board: fields -----------------------------------------------------------------------------------

bool CMagicSquareMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMagicSquareMinigame;
    s_MagicSizeField.Set(type->AddField(CreateField("", "Size", &C::m_Size)));
    type->AddField(CreateField("", "Magic Number", &C::m_MagicNumber));
    type->AddField(CreateField("Solution checks", "Check Rows", &C::m_CheckRows)) |
        FieldDescription("At least one of checks must be selected");
    type->AddField(CreateField("Solution checks", "Check Columns", &C::m_CheckColumns)) |
        FieldDescription("At least one of checks must be selected");
    type->AddField(CreateField("Solution checks", "Check Diagonals", &C::m_CheckDiagonals)) |
        FieldDescription("At least one of checks must be selected");
    type->AddField(CreateField("", "Flight Time", &C::m_FlightTime));
    type->AddField(CreateField("", "Shuffle Steps", &C::m_ShuffleSteps));
    s_MagicLayoutField.Set(type->AddField(CreateField("", "Board Layout", &C::m_BoardLayout)) |
                           FieldDescription("Board layout represented as string \n Please insert commas (,) between "
                                            "fields \n eg. x,5,x,10,x,x,2,x,8"));
    type->AddField(CreateVectorField("Actions", "Correct Line Created", &C::m_LineCreated)) |
        FieldDescription("References to actions invoked when a line with correct sum is created.\n Rows starting "
                         "from top. \n Columns starting from left \n Diagonals: TL-BR, BL-TR ");
    type->AddField(CreateVectorField("Actions", "Correct Line Broken", &C::m_LineBroken)) |
        FieldDescription("References to actions invoked when a line with correct sum is broken.\n Rows starting "
                         "from top. \n Columns starting from left \n Diagonals: TL-BR, BL-TR ");
    type->AddField(CreateField("", "Insert Sound", &C::m_InsertSound));
    type->AddField(CreateField("", "Remove Sound", &C::m_RemoveSound));
    type->AddField(CreateField("", "Allow Fast Grab", &C::m_AllowFastGrab)) |
        FieldDescription("Is set true dragged object will automically be grabbed (instead of being dropped) if drag "
                         "only lasted for a while. This can happen if player moved mouse while trying to grab "
                         "object");
    type->AddField(SetFieldFlags(CreateVectorField("", "Solution Vector", &C::m_Solution), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateVectorField("", "Current state ", &C::m_CurrentState), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateVectorField("", "Elements positions", &C::m_Positions), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Randomized", &C::m_Randomized), kFieldReadOnly));
    for (const char* list : {kElementInserted, kElementRemoved})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kPlayInsertSound, &C::PlayInsertSound));
    return true;
}

// ---- The board: cells ------------------------------------------------------------------------------------

bool CMagicSquareMinigame::InPlay() const
{
    // False for a hierarchy that holds data only; there the board shows its layout as debug
    // drawing and places no tiles.
    return m_pHierarchy != nullptr && !m_pHierarchy->IsDataOnly();
}

bool CMagicSquareMinigame::IsUnstarted() const
{
    // True while the board still has to be built from its layout text. Once it has been dealt, or
    // the game is running, the recorded cells count and the layout is no longer read.
    return !IsRunning() && !m_Randomized && !m_BoardLayout.empty();
}

std::vector<std::shared_ptr<CMagicSquareMGElement>> CMagicSquareMinigame::CollectTiles() const
{
    std::vector<std::shared_ptr<CMagicSquareMGElement>> tiles;
    std::shared_ptr<CHierarchyObjectCollection> found =
        CollectDescendantsOfType(CMagicSquareMGElement::GetStaticTypeInfoPtr());
    if (!found)
        return tiles;
    // The collection was gathered by the tile's type, which is what makes the unchecked cast
    // valid.
    for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        tiles.push_back(std::static_pointer_cast<CMagicSquareMGElement>(object));
    return tiles;
}

// Brings the size and the records into agreement; code that indexes the records by cell relies on
// it having run. The size is capped first because the cell and line counts used below follow from
// it.
void CMagicSquareMinigame::Sanitize()
{
    if (m_Size > kMaxSize)
    {
        TV_LOG_ERROR(1, "Magic Square: Size %u is more than %u.", m_Size, kMaxSize);
        m_Size = kMaxSize;
    }
    if (m_ShuffleSteps > kMaxShuffleSteps)
        m_ShuffleSteps = kMaxShuffleSteps;
    // A saved board of another size (or a damaged save) is read up to this board's cells; missing cells are
    // empty, so every index below stays within the records.
    const size_t cells = GetCellCount();
    m_CurrentState.resize(cells, kEmptyCell);
    m_Positions.resize(cells);
    // The solution is cut but not filled up: SkipGame walks its own length, so a short or empty
    // solution is fine, while a longer one would index past the cells.
    if (m_Solution.size() > cells)
        m_Solution.resize(cells);
    m_LineFlags.resize(GetLineCount(), false);
}

// Null means there is no tile to swap with: the index is off the board, the cell holds a fixed
// number, or its tile is gone.
std::shared_ptr<CMagicSquareMGElement> CMagicSquareMinigame::GetCellElement(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_Positions.size())
        return nullptr;
    return m_Positions[static_cast<size_t>(index)].lock();
}

int32_t CMagicSquareMinigame::FindElementCell(const CMagicSquareMGElement* tile) const
{
    // Cells without a tile also yield a null pointer, so a null argument would otherwise match the
    // first fixed cell.
    if (tile == nullptr)
        return -1;
    for (size_t i = 0; i < m_Positions.size(); ++i)
    {
        if (m_Positions[i].lock().get() == tile)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Cells are numbered row by row from the top left. On a board of size 3 measuring 300 by 300,
// index 5 is row 1, column 2, and its centre is (250, 150).
vec2 CMagicSquareMinigame::GetCellCenter(int32_t index) const
{
    if (m_Size == 0 || index < 0)
        return vec2{0.0f, 0.0f};
    const auto size = static_cast<float>(m_Size);
    const auto row = static_cast<float>(static_cast<uint32_t>(index) / m_Size);
    const auto column = static_cast<float>(static_cast<uint32_t>(index) % m_Size);
    return vec2{(column + 0.5f) * GetWidth() / size, (row + 0.5f) * GetHeight() / size};
}

// The reverse of GetCellCenter: on a 300 by 300 board of size 3, the point (250, 150) gives column
// 2 and row 1, so cell 1 * 3 + 2 = 5. A point exactly on the right or bottom edge is outside. The
// strict form also refuses points exactly on the left or top edge.
int32_t CMagicSquareMinigame::CellAt(const vec2& point, bool strict) const
{
    if (m_Size == 0)
        return -1;
    const double cellWidth = static_cast<double>(GetWidth()) / m_Size;
    const double cellHeight = static_cast<double>(GetHeight()) / m_Size;
    // Written as negated comparisons so that a width, height or coordinate that is not a number
    // fails the test as well.
    if (!(cellWidth > 0.0) || !(cellHeight > 0.0) || (strict && !(point.x > 0.0f && point.y > 0.0f)))
        return -1;
    const double column = std::floor(point.x / cellWidth);
    const double row = std::floor(point.y / cellHeight);
    // Compared as floating point numbers: a point far off the board (or no number) is no cell.
    if (!(column >= 0.0 && column < m_Size && row >= 0.0 && row < m_Size))
        return -1;
    return static_cast<int32_t>(row) * static_cast<int32_t>(m_Size) + static_cast<int32_t>(column);
}

void CMagicSquareMinigame::SetState(int32_t cell, int32_t value)
{
    if (cell >= 0 && static_cast<size_t>(cell) < m_CurrentState.size())
        m_CurrentState[static_cast<size_t>(cell)] = value;
}

// Exchanges the home cells of two tiles in one pass. The else branch matters: an entry just
// changed from the first to the second must not be changed back. Values and positions on screen
// are left to the caller.
void CMagicSquareMinigame::SwapOwners(const CMagicSquareMGElement* a, const CMagicSquareMGElement* b)
{
    const reference_ptr<CMagicSquareMGElement> first(a->GetSelfAs<CMagicSquareMGElement>());
    const reference_ptr<CMagicSquareMGElement> second(b->GetSelfAs<CMagicSquareMGElement>());
    for (reference_ptr<CMagicSquareMGElement>& entry : m_Positions)
    {
        if (entry == first)
            entry = second;
        else if (entry == second)
            entry = first;
    }
}

// ---- The board: set-up and the deal ----------------------------------------------------------------------

void CMagicSquareMinigame::SetupBoard()
{
    Sanitize();
    std::vector<std::shared_ptr<CMagicSquareMGElement>> tiles = CollectTiles();
    const bool inPlay = InPlay();
    if (inPlay)
    {
        // Set-up can run several times on the same tiles, from creation, loading and entering the
        // location, hence the unique trigger connection.
        for (const std::shared_ptr<CMagicSquareMGElement>& tile : tiles)
        {
            tile->SetDragAllowed(true);
            tile->SetGrabAllowed(true);
            tile->SetHideCursorOnGrab(true);
            tile->SetPivotInCenter(true);
            if (!m_InsertSound.empty())
                tile->ConnectUniqueTriggerTo("OnFlightFinished", this, kPlayInsertSound);
        }
    }
    m_LayoutValid = false;
    m_OpenCells = 0;
    const size_t cells = GetCellCount();
    const bool unstarted = IsUnstarted();
    // A board already dealt or running keeps its recorded values and owners here, which is how a
    // saved game survives the set-up. Otherwise both records are cleared and built again.
    if (!inPlay || unstarted)
    {
        m_CurrentState.assign(cells, kEmptyCell);
        m_Positions.assign(cells, reference_ptr<CMagicSquareMGElement>());
    }
    m_LineFlags.assign(GetLineCount(), false);
    if (unstarted)
    {
        std::vector<std::string> entries;
        SplitString(m_BoardLayout, entries, ",", true, false);
        // The layout needs exactly one entry per cell, nine for size 3. A wrong count is still
        // read as far as it fits, so the debug drawing can show it, but PrepareBoard refuses to
        // deal it.
        m_LayoutValid = entries.size() == cells;
        for (size_t i = 0; i < entries.size() && i < cells; ++i)
        {
            // Each "x" is an open cell for a tile; other entries become fixed numbers. In
            // "x,5,x,10,x,x,2,x,8" cells 0, 2, 4, 5 and 7 are open, so five tiles are needed.
            if (entries[i] == "x")
                ++m_OpenCells;
            else
                m_CurrentState[i] = StringToInt(entries[i]);
        }
    }
    if (!inPlay)
        return;
    size_t next = 0;
    // Tiles fill the open cells in the order they were collected, and this arrangement is what
    // PrepareBoard records as the solution. The order of the tiles in the hierarchy therefore
    // decides the answer. Spare tiles are left where they are.
    for (size_t i = 0; i < cells && next < tiles.size(); ++i)
    {
        if (m_CurrentState[i] != kEmptyCell)
            continue;
        const std::shared_ptr<CMagicSquareMGElement>& tile = tiles[next++];
        tile->SetPosition(GetCellCenter(static_cast<int32_t>(i)));
        m_Positions[i].Set(tile);
        m_CurrentState[i] = tile->GetValue();
    }
}

void CMagicSquareMinigame::PrepareBoard()
{
    if (!m_LayoutValid)
    {
        TV_LOG_ERROR(1, "%s", kLayoutIncorrectLine);
        return;
    }
    // Taken before the shuffle, so that SkipGame can restore it. When EnterLocation deals again,
    // the board has just tested as solved, so the arrangement recorded then is a solved one too.
    m_Solution = m_Positions;
    const auto count = static_cast<uint32_t>(m_Positions.size());
    // With no cells there is nothing to swap, and no remainder to draw.
    for (uint32_t step = 0; count > 0 && step < m_ShuffleSteps; ++step)
    {
        // The unsigned cast keeps the remainder a valid index even if the random number were
        // negative.
        const auto a = static_cast<uint32_t>(NiloRand()) % count;
        const auto b = static_cast<uint32_t>(NiloRand()) % count;
        std::shared_ptr<CMagicSquareMGElement> first = m_Positions[a].lock();
        std::shared_ptr<CMagicSquareMGElement> second = m_Positions[b].lock();
        // A draw that hits a fixed cell, or the same cell twice, uses up its step, so there can be
        // fewer swaps than shuffle steps. Fixed numbers stay in place.
        if (a == b || !first || !second)
            continue;
        std::swap(m_Positions[a], m_Positions[b]);
        m_CurrentState[a] = second->GetValue();
        m_CurrentState[b] = first->GetValue();
        second->SetPosition(GetCellCenter(static_cast<int32_t>(a)));
        first->SetPosition(GetCellCenter(static_cast<int32_t>(b)));
    }
    UpdateLines(true);
}

void CMagicSquareMinigame::FireLineAction(const std::vector<reference_ptr<CCustomAction>>& actions, size_t line)
{
    // The action lists may be shorter than the number of lines; lines beyond the end have no
    // action. For size 3, entry 4 is the middle column and entries 6 and 7 are the diagonals.
    if (line >= actions.size())
        return;
    if (std::shared_ptr<CCustomAction> action = actions[line].lock())
        action->Fire(false);
}

// Sums each line afresh and fires its action when the verdict has changed. With the initial flag
// set, an action fires for every line whatever its old verdict, which brings linked objects into
// step after a deal, a load or a skip.
void CMagicSquareMinigame::UpdateLines(bool initial)
{
    Sanitize();
    const size_t size = m_Size;
    const auto sum = [this](size_t first, size_t stride, size_t count) {
        // Wide enough for any count of int cells on a board within the limit.
        int64_t total = 0;
        for (size_t k = 0; k < count; ++k)
            total += m_CurrentState[first + k * stride];
        return total;
    };
    for (size_t line = 0; line < GetLineCount(); ++line)
    {
        int64_t total = 0;
        bool tested = false;
        if (line < size)
        {
            total = sum(line * size, 1, size);
            tested = m_CheckRows;
        }
        else if (line < 2 * size)
        {
            total = sum(line - size, size, size);
            tested = m_CheckColumns;
        }
        else if (line == 2 * size)
        {
            total = sum(0, size + 1, size);
            tested = m_CheckDiagonals;
        }
        else
        {
            // The same cells walked from the top-right corner down.
            total = size > 0 ? sum(size - 1, size - 1, size) : 0;
            tested = m_CheckDiagonals;
        }
        // A line whose kind is not tested counts as correct, so it cannot hold up the solution.
        const bool correct = !tested || total == m_MagicNumber;
        if (correct)
        {
            if (!m_LineFlags[line] || initial)
                FireLineAction(m_LineCreated, line);
        }
        else if (m_LineFlags[line] || initial)
        {
            FireLineAction(m_LineBroken, line);
        }
        // An action may have changed the board's size: the flags are set only where the line still is.
        if (line < m_LineFlags.size())
            m_LineFlags[line] = correct;
        // If an action resized the records, the remaining sums would use stale indices, so the
        // pass ends here.
        if (m_LineFlags.size() != GetLineCount() || m_CurrentState.size() != GetCellCount())
            return;
    }
}

// Reads the flags left by the last UpdateLines and adds nothing up itself, so a change to the cell
// values shows only after that call. No flags at all means not solved.
bool CMagicSquareMinigame::IsSolved() const
{
    if (m_LineFlags.empty())
        return false;
    for (bool flag : m_LineFlags)
    {
        if (!flag)
            return false;
    }
    return true;
}

// ---- Moves -----------------------------------------------------------------------------------------------

void CMagicSquareMinigame::FlyTo(CMagicSquareMGElement& tile, int32_t cell)
{
    const vec2 to = GetCellCenter(cell);
    tile.SetLayerRecursive(CMagicSquareMGElement::kFlyingLayer);
    if (tile.StartFlight(tile.GetPosition(), to, m_FlightTime, false, 0))
        return;
    // A flight time of no length (or no number) puts the tile there at once, landing and all.
    tile.SetPosition(to);
    // Announces the landing by hand, since no flight will do it, so that whatever waits for the
    // end of a flight still runs.
    tile.NotifyFlightFinished();
}

// Empties the value of the tile's cell, which may break lines at once, but keeps the tile as
// owner. ReturnElement and DropElement depend on that to find the home cell.
void CMagicSquareMinigame::ElementRemoved(CMagicSquareMGElement& tile, bool playSound)
{
    const int32_t cell = FindElementCell(&tile);
    if (cell < 0)
    {
        TV_LOG_INFO(1, "%s", kIncorrectElementLine);
        return;
    }
    SetState(cell, kEmptyCell);
    UpdateLines(false);
    if (playSound)
        PlayMagicSquareSound(m_RemoveSound);
    FireActions(kElementRemoved);
}

void CMagicSquareMinigame::ReturnElement(CMagicSquareMGElement& tile, bool instant)
{
    const int32_t cell = FindElementCell(&tile);
    SetLayerRecursive(CMagicSquareMGElement::kRestLayer);
    if (cell < 0)
        return;
    if (instant)
        tile.SetPosition(GetCellCenter(cell));
    else
        FlyTo(tile, cell);
    // The value is back as soon as the flight starts, not when it lands, so the lines are already
    // judged with the tile at home.
    SetState(cell, tile.GetValue());
    UpdateLines(false);
}

// Puts a tile on the cell under it and displaces the tile that owns that cell. Say a tile worth 4
// from cell 0 lands on a 7 in cell 5: cell 5 becomes 4, and the 7 either goes to the player's hand
// or flies to cell 0. Fixed numbers and points off the board give no target, so the tile goes
// home.
void CMagicSquareMinigame::DropElement(CMagicSquareMGElement& tile, bool chain)
{
    const int32_t cell = CellAt(tile.GetPosition(), false);
    std::shared_ptr<CMagicSquareMGElement> target = GetCellElement(cell);
    // After the finish a tile still in the hand goes home: the solved board is not changed.
    if (!target || target.get() == &tile || !IsRunning())
    {
        ReturnElement(tile, false);
        return;
    }
    // Must be read before SwapOwners, after which the dropped tile's cell is the target's.
    const int32_t from = FindElementCell(&tile);
    FlyTo(tile, cell);
    SetState(cell, tile.GetValue());
    // Done before the grab is passed on, so that from then on the target's home is the freed cell,
    // where it goes if the new grab is cancelled.
    SwapOwners(&tile, target.get());
    if (chain && from >= 0 && PassMagicSquareGrab(target))
    {
        // The freed cell stays empty here, because its new owner is now in the player's hand.
        UpdateLines(false);
        return;
    }
    // Not handed to the player (a drag, or no grab to go on): the target flies into the freed cell.
    if (from >= 0)
    {
        FlyTo(*target, from);
        SetState(from, target->GetValue());
    }
    UpdateLines(false);
}

// Also true above the tile's own home cell, since a held tile still owns it, so a mouse grab can
// be put back there.
bool CMagicSquareMinigame::IsOverElementCell(const CMagicSquareMGElement& tile) const
{
    return GetCellElement(CellAt(tile.GetPosition(), true)) != nullptr;
}

void CMagicSquareMinigame::SetLineActions(const std::vector<std::shared_ptr<CCustomAction>>& created,
                                          const std::vector<std::shared_ptr<CCustomAction>>& broken)
{
    m_LineCreated.clear();
    m_LineBroken.clear();
    for (const std::shared_ptr<CCustomAction>& action : created)
        m_LineCreated.emplace_back(action);
    for (const std::shared_ptr<CCustomAction>& action : broken)
        m_LineBroken.emplace_back(action);
}

// Runs at the end of a flight through the trigger connected in SetupBoard. The inserted event goes
// with the sound: without a sound name neither happens.
void CMagicSquareMinigame::PlayInsertSound()
{
    if (m_InsertSound.empty())
        return;
    PlayMagicSquareSound(m_InsertSound);
    FireActions(kElementInserted);
}

// ---- Life ------------------------------------------------------------------------------------------------

void CMagicSquareMinigame::OnCreate(bool loading)
{
    CBaseMinigame::OnCreate(loading);
    // When loading, the set-up is left to OnLoad.
    if (!loading)
        SetupBoard();
}

void CMagicSquareMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    SetupBoard();
    // SetupBoard has cleared the line flags, so they are worked out again here and the line
    // actions fire for the loaded state.
    if (InPlay())
        UpdateLines(true);
}

void CMagicSquareMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_MagicSizeField.IsNumber(number))
        Sanitize();
    if (!InPlay() && (s_MagicSizeField.IsNumber(number) || s_MagicLayoutField.IsNumber(number)))
        SetupBoard();
}

// Deals the board on the first entry only; the randomized flag keeps later entries from shuffling
// a game in progress.
void CMagicSquareMinigame::EnterLocation()
{
    CBaseMinigame::EnterLocation();
    if (m_Randomized)
        return;
    SetupBoard();
    int32_t shuffles = 0;
    // A shuffle can end on a solved board, so it is repeated, with a limit for boards where every
    // arrangement is a solution. An incorrect layout leaves the flags cleared, which counts as
    // unsolved and ends the loop after one pass.
    do
    {
        PrepareBoard();
    } while (IsSolved() && ++shuffles < kMostShuffles);
    if (IsSolved())
        TV_LOG_ERROR(1, "%s", kShuffleSolvedLine);
    m_Randomized = true;
}

// The finish is noticed here and not inside a move, so a drop completes its swap and line actions
// first. The last tile may still be in flight at that moment.
void CMagicSquareMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (IsRunning() && !IsFinished() && IsSolved())
        FinishGame();
}

void CMagicSquareMinigame::FinishGame()
{
    for (const reference_ptr<CMagicSquareMGElement>& entry : m_Positions)
    {
        if (std::shared_ptr<CMagicSquareMGElement> tile = entry.lock())
            tile->SetNoInput(true);
    }
    CBaseMinigame::FinishGame();
}

// Restores the arrangement recorded before the shuffle, then refreshes the lines and finishes
// directly. Sanitize comes first because it cuts the solution to the number of cells, which keeps
// both records within range in the loop.
void CMagicSquareMinigame::SkipGame()
{
    Sanitize();
    for (size_t i = 0; i < m_Solution.size(); ++i)
    {
        m_Positions[i] = m_Solution[i];
        if (std::shared_ptr<CMagicSquareMGElement> tile = m_Solution[i].lock())
        {
            // A running flight would otherwise carry the tile away from the position set below.
            tile->HaltFlight();
            tile->SetLayerRecursive(CMagicSquareMGElement::kRestLayer);
            m_CurrentState[i] = tile->GetValue();
            tile->SetPosition(GetCellCenter(static_cast<int32_t>(i)));
        }
    }
    UpdateLines(true);
    FinishGame();
}

void CMagicSquareMinigame::ResetGame()
{
    TV_LOG_INFO(1, "%s", kResetLine);
}

void CMagicSquareMinigame::RefreshRenderState()
{
    CBaseMinigame::RefreshRenderState();
    // The rest is debug drawing for a board that is not in play.
    if (InPlay() || m_pHierarchy == nullptr)
        return;
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    if (!renderer || m_Size == 0)
        return;
    const color grid{0.0f, 1.0f, 0.0f, 1.0f};
    const color text{1.0f, 1.0f, 0.0f, 1.0f};
    const color error{1.0f, 0.0f, 0.0f, 1.0f};
    const float width = GetWidth();
    const float height = GetHeight();
    const auto size = static_cast<float>(m_Size);
    // Runs up to and including the size, since a board of size 3 needs four lines each way to
    // close its outer edge.
    for (uint32_t k = 0; k <= m_Size; ++k)
    {
        const float x = width * static_cast<float>(k) / size;
        const float y = height * static_cast<float>(k) / size;
        renderer->AddDebugLine(LocalToWorld(vec2{x, 0.0f}, true), LocalToWorld(vec2{x, height}, true), grid);
        renderer->AddDebugLine(LocalToWorld(vec2{0.0f, y}, true), LocalToWorld(vec2{width, y}, true), grid);
    }
    if (!m_LayoutValid)
        renderer->DrawDebugText("Incorrect board layout", error, 1.0f);
    for (size_t i = 0; i < m_CurrentState.size(); ++i)
    {
        const int32_t value = m_CurrentState[i];
        renderer->DrawDebugText(LocalToWorld(GetCellCenter(static_cast<int32_t>(i)), true),
                                value == kEmptyCell ? std::string("x") : IntToString(value), text, 1.0f);
    }
    const size_t tiles = CollectTiles().size();
    // Compares the tiles found with the open cells counted by SetupBoard; a layout with five "x"
    // entries and four tiles reports Need:5 Have:4.
    if (tiles != static_cast<size_t>(m_OpenCells))
        renderer->DrawDebugText("Wrong number of elements connected. Need:" + IntToString(m_OpenCells) +
                                    " Have:" + IntToString(static_cast<int32_t>(tiles)),
                                error, 1.0f);
}
} // namespace Tovra
