// The tool box: slots stacked from the top with the box taking their height, the slide's duration (the
// share of visible slots, the way left to go), the handle's drag, release and click, a box turned a
// quarter, slots outside the box, the outside touch that closes an open box, the two actions and a box of
// no height that has no slide at all.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/Source/GameObjects/Actions/CToolBoxActions.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CWidgetsInputManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Widgets/CDragWidget.h"
#include "core/Source/Widgets/CToolBox.h"
#include "platform/Source/Host/LowLevelInput.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The initialiser is run for its effect; the pointer itself is not read again in this file.
const auto* const g_ToolBoxEnvironment = AddGameEnvironment();

// Builds the text form of an object reference. Its last field is the same number that the loaders
// pass to Object, so BoxRef(7) resolves to the handle created with number 7. Changing a number in
// one place breaks the link in the other.
std::string BoxRef(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

// std::to_string writes a float with six decimals, so At(100, 300) gives the value
// "100.000000:300.000000".
std::string At(float x, float y)
{
    return Prop("Transformation.Position", std::to_string(x) + ":" + std::to_string(y));
}

// Makes a gesture for calling the box's drag handlers directly. No pointer input is simulated, so
// only the position and the fields set here reach the box.
SDragGestureEventInfo HandleDrag(const vec2& position)
{
    SDragGestureEventInfo gesture;
    gesture.device = GESTURE_DEVICE_MOUSE;
    gesture.type = GESTURE_DRAG;
    gesture.position = position;
    return gesture;
}

// Gives each test its own input object, driven by a manual source, and puts it in the scene's
// hierarchy input service for the length of the test. Boxes are loaded from text afterwards, so
// they find this input when they start to listen for outside touches.
class ToolBoxTest : public CControlsFixture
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
        // Undone in the reverse order of SetUp: the scene first gets rid of the test's input, then
        // the input lets go of its source, and the base fixture is torn down last.
        m_InputScope.reset();
        m_Input->SetLowLevelSource(nullptr);
        CControlsFixture::TearDown();
    }

    // A drawer 200 wide at (100, 300) with three slots 50 high (those after the visible count hidden), a
    // grip as the handle's root and a handle beside the box.
    std::shared_ptr<CToolBox> LoadDrawer(int visibleSlots, const std::string& extra = {})
    {
        std::string slots;
        for (int i = 0; i < 3; ++i)
        {
            // The slots get numbers 3 to 5, matching the references in Slot Roots below. All are
            // placed at 0:0, so any stacking seen later was done by the box.
            slots += Object("Slot" + std::to_string(i), "CWidget", 3 + i,
                            Size(200, 50) + At(0, 0) +
                                (i < visibleSlots ? std::string() : Prop("|General|Graphics.Visible", "0")));
        }
        // The handle is appended after the drawer and is not its child, so it moves with the box
        // only because the box carries it. Its position is the one it has while the box is shown;
        // loading moves the box to its hidden place.
        LoadControls(Object("Drawer", "CToolBox", 2,
                            Size(200, 100) + At(100, 300) +
                                Prop("Slot Roots", BoxRef(3) + "|" + BoxRef(4) + "|" + BoxRef(5)) +
                                Prop("Drag Widget", BoxRef(7)) + Prop("Drag Widget Root", BoxRef(6)) + extra,
                            slots + Object("Grip", "CHierarchyObject2D", 6, Size(200, 20))) +
                     Object("Handle", "CDragWidget", 7, Size(40, 20) + At(180, 360)));
        return Watched();
    }

    // A drawer 200 x 100 at (100, 300) without slots, turned by the rotation.
    std::shared_ptr<CToolBox> LoadPlainDrawer(const std::string& extra = {}, float height = 100.0f)
    {
        // With no Slot Roots the height stays as given and the slide times are not shortened, so a
        // pull of 50 on a height of 100 is simply a ratio of 0.5.
        LoadControls(Object("Drawer", "CToolBox", 2,
                            Size(200, height) + At(100, 300) + Prop("Drag Widget", BoxRef(7)) + extra) +
                     Object("Handle", "CDragWidget", 7, Size(40, 20) + At(180, 410)));
        return Watched();
    }

    // Starts listening only after the load, so the journal holds no event fired while loading. A
    // null box is passed on for the test's own ASSERT_NE to report.
    std::shared_ptr<CToolBox> Watched()
    {
        auto box = Find<CToolBox>("Drawer");
        if (box)
        {
            Hear(box, "OnToolBoxShow");
            Hear(box, "OnToolBoxHide");
        }
        return box;
    }

    void Run(float seconds)
    {
        // Rounds to whole frames of 1/60 s, so 0.1 s is 6 frames. Truncating could lose a frame
        // when the float product lands just under a whole number.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 0; i < frames; ++i)
            Frame(1.0f / 60.0f);
    }

    // Drags the handle by the distance: start, one update, and the release (or not).
    void DragHandleBy(CToolBox& box, const vec2& distance, bool release)
    {
        // The starting point is arbitrary, as the handlers are called directly; what matters is
        // the difference between it and the second position.
        SDragGestureEventInfo gesture = HandleDrag({200.0f, 370.0f});
        box.OnWidgetDragStart(&gesture);
        gesture.position = vec2{200.0f + distance.x, 370.0f + distance.y};
        // A release is sent without an update before it, so the box must take the distance from
        // the end event itself.
        if (release)
            box.OnWidgetDragEnd(&gesture);
        else
            box.OnWidgetDragUpdate(&gesture);
    }

    CWidgetsInputManager& Manager()
    {
        // The cast is unchecked and relies on the manager made by IInput::Create being of this
        // class. It is needed to ask IsListener.
        return static_cast<CWidgetsInputManager&>(*m_Input->GetWidgetsInputManager());
    }

    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<CManualInputSource> m_Source;
    // Optional so that the replacement starts in SetUp and ends in TearDown, and does not last
    // until the fixture is destroyed.
    std::optional<CSceneServiceScope<std::shared_ptr<IHierarchyInput>>> m_InputScope;
};
} // namespace

