// The harbour: ships sent by a click to the first free harbour one lane away, dragged along the lane (let
// go short of half way they sail back, else on), the harbours' and the minigame's events in order, a solve,
// empty harbours counting as right, occupied lanes, symmetric lanes, damaged speeds, a lane of no length, skip, a saved game
// mid-voyage, and harbours locked before the start and after the finish.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CHarborMinigame.h"
#include "core/Source/RTTI/CClassField.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
// Writes "<the list's owner> <event>" into the journal, so that a harbour's event tells from the minigame's.
class CHarborEar : public CActionLogic
{
    TV_RTTI_CLASS(CHarborEar, CActionLogic)

protected:
    bool DoFireAction() override
    {
        MinigameJournal().push_back(GetParentPtr()->GetName() + " " + GetCurrentFiringEvent());
        return true;
    }
};
TV_RTTI_IMPLEMENT(CHarborEar, 0)
bool CHarborEar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
constexpr float kHarborFrame = 0.02f;
const char* const kHarborEvents[] = {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked", "OnShipLeave",
                                     "OnGoodShipLeave", "OnBadShipLeave"};

// Three harbours in a row, 200 apart, joined A-B and B-C; the red ship lies in A and belongs in B.
struct SHarbor
{
    SHarbor()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        for (const char* list : {"OnShipDocked", "OnGoodShipDocked", "OnBadShipDocked"})
            h.Make<CHarborEar>(std::string(list) + "_Ear", m_Game);
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
        {
            auto harbor = h.Make<CHarbor>(names[i], m_Game);
            harbor->SetPositionAbsolute(vec2{100.0f + 200.0f * static_cast<float>(i), 100.0f});
            for (const char* list : kHarborEvents)
                h.Make<CHarborEar>(std::string(list) + "_Ear", harbor);
            m_Harbors.push_back(harbor);
        }
        Link(0, 1);
        Link(1, 2);
        m_Red = AddShip("Red", 0, 1);
    }
    std::shared_ptr<CHarborMGShip> AddShip(const std::string& name, size_t in, int belongs)
    {
        auto ship = h.Make<CHarborMGShip>(name, m_Game);
        ship->SetWidth(20.0f);
        ship->SetHeight(20.0f);
        m_Harbors[in]->PlaceShip(ship);
        if (belongs >= 0)
            m_Harbors[static_cast<size_t>(belongs)]->SetDestShip(ship);
        return ship;
    }
    void Link(size_t a, size_t b)
    {
        m_Harbors[a]->AddLink(m_Harbors[b]);
        m_Harbors[b]->AddLink(m_Harbors[a]);
    }
    void Launch()
    {
        for (const auto& harbor : m_Harbors)
            harbor->EnterLocation();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = kHarborFrame)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    void Click(const std::shared_ptr<CHarborMGShip>& ship, int32_t kind = CLICK_LEFT)
    {
        ship->FireClickEvents(kind, ship->GetPositionAbsolute());
    }
    // Dragged from its harbour to the pointer and let go there; no time passes.
    void Drag(const std::shared_ptr<CHarborMGShip>& ship, const vec2& pointer)
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = ship->GetPositionAbsolute();
        drag.offset = vec2{3.0f, 4.0f};
        ship->DragStart(drag);
        EXPECT_EQ(drag.offset, (vec2{0.0f, 0.0f}));
        drag.position = pointer;
        ship->DragUpdate(drag);
        ship->DragEnd(drag);
    }
    std::set<int32_t> Gestures(const std::shared_ptr<CHarborMGShip>& ship)
    {
        std::set<int32_t> gestures;
        ship->GetExpectedGestures(gestures);
        return gestures;
    }

    SMinigameWorld h;
    std::shared_ptr<CHarborMinigame> m_Game = h.Make<CHarborMinigame>("Harbour");
    std::vector<std::shared_ptr<CHarbor>> m_Harbors;
    std::shared_ptr<CHarborMGShip> m_Red;
};

