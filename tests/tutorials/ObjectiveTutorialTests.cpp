// The objective tutorial step: which laid-out objective it targets, the reactions it copies to the
// description, where it keeps its arrow, and what it says when it finds nothing to point at.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Diary/CDiaryObjective.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/GameObjects/HUD/CObjectiveTutorialObject.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/support/CapturedLog.h"
#include "tests/tutorials/TutorialsTestSupport.h"

namespace Tovra::Test
{
namespace
{
using Lines = std::vector<std::string>;

// The last part of the id is the one that varies, so a number must be unique in the tree: root 1,
// generator 2, area 3, arrow 4, step 5, objectives 11 to 13, and the reactions of the tests from
// 30 up.
std::string ObjectiveId(int number)
{
    return "4321:39:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

// Children follow the closed schema but stay inside the object, so calls can be nested to build a
// tree. The text goes in as it is, without XML escaping.
std::string ObjectiveXml(const std::string& name, const std::string& className, int number, const std::string& properties,
                const std::string& children = {})
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + ObjectiveId(number) + "\"><SCHEMA>" +
           properties + "</SCHEMA>" + children + "</OBJECT>";
}

// A generator with one roomy area and three objectives, a step "Step" with an arrow, and the step's first
// list journalled; the objectives in the given states are added to the diary in order.
struct SObjectives
{
    // states[i] belongs to objective O(i+1), and three objectives exist, so at most three states
    // can be given: 0 leaves the objective out of the diary, 1 is open and 2 completed.
    // stepChildren is XML placed under the step, for tests that need reactions to copy.
    explicit SObjectives(const std::vector<int32_t>& states, bool descriptionsSwitch = false,
                         const std::string& stepChildren = {})
    {
        std::string objectives;
        for (int i = 1; i <= 3; ++i)
            objectives += ObjectiveXml("O" + std::to_string(i), "CDiaryObjective", 10 + i,
                              Prop("Title", "title_" + std::to_string(i)) + Prop("Description", "desc"));
        const std::string generator =
            ObjectiveXml("Generator", "CDiaryPageGenerator", 2,
                Prop("Description also switches", descriptionsSwitch ? "1" : "0"),
                ObjectiveXml("Area", "CDiaryPageGenerationArea", 3,
                    Prop("|General|Graphics.Width", "300") + Prop("|General|Graphics.Height", "600")) +
                    objectives);
        const std::string arrow = ObjectiveXml("Pointer", "CWidget", 4, "");
        // The step refers to the generator and the arrow by id, so these numbers have to match the
        // ones given to those objects above.
        const std::string step =
            ObjectiveXml("Step", "CObjectiveTutorialObject", 5,
                Prop("Generator", ObjectiveId(2)) + Prop("Arrow.Widget", ObjectiveId(4)) + Prop("Compulsory", "1"), stepChildren);
        w.h->LoadHierarchyFromNode(ParseXmlText("<HIERARCHY>" +
                                                ObjectiveXml("Root", "CHierarchyRoot", 1, "", generator + arrow + step) +
                                                "</HIERARCHY>"),
                                   true, nullptr);
        m_Generator = FindObjectNamed<CDiaryPageGenerator>(*w.h.m_Hierarchy, "Generator");
        m_Step = FindObjectNamed<CObjectiveTutorialObject>(*w.h.m_Hierarchy, "Step");
        m_Arrow = FindObjectNamed<CWidget>(*w.h.m_Hierarchy, "Pointer");
        for (size_t i = 0; i < states.size(); ++i)
        {
            auto objective = FindObjectNamed<CDiaryObjective>(*w.h.m_Hierarchy, "O" + std::to_string(i + 1));
            // Kept even for a state of 0, so that an index into this list, also as used by Title()
            // and Description(), means the same as in states.
            m_Objectives.push_back(objective);
            if (states[i] == 0)
                continue;
            // An objective goes in open and takes its final state afterwards, so a completed one
            // is one that the generator received while it was still open.
            objective->SetState(1);
            m_Generator->OnObjectiveAdded(objective);
            objective->SetState(states[i]);
        }
        m_Step->SetVisible(false);
    }
    // Finds the entry by its objective and not by position, since the generator's list has an
    // order of its own. Null when no entry holds the objective.
    std::shared_ptr<CLabel> Title(size_t index) const
    {
        for (const std::shared_ptr<CObjective>& entry : m_Generator->GetObjectives())
        {
            if (entry->GetObjective() == m_Objectives[index])
                return entry->GetTitleLabel();
        }
        return nullptr;
    }
    std::shared_ptr<CLabel> Description(size_t index) const
    {
        for (const std::shared_ptr<CObjective>& entry : m_Generator->GetObjectives())
        {
            if (entry->GetObjective() == m_Objectives[index])
                return entry->GetDescriptionLabel();
        }
        return nullptr;
    }
    std::vector<std::string> ChildNames() const
    {
        std::vector<std::string> names;
        for (uint32_t i = 0; i < m_Step->GetChildCount(); ++i)
            names.push_back(m_Step->GetChild(i)->GetName());
        return names;
    }

