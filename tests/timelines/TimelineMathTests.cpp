// The shared routines of the timelines: easing curves, key blends, the order of timed actions and the small
// vector, rectangle and matrix helpers.
#include <cmath>

#include <gtest/gtest.h>

#include "TimelineTestSupport.h"
#include "core/Source/Objects/TimelineMath.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"

namespace Tovra::Test
{
// The expected values follow 1 - cos(x * pi / 2): at one half that is 1 - 0.7071068 = 0.2928932.
TEST(TimelineEasing, CosineEaseInHitsItsReferencePoints)
{
    const struct
    {
        float x;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.2928932f}, {1.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(EaseInCosine(c.x), c.expected, 1e-6f) << c.x;
}

TEST(TimelineEasing, OvershootStartsAtZeroPeaksNearOnePointZeroEightAndSettlesOnOne)
{
    // Both ends are compared exactly, because an animation has to begin and settle on its key
    // values without a remainder.
    EXPECT_EQ(EaseOvershoot(0.0f), 0.0f);
    EXPECT_EQ(EaseOvershoot(1.0f), 1.0f);
    EXPECT_NEAR(EaseOvershoot(0.5f), 1.0510f, 5e-4f);
    float peak = 0.0f;
    float peakAt = 0.0f;
    // Finds the peak by sampling in steps of 0.001. The strict comparison keeps the first of equal
    // samples, and the tolerance on the position is far wider than one step.
    for (int i = 0; i <= 1000; ++i)
    {
        const float x = static_cast<float>(i) / 1000.0f;
        if (EaseOvershoot(x) > peak)
        {
            peak = EaseOvershoot(x);
            peakAt = x;
        }
    }
    EXPECT_NEAR(peak, 1.0842f, 5e-4f);
    EXPECT_NEAR(peakAt, 0.58f, 0.02f);
}

// At one half the spline weighs its four entries as (-a + 9b + 9c - d) / 16. Entry 0 has no
// predecessor and uses itself: (0 + 0 + 90 - 20) / 16 = 4.375. Entry 2 repeats the last value:
// (-10 + 180 + 270 - 30) / 16 = 25.625.
TEST(TimelineBlends, FloatSplineRepeatsTheEndEntries)
{
    const float values[] = {0.0f, 10.0f, 20.0f, 30.0f};
    const struct
    {
        uint32_t i;
        float expected;
    } cases[] = {{0, 4.375f}, {1, 15.0f}, {2, 25.625f}};
    for (const auto& c : cases)
    {
        // No row expects -1, so a result that was never written is noticed.
        float out = -1.0f;
        EXPECT_TRUE(SplineFloatEntry(values, 4, c.i, 0.5f, out));
        EXPECT_EQ(out, c.expected) << c.i;
    }
}

TEST(TimelineBlends, CatmullRomPassesExactlyThroughItsInnerPoints)
{
    const vec3 p0{-7.0f, 3.5f, 100.0f};
    const vec3 p1{0.1f, 0.2f, 0.3f};
    const vec3 p2{5.5f, -1.25f, 9.0f};
    // The outer point is huge on purpose: if its weight were not exactly zero at both ends, the
    // exact comparisons below would fail.
    const vec3 p3{1e6f, -1e6f, 42.0f};
    EXPECT_EQ(vec3::CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    EXPECT_EQ(vec3::CatmullRom(p0, p1, p2, p3, 1.0f), p2);
    const color c1{0.1f, 0.2f, 0.3f, 0.4f};
    const color c2{0.9f, 0.8f, 0.7f, 0.6f};
    EXPECT_EQ(color::CatmullRom({}, c1, c2, {5, 5, 5, 5}, 0.0f), c1);
    EXPECT_EQ(color::CatmullRom({}, c1, c2, {5, 5, 5, 5}, 1.0f), c2);
    // The vec2 form takes a receiver as its first argument, ahead of the four points.
    vec2 out;
    EXPECT_EQ(vec2::CatmullRom(out, {9, 9}, {1, 2}, {3, 4}, {-9, -9}, 0.0f), (vec2{1, 2}));
    EXPECT_EQ(vec2::CatmullRom(out, {9, 9}, {1, 2}, {3, 4}, {-9, -9}, 1.0f), (vec2{3, 4}));
    // Each component is blended by itself. x runs over 0, 0, 10, 20 and gives 4.375; y runs over
    // 0, 10, 20, 30 and gives 15.
    EXPECT_EQ(vec2::CatmullRom(out, {0, 0}, {0, 10}, {10, 20}, {20, 30}, 0.5f), (vec2{4.375f, 15.0f}));
}

TEST(TimelineBlends, KeyInterpolationModesPerType)
{
    const float floats[] = {0.0f, 10.0f};
    // The getters index their arrays without a check, so the blend must ask only for keys below
    // the count of 2 that it is given.
    const auto getFloat = [&](uint32_t j, float& out)
    {
        out = floats[j];
        return true;
    };
    const bool bools[] = {false, true};
    const auto getBool = [&](uint32_t j, bool& out)
    {
        out = bools[j];
        return true;
    };
    // Modes 0 and 4 hold the first key, 1 is linear (a quarter of 10 is 2.5), 2 switches at half
    // and 3 is the spline. With two keys the spline repeats both ends: (0 + 0 + 90 - 10) / 16 = 5.
    // Modes 5 and -1 are refused, and their expected values are not compared.
    const struct
    {
        int32_t mode;
        float t;
        bool ok;
        float expected;
        bool expectedBool;
    } cases[] = {
        {0, 0.9f, true, 0.0f, false},    {4, 0.9f, true, 0.0f, false},  {1, 0.25f, true, 2.5f, false},
        {2, 0.49f, true, 0.0f, false},   {2, 0.5f, true, 10.0f, true},  {3, 0.5f, true, 5.0f, false},
        {5, 0.5f, false, -1.0f, false}, {-1, 0.5f, false, -1.0f, false},
    };
    for (const auto& c : cases)
    {
        float out = -1.0f;
        EXPECT_EQ(InterpolateKeyValues<float>(c.mode, 2, 0, c.t, getFloat, out), c.ok) << c.mode;
        if (c.ok)
        {
            EXPECT_EQ(out, c.expected) << c.mode;
        }
        bool flag = false;
        EXPECT_EQ(InterpolateKeyValues<bool>(c.mode, 2, 0, c.t, getBool, flag), c.ok) << c.mode;
        if (c.ok)
        {
            EXPECT_EQ(flag, c.expectedBool) << "a bool only steps at half, mode " << c.mode;
        }
    }
    float out = 0.0f;
    // With two keys the valid indexes are 0 and 1, so index 2 fails even in a mode that only
    // holds.
    EXPECT_FALSE(InterpolateKeyValues<float>(0, 2, 2, 0.0f, getFloat, out)) << "an index past the keys";
}

// A text cannot be blended: every mode holds the key's own text but mode 2, which switches to the next key's at
// half way, and at the last key, having no next one, keeps its own.
TEST(TimelineBlends, TextKeysHoldOrSwitchAtHalf)
{
    const std::string texts[] = {"x", "y"};
    const auto getText = [&](uint32_t j, std::string& out)
    {
        out = texts[j];
        return true;
    };
    // Key 1 is the last of the two and key 2 lies past them; mode 7 is no known blend. Rows that
    // must fail do not have their text compared.
    const struct
    {
        int32_t mode;
        uint32_t key;
        float t;
        bool ok;
        const char* expected;
    } cases[] = {
        {2, 0, 0.49f, true, "x"}, {2, 0, 0.5f, true, "y"}, {0, 0, 0.49f, true, "x"}, {0, 0, 0.5f, true, "x"},
        {1, 0, 0.9f, true, "x"},  {3, 0, 0.9f, true, "x"}, {4, 0, 0.9f, true, "x"},  {2, 1, 0.9f, true, "y"},
        {2, 2, 0.5f, false, ""},  {7, 0, 0.5f, false, ""},
    };
    for (const auto& c : cases)
    {
        std::string out;
        EXPECT_EQ(InterpolateKeyValues<std::string>(c.mode, 2, c.key, c.t, getText, out), c.ok)
            << "mode " << c.mode << " key " << c.key << " t " << c.t;
        if (c.ok)
        {
            EXPECT_EQ(out, c.expected) << "mode " << c.mode << " key " << c.key << " t " << c.t;
        }
    }
}

// The end is delay plus duration: "Early" ends at 0 + 5 = 5 and "Late" at 1 + 1 = 2, so the one
// that begins later sorts first. They are created in the opposite order, which gives the sort
// something to do.
TEST(TimelineOrder, ActionsSortByEndTimeNotByDelay)
{
    STimelineHierarchy h;
    auto track = h.Make<CTrack>("T");
    auto early = h.Make<CActionFloat>("Early", track);
    auto late = h.Make<CActionFloat>("Late", track);
    early->SetTimeOffset(0.0f);
    early->SetDuration(5.0f);
    late->SetTimeOffset(1.0f);
    late->SetDuration(1.0f);
    EXPECT_TRUE(ActionEndsBefore(late.get(), early.get()));
    EXPECT_FALSE(ActionEndsBefore(early.get(), late.get()));
    track->SortKeys();
    EXPECT_EQ(track->GetAction(0), late);
    EXPECT_EQ(track->GetAction(1), early);
    // The track's end is the latest end among its actions, here that of the last one after
    // sorting.
    EXPECT_EQ(track->GetEndTime(), 5.0f);
    EXPECT_FALSE(track->GetAction(2)) << "an index past the actions";
}

TEST(TimelineText, ParseFloatOrDefaultFallsBackOnNullAndRejectedText)
{
    EXPECT_EQ(ParseFloatOrDefault(nullptr, 1.0f), 1.0f);
    EXPECT_EQ(ParseFloatOrDefault("1e999", 1.0f), 1.0f) << "out of range";
    // The parsed 0.5 differs from the default of 1, so this cannot pass by falling back.
    EXPECT_EQ(ParseFloatOrDefault("0.5", 1.0f), 0.5f);
}

TEST(SharedMathHelpers, NormalisationLeavesZeroVectorsAlone)
{
    vec2 v{3.0f, 4.0f};
    v.Normalize();
    EXPECT_NEAR(v.x, 0.6f, 1e-6f);
    EXPECT_NEAR(v.y, 0.8f, 1e-6f);
    // A zero vector has length 0, and dividing by it would give NaN. It has to come back
    // unchanged.
    vec2 zero{};
    zero.Normalize();
    EXPECT_EQ(zero, (vec2{0, 0}));
    // With a zero source the receiver is not written and keeps what it held, so a caller must not
    // expect zeros there.
    vec2 receiver{5.0f, 5.0f};
    vec2::GetNormalized(receiver, vec2{});
    EXPECT_EQ(receiver, (vec2{5, 5}));
    vec3 fast{};
    vec3::FastNormalize(vec3{}, fast);
    EXPECT_EQ(fast, (vec3{}));
    vec3 z{0.0f, 0.0f, 2.0f};
    // Source and receiver may be the same vector. The length is approximated, so the result is
    // only close to 1.
    vec3::FastNormalize(z, z);
    EXPECT_NEAR(z.z, 1.0f, 0.002f);
    EXPECT_NE(z.z, 1.0f) << "one Newton step, not an exact root";
}

TEST(SharedMathHelpers, RectangleIntersectionKeepsTouchingEdges)
{
    // Touching edges give a rectangle of zero width at x = 10, which is kept as a result. A gap
    // gives all zeros, and so does the last row, whose second rectangle has no width of its own
    // although it lies inside the first.
    const struct
    {
        rect a, b, expected;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}},
        {{0, 0, 10, 10}, {11, 0, 20, 10}, {0, 0, 0, 0}},
        {{0, 0, 10, 10}, {3, 3, 3, 9}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        // Filled with ones, which no row expects.
        rect out{1, 1, 1, 1};
        EXPECT_EQ(rect::Intersect(c.a, out, c.b), c.expected);
    }
}

TEST(SharedMathHelpers, ClampPerspectiveAndTranslationRing)
{
    float value = 5.0f;
    // The return value tells whether the value had to be changed: 5 is cut to 1, while 0.5 is
    // already in range.
    EXPECT_TRUE(ClampInPlace(value, 0.0f, 1.0f));
    EXPECT_EQ(value, 1.0f);
    value = 0.5f;
    EXPECT_FALSE(ClampInPlace(value, 0.0f, 1.0f));

    matrix4 m;
    // A near plane behind the eye is accepted. With planes -10 and 10 the depth scale is 10 / 20 =
    // 0.5 and the depth offset 10 * 10 / 20 = 5; the x scale is 1 / tan(pi / 8) = 2.4142.
    ASSERT_TRUE(matrix4::PerspectiveLH(m, 3.14159265f / 4.0f, 1.0f, -10.0f, 10.0f));
    EXPECT_NEAR(m[0], 2.4142f, 1e-3f);
    EXPECT_NEAR(m[10], 0.5f, 1e-6f);
    EXPECT_NEAR(m[14], 5.0f, 1e-5f);
    matrix4 kept;
    // A marker that shows a refused call leaves the matrix as it was. A zero angle and equal
    // planes are both refused, as each would lead to a division by zero.
    kept[3] = 7.0f;
    EXPECT_FALSE(matrix4::PerspectiveLH(kept, 0.0f, 1.0f, 1.0f, 10.0f));
    EXPECT_FALSE(matrix4::PerspectiveLH(kept, 1.0f, 1.0f, 3.0f, 3.0f));
    EXPECT_EQ(kept[3], 7.0f);

    // The returned reference points into a ring of eight shared matrices, so its content holds
    // only until the eighth later call. The seven calls in the loop use the other slots and the
    // next one comes round to the first.
    matrix4* first = &matrix4::TranslationFromVec3({1, 2, 3});
    EXPECT_EQ((*first)[12], 1.0f);
    EXPECT_EQ((*first)[14], 3.0f);
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(&matrix4::TranslationFromVec3({0, 0, 0}), first);
    EXPECT_EQ(&matrix4::TranslationFromVec3({4, 5, 6}), first) << "the ninth call reuses the first slot";
}
} // namespace Tovra::Test
