// The condition model: "Reverse", the list walk owners ask, the group, custom and variable conditions, and
// what an action makes of its conditions.
#include <gtest/gtest.h>

#include <map>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Conditions/CheckCustomCondition.h"
#include "core/Source/GameObjects/Conditions/CustomCondition.h"
#include "core/Source/GameObjects/Conditions/GroupCondition.h"
#include "core/Source/GameObjects/Conditions/VarCondition.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/RTTI/CClassField.h"
#include "tests/conditions/ConditionTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// "game.json" as a plain map.
class CMapJSON final : public IJSONManager
{
public:
    bool GetString(const std::string& name, std::string& value) override
    {
        // An absent name returns false and leaves value as the caller had it; a name stored with
        // empty text returns true.
        auto it = m_Values.find(name);
        if (it == m_Values.end())
            return false;
        value = it->second;
        return true;
    }
    const std::string& GetValue(const std::string& name) override
    {
        // The return type is a reference, so the answer for an absent name needs a string that
        // outlives the call.
        static const std::string kEmpty;
        auto it = m_Values.find(name);
        return it == m_Values.end() ? kEmpty : it->second;
    }
    uint32_t GetArraySize(const std::string&) override { return 0; }
    std::string GetArrayMember(const std::string&, uint32_t, const std::string&) override { return {}; }
    void InsertJsonData(const std::string&) override {}

    std::map<std::string, std::string> m_Values;
};

// Answers whether the action ran.
class CRecordingAction final : public CActionLogic
{
    TV_RTTI_CLASS(CRecordingAction, CActionLogic)
public:
    // The action's own answer, which the statuses of its conditions can override.
    bool IsGameProgressionAction() override { return m_Own; }
    bool m_Own = false;
    int m_Fired = 0;
    int m_FakeFired = 0;
    // Dry runs land here and real firing in DoFireAction, so the two counters show which path
    // FireAction took.
    bool DoFakeFireAction() override
    {
        ++m_FakeFired;
        return true;
    }

protected:
    bool DoFireAction() override
    {
        ++m_Fired;
        return true;
    }
};
TV_RTTI_IMPLEMENT(CRecordingAction, 0)
bool CRecordingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // No fields of its own: those the tests find on this class are inherited.
    return true;
}

using ConditionModel = ConditionTest;

// A bare CCondition answers false with and without "Reverse", while a condition with its own test
// is inverted. The base answer is therefore not simply a raw false passed through the reversal.
TEST_F(ConditionModel, PlainConditionIsNeverFulfilledAndReverseInvertsATestOnce)
{
    auto plain = Make<CCondition>("Plain", Root());
    EXPECT_FALSE(plain->IsFulfilled());
    plain->SetReversed(true);
    EXPECT_FALSE(plain->IsFulfilled());

    struct
    {
        bool m_Raw;
        bool m_Reverse;
        bool m_Fulfilled;
    } const cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases)
    {
        // Each row gets a fresh probe, so m_Asked starts at 0 and the expected 1 shows that
        // reversing does not ask the test a second time.
        auto probe = Probe("Probe", Root(), c.m_Raw);
        probe->SetReversed(c.m_Reverse);
        EXPECT_EQ(probe->IsFulfilled(), c.m_Fulfilled) << c.m_Raw << " reversed " << c.m_Reverse;
        EXPECT_EQ(probe->m_Asked, 1);
        m_Holder->DestroyObject(probe);
    }
}

TEST_F(ConditionModel, ReverseAndAllConditionsAreBitsOfTheSavedFlagWord)
{
    auto probe = Probe("Probe", Root(), true);
    ASSERT_TRUE(probe->GetTypeInfo()->FindField("Reverse"));
    // The probe's raw result is true, so the false answer below can only come from this bit being
    // read as "Reverse". Flag words are saved, so moving the bit would change the meaning of
    // existing data.
    probe->SetBoolFields(0x00800000);
    EXPECT_FALSE(probe->IsFulfilled());

    auto group = Make<CGroupCondition>("Group", Root());
    EXPECT_FALSE(group->IsAllRequired()) << "groups default to any mode";
    // The same bit means all mode for groups and actions, but the defaults differ: clear for a
    // group, set for an action.
    group->SetBoolFields(0x20000000);
    EXPECT_TRUE(group->IsAllRequired());
    auto custom = Make<CCustomCondition>("Custom", Root());
    EXPECT_FALSE(custom->IsAllRequired());
    auto action = Make<CRecordingAction>("Action", Root());
    // Masked because the word also carries other flags, whose values are not the point here.
    EXPECT_EQ(action->GetBoolFields() & 0x20000000u, 0x20000000u) << "actions default to all mode";
    for (const char* field : {"All conditions must be true", "Conditions"})
    {
        EXPECT_TRUE(group->GetTypeInfo()->FindField(field)) << field;
        EXPECT_TRUE(custom->GetTypeInfo()->FindField(field)) << field;
        EXPECT_TRUE(action->GetTypeInfo()->FindField(field)) << field;
    }
}

TEST_F(ConditionModel, ListIsTheNamedChildsChildrenThenThePrefixedChildrenAndStopsWhenDecided)
{
    auto owner = Make<CChecksOwner>("Owner", Root());
    // Child order puts a prefixed entry before the container: the container's entries still come first.
    auto late = Probe("Checks_late", owner, true);
    auto container = Make<CHierarchyObject>("Checks", owner);
    // Children of the container are entries whatever they are called; the name prefix matters only
    // for direct children of the owner.
    auto first = Probe("first", container, false);
    auto second = Probe("second", container, true);
    auto unrelated = Probe("Checksum", owner, false);
    auto unrelated2 = Probe("Checks", container, false);

    // Any mode: first (false) is asked, second (true) decides; nothing after it is asked.
    EXPECT_TRUE(owner->CheckConditions("Checks", false));
    // The counters are never reset in this test, so later expectations are running totals: first
    // goes from 1 to 2 in the all-mode call while second stays at 1.
    EXPECT_EQ(first->m_Asked, 1);
    EXPECT_EQ(second->m_Asked, 1);
    EXPECT_EQ(unrelated2->m_Asked, 0);
    EXPECT_EQ(late->m_Asked, 0);
    EXPECT_EQ(unrelated->m_Asked, 0) << "a name that only begins with the list's name is not an entry";

    // All mode: first decides.
    EXPECT_FALSE(owner->CheckConditions("Checks", true));
    EXPECT_EQ(first->m_Asked, 2);
    EXPECT_EQ(second->m_Asked, 1);

    // With the container's entries holding, the prefixed entry is reached and decides.
    first->m_Result = true;
    // Now first, second and unrelated2 are all true, so all mode has to go past the whole
    // container. Only then does it ask late, whose false decides the result.
    unrelated2->m_Result = true;
    late->m_Result = false;
    EXPECT_FALSE(owner->CheckConditions("Checks", true));
    EXPECT_EQ(late->m_Asked, 1);
    EXPECT_EQ(unrelated->m_Asked, 0);
}

TEST_F(ConditionModel, MissingOrEmptyListsHoldAndNonConditionsCountNeitherWay)
{
    // The owner has the "Checks" field but no children yet, so the walk meets nothing at all and
    // the mode does not matter.
    auto owner = Make<CChecksOwner>("Owner", Root());
    for (bool all : {true, false})
    {
        EXPECT_TRUE(owner->CheckConditions("Checks", all)) << "empty, all " << all;
        EXPECT_TRUE(owner->CheckConditions("No such list", all)) << "no field, all " << all;
    }
    // A field the class does not have holds even when children carry its name.
    Probe("Other_no", owner, false);
    // CChecksOwner registers only "Checks". Without a field named "Other" the list is not walked,
    // so the false probe "Other_no" has no say in either mode.
    EXPECT_TRUE(owner->CheckConditions("Other", true));
    EXPECT_TRUE(owner->CheckConditions("Other", false));

    // Only objects that are not conditions (a custom condition is one of them).
    auto container = Make<CHierarchyObject>("Checks", owner);
    // Once the list has children, even ones that are not conditions, it no longer counts as empty.
    // All mode finds nothing false and holds; any mode finds nothing true and fails.
    Make<CHierarchyObject>("plain", container);
    Make<CCustomCondition>("Checks_custom", owner);
    EXPECT_TRUE(owner->CheckConditions("Checks", true));
    EXPECT_FALSE(owner->CheckConditions("Checks", false));

    // Skipped, not counted: one condition among them decides alone.
    auto probe = Probe("Checks_probe", owner, false);
    // With a single real condition both modes give that condition's answer: false for both here,
    // true for both once m_Result is switched.
    EXPECT_FALSE(owner->CheckConditions("Checks", true));
    EXPECT_FALSE(owner->CheckConditions("Checks", false));
    probe->m_Result = true;
    EXPECT_TRUE(owner->CheckConditions("Checks", true));
    EXPECT_TRUE(owner->CheckConditions("Checks", false));
}

TEST_F(ConditionModel, GroupNestsAListWithItsOwnModeAndReverseAppliesOnce)
{
    auto group = Make<CGroupCondition>("Group", Root());
    EXPECT_TRUE(group->IsFulfilled()) << "empty";
    // The reversal also covers the empty list, so an empty reversed group is false rather than
    // holding by default.
    group->SetReversed(true);
    EXPECT_FALSE(group->IsFulfilled()) << "empty, reversed";
    group->SetReversed(false);

    auto yes = Probe("Conditions_yes", group, true);
    auto no = Probe("Conditions_no", group, false);
    EXPECT_TRUE(group->IsFulfilled()) << "any mode by default";
    group->SetAllRequired(true);
    EXPECT_FALSE(group->IsFulfilled());
    // Back in any mode "Conditions_yes" makes the list true, and one reversal gives false. If both
    // the list walk and the group applied "Reverse", the result would be true again.
    group->SetAllRequired(false);
    group->SetReversed(true);
    EXPECT_FALSE(group->IsFulfilled()) << "a holding list, reversed once";
}

TEST_F(ConditionModel, CheckCustomAsksItsTargetAndTwoChecksAgree)
{
    auto custom = Make<CCustomCondition>("Custom", Root());
    auto probe = Probe("Conditions_probe", custom, false);
    auto a = Make<CCheckCustomCondition>("A", Root());
    auto b = Make<CCheckCustomCondition>("B", Root());
    // Two checks share one target, and asking through the first must not change what the second
    // hears.
    a->SetTarget(custom);
    b->SetTarget(custom);
    EXPECT_FALSE(a->IsFulfilled());
    EXPECT_EQ(a->IsFulfilled(), b->IsFulfilled());
    probe->m_Result = true;
    EXPECT_TRUE(a->IsFulfilled());
    EXPECT_EQ(a->IsFulfilled(), b->IsFulfilled());
    a->SetReversed(true);
    EXPECT_FALSE(a->IsFulfilled()) << "a holding target, reversed";

    // A missing or dangling target answers false; reversed it holds.
    auto lost = Make<CCheckCustomCondition>("Lost", Root());
    EXPECT_FALSE(lost->IsFulfilled());
    lost->SetReversed(true);
    EXPECT_TRUE(lost->IsFulfilled());
    auto gone = Make<CCustomCondition>("Gone", Root());
    auto dangling = Make<CCheckCustomCondition>("Dangling", Root());
    dangling->SetTarget(gone);
    // The object leaves the hierarchy and the test drops its own pointer too, so nothing in this
    // test keeps the target alive when dangling is asked.
    m_Holder->DestroyObject(gone);
    gone.reset();
    EXPECT_FALSE(dangling->IsFulfilled());
}

