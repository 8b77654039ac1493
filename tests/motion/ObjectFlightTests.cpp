// The object flight action: a constant-speed trip that arrives exactly and reports "OnFinished" one frame
// later, its delay, a destination object that moves on the way, parent-space flights, fast-forward and
// destruction on arrival.

#include <gtest/gtest.h>

#include <limits>

#include "MotionTestSupport.h"
#include "core/Source/GameObjects/CObjectFlightAction.h"

namespace Tovra::Test
{
namespace
{
// A coin to be flown, an action that flies it, and a listener connected to the action's
// "OnFinished". Each report adds one "Purse.Heard" line to the journal, which is how the tests
// count arrivals.
struct SObjectFlightRig
{
    SObjectFlightRig()
    {
        MotionJournal().clear();
        m_Coin = m_Holder->CreateObject<CHierarchyObject2D>("Coin", nullptr);
        m_Listener = m_Holder->CreateObject<CMotionListener>("Purse", nullptr);
        m_Action = m_Holder->CreateObject<CObjectFlightAction>("Flight", nullptr);
        m_Action->SetTargetObject(m_Coin);
        // A failed connection would make every check for silence pass for the wrong reason. EXPECT
        // is used because ASSERT returns from the function, which a constructor does not allow.
        EXPECT_TRUE(m_Action->ConnectTriggerTo("OnFinished", m_Listener.get(), "Heard"));
    }
    // The update in which "OnFinished" was heard (1-based), or 0.
    int FlyFrames(int count, float frameTime)
    {
        // Looks at the whole journal, so a report made before the call is found right after its
        // first update.
        for (int i = 1; i <= count; ++i)
        {
            m_Holder->Update(frameTime);
            if (JournalCount("Purse.Heard") > 0)
                return i;
        }
        return 0;
    }

    SHierarchyHolder m_Holder;
    std::shared_ptr<CHierarchyObject2D> m_Coin;
    std::shared_ptr<CMotionListener> m_Listener;
    std::shared_ptr<CObjectFlightAction> m_Action;
};
} // namespace

TEST(ObjectFlightAction, ArrivesAtSpeedAndReportsOnTheNextUpdate)
{
    SObjectFlightRig rig;
    rig.m_Action->SetFlightSpeed(80.0f);
    rig.m_Action->SetDestinationPos({100, 0});
    rig.m_Action->Start();
    float remaining = 0.0f;
    EXPECT_TRUE(rig.m_Action->IsAnimating(remaining));
    for (int update = 1; update <= 5; ++update)
    {
        // Each update covers 80 × 0.25 = 20 units, so the fifth one lands exactly on 100.
        rig.m_Holder->Update(0.25f);
        EXPECT_FLOAT_EQ(rig.m_Coin->GetPositionAbsolute().x, 20.0f * static_cast<float>(update)) << update;
    }
    EXPECT_EQ(JournalCount("Purse.Heard"), 0);
    // The coin has arrived but the action still counts as flying: the report and the end of the
    // flight belong to the next update.
    EXPECT_TRUE(rig.m_Action->IsFlying());
    // The sixth update moves nothing any more; it reports the arrival and ends the flight.
    rig.m_Holder->Update(0.25f);
    EXPECT_EQ(JournalCount("Purse.Heard"), 1);
    EXPECT_EQ(rig.m_Coin->GetPositionAbsolute(), (vec2{100, 0}));
    EXPECT_FALSE(rig.m_Action->IsAnimating(remaining));
    rig.FlyFrames(3, 0.25f);
    EXPECT_EQ(JournalCount("Purse.Heard"), 1);
}

TEST(ObjectFlightAction, TheDelayHoldsTheFirstFrames)
{
    SObjectFlightRig rig;
    rig.m_Action->SetDelay(0.5f);
    rig.m_Action->SetDestinationPos({100, 0});
    rig.m_Action->Start();
    rig.m_Holder->Update(0.2f);
    // Two frames make 0.4 s of the 0.5 s delay, so the coin has not moved.
    rig.m_Holder->Update(0.2f);
    EXPECT_EQ(rig.m_Coin->GetPositionAbsolute(), (vec2{0, 0}));
    rig.m_Holder->Update(0.2f);
    // The third frame crosses the delay and flies its full 0.2 s, 20 units at the default speed of
    // 100. The part of the frame that still belonged to the delay is not taken off.
    EXPECT_FLOAT_EQ(rig.m_Coin->GetPositionAbsolute().x, 20.0f);
}

TEST(ObjectFlightAction, FollowsAMovingDestinationObjectWithItsShift)
{
    SObjectFlightRig rig;
    auto purse = rig.m_Listener;
    purse->SetPosition({200, 0});
    rig.m_Action->SetDestinationObject(purse);
    // The shift is added to the purse's position, so the first goal is (200, 10) and, after the
    // purse has moved, (50, 20).
    rig.m_Action->SetDestinationShift({0, 10});
    rig.m_Action->SetFlightSpeed(100.0f);
    rig.m_Action->Start();
    // Covers 50 of the 200 units or so, leaving the coin near (50, 2.5) when the purse moves.
    rig.m_Holder->Update(0.5f);
    // The purse runs off: the coin turns towards where it is now.
    purse->SetPosition({50, 10});
    // The new goal is less than 20 units away and a frame covers 50, so the step has to stop at
    // the goal instead of passing it.
    EXPECT_EQ(rig.FlyFrames(20, 0.5f) > 0, true);
    EXPECT_EQ(rig.m_Coin->GetPositionAbsolute(), (vec2{50, 20}));
}

TEST(ObjectFlightAction, StartsOnlyWithATargetAndFliesInTheParentsSpaceWhenAsked)
{
    SObjectFlightRig rig;
    auto nest = rig.m_Holder->CreateObject<CHierarchyObject2D>("Nest", nullptr);
    // Gives the action a valid target first, so the next line shows that an unsuitable one clears
    // the old target and does not leave it in place.
    rig.m_Action->SetTargetObject(nest->GetSelfAs<CHierarchyObject>());
    rig.m_Action->SetTargetObject(rig.m_Holder->CreateObject<CHierarchyObject>("Plain", nullptr));
    rig.m_Action->Start();
    EXPECT_FALSE(rig.m_Action->IsFlying()) << "a target that is no 2-D object clears the target";

    nest->SetPosition({300, 300});
    auto egg = rig.m_Holder->CreateObject<CHierarchyObject2D>("Egg", nest);
    rig.m_Action->SetTargetObject(egg);
    // From here the destination (0, 40) is read in the space of the egg's parent, the nest at
    // (300, 300).
    rig.m_Action->SetAbsoluteMode(false);
    rig.m_Action->SetDestinationPos({0, 40});
    // With false the call starts nothing, even though target and destination are now in order.
    rig.m_Action->Start(false);
    EXPECT_FALSE(rig.m_Action->IsFlying());
    rig.m_Action->Start(true);
    // At the default speed of 100 the egg covers 20 of its 40 units, which is (300, 320) in
    // absolute terms.
    rig.m_Holder->Update(0.2f);
    EXPECT_EQ(egg->GetPosition(), (vec2{0, 20}));
    EXPECT_EQ(egg->GetPositionAbsolute(), (vec2{300, 320}));
    // Stopping leaves it there without an event.
    rig.m_Action->Stop();
    rig.m_Holder->Update(0.2f);
    EXPECT_EQ(egg->GetPosition(), (vec2{0, 20}));
    EXPECT_EQ(JournalCount("Purse.Heard"), 0);
}

TEST(ObjectFlightAction, FastForwardLandsAtOnceAndDestroyOnFinishRemovesIt)
{
    SObjectFlightRig rig;
    rig.m_Action->SetDestinationPos({500, 0});
    rig.m_Action->SetDestroyOnFinish(true);
    rig.m_Action->Start();
    std::weak_ptr<CObjectFlightAction> watch = rig.m_Action;
    const NILO_GUID id = rig.m_Action->GetGuid();
    // Landing, report and removal all happen inside this call; no update runs in this test.
    rig.m_Action->FastForward();
    EXPECT_EQ(rig.m_Coin->GetPositionAbsolute(), (vec2{500, 0}));
    EXPECT_EQ(JournalCount("Purse.Heard"), 1);
    // The rig's pointer would keep the action alive. Once it is gone, the expired weak pointer
    // proves that nobody else holds the action either.
    rig.m_Action.reset();
    EXPECT_FALSE(rig.m_Holder->FindObjectByGuid(id));
    EXPECT_TRUE(watch.expired());
}

TEST(ObjectFlightAction, ATargetThatVanishesEndsTheFlight)
{
    SObjectFlightRig rig;
    rig.m_Action->SetDestinationPos({500, 0});
    rig.m_Action->Start();
    rig.m_Holder->DestroyObject(rig.m_Coin);
    // The rig's own pointer has to go as well, or the coin would live on after the hierarchy
    // dropped it.
    rig.m_Coin.reset();
    rig.m_Holder->Update(0.1f);
    EXPECT_FALSE(rig.m_Action->IsFlying());
    // With no target left there is no arrival to wait for, so the flight ends and reports in this
    // same update.
    EXPECT_EQ(JournalCount("Purse.Heard"), 1);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// Times and points read from content that are no usable numbers never leave a flight that does not end:
// a delay that is no number holds nothing, a speed that turns bad on the way lands the flight, and a
// destination that is no point ends it where the object is (the speeds it starts with: the inventory's tests).
TEST(ObjectFlightAction, DelaysAndPointsThatAreNoUsableNumbersNeverLeaveAFlightThatDoesNotEnd)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (const float delay : {nan, inf})
    {
        SCOPED_TRACE(delay);
        SObjectFlightRig rig;
        rig.m_Action->SetFlightSpeed(80.0f);
        rig.m_Action->SetDelay(delay);
        rig.m_Action->SetDestinationPos({20, 0});
        rig.m_Action->Start();
        // One frame of 80 × 0.25 = 20 units reaches the goal and the next one reports it, which is
        // the same count as without any delay.
        EXPECT_EQ(rig.FlyFrames(4, 0.25f), 2) << "a delay that is no number holds nothing";
        EXPECT_EQ(rig.m_Coin->GetPositionAbsolute(), (vec2{20, 0}));
    }
    {
        SObjectFlightRig rig;
        rig.m_Action->SetFlightSpeed(80.0f);
        rig.m_Action->SetDestinationPos({100, 0});
        rig.m_Action->Start();
        rig.m_Holder->Update(0.25f);
        // The coin is at 20 of 100 units when the speed goes bad.
        rig.m_Action->SetFlightSpeed(nan);
        // The rest of the way is skipped: landing and report share one update, unlike a normal
        // arrival, which reports one update later.
        EXPECT_EQ(rig.FlyFrames(1, 0.25f), 1) << "a speed that turns bad lands the flight";
        EXPECT_EQ(rig.m_Coin->GetPositionAbsolute(), (vec2{100, 0}));
    }
    {
        SObjectFlightRig rig;
        rig.m_Action->SetFlightSpeed(80.0f);
        rig.m_Action->SetDestinationPos({nan, 0});
        rig.m_Action->Start();
        EXPECT_EQ(rig.FlyFrames(1, 0.25f), 1) << "a destination that is no point ends the flight where it is";
        // The coin keeps its finite position; the bad coordinate never reaches it.
        EXPECT_EQ(rig.m_Coin->GetPositionAbsolute(), (vec2{0, 0}));
    }
}
} // namespace Tovra::Test
