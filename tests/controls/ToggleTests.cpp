// Toggle buttons, check boxes and radio groups: switching with and without events, the group's selection at
// load and on a click, the checked member of a group that cannot uncheck itself, the check box's looks by
// enabled, hover and check, and its sounds on a click but not on a touch.
#include <string>
#include <vector>

#include "core/Source/Widgets/CButton.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CRadioGroup.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
const auto* const g_ToggleEnvironment = AddGameEnvironment();

// At 50 by 20 the button contains the point 5, 5 that the tests press, while 500, 5 lies outside.
std::string ToggleXml(const std::string& name, int number, bool toggled)
{
    return Object(name, "CToggleButton", number,
                  Size(50, 20) + Prop("Graphics.Texture Name (up)", "up.png") +
                      Prop("Graphics.Texture Name (down)", "down.png") + Prop("Toggled", toggled ? "1" : "0"));
}

// Each look has its own file name, so a list of visible textures tells exactly which images are
// shown. The extra properties go in last.
std::string BoxXml(const std::string& name, int number, bool checked, const std::string& extra = {})
{
    return Object(name, "CCheckbox", number,
                  Size(20, 20) + Prop("Checked", checked ? "1" : "0") + Prop("Bkg Disabled Texture", "bkg_off.png") +
                      Prop("Bkg Enabled Texture", "bkg_on.png") + Prop("Over Or Press Texture", "over.png") +
                      Prop("Mark Disabled Texture", "mark_off.png") + Prop("Mark Enabled Texture", "mark_on.png") +
                      extra);
}

// The textures of the box's visible images, in slot order.
std::vector<std::string> ShownBoxTextures(const CCheckbox& box)
{
    std::vector<std::string> shown;
    for (int32_t slot = 0; slot < CCheckbox::BOX_IMAGE_COUNT; ++slot)
    {
        // The cast gives null for an empty slot or an image of another kind, and such slots are
        // left out of the list.
        auto image = std::dynamic_pointer_cast<IGfxImage2D>(box.GetBoxImage(static_cast<CCheckbox::EBoxImage>(slot)));
        if (image && image->IsVisible())
            shown.push_back(image->GetTextureName());
    }
    return shown;
}

class ToggleTest : public CControlsFixture
{
protected:
    // The order of this list does not set the order in the journal; that is the order in which the
    // button fires the events.
    void WatchToggle(CToggleButton& button) { Watch(button, {"OnButtonToggled", "OnCheckboxToggled"}); }
};
} // namespace

TEST_F(ToggleTest, PressInAndOutFireOnlyOnAChangeAndTheSilentFormsNever)
{
    LoadControls(ToggleXml("Toggle", 2, false));
    const auto button = Find<CToggleButton>("Toggle");
    ASSERT_NE(button, nullptr);
    WatchToggle(*button);
    Hear(button, "OnPressedIn");
    Hear(button, "OnPressedOut");

    button->PressIn();
    EXPECT_TRUE(button->IsToggled());
    EXPECT_TRUE(button->IsPressed());
    // The events come before the action list, and the argument 1 is the new state. The whole
    // journal is compared, so an extra entry or another order fails too.
    const std::vector<std::string> in = {"event OnButtonToggled", "event OnCheckboxToggled 1",
                                         "action OnPressedIn_heard"};
    EXPECT_EQ(ControlsJournal(), in);

    ControlsJournal().clear();
    button->PressIn();
    // The button is already in, so this call has nothing to change; the silent forms that really
    // change the state are tried at the end.
    button->PressInSilently();
    EXPECT_TRUE(ControlsJournal().empty()) << "already in, or silent";
    EXPECT_TRUE(button->IsToggled());

    // From the pressed state, Toggle takes the same route as a press out: the same two events, now
    // with argument 0, then the other action list.
    button->Toggle();
    const std::vector<std::string> out = {"event OnButtonToggled", "event OnCheckboxToggled 0",
                                          "action OnPressedOut_heard"};
    EXPECT_EQ(ControlsJournal(), out);
    EXPECT_FALSE(button->IsPressed());

    ControlsJournal().clear();
    // The button is out at this point, so both silent calls change its state, first in and then
    // out, and still leave the journal empty.
    button->ToggleSilently();
    EXPECT_TRUE(button->IsToggled());
    button->SetToggledSilently(false);
    EXPECT_FALSE(button->IsToggled());
    EXPECT_TRUE(ControlsJournal().empty());
}

