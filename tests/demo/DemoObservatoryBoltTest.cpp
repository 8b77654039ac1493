// The observatory's little door end to end, walked to as the playthrough does: once the star map is lit a
// click on the door lifts its lid on the bolt's gearwork, three pins in a row over a tray. The star's steel
// drive turns on the left pin and the bolt's brass gear waits on the right one, both fixed, so that neither
// pin takes another gear; the middle pin is bare. Of the tray's two loose gears the small one sits on the
// middle pin but reaches neither neighbour, and the big copper one meshes with both: the train turns, the
// bolt draws back, and only then does the door show its portal of stones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoObservatoryBolt
{
namespace
{
std::string Cd(const char* id)
{
    return std::string("cd \"3735928559:720:0:0:0:0:0:0:0:") + id + "\"";
}
const std::string kTrain = Cd("1:0");
const std::string kGearBig = Cd("1:22");
const std::string kGearSmall = Cd("1:23");
const std::string kPortal = "cd \"3735928559:310:0:0:0:0:0:0:0:1:10\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const char* const kTrainSteps = "# A click on the little door lifts its lid";

// observatory.xml: the little door in the floor; the train's board at 312, 150, its pins at 80, 190 and 300
// along y 130 and the tray's slots, the big gear's and the small one's, at 110 and 290 along y 312.
constexpr float kDoorX = 708.0f, kDoorY = 690.0f;
constexpr float kDrivePinX = 392.0f, kMiddlePinX = 502.0f, kPinY = 280.0f;
constexpr float kBigSlotX = 422.0f, kSmallSlotX = 602.0f, kSlotY = 462.0f;

std::string DragGear(float fromX, float toX, float toY)
{
    return DragAfter(fromX, kSlotY, toX, toY, 30, SDragPace{5, 5, 3, 5}) + "@+60\n";
}

std::string ReadTrain()
{
    return ConsoleAfter({kTrain, "getp \"|General|Graphics\" Visible", "getp Logic Active",
                         "getp Logic Finished", kGearBig, "getp Transformation Position", kGearSmall,
                         "getp Transformation Position", kPortal, "getp Logic Active"});
}

struct SReading
{
    std::string m_Visible;
    std::string m_Active;
    std::string m_Finished;
    std::string m_Big;
    std::string m_Small;
    std::string m_PortalActive;
};

std::vector<SReading> Readings(const std::string& out)
{
    const std::vector<std::string> visible = GetpValues(out, "Visible");
    const std::vector<std::string> active = GetpValues(out, "Logic.Active");
    const std::vector<std::string> finished = GetpValues(out, "Logic.Finished");
    const std::vector<std::string> position = GetpValues(out, "Transformation.Position");
    std::vector<SReading> readings;
    for (size_t i = 0; i < visible.size() && 2 * i + 1 < active.size() && i < finished.size() &&
                       2 * i + 1 < position.size();
         ++i)
        readings.push_back({visible[i], active[2 * i], finished[i], position[2 * i], position[2 * i + 1],
                            active[2 * i + 1]});
    return readings;
}
} // namespace

// Before the door is clicked the gearwork lies hidden and idle. Up, the hint names the big gear. The big gear
// let go on the drive's pin is refused there (its gear is fixed: the pin is closed), sounds the lock and
// flies back to its slot in the tray; the small gear sits on the middle pin but turns nothing; the big one
// dropped on the middle pin takes it, the small one goes back into the tray, the train turns, the bolt draws
// back and the board goes; the next click on the door brings up the portal.
TEST(DemoObservatoryBolt, TheBigGearOnTheMiddlePinDrawsTheBoltAfterTwoWrongMoves)
{
    const std::string walk = PlaythroughUpToLine(kTrainSteps);
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the little door's gearwork";
    const std::string play =
        walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ReadTrain() + ClickAfter(kDoorX, kDoorY, 20) +
        "@+40\n" + ReadTrain() + ClickAfter(980.0f, 660.0f, 20) +
        ConsoleAfter({kCommentLabel, "getp Caption"}, 60) + DragGear(kBigSlotX, kDrivePinX, kPinY) +
        ReadTrain() + DragGear(kSmallSlotX, kMiddlePinX, kPinY) + "@+60\n" + ReadTrain() +
        DragGear(kBigSlotX, kMiddlePinX, kPinY) + "@+60\n" + ReadTrain() + ClickAfter(kDoorX, kDoorY, 20) +
        "@+40\n" + ReadTrain();
    const SDriverRun run = RunWalk("observatory-bolt", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<SReading> readings = Readings(out);
    ASSERT_EQ(readings.size(), 6u) << out;
    const struct
    {
        const char* moment;
        SReading expected;
    } moments[] = {
        {"before the door's click", {"0", "0", "0", "110:312", "290:312", "0"}},
        {"the lid lifted", {"1", "1", "0", "110:312", "290:312", "0"}},
        {"the big gear refused by the drive's pin", {"1", "1", "0", "110:312", "290:312", "0"}},
        {"the small gear on the middle pin", {"1", "1", "0", "110:312", "190:130", "0"}},
        {"the big gear on the middle pin", {"0", "0", "1", "190:130", "110:312", "0"}},
        {"the door clicked again", {"0", "0", "1", "190:130", "110:312", "1"}},
    };
    for (size_t i = 0; i < std::size(moments); ++i)
    {
        SCOPED_TRACE(moments[i].moment);
        const SReading& got = readings[i];
        const SReading& want = moments[i].expected;
        EXPECT_EQ(got.m_Visible, want.m_Visible);
        EXPECT_EQ(got.m_Active, want.m_Active);
        EXPECT_EQ(got.m_Finished, want.m_Finished);
        EXPECT_EQ(got.m_Big, want.m_Big);
        EXPECT_EQ(got.m_Small, want.m_Small);
        EXPECT_EQ(got.m_PortalActive, want.m_PortalActive);
    }
    EXPECT_NE(out.find("Found Hint On Minigame: DoorTrain"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_hint_door_train"});
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Starting 'CGears3Minigame' minigame",
                                  "DoorTrain GearBig OnAttachFailed: the gear finds no free pin",
                                  "Playing sound 'locked.snd'",
                                  "DoorTrain PinMiddle OnGearAttached: a gear sits on the middle pin",
                                  "DoorTrain PinMiddle OnGearDetached: the middle pin is bare",
                                  "DoorTrain PinMiddle OnGearAttached: a gear sits on the middle pin",
                                  "DoorTrain OnFinished: the bolt draws back from the little door",
                                  "Playing sound 'bolt_draw.snd'", "Starting 'CPortalMinigame' minigame"}),
        "")
        << out;
    EXPECT_EQ(CountOf(out, "DoorTrain OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Starting 'CPortalMinigame' minigame"), 1u) << "the portal waited for the bolt";
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips the gearwork once its bar has filled: the skip sets the big gear on the middle pin,
// the bolt draws back as the gear would draw it, and the door's next click brings up the portal.
TEST(DemoObservatoryBolt, SkippedTheGearworkStillDrawsTheBoltForThePortal)
{
    const std::string walk = PlaythroughUpToLine(kTrainSteps);
    ASSERT_FALSE(walk.empty());
    const std::string play = walk + ClickAfter(kDoorX, kDoorY, 20) + ClickAfter(950.0f, 42.0f, 220) +
                             ClickAfter(432.0f, 458.0f, 30) + "@+60\n" + ReadTrain() +
                             ClickAfter(kDoorX, kDoorY, 20) + "@+40\n" + ReadTrain();
    const SDriverRun run = RunWalk("observatory-bolt-skip", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<SReading> readings = Readings(out);
    ASSERT_EQ(readings.size(), 2u) << out;
    for (const SReading& got : readings)
    {
        EXPECT_EQ(got.m_Visible, "0");
        EXPECT_EQ(got.m_Finished, "1");
        EXPECT_EQ(got.m_Big, "190:130") << "the skip set the big gear on the middle pin";
        EXPECT_EQ(got.m_Small, "290:312");
    }
    EXPECT_EQ(readings[0].m_PortalActive, "0");
    EXPECT_EQ(readings[1].m_PortalActive, "1");
    EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG DoorTrain", "DoorTrain OnFinished",
                                        "Starting 'CPortalMinigame' minigame"}),
              "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoObservatoryBolt
