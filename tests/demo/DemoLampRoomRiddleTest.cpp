// The lamp room's door to the gallery end to end: the lamp turning, the door's latch lifts and the door
// swings open on its storm grille, whose brass word lock asks grandfather's riddle. A click on the grille
// brings the lock up close; its seven letter tiles come dealt by the run's fixed seed, the first one given (in
// the lock's red) and the rest turned to a letter of the answer. A first run reads the deal, a second turns
// each tile with clicks until the row reads the answer: the grille swings aside and the doorway takes the
// player out. A click on a given tile turns nothing; a stuck player's skip turns every tile home.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoLampRoomRiddle
{
namespace
{
const std::string kDoor = "cd \"3735928559:213:0:0:0:0:0:0:0:8:1\"";
const std::string kToGallery = "cd \"3735928559:213:0:0:0:0:0:0:0:8:20\"";
const std::string kGrille = "cd \"3735928559:510:0:0:0:0:0:0:0:1:1\"";
const std::string kRiddle = "cd \"3735928559:510:0:0:0:0:0:0:0:1:10\"";
const std::string kRiddleText = "cd \"3735928559:510:0:0:0:0:0:0:0:1:12\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
// The HUD's hint button.
constexpr float kHintX = 980.0f, kHintY = 660.0f;
const std::string kAnswer = "GALLERY";
constexpr int kTiles = 7;
// lamproom.xml: the door (and the grille over it, and the doorway) at 425, 300, 120 x 240; the lock's tiles,
// 64 x 72 at 76 apart, from 60, 180 within the lock at 192, 170.
constexpr float kDoorX = 485.0f, kDoorY = 420.0f;
constexpr float kTileY = 386.0f;
float TileX(int tile)
{
    return 284.0f + 76.0f * static_cast<float>(tile);
}

std::string TileCommand(int tile)
{
    return "cd \"3735928559:510:0:0:0:0:0:0:0:1:" + std::to_string(31 + tile) + "\"";
}

// The playthrough up to the lamp room's door: every step of the room before it. A run of it may begin at
// the door, or, for the tests of what the room's steps before it log, at the room's arrival.
const char* const kDoorSteps = "# The lamp turning, the lamp room's glazed iron door";
std::string WalkToTheDoor(bool fromTheArrival = false)
{
    const std::string walk = fromTheArrival ? PlaythroughToGoingOnFrom("Outer gallery", "Lamp room")
                                            : PlaythroughUpToLine(kDoorSteps);
    if (!fromTheArrival)
        return walk;
    const size_t door = walk.find(kDoorSteps);
    return door == std::string::npos ? std::string() : walk.substr(0, door);
}

std::string ReadTiles()
{
    std::vector<std::string> reads;
    for (int tile = 0; tile < kTiles; ++tile)
        for (const std::string& line : {TileCommand(tile), std::string("getp Letter0"), std::string("getp Letter1"),
                                        std::string("getp Letter2"), std::string("getp Letter3"),
                                        std::string("getp Index"), std::string("getp Locked")})
            reads.push_back(line);
    return ConsoleAfter(reads);
}

struct STile
{
    std::vector<std::string> m_Letters;
    int m_Index = 0;
    bool m_Locked = false;
};

// The tiles as the run's last reading of them logged (`before`: "Index" readings logged ahead of it).
std::vector<STile> TilesRead(const std::string& out, size_t before = 0)
{
    std::vector<std::vector<std::string>> letters(4);
    for (int c = 0; c < 4; ++c)
        letters[static_cast<size_t>(c)] = GetpValues(out, "Letter" + std::to_string(c));
    std::vector<std::string> index = GetpValues(out, "Index");
    index.erase(index.begin(), index.begin() + static_cast<std::ptrdiff_t>(std::min(before, index.size())));
    const std::vector<std::string> locked = GetpValues(out, "Locked");
    std::vector<STile> tiles;
    for (size_t t = 0; t < index.size() && t < locked.size(); ++t)
    {
        STile tile;
        for (int c = 0; c < 4; ++c)
            tile.m_Letters.push_back(t < letters[static_cast<size_t>(c)].size() ? letters[static_cast<size_t>(c)][t]
                                                                              : std::string());
        tile.m_Index = std::stoi(index[t]);
        tile.m_Locked = locked[t] == "1";
        tiles.push_back(tile);
    }
    return tiles;
}

// The clicks that bring a tile to its right letter as a player sees them: each click turns it to its next
// candidate that reads differently from the one shown.
int ClicksToSolve(const STile& tile)
{
    if (tile.m_Locked)
        return 0;
    int index = tile.m_Index;
    int clicks = 0;
    while (tile.m_Letters[static_cast<size_t>(index)] != tile.m_Letters[0] && clicks < 8)
    {
        int next = (index + 1) % 4;
        if (tile.m_Letters[static_cast<size_t>(next)] == tile.m_Letters[static_cast<size_t>(index)])
            for (int step = 1; step < 4; ++step)
            {
                const int candidate = (next + step) % 4;
                if (tile.m_Letters[static_cast<size_t>(candidate)] != tile.m_Letters[static_cast<size_t>(next)])
                {
                    next = candidate;
                    break;
                }
            }
        index = next;
        ++clicks;
    }
    return clicks;
}

std::string Shown(const std::vector<STile>& tiles)
{
    std::string word;
    for (const STile& tile : tiles)
        word += tile.m_Letters[static_cast<size_t>(tile.m_Index)];
    return word;
}
} // namespace

TEST(DemoLampRoomRiddle, TheGrillesWordLockTurnedToTheAnswerOpensTheWayOutToTheGallery)
{
    // The wiring finished before the door is looked for in the log.
    const std::string walk = WalkToTheDoor(true);
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room's door";
    // The door opened, the grille clicked: the lock as it is dealt.
    const std::string opened = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kDoorX, kDoorY, 20) +
                               "@+60\n" + ConsoleAfter({kGrille, kVisible, kToGallery, kVisible}) +
                               ClickAfter(kDoorX, kDoorY, 20) + "@+40\n";
    const SDriverRun dealt = RunWalk("lamproom-riddle-deal", opened + ReadTiles());
    ASSERT_EQ(dealt.m_ExitCode, 0) << dealt.m_Output;
    const std::vector<STile> tiles = TilesRead(dealt.m_Output);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(kTiles)) << dealt.m_Output;
    std::string answer;
    int locked = 0;
    for (const STile& tile : tiles)
    {
        answer += tile.m_Letters[0];
        locked += tile.m_Locked ? 1 : 0;
    }
    EXPECT_EQ(answer, kAnswer) << "the answer comes from the dictionary, one letter a tile";
    EXPECT_EQ(locked, 1) << "15 of a hundred of seven letters: one given";
    EXPECT_TRUE(tiles[0].m_Locked) << "the first letter is given";
    EXPECT_NE(Shown(tiles), kAnswer) << "the lock came solved";
    EXPECT_EQ(GetpValues(dealt.m_Output, "Visible"), (std::vector<std::string>{"1", "0"}))
        << "the open door shows its grille, not yet the way out";

    // The playthrough's own clicks on the lock are the ones this deal wants, tile by tile.
    std::vector<int> wanted;
    for (const STile& tile : tiles)
        wanted.push_back(ClicksToSolve(tile));
    std::vector<int> scripted(kTiles, 0);
    const std::string room = PlaythroughBetween("Lamp room", "Outer gallery");
    std::istringstream steps(room.substr(room.find(kDoorSteps)));
    for (std::string line; std::getline(steps, line);)
        for (int tile = 0; tile < kTiles; ++tile)
            if (line == "mouse_down " + std::to_string(static_cast<int>(TileX(tile))) + " " +
                            std::to_string(static_cast<int>(kTileY)) + " left")
                ++scripted[static_cast<size_t>(tile)];
    EXPECT_EQ(scripted, wanted) << "the playthrough's door steps should click each tile this often; the lock came "
                                << "dealt reading " << Shown(tiles);

    // The same walk deals the same lock. A click on the given first tile turns nothing; then each tile is
    // clicked home, and the doorway, shown as the grille swings aside, takes the player out.
    // The HUD's hint, asked while the lock is up, gives the lock's own hint.
    std::string play = opened + ClickAfter(TileX(0), kTileY, 20) + "@+10\n" +
                       ConsoleAfter({TileCommand(0), "getp Index", kRiddle, "getp Logic Finished"}) +
                       ClickAfter(kHintX, kHintY, 10) + ConsoleAfter({kCommentLabel, "getp Caption"}, 60);
    for (int tile = 0; tile < kTiles; ++tile)
        for (int click = 0; click < wanted[static_cast<size_t>(tile)]; ++click)
            play += ClickAfter(TileX(tile), kTileY, 20);
    play += "@+60\n" + ReadTiles() +
            ConsoleAfter({kRiddle, "getp Logic Finished", kRiddle, kVisible, kGrille, kVisible, kToGallery, kVisible,
                          kRiddleText, "getp Caption"}) +
            ClickAfter(kDoorX, kDoorY, 20) + "@+60\n";
    const SDriverRun run = RunWalk("lamproom-riddle", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<STile> solved = TilesRead(out, 1);
    ASSERT_EQ(solved.size(), static_cast<size_t>(kTiles)) << out;
    EXPECT_EQ(Shown(solved), kAnswer);
    EXPECT_EQ(GetpValues(out, "Index").front(), "0") << "the given tile did not turn";
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "0", "0", "0", "1"}))
        << "before: the grille, no way out; solved: the lock and the grille gone, the doorway shown";
    EXPECT_EQ(GetpValues(out, "Caption"), (std::vector<std::string>{"demo_hint_door_riddle", "demo_riddle_gallery"}))
        << "the hint's comment; the riddle under the lock's cartouche";
    EXPECT_NE(out.find("Found Hint On Minigame: DoorRiddle"), std::string::npos);
    EXPECT_EQ(FirstMissingInOrder(
                  out, {"LampWiring OnFinished", "Playing sound 'door.snd'", "GalleryDoor opened",
                        "Playing sound 'riddle_plate.snd'", "Start Minigame from \"DoorRiddle\"",
                        "Playing sound 'riddle_letter.snd'", "Finish Minigame from \"DoorRiddle\"",
                        "DoorRiddle OnFinished: the grille swings aside", "Playing sound 'safe_open.snd'",
                        "Playing sound 'steps.snd'", "Entering map demo.Bonus.OuterGallery"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "DoorRiddle OnFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips the lock once its skip bar has filled: every tile turns to its right letter, and the
// grille swings aside all the same.
TEST(DemoLampRoomRiddle, ASkippedWordLockStillOpensTheWayOut)
{
    const std::string walk = WalkToTheDoor();
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room's door";
    const std::string play = walk + ClickAfter(kDoorX, kDoorY, 20) + "@+60\n" + ClickAfter(kDoorX, kDoorY, 20) +
                             ClickAfter(950.0f, 42.0f, 220) + ClickAfter(432.0f, 458.0f, 30) + "@+60\n" +
                             ReadTiles() +
                             ConsoleAfter({kRiddle, "getp Logic Finished", kGrille, kVisible, kToGallery, kVisible});
    const SDriverRun run = RunWalk("lamproom-riddle-skip", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"DoorRiddle\"", "Skipping MG DoorRiddle",
                                        "DoorRiddle OnFinished: the grille swings aside"}),
              "")
        << out;
    EXPECT_EQ(Shown(TilesRead(out)), kAnswer);
    EXPECT_EQ(GetpValues(out, "Index"), std::vector<std::string>(kTiles, "0"));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoLampRoomRiddle
