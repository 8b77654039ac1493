// The second blocks puzzle: the route search (the target's tie, the first predecessor of equal routes, an
// occupied target, points elsewhere in the scene, the cache and when it must be forgotten), a block's drag and
// release (the halfway rule, the speed cap, the walk along a route, whole-degree angles, when the game
// finishes), and the turntable (its turn per click, the stop it settles on after a drag, the short way, its
// pace, a damaged saved angle, the block it carries).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Blocks/CBlocks2Minigame.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::Test
{
namespace
{
constexpr float kBlocks2TestPi = 3.1415927f;

// The pieces take and hold their rotation in radians, while the checks on GetRotatorAngle and
// GetNormalizedAngle read whole degrees, so the tests write degrees and convert here.
float Blocks2Radians(float degrees)
{
    return degrees * kBlocks2TestPi / 180.0f;
}

// Only the type and the pointer are filled in; the other fields keep their defaults. The same
// structure is handed to start, update and end, so a test that moves the pointer assigns a new one
// in between.
SDragGestureEventInfo Blocks2DragAt(const vec2& pointer)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = pointer;
    return drag;
}

// A connection runs one way, so both ends need a call. Each call also adds to the end of that
// point's own links, and this order is what settles a tie between equal routes.
void Blocks2Link(const std::shared_ptr<CPathpoint>& a, const std::shared_ptr<CPathpoint>& b)
{
    a->AddConnection(b);
    b->AddConnection(a);
}

// A minigame at the origin; points under it, 20 x 20 blocks, a rotator of 100 x 100 at (300, 200) whose side
// points lie 50 from its centre.
struct SBlocks2
{
    // Finished() can see the end of the game only because the OnFinished list is heard from here
    // on, before any test acts.
    SBlocks2() { h.Hear(m_Game, {"OnFinished"}); }

    // Without a parent the point goes under the minigame; a parent of its own lets a test put a
    // point elsewhere in the scene.
    std::shared_ptr<CPathpoint> Point(const std::string& name, const vec2& at,
                                      const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto point = h.Make<CPathpoint>(name, parent ? parent : m_Game);
        point->SetPosition(at);
        return point;
    }
    // The block is put on its start point by hand, so position and point agree before the launch.
    // A test that leaves out the correct point gets a block without a solution place. Call this
    // before Start().
    std::shared_ptr<CBlock2> Block(const std::string& name, const std::shared_ptr<CPathpoint>& start,
                                   const std::shared_ptr<CPathpoint>& correct = nullptr, int32_t correctRotation = 0)
    {
        auto block = h.Make<CBlock2>(name, m_Game);
        block->SetWidth(20.0f);
        block->SetHeight(20.0f);
        block->SetPivotInCenter(true);
        block->SetPosition(start->GetPosition());
        block->SetStartPathpoint(start);
        block->SetCorrectPathpoint(correct);
        block->SetCorrectRotation(correctRotation);
        return block;
    }
    // Only the listed sides get a point; the others stay without one, which is what the tests of
    // skipped stops rely on. Calling it with an empty list gives a turntable with no stops at all.
    std::shared_ptr<CBlocks2Rotator> Rotator(std::initializer_list<CBlocks2Rotator::ESide> sides)
    {
        auto rotator = h.Make<CBlocks2Rotator>("Rotator", m_Game);
        rotator->SetWidth(100.0f);
        rotator->SetHeight(100.0f);
        rotator->SetPivotInCenter(true);
        rotator->SetPosition(kCentre);
        // Both tables are read by the value of the side, so their order must match the enum: top,
        // right, bottom, left. The y axis points down, so the top is at -50. For the right side
        // this gives (300 + 50, 200) = (350, 200).
        const vec2 offsets[] = {{0.0f, -50.0f}, {50.0f, 0.0f}, {0.0f, 50.0f}, {-50.0f, 0.0f}};
        const char* names[] = {"Top", "Right", "Bottom", "Left"};
        for (CBlocks2Rotator::ESide side : sides)
            rotator->SetSidePathpoint(side, Point(names[side], kCentre + offsets[side]));
        return rotator;
    }
    // The journal is emptied after the launch, so lines written while launching do not count in a
    // test's checks. Blocks, points and turntables must exist by then, and a state that the launch
    // would undo, such as a closed point, must be set afterwards.
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // At the default step 20 frames make one second, twice what a quarter turn needs.
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // Lists the route from its head to the target. The point the block stands on is not in it:
    // from A by B to C it reads B, C.
    std::vector<std::string> PathNames() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < m_Game->GetPathLength(); ++i)
            names.push_back(m_Game->GetPathEntry(i)->GetName());
        return names;
    }
    bool Finished() const { return !JournalLines("actions OnFinished").empty(); }

    static constexpr vec2 kCentre{300.0f, 200.0f};
    // The world must be declared before the minigame: members are initialised in this order, and
    // the next initialiser already calls Make on it.
    SMinigameWorld h;
    std::shared_ptr<CBlocks2Minigame> m_Game = h.Make<CBlocks2Minigame>("Blocks2");
};

