// The circular labyrinth: fixed physics steps out of the frame time and a saved backlog of any size, a ball
// rolling down its ring, the board turned by a drag (the short way, at most a turn a second) sliding the
// ring under a ball until a blockade carries it, links taken below "Threshold Speed" and passed above it,
// the hit sound and its quarter second, a ball brought to an end point by turning the board, skip, reset, a
// saved game played on, damaged fields read from a document, and a step that takes no memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CCircularLabyrinthMG.h"
#include "core/Source/Minigames/MinigamesPart1/CCircularLabyrinthObject.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/SilentSoundManager.h"

namespace Tovra::Test
{
namespace
{
constexpr float kLabyrinthTestPi = std::numbers::pi_v<float>;

// Rings of radius 100, 130, 160 … around the minigame's origin, the board and the balls its children, the
// marks in its "Blockades" list; balls 20 wide.
struct SCircularLabyrinth
{
    // Listens for the start and finish actions, then hands the game its 400 by 400 board. Nothing
    // is loaded or launched here: a test adds its balls and marks first and then calls Load or
    // Start.
    SCircularLabyrinth()
    {
        h.Hear(m_Game, {"OnStart", "OnFinished"});
        m_Board->SetWidth(400.0f);
        m_Board->SetHeight(400.0f);
        m_Game->SetBoard(m_Board);
        m_Game->SetHitSound("Hit");
    }
    // A copy would hold pointers to the very same game, board and marks, so two fixtures would
    // drive one labyrinth.
    SCircularLabyrinth(const SCircularLabyrinth&) = delete;
    SCircularLabyrinth& operator=(const SCircularLabyrinth&) = delete;

