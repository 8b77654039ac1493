// The shooting range: rows scrolled in steps and back, input only inside the area and never during a scroll,
// shots that kill a cowboy and its neighbours and lock the row, misses, the bullets and the counter, the
// last bullet's event before the finishing kills, a board of more cowboys than the count, reset and skip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Minigames/ShootingRange/CShootingRangeMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Three rows of three 50 × 50 cowboys 100 apart, each cowboy linked to the ones beside it; the area covers
// x 0 to 300 of every row; four bullet panels and a fifth; counter textures "c0.png" to "c9.png".
struct SShootingRange
{
    // The parameter changes the last row only, so a test can put more cowboys on the board than
    // the nine the game counts: with 5 there are 3 + 3 + 5 = 11.
    explicit SShootingRange(int cowboysInLastRow = 3)
    {
        h.Hear(m_Game, {"OnFinished", "OnNoBulletsLeft"});
        m_Area->SetPosition(vec2{0.0f, 0.0f});
        m_Area->SetWidth(300.0f);
        m_Area->SetHeight(300.0f);
        for (int r = 0; r < 3; ++r)
        {
            m_Rows[r] = h.Make<CCowboyRow>("Row" + std::to_string(r), m_Game);
            m_Rows[r]->SetPosition(vec2{0.0f, 100.0f * static_cast<float>(r)});
            const int count = r == 2 ? cowboysInLastRow : 3;
            for (int c = 0; c < count; ++c)
            {
                auto cowboy = h.Make<CCowboy>("Cowboy" + std::to_string(r) + std::to_string(c), m_Rows[r]);
                cowboy->SetPosition(vec2{10.0f + 100.0f * static_cast<float>(c), 10.0f});
                cowboy->SetWidth(50.0f);
                cowboy->SetHeight(50.0f);
                m_Cowboys[r].push_back(cowboy);
            }
            // A second pass, because a cowboy's right neighbour does not exist yet while the first
            // pass makes it. The cowboys at the ends get a null neighbour, so links never leave
            // their row.
            for (size_t c = 0; c < m_Cowboys[r].size(); ++c)
                m_Cowboys[r][c]->SetNeighbours(c > 0 ? m_Cowboys[r][c - 1] : nullptr,
                                               c + 1 < m_Cowboys[r].size() ? m_Cowboys[r][c + 1] : nullptr);
        }
        m_Game->SetRows(m_Rows[0], m_Rows[1], m_Rows[2]);
        m_Game->SetArea(m_Area);
        std::vector<std::string> textures;
        for (int i = 0; i < 10; ++i)
            textures.push_back("c" + std::to_string(i) + ".png");
        m_Game->SetCounter(m_Counter, textures);
        // One panel more than the four bullets a launched game has, so a test can check that the
        // spare panel stays hidden.
        for (int i = 0; i < 5; ++i)
        {
            m_Bullets.push_back(h.Make<CPanel>("Bullet" + std::to_string(i), m_Game));
            m_Game->AddBulletPanel(m_Bullets.back());
        }
        // Only the left cowboy of the first row is heard, so a count of "OnCowboyKilled" lines
        // tells nothing about the deaths of the others.
        h.HearLists(m_Cowboys[0][0], {"OnCowboyKilled"});
    }
    void Start()
    {
        // The journal is cleared after the launch, so the events a test counts come from its own
        // shots and scrolls.
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    void Shoot(int row, int column)
    {
        // The click goes straight to the cowboy's widget with a zero point, so the place of the
        // row has no part in choosing who is hit.
        m_Cowboys[row][static_cast<size_t>(column)]->FireClickEvents(CLICK_LEFT, vec2{});
    }
    int Killed() const
    {
        int killed = 0;
        for (const auto& row : m_Cowboys)
            for (const auto& cowboy : row)
                killed += cowboy->IsKilled() ? 1 : 0;
        return killed;
    }

    // Members are made in this order: the world, then the game, then the widgets placed under it.
    // With h or m_Game further down, the initialisers below would use an object that is not made
    // yet.
    SMinigameWorld h;
    std::shared_ptr<CShootingRangeMinigame> m_Game = h.Make<CShootingRangeMinigame>("Range");
    std::shared_ptr<CShootingArea> m_Area = h.Make<CShootingArea>("Area", m_Game);
    std::shared_ptr<CPanel> m_Counter = h.Make<CPanel>("Counter", m_Game);
    std::shared_ptr<CCowboyRow> m_Rows[3];
    std::vector<std::shared_ptr<CCowboy>> m_Cowboys[3];
    std::vector<std::shared_ptr<CPanel>> m_Bullets;
};
} // namespace

