// The workshop's two locks on the way to the oil, end to end on the headless driver: grandfather's chest,
// whose padlock dial the little key from the study frees and one press of its right-hand knob opens on
// grandfather's strongbox (which holds the oil store's key), and the cellar lamp's switch panel, whose one press carries its four symbols home and
// lights the lamp over the cellar door, without which the cellar behind the door stays dark; and the oil
// store's valve, whose gauge the store key brings up and one press of its plus knob sets at five.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::WorkshopLocks
{
namespace
{
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// workshop.xml: the chest (148 x 110 at 152, 572), the padlock's close-up (224 x 224 at 400, 292), its dial
// and its tumbler left of the notch, the store key in the chest; the switch panel (112 x 112 at 296, 465),
// its button in the middle and its star symbol; the lamp over the cellar door and the darkness behind the
// door.
const std::string kChest = "cd \"3735928559:33:0:0:0:0:0:0:0:135:50\"";
const std::string kPadlock = "cd \"3735928559:33:0:0:0:0:0:0:0:135:60\"";
const std::string kDial = "cd \"3735928559:33:0:0:0:0:0:0:0:135:61\"";
const std::string kLastTumbler = "cd \"3735928559:33:0:0:0:0:0:0:0:135:65\"";
const std::string kLeftKnob = "cd \"3735928559:33:0:0:0:0:0:0:0:135:66\"";
const std::string kRightKnob = "cd \"3735928559:33:0:0:0:0:0:0:0:135:68\"";
const std::string kPanel = "cd \"3735928559:33:0:0:0:0:0:0:0:135:10\"";
const std::string kStar = "cd \"3735928559:33:0:0:0:0:0:0:0:135:31\"";
const std::string kLampLit = "cd \"3735928559:33:0:0:0:0:0:0:0:135:6\"";
const std::string kDark = "cd \"3735928559:33:0:0:0:0:0:0:0:135:1\"";
const std::string kOilStore = "cd \"3735928559:91:0:0:0:0:0:0:0:114:1\"";
const std::string kStrongbox = "cd \"3735928559:480:0:0:0:0:0:0:0:2:1\"";
const std::string kStoreKey = "cd \"3735928559:33:0:0:0:0:0:0:0:135:58\"";
constexpr float kChestX = 226.0f, kChestY = 630.0f;
constexpr float kRightKnobX = 594.0f, kLeftKnobX = 430.0f, kKnobY = 476.0f;
constexpr float kPanelX = 310.0f, kPanelY = 480.0f, kButtonX = 352.0f, kButtonY = 521.0f;
constexpr float kLeverX = 278.0f, kLeverY = 425.0f, kStoreX = 182.0f, kStoreY = 510.0f;
// The oil store's valve gauge (240 x 180 at 290, 300): its scale, its pointer and its plus knob; the oil can in
// the store.
const std::string kGauge = "cd \"3735928559:33:0:0:0:0:0:0:0:141:10\"";
const std::string kGaugeScale = "cd \"3735928559:33:0:0:0:0:0:0:0:141:11\"";
const std::string kGaugePointer = "cd \"3735928559:33:0:0:0:0:0:0:0:141:12\"";
const std::string kOilCan = "cd \"3735928559:91:0:0:0:0:0:0:0:114:10\"";
constexpr float kPlusX = 496.0f, kPlusY = 448.0f;

// Input lines that drag the item in the bar's slot (counted from 0) onto the point, as the playthrough does.
std::string DragFromBarAfter(int slot, float x, float y, int after)
{
    const std::string sx = std::to_string(304 + 104 * slot);
    const std::string tx = std::to_string(static_cast<int>(x)), ty = std::to_string(static_cast<int>(y));
    return "@+" + std::to_string(after) + " mouse_move " + sx + " 740\n@+30 mouse_move " + sx +
           " 713\n@+30 mouse_down " + sx + " 713 left\n@+4 mouse_move 350 650\n@+4 mouse_move " + tx + " " +
           ty + "\n@+4 mouse_up " + tx + " " + ty + " left\n";
}

// The lever's catch freed as the playthrough frees it: the lever's pull brings up its ball tray, whose ball
// (at 448, 370) and right arrow beside it roll the ball into the cup.
std::string FreeTheLeverAfter(int after)
{
    return ClickAfter(kLeverX, kLeverY, after) + ClickAfter(448.0f, 370.0f, 30) + ClickAfter(512.0f, 370.0f, 20) +
           "@+60\n";
}

// The second half of the playthrough's way back into the workshop: from the library, the bar holds the
// matchbox, the padlock's key and the glass.
std::string IntoTheWorkshopAgain()
{
    return PlaythroughTo("Library again") + ClickAfter(277.0f, 388.0f, 20) + "@+60\n";
}

} // namespace

// Without its key the chest only rattles; the key frees the dial and shows the padlock's close-up, three
// tumblers on their star and the one left of the notch not; the close-up keeps its clicks from the room
// under it. One press of the right-hand knob turns that one under the notch, heard turning over as the
// dial's fifth of a second ends (both knobs take no press during the turn: a press of the left knob then is
// lost, or it would turn the top one back, and no tumbler is heard for it), the dial turns home and the
// padlock is open within a second and a half of the press: the chest shows grandfather's strongbox (whose
// picklock gives the store key, DemoWorkshopStrongboxTest), not yet the key. While the solved dial turns
// home the knobs take no press at all, though their rest is over: a press of either is neither clicked nor
// heard turning a tumbler, and they come back when the padlock springs open.
TEST(DemoWorkshopLocks, OneTurnOfThePadlocksRightKnobOpensTheChestOnTheStrongbox)
{
    const std::vector<std::string> chest = {kChest, "getp Logic m_CurState", kPadlock,
                                            "getp \"|General|Graphics\" Visible"};
    const std::vector<std::string> dial = {kDial, "getp Transformation Rotation", kLastTumbler,
                                           "getp \"Current state\""};
    const std::string walk =
        IntoTheWorkshopAgain() + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kChestX, kChestY, 10) +
        ConsoleAfter({kCommentLabel, "getp Caption"}, 10) + ConsoleAfter(chest, 5) +
        DragFromBarAfter(1, kChestX, kChestY, 30) + ConsoleAfter(chest, 30) + ConsoleAfter(dial, 1) +
        // The close-up's plate where the bench drawer lies under it.
        ClickAfter(420.0f, 392.0f, 10) + ClickAfter(kRightKnobX, kKnobY, 10) +
        ClickAfter(kLeftKnobX, kKnobY, 4) + ConsoleAfter({kLeftKnob, "getp \"No Input\""}, 1) +
        // Two thirds of a second after the press the dial is on its way home, the knobs free again; 1.35 s
        // after, open.
        ConsoleAfter(chest, 36) + ConsoleAfter(dial, 1) + ConsoleAfter({kLeftKnob, "getp \"No Input\""}, 1) +
        // Both knobs pressed on the way home, then asked whether they take input.
        ClickAfter(kRightKnobX, kKnobY, 2) + ClickAfter(kLeftKnobX, kKnobY, 4) +
        ConsoleAfter({kLeftKnob, "getp Enabled", kRightKnob, "getp Enabled"}, 1) + ConsoleAfter(chest, 33) +
        ConsoleAfter(dial, 1) + ConsoleAfter({kLeftKnob, "getp Enabled", kRightKnob, "getp Enabled"}, 1) +
        ConsoleAfter({kStrongbox, "getp \"|General|Graphics\" Visible", kStoreKey,
                      "getp \"|General|Graphics\" Visible"}) +
        "@+60\n";
    const SDriverRun run = RunWalk("workshop-padlock", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Workshop"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_chest_locked"}) << out;
    EXPECT_NE(out.find("Playing sound 'locked.snd'"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"),
              (std::vector<std::string>{"Default", "Unlocked", "Unlocked", "Open"}))
        << "locked; the key frees the dial; still turning; open\n"
        << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1", "1", "0", "1", "0"}))
        << "the close-up hidden, shown, still up, gone; then the strongbox shown and the key not\n"
        << out;
    EXPECT_EQ(GetpValues(out, "Current state"), (std::vector<std::string>{"0", "1", "1"})) << out;
    const std::vector<float> turns = PropertyReadings(out, "Rotation");
    ASSERT_EQ(turns.size(), 3u) << out;
    EXPECT_FLOAT_EQ(turns[0], 0.0f);
    EXPECT_GT(turns[1], 0.1f) << "on its way home from a quarter round";
    EXPECT_LT(turns[1], 1.5f);
    EXPECT_NEAR(turns[2], 0.0f, 1e-4f) << "home again";
    EXPECT_EQ(CountOf(out, "Starting 'CPadlockMinigame' minigame"), 1u) << out;
    EXPECT_EQ(out.find("Starting 'CGearsLabyrinthMinigame2' minigame"), std::string::npos)
        << "the click on the close-up reached the bench drawer under it\n"
        << out;
    EXPECT_EQ(CountOf(out, "ChestPadlock OnFinished: the chest opens"), 1u) << out;
    EXPECT_NE(out.find("Good Use \"PadlockKey\""), std::string::npos) << out;
    EXPECT_EQ(out.find("Collect Item from \"StoreKey\""), std::string::npos) << out;
    EXPECT_NE(out.find("Playing sound 'safe_open.snd'"), std::string::npos) << out;
    // One press taken, one tumbler turned over and heard; the lost press and those on the way home neither
    // clicked nor turned one.
    EXPECT_EQ(CountOf(out, "Playing sound 'dial_click.snd'"), 1u) << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'padlock_tumbler.snd'"), 1u) << out;
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Playing sound 'dial_click.snd'", "Playing sound 'padlock_tumbler.snd'",
                                  "ChestPadlock OnFinished: the chest opens"}),
        "")
        << out;
    EXPECT_EQ(GetpValues(out, "No Input"), (std::vector<std::string>{"1", "0"})) << out;
    EXPECT_EQ(GetpValues(out, "Enabled"), (std::vector<std::string>{"0", "0", "1", "1"}))
        << "held on the way home though free of their rest, back once open\n"
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A player who saves and quits as the solved dial turns home, its knobs held: leaving the room hurries the
// turn home to its end, so the padlock springs open before the game is saved, and the continued game finds
// the chest open and the knobs given back in the saved file, not held for good.
TEST(DemoWorkshopLocks, AGameQuitAsThePadlockTurnsHomeIsSavedOpenWithItsKnobsBack)
{
    const std::vector<std::string> knobs = {kLeftKnob, "getp Enabled", kRightKnob, "getp Enabled"};
    const std::vector<std::string> chest = {kChest, "getp Logic m_CurState", kPadlock,
                                            "getp \"|General|Graphics\" Visible"};
    const std::string before = IntoTheWorkshopAgain() + DragFromBarAfter(1, kChestX, kChestY, 30) +
                               ClickAfter(kRightKnobX, kKnobY, 30) + ConsoleAfter(knobs, 16) +
                               SaveAndQuitLines();
    const std::string after = ContinueLines() + ConsoleAfter(chest, 1) + ConsoleAfter(knobs, 1);
    const std::string name = "workshop-padlock-quit";
    const SDriverRun first = RunDemoDriver("--frames " + std::to_string(FramesOf(before).m_LastFrame + 300) +
                                               InputScriptArguments(name + "-before.input", before),
                                           std::string(), name);
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    EXPECT_EQ(FirstMissingInOrder(first.m_Output, {"Starting 'CPadlockMinigame' minigame",
                                                   "Console command: getp Enabled", "ShowInGameMenu",
                                                   "ChestPadlock OnFinished: the chest opens", "SAVE GAME"}),
              std::string())
        << first.m_Output;
    EXPECT_EQ(GetpValues(first.m_Output, "Enabled"), (std::vector<std::string>{"0", "0"})) << first.m_Output;
    const SDriverRun second = RunDemoDriver("--frames " + std::to_string(FramesOf(after).m_LastFrame + 300) +
                                                InputScriptArguments(name + "-after.input", after),
                                            std::string(), name, false);
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    const std::string& out = second.m_Output;
    ASSERT_NE(out.find("Entering map demo.Standard.Workshop"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Open"}) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), std::vector<std::string>{"0"}) << out;
    EXPECT_EQ(GetpValues(out, "Enabled"), (std::vector<std::string>{"1", "1"})) << out;
    EXPECT_EQ(out.find("Starting 'CPadlockMinigame' minigame"), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(first.m_Output), std::string()) << first.m_Output;
    EXPECT_EQ(FirstErrorLine(out), std::string()) << out;
}

// The switch panel's symbols stand one socket short of their own: a click on the panel takes up the puzzle,
// one press of its button flies all four on for a second, dull in flight, and on landing each glows on its
// socket, the lamp over the cellar door lights and the door, pulled open, shows the oil store, not the dark.
// A second press moves nothing: the button is spent.
TEST(DemoWorkshopLocks, OnePressOfTheSwitchPanelsButtonLightsTheCellarLamp)
{
    const std::vector<std::string> star = {kStar, "getp Transformation Position", "getp \"Texture Name\""};
    const std::vector<std::string> lamp = {kPanel, "getp Logic m_CurState", kLampLit,
                                           "getp \"|General|Graphics\" Visible"};
    const std::string walk =
        PlaythroughTo("Workshop") + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ClickAfter(kPanelX, kPanelY, 10) + ConsoleAfter(star, 20) + ClickAfter(kButtonX, kButtonY, 10) +
        ConsoleAfter(star, 30) + ConsoleAfter(lamp, 1) + ConsoleAfter(star, 40) + ConsoleAfter(lamp, 1) +
        ClickAfter(kButtonX, kButtonY, 10) + ConsoleAfter(star, 70) + FreeTheLeverAfter(10) +
        ClickAfter(kLeverX, kLeverY, 10) + ClickAfter(kStoreX, kStoreY, 120) +
        ConsoleAfter({kCommentLabel, "getp Caption", kDark, "getp \"|General|Graphics\" Visible"}, 10);
    const SDriverRun run = RunWalk("workshop-icons", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(CountOf(out, "Starting 'CRotatingIconsMinigame' minigame"), 1u) << out;
    // At the top, in flight, on the right; the spent button moves it no more.
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(places.size(), 4u) << out;
    EXPECT_EQ(places[0], "42:8") << out;
    EXPECT_NE(places[1], "42:8") << out;
    EXPECT_NE(places[1], "76:42") << out;
    EXPECT_EQ(places[2], "76:42") << out;
    EXPECT_EQ(places[3], "76:42") << out;
    EXPECT_EQ(GetpValues(out, "Texture Name"),
              (std::vector<std::string>{"workshop_icon_star_bad.png", "workshop_icon_star_bad.png",
                                        "workshop_icon_star_good.png", "workshop_icon_star_good.png"}))
        << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Lit"})) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1", "0"})) << out;
    EXPECT_EQ(CountOf(out, "IconPanel OnFinished: the cellar lamp lights"), 1u) << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'gear_turn.snd'"), 1u) << "one press turned the symbols\n" << out;
    EXPECT_NE(out.find("Playing sound 'lamp_on.snd'"), std::string::npos) << out;
    // In the lamp's light the open door shows the oil store: locked, its key not found yet.
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_oil_store_locked"}) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The store key turns in the oil store's lock, but the door holds: the valve's gauge comes up beside it at 0,
// its pointer on the first notch. One press of the plus knob slides the pointer a notch and scrolls the scale
// five marks over one second: half way the gauge still runs and the store is shut; at five the valve gives
// ("OnFinished" once, its sound), the gauge goes, the store opens and shows the oil can.
TEST(DemoWorkshopLocks, TheStoreKeyBringsUpTheValveGaugeAndOnePlusPressOpensTheStore)
{
    const std::string room = PlaythroughBetween("Library again", "Harbour again");
    const size_t plusAt = room.find("@+40 mouse_move 496 448");
    ASSERT_NE(plusAt, std::string::npos) << "the playthrough no longer presses the gauge's plus knob";
    const std::vector<std::string> gauge = {kGauge, "getp \"|General|Graphics\" Visible", "getp Logic Finished",
                                            kGaugeScale, "getp \"Current Step\"", kGaugePointer,
                                            "getp \"Current Step\""};
    const std::vector<std::string> store = {kOilStore, "getp Logic m_CurState", kOilCan,
                                            "getp \"|General|Graphics\" Visible"};
    const std::string walk = PlaythroughTo("Library again") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             room.substr(0, plusAt) + ConsoleAfter(gauge, 40) + ConsoleAfter(store, 1) +
                             ClickAfter(kPlusX, kPlusY, 10) + ConsoleAfter(gauge, 30) + ConsoleAfter(store, 1) +
                             ConsoleAfter(gauge, 40) + ConsoleAfter(store, 1);
    const SDriverRun run = RunWalk("workshop-gauge", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(CountOf(out, "Starting 'CMeterMinigame' minigame"), 1u) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "0", "1", "0", "0", "1"}))
        << "the gauge up and the can hidden, still so half way, then the gauge gone and the can shown\n" << out;
    EXPECT_EQ(GetpValues(out, "Finished"), (std::vector<std::string>{"0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Current Step"), (std::vector<std::string>{"0", "0", "0", "1", "5", "1"}))
        << "the scale's step changes as its scroll ends; the pointer's as it is pressed\n" << out;
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Default", "Open"})) << out;
    EXPECT_EQ(CountOf(out, "OilGauge OnFinished: the oil store opens"), 1u) << out;
    EXPECT_NE(out.find("Playing sound 'dial_click.snd'"), std::string::npos) << out;
    EXPECT_NE(out.find("Playing sound 'gear_turn.snd'", out.find("Playing sound 'dial_click.snd'")), std::string::npos)
        << "the valve's sound as the gauge comes to five\n" << out;
    EXPECT_NE(out.find("Playing sound 'door.snd'", out.find("OilGauge OnFinished")), std::string::npos) << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::WorkshopLocks

namespace Tovra::Test::WorkshopLocks
{
namespace
{
// The store's inner door (72 x 80 at 146, 462) and its dial (240 x 180 at 290, 300): the knob on the first of
// its three notches (centres 350, 410 and 470 on the screen's row 414), the check stud under it.
const std::string kInnerDoor = "cd \"3735928559:330:0:0:0:0:0:0:0:1:1\"";
const std::string kInnerDial = "cd \"3735928559:330:0:0:0:0:0:0:0:1:10\"";
const std::string kDialKnob = "cd \"3735928559:330:0:0:0:0:0:0:0:1:11\"";
constexpr float kStudX = 410.0f, kStudY = 452.0f;

// A drag of the dial's knob along its row from one screen x to another, ten pixels a step.
std::string KnobDragAfter(int from, int to, int after)
{
    std::string lines = "@+" + std::to_string(after) + " mouse_move " + std::to_string(from) + " 414\n@+10 mouse_down " +
                        std::to_string(from) + " 414 left\n";
    for (int x = from; x != to;)
    {
        x += to > from ? 10 : -10;
        lines += "@+3 mouse_move " + std::to_string(x) + " 414\n";
    }
    return lines + "@+10 mouse_up " + std::to_string(to) + " 414 left\n";
}
} // namespace

// The gauge set, the inner door shows; a click brings up its dial, the knob on the first notch. Tried there, the
// knob shows red (two notches off, "wrong") and the door holds. Slid half a notch and let go, it slides back;
// slid on to the last notch and tried, it shows green, the game finishes once ("Minigame finished", its sound)
// and the inner door goes, leaving the oil can to take.
TEST(DemoWorkshopLocks, TheInnerDoorsDialSlidToItsLastNotchAndTriedOpensTheDoor)
{
    const std::string room = PlaythroughBetween("Library again", "Harbour again");
    const size_t dragAt = room.find("@+60 mouse_move 350 414");
    ASSERT_NE(dragAt, std::string::npos) << "the playthrough no longer slides the inner door's dial";
    const std::vector<std::string> dial = {kInnerDial, "getp \"|General|Graphics\" Visible", "getp Logic Finished",
                                           kDialKnob, "getp \"Starting position\"", "getp \"Current texture\""};
    const std::vector<std::string> door = {kInnerDoor, "getp \"|General|Graphics\" Visible"};
    const std::string walk = PlaythroughTo("Library again") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             room.substr(0, dragAt) + ConsoleAfter(dial, 60) + ConsoleAfter(door, 1) +
                             ClickAfter(kStudX, kStudY, 10) + ConsoleAfter(dial, 30) +
                             KnobDragAfter(350, 370, 10) + ConsoleAfter(dial, 200) +
                             KnobDragAfter(350, 470, 10) + ClickAfter(kStudX, kStudY, 30) + ConsoleAfter(dial, 60) +
                             ConsoleAfter(door, 1);
    const SDriverRun run = RunWalk("workshop-dial", walk, 20);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(CountOf(out, "Starting 'CPositionsMinigame' minigame"), 1u) << out;
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "1", "1", "0", "0"}))
        << "the dial up over the shown inner door until the last try, then both gone\n" << out;
    EXPECT_EQ(GetpValues(out, "Finished"), (std::vector<std::string>{"0", "0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Starting position"), (std::vector<std::string>{"0", "0", "0", "2"}))
        << "on the first notch, back there after half a notch, then on the last\n" << out;
    EXPECT_EQ(GetpValues(out, "Current texture"), (std::vector<std::string>{"0", "3", "0", "1"}))
        << "plain, red when tried two notches off, plain again once dragged, green at the last\n" << out;
    EXPECT_EQ(CountOf(out, "InnerDial OnFinished: the inner door opens"), 1u) << out;
    EXPECT_NE(out.find("Playing sound 'door.snd'", out.find("InnerDial OnFinished")), std::string::npos) << out;
    EXPECT_NE(out.find("Playing sound 'dial_click.snd'"), std::string::npos) << "the knob's grab\n" << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::WorkshopLocks
