// The courtyard gate's gem lock end to end: the playthrough up to the bolt lifted, where the lock's plate comes
// up with four gems shining in its sockets. Played by input, the handle drops them into the trough, a gem set
// in another's socket leaves the lock shut when the handle tries it, and every gem back in its own socket opens
// the gate and wakes the saint; the hint names the rule and the HUD's skip opens the gate the same way. The
// console reads the gems and the gate, the log their acts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoCourtyardGems
{
namespace
{
const std::string kGate = "cd \"3735928559:160:0:0:0:0:0:0:0:3:10\"";
const std::string kGemLock = "cd \"3735928559:610:0:0:0:0:0:0:0:1:0\"";
const std::string kSockets = "cd \"3735928559:610:0:0:0:0:0:0:0:1:2\"";
const std::string kGrille = "cd \"3735928559:400:0:0:0:0:0:0:0:2:0\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// The four gems, copies of the lock's template, in the order they are made.
const char* const kGems[] = {"GemTemplate", "GemTemplate_1", "GemTemplate_2", "GemTemplate_3"};
// courtyard.xml: the plate at (272, 140); its handle, and the sockets at the top and at the left. The gems come
// to rest on the trough's floor, 516 down the screen; the ruby, dealt the left socket, at 435 across.
constexpr float kHandleX = 720.0f, kHandleY = 345.0f;
constexpr float kTopX = 497.0f, kTopY = 240.0f, kLeftX = 417.0f, kLeftY = 320.0f;
constexpr float kRubyX = 435.0f, kRestY = 516.0f;
// The HUD's hint button.
constexpr float kHintX = 980.0f, kHintY = 660.0f;

// Each gem's face and place on the plate, in the order they are made.
std::vector<std::string> ReadGems()
{
    std::vector<std::string> reads;
    for (const char* gem : kGems)
    {
        for (const std::string& line : {kSockets, std::string("cd ") + gem, std::string("getp \"Texture Name\""),
                                        std::string("getp Transformation Position")})
            reads.push_back(line);
    }
    return reads;
}

// The playthrough's courtyard cut where the lock's handle is first turned, and from there to where the gate
// stands open.
struct SCourtyard
{
    std::string m_ToTheHandle;
    std::string m_Release;
    std::string m_Drags;
};

SCourtyard CourtyardAtTheGems()
{
    const std::string courtyard = PlaythroughBetween("Courtyard", "Boathouse");
    const std::string handle = "@+60 mouse_move 720 345\n";
    const size_t at = courtyard.find(handle);
    const size_t drags = courtyard.find("@+20 mouse_move 435 516", at);
    const size_t saint = courtyard.find("# The gate open wakes", drags);
    if (at == std::string::npos || drags == std::string::npos || saint == std::string::npos)
        return {};
    return {courtyard.substr(0, at), courtyard.substr(at, drags - at), courtyard.substr(drags, saint - drags)};
}

// Only the part of the output after the last listing of the sockets' parent.
std::string AfterLastListing(const std::string& out)
{
    const size_t at = out.rfind("List for 'courtyard.SceneCy.GemLock.GemSockets'");
    return at == std::string::npos ? std::string() : out.substr(at, out.find("Console command", at) - at);
}
} // namespace

TEST(DemoCourtyardGems, TheHandleDropsTheGemsAWrongSocketKeepsTheLockAndEachHomeOpensTheGate)
{
    // The gems shine in their sockets as dealt, the gate stands "Lifted". The handle drops them into the
    // trough. The ruby, dealt the left socket, dragged into the top one clicks in there, and the handle
    // turned again tries the lock: it holds, says so with the rattle, and the game goes on. Taken out again and
    // set in its own socket, and the playthrough's three other gems set in theirs, the lock opens: the gems are
    // gone, the gate is open, the grille over the steps shows and the saint wakes.
    const SCourtyard courtyard = CourtyardAtTheGems();
    ASSERT_FALSE(courtyard.m_ToTheHandle.empty()) << "the playthrough does not turn the gem lock's handle";
    const std::string otherThree = courtyard.m_Drags.substr(courtyard.m_Drags.find("@+20 mouse_move 547 516"));
    const std::vector<std::string> gate = {kGate, "getp Logic m_CurState", kGemLock, "getp Logic Finished",
                                           kGrille, "getp \"|General|Graphics.Visible\""};
    const std::string walk =
        PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) + courtyard.m_ToTheHandle +
        ConsoleAfter({kCommentLabel, "getp Caption"}) + ConsoleAfter(ReadGems()) + ConsoleAfter(gate) +
        courtyard.m_Release + ConsoleAfter({kCommentLabel, "getp Caption"}) + ConsoleAfter(ReadGems()) +
        DragAfter(kRubyX, kRestY, kTopX, kTopY, 20) + "@+30\n" + ClickAfter(kHandleX, kHandleY, 10) +
        ConsoleAfter({kCommentLabel, "getp Caption"}, 10) + ConsoleAfter(ReadGems()) + ConsoleAfter(gate) +
        DragAfter(kTopX, kTopY, kLeftX, kLeftY, 20) + "@+20\n" + otherThree + ConsoleAfter(gate) +
        ConsoleAfter({kCommentLabel, "getp Caption", kSockets, "ls"});
    const SDriverRun run = RunWalk("courtyard-gems", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Start Minigame from \"GemLock\""), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_cy_gate_gems", "demo_cy_gems_released", "demo_cy_gems_wrong",
                                        "demo_cy_gate_opened"}));
    EXPECT_EQ(GetpValues(out, "Texture Name"),
              (std::vector<std::string>{"courtyard_gem_amber.png", "courtyard_gem_ruby.png",
                                        "courtyard_gem_sapphire.png", "courtyard_gem_emerald.png",
                                        "courtyard_gem_amber.png", "courtyard_gem_ruby.png",
                                        "courtyard_gem_sapphire.png", "courtyard_gem_emerald.png",
                                        "courtyard_gem_amber.png", "courtyard_gem_ruby.png",
                                        "courtyard_gem_sapphire.png", "courtyard_gem_emerald.png"}));
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(places.size(), 12u) << out;
    EXPECT_EQ(std::vector<std::string>(places.begin(), places.begin() + 4),
              (std::vector<std::string>{"305:180", "145:180", "225:100", "225:260"}))
        << "dealt: the amber at the right, the ruby at the left, the sapphire on top, the emerald at the bottom";
    for (size_t gem = 4; gem < 8; ++gem)
        EXPECT_EQ(places[gem].substr(places[gem].find(':')).substr(0, 4), ":375") << "at rest in the trough";
    EXPECT_EQ(places[9], "225:100") << "the ruby clicked into the sapphire's socket";
    EXPECT_EQ((std::vector<std::string>{places[8], places[10], places[11]}),
              (std::vector<std::string>{places[4], places[6], places[7]}))
        << "the others still lie where they came to rest";
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Lifted", "Lifted", "Open"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0", "1"}));
    const std::string listing = AfterLastListing(out);
    EXPECT_NE(listing.find("'GemSocket3'"), std::string::npos) << out;
    EXPECT_EQ(CountOf(listing, "GemTemplate"), 0u) << "the gems are gone from the sockets' plate";
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"GemLock\"", "Playing mechanics sound Gem_Appear",
                                        "GemLock GemsReady", "Playing sound 'lever.snd'",
                                        "Playing mechanics sound Gem_Knock", "Playing mechanics sound Gem_Pick",
                                        "Playing mechanics sound Gem_Set", "Playing sound 'locked.snd'",
                                        "Playing mechanics sound Gem_Set", "Playing sound 'gem.snd'",
                                        "Playing mechanics sound Gem_Good", "GemLock OnFinished",
                                        "Playing sound 'door.snd'", "Start Minigame from \"Statue\""}),
              "");
    EXPECT_EQ(CountOf(out, "Playing mechanics sound Gem_Set"), 5u) << "the wrong socket, then each gem's own";
    EXPECT_EQ(CountOf(out, "Playing sound 'lever.snd'"), 1u) << "the second turn tries the lock";
    EXPECT_EQ(CountOf(out, "GemLock OnFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG GemLock"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCourtyardGems, TheHintNamesTheRuleAndTheSkipOpensTheGateAsTheGemsWould)
{
    // The gems still in their sockets: the hint names the rule. The HUD's skip, once its bar has filled, and
    // the question's OK put every gem home and open the gate as a solved lock does.
    const SCourtyard courtyard = CourtyardAtTheGems();
    ASSERT_FALSE(courtyard.m_ToTheHandle.empty()) << "the playthrough does not turn the gem lock's handle";
    const std::vector<std::string> gate = {kGate, "getp Logic m_CurState", kGemLock, "getp Logic Finished",
                                           kGrille, "getp \"|General|Graphics.Visible\""};
    const std::string walk = PlaythroughTo("Courtyard") + ConsoleAfter({"sound.logsounds 1"}, 5) +
                             courtyard.m_ToTheHandle + ClickAfter(kHintX, kHintY, 30) +
                             ConsoleAfter({kCommentLabel, "getp Caption"}, 60) + ClickAfter(950.0f, 42.0f, 200) +
                             ClickAfter(432.0f, 458.0f, 30) + "@+120\n" + ConsoleAfter(gate);
    const SDriverRun run = RunWalk("courtyard-gems-skip", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    ASSERT_NE(out.find("Start Minigame from \"GemLock\""), std::string::npos) << out;
    EXPECT_NE(out.find("Found Hint On Minigame: GemLock"), std::string::npos) << out;
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_cy_hint_gems"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Open"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Skipping MG GemLock", "Playing mechanics sound Gem_Good",
                                        "GemLock OnFinished", "Playing sound 'door.snd'",
                                        "Start Minigame from \"Statue\""}),
              "");
    EXPECT_EQ(out.find("Playing sound 'lever.snd'"), std::string::npos) << "the gems were never dropped";
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoCourtyardGems, ASavedGameShowsTheGemsInTheirSocketsAgainWithTheHandleUpAndPlaysOn)
{
    // The gems dropped and one set home, the player saves and quits. The continued game shows the lock as it
    // starts: the four gems again (not four more beside the saved ones) in the sockets they are dealt, the
    // handle up, so that its turn drops them again; the playthrough's steps from there open the gate.
    const SCourtyard courtyard = CourtyardAtTheGems();
    ASSERT_FALSE(courtyard.m_ToTheHandle.empty()) << "the playthrough does not turn the gem lock's handle";
    const std::string firstDrag = courtyard.m_Drags.substr(0, courtyard.m_Drags.find("@+20 mouse_move 547 516"));
    const std::string handle = "cd \"3735928559:610:0:0:0:0:0:0:0:1:40\"";
    const std::string before = PlaythroughTo("Courtyard") + courtyard.m_ToTheHandle + courtyard.m_Release +
                               firstDrag + ConsoleAfter({handle, "getp Logic m_CurState"}, 30) + SaveAndQuitLines();
    const std::string after = ContinueLines() + ClickAfter(kLighthouseChapterX, kLighthouseChapterY, 10) + "@+240\n" + ConsoleAfter({kSockets, "ls", handle, "getp Logic m_CurState"}) +
                              ConsoleAfter(ReadGems()) + courtyard.m_Release + courtyard.m_Drags +
                              ConsoleAfter({kGate, "getp Logic m_CurState"});
    const SDriverRun first = RunDemoDriver("--frames " + std::to_string(FramesOf(before).m_LastFrame + 300) +
                                               InputScriptArguments("courtyard-gems-saved-before.input", before),
                                           std::string(), "courtyard-gems-saved");
    ASSERT_EQ(first.m_ExitCode, 0) << first.m_Output;
    ASSERT_NE(first.m_Output.find("SAVE GAME"), std::string::npos) << first.m_Output;
    EXPECT_EQ(GetpValues(first.m_Output, "Logic.m_CurState"), (std::vector<std::string>{"Down"}));
    const SDriverRun second = RunDemoDriver("--frames " + std::to_string(FramesOf(after).m_LastFrame + 300) +
                                                InputScriptArguments("courtyard-gems-saved-after.input", after),
                                            std::string(), "courtyard-gems-saved", false);
    ASSERT_EQ(second.m_ExitCode, 0) << second.m_Output;
    const std::string& out = second.m_Output;
    ASSERT_NE(out.find("List for 'courtyard.SceneCy.GemLock.GemSockets'"), std::string::npos) << out;
    EXPECT_EQ(CountOf(AfterLastListing(out.substr(0, out.find("Console command: getp Logic m_CurState"))),
                      "GemTemplate"),
              4u)
        << "the saved gems and no others";
    const std::vector<std::string> places = GetpValues(out, "Transformation.Position");
    EXPECT_EQ(places, (std::vector<std::string>{"305:180", "145:180", "225:100", "225:260"}))
        << "in the sockets as dealt";
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Default", "Open"}));
    EXPECT_EQ(CountOf(out, "GemLock OnFinished"), 1u);
    EXPECT_EQ(FirstErrorLine(first.m_Output), "");
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoCourtyardGems
