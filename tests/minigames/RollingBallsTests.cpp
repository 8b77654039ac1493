// The rolling balls: the board built from its text (names by character position, the rows of a final
// newline, unknown characters warned), the direction buttons on free neighbour cells, rolls to the nearest
// wall, ball or edge, rolls that cannot fly arriving at once, the finish, the skip, the reset, a saved board.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Minigames/MinigamesPart2/RollingBallsMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Plays the rolling balls through the game's own fields, clicks and timed updates. The constructor
// types the object size and the board text, after which the pieces exist; Start launches the game
// and Frames moves time on. A test clicks a ball to select it, clicks a direction button, runs
// frames until the roll has landed, and then reads cells and positions back. Pieces are fetched
// from the game's lists at each call, so a board typed again is seen with its new pieces.
struct SRollingBalls
{
    explicit SRollingBalls(const std::string& board)
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        // Cells are 10 wide, so a ball in cell {4, 2} is expected at position {40, 20}.
        EditFieldText(*m_Game, "Object size", "10");
        EditFieldText(*m_Game, "Board description", board);
    }
    void Start()
    {
        m_Game->LaunchGame();
        // Cleared after the launch, so that later journal counts cover play alone and not OnStart.
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    std::shared_ptr<CRBBall> Ball(size_t index) const { return m_Game->GetBalls().at(index).lock(); }
    // The type doubles as the index into the button list, so this relies on the list's order
    // matching the type values.
    std::shared_ptr<CRBMoveButton> Button(int type) const { return m_Game->GetButtons().at(static_cast<size_t>(type)).lock(); }
    void Click(const std::shared_ptr<CWidget>& piece) { piece->FireClickEvents(CLICK_LEFT, vec2{}); }
    // Which buttons show, up, down, left and right.
    std::string Shown() const
    {
        // One character a button in type order: "1110" means that only the right button is hidden.
        std::string text;
        for (int type = 0; type < 4; ++type)
            text += Button(type)->IsVisibleLocal() ? "1" : "0";
        return text;
    }

    // Declared before m_Game, whose initialiser calls h.Make; members are initialised in the order
    // of their declaration.
    SMinigameWorld h;
    std::shared_ptr<CRollingBallsMinigame> m_Game = h.Make<CRollingBallsMinigame>("Balls");
};

// Writes obstacles, then balls, then finish points, whatever their order on the board, so "@.\n.#"
// lists Obstacle4 before Ball1. Each piece adds a trailing space, which the expected strings need
// too.
std::string Names(const std::vector<std::weak_ptr<CRBObstacle>>& a, const std::vector<std::weak_ptr<CRBBall>>& b,
                  const std::vector<std::weak_ptr<CRBFinishPoint>>& c)
{
    std::string text;
    const auto add = [&text](const auto& list) {
        for (const auto& entry : list)
        {
            const auto piece = entry.lock();
            text += piece->GetName() + "@" + std::to_string(piece->GetCell().x) + "," +
                    std::to_string(piece->GetCell().y) + " ";
        }
    };
    add(a);
    add(b);
    add(c);
    return text;
}
} // namespace

TEST(RollingBalls, TheBoardTextBuildsPiecesNamedByCharacterPosition)
{
    struct SCase
    {
        const char* text;
        const char* pieces;
        uint32_t width;
        uint32_t height;
        int warnings;
    };
    // A line break, real or typed as backslash and n, takes no position: in "@.\n.#" the wall is
    // the fourth character counted. A carriage return is an unknown character that does take a
    // cell, which makes the wall Obstacle5, the width 3 and the warnings 2. A final newline still
    // opens a row, so "@.\n" is 2 high.
    const SCase cases[] = {
        {"#@._", "Obstacle1@0,0 Ball2@1,0 FinishPoint4@3,0 ", 4, 1, 0},
        {"@.\n.#", "Obstacle4@1,1 Ball1@0,0 ", 2, 2, 0},
        {"@.\\n.#", "Obstacle4@1,1 Ball1@0,0 ", 2, 2, 0},
        {"@.\n", "Ball1@0,0 ", 2, 2, 0},
        {"@.\r\n.#\r", "Obstacle5@1,1 Ball1@0,0 ", 3, 2, 2},
        {"@x#", "Obstacle3@2,0 Ball1@0,0 ", 3, 1, 1},
    };
    for (const SCase& row : cases)
    {
        // Opened before the fixture, because the board is parsed, and its warnings logged, inside
        // the fixture's constructor.
        CCapturedLog log;
        SRollingBalls balls(row.text);
        EXPECT_EQ(Names(balls.m_Game->GetObstacles(), balls.m_Game->GetBalls(), balls.m_Game->GetFinishPoints()),
                  row.pieces)
            << row.text;
        EXPECT_EQ(balls.m_Game->GetBoardWidth(), row.width) << row.text;
        EXPECT_EQ(balls.m_Game->GetBoardHeight(), row.height) << row.text;
        EXPECT_EQ(log.CountLine("Unknown character found while parsing rolling balls board."), row.warnings)
            << row.text;
        ASSERT_EQ(balls.m_Game->GetButtons().size(), 4u) << row.text;
        EXPECT_EQ(balls.Button(3)->GetName(), "MoveButton_Right");
    }
    SRollingBalls ball("@");
    EXPECT_EQ(ball.Ball(0)->GetStartCell(), (SBoardCell{0, 0}));
    EXPECT_EQ(ball.Ball(0)->GetPosition(), (vec2{0.0f, 0.0f}));
    // Each of the three texts typed here holds one ball, so a list that kept old pieces would not
    // count 1.
    EditFieldText(*ball.m_Game, "Board description", "..@..");
    EditFieldText(*ball.m_Game, "Board description", "@");
    EXPECT_EQ(ball.m_Game->GetBoardWidth(), 5u) << "a narrower board keeps the width";
    EXPECT_EQ(ball.m_Game->GetBalls().size(), 1u) << "the old pieces went with their groups";
}

TEST(RollingBalls, ARollStopsBeforeTheNearestWallOrBallOrTheEdgePassingFinishCells)
{
    struct SCase
    {
        const char* row;
        int type;
        SBoardCell end;
    };
    // The tested row is y = 2. In "@..#." the wall at x = 3 stops the ball at 2, in "@.@.." the
    // other ball at x = 2 stops it at 1, and in "@.._." the finish cell at x = 3 is passed on the
    // way to 4.
    const SCase cases[] = {
        {"@....", CRBMoveButton::kRight, {4, 2}}, {"@..#.", CRBMoveButton::kRight, {2, 2}},
        {"@.._.", CRBMoveButton::kRight, {4, 2}}, {"@.@..", CRBMoveButton::kRight, {1, 2}},
        {"@....", CRBMoveButton::kUp, {0, 0}},
    };
    for (const SCase& row : cases)
    {
        // Two empty rows above give the upward roll somewhere to go, from {0, 2} to {0, 0}.
        SRollingBalls balls(std::string(".....\n.....\n") + row.row);
        balls.Start();
        balls.Click(balls.Ball(0));
        balls.Click(balls.Button(row.type));
        EXPECT_TRUE(balls.m_Game->IsMoving()) << row.row;
        balls.Frames(10);
        EXPECT_FALSE(balls.m_Game->IsMoving()) << row.row;
        EXPECT_EQ(balls.Ball(0)->GetCell(), row.end) << row.row;
        EXPECT_EQ(balls.Ball(0)->GetPosition(), (vec2{10.0f * row.end.x, 10.0f * row.end.y})) << row.row;
        EXPECT_EQ(balls.m_Game->GetSelectedBall(), balls.Ball(0)) << "stays selected";
    }
}

TEST(RollingBalls, ButtonsShowOnFreeNeighboursAndClicksOutsideTheRulesDoNothing)
{
    SRollingBalls boxed(".#.\n#@#\n.#.");
    boxed.Start();
    boxed.Click(boxed.Ball(0));
    EXPECT_EQ(boxed.Shown(), "0000") << "a boxed ball shows no button";

    // The ball stands at {1, 1} with a wall on its right, so up, down and left are free.
    SRollingBalls balls("...\n.@#\n.._");
    balls.Click(balls.Ball(0));
    EXPECT_EQ(balls.m_Game->GetSelectedBall(), nullptr) << "not running";
    balls.Start();
    balls.Click(balls.Button(CRBMoveButton::kLeft));
    EXPECT_FALSE(balls.m_Game->IsMoving()) << "no ball selected";
    balls.Click(balls.Ball(0));
    EXPECT_EQ(balls.Shown(), "1110");
    EXPECT_EQ(balls.Button(CRBMoveButton::kLeft)->GetPosition(), (vec2{0.0f, 10.0f}));
    balls.Click(balls.Ball(0));
    EXPECT_EQ(balls.m_Game->GetSelectedBall(), nullptr) << "clicked again: deselected";
    EXPECT_EQ(balls.Shown(), "0000");
    // The previous click deselected the ball, so it has to be selected again before a button can
    // roll it.
    balls.Click(balls.Ball(0));
    balls.Click(balls.Button(CRBMoveButton::kLeft));
    balls.Click(balls.Ball(0));
    EXPECT_EQ(balls.m_Game->GetSelectedBall(), balls.Ball(0)) << "a click while it rolls is lost";
    balls.Frames(5);
    EXPECT_EQ(balls.Ball(0)->GetCell(), (SBoardCell{0, 1}));
    // At {0, 1} the left neighbour is off the board, while the cell the ball came from is free
    // again on the right.
    EXPECT_EQ(balls.Shown(), "1101") << "shown round the ball where it stopped";
    EXPECT_FALSE(balls.m_Game->IsFinished()) << "the finish cell is empty";
}

TEST(RollingBalls, TheBallRolledOntoTheFinishCellFinishesAndRollsThatCannotFlyArriveAtOnce)
{
    SRollingBalls tray("@._");
    tray.Start();
    tray.Click(tray.Ball(0));
    tray.Click(tray.Button(CRBMoveButton::kRight));
    tray.Frames(5);
    EXPECT_TRUE(tray.m_Game->IsFinished());
    EXPECT_FALSE(tray.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(tray.Shown(), "0000");

    struct SCase
    {
        const char* speed;
        const char* type;
        SBoardCell end;
    };
    // The first three speeds give no usable flight time, yet the ball still reaches {2, 0}. Types
    // 7 and -1 name no direction, so the ball stays on {0, 0}.
    const SCase cases[] = {{"0", "3", {2, 0}}, {"-5", "3", {2, 0}}, {"nan", "3", {2, 0}}, {"100", "7", {0, 0}},
                           {"100", "-1", {0, 0}}};
    for (const SCase& row : cases)
    {
        SRollingBalls balls("@..");
        EditFieldText(*balls.m_Game, "Ball speed", row.speed);
        // The button keeps its place in the list when its type is edited, so Button(kRight) still
        // finds it below.
        EditFieldText(*balls.Button(CRBMoveButton::kRight), "Button Type", row.type);
        balls.Start();
        balls.Click(balls.Ball(0));
        balls.Click(balls.Button(CRBMoveButton::kRight));
        // Tested with no update in between: the roll must be over within the click itself.
        EXPECT_FALSE(balls.m_Game->IsMoving()) << row.speed << " " << row.type;
        EXPECT_EQ(balls.Ball(0)->GetCell(), row.end) << row.speed << " " << row.type;
        balls.Frames(2);
        EXPECT_TRUE(balls.m_Game->IsFinished()) << "no finish cells: the first roll finishes";
    }
}

TEST(RollingBalls, TheSkipPlacesOnlyTheFirstBallOfAPatternAndTheResetPutsBallsBack)
{
    // The second row is the longer one and makes the board 4 wide: the finish cell is {3, 1},
    // position {30, 10}, and a roll right along the top row ends at x = 3.
    SRollingBalls balls("@@.\n..._");
    EditFieldText(*balls.Ball(0), "Pattern", "A");
    EditFieldText(*balls.Ball(1), "Pattern", "A");
    auto finish = balls.m_Game->GetFinishPoints().at(0).lock();
    EditFieldText(*finish, "Correct Pattern", "A");
    balls.Start();
    balls.Click(balls.Ball(1));
    // No frames follow, so the skip meets this ball while it is still rolling.
    balls.Click(balls.Button(CRBMoveButton::kRight));
    balls.m_Game->InvokeSkip();
    EXPECT_EQ(balls.Ball(0)->GetPosition(), (vec2{30.0f, 10.0f})) << "the first A on the finish cell";
    EXPECT_EQ(balls.Ball(0)->GetCell(), (SBoardCell{0, 0})) << "its cell is not changed";
    EXPECT_EQ(balls.Ball(1)->GetPosition(), (vec2{30.0f, 0.0f})) << "the rolling one landed at the edge, not placed";
    EXPECT_TRUE(balls.m_Game->IsFinished());
    EXPECT_TRUE(balls.m_Game->WasSkipped());
    // The reset goes by the start cells: ball 1 returns from x = 3 to {1, 0}, and ball 0 is drawn
    // on its own cell again.
    balls.m_Game->ResetBoard();
    EXPECT_EQ(balls.Ball(1)->GetCell(), (SBoardCell{1, 0}));
    EXPECT_EQ(balls.Ball(0)->GetPosition(), (vec2{0.0f, 0.0f}));
}

TEST(RollingBalls, ASavedBoardIsCollectedAgainAndPlaysOn)
{
    std::string saved;
    {
        SRollingBalls tray("@.._");
        tray.Start();
        // Saved with the ball selected; after loading, the buttons are hidden and the ball is
        // clicked anew before it rolls.
        tray.Click(tray.Ball(0));
        saved = SavedText(tray.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CRollingBallsMinigame>(*world->m_Hierarchy, "Balls");
    auto ball = FindObjectNamed<CRBBall>(*world->m_Hierarchy, "Ball1");
    auto right = FindObjectNamed<CRBMoveButton>(*world->m_Hierarchy, "MoveButton_Right");
    ASSERT_TRUE(game && ball && right);
    game->EnterLocation();
    game->LaunchGame();
    ASSERT_EQ(game->GetBalls().size(), 1u) << "collected from the saved groups";
    EXPECT_FALSE(right->IsVisibleLocal());
    ball->FireClickEvents(CLICK_LEFT, vec2{});
    right->FireClickEvents(CLICK_LEFT, vec2{});
    for (int i = 0; i < 10; ++i)
        world->m_Hierarchy->Update(0.1f);
    EXPECT_EQ(ball->GetCell(), (SBoardCell{3, 0})) << "to the edge, where the finish cell is";
    EXPECT_TRUE(game->IsFinished());
}
} // namespace Tovra::Test
