// The courtyard end to end: the player comes in through the cottage's back door as the playthrough does. The
// well's lid of two stones is solved by two drags, and the crank from the cottage's cupboard on its roller
// brings up the brass gear; the gear fitted to the sundial's
// hub lets its two rings turn, the knobs set the moon hands and then the sun hands, and the shadow shows the
// flagstone with the gate's key under it; the key turns in the gate's lock, the bolt's weight slid along its
// groove, turned on its turntable and slid onto its socket lifts the bolt, and the gem lock's four gems, dropped
// from their sockets by its handle and set back each in its own, open the gate and wake the headless saint, whose head
// dragged from the wall's shelf onto his shoulders opens his hand on the old map; the map's hidden route, traced by
// one drag from the gate drawn on it past the cairn to the boathouse steps, shows the steps down to the
// boathouse once the grille over them is open: the last of grandfather's garden tiles, jumbled in the cobbles by
// the well and put whole by four swaps of neighbours, lifts on the key of his chart case, and the chart's boat,
// turned by two inked arrows, brings the grille's key. Before their items the hub and the gate say why they wait. A stone let go short of half way slides back, the blue
// stone moved first sends the red one the wrong way round, and the HUD's skip still opens the well, whose
// bucket the cottage's crank brings up.
// The console reads the minigames' state, the log their events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoCourtyard
{
namespace
{
const std::string kWell = "cd \"3735928559:160:0:0:0:0:0:0:0:1:0\"";
const std::string kRedSocket = "cd \"3735928559:160:0:0:0:0:0:0:0:1:13\"";
const std::string kBlueSocket = "cd \"3735928559:160:0:0:0:0:0:0:0:1:12\"";
const std::string kUpperRightSocket = "cd \"3735928559:160:0:0:0:0:0:0:0:1:11\"";
const std::string kGearInBucket = "cd \"3735928559:160:0:0:0:0:0:0:0:1:41\"";
const std::string kWellCrank = "cd \"3735928559:160:0:0:0:0:0:0:0:126:1\"";
const std::string kSundial = "cd \"3735928559:160:0:0:0:0:0:0:0:2:0\"";
const std::string kGate = "cd \"3735928559:160:0:0:0:0:0:0:0:3:10\"";
const std::string kNeckSlot = "cd \"3735928559:320:0:0:0:0:0:0:0:1:2\"";
const std::string kOldMap = "cd \"3735928559:160:0:0:0:0:0:0:0:4:30\"";
// courtyard.xml: the saint's head on the wall's shelf, his shoulders on the plinth below.
constexpr float kHeadX = 605.0f, kHeadY = 266.0f, kNeckX = 570.0f, kNeckY = 402.0f;
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// The rings' parts: the outer and inner moon hands, the outer and inner sun hands.
const char* const kParts[] = {"3735928559:160:0:0:0:0:0:0:0:2:10", "3735928559:160:0:0:0:0:0:0:0:2:11",
                              "3735928559:160:0:0:0:0:0:0:0:2:12", "3735928559:160:0:0:0:0:0:0:0:2:13"};
// courtyard.xml: the well's lid at (130, 300), its sockets 110 apart; the sundial's hub and the gate.
constexpr float kRedX = 185.0f, kBlueX = 295.0f, kUpperY = 355.0f, kLowerY = 470.0f;
constexpr float kHubX = 700.0f, kHubY = 350.0f, kGateX = 920.0f, kGateY = 460.0f;
// The HUD's hint button.
constexpr float kHintX = 980.0f, kHintY = 660.0f;

// Which stone the sockets the console read hold, in order: "red", "blue" or "none".
std::vector<std::string> Stones(const std::vector<std::string>& references)
{
    std::vector<std::string> stones;
    for (const std::string& reference : references)
    {
        // The first number aside: the console writes it as it likes; the object's own numbers follow.
        const std::string own = reference.substr(reference.find(':'));
        stones.push_back(own == ":160:0:0:0:0:0:0:0:1:20"   ? "red"
                         : own == ":160:0:0:0:0:0:0:0:1:21" ? "blue"
                         : own == ":0:0:0:0:0:0:0:0:0:0"    ? "none"
                                                             : reference);
    }
    return stones;
}

std::vector<std::string> ReadSockets()
{
    return {kRedSocket, "getp \"Current Token\"", kBlueSocket, "getp \"Current Token\"", kUpperRightSocket,
            "getp \"Current Token\""};
}
} // namespace

TEST(DemoCourtyard, TheWellsStonesTheSundialsRingsAndTheGateKeyOpenTheWayDown)
{
    const std::string courtyard = PlaythroughBetween("Courtyard", "Boathouse");
    ASSERT_FALSE(courtyard.empty()) << "the playthrough has no courtyard";
    // Before anything the hint button, whose comment names the well's rule; the empty hub and the locked
    // gate each say why they wait.
    std::vector<std::string> reads = {kWell, "getp Logic Finished", kSundial, "getp Logic Finished", kGate,
                                      "getp Logic m_CurState"};
    for (const std::string& line : ReadSockets())
        reads.push_back(line);
    for (const char* part : kParts)
    {
        reads.push_back(std::string("cd \"") + part + "\"");
        reads.push_back("getp \"Current Angle\"");
    }
    const std::string walk = PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             ClickAfter(kHintX, kHintY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 60) +
                             ClickAfter(kHubX, kHubY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) +
                             ClickAfter(kGateX, kGateY, 20) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) +
                             "@+60\n" + ConsoleAfter(reads) + courtyard + ConsoleAfter(reads, 10);
    const SDriverRun run = RunWalk("courtyard", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Boathouse"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_cy_hint_well", "demo_cy_sundial_empty", "demo_cy_gate_locked"}))
        << out;
    EXPECT_NE(out.find("Found Hint On Minigame: WellLid"), std::string::npos);
    EXPECT_NE(out.find("Playing sound 'wrong.snd'"), std::string::npos);
    EXPECT_NE(out.find("Playing sound 'locked.snd'"), std::string::npos);
    // The well first, each stone heard as it leaves and as it settles, the cottage's crank on its roller, the
    // gear from the bucket it brings up onto the hub,
    // then the dial: the moon hands lock before the sun hands meet, and the key opens the gate.
    EXPECT_EQ(
        FirstMissingInOrder(
            out,
            {"Start Minigame from \"TilePath\"", "Start Minigame from \"WellLid\"",
             "Playing sound 'token_slide.snd'", "WellLid OnGoodTokenPlaced", "Playing sound 'token_set.snd'",
             "Playing sound 'token_slide.snd'", "WellLid OnGoodTokenPlaced",
             "Finish Minigame from \"WellLid\"", "WellLid OnFinished", "Good Use \"Crank\" Item",
             "WellCrank OnUseItem: the bucket comes up", "Collect Item from \"Gear\"",
             "Good Use \"Gear\" Item", "Start Minigame from \"Sundial\"", "Playing sound 'ring_turn.snd'",
             "Sundial OnBlueSolved", "Sundial OnYellowSolved", "Sundial OnFinished",
             "Collect Item from \"GateKey\"", "Good Use \"GateKey\" Item",
             // The key turns, but the bolt holds until its weight is slid,
             // turned and slid onto its socket.
             "Start Minigame from \"GateBolt\"", "Playing sound 'block.snd'", "Playing sound 'gear_turn.snd'",
             "Playing sound 'block_drop.snd'", "GateBolt OnFinished", "Playing sound 'block_lift.snd'",
             // The bolt lifted, the gem lock holds: its gems shine in their
             // sockets, the handle drops them, and set back home they open it.
             "Start Minigame from \"GemLock\"", "GemLock GemsReady", "Playing sound 'lever.snd'",
             "GemLock OnFinished", "Playing sound 'door.snd'", "Start Minigame from \"Statue\"",
             // The head's last right insert finishes the statue before its
             // slot's own knock is heard.
             "Statue OnFinished", "Playing sound 'paper.snd'", "Playing sound 'token_set.snd'",
             "Start Minigame from \"RouteMap\"", "DragStart", "Playing sound 'find.snd'", "Finish minigame",
             "RouteMap OnFinished", "DragEnd",
             // The garden's tiles, dealt on entering, put whole by four swaps, a
             // tile picked with a knock and swapped with a scrape; their key opens
             // the grille over the steps.
             "Playing sound 'token_set.snd'", "Playing sound 'tile.snd'", "TilePath OnFinished",
             "Collect Item from \"CaseKey\"", "Good Use \"CaseKey\" Item",
             // The chart from the case: two arrows inked, the bell rung, the boat
             // over the key to the steps; the key it leaves opens the grille.
             "Start Minigame from \"ChartMaze\"", "Playing sound 'token_set.snd'",
             "Playing sound 'bell_ring.snd'", "Playing sound 'pickup.snd'", "ChartMaze OnFinished",
             "Collect Item from \"GrilleKey\"", "Good Use \"GrilleKey\" Item",
             "Entering map demo.Bonus.Boathouse"}),
        "");
    EXPECT_EQ(CountOf(out, "RouteMap OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Start pathpoint"), 5u)
        << "the route's points gathered on entering, and again on coming back from the garden, from the chapel "
           "twice and from the cottage";
    EXPECT_EQ(CountOf(out, "End pathpoint"), 5u);
    EXPECT_EQ(CountOf(out, "Playing sound 'find.snd'"), 3u)
        << "the one checkpoint, the cairn, and the garden's two things dug out of its bed";
    EXPECT_EQ(CountOf(out, "Playing sound 'wrong.snd'"), 1u) << "the empty hub's; the drag never left the route, the boat never ran aground";
    EXPECT_EQ(CountOf(out, "WellLid OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Sundial OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Playing sound 'ring_turn.snd'"), 3u) << "one turn of the inner ring, two of the outer";
    EXPECT_EQ(CountOf(out, "Playing sound 'solved.snd'"), 12u)
        << "the well, the dial, the gate's bolt, its gem lock, the statue, the map, the garden's bed and its "
           "scene, the garden's tiles, the chart, the pond's stones and the chapel's saints";
    EXPECT_EQ(CountOf(out, "ChartMaze OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "GateBolt OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "GemLock OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Playing sound 'tile.snd'"), 4u) << "the playthrough's four swaps, each heard once";
    EXPECT_EQ(CountOf(out, "TilePath OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Statue OnFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    // Solved, not skipped: the stones sit in their own sockets, the moon hands at 180, the sun hands at 0.
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Open"}));
    EXPECT_EQ(Stones(GetpValues(out, "Current Token")),
              (std::vector<std::string>{"none", "none", "blue", "red", "blue", "none"}));
    const std::vector<std::string> angles = GetpValues(out, "Current Angle");
    ASSERT_EQ(angles.size(), 8u) << out;
    EXPECT_EQ(std::vector<std::string>(angles.begin(), angles.begin() + 4),
              (std::vector<std::string>{"135", "270", "135", "315"}))
        << "the dial starts where courtyard.xml sets it, no hand at its place";
    EXPECT_EQ(std::vector<std::string>(angles.begin() + 4, angles.end()),
              (std::vector<std::string>{"180", "0", "180", "0"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCourtyard, AStoneLetGoShortSlidesBackTheWrongOrderMissesAndTheSkipStillOpensTheWell)
{
    // The red stone dragged two fifths of the way down comes back; the blue one moved first takes its own
    // socket, but then the red one's first free groove is the upper one, to the right, and the board is not
    // solved. The HUD's skip (120 x 44 at 890, 20) once its bar has filled, and the question's OK, put both
    // stones in their sockets and open the well: the roller's end shows, waiting for its crank, and the gear
    // stays down the well with the bucket.
    const std::string walk =
        PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) +
        DragAfter(kRedX, kUpperY, kRedX, kUpperY + 46.0f, 20) + "@+40\n" +
        ConsoleAfter({kRedSocket, "getp \"Current Token\"", "cd ..", "cd Socket0", "getp \"Current Token\""}) +
        DragAfter(kBlueX, kUpperY, kBlueX, kLowerY, 10) + "@+40\n" + DragAfter(kRedX, kUpperY, kBlueX, kUpperY, 10) +
        "@+60\n" + ConsoleAfter(ReadSockets()) + ConsoleAfter({kWell, "getp Logic Finished"}) +
        ClickAfter(950.0f, 42.0f, 200) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" + ConsoleAfter(ReadSockets()) +
        ConsoleAfter({kWell, "getp Logic Finished", kWellCrank, "getp \"|General|Graphics.Visible\"", kGearInBucket,
                      "getp \"|General|Graphics.Visible\""});
    const SDriverRun run = RunWalk("courtyard-well", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Courtyard"), std::string::npos) << out;
    const std::vector<std::string> stones = Stones(GetpValues(out, "Current Token"));
    ASSERT_EQ(stones.size(), 8u) << out;
    // Let go short: nothing moved, the red stone still on the upper left, and only its leaving was heard.
    EXPECT_EQ(stones[0], "none");
    EXPECT_EQ(stones[1], "red");
    // Blue first: the blue socket holds it, the red stone went along the top to the upper right.
    EXPECT_EQ(std::vector<std::string>(stones.begin() + 2, stones.begin() + 5),
              (std::vector<std::string>{"none", "blue", "red"}));
    EXPECT_EQ(CountOf(out, "WellLid OnGoodTokenPlaced"), 1u);
    EXPECT_EQ(stones[5], "red");
    EXPECT_EQ(stones[6], "blue");
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_NE(out.find("Skipping MG WellLid"), std::string::npos) << out;
    EXPECT_EQ(CountOf(out, "WellLid OnFinished"), 1u) << "a skipped well opens as a solved one";
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}
TEST(DemoCourtyard, TheSaintsHeadStaysOnItsShelfUntilTheGateIsOpenAndTheMapWithIt)
{
    // Straight in from the cottage, the head dragged onto the saint's shoulders: the statue is not started
    // (the gate is still shut), so the head goes nowhere and the map stays in his closed hand.
    const std::string walk = PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             DragAfter(kHeadX, kHeadY, kNeckX, kNeckY, 20) + "@+40\n" +
                             ConsoleAfter({kNeckSlot, "getp \"Cur Object\"", kOldMap,
                                           "getp \"|General|Graphics.Visible\""});
    const SDriverRun run = RunWalk("courtyard-statue", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Entering map demo.Bonus.Courtyard"), std::string::npos) << out;
    const std::vector<std::string> neck = GetpValues(out, "Cur Object");
    ASSERT_EQ(neck.size(), 1u) << out;
    EXPECT_EQ(neck[0].substr(neck[0].find(':')), ":0:0:0:0:0:0:0:0:0:0") << "the neck holds no head";
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0"}));
    EXPECT_EQ(CountOf(out, "Statue OnFinished"), 0u);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoCourtyard

namespace Tovra::Test::DemoCourtyard
{
namespace
{
// courtyard.xml: the garden's tiles in the cobbles, their key under the last one, and the bed's six cells,
// 120 apart from the upper left one's centre; the grille over the steps and the steps below it.
constexpr float kTilesX = 166.0f, kTilesY = 656.0f, kTileKeyX = 222.0f, kTileKeyY = 640.0f;
constexpr float kCellX = 392.0f, kCellY = 274.0f, kCell = 120.0f;
const std::string kTilePath = "cd \"3735928559:400:0:0:0:0:0:0:0:1:0\"";
const std::string kGrille = "cd \"3735928559:400:0:0:0:0:0:0:0:2:0\"";
const std::string kGardenTiles = "cd \"3735928559:400:0:0:0:0:0:0:0:1:40\"";
const std::string kStepsDown = "cd \"3735928559:160:0:0:0:0:0:0:0:3:20\"";

float CellX(int column) { return kCellX + kCell * static_cast<float>(column); }
float CellY(int row) { return kCellY + kCell * static_cast<float>(row); }

// Where each of the six tiles stands, in the order of their names (upper row first, as they lie whole).
std::vector<std::string> ReadTiles()
{
    std::vector<std::string> reads;
    for (int tile = 10; tile < 16; ++tile)
    {
        reads.push_back("cd \"3735928559:400:0:0:0:0:0:0:0:1:" + std::to_string(tile) + "\"");
        reads.push_back("getp Transformation Position");
    }
    return reads;
}
} // namespace

TEST(DemoCourtyard, TheGardenTilesSwapOnlyWithNeighboursAndTheirKeyOpensTheGrilleOverTheSteps)
{
    // The playthrough up to the garden's tiles: the route is traced and the gate open, the grille over the
    // steps shut. Its padlock says it wants a key. The tiles, dealt as the player came in, lie as the
    // playthrough found them, and the remark as they come up names the rule. On the bed a tap on the upper left tile and
    // then on the lower middle one, its diagonal, swaps nothing: the second tap picks that tile instead, and a
    // tap on it again lets it go. The
    // lower left tile dragged onto the upper right one, two cells away, slides back. Then the playthrough's
    // four swaps put the path whole: the bed goes, the key shows under the last tile, and the tiles ask for
    // no second game.
    const std::string courtyard = PlaythroughBetween("Courtyard", "Boathouse");
    const size_t tiles = courtyard.find("@+10 mouse_move 166 656");
    ASSERT_NE(tiles, std::string::npos) << "the playthrough does not click the garden's tiles";
    const std::string toTheTiles = courtyard.substr(0, tiles);
    const std::string swaps = courtyard.substr(tiles, courtyard.find("@+10 mouse_move 222 640") - tiles);
    const std::vector<std::string> visible = {kGrille,     "getp \"|General|Graphics.Visible\"",
                                              kStepsDown,  "getp \"|General|Graphics.Visible\"",
                                              kTilePath,   "getp \"|General|Graphics.Visible\"",
                                              kGardenTiles, "getp Logic m_CurState"};
    const std::string walk =
        PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) + toTheTiles + ConsoleAfter(visible) +
        ClickAfter(920.0f, 480.0f, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) +
        ClickAfter(kTilesX, kTilesY, 20) + "@+40\n" + ConsoleAfter(ReadTiles()) +
        ConsoleAfter({kCommentLabel, "getp Caption"}) + ClickAfter(CellX(0), CellY(0), 10) +
        ClickAfter(CellX(1), CellY(1), 20) + "@+40\n" + ClickAfter(CellX(1), CellY(1), 10) + "@+20\n" +
        DragAfter(CellX(0), CellY(1), CellX(2), CellY(0), 10) + "@+40\n" + ConsoleAfter(ReadTiles()) +
        ConsoleAfter({kTilePath, "getp Logic Finished"}) + swaps + ConsoleAfter(ReadTiles()) +
        ConsoleAfter({kTilePath, "getp Logic Finished"}) + ConsoleAfter(visible) +
        ClickAfter(kTilesX, kTilesY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) +
        ClickAfter(kTileKeyX, kTileKeyY, 20) + "@+60\n";
    const SDriverRun run = RunWalk("courtyard-tiles", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("RouteMap OnFinished"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"1", "0", "0", "1", "0", "0"}))
        << "the grille shows with the open gate, the steps only once it is open, the bed only while played";
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Whole"}));
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_cy_grille_locked", "demo_cy_tile_path_start", "demo_cy_tile_path_whole"}));
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(places.size(), 18u) << out;
    // The deal: two tiles of the upper row exchanged, the upper right one down in the lower middle, and so on.
    const std::vector<std::string> dealt = {"200:80", "80:80", "200:200", "80:200", "320:80", "320:200"};
    EXPECT_EQ(std::vector<std::string>(places.begin(), places.begin() + 6), dealt);
    EXPECT_EQ(std::vector<std::string>(places.begin() + 6, places.begin() + 12), dealt)
        << "a diagonal and a tile two cells away are no neighbours: nothing moved";
    EXPECT_EQ(std::vector<std::string>(places.begin() + 12, places.end()),
              (std::vector<std::string>{"80:80", "200:80", "320:80", "80:200", "200:200", "320:200"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(CountOf(out, "Playing sound 'tile.snd'"), 4u) << "only the four swaps of neighbours were heard";
    EXPECT_EQ(CountOf(out, "TilePath OnFinished"), 1u);
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "TilePath OnFinished",
                                        "Playing sound 'solved.snd'", "Collect Item from \"CaseKey\""}),
              "");
    EXPECT_EQ(out.find("Skipping MG TilePath"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoCourtyard

namespace Tovra::Test::DemoCourtyard
{
namespace
{
// courtyard.xml: the bolt's board at (272, 150); its weight by the wall, the turntable's left and top points
// and the socket, and the turntable's disc beside the weight's place on it.
const std::string kGateBolt = "cd \"3735928559:400:0:0:0:0:0:0:0:3:0\"";
const std::string kWeight = "cd \"3735928559:400:0:0:0:0:0:0:0:3:30\"";
const std::string kTurntable = "cd \"3735928559:400:0:0:0:0:0:0:0:3:20\"";
constexpr float kWeightX = 332.0f, kWeightY = 470.0f, kSocketX = 672.0f, kSocketY = 220.0f;

// The object's own numbers of a reference the console read ("0:0:..." for none).
std::string Own(const std::string& reference)
{
    return reference.substr(reference.find(':') + 1);
}
} // namespace

TEST(DemoCourtyard, TheBoltsWeightStopsAtTheTurntableUntilTurnedAndTheSkipStillLiftsTheBolt)
{
    // The playthrough up to the gate's key: the key turns, but the bolt holds, and its board comes up. The
    // weight dragged straight at the socket follows the groove only towards the turntable, whose top side is
    // shut while it rests towards the wall, and let go on its way it settles back: the bolt stays down. The
    // hint names the turntable. The HUD's skip (once its bar has filled) and the question's OK set the weight
    // on its socket, and the bolt lifts as on a solved board: the gate's gem lock comes up, the gate itself
    // still shut, the grille not yet in sight and the saint asleep.
    const std::string courtyard = PlaythroughBetween("Courtyard", "Boathouse");
    const size_t bolt = courtyard.find("@+20 mouse_move 332 470");
    ASSERT_NE(bolt, std::string::npos) << "the playthrough does not drag the bolt's weight";
    const std::vector<std::string> reads = {kGate,      "getp Logic m_CurState",
                                            kGateBolt,  "getp Logic Finished",
                                            kWeight,    "getp \"Current pathpoint\"",
                                            kTurntable, "getp \"Rotator Angle\"",
                                            kGrille,    "getp \"|General|Graphics.Visible\""};
    const std::string walk =
        PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) + courtyard.substr(0, bolt) +
        ConsoleAfter({kCommentLabel, "getp Caption"}) +
        DragAfter(kWeightX, kWeightY, kSocketX, kSocketY, 10) + "@+60\n" + ConsoleAfter(reads) +
        ClickAfter(kHintX, kHintY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 60) +
        ClickAfter(950.0f, 42.0f, 200) + ClickAfter(432.0f, 458.0f, 30) + "@+90\n" + ConsoleAfter(reads);
    const SDriverRun run = RunWalk("courtyard-bolt", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Start Minigame from \"GateBolt\""), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_cy_gate_bolted", "demo_cy_hint_bolt"}));
    EXPECT_NE(out.find("Found Hint On Minigame: GateBolt"), std::string::npos);
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Unlocked", "Lifted"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    const std::vector<std::string> points = GetpValues(out, "Current pathpoint");
    ASSERT_EQ(points.size(), 2u) << out;
    EXPECT_EQ(Own(points[0]), "400:0:0:0:0:0:0:0:3:11")
        << "let go on its way to the turntable, the weight settles back in the groove, short of the socket";
    EXPECT_EQ(Own(points[1]), "400:0:0:0:0:0:0:0:3:16") << "the skip sets it on its socket";
    EXPECT_EQ(GetpValues(out, "Rotator Angle"), (std::vector<std::string>{"270", "270"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0"}));
    EXPECT_NE(out.find("Skipping MG GateBolt"), std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG GateBolt", "Playing sound 'block_drop.snd'",
                                        "GateBolt OnFinished", "Playing sound 'block_lift.snd'",
                                        "Start Minigame from \"GemLock\"", "GemLock GemsReady"}),
              "");
    EXPECT_EQ(out.find("Playing sound 'door.snd'"), std::string::npos) << "the gem lock still holds the gate";
    EXPECT_EQ(out.find("Start Minigame from \"Statue\""), std::string::npos);
    EXPECT_EQ(CountOf(out, "Playing sound 'block_drop.snd'"), 1u)
        << "heard once, as the skip sets the weight";
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoCourtyard

namespace Tovra::Test::DemoCourtyard
{
namespace
{
// courtyard.xml: the chart case on the wall; the maze of 360 x 360 at (332, 180), six columns and six rows of
// 60 (the board's four rows between an open row above and below), a cell's centre 45 into it; the bell.
constexpr float kCaseX = 740.0f, kCaseY = 192.0f, kBellX = 732.0f, kBellY = 502.0f;
const std::string kBoat = "cd \"3735928559:400:0:0:0:0:0:0:0:4:10\"";
const std::string kChartMaze = "cd \"3735928559:400:0:0:0:0:0:0:0:4:0\"";

float ChartX(int column) { return 332.0f + 60.0f * static_cast<float>(column) + 45.0f; }
float ChartY(int row) { return 180.0f + 60.0f * static_cast<float>(row) + 45.0f; }

// The case key dragged from the bar onto the case, as the playthrough does it.
std::string CaseKeyOntoTheCase()
{
    return "@+10 mouse_move 304 740\n@+30 mouse_move 304 713\n@+30 mouse_down 304 713 left\n" +
           std::string("@+4 mouse_move 413 582\n@+4 mouse_move 522 452\n@+4 mouse_move 631 322\n") +
           "@+4 mouse_move 740 192\n@+4 mouse_up 740 192 left\n@+60\n";
}
} // namespace

TEST(DemoCourtyard, TheChartsBoatRunsAgroundWithoutArrowsAndBringsTheGrillesKeyWithTwo)
{
    // The playthrough up to the case key in the bar: the case on the wall is locked. The key opens it and the
    // chart comes out. A click on a rock or on the steps inks no arrow. Rung with no arrow, the bell sends the
    // boat right into the rocks: aground, it sails back to its start. Then the playthrough's two arrows, each
    // one click (the first free way clockwise from down: down past the rocks, then left over the key), and the
    // bell: the boat takes the key to the steps, and the chart leaves the grille's key in the case.
    const std::string courtyard = PlaythroughBetween("Courtyard", "Boathouse");
    const size_t arrows = courtyard.find("@+20 mouse_move 557 285");
    ASSERT_NE(arrows, std::string::npos) << "the playthrough does not ink the chart's arrows";
    const size_t caseKey = courtyard.rfind("@+10 mouse_move 304 740", arrows);
    const std::string toTheKey = courtyard.substr(0, caseKey);
    const std::string run = courtyard.substr(arrows, courtyard.find("@+10 mouse_move 740 192", arrows) - arrows);
    const std::vector<std::string> reads = {kBoat, "getp Transformation Position", kChartMaze, "getp Logic Finished"};
    const std::string walk =
        PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) + toTheKey +
        ClickAfter(kCaseX, kCaseY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 10) + CaseKeyOntoTheCase() +
        ConsoleAfter(reads) + ClickAfter(ChartX(4), ChartY(1), 10) + ClickAfter(ChartX(0), ChartY(3), 20) +
        ClickAfter(kBellX, kBellY, 20) + "@+90\n" + ConsoleAfter({kCommentLabel, "getp Caption"}) + "@+60\n" +
        ConsoleAfter(reads) + run + ConsoleAfter(reads) + ClickAfter(kCaseX, kCaseY, 10) + "@+60\n";
    const SDriverRun result = RunWalk("courtyard-chart", walk);
    ASSERT_EQ(result.m_ExitCode, 0) << result.m_Output;
    const std::string& out = result.m_Output;
    ASSERT_NE(out.find("Start Minigame from \"ChartMaze\""), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_cy_case_locked", "demo_cy_chart_aground"}));
    EXPECT_EQ(GetpValues(out, "Transformation.Position"), (std::vector<std::string>{"45:105", "45:105", "45:225"}))
        << "at the start, back there after running aground, and on the steps";
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Start Minigame from \"ChartMaze\"",
                                        "Playing sound 'bell_ring.snd'", "Playing sound 'wrong.snd'",
                                        "Playing sound 'token_set.snd'", "Playing sound 'bell_ring.snd'",
                                        "ChartMaze OnFinished", "Collect Item from \"GrilleKey\""}),
              "");
    const std::string chart = out.substr(out.find("Start Minigame from \"ChartMaze\""));
    EXPECT_EQ(CountOf(chart, "Playing sound 'token_set.snd'"), 2u) << "a rock and the steps take no arrow";
    EXPECT_EQ(CountOf(chart, "Playing sound 'wrong.snd'"), 1u) << "aground once, on the run without arrows";
    EXPECT_EQ(CountOf(out, "ChartMaze OnFinished"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoCourtyard
