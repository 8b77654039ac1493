// Opening and closing highlights, moving a highlight spot, the widget highlighter, closing tutorials, the
// travel map's elements and retargeting a switcher.

#include <memory>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CHighlightActions.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "core/Source/GameObjects/Highlight/CHighLight.h"
#include "core/Source/GameObjects/Highlight/CHighLightEx.h"
#include "core/Source/GameObjects/Highlight/CHighLightSpot.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/actions/ActionsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A scene with a highlight and an extended highlight, both without fades or delays.
struct SHighlights
{
    SHighlights()
    {
        // The show time of 100 is far longer than the two updates of 0.01 in the closing test, so
        // there it is the close action that ends the highlight and not its own timer.
        h.Load(Obj("Scene", "CBaseScene2D", "",
                   Obj("HL", "CHighLight", Prop("Fade time", "0")) +
                       Obj("HLX", "CHighLightEx", Prop("Fade time", "0") + Prop("Show time", "100"))));
        // Resources are loaded before any test fires an action, so the highlights are ready to
        // open.
        h->LoadResources();
        highlight = FindObjectNamed<CHighLight>(*h.m_Hierarchy, "HL");
        extended = FindObjectNamed<CHighLightEx>(*h.m_Hierarchy, "HLX");
    }

    SActionsHierarchy h;
    std::shared_ptr<CHighLight> highlight;
    std::shared_ptr<CHighLightEx> extended;
};
} // namespace

TEST(HighlightActions, InvokeOpensEitherKindOfHighlightAndCloseClosesIt)
{
    SHighlights s;
    // The lookups by name in the constructor are not checked there, so a test that dereferences
    // the pointers checks them first.
    ASSERT_TRUE(s.highlight && s.extended);
    auto invoke = s.h.Make<CInvokeHLAction>("Invoke");
    auto close = s.h.Make<CCloseHLAction>("Close");

    EditFieldText(*invoke, "Highlight", GuidText(*s.highlight));
    CCapturedLog log;
    ASSERT_TRUE(invoke->FireAction());
    EXPECT_EQ(log.CountLine("Invoking HL " + s.highlight->GetPath()), 1);
    EXPECT_TRUE(s.highlight->IsActive());

    EditFieldText(*invoke, "Highlight", GuidText(*s.extended));
    ASSERT_TRUE(invoke->FireAction());
    // The extended kind logs a colon after "HL" and the plain kind does not, so the line also
    // shows which of the two was opened.
    EXPECT_EQ(log.CountLine("Invoking HL: " + s.extended->GetPath()), 1);
    EXPECT_TRUE(s.extended->IsActive());

    EditFieldText(*close, "Highlight", GuidText(*s.extended));
    ASSERT_TRUE(close->FireAction());
    // The state is read only after the highlight has been updated, which lets the closing run its
    // course. With a fade time of zero two short steps are enough.
    s.extended->Update(0.01f);
    s.extended->Update(0.01f);
    EXPECT_FALSE(s.extended->IsActive());
}

// Two cases are kept apart: an empty reference makes the action fail, while a reference to an
// existing object of another kind is a success that does nothing.
TEST(HighlightActions, OtherObjectsAreLeftAloneAndMissingOnesFail)
{
    SHighlights s;
    auto panel = s.h.Make<CPanel>("Panel");
    auto invoke = s.h.Make<CInvokeHLAction>("Invoke");
    auto close = s.h.Make<CCloseHLAction>("Close");
    EXPECT_FALSE(invoke->FireAction());
    EXPECT_FALSE(close->FireAction());
    EditFieldText(*invoke, "Highlight", GuidText(*panel));
    EditFieldText(*close, "Highlight", GuidText(*panel));
    CCapturedLog log;
    EXPECT_TRUE(invoke->FireAction());
    EXPECT_TRUE(close->FireAction());
    // The text is the common start of both highlight messages, so this one check covers the plain
    // and the extended kind.
    EXPECT_FALSE(log.Has("Invoking HL"));
}

TEST(HighlightActions, HighlightObjectStartsAndEndsTheWidgetsHighlighter)
{
    SActionsHierarchy h;
    auto panel = h.Make<CPanel>("Panel");
    auto action = h.Make<CHighlightObjectAction>("Glow");
    EXPECT_FALSE(action->FireAction());
    EditFieldText(*action, "Target", GuidText(*panel));
    // Ending a highlighter that does not run is harmless.
    EditFieldText(*action, "Enable", "0");
    EXPECT_TRUE(action->FireAction());
    EXPECT_FALSE(panel->HasHighlighter());
    EditFieldText(*action, "Enable", "1");
    EXPECT_TRUE(action->FireAction());
    EXPECT_TRUE(panel->HasHighlighter());
}

TEST(HighlightActions, HideTutorialClosesTheOthersWhenAnEntryIsGone)
{
    SActionsHierarchy h;
    auto action = h.Make<CHideTutorialAction>("Hide");
    std::vector<std::shared_ptr<CTutorialObject>> tutorials;
    for (const char* name : {"First", "Second", "Third"})
    {
        tutorials.push_back(h.Make<CTutorialObject>(name));
        tutorials.back()->SetVisible(true);
        // The list is filled directly, with the entries in the order of creation, so the indexes
        // of both lists match.
        action->m_Tutorials.emplace_back(tutorials.back());
    }
    // Destroying the object takes it out of the hierarchy, and the reset drops the test's own
    // pointer. Both are needed before the action's reference finds nothing. The entry itself stays
    // in the list.
    h->DestroyObject(tutorials[1]->GetGuid());
    tutorials[1].reset();
    CCapturedLog log;
    EXPECT_TRUE(action->FireAction());
    // The number is the index in the list counted from zero, so the second of three tutorials is
    // #1.
    EXPECT_EQ(log.CountLine("HideTutorialAction (" + action->GetPath() + ") has invalid target #1!"), 1);
    EXPECT_EQ(log.CountLetter('e'), 1);
    // One neighbour lies before the gap and one after it, which shows that the loop goes on past
    // the missing entry.
    for (size_t i : {0u, 2u})
    {
        EXPECT_FALSE(tutorials[i]->IsVisible());
        // "Finish" has not been edited on this action, so finishing is its default.
        EXPECT_TRUE(tutorials[i]->IsTutorialFinished());
        EXPECT_TRUE(log.HasLine(tutorials[i]->GetPath() + ": Closing tutorial"));
    }

    // Without "Finish" a tutorial closes unfinished; an empty list does nothing.
    auto fourth = h.Make<CTutorialObject>("Fourth");
    fourth->SetVisible(true);
    // Assigning replaces the whole list, so the missing entry no longer takes part in this firing.
    action->m_Tutorials.assign(1, reference_ptr<CTutorialObject>(fourth));
    EditFieldText(*action, "Finish", "0");
    EXPECT_TRUE(action->FireAction());
    EXPECT_FALSE(fourth->IsVisible());
    EXPECT_FALSE(fourth->IsTutorialFinished());
    action->m_Tutorials.clear();
    EXPECT_TRUE(action->FireAction());
}

namespace
{
// A travel map with a connector and a container of two locations.
struct STravelMap
{
    // The connector and the locations start hidden, so a visible one later on is the work of the
    // action. The action gets its map here, and each test chooses the element.
    STravelMap()
    {
        map = h.Make<CGameMap>("Map");
        connector = h.Make<CGameMapConnector>("Road", map);
        connector->SetVisible(false);
        // The region is a plain hierarchy object and no map element itself, so the action has to
        // look inside it for locations.
        region = h.Make<CHierarchyObject>("Region", map);
        for (const char* name : {"Harbour", "Workshop"})
        {
            locations.push_back(h.Make<CGameMapLocation>(name, region));
            locations.back()->SetVisible(false);
        }
        action = h.Make<CEnableMapElementsAction>("Enable");
        EditFieldText(*action, "Map Reference", GuidText(*map));
    }

    SActionsHierarchy h;
    std::shared_ptr<CGameMap> map;
    std::shared_ptr<CGameMapConnector> connector;
    std::shared_ptr<CHierarchyObject> region;
    std::vector<std::shared_ptr<CGameMapLocation>> locations;
    std::shared_ptr<CEnableMapElementsAction> action;
};
} // namespace

TEST(MapActions, ConnectorShowsOnlyWhenTheMapShowsConnectionsByItself)
{
    STravelMap m;
    EditFieldText(*m.action, "Map Objects Reference", GuidText(*m.connector));
    // The map's setting decides whether a connector is shown, but not whether the action succeeds:
    // the firing returns true and the road stays hidden.
    EditFieldText(*m.map, "Auto Show Connections", "0");
    EXPECT_TRUE(m.action->FireAction());
    EXPECT_FALSE(m.connector->IsVisible());
    EditFieldText(*m.map, "Auto Show Connections", "1");
    EXPECT_TRUE(m.action->FireAction());
    EXPECT_TRUE(m.connector->IsVisible());
    // The map still shows connections by itself here, so that setting does not stop an explicit
    // hiding.
    EditFieldText(*m.action, "Enable", "0");
    EXPECT_TRUE(m.action->FireAction());
    EXPECT_FALSE(m.connector->IsVisible());
}

TEST(MapActions, AContainerRevealsOrHidesEveryLocationInIt)
{
    STravelMap m;
    EditFieldText(*m.action, "Map Objects Reference", GuidText(*m.region));
    // "Enable" has not been edited yet, so revealing is the action's default.
    EXPECT_TRUE(m.action->FireAction());
    for (const auto& location : m.locations)
    {
        EXPECT_TRUE(location->IsRevealed());
        EXPECT_TRUE(location->IsVisible());
        // Revealing a place does not count as a visit; that takes "Mark As Visited".
        EXPECT_FALSE(location->IsVisited());
    }
    // Hidden, and still marked visited when asked: marking visits shows the place again.
    EditFieldText(*m.action, "Enable", "0");
    EditFieldText(*m.action, "Mark As Visited", "1");
    EXPECT_TRUE(m.action->FireAction());
    for (const auto& location : m.locations)
    {
        EXPECT_TRUE(location->IsVisited());
        EXPECT_TRUE(location->IsVisible());
    }
    // "Enable" is still 0, so with the marking off this firing only hides. It takes back the
    // revealed and reachable states along with the visibility that the marking had restored.
    EditFieldText(*m.action, "Mark As Visited", "0");
    EXPECT_TRUE(m.action->FireAction());
    for (const auto& location : m.locations)
    {
        EXPECT_FALSE(location->IsRevealed());
        EXPECT_FALSE(location->IsReachable());
        EXPECT_FALSE(location->IsVisible());
    }
}

TEST(MapActions, RevealingAndHidingLogTheNameOfEachLocationsScene)
{
    STravelMap m;
    // The scene is held by a unique pointer so that it can be unloaded in the middle of the test,
    // while the map lives on in its own hierarchy.
    auto harbourScene = std::make_unique<SHierarchyHolder>("harbour");
    ASSERT_TRUE((*harbourScene)->GetRoot());
    // Only the first location gets a scene. The logged name is the scene's "harbour" in lower
    // case, not the location object's "Harbour".
    m.locations[0]->SetLocationRoot((*harbourScene)->GetRoot());
    EditFieldText(*m.action, "Map Objects Reference", GuidText(*m.region));
    {
        CCapturedLog log;
        EXPECT_TRUE(m.action->FireAction());
        const int named = log.FindLine("Location harbour is now reachable");
        // The line must be found before its position is compared. With -1 for a missing line, the
        // next check would pass as soon as the other line was there.
        EXPECT_GE(named, 0);
        // The later position also fixes the order: Harbour was added to the region before Workshop
        // and is handled first.
        EXPECT_GT(log.FindLine("Location <unknown> is now reachable"), named) << "a place not entered yet";
        // One warning for each location and none besides.
        EXPECT_EQ(log.CountLetter('w'), 2);
    }
    EditFieldText(*m.action, "Enable", "0");
    {
        CCapturedLog log;
        EXPECT_TRUE(m.action->FireAction());
        EXPECT_EQ(log.CountLine("Location harbour is now unreachable"), 1);
        EXPECT_EQ(log.CountLine("Location <unknown> is now unreachable"), 1);
    }
    // The scene is unloaded: the place is unknown again.
    harbourScene.reset();
    EditFieldText(*m.action, "Enable", "1");
    CCapturedLog log;
    EXPECT_TRUE(m.action->FireAction());
    EXPECT_EQ(log.CountLine("Location <unknown> is now reachable"), 2);
}

TEST(MapActions, WithoutAMapOrElementNothingHappensAndTheActionStillSucceeds)
{
    STravelMap m;
    // The map is set by the fixture, but no element has been chosen yet.
    EXPECT_TRUE(m.action->FireAction());
    EditFieldText(*m.action, "Map Objects Reference", GuidText(*m.locations[0]));
    // The region exists but is not a map, so the action is left without one. The valid location
    // must then stay unrevealed, and the firing still counts as a success.
    EditFieldText(*m.action, "Map Reference", GuidText(*m.region));
    EXPECT_TRUE(m.action->FireAction());
    EXPECT_FALSE(m.locations[0]->IsRevealed());
}

TEST(SwitchTargetAction, NewTargetIsTheSwitchersTargetUnlessItIsGone)
{
    SActionsHierarchy h;
    auto switcher = h.Make<CHierarchySwitcher>("Door");
    auto harbour = h.Make<CProject_Hierarchy>("Harbour");
    auto workshop = h.Make<CProject_Hierarchy>("Workshop");
    // The switcher starts with a target of its own, so the later check for the workshop proves a
    // change.
    switcher->SetTarget(harbour);
    auto action = h.Make<CSetSwitchTargetAction>("Retarget");
    EXPECT_FALSE(action->FireAction());
    EditFieldText(*action, "Switcher", GuidText(*switcher));
    EditFieldText(*action, "New Target", GuidText(*workshop));
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(switcher->GetTargetHierarchy(), workshop);

    // The GUID text is read through the test's pointer after the object has left the hierarchy, so
    // the pointer may be dropped only after the field is set. The reference then names an object
    // that is gone, the action fails and the earlier target stays.
    h->DestroyObject(harbour->GetGuid());
    EditFieldText(*action, "New Target", GuidText(*harbour));
    harbour.reset();
    EXPECT_FALSE(action->FireAction());
    EXPECT_EQ(switcher->GetTargetHierarchy(), workshop);
}

