// A region of the map that stands for several locations: its state, markers and glow come from its members,
// and a click on it travels to its main location. And the paths' available marker.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/CursorDouble.h"
#include "tests/travelmap/TravelMapTestSupport.h"

namespace Tovra::Test
{
namespace
{
// The village (a region) with its two streets A and B, and the harbour C outside it.
struct SVillage
{
    SVillage()
    {
        m_Map = h.Make<CGameMap>("Map");
        m_Region = h.Make<CGameMapMacroLocation>("Village", m_Map);
        EditFieldText(*m_Region, "Texture Name", "village");
        EditFieldText(*m_Region, "Locked Texture", "village_locked");
        EditFieldText(*m_Region, "Over Normal Texture", "over_normal");
        EditFieldText(*m_Region, "Over Locked Texture", "over_locked");
        EditFieldText(*m_Region, "Over Available Texture", "over_available");
        EditFieldText(*m_Region, "Context String", "TXT_VILLAGE");
        EditFieldText(*m_Region, "Locked Context String", "TXT_CLOSED");
        for (const char* name : {"A", "B"})
        {
            auto street = h.Make<CGameMapLocation>(name, m_Map);
            EditFieldText(*street, "Macro-Location", RefOf(*m_Region));
            m_Streets.push_back(street);
        }
        m_Harbour = h.Make<CGameMapLocation>("C", m_Map);
        for (const char* event : {"OnLocationClicked", "OnLocationClickedEx", "OnRemoveMeHideRequest"})
        {
            h.NoteEvent(m_Region, std::string(event));
            h.NoteEvent(m_Streets[0], event);
        }
        h.NoteEvent(m_Map, "OnRemoveMeHideRequest");
    }
    void Load()
    {
        m_Map->OnLoad();
        m_Region->OnLoad();
        for (const auto& street : m_Streets)
            street->OnLoad();
        m_Harbour->OnLoad();
    }
    void Set(CGameMapLocation& street, bool visited, bool reachable, bool locked = false)
    {
        street.SetVisited(visited);
        street.SetReachable(reachable);
        street.SetRevealed(reachable);
        street.SetLocked(locked);
        street.RefreshState();
    }