// ---- Loading and slots -----------------------------------------------------------------------------------

TEST_F(ToolBoxTest, LoadedDrawerStacksItsVisibleSlotsAndStartsHiddenAboveItsShownPlace)
{
    auto box = LoadDrawer(2);
    ASSERT_NE(box, nullptr);
    // Two visible slots of 50 make a height of 100. The hidden place lies one height above the
    // shown one, at 300 - 100 = 200, and the box stands there after loading.
    EXPECT_FLOAT_EQ(box->GetHeight(), 100.0f);
    EXPECT_FLOAT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_EQ(box->GetShownPosition(), (vec2{100.0f, 300.0f}));
    EXPECT_EQ(box->GetHiddenPosition(), (vec2{100.0f, 200.0f}));
    EXPECT_EQ(box->GetPosition(), (vec2{100.0f, 200.0f}));
    // Slots from the top edge, the grip below the last visible one.
    EXPECT_FLOAT_EQ(Find<CWidget>("Slot0")->GetPositionAbsolute().y, 200.0f);
    // The second slot follows at 200 + 50, and the grip at 200 + 100. The hidden third slot takes
    // no room, otherwise the grip would stand at 350.
    EXPECT_FLOAT_EQ(Find<CWidget>("Slot1")->GetPositionAbsolute().y, 250.0f);
    EXPECT_FLOAT_EQ(Find<CHierarchyObject2D>("Grip")->GetPositionAbsolute().y, 300.0f);
    EXPECT_FLOAT_EQ(box->GetSpeedFactor(), 2.0f / 3.0f);
    EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_NONE) << "loading never opens the box";
}

TEST_F(ToolBoxTest, OneOfThreeSlotsVisibleOpensInAThirdOfTheShowTime)
{
    auto box = LoadDrawer(1);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->ShowToolBox(false, false));
    // A full show takes 0.5 s, scaled by the share of visible slots: 0.5 * 1/3 is about 0.167 s.
    // The first run of 6 frames ends on the way, the second brings the total to 0.2 s and past the
    // end.
    EXPECT_NEAR(box->GetSlideDuration(), 0.5f / 3.0f, 1e-6f);
    Run(0.1f);
    EXPECT_GT(box->GetShowRatio(), 0.0f);
    EXPECT_LT(box->GetShowRatio(), 1.0f);
    EXPECT_TRUE(JournalWith("action OnToolBoxShow").empty());
    Run(0.1f);
    EXPECT_FLOAT_EQ(box->GetShowRatio(), 1.0f);
    EXPECT_EQ(box->GetPosition(), (vec2{100.0f, 300.0f}));
    // The show event belongs to the arrival: none was heard halfway, and exactly one is heard now.
    EXPECT_EQ(JournalWith("action OnToolBoxShow").size(), 1u);
    // The handle rides along with the box.
    EXPECT_FLOAT_EQ(Find<CDragWidget>("Handle")->GetPositionAbsolute().y, 360.0f);
}

TEST_F(ToolBoxTest, ShowingASlotOpensTheBoxAndHidingOneWhileHiddenShortensItAndKeepsTheShownPlace)
{
    auto box = LoadDrawer(2);
    ASSERT_NE(box, nullptr);
    // One slot of 50 remains. The shown place must not move, so the hidden one comes down to 300 -
    // 50 = 250, and the box reports its hidden state again without any slide.
    Find<CWidget>("Slot1")->Hide();
    EXPECT_EQ(JournalWith("action OnToolBoxHide").size(), 1u);
    EXPECT_FLOAT_EQ(box->GetHeight(), 50.0f);
    EXPECT_EQ(box->GetShownPosition(), (vec2{100.0f, 300.0f}));
    EXPECT_EQ(box->GetHiddenPosition(), (vec2{100.0f, 250.0f}));
    EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_NONE);
    Find<CWidget>("Slot2")->Show();
    EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_SHOWING) << "a slot more opens the box";
    EXPECT_FLOAT_EQ(box->GetHeight(), 100.0f);
    EXPECT_EQ(box->GetShownPosition(), (vec2{100.0f, 300.0f}));
}

TEST_F(ToolBoxTest, SlotOutsideTheBoxIsReportedAndStillHeard)
{
    // The capture has to begin before the load, because the report is written while the box loads.
    CCapturedLog log;
    // Both objects are listed as slots, but only the first is a child of the drawer. The number in
    // the log line is the index in Slot Roots, so "Slot 1" means the object with number 4.
    LoadControls(Object("Drawer", "CToolBox", 2,
                        Size(200, 100) + At(100, 300) + Prop("Slot Roots", BoxRef(3) + "|" + BoxRef(4)),
                        Object("Inside", "CWidget", 3, Size(200, 50))) +
                 Object("Outside", "CWidget", 4, Size(200, 50) + Prop("|General|Graphics.Visible", "0")));
    auto box = Find<CToolBox>("Drawer");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(log.CountLine("ToolBox Slot 1 is not child of " + box->GetPath()), 1);
    EXPECT_EQ(log.CountLine("ToolBox Slot 0 is not child of " + box->GetPath()), 0);
    Find<CWidget>("Outside")->Show();
    EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_SHOWING);
}

// ---- The handle ------------------------------------------------------------------------------------------

TEST_F(ToolBoxTest, ReleaseSettlesAtTheNearerEndAndExactlyHalfCloses)
{
    const struct
    {
        // Pixels pulled from the hidden place; over the height of 100 they give the ratio. A close
        // takes 1.5 s times the ratio, a show 0.5 s times the rest. A pull of 60 leaves 0.4, so
        // 0.2 s; a pull of 20 closes in 0.3 s. A pull of 500 is held at the full ratio and leaves
        // nothing to slide.
        float pulled;
        uint8_t slide;
        float duration;
    } cases[] = {
        {50.0f, CToolBox::SLIDE_HIDING, 0.5f * 1.5f},
        {60.0f, CToolBox::SLIDE_SHOWING, 0.4f * 0.5f},
        {20.0f, CToolBox::SLIDE_HIDING, 0.2f * 1.5f},
        {500.0f, CToolBox::SLIDE_NONE, 0.0f},
    };
    // The row of 500 has to stay last, since the checks after the loop look at the drawer it
    // loaded. The earlier rows run no frames, so their slides never arrive and add no show event
    // to the journal.
    for (const auto& row : cases)
    {
        auto box = LoadPlainDrawer();
        ASSERT_NE(box, nullptr);
        DragHandleBy(*box, {0.0f, row.pulled}, true);
        EXPECT_EQ(box->GetSlide(), row.slide) << row.pulled;
        EXPECT_NEAR(box->GetSlideDuration(), row.duration, 1e-5f) << row.pulled;
    }
    // Pulled beyond the shown place it is fully shown and says so at once.
    EXPECT_FLOAT_EQ(Find<CToolBox>("Drawer")->GetShowRatio(), 1.0f);
    EXPECT_EQ(JournalWith("action OnToolBoxShow").size(), 1u);
}

TEST_F(ToolBoxTest, ClickOnTheHandleGoesToTheFartherEnd)
{
    const struct
    {
        float pulled;
        uint8_t slide;
        float duration;
    } cases[] = {{70.0f, CToolBox::SLIDE_HIDING, 1.05f}, {30.0f, CToolBox::SLIDE_SHOWING, 0.35f}};
    for (const auto& row : cases)
    {
        auto box = LoadPlainDrawer();
        ASSERT_NE(box, nullptr);
        // The drag is left without its release, because a release would start a slide of its own
        // before the click.
        DragHandleBy(*box, {0.0f, row.pulled}, false);
        EXPECT_NEAR(box->GetShowRatio(), row.pulled / 100.0f, 1e-5f);
        box->OnWidgetClick(vec2{0.0f, 0.0f});
        EXPECT_EQ(box->GetSlide(), row.slide) << row.pulled;
        EXPECT_NEAR(box->GetSlideDuration(), row.duration, 1e-5f) << row.pulled;
        // The extra 0.05 s is three frames, enough to pass the end in spite of rounding in the
        // step sum.
        Run(row.duration + 0.05f);
        EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_NONE);
        EXPECT_FLOAT_EQ(box->GetShowRatio(), row.slide == CToolBox::SLIDE_HIDING ? 0.0f : 1.0f);
    }
}

TEST_F(ToolBoxTest, HandleClickThroughItsTriggerOpensTheBox)
{
    auto box = LoadPlainDrawer();
    ASSERT_NE(box, nullptr);
    auto handle = Find<CDragWidget>("Handle");
    // Goes through the handle's own click events and not through OnWidgetClick, so it also proves
    // that loading connected the box to its handle.
    handle->FireClickEvents(CLICK_LEFT, handle->GetPositionAbsolute());
    EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_SHOWING);
}

