// The container: its answers to each event, the contexts it keeps, what a completion does (the log, the
// reported collection, the presentation, the analytics) and the record every achievement shares.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"
#include "core/Source/GameObjects/Achievements/CCollectible.h"
#include "core/Source/GameObjects/Achievements/CFinishHiddenObjectAchievement.h"
#include "core/Source/GameObjects/Achievements/UnifiedAchievement.h"
#include "core/Source/GameObjects/Actions/CAchievementActions.h"
#include "core/Source/HierarchyAndObjects/HierarchyFileSupport.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/achievements/AchievementWorld.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/HierarchyHolder.h"
#include "tests/support/RecordingFeaturePack.h"

using namespace Tovra;
using namespace Tovra::Test;

namespace Tovra
{
// A template whose copies put a second object beside themselves as they load, so that the copy the
// container asks for does not come out as one new child.
class CCrowdingScenario : public CScenario
{
    TV_RTTI_CLASS(CCrowdingScenario, CScenario)

public:
    void OnLoad() override
    {
        CScenario::OnLoad();
        if (std::shared_ptr<CHierarchyObject> parent = GetParent())
            GetHierarchy()->CreateObject<CHierarchyObject>("Beside", parent);
    }
};
TV_RTTI_IMPLEMENT(CCrowdingScenario, 0)

bool CCrowdingScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// Counts the events it is handed; on its first one it may make another achievement beside itself and
// destroy a third, as an achievement's handling may register and unregister others.
class CChangingAchievement : public CAchievement
{
    TV_RTTI_CLASS(CChangingAchievement, CAchievement)

public:
    int32_t Notify(const std::shared_ptr<CAchievementContainer>& /*container*/,
                   const SAchievementEvent& /*event*/) override
    {
        ++m_Heard;
        if (m_Heard == 1 && m_Changes)
        {
            m_Made = GetHierarchy()->CreateObject<CChangingAchievement>("Made", GetParent());
            if (std::shared_ptr<CChangingAchievement> victim = m_Victim.lock())
                GetHierarchy()->DestroyObject(victim);
        }
        return EAchievementState::Pending;
    }

    int m_Heard = 0;
    bool m_Changes = false;
    std::weak_ptr<CChangingAchievement> m_Victim;
    std::shared_ptr<CChangingAchievement> m_Made;
};
TV_RTTI_IMPLEMENT(CChangingAchievement, 0)

bool CChangingAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// Every event each is handed, in the order handed, by name: a basic achievement and one of the base's,
// otherwise as their classes.
std::vector<std::string> s_Heard;

class CHeardBasic : public CBasicAchievement
{
    TV_RTTI_CLASS(CHeardBasic, CBasicAchievement)

public:
    int32_t Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override
    {
        s_Heard.push_back(GetName());
        return CBasicAchievement::Notify(container, event);
    }
};
TV_RTTI_IMPLEMENT(CHeardBasic, 0)

bool CHeardBasic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

class CHeardPlain : public CAchievement
{
    TV_RTTI_CLASS(CHeardPlain, CAchievement)

public:
    int32_t Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override
    {
        s_Heard.push_back(GetName());
        return CAchievement::Notify(container, event);
    }
};
TV_RTTI_IMPLEMENT(CHeardPlain, 0)

bool CHeardPlain::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}
} // namespace Tovra

namespace
{
std::string RefTo(const std::shared_ptr<CRttiClass>& object)
{
    return GuidToString(object->GetGuid());
}


// The presentation of the world: a target widget in the active hierarchy, a spare one, and a scenario
// template with a title label and an icon.
struct SPresentation
{
    explicit SPresentation(SAchievementWorld& world) : m_World(world)
    {
        world.m_Project->SetActiveHierarchy(world.m_Hierarchy);
        m_Target = world.Make<CPanel>("Corner", world.m_Root);
        m_Spare = world.Make<CPanel>("Spare", world.m_Root);
        m_Scenario = world.Make<CScenario>("Show", world.m_Root);
        m_Title = world.Make<CLabel>("Title", m_Scenario);
        m_Icon = world.Make<CPanel>("Icon", m_Scenario);
        CAchievementContainer& container = *world.m_Container;
        EditFieldText(container, "Achievement Presentation.Scenario Target", RefTo(m_Target));
        EditFieldText(container, "Achievement Presentation.Secondary Scenario Target", RefTo(m_Spare));
        EditFieldText(container, "Achievement Presentation.Scenario", RefTo(m_Scenario));
        EditFieldText(container, "Achievement Presentation.Title Label", RefTo(m_Title));
        EditFieldText(container, "Achievement Presentation.Icon", RefTo(m_Icon));
    }
    // The copies playing under a widget, by the title each shows.
    std::vector<std::string> Shown(const std::shared_ptr<CHierarchyObject>& widget) const
    {
        std::vector<std::string> titles;
        for (uint32_t i = 0; i < widget->GetChildCount(); ++i)
        {
            auto copy = DynamicCast<CScenario>(widget->GetChild(i));
            auto title = copy ? DynamicCast<CLabel>(copy->FindChild("Title")) : nullptr;
            if (title && copy->IsPlaying())
                titles.push_back(title->GetText());
        }
        return titles;
    }
    std::shared_ptr<CScenario> Copy(const std::shared_ptr<CHierarchyObject>& widget, uint32_t index = 0) const
    {
        return index < widget->GetChildCount() ? DynamicCast<CScenario>(widget->GetChild(index)) : nullptr;
    }

