// The demo game's screens end to end through the headless driver: with the null renderer its frames draw
// objects, and with the hardware renderer (under Xvfb) location A's screenshot shows the demo's art, its
// title in the demo's font and the HUD where their maps put them. The expected colours come from the art
// files themselves, never from an earlier screenshot.

#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"
#include "tests/support/DemoShot.h"

#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
namespace
{
using SRunResult = SDriverRun;

std::filesystem::path ArtFolder()
{
    const char* source = std::getenv("TOVRA_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "content" / "demo" / "Game";
}

// Runs the driver on the packed demo with a user-data folder of its own; `prefix` goes in front of the
// command (environment settings, a display wrapper).
SRunResult RunDemo(const std::string& prefix, const std::string& arguments, const std::string& userData)
{
    return RunDemoDriver(arguments, prefix, userData);
}

using SPicture = SDemoShot;

// Empty when the file is not a readable PNG.
SPicture ReadPng(const std::filesystem::path& path)
{
    return ReadDemoShot(path);
}

// A rectangle of a screen: where it lies on the 1024 x 768 screen, the picture it stretches there and the
// part of the picture it shows.
struct SPanel
{
    const char* m_Art;
    float m_Left, m_Top, m_Width, m_Height;
    float m_U0 = 0.0f, m_V0 = 0.0f, m_U1 = 1.0f, m_V1 = 1.0f;
};

// The demo's font as tools/make-demo-art.py writes it: its metrics and each letter's box on the page.
struct SDemoFont
{
    struct SGlyph
    {
        int32_t m_Width = 0, m_Height = 0, m_Top = 0, m_Left = 0, m_Advance = 0;
    };
    int32_t m_Ascender = 0;
    int32_t m_LineHeight = 0;
    std::map<char, SGlyph> m_Glyphs;
};

SDemoFont ReadDemoFont()
{
    SDemoFont font;
    std::ifstream in(ArtFolder() / "DEMO_TTF_32.desc", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto word = [&bytes](size_t at)
    {
        return static_cast<int32_t>(static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                                         (static_cast<uint8_t>(bytes[at + 1]) << 8)));
    };
    if (bytes.size() < 284)
        return font;
    font.m_Ascender = word(264);
    font.m_LineHeight = word(268);
    // Each entry: the code point, ten 16-bit fields (state, width, height, top, left, advance, x, y, page,
    // reserved) and four UV floats.
    for (size_t at = 284; at + 40 <= bytes.size(); at += 40)
    {
        SDemoFont::SGlyph glyph;
        glyph.m_Width = word(at + 6);
        glyph.m_Height = word(at + 8);
        glyph.m_Top = word(at + 10);
        glyph.m_Left = word(at + 12);
        glyph.m_Advance = word(at + 14);
        font.m_Glyphs[static_cast<char>(bytes[at])] = glyph;
    }
    return font;
}

// Where a line of text puts ink, in the label's own units from its pen start and baseline: the labels end a
// line at its last letter's right edge.
struct SInkBox
{
    float m_Left = 0.0f, m_Right = 0.0f, m_Top = 0.0f, m_Width = 0.0f;
};

SInkBox LineInk(const SDemoFont& font, const std::string& line)
{
    SInkBox box;
    float pen = 0.0f;
    bool first = true;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const SDemoFont::SGlyph& glyph = font.m_Glyphs.at(line[i]);
        if (glyph.m_Width > 0)
        {
            const float left = pen + static_cast<float>(glyph.m_Left);
            box.m_Left = first ? left : std::min(box.m_Left, left);
            box.m_Right = std::max(box.m_Right, left + static_cast<float>(glyph.m_Width));
            box.m_Top = std::max(box.m_Top, static_cast<float>(glyph.m_Top));
            first = false;
        }
        box.m_Width = i + 1 == line.size() ? pen + static_cast<float>(glyph.m_Left + glyph.m_Width) : box.m_Width;
        pen += static_cast<float>(glyph.m_Advance);
    }
    return box;
}

// A label's lines as the screen shows them: each line centred in the label, `pitch` below the one before
// (plus `gaps` of extra room above it), drawn at `scale`.
struct STextBlock
{
    float m_Left, m_Top, m_Width, m_Scale;
    std::vector<std::string> m_Lines;
    std::vector<float> m_LineTops;
};

// The bounds of the pixels where the screen differs from the same screen without the text (by more than a
// faint edge), inside the rectangle given in screen units; empty when nothing differs.
struct SInkFound
{
    bool m_Any = false;
    int32_t m_Left = 0, m_Right = 0, m_Top = 0, m_Bottom = 0;
    std::array<int, 3> m_Strongest{};
};

SInkFound FindInk(const SPicture& picture, const SPicture& bare, int32_t left, int32_t top, int32_t right,
                  int32_t bottom)
{
    SInkFound found;
    int strongest = 0;
    for (int32_t y = std::max(top, 0); y < std::min(bottom, picture.m_Height); ++y)
    {
        for (int32_t x = std::max(left, 0); x < std::min(right, picture.m_Width); ++x)
        {
            const std::array<int, 3> seen = picture.At(x, y);
            const std::array<int, 3> under = bare.At(x, y);
            const int difference = std::abs(seen[0] - under[0]) + std::abs(seen[1] - under[1]) +
                                   std::abs(seen[2] - under[2]);
            if (difference <= 60)
                continue;
            if (!found.m_Any)
                found = {true, x, x, y, y, seen};
            found.m_Left = std::min(found.m_Left, x);
            found.m_Right = std::max(found.m_Right, x);
            found.m_Top = std::min(found.m_Top, y);
            found.m_Bottom = std::max(found.m_Bottom, y);
            if (difference > strongest)
            {
                strongest = difference;
                found.m_Strongest = seen;
            }
        }
    }
    return found;
}

// Checks every line of the block on a 1024 x 768 screenshot: within a pixel or two of filtering, its ink
// starts and ends where centring its letters puts it (which also shows where the lines wrap), with nothing
// else on either side; the first line's tallest letter reaches the top the layout gives; the strongest ink
// is the tint. The band looked at lies between the line's top and its baseline, clear of the line above's
// descenders.
void ExpectTextBlock(const SPicture& picture, const SPicture& bare, const SDemoFont& font,
                     const STextBlock& block, const std::array<int, 3>& tint)
{
    ASSERT_EQ(picture.m_Width, 1024);
    ASSERT_EQ(picture.m_Height, 768);
    ASSERT_EQ(bare.m_Width, 1024);
    ASSERT_EQ(bare.m_Height, 768);
    ASSERT_EQ(block.m_Lines.size(), block.m_LineTops.size());
    const float right = block.m_Left + block.m_Width * block.m_Scale;
    for (size_t i = 0; i < block.m_Lines.size(); ++i)
    {
        SCOPED_TRACE(block.m_Lines[i]);
        const SInkBox ink = LineInk(font, block.m_Lines[i]);
        const float pen = block.m_Left + (block.m_Width - ink.m_Width) / 2.0f * block.m_Scale;
        const float baseline =
            block.m_Top + (block.m_LineTops[i] + static_cast<float>(font.m_Ascender)) * block.m_Scale;
        const float inkLeft = pen + ink.m_Left * block.m_Scale;
        const float inkRight = pen + ink.m_Right * block.m_Scale;
        const float inkTop = baseline - ink.m_Top * block.m_Scale;
        const SInkFound band =
            FindInk(picture, bare, static_cast<int32_t>(block.m_Left) - 8, static_cast<int32_t>(inkTop) + 3,
                    static_cast<int32_t>(right) + 8, static_cast<int32_t>(baseline));
        ASSERT_TRUE(band.m_Any);
        EXPECT_NEAR(static_cast<float>(band.m_Left), inkLeft, 2.0f);
        EXPECT_NEAR(static_cast<float>(band.m_Right + 1), inkRight, 2.0f);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(band.m_Strongest[channel], tint[channel], 12) << "channel " << channel;
        if (i == 0)
        {
            const SInkFound top = FindInk(picture, bare, static_cast<int32_t>(block.m_Left) - 8,
                                          static_cast<int32_t>(inkTop) - 6, static_cast<int32_t>(right) + 8,
                                          static_cast<int32_t>(baseline));
            ASSERT_TRUE(top.m_Any);
            EXPECT_NEAR(static_cast<float>(top.m_Top), inkTop, 2.0f);
        }
    }
}

// Location A's panels (locationa.xml) and the HUD's bar (hud.xml) in drawing order: the background over the
// whole screen, the card and the bar at the bottom over both.
const SPanel kLocationAPanels[] = {
    {"locationa_background.png", 0.0f, 0.0f, 1024.0f, 768.0f},
    {"locationa_picture.png", 100.0f, 100.0f, 200.0f, 150.0f},
    {"hall_door_closed.png", 820.0f, 180.0f, 170.0f, 340.0f},
    {"hud_bar.png", 0.0f, 708.0f, 1024.0f, 60.0f},
};

// The main menu's background (mainmenu.xml); its picture is blended, so the points checked avoid it.
const SPanel kMenuPanels[] = {
    {"menu_background.png", 0.0f, 0.0f, 1024.0f, 768.0f},
};

// The colour the art puts at a screen point: the texel under it in the topmost panel that covers it (the
// demo's art is opaque).
template <size_t N>
bool ExpectedColour(const SPanel (&panels)[N], float x, float y, std::array<int, 3>& colour)
{
    bool found = false;
    for (const SPanel& panel : panels)
    {
        if (x < panel.m_Left || y < panel.m_Top || x >= panel.m_Left + panel.m_Width ||
            y >= panel.m_Top + panel.m_Height)
            continue;
        const SPicture art = ReadPng(ArtFolder() / panel.m_Art);
        if (art.m_Width == 0)
            return false;
        const auto u =
            static_cast<int32_t>((x - panel.m_Left) / panel.m_Width * static_cast<float>(art.m_Width));
        const auto v =
            static_cast<int32_t>((y - panel.m_Top) / panel.m_Height * static_cast<float>(art.m_Height));
        colour = art.At(u, v);
        found = true;
    }
    return found;
}

// The numbers of the "Frame draws %d objects" lines from `from` on, in order.
std::vector<int> DrawnCounts(const std::string& output, size_t from = 0)
{
    const std::string prefix = "Frame draws ";
    std::vector<int> counts;
    for (size_t at = output.find(prefix, from); at != std::string::npos; at = output.find(prefix, at + 1))
        counts.push_back(std::atoi(output.c_str() + at + prefix.size()));
    return counts;
}

TEST(DemoScreen, NullRendererFramesDrawTheMenuAndLocationObjects)
{
    const SRunResult run =
        RunDemo("", "--frames " + std::to_string(120 + kNewGameFrames) + StartNewGameArguments(), "null-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    // The count is logged whenever it changes. The splash draws its background and logo, the menu its two
    // panels; location A draws its two panels and the HUD's bar.
    const std::vector<int> counts = DrawnCounts(run.m_Output);
    ASSERT_FALSE(counts.empty()) << run.m_Output;
    EXPECT_GE(counts.front(), 2) << run.m_Output;
    const size_t locationA = run.m_Output.find("Entering map demo.Standard.LocationA");
    ASSERT_NE(locationA, std::string::npos) << run.m_Output;
    const std::vector<int> inA = DrawnCounts(run.m_Output, locationA);
    ASSERT_FALSE(inA.empty()) << run.m_Output;
    EXPECT_GE(inA.front(), 3) << run.m_Output;
}

// A hardware run that several cases share: each hardware start costs seconds of processor time. Without an X
// display (and no Xvfb to start one) the run is skipped, and so are its cases.
struct SSharedHardwareRun
{
    bool m_Skipped = false;
    std::string m_Reason;
    SRunResult m_Run;
    std::string m_Display;
    std::filesystem::path m_Folder;
};

// Finds the display and makes the run's folder empty; false when the run is skipped.
bool PrepareSharedHardwareRun(SSharedHardwareRun& run, const char* folderName)
{
    run.m_Display = XDisplayPrefix();
    if (run.m_Display.empty())
    {
        run.m_Skipped = true;
        run.m_Reason = "no X display and no Xvfb";
        return false;
    }
    run.m_Folder = std::filesystem::absolute(folderName);
    std::filesystem::remove_all(run.m_Folder);
    std::filesystem::create_directories(run.m_Folder);
    return true;
}

void RunSharedHardwareDemo(SSharedHardwareRun& run, const std::string& arguments, const char* label)
{
    run.m_Run = RunDemo(run.m_Display + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0",
                        arguments, label);
    if (run.m_Run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
    {
        run.m_Skipped = true;
        run.m_Reason = run.m_Run.m_Output;
    }
}

// One hardware run in location A serves its cases. The splash hands over to the menu at frame 23, the player
// starts a new game from frame 32 and A's timer leaves for B a second and a half after A is entered: frame 45
// (with the new game's start added) shows A with the HUD; then the console hides the letter on the floor (its
// lines run one a frame from the project's load) and frame 52 (likewise) shows A without it. Then the player clicks the
// slider's last third and moves the pointer away; the knob glides a whole track in a quarter second and rests
// at midnight, which sets the hall clock: "Well done" comes up over the slider, and 40 frames after the
// click its OK closes it, so that 60 frames after the click the knob shows again. The driver is a sanitizer build; Mesa's driver
// is unloaded before the leak check and its allocations cannot be told apart then, so leaks are checked in the
// in-process tests only.
struct SLocationARun : SSharedHardwareRun
{
    std::string m_TitledFrame;
    std::string m_BareFrame;
    std::filesystem::path m_TitledShot;
    std::filesystem::path m_BareShot;
    std::filesystem::path m_SliderShot;
};

const SLocationARun& LocationARun()
{
    static const SLocationARun locationA = []
    {
        SLocationARun result;
        if (!PrepareSharedHardwareRun(result, "demo-screen"))
            return result;
        const std::filesystem::path& folder = result.m_Folder;
        result.m_TitledShot = folder / "location-a.png";
        result.m_BareShot = folder / "location-a-untitled.png";
        result.m_SliderShot = folder / "slider.png";
        result.m_TitledFrame = std::to_string(45 + kNewGameFrames);
        result.m_BareFrame = std::to_string(52 + kNewGameFrames);
        const int sliderClick = 53 + kNewGameFrames;
        const std::filesystem::path console = folder / "untitle.console";
        std::ofstream(console) << std::string(46 + kNewGameFrames, '\n')
                               << "cd \"3735928559:89:0:0:0:0:0:0:0:0:90\"\nHide\n";
        std::ostringstream input;
        input << StartNewGameLines() << "@" << sliderClick
              << " mouse_move 724 406\nmouse_down 724 406 left\nmouse_up 724 406 left\n@" << sliderClick + 1
              << " mouse_move 900 100\n@" << sliderClick + 40
              << " mouse_move 512 458\nmouse_down 512 458 left\nmouse_up 512 458 left\n@" << sliderClick + 41
              << " mouse_move 900 100\n";
        RunSharedHardwareDemo(result,
                              "--renderer hardware --draw screenshots --frames " + std::to_string(sliderClick + 61) +
                                   InputScriptArguments("location-a.txt", input.str()) + " --console " +
                                   console.string() + " --screenshot " + result.m_TitledShot.string() + "@" +
                                   result.m_TitledFrame + " --screenshot " + result.m_BareShot.string() + "@" +
                                   result.m_BareFrame + " --screenshot " + result.m_SliderShot.string() + "@" +
                                   std::to_string(sliderClick + 60),
                               "hardware-run");
        return result;
    }();
    return locationA;
}

TEST(DemoScreen, HardwareScreenshotOfLocationAShowsItsArtItsLetterAndTheHudWhereTheirMapsPutThem)
{
    const SLocationARun& locationA = LocationARun();
    if (locationA.m_Skipped)
        GTEST_SKIP() << locationA.m_Reason;
    const SRunResult& run = locationA.m_Run;
    const std::filesystem::path& shot = locationA.m_TitledShot;
    const std::filesystem::path& bareShot = locationA.m_BareShot;
    const std::string& titledFrame = locationA.m_TitledFrame;
    const std::string& bareFrame = locationA.m_BareFrame;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t titled = run.m_Output.find("Screenshot of frame " + titledFrame + " saved to");
    const size_t hidden = run.m_Output.find("Console command: Hide");
    ASSERT_NE(titled, std::string::npos) << run.m_Output;
    ASSERT_NE(hidden, std::string::npos) << run.m_Output;
    ASSERT_LT(titled, hidden) << run.m_Output;
    ASSERT_LT(hidden, run.m_Output.find("Screenshot of frame " + bareFrame + " saved to")) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
    ASSERT_EQ(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;

    const SPicture picture = ReadPng(shot);
    ASSERT_GT(picture.m_Width, 0);
    ASSERT_GT(picture.m_Height, 0);
    // Points well inside the art's colour blocks: texture filtering blends only near a block's edge. The
    // HUD bar's middle lies under the inventory tray (hud.xml), so its groove is read right of the tray; the
    // top left corner holds the travel map's button, the wall left of the lever the gallery's archway.
    const struct
    {
        float x, y;
    } points[] = {{60, 280},
                  {900, 300},
                  {600, 600},
                  {900, 690},
                  {150, 120},
                  {280, 230},
                  {835, 740},
                  {7, 760},
                  {1000, 712},
                  // Nothing is left on the wall right of the window nor before the door: no old title, no card.
                  {660, 180},
                  {800, 500}};
    for (const auto& point : points)
    {
        std::array<int, 3> expected{};
        ASSERT_TRUE(ExpectedColour(kLocationAPanels, point.x, point.y, expected))
            << point.x << "," << point.y;
        const auto x = static_cast<int32_t>(point.x * static_cast<float>(picture.m_Width) / 1024.0f);
        const auto y = static_cast<int32_t>(point.y * static_cast<float>(picture.m_Height) / 768.0f);
        const std::array<int, 3> seen = picture.At(x, y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], expected[channel], 3)
                << "at " << point.x << "," << point.y << " channel " << channel;
    }
    // The letter (80 x 60 at 420, 600) lies on the floor until it is hidden; then the floor shows there.
    const SPicture withoutLetter = ReadPng(bareShot);
    std::array<int, 3> floor{};
    ASSERT_TRUE(ExpectedColour(kLocationAPanels, 430.0f, 640.0f, floor));
    const auto letterX = static_cast<int32_t>(430.0f * static_cast<float>(picture.m_Width) / 1024.0f);
    const auto letterY = static_cast<int32_t>(640.0f * static_cast<float>(picture.m_Height) / 768.0f);
    const std::array<int, 3> before = picture.At(letterX, letterY);
    const std::array<int, 3> after = withoutLetter.At(letterX, letterY);
    int difference = 0;
    for (int channel = 0; channel < 3; ++channel)
    {
        EXPECT_NEAR(after[channel], floor[channel], 3) << "channel " << channel;
        difference += std::abs(before[channel] - floor[channel]);
    }
    EXPECT_GT(difference, 30) << "the letter covers the floor before it is hidden";
}

// The library's notice text (locationb.xml): a text at half scale on the board's paper, 332 wide in its own
// units and centred, in dark ink: "NOTICE", then a second paragraph that wraps twice, 10 units lower than
// the lines' pitch alone would put it.

TEST(DemoScreen, HardwareScreenshotOfTheLibraryShowsTheNoticeTextWrappedIntoItsParagraphs)
{
    const std::string display = XDisplayPrefix();
    if (display.empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    CScratchFolder folder("demo-notice");
    const std::filesystem::path shot = folder.Path() / "library.png";
    const std::filesystem::path bareShot = folder.Path() / "library-blank-notice.png";
    // The player walks into the library as the demo's playthrough does. Ten frames after the click on the
    // hall's door the notice shows; then the console hides its text, and 23 frames after the click the board
    // shows without it.
    const std::string walk = PlaythroughToTheStepInto("Library") +
                             "@+15 console cd \"3735928559:5:0:0:0:0:0:0:0:0:66\"\n@+1 console Hide\n";
    const int click = FramesOf(PlaythroughToTheStepInto("Library")).m_LastFrame;
    const std::string shown = std::to_string(click + 10);
    const std::string blanked = std::to_string(click + 23);
    const SRunResult run =
        RunDemo(display + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0",
                "--renderer hardware --draw screenshots --frames " + std::to_string(click + 24) +
                    InputScriptArguments("notice-walk.input", walk) + " --screenshot " + shot.string() + "@" +
                    shown + " --screenshot " + bareShot.string() + "@" + blanked,
                "notice-run");
    if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
        GTEST_SKIP() << run.m_Output;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;
    const size_t written = run.m_Output.find("Screenshot of frame " + shown + " saved to");
    const size_t hidden = run.m_Output.find("Console command: Hide");
    ASSERT_NE(written, std::string::npos) << run.m_Output;
    ASSERT_NE(hidden, std::string::npos) << run.m_Output;
    ASSERT_LT(written, hidden) << run.m_Output;
    ASSERT_LT(hidden, run.m_Output.find("Screenshot of frame " + blanked + " saved to")) << run.m_Output;

    const SPicture picture = ReadPng(shot);
    const SPicture blank = ReadPng(bareShot);
    const SDemoFont font = ReadDemoFont();
    ASSERT_GT(font.m_LineHeight, 0);
    const float pitch = static_cast<float>(font.m_LineHeight);
    ExpectTextBlock(picture, blank, font,
                    {218.0f, 102.0f, 332.0f, 0.5f, {"NOTICE", "Quiet, please.", "Keys go back to", "the workshop."},
                     {0.0f, pitch + 10.0f, 2.0f * pitch + 10.0f, 3.0f * pitch + 10.0f}},
                    {61, 36, 23});
}

// One hardware run on the main menu serves the menu's cases, each hardware start being seconds of processor
// time: the pointer rests on "Play" from frame 26 (the menu is entered at frame 23) and frame 28 is
// photographed; then it moves to the menu's empty right half and frame 45 is photographed. No one clicks.
struct SMenuRun : SSharedHardwareRun
{
    std::filesystem::path m_PlayOverShot;
    std::filesystem::path m_CursorShot;
};

const SMenuRun& MenuRun()
{
    static const SMenuRun menu = []
    {
        SMenuRun result;
        if (!PrepareSharedHardwareRun(result, "demo-menu"))
            return result;
        const std::filesystem::path& folder = result.m_Folder;
        result.m_PlayOverShot = folder / "play-over.png";
        result.m_CursorShot = folder / "cursor.png";
        RunSharedHardwareDemo(result,
                              "--renderer hardware --draw screenshots --frames 46" +
                                   InputScriptArguments("menu-pointer.txt",
                                                        "@26 mouse_move 230 340\n@29 mouse_move 700 500\n") +
                                   " --screenshot " + result.m_PlayOverShot.string() + "@28 --screenshot " +
                                   result.m_CursorShot.string() + "@45",
                               "menu-run");
        return result;
    }();
    return menu;
}

// The splash plays in a map of its own and switches to the main menu when its logo is done: the menu's art is
// on the screen between the splash and location A (entered at frame 23; no one clicks "Play" here).
TEST(DemoScreen, HardwareScreenshotBetweenTheSplashAndLocationAShowsTheMenusArt)
{
    const SMenuRun& menuRun = MenuRun();
    if (menuRun.m_Skipped)
        GTEST_SKIP() << menuRun.m_Reason;
    const SRunResult& run = menuRun.m_Run;
    const std::filesystem::path& shot = menuRun.m_PlayOverShot;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const size_t done = run.m_Output.find("Splash screens done");
    const size_t menu = run.m_Output.find("Entering map demo.MainMenu");
    const size_t saved = run.m_Output.find("Screenshot of frame 28 saved to");
    ASSERT_NE(done, std::string::npos) << run.m_Output;
    ASSERT_NE(menu, std::string::npos) << run.m_Output;
    ASSERT_NE(saved, std::string::npos) << run.m_Output;
    EXPECT_LT(done, menu);
    EXPECT_LT(menu, saved);
    EXPECT_EQ(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;

    const SPicture picture = ReadPng(shot);
    ASSERT_GT(picture.m_Width, 0);
    // Points of the background away from the blended picture in the middle and from the block edges.
    const struct
    {
        float x, y;
    } points[] = {{50, 50}, {900, 100}, {100, 700}, {950, 700}, {512, 200}, {512, 600}};
    int differing = 0;
    for (const auto& point : points)
    {
        std::array<int, 3> expected{};
        ASSERT_TRUE(ExpectedColour(kMenuPanels, point.x, point.y, expected)) << point.x << "," << point.y;
        const auto x = static_cast<int32_t>(point.x * static_cast<float>(picture.m_Width) / 1024.0f);
        const auto y = static_cast<int32_t>(point.y * static_cast<float>(picture.m_Height) / 768.0f);
        const std::array<int, 3> seen = picture.At(x, y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], expected[channel], 3)
                << "at " << point.x << "," << point.y << " channel " << channel;
        differing += expected != std::array<int, 3>{0, 0, 0} ? 1 : 0;
    }
    EXPECT_GT(differing, 0) << "the art itself is not the splash's black";
}

// The input controls on screen: the main menu's "Play" button shows its over image while the pointer rests on
// it, and location A's slider knob stands at the bottom of its track after a click on the track's last third.
template <size_t N>
void ExpectArtAt(const SPicture& picture, const SPanel (&panels)[N], std::initializer_list<std::array<float, 2>> points)
{
    for (const auto& point : points)
    {
        std::array<int, 3> expected{};
        ASSERT_TRUE(ExpectedColour(panels, point[0], point[1], expected)) << point[0] << "," << point[1];
        const auto x = static_cast<int32_t>(point[0] * static_cast<float>(picture.m_Width) / 1024.0f);
        const auto y = static_cast<int32_t>(point[1] * static_cast<float>(picture.m_Height) / 768.0f);
        const std::array<int, 3> seen = picture.At(x, y);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], expected[channel], 3)
                << "at " << point[0] << "," << point[1] << " channel " << channel;
    }
}

TEST(DemoScreen, HardwareScreenshotShowsThePlayButtonsOverImageUnderThePointer)
{
    const SMenuRun& menuRun = MenuRun();
    if (menuRun.m_Skipped)
        GTEST_SKIP() << menuRun.m_Reason;
    const SRunResult& run = menuRun.m_Run;
    const std::filesystem::path& shot = menuRun.m_PlayOverShot;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Playing mechanics sound Button_Over"), std::string::npos) << run.m_Output;
    const SPicture picture = ReadPng(shot);
    ASSERT_GT(picture.m_Width, 0);
    // Points of the button's face away from its caption and its rounded corners.
    const SPanel overPanels[] = {{"menu_background.png", 0.0f, 0.0f, 1024.0f, 768.0f},
                                 {"play_over.png", 110.0f, 300.0f, 240.0f, 80.0f}};
    ExpectArtAt(picture, overPanels, {{{130.0f, 320.0f}}, {{330.0f, 360.0f}}, {{140.0f, 365.0f}}});
    const SPicture up = ReadPng(ArtFolder() / "play_up.png");
    ASSERT_GT(up.m_Width, 0);
    EXPECT_NE(up.At(20, 20), picture.At(static_cast<int32_t>(130.0f * static_cast<float>(picture.m_Width) / 1024.0f),
                                        static_cast<int32_t>(320.0f * static_cast<float>(picture.m_Height) / 768.0f)))
        << "the up image would look the same";
    // The caption "Play" is drawn over the image in the demo's font, in the button's cream text colour.
    int cream = 0;
    for (int32_t y = 320; y < 362; ++y)
    {
        for (int32_t x = 180; x < 280; ++x)
        {
            const std::array<int, 3> seen = picture.At(x * picture.m_Width / 1024, y * picture.m_Height / 768);
            cream += std::abs(seen[0] - 255) + std::abs(seen[1] - 240) + std::abs(seen[2] - 199) < 30 ? 1 : 0;
        }
    }
    EXPECT_GT(cream, 100) << "no caption in the button's text colour";
}

TEST(DemoScreen, HardwareScreenshotShowsTheSliderKnobMovedToTheClickedThird)
{
    const SLocationARun& locationA = LocationARun();
    if (locationA.m_Skipped)
        GTEST_SKIP() << locationA.m_Reason;
    const SRunResult& run = locationA.m_Run;
    const std::filesystem::path& shot = locationA.m_SliderShot;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ASSERT_NE(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
    ASSERT_EQ(run.m_Output.find("Entering map demo.Standard.LocationB"), std::string::npos) << run.m_Output;
    const SPicture picture = ReadPng(shot);
    ASSERT_GT(picture.m_Width, 0);
    // The track at (700, 236), 48 x 224; the knob 48 x 24 now at the slider's bottom state, 200 down.
    const SPanel sliderPanels[] = {{"locationa_background.png", 0.0f, 0.0f, 1024.0f, 768.0f},
                                   {"slider_track.png", 700.0f, 236.0f, 48.0f, 224.0f},
                                   {"slider_knob.png", 700.0f, 436.0f, 48.0f, 24.0f}};
    // On the knob's face at the bottom, and on the bare track where the knob stood.
    ExpectArtAt(picture, sliderPanels, {{{740.0f, 442.0f}}, {{708.0f, 454.0f}}, {{740.0f, 242.0f}}, {{708.0f, 254.0f}}});
}

// Scripted input goes back through the positions transformer into the queue the SDL source feeds: the pointer
// lands where the script put it, in game-screen coordinates, also across the switch to location A.
TEST(DemoCursor, ScriptedInputMovesThePointerAndABadLineIsNamed)
{
    CScratchFolder folder("demo-input");
    const std::filesystem::path script = folder.Path() / "input.txt";
    std::ofstream(script) << "# the pointer over the menu, then over location A\n"
                             "@5\nmouse_move 100 200\n"
                             "@40 mouse_move 700.5 500\n"
                             "key_down Shift\nkey_up Shift\ntext ok\nwheel 1\n";
    const SRunResult run = RunDemo("", "--input " + script.string(), "input-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Input script: 1 events before frame 5, pointer at 100:200"),
              std::string::npos)
        << run.m_Output;
    EXPECT_NE(run.m_Output.find("Input script: 5 events before frame 40, pointer at 700.5:500"),
              std::string::npos)
        << run.m_Output;
    EXPECT_NE(run.m_Output.find("Run ended after frame 40"), std::string::npos) << run.m_Output;

    std::ofstream(script) << "mouse_move 1 2\n@3\nmouse_down 1 2 sideways\n";
    const SRunResult bad = RunDemo("", "--input " + script.string(), "input-run");
    EXPECT_EQ(bad.m_ExitCode, 2) << bad.m_Output;
    EXPECT_NE(bad.m_Output.find("line 3: unknown button: 'mouse_down 1 2 sideways'"), std::string::npos)
        << bad.m_Output;
}

// The demo's "Default" cursor is a 48 x 48 arrow, larger than a system cursor, so the cursor object draws it:
// under Xvfb the screenshot shows the arrow's own colours with its tip (pixel 2, 2) at the pointer.
TEST(DemoCursor, TheArrowIsDrawnAtThePointer)
{
    const SMenuRun& menuRun = MenuRun();
    if (menuRun.m_Skipped)
        GTEST_SKIP() << menuRun.m_Reason;
    const SRunResult& run = menuRun.m_Run;
    const std::filesystem::path& shot = menuRun.m_CursorShot;
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const SPicture picture = ReadPng(shot);
    const SPicture arrow = ReadPng(ArtFolder() / "cursor_arrow.png");
    ASSERT_EQ(picture.m_Width, 1024);
    ASSERT_EQ(arrow.m_Width, 48);
    // Every opaque pixel of the arrow whose neighbours are opaque and of nearly its colour (filtering blends
    // only at edges).
    int compared = 0;
    for (int32_t y = 1; y < 47; ++y)
    {
        for (int32_t x = 1; x < 47; ++x)
        {
            bool solid = true;
            for (int32_t dy = -1; dy <= 1 && solid; ++dy)
                for (int32_t dx = -1; dx <= 1 && solid; ++dx)
                {
                    const std::array<int, 3> near = arrow.At(x + dx, y + dy);
                    const std::array<int, 3> here = arrow.At(x, y);
                    solid =
                        arrow.m_Rgba[(static_cast<size_t>(y + dy) * 48 + static_cast<size_t>(x + dx)) * 4 +
                                     3] == 255 &&
                        std::abs(near[0] - here[0]) + std::abs(near[1] - here[1]) +
                                std::abs(near[2] - here[2]) <=
                            8;
                }
            if (!solid)
                continue;
            const std::array<int, 3> expected = arrow.At(x, y);
            const std::array<int, 3> actual = picture.At(700 + x - 2, 500 + y - 2);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(actual[channel], expected[channel], 12) << "arrow pixel " << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, 20);
}
} // namespace
} // namespace Tovra::Test