TEST_F(ConditionModel, CustomConditionThatReachesItselfAnswersFalseAndSaysSoOnce)
{
    // The capture has to exist before the first check, because the message comes only once per
    // object.
    CCapturedLog log;
    // Directly: its own list checks it.
    auto custom = Make<CCustomCondition>("Loop", Root());
    auto self = Make<CCheckCustomCondition>("Conditions_self", custom);
    // The chain is check, Loop, self, and Loop again. The second entry into Loop is answered false
    // instead of descending further, which is what ends the recursion.
    self->SetTarget(custom);
    auto check = Make<CCheckCustomCondition>("Check", Root());
    check->SetTarget(custom);
    // Asked twice on purpose: the count of 1 further down shows that a repeated loop does not
    // repeat the message.
    EXPECT_FALSE(check->IsFulfilled());
    EXPECT_FALSE(check->IsFulfilled());
    // Reversed inside its own list, the inner answer (false) turns true: the loop is cut, not faked.
    self->SetReversed(true);
    // Traced: the re-entered Loop answers false, self reverses that to true, Loop's list therefore
    // holds, and check passes true on.
    EXPECT_TRUE(check->IsFulfilled());
    EXPECT_EQ(log.Count("conditions.Loop: Custom condition checks itself!"), 1) << "once per object";

    // Through a group and a second custom condition.
    auto outer = Make<CCustomCondition>("Outer", Root());
    auto inner = Make<CCustomCondition>("Inner", Root());
    auto group = Make<CGroupCondition>("Conditions_group", outer);
    auto toInner = Make<CCheckCustomCondition>("Conditions_inner", group);
    toInner->SetTarget(inner);
    auto back = Make<CCheckCustomCondition>("Conditions_back", inner);
    // This closes the longer loop: Outer, its group, Inner, then Outer again. Each list on the way
    // has a single entry, so the modes make no difference and the innermost answer travels up
    // unchanged.
    back->SetTarget(outer);
    auto outerCheck = Make<CCheckCustomCondition>("OuterCheck", Root());
    outerCheck->SetTarget(outer);
    EXPECT_FALSE(outerCheck->IsFulfilled());
    // The message is counted per object: Loop has already reported itself, and Outer still reports
    // once under its own name.
    EXPECT_EQ(log.Count("conditions.Outer: Custom condition checks itself!"), 1);
    // Afterwards the custom condition answers normally again.
    back->SetReversed(true);
    EXPECT_TRUE(outerCheck->IsFulfilled());
}

TEST_F(ConditionModel, VariableConditionReadsGameJson)
{
    auto json = std::make_shared<CMapJSON>();
    json->m_Values = {{"one", "1"}, {"True", "True"}, {"TRUE", "TRUE"}, {"yes", "yes"},
                      {"two", "2"}, {"zero", "0"},    {"empty", ""}};
    // The JSON manager is a shared service, so the previous one is kept and put back at the end;
    // otherwise later tests would read this map.
    std::shared_ptr<IJSONManager> previous = SceneServices().m_JSONManager;
    SceneServices().m_JSONManager = json;
    // With m_CheckIfSet off, the stored text is read as a bool and compared with m_Value: "2" and
    // "yes" read as false, so they fail against true, and "yes" holds against false. With it on,
    // "zero" holds although its text "0" reads as false, because being set is what counts.
    struct
    {
        const char* m_Name;
        bool m_Value;
        bool m_CheckIfSet;
        bool m_Fulfilled;
    } const cases[] = {
        {"one", true, false, true},     {"True", true, false, true},    {"TRUE", true, false, true},
        {"yes", true, false, false},    {"two", true, false, false},    {"yes", false, false, true},
        {"absent", true, false, false}, {"absent", false, false, true}, {"empty", false, false, true},
        {"zero", true, true, true},     {"absent", true, true, false},  {"empty", false, true, false},
        {"", true, false, false},
    };
    // One condition serves all rows, so a result remembered from an earlier variable would show up
    // as a wrong answer.
    auto condition = Make<CVarCondition>("Var", Root());
    for (const auto& c : cases)
    {
        condition->Set(c.m_Name, c.m_Value, c.m_CheckIfSet);
        EXPECT_EQ(condition->IsFulfilled(), c.m_Fulfilled)
            << c.m_Name << " value " << c.m_Value << " set-test " << c.m_CheckIfSet;
    }
    SceneServices().m_JSONManager = nullptr;
    // "one" was true a moment ago. With no store it reads as false, which equals the requested
    // false, so the condition holds and the missing service is tolerated.
    condition->Set("one", false, false);
    EXPECT_TRUE(condition->IsFulfilled()) << "without the store every variable reads empty";
    SceneServices().m_JSONManager = previous;
}

TEST(StringToBoolTest, TrueOnlyForOneAndTrueInAnyCase)
{
    // The whole text has to match: nothing is trimmed and no prefix is accepted, so "true " and
    // "11" are false. Other numbers such as "2" are false as well, unlike a C-style conversion.
    struct
    {
        const char* m_Text;
        bool m_Value;
    } const cases[] = {{"1", true},      {"true", true}, {"TRUE", true}, {"tRuE", true},
                       {"", false},      {"0", false},   {"2", false},   {"yes", false},
                       {"true ", false}, {" 1", false},  {"11", false},  {"truex", false}};
    // The text is printed between quotes so that a stray blank shows in a failure message.
    for (const auto& c : cases)
        EXPECT_EQ(StringToBool(std::string(c.m_Text)), c.m_Value) << '"' << c.m_Text << '"';
}

