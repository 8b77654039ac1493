// Grandfather's music box on the clock room's shelf, end to end from the clock room as the playthrough comes
// in: silent (a word and the lock's rattle) until the chime rings, the hatch shut meanwhile; then a click
// opens it over the room and it plays grandfather's tune on its four bells, the notes the keeper's cards name
// in their order; a click during the tune is not judged; the hint names the tune; a wrong note sounds sour,
// throws the player's notes away and plays the tune again; the tune struck back to its end opens the hatch,
// and the ladder leads up. A stuck player's skip opens the hatch all the same; a player who leaves half way
// comes back to the whole tune to strike again.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoClockRoomMusicBox
{
namespace
{
constexpr const char* kMusicBoxStep = "# A click on the music box opens it over the room";
constexpr const char* kGame = "cd \"3735928559:680:0:0:0:0:0:0:0:2:0\"";
constexpr const char* kHatchOpen = "cd \"3735928559:210:0:0:0:0:0:0:0:4:11\"";
constexpr const char* kComment = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// The music box on the shelf and the ladder up through the hatch.
constexpr float kBoxX = 844.0f, kBoxY = 62.0f, kLadderX = 950.0f, kLadderY = 350.0f;

struct SBell
{
    const char* m_Point;
    float m_X;
    float m_Y;
};
// The bells on the rose's points, where the close-up over the room shows them.
constexpr SBell kNorth{"north", 512.0f, 280.0f}, kEast{"east", 616.0f, 384.0f},
    kSouth{"south", 512.0f, 488.0f}, kWest{"west", 408.0f, 384.0f};

std::string Strike(const SBell& bell, int after)
{
    return ClickAfter(bell.m_X, bell.m_Y, after);
}

// A mark in the log between the walk's moments: the console command logs itself (and turns the sound log on).
constexpr const char* kMark = "Console command: sound.logsounds 1";
std::string Mark(int after)
{
    return ConsoleAfter({"sound.logsounds 1"}, after);
}

// The game's and the hatch's state: running, finished, the step of the tune struck so far; the hatch shown
// open; the last comment's key.
std::string ReadBox()
{
    return ConsoleAfter({kGame, "getp Logic Active", "getp Logic Finished", "getp \"Sequence Step\"",
                         kHatchOpen, "getp \"|General|Graphics\" Visible", kComment, "getp Caption"});
}

// The steps of the playthrough from its clock room mark up to the music box: the back plate and the chime.
std::string StepsUpToTheBox()
{
    const std::string upTo = PlaythroughUpToLine(kMusicBoxStep);
    const std::string room = PlaythroughTo("Clock room");
    if (upTo.size() <= room.size() || upTo.compare(0, room.size(), room) != 0)
        return std::string();
    return upTo.substr(room.size());
}

// The points the keeper's cards name as grandfather's tune, from the shipped dictionary: "tune: east, ...".
std::vector<std::string> TuneTheCardsName()
{
    std::ifstream in(DemoArtFolder() / "text.xml");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::smatch found;
    const std::regex row(
        "demo_cottage_cards_tune</Data></Cell><Cell><Data ss:Type=\"String\">[^<]*?tune: ([a-z, ]+)\\.");
    if (!std::regex_search(all, found, row))
        return {};
    std::vector<std::string> points;
    std::stringstream words(found[1].str());
    for (std::string word; std::getline(words, word, ',');)
    {
        word.erase(0, word.find_first_not_of(' '));
        points.push_back(word);
    }
    return points;
}

// The bells' notes heard from `from` on, in order, as "north", "east"... (the wrong note's chord is not one).
std::vector<std::string> NotesHeard(const std::string& out, size_t from, size_t to = std::string::npos)
{
    std::vector<std::string> notes;
    const std::string mark = "Playing sound 'music_box_";
    for (size_t at = out.find(mark, from); at != std::string::npos && at < to; at = out.find(mark, at + 1))
    {
        const size_t start = at + mark.size();
        std::string note = out.substr(start, out.find(".snd'", start) - start);
        if (note != "wrong")
            notes.push_back(std::move(note));
    }
    return notes;
}
} // namespace

TEST(DemoClockRoomMusicBox, SilentTillTheChimeThenItsTuneStruckBackOpensTheHatchAndAWrongNoteStartsItOver)
{
    const std::string room = PlaythroughTo("Clock room");
    ASSERT_FALSE(room.empty()) << "the playthrough does not come to the clock room";
    const std::string chime = StepsUpToTheBox();
    ASSERT_FALSE(chime.empty()) << "the playthrough does not come to the music box from the clock room";
    std::string walk = room + Mark(10);
    // Before the chime: the box is silent, the hatch shut, each says so.
    walk += ClickAfter(kBoxX, kBoxY, 10) + ReadBox() + ClickAfter(kLadderX, kLadderY, 20) + ReadBox();
    walk += chime + Mark(10);
    // Opened, the tune plays after a moment; a strike in the middle of it is not judged.
    walk += ClickAfter(kBoxX, kBoxY, 1) + Strike(kEast, 90) + "@+150\n" + ReadBox();
    // The hint, then the east bell and the west one, a wrong note: the tune plays again.
    walk += ClickAfter(980.0f, 660.0f, 10) + ConsoleAfter({kComment, "getp Caption"}, 30);
    walk += Mark(40) + Strike(kEast, 1) + Strike(kWest, 20) + "@+10\n" + ReadBox();
    walk += Mark(200) + ReadBox() + "@+120\n";
    // The tune struck back, then the box and the ladder once more.
    walk += Mark(10) + Strike(kEast, 1) + Strike(kSouth, 20) + Strike(kWest, 20) + Strike(kNorth, 20) +
            "@+60\n" + ReadBox() + ClickAfter(kBoxX, kBoxY, 10) + ReadBox() +
            ClickAfter(kLadderX, kLadderY, 20) + "@+100\n";
    const SDriverRun run = RunWalk("musicbox-walk", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.ClockRoom");
    ASSERT_NE(entered, std::string::npos) << out;
    const size_t start = out.find(kMark, entered);
    const size_t opens = out.find(kMark, start + 1);
    const size_t strikes = out.find(kMark, opens + 1);
    const size_t again = out.find(kMark, strikes + 1);
    const size_t back = out.find(kMark, again + 1);
    ASSERT_NE(back, std::string::npos) << out;

    // The tune the box plays is the one the cards name, a note a bell, and the strike during it is not heard.
    const std::vector<std::string> tune = TuneTheCardsName();
    ASSERT_EQ(tune, (std::vector<std::string>{"east", "south", "west", "north"}))
        << "the keeper's cards name the tune's four points";
    EXPECT_EQ(NotesHeard(out, opens, strikes), tune);
    EXPECT_EQ(NotesHeard(out, strikes, again),
              (std::vector<std::string>{"east", "west", "east", "south", "west", "north"}))
        << "the wrong note plays the tune again";
    EXPECT_EQ(NotesHeard(out, again, back), std::vector<std::string>{}) << "the box waits for the player";
    EXPECT_EQ(NotesHeard(out, back), tune);
    EXPECT_EQ(CountOf(out.substr(entered, opens - entered), "Playing sound 'locked.snd'"), 2u)
        << "the silent box and the shut hatch each rattle";
    EXPECT_EQ(CountOf(out.substr(strikes, again - strikes), "Playing sound 'music_box_wrong.snd'"), 1u);
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered),
                                  {"Chime OnFinished", "Starting 'CSequenceMinigame' minigame",
                                   "  >> show sequence", "Found Hint On Minigame: MusicBoxTune",
                                   "  >>> good move", "  >>> bad move", "  >> show sequence",
                                   "MusicBoxTune OnFinished", "Entering map demo.Bonus.Observatory"}),
              "")
        << out;
    // Counted in the room: a walk played from the start logs the house's game before it.
    const std::string inRoom = out.substr(entered);
    EXPECT_EQ(CountOf(inRoom, "  >>> good move"), 5u) << "the first east, then the whole tune";
    EXPECT_EQ(CountOf(inRoom, "  >>> bad move"), 1u);
    EXPECT_EQ(CountOf(inRoom, "Skipping MG MusicBoxTune"), 0u);

    // Per reading: running, finished, the tune's step, the hatch open, the comment shown.
    const std::vector<std::string> active = GetpValues(out, "Logic.Active");
    const std::vector<std::string> finished = GetpValues(out, "Logic.Finished");
    const std::vector<std::string> step = GetpValues(out, "Sequence Step");
    const std::vector<std::string> hatch = GetpValues(out, "Visible");
    const std::vector<std::string> caption = GetpValues(out, "Caption");
    const struct
    {
        const char* moment;
        const char* runs;
        const char* done;
        const char* step;
        const char* hatch;
        const char* comment;
    } kMoments[] = {
        {"the box clicked before the chime", "0", "0", "0", "0", "demo_clock_music_box_silent"},
        {"the ladder clicked before the tune", "0", "0", "0", "0", "demo_hatch_shut"},
        {"the tune played, the strike in it ignored", "1", "0", "0", "0", "demo_music_box_listen"},
        {"a wrong note, the east one kept while it sounds", "1", "0", "1", "0", "demo_music_box_wrong"},
        {"the tune again", "1", "0", "0", "0", "demo_music_box_wrong"},
        {"the tune struck back", "0", "1", "4", "1", "demo_music_box_played_back"},
        {"the box clicked once more", "0", "1", "4", "1", "demo_clock_music_box_played"},
    };
    ASSERT_EQ(active.size(), std::size(kMoments)) << out;
    ASSERT_EQ(caption.size(), std::size(kMoments) + 1u) << "the hint's caption read once more";
    for (size_t i = 0; i < std::size(kMoments); ++i)
    {
        const auto& m = kMoments[i];
        EXPECT_EQ(active[i], m.runs) << m.moment;
        EXPECT_EQ(finished[i], m.done) << m.moment;
        EXPECT_EQ(step[i], m.step) << m.moment;
        EXPECT_EQ(hatch[i], m.hatch) << m.moment;
        EXPECT_EQ(caption[i < 3 ? i : i + 1], m.comment) << m.moment;
    }
    EXPECT_EQ(caption[3], "demo_hint_music_box");
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips the tune with the HUD's skip and its question's OK once its bar has filled: the box
// closes its close-up, the hatch opens and the ladder leads up.
TEST(DemoClockRoomMusicBox, SkippedTheTuneStillOpensTheHatch)
{
    std::string walk = PlaythroughUpToLine(kMusicBoxStep);
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the music box";
    walk += ClickAfter(kBoxX, kBoxY, 10) + ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) +
            "@+60\n" + ReadBox() + ConsoleAfter({kGame, "getp \"|General|Graphics\" Visible"}) +
            ClickAfter(kLadderX, kLadderY, 20) + "@+100\n";
    const SDriverRun run = RunWalk("musicbox-skip", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t entered = out.find("Entering map demo.Bonus.ClockRoom");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(entered), {"Skipping MG MusicBoxTune", "MusicBoxTune OnFinished",
                                                        "Entering map demo.Bonus.Observatory"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out.substr(entered), "  >>> good move"), 0u) << "nothing was struck";
    EXPECT_EQ(GetpValues(out, "Logic.Active"), std::vector<std::string>{"0"});
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    // The hatch open, the close-up gone.
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A player who leaves with half the tune struck and comes back finds it thrown away: leaving puts the struck
// bells out (the tune the reset plays again is run through at once on the way out), and the box, still open
// over the room, waits for the whole tune again, which the cards' words give.
TEST(DemoClockRoomMusicBox, LeavingHalfWayThroughTheTuneThrowsItsNotesAway)
{
    std::string walk = PlaythroughUpToLine(kMusicBoxStep);
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the music box";
    walk += Mark(10) + ClickAfter(kBoxX, kBoxY, 1) + Strike(kEast, 240) + Strike(kSouth, 20) + "@+30\n" +
            ReadBox();
    // Down the arrow to the foot and up the ladder again.
    walk += ClickAfter(512.0f, 668.0f, 10) + "@+100\n" + Mark(1) + ClickAfter(844.0f, 386.0f, 1) + "@+300\n" +
            ReadBox() + ConsoleAfter({kGame, "getp \"|General|Graphics\" Visible"});
    walk += Strike(kEast, 10) + Strike(kSouth, 20) + Strike(kWest, 20) + Strike(kNorth, 20) + "@+60\n" +
            ReadBox();
    const SDriverRun run = RunWalk("musicbox-leave", walk);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const size_t opens = out.find(kMark);
    const size_t back = out.find(kMark, opens + 1);
    ASSERT_NE(back, std::string::npos) << out;
    EXPECT_EQ(FirstMissingInOrder(out.substr(opens),
                                  {"Entering map demo.Bonus.Lighthouse", "Entering map demo.Bonus.ClockRoom",
                                   "MusicBoxTune OnFinished"}),
              "")
        << out;
    EXPECT_EQ(NotesHeard(out, back), (std::vector<std::string>{"east", "south", "west", "north"}))
        << "nothing plays on coming back but the four notes struck";
    // The two notes struck, then none kept on coming back, the box still open over the room; then the tune.
    EXPECT_EQ(GetpValues(out, "Sequence Step"), (std::vector<std::string>{"2", "0", "4"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "0", "1", "1"}))
        << "the hatch shut twice, the close-up shown, then the hatch open";
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoClockRoomMusicBox
