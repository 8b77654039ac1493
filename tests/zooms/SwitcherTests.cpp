// The switchers: the zoom switcher's cursor, glow, conditions and item drags; the pop-up switchers; the
// zoom's background and close button; and the location, back, full-screen, minigame and skip-intro
// switchers' answers.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/CObjectHighlightSettings.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/GameObjects/Conditions/IsAEInStateCondition.h"
#include "core/Source/GameObjects/Conditions/IsToggledCondition.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomBackground.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/CLowLevelInput.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CToggleButton.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "tests/support/CapturedLog.h"
#include "tests/zooms/ZoomsTestSupport.h"

namespace Tovra::Test
{
// A condition whose answer the test sets.
class CZoomsCondition : public CCondition
{
    TV_RTTI_CLASS(CZoomsCondition, CCondition)

public:
    bool CheckCondition() override { return m_Answer; }
    bool m_Answer = true;
};
TV_RTTI_IMPLEMENT(CZoomsCondition, 0)
bool CZoomsCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A zoom switcher of data whose class lost its condition list: its record is a game object's.
class CListlessZoomSwitcher : public CZoomSwitcher
{
    TV_RTTI_CLASS(CListlessZoomSwitcher, CGameObject)
};
TV_RTTI_IMPLEMENT(CListlessZoomSwitcher, 0)
bool CListlessZoomSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
std::string CursorAt(int32_t level)
{
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    return cursor ? cursor->GetCursor(level).name : "<no cursor service>";
}

// An inventory for the test, the one GetInstance answers while it lives, holding nothing.
struct SInventory
{
    explicit SInventory(SZoomsHierarchy& h) : m_Inventory(h.Make<CInventory>("Inventory")) {}
    ~SInventory() { m_Inventory->SetSelectedItem(nullptr); }
    std::shared_ptr<CInventory> m_Inventory;
};

// Touch input from the mouse while it lives, as on a touch device.
struct STouchInput
{
    STouchInput() : m_Input(SceneServices().m_Input)
    {
        if (m_Input)
        {
            m_Previous = m_Input->GetEmulationMode();
            m_Input->SetEmulationMode(EMULATE_TOUCH_FROM_MOUSE | EMULATE_ADDITIVE);
        }
    }
    ~STouchInput()
    {
        if (m_Input)
            m_Input->SetEmulationMode(m_Previous);
    }
    std::shared_ptr<IInput> m_Input;
    int32_t m_Previous = 0;
};

SDragGestureEventInfo DragAt(const vec2& position)
{
    SDragGestureEventInfo drag;
    drag.type = GESTURE_DRAG;
    drag.position = position;
    return drag;
}
} // namespace

// Over an interactive switcher the hover cursor is its type ("Close Up" by default; a negative code is
// "Unknown"), and the glow fades in additively to the settings' intensity.
TEST(ZoomSwitcher, HoverShowsItsCursorAndAnAdditiveGlow)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    rig.scene->CollectContents();
    auto switcher = rig.AddSwitcher("DeskSwitcher", desk);
    auto settings = rig.h.Make<CObjectHighlightSettings>("Highlights");
    EditFieldText(*settings, "ZoomSwitcher.Enabled", "1");
    switcher->SetTexture("desk.png");

    switcher->FireMouseEnter(nullptr, vec2{});
    if (SceneServices().m_Cursor)
    {
        EXPECT_EQ(CursorAt(CZoomSwitcher::kHoverCursorLevel), "Close Up");
    }
    ASSERT_TRUE(switcher->GetGlow().m_Drawable);
    EXPECT_EQ(switcher->GetGlow().m_Drawable->GetBlendMode(), 2);
    switcher->Update(0.125f);
    EXPECT_NEAR(switcher->GetGlow().m_Drawable->GetColor().a, 0.25f, 1e-4f);
    switcher->Update(0.125f);
    EXPECT_NEAR(switcher->GetGlow().m_Drawable->GetColor().a, 0.5f, 1e-4f) << "full glow at the intensity";
    switcher->FireMouseLeave(nullptr, vec2{});
    if (SceneServices().m_Cursor)
    {
        EXPECT_EQ(CursorAt(CZoomSwitcher::kHoverCursorLevel), "");
    }
    switcher->Update(0.25f);
    EXPECT_NEAR(switcher->GetGlow().m_Drawable->GetColor().a, 0.0f, 1e-4f);

    EditFieldText(*switcher, "Cursor Type", "-3");
    switcher->FireMouseEnter(nullptr, vec2{});
    if (SceneServices().m_Cursor)
    {
        EXPECT_EQ(CursorAt(CZoomSwitcher::kHoverCursorLevel), "Unknown");
    }

    // No glow without the settings' switch, or without a texture to draw.
    auto plain = rig.AddSwitcher("Plain", desk);
    plain->FireMouseEnter(nullptr, vec2{});
    EXPECT_FALSE(plain->GetGlow().m_Drawable);
}

// Conditions gate the switcher: all must hold, an empty list holds, other objects in the list are skipped,
// and a class without the list is never interactive.
TEST(ZoomSwitcher, ConditionsGateTheSwitcher)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    rig.scene->CollectContents();
    auto switcher = rig.AddSwitcher("DeskSwitcher", desk);
    EXPECT_TRUE(switcher->CheckConditions());
    rig.h.Make<CWidget>("Conditions_NotACondition", switcher);
    EXPECT_TRUE(switcher->CheckConditions());
    auto condition = rig.h.Make<CZoomsCondition>("Conditions_Lock", switcher);
    condition->m_Answer = false;
    EXPECT_FALSE(switcher->CheckConditions());
    EXPECT_FALSE(switcher->IsInteractive());
    switcher->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_FALSE(CZoomScene::IsZoomOpen());
    condition->m_Answer = true;
    switcher->FireClickEvents(CLICK_RIGHT, vec2{});
    EXPECT_FALSE(CZoomScene::IsZoomOpen()) << "a right click opens nothing";
    switcher->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_TRUE(CZoomScene::IsZoomOpen());

    auto listless = rig.h.Make<CListlessZoomSwitcher>("Listless", rig.location);
    listless->SetTarget(desk);
    CCapturedLog log;
    EXPECT_FALSE(listless->CheckConditions());
    EXPECT_TRUE(log.HasLine("Failed to get Conditions list: " + listless->GetPath()));
}

// The list is asked at every hover: a condition added, renamed into or out of the list, moved into its
// container or destroyed after an answer counts at the next question, in every switcher that holds it.
TEST(ZoomSwitcher, ConditionsChangedAfterAnAnswerCountAtTheNext)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    rig.scene->CollectContents();
    auto switcher = rig.AddSwitcher("DeskSwitcher", desk);
    auto other = rig.AddSwitcher("OtherSwitcher", desk);
    EXPECT_TRUE(switcher->CheckConditions());
    EXPECT_TRUE(other->CheckConditions());

    auto lock = rig.h.Make<CZoomsCondition>("Lock", switcher);
    lock->m_Answer = false;
    EXPECT_TRUE(switcher->CheckConditions()) << "not named after the list";
    lock->SetName("Conditions_Lock");
    EXPECT_FALSE(switcher->CheckConditions());
    EXPECT_TRUE(other->CheckConditions()) << "the other switcher's list is its own";
    // The answer itself is asked anew each time.
    lock->m_Answer = true;
    EXPECT_TRUE(switcher->CheckConditions());
    lock->m_Answer = false;
    EXPECT_FALSE(switcher->CheckConditions());
    lock->SetName("Unlisted");
    EXPECT_TRUE(switcher->CheckConditions());

    auto container = rig.h.Make<CHierarchyObject>("Conditions", other);
    auto bolt = rig.h.Make<CZoomsCondition>("Bolt", container);
    bolt->m_Answer = false;
    EXPECT_FALSE(other->CheckConditions()) << "a member of the list's own child";
    rig.h->DestroyObject(bolt);
    bolt.reset();
    EXPECT_TRUE(other->CheckConditions());
    auto latch = rig.h.Make<CZoomsCondition>("Conditions_Latch", other);
    latch->m_Answer = false;
    EXPECT_FALSE(other->CheckConditions());
    rig.h->DestroyObject(latch);
    latch.reset();
    EXPECT_TRUE(other->CheckConditions());
    EXPECT_TRUE(other->IsInteractive());
}

// A flag and a state a switcher waits for, with a second button and element to point its conditions at.
struct SWaitedFor
{
    explicit SWaitedFor(SZoomRig& rig)
        : lamp(rig.h.Make<CToggleButton>("Lamp", rig.location)),
          spareLamp(rig.h.Make<CToggleButton>("SpareLamp", rig.location)),
          drawer(rig.h.Make<CActiveElement>("Drawer", rig.location)),
          spareDrawer(rig.h.Make<CActiveElement>("SpareDrawer", rig.location))
    {
        lamp->SetToggled(true);
        drawer->SetCurrentState("Open");
        spareDrawer->SetCurrentState("Shut");
    }
    // The two conditions under the switcher, the flag's first.
    void Attach(SZoomRig& rig, const std::shared_ptr<CZoomSwitcher>& switcher)
    {
        toggled = rig.h.Make<CIsToggledCondition>("Conditions_Lamp", switcher);
        toggled->SetToggleButton(lamp);
        inState = rig.h.Make<CIsAEInStateCondition>("Conditions_Drawer", switcher);
        inState->SetActiveElement(drawer);
        inState->SetStateName("Open");
    }

    std::shared_ptr<CToggleButton> lamp, spareLamp;
    std::shared_ptr<CActiveElement> drawer, spareDrawer;
    std::shared_ptr<CIsToggledCondition> toggled;
    std::shared_ptr<CIsAEInStateCondition> inState;
};

// A switcher's answer is asked at every hover and kept between questions while nothing it reads changes:
// every way of changing what a condition reads counts at the next question, in setters, through the
// properties, and as a load writes the fields.
TEST(ZoomSwitcher, ConditionsOfFlagsAndStatesFollowEveryChangeOfWhatTheyRead)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    rig.scene->CollectContents();
    auto switcher = rig.AddSwitcher("DeskSwitcher", desk);
    SWaitedFor waited(rig);
    waited.Attach(rig, switcher);
    const auto loadText = [](CRttiClass& object, const char* field, const char* text)
    {
        const std::shared_ptr<CClassField> record = object.GetTypeInfo()->FindField(field);
        ASSERT_NE(record, nullptr) << field;
        EXPECT_TRUE(record->LoadFromString(&object, text, object.GetPropertyInstanceTag(), nullptr)) << field;
    };
    struct SChange
    {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    };
    const std::vector<SChange> changes{
        {"the button untoggled", [&] { waited.lamp->SetToggled(false); },
         [&] { waited.lamp->SetToggled(true); }},
        {"the button untoggled silently", [&] { waited.lamp->SetToggledSilently(false); },
         [&] { waited.lamp->SetToggledSilently(true); }},
        {"the button's field edited", [&] { EditFieldText(*waited.lamp, "Toggled", "0"); },
         [&] { EditFieldText(*waited.lamp, "Toggled", "1"); }},
        {"the button's field loaded", [&] { loadText(*waited.lamp, "Toggled", "0"); },
         [&] { loadText(*waited.lamp, "Toggled", "1"); }},
        {"the element's state set", [&] { waited.drawer->SetCurrentState("Shut"); },
         [&] { waited.drawer->SetCurrentState("Open"); }},
        {"the element's state edited", [&] { EditFieldText(*waited.drawer, "Logic.m_CurState", "Shut"); },
         [&] { EditFieldText(*waited.drawer, "Logic.m_CurState", "Open"); }},
        {"the element's state loaded", [&] { loadText(*waited.drawer, "Logic.m_CurState", "Shut"); },
         [&] { loadText(*waited.drawer, "Logic.m_CurState", "Open"); }},
        {"the state name set", [&] { waited.inState->SetStateName("Shut"); },
         [&] { waited.inState->SetStateName("Open"); }},
        {"the state name edited", [&] { EditFieldText(*waited.inState, "State name", "open"); },
         [&] { EditFieldText(*waited.inState, "State name", "Open"); }},
        {"the condition reversed", [&] { waited.toggled->SetReversed(true); },
         [&] { waited.toggled->SetReversed(false); }},
        {"the condition's reverse edited", [&] { EditFieldText(*waited.inState, "Reverse", "1"); },
         [&] { EditFieldText(*waited.inState, "Reverse", "0"); }},
        {"the button replaced", [&] { waited.toggled->SetToggleButton(waited.spareLamp); },
         [&] { waited.toggled->SetToggleButton(waited.lamp); }},
        {"the button's reference edited",
         [&] { SetReference(*waited.toggled, "Toggle button", *waited.spareLamp); },
         [&] { SetReference(*waited.toggled, "Toggle button", *waited.lamp); }},
        {"the element replaced", [&] { waited.inState->SetActiveElement(waited.spareDrawer); },
         [&] { waited.inState->SetActiveElement(waited.drawer); }},
        {"the element's reference loaded",
         [&] {
             loadText(*waited.inState, "Active Element", GuidToString(waited.spareDrawer->GetGuid()).c_str());
         },
         [&]
         { loadText(*waited.inState, "Active Element", GuidToString(waited.drawer->GetGuid()).c_str()); }},
    };
    for (const SChange& change : changes)
    {
        ASSERT_TRUE(switcher->CheckConditions()) << "before " << change.what;
        ASSERT_TRUE(switcher->IsInteractive()) << "before " << change.what;
        change.breakIt();
        EXPECT_FALSE(switcher->CheckConditions()) << change.what;
        EXPECT_FALSE(switcher->IsInteractive()) << change.what;
        change.mendIt();
        EXPECT_TRUE(switcher->CheckConditions()) << change.what << ", mended";
    }

    // A target that dies answers as a missing one; the element's condition says so at every question.
    ASSERT_TRUE(switcher->CheckConditions());
    rig.h->DestroyObject(waited.lamp);
    waited.lamp.reset();
    EXPECT_FALSE(switcher->CheckConditions()) << "the button destroyed";
    waited.toggled->SetToggleButton(waited.spareLamp);
    waited.spareLamp->SetToggled(true);
    ASSERT_TRUE(switcher->CheckConditions());
    rig.h->DestroyObject(waited.drawer);
    waited.drawer.reset();
    CCapturedLog log;
    EXPECT_FALSE(switcher->CheckConditions()) << "the element destroyed";
    EXPECT_FALSE(switcher->CheckConditions());
    EXPECT_EQ(log.CountLine(waited.inState->GetPath() + ": Condition target is empty!"), 2);
}

// The switcher's own state and its target count with its kept conditions: after each change the answer is
// the one worked out from scratch (the game object's switches, the list walked anew, the target), and it
// comes back when the change is undone.
TEST(ZoomSwitcher, InteractiveFollowsTheSwitchersStateBesideItsKeptConditions)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    rig.scene->CollectContents();
    auto frame = rig.h.Make<CWidget>("Frame", rig.location);
    auto switcher = rig.h.Make<CZoomSwitcher>("Spot", frame);
    switcher->SetTarget(desk);
    SWaitedFor waited(rig);
    waited.Attach(rig, switcher);
    const auto uncached = [&]
    {
        const std::shared_ptr<CZoomContent> target = switcher->GetTargetContent();
        return switcher->IsVisible() && switcher->IsInputEnabled() && switcher->IsEnabled() &&
               switcher->CheckConditionsOfListField("Conditions", true) && target && !target->IsExpired();
    };
    std::shared_ptr<CZoomsCondition> extra;
    struct SChange
    {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    };
    const std::vector<SChange> changes{
        {"the switcher disabled", [&] { switcher->SetEnabled(false); }, [&] { switcher->SetEnabled(true); }},
        {"the switcher hidden", [&] { switcher->SetVisible(false); }, [&] { switcher->SetVisible(true); }},
        {"its parent hidden", [&] { frame->SetVisible(false); }, [&] { frame->SetVisible(true); }},
        {"its input switched off", [&] { switcher->SetNoInput(true); }, [&] { switcher->SetNoInput(false); }},
        {"the flag cleared", [&] { waited.lamp->SetToggled(false); }, [&] { waited.lamp->SetToggled(true); }},
        {"the state changed", [&] { waited.drawer->SetCurrentState("Shut"); },
         [&] { waited.drawer->SetCurrentState("Open"); }},
        {"a failing condition added",
         [&]
         {
             extra = rig.h.Make<CZoomsCondition>("Conditions_Extra", switcher);
             extra->m_Answer = false;
         },
         [&]
         {
             rig.h->DestroyObject(extra);
             extra.reset();
         }},
        {"the target taken away", [&] { switcher->SetTarget(nullptr); }, [&] { switcher->SetTarget(desk); }},
        {"the target expired", [&] { desk->SetExpiredCounter(0); }, [&] { desk->SetExpiredCounter(-1); }},
    };
    for (const SChange& change : changes)
    {
        // Asked twice, so that the second answer is a kept one.
        ASSERT_TRUE(switcher->IsInteractive()) << "before " << change.what;
        ASSERT_TRUE(switcher->IsInteractive()) << "before " << change.what;
        change.breakIt();
        EXPECT_FALSE(uncached()) << change.what;
        EXPECT_EQ(switcher->IsInteractive(), uncached()) << change.what;
        EXPECT_EQ(switcher->IsInteractive(), uncached()) << change.what << ", asked again";
        change.mendIt();
        EXPECT_TRUE(uncached()) << change.what << ", mended";
        EXPECT_EQ(switcher->IsInteractive(), uncached()) << change.what << ", mended";
    }
}

