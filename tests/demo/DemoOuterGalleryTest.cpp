// The lamp room's door and the outer gallery end to end, walked to as the playthrough does. Before the burner
// is turned up the door stays latched (a remark and the lock's rattle); afterwards a click opens it and a
// second goes out. On the gallery the porthole's two rings stand as the file sets them (their first showing
// draws nothing from the game's random sequence): the outer ring dragged a quarter back brings the inner one
// round the other way, the inner one dragged home, and the porthole opens on the bay. A ring takes a press on
// its brass band only; turned alone the inner ring leaves the outer where it stands, and the HUD's skip opens
// the porthole all the same. The telescope by the railing finds the ferry far out, and only then will the
// storm lantern burn for her.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoOuterGallery
{
namespace
{
const std::string kDoor = "cd \"3735928559:213:0:0:0:0:0:0:0:8:1\"";
const std::string kToGallery = "cd \"3735928559:213:0:0:0:0:0:0:0:8:20\"";
const std::string kPorthole = "cd \"3735928559:230:0:0:0:0:0:0:0:1:0\"";
const std::string kOuterRing = "cd \"3735928559:230:0:0:0:0:0:0:0:1:1\"";
const std::string kInnerRing = "cd \"3735928559:230:0:0:0:0:0:0:0:1:2\"";
const std::string kBay = "cd \"3735928559:230:0:0:0:0:0:0:0:0:20\"";
const std::string kCommentLabel = "cd \"3735928559:6:0:0:0:0:0:0:0:0:107\"";
const std::string kVisible = "getp \"|General|Graphics.Visible\"";
// lamproom.xml's door; outergallery.xml's porthole middle.
constexpr float kDoorX = 485.0f, kDoorY = 420.0f;
constexpr float kHoleX = 512.0f, kHoleY = 330.0f;
constexpr float kPi = 3.1415927f;

// A ring dragged round the porthole's middle: down at `pressRadius` at the pointer angle `from` (degrees, 0 to
// the right, growing clockwise on the screen), out to `radius`, then round in 15 degree steps to `to`, and
// let go.
std::string DragRing(float pressRadius, float radius, int from, int to)
{
    auto at = [](int degrees, float r)
    {
        const double a = degrees * M_PI / 180.0;
        return std::to_string(std::lround(kHoleX + r * std::cos(a))) + " " +
               std::to_string(std::lround(kHoleY + r * std::sin(a)));
    };
    std::string lines = "@+30 mouse_move " + at(from, pressRadius) + "\n@+5 mouse_down " + at(from, pressRadius) +
                        " left\n@+3 mouse_move " + at(from, radius + 1.0f) + "\n";
    const int step = to > from ? 15 : -15;
    for (int d = from + step; step > 0 ? d < to : d > to; d += step)
        lines += "@+3 mouse_move " + at(d, radius) + "\n";
    return lines + "@+3 mouse_move " + at(to, radius) + "\n@+3 mouse_up " + at(to, radius) + " left\n@+60\n";
}

std::string ReadRings()
{
    return ConsoleAfter({kOuterRing, "getp Transformation Rotation", kInnerRing, "getp Transformation Rotation",
                         kPorthole, "getp Logic Finished"});
}

std::vector<float> Numbers(const std::vector<std::string>& values)
{
    std::vector<float> numbers;
    for (const std::string& value : values)
        numbers.push_back(std::stof(value));
    return numbers;
}

// The angle taken into (-pi, pi]: a ring a whole turn round stands where it stood.
float Wrapped(float angle)
{
    return std::remainder(angle, 2.0f * kPi);
}

// The storm lantern on the walkway and its regulator's three dials (outergallery.xml).
const std::string kStormLantern = "cd \"3735928559:360:0:0:0:0:0:0:0:1:0\"";
const std::string kFlame = "cd \"3735928559:360:0:0:0:0:0:0:0:1:20\"";
const std::string kFarSide = "cd \"3735928559:360:0:0:0:0:0:0:0:1:21\"";
constexpr float kLanternX = 190.0f, kLanternY = 450.0f;
constexpr float kDialXs[] = {140.0f, 190.0f, 240.0f};
constexpr float kDialY = 582.0f;

// Where the gallery's block of the playthrough turns from the porthole to the telescope, the lantern, on to the
// rail's gate and grandfather's card, and where it ends.
const char* const kTelescopeSteps = "# Right of the tower grandfather's telescope";
const char* const kLanternSteps = "# On the walkway by the railing stands grandfather's storm lantern";
const char* const kGateSteps = "# In the lantern's light the railing's far side shows a gate";
const char* const kCardSteps = "# On the ledge beyond the gate hangs a tin case";
const char* const kBackSteps = "# Back into the lamp room";

std::string ReadDials()
{
    std::vector<std::string> reads;
    for (int dial = 1; dial <= 3; ++dial)
    {
        reads.push_back("cd \"3735928559:360:0:0:0:0:0:0:0:1:" + std::to_string(dial) + "\"");
        reads.push_back("getp \"Current position\"");
    }
    reads.push_back(kStormLantern);
    reads.push_back("getp Logic Finished");
    return ConsoleAfter(reads);
}
} // namespace

TEST(DemoOuterGallery, TheDoorWaitsForTheBurnerAndThePortholesRingsOpenOnTheBay)
{
    const std::string walk = PlaythroughTo("Lamp room");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come to the lamp room";
    const std::string room = PlaythroughBetween("Lamp room", "Outer gallery");
    const std::string gallery = PlaythroughBetween("Outer gallery", "Lamp room from the gallery");
    ASSERT_NE(gallery.find(kTelescopeSteps), std::string::npos);
    const std::string reads =
        "@+30\n" + ConsoleAfter({kDoor, "getp Logic m_CurState", kToGallery, kVisible, kCommentLabel, "getp Caption"});
    const std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + ClickAfter(kDoorX, kDoorY, 20) + reads +
                             room + ReadRings() + ConsoleAfter({kBay, kVisible}) +
                             gallery.substr(0, gallery.find(kTelescopeSteps)) + "@+30\n" + ReadRings() +
                             ConsoleAfter({kBay, kVisible, kCommentLabel, "getp Caption"});
    const SDriverRun run = RunWalk("outergallery-door", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // Latched before the burner, a remark and the rattle; open after it, the way out shown.
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), std::vector<std::string>{"Default"});
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_gallery_door_latched", "demo_porthole_open"}));
    EXPECT_EQ(FirstMissingInOrder(
                  out, {"Playing sound 'locked.snd'", "BurnerPlate OnFinished", "Playing sound 'door.snd'",
                        "GalleryDoor opened", "Playing sound 'steps.snd'",
                        "Entering map demo.Bonus.OuterGallery", "Start Minigame from \"Porthole\"",
                        "Playing mechanics sound Porthole_RingTurn", "Finish Minigame from \"Porthole\"",
                        "Porthole OnFinished", "Playing sound 'safe_open.snd'"}),
              "");
    EXPECT_EQ(CountOf(out, "GalleryDoor opened"), 1u);
    // The rings as the file deals them, then home: both marks up, the porthole open on the bay.
    const std::vector<float> rings = Numbers(GetpValues(out, "Transformation.Rotation"));
    ASSERT_EQ(rings.size(), 4u) << out;
    EXPECT_NEAR(rings[0], kPi / 2.0f, 1e-4f);
    EXPECT_NEAR(rings[1], kPi / 4.0f, 1e-4f);
    EXPECT_NEAR(Wrapped(rings[2]), 0.0f, 1e-3f);
    EXPECT_NEAR(Wrapped(rings[3]), 0.0f, 1e-3f);
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0", "1"}))
        << "the way out hidden while the door was latched; the bay shows once the porthole opens";
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoOuterGallery, TheOuterRingTurnsTheInnerOneBackTheInnerTurnsAloneAndTheSkipOpensThePorthole)
{
    const std::string walk = PlaythroughTo("Outer gallery");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come out on the gallery";
    // The outer ring pressed on its band 100 from the middle, where the inner ring's square, turned an eighth,
    // reaches (only the brass band of a ring takes a press), and dragged a quarter the wrong way: the inner
    // ring goes a quarter back with it. Then the inner ring an eighth on brings its own mark up and leaves the
    // outer one where it stands. Nothing settles; once the skip has charged, the HUD's skip (at 890, 20) and
    // its question's OK open the porthole.
    const std::string play = walk + ReadRings() + DragRing(100.0f, 100.0f, -90, 0) + ReadRings() +
                             DragRing(45.0f, 55.0f, -90, -45) + ReadRings() + "@+240\n" +
                             ClickAfter(950.0f, 42.0f, 30) + ClickAfter(432.0f, 458.0f, 30) + "@+90\n" + ReadRings() +
                             ConsoleAfter({kBay, kVisible});
    const SDriverRun run = RunWalk("outergallery-rings", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    const std::vector<float> rings = Numbers(GetpValues(out, "Transformation.Rotation"));
    ASSERT_EQ(rings.size(), 8u) << out;
    EXPECT_NEAR(rings[2], kPi, 1e-3f) << "the outer ring a quarter on";
    EXPECT_NEAR(rings[3], -kPi / 4.0f, 1e-3f) << "and the inner one a quarter back with it";
    EXPECT_NEAR(rings[4], kPi, 1e-3f) << "the inner ring turns alone";
    EXPECT_NEAR(rings[5], 0.0f, 1e-3f);
    EXPECT_EQ(out.find("Ring pattern within tolerance"), std::string::npos);
    EXPECT_NE(out.find("Skipping MG Porthole"), std::string::npos) << out;
    EXPECT_NEAR(Wrapped(rings[6]), 0.0f, 1e-3f);
    EXPECT_NEAR(Wrapped(rings[7]), 0.0f, 1e-3f);
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), std::vector<std::string>{"1"});
    EXPECT_EQ(CountOf(out, "Porthole OnFinished"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}
TEST(DemoOuterGallery, TheStormLanternsDialsTurnBySixthsOnceItIsTakenInHandAndItsFlameLightsTheFarSide)
{
    const std::string walk = PlaythroughTo("Outer gallery");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come out on the gallery";
    const std::string gallery = PlaythroughBetween("Outer gallery", "Lamp room from the gallery");
    const size_t lantern = gallery.find(kLanternSteps);
    ASSERT_NE(lantern, std::string::npos);
    const std::string porthole = gallery.substr(0, lantern);
    const std::string dials = gallery.substr(lantern, gallery.find(kGateSteps) - lantern);
    // The dials as dealt on entering; a click on a dial before the lantern is taken in hand turns nothing.
    const std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + porthole + ReadDials() +
                             ClickAfter(kDialXs[2], kDialY, 20) + "@+30\n" +
                             ReadDials() + ConsoleAfter({kFlame, kVisible, kFarSide, kVisible}) + dials +
                             ReadDials() + ConsoleAfter({kFlame, kVisible, kFarSide, kVisible, kCommentLabel,
                                                         "getp Caption"}) +
                             ClickAfter(kLanternX, kLanternY, 30) + "@+30\n" +
                             ConsoleAfter({kCommentLabel, "getp Caption"});
    const SDriverRun run = RunWalk("outergallery-lantern", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    // Three, one and five sixths off, whatever the dial click before the start; then all three home.
    EXPECT_EQ(GetpValues(out, "Current position"),
              (std::vector<std::string>{"3", "1", "5", "3", "1", "5", "0", "0", "0"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0", "1", "1"}))
        << "the flame and the light on the far side come with the finish";
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_storm_lantern_lit", "demo_storm_lantern_burns"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Porthole OnFinished", "Start Minigame from \"StormLantern\"",
                                        "Playing sound 'dial_click.snd'", "Finish Minigame from \"StormLantern\"", "StormLantern OnFinished",
                                        "Playing sound 'lamp_on.snd'"}),
              "");
    EXPECT_EQ(CountOf(out, "StormLantern OnFinished"), 1u);
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

namespace
{
// Grandfather's telescope by the railing and its view over the bay (outergallery.xml).
std::string Object590(const std::string& rest)
{
    return "cd \"3735928559:590:0:0:0:0:0:0:0:" + rest + "\"";
}
const std::string kTelescopeView = Object590("2:0");
const std::string kBayGroup = Object590("2:1");
constexpr float kTelescopeX = 700.0f, kTelescopeY = 530.0f;
constexpr float kEyepieceX = 512.0f, kEyepieceY = 384.0f;

// The lines of the run that name the text, for a message.
std::string LinesWith(const std::string& out, const std::string& text)
{
    std::string lines;
    size_t at = 0;
    while ((at = out.find(text, at)) != std::string::npos)
    {
        const size_t begin = out.rfind('\n', at) + 1;
        const size_t end = out.find('\n', at);
        lines += out.substr(begin, end - begin) + "\n";
        at = end;
    }
    return lines;
}

std::string ReadTelescope()
{
    return ConsoleAfter({kTelescopeView, "getp Logic Finished", kVisible, kBayGroup,
                         "getp Transformation Position", kCommentLabel, "getp Caption"});
}
} // namespace

// The lantern has no one to burn for until the telescope has found the ferry: its click says so, with the
// lock's rattle, and starts nothing. In the telescope's view the pointer alone swings nothing; a click on the
// eyepiece lets it swing, the pointer far right turns the bay under the crosshair until the ferry stands there,
// found once, and the view closes on her; a click on the telescope then only remarks, and the lantern wakes.
TEST(DemoOuterGallery, TheTelescopeFindsTheFerryAndOnlyThenTheLanternWakes)
{
    const std::string walk = PlaythroughTo("Outer gallery");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come out on the gallery";
    const std::string gallery = PlaythroughBetween("Outer gallery", "Lamp room from the gallery");
    const size_t telescope = gallery.find(kTelescopeSteps);
    const size_t lantern = gallery.find(kLanternSteps);
    ASSERT_NE(telescope, std::string::npos);
    ASSERT_LT(telescope, lantern);
    const std::string porthole = gallery.substr(0, telescope);
    const std::string steps = gallery.substr(telescope, lantern - telescope);
    const std::string play =
        walk + ConsoleAfter({"sound.logsounds 1"}, 5) + porthole + ClickAfter(kLanternX, kLanternY, 20) +
        "@+30\n" + ReadDials() + ConsoleAfter({kCommentLabel, "getp Caption"}) +
        ClickAfter(kTelescopeX, kTelescopeY, 20) + "@+30 mouse_move 762 384\n@+60\n" + ReadTelescope() +
        steps.substr(steps.find("@+40 mouse_move")) + ReadTelescope() + ClickAfter(kTelescopeX, kTelescopeY, 20) +
        "@+30\n" + ConsoleAfter({kCommentLabel, "getp Caption"}) + ClickAfter(kLanternX, kLanternY, 20) + "@+30\n" +
        ConsoleAfter({kCommentLabel, "getp Caption"});
    const SDriverRun run = RunWalk("outergallery-telescope", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "0", "1"}))
        << "the lantern unstarted, the telescope open and then done";
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"1", "0"}));
    const std::vector<std::string> at = GetpValues(out, "Transformation.Position");
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0], "-388:-16") << "centred on the bay's middle, and the pointer alone swings nothing";
    EXPECT_NE(at[1], at[0]);
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_storm_lantern_no_ship", "demo_gallery_telescope_start",
                                        "demo_gallery_telescope_ferry", "demo_gallery_telescope_seen",
                                        "demo_storm_lantern_start"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "Start Minigame from \"TelescopeView\"",
                                        "Found control point: 0", "TelescopeView OnFinished",
                                        "Playing sound 'ship_horn.snd'", "Start Minigame from \"StormLantern\""}),
              "");
    // The control point found on the gallery's own telescope: the house's workshop has a spyglass too, which
    // a walk played from the start went by.
    const size_t entered = out.find("Entering map demo.Bonus.OuterGallery");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(CountOf(out.substr(entered), "Found control point: 0"), 1u);
    EXPECT_EQ(CountOf(out, "CStartMGAction::DoFireAction - StormLantern"), 1u) << LinesWith(out, "StormLantern");
    EXPECT_EQ(FirstErrorLine(out), "");
}

