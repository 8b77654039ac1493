// The great lamp's shutter end to end: with the cellar's oil risen and grandfather's log read, the lens's
// click brings up the keeper's letter board over the room instead of the aiming board, two rows of six brass
// keys under the words "The keeper's name opens the lamp". Only the letters of the keeper's name, which the
// story drum in the cellar gives (Amos on the upper row, Vane on the lower), go down and stay down; a key of
// another letter will not go down and says so, and a pressed key pressed again comes back up. All eight down,
// the shutter slides up and the lens opens the aiming board at the next click. A stuck player's skip presses
// every key of the name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoLampRoomLetters
{
namespace
{
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kBoard = "cd \"3735928559:690:0:0:0:0:0:0:0:1:10\"";
const std::string kLampBeams = "cd \"3735928559:430:0:0:0:0:0:0:0:1:10\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
constexpr float kHintX = 980.0f, kHintY = 660.0f;
// lamproom.xml: the lens, and the board at 232, 170 whose keys, 64 x 64 at 80 apart from 48, stand in rows
// at 120 and 220 within it.
constexpr float kLensX = 680.0f, kLensY = 260.0f;
constexpr float kUpperRowY = 322.0f, kLowerRowY = 422.0f;
float KeyX(int column)
{
    return 312.0f + 80.0f * static_cast<float>(column);
}

// The keys of the name in the board's order (the upper row T A M R O S, the lower V L A N D E): their
// columns and rows.
const std::vector<std::pair<int, float>> kNameKeys = {{1, kUpperRowY}, {2, kUpperRowY}, {4, kUpperRowY},
                                                      {5, kUpperRowY}, {0, kLowerRowY}, {2, kLowerRowY},
                                                      {3, kLowerRowY}, {5, kLowerRowY}};

std::string ReadKeys()
{
    std::vector<std::string> reads;
    for (int key = 0; key < 8; ++key)
    {
        reads.push_back("cd \"3735928559:690:0:0:0:0:0:0:0:1:" + std::to_string(20 + key) + "\"");
        reads.push_back("getp Toggled");
    }
    return ConsoleAfter(reads);
}

std::string ReadBoard()
{
    return ConsoleAfter({kBoard, kVisible, "getp Logic Finished", kCommentLabel, "getp Caption"});
}

std::string PressTheName()
{
    std::string lines;
    for (const auto& [column, y] : kNameKeys)
        lines += ClickAfter(KeyX(column), y, 20);
    return lines + "@+60\n";
}

std::string ToTheLens()
{
    return PlaythroughTo("Lamp room for the lamp");
}
} // namespace

TEST(DemoLampRoomLetters, TheKeepersNamePressedOnTheLettersOpensTheLensToTheAimingBoard)
{
    const std::string walk = ToTheLens();
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come back up to the lamp";
    std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kLensX, kLensY, 20) +
                       "@+40\n" + ReadBoard() +
                       // A key of a letter not in the name: the T at the upper row's start.
                       ClickAfter(KeyX(0), kUpperRowY, 20) + "@+20\n" + ReadBoard() + ReadKeys() +
                       // The upper row's A pressed and pressed again: up as before.
                       ClickAfter(KeyX(1), kUpperRowY, 20) + ClickAfter(KeyX(1), kUpperRowY, 20) + "@+20\n" +
                       ReadKeys() + ClickAfter(kHintX, kHintY, 20) + "@+30\n" + ReadBoard() + PressTheName() +
                       ReadKeys() + ReadBoard() + ClickAfter(kLensX, kLensY, 20) + "@+40\n" +
                       ConsoleAfter({kLampBeams, kVisible});
    const SDriverRun run = RunWalk("lamproom-letters", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<std::string> off(8, "0");
    const std::vector<std::string> on(8, "1");
    std::vector<std::string> keys = off;
    keys.insert(keys.end(), off.begin(), off.end());
    keys.insert(keys.end(), on.begin(), on.end());
    EXPECT_EQ(GetpValues(out, "Toggled"), keys)
        << "the wrong letter and the key pressed twice leave every key up";
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_lens_letters_locked", "demo_lens_letter_wrong",
                                        "demo_hint_lens_letters", "demo_lens_letters_done"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"1", "1", "1", "0", "1"}))
        << "the board up until the name is pressed; then the lens opens the aiming board";
    EXPECT_NE(out.find("Found Hint On Minigame: LensLetters"), std::string::npos) << out;
    EXPECT_EQ(
        FirstMissingInOrder(out, {"Playing sound 'riddle_plate.snd'", "Start Minigame from \"LensLetters\"",
                                  "Playing sound 'locked.snd'", "LensLetters: the T is not in his name",
                                  "Playing sound 'lens_key.snd'", "Finish Minigame from \"LensLetters\"",
                                  "LensLetters OnFinished: the shutter slides up off the lens",
                                  "Playing sound 'lens_shutter.snd'", "Start Minigame from \"LampBeams\""}),
        "")
        << out;
    EXPECT_EQ(CountOf(out, "Playing sound 'lens_key.snd'"), 10u)
        << "the A down and up, then the eight of the name";
    EXPECT_EQ(HandledEvents(out, "Start Minigame from \"LensLetters\""), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// A stuck player skips the board once its skip bar has filled: every key of the name goes down, the shutter
// slides up all the same, and the lens opens the aiming board.
TEST(DemoLampRoomLetters, ASkippedLetterBoardStillOpensTheLens)
{
    const std::string walk = ToTheLens();
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come back up to the lamp";
    const std::string play = walk + ClickAfter(kLensX, kLensY, 20) + ClickAfter(950.0f, 42.0f, 220) +
                             ClickAfter(432.0f, 458.0f, 30) + "@+60\n" + ReadKeys() + ReadBoard() +
                             ClickAfter(kLensX, kLensY, 20) + "@+40\n" + ConsoleAfter({kLampBeams, kVisible});
    const SDriverRun run = RunWalk("lamproom-letters-skip", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"LensLetters\"", "Skipping MG LensLetters",
                                        "LensLetters OnFinished: the shutter slides up off the lens",
                                        "Start Minigame from \"LampBeams\""}),
              "")
        << out;
    EXPECT_EQ(GetpValues(out, "Toggled"), std::vector<std::string>(8, "1"));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Visible"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoLampRoomLetters
