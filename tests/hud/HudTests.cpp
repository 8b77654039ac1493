// The HUD panel: activation, black bars, old data, the modes with the minigame controls, and the placing of
// the text beside the cursor or its owner.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Animation/CAnimation.h"
#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/hud/HudTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SceneEnvironmentScope.h"

namespace Tovra::Test
{
namespace
{
// A HUD loaded as content loads it, with a skip button so that loading logs nothing.
std::shared_ptr<CHUD> MakeHud(SHudHierarchy& h)
{
    auto hud = h.Make<CHUD>("HUD");
    auto skip = h.Make<CWidget>("Skip", hud);
    SetHudReference(*hud, "Minigames configuration.MG Skip button", *skip);
    hud->OnLoad();
    return hud;
}

// A left-handed player for the test's length.
struct SLeftHandedPlayer
{
    SLeftHandedPlayer()
    {
        std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
        m_Previous = profiles->GetActiveProfile();
        m_Player = profiles->CreateNewProfile("LeftHanded");
        profiles->SetActiveProfile(m_Player);
        m_Player->SetLeftHandedMode(true);
    }
    ~SLeftHandedPlayer() { CProfileManager::GetInstance()->SetActiveProfile(m_Previous); }
    std::shared_ptr<CProfile> m_Previous;
    std::shared_ptr<CProfile> m_Player;
};
} // namespace

namespace
{
// Keeps the shutdown callbacks registered while it stands in for the root's environment; Shutdown runs them
// as the root's shutdown does.
class CShutdownRecordingEnvironment final : public CQuietSceneEnvironment
{
public:
    void RegisterShutdownCallback(void (*callback)()) override { m_Callbacks.push_back(callback); }
    void Shutdown()
    {
        for (size_t i = 0; i < m_Callbacks.size(); ++i)
            m_Callbacks[i]();
        m_Callbacks.clear();
    }
    std::vector<void (*)()> m_Callbacks;
};

template <class T>
void ExpectOneForgetPerRoot(const char* name)
{
    SCOPED_TRACE(name);
    CShutdownRecordingEnvironment environment;
    CSceneEnvironmentScope scope(&environment);
    SHudHierarchy h;
    // Loaded with every location the player enters: the root is asked once to forget it.
    std::shared_ptr<T> made;
    for (int location = 0; location < 3; ++location)
    {
        made = h.Make<T>(std::string(name) + std::to_string(location));
        made->OnLoad();
    }
    EXPECT_EQ(T::GetInstance(), made);
    ASSERT_EQ(environment.m_Callbacks.size(), 1u);
    environment.Shutdown();
    EXPECT_FALSE(T::GetInstance());
    // A root started after that shutdown is asked again.
    auto again = h.Make<T>(std::string(name) + "Again");
    again->OnLoad();
    EXPECT_EQ(environment.m_Callbacks.size(), 1u);
    // One destroyed is no longer the instance, though something still holds it.
    h.m_Hierarchy->DestroyObject(again);
    EXPECT_FALSE(T::GetInstance());
    environment.Shutdown();
}
} // namespace

// Each registration of a shutdown callback runs at shutdown, so a HUD or hint system that registered at every
// load grew the root's list for the whole run.
TEST(Hud, TheHudAndTheHintSystemAskTheRootOnceToForgetThemAndAreForgottenWhenDestroyed)
{
    ExpectOneForgetPerRoot<CHUD>("HUD");
    ExpectOneForgetPerRoot<CHintSystem>("Hints");
}

// The HUD is the process's one from its load; activation switches it and its extra widgets together.
TEST(Hud, ActivationSwitchesTheHudAndItsExtraWidgets)
{
    SHudHierarchy h;
    auto hud = MakeHud(h);
    EXPECT_EQ(CHUD::GetInstance(), hud);
    auto menu = h.Make<CWidget>("Menu");
    ASSERT_TRUE(hud->FindProperty("Additional Widgets To Block On Deactivate", "")->InsertElementId(0, menu->GetGuid()));
    CCapturedLog log;
    hud->SetActive(false);
    EXPECT_TRUE(log.HasLine("Hud is NOT active."));
    EXPECT_FALSE(hud->IsActive());
    EXPECT_FALSE(menu->IsInputEnabled());
    EXPECT_FALSE(menu->IsEnabled());
    hud->SetActive(true);
    EXPECT_TRUE(log.HasLine("Hud is active."));
    EXPECT_TRUE(hud->IsActive());
    EXPECT_TRUE(menu->IsInputEnabled());

    // A later HUD takes over silently.
    auto second = MakeHud(h);
    EXPECT_EQ(CHUD::GetInstance(), second);
}

// The bars deactivate the HUD while a cut-scene plays, and the hit test enters no disabled object: a
// cut-scene parent or skip button that content places under the HUD must still take the clicks, so the HUD
// then disables the rest of itself instead (and an activation enables only what it disabled). A HUD that
// holds neither is disabled itself, as before.
TEST(Hud, ADeactivatedHudLeavesTheCutsceneWidgetsUnderItReachable)
{
    SceneServices().m_Input->GetPositionsTransformer()->Transform(vec2{10.0f, 10.0f});
    const struct
    {
        const char* m_Case;
        bool m_SkipUnderHud;
        bool m_ParentIsHud;
    } rows[] = {{"skip button and parent under the HUD", true, false},
                {"the HUD is the cut-scene parent", true, true},
                {"both beside the HUD", false, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Case);
        SHudHierarchy h;
        auto hud = MakeHud(h);
        auto place = [](const std::shared_ptr<CWidget>& widget, float x)
        {
            widget->SetPositionAbsolute(vec2{x, 0.0f});
            widget->SetWidth(40.0f);
            widget->SetHeight(40.0f);
        };
        auto controls = h.Make<CHierarchyObject2D>("Controls", hud);
        auto menu = h.Make<CWidget>("Menu", controls);
        auto hint = h.Make<CWidget>("Hint", hud);
        auto off = h.Make<CWidget>("Off", hud);
        off->SetEnabled(false);
        auto skip = h.Make<CWidget>("Skip", row.m_SkipUnderHud ? std::shared_ptr<CHierarchyObject>(controls)
                                                               : nullptr);
        std::shared_ptr<CHierarchyObject> parent =
            row.m_ParentIsHud ? std::shared_ptr<CHierarchyObject>(hud)
                              : h.Make<CHierarchyObject2D>("CutsceneLayer", row.m_SkipUnderHud
                                                                                ? std::shared_ptr<CHierarchyObject>(hud)
                                                                                : nullptr);
        // An invoker takes clicks only while it runs; a plain widget stands for a running one, and a real
        // one shows that the HUD as cut-scene parent leaves its invokers enabled.
        std::shared_ptr<CWidget> invoker = row.m_ParentIsHud ? h.Make<CCutsceneInvoker>("Invoker", parent)
                                                             : h.Make<CWidget>("Invoker", parent);
        place(menu, 0.0f);
        place(hint, 100.0f);
        place(skip, 200.0f);
        place(invoker, 300.0f);
        place(off, 400.0f);
        SetHudReference(*hud, "Cutscene Skip button", *skip);
        SetHudReference(*hud, "Cutscene parent", *parent);
        auto at = [&h](float x) { return h->FindWidgetAt(vec2{x + 10.0f, 10.0f}, false); };
        ASSERT_EQ(at(0.0f), menu);
        if (!row.m_ParentIsHud)
            ASSERT_EQ(at(300.0f), invoker);

        hud->Deactivate();
        EXPECT_FALSE(hud->IsActive());
        EXPECT_EQ(at(0.0f), nullptr) << "the HUD's controls take no click";
        EXPECT_EQ(at(100.0f), nullptr);
        EXPECT_EQ(at(200.0f), skip) << "the skip button skips the cut-scene";
        if (!row.m_ParentIsHud)
            EXPECT_EQ(at(300.0f), invoker) << "the invoker steps it on a click";
        EXPECT_TRUE(invoker->IsEnabled());
        hud->Deactivate();
        hud->Activate();
        EXPECT_TRUE(hud->IsActive());
        EXPECT_EQ(at(0.0f), menu);
        EXPECT_EQ(at(100.0f), hint);
        EXPECT_TRUE(menu->IsEnabled() && hint->IsEnabled());
        EXPECT_FALSE(off->IsEnabled()) << "content disabled it before: it stays so";
    }
}

// The bars show once (a second show does nothing), through "ShowScenario" and "HideScenario" when present,
// and a completion target runs once.
TEST(Hud, BlackBarsShowOnceThroughTheirScenariosAndCallTheTargetOnce)
{
    SHudHierarchy h;
    auto hud = MakeHud(h);
    auto bars = h.Make<CWidget>("Bars", hud);
    bars->SetVisible(false);
    SetHudReference(*hud, "Blackbars widget", *bars);
    auto showing = h.Make<CScenario>("ShowScenario", bars);
    auto hiding = h.Make<CScenario>("HideScenario", bars);
    auto target = h.Make<CHUD>("Target");
    h.Record(showing, {"OnEnd"});
    EXPECT_TRUE(hud->AreBlackbarsHidden());
    EXPECT_TRUE(hud->ShowBlackbars(target, "Activate"));
    EXPECT_FALSE(hud->AreBlackbarsHidden());
    EXPECT_FALSE(hud->IsActive()) << "the HUD takes no input under the bars";
    EXPECT_TRUE(showing->IsPlaying());
    EXPECT_FALSE(hud->ShowBlackbars(target, "Activate")) << "a second show does nothing";
    target->Deactivate();
    CCapturedLog log;
    showing->FireTrigger("OnEnd");
    EXPECT_EQ(log.CountLine("Hud is active."), 1) << "the target ran";
    showing->FireTrigger("OnEnd");
    EXPECT_EQ(log.CountLine("Hud is active."), 1) << "once";
    hud->HideBlackbars();
    EXPECT_TRUE(hud->AreBlackbarsHidden());
    EXPECT_TRUE(hiding->IsPlaying());
    EXPECT_TRUE(hud->IsActive());

    // Without the scenarios the widget itself shows and hides.
    auto plainHud = MakeHud(h);
    auto plain = h.Make<CWidget>("PlainBars", plainHud);
    plain->SetVisible(false);
    SetHudReference(*plainHud, "Blackbars widget", *plain);
    plainHud->ShowBlackbars();
    EXPECT_TRUE(plain->IsVisibleLocal());
    plainHud->HideBlackbars();
    EXPECT_FALSE(plain->IsVisibleLocal());
}

// Data saved before the minigame group names its fields without it; an old progress scenario becomes the
// child animation that holds it; a HUD without its skip button says so.
TEST(Hud, OldDataLoadsIntoTheMinigameGroup)
{
    SHudHierarchy h;
    auto hud = h.Make<CHUD>("HUD");
    const char* legacy[] = {"MG guidelines button", "MG guidelines popup switcher", "MGHelpDialog Ref", "Help Label",
                            "MG Progress Bar Scenario", "Show Help Scenario", "Show Skip Scenario", "MG Skip button",
                            "MG Skip parent", "Restore Skip Time"};
    for (const char* name : legacy)
    {
        bool whole = true;
        std::shared_ptr<CClassField> field = hud->FindLegacyField(name, "", whole);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field, hud->GetTypeInfo()->FindFieldInGroup("Minigames configuration", name)) << name;
    }

