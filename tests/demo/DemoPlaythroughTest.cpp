// The demo played through as a person plays it: the playthrough script (tests/data/demo/playthrough.input)
// clicks its way from the main menu's Play through every place of the game to the harbour, where the
// matchbox lights the lantern and "The End" finishes the game; the extras' gallery then shows the picture the
// ending unlocked, and Quit on the main menu closes the game. The runs check the log at each step and the
// player's files at the end, go on from a save made half way, stop and continue at the script's four stops
// with the same outcome as without, play the way a stuck player does (skipping the minigames, asking for
// hints), stay 900 frames in each place without an error line, and on the hardware renderer photograph the
// key moments, each picture showing its place's own art.


#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DemoDriver.h"
#include "tests/support/DemoShot.h"

namespace Tovra::Test
{
namespace
{
// Each expected text must appear after the one before it; the message names the first missing one.
::testing::AssertionResult InOrder(const std::string& output, const std::vector<std::string>& texts)
{
    const std::string missing = FirstMissingInOrder(output, texts);
    if (!missing.empty())
        return ::testing::AssertionFailure() << "missing, or out of order: " << missing;
    return ::testing::AssertionSuccess();
}

// The error lines of a run but the timing figures the engine logs at error level ("Save time = 3 ms !").
std::vector<std::string> ErrorLines(const std::string& output)
{
    std::vector<std::string> errors;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.find("]:E:") != std::string::npos && line.find(" time = ") == std::string::npos)
            errors.push_back(line);
    }
    return errors;
}

// The player's files a run left in its user-data folder, by their path below the game's folder, with what
// changes from run to run taken out: the time played (and the profile's hash of it), the times an
// achievement's steps were taken, the identifier a new installation draws for itself, and the backups,
// which are copies.
std::map<std::string, std::string> PlayerFiles(const std::string& userData)
{
    std::map<std::string, std::string> files;
    const std::filesystem::path game = std::filesystem::absolute(userData) / "Tovra" / "Tovra Demo";
    if (!std::filesystem::exists(game))
        return files;
    // Line by line: a regular expression over a whole save file backtracks for minutes under the sanitizers.
    const auto varies = [](const std::string& line)
    {
        for (const char* marker : {"PlayedTime_", "<Hash>", "Start Time Vector", "Global_User_ID"})
            if (line.find(marker) != std::string::npos)
                return true;
        return false;
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game))
    {
        const std::string name = std::filesystem::relative(entry.path(), game).string();
        if (!entry.is_regular_file() || name.find("_bak.") != std::string::npos ||
            entry.path().extension() == ".bak")
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string kept;
        for (std::string line; std::getline(file, line);)
        {
            if (!varies(line))
                kept += line + "\n";
        }
        files[name] = kept;
    }
    return files;
}

// The script with the steps put in right after the mark of the place.
std::string WithStepsAt(const std::string& script, const std::string& place, const std::string& steps)
{
    const std::string mark = "# == " + place + "\n";
    const size_t at = script.find(mark);
    if (at == std::string::npos)
    {
        ADD_FAILURE() << "no place " << place;
        return script;
    }
    return script.substr(0, at + mark.size()) + steps + script.substr(at + mark.size());
}

// The script with the steps put in right before its line that begins with the text.
std::string WithStepsBefore(const std::string& script, const std::string& line, const std::string& steps)
{
    const size_t at = script.find("\n" + line);
    if (at == std::string::npos)
    {
        ADD_FAILURE() << "no line " << line;
        return script;
    }
    return script.substr(0, at + 1) + steps + script.substr(at + 1);
}

// The script with its steps from the line that begins with `from` up to the line that begins with `to` (not
// included) put aside for the steps given.
std::string WithStepsReplacing(const std::string& script, const std::string& from, const std::string& to,
                               const std::string& steps)
{
    const size_t at = script.find("\n" + from);
    const size_t end = at == std::string::npos ? at : script.find("\n" + to, at + 1);
    if (end == std::string::npos)
    {
        ADD_FAILURE() << "no steps from " << from << " to " << to;
        return script;
    }
    return script.substr(0, at + 1) + steps + script.substr(end + 1);
}

// The places a script visits, each as the log line its entering writes.
std::vector<std::string> EnteringLines(const std::string& script)
{
    std::vector<std::string> lines;
    for (const auto& [place, frame] : FramesOf(script).m_Places)
    {
        const auto node = PlaceNodes().find(place);
        if (node != PlaceNodes().end())
            lines.push_back("Entering map " + node->second);
        else
            ADD_FAILURE() << "the script marks a place this test does not know: " << place;
    }
    return lines;
}

// The driver's clock (seconds) on the line of the first logged `text`, -1 when there is none: a line begins
// "[  m:ss.cc]".
double LoggedAt(const std::string& output, const std::string& text)
{
    const size_t at = output.find(text);
    if (at == std::string::npos)
        return -1.0;
    const size_t line = output.rfind('\n', at);
    const size_t open = output.find('[', line == std::string::npos ? 0 : line);
    const size_t colon = output.find(':', open);
    if (open == std::string::npos || colon == std::string::npos || colon > at)
        return -1.0;
    return std::stod(output.substr(open + 1, colon - open - 1)) * 60.0 + std::stod(output.substr(colon + 1));
}

// A run of the script on the null renderer, with frames enough past its end that a game which did not quit
// would show it.
SDriverRun Play(const std::string& name, const std::string& script, const std::string& userData, bool fresh)
{
    const int frames = FramesOf(script).m_LastFrame + 300;
    return RunDemoDriver("--frames " + std::to_string(frames) + InputScriptArguments(name + ".input", script),
                         std::string(), userData, fresh);
}

// The same run started on another thread: runs of separate players' folders go side by side, each process on
// a core of its own.
std::future<SDriverRun> PlayBeside(const std::string& name, const std::string& script, const std::string& userData,
                                   bool fresh)
{
    return std::async(std::launch::async, [=] { return Play(name, script, userData, fresh); });
}

TEST(DemoPlaythrough, ANewPlayerClicksThroughEveryPlaceAndQuitsFromTheMenu)
{
    const std::string script = PlaythroughScript();
    ASSERT_FALSE(script.empty()) << "no playthrough script";
    const SDriverRun run = PlayTheWholeGameOnce("playthrough-new");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;

    // A new player is asked the difficulty once; every place comes in the script's order, each entered by a
    // click (the console's cheats are never used).
    EXPECT_EQ(CountOf(run.m_Output, "Difficulty Accepted"), 1u) << run.m_Output;
    std::vector<std::string> expected = EnteringLines(script);
    expected.insert(expected.begin(), "Entering map demo.MainMenu");
    EXPECT_TRUE(InOrder(run.m_Output, expected)) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Console command: map"), std::string::npos);
    // In the hall the player asks for a hint: it points at the running clock, whose rod steps its hands a
    // notch and whose hands, dragged round to twelve, then set it (the minigame is won, not skipped), before
    // the lever.
    EXPECT_TRUE(InOrder(run.m_Output, {"Entering map demo.Standard.LocationA", "Found Hint On Minigame: MG1",
                                       "hall clock hands moved",
                                       "MG1 OnFinished: the hall clock is set", "ShowDialog: WellDoneDialog",
                                       "HideDialog: WellDoneDialog", "lever pulled"}))
        << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Skipping MG MG1"), std::string::npos) << run.m_Output;
    // The in-game menu came up twice (Escape and the Menu button in the house); going to the main menu saved
    // the game, and Play then took the saved game on without asking again.
    EXPECT_EQ(CountOf(run.m_Output, ":I:1: ShowInGameMenu"), 2u) << run.m_Output;
    EXPECT_TRUE(InOrder(run.m_Output, {"Entering map demo.Standard.Study", "SAVE GAME", "Entering map demo.MainMenu",
                                       "Entering map demo.SavedGameLoading", "Entering map demo.Standard.LocationB"}))
        << run.m_Output;
    // Quit closed the game the normal way at its click, long before the frames ran out.
    EXPECT_NE(run.m_Output.find("Run ended after frame " + std::to_string(FramesOf(script).m_LastFrame)),
              std::string::npos)
        << run.m_Output;
    EXPECT_NE(run.m_Output.find("Finalizing renderer..."), std::string::npos);
    EXPECT_EQ(ErrorLines(run.m_Output), std::vector<std::string>{});
    // The ending: the matchbox lit the lantern, "The End" said so, and its OK finished the game (no save is
    // made after it, the "Finished" achievement completes) and went back to the main menu.
    EXPECT_TRUE(InOrder(run.m_Output, {"Entering map demo.Standard.Harbour", "Good Use \"Matchbox\" Item",
                                       "ShowDialog: EndDialog", "HideDialog: EndDialog", "GameContent: GameFinished",
                                       "Game completed, skip save game", "Achievement \"Finished\": Pending -> Completed",
                                       "Entering map demo.MainMenu"}))
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "ShowDialog: EndDialog"), 1u);
    // In the hall the diary, opened at its objectives, shows the task's tutorial, which goes with a click on
    // the task, before the lever is pulled.
    EXPECT_TRUE(InOrder(run.m_Output, {"Entering map demo.Standard.LocationA", "Playing mechanics sound Diary open",
                                       "tutorial: your task in the diary", "tutorial: the task is read",
                                       "Playing mechanics sound Diary close", "lever pulled"}))
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "tutorial: your task in the diary"), 1u) << run.m_Output;
    // The gallery's tutorial arrow shows on its first visit and goes with the bell.
    EXPECT_TRUE(InOrder(run.m_Output, {"Entering map demo.Standard.Gallery", "tutorial: ring the bell", "bell rung",
                                       "tutorial: the bell is rung", "Entering map demo.Standard.LocationA"}))
        << run.m_Output;
    // His talk done, the butler walks back to his place by the arch before the bell is rung again.
    EXPECT_TRUE(InOrder(run.m_Output, {"Entering map demo.Standard.Gallery", "butler at the door", "butler chat ended",
                                       "butler back by the arch", "bell rung", "butler at the door"}))
        << run.m_Output;
    // Between the lantern and "The End" the ferry's cut-scene plays to its end: the ferry moors, grandfather
    // steps ashore.
    EXPECT_TRUE(InOrder(run.m_Output, {"Good Use \"Matchbox\" Item", "ending: the ferry comes in",
                                       "ending: the ferry is in", "ShowDialog: EndDialog"}))
        << run.m_Output;
    EXPECT_EQ(run.m_Output.find("ending: skipped"), std::string::npos);
    // Back on the main menu, before Quit, the player reads About and closes it; no link leaves the game.
    EXPECT_TRUE(InOrder(run.m_Output,
                        {"Entering map demo.MainMenu", "About The Clockmaker's Lantern: ",
                         "FPShowMessageBoxAction::Callback Closed MessageBox", "Finalizing renderer..."}))
        << run.m_Output;
    EXPECT_EQ(run.m_Output.find("tovra-run: would open"), std::string::npos) << run.m_Output;
    // Up the lighthouse's tower each puzzle is solved in its turn by the player's own drags and clicks: the
    // clock room's back plate, chime, music box and weight's ball track, the observatory's ball rack, code
    // machine, star pictures, mirror board, magic square, lens, map strips, map and the little door's portal,
    // the clock room's dial and the hands' gear train, and at the top the lamp room's pane (its clicks follow
    // its deal, which DemoLampRoomTest reads), its floor of lamps and the burner plate.
    EXPECT_TRUE(InOrder(run.m_Output, {"Entering map demo.Bonus.ClockRoom",
                                       "BackPlate OnFinished",
                                       "Chime OnFinished",
                                       "MusicBoxTune OnFinished",
                                       "WeightTrack OnFinished",
                                       "Entering map demo.Bonus.Observatory",
                                       "BallRack OnFinished",
                                       "TypeMachineGame OnFinished",
                                       "StarPictures OnFinished",
                                       "MirrorBoard OnFinished",
                                       "LensSquare OnFinished",
                                       "LensJigsaw OnFinished",
                                       "StarStrips OnFinished",
                                       "StarMap OnFinished",
                                       "DoorTrain OnFinished",
                                       "PortalGame OnFinished",
                                       "Entering map demo.Bonus.ClockRoom",
                                       "Dial OnFinished",
                                       "HandsTrain OnFinished",
                                       "Entering map demo.Bonus.LampRoom",
                                       "StainedPane OnFinished",
                                       "FloorLamps OnFinished",
                                       "BurnerBall OnEndReached",
                                       "BurnerPlate OnFinished"}))
        << run.m_Output;
    // Then the paint table's four pours give the lamp its purple glass, the four cells found in the room
    // light the battery shelf's links, whose spark wakes the lamp's wiring, the wiring turns the lamp and its
    // door opens on its grille, whose riddle answered lets the player out onto the outer gallery, whose
    // porthole's rings are turned by drags, whose telescope swung out to sea finds the ferry, and whose storm
    // lantern's dials, lit for her, turn by clicks; down in the foot the trap door's sickles are turned by
    // drags once the key from the gallery's invitation case has opened its padlock, and in the cellar below
    // three clicked fuses light the bulb, five fuses dragged into the pump's rack drain the water, the
    // strongbox's log is read, two pressed buttons light the wall lamps, two turns of the gear bring the drum
    // to the keeper's name and the pipes send the oil up to the lamp; back up the tower, the lamp's aiming
    // board lights it, and the chapter's ending plays.
    EXPECT_TRUE(InOrder(run.m_Output, {"BurnerPlate OnFinished",
                                       "PaintTable StageFinished",
                                       "PaintTable OnFinished",
                                       "BatteryShelf OnFinished",
                                       "LampWiring OnFinished",
                                       "DoorPuzzle OnFinished",
                                       "GalleryDoor opened",
                                       "DoorRiddle OnFinished",
                                       "Entering map demo.Bonus.OuterGallery",
                                       "Porthole OnFinished",
                                       "TelescopeView OnFinished",
                                       "StormLantern OnFinished",
                                       "InvitationCard OnFinished",
                                       "FishGame OnFinished",
                                       "FishPlateLock OnFinished",
                                       "Entering map demo.Bonus.Lighthouse",
                                       "foot: the gallery's key opens the trap door's padlock",
                                       "TrapDoorGame OnSickleInserted",
                                       "TrapDoorGame OnSickleInserted",
                                       "TrapDoorGame OnFinished",
                                       "Entering map demo.Bonus.LighthouseCellar",
                                       "LampCable OnPowerTurnedOn",
                                       "FuseCircuit OnFinished",
                                       "FuseRackGame OnFinished",
                                       "LogBook OnUse",
                                       "LightBoard OnFinished",
                                       "DrumGears OnFinished",
                                       "ValveBank OnFinished",
                                       "PipeTank OnFinished",
                                       "Entering map demo.Bonus.Lighthouse",
                                       "Entering map demo.Bonus.LampRoom",
                                       "LampBeams OnFinished",
                                       "lighthouse ending: the light shines out",
                                       "lighthouse ending: the ferry is home",
                                       "ShowDialog: LighthouseEndDialog",
                                       "lighthouse ending: grandfather's invitation is read"}))
        << run.m_Output;
    for (const char* skipped :
         {"Skipping MG PaintTable", "Skipping MG LampWiring", "Skipping MG Porthole",
          "Skipping MG TelescopeView", "Skipping MG StormLantern", "Skipping MG FishPlateLock",
          "Skipping MG TrapDoorGame", "Skipping MG FuseCircuit", "Skipping MG FuseRackGame",
          "Skipping MG LightBoard", "Skipping MG DrumGears", "Skipping MG ValveBank",
          "Skipping MG PortalGame", "Skipping MG WeightTrack", "Skipping MG HandsTrain",
          "Skipping MG DoorTrain", "Skipping MG DoorPuzzle"})
        EXPECT_EQ(run.m_Output.find(skipped), std::string::npos) << skipped;
    EXPECT_EQ(ProfileValue("playthrough-new", "Extras_Enabled"), "1") << "the ending opened the extras";
    EXPECT_EQ(ProfileValue("playthrough-new", "CE_Contetnt_Enabled"), "1") << "and the bonus chapter";
    EXPECT_EQ(ProfileValue("playthrough-new", "Progress_SE"), "1");
    // The finished game's saves went with the ending, and the lighthouse's, in files of its own, with the
    // chapter's end: its notice's OK finished it as the house's did and went back to the main menu.
    EXPECT_TRUE(
        InOrder(run.m_Output, {"Game completed, skip save game", "Entering map demo.Bonus.Lighthouse",
                               "ShowDialog: LighthouseEndDialog", "HideDialog: LighthouseEndDialog",
                               "GameContent: GameFinished", "Game completed, skip save game",
                               "Entering map demo.MainMenu"}))
        << run.m_Output;
    EXPECT_EQ(CountOf(run.m_Output, "GameContent: GameFinished"), 2u) << "the house and the lighthouse";
    EXPECT_EQ(run.m_Output.find("lighthouse ending: skipped"), std::string::npos);
    // The library's storm intro plays between the cinema's black bars on the first visit alone, and no other
    // place shows them (the workshop's bell once left them on screen for seconds) but the ferry's coming in at
    // the ending and the lighthouse's ending; the desk scene's and the shelf scene's last finds make the HUD
    // inert for the way back to the study, the attic heap's for the way back to the attic, the workshop bench's
    // for the way back to the workshop, the tea chest's for the way back to the cottage, the garden scene's for
    // the way back to the courtyard, the attic search's final key while it flies, and the lighthouse's ending
    // while it plays.
    EXPECT_EQ(CountOf(run.m_Output, ": Hud is NOT active."), 10u) << run.m_Output;
    // None of the warnings a run of the whole game used to give: a cursor without its object at each start
    // and switch, a dialog closed at each switch with none open.
    for (const char* warning : {"Failed to set cursor, cursor object is empty", "No dialog to close", "suize"})
        EXPECT_EQ(run.m_Output.find(warning), std::string::npos) << warning;
}

