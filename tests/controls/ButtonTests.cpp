// The button: the order of events, actions and mechanics sounds of a mouse click and of a touch click, which
// state image shows when (the "button_down.png" placeholder, the fallbacks, the frames a touch press keeps
// the down image), the caption's alignment, the cursor layer inside a dialog and the deprecated field.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Source/Widgets/CButton.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// Drives a CButton loaded from generated XML and checks what it shows, reports and plays.
// ButtonXml writes the object, LoadButton loads it and finds it by name, and the tests then fire
// mouse or touch input, edit fields or run frames. Visible state is read back through
// ShownTexture, which names the one state image showing. Events, actions and sounds gather in the
// shared ControlsJournal in the order they happen, so a test that cares about only part of them
// clears or filters it. Caption layout is checked after a Frame, except where a change must act at
// once.
const auto* const g_ButtonEnvironment = AddGameEnvironment();

// Textures for the three states; an empty string leaves the property out of the XML. The defaults
// are three different names, so the name ShownTexture returns also tells which state is showing.
// The pointers must not be null, since ButtonXml reads their first character.
struct SButtonLooks
{
    const char* up = "up.png";
    const char* over = "over.png";
    const char* down = "down.png";
};

std::string ButtonXml(const SButtonLooks& looks, const std::string& extra = {}, int number = 2,
                      const std::string& name = "Button")
{
    // Mechanics sounds are switched on here, so a test of a button without them has to write its
    // own XML.
    std::string properties = Size(100, 40) + Prop("Logic.Plays mechanics sounds", "1");
    if (*looks.up != '\0')
        properties += Prop("Graphics.Texture Name (up)", looks.up);
    if (*looks.over != '\0')
        properties += Prop("Graphics.Texture Name (over)", looks.over);
    if (*looks.down != '\0')
        properties += Prop("Graphics.Texture Name (down)", looks.down);
    // The extra properties come after the standard ones. The number differs between the objects of
    // one scene: 2 for the default button, 5 and 6 for the dialog and its inner button.
    return Object(name, "CButton", number, properties + extra);
}

// The texture of the one visible state image; empty when none shows, "several" when more than one does
// (states sharing one drawable count it once).
std::string ShownTexture(const CButton& button)
{
    std::string shown;
    // Remembering just the last image is enough: a second visible image that isn't the same
    // drawable returns "several" at once, so no third one has to be compared.
    const IGfxImage2D* seen = nullptr;
    for (const auto slot : {CButton::STATE_IMAGE_UP, CButton::STATE_IMAGE_DOWN, CButton::STATE_IMAGE_OVER})
    {
        auto image = std::dynamic_pointer_cast<IGfxImage2D>(button.GetStateImage(slot));
        // A state without an image, or with a hidden one, adds nothing, so a hidden button gives
        // an empty string.
        if (!image || !image->IsVisible() || image.get() == seen)
            continue;
        seen = image.get();
        if (!shown.empty())
            return "several";
        shown = image->GetTextureName();
    }
    return shown;
}

class ButtonTest : public CControlsFixture
{
protected:
    // Callers check the result for null before using it. Tests with a table call this once per
    // row, so each row starts from a freshly loaded button.
    std::shared_ptr<CButton> LoadButton(const SButtonLooks& looks = {}, const std::string& extra = {})
    {
        LoadControls(ButtonXml(looks, extra));
        return Find<CButton>("Button");
    }
};
} // namespace

