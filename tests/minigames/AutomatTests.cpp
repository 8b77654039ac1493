// The claw machine: the joystick's travel circle and edge points, its knob's way home; the claw's grid on
// the slanted floor, its steps by command and by joystick (pace, scale, edges, words it does not know), the
// release, grab and drop with and without their scenarios, a saved step, the line counts an edit clamps.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CAutomatMinigame.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Only the type and the pointer are filled in; other members keep their defaults, so these tests
// drive the stick by position alone.
SDragGestureEventInfo KnobDragAt(const vec2& pointer)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = pointer;
    return drag;
}

// A 200 x 200 joystick centred on (300, 300): its travel radius is 80.
struct SJoystick
{
    // The pivot is centred, so the position set here is the stick's centre. The travel radius is
    // half the width less the knob's radius: 100 - 20 = 80.
    SJoystick()
    {
        m_Stick->SetWidth(200.0f);
        m_Stick->SetHeight(200.0f);
        m_Stick->SetPivotInCenter(true);
        m_Stick->SetPosition(vec2{300.0f, 300.0f});
    }
    // A drag start within the knob's radius takes the knob, and only then does the update move it.
    // The closing frame lasts 0 seconds, so per-frame code runs but nothing that needs time moves
    // on.
    void Push(const vec2& from, const vec2& to)
    {
        SDragGestureEventInfo start = KnobDragAt(from);
        m_Stick->FireDragStart(start);
        SDragGestureEventInfo drag = KnobDragAt(to);
        m_Stick->FireDragUpdate(drag);
        h->Update(0.0f);
    }
    void Let()
    {
        // The end event's pointer is (0, 0), which must not pull the knob there: it sets off for
        // home from where it was last held.
        SDragGestureEventInfo end = KnobDragAt(vec2{});
        m_Stick->FireDragEnd(end);
    }

    SMinigameWorld h;
    std::shared_ptr<CAutomatJoystick> m_Stick = h.Make<CAutomatJoystick>("Joystick");
};

// A 300 x 200 floor at (100, 50) of an upright grid (no lean): columns 150 apart, rows 100 apart, in a scene.
struct SAutomat
{
    // The floor is 300 x 200 and is divided in two each way, giving cells (0, 0) to (2, 2). Claw
    // points are relative to the floor, so cell (1, 1) is (150, 100) on it and (250, 150) in the
    // scene.
    SAutomat()
    {
        h.Hear(m_Game, {"OnStart", "OnFinished", "OnGrab", "OnDrop", "OnOverTarget"});
        m_Game->SetWidth(300.0f);
        m_Game->SetHeight(200.0f);
        m_Game->SetPosition(vec2{100.0f, 50.0f});
        m_Claw->SetWidth(40.0f);
        m_Claw->SetHeight(40.0f);
        // With both angles 0 every row is as wide as the floor, so a column has the same x in each
        // row.
        EditFieldText(*m_Game, "Skew Angle 1", "0");
        EditFieldText(*m_Game, "Skew Angle 2", "0");
        m_Game->SetClaw(m_Claw);
        // The sound's name appears in the journal, which lets a test count the steps that really
        // began.
        EditFieldText(*m_Game, "Claw Move Sound", "claw_step");
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    void Send(const std::string& command) { m_Game->ReceiveCustomValue(command); }
    // The command, then frames until the step has arrived.
    void Step(const std::string& command)
    {
        Send(command);
        // Forty frames of 0.05 s make 2 s, longer than the 1.5 s of a 150 step. The frames left
        // over find the claw standing.
        Frames(40);
    }

    // The world comes first because the initialisers below use it, then the scene because the game
    // and the claw are made in it.
    SMinigameWorld h;
    std::shared_ptr<CBaseScene2D> m_Scene = h.Make<CBaseScene2D>("Scene");
    std::shared_ptr<CAutomatMinigame> m_Game = h.Make<CAutomatMinigame>("Claw", m_Scene);
    std::shared_ptr<CPanel> m_Claw = h.Make<CPanel>("Hook", m_Scene);
};
} // namespace

