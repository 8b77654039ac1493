// The scroll bar (arrows, track clicks, drags on and off the slider, the range setters, an empty range),
// the scroll image (paging, wrapping, the dot row), the drag widget's lit state and the progress bars
// (clamping, "OnDone", the bar's layout and texture window, the scenario shown at the value's time).
#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Widgets/CDragWidget.h"
#include "core/Source/Widgets/CProgressBar.h"
#include "core/Source/Widgets/CProgressScenario.h"
#include "core/Source/Widgets/CScrollBar.h"
#include "core/Source/Widgets/CScrollImage.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The initialiser runs during static initialisation, so the game environment is requested before
// the tests below start. The pointer is not read again; it exists to make the call happen.
const auto* const g_ValueEnvironment = AddGameEnvironment();

// Journals the fields it hears of, in order.
class CScrollBarFieldOrder : public CScrollBar
{
    TV_RTTI_CLASS(CScrollBarFieldOrder, CScrollBar)

public:
    // Puts an entry into the same journal the event watchers write to, so a test can compare the
    // order of field writes as one list of strings.
    void OnPropertyChange(const CClassField* field) override
    {
        // The base class goes first, so a notification it raises while handling this one is
        // journalled ahead of it.
        CScrollBar::OnPropertyChange(field);
        // A null field still reaches the base class but leaves no entry, as there is no name to
        // write.
        if (field != nullptr)
            ControlsJournal().push_back("field " + std::string(field->GetName()));
    }
};
TV_RTTI_IMPLEMENT(CScrollBarFieldOrder, 0)
bool CScrollBarFieldOrder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

class ValueWidgetTest : public CControlsFixture
{
protected:
    // Loads a fresh bar and starts journalling its two value events. The extra properties follow
    // the defaults, which is how the empty-range test gives its own height after Size(17, 100).
    // The result is null when the bar did not load, so callers assert on it before use.
    std::shared_ptr<CScrollBar> LoadBar(const std::string& extra = {})
    {
        // A vertical bar 17 x 100: arrows and slider 17 each, a track of 49.
        LoadControls(Object("Bar", "CScrollBar", 2, Size(17, 100) + Prop("Sound on drag end", "") + extra));
        auto bar = Find<CScrollBar>("Bar");
        // Watching begins after the load, so the journal holds what the test does to the bar and
        // not what loading its properties did.
        if (bar)
            Watch(*bar, {"On change value", "ValueSteady"});
        return bar;
    }
};
} // namespace

// ---- Scroll bar ------------------------------------------------------------------------------------------

TEST_F(ValueWidgetTest, ScrollBarClicksStepOnTheArrowsAndJumpOnTheTrack)
{
    const struct
    {
        float startValue;
        // On this bar the top arrow covers 0 to 17, the track 17 to 83 and the bottom arrow 83 to
        // 100. The last row's point is 50: less the arrow's 17 and half a slider, 8.5, that leaves
        // 24.5 of the 49 the slider can travel, hence 0.5.
        float y;
        // The rows set no step, so the default 0.1 applies: 0.5 goes to 0.4, while 0.95 would
        // reach 1.05 and is held at the maximum, 1.0.
        float value;
        int changes;
    } cases[] = {
        // The top arrow at the minimum: nothing moves, but the value still settles.
        {0.0f, 5.0f, 0.0f, 1},
        {0.5f, 5.0f, 0.4f, 1},
        {0.95f, 95.0f, 1.0f, 1},
        // The track: the slider's middle goes to the point.
        {0.0f, 17.0f + 8.5f + 24.5f, 0.5f, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "from " << c.startValue << " at " << c.y);
        const auto bar = LoadBar(Prop("Value", std::to_string(c.startValue)));
        ASSERT_NE(bar, nullptr);
        bar->FireClickEvents(CLICK_LEFT, {8.0f, c.y});
        EXPECT_NEAR(bar->GetValue(), c.value, 1e-5f);
        EXPECT_EQ(static_cast<int>(JournalWith("event On change value").size()), c.changes);
        // The steady event must be the last entry, so it has to follow the change event of the
        // same click.
        EXPECT_EQ(ControlsJournal().back(), "event ValueSteady");
    }
}

