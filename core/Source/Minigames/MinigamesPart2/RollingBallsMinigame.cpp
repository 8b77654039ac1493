/*
 * Builds a board from a text drawing and runs a puzzle in which a pushed ball rolls until a wall,
 * another ball or the board's edge stops it. A click on a ball selects it and shows move buttons
 * on the free cells beside it; a click on a button computes the stopping cell and starts the
 * flight; the arrival writes the new cell and tests for a solution. Pieces find the game through
 * their parents and pass clicks to it, while the game holds them by weak pointers and locks one
 * before using it. A piece has both a cell and a screen position, and the movement and solving
 * rules read the cell alone. m_Moving blocks clicks between launch and arrival.
 */
#include "core/Source/Minigames/MinigamesPart2/RollingBallsMinigame.h"

#include <climits>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Objects/CGroup.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/RTTI/CClassField.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRBObject, 0)
TV_RTTI_IMPLEMENT(CRBObstacle, 0)
TV_RTTI_IMPLEMENT(CRBFinishPoint, 0)
TV_RTTI_IMPLEMENT(CRBBall, 0)
TV_RTTI_IMPLEMENT(CRBMoveButton, 0)
TV_RTTI_IMPLEMENT(CRollingBallsMinigame, 0)

namespace
{
// Set when the members are registered, so that OnPropertyChange can tell an edit of the drawing
// from an edit of another property.
SFieldHandle s_DescriptionField;

// GenerateBoard uses these by index: 0 takes the walls, 1 the finish points, 2 the balls and 3 the
// buttons. The names are also how it finds the previous groups to destroy, so a group renamed by
// hand would be left standing beside the new one.
constexpr const char* kGroupNames[] = {"Obstacles", "FinishPoints", "Balls", "MoveButtons"};
// The index is stored as the button's type, so this order has to agree with the values of kUp,
// kDown, kLeft and kRight.
constexpr const char* kButtonNames[] = {"MoveButton_Up", "MoveButton_Down", "MoveButton_Left", "MoveButton_Right"};

// An expired entry is passed over, so a piece that has been destroyed no longer occupies its cell.
template <class T>
bool AnyAt(const std::vector<std::weak_ptr<T>>& pieces, int32_t x, int32_t y)
{
    for (const std::weak_ptr<T>& entry : pieces)
    {
        std::shared_ptr<T> piece = entry.lock();
        if (piece && piece->GetCell() == SBoardCell{x, y})
            return true;
    }
    return false;
}

// Adds to whatever the list already holds, so the caller clears it first. The strong pointers live
// only for this call; the list keeps weak ones.
template <class T>
void AppendAll(CRollingBallsMinigame& game, std::vector<std::weak_ptr<T>>& list)
{
    std::vector<std::shared_ptr<T>> found;
    CollectDescendants<T>(&game, found);
    for (const std::shared_ptr<T>& piece : found)
        list.push_back(piece);
}
} // namespace

// ---- The pieces --------------------------------------------------------------------------------------------

bool CRBObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Board position X", &CRBObject::m_X)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Board position Y", &CRBObject::m_Y)) | FieldFlags(kFieldReadOnly);
    return true;
}

// Walks up the parents to the nearest game and remembers it weakly, so later calls skip the walk
// and the piece does not keep the game alive. If the remembered game has gone, the walk is made
// again. A piece outside any game gets null, which is why each caller tests the result.
std::shared_ptr<CRollingBallsMinigame> CRBObject::GetMinigame()
{
    if (std::shared_ptr<CRollingBallsMinigame> cached = m_Minigame.lock())
        return cached;
    for (std::shared_ptr<CHierarchyObject> up = GetParent(); up; up = up->GetParent())
    {
        if (auto game = DynamicCast<CRollingBallsMinigame>(up))
        {
            m_Minigame = game;
            return game;
        }
    }
    return nullptr;
}

bool CRBObstacle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CRBFinishPoint::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Correct Pattern", &CRBFinishPoint::m_CorrectPattern)) |
        FieldDescription("This pattern must match ball pattern to finish the game.");
    return true;
}

bool CRBBall::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRBBall;
    type->AddField(CreateField("", "Pattern", &C::m_Pattern)) |
        FieldDescription("This pattern must match finish point correct pattern to finish the game.");
    type->AddField(CreateField("", "Board start position X", &C::m_StartX)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Board start position Y", &C::m_StartY)) | FieldFlags(kFieldReadOnly);
    return true;
}

// The cell changes here, at the end of the roll, and not at launch: in flight GetCell still gives
// the cell the ball left. It must be written before the game is told, because the game places the
// move buttons and tests for a solution from it.
void CRBBall::Arrive()
{
    std::shared_ptr<CRollingBallsMinigame> owner = GetMinigame();
    if (!owner)
        return;
    SetCell(m_Target);
    owner->OnBallMoveFinished(*this);
}

void CRBBall::FireClickEvents(int32_t kind, const vec2& position)
{
    CRBObject::FireClickEvents(kind, position);
    // Other kinds of click get the base handling only and never select a ball.
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    if (std::shared_ptr<CRollingBallsMinigame> owner = GetMinigame())
        owner->OnBallClicked(GetSelfAs<CRBBall>());
}

bool CRBMoveButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Button Type", &CRBMoveButton::m_ButtonType)) | FieldFlags(kFieldReadOnly);
    return true;
}

void CRBMoveButton::FireClickEvents(int32_t kind, const vec2& position)
{
    CRBObject::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    if (std::shared_ptr<CRollingBallsMinigame> owner = GetMinigame())
        owner->OnMoveButtonClicked(GetSelfAs<CRBMoveButton>());
}

// ---- CRollingBallsMinigame ---------------------------------------------------------------------------------

bool CRollingBallsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CRollingBallsMinigame;
    s_DescriptionField.Set(type->AddField(CreateField("", "Board description", &C::m_Description)) |
                           FieldDescription("Description of the board. Your board will be generated automatically "
                                            "after changing this field.\nLegend:\n# - wall\n@ - ball\n_ - finish "
                                            "point\n. - empty field"));
    type->AddField(CreateField("", "Object size", &C::m_ObjectSize)) | FieldDescription("Size of a single object on board.");
    type->AddField(CreateField("", "Board Width", &C::m_Width)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Board Height", &C::m_Height)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Obstacle Textures", &C::m_ObstacleTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) | FieldDescription("Default texture for obstacles objects.");
    type->AddField(CreateField("", "Ball Textures", &C::m_BallTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) | FieldDescription("Default texture for ball objects.");
    type->AddField(CreateField("", "Finish vec2i Textures", &C::m_FinishTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) | FieldDescription("Default texture for finish point objects.");
    type->AddField(CreateField("", "Move Button Textures", &C::m_ButtonTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) | FieldDescription("Default texture for move button objects.");
    type->AddField(CreateField("", "Ball speed", &C::m_BallSpeed)) | FieldDescription("Speed of the ball in pixels per second.");
    type->AddFunction(CreateFunction("ResetBoard", &C::ResetBoard));
    return true;
}

// The cell times the object size, with no offset: at a size of 64, cell {3, 1} lies at {192, 64}.
// GenerateBoard gives the pieces this same size, so neighbours meet without a gap.
vec2 CRollingBallsMinigame::CellPosition(const SBoardCell& cell) const
{
    return vec2{static_cast<float>(cell.x) * m_ObjectSize, static_cast<float>(cell.y) * m_ObjectSize};
}

// An edit of the drawing replaces all the pieces with new ones, so patterns set on the old balls
// and finish points are not carried over.
void CRollingBallsMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    if (s_DescriptionField.Is(field))
        GenerateBoard();
}

// Tears down the old groups, forgets their pieces, then creates the groups, the buttons and lastly
// the pieces read from the text. Without a hierarchy it returns before touching anything, so the
// present board stays as it was.
void CRollingBallsMinigame::GenerateBoard()
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    if (hierarchy == nullptr)
        return;
    for (const char* name : kGroupNames)
    {
        for (uint32_t i = 0; i < GetChildCount(); ++i)
        {
            const CHierarchyObject* child = GetChildPtr(i);
            if (child != nullptr && child->GetName() == name)
            {
                hierarchy->DestroyObject(std::static_pointer_cast<CHierarchyObject>(child->GetSelf()));
                // Destroying a child may change the list being walked, so the search stops here
                // and starts afresh for the next name.
                break;
            }
        }
    }
    m_Obstacles.clear();
    m_Balls.clear();
    m_Finishes.clear();
    m_Buttons.clear();
    m_Selected.reset();
    // A ball destroyed in mid-flight never arrives to clear this flag, and the new board would
    // then ignore every click.
    m_Moving = false;
    const std::shared_ptr<CHierarchyObject> self = GetSelfAs<CHierarchyObject>();
    std::shared_ptr<CHierarchyObject> groups[4];
    for (int i = 0; i < 4; ++i)
        groups[i] = hierarchy->CreateObject(kGroupNames[i], CGroup::GetStaticTypeInfo(), self);
    // Size, position and cell are set together, so that what is drawn agrees with the cell the
    // rules use.
    const auto place = [this](CRBObject& piece, const SBoardCell& cell, const std::string& texture) {
        piece.SetWidth(m_ObjectSize);
        piece.SetHeight(m_ObjectSize);
        piece.SetPosition(CellPosition(cell));
        piece.SetCell(cell);
        piece.SetTexture(texture);
    };
    for (int32_t i = 0; i < 4; ++i)
    {
        auto button = DynamicCast<CRBMoveButton>(
            hierarchy->CreateObject(kButtonNames[i], CRBMoveButton::GetStaticTypeInfo(), groups[3]));
        if (!button)
            continue;
        button->SetButtonType(i);
        // Only a parking place: ShowMoveButtons moves a button to its real cell before making it
        // visible.
        place(*button, SBoardCell{0, i}, m_ButtonTexture);
        button->SetVisible(false);
        m_Buttons.push_back(button);
    }
    std::string text = m_Description;
    // Escapes are resolved before the split, so that a line break written as an escape also starts
    // a new row.
    UnescapeString(text);
    std::vector<std::string> rows;
    SplitString(text, rows, "\n", false, false);
    m_Height = static_cast<uint32_t>(rows.size());
    uint32_t counter = 0;
    for (size_t y = 0; y < rows.size(); ++y)
    {
        const std::string& row = rows[y];
        // Rows may differ in length. A cell beyond the end of a short row but inside m_Width has
        // no piece and counts as free, so a ball can roll through it.
        m_Width = std::max(m_Width, static_cast<uint32_t>(row.size()));
        for (size_t x = 0; x < row.size(); ++x)
        {
            // Counts every character, empty cells included, so a number is used once across all
            // kinds but the numbering has gaps: "#.@" gives Obstacle1 and Ball3.
            ++counter;
            const SBoardCell cell{static_cast<int32_t>(x), static_cast<int32_t>(y)};
            const std::string number = std::to_string(counter);
            switch (row[x])
            {
            case '#':
                if (auto wall = DynamicCast<CRBObstacle>(
                        hierarchy->CreateObject("Obstacle" + number, CRBObstacle::GetStaticTypeInfo(), groups[0])))
                {
                    place(*wall, cell, m_ObstacleTexture);
                    m_Obstacles.push_back(wall);
                }
                break;
            case '_':
                if (auto finish = DynamicCast<CRBFinishPoint>(hierarchy->CreateObject(
                        "FinishPoint" + number, CRBFinishPoint::GetStaticTypeInfo(), groups[1])))
                {
                    place(*finish, cell, m_FinishTexture);
                    m_Finishes.push_back(finish);
                }
                break;
            case '@':
                if (auto ball = DynamicCast<CRBBall>(
                        hierarchy->CreateObject("Ball" + number, CRBBall::GetStaticTypeInfo(), groups[2])))
                {
                    place(*ball, cell, m_BallTexture);
                    // ResetBoard returns the ball to this cell. The target starts out the same, so
                    // it names a valid cell before the first roll.
                    ball->SetStartCell(cell);
                    ball->SetTarget(cell);
                    m_Balls.push_back(ball);
                }
                break;
            case '.':
                break;
            // An unknown character still takes up its column, so the pieces after it keep their
            // places; the cell itself stays empty.
            default:
                TV_LOG_WARNING(0, "Unknown character found while parsing rolling balls board.");
                break;
            }
        }
    }
}

