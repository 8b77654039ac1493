// The second telescope: a drag away from the clip window's centre slides the view a step each update, faster
// the farther out, not inside the inside radius nor beyond the window's half height; the zones a corner lies
// in move the view both ways; a move that would uncover the window is taken back; the move sound every
// thirtieth moving update; control points found only in their order, overlapping ones in one check; the zoom
// levels; a game saved with its points found and its view moved.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart2/CTelescopeMinigame2.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A minigame over the screen, its clip window 400 x 400 at (100, 100) (centre (300, 300), half height 200),
// the view 1200 x 1200 at (-200, -200) behind it, six control points 40 x 40 on the view, three zoom levels.
struct STelescope
{
    STelescope()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished", "Found object 1", "Found object 2", "Found object 3",
                        "Found object 4", "Found object 5", "Found object 6"});
        m_Game->SetWidth(800.0f);
        m_Game->SetHeight(600.0f);
        m_Clip->SetPosition(vec2{100.0f, 100.0f});
        m_Clip->SetWidth(400.0f);
        m_Clip->SetHeight(400.0f);
        m_View->SetPosition(vec2{-200.0f, -200.0f});
        m_View->SetWidth(1200.0f);
        m_View->SetHeight(1200.0f);
        EditFieldText(*m_Game, "Actual position", "-200:-200");
        std::vector<std::shared_ptr<CWidget>> points;
        for (int i = 0; i < 6; ++i)
        {
            auto point = h.Make<CPanel>("Point" + std::to_string(i + 1), m_View);
            point->SetPosition(vec2{100.0f * static_cast<float>(i), 0.0f});
            point->SetWidth(40.0f);
            point->SetHeight(40.0f);
            points.push_back(point);
        }
        m_Points = points;
        std::vector<std::shared_ptr<CWidget>> clips, groups;
        for (int i = 0; i < 3; ++i)
        {
            clips.push_back(h.Make<CPanel>("Clip" + std::to_string(i), m_Game));
            groups.push_back(h.Make<CPanel>("Group" + std::to_string(i), m_View));
        }
        m_Clips = clips;
        m_Groups = groups;
        m_Game->SetView(m_View, m_Clip);
        m_Game->SetControlPoints(points);
        m_Game->SetZoomLevels(clips, groups);
        m_Game->SetMoveSound("creak");
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void DragTo(const vec2& at)
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = at;
        drag.startPosition = at;
        if (!m_Game->IsDragging())
            m_Game->DragStart(drag);
        m_Game->DragUpdate(drag);
    }
    void Release()
    {
        SDragGestureEventInfo drag;
        m_Game->DragEnd(drag);
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            h->Update(0.05f);
    }
    vec2 ViewAt() { return m_View->GetPositionAbsolute(); }

    SJournalSoundScope m_Sounds;
    SMinigameWorld h;
    std::shared_ptr<CTelescopeMinigame2> m_Game = h.Make<CTelescopeMinigame2>("Spyglass");
    std::shared_ptr<CPanel> m_Clip = h.Make<CPanel>("Clip", m_Game);
    std::shared_ptr<CPanel> m_View = h.Make<CPanel>("View", m_Game);
    std::vector<std::shared_ptr<CWidget>> m_Points, m_Clips, m_Groups;
};
} // namespace

// Rows: where the pointer stands, how far the view moves in one update.
TEST(Telescope, TheViewSlidesFasterTheFartherOutBetweenTheInsideRadiusAndTheHalfHeight)
{
    struct SCase
    {
        const char* what;
        vec2 pointer;
        vec2 step;
    };
    const SCase cases[] = {
        {"40 from the centre, inside the radius", vec2{340.0f, 300.0f}, vec2{0.0f, 0.0f}},
        {"100 to the right: left by half the speed", vec2{400.0f, 300.0f}, vec2{-2.5f, 0.0f}},
        {"100 above: down by half the speed", vec2{300.0f, 200.0f}, vec2{0.0f, 2.5f}},
        {"the half height out: nothing", vec2{500.0f, 300.0f}, vec2{0.0f, 0.0f}},
        {"up and to the right, in two zones: down and left", vec2{400.0f, 200.0f},
         vec2{-5.0f * std::sqrt(2.0f) / 2.0f, 5.0f * std::sqrt(2.0f) / 2.0f}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        STelescope spyglass;
        spyglass.Start();
        const vec2 from = spyglass.ViewAt();
        spyglass.DragTo(c.pointer);
        spyglass.Frames(1);
        EXPECT_NEAR(spyglass.ViewAt().x - from.x, c.step.x, 1e-3f);
        EXPECT_NEAR(spyglass.ViewAt().y - from.y, c.step.y, 1e-3f);
        spyglass.Frames(1);
        EXPECT_NEAR(spyglass.ViewAt().x - from.x, 2.0f * c.step.x, 1e-3f) << "per update, whatever the frame time";
        spyglass.Release();
        spyglass.Frames(2);
        EXPECT_NEAR(spyglass.ViewAt().x - from.x, 2.0f * c.step.x, 1e-3f) << "released, the view stays";
        EXPECT_NEAR(spyglass.m_Game->GetActualPosition().x, spyglass.ViewAt().x, 1e-3f);
    }
}

// Right of the centre the view slides left until its right edge meets the window's; a step past that is taken
// back in the same update. The move sound plays on the 30th moving update and every 30th after.
TEST(Telescope, AMoveThatWouldUncoverTheWindowIsTakenBackAndTheSoundComesEveryThirtiethUpdate)
{
    STelescope spyglass;
    EditFieldText(*spyglass.m_Game, "Maximum speed", "10");
    spyglass.Start();
    spyglass.DragTo(vec2{480.0f, 300.0f}); // 180 out: 9 a step
    spyglass.Frames(29);
    EXPECT_TRUE(JournalLines("play ").empty());
    spyglass.Frames(1);
    EXPECT_EQ(JournalLines("play "), std::vector<std::string>{"play creak"});
    spyglass.Frames(60);
    EXPECT_EQ(JournalLines("play ").size(), 3u);
    // The view's right edge (x + 1200) never goes left of the window's (500).
    EXPECT_GE(spyglass.ViewAt().x + 1200.0f, 500.0f);
    EXPECT_NEAR(spyglass.ViewAt().x, -200.0f - 9.0f * 55.0f, 1e-2f) << "55 steps fit, the 56th was taken back";
    const float stopped = spyglass.ViewAt().x;
    spyglass.Frames(5);
    EXPECT_FLOAT_EQ(spyglass.ViewAt().x, stopped);
}

// Found only in order: with two found, the fourth under the pointer fires nothing; the third, overlapping
// the fourth, fires both in one check. Clicks test the clicked point; with "Checked on click" off the
// window's centre is tested while the view moves.
TEST(Telescope, ControlPointsAreFoundInTheirOrderAndOverlappingOnesInOneCheck)
{
    STelescope spyglass;
    spyglass.m_Points[3]->SetPosition(spyglass.m_Points[2]->GetPosition() + vec2{20.0f, 20.0f});
    spyglass.Start();
    EditFieldText(*spyglass.m_Game, "Actual Point", "2");
    CCapturedLog log;
    const vec2 fourth = spyglass.m_Points[3]->GetPositionAbsolute() + vec2{30.0f, 30.0f};
    spyglass.m_Game->FireClickEvents(CLICK_LEFT, fourth);
    EXPECT_EQ(spyglass.m_Game->GetActualPoint(), 2u);
    EXPECT_TRUE(JournalLines("actions Found").empty());
    const vec2 both = spyglass.m_Points[2]->GetPositionAbsolute() + vec2{30.0f, 30.0f};
    spyglass.m_Game->FireClickEvents(CLICK_LEFT, both);
    EXPECT_EQ(spyglass.m_Game->GetActualPoint(), 4u);
    EXPECT_EQ(JournalLines("actions Found"),
              (std::vector<std::string>{"actions Found object 3", "actions Found object 4"}));
    EXPECT_TRUE(log.HasLine("Point checked 3"));
    EXPECT_TRUE(log.HasLine("Point checked 4"));
    spyglass.m_Points[4]->SetVisible(false);
    spyglass.m_Game->FireClickEvents(CLICK_LEFT, spyglass.m_Points[4]->GetPositionAbsolute() + vec2{5.0f, 5.0f});
    EXPECT_EQ(spyglass.m_Game->GetActualPoint(), 4u) << "a hidden point is not found";

    // Found by the window's centre as the view moves: the first point brought under it.
    STelescope moving;
    EditFieldText(*moving.m_Game, "Checked on click", "false");
    // Its left edge 8 right of the window's centre (and so not found as the game starts), 2.5 nearer a step.
    moving.m_Points[0]->SetPosition(vec2{500.0f + 8.0f, 500.0f - 20.0f});
    moving.Start();
    moving.DragTo(vec2{400.0f, 300.0f});
    moving.Frames(1);
    EXPECT_EQ(moving.m_Game->GetActualPoint(), 0u) << "after one step of 2.5 the point is still right of it";
    moving.Frames(3);
    EXPECT_EQ(moving.m_Game->GetActualPoint(), 1u);
    EXPECT_EQ(JournalLines("actions Found"), std::vector<std::string>{"actions Found object 1"});
}

TEST(Telescope, AZoomLevelShowsItsGroupAndWindowAndHidesTheOthersAtOnce)
{
    STelescope spyglass;
    spyglass.Start();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(spyglass.m_Groups[i]->IsVisible(), i == 1) << "the start shows the middle level, " << i;
        EXPECT_EQ(spyglass.m_Clips[i]->IsVisible(), i == 1) << i;
    }
    spyglass.m_Game->FarView();
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(spyglass.m_Groups[i]->IsVisible(), i == 2) << i;
        EXPECT_EQ(spyglass.m_Clips[i]->IsVisible(), i == 2) << i;
    }
    spyglass.m_Game->CloseView();
    EXPECT_TRUE(spyglass.m_Groups[0]->IsVisible());
    EXPECT_FALSE(spyglass.m_Groups[2]->IsVisible());
}

