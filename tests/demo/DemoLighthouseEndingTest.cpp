// The lighthouse's end end to end: the great lamp's last step wants what the cellar gives, its oil risen up
// the riser and grandfather's log read, and refuses with a word and the rattle until it has both; lit, it
// plays the chapter's ending (its light over the bay, the ferry coming home by it, grandfather's invitation
// read as the last picture), whose notice finishes the lighthouse and goes back to the main menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoLighthouseEnding
{
namespace
{
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kLampBeams = "cd \"3735928559:430:0:0:0:0:0:0:0:1:10\"";
const std::string kLogBook = "cd \"3735928559:231:0:0:0:0:0:0:0:132:60\"";
const std::string kValveBox = "cd \"3735928559:420:0:0:0:0:0:0:0:3:1\"";
const std::string kVisible = "getp \"|General|Graphics\" Visible";

std::string EndingPiece(int piece)
{
    return "cd \"3735928559:650:0:0:0:0:0:0:0:4:" + std::to_string(piece) + "\"";
}

// lamproom.xml: the great lamp's lens, and the arrow down the stair (the outer gallery's arrow back stands
// at the same place).
constexpr float kLensX = 680.0f, kLensY = 260.0f;
constexpr float kArrowX = 512.0f, kArrowY = 668.0f;

// The lens clicked: what the comment strip says, and whether the aiming board came up.
std::string ClickTheLens()
{
    return ClickAfter(kLensX, kLensY, 20) + "@+30\n" +
           ConsoleAfter({kCommentLabel, "getp Caption", kLampBeams, kVisible, "getp Logic Finished"});
}

// The chapter's ending pieces: the bay, the beam, the ferry and the invitation, each shown or not.
std::string ReadEnding()
{
    return ConsoleAfter({EndingPiece(1), kVisible, EndingPiece(2), kVisible, EndingPiece(3), kVisible,
                         EndingPiece(4), kVisible});
}

// The hint the HUD's button gave: the search's last find before the hint's sound (the travel map's and the
// glimmering's searches log theirs too, but give none).
std::string HintGiven(const std::string& output)
{
    const size_t given = output.find("Playing mechanics sound Hint_Invoking");
    if (given == std::string::npos)
        return std::string();
    const size_t found = output.rfind("Found Hint", given);
    if (found == std::string::npos)
        return std::string();
    return output.substr(found, output.find('\n', found) - found);
}

// The script with `lines` put in right before `mark`.
std::string WithLinesBefore(std::string script, const std::string& mark, const std::string& lines)
{
    const size_t at = script.find(mark);
    if (at == std::string::npos)
    {
        ADD_FAILURE() << "no " << mark;
        return script;
    }
    return script.insert(at, lines);
}
} // namespace

// Straight from the gallery the lamp's oil is still down in the cellar's tank: the lens says so, with the
// rattle, and keeps its board shut. With the oil risen but the strongbox's log left unread, the lens asks for
// the log instead.
TEST(DemoLighthouseEnding, TheLampRefusesItsLastStepWithoutTheCellarsOilAndThenWithoutTheLog)
{
    const std::string toGallery = PlaythroughToGoingOnFrom("Outer gallery", "Lamp room");
    ASSERT_FALSE(toGallery.empty()) << "the playthrough does not come out on the gallery";
    const std::string dry = toGallery + ConsoleAfter({"sound.logsounds 1"}, 5) +
                            ClickAfter(kArrowX, kArrowY, 30) + "@+60\n" + ClickTheLens() +
                            ConsoleAfter({kValveBox, "getp Logic m_CurState"});
    const SDriverRun before = RunWalk("lighthouse-ending-dry", dry);
    ASSERT_EQ(before.m_ExitCode, 0) << before.m_Output;
    EXPECT_EQ(GetpValues(before.m_Output, "Caption"), std::vector<std::string>{"demo_lamp_beams_dry"});
    EXPECT_EQ(GetpValues(before.m_Output, "Visible"), std::vector<std::string>{"0"});
    EXPECT_EQ(GetpValues(before.m_Output, "Logic.Finished"), std::vector<std::string>{"0"});
    EXPECT_EQ(
        FirstMissingInOrder(before.m_Output, {"LampWiring OnFinished", "Entering map demo.Bonus.LampRoom",
                                              "Playing sound 'locked.snd'"}),
        "");
    EXPECT_EQ(before.m_Output.find("Start Minigame from \"LampBeams\""), std::string::npos);
    EXPECT_EQ(FirstErrorLine(before.m_Output), "");

    // The whole way up to the lamp's last step, but the log book in the opened strongbox is never clicked.
    std::string toLamp = PlaythroughTo("Lamp room for the lamp");
    ASSERT_FALSE(toLamp.empty()) << "the playthrough does not come back up to the lamp";
    const std::string readLog = "@+120 mouse_move 905 627\nmouse_down 905 627 left\nmouse_up 905 627 left\n";
    const size_t log = toLamp.find(readLog);
    ASSERT_NE(log, std::string::npos) << "the playthrough reads the log elsewhere";
    toLamp.replace(log, readLog.size(), "@+120\n");
    const std::string unread =
        toLamp + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickTheLens() +
        ConsoleAfter({kValveBox, "getp Logic m_CurState", kLogBook, "getp Logic m_CurState"});
    const SDriverRun after = RunWalk("lighthouse-ending-unread", unread);
    ASSERT_EQ(after.m_ExitCode, 0) << after.m_Output;
    EXPECT_EQ(GetpValues(after.m_Output, "Caption"), std::vector<std::string>{"demo_lamp_beams_nolog"});
    EXPECT_EQ(GetpValues(after.m_Output, "Visible"), std::vector<std::string>{"0"});
    EXPECT_EQ(GetpValues(after.m_Output, "Logic.m_CurState"), (std::vector<std::string>{"Risen", "Default"}))
        << "the oil risen, the log unread";
    EXPECT_EQ(after.m_Output.find("LogBook OnUse"), std::string::npos);
    EXPECT_EQ(after.m_Output.find("Start Minigame from \"LampBeams\""), std::string::npos);
    EXPECT_EQ(
        FirstMissingInOrder(after.m_Output, {"PipeTank OnFinished", "Entering map demo.Bonus.LampRoom",
                                             "Playing sound 'locked.snd'"}),
        "");
    EXPECT_EQ(FirstErrorLine(after.m_Output), "");
}

// With both, the lens opens the aiming board; the lamp lit, the ending plays its three pictures in turn over
// the lamp room, the HUD's buttons put away meanwhile, and the chapter's notice, whose OK finishes the
// lighthouse (its saves go, as the house's did) and goes back to the main menu.
TEST(DemoLighthouseEnding, TheLampLitPlaysTheChaptersEndingAndItsNoticeFinishesTheLighthouse)
{
    std::string walk = PlaythroughTo("Main menu from the lighthouse");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not end the lighthouse";
    const std::string hintButton = "cd \"3735928559:80:0:0:0:0:0:0:0:0:1\"";
    walk = WithLinesBefore(walk, "# With the oil risen and the log read, the lens opens",
                           ConsoleAfter({"sound.logsounds 1"}) + ReadEnding());
    walk = WithLinesBefore(
        walk, "# screenshot lighthouse-ending\n",
        ReadEnding() + ConsoleAfter({hintButton, kVisible, EndingPiece(3), "getp Transformation Position"}));
    walk = WithLinesBefore(walk, "# screenshot lighthouse-end\n",
                           ReadEnding() + ConsoleAfter({hintButton, kVisible}));
    const SDriverRun run = RunWalk("lighthouse-ending", walk, 60);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // Nothing of the ending before the lamp burns; the bay, its beam and the ferry on the way in; at the end
    // the invitation laid away under the notice, and the hint button back.
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "0", "0", "0", "1", "1", "1", "0",
                                                                    "0", "1", "1", "1", "0", "1"}))
        << out;
    const std::vector<std::string> ferry = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(ferry.size(), 1u);
    const float ferryX = std::stof(ferry[0].substr(0, ferry[0].find(':')));
    EXPECT_GT(ferryX, 640.0f) << "still on her way in";
    EXPECT_LT(ferryX, 1040.0f) << "on her way in";
    EXPECT_EQ(FirstMissingInOrder(
                  out, {"Start Minigame from \"LampBeams\"", "LampBeams OnFinished: the great lamp burns",
                        "lighthouse ending: the great lamp's light goes out over the bay",
                        "Playing sound 'ending.snd'", "Playing sound 'ship_horn.snd'",
                        "lighthouse ending: the light shines out", "Playing sound 'paper.snd'",
                        "lighthouse ending: the ferry is home", "ShowDialog: LighthouseEndDialog",
                        "lighthouse ending: grandfather's invitation is read",
                        "HideDialog: LighthouseEndDialog", "GameContent: GameFinished",
                        "Game completed, skip save game", "Entering map demo.MainMenu"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "ShowDialog: LighthouseEndDialog"), 1u);
    EXPECT_EQ(CountOf(out, "Playing sound 'lamp_on.snd'"), 2u) << "the lamp lit, and its light shining out";
    EXPECT_EQ(out.find("lighthouse ending: skipped"), std::string::npos);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A player asking for hints on the way is led along it: at the foot with the gallery's key to the trap door's
// padlock, in the lamp room before the cellar not back to the door or the case already done but down the
// stair, and back at the lamp with the oil and the log to its lens.
TEST(DemoLighthouseEnding, TheHintLeadsToThePadlockDownTheStairAndThenToTheLens)
{
    const std::string hint = ClickAfter(980.0f, 660.0f, 30) + "@+60\n";
    struct SCase
    {
        const char* m_Place;
        const char* m_Hint;
    };
    for (const SCase& c : {SCase{"Foot from the tower", "Found Hint Item on Object: TrapKey(The trap door's key) on TrapPadlock"},
                           SCase{"Lamp room from the gallery", "Found Hint on Location switcher: ToClockRoom"},
                           SCase{"Lamp room for the lamp", "Found Hint Use Object: LampLens"}})
    {
        SCOPED_TRACE(c.m_Place);
        const std::string walk = PlaythroughTo(c.m_Place);
        ASSERT_FALSE(walk.empty());
        const SDriverRun run = RunWalk("lighthouse-ending-hint", walk + hint);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        // The hint asked there, not one asked on the way: a walk played from the start asked the house's.
        const std::string there =
            OutputFromTheLastLineEndingWith(run.m_Output, "Entering map " + PlaceNodes().at(c.m_Place));
        ASSERT_FALSE(there.empty()) << run.m_Output;
        EXPECT_EQ(HintGiven(there).substr(0, std::string(c.m_Hint).size()), c.m_Hint) << run.m_Output;
        EXPECT_EQ(FirstErrorLine(run.m_Output), "");
    }
}

// A player who closes the game while the chapter's notice shows has it saved with the lamp lit; continued,
// the lamp room shows the notice again at once, without the ending played over, and its OK finishes the
// lighthouse and leaves no game to continue.
TEST(DemoLighthouseEnding, AGameClosedAtTheChaptersNoticeComesBackToIt)
{
    const std::string way = PlaythroughUpToLine("# screenshot lighthouse-end");
    ASSERT_FALSE(way.empty());
    const std::string upTo = way + "@+30 console cd ..\n";
    const std::string userData = "lighthouse-ending-quit";
    // The ending's pictures play on for some twelve seconds after the last step; the frames run out a few
    // seconds after its notice has come up, while the notice waits for its OK: the game closes as when its
    // window is closed.
    const SDriverRun quit = RunDemoDriver("--frames " + std::to_string(FramesOf(upTo).m_LastFrame + 600) +
                                              InputScriptArguments("lighthouse-ending-quit.input", upTo),
                                          std::string(), userData, true);
    ASSERT_EQ(quit.m_ExitCode, 0) << quit.m_Output;
    const size_t closing = quit.m_Output.find("Run ended after frame");
    ASSERT_NE(closing, std::string::npos) << quit.m_Output;
    EXPECT_LT(quit.m_Output.find("ShowDialog: LighthouseEndDialog"), closing);
    EXPECT_EQ(quit.m_Output.find("HideDialog: LighthouseEndDialog"), std::string::npos);
    EXPECT_EQ(ProfileValue(userData, "GameStarted_CE"), "1") << "the lighthouse's game saved as it closed";

    // Play asks the chapter, and the lighthouse's card takes its saved game on; no key is pressed, which the
    // notice would take for its OK.
    const std::string again = "@+30\n" + ClickAfter(kPlayButtonX, kPlayButtonY, 1) +
                              ClickAfter(kLighthouseChapterX, kLighthouseChapterY, kChapterClickDelay) + "@+120\n" +
                              ClickAfter(512.0f, 492.0f, 30) + "@+60\n";
    const SDriverRun on = RunDemoDriver("--frames " + std::to_string(FramesOf(again).m_LastFrame + 60) +
                                            InputScriptArguments("lighthouse-ending-again.input", again),
                                        std::string(), userData, false);
    ASSERT_EQ(on.m_ExitCode, 0) << on.m_Output;
    EXPECT_EQ(FirstMissingInOrder(on.m_Output, {"Entering map demo.BonusChapterLoading",
                                                "Entering map demo.Bonus.LampRoom",
                                                "ShowDialog: LighthouseEndDialog", "HideDialog: LighthouseEndDialog",
                                                "GameContent: GameFinished", "Game completed, skip save game",
                                                "Entering map demo.MainMenu"}),
              "")
        << on.m_Output;
    EXPECT_EQ(on.m_Output.find("lighthouse ending: the great lamp's light goes out"), std::string::npos)
        << "not played again";
    EXPECT_EQ(ProfileValue(userData, "GameStarted_CE"), "0") << "no game to continue";
    EXPECT_EQ(FirstErrorLine(on.m_Output), "");
}
} // namespace Tovra::Test::DemoLighthouseEnding
