// The pair finder: a first tap marks an object (panel, sound, its one selection effect), a second on the
// same object lets it go in silence, on its partner (either order) finishes at once or when the success
// scenario ends, also one that ends within its play; a wrong pair plays a copy of the failure scenario on
// each object; a reset and a saved open pair.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Base/ServiceScope.h"
#include "core/Source/Minigames/MinigamesPart1/CMatchMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/SilentSoundManager.h"

namespace Tovra::Test
{
// A scenario that has ended before its play returns, as one of no length may on some paths.
class CInstantMatchScenario : public CScenario
{
    // The scenario has to be a registered type of its own, because a test makes it by type through
    // h.Make and hands it to the game as a path, as it does with a plain CScenario.
    TV_RTTI_CLASS(CInstantMatchScenario, CScenario)

public:
    void Play() override
    {
        // The base play comes first, so the scenario has started by the time it announces its end.
        // The listener then runs inside this call, before whoever called Play gets control back.
        CScenario::Play();
        FireTrigger("OnEnd");
    }
};
TV_RTTI_IMPLEMENT(CInstantMatchScenario, 0)
bool CInstantMatchScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using Lines = std::vector<std::string>;
const vec2 kMatchPanelHidden{CMatchMinigame::kHiddenPanelCoordinate, CMatchMinigame::kHiddenPanelCoordinate};

// Writes "play <name>" into the journal for every sound the wall plays by name.
class CMatchSoundJournal final : public CSilentSoundManager
{
public:
    // Each call returns a new instance, never null, so a caller that keeps or uses the returned
    // sound has an object to work with. The second argument has no effect on the journal line.
    std::shared_ptr<CSoundInstance> Play(const std::string& name, bool) override
    {
        MinigameJournal().push_back("play " + name);
        return std::make_shared<CSoundInstance>();
    }
};

// A wall of three portraits under one root (the twins A and B are the pair, C is not), the select panel,
// sounds, and a wrong-match scenario of one track.
struct SPortraitWall
{
    // The member initialisers below have run by now, so all the objects exist and the body only
    // places and connects them. The references to the panel, the scenario and the sounds go in as
    // text through the named fields.
    SPortraitWall()
    {
        h.Hear(m_Game, {"OnSkipped", "OnFinished"});
        m_A->SetPosition(vec2{100.0f, 50.0f});
        m_B->SetPosition(vec2{200.0f, 50.0f});
        m_C->SetPosition(vec2{300.0f, 50.0f});
        m_Game->SetObjectsRoot(m_Root);
        m_Game->SetPair(m_A, m_B);
        EditFieldText(*m_Game, "Select Panel", PathOf(m_Panel));
        EditFieldText(*m_Game, "Wrong Match Scenario", PathOf(m_Wrong));
        EditFieldText(*m_Game, "Select Sound", "select.snd");
        EditFieldText(*m_Game, "Proper Select Sound", "proper.snd");
        EditFieldText(*m_Game, "Wrong Select Sound", "wrong.snd");
        // This single track becomes track 0 of each copy. The wrong-pair test reads its target to
        // see which portrait a copy plays on.
        h.Make<CTrack>("Shake", m_Wrong);
    }
    // An object's path is written here as its GUID in text form, which keeps it independent of
    // names and of where the object hangs in the tree.
    static std::string PathOf(const std::shared_ptr<CHierarchyObject>& object) { return GuidToString(object->GetGuid()); }
    void Launch()
    {
        m_Game->LaunchGame();
        // Whatever the launch writes is dropped, so the lines a test reads afterwards come from
        // its own taps.
        MinigameJournal().clear();
    }
    void Tap(const std::shared_ptr<CWidget>& widget) { widget->FireClickEvents(CLICK_LEFT, vec2{}); }
    // Looks through the game's direct children and leaves out the template by pointer. Another
    // scenario placed under the game, such as "Proper" in a later test, would be counted as a copy
    // too. The result holds shared pointers, so it stays valid when the game's child list changes.
    std::vector<std::shared_ptr<CScenario>> Copies() const
    {
        std::vector<std::shared_ptr<CScenario>> copies;
        for (uint32_t i = 0; i < m_Game->GetChildCount(); ++i)
            if (auto copy = DynamicCast<CScenario>(m_Game->GetChild(i)); copy && copy != m_Wrong)
                copies.push_back(copy);
        return copies;
    }

    // The order of these members matters. Initialisers run from top to bottom, so the world and
    // the sound service come before the objects, m_Root before the portraits made under it, and
    // m_Game before m_Wrong. Destruction runs the other way and drops these object pointers before
    // the sound scope and the world.
    SMinigameWorld h;
    CServiceScope<std::shared_ptr<ISoundManager>> m_Sounds{SoundServices().m_SoundManager,
                                                           std::make_shared<CMatchSoundJournal>()};
    std::shared_ptr<CMatchMinigame> m_Game = h.Make<CMatchMinigame>("Portraits");
    std::shared_ptr<CPanel> m_Root = h.Make<CPanel>("Wall");
    std::shared_ptr<CPanel> m_A = h.Make<CPanel>("TwinA", m_Root);
    std::shared_ptr<CPanel> m_B = h.Make<CPanel>("TwinB", m_Root);
    std::shared_ptr<CPanel> m_C = h.Make<CPanel>("Uncle", m_Root);
    std::shared_ptr<CPanel> m_Panel = h.Make<CPanel>("Frame");
    std::shared_ptr<CScenario> m_Wrong = h.Make<CScenario>("Wrong", m_Game);
};
} // namespace

TEST(Match, TheTwinsInEitherOrderAreTheRightPairAndWithoutAScenarioFinishAtOnce)
{
    for (bool secondFirst : {false, true})
    {
        SPortraitWall wall;
        wall.Launch();
        wall.Tap(secondFirst ? wall.m_B : wall.m_A);
        // The portraits have distinct x positions, so the panel's place tells which one was
        // marked: 200 when B is tapped first, 100 when A is.
        EXPECT_EQ(wall.m_Panel->GetPositionAbsolute(), (secondFirst ? vec2{200, 50} : vec2{100, 50}));
        EXPECT_EQ(wall.m_Game->GetSelected(), secondFirst ? wall.m_B : wall.m_A);
        wall.Tap(secondFirst ? wall.m_A : wall.m_B);
        // The first tap gives the select sound and the second only the proper one, so a tap that
        // closes a pair does not play the select sound as well.
        EXPECT_EQ(JournalLines("play "), (Lines{"play select.snd", "play proper.snd"}))
            << secondFirst;
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << secondFirst;
        EXPECT_FALSE(wall.m_Game->WasSkipped());
        EXPECT_EQ(wall.m_Game->GetSelected(), nullptr);
        EXPECT_EQ(wall.m_Panel->GetPositionAbsolute(), kMatchPanelHidden);
        EXPECT_TRUE(wall.Copies().empty()) << "no wrong scenario for the right pair";
    }
}

TEST(Match, TheSameObjectTwiceLetsItGoInSilence)
{
    SPortraitWall wall;
    wall.Launch();
    wall.Tap(wall.m_C);
    // The first tap's sound is cleared away here, so the empty journal below speaks for the second
    // tap alone.
    MinigameJournal().clear();
    wall.Tap(wall.m_C);
    EXPECT_EQ(wall.m_Game->GetSelected(), nullptr);
    EXPECT_EQ(wall.m_Panel->GetPositionAbsolute(), kMatchPanelHidden);
    EXPECT_TRUE(MinigameJournal().empty()) << "no sound, no scenario";
    EXPECT_TRUE(wall.Copies().empty());
}

TEST(Match, AWrongPairPlaysACopyOfTheFailureOnEachObjectThatGoesAwayWhenItEnds)
{
    SPortraitWall wall;
    wall.Launch();
    wall.Tap(wall.m_A);
    wall.Tap(wall.m_C);
    EXPECT_EQ(JournalLines("play "), (Lines{"play select.snd", "play wrong.snd"}));
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    EXPECT_FALSE(wall.m_Wrong->IsPlaying()) << "the template itself never plays";
    // This vector keeps both copies alive to the end of the test. The last check therefore sees
    // them leave the game's children, not their destruction.
    const auto copies = wall.Copies();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->GetTrack(0)->GetTarget(), wall.m_A) << "first the selected one";
    EXPECT_EQ(copies[1]->GetTrack(0)->GetTarget(), wall.m_C);
    for (const auto& copy : copies)
    {
        EXPECT_TRUE(copy->IsAutoDelete());
        EXPECT_TRUE(copy->IsPlaying());
    }
    EXPECT_EQ(wall.m_Game->GetSelected(), nullptr) << "the next tap opens a new pair";
    // Copies() is taken anew for each frame, and its vector lives through the inner loop. A copy
    // that removes itself during Update neither disturbs the iteration nor dies in the middle of
    // its own call.
    for (int frame = 0; frame < 3; ++frame)
        for (const auto& copy : wall.Copies())
            copy->Update(0.1f);
    EXPECT_TRUE(wall.Copies().empty()) << "both copies deleted themselves at their end";
}

TEST(Match, TheRightPairsScenarioFinishesTheGameAtItsEndEvenWhenItEndsWithinItsPlay)
{
    {
        SPortraitWall wall;
        auto proper = wall.h.Make<CScenario>("Proper", wall.m_Game);
        EditFieldText(*wall.m_Game, "Proper Match Scenario", SPortraitWall::PathOf(proper));
        // The forced time gives the scenario a length of half a second although it has no tracks,
        // so there is a stretch in which it plays and the game is not yet finished.
        EditFieldText(*proper, "Force scenario time", "1");
        EditFieldText(*proper, "Forced scenario time", "0.5");
        wall.Launch();
        wall.Tap(wall.m_A);
        wall.Tap(wall.m_B);
        EXPECT_TRUE(proper->IsPlaying());
        EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "not before the scenario ends";
        // Ten steps of 0.1 s make a full second, twice the forced length. The loop stops at the
        // first finish, and the bound keeps a scenario that never ends from hanging the test.
        for (int frame = 0; frame < 10 && JournalLines("actions OnFinished").empty(); ++frame)
            proper->Update(0.1f);
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
        wall.m_Game->DelayedFinish();
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "a later call finishes nothing";
    }
    {
        SPortraitWall wall;
        // Here the end arrives inside the second tap, while the game is still in its call to Play.
        // No update follows, so the one finish has to come from that tap.
        auto proper = wall.h.Make<CInstantMatchScenario>("Proper", wall.m_Game);
        EditFieldText(*wall.m_Game, "Proper Match Scenario", SPortraitWall::PathOf(proper));
        wall.Launch();
        wall.Tap(wall.m_B);
        wall.Tap(wall.m_A);
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    }
}