    SAchievementWorld& m_World;
    std::shared_ptr<CPanel> m_Target;
    std::shared_ptr<CPanel> m_Spare;
    std::shared_ptr<CScenario> m_Scenario;
    std::shared_ptr<CLabel> m_Title;
    std::shared_ptr<CPanel> m_Icon;
};
} // namespace

// Refused while disabled or in the extras; a Leave waits for its Enter; Enters of one category share a
// context, another category opens one on top, and without a game content the stack is left alone.
TEST(AchievementContainer, AnswersEachEventByContentAndOpenContexts)
{
    SAchievementWorld world;
    auto a = world.Make<CHierarchyObject>("A", world.m_Root);
    auto b = world.Make<CHierarchyObject>("B", world.m_Root);
    auto scene = world.Make<CHierarchyObject>("Scene", world.m_Root);
    using E = EAchievementEvent::Type;
    using C = EAchievementCategory::Type;
    const int32_t main = EGameContentType::MainGame;
    const int32_t extras = EGameContentType::Extras;
    const int32_t none = EGameContentType::None;
    const struct
    {
        const char* m_What;
        int32_t m_Content;
        const char* m_Enabled;
        const char* m_InExtras;
        E m_Event;
        C m_Category;
        std::shared_ptr<CHierarchyObject> m_Subject;
        int32_t m_Answer;
        size_t m_Depth;
        size_t m_TopSize;
    } steps[] = {
        {"a Leave before its Enter", main, "1", "0", E::Leave, C::Level, a, 0, 0, 0},
        {"the Enter opens a context", main, "1", "0", E::Enter, C::Level, a, 1 | 8, 1, 1},
        {"an Enter of the same category shares it", main, "1", "0", E::Enter, C::Level, b, 1, 1, 2},
        {"another category opens one on top", main, "1", "0", E::Enter, C::HiddenObject, scene, 1 | 8, 2, 1},
        {"a Leave below the top waits", main, "1", "0", E::Leave, C::Level, a, 0, 2, 1},
        {"closing the top context", main, "1", "0", E::Leave, C::HiddenObject, scene, 1 | 8, 1, 2},
        {"the Leave now closes its entry", main, "1", "0", E::Leave, C::Level, a, 1, 1, 1},
        {"the last entry closes the context", main, "1", "0", E::Leave, C::Level, b, 1 | 8, 0, 0},
        {"without content an Enter passes", none, "1", "0", E::Enter, C::Level, a, 1, 0, 0},
        {"without content a Leave passes", none, "1", "0", E::Leave, C::Level, b, 1, 0, 0},
        {"refused in the extras", extras, "1", "0", E::Enter, C::Level, a, 2, 0, 0},
        {"taken in the extras when enabled there", extras, "1", "1", E::Enter, C::Level, a, 1 | 8, 1, 1},
        {"refused while disabled", main, "0", "1", E::Leave, C::Level, a, 2, 1, 1},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_What);
        world.SetContent(step.m_Content);
        EditFieldText(*world.m_Container, "Enabled", step.m_Enabled);
        EditFieldText(*world.m_Container, "Content.Enabled In Extras", step.m_InExtras);
        EXPECT_EQ(world.Deliver(step.m_Event, step.m_Category, step.m_Subject), step.m_Answer);
        const auto& stack = world.m_Container->GetContextStack();
        ASSERT_EQ(stack.size(), step.m_Depth);
        if (!stack.empty())
            EXPECT_EQ(stack.back().size(), step.m_TopSize);
    }
}

// A completion logs the change and reports one collection of the achievement; one that completes on that
// collection logs its own change and is presented like any, but raises no further event.
TEST(AchievementContainer, EachCompletionIsLoggedAndReportedOnceWithoutChains)
{
    SAchievementWorld world;
    auto finder = world.Basic("Finder", EAchievementEvent::Collect, EAchievementCategory::Item);
    auto collector = world.Basic("Collector", EAchievementEvent::Collect, EAchievementCategory::Achievement);
    world.m_Content->SetPlayTime(12500);

    CCapturedLog log;
    EXPECT_EQ(world.Deliver(EAchievementEvent::Use, EAchievementCategory::Item), 1) << "nothing changes";
    EXPECT_EQ(world.Deliver(EAchievementEvent::Collect, EAchievementCategory::Item), 1 | 4);
    EXPECT_EQ(log.CountLine("Achievement \"Finder\": Pending -> Completed"), 1);
    EXPECT_TRUE(finder->IsCompleted());
    ASSERT_EQ(world.m_Node->GetQueue().size(), 1u);
    const SAchievementEvent reported = world.m_Node->GetQueue().front();
    EXPECT_EQ(reported.Event, EAchievementEvent::Collect);
    EXPECT_EQ(reported.Category, EAchievementCategory::Achievement);
    EXPECT_EQ(reported.Source, finder);
    EXPECT_EQ(reported.Subject, finder);
    EXPECT_TRUE(reported.HasTime);
    EXPECT_FLOAT_EQ(reported.Time, 12.5f);

    EXPECT_EQ(world.m_Container->NotifyAchievements(reported), 1 | 4) << "the collector completes on it";
    EXPECT_EQ(log.CountLine("Achievement \"Collector\": Pending -> Completed"), 1);
    EXPECT_TRUE(collector->IsCompleted());
    EXPECT_EQ(world.m_Node->GetQueue().size(), 1u) << "no event for a completion on another's completion";

    // Completed achievements hear of nothing more.
    EXPECT_EQ(world.Deliver(EAchievementEvent::Collect, EAchievementCategory::Item), 1);
    EXPECT_EQ(log.Count("Achievement \""), 2);
}