// A square of points: A (0, 0), B (100, 0), C (100, 100), D (0, 100), joined round, A's links in the order
// given; two routes of 200 lead from A to C.
struct SBlocks2Square : SBlocks2
{
    // The base and the four points below are initialised before this body runs, so the links can
    // be made here. The flag changes nothing but which of A's two links comes first.
    explicit SBlocks2Square(bool bFirst = true)
    {
        if (bFirst)
        {
            Blocks2Link(a, b);
            Blocks2Link(a, d);
        }
        else
        {
            Blocks2Link(a, d);
            Blocks2Link(a, b);
        }
        // C gets its links in the same order in both variants, so a different route can come only
        // from the order of A's links.
        Blocks2Link(b, c);
        Blocks2Link(d, c);
    }
    // The points are made in the order A, B, C, D, which is also their order under the minigame.
    std::shared_ptr<CPathpoint> a = Point("A", {0.0f, 0.0f});
    std::shared_ptr<CPathpoint> b = Point("B", {100.0f, 0.0f});
    std::shared_ptr<CPathpoint> c = Point("C", {100.0f, 100.0f});
    std::shared_ptr<CPathpoint> d = Point("D", {0.0f, 100.0f});
};
} // namespace

TEST(Blocks2Search, OfTwoEquallyNearPointsTheEarlierInTheSceneIsTheTarget)
{
    SBlocks2 game;
    auto left = game.Point("Left", {-50.0f, 0.0f});
    auto right = game.Point("Right", {50.0f, 0.0f});
    game.Start();
    // Both points lie exactly 50 away, so distance cannot decide and the one made first is
    // returned.
    EXPECT_EQ(game.m_Game->FindNearestPathpoint({0.0f, 0.0f}), left);
    // From x = 0.1 the distances are 50.1 to the left and 49.9 to the right, so the later point
    // wins although it comes second in the scene.
    EXPECT_EQ(game.m_Game->FindNearestPathpoint({0.1f, 0.0f}), right) << "a strictly nearer one wins";
    // The pointer is then placed right on the closed point, at distance 0; the answer is still the
    // other one, 100 away. With both closed there is no target and the result is null.
    left->SetNoInput(true);
    EXPECT_EQ(game.m_Game->FindNearestPathpoint({-50.0f, 0.0f}), right) << "a closed point is no target";
    right->SetNoInput(true);
    EXPECT_EQ(game.m_Game->FindNearestPathpoint({0.0f, 0.0f}), nullptr);
}

// Both ways round the square cost 100 + 100 = 200. C is reached first through the neighbour that A
// links first, and the second route, being equal and not shorter, must not replace it. A search
// that accepted equal costs would turn both expectations round.
TEST(Blocks2Search, EqualRoutesKeepThePredecessorThatReachedThePointFirst)
{
    for (const bool bFirst : {true, false})
    {
        SBlocks2Square game(bFirst);
        auto block = game.Block("Crate", game.a);
        game.Start();
        game.m_Game->CalculatePath(game.c->GetPosition(), *block);
        EXPECT_EQ(game.PathNames(), (std::vector<std::string>{bFirst ? "B" : "D", "C"}))
            << "A's first link " << (bFirst ? "B" : "D");
    }
}

// An occupied target gives an empty route, not a route to the point before it. A blocked point on
// the way merely sends the search round the other side, as long as that side is free.
TEST(Blocks2Search, AnOccupiedOrClosedWayGivesNoRoute)
{
    struct SCase
    {
        const char* name;
        // Blocks join before the launch, which lists them; a point is closed after it, which opens every point.
        std::function<void(SBlocks2Square&)> beforeLaunch;
        std::function<void(SBlocks2Square&)> afterLaunch;
        std::vector<std::string> path;
    };
    // A case with nothing to do still needs something callable, since calling an empty
    // std::function throws.
    const auto nothing = [](SBlocks2Square&) {};
    const SCase cases[] = {
        {"free: the first of the equal routes", nothing, nothing, {"B", "C"}},
        {"B occupied: round by D", [](SBlocks2Square& s) { s.Block("Other", s.b); }, nothing, {"D", "C"}},
        {"B closed: round by D", nothing, [](SBlocks2Square& s) { s.b->SetNoInput(true); }, {"D", "C"}},
        {"the target occupied", [](SBlocks2Square& s) { s.Block("Other", s.c); }, nothing, {}},
        {"both ways occupied", [](SBlocks2Square& s) { s.Block("Other", s.b); s.Block("Third", s.d); }, nothing, {}},
    };
    for (const SCase& c : cases)
    {
        // Each case gets its own world, so a block or a closed point from one case cannot affect
        // the next.
        SBlocks2Square game;
        auto block = game.Block("Crate", game.a);
        c.beforeLaunch(game);
        game.Start();
        c.afterLaunch(game);
        game.m_Game->CalculatePath(game.c->GetPosition(), *block);
        EXPECT_EQ(game.PathNames(), c.path) << c.name;
    }
}

TEST(Blocks2Search, PointsElsewhereInTheSceneTakePart)
{
    SBlocks2 game;
    auto a = game.Point("A", {0.0f, 0.0f});
    // The shelf is made without a parent, so the point below it is no child of the minigame. The
    // count of 2 shows that the game found it all the same.
    auto shelf = game.h.Make<CHierarchyObject2D>("Shelf");
    auto far = game.Point("Far", {200.0f, 0.0f}, shelf);
    Blocks2Link(a, far);
    auto block = game.Block("Crate", a);
    game.Start();
    EXPECT_EQ(game.m_Game->GetPathpointCount(), 2u);
    // The pointer is 10 from Far and 190 from A, so Far is the target, one link away from the
    // block.
    game.m_Game->CalculatePath({190.0f, 0.0f}, *block);
    EXPECT_EQ(game.PathNames(), (std::vector<std::string>{"Far"}));
}

