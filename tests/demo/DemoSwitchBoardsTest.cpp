// The lighthouse's switch boards end to end, walked to as the playthrough does. In the cellar, once the fuses
// light the bulb, the keeper's light board of three push buttons is solved by clicks: a button turns itself
// and its neighbours over, so a press on the middle one turns all three and a second press turns them back,
// and the ends lit in turn light every button; the board's end lights the wall lamps, and in their light the
// story drum's gear turns the drum on a picture a click, up to the last, the plate that names the keeper. In
// the lamp room, once the burner is up, the lamp's wiring: three switches overload the motor and throw every
// switch back; the left and the middle one bring it to full and light the pilot, and the motor turns the
// lamp, which unlatches the gallery door. The console reads the pieces, the log their events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoSwitchBoards
{
namespace
{
const std::string kLightButtons[] = {"cd \"3735928559:231:0:0:0:0:0:0:0:26:11\"",
                                     "cd \"3735928559:231:0:0:0:0:0:0:0:26:12\"",
                                     "cd \"3735928559:231:0:0:0:0:0:0:0:26:13\""};
const std::string kLightBoard = "cd \"3735928559:231:0:0:0:0:0:0:0:26:10\"";
const std::string kLeftLampLit = "cd \"3735928559:231:0:0:0:0:0:0:0:26:42\"";
const std::string kBigGear = "cd \"3735928559:231:0:0:0:0:0:0:0:27:12\"";
const std::string kDrum = "cd \"3735928559:231:0:0:0:0:0:0:0:27:11\"";
const std::string kDrumGears = "cd \"3735928559:231:0:0:0:0:0:0:0:27:10\"";
const std::string kMotor = "cd \"3735928559:213:0:0:0:0:0:0:0:26:11\"";
const std::string kPilot = "cd \"3735928559:213:0:0:0:0:0:0:0:26:12\"";
const std::string kSwitches[] = {"cd \"3735928559:213:0:0:0:0:0:0:0:26:13\"",
                                 "cd \"3735928559:213:0:0:0:0:0:0:0:26:14\"",
                                 "cd \"3735928559:213:0:0:0:0:0:0:0:26:15\""};
const std::string kWiring = "cd \"3735928559:213:0:0:0:0:0:0:0:26:10\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
// lighthousecellar.xml: the light board's buttons at (290, 140) + (16|64|112, 36), 36 across; the big gear's
// hub; lamproom.xml: the wiring panel's switches at (580, 450) + (20|80|140, 87), 40 x 50; the gallery door.
constexpr float kButtonX[] = {324.0f, 372.0f, 420.0f};
constexpr float kButtonY = 194.0f;
constexpr float kGearX = 817.0f, kGearY = 231.0f;
constexpr float kSwitchX[] = {620.0f, 680.0f, 740.0f};
constexpr float kSwitchY = 562.0f;
constexpr float kDoorX = 485.0f, kDoorY = 420.0f;

// The playthrough up to the comment that opens a part of its place: the steps before it played.
std::string PlaythroughUpTo(const std::string& place, const std::string& comment)
{
    const std::string walk = PlaythroughTo(place);
    const size_t cut = walk.find(comment);
    return cut == std::string::npos ? std::string() : walk.substr(0, cut);
}

std::string ReadLights()
{
    std::vector<std::string> reads;
    for (const std::string& button : kLightButtons)
    {
        reads.push_back(button);
        reads.push_back("getp Toggled");
    }
    return ConsoleAfter(reads);
}

std::string ReadWiring()
{
    std::vector<std::string> reads = {kMotor, "getp \"Active Connections\"", kPilot, "getp \"Active Connections\""};
    for (const std::string& wire : kSwitches)
    {
        reads.push_back(wire);
        reads.push_back("getp Checked");
    }
    return ConsoleAfter(reads);
}
} // namespace

TEST(DemoSwitchBoards, TheThreeButtonLightBoardSolvedByClicksLightsTheLampsAndTheGearTurnsTheDrumToTheKeeper)
{
    const std::string walk = PlaythroughUpTo("Foot from the cellar", "# The bulb lit, the keeper's light board");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not light the board in the cellar";
    std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ReadLights() +
                       ConsoleAfter({kBigGear, kVisible, kDrum, "getp \"Start texture number\""});
    // The middle press turns all three over, a second one turns them back; the left and then the right end
    // light every button.
    play += ClickAfter(kButtonX[1], kButtonY, 20) + ReadLights() + ClickAfter(kButtonX[1], kButtonY, 30) +
            ReadLights() + ClickAfter(kButtonX[0], kButtonY, 30) + ClickAfter(kButtonX[2], kButtonY, 30) + "@+60\n" +
            ReadLights() +
            ConsoleAfter({kLightBoard, "getp Logic Finished", kLeftLampLit, kVisible, kBigGear, kVisible});
    // The gear twice, each turn a second: the drum from the lighthouse to the storm, then the keeper's plate.
    play += ClickAfter(kGearX, kGearY, 20) + "@+90\n" + ConsoleAfter({kDrum, "getp \"Start texture number\""}) +
            ClickAfter(kGearX, kGearY, 10) + "@+120\n" +
            ConsoleAfter({kDrum, "getp \"Start texture number\"", kDrumGears, "getp Logic Finished", kCommentLabel,
                          "getp Caption"});
    const SDriverRun run = RunWalk("switchboards-cellar", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Toggled"),
              (std::vector<std::string>{"0", "1", "0", "1", "0", "1", "0", "1", "0", "1", "1", "1"}))
        << "the board as found, the middle turned with its neighbours, turned back, every button lit";
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "1", "1"}))
        << "the gears stay in the dark until the lamps light them";
    EXPECT_EQ(GetpValues(out, "Start texture number"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_cellar_drum_named"});
    EXPECT_EQ(FirstMissingInOrder(out, {"FuseCircuit OnFinished", "Start Minigame from \"LightBoard\"",
                                        "Playing sound 'safe_button.snd'", "Finish Minigame from \"LightBoard\"",
                                        "LightBoard OnFinished: the cellar's lamps", "Playing sound 'lamp_on.snd'",
                                        "Start Minigame from \"DrumGears\"", "Playing sound 'gear_turn.snd'",
                                        "Finish Minigame from \"DrumGears\"",
                                        "DrumGears OnFinished: the keeper's name"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "LightBoard OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "DrumGears OnFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoSwitchBoards, AnOverloadedMotorThrowsTheSwitchesBackAndTheRightPairTurnsTheLampAndUnlatchesTheDoor)
{
    const std::string walk = PlaythroughUpTo("Outer gallery", "# The burner turned up wakes the lamp's wiring");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp's wiring";
    std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ReadWiring();
    // The door first: still latched. Then the left and the right switch: the motor full but the pilot dark;
    // the middle one too overloads the motor, and once its gauge has faded in every switch goes back.
    play += ClickAfter(kDoorX, kDoorY, 20) + "@+30\n" + ConsoleAfter({kCommentLabel, "getp Caption"}) +
            ClickAfter(kSwitchX[0], kSwitchY, 20) + "@+60\n" + ClickAfter(kSwitchX[2], kSwitchY, 10) + "@+60\n" +
            ReadWiring() + ClickAfter(kSwitchX[1], kSwitchY, 10) + "@+10\n" + ReadWiring() + "@+80\n" +
            ReadWiring();
    // The left and the middle one: full, the pilot lit, the lamp turns; the door unlatched, its bolt lock comes
    // up.
    play += ClickAfter(kSwitchX[0], kSwitchY, 20) + "@+60\n" + ClickAfter(kSwitchX[1], kSwitchY, 10) + "@+90\n" +
            ReadWiring() + ConsoleAfter({kWiring, "getp Logic Finished"}) + ClickAfter(kDoorX, kDoorY, 20) + "@+60\n";
    const SDriverRun run = RunWalk("switchboards-wiring", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Active Connections"),
              (std::vector<std::string>{"0", "0", "2", "0", "3", "1", "0", "0", "2", "1"}))
        << "at rest; full without the pilot; overloaded; thrown back; solved";
    EXPECT_EQ(GetpValues(out, "Checked"), (std::vector<std::string>{"0", "0", "0", "1", "0", "1", "1", "1", "1",
                                                                    "0", "0", "0", "1", "1", "0"}));
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_gallery_door_latched"});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(FirstMissingInOrder(out, {"BurnerPlate OnFinished", "Start Minigame from \"LampWiring\"",
                                        "Playing sound 'lever.snd'", "Finish Minigame from \"LampWiring\"",
                                        "LampWiring OnFinished: the lamp's motor turns",
                                        "Start Minigame from \"DoorPuzzle\""}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "LampWiring OnFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoSwitchBoards
