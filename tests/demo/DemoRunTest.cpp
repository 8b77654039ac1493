// The demo game end to end: the real engine, started by the headless driver on the packed demo content.
#include <gtest/gtest.h>

#include "tests/support/CapturedLog.h"
#include "tests/support/DemoDriver.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace
{
using SRunResult = Tovra::Test::SDriverRun;
using Tovra::Test::CountOf;

// Each run keeps its profiles and saves in the given user-data folder (the test's scratch folder by default).
SRunResult RunDemo(const std::string& extraArguments, const std::string& userData = "userdata")
{
    return Tovra::Test::RunDemoDriver(extraArguments, std::string(), userData, false);
}

// Each expected line must appear after the one before it.
void ExpectInOrder(const std::string& output, std::initializer_list<const char*> lines)
{
    size_t from = 0;
    for (const char* line : lines)
    {
        const size_t at = output.find(line, from);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n" << output;
        from = at + 1;
    }
}

// A new player who starts a new game from the menu, pulls the hall's lever and goes through the door into the
// library, as the playthrough does, and stays there a moment: the menu, A, the cut-scene's auto save, B and
// the save on close. Several cases look at this one run's log and saves; those that go on from its saves
// start the next run on a copy of its user-data folder.
const char* const kNewGameFolder = "new-game";

std::string ToTheLibraryArguments()
{
    const std::string walk = Tovra::Test::PlaythroughTo("Library");
    return " --frames " + std::to_string(Tovra::Test::FramesOf(walk).m_LastFrame + 40) +
           Tovra::Test::InputScriptArguments("to-the-library.input", walk);
}

const SRunResult& NewGameRun()
{
    static const SRunResult run = []
    {
        std::filesystem::remove_all(kNewGameFolder);
        return RunDemo(ToTheLibraryArguments(), kNewGameFolder);
    }();
    return run;
}

// The new game's user data, saves and profiles, copied to a folder of the case's own.
void CopyNewGameUserData(const std::string& folder)
{
    NewGameRun();
    std::filesystem::remove_all(folder);
    std::filesystem::copy(kNewGameFolder, folder, std::filesystem::copy_options::recursive);
}
} // namespace

TEST(DemoGame, StartsFromItsPackageLoadsItsProjectAndShutsDownInOrder)
{
    const SRunResult run = RunDemo("--frames 30");
    EXPECT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ExpectInOrder(run.m_Output,
                  {"Main package loaded: Game.nlo", "Curves loading from package: engine.curves started",
                   "Curves loading from package: engine.curves ended", "Tovra core was created",
                   "Project file \"demo.niloproject\" was loaded successfully.", "Finalizing audio...",
                   "Finalizing renderer...", "Finalizing io...", "Finalizing atlases..."});
    // The engine's curve pack lies loose beside the package, where the game reads it.
    EXPECT_EQ(run.m_Output.find("Curves package not found"), std::string::npos) << run.m_Output;
    // The start-up hierarchy's pictures are loaded between the two counts of loaded textures.
    std::smatch before;
    std::smatch after;
    ASSERT_TRUE(std::regex_search(run.m_Output, before, std::regex("before load res (-?[0-9]+)")))
        << run.m_Output;
    ASSERT_TRUE(std::regex_search(run.m_Output, after, std::regex("after load res (-?[0-9]+)")))
        << run.m_Output;
    EXPECT_LT(before.position(0), after.position(0));
    EXPECT_GT(std::stoi(after[1]), std::stoi(before[1])) << before[0] << " / " << after[0];
}

// The process ends straight after its teardown, and nothing the stop writes is lost: the log's last lines,
// which wait in the stream's buffer when the output is a pipe as here, and the player's global profile.
TEST(DemoGame, EndsWithTheStopsLastLogLinesAndItsProfileWritten)
{
    // A first run: no player yet.
    const SRunResult run = Tovra::Test::RunDemoDriver("--frames 1", std::string(), "ending", true, false);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ExpectInOrder(run.m_Output,
                  {"Run ended after frame 1", "Saving profiles", "Tovra finalization", "Finalizing io...",
                   "Profiler results:", "Profiler results (per function):", "Destroying Tovra core"});
    const std::string lastLine = ":I:3: Tovra core destroying finished\n";
    ASSERT_GE(run.m_Output.size(), lastLine.size());
    EXPECT_EQ(run.m_Output.substr(run.m_Output.size() - lastLine.size()), lastLine) << run.m_Output;

    std::ifstream file(std::filesystem::path("ending") / "Tovra" / "Tovra Demo" / "CE" / "profile" /
                           "GlobalProfile.prf",
                       std::ios::binary);
    ASSERT_TRUE(file) << run.m_Output;
    const std::string profile((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The player's identifier is drawn at random; everything else of a first run's profile is fixed, the demo's
    // achievements recorded as not completed among it, and the aspect correction the demo's settings turn on.
    static const std::regex expected("<root>\n"
                                     "\t<Fullscreen>1</Fullscreen>\n"
                                     "\t<Aspect_correction>1</Aspect_correction>\n"
                                     "\t<First_Run>0</First_Run>\n"
                                     "\t<Sound_Screen_Shown>0</Sound_Screen_Shown>\n"
                                     "\t<Game_Played>0</Game_Played>\n"
                                     "\t<Achievement_Completion>Desk\\|false\\|Explorer\\|false\\|Finished\\|false\\|Fireflies\\|false\\|Lever\\|false"
                                     "</Achievement_Completion>\n"
                                     "\t<Active_profile_index>-1</Active_profile_index>\n"
                                     "\t<Profiles_count>0</Profiles_count>\n"
                                     "\t<Global_User_ID>-?[0-9]+(:[0-9]+){10}</Global_User_ID>\n"
                                     "\t<settings>-1</settings>\n"
                                     "</root>\n");
    EXPECT_TRUE(std::regex_match(profile, expected)) << profile;
    std::filesystem::remove_all("ending");
}

// A log with its timing figures blanked: the durations the engine measures in real time ("loaded in time
// 1797 us", "Save time = 3 ms") and the profiler's report, which is all measurements and thread numbers.
std::string WithoutTimingFigures(const std::string& text)
{
    static const std::regex duration("[0-9]+(\\.[0-9]+)? ?(us|ms)\\b");
    std::string kept;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.find(":I:5:") != std::string::npos)
            continue;
        kept += std::regex_replace(line, duration, "# $2") + "\n";
    }
    return kept;
}

// Loads and saves run on threads of their own; under the driver each finishes in the frame that started it,
// so every run of the same arguments logs the same lines at the same frames: the project's background load,
// the switches through the menu, A and B, the saves, and a console command eighty frames into B.
TEST(DemoGame, FiveRunsWithTheSameArgumentsLogTheSameLines)
{
    std::filesystem::create_directories("repeat");
    // From the start, each run: what is logged on the way to the library is compared too.
    const std::string walk = Tovra::Test::PlaythroughToInOneRun("Library") + "@+80 console getgamespeed\n";
    const std::string arguments =
        "--frames " + std::to_string(Tovra::Test::FramesOf(walk).m_LastFrame + 20) + " --seed 7" +
        Tovra::Test::InputScriptArguments("repeat/walk.input", walk);
    std::string first;
    for (int run = 0; run < 5; ++run)
    {
        // Every run starts without profiles or saves, so none continues an earlier one's game: not even the
        // first, after a run of the program that was stopped here and left its player behind.
        const SRunResult result = Tovra::Test::RunDemoDriver(arguments, std::string(), "repeat/user", true);
        std::filesystem::remove_all("repeat/user");
        ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
        ExpectInOrder(result.m_Output, {"Cache maps for contetnt: Standard", "Project: Async loading done",
                                        "Entering map demo.Standard.LocationA",
                                        "Save time = ", "Entering map demo.Standard.LocationB",
                                        "Console command: getgamespeed", "Run ended after frame "});
        if (run == 0)
            first = WithoutTimingFigures(result.m_Output);
        else
            EXPECT_EQ(WithoutTimingFigures(result.m_Output), first) << "run " << run + 1;
    }
}

// A relative content root is named from the working folder, in any spelling a user types, and the game's
// settings are still found beside it.
TEST(DemoGame, RelativeRootIsResolvedAgainstTheWorkingFolder)
{
    const std::filesystem::path build = std::filesystem::absolute(Tovra::Test::BuildFolder());
    struct SCase
    {
        std::filesystem::path m_WorkingFolder;
        const char* m_Root;
    };
    const SCase cases[] = {
        {build, "host/Game"},
        {build, "./host/Game/"},
        {build / "host", "Game"},
        {build / "tools", "../host/Game"},
    };
    std::filesystem::create_directories("relative-user");
    const std::string user = std::filesystem::absolute("relative-user").string();
    // Headless runs without the display an earlier test of the program may have started, as the demo driver's.
    for (const SCase& row : cases)
    {
        const Tovra::Test::SCommandOutput run =
            Tovra::Test::RunCommand("cd '" + row.m_WorkingFolder.string() + "' && env -u DISPLAY XDG_DATA_HOME='" +
                                    user + "' '" + (build / "tools" / "tovra-run").string() + "' --root " +
                                    row.m_Root + " --set STARTUP_PROJECT=demo.niloproject --frames 5 2>&1");
        std::string text;
        for (const std::string& line : run.m_Lines)
            text += line + "\n";
        EXPECT_EQ(run.m_ExitCode, 0) << row.m_Root << "\n" << text;
        ExpectInOrder(text, {"Main package loaded: Game.nlo",
                             "Project file \"demo.niloproject\" was loaded successfully."});
    }
    std::filesystem::remove_all("relative-user");
}

// Temporary files a killed run left beside the player's profiles and saves are cleared at the next start;
// the saves themselves and files of other names stay.
TEST(DemoGame, StartRemovesStaleTemporariesFromTheProfileFolder)
{
    const SRunResult& first = NewGameRun();
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    CopyNewGameUserData("stale");
    const std::filesystem::path profile =
        std::filesystem::path("stale") / "Tovra" / "Tovra Demo" / "CE" / "profile";
    ASSERT_TRUE(std::filesystem::exists(profile / "Save_01.nlo")) << first.m_Output;
    for (const char* name : {"Profile_01_bak.prf.tmp.Ab3dE9", "Save_01_new.nlo.tmp.q7ZZ01", "notes.txt"})
        std::ofstream(profile / name) << "left behind";

    const SRunResult second = RunDemo("--frames 5", "stale");
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    EXPECT_FALSE(std::filesystem::exists(profile / "Profile_01_bak.prf.tmp.Ab3dE9")) << second.m_Output;
    EXPECT_FALSE(std::filesystem::exists(profile / "Save_01_new.nlo.tmp.q7ZZ01")) << second.m_Output;
    EXPECT_TRUE(std::filesystem::exists(profile / "notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(profile / "Save_01.nlo"));
    EXPECT_NE(second.m_Output.find("Removed stale temporary file Save_01_new.nlo.tmp.q7ZZ01"),
              std::string::npos)
        << second.m_Output;
}

// The player clicks the main menu's "Play", then in location A the lever and the door it opens, which leads to
// B; closing saves the game.
TEST(DemoGame, PlaysFromTheMainMenuThroughLocationAToBAndSavesOnClose)
{
    const SRunResult& run = NewGameRun();
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ExpectInOrder(run.m_Output, {"Starting switch map", "Entering map demo.NewGameLoading",
                                 "Starting switch map", "Load saves", "Entering map demo.Standard.LocationA",
                                 "Switch done!", "lever pulled", "door opened", "Starting switch map",
                                 "Entering map demo.Standard.LocationB", "Switch done!", "SAVE GAME"});
    // The splash's switch to the menu, the menu's to the loading screen, the loading screen's to A and A's to
    // B.
    EXPECT_EQ(CountOf(run.m_Output, "Starting switch map"), 4u) << run.m_Output;
}

// Continuing enters the map that held the HUD when the game was saved, whatever the menu's switcher names.
TEST(DemoGame, ContinuingResumesInTheLocationThatHoldsTheHUD)
{
    const SRunResult& first = NewGameRun();
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    CopyNewGameUserData("continue");
    const SRunResult second = RunDemo("--frames 120" + Tovra::Test::StartNewGameArguments(), "continue");
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    ExpectInOrder(second.m_Output, {"Starting switch map", "Load saves",
                                    "Entering map demo.Standard.LocationB", "Switch done!"});
    EXPECT_EQ(second.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos)
        << second.m_Output;
}

// Location A's timer starts its cut-scene, whose end asks for a save; the player's way through the door to B
// writes the save as it enters B, before the location is entered; closing saves again.
TEST(DemoGame, CutSceneEndInLocationAMakesTheSwitchToBSaveTheGame)
{
    const SRunResult& run = NewGameRun();
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    ExpectInOrder(run.m_Output, {"Entering map demo.Standard.LocationA", "Switch done!",
                                 "Starting switch map", "Auto save", "SAVE GAME", "Save time = ",
                                 "Entering map demo.Standard.LocationB", "Switch done!", "SAVE GAME"});
    EXPECT_EQ(CountOf(run.m_Output, "Auto save"), 1u) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "SAVE GAME"), 2u) << "the auto save and the save on close";
    bool main = false;
    bool backup = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kNewGameFolder))
    {
        main = main || entry.path().filename() == "Save_01.nlo";
        backup = backup || entry.path().filename() == "Save_01_bak.nlo";
    }
    EXPECT_TRUE(main && backup);
}