namespace
{
// A glowing switcher under a parent frame, and the colour its glow should show, worked out from scratch.
struct SGlowRig
{
    SGlowRig()
    {
        desk = rig.AddContent("Desk");
        rig.scene->CollectContents();
        frame = rig.h.Make<CWidget>("Frame", rig.location);
        switcher = rig.h.Make<CZoomSwitcher>("Spot", frame);
        switcher->SetWidth(200.0f);
        switcher->SetHeight(150.0f);
        switcher->SetTarget(desk);
        switcher->SetTexture("desk.png");
        MakeSettings();
    }
    void MakeSettings()
    {
        settings = rig.h.Make<CObjectHighlightSettings>("Highlights");
        EditFieldText(*settings, "ZoomSwitcher.Enabled", "1");
    }
    color Expected() const
    {
        color tint = switcher->GetColorAbsolute();
        tint.a = switcher->GetGlow().m_Level * settings->GetZoomSwitcher().m_Intensity * tint.a;
        return tint;
    }
    // One frame, then whether the glow shows the colour worked out from scratch.
    void Frame(const std::string& what, float seconds = 1.0f / 60.0f)
    {
        switcher->Update(seconds);
        ASSERT_TRUE(switcher->GetGlow().m_Drawable) << what;
        const color shown = switcher->GetGlow().m_Drawable->GetColor();
        const color expected = Expected();
        EXPECT_NEAR(shown.r, expected.r, 1e-6f) << what;
        EXPECT_NEAR(shown.g, expected.g, 1e-6f) << what;
        EXPECT_NEAR(shown.b, expected.b, 1e-6f) << what;
        EXPECT_NEAR(shown.a, expected.a, 1e-6f) << what;
    }

    SZoomRig rig;
    std::shared_ptr<CZoomContent> desk;
    std::shared_ptr<CWidget> frame;
    std::shared_ptr<CZoomSwitcher> switcher;
    std::shared_ptr<CObjectHighlightSettings> settings;
};
} // namespace