    auto holder = h.Make<CHierarchyObject>("Holder");
    auto progress = h.Make<CScenario>("Progress", holder);
    SetHudReference(*hud, "Minigames configuration.MG Progress Bar Scenario", *progress);
    CCapturedLog log;
    hud->OnLoad();
    EXPECT_TRUE(log.HasLine("Failed to connect trigger 'OnClick' to 'PlayerPushedSkipButton' event"));
    std::shared_ptr<CAnimation> animation = hud->GetSkipProgressAnimation();
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->GetName(), "Progress_Animation");
    EXPECT_EQ(animation->GetParent(), holder);
    EXPECT_EQ(progress->GetParent(), animation);

    // With an animation already there the scenario stays and the error says why.
    auto second = h.Make<CScenario>("Second", holder);
    SetHudReference(*hud, "Minigames configuration.MG Progress Bar Scenario", *second);
    hud->OnLoad();
    EXPECT_TRUE(log.HasLine(
        "HUD: Cannot convert ProgressBar scenario to animation. Skip Progress animation already exists."));
    EXPECT_EQ(second->GetParent(), holder);
}

// An old HUD's progress scenario, loaded before the HUD that turns it into an animation (so the load's walk
// has passed where that animation is made), fills its bar over the skip time and then lets the skip button
// take clicks.
TEST(Hud, AnOldProgressScenarioLoadedBeforeTheHudEnablesTheSkipButtonAtItsEnd)
{
    SHudHierarchy h;
    const std::string map = R"(<HIERARCHY><OBJECT NAME="Root" CLASSNAME="CHierarchyRoot" GUID="7:1:0:0:0:0:0:0:0:0:1">
<SCHEMA></SCHEMA>
<OBJECT NAME="Controls" CLASSNAME="CWidget" GUID="7:1:0:0:0:0:0:0:0:0:2"><SCHEMA></SCHEMA>
<OBJECT NAME="Skip" CLASSNAME="CWidget" GUID="7:1:0:0:0:0:0:0:0:0:3"><SCHEMA></SCHEMA></OBJECT>
<OBJECT NAME="Fill" CLASSNAME="CWidget" GUID="7:1:0:0:0:0:0:0:0:0:4"><SCHEMA></SCHEMA></OBJECT>
<OBJECT NAME="Bar" CLASSNAME="CScenario" GUID="7:1:0:0:0:0:0:0:0:0:5"><SCHEMA></SCHEMA>
<OBJECT NAME="Grow" CLASSNAME="CTrack" GUID="7:1:0:0:0:0:0:0:0:0:6"><SCHEMA>
<PROPERTY NAME="Object">7:1:0:0:0:0:0:0:0:0:4</PROPERTY>
<PROPERTY NAME="Property">|General|Graphics.Width</PROPERTY></SCHEMA>
<OBJECT NAME="Empty" CLASSNAME="CKeyFloat" GUID="7:1:0:0:0:0:0:0:0:0:7"><SCHEMA>
<PROPERTY NAME="Time Offset">0</PROPERTY><PROPERTY NAME="Position">0</PROPERTY></SCHEMA></OBJECT>
<OBJECT NAME="Full" CLASSNAME="CKeyFloat" GUID="7:1:0:0:0:0:0:0:0:0:8"><SCHEMA>
<PROPERTY NAME="Time Offset">1</PROPERTY><PROPERTY NAME="Position">120</PROPERTY></SCHEMA></OBJECT>
</OBJECT></OBJECT></OBJECT>
<OBJECT NAME="HUDLogic" CLASSNAME="CHUD" GUID="7:1:0:0:0:0:0:0:0:0:9"><SCHEMA>
<PROPERTY NAME="MG Skip button">7:1:0:0:0:0:0:0:0:0:3</PROPERTY>
<PROPERTY NAME="MG Progress Bar Scenario">7:1:0:0:0:0:0:0:0:0:5</PROPERTY>
</SCHEMA></OBJECT>
</OBJECT></HIERARCHY>)";
    CCapturedLog log;
    h->LoadHierarchyFromNode(ParseXmlText(map), true, nullptr);
    h->LoadResources();
    EXPECT_EQ(log.CountLetter('e'), 0);
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    ASSERT_TRUE(hud);
    std::shared_ptr<CAnimation> progress = hud->GetSkipProgressAnimation();
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->GetPath(), "Root.Controls.Bar_Animation");
    auto fill = DynamicCast<CWidget>(progress->GetParent()->FindChild("Fill"));
    ASSERT_TRUE(fill);

    hud->EnterMinigameMode(2.0f, h.Make<CBaseMinigame>("Clock"), 0.0f);
    for (int frame = 0; frame < 10; ++frame)
        h->Update(0.1f);
    EXPECT_NEAR(fill->GetWidth(), 60.0f, 1.0f) << "half the skip time, half the bar";
    EXPECT_FALSE(hud->GetMgSkipButton()->IsInputEnabled());
    for (int frame = 0; frame < 11; ++frame)
        h->Update(0.1f);
    EXPECT_FLOAT_EQ(fill->GetWidth(), 120.0f);
    EXPECT_TRUE(hud->GetMgSkipButton()->IsInputEnabled()) << "the progress has ended";
}

