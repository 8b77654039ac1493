// The harbour bell's actions end to end: a click on the bell calms the swaying lantern (a waver change to a
// smaller amplitude, pending changes cleared first) and jolts it (a sudden zoom from 1.3 back to its own
// scale). The player walks to the harbour as the playthrough does; the console reads the lantern's scale
// every other frame and the waver's amplitude at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kLantern = "cd \"3735928559:37:0:0:0:0:0:0:0:0:70\"\n";
constexpr const char* kLanternSway = "cd \"3735928559:37:0:0:0:0:0:0:0:0:71\"\n";
// The bell button's middle (harbour.xml: 96 x 96 at 700, 570, on the quay clear of the HUD's compass and hint
// button), clicked between the readings of the scale.
constexpr float kBellX = 748.0f;
constexpr float kBellY = 618.0f;
constexpr int kReadingsBeforeTheBell = 7;

} // namespace

TEST(DemoViewActions, TheBellJoltsTheLanternBackToItsScaleAndCalmsItsSway)
{
    std::string walk = PlaythroughTo("Harbour") + "@+1 console " + kLantern + "@+1 console getp \"Transformation.Scale\"\n";
    for (int i = 0; i < 40; ++i)
    {
        if (i == kReadingsBeforeTheBell)
            walk += ClickAfter(kBellX, kBellY, 1) + "@+1 console getp \"Transformation.Scale\"\n";
        else
            walk += "@+2 console getp \"Transformation.Scale\"\n";
    }
    walk += "@+1 console " + std::string(kLanternSway) + "@+1 console getp \"Amplitude\"\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("view-actions-walk.input", walk),
                                         std::string(), "view-actions-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;

    const std::vector<float> scales = PropertyReadings(run.m_Output, "Scale");
    ASSERT_EQ(scales.size(), 41u) << run.m_Output;
    EXPECT_EQ(scales.front(), 1.0f) << "the lantern at rest before the bell";
    // At rest until the bell rings, then at most the jolt's start scale, shrinking back from there on.
    const size_t peak = static_cast<size_t>(std::max_element(scales.begin(), scales.end()) - scales.begin());
    EXPECT_GT(scales[peak], 1.0f) << run.m_Output;
    EXPECT_LE(scales[peak], 1.3f);
    for (size_t i = 0; i < peak; ++i)
        EXPECT_EQ(scales[i], 1.0f) << i;
    for (size_t i = peak + 1; i < scales.size(); ++i)
        EXPECT_LE(scales[i], scales[i - 1]) << i;
    EXPECT_EQ(scales.back(), 1.0f) << "the jolt ends exactly at the lantern's own scale";

    const std::vector<float> amplitudes = PropertyReadings(run.m_Output, "Amplitude");
    ASSERT_EQ(amplitudes.size(), 1u) << run.m_Output;
    EXPECT_FLOAT_EQ(amplitudes.front(), 2.0f) << "the sway calmed from 8 to 2";

    EXPECT_EQ(FirstErrorLine(run.m_Output, {"time = "}), "");
}
} // namespace Tovra::Test
