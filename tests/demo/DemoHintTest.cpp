// The hint button in the demo, end to end: in the hall, as the playthrough brings the player there, the
// magnifying glass above the Menu button points at the running clock first (a minigame comes before the
// place's clicks and doors), then at the desk's close-up, and once the desk's key is taken at a way on (the
// door, or the archway to the gallery, whose bell has the butler's clue to give). A
// hint on a move recharges the button (it takes no click until it has filled), a door does not; each turns
// the compass's needle toward what it is about.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
namespace DemoHint
{
constexpr const char* kHintButton = "cd \"3735928559:80:0:0:0:0:0:0:0:0:1\"\n";
constexpr const char* kNeedle = "cd \"3735928559:80:0:0:0:0:0:0:0:0:11\"\n";
constexpr const char* kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"\n";
// The hint button's middle (hud.xml puts the 68 x 68 button at 946, 626).
constexpr float kHintX = 980.0f, kHintY = 660.0f;
// The hall table, which opens the desk close-up, and the key in the close-up's drawer once its cipher is set
// (as the HUD's test takes it).
constexpr float kDeskX = 625.0f, kDeskY = 450.0f;
constexpr float kKeyX = kDeskKeyX, kKeyY = kDeskKeyY;
// The taken key as the HUD's panel presents it (128 x 48 from the panel's corner at 448, 300).
constexpr float kPresentedKeyX = 512.0f, kPresentedKeyY = 324.0f;
// The HUD's skip button and the skip question's OK, as the minigames' test clicks them.
constexpr float kSkipX = 950.0f, kSkipY = 42.0f;
constexpr float kSkipOKX = 432.0f, kSkipOKY = 458.0f;
// The OK of the "Well done" the clock says when it is set (its button at 180, 172 of the dialog at 272, 264).
constexpr float kWellDoneX = 512.0f, kWellDoneY = 458.0f;

std::vector<std::string> Values(const std::string& output, const std::string& field)
{
    return GetpValues(output, field);
}

std::string ErrorLine(const std::string& output)
{
    return FirstErrorLine(output, {"time = "});
}

// The playthrough's steps at the hall's sea chest: from its first click to its card taken.
std::string SeaChestSteps()
{
    const std::string script = PlaythroughScript();
    const size_t from = script.find("# On the floor by the big door stands grandfather's sea chest");
    const size_t to = script.find("# Behind the outer door, above the lever");
    return from == std::string::npos || to == std::string::npos || to < from ? std::string()
                                                                             : script.substr(from, to - from);
}

// Where each of the lines first comes in the output after the one before it (npos from the first missing on).
std::vector<size_t> InTurn(const std::string& output, const std::vector<std::string>& lines)
{
    std::vector<size_t> at;
    size_t from = 0;
    for (const std::string& line : lines)
    {
        from = from == std::string::npos ? from : output.find(line, from);
        at.push_back(from);
    }
    return at;
}
} // namespace DemoHint

