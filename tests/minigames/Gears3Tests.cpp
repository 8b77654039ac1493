// The third gear train: a closed pin under a locked gear, the slot pins of an area and the overlap test
// they skip, a displaced gear re-homed or handed over, the areas' events, the grab modes of a drop (kept,
// refused in the hand, flown home), the gear's name beside the pointer for touch drags only, the error
// feedback, the finish that takes the gears' input, and the lock action of each train's own class.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/Minigames/Gears/CGears2Minigame.h"
#include "core/Source/Minigames/Gears/CGears3Minigame.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Each test, and each case in a loop, builds its own train, so no pin, gear or area carries over
// from one case to the next. The pieces are made first, then Load starts the game, and only then
// does a test act on them.
struct SGearTrain3
{
    SGearTrain3()
    {
        m_Scene->SetViewSize(m_Scene->GetScreenSize());
        h.Hear(m_Game, {"OnFinished"});
    }
    // With no parent given the pin hangs directly under the game. The position is set as an
    // absolute one after the pin is made, so the same coordinates mean the same point whether the
    // parent is the game or an area.
    std::shared_ptr<CGears3Pin> Pin(const std::string& name, vec2 at,
                                    const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto pin = h.Make<CGears3Pin>(name, parent ? parent : m_Game);
        pin->SetPositionAbsolute(at);
        return pin;
    }
    // A speed other than zero makes a driving gear, which is also locked. Zero leaves the gear
    // free, with its speed untouched. A gear put on the same point as a pin is expected to be
    // attached to it after Load.
    std::shared_ptr<CGears3Object> Gear(const std::string& name, vec2 at, float radius, float speed = 0.0f)
    {
        auto gear = h.Make<CGears3Object>(name, m_Game);
        gear->SetPosition(at);
        gear->SetRadius(radius);
        if (speed != 0.0f)
        {
            gear->SetRotationSpeed(speed);
            gear->SetGearLocked(true);
        }
        return gear;
    }
    // The pivot goes to the centre so that the position names the middle of the area: {300, 300}
    // with size {400, 200} spans 100 to 500 across and 200 to 400 down.
    std::shared_ptr<CGears3PutDownArea> Area(const std::string& name, vec2 at, vec2 size)
    {
        auto area = h.Make<CGears3PutDownArea>(name, m_Game);
        area->SetWidth(size.x);
        area->SetHeight(size.y);
        area->SetPivotInCenter(true);
        area->SetPositionAbsolute(at);
        return area;
    }
    // Call it after every pin, gear, area and finish gear has been added. The journal is cleared
    // last, so the events of loading and launching, such as gears attaching to their first pins,
    // are not counted by the tests.
    void Load()
    {
        m_Game->OnLoad();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // Time moves only here. The default step of 0.05 s makes six frames 0.3 s, a little longer
    // than the flight home.
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // The mode travels in grabKind. The result must be kept in a named variable, since GrabEnd
    // reports back through its dropPending.
    SGrabGestureEventInfo Grab(int32_t mode, vec2 at)
    {
        SGrabGestureEventInfo grab;
        grab.device = GESTURE_DEVICE_MOUSE;
        grab.grabKind = mode;
        grab.position = at;
        return grab;
    }

    // The world must stay the first member: members are initialised in the order they are
    // declared, and the scene and the game are both made through it. For the same reason the scene
    // stands before the game, which takes it as parent.
    SMinigameWorld h;
    std::shared_ptr<CBaseScene2D> m_Scene = h.Make<CBaseScene2D>("Scene");
    std::shared_ptr<CGears3Minigame> m_Game = h.Make<CGears3Minigame>("Train", m_Scene);
};

// Counts the lines of the journal shared by all trains. The text may be just the start of a line,
// as the filter "actions OnGear" in the areas test shows.
size_t Heard3(const std::string& line)
{
    return JournalLines(line).size();
}
} // namespace

TEST(Gears3, APinHoldingALockedGearIsClosedOneHoldingAFreeGearHandsItsGearOn)
{
    for (bool locked : {true, false})
    {
        SGearTrain3 train;
        auto home = train.Pin("Home", {100, 100});
        auto target = train.Pin("Target", {400, 100});
        auto moving = train.Gear("Moving", {100, 100}, 30);
        auto sitting = train.Gear("Sitting", {400, 100}, 30);
        sitting->SetGearLocked(locked);
        // The failure is heard on the gear that was turned away, not on the game or the pin.
        train.h.HearLists(moving, {"OnAttachFailed"});
        train.Load();
        auto grab = train.Grab(CGears3Object::kGestureGrabMode, {100, 100});
        // Picking the gear up empties Home, and the free case depends on it: Home is where the
        // displaced gear must end up.
        moving->GrabStart(grab);
        EXPECT_FALSE(moving->GetAttachedPin()) << "it left its pin when picked up";
        EXPECT_FALSE(home->GetAttachedGear());
        const bool placed = train.m_Game->TryAttachToPin(moving, {400, 100}, false, true);
        EXPECT_EQ(placed, !locked);
        if (locked)
        {
            // A refused attach leaves the pin's own gear where it was and tells of the failure
            // once.
            EXPECT_EQ(target->GetAttachedGear(), sitting);
            EXPECT_EQ(Heard3("actions OnAttachFailed"), 1u);
            continue;
        }
        EXPECT_EQ(target->GetAttachedGear(), moving);
        EXPECT_EQ(sitting->GetAttachedPin(), home) << "the displaced gear goes to the other's start";
        EXPECT_EQ(home->GetAttachedGear(), sitting);
    }
}

TEST(Gears3, APinInsideAnAreaSkipsTheOverlapTestButNotTheCoveredTest)
{
    struct SCase
    {
        const char* name;
        bool slotInArea;
        bool coveredNeighbour;
        bool placed;
    };
    // The first two rows differ only in the pin's parent, the first and third only in the extra
    // pin. "Other" lies 40 from the slot, outside the gear's radius of 30, so it does not count as
    // covered. "Covered" lies 20 away, under the gear, and blocks it even in an area.
    const SCase cases[] = {
        {"slot in an area, beside an overlapping gear", true, false, true},
        {"loose pin beside an overlapping gear", false, false, false},
        {"slot in an area covering another pin", true, true, false},
    };
    for (const SCase& c : cases)
    {
        SGearTrain3 train;
        auto shelf = train.Area("Shelf", {300, 300}, {400, 200});
        // The loose pin stands on the same point, within the shelf's rectangle, but is a child of
        // the game. What lifts the overlap test is therefore the parent, not the place.
        auto pin = train.Pin("Slot", {300, 300}, c.slotInArea ? std::shared_ptr<CHierarchyObject>(shelf) : nullptr);
        train.Pin("Other", {340, 300});
        if (c.coveredNeighbour)
            train.Pin("Covered", {300, 320});
        // A gear on "Other", 40 from the slot: the two radii 30 overlap by 20, more than a quarter.
        auto neighbour = train.Gear("Neighbour", {340, 300}, 30);
        // It starts far from the pins, so it is unattached and the attempt below is its first.
        auto gear = train.Gear("Gear", {700, 700}, 30);
        train.Load();
        // Without the neighbour on its pin there would be nothing to overlap and the rows would
        // prove little, so the test stops here.
        ASSERT_TRUE(neighbour->GetAttachedPin()) << c.name;
        EXPECT_EQ(train.m_Game->TryAttachToPin(gear, {300, 300}, false, true), c.placed) << c.name;
        EXPECT_EQ(gear->GetAttachedPin() == pin, c.placed) << c.name;
    }
}

TEST(Gears3, AreasTellWhenAGearArrivesAndLeaves)
{
    SGearTrain3 train;
    auto shelf = train.Area("Shelf", {300, 300}, {200, 200});
    auto pin = train.Pin("Pin", {700, 100});
    auto gear = train.Gear("Gear", {900, 900}, 20);
    train.h.HearLists(shelf, {CGears3PutDownArea::kPlacedEvent, CGears3PutDownArea::kRemovedEvent});
    train.Load();
    EXPECT_TRUE(train.m_Game->TryPutDown(gear, {310, 290}, false, true));
    EXPECT_EQ(gear->GetCurrentArea(), shelf);
    // Another drop within the same area tells of a placing again, with no removal in between.
    EXPECT_TRUE(train.m_Game->TryPutDown(gear, {320, 290}, false, true));
    EXPECT_TRUE(train.m_Game->TryAttachToPin(gear, {700, 100}, false, true));
    // The filter is the common start of both event names, so one list checks their number and
    // their order together.
    EXPECT_EQ(JournalLines("actions OnGear"),
              (std::vector<std::string>{"actions OnGearPlaced", "actions OnGearPlaced", "actions OnGearRemoved"}));
    EXPECT_FALSE(gear->GetCurrentArea());
}