TEST_F(ToggleTest, ALeftPressTogglesAButtonOutsideAGroupAndTheLookStaysDown)
{
    LoadControls(ToggleXml("Toggle", 2, false));
    const auto button = Find<CToggleButton>("Toggle");
    ASSERT_NE(button, nullptr);
    button->FireMouseEnter(nullptr, {5.0f, 5.0f});
    // The right button must leave the state alone, so the change seen below comes from the left
    // press.
    button->FireMouseButtonDown(MOUSE_CODE_RIGHT, {5.0f, 5.0f});
    EXPECT_FALSE(button->IsToggled());
    button->FireMouseButtonDown(MOUSE_CODE_LEFT, {5.0f, 5.0f});
    button->FireMouseButtonUp(MOUSE_CODE_LEFT, {5.0f, 5.0f});
    // The pointer leaves before the look is checked, so the down image is visible because of the
    // toggled state and not because of hover.
    button->FireMouseLeave(nullptr, {500.0f, 5.0f});
    EXPECT_TRUE(button->IsToggled());
    auto down = std::dynamic_pointer_cast<IGfxImage2D>(button->GetStateImage(CButton::STATE_IMAGE_DOWN));
    ASSERT_NE(down, nullptr);
    EXPECT_TRUE(down->IsVisible()) << "a toggled button looks pressed after the release";

    // The end of a touch press clicks and toggles back.
    Watch(*button, {"OnClick"});
    // OnClick was connected only after the mouse part, so the single entry expected below belongs
    // to the touch.
    SGestureEventInfo press = TouchPress({5.0f, 5.0f});
    button->SimpleTouchEnd(press);
    EXPECT_FALSE(button->IsToggled());
    EXPECT_EQ(JournalWith("event OnClick"), std::vector<std::string>{"event OnClick"});
}

TEST_F(ToggleTest, RadioGroupKeepsTheFirstToggledMemberAtLoad)
{
    // The first toggled member in tree order wins. In the first case A is off, so B stays in and C
    // is released; with none toggled, the group selects nobody.
    const struct
    {
        bool first, second, third;
        bool expected[3];
        int pressedOut;
    } cases[] = {
        {false, true, true, {false, true, false}, 1},
        {true, false, true, {true, false, false}, 1},
        {false, false, false, {false, false, false}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.first << c.second << c.third);
        // The third member lies deeper in the tree but after the second in pre-order.
        LoadControls(Object("Group", "CRadioGroup", 2, "",
                            ToggleXml("A", 3, c.first) + ToggleXml("B", 4, c.second) +
                                Object("Holder", "CWidget", 5, "", ToggleXml("C", 6, c.third))));
        const auto group = Find<CRadioGroup>("Group");
        ASSERT_NE(group, nullptr);
        // C sits under a plain widget, so a count of three shows that the group gathers deeper
        // descendants and not just its direct children.
        ASSERT_EQ(group->GetToggleButtons().size(), 3u);
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Find<CToggleButton>(names[i])->IsToggled(), c.expected[i]) << names[i];
    }
}

// Hear needs a loaded hierarchy and would come too late, so the recorder is written into the map
// under B, with the name Hear would give it. The last argument of LoadControls keeps the entries
// made during loading, which would otherwise be cleared.
TEST_F(ToggleTest, RadioGroupLoadPressesTheLaterMembersOutWithTheirActions)
{
    // The recorders must exist before the group loads: they are part of the map.
    LoadControls(Object("Group", "CRadioGroup", 2, "",
                        ToggleXml("A", 3, true) +
                            Object("B", "CToggleButton", 4,
                                   Size(50, 20) + Prop("Toggled", "1"),
                                   Object("OnPressedOut_heard", "CControlsActionRecorder", 7, ""))),
                 false, true);
    EXPECT_TRUE(Find<CToggleButton>("A")->IsToggled());
    EXPECT_FALSE(Find<CToggleButton>("B")->IsToggled());
    // B was toggled in the map and is released in favour of A during the load, which runs its
    // action list once.
    EXPECT_EQ(JournalWith("action"), std::vector<std::string>{"action OnPressedOut_heard"});
}

