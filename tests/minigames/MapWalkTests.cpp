// The map walk: its grid from the picture's size, clicks clamped into the grid, the move tiles around the
// marker, footprints (their turn, their number, their draw orders, their saved rotations); a leg walked, a
// wrong way walked back, destinations reached in order and the finish; fast-forward, skip, reset, a saved
// game resumed, and damaged values (speeds, a destination number past the list, a foreign list entry).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/MinigamesPart1/MapMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
struct SMapCell
{
    int32_t x;
    int32_t y;
    bool operator==(const SMapCell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SMapCell& cell)
{
    return out << "(" << cell.x << ", " << cell.y << ")";
}

SMapCell ToCell(const vec2& v)
{
    return SMapCell{static_cast<int32_t>(v.x), static_cast<int32_t>(v.y)};
}

// An 800 x 600 map of 10 x 10 cells (80 x 60 each) at the origin, a boot marker, the start and destinations
// the test gives; the map's and the destinations' events go to the journal.
struct SMapWalk
{
    explicit SMapWalk(SMapCell start = {2, 2}, const std::vector<SMapCell>& destinations = {{4, 2}})
    {
        h.Hear(m_Game, {"OnReachedPoint", "OnMove", "OnReturn", "OnFinished"});
        m_Game->SetWidth(800.0f);
        m_Game->SetHeight(600.0f);
        m_Game->SetFieldsCount(10, 10);
        m_Game->SetStartPosition(vec2{static_cast<float>(start.x), static_cast<float>(start.y)});
        m_Game->SetPlayerPanel(m_Boot);
        m_Game->SetTextures("tile.png", "step.png");
        for (size_t i = 0; i < destinations.size(); ++i)
        {
            auto destination = m_Game->AddDestination(std::to_string(i), destinations[i].x, destinations[i].y);
            h.HearLists(destination, {"OnReachedPoint"});
        }
        m_Game->OnLoad();
    }
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Click(SMapCell cell)
    {
        Click(vec2{(static_cast<float>(cell.x) + 0.5f) * 80.0f, (static_cast<float>(cell.y) + 0.5f) * 60.0f});
    }
    void Click(const vec2& point) { m_Game->FireClickEvents(CLICK_LEFT, point); }
    // Frames until the marker stands still; the number of frames it took.
    int Walk(float seconds = 0.05f)
    {
        int frames = 0;
        while (m_Game->IsMoving() && frames < 2000)
        {
            h->Update(seconds);
            ++frames;
        }
        return frames;
    }
    void Step(SMapCell cell)
    {
        Click(cell);
        Walk();
    }
    SMapCell At() const { return ToCell(m_Game->GetCurPos()); }
    std::vector<bool> TilesShown() const
    {
        std::vector<bool> shown;
        for (const auto& tile : m_Game->GetMoveTiles())
            shown.push_back(tile && tile->IsVisible());
        return shown;
    }
    size_t FootprintsShown() const
    {
        size_t shown = 0;
        for (const auto& footprint : m_Game->GetFootprints())
            shown += footprint && footprint->IsVisible() ? 1 : 0;
        return shown;
    }