// A still glow is not sent again at every frame, so each change of what its colour is worked out from must
// reach the next frame: the switcher's colour or alpha, a parent's passed down, the settings' intensity,
// the level fading either way, and colours set while the settings were gone.
TEST(ZoomSwitcher, TheGlowsColourFollowsEveryChangeOfWhatItIsWorkedOutFrom)
{
    SGlowRig glow;
    glow.switcher->FireMouseEnter(nullptr, vec2{});
    glow.Frame("the first frame", 0.125f);
    glow.Frame("fully in", 0.25f);
    ASSERT_EQ(glow.switcher->GetGlow().m_Phase, SElementGlow::kStill);
    glow.Frame("a still frame");

    struct SChange
    {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<SChange> changes{
        {"the switcher's colour",
         [&] {
             glow.switcher->SetColor(color{0.5f, 0.8f, 0.25f, 1.0f});
         }},
        {"the switcher's alpha", [&] { glow.switcher->SetAlpha(0.4f); }},
        {"a parent's colour passed down",
         [&]
         {
             glow.frame->SetForceColor(true);
             glow.frame->SetColor(color{0.25f, 0.5f, 1.0f, 1.0f});
         }},
        {"a parent's alpha", [&] { glow.frame->SetAlpha(0.5f); }},
        {"the parent's colour no longer passed down", [&] { glow.frame->SetForceColor(false); }},
        {"the intensity", [&] { EditFieldText(*glow.settings, "ZoomSwitcher.Intensity", "0.8"); }},
        {"the intensity as a load writes it",
         [&]
         {
             const std::shared_ptr<CClassField> field =
                 glow.settings->GetTypeInfo()->FindFieldInGroup("ZoomSwitcher", "Intensity");
             ASSERT_NE(field, nullptr);
             EXPECT_TRUE(field->LoadFromString(glow.settings.get(), "0.3",
                                               glow.settings->GetPropertyInstanceTag(), nullptr));
         }},
    };
    for (const SChange& change : changes)
    {
        const color before = glow.switcher->GetGlow().m_Drawable->GetColor();
        change.make();
        glow.Frame(change.what);
        EXPECT_NE(glow.switcher->GetGlow().m_Drawable->GetColor(), before) << change.what << " shows";
        glow.Frame(std::string(change.what) + ", a frame later");
    }

    // Fading out and in again: every frame's level shows.
    glow.switcher->FireMouseLeave(nullptr, vec2{});
    for (int i = 0; i < 4; ++i)
        glow.Frame("fading out", 0.05f);
    glow.switcher->FireMouseEnter(nullptr, vec2{});
    for (int i = 0; i < 3; ++i)
        glow.Frame("fading in again", 0.05f);
    glow.Frame("fully in again", 0.5f);

    // Without the settings the glow is left alone while the switcher's colours are sent without it; the
    // settings back, the next frame shows the glow's colour again.
    glow.rig.h->DestroyObject(glow.settings);
    glow.settings.reset();
    EXPECT_EQ(CObjectHighlightSettings::GetInstancePtr(), nullptr) << "the settings' last hold gone";
    glow.switcher->SetColor(color{1.0f, 1.0f, 1.0f, 0.9f});
    glow.switcher->Update(1.0f / 60.0f);
    glow.MakeSettings();
    // The intensity the glow had: only what the switcher's colours overwrote tells the glow to send again.
    EditFieldText(*glow.settings, "ZoomSwitcher.Intensity", "0.3");
    EXPECT_EQ(CObjectHighlightSettings::GetInstancePtr(), glow.settings.get());
    glow.Frame("the settings back");
}

// A settled switcher is left at once by its base updates; whatever starts to move below or on it still
// moves at the next frame: a fade of its own (and its glow with it), a child's fade, a child added.
TEST(ZoomSwitcher, ASettledSwitcherStillAdvancesWhatStartsToMove)
{
    SGlowRig glow;
    glow.switcher->FireMouseEnter(nullptr, vec2{});
    glow.Frame("fully in", 0.5f);
    auto child = glow.rig.h.Make<CWidget>("Badge", glow.switcher);
    for (int i = 0; i < 3; ++i)
        glow.Frame("settling");

    glow.switcher->FadeOut(1.0f);
    glow.Frame("its own fade", 0.25f);
    EXPECT_NEAR(glow.switcher->GetColor().a, 0.75f, 1e-4f);
    glow.Frame("its own fade, later", 0.25f);
    EXPECT_NEAR(glow.switcher->GetColor().a, 0.5f, 1e-4f);
    glow.switcher->FadeIn(0.01f);
    for (int i = 0; i < 3; ++i)
        glow.Frame("settling again");
    ASSERT_FALSE(glow.switcher->IsFading());

    child->FadeOut(1.0f);
    glow.Frame("a child's fade", 0.5f);
    EXPECT_NEAR(child->GetColor().a, 0.5f, 1e-4f);
    glow.Frame("a child's fade, at its end", 0.75f);
    EXPECT_EQ(child->GetColor().a, 0.0f);
    glow.Frame("a child's fade, ended");
    EXPECT_FALSE(child->IsFading());
    EXPECT_FALSE(child->IsVisibleLocal()) << "a fade out ends hidden";

    auto late = glow.rig.h.Make<CWidget>("LateBadge", glow.switcher);
    late->FadeOut(1.0f);
    glow.Frame("a child added", 0.5f);
    EXPECT_NEAR(late->GetColor().a, 0.5f, 1e-4f);
}

// With a zoom open only the switchers inside it open anything, by click and by item.
TEST(ZoomSwitcher, WithAZoomOpenOnlySwitchersInsideItOpen)
{
    SZoomRig rig;
    SInventory inventory(rig.h);
    auto desk = rig.AddContent("Desk");
    auto drawer = rig.AddContent("Drawer");
    auto chest = rig.AddContent("Chest");
    rig.scene->CollectContents();
    auto outside = rig.AddSwitcher("ChestSwitcher", chest);
    rig.Open(desk);
    auto inside = rig.h.Make<CZoomSwitcher>("DrawerSwitcher", desk);
    inside->SetTarget(drawer);
    auto key = rig.h.Make<CItem>("Key");
    EXPECT_FALSE(outside->UseOnObject(key));
    outside->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(CZoomScene::GetOpenZoomContent(), desk);
    EXPECT_TRUE(inside->UseOnObject(key));
    EXPECT_EQ(rig.scene->GetCurrentContent(), drawer);

    // A pop-up switcher takes no items.
    auto note = rig.h.Make<CPopupSwitcher>("Note", desk);
    note->SetTarget(rig.AddContent<CPopUpContent>("Card"));
    EXPECT_FALSE(note->UseOnObject(key));
}

// Each object answers the zoom content it lies in, the innermost, itself when it is one, asked as often as an
// item search asks it.
TEST(ZoomSwitcher, AnObjectsEnclosingZoomIsTheInnermostContentAboveIt)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    auto drawer = rig.h.Make<CZoomContent>("Drawer", desk);
    auto inDesk = rig.h.Make<CZoomSwitcher>("DeskSwitcher", desk);
    auto inDrawer = rig.h.Make<CZoomSwitcher>("DrawerSwitcher", drawer);
    auto outside = rig.AddSwitcher("LocationSwitcher", desk);
    const std::vector<std::pair<std::shared_ptr<CHierarchyObject>, std::shared_ptr<CHierarchyObject>>> cases{
        {desk, desk},       {drawer, drawer},   {inDesk, desk},
        {inDrawer, drawer}, {outside, nullptr}, {rig.location, nullptr}};
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& [object, content] : cases)
            EXPECT_EQ(object->GetEnclosingZoomContent(), content) << object->GetName() << " round " << round;
    }
}

// An item held over the switcher opens its zoom after the rest time (1 s without a hint system); moves
// beyond 0.4 cm restart the wait and leaving stops it.
TEST(ZoomSwitcher, AnItemRestingOverTheSwitcherOpensTheZoom)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    rig.scene->CollectContents();
    auto switcher = rig.AddSwitcher("DeskSwitcher", desk);
    auto dragged = rig.h.Make<CItemObject>("Lamp", rig.location);
    auto notAnItem = rig.h.Make<CWidget>("Stone", rig.location);
    EXPECT_EQ(switcher->GetDragOverDelay(), 1.0f);

    SDragGestureEventInfo stone = DragAt({10.0f, 10.0f});
    switcher->DraggedObjectEnter(notAnItem, stone);
    EXPECT_FALSE(switcher->IsItemDraggedOver());

    SDragGestureEventInfo drag = DragAt({10.0f, 10.0f});
    switcher->DraggedObjectEnter(dragged, drag);
    EXPECT_TRUE(switcher->IsItemDraggedOver());
    rig.h->Update(0.6f);
    drag.position = vec2{10.0f + 20.0f, 10.0f};
    switcher->DraggedObjectOver(dragged, drag);
    rig.h->Update(0.6f);
    EXPECT_FALSE(CZoomScene::IsZoomOpen()) << "the move restarted the wait";
    rig.h->Update(0.5f);
    EXPECT_TRUE(CZoomScene::IsZoomOpen());
    rig.scene->AfterShow();
    rig.Close();

    switcher->DraggedObjectLeave(dragged, drag);
    EXPECT_FALSE(switcher->IsItemDraggedOver());
    switcher->DraggedObjectEnter(dragged, drag);
    switcher->DraggedObjectDrop(dragged, drag);
    rig.h->Update(1.5f);
    EXPECT_FALSE(CZoomScene::IsZoomOpen()) << "a release ends the wait";

    // A pop-up switcher is not opened by dragging.
    auto note = rig.h.Make<CPopupSwitcher>("Note", rig.location);
    note->SetTarget(rig.AddContent<CPopUpContent>("Card"));
    note->DraggedObjectEnter(dragged, drag);
    EXPECT_FALSE(note->IsItemDraggedOver());
}

// The pop-up switcher gives the card its flight: from itself, to its hide target, with its rotation; it
// fades itself out when picked, also without a target.
TEST(PopupSwitcher, FillsTheCardsFlightAndFadesOnPick)
{
    SZoomRig rig;
    auto card = rig.AddContent<CPopUpContent>("Card");
    rig.scene->CollectContents();
    auto pocket = rig.h.Make<CWidget>("Pocket", rig.location);
    pocket->SetPosition(vec2{900.0f, 700.0f});
    auto note = rig.h.Make<CPopupSwitcher>("Note", rig.location);
    note->SetTarget(card);
    SetReference(*note, "Zoom Params.Hide Target", *pocket);
    EditFieldText(*note, "Zoom Params.Start Width", "50");
    EditFieldText(*note, "Zoom Params.Start Height", "40");
    SZoomShowParams params;
    note->FillZoomParams(params);
    EXPECT_TRUE(params.hasTargetPosition);
    EXPECT_EQ(params.targetPosition, (vec2{900.0f, 700.0f}));
    EXPECT_TRUE(params.useCustomSize);
    EXPECT_EQ(params.customSize, (vec2{50.0f, 40.0f}));
    EXPECT_TRUE(params.hasRotation && params.showParticles && params.scaleFromSourceOnShow &&
                params.scaleToSourceOnHide);
    EXPECT_FALSE(params.hideSource);

    note->OpenZoom();
    EXPECT_TRUE(note->HasBeenUsed());
    EXPECT_TRUE(note->IsFading());
    EXPECT_EQ(rig.scene->GetCurrentContent(), card);

    auto empty = rig.h.Make<CPopupSwitcher>("Empty", rig.location);
    empty->OpenZoom();
    EXPECT_TRUE(empty->IsFading()) << "fades on pick without a target too";
    // New pop-up switchers stop glimmering once visited.
    EXPECT_TRUE(empty->IsNoGlimmerAfterVisit());
}

// A shared pop-up switcher's picture is its texture less the last "_thumb".
TEST(PopupSwitcher, SharedPopUpTakesItsTextureWithoutThumb)
{
    struct SCase
    {
        const char* m_Texture;
        const char* m_PopUp;
    };
    for (const SCase& c : {SCase{"note_thumb.png", "note.png"}, SCase{"note.png", "note.png"},
                           SCase{"a_thumb_b_thumb.png", "a_thumb_b.png"}, SCase{"", ""}})
    {
        EXPECT_EQ(CSGPopupSwitcher::StripThumbSuffix(c.m_Texture), c.m_PopUp) << c.m_Texture;
    }
    SZoomRig rig;
    auto card = rig.AddContent<CPopUpContent>("Card");
    rig.scene->CollectContents();
    auto shared = rig.h.Make<CSGPopupSwitcher>("Letter", rig.location);
    shared->SetTarget(card);
    shared->SetTexture("note_thumb.png");
    shared->OnLoad();
    EXPECT_EQ(shared->GetPopupTextureName(), "note.png");
    shared->OpenZoom();
    EXPECT_EQ(card->GetTextureName(), "note.png");
}

