// The untangle net: the crossing test of two threads (shared knots, touching ends, parallel threads), the
// threads' geometry and textures, knots dragged within the minigame's area, the solved check only at a drag's
// end, a cancelled drag, the skip's one-second glide and a fast-forward through it, and "Set solution".

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Minigames/MinigamesPart2/CUntangleMinigame.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A 400 by 400 net of four knots; thread AC runs from the top left to the bottom right, BD from the top right
// to the bottom left, so the two cross in the middle. Moving D to the top right's side untangles them.
struct SUntangle
{
    SUntangle()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Game->SetWidth(400.0f);
        m_Game->SetHeight(400.0f);
        EditFieldText(*m_Game, "GrabSound", "net_grab");
        EditFieldText(*m_Game, "DropSound", "net_drop");
        m_A = Knot("A", {50.0f, 50.0f});
        m_B = Knot("B", {350.0f, 50.0f});
        m_C = Knot("C", {350.0f, 350.0f});
        m_D = Knot("D", {50.0f, 350.0f});
        m_AC = Thread("AC", m_A, m_C);
        m_BD = Thread("BD", m_B, m_D);
    }
    std::shared_ptr<CUntangledKnot> Knot(const std::string& name, const vec2& at)
    {
        auto knot = h.Make<CUntangledKnot>(name, m_Game);
        knot->SetWidth(20.0f);
        knot->SetHeight(20.0f);
        knot->SetPivotInCenter(true);
        knot->SetPosition(at);
        return knot;
    }
    std::shared_ptr<CUntangledThread> Thread(const std::string& name, const std::shared_ptr<CUntangledKnot>& a,
                                             const std::shared_ptr<CUntangledKnot>& b)
    {
        auto thread = h.Make<CUntangledThread>(name, m_Game);
        thread->SetWidth(6.0f);
        thread->SetKnots(a, b);
        return thread;
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // A drag of the knot as the router reports it: start, updates to each point, then its end or cancel.
    void Drag(CUntangledKnot& knot, std::initializer_list<vec2> points, bool cancel = false)
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = knot.GetPositionAbsolute();
        knot.FireDragStart(drag);
        for (const vec2& point : points)
        {
            drag.position = point;
            knot.FireDragUpdate(drag);
        }
        cancel ? knot.FireDragCancel(drag) : knot.FireDragEnd(drag);
    }
    size_t Finishes() const { return JournalLines("actions OnFinished").size(); }

    SJournalSoundScope m_Sounds;
    SMinigameWorld h;
    std::shared_ptr<CUntangleMinigame> m_Game = h.Make<CUntangleMinigame>("Net");
    std::shared_ptr<CUntangledKnot> m_A, m_B, m_C, m_D;
    std::shared_ptr<CUntangledThread> m_AC, m_BD;
};

vec2 Near(const vec2& v)
{
    return vec2{std::round(v.x * 1000.0f) / 1000.0f, std::round(v.y * 1000.0f) / 1000.0f};
}
} // namespace

