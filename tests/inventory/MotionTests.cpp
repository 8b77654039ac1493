// What moves in the inventory: the object flight action and the movable panel that slots glide with, and the
// item flight that carries an item's picture into its slot or back to the map.
#include <cmath>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/CNoInputButton.h"
#include "core/Source/GameObjects/CObjectFlightAction.h"
#include "core/Source/GameObjects/Inventory/CItemFlight.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "tests/inventory/InventoryTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A panel and a flight action already aimed at x 100. The target starts at x 0, so a test adds
// just speed and delay before Start.
struct SFlightRig
{
    // Declared first because the two initializers below call h.Make, and members are initialized
    // in the order they are declared.
    SGameHierarchy h;
    std::shared_ptr<CPanel> target = h.Make<CPanel>("Target");
    std::shared_ptr<CObjectFlightAction> flight = h.Make<CObjectFlightAction>("Flight");

    SFlightRig()
    {
        flight->SetTargetObject(target);
        flight->SetDestinationPos(vec2{100.0f, 0.0f});
    }
};

size_t CountChildren(const CHierarchyObject& parent, const std::string& name)
{
    size_t count = 0;
    for (const CHierarchyObject* child : parent.GetChildren())
        count += child->GetName() == name ? 1 : 0;
    return count;
}
} // namespace

TEST(ObjectFlightAction, TheDelayHoldsTheTargetUntilItHasPassed)
{
    SFlightRig r;
    r.flight->SetDelay(0.5f);
    r.flight->SetFlightSpeed(100.0f);
    r.flight->Start(true);
    // With frames of 0.2 s and a delay of 0.5 s, the target still rests at 0 after 0.2 and 0.4 s.
    // The third frame ends at 0.6 s and moves it by a full frame, 0.2 * 100 = 20, not just by the
    // 0.1 s beyond the delay.
    const float expected[] = {0.0f, 0.0f, 20.0f, 40.0f};
    for (float x : expected)
    {
        r.flight->Update(0.2f);
        EXPECT_FLOAT_EQ(r.target->GetPositionAbsolute().x, x);
    }
}

TEST(ObjectFlightAction, ASpeedThatGoesNowhereEndsTheFlightWhereItWasGoing)
{
    struct SCase
    {
        float speed;
        bool finishes;
        float x;
    };
    // A negative, not-a-number or infinite speed puts the target on its destination within three
    // frames. Of these speeds, 0 alone keeps the flight open, with the target still at its start.
    const SCase cases[] = {
        {-50.0f, true, 100.0f}, {std::nanf(""), true, 100.0f}, {INFINITY, true, 100.0f}, {0.0f, false, 0.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.speed);
        SFlightRig r;
        r.flight->SetFlightSpeed(c.speed);
        r.flight->Start(true);
        for (int frame = 0; frame < 3; ++frame)
            r.flight->Update(0.1f);
        EXPECT_EQ(r.flight->IsFlying(), !c.finishes);
        EXPECT_FLOAT_EQ(r.target->GetPositionAbsolute().x, c.x);
    }
    // A speed of 0 waits for its Finish.
    SFlightRig r;
    r.flight->SetFlightSpeed(0.0f);
    r.flight->Start(true);
    r.flight->Finish();
    EXPECT_FLOAT_EQ(r.target->GetPositionAbsolute().x, 100.0f);
}

TEST(MovablePanel, RelativeMovesInOneFrameAddUpUnderOneFlightObject)
{
    SGameHierarchy h;
    auto slot = h.Make<CMovablePanel>("Slot");
    slot->SetPosition(vec2{10.0f, 5.0f});
    EXPECT_EQ(slot->GetFinalPosition(), (vec2{10.0f, 5.0f}));
    // A relative move counts from where the panel is already heading, not from where it stands: 10
    // + 80 = 90, then 90 + 80 = 170. No frame passes between the two calls, so an offset from the
    // current position would end at 90.
    ASSERT_NE(slot->MoveTo(vec2{80.0f, 0.0f}, 400.0f, true), nullptr);
    ASSERT_NE(slot->MoveTo(vec2{80.0f, 0.0f}, 400.0f, true), nullptr);
    EXPECT_EQ(CountChildren(*slot, CMovablePanel::kFlightActionName), 1u);
    EXPECT_EQ(slot->GetFinalPosition(), (vec2{170.0f, 5.0f}));
    // 160 units at 400 per second need 0.4 s, about four frames. The cap of ten makes a panel that
    // does not settle fail the checks below instead of hanging the run.
    for (int frame = 0; frame < 10 && slot->IsMoving(); ++frame)
        h->Update(0.1f);
    EXPECT_EQ(slot->GetPosition(), (vec2{170.0f, 5.0f}));
    EXPECT_EQ(CountChildren(*slot, CMovablePanel::kFlightActionName), 0u)
        << "the flight object destroys itself";
    EXPECT_FALSE(slot->IsMoving());
}

TEST(ItemFlight, ARecordedFlightIsNamedAfterItsNumberAndDragsATrail)
{
    SBar bar(1, 1);
    auto sparkle = bar.h.Make<CParticleEffect2D>("Sparkle");
    Edit(*bar.inventory, "Item Flight.Particle", Ref(*sparkle));
    auto key = bar.MakeItem("Key");
    ASSERT_TRUE(bar.inventory->CollectItem(key));
    auto source = bar.h.Make<CPanel>("Source");
    source->SetPosition(vec2{300.0f, 500.0f});
    bar.inventory->FlyItemToInventory(key, source);
    // Without a flight root or a HUD the flight lives under the bar.
    auto flight = DynamicCast<CItemFlight>(bar.inventory->FindChild("____ITEM__FLIGHT__0__"));
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->GetTargetCount(), 2u) << "the pause point, then the slot";
    EXPECT_NE(flight->FindChild(CItemFlight::kParticleName), nullptr);
    EXPECT_TRUE(key->IsFlying());
    // The first flight has had no frame yet and still holds number 0, so this second one cannot
    // reuse that name.
    bar.inventory->FlyItemToInventory(key, source);
    EXPECT_NE(bar.inventory->FindChild("____ITEM__FLIGHT__1__"), nullptr) << "the next free number";
}

TEST(ItemFlight, AShortFlightTakesTheMinimumTimeAndBowsDownwardsEitherWay)
{
    for (const float endX : {160.0f, 40.0f})
    {
        SCOPED_TRACE(endX);
        SBar bar(1, 1);
        auto key = bar.MakeItem("Key");
        auto flight = bar.inventory->CreateItemFlight(key);
        ASSERT_NE(flight, nullptr);
        flight->SetSpeed(300.0f);
        // The way is 60 units to either side of x 100, which 300 units per second would cover in
        // 0.2 s. The minimum of 0.5 s is longer and wins.
        flight->SetMinDuration(0.5f);
        flight->SetSpeedSineMultiplier(0.5f);
        flight->SetStartPosition(100.0f, 300.0f);
        flight->SetItem(key, false);
        flight->AddTargetPoint(vec2{endX, 300.0f}, 1.0f, 1.0f, 0.0f);
        flight->Start();
        // y grows down the screen, so the lowest point is the largest y. The frame that ends the
        // flight is not sampled, as the panel is then back at y 300.
        float lowest = 300.0f;
        int frames = 0;
        while (flight->IsRunning() && frames < 100)
        {
            flight->Update(0.05f);
            ++frames;
            if (flight->IsRunning())
                lowest = std::max(lowest, flight->GetPositionAbsolute().y);
        }
        EXPECT_EQ(frames, 10) << "0.5 s in frames of 0.05 s";
        EXPECT_GT(lowest, 310.0f) << "the path bows to +y on the way";
        EXPECT_EQ(flight->GetPositionAbsolute(), (vec2{endX, 300.0f}));
        EXPECT_EQ(key->GetInstancesCollected(), 0) << "an item without an instance in flight books none";
        EXPECT_FALSE(key->IsFlying());
    }
}

TEST(ItemFlight, AFlightThatStartsWhereItEndsArrivesWithoutNotANumber)
{
    struct SCase
    {
        float speed;
        float startX;
    };
    // The first case has no way to go, from 160 to 160. The others have 60 units to go at a speed
    // that gives no ordinary time: 60 / 0 is infinite, 60 / -5 is -12 s, 60 over infinity is 0,
    // and not-a-number spreads into whatever is computed from it.
    const SCase cases[] = {
        {300.0f, 160.0f}, {0.0f, 100.0f}, {-5.0f, 100.0f}, {std::nanf(""), 100.0f}, {INFINITY, 100.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.speed) + " from " + std::to_string(c.startX));
        SBar bar(1, 1);
        auto key = bar.MakeItem("Key");
        auto flight = bar.inventory->CreateItemFlight(key);
        ASSERT_NE(flight, nullptr);
        flight->SetSpeed(c.speed);
        flight->SetMinDuration(0.0f);
        flight->SetStartPosition(c.startX, 300.0f);
        flight->SetItem(key, false);
        flight->AddTargetPoint(vec2{160.0f, 300.0f}, 1.0f, 1.0f, 0.0f);
        flight->Start();
        EXPECT_TRUE(std::isfinite(flight->GetOuterStartPoint().x));
        EXPECT_TRUE(std::isfinite(flight->GetOuterEndPoint().y));
        // A frame of no length comes first: elapsed time and duration can both be 0 here, and a
        // progress taken as 0 / 0 would put not-a-number into the position.
        flight->Update(0.0f);
        flight->Update(0.05f);
        EXPECT_FALSE(flight->IsRunning()) << "arrived at once";
        EXPECT_FALSE(key->IsFlying());
    }
}

TEST(ItemFlight, ThePausePointHoldsTheItemThenTheSlotShrinksIt)
{
    SBar bar(1, 1);
    Edit(*bar.inventory, "Item Flight.Pause time", "0.25");
    auto key = bar.MakeItem("Key");
    ASSERT_TRUE(bar.inventory->CollectItem(key));
    bar.inventory->FlyItemToInventory(key, nullptr);
    auto flight = DynamicCast<CItemFlight>(bar.inventory->FindChild("____ITEM__FLIGHT__0__"));
    ASSERT_NE(flight, nullptr);
    // Steps of 0.01 s up to the start of the pause, so hardly any of the 0.25 s pause can be used
    // up when the loop stops.
    for (int frame = 0; frame < 1000 && !flight->IsPausing(); ++frame)
        flight->Update(0.01f);
    ASSERT_TRUE(flight->IsPausing());
    EXPECT_EQ(flight->GetPositionAbsolute(), (vec2{512.0f, 384.0f}));
    EXPECT_EQ(flight->GetScale(), (vec2{1.0f, 1.0f}));
    // 0.2 s is short of the 0.25 s pause. The 0.1 s after it makes 0.3 s and ends the pause, which
    // takes the pause point off the target list, from 2 to 1.
    flight->Update(0.2f);
    EXPECT_TRUE(flight->IsPausing());
    flight->Update(0.1f);
    EXPECT_FALSE(flight->IsPausing());
    EXPECT_EQ(flight->GetTargetCount(), 1u) << "on to the slot";
    // From here the hierarchy runs the frames instead of the flight alone, so that the finished
    // flight can also be taken out of the bar.
    for (int frame = 0; frame < 400 && key->IsFlying(); ++frame)
        bar.h->Update(0.01f);
    EXPECT_FALSE(key->IsFlying());
    EXPECT_EQ(key->GetInstancesCollected(), 1);
    EXPECT_EQ(bar.inventory->FindChild("____ITEM__FLIGHT__0__"), nullptr) << "the flight removes itself";
}

// Two ways to cut a flight short, FinishAllFlights and destroying the flight's object, must each
// leave the item as a landing would: one instance collected and no longer flying.
TEST(ItemFlight, AFlightTakenAwayOrFinishedForASaveStillBooksTheArrival)
{
    {
        SBar bar(1, 1);
        auto key = bar.MakeItem("Key");
        ASSERT_TRUE(bar.inventory->CollectItem(key));
        bar.inventory->FlyItemToInventory(key, nullptr);
        bar.h->Update(0.05f);
        CItemFlight::FinishAllFlights();
        EXPECT_EQ(key->GetInstancesCollected(), 1);
        EXPECT_FALSE(key->IsFlying());
        bar.h->Update(0.0f);
        EXPECT_EQ(bar.inventory->FindChild("____ITEM__FLIGHT__0__"), nullptr) << "no stray flight panel";
    }
    SBar bar(1, 1);
    auto key = bar.MakeItem("Key");
    ASSERT_TRUE(bar.inventory->CollectItem(key));
    bar.inventory->FlyItemToInventory(key, nullptr);
    auto flight = bar.inventory->FindChild("____ITEM__FLIGHT__0__");
    ASSERT_NE(flight, nullptr);
    bar.h->DestroyObject(flight);
    EXPECT_EQ(key->GetInstancesCollected(), 1);
    EXPECT_FALSE(key->IsFlying());
}

TEST(ItemFlight, AGoneItemTakesItsFlightAlongWithoutAnEnd)
{
    SBar bar(1, 1);
    auto key = bar.MakeItem("Key");
    auto flight = bar.inventory->CreateItemFlight(key);
    flight->SetItem(key, false);
    flight->AddTargetPoint(vec2{160.0f, 300.0f}, 1.0f, 1.0f, 0.0f);
    flight->Start();
    // The name is copied while the flight is at hand. The test then gives up its pointers to both
    // flight and item, so that it keeps neither of them alive.
    const std::string name = flight->GetName();
    flight.reset();
    bar.h->DestroyObject(key);
    key.reset();
    bar.h->Update(0.05f);
    EXPECT_EQ(bar.inventory->FindChild(name), nullptr);
}
} // namespace Tovra::Test