std::vector<std::string> HarborJournal()
{
    std::vector<std::string> lines;
    for (const std::string& line : MinigameJournal())
        if (line.find(" On") != std::string::npos && line.rfind("sound", 0) != 0)
            lines.push_back(line);
    return lines;
}
} // namespace

TEST(Harbor, HarboursAreLockedUntilTheStartAndAClickSailsToTheFirstFreeHarbourAtTheShipSpeed)
{
    SHarbor game;
    for (const auto& harbor : game.m_Harbors)
        harbor->EnterLocation();
    EXPECT_TRUE(game.m_Harbors[0]->IsLocked());
    EXPECT_FALSE(game.m_Red->CanSail()) << "before the start";
    game.m_Game->LaunchGame();
    MinigameJournal().clear();
    EXPECT_EQ(game.Gestures(game.m_Red), (std::set<int32_t>{GESTURE_TAP, GESTURE_DRAG}));
    game.Click(game.m_Red, CLICK_RIGHT);
    EXPECT_FALSE(game.m_Red->IsSailing());
    game.Click(game.m_Red);
    EXPECT_TRUE(game.m_Red->IsSailing());
    EXPECT_EQ(game.m_Harbors[1]->GetCurShip(), game.m_Red) << "claimed while it sails";
    EXPECT_EQ(game.m_Harbors[0]->GetCurShip(), nullptr);
    EXPECT_TRUE(game.Gestures(game.m_Red).empty()) << "sailing";
    // 200 units at 400 a second: half a second.
    game.Frames(24);
    EXPECT_TRUE(game.m_Red->IsSailing());
    EXPECT_NEAR(game.m_Red->GetPositionAbsolute().x, 100.0f + 400.0f * 24 * kHarborFrame, 0.01f);
    game.Frames(2);
    EXPECT_FALSE(game.m_Red->IsSailing());
    EXPECT_EQ(game.m_Red->GetPositionAbsolute(), (vec2{300.0f, 100.0f}));
    EXPECT_EQ(game.m_Red->GetCurrentHarbor(), game.m_Harbors[1]);
    // C, with neither a ship nor one that belongs there, counts as right.
    EXPECT_EQ(HarborJournal(), (std::vector<std::string>{"A OnShipLeave", "A OnBadShipLeave", "B OnShipDocked",
                                                         "B OnGoodShipDocked", "Harbour OnShipDocked",
                                                         "Harbour OnGoodShipDocked", "actions OnFinished"}));
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    for (const auto& harbor : game.m_Harbors)
        EXPECT_TRUE(harbor->IsLocked()) << harbor->GetName();
}

TEST(Harbor, AShipSailsPastAnOccupiedFirstLinkAndNotAtAllWhenEveryLinkIsTaken)
{
    SHarbor game;
    auto blue = game.AddShip("Blue", 2, -1);
    game.m_Harbors[1]->PlaceShip(game.m_Red);
    game.m_Harbors[0]->PlaceShip(nullptr);
    game.Launch();
    // B's links: A (free) and C (Blue).
    game.m_Harbors[1]->SetLinks({reference_ptr<CHarbor>(game.m_Harbors[2]), reference_ptr<CHarbor>(game.m_Harbors[0])});
    EXPECT_TRUE(blue->GetCurrentHarbor() == game.m_Harbors[2]);
    game.Click(game.m_Red);
    game.Frames(60);
    EXPECT_EQ(game.m_Red->GetCurrentHarbor(), game.m_Harbors[0]) << "the first free link";
    // Red back to B: Blue in C, whose only link is B, is stuck.
    game.Click(game.m_Red);
    game.Frames(60);
    EXPECT_TRUE(game.Gestures(blue).empty());
    EXPECT_FALSE(blue->CanSail());
    game.Click(blue);
    SDragGestureEventInfo drag;
    drag.position = blue->GetPositionAbsolute();
    blue->DragStart(drag);
    drag.position = vec2{300.0f, 100.0f};
    blue->DragUpdate(drag);
    blue->DragEnd(drag);
    game.Frames(60);
    EXPECT_EQ(blue->GetPositionAbsolute(), (vec2{500.0f, 100.0f})) << "neither a tap nor a drag moves it";
    EXPECT_EQ(game.m_Harbors[2]->GetCurShip(), blue);
}

