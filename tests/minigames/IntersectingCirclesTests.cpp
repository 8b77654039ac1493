// The intersecting circles: where a ring's slots and pieces stand and how they look, taps and drags that
// turn a ring and snap it, the pieces handed over at crossings (and kept when the other ring refuses one),
// hostile speeds, the shuffle and its saved game, the move sound's spacing, finish, skip and reset.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/MinigamesPart1/IntersectingCirclesMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
constexpr float kCirclesPi = 3.1415927f;

// Rings of radius 100 made on the board; by default two rings of four slots whose right and left slots
// touch at (300, 300): ring A's slot 1 is ring B's slot 3. A leaves that crossing to B ("Excluded Pieces"
// 1), so B holds the piece lying there. With the default types one tap on A solves the board.
struct SCircles
{
    SCircles() { h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"}); }

    std::shared_ptr<CCirclesMinigameElement> Ring(const std::string& name, vec2 at, uint32_t pieces, int32_t type,
                                                  std::vector<int32_t> excluded, std::vector<int32_t> starting)
    {
        auto ring = h.Make<CCirclesMinigameElement>(name, m_Game);
        ring->SetPosition(at);
        ring->SetPieceCount(pieces);
        ring->SetPieceType(type);
        ring->SetExcludedSlots(excluded);
        ring->SetStartingTypes(starting);
        m_Rings.push_back(ring);
        return ring;
    }
    void TwoRings(std::vector<int32_t> a = {1, 0, 0, 0}, std::vector<int32_t> b = {1, 1, 1, 0})
    {
        Ring("A", vec2{200.0f, 300.0f}, 4, 0, {1}, a);
        Ring("B", vec2{400.0f, 300.0f}, 4, 1, {}, b);
    }
    void Load(bool randomize = false)
    {
        m_Game->SetRandomizeOnStart(randomize);
        m_Game->SetPieceTextures({"t0.png", "t1.png", "t2.png"});
        m_Game->SetCircles(m_Rings);
        for (const auto& ring : m_Rings)
            ring->OnLoad();
        m_Game->OnLoad();
    }
    void Start()
    {
        m_Game->LaunchGame();
        Frames(1);
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    void Tap(size_t ring, int32_t kind = CLICK_LEFT) { m_Rings[ring]->FireClickEvents(kind, vec2{}); }
    // The type in each local slot of the ring, -1 for an empty one.
    static std::vector<int32_t> Types(const CCirclesMinigameElement& ring)
    {
        std::vector<int32_t> types;
        for (uint32_t i = 0; i < ring.GetPieceCount(); ++i)
        {
            std::shared_ptr<SCirclesPiece> piece = ring.GetPieceAt(i);
            types.push_back(piece ? piece->m_Type : -1);
        }
        return types;
    }
    // The type at each place on screen (slot 0 at the top, clockwise), whatever the ring has turned.
    static std::vector<int32_t> TypesOnScreen(const CCirclesMinigameElement& ring)
    {
        std::vector<int32_t> types(ring.GetPieceCount(), -1);
        const int64_t n = ring.GetPieceCount();
        for (int64_t i = 0; i < n; ++i)
        {
            std::shared_ptr<SCirclesPiece> piece = ring.GetPieceAt(i);
            types[static_cast<size_t>(((i + ring.GetCommittedSteps()) % n + n) % n)] = piece ? piece->m_Type : -1;
        }
        return types;
    }

    SMinigameWorld h;
    std::shared_ptr<CIntersectingCirclesMinigame> m_Game = h.Make<CIntersectingCirclesMinigame>("Window");
    std::vector<std::shared_ptr<CCirclesMinigameElement>> m_Rings;
};

// The drawn rotation of the piece's picture on screen: its image's turn plus its ring's.
float DrawnAngle(const SCirclesPiece& piece, const CCirclesMinigameElement& ring)
{
    matrix4& m = piece.m_Image->GetTransform();
    const float angle = std::atan2(m.m[1], m.m[0]) + ring.GetRotation();
    return std::remainder(angle, 2.0f * kCirclesPi);
}

// A drag of the ring's band round its centre from one angle to another (radians clockwise from the top),
// in small steps, then let go (or cancelled).
void DragRound(CCirclesMinigameElement& ring, float from, float to, bool cancel = false)
{
    const vec2 centre = ring.GetPositionAbsolute();
    const auto at = [&](float angle)
    { return vec2{centre.x + 100.0f * std::sin(angle), centre.y - 100.0f * std::cos(angle)}; };
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = at(from);
    ring.DragStart(drag);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
    {
        drag.position = at(from + (to - from) * static_cast<float>(i) / steps);
        ring.DragUpdate(drag);
    }
    if (cancel)
        ring.DragCancel(drag);
    else
        ring.DragEnd(drag);
}
} // namespace

TEST(IntersectingCircles, SlotsStandClockwiseFromTheTopAndCountShiftedSlotsAsExcluded)
{
    SCircles board;
    auto six = board.Ring("Six", vec2{0.0f, 0.0f}, 6, 0, {}, {});
    auto none = board.Ring("None", vec2{0.0f, 0.0f}, 0, 0, {}, {});
    board.Load();
    six->SetPivot(vec2{10.0f, 20.0f});
    EXPECT_NEAR(six->GetStep(), kCirclesPi / 3.0f, 1e-6f);
    EXPECT_NEAR(six->GetSlotPosition(0).x, 10.0f, 1e-4f);
    EXPECT_NEAR(six->GetSlotPosition(0).y, 20.0f - 100.0f, 1e-4f);
    EXPECT_NEAR(six->GetSlotPosition(1).x, 10.0f + 86.60f, 1e-2f);
    EXPECT_NEAR(six->GetSlotPosition(1).y, 20.0f - 50.0f, 1e-3f);
    EXPECT_NEAR(six->GetSlotPosition(7).x, six->GetSlotPosition(1).x, 1e-4f) << "slots wrap round";
    EXPECT_NEAR(none->GetStep(), 2.0f * kCirclesPi, 1e-6f);
    for (int64_t slot : {0, 1, 5})
    {
        EXPECT_EQ(none->GetSlotPosition(slot).x, 0.0f);
        EXPECT_EQ(none->GetSlotPosition(slot).y, 0.0f);
        EXPECT_EQ(none->GetSlotAngle(slot), 0.0f);
    }
    EXPECT_TRUE(none->GetPieces().empty()) << "no slots, no pieces";

    struct SCase
    {
        std::vector<int32_t> excluded;
        int32_t steps;
        int64_t slot;
        bool expected;
    };
    for (const SCase& c : {SCase{{5}, -1, 0, true}, SCase{{5}, -1, 1, false}, SCase{{2}, 1, 1, true},
                           SCase{{0}, 6, 0, true}, SCase{{3}, -13, 4, true}})
    {
        SCircles shifted;
        auto ring = shifted.Ring("R", vec2{}, 6, 0, c.excluded, {});
        EditFieldText(*ring, "SavedState.Num Steps", std::to_string(c.steps));
        EXPECT_EQ(ring->IsExcludedSlot(c.slot), c.expected) << c.steps << " " << c.slot;
    }
}

TEST(IntersectingCircles, PiecesAreBuiltFromTheSavedStateSizedAndDrawnAndGlow)
{
    SCircles board;
    auto ring = board.Ring("R", vec2{300.0f, 300.0f}, 6, 0, {2}, {0, 1, 2, 0, 1, 9});
    EditFieldText(*ring, "SavedState.Num Steps", "1");
    EditFieldText(*board.m_Game, "Piece Texture.Height", "48");
    board.Load();
    EXPECT_EQ(SCircles::Types(*ring), (std::vector<int32_t>{0, -1, 2, 0, 1, 9})) << "local slot 1 is spatial 2";
    std::shared_ptr<SCirclesPiece> piece = ring->GetPieceAt(0);
    ASSERT_TRUE(piece && piece->m_Image);
    EXPECT_EQ(piece->m_Width, 40.0f) << "width 0: twice the piece radius";
    EXPECT_EQ(piece->m_Height, 48.0f);
    EXPECT_EQ(piece->m_Image->AsImage2D()->GetTextureName(), "t0.png");
    std::shared_ptr<SCirclesPiece> unknown = ring->GetPieceAt(5);
    EXPECT_FALSE(unknown->m_ImageVisible) << "a type without a texture hides its picture";
    EXPECT_FALSE(unknown->m_Image->IsVisible());

    ring->StartHighlight(false);
    EXPECT_TRUE(piece->m_Glow->IsVisible());
    for (float phase : {0.0f, 0.25f, 0.5f, 0.999f})
    {
        const float alpha = SCirclesPiece::GlowAlpha(phase);
        EXPECT_GE(alpha, 0.36f - 1e-6f) << phase;
        EXPECT_LE(alpha, 0.9f + 1e-6f) << phase;
    }
    piece->m_GlowPhase = 0.0f;
    piece->UpdateGlow(0.5f);
    EXPECT_NEAR(piece->m_Glow->GetColor().a, 0.9f, 1e-5f);
    const color gold = piece->m_SecondGlow->GetColor();
    EXPECT_NEAR(gold.r, 0.75f, 1e-6f);
    EXPECT_NEAR(gold.g, 0.66f, 1e-6f);
    EXPECT_NEAR(gold.b, 0.008f, 1e-6f);
    piece->UpdateGlow(0.75f);
    EXPECT_NEAR(piece->m_GlowPhase, 0.25f, 1e-5f) << "the phase keeps its fraction";

    ring->Hide();
    EXPECT_FALSE(piece->m_Image->IsVisible());
    EXPECT_FALSE(piece->m_Glow->IsVisible());
    ring->Show();
    EXPECT_TRUE(piece->m_Image->IsVisible());
    EXPECT_FALSE(unknown->m_Image->IsVisible()) << "shown again only where its flag is set";
}

TEST(IntersectingCircles, APieceMovedToAnotherRingKeepsItsLookOnScreen)
{
    SCircles board;
    board.TwoRings({0, 0, 0, 0}, {1, 1, 1, 1});
    board.Load();
    auto a = board.m_Rings[0];
    auto b = board.m_Rings[1];
    a->SetRotation(kCirclesPi / 2.0f);
    a->LayOutPieces();
    std::shared_ptr<SCirclesPiece> piece = a->GetPieceAt(0);
    const float before = DrawnAngle(*piece, *a);
    b->RemovePiece(b->GetPieceAt(2));
    ASSERT_TRUE(b->AttachPiece(piece, 2));
    a->RemovePiece(piece);
    EXPECT_NEAR(DrawnAngle(*piece, *b), before, 1e-4f);
    EXPECT_EQ(b->GetSlotTypes()[2], 0);
    EXPECT_EQ(a->GetSlotTypes()[0], -1) << "the slot it left is saved empty";
    EXPECT_EQ(piece->m_Image->AsImage2D()->GetTextureName(), "t0.png") << "its picture is the new ring's";
}

TEST(IntersectingCircles, ATapTurnsOneStepInAThirdOfASecondHandsOverTheCrossingAndSolves)
{
    SCircles board;
    board.TwoRings();
    board.Load();
    board.Start();
    auto a = board.m_Rings[0];
    auto b = board.m_Rings[1];
    EXPECT_EQ(SCircles::Types(*b)[3], 0) << "the crossing piece lies on B";
    for (int32_t kind : {CLICK_RIGHT, CLICK_MIDDLE})
    {
        board.Tap(0, kind);
        EXPECT_TRUE(a->IsIdle()) << "right and middle clicks do not turn";
    }
    board.Tap(0);
    EXPECT_TRUE(a->IsTurning());
    EXPECT_EQ(SCircles::Types(*b)[3], -1) << "the turning ring took the crossing piece along";
    board.Tap(1);
    EXPECT_TRUE(b->IsIdle()) << "a second ring waits for the first";
    board.Frames(4);
    EXPECT_TRUE(a->IsTurning()) << "a quarter turn at pi a second takes half a second";
    board.Frames(2);
    EXPECT_FALSE(a->IsTurning());
    EXPECT_FLOAT_EQ(a->GetRotation(), kCirclesPi / 2.0f);
    EXPECT_EQ(SCircles::TypesOnScreen(*a), (std::vector<int32_t>{0, -1, 0, 0}));
    EXPECT_EQ(SCircles::Types(*b)[3], 1) << "the piece arriving at the crossing went to B";
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_FALSE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(a->IsNoInput() && b->IsNoInput()) << "solved rings take no input";
    EXPECT_EQ(board.m_Game->FindElementAt(300.0f, 200.0f), nullptr);

    SCircles six;
    auto ring = six.Ring("Six", vec2{300.0f, 300.0f}, 6, 0, {}, {1, 0, 0, 0, 0, 0});
    six.Load();
    six.Start();
    six.Tap(0);
    six.Frames(3);
    EXPECT_TRUE(ring->IsTurning()) << "60 degrees take a third of a second";
    six.Frames(1);
    EXPECT_FALSE(ring->IsTurning());
    EXPECT_FLOAT_EQ(ring->GetRotation(), kCirclesPi / 3.0f);
}

TEST(IntersectingCircles, AFastForwardMidTurnEndsOnTheStepHandsOverAndChecks)
{
    SCircles board;
    board.TwoRings();
    board.Load();
    board.Start();
    board.Tap(0);
    board.Frames(1);
    board.m_Rings[0]->FastForward();
    EXPECT_FALSE(board.m_Rings[0]->IsTurning());
    EXPECT_EQ(board.m_Rings[0]->GetRotation(), board.m_Rings[0]->GetStep());
    EXPECT_EQ(SCircles::Types(*board.m_Rings[1])[3], 1);
    EXPECT_TRUE(board.m_Game->IsFinished());
}

TEST(IntersectingCircles, HostileSpeedsTurnAtOnce)
{
    for (const char* speed : {"0", "-1", "nan", "inf"})
    {
        SCircles board;
        board.TwoRings();
        EditFieldText(*board.m_Game, "Rotation Speed", speed);
        board.Load();
        board.Start();
        board.Tap(0);
        board.Frames(1);
        EXPECT_FALSE(board.m_Rings[0]->IsTurning()) << speed;
        EXPECT_FLOAT_EQ(board.m_Rings[0]->GetRotation(), kCirclesPi / 2.0f) << speed;
        EXPECT_TRUE(board.m_Game->IsFinished()) << speed;
    }
}

TEST(IntersectingCircles, ADragSnapsToTheNearestStepTheShortWayRound)
{
    struct SCase
    {
        float from;
        float to;
        int32_t steps;
    };
    const float step = kCirclesPi / 2.0f;
    for (const SCase& c : {SCase{0.0f, 0.4f * step, 0}, SCase{0.0f, 0.6f * step, 1}, SCase{0.0f, 0.501f * step, 1},
                           SCase{0.0f, -0.6f * step, -1},
                           SCase{0.0f, 1.6f * step, 2}, SCase{-0.1f, 0.1f, 0}})
    {
        SCircles board;
        auto ring = board.Ring("R", vec2{300.0f, 300.0f}, 4, 0, {}, {});
        board.Load();
        board.Start();
        DragRound(*ring, c.from, c.to);
        EXPECT_TRUE(ring->IsTurning()) << c.to;
        board.Frames(10);
        EXPECT_EQ(ring->GetCommittedSteps(), c.steps) << c.to;
        EXPECT_NEAR(ring->GetRotation(), step * static_cast<float>(c.steps), 1e-5f) << c.to;
        EXPECT_EQ(SCircles::TypesOnScreen(*ring), (std::vector<int32_t>{0, 0, 0, 0}));
    }

    SCircles across;
    auto ring = across.Ring("R", vec2{300.0f, 300.0f}, 4, 0, {}, {});
    across.Load();
    across.Start();
    SDragGestureEventInfo drag;
    drag.position = vec2{300.0f - 10.0f, 200.0f};
    ring->DragStart(drag);
    EXPECT_EQ(drag.layer, -1);
    drag.position = vec2{300.0f + 10.0f, 200.0f};
    ring->DragUpdate(drag);
    EXPECT_NEAR(ring->GetRotation(), 2.0f * std::atan2(10.0f, 100.0f), 1e-4f)
        << "over the top the angle jumps from -pi to pi: the short arc is taken";
    ring->DragCancel(drag);
    EXPECT_FALSE(ring->IsTurning()) << "a cancelled drag snaps at once";
    EXPECT_EQ(ring->GetRotation(), 0.0f);

    ring->SetRotation(0.5f * step);
    ring->SnapToStep(true);
    EXPECT_EQ(ring->GetCommittedSteps(), 1) << "half a step past rounds forward";
    EXPECT_FLOAT_EQ(ring->GetRotation(), step);
}

TEST(IntersectingCircles, OnlyNearRingsWithBigEnoughPiecesCross)
{
    struct SCase
    {
        float distance;
        float pieceRadius;
        bool near;
        size_t crossings;
    };
    for (const SCase& c : {SCase{200.0f, 20.0f, true, 1}, SCase{241.0f, 20.0f, false, 0},
                           SCase{200.0f, 0.1f, true, 0}, SCase{200.0f, 0.11f, true, 1}})
    {
        SCircles board;
        auto a = board.Ring("A", vec2{0.0f, 0.0f}, 4, 0, {}, {});
        auto b = board.Ring("B", vec2{c.distance, 0.0f}, 4, 0, {}, {});
        board.m_Game->SetPieceRadius(c.pieceRadius);
        board.Load();
        EXPECT_EQ(board.m_Game->AreNear(a, b), c.near) << c.distance;
        EXPECT_EQ(board.m_Game->FindJunctions(a).size(), c.crossings) << c.distance << " " << c.pieceRadius;
    }
}

TEST(IntersectingCircles, ATapOnOverlappingBandsGoesToTheNearerCentre)
{
    SCircles board;
    board.Ring("A", vec2{0.0f, 0.0f}, 4, 0, {}, {});
    board.Ring("B", vec2{150.0f, 0.0f}, 4, 0, {}, {});
    board.Load();
    EXPECT_FALSE(board.m_Rings[1]->IsPointInside(80.0f, 40.0f)) << "before the launch the rings let clicks through";
    board.Start();
    EXPECT_EQ(board.m_Game->FindElementAt(80.0f, 40.0f), board.m_Rings[1].get()) << "inside both bands";
    EXPECT_EQ(board.m_Game->FindElementAt(0.0f, -95.0f), board.m_Rings[0].get());
    EXPECT_EQ(board.m_Game->FindElementAt(0.0f, 0.0f), nullptr) << "the middle of a ring is not its band";
    EXPECT_TRUE(board.m_Rings[1]->IsPointInside(80.0f, 40.0f));
    EXPECT_FALSE(board.m_Rings[0]->IsPointInside(80.0f, 40.0f));
}

TEST(IntersectingCircles, ARefusedHandOverKeepsThePieceAndBusyTurnsAreRefusedWithTheirError)
{
    SCircles board;
    board.TwoRings({0, 0, 0, 0}, {1, 1, 1, 1});
    board.m_Rings[0]->SetExcludedSlots({});
    board.Load();
    auto a = board.m_Rings[0];
    auto b = board.m_Rings[1];
    std::shared_ptr<SCirclesPiece> piece = a->GetPieceAt(1);
    ASSERT_TRUE(piece && b->GetPieceAt(3));
    a->SetExcludedSlots({1});
    CCapturedLog log;
    a->GivePiecesAtJunctions();
    EXPECT_EQ(log.Count("Can not attach piece to B. Position 3 already occupied"), 1);
    EXPECT_EQ(a->GetPieceAt(1), piece) << "refused, the piece stays in its slot";
    EXPECT_EQ(a->GetSlotTypes()[1], 0);

    board.Start();
    board.Tap(1);
    a->RotateElement(1, false);
    EXPECT_EQ(log.Count("Intersecting circles minigame. Can not rotate element as another rotation is already "
                        "active"),
              1);
    EXPECT_TRUE(a->IsIdle());
}

TEST(IntersectingCircles, TheShuffleTurnsTheRingsAsDrawnAndASavedGameKeepsIt)
{
    // Three rings of six in a row, each crossing the next twice; each leaves its right-hand crossings to
    // the ring on its right.
    const float spacing = 100.0f * std::sqrt(3.0f);
    auto build = [&](SCircles& board)
    {
        board.Ring("A", vec2{100.0f, 300.0f}, 6, 0, {1, 2}, {});
        board.Ring("B", vec2{100.0f + spacing, 300.0f}, 6, 1, {1, 2}, {});
        board.Ring("C", vec2{100.0f + 2.0f * spacing, 300.0f}, 6, 2, {}, {});
    };
    // The draws the shuffle makes from the same seed: the ring, then its steps, 30 times.
    NiloSrand(1);
    std::vector<int32_t> expected(3, 0);
    size_t previous = 3;
    for (int pass = 0; pass < 30; ++pass)
    {
        size_t index = static_cast<size_t>(NiloRand()) % 3;
        if (index == previous)
            index = (index + 1) % 3;
        EXPECT_NE(index, previous) << pass;
        previous = index;
        expected[index] += static_cast<int32_t>(static_cast<uint32_t>(NiloRand()) % 3u);
    }

    SCircles board;
    build(board);
    NiloSrand(1);
    board.Load(true);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(board.m_Rings[i]->GetCommittedSteps(), expected[i]) << i;
    EXPECT_FALSE(board.m_Game->GetRandomizeOnStart());
    std::vector<std::vector<int32_t>> shuffled;
    for (const auto& ring : board.m_Rings)
        shuffled.push_back(SCircles::Types(*ring));

    EXPECT_EQ(board.m_Game->FindJunctions(board.m_Rings[1]).size(), 4u);

    SCircles lone;
    lone.Ring("One", vec2{300.0f, 300.0f}, 1, 0, {}, {});
    lone.Load(true);
    EXPECT_EQ(lone.m_Rings[0]->GetCommittedSteps(), 0) << "a ring of one piece turns by 0 steps";

    board.Start();
    board.Tap(0);
    board.Frames(5);
    board.m_Game->ResetGame();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(SCircles::Types(*board.m_Rings[i]), shuffled[i]) << "a reset returns to the shuffled start";
        EXPECT_EQ(board.m_Rings[i]->GetCommittedSteps(), expected[i]);
    }

