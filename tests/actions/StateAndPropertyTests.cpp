// Stepping and setting an active element's state, and the property-change actions.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CStateActions.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangePropertyActions.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyColorAction.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyPositionAction.h"
#include "core/Source/GameObjects/Actions/ChangeProperty/CChangeVectorPropertyRotationAction.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CActiveElementState.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// An element with the states A and B, and an action of the class aimed at it.
struct SStepped
{
    // The element ends up with the series Default, A, B: the first state is there without being
    // added, as the cases below start from it and step back to it. The action class is passed as
    // type information, so one fixture serves both step directions, provided the class has the
    // fields "Target" and "Looped".
    explicit SStepped(const CTypeInfo* actionClass, bool looped)
    {
        m_Element = h.Make<CActiveElement>("Door");
        for (const char* name : {"A", "B"})
            EditFieldText(*h.Add<CActiveElementState>(m_Element, "States", name), "State Name", name);
        // CreateObject returns the general object type, and the static cast does no check of its
        // own. It holds because the classes passed in are actions.
        m_Action = std::static_pointer_cast<CActionLogic>(
            h->CreateObject("Step", FindTypeInfo(actionClass->GetName()), nullptr));
        EditFieldText(*m_Action, "Target", GuidText(*m_Element));
        EditFieldText(*m_Action, "Looped", looped ? "1" : "0");
    }
    // Returns the state after the firing and hands the action's answer out through the parameter,
    // since a step that fails must also leave the state as it was and both have to be compared.
    std::string Fire(bool& result)
    {
        result = m_Action->FireAction();
        return m_Element->GetCurrentState();
    }

    // Has to stay the first member. Members are destroyed in reverse order, so the hierarchy
    // outlives the pointers to the objects made in it.
    SActionsHierarchy h;
    std::shared_ptr<CActiveElement> m_Element;
    std::shared_ptr<CActionLogic> m_Action;
};
} // namespace

TEST(StateActions, IncrementAndDecrementStepThroughTheSeries)
{
    struct SCase
    {
        const CTypeInfo* actionClass;
        bool looped;
        const char* start;
        std::vector<std::pair<bool, std::string>> steps;
    };
    // Without looping, Default steps to A, then to B, and the third step answers false and stays
    // on B. With looping, B steps on to Default, and stepping back from Default gives B, A,
    // Default. "Renamed" is not in the series, so there is no place to step from, and the answer
    // is false even when looped.
    const SCase cases[] = {
        {CIncrementAEStateAction::GetStaticTypeInfoPtr(), false, "Default", {{true, "A"}, {true, "B"}, {false, "B"}}},
        {CIncrementAEStateAction::GetStaticTypeInfoPtr(), true, "B", {{true, "Default"}}},
        {CDecrementAEStateAction::GetStaticTypeInfoPtr(), false, "Default", {{false, "Default"}}},
        {CDecrementAEStateAction::GetStaticTypeInfoPtr(), true, "Default", {{true, "B"}, {true, "A"}, {true, "Default"}}},
        {CIncrementAEStateAction::GetStaticTypeInfoPtr(), true, "Renamed", {{false, "Renamed"}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.actionClass->GetName()) + (c.looped ? " looped from " : " from ") +
                     c.start);
        SStepped stepped(c.actionClass, c.looped);
        // The element takes the name as it is, known or not. The last case relies on that to start
        // from a state outside the series.
        stepped.m_Element->SetCurrentState(c.start);
        for (const auto& [result, state] : c.steps)
        {
            bool fired = false;
            // The call fills the flag that the next line checks, so these two checks cannot change
            // places.
            EXPECT_EQ(stepped.Fire(fired), state);
            EXPECT_EQ(fired, result);
        }
    }
}

TEST(StateActions, SetStateNeedsAnExactNameAndCountsAsProgressWhenItsElementExists)
{
    SDryRunReset reset;
    SActionsHierarchy h;
    auto element = h.Make<CActiveElement>("Door");
    EditFieldText(*h.Add<CActiveElementState>(element, "States", "Open"), "State Name", "Open");
    auto action = h.Make<CSetStateAction>("Set");
    // Without a target the action neither counts as progress nor fires. The same question is asked
    // again at the end, when the target is set.
    EXPECT_FALSE(action->IsGameProgressionAction());
    EXPECT_FALSE(action->FireAction());
    EditFieldText(*action, "Target", GuidText(*element));
    // The element does have a state "Default", so the refusal comes from the small first letter
    // alone.
    EditFieldText(*action, "State", "default");
    EXPECT_FALSE(action->FireAction()) << "names are compared with their letter case";
    EditFieldText(*action, "State", "Open");
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(element->GetCurrentState(), "Open");
    EXPECT_TRUE(action->IsGameProgressionAction());
}

TEST(StateActions, ChangeTypeOnlyReportsItsFiring)
{
    SActionsHierarchy h;
    auto action = h.Make<CChangeAETypeAction>("Type");
    CCapturedLog log;
    // No target is given and the answer is still true. The five captured lines are compared in
    // full and in order, so any further log line from this firing would fail the test.
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"**", "**", "CChangeAETypeAction::DoFireAction called !", "**", "**"}));
}

