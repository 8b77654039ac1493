// The ball track: where the ball starts, its speed toward the pointer, a blocked point that holds it, the
// choice at a fork and a turn back, the finishing margin, segments of no length, and a skip that solves only
// its own gears. The gear: timed turns that ignore a second call, the setting's wrap, the order of its
// events, and a solve that ends a running turn first.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/Source/Minigames/Gears/CGearsMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
constexpr float kGearPi = 3.1415927f;

// A track of path points laid out by the test; the ball a panel of the scene, the pointer a mouse moved
// through a real input service.
struct SBallTrack
{
    SBallTrack()
    {
        h.Hear(m_Game, {"OnFinished"});
        m_Game->SetBall(m_Ball);
    }
    std::shared_ptr<CPathpoint> Point(const std::string& name, vec2 at, bool start = false, bool end = false)
    {
        auto point = h.Make<CPathpoint>(name, m_Game);
        point->SetPosition(at);
        if (start)
            EditFieldText(*point, "Start pathpoint", "true");
        if (end)
            EditFieldText(*point, "End pathpoint", "true");
        m_Points.push_back(point);
        return point;
    }
    // The links made two-way, as a load makes them, then the launch.
    void Start()
    {
        for (const auto& point : m_Points)
            point->OnLoad();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Pointer(vec2 at) { rig.MoveTo(at); }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    vec2 Ball() const { return m_Ball->GetPositionAbsolute(); }

    SMinigameWorld h;
    SGestureRig rig{h};
    std::shared_ptr<CGearsMinigame> m_Game = h.Make<CGearsMinigame>("Track");
    std::shared_ptr<CPanel> m_Ball = h.Make<CPanel>("Ball", m_Game);
    std::vector<std::shared_ptr<CPathpoint>> m_Points;
};

size_t Finishes()
{
    return JournalLines("actions OnFinished").size();
}
} // namespace

TEST(GearsTrack, TheBallStartsOnTheFirstGeneratedSegmentTouchingTheStartWhicheverEnd)
{
    SBallTrack track;
    auto a = track.Point("A", {0, 0});
    auto s = track.Point("S", {100, 0}, true);
    auto c = track.Point("C", {100, 100});
    a->LinkTo(s);
    s->LinkTo(c);
    track.Start();
    ASSERT_EQ(track.m_Game->GetSegments().size(), 2u) << "one segment a connected pair";
    const auto current = track.m_Game->GetCurrentSegment();
    ASSERT_TRUE(current);
    EXPECT_EQ(current, track.m_Game->GetSegments()[0]);
    EXPECT_EQ(current->m_B.lock(), s) << "the start is that segment's end B";
    EXPECT_EQ(track.Ball(), (vec2{100, 0}));
}

TEST(GearsTrack, SpeedIsCappedAtTheTopWithThePointerFarAndIsNoneUnderThePointer)
{
    SBallTrack track;
    auto s = track.Point("S", {0, 0}, true);
    auto b = track.Point("B", {1000, 0});
    s->LinkTo(b);
    track.Start();
    track.Pointer({900, 0});
    track.Frames(1, 0.1f);
    EXPECT_FLOAT_EQ(track.m_Game->GetVelocity(), 40.0f) << "400 units/s² for 0.1 s";
    track.Frames(10, 0.1f);
    EXPECT_FLOAT_EQ(track.m_Game->GetVelocity(), CGearsMinigame::kTopSpeed);
    const float x = track.Ball().x;
    // Ten units away: half the top speed at most.
    track.Pointer({x + 10.0f, 0});
    track.Frames(1, 0.01f);
    EXPECT_LE(track.m_Game->GetVelocity(), 75.0f + 1e-3f);
    // The pointer on the ball: the limit is 0 and the ball stays.
    track.Pointer(track.Ball());
    const vec2 before = track.Ball();
    track.Frames(3);
    EXPECT_EQ(track.m_Game->GetVelocity(), 0.0f);
    EXPECT_EQ(track.Ball(), before);
}