TEST(Harbor, ADragLetGoShortOfHalfTheLaneSailsBackWithoutLeavingAndFurtherSailsOn)
{
    struct
    {
        float share;
        size_t lands;
        std::vector<std::string> atRelease;
        std::vector<std::string> atArrival;
    } const cases[] = {
        {0.4f, 0, {}, {"A OnShipDocked", "A OnBadShipDocked", "Harbour OnShipDocked", "Harbour OnBadShipDocked"}},
        {0.6f, 1, {"A OnShipLeave", "A OnBadShipLeave"},
         {"B OnShipDocked", "B OnGoodShipDocked", "Harbour OnShipDocked", "Harbour OnGoodShipDocked",
          "actions OnFinished"}},
    };
    for (const auto& c : cases)
    {
        SHarbor game;
        game.Launch();
        const vec2 pointer{100.0f + 200.0f * c.share, 160.0f};
        game.Drag(game.m_Red, pointer);
        EXPECT_NEAR(game.m_Red->GetPositionAbsolute().x, pointer.x, 0.01f) << "held on the lane";
        EXPECT_EQ(game.m_Red->GetPositionAbsolute().y, 100.0f);
        EXPECT_EQ(HarborJournal(), c.atRelease) << c.share;
        EXPECT_EQ(game.m_Harbors[c.lands]->GetCurShip(), game.m_Red);
        MinigameJournal().clear();
        game.Frames(60);
        EXPECT_EQ(game.m_Red->GetPositionAbsolute(), game.m_Harbors[c.lands]->GetPositionAbsolute()) << c.share;
        EXPECT_EQ(game.m_Red->GetCurrentHarbor(), game.m_Harbors[c.lands]);
        EXPECT_EQ(HarborJournal(), c.atArrival) << c.share;
    }
}