TEST_F(ValueWidgetTest, ScrollBarRightClickFiresTheClickButMovesNothing)
{
    const auto bar = LoadBar(Prop("Value", "0.5"));
    ASSERT_NE(bar, nullptr);
    // This adds to the two events LoadBar already watches. Comparing the whole journal below
    // therefore also shows that neither a change nor a steady event was fired.
    Watch(*bar, {"OnMouseClick"});
    // The point lies on the top arrow, where a left click would have stepped the value down to
    // 0.4.
    bar->FireClickEvents(CLICK_RIGHT, {8.0f, 5.0f});
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
    EXPECT_EQ(ControlsJournal(), std::vector<std::string>{"event OnMouseClick"});
}

TEST_F(ValueWidgetTest, ScrollBarDragMustStartOnTheSliderUnlessToldOtherwise)
{
    const struct
    {
        const char* ignore;
        // The value starts at its minimum, so the slider rests directly below the top arrow, and
        // 70 is on the track beneath it.
        float startY;
        bool moves;
    } cases[] = {
        {"0", 25.0f, true},   // on the slider (17 to 34)
        {"0", 70.0f, false},  // off it
        {"1", 70.0f, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.ignore << " " << c.startY);
        const auto bar = LoadBar(Prop("Ignore slider on drag", c.ignore));
        ASSERT_NE(bar, nullptr);
        SDragGestureEventInfo start = DragAt({8.0f, c.startY});
        bar->FireDragStart(start);
        // Far below the bar's height of 100, so an accepted drag asks for more than the range
        // allows.
        SDragGestureEventInfo update = DragAt({8.0f, 500.0f});
        bar->FireDragUpdate(update);
        bar->FireDragEnd(update);
        // Dragged past the end the value stops at the maximum.
        EXPECT_FLOAT_EQ(bar->GetValue(), c.moves ? 1.0f : 0.0f);
        // An accepted drag settles once over its update and end together; a refused one must not
        // report a settled value at all.
        EXPECT_EQ(JournalWith("event ValueSteady").size(), c.moves ? 1u : 0u);
        EXPECT_FLOAT_EQ(bar->GetPosition().y, 0.0f) << "the bar itself never follows the drag";
    }
}

TEST_F(ValueWidgetTest, ScrollBarRangeSetterWritesTheMinimumFirst)
{
    LoadControls("");
    const auto bar = hierarchy->CreateObject<CScrollBarFieldOrder>("Bar", hierarchy->GetRoot());
    ASSERT_NE(bar, nullptr);
    // Drops the fields journalled while the object was being created, leaving those of the setter
    // alone.
    ControlsJournal().clear();
    bar->SetRangeProperties(0.0f, 100.0f);
    EXPECT_EQ(ControlsJournal(), (std::vector<std::string>{"field Min Value", "field Max Value"}));
    // Writing the same range again must leave it as it is.
    bar->SetRangeProperties(0.0f, 100.0f);
    EXPECT_FLOAT_EQ(bar->GetMinValue(), 0.0f);
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 100.0f);
    // The new minimum lies above the old maximum. As the minimum is written first, the bar briefly
    // holds 200 to 100, and it must neither clamp nor refuse the 200 in that state.
    bar->SetRangeProperties(200.0f, 300.0f);
    EXPECT_FLOAT_EQ(bar->GetMinValue(), 200.0f);
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 300.0f);
    // The setters leave the layout pending; the empty-range test shows a frame clearing that
    // state.
    EXPECT_TRUE(bar->IsLayoutPending());
    bar->SetStepProperty(5.0f);
    EXPECT_FLOAT_EQ(bar->GetStep(), 5.0f);
}

TEST_F(ValueWidgetTest, ScrollBarWithAnEmptyRangeOrNoTrackStaysAtItsMinimum)
{
    const struct
    {
        // The two arrows and the slider take 3 x 17 = 51. A height of 51 leaves a track of 0 and a
        // height of 20 one of -31, while the first row has a normal track but a range of 3 to 3.
        // Each would upset a plain division by track length or range.
        const char* height;
        const char* minimum;
        const char* maximum;
    } cases[] = {{"100", "3", "3"}, {"51", "0", "1"}, {"20", "0", "1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.height << " " << c.minimum << " " << c.maximum);
        const auto bar = LoadBar(Prop("|General|Graphics.Height", c.height) + Prop("Min Value", c.minimum) +
                                 Prop("Max Value", c.maximum) + Prop("Value", c.minimum));
        ASSERT_NE(bar, nullptr);
        // Called directly instead of through a click, so the conversion from point to value is
        // reached whatever part of the bar the point falls on.
        bar->SetValueFromPoint(8.0f, 30.0f);
        EXPECT_FLOAT_EQ(bar->GetValue(), std::stof(c.minimum));
        Frame();
        // A division by an empty range or track would show up here as an infinity or a NaN.
        EXPECT_TRUE(std::isfinite(bar->SliderStart()));
        EXPECT_FALSE(bar->IsLayoutPending());
    }
}

TEST_F(ValueWidgetTest, ScrollBarBuiltWithoutDataShowsItsDefaultImages)
{
    // Loading empty content gives a hierarchy with a root to attach to, and the bar then gets its
    // values from its own defaults, not from loaded properties.
    LoadControls("");
    const auto bar = hierarchy->CreateObject<CScrollBar>("Made", hierarchy->GetRoot());
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->GetWidth(), 17.0f);
    EXPECT_FLOAT_EQ(bar->GetHeight(), 100.0f);
    EXPECT_FLOAT_EQ(bar->GetMaxValue(), 1.0f);
    EXPECT_FLOAT_EQ(bar->GetStep(), 0.1f);
    // The texture name belongs to the 2D image interface, so the cast also checks which kind of
    // image the bar made.
    auto slider = std::dynamic_pointer_cast<IGfxImage2D>(bar->GetImage(CScrollBar::SCROLL_SLIDER));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetTextureName(), "scroll_slider.png");
    auto arrow = std::dynamic_pointer_cast<IGfxImage2D>(bar->GetImage(CScrollBar::SCROLL_TOP_ARROW));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetTextureName(), "scroll_arrow.png");
}

// ---- Scroll image ----------------------------------------------------------------------------------------

TEST_F(ValueWidgetTest, ScrollImageDotsStandCentredAtTheirPercentPlace)
{
    LoadControls(Object("Strip", "CScrollImage", 2,
                        Size(400, 200) + Prop("Images", "a.png|b.png|c.png") + Prop("Used Dot Filename", "dot.png") +
                            Prop("Unused Dot Filename", "dot.png")));
    const auto strip = Find<CScrollImage>("Strip");
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetPages().size(), 3u);
    ASSERT_EQ(strip->GetDots().size(), 3u);
    // Three places 16 apart span 48. Centred on the middle of the 400 wide strip, the row begins
    // at 200 - 24 = 176.
    const float xs[] = {176.0f, 192.0f, 208.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        // Elements 12 and 13 of the transform are the x and y translation, so these are the dots'
        // drawn places.
        EXPECT_FLOAT_EQ(strip->GetDots()[i]->GetTransform().m[12], xs[i]) << i;
        EXPECT_FLOAT_EQ(strip->GetDots()[i]->GetTransform().m[13], 170.0f) << i;
    }
}

TEST_F(ValueWidgetTest, ScrollImageWithoutBothDotsOrPagesHasNone)
{
    LoadControls(Object("Strip", "CScrollImage", 2,
                        Size(400, 200) + Prop("Images", "a.png|b.png") + Prop("Used Dot Filename", "dot.png")) +
                 Object("Empty", "CScrollImage", 3, Size(400, 200)));
    // One dot image is not enough: with the unused one missing, the strip shows no dots although
    // it has two pages.
    EXPECT_TRUE(Find<CScrollImage>("Strip")->GetDots().empty());
    const auto empty = Find<CScrollImage>("Empty");
    EXPECT_TRUE(empty->GetPages().empty());
    // Dragging and releasing a strip without pages moves nothing.
    SDragGestureEventInfo start = DragAt({100.0f, 50.0f});
    empty->FireDragStart(start);
    // The release is as fast as the one that turns a page in the wrapping test, so the
    // page-turning path is tried with a page count of zero.
    SDragGestureEventInfo end = DragAt({10.0f, 50.0f}, {-900.0f, 0.0f});
    empty->FireDragUpdate(end);
    empty->FireDragEnd(end);
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    // Wrapping or scaling by zero pages could leave a NaN here, which would then stay in the
    // position.
    EXPECT_TRUE(std::isfinite(empty->GetPagePosition()));
}

