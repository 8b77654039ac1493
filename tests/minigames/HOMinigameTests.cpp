// The hidden-object minigame base as its scene drives it: its record, a new and a loaded game, the launch,
// pausing and resuming with their scenarios, the found-item flight and the achievement events, leaving the
// location, the win handed back to the scene, the hint screen, the reported play time, finish and skip.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Source/HierarchyAndObjects/Interfaces/IAchievementSink.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Minigames/MinigamesPart1/CHOMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
// A board over the base, as the mahjong and match-many boards are: it adds nothing.
class CHOTestBoard : public CHOMinigame
{
    TV_RTTI_CLASS(CHOTestBoard, CHOMinigame)
};
TV_RTTI_IMPLEMENT(CHOTestBoard, 0)
bool CHOTestBoard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// An HO inventory that runs its scene while the test says so, and writes its list's show and hide into the
// journal ("list shown", "list hidden").
class CHOTestInventory : public CHOInventory
{
    TV_RTTI_CLASS(CHOTestInventory, CHOInventory)

public:
    bool IsActive() const override { return m_Running; }
    void Open() override { MinigameJournal().push_back("list shown"); }
    void Close() override { MinigameJournal().push_back("list hidden"); }

    bool m_Running = true;
};
TV_RTTI_IMPLEMENT(CHOTestInventory, 0)
bool CHOTestInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A scenario that plays until the test ends it, and writes "scenario <name>" into the journal when played.
class CHOTestScenario : public CScenario
{
    TV_RTTI_CLASS(CHOTestScenario, CScenario)

public:
    void Play() override
    {
        m_Playing = true;
        MinigameJournal().push_back("scenario " + GetName());
    }
    bool IsPlaying() const override { return m_Playing; }
    void End() { m_Playing = false; }

    bool m_Playing = false;
};
TV_RTTI_IMPLEMENT(CHOTestScenario, 0)
bool CHOTestScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// The minigame achievement events as "<event>[+attribute] <context name or -> timed|untimed"; the others go
// to the journal as "achievement <event>[+attribute] category <n>".
class CHOAchievementLog final : public IAchievementSink
{
public:
    void Notify(const SAchievementEvent& event) override
    {
        std::string line = EAchievementEvent::ToString(event.Event);
        if (event.Attribute != EAchievementEventAttribute::None)
            line += "+" + std::to_string(event.Attribute);
        if (event.Category != CBaseMinigame::kAchievementCategory)
        {
            MinigameJournal().push_back("achievement " + line + " category " + std::to_string(event.Category));
            return;
        }
        const auto* subject = dynamic_cast<const CHierarchyObject*>(event.Subject.get());
        line += subject != nullptr ? " " + subject->GetName() : std::string(" -");
        line += event.HasTime ? " timed" : " untimed";
        m_Lines.push_back(line);
    }
    void ProcessQueue() override {}
    void SaveAchievements() override {}
    bool IsEnabled() const override { return true; }
    void SetContainer(const std::shared_ptr<CAchievementContainer>&) override {}
    std::shared_ptr<CAchievementContainer> GetContainer() const override { return {}; }

    std::vector<std::string> Take() { return std::exchange(m_Lines, {}); }

    std::vector<std::string> m_Lines;
};

// A board in a running scene "Desk" of a test inventory, its events and the inventory's end heard.
struct SHOBoard
{
    explicit SHOBoard(bool inventory = true)
    {
        h.m_Project->m_Achievements = m_Events;
        h.Hear(m_Board, {"OnStart", "OnFinished", "OnSkipped", "OnShowHint"});
        if (!inventory)
        {
            m_Inventory->m_Running = false;
            return;
        }
        m_Inventory->StartHoGame(m_Scene);
        h.HearLists(m_Inventory, {"OnHoFinished"});
        MinigameJournal().clear();
        m_Events->Take();
    }
    std::shared_ptr<CHOTestScenario> Scenario(const std::string& name)
    {
        return h.Make<CHOTestScenario>(name, m_Board);
    }
    // The scene switching to its game the first time: the launch, then the resume.
    void Launch()
    {
        m_Board->LaunchGame();
        m_Board->SetPaused(false);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Board->Update(1.0f / 60.0f);
    }
    size_t SceneEnds() const { return JournalLines("actions OnHoFinished").size(); }

    SMinigameWorld h;
    std::shared_ptr<CHOAchievementLog> m_Events = std::make_shared<CHOAchievementLog>();
    std::shared_ptr<CHOTestInventory> m_Inventory = h.Make<CHOTestInventory>("Inventory");
    std::shared_ptr<CHOInstance> m_Scene = h.Make<CHOInstance>("Desk");
    std::shared_ptr<CHOTestBoard> m_Board = h.Make<CHOTestBoard>("Board");
};

using Lines = std::vector<std::string>;
} // namespace

// ---- The record, a new game and a loaded one -------------------------------------------------------------

TEST(HOMinigame, IsRegisteredHiddenWithItsElevenFieldsFourOfThemStateAndSendsNoReporterRecords)
{
    const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact("CHOMinigame"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetClassFlags(), kClassHiddenInList);
    ASSERT_NE(type->GetBaseClass(), nullptr);
    EXPECT_EQ(type->GetBaseClass()->GetName(), "CBaseMinigame");
    struct SField
    {
        const char* name;
        bool state;
    };
    const SField expected[] = {{"Activate scenario", false},   {"Deactivate scenario", false},
                               {"Win game scenario", false},   {"Start game scenario", false},
                               {"loaded_from_save", true},     {"Was Paused On Leave", true},
                               {"is_paused", true},            {"start_scenario_played", true},
                               {"Hint screen", false},         {"Show HO visuals", false},
                               {"is_mg_active", false}};
    const auto& own = type->GetOwnFields();
    ASSERT_EQ(own.size(), std::size(expected));
    for (size_t i = 0; i < own.size(); ++i)
    {
        EXPECT_EQ(own[i]->GetName(), expected[i].name) << i;
        EXPECT_EQ((own[i]->GetFlags() & kFieldReadOnly) != 0, expected[i].state) << expected[i].name;
    }

    SHOBoard game;
    EXPECT_FALSE(game.m_Board->AreEventReportsEnabled());
    EXPECT_TRUE(game.m_Board->IsReplacementStyle());
    game.Launch();
    game.m_Board->SetPaused(true);
    EXPECT_TRUE(JournalLines("reporter").empty()) << "the scene reports for its game";
}

TEST(HOMinigame, ANewGameLeavesTheHUDAloneOneReadFromAFileAsTheFileSays)
{
    SMinigameWorld h;
    auto made = h.Make<CHOTestBoard>("Board");
    EXPECT_TRUE(made->IsDontTouchHUD());
    made->SetDontTouchHUD(false);
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(h));
    auto board = FindObjectNamed<CHOTestBoard>(*loaded->m_Hierarchy, "Board");
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->IsDontTouchHUD());
}

TEST(HOMinigame, ItsFirstLoadForPlayStartsItPausedASavedGameKeepsItsOwnValue)
{
    SMinigameWorld h;
    h.Make<CHOTestBoard>("Board");
    const std::string location = SavedText(h);

    std::unique_ptr<SMinigameWorld> first = LoadedWorld(location);
    auto board = FindObjectNamed<CHOTestBoard>(*first->m_Hierarchy, "Board");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->IsLoadedFromSave());
    EXPECT_TRUE(board->IsMinigamePaused());
    EXPECT_TRUE(board->IsSuspended());

    board->LaunchGame();
    board->SetPaused(false);
    std::unique_ptr<SMinigameWorld> saved = LoadedWorld(SavedText(*first));
    auto restored = FindObjectNamed<CHOTestBoard>(*saved->m_Hierarchy, "Board");
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->IsLoadedFromSave());
    EXPECT_FALSE(restored->IsMinigamePaused()) << "a saved running game is not paused again";

    SMinigameHierarchy editor(true);
    editor->LoadHierarchyFromNode(ParseXmlText(location), true, nullptr);
    auto edited = FindObjectNamed<CHOTestBoard>(*editor.m_Hierarchy, "Board");
    ASSERT_NE(edited, nullptr);
    EXPECT_FALSE(edited->IsLoadedFromSave()) << "opening it for editing is no load for play";
    EXPECT_FALSE(edited->IsMinigamePaused());
}

// ---- Launch, pause and resume ----------------------------------------------------------------------------

TEST(HOMinigame, TheLaunchShowsTheGameHidesTheListAndOpensItsEventsOnceWithTheSceneAsContext)
{
    SHOBoard game;
    game.Launch();
    EXPECT_TRUE(game.m_Board->IsInteractive());
    EXPECT_TRUE(game.m_Board->IsVisible());
    EXPECT_FALSE(game.m_Board->IsSuspended());
    EXPECT_TRUE(game.m_Board->IsStartScenarioPlayed()) << "no start scenario to wait for";
    EXPECT_EQ(JournalLines("list"), (Lines{"list hidden", "list hidden"}));
    EXPECT_EQ(game.m_Events->Take(), (Lines{"Enter Desk untimed", "Start Desk untimed"}));
    EXPECT_EQ(JournalLines("actions OnStart").size(), 1u);
}

TEST(HOMinigame, PausingPlaysTheDeactivateScenarioOnlyWhenBothAreSetElseHidesAtOnce)
{
    struct SCase
    {
        const char* what;
        bool activate;
        bool deactivate;
        bool playsDeactivate;
    };
    const SCase cases[] = {
        {"both", true, true, true},
        {"only deactivate", false, true, false},
        {"only activate", true, false, false},
        {"neither", false, false, false},
    };
    for (const SCase& row : cases)
    {
        SHOBoard game;
        if (row.activate)
            game.m_Board->SetActivateScenario(game.Scenario("Activate"));
        if (row.deactivate)
            game.m_Board->SetDeactivateScenario(game.Scenario("Deactivate"));
        game.Launch();
        EXPECT_EQ(JournalLines("scenario"), row.playsDeactivate ? Lines{"scenario Activate"} : Lines{})
            << row.what << ": with no start scenario the first resume is an activation";
        MinigameJournal().clear();
        game.m_Board->SetPaused(true);
        EXPECT_EQ(JournalLines("scenario").size(), row.playsDeactivate ? 1u : 0u) << row.what;
        EXPECT_EQ(game.m_Board->IsVisible(), row.playsDeactivate) << row.what << ": the scenario hides it";
        EXPECT_EQ(JournalLines("list"), (Lines{"list shown"})) << row.what;
        EXPECT_EQ(game.m_Events->Take(), (Lines{"Enter Desk untimed", "Start Desk untimed",
                                                "Finish+768 Desk untimed", "Leave Desk untimed"}))
            << row.what;

        MinigameJournal().clear();
        game.m_Board->SetPaused(false);
        EXPECT_TRUE(game.m_Board->IsVisible()) << row.what;
        EXPECT_EQ(JournalLines("scenario"), row.playsDeactivate ? Lines{"scenario Activate"} : Lines{})
            << row.what;
        EXPECT_EQ(game.m_Events->Take(), (Lines{"Enter Desk untimed", "Start Desk untimed"})) << row.what;
    }
}

TEST(HOMinigame, ASecondPauseReportsNothingAndTheFlightFollowsThePauseUnlessHOVisualsShow)
{
    for (bool visuals : {false, true})
    {
        SHOBoard game;
        EditFieldText(*game.m_Board, "Show HO visuals", visuals ? "1" : "0");
        game.m_Inventory->SetShowVisualsOnHoItemFound(false);
        game.Launch();
        EXPECT_FALSE(game.m_Inventory->ShowsVisualsOnHoItemFound()) << visuals;
        game.m_Board->SetPaused(true);
        EXPECT_EQ(game.m_Inventory->ShowsVisualsOnHoItemFound(), !visuals) << "flights on while the scene plays";
        game.m_Inventory->SetShowVisualsOnHoItemFound(true);
        game.m_Board->SetPaused(false);
        EXPECT_EQ(game.m_Inventory->ShowsVisualsOnHoItemFound(), visuals) << "off while the game plays";
        game.m_Board->SetPaused(true);
        game.m_Events->Take();
        game.m_Board->SetPaused(true);
        EXPECT_TRUE(game.m_Events->Take().empty()) << visuals;
    }
}

TEST(HOMinigame, ResumesReplayTheStartScenarioUntilItCountsAsPlayedThenTheActivateOne)
{
    SHOBoard game;
    game.m_Board->SetStartScenario(game.Scenario("Intro"));
    game.m_Board->SetActivateScenario(game.Scenario("Activate"));
    game.m_Board->SetDeactivateScenario(game.Scenario("Deactivate"));
    game.Launch();
    EXPECT_FALSE(game.m_Board->IsStartScenarioPlayed());
    EXPECT_EQ(JournalLines("scenario"), (Lines{"scenario Intro"}));
    EXPECT_TRUE(game.m_Board->IsSuspended()) << "its scenario holds it";
    for (const char* name : {"Intro", "Activate", "Deactivate"})
        FindObjectNamed<CHOTestScenario>(*game.h.m_Hierarchy, name)->End();
    game.m_Board->SetPaused(true);
    game.m_Board->SetPaused(false);
    EXPECT_EQ(JournalLines("scenario"), (Lines{"scenario Intro", "scenario Deactivate", "scenario Intro"}));

    EditFieldText(*game.m_Board, "start_scenario_played", "1");
    MinigameJournal().clear();
    game.m_Board->SetPaused(true);
    game.m_Board->SetPaused(false);
    EXPECT_EQ(JournalLines("scenario"), (Lines{"scenario Deactivate", "scenario Activate"}));
}

TEST(HOMinigame, LeavingARunningGamePausesItAndMarksItTheNextResumeClearsTheMark)
{
    SHOBoard game;
    game.Launch();
    game.m_Board->OnReplacementLeave();
    EXPECT_TRUE(game.m_Board->IsMinigamePaused());
    EXPECT_TRUE(game.m_Board->WasPausedOnLeave());
    game.m_Board->SetPaused(false);
    EXPECT_FALSE(game.m_Board->WasPausedOnLeave());

    game.m_Board->SetPaused(true);
    game.m_Board->PauseOnLeave();
    EXPECT_FALSE(game.m_Board->WasPausedOnLeave()) << "it was paused already";
    EXPECT_TRUE(game.m_Board->IsMinigamePaused());
}

// Without an active HO inventory (a game outside a running scene) the events go without a context, each
// opening with its closing; the list is left alone.
TEST(HOMinigame, OutsideARunningSceneItsEventsHaveNoContextAndEachOpeningItsClosing)
{
    SHOBoard game(false);
    game.Launch();
    game.m_Board->SetPaused(true);
    game.m_Board->SetPaused(false);
    game.m_Board->WinGame();
    EXPECT_EQ(game.m_Events->Take(),
              (Lines{"Enter - untimed", "Start - untimed", "Finish+768 - untimed", "Leave - untimed",
                     "Enter - untimed", "Start - untimed", "Finish - untimed", "Leave - untimed"}));
    EXPECT_TRUE(JournalLines("list").empty());
    game.Frames(3);
    EXPECT_TRUE(game.m_Board->CanEndReplacement());
}

// ---- The win ---------------------------------------------------------------------------------------------

// Without a win scenario the win lets the scene end itself at once, which it does after asking; the game
// ending it as well would end it twice.
TEST(HOMinigame, AWinWithoutItsScenarioLetsTheSceneEndAndNeverEndsItTwice)
{
    SHOBoard game;
    game.Launch();
    EXPECT_FALSE(game.m_Board->CanEndReplacement());
    game.m_Events->Take();
    game.m_Board->OnReplacementClosed();
    EXPECT_TRUE(game.m_Board->CanEndReplacement());
    EXPECT_EQ(game.m_Events->Take(), (Lines{"Finish Desk untimed", "Leave Desk untimed"}));
    game.Frames(5);
    EXPECT_EQ(game.SceneEnds(), 0u);
    EXPECT_TRUE(game.m_Board->CanEndReplacement());
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    EXPECT_TRUE(JournalLines("sound Minigame_Finishing").empty());
}

TEST(HOMinigame, WithAWinScenarioTheGameEndsTheSceneOnTheFirstUnpausedFrameAfterIt)
{
    struct SCase
    {
        const char* what;
        bool pausedDuringWin;
    };
    for (const SCase& row : {SCase{"running", false}, SCase{"won while paused", true}})
    {
        SHOBoard game;
        auto win = game.Scenario("Win");
        game.m_Board->SetWinScenario(win);
        game.Launch();
        if (row.pausedDuringWin)
            game.m_Board->SetPaused(true);
        game.m_Events->Take();
        game.m_Board->WinGame();
        EXPECT_EQ(JournalLines("scenario"), (Lines{"scenario Win"})) << row.what;
        EXPECT_EQ(game.m_Board->CanEndReplacement(), row.pausedDuringWin) << row.what << ": paused, the scene plays";
        EXPECT_EQ(game.m_Events->Take(),
                  (row.pausedDuringWin ? Lines{} : Lines{"Finish Desk untimed", "Leave Desk untimed"}))
            << row.what;
        game.Frames(3);
        EXPECT_EQ(game.SceneEnds(), 0u) << row.what << ": the scenario plays";
        win->End();
        game.Frames(2);
        if (row.pausedDuringWin)
        {
            EXPECT_EQ(game.SceneEnds(), 0u) << "only after a resume";
            game.m_Board->SetPaused(false);
            game.Frames(2);
        }
        EXPECT_EQ(game.SceneEnds(), 1u) << row.what;
        EXPECT_EQ(JournalLines("achievement Finish+512").size(), 1u) << row.what << ": ended by its game";
        EXPECT_TRUE(game.m_Board->CanEndReplacement()) << row.what;
        EXPECT_FALSE(game.m_Board->IsWinPending()) << row.what;
        EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << row.what;
        EXPECT_TRUE(JournalLines("sound Minigame_Finishing").empty()) << row.what;
    }
}