TEST(Harbor, EditingLinksKeepsThemSymmetricAndDropsSelfLinksAndRepeats)
{
    SHarbor game;
    auto& a = game.m_Harbors[0];
    auto& b = game.m_Harbors[1];
    auto& c = game.m_Harbors[2];
    for (const auto& harbor : game.m_Harbors)
        harbor->SetLinks({});
    const CClassField* links = CHarbor::s_LinksField.m_Field.lock().get();
    ASSERT_NE(links, nullptr);
    a->SetLinks({reference_ptr<CHarbor>(b), reference_ptr<CHarbor>(a), reference_ptr<CHarbor>(b),
                 reference_ptr<CHarbor>(c)});
    a->OnPropertyChange(links);
    const auto names = [](const std::shared_ptr<CHarbor>& harbor) {
        std::vector<std::string> out;
        for (const auto& link : harbor->GetLinks())
            out.push_back(link.lock() ? link.lock()->GetName() : "-");
        return out;
    };
    EXPECT_EQ(names(a), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(names(b), (std::vector<std::string>{"A"}));
    EXPECT_EQ(names(c), (std::vector<std::string>{"A"}));
    b->AddLink(c);
    b->OnPropertyChange(links);
    EXPECT_EQ(names(b), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(names(a), (std::vector<std::string>{"B", "C"})) << "a link back already there is not repeated";
    EXPECT_EQ(names(c), (std::vector<std::string>{"A", "B"}));
}

TEST(Harbor, DamagedShipSpeedsArriveAtOnceAndTheGameStillFinishes)
{
    for (const char* speed : {"0", "-1", "nan", "-inf", "inf", "1e30"})
    {
        SHarbor game;
        EditFieldText(*game.m_Game, "Ship Speed", speed);
        game.Launch();
        game.Click(game.m_Red);
        game.Frames(1);
        EXPECT_FALSE(game.m_Red->IsSailing()) << speed;
        EXPECT_EQ(game.m_Red->GetPositionAbsolute(), (vec2{300.0f, 100.0f})) << speed;
        EXPECT_TRUE(game.m_Game->IsFinished()) << speed;
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << speed;
    }
}

TEST(Harbor, ALaneOfNoLengthDoesNotTurnADragBack)
{
    SHarbor game;
    game.m_Harbors[1]->SetPositionAbsolute(vec2{100.0f, 100.0f});
    game.Launch();
    game.Drag(game.m_Red, vec2{100.0f, 100.0f});
    game.Frames(2);
    EXPECT_EQ(game.m_Red->GetCurrentHarbor(), game.m_Harbors[1]);
    EXPECT_TRUE(game.m_Game->IsFinished());
}

TEST(Harbor, SkippingMidVoyageLaysEveryShipInItsOwnHarbourAndLocksThem)
{
    SHarbor game;
    auto blue = game.AddShip("Blue", 1, 2);
    game.Launch();
    game.Click(blue); // A is taken by Red: C
    game.Frames(3);
    ASSERT_TRUE(blue->IsSailing());
    game.m_Game->SkipMinigame();
    EXPECT_FALSE(blue->IsSailing());
    EXPECT_EQ(game.m_Red->GetPositionAbsolute(), (vec2{300.0f, 100.0f}));
    EXPECT_EQ(blue->GetPositionAbsolute(), (vec2{500.0f, 100.0f}));
    EXPECT_EQ(game.m_Harbors[0]->GetCurShip(), nullptr) << "no stale claim on the ship laid elsewhere";
    EXPECT_EQ(game.m_Harbors[1]->GetCurShip(), game.m_Red);
    EXPECT_EQ(game.m_Red->GetCurrentHarbor(), game.m_Harbors[1]);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    for (const auto& harbor : game.m_Harbors)
        EXPECT_TRUE(harbor->IsLocked());
    EXPECT_FALSE(game.m_Red->CanSail());
}

TEST(Harbor, ASavedVoyageSettlesInTheHarbourThatClaimsItAndPlaysOn)
{
    std::string saved;
    {
        SHarbor game;
        game.Launch();
        game.Click(game.m_Red);
        game.Frames(5);
        ASSERT_TRUE(game.m_Red->IsSailing());
        saved = SavedText(game.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CHarborMinigame>(*world->m_Hierarchy, "Harbour");
    auto red = FindObjectNamed<CHarborMGShip>(*world->m_Hierarchy, "Red");
    auto a = FindObjectNamed<CHarbor>(*world->m_Hierarchy, "A");
    auto b = FindObjectNamed<CHarbor>(*world->m_Hierarchy, "B");
    ASSERT_TRUE(game && red && a && b);
    a->EnterLocation();
    b->EnterLocation();
    EXPECT_FALSE(red->IsSailing());
    EXPECT_EQ(red->GetPositionAbsolute(), (vec2{300.0f, 100.0f}));
    EXPECT_EQ(red->GetCurrentHarbor(), b);
    EXPECT_FALSE(b->IsLocked()) << "a game in progress unlocks its harbours at the load";
    EXPECT_EQ(game->GetHarbors().size(), 3u);
    red->FireClickEvents(CLICK_LEFT, red->GetPositionAbsolute());
    for (int i = 0; i < 60; ++i)
        (*world)->Update(kHarborFrame);
    EXPECT_EQ(red->GetCurrentHarbor(), a);
    red->FireClickEvents(CLICK_LEFT, red->GetPositionAbsolute());
    for (int i = 0; i < 60; ++i)
        (*world)->Update(kHarborFrame);
    EXPECT_TRUE(game->IsFinished());
}
} // namespace Tovra::Test
