// The swap-elements ring: slices built from the count, the choosing rule and its colours, the shuffle that
// never starts solved, a solve by the player's choices, the skip, taps outside and right clicks, the hit
// test's slanted edges, drags that exchange neighbours, a saved board, and missing slices.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/SwapElements/CSwapElements.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// A ring whose third slice the hierarchy cannot make.
class CSwapElementsWithHole : public CSwapElements
{
    TV_RTTI_CLASS(CSwapElementsWithHole, CSwapElements)

public:
    std::shared_ptr<CSwapElementsObject> CreateElement() override
    {
        return ++m_Made == 3 ? nullptr : CSwapElements::CreateElement();
    }
    int m_Made = 0;
};
TV_RTTI_IMPLEMENT(CSwapElementsWithHole, 0)
bool CSwapElementsWithHole::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
constexpr float kSwapPi = 3.14159265f;

bool SameSliceColor(const color& a, const color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A 200 x 200 ring of six slices at (400, 300), shuffled as the count of passes says.
template <class TGame = CSwapElements>
struct SSwapElementsT
{
    explicit SSwapElementsT(const char* passes = "0", const char* count = "6")
    {
        h.Hear(m_Game, {"OnFinished", "OnSelect", "OnDeselect", "OnSwap"});
        m_Game->SetPosition({400.0f, 300.0f});
        m_Game->SetWidth(200.0f);
        m_Game->SetHeight(200.0f);
        EditFieldText(*m_Game, "Randomize Iterations", passes);
        EditFieldText(*m_Game, "Number Of Objects", count);
        EditFieldText(*m_Game, "Tile Swap Sound", "swap");
    }
    void Start()
    {
        m_Game->EnterLocation();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    std::shared_ptr<CSwapElementsObject> InSlot(int32_t slot) const
    {
        for (const auto& entry : m_Game->GetObjects())
            if (auto slice = entry.lock(); slice && slice->GetCurSlot() == slot)
                return slice;
        return nullptr;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            h->Update(0.1f);
    }

    SMinigameWorld h;
    std::shared_ptr<TGame> m_Game = h.Make<TGame>("Medallion");
};
using SSwapElements = SSwapElementsT<>;

// The pointer at that angle of sweep from straight above the ring's centre.
vec2 SweepAroundRing(const vec2& centre, float radians)
{
    return centre + vec2{50.0f * std::sin(radians), -50.0f * std::cos(radians)};
}
} // namespace

TEST(SwapElements, TooFewObjectsBuildThreeSlicesOfAThirdEach)
{
    for (const char* count : {"0", "1", "2", "-5"})
    {
        SSwapElements ring("0", count);
        ring.Start();
        ASSERT_EQ(ring.m_Game->GetObjects().size(), 3u) << count;
        EXPECT_EQ(ring.m_Game->GetObjectIds(), (std::vector<int32_t>{0, 1, 2})) << count;
        auto slice = ring.m_Game->GetObject(1);
        ASSERT_NE(slice, nullptr);
        // Radius 100; corner 1 lies below the slice's box at (0.866 R, 1.5 R).
        EXPECT_FLOAT_EQ(slice->GetWidth(), 100.0f);
        EXPECT_NEAR(slice->GetPoint(1).x, 86.6025f, 1e-3f) << count;
        EXPECT_NEAR(slice->GetPoint(1).y, 150.0f, 1e-3f) << count;
        EXPECT_NEAR(slice->GetDestRotation(), 2.0f * kSwapPi / 3.0f, 1e-5f);
        EXPECT_EQ(ring.m_Game->RingDistance(0, 2), 1);
    }
}

TEST(SwapElements, ChoosingLightsTheSlicesWithinTheSwapDistance)
{
    SSwapElements ring;
    ring.Start();
    const color white{1.0f, 1.0f, 1.0f, 1.0f};
    ring.m_Game->OnElementChosen(ring.InSlot(0), {});
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnSelect"}));
    EXPECT_TRUE(SameSliceColor(ring.InSlot(0)->GetDefaultColor(), ring.m_Game->GetSelectedColor()));
    for (int32_t slot = 1; slot < 6; ++slot)
    {
        const bool lit = slot == 1 || slot == 5;
        EXPECT_TRUE(SameSliceColor(ring.InSlot(slot)->GetDefaultColor(), lit ? ring.m_Game->GetAvailableColor() : white))
            << slot;
    }
    // Slot 3 is too far: the selection goes, nothing moves.
    ring.m_Game->OnElementChosen(ring.InSlot(3), {});
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnSelect", "actions OnDeselect"}));
    EXPECT_EQ(ring.m_Game->GetSelectedElement(), nullptr);
    EXPECT_EQ(ring.m_Game->GetObject(3)->GetCurSlot(), 3);
    for (int32_t slot = 0; slot < 6; ++slot)
        EXPECT_TRUE(SameSliceColor(ring.InSlot(slot)->GetDefaultColor(), white)) << slot;
    // Choosing the selected slice again deselects too; with nothing selected an empty choice does nothing.
    ring.m_Game->OnElementChosen(ring.InSlot(2), {});
    ring.m_Game->OnElementChosen(ring.InSlot(2), {});
    ring.m_Game->OnElementChosen(nullptr, {});
    EXPECT_EQ(JournalLines("actions OnDeselect").size(), 2u);
    EXPECT_TRUE(JournalLines("actions OnSwap").empty());
}

TEST(SwapElements, NoShuffleStillTriesFifteenTimesAndTheFirstUpdateSolves)
{
    SSwapElements ring("0");
    ring.Start();
    EXPECT_EQ(ring.m_Game->GetReshuffleCount(), 15u);
    EXPECT_TRUE(ring.m_Game->IsBoardInitialized());
    ring.h->Update(0.01f);
    EXPECT_TRUE(ring.m_Game->IsFinished());
    EXPECT_TRUE(ring.m_Game->IsBoardFinished());
    // The class fires "OnFinished" itself and the core once more.
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 2u);
}

TEST(SwapElements, APlayerSolvesByChoosingTheSwappedPair)
{
    for (int32_t seed = 1; seed <= 5; ++seed)
    {
        NiloSrand(static_cast<uint32_t>(seed));
        SSwapElements ring("1");
        ring.Start();
        ASSERT_FALSE(ring.m_Game->IsSolved()) << seed;
        EXPECT_EQ(ring.m_Game->GetReshuffleCount(), 0u);
        // One pass exchanged two neighbours; choosing both puts them back.
        std::vector<std::shared_ptr<CSwapElementsObject>> away;
        for (int32_t i = 0; i < 6; ++i)
            if (ring.m_Game->GetObject(i)->GetCurSlot() != i)
                away.push_back(ring.m_Game->GetObject(i));
        ASSERT_EQ(away.size(), 2u) << seed;
        EXPECT_EQ(ring.m_Game->GetObjectIds()[static_cast<size_t>(away[0]->GetAssignedSlot())], away[0]->GetCurSlot());
        ring.m_Game->OnElementChosen(away[0], {});
        ring.m_Game->OnElementChosen(away[1], {});
        EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnSelect", "actions OnSwap"})) << seed;
        EXPECT_EQ(JournalLines("sound swap").size(), 1u);
        EXPECT_FALSE(ring.m_Game->IsFinished());
        // The slices turn a slot (60 degrees) at a quarter turn a second: about 1.3 s.
        ring.Frames(12);
        EXPECT_FALSE(ring.m_Game->IsFinished()) << seed;
        ring.Frames(10);
        EXPECT_TRUE(ring.m_Game->IsFinished()) << seed;
        EXPECT_FALSE(ring.m_Game->WasSkipped());
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 2u);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_NEAR(std::remainder(ring.m_Game->GetObject(i)->GetRotation() - i * kSwapPi / 3.0f, 2.0f * kSwapPi),
                        0.0f, 1e-4f);
    }
}