TEST_F(ToggleTest, ClickingAGroupMemberSelectsItAndClickingTheSelectedOneChangesNothing)
{
    LoadControls(Object("Group", "CRadioGroup", 2, "", ToggleXml("A", 3, true) + ToggleXml("B", 4, false)));
    const auto group = Find<CRadioGroup>("Group");
    const auto a = Find<CToggleButton>("A");
    const auto b = Find<CToggleButton>("B");
    ASSERT_TRUE(group && a && b);
    Hear(group, "OnSelectionChanged");
    Hear(a, "OnPressedOut");
    Hear(b, "OnPressedIn");
    // Only A's events are watched, so B shows up in the journal through its action alone.
    WatchToggle(*a);
    Watch(*a, {"OnClick"});

    a->FireMouseEnter(nullptr, {5.0f, 5.0f});
    // Outside a group this press would toggle the button out. As the selected member A stays in,
    // and none of its toggle events or actions appear.
    a->FireMouseButtonDown(MOUSE_CODE_LEFT, {5.0f, 5.0f});
    a->FireMouseButtonUp(MOUSE_CODE_LEFT, {5.0f, 5.0f});
    a->FireClickEvents(CLICK_LEFT, {5.0f, 5.0f});
    EXPECT_TRUE(a->IsToggled());
    // Only the widget's own click is heard.
    EXPECT_EQ(ControlsJournal(), std::vector<std::string>{"event OnClick"});

    ControlsJournal().clear();
    b->FireMouseEnter(nullptr, {5.0f, 5.0f});
    // The press alone selects B; neither a release nor a click is needed.
    b->FireMouseButtonDown(MOUSE_CODE_LEFT, {5.0f, 5.0f});
    EXPECT_TRUE(b->IsToggled());
    EXPECT_FALSE(a->IsToggled());
    // B comes after A in the list: A is released before B is pressed in.
    const std::vector<std::string> expected = {"event OnButtonToggled", "event OnCheckboxToggled 0",
                                               "action OnPressedOut_heard", "action OnPressedIn_heard",
                                               "action OnSelectionChanged_heard"};
    // The first three entries are A's release, the fourth is B's press in, and the group's own
    // action comes last, when both members have their new states.
    EXPECT_EQ(ControlsJournal(), expected);

    ControlsJournal().clear();
    // Reset releases the selected member and leaves the group with none, without running the
    // selection action.
    group->Reset();
    EXPECT_FALSE(b->IsToggled());
    EXPECT_TRUE(JournalWith("action OnSelectionChanged").empty());
}

TEST_F(ToggleTest, CheckedMemberOfAGroupCannotUncheckItself)
{
    LoadControls(Object("Group", "CRadioGroup", 2, "", BoxXml("X", 3, true) + BoxXml("Y", 4, false)));
    const auto group = Find<CRadioGroup>("Group");
    const auto x = Find<CCheckbox>("X");
    const auto y = Find<CCheckbox>("Y");
    ASSERT_TRUE(group && x && y);
    EXPECT_EQ(group->GetCheckboxCount(), 2u);

    x->FireClickEvents(CLICK_LEFT, {5.0f, 5.0f});
    EXPECT_TRUE(x->IsChecked());
    // SetChecked keeps the group's rule and refuses, just like the click. SetCheckedState below
    // goes past it, so it can leave the group with nothing checked.
    x->SetChecked(false);
    EXPECT_TRUE(x->IsChecked());
    x->SetCheckedState(false);
    EXPECT_FALSE(x->IsChecked());

    // X is checked again before its events are connected, so this step adds nothing to the journal
    // compared at the end.
    x->SetCheckedState(true);
    Watch(*x, {"OnUncheck", "OnCheckboxToggled"});
    Watch(*y, {"OnCheck"});
    y->FireClickEvents(CLICK_LEFT, {5.0f, 5.0f});
    EXPECT_TRUE(y->IsChecked());
    EXPECT_FALSE(x->IsChecked());
    // X is unchecked before Y is checked. Y's own OnCheckboxToggled is missing because only its
    // OnCheck is watched.
    const std::vector<std::string> expected = {"event OnUncheck", "event OnCheckboxToggled 0", "event OnCheck"};
    EXPECT_EQ(ControlsJournal(), expected);
}

TEST_F(ToggleTest, CheckboxLooksFollowEnabledHoverAndCheck)
{
    LoadControls(BoxXml("Box", 2, true));
    const auto box = Find<CCheckbox>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(ShownBoxTextures(*box), (std::vector<std::string>{"bkg_on.png", "mark_on.png"}));
    box->FireMouseEnter(nullptr, {5.0f, 5.0f});
    // Hovering adds the over image between background and mark, following slot order, and replaces
    // neither.
    EXPECT_EQ(ShownBoxTextures(*box), (std::vector<std::string>{"bkg_on.png", "over.png", "mark_on.png"}));
    // Disabled under the pointer: the over image goes at once and the disabled looks show.
    box->SetEnabled(false);
    EXPECT_EQ(ShownBoxTextures(*box), (std::vector<std::string>{"bkg_off.png", "mark_off.png"}));
    // No leave event was fired; disabling the box ended the hover by itself.
    EXPECT_FALSE(box->IsHovered());
    box->SetCheckedState(false);
    // An unchecked box has no mark, so only the disabled background remains.
    EXPECT_EQ(ShownBoxTextures(*box), std::vector<std::string>{"bkg_off.png"});
}

TEST_F(ToggleTest, CheckboxBlendsInModeOneAndAButtonInModeZero)
{
    LoadControls(BoxXml("Box", 2, false) +
                 Object("Button", "CButton", 3, Size(10, 10) + Prop("Graphics.Texture Name (up)", "up.png")));
    // One load holds both widgets, so the two blend modes are compared within the same scene.
    EXPECT_EQ(Find<CCheckbox>("Box")->GetBoxImage(CCheckbox::BOX_BKG_ENABLED)->GetBlendMode(), 1);
    EXPECT_EQ(Find<CButton>("Button")->GetStateImage(CButton::STATE_IMAGE_UP)->GetBlendMode(), 0);
}

TEST_F(ToggleTest, CheckboxClickSoundsButATouchDoesNot)
{
    LoadControls(BoxXml("Box", 2, false, Prop("Logic.Plays mechanics sounds", "1")));
    const auto box = Find<CCheckbox>("Box");
    ASSERT_NE(box, nullptr);
    // Entering makes the first sound, Checkbox_Over; the click below adds the second.
    box->FireMouseEnter(nullptr, {5.0f, 5.0f});
    box->FireClickEvents(CLICK_LEFT, {5.0f, 5.0f});
    EXPECT_TRUE(box->IsChecked());
    EXPECT_EQ(JournalWith("sound"), (std::vector<std::string>{"sound Checkbox_Over", "sound Checkbox_Click"}));

    ControlsJournal().clear();
    SGestureEventInfo press = TouchPress({5.0f, 5.0f});
    box->SimpleTouchStart(press);
    EXPECT_TRUE(box->IsPressedDown());
    // The touch toggles the box back from checked to unchecked, so the empty sound list is not due
    // to a touch that did nothing.
    box->SimpleTouchEnd(press);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_TRUE(JournalWith("sound").empty());
    // A right click fires the widget's events but does not toggle.
    box->FireClickEvents(CLICK_RIGHT, {5.0f, 5.0f});
    // The box was unchecked before the right click, so a toggle would show here as checked.
    EXPECT_FALSE(box->IsChecked());
}
} // namespace Tovra::Test
