// The per-frame animators: fades, turns and walks along straight paths, their start delay, what they do
// when their target goes away, and durations that are not numbers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Counts its advances and the time they carried.
class CCountingForwarder final : public CForwarder
{
public:
    // The delay is handled by the base class, so no target is needed to watch what Step passes on
    // to Advance.
    CCountingForwarder() : CForwarder(nullptr) {}
    void Complete() override {}
    bool IsFinished() const override { return false; }
    void Advance(float frameTime) override
    {
        ++m_Advances;
        m_Time += frameTime;
    }
    int m_Advances = 0;
    float m_Time = 0.0f;
};
} // namespace

TEST(Forwarder, TheStartDelayTakesTheFrameTimeFirst)
{
    struct SCase
    {
        float delay;
        float frame;
        int advances;
        float advanced;
        float delayLeft;
    };
    // The delay is paid out of the frame and only the rest reaches Advance. With 0.3 s of delay a
    // 0.5 s frame advances by 0.2 s; with 0.8 s it advances nothing and leaves 0.3 s for the next
    // frame.
    const SCase cases[] = {
        {0.0f, 0.5f, 1, 0.5f, 0.0f},
        {0.3f, 0.5f, 1, 0.2f, 0.0f},
        {0.8f, 0.5f, 0, 0.0f, 0.3f},
        // The frame ends exactly where the delay does: nothing of it is left to advance by.
        {0.5f, 0.5f, 1, 0.0f, 0.0f},
    };
    for (const SCase& c : cases)
    {
        CCountingForwarder forwarder;
        forwarder.SetDelay(c.delay);
        forwarder.Step(c.frame);
        EXPECT_EQ(forwarder.m_Advances, c.advances) << c.delay;
        EXPECT_NEAR(forwarder.m_Time, c.advanced, 1e-6f) << c.delay;
        EXPECT_NEAR(forwarder.GetDelay(), c.delayLeft, 1e-6f) << c.delay;
    }
}

// ---- CSimpleFader ----------------------------------------------------------------------------------------

TEST(SimpleFader, FadesOutThenHidesTheWidget)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    CSimpleFader fader(widget, false, 0.5f);
    fader.Advance(0.2f);
    // After 0.4 s of 0.5 s the alpha is 1 - 0.8 = 0.2, and the widget stays visible until the fade
    // is over.
    fader.Advance(0.2f);
    EXPECT_NEAR(widget->GetColor().a, 0.2f, 1e-5f);
    EXPECT_TRUE(widget->IsVisible());
    EXPECT_FALSE(fader.IsFinished());
    // The total is now 0.6 s, past the duration. The alpha must stop at exactly zero and not go
    // below it, hence the exact comparison.
    fader.Advance(0.2f);
    EXPECT_EQ(widget->GetColor().a, 0.0f);
    EXPECT_FALSE(widget->IsVisible());
    EXPECT_TRUE(fader.IsFinished());
}

TEST(SimpleFader, AFadeInKeepsTheColourAndRisesToOne)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    widget->SetColor(color{0.2f, 0.4f, 0.6f, 0.9f});
    CSimpleFader fader(widget, true, 2.0f);
    fader.Advance(0.5f);
    // The alpha comes from the elapsed share alone, 0.5 / 2.0 = 0.25. The 0.9 set before the fade
    // does not count, while red, green and blue are kept.
    EXPECT_EQ(widget->GetColor(), (color{0.2f, 0.4f, 0.6f, 0.25f}));
    fader.Complete();
    EXPECT_EQ(widget->GetColor().a, 1.0f);
    EXPECT_TRUE(fader.IsFinished());
}

TEST(SimpleFader, DurationsOfNoTimeOrNoNumberEndAtTheFirstAdvance)
{
    // Dividing by these would give no usable share: an infinite duration would never progress and
    // NaN would stick. All of them are taken as no time, so a single short frame ends the fade and
    // hides the widget.
    for (const float duration : {0.0f, -1.0f, kNaN, kInfinity, -kInfinity})
    {
        SMinigameHierarchy h;
        auto widget = h.Make<CWidget>("Widget");
        CSimpleFader fader(widget, false, duration);
        fader.Advance(0.016f);
        EXPECT_EQ(widget->GetColor().a, 0.0f) << duration;
        EXPECT_FALSE(widget->IsVisible()) << duration;
        EXPECT_TRUE(fader.IsFinished()) << duration;
    }
}