TEST(Telescope, ASavedGameKeepsThePointsFoundAndTheViewMovedAndASkipFinishes)
{
    std::string saved;
    {
        STelescope spyglass;
        spyglass.Start();
        spyglass.m_Game->FireClickEvents(CLICK_LEFT, spyglass.m_Points[0]->GetPositionAbsolute() + vec2{5.0f, 5.0f});
        spyglass.DragTo(vec2{400.0f, 300.0f});
        spyglass.Frames(4);
        spyglass.Release();
        ASSERT_EQ(spyglass.m_Game->GetActualPoint(), 1u);
        saved = SavedText(spyglass.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CTelescopeMinigame2>(*world->m_Hierarchy, "Spyglass");
    auto view = FindObjectNamed<CPanel>(*world->m_Hierarchy, "View");
    ASSERT_TRUE(game && view);
    game->EnterLocation();
    game->LaunchGame();
    EXPECT_EQ(game->GetActualPoint(), 1u) << "the points found stay found";
    EXPECT_NEAR(game->GetActualPosition().x, -210.0f, 1e-3f);
    EXPECT_NEAR(view->GetPositionAbsolute().x, -210.0f, 1e-3f);
    game->InvokeSkip();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->WasSkipped());
    EXPECT_FALSE(game->IsDragging());
}

// A window of no size, radii and speeds no number holds: nothing moves and nothing becomes a NaN.
TEST(Telescope, AnEmptyWindowOrSpeedsNoNumberHoldsMoveNothing)
{
    STelescope empty;
    empty.m_Clip->SetWidth(0.0f);
    empty.Start();
    empty.DragTo(vec2{400.0f, 300.0f});
    empty.Frames(3);
    EXPECT_FLOAT_EQ(empty.ViewAt().x, -200.0f);

    STelescope broken;
    EditFieldText(*broken.m_Game, "Maximum speed", "nan");
    EditFieldText(*broken.m_Game, "Inside Radius", "nan");
    broken.Start();
    broken.DragTo(vec2{400.0f, 300.0f});
    broken.Frames(3);
    EXPECT_TRUE(std::isfinite(broken.ViewAt().x));
    EXPECT_TRUE(std::isfinite(broken.m_Game->GetActualPosition().x));
}
} // namespace Tovra::Test
