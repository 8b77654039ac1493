// The HUD's travel map end to end: the player walks with the playthrough, and the console reads where the
// map lets the player go: the hall and the library are joined both ways, the library leads on to the harbour
// one way (its lane door), and the harbour's own ways lead to no place on the map. Locks and the travel
// method change it the next time the map opens; a click that travels nowhere leaves the player where they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test::DemoTravelMap
{
namespace
{
constexpr const char* kMap = "cd \"3735928559:81:0:0:0:0:0:0:0:0:1\"";
constexpr const char* kHall = "cd \"3735928559:81:0:0:0:0:0:0:0:0:10\"";
constexpr const char* kLibrary = "cd \"3735928559:81:0:0:0:0:0:0:0:0:11\"";
constexpr const char* kHarbour = "cd \"3735928559:81:0:0:0:0:0:0:0:0:12\"";
// The tick in the map's corner: nothing left to do around the player (the house: the hall and the library).
constexpr const char* kTick = "cd \"3735928559:81:0:0:0:0:0:0:0:0:30\"";
// The HUD's map button, and the places on the open map.
constexpr float kButtonX = 36.0f;
constexpr float kButtonY = 100.0f;
constexpr float kHallX = 322.0f;
constexpr float kHallY = 410.0f;
// The house's grounds, the region standing for the hall (its main place) and the gallery, with a point of it
// that no place covers; the gallery's place; the signpost that sets off once a click has chosen where to.
constexpr const char* kGrounds = "cd \"3735928559:81:0:0:0:0:0:0:0:0:50\"";
constexpr const char* kGallery = "cd \"3735928559:81:0:0:0:0:0:0:0:0:51\"";
constexpr const char* kSetOff = "cd \"3735928559:81:0:0:0:0:0:0:0:0:53\"";
constexpr float kGroundsX = 372.0f;
constexpr float kGroundsY = 332.0f;
constexpr float kSetOffX = 748.0f;
constexpr float kSetOffY = 538.0f;

// "Reachable" of the hall, the library and the harbour, in that order.
std::vector<std::string> ReadReachable()
{
    return {kHall, "getp Reachable", kLibrary, "getp Reachable", kHarbour, "getp Reachable"};
}

// What the map says of the grounds (visited, reachable, locked, the sub-location marker wanted) and of the
// gallery (reachable, visited), in that order.
std::vector<std::string> ReadGrounds()
{
    return {kGrounds, "getp Visited", "getp Reachable", "getp Locked", "getp \"SubLocation Available Visible\"",
            kGallery, "getp Reachable",  "getp Visited"};
}

bool EntersTheHallAfter(const std::string& output, size_t from)
{
    return output.find("Entering map demo.Standard.LocationA", from) != std::string::npos;
}

SDriverRun Play(const std::string& name, const std::string& script)
{
    return RunDemoDriver("--frames " + std::to_string(FramesOf(script).m_LastFrame + 30) +
                             InputScriptArguments(name + ".input", script),
                         std::string(), name);
}
} // namespace

// Entering the hall makes the library reachable, not the harbour; in the library the lane door reaches the
// harbour; from the harbour, whose ways lead only to the workshop, neither the hall nor the library is.
// In the hall, with its clock still to set, the tick has found something to do and hides.
TEST(DemoTravelMap, ThePathsCarryAsTheirDoorsLead)
{
    const std::string script = PlaythroughTo("Hall") + ConsoleAfter(ReadReachable(), 5) +
                               ConsoleAfter({kTick, "getp indicate", "getp \"|General|Graphics\" Visible"}) +
                               PlaythroughBetween("Hall", "Library") + ConsoleAfter(ReadReachable(), 5) +
                               PlaythroughBetween("Library", "Harbour") + ConsoleAfter(ReadReachable(), 5);
    const SDriverRun run = Play("travelmap-paths", script);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Reachable"),
              (std::vector<std::string>{"1", "1", "0", "1", "1", "1", "0", "0", "1"}))
        << run.m_Output;
    EXPECT_NE(run.m_Output.find("Ha !, current location is harbour"), std::string::npos);
    // The hall's first entry reveals the library before the library's own entry has connected it: the log
    // names it all the same.
    EXPECT_NE(run.m_Output.find("Location locationb is now reachable"), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("Location <unknown>"), std::string::npos) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "indicate"), std::vector<std::string>{"0"}) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output, "Visible"), std::vector<std::string>{"0"}) << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "") << run.m_Output;
}