// The telescope's own skip turns nothing: the view's "OnSkipped" list finishes it, so a stuck player who skips
// it once the bar has charged (the HUD's skip at 890, 20 and its question's OK) sees the ferry all the same.
TEST(DemoOuterGallery, TheTelescopesSkipShowsTheFerryAsFindingHerDoes)
{
    const std::string walk = PlaythroughTo("Outer gallery");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come out on the gallery";
    const std::string gallery = PlaythroughBetween("Outer gallery", "Lamp room from the gallery");
    const std::string porthole = gallery.substr(0, gallery.find(kTelescopeSteps));
    const std::string play = walk + porthole + ClickAfter(kTelescopeX, kTelescopeY, 20) + "@+240\n" +
                             ClickAfter(950.0f, 42.0f, 30) + ClickAfter(432.0f, 458.0f, 30) + "@+90\n" +
                             ReadTelescope() + ClickAfter(kLanternX, kLanternY, 20) + "@+30\n" +
                             ConsoleAfter({kCommentLabel, "getp Caption"});
    const SDriverRun run = RunWalk("outergallery-telescope-skip", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_NE(out.find("Skipping MG TelescopeView"), std::string::npos) << out;
    const size_t entered = out.find("Entering map demo.Bonus.OuterGallery");
    ASSERT_NE(entered, std::string::npos) << out;
    EXPECT_EQ(out.find("Found control point", entered), std::string::npos);
    EXPECT_EQ(CountOf(out, "TelescopeView OnFinished"), 1u);
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), std::vector<std::string>{"1"});
    EXPECT_EQ(GetpValues(out, "Caption"),
              (std::vector<std::string>{"demo_gallery_telescope_ferry", "demo_storm_lantern_start"}));
    EXPECT_EQ(FirstErrorLine(out), "");
}