// Without presentation the completion says so and queues nothing, yet still reaches the analytics under its
// service identifier; a local-only achievement never does.
TEST(AchievementContainer, CompletionsReachTheAnalyticsUnlessLocalOnly)
{
    auto pack = std::make_shared<CRecordingFeaturePack>();
    CSceneServiceScope<std::shared_ptr<IFeaturePack>> scope(SceneServices().m_FeaturePack, pack);
    SAchievementWorld world;
    SPresentation presentation(world);
    auto quiet = world.Basic("Quiet", EAchievementEvent::Collect, EAchievementCategory::Item);
    EditFieldText(*quiet, "General.No Presentation", "1");
    EditFieldText(*quiet, "Identifiers.Steam ID", "steam.quiet");
    auto feather = world.Make<CCollectible>("Feather");
    auto action = world.Make<CCollectCollectibleAction>("Pick", world.m_Root);
    action->SetTarget(feather);

    CCapturedLog log;
    world.Deliver(EAchievementEvent::Collect, EAchievementCategory::Item);
    EXPECT_EQ(log.CountLine("Achievement \"Quiet\": Presentation was disabled."), 1);
    EXPECT_TRUE(presentation.Shown(presentation.m_Target).empty());
    EXPECT_EQ(pack->m_Analytics->m_Achievements, std::vector<std::string>{"steam.quiet"});

    EXPECT_TRUE(action->FireAction());
    world.Drain();
    EXPECT_TRUE(feather->IsCompleted());
    EXPECT_EQ(pack->m_Analytics->m_Achievements, std::vector<std::string>{"steam.quiet"});
}

// One copy of the template at a time under the target, filled with the achievement's texts while the
// template itself is emptied again; the copy's end presents the next. Without the target the secondary one
// takes the copies.
TEST(AchievementContainer, PresentsOneCopyAtATimeUnderTheTargetElseTheSecondary)
{
    SAchievementWorld world;
    SPresentation presentation(world);
    auto first = world.Basic("First", EAchievementEvent::Collect, EAchievementCategory::Item);
    auto second = world.Basic("Second", EAchievementEvent::Collect, EAchievementCategory::Item);
    EditFieldText(*first, "Description.Title", "TXT_FIRST");
    EditFieldText(*first, "Description.Icon Name", "first.png");
    EditFieldText(*second, "Description.Title", "TXT_SECOND");

    world.Deliver(EAchievementEvent::Collect, EAchievementCategory::Item);
    EXPECT_EQ(presentation.Shown(presentation.m_Target), std::vector<std::string>{"TXT_FIRST"});
    EXPECT_TRUE(world.m_Container->IsPresenting());
    EXPECT_EQ(world.m_Container->GetPresentationQueueSize(), 1u);
    EXPECT_EQ(presentation.m_Title->GetText(), "");
    EXPECT_EQ(presentation.m_Icon->GetTextureName(), "");
    auto copy = presentation.Copy(presentation.m_Target);
    ASSERT_TRUE(copy);
    auto copiedIcon = DynamicCast<CPanel>(copy->FindChild("Icon"));
    ASSERT_TRUE(copiedIcon);
    EXPECT_EQ(copiedIcon->GetTextureName(), "first.png");

    copy->FireTrigger("OnEnd");
    EXPECT_EQ(world.m_Container->GetPresentationQueueSize(), 0u);
    EXPECT_TRUE(world.m_Container->IsPresenting());
    auto next = presentation.Copy(presentation.m_Target, 1);
    ASSERT_TRUE(next);
    EXPECT_EQ(DynamicCast<CLabel>(next->FindChild("Title"))->GetText(), "TXT_SECOND");

    // The target gone from the scene: the spare widget shows the next completion.
    next->FireTrigger("OnEnd");
    EditFieldText(*world.m_Container, "Achievement Presentation.Scenario Target", "");
    world.Basic("Third", EAchievementEvent::Use, EAchievementCategory::Item);
    world.Deliver(EAchievementEvent::Use, EAchievementCategory::Item);
    EXPECT_EQ(presentation.m_Spare->GetChildCount(), 1u);
}

// An achievement kept for the next entry stays queued until an Enter arrives, then shows.
TEST(AchievementContainer, PresentOnNextEnterWaitsForAnEnter)
{
    SAchievementWorld world;
    SPresentation presentation(world);
    auto later = world.Basic("Later", EAchievementEvent::Finish, EAchievementCategory::Minigame);
    EditFieldText(*later, "Description.Present On Next Enter Event", "1");
    EditFieldText(*later, "Description.Title", "TXT_LATER");
    auto location = world.Make<CHierarchyObject>("Hall", world.m_Root);

    world.Deliver(EAchievementEvent::Finish, EAchievementCategory::Minigame);
    EXPECT_TRUE(later->IsCompleted());
    EXPECT_EQ(world.m_Container->GetPresentationQueueSize(), 1u);
    EXPECT_TRUE(presentation.Shown(presentation.m_Target).empty());
    world.Deliver(EAchievementEvent::Leave, EAchievementCategory::Minigame);
    EXPECT_EQ(world.m_Container->GetPresentationQueueSize(), 1u) << "only an Enter lets it through";

    world.Deliver(EAchievementEvent::Enter, EAchievementCategory::Level, location);
    EXPECT_EQ(presentation.Shown(presentation.m_Target), std::vector<std::string>{"TXT_LATER"});
    EXPECT_EQ(world.m_Container->GetPresentationQueueSize(), 0u);
}

// A copy that cannot be made plays nothing that would end the presentation: the entry is dropped and the
// queue goes on instead of waiting for ever.
TEST(AchievementContainer, APresentationCopyThatCannotBeMadeDoesNotStallTheQueue)
{
    SAchievementWorld world;
    SPresentation presentation(world);
    auto crowding = world.Make<CCrowdingScenario>("Crowding", world.m_Root);
    EditFieldText(*world.m_Container, "Achievement Presentation.Scenario", RefTo(crowding));
    world.Basic("First", EAchievementEvent::Collect, EAchievementCategory::Item);
    world.Basic("Second", EAchievementEvent::Collect, EAchievementCategory::Item);

    world.Deliver(EAchievementEvent::Collect, EAchievementCategory::Item);
    EXPECT_EQ(world.m_Container->GetPresentationQueueSize(), 0u);
    EXPECT_FALSE(world.m_Container->IsPresenting());
    EXPECT_TRUE(presentation.Shown(presentation.m_Target).empty());
    EXPECT_EQ(presentation.m_Title->GetText(), "") << "the template is emptied";
}

// A template from a packed hierarchy keeps its tracks' keys in binary form only; its copy plays them whole.
TEST(AchievementContainer, APackedTemplatePlaysForItsWholeLength)
{
    SAchievementWorld world;
    std::string packed;
    NILO_GUID targetId{};
    NILO_GUID templateId{};
    {
        std::shared_ptr<CHierarchy> authored = CHierarchy::Create(false, false);
        auto root = authored->CreateObject<CHierarchyRoot>("hud", nullptr);
        auto target = authored->CreateObject<CPanel>("Corner", root);
        auto show = authored->CreateObject<CScenario>("Show", root);
        auto paper = authored->CreateObject<CPanel>("Paper", show);
        const std::string text = "<HIERARCHY><OBJECT NAME=\"Slide\" CLASSNAME=\"CTrack\"><SCHEMA>"
                                 "<PROPERTY NAME=\"Object\">" + RefTo(paper) + "</PROPERTY>"
                                 "<PROPERTY NAME=\"Property\">Transformation.Position</PROPERTY></SCHEMA>"
                                 "<OBJECT NAME=\"From\" CLASSNAME=\"CKeyVec2\"><SCHEMA><PROPERTY NAME=\"Time Offset\">0"
                                 "</PROPERTY><PROPERTY NAME=\"Position\">0:-90</PROPERTY></SCHEMA></OBJECT>"
                                 "<OBJECT NAME=\"To\" CLASSNAME=\"CKeyVec2\"><SCHEMA><PROPERTY NAME=\"Time Offset\">2.5"
                                 "</PROPERTY><PROPERTY NAME=\"Position\">0:0</PROPERTY></SCHEMA></OBJECT></OBJECT></HIERARCHY>";
        authored->LoadFromNode(ParseXmlText(text), show, nullptr);
        ASSERT_FLOAT_EQ(show->GetPlaybackLength(), 2.5f);
        targetId = target->GetGuid();
        templateId = show->GetGuid();
        std::shared_ptr<IStream> memory = MemoryStream::Create("hud");
        authored->SaveToStream(StreamWriter::Create(memory, false));
        memory->Seek(0, SEEK_ORIGIN_BEGIN);
        packed.resize(static_cast<size_t>(memory->GetSize()));
        memory->Read(packed.data(), static_cast<uint32_t>(packed.size()));
        authored->Finalize();
    }
    std::shared_ptr<CHierarchy> hud = CHierarchy::Create(false, false);
    hud->SetProject(world.m_Project);
    hud->LoadBinary(StreamReader::Create(MemoryStream::CreateFromData(packed.data(), static_cast<uint32_t>(packed.size()),
                                                                      false, true, "hud"),
                                         true),
                    true, nullptr);
    world.m_Project->SetActiveHierarchy(hud);
    EditFieldText(*world.m_Container, "Achievement Presentation.Scenario Target", GuidToString(targetId));
    EditFieldText(*world.m_Container, "Achievement Presentation.Scenario", GuidToString(templateId));
    world.Basic("Packed", EAchievementEvent::Collect, EAchievementCategory::Item);

    world.Deliver(EAchievementEvent::Collect, EAchievementCategory::Item);
    auto target = DynamicCast<CHierarchyObject>(MakeReference(targetId).lock());
    ASSERT_TRUE(target);
    ASSERT_EQ(target->GetChildCount(), 1u);
    auto copy = DynamicCast<CScenario>(target->GetChild(0));
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->GetPlaybackLength(), 2.5f);
    world.m_Project->SetActiveHierarchy(nullptr);
    hud->Finalize();
}