// In the library a lock on the library itself, seen when the map opens: with the default travel method
// nothing but the current place stays reachable; with "Travel Method" 2 only the locked place drops.
TEST(DemoTravelMap, ALockShowsWhenTheMapOpensAndTheTravelMethodSaysWhatItClears)
{
    for (const char* method : {"1", "2"})
    {
        SCOPED_TRACE(method);
        const std::string script = PlaythroughTo("Library") +
                                   ConsoleAfter({kMap, std::string("setp \"Travel Method\" ") + method, kLibrary,
                                                 "setp Locked 1"},
                                                5) +
                                   ClickAfter(kButtonX, kButtonY, 5) + ConsoleAfter(ReadReachable(), 30);
        const SDriverRun run = Play(std::string("travelmap-lock") + method, script);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const std::vector<std::string> expected = std::string(method) == "1"
                                                      ? std::vector<std::string>{"0", "1", "0"}
                                                      : std::vector<std::string>{"1", "0", "1"};
        EXPECT_EQ(GetpValues(run.m_Output, "Reachable"), expected) << run.m_Output;
        EXPECT_EQ(FirstErrorLine(run.m_Output), "") << run.m_Output;
    }
}

// With "Map Click Action Type" 0 a click on the hall is only reported: the player stays in the library.
// With the demo's own 2 the same click travels there.
TEST(DemoTravelMap, AClickTravelsOnlyWhenTheMapSaysSo)
{
    for (const char* code : {"0", "2"})
    {
        SCOPED_TRACE(code);
        const std::string script = PlaythroughTo("Library") +
                                   ConsoleAfter({kMap, std::string("setp \"Map Click Action Type\" ") + code}, 5) +
                                   ClickAfter(kButtonX, kButtonY, 5) + ClickAfter(kHallX, kHallY, 40) +
                                   "@+90\n";
        const SDriverRun run = Play(std::string("travelmap-click") + code, script);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        EXPECT_NE(run.m_Output.find("Location clicked !"), std::string::npos) << run.m_Output;
        const size_t library = run.m_Output.rfind("Entering map demo.Standard.LocationB");
        ASSERT_NE(library, std::string::npos);
        const bool travelled =
            run.m_Output.find("Entering map demo.Standard.LocationA", library) != std::string::npos;
        EXPECT_EQ(travelled, std::string(code) == "2") << run.m_Output;
    }
}

// "Map Click Action Type" 1 and 3, on the hall's place and on the grounds around it, from the library: 1 only
// reports the click; 3 chooses the hall and shows the signpost, and only the signpost's click travels there.
TEST(DemoTravelMap, AChosenPlaceWaitsForTheSignpost)
{
    struct SCase
    {
        const char* code;
        float x, y;
        const char* logged;
    };
    for (const SCase& c : {SCase{"1", kHallX, kHallY, "Location clicked !"},
                           SCase{"3", kHallX, kHallY, "Location clicked !"},
                           SCase{"1", kGroundsX, kGroundsY, "Macro-Location clicked !"},
                           SCase{"3", kGroundsX, kGroundsY, "Macro-Location clicked !"}})
    {
        SCOPED_TRACE(std::string(c.code) + " " + c.logged);
        const bool chooses = std::string(c.code) == "3";
        std::string script = PlaythroughTo("Library") +
                             ConsoleAfter({kMap, std::string("setp \"Map Click Action Type\" ") + c.code}, 5) +
                             ClickAfter(kButtonX, kButtonY, 5) + ClickAfter(c.x, c.y, 40) +
                             ConsoleAfter({kSetOff, "getp \"|General|Graphics\" Visible"}, 20);
        if (chooses)
            script += ClickAfter(kSetOffX, kSetOffY, 5);
        const SDriverRun run = Play(std::string("travelmap-choose") + c.code + (c.x == kHallX ? "place" : "grounds"),
                                    script + "@+90\n");
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const size_t clicked = run.m_Output.rfind(c.logged);
        ASSERT_NE(clicked, std::string::npos) << run.m_Output;
        const size_t library = run.m_Output.rfind("Entering map demo.Standard.LocationB");
        ASSERT_NE(library, std::string::npos);
        EXPECT_LT(library, clicked);
        EXPECT_EQ(GetpValues(run.m_Output, "Visible"), std::vector<std::string>{chooses ? "1" : "0"}) << run.m_Output;
        // The signpost's reading comes before any travel: the click alone went nowhere.
        const size_t read = run.m_Output.rfind("Visible");
        EXPECT_FALSE(EntersTheHallAfter(run.m_Output.substr(0, read), library)) << run.m_Output;
        EXPECT_EQ(EntersTheHallAfter(run.m_Output, read), chooses) << run.m_Output;
        EXPECT_EQ(FirstErrorLine(run.m_Output), "") << run.m_Output;
    }
}

// The grounds have no state of their own: in the hall they are visited and reachable, and the gallery, reachable
// through the archway and not yet seen, wants the sub-location marker; back from the gallery it is gone.
TEST(DemoTravelMap, TheGroundsFollowTheHallAndTheGallery)
{
    const std::string script = PlaythroughTo("Hall") + ConsoleAfter(ReadGrounds(), 5) +
                               PlaythroughBetween("Hall", "Hall from the gallery") + ConsoleAfter(ReadGrounds(), 5);
    const SDriverRun run = Play("travelmap-grounds", script);
    ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
    EXPECT_EQ(GetpValues(run.m_Output),
              (std::vector<std::string>{"1", "1", "0", "1", "1", "0", "1", "1", "0", "0", "1", "1"}))
        << run.m_Output;
    EXPECT_EQ(FirstErrorLine(run.m_Output), "") << run.m_Output;
}

// A click on the grounds travels to their main place, the hall; in the hall itself it closes the map and
// stays; with the hall and the gallery locked the grounds are locked and out of reach, and take no click.
TEST(DemoTravelMap, TheGroundsTakeThePlayerToTheHall)
{
    struct SCase
    {
        const char* name;
        const char* from;
        std::vector<std::string> before;
        bool clicked;
        bool travels;
    };
    const std::vector<std::string> lockBoth = {"cd \"3735928559:81:0:0:0:0:0:0:0:0:10\"", "setp Locked 1", kGallery,
                                               "setp Locked 1"};
    for (const SCase& c : {SCase{"from the library", "Library", {}, true, true},
                           SCase{"in the hall", "Hall", {}, true, false},
                           SCase{"locked", "Library", lockBoth, false, false}})
    {
        SCOPED_TRACE(c.name);
        std::string script = PlaythroughTo(c.from);
        if (!c.before.empty())
            script += ConsoleAfter(c.before, 5);
        script += ClickAfter(kButtonX, kButtonY, 5) +
                  ConsoleAfter({kGrounds, "getp Reachable", "getp Locked"}, 30) +
                  ClickAfter(kGroundsX, kGroundsY, 5) +
                  ConsoleAfter({"cd \"3735928559:81:0:0:0:0:0:0:0:0:1\"", "getp \"Map Visible\""}, 60) + "@+60\n";
        const SDriverRun run = Play(std::string("travelmap-grounds-") + c.from + (c.clicked ? "" : "-locked"), script);
        ASSERT_EQ(run.m_ExitCode, 0) << run.m_Output;
        const std::string arrived = std::string("Entering map demo.Standard.") +
                                    (std::string(c.from) == "Hall" ? "LocationA" : "LocationB");
        const size_t here = run.m_Output.rfind(arrived);
        ASSERT_NE(here, std::string::npos);
        EXPECT_EQ(run.m_Output.find("Macro-Location clicked !", here) != std::string::npos, c.clicked) << run.m_Output;
        EXPECT_EQ(GetpValues(run.m_Output, "Reachable"), std::vector<std::string>{c.clicked ? "1" : "0"});
        EXPECT_EQ(GetpValues(run.m_Output, "Locked"), std::vector<std::string>{c.clicked ? "0" : "1"});
        EXPECT_EQ(std::string(c.from) == "Library" && EntersTheHallAfter(run.m_Output, here), c.travels)
            << run.m_Output;
        // At home the map closes; a locked place leaves it open.
        if (!c.travels)
            EXPECT_EQ(GetpValues(run.m_Output, "Map Visible"), std::vector<std::string>{c.clicked ? "0" : "1"})
                << run.m_Output;
        EXPECT_EQ(FirstErrorLine(run.m_Output), "") << run.m_Output;
    }
}
} // namespace Tovra::Test::DemoTravelMap