// The lists are filled from the descendants and not from the text, so pieces that already exist
// are used as they stand, with the patterns set on them.
void CRollingBallsMinigame::InitializeGame()
{
    // Collected afresh: a board generated in this session is in the lists already, and pieces twice over
    // would place two balls on one finish cell at a skip.
    m_Obstacles.clear();
    m_Balls.clear();
    m_Finishes.clear();
    m_Buttons.clear();
    AppendAll(*this, m_Obstacles);
    AppendAll(*this, m_Balls);
    AppendAll(*this, m_Finishes);
    AppendAll(*this, m_Buttons);
    HideMoveButtons();
}

// Negative values are turned away before the casts, which would make them huge unsigned numbers.
// With a width of 5, x may be 0 to 4. Finish points are not consulted, since a ball may stop on
// one or roll across it.
bool CRollingBallsMinigame::IsCellFree(int32_t x, int32_t y) const
{
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= m_Width || static_cast<uint32_t>(y) >= m_Height)
        return false;
    return !AnyAt(m_Obstacles, x, y) && !AnyAt(m_Balls, x, y);
}

// Sets the visibility of every live button, shown or hidden, so buttons left from another ball
// need no hiding first.
void CRollingBallsMinigame::ShowMoveButtons(const SBoardCell& cell)
{
    for (const std::weak_ptr<CRBMoveButton>& entry : m_Buttons)
    {
        std::shared_ptr<CRBMoveButton> button = entry.lock();
        if (!button)
            continue;
        // The neighbour in 64 bits: a saved cell at the end of the range has none on that side.
        int64_t nx = 0;
        int64_t ny = 0;
        switch (button->GetButtonType())
        {
        case CRBMoveButton::kUp:
            nx = cell.x;
            ny = static_cast<int64_t>(cell.y) - 1;
            break;
        case CRBMoveButton::kDown:
            nx = cell.x;
            ny = static_cast<int64_t>(cell.y) + 1;
            break;
        case CRBMoveButton::kLeft:
            nx = static_cast<int64_t>(cell.x) - 1;
            ny = cell.y;
            break;
        case CRBMoveButton::kRight:
            nx = static_cast<int64_t>(cell.x) + 1;
            ny = cell.y;
            break;
        default:
            break;
        }
        // A neighbour outside the 32-bit range becomes {-1, -1}, which IsCellFree refuses, so the
        // button is hidden and no value wraps in the cast.
        const bool inRange = nx >= INT32_MIN && nx <= INT32_MAX && ny >= INT32_MIN && ny <= INT32_MAX;
        const SBoardCell next{static_cast<int32_t>(inRange ? nx : -1), static_cast<int32_t>(inRange ? ny : -1)};
        const bool free = IsCellFree(next.x, next.y);
        if (free)
            button->SetPosition(CellPosition(next));
        button->SetVisible(free);
    }
}

void CRollingBallsMinigame::HideMoveButtons()
{
    for (const std::weak_ptr<CRBMoveButton>& entry : m_Buttons)
    {
        if (std::shared_ptr<CRBMoveButton> button = entry.lock())
            button->SetVisible(false);
    }
}