TEST(GearsTrack, ABlockedPointHoldsTheBallWithoutEventsUntilUnblocked)
{
    SBallTrack track;
    auto s = track.Point("S", {0, 0}, true);
    auto m = track.Point("M", {50, 0});
    auto e = track.Point("E", {100, 0}, false, true);
    s->LinkTo(m);
    m->LinkTo(e);
    track.h.HearLists(m, {"OnPathpointPassed"});
    m->Block();
    track.Start();
    track.Pointer({100, 0});
    track.Frames(40);
    EXPECT_EQ(track.Ball(), (vec2{50, 0})) << "held at the blocked point";
    EXPECT_TRUE(JournalLines("actions OnPathpointPassed").empty());
    EXPECT_EQ(Finishes(), 0u);
    m->Unblock();
    track.Frames(40);
    EXPECT_EQ(JournalLines("actions OnPathpointPassed").size(), 1u);
    EXPECT_EQ(Finishes(), 1u);
    EXPECT_FALSE(track.m_Game->WasSkipped());
}

TEST(GearsTrack, AtAForkTheBestScoreWinsAndEqualScoresTakeTheLowerConnection)
{
    struct SCase
    {
        const char* name;
        vec2 pointer;
        const char* expected; // the far end of the chosen segment
    };
    const SCase cases[] = {
        {"toward up", {100, -300}, "Up"},
        {"toward down", {100, 300}, "Down"},
        {"straight on ties, the earlier link", {500, 0}, "Up"},
    };
    for (const SCase& c : cases)
    {
        SBallTrack track;
        auto s = track.Point("S", {0, 0}, true);
        auto f = track.Point("F", {100, 0});
        auto up = track.Point("Up", {200, -100});
        auto down = track.Point("Down", {200, 100});
        s->LinkTo(f);
        f->LinkTo(up);
        f->LinkTo(down);
        track.Start();
        track.Pointer({150, 0});
        for (int i = 0; i < 200 && track.m_Game->GetCurrentSegment()->m_A.lock() == s; ++i)
        {
            track.Frames(1);
            if (track.Ball().x >= 95.0f)
                track.Pointer(c.pointer);
        }
        const auto current = track.m_Game->GetCurrentSegment();
        const auto far = current->m_A.lock() == f ? current->m_B.lock() : current->m_A.lock();
        EXPECT_EQ(far->GetName(), c.expected) << c.name;
    }
}

TEST(GearsTrack, WithThePointerBehindTheBallTurnsBackAtAPoint)
{
    SBallTrack track;
    auto s = track.Point("S", {0, 0}, true);
    auto f = track.Point("F", {100, 0});
    auto n = track.Point("N", {200, 0});
    s->LinkTo(f);
    f->LinkTo(n);
    track.Start();
    // The ball arrives at F at speed while the pointer lies behind it.
    track.m_Ball->SetPositionAbsolute({100, 0});
    track.m_Game->SetVelocity(150.0f);
    track.Pointer({-200, 0});
    track.Frames(1);
    EXPECT_EQ(track.m_Game->GetCurrentSegment(), track.m_Game->GetSegments()[0]) << "the segment it came from";
    EXPECT_EQ(track.m_Game->GetVelocity(), 0.0f);
    track.Frames(5);
    EXPECT_LT(track.Ball().x, 99.0f) << "it heads back toward the pointer";
    EXPECT_LT(track.m_Game->GetVelocity(), 0.0f);
}

TEST(GearsTrack, TheFinishingMarginIsStrict)
{
    for (const auto& [x, finishes] : {std::pair{950.0f, false}, std::pair{951.0f, true}})
    {
        SBallTrack track;
        auto s = track.Point("S", {0, 0}, true);
        auto e = track.Point("E", {1000, 0}, false, true);
        s->LinkTo(e);
        track.Start();
        track.m_Ball->SetPositionAbsolute({x, 0});
        track.Pointer({x, 0});
        track.Frames(2);
        EXPECT_EQ(Finishes(), finishes ? 1u : 0u) << x;
    }
}

TEST(GearsTrack, ASegmentOfNoLengthProjectsToItsStartAndIsLeftAtOnce)
{
    SBallTrack track;
    auto s = track.Point("S", {40, 40}, true);
    auto same = track.Point("Same", {40, 40});
    auto e = track.Point("E", {140, 40}, false, true);
    s->LinkTo(same);
    same->LinkTo(e);
    track.Start();
    EXPECT_EQ(CGearsMinigame::ProjectOnSegment({90, 7}, *track.m_Game->GetSegments()[0]), 0.0f);
    track.Pointer({140, 40});
    track.Frames(60);
    EXPECT_TRUE(std::isfinite(track.Ball().x) && std::isfinite(track.Ball().y));
    EXPECT_EQ(Finishes(), 1u) << "the ball went on over the point pair to the end";
}

TEST(GearsTrack, SkipSolvesOnlyItsOwnGearsAndPutsTheBallOnTheEnd)
{
    SBallTrack track;
    auto s = track.Point("S", {0, 0}, true);
    auto e = track.Point("E", {300, 0}, false, true);
    s->LinkTo(e);
    auto own = track.h.Make<CGear>("Own", track.m_Game);
    auto outside = track.h.Make<CGear>("Outside");
    for (const auto& gear : {own, outside})
    {
        gear->SetSolutions(90, 0);
        gear->SetSetting(180);
    }
    track.Start();
    track.m_Game->InvokeSkip();
    EXPECT_EQ(own->GetSetting(), 90);
    EXPECT_EQ(outside->GetSetting(), 180);
    EXPECT_EQ(track.Ball(), (vec2{300, 0}));
    EXPECT_EQ(Finishes(), 1u);
    EXPECT_TRUE(track.m_Game->WasSkipped());
}

// ---- The gear ----------------------------------------------------------------------------------------

namespace
{
struct SGear
{
    SGear() { h.HearLists(m_Gear, {CGear::kSolvedEvent, CGear::kNotSolvedEvent}); }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            m_Gear->Update(seconds);
    }
    SMinigameWorld h;
    std::shared_ptr<CGear> m_Gear = h.Make<CGear>("Gear");
};
} // namespace

TEST(Gear, ATurnIsLinearOverHalfASecondBlocksItsPointAndIgnoresASecondCall)
{
    SGear gear;
    auto point = gear.h.Make<CPathpoint>("Point");
    gear.m_Gear->SetPathpointToBlock(point);
    gear.m_Gear->RotateRight90();
    gear.m_Gear->RotateLeft45();
    EXPECT_EQ(gear.m_Gear->GetSetting(), 270) << "the second call changed nothing";
    EXPECT_TRUE(point->IsBlocked());
    gear.Frames(5);
    EXPECT_NEAR(gear.m_Gear->GetRotation(), kGearPi / 4.0f, 1e-5f) << "half way after 0.25 s";
    float remaining = 0.0f;
    EXPECT_TRUE(gear.m_Gear->IsAnimating(remaining));
    gear.Frames(6);
    EXPECT_FALSE(gear.m_Gear->IsTurning());
    EXPECT_FALSE(point->IsBlocked());
    EXPECT_NEAR(gear.m_Gear->GetRotation(), kGearPi / 2.0f, 1e-5f);
}

