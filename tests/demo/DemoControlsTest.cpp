// The demo's input controls end to end: the main menu's "Play" is a button that plays its mechanics sounds
// on hover and click and switches to location A from its "OnClick" actions; location A's three-state slider
// (the rod of the hall clock's hands) glides to the state of the zone clicked and steps the clock's hands
// a notch each time it settles; the workshop's progress bar fills as the lamp's modifier dims the lamp's glow, in the workshop the
// player walks to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace
{
constexpr const char* kSlider = "cd \"3735928559:4:0:0:0:0:0:0:0:0:111\"\n";
constexpr const char* kKnob = "cd \"3735928559:4:0:0:0:0:0:0:0:0:112\"\n";
constexpr const char* kMidnightFace = "cd \"3735928559:4:0:0:0:0:0:0:0:62:8\"\n";
constexpr const char* kMinuteHand = "cd \"3735928559:620:0:0:0:0:0:0:0:1:1\"\n";
constexpr const char* kHourHand = "cd \"3735928559:620:0:0:0:0:0:0:0:1:2\"\n";
constexpr const char* kLampBar = "cd \"3735928559:33:0:0:0:0:0:0:0:0:60\"\n";
constexpr const char* kLampGlow = "cd \"3735928559:33:0:0:0:0:0:0:0:0:11\"\n";

void ExpectInOrder(const std::string& output, const std::vector<std::string>& lines)
{
    size_t from = 0;
    for (const std::string& line : lines)
    {
        const size_t at = output.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << output;
        from = at + 1;
    }
}

std::vector<float> FirstNumbersOf(const std::string& output, const std::string& property)
{
    std::vector<float> values;
    for (const std::string& value : GetpValuesNamed(output, property))
    {
        const size_t length = value.find_first_not_of("-0123456789.e");
        if (length != 0)
            values.push_back(std::stof(value.substr(0, length)));
    }
    return values;
}

// A JPEG file's picture size from its frame header (SOF0 to SOF2); 0 x 0 when there is none.
std::pair<int, int> JpegSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto byte = [&bytes](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    for (size_t at = 2; at + 9 < bytes.size();)
    {
        if (byte(at) != 0xFF)
            return {0, 0};
        const unsigned marker = byte(at + 1);
        const size_t length = (static_cast<size_t>(byte(at + 2)) << 8) | byte(at + 3);
        if (marker >= 0xC0 && marker <= 0xC2)
            return {(byte(at + 7) << 8) | byte(at + 8), (byte(at + 5) << 8) | byte(at + 6)};
        at += 2 + length;
    }
    return {0, 0};
}

std::string Blank(int lines)
{
    return std::string(static_cast<size_t>(lines), '\n');
}
} // namespace

TEST(DemoControls, PlayButtonSoundsOnHoverAndClickAndItsClickSwitchesToLocationA)
{
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(40 + kNewGameFrames) + StartNewGameArguments(),
                                         std::string(), "controls-play");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ExpectInOrder(run.m_Output, {"Entering map demo.MainMenu", "Playing mechanics sound Button_Over",
                                 "Playing mechanics sound Button_Click", "Starting switch map",
                                 "Entering map demo.Standard.LocationA"});
}

TEST(DemoControls, PointerBesidePlayHearsNothing)
{
    const SDriverRun run = RunDemoDriver(
        "--frames 40" + InputScriptArguments("controls-beside.txt", ClickLines(600.0f, 340.0f, kPlayClickFrame)),
        std::string(), "controls-beside");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Playing mechanics sound Button_"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
}

