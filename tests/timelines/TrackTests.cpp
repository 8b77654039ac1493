// Tracks: key order, evaluation by mode from key objects and from the key store, forward and backward play,
// and the fire-actions track.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Source/Objects/CTrackData.h"

#include "TimelineTestSupport.h"

namespace Tovra::Test
{
namespace
{
struct STrackFixture
{
    STrackFixture()
    {
        target = h.Make<CTimelineTarget>("Target");
        scenario = h.Make<CScenario>("Scenario");
        track = h.MakeTrack(scenario, target, "Width");
    }
    // Converts the key objects into a key store, as a binary save does.
    void ToStore()
    {
        ASSERT_TRUE(track->ConvertKeysToStore());
        ASSERT_TRUE(track->GetKeyData());
    }

    STimelineHierarchy h;
    std::shared_ptr<CTimelineTarget> target;
    std::shared_ptr<CScenario> scenario;
    std::shared_ptr<CTrack> track;
};
} // namespace

TEST(Track, KeysAddedOutOfOrderAreKeptSortedByTime)
{
    STrackFixture f;
    for (const float time : {2.0f, 1.0f, 3.0f})
    {
        auto key = f.h.Make<CKeyFloat>("K" + std::to_string(static_cast<int>(time)));
        SetField(key, "Time Offset", std::to_string(time));
        key->MoveTo(f.track, false);
    }
    ASSERT_EQ(f.track->GetKeyCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        float time = 0.0f;
        ASSERT_TRUE(f.track->GetKeyTime(i, time));
        EXPECT_EQ(time, static_cast<float>(i + 1));
    }
    EXPECT_EQ(f.track->FindKeyIndex(0.5f), 0) << "before the first key";
    EXPECT_EQ(f.track->FindKeyIndex(2.0f), 1) << "exactly on key 1";
    float unused = 0.0f;
    EXPECT_FALSE(f.track->GetKeyFloat(3, unused));
    EXPECT_FALSE(f.track->GetKeyTime(7, unused));
}

TEST(Track, LinearKeysPlayForwardAndEndExactlyOnTheLastKey)
{
    for (const bool store : {false, true})
    {
        STrackFixture f;
        f.h.AddFloatKey(f.track, 0.0f, 0.0f);
        f.h.AddFloatKey(f.track, 1.0f, 10.0f);
        if (store)
            f.ToStore();
        f.scenario->Play();
        f.scenario->Update(0.25f);
        EXPECT_EQ(f.target->m_Width, 2.5f) << store;
        f.scenario->Update(0.25f);
        f.scenario->Update(0.25f);
        f.scenario->Update(0.25f);
        EXPECT_EQ(f.target->m_Width, 10.0f) << store;
        EXPECT_FALSE(f.track->IsRunning()) << store;
    }
}

TEST(Track, NearestModeSwitchesAtHalfTheSegment)
{
    for (const bool store : {false, true})
    {
        STrackFixture f;
        f.h.AddFloatKey(f.track, 0.0f, 0.0f, kBlendNearest);
        f.h.AddFloatKey(f.track, 1.0f, 10.0f, kBlendNearest);
        if (store)
            f.ToStore();
        f.track->EvaluateAt(0.49f);
        EXPECT_EQ(f.target->m_Width, 0.0f) << store;
        f.track->EvaluateAt(0.5f);
        EXPECT_EQ(f.target->m_Width, 10.0f) << store;
        // The scenario's frames: 0 up to half the segment, 10 from there on.
        f.scenario->Play();
        const float expected[] = {0.0f, 10.0f, 10.0f, 10.0f};
        for (const float value : expected)
        {
            f.scenario->Update(0.25f);
            EXPECT_EQ(f.target->m_Width, value) << store;
        }
    }
}

TEST(Track, SplineKeysGiveTheSameValuesFromObjectsAndFromTheStore)
{
    for (const bool store : {false, true})
    {
        STrackFixture f;
        for (int i = 0; i < 4; ++i)
            f.h.AddFloatKey(f.track, static_cast<float>(i), 10.0f * static_cast<float>(i), kBlendSpline);
        if (store)
            f.ToStore();
        f.scenario->Play();
        const float expected[] = {4.375f, 15.0f, 25.625f};
        for (const float value : expected)
        {
            f.scenario->Update(0.5f);
            EXPECT_EQ(f.target->m_Width, value) << store;
            f.scenario->Update(0.5f);
        }
    }
}

namespace
{
// Irregular key times (segments of 0.3 s to 1.2 s, none a power of two) with every blending mode.
struct SIrregularKey
{
    float time;
    float value;
    int32_t mode;
};
constexpr SIrregularKey kIrregularKeys[] = {{0.0f, 3.0f, kBlendLinear},  {0.3f, -7.5f, kBlendSpline},
                                            {0.7f, 11.25f, kBlendSpline}, {1.9f, 2.0f, kBlendNearest},
                                            {2.6f, 5.5f, kBlendLinear},   {3.1f, 40.0f, kBlendLinear}};

// The target's value after each of 34 frames of 0.1 s (past the last key) played by `frame`.
std::vector<float> PlayIrregular(STrackFixture& f, const std::function<void()>& frame)
{
    std::vector<float> values;
    for (int n = 0; n < 34; ++n)
    {
        frame();
        values.push_back(f.target->m_Width);
    }
    return values;
}
} // namespace

TEST(Track, EveryPathBlendsIrregularKeysToTheSameBits)
{
    // The scenario's frame loop, the track's own frame, the evaluation at a time, key objects, a store built
    // from them and a store read back from its block: one fraction for each, bit for bit.
    enum class EKeys { Objects, Built, Read };
    enum class EPlay { Scenario, Track, Seek };
    std::vector<float> reference;
    for (const EKeys keys : {EKeys::Objects, EKeys::Built, EKeys::Read})
    {
        for (const EPlay play : {EPlay::Scenario, EPlay::Track, EPlay::Seek})
        {
            STrackFixture f;
            for (const SIrregularKey& key : kIrregularKeys)
                f.h.AddFloatKey(f.track, key.time, key.value, key.mode);
            if (keys != EKeys::Objects)
                f.ToStore();
            if (keys == EKeys::Read)
            {
                std::vector<uint8_t> block;
                f.track->GetKeyData()->Serialize(block);
                std::string error;
                auto read = CTrackData::Read(block.data(), static_cast<uint32_t>(block.size()), error);
                ASSERT_TRUE(read) << error;
                f.track->SetKeyData(read);
            }
            float seconds = 0.0f;
            std::vector<float> values;
            if (play == EPlay::Scenario)
            {
                f.scenario->Play();
                values = PlayIrregular(f, [&] { f.scenario->Update(0.1f); });
            }
            else if (play == EPlay::Track)
            {
                // Without a scenario frame: the track walks its flat keys itself.
                f.track->Start(0.0f, true);
                values = PlayIrregular(f, [&] { f.track->Update(0.1f); });
            }
            else
            {
                values = PlayIrregular(f, [&] { f.track->EvaluateAt(seconds += 0.1f); });
            }
            const std::string what =
                std::to_string(static_cast<int>(keys)) + "/" + std::to_string(static_cast<int>(play));
            EXPECT_EQ(values.back(), 40.0f) << what;
            if (reference.empty())
                reference = values;
            else
                EXPECT_EQ(values, reference) << what;
        }
    }
    // A spot check that the blend is the keys' own: linear from 3 toward -7.5 a third of the way in.
    EXPECT_NEAR(reference[0], 3.0f - 10.5f / 3.0f, 1e-5f);
}

TEST(Track, AStoresEditedKeyTimesBlendOverTheNewSegmentLengths)
{
    // Keys 0 at 0 s, 10 at 1 s and 40 at 2 s; the middle key moved to 0.5 s shortens the first segment and
    // lengthens the second, so a quarter second in the store must blend 0 to 10 over half a second.
    for (const bool store : {false, true})
    {
        STrackFixture f;
        f.h.AddFloatKey(f.track, 0.0f, 0.0f);
        f.h.AddFloatKey(f.track, 1.0f, 10.0f);
        f.h.AddFloatKey(f.track, 2.0f, 40.0f);
        if (store)
            f.ToStore();
        ASSERT_TRUE(f.track->SetKeyTime(1, 0.5f));
        f.track->EvaluateAt(0.25f);
        EXPECT_EQ(f.target->m_Width, 5.0f) << store;
        f.track->EvaluateAt(1.25f);
        EXPECT_NEAR(f.target->m_Width, 25.0f, 1e-5f) << store;
        f.scenario->Play();
        f.scenario->Update(0.25f);
        EXPECT_EQ(f.target->m_Width, 5.0f) << store;
        // The whole timeline doubled: the first segment is a second long again.
        f.scenario->Stop();
        f.scenario->SetDuration(4.0f);
        f.track->EvaluateAt(0.25f);
        EXPECT_EQ(f.target->m_Width, 2.5f) << store;
    }
}

TEST(Track, AFirstKeyAfterTheStartIsWrittenByTheStartThenWaitedFor)
{
    for (const bool store : {false, true})
    {
        STrackFixture f;
        f.h.AddFloatKey(f.track, 1.0f, 5.0f);
        f.h.AddFloatKey(f.track, 2.0f, 15.0f);
        if (store)
            f.ToStore();
        f.scenario->Play();
        EXPECT_EQ(f.target->m_Width, 5.0f) << store << ": the start writes the first key";
        f.target->m_Width = -1.0f;
        f.scenario->Update(0.5f);
        EXPECT_EQ(f.target->m_Width, -1.0f) << store << ": nothing before the first key";
        f.scenario->Update(0.5f);
        EXPECT_EQ(f.target->m_Width, 5.0f) << store;
        f.scenario->Update(0.5f);
        EXPECT_EQ(f.target->m_Width, 10.0f) << store;
    }
}

TEST(Track, KeysSharingATimeGiveTheFirstBeforeThemAndTheLaterAtTheEnd)
{
    // Keys given their times before they join the track: keys of equal time keep the order they joined in
    // (a sort would not keep it).
    const auto add = [](STrackFixture& f, float time, float value)
    {
        auto key = f.h.Make<CKeyFloat>("K" + std::to_string(f.track->GetChildCount()));
        SetField(key, "Time Offset", std::to_string(time));
        SetField(key, "Position", std::to_string(value));
        key->MoveTo(f.track, false);
    };
    for (const bool store : {false, true})
    {
        // The segment of two keys at 1 s has no length: before it, its first key holds.
        STrackFixture early;
        add(early, 1.0f, 3.0f);
        add(early, 1.0f, 7.0f);
        add(early, 2.0f, 9.0f);
        if (store)
            early.ToStore();
        early.track->EvaluateAt(0.5f);
        EXPECT_EQ(early.target->m_Width, 3.0f) << store;
        early.scenario->Play();
        EXPECT_EQ(early.target->m_Width, 3.0f) << store << ": the start at 0 s";
        early.scenario->Update(1.5f);
        EXPECT_EQ(early.target->m_Width, 8.0f) << store;
        // Set back before the keys: the scenario's frames land on the segment without length too.
        early.track->SetTimeDirect(0.25f);
        for (int frame = 0; frame < 2; ++frame)
        {
            early.scenario->Update(0.25f);
            EXPECT_EQ(early.target->m_Width, 3.0f) << store << ": frame " << frame << " before the keys";
        }
        early.scenario->Update(0.75f);
        EXPECT_EQ(early.target->m_Width, 8.0f) << store;

        // Two keys at the last time: a forward play ends on the later one.
        STrackFixture late;
        add(late, 0.0f, 0.0f);
        add(late, 1.0f, 5.0f);
        add(late, 1.0f, 8.0f);
        if (store)
            late.ToStore();
        late.scenario->Play();
        late.scenario->Update(0.5f);
        EXPECT_EQ(late.target->m_Width, 2.5f) << store;
        late.scenario->Update(0.75f);
        EXPECT_EQ(late.target->m_Width, 8.0f) << store;
        EXPECT_FALSE(late.track->IsRunning()) << store;
    }
}

TEST(Track, AOneKeyTrackIsNotStartedButWritesItsKeyWhenEvaluated)
{
    for (const bool store : {false, true})
    {
        STrackFixture f;
        f.h.AddFloatKey(f.track, 0.5f, 4.0f);
        if (store)
            f.ToStore();
        f.scenario->Play();
        f.scenario->Update(0.25f);
        EXPECT_FALSE(f.track->IsRunning()) << store;
        EXPECT_EQ(f.target->m_Width, -1.0f) << store << ": neither the start nor a frame writes";
        f.track->FinishPlayback(1.0f, 1);
        f.track->JumpToEnd(1.0f);
        EXPECT_EQ(f.target->m_Width, -1.0f) << store;
        f.track->SeekTo(0.0f);
        EXPECT_EQ(f.target->m_Width, 4.0f) << store;
        f.target->m_Width = -1.0f;
        EXPECT_TRUE(f.track->EvaluateAt(3.0f)) << store;
        EXPECT_EQ(f.target->m_Width, 4.0f) << store;
    }
}

TEST(Track, ModeOutsideTheTableWritesNothing)
{
    for (const bool store : {false, true})
    {
        STrackFixture f;
        f.h.AddFloatKey(f.track, 0.0f, 0.0f, 5);
        f.h.AddFloatKey(f.track, 1.0f, 10.0f, 5);
        if (store)
            f.ToStore();
        f.target->m_Width = -7.0f;
        EXPECT_FALSE(f.track->ApplyKey(0, 0.5f));
        EXPECT_EQ(f.target->m_Width, -7.0f);
        EXPECT_TRUE(f.track->ApplyKey(0, 0.0f)) << "fraction 0 takes the key's own value";
        EXPECT_EQ(f.target->m_Width, 0.0f);
        // The scenario's frames inside the segment write nothing either.
        f.scenario->Play();
        f.target->m_Width = -7.0f;
        for (int frame = 0; frame < 3; ++frame)
        {
            f.scenario->Update(0.25f);
            EXPECT_EQ(f.target->m_Width, -7.0f) << store << ", frame " << frame;
        }
    }
}

TEST(Track, BackwardPlayWaitsAboveTheLastKeyAndEndsOnTheFirst)
{
    STrackFixture f;
    f.h.AddFloatKey(f.track, 0.0f, 0.0f);
    f.h.AddFloatKey(f.track, 1.0f, 10.0f);
    f.track->Start(2.0f, false);
    EXPECT_EQ(f.target->m_Width, 10.0f);
    f.target->m_Width = -1.0f;
    f.track->Update(0.5f);
    EXPECT_EQ(f.target->m_Width, -1.0f) << "still above the last key";
    f.track->Update(0.6f);
    EXPECT_NEAR(f.target->m_Width, 9.0f, 1e-5f);
    f.track->Update(1.0f);
    EXPECT_FALSE(f.track->IsRunning());
    EXPECT_EQ(f.target->m_Width, 0.0f);
}

TEST(Track, TypedKeysWriteTheirFields)
{
    STrackFixture f;
    auto offset = f.h.MakeTrack(f.scenario, f.target, "Transformation.Offset", "OffsetTrack");
    auto a = f.h.Make<CKeyVec2>("A", offset);
    auto b = f.h.Make<CKeyVec2>("B", offset);
    SetField(b, "Time Offset", "1");
    b->SetValue({10.0f, -10.0f});
    auto tint = f.h.MakeTrack(f.scenario, f.target, "Tint", "TintTrack");
    auto c0 = f.h.Make<CKeyColor>("C0", tint);
    auto c1 = f.h.Make<CKeyColor>("C1", tint);
    SetField(c0, "Color", "0:0:0:0");
    SetField(c1, "Time Offset", "1");
    auto lit = f.h.MakeTrack(f.scenario, f.target, "Lit", "LitTrack");
    f.h.Make<CKeyBool>("L0", lit);
    auto l1 = f.h.Make<CKeyBool>("L1", lit);
    SetField(l1, "Time Offset", "1");
    SetField(l1, "State", "1");
    f.scenario->ApplyTimeToTracks(0.5f);
    EXPECT_EQ(f.target->m_Offset, (vec2{5.0f, -5.0f}));
    EXPECT_EQ(f.target->m_Tint, (color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_FALSE(f.target->m_Lit) << "a bool key holds";
    EXPECT_EQ(f.track->GetKeyDataType(), 0) << "a track without keys";
    EXPECT_EQ(offset->GetKeyDataType(), kValueKindVec2);
    f.h.Make<CKeyFloat>("Stray", offset);
    EXPECT_EQ(offset->GetKeyDataType(), 0) << "mixed keys";
}

TEST(FireActionsTrack, ForwardFiresEveryPassedKeyInOrderThenStops)
{
    STimelineHierarchy h;
    auto scenario = h.Make<CScenario>("S");
    auto track = h.Make<CFireActionsTrack>("Fire", scenario);
    for (int i = 1; i <= 3; ++i)
    {
        auto key = h.Make<CKeyFireAction>("K" + std::to_string(i), track);
        SetField(key, "Time Offset", std::to_string(i));
        h.AddAction(key, "OnFire", "A" + std::to_string(i));
    }
    Journal().clear();
    track->Start(0.0f, true);
    track->Update(2.5f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnFire_A1@OnFire", "OnFire_A2@OnFire"}));
    track->Update(2.5f);
    EXPECT_EQ(Journal().size(), 3u);
    EXPECT_FALSE(track->IsRunning());

    // Backward, each key fires as the time drops below it, the first one too, and then the track stops.
    Journal().clear();
    track->Start(3.5f, false);
    for (int i = 0; i < 5 && track->IsRunning(); ++i)
        track->Update(1.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnFire_A3@OnFire", "OnFire_A2@OnFire", "OnFire_A1@OnFire"}));
    EXPECT_FALSE(track->IsRunning());

    // A seek fires the keys on the way, those exactly at the old time included.
    Journal().clear();
    track->SetTimeDirect(1.0f);
    track->SetTime(1.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnFire_A1@OnFire"}));
}
} // namespace Tovra::Test