TEST_F(ButtonTest, MouseClickRunsEventsActionsAndSoundsInOrder)
{
    const auto button = LoadButton();
    ASSERT_NE(button, nullptr);
    // The general and the left-button events are both watched, since a left press, release or
    // click fires the general one first and then the left one.
    Watch(*button, {"OnMouseEnter", "OnMouseButtonDown", "OnMouseLeftButtonDown", "OnMouseButtonUp",
                    "OnMouseLeftButtonUp", "OnMouseClick", "OnMouseLeftClick", "OnClick"});
    Hear(button, "OnMouseEnter");
    Hear(button, "OnClick");

    button->FireMouseEnter(nullptr, {10.0f, 10.0f});
    EXPECT_EQ(ShownTexture(*button), "over.png");
    button->FireMouseButtonDown(MOUSE_CODE_LEFT, {10.0f, 10.0f});
    EXPECT_EQ(ShownTexture(*button), "down.png");
    EXPECT_TRUE(button->IsPressed());
    // The release ends the press but not the hover, so the over image comes back and not the up
    // image.
    button->FireMouseButtonUp(MOUSE_CODE_LEFT, {10.0f, 10.0f});
    EXPECT_EQ(ShownTexture(*button), "over.png");
    // The click is fired separately from the press and release, and OnClick comes last, after
    // OnMouseClick and OnMouseLeftClick.
    button->FireClickEvents(CLICK_LEFT, {10.0f, 10.0f});

    // The sound's place differs between the two: on entering, Button_Over plays before the action
    // connected to the event, while on a click Button_Click plays after it.
    const std::vector<std::string> expected = {
        "event OnMouseEnter",     "sound Button_Over",    "action OnMouseEnter_heard",
        "event OnMouseButtonDown", "event OnMouseLeftButtonDown", "event OnMouseButtonUp",
        "event OnMouseLeftButtonUp", "event OnMouseClick", "event OnMouseLeftClick",
        "event OnClick",          "action OnClick_heard", "sound Button_Click",
    };
    EXPECT_EQ(ControlsJournal(), expected);
}

TEST_F(ButtonTest, TouchPressClicksOnceAndShowsTheDownImageForTwoFrames)
{
    const auto button = LoadButton();
    ASSERT_NE(button, nullptr);
    // OnTouchClick is watched although it is missing from the expected list: a touch press reports
    // its click through the mouse click events and OnClick.
    Watch(*button, {"OnMouseClick", "OnMouseLeftClick", "OnTouchClick", "OnClick"});
    Hear(button, "OnClick");

    SGestureEventInfo press = TouchPress({10.0f, 10.0f});
    button->SimpleTouchStart(press);
    EXPECT_EQ(ShownTexture(*button), "down.png");
    // The release comes in the same frame: the press must still be seen.
    button->SimpleTouchEnd(press);
    EXPECT_EQ(ShownTexture(*button), "down.png");
    // The tap the recognizer reports after the press is not a second click.
    button->FireClickEvents(CLICK_TOUCH, {10.0f, 10.0f});
    // Compared after the press, the release and the reported tap, so a second click from any of
    // them would lengthen the list.
    const std::vector<std::string> expected = {"event OnMouseClick", "event OnMouseLeftClick", "event OnClick",
                                               "action OnClick_heard", "sound Button_Click"};
    EXPECT_EQ(ControlsJournal(), expected);

    // The down image outlives the release by one full frame; the second frame puts the up image
    // back.
    Frame();
    EXPECT_EQ(ShownTexture(*button), "down.png");
    Frame();
    EXPECT_EQ(ShownTexture(*button), "up.png");
}

// Frames that passed a still button by see a touch press as those of a button just loaded do.
TEST_F(ButtonTest, ATouchPressOnAButtonLeftStillShowsTheDownImageForTwoFrames)
{
    const auto button = LoadButton();
    ASSERT_NE(button, nullptr);
    // These frames pass with no input, so a count of frames kept by the button must start at the
    // press and not at loading.
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    SGestureEventInfo press = TouchPress({10.0f, 10.0f});
    button->SimpleTouchStart(press);
    // Press and release come with no frame between them, the case in which the down image could
    // otherwise go unseen.
    button->SimpleTouchEnd(press);
    Frame();
    EXPECT_EQ(ShownTexture(*button), "down.png");
    Frame();
    EXPECT_EQ(ShownTexture(*button), "up.png");
}

TEST_F(ButtonTest, PressFromAMouseOrAnotherGestureIsNotATouchPress)
{
    const auto button = LoadButton();
    ASSERT_NE(button, nullptr);
    // The same two calls as for a touch press, but with a gesture that comes from the mouse.
    SGestureEventInfo mouse = MousePress({10.0f, 10.0f});
    button->SimpleTouchStart(mouse);
    button->SimpleTouchEnd(mouse);
    EXPECT_EQ(ShownTexture(*button), "up.png");
    // A touch press handled by these calls leaves click events and a click sound in the journal;
    // here it stays empty.
    EXPECT_TRUE(ControlsJournal().empty());
}

TEST_F(ButtonTest, PressedLooksFollowTheTexturesThereAre)
{
    // For each set of textures, the image shown with the pointer over the button and then with the
    // left button held. With no over image, hovering keeps the up image. With no usable down
    // image, pressing keeps what hovering showed: "up.png" with an empty over and the placeholder
    // as down gives "up.png" both times.
    const struct
    {
        SButtonLooks looks;
        const char* hovered;
        const char* pressed;
    } cases[] = {
        {{"up.png", "over.png", "down.png"}, "over.png", "down.png"},
        // The placeholder counts as no down image: pressing shows the over image, or the up image.
        {{"up.png", "over.png", "button_down.png"}, "over.png", "over.png"},
        {{"up.png", "", "button_down.png"}, "up.png", "up.png"},
        {{"up.png", "over.png", ""}, "over.png", "over.png"},
        {{"up.png", "", ""}, "up.png", "up.png"},
        // Without an up image the first existing one stands in when the state's own is missing.
        {{"", "over.png", "down.png"}, "over.png", "down.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.looks.up) + " " + c.looks.over + " " + c.looks.down);
        const auto button = LoadButton(c.looks);
        ASSERT_NE(button, nullptr);
        button->FireMouseEnter(nullptr, {5.0f, 5.0f});
        EXPECT_EQ(ShownTexture(*button), c.hovered);
        button->FireMouseButtonDown(MOUSE_CODE_LEFT, {5.0f, 5.0f});
        EXPECT_EQ(ShownTexture(*button), c.pressed);
        // Leaving releases the button.
        button->FireMouseLeave(nullptr, {500.0f, 5.0f});
        // The button isn't released by a mouse-up here: moving the pointer out to x = 500, past
        // the button's width of 100, ends the press.
        EXPECT_FALSE(button->IsPressed());
    }
}

TEST_F(ButtonTest, OnlyTheLeftButtonPressesAndOnlyALeftClickSounds)
{
    const auto button = LoadButton();
    ASSERT_NE(button, nullptr);
    button->FireMouseEnter(nullptr, {5.0f, 5.0f});
    // Drops what the enter left behind, so that the sound check at the end sees just the right
    // press and right click.
    ControlsJournal().clear();
    button->FireMouseButtonDown(MOUSE_CODE_RIGHT, {5.0f, 5.0f});
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(ShownTexture(*button), "over.png");
    button->FireClickEvents(CLICK_RIGHT, {5.0f, 5.0f});
    EXPECT_TRUE(JournalWith("sound").empty());
}

TEST_F(ButtonTest, SoundsNeedTheirFlagAndAreRegisteredAtCreation)
{
    // Written without ButtonXml, which would turn the sounds on.
    LoadControls(Object("Quiet", "CButton", 3, Size(100, 40) + Prop("Graphics.Texture Name (up)", "up.png")));
    const auto button = Find<CButton>("Quiet");
    ASSERT_NE(button, nullptr);
    // Both sounds are registered even though this button doesn't play them: registration comes
    // with creation, and the flag governs playing.
    EXPECT_EQ(project->registered.count("Button_Over"), 1u);
    EXPECT_EQ(project->registered.count("Button_Click"), 1u);
    button->FireMouseEnter(nullptr, {5.0f, 5.0f});
    button->FireClickEvents(CLICK_LEFT, {5.0f, 5.0f});
    EXPECT_TRUE(JournalWith("sound").empty());
}

TEST_F(ButtonTest, CaptionAlignsByTheEdgesAndCentresEveryOtherValue)
{
    // "WXYZ" is 40 pixels wide in the monospaced font; the button is 100 x 40.
    const struct
    {
        int horizontal;
        int vertical;
        float x;
        const char* y;
    } cases[] = {
        {0, 2, 0.0f, "centre"},  {1, 2, 60.0f, "centre"}, {2, 2, 30.0f, "centre"},
        {3, 2, 30.0f, "centre"}, {2, 0, 30.0f, "centre"}, {2, 1, 30.0f, "top"},
        {2, 3, 30.0f, "bottom"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.horizontal << " " << c.vertical);
        const auto button =
            LoadButton({}, Prop("Graphics.Font Name", "label") + Prop("Graphics.Caption", "WXYZ") +
                               Prop("Graphics.Horizontal Align", std::to_string(c.horizontal)) +
                               Prop("Graphics.Vertical Align", std::to_string(c.vertical)));
        ASSERT_NE(button, nullptr);
        // The caption is laid out during a frame, so its place is read after one.
        Frame();
        auto text = std::dynamic_pointer_cast<IGfxText2D>(button->GetCaptionText());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetText(), "WXYZ");
        EXPECT_FLOAT_EQ(text->GetWidth(), 40.0f);
        // Elements 12 and 13 of the matrix hold the x and y translation.
        EXPECT_FLOAT_EQ(text->GetTransform().m[12], c.x);
        const float height = text->GetHeight();
        // A std::string, so that the comparisons below compare text and not pointers.
        const std::string y = c.y;
        // Adding 0.5 and cutting to int rounds to the nearest whole pixel. The text height is
        // asked for, not assumed: a height of 15 would give 25 at the bottom and 12.5, rounded to
        // 13, in the centre.
        const float expectedY = y == "top" ? 0.0f
                                : y == "bottom"
                                    ? static_cast<float>(static_cast<int>(40.0f - height + 0.5f))
                                    : static_cast<float>(static_cast<int>(0.5f * (40.0f - height) + 0.5f));
        EXPECT_FLOAT_EQ(text->GetTransform().m[13], expectedY);
        EXPECT_FALSE(button->IsCaptionDirty());
    }
}

TEST_F(ButtonTest, CaptionKeepsItsPlaceThroughHoversAndFollowsWhatChangesMeanwhile)
{
    // Each step is taken with the pointer over the button or after it left; the caption's left edge is then
    // where the layout of the button's current caption, size and alignment puts it ("label" draws a
    // character 10 pixels wide).
    const struct
    {
        const char* field;
        const char* value;
        float x;
    } steps[] = {
        {nullptr, nullptr, 30.0f},
        {"Graphics.Caption", "WX", 40.0f},
        {"Graphics.Horizontal Align", "1", 80.0f},
        {"|General|Graphics.Width", "60", 40.0f},
        {"Graphics.Caption", "WXYZ", 20.0f},
        {"Graphics.Horizontal Align", "0", 0.0f},
    };
    const auto button =
        LoadButton({}, Prop("Graphics.Font Name", "label") + Prop("Graphics.Caption", "WXYZ"));
    ASSERT_NE(button, nullptr);
    Frame();
    bool over = false;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.field != nullptr ? std::string(step.field) + " " + step.value : std::string("start"));
        // The pointer enters in the first pass and leaves in the second. Two flips per step return
        // the flag to false, so each step begins with the pointer outside.
        for (int pass = 0; pass < 2; ++pass)
        {
            over = !over;
            if (over)
                button->FireMouseEnter(nullptr, {5.0f, 5.0f});
            else
                button->FireMouseLeave(nullptr, {500.0f, 5.0f});
            // The edit comes after the pointer has entered, while the hover is in effect; the
            // second pass checks that leaving doesn't bring the old place back.
            if (step.field != nullptr && pass == 0)
                Edit(*button, step.field, step.value);
            Frame();
            EXPECT_FLOAT_EQ(button->GetCaptionText()->GetTransform().m[12], step.x) << (over ? "over" : "left");
            EXPECT_FALSE(button->IsCaptionDirty());
        }
    }
}

TEST_F(ButtonTest, AHiddenButtonShowsNoStateImageWhateverThePointerDoes)
{
    // The second set makes the three states share one drawable, where showing any state would show
    // them all.
    for (const SButtonLooks& looks : {SButtonLooks{"up.png", "over.png", "down.png"},
                                      SButtonLooks{"thumb.png", "thumb.png", "thumb.png"}})
    {
        SCOPED_TRACE(looks.up);
        const auto button = LoadButton(looks, Prop("Graphics.Caption", "WXYZ"));
        ASSERT_NE(button, nullptr);
        button->SetVisible(false);
        EXPECT_EQ(ShownTexture(*button), "");
        button->FireMouseEnter(nullptr, {5.0f, 5.0f});
        EXPECT_EQ(ShownTexture(*button), "");
        // The caption follows the button's visibility along with the state images.
        EXPECT_FALSE(button->GetCaptionText()->IsVisible());
        button->FireMouseLeave(nullptr, {500.0f, 5.0f});
        EXPECT_EQ(ShownTexture(*button), "");
        button->SetVisible(true);
        // Entering and leaving were still followed while hidden, so the button comes back in its
        // up state and not with a hover left over.
        EXPECT_EQ(ShownTexture(*button), looks.up);
        EXPECT_TRUE(button->GetCaptionText()->IsVisible());
        button->FireMouseEnter(nullptr, {5.0f, 5.0f});
        EXPECT_EQ(ShownTexture(*button), looks.over);
    }
}

TEST_F(ButtonTest, CaptionOffsetMovesTheCaptionAtOnce)
{
    const auto button = LoadButton({}, Prop("Graphics.Font Name", "label") + Prop("Graphics.Caption", "WXYZ") +
                                           Prop("Graphics.Horizontal Align", "0"));
    ASSERT_NE(button, nullptr);
    Frame();
    // No frame runs between the edit and the check, so the offset has to take effect in the edit
    // itself: left edge 0 plus 7 gives 7.
    Edit(*button, "Graphics.Caption offset", "7:0");
    EXPECT_FLOAT_EQ(button->GetCaptionText()->GetTransform().m[12], 7.0f);
}

TEST_F(ButtonTest, CursorRequestsGoOnLayerThreeOrEighteenInsideADialog)
{
    // The second button is a child of the dialog, the first its sibling; the layer is decided by
    // where the button sits, as the two are otherwise alike.
    LoadControls(ButtonXml({}) + Object("Dialog", "CDialog", 5, "", ButtonXml({}, {}, 6, "Inner")));
    const auto outer = Find<CButton>("Button");
    const auto inner = Find<CButton>("Inner");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(outer->GetCursorLayer(), CButton::kCursorLayer);
    EXPECT_EQ(inner->GetCursorLayer(), CButton::kDialogCursorLayer);
}

TEST_F(ButtonTest, DeprecatedCursorBackgroundIsWarnedAboutAndDropped)
{
    // Created before the load, because the warning is logged while the properties are read.
    CCapturedLog log;
    const auto button = LoadButton({}, Prop("Graphics.Cursor Context Background", "old.png"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(log.Count("\"Cursor Context Background\" in Button is deprecated! Use \"Cursor Context "
                        "Background Texture\" instead! Object"),
              1);
}

TEST_F(ButtonTest, ClearingATextureDropsItsImage)
{
    const auto button = LoadButton();
    ASSERT_NE(button, nullptr);
    Edit(*button, "Graphics.Texture Name (over)", "");
    // An empty texture name removes the image object, so code that walks the state images must
    // expect null. Hovering then falls back to the up image.
    EXPECT_EQ(button->GetStateImage(CButton::STATE_IMAGE_OVER), nullptr);
    button->FireMouseEnter(nullptr, {5.0f, 5.0f});
    EXPECT_EQ(ShownTexture(*button), "up.png");
    // A change of blend mode or colour with fewer images is harmless.
    Edit(*button, "Graphics.Alpha Blend Mode", "1");
    EXPECT_EQ(button->GetStateImage(CButton::STATE_IMAGE_UP)->GetBlendMode(), 1);
}

// Sharing is told by pointer: states with the same texture hold the same drawable. Visibility is
// then set on an object that may serve several states, so showing one state must not be undone by
// hiding another.
TEST_F(ButtonTest, StatesShowingOnePictureShareADrawableAndPartWhenOneChanges)
{
    const struct
    {
        SButtonLooks looks;
        const char* hovered;
        const char* pressed;
        // The number of different drawables over the three states. {"up.png", "over.png",
        // "up.png"} gives 2, because up and down share one.
        int drawables;
    } cases[] = {
        {{"thumb.png", "thumb.png", "thumb.png"}, "thumb.png", "thumb.png", 1},
        // A down that is the up is not the over: pressing must not fall back to the over image.
        {{"up.png", "over.png", "up.png"}, "over.png", "up.png", 2},
        {{"up.png", "up.png", "down.png"}, "up.png", "down.png", 2},
        {{"up.png", "over.png", "down.png"}, "over.png", "down.png", 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.looks.up) + " " + c.looks.over + " " + c.looks.down);
        const auto button = LoadButton(c.looks);
        ASSERT_NE(button, nullptr);
        std::vector<const IGfxObject2D*> distinct;
        for (const auto slot : {CButton::STATE_IMAGE_UP, CButton::STATE_IMAGE_DOWN, CButton::STATE_IMAGE_OVER})
        {
            const IGfxObject2D* image = button->GetStateImage(slot).get();
            // A null state would otherwise be counted as a drawable of its own.
            ASSERT_NE(image, nullptr);
            if (std::find(distinct.begin(), distinct.end(), image) == distinct.end())
                distinct.push_back(image);
        }
        EXPECT_EQ(static_cast<int>(distinct.size()), c.drawables);
        EXPECT_EQ(ShownTexture(*button), c.looks.up);
        button->FireMouseEnter(nullptr, {5.0f, 5.0f});
        EXPECT_EQ(ShownTexture(*button), c.hovered);
        button->FireMouseButtonDown(MOUSE_CODE_LEFT, {5.0f, 5.0f});
        EXPECT_EQ(ShownTexture(*button), c.pressed);
        // Leaving while the button is held ends both the press and the hover, so the up picture
        // returns in one step.
        button->FireMouseLeave(nullptr, {500.0f, 5.0f});
        EXPECT_EQ(ShownTexture(*button), c.looks.up);
    }

    // A new picture for one state of a shared drawable is that state's alone.
    const auto button = LoadButton({"thumb.png", "thumb.png", "thumb.png"});
    ASSERT_NE(button, nullptr);
    Edit(*button, "Graphics.Texture Name (down)", "down.png");
    // Down gets a drawable of its own, while up and over go on sharing the old one.
    EXPECT_NE(button->GetStateImage(CButton::STATE_IMAGE_DOWN), button->GetStateImage(CButton::STATE_IMAGE_UP));
    EXPECT_EQ(button->GetStateImage(CButton::STATE_IMAGE_OVER), button->GetStateImage(CButton::STATE_IMAGE_UP));
    EXPECT_EQ(ShownTexture(*button), "thumb.png");
    button->FireMouseEnter(nullptr, {5.0f, 5.0f});
    EXPECT_EQ(ShownTexture(*button), "thumb.png");
    button->FireMouseButtonDown(MOUSE_CODE_LEFT, {5.0f, 5.0f});
    EXPECT_EQ(ShownTexture(*button), "down.png");
    // The pointer is still over the button, so this returns to the over image, which shares the up
    // image's drawable.
    button->FireMouseButtonUp(MOUSE_CODE_LEFT, {5.0f, 5.0f});
    EXPECT_EQ(ShownTexture(*button), "thumb.png");

    // Clearing a state that shared leaves the picture to the state still holding it, shown at once.
    Edit(*button, "Graphics.Texture Name (up)", "");
    // Up gives up its hold, but the drawable stays alive and visible because over still uses it
    // and the pointer is over the button.
    EXPECT_EQ(button->GetStateImage(CButton::STATE_IMAGE_UP), nullptr);
    ASSERT_NE(button->GetStateImage(CButton::STATE_IMAGE_OVER), nullptr);
    EXPECT_EQ(ShownTexture(*button), "thumb.png");
    button->FireMouseLeave(nullptr, {500.0f, 5.0f});
    EXPECT_EQ(ShownTexture(*button), "thumb.png") << "the over image stands in for the missing up image";

    // A state given the picture another shows takes that drawable.
    Edit(*button, "Graphics.Texture Name (up)", "down.png");
    // Sharing isn't fixed at loading: an edit that makes two textures equal joins the states
    // again.
    EXPECT_EQ(button->GetStateImage(CButton::STATE_IMAGE_UP), button->GetStateImage(CButton::STATE_IMAGE_DOWN));
    // The pointer has left by now, so the up state is the one showing, and it shows the down
    // picture.
    EXPECT_EQ(ShownTexture(*button), "down.png");
}
} // namespace Tovra::Test
