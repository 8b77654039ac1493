// Launching, resetting and finishing minigames, stage minigames, interactive hidden-object sequences and
// the hidden-object scenes of a location, driven by actions.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CMinigameActions.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/CStageMinigame.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A minigame with a start state of its own.
class CResettablePuzzle : public CBaseMinigame
{
    TV_RTTI_CLASS(CResettablePuzzle, CBaseMinigame)

public:
    // Replaces the base version, which only logs that no reset is implemented. Counting the calls
    // lets the test tell which minigame an action reached.
    void ResetGame() override { ++m_Resets; }
    int m_Resets = 0;
};

TV_RTTI_IMPLEMENT(CResettablePuzzle, 0)

bool CResettablePuzzle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TEST(StartMGAction, LogsAndLaunchesTheNamedMinigame)
{
    SActionsHierarchy h;
    auto minigame = h.Make<CBaseMinigame>("Safe");
    auto started = h.Probe(minigame, "OnStart");
    auto start = h.Make<CStartMGAction>("Start");
    {
        // The inner block ends this capture before the second one below begins, so the two sets of
        // lines stay apart.
        CCapturedLog log;
        EXPECT_FALSE(start->FireAction());
        EXPECT_TRUE(log.Lines().empty()) << "an empty minigame logs nothing";
    }
    EditFieldText(*start, "Minigame", GuidText(*minigame));
    CCapturedLog log;
    EXPECT_TRUE(start->FireAction());
    EXPECT_TRUE(log.HasLine("CStartMGAction::DoFireAction - Safe"));
    EXPECT_TRUE(minigame->IsRunning());
    EXPECT_EQ(started->m_Fired, 1);
    // Firing at a running game still answers true, so the result alone does not tell whether a
    // launch took place. The unchanged OnStart count does.
    EXPECT_TRUE(start->FireAction());
    EXPECT_EQ(started->m_Fired, 1) << "a running game does not start again";
}

TEST(ResetMGAction, FallsBackToTheOwningMinigame)
{
    SActionsHierarchy h;
    auto owner = h.Make<CResettablePuzzle>("Owner");
    auto named = h.Make<CResettablePuzzle>("Named");
    auto plainGame = h.Make<CGameObject>("Plain");
    // The action is a child of the minigame, and with an empty "Minigame" field it resets that
    // parent.
    auto reset = h.Make<CResetMGAction>("Reset", owner);
    EXPECT_TRUE(reset->FireAction());
    EXPECT_EQ(owner->m_Resets, 1);
    EditFieldText(*reset, "Minigame", GuidText(*named));
    EXPECT_TRUE(reset->FireAction());
    EXPECT_EQ(named->m_Resets, 1);
    // A reference to an object that is not a minigame is treated like an empty field. The owner's
    // count goes from 1 to 2, and the named puzzle is no longer involved.
    EditFieldText(*reset, "Minigame", GuidText(*plainGame));
    EXPECT_TRUE(reset->FireAction()) << "not a minigame: the owner";
    EXPECT_EQ(owner->m_Resets, 2);

    auto stray = h.Make<CResetMGAction>("Stray", plainGame);
    EXPECT_FALSE(stray->FireAction()) << "the owner is no minigame";
    auto widget = h.Make<CWidget>("Panel", owner);
    // The parents are Panel and then Owner. The search ends at the widget and does not climb on to
    // the puzzle above it, so the action fails although a minigame is among its ancestors.
    auto buried = h.Make<CResetMGAction>("Buried", widget);
    EXPECT_FALSE(buried->FireAction()) << "a widget comes before any logic object";

    auto base = h.Make<CBaseMinigame>("Base");
    auto baseReset = h.Make<CResetMGAction>("BaseReset", base);
    CCapturedLog log;
    // The base class only logs a line when reset, yet the action answers true: success means that
    // a minigame was found and called, not that its state changed.
    EXPECT_TRUE(baseReset->FireAction());
    EXPECT_TRUE(log.HasLine("Reset function not implemented in this minigame"));
}

TEST(FinishMinigameAction, FinishesARunningGameAndNeverFails)
{
    SActionsHierarchy h;
    SDryRunReset dry;
    auto minigame = h.Make<CBaseMinigame>("Safe");
    auto finished = h.Probe(minigame, "OnFinished");
    auto finish = h.Make<CFinishMinigameAction>("Finish");
    // This action answers true in every case below: empty, idle, running and destroyed target. The
    // effect has to be read from the minigame itself.
    EXPECT_TRUE(finish->FireAction()) << "empty target";
    EXPECT_FALSE(finish->IsGameProgressionAction());
    EditFieldText(*finish, "Target", GuidText(*minigame));
    // The answer follows the reference: false while empty, true once it names a live minigame,
    // whether or not that runs, and false again after the target is destroyed.
    EXPECT_TRUE(finish->IsGameProgressionAction());
    EXPECT_TRUE(finish->FireAction());
    EXPECT_FALSE(minigame->IsFinished()) << "not running";
    minigame->LaunchGame();
    EXPECT_TRUE(finish->FireAction());
    EXPECT_TRUE(minigame->IsFinished());
    EXPECT_EQ(finished->m_Fired, 1);
    // The field still names the destroyed minigame, which makes it a dangling reference rather
    // than an empty one.
    h->DestroyObject(minigame);
    EXPECT_TRUE(finish->FireAction()) << "dangling target";
    EXPECT_FALSE(finish->IsGameProgressionAction());
}

TEST(StartNextMgStageAction, StartsStagesInTurnAndLogsWhenNoneCanStart)
{
    SActionsHierarchy h;
    auto stages = h.Make<CStageMinigame>("Stages");
    auto first = h.Make<CBaseMinigame>("First", stages);
    auto second = h.Make<CBaseMinigame>("Second", stages);
    // The order of the AddStage calls is the order in which the stages are started.
    stages->AddStage(first);
    stages->AddStage(second);
    auto next = h.Make<CStartNextMgStageAction>("Next");
    EXPECT_FALSE(next->FireAction());
    EXPECT_FALSE(next->IsGameProgressionAction());
    EditFieldText(*next, "Stage minigame", GuidText(*stages));
    // Built once from the path of the stage minigame, as the same line is expected in three
    // situations: not yet launched, a stage still running, and already finished.
    const std::string failure = "Failed to launch another minigame stage: " + stages->GetPath();
    {
        CCapturedLog log;
        EXPECT_FALSE(next->FireAction()) << "not running";
        EXPECT_TRUE(log.HasLine(failure));
        EXPECT_EQ(log.CountLetter('e'), 1);
    }
    // The launch starts the first stage; with "Autostart next stage" off the next one waits for the action.
    EditFieldText(*stages, "Autostart next stage", "0");
    stages->LaunchGame();
    EXPECT_TRUE(first->IsRunning());
    {
        CCapturedLog log;
        EXPECT_FALSE(next->FireAction()) << "a stage runs";
        EXPECT_TRUE(log.HasLine(failure));
    }
    // Finishing the first stage leaves the second idle, because automatic starting is off. This is
    // the one state in the test where the action can succeed.
    first->FinishGame();
    EXPECT_FALSE(second->IsRunning());
    EXPECT_TRUE(next->FireAction());
    EXPECT_TRUE(second->IsRunning());
    // No further action is needed here: the end of the last stage finishes the whole stage
    // minigame, so the action below has nothing left to start.
    second->FinishGame();
    EXPECT_TRUE(stages->IsFinished()) << "the last stage finishes the stage minigame";
    CCapturedLog log;
    EXPECT_FALSE(next->FireAction()) << "finished";
    EXPECT_TRUE(log.HasLine(failure));
    EXPECT_TRUE(next->IsGameProgressionAction()) << "the answer depends on the reference only";
}

