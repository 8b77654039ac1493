// The demo starts with the feature pack: its library makes the pack, hands it to the root and reports
// itself, in that order, and the desktop's pack has no services to fail on.

#include <string>

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
TEST(DemoFeaturePack, TheStartMakesThePackBeforeTheLibraryReportsItself)
{
    const SDriverRun run = RunDemoDriver("--frames 1");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    size_t at = 0;
    for (const char* line :
         {"Feature pack is configured for: \"Tovra Studio\"", "Feature pack initialized.",
          "Objects library created: FeaturePack", "Objects static library loaded FeaturePack!"})
    {
        const size_t found = run.m_Output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " missing or out of order\n" << run.m_Output;
        at = found + 1;
    }
    EXPECT_EQ(run.m_Output.find("Failed to create Feature Pack."), std::string::npos);
}
} // namespace Tovra::Test