    board.Tap(1);
    board.Frames(5);
    std::vector<std::vector<int32_t>> played;
    for (const auto& ring : board.m_Rings)
        played.push_back(SCircles::Types(*ring));
    const std::string saved = SavedText(board.h);
    NiloSrand(99);
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CIntersectingCirclesMinigame>(*world->m_Hierarchy, "Window");
    ASSERT_TRUE(game);
    EXPECT_FALSE(game->GetRandomizeOnStart());
    const char* names[] = {"A", "B", "C"};
    for (size_t i = 0; i < 3; ++i)
    {
        auto ring = FindObjectNamed<CCirclesMinigameElement>(*world->m_Hierarchy, names[i]);
        ASSERT_TRUE(ring);
        EXPECT_EQ(SCircles::Types(*ring), played[i]) << "loaded as it was played, not shuffled again";
        EXPECT_EQ(ring->GetCommittedSteps(), board.m_Rings[i]->GetCommittedSteps());
        EXPECT_NEAR(ring->GetBaseRotation(), 0.0f, 1e-4f) << "step 0 is where it was";
    }
}

TEST(IntersectingCircles, TheMoveSoundWaitsItsLengthAfterTheLast)
{
    SCircles board;
    board.Ring("R", vec2{300.0f, 300.0f}, 6, 0, {}, {1, 0, 0, 0, 0, 0});
    board.m_Game->SetMoveSound("Turn");
    board.Load();
    board.Start();
    board.Tap(0);
    board.Frames(4);
    EXPECT_TRUE(JournalLines("sound Turn").empty()) << "none within its length of loading";
    board.Frames(10);
    board.Tap(0);
    board.Frames(4);
    EXPECT_EQ(JournalLines("sound Turn").size(), 1u);
    board.Frames(1);
    board.Tap(0);
    board.Frames(4);
    EXPECT_EQ(JournalLines("sound Turn").size(), 1u) << "half a second after the last: no sound";
}

TEST(IntersectingCircles, FinishSkipAndResetBeforeTheLaunchDoNothingAndASkipShowsEveryRingSolved)
{
    SCircles board;
    board.TwoRings();
    board.Load();
    const std::vector<int32_t> start = SCircles::Types(*board.m_Rings[0]);
    board.m_Game->FinishGame();
    board.m_Game->SkipGame();
    board.m_Game->ResetGame();
    board.Tap(0);
    EXPECT_FALSE(board.m_Game->IsFinished());
    EXPECT_TRUE(board.m_Rings[0]->IsIdle()) << "no turn before the launch";
    EXPECT_EQ(SCircles::Types(*board.m_Rings[0]), start);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());

    board.Start();
    board.m_Game->InvokeSkip();
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_TRUE(board.m_Game->WasSkipped());
    EXPECT_EQ(SCircles::Types(*board.m_Rings[0]), (std::vector<int32_t>{0, -1, 0, 0}));
    EXPECT_EQ(SCircles::Types(*board.m_Rings[1]), (std::vector<int32_t>{1, 1, 1, 1})) << "crossings take the colour";
    EXPECT_EQ(board.m_Rings[1]->GetSlotTypes()[3], 1) << "saved solved";
    board.Tap(0);
    EXPECT_TRUE(board.m_Rings[0]->IsIdle());
}

