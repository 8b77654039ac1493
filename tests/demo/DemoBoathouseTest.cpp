// The boathouse end to end: the player comes down the courtyard's steps as the playthrough does. The rack of
// oars is put together by swaps of kindred halves and gives the oar that hooks the tangled nets out of the
// slip; pulled apart, they give the bottle that lights the drinks machine, whose two shelves, set by their
// arrow knobs, pay the token the range's slot wants. The fair's
// shooting range is solved with its levers and three shots of its four bullets and gives the lamp; hung on its
// hook, the lamp lights the dark corner and opens the tackle box, packed by three drags, whose rope hoists the
// water door on the shore path. A row shot before it is in the frame loses the cowboy left outside; spent
// bullets say so, the cord stands the cowboys up again, and the HUD's skip still gives the prize. Before the
// lamp the hook and the dark corner say why nothing is to be done there. The console reads the minigames'
// state, the log their events.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoBoathouse
{
namespace
{
const std::string kRange = "cd \"3735928559:161:0:0:0:0:0:0:0:1:0\"";
const char* const kRows[] = {"3735928559:161:0:0:0:0:0:0:0:1:10", "3735928559:161:0:0:0:0:0:0:0:1:11",
                             "3735928559:161:0:0:0:0:0:0:0:1:12"};
// The second row's left and right cowboys.
const std::string kCowboy21 = "cd \"3735928559:161:0:0:0:0:0:0:0:1:23\"";
const std::string kCowboy23 = "cd \"3735928559:161:0:0:0:0:0:0:0:1:25\"";
const std::string kLampPrize = "cd \"3735928559:161:0:0:0:0:0:0:0:2:2\"";
const std::string kDarkness = "cd \"3735928559:161:0:0:0:0:0:0:0:3:1\"";
const std::string kHook = "cd \"3735928559:161:0:0:0:0:0:0:0:3:2\"";
const std::string kTackleBox = "cd \"3735928559:161:0:0:0:0:0:0:0:4:0\"";
const char* const kTackle[] = {"3735928559:161:0:0:0:0:0:0:0:4:11", "3735928559:161:0:0:0:0:0:0:0:4:12",
                               "3735928559:161:0:0:0:0:0:0:0:4:13"};
const std::string kWaterDoor = "cd \"3735928559:161:0:0:0:0:0:0:0:5:1\"";
const std::string kCabin = "cd \"3735928559:161:0:0:0:0:0:0:0:6:1\"";
const std::string kGrog = "cd \"3735928559:161:0:0:0:0:0:0:0:6:10\"";
const char* const kGrogPieces[] = {"3735928559:161:0:0:0:0:0:0:0:6:20", "3735928559:161:0:0:0:0:0:0:0:6:21",
                                   "3735928559:161:0:0:0:0:0:0:0:6:22", "3735928559:161:0:0:0:0:0:0:0:6:23",
                                   "3735928559:161:0:0:0:0:0:0:0:6:24"};
const std::string kStarfish = "cd \"3735928559:161:0:0:0:0:0:0:0:7:1\"";
const char* const kStars[] = {"3735928559:161:0:0:0:0:0:0:0:7:10", "3735928559:161:0:0:0:0:0:0:0:7:11"};
const std::string kGaugeGlass = "cd \"3735928559:161:0:0:0:0:0:0:0:7:40\"";
const std::string kHighTide = "cd \"3735928559:161:0:0:0:0:0:0:0:7:50\"";
const std::string kShorePath = "cd \"3735928559:161:0:0:0:0:0:0:0:5:10\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// boathouse.xml: the second row's left cowboy where the row starts, an empty corner of the gun's frame, the
// second row's lever, the cord, the lamp hook and the dark corner.
constexpr float kCowboy21X = 318.0f, kCowboy21Y = 295.0f, kEmptyX = 250.0f, kEmptyY = 440.0f;
constexpr float kLever2X = 590.0f, kLever2Y = 296.0f, kCordX = 48.0f, kCordY = 210.0f;
constexpr float kHookX = 656.0f, kHookY = 150.0f, kDarkX = 850.0f, kDarkY = 500.0f;
// The HUD's hint button.
constexpr float kHintX = 980.0f, kHintY = 660.0f;

std::vector<std::string> ReadRange()
{
    std::vector<std::string> reads = {kRange, "getp Logic Finished", "getp \"Bullets left\"", "getp \"Cowboys left\""};
    for (const char* row : kRows)
    {
        reads.push_back(std::string("cd \"") + row + "\"");
        reads.push_back("getp \"Current Shift\"");
    }
    return reads;
}

std::string Caption()
{
    return ConsoleAfter({kCommentLabel, "getp Caption"}, 10);
}

// The boathouse's part of the playthrough opens with its door's sickle lock; the room's play follows its
// picture, the drinks machine's token first, which pays for the shooting range's go.
constexpr const char* kInsideMark = "# screenshot boathouse";
constexpr const char* kRangeMark = "# On the lit wall stands the fair's shooting range";

std::string DoorSteps()
{
    const std::string walk = PlaythroughBetween("Boathouse", "Foot from the boathouse");
    return walk.substr(0, walk.find(kInsideMark));
}

// From the door's picture to the range's go.
std::string TokenSteps()
{
    const std::string walk = PlaythroughBetween("Boathouse", "Foot from the boathouse");
    const size_t inside = walk.find(kInsideMark);
    const size_t range = walk.find(kRangeMark);
    return inside == std::string::npos || range == std::string::npos || range < inside
               ? std::string()
               : walk.substr(inside, range - inside);
}

// From the range's go on.
std::string InsideSteps()
{
    const std::string walk = PlaythroughBetween("Boathouse", "Foot from the boathouse");
    const size_t range = walk.find(kRangeMark);
    return range == std::string::npos ? std::string() : walk.substr(range);
}

// Into the boathouse as the playthrough comes, its door unlocked and the range paid for.
std::string PlaythroughInside()
{
    return PlaythroughTo("Boathouse") + DoorSteps() + TokenSteps();
}
} // namespace

TEST(DemoBoathouse, TheRangeTheLampTheTackleBoxAndTheRopeOpenTheShorePath)
{
    const std::string boathouse = InsideSteps();
    ASSERT_FALSE(boathouse.empty()) << "the playthrough has no boathouse";
    std::vector<std::string> reads = ReadRange();
    for (const std::string& line : {kTackleBox, std::string("getp Logic Finished"), kHook,
                                    std::string("getp Logic m_CurState"), kWaterDoor,
                                    std::string("getp Logic m_CurState"), kDarkness,
                                    std::string("getp \"|General|Graphics.Visible\"")})
        reads.push_back(line);
    for (const char* piece : kTackle)
    {
        reads.push_back(std::string("cd \"") + piece + "\"");
        reads.push_back("getp Transformation Position");
    }
    // The hint button first, whose comment names the range's rule; the hook without a lamp and the dark
    // corner each with a word.
    const std::string walk = PlaythroughInside() + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kHintX, kHintY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 60) +
                             ClickAfter(kHookX, kHookY, 10) + Caption() + ClickAfter(kDarkX, kDarkY, 20) +
                             Caption() + "@+60\n" + ConsoleAfter(reads) + boathouse + ConsoleAfter(reads, 10);
    const SDriverRun run = RunWalk("boathouse", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_bh_hint_range", "demo_bh_hook_empty", "demo_bh_too_dark"}))
        << out;
    EXPECT_NE(out.find("Found Hint On Minigame: ShootingRange"), std::string::npos);
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"ShootingRange\"", "Playing sound 'wrong.snd'",
                                        "Playing sound 'miss.snd'", "Playing sound 'lever.snd'",
                                        "Playing sound 'tin.snd'", "Finish Minigame from \"ShootingRange\"",
                                        "ShootingRange OnFinished", "Collect Item from \"Lamp\"",
                                        "Good Use \"Lamp\" Item", "Start Minigame from \"TackleBox\"",
                                        "Playing sound 'lift.snd'", "Playing sound 'putting.snd'",
                                        "Finish Minigame from \"TackleBox\"", "TackleBox OnFinished",
                                        "Collect Item from \"Rope\"", "Good Use \"Rope\" Item",
                                        "Playing sound 'door.snd'", "Leave \"Boathouse\" Level",
                                        "Entering map demo.Bonus.Lighthouse"}),
              "");
    // Three shots of three: nine tin cowboys, a bullet to spare; the rows moved two, one and two steps.
    EXPECT_EQ(CountOf(out, "Playing sound 'tin.snd'"), 9u);
    EXPECT_EQ(CountOf(out, "Playing sound 'lever.snd'"), 5u);
    EXPECT_EQ(out.find("OnNoBulletsLeft"), std::string::npos);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(GetpValues(out, "Bullets left"), (std::vector<std::string>{"4", "1"}));
    EXPECT_EQ(GetpValues(out, "Cowboys left"), (std::vector<std::string>{"9", "0"}));
    EXPECT_EQ(GetpValues(out, "Current Shift"), (std::vector<std::string>{"0", "0", "0", "2", "1", "2"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Default", "Lit", "Open"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1", "0"}));
    // Packed where the tray's cells take them: the tin upright at the right, the reel below, the rod case left.
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(places.size(), 6u) << out;
    EXPECT_EQ(std::vector<std::string>(places.begin() + 3, places.end()),
              (std::vector<std::string>{"120:0", "40:40", "0:0"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoBoathouse, TheDoorsSicklesTurnOnlyTheirWayFollowShortOfTheirMarkAndFreeTheDoor)
{
    // The left sickle (final 120, factor 0.8) circled 60 degrees the wrong way stays at rest; circled back 90
    // degrees from there it follows the pointer, and let go short of 96 it swings back. Then the playthrough's turns of
    // 105 degrees each way free both and open the door; the shooting range waits for its token.
    const std::string blade = "cd \"3735928559:161:0:0:0:0:0:0:0:8:31\"";
    const std::string door = "cd \"3735928559:161:0:0:0:0:0:0:0:8:1\"";
    const std::vector<std::string> read = {blade, "getp Transformation Rotation"};
    auto circle = [](int from, int to, int step)
    {
        std::string steps;
        for (int a = from; a != to + step; a += step)
        {
            const float r = static_cast<float>(a) * 3.1415927f / 180.0f;
            steps += "@+4 mouse_move " + std::to_string(static_cast<int>(std::lround(352.0f + 60.0f * std::cos(r)))) +
                     " " + std::to_string(static_cast<int>(std::lround(384.0f + 60.0f * std::sin(r)))) + "\n";
        }
        return steps;
    };
    const std::string walk =
        PlaythroughTo("Boathouse") + ConsoleAfter({"sound.logsounds 1"}, 40) + "@+4 mouse_move 412 384\n" +
        "@+4 mouse_down 412 384 left\n" + circle(-15, -60, -15) + ConsoleAfter(read, 2) + circle(-45, 30, 15) +
        ConsoleAfter(read, 2) + "@+4 mouse_up 352 444 left\n@+30\n" + ConsoleAfter(read) +
        ConsoleAfter({door, "getp Logic Finished"}) + DoorSteps() + ConsoleAfter({door, "getp Logic Finished"}) +
        ConsoleAfter({door, "getp \"|General|Graphics.Visible\""}) + "@+60\n";
    const SDriverRun run = RunWalk("boathouse-door", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<std::string> turns = GetpValues(out, "Transformation.Rotation");
    ASSERT_EQ(turns.size(), 3u) << out;
    EXPECT_NEAR(std::stof(turns[0]), 0.0f, 1e-3f) << "the wrong way keeps it at rest";
    EXPECT_NEAR(std::stof(turns[1]), 3.1415927f / 2.0f, 0.02f) << "counted from where it turned back";
    EXPECT_NEAR(std::stof(turns[2]), 0.0f, 1e-3f) << "let go short of 96 degrees, it swings back";
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"0"});
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"BoathouseDoor\"",
                                        "Sickle in right position! DoorBladeLeft",
                                        "Sickle in right position! DoorBladeRight",
                                        "BoathouseDoor OnFinished", "Playing sound 'door.snd'"}),
              "");
    EXPECT_EQ(out.find("Start Minigame from \"ShootingRange\""), std::string::npos) << "the range waits for a token";
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoBoathouse, TheCratesLeaveTheCabinDoorTheNetCrateToItsNookTheArrowCrateTurnedUpright)
{
    // The crates' part of the playthrough, after the range and the tackle box, read before it, before the
    // turntable's click and after it: the net crate pushed into the nook, the table's half turn bringing the
    // arrow crate round upright, and its drag onto the chalk cross.
    const std::string inside = InsideSteps();
    const size_t from = inside.find("# Crates are stacked");
    const size_t to = inside.find("# The water door at the back");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << "the playthrough has no crates";
    const std::string crates = inside.substr(from, to - from);
    const std::string board = "cd \"3735928559:161:0:0:0:0:0:0:0:9:1\"";
    const std::string arrow = "cd \"3735928559:161:0:0:0:0:0:0:0:9:30\"";
    const std::string net = "cd \"3735928559:161:0:0:0:0:0:0:0:9:32\"";
    const std::string table = "cd \"3735928559:161:0:0:0:0:0:0:0:9:20\"";
    const std::string pile = "cd \"3735928559:161:0:0:0:0:0:0:0:9:50\"";
    const std::vector<std::string> reads = {board, "getp Logic Finished", table, "getp \"Rotator Angle\"", arrow,
                                            "getp Transformation Position", net, "getp Transformation Position",
                                            pile, "getp \"|General|Graphics.Visible\""};
    const size_t turn = crates.find("@+10 mouse_move 512 320");
    ASSERT_NE(turn, std::string::npos);
    const std::string walk = PlaythroughInside() + inside.substr(0, from) + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ConsoleAfter(reads) + crates.substr(0, turn) + ConsoleAfter(reads) + crates.substr(turn) +
                             ConsoleAfter(reads, 10);
    const SDriverRun run = RunWalk("boathouse-crates", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"})) << out;
    EXPECT_EQ(GetpValues(out, "Rotator Angle"), (std::vector<std::string>{"0", "0", "180"}));
    EXPECT_EQ(GetpValues(out, "Transformation.Position"),
              (std::vector<std::string>{"240:100", "240:300", "240:100", "360:300", "120:300", "360:300"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1", "1", "0"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"CrateBoard\"", "Playing mechanics sound Crate_Slide",
                                        "Playing sound 'block_drop.snd'", "Playing sound 'gear_turn.snd'",
                                        "Playing sound 'block_drop.snd'", "Finish Minigame from \"CrateBoard\"",
                                        "CrateBoard OnFinished", "Playing sound 'solved.snd'"}),
              "")
        << out;
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoBoathouse, ARowShotOutOfTheFrameLosesACowboyTheCordStandsThemUpAndTheSkipGivesTheLamp)
{
    // The second row stands a step right of the frame: its left cowboy shot there takes his middle neighbour
    // down, but the right one stands outside the frame and the row no longer moves. Three shots into the
    // frame's empty corner spend the gun, which says so; the cord stands every cowboy up with four bullets,
    // and the HUD's skip (120 x 44 at 890, 20) and its question's OK give the prize all the same.
    const std::string walk =
        PlaythroughInside() + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ClickAfter(kCowboy21X, kCowboy21Y, 20) + ClickAfter(kLever2X, kLever2Y, 30) + "@+30\n" + ConsoleAfter(ReadRange()) +
        ConsoleAfter({kCowboy21, "getp \"|General|Graphics.Visible\"", kCowboy23, "getp \"|General|Graphics.Visible\""}) +
        ClickAfter(kEmptyX, kEmptyY, 20) + ClickAfter(kEmptyX, kEmptyY, 20) + ClickAfter(kEmptyX, kEmptyY, 20) +
        Caption() + ConsoleAfter(ReadRange()) + ClickAfter(kCordX, kCordY, 30) + "@+30\n" + ConsoleAfter(ReadRange()) +
        ConsoleAfter({kCowboy21, "getp \"|General|Graphics.Visible\""}) + ClickAfter(950.0f, 42.0f, 60) +
        ClickAfter(432.0f, 458.0f, 30) + "@+60\n" + ConsoleAfter({kRange, "getp Logic Finished", kLampPrize,
                                                                  "getp \"|General|Graphics.Visible\""});
    const SDriverRun run = RunWalk("boathouse-range", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Bullets left"), (std::vector<std::string>{"3", "0", "4"}));
    EXPECT_EQ(GetpValues(out, "Cowboys left"), (std::vector<std::string>{"7", "7", "9"}));
    // The shot row stays where it stood: its lever moves nothing.
    EXPECT_EQ(GetpValues(out, "Current Shift"),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(CountOf(out, "Playing sound 'tin.snd'"), 2u);
    EXPECT_EQ(CountOf(out, "Playing sound 'shot.snd'"), 3u) << "the three misses";
    EXPECT_EQ(CountOf(out, "ShootingRange OnNoBulletsLeft"), 1u);
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_bh_no_bullets"});
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "1", "1", "1"}))
        << "the fallen cowboy stands again; the lamp is the prize";
    EXPECT_NE(out.find("Skipping MG ShootingRange"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoBoathouse

namespace Tovra::Test::DemoBoathouse
{
namespace
{
// The boathouse's walk in five parts: up to the water door, the rope on it, the claw machine in the lit
// corner, the cabin's grog and the gauge's starfish (each part ends before the next comment), and the rest
// from the shore path's click.
struct SBoathouseParts
{
    std::string m_UpToTheDoor, m_Rope, m_Claw, m_Grog, m_Starfish, m_Rest;
};

SBoathouseParts SplitBoathouse()
{
    const std::string walk = PlaythroughBetween("Boathouse", "Foot from the boathouse");
    const size_t rope = walk.find("# The water door at the back");
    const size_t claw = walk.find("# In the lamp's light a fair's claw machine");
    const size_t grog = walk.find("# The old boat's cabin");
    const size_t starfish = walk.find("# The gauge's glass");
    const size_t rest = walk.rfind("@+10 mouse_move 910 220");
    if (rope == std::string::npos || claw == std::string::npos || grog == std::string::npos ||
        starfish == std::string::npos || rest == std::string::npos ||
        !(rope < claw && claw < grog && grog < starfish && starfish < rest))
        return {};
    return {walk.substr(0, rope),
            walk.substr(rope, claw - rope),
            walk.substr(claw, grog - claw),
            walk.substr(grog, starfish - grog),
            walk.substr(starfish, rest - starfish),
            walk.substr(rest)};
}

// The grog and the cabin, the starfish, and what the tide covers: the gauge and its glass, the sea in the
// water door and the shore path.
std::vector<std::string> ReadCabinAndGauge()
{
    std::vector<std::string> reads = {kGrog, "getp Logic Finished", kCabin, "getp Logic m_CurState", kStarfish,
                                      "getp Logic Finished", "getp \"|General|Graphics.Visible\""};
    for (const char* star : kStars)
    {
        reads.push_back(std::string("cd \"") + star + "\"");
        reads.push_back("getp current_gem");
    }
    for (const std::string& target : {kGaugeGlass, kHighTide, kShorePath})
    {
        reads.push_back(target);
        reads.push_back("getp \"|General|Graphics.Visible\"");
    }
    return reads;
}

// The ladle hanging beside the cabin door dragged along the anchor in one stroke, the pivot of its bowl
// from the ring down through the shank to the crown, up the left fluke and round below the crown to the
// right fluke.
const char* const kLadleTrace =
    "@+10 mouse_move 268 628\n@+2 mouse_down 268 628 left\n@+4 mouse_move 200 560\n@+4 mouse_move 120 536\n"
    "@+4 mouse_move 120 587\n@+4 mouse_move 120 634\n@+4 mouse_move 78 621\n@+4 mouse_move 78 668\n"
    "@+4 mouse_move 168 668\n@+4 mouse_move 162 621\n@+4 mouse_up 162 621 left\n@+100\n";

std::vector<std::string> ReadGrogPieces()
{
    std::vector<std::string> reads = {kGrog, "getp state"};
    for (const char* piece : kGrogPieces)
    {
        reads.push_back(std::string("cd \"") + piece + "\"");
        reads.push_back("getp active");
    }
    return reads;
}
} // namespace

TEST(DemoBoathouse, ThePointerTracesTheAnchorAndTheStarfishLetTheTideOut)
{
    // As the playthrough goes: the rope hoists the water door on a high tide; the pointer alone traces the
    // cabin door's anchor in one drag, which opens the cabin on the tide gauge; the gauge's glass opens, two
    // taps
    // turn the right star till the three pools show pearls, and the tide going out bares the shore path.
    const SBoathouseParts parts = SplitBoathouse();
    ASSERT_FALSE(parts.m_Grog.empty()) << "the playthrough has no cabin and gauge in the boathouse";
    const std::string walk = PlaythroughTo("Boathouse") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             parts.m_UpToTheDoor + parts.m_Rope + Caption() + ConsoleAfter(ReadCabinAndGauge()) +
                             parts.m_Claw + parts.m_Grog + Caption() + ConsoleAfter(ReadCabinAndGauge()) +
                             parts.m_Starfish + Caption() + ConsoleAfter(ReadCabinAndGauge()) + parts.m_Rest;
    const SDriverRun run = RunWalk("boathouse-cabin", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_bh_tide_in", "demo_bh_cabin_open", "demo_bh_tide_out"}))
        << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Good Use \"Rope\" Item", "Start Minigame from \"GrogSymbol\"",
                                        "Playing sound 'grog.snd'", "Finish Minigame from \"GrogSymbol\"",
                                        "GrogSymbol OnFinished", "Playing sound 'door.snd'",
                                        "Start Minigame from \"Starfish\"", "Playing sound 'splash.snd'",
                                        "Playing sound 'gem.snd'", "Finish Minigame from \"Starfish\"",
                                        "Starfish OnFinished", "Playing sound 'tide.snd'",
                                        "Leave \"Boathouse\" Level", "Entering map demo.Bonus.Lighthouse"}),
              "");
    // Traced at the first stroke; two turns of the right star, the first matching the upper pool's pair and the
    // second the other two.
    EXPECT_EQ(CountOf(out, "Playing sound 'grog.snd'"), 1u);
    EXPECT_EQ(CountOf(out, "Playing sound 'splash.snd'"), 2u);
    EXPECT_EQ(CountOf(out, "Playing sound 'gem.snd'"), 6u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1", "0", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Open", "Open"}));
    EXPECT_EQ(GetpValues(out, "current_gem"), (std::vector<std::string>{"0", "4", "0", "4", "0", "2"}));
    // Per read: the gauge, its glass, the sea in the door, the shore path.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "0", "1", "0", "1", "1", "1", "0", "1", "0", "0", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoBoathouse, AStrokeOutOfOrderIsWipedAndTheTideOutBeforeTheRopeOpensThePathAtOnce)
{
    // Before the rope: the ladle goes from the ring straight to the crown, past the shank, and the attempt is
    // thrown away; the right stroke then traces it. A tap on the left star turns one of its pearls away, so the
    // right star's two turns leave the lower pool unmatched until four taps bring the left one round again. With the tide
    // out, the rope hoists the door straight on the dry shore path.
    const SBoathouseParts parts = SplitBoathouse();
    ASSERT_FALSE(parts.m_Grog.empty()) << "the playthrough has no cabin and gauge in the boathouse";
    const std::string wrong = ClickAfter(120.0f, 560.0f, 10) + "@+30\n@+10 mouse_move 268 628\n" +
                              "@+2 mouse_down 268 628 left\n@+4 mouse_move 200 560\n@+4 mouse_move 120 536\n" +
                              ConsoleAfter(ReadGrogPieces()) + "@+4 mouse_move 120 634\n" +
                              ConsoleAfter(ReadGrogPieces()) + "@+4 mouse_up 120 634 left\n@+60\n";
    std::string leftRound;
    for (int tap = 0; tap < 4; ++tap)
        leftRound += ClickAfter(76.0f, 572.0f, 50);
    const std::string walk = PlaythroughTo("Boathouse") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             parts.m_UpToTheDoor + wrong + ConsoleAfter(ReadCabinAndGauge()) + parts.m_Grog +
                             ClickAfter(120.0f, 596.0f, 10) + "@+30\n" + ClickAfter(76.0f, 572.0f, 10) + "@+50\n" +
                             ClickAfter(164.0f, 572.0f, 10) + "@+50\n" + ClickAfter(164.0f, 572.0f, 10) + "@+60\n" +
                             ConsoleAfter(ReadCabinAndGauge()) + leftRound + "@+60\n" + parts.m_Rope + Caption() +
                             ConsoleAfter(ReadCabinAndGauge()) + parts.m_Rest;
    const SDriverRun run = RunWalk("boathouse-cabin-order", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;
    // The ring lit, then all dark again; the grog still waits for its first stroke.
    EXPECT_EQ(GetpValues(out, "active"),
              (std::vector<std::string>{"1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(GetpValues(out, "state"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(CountOf(out, "Playing sound 'grog.snd'"), 2u) << "the ring, in each attempt";
    // After the wrong attempt, after the right star's two turns with the left one turned away, at the door.
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1", "0", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "current_gem"), (std::vector<std::string>{"0", "4", "4", "2", "0", "2"}));
    EXPECT_EQ(CountOf(out, "Playing sound 'splash.snd'"), 7u) << "a splash for each turn";
    EXPECT_EQ(CountOf(out, "Starfish OnFinished"), 1u);
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_bh_door_hoisted"});
    // The gauge, its glass, the sea, the path: before the trace; with the left star away; at the door.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "0", "0", "0", "1", "0", "0", "0", "1", "0", "0", "1"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Finish Minigame from \"Starfish\"", "Good Use \"Rope\" Item",
                                        "Leave \"Boathouse\" Level", "Entering map demo.Bonus.Lighthouse"}),
              "");
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The anchor's strokes lie in a groove of masks: the ladle drawn from the ring out into the groove and on
// into the shank keeps the attempt (it was once thrown away as the shank was entered), and the groove left
// for the bare door throws it away; then the ladle's whole stroke traces the anchor.
TEST(DemoBoathouse, TheGrooveKeepsAStrokeEnteredFromItAndTheBareDoorThrowsTheAttemptAway)
{
    const SBoathouseParts parts = SplitBoathouse();
    ASSERT_FALSE(parts.m_Grog.empty()) << "the playthrough has no cabin and gauge in the boathouse";
    // The ring, the groove left of the shank's top, the shank; then the groove beside the shank and the bare
    // door right of the ring.
    const std::string groove =
        ClickAfter(120.0f, 560.0f, 10) + "@+30\n@+10 mouse_move 268 628\n" +
        "@+2 mouse_down 268 628 left\n@+4 mouse_move 200 560\n@+4 mouse_move 120 536\n" +
        "@+4 mouse_move 106 556\n@+4 mouse_move 120 587\n" + ConsoleAfter(ReadGrogPieces()) +
        "@+4 mouse_move 104 600\n@+4 mouse_move 190 540\n" + ConsoleAfter(ReadGrogPieces()) +
        "@+4 mouse_up 190 540 left\n@+60\n";
    const std::string walk = PlaythroughTo("Boathouse") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             parts.m_UpToTheDoor + parts.m_Rope + parts.m_Claw + groove + kLadleTrace +
                             ConsoleAfter(ReadCabinAndGauge());
    const SDriverRun run = RunWalk("boathouse-cabin-groove", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "active"),
              (std::vector<std::string>{"1", "1", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(GetpValues(out, "state"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished").front(), "1") << "the ladle's stroke traces it";
    EXPECT_EQ(CountOf(out, "Playing sound 'grog.snd'"), 2u) << "the ring, in each attempt";
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The carving is traced by the pointer's own drag too, the board over the door taking input only while it
// runs: hidden before the door's click (which the door takes) and after the trace (when the door's glass
// takes it). A drag from the bare door into the ring and on down the shank lights both, and so does one
// pressed on the ring itself, which the board hears through the stroke; either, let go in the groove's
// reach or led off it onto the bare door, throws the attempt away. A click on the ring is the stroke's own
// and lights nothing; the playthrough's drag, pressed on the ring just where it was clicked, then traces the
// anchor.
TEST(DemoBoathouse, ThePointersDragFromTheDoorOrTheCarvingTracesTheAnchorOnABoardShownOnlyWhileItRuns)
{
    const SBoathouseParts parts = SplitBoathouse();
    ASSERT_FALSE(parts.m_Grog.empty()) << "the playthrough has no cabin and gauge in the boathouse";
    const size_t drag = parts.m_Grog.find("@+10 mouse_move 120 536\n@+2 mouse_down 120 536 left");
    ASSERT_NE(drag, std::string::npos) << "the playthrough's trace is pressed on the ring: " << parts.m_Grog;
    const std::vector<std::string> board = {kGrog, "getp \"|General|Graphics.Visible\"", "getp \"No Input\""};
    auto astray = [](const std::string& pressed)
    {
        return "@+10 mouse_move " + pressed + "\n@+2 mouse_down " + pressed + " left\n" +
               "@+4 mouse_move 120 540\n@+4 mouse_move 120 587\n" + ConsoleAfter(ReadGrogPieces()) +
               "@+4 mouse_move 240 587\n" + ConsoleAfter(ReadGrogPieces()) +
               "@+4 mouse_up 240 587 left\n@+30\n";
    };
    const std::string walk = PlaythroughTo("Boathouse") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             parts.m_UpToTheDoor + parts.m_Rope + parts.m_Claw + ConsoleAfter(board) +
                             parts.m_Grog.substr(0, drag) + ConsoleAfter(board) + astray("60 536") +
                             astray("120 534") + ClickAfter(120.0f, 536.0f, 10) + "@+30\n" +
                             ConsoleAfter(ReadGrogPieces()) + parts.m_Grog.substr(drag) +
                             ConsoleAfter(board) + ConsoleAfter(ReadCabinAndGauge());
    const SDriverRun run = RunWalk("boathouse-cabin-pointer", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Start Minigame from \"GrogSymbol\""), std::string::npos) << out;
    const std::vector<std::string> shown = GetpValues(out, "|General|Graphics.Visible");
    ASSERT_GE(shown.size(), 3u) << out;
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3),
              (std::vector<std::string>{"0", "1", "0"}))
        << "the board before the door's click, while it runs, after the trace";
    EXPECT_EQ(GetpValues(out, "No Input"), (std::vector<std::string>{"0", "0", "0"}));
    const std::vector<std::string> litThenDark = {"1", "1", "0", "0", "0", "0", "0", "0", "0", "0"};
    std::vector<std::string> active = litThenDark;
    active.insert(active.end(), litThenDark.begin(), litThenDark.end());
    active.insert(active.end(), 5, "0");
    EXPECT_EQ(GetpValues(out, "active"), active)
        << "the ring and the shank lit by the drag from the door, then by the one pressed on the ring, each "
           "all dark once it leaves the groove; the click on the ring lights nothing";
    EXPECT_EQ(GetpValues(out, "state"), (std::vector<std::string>(5, "0")));
    EXPECT_EQ(GetpValues(out, "Logic.Finished").front(), "1") << "the playthrough's drag traces it";
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Open"}));
    EXPECT_EQ(CountOf(out, "Playing sound 'grog.snd'"), 3u) << "the ring, in each drag, and not at the click";
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"GrogSymbol\"", "GrogSymbol OnFinished",
                                        "Playing sound 'door.snd'"}),
              "");
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoBoathouse

namespace Tovra::Test::DemoBoathouse
{
namespace
{
// boathouse.xml: the drinks machine, its close-up game, the shelves' pointers and the pointed drinks, the
// token in the tray and the range's token slot.
const std::string kDrinksMachine = "cd \"3735928559:390:0:0:0:0:0:0:0:1:1\"";
const std::string kDrinksGame = "cd \"3735928559:390:0:0:0:0:0:0:0:1:10\"";
const std::string kTokenPrize = "cd \"3735928559:390:0:0:0:0:0:0:0:1:3\"";
const std::string kTokenSlot = "cd \"3735928559:390:0:0:0:0:0:0:0:2:1\"";
const char* const kPointers[] = {"3735928559:390:0:0:0:0:0:0:0:1:90", "3735928559:390:0:0:0:0:0:0:0:1:91"};
constexpr float kMachineX = 653.0f, kMachineY = 490.0f, kSlotX = 200.0f, kSlotY = 466.0f;
// The close-up's arrow knobs: the upper shelf's left and right, the lower shelf's left.
constexpr float kUpperLeftX = 342.0f, kUpperRightX = 682.0f, kUpperY = 250.0f;

std::vector<std::string> ReadDrinks()
{
    std::vector<std::string> reads = {kDrinksGame, "getp Logic Finished", "getp \"|General|Graphics.Visible\""};
    for (const char* pointer : kPointers)
    {
        reads.push_back(std::string("cd \"") + pointer + "\"");
        reads.push_back("getp Transformation Position");
    }
    for (const std::string& target : {kTokenPrize, kTokenSlot})
    {
        reads.push_back(target);
        reads.push_back(target == kTokenSlot ? "getp Logic m_CurState" : "getp \"|General|Graphics.Visible\"");
    }
    reads.push_back(kRange);
    reads.push_back("getp Logic Finished");
    return reads;
}
} // namespace

TEST(DemoBoathouse, TheDrinksMachinesShelvesPullEachOtherAndItsTokenPaysForTheRange)
{
    // Inside the door the range's slot wants a token. The machine's close-up opens with one click; the upper
    // shelf's right knob moves its pointer on a drink and the lower one two (to the first, "30"), its left
    // knob back a drink and the lower one two back round the end ("22", where they started), and the
    // playthrough's one click of the lower shelf's left knob spells "31": the token drops in the tray and, taken
    // and dragged onto the slot, starts the range. The hint, while the machine is open, names its drinks;
    // the paid machine says so.
    const std::string token = TokenSteps();
    const std::string knob = "@+10 mouse_move 342 390";
    const size_t lowerLeft = token.find(knob);
    ASSERT_NE(lowerLeft, std::string::npos) << "the playthrough has no drinks machine";
    const std::string walk =
        PlaythroughTo("Boathouse") + DoorSteps() + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ClickAfter(kSlotX, kSlotY, 10) + Caption() + ConsoleAfter(ReadDrinks()) + token.substr(0, lowerLeft) +
        ConsoleAfter(ReadDrinks()) + ClickAfter(kHintX, kHintY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 30) +
        ClickAfter(kUpperRightX, kUpperY, 10) + "@+40\n" + ConsoleAfter(ReadDrinks()) +
        ClickAfter(kUpperLeftX, kUpperY, 10) + "@+40\n" + ConsoleAfter(ReadDrinks()) + token.substr(lowerLeft) +
        ConsoleAfter(ReadDrinks()) + ClickAfter(kMachineX, kMachineY, 10) + Caption() + "@+20\n";
    const SDriverRun run = RunWalk("boathouse-drinks", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_bh_range_wants_token", "demo_bh_hint_drinks", "demo_bh_drinks_empty"}))
        << out;
    EXPECT_NE(out.find("Found Hint On Minigame: DrinksGame"), std::string::npos);
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"DrinksGame\"", "Sequence = 30", "Sequence = 22",
                                        "Sequence = 31", "Sequence correct !", "Finish Minigame from \"DrinksGame\"",
                                        "DrinksGame OnFinished", "Playing sound 'vend.snd'",
                                        "Collect Item from \"Token\"", "Good Use \"Token\" Item",
                                        "Playing sound 'coin.snd'", "Start Minigame from \"ShootingRange\""}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "Sequence = "), 3u);
    EXPECT_EQ(CountOf(out, "Playing sound 'dial_click.snd'"), 3u) << "a slide for each knob";
    EXPECT_EQ(CountOf(out, "CStartMGAction::DoFireAction - DrinksGame"), 1u) << "the paid machine stays shut";
    // Per read: the machine's game finished and shown, the pointers' places, the token in the tray, the slot,
    // the range finished. Before the machine, open, after each wrong pair of moves, after the right one.
    EXPECT_EQ(GetpValues(out, "Logic.Finished"),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0", "0", "1", "0"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "0", "1", "0", "1", "0", "1", "0", "0", "0"}))
        << "the token taken from the tray";
    EXPECT_EQ(GetpValues(out, "Transformation.Position"),
              (std::vector<std::string>{"204:172", "204:312", "204:172", "204:312", "270:172", "72:312", "204:172",
                                        "204:312", "270:172", "138:312"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"),
              (std::vector<std::string>{"Default", "Default", "Default", "Default", "Paid"}));
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoBoathouse

namespace Tovra::Test::DemoBoathouse
{
namespace
{
// boathouse.xml: the nets in the slip, their close-up game, its net, float and bottle, and the bottle lying
// on the boat's stern once the nets are apart.
const std::string kNets = "cd \"3735928559:390:0:0:0:0:0:0:0:3:1\"";
const std::string kNetsGame = "cd \"3735928559:390:0:0:0:0:0:0:0:3:10\"";
const std::string kBottlePrize = "cd \"3735928559:390:0:0:0:0:0:0:0:3:3\"";
const char* const kNetPieces[] = {"3735928559:390:0:0:0:0:0:0:0:3:20", "3735928559:390:0:0:0:0:0:0:0:3:21",
                                  "3735928559:390:0:0:0:0:0:0:0:3:22"};

std::vector<std::string> ReadNets()
{
    std::vector<std::string> reads = {kNetsGame, "getp Logic Finished", kNets, "getp Logic m_CurState", kBottlePrize,
                                      "getp \"|General|Graphics.Visible\""};
    for (const char* piece : kNetPieces)
    {
        reads.push_back(std::string("cd \"") + piece + "\"");
        reads.push_back("getp Transformation Position");
    }
    return reads;
}

float XOf(const std::string& position)
{
    return std::stof(position.substr(0, position.find(':')));
}
} // namespace

TEST(DemoBoathouse, TheNetsComeApartOnTheBottleWhoseNoteLightsTheDrinksMachine)
{
    // Before the bottle the drinks machine is dark. The oar on the nets spreads them; the bottle dragged out
    // alone leaves the float in the net, and the nets stay tangled however long the player waits; the float
    // dragged the other way frees all three, and the nets come apart on the bottle, which, taken and dragged
    // onto the machine, lights it with its note.
    const std::string token = TokenSteps();
    const size_t from = token.find("# Nets hang tangled");
    const size_t machine = token.find("# The fair's shooting range is still");
    ASSERT_TRUE(from != std::string::npos && machine != std::string::npos) << "the playthrough has no nets";
    const std::string nets = token.substr(from, machine - from);
    const std::string second = "@+10 mouse_move 512 350\n@+2 mouse_down 512 350 left\n@+4 mouse_move 487 350";
    const size_t floatDrag = nets.find(second);
    const size_t take = nets.find("@+10 mouse_move 620 685");
    ASSERT_TRUE(floatDrag != std::string::npos && take != std::string::npos);
    const std::string lightIt = token.substr(machine, token.find("@+20 mouse_move 653 490") - machine);
    const std::vector<std::string> machineState = {kDrinksMachine, "getp Logic m_CurState"};
    const std::string walk =
        PlaythroughTo("Boathouse") + DoorSteps() + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ClickAfter(kMachineX, kMachineY, 10) + Caption() + ConsoleAfter(machineState) + token.substr(0, from) +
        ConsoleAfter(ReadNets()) + nets.substr(0, floatDrag) + "@+90\n" + ConsoleAfter(ReadNets()) + nets.substr(floatDrag, take - floatDrag) +
        ConsoleAfter(ReadNets()) + nets.substr(take) + ConsoleAfter(ReadNets()) + lightIt + Caption() +
        ConsoleAfter(machineState);
    const SDriverRun run = RunWalk("boathouse-nets", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_bh_drinks_dark", "demo_bh_drinks_bottle"}))
        << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"NetsGame\"", "Playing sound 'net.snd'",
                                        "Finish Minigame from \"NetsGame\"", "NetsGame OnFinished",
                                        "Playing sound 'solved.snd'", "Collect Item from \"Bottle\"",
                                        "Good Use \"Bottle\" Item", "Playing sound 'use.snd'"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "NetsGame OnFinished"), 1u);
    // Per read: the game finished, the nets' state, the bottle on the stern: before, with the float still
    // caught, at the end of the float's drag, with the bottle taken.
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"),
              (std::vector<std::string>{"Default", "Default", "Default", "Loose", "Loose", "Lit"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0", "1", "0"}));
    // The net in the middle; the bottle pulled right and drifting back a little, the float pulled left.
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(places.size(), 12u) << out;
    EXPECT_EQ(places[0], "200:200");
    EXPECT_NEAR(XOf(places[3]), 200.0f, 20.0f) << "the net stays in the middle";
    EXPECT_GT(XOf(places[5]), 300.0f) << "the bottle out on the right";
    EXPECT_LT(std::fabs(XOf(places[4]) - 200.0f), 30.0f) << "the float still in the net";
    EXPECT_LT(XOf(places[7]), 100.0f) << "the float out on the left";
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoBoathouse

namespace Tovra::Test::DemoBoathouse
{
namespace
{
// boathouse.xml: the rack of oars, its close-up game and its six halves (handles above, blades below, red,
// blue and green left to right where they belong), and the blue oar lying on the rack once it is whole.
const std::string kOarRack = "cd \"3735928559:390:0:0:0:0:0:0:0:4:1\"";
const std::string kOarsGame = "cd \"3735928559:390:0:0:0:0:0:0:0:4:10\"";
const std::string kOarPrize = "cd \"3735928559:390:0:0:0:0:0:0:0:4:3\"";
const char* const kOarHalves[] = {"3735928559:390:0:0:0:0:0:0:0:4:20", "3735928559:390:0:0:0:0:0:0:0:4:21",
                                  "3735928559:390:0:0:0:0:0:0:0:4:22", "3735928559:390:0:0:0:0:0:0:0:4:23",
                                  "3735928559:390:0:0:0:0:0:0:0:4:24", "3735928559:390:0:0:0:0:0:0:0:4:25"};

std::vector<std::string> ReadOars()
{
    std::vector<std::string> reads = {kOarsGame, "getp Logic Finished", kOarRack, "getp Logic m_CurState", kOarPrize,
                                      "getp \"|General|Graphics.Visible\""};
    for (const char* half : kOarHalves)
    {
        reads.push_back(std::string("cd \"") + half + "\"");
        reads.push_back("getp Transformation Position");
    }
    return reads;
}
} // namespace

TEST(DemoBoathouse, TheOarsHalvesSwapOnlyWithAKindredNeighbourAndTheBlueOarHooksTheNets)
{
    // Before the oar the nets are out of reach. The rack's close-up as dealt: the red blade top middle, the
    // blue blade below the left corner, the blue handle below the middle. The green handle at home and the
    // red blade beside it share nothing and stay (the second is picked instead, and a click on it lets it go);
    // the playthrough's two blades corner to corner and the blue pair one above the other put every half home,
    // and the blue oar, taken from the rack and dragged onto the nets, hooks them out.
    const std::string token = TokenSteps();
    const size_t from = token.find("# At the foot of the wall below the range");
    const size_t nets = token.find("# Nets hang tangled");
    ASSERT_TRUE(from != std::string::npos && nets != std::string::npos) << "the playthrough has no rack of oars";
    const std::string open = "@+20 mouse_move 516 558\nmouse_down 516 558 left\nmouse_up 516 558 left\n@+60\n";
    const std::string oars = token.substr(from, nets - from);
    const size_t taps = oars.find(open);
    ASSERT_NE(taps, std::string::npos);
    // The oar's drag onto the nets, up to the first pull on the bottle.
    const std::string hook = token.substr(nets, token.find("@+10 mouse_move 512 350", nets) - nets);
    const std::string refused = ClickAfter(592.0f, 240.0f, 10) + ClickAfter(512.0f, 240.0f, 20) + "@+40\n" +
                                ConsoleAfter(ReadOars()) + ClickAfter(512.0f, 240.0f, 10) + "@+20\n";
    const std::string walk = PlaythroughTo("Boathouse") + DoorSteps() + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(376.0f, 656.0f, 10) + Caption() + oars.substr(0, taps + open.size()) +
                             ConsoleAfter(ReadOars()) + refused + oars.substr(taps + open.size()) +
                             ConsoleAfter(ReadOars()) + hook + ConsoleAfter({kNetsGame, "getp Logic Finished"});
    const SDriverRun run = RunWalk("boathouse-oars", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_bh_nets_far"})) << out;
    // The halves' places per read: as dealt, after the refused pair, put together.
    const std::vector<std::string> dealt = {"0:0", "80:140", "160:0", "80:0", "0:140", "160:140"};
    const std::vector<std::string> home = {"0:0", "80:0", "160:0", "0:140", "80:140", "160:140"};
    std::vector<std::string> places = dealt;
    places.insert(places.end(), dealt.begin(), dealt.end());
    places.insert(places.end(), home.begin(), home.end());
    EXPECT_EQ(GetpValues(out, "Transformation.Position"), places);
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1", "0"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Default", "Empty"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0", "0"}))
        << "the oar taken from the rack";
    EXPECT_EQ(CountOf(out, "Playing sound 'oar.snd'"), 3u) << "the rack opening and its two swaps";
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"OarsGame\"", "Playing sound 'oar.snd'",
                                        "Finish Minigame from \"OarsGame\"", "OarsGame OnFinished",
                                        "Collect Item from \"Oar\"", "Good Use \"Oar\" Item",
                                        "Playing sound 'net.snd'", "Start Minigame from \"NetsGame\""}),
              "")
        << out;
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoBoathouse
