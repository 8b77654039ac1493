// The stage minigame (its stages in turn) and the multi minigame (its minigames side by side): how they
// start, hand on, skip and finish, and what their children report.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/Minigames/Core/CMultiMinigame.h"
#include "core/Source/Minigames/Core/CStageMinigame.h"
#include "core/Source/Minigames/Rings/CFishMinigame.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
struct SStages
{
    explicit SStages(int count)
    {
        m_Stage = h.Make<CStageMinigame>("Bookcase");
        h.Hear(m_Stage, {"OnStageStarted_1", "OnStageStarted_2", "OnStageStarted_3", "OnStageFinished_1",
                         "OnStageFinished_2", "OnStageFinished_3", "OnStageFinished_6", "OnShowHint",
                         "OnShowHintWhenMGIsntActive"});
        for (int i = 0; i < count; ++i)
        {
            auto stage = h.Make<CBaseMinigame>("Stage" + std::to_string(i + 1), m_Stage);
            h.Hear(stage, {});
            m_Stage->AddStage(stage);
            m_Stages.push_back(stage);
        }
    }
    std::vector<std::string> Running() const
    {
        std::vector<std::string> running;
        for (const auto& stage : m_Stages)
        {
            if (stage->IsRunning())
                running.push_back(stage->GetName());
        }
        return running;
    }

    SMinigameWorld h;
    std::shared_ptr<CStageMinigame> m_Stage;
    std::vector<std::shared_ptr<CBaseMinigame>> m_Stages;
};
} // namespace

TEST(StageMinigame, AnEmptyListStartsNothingAndRunsUntilContentFinishesIt)
{
    SStages s(0);
    s.m_Stage->LaunchGame();
    EXPECT_TRUE(s.m_Stage->IsRunning());
    EXPECT_FALSE(s.m_Stage->StartNextStage());
    s.m_Stage->FinishGame();
    EXPECT_TRUE(s.m_Stage->IsFinished());
}

TEST(StageMinigame, PlaysItsStagesInTurnAndFinishesAfterTheLast)
{
    SStages s(2);
    s.m_Stage->LaunchGame();
    EXPECT_EQ(s.Running(), (std::vector<std::string>{"Stage1"}));
    EXPECT_TRUE(s.m_Stages[0]->IsDontTouchHUD()) << "the stages leave the HUD to the stage minigame";
    s.m_Stages[0]->FinishGame();
    EXPECT_EQ(s.Running(), (std::vector<std::string>{"Stage2"}));
    s.m_Stages[1]->FinishGame();
    EXPECT_TRUE(s.m_Stage->IsFinished());
    EXPECT_FALSE(s.m_Stage->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnStage"),
              (std::vector<std::string>{"actions OnStageStarted_1", "actions OnStageFinished_1",
                                        "actions OnStageStarted_2", "actions OnStageFinished_2"}));
}

TEST(StageMinigame, WithoutAutostartTheNextStageWaitsForTheAction)
{
    SStages s(2);
    EditFieldText(*s.m_Stage, "Autostart next stage", "0");
    s.m_Stage->LaunchGame();
    s.m_Stages[0]->FinishGame();
    EXPECT_TRUE(s.Running().empty());
    EXPECT_EQ(JournalLines("actions OnStageFinished"), (std::vector<std::string>{"actions OnStageFinished_1"}));
    EXPECT_TRUE(s.m_Stage->StartNextStage());
    EXPECT_EQ(s.Running(), (std::vector<std::string>{"Stage2"}));
}

TEST(StageMinigame, EmptyEntriesKeepTheirPlaceInTheEventNumbers)
{
    SStages s(0);
    auto stage = s.h.Make<CBaseMinigame>("Only", s.m_Stage);
    s.m_Stage->AddStage(nullptr);
    s.m_Stage->AddStage(stage);
    s.m_Stage->LaunchGame();
    EXPECT_TRUE(stage->IsRunning());
    EXPECT_EQ(JournalLines("actions OnStage"), (std::vector<std::string>{"actions OnStageStarted_2"}));
}

TEST(StageMinigame, ADefaultSkipEndsTheRunningStageAndTheStageMinigameWithIt)
{
    SStages s(3);
    s.m_Stage->LaunchGame();
    MinigameJournal().clear();
    s.m_Stage->InvokeSkip();
    EXPECT_TRUE(s.m_Stage->IsFinished());
    EXPECT_TRUE(s.m_Stage->WasSkipped());
    EXPECT_TRUE(s.m_Stages[0]->WasSkipped());
    EXPECT_FALSE(s.m_Stages[1]->IsFinished()) << "later stages stay unplayed";
    EXPECT_EQ(JournalLines("actions OnStage"), (std::vector<std::string>{"actions OnStageFinished_1"}));
}

TEST(StageMinigame, StartAndFinishAllOnSkipPlaysOutEveryStageInOrder)
{
    SStages s(3);
    EditFieldText(*s.m_Stage, "Start and Finish all MG on Skip", "1");
    s.m_Stage->LaunchGame();
    MinigameJournal().clear();
    s.m_Stage->InvokeSkip();
    for (const auto& stage : s.m_Stages)
        EXPECT_TRUE(stage->WasSkipped()) << stage->GetName();
    EXPECT_TRUE(s.m_Stage->IsFinished());
    EXPECT_TRUE(s.m_Stage->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnStage"),
              (std::vector<std::string>{"actions OnStageFinished_1", "actions OnStageFinished_2",
                                        "actions OnStageFinished_3"}));
}

TEST(StageMinigame, NoSkipInActiveStageFinishesTheStageWithoutItsSkipEvents)
{
    SStages s(2);
    EditFieldText(*s.m_Stage, "No Skip in Active Stage", "1");
    s.m_Stage->LaunchGame();
    MinigameJournal().clear();
    s.m_Stage->InvokeSkip();
    EXPECT_TRUE(s.m_Stages[0]->IsFinished());
    EXPECT_FALSE(s.m_Stages[0]->WasSkipped());
    EXPECT_TRUE(s.m_Stage->WasSkipped());
    // The stage minigame's own skip trigger only, not the stage's.
    EXPECT_EQ(JournalLines("trigger Minigame skipped").size(), 1u);
}

TEST(StageMinigame, ASkipWhileNoStageRunsFinishesAtOnce)
{
    SStages s(2);
    EditFieldText(*s.m_Stage, "Autostart next stage", "0");
    s.m_Stage->LaunchGame();
    s.m_Stages[0]->FinishGame();
    s.m_Stage->InvokeSkip();
    EXPECT_TRUE(s.m_Stage->IsFinished());
    EXPECT_FALSE(s.m_Stages[1]->IsFinished());
}

TEST(StageMinigame, ASixthStageLeadsOnThoughItHasNoListsOfItsOwn)
{
    SStages s(7);
    EditFieldText(*s.m_Stage, "Start and Finish all MG on Skip", "1");
    s.m_Stage->LaunchGame();
    for (int i = 0; i < 5; ++i)
        s.m_Stages[static_cast<size_t>(i)]->FinishGame();
    EXPECT_EQ(s.Running(), (std::vector<std::string>{"Stage6"}));
    s.m_Stages[5]->FinishGame();
    EXPECT_EQ(s.Running(), (std::vector<std::string>{"Stage7"})) << "the sixth leads on to the seventh";
    EXPECT_TRUE(JournalLines("actions OnStageFinished_6").empty());
    s.m_Stage->InvokeSkip();
    EXPECT_TRUE(s.m_Stage->IsFinished()) << "and the last to the finish, on a skip too";
}

TEST(StageMinigame, AHintWithoutARunningStageHasItsOwnList)
{
    SStages s(1);
    EditFieldText(*s.m_Stage, "Autostart next stage", "0");
    s.m_Stage->LaunchGame();
    MinigameJournal().clear();
    s.m_Stage->ShowHint();
    EXPECT_EQ(JournalLines("actions OnShow"), (std::vector<std::string>{"actions OnShowHint"}));
    s.m_Stages[0]->FinishGame();
    MinigameJournal().clear();
    s.m_Stage->ShowHint();
    EXPECT_EQ(JournalLines("actions OnShow"), (std::vector<std::string>{"actions OnShowHintWhenMGIsntActive"}));
}