// A main save cut short (a crash while the disk wrote it) costs nothing: the game continues from the backup,
// which the auto save on entering B left behind.
TEST(DemoGame, TruncatedMainSaveContinuesFromTheBackup)
{
    const SRunResult& first = NewGameRun();
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    CopyNewGameUserData("truncated");
    std::filesystem::path main;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("truncated"))
    {
        if (entry.path().filename() == "Save_01.nlo")
            main = entry.path();
    }
    ASSERT_FALSE(main.empty()) << first.m_Output;
    std::filesystem::resize_file(main, std::filesystem::file_size(main) / 2);
    const SRunResult second = RunDemo("--frames 120" + Tovra::Test::StartNewGameArguments(), "truncated");
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    ExpectInOrder(second.m_Output, {"Starting switch map", "Load saves",
                                    "Entering map demo.Standard.LocationB", "Switch done!"});
    EXPECT_EQ(second.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos)
        << second.m_Output;
}

// The main menu waits for the player: a click beside its "Play" button (on the menu's picture) leaves the
// menu as it is, and a click on the button starts the switch to the game.
TEST(DemoGame, TheMenuGoesOnOnlyWhenThePlayerClicksPlay)
{
    // New players: a saved game would make "Play" continue elsewhere.
    std::filesystem::remove_all("menu-beside");
    std::filesystem::remove_all("menu-play");
    const std::string beside = Tovra::Test::InputScriptArguments(
        "beside-play.txt",
        Tovra::Test::ClickLines(400.0f, Tovra::Test::kPlayButtonY, Tovra::Test::kPlayClickFrame));
    const SRunResult idle = RunDemo("--frames 120" + beside, "menu-beside");
    ASSERT_EQ(idle.m_ExitCode, 0) << idle.m_Output;
    ExpectInOrder(idle.m_Output,
                  {"Entering map demo.MainMenu", "Input script: 3 events before frame 32, pointer at 400:340",
                   "Run ended after frame 120"});
    // Only the splash's switch to the menu.
    EXPECT_EQ(CountOf(idle.m_Output, "Starting switch map"), 1u) << idle.m_Output;
    EXPECT_EQ(idle.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << idle.m_Output;

    const SRunResult played = RunDemo("--frames " + std::to_string(40 + Tovra::Test::kNewGameFrames) +
                                          Tovra::Test::StartNewGameArguments(),
                                      "menu-play");
    ASSERT_EQ(played.m_ExitCode, 0) << played.m_Output;
    ExpectInOrder(played.m_Output,
                  {"Entering map demo.MainMenu", "Input script: 3 events before frame 32, pointer at 230:340",
                   "Starting switch map", "Entering map demo.Standard.LocationA"});
    // The splash's switch, the menu's to the loading screen and the loading screen's to A, where the
    // player stays: the way on is the player's.
    EXPECT_EQ(CountOf(played.m_Output, "Starting switch map"), 3u) << played.m_Output;
}

// "Play" on a new profile asks the chapter (the player takes the house) and then the difficulty on a panel
// over the menu; the player accepts it with Enter or with its OK button, and the new game's loading screen loads the game and goes on to location A. A second
// run on the same profile folder has the game saved: "Play" goes straight on to the saved game's loading
// screen and the location the game was saved in, without asking again.
// While the chapter question or the difficulty question is up, the menu under it takes no clicks: a second
// click on Play asks nothing again (showing a shown dialog is an error line), and Enter still answers.
TEST(DemoGame, TheMenuUnderTheDifficultyQuestionTakesNoClicks)
{
    const int frame = Tovra::Test::kPlayClickFrame;
    const std::string lines =
        Tovra::Test::ClickLines(Tovra::Test::kPlayButtonX, Tovra::Test::kPlayButtonY, frame) +
        Tovra::Test::ClickLines(Tovra::Test::kPlayButtonX, Tovra::Test::kPlayButtonY, frame + 5) +
        Tovra::Test::ClickLines(Tovra::Test::kHouseChapterX, Tovra::Test::kHouseChapterY,
                                frame + Tovra::Test::kChapterClickDelay) +
        Tovra::Test::ClickLines(Tovra::Test::kPlayButtonX, Tovra::Test::kPlayButtonY, frame + 20) +
        Tovra::Test::KeyLines("Return", frame + 26);
    const std::string folder = "play-twice";
    std::filesystem::remove_all(folder);
    const SRunResult run =
        RunDemo("--frames 200" + Tovra::Test::InputScriptArguments(folder + ".txt", lines), folder);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Dialog already shown"), std::string::npos) << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "Difficulty Accepted"), 1u) << run.m_Output;
    EXPECT_NE(run.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << run.m_Output;
}

TEST(DemoGame, NewGameAsksTheDifficultyAndASavedGameGoesStraightOn)
{
    const int enterFrame = Tovra::Test::kPlayClickFrame + Tovra::Test::kDifficultyEnterDelay;
    struct SAccept
    {
        const char* m_Name;
        std::string m_Lines;
    };
    // The OK button lies at the bottom of the panel, at (452, 484) and 120 x 44 on the screen.
    const SAccept accepts[] = {
        {"enter", Tovra::Test::StartNewGameLines()},
        {"ok-button", Tovra::Test::ClickLines(Tovra::Test::kPlayButtonX, Tovra::Test::kPlayButtonY,
                                              Tovra::Test::kPlayClickFrame) +
                          Tovra::Test::ClickLines(Tovra::Test::kHouseChapterX, Tovra::Test::kHouseChapterY,
                                                  Tovra::Test::kPlayClickFrame + Tovra::Test::kChapterClickDelay) +
                          Tovra::Test::ClickLines(512.0f, 506.0f, enterFrame) + "@+60\n" +
                          Tovra::Test::PlaythroughBetween("Hall", "Library")},
    };
    for (const SAccept& accept : accepts)
    {
        SCOPED_TRACE(accept.m_Name);
        const std::string folder = std::string("play-flow-") + accept.m_Name;
        std::filesystem::remove_all(folder);
        // Accepting with Enter is how every new game starts: that first run is the shared one.
        const bool shared = accept.m_Lines == Tovra::Test::StartNewGameLines();
        const SRunResult first =
            shared ? NewGameRun()
                   : RunDemo("--frames " + std::to_string(Tovra::Test::FramesOf(accept.m_Lines).m_LastFrame + 40) +
                                 Tovra::Test::InputScriptArguments(folder + ".txt", accept.m_Lines),
                             folder);
        if (shared)
            CopyNewGameUserData(folder);
        ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
        ExpectInOrder(first.m_Output,
                      {"Entering map demo.MainMenu", "Playing mechanics sound Button_Click",
                       "Difficulty Accepted", "Difficulty Hide", "Difficulty Hiden",
                       "PlayGameAction switching to map: demo.NewGameLoading", "Starting switch map",
                       "Entering map demo.NewGameLoading", "Starting switch map", "Load saves",
                       "Entering map demo.Standard.LocationA", "Switch done!"});
        // The question waited for the player: nothing switched between the click and the answer.
        const size_t asked = first.m_Output.find("Playing mechanics sound Button_Click");
        const size_t answered = first.m_Output.find("Difficulty Accepted");
        EXPECT_EQ(first.m_Output.substr(asked, answered - asked).find("Starting switch map"),
                  std::string::npos);
        EXPECT_EQ(CountOf(first.m_Output, "Difficulty Accepted"), 1u) << first.m_Output;

        const SRunResult second = RunDemo("--frames 120" + Tovra::Test::StartNewGameArguments(), folder);
        ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
        ExpectInOrder(second.m_Output,
                      {"Entering map demo.MainMenu", "PlayGameAction switching to map: demo.SavedGameLoading",
                       "Entering map demo.SavedGameLoading", "Load saves",
                       "Entering map demo.Standard.LocationB", "Switch done!"});
        EXPECT_EQ(second.m_Output.find("Difficulty "), std::string::npos) << second.m_Output;
        EXPECT_EQ(second.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos)
            << second.m_Output;
    }
}
