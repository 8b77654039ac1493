// How a place on the travel map looks and answers the pointer: its picture by state, the glow that fades
// and grows under the mouse while the markers keep their size, the cursor and context text the map
// chooses, and a touch that previews before it acts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/CursorDouble.h"
#include "tests/travelmap/TravelMapTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A map with one place of 100 x 50 under it, loaded as in the game, with a recording cursor.
struct SOnePlace
{
    SOnePlace()
    {
        m_SavedCursor = SceneServices().m_Cursor;
        SceneServices().m_Cursor = m_Cursor;
        m_Map = h.Make<CGameMap>("Map");
        m_Place = h.Make<CGameMapLocation>("Hall", m_Map);
        m_Place->SetWidth(100.0f);
        m_Place->SetHeight(50.0f);
        EditFieldText(*m_Place, "Texture Name", "map/hall.png");
        for (const char* event : {"OnLocationZoomed", "OnLocationUnzoomed", "OnLocationClicked", "OnLocationClickedEx"})
            h.NoteEvent(m_Place, event);
    }
    ~SOnePlace() { SceneServices().m_Cursor = m_SavedCursor; }
    void Load()
    {
        m_Map->OnLoad();
        m_Place->OnLoad();
    }
    // Visited and revealed, so the pointer reaches it; the map shown so its clicks count.
    void Open(bool reachable = true)
    {
        m_Place->SetVisited(true);
        m_Place->SetRevealed(true);
        m_Place->SetReachable(reachable);
        m_Place->RefreshState();
        m_Map->ShowMap(true);
        TravelEvents().clear();
    }

    STravelHierarchy h;
    std::shared_ptr<CLayerRequestCursor> m_Cursor = std::make_shared<CLayerRequestCursor>();
    std::shared_ptr<ICursor> m_SavedCursor;
    std::shared_ptr<CGameMap> m_Map;
    std::shared_ptr<CGameMapLocation> m_Place;
};

matrix4 TransformOf(const std::shared_ptr<IGfxObject2D>& image)
{
    return image ? image->GetTransform() : matrix4();
}
} // namespace

// The picture follows "Visited", "Reachable" and "Locked"; a locked place is never shown as available, and
// a visited place out of reach shows locked. The first load hides the place until it is revealed.
TEST(MapPlaces, ThePictureFollowsTheState)
{
    SOnePlace world;
    EditFieldText(*world.m_Place, "Normal Texture", "normal");
    EditFieldText(*world.m_Place, "Grey Texture", "grey");
    EditFieldText(*world.m_Place, "Available Texture", "available");
    EditFieldText(*world.m_Place, "Locked Texture", "locked");
    world.Load();
    EXPECT_FALSE(world.m_Place->IsVisibleLocal()) << "hidden until revealed";
    EXPECT_FALSE(world.m_Place->IsFirstLoad());
    struct SCase
    {
        bool visited, reachable, locked;
        const char* picture;
    };
    const SCase cases[] = {{false, false, false, "grey"},    {false, true, false, "available"},
                           {false, false, true, "locked"},   {false, true, true, "locked"},
                           {true, true, false, "normal"},    {true, false, false, "locked"},
                           {true, true, true, "locked"}};
    for (const SCase& c : cases)
    {
        world.m_Place->SetVisited(c.visited);
        world.m_Place->SetReachable(c.reachable);
        world.m_Place->SetLocked(c.locked);
        world.m_Place->SetRevealed(true);
        world.m_Place->RefreshState();
        EXPECT_EQ(world.m_Place->GetTextureName(), c.picture) << c.visited << c.reachable << c.locked;
        EXPECT_TRUE(world.m_Place->IsVisibleLocal());
    }
    world.m_Place->SetRevealed(false);
    world.m_Place->RefreshState();
    EXPECT_FALSE(world.m_Place->IsVisibleLocal());
}

