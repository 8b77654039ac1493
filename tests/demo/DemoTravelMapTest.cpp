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

// "Reachable" of the hall, the library and the harbour, in that order.
std::vector<std::string> ReadReachable()
{
    return {kHall, "getp Reachable", kLibrary, "getp Reachable", kHarbour, "getp Reachable"};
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
} // namespace Tovra::Test::DemoTravelMap
