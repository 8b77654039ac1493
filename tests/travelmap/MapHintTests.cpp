// The travel map's part in the hints: its locations' scenes searched a few a frame, the something-to-do
// markers (off at difficulty 3), the map's own hint to open it or go somewhere, and the report of its
// showing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "tests/support/QuietEventReporter.h"
#include "tests/travelmap/TravelMapTestSupport.h"

namespace Tovra
{
// A hint system that answers from a list of scenes with something to do, and notes what the map said of
// its own hint while a scene was searched.
class CMapHintsDouble : public CHintSystem
{
    TV_RTTI_CLASS(CMapHintsDouble, CHintSystem)

public:
    bool HasHintIn(const std::shared_ptr<CHierarchy>& location) override
    {
        ++m_Asked;
        if (std::shared_ptr<CGameMap> map = m_Map.lock())
            m_MapHintDuringSearch.push_back(map->HasMapHint());
        for (const std::weak_ptr<CHierarchy>& open : m_Open)
        {
            if (open.lock() == location)
                return true;
        }
        return false;
    }
    int m_Asked = 0;
    std::vector<std::weak_ptr<CHierarchy>> m_Open;
    std::weak_ptr<CGameMap> m_Map;
    std::vector<bool> m_MapHintDuringSearch;
};
TV_RTTI_IMPLEMENT(CMapHintsDouble, 0)

bool CMapHintsDouble::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra

namespace Tovra::Test
{
namespace
{
// A map of some locations, each standing for a scene of its own, and the hint double.
struct SHintedMap
{
    explicit SHintedMap(int count)
    {
        m_Hints = h.Make<CMapHintsDouble>("Hints");
        m_Hints->OnLoad();
        m_Map = h.Make<CGameMap>("Map");
        for (int i = 0; i < count; ++i)
        {
            auto scene = CHierarchy::Create(false, false);
            scene->SetName("Scene" + std::to_string(i));
            scene->EnsureRoot();
            auto place = h.Make<CGameMapLocation>("Place" + std::to_string(i), m_Map);
            place->SetLocationRoot(scene->GetRoot());
            m_Scenes.push_back(scene);
            m_Places.push_back(place);
        }
        m_Map->OnLoad();
        for (const auto& place : m_Places)
            place->OnLoad();
        m_SavedRate = CGameMap::GetHintPerFrame();
    }
    ~SHintedMap()
    {
        CGameMap::SetHintPerFrame(m_SavedRate);
        for (const auto& scene : m_Scenes)
            scene->Finalize();
    }
    // Frames until no location waits for its search.
    int FramesToFinish()
    {
        int frames = 0;
        auto waiting = [&]
        {
            for (const auto& place : m_Places)
                if (place->IsHintCheckNeeded())
                    return true;
            return false;
        };
        while (waiting() && frames < 1000)
        {
            m_Map->Update(0.016f);
            ++frames;
        }
        return frames;
    }
    void Visit(int i, bool hasHint)
    {
        m_Places[static_cast<size_t>(i)]->SetVisited(true);
        m_Places[static_cast<size_t>(i)]->SetRevealed(true);
        m_Places[static_cast<size_t>(i)]->SetReachable(true);
        if (hasHint)
            m_Hints->m_Open.push_back(m_Scenes[static_cast<size_t>(i)]);
    }

    STravelHierarchy h;
    std::shared_ptr<CMapHintsDouble> m_Hints;
    std::shared_ptr<CGameMap> m_Map;
    std::vector<std::shared_ptr<CHierarchy>> m_Scenes;
    std::vector<std::shared_ptr<CGameMapLocation>> m_Places;
    float m_SavedRate = 1.0f;
};

// The active player for a test, with the one before put back after it.
class CPlayerScope
{
public:
    explicit CPlayerScope(int32_t difficulty)
    {
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        if (!profiles)
            return;
        m_Previous = profiles->GetActiveProfile();
        m_Player = profiles->CreateNewProfile("MapHints" + std::to_string(difficulty));
        if (!m_Player)
            return;
        profiles->SetActiveProfile(m_Player);
        m_Player->SetDifficulty(difficulty);
    }
    ~CPlayerScope()
    {
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        if (!profiles || !m_Player)
            return;
        profiles->SetActiveProfile(m_Previous);
        profiles->DeleteProfile(m_Player);
    }
    CPlayerScope(const CPlayerScope&) = delete;
    CPlayerScope& operator=(const CPlayerScope&) = delete;
    std::shared_ptr<CProfile> Player() const { return m_Player; }

private:
    std::shared_ptr<CProfile> m_Previous;
    std::shared_ptr<CProfile> m_Player;
};

// Notes only the map's showing.
class CShowMapReporter final : public CQuietEventReporter
{
public:
    void ReportShowMap(const char* path) override { m_Shown.emplace_back(path); }

