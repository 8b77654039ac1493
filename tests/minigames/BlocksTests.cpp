// The blocks puzzle: a rotator's turn (its pace, its stop, the block it carries round, the sides it opens),
// the direction that flips after its steps, path-bound drags (the jump limit, obstacles, the correct-place
// events), the finish only at a drag's end, a drag that lost its point, skip, reset, a saved game and damaged
// angles.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CBlocksMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Builds small block boards in memory, plays them with made-up clicks and drags, and checks where
// blocks and rotators end up. A test first adds points, blocks and rotators to an SBlocks, then
// launches the board through Start, and from there time moves only when the test steps it. Results
// are read from the objects' getters and from a journal of heard events. Angles come in two units:
// GetRotation and GetAngleToRotate are in radians, while the rotator's own angle and a block's
// correct rotation are whole degrees. The last two tests also write a board to text and load it
// into a second world, where objects have to be found again by name.
constexpr float kBlocksTestPi = 3.1415927f;

SDragGestureEventInfo BlockDragAt(const vec2& pointer)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = pointer;
    return drag;
}

// The link is added from both ends, so a block can be dragged over it in either direction.
void Link(const std::shared_ptr<CPathpoint>& a, const std::shared_ptr<CPathpoint>& b)
{
    a->AddConnection(b);
    b->AddConnection(a);
}

// A rotator at (300, 200) with side points 50 from its centre, a row of points A (100, 200), B (150, 200),
// C (200, 200) leading to its left side, and 30 x 30 blocks.
struct SBlocks
{
    // Runs after both members below are built. h has to stay declared before m_Game, because
    // m_Game's initializer calls h.Make.
    SBlocks() { h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"}); }

    std::shared_ptr<CPathpoint> Point(const std::string& name, const vec2& at)
    {
        auto point = h.Make<CPathpoint>(name, m_Game);
        point->SetPosition(at);
        return point;
    }
    // Either point may be null. Without a start the block keeps its default position, and without
    // a correct point it has no place to reach. The correct rotation is in degrees and defaults to
    // 0, so a block that no rotator turns already satisfies it.
    std::shared_ptr<CBlock> Block(const std::string& name, const std::shared_ptr<CPathpoint>& start,
                                  const std::shared_ptr<CPathpoint>& correct, int32_t correctRotation = 0)
    {
        auto block = h.Make<CBlock>(name, m_Game);
        block->SetWidth(30.0f);
        block->SetHeight(30.0f);
        // With the pivot in the centre, the block's position is the middle of its 30 x 30 box, so
        // placing it on a point centres it there.
        block->SetPivotInCenter(true);
        if (start)
            block->SetPosition(start->GetPosition());
        block->SetStartPathpoint(start);
        block->SetCorrectPathpoint(correct);
        block->SetCorrectRotation(correctRotation);
        h.HearLists(block, {CBlock::kCorrectSetEvent, CBlock::kCorrectLeftEvent});
        return block;
    }
    // Only the listed sides get a point; the others stay empty, and a turn passes over them. The
    // two tables are indexed by the enum value, so they must keep the order top, right, bottom,
    // left. Y grows downwards: the top point is at (300, 150) and the bottom one at (300, 250).
    std::shared_ptr<CBlocksRotator> Rotator(std::initializer_list<CBlocksRotator::ESide> sides)
    {
        auto rotator = h.Make<CBlocksRotator>("Rotator", m_Game);
        rotator->SetWidth(120.0f);
        rotator->SetHeight(120.0f);
        rotator->SetPivotInCenter(true);
        rotator->SetPosition(kCentre);
        const vec2 offsets[] = {{0.0f, -50.0f}, {50.0f, 0.0f}, {0.0f, 50.0f}, {-50.0f, 0.0f}};
        const char* names[] = {"Top", "Right", "Bottom", "Left"};
        for (CBlocksRotator::ESide side : sides)
            rotator->SetSidePathpoint(side, Point(names[side], kCentre + offsets[side]));
        return rotator;
    }
    void Start()
    {
        m_Game->LaunchGame();
        // Drops whatever the launch itself wrote, so the counts in the tests cover only what the
        // player's actions cause.
        MinigameJournal().clear();
    }
    // Twenty default frames make one second.
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // A drag from the block's place through the points, released at the last.
    void Drag(const std::shared_ptr<CBlock>& block, std::initializer_list<vec2> points)
    {
        SDragGestureEventInfo start = BlockDragAt(block->GetPositionAbsolute());
        block->FireDragStart(start);
        // Covers an empty list of points: the drag is then released where the block stands.
        vec2 last = block->GetPositionAbsolute();
        for (const vec2& point : points)
        {
            SDragGestureEventInfo drag = BlockDragAt(point);
            block->FireDragUpdate(drag);
            last = point;
        }
        SDragGestureEventInfo end = BlockDragAt(last);
        block->FireDragEnd(end);
    }

    static constexpr vec2 kCentre{300.0f, 200.0f};
    SMinigameWorld h;
    std::shared_ptr<CBlocksMinigame> m_Game = h.Make<CBlocksMinigame>("Blocks");
};

float Degrees(float radians)
{
    return radians * 180.0f / kBlocksTestPi;
}
} // namespace