// The halves as the test of the places' quiet moments plays them, the player staying 900 frames in each
// place: the first half's run, and the second half's from the save it makes, are runs that the tests of the
// half-way save look at too.
std::string FirstHalfStaying()
{
    return StayingAtEachPlace(PlaythroughFirstHalf(), 900);
}

std::string SecondHalfStaying()
{
    return StayingAtEachPlace(PlaythroughSecondHalf(), 900);
}

// The first half ends at the main menu with the game saved, and a run may stop there: the next run's Play
// goes on from that save, in the place it was made, and plays the second half to the end.
TEST(DemoPlaythrough, ASaveMadeHalfWayPlaysOnToTheEnd)
{
    const std::string first = FirstHalfStaying();
    const std::string second = SecondHalfStaying();
    ASSERT_FALSE(PlaythroughFirstHalf().empty());
    ASSERT_FALSE(PlaythroughSecondHalf().empty());
    const SDriverRun before = PlayOnceFromTheStart(first, std::string(), "playthrough-halves");
    ASSERT_EQ(before.m_ExitCode, 0) << before.m_Output;
    EXPECT_TRUE(InOrder(before.m_Output, EnteringLines(first))) << before.m_Output;

    const SDriverRun after = PlayOnceGoingOn(first, second, "playthrough-halves");
    ASSERT_EQ(after.m_ExitCode, 0) << after.m_Output;
    EXPECT_EQ(after.m_Output.find("Difficulty "), std::string::npos) << "a saved game asks nothing";
    std::vector<std::string> expected = EnteringLines(second);
    expected.insert(expected.begin(), "Entering map demo.SavedGameLoading");
    EXPECT_TRUE(InOrder(after.m_Output, expected)) << after.m_Output;
    EXPECT_EQ(after.m_Output.find("Entering map demo.Standard.LocationA"), std::string::npos) << after.m_Output;
    EXPECT_NE(after.m_Output.find("Run ended after frame " + std::to_string(FramesOf(second).m_LastFrame)),
              std::string::npos)
        << after.m_Output;
    EXPECT_EQ(ErrorLines(after.m_Output), std::vector<std::string>{});
}

// A player who saves and quits at each of the script's fifteen stops (six in the house, nine in the
// lighthouse, which Play's chapter question continues by the lighthouse's card; ten of those in a minigame
// half solved, boards of each kind: the keeper's cards and the portrait wall's faces, the floor rose's and
// the clock face's grids, the fuse box's and the switchboard's cables, the bookshelf's and the puzzle box's
// sliders, the porthole's rings and the keeper's ladder, one rung lashed; the fuse box's with the attic's
// search begun) and continues each time
// with Play reaches the same endings as one who plays straight through, and leaves the same files: the same
// profile (the extras and the bonus chapter open), the same achievements, and no saved game of either
// chapter (a saved game's bytes hold the time it was played, so only its being there would be compared). A
// board dealt again, or left closed, by the load would leave the moves after its stop unplayable and the
// lighthouse unfinished.
TEST(DemoPlaythrough, StoppingAtThreePointsAndContinuingEndsAsPlayingStraightThrough)
{
    const std::vector<std::string> pieces = PlaythroughPieces();
    ASSERT_EQ(pieces.size(), 16u) << "six stops in the house and nine in the lighthouse";
    std::future<SDriverRun> straightRun =
        std::async(std::launch::async, [] { return PlayTheWholeGameOnce("playthrough-straight"); });
    std::string played;
    for (size_t index = 0; index < pieces.size(); ++index)
    {
        SCOPED_TRACE("piece " + std::to_string(index));
        const bool last = index + 1 == pieces.size();
        const EChapter chapter = ChapterAtEndOf(played);
        played += pieces[index];
        const std::string script = (index == 0 ? std::string() : ContinueLines(chapter)) + pieces[index] +
                                   (last ? std::string() : SaveAndQuitLines());
        const SDriverRun run = Play("piece-" + std::to_string(index), script, "playthrough-stops", index == 0);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        std::vector<std::string> expected = EnteringLines(script);
        if (index > 0)
        {
            // Play went on from the save of the chapter it stopped in, where it was made, asking nothing.
            expected.insert(expected.begin(), chapter == EChapter::Lighthouse
                                                  ? "Entering map demo.BonusChapterLoading"
                                                  : "Entering map demo.SavedGameLoading");
            EXPECT_EQ(run.m_Output.find("Difficulty "), std::string::npos);
            EXPECT_EQ(run.m_Output.find("Entering map demo.NewGameLoading"), std::string::npos);
        }
        if (!last)
            expected.insert(expected.end(), {"SAVE GAME", "Entering map demo.MainMenu"});
        EXPECT_TRUE(InOrder(run.m_Output, expected)) << run.m_Output;
        EXPECT_NE(run.m_Output.find("Run ended after frame " + std::to_string(FramesOf(script).m_LastFrame)),
                  std::string::npos)
            << "the main menu's Quit closed the game at its click\n"
            << run.m_Output;
        EXPECT_EQ(ErrorLines(run.m_Output), std::vector<std::string>{});
        if (pieces[index].find("# == Main menu again\n") != std::string::npos)
            EXPECT_NE(run.m_Output.find("GameContent: GameFinished"), std::string::npos) << run.m_Output;
        if (last)
            EXPECT_NE(run.m_Output.find("GameContent: GameFinished"), std::string::npos) << "the lighthouse's ending\n"
                                                                                         << run.m_Output;
        if (index == 2)
        {
            // Continued in the gallery before the bell: the bell sends the butler to the door, where he talks
            // through his three states as in a game played without a break.
            EXPECT_TRUE(InOrder(run.m_Output, {"Entering map demo.Standard.Gallery", "butler at the door",
                                               "butler: greeting", "butler: whereabouts", "butler: clue",
                                               "butler chat ended", "butler: greeting", "butler chat ended"}))
                << run.m_Output;
        }
    }
    const SDriverRun straight = straightRun.get();
    ASSERT_EQ(straight.m_ExitCode, 0) << straight.m_Output;
    const std::map<std::string, std::string> expected = PlayerFiles("playthrough-straight");
    const std::map<std::string, std::string> stopped = PlayerFiles("playthrough-stops");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ProfileValue("playthrough-straight", "Extras_Enabled"), "1");
    for (const auto& [name, text] : expected)
    {
        const auto other = stopped.find(name);
        ASSERT_NE(other, stopped.end()) << name;
        EXPECT_EQ(other->second, text) << name;
        EXPECT_EQ(name.find("/Save"), std::string::npos) << "both chapters finished, their saves gone: " << name;
    }
    EXPECT_EQ(stopped.size(), expected.size());
}