TEST(Gear, FourQuarterTurnsComeBackAndEveryTurnRunsNotSolvedFirst)
{
    for (bool left : {true, false})
    {
        SGear gear;
        gear.m_Gear->SetSolutions(90, 0);
        std::vector<int32_t> settings;
        for (int i = 0; i < 4; ++i)
        {
            left ? gear.m_Gear->RotateLeft90() : gear.m_Gear->RotateRight90();
            settings.push_back(gear.m_Gear->GetSetting());
            gear.Frames(11);
        }
        EXPECT_EQ(settings, left ? (std::vector<int32_t>{90, 180, 270, 0}) : (std::vector<int32_t>{270, 180, 90, 0}));
        EXPECT_NEAR(gear.m_Gear->GetRotation(), left ? -2.0f * kGearPi : 2.0f * kGearPi, 1e-4f);
        // "Solution 2" left at 0 makes 0 a solution too.
        const std::vector<std::string> expected =
            left ? std::vector<std::string>{"On not solved", "On solved", "On not solved", "On not solved",
                                            "On not solved", "On not solved", "On not solved", "On solved"}
                 : std::vector<std::string>{"On not solved", "On not solved", "On not solved", "On not solved",
                                            "On not solved", "On solved", "On not solved", "On solved"};
        std::vector<std::string> heard;
        for (const std::string& line : JournalLines("actions "))
            heard.push_back(line.substr(8));
        EXPECT_EQ(heard, expected) << (left ? "left" : "right");
    }
}

TEST(Gear, ASettingTypedOutsideTheCircleIsCorrectedByOneTurnAtATime)
{
    SGear gear;
    gear.m_Gear->SetSetting(800);
    gear.m_Gear->RotateLeft90();
    EXPECT_EQ(gear.m_Gear->GetSetting(), 530);
    gear.m_Gear->FastForward();
    gear.m_Gear->SetSetting(-400);
    gear.m_Gear->RotateRight45();
    EXPECT_EQ(gear.m_Gear->GetSetting(), -85);
    gear.m_Gear->FastForward();
    // At the ends of the number range the setting stays a number, and the solve's turn a finite angle.
    gear.m_Gear->SetSetting(INT32_MAX);
    gear.m_Gear->RotateLeft90();
    EXPECT_EQ(gear.m_Gear->GetSetting(), INT32_MAX - 360);
    gear.m_Gear->FastForward();
    gear.m_Gear->SetSolutions(INT32_MIN, 0);
    gear.m_Gear->Solve();
    EXPECT_TRUE(std::isfinite(gear.m_Gear->GetRotation()));
    EXPECT_EQ(gear.m_Gear->GetSetting(), INT32_MIN);
}

TEST(Gear, SolveTurnsTheShortWayItIsToldAndEndsARunningTurnFirst)
{
    {
        SGear gear;
        gear.m_Gear->SetSolutions(90, 0);
        gear.m_Gear->SetSetting(270);
        gear.m_Gear->Solve();
        EXPECT_NEAR(gear.m_Gear->GetRotation(), -kGearPi, 1e-5f);
        EXPECT_EQ(gear.m_Gear->GetSetting(), 90);
        EXPECT_EQ(JournalLines("actions "), (std::vector<std::string>{"actions On solved"}));
    }
    {
        SGear gear;
        auto point = gear.h.Make<CPathpoint>("Point");
        gear.m_Gear->SetPathpointToBlock(point);
        gear.m_Gear->SetSolutions(0, 0);
        gear.m_Gear->RotateLeft90(); // setting 90, the angle on its way to -pi/2
        gear.Frames(3);
        MinigameJournal().clear();
        gear.m_Gear->Solve();
        EXPECT_FALSE(gear.m_Gear->IsTurning());
        EXPECT_FALSE(point->IsBlocked());
        gear.Frames(20);
        EXPECT_NEAR(gear.m_Gear->GetRotation(), -kGearPi, 1e-5f) << "the turn's end, then back by 90 degrees";
        EXPECT_EQ(gear.m_Gear->GetSetting(), 0);
        EXPECT_EQ(JournalLines("actions "), (std::vector<std::string>{"actions On solved"}))
            << "no late not-solved from the turn";
    }
}
} // namespace Tovra::Test
