// Grandfather's fish plate on the outer gallery's ledge, walked to as the playthrough does. The invitation
// card opened shows the plate (the trap door's key hangs behind it, not yet on the ledge); a click on it
// brings up two boards side by side, played at once: the plate's three rings, laid off home as they start,
// and its catch of three studs. The knob under each ring turns its own ring a notch (the outer one an eighth
// clockwise, the middle one a sixth the other way, the eye a quarter); a stud lights itself and its
// right-hand neighbour. The plate opens only once both are done: the fish whole and the catch still dark
// leave the key behind it. The playthrough's clicks do both and the key lies on the ledge; the hint names the
// mark and the studs; the HUD's skip finishes what is left and gives the key all the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoFishPlate
{
namespace
{
const std::string kPlate = "cd \"3735928559:730:0:0:0:0:0:0:0:1:1\"";
const std::string kOpenPlate = "cd \"3735928559:730:0:0:0:0:0:0:0:1:2\"";
const std::string kGame = "cd \"3735928559:730:0:0:0:0:0:0:0:1:10\"";
const std::string kCatch = "cd \"3735928559:735:0:0:0:0:0:0:0:1:10\"";
const std::string kLock = "cd \"3735928559:735:0:0:0:0:0:0:0:1:1\"";
const std::string kRings[] = {"cd \"3735928559:730:0:0:0:0:0:0:0:1:12\"",
                              "cd \"3735928559:730:0:0:0:0:0:0:0:1:13\"",
                              "cd \"3735928559:730:0:0:0:0:0:0:0:1:14\""};
const std::string kKey = "cd \"3735928559:650:0:0:0:0:0:0:0:1:2\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
constexpr float kPi = 3.1415927f;
// outergallery.xml: the plate on the ledge, its knobs under the close-up (outer, middle, eye).
constexpr float kPlateX = 940.0f, kPlateY = 554.0f;
constexpr float kKnobXs[] = {320.0f, 400.0f, 480.0f};
constexpr float kKnobY = 518.0f;
constexpr float kStudXs[] = {640.0f, 700.0f, 760.0f};
constexpr float kStudY = 320.0f;
// Where the start lays each ring, in notches from home its own way round.
constexpr int kLaid[] = {3, 5, 1};
// Each ring's notch and its way round, outermost first.
constexpr int kSteps[] = {8, 6, 4};
constexpr float kWay[] = {1.0f, -1.0f, 1.0f};

const char* const kCardSteps = "# On the ledge beyond the gate hangs a tin case";
const char* const kPlateSteps = "# Under the card hangs grandfather's fish plate";
const char* const kKeySteps = "# Under the card hung a small iron key";
const char* const kBackSteps = "# Back into the lamp room";

std::string Between(const std::string& gallery, const char* from, const char* to)
{
    const size_t begin = gallery.find(from);
    const size_t end = gallery.find(to);
    return gallery.substr(begin, end - begin);
}

std::string ReadRings()
{
    return ConsoleAfter({kRings[0], "getp Transformation Rotation", kRings[1], "getp Transformation Rotation",
                         kRings[2], "getp Transformation Rotation", kGame, "getp Logic Finished", kCatch,
                         "getp Logic Finished", kLock, "getp Logic Finished"});
}

std::string ReadShown()
{
    return ConsoleAfter({kPlate, kVisible, kOpenPlate, kVisible, kKey, kVisible, kLock, kVisible});
}

// A ring's notches from home in its own way round (a whole number while it rests).
float Notches(float angle, int ring)
{
    return kWay[ring] * angle / (2.0f * kPi / static_cast<float>(kSteps[ring]));
}

struct SWalk
{
    std::string m_Walk = PlaythroughTo("Outer gallery");
    std::string m_Gallery = PlaythroughBetween("Outer gallery", "Lamp room from the gallery");
};
} // namespace

TEST(DemoFishPlate, TheCardShowsThePlateAndItsRingsTurnedHomeByTheKnobsGiveTheKey)
{
    const SWalk walk;
    ASSERT_FALSE(walk.m_Walk.empty()) << "the playthrough does not come out on the gallery";
    ASSERT_NE(walk.m_Gallery.find(kPlateSteps), std::string::npos);
    const std::string upToCard = walk.m_Gallery.substr(0, walk.m_Gallery.find(kCardSteps));
    const std::string card = Between(walk.m_Gallery, kCardSteps, kPlateSteps);
    const std::string plate = Between(walk.m_Gallery, kPlateSteps, kKeySteps);
    const std::string take = Between(walk.m_Gallery, kKeySteps, kBackSteps);
    // The plate clicked open at once shows where its rings were dealt; then the playthrough's own clicks.
    const std::string play = walk.m_Walk + ConsoleAfter({"sound.logsounds 1"}, 5) + upToCard + ReadShown() +
                             card + ReadShown() + ConsoleAfter({kCommentLabel, "getp Caption"}) + plate +
                             ReadShown() + ReadRings() + take + ReadShown();
    const SDriverRun run = RunWalk("fishplate-solve", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // Plate, open plate, key, close-up: nothing before the card; the plate after it, the key still behind it;
    // the key and the swung plate once the fish is whole; the key gone into the bar.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "1", "0", "0", "1",
                                        "0", "0"}));
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_fish_plate_found"})
        << "the invitation laid back points at the plate";
    const std::vector<float> rings = PropertyReadings(out, "Transformation.Rotation");
    ASSERT_EQ(rings.size(), 3u) << out;
    for (int ring = 0; ring < 3; ++ring)
    {
        SCOPED_TRACE(ring);
        const float notches = Notches(rings[ring], ring);
        EXPECT_NEAR(notches, std::round(notches), 1e-3f) << "at rest on a notch";
        EXPECT_EQ(static_cast<int>(std::lround(notches)) % kSteps[ring], 0) << "home";
    }
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"1", "1", "1"}));
    // One click starts both boards; each one's finish runs its own actions, the last one's the plate's too.
    EXPECT_EQ(FirstMissingInOrder(
                  out, {"InvitationCard OnFinished", "Start Minigame from \"FishPlateLock\"",
                        "Playing sound 'ring_turn.snd'", "FishPlateLock OnMGFinished_1: the fish is whole",
                        "FishGame OnFinished", "Playing sound 'safe_button.snd'",
                        "FishPlateLock OnMGFinished_2: the catch is lit", "FishPlateLock OnFinished",
                        "Playing sound 'fish_plate_open.snd'", "Collect Item from \"TrapKey\""}),
              "")
        << out;
    EXPECT_NE(out.find("Start Minigame from \"FishGame\""), std::string::npos);
    EXPECT_NE(out.find("Start Minigame from \"PlateCatch\""), std::string::npos);
    EXPECT_EQ(CountOf(out, "PlateCatch OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "FishPlateLock OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "FishPlateLock OnMGFinished_1"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoFishPlate, AKnobTurnsItsRingAloneAWholeFishWaitsForTheCatchAndTheSkipGivesTheKey)
{
    const SWalk walk;
    ASSERT_FALSE(walk.m_Walk.empty()) << "the playthrough does not come out on the gallery";
    const std::string upToPlate = walk.m_Gallery.substr(0, walk.m_Gallery.find(kPlateSteps));
    // The plate clicked: the rings as laid; the outer knob once: only the outer ring moves, a notch
    // clockwise; the rest of the fish's notches (the outer four more, the middle one, the eye three): the
    // fish is whole but the catch dark, and the key stays behind the plate; the middle stud first, the wrong
    // one (it lights the middle and the right, and the left one would then put the middle out); the hint; the
    // skip once its bar has filled, and its OK.
    std::string play = walk.m_Walk + ConsoleAfter({"sound.logsounds 1"}, 5) + upToPlate +
                       ClickAfter(kPlateX, kPlateY, 20) + "@+40\n" + ReadRings() +
                       ClickAfter(kKnobXs[0], kKnobY, 10) + "@+60\n" + ReadRings();
    for (int click = 0; click < 4; ++click)
        play += ClickAfter(kKnobXs[0], kKnobY, 40);
    play += ClickAfter(kKnobXs[1], kKnobY, 40);
    for (int click = 0; click < 3; ++click)
        play += ClickAfter(kKnobXs[2], kKnobY, 40);
    play += "@+90\n" + ReadRings() + ReadShown() + ClickAfter(kStudXs[1], kStudY, 20) + "@+30\n" +
            ReadRings() + ClickAfter(980.0f, 660.0f, 20) + "@+30\n" +
            ConsoleAfter({kCommentLabel, "getp Caption"}) + ClickAfter(950.0f, 42.0f, 200) +
            ClickAfter(432.0f, 458.0f, 30) + "@+180\n" + ReadRings() + ReadShown();
    const SDriverRun run = RunWalk("fishplate-skip", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<float> rings = PropertyReadings(out, "Transformation.Rotation");
    ASSERT_EQ(rings.size(), 15u) << out;
    for (int ring = 0; ring < 3; ++ring)
    {
        SCOPED_TRACE(ring);
        const float laid = Notches(rings[ring], ring);
        EXPECT_NEAR(laid, static_cast<float>(kLaid[ring]), 1e-3f) << "laid off home, in its own way round";
        const float moved = Notches(rings[3 + ring], ring) - laid;
        EXPECT_NEAR(moved, ring == 0 ? 1.0f : 0.0f, 1e-3f) << "only the outer knob's ring turned, a notch";
        const float whole = Notches(rings[6 + ring], ring);
        EXPECT_EQ(static_cast<int>(std::lround(whole)) % kSteps[ring], 0) << "home";
        const float skipped = Notches(rings[12 + ring], ring);
        EXPECT_EQ(static_cast<int>(std::lround(skipped)) % kSteps[ring], 0) << "still home after the skip";
    }
    // Fish, catch, plate at each reading: nothing done; the fish alone; the wrong stud changes nothing of
    // that; the skip finishes the catch and so the plate.
    EXPECT_EQ(GetpValues(out, "Logic.Finished"),
              (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "1", "0", "0", "1", "0", "0", "1", "1",
                                        "1"}));
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_hint_fish_plate"});
    // Plate, open plate, key, close-up: with the fish whole the plate still shut on the key; after the skip
    // swung aside on it.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"1", "0", "0", "1", "0", "1", "1", "0"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Start Minigame from \"FishPlateLock\"",
                                        "FishPlateLock OnMGFinished_1", "FishGame OnFinished",
                                        "Skipping MG FishPlateLock", "FishPlateLock OnMGFinished_2",
                                        "FishPlateLock OnFinished", "Playing sound 'fish_plate_open.snd'"}),
              "")
        << out;
    EXPECT_EQ(CountOf(out, "FishGame OnFinished"), 1u) << "the skip leaves the finished fish alone";
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoFishPlate
