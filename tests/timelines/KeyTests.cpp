// Keys on their own: defaults, change reports, blending toward the next key, value equality, and the
// removal of keys that change nothing.
#include <cmath>

#include <gtest/gtest.h>

#include "TimelineTestSupport.h"

namespace Tovra::Test
{
// Hold is the default blend of the bool and string keys, while a color key starts out linear. Any
// type's getter can be called on any of these keys.
TEST(Key, DefaultsPerClass)
{
    STimelineHierarchy h;
    auto white = h.Make<CKeyColor>("C");
    EXPECT_EQ(white->GetColorValue(), (color{1, 1, 1, 1}));
    EXPECT_EQ(white->GetBlendMode(), kBlendLinear);
    EXPECT_EQ(h.Make<CKeyQuaternion>("Q")->GetQuaternionValue(), quaternion{});
    EXPECT_EQ(h.Make<CKeyBool>("B")->GetBlendMode(), kBlendHold);
    EXPECT_EQ(h.Make<CKeyString>("S")->GetBlendMode(), kBlendHold);
    auto fire = h.Make<CKeyFireAction>("F");
    EXPECT_TRUE(fire->IsKey());
    EXPECT_FALSE(fire->IsAction());
    // The fire-action key answers -1 as its duration, not 0, so code that adds up durations has to
    // treat the value as a special case.
    EXPECT_EQ(fire->GetDuration(), -1.0f);
    EXPECT_EQ(white->GetVec2Value(), vec2{}) << "another type's getter gives the shared base value";
}

// The track keeps its keys sorted by time, and a key whose time changes makes its track sort
// again. An open edit holds that back until EndKeyEdit, so indices stay put while several keys are
// being changed.
TEST(Key, ChangedTimeResortsTheTrackUnlessAnEditIsOpen)
{
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    auto scenario = h.Make<CScenario>("S");
    auto track = h.MakeTrack(scenario, target, "Width");
    auto late = h.AddFloatKey(track, 2.0f, 0.0f);
    auto early = h.AddFloatKey(track, 1.0f, 0.0f);
    EXPECT_EQ(track->GetKey(0), early);
    track->BeginKeyEdit();
    // The late key is now at 0.5, before the early one at 1, yet index 0 still gives the early
    // key.
    late->SetTimeOffset(0.5f);
    EXPECT_EQ(track->GetKey(0), early) << "the order waits for the end of the edit";
    track->EndKeyEdit();
    EXPECT_EQ(track->GetKey(0), late);
    early->SetTimeOffset(0.25f);
    EXPECT_EQ(track->GetKey(0), early) << "outside an edit the change re-sorts at once";
}

TEST(Key, ApplyTowardAndSplineEdgesPerType)
{
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    const STimelineTarget lit{target.get(), target->GetTypeInfo()->FindField("Lit").get()};
    auto off = h.Make<CKeyBool>("Off");
    auto on = h.Make<CKeyBool>("On");
    SetField(on, "State", "1");
    off->SetBlendMode(kBlendNearest);
    // Set to true first, so that the false the key writes can be seen.
    target->m_Lit = true;
    // At 0.9 a nearest blend between values would choose the next key, which holds true.
    EXPECT_TRUE(off->ApplyToward(lit, on.get(), 0.9));
    EXPECT_FALSE(target->m_Lit) << "a bool key always writes its own value";

    const STimelineTarget width{target.get(), target->GetTypeInfo()->FindField("Width").get()};
    auto track = h.Make<CTrack>("T");
    auto a = h.AddFloatKey(track, 0.0f, 0.0f, kBlendSpline);
    auto b = h.AddFloatKey(track, 1.0f, 10.0f, kBlendSpline);
    auto c = h.AddFloatKey(track, 2.0f, 20.0f, kBlendSpline);
    const std::vector<CKey*>& keys = track->GetKeyList();
    EXPECT_TRUE(c->ApplyInterpolated(width, keys, 2, 0.5));
    EXPECT_EQ(target->m_Width, 20.0f) << "the last key falls back to its own value";
    // With the first key repeated, the four values are 0, 0, 10 and 20. Halfway, a Catmull-Rom
    // spline weighs them -1/16, 9/16, 9/16 and -1/16, which gives 5.625 - 1.25 = 4.375.
    EXPECT_TRUE(a->ApplyInterpolated(width, keys, 0, 0.5));
    EXPECT_EQ(target->m_Width, 4.375f) << "the first key stands in for the one before it";
    EXPECT_FALSE(b->ApplyInterpolated(STimelineTarget{}, keys, 1, 0.5)) << "no target";

    auto red = h.Make<CKeyColor>("Red");
    auto faded = h.Make<CKeyColor>("Faded");
    SetField(red, "Color", "1:0:0:1");
    // The two colors differ in alpha alone, which is enough to make the keys unequal.
    SetField(faded, "Color", "1:0:0:0.5");
    EXPECT_FALSE(red->IsValueEqual(faded));
    EXPECT_TRUE(red->IsValueEqual(red));
    EXPECT_FALSE(h.Make<CKeyFireAction>("F")->IsValueEqual(red));
}

TEST(Key, QuaternionSlerpTakesTheShortArc)
{
    const quaternion q{0.0f, 0.0f, 0.0f, 1.0f};
    const quaternion minus{0.0f, 0.0f, 0.0f, -1.0f};
    const quaternion half = QuaternionSlerp(q, minus, 0.5f);
    EXPECT_EQ(half, q) << "q and -q: linear weights with the target's negated, so the same rotation";
    // A quarter turn about z. Half of it is 45 degrees, so z is sin 22.5° and w is cos 22.5°.
    const quaternion turn{0.0f, 0.0f, 0.70710677f, 0.70710677f};
    const quaternion mid = QuaternionSlerp(q, turn, 0.5f);
    EXPECT_NEAR(mid.z, 0.38268343f, 1e-5f);
    EXPECT_NEAR(mid.w, 0.92387953f, 1e-5f);
    EXPECT_EQ(QuaternionSquadBlend(q, q, turn, turn, 0.0f), q);
}

TEST(Key, RedundantMiddleKeysAreRemovedForShipping)
{
    STimelineHierarchy h;
    auto target = h.Make<CTimelineTarget>("Target");
    auto scenario = h.Make<CScenario>("S");
    auto track = h.MakeTrack(scenario, target, "Width");
    EXPECT_TRUE(track->RemoveRedundantKeys()) << "an empty track may go";
    // The values are 5, 5, 5 and 9 at 0, 1, 2 and 3 s. The key at 1 s has equal neighbours and
    // goes. The key at 2 s stays, because without it the rise to 9 would begin at 0 s.
    for (int i = 0; i < 4; ++i)
        h.AddFloatKey(track, static_cast<float>(i), i < 3 ? 5.0f : 9.0f);
    // False means the track itself is still needed, even though a key was removed.
    EXPECT_FALSE(track->RemoveRedundantKeys());
    EXPECT_EQ(track->GetKeyCount(), 3u);
    float time = 0.0f;
    ASSERT_TRUE(track->GetKeyTime(1, time));
    EXPECT_EQ(time, 2.0f);
}
} // namespace Tovra::Test
