// The invitation card: the overlap test between gears and pins (with and without tolerance, and the centre
// of an empty pin), the completing insertion and the wrong last gear, two seconds of turning in proportion
// to the gears' widths, a fast forward while turning, the skip's flights (a gear on the wrong side's pin, and
// a board already right), and a board whose gears have no width.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Minigames/Invitation/CInvitationMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
using Lines = std::vector<std::string>;
constexpr float kTwoPi = 6.2831855f;

// Left pin at (0, 0), right pin at (distance, 0); the left container's slot holds gear A (100 wide), the
// right container's two slots gears B and C (80 wide each). A belongs on the left pin, B on the right.
struct SInvitation
{
    // The pins lie on the line y = 0, so distance is exactly the gap between their centres, which
    // the overlap cases vary. The slots sit 200 lower, and each gear is made as a child of its
    // slot, where the launch finds it.
    explicit SInvitation(float distance = 100.0f)
    {
        h.Hear(m_Game, {"OnSkipped", "OnFinished"});
        m_Left = Pin("PinL", m_LeftPins, vec2{0.0f, 0.0f});
        m_Right = Pin("PinR", m_RightPins, vec2{distance, 0.0f});
        m_A = Gear("GearA", Pin("SlotL", m_LeftBox, vec2{-200.0f, 200.0f}), 100.0f);
        m_B = Gear("GearB", Pin("SlotR1", m_RightBox, vec2{200.0f, 200.0f}), 80.0f);
        m_C = Gear("GearC", Pin("SlotR2", m_RightBox, vec2{300.0f, 200.0f}), 80.0f);
        m_Left->SetValidGear(m_A);
        m_Right->SetValidGear(m_B);
        // The groups go in last, once every pin and slot hangs under its container.
        m_Game->SetGroups(m_LeftPins, m_RightPins, m_LeftBox, m_RightBox);
    }
    std::shared_ptr<CInvitationPin> Pin(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                                        const vec2& place)
    {
        auto pin = h.Make<CInvitationPin>(name, parent);
        EditFieldText(*pin, "Item Pattern Name", "Gear");
        pin->SetPosition(place);
        // OnLoad is called by hand because the pin is built in code and not read from a document.
        // It comes after the name pattern and the position, so that it sees both.
        pin->OnLoad();
        return pin;
    }
    std::shared_ptr<CInvitationGear> Gear(const std::string& name, const std::shared_ptr<CInvitationPin>& slot,
                                          float width)
    {
        auto gear = h.Make<CInvitationGear>(name, slot);
        gear->SetWidth(width);
        return gear;
    }
    void Launch()
    {
        m_Game->LaunchGame();
        // Lines written during the launch are dropped, so later counts hold only what the test
        // itself causes.
        MinigameJournal().clear();
    }
    // The gear taken from where it is and put on the pin, as the player's drop ends.
    bool Put(const std::shared_ptr<CItem>& gear, const std::shared_ptr<CInvitationPin>& pin)
    {
        // A slot is emptied only if it really holds this gear; without the second check, a slot
        // that has since taken another gear would lose that one. If the pin then refuses the gear,
        // this helper does not put it back.
        if (auto from = std::dynamic_pointer_cast<CItemBox>(gear->GetOwnerSlot()); from && from->GetItem() == gear)
            from->ForgetItem();
        return pin->InsertItem(gear);
    }
    // A quarter of a second is exact in binary, so eight frames add up to two seconds with no
    // rounding. The tests of the turning count on that to name the very frame in which it ends.
    void Frames(int count, float seconds = 0.25f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }

    // The order of these fields matters: members are initialised as declared, so the world must
    // exist before anything is made in it, and the game before the four containers that take it as
    // their parent.
    SMinigameWorld h;
    std::shared_ptr<CInvitationMinigame> m_Game = h.Make<CInvitationMinigame>("Card");
    std::shared_ptr<CHierarchyObject2D> m_LeftPins = h.Make<CHierarchyObject2D>("LeftPins", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_RightPins = h.Make<CHierarchyObject2D>("RightPins", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_LeftBox = h.Make<CHierarchyObject2D>("LeftBox", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_RightBox = h.Make<CHierarchyObject2D>("RightBox", m_Game);
    std::shared_ptr<CInvitationPin> m_Left;
    std::shared_ptr<CInvitationPin> m_Right;
    std::shared_ptr<CInvitationGear> m_A;
    std::shared_ptr<CInvitationGear> m_B;
    std::shared_ptr<CInvitationGear> m_C;
};
} // namespace

TEST(Invitation, TheThreeClassesAreRegisteredWithTheDeprecatedFlags)
{
    for (const char* name : {"CInvitationMinigame", "CInvitationPin", "CInvitationGear"})
    {
        const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact(name));
        ASSERT_TRUE(type) << name;
        EXPECT_EQ(type->GetClassFlags(), 264u) << name;
    }
}

TEST(Invitation, TheLaunchPutsEachSlotsGearInItAndMeasuresTheWidestGear)
{
    SInvitation card;
    card.Launch();
    // Gear A, at 100, is wider than B and C at 80.
    EXPECT_EQ(card.m_Game->GetLargestGearWidth(), 100.0f);
    for (const char* slot : {"SlotL", "SlotR1", "SlotR2"})
    {
        auto box = FindObjectNamed<CInvitationPin>(*card.h.m_Hierarchy, slot);
        ASSERT_TRUE(box && box->GetItem()) << slot;
        EXPECT_FALSE(box->GetMinigame()) << "a container slot takes what its box settings allow";
    }
    EXPECT_EQ(card.m_Left->GetMinigame(), card.m_Game);
    EXPECT_EQ(card.m_Game->GetLeftPins().size(), 1u);
}

TEST(Invitation, TwoGearsFitWhenTheirRadiiLessTheToleranceDoNotExceedThePinsDistance)
{
    // The radii are 50 and 40, so the gears just touch at 90. A tolerance of 5 is taken once from
    // that sum, not once per gear, which gives 85. Both limits count as fitting, and one unit less
    // does not.
    struct SCase
    {
        float tolerance;
        float distance;
        bool fits;
    };
    for (const SCase c : {SCase{0.0f, 90.0f, true}, SCase{0.0f, 89.0f, false}, SCase{5.0f, 85.0f, true},
                          SCase{5.0f, 84.0f, false}})
    {
        SCOPED_TRACE(std::to_string(c.tolerance) + " " + std::to_string(c.distance));
        SInvitation card(c.distance);
        card.m_Game->SetTolerance(c.tolerance);
        card.Launch();
        ASSERT_TRUE(card.Put(card.m_A, card.m_Left));
        // The question and the insertion must agree, and a refused gear must not stay on the pin.
        EXPECT_EQ(card.m_Game->CanPlaceGear(*card.m_Right, *card.m_B), c.fits);
        EXPECT_EQ(card.Put(card.m_B, card.m_Right), c.fits);
        EXPECT_EQ(card.m_Right->GetItem() == card.m_B, c.fits);
    }
}

TEST(Invitation, AGearMayNotCoverTheCentreOfAnEmptyPin)
{
    // Gear A has a radius of 50, so at 49 it would cover the empty right pin's centre, while at 50
    // it only reaches it. If the tolerance of 30 counted here, 49 would pass as well.
    for (const float distance : {49.0f, 50.0f})
    {
        SInvitation card(distance);
        card.m_Game->SetTolerance(30.0f);
        card.Launch();
        EXPECT_EQ(card.Put(card.m_A, card.m_Left), distance >= 50.0f) << distance << ": the tolerance plays no part";
    }
}

TEST(Invitation, OnlyTheValidGearsOnEveryPinCompleteTheBoard)
{
    SInvitation card;
    card.Launch();
    ASSERT_TRUE(card.Put(card.m_A, card.m_Left));
    // C is as wide as B, so it passes the overlap test and only its identity is wrong.
    ASSERT_TRUE(card.Put(card.m_C, card.m_Right));
    EXPECT_FALSE(card.m_Game->IsSolvedFlagSet()) << "the wrong gear in the last pin";
    // Twelve frames are three seconds, longer than a whole turning, so one started by mistake
    // would have ended by now.
    card.Frames(12);
    EXPECT_FALSE(card.m_Game->IsFinished());
    // The pin has to be emptied first, since Put clears only the slot that the new gear comes
    // from.
    card.m_Right->ForgetItem();
    ASSERT_TRUE(card.Put(card.m_B, card.m_Right));
    EXPECT_TRUE(card.m_Game->IsSolvedFlagSet());
}

TEST(Invitation, TheBoardCompleteTheWidestGearTurnsOnceInTwoSecondsThenTheGameFinishes)
{
    SInvitation card;
    // One pin turns the other way so that the sign of the ratio below shows each pin's direction
    // being followed.
    card.m_Right->SetClockwise(false);
    card.Launch();
    card.Put(card.m_A, card.m_Left);
    card.Put(card.m_B, card.m_Right);
    ASSERT_TRUE(card.m_Game->IsSolvedFlagSet());
    // This first frame only starts the turning. The two seconds are counted from the next one:
    // four frames make 1 s, three more 1.75 s, and one more the full 2 s.
    card.Frames(1);
    EXPECT_TRUE(card.m_Game->IsRotationStarted());
    EXPECT_TRUE(card.m_Left->IsNoInput());
    card.Frames(4);
    // Halfway through: the widest gear half a turn, the narrower one 0.8 of that, the other way.
    EXPECT_NEAR(card.m_Left->GetRotation(), kTwoPi * 0.5f, 0.1f);
    // The ratio is 80 / 100, the gear's width over the widest, with a minus for the opposite
    // direction.
    EXPECT_NEAR(card.m_Right->GetRotation() / card.m_Left->GetRotation(), -0.8f, 1e-3f);
    card.Frames(3);
    EXPECT_FALSE(card.m_Game->IsFinished()) << "2 s of turning, not more";
    card.Frames(1);
    EXPECT_TRUE(card.m_Game->IsFinished());
    EXPECT_FALSE(card.m_Game->WasSkipped());
    // The bounds are loose because the last frame may end the game without a final step: after
    // 1.75 s the turn stands at 0.875 of the whole.
    EXPECT_GT(card.m_Left->GetRotation(), kTwoPi * 0.8f);
    EXPECT_LE(card.m_Left->GetRotation(), kTwoPi);
    // Frames after the end must not report the finish a second time.
    card.Frames(2);
    EXPECT_EQ(JournalLines("actions On"), Lines{"actions OnFinished"});
}

TEST(Invitation, AFastForwardWhileTurningFinishesAtOnce)
{
    SInvitation card;
    card.Launch();
    card.Put(card.m_A, card.m_Left);
    card.Put(card.m_B, card.m_Right);
    // One frame starts the turning and the second moves it on, so the fast forward arrives well
    // before the end.
    card.Frames(2);
    card.m_Game->FastForward();
    EXPECT_TRUE(card.m_Game->IsFinished());
    float remaining = 0.0f;
    EXPECT_FALSE(card.m_Game->IsAnimating(remaining));
}

TEST(Invitation, ASkipFliesTheValidGearsToTheirPinsAndAMisplacedOneBackThenTurnsAndFinishes)
{
    SInvitation card;
    // A is still in its slot, so the skip has to bring one gear from a slot and move another
    // between pins, each pin giving up or taking a gear on the way.
    card.Launch();
    // B, the right pin's gear, lies on the left pin; C nowhere near; the right pin is empty.
    ASSERT_TRUE(card.Put(card.m_B, card.m_Left));
    card.m_Game->InvokeSkip();
    EXPECT_FALSE(card.m_Game->IsFinished());
    EXPECT_EQ(card.m_Game->GetSkipFlightCount(), 2u) << "A to the left pin, B across to the right one";
    EXPECT_TRUE(card.m_Game->IsNoInput());
    // The 1.25 s cover the flights. The ten frames further down make 2.5 s, enough for the two
    // seconds of turning.
    card.Frames(5);
    EXPECT_TRUE(card.m_Game->IsSolvedFlagSet());
    EXPECT_EQ(card.m_Left->GetItem(), card.m_A);
    EXPECT_EQ(card.m_Right->GetItem(), card.m_B);
    EXPECT_EQ(FindObjectNamed<CInvitationPin>(*card.h.m_Hierarchy, "SlotR2")->GetItem(), card.m_C) << "untouched";
    card.Frames(10);
    EXPECT_TRUE(card.m_Game->IsFinished());
    EXPECT_TRUE(card.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Invitation, ASkipWithNothingToFlyStartsTheTurningAtOnce)
{
    // Two ways to have no flight: the gears are already right and turning when the skip comes, or
    // they are misplaced but the flight time is zero, so they must reach their pins within the
    // call itself.
    struct SCase
    {
        const char* name;
        bool placed;
        float flightTime;
    };
    for (const SCase c : {SCase{"every pin right", true, 1.0f}, SCase{"flights of no time", false, 0.0f}})
    {
        SCOPED_TRACE(c.name);
        SInvitation card;
        card.m_Game->SetSkipFlightTime(c.flightTime);
        card.Launch();
        if (c.placed)
        {
            card.Put(card.m_A, card.m_Left);
            card.Put(card.m_B, card.m_Right);
            card.Frames(2);
        }
        card.m_Game->InvokeSkip();
        EXPECT_TRUE(card.m_Game->IsSolvedFlagSet());
        card.Frames(10);
        EXPECT_TRUE(card.m_Game->IsFinished());
        EXPECT_EQ(card.m_Left->GetItem(), card.m_A);
        EXPECT_EQ(card.m_Right->GetItem(), card.m_B);
    }
}

TEST(Invitation, GearsWithoutWidthStillTurnAndFinish)
{
    SInvitation card;
    // The widths go before the launch, which measures the widest gear. With all of them zero, a
    // gear's share of the widest would be 0 / 0, and a rotation that is not a number would spread
    // to every later frame.
    for (const auto& gear : {card.m_A, card.m_B, card.m_C})
        gear->SetWidth(0.0f);
    card.Launch();
    card.Put(card.m_A, card.m_Left);
    card.Put(card.m_B, card.m_Right);
    // One frame to start and one second of turning should give about half a turn, some 3.14, well
    // above the 1.0 asked for.
    card.Frames(5);
    EXPECT_TRUE(std::isfinite(card.m_Left->GetRotation()));
    EXPECT_GT(card.m_Left->GetRotation(), 1.0f) << "each turns the whole length";
    card.Frames(5);
    EXPECT_TRUE(card.m_Game->IsFinished());
}
} // namespace Tovra::Test
