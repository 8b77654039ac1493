// The chapel: the heads' saved places and the shuffle (none with fewer than two to swap), picking a head by a
// click, swapping with a second click (no pick effect for the head taken), putting it down, the win once the
// movers end, "Idiot mode" locking a head on its place, a click that picks nothing, the missing head inserted
// by content, help opened while a head is held, the legacy effect name, skip and a saved game.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart1/CChapelMinigame.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Three heads in a row on their saints, 100 apart, and one effect template of each kind under a parent of
// its own, so that the copies each makes are counted apart.
struct SChapel
{
    explicit SChapel(int heads = 3)
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished", "OnHeadPick", "OnHeadInsert"});
        for (int i = 0; i < heads; ++i)
        {
            auto head = h.Make<CMinigameObject>("Head" + std::to_string(i + 1), m_Game);
            head->SetTexture("head" + std::to_string(i + 1) + ".png");
            head->SetPosition(Place(i));
            m_Heads.push_back(head);
        }
        const char* names[] = {"MissingFx", "InsertedFx", "PickedFx"};
        for (int i = 0; i < 3; ++i)
        {
            auto parent = h.Make<CHierarchyObject2D>(std::string(names[i]) + "Group");
            auto effect = h.Make<CParticleEffect2D>(names[i], parent);
            m_Game->SetEffect(static_cast<CChapelMinigame::EEffect>(i), effect);
            m_EffectGroups.push_back(parent);
        }
    }
    static vec2 Place(int i) { return vec2{100.0f * static_cast<float>(i), 50.0f}; }
    // Whether the head stands on the place, up to the walkers' rounding.
    bool On(int head, int place) const
    {
        const vec2 d = m_Heads[static_cast<size_t>(head)]->GetPosition() - Place(place);
        return std::fabs(d.x) < 0.01f && std::fabs(d.y) < 0.01f;
    }
    // Launched, then laid out: head k on place order[k].
    void Launch(const std::vector<int>& order = {1, 2, 0})
    {
        NiloSrand(7);
        m_Game->LaunchGame();
        for (size_t k = 0; k < order.size() && k < m_Heads.size(); ++k)
            m_Heads[k]->SetPosition(Place(order[k]));
        MinigameJournal().clear();
    }
    void Click(size_t head)
    {
        m_Game->OnHeadPressed(SEventCallInfo{m_Heads[head]});
    }
    // The effect copies of that kind made so far (they go on the next frame).
    size_t Effects(CChapelMinigame::EEffect which) const { return m_EffectGroups[which]->GetChildCount() - 1; }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    SMinigameWorld h;
    std::shared_ptr<CChapelMinigame> m_Game = h.Make<CChapelMinigame>("Chapel");
    std::vector<std::shared_ptr<CMinigameObject>> m_Heads;
    std::vector<std::shared_ptr<CHierarchyObject2D>> m_EffectGroups;
};
} // namespace

TEST(Chapel, TheFirstSetUpSavesTheDesignedPlacesAndShufflesTillNoHeadIsOnItsOwn)
{
    for (const uint32_t seed : {1u, 7u, 12345u})
    {
        SChapel game;
        NiloSrand(seed);
        game.m_Game->LaunchGame();
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(game.m_Heads[i]->GetSavedPosition(), SChapel::Place(i));
            EXPECT_NE(game.m_Heads[i]->GetPosition(), SChapel::Place(i)) << "seed " << seed << " head " << i;
            EXPECT_FALSE(game.m_Heads[i]->IsNoInput()) << "the start enables them";
        }
        EXPECT_FALSE(game.m_Game->AnyHeadInPlace());
    }
}

TEST(Chapel, FewerThanTwoHeadsToSwapDrawNothingAndLeaveTheLayout)
{
    struct
    {
        const char* name;
        int heads;
        bool canShuffleKey;
        int hidden;
    } const cases[] = {
        {"one head", 1, true, 0},
        {"one head, key heads kept", 1, false, 0},
        {"three heads, two of them hidden and kept", 3, false, 2},
    };
    for (const auto& c : cases)
    {
        SChapel game(c.heads);
        game.m_Game->SetCanShuffleKeyElement(c.canShuffleKey);
        for (int i = 0; i < c.hidden; ++i)
            game.m_Heads[i]->SetVisible(false);
        NiloSrand(99);
        const int expected = NiloRand();
        NiloSrand(99);
        game.m_Game->LaunchGame();
        EXPECT_EQ(NiloRand(), expected) << c.name << ": nothing drawn";
        for (int i = 0; i < c.heads; ++i)
            EXPECT_EQ(game.m_Heads[i]->GetPosition(), SChapel::Place(i)) << c.name;
    }
}

