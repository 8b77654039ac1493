/*
 * Drives Timer from a fake counter that the tests set by hand, so exact times can be expected. The
 * counter makes 1000 steps a second: from 1000 to 1500 is 0.5 seconds. A test moves the counter,
 * then ticks, stops or starts the timer and compares the results.
 */
#include "HostFakes.h"

#include "platform/Source/Host/Timer.h"

#include <gtest/gtest.h>

namespace Tovra::Test
{
// One value serves all the tests, so each sets it before it makes its timer.
int64_t FakeClock::s_Now = 0;

namespace
{
struct STimes
{
    double m_Total = 0.0;
    double m_Absolute = 0.0;
    double m_Elapsed = 0.0;
};

STimes TickOf(Timer& timer)
{
    STimes times;
    timer.Tick(times.m_Total, times.m_Absolute, times.m_Elapsed);
    return times;
}
} // namespace

TEST(FrameTimer, NewTimerIsStoppedAndTicksZero)
{
    FakeClock::s_Now = 5000;
    Timer timer(FakeClock::Counter());
    EXPECT_TRUE(timer.IsStopped());
    FakeClock::s_Now = 9000;
    const STimes times = TickOf(timer);
    EXPECT_EQ(times.m_Elapsed, 0.0);
    EXPECT_EQ(times.m_Total, 0.0);
}

TEST(FrameTimer, StoppedIntervalDoesNotCount)
{
    FakeClock::s_Now = 1000;
    Timer timer(FakeClock::Counter());
    timer.Reset();
    FakeClock::s_Now = 1500;
    EXPECT_DOUBLE_EQ(TickOf(timer).m_Elapsed, 0.5);

    timer.Stop();
    FakeClock::s_Now = 3500;
    STimes stopped = TickOf(timer);
    EXPECT_EQ(stopped.m_Elapsed, 0.0);
    EXPECT_DOUBLE_EQ(stopped.m_Total, 0.5);

    // The stop lasted from 1500 to 3500. At 3750 the total is 3750 - 1000 - 2000 = 750 steps, or
    // 0.75 seconds, while the absolute time is the plain counter, 3.75.
    timer.Start();
    FakeClock::s_Now = 3750;
    const STimes resumed = TickOf(timer);
    EXPECT_DOUBLE_EQ(resumed.m_Elapsed, 0.25);
    EXPECT_DOUBLE_EQ(resumed.m_Total, 0.75);
    EXPECT_DOUBLE_EQ(resumed.m_Absolute, 3.75);
}

TEST(FrameTimer, StopAndStartTwiceKeepTheFirstState)
{
    FakeClock::s_Now = 1000;
    Timer timer(FakeClock::Counter());
    timer.Reset();
    FakeClock::s_Now = 2000;
    timer.Stop();
    FakeClock::s_Now = 3000;
    timer.Stop(); // must not move the stop time
    timer.Start();
    FakeClock::s_Now = 3100;
    timer.Start(); // must not move the base again
    // Only the first stop and the first start count, so 1000 steps are left out: 3100 - 1000 -
    // 1000 = 1100, or 1.1 seconds.
    EXPECT_DOUBLE_EQ(TickOf(timer).m_Total, 1.1);
}

TEST(FrameTimer, BackwardsCounterGivesNoNegativeInterval)
{
    FakeClock::s_Now = 5000;
    Timer timer(FakeClock::Counter());
    timer.Reset();
    FakeClock::s_Now = 4000;
    EXPECT_EQ(TickOf(timer).m_Elapsed, 0.0);
}

TEST(FrameTimer, CounterWithoutFrequencyGivesFiniteTimes)
{
    // A frequency of 0 would make a plain division give infinity or no number, which would spread
    // into everything computed from frame times.
    STimerCounter broken{&FakeClock::Read, [] { return int64_t{0}; }};
    FakeClock::s_Now = 10;
    Timer timer(broken);
    timer.Reset();
    FakeClock::s_Now = 20;
    const STimes times = TickOf(timer);
    EXPECT_TRUE(std::isfinite(times.m_Elapsed));
    EXPECT_TRUE(std::isfinite(times.m_Total));
}
} // namespace Tovra::Test
