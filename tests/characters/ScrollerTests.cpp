// The scene scroller: a 2048-wide scene content under the default zooming rectangle, registered for drags
// when its location is entered. It stays still until a glide is asked, lands exactly on its home, follows
// drags scaled by its multiplier (or ignores them), and raises "OnScrollFinished" once for each request that
// armed it, never for a drag's release. The centring action runs its follow-up list when the glide ends.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/Source/GameObjects/CSceneScroller.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
const auto* const g_ScrollerEnvironment = AddGameEnvironment();

std::string ScrollRef(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

SGestureEventInfo Drag(const vec2& position)
{
    SGestureEventInfo gesture;
    gesture.device = GESTURE_DEVICE_MOUSE;
    gesture.type = GESTURE_DRAG;
    gesture.position = position;
    return gesture;
}

// The in-game menu is up while menuShown is set.
class CMenuProject : public CSoundJournalProject
{
public:
    bool IsInGameMenuShown() const override { return menuShown; }
    bool menuShown = false;
};

class ScrollerTest : public CControlsFixture
{
protected:
    void SetUp() override
    {
        CControlsFixture::SetUp();
        m_Input = IInput::Create();
        m_Source = std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE | INPUT_DEVICE_TOUCH);
        m_Input->SetLowLevelSource(m_Source);
        m_InputScope.emplace(SceneServices().m_HierarchyInput, m_Input);
    }
    void TearDown() override
    {
        m_InputScope.reset();
        m_Input->SetLowLevelSource(nullptr);
        CControlsFixture::TearDown();
    }
    // The scroller (40) with a bell (41) inside it and the centring action (50) on the bell.
    void LoadScroller(const std::string& more = "", const std::string& action = "")
    {
        LoadControls(Object("Scroller", "CSceneScroller", 40, Size(2048, 768) + more,
                            Object("Bell", "CWidget", 41, Size(20, 20))) +
                     Object("Centre", "CSetSceneScrollerAction", 50,
                            Prop("Target Scroller", ScrollRef(40)) + Prop("Target Widget", ScrollRef(41)) + action,
                            Object("On Finished Actions_heard", "CControlsActionRecorder", 51, "")));
        scroller = Find<CSceneScroller>("Scroller");
        screen = scroller->GetScreenSize();
        // Half a screen below the top, so centring it needs no vertical move.
        Find<CWidget>("Bell")->SetPositionAbsolute(vec2{1500.0f, screen.y * 0.5f});
        scroller->EnterLocation();
    }
    void Seconds(float seconds)
    {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i)
            Frame();
    }
    float X() { return scroller->GetPositionAbsolute().x; }
    int Finishes() { return static_cast<int>(JournalWith("action On Finished Actions").size()); }
    void DragBy(float dx)
    {
        SGestureEventInfo gesture = Drag(vec2{500.0f, 300.0f});
        scroller->OnInputGestureStart(nullptr, &gesture);
        gesture.position.x += dx;
        scroller->OnInputGestureUpdate(nullptr, &gesture);
        scroller->OnInputGestureEnd(nullptr, &gesture);
    }
    CWidgetsInputManager& Manager() { return static_cast<CWidgetsInputManager&>(*m_Input->GetWidgetsInputManager()); }

    std::shared_ptr<CSceneScroller> scroller;
    vec2 screen;
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> m_InputScope;
};
} // namespace

TEST_F(ScrollerTest, ItStaysStillUntilAGlideIsAskedAndThenLandsOnHome)
{
    LoadScroller();
    ASSERT_TRUE(scroller->IsRegistered());
    EXPECT_TRUE(Manager().IsListener(scroller.get()));
    scroller->SetPositionAbsolute(vec2{-300.0f, 0.0f});
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(X(), -300.0f);

    ASSERT_TRUE(Find<CActionLogic>("Centre")->FireAction());
    const vec2 home = scroller->GetHomePosition();
    // The bell moved with the scroller: its place in the scene content is what is centred.
    EXPECT_FLOAT_EQ(home.x, -1500.0f + screen.x * 0.5f);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(X(), home.x);
    EXPECT_FLOAT_EQ(scroller->GetPositionAbsolute().y, 0.0f);
    EXPECT_EQ(Finishes(), 1);
    // Once per armed request: a second firing, a second finish.
    ASSERT_TRUE(Find<CActionLogic>("Centre")->FireAction());
    Seconds(0.5f);
    EXPECT_EQ(Finishes(), 2);
}