// Empty state textures take the panel's own picture on the first load, and "Available Texture" the grey one.
TEST(MapPlaces, EmptyStateTexturesTakeThePanelsPicture)
{
    SOnePlace world;
    EditFieldText(*world.m_Place, "Grey Texture", "grey");
    world.Load();
    world.m_Place->SetRevealed(true);
    const std::pair<std::pair<bool, bool>, const char*> cases[] = {{{true, true}, "map/hall.png"},
                                                                   {{false, true}, "grey"},
                                                                   {{true, false}, "map/hall.png"}};
    for (const auto& [flags, picture] : cases)
    {
        world.m_Place->SetVisited(flags.first);
        world.m_Place->SetReachable(flags.second);
        world.m_Place->RefreshState();
        EXPECT_EQ(world.m_Place->GetTextureName(), picture);
    }
    // A second load in a later session does not fill them again.
    EditFieldText(*world.m_Place, "Normal Texture", "");
    world.m_Place->OnLoad();
    world.m_Place->SetVisited(true);
    world.m_Place->SetReachable(true);
    world.m_Place->RefreshState();
    EXPECT_EQ(world.m_Place->GetTextureName(), "");
}

// The glow moves at 1 / "Mouse Over Fade Time" each second, at once (100000 a second) when the time is 0,
// and back down the same way; a time that is no number counts as 0.
TEST(MapPlaces, TheGlowMovesAtTheFadeTime)
{
    struct SCase
    {
        const char* fadeTime;
        float step;
        float level;
    };
    const SCase cases[] = {{"0.5", 0.25f, 0.5f}, {"2", 0.5f, 0.25f}, {"0", 0.001f, 1.0f}, {"nan", 0.001f, 1.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.fadeTime);
        SOnePlace world;
        EditFieldText(*world.m_Map, "Mouse Over Fade Time", c.fadeTime);
        world.Load();
        world.Open();
        world.m_Place->FireMouseEnter(nullptr, vec2{});
        world.m_Place->Update(c.step);
        EXPECT_FLOAT_EQ(world.m_Place->GetGlowLevel(), c.level);
        world.m_Place->Update(10.0f);
        EXPECT_FLOAT_EQ(world.m_Place->GetGlowLevel(), 1.0f);
        world.m_Place->FireMouseLeave(nullptr, vec2{});
        world.m_Place->Update(c.step);
        EXPECT_FLOAT_EQ(world.m_Place->GetGlowLevel(), 1.0f - c.level);
        world.m_Place->Update(10.0f);
        EXPECT_FLOAT_EQ(world.m_Place->GetGlowLevel(), 0.0f);
        EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"OnLocationZoomed", "OnLocationUnzoomed"}));
    }
}

// With "Mouse Over End Scale" (1.2, 1.2) a fully glowing place of 100 x 50 is drawn 120 x 60 about its
// middle, glow and picture alike, while the markers keep their size.
TEST(MapPlaces, AFullyGlowingPlaceGrowsAboutItsMiddleWhileItsMarkersKeepTheirSize)
{
    SOnePlace world;
    EditFieldText(*world.m_Map, "You Are Here Size", "10:10");
    EditFieldText(*world.m_Place, "You Are Here Offset", "30:20");
    world.Load();
    world.Open();
    ASSERT_TRUE(world.m_Place->GetImage());
    ASSERT_TRUE(world.m_Place->GetGlowImage());
    ASSERT_TRUE(world.m_Place->GetYouAreHereImage());
    world.m_Place->GetTransformation();
    const matrix4 markerBefore = TransformOf(world.m_Place->GetYouAreHereImage());
    world.m_Place->FireMouseEnter(nullptr, vec2{});
    world.m_Place->Update(5.0f);
    for (const std::shared_ptr<IGfxObject2D>& image :
         {world.m_Place->GetImage(), std::shared_ptr<IGfxObject2D>(world.m_Place->GetGlowImage())})
    {
        const matrix4 grown = TransformOf(image);
        EXPECT_FLOAT_EQ(grown.m[0], 1.2f);
        EXPECT_FLOAT_EQ(grown.m[5], 1.2f);
        // (0, 0) lands at (-10, -5) and (100, 50) at (110, 55): 120 x 60 about the middle.
        EXPECT_FLOAT_EQ(grown.m[12], -10.0f);
        EXPECT_FLOAT_EQ(grown.m[13], -5.0f);
    }
    const matrix4 markerAfter = TransformOf(world.m_Place->GetYouAreHereImage());
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(markerAfter.m[i], markerBefore.m[i]) << i;
    EXPECT_FLOAT_EQ(markerAfter.m[0], 1.0f);
    const vec2& pivot = world.m_Place->GetPivot();
    EXPECT_FLOAT_EQ(markerAfter.m[12], 30.0f - 5.0f + pivot.x) << "centred on its position";
    EXPECT_FLOAT_EQ(markerAfter.m[13], 20.0f - 5.0f + pivot.y);
}

// A scaled place divides its markers by its scale so they keep their size in pixels; a zero component is
// left uncorrected instead of dividing by it.
TEST(MapPlaces, MarkersUndoThePlacesScaleButNeverDivideByZero)
{
    struct SCase
    {
        vec2 scale;
        float x, y;
    };
    const SCase cases[] = {{{2.0f, 0.5f}, 0.5f, 2.0f}, {{0.0f, 2.0f}, 1.0f, 0.5f}, {{4.0f, 0.0f}, 0.25f, 1.0f}};
    for (const SCase& c : cases)
    {
        SOnePlace world;
        world.Load();
        world.m_Place->SetScale(c.scale);
        world.m_Place->GetTransformation();
        for (const std::shared_ptr<IGfxImage2D>& marker :
             {world.m_Place->GetYouAreHereImage(), world.m_Place->GetActionAvailableImage()})
        {
            ASSERT_TRUE(marker);
            const matrix4 placed = marker->GetTransform();
            EXPECT_FLOAT_EQ(placed.m[0], c.x) << c.scale.x;
            EXPECT_FLOAT_EQ(placed.m[5], c.y) << c.scale.y;
            EXPECT_TRUE(std::isfinite(placed.m[12]) && std::isfinite(placed.m[13]));
        }
    }
}

// Over a reachable place the cursor layer of map places takes "Map Cursor Type" and the HUD the place's
// text; over one out of reach the locked cursor when the map asks for it, and no glow unless the map
// shows the effect on locked places. Leaving clears the layer and the text.
TEST(MapPlaces, TheCursorAndTheContextTextFollowTheMapsChoice)
{
    struct SCase
    {
        bool reachable;
        const char* lockedCursor;
        const char* overLocked;
        int32_t cursor; // -1: no cursor request, no glow
    };
    const SCase cases[] = {{true, "0", "0", 3}, {false, "0", "0", -1}, {false, "1", "1", 5}, {false, "0", "1", 3}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.lockedCursor) + c.overLocked + (c.reachable ? "reachable" : "out of reach"));
        SOnePlace world;
        auto hud = world.h.Make<CHUD>("HUD");
        hud->OnLoad();
        EditFieldText(*world.m_Map, "Map Cursor Type", "3");
        EditFieldText(*world.m_Map, "Locked Location Cursor Type", "5");
        EditFieldText(*world.m_Map, "Use Location Locked Cursor", c.lockedCursor);
        EditFieldText(*world.m_Map, "Show Over Effect On Locked Locations", c.overLocked);
        EditFieldText(*world.m_Place, "Context String", "TXT_HALL");
        world.Load();
        world.Open(c.reachable);
        world.m_Place->FireMouseEnter(nullptr, vec2{});
        EXPECT_EQ(hud->GetCursorContextText(), "TXT_HALL");
        world.m_Place->Update(10.0f);
        using Requests = std::vector<std::pair<int32_t, std::string>>;
        if (c.cursor < 0)
        {
            EXPECT_TRUE(world.m_Cursor->m_Requests.empty());
            EXPECT_FLOAT_EQ(world.m_Place->GetGlowLevel(), 0.0f);
        }
        else
        {
            EXPECT_EQ(world.m_Cursor->m_Requests, (Requests{{6, CursorTypeToString(c.cursor)}}));
            EXPECT_FLOAT_EQ(world.m_Place->GetGlowLevel(), 1.0f);
        }
        world.m_Place->FireMouseLeave(nullptr, vec2{});
        EXPECT_FALSE(hud->IsCursorContextShown());
        if (c.cursor >= 0)
            EXPECT_EQ(world.m_Cursor->m_Requests.back(), (std::pair<int32_t, std::string>{6, ""}));
    }
}

// With touch, the first tap on a place only previews it and the second ends the preview and clicks; with
// "Map Click Action Type" 3 a tap acts at once; a mouse click never previews. A first touch elsewhere ends a
// preview.
TEST(MapPlaces, WithTouchTheFirstTapPreviewsAndTheSecondClicks)
{
    using Events = std::vector<std::string>;
    {
        SOnePlace world;
        EditFieldText(*world.m_Map, "Map Click Action Type", "2");
        world.Load();
        world.Open();
        world.m_Place->FireClickEvents(CLICK_TOUCH, vec2{});
        EXPECT_EQ(TravelEvents(), (Events{"OnLocationZoomed"}));
        EXPECT_FALSE(world.m_Place->IsTouchPreviewArmed());
        CCapturedLog log;
        world.m_Place->FireClickEvents(CLICK_TOUCH, vec2{});
        EXPECT_EQ(TravelEvents(), (Events{"OnLocationZoomed", "OnLocationUnzoomed", "OnLocationClickedEx"}));
        EXPECT_TRUE(log.HasLine("Location clicked !"));
        EXPECT_TRUE(world.m_Place->IsTouchPreviewArmed());

        TravelEvents().clear();
        world.m_Place->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_EQ(TravelEvents(), (Events{"OnLocationClickedEx"}));
        TravelEvents().clear();
        world.m_Place->FireClickEvents(CLICK_RIGHT, vec2{});
        EXPECT_TRUE(TravelEvents().empty()) << "a right click is no choice of place";

        world.m_Place->FireClickEvents(CLICK_TOUCH, vec2{});
        SGestureEventInfo touch;
        touch.type = GESTURE_FIRST_TOUCH;
        world.m_Map->OnGestureNotification(world.m_Place, touch);
        EXPECT_FALSE(world.m_Place->IsTouchPreviewArmed()) << "a touch on the place itself keeps the preview";
        world.m_Map->OnGestureNotification(nullptr, touch);
        EXPECT_TRUE(world.m_Place->IsTouchPreviewArmed());
        EXPECT_EQ(TravelEvents(), (Events{"OnLocationZoomed", "OnLocationUnzoomed"}));
    }
    SOnePlace world;
    EditFieldText(*world.m_Map, "Map Click Action Type", "3");
    world.Load();
    world.Open();
    world.m_Place->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_EQ(TravelEvents(), (Events{"OnLocationClickedEx"}));
    std::set<int32_t> gestures;
    world.m_Place->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures.count(GESTURE_FIRST_TOUCH), 1u);
}

// The place's picture, its glow and its two markers draw on top of each other in that order; its context text
// is gathered with the HUD's font (none without a HUD).
TEST(MapPlaces, TheGlowAndTheMarkersDrawOverThePictureAndTheTextIsGathered)
{
    SOnePlace world;
    EditFieldText(*world.m_Place, "Context String", "TXT_HALL");
    world.Load();
    world.m_Place->RefreshRenderState();
    ASSERT_TRUE(world.m_Place->GetImage());
    const uint32_t orders[] = {world.m_Place->GetImage()->GetRenderOrder(),
                               world.m_Place->GetGlowImage()->GetRenderOrder(),
                               world.m_Place->GetYouAreHereImage()->GetRenderOrder(),
                               world.m_Place->GetActionAvailableImage()->GetRenderOrder()};
    for (int i = 1; i < 4; ++i)
        EXPECT_LT(orders[i - 1], orders[i]) << i;
    std::vector<std::pair<std::string, std::string>> texts;
    world.m_Place->GatherFontTexts(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::pair<std::string, std::string>{"", "TXT_HALL"}), texts.end());
}

// A place not yet visited or revealed ignores the pointer: no preview, no click.
TEST(MapPlaces, APlaceNotVisitedIgnoresThePointer)
{
    SOnePlace world;
    world.Load();
    world.m_Place->SetRevealed(true);
    world.m_Place->SetReachable(true);
    world.m_Map->ShowMap(true);
    TravelEvents().clear();
    world.m_Place->FireMouseEnter(nullptr, vec2{});
    world.m_Place->FireClickEvents(CLICK_TOUCH, vec2{});
    world.m_Place->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(TravelEvents().empty());
}