TEST(Untangle, TheCrossingTestCountsTouchingEndsAndOneLineButNeverASharedKnot)
{
    struct SCase
    {
        const char* what;
        vec2 a1, a2, b1, b2;
        bool shareKnot; // the second thread starts at the first thread's knot A
        bool crosses;
    };
    const SCase cases[] = {
        {"an X", {0, 0}, {100, 100}, {100, 0}, {0, 100}, false, true},
        {"side by side", {0, 0}, {100, 0}, {0, 50}, {100, 50}, false, false},
        {"sharing a knot, overlapping along one line", {0, 0}, {100, 0}, {0, 0}, {50, 0}, true, false},
        {"sharing a knot at an angle", {0, 0}, {100, 0}, {0, 0}, {0, 100}, true, false},
        {"distinct knots at one point", {0, 0}, {100, 0}, {100, 0}, {100, 100}, false, true},
        {"parallel on one line, far apart", {0, 0}, {10, 0}, {500, 0}, {600, 0}, false, true},
        {"parallel on two lines", {0, 0}, {100, 100}, {0, 10}, {100, 110}, false, false},
        {"an end on the other's middle", {0, 0}, {100, 0}, {50, 0}, {50, 80}, false, true},
        {"an end just short of the other", {0, 0}, {100, 0}, {50, 1}, {50, 80}, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SUntangle net;
        net.m_A->SetPosition(c.a1);
        net.m_C->SetPosition(c.a2);
        net.m_B->SetPosition(c.b1);
        net.m_D->SetPosition(c.b2);
        if (c.shareKnot)
            net.m_BD->SetKnots(net.m_A, net.m_D);
        net.Start();
        EXPECT_EQ(net.m_AC->Crosses(*net.m_BD), c.crosses);
        EXPECT_EQ(net.m_BD->Crosses(*net.m_AC), c.crosses);
        net.m_Game->UpdateCollisions();
        EXPECT_EQ(net.m_Game->IsSolved(), !c.crosses);
    }
}

TEST(Untangle, AThreadWithAnEndGoneCrossesNothingAndStaysWhereItWas)
{
    SUntangle net;
    net.m_AC->SetKnots(net.m_A, nullptr);
    EXPECT_FALSE(net.m_AC->Crosses(*net.m_BD));
    const vec2 before = net.m_AC->GetPosition();
    net.h->Update(0.1f);
    EXPECT_EQ(net.m_AC->GetPosition(), before);
    net.m_Game->UpdateCollisions();
    EXPECT_TRUE(net.m_Game->IsSolved());
}

TEST(Untangle, AThreadStretchesFromKnotAToKnotBAndShowsItsCollisionTexture)
{
    SUntangle net;
    EditFieldText(*net.m_AC, "Collision texture", "rope_red.png");
    EditFieldText(*net.m_AC, "No collision texture", "rope.png");
    net.h->Update(0.1f);
    EXPECT_EQ(net.m_AC->GetTextureName(), "rope_red.png") << "a fresh thread counts as crossing";
    EXPECT_EQ(net.m_AC->GetPosition(), (vec2{50.0f, 50.0f}));
    EXPECT_NEAR(net.m_AC->GetHeight(), 300.0f * std::sqrt(2.0f), 1e-3f);
    // From the downward axis to (300, 300): a quarter turn less an eighth, negative as it leans right.
    EXPECT_NEAR(net.m_AC->GetRotation(), -0.785398f, 1e-5f);
    EXPECT_NEAR(net.m_AC->GetWidth(), 6.0f, 1e-6f) << "the band keeps its thickness";

    net.Start();
    net.m_D->SetPosition(vec2{300.0f, 60.0f});
    net.m_Game->UpdateCollisions();
    EXPECT_EQ(net.m_AC->GetTextureName(), "rope_red.png") << "the texture changes in the next update";
    net.h->Update(0.1f);
    EXPECT_EQ(net.m_AC->GetTextureName(), "rope.png");
    EXPECT_NEAR(net.m_BD->GetRotation(), vec2::GetAngleTo(vec2{0.0f, 1.0f}, vec2{-50.0f, 10.0f}), 1e-5f);
    EXPECT_GT(net.m_BD->GetRotation(), 0.0f) << "leaning left turns the other way";
}

TEST(Untangle, DraggingAKnotClearFinishesAtTheDragsEndWithItsSounds)
{
    SUntangle net;
    net.Start();
    EXPECT_FALSE(net.m_Game->IsSolved());
    EXPECT_TRUE(net.m_D->GetDragAllowed());
    // Half way the threads still cross: the drag end tests the last pass only.
    net.Drag(*net.m_D, {{60.0f, 300.0f}, {100.0f, 300.0f}});
    EXPECT_EQ(net.Finishes(), 0u);
    EXPECT_EQ(net.m_D->GetPositionAbsolute(), (vec2{100.0f, 300.0f})) << "the minigame moves the knot";
    EXPECT_EQ(JournalLines("play net_grab").size(), 1u);
    EXPECT_EQ(JournalLines("play net_drop").size(), 1u);

    MinigameJournal().clear();
    net.Drag(*net.m_D, {{200.0f, 60.0f}, {320.0f, 70.0f}});
    EXPECT_TRUE(net.m_Game->IsSolved());
    EXPECT_EQ(net.Finishes(), 1u);
    EXPECT_FALSE(net.m_Game->WasSkipped());
    const std::vector<std::string> order = MinigameJournal();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order.front(), "play net_grab");
    for (const auto& knot : {net.m_A, net.m_B, net.m_C, net.m_D})
        EXPECT_FALSE(knot->IsInputEnabled()) << "a solved net takes no more drags";
    EXPECT_EQ(net.m_Game->GetChild(net.m_Game->GetChildCount() - 1), net.m_D) << "a dragged knot is drawn on top";
}