    std::vector<std::string> m_Shown;
};
} // namespace

// The rate is held to 0.05 .. 30 checks a frame; one that is no number keeps the default 1.
TEST(MapHints, TheHintRateIsHeldToItsRange)
{
    const float saved = CGameMap::GetHintPerFrame();
    const std::pair<float, float> cases[] = {
        {0.0f, 0.05f}, {100.0f, 30.0f}, {2.0f, 2.0f}, {-1.0f, 0.05f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
    for (const auto& [asked, stored] : cases)
    {
        CGameMap::SetHintPerFrame(asked);
        EXPECT_FLOAT_EQ(CGameMap::GetHintPerFrame(), stored) << asked;
    }
    CGameMap::SetHintPerFrame(saved);
}

// Ten marked locations take ten frames at rate 1, and fewer or more at other rates (the first frame spends
// the starting budget of one); once done, unmarked locations cost nothing.
TEST(MapHints, TheSearchesAreSpreadOverTheFramesAtTheRate)
{
    const std::pair<float, int> cases[] = {{1.0f, 10}, {2.0f, 6}, {30.0f, 2}, {0.5f, 19}};
    for (const auto& [rate, frames] : cases)
    {
        SHintedMap world(10);
        CGameMap::SetHintPerFrame(rate);
        world.m_Map->MarkLocationsForHintCheck();
        EXPECT_EQ(world.FramesToFinish(), frames) << rate;
        EXPECT_EQ(world.m_Hints->m_Asked, 10) << rate;
        for (int i = 0; i < 5; ++i)
            world.m_Map->Update(0.016f);
        EXPECT_EQ(world.m_Hints->m_Asked, 10) << "unmarked locations cost nothing";
    }
}

// A visited location whose scene holds something to do shows the marker, unless the player's difficulty is
// 3; a difficulty change reaches the markers at once through the map's profile monitor.
TEST(MapHints, TheMarkerShowsWhereSomethingIsLeftButNotAtDifficultyThree)
{
    for (const int32_t difficulty : {-1, 0, 3})
    {
        SCOPED_TRACE(difficulty);
        std::unique_ptr<CPlayerScope> player;
        if (difficulty >= 0)
            player = std::make_unique<CPlayerScope>(difficulty);
        SHintedMap world(2);
        world.Visit(0, true);
        world.Visit(1, false);
        world.m_Map->RefreshMap();
        world.FramesToFinish();
        EXPECT_TRUE(world.m_Places[0]->IsMarkerWanted());
        EXPECT_FALSE(world.m_Places[1]->IsMarkerWanted());
        EXPECT_EQ(world.m_Places[0]->IsActionAvailable(), difficulty != 3);
        EXPECT_FALSE(world.m_Places[1]->IsActionAvailable());
        if (difficulty < 0)
            continue;
        world.m_Map->EnterLocation();
        EXPECT_TRUE(world.m_Map->HasProfileMonitor());
        player->Player()->SetDifficulty(difficulty == 3 ? 1 : 3);
        EXPECT_EQ(world.m_Places[0]->IsActionAvailable(), difficulty == 3) << "after the change";
        world.m_Map->LeaveLocation();
        player->Player()->SetDifficulty(difficulty);
        EXPECT_EQ(world.m_Places[0]->IsActionAvailable(), difficulty == 3) << "a map that was left hears nothing";
    }
}

// Closed, the map's hint is to open it, even with nothing to do anywhere; open, only a visited location
// with something to do counts. While a location's scene is searched the map never answers.
TEST(MapHints, TheMapsHintIsToOpenItOrToGoWhereSomethingIsLeft)
{
    SHintedMap world(3);
    EXPECT_TRUE(world.m_Map->HasMapHint()) << "closed";
    EditFieldText(*world.m_Map, "Use Hints", "0");
    EXPECT_FALSE(world.m_Map->HasMapHint());
    EditFieldText(*world.m_Map, "Use Hints", "1");

    world.m_Map->ShowMap(true);
    world.FramesToFinish();
    EXPECT_FALSE(world.m_Map->HasMapHint()) << "open, nothing to do";
    world.Visit(1, true);
    world.h.NoteEvent(world.m_Map, "Map Hint Action");
    world.m_Hints->m_Map = world.m_Map;
    world.m_Map->RefreshMap();
    world.FramesToFinish();
    EXPECT_TRUE(world.m_Map->HasMapHint());
    EXPECT_EQ(world.m_Hints->m_MapHintDuringSearch, (std::vector<bool>{false, false, false}));

    TravelEvents().clear();
    SHintPresentation presentation(*world.m_Hints);
    world.m_Map->ShowMapHint(presentation);
    EXPECT_EQ(TravelEvents(), (std::vector<std::string>{"Map Hint Action"}));
}

// The fast-forward opens a closed map; on an open one it travels through the main switcher to the first
// visited location with something to do, only with "Travel Method" 2 and a click type that travels.
TEST(MapHints, TheFastForwardOpensTheMapOrTravelsWhereSomethingIsLeft)
{
    struct SCase
    {
        const char* method;
        const char* click;
        bool travels;
    };
    const SCase cases[] = {{"2", "2", true}, {"2", "3", true}, {"1", "2", false}, {"2", "1", false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.method) + "/" + c.click);
        SHintedMap world(3);
        std::shared_ptr<CHierarchy> nodes = CHierarchy::Create(false, false);
        std::vector<std::shared_ptr<CProject_Location>> locations;
        for (size_t i = 0; i < world.m_Places.size(); ++i)
        {
            locations.push_back(nodes->CreateObject<CProject_Location>("Node" + std::to_string(i), nullptr));
            EditFieldText(*world.m_Places[i], "Location Reference", RefOf(*locations.back()));
        }
        auto travel = world.h.Make<CLocationSwitcher>("Travel");
        EditFieldText(*world.m_Map, "Main Switcher Reference", RefOf(*travel));
        EditFieldText(*world.m_Map, "Travel Method", c.method);
        EditFieldText(*world.m_Map, "Map Click Action Type", c.click);
        world.Visit(0, false);
        world.Visit(2, true);
        EXPECT_TRUE(world.m_Map->FastForwardStep());
        EXPECT_TRUE(world.m_Map->IsMapVisible());
        world.FramesToFinish();
        EXPECT_EQ(world.m_Map->FastForwardStep(), c.travels);
        EXPECT_EQ(travel->GetTargetHierarchy(), c.travels ? locations[2] : nullptr);
        EXPECT_EQ(travel->HasBeenUsed(), c.travels);
        nodes->Finalize();
    }
}

// Showing the map is reported with its path.
TEST(TravelMap, ShowingIsReportedWithTheMapsPath)
{
    STravelHierarchy h("World");
    auto map = h.Make<CGameMap>("Map");
    auto reporter = std::make_shared<CShowMapReporter>();
    std::shared_ptr<IEventReporter> saved = SceneServices().m_EventReporter;
    SceneServices().m_EventReporter = reporter;
    map->ShowMap(true);
    map->ShowMap(true);
    map->HideMap(true);
    SceneServices().m_EventReporter = saved;
    EXPECT_EQ(reporter->m_Shown, (std::vector<std::string>{map->GetPath()}));
    EXPECT_FALSE(map->GetPath().empty());
}
} // namespace Tovra::Test
