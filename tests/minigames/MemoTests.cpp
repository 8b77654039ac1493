// The memo: the deal over shuffled placeholders (two by two of a kind, an odd one left), a turn's two pieces
// judged when the second has turned ("PAIR" or "FAIL"), the pair's event before the finish, the collect
// effect's flight and its removal, clicks that count for nothing, leaving mid-turn, the skip, and a second
// start that deals nothing.

#include <gtest/gtest.h>

#include <map>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/MinigamesPart2/MemoMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A root of placeholders P0.., a piece template (a face "GFX", a half-second "Select" and "End") kept
// elsewhere, two face pictures, and a star the collect effects fly to.
struct SMemo
{
    explicit SMemo(int placeholders = 4)
    {
        h.Hear(m_Game, {"OnStart", "OnFinished", "OnPairCollected"});
        for (int i = 0; i < placeholders; ++i)
            h.Make<CPanel>("P" + std::to_string(i), m_Root)->SetPosition(vec2{100.0f * static_cast<float>(i), 40.0f});
        h.Make<CPanel>("GFX", m_Template);
        for (const char* name : {"Select", "End"})
        {
            auto scenario = h.Make<CScenario>(name, m_Template);
            EditFieldText(*scenario, "Force scenario time", "1");
            EditFieldText(*scenario, "Forced scenario time", "0.5");
        }
        m_Destination->SetPosition(vec2{900.0f, 700.0f});
        m_Game->SetObjectsRoot(m_Root);
        m_Game->SetPieceTemplate(m_Template);
        m_Game->SetTextures({"a.png", "b.png"});
        m_Game->SetSounds("pick", "pair", "miss");
        m_Game->SetCollectEffect(m_Effect, m_Destination);
    }
    void Start()
    {
        NiloSrand(7);
        m_Game->LaunchGame();
        Frames(1);
        MinigameJournal().clear();
    }
    void Click(const std::shared_ptr<CMemoMGPiece>& piece) { piece->FireClickEvents(CLICK_LEFT, vec2{}); }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // The dealt pieces by tag.
    std::map<std::string, std::vector<std::shared_ptr<CMemoMGPiece>>> ByTag() const
    {
        std::map<std::string, std::vector<std::shared_ptr<CMemoMGPiece>>> kinds;
        for (const auto& piece : m_Game->GetPieces())
            kinds[piece->GetTag()].push_back(piece);
        return kinds;
    }
    // The copies of the effect: the minigame's only panels.
    std::vector<std::shared_ptr<CPanel>> EffectCopies() const
    {
        std::vector<std::shared_ptr<CPanel>> copies;
        for (uint32_t i = 0; i < m_Game->GetChildCount(); ++i)
            if (auto copy = DynamicCast<CPanel>(m_Game->GetChild(i)))
                copies.push_back(copy);
        return copies;
    }

    SMinigameWorld h;
    std::shared_ptr<CMemoMinigame> m_Game = h.Make<CMemoMinigame>("Memo");
    std::shared_ptr<CPanel> m_Root = h.Make<CPanel>("Cards");
    std::shared_ptr<CMemoMGPiece> m_Template = h.Make<CMemoMGPiece>("Card");
    std::shared_ptr<CPanel> m_Effect = h.Make<CPanel>("Sparkle");
    std::shared_ptr<CPanel> m_Destination = h.Make<CPanel>("Star");
};
} // namespace

TEST(Memo, FivePlaceholdersDealTwoPairsOfTwoKindsAndTheLastStays)
{
    SMemo memo(5);
    memo.Start();
    ASSERT_EQ(memo.m_Game->GetPieces().size(), 4u);
    EXPECT_EQ(memo.m_Game->GetPairs(), 2);
    const auto kinds = memo.ByTag();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds.at("Type 0").size(), 2u);
    EXPECT_EQ(kinds.at("Type 1").size(), 2u);
    EXPECT_EQ(DynamicCast<CPanel>(kinds.at("Type 1")[0]->FindChild("GFX"))->GetTextureName(), "b.png");
    int plain = 0;
    for (uint32_t i = 0; i < memo.m_Root->GetChildCount(); ++i)
        plain += DynamicCast<CMemoMGPiece>(memo.m_Root->GetChild(i)) ? 0 : 1;
    EXPECT_EQ(plain, 1) << "the odd placeholder stays as it was";
    for (const auto& piece : memo.m_Game->GetPieces())
        EXPECT_EQ(piece->GetPosition().y, 40.0f) << "a piece takes its placeholder's place";
}