    // Rings count from 0, so ring 1 has the radius 130. Call this before Load, which builds the
    // list of balls, and set m_HearEnds before it too, since the flag is read here.
    std::shared_ptr<CCircularLabyrinthBall> Ball(const std::string& name, int32_t ring, float angle)
    {
        auto ball = h.Make<CCircularLabyrinthBall>(name, m_Game);
        ball->SetWidth(20.0f);
        ball->SetHeight(20.0f);
        ball->SetCurrentRing(ring);
        ball->SetBallAngle(angle);
        // The radius is a field of its own beside the ring number. Without this line the ball
        // would not be put on the ring it was just given.
        ball->SetCurRadius(m_Game->RingRadius(ring));
        if (m_HearEnds)
            h.HearLists(ball, {"OnEndReached"});
        return ball;
    }
    // Works for links, blockades and end points alike; the ring or rings are set by the caller on
    // the returned mark. Parenting to m_Marks puts the mark in the list the game reads.
    template <class T>
    std::shared_ptr<T> Mark(const std::string& name, float angle, float width)
    {
        auto mark = h.Make<T>(name, m_Marks);
        mark->SetAngle(angle);
        mark->SetWidth(width);
        return mark;
    }
    std::shared_ptr<CCircularLabyrinthBlockade> Blockade(float angle, float width, int32_t ring = 0)
    {
        // The running number keeps the names of several blockades in one labyrinth apart:
        // "Blockade1", "Blockade2" and so on.
        auto mark = Mark<CCircularLabyrinthBlockade>("Blockade" + std::to_string(++m_Count), angle, width);
        mark->SetRingNumber(ring);
        return mark;
    }
    // As a loaded location has it: the ball list built and each ball's start kept.
    void Load() { m_Game->OnLoad(); }
    // Load has to come first, because it builds the ball list the running game works on. The
    // journal is emptied last, so the lines told by the launch itself do not count in what a test
    // expects afterwards.
    void Start()
    {
        Load();
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // The default frame is as long as one physics step, so a count of frames can be read as a
    // count of steps: Frames(25) is a quarter of a second.
    void Frames(int count, float seconds = 0.01f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    void Steps(int count)
    {
        // BallsStep is called here without a frame around it, so the marks have to be gathered by
        // hand before the first step.
        m_Game->RefreshMarks();
        for (int i = 0; i < count; ++i)
            m_Game->BallsStep(CCircularLabyrinthMG::kStepSeconds);
    }
    // A drag of the board around its centre, from the pointer angle `from` to `to`.
    void TurnBoard(float from, float to)
    {
        // Both pointer positions are taken in world space, 100 units from the board's own centre,
        // so only the angle between them matters. The whole turn arrives in a single DragUpdate:
        // that sets the angle to reach, and the board gets there over the frames that follow.
        const vec2 centre = m_Board->LocalToWorld(vec2{0.0f, 0.0f}, false);
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = centre + vec2{std::cos(from), std::sin(from)} * 100.0f;
        m_Board->DragStart(drag);
        drag.position = centre + vec2{std::cos(to), std::sin(to)} * 100.0f;
        m_Board->DragUpdate(drag);
        m_Board->DragEnd(drag);
    }

    // The order of these members matters. They are built from top to bottom, and the initialisers
    // below use h and then m_Game. They are destroyed from bottom to top, so the sound scope
    // outlives the world and its objects.
    SJournalSoundScope m_Sounds;
    SMinigameWorld h;
    std::shared_ptr<CCircularLabyrinthMG> m_Game = h.Make<CCircularLabyrinthMG>("Labyrinth");
    std::shared_ptr<CCircularLabyrinthBoard> m_Board = h.Make<CCircularLabyrinthBoard>("Board", m_Game);
    std::shared_ptr<CHierarchyObject> m_Marks = h.Make<CHierarchyObject>("Blockades", m_Game);
    int m_Count = 0;
    // The journal takes memory for each line it is told.
    bool m_HearEnds = true;
};

// The ball's angle as seen on the screen, whatever way the board is turned: 0 at the top, pi / 2
// on the right, pi at the bottom, since y grows downwards. GetBallAngle is measured on the board
// instead, so the two differ by the board's rotation. The result lies between -pi and pi, with the
// seam at the bottom.
float ScreenAngle(const CCircularLabyrinthBall& ball)
{
    const vec2 p = ball.GetPosition();
    return std::atan2(p.x, -p.y);
}

bool IsFinite(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A labyrinth as content writes it: the minigame with its board, one ball and a blockade, each given fields.
std::string LabyrinthDocument(const std::string& gameFields, const std::string& ballFields,
                              const std::string& markFields)
{
    const auto object = [](const char* name, const char* cls, int number, const std::string& fields,
                           const std::string& children = "") {
        // The number opens the GUID, and the rest is the same for every object. Numbers must
        // therefore differ within a document, or a link by GUID could not tell the objects apart.
        return std::string("<OBJECT NAME=\"") + name + "\" CLASSNAME=\"" + cls + "\" GUID=\"" +
               std::to_string(number) + ":29:1:2:3:4:5:6:7:8:9\"><SCHEMA>" + fields + "</SCHEMA>" + children +
               "</OBJECT>";
    };
    const std::string children =
        object("Board", "CCircularLabyrinthBoard", 3, "") +
        object("Ball", "CCircularLabyrinthBall", 4, XmlProperty("Ball Angle", "1") + ballFields) +
        object("Blockades", "CHierarchyObject", 5, "",
               object("Stop", "CCircularLabyrinthBlockade", 6,
                      XmlProperty("Angle", "2.5") + XmlProperty("Width", "0.2") + markFields));
    // The "Board" value repeats the GUID built for object 3 above. Changing the board's number, or
    // the tail of the GUIDs, without changing this text would leave the game without its board.
    return "<HIERARCHY>" +
           object("Loc", "CHierarchyRoot", 1, "",
                  object("Labyrinth", "CCircularLabyrinthMG", 2,
                         XmlProperty("Board", "3:29:1:2:3:4:5:6:7:8:9") + gameFields, children)) +
           "</HIERARCHY>";
}
} // namespace

// ---- Steps -----------------------------------------------------------------------------------------------

TEST(CircularLabyrinth, FramesRunWholeStepsKeepTheRestAndABacklogOfAnySizeEnds)
{
    // One frame on top of a saved backlog: the text saved, the frame's seconds, the steps that
    // must run and the time left over. With 0.035 s, three steps of 0.01 s run and 0.005 s stays.
    // A backlog of nan or -1 gives the same numbers as none.
    struct SCase
    {
        const char* saved;
        float frame;
        int steps;
        float kept;
    };
    const SCase cases[] = {
        {"0", 0.035f, 3, 0.005f},
        // A frame of no time counts as a thirtieth of a second.
        {"0", 0.0f, 3, 1.0f / 30.0f - 0.03f},
        {"nan", 0.035f, 3, 0.005f},
        {"-1", 0.035f, 3, 0.005f},
        // At most a hundred steps a frame, and what the frame could not use is let go.
        {"1e30", 0.01f, CCircularLabyrinthMG::kMostStepsAFrame, 0.0f},
    };
    for (const SCase& c : cases)
    {
        // The same ball is set up twice: one is moved by a frame, its twin by exactly c.steps
        // direct steps. Equal angles then prove how many steps the frame ran, without working out
        // the motion by hand.
        SCircularLabyrinth framed;
        auto ball = framed.Ball("Ball", 0, 0.4f);
        EditFieldText(*framed.m_Game, "Cumulative DT", c.saved);
        framed.Load();
        framed.h->Update(c.frame);

        SCircularLabyrinth stepped;
        auto twin = stepped.Ball("Ball", 0, 0.4f);
        stepped.Load();
        stepped.Steps(c.steps);
        EXPECT_FLOAT_EQ(ball->GetBallAngle(), twin->GetBallAngle()) << c.saved << " " << c.frame;
        // Neither labyrinth is launched, only loaded. This also keeps the comparison above from
        // passing merely because both balls stood still.
        EXPECT_NE(ball->GetBallAngle(), 0.4f) << "the steps run before the game starts";
        EXPECT_NEAR(framed.m_Game->GetCumulativeDt(), c.kept, 1e-5f) << c.saved << " " << c.frame;
    }
}

TEST(CircularLabyrinth, ABallRollsDownItsRingAndSettlesAtTheBottom)
{
    SCircularLabyrinth game;
    auto ball = game.Ball("Ball", 0, 0.1f);
    game.Load();
    // Thirty seconds, ten steps a frame. The ball starts just beside the top, so it needs time to
    // swing through the bottom and lose its speed.
    game.Frames(300, 0.1f);
    EXPECT_NEAR(ball->GetBallAngle(), kLabyrinthTestPi, 1e-3f);
    EXPECT_NEAR(ball->GetCurSpeed(), 0.0f, 0.05f);
    EXPECT_NEAR(ball->GetPosition().x, 0.0f, 0.1f);
    EXPECT_NEAR(ball->GetPosition().y, 100.0f, 0.1f);
    EXPECT_FLOAT_EQ(ball->GetRotation(), 0.0f);
}

// ---- The board -------------------------------------------------------------------------------------------

TEST(CircularLabyrinth, TheBoardTurnsAtMostATurnASecondTheShortWay)
{
    SCircularLabyrinth game;
    game.Ball("Ball", 0, kLabyrinthTestPi);
    game.Start();
    game.TurnBoard(0.0f, kLabyrinthTestPi / 2.0f);
    game.Frames(10);
    // Ten steps are 0.1 s, so the board has gone 0.628 of the 1.571 radians. The whole quarter
    // turn takes 0.25 s, or 25 steps, and the 20 further frames below are more than enough.
    EXPECT_NEAR(game.m_Board->GetRotationAbsolute(), 2.0f * kLabyrinthTestPi * 0.1f, 1e-4f);
    game.Frames(20);
    EXPECT_FLOAT_EQ(game.m_Board->GetRotationAbsolute(), kLabyrinthTestPi / 2.0f);

    // Dragged across the left, the pointer's angle jumps by a turn; the board goes the short way round.
    SCircularLabyrinth wrapped;
    wrapped.Ball("Ball", 0, kLabyrinthTestPi);
    wrapped.Start();
    wrapped.TurnBoard(3.0f, -3.0f);
    // The target keeps the plain difference of the pointer angles, -3 - 3 = -6. The short way to
    // it is 2 pi - 6 = 0.283 in the other direction, which is why the first step below turns the
    // board by a positive 0.063.
    EXPECT_FLOAT_EQ(wrapped.m_Board->GetTargetAngle(), -6.0f);
    wrapped.Frames(1);
    EXPECT_NEAR(wrapped.m_Board->GetRotationAbsolute(), 2.0f * kLabyrinthTestPi * 0.01f, 1e-5f);
    wrapped.Frames(4);
    // Five steps could cover 0.314, more than the 0.283 needed, so the board has arrived. It then
    // reads the target's own value of -6, not the equal angle 0.283.
    EXPECT_FLOAT_EQ(wrapped.m_Board->GetRotationAbsolute(), -6.0f);
}

TEST(CircularLabyrinth, TheBoardTakesDragsOnlyWhileTheGameRuns)
{
    SCircularLabyrinth game;
    game.Ball("Ball", 0, kLabyrinthTestPi);
    game.Load();
    std::set<int32_t> gestures;
    game.m_Board->GetExpectedGestures(gestures);
    EXPECT_TRUE(gestures.empty());
    // The drag handlers are called directly, past the gesture list, so the board itself has to
    // refuse a drag made before the launch. Thirty frames would have been enough for it to turn by
    // one radian.
    game.TurnBoard(0.0f, 1.0f);
    game.Frames(30);
    EXPECT_FLOAT_EQ(game.m_Board->GetRotationAbsolute(), 0.0f);
    game.m_Game->LaunchGame();
    // The set was empty until now, so the drag gesture found in it comes from this second call.
    game.m_Board->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures.count(GESTURE_DRAG), 1u);
    game.m_Game->InvokeSkip();
    EXPECT_FALSE(game.m_Board->IsDragAllowed());
    EXPECT_FALSE(game.m_Board->IsInputEnabled());
}

TEST(CircularLabyrinth, TheRotateSoundPlaysOnceWhileTheBoardTurnsAndStopsAfterItsDelay)
{
    SCircularLabyrinth game;
    EditFieldText(*game.m_Game, "Sound on rotate", "Turn");
    game.Ball("Ball", 0, kLabyrinthTestPi);
    game.Start();
    game.TurnBoard(0.0f, kLabyrinthTestPi / 2.0f);
    game.Frames(20);
    EXPECT_EQ(JournalLines("play"), std::vector<std::string>{"play Turn"});
    EXPECT_TRUE(game.m_Board->HasRotateSound());
    // The turn ends after 25 steps; the sound goes on for "Sound on rotate delay" (0.1 s) more.
    game.Frames(12);
    // After 32 steps the turn has been over for 0.07 s, less than the delay. The five frames that
    // follow bring that to 0.12 s, and the sound must be gone.
    EXPECT_TRUE(game.m_Board->HasRotateSound());
    game.Frames(5);
    EXPECT_FALSE(game.m_Board->HasRotateSound());
    // One line for the whole turn: the sound is started once and not again at each step.
    EXPECT_EQ(JournalLines("play").size(), 1u);
}

TEST(CircularLabyrinth, TheBoardShowsItsCursorWhileThePointerIsOverIt)
{
    SJournalCursorScope cursor;
    SCircularLabyrinth game;
    game.m_Board->FireMouseEnter(nullptr, vec2{});
    game.m_Board->FireMouseLeave(nullptr, vec2{});
    // Take hands over the lines told so far, so the check at the end of the test sees only what
    // the second entry told.
    const std::vector<std::string> lines = cursor->Take();
    ASSERT_EQ(lines.size(), 2u);
    // Searching backwards from position 0 can match only at the very start, so this is a test of
    // the prefix. The next line is needed because the line told on leaving begins with the same
    // characters.
    EXPECT_EQ(lines[0].rfind("cursor 6 ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0], "cursor 6 -");
    EXPECT_EQ(lines[1], "cursor 6 -");
    EditFieldText(*game.m_Board, "Over Cursor", "0");
    game.m_Board->FireMouseEnter(nullptr, vec2{});
    EXPECT_TRUE(cursor->Take().empty());
}

TEST(CircularLabyrinth, TurningTheBoardSlidesTheRingUnderTheBallUntilABlockadeCarriesIt)
{
    SCircularLabyrinth game;
    auto ball = game.Ball("Ball", 0, kLabyrinthTestPi);
    // Its reach is half its width and the ball's half size: 0.05 + 0.1.
    game.Blockade(kLabyrinthTestPi + 0.5f, 0.1f);
    game.Start();
    game.TurnBoard(0.0f, -1.0f);
    // Four steps turn the board by 0.25, and the blockade would touch the ball only after 0.35. Up
    // to then the ball stays at the bottom of the screen while its angle on the board grows by
    // just what the board turned.
    game.Frames(4);
    EXPECT_NEAR(ball->GetPosition().x, 0.0f, 1.0f) << "the ball keeps its place on the screen";
    EXPECT_NEAR(ball->GetPosition().y, 100.0f, 0.1f);
    EXPECT_NEAR(ball->GetBallAngle(), kLabyrinthTestPi + 4.0f * 2.0f * kLabyrinthTestPi * 0.01f, 0.01f);
    game.Frames(200);
    EXPECT_FLOAT_EQ(game.m_Board->GetRotationAbsolute(), -1.0f);
    // The blockade's centre less the reach: pi + 0.5 - 0.15. On the screen the board's turn of -1
    // is added to it, which gives the pi - 0.65 checked next.
    EXPECT_NEAR(ball->GetBallAngle(), kLabyrinthTestPi + 0.5f - 0.15f, 0.02f) << "resting on the blockade";
    EXPECT_NEAR(ScreenAngle(*ball), kLabyrinthTestPi - 0.65f, 0.02f) << "carried up the left of the ring";
}

// ---- Links, blockades, end points ------------------------------------------------------------------------

TEST(CircularLabyrinth, ABallBelowTheThresholdSpeedDropsThroughALinkAndAFasterOnePasses)
{
    // The ball moves at 150 in both cases and only the threshold differs, one above that speed and
    // one below it.
    struct SCase
    {
        float threshold;
        bool drops;
    };
    for (const SCase& c : {SCase{200.0f, true}, SCase{100.0f, false}})
    {
        SCircularLabyrinth game;
        // The link covers 0.2 to either side of angle 0, so this ball is already inside it, but
        // from the other side of the seam: 2 pi - 0.05 has to count as 0.05 away and not as almost
        // a whole turn.
        auto ball = game.Ball("Ball", 1, 2.0f * kLabyrinthTestPi - 0.05f);
        ball->SetCurSpeed(150.0f);
        auto link = game.Mark<CCircularLabyrinthLink>("Link", 0.0f, 0.4f);
        link->SetRings(1, 0);
        game.m_Game->SetThresholdSpeed(c.threshold);
        game.Load();
        game.Frames(1);
        EXPECT_EQ(ball->IsInTransition(), c.drops) << c.threshold;
        if (!c.drops)
        {
            game.Frames(20);
            EXPECT_EQ(ball->GetCurrentRing(), 1);
            EXPECT_FALSE(ball->IsInTransition());
            // The angle starts again at 0 past the top, so a ball that has passed reads a small
            // value here and not one above 2 pi.
            EXPECT_GT(ball->GetBallAngle(), 0.1f) << "rolled on over the top";
            EXPECT_LT(ball->GetBallAngle(), 1.0f);
            continue;
        }
        EXPECT_EQ(ball->GetTargetRing(), 0);
        // During a transition the speed's sign tells the way across the rings, and a negative one
        // leads towards the centre.
        EXPECT_LT(ball->GetCurSpeed(), 0.0f) << "heading inwards";
        game.Frames(200);
        EXPECT_FALSE(ball->IsInTransition());
        EXPECT_EQ(ball->GetCurrentRing(), 0);
        EXPECT_FLOAT_EQ(ball->GetCurRadius(), 100.0f);
    }
}

TEST(CircularLabyrinth, ATurnOfTheBoardTakesABallIntoALinkWhateverItsSpeed)
{
    // The run without a turn is the control: at 500, far above the threshold of 20, the same ball
    // in the same place must pass the link by.
    for (const bool turned : {true, false})
    {
        SCircularLabyrinth game;
        auto ball = game.Ball("Ball", 1, kLabyrinthTestPi);
        ball->SetCurSpeed(500.0f);
        game.m_Game->SetThresholdSpeed(20.0f);
        // Gravity points out through the bottom of the ring.
        game.Mark<CCircularLabyrinthLink>("Out", kLabyrinthTestPi + 0.05f, 0.1f)->SetRings(1, 2);
        // Start and not just Load, because the board takes a drag only in a running game. The
        // single frame that follows is the step in which the board turns and the ball meets the
        // link.
        game.Start();
        if (turned)
            game.TurnBoard(0.0f, -1.0f);
        game.Frames(1);
        EXPECT_EQ(ball->IsInTransition(), turned) << turned;
        if (turned)
        {
            EXPECT_EQ(ball->GetTargetRing(), 2);
            EXPECT_FLOAT_EQ(ball->GetBallAngle(), kLabyrinthTestPi + 0.05f) << "on the link's centre";
        }
    }
}

TEST(CircularLabyrinth, TheGravityWidgetsDownIsTheWayBallsFall)
{
    SCircularLabyrinth game;
    auto ball = game.Ball("Ball", 0, 0.1f);
    auto down = game.h.Make<CPanel>("Down", game.m_Game);
    down->SetRotation(kLabyrinthTestPi / 2.0f);
    game.m_Game->SetGravityWidget(down);
    const vec2 g = game.m_Game->GetGravity();
    EXPECT_NEAR(std::hypot(g.x, g.y), 10.0f, 1e-4f);
    EXPECT_NEAR(g.y, 0.0f, 1e-4f) << "turned a quarter, it pulls sideways";
    game.Load();
    game.Frames(300, 0.1f);
    // The expected place is worked out from the pull itself, in the way ScreenAngle does it, so
    // the test holds whichever side a quarter turn makes the pull point to.
    EXPECT_NEAR(ScreenAngle(*ball), std::atan2(g.x, -g.y), 1e-3f) << "resting where it pulls";
}

TEST(CircularLabyrinth, AHardBounceSoundsAndAnotherWithinAQuarterSecondIsSilent)
{
    for (const auto& [speed, sounds] : {std::pair<float, size_t>{120.0f, 1u}, {60.0f, 0u}})
    {
        SCircularLabyrinth game;
        auto ball = game.Ball("Ball", 0, kLabyrinthTestPi);
        ball->SetCurSpeed(speed);
        // Reach 0.15: the ball stops short of pi + 0.05.
        game.Blockade(kLabyrinthTestPi + 0.2f, 0.1f);
        game.Load();
        MinigameJournal().clear();
        // The bounce throws the ball back, so its final angle would not show whether it ever
        // reached the blockade. The largest angle seen does, also for the slow ball that must hit
        // without a sound.
        float furthest = 0.0f;
        for (int i = 0; i < 30; ++i)
        {
            game.Frames(1);
            furthest = std::max(furthest, ball->GetBallAngle());
        }
        EXPECT_LT(furthest, kLabyrinthTestPi + 0.05f) << speed;
        EXPECT_GT(furthest, kLabyrinthTestPi + 0.03f) << speed << ": it reached the blockade";
        EXPECT_EQ(JournalLines("play Hit").size(), sounds) << speed;
    }
    SCircularLabyrinth game;
    auto ball = game.Ball("Ball", 0, kLabyrinthTestPi);
    game.Blockade(kLabyrinthTestPi + 0.2f, 0.1f);
    game.Load();
    MinigameJournal().clear();
    // The wait runs before the ball is put back, and each round then repeats the same run-up. Two
    // bounces are thus ten steps plus the wait apart: 0.2 s for the second, which is under the
    // quarter second, and 0.4 s for the third.
    for (float wait : {0.0f, 0.1f, 0.3f})
    {
        game.h->Update(wait);
        ball->SetBallAngle(kLabyrinthTestPi);
        ball->SetCurSpeed(120.0f);
        game.Frames(10);
    }
    EXPECT_EQ(JournalLines("play Hit").size(), 2u) << "the second bounce came too soon, the third did not";
}

TEST(CircularLabyrinth, TurningTheBoardBringsTheBallOntoItsEndPointAndFinishesTheGame)
{
    SCircularLabyrinth game;
    auto ball = game.Ball("Ball", 0, kLabyrinthTestPi);
    auto end = game.Mark<CCircularLabyrinthEndPoint>("End", kLabyrinthTestPi / 2.0f, 0.2f);
    game.Start();
    game.Frames(100);
    EXPECT_TRUE(JournalLines("actions").empty()) << "the end point is on the right of the ring";
    // The ring's pull carries the ball past the end point as the board turns; it swings back onto it.
    game.TurnBoard(0.0f, kLabyrinthTestPi / 2.0f);
    game.Frames(300);
    // The order counts as well: the ball's own action is told before the game's finish.
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnEndReached", "actions OnFinished"}));
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_TRUE(ball->IsOnFinalPos());
    EXPECT_FLOAT_EQ(ball->GetBallAngle(), kLabyrinthTestPi / 2.0f) << "locked on the end point";
    EXPECT_FALSE(game.m_Board->IsDragAllowed());
}

TEST(CircularLabyrinth, WithoutLockingTheGameIsWonOnlyWhenEveryBallRestsOnAnEndPointAtOnce)
{
    SCircularLabyrinth game;
    game.m_Game->SetLockBallOnFinalPos(false);
    auto rolling = game.Ball("Rolling", 0, 0.5f);
    // This ball lies on ring 1, which has no end point until the end of the test, so the game
    // cannot be won before then.
    auto resting = game.Ball("Resting", 1, kLabyrinthTestPi);
    game.Mark<CCircularLabyrinthEndPoint>("Passed", kLabyrinthTestPi / 2.0f, 0.1f);
    game.Start();
    // The rolling ball overlaps its end point only on its way past: the other rests on none meanwhile.
    bool passed = false;
    // Stops at the first frame that finds the ball on the end point. Looking only after a fixed
    // number of frames could miss the short overlap.
    for (int i = 0; i < 300 && !passed; ++i)
    {
        game.Frames(1);
        passed = rolling->IsOnFinalPos();
    }
    EXPECT_TRUE(passed);
    game.Frames(5);
    EXPECT_FALSE(rolling->IsOnFinalPos()) << "it rolled on";
    game.Frames(1000);
    EXPECT_FALSE(rolling->IsOnFinalPos());
    EXPECT_TRUE(JournalLines("actions").empty()) << "no end reached is told without locking, and no finish";
    // Both now rest at the bottom: end points under them win the game at the next step.
    game.Mark<CCircularLabyrinthEndPoint>("Inner", kLabyrinthTestPi, 0.1f);
    game.Mark<CCircularLabyrinthEndPoint>("Outer", kLabyrinthTestPi, 0.1f)->SetRingNumber(1);
    game.Frames(1);
    EXPECT_TRUE(rolling->IsOnFinalPos() && resting->IsOnFinalPos());
    EXPECT_EQ(JournalLines("actions"), std::vector<std::string>{"actions OnFinished"});
}

// ---- Skip, reset, save -----------------------------------------------------------------------------------

TEST(CircularLabyrinth, ASkipFinishesAtOnceAndLeavesTheBallsWhereTheyAre)
{
    SCircularLabyrinth game;
    auto ball = game.Ball("Ball", 0, 0.5f);
    // The end point stands away from the ball, so the finish below can come only from the skip.
    game.Mark<CCircularLabyrinthEndPoint>("End", 2.0f, 0.1f);
    game.Start();
    game.Frames(10);
    const float angle = ball->GetBallAngle();
    game.m_Game->InvokeSkip();
    EXPECT_EQ(JournalLines("actions"), std::vector<std::string>{"actions OnFinished"});
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_FLOAT_EQ(ball->GetBallAngle(), angle);
    game.Frames(10);
    EXPECT_FLOAT_EQ(ball->GetBallAngle(), angle) << "a finished labyrinth runs no steps";
}

TEST(CircularLabyrinth, AResetPutsTheBallsBackOnTheirStartWhileTheGameRuns)
{
    SCircularLabyrinth game;
    auto ball = game.Ball("Ball", 1, 1.0f);
    auto link = game.Mark<CCircularLabyrinthLink>("Link", 1.5f, 0.6f);
    // The link covers 1.2 to 1.8, in the way of a ball rolling down from 1.0. The ball may change
    // rings or be in a transition when the reset comes, so a reset has to restore ring, radius and
    // transition as well as the angle.
    link->SetRings(0, 1);
    game.Load();
    game.Frames(50);
    game.m_Game->ResetGame();
    EXPECT_NE(ball->GetBallAngle(), 1.0f) << "not while the game does not run";
    // The ball has rolled for 50 frames by now. The reset below must still bring it back to 1.0,
    // the place it had at Load, and not to where it was at the launch.
    game.m_Game->LaunchGame();
    game.Frames(50);
    game.m_Game->ResetGame();
    EXPECT_EQ(ball->GetCurrentRing(), 1);
    EXPECT_FLOAT_EQ(ball->GetBallAngle(), 1.0f);
    EXPECT_FLOAT_EQ(ball->GetCurSpeed(), 0.0f);
    EXPECT_FALSE(ball->IsInTransition());
    EXPECT_FLOAT_EQ(ball->GetCurRadius(), 130.0f);
    // The position is right at once, with no frame after the reset: about 109.4 to the right of
    // the centre and 70.2 above it.
    EXPECT_FLOAT_EQ(ball->GetPosition().x, std::sin(1.0f) * 130.0f);
    EXPECT_FLOAT_EQ(ball->GetPosition().y, -std::cos(1.0f) * 130.0f);
}

TEST(CircularLabyrinth, ASavedGameResumesMidDropAndPlaysOnToTheFinish)
{
    SCircularLabyrinth game;
    auto ball = game.Ball("Ball", 1, 2.0f * kLabyrinthTestPi - 0.05f);
    ball->SetCurSpeed(150.0f);
    game.Mark<CCircularLabyrinthLink>("Link", 0.0f, 0.4f)->SetRings(1, 0);
    game.Mark<CCircularLabyrinthEndPoint>("End", kLabyrinthTestPi, 0.1f);
    game.Start();
    // Two steps run and 0.005 s is left over, so the save holds both a ball in the middle of its
    // drop and a backlog that is not zero.
    game.h->Update(0.025f);
    ASSERT_TRUE(ball->IsInTransition());
    const float radius = ball->GetCurRadius();

    // The first world stays alive but gets no more frames, so a finish told from here on comes
    // from the loaded game.
    auto world = LoadedWorld(SavedText(game.h));
    auto loaded = FindObjectNamed<CCircularLabyrinthMG>(*world->m_Hierarchy, "Labyrinth");
    auto resumed = FindObjectNamed<CCircularLabyrinthBall>(*world->m_Hierarchy, "Ball");
    ASSERT_TRUE(loaded && resumed);
    // The journal's listeners were saved with the game: the loaded one tells the journal as well.
    EXPECT_EQ(loaded->GetBoard(), FindObjectNamed<CCircularLabyrinthBoard>(*world->m_Hierarchy, "Board"));
    EXPECT_EQ(loaded->GetBalls().size(), 1u);
    EXPECT_NEAR(loaded->GetCumulativeDt(), 0.005f, 1e-5f);
    EXPECT_TRUE(resumed->IsInTransition());
    EXPECT_NEAR(resumed->GetCurRadius(), radius, 1e-3f);
    loaded->LaunchGame();
    for (int i = 0; i < 600 && JournalLines("actions OnFinished").empty(); ++i)
        (*world)->Update(0.05f);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(resumed->GetCurrentRing(), 0);
    // Compared with the end point's angle as it was loaded, so any rounding of pi in the saved
    // text plays no part.
    EXPECT_FLOAT_EQ(resumed->GetBallAngle(),
                    FindObjectNamed<CCircularLabyrinthEndPoint>(*world->m_Hierarchy, "End")->GetAngle());
}

// ---- Damaged fields --------------------------------------------------------------------------------------

TEST(CircularLabyrinth, DamagedFieldsFromADocumentKeepTheBallsFiniteAndTheGameSkippable)
{
    // Each case damages one object, the game, the ball or the blockade, and leaves the text for
    // the other two empty.
    struct SCase
    {
        const char* name;
        std::string game;
        std::string ball;
        std::string mark;
    };
    const SCase cases[] = {
        {"backlog nan", XmlProperty("Cumulative DT", "nan"), "", ""},
        {"backlog huge", XmlProperty("Cumulative DT", "1e30"), "", ""},
        {"backlog below none", XmlProperty("Cumulative DT", "-1e30"), "", ""},
        {"first ring 0", XmlProperty("First Ring Distandce", "0"), "", ""},
        {"ring width below 0", XmlProperty("Ring Width", "-30"), "", ""},
        {"threshold nan", XmlProperty("Threshold Speed", "nan"), "", ""},
        {"damping huge", XmlProperty("Hit Damping Factor", "1e30"), "", ""},
        {"board angle nan", XmlProperty("Last Board Angle", "nan"), "", ""},
        {"ball radius 0", "", XmlProperty("Cur Radius", "0"), ""},
        {"ball in transition radius nan",
         "", XmlProperty("In Transition", "1") + XmlProperty("Cur Radius", "nan") + XmlProperty("Target Radius", "-1"),
         ""},
        {"ball angle nan", "", XmlProperty("Ball Angle", "nan") + XmlProperty("Cur Speed", "inf"), ""},
        {"ball ring below 0", "", XmlProperty("Current Ring Number", "-7"), ""},
        {"mark width nan", "", "", XmlProperty("Width", "nan")},
        {"mark angle huge", "", "", XmlProperty("Angle", "1e30")},
    };
    for (const SCase& c : cases)
    {
        SMinigameWorld h;
        // The fields pass through the loader here and not through setters or edits, so the limits
        // checked below must hold for values read from a document too.
        h->LoadHierarchyFromNode(ParseXmlText(LabyrinthDocument(c.game, c.ball, c.mark)), true, nullptr);
        auto game = FindObjectNamed<CCircularLabyrinthMG>(*h.m_Hierarchy, "Labyrinth");
        auto ball = FindObjectNamed<CCircularLabyrinthBall>(*h.m_Hierarchy, "Ball");
        ASSERT_TRUE(game && ball) << c.name;
        h.Hear(game, {"OnFinished"});
        // A comparison with nan is false, so these checks on the lower and upper limits fail for
        // nan as well as for a value out of range.
        EXPECT_GE(game->RingRadius(0), 10.0f) << c.name;
        EXPECT_GE(game->RingRadius(1) - game->RingRadius(0), 5.0f) << c.name;
        EXPECT_GE(game->GetThresholdSpeed(), 20.0f) << c.name;
        EXPECT_LE(game->GetHitDamping(), 0.95f) << c.name;
        EXPECT_GE(game->GetCumulativeDt(), 0.0f) << c.name;
        game->LaunchGame();
        for (int i = 0; i < 60; ++i)
        {
            h->Update(0.05f);
            // An assertion and not an expectation: one bad value spreads into the frames after it,
            // and stopping here names the first frame that shows it.
            ASSERT_TRUE(IsFinite(ball->GetPosition())) << c.name << " frame " << i;
            ASSERT_TRUE(std::isfinite(ball->GetCurSpeed())) << c.name;
        }
        // After 60 frames less than one step may be left over, even where the saved backlog was
        // 1e30.
        EXPECT_LT(game->GetCumulativeDt(), CCircularLabyrinthMG::kStepSeconds) << c.name;
        game->InvokeSkip();
        // The document has no end point, so the one finish expected here is the skip's.
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << c.name;
    }
}

TEST(CircularLabyrinth, EditsKeepTheRingsAndSpeedsInTheEditorsRanges)
{
    struct SCase
    {
        const char* field;
        const char* text;
        const char* reads;
    };
    // Each field is tried below its range and above it. The names are the keys the property is
    // looked up by, so "First Ring Distandce" has to stay spelt as it is.
    const SCase cases[] = {
        {"First Ring Distandce", "0", "10"}, {"First Ring Distandce", "900", "500"},
        {"Rings Count", "0", "1"},           {"Rings Count", "11", "10"},
        {"Ring Width", "-1", "5"},           {"Ring Width", "1000", "200"},
        {"Threshold Speed", "5", "20"},      {"Threshold Speed", "1e30", "10000"},
        {"Hit Damping Factor", "0", "0.05"}, {"Hit Damping Factor", "2", "0.95"},
    };
    for (const SCase& c : cases)
    {
        SCircularLabyrinth game;
        EditFieldText(*game.m_Game, c.field, c.text);
        double value = 0.0;
        // Read back through the property, so what is checked is the value the editor would get
        // after the edit.
        ASSERT_TRUE(game.m_Game->GetPropertyByName(c.field)->GetValue(value)) << c.field;
        EXPECT_FLOAT_EQ(static_cast<float>(value), std::stof(c.reads)) << c.field << " " << c.text;
    }
}

// ---- Cost ------------------------------------------------------------------------------------------------

TEST(CircularLabyrinth, AStepOfEightBallsAmongFortyMarksTakesNoMemory)
{
    SCircularLabyrinth game;
    game.m_Game->SetHitSound("");
    // Has to be set before the balls are made, because Ball reads it when it decides whether to
    // listen.
    game.m_HearEnds = false;
    for (int i = 0; i < 8; ++i)
        game.Ball("Ball" + std::to_string(i), i % 3, 0.7f * static_cast<float>(i));
    for (int i = 0; i < 40; ++i)
    {
        // Forty marks 0.157 apart go once round the circle: ten links, ten end points and twenty
        // blockades, spread over the rings the balls use.
        const float angle = 0.157f * static_cast<float>(i);
        if (i % 4 == 0)
            game.Mark<CCircularLabyrinthLink>("Link" + std::to_string(i), angle, 0.3f)->SetRings(i % 3, i % 3 + 1);
        else if (i % 4 == 1)
            game.Mark<CCircularLabyrinthEndPoint>("End" + std::to_string(i), angle, 0.1f)->SetRingNumber(i % 3);
        else
            game.Blockade(angle, 0.05f, i % 3);
    }
    game.Start();
    game.TurnBoard(0.0f, 1.0f);
    // Memory taken once, on the first frames or during the turn, is not what is measured. The turn
    // of one radian is over after 16 steps, so these 20 frames cover it.
    game.Frames(20);
    const CAllocationCount blocks;
    // Steps also gathers the marks anew, so that too must do without memory.
    game.Steps(100);
    EXPECT_EQ(blocks.Made(), 0);
    // A fresh count for whole frames, which go through the world's update and not only through the
    // ball steps.
    const CAllocationCount frames;
    game.Frames(20);
    EXPECT_EQ(frames.Made(), 0);
}
} // namespace Tovra::Test