TEST_F(ValueWidgetTest, ScrollImageFastDragFromTheLastPageWrapsToTheFirst)
{
    LoadControls(Object("Strip", "CScrollImage", 2, Size(400, 200) + Prop("Images", "a.png|b.png|c.png")));
    const auto strip = Find<CScrollImage>("Strip");
    ASSERT_NE(strip, nullptr);
    // The move is animated, so two seconds of frames follow to let the strip come to rest on the
    // last page before the drag.
    strip->MoveToPage(2.0f);
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    ASSERT_EQ(strip->GetCurrentPage(), 2);

    SDragGestureEventInfo start = DragAt({300.0f, 50.0f});
    strip->FireDragStart(start);
    // The event is passed in as a variable and read back, since the handler may write the layer
    // the dragged object is to use.
    EXPECT_EQ(start.layer, strip->GetLayer()) << "the strip is not lifted";
    // The finger moves 40 to the left on a strip 400 wide, a tenth of a page, so the position
    // becomes 2 + 0.1 = 2.1.
    SDragGestureEventInfo move = DragAt({260.0f, 50.0f}, {-900.0f, 0.0f});
    strip->FireDragUpdate(move);
    EXPECT_NEAR(strip->GetPagePosition(), 2.1f, 1e-5f);
    // The nearest page to 2.1 is still 2, so it is the speed of the release, not the distance,
    // that carries the strip onward.
    strip->FireDragEnd(move);
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    EXPECT_FALSE(strip->IsAnimating());
    // The position ends at 0 and not at 3: after the wrap it is brought back into the range of the
    // pages.
    EXPECT_FLOAT_EQ(strip->GetPagePosition(), 0.0f);
    EXPECT_TRUE(strip->GetPages()[0]->IsVisible());
    EXPECT_FALSE(strip->GetPages()[2]->IsVisible());

    // A slow drag goes back to the nearest page.
    strip->FireDragStart(start);
    // From 300 to 200 is 100 of 400, a quarter of a page. At this lower speed the distance
    // decides, and 0.25 is nearest to page 0.
    SDragGestureEventInfo slow = DragAt({200.0f, 50.0f}, {-100.0f, 0.0f});
    strip->FireDragUpdate(slow);
    strip->FireDragEnd(slow);
    for (int i = 0; i < 20; ++i)
        Frame(0.1f);
    EXPECT_EQ(strip->GetCurrentPage(), 0);
}

// ---- Drag widget -----------------------------------------------------------------------------------------

TEST_F(ValueWidgetTest, DragWidgetLightsOnceAndGoesDarkAfterTheDrag)
{
    LoadControls(Object("Card", "CDragWidget", 2, Size(40, 60)));
    const auto card = Find<CDragWidget>("Card");
    ASSERT_NE(card, nullptr);
    Hear(card, "OnLightUp");
    Hear(card, "OnTurnOff");

    card->FireMouseEnter(nullptr, {5.0f, 5.0f});
    // The lit state is settled on a frame, so each change of input here is followed by one before
    // the journal is read.
    Frame();
    SDragGestureEventInfo start = DragAt({5.0f, 5.0f});
    // The offset leads from the pointer to the card's corner, so the card keeps its place under
    // the pointer when grabbed away from its corner.
    start.offset = {-5.0f, -5.0f};
    card->FireDragStart(start);
    Frame();
    // The pointer leaves while the drag is still going on. The drag alone must keep the card lit,
    // so no turn-off may appear yet.
    card->FireMouseLeave(nullptr, {100.0f, 100.0f});
    Frame();
    EXPECT_EQ(JournalWith("action"), std::vector<std::string>{"action OnLightUp_heard"});
    SDragGestureEventInfo end = DragAt({100.0f, 100.0f});
    end.offset = {-5.0f, -5.0f};
    card->FireDragEnd(end);
    // The pointer's 100 plus the offset of -5.
    EXPECT_FLOAT_EQ(card->GetPositionAbsolute().x, 95.0f);
    Frame();
    EXPECT_EQ(JournalWith("action"),
              (std::vector<std::string>{"action OnLightUp_heard", "action OnTurnOff_heard"}));
}