// A stuck player uses what the game offers one: the HUD's skip on the minigames, the hall clock once its skip
// time has filled the bar (yes to the question, then OK to "Well done"), the hall's wall safe, the library's
// bookcase, the study's bookshelf (its diary page closed again with a click), the attic's treasure map and
// sewing tray, the workshop's bench labyrinth, chest padlock and lamp switch, and the hint button. In the
// hall the hint (the clock skipped) points at the desk's close-up and the button recharges, so that a click
// on it a few seconds on, once the desk's drawer is open, does nothing; in the desk's scene, stuck on its
// last find, the recharged button points at the fountain pen and recharges again. The attic's heap it searches
// by hand, not as tiles. The rest of the way is the same; at the ending the player skips the ferry's cut-scene with the HUD's skip button, and the lighthouse's
// at its end.
TEST(DemoPlaythrough, AStuckPlayerSkipsTheMinigamesAsksForHintsAndStillReachesTheEnding)
{
    // The HUD's skip button (120 x 44 at 890, 20), the skip question's OK, "Well done"'s OK and the hint
    // button (68 x 68 at 946, 626).
    const std::string hint = ClickAfter(980.0f, 660.0f, 20);
    // The hall clock and the bookcase hold the skip until their bars have filled, ten seconds on "Casual".
    const std::string hall = ClickAfter(950.0f, 42.0f, 620) + ClickAfter(432.0f, 458.0f, 30) +
                             ClickAfter(512.0f, 458.0f, 60) + "@+30\n";
    const std::string library = ClickAfter(950.0f, 42.0f, 660) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n";
    // Two thirds of a second on: the button's input, and where the hint's sparkle (a copy of the HUD's
    // template, under the HUD) stands.
    const std::string desk =
        hint + "@+40\n" +
        ConsoleAfter({"cd \"3735928559:80:0:0:0:0:0:0:0:0:1\"", "getp \"No Input\"", "cd ..",
                      "cd HintTempObjectsParent", "cd HintSparkleScenario", "cd HintSparkle",
                      "getp Transformation Position", "getp \"|General|Graphics.Visible\""});
    // At the ending the HUD's cut-scene skip button (120 x 44 at 890, 8) a second into the ferry's coming in.
    const std::string ending = ClickAfter(950.0f, 30.0f, 60);
    // The house's three mechanisms are skipped too: each is started by a click on it, and once its skip time
    // has filled the bar the skip button asks and OK skips it; the player's own moves on it are left out.
    const auto skipped = [](float x, float y, int settle)
    {
        return ClickAfter(x, y, 10) + ClickAfter(950.0f, 42.0f, 200) + ClickAfter(432.0f, 458.0f, 30) + "@+" +
               std::to_string(settle) + "\n";
    };
    std::string script = WithStepsBefore(
        WithStepsBefore(WithStepsAt(WithStepsAt(PlaythroughScript(), "Hall", hall), "Library", library),
                        "# The last of them, the fountain pen", desk),
        "@+225\n# screenshot ferry", ending);
    script = WithStepsBefore(script, "# The big door is shut, and the lever", hint + "@+30\n");
    // The clock skipped, the player's rod and drags on its hands are left out.
    script = WithStepsReplacing(script, "# The clock stands stopped at twenty to ten",
                                "# On the table lies a note", "\n");
    script =
        WithStepsReplacing(script, "@+10 mouse_move 280 470", "# The player pulls the lever in the open safe",
                           skipped(280.0f, 470.0f, 60) + "\n");
    // The study's bookshelf runs from the first visit: no click starts it. Skipped, the diary opens on the key
    // book's page, and a click on the page closes it.
    script = WithStepsReplacing(script, "# Grandfather's bookshelf", "# A gold coin",
                                ClickAfter(950.0f, 42.0f, 200) + ClickAfter(432.0f, 458.0f, 30) +
                                    ClickAfter(850.0f, 450.0f, 120) + "@+30\n\n");
    // The attic's treasure map: its roll clicked open, then skipped; the boot stands on the X at once.
    script = WithStepsReplacing(script, "@+30 mouse_move 440 500", "# A mouse sits on the iron key",
                                skipped(440.0f, 500.0f, 90) + "\n");
    script = WithStepsReplacing(script, "@+30 mouse_move 80 510", "@+60 mouse_move 216 628",
                                skipped(80.0f, 510.0f, 90));
    script = WithStepsReplacing(script, "@+20 mouse_move 319 320", "@+30 mouse_move 600 250",
                                skipped(319.0f, 320.0f, 60));
    // The attic heap searched by hand rather than as its tiles: a click on each thing, the boot last.
    constexpr float kHeapThings[][2] = {{157, 399}, {649, 332}, {477, 483}, {845, 234}, {313, 277}, {751, 511},
                                        {562, 193}, {934, 456}, {396, 442}, {245, 179}, {696, 436}, {85, 530}};
    std::string heap;
    for (const auto& thing : kHeapThings)
        heap += ClickAfter(thing[0], thing[1], 20);
    script = WithStepsReplacing(script, "# In the heap's right corner", "# == Attic from the heap", heap + "@+180\n");
    // The chest's padlock, shown by its key, and the cellar lamp's switch panel are skipped the same way.
    script = WithStepsReplacing(script, "@+10 mouse_move 594 476", "@+120 mouse_move 226 614",
                                ClickAfter(950.0f, 42.0f, 200) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n");
    script = WithStepsReplacing(script, "@+10 mouse_move 310 480", "# The player pulls the cellar door's lever",
                                skipped(310.0f, 480.0f, 90) + "\n");
    // In the lighthouse's cellar the oil tank's valve bank is skipped too: the valves open for the pipes as its
    // handles would open them.
    script = WithStepsReplacing(script, "# On the tank's face under the valve box",
                                "# In the bulb's light the oil tank", skipped(660.0f, 496.0f, 90) + "\n");
    // On the outer gallery grandfather's fish plate, clicked open by the playthrough, is skipped: its rings
    // turn home and the plate swings aside on the trap door's key as the knobs would have it.
    script = WithStepsReplacing(
        script, "# The middle ring lies a sixth off", "# Under the card hung a small iron key",
        ClickAfter(950.0f, 42.0f, 200) + ClickAfter(432.0f, 458.0f, 30) + "@+120\n\n");
    // The lamp room's gallery door lock, brought up by a click on the door, is skipped: the bolt draws as the
    // handle's three turns would draw it, and the door opens.
    script = WithStepsReplacing(script, "# The lamp turning, the gallery door's latch is free",
                                "# The lamp turning, the lamp room's glazed iron door",
                                skipped(485.0f, 420.0f, 90) + "\n");
    // At the lighthouse's end the player skips its cut-scene the same way, a second into the light's shining
    // out.
    script = WithStepsBefore(script, "@+240\n# screenshot lighthouse-ending", ending);
    const SDriverRun run = Play("stuck", script, "playthrough-stuck", true);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_TRUE(InOrder(out, {"Entering map demo.Standard.LocationA", "Skipping MG MG1", "ShowDialog: WellDoneDialog",
                              "Found Hint on Zoom switcher: DeskSwitcher", "Entering map demo.Standard.LocationB",
                              "Skipping MG Bookcase", "Entering map demo.Standard.Workshop"}))
        << out;
    EXPECT_TRUE(
        InOrder(out, {"Skipping MG SafeButtons", "SafeButtons OnFinished", "lever pulled", "Skipping MG Bookshelf",
                      "Bookshelf OnFinished: the key book opens the diary's fourth page",
                      "FuseBoard OnFinished: the attic lamp lights", "Skipping MG MapWalk", "MapWalk OnFinished",
                      "Skipping MG SewingTray", "SewingTray OnFinished", "Collect Item from \"Cloth\"",
                      "transfered from 'GlassInChest' , to 'LanternSlot'", "Skipping MG BenchLabyrinth",
                      "BenchLabyrinth OnFinished", "Collect Item from \"Funnel\"", "Skipping MG ChestPadlock",
                      "ChestPadlock OnFinished", "Collect Item from \"StoreKey\"", "Skipping MG IconPanelGame",
                      "IconPanel OnFinished", "Good Use \"StoreKey\"", "Good Use \"Funnel\""}))
        << out;
    EXPECT_TRUE(InOrder(out, {"Skipping MG DoorPuzzle", "DoorPuzzle OnFinished", "GalleryDoor opened",
                              "Entering map demo.Bonus.OuterGallery"}))
        << out;
    EXPECT_TRUE(InOrder(out, {"Entering map demo.Bonus.OuterGallery", "Skipping MG FishPlateLock",
                              "FishPlateLock OnFinished", "Collect Item from \"TrapKey\""}))
        << out;
    EXPECT_TRUE(InOrder(out, {"Entering map demo.Bonus.LighthouseCellar", "Skipping MG ValveBank",
                              "ValveBank OnFinished", "PipeTank OnFinished"}))
        << out;
    // The click after the drawer came while the button recharged: no hint is given until the desk's scene,
    // where the one thing left is the pen. (The searches the travel map and the glimmering make meanwhile log
    // what they find too; a hint given plays its sound.)
    const size_t libraryAt = out.find("Entering map demo.Standard.LocationB");
    const size_t deskAt = out.find("Entering map demo.Standard.StudyDesk");
    ASSERT_LT(libraryAt, deskAt) << out;
    const std::string between = out.substr(libraryAt, deskAt - libraryAt);
    EXPECT_EQ(between.find("Hint_Invoking"), std::string::npos) << between;
    EXPECT_TRUE(InOrder(out, {"Entering map demo.Standard.StudyDesk", "Found hint on Ho Item: Pen",
                              "Entering map demo.Standard.Study"}))
        << out;
    EXPECT_EQ(CountOf(out, "Playing mechanics sound Hint_Invoking"), 2u) << out;
    EXPECT_EQ(GetpValues(out, "No Input"), std::vector<std::string>{"1"}) << "the pen's hint recharges the button";
    // The sparkle shines on the pen (at 760, 200) while the hint lasts.
    EXPECT_EQ(GetpValues(out, "Position"), std::vector<std::string>{"760:200"}) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"1"}) << out;
    EXPECT_TRUE(InOrder(out, EnteringLines(script))) << out;
    EXPECT_TRUE(InOrder(out, {"ending: the ferry comes in", "ShowDialog: EndDialog", "ending: skipped",
                              "GameContent: GameFinished"}))
        << out;
    // Both endings: the lighthouse's too, its cut-scene skipped, its notice's OK finishing the chapter.
    EXPECT_TRUE(InOrder(out, {"GameContent: GameFinished", "LampBeams OnFinished",
                              "lighthouse ending: the great lamp's light goes out over the bay",
                              "ShowDialog: LighthouseEndDialog", "HideDialog: LighthouseEndDialog",
                              "GameContent: GameFinished", "Entering map demo.MainMenu"}))
        << out;
    EXPECT_EQ(CountOf(out, "lighthouse ending: skipped"), 1u) << out;
    EXPECT_NE(out.find("Run ended after frame " + std::to_string(FramesOf(script).m_LastFrame)), std::string::npos)
        << out;
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
}

// At the ending the matchbox is used up (its slot of the bar is empty again), the lantern's wick burns and the
// diary's "Light the lantern", open since the harbour was first entered, is done; a wick clicked without the
// matchbox stays cold, the objective open, and nothing ends.
TEST(DemoPlaythrough, TheMatchboxLightsTheLanternAndIsUsedUp)
{
    const std::string script = PlaythroughScript();
    const size_t end = script.find("# screenshot the-end\n");
    ASSERT_NE(end, std::string::npos);
    const std::string reads = "@+1 console cd \"3735928559:6:0:0:0:0:0:0:0:40:10\"\n@+1 console getp Item\n"
                              "@+1 console cd \"3735928559:37:0:0:0:0:0:0:0:97:1\"\n@+1 console getp Logic m_CurState\n"
                              "@+1 console cd \"3735928559:90:0:0:0:0:0:0:0:97:30\"\n@+1 console getp \"Stan zadania\"\n";
    // The wick (at 312, 250 while the lantern hangs still) clicked with an empty hand, beside.
    std::future<SDriverRun> coldRun = PlayBeside(
        "lantern-cold", PlaythroughTo("Harbour") + ClickAfter(332.0f, 280.0f, 10) + reads, "playthrough-lantern-cold", true);
    const SDriverRun lit =
        Play("lantern-lit", PlaythroughUpToLine("# screenshot the-end") + reads, "playthrough-lantern", true);
    ASSERT_EQ(lit.m_ExitCode, 0) << lit.m_Output;
    EXPECT_NE(lit.m_Output.find("getp: value of 'Item'= '0:0:0:0:0:0:0:0:0:0:0'"), std::string::npos) << lit.m_Output;
    EXPECT_NE(lit.m_Output.find("getp: value of 'Logic.m_CurState'= 'Lit'"), std::string::npos) << lit.m_Output;
    EXPECT_EQ(GetpValues(lit.m_Output, "Stan zadania"), std::vector<std::string>{"2"}) << lit.m_Output;

    const SDriverRun cold = coldRun.get();
    ASSERT_EQ(cold.m_ExitCode, 0) << cold.m_Output;
    EXPECT_EQ(cold.m_Output.find("getp: value of 'Logic.m_CurState'= 'Lit'"), std::string::npos) << cold.m_Output;
    EXPECT_EQ(cold.m_Output.find("ShowDialog: EndDialog"), std::string::npos) << cold.m_Output;
    EXPECT_EQ(GetpValues(cold.m_Output, "Stan zadania"), std::vector<std::string>{"1"}) << cold.m_Output;
}

// The lit lantern brings the night ferry in: while its cut-scene runs the cinema's bars and the HUD's skip
// button show, and the scene under it takes no click (the way back to the workshop, under the bottom bar,
// stays shut); the skip button ends it, bars and button go, and "The End" comes up as after the whole
// cut-scene.
TEST(DemoPlaythrough, TheFerrysCutSceneHoldsTheSceneUntilItsSkipButtonEndsIt)
{
    const std::string script = PlaythroughScript();
    const size_t ferry = script.find("# screenshot ferry\n");
    ASSERT_NE(ferry, std::string::npos);
    // The HUD's bars and cut-scene skip button, read while it runs and after it ends.
    const std::string reads = ConsoleAfter({"cd \"3735928559:6:0:0:0:0:0:0:0:0:103\"", "getp \"|General|Graphics\" Visible",
                                            "cd \"3735928559:6:0:0:0:0:0:0:0:99:1\"", "getp \"|General|Graphics\" Visible"});
    const std::string steps = reads + ClickAfter(512.0f, 668.0f, 10) + "@+30 console cd ..\n" +
                              ClickAfter(950.0f, 30.0f, 1) + "@+30\n" + reads + "@+30\n";
    const SDriverRun run =
        Play("ferry-skip", PlaythroughUpToLine("# screenshot ferry") + steps, "playthrough-ferry", true);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "0", "0"})) << out;
    const size_t started = out.find("ending: the ferry comes in");
    const size_t skipped = out.find("Console command: cd ..");
    ASSERT_NE(started, std::string::npos) << out;
    ASSERT_NE(skipped, std::string::npos) << out;
    ASSERT_LT(started, skipped) << out;
    const std::string running = out.substr(started, skipped - started);
    EXPECT_EQ(running.find("Entering map demo.Standard.Workshop"), std::string::npos) << running;
    EXPECT_EQ(running.find("ShowDialog: EndDialog"), std::string::npos) << "the cut-scene is not over yet\n" << running;
    // The skip plays the steps left to their ends, so "The End" comes up from the cut-scene's end, before the
    // skip's own list runs.
    EXPECT_TRUE(InOrder(out.substr(skipped), {"Hud is active.", "ShowDialog: EndDialog", "ending: skipped"})) << out;
    EXPECT_EQ(CountOf(out, "ShowDialog: EndDialog"), 1u) << out;
    EXPECT_EQ(out.find("Entering map demo.Standard.Workshop", skipped), std::string::npos) << out;
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
}

// The ferry's cut-scene covers the HUD's controls: the hint button with its charge bar, the compass, the map
// button and the harbour's arrow back to the workshop are hidden while it runs (they stood over the ending's
// picture), and back when it has ended, skipped or played out.
TEST(DemoPlaythrough, TheFerrysCutSceneHidesTheHudsControlsUntilItEnds)
{
    const std::string script = PlaythroughScript();
    const size_t ferry = script.find("# screenshot ferry\n");
    ASSERT_NE(ferry, std::string::npos);
    std::vector<std::string> commands;
    for (const char* guid : {"80:0:0:0:0:0:0:0:0:1", "80:0:0:0:0:0:0:0:0:2", "80:0:0:0:0:0:0:0:0:10",
                             "81:0:0:0:0:0:0:0:0:5", "37:0:0:0:0:0:0:0:2:1"})
    {
        commands.push_back(std::string("cd \"3735928559:") + guid + "\"");
        commands.push_back("getp \"|General|Graphics\" Visible");
    }
    const std::string reads = ConsoleAfter(commands);
    struct SCase
    {
        const char* name;
        const char* folder;
        std::string end;
    };
    const SCase cases[] = {SCase{"skipped", "skip", ClickAfter(950.0f, 30.0f, 10) + "@+30\n"},
                           SCase{"played out", "end", "@+400\n"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SDriverRun run = Play(std::string("ferry-hud-") + c.folder,
                                    PlaythroughUpToLine("# screenshot ferry") + reads + c.end + reads,
                                    std::string("playthrough-ferry-hud-") + c.folder, true);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        EXPECT_EQ(GetpValues(run.m_Output, "Visible"),
                  (std::vector<std::string>{"0", "0", "0", "0", "0", "1", "1", "1", "1", "1"}))
            << run.m_Output;
        EXPECT_EQ(ErrorLines(run.m_Output), std::vector<std::string>{});
    }
}

// Escape while the ferry comes in opens the in-game menu over the cut-scene, and the menu takes its clicks
// there (it once took none: Resume and Quit did nothing, and only a second Escape closed it). Resume closes it
// and the ferry comes in to "The End"; Quit asks, and its OK closes the game, saved, in the frame of the click.
TEST(DemoPlaythrough, TheInGameMenuOverTheFerrysCutSceneTakesItsClicks)
{
    const std::string script = PlaythroughScript();
    const size_t ferry = script.find("# screenshot ferry\n");
    ASSERT_NE(ferry, std::string::npos);
    // The menu's Resume and Quit (240 x 52 at 60, 96 and 60, 416 of the menu at 332, 119), the quit question's
    // OK (120 x 44 at 100, 172 of the question at 272, 264), each once the dialog before has faded in.
    const std::string menu = "@+10 console cd ..\n@+1 key_down Escape\nkey_up Escape\n";
    const std::string resume = menu + ClickAfter(512.0f, 241.0f, 20) + "@+400\n";
    const std::string quit = menu + ClickAfter(512.0f, 561.0f, 20) + ClickAfter(432.0f, 458.0f, 20);
    std::future<SDriverRun> resumed =
        PlayBeside("ferry-menu-resume", PlaythroughUpToLine("# screenshot ferry") + resume,
                   "playthrough-ferry-resume", true);
    const SDriverRun quitRun =
        Play("ferry-menu-quit", PlaythroughUpToLine("# screenshot ferry") + quit, "playthrough-ferry-quit", true);
    {
        SCOPED_TRACE("Resume");
        const SDriverRun run = resumed.get();
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const std::string& out = run.m_Output;
        const size_t pressed = out.find("Console command: cd ..");
        ASSERT_NE(pressed, std::string::npos) << out;
        EXPECT_EQ(out.find("ShowDialog: EndDialog"), out.find("ShowDialog: EndDialog", pressed)) << out;
        EXPECT_TRUE(InOrder(out.substr(pressed), {"ShowDialog: InGameMenu", "DialogHiden: InGameMenu",
                                                  "ending: the ferry is in", "ShowDialog: EndDialog"}))
            << out;
        EXPECT_EQ(CountOf(out.substr(pressed), "ShowDialog: InGameMenu"), 1u) << out;
        EXPECT_EQ(out.find("ending: skipped"), std::string::npos) << out;
        EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
    }
    SCOPED_TRACE("Quit");
    ASSERT_EQ(quitRun.m_ExitCode, 0) << quitRun.m_Output;
    const std::string& out = quitRun.m_Output;
    const size_t pressed = out.find("Console command: cd ..");
    ASSERT_NE(pressed, std::string::npos) << out;
    EXPECT_TRUE(
        InOrder(out.substr(pressed), {"ShowDialog: InGameMenu", "ShowDialog: QuitDialog",
                                      "HideDialog: QuitDialog", "Run ended after frame", "SAVE GAME"}))
        << out;
    // The OK closes the game at once, not the run's frames running out 300 frames (5 s of the driver's clock)
    // later.
    const double asked = LoggedAt(out, "HideDialog: QuitDialog");
    const double ended = LoggedAt(out, "Run ended after frame");
    ASSERT_GE(asked, 0.0) << out;
    EXPECT_LT(ended - asked, 1.0) << "the OK closes the game, not the run's last frame\n" << out;
    // The game closing with the cut-scene running plays it to its end on the way, as a quit there always has.
    EXPECT_GT(out.find("ShowDialog: EndDialog"), out.find("Run ended after frame")) << out;
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
}

// A player who quits while the ferry comes in, or while "The End" shows, has the game saved as it closes,
// with the ending played: the save is the harbour with the lantern burning. Continuing, the ferry does not come
// in again and "The End" comes back, so the player can finish the game (before, the continued harbour had
// nothing left to do); its OK finishes the game as at the first time, leaving no game to continue.
TEST(DemoPlaythrough, AGameQuitAtItsEndingContinuesToTheEndNotice)
{
    const std::string script = PlaythroughScript();
    struct SCase
    {
        const char* name;
        const char* mark;
        // Frames the run goes on past the mark before the player quits.
        int after;
        bool endShown;
    };
    const SCase cases[] = {SCase{"during the ferry", "# screenshot ferry\n", 1, false},
                           SCase{"at the end", "# screenshot the-end\n", 30, true}};
    const std::string reads = ConsoleAfter({"cd \"3735928559:37:0:0:0:0:0:0:0:99:20\"", "getp \"Already played\""});
    // Play takes the saved game on; no key is pressed, which "The End" would take for its OK.
    const std::string finish =
        "@+30\n" + ClickAfter(kPlayButtonX, kPlayButtonY, 1) + "@+90\n" + reads + ClickAfter(512.0f, 492.0f, 30) + "@+60\n";
    // Each case quits and continues in a players' folder of its own, the two cases side by side.
    const auto userDataOf = [](const SCase& c) { return std::string("playthrough-quit-") + (c.endShown ? "end" : "ferry"); };
    struct SQuitAndContinue
    {
        SDriverRun m_Quit;
        // Whether the quit left its save behind, before the continued game took it on.
        bool m_Saved = false;
        SDriverRun m_Again;
    };
    std::future<SQuitAndContinue> runs[std::size(cases)];
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const SCase& c = cases[index];
        const size_t mark = script.find(c.mark);
        ASSERT_NE(mark, std::string::npos);
        const std::string upTo = PlaythroughUpToLine(c.mark) + "@+" + std::to_string(c.after) + " console cd ..\n";
        runs[index] = std::async(
            std::launch::async,
            [upTo, finish, userData = userDataOf(c), name = std::string(c.endShown ? "end" : "ferry")]
            {
                // The frames run out right there: the game closes as when its window is closed.
                SQuitAndContinue run;
                run.m_Quit = RunDemoDriver("--frames " + std::to_string(FramesOf(upTo).m_LastFrame) +
                                               InputScriptArguments("quit-ending-" + name + ".input", upTo),
                                           std::string(), userData, true);
                if (run.m_Quit.m_ExitCode != 0)
                    return run;
                run.m_Saved = PlayerFiles(userData).count("CE/profile/Save_01.nlo") == 1;
                run.m_Again = Play("continue-ending-" + name, finish, userData, false);
                return run;
            });
    }
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const SCase& c = cases[index];
        SCOPED_TRACE(c.name);
        const std::string userData = userDataOf(c);
        const SQuitAndContinue run = runs[index].get();
        const SDriverRun& quit = run.m_Quit;
        const SDriverRun& again = run.m_Again;
        ASSERT_EQ(quit.m_ExitCode, 0) << quit.m_Output;
        const std::string& out = quit.m_Output;
        const size_t closing = out.find("Run ended after frame");
        ASSERT_NE(closing, std::string::npos) << out;
        EXPECT_EQ(out.find("ShowDialog: EndDialog") < closing, c.endShown) << out;
        EXPECT_TRUE(InOrder(out.substr(closing), {"SAVE GAME"})) << out;
        EXPECT_EQ(out.find("GameContent: GameFinished"), std::string::npos) << out;
        EXPECT_TRUE(run.m_Saved);
        ASSERT_EQ(again.m_ExitCode, 0) << again.m_Output;
        const std::string& on = again.m_Output;
        EXPECT_TRUE(InOrder(on, {"Entering map demo.SavedGameLoading", "Entering map demo.Standard.Harbour",
                                 "ShowDialog: EndDialog", "HideDialog: EndDialog", "GameContent: GameFinished",
                                 "Game completed, skip save game", "Entering map demo.MainMenu"}))
            << on;
        EXPECT_EQ(GetpValues(on, "Already played"), (std::vector<std::string>{"1"})) << on;
        EXPECT_EQ(on.find("ending: the ferry comes in"), std::string::npos) << "not played again\n" << on;
        EXPECT_EQ(ProfileValue(userData, "GameStarted_SE"), "0") << "no game to continue";
        for (const auto& [name, text] : PlayerFiles(userData))
            EXPECT_EQ(name.find("save"), std::string::npos) << "the finished game's saves are gone: " << name;
        EXPECT_EQ(ErrorLines(on), std::vector<std::string>{});
    }
}

// On the player's first visit to the gallery a tutorial's arrow points at the bell under "Ring the bell"; it
// lets the room be dragged, goes once the bell is rung, and is not shown again when the player comes back.
TEST(DemoPlaythrough, TheGallerysBellTutorialShowsOnTheFirstVisitAndGoesWithTheBell)
{
    // The tutorial and its arrow, read in the gallery.
    const std::string reads = ConsoleAfter({"cd \"3735928559:39:0:0:0:0:0:0:0:99:1\"", "getp \"|General|Graphics\" Visible",
                                            "cd \"3735928559:39:0:0:0:0:0:0:0:99:4\"", "getp \"|General|Graphics\" Width"});
    // Back through the archway from the hall the gallery was left for.
    const std::string again = ClickAfter(120.0f, 430.0f, 10) + "@+90\n" + reads;
    std::string script = WithStepsAt(PlaythroughScript(), "Gallery", "@+30\n" + reads);
    script = WithStepsAt(script, "Hall from the gallery", again);
    const size_t cut = script.find("# == Library by the map");
    ASSERT_NE(cut, std::string::npos);
    // The bell's click ends it: read once the fade is over, before the way back to the hall.
    script = WithStepsBefore(script.substr(0, cut), "# Back to the hall by the arrow at the bottom.", reads);
    const SDriverRun run = Play("bell-tutorial", WithResumeMarks(script), "playthrough-tutorial", true);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "0", "0"})) << out;
    const std::vector<float> widths = PropertyReadings(out, "Width");
    ASSERT_EQ(widths.size(), 3u) << out;
    EXPECT_GT(widths[0], 96.0f) << "the arrow is stretched from its tail to the bell";
    EXPECT_TRUE(InOrder(out, {"Entering map demo.Standard.Gallery", "BellTutorial: Show tutorial", "tutorial: ring the bell",
                              "Closing tutorial", "bell rung", "tutorial: the bell is rung",
                              "Entering map demo.Standard.LocationA", "Entering map demo.Standard.Gallery"}))
        << out;
    EXPECT_EQ(CountOf(out, "tutorial: ring the bell"), 1u) << "shown on the first visit only\n" << out;
    // The drag before the bell still scrolled the room, the bell still sent the butler to the door.
    EXPECT_NE(out.find("butler at the door"), std::string::npos) << out;
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});
}