    STutorialsWorld w;
    std::shared_ptr<CDiaryPageGenerator> m_Generator;
    std::shared_ptr<CObjectiveTutorialObject> m_Step;
    std::shared_ptr<CWidget> m_Arrow;
    std::vector<std::shared_ptr<CDiaryObjective>> m_Objectives;
};
} // namespace

TEST(ObjectiveTutorial, TheFirstOpenObjectiveOfTheGeneratorsListIsTheTargetAndACompletedOneNever)
{
    // Two open with one left out, a completed one ahead of two open ones, and one open ahead of
    // two completed ones.
    for (const std::vector<int32_t>& states : {std::vector<int32_t>{1, 1, 0}, std::vector<int32_t>{2, 1, 1},
                                              std::vector<int32_t>{1, 2, 2}})
    {
        SObjectives o(states);
        // The generator keeps its own order (it sorts its entries); the first open one there is the one.
        std::string expected;
        int open = 0;
        for (const std::shared_ptr<CObjective>& entry : o.m_Generator->GetObjectives())
        {
            if (entry->GetObjective()->GetState() != 1)
                continue;
            if (expected.empty())
                expected = entry->GetTitleLabel()->GetName();
            ++open;
        }
        // An empty name would mean that no entry is open, and the comparisons below would prove
        // nothing.
        ASSERT_FALSE(expected.empty());
        ASSERT_TRUE(o.m_Step->ShowTutorial());
        EXPECT_TRUE(o.m_Step->IsInitialised());
        ASSERT_NE(o.m_Step->GetArrowTarget(), nullptr);
        EXPECT_EQ(o.m_Step->GetArrowTarget()->GetName(), expected) << open << " open";
        ASSERT_EQ(o.m_Step->GetTargetCount(), 1u) << "descriptions do not switch";
        EXPECT_EQ(o.m_Step->GetTarget(0)->GetName(), expected);
    }
}

TEST(ObjectiveTutorial, WhenDescriptionsSwitchTheDescriptionIsTheSecondTargetAndDoesWhatTheTitleDoes)
{
    SObjectives o({1, 0, 0}, true, ObjectiveXml("OnClickTarget1_Note", "CJournalAction", 30, ""));
    ASSERT_TRUE(o.m_Step->ShowTutorial());
    ASSERT_EQ(o.m_Step->GetTargetCount(), 2u);
    EXPECT_EQ(o.m_Step->GetTarget(0), o.Title(0));
    EXPECT_EQ(o.m_Step->GetTarget(1), o.Description(0));
    EXPECT_EQ(o.ChildNames(), (Lines{"OnClickTarget1_Note", "OnClickTarget2_Note"}))
        << "the title's reaction copied under the second list's name";
    // The widget in the event decides which target was hit: the description is the second target,
    // so the one line journalled names OnClickTarget2.
    o.m_Step->TargetClicked(SEventCallInfo{o.Description(0)});
    EXPECT_EQ(JournalLines("Step "), (Lines{"Step OnClickTarget2"}));

    // A second activation copies nothing again.
    o.m_Step->DeactivateTutorial();
    // The copy from the first round is still among the children here; copying again would add a
    // third name.
    o.m_Step->ActivateTutorial();
    EXPECT_EQ(o.ChildNames(), (Lines{"OnClickTarget1_Note", "OnClickTarget2_Note"}));
}

TEST(ObjectiveTutorial, ListObjectsOfBothTargetsAreCopiedChildForChild)
{
    // Here the reactions sit under an object named after the list, instead of carrying the list's
    // name as a prefix. The second list already holds an entry, so the copy must replace and not
    // add: appending would give three children.
    const std::string lists = ObjectiveXml("OnClickTarget1", "CHierarchyObject", 31, "",
                                  ObjectiveXml("Open", "CJournalAction", 32, "") + ObjectiveXml("Close", "CJournalAction", 33, "")) +
                              ObjectiveXml("OnClickTarget2", "CHierarchyObject", 34, "", ObjectiveXml("Stale", "CJournalAction", 35, ""));
    SObjectives o({1, 0, 0}, true, lists);
    ASSERT_TRUE(o.m_Step->ShowTutorial());
    std::shared_ptr<CHierarchyObject> second = o.m_Step->FindChild("OnClickTarget2");
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->GetChildCount(), 2u) << "the stale entry went, the first list's two came";
    EXPECT_EQ(second->GetChild(0)->GetName(), "Open");
    EXPECT_EQ(second->GetChild(1)->GetName(), "Close");
}

TEST(ObjectiveTutorial, TheArrowStandsTheOffsetBeyondTheMiddleOfTheTitlesRightEdgeAndFollowsIt)
{
    SObjectives o({1, 0, 0});
    std::shared_ptr<CLabel> title = o.Title(0);
    ASSERT_NE(title, nullptr);
    title->SetWidth(120.0f);
    title->SetHeight(30.0f);
    title->SetText("Open the door");
    // A vertical part too, so that the turn below shows.
    EditFieldText(*o.m_Step, "Arrow.Offset", "25:10");
    // With the pivot at zero and no turn or scale set yet, local and absolute coordinates differ
    // just by the label's position of 100, 200.
    title->SetPivot(vec2{0.0f, 0.0f});
    title->SetPositionAbsolute(vec2{100.0f, 200.0f});
    ASSERT_TRUE(o.m_Step->ShowTutorial());
    // From the label's pivot (its absolute position) to the middle of its right edge, then 25 further.
    const vec2 pivot = title->GetPivot();
    // (A label without a font lays itself out to its text's height.)
    const vec2 local{title->GetWidth() - pivot.x + 25.0f, title->GetHeight() / 2.0f - pivot.y + 10.0f};
    // If the width is still 120, local.x is 120 - 0 + 25 = 145 and the arrow stands at x 245. The
    // check rules out a label without width, for which the offset alone would be measured.
    ASSERT_GT(local.x, 25.0f);
    EXPECT_NEAR(o.m_Arrow->GetPositionAbsolute().x, 100.0f + local.x, 1e-3f);
    EXPECT_NEAR(o.m_Arrow->GetPositionAbsolute().y, 200.0f + local.y, 1e-3f);

    // Turned a quarter and doubled, the offset turns and grows with the label.
    title->SetRotation(3.1415927f / 2.0f);
    title->SetScale(vec2{2.0f, 2.0f});
    // A quarter turn takes (x, y) to (-y, x) and the scale doubles it, so a local x of 145 becomes
    // 290 downwards from 200, at y 490. The arrow follows in Update, so a frame has to run before
    // its position is read.
    o.m_Step->Update(0.01f);
    EXPECT_NEAR(o.m_Arrow->GetPositionAbsolute().x, 100.0f - 2.0f * local.y, 1e-2f);
    EXPECT_NEAR(o.m_Arrow->GetPositionAbsolute().y, 200.0f + 2.0f * local.x, 1e-2f);

    EditFieldText(*o.m_Step, "Arrow.Auto Move", "false");
    title->SetPositionAbsolute(vec2{0.0f, 0.0f});
    // Read after the label has jumped 100 to the left but before the frame runs; an arrow that
    // still followed would end up with a different x.
    const vec2 before = o.m_Arrow->GetPositionAbsolute();
    o.m_Step->Update(0.01f);
    EXPECT_FLOAT_EQ(o.m_Arrow->GetPositionAbsolute().x, before.x) << "Auto Move off leaves it";
}

TEST(ObjectiveTutorial, WithoutAGeneratorOrAnOpenObjectiveItLogsAndStaysUninitialised)
{
    // Two completed and one never added: the generator is there, but nothing in its list is open.
    SObjectives none({2, 2, 0});
    CCapturedLog log;
    none.m_Step->ShowTutorial();
    EXPECT_EQ(log.Count("ObjectiveTutorialObject can not find Objective to target"), 1);
    EXPECT_FALSE(none.m_Step->IsInitialised());
    EXPECT_EQ(none.m_Step->GetTargetCount(), 0u);
    EXPECT_FALSE(CTutorialObject::IsAnyTutorialActive()) << "not activated";

    SObjectives lost({1, 0, 0});
    // An open objective was added here, so the generator is the one thing missing. The fixture's
    // pointer still keeps the object itself alive, yet the step must report it as not found once
    // it is out of the hierarchy.
    lost.w.h->DestroyObject(lost.m_Generator->GetGuid());
    lost.m_Step->ShowTutorial();
    // The same log runs across both worlds; the two messages differ, so each has its own count of
    // one.
    EXPECT_EQ(log.Count("ObjectiveTutorialObject can not find DiaryPageGenerator"), 1);
    EXPECT_FALSE(lost.m_Step->IsInitialised());
}
} // namespace Tovra::Test