TEST(Untangle, AnUntangledNetWaitsForADragEndAndACancelledDragTestsNothing)
{
    SUntangle net;
    net.m_D->SetPosition(vec2{300.0f, 60.0f});
    net.Start();
    for (int i = 0; i < 10; ++i)
        net.h->Update(0.1f);
    EXPECT_TRUE(net.m_Game->IsSolved());
    EXPECT_EQ(net.Finishes(), 0u) << "no finish at the launch";

    net.Drag(*net.m_D, {{310.0f, 70.0f}}, true);
    EXPECT_EQ(net.Finishes(), 0u);
    EXPECT_TRUE(JournalLines("play net_drop").empty()) << "a cancel plays no drop sound";
    EXPECT_EQ(JournalLines("play net_grab").size(), 1u);

    net.Drag(*net.m_A, {});
    EXPECT_EQ(net.Finishes(), 1u);
}

TEST(Untangle, APointerOutsideTheAreaFreezesTheKnotAndOtherSendersMoveNothing)
{
    SUntangle net;
    net.Start();
    net.Drag(*net.m_D, {{200.0f, 380.0f}, {200.0f, 450.0f}, {-30.0f, 100.0f}, {NAN, 10.0f}});
    EXPECT_EQ(net.m_D->GetPositionAbsolute(), (vec2{200.0f, 380.0f})) << "its last inside position";
    MinigameJournal().clear();

    // A plain 2-D object as an end: its drags reach the handlers, but only a knot moves; its end still
    // runs the solved check.
    auto post = net.h.Make<CMinigameObject>("Post", net.m_Game);
    post->SetPosition(vec2{10.0f, 10.0f});
    SDragGestureEventInfo drag;
    drag.position = vec2{300.0f, 300.0f};
    const SEventCallInfo info{post};
    net.m_Game->KnotDragStart(info, &drag);
    net.m_Game->KnotDragUpdate(info, &drag);
    EXPECT_EQ(post->GetPosition(), (vec2{10.0f, 10.0f}));
    EXPECT_TRUE(JournalLines("play").empty());
    net.m_D->SetPosition(vec2{300.0f, 60.0f});
    net.m_Game->UpdateCollisions();
    net.m_Game->KnotDragEnd(info, &drag);
    EXPECT_TRUE(JournalLines("play net_drop").empty());
    EXPECT_EQ(net.Finishes(), 1u);
}