TEST(Blocks2Search, ARepeatedAskReusesTheRouteAndANewTargetSearchesAgain)
{
    SBlocks2Square game;
    auto block = game.Block("Crate", game.a);
    game.Start();
    game.m_Game->CalculatePath(game.c->GetPosition(), *block);
    // The count is noted after the first search, so the checks below measure only what later asks
    // add.
    const uint64_t searches = game.m_Game->GetSearchCount();
    // The pointer moves to (103, 104), 5 away from C, which is still the nearest point. The cache
    // depends on the target point and not on the exact pointer position.
    game.m_Game->CalculatePath(game.c->GetPosition() + vec2{3.0f, 4.0f}, *block);
    EXPECT_EQ(game.m_Game->GetSearchCount(), searches) << "the same target: the cached route";
    // This takes B off the front of the route B, C while the block still stands on A. A new search
    // would bring B back, so the route C alone proves that the cached one was used.
    game.m_Game->DropPathHead(game.b.get(), *block);
    game.m_Game->CalculatePath(game.c->GetPosition(), *block);
    EXPECT_EQ(game.PathNames(), (std::vector<std::string>{"C"})) << "a dropped head stays dropped";
    // D is another target, so exactly one more search runs, and it finds the direct link from A.
    game.m_Game->CalculatePath(game.d->GetPosition(), *block);
    EXPECT_EQ(game.m_Game->GetSearchCount(), searches + 1);
    EXPECT_EQ(game.PathNames(), (std::vector<std::string>{"D"}));
}

// A route found before a block is put elsewhere by a reset, a skip or a turntable starts from a point it no
// longer stands on: the next ask for the same target must search again from where the block is.
TEST(Blocks2Search, TheRouteIsForgottenWhenTheBlockIsPutElsewhere)
{
    {
        SBlocks2Square game;
        auto block = game.Block("Crate", game.d);
        game.Start();
        // The block is moved from its start D to A without a reset, so the cached route to C
        // begins at A and goes by B. After the reset it stands on D again, next to C, and the
        // target has not changed: a kept cache would still answer B, C.
        block->SetCurrentPathpoint(game.a);
        game.m_Game->CalculatePath(game.c->GetPosition(), *block);
        ASSERT_EQ(game.PathNames(), (std::vector<std::string>{"B", "C"}));
        game.m_Game->ResetGame();
        game.m_Game->CalculatePath(game.c->GetPosition(), *block);
        EXPECT_EQ(game.PathNames(), (std::vector<std::string>{"C"})) << "after a reset to D";
    }
    {
        SBlocks2Square game;
        // The same check by way of a skip: the block starts on A and its solution is D, so
        // afterwards the route to C is a single step.
        auto block = game.Block("Crate", game.a, game.d);
        game.Start();
        game.m_Game->CalculatePath(game.c->GetPosition(), *block);
        game.m_Game->SkipGame();
        game.m_Game->CalculatePath(game.c->GetPosition(), *block);
        EXPECT_EQ(game.PathNames(), (std::vector<std::string>{"C"})) << "after a skip to D";
    }
    {
        SBlocks2 game;
        auto rotator = game.Rotator({CBlocks2Rotator::kTop, CBlocks2Rotator::kRight});
        auto top = rotator->GetSidePathpoint(CBlocks2Rotator::kTop);
        auto above = game.Point("Above", {300.0f, 50.0f});
        // Only the top point leads to Above. The right point has no links, so once the block has
        // been carried there the route must be empty, where a kept cache would still offer Above.
        Blocks2Link(top, above);
        auto block = game.Block("Crate", top);
        game.Start();
        game.m_Game->CalculatePath(above->GetPosition(), *block);
        ASSERT_EQ(game.PathNames(), (std::vector<std::string>{"Above"}));
        rotator->FireClickEvents(CLICK_LEFT, SBlocks2::kCentre);
        // The turn must be over before the block's point is read, since the checks below rely on
        // the block having arrived on the right side.
        game.Frames(20);
        ASSERT_EQ(block->GetCurrentPathpoint(), rotator->GetSidePathpoint(CBlocks2Rotator::kRight));
        game.m_Game->CalculatePath(above->GetPosition(), *block);
        EXPECT_TRUE(game.PathNames().empty()) << "from the right side nothing leads above";
    }
}

TEST(Blocks2Block, ADraggedBlockWalksItsRouteOnePointAtATime)
{
    SBlocks2 game;
    auto a = game.Point("A", {0.0f, 0.0f});
    auto b = game.Point("B", {100.0f, 0.0f});
    auto c = game.Point("C", {100.0f, 100.0f});
    Blocks2Link(a, b);
    Blocks2Link(b, c);
    auto block = game.Block("Crate", a, c);
    game.h.HearLists(block, {CBlock2::kCorrectSetEvent});
    game.Start();
    SDragGestureEventInfo drag = Blocks2DragAt({0.0f, 0.0f});
    block->FireDragStart(drag);
    ASSERT_TRUE(block->IsDragging());
    // The pointer jumps straight to C, two links away, without passing B. The block must still go
    // by B, since A and C are not joined.
    drag = Blocks2DragAt({100.0f, 100.0f});
    block->FireDragUpdate(drag);
    std::vector<std::string> visited;
    // The point is noted after each frame, because the final state alone would not show that B was
    // visited on the way.
    for (int frame = 0; frame < 6; ++frame)
    {
        game.Frames(1);
        visited.push_back(block->GetCurrentPathpoint()->GetName());
    }
    EXPECT_EQ(visited.front(), "B") << "straight onto the first point of the route in one frame";
    EXPECT_EQ(visited.back(), "C");
    EXPECT_EQ(block->GetPosition(), c->GetPosition());
    // The block stays on C for several frames while it is held, but its arrival may run the action
    // list just once.
    EXPECT_EQ(JournalLines("actions OnCorrectPathpointSet").size(), 1u);
    EXPECT_FALSE(game.Finished()) << "still dragged";
    block->FireDragEnd(drag);
    EXPECT_TRUE(game.Finished());
}

// The exact half is the edge case: at 50 of 100 the block goes back to A, at 51 it goes on to B.
// On release it does not jump but walks to the point, so it counts as moving until it gets there.
TEST(Blocks2Block, ReleasedHalfwayItReturnsAndPastHalfwayItGoesOn)
{
    struct SCase
    {
        float releasedAt;
        const char* settlesOn;
    };
    for (const SCase c : {SCase{50.0f, "A"}, SCase{51.0f, "B"}})
    {
        SBlocks2 game;
        auto a = game.Point("A", {0.0f, 0.0f});
        auto b = game.Point("B", {100.0f, 0.0f});
        Blocks2Link(a, b);
        auto block = game.Block("Crate", a);
        game.Start();
        SDragGestureEventInfo drag = Blocks2DragAt({0.0f, 0.0f});
        block->FireDragStart(drag);
        drag = Blocks2DragAt({c.releasedAt, 0.0f});
        block->FireDragUpdate(drag);
        game.Frames(1);
        ASSERT_EQ(block->GetPosition().x, c.releasedAt) << "the pointer followed along the segment";
        block->FireDragEnd(drag);
        EXPECT_TRUE(block->IsMoving());
        // One second is more than either walk needs; afterwards the position must equal that of
        // the point exactly, without a remainder from the last step.
        game.Frames(20);
        EXPECT_FALSE(block->IsMoving()) << c.releasedAt;
        EXPECT_EQ(block->GetCurrentPathpoint()->GetName(), c.settlesOn) << c.releasedAt;
        EXPECT_EQ(block->GetPosition(), block->GetCurrentPathpoint()->GetPosition()) << c.releasedAt;
    }
}

// One frame of 0.1 s with the pointer 80 away tells the two modes apart: uncapped the block is at
// 80 at once, capped it covers 300 * 0.1 = 30.
TEST(Blocks2Block, TheBlockSpeedCapsADragOnlyWhenAskedTo)
{
    for (const bool capped : {false, true})
    {
        SBlocks2 game;
        auto a = game.Point("A", {0.0f, 0.0f});
        auto b = game.Point("B", {100.0f, 0.0f});
        Blocks2Link(a, b);
        auto block = game.Block("Crate", a);
        game.m_Game->SetUseBlockSpeedDuringDrag(capped);
        game.Start();
        SDragGestureEventInfo drag = Blocks2DragAt({0.0f, 0.0f});
        block->FireDragStart(drag);
        drag = Blocks2DragAt({80.0f, 0.0f});
        block->FireDragUpdate(drag);
        game.Frames(1, 0.1f);
        EXPECT_FLOAT_EQ(block->GetPosition().x, capped ? 30.0f : 80.0f) << "300 a second for 0.1 s";
    }
}

TEST(Blocks2Block, AnotherBlockInTheWayHoldsTheStepBack)
{
    SBlocks2 game;
    auto a = game.Point("A", {0.0f, 0.0f});
    auto b = game.Point("B", {100.0f, 0.0f});
    Blocks2Link(a, b);
    auto block = game.Block("Crate", a);
    // The wall is made without the Block helper: it has no start point, and its position is a
    // corner of its box, not the centre.
    auto wall = game.h.Make<CBlock2>("Wall", game.m_Game);
    wall->SetWidth(20.0f);
    wall->SetHeight(20.0f);
    // The wall covers y from -29 to -9. At (45, 0) the dragged block would cover y from -10 to 10
    // and x from 35 to 55, so the two overlap by 1 in height and the whole step is refused.
    wall->SetPosition({40.0f, -29.0f});
    game.Start();
    SDragGestureEventInfo drag = Blocks2DragAt({0.0f, 0.0f});
    block->FireDragStart(drag);
    drag = Blocks2DragAt({45.0f, 0.0f});
    block->FireDragUpdate(drag);
    game.Frames(1);
    EXPECT_EQ(block->GetPosition(), (vec2{0.0f, 0.0f})) << "the step would overlap the wall's box";
    // Now the wall ends at y = -10, exactly where the block begins. No new drag update is sent:
    // the next frame tries again with the last pointer position.
    wall->SetPosition({40.0f, -30.0f});
    game.Frames(1);
    EXPECT_EQ(block->GetPosition(), (vec2{45.0f, 0.0f})) << "boxes touching along an edge do not overlap";
}

// The angle is rounded first and then brought into 0 to 359. So 359.5 becomes 360 and reads as 0,
// while 359.4 stays 359; -90 reads as 270 and 450 as 90.
TEST(Blocks2Block, AnglesReadAsWholeDegreesOfOneTurn)
{
    const std::pair<float, int32_t> cases[] = {{0.0f, 0},    {-90.0f, 270}, {359.5f, 0}, {359.4f, 359},
                                               {89.5f, 90}, {450.0f, 90},  {-360.0f, 0}};
    for (const auto& [degrees, whole] : cases)
        EXPECT_EQ(CBlock2::NormalizedDegrees(Blocks2Radians(degrees)), whole) << degrees;
    // Converting a NaN to an integer is undefined in C++, so it needs an answer of its own, which
    // is 0.
    EXPECT_EQ(CBlock2::NormalizedDegrees(std::nanf("")), 0);
}

TEST(Blocks2Block, ATurntableMakingABlockCorrectFinishesOnlyAtARelease)
{
    SBlocks2 game;
    auto rotator = game.Rotator({CBlocks2Rotator::kTop, CBlocks2Rotator::kRight});
    auto top = rotator->GetSidePathpoint(CBlocks2Rotator::kTop);
    auto right = rotator->GetSidePathpoint(CBlocks2Rotator::kRight);
    // The solution needs both the right point and 90 degrees. A quarter turn of the table gives
    // the block both at once, without a drag.
    auto block = game.Block("Crate", top, right, 90);
    game.h.HearLists(block, {CBlock2::kCorrectSetEvent});
    game.Start();
    rotator->FireClickEvents(CLICK_LEFT, SBlocks2::kCentre);
    game.Frames(20);
    ASSERT_EQ(block->GetCurrentPathpoint(), right);
    // The block is turned about the centre from (300, 150) to (350, 200). This goes through float
    // sines and cosines, so a small tolerance is allowed.
    EXPECT_NEAR(block->GetPosition().x, 350.0f, 1e-3f);
    EXPECT_NEAR(block->GetPosition().y, 200.0f, 1e-3f) << "carried round the centre";
    EXPECT_TRUE(block->IsCorrect());
    EXPECT_TRUE(JournalLines("actions OnCorrectPathpointSet").empty()) << "a carried block runs no action list";
    EXPECT_FALSE(game.Finished()) << "a turn is no test of the solution";
    SDragGestureEventInfo drag = Blocks2DragAt(block->GetPositionAbsolute());
    // A drag that starts and ends on the spot moves nothing, so the release alone must be what
    // tests the solution.
    block->FireDragStart(drag);
    block->FireDragEnd(drag);
    EXPECT_TRUE(game.Finished());
}

// With no blocks, the condition that each block is correct holds trivially, yet a check of the
// solution must not finish the game on it.
TEST(Blocks2Block, WithoutBlocksOnlyASkipFinishes)
{
    SBlocks2 game;
    game.Point("A", {0.0f, 0.0f});
    game.Start();
    game.m_Game->CheckSolution();
    EXPECT_FALSE(game.Finished());
    game.m_Game->SkipGame();
    EXPECT_TRUE(game.Finished());
}

TEST(Blocks2Block, SkipPutsEveryBlockOnItsSolutionAndResetBackToItsStart)
{
    SBlocks2Square game;
    auto block = game.Block("Crate", game.a, game.c, 180);
    // The angle set before the launch is the start rotation, and it differs from the solution's
    // 180, so both the skip and the reset have to change the angle.
    block->SetRotation(Blocks2Radians(90.0f));
    game.h.HearLists(block, {CBlock2::kCorrectSetEvent, CBlock2::kCorrectLeftEvent});
    game.Start();
    EXPECT_EQ(block->GetStartRotation(), 90);
    // The block has not moved and was never on its solution, so this reset must not run the list
    // for leaving it.
    game.m_Game->ResetGame();
    EXPECT_TRUE(JournalLines("actions").empty()) << "from start to start runs nothing";
    game.m_Game->SkipGame();
    EXPECT_EQ(block->GetCurrentPathpoint(), game.c);
    EXPECT_EQ(block->GetPosition(), game.c->GetPosition());
    EXPECT_EQ(block->GetNormalizedAngle(), 180);
    EXPECT_EQ(JournalLines("actions OnCorrectPathpointSet").size(), 1u);
    EXPECT_TRUE(game.Finished());
    EXPECT_TRUE(block->IsNoInput() != 0) << "a finished game takes no more drags";
    // A reset also works after the finish. This time the block does leave its solution, so the
    // list for leaving runs once, and both point and angle return to the start.
    game.m_Game->ResetGame();
    EXPECT_EQ(block->GetCurrentPathpoint(), game.a);
    EXPECT_EQ(block->GetNormalizedAngle(), 90);
    EXPECT_EQ(JournalLines("actions OnCorrectPathpointLeft").size(), 1u);
}

// Sides are tried clockwise from the current one, and those without a point are passed over. From
// the top with only a left point, right and bottom are skipped, which makes 270. With no other
// stop the table comes round to where it began, a full 360.
TEST(Blocks2Rotator, AClickTurnsToTheNextSideThatHasAPoint)
{
    struct SCase
    {
        const char* name;
        // The list does not own its elements. They live as long as the cases array, since its
        // members are initialised directly from braces; a copy of a case must not outlive that
        // array.
        std::initializer_list<CBlocks2Rotator::ESide> sides;
        int32_t turn;
    };
    const SCase cases[] = {
        {"top only: a full turn", {CBlocks2Rotator::kTop}, 360},
        {"top and bottom: half a turn", {CBlocks2Rotator::kTop, CBlocks2Rotator::kBottom}, 180},
        {"top and left: three quarters", {CBlocks2Rotator::kTop, CBlocks2Rotator::kLeft}, 270},
        {"no side: a full turn", {}, 360},
    };
    for (const SCase& c : cases)
    {
        SBlocks2 game;
        auto rotator = game.Rotator(c.sides);
        game.Start();
        rotator->FireClickEvents(CLICK_RIGHT, SBlocks2::kCentre);
        EXPECT_EQ(rotator->GetAngleToRotate(), 0.0f) << "a right click turns nothing";
        rotator->FireClickEvents(CLICK_LEFT, SBlocks2::kCentre);
        // Straight after the click nothing has turned yet, so the remaining angle is the whole
        // turn, in radians.
        EXPECT_NEAR(rotator->GetAngleToRotate(), Blocks2Radians(static_cast<float>(c.turn)), 1e-5f) << c.name;
        // This is 2.5 seconds; a full turn at a quarter per half second takes 2.
        game.Frames(50);
        EXPECT_EQ(rotator->GetRotatorAngle(), c.turn) << c.name << ": the angle grows past 359";
    }
}

TEST(Blocks2Rotator, AQuarterTurnLastsHalfASecondAndOpensOnlyTheNewStop)
{
    SBlocks2 game;
    auto rotator = game.Rotator({CBlocks2Rotator::kTop, CBlocks2Rotator::kRight});
    auto top = rotator->GetSidePathpoint(CBlocks2Rotator::kTop);
    auto right = rotator->GetSidePathpoint(CBlocks2Rotator::kRight);
    game.Start();
    // Although the launch opens the points, a turntable leaves only the point of its current stop
    // open: the top at angle 0, the right at 90.
    EXPECT_EQ(top->IsNoInput(), 0);
    EXPECT_EQ(right->IsNoInput(), 1);
    rotator->FireClickEvents(CLICK_LEFT, SBlocks2::kCentre);
    game.Frames(4, 0.1f);
    EXPECT_TRUE(rotator->IsTurning()) << "0.4 s";
    EXPECT_FALSE(game.m_Game->IsIdle());
    // The little extra brings the sum to 0.5001 s, so that rounding in the added frame times
    // cannot leave the turn just short of its end.
    game.Frames(1, 0.1001f);
    EXPECT_FALSE(rotator->IsTurning()) << "0.5 s";
    EXPECT_EQ(rotator->GetRotatorAngle(), 90);
    EXPECT_EQ(top->IsNoInput(), 1);
    EXPECT_EQ(right->IsNoInput(), 0);
    EXPECT_TRUE(game.m_Game->IsIdle());
}

// The released angle goes to the nearest quarter, an exact half going up: 44 gives 0, 45 gives 90.
// If that side has no point the search goes on ahead, so 45 settles at 180 and not back at 0.
// Whole turns are kept: 700 ends at 720, a move of 20, and not at 0.
TEST(Blocks2Rotator, AReleaseSettlesOnTheNearestStopThatHasAPoint)
{
    struct SCase
    {
        const char* name;
        std::initializer_list<CBlocks2Rotator::ESide> sides;
        float releasedAt;
        int32_t settlesAt;
    };
    const SCase cases[] = {
        {"44: back to the top", {CBlocks2Rotator::kTop, CBlocks2Rotator::kRight}, 44.0f, 0},
        {"45: on to the right", {CBlocks2Rotator::kTop, CBlocks2Rotator::kRight}, 45.0f, 90},
        {"45 without a right: the next stop ahead", {CBlocks2Rotator::kTop, CBlocks2Rotator::kBottom}, 45.0f, 180},
        {"350: on to the top, the short way", {CBlocks2Rotator::kTop}, 350.0f, 360},
        {"-10: back up to the top", {CBlocks2Rotator::kTop}, -10.0f, 0},
        {"700: the short way to 720", {CBlocks2Rotator::kTop}, 700.0f, 720},
    };
    for (const SCase& c : cases)
    {
        SBlocks2 game;
        auto rotator = game.Rotator(c.sides);
        game.Start();
        SDragGestureEventInfo drag = Blocks2DragAt(SBlocks2::kCentre + vec2{0.0f, -50.0f});
        rotator->FireDragStart(drag);
        ASSERT_TRUE(rotator->IsDragging()) << c.name;
        // The rotation is set by hand during the drag and no frame runs before the release, so the
        // table settles from exactly this angle.
        rotator->SetRotation(Blocks2Radians(c.releasedAt));
        rotator->FireDragEnd(drag);
        EXPECT_LE(std::fabs(rotator->GetAngleToRotate()), kBlocks2TestPi) << c.name << ": never past half a turn";
        // Two seconds cover the longest way here, 135 degrees from 45 to 180, which takes 0.75 s.
        game.Frames(40);
        EXPECT_EQ(rotator->GetRotatorAngle(), c.settlesAt) << c.name;
    }
}