TEST(SwapElements, TheSkipShowsThePictureAndFinishesInTheSkip)
{
    NiloSrand(3);
    SSwapElements ring("20");
    ring.Start();
    ASSERT_FALSE(ring.m_Game->IsSolved());
    ring.m_Game->OnElementChosen(ring.InSlot(0), {});
    ring.m_Game->InvokeSkip();
    EXPECT_TRUE(ring.m_Game->IsFinished());
    EXPECT_TRUE(ring.m_Game->WasSkipped());
    EXPECT_TRUE(ring.m_Game->IsSolved());
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_NEAR(ring.m_Game->GetObject(i)->GetRotation(), i * kSwapPi / 3.0f, 1e-4f);
    // The saved record of each slice's slot says the same: a skipped board read back is the solved one.
    EXPECT_EQ(ring.m_Game->GetObjectIds(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    // Once finished the slices want no gesture at all.
    std::set<int32_t> gestures;
    ring.InSlot(0)->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
    // Choices after the finish change nothing.
    MinigameJournal().clear();
    ring.m_Game->OnElementChosen(ring.InSlot(1), {});
    EXPECT_TRUE(JournalLines("actions OnSelect").empty());
}

TEST(SwapElements, TapsOutsideAndRightClicksCancelTheSelection)
{
    SSwapElements ring;
    ring.Start();
    auto first = ring.InSlot(0);
    // Without touch input a slice takes taps only, never drags.
    std::set<int32_t> gestures;
    first->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures, (std::set<int32_t>{GESTURE_TAP}));
    first->FireClickEvents(CLICK_LEFT, {});
    EXPECT_EQ(ring.m_Game->GetSelectedElement(), first);
    // A right click on another slice cancels rather than exchanges.
    ring.InSlot(1)->FireClickEvents(CLICK_RIGHT, {});
    EXPECT_EQ(ring.m_Game->GetSelectedElement(), nullptr);
    EXPECT_EQ(ring.InSlot(1)->GetAssignedSlot(), 1);
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnSelect", "actions OnDeselect"}));
    // A tap far outside the ring cancels; one with a modifier, or one on a slice, does not.
    first->FireClickEvents(CLICK_LEFT, {});
    ring.m_Game->OnListenerTap(nullptr, {10.0f, 10.0f}, 1, 4);
    EXPECT_EQ(ring.m_Game->GetSelectedElement(), first);
    const vec2 inside = first->LocalToWorld({20.0f, 80.0f}, true);
    ring.m_Game->OnListenerTouch(nullptr, inside);
    EXPECT_EQ(ring.m_Game->GetSelectedElement(), first);
    ring.m_Game->OnListenerTap(nullptr, {10.0f, 10.0f}, 1, 0);
    EXPECT_EQ(ring.m_Game->GetSelectedElement(), nullptr);
    EXPECT_EQ(JournalLines("actions OnDeselect").size(), 2u);
}

TEST(SwapElements, TheHitTestLeavesOutPointsNearTheSlantedEdges)
{
    SSwapElements ring;
    ring.Start();
    auto slice = ring.InSlot(2);
    const vec2 p1 = slice->GetPoint(1);
    const vec2 p2 = slice->GetPoint(2);
    // The inward unit normal of the edge from corner 2 to corner 1, and that edge's midpoint.
    const vec2 edge = p1 - p2;
    const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
    const vec2 inward{edge.y / length, -edge.x / length};
    const vec2 middle = (p1 + p2) * 0.5f;
    struct SCase
    {
        float m_Depth;
        bool m_Inside;
    };
    for (const SCase& c : {SCase{0.005f, false}, SCase{-0.005f, false}, SCase{0.05f, true}, SCase{-1.0f, false}})
    {
        const vec2 world = slice->LocalToWorld(middle + inward * c.m_Depth, true);
        EXPECT_EQ(slice->IsPointInside(world.x, world.y), c.m_Inside) << c.m_Depth;
    }
    // The outer edge from corner 1 to corner 0 likewise, seen from its inner side.
    const vec2 outer = slice->GetPoint(0) - p1;
    const float outerLength = std::sqrt(outer.x * outer.x + outer.y * outer.y);
    const vec2 outerInward{outer.y / outerLength, -outer.x / outerLength};
    const vec2 outerMiddle = (slice->GetPoint(0) + p1) * 0.5f;
    for (const SCase& c : {SCase{0.008f, false}, SCase{0.2f, true}})
    {
        const vec2 world = slice->LocalToWorld(outerMiddle + outerInward * c.m_Depth, true);
        EXPECT_EQ(slice->IsPointInside(world.x, world.y), c.m_Inside) << c.m_Depth;
    }
}

TEST(SwapElements, ADragExchangesWithTheNeighbourOnceWithinAFractionOfASlice)
{
    SSwapElements ring;
    ring.Start();
    auto dragged = ring.InSlot(0);
    auto neighbour = ring.InSlot(1);
    // Another slice selected first: the drag's start deselects it, then selects the dragged one.
    ring.m_Game->OnElementChosen(ring.InSlot(3), {});
    const vec2 centre = dragged->GetPositionAbsolute();
    SDragGestureEventInfo gesture;
    gesture.position = SweepAroundRing(centre, 0.0f);
    dragged->DragStart(gesture);
    EXPECT_EQ(gesture.value, -1);
    EXPECT_TRUE(dragged->IsDragging());
    EXPECT_EQ(dragged->GetLayer(), CSwapElementsObject::kDraggedLayer);
    // (2 pi / 6) / 2.2 is about 27.27 degrees short of the neighbour's 60.
    const float degree = kSwapPi / 180.0f;
    gesture.position = SweepAroundRing(centre, 32.5f * degree);
    dragged->DragUpdate(gesture);
    EXPECT_NEAR(dragged->GetRotation(), 32.5f * degree, 1e-4f);
    EXPECT_EQ(dragged->GetCurSlot(), 0);
    EXPECT_FALSE(ring.m_Game->IsSolved());
    gesture.position = SweepAroundRing(centre, 33.0f * degree);
    dragged->DragUpdate(gesture);
    EXPECT_EQ(dragged->GetCurSlot(), 1);
    EXPECT_EQ(neighbour->GetCurSlot(), 0);
    EXPECT_NEAR(neighbour->GetDestRotation(), 0.0f, 1e-5f);
    EXPECT_NEAR(dragged->GetRotation(), 33.0f * degree, 1e-4f);
    EXPECT_EQ(JournalLines("sound swap").size(), 1u);
    dragged->DragEnd(gesture);
    EXPECT_NEAR(dragged->GetDestRotation(), 60.0f * degree, 1e-4f);
    EXPECT_EQ(JournalLines("actions"),
              (std::vector<std::string>{"actions OnSelect", "actions OnDeselect", "actions OnSelect",
                                        "actions OnDeselect"}));
    EXPECT_TRUE(JournalLines("actions OnSwap").empty());
    // A cancelled drag turns back at once.
    gesture.position = SweepAroundRing(centre, 60.0f * degree);
    dragged->DragStart(gesture);
    gesture.position = SweepAroundRing(centre, 70.0f * degree);
    dragged->DragUpdate(gesture);
    dragged->DragCancel(gesture);
    EXPECT_NEAR(dragged->GetRotation(), 60.0f * degree, 1e-4f);
    EXPECT_EQ(dragged->GetLayer(), CSwapElementsObject::kRestLayer);
}

TEST(SwapElements, ASavedBoardComesBackAtItsSlotsWithoutANewShuffle)
{
    std::string saved;
    std::vector<int32_t> slots;
    {
        NiloSrand(7);
        SSwapElements ring("12");
        ring.Start();
        for (int32_t i = 0; i < 6; ++i)
            slots.push_back(ring.m_Game->GetObject(i)->GetCurSlot());
        saved = SavedText(ring.h);
    }
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(saved);
    auto game = FindObjectNamed<CSwapElements>(*loaded->m_Hierarchy, "Medallion");
    ASSERT_NE(game, nullptr);
    NiloSrand(99);
    game->EnterLocation();
    game->LaunchGame();
    ASSERT_EQ(game->GetObjects().size(), 6u);
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(game->GetObject(i)->GetCurSlot(), slots[static_cast<size_t>(i)]) << i;
        EXPECT_NEAR(game->GetObject(i)->GetRotation(), slots[static_cast<size_t>(i)] * kSwapPi / 3.0f, 1e-4f);
        EXPECT_EQ(game->GetObjectIds()[static_cast<size_t>(i)], slots[static_cast<size_t>(i)]);
    }
    EXPECT_FALSE(game->IsBoardFinished());
    game->InvokeSkip();
    EXPECT_TRUE(game->IsBoardFinished());
    // Both "Finished" values, the class's and the core's, come back from a save.
    std::unique_ptr<SMinigameWorld> again = LoadedWorld(SavedText(*loaded));
    auto reloaded = FindObjectNamed<CSwapElements>(*again->m_Hierarchy, "Medallion");
    ASSERT_NE(reloaded, nullptr);
    EXPECT_TRUE(reloaded->IsBoardFinished());
    EXPECT_TRUE(reloaded->IsFinished());
}

TEST(SwapElements, MissingSlicesAreSkippedWarnedOnceAndNeverSolve)
{
    {
        CCapturedLog log;
        SSwapElementsT<CSwapElementsWithHole> ring("0");
        ring.Start();
        ASSERT_EQ(ring.m_Game->GetObjects().size(), 6u);
        EXPECT_EQ(ring.m_Game->GetObject(2), nullptr);
        EXPECT_EQ(log.Count("Swap elements minigame Medallion misses slices"), 1);
        ring.Frames(3);
        EXPECT_FALSE(ring.m_Game->IsFinished());
        // The player's choices still work on the slices there are.
        ring.m_Game->OnElementChosen(ring.m_Game->GetObject(0), {});
        EXPECT_EQ(JournalLines("actions OnSelect").size(), 1u);
        ring.m_Game->InvokeSkip();
        EXPECT_TRUE(ring.m_Game->IsFinished());
    }
    {
        // A saved board of six slices read with a count of eight.
        SSwapElements ring("0");
        ring.Start();
        CCapturedLog log;
        EditFieldText(*ring.m_Game, "Number Of Objects", "8");
        ring.m_Game->EnterLocation();
        ring.m_Game->EnterLocation();
        EXPECT_EQ(log.Count("Swap elements minigame Medallion misses slices"), 1);
        ring.Frames(3);
        EXPECT_FALSE(ring.m_Game->IsFinished());
    }
}

