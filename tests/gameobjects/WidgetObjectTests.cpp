// Image buttons, no-input buttons and movable panels, and the members of neighbouring classes laid down with
// the game objects: the travel map's hint pace and the mechanics sounds' log line.
#include <limits>

#include <gtest/gtest.h>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/GameObjects/CImageButton.h"
#include "core/Source/GameObjects/CNoInputButton.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/ProjectObjects/CProject_MechanicsSounds.h"
#include "core/Source/RTTI/CFunctionDef.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Which of the button's images are shown, as "Out", "Press", ... joined by '+'.
std::string Shown(CImageButton& button)
{
    // Names are joined in the fixed order Out, Over, Press, so two images left visible at once
    // would give "Out+Press" and fail a comparison with a single name.
    std::string shown;
    for (const char* name : {"Out", "Over", "Press"})
    {
        // A missing child gives null and is skipped, so a button built without "Over" can be
        // queried the same way.
        std::shared_ptr<CWidget> image = button.FindImageChild(name);
        if (image && image->IsVisibleLocal())
            shown += shown.empty() ? name : std::string("+") + name;
    }
    return shown;
}

// Only the type is filled in, and the same gesture value serves for both the start and the end of
// a touch.
SGestureEventInfo SimpleTouch()
{
    SGestureEventInfo gesture;
    gesture.type = GESTURE_SIMPLE_TOUCH;
    return gesture;
}
} // namespace

// Only "Out" and "Press": "Over" stands in with "Out", so hovering keeps showing "Out".
TEST(ImageButton, OverFallsBackToOutAndPressShowsWhileTheButtonIsDown)
{
    SGameHierarchy h;
    LoadMap(h, Obj("Button", "CImageButton", "", Obj("Out", "CPanel", "") + Obj("Press", "CPanel", "")));
    auto button = FindObjectNamed<CImageButton>(*h.m_Hierarchy, "Button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Shown(*button), "Out");
    EXPECT_TRUE(button->FindImageChild("Out")->IsNoInput()) << "the images never take the pointer";
    button->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(Shown(*button), "Out");
    button->FireMouseButtonDown(MOUSE_CODE_LEFT, vec2{});
    EXPECT_EQ(Shown(*button), "Press");
    button->FireMouseButtonUp(MOUSE_CODE_LEFT, vec2{});
    EXPECT_EQ(Shown(*button), "Out");
    // The left button is already up here, so a "Press" could only come from the right button.
    button->FireMouseButtonDown(MOUSE_CODE_RIGHT, vec2{});
    EXPECT_EQ(Shown(*button), "Out") << "only the left button presses";
}

TEST(ImageButton, QuickTapShowsPressForTwoFramesThenOutAndClicksOnce)
{
    SGameHierarchy h;
    LoadMap(h, Obj("Button", "CImageButton", Prop("Plays mechanics sounds", "1"),
                   Obj("Out", "CPanel", "") + Obj("Over", "CPanel", "") + Obj("Press", "CPanel", "")));
    auto button = FindObjectNamed<CImageButton>(*h.m_Hierarchy, "Button");
    ASSERT_NE(button, nullptr);
    AddCountingAction(h, button, "OnClick");
    // Firings are counted by event name, not by button, so the count is cleared before the touch
    // for the 1 below to mean this touch alone.
    ResetCountedFirings();
    SGestureEventInfo touch = SimpleTouch();
    // Start and end arrive with no Update between them, as in a tap shorter than one frame.
    button->SimpleTouchStart(touch);
    button->SimpleTouchEnd(touch);
    // The first entry is taken before any Update. The four entries are therefore the state after
    // the touch and after updates one, two and three: the press outlasts the first update and is
    // gone after the second.
    std::vector<std::string> frames{Shown(*button)};
    for (int frame = 0; frame < 3; ++frame)
    {
        button->Update(0.016f);
        frames.push_back(Shown(*button));
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"Press", "Press", "Out", "Out"}));
    EXPECT_EQ(CountedFirings("OnClick"), 1);
    // The whole list is compared, so each sound plays once and in this order, although no mouse
    // enter was fired.
    EXPECT_EQ(h.m_Project->m_Played, (std::vector<std::string>{"Button_Over", "Button_Click"}));
    // Another kind of gesture is not the button's touch.
    SGestureEventInfo tap;
    tap.type = GESTURE_TAP;
    button->SimpleTouchStart(tap);
    EXPECT_EQ(Shown(*button), "Out");
    // A touch click on its own is ignored: the touch end makes the left click.
    button->FireClickEvents(CLICK_TOUCH, vec2{});
    // The count runs on from the touch above, so still 1 means the touch click added nothing.
    EXPECT_EQ(CountedFirings("OnClick"), 1);
}

