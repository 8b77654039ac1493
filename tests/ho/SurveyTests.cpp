// The survey's log: the file name a project gives it (never outside the working folder, the project's name
// cut on a character boundary) and the line of one answer (its seven fields, any object name kept in its
// own quoted field on its own line).
#include <gtest/gtest.h>

#include "core/Source/GameObjects/HO/CHOSurvey.h"

namespace Tovra::Test
{
TEST(HOSurvey, TheLogFileNameStaysInTheWorkingFolder)
{
    const struct
    {
        const char* m_Project;
        int64_t m_Seconds;
        const char* m_Name;
    } cases[] = {
        {"demo", 1700000000, "SL_demo_1700000000.csv"},
        // 25 bytes of the name at most.
        {"abcdefghijklmnopqrstuvwxyz0123", 1, "SL_abcdefghijklmnopqrstuvwxy_1.csv"},
        // Separators and ".." would lead elsewhere.
        {"../../etc/passwd", 5, "SL_etcpasswd_5.csv"},
        {"C:\\games\\tovra", 5, "SL_Cgamestovra_5.csv"},
        {"a....b", 5, "SL_ab_5.csv"},
        {"new\nline", 5, "SL_newline_5.csv"},
        // Times past 2038 keep their digits.
        {"demo", 4102444800LL, "SL_demo_4102444800.csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHOSurvey::BuildLogFileName(c.m_Project, c.m_Seconds), c.m_Name) << c.m_Project;
}

TEST(HOSurvey, TheProjectNameIsCutOnACharacterBoundary)
{
    // 24 one-byte letters and a two-byte "é": the 25-byte cut would fall inside the "é".
    const std::string name = std::string(24, 'a') + "\xC3\xA9" + "z";
    EXPECT_EQ(CHOSurvey::BuildLogFileName(name, 1), "SL_" + std::string(24, 'a') + "_1.csv");
    // A three-byte character that ends exactly at the cut stays whole.
    const std::string euro = std::string(22, 'a') + "\xE2\x82\xAC" + "b";
    EXPECT_EQ(CHOSurvey::BuildLogFileName(euro, 1), "SL_" + std::string(22, 'a') + "\xE2\x82\xAC" + "_1.csv");
}

TEST(HOSurvey, ALogLineKeepsEveryNameInItsOwnField)
{
    EXPECT_EQ(CHOSurvey::FormatLogLine(1700000000, 12.5, 0.25, "study.xml", "Watch", "Yes", 2),
              "1700000000;12.500000;0.250000;\"study.xml\";\"Watch\";\"Yes\";2\n");
    // A quote is doubled, a line break becomes a blank: the line stays one line of seven fields.
    EXPECT_EQ(CHOSurvey::FormatLogLine(1, 0.0, 0.0, "a\"b", "two\nlines", "x\r\ny", 0),
              "1;0.000000;0.000000;\"a\"\"b\";\"two lines\";\"x  y\";0\n");
    EXPECT_EQ(CHOSurvey::FormatLogLine(4102444800LL, 0.0, 0.0, "", "", "", -1),
              "4102444800;0.000000;0.000000;\"\";\"\";\"\";-1\n");
}
} // namespace Tovra::Test