// The hall's task, "Open the door", opens the diary at its objectives, and there, the first time the player
// looks, a tutorial's arrow stands beside the task: the page behind it takes no click meanwhile (the diary
// stays open), a click on the task puts it away. It is not shown again, neither at the harbour, whose task is
// open when the diary is opened there, nor after the game is saved there and continued.
TEST(DemoPlaythrough, TheDiarysObjectiveTutorialPointsAtTheTaskOnceAndGoesWithItsClick)
{
    const std::string tutorial = "cd \"3735928559:90:0:0:0:0:0:0:0:7:1\"";
    const std::string diary = "cd \"3735928559:89:0:0:0:0:0:0:0:0:10\"";
    // While it shows: the tutorial, its arrow, the task's title in its area, and the diary after a click on
    // the page beside them.
    const std::string showing =
        ClickAfter(600.0f, 400.0f, 20) +
        ConsoleAfter({tutorial, "getp \"|General|Graphics\" Visible", "getp Init",
                      "cd \"3735928559:90:0:0:0:0:0:0:0:7:3\"", "getp Transformation Position",
                      "cd \"3735928559:90:0:0:0:0:0:0:0:0:25\"", "getp Transformation Position", "cd title_OpenDoor",
                      "getp Transformation Position", "getp \"|General|Graphics\" Width",
                      "getp \"|General|Graphics\" Height", diary, "getp \"|General|Graphics\" Visible"},
                     10);
    const std::string gone = ConsoleAfter({tutorial, "getp \"|General|Graphics\" Visible", "getp \"Tutorial finished\""});
    // At the harbour the diary opens at its objectives again, "Light the lantern" open.
    const std::string again = ClickAfter(868.0f, 738.0f, 10) +
                              ConsoleAfter({tutorial, "getp \"|General|Graphics\" Visible",
                                            "cd \"3735928559:90:0:0:0:0:0:0:0:0:10\"", "getp \"|General|Graphics\" Visible",
                                            "cd \"3735928559:90:0:0:0:0:0:0:0:97:30\"", "getp \"Stan zadania\""},
                                           30) +
                              ClickAfter(850.0f, 450.0f, 10) + "@+30\n";
    std::string script = WithStepsBefore(PlaythroughTo("Harbour"), "@+30 mouse_move 260 198", showing);
    script = WithStepsBefore(script, "# The big door is shut", gone);
    const SDriverRun first = Play("objective-tutorial", script + again + SaveAndQuitLines(), "playthrough-objective", true);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    const std::string& out = first.m_Output;
    EXPECT_TRUE(InOrder(out, {"Entering map demo.Standard.LocationA", "objective unlocked", "Diary open",
                              "ObjectiveTutorial: Show tutorial", "tutorial: your task in the diary",
                              "ObjectiveTutorial: Closing tutorial", "tutorial: the task is read", "Diary close",
                              "lever pulled", "Entering map demo.Standard.Harbour", "Diary open", "Diary close",
                              "SAVE GAME"}))
        << out;
    EXPECT_EQ(CountOf(out, "tutorial: your task in the diary"), 1u) << out;
    EXPECT_EQ(CountOf(out, "Playing mechanics sound Diary close"), 2u) << "the page's click while it showed\n" << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Init"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "Tutorial finished"), std::vector<std::string>{"1"}) << out;
    EXPECT_EQ(GetpValues(out, "Stan zadania"), std::vector<std::string>{"1"}) << out;
    // The arrow (a child of the tab, like the area) stands 25 beyond the middle of the title's right edge.
    const std::vector<float> x = PropertyReadings(out, "Position");
    const std::vector<float> widths = PropertyReadings(out, "Width");
    const std::vector<float> heights = PropertyReadings(out, "Height");
    const std::vector<std::string> positions = GetpValues(out, "Position");
    ASSERT_EQ(positions.size(), 3u) << out;
    ASSERT_EQ(widths.size(), 1u) << out;
    ASSERT_EQ(heights.size(), 1u) << out;
    const auto y = [](const std::string& value) { return std::stof(value.substr(value.find(':') + 1)); };
    EXPECT_GT(widths[0], 100.0f) << out;
    EXPECT_FLOAT_EQ(x[0], x[1] + x[2] + widths[0] + 25.0f) << out;
    EXPECT_FLOAT_EQ(y(positions[0]), y(positions[1]) + y(positions[2]) + heights[0] / 2.0f) << out;
    EXPECT_EQ(ErrorLines(out), std::vector<std::string>{});

    const SDriverRun continued = Play("objective-tutorial-continued", ContinueLines() + again, "playthrough-objective", false);
    ASSERT_EQ(continued.m_ExitCode, 0) << continued.m_Output;
    EXPECT_TRUE(InOrder(continued.m_Output, {"Entering map demo.Standard.Harbour", "Diary open", "Diary close"}))
        << continued.m_Output;
    EXPECT_EQ(continued.m_Output.find("tutorial: your task in the diary"), std::string::npos) << continued.m_Output;
    EXPECT_EQ(GetpValues(continued.m_Output, "Visible"), (std::vector<std::string>{"0", "1"})) << continued.m_Output;
    EXPECT_EQ(GetpValues(continued.m_Output, "Stan zadania"), std::vector<std::string>{"1"}) << continued.m_Output;
    EXPECT_EQ(ErrorLines(continued.m_Output), std::vector<std::string>{});
}

// The extras' gallery keeps its third picture, the lantern, behind a locked card until the game is finished;
// after the ending (the bonus chapter's notice put off with its Cancel) the card is gone and the picture
// opens.
TEST(DemoPlaythrough, TheEndingOpensTheGallerysLanternPicture)
{
    // The main menu's Extras, the extras menu's Gallery, the lantern's card (200 x 190 at 682, 300).
    const std::string gallery = ClickAfter(870.0f, 568.0f, 30) + ClickAfter(512.0f, 358.0f, 30) +
                                "@+30 console cd \"3735928559:3:0:0:0:0:0:0:0:38:20\"\n"
                                "@+1 console getp \"|General|Graphics\" Visible\n"
                                "@+1 console cd \"3735928559:3:0:0:0:0:0:0:0:97:1\"\n"
                                "@+1 console getp \"|General|Graphics\" Visible\n" +
                                ClickAfter(782.0f, 395.0f, 1) + "@+30\n";
    struct
    {
        const char* m_Name;
        std::string m_Walk;
        std::vector<std::string> m_Visible;
        bool m_Opens;
    } cases[] = {{"new player", gallery, {"0", "1"}, false},
                 {"after the ending", PlaythroughTo("Main menu again") + ClickAfter(632.0f, 492.0f, 10) + gallery,
                  {"1", "0"}, true}};
    std::future<SDriverRun> runs[std::size(cases)];
    for (size_t index = 0; index < std::size(cases); ++index)
        runs[index] = PlayBeside("gallery-" + std::to_string(index), cases[index].m_Walk,
                                 "playthrough-gallery-" + std::to_string(index), true);
    for (size_t index = 0; index < std::size(cases); ++index)
    {
        const auto& row = cases[index];
        SCOPED_TRACE(row.m_Name);
        const SDriverRun run = runs[index].get();
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        std::vector<std::string> visible;
        for (const std::string& value : GetpValuesNamed(run.m_Output, "|General|Graphics.Visible"))
            if (value == "0" || value == "1")
                visible.push_back(value);
        EXPECT_EQ(visible, row.m_Visible) << "the lantern's card, then the locked one\n" << run.m_Output;
        EXPECT_EQ(run.m_Output.find("extras: picture of the lantern shown") != std::string::npos, row.m_Opens)
            << run.m_Output;
    }
}

// Every place, the main menu among them, runs 900 frames with the player standing in it: nothing logs an
// error line but the timing figures.
// The second half goes on from the half-way save of the first: runs that the tests of that save look at too.
TEST(DemoPlaythrough, NineHundredFramesInEachPlaceLogNoError)
{
    const std::string halves[] = {FirstHalfStaying(), SecondHalfStaying()};
    ASSERT_FALSE(FramesOf(halves[0]).m_Places.empty()) << "no playthrough script";
    ASSERT_FALSE(FramesOf(halves[1]).m_Places.empty()) << "no second half";
    const SDriverRun first = PlayOnceFromTheStart(halves[0], std::string(), "playthrough-staying");
    const SDriverRun second = PlayOnceGoingOn(halves[0], halves[1], "playthrough-staying-second");
    const SDriverRun runs[] = {first, second};
    for (int half = 0; half < 2; ++half)
    {
        SCOPED_TRACE(half == 0 ? "the first half" : "the second half");
        const SDriverRun& run = runs[half];
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        std::vector<std::string> expected = EnteringLines(halves[half]);
        if (half == 1)
            expected.insert(expected.begin(), "Entering map demo.SavedGameLoading");
        EXPECT_TRUE(InOrder(run.m_Output, expected)) << run.m_Output;
        EXPECT_EQ(ErrorLines(run.m_Output), std::vector<std::string>{});
    }
}

// ---- On the hardware renderer ----------------------------------------------------------------------------

using SPicture = SDemoShot;

SPicture ReadPng(const std::filesystem::path& path)
{
    return ReadDemoShot(path);
}

// What a moment's picture must show: points of the screen where nothing lies over the named art, which a
// panel at (left, top) draws pixel for pixel; or, where the place lays a full-screen veil of its own over its
// art (the dark cellar's), the art under that veil, blended with the veil's colour by the veil's alpha at the
// point, as the renderer blends it.
struct SExpectedArt
{
    const char* m_Shot;
    const char* m_Art;
    int32_t m_Left, m_Top;
    std::vector<std::array<int32_t, 2>> m_Points;
    const char* m_Veil = nullptr;
};

// A close-up's content stands in the HUD's zoom group (hud.xml's ZoomGroup) at its own size, its pieces at
// their places in it: a board inside a close-up draws at the close-up's corner and the board's place there.
constexpr int32_t kCloseUpLeft = 312, kCloseUpTop = 234;

const std::vector<SExpectedArt>& ExpectedArt()
{
    static const std::vector<SExpectedArt> art = {
        {"menu", "menu_background.png", 0, 0, {{60, 700}, {512, 250}, {300, 250}}},
        // The wall right of the window, where nothing hangs, and the floor before the door.
        {"hall",
         "locationa_background.png",
         0,
         0,
         {{60, 600}, {700, 40}, {600, 680}, {660, 180}, {800, 500}}},
        {"hall-door-open", "hall_door_open.png", 820, 180, {{905, 420}, {880, 300}}},
        {"gallery", "gallery_background.png", 0, 0, {{100, 620}, {950, 300}, {300, 460}}},
        // Beside the HUD's pieces, nothing of the room: the books between two shelf plates, the floor left of
        // the compass and the wall between the room's title and the Skip button.
        {"library",
         "locationb_background.png",
         0,
         0,
         {{100, 250}, {1000, 300}, {250, 690}, {840, 590}, {878, 45}}},
        {"workshop", "workshop_background.png", 0, 0, {{560, 520}, {300, 690}, {60, 480}}},
        // The sky right of the map button, clear of the firefly count, which stands right of the HUD's icons;
        // the quay between the lantern's post and the chest; the sky right of the notice board.
        {"harbour", "harbour_background.png", 0, 0, {{330, 640}, {560, 40}, {990, 300}, {47, 40}}},
        {"map", "map_parchment.png", 212, 150, {{420, 250}, {267, 205}, {600, 260}}},
        {"study", "study_background.png", 0, 0, {{60, 600}, {700, 420}, {640, 200}}},
        {"desk", "deskho_background.png", 0, 0, {{60, 300}, {700, 420}, {512, 590}}},
        {"attic", "attic_background.png", 0, 0, {{60, 300}, {960, 300}, {512, 600}}},
        // The heap's search: the floor before the blue trunk, the wall left of the portrait and the floor by
        // the dress form, clear of the things to find, their covers and the list.
        {"attic-heap", "atticheap_background.png", 0, 0, {{720, 380}, {600, 150}, {60, 440}}},
        // The heap's sewing tiles: the lid's walnut rim either side of its tiles and below them.
        {"attic-tiles", "atticheap_tiles_lid.png", 292, 134, {{300, 284}, {722, 284}, {512, 426}}},
        // The sewing box's rim and its emptied side compartment, clear of the blocks in the tray and of the
        // cloth, taken.
        {"sewing-box", "attic_sewing_box.png", 20, 500, {{30, 600}, {170, 560}, {140, 690}}},
        {"in-game-menu", "dialog_menu.png", 332, 119, {{512, 200}, {360, 300}, {660, 600}}},
        // The strategy-guide offer over the menu: its frame, a page of its book and the parchment between its
        // words and its button.
        {"guide-offer", "dialog_guide_offer.png", 272, 234, {{280, 384}, {332, 374}, {572, 424}}},
        // The drawer's open front and its dark inside, either side of the jumble of bench things heaped in it.
        {"bench-drawer", "workshop_bench_drawer_open.png", 289, 296, {{309, 315}, {489, 430}, {320, 425}}},
        // The bench's search: the shelf's underside, the planks above the spring and those right of the loupe,
        // clear of the things to find, their covers, the list and the coat pocket at the right edge.
        {"bench", "workshopbench_background.png", 0, 0, {{600, 245}, {420, 300}, {900, 480}}},
        // The padlock's close-up over the room: the chest's boards either side of the padlock and below it.
        {"chest-padlock", "workshop_padlock_frame.png", 400, 292, {{420, 392}, {604, 392}, {512, 502}}},
        // The strongbox's close-up, its picklock seated: the iron front left of the lock, the lid's boards
        // under the hook and the front's bottom band.
        {"strongbox", "workshop_strongbox_closeup.png", 384, 270, {{499, 370}, {444, 450}, {554, 456}}},
        // The lever catch's tray, its ball chosen: the oak box either side of the brass rim and below it.
        {"catch-tray", "workshop_tray_frame.png", 384, 290, {{398, 370}, {624, 370}, {512, 424}}},
        {"harbour-again", "harbour_background.png", 0, 0, {{330, 640}, {560, 40}}},
        {"ferry", "harbour_ferry.png", 330, 336, {{450, 396}, {484, 381}, {410, 446}}},
        {"the-end", "dialog_the_end.png", 272, 234, {{312, 494}, {712, 494}, {512, 242}}},
        // The lighthouse's foot: the wall between the side door and the window, and right of the window; the
        // flagstones left of the compass.
        {"foot", "lighthouse_background.png", 0, 0, {{300, 200}, {650, 250}, {700, 650}}},
        // The keeper's cottage: its plaster left of the fireplace, the chimney's stones, the floor before the
        // table; the wall right of the portrait and the floor below the back door, under the floor's rose
        // (the supper's table stands on the floor by the hearth) while the hearth's half is presented; the
        // open stair door's steps and its lamp, clear of the hover text.
        {"cottage", "cottage_background.png", 0, 0, {{100, 150}, {450, 200}, {760, 560}}},
        {"hearth", "cottage_background.png", 0, 0, {{100, 150}, {900, 300}, {60, 690}}},
        {"stair-open", "lighthouse_stair_door_open.png", 760, 212, {{880, 240}, {820, 500}, {900, 300}}},
        // The cottage's back door open on the courtyard: its sky, its tree and its flagstones.
        {"back-door-open", "cottage_back_door_open.png", 40, 220, {{70, 300}, {80, 400}, {120, 480}}},
        // The courtyard's wall between the well's roof and the sundial, the cobbles right of the dial's
        // pedestal and left of the flagstone; the boathouse's wall between the stall and the dark corner and
        // below the stall
        // beside the ladle, and its floor left of the boat's cabin.
        {"courtyard", "courtyard_background.png", 0, 0, {{470, 250}, {790, 640}, {60, 650}}},
        // Grandfather's garden: the lawn right of the blue bed, below the bench and left of the beds.
        {"garden", "garden_background.png", 0, 0, {{950, 420}, {620, 420}, {20, 580}}},
        // The chapel: its wall left of the king's niche, right of the pilgrim's, and its floor before them.
        // The pond's stones close up: the near bank, the far bank and the water below the stones.
        {"pond", "courtyard_pond_board.png", 272, 234, {{300, 354}, {724, 354}, {512, 434}}},
        {"chapel", "chapel_background.png", 0, 0, {{100, 400}, {930, 400}, {200, 650}}},
        {"boathouse", "boathouse_background.png", 0, 0, {{660, 400}, {400, 540}, {10, 640}}},
        // The tower: the clock room's wall left of the clock's case, between the stair gate and the ladder,
        // and its floor between the puzzle box and the pendulum; the observatory's dome left of the star
        // pictures, right of the map and its floor; the lamp room's floor and sky and the lamp's pedestal,
        // clear of the pane, the lamp, the gallery door, the floor of lamps and the burner plate.
        {"clockroom", "clockroom_background.png", 0, 0, {{20, 300}, {866, 450}, {240, 600}}},
        {"observatory", "observatory_background.png", 0, 0, {{30, 300}, {1000, 420}, {300, 600}}},
        {"lamproom", "lamproom_background.png", 0, 0, {{460, 570}, {60, 300}, {570, 520}}},
        // The outer gallery's sky either side of the tower and its walkway between two railing posts; the lit
        // cellar's wall above the barrels, twice, and its floor before the steps; and its wall right of the
        // bulb, where the pump's fuse rack, not yet started, once drew its fields as a white square.
        {"outergallery", "outergallery_background.png", 0, 0, {{100, 150}, {900, 300}, {150, 650}}},
        {"cellar", "cellar_background.png", 0, 0, {{640, 200}, {160, 660}, {660, 280}, {608, 268}}},
        // The lighthouse's ending: the bay's rocks, its sea left of the ferry's way and its sky under the
        // tower's gallery, clear of the beam; then the chapter's notice over it, its parchment and its frame.
        {"lighthouse-ending", "lighthouse_end_bay.png", 0, 0, {{200, 600}, {500, 620}, {60, 380}}},
        {"lighthouse-end", "dialog_lighthouse_end.png", 272, 234, {{312, 494}, {712, 494}, {512, 242}}},
        {"gallery-unlocked", "extras_thumb_lantern.png", 682, 300, {{782, 360}, {720, 338}, {687, 400}}},
        // The main menu's "Offline" badge (the driver has no network): the cloud and the plate beside it.
        {"about-thanks", "offline_badge.png", 844, 20, {{882, 38}, {864, 56}}},
        // The options after the connect button's click: the parchment left of OK, between OK and Cancel and
        // right of Cancel, under the word that the service is needed.
        {"options-connect", "dialog_options.png", 232, 134, {{292, 604}, {512, 586}, {732, 604}}},
        // Every minigame the way plays, as the player meets it (its board up, before the first move) and
        // right after the solving move: points of its board's art, or of the room's where the board is drawn
        // piece by piece or has closed, that lie bare in that frame (clear of the pointer, its hover text,
        // the remarks' strip, glows and moving pieces).
        {"midnight-clock-unsolved", "hall_clock_case.png", 430, 270, {{490, 372}, {442, 462}, {538, 456}}},
        {"midnight-clock-solved", "hall_clock_case.png", 430, 270, {{490, 378}, {442, 462}, {484, 282}}},
        {"safe-buttons-unsolved", "locationa_background.png", 0, 0, {{216, 408}, {522, 276}, {480, 594}}},
        {"safe-buttons-solved", "locationa_background.png", 0, 0, {{252, 366}, {126, 678}, {498, 576}}},
        // The hall's three close-ups, each board at its place in its close-up: the desk drawer's front round
        // its drums and strip, and the drawer slid open round the key; the sea chest's front round its dial
        // and windows, and its open lid round the card; the safe's inner door round its dial and the card's
        // clip, and its open compartment round the letter.
        {"drawer-cipher-unsolved",
         "desk_drawer_front.png",
         kCloseUpLeft + 40,
         kCloseUpTop + 170,
         {{658, 458}, {388, 500}, {544, 500}}},
        {"drawer-cipher-solved",
         "desk_drawer_open.png",
         kCloseUpLeft + 40,
         kCloseUpTop + 170,
         {{658, 455}, {382, 422}, {415, 506}}},
        {"sea-chest-dial-unsolved",
         "hall_chest_zoom.png",
         kCloseUpLeft,
         kCloseUpTop,
         {{576, 270}, {432, 300}, {636, 486}}},
        {"sea-chest-dial-solved",
         "hall_chest_inside.png",
         kCloseUpLeft,
         kCloseUpTop,
         {{678, 345}, {345, 345}, {663, 498}}},
        {"safe-dial-unsolved",
         "hall_safe_dial_zoom.png",
         kCloseUpLeft,
         kCloseUpTop,
         {{666, 267}, {666, 498}, {330, 264}}},
        {"safe-dial-solved",
         "hall_safe_compartment.png",
         kCloseUpLeft,
         kCloseUpTop,
         {{318, 264}, {690, 285}, {318, 480}}},
        {"upper-shelves-unsolved", "locationb_background.png", 0, 0, {{36, 264}, {348, 318}, {144, 546}}},
        {"upper-shelves-solved", "locationb_background.png", 0, 0, {{48, 264}, {270, 54}, {330, 378}}},
        {"lower-shelves-unsolved", "locationb_background.png", 0, 0, {{30, 372}, {354, 372}, {192, 108}}},
        {"lower-shelves-solved", "locationb_background.png", 0, 0, {{36, 372}, {354, 372}, {192, 108}}},
        {"rose-window-unsolved", "locationb_background.png", 0, 0, {{828, 168}, {534, 42}, {660, 408}}},
        {"rose-window-solved", "locationb_background.png", 0, 0, {{828, 168}, {522, 90}, {660, 408}}},
        {"spyglass-view-unsolved",
         "workshop_spyglass_ring.png",
         110,
         190,
         {{446, 364}, {116, 424}, {248, 208}}},
        {"spyglass-view-solved", "workshop_banner.png", 540, 330, {{660, 396}, {546, 342}, {726, 336}}},
        {"tile-relief-unsolved", "workshop_background.png", 0, 0, {{656, 542}, {504, 246}, {390, 594}}},
        {"tile-relief-solved", "workshop_background.png", 0, 0, {{666, 534}, {504, 246}, {930, 342}}},
        {"net-game-unsolved", "workshop_net_closeup.png", 362, 330, {{512, 462}, {380, 618}, {644, 612}}},
        {"net-game-solved", "workshop_background.png", 0, 0, {{510, 480}, {798, 570}, {282, 288}}},
        {"junk-game-unsolved", "workshop_junk_lid.png", 592, 342, {{658, 468}, {604, 348}, {604, 588}}},
        {"junk-game-solved", "workshop_background.png", 0, 0, {{510, 468}, {792, 576}, {558, 174}}},
        {"ships-game-unsolved", "harbour_moorings_closeup.png", 576, 66, {{798, 228}, {582, 384}, {582, 90}}},
        {"ships-game-solved", "harbour_background.png", 0, 0, {{798, 114}, {756, 528}, {504, 294}}},
        {"bookshelf-unsolved", "study_background.png", 0, 0, {{588, 114}, {912, 78}, {780, 360}}},
        {"bookshelf-solved", "study_background.png", 0, 0, {{798, 72}, {912, 78}, {858, 30}}},
        {"fuse-board-unsolved", "attic_fuse_board.png", 352, 150, {{532, 372}, {358, 156}, {658, 156}}},
        {"fuse-board-solved", "attic_background.png", 0, 0, {{420, 234}, {174, 408}, {600, 474}}},
        {"window-dust-unsolved", "attic_window_dust.png", 432, 120, {{510, 198}, {570, 216}, {498, 258}}},
        {"window-dust-solved", "attic_window_garden.png", 432, 120, {{510, 156}, {498, 258}, {552, 156}}},
        {"treasure-map-unsolved", "attic_treasure_map.png", 272, 150, {{512, 348}, {740, 540}, {278, 168}}},
        {"treasure-map-solved", "attic_background.png", 0, 0, {{510, 348}, {702, 582}, {804, 282}}},
        {"mouse-board-unsolved", "attic_background.png", 0, 0, {{906, 444}, {954, 42}, {636, 216}}},
        {"mouse-board-solved", "attic_background.png", 0, 0, {{894, 336}, {942, 636}, {984, 48}}},
        {"heap-tiles-solved", "attic_background.png", 0, 0, {{510, 282}, {810, 318}, {546, 582}}},
        {"sewing-tray-unsolved", "attic_background.png", 0, 0, {{78, 492}, {360, 678}, {324, 408}}},
        {"sewing-tray-solved", "attic_background.png", 0, 0, {{78, 492}, {360, 678}, {324, 408}}},
        {"drawer-labyrinth-unsolved", "workshop_background.png", 0, 0, {{462, 468}, {414, 102}, {744, 306}}},
        {"drawer-labyrinth-solved", "workshop_background.png", 0, 0, {{462, 468}, {414, 102}, {750, 318}}},
        {"padlock-dial-unsolved",
         "workshop_padlock_frame.png",
         400,
         292,
         {{514, 370}, {412, 502}, {610, 502}}},
        {"padlock-dial-solved", "workshop_background.png", 0, 0, {{510, 498}, {558, 108}, {246, 270}}},
        {"picklock-unsolved",
         "workshop_strongbox_lock.png",
         524,
         320,
         {{572, 386}, {536, 326}, {596, 326}}},
        {"picklock-solved",
         "workshop_bench_drawer_open.png",
         289,
         296,
         {{409, 368}, {295, 302}, {517, 302}}},
        {"icon-panel-game-unsolved", "workshop_background.png", 0, 0, {{366, 582}, {198, 264}, {552, 300}}},
        {"icon-panel-game-solved", "workshop_background.png", 0, 0, {{366, 582}, {204, 264}, {570, 318}}},
        {"lever-catch-unsolved", "workshop_background.png", 0, 0, {{510, 282}, {438, 660}, {774, 516}}},
        {"lever-catch-solved", "workshop_background.png", 0, 0, {{534, 336}, {306, 588}, {624, 648}}},
        {"oil-gauge-unsolved", "workshop_gauge_frame.png", 290, 300, {{410, 390}, {302, 312}, {518, 318}}},
        {"oil-gauge-solved", "workshop_gauge_frame.png", 290, 300, {{404, 396}, {518, 318}, {302, 312}}},
        {"inner-dial-unsolved", "workshop_dial_plate.png", 290, 300, {{410, 390}, {302, 306}, {518, 306}}},
        {"inner-dial-solved",
         "workshop_bench_drawer_open.png",
         289,
         296,
         {{409, 368}, {295, 302}, {517, 302}}},
        {"cupboard-lock-unsolved", "workshop_background.png", 0, 0, {{960, 330}, {756, 36}, {672, 312}}},
        {"cupboard-lock-solved",
         "workshop_cupboard_open.png",
         922,
         162,
         {{970, 240}, {928, 168}, {928, 312}}},
        {"knights-tour-unsolved", "cottage_background.png", 0, 0, {{252, 522}, {528, 672}, {510, 366}}},
        {"portrait-unsolved", "cottage_background.png", 0, 0, {{816, 240}, {504, 276}, {690, 522}}},
        {"knights-tour-solved", "cottage_background.png", 0, 0, {{264, 534}, {240, 234}, {552, 456}}},
        {"letter-tray-unsolved", "cottage_background.png", 0, 0, {{672, 450}, {990, 510}, {876, 210}}},
        {"portrait-solved", "cottage_background.png", 0, 0, {{816, 240}, {504, 276}, {690, 522}}},
        {"crate-game-unsolved",
         "lighthouse_crates_floor.png",
         320,
         166,
         {{512, 328}, {326, 172}, {326, 478}}},
        {"crate-game-solved", "lighthouse_background.png", 0, 0, {{510, 324}, {744, 516}, {444, 618}}},
        {"portrait-wall-unsolved", "cottage_background.png", 0, 0, {{510, 384}, {30, 30}, {990, 30}}},
        {"supper-unsolved", "cottage_supper_table.png", 688, 596, {{784, 650}, {694, 662}, {862, 614}}},
        {"letter-tray-solved", "cottage_background.png", 0, 0, {{672, 450}, {990, 510}, {876, 210}}},
        {"portrait-wall-solved", "cottage_background.png", 0, 0, {{510, 384}, {30, 30}, {990, 30}}},
        {"supper-solved", "cottage_supper_table.png", 688, 596, {{748, 650}, {868, 638}, {706, 614}}},
        {"mantel-unsolved", "cottage_background.png", 0, 0, {{294, 258}, {252, 558}, {534, 438}}},
        {"mantel-solved", "cottage_background.png", 0, 0, {{294, 258}, {252, 558}, {534, 438}}},
        {"snow-globe-game-unsolved", "cottage_globe_big.png", 312, 150, {{480, 456}, {678, 576}, {348, 576}}},
        {"snow-globe-game-solved", "cottage_background.png", 0, 0, {{510, 372}, {702, 138}, {390, 96}}},
        {"cards-game-unsolved", "cottage_card_back.png", 518, 252, {{566, 324}, {608, 258}, {530, 258}}},
        {"cards-game-solved", "cottage_background.png", 0, 0, {{510, 330}, {810, 360}, {570, 624}}},
        {"floor-mosaic-unsolved", "cottage_mosaic_board.png", 274, 120, {{628, 360}, {280, 132}, {280, 582}}},
        {"cupboard-dice-unsolved", "cottage_background.png", 0, 0, {{960, 96}, {990, 444}, {672, 222}}},
        {"floor-mosaic-solved", "cottage_background.png", 0, 0, {{510, 360}, {702, 126}, {366, 96}}},
        {"cupboard-dice-solved", "cottage_background.png", 0, 0, {{960, 96}, {990, 444}, {672, 222}}},
        {"tea-tiles-unsolved", "teachest_tray.png", 302, 170, {{512, 386}, {314, 176}, {710, 188}}},
        {"tea-tiles-solved", "cottage_background.png", 0, 0, {{510, 300}, {798, 210}, {726, 510}}},
        {"tile-path-unsolved", "courtyard_background.png", 0, 0, {{534, 336}, {222, 258}, {336, 576}}},
        {"well-lid-unsolved", "courtyard_background.png", 0, 0, {{240, 522}, {192, 114}, {510, 282}}},
        {"well-lid-solved", "courtyard_background.png", 0, 0, {{240, 522}, {192, 114}, {510, 282}}},
        {"sundial-unsolved", "courtyard_background.png", 0, 0, {{684, 228}, {732, 648}, {990, 396}}},
        {"sundial-solved", "courtyard_background.png", 0, 0, {{684, 228}, {732, 648}, {990, 396}}},
        {"gate-bolt-unsolved", "courtyard_background.png", 0, 0, {{510, 144}, {444, 642}, {798, 438}}},
        {"gate-bolt-solved", "courtyard_background.png", 0, 0, {{510, 564}, {660, 90}, {246, 216}}},
        {"gem-lock-unsolved", "courtyard_background.png", 0, 0, {{510, 564}, {660, 90}, {246, 216}}},
        {"gem-lock-solved", "courtyard_background.png", 0, 0, {{534, 348}, {222, 276}, {330, 588}}},
        {"statue-unsolved", "courtyard_background.png", 0, 0, {{606, 234}, {636, 564}, {354, 414}}},
        {"statue-solved", "courtyard_background.png", 0, 0, {{606, 252}, {636, 564}, {882, 378}}},
        {"route-map-unsolved", "courtyard_background.png", 0, 0, {{522, 522}, {342, 90}, {744, 144}}},
        {"route-map-solved", "courtyard_background.png", 0, 0, {{534, 336}, {222, 258}, {336, 576}}},
        {"tile-path-solved", "courtyard_background.png", 0, 0, {{534, 336}, {222, 258}, {336, 576}}},
        {"chart-maze-unsolved", "courtyard_background.png", 0, 0, {{312, 294}, {636, 126}, {474, 594}}},
        {"chart-maze-solved", "courtyard_background.png", 0, 0, {{396, 306}, {642, 132}, {216, 66}}},
        {"stones-game-unsolved", "courtyard_pond_board.png", 272, 234, {{512, 354}, {278, 246}, {740, 240}}},
        {"stones-game-solved", "courtyard_background.png", 0, 0, {{480, 354}, {804, 420}, {690, 114}}},
        {"saints-unsolved", "chapel_background.png", 0, 0, {{702, 246}, {990, 396}, {966, 84}}},
        {"saints-solved", "chapel_background.png", 0, 0, {{690, 258}, {990, 120}, {954, 450}}},
        {"sickle-door-unsolved", "boathouse_front_door.png", 0, 0, {{432, 462}, {216, 672}, {648, 672}}},
        {"sickle-door-solved", "boathouse_background.png", 0, 0, {{432, 504}, {624, 234}, {672, 642}}},
        {"oars-game-unsolved", "boathouse_oars_frame.png", 352, 120, {{526, 312}, {358, 126}, {358, 492}}},
        {"oars-game-solved", "boathouse_background.png", 0, 0, {{624, 312}, {294, 516}, {312, 90}}},
        {"nets-game-unsolved", "boathouse_nets_closeup.png", 312, 150, {{570, 336}, {318, 540}, {318, 156}}},
        {"nets-game-solved", "boathouse_background.png", 0, 0, {{624, 348}, {258, 504}, {366, 90}}},
        {"drinks-game-unsolved",
         "boathouse_drinks_front.png",
         312,
         130,
         {{510, 358}, {702, 580}, {324, 136}}},
        {"drinks-game-solved", "boathouse_background.png", 0, 0, {{624, 348}, {252, 504}, {384, 90}}},
        {"shooting-range-unsolved", "boathouse_range_post.png", 0, 100, {{30, 298}, {36, 490}, {36, 136}}},
        {"shooting-range-solved", "boathouse_range_post.png", 0, 100, {{30, 298}, {36, 490}, {36, 136}}},
        {"tackle-box-unsolved", "boathouse_tackle_box.png", 720, 370, {{840, 448}, {726, 520}, {948, 520}}},
        {"tackle-box-solved", "boathouse_tackle_box.png", 720, 370, {{840, 406}, {726, 520}, {948, 520}}},
        {"crate-board-unsolved", "boathouse_crate_floor.png", 272, 150, {{512, 390}, {278, 156}, {740, 156}}},
        {"crate-board-solved", "boathouse_background.png", 0, 0, {{624, 348}, {258, 504}, {366, 90}}},
        {"claw-game-unsolved", "boathouse_claw_closeup.png", 312, 100, {{510, 352}, {324, 106}, {696, 106}}},
        {"claw-game-solved", "boathouse_background.png", 0, 0, {{624, 348}, {258, 504}, {366, 90}}},
        {"grog-symbol-unsolved", "boathouse_background.png", 0, 0, {{288, 660}, {588, 654}, {432, 504}}},
        {"grog-symbol-solved", "boathouse_background.png", 0, 0, {{288, 678}, {588, 654}, {426, 504}}},
        {"starfish-unsolved", "boathouse_tide_gauge.png", 30, 512, {{201, 521}, {36, 518}, {36, 668}}},
        {"starfish-solved", "boathouse_tide_gauge.png", 30, 512, {{120, 596}, {36, 518}, {36, 668}}},
        {"ladder-game-unsolved",
         "lighthouse_ladder_closeup.png",
         312,
         134,
         {{510, 386}, {696, 140}, {330, 140}}},
        {"ladder-game-solved", "lighthouse_background.png", 0, 0, {{510, 384}, {768, 228}, {768, 540}}},
        {"back-plate-unsolved", "clock_backplate.png", 60, 150, {{228, 330}, {72, 156}, {384, 156}}},
        {"switchboard-unsolved",
         "clock_switchboard_open.png",
         262,
         150,
         {{514, 342}, {268, 162}, {268, 504}}},
        {"switchboard-solved", "clockroom_background.png", 0, 0, {{426, 282}, {168, 126}, {282, 546}}},
        {"back-plate-solved", "clock_backplate.png", 60, 150, {{228, 330}, {72, 156}, {384, 156}}},
        {"chime-unsolved", "clockroom_background.png", 0, 0, {{498, 432}, {438, 120}, {792, 366}}},
        {"chime-solved", "clockroom_background.png", 0, 0, {{498, 414}, {240, 570}, {366, 144}}},
        {"music-box-tune-unsolved",
         "clock_music_box_board.png",
         312,
         184,
         {{510, 382}, {702, 202}, {702, 562}}},
        {"music-box-tune-solved", "clockroom_background.png", 0, 0, {{510, 384}, {810, 354}, {654, 648}}},
        {"box-game-unsolved", "clock_box_l.png", 352, 224, {{424, 344}, {502, 452}, {364, 236}}},
        {"box-game-solved", "clockroom_background.png", 0, 0, {{510, 384}, {810, 354}, {654, 648}}},
        {"weight-track-unsolved", "clock_track_board.png", 312, 184, {{552, 430}, {330, 196}, {696, 196}}},
        {"clock-dial-unsolved", "clockroom_background.png", 0, 0, {{564, 480}, {456, 198}, {270, 546}}},
        {"weight-track-solved", "clockroom_background.png", 0, 0, {{510, 384}, {810, 354}, {654, 648}}},
        {"ball-rack-unsolved", "observatory_background.png", 0, 0, {{510, 84}, {600, 402}, {810, 132}}},
        {"ball-rack-solved", "observatory_background.png", 0, 0, {{426, 90}, {810, 132}, {576, 408}}},
        {"type-machine-game-unsolved",
         "obs_type_lever_up.png",
         790,
         250,
         {{820, 340}, {826, 262}, {826, 406}}},
        {"star-pictures-unsolved", "star_check_up.png", 164, 356, {{218, 374}, {266, 362}, {170, 368}}},
        {"type-machine-game-solved", "observatory_background.png", 0, 0, {{822, 468}, {852, 42}, {540, 240}}},
        {"star-pictures-solved", "observatory_background.png", 0, 0, {{186, 408}, {396, 132}, {498, 486}}},
        {"mirror-board-unsolved", "observatory_background.png", 0, 0, {{30, 624}, {414, 576}, {54, 330}}},
        {"mirror-board-solved", "observatory_background.png", 0, 0, {{30, 624}, {414, 576}, {54, 330}}},
        {"lens-square-unsolved", "observatory_background.png", 0, 0, {{942, 600}, {642, 504}, {990, 300}}},
        {"lens-square-solved", "square_box_open.png", 814, 474, {{874, 534}, {820, 480}, {928, 480}}},
        {"lens-jigsaw-unsolved", "observatory_background.png", 0, 0, {{954, 606}, {630, 546}, {990, 312}}},
        {"lens-jigsaw-solved", "observatory_background.png", 0, 0, {{924, 606}, {990, 312}, {654, 474}}},
        {"star-strips-unsolved", "observatory_background.png", 0, 0, {{654, 300}, {990, 162}, {954, 492}}},
        {"star-map-unsolved", "observatory_background.png", 0, 0, {{30, 30}, {54, 318}, {306, 108}}},
        {"star-strips-solved", "starmap_strip_0.png", 676, 156, {{718, 300}, {760, 162}, {760, 432}}},
        {"star-map-solved", "observatory_background.png", 0, 0, {{30, 30}, {54, 318}, {306, 108}}},
        {"door-train-unsolved", "observatory_bolt_board.png", 312, 150, {{510, 348}, {702, 534}, {702, 168}}},
        {"door-train-solved", "observatory_background.png", 0, 0, {{486, 342}, {786, 468}, {696, 114}}},
        {"portal-game-unsolved",
         "observatory_portal_stone_4.png",
         425,
         173,
         {{509, 221}, {599, 179}, {431, 179}}},
        {"portal-game-solved", "observatory_background.png", 0, 0, {{420, 222}, {186, 408}, {696, 108}}},
        {"clock-dial-solved", "clockroom_background.png", 0, 0, {{564, 480}, {456, 198}, {270, 546}}},
        {"face-picture-unsolved", "clockroom_background.png", 0, 0, {{714, 372}, {246, 522}, {372, 120}}},
        {"face-picture-solved", "clockroom_background.png", 0, 0, {{510, 384}, {810, 354}, {654, 648}}},
        {"hands-train-unsolved", "clock_train_board.png", 312, 184, {{510, 382}, {702, 568}, {702, 202}}},
        {"hands-train-solved", "clockroom_background.png", 0, 0, {{510, 396}, {570, 90}, {810, 354}}},
        {"stained-pane-unsolved", "lamproom_background.png", 0, 0, {{378, 438}, {612, 630}, {564, 204}}},
        {"stained-pane-solved", "lamproom_background.png", 0, 0, {{378, 438}, {612, 630}, {564, 204}}},
        {"floor-lamps-unsolved", "lamp_floor.png", 60, 560, {{150, 632}, {66, 566}, {228, 566}}},
        {"floor-lamps-solved", "lamproom_background.png", 0, 0, {{90, 552}, {378, 666}, {48, 288}}},
        {"burner-plate-unsolved", "lamproom_background.png", 0, 0, {{990, 408}, {954, 114}, {876, 672}}},
        {"burner-plate-solved", "lamproom_background.png", 0, 0, {{990, 408}, {954, 114}, {876, 672}}},
        {"paint-table-unsolved", "lamproom_background.png", 0, 0, {{918, 624}, {786, 252}, {618, 594}}},
        {"battery-shelf-unsolved",
         "lamproom_battery_link_5.png",
         135,
         78,
         {{219, 120}, {141, 156}, {153, 84}}},
        {"paint-table-solved", "lamproom_background.png", 0, 0, {{918, 624}, {786, 252}, {618, 594}}},
        {"battery-shelf-solved", "lamproom_background.png", 0, 0, {{222, 72}, {510, 294}, {126, 384}}},
        {"lamp-wiring-unsolved", "lamproom_background.png", 0, 0, {{636, 444}, {384, 666}, {876, 678}}},
        {"lamp-wiring-solved", "lamproom_background.png", 0, 0, {{636, 444}, {384, 666}, {876, 678}}},
        {"door-puzzle-unsolved",
         "lamproom_doorlock_bolt.png",
         582,
         504,
         {{642, 534}, {594, 540}, {684, 534}}},
        {"door-puzzle-solved",
         "lamproom_gallery_door_shut.png",
         425,
         300,
         {{485, 420}, {431, 306}, {431, 528}}},
        {"door-riddle-unsolved", "lamproom_background.png", 0, 0, {{510, 162}, {546, 618}, {258, 474}}},
        {"door-riddle-solved",
         "lamproom_gallery_door_open.png",
         425,
         300,
         {{485, 420}, {431, 306}, {431, 528}}},
        {"porthole-unsolved", "outergallery_background.png", 0, 0, {{630, 450}, {918, 360}, {846, 660}}},
        {"porthole-solved", "porthole_open.png", 382, 200, {{514, 332}, {508, 206}, {388, 326}}},
        {"telescope-view-unsolved",
         "outergallery_telescope_view.png",
         0,
         0,
         {{30, 30}, {312, 108}, {78, 318}}},
        {"telescope-view-solved", "outergallery_background.png", 0, 0, {{30, 30}, {312, 108}, {78, 318}}},
        {"storm-lantern-unsolved", "outergallery_background.png", 0, 0, {{162, 618}, {132, 306}, {444, 504}}},
        {"storm-lantern-solved", "outergallery_background.png", 0, 0, {{162, 618}, {132, 306}, {426, 462}}},
        {"rail-gate-adder-unsolved",
         "outergallery_adder_connector_b.png",
         408,
         428,
         {{570, 476}, {420, 506}, {720, 500}}},
        {"rail-gate-adder-solved", "outergallery_background.png", 0, 0, {{570, 474}, {336, 666}, {294, 354}}},
        {"invitation-card-unsolved",
         "outergallery_invitation_card.png",
         272,
         160,
         {{512, 358}, {278, 550}, {278, 172}}},
        {"invitation-card-solved", "outergallery_background.png", 0, 0, {{504, 564}, {426, 90}, {780, 276}}},
        {"fish-game-unsolved", "outergallery_background.png", 0, 0, {{420, 168}, {366, 618}, {102, 354}}},
        {"plate-catch-unsolved", "fish_catch_plate.png", 600, 250, {{720, 322}, {606, 316}, {792, 292}}},
        {"fish-game-solved", "outergallery_background.png", 0, 0, {{420, 168}, {366, 618}, {102, 354}}},
        {"plate-catch-solved", "outergallery_background.png", 0, 0, {{702, 318}, {468, 510}, {426, 198}}},
        {"trap-door-game-unsolved", "trapdoor_closeup.png", 304, 150, {{514, 324}, {310, 156}, {310, 492}}},
        {"trap-door-game-solved", "lighthouse_background.png", 0, 0, {{510, 324}, {744, 516}, {444, 618}}},
        {"light-board-unsolved", "cellar_background.png", 0, 0, {{324, 234}, {66, 42}, {606, 96}}},
        // The fuse box opened in the dark cellar: the walls and the steps under the darkness the place lays
        // over its art, which the lit bulb takes away.
        {"fuse-circuit-unsolved",
         "cellar_background.png",
         0,
         0,
         {{932, 314}, {104, 134}, {584, 134}},
         "cellar_dark.png"},
        {"fuse-circuit-solved", "cellar_background.png", 0, 0, {{390, 474}, {324, 90}, {654, 240}}},
        {"fuse-rack-game-unsolved",
         "cellar_fuserack_socket_dull.png",
         392,
         190,
         {{434, 250}, {404, 202}, {458, 202}}},
        {"fuse-rack-game-solved", "cellar_background.png", 0, 0, {{432, 234}, {204, 36}, {162, 360}}},
        {"safe-game-unsolved", "cellar_safe_closeup.png", 252, 140, {{510, 362}, {258, 146}, {762, 146}}},
        {"safe-game-solved", "cellar_fusebox_open.png", 290, 250, {{440, 352}, {296, 460}, {578, 460}}},
        {"light-board-solved", "cellar_background.png", 0, 0, {{324, 234}, {66, 42}, {606, 96}}},
        {"drum-gears-unsolved", "cellar_drum_1.png", 856, 146, {{892, 176}, {946, 158}, {928, 194}}},
        {"drum-gears-solved", "cellar_background.png", 0, 0, {{864, 294}, {618, 102}, {594, 408}}},
        {"valve-bank-unsolved", "cellar_valves_plate.png", 312, 150, {{510, 360}, {324, 156}, {696, 156}}},
        {"valve-bank-solved", "cellar_background.png", 0, 0, {{444, 240}, {564, 528}, {240, 468}}},
        {"pipe-tank-unsolved", "cellar_background.png", 0, 0, {{312, 240}, {726, 462}, {654, 90}}},
        {"pipe-tank-solved", "cellar_background.png", 0, 0, {{444, 240}, {552, 606}, {222, 498}}},
        {"lens-letters-unsolved",
         "lamproom_letters_plate.png",
         232,
         170,
         {{514, 332}, {238, 188}, {784, 182}}},
        {"lens-letters-solved",
         "lamproom_gallery_door_open.png",
         425,
         300,
         {{485, 420}, {431, 306}, {431, 528}}},
        {"lamp-beams-unsolved", "lamproom_beams_board.png", 282, 170, {{504, 350}, {732, 176}, {732, 518}}},
        {"lamp-beams-solved", "lighthouse_end_bay.png", 0, 0, {{402, 420}, {114, 330}, {186, 630}}},
    };
    return art;
}