TEST(AutomatJoystick, AKnobAtAnEdgePointTellsThatDirectionOnly)
{
    struct SCase
    {
        const char* name;
        vec2 pointer;
        vec2 direction;
    };
    // A direction is told when the knob is near one of the four edge points. For "up" the knob is
    // at (20, -75) from the centre, about 20.6 from (0, -80). For the diagonal it is held at about
    // (56.6, 56.6), some 61 from the nearest edge point. Half way right leaves 40, still more than
    // 34.4.
    const SCase cases[] = {
        {"right edge", {380.0f, 300.0f}, {1.0f, 0.0f}},
        {"beyond the left: held on the circle", {100.0f, 300.0f}, {-1.0f, 0.0f}},
        {"up, within 34.4 of the edge", {320.0f, 225.0f}, {0.0f, -1.0f}},
        {"down", {300.0f, 390.0f}, {0.0f, 1.0f}},
        {"the diagonal: no edge near", {357.0f, 357.0f}, {0.0f, 0.0f}},
        {"half way right", {340.0f, 300.0f}, {0.0f, 0.0f}},
    };
    for (const SCase& c : cases)
    {
        SJoystick stick;
        EXPECT_NEAR(stick.m_Stick->GetTravelRadius(), 80.0f, 1e-5f);
        stick.Push(vec2{300.0f, 300.0f}, c.pointer);
        EXPECT_TRUE(stick.m_Stick->IsGrabbing()) << c.name;
        EXPECT_EQ(stick.m_Stick->GetDirection().x, c.direction.x) << c.name;
        EXPECT_EQ(stick.m_Stick->GetDirection().y, c.direction.y) << c.name;
        const vec2 knob = stick.m_Stick->GetKnob() - stick.m_Stick->GetCentre();
        // The pointer may be far outside, as with the 200 to the left, but the knob never leaves
        // its circle.
        EXPECT_LE(std::sqrt(knob.x * knob.x + knob.y * knob.y), 80.0f + 1e-3f) << c.name;
    }
}

TEST(AutomatJoystick, ADragBesideTheKnobDoesNotTakeItAndALetKnobComesHomeAt200ASecond)
{
    SJoystick stick;
    stick.Push(vec2{330.0f, 300.0f}, vec2{380.0f, 300.0f});
    EXPECT_FALSE(stick.m_Stick->IsGrabbing()) << "30 from the knob, its radius is 20";
    EXPECT_EQ(stick.m_Stick->GetDirection().x, 0.0f);

    // This drag starts 10 from the knob's centre, inside its radius of 20, so the knob is taken
    // and goes to the right edge.
    stick.Push(vec2{310.0f, 300.0f}, vec2{380.0f, 300.0f});
    stick.Let();
    // GetKnob() is relative to the stick's corner: the right edge is 100 + 80 = 180 and home is
    // 100. After 0.2 s at 200 a second the knob is at 180 - 40 = 140.
    stick.h->Update(0.2f);
    EXPECT_NEAR(stick.m_Stick->GetKnob().x, 140.0f, 1e-3f) << "40 of its 80 home";
    EXPECT_EQ(stick.m_Stick->GetDirection().x, 0.0f);
    // The 0.25 s would cover 50 with only 40 left, so this shows that the knob stops at home and
    // does not swing past it.
    stick.h->Update(0.25f);
    EXPECT_NEAR(stick.m_Stick->GetKnob().x, 100.0f, 1e-3f);
}

TEST(AutomatJoystick, AKnobAsWideAsTheStickNeverTellsADirection)
{
    SJoystick stick;
    // The travel radius becomes 100 - 100 = 0, so the four edge points fall together on the
    // centre. The knob is then near all of them at once, and the answer has to be no direction.
    stick.m_Stick->SetKnobRadius(100.0f);
    stick.Push(vec2{300.0f, 300.0f}, vec2{400.0f, 300.0f});
    EXPECT_EQ(stick.m_Stick->GetDirection().x, 0.0f);
    EXPECT_EQ(stick.m_Stick->GetDirection().y, 0.0f);
}