TEST_F(ConditionModel, ActionFiresOnlyWhenItsConditionsAgree)
{
    auto action = Make<CRecordingAction>("Action", Root());
    EXPECT_TRUE(action->FireAction()) << "no conditions";
    // In all mode the false probe blocks the action; in any mode the true one is enough, even
    // though the false one comes first.
    auto no = Probe("Conditions_no", action, false);
    auto yes = Probe("Conditions_yes", action, true);
    EXPECT_FALSE(action->FireAction()) << "all mode";
    action->SetAllRequired(false);
    EXPECT_TRUE(action->FireAction()) << "any mode";
    // Two firings from three calls: the one without conditions and the one in any mode. The
    // refused call never reached DoFireAction.
    EXPECT_EQ(action->m_Fired, 2);
}

TEST_F(ConditionModel, ConditionStatusesDecideWhetherAnActionIsGameProgress)
{
    CCapturedLog log;
    auto action = Make<CRecordingAction>("Action", Root());
    EXPECT_FALSE(action->IsGameProgressionActionLow());
    action->m_Own = true;
    EXPECT_TRUE(action->IsGameProgressionActionLow()) << "no statuses: its own answer";
    auto a = Probe("Conditions_a", action, true);
    // For a condition's status, 1 says progress, 2 says no progress and 0 leaves the decision to
    // the action's own answer.
    a->m_Status = 2;
    EXPECT_FALSE(action->IsGameProgressionActionLow()) << "2 overrides its own answer";
    // The own answer is turned off first, so the true below can only come from status 1.
    action->m_Own = false;
    a->m_Status = 1;
    EXPECT_TRUE(action->IsGameProgressionActionLow());

    // Statuses nested in a group or a custom condition do not reach the action.
    a->m_Status = 0;
    // Setting a to 0 leaves only the nested status 1. The group reports 0 for itself and does not
    // pass on its child's, so the action falls back to its own false.
    auto group = Make<CGroupCondition>("Conditions_group", action);
    Probe("Conditions_nested", group, true)->m_Status = 1;
    EXPECT_EQ(group->GetGameProgressionStatus(), 0u);
    EXPECT_FALSE(action->IsGameProgressionActionLow());

    auto b = Probe("Conditions_b", action, true);
    // Contradicting conditions: 2 from b and 1 from a combine to 3, the 0x03 in the message. That
    // is no valid status, so the action is not taken as progress and the conflict is logged.
    b->m_Status = 2;
    a->m_Status = 1;
    EXPECT_FALSE(action->IsGameProgressionActionLow());
    EXPECT_TRUE(log.Has("Action 'conditions.Action' has invalid condition gpa status (0x03)"));
}

TEST_F(ConditionModel, DryRunFindsGameProgressWithoutFiring)
{
    auto action = Make<CRecordingAction>("Action", Root());
    auto later = Make<CRecordingAction>("Later", Root());
    // Mode and result are static, shared by all actions, so the result is cleared before the run
    // in case something earlier left it set.
    CActionLogic::SetFakeFireMode(true);
    CActionLogic::ResetFakeFireState();
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(action->m_FakeFired, 1);
    EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
    // The first dry run had m_Own off and left the result undecided. The same action now counts as
    // progress, and that sets the shared result.
    action->m_Own = true;
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(CActionLogic::WasGameProgressionActionFired());
    EXPECT_TRUE(later->FireAction());
    EXPECT_EQ(later->m_FakeFired, 0) << "decided: later actions only answer true";
    // Neither object reached DoFireAction in any of the three calls, which is what makes the dry
    // run free of effects.
    EXPECT_EQ(action->m_Fired + later->m_Fired, 0);
    // Both static settings have to be undone here: with the mode left on, actions fired by later
    // tests would not really run.
    CActionLogic::ResetFakeFireState();
    CActionLogic::SetFakeFireMode(false);
    EXPECT_FALSE(CActionLogic::WasGameProgressionActionFired());
}
} // namespace
} // namespace Tovra::Test