namespace
{
// The rail's gate on the gallery's far side, its adder plate and grandfather's invitation card (outergallery.xml).
std::string Object420(const std::string& rest)
{
    return "cd \"3735928559:420:0:0:0:0:0:0:0:" + rest + "\"";
}
const std::string kRailGate = Object420("1:1");
const std::string kAdder = Object420("1:30");
const std::string kCase = Object420("2:1");
const std::string kCard = Object420("2:30");
const std::string kInvitation = Object420("2:21");
constexpr float kGateLockX = 878.0f, kGateLockY = 556.0f;
constexpr float kCaseX = 878.0f, kCaseY = 540.0f;
constexpr float kTileXs[] = {344.0f, 456.0f, 568.0f, 680.0f};
constexpr float kTileY = 380.0f;

// The four tiles' turns, both bars' answers and the plate's finish.
std::string ReadAdder()
{
    std::vector<std::string> reads;
    for (int tile = 31; tile <= 34; ++tile)
    {
        reads.push_back(Object420("1:" + std::to_string(tile)));
        reads.push_back("getp rotation_state");
    }
    for (const char* bar : {"1:35", "1:36"})
    {
        reads.push_back(Object420(bar));
        reads.push_back("getp combination_set");
    }
    for (const char* lit : {"1:37", "1:38"})
    {
        reads.push_back(Object420(lit));
        reads.push_back(kVisible);
    }
    reads.push_back(kAdder);
    reads.push_back("getp Logic Finished");
    return ConsoleAfter(reads);
}

// What each pin and slot of the card holds ("Valid gear" aside: the items' names), and the card's finish.
std::string ReadCard()
{
    return ConsoleAfter({kCard, "getp Logic Finished", kCase, "getp Logic m_CurState", kInvitation, kVisible});
}

std::string GalleryBetween(const std::string& gallery, const char* from, const char* to)
{
    const size_t begin = gallery.find(from);
    const size_t end = to ? gallery.find(to) : std::string::npos;
    return gallery.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}
} // namespace

