// The hint system: the request with its reports and events, nothing found, the recharge by difficulty and its
// threshold, the cooldown, the hints that never use the button up, a recharge carried over a location change
// and over a load, the old recharge scenario upgraded, the button shown and hidden, the searches offered to
// the travel map and the fast-forward.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Animation/CAnimation.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/HUD/HintRandom.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/Project/CProject_FastForward.h"
#include "core/Source/Widgets/CButton.h"
#include "tests/hints/HintsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A hint system with a button and a recharge animation, fields set as content sets them.
struct SButtonRig
{
    explicit SButtonRig(SHintsWorld& w, const std::function<void(CHintSystem&)>& more = {})
    {
        button = w.Make<CButton>("HintButton");
        recharge = w.MakeAnimation("Recharge");
        hints = w.MakeHintSystem(
            [&](CHintSystem& system)
            {
                EditField(system, "Hint button", RefOf(*button));
                EditField(system, "Recharge hint animation", RefOf(*recharge));
                EditField(system, "Hint load time", "3");
                if (more)
                    more(system);
            });
        for (const char* list : {"Hint used up", "Hint invoked", "Hint loading finished"})
            w.Make<CJournalListAction>(std::string(list) + "_Journal", hints)->m_List = list;
        HintsJournal().clear();
    }

    std::shared_ptr<CButton> button;
    std::shared_ptr<CAnimation> recharge;
    std::shared_ptr<CHintSystem> hints;
};
} // namespace

// A request that finds a move presents it and reports it: the achievement (hint, use), the sound, the trigger
// and the list "Hint invoked", the analytics and the "usehint" record; the button then recharges, firing
// "Hint used up", and takes clicks again when the animation ends.
TEST(HintSystem, ARequestReportsItsHintAndTheButtonRecharges)
{
    SHintsWorld w;
    SButtonRig rig(w);
    auto lever = w.MakeClickable("Lever");
    auto ear = w.Make<CJournalTriggerEar>("Ear");
    ASSERT_TRUE(rig.hints->ConnectTriggerTo("Hint invoked", ear.get(), "Heard"));
    EXPECT_EQ(CHintSystem::GetInstance(), rig.hints);

    rig.button->FireClickEvents(0, vec2{0.0f, 0.0f});
    std::vector<std::string> heard;
    for (const std::string& line : HintsJournal())
    {
        if (line.find("Button_") == std::string::npos)
            heard.push_back(line);
    }
    EXPECT_EQ(heard,
              (std::vector<std::string>{"actions Hint used up", "analytics hint",
                                        "usehint " + lever->GetPath() + " 1", "achievement 6 category 6",
                                        "sound Hint_Invoking", "trigger heard", "actions Hint invoked"}));
    ASSERT_EQ(rig.hints->GetFoundHints().size(), 1u);
    EXPECT_EQ(rig.hints->GetFoundHints()[0]->m_Target, lever);
    EXPECT_TRUE(rig.recharge->IsPlaying());
    EXPECT_FLOAT_EQ(rig.recharge->GetDuration(), 3.0f);
    EXPECT_FALSE(rig.button->IsInputEnabled());

    // While it recharges a click does nothing.
    HintsJournal().clear();
    rig.hints->ShowHint();
    EXPECT_TRUE(HintsJournal().empty());

    // The animation's end gives the button back.
    for (int frame = 0; frame < 40 && rig.recharge->IsPlaying(); ++frame)
        w.h.m_Hierarchy->Update(0.1f);
    EXPECT_FALSE(rig.recharge->IsPlaying());
    EXPECT_TRUE(rig.button->IsInputEnabled());
    EXPECT_EQ(HintsJournalLines("actions Hint loading"),
              (std::vector<std::string>{"actions Hint loading finished"}));

    // Disabled, the system answers no click.
    rig.hints->Disable();
    HintsJournal().clear();
    rig.hints->ShowHint();
    EXPECT_TRUE(HintsJournal().empty());
}

// Nothing to find: the error line, no sound, no events, and the button stays usable.
TEST(HintSystem, NothingFoundLogsAndLeavesTheButtonAlone)
{
    SHintsWorld w;
    SButtonRig rig(w);
    CCapturedLog log;
    rig.hints->ShowHint();
    EXPECT_TRUE(log.HasLine("Didn't find any hint!"));
    EXPECT_TRUE(HintsJournal().empty());
    EXPECT_TRUE(rig.button->IsInputEnabled());
    EXPECT_FALSE(rig.recharge->IsPlaying());
}

// The recharge time by the player: the cheat profile 0.05, advanced 2.5, expert 5 (difficulties 2 and 3),
// others the load time, and a load time of 0 or less 0.001.
TEST(HintSystem, TheRechargeTimeFollowsTheDifficulty)
{
    struct SRow
    {
        const char* m_Player;
        int32_t m_Difficulty;
        const char* m_LoadTime;
        float m_Expected;
    };
    const SRow rows[] = {
        {"zewpok", 1, "3", 0.05f},  {"Player", 1, "3", 2.5f},    {"Player", 2, "3", 5.0f},
        {"Player", 3, "3", 5.0f},   {"Player", 0, "3", 3.0f},    {"Player", 7, "3", 3.0f},
        {"Player", 0, "0", 0.001f}, {"Player", 0, "-4", 0.001f},
    };
    for (const SRow& row : rows)
    {
        SHintsWorld w;
        w.SetDifficulty(row.m_Difficulty, row.m_Player);
        auto hints = w.MakeHintSystem([&](CHintSystem& system)
                                      { EditField(system, "Hint load time", row.m_LoadTime); });
        EXPECT_FLOAT_EQ(hints->GetRechargeDuration(), row.m_Expected)
            << row.m_Player << " " << row.m_Difficulty;
    }
}

// A hint that uses the button up while the recharge takes under 0.1 s neither recharges nor starts the
// cooldown: the next click is served at once.
TEST(HintSystem, ARechargeTooShortToShowLeavesTheButtonUsable)
{
    SHintsWorld w;
    w.SetDifficulty(1, "zewpok");
    SButtonRig rig(w, [](CHintSystem& system) { EditField(system, "Min Hint Cooldown", "1"); });
    w.MakeClickable("Lever");
    w.SetPlaySeconds(10.0f);
    rig.hints->ShowHint();
    EXPECT_FALSE(rig.recharge->IsPlaying());
    EXPECT_TRUE(rig.button->IsInputEnabled());
    HintsJournal().clear();
    rig.hints->ShowHint();
    EXPECT_EQ(HintsJournalLines("usehint").size(), 1u) << "served: no cooldown started";
}

// Two clicks within the cooldown, the first not using the button up: the second shows nothing but still
// sounds and fires its events; once the cooldown has passed it is served.
TEST(HintSystem, AClickWithinTheCooldownShowsNothingButStillSounds)
{
    SHintsWorld w;
    SButtonRig rig(w, [](CHintSystem& system) { EditField(system, "Min Hint Cooldown", "1"); });
    // A door hint does not use the button up.
    SHintsWorld::SLocation library = w.MakeLocation("Library");
    w.MakeSwitcher<CLocationSwitcher>("ToLibrary", library.m_Node);
    w.AddProgress(library.Make<CActiveElement>("Book"), "OnUse");
    w.SetPlaySeconds(5.0f);
    rig.hints->ShowHint();
    EXPECT_EQ(HintsJournalLines("usehint").size(), 1u);
    EXPECT_FALSE(rig.recharge->IsPlaying()) << "a door hint never uses the button up";
    HintsJournal().clear();
    w.SetPlaySeconds(5.5f);
    rig.hints->ShowHint();
    EXPECT_TRUE(HintsJournalLines("usehint").empty());
    EXPECT_EQ(HintsJournalLines("sound"), (std::vector<std::string>{"sound Hint_Invoking"}));
    EXPECT_EQ(HintsJournalLines("actions Hint invoked").size(), 1u);
    HintsJournal().clear();
    w.SetPlaySeconds(6.5f);
    rig.hints->ShowHint();
    EXPECT_EQ(HintsJournalLines("usehint").size(), 1u);
}