// A mode number of no manager is refused; asking for the current mode calls neither leave nor enter; the
// minigame mode resumes its skip progress where the player left it.
TEST(Hud, ModesSwitchOnlyToKnownModesAndTheSkipProgressResumes)
{
    SHudHierarchy h;
    auto hud = MakeHud(h);
    CCapturedLog log;
    EXPECT_FALSE(hud->SetHUDMode(7, false));
    EXPECT_TRUE(log.HasLine("Can't select HUD mode manager for 7 HUD type"));
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kInventoryMode);

    auto parent = h.Make<CWidget>("SkipParent", hud);
    parent->SetVisible(false);
    SetHudReference(*hud, "Minigames configuration.MG Skip parent", *parent);
    auto progress = h.Make<CAnimation>("Progress", hud);
    // The progress bar fills over its scenario, scaled to the skip time.
    auto bar = h.Make<CScenario>("Bar", progress);
    auto fill = h.Make<CTrack>("Fill", bar);
    SetHudReference(*fill, "Object", *parent);
    EditFieldText(*fill, "Property", "Graphics.Color");
    for (const char* time : {"0", "1"})
        EditFieldText(*h.Make<CKeyColor>(std::string("At") + time, fill), "Time Offset", time);
    progress->SetScenario(bar);
    SetHudReference(*hud, "Minigames configuration.Skip Progress Animation", *progress);
    EditFieldText(*hud, "Minigames configuration.Restore Skip Time", "1");
    auto minigame = h.Make<CBaseMinigame>("Clock");
    hud->EnterMinigameMode(10.0f, minigame, 12.0f);
    EXPECT_EQ(hud->GetHUDMode(), CHUD::kMinigameMode);
    EXPECT_TRUE(parent->IsVisibleLocal());
    EXPECT_FALSE(hud->GetMgSkipButton()->IsInputEnabled()) << "inert until the progress ends";
    EXPECT_FLOAT_EQ(hud->GetSkipProgressTime(), 9.5f);
    // The current mode again: nothing leaves or enters, the progress stays.
    progress->SetTime(3.0f);
    EXPECT_TRUE(hud->SetHUDMode(CHUD::kMinigameMode, false));
    EXPECT_FLOAT_EQ(hud->GetSkipProgressTime(), 3.0f);
    progress->FireTrigger("OnEnd");
    EXPECT_TRUE(hud->GetMgSkipButton()->IsInputEnabled());

    hud->SetInventoryMode(true);
    EXPECT_FALSE(hud->GetCurrentMinigame());
    EXPECT_FALSE(parent->IsVisibleLocal()) << "without a show-skip scenario the buttons go at once";
    EXPECT_FALSE(hud->GetMgSkipButton()->IsInputEnabled());
}