// A second click on the selected ball lets it go; a click on another ball moves the selection
// straight to it. Clicks during a roll are ignored, because the cell of the rolling ball is still
// the one it left.
void CRollingBallsMinigame::OnBallClicked(const std::shared_ptr<CRBBall>& ball)
{
    if (!IsRunning() || !ball || m_Moving)
        return;
    if (m_Selected.lock() == ball)
    {
        m_Selected.reset();
        HideMoveButtons();
        return;
    }
    m_Selected = ball;
    ShowMoveButtons(ball->GetCell());
}

// Starts from the board's edge and pulls the target back to just before each blocker found in the
// way, so the order of the pieces does not matter. On a board 8 wide, a ball at x = 1 rolling
// right starts with 7; a wall at 6 makes it 5, and a wall at 4 makes it 3. A blocker right beside
// the ball gives back its own cell.
SBoardCell CRollingBallsMinigame::ComputeRollTarget(const SBoardCell& from, int32_t type) const
{
    SBoardCell result = from;
    // Capped before the cast, so that a very large unsigned width cannot turn into a negative last
    // column.
    const int32_t lastX = static_cast<int32_t>(std::min<uint32_t>(m_Width, INT32_MAX)) - 1;
    const int32_t lastY = static_cast<int32_t>(std::min<uint32_t>(m_Height, INT32_MAX)) - 1;
    switch (type)
    {
    case CRBMoveButton::kLeft:
        result.x = 0;
        break;
    case CRBMoveButton::kRight:
        result.x = lastX;
        break;
    case CRBMoveButton::kUp:
        result.y = 0;
        break;
    case CRBMoveButton::kDown:
        result.y = lastY;
        break;
    default:
        return from;
    }
    const auto block = [&](const SBoardCell& at) {
        switch (type)
        {
        case CRBMoveButton::kLeft:
            if (at.y == from.y && at.x >= result.x && at.x < from.x)
                result.x = at.x + 1;
            break;
        case CRBMoveButton::kRight:
            if (at.y == from.y && at.x <= result.x && at.x > from.x)
                result.x = at.x - 1;
            break;
        case CRBMoveButton::kUp:
            if (at.x == from.x && at.y >= result.y && at.y < from.y)
                result.y = at.y + 1;
            break;
        // Stands for kDown: any other type has already returned from the switch above.
        default:
            if (at.x == from.x && at.y <= result.y && at.y > from.y)
                result.y = at.y - 1;
            break;
        }
    };
    for (const std::weak_ptr<CRBObstacle>& entry : m_Obstacles)
        if (std::shared_ptr<CRBObstacle> wall = entry.lock())
            block(wall->GetCell());
    // The rolling ball is in this list too, but the strict comparison with its own cell keeps it
    // from blocking itself.
    for (const std::weak_ptr<CRBBall>& entry : m_Balls)
        if (std::shared_ptr<CRBBall> ball = entry.lock())
            block(ball->GetCell());
    return result;
}

void CRollingBallsMinigame::OnMoveButtonClicked(const std::shared_ptr<CRBMoveButton>& button)
{
    std::shared_ptr<CRBBall> ball = m_Selected.lock();
    if (!IsRunning() || !button || !ball || m_Moving)
        return;
    HideMoveButtons();
    const SBoardCell target = ComputeRollTarget(ball->GetCell(), button->GetButtonType());
    // Both this flag and the target are set before the flight starts, because Arrive reads the
    // target and, through OnBallMoveFinished, clears the flag. Set after an immediate arrival, the
    // flag would stay on and lock the board.
    m_Moving = true;
    ball->SetTarget(target);
    // A roll that cannot fly (no way to go, a speed of nothing or no number) arrives at once, so the board
    // never waits for a flight that did not start.
    if (!ball->StartFlight(ball->GetPosition(), CellPosition(target), m_BallSpeed, false,
                           CObject2DFlight::kTypeSpeed))
    {
        ball->SetPosition(CellPosition(target));
        ball->Arrive();
    }
}

