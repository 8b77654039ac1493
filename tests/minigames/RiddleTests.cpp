// The riddle: the answer laid over the middle tiles, the given letters, a tile's click stepping to its next
// different candidate, locked tiles, the solve by clicks, the skip, the start's errors, and an answer that
// cannot be shown unsolved.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/MinigamesPart2/RiddleMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A row of tiles T0.. under "Row" and one riddle "Riddles_0" whose answer key is the answer itself (the tests'
// dictionaries do not know it, so it shows as itself).
struct SRiddle
{
    explicit SRiddle(int tiles = 9, const std::string& answer = "LAMPS", int percent = 0)
    {
        h.Hear(m_Game, {"OnStart", "OnFinished"});
        for (int i = 0; i < tiles; ++i)
            m_Tiles.push_back(h.Make<CRiddleLetter>("T" + std::to_string(i), m_Row));
        m_Riddle->Set("demo_riddle", answer, percent);
        m_Game->SetLettersRoot(m_Row);
        m_Game->SetClickSound("tick.snd");
    }
    void Start(uint32_t seed = 3)
    {
        NiloSrand(seed);
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    std::vector<int> Shown() const
    {
        std::vector<int> shown;
        for (size_t i = 0; i < m_Tiles.size(); ++i)
            if (m_Tiles[i]->IsVisible())
                shown.push_back(static_cast<int>(i));
        return shown;
    }
    int Locked() const
    {
        return static_cast<int>(std::count_if(m_Tiles.begin(), m_Tiles.end(), [](const auto& t) { return t->IsLocked(); }));
    }
    // Clicks each tile until it shows its right letter.
    void Solve()
    {
        for (const auto& tile : m_Tiles)
            for (int c = 0; c < 4 && tile->IsVisible() && tile->GetShown() != tile->GetCandidate(0); ++c)
                tile->FireClickEvents(CLICK_LEFT, vec2{});
    }

    SMinigameWorld h;
    SJournalSoundScope m_Sounds;
    std::shared_ptr<CRiddleMinigame> m_Game = h.Make<CRiddleMinigame>("Riddle");
    std::shared_ptr<CWordRiddle> m_Riddle = h.Make<CWordRiddle>("Riddles_0", m_Game);
    std::shared_ptr<CWidget> m_Row = h.Make<CWidget>("Row");
    std::vector<std::shared_ptr<CRiddleLetter>> m_Tiles;
};
} // namespace

TEST(Riddle, TheAnswerTakesTheMiddleTilesWithItsRightLetterFirstAndStartsUnsolved)
{
    struct SCase
    {
        int tiles;
        std::vector<int> used;
    };
    for (const SCase& row : {SCase{9, {2, 3, 4, 5, 6}}, SCase{8, {1, 2, 3, 4, 5}}, SCase{5, {0, 1, 2, 3, 4}}})
    {
        for (uint32_t seed = 1; seed <= 5; ++seed)
        {
            SRiddle riddle(row.tiles);
            riddle.Start(seed);
            EXPECT_EQ(riddle.Shown(), row.used) << row.tiles;
            for (size_t i = 0; i < row.used.size(); ++i)
                EXPECT_EQ(riddle.m_Tiles[static_cast<size_t>(row.used[i])]->GetCandidate(0), std::string(1, "LAMPS"[i]));
            EXPECT_FALSE(riddle.m_Game->IsRiddleSolved()) << seed;
            EXPECT_EQ(riddle.m_Game->GetLetters().size(), static_cast<size_t>(row.tiles));
        }
    }
}

TEST(Riddle, PercentGivesLettersAsSolvedTheFirstAmongThemNeverAll)
{
    struct SCase
    {
        int percent;
        int locked;
    };
    for (const SCase& row : {SCase{50, 2}, SCase{100, 3}, SCase{-20, 0}, SCase{2147483647, 3}})
    {
        SRiddle riddle(4, "LAMP", row.percent);
        riddle.Start();
        EXPECT_EQ(riddle.Locked(), row.locked) << row.percent;
        if (row.locked > 0)
        {
            EXPECT_TRUE(riddle.m_Tiles[0]->IsLocked()) << row.percent;
            EXPECT_EQ(riddle.m_Tiles[0]->GetText(), "L");
        }
    }
}

TEST(Riddle, AClickStepsToTheNextCandidateThatReadsDifferentlyAndALockedTileIgnoresIt)
{
    struct SCase
    {
        std::vector<std::string> candidates;
        std::vector<int> indices;
    };
    const SCase cases[] = {
        {{"A", "B", "A", "C"}, {1, 2, 3, 0}},
        {{"A", "A", "A", "B"}, {3, 0, 3}},
        {{"A", "A", "A", "A"}, {1, 2}},
    };
    for (const SCase& row : cases)
    {
        SMinigameWorld h;
        auto tile = h.Make<CRiddleLetter>("Tile");
        for (int i = 0; i < 4; ++i)
            tile->SetCandidate(i, row.candidates[static_cast<size_t>(i)]);
        for (int expected : row.indices)
        {
            tile->FireClickEvents(CLICK_LEFT, vec2{});
            EXPECT_EQ(tile->GetIndex(), expected) << row.candidates[1] << row.candidates[3];
            EXPECT_EQ(tile->GetText(), row.candidates[static_cast<size_t>(expected)]);
        }
    }
    SRiddle riddle(4, "LAMP", 50);
    riddle.Start();
    riddle.m_Tiles[0]->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(riddle.m_Tiles[0]->GetIndex(), 0);
    EXPECT_TRUE(JournalLines("play ").empty()) << "a locked tile does not reach the minigame";
}