TEST(SwapElements, DamagedSpeedsStillBringTheSlicesHome)
{
    for (const char* speed : {"nan", "0", "-1", "1e30", "inf"})
    {
        NiloSrand(5);
        SSwapElements ring("1");
        EditFieldText(*ring.m_Game, "Tile Rotation Speed", speed);
        EditFieldText(*ring.m_Game, "Tile Move Speed", speed);
        ring.Start();
        std::vector<std::shared_ptr<CSwapElementsObject>> away;
        for (int32_t i = 0; i < 6; ++i)
            if (ring.m_Game->GetObject(i)->GetCurSlot() != i)
                away.push_back(ring.m_Game->GetObject(i));
        ASSERT_EQ(away.size(), 2u);
        ring.m_Game->OnElementChosen(away[0], {});
        ring.m_Game->OnElementChosen(away[1], {});
        ring.Frames(40);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_TRUE(std::isfinite(ring.m_Game->GetObject(i)->GetRotation())) << speed;
        // A speed that is no positive number arrives at once.
        EXPECT_TRUE(ring.m_Game->IsFinished()) << speed;
        EXPECT_FALSE(ring.m_Game->WasSkipped());
    }
}
} // namespace Tovra::Test

namespace Tovra::Test
{
TEST(SwapElements, ResetIsTheCoresMessageAndLeavesTheRingAsItIs)
{
    NiloSrand(2);
    SSwapElements ring("9");
    ring.Start();
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < 6; ++i)
        slots.push_back(ring.m_Game->GetObject(i)->GetCurSlot());
    CCapturedLog log;
    ring.m_Game->ResetGame();
    EXPECT_TRUE(log.Has("Reset function not implemented"));
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(ring.m_Game->GetObject(i)->GetCurSlot(), slots[static_cast<size_t>(i)]);
}
} // namespace Tovra::Test