TEST_F(ScrollerTest, ADragFollowsThePointerAndItsReleaseGlidesBackWithoutAFinish)
{
    LoadScroller();
    // The finish event itself, heard through a journal function of no arguments.
    ASSERT_TRUE(scroller->ConnectTriggerTo("OnScrollFinished", journal.get(), "OnButtonToggled"));
    const rect area = DynamicCast<CBaseScene2D>(scroller->GetScene())->GetZoomArea().m_Rect;
    scroller->SetPositionAbsolute(vec2{-500.0f, 0.0f});
    SGestureEventInfo gesture = Drag(vec2{500.0f, 300.0f});
    scroller->OnInputGestureStart(nullptr, &gesture);
    ASSERT_TRUE(scroller->IsDragging());
    gesture.position.x -= 100.0f;
    scroller->OnInputGestureUpdate(nullptr, &gesture);
    EXPECT_NEAR(X(), -500.0f - 100.0f * (area.right - area.left) * 2.0f / 2048.0f, 1e-3f);
    // Held while dragging: updates do not pull it home.
    Seconds(0.5f);
    EXPECT_NEAR(X(), -500.0f - 100.0f * (area.right - area.left) * 2.0f / 2048.0f, 1e-3f);
    scroller->OnInputGestureEnd(nullptr, &gesture);
    EXPECT_FALSE(scroller->IsDragging());
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(X(), -500.0f);
    EXPECT_TRUE(JournalWith("event OnButtonToggled").empty());

    // A later drag goes back to where the first began, not to where it was left.
    scroller->SetPositionAbsolute(vec2{-700.0f, 0.0f});
    DragBy(-50.0f);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(X(), -500.0f);
    EXPECT_TRUE(JournalWith("event OnButtonToggled").empty());
}

TEST_F(ScrollerTest, TheMultiplierScalesDragsAndNearZeroIgnoresThem)
{
    const struct
    {
        const char* m_Multiplier;
        bool m_Follows;
        float m_Factor;
    } cases[] = {{"0.001", false, 0.0f}, {"-0.001", false, 0.0f}, {"0", false, 0.0f},
                 {"0.5", true, 0.5f},    {"-1", true, -1.0f},      {"2", true, 2.0f}};
    for (const auto& entry : cases)
    {
        LoadScroller(Prop("Scroll Range Multiplier", entry.m_Multiplier));
        const rect area = DynamicCast<CBaseScene2D>(scroller->GetScene())->GetZoomArea().m_Rect;
        scroller->SetPositionAbsolute(vec2{-500.0f, 0.0f});
        SGestureEventInfo gesture = Drag(vec2{500.0f, 300.0f});
        scroller->OnInputGestureStart(nullptr, &gesture);
        EXPECT_EQ(scroller->IsDragging(), entry.m_Follows) << entry.m_Multiplier;
        gesture.position.x -= 40.0f;
        scroller->OnInputGestureUpdate(nullptr, &gesture);
        EXPECT_NEAR(X(), -500.0f - 40.0f * (area.right - area.left) * entry.m_Factor / 2048.0f, 1e-3f)
            << entry.m_Multiplier;
    }
}

// A zooming rectangle without width or height gives no scale to keep the content on the screen: the step is
// skipped and the scroller stays where it was, never at a position that is no number.
TEST_F(ScrollerTest, AStepInAnAreaWithoutSizeOrOfNoNumberIsSkipped)
{
    LoadScroller();
    const float nan = std::nanf("");
    const struct
    {
        rect m_Area;
        vec2 m_Step;
        const char* m_What;
    } cases[] = {{rect{0.0f, 0.0f, 0.0f, 768.0f}, vec2{-40.0f, 0.0f}, "no width"},
                 {rect{0.0f, 0.0f, 1024.0f, 0.0f}, vec2{-40.0f, 0.0f}, "no height"},
                 {rect{0.0f, 0.0f, 1024.0f, 768.0f}, vec2{nan, 0.0f}, "a step of no number"}};
    for (const auto& entry : cases)
    {
        scroller->SetPositionAbsolute(vec2{-500.0f, 0.0f});
        EXPECT_FALSE(scroller->ScrollBy(entry.m_Step, entry.m_Area)) << entry.m_What;
        EXPECT_FLOAT_EQ(X(), -500.0f) << entry.m_What;
        EXPECT_TRUE(std::isfinite(scroller->GetPositionAbsolute().y)) << entry.m_What;
    }
    // A sound area moves it; the answer says whether the step was less than a unit.
    EXPECT_FALSE(scroller->ScrollBy(vec2{-40.0f, 0.0f}, rect{0.0f, 0.0f, 1024.0f, 768.0f}));
    EXPECT_FLOAT_EQ(X(), -540.0f);
}

