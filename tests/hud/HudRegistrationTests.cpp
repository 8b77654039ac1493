// The classes of the HUD, comments, hints and tutorials as content meets them: each made by its name on its
// base, and the field, list and event names that scene files use, letter for letter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra::Test
{
namespace
{
// One expected class: the name it is looked up by and the name of its direct base.
struct SHudClass
{
    const char* m_Name;
    const char* m_Base;
};

// The base is the direct one, not an ancestor further up: CTutorialStartObject stands on
// CTutorialObject, which has its own row on CWidget. Each row is looked up by itself, so the order
// of the rows does not matter.
const SHudClass kHudClasses[] = {
    {"CPassiveElement", "CGameObject"},
    {"CComment", "CGameObject"},
    {"CCommentPreset", "CHierarchyObject"},
    {"CProject_CommentPresets", "CHierarchyObject"},
    {"CNewObjectPanel", "CPanel"},
    {"CHUD", "CPanel"},
    {"CTutorialObject", "CWidget"},
    {"CTutorialStartObject", "CTutorialObject"},
    {"CGestureTutorialObject", "CTutorialObject"},
    {"CTutorialArrow", "CWidget"},
    {"CLocationSwitcherTutorialObject", "CTutorialObject"},
    {"CLocationGroupResolvedIndicator", "CPanel"},
    {"CHierarchyPointer", "CHierarchyObject"},
    {"CSubtitle", "CLabel"},
    {"CGrabbedItemIcon", "CWidget"},
    {"CHintSystem", "CHierarchyObject"},
    {"CHintLogicObjectHook", "CHierarchyObject"},
    {"CHintCompass", "CPanel"},
    {"CObjectiveTutorialObject", "CTutorialObject"},
};
} // namespace

// The type is found by its text alone, as no class header is included here. A class whose
// registration is lost, or whose name or base is changed, therefore still compiles and shows up
// only in this test.
TEST(HudClasses, EachIsMadeByNameOnItsBase)
{
    for (const SHudClass& row : kHudClasses)
    {
        // Adds the class name to any failure inside the loop, since the checks themselves do not
        // say which row they are on.
        SCOPED_TRACE(row.m_Name);
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(row.m_Name);
        // The assertions guard the pointers used next. A failed one ends the whole test, so the
        // rows after it stay unchecked until it is mended.
        ASSERT_TRUE(type);
        ASSERT_TRUE(type->GetBaseClass());
        EXPECT_EQ(type->GetBaseClass()->GetName(), row.m_Base);
        const std::shared_ptr<CRttiClass> made = type->CreateInstance(NILO_GUID{}, row.m_Name);
        ASSERT_TRUE(made);
        // Both sides are shared pointers, so this asks for the very same type object. An instance
        // that reported the type of its base would fail here although it had been made.
        EXPECT_EQ(made->GetTypeInfo(), type);
    }
}

// The subtitle and the hint hook add nothing to their bases.
TEST(HudClasses, TheSubtitleAndTheHintHookHaveExactlyTheirBasesMembers)
{
    for (const char* name : {"CSubtitle", "CHintLogicObjectHook"})
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
        ASSERT_TRUE(type) << name;
        // The base is asked from the type and not written out, so the comparison follows the class
        // if it is moved to another base.
        const std::shared_ptr<CClassTypeInfo> base = type->GetBaseClass();
        // Fields, functions and triggers are compared by number only; which of them differs has to
        // be found by hand.
        EXPECT_EQ(type->GetFieldCount(), base->GetFieldCount()) << name;
        EXPECT_EQ(type->GetFunctionCount(), base->GetFunctionCount()) << name;
        EXPECT_EQ(type->GetTriggerCount(), base->GetTriggerCount()) << name;
    }
}

// Scene data names these fields and lists by their texts; capitals and blanks count.
TEST(HudClasses, TheNamesContentUsesAreExact)
{
    // The spelling follows no single pattern: "HO switcher" stands beside "MG Switcher", and
    // "OnShow" beside "On Miss Tap". Making them uniform here and in the classes would pass this
    // test but cut off the scene files that hold the old texts. A row also fixes the group,
    // because the lookup takes group and name together.
    const struct
    {
        const char* m_Class;
        const char* m_Group;
        const char* m_Name;
    } fields[] = {
        {"CComment", "", "Comment Text Label"},
        {"CComment", "", "Comment Type"},
        {"CComment", "", "Comment Background"},
        {"CComment", "", "Default Font Color"},
        {"CComment", "", "Default Font"},
        {"CCommentPreset", "", "Preset Name"},
        {"CCommentPreset", "", "Font Name"},
        {"CCommentPreset", "", "Font Color"},
        {"CHUD", "", "Blackbars widget"},
        {"CHUD", "", "Cursor context label"},
        {"CHUD", "", "Cursor context label move margin"},
        {"CHUD", "", "Menu button"},
        {"CHUD", "", "Cutscene Skip button"},
        {"CHUD", "", "Tutorial skipped"},
        {"CHUD", "Minigames configuration", "MG Skip button"},
        {"CHUD", "Minigames configuration", "Help Label"},
        {"CTutorialObject", "", "Tutorial finished"},
        {"CTutorialObject", "", "Compulsory"},
        {"CTutorialObject", "", "Skip button"},
        {"CTutorialObject", "", "All conditions must be true"},
        {"CTutorialObject", "", "Fade Time"},
        {"CTutorialObject", "", "HO labels are targets"},
        {"CTutorialObject", "", "ZoomingRectangle for tutorial"},
        {"CTutorialObject", "", "Activate Conditions"},
        {"CTutorialObject", "Events", "OnShow"},
        {"CTutorialObject", "Events", "OnHide"},
        {"CTutorialObject", "Events", "OnCommit"},
        {"CTutorialObject", "Events", "OnRollBack"},
        {"CTutorialObject", "Events", "OnSkip"},
        {"CGestureTutorialObject", "", "Pinch Type"},
        {"CLocationSwitcherTutorialObject", "Events", "On Miss Tap"},
        {"CObjectiveTutorialObject", "", "Generator"},
        {"CObjectiveTutorialObject", "Arrow", "Widget"},
        {"CObjectiveTutorialObject", "Arrow", "Offset"},
        {"CObjectiveTutorialObject", "Arrow", "Auto Move"},
        {"CObjectiveTutorialObject", "", "Init"},
        {"CObjectiveTutorialObject", "", "Target"},
        {"CHintSystem", "", "Hint button"},
        {"CHintSystem", "", "HO switcher hint scenario"},
        {"CHintSystem", "", "MG switcher hint scenario"},
        {"CHintSystem", "Multi Flights", "HO switcher"},
        {"CHintSystem", "Multi Flights", "MG Switcher"},
        {"CHintSystem", "", "Hint load time"},
        {"CHintSystem", "", "Hint advanced load time"},
        {"CHintSystem", "", "Hint expert load time"},
        {"CHintSystem", "", "Hint compass"},
        {"CHintSystem", "Events", "Hint used up"},
        {"CHintSystem", "Events", "Hint invoked"},
        {"CHintSystem", "Events", "Hint loading finished"},
    };
    for (const auto& row : fields)
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(row.m_Class);
        // An unknown class ends the test, since the next line needs its type. A missing field is
        // only noted and the loop goes on, so one run lists all the wrong names.
        ASSERT_TRUE(type) << row.m_Class;
        // The quotes in the message make a stray blank at either end of a name visible.
        EXPECT_TRUE(type->FindFieldInGroup(row.m_Group, row.m_Name))
            << row.m_Class << " \"" << row.m_Group << "\" \"" << row.m_Name << "\"";
    }
    // The hint system's three events are triggers as well as lists.
    for (const char* event : {"Hint used up", "Hint invoked", "Hint loading finished"})
        EXPECT_TRUE(FindTypeInfo("CHintSystem")->FindTrigger(event)) << event;
}
} // namespace Tovra::Test