TEST(IHOSInstanceActions, StartOnceAndFinishInstanceOrInventory)
{
    SActionsHierarchy h;
    // The start action is never told about this inventory. Starting the instance makes it the
    // current one there, and the finish action relies on that link later.
    auto inventory = h.Make<CIHOSInventory>("IHOSBag");
    auto instance = h.Make<CIHOSInstance>("Sequence");
    auto started = h.Probe(instance, "OnStarted");
    auto finished = h.Probe(instance, "OnFinished");
    auto start = h.Make<CStartIHOSInstanceAction>("Start");
    EXPECT_FALSE(start->FireAction());
    EditFieldText(*start, "Instance", GuidText(*instance));
    EXPECT_TRUE(start->FireAction());
    EXPECT_EQ(started->m_Fired, 1);
    EXPECT_EQ(inventory->GetCurrentInstance(), instance);
    EXPECT_FALSE(start->FireAction()) << "already started";

    auto finish = h.Make<CFinishIHOSInstanceAction>("Finish");
    // The "Instance" field also accepts an inventory. The finish then goes to the instance it
    // currently shows, which is the one started above.
    EditFieldText(*finish, "Instance", GuidText(*inventory));
    EXPECT_TRUE(finish->FireAction());
    EXPECT_EQ(finished->m_Fired, 1);
    EXPECT_TRUE(instance->IsFinished());
    EXPECT_EQ(inventory->GetCurrentInstance(), nullptr);
    EXPECT_FALSE(inventory->IsVisible());
    EXPECT_TRUE(finish->FireAction()) << "an inventory showing no instance: done, nothing changes";
    EXPECT_EQ(finished->m_Fired, 1);
    EXPECT_FALSE(start->FireAction()) << "finished";

    // This instance was never started, yet the finish action completes it. Only an object that is
    // neither an instance nor an inventory makes the action fail, as the plain widget shows below.
    auto other = h.Make<CIHOSInstance>("Other");
    EditFieldText(*finish, "Instance", GuidText(*other));
    EXPECT_TRUE(finish->FireAction());
    EXPECT_TRUE(other->IsFinished());
    EditFieldText(*finish, "Instance", GuidText(*h.Make<CWidget>("Plain")));
    EXPECT_FALSE(finish->FireAction());
}

TEST(ResetHoInstancesAction, ResetsTheScenesOfItsOwnHierarchy)
{
    SActionsHierarchy h;
    // A second, separate hierarchy, so that the test can show the reset does not reach beyond the
    // one that holds the action.
    SActionsHierarchy elsewhere;
    auto reset = h.Make<CResetHoInstancesAction>("Reset");
    EXPECT_FALSE(reset->FireAction()) << "no hidden-object scene here";

    auto idle = h.Make<CHOInstance>("Idle");
    auto playing = h.Make<CHOInstance>("Playing");
    auto foreign = elsewhere.Make<CHOInstance>("Foreign");
    // All three scenes begin with 3 found items, so any value other than 3 afterwards shows that a
    // reset took place.
    for (const auto& scene : {idle, playing, foreign})
        scene->SetCounts(3, 5);
    h.Make<CHOInventory>("Inventory");
    playing->StartHoGame();
    ASSERT_TRUE(playing->IsRunning());
    EXPECT_TRUE(reset->FireAction());
    // One firing has three outcomes: the idle scene drops from 3 to 0 at once, the playing one
    // keeps its 3 and marks the reset as pending, and the foreign one keeps its 3 untouched.
    EXPECT_EQ(idle->GetFoundItems(), 0);
    EXPECT_EQ(playing->GetFoundItems(), 3) << "a scene in play only notes the reset";
    EXPECT_TRUE(playing->IsResetPending());
    EXPECT_EQ(foreign->GetFoundItems(), 3);
}
} // namespace Tovra::Test