// Progress stays within 0 and 1, never goes down unless forced, and completes at exactly 1; each change is
// recorded by name with the profile manager.
TEST(AchievementRecord, ProgressIsClampedMonotonicAndCompleteOnlyAtOne)
{
    SAchievementWorld world;
    auto achievement = world.Make<CBasicAchievement>("Explorer");
    const struct
    {
        float m_Set;
        bool m_Force;
        float m_Expected;
        bool m_Completed;
    } steps[] = {{0.5f, false, 0.5f, false}, {0.4f, false, 0.5f, false}, {-1.0f, false, 0.5f, false},
                 {-1.0f, true, 0.0f, false}, {0.9999f, false, 0.9999f, false}, {1.5f, false, 1.0f, true},
                 {0.2f, false, 1.0f, true}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Set);
        achievement->SetProgress(step.m_Set, step.m_Force);
        EXPECT_FLOAT_EQ(achievement->GetProgress(), step.m_Expected);
        EXPECT_EQ(achievement->IsCompleted(), step.m_Completed);
        EXPECT_EQ(world.m_Profiles->IsAchievementCompleted("Explorer"), step.m_Completed);
    }
}

// "Unique" lets each object contribute once; the service identifier is the first one filled in the order
// the services are asked; the per-object store repairs lists of different lengths; a forced completion
// reports one collection and a second one nothing.
TEST(AchievementRecord, ContributionsIdentifiersStorageAndForcedCompletion)
{
    SAchievementWorld world;
    auto achievement = world.Make<CBasicAchievement>("Explorer");
    auto lamp = world.Make<CHierarchyObject>("Lamp", world.m_Root);
    auto door = world.Make<CHierarchyObject>("Door", world.m_Root);
    EXPECT_TRUE(achievement->IsUnique());
    EXPECT_TRUE(achievement->CanContribute(lamp));
    achievement->RecordContribution(lamp);
    EXPECT_FALSE(achievement->CanContribute(lamp));
    EXPECT_TRUE(achievement->CanContribute(door));
    EXPECT_TRUE(achievement->CanContribute(nullptr)) << "an event without object always may";
    achievement->SetUnique(false);
    EXPECT_TRUE(achievement->CanContribute(lamp));

    EXPECT_EQ(achievement->GetServiceId(), "");
    EditFieldText(*achievement, "Identifiers.Steam ID", "steam.explorer");
    EditFieldText(*achievement, "Identifiers.Primary Type", "3");
    EXPECT_EQ(achievement->GetServiceId(), "steam.explorer") << "GameCircle first, its identifier is empty";

    int32_t value = 0;
    EXPECT_FALSE(achievement->GetStoredProgress(lamp, value));
    achievement->StoreProgress(lamp, 3);
    achievement->StoreProgress(door, 5);
    achievement->StoreProgress(lamp, 4);
    EXPECT_TRUE(achievement->GetStoredProgress(lamp, value));
    EXPECT_EQ(value, 4);
    // A saved game whose value list lost an entry.
    std::shared_ptr<IXMLNode> node = HierarchyFileSupport::CreateNode();
    world.m_Hierarchy->SaveToNode(node, achievement, true);
    std::string text = dynamic_cast<CXMLNodeEx&>(*node).SaveToString();
    const std::string values = "<PROPERTY NAME=\"ProgressStorage\">4|5</PROPERTY>";
    ASSERT_NE(text.find(values), std::string::npos) << text;
    text.replace(text.find(values), values.size(), "<PROPERTY NAME=\"ProgressStorage\">4</PROPERTY>");
    world.m_Hierarchy->DestroyObject(achievement->GetGuid());
    std::shared_ptr<CXMLNodeEx> damaged = CXMLNodeEx::Create();
    damaged->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "achievements");
    world.m_Hierarchy->LoadFromNode(damaged, world.m_Container, nullptr);
    achievement = DynamicCast<CBasicAchievement>(world.m_Container->FindChild("Explorer"));
    ASSERT_TRUE(achievement);
    EXPECT_FALSE(achievement->GetStoredProgress(lamp, value)) << "a length mismatch empties both lists";
    achievement->StoreProgress(door, 6);
    EXPECT_TRUE(achievement->GetStoredProgress(door, value));
    EXPECT_EQ(value, 6);
    EXPECT_FALSE(achievement->GetStoredProgress(lamp, value));

    achievement->ForceComplete();
    EXPECT_TRUE(achievement->IsCompleted());
    ASSERT_EQ(world.m_Node->GetQueue().size(), 1u);
    EXPECT_EQ(world.m_Node->GetQueue().front().Event, EAchievementEvent::Collect);
    EXPECT_EQ(world.m_Node->GetQueue().front().Source, achievement);
    achievement->ForceComplete();
    EXPECT_EQ(world.m_Node->GetQueue().size(), 1u);
}

