// The conditions on scene objects and widgets, and on the player's progress through scenes, zooms,
// minigames, tutorials, the diary and hidden-object scenes.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Achievements/CCollectible.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Conditions/CompareStatesCondition.h"
#include "core/Source/GameObjects/Conditions/HOPassedCondition.h"
#include "core/Source/GameObjects/Conditions/IsAEInStateCondition.h"
#include "core/Source/GameObjects/Conditions/IsActiveCondition.h"
#include "core/Source/GameObjects/Conditions/IsCheckboxCheckedCondition.h"
#include "core/Source/GameObjects/Conditions/IsCollectibleCollectedCondition.h"
#include "core/Source/GameObjects/Conditions/IsDiaryOpenCondition.h"
#include "core/Source/GameObjects/Conditions/IsDiaryTabOpenCondition.h"
#include "core/Source/GameObjects/Conditions/IsHoItemCollectedCondition.h"
#include "core/Source/GameObjects/Conditions/IsHoItemOnTheListCondition.h"
#include "core/Source/GameObjects/Conditions/IsLocationVisitedCondition.h"
#include "core/Source/GameObjects/Conditions/IsToggledCondition.h"
#include "core/Source/GameObjects/Conditions/IsTutorialActiveCondition.h"
#include "core/Source/GameObjects/Conditions/IsTutorialFinishedCondition.h"
#include "core/Source/GameObjects/Conditions/MinigamePassedCondition.h"
#include "core/Source/GameObjects/Conditions/ObjectiveStateCondition.h"
#include "core/Source/GameObjects/Conditions/SliderPositionCondition.h"
#include "core/Source/GameObjects/Conditions/ZoomCurrentlyOpenCondition.h"
#include "core/Source/GameObjects/Conditions/ZoomFinishedCondition.h"
#include "core/Source/GameObjects/Conditions/ZoomShownCondition.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/GameObjects/Diary/CDiaryTab.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEditorModeListner.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CSlider.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/QuietEditorListener.h"
#include "tests/support/SceneEnvironment.h"

namespace Tovra::Test
{
namespace
{
// Changes the state of scene objects, widgets and progress records step by step and asks the
// conditions again after each change. Targets are handed over through setters, and an unset target
// is probed with Both, which shows whether reversal can still turn the failure into a yes. The
// hidden-object tests also depend on which scene the CHOInventory currently runs, so the inventory
// has to exist before a scene is started. Log captures are opened just before the evaluations they
// count, and one call of Both makes two. Two further tests cover the reports to the editor and the
// visited mark of a scene.
class StateConditions : public ConditionTest
{
protected:
    // Answers without and with "Reverse".
    std::pair<bool, bool> Both(const std::shared_ptr<CCondition>& condition)
    {
        // The flag is set outright both times instead of being toggled, so an earlier reversal
        // does not matter, and it is left off for the plain checks that follow.
        condition->SetReversed(false);
        const bool plain = condition->IsFulfilled();
        condition->SetReversed(true);
        const bool reversed = condition->IsFulfilled();
        condition->SetReversed(false);
        return {plain, reversed};
    }
    // The condition declines to judge: false comes back before the reversal could flip it.
    const std::pair<bool, bool> kNeither{false, false};
    // An ordinary no, which the reversal turns into a yes. A reversed condition with this
    // behaviour is fulfilled even though it has no target.
    const std::pair<bool, bool> kOnlyReversed{false, true};
};

TEST_F(StateConditions, ActiveElementStateIsComparedExactly)
{
    auto element = Make<CActiveElement>("Door", Root());
    element->SetCurrentState("Open");
    auto condition = Make<CIsAEInStateCondition>("InState", Root());
    condition->SetActiveElement(element);
    // Each name is compared with the element's current state "Open". "open" differs only in case
    // and "Open " only by a trailing blank, so neither case folding nor trimming may happen.
    struct
    {
        const char* m_Name;
        bool m_Fulfilled;
    } const cases[] = {{"Open", true}, {"open", false}, {"Open ", false}, {"", false}, {"Default", false}};
    for (const auto& c : cases)
    {
        condition->SetStateName(c.m_Name);
        // The quotes make a trailing blank visible in the failure message.
        EXPECT_EQ(condition->IsFulfilled(), c.m_Fulfilled) << '"' << c.m_Name << '"';
    }

    CCapturedLog log;
    auto lost = Make<CIsAEInStateCondition>("Lost", Root());
    EXPECT_EQ(Both(lost), kNeither);
    EXPECT_EQ(log.Count("conditions.Lost: Condition target is empty!"), 2) << "at each evaluation";

    auto compare = Make<CCompareStatesCondition>("Compare", Root());
    auto other = Make<CActiveElement>("Lid", Root());
    other->SetCurrentState("Closed");
    compare->SetTargetA(element);
    EXPECT_EQ(Both(compare), kNeither) << "one target missing";
    compare->SetTargetB(other);
    EXPECT_FALSE(compare->IsFulfilled());
    // Switches the question from same state to different state. Open against Closed thus turns
    // from false to true, and once the lid is Open too it is false again. This setting is separate
    // from the reversal, which stays off here.
    compare->SetEqual(false);
    EXPECT_TRUE(compare->IsFulfilled());
    other->SetCurrentState("Open");
    EXPECT_FALSE(compare->IsFulfilled());
}

namespace
{
// An editor that only notes which properties it was told changed.
class CPropertyReports final : public CQuietEditorModeListener
{
public:
    // A null object or property is noted as "none", so an incomplete report shows up in the
    // comparison instead of crashing the test.
    void OnObjectPropertyChanged(const std::shared_ptr<CHierarchyObject>& object,
                                 const std::shared_ptr<IProperty>& property) override
    {
        m_Reports.push_back((object ? object->GetName() : "none") + ":" + (property ? property->GetName() : "none"));
    }
    // Reports in order of arrival, with repeats kept: the test below expects the same text twice.
    std::vector<std::string> m_Reports;
};
} // namespace

TEST_F(StateConditions, AStateConditionTellsTheEditorItsStateNameOnLoadAndWhenItsElementChanges)
{
    // The state name's drop-down lists the element's states: the editor re-reads it.
    // Without a listener the scene builds no reports at all.
    ASSERT_EQ(EditorDispatcher(), nullptr);
    // Declared outside the block so that it outlives the scope that registers it and can still be
    // read afterwards.
    CPropertyReports reports;
    {
        // Registers the listener for this block only; the check after the block confirms that the
        // dispatcher is gone again.
        CEditorModeListenerScope listening(reports);
        ASSERT_EQ(EditorDispatcher(), &reports);
        auto condition = Make<CIsAEInStateCondition>("InState", Root());
        // Drops whatever the creation itself may have reported, so that only the three calls below
        // count.
        reports.m_Reports.clear();
        condition->OnLoad();
        // Fields are found by their registered names. The asserts stop the test before a null
        // field could be passed on as a changed property.
        const std::shared_ptr<CClassField> element = condition->GetTypeInfo()->FindField("Active Element");
        ASSERT_NE(element, nullptr);
        condition->OnPropertyChange(element.get());
        const std::shared_ptr<CClassField> state = condition->GetTypeInfo()->FindField("State name");
        ASSERT_NE(state, nullptr);
        // Adds no report. Loading gives the first and the change of the element the second, so a
        // third entry would mean that a change of the state name reports itself again.
        condition->OnPropertyChange(state.get());
    }
    EXPECT_EQ(EditorDispatcher(), nullptr);
    EXPECT_EQ(reports.m_Reports, (std::vector<std::string>{"InState:State name", "InState:State name"}));
}

TEST_F(StateConditions, IsActiveJudgesAGameObjectInAClosedZoomAsShownAndRestoresTheZoom)
{
    auto zoom = Make<CZoomContent>("Zoom", Root());
    // A child of the zoom, so the closed zoom hides it as well. The condition has to look past
    // that and judge the object as if the zoom were shown.
    auto object = Make<CGameObject>("Chest", zoom);
    zoom->SetVisible(false);
    auto condition = Make<CIsActiveCondition>("Active", Root());
    condition->SetTarget(object);
    // Both starting values are needed: a condition that simply reset the assumption to false
    // afterwards would pass the first round and fail the second.
    for (bool assumed : {false, true})
    {
        zoom->SetAssumeShown(assumed);
        EXPECT_TRUE(condition->IsFulfilled()) << "assumed before " << assumed;
        EXPECT_EQ(zoom->IsAssumeShown(), assumed);
    }
    zoom->SetAssumeShown(false);
    // Input, enabled and visible are switched off one at a time, and the first two are put back,
    // so each false answer has a single cause.
    object->SetNoInput(true);
    EXPECT_FALSE(condition->IsFulfilled());
    object->SetNoInput(false);
    object->SetEnabled(false);
    EXPECT_FALSE(condition->IsFulfilled());
    object->SetEnabled(true);
    // Assuming the zoom shown does not cover the object's own visibility.
    object->SetVisible(false);
    EXPECT_FALSE(condition->IsFulfilled()) << "hidden itself";

    // A logic object that is no game object cannot be used; a plain widget answers its input switch.
    condition->SetTarget(Make<CLogicObject>("Logic", Root()));
    EXPECT_FALSE(condition->IsFulfilled());
    auto widget = Make<CWidget>("Widget", Root());
    // Hidden on purpose: for a plain widget visibility is not asked, while the hidden chest above
    // was refused.
    widget->SetVisible(false);
    condition->SetTarget(widget);
    EXPECT_TRUE(condition->IsFulfilled()) << "hidden, input enabled";
    widget->SetNoInput(true);
    EXPECT_FALSE(condition->IsFulfilled());

    CCapturedLog log;
    auto lost = Make<CIsActiveCondition>("Lost", Root());
    EXPECT_EQ(Both(lost), kNeither);
    EXPECT_EQ(log.Count("conditions.Lost: The condition has no target!"), 2);
}

TEST_F(StateConditions, InputWidgetsAnswerTheirStateAndFalseWithoutTarget)
{
    auto toggle = Make<CIsToggledCondition>("Toggled", Root());
    auto checkbox = Make<CIsCheckboxCheckedCondition>("Checked", Root());
    auto slider = Make<CSliderPositionCondition>("Slider", Root());
    // The casts to the common base let three different pointer types share one list. For all three
    // an unset target is an ordinary no.
    for (const std::shared_ptr<CCondition>& condition :
         {std::shared_ptr<CCondition>(toggle), std::shared_ptr<CCondition>(checkbox),
          std::shared_ptr<CCondition>(slider)})
        EXPECT_EQ(Both(condition), kOnlyReversed) << condition->GetName();

    auto button = Make<CToggleButton>("Button", Root());
    toggle->SetToggleButton(button);
    EXPECT_FALSE(toggle->IsFulfilled());
    button->SetToggled(true);
    EXPECT_TRUE(toggle->IsFulfilled());
    auto box = Make<CCheckbox>("Box", Root());
    checkbox->SetCheckbox(box);
    box->SetChecked(true);
    EXPECT_TRUE(checkbox->IsFulfilled());
    auto track = Make<CSlider>("Track", Root());
    slider->SetSlider(track);
    slider->SetSliderValue(3);
    // The slider's state has to equal the wanted value 3: at 2 the answer is no, at 3 it is yes.
    track->SetCurrentState(2);
    EXPECT_FALSE(slider->IsFulfilled());
    track->SetCurrentState(3);
    EXPECT_TRUE(slider->IsFulfilled());
    // A target of another class is missing.
    toggle->SetToggleButton(nullptr);
    // The button itself is still toggled on, so the no comes from the cleared target.
    EXPECT_FALSE(toggle->IsFulfilled());
}

TEST_F(StateConditions, HiddenObjectScenePassedOnlyWhenCompleteAndNotBeingPlayed)
{
    auto scene = Make<CHOInstance>("Scene", Root());
    auto other = Make<CHOInstance>("Other", Root());
    // A scene is complete when its first count has reached the second: 5 of 5 here, while 4 of 5
    // at the end is not enough.
    scene->SetCounts(5, 5);
    auto passed = Make<CHOPassedCondition>("Passed", Root());
    passed->SetHoInstance(scene);
    EXPECT_TRUE(passed->IsFulfilled()) << "no scene runs";
    // The inventory records which scene is running, so it has to exist before the first start.
    // Until now there was none, which counted as nothing being played.
    auto inventory = Make<CHOInventory>("Inventory", Root());
    // A complete scene does not start: it becomes complete while it runs.
    scene->SetCounts(0, 5);
    scene->StartHoGame();
    ASSERT_EQ(inventory->GetHoInstance(), scene);
    scene->SetCounts(5, 5);
    EXPECT_FALSE(passed->IsFulfilled()) << "being played";
    // Starting the other scene replaces the first one in the inventory without a stop in between.
    // The first is still complete and no longer being played, so it now passes.
    other->StartHoGame();
    ASSERT_EQ(inventory->GetHoInstance(), other);
    EXPECT_TRUE(passed->IsFulfilled()) << "another scene runs";
    other->StopHoGame();
    EXPECT_TRUE(passed->IsFulfilled()) << "an inventory that runs nothing";
    scene->SetCounts(4, 5);
    EXPECT_FALSE(passed->IsFulfilled());

    CCapturedLog log;
    auto lost = Make<CHOPassedCondition>("Lost", Root());
    EXPECT_EQ(Both(lost), kNeither);
    // The text carries no object path, so the count relies on lost being the only such condition
    // evaluated while the log is open.
    EXPECT_EQ(log.Count("Target not set in HOPassedCondition!"), 2);
}

TEST_F(StateConditions, HiddenObjectItemConditionsNeedARunningScene)
{
    auto scene = Make<CHOInstance>("Scene", Root());
    auto other = Make<CHOInstance>("Other", Root());
    auto item = Make<CHOItemBase>("Key", Root());
    // The list condition depends on this owner: the item counts as on the list only while its own
    // scene is the one running.
    item->SetInstanceOwner(scene);
    auto onList = Make<CIsHoItemOnTheListCondition>("OnList", Root());
    auto collected = Make<CIsHoItemCollectedCondition>("Collected", Root());
    onList->SetTarget(item);
    collected->SetTarget(item);
    // The item is already marked as found, so the refusals below come from the lack of a running
    // scene and not from the item.
    EditFieldText(*item, "Item found", "1");
    {
        CCapturedLog log;
        EXPECT_EQ(Both(onList), kOnlyReversed);
        EXPECT_EQ(Both(collected), kOnlyReversed);
        // One message per evaluation, and still the reversed form is fulfilled: lacking a scene is
        // reported but counts as a no.
        EXPECT_EQ(log.Count("CIsHoItemOnTheListCondition used when there is no active HO Instance."), 2);
        EXPECT_EQ(log.Count("CIsHoItemCollectedCondition used when there is no active HO Instance."), 2);
    }
    auto inventory = Make<CHOInventory>("Inventory", Root());
    scene->StartHoGame();
    ASSERT_EQ(inventory->GetHoInstance(), scene);
    EXPECT_TRUE(onList->IsFulfilled());
    EXPECT_TRUE(collected->IsFulfilled());
    // Now a scene runs that does not own the item. The list condition turns false, while the
    // collected condition needs just some running scene and the found mark.
    other->StartHoGame();
    ASSERT_EQ(inventory->GetHoInstance(), other);
    EXPECT_FALSE(onList->IsFulfilled());
    EXPECT_TRUE(collected->IsFulfilled()) << "a found item of another scene";
    EditFieldText(*item, "Item found", "0");
    EXPECT_FALSE(collected->IsFulfilled());
    m_Holder->DestroyObject(inventory);
    inventory.reset();
    EXPECT_FALSE(collected->IsFulfilled()) << "the destroyed inventory is no longer active";
}

TEST_F(StateConditions, ZoomConditions)
{
    auto zoom = Make<CZoomContent>("Zoom", Root());
    auto finished = Make<CZoomFinishedCondition>("Finished", Root());
    auto shown = Make<CZoomShownCondition>("Shown", Root());
    auto open = Make<CZoomCurrentlyOpenCondition>("Open", Root());
    // Unlike the input widgets above, the zoom conditions give no answer without a target, so
    // reversal does not help.
    for (const std::shared_ptr<CCondition>& condition :
         {std::shared_ptr<CCondition>(finished), std::shared_ptr<CCondition>(shown),
          std::shared_ptr<CCondition>(open)})
        EXPECT_EQ(Both(condition), kNeither) << condition->GetName() << " without target";
    finished->SetZoom(zoom);
    shown->SetZoom(zoom);
    open->SetZoom(zoom);
    // Only a counter of exactly 0 means finished. The -1 guards against a test for zero or less,
    // and 1 and 2 against a test for any set value.
    for (int32_t counter : {-1, 1, 2})
    {
        zoom->SetExpiredCounter(counter);
        EXPECT_FALSE(finished->IsFulfilled()) << counter;
    }
    zoom->SetExpiredCounter(0);
    EXPECT_TRUE(finished->IsFulfilled());
    // Finishing a zoom does not mark it as shown; that is a flag of its own.
    EXPECT_FALSE(shown->IsFulfilled());
    zoom->SetShown(true);
    EXPECT_TRUE(shown->IsFulfilled());
    // The zoom keeps its shown mark while hidden, so this no proves that the open condition looks
    // at the present and not at the past.
    zoom->SetVisible(false);
    EXPECT_FALSE(open->IsFulfilled());
    // The same assumption that IsActive must restore after use: left switched on, it would make a
    // closed zoom count as open.
    zoom->SetAssumeShown(true);
    EXPECT_TRUE(open->IsFulfilled()) << "assumed shown while closed";
}

TEST_F(StateConditions, ProgressOfMinigamesObjectivesTutorialsCollectiblesAndTheDiary)
{
    auto minigame = Make<CBaseMinigame>("Puzzle", Root());
    auto minigamePassed = Make<CMinigamePassedCondition>("MinigamePassed", Root());
    EXPECT_EQ(Both(minigamePassed), kNeither);
    minigamePassed->SetMinigame(minigame);
    EXPECT_FALSE(minigamePassed->IsFulfilled());
    // The game is launched first and then finished; the condition is asked again only after both
    // steps.
    minigame->LaunchGame();
    minigame->FinishGame();
    EXPECT_TRUE(minigamePassed->IsFulfilled());

    auto objective = Make<CDiaryObjective>("Objective", Root());
    auto objectiveState = Make<CObjectiveStateCondition>("ObjectiveState", Root());
    EXPECT_EQ(Both(objectiveState), kNeither);
    objectiveState->SetTarget(objective);
    objectiveState->SetObjectiveState(1);
    EXPECT_FALSE(objectiveState->IsFulfilled());
    objective->SetState(1);
    EXPECT_TRUE(objectiveState->IsFulfilled());
    // The wanted state is still 1. The states are compared for equality, so an objective that has
    // moved on to 2 no longer matches.
    objective->SetState(2);
    EXPECT_FALSE(objectiveState->IsFulfilled()) << "completed is not unlocked";

    auto tutorial = Make<CTutorialObject>("Tutorial", Root());
    auto active = Make<CIsTutorialActiveCondition>("TutorialActive", Root());
    auto finished = Make<CIsTutorialFinishedCondition>("TutorialFinished", Root());
    auto collectible = Make<CCollectible>("Feather", Root());
    auto collected = Make<CIsCollectibleCollectedCondition>("Collected", Root());
    auto diary = Make<CDiary>("Diary", Root());
    auto diaryOpen = Make<CIsDiaryOpenCondition>("DiaryOpen", Root());
    auto tabOpen = Make<CIsDiaryTabOpenCondition>("TabOpen", Root());
    // A tutorial, a collectible and a diary already exist in the tree, yet these conditions do not
    // pick them up by themselves: without a set target they answer no.
    for (const std::shared_ptr<CCondition>& condition :
         {std::shared_ptr<CCondition>(active), std::shared_ptr<CCondition>(finished),
          std::shared_ptr<CCondition>(collected), std::shared_ptr<CCondition>(diaryOpen),
          std::shared_ptr<CCondition>(tabOpen)})
        EXPECT_EQ(Both(condition), kOnlyReversed) << condition->GetName() << " without target";

    active->SetTutorial(tutorial);
    finished->SetTutorial(tutorial);
    // A newly made tutorial is visible and therefore active. Hiding it ends that but does not
    // finish it, since finishing has its own flag.
    EXPECT_TRUE(active->IsFulfilled());
    tutorial->SetVisible(false);
    EXPECT_FALSE(active->IsFulfilled());
    EXPECT_FALSE(finished->IsFulfilled());
    tutorial->SetTutorialFinished(true);
    EXPECT_TRUE(finished->IsFulfilled());

    collected->SetTargetCollectible(collectible);
    // Just below the limit: progress is not rounded, and only the full 1.0 counts as collected.
    collectible->SetProgress(0.99f);
    EXPECT_FALSE(collected->IsFulfilled());
    collectible->SetProgress(1.0f);
    EXPECT_TRUE(collected->IsFulfilled());

    diaryOpen->SetDiary(diary);
    EXPECT_TRUE(diaryOpen->IsFulfilled());
    // Only the alpha changes here, not the visible flag, so openness is judged by how opaque the
    // diary is.
    diary->SetColor(color{1.0f, 1.0f, 1.0f, 0.01f});
    EXPECT_FALSE(diaryOpen->IsFulfilled()) << "an alpha of 0.01 is closed";
    // Back to full alpha, so that the tab checks below start from an open diary.
    diary->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});