// Which hints use the button up: a door and a close-zoom never, a minigame only when it says so (minigames
// do not), a click when its object says so, and nothing while a tutorial shows.
TEST(HintSystem, OnlyTheRightKindsOfHintUseTheButtonUp)
{
    {
        SHintsWorld w;
        SButtonRig rig(w);
        w.Make<CBaseMinigame>("Clock")->LaunchGame();
        rig.hints->ShowHint();
        ASSERT_EQ(rig.hints->GetFoundHints().size(), 1u);
        EXPECT_EQ(rig.hints->GetFoundHints()[0]->m_Kind, kHintMinigame);
        EXPECT_FALSE(rig.recharge->IsPlaying());
        EXPECT_EQ(HintsJournalLines("usehint"),
                  (std::vector<std::string>{"usehint " +
                                            rig.hints->GetFoundHints()[0]->m_Minigame->GetPath() + " 0"}));
    }
    {
        SHintsWorld w;
        SButtonRig rig(w);
        w.MakeClickable("Lever");
        auto tutorial = w.Make<CTutorialObject>("Tutorial");
        tutorial->ActivateTutorial();
        rig.hints->ShowHint();
        EXPECT_FALSE(rig.recharge->IsPlaying()) << "a hint asked while a tutorial guides is free";
        tutorial->DeactivateTutorial();
    }
}

// A recharge interrupted by leaving the location goes on from where it stood when the next one is entered.
TEST(HintSystem, ARechargeResumesAtItsTimeOnLeave)
{
    SHintsWorld w;
    SButtonRig rig(w);
    w.MakeClickable("Lever");
    rig.hints->ShowHint();
    ASSERT_TRUE(rig.recharge->IsPlaying());
    for (int frame = 0; frame < 12; ++frame)
        w.h.m_Hierarchy->Update(0.1f);
    rig.hints->LeaveLocation();
    const float left = rig.recharge->GetTime();
    EXPECT_NEAR(left, 1.2f, 0.11f);
    rig.recharge->Stop();
    rig.button->SetNoInput(false);
    rig.hints->EnterLocation();
    EXPECT_TRUE(rig.recharge->IsPlaying());
    EXPECT_FLOAT_EQ(rig.recharge->GetTime(), left);
    EXPECT_FALSE(rig.button->IsInputEnabled());
    EXPECT_TRUE(HintsJournalLines("actions Hint used up").size() == 1u)
        << "only the first recharge used it up";
}

// A button saved without input was left mid-recharge: at the load the recharge ends at once and gives the
// input back.
TEST(HintSystem, AButtonSavedWithoutInputRechargesAtOnceOnLoad)
{
    SHintsWorld w;
    auto button = w.Make<CButton>("HintButton");
    button->SetNoInput(true);
    auto recharge = w.MakeAnimation("Recharge");
    auto hints = w.MakeHintSystem(
        [&](CHintSystem& system)
        {
            EditField(system, "Hint button", RefOf(*button));
            EditField(system, "Recharge hint animation", RefOf(*recharge));
            EditField(system, "Hint load time", "3");
        });
    EXPECT_TRUE(button->IsInputEnabled());
    EXPECT_FALSE(recharge->IsPlaying());
    EXPECT_TRUE(recharge->IsFastForwardExcluded()) << "the fast-forward does not end a recharge";
    (void)hints;
}

// Old content that names only a recharge scenario gets an animation for it at its first load; one that has
// both keeps them and says why.
TEST(HintSystem, AnOldRechargeScenarioBecomesAnAnimation)
{
    SHintsWorld w;
    auto holder = w.Make<CHierarchyObject>("Holder");
    auto scenario = w.Make<CScenario>("Load", holder);
    auto hints = w.MakeHintSystem([&](CHintSystem& system)
                                  { EditField(system, "Recharge hint scenario", RefOf(*scenario)); });
    std::shared_ptr<CAnimation> animation = hints->GetRechargeAnimation();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->GetName(), "Load_Animation");
    EXPECT_EQ(animation->GetParent(), holder);

    SHintsWorld both;
    auto existing = both.MakeAnimation("Existing");
    auto old = both.Make<CScenario>("Old");
    CCapturedLog log;
    auto kept = both.MakeHintSystem(
        [&](CHintSystem& system)
        {
            EditField(system, "Recharge hint animation", RefOf(*existing));
            EditField(system, "Recharge hint scenario", RefOf(*old));
        });
    EXPECT_TRUE(log.HasLine("HUD: Cannot convert Hint Load Scenario to animation. Skip Hint Load animation "
                            "already exists."));
    EXPECT_EQ(kept->GetRechargeAnimation(), existing);
}

// Hiding the button pauses its recharge; showing it again resumes it.
TEST(HintSystem, HidingTheButtonPausesItsRecharge)
{
    SHintsWorld w;
    SButtonRig rig(w);
    w.MakeClickable("Lever");
    rig.hints->ShowHint();
    ASSERT_TRUE(rig.recharge->IsPlaying());
    rig.hints->ShowHintButton(false);
    EXPECT_TRUE(rig.recharge->IsPaused());
    rig.hints->ShowHintButton(true);
    EXPECT_FALSE(rig.recharge->IsPaused());
}

// The travel map's question never suggests closing a zoom and writes no "Found hint" line; the seeded search
// gives the same hint twice for the same seed.
TEST(HintSystem, HasHintInAndTheSeededSearch)
{
    SHintsWorld w;
    auto hints = w.MakeHintSystem();
    SHintsWorld::SLocation library = w.MakeLocation("Library");
    EXPECT_FALSE(hints->HasHintIn(library.m_Hierarchy));
    w.AddProgress(library.Make<CActiveElement>("Book"), "OnUse");
    CCapturedLog log;
    EXPECT_TRUE(hints->HasHintIn(library.m_Hierarchy));
    EXPECT_EQ(log.Count("Found "), 0);
    EXPECT_FALSE(hints->HasHintIn(nullptr));

    for (const char* name : {"A", "B", "C", "D", "E"})
        w.MakeClickable(name);
    SetHintRandomSeed(1234);
    HintList first;
    ASSERT_TRUE(hints->SearchHintWithCustomSeed(first));
    EXPECT_TRUE(log.HasLine("Searching for hint with 1234 seed"));
    SetHintRandomSeed(1234);
    HintList second;
    ASSERT_TRUE(hints->SearchHintWithCustomSeed(second));
    EXPECT_EQ(first.back()->m_Target, second.back()->m_Target);
    EXPECT_FALSE(IsHintRandomCustomSeed());
}

// The project's fast-forward step carries out the hint the system finds, as the player would.
TEST(HintSystem, TheFastForwardStepCarriesOutTheFoundHint)
{
    SHintsWorld w;
    auto hud = w.Make<CHUD>("HUD");
    hud->OnLoad();
    auto hints = w.MakeHintSystem();
    std::shared_ptr<IFastForwardHints> installed = CProject::GetFastForwardHints();
    ASSERT_TRUE(installed);
    EXPECT_TRUE(installed->IsHudActive());
    auto lever = w.Make<CActiveElement>("Lever");
    auto action = w.AddProgress(lever, "OnUse");
    HintList found;
    ASSERT_TRUE(installed->SearchHints(found, false));
    w.m_Project->ExecuteFastForwardStep(found.back());
    EXPECT_EQ(action->m_RealFirings, 1);
    w.h.m_Hierarchy->DestroyObject(hints);
    EXPECT_FALSE(CProject::GetFastForwardHints()) << "a destroyed system takes its access away";
    EXPECT_FALSE(CHintSystem::GetInstance());
}
} // namespace Tovra::Test