TEST(Memo, AMismatchTurnsBothDownAndTheLastPairFiresItsEventBeforeTheFinish)
{
    SMemo memo;
    memo.Start();
    auto kinds = memo.ByTag();
    const auto a = kinds["Type 0"];
    const auto b = kinds["Type 1"];
    CCapturedLog log;
    memo.Click(a[0]);
    memo.Click(b[0]);
    EXPECT_TRUE(log.HasLine("Selected first : " + a[0]->GetName()));
    EXPECT_TRUE(log.HasLine("Selected second : " + b[0]->GetName()));
    EXPECT_FALSE(log.HasLine("FAIL")) << "judged only once the second piece has turned";
    memo.Frames(6);
    EXPECT_TRUE(log.HasLine("FAIL"));
    EXPECT_FALSE(a[0]->IsFaceUp());
    EXPECT_FALSE(memo.m_Game->GetSelected1());
    memo.Frames(6);
    memo.Click(a[0]);
    memo.Click(a[1]);
    memo.Frames(6);
    EXPECT_EQ(log.CountLine("PAIR"), 1);
    EXPECT_TRUE(a[0]->IsCollected());
    memo.Click(b[1]);
    memo.Click(b[0]);
    memo.Frames(6);
    EXPECT_EQ(JournalLines("sound "), (std::vector<std::string>{"sound pick", "sound pick", "sound miss", "sound pick",
                                                                 "sound pick", "sound pair", "sound pick", "sound pick",
                                                                 "sound pair", "sound Minigame_Finishing"}));
    EXPECT_EQ(JournalLines("actions "),
              (std::vector<std::string>{"actions OnPairCollected", "actions OnPairCollected", "actions OnFinished"}));
    EXPECT_TRUE(memo.m_Game->IsFinished());
    EXPECT_FALSE(memo.m_Game->WasSkipped());
}

TEST(Memo, ClicksThatCountForNothing)
{
    SMemo memo;
    memo.Start();
    auto kinds = memo.ByTag();
    const auto a = kinds["Type 0"];
    const auto b = kinds["Type 1"];
    memo.Click(a[0]);
    memo.Click(a[0]);
    EXPECT_FALSE(memo.m_Game->GetSelected2()) << "the first piece again";
    memo.Click(b[0]);
    memo.Click(b[1]);
    EXPECT_EQ(memo.m_Game->GetSelected2(), b[0]) << "two are up already";
    memo.Frames(12);
    memo.Click(a[0]);
    memo.Click(a[1]);
    memo.Frames(6);
    MinigameJournal().clear();
    memo.Click(a[0]);
    EXPECT_FALSE(memo.m_Game->GetSelected1()) << "a collected piece";
    memo.Click(b[0]);
    memo.Click(b[0]);
    memo.Click(b[1]);
    EXPECT_EQ(memo.m_Game->GetSelected2(), b[1]);
    EXPECT_EQ(JournalLines("sound ").size(), 2u) << "only the two that turned played the pick";
}

TEST(Memo, TheCollectEffectFliesASecondAndAHalfAndIsGoneAfterTenSeconds)
{
    SMemo memo;
    memo.Start();
    auto pair = memo.ByTag()["Type 0"];
    for (const auto& piece : pair)
    {
        auto end = DynamicCast<CScenario>(piece->FindChild("End"));
        ASSERT_TRUE(end);
    }
    memo.Click(pair[0]);
    memo.Click(pair[1]);
    // The second turns: a pair, the "End" scenarios start; when they end each calls for its effect.
    for (int frame = 0; frame < 20 && memo.EffectCopies().size() < 2; ++frame)
        memo.Frames(1);
    const auto copies = memo.EffectCopies();
    ASSERT_EQ(copies.size(), 2u);
    const std::shared_ptr<CPanel> flying = copies[0];
    EXPECT_TRUE(flying->IsFlying());
    memo.Frames(13);
    EXPECT_TRUE(flying->IsFlying()) << "1.3 s";
    memo.Frames(3);
    EXPECT_FALSE(flying->IsFlying()) << "1.6 s";
    EXPECT_EQ(flying->GetPositionAbsolute(), memo.m_Destination->GetPositionAbsolute());
    memo.Frames(82);
    EXPECT_EQ(memo.m_Game->GetPendingRemovals(), 2u) << "9.8 s";
    memo.Frames(2);
    EXPECT_EQ(memo.m_Game->GetPendingRemovals(), 0u) << "10 s";
    EXPECT_TRUE(memo.EffectCopies().empty());
}