// The text shows on the label in its colour, raised to layer 13 when asked and lowered to 7; an empty text
// and a HUD without a label show nothing.
TEST(HudCursorContext, ShowingAndHidingTheText)
{
    SHudHierarchy h;
    auto hud = MakeHud(h);
    CCapturedLog log;
    EXPECT_FALSE(hud->ShowCursorContextText("To the hall", true, color{1.0f, 1.0f, 1.0f, 1.0f}, ""));
    EXPECT_EQ(log.CountLine("Failed to get CursorContext Label!"), 1);
    auto label = h.Make<CLabel>("Context", hud);
    label->SetWidth(100.0f);
    label->SetHeight(30.0f);
    SetHudReference(*hud, "Cursor context label", *label);
    EXPECT_FALSE(hud->ShowCursorContextText("", false, color{1.0f, 1.0f, 1.0f, 1.0f}, ""));
    EXPECT_FALSE(hud->IsCursorContextShown());
    EXPECT_TRUE(hud->ShowCursorContextText("To the hall", true, color{1.0f, 0.5f, 0.0f, 1.0f}, ""));
    EXPECT_TRUE(hud->IsCursorContextShown());
    EXPECT_EQ(label->GetText(), "To the hall");
    EXPECT_TRUE(label->IsTranslated());
    EXPECT_EQ(label->GetColor().g, 0.5f);
    EXPECT_EQ(label->GetLayer(), CHUD::kRaisedLabelLayer);
    EXPECT_FALSE(hud->ShowCursorContextText("", false, color{1.0f, 1.0f, 1.0f, 1.0f}, ""));
    EXPECT_EQ(label->GetText(), "To the hall") << "an empty text leaves the shown one";
    hud->HideCursorContextText(true);
    EXPECT_FALSE(hud->IsCursorContextShown());
    EXPECT_FALSE(label->IsVisibleLocal());
    EXPECT_EQ(label->GetLayer(), CHUD::kLabelLayer);
}