// ---- Hints, finish and skip ------------------------------------------------------------------------------

TEST(HOMinigame, AHintTogglesTheHintScreenAndTheHintSystemOffersNoMinigameHint)
{
    SHOBoard game;
    auto screen = game.h.Make<CWidget>("HintScreen", game.m_Board);
    screen->SetVisible(false);
    game.Launch();
    EXPECT_FALSE(game.m_Board->IsMinigameHintAvailable());
    EXPECT_TRUE(game.m_Board->IsHintAvailable());
    EXPECT_FALSE(game.m_Board->ShowHint()) << "no hint screen, no hint";
    game.m_Board->SetHintScreen(screen);
    EXPECT_TRUE(game.m_Board->ShowHint());
    EXPECT_TRUE(game.m_Board->IsHintScreenVisible());
    game.m_Board->ShowHint();
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_TRUE(JournalLines("actions OnShowHint").empty());
}

TEST(HOMinigame, AFinishAndASkipGiveTheListBackAndOnlyTheFinishEndsTheGame)
{
    SHOBoard game;
    game.Launch();
    MinigameJournal().clear();
    game.m_Board->InvokeSkip();
    EXPECT_EQ(JournalLines("list"), (Lines{"list shown"}));
    EXPECT_TRUE(game.m_Board->IsInteractive());
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    game.m_Board->FinishGame();
    EXPECT_EQ(JournalLines("list"), (Lines{"list shown", "list shown"}));
    EXPECT_FALSE(game.m_Board->IsInteractive());
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    EXPECT_FALSE(game.m_Board->IsFinished()) << "the scene's finish is the end";
}

TEST(HOMinigame, EnteringItsLocationShowsOrHidesTheListAsTheGameStands)
{
    SHOBoard game;
    game.Launch();
    MinigameJournal().clear();
    game.m_Board->EnterLocation();
    game.m_Board->SetPaused(true);
    MinigameJournal().clear();
    game.m_Board->EnterLocation();
    EXPECT_EQ(JournalLines("list"), (Lines{"list shown"}));
    EXPECT_FALSE(game.m_Board->IsVisible()) << "entering does not show a paused game";
}

// ---- The reported play time ------------------------------------------------------------------------------

TEST(HOMinigame, OnlyTheTimeBetweenAResumeAndAPauseCountsInThePlayTimes)
{
    SProjectWorld world;
    world.m_Project->SetActiveHierarchy(world.h.m_Hierarchy);
    auto board = world.h.Make<CHOTestBoard>("Board");
    world.m_Content->SetPlayTime(1000);
    board->LaunchGame();
    board->SetPaused(false);
    world.m_Content->SetPlayTime(3000);
    board->SetPaused(true);
    EXPECT_EQ(board->UpdateReportedPlayTime(), 2000);
    EXPECT_EQ(board->GetPlayTime(), 2000);
    world.m_Content->SetPlayTime(5000);
    board->SetPaused(true);
    EXPECT_EQ(board->UpdateReportedPlayTime(), 2000) << "a second pause adds nothing";
    EXPECT_EQ(board->GetPlayTime(), 2000);
    board->SetPaused(false);
    world.m_Content->SetPlayTime(5500);
    EXPECT_EQ(board->UpdateReportedPlayTime(), 2500);
    EXPECT_EQ(board->GetPlayTime(), 2500);
    board->WinGame();
    world.m_Content->SetPlayTime(9000);
    EXPECT_EQ(board->GetPlayTime(), 2500) << "the win stops the clock";
}
} // namespace Tovra::Test