TEST(Automat, TheGridLeansWithTheSkewAnglesAndEveryRowDividesAtTheColumnsShare)
{
    SAutomat machine;
    EditFieldText(*machine.m_Game, "Skew Angle 1", "0.5235988");
    EditFieldText(*machine.m_Game, "Skew Angle 2", "-0.5235988");
    // The angles are in radians, and each side leans in by tan(angle) times the floor's height,
    // here about 115.5. The far row runs from 115.5 to 184.5, and its middle column stays at 150
    // because the two leans are equal and opposite.
    const float lean = std::tan(0.5235988f) * 200.0f;
    EXPECT_NEAR(machine.m_Game->GetClawPoint(0, 2).x, 0.0f, 1e-3f) << "the near row spans the floor";
    EXPECT_NEAR(machine.m_Game->GetClawPoint(2, 2).x, 300.0f, 1e-3f);
    EXPECT_NEAR(machine.m_Game->GetClawPoint(0, 0).x, lean, 1e-3f) << "the far row narrows";
    EXPECT_NEAR(machine.m_Game->GetClawPoint(2, 0).x, 300.0f - lean, 1e-3f);
    EXPECT_NEAR(machine.m_Game->GetClawPoint(1, 0).x, 150.0f, 1e-3f);
    EXPECT_NEAR(machine.m_Game->GetClawPoint(1, 1).y, 100.0f, 1e-3f);
}

TEST(Automat, AStepOf150TakesOneAndAHalfSecondsAndTheClawShrinksTowardTheFarRow)
{
    SAutomat machine;
    // The text is an x:y pair. The scale runs evenly from this value at the far row to 1 at the
    // near row, so row 1 gets 0.5 + 0.5 * 100 / 200 = 0.75.
    EditFieldText(*machine.m_Game, "Far Scale", "0.5:0.5");
    machine.Start();
    EXPECT_NEAR(machine.m_Claw->GetPositionAbsolute().x, 100.0f, 1e-3f) << "the start puts the claw on its cell";
    machine.Send("moveright");
    EXPECT_TRUE(machine.m_Game->IsMoving());
    EXPECT_EQ(JournalLines("sound claw_step").size(), 1u);
    float remaining = 0.0f;
    EXPECT_TRUE(machine.m_Game->IsAnimating(remaining));
    // The claw covers 100 a second, so 1.4 s brings it 140 of its 150. This check and the next one
    // bracket the end of the step to a single frame.
    machine.Frames(14, 0.1f);
    EXPECT_TRUE(machine.m_Game->IsMoving()) << "1.4 s: not yet";
    machine.Frames(1, 0.1f);
    EXPECT_FALSE(machine.m_Game->IsMoving());
    EXPECT_NEAR(machine.m_Claw->GetPositionAbsolute().x, 250.0f, 1e-2f);
    EXPECT_NEAR(machine.m_Claw->GetScale().x, 0.5f, 1e-4f) << "row 0 is the far row";
    machine.Step("movedown");
    EXPECT_EQ(machine.m_Game->GetClawRow(), 1);
    EXPECT_NEAR(machine.m_Claw->GetScale().x, 0.75f, 1e-4f) << "half way to the near row";
}

TEST(Automat, UnknownWordsEdgesAndAStoppedGameMoveNothing)
{
    SAutomat machine;
    // The same command moves the claw once the game has started, so the refusal here comes from
    // the missing launch.
    machine.Send("moveright");
    EXPECT_FALSE(machine.m_Game->IsMoving()) << "not started";
    machine.Start();
    for (const char* word : {"MoveUp", "jump", "", "moveup"})
    {
        machine.Send(word);
        EXPECT_FALSE(machine.m_Game->IsMoving()) << word << ": row 0 is the top";
    }
    machine.Step("moveright");
    machine.Step("moveright");
    // The two real steps have left their sounds in the journal; they are cleared so that a refused
    // step can be shown to make none.
    MinigameJournal().clear();
    machine.Send("moveright");
    EXPECT_FALSE(machine.m_Game->IsMoving()) << "column 2 is the last";
    EXPECT_TRUE(JournalLines("sound").empty());
    EXPECT_EQ(machine.m_Game->GetClawColumn(), 2);
}

