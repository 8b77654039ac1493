// Timers, modifiers and the timer actions.
#include <cmath>

#include <gtest/gtest.h>

#include "Include/RTTI/TriggerDefImpl.h"
#include "TimelineTestSupport.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/GameObjects/Actions/CTimerActions.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/support/AllocationCounter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"

namespace Tovra::Test
{
namespace
{
// Supplies a timer and a target that listens to it. The journal is emptied last, so entries of
// earlier tests do not count. Watch connects whatever event it is given to the same "Ticked"
// function, which means the journal shows how many watched events arrived but not which ones.
struct STimerFixture
{
    STimerFixture()
    {
        target = h.Make<CTimelineTarget>("Target");
        timer = h.Make<CTimer>("Timer");
        Journal().clear();
    }
    void Watch(const char* event) { EXPECT_TRUE(timer->ConnectTriggerTo(event, target.get(), "Ticked")); }

    STimelineHierarchy h;
    std::shared_ptr<CTimelineTarget> target;
    std::shared_ptr<CTimer> timer;
};
// A timer class that defines an "OnTimer" of its own over the timer's, as a game's class may.
class CShadowingTimer : public CTimer
{
    TV_RTTI_CLASS(CShadowingTimer, CTimer)
};

TV_RTTI_IMPLEMENT(CShadowingTimer, 0)
bool CShadowingTimer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // This trigger shares only its name with the one in CTimer. Connections made by name land
    // here, so an expiry has to raise this one for them to be reached.
    type->AddTrigger(CreateTrigger<>("OnTimer"));
    return true;
}
} // namespace

// A start, an expiry and a stop each reach the connections of their own event, in connection order, for
// both timer classes and for a class whose "OnTimer" is its own: the one a connect by name finds.
TEST(Timer, EachEventReachesItsOwnConnectionsInOrder)
{
    const CClassTypeInfo* classes[] = {CTimer::GetStaticTypeInfoPtr(), CModifier::GetStaticTypeInfoPtr(),
                                       CShadowingTimer::GetStaticTypeInfoPtr()};
    for (const CClassTypeInfo* type : classes)
    {
        SCOPED_TRACE(std::string(type->GetName()));
        STimelineHierarchy h;
        // The class is known only at run time here, so the object is created from its type info
        // and then cast.
        auto timer = DynamicCast<CTimer>(h->CreateObject("Timer", type->GetClassSelf(), nullptr));
        ASSERT_TRUE(timer);
        for (const char* event : {"OnStart", "OnTimer", "OnStop"})
        {
            for (const std::string suffix : {"1", "2"})
            {
                // The target's name joins event and number, for example "OnStop2", so each journal
                // entry shows both the event and the place in the connection order.
                auto target = h.Make<CTimelineTarget>(event + suffix);
                ASSERT_TRUE(timer->ConnectTriggerTo(event, target.get(), "Ticked"));
            }
        }
        // Cleared once all connections are made, so the list holds just the start, the expiry
        // after one full interval and the stop.
        Journal().clear();
        timer->SetInterval(1.0f);
        timer->StartTimer();
        timer->Update(1.0f);
        timer->StopTimer();
        EXPECT_EQ(Journal(), (std::vector<std::string>{"OnStart1.Ticked", "OnStart2.Ticked", "OnTimer1.Ticked",
                                                       "OnTimer2.Ticked", "OnStop1.Ticked", "OnStop2.Ticked"}));
    }
}

// An object restarts its named timer at every step of a chain of phases. A start takes three blocks: the
// timer, the instance of its expiry event and the connection's caller; a name too long for a string's own
// room adds only the timer's copy of it. A restart of the running timer takes none: the timer is kept.
TEST(Timer, StartingANamedTimerTakesTheTimerItsEventAndItsCallerARestartNothing)
{
    // The timer is stored under a prefixed name: "Timers_Free" has 11 characters and
    // "Timers_AfterHideTimer" has 21. The fourth block of the second row is for that longer text.
    const struct
    {
        const char* m_Name;
        long m_Blocks;
    } cases[] = {
        {"Free", 3},
        {"AfterHideTimer", 4},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        STimelineHierarchy h;
        auto target = h.Make<CTimelineTarget>("Target");
        // A first start of a name this long takes what is kept for the run.
        const std::string warm = std::string("Warm") + row.m_Name;
        // Uses a different timer name, so the counted starts below still have to create their own
        // timer. Stopping it removes it again, which is why only one child is left at the end.
        target->StartTimer(warm, "Ticked", 1.0f, true);
        target->StopTimer(warm);
        std::vector<long> starts;
        std::vector<long> restarts;
        for (int round = 0; round < 3; ++round)
        {
            // Without this stop the second and third rounds would restart a running timer and
            // count 0 instead of a full start. In the first round there is nothing to stop yet.
            target->StopTimer(row.m_Name);
            {
                // The inner scope ends this count before the one for the restart begins.
                const CAllocationCount allocations;
                target->StartTimer(row.m_Name, "Ticked", 1.0f, true);
                // Made() is read before push_back runs, so memory the vector takes to grow is not
                // counted.
                starts.push_back(allocations.Made());
            }
            const CAllocationCount allocations;
            target->StartTimer(row.m_Name, "Ticked", 1.0f, true);
            restarts.push_back(allocations.Made());
        }
        EXPECT_EQ(starts, std::vector<long>(3, row.m_Blocks));
        EXPECT_EQ(restarts, std::vector<long>(3, 0));
        ASSERT_EQ(target->GetChildCount(), 1u);
        EXPECT_EQ(target->GetChildPtr(0)->GetName(), std::string("Timers_") + row.m_Name);
        Journal().clear();
        // The timer is a child of the target, so updating the hierarchy reaches it. It fires once,
        // although every round started it twice.
        h->Update(1.0f);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Ticked"}));
    }
}

TEST(Timer, FiresInTheUpdateThatUsesUpItsTime)
{
    STimerFixture f;
    f.Watch("OnTimer");
    f.timer->SetInterval(1.0f);
    f.timer->StartTimer();
    f.timer->Update(0.4f);
    f.timer->Update(0.4f);
    EXPECT_TRUE(Journal().empty());
    f.timer->Update(0.4f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Ticked"}));
    // The time left is not cut at zero: 1.0 - 3 * 0.4 = -0.2 keeps the overrun.
    EXPECT_NEAR(f.timer->GetTimeLeft(), -0.2f, 1e-6f);
    EXPECT_FALSE(f.timer->IsActive());
}

TEST(Timer, LoopedWithRepeatCountTwoFiresThreeTimes)
{
    STimerFixture f;
    f.Watch("OnTimer");
    f.timer->SetInterval(1.0f);
    // The count is that of the repeats after the first period, so 2 gives three events in all.
    f.timer->SetLooped(true, 2);
    f.timer->StartTimer();
    std::vector<int32_t> repeatsLeft;
    for (int i = 0; i < 6; ++i)
    {
        // Read before each update, so the first entry is the full count. The third update fires
        // with no repeat left and ends the timer; the remaining three change nothing.
        repeatsLeft.push_back(f.timer->GetRepeatLeft());
        f.timer->Update(1.0f);
    }
    EXPECT_EQ(Journal().size(), 3u);
    EXPECT_EQ(repeatsLeft, (std::vector<int32_t>{2, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(f.timer->IsActive());
}

TEST(Timer, IntervalVarLengthensEachPeriodWithinItsRange)
{
    STimerFixture f;
    f.timer->SetInterval(1.0f);
    SetField(f.timer, "Interval Var", "0.5");
    // A fixed seed gives the same draws on every run.
    NiloSrand(3);
    for (int i = 0; i < 50; ++i)
    {
        // Each start draws a new extra time from 0 up to, but not including, 0.5 and adds it to
        // the interval of 1.
        f.timer->StartTimer();
        EXPECT_GE(f.timer->GetTimeLeft(), 1.0f);
        EXPECT_LT(f.timer->GetTimeLeft(), 1.5f);
    }
}

TEST(Timer, PausedThenStartedWithoutResetResumesSilently)
{
    STimerFixture f;
    f.Watch("OnStart");
    auto pause = f.h.Make<CPauseTimerAction>("Pause");
    auto resume = f.h.Make<CStartTimerAction>("Resume");
    auto restart = f.h.Make<CStartTimerAction>("Restart");
    SetField(pause, "Target Timer", GuidToString(f.timer->GetGuid()));
    SetField(resume, "Target Timer", GuidToString(f.timer->GetGuid()));
    // Turns this action into a plain resume. "Restart" keeps the field's default, which resets the
    // timer.
    SetField(resume, "Force Reset Timer", "0");
    SetField(restart, "Target Timer", GuidToString(f.timer->GetGuid()));
    f.timer->SetInterval(2.0f);
    f.timer->StartTimer();
    f.timer->Update(0.5f);
    EXPECT_TRUE(pause->FireAction());
    EXPECT_FALSE(pause->FireAction()) << "already paused";
    // A paused timer uses up no time, so 2.0 - 0.5 = 1.5 is still left after this step.
    f.timer->Update(1.0f);
    EXPECT_EQ(f.timer->GetTimeLeft(), 1.5f);
    Journal().clear();
    EXPECT_TRUE(resume->FireAction());
    EXPECT_FALSE(resume->FireAction()) << "only a paused timer resumes";
    EXPECT_TRUE(Journal().empty()) << "no OnStart";
    EXPECT_EQ(f.timer->GetTimeLeft(), 1.5f);
    // The reset applies to a running timer as well: the full 2.0 comes back and OnStart is raised,
    // unlike with the resume above.
    EXPECT_TRUE(restart->FireAction());
    EXPECT_EQ(f.timer->GetTimeLeft(), 2.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Ticked"}));
    auto loose = f.h.Make<CStopTimerAction>("Loose");
    EXPECT_FALSE(loose->FireAction()) << "no target timer";
}

TEST(Timer, ModifierDrivesAFloatFromStartToEnd)
{
    STimerFixture f;
    auto modifier = f.h.Make<CModifier>("Modifier");
    modifier->SetTargetProperty(f.target, "Width", "");
    // A modifier holds its values as pairs; a float property takes the first number only.
    modifier->SetStartValue({0.0f, 0.0f});
    modifier->SetEndValue({10.0f, 0.0f});
    modifier->SetInterval(2.0f);
    // The start itself writes the start value, replacing the target's default of -1 before any
    // update.
    modifier->StartTimer();
    EXPECT_EQ(f.target->m_Width, 0.0f);
    // Half of the interval has passed: 0 + 0.5 * 10 = 5.
    modifier->Update(1.0f);
    EXPECT_EQ(f.target->m_Width, 5.0f);
    modifier->Update(1.0f);
    EXPECT_EQ(f.target->m_Width, 10.0f);
    auto mover = f.h.Make<CModifier>("Mover");
    mover->SetTargetProperty(f.target, "Offset", "Transformation");
    // No start value is set, so the move begins at (0, 0), and a quarter of the interval gives (1,
    // -1).
    mover->SetEndValue({4.0f, -4.0f});
    mover->SetInterval(1.0f);
    mover->StartTimer();
    mover->Update(0.25f);
    EXPECT_EQ(f.target->m_Offset, (vec2{1.0f, -1.0f}));
}

TEST(Timer, ZeroPeriodReportsCompleteProgressNeverNaN)
{
    // A period of zero or less has no fraction to compute. Progress counts as complete, so the end
    // value is written.
    for (const float period : {0.0f, -1.0f})
    {
        STimerFixture f;
        auto modifier = f.h.Make<CModifier>("Modifier");
        modifier->SetTargetProperty(f.target, "Width", "");
        modifier->SetEndValue({10.0f, 0.0f});
        modifier->SetInterval(period);
        modifier->StartTimer();
        // A step of 0 in a period of 0 is the case where elapsed time over period would be 0 / 0.
        modifier->Update(0.0f);
        EXPECT_FALSE(std::isnan(f.target->m_Width)) << period;
        EXPECT_EQ(f.target->m_Width, 10.0f) << period;
    }
}

TEST(Timer, FastForwardGivesUpRemainingRepeatsAndLogsThePath)
{
    STimerFixture f;
    f.Watch("OnTimer");
    CCapturedLog log;
    // Looped with a count of 0: fast forward must neither fire it nor end it.
    f.timer->SetLooped(true, 0);
    f.timer->StartTimer();
    f.timer->FastForward();
    EXPECT_TRUE(Journal().empty()) << "a looped timer is left alone";
    // Not looped, but with three repeats to go. Fast forward raises one event for all of them and
    // sets the count to 0.
    f.timer->SetLooped(false, 3);
    f.timer->StartTimer();
    float remaining = 0.0f;
    EXPECT_TRUE(f.timer->IsAnimating(remaining));
    f.timer->FastForward();
    // The path starts with the hierarchy's name, which is "h" unless a test gives another.
    EXPECT_TRUE(log.Has("FF for timer h.Timer"));
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_TRUE(f.timer->IsActive()) << "repeats given up at once, the period goes on";
    EXPECT_EQ(f.timer->GetRepeatLeft(), 0);
}

TEST(Timer, AutoDeleteInAnUpdateOrAFastForwardRaisesTheEventThenGoesAfterTheWalk)
{
    for (const bool fastForward : {false, true})
    {
        STimerFixture f;
        auto project = std::make_shared<CLaterProject>();
        // The project has to be set before the timer fires, because the removal is handed to it
        // and waits there until RunLater.
        f.h->SetProject(project);
        f.Watch("OnTimer");
        SetField(f.timer, "Auto Delete", "1");
        // An interval of 5 cannot run out by itself, so in that round only the fast forward can
        // raise the event. The interval of 0.1 is used up by the update of 0.2.
        f.timer->SetInterval(fastForward ? 5.0f : 0.1f);
        f.timer->StartTimer();
        std::weak_ptr<CTimer> weak = f.timer;
        // Gives up the fixture's own pointer. Otherwise the weak pointer could never expire, and
        // the deletion would not show.
        f.timer.reset();
        CCapturedLog log;
        if (fastForward)
            f.h->FastForward(nullptr);
        else
            f.h->Update(0.2f);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Ticked"})) << fastForward << ": raised once";
        EXPECT_EQ(log.Has("FF for timer h.Timer"), fastForward);
        // The hierarchy is still walking its objects when the timer fires, so removing the timer
        // at once would change what is being walked.
        EXPECT_FALSE(weak.expired()) << fastForward << ": it goes after the walk";
        project->RunLater();
        EXPECT_TRUE(weak.expired()) << fastForward;
    }
}

TEST(Timer, EditingActiveStartsOrStopsAndEditingTheTimerRefills)
{
    STimerFixture f;
    f.Watch("OnStart");
    f.Watch("OnStop");
    // Setting the field through its property does the same as a call to start: the journal gains
    // the OnStart entry.
    SetField(f.timer, "Active", "1");
    EXPECT_EQ(Journal().size(), 1u);
    // Lets time pass first, so the 4 read back below comes from the edit.
    f.timer->Update(3.0f);
    SetField(f.timer, "Timer", "4");
    EXPECT_EQ(f.timer->GetTimeLeft(), 4.0f);
    SetField(f.timer, "Active", "0");
    // Both events are recorded as "Ticked", so the second entry stands for the OnStop that
    // clearing the field raised.
    EXPECT_EQ(Journal().size(), 2u);
}

TEST(GroupAndLink, SurviveAnXmlRoundTrip)
{
    STimelineHierarchy h;
    // Created by class name, the way a loaded scene names its classes.
    auto group = h->CreateObject("Bundle", "CGroup", nullptr);
    ASSERT_TRUE(group);
    h.Make<CTimelineTarget>("Inside", group);
    auto link = h->CreateObject("Link", "CLink", nullptr);
    ASSERT_TRUE(link);
    SetField(link, "Shared", "1");
    // No object called "Lamp" exists here. The field keeps its text, and the text has to survive
    // the trip.
    SetField(link, "Target", "Lamp");
    std::shared_ptr<IStream> memory = MemoryStream::Create("xml");
    h->SaveXmlToStream(StreamWriter::Create(memory, false));
    // Copies the written bytes into a string of its own, which lives until the end of the test and
    // so outlasts the load below.
    const std::string xml(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    node->Load(StreamReader::Create(MemoryStream::CreateFromData(xml.data(), static_cast<uint32_t>(xml.size()), false,
                                                                 true, "xml"),
                                    true),
               0);
    // A second, empty hierarchy, so whatever is found in it can only have come from the XML.
    STimelineHierarchy loaded;
    loaded->LoadHierarchyFromNode(node, true, nullptr);
    EXPECT_TRUE(loaded->FindObjectByPath("h.Bundle.Inside"));
    auto loadedLink = loaded->FindObjectByPath("h.Link");
    ASSERT_TRUE(loadedLink);
    EXPECT_EQ(loadedLink->GetPropertyByName("Target")->GetValueText(), "Lamp");
    EXPECT_TRUE(loadedLink->GetPropertyByName("Shared")->GetBool());
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(TimelineClassRecords, VariantsAddOnlyTheirOwnFields)
{
    // Uses EXPECT because a fatal assertion returns without a value, which a function with a
    // result cannot do. A missing class therefore gives 0 and still marks the test as failed, even
    // when both sides of a comparison are missing and equal.
    const auto count = [](const char* name)
    {
        std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(name);
        EXPECT_TRUE(type) << name;
        return type ? type->GetFieldCount() : 0u;
    };
    // The counts include inherited fields, so an equal count means that the class adds none of its
    // own.
    EXPECT_EQ(count("CScenarioEx"), count("CScenario"));
    EXPECT_EQ(count("CGroup"), count("CHierarchyObject"));
    EXPECT_EQ(count("CAspectKeeper2D"), count("CHierarchyObject2D"));
    // The two extra fields are the ones looked up by name in the next lines.
    EXPECT_EQ(count("CFaderScenario"), count("CScenario") + 2);
    EXPECT_TRUE(FindTypeInfo("CFaderScenario")->FindField("Direction"));
    EXPECT_TRUE(FindTypeInfo("CFaderScenario")->FindField("Type"));
    EXPECT_EQ(FindTypeInfo("CModifier")->GetClassFlags(), 8u);
    EXPECT_EQ(FindTypeInfo("CActionKey")->GetClassFlags(), 12u);
}

TEST(TimelineClassRecords, ClassesOfTheTimelineUnitsHaveTheirBaseAndFlags)
{
    const struct
    {
        const char* name;
        const char* base;
        uint32_t flags;
    } cases[] = {
        {"CScenario", "CHierarchyObject", 0},
        {"CScenarioEx", "CScenario", 0},
        {"CFaderScenario", "CScenario", 0},
        {"CGroup", "CHierarchyObject", 0},
        {"CAnimationControllerState", "CHierarchyObject", 0},
        {"CAnimationController", "CHierarchyObject", 0},
        {"CChangeAnimStateAction", "CActionLogic", 0},
        {"CAnimation", "CHierarchyObject", 8},
        {"CTextOverlay", "CHierarchyObject2D", 0},
        {"CHierarchySwitcher", "CGameObject", 0},
        {"CAspectKeeper2D", "CHierarchyObject2D", 0},
    };
    for (const auto& c : cases)
    {
        std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(c.name);
        // Fatal, because the lines below use the type. The first class that is not found ends the
        // whole table.
        ASSERT_TRUE(type) << c.name;
        // This is the direct base: CFaderScenario must report CScenario, not the CHierarchyObject
        // further up.
        std::shared_ptr<CClassTypeInfo> base = type->GetBaseClass();
        ASSERT_TRUE(base) << c.name;
        EXPECT_EQ(base->GetName(), c.base) << c.name;
        EXPECT_EQ(type->GetClassFlags(), c.flags) << c.name;
    }
}

TEST(TimelineClassRecords, QuaternionFieldsReadFourNumbersAndNaNIsNotDefault)
{
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    std::shared_ptr<CClassField> field = target->GetTypeInfo()->FindField("Turn");
    ASSERT_TRUE(field);
    EXPECT_EQ(GetFieldValueKind(*field), kValueKindQuaternion);
    EXPECT_TRUE(field->IsDefault(target.get()));
    // The text form is four numbers separated by colons, in the order in which the quaternion is
    // initialised.
    EXPECT_TRUE(field->SetFromString(target.get(), "1:2:3:4"));
    EXPECT_EQ(target->m_Turn, (quaternion{1.0f, 2.0f, 3.0f, 4.0f}));
    target->m_Turn = quaternion{};
    EXPECT_TRUE(field->IsDefault(target.get()));
    // NaN compares false with everything. A check that asks whether the difference is larger than
    // some limit would take it for the default value, and the field would wrongly count as
    // unchanged.
    target->m_Turn.x = std::nanf("");
    EXPECT_FALSE(field->IsDefault(target.get()));
}
} // namespace Tovra::Test
