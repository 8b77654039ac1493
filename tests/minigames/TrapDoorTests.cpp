// The trap door: a sickle's image turns with the pointer round it, only towards its final angle, docks past
// the factor's share of the way and snaps home; let go early it turns back; the win test's tolerance; the
// turning sound's pace; the skip, a seventh image, and a saved game with a docked sickle.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart2/TrapDoorMG.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
constexpr float kTrapDoorDegree = 3.1415927f / 180.0f;

// Sickles over 400 by 400 squares, each with its image's pivot at (200, 200); final angles of 120 degrees.
struct STrapDoor
{
    explicit STrapDoor(int count = 1)
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished", "OnSickleDrop", "OnSickleInserted"});
        m_Game->SetParents(m_SickleParent, m_ImageParent);
        for (int i = 0; i < count; ++i)
        {
            auto sickle = h.Make<CMinigameObject>("Sickle" + std::to_string(i + 1), m_SickleParent);
            sickle->SetWidth(400.0f);
            sickle->SetHeight(400.0f);
            auto image = h.Make<CMinigameObject>("Image" + std::to_string(i + 1), m_ImageParent);
            image->SetPosition(vec2{200.0f, 200.0f});
            m_Sickles.push_back(sickle);
            m_Images.push_back(image);
        }
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    // The pointer at the place round the image that turns a sickle pressed at 0 degrees by that many.
    static vec2 At(float degrees)
    {
        const float a = degrees * kTrapDoorDegree;
        return vec2{200.0f + 100.0f * std::cos(a), 200.0f + 100.0f * std::sin(a)};
    }
    void Press(int sickle, float degrees = 0.0f)
    {
        SDragGestureEventInfo drag;
        drag.position = At(degrees);
        m_Sickles[sickle]->FireDragStart(drag);
    }
    // Moves the held pointer there and lets a frame turn the image.
    void Move(int sickle, float degrees, float seconds = 0.02f)
    {
        SDragGestureEventInfo drag;
        drag.position = At(degrees);
        m_Sickles[sickle]->FireDragUpdate(drag);
        h->Update(seconds);
    }
    void Release(int sickle)
    {
        SDragGestureEventInfo drag;
        drag.position = m_Sickles[sickle]->GetLastPointerPosition();
        m_Sickles[sickle]->FireDragEnd(drag);
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    float Degrees(int image) const { return m_Images[image]->GetRotationAbsolute() / kTrapDoorDegree; }

    SMinigameWorld h;
    std::shared_ptr<CTrapDoorMinigame> m_Game = h.Make<CTrapDoorMinigame>("TrapDoor");
    std::shared_ptr<CHierarchyObject2D> m_SickleParent = h.Make<CHierarchyObject2D>("Sickles", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_ImageParent = h.Make<CHierarchyObject2D>("Images", m_Game);
    std::vector<std::shared_ptr<CMinigameObject>> m_Sickles;
    std::vector<std::shared_ptr<CMinigameObject>> m_Images;
};
} // namespace

TEST(TrapDoor, ASickleDocksAtTheFactorsShareSnapsOverTheDockTimeAndTheLockFinishes)
{
    STrapDoor door;
    EditFieldText(*door.m_Game, "Dock sickle time", "0.5");
    door.Start();
    EXPECT_TRUE(door.m_Sickles[0]->IsInputEnabled()) << "the start gives the sickles input";
    CCapturedLog log;
    door.Press(0);
    ASSERT_EQ(door.m_Game->GetHeldSickle(), door.m_Sickles[0]);
    door.Move(0, 50.0f);
    EXPECT_NEAR(door.Degrees(0), 50.0f, 1e-3f);
    door.Move(0, 95.0f);
    EXPECT_NEAR(door.Degrees(0), 95.0f, 1e-3f);
    EXPECT_FALSE(door.m_Game->IsDocked(0)) << "96 degrees is 0.8 of 120";
    door.Move(0, 97.0f);
    EXPECT_TRUE(door.m_Game->IsDocked(0));
    EXPECT_TRUE(log.HasLine("Sickle in right position! Image1"));
    EXPECT_EQ(JournalLines("actions OnSickleInserted").size(), 1u);
    EXPECT_EQ(door.m_Game->GetHeldSickle(), nullptr);
    EXPECT_FALSE(door.m_Sickles[0]->IsInputEnabled());
    EXPECT_FALSE(door.m_Sickles[0]->GetDragAllowed());
    door.Frames(5);
    EXPECT_GT(door.Degrees(0), 97.0f);
    EXPECT_LT(door.Degrees(0), 119.0f) << "the snap takes its time";
    EXPECT_FALSE(door.m_Game->IsFinished());
    door.Frames(6);
    EXPECT_NEAR(door.Degrees(0), 120.0f, 1e-3f);
    EXPECT_TRUE(door.m_Game->IsFinished());
    EXPECT_FALSE(door.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(JournalLines("actions OnSickleDrop").empty());
}

TEST(TrapDoor, LetGoEarlyTheImageTurnsBackInATenthAndTheDropIsToldOnce)
{
    STrapDoor door;
    door.Start();
    door.Press(0);
    door.Move(0, 60.0f);
    door.Release(0);
    EXPECT_EQ(door.m_Game->GetHeldSickle(), nullptr);
    EXPECT_EQ(JournalLines("actions OnSickleDrop").size(), 1u);
    door.Frames(1, 0.11f);
    EXPECT_NEAR(door.Degrees(0), 0.0f, 1e-3f);
    door.Release(0);
    EXPECT_EQ(JournalLines("actions OnSickleDrop").size(), 1u) << "nothing held, nothing dropped";
}

TEST(TrapDoor, ANegativeFinalAngleTurnsOnlyNegativelyAndTheWayBackStartsAnew)
{
    STrapDoor door;
    door.m_Game->SetFinalAngle(0, -90.0f);
    door.Start();
    door.Press(0);
    door.Move(0, 30.0f);
    EXPECT_NEAR(door.Degrees(0), 0.0f, 1e-3f) << "not against the final angle";
    door.Move(0, 0.0f);
    EXPECT_NEAR(door.Degrees(0), -30.0f, 1e-3f) << "measured from where the pointer turned back";
    door.Move(0, -40.0f);
    EXPECT_NEAR(door.Degrees(0), -70.0f, 1e-3f);
    door.Move(0, -43.0f);
    EXPECT_TRUE(door.m_Game->IsDocked(0)) << "past 72 degrees of 90";
}

TEST(TrapDoor, AnImageWithinTwoDegreesBelowItsFinalAngleIsInPlace)
{
    struct
    {
        float degrees;
        bool inPlace;
    } const cases[] = {{118.5f, true}, {-118.5f, true}, {121.0f, true}, {117.5f, false}, {0.0f, false}};
    for (const auto& row : cases)
    {
        STrapDoor door;
        door.Start();
        door.m_Images[0]->SetRotation(row.degrees * kTrapDoorDegree);
        EXPECT_EQ(door.m_Game->AreSicklesInPlace(), row.inPlace) << row.degrees;
    }
}

TEST(TrapDoor, TheTurningSoundPlaysAtMostOncePerItsTimeAndOnlyWhileTheImageMoves)
{
    STrapDoor door;
    door.m_Game->SetRotateSound("Creak", 0.2f);
    door.Start();
    door.Press(0);
    door.Move(0, 5.0f, 0.05f);
    EXPECT_EQ(JournalLines("sound").size(), 1u);
    door.Move(0, 10.0f, 0.05f);
    door.Move(0, 15.0f, 0.05f);
    EXPECT_EQ(JournalLines("sound").size(), 1u) << "within 0.2 s of the last";
    door.Move(0, 15.0f, 0.1f);
    door.Move(0, 15.0f, 0.1f);
    EXPECT_EQ(JournalLines("sound").size(), 1u) << "the image stood still";
    door.Move(0, 20.0f, 0.05f);
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound Creak", "sound Creak"}));
}

TEST(TrapDoor, ASecondSickleCannotBeGrabbedWhileOneIsHeld)
{
    STrapDoor door(2);
    door.Start();
    door.Press(0);
    door.Press(1);
    EXPECT_EQ(door.m_Game->GetHeldSickle(), door.m_Sickles[0]);
}

TEST(TrapDoor, ASkipLeavesDockedImagesAndTurnsTheRestInThreeSecondsFinishingAtOnce)
{
    STrapDoor door(2);
    door.Start();
    door.Press(0);
    door.Move(0, 100.0f);
    ASSERT_TRUE(door.m_Game->IsDocked(0));
    door.Frames(2);
    const float docked = door.Degrees(0);
    door.Press(1);
    door.Move(1, 30.0f);
    door.m_Game->InvokeSkip();
    EXPECT_TRUE(door.m_Game->IsFinished());
    EXPECT_TRUE(door.m_Game->WasSkipped());
    EXPECT_FALSE(door.m_Sickles[1]->IsInputEnabled());
    door.Frames(30);
    EXPECT_GT(door.Degrees(1), 30.0f);
    EXPECT_LT(door.Degrees(1), 100.0f) << "half way after 1.5 s";
    door.Frames(31);
    EXPECT_NEAR(door.Degrees(1), 120.0f, 1e-3f);
    EXPECT_NEAR(door.Degrees(0), 120.0f, 1e-3f) << "its snap ended; the skip added nothing at " << docked;
    EXPECT_TRUE(JournalLines("actions OnSickleDrop").empty()) << "the skip lets go without a drop";
}

TEST(TrapDoor, ASeventhImageNeverWinsButTheSkipStillFinishes)
{
    STrapDoor door(7);
    door.Start();
    for (const auto& image : door.m_Images)
        image->SetRotation(120.0f * kTrapDoorDegree);
    door.Frames(3);
    EXPECT_FALSE(door.m_Game->IsFinished());
    door.m_Game->InvokeSkip();
    EXPECT_TRUE(door.m_Game->IsFinished());
}

TEST(TrapDoor, ASavedGameKeepsADockedSickleWithoutInputAndPlaysOnToTheFinish)
{
    std::string saved;
    {
        STrapDoor door(2);
        door.Start();
        door.Press(0);
        door.Move(0, 100.0f);
        door.Frames(11);
        ASSERT_NEAR(door.Degrees(0), 120.0f, 1e-3f);
        saved = SavedText(door.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CTrapDoorMinigame>(*world->m_Hierarchy, "TrapDoor");
    auto first = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Sickle1");
    auto second = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Sickle2");
    ASSERT_TRUE(game && first && second);
    game->EnterLocation();
    game->LaunchGame();
    EXPECT_TRUE(game->IsDocked(0));
    EXPECT_FALSE(first->IsInputEnabled());
    EXPECT_TRUE(second->IsInputEnabled());
    SDragGestureEventInfo drag;
    drag.position = STrapDoor::At(0.0f);
    second->FireDragStart(drag);
    drag.position = STrapDoor::At(110.0f);
    second->FireDragUpdate(drag);
    for (int i = 0; i < 15; ++i)
        world->m_Hierarchy->Update(0.05f);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}
} // namespace Tovra::Test