// The slider is the rod of the hall clock's hands: a click glides the knob to the notch of the third clicked,
// and each time the knob settles both hands step a notch on (the minute hand from twenty to, the hour hand
// from ten). A click on the rod alone, even on midnight's notch, never sets the clock: the hands are dragged
// there.
TEST(DemoControls, SliderClickGlidesTheKnobToTheNotchClickedAndStepsTheClocksHandsOnce)
{
    const struct
    {
        const char* m_Where;
        std::vector<float> m_Ys;
        const char* m_State;
        const char* m_Knob;
        const char* m_Minute;
        const char* m_Hour;
    } cases[] = {
        // The slider lies at (700, 236), 200 high.
        {"the middle third", {336.0f}, "1", "0:100", "9", "11"},
        {"the last third at once", {406.0f}, "2", "0:200", "9", "11"},
        {"notch by notch to the last", {336.0f, 406.0f}, "2", "0:200", "10", "0"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Where);
        std::string input = StartNewGameLines();
        int frame = 40 + kNewGameFrames;
        for (const float y : row.m_Ys)
        {
            input += ClickLines(724.0f, y, frame);
            frame += 30;
        }
        const std::string script = Blank(frame) + kSlider + "getp \"Current state\"\n" + kKnob +
                                   "getp Transformation Position\n" + kMidnightFace +
                                   "getp \"|General|Graphics\" Visible\n" + kMinuteHand +
                                   "getp \"Current position\"\n" + kHourHand + "getp \"Current position\"\n";
        const std::string file = "controls-slider.console";
        std::ofstream(file) << script;
        const SDriverRun run =
            RunDemoDriver("--frames " + std::to_string(frame + 12) + " --console " + file +
                              InputScriptArguments("controls-slider.txt", input),
                          std::string(), "controls-slider");
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
        ASSERT_EQ(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;
        EXPECT_NE(run.m_Output.find(std::string("getp: value of 'Current state'= '") + row.m_State + "'"),
                  std::string::npos)
            << run.m_Output;
        EXPECT_NE(run.m_Output.find(std::string("getp: value of 'Transformation.Position'= '") + row.m_Knob + "'"),
                  std::string::npos)
            << run.m_Output;
        EXPECT_EQ(CountOf(run.m_Output, "hall clock hands moved"), row.m_Ys.size()) << run.m_Output;
        const std::regex position("getp: value of 'Current position'= '([^']*)'");
        std::vector<std::string> hands;
        for (auto it = std::sregex_iterator(run.m_Output.begin(), run.m_Output.end(), position);
             it != std::sregex_iterator(); ++it)
            hands.push_back((*it)[1]);
        EXPECT_EQ(hands, (std::vector<std::string>{row.m_Minute, row.m_Hour})) << run.m_Output;
        EXPECT_EQ(run.m_Output.find("MG1 OnFinished: the hall clock is set"), std::string::npos) << run.m_Output;
        EXPECT_EQ(run.m_Output.find("ShowDialog: WellDoneDialog"), std::string::npos) << run.m_Output;
        EXPECT_NE(run.m_Output.find("getp: value of '|General|Graphics.Visible'= '0'"), std::string::npos)
            << "the face at midnight stays hidden\n"
            << run.m_Output;
        EXPECT_EQ(run.m_Output.find("Skipping MG"), std::string::npos) << run.m_Output;
    }
}

TEST(DemoControls, WorkshopProgressBarFollowsTheLampsModifier)
{
    // The player walks into the workshop as the playthrough does; a second after coming in, eight samples
    // of both a tenth of a second apart, inside the sign's two-second loop, which starts both again each
    // time round.
    std::string walk = PlaythroughTo("Workshop");
    for (int i = 0; i < 8; ++i)
        walk += std::string(i == 0 ? "@+1" : "@+3") + " console " + kLampBar + "@+1 console getp Value\n" +
                "@+1 console " + kLampGlow + "@+1 console getp Transformation Scale\n";
    const SDriverRun run = RunDemoDriver(InputScriptArguments("controls-lamp.input", walk), std::string(), "controls-lamp");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.Workshop"), std::string::npos) << run.m_Output;
    const std::vector<float> values = FirstNumbersOf(run.m_Output, "Value");
    const std::vector<float> scales = FirstNumbersOf(run.m_Output, "Transformation.Scale");
    ASSERT_EQ(values.size(), 8u) << run.m_Output;
    ASSERT_EQ(scales.size(), 8u) << run.m_Output;
    // Both run over the same 2 seconds: the glow shrinks from 1 to 0.55 while the bar fills from 0 to 1. Each
    // scale is read two frames (1/30 s, 1/60 of the bar) after the value before it.
    for (size_t i = 0; i < values.size(); ++i)
    {
        EXPECT_NEAR(values[i], (1.0f - scales[i]) / 0.45f - 1.0f / 60.0f, 0.01f) << i << "\n" << run.m_Output;
        if (i > 0)
        {
            EXPECT_GT(values[i], values[i - 1]) << i;
        }
    }
    EXPECT_LT(values.front(), 0.6f);
    EXPECT_GT(values.back(), 0.75f);
}

// The menu's "Wallpaper" button saves the menu's picture, with its painting in the corner, as a 1366 x 768
// wallpaper in the player's Documents folder, in the folder "game.json" names for it; nothing is left half
// written and nothing else is put there.
TEST(DemoControls, WallpaperButtonSavesTheMenuPictureInThePlayersDocuments)
{
    const std::filesystem::path home = std::filesystem::absolute("wallpaper-home");
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const SDriverRun run = RunDemoDriver(
        "--frames 40" + InputScriptArguments("wallpaper-click.txt", ClickLines(870.0f, 638.0f, kPlayClickFrame)),
        "env -u XDG_DOCUMENTS_DIR -u XDG_DESKTOP_DIR -u XDG_CONFIG_HOME HOME='" + home.string() + "'",
        "wallpaper-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
    const std::filesystem::path wallpaper = home / "Documents" / "Tovra Demo" / "HV_menu_background_1366x768.jpg";
    ASSERT_TRUE(std::filesystem::exists(wallpaper)) << run.m_Output;
    EXPECT_EQ(JpegSize(wallpaper), std::make_pair(1366, 768));
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home / "Documents"))
        files.push_back(entry.path().lexically_relative(home).string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Documents/Tovra Demo",
                                               "Documents/Tovra Demo/HV_menu_background_1366x768.jpg"}));
}
} // namespace Tovra::Test