    // Created directly under the diary, which the condition requires of its tab.
    auto tab = Make<CDiaryTab>("Tab", diary);
    tabOpen->SetDiaryTab(tab);
    EXPECT_TRUE(tabOpen->IsFulfilled());
    tab->SetVisible(false);
    EXPECT_FALSE(tabOpen->IsFulfilled());
    // A tab one level further down is not the diary's.
    auto page = Make<CWidget>("Page", diary);
    auto nested = Make<CDiaryTab>("Nested", page);
    // This tab was not hidden, so the no comes from its place: its parent is the page and not the
    // diary.
    tabOpen->SetDiaryTab(nested);
    EXPECT_FALSE(tabOpen->IsFulfilled());
}

TEST_F(StateConditions, LocationVisitedWithoutItsSceneIsUnfulfilledEitherWay)
{
    auto visited = Make<CIsLocationVisitedCondition>("Visited", Root());
    EXPECT_EQ(Both(visited), kNeither) << "no location";
    // The location lives in a separate hierarchy made by the test, not under the fixture's root.
    std::shared_ptr<CHierarchy> projectHierarchy = CHierarchy::Create(true, false);
    auto location = projectHierarchy->CreateObject<CProject_Location>("Study", nullptr);
    visited->SetLocation(location);
    // The location is set this time, but no scene record can be found for it, so the condition
    // still gives no answer instead of reporting an unvisited place.
    EXPECT_EQ(Both(visited), kNeither) << "no project, no scene record";
    // The test made this hierarchy itself, so it also ends it itself.
    projectHierarchy->Finalize();
}

TEST_F(StateConditions, LogicObjectEnteringItsLocationMarksTheSceneVisited)
{
    EXPECT_FALSE(m_Holder->IsVisited());
    auto object = Make<CLogicObject>("Lamp", Root());
    // Creating an object in the scene is not a visit yet.
    EXPECT_FALSE(m_Holder->IsVisited());
    // A single object entering is enough to mark the whole scene held by the fixture.
    object->EnterLocation();
    EXPECT_TRUE(m_Holder->IsVisited());
}
} // namespace
} // namespace Tovra::Test