TEST(DemoHint, TheButtonPointsAtTheClockTheDeskAndThenTheDoorAndRecharges)
{
    using namespace DemoHint;
    // A click on the button, and a second later the needle's turn and the button's input.
    const std::string hint = ClickAfter(kHintX, kHintY, 10) + "@+60 console " + kNeedle +
                             "@+1 console getp Transformation Rotation\n@+1 console " + kHintButton +
                             "@+1 console getp \"No Input\"\n";
    // In the hall the clock runs: it is the first hint. Skipped, the desk's close-up with its key is; the
    // wall safe opened, its lever opens the door, the key is taken (and taken from the HUD's panel that
    // presents it), the sea chest is opened on its card, and once the button has recharged a way on is the
    // hint.
    const std::string walk = PlaythroughTo("Hall") + "@+1 console " + kNeedle +
                             "@+1 console getp Transformation Rotation\n" + hint + "@+1 console " +
                             kCommentLabel + "@+1 console getp Caption\n" + ClickAfter(kSkipX, kSkipY, 620) +
                             ClickAfter(kSkipOKX, kSkipOKY, 30) + ClickAfter(kWellDoneX, kWellDoneY, 40) +
                             "@+60\n" + hint + OpenHallSafeAfter(30) + ClickAfter(kLeverX, kLeverY, 1) +
                             ClickAfter(kDeskX, kDeskY, 100) + OpenDeskDrawerAfter(60) +
                             ClickAfter(kKeyX, kKeyY, 60) + ClickAfter(kPresentedKeyX, kPresentedKeyY, 30) +
                             SeaChestSteps() + "@+1220\n" + hint + "@+60";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("hint-walk.input", walk),
                                         std::string(), "hint-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t clock = out.find("Found Hint On Minigame: MG1");
    const size_t desk = out.find("Found Hint on Zoom switcher: DeskSwitcher");
    const size_t taken = out.find("desk key taken");
    // The open door is two switchers on the same spot, both to the library: the search may name either. The
    // archway to the gallery, where the bell still has the butler's clue to give, is as good a way on.
    const size_t door = std::min({out.find("Found Hint on Location switcher: DoorWay"),
                                  out.find("Found Hint on Location switcher: ToLocationB"),
                                  out.find("Found Hint on Location switcher: ToGallery")});
    ASSERT_NE(clock, std::string::npos) << out;
    ASSERT_NE(desk, std::string::npos) << out;
    ASSERT_NE(door, std::string::npos) << out;
    EXPECT_LT(clock, desk);
    EXPECT_LT(desk, taken) << "the desk is the hint while its key lies there";
    EXPECT_LT(taken, door);
    EXPECT_EQ(out.find("Found Hint on Zoom switcher: HallChest"), std::string::npos)
        << "the sea chest, open, is no hint, nor was it ahead of the desk\n"
        << out;
    EXPECT_NE(out.find("Found Hint Use Object: DrawerCipher"), std::string::npos)
        << "the move inside the close-up: the drawer's cipher, the key being locked in the drawer";
    // Each hint plays its sound and counts for the achievements.
    EXPECT_EQ(CountOf(out, "Playing mechanics sound Hint_Invoking"), 3u) << out;
    const std::regex handled("### Handling Game event[^\n]*: Use Hint from \"HintSystem\"");
    EXPECT_EQ(std::distance(std::sregex_iterator(out.begin(), out.end(), handled), std::sregex_iterator()), 3)
        << out;

    // A minigame's hint shows no sparkle: the clock's says in a comment what to do with it.
    EXPECT_EQ(Values(out, "Caption"), (std::vector<std::string>{"demo_hint_clock"})) << out;
    // The clock's hint leaves the button usable; the desk's recharges it; a door never uses it up.
    EXPECT_EQ(Values(out, "No Input"), (std::vector<std::string>{"0", "1", "0"})) << out;
    // The needle starts up, turns up and left toward the table (625, 450) from the compass at (910, 656),
    // and back up toward the door (820 to 990 wide, from 180 down) or on round to the archway.
    const std::vector<std::string> turns = Values(out, "Rotation");
    ASSERT_EQ(turns.size(), 4u) << out;
    EXPECT_NEAR(std::stof(turns[0]), 0.0f, 0.3f);
    EXPECT_NEAR(std::stof(turns[2]), -0.94f, 0.2f) << "toward the desk";
    // The archway's middle (120, 432) lies up and far left.
    const bool archway = door == out.find("Found Hint on Location switcher: ToGallery");
    EXPECT_NEAR(std::stof(turns[3]), archway ? -1.3f : -0.1f, 0.3f) << (archway ? "toward the archway" : "toward the door");
    EXPECT_EQ(ErrorLine(out), "");
}
// Once the desk's key is taken, what the hall still keeps locked is the hint, in the playthrough's order: the
// wall safe's outer door, whose click wakes its brass buttons (and, awake, the buttons themselves), then the
// sea chest, whose notched dial has no moves of its own to try: the spot under the dial stands for it, so the
// hint found in the chest's close-up points the player at the chest. The safe's hints say in the comment
// strip what to do there.
TEST(DemoHint, InTheHallTheHintPointsAtTheLockedSafeAndThenAtTheLockedSeaChest)
{
    using namespace DemoHint;
    const std::string said = std::string("@+30 console ") + kCommentLabel + "@+1 console getp Caption\n";
    const std::string hint = ClickAfter(kHintX, kHintY, 10);
    // A recharge after a hint that uses the button up: 20 seconds on "Casual", at 60 frames a second.
    const std::string recharge = "@+1220\n";
    const std::string walk =
        PlaythroughUpToLine("# The player asks the magnifying glass for a hint again") + "@+30\n" + hint +
        said + recharge + ClickAfter(kHallSafeDoorX, kHallSafeDoorY, 10) + "@+30\n" + hint + said +
        ClickAfter(kHallSafeLeftButtonX, kHallSafeButtonY, 30) +
        ClickAfter(kHallSafeRightButtonX, kHallSafeButtonY, 20) + "@+90\n" + hint + "@+60";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("hint-locks.input", walk),
                                         std::string(), "hint-locks");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<size_t> at =
        InTurn(out, {"Found Hint Use Object: SafeDoor", "Found Hint On Minigame: SafeButtons",
                     "SafeButtons OnFinished", "Found Hint Use Object: ChestLockHint",
                     "Found Hint on Zoom switcher: HallChest"});
    ASSERT_EQ(std::count(at.begin(), at.end(), std::string::npos), 0) << out;
    EXPECT_EQ(CountOf(out.substr(at.front()), "Playing mechanics sound Hint_Invoking"), 3u) << out;
    EXPECT_EQ(Values(out, "Caption"), (std::vector<std::string>{"demo_hint_safe_door", "demo_hint_safe"}))
        << out;
    EXPECT_EQ(ErrorLine(out), "");
}

// Asked inside a close-up the hint is the close-up's own: the HUD lies over the close-up's veil, so that a
// click on the magnifying glass reaches it (the veil under it once took the click and closed the close-up).
// In the sea chest's close-up the hint is the spot under the chest's dial, with its text in the comment strip
// and its sparkle on the dial; the close-up stays open. A second click while the glass recharges, the Menu
// button and the menu's Resume, the diary opened over it and closed leave it open too; the veil beside the
// frame still closes it.
TEST(DemoHint, AskedInTheSeaChestsCloseUpTheHintPointsAtTheDialAndTheCloseUpStaysOpen)
{
    using namespace DemoHint;
    const std::string zoomScene = "cd \"3735928559:6:0:0:0:0:0:0:0:0:3\"";
    const std::vector<std::string> open = {zoomScene, "getp \"|General|Graphics\" Visible"};
    // The chest by the big door; the in-game menu's Resume (the menu at 332, 119, the button at 60, 96 in it,
    // 240 x 52); the veil left of the close-up's frame.
    constexpr float kChestX = 827.0f, kChestY = 570.0f;
    constexpr float kMenuX = 956.0f, kMenuY = 738.0f;
    constexpr float kResumeX = 512.0f, kResumeY = 241.0f;
    constexpr float kVeilX = 150.0f, kVeilY = 400.0f;
    // The diary's button on the bar, and its page, whose click closes it (as the playthrough's first visit).
    const std::string diary = "cd \"3735928559:89:0:0:0:0:0:0:0:0:10\"";
    constexpr float kDiaryX = 868.0f, kDiaryY = 738.0f;
    constexpr float kPageX = 850.0f, kPageY = 450.0f;
    // The safe's hint asked before the chest uses the glass up: the player reads the chalk on the lid while
    // it fills again, and asks it then.
    const std::string walk =
        PlaythroughUpToLine("# On the floor by the big door stands grandfather's sea chest") +
        ClickAfter(kChestX, kChestY, 10) + "@+760\n" + ConsoleAfter({kHintButton, "getp \"No Input\""}) +
        ClickAfter(kHintX, kHintY, 10) +
        ConsoleAfter({kCommentLabel, "getp Caption", kHintButton, "cd ..", "cd HintTempObjectsParent",
                      "cd HintSparkleScenario", "cd HintSparkle", "getp Transformation Position", open[0],
                      open[1]},
                     40) +
        ClickAfter(kHintX, kHintY, 20) + ConsoleAfter(open, 40) + ClickAfter(kMenuX, kMenuY, 10) +
        ClickAfter(kResumeX, kResumeY, 40) + ConsoleAfter(open, 40) + ClickAfter(kDiaryX, kDiaryY, 10) +
        ConsoleAfter({diary, open[1], open[0], open[1]}, 40) + ClickAfter(kPageX, kPageY, 10) +
        ConsoleAfter({diary, open[1], open[0], open[1]}, 40) + ClickAfter(kVeilX, kVeilY, 10) +
        ConsoleAfter(open, 60);
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("hint-chest.input", walk),
                                         std::string(), "hint-chest-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // From the glass read in the close-up on: the hints the playthrough asked before are not this one.
    const size_t opened = out.rfind("No Input");
    ASSERT_NE(opened, std::string::npos) << out;
    EXPECT_EQ(Values(out, "No Input").back(), "0") << "the glass has filled again\n" << out;
    const size_t used = out.find("Use Hint from \"HintSystem\"", opened);
    ASSERT_NE(used, std::string::npos) << "the glass's click asks a hint\n" << out;
    const size_t found = out.rfind("Found Hint", used);
    EXPECT_EQ(found, out.rfind("Found Hint Use Object: ChestLockHint", used)) << out;
    EXPECT_EQ(out.find("Found Hint on Zoom switcher: HallChest", opened), std::string::npos)
        << "asked inside the close-up, the hint does not point at the chest it is open on\n"
        << out;
    EXPECT_EQ(CountOf(out.substr(opened), "Use Hint from \"HintSystem\""), 2u)
        << "one hint asked (raised and handled), the recharging glass asks none\n"
        << out;
    EXPECT_EQ(Values(out, "Caption"), (std::vector<std::string>{"demo_hint_chest_dial"})) << out;
    // The sparkle (a copy of the HUD's template, under the HUD) stands where the spot under the dial does: at
    // 158, 84 in the close-up's 400 x 300 at 312, 234 (the chest's switcher, had it been the hint, lies at
    // the foot of the room's right side).
    EXPECT_EQ(GetpValues(out, "Transformation.Position"), std::vector<std::string>{"470:318"}) << out;
    // Open after the hint, after the recharging glass's click and after the menu; the diary opens over it
    // and closes back to it; the veil closes it.
    EXPECT_EQ(Values(out, "Visible"), (std::vector<std::string>{"1", "1", "1", "1", "1", "0", "1", "0"})) << out;
    EXPECT_EQ(ErrorLine(out), "");
}

// In the library the bookcase's puzzle runs: a hint there says in a comment how its books behave, where a
// minigame's hint would otherwise show nothing.
TEST(DemoHint, TheButtonExplainsTheBookcasesBooksInTheLibrary)
{
    using namespace DemoHint;
    // The playthrough's hint in the hall was the clock's, which leaves the button usable.
    const std::string walk = PlaythroughTo("Library") + ClickAfter(kHintX, kHintY, 60) + "@+10 console " +
                             kCommentLabel + "@+1 console getp Caption\n";
    const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                             InputScriptArguments("hint-bookcase.input", walk),
                                         std::string(), "hint-bookcase-run");
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Found Hint On Minigame: Bookcase"), std::string::npos) << out;
    EXPECT_EQ(Values(out, "Caption"), (std::vector<std::string>{"demo_hint_bookcase"})) << out;
    EXPECT_EQ(ErrorLine(out), "");
}

// At the harbour, first come, a hint leads on to what the game holds and not to a toy: the workshop's hose
// (on the tap it only starts the fountain) once drew the harbour's hint back to the workshop, away from the
// house's rooms still to search. Neither there nor in the workshop does a hint fall on the hose.
TEST(DemoHint, AtTheHarbourAndInTheWorkshopTheHintLeadsOnAndNotToTheHose)
{
    using namespace DemoHint;
    for (const char* place : {"Harbour", "Workshop"})
    {
        SCOPED_TRACE(place);
        const std::string walk = PlaythroughTo(place) + ClickAfter(kHintX, kHintY, 40) + "@+30\n";
        const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                                 InputScriptArguments("hint-hose.input", walk),
                                             std::string(), "hint-hose-run");
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const std::string& out = run.m_Output;
        const size_t entered = out.find(std::string("Entering map demo.Standard.") + place);
        ASSERT_NE(entered, std::string::npos) << out;
        const size_t used = out.find("Use Hint from \"HintSystem\"", entered);
        ASSERT_NE(used, std::string::npos) << "the hint finds something to show\n" << out;
        const size_t found = out.rfind("Found Hint", used);
        ASSERT_NE(found, std::string::npos) << out;
        EXPECT_GT(found, entered) << out;
        EXPECT_EQ(out.find("Found Hint Use Object: Hose", entered), std::string::npos) << out;
        EXPECT_EQ(ErrorLine(out), "");
    }
}

// In the gallery the hint gives a hint, fully charged, where it once did nothing: first come, the bell's
// tutorial held every click but the bell's and the menu's, so the hint button took none. Until the butler has
// given his clue the hint points at the bell itself, whose call of him is the move there (it once led on from
// the room); once he has, it leads on. The hint's click leaves the tutorial up, and the bell, rung after it,
// ends the tutorial and calls the butler as before.
TEST(DemoHint, InTheGalleryTheHintGivesAHintBeforeAndAfterTheBell)
{
    using namespace DemoHint;
    const std::string script = PlaythroughScript();
    const size_t talked = script.find("# Back to the hall by the arrow at the bottom.");
    ASSERT_NE(talked, std::string::npos);
    struct SCase
    {
        const char* name;
        std::string walk;
        bool tutorial;
    };
    const SCase cases[] = {SCase{"first come", PlaythroughTo("Gallery"), true},
                           SCase{"after the talk", WithResumeMarks(script.substr(0, talked)), false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string walk = c.walk + ClickAfter(kHintX, kHintY, 40) + "@+30\n";
        if (c.tutorial)
            walk += ClickAfter(547.0f, 545.0f, 10) + "@+30\n";
        const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                                 InputScriptArguments("hint-gallery.input", walk),
                                             std::string(), "hint-gallery-run");
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const std::string& out = run.m_Output;
        const size_t entered = out.rfind("Entering map demo.Standard.Gallery");
        ASSERT_NE(entered, std::string::npos) << out;
        const size_t used = out.find("Use Hint from \"HintSystem\"", entered);
        EXPECT_NE(used, std::string::npos) << "the hint finds something to show\n" << out;
        EXPECT_EQ(out.find("Didn't find any hint!"), std::string::npos) << out;
        const std::string bell = "Found Hint Use Object: Bell";
        if (c.tutorial && used != std::string::npos)
            EXPECT_EQ(out.rfind("Found Hint", used), out.rfind(bell, used)) << "the hint given is the bell's\n" << out;
        if (!c.tutorial)
        {
            const size_t talked = out.rfind("butler: clue");
            ASSERT_NE(talked, std::string::npos) << out;
            EXPECT_EQ(out.find(bell, talked), std::string::npos) << "the clue heard, the bell is no move\n" << out;
        }
        if (c.tutorial && used != std::string::npos)
        {
            EXPECT_EQ(FirstMissingInOrder(out.substr(entered), {"tutorial: ring the bell", "Use Hint from \"HintSystem\"",
                                                                 "bell rung", "tutorial: the bell is rung"}),
                      std::string())
                << out;
        }
        EXPECT_EQ(ErrorLine(out), "");
    }
}