// The container lists what registered, takes back what is removed, and a moved achievement follows its new
// container.
TEST(AchievementRecord, RegistrationFollowsTheContainerAbove)
{
    SAchievementWorld world;
    auto group = world.Make<CHierarchyObject>("Group");
    auto nested = world.Make<CBasicAchievement>("Nested", group);
    auto other = world.Make<CAchievementContainer>("Other", world.m_Root);
    EXPECT_EQ(world.m_Container->GetAllAchievements().size(), 1u);
    EXPECT_EQ(world.m_Container->GetActiveAchievements().size(), 1u);
    EXPECT_EQ(nested->FindContainer(), world.m_Container);

    world.m_Hierarchy->MoveObject(nested, other, false);
    EXPECT_TRUE(world.m_Container->GetAllAchievements().empty());
    EXPECT_EQ(other->GetAllAchievements().size(), 1u);
    world.m_Hierarchy->DestroyObject(nested->GetGuid());
    EXPECT_TRUE(other->GetAllAchievements().empty());
    EXPECT_TRUE(other->GetActiveAchievements().empty());
}

// An event is handed to the achievements registered when it came: one made while it is handed out hears the
// next event and not this one, and one destroyed meanwhile hears no later event. The walk takes no copy of
// the list; the change made meanwhile must not disturb it (under the sanitizers, a list grown under the walk
// is a read of freed memory).
TEST(AchievementContainer, AchievementsMadeOrDestroyedWhileAnEventIsHandedOutFollowFromTheNext)
{
    SAchievementWorld world;
    auto first = world.Make<CChangingAchievement>("First");
    auto victim = world.Make<CChangingAchievement>("Victim");
    auto changer = world.Make<CChangingAchievement>("Changer");
    // Enough others that the list's storage is reallocated when one is added.
    for (int i = 0; i < 5; ++i)
        world.Make<CChangingAchievement>("Other" + std::to_string(i));
    changer->m_Changes = true;
    changer->m_Victim = victim;
    const size_t before = world.m_Container->GetActiveAchievements().size();

    world.Deliver(EAchievementEvent::Use, EAchievementCategory::Item);
    ASSERT_TRUE(changer->m_Made);
    EXPECT_EQ(first->m_Heard, 1);
    EXPECT_EQ(victim->m_Heard, 1) << "it came before the one that destroyed it";
    EXPECT_EQ(changer->m_Made->m_Heard, 0) << "made while the event was handed out";
    EXPECT_EQ(world.m_Container->GetActiveAchievements().size(), before) << "one made, one gone";

    world.Deliver(EAchievementEvent::Use, EAchievementCategory::Item);
    EXPECT_EQ(first->m_Heard, 2);
    EXPECT_EQ(victim->m_Heard, 1);
    EXPECT_EQ(changer->m_Heard, 2);
    EXPECT_EQ(changer->m_Made->m_Heard, 1);
}

// The unified identifier is the first identifier met asking the primary kind first and then the others in
// order; a kind outside the services' (0) takes the first identifier that is filled in.
TEST(AchievementRecord, TheUnifiedIdentifierAsksThePrimaryKindFirst)
{
    struct SCase
    {
        const char* primary;
        const char* gameCenter;
        const char* facebook;
        const char* steam;
        const char* expected;
    };
    const SCase cases[] = {
        {"2", "b", "a", "", "a"},
        {"1", "b", "a", "", "b"},
        {"0", "", "", "s", "s"},
        {"0", "", "f", "s", "f"},
        {"4", "", "", "", ""},
    };
    for (const SCase& c : cases)
    {
        SAchievementWorld world;
        auto achievement = world.Make<CBasicAchievement>("Explorer");
        EditFieldText(*achievement, "Identifiers.GameCenter ID", c.gameCenter);
        EditFieldText(*achievement, "Identifiers.Facebook ID", c.facebook);
        EditFieldText(*achievement, "Identifiers.Steam ID", c.steam);
        EditFieldText(*achievement, "Identifiers.Primary Type", c.primary);
        EXPECT_EQ(achievement->GetServiceId(), c.expected) << "primary " << c.primary;
        EXPECT_EQ(achievement->GetUnifiedAchievement(), nullptr) << "no service gives a handle here";
    }
}

// A registered achievement given a new parent leaves its container and joins the one above its new place; one
// that never registered does not join by a new parent, but does when a parent above it moves.
TEST(AchievementRecord, ANewParentMovesARegisteredAchievementAndAMovedAncestorAnyOne)
{
    SAchievementWorld world;
    auto other = world.Make<CAchievementContainer>("Other", world.m_Root);
    auto registered = world.Make<CBasicAchievement>("Registered");
    ASSERT_TRUE(registered->IsActive());
    registered->SetParent(other.get());
    EXPECT_TRUE(world.m_Container->GetAllAchievements().empty());
    EXPECT_TRUE(world.m_Container->GetActiveAchievements().empty());
    ASSERT_EQ(other->GetAllAchievements().size(), 1u);
    EXPECT_EQ(other->GetActiveAchievements().size(), registered->TestFlag1() ? 1u : 0u);
    registered->SetParent(world.m_Container.get());
    EXPECT_TRUE(other->GetAllAchievements().empty());
    EXPECT_EQ(world.m_Container->GetAllAchievements().size(), 1u);

    // Made as a load makes it, without the load's end: never registered.
    auto group = world.Make<CHierarchyObject>("Group", world.m_Root);
    auto quiet = std::static_pointer_cast<CBasicAchievement>(world.m_Hierarchy->DoCreateObject(
        NewNiloGuid(), "Quiet", CBasicAchievement::GetStaticTypeInfo(), group, true));
    ASSERT_TRUE(quiet);
    ASSERT_FALSE(quiet->IsActive());
    quiet->SetParent(other.get());
    EXPECT_TRUE(other->GetAllAchievements().empty()) << "a new parent registers no unregistered one";
    quiet->SetParent(group.get());
    world.m_Hierarchy->MoveObject(group, other, false);
    ASSERT_EQ(other->GetAllAchievements().size(), 1u) << "a moved ancestor does";
    EXPECT_EQ(other->GetAllAchievements().front(), quiet);
}

// A group of registered achievements moved from one container to another takes them along: the old container
// lets them go, although by the time they hear of the move the container above them is the new one, and an
// event reaches each once, in its new container only. A group moved within its container keeps them counted.
TEST(AchievementRecord, AGroupMovedToAnotherContainerTakesItsAchievementsAlong)
{
    SAchievementWorld world;
    auto other = world.Make<CAchievementContainer>("Other", world.m_Root);
    auto secret = world.Make<CHierarchyObject>("Secret");
    auto revealed = world.Make<CHierarchyObject>("Revealed");
    auto hidden = world.Make<CChangingAchievement>("Hidden", secret);
    ASSERT_EQ(world.m_Container->GetAllAchievements(), (std::vector<std::shared_ptr<CAchievement>>{hidden}));

    ASSERT_TRUE(world.m_Hierarchy->MoveObject(secret, revealed, false));
    EXPECT_EQ(world.m_Container->GetAllAchievements(), (std::vector<std::shared_ptr<CAchievement>>{hidden}))
        << "moved within its container it stays counted, once";
    world.Deliver(EAchievementEvent::Use, EAchievementCategory::Item);
    EXPECT_EQ(hidden->m_Heard, 1);

    ASSERT_TRUE(world.m_Hierarchy->MoveObject(revealed, other, false));
    EXPECT_TRUE(world.m_Container->GetAllAchievements().empty());
    EXPECT_TRUE(world.m_Container->GetActiveAchievements().empty());
    EXPECT_EQ(other->GetAllAchievements(), (std::vector<std::shared_ptr<CAchievement>>{hidden}));
    world.Deliver(EAchievementEvent::Use, EAchievementCategory::Item);
    EXPECT_EQ(hidden->m_Heard, 1) << "the old container no longer hands it events";

    world.m_Hierarchy->DestroyObject(hidden->GetGuid());
    EXPECT_TRUE(other->GetAllAchievements().empty());
}

// The container hands an event only to the achievements filed under its kind and category and those others
// may reach. Whatever changes an achievement outside an event (an edit, a load, a restore, a reset, a state
// brought back, a reported state, a new parent, a container switched off meanwhile, a completion or a mended
// state during the walk itself), each following event reaches exactly the achievements a walk over the whole active list asking
// each would reach, in the list's order.
TEST(AchievementContainer, EventsReachWhatAWalkOverAllWouldAfterEveryChange)
{
    using E = EAchievementEvent::Type;
    using C = EAchievementCategory::Type;
    using S = EAchievementState::Type;
    struct SWorld
    {
        SAchievementWorld world;
        std::shared_ptr<CAchievementContainer> other = world.Make<CAchievementContainer>("Other", world.m_Root);
        std::shared_ptr<CHeardBasic> Basic(const std::string& name, int32_t type, int32_t category, int32_t count)
        {
            auto achievement = world.Make<CHeardBasic>(name);
            EditFieldText(*achievement, "Event.Type", std::to_string(type));
            EditFieldText(*achievement, "Context.Category", std::to_string(category));
            EditFieldText(*achievement, "Repetition.Count", std::to_string(count));
            return achievement;
        }
        std::shared_ptr<CHeardBasic> Find(const std::string& name)
        {
            return DynamicCast<CHeardBasic>(world.m_Container->FindChild(name));
        }
        // Saved, destroyed and loaded again with one field's text set, as a save of the player's brings an
        // achievement back.
        void Reload(const std::string& name, const std::string& field, const std::string& value)
        {
            std::shared_ptr<IXMLNode> node = HierarchyFileSupport::CreateNode();
            world.m_Hierarchy->SaveToNode(node, Find(name), true);
            std::string text = dynamic_cast<CXMLNodeEx&>(*node).SaveToString();
            const std::string open = "<PROPERTY NAME=\"" + field + "\">";
            const size_t at = text.find(open);
            if (at != std::string::npos)
                text.erase(at, text.find("</PROPERTY>", at) + 11 - at);
            const size_t schema = text.find("<SCHEMA>");
            ASSERT_NE(schema, std::string::npos) << text;
            text.insert(schema + 8, open + value + "</PROPERTY>");
            world.m_Hierarchy->DestroyObject(Find(name)->GetGuid());
            std::shared_ptr<CXMLNodeEx> saved = CXMLNodeEx::Create();
            saved->LoadFromBytes(text.data(), static_cast<uint32_t>(text.size()), "achievements");
            world.m_Hierarchy->LoadFromNode(saved, world.m_Container, nullptr);
            ASSERT_TRUE(Find(name));
        }
    };
    struct SCase
    {
        const char* name;
        std::function<void(SWorld&)> change;
    };
    const SCase cases[] = {
        {"nothing changed", [](SWorld&) {}},
        {"an edited kind", [](SWorld& w) { EditFieldText(*w.Find("Uses"), "Event.Type", std::to_string(E::Enter)); }},
        {"an edited category",
         [](SWorld& w) { EditFieldText(*w.Find("Hints"), "Context.Category", std::to_string(C::Item)); }},
        {"a cutscene made of a use",
         [](SWorld& w) {
             EditFieldText(*w.Find("Uses"), "Event.Type", std::to_string(E::Finish));
             EditFieldText(*w.Find("Uses"), "Context.Category", std::to_string(C::Cutscene));
         }},
        {"an edited state to mend",
         [](SWorld& w) { EditFieldText(*w.Find("Enters"), "State.Last State", std::to_string(S::Possible)); }},
        {"a loaded state to mend", [](SWorld& w)
         { w.Reload("Uses", "State.Last State", std::to_string(S::Possible)); }},
        {"a loaded kind",
         [](SWorld& w) { w.Reload("Hints", "Event.Type", std::to_string(E::Collect)); }},
        {"a reported state not yet Pending", [](SWorld& w) { w.Find("Uses")->SetReportedState(S::Possible); }},
        {"a restore", [](SWorld& w) { w.world.m_Container->RestoreAll(); }},
        {"a reset", [](SWorld& w) { w.world.m_Container->ResetAll(); }},
        {"a cutscene watched", [](SWorld& w) { w.world.Deliver(E::Start, C::Cutscene); }},
        {"moved to another container and back",
         [](SWorld& w)
         {
             const std::shared_ptr<CHeardBasic> uses = w.Find("Uses");
             uses->SetParent(w.other.get());
             uses->SetParent(w.world.m_Container.get());
         }},
        {"moved to another container",
         [](SWorld& w) { w.Find("Enters")->SetParent(w.other.get()); }},
        {"destroyed", [](SWorld& w) { w.world.m_Hierarchy->DestroyObject(w.Find("Hints")->GetGuid()); }},
        {"edited while the container is off",
         [](SWorld& w)
         {
             EditFieldText(*w.world.m_Container, "Enabled", "0");
             EXPECT_EQ(w.world.Deliver(E::Use, C::Item), CAchievementContainer::kRefused);
             EditFieldText(*w.Find("Uses"), "Event.Type", std::to_string(E::Collect));
             EditFieldText(*w.Find("Once"), "State.Last State", std::to_string(S::Possible));
             EditFieldText(*w.world.m_Container, "Enabled", "1");
         }},
        {"one added", [](SWorld& w) { w.Basic("Late", E::Use, C::Item, 5); }},
    };
    // Each event's kind in turn, so that every kind's achievements and every completion come by.
    const std::pair<int32_t, int32_t> events[] = {
        {E::Use, C::Hint},          {E::Use, C::Item},      {E::Enter, C::Level},   {E::Enter, C::Item},
        {E::Start, C::Cutscene},    {E::Finish, C::Cutscene}, {E::Collect, C::Item}, {E::Collect, C::Hint},
        {E::Finish, C::HiddenObject}, {E::Use, C::Item}};
    for (const SCase& c : cases)
    {
        SWorld w;
        w.Basic("Uses", E::Use, C::Item, 5);
        w.world.Make<CHeardPlain>("Plain");
        w.Basic("Enters", E::Enter, C::Level, 5);
        w.Basic("Movie", E::Finish, C::Cutscene, 5);
        w.Basic("Hints", E::Use, C::Hint, 5);
        // Completes on its first use: filed again by the walk itself.
        w.Basic("Once", E::Use, C::Item, 1);
        w.world.Make<CFinishHiddenObjectAchievement>("Scenes");
        w.Basic("Collects", E::Collect, C::Item, 5);
        // A round before the change files the achievements; the change must refile them.
        for (int round = 0; round < 3; ++round)
        {
            if (round == 1)
                c.change(w);
            for (const auto& [kind, category] : events)
            {
                const SAchievementEvent event(nullptr, kind, EAchievementEventAttribute::None, category, nullptr);
                std::vector<std::string> expected;
                for (const std::shared_ptr<CAchievement>& achievement : w.world.m_Container->GetActiveAchievements())
                {
                    if (achievement->MayCount(event) && !achievement->IsCompleted() &&
                        (DynamicCast<CHeardBasic>(achievement) || DynamicCast<CHeardPlain>(achievement)))
                        expected.push_back(achievement->GetName());
                }
                s_Heard.clear();
                w.world.Deliver(kind, category);
                EXPECT_EQ(s_Heard, expected) << c.name << ", round " << round << ", event "
                                             << EAchievementEvent::ToString(kind) << "/"
                                             << EAchievementCategory::ToString(category);
            }
        }
    }
    s_Heard.clear();
}