TEST(DemoOuterGallery, TheLanternShowsTheRailGateWhoseTilesOpenItOnGrandfathersInvitationCard)
{
    const std::string walk = PlaythroughTo("Outer gallery");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come out on the gallery";
    const std::string gallery = PlaythroughBetween("Outer gallery", "Lamp room from the gallery");
    ASSERT_NE(gallery.find(kGateSteps), std::string::npos);
    ASSERT_NE(gallery.find(kCardSteps), std::string::npos);
    const std::string beforeLantern = gallery.substr(0, gallery.find(kLanternSteps));
    const std::string lantern = GalleryBetween(gallery, kLanternSteps, kGateSteps);
    const std::string gate = GalleryBetween(gallery, kGateSteps, kCardSteps);
    const std::string card = GalleryBetween(gallery, kCardSteps, kBackSteps);
    // In the dark the gate's lock is only a remark and a rattle, and the plate stays shut.
    const std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + beforeLantern +
                             ClickAfter(kGateLockX, kGateLockY, 20) + "@+30\n" +
                             ConsoleAfter({kCommentLabel, "getp Caption"}) + ReadAdder() + lantern + gate +
                             ReadAdder() + ConsoleAfter({kRailGate, "getp Logic m_CurState", kCase, kVisible}) + card +
                             ReadCard() + ClickAfter(kCaseX, kCaseY, 30) + "@+30\n" + ReadCard();
    const SDriverRun run = RunWalk("outergallery-gate", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "Caption").at(0), "demo_rail_gate_dark");
    // Untouched in the dark; then the first tile once, the second twice, the third as it was and the fourth
    // three times, each bar lit.
    EXPECT_EQ(GetpValues(out, "rotation_state"),
              (std::vector<std::string>{"0", "0", "0", "0", "1", "2", "0", "3"}));
    EXPECT_EQ(GetpValues(out, "combination_set"), (std::vector<std::string>{"0", "0", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.Finished"), (std::vector<std::string>{"0", "1", "1", "1"}));
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState"), (std::vector<std::string>{"Open", "Open", "Open"}));
    // The bars unlit, then lit; the case shown once the gate opens; the invitation laid back by the
    // playthrough's click, and a click on the open case shows it again.
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"),
              (std::vector<std::string>{"0", "0", "1", "1", "1", "0", "1"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'locked.snd'", "StormLantern OnFinished",
                                        "Start Minigame from \"RailGateAdder\"", "Playing sound 'tile.snd'",
                                        "Playing sound 'chime.snd'", "Finish Minigame from \"RailGateAdder\"",
                                        "RailGateAdder OnFinished", "Playing sound 'door.snd'",
                                        "Start Minigame from \"InvitationCard\"", "Playing sound 'gear.snd'",
                                        "Finish Minigame from \"InvitationCard\"", "InvitationCard OnFinished",
                                        "Playing sound 'gear_turn.snd'", "Invitation OnUse",
                                        "Playing sound 'paper.snd'"}),
              "");
    EXPECT_EQ(CountOf(out, "RailGateAdder OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "InvitationCard OnFinished"), 1u);
    EXPECT_EQ(CountOf(out, "Playing sound 'chime.snd'"), 2u) << "each bar chimes once as its sum comes right";
    EXPECT_EQ(out.find("Skipping MG"), std::string::npos);
    EXPECT_EQ(FirstErrorLine(out), "");
}

// Under the invitation card hung grandfather's key of the cellar's trap door, behind his fish plate: it shows
// on the ledge as the plate swings aside, the card read again and laid back says so, and a click takes it
// into the bar (the foot's padlock wants it).
TEST(DemoOuterGallery, TheOpenedCardLeavesTheTrapDoorsKeyOnTheLedgeForTheBar)
{
    const std::string walk = PlaythroughTo("Outer gallery");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come out on the gallery";
    const std::string gallery = PlaythroughBetween("Outer gallery", "Lamp room from the gallery");
    const char* const keySteps = "# Under the card hung a small iron key";
    ASSERT_NE(gallery.find(keySteps), std::string::npos);
    const std::string key = "cd \"3735928559:650:0:0:0:0:0:0:0:1:2\"";
    const std::string beforeCard = gallery.substr(0, gallery.find(kCardSteps));
    // The key hangs behind grandfather's fish plate, which the card shows: the plate's rings turned home, the
    // key is on the ledge, and the invitation clicked again says so.
    const char* const plateSteps = "# Under the card hangs grandfather's fish plate";
    const std::string card = GalleryBetween(gallery, kCardSteps, plateSteps);
    const std::string plate = GalleryBetween(gallery, plateSteps, keySteps);
    const std::string take = GalleryBetween(gallery, keySteps, kBackSteps);
    const std::string play = walk + beforeCard + ConsoleAfter({key, kVisible}) + card +
                             ConsoleAfter({key, kVisible}) + plate + ConsoleAfter({key, kVisible}) +
                             ClickAfter(kCaseX, kCaseY, 20) + "@+30\n" + ClickAfter(512.0f, 360.0f, 20) +
                             "@+30\n" + ConsoleAfter({kCommentLabel, "getp Caption"}) + take +
                             ConsoleAfter({key, kVisible});
    const SDriverRun run = RunWalk("outergallery-trap-key", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "|General|Graphics.Visible"), (std::vector<std::string>{"0", "0", "1", "0"}))
        << "hidden under the card, still behind the plate once it opens, on the ledge once the plate swings "
           "aside, gone once taken";
    EXPECT_EQ(GetpValues(out, "Caption"), std::vector<std::string>{"demo_trap_key_found"});
    EXPECT_EQ(
        FirstMissingInOrder(out, {"InvitationCard OnFinished", "Invitation OnUse", "FishPlateLock OnFinished",
                                  "Invitation OnUse", "Collect Item from \"TrapKey\""}),
        "")
        << out;
    EXPECT_EQ(FirstErrorLine(out), "");
}

TEST(DemoOuterGallery, ABarGoesDarkWhenItsSumGoesWrongAndTheSkipsTurnTheTilesAndFlyTheGearsHome)
{
    const std::string walk = PlaythroughTo("Outer gallery");
    ASSERT_FALSE(walk.empty()) << "the playthrough does not come out on the gallery";
    const std::string gallery = PlaythroughBetween("Outer gallery", "Lamp room from the gallery");
    const std::string upToGate = gallery.substr(0, gallery.find(kGateSteps));
    // The plate opened; the first tile clicked twice at once (the second click lands mid-turn and is lost),
    // the second tile twice (the upper bar lights at 3 + 6), once more (4 + 1... the bar goes dark); then the
    // skip, once charged, turns every tile to its place.
    std::string play = walk + ConsoleAfter({"sound.logsounds 1"}, 5) + upToGate +
                       ClickAfter(kGateLockX, kGateLockY, 20) + "@+40\n" + ClickAfter(kTileXs[0], kTileY, 20) +
                       ClickAfter(kTileXs[0], kTileY, 5) + "@+40\n" + ClickAfter(kTileXs[1], kTileY, 20) +
                       ClickAfter(kTileXs[1], kTileY, 40) + "@+40\n" + ReadAdder() +
                       ClickAfter(kTileXs[1], kTileY, 20) + "@+40\n" + ReadAdder() + "@+200\n" +
                       ClickAfter(950.0f, 42.0f, 30) + ClickAfter(432.0f, 458.0f, 30) + "@+90\n" + ReadAdder() +
                       ConsoleAfter({kRailGate, "getp Logic m_CurState"});
    // The card: the large gear onto the right pin and the small one onto the left, the wrong way round; they
    // fit there, but nothing turns. The skip flies each to its own pin, and the card opens.
    play += ClickAfter(kCaseX, kCaseY, 30) + "@+40\n" + ClickAfter(632.0f, 482.0f, 30) + ClickAfter(542.0f, 330.0f, 30) +
            ClickAfter(392.0f, 482.0f, 30) + ClickAfter(452.0f, 330.0f, 30) + "@+200\n" +
            ConsoleAfter({Object420("2:32"), "getp \"Inserted item\"", Object420("2:34"), "getp \"Inserted item\""}) + ReadCard() +
            ClickAfter(950.0f, 42.0f, 30) + ClickAfter(432.0f, 458.0f, 30) + "@+240\n" +
            ConsoleAfter({Object420("2:32"), "getp \"Inserted item\"", Object420("2:34"), "getp \"Inserted item\""}) + ReadCard();
    const SDriverRun run = RunWalk("outergallery-skips", play);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    const std::string& out = run.m_Output;
    EXPECT_EQ(GetpValues(out, "rotation_state"),
              (std::vector<std::string>{"1", "2", "0", "0", "1", "3", "0", "0", "1", "2", "0", "3"}));
    // The upper bar lit at 3 + 6 and dark again at 3 + 1; the lower one never right by hand; the skip's
    // finish asks both again, and both are right.
    EXPECT_EQ(GetpValues(out, "combination_set"), (std::vector<std::string>{"1", "0", "0", "0", "1", "1"}));
    EXPECT_EQ(FirstMissingInOrder(out, {"Playing sound 'chime.snd'", "Skipping MG RailGateAdder",
                                        "RailGateAdder OnFinished", "Start Minigame from \"InvitationCard\"",
                                        "Skipping MG InvitationCard", "InvitationCard OnFinished"}),
              "");
    EXPECT_EQ(GetpValues(out, "Logic.m_CurState").front(), "Open");
    const std::vector<std::string> items = GetpValues(out, "Inserted item");
    ASSERT_EQ(items.size(), 4u) << out;
    EXPECT_NE(items[0], items[2]) << "the skip takes the wrong gear off the left pin";
    EXPECT_EQ(items[0], items[3]) << "and puts it on the right one";
    EXPECT_EQ(items[1], items[2]);
    EXPECT_EQ(CountOf(out, "InvitationCard OnFinished"), 1u);
    EXPECT_EQ(FirstErrorLine(out), "");
}
} // namespace Tovra::Test::DemoOuterGallery
