// The sequence minigame: the drawn sequence shown element by element (forward, then back), clicks during the
// showing ignored, right clicks to the finish, a wrong click's rewind, "OnReset" and second showing (or none),
// a missing scenario, "Used Count" 0, and progress thrown away when the game is interrupted.

#include <gtest/gtest.h>

#include "core/Source/Minigames/MinigamesPart2/Sequenceminigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Three elements E0..E2, each with a scenario of 0.3 s, in one candidate list "Sequences_A".
struct SSequenceGame
{
    // A count of 3 uses the whole list. With scenarioOnMiddle false E1 gets no scenario, so
    // m_Scenarios holds two entries and its indices no longer match those of m_Elements.
    explicit SSequenceGame(int usedCount = 3, bool scenarioOnMiddle = true)
    {
        h.Hear(m_Game, {"OnStart", "OnFinished", "OnGoodMove", "OnWrongMove", "OnReset"});
        for (int i = 0; i < 3; ++i)
        {
            auto element = h.Make<CPanel>("E" + std::to_string(i));
            if (i != 1 || scenarioOnMiddle)
            {
                auto scenario = h.Make<CScenario>("Glow", element);
                // No track is added to the scenario, so its length is set by hand: 0.3 s is six of
                // Watch's frames, enough for each direction to be sampled.
                EditFieldText(*scenario, "Force scenario time", "1");
                EditFieldText(*scenario, "Forced scenario time", "0.3");
                m_Scenarios.push_back(scenario);
            }
            m_Elements.push_back(element);
            m_List->AddElement(element);
        }
        m_List->SetUsedCount(usedCount);
    }
    void Launch()
    {
        // Events fired by the launch itself are cleared from the journal, so the tests read only
        // what comes after. A captured log is separate and keeps its launch lines.
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // Frames of 0.05 s; each frame writes which scenario plays which way ("E0+", "E0-"), repeats merged.
    std::vector<std::string> Watch(int frames)
    {
        std::vector<std::string> seen;
        for (int f = 0; f < frames; ++f)
        {
            h->Update(0.05f);
            for (size_t i = 0; i < m_Scenarios.size(); ++i)
            {
                if (!m_Scenarios[i]->IsPlaying())
                    continue;
                // The name comes from the scenario's parent because i is not the element's number
                // once E1 has no scenario: index 1 is then E2.
                const std::string mark = m_Scenarios[i]->GetParent()->GetName() + (m_Scenarios[i]->IsForward() ? "+" : "-");
                // Only the last mark is compared. Six frames of E0 forward give one "E0+", but a
                // second showing later in the same call would add "E0+" again.
                if (seen.empty() || seen.back() != mark)
                    seen.push_back(mark);
            }
        }
        return seen;
    }
    void Click(int i) { m_Elements[static_cast<size_t>(i)]->FireClickEvents(CLICK_LEFT, vec2{}); }

    // The initialisers below call h.Make, and members are initialised in the order of declaration,
    // so h must stay first and m_Game must come before m_List, which takes it as parent.
    SMinigameWorld h;
    std::shared_ptr<CSequenceMinigame> m_Game = h.Make<CSequenceMinigame>("Seq");
    std::shared_ptr<CSequenceList> m_List = h.Make<CSequenceList>("Sequences_A", m_Game);
    std::vector<std::shared_ptr<CPanel>> m_Elements;
    std::vector<std::shared_ptr<CScenario>> m_Scenarios;
};
} // namespace

TEST(SequenceMinigame, ShowsEachElementForwardThenBackInOrderIgnoresClicksMeanwhileThenFinishesOnTheClicks)
{
    SSequenceGame game;
    // The log must be captured before the launch, because the "show sequence" line is expected
    // before any frame has run.
    CCapturedLog log;
    game.Launch();
    EXPECT_EQ(log.CountLine("  >> show sequence"), 1);
    game.Click(0);
    EXPECT_TRUE(JournalLines("actions ").empty()) << "a click during the showing fires nothing";
    // Sixty frames are 3 s, and three elements forward and back need 6 x 0.3 = 1.8 s, so the
    // showing is over afterwards.
    EXPECT_EQ(game.Watch(60), (std::vector<std::string>{"E0+", "E0-", "E1+", "E1-", "E2+", "E2-"}));
    EXPECT_FALSE(game.m_Game->IsShowing());
    for (int i = 0; i < 3; ++i)
        game.Click(i);
    EXPECT_EQ(log.CountLine("  >>> good move"), 3);
    game.Watch(10);
    // The journal has not been cleared since the launch, so a reaction to the early click on E0
    // would appear here as an extra line.
    EXPECT_EQ(JournalLines("actions "), (std::vector<std::string>{"actions OnGoodMove", "actions OnGoodMove",
                                                                   "actions OnGoodMove", "actions OnFinished"}));
    EXPECT_FALSE(game.m_Game->WasSkipped());
}

TEST(SequenceMinigame, AWrongClickRewindsResetsAndShowsAgainUnlessTurnedOff)
{
    for (const bool showAgain : {true, false})
    {
        SSequenceGame game;
        game.m_Game->SetShowAfterReset(showAgain);
        CCapturedLog log;
        game.Launch();
        game.Watch(60);
        game.Click(0);
        game.Click(2);
        // After E0 the right element is E1, so this click would be a good move if it were judged.
        // The single OnGoodMove in the journal below shows that it is not.
        game.Click(1);
        EXPECT_EQ(log.CountLine("  >>> bad move"), 1) << "the click after the wrong one waits for the reset";
        const std::vector<std::string> rewind = game.Watch(12);
        EXPECT_EQ(JournalLines("actions "), (std::vector<std::string>{"actions OnGoodMove", "actions OnWrongMove",
                                                                       "actions OnReset"}))
            << showAgain;
        EXPECT_EQ(game.m_Game->GetSequenceStep(), 0);
        // A second showing needs these frames to end, since clicks during it are ignored. Without
        // one, the frames simply pass.
        game.Watch(60);
        EXPECT_EQ(log.CountLine("  >> show sequence"), showAgain ? 2 : 1) << showAgain;
        EXPECT_FALSE(game.m_Game->IsFinished());
        for (int i = 0; i < 3; ++i)
            game.Click(i);
        game.Watch(10);
        EXPECT_TRUE(game.m_Game->IsFinished()) << showAgain;
    }
}

TEST(SequenceMinigame, AnElementWithoutAScenarioIsLoggedAndTheClicksAreStillJudged)
{
    SSequenceGame game(3, false);
    CCapturedLog log;
    game.Launch();
    EXPECT_TRUE(log.HasLine("Not all sequence objects have scenarios !"));
    EXPECT_FALSE(log.HasLine("  >> show sequence"));
    // With no showing to wait for, the clicks can follow the launch directly, without a Watch in
    // between.
    for (int i = 0; i < 3; ++i)
        game.Click(i);
    game.Watch(10);
    EXPECT_TRUE(game.m_Game->IsFinished());
}

TEST(SequenceMinigame, UsedCountZeroShowsTheFirstElementThenFinishes)
{
    SSequenceGame game(0);
    game.Launch();
    // E0 forward and back takes 0.6 s of the 1.5 s watched. The game then finishes without a
    // single click.
    EXPECT_EQ(game.Watch(30), (std::vector<std::string>{"E0+", "E0-"}));
    EXPECT_TRUE(game.m_Game->IsFinished());
}

TEST(SequenceMinigame, ProgressIsThrownAwayWhenTheGameIsInterrupted)
{
    SSequenceGame game;
    game.Launch();
    game.Watch(60);
    float remaining = 0.0f;
    EXPECT_FALSE(game.m_Game->IsAnimating(remaining)) << "no progress, nothing to throw away";
    game.Click(0);
    game.Click(1);
    game.Watch(10);
    ASSERT_EQ(game.m_Game->GetSequenceStep(), 2);
    EXPECT_TRUE(game.m_Game->IsAnimating(remaining));
    EXPECT_EQ(remaining, 1000.0f);
    // Clearing here removes the two OnGoodMove lines, so the list below holds only what
    // FastForward fires.
    MinigameJournal().clear();
    game.m_Game->FastForward();
    EXPECT_EQ(JournalLines("actions "), std::vector<std::string>{"actions OnReset"});
    EXPECT_EQ(game.m_Game->GetSequenceStep(), 0);
    game.m_Game->SetResetOnInterrupt(false);
    // The clicks count again only after the showing that follows the reset, so it is given its
    // full 3 s.
    game.Watch(60);
    game.Click(0);
    game.Watch(10);
    EXPECT_FALSE(game.m_Game->IsAnimating(remaining)) << "kept progress is no reason to be busy";
}

TEST(SequenceMinigame, ASavedGameKeepsItsSelectionAndStepAndIsPlayedOn)
{
    SSequenceGame game;
    game.Launch();
    game.Watch(60);
    game.m_Game->SetResetOnInterrupt(false);
    game.Click(0);
    game.Watch(10);
    // The text is loaded into a second world while the first one still exists, so every object
    // from here on must be looked up in the loaded hierarchy.
    auto world = LoadedWorld(SavedText(game.h));
    auto loaded = FindObjectNamed<CSequenceMinigame>(*world->m_Hierarchy, "Seq");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetSequenceStep(), 1);
    ASSERT_TRUE(loaded->GetSelectedSequence());
    EXPECT_EQ(loaded->GetElements().size(), 3u) << "the load gathers the saved selection's elements, once";
    loaded->LaunchGame();
    // The relaunched game may show its sequence again, and clicks made meanwhile would be lost.
    for (int f = 0; f < 60; ++f)
        world->m_Hierarchy->Update(0.05f);
    for (const char* name : {"E1", "E2"}) // the step kept: on from the second element
        FindObjectNamed<CWidget>(*world->m_Hierarchy, name)->FireClickEvents(CLICK_LEFT, vec2{});
    for (int f = 0; f < 10; ++f)
        world->m_Hierarchy->Update(0.05f);
    EXPECT_TRUE(loaded->IsFinished());
}
} // namespace Tovra::Test