TEST(IntersectingCircles, DamagedFieldsFromADocumentStayFiniteAndTheSkipFinishes)
{
    struct SCase
    {
        const char* field;
        const char* value;
    };
    for (const SCase& c : {SCase{"Number of pieces", "2147483647"}, SCase{"Number of pieces", "0"},
                           SCase{"Circle Radius", "nan"}, SCase{"SavedState.Num Steps", "2147483647"},
                           SCase{"SavedState.Num Steps", "-2147483647"}})
    {
        SCircles board;
        board.TwoRings();
        EditFieldText(*board.m_Rings[0], c.field, c.value);
        EditFieldText(*board.m_Game, "Piece Radius", "nan");
        board.Load();
        board.Start();
        board.Tap(0);
        board.Frames(5);
        EXPECT_LE(board.m_Rings[0]->GetPieceCount(), CCirclesMinigameElement::kMostPieces) << c.field;
        EXPECT_TRUE(std::isfinite(board.m_Rings[0]->GetRotation())) << c.field << " " << c.value;
        for (uint32_t i = 0; i < board.m_Rings[0]->GetPieceCount(); ++i)
            EXPECT_TRUE(std::isfinite(board.m_Rings[0]->GetSlotPosition(i).x)) << c.field;
        board.m_Game->InvokeSkip();
        EXPECT_TRUE(board.m_Game->IsFinished()) << c.field << " " << c.value;
    }
}
} // namespace Tovra::Test