TEST(Untangle, ASkipGlidesTheKnotsToTheirSolutionsInOneSecondThenFinishes)
{
    SUntangle net;
    net.m_A->SetSolution(vec2{100.0f, 100.0f});
    net.m_D->SetSolution(vec2{300.0f, 100.0f});
    // B and C were never given one: they glide to the parent's origin.
    net.Start();
    net.m_Game->InvokeSkip();
    EXPECT_TRUE(net.m_Game->IsGliding());
    EXPECT_EQ(net.Finishes(), 0u);
    EXPECT_FALSE(net.m_D->IsInputEnabled());
    float remaining = 0.0f;
    EXPECT_TRUE(net.m_Game->IsAnimating(remaining));
    for (int i = 0; i < 5; ++i)
        net.h->Update(0.1f);
    EXPECT_EQ(Near(net.m_A->GetPosition()), (vec2{75.0f, 75.0f})) << "linear: half way after half a second";
    EXPECT_EQ(Near(net.m_D->GetPosition()), (vec2{175.0f, 225.0f}));
    EXPECT_EQ(Near(net.m_B->GetPosition()), (vec2{175.0f, 25.0f}));
    for (int i = 0; i < 4; ++i)
        net.h->Update(0.1f);
    EXPECT_EQ(net.Finishes(), 0u);
    net.h->Update(0.1f);
    EXPECT_EQ(net.Finishes(), 1u);
    EXPECT_TRUE(net.m_Game->WasSkipped());
    EXPECT_FALSE(net.m_Game->IsGliding());
    EXPECT_NEAR(net.m_A->GetPosition().x, 95.0f, 1e-3f) << "the last glide frame's place";
    net.h->Update(0.1f);
    EXPECT_EQ(net.Finishes(), 1u);
}

TEST(Untangle, AFastForwardDuringTheGlidePutsEveryKnotOnItsSolutionAndFinishes)
{
    SUntangle net;
    net.m_A->SetSolution(vec2{100.0f, 100.0f});
    net.m_B->SetSolution(vec2{300.0f, 100.0f});
    net.m_C->SetSolution(vec2{300.0f, 300.0f});
    net.m_D->SetSolution(vec2{100.0f, 300.0f});
    net.Start();
    net.m_Game->InvokeSkip();
    net.h->Update(0.3f);
    net.m_Game->FastForward();
    EXPECT_EQ(net.Finishes(), 1u);
    EXPECT_FALSE(net.m_Game->IsGliding());
    for (const auto& knot : {net.m_A, net.m_B, net.m_C, net.m_D})
        EXPECT_EQ(knot->GetPosition(), knot->GetSolution()) << knot->GetName();
    float remaining = 0.0f;
    EXPECT_FALSE(net.m_Game->IsAnimating(remaining));
}

TEST(Untangle, SetSolutionStoresTheKnotsPositionAndClearsItself)
{
    SUntangle net;
    net.m_B->SetPosition(vec2{123.0f, 45.0f});
    EditFieldText(*net.m_B, "Set solution", "1");
    EXPECT_FALSE(net.m_B->GetSetSolution());
    EXPECT_EQ(net.m_B->GetSolution(), (vec2{123.0f, 45.0f}));
    net.m_B->SetPosition(vec2{1.0f, 2.0f});
    EditFieldText(*net.m_B, "Set solution", "0");
    EXPECT_EQ(net.m_B->GetSolution(), (vec2{123.0f, 45.0f})) << "only setting it stores";
}

TEST(Untangle, ASecondLaunchConnectsNoSecondHandlerAndASavedNetPlaysOn)
{
    SUntangle net;
    net.Start();
    net.m_Game->PauseGame();
    net.Start();
    net.Drag(*net.m_D, {{100.0f, 300.0f}});
    EXPECT_EQ(JournalLines("play net_grab").size(), 1u) << "one handler per drag event";

    const std::string text = SavedText(net.h);
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(text);
    auto game = FindObjectNamed<CUntangleMinigame>(*loaded->m_Hierarchy, "Net");
    auto d = FindObjectNamed<CUntangledKnot>(*loaded->m_Hierarchy, "D");
    ASSERT_TRUE(game && d);
    EXPECT_EQ(d->GetPosition(), (vec2{100.0f, 300.0f})) << "knots keep where they were dragged";
    game->EnterLocation();
    game->LaunchGame();
    MinigameJournal().clear();
    EXPECT_EQ(game->GetThreads().size(), 2u);
    EXPECT_EQ(game->GetKnots().size(), 4u);
    EXPECT_FALSE(game->IsSolved());
    SDragGestureEventInfo drag;
    drag.position = vec2{320.0f, 70.0f};
    d->FireDragStart(drag);
    d->FireDragUpdate(drag);
    d->FireDragEnd(drag);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}
} // namespace Tovra::Test
