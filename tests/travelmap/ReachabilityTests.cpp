// Travel and reachability on a map of three places: the hall (A) and the library (B) joined both ways, a
// one-way path from the library to the harbour (C). Each place's scene is a loaded location of the project
// with doors (location switchers) to its neighbours, and the map connects itself to those scenes the first
// time its own hierarchy is entered; entering a scene then makes its place current and works reachability
// out along the paths whose near end has a door to the far end.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/GameMap/CMapActions.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/support/CapturedLog.h"
#include "tests/travelmap/TravelMapTestSupport.h"

namespace Tovra::Test
{
namespace
{
struct SThreePlaces
{
    struct SScene
    {
        std::shared_ptr<CProject_Location> m_Node;
        std::shared_ptr<CHierarchy> m_Hierarchy;
        std::shared_ptr<CGameMapLocation> m_Place;
    };

    SThreePlaces() : m_ProjectHierarchy(CHierarchy::Create(false, false))
    {
        m_Project = m_ProjectHierarchy->CreateObject<CProject>("demo", nullptr);
        m_Content = m_ProjectHierarchy->CreateObject<CProject_GameContent>("Content", m_Project);
        m_Project->SetCurrentGameContent(m_Content);
        m_Map = h.Make<CGameMap>("Map");
        for (const char* name : {"A", "B", "C"})
        {
            SScene scene;
            scene.m_Node = m_ProjectHierarchy->CreateObject<CProject_Location>(name, m_Project);
            scene.m_Node->SetFileName(std::string(name) + ".xml");
            scene.m_Hierarchy = CHierarchy::Create(false, false);
            scene.m_Hierarchy->SetName(name);
            scene.m_Hierarchy->EnsureRoot();
            m_Project->SetLoadedHierarchy(scene.m_Node, scene.m_Hierarchy);
            scene.m_Place = h.Make<CGameMapLocation>(std::string("Place") + name, m_Map);
            EditFieldText(*scene.m_Place, "Location Reference", RefOf(*scene.m_Node));
            m_Scenes[name] = scene;
        }
        Door("A", "B");
        Door("B", "A");
        Door("B", "C");
        m_AB = Path("A", "B", false);
        m_BC = Path("B", "C", true);
        for (auto& [name, scene] : m_Scenes)
            scene.m_Place->OnLoad();
        m_Map->OnLoad();
    }
    ~SThreePlaces()
    {
        m_Project->SetCurrentGameContent(nullptr);
        for (auto& [name, scene] : m_Scenes)
            scene.m_Hierarchy->Finalize();
        m_ProjectHierarchy->Finalize();
    }
    std::shared_ptr<CLocationSwitcher> Door(const std::string& from, const std::string& to)
    {
        std::shared_ptr<CHierarchy> scene = m_Scenes[from].m_Hierarchy;
        auto door = scene->CreateObject<CLocationSwitcher>("To" + to, nullptr);
        door->SetWidth(50.0f);
        door->SetHeight(50.0f);
        EditFieldText(*door, "Logic.Target", RefOf(*m_Scenes[to].m_Node));
        m_Doors[from + to] = door;
        return door;
    }
    std::shared_ptr<CGameMapConnector> Path(const std::string& from, const std::string& to, bool oneWay)
    {
        auto path = h.Make<CGameMapConnector>("Path" + from + to, m_Map);
        EditFieldText(*path, "Start Location", RefOf(*Place(from)));
        EditFieldText(*path, "End Location", RefOf(*Place(to)));
        EditFieldText(*path, "One Way Connection", oneWay ? "1" : "0");
        return path;
    }
    std::shared_ptr<CGameMapLocation> Place(const std::string& name) { return m_Scenes[name].m_Place; }
    // The player comes into the scene, as its root's enter event tells the places connected to it.
    void Enter(const std::string& name) { m_Scenes[name].m_Hierarchy->GetRoot()->FireTrigger("OnEnterLocation"); }
    std::string Reachable()
    {
        std::string reachable;
        for (const char* name : {"A", "B", "C"})
            reachable += Place(name)->IsReachable() ? name : "-";
        return reachable;
    }

    STravelHierarchy h;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<CGameMap> m_Map;
    std::map<std::string, SScene> m_Scenes;
    std::map<std::string, std::shared_ptr<CLocationSwitcher>> m_Doors;
    std::shared_ptr<CGameMapConnector> m_AB;
    std::shared_ptr<CGameMapConnector> m_BC;
};
} // namespace

// The first entry of the map's hierarchy connects each place to its scene's enter and leave, logged; a
// scene entered then makes its place current, visited and revealed.
TEST(MapReachability, TheFirstEntryConnectsEachPlaceToItsScene)
{
    SThreePlaces world;
    CCapturedLog log;
    world.m_Map->EnterLocation();
    for (const char* name : {"A", "B", "C"})
    {
        world.Place(name)->EnterLocation();
        EXPECT_TRUE(log.HasLine(std::string("Attempt to connect to location ") + name + ": succedeed, succedeed !"))
            << name;
        EXPECT_EQ(world.Place(name)->GetLocationRoot(), world.m_Scenes[name].m_Hierarchy->GetRoot());
    }
    world.Enter("A");
    EXPECT_EQ(world.m_Map->GetCurrentLocation(), world.Place("A"));
    EXPECT_TRUE(world.Place("A")->IsVisited());
    EXPECT_TRUE(world.Place("A")->IsYouAreHere());
    EXPECT_EQ(log.Count("Ha !, current location is "), 1);
}

// Entering A makes B reachable (a door and a path both ways) but not C, which only B's door reaches; in B
// the one-way path carries on to C, and from C, which has no door, nothing but C itself is reachable.
TEST(MapReachability, EnteringAPlaceReachesAlongThePathsItsDoorsFollow)
{
    SThreePlaces world;
    world.m_Map->EnterLocation();
    for (const char* name : {"A", "B", "C"})
        world.Place(name)->EnterLocation();
    CCapturedLog log;
    world.Enter("A");
    EXPECT_EQ(world.Reachable(), "AB-");
    EXPECT_TRUE(world.Place("B")->IsRevealed());
    EXPECT_FALSE(world.Place("C")->IsRevealed());
    EXPECT_TRUE(world.m_AB->IsVisibleLocal()) << "the path is drawn once revealed";
    EXPECT_TRUE(log.HasLine("Location B is now reachable"));

    world.Enter("B");
    EXPECT_EQ(world.Reachable(), "ABC");
    world.Enter("C");
    EXPECT_EQ(world.Reachable(), "--C") << "the path from B to C goes one way, and C has no door";
}

// With all three reached, a lock on B and a refresh clear B and C behind it; with "Travel Method" 2 the same
// lock clears only B.
// A locked path carries nothing either way; the lock action reaches paths and locations alike.
TEST(MapReachability, LocksClearReachabilityAtTheNextRefresh)
{
    for (const char* method : {"1", "2"})
    {
        SThreePlaces world;
        EditFieldText(*world.m_Map, "Travel Method", method);
        world.m_Map->EnterLocation();
        for (const char* name : {"A", "B", "C"})
            world.Place(name)->EnterLocation();
        world.Enter("B");
        world.Enter("A");
        ASSERT_EQ(world.Reachable(), "ABC") << "B reached C through its door: " << method;

        auto lock = world.h.Make<CLockMapElementsAction>("Lock");
        std::shared_ptr<IProperty> targets = lock->FindProperty("Targets", "");
        ASSERT_TRUE(targets);
        EXPECT_TRUE(targets->InsertElementId(0, world.Place("B")->GetGuid()));
        EXPECT_TRUE(lock->FireAction());
        EXPECT_TRUE(world.Place("B")->IsReachable()) << "nothing changes before the refresh";
        world.m_Map->RefreshMap();
        EXPECT_EQ(world.Reachable(), std::string(method) == "1" ? "A--" : "A-C") << method;
    }

    SThreePlaces world;
    world.m_Map->EnterLocation();
    for (const char* name : {"A", "B", "C"})
        world.Place(name)->EnterLocation();
    world.Enter("A");
    auto lock = world.h.Make<CLockMapElementsAction>("LockPath");
    ASSERT_TRUE(lock->FindProperty("Targets", "")->InsertElementId(0, world.m_AB->GetGuid()));
    EXPECT_TRUE(lock->FireAction());
    EXPECT_TRUE(world.m_AB->IsConnectionLocked());
    EXPECT_FALSE(world.m_AB->CanTraverseForward());
    EXPECT_FALSE(world.m_AB->CanTraverseBackward());
    world.m_Map->RefreshMap();
    EXPECT_EQ(world.Reachable(), "A--");
}

// A place whose scene is not loaded at the first entry of the map keeps waiting for it, and connects at a
// later entry once the scene is there, instead of staying unvisited for good.
TEST(MapReachability, APlaceWhoseSceneIsNotLoadedYetConnectsAtALaterEntry)
{
    SThreePlaces world;
    world.m_Project->SetLoadedHierarchy(world.m_Scenes["C"].m_Node, nullptr);
    CCapturedLog log;
    world.Place("C")->EnterLocation();
    EXPECT_TRUE(log.HasLine("Can't aquire hierarchy pointer"));
    EXPECT_TRUE(world.Place("C")->IsFirstEnter());
    world.m_Project->SetLoadedHierarchy(world.m_Scenes["C"].m_Node, world.m_Scenes["C"].m_Hierarchy);
    world.Place("C")->EnterLocation();
    EXPECT_FALSE(world.Place("C")->IsFirstEnter());
    world.Enter("C");
    EXPECT_TRUE(world.Place("C")->IsVisited());
}

// Two contents may carry the same HUD file and so the same map: a place of the content that is not being
// played has no scene in this game and never will, so it stays unvisited without an error line; a place of
// the content being played whose scene is missing still says so.
TEST(MapReachability, APlaceOfAnotherContentStaysUnvisitedWithoutAnError)
{
    SThreePlaces world;
    auto other = world.m_ProjectHierarchy->CreateObject<CProject_GameContent>("Other", world.m_Project);
    auto elsewhere = world.m_ProjectHierarchy->CreateObject<CProject_Location>("Elsewhere", other);
    auto here = world.m_ProjectHierarchy->CreateObject<CProject_Location>("Here", world.m_Content);
    const struct
    {
        std::shared_ptr<CProject_Location> m_Node;
        bool m_Error;
    } cases[] = {{elsewhere, false}, {here, true}};
    for (const auto& row : cases)
    {
        auto place = world.h.Make<CGameMapLocation>("Place" + row.m_Node->GetName(), world.m_Map);
        EditFieldText(*place, "Location Reference", RefOf(*row.m_Node));
        place->OnLoad();
        CCapturedLog log;
        place->EnterLocation();
        EXPECT_EQ(log.HasLine("Can't aquire hierarchy pointer"), row.m_Error) << row.m_Node->GetName();
        EXPECT_TRUE(place->IsFirstEnter()) << row.m_Node->GetName();
        EXPECT_FALSE(place->IsVisited()) << row.m_Node->GetName();
    }
}

// With "Map Click Action Type" 2 a click on a reachable, visited place travels there through the main
// switcher; on the place the player is in it hides the map instead and asks for that twice.
TEST(MapReachability, AClickTravelsThroughTheMainSwitcherOrHidesTheMapAtHome)
{
    SThreePlaces world;
    auto main = world.h.Make<CLocationSwitcher>("Travel");
    EditFieldText(*world.m_Map, "Main Switcher Reference", RefOf(*main));
    EditFieldText(*world.m_Map, "Map Click Action Type", "2");
    world.h.NoteEvent(world.m_Map, "OnRemoveMeHideRequest");
    world.h.NoteEvent(world.Place("A"), "OnRemoveMeHideRequest");
    world.m_Map->EnterLocation();
    for (const char* name : {"A", "B", "C"})
        world.Place(name)->EnterLocation();
    world.Enter("B");
    world.Enter("A");
    world.m_Map->ShowMap(true);
    CCapturedLog log;
    world.Place("B")->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(log.HasLine("Location clicked !"));
    EXPECT_EQ(main->GetTargetHierarchy(), world.m_Scenes["B"].m_Node);

    world.m_Map->LocationClicked(world.Place("A"));
    EXPECT_FALSE(world.m_Map->IsMapVisible());
    EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"OnRemoveMeHideRequest", "OnRemoveMeHideRequest"}));
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// Hiding a place takes it out of reach and off the map, logged; the current place keeps its pin. Enabling
// reveals it again; a path shows only when "Auto Show Connections" lets it; any other object stands for
// every place inside it, marked visited when asked.
TEST(MapReachability, EnablingAndHidingMapElements)
{
    SThreePlaces world;
    world.m_Map->EnterLocation();
    for (const char* name : {"A", "B", "C"})
        world.Place(name)->EnterLocation();
    world.Enter("A");
    CCapturedLog log;
    world.m_Map->EnableMapElements(false, world.Place("B"), false);
    EXPECT_TRUE(log.HasLine("Location B is now unreachable"));
    EXPECT_FALSE(world.Place("B")->IsReachable() || world.Place("B")->IsRevealed() ||
                 world.Place("B")->IsVisibleLocal());
    world.Place("A")->HideLocation();
    EXPECT_FALSE(world.Place("A")->IsReachable());
    EXPECT_TRUE(world.Place("A")->IsYouAreHere()) << "the player is still there";

    world.m_Map->EnableMapElements(true, world.Place("B"), false);
    EXPECT_TRUE(world.Place("B")->IsRevealed() && world.Place("B")->IsVisibleLocal());
    EXPECT_FALSE(world.Place("B")->IsVisited());
    for (const char* autoShow : {"1", "0"})
    {
        EditFieldText(*world.m_Map, "Auto Show Connections", autoShow);
        world.m_AB->SetVisible(false);
        world.m_Map->EnableMapElements(true, world.m_AB, false);
        EXPECT_EQ(world.m_AB->IsVisibleLocal(), std::string(autoShow) == "1") << autoShow;
    }
    world.m_Map->EnableMapElements(true, world.m_Map, true);
    for (const char* name : {"A", "B", "C"})
        EXPECT_TRUE(world.Place(name)->IsVisited() && world.Place(name)->IsReachable()) << name;
    world.m_Map->EnableMapElements(true, nullptr, true); // nothing, no crash
}
} // namespace Tovra::Test