TEST(Blocks2Rotator, ADragTurnsWithThePointerButNotAcrossTheJump)
{
    SBlocks2 game;
    auto rotator = game.Rotator({CBlocks2Rotator::kTop, CBlocks2Rotator::kRight});
    game.Start();
    // Gives a pointer 80 from the centre at an angle counted clockwise from the top: 0 is straight
    // up and 90 straight to the right. The cosine is negated because y points down.
    const auto at = [](float degrees) {
        return SBlocks2::kCentre + vec2{std::sin(Blocks2Radians(degrees)) * 80.0f,
                                        -std::cos(Blocks2Radians(degrees)) * 80.0f};
    };
    // The drag begins at 90 degrees, yet the table does not jump there: only the change counts, so
    // moving the pointer to 120 turns it by 30.
    SDragGestureEventInfo drag = Blocks2DragAt(at(90.0f));
    rotator->FireDragStart(drag);
    drag = Blocks2DragAt(at(120.0f));
    rotator->FireDragUpdate(drag);
    game.Frames(1);
    EXPECT_NEAR(rotator->GetRotation(), Blocks2Radians(30.0f), 1e-4f) << "the turn follows the pointer";
    EXPECT_EQ(rotator->GetRotatorAngle(), 0) << "no settling while dragged";
    // Round to just right of the top, then across to just left of it: the second move crosses the jump.
    drag = Blocks2DragAt(at(2.0f));
    rotator->FireDragUpdate(drag);
    game.Frames(1);
    // The angle after the first move serves only as a reference. The second move covers 4 degrees
    // on screen but crosses the point where the measured pointer angle jumps by a full turn, and
    // that frame must leave the rotation exactly as it was.
    const float before = rotator->GetRotation();
    drag = Blocks2DragAt(at(-2.0f));
    rotator->FireDragUpdate(drag);
    game.Frames(1);
    EXPECT_EQ(rotator->GetRotation(), before);
}

// OnLoad is called directly, without a launch. An angle that is no multiple of 90 resets the start
// angle and the rotation too, even though the start angle of 90 was a stop.
TEST(Blocks2Rotator, ASavedAngleBetweenStopsGoesBackToTheTop)
{
    SBlocks2 game;
    auto rotator = game.Rotator({CBlocks2Rotator::kTop, CBlocks2Rotator::kRight});
    rotator->SetRotatorStartAngle(90);
    rotator->SetRotatorAngle(45);
    rotator->SetRotation(Blocks2Radians(45.0f));
    rotator->OnLoad();
    EXPECT_EQ(rotator->GetRotatorAngle(), 0);
    EXPECT_EQ(rotator->GetRotatorStartAngle(), 0);
    EXPECT_EQ(rotator->GetRotation(), 0.0f);
    // 270 is kept although this table has no point on the left: what counts on loading is that the
    // angle is a quarter stop.
    rotator->SetRotatorAngle(270);
    rotator->OnLoad();
    EXPECT_EQ(rotator->GetRotatorAngle(), 270) << "a stop stays";
}

// Both blocks sit on sides of the table, but a turn carries one. Left comes before bottom in the
// order, so the bottom block keeps its point and its angle.
TEST(Blocks2Rotator, OfBlocksOnSeveralSidesTheFirstInTopLeftBottomRightIsCarried)
{
    SBlocks2 game;
    auto rotator = game.Rotator(
        {CBlocks2Rotator::kTop, CBlocks2Rotator::kRight, CBlocks2Rotator::kBottom, CBlocks2Rotator::kLeft});
    auto bottom = rotator->GetSidePathpoint(CBlocks2Rotator::kBottom);
    auto left = rotator->GetSidePathpoint(CBlocks2Rotator::kLeft);
    auto onBottom = game.Block("OnBottom", bottom);
    auto onLeft = game.Block("OnLeft", left);
    game.Start();
    rotator->FireClickEvents(CLICK_LEFT, SBlocks2::kCentre);
    // After 0.15 s of a 0.5 s turn, the block's rotation must already have changed, which shows
    // that it is not simply set down at the end.
    game.Frames(3);
    EXPECT_NE(onLeft->GetRotation(), 0.0f) << "the left block turns in every frame of the turn";
    game.Frames(20);
    // The quarter turn opens the right point, and the carried block is placed on it although it
    // started on the left.
    EXPECT_EQ(onLeft->GetCurrentPathpoint(), rotator->GetSidePathpoint(CBlocks2Rotator::kRight))
        << "it takes the newly opened point";
    EXPECT_EQ(onBottom->GetCurrentPathpoint(), bottom);
    EXPECT_EQ(onBottom->GetRotation(), 0.0f);
}