TEST(Chapel, AClickPicksAHeadOntoTheCursorAndASecondClickSwapsWithoutAPickEffectForTheHeadTaken)
{
    SJournalCursorScope cursor;
    SChapel game;
    game.Launch();
    cursor->Take();
    game.Click(0);
    EXPECT_EQ(game.m_Game->GetHeldHead()->GetHead(), game.m_Heads[0]);
    EXPECT_TRUE(game.m_Heads[0]->HasEmptyTexture());
    EXPECT_TRUE(game.m_Game->IsClickMode());
    EXPECT_TRUE(game.m_Game->AreControlsBlocked());
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"image 8 head1.png"}));
    EXPECT_EQ(JournalLines("actions OnHead"), (std::vector<std::string>{"actions OnHeadPick"}));
    EXPECT_EQ(game.Effects(CChapelMinigame::kHeadPickedEffect), 1u);
    game.Frames(1);
    MinigameJournal().clear();

    // Head 1 stands on place 1, head 2 on place 2: the second click takes head 2 and lands head 1 there.
    game.Click(1);
    EXPECT_EQ(game.Effects(CChapelMinigame::kHeadPickedEffect), 0u) << "no pick effect for the head taken";
    EXPECT_EQ(game.Effects(CChapelMinigame::kHeadInsertedEffect), 1u);
    EXPECT_EQ(game.m_Game->GetHeldHead()->GetHead(), game.m_Heads[1]);
    EXPECT_EQ(game.m_Heads[0]->GetTextureName(), "head1.png");
    EXPECT_TRUE(game.m_Heads[1]->HasEmptyTexture());
    EXPECT_EQ(game.m_Heads[1]->GetPosition(), SChapel::Place(1)) << "jumped into the held head's place";
    EXPECT_NEAR(game.m_Game->GetHeads()[0]->GetPosition().x, SChapel::Place(2).x, 0.01f) << "on its way, counted as there";
    EXPECT_TRUE(game.m_Game->GetHeads()[0]->IsMoving());
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"image 8 head2.png"}));
    EXPECT_EQ(JournalLines("actions OnHead"), (std::vector<std::string>{"actions OnHeadPick"}));
    game.Frames(10);
    EXPECT_TRUE(game.On(0, 2)) << "landed in 0.3 s";
    EXPECT_TRUE(game.m_Game->IsClickMode());
}

TEST(Chapel, PuttingTheLastHeadDownSolvesOnceItsMoversHaveEnded)
{
    SChapel game;
    game.Launch();
    // Head 1 on place 1, head 2 on 2, head 3 on 0.
    game.Click(2); // head 3 taken from place 0
    game.Click(0); // head 1 jumps home to place 0 and is taken there; head 3 flies to place 1
    game.Frames(10);
    game.Click(0); // head 1 put down at home
    EXPECT_FALSE(game.m_Game->IsFinished());
    game.Click(2); // head 3 taken from place 1
    game.Click(1); // head 2 jumps home to place 1 and is taken; head 3 flies home to place 2
    game.Click(1); // head 2 put down at home while head 3 still flies
    game.Frames(1);
    EXPECT_FALSE(game.m_Game->IsFinished()) << "a head is still on its way";
    game.Frames(10);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(game.On(i, i)) << i;
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(game.m_Heads[0]->IsNoInput()) << "the heads are disabled";
    EXPECT_FALSE(game.m_Game->AreControlsBlocked());
}

TEST(Chapel, PuttingAHeadBackOnItsOwnEmptyPlaceInsertsItAndClearsClickMode)
{
    SJournalCursorScope cursor;
    SChapel game;
    game.Launch();
    game.Click(0);
    cursor->Take();
    MinigameJournal().clear();
    game.Click(0);
    EXPECT_EQ(game.m_Game->GetHeldHead(), nullptr);
    EXPECT_EQ(game.m_Heads[0]->GetTextureName(), "head1.png");
    EXPECT_EQ(game.m_Heads[0]->GetPosition(), SChapel::Place(1));
    EXPECT_FALSE(game.m_Game->IsClickMode());
    EXPECT_FALSE(game.m_Game->AreControlsBlocked());
    EXPECT_EQ(JournalLines("actions OnHead"), (std::vector<std::string>{"actions OnHeadInsert"}));
    EXPECT_EQ(cursor->Take(), (std::vector<std::string>{"cursor 6 Hand", "image 8 -"})) << "its hover look back";
}

TEST(Chapel, IdiotModeLocksAHeadPutOnItsOwnPlace)
{
    for (const bool idiot : {false, true})
    {
        SChapel game;
        game.m_Game->SetIdiotMode(idiot);
        game.Launch();
        game.Click(2); // head 3 taken from place 0
        game.Click(1); // head 2 jumps to place 0 and is taken; head 3 flies home to place 2
        game.Frames(10);
        EXPECT_TRUE(game.On(2, 2));
        EXPECT_EQ(game.m_Heads[2]->IsNoInput(), idiot) << "idiot " << idiot;
    }
}

TEST(Chapel, AClickThatNeitherPicksNorPlacesLeavesClickModeClear)
{
    SChapel game;
    game.Launch();
    game.m_Heads[1]->SetTexture(std::string()); // an empty place
    game.Click(1);
    EXPECT_EQ(game.m_Game->GetHeldHead(), nullptr);
    EXPECT_FALSE(game.m_Game->IsClickMode()) << "the drags would otherwise stay dead";
    EXPECT_TRUE(JournalLines("actions OnHead").empty());
}

TEST(Chapel, TheMissingHeadShowsOnceContentHasTakenItsGameObject)
{
    SChapel game;
    auto socket = game.h.Make<CGameObject>("Socket", game.m_Heads[1]);
    game.Launch({0, 1, 2});
    EXPECT_TRUE(game.m_Heads[1]->HasEmptyTexture()) << "the place starts empty";
    EXPECT_EQ(game.m_Game->GetHeads()[1]->GetGameObject(), socket);
    game.m_Game->HeadInserted();
    EXPECT_TRUE(game.m_Heads[1]->HasEmptyTexture()) << "the object still waits for its item";
    // Content uses the item: the object is made non-interactive, then the minigame told.
    socket->SetNoInput(true);
    game.m_Game->HeadInserted();
    EXPECT_EQ(game.m_Heads[1]->GetTextureName(), "head2.png");
    EXPECT_EQ(game.Effects(CChapelMinigame::kMissingHeadInsertedEffect), 1u);
    EXPECT_EQ(game.m_Game->GetHeads()[1]->GetGameObject(), nullptr);
    game.Frames(2);
    EXPECT_TRUE(game.m_Game->IsFinished()) << "every head home and no place empty";
}

TEST(Chapel, HelpOpeningWhileAHeadIsHeldByAClickPutsItBackInItsOwnPlace)
{
    SChapel game;
    game.Launch();
    game.Click(0);
    MinigameJournal().clear();
    game.m_Game->OnOpenDialog();
    EXPECT_EQ(game.m_Game->GetHeldHead(), nullptr);
    EXPECT_EQ(game.m_Heads[0]->GetTextureName(), "head1.png");
    EXPECT_EQ(game.m_Heads[0]->GetPosition(), SChapel::Place(1));
    EXPECT_FALSE(game.m_Game->AreControlsBlocked());
    EXPECT_FALSE(game.m_Game->IsClickMode());
    EXPECT_EQ(JournalLines("actions OnHead"), (std::vector<std::string>{"actions OnHeadInsert"}));
    EXPECT_EQ(game.Effects(CChapelMinigame::kHeadInsertedEffect), 1u);
}

TEST(Chapel, TheLegacyInsertedEffectNameReadsAsTheMissingHeadsEffect)
{
    SChapel game;
    bool whole = false;
    const auto field = game.m_Game->FindLegacyField("head inserted Particle Effect", "", whole);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetName(), "Missing Head Inserted Particle Effect");
    EXPECT_EQ(game.m_Game->FindLegacyField("Head Inserted Particle Effect X", "", whole), nullptr);
    const auto type = CChapelMinigame::GetStaticTypeInfo();
    EXPECT_EQ(type->GetClassFlags() & kClassDeprecated, kClassDeprecated);
}

TEST(Chapel, SkippingWhileHoldingBringsEveryHeadHomeInASecondAndDisablesThem)
{
    SChapel game;
    game.Launch();
    game.Click(0);
    // The player's skip waits for the carried head to be let go; the minigame's own skip takes it.
    game.m_Game->SkipMinigame();
    EXPECT_FALSE(game.m_Game->IsFinished());
    game.m_Game->InvokeSkip();
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    game.Frames(25);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(game.On(i, i)) << i;
        EXPECT_FALSE(game.m_Heads[i]->HasEmptyTexture()) << i;
        EXPECT_FALSE(game.m_Heads[i]->IsEnabled()) << i;
    }
    EXPECT_FALSE(game.m_Game->AreControlsBlocked());
}

TEST(Chapel, ASavedGameKeepsItsLayoutWithoutANewShuffleAndPlaysOn)
{
    std::string saved;
    {
        SChapel game;
        game.Launch({0, 2, 1});
        saved = SavedText(game.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CChapelMinigame>(*world->m_Hierarchy, "Chapel");
    auto second = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Head2");
    auto third = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Head3");
    ASSERT_TRUE(game && second && third);
    NiloSrand(3);
    game->LaunchGame();
    (*world)->Update(0.05f);
    EXPECT_EQ(second->GetPosition(), SChapel::Place(2));
    EXPECT_EQ(second->GetSavedPosition(), SChapel::Place(1));
    game->OnHeadPressed(SEventCallInfo{second});
    game->OnHeadPressed(SEventCallInfo{third});
    game->OnHeadPressed(SEventCallInfo{third});
    for (int i = 0; i < 10; ++i)
        (*world)->Update(0.05f);
    EXPECT_TRUE(game->IsFinished());
}
} // namespace Tovra::Test