// The difficulty chosen for the new game sets how long the button recharges after a hint that uses it up:
// 20, 40 and 60 seconds ("Hint load time" and the advanced and expert ones in hud.xml). In the desk's scene a
// hint on a thing to find uses it up; half that time on, the bar under the button (64 wide when full) is half
// filled and the button still takes no click; a second past the time (the shortest shows it) it is full and
// takes clicks again.
TEST(DemoHint, TheDifficultySetsTheRechargeAfterAHintInTheDeskScene)
{
    using namespace DemoHint;
    constexpr const char* kChargeFill = "cd \"3735928559:80:0:0:0:0:0:0:0:0:3\"\n";
    const std::string reads = std::string("@+1 console ") + kChargeFill +
                              "@+1 console getp \"|General|Graphics\" Width\n" + "@+1 console " + kHintButton +
                              "@+1 console getp \"No Input\"\n";
    struct
    {
        const char* m_Name;
        float m_BoxY;
        int m_Seconds;
        // Whether the run waits on past the time, which the shortest recharge shows for all.
        bool m_Past;
    } cases[] = {{"Casual", 335.0f, 20, true}, {"Advanced", 387.0f, 40, false}, {"Expert", 439.0f, 60, false}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Name);
        // The difficulty's check box once the question has faded in, then Enter; the hint two thirds of a
        // second after coming into the scene; the readings at half the time and a second past it.
        std::string walk = PlaythroughTo("Desk");
        const std::string enter = "@+10 key_down Return\n";
        const size_t at = walk.find(enter);
        ASSERT_NE(at, std::string::npos);
        walk.replace(at, enter.size(), ClickAfter(336.0f, row.m_BoxY, 10) + "@+5 key_down Return\n");
        const int half = row.m_Seconds * 30;
        walk += ClickAfter(kHintX, kHintY, 40) + "@+" + std::to_string(half - 1) + "\n" + reads;
        if (row.m_Past)
            walk += "@+" + std::to_string(half + 56) + "\n" + reads;
        const SDriverRun run = RunDemoDriver("--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5) +
                                                 InputScriptArguments("hint-difficulty.input", walk),
                                             std::string(), "hint-difficulty");
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        EXPECT_NE(run.m_Output.find("Found hint on Ho Item: "), std::string::npos) << run.m_Output;
        const std::vector<std::string> widths = Values(run.m_Output, "Width");
        ASSERT_EQ(widths.size(), row.m_Past ? 2u : 1u) << run.m_Output;
        EXPECT_NEAR(std::stof(widths[0]), 32.0f, 1.5f) << "half filled at half the time";
        if (row.m_Past)
            EXPECT_NEAR(std::stof(widths[1]), 64.0f, 0.5f);
        const std::vector<std::string> inputs =
            row.m_Past ? std::vector<std::string>{"1", "0"} : std::vector<std::string>{"1"};
        EXPECT_EQ(Values(run.m_Output, "No Input"), inputs) << run.m_Output;
        EXPECT_EQ(ErrorLine(run.m_Output), "");
    }
}

// The needle's tremble plays the same in every run of one script, however the sound reaches the player: a song
// hands over to the next when its sound ends, which through a sound card is the card's time, and the pause the
// next song draws must not move the needle's draws. One run steps the sound by the frame clock, the other plays
// it through the card (SDL's dummy driver, in wall time); read every half second across the song's hand-over
// while the needle trembles in the hall, it stands the same in both.
TEST(DemoHint, TheNeedleTremblesAlikeWhenTheSoundCardHandsTheSongsOverAtItsOwnTime)
{
    using namespace DemoHint;
    std::string walk = PlaythroughTo("Hall") + ClickAfter(kHintX, kHintY, 10) + "@+1 console " + kNeedle;
    for (int reading = 0; reading < 16; ++reading)
        walk += "@+30 console getp Transformation Rotation\n";
    const std::string frames = "--frames " + std::to_string(FramesOf(walk).m_LastFrame + 5);
    const SDriverRun stepped =
        RunDemoDriver(frames + InputScriptArguments("needle-stepped.input", walk), std::string(), "needle-stepped");
    const SDriverRun card = RunDemoDriver(frames + " --audio-output device" +
                                              InputScriptArguments("needle-card.input", walk),
                                          "SDL_AUDIODRIVER=dummy ", "needle-card");
    ASSERT_EQ(stepped.m_ExitCode, 0) << stepped.m_Output;
    ASSERT_EQ(card.m_ExitCode, 0) << card.m_Output;
    const std::vector<std::string> readings = Values(stepped.m_Output, "Rotation");
    ASSERT_EQ(readings.size(), 16u) << stepped.m_Output;
    EXPECT_EQ(Values(card.m_Output, "Rotation"), readings) << card.m_Output;
    // The stepped run hands the game song over among the readings, and the needle trembles meanwhile.
    const size_t handOver = stepped.m_Output.find("Next Song", stepped.m_Output.find("getp: value of"));
    ASSERT_NE(handOver, std::string::npos) << stepped.m_Output;
    EXPECT_LT(handOver, stepped.m_Output.rfind("getp: value of")) << stepped.m_Output;
    EXPECT_NE(readings[14], readings[15]) << stepped.m_Output;
    EXPECT_EQ(ErrorLine(stepped.m_Output), "");
}
} // namespace Tovra::Test