// The two halves run side by side, each from where a player stands there: the first from a new game, the
// second from the save the first half makes, taken from the null renderer's run of it made meanwhile (the
// player staying in each place: the run the tests of that save look at).
// Only the moments photographed fill the window's pixels (the software rasteriser would spend most of the
// run on frames nobody looks at); every other frame makes the same engine and renderer calls.
TEST(DemoPlaythrough, OnTheHardwareRendererEachMomentShowsItsPlace)
{
    const std::string display = XDisplayPrefix();
    if (display.empty())
        GTEST_SKIP() << "no X display and no Xvfb";
    // As the matchbox lights the lantern the player brings the pointer down over the inventory bar's edge,
    // where the bar rises from, and leaves it there while the ferry comes in.
    std::string second = PlaythroughSecondHalf();
    const std::string drop = "mouse_up 332 282 left\n";
    const size_t lit = second.rfind(drop, second.find("# screenshot ferry\n"));
    ASSERT_NE(lit, std::string::npos);
    second.insert(lit + drop.size(), "mouse_move 512 745\n");
    const std::string halves[] = {PlaythroughFirstHalf(), second};
    const SScriptFrames frames[] = {FramesOf(halves[0]), FramesOf(halves[1])};
    ASSERT_EQ(frames[0].m_Screenshots.size() + frames[1].m_Screenshots.size(), ExpectedArt().size());
    const std::filesystem::path folder = std::filesystem::absolute("playthrough-shots");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const char* userData[] = {"playthrough-hardware", "playthrough-hardware-second"};
    const auto start = [&](int half)
    {
        std::string shots;
        for (const auto& [name, frame] : frames[half].m_Screenshots)
            shots += " --screenshot " + (folder / (name + ".png")).string() + "@" + std::to_string(frame);
        // The first half ends on the main menu, the game saved; the second quits there.
        const int last = frames[half].m_LastFrame + (half == 0 ? 10 : 300);
        const std::string arguments =
            "--renderer hardware --draw screenshots --frames " + std::to_string(last) +
            InputScriptArguments("playthrough-hardware-" + std::to_string(half) + ".input", halves[half]) + shots;
        return std::async(std::launch::async,
                          [arguments, display, user = std::string(userData[half]), fresh = half == 0]
                          {
                              return RunDemoDriver(arguments,
                                                   display + " env LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 "
                                                             "LP_NUM_THREADS=1 ASAN_OPTIONS=detect_leaks=0",
                                                   user, fresh);
                          });
    };
    std::future<SDriverRun> runs[2];
    runs[0] = start(0);
    const SDriverRun saved = PlayOnceFromTheStart(FirstHalfStaying(), std::string(), userData[1]);
    ASSERT_EQ(saved.m_ExitCode, 0) << saved.m_Output;
    runs[1] = start(1);
    for (int half = 0; half < 2; ++half)
    {
        SCOPED_TRACE(half == 0 ? "the first half" : "the second half");
        const SDriverRun run = runs[half].get();
        if (run.m_Output.find("the hardware renderer needs a display") != std::string::npos)
            GTEST_SKIP() << run.m_Output;
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        // The same clicks reach the same places as on the null renderer.
        std::vector<std::string> expected = EnteringLines(halves[half]);
        if (half == 1)
            expected.insert(expected.begin(), "Entering map demo.SavedGameLoading");
        EXPECT_TRUE(InOrder(run.m_Output, expected)) << run.m_Output;
        // On the hardware renderer too a player's way through logs no error.
        EXPECT_EQ(ErrorLines(run.m_Output), std::vector<std::string>{});
        if (half == 1)
            EXPECT_NE(run.m_Output.find("Run ended after frame " + std::to_string(frames[half].m_LastFrame)),
                      std::string::npos)
                << run.m_Output;
    }
    for (const SExpectedArt& expected : ExpectedArt())
    {
        SCOPED_TRACE(expected.m_Shot);
        const SPicture shot = ReadPng(folder / (std::string(expected.m_Shot) + ".png"));
        const SPicture art = ReadPng(DemoArtFolder() / expected.m_Art);
        ASSERT_EQ(shot.m_Width, 1024);
        ASSERT_GT(art.m_Width, 0) << expected.m_Art;
        const SPicture veil = expected.m_Veil ? ReadPng(DemoArtFolder() / expected.m_Veil) : SPicture();
        if (expected.m_Veil)
            ASSERT_EQ(veil.m_Width, 1024) << expected.m_Veil;
        for (const auto& point : expected.m_Points)
        {
            const std::array<int, 3> seen = shot.At(point[0], point[1]);
            std::array<int, 3> drawn = art.At(point[0] - expected.m_Left, point[1] - expected.m_Top);
            if (expected.m_Veil)
            {
                const std::array<int, 3> over = veil.At(point[0], point[1]);
                const int alpha = veil.Alpha(point[0], point[1]);
                for (int channel = 0; channel < 3; ++channel)
                    drawn[channel] = (drawn[channel] * (255 - alpha) + over[channel] * alpha + 127) / 255;
            }
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(seen[channel], drawn[channel], 4) << point[0] << "," << point[1] << " channel " << channel;
        }
    }
    // The ferry's cut-scene covers the inventory bar: with the pointer over its edge the bar stays down, and the
    // quay's wall shows just above the lower black bar (the bar once rose there and stood over the bar's edge
    // for as long as the pointer stayed).
    const SPicture ferry = ReadPng(folder / "ferry.png");
    const SPicture quay = ReadPng(DemoArtFolder() / "harbour_background.png");
    ASSERT_EQ(ferry.m_Width, 1024);
    ASSERT_GT(quay.m_Width, 0);
    for (const std::array<int32_t, 2> point : {std::array<int32_t, 2>{330, 690}, std::array<int32_t, 2>{600, 690}})
    {
        const std::array<int, 3> seen = ferry.At(point[0], point[1]);
        const std::array<int, 3> drawn = quay.At(point[0], point[1]);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], drawn[channel], 4) << "ferry " << point[0] << "," << point[1] << " channel " << channel;
    }
    EXPECT_LT(ferry.Brightness(300, 740), 30) << "the lower black bar";
    // Coming into the workshop completes "Explorer", whose notice is held on the screen in the top right corner,
    // clear of "The Workshop" painted across the top of the wall (40 high about 580, 40): the notice once slid
    // down over the middle of the top edge and hid the workshop's, the study's and the harbour's names.
    const SPicture workshop = ReadPng(folder / "workshop.png");
    const SPicture wall = ReadPng(DemoArtFolder() / "workshop_background.png");
    ASSERT_EQ(workshop.m_Width, 1024);
    ASSERT_GT(wall.m_Width, 0);
    EXPECT_NEAR(workshop.MeanBrightness(450, 22, 710, 58), wall.MeanBrightness(450, 22, 710, 58), 6.0)
        << "the room's name is covered";
    EXPECT_GT(workshop.MeanBrightness(870, 30, 1000, 110), wall.MeanBrightness(870, 30, 1000, 110) + 150.0)
        << "no achievement notice in the corner";
    // The library's remark stands in the comment's strip over the room's painted title: left of the remark's
    // second line, where only the title's "The" lies under the strip, the strip is one even dark colour. Its
    // backing once let a tenth of the title through, a grey "The Library" behind the remark's words.
    const SPicture library = ReadPng(folder / "library.png");
    ASSERT_EQ(library.m_Width, 1024);
    int darkest = 3 * 255, brightest = 0;
    for (int32_t y = 46; y < 66; ++y)
        for (int32_t x = 240; x < 335; ++x)
        {
            darkest = std::min(darkest, library.Brightness(x, y));
            brightest = std::max(brightest, library.Brightness(x, y));
        }
    EXPECT_LT(brightest, 200) << "the comment's strip is up over the library's title";
    EXPECT_LE(brightest - darkest, 12) << "the library's title shows through the comment's strip";
}
} // namespace
} // namespace Tovra::Test