TEST(Gears3, GrabDropsKeepRefuseOrSendTheGearHomeByItsMode)
{
    struct SCase
    {
        const char* name;
        int32_t mode;
        bool carried;
        int32_t layer;
        bool flying;
    };
    // The first two rows leave the gear in the hand with the drop still pending, and differ in the
    // layer. The last two let it go, and differ in whether the way home takes time.
    const SCase cases[] = {
        {"mode 2 keeps it", CGears3Object::kKeepGrabMode, true, CGears3Object::kCarriedLayer, false},
        {"mode 0 refused: in the hand, below the carried layer", 0, true, CGears3Object::kRefusedLayer, false},
        {"mode 1 flies home", CGears3Object::kFastGrabMode, false, CGears3Object::kRefusedLayer, true},
        {"mode 3 goes home at once", CGears3Object::kGestureGrabMode, false, CGears3Object::kRestingLayer, false},
    };
    for (const SCase& c : cases)
    {
        SGearTrain3 train;
        auto home = train.Pin("Home", {100, 100});
        auto gear = train.Gear("Gear", {100, 100}, 30);
        train.Load();
        auto start = train.Grab(c.mode, {100, 100});
        gear->GrabStart(start);
        // The test moves the gear itself, as the grab info alone is not relied on for that. There
        // is no pin or area near {600, 600}, so the drop fails in every row.
        gear->SetPositionAbsolute({600, 600});
        auto drop = train.Grab(c.mode, {600, 600});
        gear->GrabEnd(drop);
        EXPECT_EQ(gear->IsCarried(), c.carried) << c.name;
        EXPECT_EQ(drop.dropPending, c.carried) << c.name;
        EXPECT_EQ(gear->GetLayer(), c.layer) << c.name;
        EXPECT_EQ(gear->IsFlying(), c.flying) << c.name;
        // A gear still in the hand has no way home to check.
        if (c.carried)
            continue;
        // 0.3 s outlasts the quarter-second flight. The mode 3 gear is home already and must
        // simply stay there.
        train.Frames(6);
        EXPECT_EQ(gear->GetAttachedPin(), home) << c.name;
        EXPECT_EQ(gear->GetPositionAbsolute(), (vec2{100, 100})) << c.name;
        EXPECT_EQ(gear->GetLayer(), CGears3Object::kRestingLayer) << c.name;
    }
}

TEST(Gears3, AFailedDropFliesHomeInAQuarterSecondAndThePinHearsItsReturnAtTheEnd)
{
    SGearTrain3 train;
    auto home = train.Pin("Home", {100, 100});
    auto gear = train.Gear("Gear", {100, 100}, 30);
    train.h.HearLists(home, {CGears3Pin::kAttachedEvent});
    train.Load();
    SDragGestureEventInfo drag;
    drag.position = {100, 100};
    gear->DragStart(drag);
    gear->SetPositionAbsolute({500, 500});
    drag.position = {500, 500};
    gear->DragEnd(drag);
    EXPECT_TRUE(gear->IsFlying());
    EXPECT_EQ(Heard3("actions OnGearAttached"), 0u) << "silent until the flight ends";
    // Four steps make 0.2 s, short of 0.25. Two more make 0.3, a whole step beyond the end, so
    // rounding in the summed time cannot decide the result.
    train.Frames(4, 0.05f);
    EXPECT_TRUE(gear->IsFlying()) << "0.2 s";
    train.Frames(2, 0.05f);
    EXPECT_FALSE(gear->IsFlying());
    // An exact comparison: the flight must end on the pin itself, not merely close to it.
    EXPECT_EQ(gear->GetPositionAbsolute(), (vec2{100, 100}));
    EXPECT_EQ(Heard3("actions OnGearAttached"), 1u);
}

TEST(Gears3, TheGearsNameFollowsATouchDragOnly)
{
    for (const int32_t device : {GESTURE_DEVICE_TOUCH, GESTURE_DEVICE_MOUSE})
    {
        SGearTrain3 train;
        std::shared_ptr<CHUD> hud = train.h.MakeHUD();
        auto label = train.h.Make<CLabel>("PointerText", hud);
        // The HUD finds its label through a saved reference, so the field is given the label's
        // GUID as text.
        EditFieldText(*hud, "Cursor context label", GuidToString(label->GetGuid()));
        train.m_Game->SetGearName("brass gear");
        train.Pin("Home", {100, 100});
        auto gear = train.Gear("Gear", {100, 100}, 30);
        train.Load();
        SDragGestureEventInfo drag;
        drag.device = device;
        drag.position = {100, 100};
        gear->DragStart(drag);
        EXPECT_EQ(hud->IsCursorContextShown(), device == GESTURE_DEVICE_TOUCH) << device;
        gear->DragEnd(drag);
        EXPECT_FALSE(hud->IsCursorContextShown()) << device;
    }
}

TEST(Gears3, ErrorFeedbackGivesTheIndicatorOnlyWhenNamedAndAskedFor)
{
    SGearTrain3 train;
    // While this scope lives, sounds played are written to the journal as "play " lines.
    SJournalSoundScope sounds;
    train.m_Game->SetErrorFeedback("", "OnMiss");
    EXPECT_FALSE(train.m_Game->ErrorFeedbackFor(true).m_Sound);
    EXPECT_TRUE(train.m_Game->ErrorFeedbackFor(true).m_TapIndicator);
    // The name is still set here, but the caller did not ask for the indicator.
    EXPECT_FALSE(train.m_Game->ErrorFeedbackFor(false).m_TapIndicator);
    train.m_Game->PlayErrorFeedback({10, 10}, true);
    EXPECT_TRUE(JournalLines("play ").empty());
    // This replaces both settings, so the sound is now played and the indicator seen before is
    // gone, even when asked for.
    train.m_Game->SetErrorFeedback("clunk.wav", "");
    train.m_Game->PlayErrorFeedback({10, 10}, true);
    EXPECT_EQ(JournalLines("play "), (std::vector<std::string>{"play clunk.wav"}));
    EXPECT_FALSE(train.m_Game->ErrorFeedbackFor(true).m_TapIndicator);
}

TEST(Gears3, TheTrainSolvesAndTheFinishTakesEveryGearsInput)
{
    SGearTrain3 train;
    train.Pin("P1", {100, 100});
    // Neighbouring pins are 62 apart and the radii add up to 70, so the gears mesh with an overlap
    // of 8, less than a quarter of a radius. Motor and Hands are 124 apart and cannot touch, so
    // the train needs the middle gear.
    train.Pin("P2", {162, 100});
    train.Pin("P3", {224, 100});
    train.Gear("Motor", {100, 100}, 35, 1.0f);
    auto hands = train.Gear("Hands", {224, 100}, 35);
    auto loose = train.Gear("Loose", {600, 500}, 35);
    train.m_Game->AddFinishGear(hands);
    train.Load();
    train.Frames(2);
    EXPECT_EQ(Heard3("actions OnFinished"), 0u);
    auto grab = train.Grab(CGears3Object::kGestureGrabMode, {600, 500});
    loose->GrabStart(grab);
    // The drop is about 1.4 off P2, so it also shows that a near miss still lands on the pin.
    grab.position = {163, 101};
    loose->GrabEnd(grab);
    train.Frames(2);
    EXPECT_EQ(Heard3("actions OnFinished"), 1u);
    // Loose was free until now, so its lock can only come from the finish.
    for (const auto& gear : train.m_Game->GetGears())
    {
        EXPECT_TRUE(gear->IsGearLocked()) << gear->GetName();
        EXPECT_TRUE(gear->IsNoInput()) << gear->GetName();
    }
}

TEST(GearsLockAction, EachActionTakesOnlyAGearOfItsOwnTrain)
{
    SMinigameWorld h;
    auto gear2 = h.Make<CGear2Object>("Gear2");
    auto gear3 = h.Make<CGears3Object>("Gear3");
    auto lock2 = h.Make<CGears2MGChangeGearLockedAction>("Lock2");
    auto lock3 = h.Make<CGears3MGChangeGearLockedAction>("Lock3");
    // No game or scene is needed: the action works on the gear it refers to. Its answer tells
    // whether it found a gear it can take, not whether the lock changed.
    lock3->Set(gear3, false);
    EXPECT_TRUE(lock3->FireAction()) << "false on an unlocked gear still answers true";
    EXPECT_FALSE(gear3->IsGearLocked());
    // Each pointed, through the saved reference, at the other train's gear.
    EditFieldText(*lock2, "Target", GuidToString(gear3->GetGuid()));
    EditFieldText(*lock3, "Target", GuidToString(gear2->GetGuid()));
    // The value is true so that a gear taken by mistake would show up as locked below. For lock3
    // this also shows that the edited reference replaced the one given by Set, or gear3 would be
    // locked.
    EditFieldText(*lock2, "Value", "true");
    EditFieldText(*lock3, "Value", "true");
    EXPECT_FALSE(lock2->FireAction());
    EXPECT_FALSE(lock3->FireAction());
    EXPECT_FALSE(gear2->IsGearLocked());
    EXPECT_FALSE(gear3->IsGearLocked());
}
} // namespace Tovra::Test