TEST(Automat, WithoutScenariosTheClawGrabsAtOnceAndADropOverTheDropPlaceFinishes)
{
    SAutomat machine;
    machine.Start();
    // The claw starts on cell (0, 0), which is also the target cell by default. OnOverTarget is
    // told before OnGrab, and with no scenario to wait for, both come within this call.
    machine.Send("release");
    EXPECT_FALSE(machine.m_Game->IsClawAnimating()) << "no scenario holds the claw";
    EXPECT_TRUE(machine.m_Game->IsPicked());
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnOverTarget", "actions OnGrab"}));
    machine.Step("moveright");
    // Cell (1, 0) is neither the target nor the drop place, so the claw lets the prize go and the
    // game runs on.
    machine.Send("release");
    EXPECT_FALSE(machine.m_Game->IsPicked()) << "dropped beside the place";
    EXPECT_EQ(JournalLines("actions OnDrop").size(), 1u);
    EXPECT_FALSE(machine.m_Game->IsClawAnimating());
    machine.Send("release");
    EXPECT_FALSE(machine.m_Game->IsPicked()) << "only the target cell gives the prize";
    machine.Step("moveleft");
    machine.Send("release");
    ASSERT_TRUE(machine.m_Game->IsPicked());
    // These two steps lead to cell (1, 1), the default drop place. The same release command there
    // finishes the game because the claw still carries the prize.
    machine.Step("moveright");
    machine.Step("movedown");
    machine.Send("release");
    EXPECT_TRUE(machine.m_Game->IsFinished());
    EXPECT_FALSE(machine.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Automat, TheScenariosHoldTheClawAndTheWinComesBeforeTheDropScenarioEnds)
{
    SAutomat machine;
    auto release = machine.h.Make<CScenario>("Release", machine.m_Scene);
    auto grab = machine.h.Make<CScenario>("Grab", machine.m_Scene);
    auto drop = machine.h.Make<CScenario>("Drop", machine.m_Scene);
    machine.m_Game->SetScenarios(release, grab, drop);
    // The fractions are cut off, not rounded: 1.9 gives column 1 and 0.5 gives row 0. The drop
    // place is then one step right of the target cell.
    EditFieldText(*machine.m_Game, "Drop Pos", "1.9:0.5");
    machine.Start();
    machine.m_Game->ReleaseClaw();
    EXPECT_TRUE(machine.m_Game->IsClawAnimating());
    machine.Send("moveright");
    EXPECT_FALSE(machine.m_Game->IsMoving()) << "no step while the claw is down";
    EXPECT_TRUE(JournalLines("actions OnGrab").empty()) << "the grab waits for the release scenario";
    // The scenarios have no content and end within a few frames. The limit of ten keeps a scenario
    // that never ends from hanging the test; the check after the loop fails instead.
    for (int frame = 0; frame < 10 && JournalLines("actions OnGrab").empty(); ++frame)
        machine.Frames(1);
    EXPECT_EQ(JournalLines("actions OnGrab").size(), 1u) << "the release scenario's end grabs";
    for (int frame = 0; frame < 10 && machine.m_Game->IsClawAnimating(); ++frame)
        machine.Frames(1);
    EXPECT_FALSE(machine.m_Game->IsClawAnimating()) << "the grab scenario's end frees the claw";
    EXPECT_TRUE(machine.m_Game->IsPicked());
    machine.Step("moveright");
    ASSERT_EQ(machine.m_Game->GetClawColumn(), 1);
    // The claw carries the prize over the drop place, so the win is told inside this call and does
    // not wait for a scenario, unlike the grab.
    machine.m_Game->ReleaseClaw();
    EXPECT_TRUE(machine.m_Game->IsFinished()) << "(1.9, 0.5) is column 1, row 0";
    EXPECT_TRUE(machine.m_Game->IsClawAnimating()) << "the drop scenario still runs";
}

TEST(Automat, ASavedStepGoesOnToItsCellAndAStepAlreadyThereEnds)
{
    // The text outlives the block below, so the first world is already destroyed when the saved
    // one is loaded.
    std::string saved;
    {
        SAutomat machine;
        machine.Start();
        machine.Step("moveright");
        machine.Send("movedown");
        // The claw is about 0.1 s into its way from cell (1, 0) to cell (1, 1) when the game is
        // saved.
        machine.Frames(2);
        ASSERT_TRUE(machine.m_Game->IsMoving());
        saved = SavedText(machine.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CAutomatMinigame>(*world->m_Hierarchy, "Claw");
    auto claw = FindObjectNamed<CPanel>(*world->m_Hierarchy, "Hook");
    ASSERT_TRUE(game && claw);
    // The destination is kept relative to the floor, while the claw's own position below is
    // absolute: (150, 100) plus the floor's (100, 50) gives (250, 150).
    EXPECT_NEAR(game->GetDestination().x, 150.0f, 1e-3f);
    EXPECT_NEAR(game->GetDestination().y, 100.0f, 1e-3f);
    // The loaded game is entered and not launched again, because a launch puts the claw on its
    // cell and would hide whether the saved step went on.
    game->EnterLocation();
    for (int i = 0; i < 40; ++i)
        world->m_Hierarchy->Update(0.05f);
    EXPECT_FALSE(game->IsMoving());
    EXPECT_NEAR(claw->GetPositionAbsolute().x, 250.0f, 1e-2f);
    EXPECT_NEAR(claw->GetPositionAbsolute().y, 150.0f, 1e-2f);

    // Content put the claw on the next cell before the step began.
    claw->SetPositionAbsolute(game->GetPositionAbsolute() + game->GetClawPoint(2, 1));
    // The claw stands on cell (2, 1) while the game still has it in column 1, so this step has no
    // distance to cover and must end on its first frame.
    game->ReceiveCustomValue("moveright");
    world->m_Hierarchy->Update(0.05f);
    EXPECT_FALSE(game->IsMoving());
}

TEST(Automat, TheJoystickStepsTheClawStepAfterStepWhileHeld)
{
    SAutomat machine;
    auto stick = machine.h.Make<CAutomatJoystick>("Stick", machine.m_Scene);
    stick->SetWidth(200.0f);
    stick->SetHeight(200.0f);
    stick->SetPivotInCenter(true);
    stick->SetPosition(vec2{600.0f, 300.0f});
    machine.m_Game->SetJoystick(stick);
    machine.Start();
    SDragGestureEventInfo start = KnobDragAt(vec2{600.0f, 300.0f});
    stick->FireDragStart(start);
    // The pointer is 100 to the right of the centre, beyond the travel radius of 80, so the knob
    // stays at the right edge and no further drag event is needed.
    SDragGestureEventInfo drag = KnobDragAt(vec2{700.0f, 300.0f});
    stick->FireDragUpdate(drag);
    // Two steps of 1.5 s fit into these 4 s. The stick is still held right afterwards, but column
    // 2 is the last, so the claw stays there.
    machine.Frames(40, 0.1f);
    EXPECT_EQ(machine.m_Game->GetClawColumn(), 2) << "two steps in four seconds, then the edge";
    SDragGestureEventInfo end = KnobDragAt(vec2{700.0f, 300.0f});
    stick->FireDragCancel(end);
    EXPECT_FALSE(stick->IsGrabbing()) << "a cancelled drag lets go";
}

TEST(Automat, AnEditClampsTheLineCountsAndDamagedLoadedFieldsKeepTheClawFinite)
{
    SAutomat machine;
    // The count is the number of parts the width is cut into. With 1, column 1 is already the far
    // side at 300; with 1000, the columns are 300 / 1000 = 0.3 apart.
    EditFieldText(*machine.m_Game, "Vertical Lines", "0");
    EXPECT_EQ(machine.m_Game->GetClawPoint(1, 0).x, 150.0f * 2.0f) << "0 is stored as 1";
    EditFieldText(*machine.m_Game, "Vertical Lines", "5000");
    EXPECT_NEAR(machine.m_Game->GetClawPoint(1, 0).x, 0.3f, 1e-4f) << "5000 is stored as 1000";
    // The text -1e30 is a finite number, but its square is too large for a float, so ordinary
    // arithmetic on it could still give infinity.
    for (const char* value : {"nan", "inf", "-1e30"})
    {
        SAutomat damaged;
        for (const char* field : {"Skew Angle 1", "Skew Angle 2", "Far Scale", "Drop Pos", "Target Pos"})
            EditFieldText(*damaged.m_Game, field, std::string(value) + (field[0] == 'S' ? "" : ":1"));
        // The fields were set one by one through their properties; this call runs the load step
        // over them, as for a saved game that holds such values.
        damaged.m_Game->OnLoad();
        damaged.Start();
        damaged.Step("movedown");
        damaged.Send("release");
        const vec2 at = damaged.m_Claw->GetPositionAbsolute();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << value;
        EXPECT_TRUE(std::isfinite(damaged.m_Claw->GetScale().x)) << value;
        // Ordered comparisons with NaN are false, so a step toward such a point might never count
        // as arrived. The finite checks alone would not show that.
        EXPECT_FALSE(damaged.m_Game->IsMoving()) << value;
    }
}
} // namespace Tovra::Test
