// How the demo tests read a run's output: the first error line, with the lines they leave out, and the values
// the console's "getp" printed, by the end of a property's name or by the whole name; and the saved games
// that walks begin from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
TEST(DemoDriverOutput, TheFirstErrorLineIsFoundByWhatFollowsItsLastErrorMark)
{
    struct SCase
    {
        const char* m_Name;
        std::string m_Output;
        std::string m_Found;
    };
    const std::string timing = "[ 12:0.50]:E:0: frame time = 40 ms";
    const std::string sound = "[ 12:0.50]:E:0: Direct Sound: no device";
    const std::string failed = "[ 13:0.51]:E:1: Failed to load cursor image: HO Punish";
    const std::vector<SCase> cases = {
        {"no error", "[ 1:0.0]:I:0: started\n[ 2:0.1]:W:0: slow\n", ""},
        {"a timing figure", timing + "\n", ""},
        {"the missing sound card", sound + "\n", ""},
        {"the first real one", timing + "\n" + failed + "\n" + failed + " again\n", failed},
        {"the last line, unended", "[ 1:0.0]:I:0: started\n" + failed, failed},
        // A line that quotes a timing figure before its own error mark is still an error.
        {"a figure before the mark", "copied time = 3 [ 4:0.1]:E:0: bad\n",
         "copied time = 3 [ 4:0.1]:E:0: bad"},
        {"a figure after the last mark", "[ 4:0.1]:E:0: bad [ 4:0.1]:E:0: time = 3\n", ""},
        {"an empty output", "", ""},
    };
    for (const SCase& row : cases)
        EXPECT_EQ(FirstErrorLine(row.m_Output), row.m_Found) << row.m_Name;
    // A test that keeps the missing sound card an error says so.
    EXPECT_EQ(FirstErrorLine(sound + "\n", {"time = "}), sound);
    EXPECT_EQ(FirstErrorLine(timing + "\n", {}), timing);
}

TEST(DemoDriverOutput, GetpValuesAreReadByTheEndOfTheNameOrTheWholeName)
{
    const std::string output = "[ 1:0.0]:I:0: getp: value of 'Graphics.Visible'= '1'\n"
                               "[ 2:0.0]:I:0: getp: value of '|General|Graphics.Visible'= '0'\n"
                               "[ 3:0.0]:I:0: getp: value of 'Caption'= 'Two words'\n"
                               "[ 4:0.0]:I:0: getp: value of 'Visible Count'= '7'\n"
                               "[ 5:0.0]:I:0: getp: value of 'Graphics.Visible'= ''\n"
                               "[ 6:0.0]:I:0: getp: value of 'Broken";
    EXPECT_EQ(GetpValues(output, "Visible"), (std::vector<std::string>{"1", "0", ""}));
    EXPECT_EQ(GetpValuesNamed(output, "Graphics.Visible"), (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(GetpValuesNamed(output, "|General|Graphics.Visible"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(GetpValues(output), (std::vector<std::string>{"1", "0", "Two words", "7", ""}));
    EXPECT_TRUE(GetpValuesNamed(output, "Visible").empty());
}

// Each point of the playthrough where a walk's run may begin is played and saved cleanly: the game saved and
// quit from the main menu at each place (the house finished at its end), each point going on from the save of
// the one before. A point that could not be made would only slow the walks past it, so it fails here.
TEST(DemoDriverResume, EveryResumePointIsPlayedAndSavedCleanly)
{
    EXPECT_EQ(ResumePointFailures(), std::vector<std::string>{});
}
} // namespace Tovra::Test
