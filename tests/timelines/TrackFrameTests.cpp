// The frame's track evaluation keeps what it resolved (the target, its field, the key position) between
// frames: these tests change the scene under a playing scenario and check that the change is followed, and
// that a frame of tracks allocates nothing.
#include <gtest/gtest.h>

#include <functional>

#include "Include/RTTI/ClassFieldImpl.h"
#include "TimelineTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::Test
{
// A target whose class keeps the empty base OnPropertyChange: the frame writes it without telling it.
class CQuietFrameTarget : public CHierarchyObject
{
    TV_RTTI_CLASS(CQuietFrameTarget, CHierarchyObject)

public:
    float m_Width = -1.0f;
};

// Counts its firings and does nothing else, so that it takes no heap block of its own.
class CCountingAction : public CActionLogic
{
    TV_RTTI_CLASS(CCountingAction, CActionLogic)

public:
    int m_Fired = 0;

protected:
    bool DoFireAction() override
    {
        ++m_Fired;
        return true;
    }
};

// Reacts to changes only through the class it derives from.
class CInheritedFrameTarget : public CTimelineTarget
{
    TV_RTTI_CLASS(CInheritedFrameTarget, CTimelineTarget)
};

TV_RTTI_IMPLEMENT(CQuietFrameTarget, 0)
TV_RTTI_IMPLEMENT(CCountingAction, 0)
TV_RTTI_IMPLEMENT(CInheritedFrameTarget, 0)

bool CQuietFrameTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Width", &CQuietFrameTarget::m_Width));
    return true;
}

bool CCountingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CInheritedFrameTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

namespace
{
// Two targets, one scenario, one track on the first target with keys 0 at 0 s and 10 at 1 s.
struct SRetargetFixture
{
    explicit SRetargetFixture(bool store)
    {
        first = h.Make<CTimelineTarget>("First");
        second = h.Make<CTimelineTarget>("Second");
        scenario = h.Make<CScenario>("Scenario");
        track = h.MakeTrack(scenario, first, "Width");
        h.AddFloatKey(track, 0.0f, 0.0f);
        h.AddFloatKey(track, 1.0f, 10.0f);
        if (store)
        {
            EXPECT_TRUE(track->ConvertKeysToStore());
        }
    }

    STimelineHierarchy h;
    std::shared_ptr<CTimelineTarget> first;
    std::shared_ptr<CTimelineTarget> second;
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CTrack> track;
};
} // namespace

TEST(TrackFrame, ANewTargetOrPropertyDuringPlayIsWrittenFromTheNextFrame)
{
    struct SCase
    {
        const char* name;
        bool store;
        bool throughField; // the "Object" field set as content does, instead of SetTarget
    };
    for (const SCase& c : {SCase{"objects", false, false}, SCase{"store", true, false},
                           SCase{"store, field", true, true}, SCase{"objects, field", false, true}})
    {
        SRetargetFixture f(c.store);
        CCapturedLog log;
        f.scenario->Play();
        f.scenario->Update(0.25f);
        EXPECT_EQ(f.first->m_Width, 2.5f) << c.name;
        if (c.throughField)
            SetField(f.track, "Object", GuidToString(f.second->GetGuid()));
        else
            f.track->SetTarget(f.second->GetGuid());
        f.scenario->Update(0.25f);
        EXPECT_EQ(f.first->m_Width, 2.5f) << c.name << ": the old target is left alone";
        EXPECT_EQ(f.second->m_Width, 5.0f) << c.name;

        // A property the track cannot write stops the writes; the float one again resumes them.
        f.track->SetProperty("Missing", "");
        f.scenario->Update(0.25f);
        EXPECT_EQ(f.second->m_Width, 5.0f) << c.name;
        f.track->SetProperty("Width", "");
        f.scenario->Update(0.125f);
        EXPECT_EQ(f.second->m_Width, 8.75f) << c.name;
        EXPECT_EQ(log.CountLetter('e'), 0) << c.name;
    }
}

TEST(TrackFrame, ATargetDestroyedDuringPlayIsNoLongerWritten)
{
    for (const bool store : {false, true})
    {
        SRetargetFixture f(store);
        CCapturedLog log;
        f.scenario->Play();
        f.scenario->Update(0.25f);
        ASSERT_EQ(f.first->m_Width, 2.5f);
        // The scene drops the target: the track's kept pointer must not be used (the sanitizer would see it).
        f.h.m_Hierarchy->DestroyObject(f.first);
        f.first.reset();
        f.scenario->Update(0.25f);
        f.scenario->Update(0.25f);
        EXPECT_TRUE(f.track->IsRunning()) << store;
        EXPECT_EQ(log.CountLetter('e'), 0) << store;
    }
}

TEST(TrackFrame, TracksAddedOrRemovedDuringPlayAreFollowed)
{
    SRetargetFixture f(false);
    f.scenario->SetLoop(true);
    f.scenario->Play();
    f.scenario->Update(0.5f);
    EXPECT_EQ(f.first->m_Width, 5.0f);

    // Added while playing: it runs from the next start of the loop.
    auto added = f.h.MakeTrack(f.scenario, f.second, "Width", "Added");
    f.h.AddFloatKey(added, 0.0f, 100.0f);
    f.h.AddFloatKey(added, 1.0f, 200.0f);
    f.scenario->Update(0.25f);
    EXPECT_EQ(f.second->m_Width, -1.0f) << "not started yet";
    f.scenario->Update(0.5f); // past the end: the loop starts every track again at 0
    EXPECT_EQ(f.second->m_Width, 100.0f);
    f.scenario->Update(0.5f);
    EXPECT_EQ(f.second->m_Width, 150.0f);
    EXPECT_EQ(f.first->m_Width, 5.0f);

    // Removed while playing: its target keeps the last value written.
    f.h.m_Hierarchy->DestroyObject(added);
    added.reset();
    f.scenario->Update(0.25f);
    EXPECT_EQ(f.second->m_Width, 150.0f);
    EXPECT_EQ(f.first->m_Width, 7.5f);
    EXPECT_EQ(f.scenario->GetTrackCount(), 1u);
}

TEST(TrackFrame, ATrackDestroyedByAnEarlierTracksWriteIsNotRunInThatFrame)
{
    // The first track's target destroys the second track from its change notification, in the middle of the
    // scenario's walk over its tracks; the second must not run (or be touched once freed).
    SRetargetFixture f(true);
    auto later = f.h.MakeTrack(f.scenario, f.second, "Width", "Later");
    f.h.AddFloatKey(later, 0.0f, 0.0f);
    f.h.AddFloatKey(later, 1.0f, 10.0f);
    f.scenario->Play();
    const float secondAtStart = f.second->m_Width;
    std::weak_ptr<CTrack> watch = later;
    f.first->m_AfterChange = [&]
    {
        if (std::shared_ptr<CTrack> doomed = watch.lock())
            f.h.m_Hierarchy->DestroyObject(doomed);
    };
    later.reset();
    f.scenario->Update(0.25f);
    EXPECT_EQ(f.first->m_Width, 2.5f);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(f.second->m_Width, secondAtStart) << "the destroyed track wrote after its removal";
    f.first->m_AfterChange = nullptr;
    f.scenario->Update(0.25f);
    EXPECT_EQ(f.first->m_Width, 5.0f);
}

TEST(TrackFrame, AFrameOfPlayingTracksAllocatesNothing)
{
    for (const bool store : {false, true})
    {
        STimelineHierarchy h;
        auto scenario = h.Make<CScenario>("Scenario");
        scenario->SetLoop(true);
        std::vector<std::shared_ptr<CTimelineTarget>> targets;
        for (int t = 0; t < 8; ++t)
        {
            targets.push_back(h.Make<CTimelineTarget>("Target" + std::to_string(t)));
            auto track = h.MakeTrack(scenario, targets.back(), "Width", "Track" + std::to_string(t));
            for (int k = 0; k < 6; ++k)
                h.AddFloatKey(track, static_cast<float>(k), static_cast<float>(k * t),
                              k % 2 == 0 ? kBlendLinear : kBlendSpline);
            if (store)
            {
                ASSERT_TRUE(track->ConvertKeysToStore());
            }
        }
        scenario->Play();
        scenario->Update(0.1f); // the first frame resolves targets and fields
        const int changesBefore = targets[7]->m_Changes;
        const CAllocationCount allocations;
        for (int frame = 0; frame < 40; ++frame)
            scenario->Update(0.1f);
        EXPECT_EQ(allocations.Made(), 0) << store;
        EXPECT_GT(targets[7]->m_Changes, changesBefore + 30) << store << ": the frames did write";
    }
}
namespace
{
// A scenario with one float track on "Width" (keys 0 at 0 s, 10 at 1 s, 40 at 2 s), from key objects or the
// key store, played to 0.25 s (the target shows 2.5).
struct SPlayingTrack
{
    explicit SPlayingTrack(bool store)
    {
        target = h.Make<CTimelineTarget>("Target");
        scenario = h.Make<CScenario>("Scenario");
        track = h.MakeTrack(scenario, target, "Width");
        for (const float value : {0.0f, 10.0f, 40.0f})
            keys.push_back(h.AddFloatKey(track, static_cast<float>(keys.size()), value));
        if (store)
        {
            EXPECT_TRUE(track->ConvertKeysToStore());
        }
        scenario->Play();
        scenario->Update(0.25f);
    }
    STimelineHierarchy h;
    std::shared_ptr<CTimelineTarget> target;
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CTrack> track;
    std::vector<std::shared_ptr<CKeyFloat>> keys;
};
} // namespace

TEST(TrackFrame, KeyEditsAreFollowedFromTheNextFrameAndByTheNextStart)
{
    // Keys 0 at 0 s, 10 at 1 s and 40 at 2 s play 2.5 at 0.25 s. An edit during play must reach the next
    // frame, which must already blend the edited keys at 0.5 s (a frame that kept the keys it read before the
    // edit writes 5). A new start keeps the frame state and the keys' copies when nothing changed, so an edit
    // after a play ended, or in the last frame of a looping pass, must reach the next start's frame at 0.5 s.
    enum class EWhen { DuringPlay, AfterAnEndedPlay, InTheLastFrameOfALoop };
    struct SCase
    {
        const char* name;
        bool store;
        std::function<void(SPlayingTrack&)> edit;
        float expected;
    };
    const SCase cases[] = {
        {"value through its field", false, [](SPlayingTrack& s) { SetField(s.keys[1], "Position", "20"); }, 10.0f},
        {"time through its field", false, [](SPlayingTrack& s) { SetField(s.keys[1], "Time Offset", "1.5"); }, 10.0f / 3.0f},
        {"time past the next key", false, [](SPlayingTrack& s) { SetField(s.keys[1], "Time Offset", "2.5"); }, 10.0f},
        {"mode set in code", false, [](SPlayingTrack& s) { s.keys[0]->SetBlendMode(kBlendHold); }, 0.0f},
        {"mode through its field", false, [](SPlayingTrack& s) { SetField(s.keys[0], "Blend Mode", "2"); }, 10.0f},
        {"key added", false, [](SPlayingTrack& s) { s.h.AddFloatKey(s.track, 0.25f, 100.0f); }, 70.0f},
        {"key removed", false,
         [](SPlayingTrack& s)
         {
             s.h.m_Hierarchy->DestroyObject(s.keys[1]);
             s.keys[1].reset();
         },
         10.0f},
        {"scaled by the scenario", false, [](SPlayingTrack& s) { s.scenario->SetDuration(4.0f); }, 2.5f},
        {"store: scaled by the scenario", true, [](SPlayingTrack& s) { s.scenario->SetDuration(4.0f); }, 2.5f},
        {"store: time set on the track", true, [](SPlayingTrack& s) { s.track->SetKeyTime(1, 1.5f); }, 10.0f / 3.0f},
        {"store: value set in the store", true, [](SPlayingTrack& s) { s.track->GetKeyData()->TrySetValue(1, 20.0f); },
         10.0f},
        {"store: replaced by an object store", true,
         [](SPlayingTrack& s)
         {
             s.track->SetKeyData(nullptr);
             SetField(s.keys[1], "Position", "30");
         },
         15.0f},
        {"unedited", false, [](SPlayingTrack&) {}, 5.0f},
        {"store: unedited", true, [](SPlayingTrack&) {}, 5.0f},
    };
    for (const EWhen when : {EWhen::DuringPlay, EWhen::AfterAnEndedPlay, EWhen::InTheLastFrameOfALoop})
    {
        for (const SCase& c : cases)
        {
            const std::string what = std::string(c.name) + ", case " + std::to_string(static_cast<int>(when));
            CCapturedLog log;
            SPlayingTrack s(c.store);
            ASSERT_EQ(s.target->m_Width, 2.5f) << what;
            if (when == EWhen::DuringPlay)
            {
                c.edit(s);
                s.scenario->Update(0.25f);
            }
            else if (when == EWhen::AfterAnEndedPlay)
            {
                s.scenario->Update(10.0f);
                EXPECT_FALSE(s.scenario->IsPlaying()) << what;
                c.edit(s);
                s.scenario->Play();
                s.scenario->Update(0.5f);
            }
            else
            {
                // The frame that passes the end starts the next pass at once.
                s.scenario->SetLoop(true);
                c.edit(s);
                s.scenario->Update(10.0f);
                EXPECT_TRUE(s.scenario->IsPlaying()) << what;
                s.scenario->Update(0.5f);
            }
            EXPECT_FLOAT_EQ(s.target->m_Width, c.expected) << what;
            EXPECT_TRUE(s.track->IsRunning()) << what;
            EXPECT_EQ(log.CountLetter('e'), 0) << what;
        }
    }
}

TEST(TrackFrame, EveryPassOfALoopingScenarioPlaysTheSameValues)
{
    // The next pass starts from the slots of the last one: a segment the last pass left in a slot must not
    // leak into the first frames of the next. Keys of every mode, the target told of each change or not.
    for (const bool store : {false, true})
    {
        for (const bool reacting : {false, true})
        {
            const std::string what = std::string(store ? "store" : "objects") + (reacting ? ", reacting" : "");
            STimelineHierarchy h;
            std::shared_ptr<CHierarchyObject> target;
            if (reacting)
                target = h.Make<CTimelineTarget>("Target");
            else
                target = h.Make<CQuietFrameTarget>("Target");
            auto scenario = h.Make<CScenario>("Scenario");
            scenario->SetLoop(true);
            auto track = h.MakeTrack(scenario, target, "Width");
            h.AddFloatKey(track, 0.0f, 4.0f, kBlendSpline);
            h.AddFloatKey(track, 0.3f, -2.0f, kBlendLinear);
            h.AddFloatKey(track, 0.55f, 7.0f, kBlendNearest);
            h.AddFloatKey(track, 0.8f, 1.0f, kBlendHold);
            h.AddFloatKey(track, 0.9f, 3.0f, kBlendSpline);
            h.AddFloatKey(track, 1.0f, 5.0f);
            if (store)
            {
                ASSERT_TRUE(track->ConvertKeysToStore()) << what;
            }
            scenario->Play();
            std::shared_ptr<IProperty> width = target->GetPropertyByName("Width");
            // Passes of nine frames: the ninth of 0.125 s passes the end of 1 s and starts the next pass.
            std::vector<std::vector<float>> passes(4);
            for (std::vector<float>& pass : passes)
            {
                for (int frame = 0; frame < 9; ++frame)
                {
                    scenario->Update(0.125f);
                    pass.push_back(width->GetFloat());
                }
            }
            EXPECT_EQ(track->GetFrameStateHost(), scenario.get()) << what;
            EXPECT_NE(passes[0][0], passes[0][3]) << what << ": the values move";
            for (size_t p = 1; p < passes.size(); ++p)
            {
                EXPECT_EQ(passes[p], passes[0]) << what << ", pass " << p;
            }
        }
    }
}

TEST(TrackFrame, ATimeSetBackDuringPlayIsBlendedInItsOwnSegment)
{
    // Keys 0 at 0 s, 10 at 1 s and 40 at 2 s, played to 1.5 s (in the second segment). Set back into the
    // first segment, the next frame must blend the first segment at its time, not hold the second one's key;
    // the frames after it go on into the second segment.
    struct SCase
    {
        const char* name;
        std::function<void(SPlayingTrack&)> setBack;
        float time; // the track's time after one more frame of 0.25 s
    };
    const SCase cases[] = {
        {"a seek of the scenario", [](SPlayingTrack& s) { s.scenario->SetTime(0.25f); }, 0.5f},
        {"the scenario's time reset", [](SPlayingTrack& s) { s.scenario->ResetTime(); }, 0.25f},
        {"the track's time set", [](SPlayingTrack& s) { s.track->SetTimeDirect(0.5f); }, 0.75f},
    };
    const auto valueAt = [](float t) { return t < 1.0f ? 10.0f * t : 10.0f + 30.0f * (t - 1.0f); };
    for (const bool store : {false, true})
    {
        for (const SCase& c : cases)
        {
            const std::string what = std::string(c.name) + ", store " + std::to_string(store);
            SPlayingTrack s(store);
            s.scenario->Update(1.25f);
            ASSERT_FLOAT_EQ(s.target->m_Width, 25.0f) << what;
            c.setBack(s);
            s.scenario->Update(0.25f);
            EXPECT_FLOAT_EQ(s.track->GetTime(), c.time) << what;
            EXPECT_FLOAT_EQ(s.target->m_Width, valueAt(c.time)) << what;
            s.scenario->Update(1.0f);
            EXPECT_FLOAT_EQ(s.target->m_Width, valueAt(c.time + 1.0f)) << what;
        }
    }
}

TEST(TrackFrame, ATrackPastItsLastKeyStaysThereWhenTheTimeIsSetBack)
{
    // The first track ends at 1 s, the second plays on to 2 s. Set back to 0 at 1.5 s, the scenario plays on,
    // but the ended track must not: it still shows its last key (the segment it blended last is gone).
    for (const bool store : {false, true})
    {
        STimelineHierarchy h;
        auto shortTarget = h.Make<CQuietFrameTarget>("Short");
        auto longTarget = h.Make<CQuietFrameTarget>("Long");
        auto scenario = h.Make<CScenario>("Scenario");
        auto shortTrack = h.MakeTrack(scenario, shortTarget, "Width", "ShortTrack");
        h.AddFloatKey(shortTrack, 0.0f, 0.0f);
        h.AddFloatKey(shortTrack, 1.0f, 10.0f);
        auto longTrack = h.MakeTrack(scenario, longTarget, "Width", "LongTrack");
        h.AddFloatKey(longTrack, 0.0f, 0.0f);
        h.AddFloatKey(longTrack, 2.0f, 20.0f);
        if (store)
        {
            ASSERT_TRUE(shortTrack->ConvertKeysToStore());
            ASSERT_TRUE(longTrack->ConvertKeysToStore());
        }
        scenario->Play();
        for (int frame = 0; frame < 6; ++frame)
            scenario->Update(0.25f);
        ASSERT_FALSE(shortTrack->IsRunning()) << store;
        ASSERT_EQ(shortTarget->m_Width, 10.0f) << store;
        scenario->ResetTime();
        scenario->Update(0.25f);
        EXPECT_EQ(shortTarget->m_Width, 10.0f) << store;
        EXPECT_FALSE(shortTrack->IsRunning()) << store;
        EXPECT_TRUE(longTrack->IsRunning()) << store;
    }
}

TEST(TrackFrame, ATracksTimeAndStateGoOnAcrossChangesToTheScene)
{
    // Each change makes the scenario build its frame state afresh (or check its targets again); the track's
    // time, key position and running state must carry over, so the frames after it go on from 0.25 s.
    struct SCase
    {
        const char* name;
        std::function<void(SPlayingTrack&)> change;
    };
    const SCase cases[] = {
        {"nothing", [](SPlayingTrack&) {}},
        {"an object created", [](SPlayingTrack& s) { s.h.Make<CTimelineTarget>("Other"); }},
        {"an object destroyed",
         [](SPlayingTrack& s) { s.h.m_Hierarchy->DestroyObject(s.h.Make<CTimelineTarget>("Other")); }},
        {"a track added", [](SPlayingTrack& s) { s.h.MakeTrack(s.scenario, s.target, "Count", "Another"); }},
        {"a later key edited", [](SPlayingTrack& s) { SetField(s.keys[2], "Position", "80"); }},
        {"the track paused and resumed", [](SPlayingTrack& s)
         {
             s.track->Pause(true);
             s.track->Pause(false);
         }},
        {"its target set again", [](SPlayingTrack& s) { s.track->SetTarget(s.target->GetGuid()); }},
    };
    for (const bool store : {false, true})
    {
        for (const SCase& c : cases)
        {
            SPlayingTrack s(store);
            CCapturedLog log;
            c.change(s);
            EXPECT_FLOAT_EQ(s.track->GetTime(), 0.25f) << c.name << ", store " << store;
            s.scenario->Update(0.25f);
            EXPECT_FLOAT_EQ(s.track->GetTime(), 0.5f) << c.name << ", store " << store;
            EXPECT_FLOAT_EQ(s.target->m_Width, 5.0f) << c.name << ", store " << store;
            s.scenario->Update(0.25f);
            EXPECT_FLOAT_EQ(s.target->m_Width, 7.5f) << c.name << ", store " << store;
            EXPECT_TRUE(s.track->IsRunning()) << c.name << ", store " << store;
            EXPECT_EQ(log.CountLetter('e'), 0) << c.name << ", store " << store;
        }
    }
}