TEST(StageMinigame, StageHelpTextsBecomeTheHUDsHelpText)
{
    SStages s(1);
    auto hud = s.h.MakeHUD();
    EditFieldText(*s.m_Stages[0], "Logic.Help Text", "HELP_SHELF");
    EditFieldText(*s.m_Stage, "Use Stage Help texts", "1");
    s.m_Stage->LaunchGame();
    EXPECT_EQ(hud->GetCurrentMinigame(), s.m_Stage);
    EXPECT_EQ(hud->GetHelpText(), "HELP_SHELF");
    EXPECT_EQ(s.m_Stage->GetHelpText(), "HELP_SHELF");
}

TEST(StageMinigame, OnlyTheStageMinigameSendsReporterRecords)
{
    SStages s(1);
    s.m_Stage->EnterLocation();
    s.m_Stage->LaunchGame();
    s.m_Stages[0]->FinishGame();
    const std::vector<std::string> records = JournalLines("reporter");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "reporter startmg " + s.m_Stage->GetPath());
    EXPECT_EQ(records[1].rfind("reporter finishmg " + s.m_Stage->GetPath(), 0), 0u);
    // Their own analytics notices still go out.
    EXPECT_EQ(JournalLines("started ").size(), 2u);
}

TEST(StageMinigame, AnOldFileWithNumberedStagesLoadsThemIntoTheList)
{
    SMinigameHierarchy h;
    const std::string id = "4321:39:0:0:0:0:0:0:0:0:";
    const std::string xml = "<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" GUID=\"" + id +
                            "1\"><SCHEMA></SCHEMA><OBJECT NAME=\"Stages\" CLASSNAME=\"CStageMinigame\" GUID=\"" + id +
                            "2\"><SCHEMA><PROPERTY NAME=\"Minigame 3\">" + id +
                            "3</PROPERTY><PROPERTY NAME=\"Minigame 9\">" + id +
                            "3</PROPERTY></SCHEMA></OBJECT><OBJECT NAME=\"Shelf\" CLASSNAME=\"CBaseMinigame\" GUID=\"" +
                            id + "3\"><SCHEMA></SCHEMA></OBJECT></OBJECT></HIERARCHY>";
    h->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    auto stages = FindObjectNamed<CStageMinigame>(*h.m_Hierarchy, "Stages");
    auto shelf = FindObjectNamed<CBaseMinigame>(*h.m_Hierarchy, "Shelf");
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->GetStages().size(), 1u) << "\"Minigame 9\" is no old stage name";
    EXPECT_EQ(stages->GetStages()[0].lock(), shelf);
}

// A game saved while the second of two stages runs and loaded again goes on with that stage: the first stays
// finished and does not start again, and the second's end finishes the stage minigame.
TEST(StageMinigame, SavedWithItsSecondStageRunningItGoesOnWithItAfterTheLoad)
{
    SStages s(2);
    s.m_Stage->LaunchGame();
    s.m_Stages[0]->FinishGame();
    ASSERT_EQ(s.Running(), (std::vector<std::string>{"Stage2"}));
    auto world = LoadedWorld(SavedText(s.h));
    auto stage = FindObjectNamed<CStageMinigame>(*world->m_Hierarchy, "Bookcase");
    auto first = FindObjectNamed<CBaseMinigame>(*world->m_Hierarchy, "Stage1");
    auto second = FindObjectNamed<CBaseMinigame>(*world->m_Hierarchy, "Stage2");
    ASSERT_TRUE(stage && first && second);
    world->m_Hierarchy->EnterLocation();
    EXPECT_TRUE(first->IsFinished());
    EXPECT_FALSE(first->IsRunning());
    EXPECT_TRUE(second->IsRunning());
    EXPECT_FALSE(stage->IsFinished());
    second->FinishGame();
    EXPECT_TRUE(stage->IsFinished());
    EXPECT_FALSE(stage->WasSkipped());
    EXPECT_FALSE(first->IsRunning()) << "the finished stage is not played again";
}

