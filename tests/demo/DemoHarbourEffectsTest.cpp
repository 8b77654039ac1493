// The harbour's scene effects end to end: on the first visit the highlight round the chest types its hint,
// a click completes it and it ends by itself ("HL Call On Finished actions"); the boat rides the water's
// probe, so its position changes between two reads and never holds "nan"; the whirlpool's twist follows its
// looping track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kBoat = "cd \"3735928559:37:0:0:0:0:0:0:0:0:63\"\n";
constexpr const char* kWhirlpool = "cd \"3735928559:37:0:0:0:0:0:0:0:0:64\"\n";

std::vector<std::string> ReadValues(const std::string& output, const std::string& property)
{
    return GetpValues(output, property);
}
} // namespace

TEST(DemoHarbourEffects, TheChestHighlightEndsAfterAClickTheBoatRidesTheWaterAndTheWhirlpoolTurns)
{
    // The player walks to the harbour as the playthrough does; the steps count from the click on the
    // workshop's quay door, while the first-visit highlight still types its hint.
    const std::string boat = std::string("console ") + kBoat;
    const std::string whirlpool = std::string("console ") + kWhirlpool;
    const std::string walk = PlaythroughToTheStepInto("Harbour") + "@+3 " + boat +
                             "@+1 console getp \"Transformation.Position\"\n@+1 " + whirlpool +
                             "@+1 console getp \"Deformation\"\n@+31 " + boat +
                             "@+1 console getp \"Transformation.Position\"\n@+1 " + whirlpool +
                             "@+1 console getp \"Deformation\"\n" + ClickAfter(500.0f, 600.0f, 34);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 55) +
                                             InputScriptArguments("harbour-effects-walk.input", walk),
                                         std::string(), "harbour-effects-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t invoked = run.m_Output.find("harbour.SceneH.ChestHighlight: Invoke HL");
    ASSERT_NE(invoked, std::string::npos) << run.m_Output;
    const size_t shown = run.m_Output.find("harbour.SceneH.ChestHighlight: HL Call On Show actions", invoked);
    const size_t finished =
        run.m_Output.find("harbour.SceneH.ChestHighlight: HL Call On Finished actions", invoked);
    EXPECT_NE(shown, std::string::npos);
    EXPECT_NE(finished, std::string::npos) << run.m_Output;
    EXPECT_LT(shown, finished);

    const std::vector<std::string> positions = ReadValues(run.m_Output, "Position");
    ASSERT_EQ(positions.size(), 2u) << run.m_Output;
    EXPECT_NE(positions[0], positions[1]) << "the boat bobs on the waves";
    for (const std::string& position : positions)
        EXPECT_EQ(position.find("nan"), std::string::npos) << position;
    // The track turns the whirlpool from calm (0) to a full swirl (1) and back over three seconds.
    const std::vector<std::string> twists = ReadValues(run.m_Output, "Deformation");
    ASSERT_EQ(twists.size(), 2u) << run.m_Output;
    EXPECT_NE(twists[0], twists[1]) << "the twist moves on";
    for (const std::string& twist : twists)
    {
        const float value = std::stof(twist);
        EXPECT_GE(value, 0.0f) << twist;
        EXPECT_LE(value, 1.0f) << twist;
    }
    EXPECT_EQ(FirstErrorLine(run.m_Output, {"time = "}), "");
}
} // namespace Tovra::Test
