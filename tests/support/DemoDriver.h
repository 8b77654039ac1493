#pragma once
// The headless driver run on the packed demo game, as the end-to-end tests start it.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tovra::Test
{
struct SDriverRun
{
    int m_ExitCode = -1;
    // Standard output and standard error together.
    std::string m_Output;
};

// The build folder (TOVRA_BUILD_DIR), else the working folder.
std::filesystem::path BuildFolder();
// The demo's content pictures in the source tree (content/demo/Game), which screenshots are compared with.
std::filesystem::path DemoArtFolder();

// Runs tools/tovra-run on the demo's packed content with `arguments`, with the leak suppressions for outside
// libraries unless LSAN_OPTIONS is set already. `prefix` goes in front of the command
// (environment settings, a display wrapper). The player's files go to the `userData` folder, emptied first
// when `fresh` so that no earlier run's profiles or saves change the outcome, or, when none is given, to
// "userdata" of the working folder, which runs share. A folder that holds no player yet gets the player "Player"
// (tests/data/demo_player) unless `withPlayer` is false: the main menu asks for a first player before
// anything else, which only the runs about that question want to see.
// The leak checker's suppressions for outside libraries (tools/lsan-suppressions.txt of the source tree).
std::filesystem::path LeakSuppressionsFile();

// What goes in front of a command that needs an X display: "env" when there is one (the one given, else the
// program's own Xvfb, started on first use); empty when there is none.
std::string XDisplayPrefix();

// Runs the shell command and answers its exit code and what it wrote to standard output.
SDriverRun RunShellCommand(const std::string& command);
// The headless driver on the packed demo, with the demo's own settings (content/demo/tovra.nilo, which the
// driver does not read: the project, and the aspect option); the arguments come after them and may set them
// otherwise. A fresh run starts from an empty user-data folder.
// A fresh run of a walk (a script that begins as PlaythroughTo's does, given only what ParseWalkArguments
// takes, into a folder of its own) that goes past one of the playthrough's resume points starts as a player
// who saved the game there continues it: the playthrough is played once up to each point (with the walk's
// seed and frame step, a chain of points for each), by whichever program of the suite asks first, each point
// going on from the saved game of the one before, and the run begins with the latest point's folder and Play
// (the console file's lines run as it starts; the prefix, the renderer and the screenshots, their frames
// counted as in the whole walk, are the run's own). At the house's end the player takes the bonus chapter
// from Play's question instead of the notice, which shows once. A fixed seed deals each room the same either
// way; the playthrough tests play the whole game in one run. TOVRA_DEMO_FROM_START=1 plays every walk from
// the start.
SDriverRun RunDemoDriver(const std::string& arguments, const std::string& prefix = std::string(),
                         const std::string& userData = std::string(), bool fresh = true, bool withPlayer = true);

// What a test's run of a walk gives the driver, when that is all it gives: the input script, and at most once
// each, in any order, the frame count (-1 when none is given: the run ends with its script) and a console
// file; the seed and the frame step (its saved players are played with the same); the renderer, what it
// draws and the screenshots with their frames (the saved player is the same on any renderer). Nothing else:
// a run given other content, say, is no walk a saved player could go on with, and RunDemoDriver plays it
// from the start.
struct SWalkArguments
{
    std::string m_Input;
    int m_Frames = -1;
    std::string m_Console;
    std::string m_Seed;
    std::string m_FrameStep;
    std::string m_Renderer;
    std::string m_Draw;
    std::vector<std::pair<std::string, int>> m_Screenshots;
};
std::optional<SWalkArguments> ParseWalkArguments(const std::string& arguments);

// What went wrong with each resume point that could not be played and saved (empty when all were): a walk
// past such a point plays from the start, which only takes longer.
std::vector<std::string> ResumePointFailures();

// A new player's run of the whole `script` from the start, with the console lines `console` run first
// (empty: none), that several tests look at alike: played once by whichever program of the suite asks first
// (they run side by side) and kept, its log and the player's files it leaves, for the others; each caller
// gets the log and a copy of the files in its own `userData` folder. The run has the script's frames and
// 300 more. TOVRA_DEMO_FROM_START=1 plays it for each caller.
SDriverRun PlayOnceFromTheStart(const std::string& script, const std::string& console,
                                const std::string& userData);
// A run of `then` by the player PlayOnceFromTheStart's run of `first` leaves (a player who quit there and comes
// back), played once the same way; the caller gets its log and a copy of the files it leaves in `userData`.
// The run has the script's frames and 300 more.
SDriverRun PlayOnceGoingOn(const std::string& first, const std::string& then, const std::string& userData);
// The whole playthrough by a new player, with the sounds it plays logged ("Playing sound '...'"), played
// once.
SDriverRun PlayTheWholeGameOnce(const std::string& userData);

// The demo's profile folder in a user-data folder, where its players' files lie.
std::filesystem::path DemoProfileFolder(const std::filesystem::path& userData);
// A value of the first player's saved profile there ("(none)" when it has none).
std::string ProfileValue(const std::filesystem::path& userData, const std::string& key);

// Width and height from a PNG file's header, (0, 0) when it is not one: what the screenshot tests of a run's
// drawn size compare.
std::pair<uint32_t, uint32_t> PngFileSize(const std::filesystem::path& file);

// How often the text occurs in a run's output (overlapping occurrences count apart).
size_t CountOf(const std::string& output, const std::string& text);

// The values the console's "getp" printed in a run, in order: all of them, or those of the properties whose
// name ends in `property`.
std::vector<std::string> GetpValues(const std::string& output, const std::string& property = std::string());
// The same for the properties of exactly that name.
std::vector<std::string> GetpValuesNamed(const std::string& output, const std::string& name);

// The first error line of a run, leaving out those whose text after the error mark holds one of `leftOut`
// (by default the timing figures and the missing sound card); empty when none.
std::string FirstErrorLine(const std::string& output,
                           std::initializer_list<std::string_view> leftOut = {"time = ", "Direct Sound"});
// The first of the texts that is missing from the output, or found only before the one ahead of it; empty
// when every text appears after the one before it.
std::string FirstMissingInOrder(const std::string& output, const std::vector<std::string>& texts);

// Where the main menu's "Play" button lies on the game screen (drawn in menu_background.png), and the frame
// before which the end-to-end runs click it at the driver's default 60 frames a second: the splash hands the
// screen to the menu at frame 23.
inline constexpr float kPlayButtonX = 230.0f;
inline constexpr float kPlayButtonY = 340.0f;
inline constexpr int kPlayClickFrame = 32;
// A new game asks first which chapter to play (the collector's edition's content question): the player clicks
// the house's card ten frames after "Play", once the question has faded in.
inline constexpr float kHouseChapterX = 382.0f;
inline constexpr float kHouseChapterY = 409.0f;
inline constexpr float kLighthouseChapterX = 642.0f;
inline constexpr float kLighthouseChapterY = 409.0f;
inline constexpr int kChapterClickDelay = 10;
// Then the difficulty, which opens as the chapter question closes: the player accepts it with Enter twenty
// frames after "Play", once it has faded in (a dialog takes no key while it fades).
inline constexpr int kDifficultyEnterDelay = 20;
// How many frames later location A takes the player's input than it would if "Play" switched there at once:
// the two questions' fade-ins and fade-outs, the loading screen's fade-in, the load and the fade-out.
inline constexpr int kNewGameFrames = 37;
// The lever of location A on the screen (locationa.xml puts the 80 x 120 lever at 240, 390).
inline constexpr float kLeverX = 280.0f;
// Location A takes clicks from this frame on in a run that starts a new game with StartNewGameLines().
inline constexpr int kHallFrame = 60 + kNewGameFrames;
// The console's way to the HUD's comment (hud.xml), whose properties the tests read.
inline constexpr const char* kCdHudComment = "cd \"3735928559:6:0:0:0:0:0:0:0:0:106\"\n";
inline constexpr float kLeverY = 450.0f;

// Input-script lines that move the pointer to the point and click there with the left button, before the
// frame.
std::string ClickLines(float x, float y, int frame);
// The hall's lever stands in the wall safe beside the table, behind its outer door: a click on the door wakes
// the lock's three brass buttons (locationa.xml), and the left one and then the right one light all three and
// open the door. The lines play that from the frame on; the lever takes clicks kHallSafeFrames later.
inline constexpr float kHallSafeDoorX = 280.0f, kHallSafeDoorY = 470.0f;
inline constexpr float kHallSafeLeftButtonX = 252.0f, kHallSafeRightButtonX = 308.0f,
                       kHallSafeButtonY = 406.0f;
inline constexpr int kHallSafeFrames = 110;
std::string OpenHallSafeLines(int frame);
// The same with frames counted from the step before, as the playthrough counts them: the door `after` frames
// after it; a step appended comes after the door has opened.
std::string OpenHallSafeAfter(int after);
// The desk close-up's drawer is locked by three brass drums and a strip of digits (locationa.xml): clicks on the
// drums' upper halves turn them on, on their lower halves back, and taps on the strip's upper half step it on,
// until they show anchor, star, moon and 7 and the drawer opens on the brass key, which then lies at the point
// below on the close-up. The lines start `after` frames after the step before, with the close-up open; the key
// takes a click from 60 frames after the last of them.
inline constexpr float kDeskKeyX = 512.0f, kDeskKeyY = 454.0f;
std::string OpenDeskDrawerAfter(int after);
// The same from the frame on; the key takes a click kDeskDrawerFrames later.
inline constexpr int kDeskDrawerFrames = 290;
std::string OpenDeskDrawerLines(int frame);
// Behind the safe's opened outer door, above the lever, the inner door's dial: a click on the door brings it
// close, and five arcs dragged round the dial's centre (512, 352) enter 3 to the left, 8 to the right, 1 to the
// left, 5 to the right and 0 to the left; the compartment opens on grandfather's letter at the point below,
// which takes a click from 40 frames after the lines.
inline constexpr float kSafeInnerDoorX = 280.0f, kSafeInnerDoorY = 409.0f;
inline constexpr float kSafeLetterX = 512.0f, kSafeLetterY = 382.0f;
std::string TurnSafeDialAfter(int after);
// A drag along an arc round the centre, from one angle to another in degrees clockwise from straight up, a
// point every 12 degrees two frames apart, pressed `after` frames after the step before.
std::string ArcDragAfter(float centreX, float centreY, float radius, float fromDegrees, float toDegrees, int after);
// Input-script lines that press and release the key (an SDL key name) before the frame.
std::string KeyLines(const std::string& key, int frame);
// Writes the lines as the input script `name` in the working folder; answers the driver arguments (with a
// leading space) that play it.
std::string InputScriptArguments(const std::string& name, const std::string& lines);
// The player starts the game from the main menu: clicks "Play" before the frame and, when the questions come
// up (a new game), chooses the house and accepts the difficulty with Enter; with a saved game there is no
// question, and the click on the menu's empty sky and the Enter go nowhere. Every run that plays the game
// from the menu starts it this way.
std::string StartNewGameLines(int frame = kPlayClickFrame);
// The arguments of a run whose player starts the game that way and does nothing else.
std::string StartNewGameArguments(int frame = kPlayClickFrame);

// The demo's playthrough (tests/data/demo/playthrough.input): the input script that plays the game as a
// person does, from the main menu's Play as far as the game goes. Its steps count their frames from the
// step before ("@+N"); a line "# == <place>" marks where the player has just come in, "# screenshot <name>"
// a moment worth a picture (at the frame of the step before it, or N frames before or after that with
// "# screenshot <name> @-N" or "@+N"), and "# ==== Half way" the end of its first half, back at the main
// menu with the game saved. Tests that need the player somewhere walk there with it: no test jumps by a cheat
// where a player would click.
std::string PlaythroughScript();
// The project node each place of the playthrough is, as "Entering map ..." names it ("Library":
// "demo.Standard.LocationB").
const std::map<std::string, std::string>& PlaceNodes();
// The maps a run entered, in order, as its "Entering map ..." lines name them.
std::vector<std::string> EnteredMaps(const std::string& output);
// The script from its start up to the mark of the place, with the mark: a run of it ends with the player
// just come in there, and steps appended (relative frames, console lines) run there. The walk carries a
// mark after each resume point it passes (the places where a player's saved game is kept) and, in the bonus
// chapter, one where the house's chapter ends: RunDemoDriver may begin the run at the latest of them.
std::string PlaythroughTo(const std::string& place);
// The same without that mark: the run plays the house's chapter too, for the tests of the way from its ending
// into the bonus chapter.
std::string PlaythroughToInOneRun(const std::string& place);
// PlaythroughTo's walk with "Advanced" chosen on the new game's difficulty question, where the hidden-object
// scenes punish random clicking; empty when the walk answers no such question. Its runs begin at the latest
// point a player at that difficulty saved on the way, as PlaythroughTo's do.
std::string PlaythroughToAtAdvanced(const std::string& place);
// The same for any walk PlaythroughTo's way begins (PlaythroughToEntering's, say).
std::string AtAdvanced(std::string walk);
// A walk that begins with the playthrough's own steps, with the marks PlaythroughTo's walk to the last place
// the two share carries: a run of it may begin at the latest resume point that place passes. A walk that does
// not begin as the playthrough does, or carries marks already, comes back as it is.
std::string WithResumeMarks(const std::string& walk);
// The playthrough up to the first line that begins with `line` (without it): PlaythroughTo's walk to the last
// place before it, and the steps after that place's mark, with the marks of the resume points inside a room
// that they pass (and the mark of the one `line` begins, at the end).
std::string PlaythroughUpToLine(const std::string& line);
// PlaythroughTo's walk, but a run of it enters the place as the player does, coming from the place before it, even where
// a run may begin at the place itself (from a game saved there, which the load enters instead): for the
// tests of what entering the place does, or of what its first visit logs.
std::string PlaythroughToEntering(const std::string& place);
// PlaythroughTo's walk whose run begins no later than at the resume point of `resumePlace` (from the start
// when there is none there): for the tests of what the way from there to the place logs.
std::string PlaythroughToGoingOnFrom(const std::string& place, const std::string& resumePlace);
// The same up to the player's last step before the place (the click that goes there), without the wait
// after it: steps appended count their frames from that click.
std::string PlaythroughToTheStepInto(const std::string& place);
// The script's steps after the mark of one place up to the mark of another (with it), with the marks of the
// resume points inside a room that they pass (not those of the places).
std::string PlaythroughBetween(const std::string& from, const std::string& to);
// The first half (up to the half-way mark) and the second (after it).
std::string PlaythroughFirstHalf();
std::string PlaythroughSecondHalf();
// The numbers the console's "getp" lines logged for the property whose name ends with `field`, in order
// (of a value of several numbers, the first).
std::vector<float> PropertyReadings(const std::string& output, const std::string& field);
// The playthrough cut at its stops ("# ---- Stop"), where a player may save and quit and continue later:
// each piece after the first goes on from where the one before it stopped.
std::vector<std::string> PlaythroughPieces();
// The steps as a player who stopped before them and continued plays them: the lines after a stop that begin
// with "#+ " (what leaving the place undid, done again) played too. PlaythroughPieces gives its pieces after
// the first so.
std::string AsContinued(const std::string& steps);
// What a player does at a stop: the Menu button, Main menu and yes (the game is saved), then Quit on the main
// menu; and what a player does to continue: Play (the saved game asks no difficulty), then the load. Once
// the ending has opened the lighthouse, Play asks the chapter: a game stopped in the lighthouse goes on by
// its card, each chapter having a saved game of its own.
enum class EChapter
{
    House,
    Lighthouse
};
std::string SaveAndQuitLines();
std::string ContinueLines(EChapter chapter = EChapter::House);
// The chapter a stopped run is in at the end of the script played so far: the lighthouse once the script has
// gone into the bonus chapter.
EChapter ChapterAtEndOf(const std::string& script);
// How many game events with that text the game handled (each is logged once as raised, once as handled).
size_t HandledEvents(const std::string& output, const std::string& text);
// The frames a script names: its last event's frame, and the frame at each mark, in order.
struct SScriptFrames
{
    int m_LastFrame = 0;
    std::vector<std::pair<std::string, int>> m_Places;
    std::vector<std::pair<std::string, int>> m_Screenshots;
};
SScriptFrames FramesOf(const std::string& script);

// A fresh run of a walk: its script's frames and `extraFrames` more, the script kept as `name`.input and its
// user data in `name`-run.
SDriverRun RunWalk(const std::string& name, const std::string& walk, int extraFrames = 5);
// The script with the player staying `frames` longer at each place it marks.
std::string StayingAtEachPlace(const std::string& script, int frames);
// Input-script lines that click the point `after` frames after the step before, as the playthrough does.
std::string ClickAfter(float x, float y, int after);
// How a hand drags: the frames from the move onto the start to the press, the moves on the way (the last on
// the end point, each that many frames after the one before) and the frames from the last move to the
// release.
struct SDragPace
{
    int m_Press = 2;
    int m_Steps = 4;
    int m_StepFrames = 4;
    int m_Release = 4;
};
// Input-script lines of a left-button drag from one point to another, `after` frames after the step before.
std::string DragAfter(float fromX, float fromY, float toX, float toY, int after, const SDragPace& pace = {});
// Input-script lines that run the console commands one a frame, the first `after` frames after the step
// before.
std::string ConsoleAfter(const std::vector<std::string>& commands, int after = 1);

// The output from the start of the last line that ends with the text on; empty when no line does. A walk's
// run logs the whole game before the place when it plays from the start, and only the way on from its
// latest resume point when it begins there: what a test counts or looks up first about the place it walked
// to, it reads from the arrival there ("Entering map demo.Bonus.ClockRoom"), alike either way. The text
// must end the line, so that the foot's arrival is not taken from the cellar's ("...Bonus.Lighthouse" and
// "...Bonus.LighthouseCellar").
std::string OutputFromTheLastLineEndingWith(const std::string& output, const std::string& text);
} // namespace Tovra::Test