TEST(PropertyChange, SingleActionsSetTheirPropertyAndNeedATarget)
{
    SActionsHierarchy h;
    auto panel = h.Make<CHierarchyObject2D>("Panel");
    panel->SetColor(color{0.0f, 0.0f, 1.0f, 1.0f});
    auto tint = h.Make<CChangePropertyColorAction>("Tint");
    CCapturedLog log;
    // A missing target is answered with false and nothing in the log, unlike a lost target in the
    // list actions, which is logged.
    EXPECT_FALSE(tint->FireAction());
    EXPECT_EQ(log.Lines().size(), 0u);
    tint->SetTarget(panel);
    // Differs from the panel's colour in red, blue and alpha, so replaced channels can be told
    // from kept ones.
    tint->SetValue(color{1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_TRUE(tint->FireAction());
    EXPECT_EQ(panel->GetColor().a, 0.5f) << "the colour replaces alpha too";
    EXPECT_EQ(panel->GetColor().r, 1.0f);

    auto turn = h.Make<CChangePropertyRotationAction>("Turn");
    turn->SetTarget(panel);
    turn->SetValue(30.0f);
    EXPECT_TRUE(turn->FireAction());
    EXPECT_FLOAT_EQ(panel->GetRotation(), 30.0f);
}

TEST(PropertyChange, ListsPairTargetsAndValuesByPosition)
{
    SActionsHierarchy h;
    auto first = h.Make<CHierarchyObject2D>("First");
    auto second = h.Make<CHierarchyObject2D>("Second");
    auto third = h.Make<CHierarchyObject2D>("Third");
    auto move = h.Make<CChangeVectorPropertyPositionAction>("Move");
    for (const auto& target : {first, second, third})
        move->AddTarget(target);
    // Target and value share an index. With Second destroyed below, First takes 1, the value 2
    // goes to nobody and Third takes 3. If the lost target were skipped together with its index,
    // Third would end at 2.
    move->GetValues() = {vec2{1.0f, 1.0f}, vec2{2.0f, 2.0f}, vec2{3.0f, 3.0f}};
    h->DestroyObject(second->GetGuid());
    CCapturedLog log;
    EXPECT_TRUE(move->FireAction());
    EXPECT_EQ(log.CountLine("Incorrect target in " + move->GetPath()), 1);
    EXPECT_EQ(first->GetPosition().x, 1.0f);
    EXPECT_EQ(third->GetPosition().x, 3.0f) << "the gone target still used up its value";

    // The targets are now First, the lost one, Third and Fourth. Fourth has index 3 while the list
    // has only index 0, so it takes the last value there is, 7.
    move->GetValues() = {vec2{7.0f, 7.0f}};
    auto fourth = h.Make<CHierarchyObject2D>("Fourth");
    move->AddTarget(fourth);
    move->FireAction();
    EXPECT_EQ(fourth->GetPosition().x, 7.0f) << "the last value serves every further target";

    move->GetValues().clear();
    // Moved away from the 7 of the previous firing, so a value left over from that run would show.
    fourth->SetPosition(vec2{0.0f, 0.0f});
    EXPECT_TRUE(move->FireAction());
    EXPECT_EQ(fourth->GetPosition().x, 0.0f) << "no values: no target changes";
}

TEST(PropertyChange, ColourListsTextFormAndLoadedDefaults)
{
    SActionsHierarchy h;
    // The text of the colours splits at the bars into "1:0:0:1", an empty piece, "0:0:1:1" and
    // another empty piece; only the two filled pieces become values. The third object uses the
    // single field names "Target" and "Value", each of which must arrive as a list of one entry.
    h.Load(Obj("Tint", "CChangeVectorPropertyColorAction", Prop("Values", "1:0:0:1||0:0:1:1|")) +
           Obj("Turn", "CChangeVectorPropertyRotationAction", "") +
           Obj("Legacy", "CChangeVectorPropertyPositionAction", Prop("Target", "4321:39:9:9:9:9:9:9:9:9:9") +
                                                                   Prop("Value", "5:6")));
    auto tint = FindObjectNamed<CChangeVectorPropertyColorAction>(*h.m_Hierarchy, "Tint");
    auto turn = FindObjectNamed<CChangeVectorPropertyRotationAction>(*h.m_Hierarchy, "Turn");
    auto legacy = FindObjectNamed<CChangeVectorPropertyPositionAction>(*h.m_Hierarchy, "Legacy");
    ASSERT_NE(tint, nullptr);
    ASSERT_NE(turn, nullptr);
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(tint->GetValues().size(), 2u);
    EXPECT_EQ(turn->GetValues(), std::vector<float>{1.0f}) << "a rotation list loaded empty holds 1.0";
    EXPECT_EQ(legacy->GetTargets().size(), 1u);
    ASSERT_EQ(legacy->GetValues().size(), 1u);
    // The first number of "5:6" is the x of the one loaded value.
    EXPECT_EQ(legacy->GetValues()[0].x, 5.0f);

    // Written out again, the list has one bar between the entries and none at the end, unlike the
    // text it was loaded from, and a fraction is written as 0.5.
    tint->GetValues() = {color{1.0f, 0.0f, 0.0f, 1.0f}, color{0.0f, 0.5f, 0.0f, 1.0f}};
    EXPECT_EQ(tint->FindProperty("Values", "")->GetValueText(), "1:0:0:1|0:0.5:0:1");
}
} // namespace Tovra::Test
