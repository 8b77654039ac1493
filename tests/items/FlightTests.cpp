// Animations and curve flights of the second item system's widgets: the bowed path and its control points,
// its bow on either side, the steps of the progress, the last step, the target followed, a widget gone.
#include <cmath>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Items/CItemV2Flight.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// The curve tests build a fresh hierarchy holding a widget and a flight, give the flight an end,
// and then read back the path or the widget. The path begins where the widget stands, so the
// widget is placed before Start. Update moves the progress on by a frame time, Finish jumps to the
// end, and either way the flight writes its result into the widget.
struct SFlying
{
    SFlying()
    {
        widget = h.Make<CItemV2Widget>("Widget");
        flight = h.Make<CItemV2CurveFlight>("__Flight", widget);
    }
    SGameHierarchy h;
    std::shared_ptr<CItemV2Widget> widget;
    std::shared_ptr<CItemV2CurveFlight> flight;
};

// Both coordinates are checked even if the first is off, since these expectations do not stop the
// test.
void ExpectNear(const vec2& seen, const vec2& expected, float tolerance = 0.05f)
{
    EXPECT_NEAR(seen.x, expected.x, tolerance);
    EXPECT_NEAR(seen.y, expected.y, tolerance);
}
} // namespace

TEST(ItemV2CurveFlight, APathToTheRightBowsDownwardsThroughItsOuterPoints)
{
    SFlying f;
    f.widget->SetPosition(vec2{0.0f, 0.0f});
    ASSERT_TRUE(f.flight->Start(f.widget, 0.0f, vec2{1.0f, 1.0f}, 10.0f, 10.0f, vec2{100.0f, 0.0f}));
    ExpectNear(f.flight->GetOuterBefore(), vec2{-33.33f, -250.0f});
    ExpectNear(f.flight->GetOuterAfter(), vec2{133.33f, -250.0f});
    // The middle fits a Catmull-Rom segment through the four points: y = (9 * (0 + 0) - (-250 -
    // 250)) / 16 = 31.25. Y grows downwards, so outer points above the line push the middle below
    // it.
    ExpectNear(f.flight->PathPoint(0.5f), vec2{50.0f, 31.25f});
    ExpectNear(f.flight->PathPoint(0.0f), vec2{0.0f, 0.0f});
    ExpectNear(f.flight->PathPoint(1.0f), vec2{100.0f, 0.0f});
    EXPECT_GT(f.flight->GetDistance(), 90.0f) << "the bowed path up to its last sample";
}

TEST(ItemV2CurveFlight, APathToTheLeftBowsTheSameWay)
{
    SFlying f;
    f.widget->SetPosition(vec2{300.0f, 100.0f});
    ASSERT_TRUE(f.flight->Start(f.widget, 0.0f, vec2{1.0f, 1.0f}, 10.0f, 10.0f, vec2{200.0f, 100.0f}));
    EXPECT_GT(f.flight->PathPoint(0.5f).y, 100.0f) << "downwards, as to the right";
    // The ends lie 100 apart as in the test to the right, so the same 31.25 is added to y 100.
    ExpectNear(f.flight->PathPoint(0.5f), vec2{250.0f, 131.25f});
}

TEST(ItemV2CurveFlight, APathNearTheBottomEdgeShrinksItsBowUntilItStaysAbove)
{
    SFlying f;
    // With a bow of 31.25 the middle would reach 740 + 31.25 = 771.25, past the limit of 768.
    f.widget->SetPosition(vec2{100.0f, 740.0f});
    ASSERT_TRUE(f.flight->Start(f.widget, 0.0f, vec2{1.0f, 1.0f}, 10.0f, 10.0f, vec2{500.0f, 740.0f}));
    for (int step = 1; step <= 9; ++step)
        EXPECT_LE(f.flight->PathPoint(static_cast<float>(step) * 0.1f).y, 768.0f) << step;
}

TEST(ItemV2CurveFlight, ASpeedOfTwoWithTenthSecondFramesEndsOnTheFifthAndTheLastStepOnlyPlaces)
{
    SFlying f;
    f.widget->SetPosition(vec2{0.0f, 0.0f});
    f.widget->SetWidth(20.0f);
    f.widget->SetHeight(20.0f);
    ASSERT_TRUE(f.flight->Start(f.widget, 90.0f, vec2{2.0f, 2.0f}, 60.0f, 40.0f, vec2{100.0f, 0.0f}));
    // Each frame adds 2 * 0.1 = 0.2 to the progress: about 0.8 after four frames, 1 on the fifth.
    f.flight->SetSpeed(2.0f);
    for (int frame = 1; frame <= 4; ++frame)
    {
        f.flight->Update(0.1f);
        EXPECT_FALSE(f.flight->IsFinished()) << frame;
    }
    const vec2 scale = f.widget->GetScale();
    const float rotation = f.widget->GetRotation();
    const float width = f.widget->GetWidth();
    // The size did grow on the way, so the values kept above are ones the flight has changed.
    EXPECT_GT(width, 20.0f);
    f.flight->Update(0.1f);
    EXPECT_TRUE(f.flight->IsFinished());
    EXPECT_EQ(f.widget->GetPosition(), (vec2{100.0f, 0.0f}));
    EXPECT_EQ(f.widget->GetScale(), scale) << "the last step sets only the position";
    EXPECT_EQ(f.widget->GetRotation(), rotation);
    EXPECT_EQ(f.widget->GetWidth(), width);
    f.flight->Update(0.1f);
    EXPECT_FLOAT_EQ(f.flight->GetProgress(), 1.0f);
}

TEST(ItemV2CurveFlight, AFlightToATargetFollowsItAndAGoneWidgetEndsIt)
{
    SFlying f;
    auto slot = f.h.Make<CItemV2Owner>("Slot");
    slot->SetPosition(vec2{200.0f, 50.0f});
    ASSERT_TRUE(f.flight->StartToTarget(f.widget, 0.0f, vec2{1.0f, 1.0f}, 10.0f, 10.0f, slot));
    // A null target is refused, and the flight begun on the line before stays in force, as the
    // landing below shows.
    EXPECT_FALSE(f.flight->StartToTarget(f.widget, 0.0f, vec2{1.0f, 1.0f}, 10.0f, 10.0f, nullptr));
    // Moved after the start: Finish must land on (250, 60), where the target is now, not on (200,
    // 50).
    slot->SetPosition(vec2{250.0f, 60.0f});
    f.flight->Finish();
    EXPECT_EQ(f.widget->GetPosition(), (vec2{250.0f, 60.0f}));

    // The same start point and end: the distance is 0 and the widget still arrives.
    SFlying still;
    still.widget->SetPosition(vec2{40.0f, 40.0f});
    ASSERT_TRUE(still.flight->Start(still.widget, 0.0f, vec2{1.0f, 1.0f}, 10.0f, 10.0f, vec2{40.0f, 40.0f}));
    EXPECT_EQ(still.flight->GetDistance(), 0.0f);
    still.flight->Update(2.0f);
    EXPECT_EQ(still.widget->GetPosition(), (vec2{40.0f, 40.0f}));

    SFlying orphan;
    ASSERT_TRUE(orphan.flight->Start(orphan.widget, 0.0f, vec2{1.0f, 1.0f}, 10.0f, 10.0f, vec2{10.0f, 0.0f}));
    orphan.h->DestroyObject(orphan.widget);
    // The fixture's own shared pointer has to go too, or it would keep the widget object alive.
    orphan.widget.reset();
    orphan.flight->Update(0.1f);
    EXPECT_TRUE(orphan.flight->IsFinished());
}

TEST(ItemV2Animation, TheBaseFlightDoesNothingAndMeasuresOne)
{
    SGameHierarchy h;
    auto widget = h.Make<CItemV2Widget>("Widget");
    auto flight = h.Make<CItemV2Flight>("Flight");
    const vec2 before = widget->GetPosition();
    // The base accepts the start but ignores the end, so the widget stays put.
    EXPECT_TRUE(flight->Start(widget, 0.0f, vec2{1.0f, 1.0f}, 0.0f, 0.0f, vec2{5.0f, 5.0f}));
    EXPECT_EQ(flight->GetDistance(), 1.0f);
    EXPECT_EQ(widget->GetPosition(), before);
    flight->Update(0.1f);
    EXPECT_TRUE(flight->IsFinished()) << "without a widget of its own";
}
} // namespace Tovra::Test