    STravelHierarchy h;
    std::shared_ptr<CGameMap> m_Map;
    std::shared_ptr<CGameMapMacroLocation> m_Region;
    std::vector<std::shared_ptr<CGameMapLocation>> m_Streets;
    std::shared_ptr<CGameMapLocation> m_Harbour;
};
} // namespace

// Each member is listed once, however often it loads; a region without members is locked and out of reach,
// yet drawn, with its locked picture.
TEST(MapMacroLocations, MembersAreListedOnceAndAnEmptyRegionIsLockedButDrawn)
{
    SVillage world;
    world.Load();
    world.m_Streets[0]->OnLoad();
    ASSERT_EQ(world.m_Region->GetConnectedLocations().size(), 2u);
    EXPECT_EQ(world.m_Region->GetConnectedLocations()[0].lock(), world.m_Streets[0]);

    STravelHierarchy h;
    auto map = h.Make<CGameMap>("Map");
    auto empty = h.Make<CGameMapMacroLocation>("Empty", map);
    EditFieldText(*empty, "Texture Name", "empty");
    EditFieldText(*empty, "Locked Texture", "empty_locked");
    map->OnLoad();
    empty->OnLoad();
    EXPECT_TRUE(empty->IsLocked());
    EXPECT_FALSE(empty->IsRevealed() || empty->IsReachable() || empty->IsVisited());
    EXPECT_TRUE(empty->IsVisibleLocal());
    EXPECT_EQ(empty->GetTextureName(), "empty_locked");
}

// A visited, current street A and a reachable street B not yet visited: the region is visited and
// reachable, shows you-are-here and the sub-location marker and glows with "Over Normal Texture". All
// members locked: the region is locked and its markers hide even with a member current.
TEST(MapMacroLocations, TheRegionsStateComesFromItsMembers)
{
    SVillage world;
    world.Load();
    world.m_Streets[0]->SetYouAreHere(true);
    world.Set(*world.m_Streets[0], true, true);
    world.Set(*world.m_Streets[1], false, true);
    const auto& region = world.m_Region;
    EXPECT_TRUE(region->IsVisited());
    EXPECT_TRUE(region->IsReachable());
    EXPECT_TRUE(region->IsRevealed());
    EXPECT_FALSE(region->IsLocked());
    EXPECT_TRUE(region->IsYouAreHere());
    EXPECT_TRUE(region->IsSubLocationAvailableVisible());
    EXPECT_EQ(region->GetOverTexture(), "over_normal");
    EXPECT_EQ(region->GetContextString(), "TXT_VILLAGE");
    EXPECT_EQ(region->GetTextureName(), "village");
    ASSERT_TRUE(region->GetSubLocationImage());
    EXPECT_TRUE(region->GetSubLocationImage()->IsVisible());

    world.Set(*world.m_Streets[1], true, true);
    EXPECT_FALSE(region->IsSubLocationAvailableVisible()) << "nothing left unvisited";

    world.Set(*world.m_Streets[0], true, true, true);
    world.Set(*world.m_Streets[1], true, true, true);
    EXPECT_TRUE(region->IsLocked());
    EXPECT_FALSE(region->IsYouAreHere());
    EXPECT_FALSE(region->IsActionAvailable());
    EXPECT_EQ(region->GetOverTexture(), "over_locked");
    EXPECT_EQ(region->GetTextureName(), "village_locked");

    world.Set(*world.m_Streets[0], false, false);
    world.Set(*world.m_Streets[1], false, false);
    EXPECT_EQ(region->GetContextString(), "TXT_CLOSED");
    EXPECT_TRUE(region->IsVisibleLocal()) << "a region is always drawn";
}

// Code 1 fires "OnLocationClicked" on the region and "OnLocationClickedEx" on its main location; code 2 on
// a region whose main location is current hides the map and asks three times (map, region, main
// location); without a main location codes 2 and 3 do nothing.
TEST(MapMacroLocations, AClickTravelsToTheMainLocation)
{
    {
        SVillage world;
        EditFieldText(*world.m_Region, "Main Location", RefOf(*world.m_Streets[0]));
        EditFieldText(*world.m_Map, "Map Click Action Type", "1");
        world.Load();
        world.Set(*world.m_Streets[0], true, true);
        world.m_Map->ShowMap(true);
        TravelEvents().clear();
        CCapturedLog log;
        world.m_Region->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_TRUE(log.HasLine("Macro-Location clicked !"));
        EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"OnLocationClickedEx", "OnLocationClicked"}));
    }
    {
        SVillage world;
        EditFieldText(*world.m_Region, "Main Location", RefOf(*world.m_Streets[0]));
        EditFieldText(*world.m_Map, "Map Click Action Type", "2");
        world.Load();
        world.m_Streets[0]->OnEnterLocation();
        world.m_Map->ShowMap(true);
        TravelEvents().clear();
        world.m_Region->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_FALSE(world.m_Map->IsMapVisible());
        EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"OnLocationClickedEx", "OnRemoveMeHideRequest",
                                                            "OnRemoveMeHideRequest", "OnRemoveMeHideRequest"}));
    }
    for (const char* code : {"2", "3"})
    {
        SVillage world;
        auto travel = world.h.Make<CLocationSwitcher>("Travel");
        auto button = world.h.Make<CWidget>("Go");
        button->SetVisible(false);
        EditFieldText(*world.m_Map, "Main Switcher Reference", RefOf(*travel));
        EditFieldText(*world.m_Map, "Travel Switcher Reference", RefOf(*travel));
        EditFieldText(*world.m_Map, "Travel Button Reference", RefOf(*button));
        EditFieldText(*world.m_Map, "Map Click Action Type", code);
        world.Load();
        world.Set(*world.m_Streets[0], true, true);
        world.m_Map->ShowMap(true);
        TravelEvents().clear();
        world.m_Region->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_TRUE(TravelEvents().empty()) << code;
        EXPECT_FALSE(button->IsVisibleLocal()) << code;
        EXPECT_FALSE(travel->GetTargetHierarchy()) << code;
    }
}

// The cursor over a region: the locked one while out of reach, the map's once visited and reachable.
TEST(MapMacroLocations, TheCursorFollowsTheRegionsState)
{
    SVillage world;
    EditFieldText(*world.m_Map, "Map Cursor Type", "3");
    EditFieldText(*world.m_Map, "Locked Macro-Location Cursor Type", "7");
    world.Load();
    EXPECT_EQ(world.m_Region->GetCursorType(*world.m_Map), 7);
    world.Set(*world.m_Streets[1], false, true);
    EXPECT_EQ(world.m_Region->GetCursorType(*world.m_Map), 0) << "reachable but never visited";
    world.Set(*world.m_Streets[0], true, true);
    EXPECT_EQ(world.m_Region->GetCursorType(*world.m_Map), 3);
}

// A region hovered when the map hides gives its cursor layer back as a place does.
TEST(MapMacroLocations, ARegionHoveredWhenTheMapHidesGivesItsCursorBack)
{
    SVillage world;
    auto cursor = std::make_shared<CLayerRequestCursor>();
    const std::shared_ptr<ICursor> saved = SceneServices().m_Cursor;
    SceneServices().m_Cursor = cursor;
    EditFieldText(*world.m_Map, "Map Cursor Type", "3");
    world.Load();
    world.Set(*world.m_Streets[0], true, true);
    world.m_Map->ShowMap(true);
    world.m_Region->FireMouseEnter(nullptr, vec2{});
    ASSERT_TRUE(world.m_Region->IsZoomed());
    world.m_Map->HideMap(true);
    ASSERT_FALSE(cursor->m_Requests.empty());
    EXPECT_EQ(cursor->m_Requests.back(), (std::pair<int32_t, std::string>{6, ""}));
    EXPECT_FALSE(world.m_Region->IsZoomed());
    SceneServices().m_Cursor = saved;
}

// A path's available marker shows while the place at its far end is reachable and not yet visited, from a
// visited near end; one way only towards its end.
TEST(MapConnectors, TheAvailableMarkerBeckonsTowardsAnUnvisitedPlace)
{
    struct SCase
    {
        bool oneWay;
        bool startVisited, endVisited, startReachable, endReachable;
        bool marker;
    };
    const SCase cases[] = {
        {true, true, false, true, true, true},   {true, true, true, true, true, false},
        {false, true, true, true, true, false},  {false, false, true, true, true, true},
        {true, false, true, true, true, false},  {false, true, false, true, false, false},
    };
    for (const SCase& c : cases)
    {
        STravelHierarchy h;
        auto map = h.Make<CGameMap>("Map");
        auto start = h.Make<CGameMapLocation>("Start", map);
        auto end = h.Make<CGameMapLocation>("End", map);
        auto path = h.Make<CGameMapConnector>("Path", map);
        EditFieldText(*path, "Start Location", RefOf(*start));
        EditFieldText(*path, "End Location", RefOf(*end));
        EditFieldText(*path, "One Way Connection", c.oneWay ? "1" : "0");
        EditFieldText(*path, "Show Available Location", "1");
        map->OnLoad();
        path->OnLoad();
        EXPECT_FALSE(path->IsVisibleLocal()) << "hidden until revealed";
        path->SetVisible(true);
        start->SetVisited(c.startVisited);
        start->SetReachable(c.startReachable);
        end->SetVisited(c.endVisited);
        end->SetReachable(c.endReachable);
        path->Update(0.016f);
        EXPECT_EQ(path->IsMarkerWanted(), c.marker) << c.oneWay << c.startVisited << c.endVisited;
        ASSERT_TRUE(path->GetMarkerImage());
        EXPECT_EQ(path->GetMarkerImage()->IsVisible(), c.marker);
        path->SetVisible(false);
        EXPECT_FALSE(path->GetMarkerImage()->IsVisible()) << "a hidden path shows no marker";
    }
}
} // namespace Tovra::Test