TEST(Blocks, AClockwiseTopAndBottomRotatorTurnsHalfInASecondAndCarriesItsBlockRound)
{
    SBlocks game;
    auto rotator = game.Rotator({CBlocksRotator::kTop, CBlocksRotator::kBottom});
    auto top = rotator->GetSidePathpoint(CBlocksRotator::kTop);
    auto bottom = rotator->GetSidePathpoint(CBlocksRotator::kBottom);
    auto block = game.Block("Crate", top, bottom, 180);
    game.Start();
    EXPECT_TRUE(top->IsInputEnabled()) << "the side the rotator points at is open";
    EXPECT_FALSE(bottom->IsInputEnabled());

    rotator->FireClickEvents(CLICK_LEFT, SBlocks::kCentre);
    EXPECT_NEAR(rotator->GetAngleToRotate(), kBlocksTestPi, 1e-5f) << "to the next side with a point";
    // Ten frames are 0.5 s, which at half a turn a second is 90 of the 180 degrees.
    game.Frames(10);
    EXPECT_NEAR(Degrees(rotator->GetRotation()), 90.0f, 1e-3f) << "half a turn a second";
    EXPECT_TRUE(rotator->IsTurning());
    game.Frames(10);
    EXPECT_FALSE(rotator->IsTurning());
    EXPECT_EQ(rotator->GetRotatorAngle(), 180);
    EXPECT_NEAR(Degrees(block->GetRotation()), 180.0f, 1e-3f);
    EXPECT_EQ(block->GetCurrentPathpoint(), bottom);
    EXPECT_NEAR(block->GetPosition().x, 300.0f, 1e-2f);
    EXPECT_NEAR(block->GetPosition().y, 250.0f, 1e-2f) << "carried round the centre onto the bottom point";
    EXPECT_TRUE(block->IsPivotInCenter());
    EXPECT_FALSE(top->IsInputEnabled());
    EXPECT_TRUE(bottom->IsInputEnabled());
    // The turn took twenty frames, yet the arrival is told once.
    EXPECT_EQ(JournalLines("actions OnCorrectPathpointSet").size(), 1u);
    EXPECT_FALSE(game.m_Game->IsFinished()) << "a turn alone never finishes: only a drag's end does";
}

// Each case starts at angle 0 on a fresh board. Counter-clockwise by 90 gives 0 - 90, which is 270
// within a circle; clockwise, the left side is reached only after 270.
TEST(Blocks, TheNextStopFollowsTheDirectionAndTheSidesThatHavePoints)
{
    struct SCase
    {
        const char* name;
        bool counterClockwise;
        std::initializer_list<CBlocksRotator::ESide> sides;
        int32_t turn;
        int32_t angle;
    };
    const SCase cases[] = {
        {"counter-clockwise to the left", true, {CBlocksRotator::kTop, CBlocksRotator::kLeft}, 90, 270},
        {"clockwise past the empty right", false, {CBlocksRotator::kTop, CBlocksRotator::kBottom}, 180, 180},
        {"clockwise to the left, three quarters", false, {CBlocksRotator::kTop, CBlocksRotator::kLeft}, 270, 270},
        {"no side: a full circle", false, {}, 360, 0},
    };
    for (const SCase& c : cases)
    {
        SBlocks game;
        auto rotator = game.Rotator(c.sides);
        rotator->SetCounterClockwise(c.counterClockwise);
        game.Start();
        EXPECT_EQ(rotator->GetNextStopAngle(0), c.turn) << c.name;
        rotator->FireClickEvents(CLICK_LEFT, SBlocks::kCentre);
        // 2.5 s, enough for the longest case: a full circle takes 2 s.
        game.Frames(50);
        // The remainder lets a full circle read as 0 whether the rotator holds 0 or 360.
        EXPECT_EQ(rotator->GetRotatorAngle() % 360, c.angle) << c.name;
    }
}

TEST(Blocks, TheDirectionFlipsAfterTheStepsToChangeRotation)
{
    SBlocks game;
    auto rotator = game.Rotator({CBlocksRotator::kTop, CBlocksRotator::kRight, CBlocksRotator::kBottom,
                                 CBlocksRotator::kLeft});
    rotator->SetStepsToChangeRotation(2);
    game.Start();
    std::vector<int32_t> angles;
    for (int turn = 0; turn < 5; ++turn)
    {
        rotator->FireClickEvents(CLICK_LEFT, SBlocks::kCentre);
        // 0.6 s, a little more than the 0.5 s a quarter turn takes, so each click finds the
        // previous turn over.
        game.Frames(12);
        angles.push_back(rotator->GetRotatorAngle() % 360);
    }
    EXPECT_EQ(angles, (std::vector<int32_t>{90, 180, 90, 0, 90})) << "two clockwise, two back, then clockwise";
    // The fifth turn is only the first step of the new clockwise pair, so the direction has not
    // flipped again.
    EXPECT_FALSE(rotator->IsCounterClockwise());
}

TEST(Blocks, ADragSlidesAlongTheLinksAndFinishesOnlyWhenItEndsInPlace)
{
    SBlocks game;
    auto a = game.Point("A", {100.0f, 200.0f});
    auto b = game.Point("B", {150.0f, 200.0f});
    auto c = game.Point("C", {200.0f, 200.0f});
    Link(a, b);
    Link(b, c);
    auto block = game.Block("Crate", a, c);
    game.Start();

    SDragGestureEventInfo start = BlockDragAt(block->GetPositionAbsolute());
    block->FireDragStart(start);
    ASSERT_TRUE(block->IsDragging());
    // The pointer strays up to 10 to both sides of the line y = 200 and passes B between x = 140
    // and x = 170, so the block has to change from one link to the next in the middle of a step.
    for (const vec2& p : {vec2{120.0f, 210.0f}, vec2{140.0f, 205.0f}, vec2{170.0f, 195.0f}, vec2{200.0f, 190.0f}})
    {
        SDragGestureEventInfo drag = BlockDragAt(p);
        block->FireDragUpdate(drag);
    }
    EXPECT_EQ(block->GetCurrentPathpoint(), c);
    EXPECT_NEAR(block->GetPosition().y, 200.0f, 1e-4f) << "held on the line, not the pointer";
    // Checked before the release: the event belongs to reaching C, while the finish waits for the
    // drag's end.
    EXPECT_EQ(JournalLines("actions OnCorrectPathpointSet").size(), 1u);
    EXPECT_FALSE(game.m_Game->IsFinished()) << "not while the drag lasts";
    SDragGestureEventInfo end = BlockDragAt(vec2{200.0f, 190.0f});
    block->FireDragEnd(end);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(block->IsInputEnabled()) << "a finished board takes no input";
}

TEST(Blocks, LeavingTheCorrectPointTellsSoAndJumpsOrObstaclesDoNotMoveTheBlock)
{
    SBlocks game;
    auto a = game.Point("A", {100.0f, 200.0f});
    auto b = game.Point("B", {150.0f, 200.0f});
    auto c = game.Point("C", {200.0f, 200.0f});
    auto d = game.Point("D", {150.0f, 260.0f});
    Link(a, b);
    Link(b, c);
    Link(b, d);
    auto crate = game.Block("Crate", b, b);
    // Stands on its correct point from the start, so only the crate's place decides the finish.
    auto other = game.Block("Other", c, c);
    game.Start();

    game.Drag(crate, {vec2{130.0f, 200.0f}, vec2{100.0f, 200.0f}});
    EXPECT_EQ(crate->GetCurrentPathpoint(), a);
    EXPECT_EQ(JournalLines("actions OnCorrectPathpointLeft").size(), 1u);

    // The pointer is 70 below A, which is the nearest place on A's only link. D is closer, about
    // 51 away, but A has no link to it.
    game.Drag(crate, {vec2{100.0f, 270.0f}});
    EXPECT_EQ(crate->GetCurrentPathpoint(), a) << "a pointer 70 from the paths is a jump";
    EXPECT_NEAR(crate->GetPosition().x, 100.0f, 1e-4f);

    game.Drag(crate, {vec2{130.0f, 200.0f}, vec2{150.0f, 200.0f}});
    ASSERT_EQ(crate->GetCurrentPathpoint(), b);
    game.Drag(crate, {vec2{165.0f, 200.0f}, vec2{180.0f, 200.0f}});
    EXPECT_EQ(crate->GetCurrentPathpoint(), b) << "the other block stands on C";
    EXPECT_NEAR(crate->GetPosition().x, 150.0f, 1e-4f) << "and their boxes would overlap";
    EXPECT_TRUE(game.m_Game->IsFinished()) << "both blocks on their points at that drag's end";
}

TEST(Blocks, ADragThatLostItsPointStillEndsAndTheGameCanFinish)
{
    SBlocks game;
    auto block = game.Block("Loose", nullptr, nullptr);
    game.Start();
    SDragGestureEventInfo start = BlockDragAt(vec2{10.0f, 10.0f});
    block->FireDragStart(start);
    ASSERT_TRUE(block->IsDragging());
    SDragGestureEventInfo end = BlockDragAt(vec2{20.0f, 10.0f});
    // The release comes without any update in between, so ending a drag must not rely on a point
    // or on an earlier move.
    block->FireDragEnd(end);
    EXPECT_FALSE(block->IsDragging());
    EXPECT_TRUE(game.m_Game->IsFinished()) << "no point and no correct point count as equal";
}

// The crate stands on A, away from the rotator's sides, so the turn blocks drags on the whole
// board and not just for a carried block.
TEST(Blocks, NoDragIsTakenWhileARotatorTurns)
{
    SBlocks game;
    auto rotator = game.Rotator({CBlocksRotator::kTop, CBlocksRotator::kBottom});
    auto left = game.Point("A", {100.0f, 200.0f});
    auto block = game.Block("Crate", left, left);
    game.Start();
    rotator->FireClickEvents(CLICK_LEFT, SBlocks::kCentre);
    SDragGestureEventInfo start = BlockDragAt(block->GetPositionAbsolute());
    block->FireDragStart(start);
    EXPECT_FALSE(block->IsDragging());
}

TEST(Blocks, SkipCompletesTheTurnAndPutsEveryBlockInPlaceResetBringsTheStartBack)
{
    SBlocks game;
    auto rotator = game.Rotator({CBlocksRotator::kTop, CBlocksRotator::kBottom});
    auto top = rotator->GetSidePathpoint(CBlocksRotator::kTop);
    auto a = game.Point("A", {100.0f, 200.0f});
    auto crate = game.Block("Crate", top, a, 90);
    game.Start();
    rotator->FireClickEvents(CLICK_LEFT, SBlocks::kCentre);
    // 0.15 s, or 27 of the 180 degrees, so the skip comes in the middle of the turn.
    game.Frames(3);
    game.m_Game->SkipMinigame();
    EXPECT_FALSE(rotator->IsTurning());
    EXPECT_EQ(rotator->GetRotatorAngle(), 180);
    // A has no links at all, so the skip must put the crate there directly and not along a path.
    EXPECT_EQ(crate->GetCurrentPathpoint(), a);
    EXPECT_NEAR(crate->GetPosition().x, 100.0f, 1e-4f);
    // The completed turn alone would leave the crate at 180 degrees; the skip sets its correct 90.
    // GetNormalizedAngle takes radians and gives whole degrees.
    EXPECT_EQ(CBlock::GetNormalizedAngle(crate->GetRotation()), 90);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());

    game.m_Game->ResetGame();
    EXPECT_EQ(rotator->GetRotatorAngle(), 0);
    EXPECT_NEAR(rotator->GetRotation(), 0.0f, 1e-6f);
    EXPECT_EQ(crate->GetCurrentPathpoint(), top);
    EXPECT_NEAR(crate->GetPosition().y, 150.0f, 1e-4f);
    EXPECT_EQ(CBlock::GetNormalizedAngle(crate->GetRotation()), 0);
}

TEST(Blocks, ASavedGameKeepsTheBlocksPointsAndALoadedOddRotatorAngleResets)
{
    std::string saved;
    {
        SBlocks game;
        auto rotator = game.Rotator({CBlocksRotator::kTop, CBlocksRotator::kBottom});
        auto top = rotator->GetSidePathpoint(CBlocksRotator::kTop);
        auto a = game.Point("A", {100.0f, 200.0f});
        auto b = game.Point("B", {150.0f, 200.0f});
        a->LinkTo(b);
        Link(a, b);
        // The correct point is the rotator's top, which no link reaches from A or B, so the drag
        // to B cannot finish the game before the save.
        auto crate = game.Block("Crate", a, top);
        game.Start();
        game.Drag(crate, {vec2{130.0f, 200.0f}, vec2{150.0f, 200.0f}});
        ASSERT_EQ(crate->GetCurrentPathpoint(), b);
        // Moves the crate off its point without changing which point it holds. The x of 150 after
        // the load can then come only from B, not from the saved position.
        crate->SetPosition(vec2{0.0f, 0.0f});
        // 45 is not a quarter turn. The start angle of 90 would be valid by itself, but the load
        // is expected to clear both angles and the 0.7 rad rotation together.
        EditFieldText(*rotator, "Rotator Angle", "45");
        EditFieldText(*rotator, "Rotator Start Angle", "90");
        rotator->SetRotation(0.7f);
        saved = SavedText(game.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto crate = FindObjectNamed<CBlock>(*world->m_Hierarchy, "Crate");
    auto rotator = FindObjectNamed<CBlocksRotator>(*world->m_Hierarchy, "Rotator");
    auto b = FindObjectNamed<CPathpoint>(*world->m_Hierarchy, "B");
    ASSERT_TRUE(crate && rotator && b);
    // Compares with the B of the loaded world; the first world was destroyed at the end of the
    // block above.
    EXPECT_EQ(crate->GetCurrentPathpoint(), b);
    EXPECT_NEAR(crate->GetPosition().x, 150.0f, 1e-4f) << "a resting block stands on its point after a load";
    EXPECT_EQ(rotator->GetRotatorAngle(), 0);
    EXPECT_EQ(rotator->GetRotatorStartAngle(), 0);
    EXPECT_EQ(rotator->GetRotation(), 0.0f);
}

TEST(Blocks, DamagedTurnRestsEndAndLetTheBoardBePlayed)
{
    // Each value defeats a plain countdown in its own way: nan compares false with everything, inf
    // stays infinite, 1e30 is too large for a float to shrink by one frame's step, and -1 starts
    // below zero.
    for (const char* rest : {"nan", "1e30", "-1", "inf"})
    {
        std::string saved;
        {
            SBlocks game;
            auto rotator = game.Rotator({CBlocksRotator::kTop, CBlocksRotator::kBottom});
            auto block = game.Block("Crate", rotator->GetSidePathpoint(CBlocksRotator::kTop), nullptr);
            game.Start();
            EditFieldText(*rotator, "Angle to rotate", rest);
            EditFieldText(*block, "Angle to rotate", rest);
            // A multiple of 90, so it passes as a quarter turn, but only 37 below the largest
            // int32 value: adding another 90 to it would overflow.
            EditFieldText(*rotator, "Rotator Angle", "2147483610");
            saved = SavedText(game.h);
        }
        std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
        // Here game is the minigame itself, not the SBlocks helper of the same name used above.
        auto game = FindObjectNamed<CBlocksMinigame>(*world->m_Hierarchy, "Blocks");
        auto rotator = FindObjectNamed<CBlocksRotator>(*world->m_Hierarchy, "Rotator");
        auto block = FindObjectNamed<CBlock>(*world->m_Hierarchy, "Crate");
        ASSERT_TRUE(game && rotator && block);
        game->EnterLocation();
        // 2.5 s, longer than a full circle takes, so a turn still running afterwards would be one
        // that never ends.
        for (int i = 0; i < 50; ++i)
            world->m_Hierarchy->Update(0.05f);
        EXPECT_FALSE(rotator->IsTurning()) << rest;
        EXPECT_FALSE(block->IsTurning()) << rest;
        EXPECT_TRUE(std::isfinite(block->GetRotation())) << rest;
        // Being at rest is not enough: a new click must still start a turn from the loaded angle.
        rotator->FireClickEvents(CLICK_LEFT, SBlocks::kCentre);
        EXPECT_TRUE(rotator->IsTurning()) << rest;
    }
}
} // namespace Tovra::Test