TEST_F(ValueWidgetTest, DragWidgetTouchWithinOneFrameLightsNothingAndACancelKeepsThePlace)
{
    LoadControls(Object("Card", "CDragWidget", 2, Size(40, 60)));
    const auto card = Find<CDragWidget>("Card");
    ASSERT_NE(card, nullptr);
    Hear(card, "OnLightUp");
    Hear(card, "OnTurnOff");
    SGestureEventInfo press = TouchPress({5.0f, 5.0f});
    card->SimpleTouchStart(press);
    // The touch begins and ends with no frame between, so by the time the lit state is looked at
    // there is nothing to light up for.
    card->SimpleTouchEnd(press);
    Frame();
    EXPECT_TRUE(ControlsJournal().empty());

    SDragGestureEventInfo start = DragAt({5.0f, 5.0f});
    card->FireDragStart(start);
    SDragGestureEventInfo move = DragAt({50.0f, 40.0f});
    card->FireDragUpdate(move);
    card->FireDragCancel(move);
    // A cancel leaves the card where the last update put it and does not return it to the start.
    // No offset was set here, so its x is the pointer's 50.
    EXPECT_FLOAT_EQ(card->GetPositionAbsolute().x, 50.0f);
    EXPECT_FALSE(card->IsDragging());
}

// ---- Progress bars ---------------------------------------------------------------------------------------

TEST_F(ValueWidgetTest, ProgressValueIsClampedAndOnDoneFiresAtOne)
{
    const struct
    {
        float value;
        // What counts for the event is the value after clamping: 1.5 is stored as 1 and fires it,
        // just as an exact 1 does.
        float stored;
        size_t done;
    } cases[] = {{1.5f, 1.0f, 1}, {-0.2f, 0.0f, 0}, {1.0f, 1.0f, 1}, {0.4f, 0.4f, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.value);
        LoadControls(Object("Progress", "CProgressBar", 2, ""));
        const auto bar = Find<CProgressBar>("Progress");
        ASSERT_NE(bar, nullptr);
        Hear(bar, "OnDone");
        bar->SetValue(c.value);
        EXPECT_FLOAT_EQ(bar->GetValue(), c.stored);
        EXPECT_EQ(JournalWith("action OnDone").size(), c.done);
    }
}

TEST_F(ValueWidgetTest, ProgressBarGrowsInsideItsMarginsAndRevealsItsTexture)
{
    const struct
    {
        const char* horizontal;
        const char* wrap;
        float value;
        // Inside the margins the bar has 212 - 3 - 3 = 206 by 33 - 2 - 2 = 29. The value scales
        // one side: 0.25 of 206 is 51.5 in horizontal mode, and 0.5 of 29 is 14.5 in vertical
        // mode.
        vec2 size;
        // With wrapping off, the window covers the same share of the texture as the bar does of
        // its space, so the picture is uncovered and not squeezed. With wrapping on, the whole
        // texture stays in the window.
        rect uv;
    } cases[] = {
        // The default 212 x 33 with margins 2, 2, 3, 3.
        {"1", "0", 0.5f, {103.0f, 29.0f}, {0.0f, 0.0f, 0.5f, 1.0f}},
        {"1", "0", 0.25f, {51.5f, 29.0f}, {0.0f, 0.0f, 0.25f, 1.0f}},
        {"1", "1", 0.25f, {51.5f, 29.0f}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {"0", "0", 0.5f, {206.0f, 14.5f}, {0.0f, 0.0f, 1.0f, 0.5f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.horizontal << c.wrap << " " << c.value);
        LoadControls(Object("Progress", "CProgressBar", 2,
                            Prop("Horizontal Mode", c.horizontal) + Prop("Wrap Bar UV", c.wrap) +
                                Prop("Value", std::to_string(c.value))));
        const auto bar = Find<CProgressBar>("Progress");
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->GetWidth(), 212.0f);
        // Size and texture window are read after a frame, once the pending layout has been
        // applied.
        Frame();
        auto image = std::dynamic_pointer_cast<IGfxImage2D>(bar->GetBarImage());
        ASSERT_NE(image, nullptr);
        EXPECT_FLOAT_EQ(image->GetWidth(), c.size.x);
        EXPECT_FLOAT_EQ(image->GetHeight(), c.size.y);
        // The bar starts at the left and top margins in both modes, so a vertical bar grows
        // downwards.
        EXPECT_FLOAT_EQ(image->GetTransform().m[12], 3.0f);
        EXPECT_FLOAT_EQ(image->GetTransform().m[13], 2.0f);
        EXPECT_EQ(bar->GetBarUv(), c.uv);
        EXPECT_FALSE(bar->IsLayoutDirty());
    }
}

TEST_F(ValueWidgetTest, ProgressBarWithoutBarSourceShowsBackgroundAndForegroundOnly)
{
    LoadControls(Object("Progress", "CProgressBar", 2, Prop("Bar Source", "")));
    const auto bar = Find<CProgressBar>("Progress");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetBackgroundImage()->IsVisible());
    EXPECT_TRUE(bar->GetForegroundImage()->IsVisible());
    // The image object still exists without a source and is merely hidden, so it can be asked for
    // its visibility.
    EXPECT_FALSE(bar->GetBarImage()->IsVisible());
}

TEST_F(ValueWidgetTest, ProgressScenarioHoldsItsScenarioAtTheValuesTime)
{
    LoadControls(Object("Progress", "CProgressScenario", 2, ""));
    const auto progress = Find<CProgressScenario>("Progress");
    ASSERT_NE(progress, nullptr);
    Hear(progress, "OnDone");
    // Without a scenario the value is accepted like any bar's.
    progress->SetValue(1.0f);
    EXPECT_EQ(JournalWith("action OnDone").size(), 1u);
    progress->SetValue(0.0f);

    // A 4-second scenario that moves a bar's "Step" from 0 to 40.
    const auto target = hierarchy->CreateObject<CScrollBar>("Target", hierarchy->GetRoot());
    const auto scenario = hierarchy->CreateObject<CScenario>("Lamp", hierarchy->GetRoot());
    ASSERT_TRUE(target && scenario);
    const auto track = hierarchy->CreateObject<CTrack>("Track", scenario);
    // The track refers to its target by identifier, so the scroll bar need not be a child of the
    // scenario.
    track->SetTarget(target->GetGuid());
    track->SetProperty("Step", "");
    for (const auto& [time, value] : {std::pair{"0", "0"}, std::pair{"4", "40"}})
    {
        const auto key = hierarchy->CreateObject<CKeyFloat>(std::string("Key") + time, track);
        EditFieldText(*key, "Time Offset", time);
        EditFieldText(*key, "Position", value);
        // Linear blending makes the expected steps simple shares of 40; another curve between the
        // two keys could give other numbers.
        key->SetBlendMode(kBlendLinear);
    }
    progress->SetTargetScenario(scenario);
    // A quarter of the 4 seconds is 1 second, where the step is a quarter of 40, or 10. No frame
    // is run before the check, so the value has to be applied within the setter.
    progress->SetValue(0.25f);
    EXPECT_NEAR(target->GetStep(), 10.0f, 1e-4f);
    EXPECT_FALSE(scenario->IsPlaying());
    EXPECT_FLOAT_EQ(scenario->GetTime(), 0.0f) << "the scenario's own time is left alone";
    // A second value shows that the scenario can be shown at another time without ever having been
    // played: 3 seconds give 30.
    progress->SetValue(0.75f);
    EXPECT_NEAR(target->GetStep(), 30.0f, 1e-4f);
}
} // namespace Tovra::Test