// The selection outlives the roll, so the buttons reappear round the ball's new cell and the
// player can push it again at once. An arrival while the game is not running still frees the board
// for clicks but cannot finish the game.
void CRollingBallsMinigame::OnBallMoveFinished(const CRBBall& /*ball*/)
{
    if (std::shared_ptr<CRBBall> selected = m_Selected.lock())
        ShowMoveButtons(selected->GetCell());
    m_Moving = false;
    if (IsRunning() && IsSolved())
    {
        HideMoveButtons();
        FinishGame();
    }
}

// Each live finish point needs a ball on its cell with the matching pattern; balls left over may
// stand anywhere. Rolling across a finish point does not count, since the cell is written only on
// arrival. With no finish points there is nothing to fail, and the answer is true.
bool CRollingBallsMinigame::IsSolved() const
{
    for (const std::weak_ptr<CRBFinishPoint>& entry : m_Finishes)
    {
        std::shared_ptr<CRBFinishPoint> finish = entry.lock();
        if (!finish)
            continue;
        bool held = false;
        for (const std::weak_ptr<CRBBall>& ballEntry : m_Balls)
        {
            std::shared_ptr<CRBBall> ball = ballEntry.lock();
            if (ball && ball->GetCell() == finish->GetCell() && ball->GetPattern() == finish->GetCorrectPattern())
            {
                held = true;
                break;
            }
        }
        if (!held)
            return false;
    }
    return true;
}

// Balls at rest are left alone. Reset and skip call this before placing balls themselves, so that
// no flight still under way competes with the positions they set.
void CRollingBallsMinigame::LandFlyingBalls()
{
    for (const std::weak_ptr<CRBBall>& entry : m_Balls)
    {
        std::shared_ptr<CRBBall> ball = entry.lock();
        if (ball && ball->IsFlying())
            ball->FastForward();
    }
}

// The landing comes first because an arrival writes the roll's target cell and shows the move
// buttons; the start cells and the hiding that follow then have the last word.
void CRollingBallsMinigame::ResetBoard()
{
    LandFlyingBalls();
    for (const std::weak_ptr<CRBBall>& entry : m_Balls)
    {
        if (std::shared_ptr<CRBBall> ball = entry.lock())
        {
            ball->SetCell(ball->GetStartCell());
            // The target goes back with the cell, so that it no longer names the end of an earlier
            // roll.
            ball->SetTarget(ball->GetStartCell());
            ball->SetPosition(CellPosition(ball->GetStartCell()));
        }
    }
    m_Selected.reset();
    HideMoveButtons();
}

void CRollingBallsMinigame::SkipGame()
{
    LandFlyingBalls();
    // Marks balls already given to a finish point, so that one ball is not used twice. Two finish
    // points wanting pattern A, with balls A, B, A, take the first and the third ball. The marks
    // go by index, so m_Balls must not change during the loop.
    std::vector<bool> placed(m_Balls.size(), false);
    for (const std::weak_ptr<CRBFinishPoint>& entry : m_Finishes)
    {
        std::shared_ptr<CRBFinishPoint> finish = entry.lock();
        if (!finish)
            continue;
        for (size_t i = 0; i < m_Balls.size(); ++i)
        {
            std::shared_ptr<CRBBall> ball = m_Balls[i].lock();
            if (!placed[i] && ball && ball->GetPattern() == finish->GetCorrectPattern())
            {
                ball->SetPosition(CellPosition(finish->GetCell()));
                placed[i] = true;
                // The first unused match is enough; a finish point with no matching ball left is
                // simply passed over.
                break;
            }
        }
    }
    HideMoveButtons();
    // The base skip runs last, once the balls are in place and the buttons are hidden.
    CBaseMinigame::SkipGame();
}

// Clearing the lists drops weak pointers only; it does not destroy the pieces, which belong to the
// hierarchy.
void CRollingBallsMinigame::Destroy()
{
    m_Obstacles.clear();
    m_Balls.clear();
    m_Finishes.clear();
    m_Buttons.clear();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
