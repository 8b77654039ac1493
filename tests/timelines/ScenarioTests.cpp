// Scenarios: the clock, the end, loops, pauses, seeks, fast-forward, self-deletion and old field names.
#include <algorithm>

#include <gtest/gtest.h>

#include "TimelineTestSupport.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"

namespace Tovra::Test
{
namespace
{
// A scenario with one float track 0 -> 10 over `length` seconds on the target's "Width".
struct SScenarioFixture
{
    // The length is the time of the last key and so the scenario's duration; the value rises
    // evenly, by 10 / length a second.
    explicit SScenarioFixture(float length = 2.0f)
    {
        target = h.Make<CTimelineTarget>("Target");
        scenario = h.Make<CScenario>("Scenario");
        track = h.MakeTrack(scenario, target, "Width");
        h.AddFloatKey(track, 0.0f, 0.0f);
        h.AddFloatKey(track, length, 10.0f);
        // The journal is shared by the tests, so lines left by an earlier one would break the
        // exact comparisons.
        Journal().clear();
    }

    // Declared first, so it is destroyed last, after the pointers below have let go of their
    // objects.
    STimelineHierarchy h;
    std::shared_ptr<CTimelineTarget> target;
    // These pointers keep the objects alive. A test that expects the scenario to be deleted has to
    // reset this one and the track's before it checks.
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CTrack> track;
};
} // namespace

// The end needs a time greater than the duration, not equal to it. Steps of 0.5 add up exactly in
// a float, so the fourth update lands on 2.0 and the scenario is still playing.
TEST(Scenario, EndsInTheUpdateThatPassesItsDurationNotTheOneThatReachesIt)
{
    SScenarioFixture f;
    ASSERT_TRUE(f.scenario->ConnectTriggerTo("OnEnd", f.target.get(), "Ended"));
    f.h.AddAction(f.scenario, "OnEnd", "A");
    f.scenario->Play();
    EXPECT_EQ(f.scenario->GetDuration(), 2.0f);
    for (int update = 1; update <= 4; ++update)
    {
        f.scenario->Update(0.5f);
        EXPECT_TRUE(f.scenario->IsPlaying()) << update;
    }
    // The fifth step would reach 2.5 and so passes the end. The target is left at the last key's
    // value, not beyond it.
    f.scenario->Update(0.5f);
    EXPECT_FALSE(f.scenario->IsPlaying());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Ended", "OnEnd_A@OnEnd"})) << "trigger first";
    EXPECT_EQ(f.target->m_Width, 10.0f);
}

// Play on a running scenario leaves its clock alone; Replay is the call that takes it back to 0.
// Replay in turn needs a running scenario and only warns about a stopped one.
TEST(Scenario, SecondPlayWarnsAndChangesNothing)
{
    SScenarioFixture f;
    f.scenario->Play();
    f.scenario->Update(0.5f);
    CCapturedLog log;
    f.scenario->Play();
    EXPECT_TRUE(log.Has("Scenario is already playing: h.Scenario")) << log.Lines().size();
    EXPECT_EQ(f.scenario->GetTime(), 0.5f);
    f.scenario->Replay();
    EXPECT_EQ(f.scenario->GetTime(), 0.0f);
    f.scenario->Stop();
    f.scenario->Replay();
    EXPECT_TRUE(log.Has("Try to replay scenario which isn't playing: h.Scenario"));
}

// Each turn of the loop counts as a new play, so the OnPlay actions run again before the loop's
// own trigger and actions. OnEnd is connected and has an action as well, to show that neither is
// raised.
TEST(Scenario, AutoLoopRaisesPlayThenLoopTriggerThenLoopActionsAndNeverEnd)
{
    SScenarioFixture f(1.0f);
    f.scenario->SetLoop(true);
    ASSERT_TRUE(f.scenario->ConnectTriggerTo("OnLoop", f.target.get(), "Looped"));
    ASSERT_TRUE(f.scenario->ConnectTriggerTo("OnEnd", f.target.get(), "Ended"));
    f.h.AddAction(f.scenario, "OnPlay", "P");
    f.h.AddAction(f.scenario, "OnLoop", "L");
    f.h.AddAction(f.scenario, "OnEnd", "E");
    f.scenario->Play();
    // Drops the line left by Play itself, so the OnPlay line checked below comes from the loop.
    Journal().clear();
    f.scenario->Update(0.6f);
    // The clock would reach 1.2 of 1.0 s; the new turn starts at 0, not at 0.2.
    f.scenario->Update(0.6f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnPlay_P@OnPlay", "Target.Looped", "OnLoop_L@OnLoop"}));
    EXPECT_TRUE(f.scenario->IsPlaying());
    EXPECT_EQ(f.scenario->GetTime(), 0.0f) << "the overshoot is dropped";
    float remaining = 0.0f;
    // A looping scenario has no end to wait for, so it does not count as animating.
    EXPECT_FALSE(f.scenario->IsAnimating(remaining));
    f.scenario->FastForward();
    EXPECT_TRUE(f.scenario->IsPlaying()) << "fast-forward leaves a loop alone";
}

// The misspelled name is an alias of the loop flag when it stands alone. With a group before it,
// as in "Other.Auo loop", it is a different property and the flag stays off.
TEST(Scenario, OldAutoLoopNameLoadsIntoTheFlagOnlyWithoutAGroup)
{
    const struct
    {
        const char* property;
        bool looped;
    } cases[] = {{"Auo loop", true}, {"Other.Auo loop", false}, {"Auto loop", true}};
    for (const auto& c : cases)
    {
        const std::string xml = std::string("<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\" "
                                            "GUID=\"1:2:0:0:0:0:0:0:0:0:1\"><OBJECT NAME=\"S\" CLASSNAME=\"CScenario\" "
                                            "GUID=\"1:2:0:0:0:0:0:0:0:0:2\"><SCHEMA><PROPERTY NAME=\"") +
                                c.property + "\">1</PROPERTY></SCHEMA></OBJECT></OBJECT></HIERARCHY>";
        std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
        node->Load(StreamReader::Create(
                       MemoryStream::CreateFromData(xml.data(), static_cast<uint32_t>(xml.size()), false, true, "xml"),
                       true),
                   0);
        STimelineHierarchy h("Root");
        h->LoadHierarchyFromNode(node, true, nullptr);
        auto scenario = DynamicCast<CScenario>(h->FindObjectByPath("Root.S"));
        ASSERT_TRUE(scenario) << c.property;
        EXPECT_EQ(scenario->IsLooped(), c.looped) << c.property;
    }
}

// Auto-delete wins over the loop flag: with both set the scenario ends and is deleted instead of
// starting again.
TEST(Scenario, AutoDeleteInsideTheHierarchyUpdateRaisesEndThenDiesAfterTheWalk)
{
    SScenarioFixture f(0.5f);
    f.scenario->SetAutoDelete(true);
    f.scenario->SetLoop(true);
    ASSERT_TRUE(f.scenario->ConnectTriggerTo("OnEnd", f.target.get(), "Ended"));
    f.h.AddAction(f.scenario, "OnEnd", "E");
    // The weak pointer watches the object without holding it. The fixture's own pointers are
    // dropped below, since either could keep the scenario or its track alive past the deletion.
    std::weak_ptr<CScenario> weak = f.scenario;
    f.scenario->Play();
    f.scenario.reset();
    f.track.reset();
    f.h->Update(0.4f);
    EXPECT_TRUE(f.h->FindObjectByPath("h.Scenario"));
    // The clock passes 0.5 s here, at 0.8. The OnEnd trigger and actions still run on a living
    // scenario, and it is gone by the time the update returns.
    f.h->Update(0.4f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Ended", "OnEnd_E@OnEnd"}));
    EXPECT_FALSE(f.h->FindObjectByPath("h.Scenario"));
    EXPECT_TRUE(weak.expired());
}

// Rewind, too, takes a running scenario to its end: the tracks get their final values and OnEnd is
// raised once.
TEST(Scenario, FastForwardJumpsTracksToTheirEndAndRaisesEndOnce)
{
    SScenarioFixture f;
    ASSERT_TRUE(f.scenario->ConnectTriggerTo("OnEnd", f.target.get(), "Ended"));
    f.scenario->Play();
    f.scenario->Update(0.5f);
    float remaining = 0.0f;
    ASSERT_TRUE(f.scenario->IsAnimating(remaining));
    // The 2 s duration less the 0.5 s already played.
    EXPECT_EQ(remaining, 1.5f);
    f.scenario->Rewind();
    EXPECT_FALSE(f.scenario->IsPlaying());
    EXPECT_EQ(f.target->m_Width, 10.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Ended"}));
}

// A scenario that checks its hierarchy counts as animating only in a fast-forward with flag bit 0 (the
// project's whole-scene 3 and 5): a fast-forward step's 8 leaves it playing where it is.
TEST(Scenario, CheckingTheHierarchyItIsFastForwardedOnlyWithFlagBitZero)
{
    // The values 8, 2 and 4 have bit 0 clear and leave the scenario playing; 3, 5 and 1 have it
    // set and end it.
    const struct
    {
        intptr_t m_Flags;
        bool m_Ends;
    } cases[] = {{8, false}, {2, false}, {4, false}, {3, true}, {5, true}, {1, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Flags);
        Journal().clear();
        SScenarioFixture f;
        f.scenario->SetCheckHierarchyAnimating(true);
        ASSERT_TRUE(f.scenario->ConnectTriggerTo("OnEnd", f.target.get(), "Ended"));
        f.scenario->Play();
        f.scenario->Update(0.5f);
        float remaining = 0.0f;
        EXPECT_FALSE(f.scenario->IsAnimating(remaining)) << "outside a fast-forward";
        // The flags travel as a number inside the pointer argument, which is not an address to
        // read from.
        f.h->FastForward(reinterpret_cast<void*>(row.m_Flags));
        EXPECT_EQ(f.scenario->IsPlaying(), !row.m_Ends);
        // A scenario left where it was has its target at 2.5, the value for 0.5 s.
        EXPECT_EQ(f.target->m_Width == 10.0f, row.m_Ends) << f.target->m_Width;
        EXPECT_EQ(Journal().size(), row.m_Ends ? 1u : 0u);
        // The flags hold during the call alone and are back to 0 after it.
        EXPECT_EQ(f.h->GetFastForwardFlags(), 0u);
    }
}

// Deletion after the end also works when the hierarchy does the fast-forward, and it is complete
// when the call returns. The null argument means no flags, which is enough for a scenario that
// does not check its hierarchy.
TEST(Scenario, AutoDeleteInAHierarchyFastForwardRaisesEndThenGoes)
{
    SScenarioFixture f;
    f.scenario->SetAutoDelete(true);
    ASSERT_TRUE(f.scenario->ConnectTriggerTo("OnEnd", f.target.get(), "Ended"));
    f.h.AddAction(f.scenario, "OnEnd", "E");
    f.scenario->Play();
    f.scenario->Update(0.5f);
    std::weak_ptr<CScenario> weak = f.scenario;
    f.scenario.reset();
    f.track.reset();
    f.h->FastForward(nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Ended", "OnEnd_E@OnEnd"})) << "raised once, trigger first";
    EXPECT_EQ(f.target->m_Width, 10.0f);
    EXPECT_FALSE(f.h->FindObjectByPath("h.Scenario"));
    EXPECT_TRUE(weak.expired());
}

TEST(Scenario, FastForwardOfABackwardPlaySeeksFireTracksToTheDurationAndKeyTracksToTheirFirstKey)
{
    // Keys 0 -> 10 over 4 s, and a fire-actions track with keys at 1, 2 and 3.8 s. Played backward from 4 s to
    // 3.5 s (the key at 3.8 s fired on the way down), then fast-forwarded: the fire-actions track is sought
    // to the duration, so the key between 3.5 and 4 s fires again; the key track goes to its first key.
    SScenarioFixture f(4.0f);
    auto fire = f.h.Make<CFireActionsTrack>("Fire", f.scenario);
    int n = 0;
    for (const char* time : {"1", "2", "3.8"})
    {
        auto key = f.h.Make<CKeyFireAction>("K" + std::to_string(++n), fire);
        SetField(key, "Time Offset", time);
        f.h.AddAction(key, "OnFire", "A" + std::to_string(n));
    }
    ASSERT_TRUE(f.scenario->ConnectTriggerTo("OnEnd", f.target.get(), "Ended"));
    // Starts at 4 s, so the update of 0.5 s goes down to 3.5 s and crosses the key at 3.8 s.
    f.scenario->PlayBackward();
    f.scenario->Update(0.5f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnFire_A3@OnFire"}));
    // 3.5 of 4 s along the rise from 0 to 10.
    EXPECT_FLOAT_EQ(f.target->m_Width, 8.75f);
    // Cleared so that the second firing of the same key can be told from the first.
    Journal().clear();
    f.scenario->FastForward();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnFire_A3@OnFire", "Target.Ended"}));
    EXPECT_EQ(f.target->m_Width, 0.0f);
    EXPECT_FALSE(f.scenario->IsPlaying());
}

// A seek past the duration ends the scenario as playing would, with final values and OnEnd, but
// leaves it in the hierarchy even with auto-delete set. The seek to 1 s, inside the range, just
// moves the clock.
TEST(Scenario, SeekBeyondTheEndStopsAndRaisesEndWithoutDeleting)
{
    SScenarioFixture f;
    f.scenario->SetAutoDelete(true);
    ASSERT_TRUE(f.scenario->ConnectTriggerTo("OnEnd", f.target.get(), "Ended"));
    f.scenario->Play();
    f.scenario->SetTime(1.0f);
    EXPECT_EQ(f.scenario->GetTime(), 1.0f);
    f.scenario->SetTime(7.0f);
    EXPECT_FALSE(f.scenario->IsPlaying());
    EXPECT_EQ(f.target->m_Width, 10.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Target.Ended"}));
    // Looked up by path because the fixture's pointer would keep the object alive even if the
    // hierarchy had let it go.
    EXPECT_TRUE(f.h->FindObjectByPath("h.Scenario"));
}

// Pause is not a toggle: a second call warns and the scenario stays paused until Unpause. Turning
// round keeps the current time, so play goes back from 0.5 s.
TEST(Scenario, PauseAndDirectionChanges)
{
    SScenarioFixture f;
    CCapturedLog log;
    f.scenario->Pause();
    EXPECT_TRUE(log.Has("Can't pause scenario, because it isn't playing"));
    f.scenario->Play();
    f.scenario->Update(0.5f);
    f.scenario->Pause();
    f.scenario->Update(0.5f);
    EXPECT_EQ(f.scenario->GetTime(), 0.5f) << "a paused scenario does not advance";
    f.scenario->Pause();
    EXPECT_TRUE(log.Has("Scenario is already paused"));
    f.scenario->Unpause();
    f.scenario->ChangeDirection();
    f.scenario->Update(0.25f);
    EXPECT_EQ(f.scenario->GetTime(), 0.25f);
    EXPECT_EQ(f.target->m_Width, 1.25f) << "the track turned with the scenario";
    // Would take the clock from 0.25 to -0.25 s, so it ends, with the target at its first key's
    // value.
    f.scenario->Update(0.5f);
    EXPECT_FALSE(f.scenario->IsPlaying()) << "backward ends at 0";
    EXPECT_EQ(f.target->m_Width, 0.0f);
}

// The forced time replaces the duration as the end of forward play: 0.75 s is within it, 1.25 s is
// past it. It is also where PlayBackward starts.
TEST(Scenario, ForcedTimeEndsEarlyAndBackwardPlayStartsThere)
{
    SScenarioFixture f;
    f.scenario->SetForcedTime(1.0f);
    f.scenario->Play();
    f.scenario->Update(0.75f);
    EXPECT_TRUE(f.scenario->IsPlaying());
    f.scenario->Update(0.5f);
    EXPECT_FALSE(f.scenario->IsPlaying());
    f.scenario->PlayBackward();
    EXPECT_EQ(f.scenario->GetTime(), 1.0f);
    f.scenario->Stop();
    // Play keeps the direction left by PlayBackward, so this run is backward as well, but it
    // starts at the 2 s of the keys and not at the forced 1 s.
    f.scenario->Play();
    EXPECT_EQ(f.scenario->GetTime(), 2.0f) << "Play backward starts at the duration";
}

// Going from 2 to 4 s moves the last key to 4 s. A scenario without keys has a length of 0, which
// gives no ratio to scale by, so the call logs one line and leaves it at 0.
TEST(Scenario, SetDurationScalesKeysAndRefusesAZeroLength)
{
    SScenarioFixture f;
    f.scenario->SetDuration(4.0f);
    EXPECT_EQ(f.scenario->GetDuration(), 4.0f);
    auto empty = f.h.Make<CScenario>("Empty");
    CCapturedLog log;
    empty->SetDuration(3.0f);
    EXPECT_EQ(empty->GetDuration(), 0.0f);
    EXPECT_EQ(log.CountLetter('w'), 1);
}

TEST(Scenario, SavedWhilePlayingStartsAgainWhenLoaded)
{
    SScenarioFixture f;
    f.scenario->Play();
    f.scenario->Update(1.5f);
    // Called directly on a scenario still marked as playing, which is the state a save made during
    // play would hold. It starts over at 0 and does not resume at 1.5 s.
    f.scenario->OnLoad();
    EXPECT_TRUE(f.scenario->IsPlaying());
    EXPECT_EQ(f.scenario->GetTime(), 0.0f);
}

// Entering the location starts the scenario in both cases. The stop between the entries matters:
// without it the second check would see the first play still running.
TEST(Scenario, AutostartOncePlaysOnTheFirstEntryOnly)
{
    for (const bool once : {true, false})
    {
        SScenarioFixture f;
        SetField(f.scenario, "Autostart", "1");
        SetField(f.scenario, "Autostart Once", once ? "1" : "0");
        f.scenario->EnterLocation();
        EXPECT_TRUE(f.scenario->IsPlaying());
        f.scenario->Stop();
        f.scenario->EnterLocation();
        EXPECT_EQ(f.scenario->IsPlaying(), !once);
    }
}
} // namespace Tovra::Test