TEST_F(ToolBoxTest, QuarterTurnedBoxSlidesSideways)
{
    // A quarter turn in radians. The box slides along its own vertical axis, which now lies along
    // x, so the two places differ by the height of 100 in x and not in y. The side is left open by
    // the absolute value.
    auto box = LoadPlainDrawer(Prop("Transformation.Rotation", "1.5707964"));
    ASSERT_NE(box, nullptr);
    const vec2 shown = box->GetShownPosition();
    const vec2 hidden = box->GetHiddenPosition();
    EXPECT_NEAR(shown.y, hidden.y, 1e-3f);
    EXPECT_NEAR(std::fabs(shown.x - hidden.x), 100.0f, 1e-3f);
    box->ShowToolBox(true, false);
    EXPECT_NEAR(box->GetPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(box->GetPosition().y, 300.0f, 1e-3f);
}

TEST_F(ToolBoxTest, BoxWithoutHeightKeepsRatioZeroAndStaysPut)
{
    // With a height of 0 the shown and hidden places coincide and a ratio of distance over height
    // would divide by zero. The drag and the timed show must both leave the ratio at 0.
    auto box = LoadPlainDrawer({}, 0.0f);
    ASSERT_NE(box, nullptr);
    const vec2 place = box->GetPosition();
    DragHandleBy(*box, {0.0f, 40.0f}, false);
    EXPECT_FLOAT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_EQ(box->GetPosition(), place);
    box->ShowToolBox(false, false);
    Run(1.0f);
    EXPECT_FLOAT_EQ(box->GetShowRatio(), 0.0f);
    // Equality with the earlier place would also hold for two equal infinities, so finiteness is
    // checked on its own.
    EXPECT_TRUE(std::isfinite(box->GetPosition().x) && std::isfinite(box->GetPosition().y));
    EXPECT_EQ(box->GetPosition(), place);
}

// ---- Outside touches -------------------------------------------------------------------------------------

TEST_F(ToolBoxTest, FirstTouchOutsideTheOpenBoxClosesItAndTouchesInsideDoNot)
{
    auto box = LoadDrawer(2);
    ASSERT_NE(box, nullptr);
    // Jumps open, since the first argument asks for no slide. Listening for outside touches is on
    // at once.
    box->ShowToolBox(true, false);
    ASSERT_TRUE(box->IsListening());
    EXPECT_TRUE(Manager().IsListener(box.get()));
    SGestureEventInfo touch;
    touch.type = GESTURE_FIRST_TOUCH;
    touch.device = GESTURE_DEVICE_TOUCH;
    // On the box, on the handle, or on a widget of a slot: it stays open.
    for (const vec2 point : {vec2{150.0f, 320.0f}, vec2{190.0f, 365.0f}})
    {
        touch.position = point;
        box->OnInputGestureRecognized(nullptr, &touch);
        EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_NONE);
    }
    // The point is far outside, but the touched widget belongs to a slot, and that alone keeps the
    // box open. The same point without a widget closes it below.
    touch.position = vec2{900.0f, 900.0f};
    box->OnInputGestureRecognized(Find<CWidget>("Slot0"), &touch);
    EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_NONE);
    // Anywhere else: a timed close and no more listening.
    box->OnInputGestureRecognized(nullptr, &touch);
    EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_HIDING);
    // A full close of 1.5 s times the 2/3 of visible slots gives 1 s. Listening stops as the close
    // starts, not when it arrives, so a second touch finds no listener.
    EXPECT_NEAR(box->GetSlideDuration(), 1.5f * 2.0f / 3.0f, 1e-5f);
    EXPECT_FALSE(box->IsListening());
    EXPECT_FALSE(Manager().IsListener(box.get()));
}

// ---- Actions ---------------------------------------------------------------------------------------------

TEST_F(ToolBoxTest, ActionsSlideOrJumpAndOnlyAJumpRepeatsTheArrival)
{
    auto box = LoadPlainDrawer();
    ASSERT_NE(box, nullptr);
    auto show = hierarchy->CreateObject<CShowToolBoxAction>("Show", nullptr);
    auto hide = hierarchy->CreateObject<CHideToolBoxAction>("Hide", nullptr);
    ASSERT_TRUE(show && hide);
    EXPECT_FALSE(show->FireAction()) << "no target";
    // The second argument chooses a jump; false means a timed slide, which needs the 0.6 s below
    // to pass its 0.5 s.
    show->SetTarget(box, false);
    EXPECT_TRUE(show->FireAction());
    EXPECT_EQ(box->GetSlide(), CToolBox::SLIDE_SHOWING);
    Run(0.6f);
    EXPECT_EQ(JournalWith("action OnToolBoxShow").size(), 1u);
    // FireAction returns true even when there is nothing left to do; false was returned above only
    // for the missing target.
    EXPECT_TRUE(show->FireAction());
    EXPECT_EQ(JournalWith("action OnToolBoxShow").size(), 1u) << "already shown: nothing fires";
    show->SetTarget(box, true);
    EXPECT_TRUE(show->FireAction());
    EXPECT_EQ(JournalWith("action OnToolBoxShow").size(), 2u);
    // The first jump closes the open box and reports once. The second finds it hidden and reports
    // again, which makes two.
    hide->SetTarget(box, true);
    EXPECT_TRUE(hide->FireAction());
    EXPECT_FLOAT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_TRUE(hide->FireAction());
    EXPECT_EQ(JournalWith("action OnToolBoxHide").size(), 2u)
        << "an instant hide of a hidden box still reports";
}
} // namespace Tovra::Test