TEST(TrackFrame, TheScenariosPauseDirectionAndTimeReachItsPlayingTracks)
{
    for (const bool store : {false, true})
    {
        SPlayingTrack s(store);
        s.scenario->Pause();
        EXPECT_FALSE(s.track->IsRunning()) << store;
        s.scenario->Update(0.25f);
        EXPECT_FLOAT_EQ(s.target->m_Width, 2.5f) << store << ": paused, nothing moves";
        EXPECT_FLOAT_EQ(s.track->GetTime(), 0.25f) << store;
        s.scenario->Unpause();
        EXPECT_TRUE(s.track->IsRunning()) << store;
        s.scenario->Update(0.5f);
        EXPECT_FLOAT_EQ(s.target->m_Width, 7.5f) << store;

        // Backward from 0.75 s.
        s.scenario->ChangeDirection();
        EXPECT_FALSE(s.track->IsForward()) << store;
        s.scenario->Update(0.25f);
        EXPECT_FLOAT_EQ(s.track->GetTime(), 0.5f) << store;
        EXPECT_FLOAT_EQ(s.target->m_Width, 5.0f) << store;
        s.scenario->ChangeDirection();
        EXPECT_TRUE(s.track->IsForward()) << store;

        // A seek inside the keys, then onward from there.
        s.scenario->SetTime(1.5f);
        EXPECT_FLOAT_EQ(s.track->GetTime(), 1.5f) << store;
        s.scenario->Update(0.25f);
        EXPECT_FLOAT_EQ(s.track->GetTime(), 1.75f) << store;
        EXPECT_FLOAT_EQ(s.target->m_Width, 32.5f) << store;

        s.scenario->ResetTime();
        EXPECT_FLOAT_EQ(s.track->GetTime(), 0.0f) << store;
        s.scenario->Stop();
        EXPECT_FALSE(s.track->IsRunning()) << store;
        s.scenario->Update(0.25f);
        EXPECT_FLOAT_EQ(s.track->GetTime(), 0.0f) << store;
    }
}

TEST(TrackFrame, EveryKindOfTrackInOneScenarioRunsOncePerFrame)
{
    // Float tracks on float members play from the scenario's frame state; a fire-actions track and a vec2
    // track run their own frames in the walk over the children. Run twice, or skipped, the values and the
    // fired keys show it.
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    auto other = h.Make<CTimelineTarget>("Other");
    auto scenario = h.Make<CScenario>("Scenario");
    auto fire = h.Make<CFireActionsTrack>("Fire", scenario);
    for (int i = 1; i <= 2; ++i)
    {
        auto key = h.Make<CKeyFireAction>("K" + std::to_string(i), fire);
        SetField(key, "Time Offset", std::to_string(0.5f * static_cast<float>(i)));
        h.AddAction(key, "OnFire", "A" + std::to_string(i));
    }
    auto width = h.MakeTrack(scenario, target, "Width", "Width");
    h.AddFloatKey(width, 0.0f, 0.0f);
    h.AddFloatKey(width, 2.0f, 20.0f);
    auto offset = h.MakeTrack(scenario, target, "Transformation.Offset", "Offset");
    h.Make<CKeyVec2>("A", offset);
    auto end = h.Make<CKeyVec2>("B", offset);
    SetField(end, "Time Offset", "2");
    end->SetValue({200.0f, -200.0f});
    auto second = h.MakeTrack(scenario, other, "Width", "Second");
    h.AddFloatKey(second, 0.0f, 100.0f);
    h.AddFloatKey(second, 2.0f, 0.0f);
    Journal().clear();
    scenario->Play();
    for (int frame = 1; frame <= 5; ++frame)
    {
        scenario->Update(0.25f);
        const float time = 0.25f * static_cast<float>(frame);
        EXPECT_FLOAT_EQ(target->m_Width, 10.0f * time) << frame;
        EXPECT_FLOAT_EQ(target->m_Offset.x, 100.0f * time) << frame;
        EXPECT_FLOAT_EQ(target->m_Offset.y, -100.0f * time) << frame;
        EXPECT_FLOAT_EQ(other->m_Width, 100.0f - 50.0f * time) << frame;
    }
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnFire_A1@OnFire", "OnFire_A2@OnFire"}));
}

TEST(TrackFrame, ALaterTargetDestroyedByAnEarlierWriteIsNotWritten)
{
    // The first track's target destroys the second track's target from its change notification, in the
    // middle of the frame: the kept pointer to it must not be written (the sanitizer would see it).
    SRetargetFixture f(false);
    auto later = f.h.MakeTrack(f.scenario, f.second, "Width", "Later");
    f.h.AddFloatKey(later, 0.0f, 0.0f);
    f.h.AddFloatKey(later, 1.0f, 10.0f);
    f.scenario->Play();
    f.scenario->Update(0.25f);
    ASSERT_EQ(f.second->m_Width, 2.5f);
    std::weak_ptr<CTimelineTarget> watch = f.second;
    f.first->m_AfterChange = [&]
    {
        if (std::shared_ptr<CTimelineTarget> doomed = watch.lock())
            f.h.m_Hierarchy->DestroyObject(doomed);
    };
    f.second.reset();
    CCapturedLog log;
    f.scenario->Update(0.25f);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(f.first->m_Width, 5.0f);
    f.first->m_AfterChange = nullptr;
    f.scenario->Update(0.25f);
    EXPECT_EQ(f.first->m_Width, 7.5f);
    EXPECT_TRUE(later->IsRunning());
    EXPECT_EQ(log.CountLetter('e'), 0);
}

TEST(TrackFrame, TracksAndTheirScenarioMayDieInEitherOrder)
{
    for (const bool store : {false, true})
    {
        // The scenario goes first: the tracks held elsewhere keep their own state from then on.
        {
            SPlayingTrack s(store);
            s.h.m_Hierarchy->DestroyObject(s.scenario);
            s.scenario.reset();
            EXPECT_FLOAT_EQ(s.track->GetTime(), 0.25f) << store;
            EXPECT_TRUE(s.track->IsRunning()) << store;
            s.track->SetTimeDirect(0.5f);
            EXPECT_FLOAT_EQ(s.track->GetTime(), 0.5f) << store;
        }
        // The scenario goes with its playing tracks, which nothing else holds: they are gone before the
        // scenario's own end, which must not reach them through what it kept for its frames.
        {
            SPlayingTrack s(store);
            const std::weak_ptr<CTrack> track = s.track;
            s.track.reset();
            s.keys.clear();
            s.h.m_Hierarchy->DestroyObject(s.scenario);
            EXPECT_TRUE(track.expired()) << store;
            EXPECT_EQ(s.scenario->GetTrackCount(), 0u) << store;
            s.scenario.reset();
            EXPECT_FLOAT_EQ(s.target->m_Width, 2.5f) << store;
        }
        // The track goes first, outright, between two frames.
        {
            SPlayingTrack s(store);
            s.h.m_Hierarchy->DestroyObject(s.track);
            s.track.reset();
            s.scenario->Update(0.25f);
            EXPECT_FLOAT_EQ(s.target->m_Width, 2.5f) << store;
            EXPECT_EQ(s.scenario->GetTrackCount(), 0u) << store;
        }
    }
}

TEST(TrackFrame, LoopingScenariosAllocateNothingAcrossTheirRestarts)
{
    // Every pass ends in a new start of every track and a new build of the frame state, inside the frame:
    // the arrays keep their capacity. Each pass also raises "OnLoop" and "OnPlay" (or "OnPlayBackward",
    // whose list name is too long for a string's inline buffer), whose lists are looked up among the
    // scenario's children and fired: none of it may allocate, with or without actions in the lists.
    struct SCase
    {
        int tracks;
        bool store;
        bool forward;
        bool actions;
    };
    const SCase cases[] = {{1, false, true, false}, {6, false, true, false}, {6, true, true, false},
                           {6, false, true, true},  {6, true, false, true},  {0, false, true, true}};
    for (const SCase& c : cases)
    {
        const std::string what = std::to_string(c.tracks) + " tracks, store " + std::to_string(c.store) +
                                 ", forward " + std::to_string(c.forward) + ", actions " +
                                 std::to_string(c.actions);
        STimelineHierarchy h;
        auto scenario = h.Make<CScenario>("Scenario");
        scenario->SetLoop(true);
        scenario->SetForcedTime(0.75f);
        std::vector<std::shared_ptr<CTimelineTarget>> targets;
        for (int t = 0; t < c.tracks; ++t)
        {
            targets.push_back(h.Make<CTimelineTarget>("Target" + std::to_string(t)));
            auto track = h.MakeTrack(scenario, targets.back(), "Width", "Track" + std::to_string(t));
            for (int k = 0; k < 4; ++k)
                h.AddFloatKey(track, 0.25f * static_cast<float>(k), static_cast<float>(k + t));
            if (c.store)
            {
                EXPECT_TRUE(track->ConvertKeysToStore()) << what;
            }
        }
        std::vector<std::shared_ptr<CCountingAction>> actions;
        if (c.actions)
        {
            // One list as a child of its own (ten actions), the others as prefixed children of the scenario.
            auto onLoop = h.Make<CHierarchyObject>("OnLoop", scenario);
            for (int a = 0; a < 10; ++a)
                actions.push_back(h.Make<CCountingAction>("Counter" + std::to_string(a), onLoop));
            actions.push_back(h.Make<CCountingAction>("OnPlay_Counter", scenario));
            actions.push_back(h.Make<CCountingAction>("OnPlayBackward_Counter", scenario));
        }
        if (c.forward)
            scenario->Play();
        else
            scenario->PlayBackward();
        for (int frame = 0; frame < 12; ++frame)
            scenario->Update(0.1f);
        const int changesBefore = c.tracks > 0 ? targets.back()->m_Changes : 0;
        const int firedBefore = c.actions ? actions[9]->m_Fired + actions[c.forward ? 10 : 11]->m_Fired : 0;
        const CAllocationCount allocations;
        for (int frame = 0; frame < 40; ++frame)
            scenario->Update(0.1f);
        EXPECT_EQ(allocations.Made(), 0) << what;
        if (c.tracks > 0)
        {
            EXPECT_GT(targets.back()->m_Changes, changesBefore + 30) << what << ": the frames did write";
        }
        if (c.actions)
        {
            // Five passes of 0.8 s in 4 s: the loop's list and the start's list fired on each.
            EXPECT_EQ(actions[9]->m_Fired + actions[c.forward ? 10 : 11]->m_Fired, firedBefore + 10) << what;
        }
    }
}

