// The telescopes. The first: a panorama slides while the telescope moves, bringing the point under the
// pointer towards the centre at a speed that grows with its distance, never uncovering the window; a border
// springs it back; control points under the crosshair fire once and become clickable; taps travel their
// distance; the zoom levels fade. The second: a drag away from the clip window's centre slides the view a step each update, faster
// the farther out, not inside the inside radius nor beyond the window's half height; the zones a corner lies
// in move the view both ways; a move that would uncover the window is taken back; the move sound every
// thirtieth moving update; control points found only in their order, overlapping ones in one check; the zoom
// levels; a game saved with its points found and its view moved.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart2/CTelescopeMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CTelescopeMinigame2.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"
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

// A spyglass seen as a close-up stands anywhere on the screen: the pointer's place is read against where the
// window stands there, and a first game starts from where content put the view, whatever "Actual position"
// held. The window's place within the game (100, 100) is not its place on the screen (400, 300).
TEST(Telescope, AWindowAwayFromTheScreensCornerSteersByWhereItStandsOnTheScreen)
{
    struct SCase
    {
        const char* what;
        vec2 offset;
        vec2 step;
    };
    const SCase cases[] = {
        {"100 to the right: left", vec2{100.0f, 0.0f}, vec2{-2.5f, 0.0f}},
        {"100 above: down", vec2{0.0f, -100.0f}, vec2{0.0f, 2.5f}},
        {"up and to the left: down and right", vec2{-100.0f, -100.0f},
         vec2{5.0f * std::sqrt(2.0f) / 2.0f, 5.0f * std::sqrt(2.0f) / 2.0f}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        STelescope spyglass;
        spyglass.m_Game->SetPosition(vec2{300.0f, 200.0f});
        EditFieldText(*spyglass.m_Game, "Actual position", "0:0");
        spyglass.Start();
        const vec2 from = spyglass.ViewAt();
        ASSERT_NEAR(from.x, 100.0f, 1e-3f);
        spyglass.DragTo(vec2{600.0f, 500.0f} + c.offset);
        spyglass.Frames(1);
        EXPECT_NEAR(spyglass.ViewAt().x - from.x, c.step.x, 1e-3f);
        EXPECT_NEAR(spyglass.ViewAt().y - from.y, c.step.y, 1e-3f);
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

// ---- The first telescope: a panorama that slides while the telescope moves --------------------------------

namespace Tovra::Test
{
namespace
{
// A telescope over the screen: the centre (512, 384), the close clip window 400 x 300 around it, a 2000 x
// 1500 panorama behind it, a 40 x 40 control area on the centre, a moving panel and the three zoom levels.
// The pointer comes from a real input over a manual source.
struct SFirstTelescope
{
    SFirstTelescope()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished", "OnFoundCtrlPoint_1", "OnFoundCtrlPoint_2",
                        "Move out of border"});
        m_Game->SetWidth(1024.0f);
        m_Game->SetHeight(768.0f);
        Box(m_Clips[0], vec2{312.0f, 234.0f}, vec2{400.0f, 300.0f});
        Box(m_Panorama, vec2{0.0f, 0.0f}, vec2{2000.0f, 1500.0f});
        Box(m_Area, vec2{492.0f, 364.0f}, vec2{40.0f, 40.0f});
        Box(m_Panel, vec2{0.0f, 700.0f}, vec2{100.0f, 60.0f});
        const char* const groups[] = {"Close view group", "Middle view group", "Far view group"};
        const char* const clips[] = {"Close clip window", "Middle clip window", "Far clip window"};
        for (int i = 0; i < 3; ++i)
        {
            SetReference(groups[i], m_Groups[i]);
            SetReference(clips[i], m_Clips[i]);
        }
        SetReference("Panorama group", m_Panorama);
        SetReference("Control Area", m_Area);
        SetReference("Telescope moving panel", m_Panel);
        EditFieldText(*m_Game, "Logic.Telescope move sound", "whirr");
        EditFieldText(*m_Game, "Logic.Switch View Sound", "click");
    }
    static void Box(const std::shared_ptr<CWidget>& widget, const vec2& at, const vec2& size)
    {
        widget->SetPosition(at);
        widget->SetWidth(size.x);
        widget->SetHeight(size.y);
    }
    void SetReference(const char* field, const std::shared_ptr<CHierarchyObject>& object)
    {
        EditFieldText(*m_Game, std::string("Logic.") + field, GuidToString(object->GetGuid()));
    }
    // A control point on the panorama, placed so that it stands at the screen point once the game has
    // centred the panorama.
    std::shared_ptr<CPanel> Point(int index, const vec2& onScreen)
    {
        auto point = h.Make<CPanel>("Point" + std::to_string(index), m_Panorama);
        Box(point, onScreen - kCentred, vec2{20.0f, 20.0f});
        SetReference(("Control point " + std::to_string(index)).c_str(), point);
        return point;
    }
    void Start()
    {
        CCapturedLog log;
        m_Game->LaunchGame();
        EXPECT_EQ(log.CountLetter('e'), 0) << "every connection is made";
        MinigameJournal().clear();
    }
    void PointerAt(const vec2& at) { m_Rig.MoveTo(at); }
    void Frames(int count, float dt = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(dt);
    }
    vec2 PanoramaAt() { return m_Panorama->GetPositionAbsolute(); }

    // The panorama centred on (512, 384).
    static constexpr vec2 kCentred{512.0f - 1000.0f, 384.0f - 750.0f};

    SJournalSoundScope m_Sounds;
    SMinigameWorld h;
    SGestureRig m_Rig{h};
    std::shared_ptr<CTelescopeMinigame> m_Game = h.Make<CTelescopeMinigame>("Telescope");
    std::shared_ptr<CPanel> m_Panorama = h.Make<CPanel>("Panorama", m_Game);
    std::shared_ptr<CPanel> m_Area = h.Make<CPanel>("Area", m_Game);
    std::shared_ptr<CMinigameObject> m_Panel = h.Make<CMinigameObject>("Eyepiece", m_Game);
    std::shared_ptr<CPanel> m_Groups[3] = {h.Make<CPanel>("Close", m_Panorama), h.Make<CPanel>("Middle", m_Panorama),
                                           h.Make<CPanel>("Far", m_Panorama)};
    std::shared_ptr<CPanel> m_Clips[3] = {h.Make<CPanel>("CloseClip", m_Game), h.Make<CPanel>("MiddleClip", m_Game),
                                          h.Make<CPanel>("FarClip", m_Game)};
};
} // namespace

// Rows: the pointer's place, the panorama's move in one update of 0.05 s at 500 a second at full speed.
TEST(FirstTelescope, ThePanoramaBringsThePointerTowardsTheCentreFasterTheFartherOut)
{
    struct SCase
    {
        const char* what;
        vec2 pointer;
        const char* radius;
        vec2 step;
    };
    const SCase cases[] = {
        {"30 from the centre, the dead zone", vec2{542.0f, 384.0f}, "350", vec2{0.0f, 0.0f}},
        {"130 to the right: left at half speed", vec2{642.0f, 384.0f}, "350", vec2{-12.5f, 0.0f}},
        {"230 below: up at full speed", vec2{512.0f, 614.0f}, "350", vec2{0.0f, -25.0f}},
        {"300 to the left: right at full speed", vec2{212.0f, 384.0f}, "350", vec2{25.0f, 0.0f}},
        {"beyond the active radius: still", vec2{742.0f, 384.0f}, "200", vec2{0.0f, 0.0f}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        SFirstTelescope telescope;
        EditFieldText(*telescope.m_Game, "Logic.Active cursor area radius", c.radius);
        telescope.Start();
        ASSERT_NEAR(telescope.PanoramaAt().x, SFirstTelescope::kCentred.x, 1e-3f) << "centred on the first start";
        telescope.PointerAt(c.pointer);
        telescope.Frames(1);
        EXPECT_NEAR(telescope.PanoramaAt().x, SFirstTelescope::kCentred.x, 1e-3f) << "not moving, nothing moves";
        telescope.m_Game->StartMove();
        const vec2 from = telescope.PanoramaAt();
        telescope.Frames(1);
        EXPECT_NEAR(telescope.PanoramaAt().x - from.x, c.step.x, 1e-3f);
        EXPECT_NEAR(telescope.PanoramaAt().y - from.y, c.step.y, 1e-3f);
        telescope.m_Game->StopMove();
        telescope.Frames(1);
        EXPECT_NEAR(telescope.PanoramaAt().x - from.x, c.step.x, 1e-3f) << "stopped, it stays";
    }
}

// The panorama never uncovers the window: far right of the centre it slides left only until its right edge
// meets the window's. Two moves of 100 with a sound every 150 play the sound once, on the second.
TEST(FirstTelescope, ThePanoramaKeepsCoveringTheWindowAndTheMoveSoundFollowsTheDistance)
{
    SFirstTelescope telescope;
    telescope.Start();
    telescope.PointerAt(vec2{812.0f, 384.0f}); // 300 out: full speed
    telescope.m_Game->StartMove();
    telescope.Frames(1, 0.2f); // 100
    EXPECT_TRUE(JournalLines("play whirr").empty());
    telescope.Frames(1, 0.2f);
    EXPECT_EQ(JournalLines("play whirr").size(), 1u);
    telescope.Frames(40, 0.2f);
    EXPECT_NEAR(telescope.PanoramaAt().x + 2000.0f, 712.0f, 1e-3f) << "the right edges meet";
}

// Down into the border by 25: pushed up by 24 over 0.2 s, "Move out of border" once, downward moves kept
// out while the block lasts; 19 into it does nothing.
TEST(FirstTelescope, ThePanoramaSpringsBackFromTheBorderAndIsKeptOutForFiveSeconds)
{
    for (const float depth : {25.0f, 19.0f})
    {
        SCOPED_TRACE(depth);
        SFirstTelescope telescope;
        // The border on the panorama above the view, its bottom on the window's top edge once centred: a
        // panorama moving down brings it in.
        auto border = telescope.h.Make<CPanel>("Border", telescope.m_Panorama);
        SFirstTelescope::Box(border, vec2{312.0f, 184.0f} - SFirstTelescope::kCentred, vec2{400.0f, 50.0f});
        telescope.SetReference("Border widget", border);
        telescope.Start();
        telescope.PointerAt(vec2{512.0f, 100.0f}); // 284 above: down at full speed
        telescope.m_Game->StartMove();
        const float top = telescope.PanoramaAt().y;
        telescope.Frames(1, depth / 500.0f);
        if (depth < 20.0f)
        {
            EXPECT_NEAR(telescope.PanoramaAt().y, top + depth, 1e-3f);
            EXPECT_TRUE(JournalLines("actions Move out of border").empty());
            continue;
        }
        EXPECT_EQ(JournalLines("actions Move out of border").size(), 1u);
        EXPECT_NEAR(telescope.m_Game->GetBorderBlockTime(), 5.0f, 1e-3f);
        telescope.m_Game->StopMove();
        telescope.Frames(5); // the spring's 0.2 s and more
        EXPECT_NEAR(telescope.PanoramaAt().y, top + 1.0f, 1e-2f) << "pushed up by 24";
        telescope.m_Game->StartMove();
        telescope.Frames(20); // a second of pushing down, all taken back
        EXPECT_NEAR(telescope.PanoramaAt().y, top + 1.0f, 1e-2f);
        EXPECT_EQ(JournalLines("actions Move out of border").size(), 1u);
        EXPECT_LT(telescope.m_Game->GetBorderBlockTime(), 5.0f);
    }
}

// A point that stays under the crosshair fires its list once, and again after the area was empty; a point
// there becomes clickable and a click takes it off the pending ones. Found: the point's position lies in the
// area's box; clickable: the area's position lies on the point; content gives both their pivot in the middle.
TEST(FirstTelescope, AControlPointUnderTheCrosshairFiresOnceAndBecomesClickable)
{
    SFirstTelescope telescope;
    telescope.m_Area->SetPivotInCenter(true);
    telescope.m_Area->SetPositionAbsolute(vec2{512.0f, 384.0f});
    auto point = telescope.Point(1, vec2{0.0f, 0.0f});
    point->SetPivotInCenter(true);
    telescope.Start();
    point->SetPositionAbsolute(vec2{515.0f, 387.0f});
    CCapturedLog log;
    telescope.Frames(1);
    EXPECT_EQ(point->IsNoInput(), 0) << "under the crosshair it takes clicks";
    EXPECT_EQ(telescope.m_Panel->IsNoInput(), 1) << "the moving panel gives way in the update that opens it";
    telescope.Frames(2);
    EXPECT_EQ(JournalLines("actions OnFoundCtrlPoint_1").size(), 1u);
    EXPECT_EQ(log.CountLine("Found control point: 0"), 1);
    point->SetVisible(false);
    telescope.Frames(1);
    point->SetVisible(true);
    telescope.Frames(2);
    EXPECT_EQ(JournalLines("actions OnFoundCtrlPoint_1").size(), 2u) << "again after the area was empty";

    EXPECT_TRUE(telescope.m_Game->IsPointPending(0));
    EXPECT_EQ(point->IsNoInput(), 0);
    point->FireClickEvents(CLICK_LEFT, vec2{512.0f, 384.0f});
    EXPECT_FALSE(telescope.m_Game->IsPointPending(0));
    EXPECT_EQ(point->IsNoInput(), 1);
}

// Skipping to a point brings it under the crosshair; a skip of the game leaves it running.
TEST(FirstTelescope, SkippingToAPointCentresItAndASkipLeavesTheGameRunning)
{
    SFirstTelescope telescope;
    telescope.Point(2, vec2{800.0f, 600.0f});
    telescope.Start();
    telescope.m_Game->SkipToControlPoint(1);
    telescope.Frames(1);
    EXPECT_EQ(JournalLines("actions OnFoundCtrlPoint_2").size(), 1u);
    EXPECT_NEAR(telescope.PanoramaAt().x, SFirstTelescope::kCentred.x - 288.0f, 1e-3f);
    EXPECT_NEAR(telescope.PanoramaAt().y, SFirstTelescope::kCentred.y - 216.0f, 1e-3f);
    telescope.m_Game->InvokeSkip();
    telescope.Frames(1);
    EXPECT_FALSE(telescope.m_Game->IsFinished());
    EXPECT_TRUE(telescope.m_Game->IsRunning());
}

// Without a stop panel the moving panel stands in for it: its click is connected once, however often the
// game is set up, so one click starts the move and the next stops it.
TEST(FirstTelescope, OneClickOfTheMovingPanelStartsTheMoveAndTheNextStopsIt)
{
    SFirstTelescope telescope;
    telescope.Start();
    telescope.m_Game->InitializeGame();
    telescope.m_Game->InitializeGame();
    telescope.m_Panel->FireClickEvents(CLICK_LEFT, vec2{50.0f, 730.0f});
    EXPECT_TRUE(telescope.m_Game->IsMoving());
    telescope.m_Panel->FireClickEvents(CLICK_LEFT, vec2{50.0f, 730.0f});
    EXPECT_FALSE(telescope.m_Game->IsMoving());
}

// A tap away from the crosshair moves the panorama the measured distance towards the centre and stops.
TEST(FirstTelescope, ATapAwayFromTheCrosshairTravelsItsDistanceAndStops)
{
    SFirstTelescope telescope;
    telescope.Start();
    telescope.PointerAt(vec2{512.0f, 384.0f});
    SEventCallInfo info;
    telescope.m_Game->OnMovePanelTap(info, vec2{762.0f, 384.0f}); // 250 to the right
    EXPECT_TRUE(telescope.m_Game->IsTapMove());
    telescope.Frames(10); // 25 an update: 250
    EXPECT_TRUE(telescope.m_Game->IsMoving()) << "exactly the distance travelled does not end it";
    telescope.Frames(1);
    EXPECT_FALSE(telescope.m_Game->IsMoving());
    EXPECT_FALSE(telescope.m_Game->IsTapMove());
    EXPECT_NEAR(telescope.PanoramaAt().x, SFirstTelescope::kCentred.x - 275.0f, 1e-3f);
}

// The first start shows the focused level at full alpha and hides the others at once; switching to the
// focused level only logs and clicks; middle to far fades the middle out after 0.3 s, hides close at once
// and fades far in.
TEST(FirstTelescope, ZoomLevelsShowTheFocusedGroupAndFadeBetweenLevels)
{
    SFirstTelescope telescope;
    telescope.Start();
    EXPECT_TRUE(telescope.m_Groups[1]->IsVisible());
    EXPECT_FLOAT_EQ(telescope.m_Groups[1]->GetColor().a, 1.0f);
    for (int hidden : {0, 2})
    {
        EXPECT_FALSE(telescope.m_Groups[hidden]->IsVisible());
        EXPECT_FALSE(telescope.m_Clips[hidden]->IsVisible());
        EXPECT_FLOAT_EQ(telescope.m_Groups[hidden]->GetColor().a, 0.0f);
    }
    CCapturedLog log;
    telescope.m_Game->SwitchToMiddleView();
    EXPECT_TRUE(log.HasLine("Switching to view 1"));
    EXPECT_EQ(JournalLines("play click").size(), 1u);
    EXPECT_TRUE(telescope.m_Groups[1]->IsVisible());

    telescope.m_Game->SwitchToFarView();
    EXPECT_EQ(telescope.m_Game->GetCurrentFocus(), 2u);
    telescope.Frames(4); // 0.2 s: the fade out waits
    EXPECT_FLOAT_EQ(telescope.m_Groups[1]->GetColor().a, 1.0f);
    EXPECT_TRUE(telescope.m_Groups[2]->IsVisible());
    EXPECT_GT(telescope.m_Groups[2]->GetColor().a, 0.0f);
    EXPECT_LT(telescope.m_Groups[2]->GetColor().a, 1.0f);
    telescope.Frames(16);
    EXPECT_NEAR(telescope.m_Groups[1]->GetColor().a, 0.0f, 1e-3f);
    EXPECT_NEAR(telescope.m_Groups[2]->GetColor().a, 1.0f, 1e-3f);
    EXPECT_FALSE(telescope.m_Groups[0]->IsVisible());
}
} // namespace Tovra::Test
