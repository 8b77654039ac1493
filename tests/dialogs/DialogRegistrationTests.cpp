// The classes of the dialogs and their actions: made by name on their bases, registered in one fixed order,
// counted while they live, and cast only to what they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/dialogs/DialogTestSupport.h"

namespace Tovra::Test
{
namespace
{
// One row of the table: a class by the name it is looked up under, and the name of the class it
// stands on.
struct SDialogClass
{
    const char* m_Name;
    // The direct base, not just any ancestor, since it is compared with the name GetBaseClass
    // gives. CInfoListFullDialog therefore names CInfoDialog here, although CDialog is further up
    // the same chain.
    const char* m_Base;
};

// The classes in the order they are registered.
const SDialogClass kDialogClasses[] = {
    {"CDialog", "CPanel"},
    {"CShowDialogAction", "CActionLogic"},
    {"CHideDialogAction", "CActionLogic"},
    {"CShowInGameMenuAction", "CActionLogic"},
    {"CInfoDialog", "CDialog"},
    {"CInfoListFullDialog", "CInfoDialog"},
    {"CInfoBadProfileNameDialog", "CInfoDialog"},
    {"CInfoNoProfileSelectedDialog", "CInfoDialog"},
    {"CInfoBadScreenSizeDialog", "CInfoDialog"},
    {"CInfoNoSoundCardDialog", "CInfoDialog"},
    {"CQuestionDialog", "CDialog"},
    {"CQuestionQuitDialog", "CQuestionDialog"},
    {"CQuestionBackToMenuDialog", "CQuestionDialog"},
    {"CQuestionDeleteProfileDialog", "CQuestionDialog"},
    {"CQuestionSkipMinigameDialog", "CQuestionDialog"},
    {"CQuestionSkipTutorialDialog", "CQuestionDialog"},
    {"CCreateNewProfileDialog", "CDialog"},
    {"CInfoCorruptedProfilesDialog", "CInfoDialog"},
    {"CInGameMenuDialog", "CDialog"},
    {"CMoreInfoDialog", "CDialog"},
    {"CHelpDialog", "CDialog"},
    {"CPlayingModeDialog", "CDialog"},
    {"CExtrasDialog", "CDialog"},
    {"CProfileDialog", "CDialog"},
    {"COptionsDialog", "CDialog"},
    {"CDifficultyLevelDialog", "CDialog"},
    {"CCollectibleDialog", "CDialog"},
    {"CPlayGameDifficultyDialog", "CQuestionDialog"},
    {"CPlayGameContentDialog", "CDialog"},
    {"CBonusChapterUnlockedDialog", "CQuestionDialog"},
    {"CMGHelpDialog", "CInfoDialog"},
    {"CCheckProfilesAction", "CActionLogic"},
    {"CPageContainer", "CPanel"},
    {"CPageNumberLabel", "CDynamicLabel"},
    {"CPage", "CPanel"},
    {"CPageContainerAction", "CActionLogic"},
    {"CShowNextPageAction", "CPageContainerAction"},
    {"CShowPrevPageAction", "CPageContainerAction"},
    {"CShowPageAction", "CPageContainerAction"},
    {"CExtrasUnlockedDialog", "CQuestionDialog"},
};

// Collects the full names by index, so the result keeps the record's own field order and two lists
// can be compared whole. Inherited fields are counted too: the quit question's list must hold
// "Exit Widget", a field of the plain dialog. A field in a group carries the group in its name, as
// in "Events.OnAccept".
std::vector<std::string> FieldNames(const CClassTypeInfo& type)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < type.GetFieldCount(); ++i)
        names.emplace_back(type.GetField(i)->GetFullName());
    return names;
}
} // namespace

// Walks the table and makes one object of each class through its type record, with no use of the
// C++ type. The ASSERT checks leave the whole test at the first missing record, base or object,
// because the lines after them dereference it.
TEST(DialogClasses, EachIsMadeByNameOnItsBaseAndCountedWhileItLives)
{
    for (const SDialogClass& row : kDialogClasses)
    {
        // Adds the class name to failures inside this pass of the loop, which would otherwise look
        // the same for each row.
        SCOPED_TRACE(row.m_Name);
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(row.m_Name);
        ASSERT_TRUE(type);
        ASSERT_TRUE(type->GetBaseClass());
        EXPECT_EQ(type->GetBaseClass()->GetName(), row.m_Base);
        // The count is taken before the object is made and compared as a difference, so instances
        // that are alive elsewhere in the program do not disturb the check.
        const uint32_t live = type->GetLiveInstances();
        {
            // This shared pointer is the test's hold on the object and ends with the inner block.
            // The count after the block can fall back to its old value only if nothing else kept
            // the object alive.
            const std::shared_ptr<CRttiClass> made = type->CreateInstance(NILO_GUID{}, row.m_Name);
            ASSERT_TRUE(made);
            EXPECT_EQ(made->GetTypeInfo(), type);
            EXPECT_EQ(made->GetName(), row.m_Name);
            EXPECT_EQ(type->GetLiveInstances(), live + 1);
        }
        EXPECT_EQ(type->GetLiveInstances(), live);
    }
}

// The records are built one right after the other in the order of the table: each record enters the list
// of class records in front of the one built before it.
TEST(DialogClasses, AreBuiltInTheirFixedOrder)
{
    // The list runs from the newest record to the oldest, so the names collected here stand in
    // reverse order of building.
    std::vector<std::string> built;
    for (CTypeInfo* type = CTypeInfo::GetStaticListHead(); type != nullptr; type = type->GetNextInStaticList())
        built.emplace_back(type->GetName());
    // The last row of the table was built last and so comes first in this list. Finding it gives
    // the start of the run; records of other classes may stand before it or after the run.
    const auto first = std::find(built.begin(), built.end(), kDialogClasses[std::size(kDialogClasses) - 1].m_Name);
    ASSERT_NE(first, built.end());
    for (size_t i = 0; i < std::size(kDialogClasses); ++i)
    {
        // The position grows by one a pass and is checked against the end before it is read, so a
        // list that is too short stops the test and is not read past its end.
        const auto at = first + static_cast<std::ptrdiff_t>(i);
        ASSERT_NE(at, built.end());
        // The table is read backwards against the list: at i = 0 the name must be
        // CExtrasUnlockedDialog, at i = 1 CShowPageAction, and at the last i CDialog. A foreign
        // record in between shifts the rest and fails here.
        EXPECT_EQ(*at, kDialogClasses[std::size(kDialogClasses) - 1 - i].m_Name);
    }
}

// A variant without members of its own has exactly its base's fields, functions and events.
TEST(DialogClasses, TheQuitQuestionHasExactlyTheQuestionsMembers)
{
    const std::shared_ptr<CRttiClass> made = FindTypeInfo("CQuestionQuitDialog")->CreateInstance(NILO_GUID{}, "Quit");
    ASSERT_TRUE(made);
    // The object made by name must carry the very record that the C++ class hands out, not a
    // second one with the same name.
    EXPECT_EQ(made->GetTypeInfo(), CQuestionQuitDialog::GetStaticTypeInfo());
    EXPECT_TRUE(DynamicCast<CQuestionDialog>(made));
    EXPECT_TRUE(DynamicCast<CDialog>(made));
    const CClassTypeInfo& quit = *made->GetTypeInfo();
    const CClassTypeInfo& question = *CQuestionDialog::GetStaticTypeInfo();
    // Comparing the vectors checks names, number and order of the fields at once. For functions
    // and triggers just the counts are compared.
    EXPECT_EQ(FieldNames(quit), FieldNames(question));
    EXPECT_EQ(quit.GetFunctionCount(), question.GetFunctionCount());
    EXPECT_EQ(quit.GetTriggerCount(), question.GetTriggerCount());
    const std::vector<std::string> names = FieldNames(quit);
    // The equality above would also hold if both classes lacked a name or had it twice, so these
    // are counted one by one and must occur exactly once.
    for (const char* own : {"OK Widget", "Cancel Widget", "Exit Widget", "Events.OnAccept"})
        EXPECT_EQ(std::count(names.begin(), names.end(), own), 1) << own;
    EXPECT_TRUE(quit.FindFunction("OnOKClick"));
    EXPECT_TRUE(quit.FindFunction("OnCancelClick"));
    EXPECT_TRUE(quit.FindTrigger("OnDialogHiden"));
}

// The two notices share their one field under the bonus chapter's name.
TEST(DialogClasses, TheExtrasNoticeKeepsTheBonusChaptersFieldName)
{
    // FindOwnField must find the field in the class itself, not through its base. The total of one
    // more than the question's fields then leaves no room for a second new field in either notice.
    for (const char* name : {"CBonusChapterUnlockedDialog", "CExtrasUnlockedDialog"})
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
        ASSERT_TRUE(type) << name;
        EXPECT_TRUE(type->FindOwnField("Bonus Chapter Loading Screen")) << name;
        EXPECT_EQ(type->GetFieldCount(), CQuestionDialog::GetStaticTypeInfo()->GetFieldCount() + 1) << name;
    }
}

