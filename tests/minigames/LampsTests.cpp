// The lamps: rows read from the tiles' places, rays that stop at walls and at short rows, light counted per
// lantern, moves that darken before they light, drags cancelled or dropped off the board, the set-up's
// lanterns and their light scenarios, the skip's flight and its finish, a saved game, the missing
// containers' messages and damaged fields.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Minigames/Lamps/LampsMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra
{
// Writes "scenario <name> play" or "... stop" into the journal instead of playing.
class CLampsTestScenario : public CScenario
{
    TV_RTTI_CLASS(CLampsTestScenario, CScenario)

public:
    void Play() override { Test::MinigameJournal().push_back("scenario " + GetName() + " play"); }
    void Stop() override { Test::MinigameJournal().push_back("scenario " + GetName() + " stop"); }
};
TV_RTTI_IMPLEMENT(CLampsTestScenario, 0)
bool CLampsTestScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra

namespace Tovra::Test
{
namespace
{
// A board of 100 × 100 cells; "#" a wall, "." a tile, "s" a solution tile, "o" a tile a lantern starts on;
// one compartment per lantern asked for, at (1000, 100 k).
struct SLamps
{
    explicit SLamps(const std::vector<std::string>& layout, int compartments = 2)
    {
        h.Hear(m_Game, {"OnFinished"});
        m_Game->SetContainers(m_Tiles, m_LanternsParent, m_Template, m_CompartmentsParent);
        m_Game->SetTileSize(100, 100);
        m_Template->SetLightScenarios(m_On, m_Off);
        m_Template->SetVisible(false);
        for (size_t r = 0; r < layout.size(); ++r)
        {
            for (size_t c = 0; c < layout[r].size(); ++c)
            {
                auto tile = h.Make<CLampsTile>("T" + std::to_string(c) + std::to_string(r), m_Tiles);
                tile->SetPosition(vec2{100.0f * static_cast<float>(c), 100.0f * static_cast<float>(r)});
                tile->SetDisabled(layout[r][c] == '#');
                tile->SetSolution(layout[r][c] == 's');
                tile->SetInitiallyOccupied(layout[r][c] == 'o');
            }
        }
        for (int k = 0; k < compartments; ++k)
        {
            auto compartment = h.Make<CPanel>("Box" + std::to_string(k), m_CompartmentsParent);
            compartment->SetPosition(vec2{1000.0f, 100.0f * static_cast<float>(k)});
        }
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    std::shared_ptr<CLampsTile> Tile(int col, int row) const { return m_Game->TileAt(col, row); }
    std::shared_ptr<CLampsLantern> Lantern(size_t i) const { return m_Game->GetLanterns().at(i); }
    // A drag of the lantern to a place in the lanterns' frame, ended or cancelled.
    void Drag(const std::shared_ptr<CLampsLantern>& lantern, const vec2& to, bool cancel = false)
    {
        SDragGestureEventInfo drag;
        drag.position = lantern->GetPositionAbsolute();
        lantern->DragStart(drag);
        // The lanterns' frame is the scene's: the pointer's place is the lantern's.
        drag.position = to;
        lantern->SetPosition(to);
        if (cancel)
            lantern->DragCancel(drag);
        else
            lantern->DragEnd(drag);
    }
    std::string Lit() const
    {
        std::string text;
        for (const auto& row : m_Game->GetBoard())
        {
            for (const auto& tile : row)
                text += tile->IsDisabled() ? '#' : static_cast<char>('0' + tile->GetLightCount());
            text += '/';
        }
        return text;
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    SMinigameWorld h;
    std::shared_ptr<CLampsMinigame> m_Game = h.Make<CLampsMinigame>("Lamps");
    std::shared_ptr<CHierarchyObject2D> m_Tiles = h.Make<CHierarchyObject2D>("Tiles", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_LanternsParent = h.Make<CHierarchyObject2D>("Lanterns", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_CompartmentsParent = h.Make<CHierarchyObject2D>("Boxes", m_Game);
    std::shared_ptr<CLampsLantern> m_Template = h.Make<CLampsLantern>("Lantern", m_Game);
    std::shared_ptr<CLampsTestScenario> m_On = h.Make<CLampsTestScenario>("On", m_Game);
    std::shared_ptr<CLampsTestScenario> m_Off = h.Make<CLampsTestScenario>("Off", m_Game);
};
} // namespace

TEST(Lamps, TilesWhoseHeightsDifferByLessThanTwentyShareARow)
{
    SMinigameHierarchy h;
    auto tiles = h.Make<CHierarchyObject2D>("Tiles");
    const vec2 places[] = {{200.0f, 19.9f}, {0.0f, 60.0f}, {0.0f, 0.0f}, {100.0f, 40.0f}, {0.0f, 59.9f}};
    for (size_t i = 0; i < std::size(places); ++i)
        h.Make<CLampsTile>("T" + std::to_string(i), tiles)->SetPosition(places[i]);
    CLampsMinigame::SRows rows;
    CLampsMinigame::BuildGrid(rows, tiles, false);
    ASSERT_EQ(rows.size(), 3u) << "19.9 apart join a row, 20 apart do not";
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][0]->GetName(), "T2") << "left to right";
    EXPECT_EQ(rows[0][1]->GetName(), "T0");
    ASSERT_EQ(rows[1].size(), 1u) << "40 is 20 from 60's row and 20.1 from 19.9's";
    EXPECT_EQ(rows[1][0]->GetName(), "T3") << "rows sorted by their first tile: 40 before 60";
    ASSERT_EQ(rows[2].size(), 2u);
    EXPECT_EQ(rows[2][0]->GetName(), "T1") << "equal places keep their order";
    EXPECT_EQ(rows[2][1]->GetName(), "T4") << "59.9 joins 60";
}

TEST(Lamps, RaysStopAtWallsAndAtRowsTooShortForTheColumn)
{
    SLamps lamps({"....", ".#..", "..", "...."});
    lamps.Start();
    lamps.m_Game->ApplyLantern(1, 3, true);
    EXPECT_EQ(lamps.Lit(), "0000/0#00/01/1111/") << "up the column: the short row passes, the wall stops";
    lamps.m_Game->ApplyLantern(3, 0, true);
    EXPECT_EQ(lamps.Lit(), "1111/0#01/01/1111/") << "down column 3 stops at the two-tile row";
    EXPECT_TRUE(lamps.Tile(3, 1)->IsVisibleLocal());
    EXPECT_FALSE(lamps.Tile(0, 1)->IsVisibleLocal());
}

TEST(Lamps, ATileLitTwiceStaysLitAfterOneLanternGoes)
{
    SLamps lamps({"...", "..."});
    lamps.Start();
    lamps.m_Game->ApplyLantern(0, 0, true);
    lamps.m_Game->ApplyLantern(2, 0, true);
    EXPECT_EQ(lamps.Tile(1, 0)->GetLightCount(), 2);
    lamps.m_Game->ApplyLantern(0, 0, false);
    EXPECT_EQ(lamps.Tile(1, 0)->GetLightCount(), 1);
    EXPECT_TRUE(lamps.Tile(1, 0)->IsVisibleLocal());
    EXPECT_FALSE(lamps.Tile(0, 1)->IsVisibleLocal()) << "its only light went";
    lamps.m_Game->ApplyLantern(2, 0, false);
    EXPECT_FALSE(lamps.Tile(1, 0)->IsVisibleLocal());
}

TEST(Lamps, ThePlayersLanternsSolveTheBoardAndAMoveDarkensBeforeItLights)
{
    // Lanterns on (0,0) and (2,2) light a 3 × 3 board with a wall in its middle.
    SLamps lamps({"s..", ".#.", "..s"});
    lamps.Start();
    ASSERT_EQ(lamps.m_Game->GetLanterns().size(), 2u);
    auto first = lamps.Lantern(0);
    auto second = lamps.Lantern(1);
    EXPECT_EQ(first->GetPosition(), lamps.m_Game->GetCompartments()[0]->GetPosition()) << "over its box";
    lamps.Drag(first, vec2{110.0f, 0.0f});
    EXPECT_TRUE(first->IsOnMap());
    EXPECT_EQ(first->GetCol(), 1);
    EXPECT_FALSE(lamps.m_Game->GetCompartments()[0]->IsVisibleLocal());
    EXPECT_TRUE(lamps.m_Game->GetCompartments()[0]->IsNoInput());
    EXPECT_EQ(lamps.Lit(), "111/0#0/000/");
    lamps.Drag(first, vec2{-40.0f, 40.0f});
    EXPECT_EQ(first->GetCol(), 0) << "half a cell either way still finds the cell";
    EXPECT_EQ(lamps.Lit(), "111/1#0/100/") << "the old rays dark, the new ones lit";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 0u);
    lamps.Drag(second, vec2{190.0f, 210.0f});
    EXPECT_EQ(lamps.Lit(), "112/1#1/211/");
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(lamps.m_Game->WasSkipped());
    EXPECT_TRUE(first->IsNoInput()) << "the finished board takes no more moves";
}

TEST(Lamps, AMoveTakesTheOldLightAwayBeforeTheWinTestSeesTheNewOne)
{
    // Two tiles either side of a wall: one lantern moved from the left to the right lights the right tile,
    // but the left one is dark by then, so the board is not solved until the second lantern stands there.
    SLamps lamps({".#."});
    lamps.Start();
    lamps.Drag(lamps.Lantern(0), vec2{0.0f, 0.0f});
    EXPECT_EQ(lamps.Lit(), "1#0/");
    lamps.Drag(lamps.Lantern(0), vec2{200.0f, 0.0f});
    EXPECT_EQ(lamps.Lit(), "0#1/");
    EXPECT_FALSE(lamps.m_Game->IsFinished()) << "both tiles were never lit at once";
    lamps.Drag(lamps.Lantern(1), vec2{0.0f, 0.0f});
    EXPECT_TRUE(lamps.m_Game->IsFinished());
}

TEST(Lamps, CancelledOrMisplacedDropsPutTheLanternBackAndRelightIt)
{
    SLamps lamps({"...", ".#.", "..."});
    lamps.Start();
    auto lantern = lamps.Lantern(0);
    lamps.Drag(lantern, vec2{100.0f, 200.0f});
    const std::string lit = lamps.Lit();
    MinigameJournal().clear();
    lamps.Drag(lantern, vec2{0.0f, 0.0f}, true);
    EXPECT_EQ(lantern->GetCol(), 1);
    EXPECT_EQ(lantern->GetRow(), 2);
    EXPECT_EQ(lamps.Lit(), lit) << "a cancelled drag relights its cell";
    EXPECT_EQ(JournalLines("scenario On play").size(), 1u) << "and plays its light again";
    for (const vec2& off : {vec2{-80.0f, 0.0f}, vec2{100.0f, 100.0f}, vec2{900.0f, 0.0f}})
    {
        lamps.Drag(lantern, off);
        EXPECT_EQ(lantern->GetCol(), 1) << off.x;
        EXPECT_EQ(lantern->GetRow(), 2) << off.x;
        EXPECT_EQ(lamps.Lit(), lit) << "off the board or on a wall: back to its cell";
    }
    lamps.Drag(lantern, vec2{100.0f, 200.0f});
    EXPECT_EQ(lamps.Lit(), lit) << "the cell it came from takes it back";
    auto other = lamps.Lantern(1);
    lamps.Drag(other, vec2{100.0f, 200.0f});
    EXPECT_FALSE(other->IsOnMap()) << "an occupied cell sends a compartment's lantern home";
    EXPECT_EQ(other->GetColor().a, 0.0f);
    EXPECT_TRUE(lamps.m_Game->GetCompartments()[1]->IsVisibleLocal());
}

TEST(Lamps, StartPlaysEachLanternsScenarioOnceAndARestorePlaysNone)
{
    SLamps lamps({"o..", ".#.", "..s"}, 1);
    lamps.m_Game->LaunchGame();
    EXPECT_EQ(JournalLines("scenario Off play").size(), 1u) << "the compartment's lantern";
    EXPECT_EQ(JournalLines("scenario On play").size(), 1u) << "the lantern on its starting cell";
    ASSERT_EQ(lamps.m_Game->GetLanterns().size(), 2u);
    EXPECT_EQ(lamps.Lantern(0)->GetName(), "LanternA0");
    EXPECT_EQ(lamps.Lantern(1)->GetName(), "LanternI0");
    EXPECT_EQ(lamps.Lit(), "111/1#0/100/");
    EXPECT_TRUE(lamps.Tile(0, 0)->IsOccupied());
    EXPECT_EQ(lamps.m_Game->FindCompartmentIndex(*lamps.Lantern(1)), -1) << "a starting lantern has no box";
    lamps.m_Game->PauseGame();
    lamps.m_Game->LaunchGame();
    EXPECT_EQ(lamps.m_Game->GetLanterns().size(), 2u) << "a relaunch makes no new lanterns";

    lamps.Drag(lamps.Lantern(0), vec2{200.0f, 100.0f});
    MinigameJournal().clear();
    auto world = LoadedWorld(SavedText(lamps.h));
    auto game = FindObjectNamed<CLampsMinigame>(*world->m_Hierarchy, "Lamps");
    auto lantern = FindObjectNamed<CLampsLantern>(*world->m_Hierarchy, "LanternA0");
    ASSERT_TRUE(game && lantern);
    game->EnterLocation();
    EXPECT_TRUE(JournalLines("scenario ").empty()) << "a restore plays no light";
    ASSERT_EQ(game->GetLanterns().size(), 2u);
    EXPECT_EQ(game->GetLanternCount(), 2u);
    std::string lit;
    for (const auto& row : game->GetBoard())
    {
        for (const auto& tile : row)
            lit += tile->IsDisabled() ? '#' : static_cast<char>('0' + tile->GetLightCount());
        lit += '/';
    }
    EXPECT_EQ(lit, "112/1#1/101/") << "each lantern on the board counted once";
    EXPECT_TRUE(game->TileAt(2, 1)->IsOccupied());
    EXPECT_FALSE(game->TileAt(1, 2)->IsVisibleLocal());
    EXPECT_EQ(game->FindCompartmentIndex(*lantern), 0) << "the table comes back from the save";
    // Played on: the restored lantern down to the last dark row.
    SDragGestureEventInfo drag;
    lantern->DragStart(drag);
    drag.position = vec2{200.0f, 200.0f};
    lantern->DragEnd(drag);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Lamps, AThreeSecondSolveFliesOneSecondAndFinishesNoEarlierThanTwoLater)
{
    SLamps lamps({"s..", ".#.", "..s"});
    lamps.m_Game->SetSolveDuration(3.0f);
    lamps.Start();
    auto first = lamps.Lantern(0);
    auto second = lamps.Lantern(1);
    lamps.Drag(second, vec2{200.0f, 200.0f});
    lamps.Drag(first, vec2{100.0f, 200.0f});
    lamps.m_Game->InvokeSkip();
    lamps.m_Game->InvokeSkip();
    EXPECT_EQ(second->GetCol(), 2) << "a lantern on a solution tile stays";
    EXPECT_EQ(lamps.Tile(1, 2)->GetLightCount(), 1) << "the lifted lantern's light is gone";
    lamps.Frames(9);
    EXPECT_FALSE(first->IsOnMap() && first->GetCol() == 0) << "still flying at 0.9 s";
    lamps.Frames(2);
    EXPECT_TRUE(first->IsOnMap());
    EXPECT_EQ(first->GetCol(), 0);
    EXPECT_EQ(first->GetRow(), 0);
    EXPECT_FALSE(lamps.m_Game->IsFinished()) << "the board is lit but the finish waits";
    lamps.Frames(19);
    EXPECT_FALSE(lamps.m_Game->IsFinished()) << "1.9 s after landing";
    lamps.Frames(2);
    EXPECT_TRUE(lamps.m_Game->IsFinished());
    EXPECT_TRUE(lamps.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Lamps, AFastForwardedSkipFinishesAtOnce)
{
    SLamps lamps({"s..", ".#.", "..s"});
    lamps.m_Game->SetSolveDuration(3.0f);
    lamps.Start();
    lamps.m_Game->InvokeSkip();
    lamps.h->FastForward(nullptr);
    EXPECT_TRUE(lamps.m_Game->IsFinished());
    EXPECT_TRUE(lamps.m_Game->WasSkipped());
    EXPECT_TRUE(lamps.Lantern(0)->IsOnMap());
    EXPECT_TRUE(lamps.Lantern(1)->IsOnMap());
}

TEST(Lamps, MissingContainersAreToldOnLoadAndAtStart)
{
    SMinigameWorld h;
    auto game = h.Make<CLampsMinigame>("Lamps");
    CCapturedLog log;
    game->OnLoad();
    game->LaunchGame();
    EXPECT_TRUE(game->IsRestoring()) << "a board that cannot be rebuilt stays silent";
    EXPECT_TRUE(log.Has("Parent containers for required fields not set!\t\t\t\t\t   Set Lanterns Map parent, "
                             "Lanterns Compartment and Tiles parent, and define Lanterns Template."));
    EXPECT_TRUE(log.Has("Parent containers for required fields not set! Set Lanterns Map parent, "
                             "\t\t\t\t\t   Lanterns Compartment and Tiles parent, and define Lanterns Template."));
    EXPECT_TRUE(game->GetLanterns().empty());
}

TEST(Lamps, DamagedFieldsKeepEveryCellOffTheBoardOrInRange)
{
    {
        SLamps lamps({"...", "..."});
        lamps.m_Game->SetTileSize(0, 100);
        lamps.Start();
        auto lantern = lamps.Lantern(0);
        lamps.Drag(lantern, vec2{0.0f, 0.0f});
        EXPECT_FALSE(lantern->IsOnMap()) << "a cell of no width is off the board";
    }
    {
        SLamps lamps({"s..", "..s"});
        lamps.Start();
        for (const char* duration : {"nan", "0", "-1", "1e30"})
        {
            EditFieldText(*lamps.m_Game, "Solve animation duration", duration);
            EXPECT_GT(lamps.m_Game->GetLanterns().size(), 0u);
        }
        lamps.m_Game->InvokeSkip();
        lamps.Frames(700);
        EXPECT_TRUE(lamps.m_Game->IsFinished()) << "a minute at most";
    }
    {
        // Saved lists of unequal length, and one lantern more in the tree than they name.
        SLamps lamps({"s..", "..s"});
        lamps.Start();
        std::string text = SavedText(lamps.h);
        const size_t temp1 = text.find("<PROPERTY NAME=\"temp1\">");
        ASSERT_NE(temp1, std::string::npos);
        const size_t end = text.find("</PROPERTY>", temp1);
        text.erase(temp1, end + 11 - temp1);
        auto world = LoadedWorld(text);
        auto game = FindObjectNamed<CLampsMinigame>(*world->m_Hierarchy, "Lamps");
        ASSERT_TRUE(game);
        game->EnterLocation();
        EXPECT_EQ(game->GetLanternCount(), 0u) << "no compartment column, no slot";
        game->InvokeSkip();
        for (int i = 0; i < 20; ++i)
            (*world)->Update(0.1f);
        EXPECT_TRUE(game->IsFinished());
        for (const auto& lantern : game->GetLanterns())
            EXPECT_TRUE(std::isfinite(lantern->GetPosition().x));
    }
}
} // namespace Tovra::Test