TEST(Memo, LeavingMidTurnTurnsTheRaisedPiecesDownAtOnce)
{
    SMemo memo;
    memo.Start();
    auto kinds = memo.ByTag();
    memo.Click(kinds["Type 0"][0]);
    memo.Click(kinds["Type 1"][0]);
    memo.m_Game->LeaveLocation();
    EXPECT_FALSE(memo.m_Game->GetSelected1());
    EXPECT_FALSE(memo.m_Game->GetSelected2());
    for (const auto& piece : {kinds["Type 0"][0], kinds["Type 1"][0]})
    {
        EXPECT_FALSE(piece->IsFaceUp());
        EXPECT_FALSE(CMemoMinigame::IsPieceScenarioPlaying(piece, "Select"));
    }
    CCapturedLog log;
    memo.Frames(10);
    EXPECT_FALSE(log.HasLine("FAIL")) << "the abandoned turn is not judged";
}

TEST(Memo, ASkipTurnsEveryPieceUpAndASecondStartDealsNothing)
{
    SMemo memo;
    memo.Start();
    const auto dealt = memo.m_Game->GetPieces();
    memo.m_Game->PauseGame();
    memo.m_Game->LaunchGame();
    memo.Frames(1);
    EXPECT_EQ(memo.m_Game->GetPieces(), dealt) << "the dealt pieces are gathered again, none dealt over them";
    memo.Click(dealt[0]);
    EXPECT_EQ(memo.m_Game->GetSelected1(), dealt[0]) << "and heard once more";
    memo.m_Game->InvokeSkip();
    EXPECT_TRUE(memo.m_Game->IsFinished());
    EXPECT_TRUE(memo.m_Game->WasSkipped());
    for (const auto& piece : dealt)
        EXPECT_TRUE(piece->IsFaceUp());
}

TEST(Memo, WithoutARootATemplateOrTexturesNothingIsDealt)
{
    for (int missing = 0; missing < 3; ++missing)
    {
        SMemo memo;
        if (missing == 0)
            memo.m_Game->SetObjectsRoot(nullptr);
        if (missing == 1)
            memo.m_Game->SetPieceTemplate(nullptr);
        if (missing == 2)
            memo.m_Game->SetTextures({});
        memo.Start();
        EXPECT_TRUE(memo.m_Game->GetPieces().empty()) << missing;
        EXPECT_EQ(memo.m_Game->GetPairs(), 0) << missing;
        CCapturedLog log;
        memo.m_Game->ResetGame();
        EXPECT_TRUE(log.HasLine("Not implemented"));
    }
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(Memo, ASavedGameKeepsItsTagsAndPairsAndDealsNothingWhenLaunchedAgain)
{
    SMemo memo;
    memo.Start();
    auto pair = memo.ByTag()["Type 1"];
    memo.Click(pair[0]);
    memo.Click(pair[1]);
    memo.Frames(6);
    ASSERT_EQ(memo.m_Game->GetPairs(), 1);
    auto world = LoadedWorld(SavedText(memo.h));
    auto game = FindObjectNamed<CMemoMinigame>(*world->m_Hierarchy, "Memo");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetPairs(), 1);
    game->EnterLocation();
    game->LaunchGame();
    ASSERT_EQ(game->GetPieces().size(), 4u) << "the saved pieces gathered, none dealt over them";
    std::vector<std::shared_ptr<CMemoMGPiece>> left;
    for (const auto& piece : game->GetPieces())
        if (!piece->IsCollected())
            left.push_back(piece);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->GetTag(), left[1]->GetTag());
    for (const auto& piece : left)
        piece->FireClickEvents(CLICK_LEFT, vec2{});
    for (int i = 0; i < 8; ++i)
        world->m_Hierarchy->Update(0.1f);
    EXPECT_TRUE(game->IsFinished());
}
} // namespace Tovra::Test