// Content names the fields by these exact texts, blanks included; the same three level names stand in two
// groups of each difficulty dialog.
TEST(DialogClasses, TheFieldNamesAreExactToTheBlank)
{
    // An empty group means the field stands outside any group. The group is part of the lookup:
    // "Casual" is sought under "Difficulty level texts", not at the top.
    const struct
    {
        const char* m_Class;
        const char* m_Group;
        const char* m_Name;
    } fields[] = {
        {"CProfileDialog", "", "Label with active profile name"},
        {"COptionsDialog", "", "Music volume scrollbar"},
        {"COptionsDialog", "", "Sound volume scrollbar"},
        {"COptionsDialog", "", "Voiceovers volume scrollbar"},
        {"COptionsDialog", "", "Fullscreen checkbox"},
        {"COptionsDialog", "", "Aspect correction checkbox"},
        {"COptionsDialog", "", "Aspect correction parent"},
        {"COptionsDialog", "", "Cursor checkbox"},
        {"COptionsDialog", "", "Current difficulty label"},
        {"COptionsDialog", "", "Change difficulty button"},
        {"COptionsDialog", "Difficulty level texts", "Casual"},
        {"COptionsDialog", "Difficulty level texts", "Advanced"},
        {"COptionsDialog", "Difficulty level texts", "Expert"},
        {"COptionsDialog", "", "Expert mode checkbox"},
        {"COptionsDialog", "", "Voiceovers checkbox"},
        {"COptionsDialog", "", "Tutorial enabled checkbox"},
        {"COptionsDialog", "", "Left handed mode checkbox"},
        {"COptionsDialog", "Volume change sounds", "Voice over"},
        {"CInGameMenuDialog", "", "Back To Menu Widget Widget"},
        {"CShowPageAction", "", "Page Numebr"},
        {"CPageContainer", "Additional Widgets", "Next Page"},
        {"CPageContainer", "Additional Widgets", "Prev Page"},
        {"CPageNumberLabel", "", "Display Page Count"},
        {"CPageNumberLabel", "", "Divider string"},
    };
    for (const auto& row : fields)
        EXPECT_TRUE(FindTypeInfo(row.m_Class)->FindFieldInGroup(row.m_Group, row.m_Name))
            << row.m_Class << " \"" << row.m_Group << "\" \"" << row.m_Name << "\"";
    for (const char* name : {"CDifficultyLevelDialog", "CPlayGameDifficultyDialog"})
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
        // The blank in front belongs to the Casual name alone; the other two checkbox names start
        // with their first letter.
        for (const char* box : {" Casual Checkbox", "Advanced Checkbox", "Expert Checkbox"})
            EXPECT_TRUE(type->FindFieldInGroup("", box)) << name << " \"" << box << "\"";
        for (const char* group : {"Custom Input Widgets", "Description Labels"})
        {
            // Inside the groups the names also end in a blank, so Casual has one on both sides
            // while Advanced and Expert have one at the end.
            for (const char* level : {" Casual ", "Advanced ", "Expert "})
                EXPECT_TRUE(type->FindFieldInGroup(group, level)) << name << " " << group << " \"" << level << "\"";
        }
        // The same names without their blanks must not be found. This shows that the lookup
        // compares the text as it is and does not trim it, so trimming a registered name would
        // break content that uses it.
        EXPECT_FALSE(type->FindFieldInGroup("", "Casual Checkbox")) << name;
        EXPECT_FALSE(type->FindFieldInGroup("Custom Input Widgets", "Casual")) << name;
    }
    // Functions are looked up by text as well, so this exact spelling is the name that has to stay
    // registered.
    EXPECT_TRUE(FindTypeInfo("COptionsDialog")->FindFunction("OnCancelDificultyDialog"));
}

// Panels that are no dialogs cast to nothing.
TEST(DialogClasses, APanelThatIsNoDialogCastsToNothing)
{
    // CPanel is the base of CDialog and CPage is a sibling of it, so one case tries a cast down
    // from the base and the other a cast across.
    for (const char* name : {"CPanel", "CPage"})
    {
        const std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
        ASSERT_TRUE(type) << name;
        const std::shared_ptr<CRttiClass> made = type->CreateInstance(NILO_GUID{}, name);
        // Proves first that there is an object and that it is a panel. Without this, a null
        // pointer would also cast to nothing and the check below would pass for the wrong reason.
        ASSERT_TRUE(DynamicCast<CPanel>(made)) << name;
        EXPECT_FALSE(DynamicCast<CDialog>(made)) << name;
    }
}
} // namespace Tovra::Test