TEST(ImageButton, CursorAtLevelSixteenOrEighteenInADialogAndNoneForZero)
{
    SGameHierarchy h;
    auto plain = h.Make<CImageButton>("Plain");
    auto dialog = h.Make<CDialog>("Dialog");
    auto inDialog = h.Make<CImageButton>("InDialog", dialog);
    auto quiet = h.Make<CImageButton>("Quiet");
    // The field is edited as text, and its 2 is the same cursor number that CursorTypeToString
    // gets below.
    EditFieldText(*plain, "Cursor", "2");
    EditFieldText(*inDialog, "Cursor", "2");
    const std::string hand = CursorTypeToString(2);
    plain->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CImageButton::kCursorLevel), hand);
    plain->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CImageButton::kCursorLevel), "");
    inDialog->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CImageButton::kDialogCursorLevel), hand);
    // The plain button gave up its level when the pointer left, so an empty level here shows that
    // the dialog's button sets only its own.
    EXPECT_EQ(CursorAt(CImageButton::kCursorLevel), "");
    inDialog->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CImageButton::kDialogCursorLevel), "");
    quiet->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(CursorAt(CImageButton::kCursorLevel), "");
    EXPECT_TRUE(h.m_Project->m_Played.empty()) << "sounds off by default";
}

TEST(NoInputButton, NeverTakesInputAndLeavesWhenAnAncestorHides)
{
    SGameHierarchy h;
    auto parent = h.Make<CWidget>("Parent");
    auto area = h.Make<CNoInputButton>("Area", parent);
    EXPECT_TRUE(area->IsActiveInTree());
    area->Update(0.016f);
    EXPECT_TRUE(area->IsNoInput()) << "set by the first active update";
    // Only the parent is hidden; the area turns inactive through its ancestor, without its own
    // visibility being touched.
    parent->Hide();
    EXPECT_FALSE(area->IsActiveInTree());
    area->Update(0.016f);
    EXPECT_FALSE(area->IsPointerOver());
    auto panel = h.Make<CMovablePanel>("Slot");
    EXPECT_EQ(panel->GetFinalPos(), (vec2{0.0f, 0.0f}));
    EXPECT_EQ(panel->GetLinkedObject(), nullptr);
}

TEST(GameMapNeighbours, SetHPSClampsTheHintPace)
{
    // The function is looked up by its registered name, and the result is read back through
    // GetHintPerFrame, so the test covers both the registration and the value they share.
    std::shared_ptr<CFunctionDef> alias = CGameMap::GetStaticTypeInfo()->FindFunction("SetHPS");
    ASSERT_NE(alias, nullptr);
    struct SCase
    {
        const char* text;
        float stored;
    };
    // Values are held between 0.05 and 30: 0 and -3 rise to 0.05, 100 drops to 30 and 2 passes
    // unchanged. NaN compares false with both bounds, so it needs its own result, 1.
    const SCase cases[] = {{"0", 0.05f}, {"100", 30.0f}, {"2", 2.0f}, {"-3", 0.05f}, {"nan", 1.0f}};
    for (const SCase& c : cases)
    {
        const char* const args[] = {c.text};
        EXPECT_TRUE(alias->CallWithStrings(args, 1, nullptr, nullptr)) << c.text;
        EXPECT_FLOAT_EQ(CGameMap::GetHintPerFrame(), c.stored) << c.text;
    }
    // The pace is static and outlives this test, so it is set to a known value whichever case ran
    // last.
    CGameMap::SetHintPerFrame(1.0f);
}

TEST(MechanicsSounds, PlayingALoggedMechanicsSound)
{
    SGameHierarchy h;
    auto sounds = h.Make<CProject_MechanicsSounds>("MechanicsSounds");
    // The sound is placed inside a group under the sounds object, not directly beneath it, and is
    // still found by name.
    auto group = h->CreateObject("Mechanics Sounds", "CGroup", sounds);
    h.Make<CMechanicsSound>("Close_up", group);
    CCapturedLog log;
    EXPECT_TRUE(sounds->_PlayGameSound("Close_up"));
    EXPECT_EQ(log.CountLine("Playing mechanics sound Close_up"), 1);
    // Names match by case: "close_up" does not find "Close_up", and the call reports that by
    // returning false.
    EXPECT_FALSE(sounds->_PlayGameSound("close_up"));
}
TEST(AchievementNeighbours, ProgressNeverGoesDownUnlessForcedAndStaysWithinZeroAndOne)
{
    SGameHierarchy h;
    auto achievement = h.Make<CAchievement>("Explorer");
    achievement->SetProgress(0.6f);
    achievement->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(achievement->GetProgress(), 0.6f);
    // The second argument forces the value, so the same 0.4 that was ignored above is now stored.
    achievement->SetProgress(0.4f, true);
    EXPECT_FLOAT_EQ(achievement->GetProgress(), 0.4f);
    // 1.5 is above the stored 0.4, so it is accepted without forcing, cut to 1, and that completes
    // the achievement.
    achievement->SetProgress(1.5f);
    EXPECT_FLOAT_EQ(achievement->GetProgress(), 1.0f);
    EXPECT_TRUE(achievement->IsCompleted());
    // NaN is stored as 0 rather than kept. The call is forced because going from 1 to 0 lowers the
    // progress.
    achievement->SetProgress(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_FLOAT_EQ(achievement->GetProgress(), 0.0f);
}
} // namespace Tovra::Test
