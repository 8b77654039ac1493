// The frame of a flight allocates nothing: a hundred objects in flight advance frame after frame without a
// single block taken from the heap, which is what lets many items fly at once.

#include <gtest/gtest.h>

#include "MotionTestSupport.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "tests/support/AllocationCounter.h"

namespace Tovra::Test
{
TEST(FlightFrame, AdvancingFlightsAllocatesNothing)
{
    SHierarchyHolder holder;
    std::vector<std::shared_ptr<CHierarchyObject2D>> flyers;
    for (int i = 0; i < 100; ++i)
    {
        auto flyer = holder->CreateObject<CHierarchyObject2D>("Flyer" + std::to_string(i), nullptr);
        const bool curved = i % 3 == 1;
        const bool sine = i % 3 == 2;
        std::shared_ptr<CObject2DFlight> path;
        if (curved)
            path = std::make_shared<CObject2DCurveFlight>();
        else if (sine)
            path = std::make_shared<CObject2DSinFlight>(10.0f, 2);
        ASSERT_TRUE(flyer->StartFlight({0, 0}, {static_cast<float>(i + 10), 50}, 100.0f, true, 0, path));
        flyers.push_back(flyer);
    }
    for (const auto& flyer : flyers)
        flyer->Update(0.01f);
    const CAllocationCount count;
    for (int frame = 0; frame < 20; ++frame)
    {
        for (const auto& flyer : flyers)
            flyer->Update(0.01f);
    }
    EXPECT_EQ(count.Made(), 0);
    EXPECT_TRUE(flyers.back()->IsFlying());
    EXPECT_GT(flyers.back()->GetPositionAbsolute().x, 0.0f);
}
} // namespace Tovra::Test