// Beside an owner: left of it, or right for a left-handed player; near the right edge the text moves to the
// other side 10 units away, and moves back only once the owner has gone 20 units or more; never below the
// screen's bottom.
TEST(HudCursorContext, BesideItsOwnerWithADeadZone)
{
    SHudInput input;
    SHudHierarchy h;
    auto hud = MakeHud(h);
    auto label = h.Make<CLabel>("Context", hud);
    label->SetWidth(100.0f);
    label->SetHeight(30.0f);
    SetHudReference(*hud, "Cursor context label", *label);
    auto owner = h.Make<CWidget>("Door");
    owner->SetWidth(50.0f);
    owner->SetHeight(40.0f);
    owner->SetPosition(vec2{300.0f, 200.0f});
    hud->SetCursorContextOwner(owner);
    ASSERT_TRUE(hud->ShowCursorContextText("To the hall", false, color{1.0f, 1.0f, 1.0f, 1.0f}, ""));
    // The label sizes itself to the text; the rules work with the size it has.
    const float width = label->GetWidth();
    const float height = label->GetHeight();
    // Left of the owner, its middle on the owner's lower edge.
    EXPECT_EQ(label->GetPositionAbsolute(), (vec2{300.0f - width, 240.0f - height * 0.5f}));

    SLeftHandedPlayer leftHanded;
    const auto placeAt = [&](float ownerX)
    {
        owner->SetPosition(vec2{ownerX, 200.0f});
        hud->UpdateCursorContextPosition();
        return label->GetPositionAbsolute().x;
    };
    EXPECT_EQ(placeAt(300.0f), 350.0f) << "right of the owner for a left-handed player";
    hud->ShowCursorContextText("To the hall", false, color{1.0f, 1.0f, 1.0f, 1.0f}, "");
    // The right edge: the label would end past 1024 - 20.
    const float edge = 1004.0f - width;
    const float past = edge + 5.0f - 50.0f;
    EXPECT_EQ(placeAt(past), past + 50.0f - 10.0f - 50.0f - width) << "past the right edge: the other side";
    EXPECT_EQ(placeAt(past - 15.0f), past - 15.0f + 50.0f - 60.0f - width) << "a move within the margin keeps the side";
    EXPECT_EQ(placeAt(past - 100.0f), past - 50.0f) << "back once it moved beyond the margin";
    EXPECT_EQ(placeAt(past - 85.0f), past - 35.0f) << "and stays for small moves";

    owner->SetPosition(vec2{300.0f, 760.0f});
    hud->UpdateCursorContextPosition();
    EXPECT_EQ(label->GetPositionAbsolute().y, 768.0f - height) << "kept above the bottom";
    input.m_Source->m_Inside = false;
    hud->UpdateCursorContextPosition();
    EXPECT_FALSE(label->IsVisibleLocal()) << "hidden while the pointer is outside the window";
    input.m_Source->m_Inside = true;
    hud->UpdateCursorContextPosition();
    EXPECT_TRUE(label->IsVisibleLocal()) << "and back when it returns";
    owner->SetVisible(false);
    hud->UpdateCursorContextPosition();
    EXPECT_FALSE(label->IsVisibleLocal()) << "hidden with its owner";
}
} // namespace Tovra::Test