TEST(SimpleFader, CompletesAFadeOutAndFinishesWhenTheTargetGoes)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    CSimpleFader fader(widget, false, 10.0f);
    fader.Complete();
    EXPECT_FALSE(widget->IsVisible());
    // A plain object has an alpha but is no widget, so completing its fade-out clears the alpha
    // and leaves the visibility alone.
    auto other = h.Make<CHierarchyObject2D>("Plain");
    CSimpleFader plain(other, false, 1.0f);
    plain.Complete();
    EXPECT_EQ(other->GetColor().a, 0.0f);
    EXPECT_TRUE(other->IsVisible()) << "only widgets are hidden";
    CSimpleFader orphan(other, true, 10.0f);
    h->DestroyObject(other);
    // The test's own pointer must go as well, or it would keep the object alive. The fader then
    // reports itself finished long before its 10 s, and a late Advance has to do nothing.
    other.reset();
    EXPECT_TRUE(orphan.IsFinished());
    orphan.Advance(1.0f);
}

// ---- CRotator --------------------------------------------------------------------------------------------

TEST(Rotator, TurnsAtConstantSpeedAndLandsExactlyOnTheEnd)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    widget->SetRotation(10.0f);
    // The angle is added to the rotation the target has at the start, so this turn runs from 10 to
    // 100, not to 90.
    CRotator rotator(widget, 90.0f, 1.0f);
    rotator.Advance(0.5f);
    EXPECT_FLOAT_EQ(widget->GetRotationAbsolute(), 55.0f);
    EXPECT_FALSE(rotator.IsFinished());
    // The time adds up to 1.1 s. Speed alone would carry the turn to 109, so the last step has to
    // set the end itself, which the exact comparison checks.
    rotator.Advance(0.6f);
    EXPECT_EQ(widget->GetRotationAbsolute(), 100.0f);
    EXPECT_TRUE(rotator.IsFinished());
    EXPECT_EQ(rotator.GetTarget(), nullptr) << "a finished turn lets its target go";
}

TEST(Rotator, ANegativeTurnFinishesWhenItComesDownToTheEnd)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    CRotator rotator(widget, -45.0f, 1.0f);
    // The end test depends on the direction of the turn. A plain "current is at least the end"
    // would hold here from the start, since 0 is above -45.
    EXPECT_FALSE(rotator.IsFinished());
    rotator.Advance(0.75f);
    EXPECT_FLOAT_EQ(widget->GetRotationAbsolute(), -33.75f);
    rotator.Advance(0.75f);
    EXPECT_EQ(widget->GetRotationAbsolute(), -45.0f);
    EXPECT_TRUE(rotator.IsFinished());
}

TEST(Rotator, TurnsTheAbsoluteRotationUnderARotatedParent)
{
    SMinigameHierarchy h;
    auto parent = h.Make<CWidget>("Parent");
    parent->SetRotation(1.0f);
    auto widget = h.Make<CWidget>("Widget", parent);
    // The turn starts from the absolute 1.0 inherited from the parent and ends at 1.5. Written
    // back as a local rotation that is 0.5; storing the absolute value locally would add the
    // parent's turn twice.
    CRotator rotator(widget, 0.5f, 1.0f);
    rotator.Complete();
    EXPECT_FLOAT_EQ(widget->GetRotationAbsolute(), 1.5f);
    EXPECT_FLOAT_EQ(widget->GetRotation(), 0.5f);
}

TEST(Rotator, DurationsAndAnglesOfNoNumberStillEnd)
{
    struct SCase
    {
        float angle;
        float duration;
        float end;
    };
    const SCase cases[] = {
        // No time at all: 0.01 s, so the first frame lands on the end.
        {1.0f, 0.0f, 1.0f},
        {1.0f, kNaN, 1.0f},
        {1.0f, kInfinity, 1.0f},
        {1.0f, -kInfinity, 1.0f},
        // An angle that is no number turns nothing.
        {kNaN, 1.0f, 0.0f},
        {kInfinity, 1.0f, 0.0f},
        // A speed past the float range still lands on a finite end.
        {1e30f, 1e-30f, 1e30f},
    };
    for (const SCase& c : cases)
    {
        SMinigameHierarchy h;
        auto widget = h.Make<CWidget>("Widget");
        CRotator rotator(widget, c.angle, c.duration);
        // This one frame of 0.016 s must finish every case, even the two whose duration is a valid
        // 1 s but whose angle is no number.
        rotator.Advance(0.016f);
        EXPECT_TRUE(rotator.IsFinished()) << c.angle << " " << c.duration;
        EXPECT_EQ(widget->GetRotationAbsolute(), c.end) << c.angle << " " << c.duration;
    }
}

TEST(Rotator, AGoneTargetFinishesFromTheStart)
{
    SMinigameHierarchy h;
    // A rotator made without a target and one whose target is destroyed later act alike: both are
    // finished at once, and calls on the first must do nothing.
    CRotator never(nullptr, 1.0f, 1.0f);
    EXPECT_TRUE(never.IsFinished());
    never.Advance(1.0f);
    never.Complete();
    auto widget = h.Make<CWidget>("Widget");
    CRotator rotator(widget, 1.0f, 1.0f);
    h->DestroyObject(widget);
    widget.reset();
    EXPECT_TRUE(rotator.IsFinished());
}

// ---- Paths and the walker --------------------------------------------------------------------------------

TEST(LinePath, IsWalkedAtConstantSpeedAndLimitedToItsDuration)
{
    const CLinePath line(2.0f, vec2{30.0f, 40.0f});
    EXPECT_FLOAT_EQ(line.GetLength(), 50.0f);
    EXPECT_FLOAT_EQ(line.GetDuration(), 2.0f);
    EXPECT_NEAR(line.GetPoint(1.0f).x, 15.0f, 1e-5f);
    EXPECT_NEAR(line.GetPoint(1.0f).y, 20.0f, 1e-5f);
    // Times past the duration are cut to it, so asking for 5 s of a 2 s line gives the whole
    // movement and no more.
    EXPECT_EQ(line.GetDisplacement(0.0f, 5.0f), line.GetDisplacement(0.0f, 2.0f));
    // The arguments are two times, not a start and a length. Half a second at 25 units per second
    // is 12.5 units, which along (30, 40) is (7.5, 10).
    EXPECT_NEAR(line.GetDisplacement(1.0f, 1.5f).x, 7.5f, 1e-5f);
    EXPECT_NEAR(line.GetDisplacement(1.0f, 1.5f).y, 10.0f, 1e-5f);

    struct SCase
    {
        float duration;
        vec2 movement;
    };
    // None of these lines moves anything: no length, an infinite speed, or no number.
    const SCase empty[] = {
        {1.0f, vec2{}},
        {0.0f, vec2{10.0f, 0.0f}},
        {kNaN, vec2{10.0f, 0.0f}},
        {kInfinity, vec2{10.0f, 0.0f}},
        {1.0f, vec2{kNaN, 0.0f}},
        {1.0f, vec2{0.0f, -kInfinity}},
    };
    for (const SCase& c : empty)
    {
        const CLinePath line(c.duration, c.movement);
        EXPECT_EQ(line.GetDuration(), 0.0f) << c.duration;
        // An empty line must still answer with finite numbers. Finding a direction by dividing by
        // its zero length would give NaN.
        EXPECT_TRUE(std::isfinite(line.GetPoint(1.0f).x)) << c.duration;
    }
    // A long movement keeps its length where squaring it would overflow.
    EXPECT_FLOAT_EQ(CLinePath(1.0f, vec2{1e30f, 1e30f}).GetDuration(), 1.0f);
}

TEST(PathWalker, WalksOneLineAfterTheOtherAndKnowsWhereItEnds)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    widget->SetPosition(vec2{5.0f, 5.0f});
    CPathWalker walker(widget);
    walker.AddPath(CLinePath(1.0f, vec2{10.0f, 0.0f}));
    walker.AddPath(CLinePath(1.0f, vec2{0.0f, 20.0f}));
    EXPECT_EQ(walker.GetEndPosition(), (vec2{15.0f, 25.0f}));
    // One advance may cross from one line into the next: the first second takes the whole first
    // line to (15, 5), and the other half second goes 10 units up the second.
    walker.Advance(1.5f);
    EXPECT_EQ(widget->GetPositionAbsolute(), (vec2{15.0f, 15.0f}));
    EXPECT_EQ(walker.GetPathCount(), 1u);
    // The walked line is gone from the count, yet the end is unchanged, because it is the current
    // position plus what is still to be walked.
    EXPECT_EQ(walker.GetEndPosition(), (vec2{15.0f, 25.0f}));
    EXPECT_EQ(walker.GetEndLocalPosition(), (vec2{15.0f, 25.0f}));
    EXPECT_FALSE(walker.IsFinished());
    walker.Complete();
    EXPECT_EQ(widget->GetPositionAbsolute(), (vec2{15.0f, 25.0f}));
    EXPECT_TRUE(walker.IsFinished());
}

TEST(PathWalker, MovesByStepsThatAddUpWithOtherMovements)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    CPathWalker walker(widget);
    walker.AddPath(CLinePath(1.0f, vec2{10.0f, 0.0f}));
    walker.Advance(0.5f);
    // The walker adds its displacement for each frame instead of writing a position computed from
    // the start. A move from elsewhere therefore survives: 5 + 5 along x and the 100 along y.
    widget->Move(vec2{0.0f, 100.0f});
    walker.Advance(0.5f);
    EXPECT_EQ(widget->GetPosition(), (vec2{10.0f, 100.0f}));
}

TEST(PathWalker, AStepTooSmallToMatterEndsTheLine)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    CPathWalker walker(widget);
    walker.AddPath(CLinePath(1.0f, vec2{10000.0f, 0.0f}));
    // At 10000 units per second this step moves the widget by 0.5. The line then counts as over,
    // although almost all its time is left, and the widget stays at 0.5 instead of jumping to the
    // end.
    walker.Advance(0.00005f);
    EXPECT_NEAR(widget->GetPosition().x, 0.5f, 1e-4f);
    EXPECT_TRUE(walker.IsFinished());
}

TEST(PathWalker, RefusesEmptyLinesAndWalksOnWithoutItsTarget)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    CPathWalker walker(widget);
    walker.AddPath(CLinePath(0.0f, vec2{10.0f, 0.0f}));
    walker.AddPath(CLinePath(kNaN, vec2{10.0f, 0.0f}));
    walker.AddPath(CLinePath(1.0f, vec2{}));
    // All three lines have a duration of zero and are not taken in, so the walker has nothing to
    // do and is finished before any advance.
    EXPECT_TRUE(walker.IsFinished());
    walker.AddPath(CLinePath(1.0f, vec2{10.0f, 0.0f}));
    h->DestroyObject(widget);
    widget.reset();
    // With the target gone there is no position to start from, and the end comes back as zero
    // instead of the 10 units still queued.
    EXPECT_EQ(walker.GetEndPosition(), (vec2{}));
    walker.Advance(0.5f);
    EXPECT_FALSE(walker.IsFinished()) << "the segments are walked by time, target or not";
    walker.Advance(0.5f);
    EXPECT_TRUE(walker.IsFinished());
}
} // namespace Tovra::Test

namespace Tovra::Test
{
namespace
{
// Ends every animator of its list when it advances, as content that fast-forwards the game from inside a
// fade's "OnHide" would.
class CListEnder final : public CForwarder
{
public:
    explicit CListEnder(CForwarderList& list) : CForwarder(nullptr), m_List(list) {}
    void Complete() override { ++m_Completions; }
    bool IsFinished() const override { return false; }
    // The call empties the list while the list's own Update is still stepping this object, so both
    // the walk over the list and the object running this method must survive it.
    void Advance(float) override { m_List.CompleteAll(); }
    CForwarderList& m_List;
    int m_Completions = 0;
};
} // namespace

TEST(ForwarderList, AnAnimatorThatEmptiesItsListMidWalkEndsTheWalkSafely)
{
    SMinigameHierarchy h;
    auto widget = h.Make<CWidget>("Widget");
    CForwarderList list;
    list.AddPathWalker(widget, CLinePath(1.0f, vec2{10.0f, 0.0f}), 0.0f);
    auto ender = std::make_shared<CListEnder>(list);
    // The ender sits between the two others: the walker has already taken its step when the list
    // is emptied, and the fader has not.
    list.Add(ender);
    std::weak_ptr<CForwarder> watched = ender;
    // The list now holds the only lasting reference, so the weak pointer shows when the ender
    // really dies.
    ender.reset();
    list.AddFader(widget, false, 1.0f, 0.0f);
    // The walker first moves 5 units, then the ender completes everything: the walk jumps to 10
    // and the fade hides the widget without a step of its own. Update must not go on into the
    // emptied list.
    list.Update(0.5f);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(widget->GetPosition().x, 10.0f) << "the walk was completed";
    EXPECT_FALSE(widget->IsVisibleLocal()) << "and the fade after the ender too";
    EXPECT_TRUE(watched.expired()) << "the ender lived until its step was over, not longer";
}
} // namespace Tovra::Test