    SMinigameWorld h;
    std::shared_ptr<CMapMinigame> m_Game = h.Make<CMapMinigame>("Map");
    std::shared_ptr<CPanel> m_Boot = h.Make<CPanel>("Boot", m_Game);
};

TEST(MapWalk, TheGridDividesThePictureAndCountsStayAtLeastOne)
{
    SMapWalk map;
    EXPECT_FLOAT_EQ(map.m_Game->GetCellWidth(), 80.0f);
    EXPECT_FLOAT_EQ(map.m_Game->GetCellHeight(), 60.0f);
    EditFieldText(*map.m_Game, "|General|Graphics.Width", "400");
    EXPECT_FLOAT_EQ(map.m_Game->GetCellWidth(), 40.0f);
    EXPECT_FLOAT_EQ(map.m_Game->GetCellHeight(), 60.0f);
    EditFieldText(*map.m_Game, "Fields Count X", "0");
    EXPECT_EQ(map.m_Game->GetFieldsCountX(), 1);
    EXPECT_FLOAT_EQ(map.m_Game->GetCellWidth(), 400.0f);
    EditFieldText(*map.m_Game, "Fields Count Y", "-5");
    EXPECT_EQ(map.m_Game->GetFieldsCountY(), 1);
}

TEST(MapWalk, AClickOnTheRightOrBottomEdgeIsOnTheLastCell)
{
    SMapWalk map({8, 8}, {{9, 9}});
    map.Launch();
    map.Click(vec2{800.0f, 8.5f * 60.0f});
    map.Walk();
    EXPECT_EQ(map.At(), (SMapCell{9, 8}));
    map.Click(vec2{9.5f * 80.0f, 600.0f});
    map.Walk();
    EXPECT_EQ(map.At(), (SMapCell{9, 9}));
    EXPECT_TRUE(map.m_Game->IsFinished());
    EXPECT_FLOAT_EQ(map.m_Boot->GetPositionAbsolute().x, 9.5f * 80.0f) << "the marker stays on the grid";
}

TEST(MapWalk, TheMoveTilesShowTheNeighboursInsideTheGridOnly)
{
    SMapWalk map({0, 0}, {{3, 3}});
    map.Launch();
    // Left and up lie off the grid.
    EXPECT_EQ(map.TilesShown(), (std::vector<bool>{false, false, true, true}));
    const auto& tiles = map.m_Game->GetMoveTiles();
    EXPECT_FLOAT_EQ(tiles[2]->GetTransform().m[12], 80.0f);
    EXPECT_FLOAT_EQ(tiles[3]->GetTransform().m[13], 60.0f);
    map.Click(SMapCell{1, 0});
    EXPECT_EQ(map.TilesShown(), (std::vector<bool>{false, false, false, false})) << "hidden while walking";
    map.Walk();
    EXPECT_EQ(map.TilesShown(), (std::vector<bool>{true, false, true, true}));
}

TEST(MapWalk, OnlyTheFourNeighboursTakeAStep)
{
    struct SCase
    {
        const char* name;
        SMapCell cell;
        bool step;
    };
    const SCase cases[] = {{"own cell", {2, 2}, false}, {"diagonal", {3, 3}, false}, {"two away", {4, 2}, false},
                           {"far", {9, 0}, false},      {"left", {1, 2}, true},      {"up", {2, 1}, true},
                           {"right", {3, 2}, true},     {"down", {2, 3}, true}};
    for (const SCase& c : cases)
    {
        SMapWalk map({2, 2}, {{6, 6}});
        map.Launch();
        map.Click(c.cell);
        EXPECT_EQ(map.m_Game->IsMoving(), c.step) << c.name;
        EXPECT_EQ(map.m_Game->GetStepsLeft(), c.step ? 7 : 8) << c.name;
        EXPECT_EQ(JournalLines("actions OnMove").size(), c.step ? 1u : 0u) << c.name;
    }
}

TEST(MapWalk, FootprintsPointTheWayTheMarkerWent)
{
    struct SCase
    {
        const char* name;
        SMapCell cell;
        float rotation;
    };
    const float pi = 3.1415927f;
    const SCase cases[] = {{"down", {2, 3}, pi}, {"right", {3, 2}, pi / 2.0f}, {"left", {1, 2}, 3.0f * pi / 2.0f},
                           {"up", {2, 1}, 0.0f}};
    for (const SCase& c : cases)
    {
        SMapWalk map({2, 2}, {{6, 6}});
        map.Launch();
        map.Step(c.cell);
        EXPECT_FLOAT_EQ(map.m_Game->GetFootRot()[0], c.rotation) << c.name;
        // The footprint stands on the cell left, turned so: its unit image's centre is the cell's centre.
        map.m_Game->RefreshRenderState();
        const matrix4& m = map.m_Game->GetFootprints()[0]->GetTransform();
        EXPECT_NEAR(0.5f * (m.m[0] + m.m[4]) + m.m[12], 2.5f * 80.0f, 1e-3f) << c.name;
        EXPECT_NEAR(0.5f * (m.m[1] + m.m[5]) + m.m[13], 2.5f * 60.0f, 1e-3f) << c.name;
        EXPECT_EQ(map.FootprintsShown(), 1u) << c.name;
    }
}

TEST(MapWalk, AWrongStepThenAnyStepWalksBackTwoFootprintsAndSetsTheBudgetAgain)
{
    SMapWalk map;
    map.Launch();
    EXPECT_EQ(map.m_Game->GetStepsLeft(), 2);
    map.Step({1, 2});
    EXPECT_EQ(map.m_Game->GetStepsLeft(), 1);
    map.Click(SMapCell{0, 2});
    // The walk there, then back over (1, 2) to (2, 2), one footprint gone each time.
    // The cells the marker stands in as it walks.
    std::vector<SMapCell> path{map.At()};
    for (int i = 0; i < 400 && map.m_Game->IsMoving(); ++i)
    {
        map.h->Update(0.05f);
        const SMapCell at{static_cast<int32_t>(map.m_Game->GetPlayerPos().x / 80.0f),
                          static_cast<int32_t>(map.m_Game->GetPlayerPos().y / 60.0f)};
        if (!(path.back() == at))
            path.push_back(at);
    }
    EXPECT_EQ(path, (std::vector<SMapCell>{{1, 2}, {0, 2}, {1, 2}, {2, 2}})) << testing::PrintToString(path);
    EXPECT_EQ(JournalLines("actions OnReturn").size(), 1u);
    EXPECT_EQ(map.m_Game->GetStepsLeft(), 2);
    EXPECT_TRUE(map.m_Game->GetLastSteps().empty());
    EXPECT_FALSE(map.m_Game->IsReturning());
    map.m_Game->RefreshRenderState();
    EXPECT_EQ(map.FootprintsShown(), 0u);
    EXPECT_EQ(map.TilesShown(), (std::vector<bool>{true, true, true, true}));

    // Right twice reaches it: the events, then the finish and its warning.
    CCapturedLog log;
    MinigameJournal().clear();
    map.Step({3, 2});
    map.Step({4, 2});
    std::vector<std::string> told;
    for (const std::string& line : MinigameJournal())
        if (line.rfind("actions", 0) == 0 || line.rfind("trigger", 0) == 0)
            told.push_back(line);
    EXPECT_EQ(told,
              (std::vector<std::string>{"actions OnMove", "actions OnMove", "actions OnReachedPoint",
                                        "actions OnReachedPoint", "trigger Minigame finished", "actions OnFinished"}));
    EXPECT_TRUE(log.HasLine("FinishGame"));
    EXPECT_FALSE(map.m_Game->WasSkipped());
    EXPECT_EQ(map.m_Game->GetGoodSteps().size(), 2u) << "only the successful attempt's footprints stay";
    EXPECT_EQ(map.TilesShown(), (std::vector<bool>{false, false, false, false}));
}

TEST(MapWalk, ALegReachedSetsTheNextDestinationAndKeepsItsFootprints)
{
    SMapWalk map({0, 0}, {{1, 0}, {1, 2}});
    map.Launch();
    map.Step({1, 0});
    EXPECT_EQ(map.m_Game->GetDestNum(), 1);
    EXPECT_EQ(ToCell(map.m_Game->GetCurDest()), (SMapCell{1, 2}));
    EXPECT_EQ(map.m_Game->GetStepsLeft(), 2);
    EXPECT_EQ(map.m_Game->GetGoodSteps().size(), 1u);
    // Spent on the second leg: the walk back ends on the first destination, not the start.
    map.Step({2, 0});
    map.Step({3, 0});
    map.Walk();
    EXPECT_EQ(map.At(), (SMapCell{1, 0}));
    EXPECT_EQ(map.m_Game->GetGoodSteps().size(), 1u);
    map.Step({1, 1});
    map.Step({1, 2});
    EXPECT_TRUE(map.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnReachedPoint").size(), 4u);
}

TEST(MapWalk, AStepTakesItsDistanceOverTheSpeed)
{
    SMapWalk map;
    map.Launch();
    map.Click(SMapCell{3, 2});
    const int frames = map.Walk(1.0f / 60.0f);
    // 80 pixels at 400 a second: 0.2 s, arriving on the frame with less than a frame's way left.
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    EXPECT_FLOAT_EQ(map.m_Boot->GetPositionAbsolute().x, 3.5f * 80.0f);
}

TEST(MapWalk, ASpeedThatIsNotPositiveArrivesAtOnce)
{
    for (float speed : {0.0f, -400.0f, std::nanf(""), std::numeric_limits<float>::infinity()})
    {
        SMapWalk map;
        map.m_Game->SetMoveSpeed(speed);
        map.Launch();
        map.Click(SMapCell{3, 2});
        EXPECT_EQ(map.Walk(), 1) << speed;
        EXPECT_EQ(map.At(), (SMapCell{3, 2})) << speed;
        EXPECT_TRUE(std::isfinite(map.m_Game->GetPlayerPos().x)) << speed;
    }
}

TEST(MapWalk, FastForwardEndsAWalkWithItsEvents)
{
    {
        SMapWalk map;
        map.Launch();
        map.Step({3, 2});
        map.Click(SMapCell{4, 2});
        map.m_Game->FastForward();
        EXPECT_FALSE(map.m_Game->IsMoving());
        EXPECT_EQ(JournalLines("actions OnReachedPoint").size(), 2u);
        EXPECT_TRUE(map.m_Game->IsFinished());
    }
    {
        // A spent budget: the walk back is fast-forwarded too.
        SMapWalk map;
        map.Launch();
        map.Step({1, 2});
        map.Click(SMapCell{0, 2});
        float remaining = 0.0f;
        EXPECT_TRUE(map.m_Game->IsAnimating(remaining));
        map.m_Game->FastForward();
        EXPECT_FALSE(map.m_Game->IsMoving());
        EXPECT_EQ(map.At(), (SMapCell{2, 2}));
        EXPECT_EQ(JournalLines("actions OnReturn").size(), 1u);
    }
}

TEST(MapWalk, SkipJumpsToTheLastDestinationAndResetEmptiesTheSteps)
{
    {
        SMapWalk idle({0, 0}, {{1, 0}, {5, 5}});
        idle.m_Game->SkipGame();
        EXPECT_FALSE(idle.m_Game->IsFinished()) << "not while the map is not running";
    }
    SMapWalk map({0, 0}, {{1, 0}, {5, 5}});
    map.Launch();
    map.Step({1, 0});
    map.Click(SMapCell{1, 1});
    map.m_Game->InvokeSkip();
    EXPECT_TRUE(map.m_Game->IsFinished());
    EXPECT_TRUE(map.m_Game->WasSkipped());
    EXPECT_EQ(map.At(), (SMapCell{5, 5}));
    EXPECT_FALSE(map.m_Game->IsMoving());
    EXPECT_FLOAT_EQ(map.m_Boot->GetPositionAbsolute().y, 5.5f * 60.0f);

    SMapWalk reset({0, 0}, {{1, 0}, {5, 5}});
    reset.Launch();
    reset.Step({1, 0});
    reset.Step({1, 1});
    reset.m_Game->ResetGame();
    EXPECT_TRUE(reset.m_Game->GetGoodSteps().empty());
    EXPECT_TRUE(reset.m_Game->GetLastSteps().empty());
    EXPECT_EQ(reset.At(), (SMapCell{0, 0}));
    EXPECT_EQ(reset.m_Game->GetDestNum(), 0);
    EXPECT_EQ(reset.m_Game->GetStepsLeft(), 1);
    reset.Step({1, 0});
    EXPECT_EQ(reset.m_Game->GetDestNum(), 1) << "played again from the start";
}

TEST(MapWalk, AtMostNinetyNineFootprintsShowInTheirOwnDrawOrders)
{
    // A two-cell map where every step reaches the next of 151 destinations: 150 steps, all kept.
    std::vector<SMapCell> destinations;
    for (int i = 0; i < 151; ++i)
        destinations.push_back(SMapCell{(i % 2) == 0 ? 1 : 0, 0});
    SMapWalk map({0, 0}, destinations);
    map.m_Game->SetMoveSpeed(0.0f);
    map.Launch();
    for (int i = 0; i < 150; ++i)
        map.Step(SMapCell{(i % 2) == 0 ? 1 : 0, 0});
    ASSERT_EQ(map.m_Game->GetGoodSteps().size(), 150u);
    EXPECT_FALSE(map.m_Game->IsFinished());
    map.m_Game->RefreshRenderState();
    EXPECT_EQ(map.m_Game->GetFootprints().size(), 100u);
    EXPECT_EQ(map.FootprintsShown(), 99u);
    if (GetGfx2DRendererPtr() != nullptr)
    {
        const auto base = static_cast<uint32_t>(map.m_Game->GetTileRenderOrder());
        EXPECT_EQ(map.m_Game->GetMoveTiles()[0]->GetRenderOrder(), base);
        EXPECT_EQ(map.m_Game->GetFootprints()[0]->GetRenderOrder(), base + 1);
        EXPECT_EQ(map.m_Game->GetFootprints()[98]->GetRenderOrder(), base + 99);
    }
}

TEST(MapWalk, ASavedGameResumesMidLegAndItsRotationsStayAHundred)
{
    std::string text;
    {
        SMapWalk map({2, 2}, {{2, 5}});
        map.Launch();
        map.Step({2, 3});
        map.Step({1, 3});
        ASSERT_EQ(map.m_Game->GetFootRot().size(), 100u);
        text = SavedText(map.h);
    }
    for (int load = 0; load < 2; ++load)
    {
        auto world = LoadedWorld(text);
        auto game = FindObjectNamed<CMapMinigame>(*world->m_Hierarchy, "Map");
        ASSERT_NE(game, nullptr);
        // Each load keeps the saved rotations in front and no more than one a footprint.
        ASSERT_EQ(game->GetFootRot().size(), 100u) << load;
        EXPECT_NEAR(game->GetFootRot()[0], 3.1415927f, 1e-5f) << load;
        EXPECT_NEAR(game->GetFootRot()[1], 3.1415927f / 2.0f + 3.1415927f, 1e-5f) << load;
        EXPECT_EQ(game->GetFootprints().size(), 100u) << load;
        game->EnterLocation();
        EXPECT_TRUE(game->IsRunning()) << load;
        EXPECT_EQ(ToCell(game->GetCurPos()), (SMapCell{1, 3})) << load << ": resumed where it stood";
        EXPECT_EQ(game->GetStepsLeft(), 1) << load;
        EXPECT_EQ(game->GetLastSteps().size(), 2u) << load;
        text = SavedText(*world);
    }
    // Played on to the end from the last load.
    auto world = LoadedWorld(text);
    auto game = FindObjectNamed<CMapMinigame>(*world->m_Hierarchy, "Map");
    game->EnterLocation();
    game->FireClickEvents(CLICK_LEFT, vec2{2.5f * 80.0f, 3.5f * 60.0f});
    for (int i = 0; i < 100 && game->IsMoving(); ++i)
        world->m_Hierarchy->Update(0.05f);
    EXPECT_EQ(ToCell(game->GetCurPos()), (SMapCell{2, 2})) << "the spent budget walks back to the start";
    for (SMapCell cell : {SMapCell{2, 3}, SMapCell{2, 4}, SMapCell{2, 5}})
    {
        game->FireClickEvents(CLICK_LEFT, vec2{(cell.x + 0.5f) * 80.0f, (cell.y + 0.5f) * 60.0f});
        for (int i = 0; i < 100 && game->IsMoving(); ++i)
            world->m_Hierarchy->Update(0.05f);
    }
    EXPECT_TRUE(game->IsFinished());
}

TEST(MapWalk, ADestinationNumberPastTheListFinishesInsteadOfIndexingIt)
{
    {
        // Mid-walk.
        SMapWalk map({2, 2}, {{2, 5}});
        map.Launch();
        map.Click(SMapCell{2, 3});
        EditFieldText(*map.m_Game, "Dest Num", "7");
        map.Walk();
        EXPECT_TRUE(map.m_Game->IsFinished());
        EXPECT_EQ(map.At(), (SMapCell{2, 5}));
    }
    {
        // A relaunch of a game that stood there.
        SMapWalk map({2, 2}, {{2, 5}});
        map.Launch();
        map.Step({2, 3});
        map.m_Game->PauseGame();
        EditFieldText(*map.m_Game, "Dest Num", "2147483647");
        map.m_Game->LaunchGame();
        EXPECT_TRUE(map.m_Game->IsFinished());
    }
    {
        // A loaded game, running as it was saved, that stood there.
        SMapWalk map({2, 2}, {{2, 5}});
        map.Launch();
        map.Step({2, 3});
        EditFieldText(*map.m_Game, "Dest Num", "-1");
        auto world = LoadedWorld(SavedText(map.h));
        auto game = FindObjectNamed<CMapMinigame>(*world->m_Hierarchy, "Map");
        game->EnterLocation();
        world->m_Hierarchy->Update(0.05f);
        EXPECT_TRUE(game->IsFinished());
    }
}

TEST(MapWalk, ADestinationEntryOfAnotherClassIsLeftOutWithAWarning)
{
    SMapWalk map({0, 0}, {});
    CCapturedLog log;
    map.h.Make<CPanel>("Destinations_Stray", map.m_Game);
    auto real = map.m_Game->AddDestination("Real", 1, 0);
    EXPECT_EQ(map.m_Game->GetDestinationCount(), 1u);
    EXPECT_TRUE(log.Matches("Map .*Map: a destination entry of class CPanel is left out"))
        << testing::PrintToString(log.Lines());
    map.Launch();
    map.Step({1, 0});
    EXPECT_TRUE(map.m_Game->IsFinished());
}

TEST(MapWalk, WithoutAMarkerOrDestinationsNothingStartsOrWalks)
{
    SMapWalk none({0, 0}, {});
    none.Launch();
    none.Click(SMapCell{1, 0});
    EXPECT_FALSE(none.m_Game->IsMoving());
    none.m_Game->SkipGame();
    EXPECT_FALSE(none.m_Game->IsFinished());

    SMapWalk noMarker;
    noMarker.m_Game->SetPlayerPanel(nullptr);
    noMarker.Launch();
    EXPECT_EQ(noMarker.m_Game->GetStepsLeft(), 0) << "the start did nothing";
}
} // namespace
} // namespace Tovra::Test