TEST(ShootingRange, SixScrollsReachShiftSixAndTheSeventhReturnsInPointSevenSeconds)
{
    SShootingRange range;
    range.Start();
    for (int i = 1; i <= 6; ++i)
    {
        // Of the three requests in a round only the first counts, as the others come while the row
        // flies. The step must be over within these four frames, 0.4 s, or the first request of
        // the next round would be lost too.
        range.m_Game->ScrollFirstRow();
        range.m_Game->ScrollFirstRow();
        range.Frames(2);
        range.m_Game->ScrollFirstRow();
        range.Frames(2);
        EXPECT_EQ(range.m_Rows[0]->GetCurrentShift(), i) << "requests while the row flies are ignored";
    }
    ASSERT_EQ(range.m_Rows[0]->GetCurrentShift(), 6);
    // Six steps of 400 units to the left.
    EXPECT_NEAR(range.m_Rows[0]->GetPosition().x, -2400.0f, 1e-2f);
    range.m_Game->ScrollFirstRow();
    // Six frames of 0.1 s stop just short of the end and the seventh reaches it, which pins the
    // length of the return to within one frame.
    range.Frames(6);
    EXPECT_TRUE(range.m_Rows[0]->IsFlying()) << "0.6 s into the 0.7 s return";
    range.Frames(1);
    EXPECT_FALSE(range.m_Rows[0]->IsFlying());
    EXPECT_EQ(range.m_Rows[0]->GetCurrentShift(), 0);
    EXPECT_NEAR(range.m_Rows[0]->GetPosition().x, 0.0f, 1e-2f);
}

TEST(ShootingRange, AMissDuringAScrollCostsNothingAndAfterItOneBullet)
{
    SShootingRange range;
    range.Start();
    range.m_Game->ScrollSecondRow();
    range.m_Area->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(range.m_Game->GetBulletsLeft(), 4);
    EXPECT_TRUE(range.m_Cowboys[0][0]->IsNoInput()) << "no cowboy takes a shot while a row moves";
    range.Frames(4);
    EXPECT_FALSE(range.m_Cowboys[0][0]->IsNoInput());
    // One step moves the row 400 units left, so this cowboy spans x -390 to -340 while the area
    // begins at 0.
    EXPECT_TRUE(range.m_Cowboys[1][0]->IsNoInput()) << "the scrolled row has left the area";
    range.m_Area->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(range.m_Game->GetBulletsLeft(), 3);
    // Panels go out from the end: three bullets left show panels 0 to 2 and hide panel 3.
    EXPECT_TRUE(range.m_Bullets[2]->IsVisibleLocal());
    EXPECT_FALSE(range.m_Bullets[3]->IsVisibleLocal());
}

TEST(ShootingRange, AShotKillsAtMostThreeAndLocksItsRow)
{
    SShootingRange range;
    range.Start();
    range.Shoot(0, 0);
    EXPECT_EQ(range.Killed(), 2) << "the left cowboy and its one neighbour";
    EXPECT_FALSE(range.m_Cowboys[0][2]->IsKilled()) << "a neighbour's neighbour lives";
    EXPECT_EQ(JournalLines("actions OnCowboyKilled").size(), 1u);
    EXPECT_TRUE(range.m_Rows[0]->IsScrollLocked());
    range.m_Game->ScrollFirstRow();
    EXPECT_FALSE(range.m_Rows[0]->IsFlying());
    // A middle cowboy has two neighbours, so this shot adds three: 2 + 3 = 5 killed and 9 - 5 = 4
    // left. Each shot costs one bullet, however many it kills.
    range.Shoot(1, 1);
    EXPECT_EQ(range.Killed(), 5);
    EXPECT_EQ(range.m_Game->GetCowboysLeft(), 4);
    EXPECT_EQ(range.m_Counter->GetTextureName(), "c4.png");
    EXPECT_EQ(range.m_Game->GetBulletsLeft(), 2);
}

TEST(ShootingRange, TheLastBulletTellsContentBeforeItsKillsFinishTheGame)
{
    SShootingRange range;
    range.Start();
    range.Shoot(0, 1);
    range.Shoot(1, 1);
    // The miss spends the third bullet with six cowboys dead, so the fourth shot is both the last
    // bullet and the one that kills the last three.
    range.m_Area->FireClickEvents(CLICK_LEFT, vec2{});
    MinigameJournal().clear();
    range.Shoot(2, 1);
    EXPECT_EQ(JournalLines("actions "),
              std::vector<std::string>({"actions OnNoBulletsLeft", "actions OnFinished"}));
    EXPECT_FALSE(range.m_Game->WasSkipped());
}

TEST(ShootingRange, WithNoBulletsLeftAShotChangesNothing)
{
    SShootingRange range;
    range.Start();
    for (int i = 0; i < 4; ++i)
        range.m_Area->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(JournalLines("actions OnNoBulletsLeft").size(), 1u);
    range.Shoot(0, 1);
    EXPECT_EQ(range.Killed(), 0);
    EXPECT_EQ(range.m_Game->GetBulletsLeft(), 0);
    // The reset alone brings back the bullets and the full count, without another launch.
    range.m_Game->ResetShootingArea();
    EXPECT_EQ(range.m_Game->GetBulletsLeft(), 4);
    EXPECT_FALSE(range.m_Bullets[4]->IsVisibleLocal()) << "a fifth bullet panel stays hidden";
    EXPECT_EQ(range.m_Counter->GetTextureName(), "c9.png");
}

TEST(ShootingRange, MoreThanNineCowboysFinishAtTheNinthAndTheCountStopsAtZero)
{
    // The last row has five, so its middle shot kills three of five after six have died.
    SShootingRange range(5);
    // The fifth cowboy ends at x 10 + 400 + 50 = 460, which the usual area of 300 would not cover.
    range.m_Area->SetWidth(500.0f);
    range.Start();
    // Three die here, then two at column 3, whose left neighbour is already dead, then three in
    // the first row: 3 + 2 + 3 = 8, one short of the nine that finish the game.
    range.Shoot(2, 1);
    range.Shoot(2, 3);
    range.Shoot(0, 1);
    EXPECT_EQ(range.Killed(), 8);
    EXPECT_FALSE(range.m_Game->IsFinished());
    range.Shoot(1, 1);
    EXPECT_EQ(range.Killed(), 11) << "the shot kills on past the ninth";
    EXPECT_EQ(range.m_Game->GetCowboysLeft(), 0) << "never below zero";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(range.m_Game->IsFinished());
}

TEST(ShootingRange, ResetRestoresRowsCowboysAndCountsAndSkipFinishesAsItIs)
{
    SShootingRange range;
    range.Start();
    range.m_Game->ScrollThirdRow();
    // After 0.1 s the row is still on its way, so the reset has to end a flight and not only move
    // a resting row.
    range.Frames(1);
    range.Shoot(0, 1);
    range.m_Game->ResetShootingArea();
    EXPECT_EQ(range.Killed(), 0);
    EXPECT_NEAR(range.m_Rows[2]->GetPosition().x, 0.0f, 1e-2f) << "a flying row is put back at its start";
    EXPECT_EQ(range.m_Rows[2]->GetCurrentShift(), 0);
    EXPECT_FALSE(range.m_Rows[0]->IsScrollLocked());
    EXPECT_EQ(range.m_Game->GetCowboysLeft(), 9);
    // The row that was locked and emptied before the reset takes a shot again, and its three dead
    // are what the skip must leave alone.
    range.Shoot(0, 1);
    range.m_Game->InvokeSkip();
    EXPECT_TRUE(range.m_Game->WasSkipped());
    EXPECT_EQ(range.Killed(), 3) << "a skip leaves the board as it is";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}
} // namespace Tovra::Test
