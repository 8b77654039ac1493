// The map's showing and hiding through its progress controllers: the colour fade held to its two colours,
// a duration that is no number making the change immediate, the scenario scrubbed in step without playing,
// the animation's start and end events with the progress on each frame, a toggle reversing from where the
// animation stands, and the control action's codes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/GameMap/CMapActions.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/travelmap/TravelMapTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A map whose colour controller of the given time fades a panel from transparent to opaque red.
struct SFadingMap
{
    explicit SFadingMap(STravelHierarchy& h, const char* time = "0.5")
    {
        map = h.Make<CGameMap>("Map");
        controller = h.Make<CColorProgressControler>("Fade");
        panel = h.Make<CPanel>("MapPanel");
        EditFieldText(*controller, "Time", time);
        EditFieldText(*controller, "Start", "1:0:0:0");
        EditFieldText(*controller, "End", "1:0:0:1");
        EditFieldText(*map, "Progress Controler", RefOf(*controller));
        EditFieldText(*map, "Progress target", RefOf(*panel));
        for (const char* event : {"Show Start Action", "Show End Action", "Hide Start Action", "Hide End Action"})
            h.NoteEvent(map, event);
    }
    std::shared_ptr<CGameMap> map;
    std::shared_ptr<CColorProgressControler> controller;
    std::shared_ptr<CPanel> panel;
};
} // namespace

// The colour follows the progress held to 0 .. 1: past either end it is that end's colour, a progress that
// is no number counts as 0, and a target that is not drawn is left alone.
TEST(ProgressControllers, TheColourFadeIsHeldToItsTwoColours)
{
    STravelHierarchy h;
    SFadingMap rig(h);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct SRow
    {
        float m_Progress;
        float m_Alpha;
    };
    for (const SRow& row : {SRow{1.5f, 1.0f}, SRow{-0.2f, 0.0f}, SRow{nan, 0.0f}, SRow{0.25f, 0.25f}})
    {
        rig.controller->ApplyProgress(row.m_Progress, rig.panel);
        EXPECT_FLOAT_EQ(rig.panel->GetColor().a, row.m_Alpha) << row.m_Progress;
        EXPECT_FLOAT_EQ(rig.panel->GetColor().r, 1.0f);
    }
    rig.controller->ApplyProgress(1.0f, h.Make<CHierarchyObject>("NotDrawn"));
    rig.controller->ApplyProgress(1.0f, nullptr);
    EXPECT_FLOAT_EQ(rig.panel->GetColor().a, 0.25f);
}

// A controller with no time, or a time that is no number, changes the map at once: shown in the same call,
// both events fired and the end colour set; a NaN time would otherwise animate for ever.
TEST(ProgressControllers, ATimeOfNothingOrNoNumberShowsTheMapAtOnce)
{
    for (const char* time : {"0", "nan"})
    {
        STravelHierarchy h;
        SFadingMap rig(h, time);
        rig.map->ShowMap(false);
        EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"Show Start Action", "Show End Action"})) << time;
        EXPECT_FLOAT_EQ(rig.map->GetShowProgress(), 1.0f);
        float remaining = 0.0f;
        EXPECT_FALSE(rig.map->IsAnimating(remaining));
        EXPECT_FLOAT_EQ(rig.panel->GetColor().a, 1.0f);
    }
}

// With a 0.5 s controller the start event fires at once and the end one after 0.5 s of frames, the target
// taking the growing progress on each; toggled half way, the map turns back from where it stands.
TEST(ProgressControllers, ShowingAnimatesAndAToggleReversesFromTheCurrentProgress)
{
    STravelHierarchy h;
    SFadingMap rig(h);
    auto toggle = h.Make<CControlMapAction>("Toggle", rig.map);
    rig.map->ShowMap(false);
    EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"Show Start Action"}));
    std::vector<float> alphas;
    for (int frame = 0; frame < 5; ++frame)
    {
        rig.map->Update(0.1f);
        alphas.push_back(rig.panel->GetColor().a);
    }
    EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"Show Start Action", "Show End Action"}));
    ASSERT_EQ(alphas.size(), 5u);
    for (size_t i = 1; i < alphas.size(); ++i)
        EXPECT_GT(alphas[i], alphas[i - 1]);
    EXPECT_FLOAT_EQ(alphas.back(), 1.0f);

    // Hidden again: half way back the toggle shows it, from 0.6 up.
    TravelEvents().clear();
    EXPECT_TRUE(toggle->FireAction());
    EXPECT_FALSE(rig.map->IsMapVisible());
    rig.map->Update(0.2f);
    EXPECT_NEAR(rig.map->GetShowProgress(), 0.6f, 1e-5f);
    EXPECT_TRUE(toggle->FireAction());
    EXPECT_TRUE(rig.map->IsMapVisible());
    EXPECT_NEAR(rig.map->GetShowProgress(), 0.6f, 1e-5f) << "nothing is reset";
    rig.map->Update(0.1f);
    EXPECT_NEAR(rig.map->GetShowProgress(), 0.8f, 1e-5f);
    EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"Hide Start Action", "Show Start Action"}));
}

// "Control Type" 5 does nothing and the list goes on; "Instant" shows the map at progress 1 in the frame.
TEST(ProgressControllers, TheControlActionsCodesAndItsInstantChange)
{
    STravelHierarchy h;
    SFadingMap rig(h);
    auto control = h.Make<CControlMapAction>("Control", rig.map);
    EditFieldText(*control, "Control Type", "5");
    EXPECT_TRUE(control->FireAction());
    EXPECT_FALSE(rig.map->IsMapVisible());
    EXPECT_TRUE(TravelEvents().empty());

    EditFieldText(*control, "Control Type", "0");
    EditFieldText(*control, "Instant", "1");
    EXPECT_TRUE(control->FireAction());
    EXPECT_TRUE(rig.map->IsMapVisible());
    EXPECT_FLOAT_EQ(rig.map->GetShowProgress(), 1.0f);
    EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"Show Start Action", "Show End Action"}));
}