// ---- CMultiMinigame --------------------------------------------------------------------------------------

namespace
{
struct SMulti
{
    SMulti()
    {
        m_Multi = h.Make<CMultiMinigame>("Panel");
        h.Hear(m_Multi, {"OnMGFinished_1", "OnMGFinished_2", "OnMGFinished_3"});
        m_First = h.Make<CBaseMinigame>("Lock", m_Multi);
        m_Third = h.Make<CBaseMinigame>("Dial", m_Multi);
        m_Multi->SetSlot(0, m_First);
        m_Multi->SetSlot(2, m_Third);
    }
    SMinigameWorld h;
    std::shared_ptr<CMultiMinigame> m_Multi;
    std::shared_ptr<CBaseMinigame> m_First;
    std::shared_ptr<CBaseMinigame> m_Third;
};
} // namespace

TEST(MultiMinigame, RunsItsMinigamesTogetherAndFinishesWhenTheFilledSlotsHave)
{
    SMulti m;
    m.m_Multi->LaunchGame();
    EXPECT_TRUE(m.m_First->IsRunning());
    EXPECT_TRUE(m.m_Third->IsRunning());
    EXPECT_TRUE(m.m_Third->IsDontTouchHUD());
    m.m_Third->FinishGame();
    EXPECT_FALSE(m.m_Multi->IsFinished());
    m.m_First->FinishGame();
    EXPECT_TRUE(m.m_Multi->IsFinished());
    EXPECT_FALSE(m.m_Multi->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnMG"),
              (std::vector<std::string>{"actions OnMGFinished_3", "actions OnMGFinished_1"}));
}

TEST(MultiMinigame, AMinigameInTwoSlotsReportsAsTheFirst)
{
    SMulti m;
    m.m_Multi->SetSlot(1, m.m_Third);
    int32_t slot = -1;
    ASSERT_TRUE(m.m_Multi->FindSlot(m.m_Third.get(), slot));
    EXPECT_EQ(slot, 1);
    m.m_Multi->LaunchGame();
    m.m_Third->FinishGame();
    EXPECT_EQ(JournalLines("actions OnMG"), (std::vector<std::string>{"actions OnMGFinished_2"}));
    EXPECT_FALSE(m.m_Multi->FindSlot(m.m_Multi.get(), slot));
}

TEST(MultiMinigame, ASkipSkipsEveryMinigameAndEndsAsSkipped)
{
    SMulti m;
    m.m_Multi->LaunchGame();
    m.m_First->FinishGame();
    m.m_Multi->InvokeSkip();
    EXPECT_TRUE(m.m_Third->WasSkipped());
    EXPECT_FALSE(m.m_First->WasSkipped());
    EXPECT_TRUE(m.m_Multi->IsFinished());
    EXPECT_TRUE(m.m_Multi->WasSkipped());
}

// A minigame whose skip only turns it towards its solution (rings turning home) finishes frames after the
// skip: the multi minigame waits for it rather than ending at once with it still running.
TEST(MultiMinigame, ASkipWaitsForAMinigameWhoseSkipEndsWithItsAnimations)
{
    SMulti m;
    auto fish = m.h.Make<CFishMinigame>("Plate", m.m_Multi);
    auto ring = m.h.Make<CPanel>("Ring", fish);
    fish->SetRing(0, ring, true, 8);
    m.m_Multi->SetSlot(1, fish);
    m.m_Multi->LaunchGame();
    ASSERT_TRUE(fish->IsRunning());
    m.m_Multi->InvokeSkip();
    EXPECT_TRUE(m.m_First->IsFinished());
    EXPECT_TRUE(m.m_Third->IsFinished());
    EXPECT_FALSE(fish->IsFinished()) << "its ring turns home first";
    EXPECT_FALSE(m.m_Multi->IsFinished()) << "so the plate is not done yet";
    for (int frame = 0; frame < 80; ++frame)
        m.h->Update(0.1f);
    EXPECT_TRUE(fish->IsFinished());
    EXPECT_TRUE(m.m_Multi->IsFinished());
    EXPECT_TRUE(m.m_Multi->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnMG"),
              (std::vector<std::string>{"actions OnMGFinished_1", "actions OnMGFinished_3",
                                        "actions OnMGFinished_2"}));
}

TEST(MultiMinigame, ASkipWithNothingThatCanRunStillEndsIt)
{
    SMinigameWorld h;
    auto multi = h.Make<CMultiMinigame>("Empty");
    multi->LaunchGame();
    EXPECT_TRUE(multi->IsRunning()) << "no slot can finish it";
    multi->InvokeSkip();
    EXPECT_TRUE(multi->IsFinished());
    EXPECT_TRUE(multi->WasSkipped());
}

TEST(MultiMinigame, OnlyTheMultiMinigameSendsReporterRecords)
{
    SMulti m;
    m.m_Multi->EnterLocation();
    m.m_Multi->LaunchGame();
    EXPECT_EQ(JournalLines("reporter"), (std::vector<std::string>{"reporter startmg " + m.m_Multi->GetPath()}));
}

TEST(MultiMinigame, LoadsItsSlotsByTheirFieldNames)
{
    SMulti m;
    auto fifth = m.h.Make<CBaseMinigame>("Fifth", m.m_Multi);
    EditFieldText(*m.m_Multi, "Minigame 5", GuidToString(fifth->GetGuid()));
    EXPECT_EQ(m.m_Multi->GetSlot(4), fifth);
    EXPECT_EQ(m.m_Multi->GetSlot(5), nullptr);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(StageMinigame, AStageListThatLeadsBackToItselfSkipsOnce)
{
    SMinigameWorld h;
    auto outer = h.Make<CStageMinigame>("Outer");
    auto inner = h.Make<CStageMinigame>("Inner", outer);
    outer->AddStage(inner);
    inner->AddStage(outer);
    inner->AddStage(inner);
    h.Hear(outer, {});
    outer->LaunchGame();
    ASSERT_TRUE(inner->IsRunning());
    outer->InvokeSkip();
    EXPECT_TRUE(outer->IsFinished());
    EXPECT_TRUE(inner->IsFinished());
    EXPECT_EQ(JournalLines("trigger Minigame skipped").size(), 1u) << "the outer one's, once";
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(MultiMinigame, ASlotThatHoldsTheMultiMinigameItselfIsPassedOver)
{
    SMulti m;
    m.m_Multi->SetSlot(3, m.m_Multi);
    m.m_Multi->LaunchGame();
    m.m_Multi->InvokeSkip();
    EXPECT_TRUE(m.m_Multi->IsFinished());
    EXPECT_TRUE(m.m_Multi->WasSkipped());
    EXPECT_TRUE(m.m_First->WasSkipped());
    EXPECT_TRUE(m.m_Third->WasSkipped());
    EXPECT_EQ(JournalLines("trigger Minigame skipped").size(), 1u);
}

// A game saved with one of its two minigames solved and loaded again goes on with the other: the solved one
// stays finished, and the other's end finishes the multi minigame.
TEST(MultiMinigame, SavedWithOneMinigameSolvedItGoesOnWithTheOtherAfterTheLoad)
{
    SMulti m;
    m.m_Multi->LaunchGame();
    m.m_Third->FinishGame();
    ASSERT_FALSE(m.m_Multi->IsFinished());
    auto world = LoadedWorld(SavedText(m.h));
    auto multi = FindObjectNamed<CMultiMinigame>(*world->m_Hierarchy, "Panel");
    auto lock = FindObjectNamed<CBaseMinigame>(*world->m_Hierarchy, "Lock");
    auto dial = FindObjectNamed<CBaseMinigame>(*world->m_Hierarchy, "Dial");
    ASSERT_TRUE(multi && lock && dial);
    world->m_Hierarchy->EnterLocation();
    EXPECT_TRUE(dial->IsFinished());
    EXPECT_TRUE(lock->IsRunning());
    EXPECT_FALSE(multi->IsFinished());
    lock->FinishGame();
    EXPECT_TRUE(multi->IsFinished());
    EXPECT_FALSE(multi->WasSkipped());
}
} // namespace Tovra::Test
