// The courtyard's pond and the little chapel beyond it, end to end: the playthrough up to the grille folded
// aside over the crumbled steps. The frogs and toads on the pond's stepping stones, moved by clicks or
// dragged onto the free stone (a block too far from the free stone stays), change banks and open the way
// across to the chapel; there the monk's stone head from the keeper's cottage goes back on his shoulders, the
// other two saints' heads are swapped home, and the bell rope that drops is what lets the player down the
// crumbled steps to the boathouse. The hints name each board's rule, and the HUD's skip gives what solving
// gives. The console reads the pieces, the log their acts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoCourtyardPond
{
namespace
{
const std::string kPond = "cd \"3735928559:7130:0:0:0:0:0:0:0:1:0\"";
const std::string kToChapel = "cd \"3735928559:7130:0:0:0:0:0:0:0:1:20\"";
const std::string kStonesGame = "cd \"3735928559:7130:0:0:0:0:0:0:0:2:0\"";
const std::string kRing = "cd \"3735928559:7130:0:0:0:0:0:0:0:4:0\"";
const std::string kStepsDown = "cd \"3735928559:160:0:0:0:0:0:0:0:3:20\"";
const std::string kSaints = "cd \"3735928559:7130:0:0:0:0:0:0:0:6:0\"";
const std::string kRopeHanging = "cd \"3735928559:7130:0:0:0:0:0:0:0:6:60\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// The five blocks on the stones, the second the near frog, the middle one the free stone's, in the file's
// order.
const char* const kBlocks[] = {"3735928559:7130:0:0:0:0:0:0:0:2:10", "3735928559:7130:0:0:0:0:0:0:0:2:11",
                               "3735928559:7130:0:0:0:0:0:0:0:2:12", "3735928559:7130:0:0:0:0:0:0:0:2:13",
                               "3735928559:7130:0:0:0:0:0:0:0:2:14"};
const char* const kHeads[] = {"3735928559:7130:0:0:0:0:0:0:0:6:1", "3735928559:7130:0:0:0:0:0:0:0:6:2",
                              "3735928559:7130:0:0:0:0:0:0:0:6:3"};
// courtyard.xml: the pond's stones across the screen, the stones' row, the pond itself and the ring.
constexpr float kStoneY = 354.0f;
constexpr float kFarToadX = 680.0f, kNearFrogX = 428.0f;
constexpr float kPondX = 820.0f, kPondY = 650.0f;
constexpr float kRingX = 992.0f, kRingY = 440.0f;
// The HUD's hint button, the skip button once its bar has filled and the question's OK.
constexpr float kHintX = 980.0f, kHintY = 660.0f;
// The frames after the pond's hint by which the button has surely recharged (20 seconds on "Casual").
constexpr int kHintRecharge = 900;
constexpr float kSkipX = 950.0f, kSkipY = 42.0f, kSkipOkX = 432.0f, kSkipOkY = 458.0f;

std::vector<std::string> ReadBlocks()
{
    std::vector<std::string> reads;
    for (const char* block : kBlocks)
    {
        for (const std::string& line :
             {std::string("cd \"") + block + "\"", std::string("getp \"Board position X\""),
              std::string("getp \"Block type\""), std::string("getp Transformation Position")})
            reads.push_back(line);
    }
    return reads;
}

std::vector<std::string> ReadHeads()
{
    std::vector<std::string> reads;
    for (const char* head : kHeads)
    {
        for (const std::string& line :
             {std::string("cd \"") + head + "\"", std::string("getp \"Texture Name\""),
              std::string("getp Transformation Position")})
            reads.push_back(line);
    }
    return reads;
}

// The playthrough's courtyard cut at the pond: up to the grille folded aside, the pond's first click and the
// moves on its stones, and from there into the chapel; then the chapel's steps up to the head set on the
// monk, the saints' clicks, and from there down the steps to the boathouse.
struct SPond
{
    std::string m_ToThePond;
    std::string m_PondClick;
    std::string m_Moves;
    std::string m_IntoTheChapel;
};

SPond CourtyardAtThePond()
{
    const std::string courtyard = PlaythroughBetween("Courtyard", "Chapel");
    const size_t at = courtyard.find("# But the steps below the grille");
    const size_t click = courtyard.find("@+10 mouse_move 820 650", at);
    const size_t moves = courtyard.find("@+20 mouse_move", click);
    const size_t across = courtyard.find("@+10 mouse_move 820 650", moves);
    if (at == std::string::npos || click == std::string::npos || moves == std::string::npos ||
        across == std::string::npos)
        return {};
    return {courtyard.substr(0, at), courtyard.substr(at, moves - at),
            courtyard.substr(moves, across - moves), courtyard.substr(across)};
}

struct SChapel
{
    std::string m_ToTheSaints;
    std::string m_Saints;
    std::string m_DownTheSteps;
};

SChapel ChapelAtTheSaints()
{
    const std::string chapel = PlaythroughBetween("Chapel with the head", "Boathouse");
    const size_t saints = chapel.find("# A click lifts the king's head");
    const size_t rope = chapel.find("@+20 mouse_move 560 170", saints);
    if (saints == std::string::npos || rope == std::string::npos)
        return {};
    return {chapel.substr(0, saints), chapel.substr(saints, rope - saints), chapel.substr(rope)};
}
} // namespace

TEST(DemoCourtyardPond, TheStonesMovedByClicksChangeBanksAndLeadAcrossToTheChapel)
{
    // The grille open, the steps do not show: they have crumbled, and the ring by them says a rope would do.
    // On the stones the near frog hops onto the free stone; the far toad, three stones from it now, stays put
    // at a click. The playthrough's seven moves after it put the toads on the near stones and the frogs on
    // the far ones: the board goes, the pond shows its crossed stones, and a click on them goes to the
    // chapel.
    const SPond pond = CourtyardAtThePond();
    ASSERT_FALSE(pond.m_ToThePond.empty()) << "the playthrough does not cross the pond";
    const std::vector<std::string> way = {kStonesGame, "getp Logic Finished",
                                          kPond,       "getp \"|General|Graphics.Visible\"",
                                          kToChapel,   "getp \"|General|Graphics.Visible\"",
                                          kStepsDown,  "getp \"|General|Graphics.Visible\""};
    const std::string laterMoves = pond.m_Moves.substr(pond.m_Moves.find("@+20", 1));
    const std::string walk = PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             pond.m_ToThePond + ConsoleAfter(way) + ClickAfter(kRingX, kRingY, 10) +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 20) + pond.m_PondClick +
                             ConsoleAfter({kCommentLabel, "getp Caption"}) +
                             ClickAfter(kNearFrogX, kStoneY, 20) + ClickAfter(kFarToadX, kStoneY, 20) +
                             ConsoleAfter(ReadBlocks(), 10) + laterMoves + ConsoleAfter(ReadBlocks(), 10) +
                             ConsoleAfter(way) + ConsoleAfter({kCommentLabel, "getp Caption"}) +
                             pond.m_IntoTheChapel;
    const SDriverRun run = RunWalk("courtyard-pond", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Start Minigame from \"StonesGame\""), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_cy_rope_ring", "demo_cy_pond_start", "demo_cy_pond_done"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"1", "0", "0", "0", "1", "0"}))
        << "before: the pond, no way across, no steps; after: the way across, still no steps";
    const std::vector<std::string> columns = GetpValues(out, "Board position X");
    ASSERT_EQ(columns.size(), 10u) << out;
    EXPECT_EQ(std::vector<std::string>(columns.begin(), columns.begin() + 5),
              (std::vector<std::string>{"0", "2", "1", "3", "4"}))
        << "the near frog on the free stone, the far toad still on its own";
    const std::vector<std::string> types = GetpValues(out, "Block type");
    ASSERT_EQ(types.size(), 10u) << out;
    // Solved: each block's column read against its type: toads (2) on columns 0 and 1, frogs (1) on 3 and 4.
    for (size_t block = 5; block < 10; ++block)
    {
        const int column = std::stoi(columns[block]);
        const std::string expected = column < 2 ? "2" : column == 2 ? "0" : "1";
        EXPECT_EQ(types[block], expected) << "column " << column;
    }
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(places.size(), 10u) << out;
    for (size_t block = 5; block < 10; ++block)
        EXPECT_EQ(places[block], std::to_string(84 * std::stoi(columns[block])) + ":0")
            << "a block stands on the stone of its column";
    EXPECT_EQ(CountOf(out, "Playing sound 'pond_frog.snd'"), 10u)
        << "the pond's click and the nine on the stones, the far toad's among them, which stays";
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"StonesGame\"", "Playing sound 'pond_frog.snd'",
                                        "StonesGame OnFinished", "Playing sound 'solved.snd'",
                                        "Entering map demo.Bonus.Chapel"}),
              "");
    EXPECT_EQ(out.find("Start Minigame from \"Saints\""), std::string::npos)
        << "the saints wait for the monk's head\n"
        << out;
    EXPECT_EQ(out.find("Skipping MG StonesGame"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCourtyardPond, AStoneDraggedOntoTheFreeStoneHopsAndOneLetGoElsewhereGoesBackWithoutACroak)
{
    // The near frog dragged onto a toad's stone goes back to its own; dragged onto the free stone it hops
    // there with its croak. The far toad, three stones from the free one now, dragged onto it goes back too.
    // The playthrough's moves after its first, drags and clicks, then change the banks.
    const SPond pond = CourtyardAtThePond();
    ASSERT_FALSE(pond.m_ToThePond.empty()) << "the playthrough does not cross the pond";
    constexpr float kFreeStoneX = 512.0f, kNearToadX = 596.0f;
    const std::string laterMoves = pond.m_Moves.substr(pond.m_Moves.find("@+20", 1));
    const std::string walk =
        PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) + pond.m_ToThePond +
        pond.m_PondClick + DragAfter(kNearFrogX, kStoneY, kNearToadX, kStoneY, 20) +
        ConsoleAfter(ReadBlocks(), 10) + DragAfter(kNearFrogX, kStoneY, kFreeStoneX, kStoneY, 20) +
        DragAfter(kFarToadX, kStoneY, kNearFrogX, kStoneY, 20) + ConsoleAfter(ReadBlocks(), 10) + laterMoves +
        ConsoleAfter({kStonesGame, "getp Logic Finished"}, 10);
    const SDriverRun run = RunWalk("courtyard-pond-drags", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<std::string> columns = GetpValues(out, "Board position X");
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(columns.size(), 10u) << out;
    ASSERT_EQ(places.size(), 10u) << out;
    EXPECT_EQ(std::vector<std::string>(columns.begin(), columns.begin() + 5),
              (std::vector<std::string>{"0", "1", "2", "3", "4"}))
        << "let go on a toad, the frog is back on its own stone";
    EXPECT_EQ(std::vector<std::string>(places.begin(), places.begin() + 5),
              (std::vector<std::string>{"0:0", "84:0", "168:0", "252:0", "336:0"}));
    EXPECT_EQ(std::vector<std::string>(columns.begin() + 5, columns.end()),
              (std::vector<std::string>{"0", "2", "1", "3", "4"}))
        << "the frog on the free stone; the far toad back on its own";
    EXPECT_EQ(std::vector<std::string>(places.begin() + 5, places.end()),
              (std::vector<std::string>{"0:0", "168:0", "84:0", "252:0", "336:0"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(CountOf(out, "Playing sound 'pond_frog.snd'"), 9u)
        << "the pond's click, the frog's hop and the seven after it: no croak for a stone that goes back";
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"StonesGame\"", "StonesGame OnFinished",
                                        "Playing sound 'solved.snd'"}),
              "");
    EXPECT_EQ(out.find("Skipping MG StonesGame"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCourtyardPond, TheMonksHeadAndTheSwappedHeadsGiveTheBellRopeThatLetsThePlayerDownTheSteps)
{
    // In the chapel the monk's place is empty; the head from the cottage, dragged onto his shoulders, shows
    // there. Three clicks swap the king's and the pilgrim's heads home: the bell tolls, its rope drops, and a
    // click takes it. Back in the courtyard the rope tied to the ring shows the steps, which lead down.
    const SChapel chapel = ChapelAtTheSaints();
    ASSERT_FALSE(chapel.m_ToTheSaints.empty()) << "the playthrough does not set the monk's head";
    const std::string walk =
        PlaythroughTo("Chapel with the head") + ConsoleAfter({"sound.logsounds 1"}, 5) +
        ConsoleAfter(ReadHeads()) + chapel.m_ToTheSaints + ConsoleAfter(ReadHeads()) +
        ConsoleAfter({kCommentLabel, "getp Caption"}) + chapel.m_Saints + ConsoleAfter(ReadHeads()) +
        ConsoleAfter({kSaints, "getp Logic Finished", kRopeHanging, "getp \"|General|Graphics.Visible\"",
                      kCommentLabel, "getp Caption"}) +
        chapel.m_DownTheSteps;
    const SDriverRun run = RunWalk("courtyard-chapel", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Start Minigame from \"Saints\""), std::string::npos) << out;
    EXPECT_EQ(
        GetpValues(out, "Texture Name"),
        (std::vector<std::string>{"chapel_head_king.png", "", "chapel_head_pilgrim.png",
                                  "chapel_head_king.png", "chapel_head_monk.png", "chapel_head_pilgrim.png",
                                  "chapel_head_king.png", "chapel_head_monk.png", "chapel_head_pilgrim.png"}))
        << "the monk's place empty until his head is set there";
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(places.size(), 9u) << out;
    EXPECT_EQ(std::vector<std::string>(places.begin(), places.begin() + 3),
              (std::vector<std::string>{"692:226", "480:226", "268:226"}))
        << "the king's head on the pilgrim's shoulders and the pilgrim's on the king's";
    EXPECT_EQ(std::vector<std::string>(places.begin() + 6, places.end()),
              (std::vector<std::string>{"268:226", "480:226", "692:226"}))
        << "each head on its own saint";
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_ch_head_set", "demo_ch_done"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'chapel_head.snd'", "Playing sound 'block_lift.snd'",
                                        "Playing sound 'chapel_head.snd'", "Saints OnFinished",
                                        "Playing sound 'chapel_bell.snd'", "Playing sound 'rope_tie.snd'",
                                        "Start Minigame from \"BoathouseDoor\""}),
              "")
        << out;
    EXPECT_EQ(out.find("Skipping MG Saints"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCourtyardPond, TheHintsNameTheRulesAndTheSkipsGiveWhatSolvingGives)
{
    // On the stones the hint names the rule; the HUD's skip, once its bar has filled, lays the toads on the
    // near stones and the frogs on the far ones and opens the way across. In the chapel, the monk's head set,
    // the hint names the signs, and the skip puts every head home and drops the bell rope.
    const SPond pond = CourtyardAtThePond();
    const SChapel chapel = ChapelAtTheSaints();
    ASSERT_FALSE(pond.m_ToThePond.empty() || chapel.m_ToTheSaints.empty());
    const std::string toTheHead = PlaythroughBetween("Chapel", "Chapel with the head");
    const std::string walk =
        PlaythroughTo("Courtyard") + pond.m_ToThePond + pond.m_PondClick + ClickAfter(kHintX, kHintY, 30) +
        ConsoleAfter({kCommentLabel, "getp Caption"}, 60) + ClickAfter(kSkipX, kSkipY, 200) +
        ClickAfter(kSkipOkX, kSkipOkY, 30) + "@+120\n" +
        ConsoleAfter({kStonesGame, "getp Logic Finished", kToChapel, "getp \"|General|Graphics.Visible\""}) +
        ClickAfter(kPondX, kPondY, 10) + "@+90\n" + toTheHead + chapel.m_ToTheSaints +
        ClickAfter(kHintX, kHintY, kHintRecharge) + ConsoleAfter({kCommentLabel, "getp Caption"}, 60) +
        ClickAfter(kSkipX, kSkipY, 200) + ClickAfter(kSkipOkX, kSkipOkY, 30) + "@+120\n" +
        ConsoleAfter(ReadHeads()) +
        ConsoleAfter({kSaints, "getp Logic Finished", kRopeHanging, "getp \"|General|Graphics.Visible\""});
    const SDriverRun run = RunWalk("courtyard-pond-skip", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Found Hint On Minigame: StonesGame"), std::string::npos) << out;
    EXPECT_NE(out.find("Found Hint On Minigame: Saints"), std::string::npos) << out;
    const std::vector<std::string> captions = GetpValues(out, "Caption");
    ASSERT_EQ(captions.size(), 2u) << out;
    EXPECT_EQ(captions, (std::vector<std::string>{"demo_cy_hint_pond", "demo_ch_hint"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1", "1"}));
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    EXPECT_EQ(places, (std::vector<std::string>{"268:226", "480:226", "692:226"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG StonesGame", "StonesGame OnFinished",
                                        "Start Minigame from \"Saints\"", "Skipping MG Saints",
                                        "Saints OnFinished"}),
              "");
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoCourtyardPond

namespace Tovra::Test::DemoCourtyardPond
{
// A stuck player's skip waits for the monk's head. Before it is found the saints do not start: the room says
// the monk has none, a click on a head says the heads will not budge while his is missing, no skip comes for
// the player to take, and the keeper's doorstop still stands in the cottage, where a click takes it. With the
// head in the bar the saints start, and their skip sets every head home from its pictures, so the head leaves
// the bar.
TEST(DemoCourtyardPond, TheChapelsSkipWaitsForTheMonksHeadAndLeavesNoStoneHeadBehind)
{
    const std::string doorstop = "cd \"3735928559:7130:0:0:0:0:0:0:0:5:0\"";
    const std::string head = "cd \"3735928559:7130:0:0:0:0:0:0:0:3:0\"";
    const std::string said = ConsoleAfter({kCommentLabel, "getp Caption"});
    const std::string skip =
        ClickAfter(kSkipX, kSkipY, 600) + ClickAfter(kSkipOkX, kSkipOkY, 30) + "@+120\n" +
        ConsoleAfter({kSaints, "getp Logic Finished", head, "getp \"Object state\""});
    // The king's head, on the pilgrim's shoulders at 692, 226 (64 x 64).
    const std::string kingsHead = ClickAfter(724.0f, 258.0f, 20);
    const struct
    {
        const char* m_When;
        std::string m_Walk;
        bool m_Skipped;
        std::vector<std::string> m_Captions;
        std::vector<std::string> m_States;
    } cases[] = {
        // Back by the arrow to the courtyard and again to the cottage, where the doorstop stands by the back
        // door and a click takes it.
        {"before the head is found",
         PlaythroughTo("Chapel") + ConsoleAfter({"sound.logsounds 1"}, 5) + said + kingsHead + said + skip +
             ClickAfter(512.0f, 668.0f, 20) + "@+90\n" + ClickAfter(512.0f, 668.0f, 20) + "@+90\n" +
             ConsoleAfter({doorstop, "getp \"|General|Graphics.Visible\""}) + ClickAfter(154.0f, 500.0f, 20) +
             "@+60\n" + ConsoleAfter({head, "getp \"Object state\""}),
         false,
         {"demo_ch_start_headless", "demo_ch_heads_wait"},
         {"0", "1"}},
        {"with the head in the bar", PlaythroughTo("Chapel with the head") + skip, true, {}, {"-1"}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_When);
        const SDriverRun run = RunWalk("courtyard-chapel-skip", row.m_Walk);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const std::string& out = run.m_Output;
        if (row.m_Skipped)
        {
            EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG Saints", "Saints OnFinished"}), "") << out;
        }
        else
        {
            EXPECT_EQ(out.find("Start Minigame from \"Saints\""), std::string::npos) << out;
            EXPECT_EQ(out.find("Skipping MG Saints"), std::string::npos) << out;
            EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"1"}) << out;
            EXPECT_NE(out.find("Playing sound 'locked.snd'"), std::string::npos) << "the head's click\n"
                                                                                 << out;
        }
        EXPECT_EQ(GetpValues(out, "Caption"), row.m_Captions) << out;
        EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{row.m_Skipped ? "1" : "0"});
        EXPECT_EQ(GetpValues(out, "Object state"), row.m_States) << out;
        EXPECT_EQ(FirstErrorLine(out), "");
    }
}
} // namespace Tovra::Test::DemoCourtyardPond