// Loaded only to declare its resources, the map sizes its markers from their textures, (20, 20) for a
// texture the renderer does not know, and becomes its own progress target.
TEST(TravelMap, AMissingMarkerTextureGivesTwentyByTwenty)
{
    STravelHierarchy h(true);
    auto map = h.Make<CGameMap>("Map");
    EditFieldText(*map, "You Are Here Texture", "map/none.png");
    map->OnLoad();
    for (const vec2& size : {map->GetYouAreHereSize(), map->GetActionAvailableSize(), map->GetSubLocationAvailableSize()})
        EXPECT_EQ(size, (vec2{20.0f, 20.0f}));
    EXPECT_EQ(map->GetProgressTarget(), map);
    EXPECT_TRUE(map->GetLocations().empty()) << "no lists in that mode";
}

// However the map goes away under a hovered place (hidden at once or faded out, the place itself hidden or
// destroyed), the place gives back its cursor layer: no mouse-leave need follow, since
// the pointer may never move again before the next scene.
TEST(MapPlaces, APlaceHoveredWhenTheMapGoesAwayGivesItsCursorBack)
{
    using Close = void (*)(SOnePlace&);
    const std::pair<const char*, Close> cases[] = {
        {"the map hides at once", [](SOnePlace& world) { world.m_Map->HideMap(true); }},
        {"the map fades out",
         [](SOnePlace& world)
         {
             world.m_Map->HideMap(false);
             world.m_Map->Update(10.0f);
         }},
        {"the place is hidden", [](SOnePlace& world) { world.m_Place->SetVisible(false); }},
        {"the place is destroyed", [](SOnePlace& world) { world.h.m_Hierarchy->DestroyObject(world.m_Place); }},
    };
    for (const auto& [name, close] : cases)
    {
        SCOPED_TRACE(name);
        SOnePlace world;
        EditFieldText(*world.m_Map, "Map Cursor Type", "3");
        world.Load();
        world.Open();
        world.m_Place->FireMouseEnter(nullptr, vec2{});
        ASSERT_EQ(world.m_Cursor->m_Requests.size(), 1u);
        close(world);
        ASSERT_FALSE(world.m_Cursor->m_Requests.empty());
        EXPECT_EQ(world.m_Cursor->m_Requests.back(), (std::pair<int32_t, std::string>{6, ""}));
    }
}

// A place that goes out of reach under the pointer has lost its over effect by the time the pointer leaves,
// yet the cursor it showed still goes.
TEST(MapPlaces, APlaceOutOfReachWhileHoveredStillGivesItsCursorBack)
{
    SOnePlace world;
    EditFieldText(*world.m_Map, "Map Cursor Type", "3");
    world.Load();
    world.Open();
    world.m_Place->FireMouseEnter(nullptr, vec2{});
    world.m_Place->SetReachable(false);
    world.m_Place->RefreshState();
    ASSERT_FALSE(world.m_Place->ShowsOverEffect());
    world.m_Place->FireMouseLeave(nullptr, vec2{});
    using Requests = std::vector<std::pair<int32_t, std::string>>;
    EXPECT_EQ(world.m_Cursor->m_Requests, (Requests{{6, CursorTypeToString(3)}, {6, ""}}));
}

// A place the pointer is not over leaves the cursor layer alone when it is hidden or destroyed: the layer may
// be another hovered object's by then.
TEST(MapPlaces, APlaceNotHoveredLeavesTheCursorAloneWhenItGoesAway)
{
    SOnePlace world;
    world.Load();
    world.Open();
    world.m_Place->FireMouseEnter(nullptr, vec2{});
    world.m_Place->FireMouseLeave(nullptr, vec2{});
    const size_t requests = world.m_Cursor->m_Requests.size();
    world.m_Place->SetVisible(false);
    world.h.m_Hierarchy->DestroyObject(world.m_Place);
    EXPECT_EQ(world.m_Cursor->m_Requests.size(), requests);
}
} // namespace Tovra::Test