// The background and the close button close with an empty hand only; an item held still over the button
// for the hover delay closes, a move of more than 0.4 cm (15.12 px at 96 dpi) restarts the wait.
TEST(ZoomCloseButton, ClosesOnEmptyHandClicksAndOnAnItemHeldStill)
{
    SZoomRig rig;
    SInventory inventory(rig.h);
    auto desk = rig.AddContent("Desk");
    rig.scene->CollectContents();
    auto background = rig.h.Make<CZoomBackground>("Background", rig.zoomLayer);
    auto button = rig.h.Make<CZoomCloseButton>("Close", rig.zoomLayer);
    auto key = rig.h.Make<CItem>("Key");
    auto dragged = rig.h.Make<CItemObject>("KeyObject", rig.location);

    for (const std::shared_ptr<CWidget>& closer : {std::static_pointer_cast<CWidget>(background),
                                                    std::static_pointer_cast<CWidget>(button)})
    {
        SCOPED_TRACE(closer->GetName());
        rig.Open(desk);
        inventory.m_Inventory->SetSelectedItem(key);
        closer->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_FALSE(rig.scene->IsBusy()) << "a held item keeps the zoom open";
        inventory.m_Inventory->SetSelectedItem(nullptr);
        closer->FireClickEvents(CLICK_LEFT, vec2{});
        EXPECT_TRUE(rig.scene->IsBusy());
        rig.scene->AfterHide();
    }

    struct SCase
    {
        float m_Move;
        bool m_Restarts;
    };
    for (const SCase& c : {SCase{15.2f, true}, SCase{15.0f, false}})
    {
        SCOPED_TRACE(c.m_Move);
        rig.Open(desk);
        inventory.m_Inventory->SetSelectedItem(key);
        SDragGestureEventInfo drag = DragAt({400.0f, 300.0f});
        button->DraggedObjectEnter(dragged, drag);
        EXPECT_TRUE(button->IsTrackingDrag());
        rig.h->Update(0.6f);
        drag.position.x += c.m_Move;
        button->DraggedObjectOver(dragged, drag);
        rig.h->Update(0.5f);
        EXPECT_EQ(rig.scene->IsBusy(), !c.m_Restarts);
        rig.h->Update(0.6f);
        EXPECT_TRUE(rig.scene->IsBusy()) << "closed in the end";
        rig.scene->AfterHide();
        button->DraggedObjectLeave(dragged, drag);
        inventory.m_Inventory->SetSelectedItem(nullptr);
    }

    // An item that belongs to the open zoom is carried over the button without closing it.
    auto own = rig.h.Make<CItem>("OwnKey", desk);
    rig.Open(desk);
    inventory.m_Inventory->SetSelectedItem(own);
    EXPECT_TRUE(ZoomClosing::IsItemOfZoomContent(*button, own));
    SDragGestureEventInfo drag = DragAt({400.0f, 300.0f});
    button->DraggedObjectEnter(dragged, drag);
    EXPECT_FALSE(button->IsTrackingDrag());
    inventory.m_Inventory->SetSelectedItem(nullptr);

    // Outside any zoom scene a close button does nothing.
    auto stray = rig.h.Make<CZoomCloseButton>("Stray", rig.location);
    stray->FireClickEvents(CLICK_LEFT, vec2{});
}

// Whatever content connected to a close button or put in its "OnClick" list is dropped when it loads.
TEST(ZoomCloseButton, LoadingDropsConnectionsAndClickActions)
{
    SZoomRig rig;
    auto button = rig.h.Make<CZoomCloseButton>("Close", rig.zoomLayer);
    rig.h.Record(button, {"OnClick"});
    rig.h.Make<CActionLogic>("OnClick_Extra", button);
    button->SetNoInput(true);
    button->OnLoad();
    EXPECT_EQ(button->FindChild("OnClick_Extra"), nullptr);
    EXPECT_TRUE(button->IsInputEnabled());
    button->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(JournalOf({"OnClick"}).empty());
}

// A barred back switcher keeps its target when offered a hidden-object game or a minigame, and shows
// "Nav Back" under the pointer.
TEST(BackSwitcher, RefusesBarredTargetsAndShowsNavBack)
{
    SZoomsHierarchy h;
    auto back = h.Make<CBackSwitcher>("Back");
    auto hall = h.Make<CProject_Location>("Hall");
    auto ho = std::static_pointer_cast<CProject_Hierarchy>(h->CreateObject("Search", std::string("CProject_HOGame"), nullptr));
    auto puzzle =
        std::static_pointer_cast<CProject_Hierarchy>(h->CreateObject("Puzzle", std::string("CProject_MiniGame"), nullptr));
    ASSERT_TRUE(ho && puzzle);
    EXPECT_TRUE(back->IsBack());
    EXPECT_TRUE(back->IsLocationSwitch());
    back->SetTarget(hall);
    back->SetTarget(ho);
    back->SetTarget(puzzle);
    EXPECT_EQ(back->GetTargetHierarchy(), puzzle) << "allowed by default";
    EditFieldText(*back, "Logic.Can back to HO", "0");
    EditFieldText(*back, "Logic.Can back to Minigame", "0");
    back->SetTarget(hall);
    back->SetTarget(ho);
    EXPECT_EQ(back->GetTargetHierarchy(), hall);
    back->SetTarget(puzzle);
    EXPECT_EQ(back->GetTargetHierarchy(), hall);
    back->SetTarget(nullptr);
    EXPECT_EQ(back->GetTargetHierarchy(), hall);

    back->FireMouseEnter(nullptr, vec2{});
    if (SceneServices().m_Cursor)
    {
        EXPECT_EQ(CursorAt(3), "Nav Back");
    }
    back->FireMouseLeave(nullptr, vec2{});
    if (SceneServices().m_Cursor)
    {
        EXPECT_EQ(CursorAt(3), "");
    }
}

// The skip-intro switcher leads to the intro on a first run and to the main menu once a game was played.
TEST(SkipIntroSwitcher, FollowsWhetherAGameWasPlayed)
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    ASSERT_TRUE(profiles);
    const bool played = profiles->IsGamePlayed();
    SZoomsHierarchy h;
    auto skip = h.Make<CSkipIntroSwitcher>("Start");
    auto intro = h.Make<CProject_Location>("Intro");
    auto menu = h.Make<CProject_Location>("Menu");
    skip->SetBaseTarget(intro);
    skip->SetSkipTarget(menu);
    for (const bool gamePlayed : {false, true})
    {
        profiles->SetGamePlayed(gamePlayed);
        skip->SwitchToTarget();
        EXPECT_EQ(skip->GetTargetHierarchy(), gamePlayed ? menu : intro);
    }
    profiles->SetGamePlayed(played);
}

// Minigame and full-screen zoom switchers switch while an item is held; a minigame switcher also against
// its conditions; a plain location switcher does neither. A new one gets the "Close Up" cursor; one loaded
// from data before the fixed flag existed gets it once.
TEST(HierarchySwitchers, MinigameSwitchersIgnoreConditionsAndHeldItems)
{
    SZoomsHierarchy h;
    SInventory inventory(h);
    inventory.m_Inventory->SetSelectedItem(h.Make<CItem>("Key"));
    auto minigame = h.Make<CMinigameSwitcher>("Puzzle");
    auto fullscreen = h.Make<CFullscreenZoomSwitcher>("Closer");
    auto door = h.Make<CLocationSwitcher>("Door");
    for (const std::shared_ptr<CHierarchySwitcher>& switcher :
         {std::static_pointer_cast<CHierarchySwitcher>(minigame), std::static_pointer_cast<CHierarchySwitcher>(door)})
        h.Make<CZoomsCondition>("Conditions_Lock", switcher)->m_Answer = false;
    minigame->FireClickEvents(CLICK_LEFT, vec2{});
    fullscreen->FireClickEvents(CLICK_LEFT, vec2{});
    door->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(minigame->IsActive());
    EXPECT_TRUE(fullscreen->IsActive());
    EXPECT_FALSE(door->IsActive());
    EXPECT_EQ(minigame->GetCursor(), "Close Up");
    EXPECT_EQ(fullscreen->GetCursor(), "Close Up");
    EXPECT_FALSE(minigame->IsLocationSwitch());
    EXPECT_FALSE(fullscreen->IsLocationSwitch());
    EXPECT_TRUE(door->IsLocationSwitch());

    auto old = h.Make<CMinigameSwitcher>("Old");
    EditFieldText(*old, "Logic.Cursor", "Hand");
    EditFieldText(*old, "FixedSwitcher", "0");
    old->OnLoad();
    EXPECT_EQ(old->GetCursor(), "Close Up");
    EXPECT_TRUE(old->IsFixedSwitcher());
    EditFieldText(*old, "Logic.Cursor", "Hand");
    old->OnLoad();
    EXPECT_EQ(old->GetCursor(), "Hand") << "an author's choice after the fix stays";

    auto exit = h.Make<CExitGameSwitcher>("Quit");
    EXPECT_FALSE(exit->CanGlimmer());
    EXPECT_FALSE(exit->IsInOpenZoom());
    auto extras = h.Make<CExtrasSwitcher>("Extras");
    EXPECT_FALSE(extras->IsAvailable());
    EditFieldText(*extras, "Logic.Show InGameMenu On Back", "1");
    EXPECT_TRUE(extras->IsAvailable());
}

// On a touch device a location, back or full-screen zoom switcher switches on the second tap; the others
// on the first.
TEST(HierarchySwitchers, TouchSwitchesTheDoorsOnTheSecondTap)
{
    STouchInput touch;
    if (!touch.m_Input || !touch.m_Input->IsTouchAvailable())
        GTEST_SKIP() << "no input service to emulate touch with";
    SZoomsHierarchy h;
    struct SCase
    {
        std::shared_ptr<CHierarchySwitcher> m_Switcher;
        int m_Taps;
    };
    const SCase cases[] = {
        {h.Make<CLocationSwitcher>("Door"), 2},       {h.Make<CBackSwitcher>("Back"), 2},
        {h.Make<CFullscreenZoomSwitcher>("Closer"), 2}, {h.Make<CMinigameSwitcher>("Puzzle"), 1},
        {h.Make<CExitGameSwitcher>("Quit"), 1},         {h.Make<CForceNewGameSwitcher>("New"), 1},
        {h.Make<CExtrasSwitcher>("Extras"), 1},         {h.Make<CSkipIntroSwitcher>("Skip"), 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Switcher->GetName());
        c.m_Switcher->FireClickEvents(CLICK_TOUCH, vec2{});
        EXPECT_EQ(c.m_Switcher->IsActive(), c.m_Taps == 1);
        c.m_Switcher->FireClickEvents(CLICK_TOUCH, vec2{});
        EXPECT_TRUE(c.m_Switcher->IsActive());
    }
    auto oneTap = h.Make<CLocationSwitcher>("Gate");
    EditFieldText(*oneTap, "Logic.One Tap Switch", "1");
    oneTap->FireClickEvents(CLICK_TOUCH, vec2{});
    EXPECT_TRUE(oneTap->IsActive());
}
} // namespace Tovra::Test