// The scenario controller's length is the scenario's, worked out from its tracks (and kept) when none is
// stored; a progress moves the scenario to that share of it without playing it; without a scenario the map
// changes at once.
TEST(ProgressControllers, TheScenarioIsScrubbedInStepWithoutPlaying)
{
    STravelHierarchy h;
    auto controller = h.Make<CScenarioProgressControler>("Scrub");
    EXPECT_FLOAT_EQ(controller->GetDuration(), 0.0f);
    auto scenario = h.Make<CScenario>("Unfold");
    auto panel = h.Make<CPanel>("Sheet");
    auto track = h.Make<CTrack>("Slide", scenario);
    EditFieldText(*track, "Object", RefOf(*panel));
    EditFieldText(*track, "Property", "Transformation.Position");
    auto from = h.Make<CKeyVec2>("From", track);
    auto to = h.Make<CKeyVec2>("To", track);
    EditFieldText(*from, "Time Offset", "0");
    EditFieldText(*from, "Position", "0:0");
    EditFieldText(*to, "Time Offset", "2.5");
    EditFieldText(*to, "Position", "250:0");
    EditFieldText(*controller, "Scenario", RefOf(*scenario));
    EXPECT_FLOAT_EQ(scenario->GetDuration(), 0.0f);
    EXPECT_FLOAT_EQ(controller->GetDuration(), 2.5f);
    EXPECT_FLOAT_EQ(scenario->GetDuration(), 2.5f) << "kept";

    controller->ApplyProgress(0.4f, nullptr);
    EXPECT_NEAR(scenario->GetTime(), 1.0f, 1e-5f);
    EXPECT_NEAR(panel->GetPosition().x, 100.0f, 1e-3f) << "the tracks take the time at once";
    EXPECT_FALSE(scenario->IsPlaying());
    controller->ApplyProgress(7.0f, nullptr);
    EXPECT_NEAR(panel->GetPosition().x, 250.0f, 1e-3f);
}
// A hierarchy that holds a map pointer finds the map it names, and none when its reference is empty, even
// beside a map of its own; without a pointer its first map.
TEST(ProgressControllers, AMapPointerTellsWhereTheMapIs)
{
    STravelHierarchy h;
    auto own = h.Make<CGameMap>("Own");
    EXPECT_EQ(CGameMap::FindInHierarchy(h.m_Hierarchy), own);
    auto pointer = h.Make<CGameMapPointer>("Pointer");
    EXPECT_EQ(CGameMap::FindInHierarchy(h.m_Hierarchy), nullptr);
    STravelHierarchy elsewhere("Hud");
    auto map = elsewhere.Make<CGameMap>("Map");
    EditFieldText(*pointer, "Game Map", RefOf(*map));
    EXPECT_EQ(CGameMap::FindInHierarchy(h.m_Hierarchy), map);
    auto control = h.Make<CControlMapAction>("Open");
    EditFieldText(*control, "Control Type", "0");
    EXPECT_TRUE(control->FireAction());
    EXPECT_TRUE(map->IsMapVisible()) << "the action acts on the map the pointer names";
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// Entering the map's hierarchy hides the map at once each time with "Hide On Enter", only the first time
// with just "Hide On Load", and never with neither; each hide runs the hide's events once.
TEST(TravelMapEntering, HidesOnEveryEnterOrOnlyOnTheFirst)
{
    struct SCase
    {
        const char* onEnter;
        const char* onLoad;
        std::vector<bool> hiddenAfter; // after each of three entries, the map shown before each
    };
    const SCase cases[] = {{"1", "0", {true, true, true}}, {"1", "1", {true, true, true}},
                           {"0", "1", {true, false, false}}, {"0", "0", {false, false, false}}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.onEnter) + c.onLoad);
        STravelHierarchy h;
        auto map = h.Make<CGameMap>("Map");
        EditFieldText(*map, "Hide On Enter", c.onEnter);
        EditFieldText(*map, "Hide On Load", c.onLoad);
        h.NoteEvent(map, "Hide End Action");
        for (const bool hidden : c.hiddenAfter)
        {
            map->ShowMap(true);
            TravelEvents().clear();
            map->EnterLocation();
            EXPECT_EQ(map->IsMapVisible(), !hidden);
            EXPECT_EQ(TravelEvents().size(), hidden ? 1u : 0u);
            map->LeaveLocation();
        }
    }
}

// Hiding a hidden map does nothing; a fast-forward in the middle of a hide ends it at 0 with one end event.
TEST(TravelMapEntering, AFastForwardEndsAHideOnce)
{
    STravelHierarchy h;
    SFadingMap rig(h);
    rig.map->HideMap(false);
    EXPECT_TRUE(TravelEvents().empty()) << "already hidden";
    rig.map->ShowMap(true);
    TravelEvents().clear();
    rig.map->HideMap(false);
    rig.map->Update(0.1f);
    float remaining = 0.0f;
    EXPECT_TRUE(rig.map->IsAnimating(remaining));
    rig.map->FastForward();
    rig.map->FastForward();
    EXPECT_FALSE(rig.map->IsAnimating(remaining));
    EXPECT_EQ(rig.map->GetShowProgress(), 0.0f);
    EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"Hide Start Action", "Hide End Action"}));
    EXPECT_FLOAT_EQ(rig.panel->GetColor().a, 0.0f);
}
} // namespace Tovra::Test