TEST(TrackFrame, TargetsAreToldOfChangedValuesExactlyWhenTheirClassReacts)
{
    // Keys 0 (linear) at 0 s, 5 (hold) at 0.5 s, 10 at 1 s: four frames of changes, then three of an
    // unchanged 5. A reacting target hears of the four changes only; a quiet one still gets every value.
    struct SCase
    {
        const char* name;
        std::function<std::shared_ptr<CHierarchyObject>(STimelineHierarchy&)> make;
        bool reacts;
    };
    const SCase cases[] = {
        {"own override", [](STimelineHierarchy& h) { return h.Make<CTimelineTarget>("Target"); }, true},
        {"inherited override", [](STimelineHierarchy& h) { return h.Make<CInheritedFrameTarget>("Target"); },
         true},
        {"no override", [](STimelineHierarchy& h) { return h.Make<CQuietFrameTarget>("Target"); }, false},
    };
    const float expected[] = {1.25f, 2.5f, 3.75f, 5.0f, 5.0f, 5.0f, 5.0f};
    for (const SCase& c : cases)
    {
        for (const bool store : {false, true})
        {
            STimelineHierarchy h;
            auto target = c.make(h);
            EXPECT_EQ(ReactsToPropertyChange(*target), c.reacts) << c.name;
            auto scenario = h.Make<CScenario>("Scenario");
            auto track = h.MakeTrack(scenario, target, "Width");
            h.AddFloatKey(track, 0.0f, 0.0f, kBlendLinear);
            h.AddFloatKey(track, 0.5f, 5.0f, kBlendHold);
            h.AddFloatKey(track, 1.0f, 10.0f);
            if (store)
            {
                ASSERT_TRUE(track->ConvertKeysToStore());
            }
            auto* heard = dynamic_cast<CTimelineTarget*>(target.get());
            scenario->Play();
            const int changesAtStart = heard != nullptr ? heard->m_Changes : 0;
            for (const float value : expected)
            {
                scenario->Update(0.125f);
                EXPECT_EQ(target->GetPropertyByName("Width")->GetFloat(), value) << c.name << ", " << store;
            }
            EXPECT_EQ(track->GetFrameStateHost(), scenario.get()) << "played from the scenario's loop";
            if (heard != nullptr)
            {
                EXPECT_EQ(heard->m_Changes - changesAtStart, 4) << c.name << ", " << store;
            }
        }
    }
}

TEST(TrackFrame, ATrackMovedFromAQuietTargetToAReactingOneTellsIt)
{
    // Whether the target reacts is decided with the target: a new target brings its own answer.
    STimelineHierarchy h;
    auto quiet = h.Make<CQuietFrameTarget>("Quiet");
    auto reacting = h.Make<CTimelineTarget>("Reacting");
    auto scenario = h.Make<CScenario>("Scenario");
    auto track = h.MakeTrack(scenario, quiet, "Width");
    h.AddFloatKey(track, 0.0f, 0.0f);
    h.AddFloatKey(track, 1.0f, 10.0f);
    scenario->Play();
    scenario->Update(0.25f);
    EXPECT_EQ(quiet->m_Width, 2.5f);
    track->SetTarget(reacting->GetGuid());
    const int before = reacting->m_Changes;
    scenario->Update(0.25f);
    scenario->Update(0.25f);
    EXPECT_EQ(reacting->m_Width, 7.5f);
    EXPECT_EQ(reacting->m_Changes - before, 2);
    EXPECT_EQ(quiet->m_Width, 2.5f);
}
} // namespace Tovra::Test
