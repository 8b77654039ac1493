// The main menu's own buttons end to end: Options opens the game's options dialog, the one the in-game menu
// opens; its music and sound sliders set the volumes where they are clicked, at once in what the game mixes
// and in the player's profile, OK keeps them and Cancel puts back what was in force. Quit ends the game the
// normal way at its click, saving the profiles and finishing the engine, long before the run's frames are
// over.
#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Tovra::Test
{
namespace
{
// The menu takes clicks from this frame on (the splash is over).
constexpr int kMenuFrame = kPlayClickFrame + 8;
// The buttons' middles (mainmenu.xml: 240 x 80 at 110, 410 and 110, 520).
constexpr float kOptionsX = 230.0f, kOptionsY = 450.0f;
constexpr float kQuitX = 230.0f, kQuitY = 560.0f;
// The options dialog (dialogs.xml: 560 x 500 at 232, 134): its music and sound sliders (260 x 32 at 260, 100
// and 260, 150 in it) at their quiet and loud ends, and its OK and Cancel (120 x 44 at 140, 430 and
// 300, 430).
constexpr float kSliderQuietX = 496.0f, kSliderLoudX = 748.0f;
constexpr float kMusicY = 250.0f, kSoundY = 300.0f;
constexpr float kOKX = 432.0f, kCancelX = 592.0f, kCloseY = 586.0f;
// The dialog fades in before it takes clicks.
constexpr int kDialogFrames = 30;

// How loud the saved mix (16-bit stereo, 44,100 Hz after a 44-byte header) is between two times: the root
// mean square of its samples.
double Loudness(const std::string& path, double fromSeconds, double toSeconds)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t first = 44 + 4 * static_cast<size_t>(fromSeconds * 44100.0);
    const size_t last = std::min(bytes.size(), 44 + 4 * static_cast<size_t>(toSeconds * 44100.0));
    double sum = 0.0;
    size_t count = 0;
    for (size_t at = first; at + 1 < last; at += 2, ++count)
    {
        const auto sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
        sum += static_cast<double>(sample) * sample;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : -1.0;
}
} // namespace

TEST(DemoMenu, OptionsOpensTheOptionsDialogWhoseSlidersSetTheVolumesThatOKKeepsAndCancelPutsBack)
{
    struct
    {
        const char* m_Name;
        float m_CloseX;
        const char* m_Music;
        const char* m_Sound;
    } cases[] = {{"ok", kOKX, "0", "1"}, {"cancel", kCancelX, "0.7", "0.7"}};
    for (const auto& closing : cases)
    {
        SCOPED_TRACE(closing.m_Name);
        const int open = kMenuFrame;
        const std::string clicks = ClickLines(kOptionsX, kOptionsY, open) +
                                   ClickLines(kSliderQuietX, kMusicY, open + kDialogFrames) +
                                   ClickLines(kSliderLoudX, kSoundY, open + kDialogFrames + 10) +
                                   ClickLines(closing.m_CloseX, kCloseY, open + kDialogFrames + 20) +
                                   ClickLines(kQuitX, kQuitY, open + 2 * kDialogFrames + 30);
        const std::string userData = std::string("options-") + closing.m_Name;
        const SDriverRun run = RunDemoDriver("--frames " + std::to_string(open + 3 * kDialogFrames + 60) +
                                                 InputScriptArguments(userData + ".txt", clicks),
                                             std::string(), userData);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const size_t shown = run.m_Output.find("ShowDialog: OptionsDialog");
        ASSERT_NE(shown, std::string::npos) << "the options dialog of the game\n" << run.m_Output;
        EXPECT_EQ(CountOf(run.m_Output, "ShowDialog: OptionsDialog"), 1u) << "one options screen";
        EXPECT_NE(run.m_Output.find("Run ended after frame " + std::to_string(open + 2 * kDialogFrames + 30)),
                  std::string::npos)
            << "the menu's Quit takes clicks again once the dialog is gone\n"
            << run.m_Output;
        EXPECT_EQ(ProfileValue(userData, "Music_volume"), closing.m_Music);
        EXPECT_EQ(ProfileValue(userData, "Sound_volume"), closing.m_Sound);
        EXPECT_EQ(run.m_Output.find("Entering map demo.Standard"), std::string::npos) << "no game was started";
    }
}

// What the player hears: the menu's music plays until both sliders are at their quiet ends, then the mix is
// silent.
TEST(DemoMenu, TheOptionsSlidersTurnWhatTheMenuPlaysDown)
{
    const std::string mix = std::filesystem::absolute("options-mix.wav").string();
    std::filesystem::remove(mix);
    const int open = kMenuFrame;
    const int quiet = open + kDialogFrames + 10;
    const std::string clicks = ClickLines(kOptionsX, kOptionsY, open) +
                               ClickLines(kSliderQuietX, kMusicY, open + kDialogFrames) +
                               ClickLines(kSliderQuietX, kSoundY, quiet);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(quiet + 60) + " --audio '" + mix + "'" +
                                             InputScriptArguments("options-mix.txt", clicks),
                                         std::string(), "options-mix");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const double before = Loudness(mix, open / 60.0 - 0.3, open / 60.0);
    const double after = Loudness(mix, (quiet + 20) / 60.0, (quiet + 60) / 60.0);
    EXPECT_GT(before, 50.0) << "the menu's music plays";
    EXPECT_GE(after, 0.0);
    EXPECT_LT(after, 1.0) << "before: " << before;
}

TEST(DemoMenu, QuitEndsTheGameAtItsClick)
{
    const SDriverRun run = RunDemoDriver("--frames 600" + InputScriptArguments("quit-click.txt",
                                                                             ClickLines(kQuitX, kQuitY, kMenuFrame)),
                                         std::string(), "quit-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Run ended after frame " + std::to_string(kMenuFrame)), std::string::npos)
        << run.m_Output;
    const size_t ended = run.m_Output.find("Run ended after frame");
    const size_t saved = run.m_Output.find("Saving profiles", ended);
    EXPECT_NE(saved, std::string::npos) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Tovra finalization", saved), std::string::npos) << run.m_Output;
}
} // namespace Tovra::Test