namespace
{
// A spot following a panel, and an end object the panel is to fly to in one second.
struct SSpotFlight
{
    SSpotFlight()
    {
        panel = h.Make<CPanel>("Lamp");
        end = h.Make<CPanel>("Shelf");
        end->SetPosition(vec2{100.0f, 0.0f});
        spot = h.Make<CHighLightSpot>("Spot");
        // The action is never told what to fly. It takes the spot's widget, so the spot needs its
        // target before a firing.
        spot->SetTarget(panel);
        spot->SetRadius(10.0f);
        action = h.Make<CMoveHLSpotAction>("Move");
        EditFieldText(*action, "Highlight spot", GuidText(*spot));
        EditFieldText(*action, "End Position Object2D", GuidText(*end));
        // This sets the flight to one second, so an update of 0.5 is half the way.
        EditFieldText(*action, "Type Value", "1");
    }

    SActionsHierarchy h;
    std::shared_ptr<CPanel> panel;
    std::shared_ptr<CPanel> end;
    std::shared_ptr<CHighLightSpot> spot;
    std::shared_ptr<CMoveHLSpotAction> action;
};
} // namespace

TEST(MoveHighlightSpot, RadiusFollowsTheFlightAndEndsExactlyAtTheTarget)
{
    SSpotFlight s;
    EditFieldText(*s.action, "Target radius", "50");
    ASSERT_TRUE(s.action->FireAction());
    // Firing has filled in the action's own target from the spot, and the spot's radius at that
    // moment is kept as the start of the change.
    EXPECT_EQ(s.action->m_Target.lock(), s.panel);
    EXPECT_EQ(s.action->GetStartRadius(), 10.0f);
    // The panel's update drives the radius; neither the action nor the spot is updated here.
    // Halfway it is 10 + (50 - 10) * 0.5 = 30.
    s.panel->Update(0.5f);
    EXPECT_NEAR(s.spot->GetRadius(), 30.0f, 1e-4f);
    // The total of 1.1 seconds runs past the end. Carried on without a limit the radius would be
    // 54, so the exact 50 shows that it stops at the target.
    s.panel->Update(0.6f);
    EXPECT_EQ(s.spot->GetRadius(), 50.0f);

    // Disconnected at the end: a later flight of the panel leaves the radius alone.
    s.spot->SetRadius(5.0f);
    s.panel->StartFlight(vec2{100.0f, 0.0f}, vec2{0.0f, 0.0f}, 1.0f, false, 0);
    s.panel->Update(0.5f);
    s.panel->Update(0.6f);
    EXPECT_EQ(s.spot->GetRadius(), 5.0f);
}

TEST(MoveHighlightSpot, NoTargetRadiusMovesOnlyTheWidget)
{
    SSpotFlight s;
    // "Target radius" keeps its default here, which leaves the spot at 10 while the panel flies
    // the full distance.
    ASSERT_TRUE(s.action->FireAction());
    s.panel->Update(0.5f);
    s.panel->Update(0.6f);
    EXPECT_EQ(s.spot->GetRadius(), 10.0f);
    EXPECT_NEAR(s.panel->GetPosition().x, 100.0f, 1e-3f);
}

TEST(MoveHighlightSpot, AFlightThatCannotStartConnectsNothing)
{
    SSpotFlight s;
    EditFieldText(*s.action, "Target radius", "50");
    // With the end object taken away there is nowhere to fly to, although the spot and its widget
    // are still valid.
    s.action->m_EndPosition = reference_ptr<CHierarchyObject2D>();
    EXPECT_FALSE(s.action->FireAction());
    // The flown object is already the spot's widget.
    EXPECT_EQ(s.action->m_Target.lock(), s.panel);
    // The flight is started by hand on the same panel. Had the failed firing left a connection
    // behind, the radius would be 30 halfway instead of 10.
    s.panel->StartFlight(vec2{0.0f, 0.0f}, vec2{100.0f, 0.0f}, 1.0f, false, 0);
    s.panel->Update(0.5f);
    EXPECT_EQ(s.spot->GetRadius(), 10.0f);

    // This action has no highlight spot at all, so it has no widget to fly either.
    auto lost = s.h.Make<CMoveHLSpotAction>("Lost");
    EXPECT_FALSE(lost->FireAction());
    s.spot->SetTarget(nullptr);
    EXPECT_FALSE(s.action->FireAction());
}
} // namespace Tovra::Test