TEST_F(ScrollerTest, DragsAreIgnoredWhileTheInGameMenuIsUp)
{
    auto menu = std::make_shared<CMenuProject>();
    project = menu;
    LoadScroller();
    menu->menuShown = true;
    SGestureEventInfo gesture = Drag(vec2{500.0f, 300.0f});
    scroller->OnInputGestureStart(nullptr, &gesture);
    EXPECT_FALSE(scroller->IsDragging());
    menu->menuShown = false;
    scroller->OnInputGestureStart(nullptr, &gesture);
    EXPECT_TRUE(scroller->IsDragging());
    // Only drags: another gesture kind starts nothing.
    scroller->OnInputGestureEnd(nullptr, &gesture);
    gesture.type = GESTURE_TAP;
    scroller->OnInputGestureStart(nullptr, &gesture);
    EXPECT_FALSE(scroller->IsDragging());
}

TEST_F(ScrollerTest, DragsOverTheInventoryOrOnTheHudsSceneAreIgnored)
{
    // The HUD's logic and an inventory bar along the bottom, both in the scroller's own scene here: a drag
    // that starts on one of that scene's widgets counts as one on the HUD.
    LoadControls(Object("Scroller", "CSceneScroller", 40, Size(2048, 768),
                        Object("Bell", "CWidget", 41, Size(20, 20))) +
                 Object("Hud", "CHUD", 42, Size(0, 0)) +
                 Object("Inventory", "CInventory", 43, Size(1024, 100) + Prop("Transformation.Position", "0:668")));
    scroller = Find<CSceneScroller>("Scroller");
    scroller->EnterLocation();
    ASSERT_TRUE(scroller->IsRegistered());
    SGestureEventInfo gesture = Drag(vec2{500.0f, 700.0f});
    scroller->OnInputGestureStart(nullptr, &gesture);
    EXPECT_FALSE(scroller->IsDragging()) << "over the inventory";
    gesture.position.y = 300.0f;
    scroller->OnInputGestureStart(Find<CWidget>("Bell"), &gesture);
    EXPECT_FALSE(scroller->IsDragging()) << "on the HUD's scene";
    scroller->OnInputGestureStart(nullptr, &gesture);
    EXPECT_TRUE(scroller->IsDragging());
}

TEST_F(ScrollerTest, KeepingTheTargetCentredStillRunsTheFinishedActions)
{
    LoadScroller("", Prop("AutoScrolling", "1"));
    scroller->SetPositionAbsolute(vec2{-300.0f, 0.0f});
    ASSERT_TRUE(Find<CActionLogic>("Centre")->FireAction());
    Seconds(3.0f);
    EXPECT_EQ(Finishes(), 1);
    // Switched off again by the action's other value; drags are refused while input is off.
    LoadScroller("", Prop("AutoScrolling", "2") + Prop("Disable Scrolling", "1"));
    ASSERT_TRUE(Find<CActionLogic>("Centre")->FireAction());
    EXPECT_FALSE(scroller->IsRegistered());
    EXPECT_FALSE(Manager().IsListener(scroller.get()));
    SGestureEventInfo gesture = Drag(vec2{500.0f, 300.0f});
    scroller->OnInputGestureStart(nullptr, &gesture);
    EXPECT_FALSE(scroller->IsDragging());
    Seconds(3.0f);
    EXPECT_EQ(Finishes(), 1);
}

TEST_F(ScrollerTest, AScrollerWithoutSizeSkipsDragStepsAndAReportLoadNeverMoves)
{
    LoadScroller(Size(0, 0));
    scroller->SetPositionAbsolute(vec2{-300.0f, 0.0f});
    DragBy(-100.0f);
    EXPECT_FLOAT_EQ(X(), -300.0f);
    Seconds(2.0f);
    EXPECT_TRUE(std::isfinite(X()));
    EXPECT_TRUE(std::isfinite(scroller->GetPositionAbsolute().y));
    // Without a target the home stays where it was.
    scroller->StartAutocenter(false);
    EXPECT_FLOAT_EQ(scroller->GetHomePosition().x, -300.0f);

    LoadControls(Object("Scroller", "CSceneScroller", 40, Size(2048, 768)), true);
    scroller = Find<CSceneScroller>("Scroller");
    scroller->EnterLocation();
    EXPECT_FALSE(scroller->IsRegistered());
    scroller->SetPositionAbsolute(vec2{-300.0f, 0.0f});
    scroller->CenterOnPoint(true, vec2{0.0f, 0.0f});
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(X(), -300.0f);
}
} // namespace Tovra::Test
