// The rings: the partners description, turning by the pointer round the pivot and across the far side,
// partners following, clicks by a step, the automatic turn within the tolerance and the finish, the
// wobble and the path hints, the reshuffle and its sets, the two ways of solving at once, and a saved
// game's rings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/InteractiveObjects/CInteractiveRingsContainer.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
using CRings = CInteractiveRingsContainer;
using SPartnerEntry = CRings::SPartnerEntry;

// Factor from degrees to radians, the unit of SetRotation and GetRotation.
constexpr float kDegree = CRings::kPi / 180.0f;

// A container with rings whose pivots stand at (200, 200).
struct SRings
{
    // With clicks on, a click turns a ring by a quarter-turn step, and the random start uses whole
    // steps too.
    explicit SRings(int count, const std::string& partners = std::string(), bool clicks = false)
    {
        h.Hear(m_Container, {"OnStart", "OnFinished", "OnShowHint"});
        m_Container->SetPartnersDescription(partners);
        m_Container->SetAllowRotateByClick(clicks);
        for (int i = 0; i < count; ++i)
        {
            auto ring = h.Make<CMinigameObject>("Ring" + std::to_string(i + 1), m_Container);
            ring->SetPosition(vec2{200.0f, 200.0f});
            // Each ring is added with 0 and is at home at angle 0, so an angle given to Launch is
            // also the ring's distance from its target.
            m_Container->AddRing(ring, 0.0f);
            m_Rings.push_back(ring);
        }
    }

    // Launched, the random start's wait over, every ring at the angle given (degrees from its target).
    void Launch(std::initializer_list<float> degrees = {})
    {
        // The seed fixes the random start, so a test that leaves rings where the start put them
        // gets the same angles on each run.
        NiloSrand(3);
        m_Container->LaunchGame();
        // 0.15 s is more than the 0.1 s wait after the random start. The angles come after this
        // update, so a ring set on its target here has not yet let the container finish.
        m_Container->Update(0.15f);
        size_t index = 0;
        // The angles are written to the rings themselves, not turned through the container. Rings
        // beyond the list keep their random angle, and a list longer than the rings would index
        // past the end.
        for (float each : degrees)
            m_Rings[index++]->SetRotation(each * kDegree);
        MinigameJournal().clear();
    }

    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            m_Container->Update(seconds);
    }

    // Builds the event a ring would send, with the ring as its sender, so that a test can call the
    // container's handlers without a touch.
    static SEventCallInfo From(const std::shared_ptr<CMinigameObject>& ring) { return {ring}; }

    // The world is declared first because m_Container's initializer calls h.Make, and members are
    // built in the order of declaration.
    SMinigameWorld h;
    std::shared_ptr<CRings> m_Container = h.Make<CRings>("Rings");
    std::vector<std::shared_ptr<CMinigameObject>> m_Rings;
};

// The shorter way between two angles, whole turns aside. An angle just short of a full turn,
// 6.2831, is 0.0001 from 0 and not 6.2831: the plain difference is above pi, so it is taken from a
// full turn.
float Distance(float a, float b)
{
    float difference = std::fabs(CRings::Norm(a) - CRings::Norm(b));
    return difference > CRings::kPi ? CRings::kTwoPi - difference : difference;
}

// The order of the entries counts. The factors are compared exactly, which works because the texts
// hold small whole numbers that a float keeps without rounding.
bool SameEntries(const std::vector<SPartnerEntry>& entries, const std::vector<SPartnerEntry>& expected)
{
    // The loop indexes both lists by the length of the first, so unequal lengths have to be turned
    // away before it.
    if (entries.size() != expected.size())
        return false;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].m_Ring != expected[i].m_Ring || entries[i].m_Partner != expected[i].m_Partner ||
            entries[i].m_Factor != expected[i].m_Factor)
            return false;
    }
    return true;
}
} // namespace

TEST(Rings, ThePartnersDescriptionReadsEntriesSeparatedByABackslashAndOneMore)
{
    std::vector<SPartnerEntry> entries;
    // The text holds a backslash and an n here. The reader passes over both and starts the next
    // entry at the 2.
    EXPECT_TRUE(CRings::ReadPartners("1;2;1\\n2;3;-2", 3, entries));
    EXPECT_TRUE(SameEntries(entries, {{1, 2, 1.0f}, {2, 3, -2.0f}}));
    entries.clear();
    // Here "\n" is one character, a line break. Reading ends at it without a fault, so the second
    // entry is silently left out.
    EXPECT_TRUE(CRings::ReadPartners("1;2;1\n2;3;-2", 3, entries)) << "a real line break is no separator";
    EXPECT_TRUE(SameEntries(entries, {{1, 2, 1.0f}}));
    entries.clear();
    EXPECT_TRUE(CRings::ReadPartners("", 3, entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(CRings::ReadPartners("-1;2;1", 3, entries));
    EXPECT_FALSE(CRings::ReadPartners("1;1;2", 3, entries)) << "a ring is no partner of itself";
    EXPECT_FALSE(CRings::ReadPartners("0;1;1", 3, entries)) << "ring numbers start at 1";
    EXPECT_FALSE(CRings::ReadPartners("1;4;1", 3, entries));
    // An entry needs its three numbers; a missing factor is a fault and gets no default.
    EXPECT_FALSE(CRings::ReadPartners("1;2", 3, entries));
    EXPECT_FALSE(CRings::ReadPartners("1 ;", 3, entries));
    entries.clear();
    // The second entry names ring 3 as its own partner. The result is false, yet the entry already
    // read stays in the list, so a caller can report the fault and still use what came before.
    EXPECT_FALSE(CRings::ReadPartners("1;2;1\\n3;3;1", 3, entries));
    EXPECT_TRUE(SameEntries(entries, {{1, 2, 1.0f}})) << "what came before the fault stays";
    // A description that ends in a backslash ends there, without reading past its end.
    entries.clear();
    EXPECT_TRUE(CRings::ReadPartners(std::string("1;2;1\\"), 3, entries));
    EXPECT_TRUE(SameEntries(entries, {{1, 2, 1.0f}}));
}

TEST(Rings, AFaultyDescriptionIsReportedAndTheEntriesBeforeItKept)
{
    // The second entry's negative ring is the fault; the first entry, ring 1 with partner 2, is
    // sound and must survive it.
    SRings rings(3, "1;2;1\\n-1;2;1");
    CCapturedLog log;
    rings.Launch();
    EXPECT_TRUE(log.HasLine(rings.m_Container->GetPath() + ": Partners description parse error"));
    ASSERT_EQ(rings.m_Container->GetRingRecords().size(), 3u);
    ASSERT_EQ(rings.m_Container->GetRingRecords()[0].m_Partners.size(), 1u);
    // Partner 2 of the text is index 1 in the records.
    EXPECT_EQ(rings.m_Container->GetRingRecords()[0].m_Partners[0].m_Ring, 1u);
}

TEST(Rings, TheStartTurnsEveryRingAtRandomAndTheHintRotationKeepsTrack)
{
    SRings rings(2, "1;2;1");
    // The test draws the two numbers itself, then sets the same seed again so that the container
    // draws the same ones. Launch is not used, as it would set a seed of its own.
    NiloSrand(11);
    // A draw modulo 10000 becomes a share of ten whole turns: 2500 gives 0.25 * 10 = 2.5 turns,
    // about 15.7 radians.
    const float first = static_cast<float>(NiloRand() % 10000) / 10000.0f * 10.0f * CRings::kTwoPi;
    const float second = static_cast<float>(NiloRand() % 10000) / 10000.0f * 10.0f * CRings::kTwoPi;
    NiloSrand(11);
    rings.m_Container->LaunchGame();
    EXPECT_NEAR(rings.m_Rings[0]->GetRotation(), first, 1e-3f);
    // Ring 2 gets its own turn and, by the factor 1, ring 1's as well.
    EXPECT_NEAR(rings.m_Rings[1]->GetRotation(), first + second, 1e-3f) << "turned with ring 1 too";
    ASSERT_EQ(rings.m_Container->GetHintRotation().size(), 2u);
    // The record holds the turn each ring still needs by its own hand, so a start turned by x
    // leaves -x. Turns received from a driver are left out, since undoing the driver undoes them.
    EXPECT_NEAR(rings.m_Container->GetHintRotation()[0], -first, 1e-3f);
    EXPECT_NEAR(rings.m_Container->GetHintRotation()[1], -second, 1e-3f) << "a partner's turn is not its own";
    EXPECT_NEAR(rings.m_Container->GetRandomizationTimeout(), 0.1f, 1e-6f);
    EXPECT_EQ(rings.m_Rings[0]->GetOverCursor(), CMinigameObject::kHandCursor);

    SRings clicks(1, "", true);
    NiloSrand(11);
    // With clicks the share is of 20 steps, rounded up: a draw of 2500 gives 0.25 * 20 = 5 steps
    // of a quarter turn, 450 degrees. Any other kind of angle could not be brought home by whole
    // clicks.
    const float steps = std::ceil(static_cast<float>(NiloRand() % 10000) / 10000.0f * 20.0f);
    NiloSrand(11);
    clicks.m_Container->LaunchGame();
    EXPECT_NEAR(clicks.m_Rings[0]->GetRotation(), steps * CRings::kPi / 2.0f, 1e-4f) << "whole click steps";
}

TEST(Rings, TheHeldRingFollowsThePointerRoundItsPivotWithItsPartners)
{
    SRings rings(2, "1;2;1");
    rings.Launch({90.0f, 90.0f});
    const float before = rings.m_Container->GetHintRotation()[0];
    SGestureEventInfo touch;
    touch.type = GESTURE_SIMPLE_TOUCH;
    // From the pivot (200, 200) the pointer moves from (100, 0) to (0, 100), a quarter turn, which
    // takes both rings from 90 to 180 degrees.
    touch.position = vec2{300.0f, 200.0f};
    rings.m_Rings[0]->SimpleTouchStart(touch);
    ASSERT_EQ(rings.m_Container->GetHeldRing(), rings.m_Rings[0]) << "the touch's event reached the container";
    touch.position = vec2{200.0f, 300.0f};
    rings.m_Rings[0]->SimpleTouchUpdate(touch);
    rings.Frames(1, 0.016f);
    EXPECT_NEAR(rings.m_Rings[0]->GetRotation(), CRings::kPi, 1e-4f) << "a quarter turn more";
    EXPECT_NEAR(rings.m_Rings[1]->GetRotation(), CRings::kPi, 1e-4f);
    // The player's quarter turn is taken off the record, so a later hint asks only for what is
    // left.
    EXPECT_NEAR(rings.m_Container->GetHintRotation()[0], before - CRings::kPi / 2.0f, 1e-4f);
    rings.m_Rings[0]->SimpleTouchEnd(touch);
    EXPECT_EQ(rings.m_Container->GetHeldRing(), nullptr);
}

TEST(Rings, CrossingTheFarSideTurnsTheSmallWayRound)
{
    SRings rings(1);
    rings.Launch({90.0f});
    SGestureEventInfo touch;
    touch.type = GESTURE_SIMPLE_TOUCH;
    // Both points lie 100 above the pivot, one unit to either side, so their directions differ by
    // about 0.02 radians. Taken the other way round, the same move would be nearly a full turn,
    // about 6.26.
    touch.position = vec2{201.0f, 100.0f};
    rings.m_Rings[0]->SimpleTouchStart(touch);
    touch.position = vec2{199.0f, 100.0f};
    rings.m_Rings[0]->SimpleTouchUpdate(touch);
    rings.Frames(1, 0.016f);
    EXPECT_NEAR(rings.m_Rings[0]->GetRotation(), 90.0f * kDegree - 0.02f, 1e-3f);
}

TEST(Rings, WithinTheToleranceTheContainerTurnsTheRestAndWithinHalfADegreeItFinishes)
{
    SRings rings(2);
    // The tolerance lies at ten degrees: 10.1 must not start the turn home and -9.9 must, on the
    // other side of the target.
    rings.Launch({10.1f, 0.0f});
    rings.Frames(1);
    EXPECT_FALSE(rings.m_Container->IsAdjusting()) << "10.1 degrees is outside";

    CCapturedLog log;
    rings.m_Rings[0]->SetRotation(-9.9f * kDegree);
    rings.Frames(1);
    EXPECT_TRUE(rings.m_Container->IsAdjusting());
    EXPECT_TRUE(log.HasLine("Ring pattern within tolerance treshhold: Adjusting rings."));
    // The handler is called directly, as a press on the ring would call it.
    rings.m_Container->OnRingClick(SRings::From(rings.m_Rings[0]));
    EXPECT_EQ(rings.m_Container->GetHeldRing(), nullptr) << "no grabbing while the rings turn home";
    // Ten frames make the second in which the ring comes home; the frame after them leaves room
    // for the finish.
    rings.Frames(10);
    EXPECT_LT(Distance(rings.m_Rings[0]->GetRotation(), 0.0f), 1e-4f);
    rings.Frames(1);
    EXPECT_TRUE(rings.m_Container->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(rings.m_Rings[0]->GetOverCursor(), CMinigameObject::kNoCursor);

    SRings close(1);
    // 1080.4 degrees is three whole turns and 0.4, so one frame is enough to finish, with no turn
    // home to wait for.
    close.Launch({0.4f + 360.0f * 3.0f});
    close.Frames(1);
    EXPECT_TRUE(close.m_Container->IsFinished()) << "within half a degree, whole turns aside";
}

TEST(Rings, AClickTurnsAStepOrAsFarAsTheDesiredAngleAndADragIsNoClick)
{
    SRings rings(1, "", true);
    rings.Launch({0.0f});
    const auto ring = rings.m_Rings[0];
    // The three calls play a click in its order: the press takes hold of the ring, the release
    // lets go, and then the click turns it. The click compares the ring's angle with the one at
    // the press.
    rings.m_Container->OnRingClick(SRings::From(ring));
    rings.m_Container->DropHoldObject();
    rings.m_Container->OnRingClickRotate(SRings::From(ring));
    rings.Frames(3);
    EXPECT_NEAR(ring->GetRotation(), CRings::kPi / 2.0f, 1e-4f) << "at the desired angle: a full step away";

    // The target is 0.5 radians ahead, less than the step of about 1.57, so the click stops at the
    // target and does not overshoot it.
    ring->SetRotation(-0.5f);
    rings.m_Container->OnRingClick(SRings::From(ring));
    rings.m_Container->DropHoldObject();
    rings.m_Container->OnRingClickRotate(SRings::From(ring));
    // Ends the running turn at once, so no frame passes in which the container could act on a ring
    // that is home.
    rings.m_Container->GetAnimators().CompleteAll();
    EXPECT_NEAR(ring->GetRotation(), 0.0f, 1e-4f) << "only as far as the desired angle";

    ring->SetRotation(1.0f);
    rings.m_Container->OnRingClick(SRings::From(ring));
    // 0.02 radians between press and release, a little over one degree, is already enough to make
    // it a drag.
    ring->SetRotation(1.02f);
    rings.m_Container->DropHoldObject();
    rings.m_Container->OnRingClickRotate(SRings::From(ring));
    EXPECT_TRUE(rings.m_Container->GetAnimators().IsEmpty()) << "the press turned the ring: no click";
    // An exact comparison, since nothing may have written the angle after the line that set it.
    EXPECT_EQ(ring->GetRotation(), 1.02f);
}

TEST(Rings, EventsFromOtherSendersOrANotRunningContainerAreIgnored)
{
    SRings rings(1, "", true);
    rings.m_Container->OnRingClick(SRings::From(rings.m_Rings[0]));
    EXPECT_EQ(rings.m_Container->GetHeldRing(), nullptr) << "not launched";
    rings.Launch({90.0f});
    // An event with no sender matches none of the rings.
    rings.m_Container->OnRingClick(SEventCallInfo{});
    EXPECT_EQ(rings.m_Container->GetHeldRing(), nullptr);
    CCapturedLog log;
    // The container has no way back to a start: a reset only logs that it is not available.
    rings.m_Container->Reset();
    EXPECT_TRUE(log.HasLine("Reset not available in Interactive Rings"));
}

TEST(Rings, ASimpleHintSwingsEveryRingFiveDegreesThreeTimesAndBringsThemBack)
{
    SRings rings(2);
    rings.m_Container->SetSimpleHintsOnly(true);
    rings.Launch({90.0f, 45.0f});
    rings.m_Container->ShowHint();
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnShowHint"}));
    EXPECT_TRUE(rings.m_Rings[0]->HasHighlighter());
    // Both start outside the swing of about 0.087, so the first frame replaces them.
    float highest = -1.0f;
    float lowest = 1.0f;
    int turns = 0;
    float previous = 0.0f;
    // 105 frames of 0.01 s: the wobble must be over within 1.05 s.
    for (int frame = 0; frame < 105; ++frame)
    {
        rings.m_Container->Update(0.01f);
        const float swing = rings.m_Rings[0]->GetRotation() - 90.0f * kDegree;
        highest = std::max(highest, swing);
        lowest = std::min(lowest, swing);
        // Counts changes of side. Starting from 0, which is not positive, the first swing upwards
        // counts too, so three full swings give up, down, up, down, up, down: 6. Swings below 1e-4
        // are passed over, or rounding near the middle could add turns.
        if ((swing > 0.0f) != (previous > 0.0f) && std::fabs(swing) > 1e-4f)
            ++turns;
        if (std::fabs(swing) > 1e-4f)
            previous = swing;
    }
    EXPECT_FALSE(rings.m_Container->IsWobbling());
    // Five degrees in radians.
    EXPECT_NEAR(highest, 0.0872665f, 1e-3f);
    EXPECT_NEAR(lowest, -0.0872665f, 1e-3f);
    EXPECT_EQ(turns, 6) << "three full swings";
    EXPECT_NEAR(rings.m_Rings[0]->GetRotation(), 90.0f * kDegree, 1e-5f);
    EXPECT_NEAR(rings.m_Rings[1]->GetRotation(), 45.0f * kDegree, 1e-5f);
}

TEST(Rings, APathHintDrawsTheTurnARingStillNeedsFromItsOffset)
{
    SRings rings(2);
    auto hints = rings.h.Make<CHintSystem>("Hints");
    hints->OnLoad();
    // Loading gives each ring a start point for its hint, (0, 50) from the pivot when none was
    // set.
    rings.m_Container->OnLoad();
    ASSERT_EQ(rings.m_Container->GetHintStartPointOffsets().size(), 2u);
    EXPECT_EQ(rings.m_Container->GetHintStartPointOffsets()[1], (vec2{0.0f, 50.0f}));
    rings.Launch();
    // Rings at their targets but for ring 2, which needs a quarter turn by the record.
    rings.m_Rings[0]->SetRotation(0.0f);
    // The angle differs from what the record says on purpose. If the offset turned with the ring,
    // the path would start near (185.2, 247.8) and not at (200, 250).
    rings.m_Rings[1]->SetRotation(0.3f);
    // The record is overwritten in place through the container's own reference, so the test
    // decides what each ring still needs.
    std::vector<float>& record = const_cast<std::vector<float>&>(rings.m_Container->GetHintRotation());
    record = {0.0f, CRings::kPi / 2.0f};
    EXPECT_TRUE(rings.m_Container->IsHintAvailable());
    // Asking again must give the same path: a hint only shows the turn and takes nothing off the
    // record.
    for (int round = 0; round < 3; ++round)
    {
        rings.m_Container->ShowHint();
        ASSERT_EQ(hints->GetLastHintPath().size(), 2u);
        EXPECT_NEAR(hints->GetLastHintPath()[0].x, 200.0f, 1e-3f);
        EXPECT_NEAR(hints->GetLastHintPath()[0].y, 250.0f, 1e-3f) << "the offset in the parent's directions";
        // The start offset (0, 50) turned by a quarter becomes (-50, 0), which ends the path at
        // (150, 200).
        EXPECT_NEAR(hints->GetLastHintPath()[1].x, 150.0f, 1e-3f) << "turned a quarter about the pivot";
        EXPECT_NEAR(hints->GetLastHintPath()[1].y, 200.0f, 1e-3f);
    }

    // 0.05 radians, under three degrees, is too little to hint at, and three whole turns back
    // leave a ring where it is.
    record = {0.05f, -CRings::kTwoPi * 3.0f};
    EXPECT_FALSE(rings.m_Container->IsHintAvailable());
    MinigameJournal().clear();
    const int shown = hints->GetHintPathCount();
    rings.m_Container->ShowHint();
    EXPECT_EQ(MinigameJournal(), (std::vector<std::string>{"actions OnShowHint"}));
    EXPECT_EQ(hints->GetHintPathCount(), shown) << "nothing to hint: only the list";
}

TEST(Rings, HintOffsetsFollowTheRingsAtLoad)
{
    SRings rings(3);
    // One offset for three rings: the missing ones copy the one given and not the (0, 50) an empty
    // list gets.
    rings.m_Container->SetHintStartPointOffsets({vec2{0.0f, 30.0f}});
    rings.m_Container->OnLoad();
    EXPECT_EQ(rings.m_Container->GetHintStartPointOffsets(),
              (std::vector<vec2>{{0.0f, 30.0f}, {0.0f, 30.0f}, {0.0f, 30.0f}}));
}

TEST(Rings, AReshuffleTakesTheFirstSetOfRingsThatWithTheirPartnersCoversEachOnce)
{
    SRings three(3);
    three.Launch();
    // A pair covers just two of three unlinked rings. The three together would cover each once,
    // yet the plan stays empty.
    three.m_Container->Reshuffle();
    EXPECT_TRUE(three.m_Container->GetReshufflePlan().empty()) << "no pair covers three lone rings";

    // Ring 3 drives both others, so any pair would turn some ring twice.
    SRings led(3, "3;1;1\\n3;2;1");
    led.Launch();
    led.m_Container->Reshuffle();
    EXPECT_TRUE(led.m_Container->GetReshufflePlan().empty()) << "ring 3 alone would, but sets start at two";

    // Rings 1 and 2 would turn ring 2 twice; rings 1 and 3 are the first pair that moves each of
    // the four once, and they have indices 0 and 2.
    SRings four(4, "1;2;1\\n3;4;1");
    four.Launch({10.0f, 20.0f, 30.0f, 40.0f});
    four.m_Container->Reshuffle();
    const auto& plan = four.m_Container->GetReshufflePlan();
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].m_Ring, 0u);
    EXPECT_EQ(plan[1].m_Ring, 2u);
    for (const auto& entry : plan)
    {
        EXPECT_GE(entry.m_Speed, CRings::kPi);
        EXPECT_LT(entry.m_Speed, 4.0f * CRings::kPi);
    }
    EXPECT_FLOAT_EQ(four.m_Container->GetCurrentReshuffle(), 2.0f);
    const float speed = plan[0].m_Speed;
    four.m_Container->Reshuffle();
    // Speeds are drawn at random, so an unchanged speed shows that the running plan was kept and
    // not drawn again.
    EXPECT_EQ(four.m_Container->GetReshufflePlan()[0].m_Speed, speed) << "a second reshuffle while one runs";

    // A copy and not a reference, or the comparison at the end would hold the record against
    // itself.
    const std::vector<float> hintBefore = four.m_Container->GetHintRotation();
    four.m_Container->Update(0.1f);
    // u = 0 at the first frame: the ease starts from nothing.
    EXPECT_NEAR(four.m_Rings[0]->GetRotation(), 10.0f * kDegree, 1e-5f);
    // A frame's progress is taken from the time used before it. The first update left 1.9 of 2
    // seconds, so here u = 0.1 / 2 = 0.05 and the step is this frame's 1.0 s * speed * 0.2, about
    // 0.63 radians at the lowest speed, pi.
    four.m_Container->Update(1.0f);
    const float turned = four.m_Rings[0]->GetRotation() - 10.0f * kDegree;
    EXPECT_NEAR(turned, 1.0f * speed * 4.0f * 0.05f, 1e-3f) << "u = 0.05: ease 0.2";
    EXPECT_NEAR(four.m_Rings[1]->GetRotation() - 20.0f * kDegree, turned, 1e-4f) << "its partner with it";
    // 0.9 s are left, and 20 frames of 0.1 s run well past them.
    four.Frames(20);
    EXPECT_EQ(four.m_Container->GetCurrentReshuffle(), 0.0f);
    EXPECT_EQ(four.m_Container->GetHintRotation(), hintBefore) << "a reshuffle is not the player's turn";
}

TEST(Rings, AReshuffleOfMoreThanSixteenRingsIsRefused)
{
    SRings many(17);
    many.Launch();
    CCapturedLog log;
    many.m_Container->Reshuffle();
    EXPECT_TRUE(many.m_Container->GetReshufflePlan().empty());
    EXPECT_EQ(many.m_Container->GetCurrentReshuffle(), 0.0f);
    // The refusal is logged once, as an error.
    EXPECT_EQ(log.CountLetter('e'), 1);
}

TEST(Rings, ASkipDuringTheRandomStartStillEndsAtTheDesiredAnglesBeforeTheFinish)
{
    // The links run in a row, 1 to 2 and 2 to 3, so bringing one ring home moves the next. Each
    // must still end at its own target.
    SRings rings(3, "1;2;1\\n2;3;-2");
    rings.m_Container->SetDesiredAngles({0.5f, 2.0f, 4.0f});
    NiloSrand(5);
    rings.m_Container->LaunchGame();
    MinigameJournal().clear();
    // Makes sure the skip really falls into the wait after the random start, which is what this
    // test is about.
    ASSERT_GT(rings.m_Container->GetRandomizationTimeout(), 0.0f);
    rings.m_Container->SimulateClick(nullptr);
    EXPECT_TRUE(rings.m_Container->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    // The distance is taken round the circle, as a ring may come home with whole turns on it.
    EXPECT_LT(Distance(rings.m_Rings[0]->GetRotation(), 0.5f), 1e-4f);
    EXPECT_LT(Distance(rings.m_Rings[1]->GetRotation(), 2.0f), 1e-4f);
    EXPECT_LT(Distance(rings.m_Rings[2]->GetRotation(), 4.0f), 1e-4f);
    EXPECT_EQ(rings.m_Container->GetRandomizationTimeout(), 0.0f);
}

TEST(Rings, PerformSkipSolvesAtTheNextIdleStepAndFinishesWhenTheRingsArrive)
{
    SRings rings(2);
    // Both rings are far outside the tolerance, so a turn home after one frame can only come from
    // the skip.
    rings.Launch({120.0f, -60.0f});
    // The flag is set through its saved field. The next update takes it, clears it and starts the
    // turn home, which 11 more frames (1.1 s) complete.
    EditFieldText(*rings.m_Container, "Perform Skip", "1");
    rings.Frames(1);
    EXPECT_FALSE(rings.m_Container->IsSkipPending());
    EXPECT_TRUE(rings.m_Container->IsAdjusting());
    EXPECT_FALSE(rings.m_Container->IsFinished());
    rings.Frames(11);
    EXPECT_TRUE(rings.m_Container->IsFinished());
    EXPECT_LT(Distance(rings.m_Rings[0]->GetRotation(), 0.0f), 1e-4f);
}

TEST(Rings, AReloadWithTheHintRecordOfEveryRingKeepsThePlayersTurns)
{
    std::string saved;
    float first = 0.0f;
    float second = 0.0f;
    {
        // The block ends this world before the loading starts, so only the text and the two angles
        // outlive it.
        SRings rings(2, "1;2;1");
        rings.Launch({100.0f, 200.0f});
        first = rings.m_Rings[0]->GetRotation();
        second = rings.m_Rings[1]->GetRotation();
        std::shared_ptr<IStream> stream = MemoryStream::Create("save");
        rings.h->SaveXmlToStream(StreamWriter::Create(stream, false));
        // The length is given because the stream's bytes need not end in a zero.
        saved.assign(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
    }
    SMinigameWorld loaded;
    loaded->LoadHierarchyFromNode(ParseXmlText(saved), true, nullptr);
    auto container = FindObjectNamed<CRings>(*loaded.m_Hierarchy, "Rings");
    auto ring = FindObjectNamed<CMinigameObject>(*loaded.m_Hierarchy, "Ring1");
    auto partner = FindObjectNamed<CMinigameObject>(*loaded.m_Hierarchy, "Ring2");
    ASSERT_NE(container, nullptr);
    ASSERT_NE(ring, nullptr);
    // LaunchGame is not called here: entering the location alone must bring back the records and
    // their partners.
    container->EnterLocation();
    EXPECT_NEAR(ring->GetRotation(), first, 1e-5f) << "not turned at random again";
    EXPECT_NEAR(partner->GetRotation(), second, 1e-5f);
    EXPECT_EQ(container->GetRingRecords().size(), 2u);
    EXPECT_EQ(container->GetRingRecords()[0].m_Partners.size(), 1u) << "the partners are read again";
}

TEST(Rings, DamagedListsAndStateAreReadWithinTheirBounds)
{
    // Of three ring references the last names no object in the text, the lists of desired degrees
    // and of the hint record hold one value each, and two times are not finite.
    const std::string xml =
        "<HIERARCHY><OBJECT NAME=\"Loc\" CLASSNAME=\"CHierarchyRoot\" GUID=\"1:8:1:2:3:4:5:6:7:8:9\">"
        "<OBJECT NAME=\"Rings\" CLASSNAME=\"CInteractiveRingsContainer\" GUID=\"2:8:1:2:3:4:5:6:7:8:9\"><SCHEMA>"
        "<PROPERTY NAME=\"Ring objects\">3:8:1:2:3:4:5:6:7:8:9|4:8:1:2:3:4:5:6:7:8:9|9:9:9:9:9:9:9:9:9:9:9</PROPERTY>"
        "<PROPERTY NAME=\"Desired Degrees\">1</PROPERTY>"
        "<PROPERTY NAME=\"Hint Rotation\">2</PROPERTY>"
        "<PROPERTY NAME=\"Randomization Timeout\">nan</PROPERTY>"
        "<PROPERTY NAME=\"Current Reshuffle\">inf</PROPERTY>"
        "<PROPERTY NAME=\"Highlight widgets\">3:8:1:2:3:4:5:6:7:8:9</PROPERTY>"
        "</SCHEMA>"
        "<OBJECT NAME=\"Ring1\" CLASSNAME=\"CMinigameObject\" GUID=\"3:8:1:2:3:4:5:6:7:8:9\"/>"
        "<OBJECT NAME=\"Ring2\" CLASSNAME=\"CMinigameObject\" GUID=\"4:8:1:2:3:4:5:6:7:8:9\"/>"
        "</OBJECT></OBJECT></HIERARCHY>";
    SMinigameWorld loaded;
    auto hints = loaded.Make<CHintSystem>("Hints");
    hints->OnLoad();
    loaded->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    auto container = FindObjectNamed<CRings>(*loaded.m_Hierarchy, "Rings");
    ASSERT_NE(container, nullptr);
    // The infinite time is already 0 after loading; kept, it would never run down and the
    // reshuffle would not end.
    EXPECT_EQ(container->GetCurrentReshuffle(), 0.0f);
    container->LaunchGame();
    // The reference without an object still counts as a ring here, so the record gets three
    // places.
    EXPECT_EQ(container->GetHintRotation().size(), 3u) << "a record of the wrong length is made again";
    for (int frame = 0; frame < 40; ++frame)
    {
        // Hints and reshuffles are asked for on each of the 40 frames, so they meet the empty
        // place among the rings in whatever state the container is in.
        container->Update(0.05f);
        container->ShowHint();
        container->IsHintAvailable();
        container->Reshuffle();
    }
    // A skip has to finish the game even with a ring that is not there.
    container->SimulateClick(nullptr);
    EXPECT_TRUE(container->IsFinished());
    auto ring = FindObjectNamed<CMinigameObject>(*loaded.m_Hierarchy, "Ring1");
    EXPECT_TRUE(std::isfinite(ring->GetRotation()));
    (void)hints;
}
} // namespace Tovra::Test
