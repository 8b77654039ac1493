// The door lock: a sickle pressed and circled by the real pointer turns its image only the way of its final
// angle, snaps home past the factor's share and takes no more input; let go early it turns back; a second
// press is ignored; skip turns the rest home and finishes as a skip. The door puzzle: the opening fades and
// the quarter turns' cross-fades.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart1/CDoorLockMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
constexpr float kDoorTestDegree = 3.1415927f / 180.0f;

// Sickles of 200 x 200 side by side, 300 apart, each image's pivot at its sickle's centre; the mouse through
// the real input service.
struct SDoorLock
{
    explicit SDoorLock(int count = 1)
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Game->SetParents(m_SickleParent, m_ImageParent);
        for (int i = 0; i < count; ++i)
        {
            auto sickle = h.Make<CMinigameObject>("Sickle" + std::to_string(i + 1), m_SickleParent);
            sickle->SetWidth(200.0f);
            sickle->SetHeight(200.0f);
            sickle->SetPosition(vec2{300.0f * static_cast<float>(i), 0.0f});
            auto image = h.Make<CMinigameObject>("Blade" + std::to_string(i + 1), m_ImageParent);
            image->SetPosition(Centre(i));
            image->SetNoInput(true);
            m_Sickles.push_back(sickle);
            m_Images.push_back(image);
        }
    }
    static vec2 Centre(int sickle) { return vec2{100.0f + 300.0f * static_cast<float>(sickle), 100.0f}; }
    // The pointer on the circle round the image where a press at 0 has turned it by that many degrees
    // clockwise on the screen.
    static vec2 At(int sickle, float degrees)
    {
        const float a = degrees * kDoorTestDegree;
        return Centre(sickle) + vec2{60.0f * std::cos(a), 60.0f * std::sin(a)};
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Press(int sickle, float degrees = 0.0f) { m_Rig.Press(At(sickle, degrees)); }
    void Move(int sickle, float degrees)
    {
        m_Rig.MoveTo(At(sickle, degrees));
        h->Update(0.02f);
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    float Degrees(int image) const { return m_Images[image]->GetRotationAbsolute() / kDoorTestDegree; }

    SMinigameWorld h;
    SGestureRig m_Rig{h};
    std::shared_ptr<CDoorLockMinigame> m_Game = h.Make<CDoorLockMinigame>("DoorLock");
    std::shared_ptr<CHierarchyObject2D> m_SickleParent = h.Make<CHierarchyObject2D>("Sickles", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_ImageParent = h.Make<CHierarchyObject2D>("Blades", m_Game);
    std::vector<std::shared_ptr<CMinigameObject>> m_Sickles;
    std::vector<std::shared_ptr<CMinigameObject>> m_Images;
};
} // namespace

TEST(DoorLock, NinetySevenDegreesOfOneHundredAndTwentySnapsNinetyFiveFollowsThePointer)
{
    SDoorLock door;
    door.Start();
    CCapturedLog log;
    door.Press(0);
    ASSERT_EQ(door.m_Game->GetActiveSickle(), door.m_Sickles[0]);
    door.Move(0, 50.0f);
    EXPECT_NEAR(door.Degrees(0), 50.0f, 1e-2f);
    door.Move(0, 95.0f);
    EXPECT_NEAR(door.Degrees(0), 95.0f, 1e-2f) << "96 is 0.8 of 120";
    EXPECT_EQ(door.m_Game->GetActiveSickle(), door.m_Sickles[0]);
    door.Move(0, 97.0f);
    EXPECT_EQ(door.m_Game->GetActiveSickle(), nullptr);
    EXPECT_TRUE(log.HasLine("Sickle in right position! Blade1"));
    EXPECT_FALSE(door.m_Sickles[0]->IsInputEnabled()) << "a docked sickle takes no more input";
    door.Frames(4);
    EXPECT_GT(door.Degrees(0), 97.0f);
    EXPECT_FALSE(door.m_Game->IsFinished()) << "the snap takes the dock time";
    door.Frames(8);
    EXPECT_NEAR(door.Degrees(0), 120.0f, 1e-2f);
    EXPECT_TRUE(door.m_Game->IsFinished());
    EXPECT_FALSE(door.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(DoorLock, TheWrongWayKeepsRestAndTheCountStartsAgainFromThere)
{
    struct SCase
    {
        const char* name;
        float finalAngle;
        float wrong;
        float back;
        float expected;
    };
    const SCase cases[] = {
        {"positive final, circled anticlockwise", 120.0f, -40.0f, 0.0f, 40.0f},
        {"negative final, circled clockwise", -120.0f, 40.0f, 0.0f, -40.0f},
    };
    for (const SCase& c : cases)
    {
        SDoorLock door;
        door.m_Game->SetFinalAngle(0, c.finalAngle);
        door.Start();
        door.Press(0);
        door.Move(0, c.wrong * 0.5f);
        door.Move(0, c.wrong);
        EXPECT_NEAR(door.Degrees(0), 0.0f, 1e-3f) << c.name;
        door.Move(0, c.back);
        EXPECT_NEAR(door.Degrees(0), c.expected, 1e-2f) << c.name << ": counted from where it turned back";
    }
}

TEST(DoorLock, LetGoOrLeftEarlyTheImageTurnsBackInATenthAndASecondPressIsIgnored)
{
    SDoorLock door(2);
    door.Start();
    door.Press(0);
    door.Move(0, 60.0f);
    door.m_Rig.Release(SDoorLock::At(0, 60.0f));
    door.Frames(1);
    EXPECT_EQ(door.m_Game->GetActiveSickle(), nullptr);
    door.Frames(2, 0.06f);
    EXPECT_NEAR(door.Degrees(0), 0.0f, 1e-3f);

    door.Press(0);
    door.Move(0, 30.0f);
    door.m_Game->SicklePressed(SEventCallInfo{door.m_Sickles[1]});
    EXPECT_EQ(door.m_Game->GetActiveSickle(), door.m_Sickles[0]) << "one sickle at a time";
    door.m_Rig.MoveTo(vec2{250.0f, 100.0f});
    door.Frames(1);
    EXPECT_EQ(door.m_Game->GetActiveSickle(), nullptr) << "leaving the sickle lets go";
}

TEST(DoorLock, SkipTurnsTheRestHomeOverThreeSecondsAndFinishesAsASkip)
{
    SDoorLock door(2);
    door.m_Game->SetFinalAngle(1, -90.0f);
    door.Start();
    door.m_Game->SkipMinigame();
    EXPECT_FALSE(door.m_Game->IsFinished());
    door.Frames(20, 0.1f);
    EXPECT_FALSE(door.m_Game->IsFinished()) << "two of three seconds";
    door.Frames(12, 0.1f);
    EXPECT_NEAR(door.Degrees(0), 120.0f, 1e-2f);
    EXPECT_NEAR(door.Degrees(1), -90.0f, 1e-2f);
    EXPECT_TRUE(door.m_Game->IsFinished());
    EXPECT_TRUE(door.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnSkipped").size(), 1u);
}

TEST(DoorLock, NoImagesFinishAtOnceAndDamagedAnglesNeverHoldTheGame)
{
    {
        SDoorLock door(0);
        door.Start();
        door.Frames(1);
        EXPECT_TRUE(door.m_Game->IsFinished());
    }
    for (const char* value : {"nan", "inf", "1e30", "-0"})
    {
        SDoorLock door;
        EditFieldText(*door.m_Game, "Sickle Final Angle 1", value);
        EditFieldText(*door.m_Game, "Minimum Angle factor", value);
        door.Start();
        door.Press(0);
        door.Move(0, 30.0f);
        door.Frames(20);
        door.m_Game->SkipMinigame();
        door.Frames(70);
        EXPECT_TRUE(std::isfinite(door.Degrees(0))) << value;
        EXPECT_TRUE(door.m_Game->IsFinished()) << value;
    }
}

// ---- The door puzzle

struct SDoorPuzzle
{
    SDoorPuzzle()
    {
        for (const char* name : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"})
        {
            auto panel = h.Make<CPanel>(name, m_Game);
            panel->SetAlpha(0.0f);
            m_Panels.push_back(panel);
        }
        m_Game->SetParts(m_Handle, m_Panels[0], m_Panels[1], m_Panels[2], m_Panels[3]);
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    std::vector<float> Alphas() const
    {
        std::vector<float> alphas;
        for (const std::shared_ptr<CPanel>& panel : m_Panels)
            alphas.push_back(std::round(panel->GetColor().a));
        return alphas;
    }

    SMinigameWorld h;
    std::shared_ptr<CDoorPuzzleMinigame> m_Game = h.Make<CDoorPuzzleMinigame>("DoorPuzzle");
    std::shared_ptr<CPanel> m_Handle = h.Make<CPanel>("Handle", m_Game);
    std::vector<std::shared_ptr<CPanel>> m_Panels;
};

TEST(DoorPuzzle, TheOpeningEndsWithTheRightPanelsInAndEachQuarterTurnCrossFadesTheNextPair)
{
    SDoorPuzzle door;
    door.m_Game->LaunchGame();
    door.Frames(16);
    EXPECT_NEAR(door.m_Handle->GetRotationAbsolute(), 3.0f * 3.1415927f, 1e-3f);
    EXPECT_EQ(door.Alphas(), (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));
    const std::vector<std::vector<float>> expected = {
        {0.0f, 0.0f, 1.0f, 1.0f}, // bottom left in, top right out
        {1.0f, 0.0f, 1.0f, 0.0f}, // top left in, bottom right out
        {1.0f, 1.0f, 0.0f, 0.0f}, // top right in, bottom left out
        {0.0f, 1.0f, 0.0f, 1.0f}, // bottom right in, top left out
    };
    for (const std::vector<float>& alphas : expected)
    {
        door.m_Game->HandleClicked();
        door.Frames(21);
        EXPECT_EQ(door.Alphas(), alphas);
    }
}

// A click while the handle is still turning reads where it stands then: half a second into a quarter turn
// from pointing left the handle is short of the eighth past it and the same pair cross-fades again; a second
// and a half in, it is past, and the next pair does. The new turn ends a quarter past where the click found
// the handle (the first one's end, reached on the way, is let go), so the handle then stands between two
// quarters and the panels no longer follow a count of the clicks: content that counts them would be misled,
// one that asks the panels is not.
TEST(DoorPuzzle, AClickDuringATurnReadsTheHandleWhereItStandsAndTurnsOnFromThere)
{
    struct SCase
    {
        int m_FramesIntoTurn;
        // Where the click finds the handle, in eighths of a turn past pointing left.
        float m_EighthsTurned;
        std::vector<float> m_Alphas;
    };
    for (const SCase& c :
         {SCase{5, 0.5f, {0.0f, 0.0f, 1.0f, 1.0f}}, SCase{15, 1.5f, {1.0f, 0.0f, 1.0f, 0.0f}}})
    {
        SCOPED_TRACE(c.m_FramesIntoTurn);
        SDoorPuzzle door;
        door.m_Game->LaunchGame();
        door.Frames(16);
        door.m_Game->HandleClicked();
        door.Frames(c.m_FramesIntoTurn);
        door.m_Game->HandleClicked();
        door.Frames(45);
        const float quarter = 3.1415927f / 2.0f;
        EXPECT_NEAR(door.m_Handle->GetRotationAbsolute(),
                    6.0f * quarter + c.m_EighthsTurned * quarter / 2.0f + quarter, 1e-3f);
        EXPECT_EQ(door.Alphas(), c.m_Alphas);
    }
}

// A save fast-forwards the hierarchy first: caught half-way through a turn, the handle comes to its quarter
// and the cross-fade to its end (the panel fading in shown, opaque and taking input again, the one fading out
// hidden), nothing is left animating, and the saved game holds that end, not the moment of the save.
TEST(DoorPuzzle, AHierarchyFastForwardDuringATurnEndsItAndTheSaveKeepsTheEnd)
{
    SDoorPuzzle door;
    door.m_Game->LaunchGame();
    door.Frames(16);
    door.m_Game->HandleClicked();
    door.Frames(10);
    // Half-way: the bottom left coming in, the top right going, both shown and neither taking input.
    ASSERT_TRUE(door.m_Panels[2]->IsVisible() && door.m_Panels[1]->IsVisible());
    ASSERT_FALSE(door.m_Panels[2]->IsEnabled());
    door.h->FastForward(nullptr);
    const float quarterOn = 3.5f * 3.1415927f;
    float remaining = 0.0f;
    EXPECT_FALSE(door.m_Game->IsAnimating(remaining));
    for (const std::shared_ptr<CPanel>& panel : door.m_Panels)
        EXPECT_FALSE(panel->IsAnimating(remaining)) << panel->GetName();
    const auto expectTurnDone = [&](CPanel& handle, const std::vector<std::shared_ptr<CPanel>>& panels)
    {
        EXPECT_NEAR(handle.GetRotationAbsolute(), quarterOn, 1e-4f);
        const std::vector<float> alphas = {0.0f, 0.0f, 1.0f, 1.0f};
        for (size_t i = 0; i < panels.size(); ++i)
        {
            SCOPED_TRACE(panels[i]->GetName());
            EXPECT_EQ(panels[i]->GetColor().a, alphas[i]);
            EXPECT_EQ(panels[i]->IsVisible(), alphas[i] > 0.0f);
            EXPECT_TRUE(panels[i]->IsEnabled());
        }
    };
    expectTurnDone(*door.m_Handle, door.m_Panels);
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(door.h));
    std::shared_ptr<CPanel> handle = FindObjectNamed<CPanel>(*loaded->m_Hierarchy, "Handle");
    std::vector<std::shared_ptr<CPanel>> panels;
    for (const char* name : {"TopLeft", "TopRight", "BottomLeft", "BottomRight"})
        panels.push_back(FindObjectNamed<CPanel>(*loaded->m_Hierarchy, name));
    ASSERT_TRUE(handle && panels[0] && panels[1] && panels[2] && panels[3]);
    expectTurnDone(*handle, panels);
}

// However fast a player clicks while the handle turns, clicks made after it has come to rest bring the light
// above (the two upper panels in, the lower two out) within five: each click after rest turns the handle a
// quarter on from where it stands, so four of them see it in each of the four sectors the cross-fade tells
// apart, and the light comes above on the one in the right sector after the one in the lower. A click a
// whole eighth into a turn leaves the handle on the sectors' borders, the worst case for single-precision
// sines; clicks of every frame of a turn at sixty frames a second are tried, once and in pairs.
TEST(DoorPuzzle, AfterFastClicksClicksAtRestStillBringTheLightAbove)
{
    constexpr float kFrame = 1.0f / 60.0f;
    constexpr int kTurnFrames = 120;
    const std::vector<float> above = {1.0f, 1.0f, 0.0f, 0.0f};
    struct SCase
    {
        int m_First;
        int m_Second; // 0: one fast click only
    };
    std::vector<SCase> cases;
    for (int frame = 1; frame < kTurnFrames; ++frame)
        cases.push_back({frame, 0});
    for (int frame = 1; frame < kTurnFrames; frame += 7)
        cases.push_back({frame, kTurnFrames / 2});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_First) + ", " + std::to_string(c.m_Second));
        SDoorPuzzle door;
        door.m_Game->LaunchGame();
        door.Frames(100, kFrame);
        door.m_Game->HandleClicked();
        door.Frames(c.m_First, kFrame);
        door.m_Game->HandleClicked();
        if (c.m_Second > 0)
        {
            door.Frames(c.m_Second, kFrame);
            door.m_Game->HandleClicked();
        }
        door.Frames(3 * kTurnFrames, kFrame);
        int clicks = 0;
        while (door.Alphas() != above && clicks < 5)
        {
            door.m_Game->HandleClicked();
            door.Frames(kTurnFrames + 10, kFrame);
            ++clicks;
        }
        EXPECT_EQ(door.Alphas(), above) << "after " << clicks << " clicks at rest";
    }
}

// The puzzle has no win test of its own: however the panels stand, only a finish from outside (a skip here)
// ends it, and a click is still taken after that, as nothing asks whether the game runs.
TEST(DoorPuzzle, OnlyAFinishFromOutsideEndsItAndAClickStillTurnsTheHandleAfterwards)
{
    SDoorPuzzle door;
    door.m_Game->LaunchGame();
    door.Frames(16);
    for (int turn = 0; turn < 4; ++turn)
    {
        door.m_Game->HandleClicked();
        door.Frames(21);
        EXPECT_FALSE(door.m_Game->IsFinished()) << turn;
    }
    door.m_Game->SkipMinigame();
    door.Frames(5);
    ASSERT_TRUE(door.m_Game->IsFinished());
    const float before = door.m_Handle->GetRotationAbsolute();
    door.m_Game->HandleClicked();
    door.Frames(21);
    EXPECT_NEAR(door.m_Handle->GetRotationAbsolute() - before, 3.1415927f / 2.0f, 1e-3f);
}

TEST(DoorPuzzle, AMissingPartMakesNeitherTheOpeningNorAClickDoAnything)
{
    SDoorPuzzle door;
    door.m_Game->SetParts(door.m_Handle, door.m_Panels[0], nullptr, door.m_Panels[2], door.m_Panels[3]);
    door.m_Game->LaunchGame();
    door.m_Game->HandleClicked();
    door.Frames(30);
    EXPECT_EQ(door.m_Handle->GetRotationAbsolute(), 0.0f);
    EXPECT_EQ(door.Alphas(), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
}
} // namespace Tovra::Test