TEST(Blocks2Rotator, PiecesWaitWhileAnotherMoves)
{
    SBlocks2 game;
    auto rotator = game.Rotator({CBlocks2Rotator::kTop, CBlocks2Rotator::kRight});
    auto a = game.Point("A", {0.0f, 0.0f});
    auto b = game.Point("B", {100.0f, 0.0f});
    Blocks2Link(a, b);
    auto block = game.Block("Crate", a);
    game.Start();
    rotator->FireClickEvents(CLICK_LEFT, SBlocks2::kCentre);
    SDragGestureEventInfo drag = Blocks2DragAt({0.0f, 0.0f});
    block->FireDragStart(drag);
    EXPECT_FALSE(block->IsDragging()) << "a drag while a turntable turns is not queued";
    // The turn finishes here, and the refused drag does not come back by itself: the block needs a
    // new drag start.
    game.Frames(20);
    block->FireDragStart(drag);
    EXPECT_TRUE(block->IsDragging());
    // The angle is noted during the drag, so the check below shows that the refused click changed
    // neither the remaining turn nor the settled angle.
    const int32_t angle = rotator->GetRotatorAngle();
    rotator->FireClickEvents(CLICK_LEFT, SBlocks2::kCentre);
    EXPECT_EQ(rotator->GetAngleToRotate(), 0.0f) << "nor a click while a block is dragged";
    EXPECT_EQ(rotator->GetRotatorAngle(), angle);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(Blocks2Pieces, BlocksAndTurntablesAskForTheirHoverCursorAndClearIt)
{
    // Declared before the game, so it is still there when the pieces are destroyed.
    SJournalCursorScope cursor;
    SBlocks2 game;
    auto a = game.Point("A", {0.0f, 0.0f});
    auto block = game.Block("Crate", a);
    auto rotator = game.Rotator({CBlocks2Rotator::kTop});
    // The casts give both pieces one common type, which the braced list of the loop needs.
    for (CWidget* piece : {static_cast<CWidget*>(block.get()), static_cast<CWidget*>(rotator.get())})
    {
        // The field is found by its name through the type information and set from text, and
        // hovering is tested without a launch.
        ASSERT_TRUE(piece->GetTypeInfo()->FindField("Over Cursor")->SetFromString(piece, "1", 0));
        piece->FireMouseEnter(nullptr, {});
        piece->FireMouseLeave(nullptr, {});
        const std::vector<std::string> lines = cursor->Take();
        ASSERT_EQ(lines.size(), 2u) << piece->GetName();
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a test for the prefix. The line for entering must name some cursor; the bare dash is
        // what leaving writes.
        EXPECT_EQ(lines[0].rfind("cursor 8 ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0], "cursor 8 -");
        EXPECT_EQ(lines[1], "cursor 8 -");
    }
}

// Start() is not called, so the game has not listed its pieces. Both must then ignore input,
// without a drag or a turn beginning.
TEST(Blocks2Pieces, PiecesWithoutAnOwnerTakeNoInput)
{
    SBlocks2 game;
    auto a = game.Point("A", {0.0f, 0.0f});
    auto block = game.Block("Crate", a);
    auto rotator = game.Rotator({CBlocks2Rotator::kTop, CBlocks2Rotator::kRight});
    SDragGestureEventInfo drag = Blocks2DragAt({0.0f, 0.0f});
    block->FireDragStart(drag);
    EXPECT_FALSE(block->IsDragging());
    rotator->FireClickEvents(CLICK_LEFT, SBlocks2::kCentre);
    EXPECT_EQ(rotator->GetAngleToRotate(), 0.0f);
    EXPECT_EQ(drag.layer, -1) << "the drag is drawn where the piece is, taken or not";
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// Blocks ask for their route in every frame they move, and a new target point searches anew.
TEST(Blocks2Search, ASearchTakesNoMemoryOnceItsTablesHaveGrown)
{
    // A grid of 6 by 6 points, 40 apart, numbered row by row, with the block on P0 in the corner.
    // It has many equal routes, which gives the search plenty of work.
    SBlocks2 game;
    std::vector<std::shared_ptr<CPathpoint>> points;
    for (int i = 0; i < 36; ++i)
        points.push_back(game.Point("P" + std::to_string(i), {static_cast<float>(i % 6) * 40.0f,
                                                              static_cast<float>(i / 6) * 40.0f}));
    for (int i = 0; i < 36; ++i)
    {
        // The last point of a row has no right neighbour: without this test P5 would be linked to
        // P6, the first of the next row, and the lengths below would be wrong.
        if (i % 6 < 5)
            Blocks2Link(points[static_cast<size_t>(i)], points[static_cast<size_t>(i + 1)]);
        if (i + 6 < 36)
            Blocks2Link(points[static_cast<size_t>(i)], points[static_cast<size_t>(i + 6)]);
    }
    auto block = game.Block("Crate", points.front());
    game.Start();
    // The first round lets the search tables and the route grow to the size this grid needs. Each
    // target differs from the one before, so the cache answers none of these asks.
    for (size_t i = 1; i < points.size(); ++i)
        game.m_Game->CalculatePath(points[i]->GetPosition(), *block);
    const uint64_t searches = game.m_Game->GetSearchCount();
    size_t lengths = 0;
    // Counting begins only after the warm-up, and the loop below must not allocate itself, so it
    // adds up plain lengths and does not ask for names.
    CAllocationCount count;
    for (size_t i = 1; i < points.size(); ++i)
    {
        game.m_Game->CalculatePath(points[i]->GetPosition(), *block);
        lengths += game.m_Game->GetPathLength();
    }
    EXPECT_EQ(count.Made(), 0);
    // The second round begins at P1 while the last target was P35, so its first ask searches too:
    // 35 targets, 35 searches.
    EXPECT_EQ(game.m_Game->GetSearchCount(), searches + points.size() - 1);
    // The x steps are 0 to 5 in each of 6 rows, 15 * 6 = 90, and the y steps add another 90. A
    // single detour would make the sum larger.
    EXPECT_EQ(lengths, 180u) << "every route a shortest one: the steps to (x, y) are x + y, summed over the grid";
}
} // namespace Tovra::Test