TEST(Riddle, SolvingTheLastLetterFinishesOnThatClickAndDisablesTheTiles)
{
    SRiddle riddle(6, "LAMPS");
    riddle.Start();
    riddle.Solve();
    EXPECT_EQ(JournalLines("actions "), std::vector<std::string>{"actions OnFinished"});
    EXPECT_FALSE(riddle.m_Game->WasSkipped());
    // Each click plays the sound file through the sound manager; none goes to the project's named sounds.
    EXPECT_FALSE(JournalLines("play tick.snd").empty());
    EXPECT_TRUE(JournalLines("sound tick").empty());
    for (const auto& tile : riddle.m_Tiles)
        EXPECT_FALSE(tile->IsInputEnabled());
}

TEST(Riddle, ASkipShowsTheRightLetterOnEveryTileAndAResetLeavesTheLockedOnes)
{
    SRiddle riddle(7, "LAMPS", 50);
    riddle.Start();
    riddle.m_Game->ResetGame();
    EXPECT_EQ(riddle.Locked(), 2);
    for (const auto& tile : riddle.m_Tiles)
        if (tile->IsLocked())
            EXPECT_EQ(tile->GetIndex(), 0);
    riddle.m_Game->InvokeSkip();
    EXPECT_TRUE(riddle.m_Game->IsFinished());
    EXPECT_TRUE(riddle.m_Game->WasSkipped());
    for (const auto& tile : riddle.m_Tiles)
        EXPECT_EQ(tile->GetText(), tile->GetCandidate(0)) << "hidden tiles too";
}

TEST(Riddle, AStartThatCannotLayTheAnswerOutLogsWhyAndOnlyASkipEndsIt)
{
    struct SCase
    {
        const char* name;
        std::string line;
    };
    const SCase cases[] = {
        {"no riddle", "There is no riddles defined for that minigame object !"},
        {"empty answer", "There is no text for selected riddle !"},
        {"no root", "Letters root is null !"},
        {"too few tiles", "Too few letter objects for selected riddle (3,5)"},
    };
    for (const SCase& row : cases)
    {
        SRiddle riddle(std::string(row.name) == "too few tiles" ? 3 : 9);
        if (std::string(row.name) == "no riddle")
            riddle.h.m_Hierarchy->DestroyObject(riddle.m_Riddle);
        if (std::string(row.name) == "empty answer")
            riddle.m_Riddle->Set("demo_riddle", "", 0);
        if (std::string(row.name) == "no root")
            riddle.m_Game->SetLettersRoot(nullptr);
        CCapturedLog log;
        riddle.Start();
        EXPECT_EQ(log.CountLine(row.line), 1) << row.name;
        riddle.m_Game->InvokeSkip();
        EXPECT_TRUE(riddle.m_Game->IsFinished()) << row.name;
    }
}

TEST(Riddle, AnAnswerOfOneLetterRepeatedIsDealtWithAWarningAndPlayGoesOn)
{
    for (const char* answer : {"AAAA", "Z"})
    {
        SRiddle riddle(5, answer);
        CCapturedLog log;
        riddle.Start();
        EXPECT_EQ(log.CountLine("Riddle answer cannot be shown unsolved in " + riddle.m_Game->GetPath()), 1) << answer;
        EXPECT_TRUE(riddle.m_Game->IsRunning()) << answer;
        riddle.m_Tiles[2]->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_TRUE(riddle.m_Game->IsFinished()) << "the first click finds it solved";
    }
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(Riddle, ASavedGameKeepsEveryTilesCandidatesIndexAndLockAndIsSolvedOn)
{
    SRiddle riddle(6, "LAMPS", 50);
    riddle.Start();
    std::vector<std::string> before;
    for (const auto& tile : riddle.m_Tiles)
        before.push_back(tile->GetCandidate(0) + tile->GetCandidate(1) + tile->GetCandidate(2) +
                         tile->GetCandidate(3) + std::to_string(tile->GetIndex()) + (tile->IsLocked() ? "L" : ""));
    auto world = LoadedWorld(SavedText(riddle.h));
    auto game = FindObjectNamed<CRiddleMinigame>(*world->m_Hierarchy, "Riddle");
    ASSERT_TRUE(game);
    const auto tiles = game->GetLetters();
    ASSERT_EQ(tiles.size(), before.size()) << "the tile list is saved";
    for (size_t i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles[i]->GetCandidate(0) + tiles[i]->GetCandidate(1) + tiles[i]->GetCandidate(2) +
                      tiles[i]->GetCandidate(3) + std::to_string(tiles[i]->GetIndex()) + (tiles[i]->IsLocked() ? "L" : ""),
                  before[i]);
    EXPECT_FALSE(game->IsRiddleSolved());
}
} // namespace Tovra::Test
