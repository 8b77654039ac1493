// Owners ask their condition lists every frame: asking one allocates nothing.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Conditions/CheckCustomCondition.h"
#include "core/Source/GameObjects/Conditions/CustomCondition.h"
#include "core/Source/GameObjects/Conditions/GroupCondition.h"
#include "core/Source/GameObjects/Conditions/IsAEInStateCondition.h"
#include "core/Source/GameObjects/Conditions/IsToggledCondition.h"
#include "core/Source/GameObjects/Conditions/VarCondition.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::Test
{
namespace
{
using ConditionAllocations = ConditionTest;

// The owner gets eight direct entries: four in the "Conditions" container and four as
// "Conditions_" children. Actions start in all mode, where a false entry would end the walk early,
// so each one is set up to hold and every call reaches all eight.
TEST_F(ConditionAllocations, AskingAListOfEightConditionsAllocatesNothing)
{
    auto owner = Make<CActionLogic>("Owner", Root());
    auto element = Make<CActiveElement>("Door", Root());
    element->SetCurrentState("Open");
    auto toggle = Make<CToggleButton>("Toggle", Root());
    toggle->SetToggled(true);
    auto custom = Make<CCustomCondition>("Custom", Root());
    Make<CIsToggledCondition>("Conditions_toggled", custom)->SetToggleButton(toggle);

    auto list = Make<CHierarchyObject>("Conditions", owner);
    for (int i = 0; i < 3; ++i)
    {
        auto inState = Make<CIsAEInStateCondition>("InState" + std::to_string(i), list);
        inState->SetActiveElement(element);
        inState->SetStateName("Open");
    }
    Make<CIsToggledCondition>("Toggled", list)->SetToggleButton(toggle);
    auto group = Make<CGroupCondition>("Conditions_Group", owner);
    Make<CIsToggledCondition>("Conditions_inner", group)->SetToggleButton(toggle);
    Make<CCheckCustomCondition>("Conditions_Check", owner)->SetTarget(custom);
    auto var = Make<CVarCondition>("Conditions_Var", owner);
    // An absent variable reads as false, and false is the value asked for, so this entry holds.
    var->Set("a variable the game does not have", false, false);
    // A group without entries holds, so it does not cut the walk short.
    Make<CGroupCondition>("Conditions_Empty", owner);

    // One call before counting proves that the list holds and keeps any first-call work out of the
    // count.
    ASSERT_TRUE(owner->CheckConditions());
    CAllocationCount count;
    // The result is gathered in a plain bool, and the call stands left of && so that a false held
    // could never skip it.
    bool held = true;
    for (int i = 0; i < 1000; ++i)
        held = owner->CheckConditions() && held;
    EXPECT_TRUE(held);
    EXPECT_EQ(count.Made(), 0);
}
} // namespace
} // namespace Tovra::Test