TEST(Match, TheSelectionEffectIsCopiedOnceAnObjectAndReplayed)
{
    SPortraitWall wall;
    auto effect = wall.h.Make<CPanel>("Glow");
    // The template stands well away from the origin, so the zero position checked on the copy
    // shows that it was placed anew on its object and did not keep the template's offset.
    effect->SetPosition(vec2{500.0f, 500.0f});
    auto pulse = wall.h.Make<CScenario>("Pulse", effect);
    EditFieldText(*wall.m_Game, "Select Effect Panel", SPortraitWall::PathOf(effect));
    wall.Launch();
    // Both rounds are wrong pairs that open with C and close with A. C is thus selected twice and
    // A never comes first, which the checks on both portraits rely on.
    for (int pair = 0; pair < 2; ++pair)
    {
        wall.Tap(wall.m_C);
        wall.Tap(wall.m_A);
    }
    // Counted by hand, since a lookup by name yields a single child and could not tell one effect
    // from two.
    int copies = 0;
    std::shared_ptr<CPanel> copy;
    for (uint32_t i = 0; i < wall.m_C->GetChildCount(); ++i)
        if (wall.m_C->GetChild(i)->GetName() == CMatchMinigame::kSelectEffectName)
        {
            ++copies;
            copy = DynamicCast<CPanel>(wall.m_C->GetChild(i));
        }
    ASSERT_EQ(copies, 1) << "selected in two pairs, one effect";
    EXPECT_EQ(copy->GetPosition(), vec2{});
    ASSERT_EQ(copy->GetChildCount(), 1u);
    EXPECT_TRUE(DynamicCast<CScenario>(copy->GetChild(0))->IsPlaying());
    EXPECT_FALSE(pulse->IsPlaying()) << "the template stays still";
    EXPECT_EQ(wall.m_A->FindChild(CMatchMinigame::kSelectEffectName), nullptr) << "only first taps show it";
}

TEST(Match, NothingIsClickableWithoutARootOrARunningGameAndSkipStillEnds)
{
    SPortraitWall wall;
    wall.Tap(wall.m_A);
    EXPECT_EQ(wall.m_Game->GetSelected(), nullptr) << "not running";
    EditFieldText(*wall.m_Game, "Objects Root", "");
    wall.Launch();
    wall.Tap(wall.m_A);
    wall.Tap(wall.m_B);
    EXPECT_EQ(wall.m_Game->GetSelected(), nullptr);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    // The handler is called directly with a sender that is no widget, something a tap cannot
    // produce. It must leave the selection empty.
    SEventCallInfo stranger{wall.h.Make<CScenario>("NotAWidget")};
    wall.m_Game->ObjectSelected(stranger);
    EXPECT_EQ(wall.m_Game->GetSelected(), nullptr);
    // Skipping needs neither a root nor a pair: the running game still sends its one OnFinished,
    // and WasSkipped tells it apart from a solved one.
    wall.m_Game->InvokeSkip();
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(wall.m_Game->WasSkipped());
}

TEST(Match, AResetClearsAnOpenPairAndASavedOpenPairSurvivesALoad)
{
    std::string saved;
    {
        SPortraitWall wall;
        wall.Launch();
        wall.Tap(wall.m_C);
        wall.m_Game->ResetGame();
        EXPECT_EQ(wall.m_Game->GetSelected(), nullptr);
        EXPECT_EQ(wall.m_Panel->GetPositionAbsolute(), kMatchPanelHidden);
        // A's tap after the reset still selects, so the reset leaves the game running and its
        // portraits clickable. It is this pair, with A open, that goes into the save.
        wall.Tap(wall.m_A);
        saved = SavedText(wall.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CMatchMinigame>(*world->m_Hierarchy, "Portraits");
    ASSERT_NE(game, nullptr);
    auto a = FindObjectNamed<CWidget>(*world->m_Hierarchy, "TwinA");
    // Both pointers come from the loaded world, so the selection was restored to that world's own
    // TwinA.
    EXPECT_EQ(game->GetSelected(), a);
    game->EnterLocation();
    // Entering and launching must keep the loaded selection. If either cleared it, the tap on
    // TwinB would open a new pair and nothing would finish.
    game->LaunchGame();
    FindObjectNamed<CWidget>(*world->m_Hierarchy, "TwinB")->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "the loaded pair closes on its partner";
}
} // namespace Tovra::Test
