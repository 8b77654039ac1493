#include "platform/Source/Platform/Log.h"

#include <gtest/gtest.h>

TEST(Log, AssertWithTrueConditionIsSilent)
{
    testing::internal::CaptureStderr();
    TV_LOG_ASSERT(true, 0, "never shown");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
