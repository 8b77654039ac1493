// The tutorial object: when it shows, what the player may touch while it does (layer 10), what a click on a
// target fires, how it is skipped and closed, and the start and location-switcher tutorials built on it.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/CTouchGrabManager.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/SceneEnvironmentScope.h"
#include "tests/tutorials/TutorialsTestSupport.h"

namespace Tovra::Test
{
namespace
{
using Lines = std::vector<std::string>;

// A tutorial "Guide" with a text widget of its own and a skip button, three targets, its lists journalled.
template <class T = CTutorialObject>
struct STutorial
{
    STutorial()
    {
        m_Tutorial = w.Make<T>("Guide");
        m_Text = w.MakeWidget("Text", vec2{100.0f, 100.0f}, vec2{200.0f, 50.0f}, m_Tutorial);
        m_Skip = w.MakeWidget("SkipTutorial", vec2{100.0f, 200.0f}, vec2{50.0f, 20.0f}, m_Tutorial);
        EditFieldText(*m_Tutorial, "Skip button", GuidText(*m_Skip));
        for (int i = 0; i < 3; ++i)
        {
            m_Targets.push_back(w.MakeWidget("Target" + std::to_string(i), vec2{500.0f + 50.0f * static_cast<float>(i), 300.0f},
                                             vec2{40.0f, 40.0f}));
            m_Tutorial->AddTarget(m_Targets.back());
        }
        m_Bystander = w.MakeWidget("Bystander", vec2{10.0f, 10.0f}, vec2{10.0f, 10.0f});
        for (const char* list : {"OnShow", "OnHide", "OnCommit", "OnRollBack", "OnSkip", "OnClickTarget1",
                                 "OnClickTarget2", "OnClickTarget3"})
            w.Listen(m_Tutorial, list);
        m_Tutorial->OnLoad();
        m_Tutorial->SetVisible(false);
    }
    std::vector<std::string> Lists() const { return JournalLines("Guide "); }
    void Click(const std::shared_ptr<CWidget>& widget) { widget->FireClickEvents(CLICK_LEFT, vec2{}); }

    STutorialsWorld w;
    std::shared_ptr<T> m_Tutorial;
    std::shared_ptr<CWidget> m_Text;
    std::shared_ptr<CWidget> m_Skip;
    std::vector<std::shared_ptr<CWidget>> m_Targets;
    std::shared_ptr<CWidget> m_Bystander;
};
} // namespace

TEST(TutorialObject, ShowingGuardsLayerTenAndATargetClickFiresItsOwnList)
{
    STutorial<> t;
    auto hud = t.w.Make<CHUD>("HUD");
    auto menu = t.w.MakeWidget("Menu", vec2{0.0f, 700.0f}, vec2{60.0f, 60.0f}, hud);
    EditFieldText(*hud, "Menu button", GuidText(*menu));
    hud->OnLoad();
    CCapturedLog log;
    t.m_Tutorial->Update(0.01f);
    EXPECT_TRUE(t.m_Tutorial->IsVisible());
    EXPECT_EQ(CTutorialObject::GetInstance(), t.m_Tutorial);
    EXPECT_EQ(log.Count(t.m_Tutorial->GetPath() + ": Show tutorial"), 1);
    EXPECT_EQ(t.Lists(), (Lines{"Guide OnShow"}));
    EXPECT_FALSE(t.w.Allows(*t.m_Bystander)) << "every widget is blocked";
    for (const auto& allowed : {t.m_Targets[0], t.m_Targets[2], t.m_Text, t.m_Skip, menu})
        EXPECT_TRUE(t.w.Allows(*allowed)) << allowed->GetName();
    auto proxy = t.w.Make<CTouchDragProxy>("Proxy");
    EXPECT_TRUE(t.w.Allows(*proxy)) << "drag proxies stay usable";

    Journal().clear();
    t.Click(t.m_Targets[1]);
    EXPECT_EQ(t.Lists(), (Lines{"Guide OnClickTarget2"}));
    t.Click(t.m_Bystander);
    EXPECT_EQ(t.Lists().size(), 1u) << "no list for what is no target";
    EXPECT_TRUE(t.m_Tutorial->IsNoInput()) << "the pop-up itself takes no clicks";
}

TEST(TutorialObject, AnUnresolvedTargetShiftsThePositionsThatClicksReport)
{
    STutorial<> t;
    auto gone = t.w.MakeWidget("Gone", vec2{}, vec2{10.0f, 10.0f});
    auto tutorial = t.w.Make<CTutorialObject>("Second");
    tutorial->AddTarget(gone);
    tutorial->AddTarget(t.m_Targets[2]);
    t.w.Listen(tutorial, "OnClickTarget1");
    tutorial->SetVisible(false);
    t.w.h->DestroyObject(gone->GetGuid());
    tutorial->ShowTutorial();
    t.Click(t.m_Targets[2]);
    EXPECT_EQ(JournalLines("Second "), (Lines{"Second OnClickTarget1"}));
    EXPECT_EQ(tutorial->CollectTargets().size(), 1u);
}

// An item in the bar is clicked on its slot: the tutorial guides the slot and a click there is the item's. An
// item that no slot shows has nothing to be clicked and is passed over like an unresolved target.
TEST(TutorialObject, AnItemTargetIsGuidedOnTheSlotThatShowsIt)
{
    STutorial<> t;
    auto slot = t.w.Make<CInventorySlot>("Slot");
    auto key = t.w.Make<CItem>("Key");
    key->SetOwnerSlot(slot);
    auto loose = t.w.Make<CItem>("Loose");
    auto tutorial = t.w.Make<CTutorialObject>("Items");
    tutorial->AddTarget(loose);
    tutorial->AddTarget(key);
    tutorial->AddTarget(t.m_Targets[0]);
    for (const char* list : {"OnClickTarget1", "OnClickTarget2"})
        t.w.Listen(tutorial, list);
    tutorial->OnLoad();
    tutorial->SetVisible(false);
    tutorial->ShowTutorial();
    EXPECT_EQ(tutorial->CollectTargets(), (std::vector<std::shared_ptr<CWidget>>{slot, t.m_Targets[0]}));
    EXPECT_TRUE(t.w.Allows(*slot));
    EXPECT_FALSE(t.w.Allows(*key)) << "the item itself is not where the player clicks";
    t.Click(slot);
    t.Click(t.m_Targets[0]);
    EXPECT_EQ(JournalLines("Items "), (Lines{"Items OnClickTarget1", "Items OnClickTarget2"}));
    key->SetOwnerSlot(nullptr);
    EXPECT_EQ(tutorial->CollectTargets(), (std::vector<std::shared_ptr<CWidget>>{t.m_Targets[0]}))
        << "out of the bar";
}

TEST(TutorialObject, ANinthTargetIsGuidedButFiresNoList)
{
    STutorial<> t;
    std::vector<std::shared_ptr<CWidget>> more;
    for (int i = 3; i < 9; ++i)
    {
        more.push_back(t.w.MakeWidget("More" + std::to_string(i), vec2{}, vec2{10.0f, 10.0f}));
        t.m_Tutorial->AddTarget(more.back());
    }
    t.m_Tutorial->ShowTutorial();
    Journal().clear();
    EXPECT_TRUE(t.w.Allows(*more.back()));
    t.Click(more.back());
    EXPECT_TRUE(t.Lists().empty());
}

TEST(TutorialObject, TutorialsOffOrAFastForwardMarkItFinishedWithoutShowingUnlessCompulsory)
{
    struct SCase
    {
        bool enabled;
        bool fastForward;
        bool compulsory;
        bool shows;
    };
    const SCase cases[] = {{false, false, false, false}, {true, true, false, false}, {false, false, true, true},
                           {true, true, true, false}};
    for (const SCase& c : cases)
    {
        STutorial<> t;
        t.w.SetTutorialsEnabled(c.enabled);
        EditFieldText(*t.m_Tutorial, "Compulsory", c.compulsory ? "true" : "false");
        if (c.fastForward)
            t.w.m_Project->FastForward(nullptr, false);
        EXPECT_EQ(t.m_Tutorial->ShowTutorial(), c.shows);
        EXPECT_EQ(t.m_Tutorial->IsVisible(), c.shows);
        EXPECT_EQ(t.m_Tutorial->IsTutorialFinished(), !c.shows);
        EXPECT_EQ(t.Lists().empty(), !c.shows) << "no OnShow";
        if (c.fastForward)
            t.w.m_Project->StopFastForward();
    }
}

TEST(TutorialObject, OnlyOneTutorialShowsAtATimeAndConditionsAreAskedLast)
{
    STutorial<> t;
    auto second = t.w.Make<CTutorialObject>("Second");
    second->SetVisible(false);
    t.m_Tutorial->Update(0.01f);
    second->Update(0.01f);
    EXPECT_FALSE(second->IsVisible()) << "another tutorial is active";
    EXPECT_FALSE(second->IsTutorialFinished());
}

TEST(TutorialObject, SkippingByButtonLogsTheCloseFadesOutAndClearsThePlayersSwitch)
{
    STutorial<> t;
    t.m_Tutorial->ShowTutorial();
    t.m_Tutorial->Update(1.0f);
    Journal().clear();
    CCapturedLog log;
    t.Click(t.m_Skip);
    const std::string path = t.m_Tutorial->GetPath();
    EXPECT_EQ(log.Count(path + ": Closing tutorial"), 1);
    EXPECT_EQ(log.Count(path + ": Closed and hidden tutorial"), 0) << "not before the fade";
    EXPECT_FALSE(t.w.AreTutorialsEnabled());
    EXPECT_TRUE(t.m_Tutorial->IsTutorialFinished());
    EXPECT_EQ(JournalLines("report"), (Lines{"report skiptutorial " + path}));
    t.m_Tutorial->Update(0.2f);
    EXPECT_TRUE(t.m_Tutorial->IsVisible()) << "0.25 s of fade";
    t.m_Tutorial->Update(0.1f);
    t.m_Tutorial->Update(0.01f);
    EXPECT_FALSE(t.m_Tutorial->IsVisible());
    EXPECT_EQ(log.Count(path + ": Closed and hidden tutorial"), 1);
    EXPECT_EQ(t.Lists(), (Lines{"Guide OnSkip", "Guide OnHide", "Guide OnCommit"}));
    EXPECT_FALSE(CTutorialObject::GetInstance());
    EXPECT_TRUE(t.w.Allows(*t.m_Bystander)) << "layer 10 cleared";
}

TEST(TutorialObject, ACheckboxSkipOnlySetsThePlayersSwitchAndTheTutorialStaysOpen)
{
    STutorial<> t;
    auto box = t.w.Make<CCheckbox>("NoMore", t.m_Tutorial);
    EditFieldText(*t.m_Tutorial, "Skip button", GuidText(*box));
    t.m_Tutorial->ShowTutorial();
    for (const bool ticked : {true, false})
    {
        box->SetChecked(ticked);
        t.m_Tutorial->SkipTutorial(SEventCallInfo{box});
        EXPECT_EQ(t.w.AreTutorialsEnabled(), !ticked);
        EXPECT_TRUE(t.m_Tutorial->IsVisible());
        EXPECT_FALSE(t.m_Tutorial->IsTutorialFinished());
    }
}

TEST(TutorialObject, ClosingUnfinishedRollsBackAndShowsAgainWhileAHiddenHierarchyHidesAtOnce)
{
    STutorial<> t;
    t.m_Tutorial->ShowTutorial();
    t.m_Tutorial->Update(1.0f);
    Journal().clear();
    t.m_Tutorial->CloseTutorial(false);
    t.m_Tutorial->Update(1.0f);
    t.m_Tutorial->Update(0.01f);
    EXPECT_EQ(t.Lists(), (Lines{"Guide OnHide", "Guide OnRollBack", "Guide OnShow"}))
        << "waiting again, and its conditions hold at once";
    EXPECT_TRUE(t.m_Tutorial->IsVisible());

    Journal().clear();
    t.w.m_Project->SetActiveHierarchy(nullptr);
    t.m_Tutorial->CloseTutorial(true);
    EXPECT_FALSE(t.m_Tutorial->IsVisible()) << "not the active hierarchy: no fade";
    EXPECT_TRUE(t.Lists().empty());
    EXPECT_FALSE(CTutorialObject::GetInstance());
}

TEST(TutorialObject, LeavingTheLocationDropsTheGuidanceAndComingBackTakesItUp)
{
    STutorial<> t;
    t.m_Tutorial->ShowTutorial();
    t.m_Tutorial->LeaveLocation();
    EXPECT_TRUE(t.w.Allows(*t.m_Bystander));
    EXPECT_FALSE(CTutorialObject::GetInstance());
    EXPECT_TRUE(t.m_Tutorial->IsVisible());
    t.m_Tutorial->EnterLocation();
    EXPECT_FALSE(t.w.Allows(*t.m_Bystander));
    EXPECT_EQ(CTutorialObject::GetInstance(), t.m_Tutorial);
}

// The Menu button is let through while a tutorial guides, so the in-game menu can open over it: the menu's own
// buttons must then work, and the guidance comes back when the dialog closes.
TEST(TutorialObject, ADialogOpenOverTheTutorialTakesClicksAndTheGuidanceComesBackWhenItCloses)
{
    STutorial<> t;
    auto dialog = t.w.Make<CDialog>("Menu");
    auto resume = t.w.MakeWidget("Resume", vec2{400.0f, 400.0f}, vec2{100.0f, 40.0f}, dialog);
    t.m_Tutorial->ShowTutorial();
    t.m_Tutorial->Update(0.01f);
    EXPECT_FALSE(t.w.Allows(*resume)) << "no dialog yet: blocked like every widget";

    t.w.h->ShowDialog(dialog, 0.0f);
    t.m_Tutorial->Update(0.01f);
    EXPECT_TRUE(t.w.Allows(*resume));
    EXPECT_TRUE(t.w.Allows(*t.m_Bystander));
    EXPECT_EQ(CTutorialObject::GetInstance(), t.m_Tutorial) << "still the tutorial that guides";

    t.w.h->HideDialog(dialog, false, 0.0f);
    t.m_Tutorial->Update(0.01f);
    EXPECT_FALSE(t.w.Allows(*t.m_Bystander));
    EXPECT_TRUE(t.w.Allows(*t.m_Targets[0]));
    Journal().clear();
    t.Click(t.m_Targets[0]);
    EXPECT_EQ(t.Lists(), (Lines{"Guide OnClickTarget1"})) << "its targets are connected once, as before";
}

TEST(TutorialObject, ATutorialDestroyedWhileActiveClearsLayerTen)
{
    STutorial<> t;
    t.m_Tutorial->ShowTutorial();
    t.w.h->DestroyObject(t.m_Tutorial->GetGuid());
    EXPECT_TRUE(t.w.Allows(*t.m_Bystander));
    EXPECT_FALSE(CTutorialObject::IsAnyTutorialActive());
}

TEST(TutorialObject, OldNumberedTargetsLoadIntoTargetsInOrder)
{
    STutorialsWorld w;
    const std::string a = "4321:37:0:0:0:0:0:0:0:0:9101";
    const std::string b = "4321:37:0:0:0:0:0:0:0:0:9102";
    std::string targets;
    for (int i = 1; i <= 8; ++i)
        targets += "<PROPERTY NAME=\"Target" + std::to_string(i) + "\">" + (i % 2 ? a : b) + "</PROPERTY>";
    w.h->LoadHierarchyFromNode(
        ParseXmlText("<HIERARCHY><OBJECT NAME=\"Root\" CLASSNAME=\"CHierarchyRoot\"><SCHEMA/>"
                     "<OBJECT NAME=\"A\" CLASSNAME=\"CWidget\" GUID=\"" +
                     a + "\"><SCHEMA/></OBJECT><OBJECT NAME=\"B\" CLASSNAME=\"CWidget\" GUID=\"" + b +
                     "\"><SCHEMA/></OBJECT><OBJECT NAME=\"T\" CLASSNAME=\"CTutorialObject\" "
                     "GUID=\"4321:37:0:0:0:0:0:0:0:0:9103\"><SCHEMA>" +
                     targets + "</SCHEMA></OBJECT></OBJECT></HIERARCHY>"),
        true, nullptr);
    auto tutorial = FindObjectNamed<CTutorialObject>(*w.h.m_Hierarchy, "T");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(tutorial->GetTargetCount(), 8u);
    EXPECT_EQ(tutorial->GetTarget(0)->GetName(), "A");
    EXPECT_EQ(tutorial->GetTarget(7)->GetName(), "B");
}

// ---- Start and location-switcher tutorials ------------------------------------------------------------

namespace
{
class CPlatformEnvironment final : public CQuietSceneEnvironment
{
public:
    explicit CPlatformEnvironment(int32_t platform) : m_Platform(platform) {}
    int32_t GetPlatform() override { return m_Platform; }
    int32_t m_Platform;
};
} // namespace

TEST(StartTutorial, OnlyMacIosAndAndroidSwapTheButtonsAndOnlyOnce)
{
    for (const int32_t platform : {0, 1, 2, 3, 8, -1})
    {
        STutorial<CTutorialStartObject> t;
        CPlatformEnvironment environment(platform);
        CSceneEnvironmentScope scope(&environment);
        auto ok = t.w.MakeWidget("Ok", vec2{100.0f, 300.0f}, vec2{40.0f, 20.0f}, t.m_Tutorial);
        auto cancel = t.w.MakeWidget("Cancel", vec2{200.0f, 300.0f}, vec2{40.0f, 20.0f}, t.m_Tutorial);
        EditFieldText(*t.m_Tutorial, "Ok Button", GuidText(*ok));
        EditFieldText(*t.m_Tutorial, "Cancel Button", GuidText(*cancel));
        const float okX = ok->GetPosition().x;
        const bool swaps = platform >= 1 && platform <= 3;
        t.m_Tutorial->ShowTutorial();
        EXPECT_EQ(t.m_Tutorial->AreButtonsAlreadyReversed(), swaps) << platform;
        EXPECT_EQ(ok->GetPosition().x != okX, swaps) << platform;
        t.m_Tutorial->CloseTutorial(false);
        t.m_Tutorial->Update(1.0f);
        t.m_Tutorial->Update(0.01f);
        t.m_Tutorial->ShowTutorial();
        EXPECT_EQ(ok->GetPosition().x != okX, swaps) << "not swapped back, " << platform;
    }
}

TEST(StartTutorial, ButtonsOfDifferentParentsLogTheDialogErrorAndAreNotTriedAgain)
{
    STutorial<CTutorialStartObject> t;
    CPlatformEnvironment environment(2);
    CSceneEnvironmentScope scope(&environment);
    auto ok = t.w.MakeWidget("Ok", vec2{}, vec2{40.0f, 20.0f}, t.m_Tutorial);
    auto cancel = t.w.MakeWidget("Cancel", vec2{}, vec2{40.0f, 20.0f});
    EditFieldText(*t.m_Tutorial, "Ok Button", GuidText(*ok));
    EditFieldText(*t.m_Tutorial, "Cancel Button", GuidText(*cancel));
    t.w.SetTutorialsEnabled(false);
    CCapturedLog log;
    EXPECT_FALSE(t.m_Tutorial->ShowTutorial());
    EXPECT_EQ(log.Count("OK and Cancel buttons have different parents! " + t.m_Tutorial->GetPath()), 1);
    EXPECT_TRUE(t.m_Tutorial->AreButtonsAlreadyReversed()) << "even when the base does not show it";
}

TEST(LocationSwitcherTutorial, ATouchBesideItsListedTargetsFiresOnMissTapOnlyWhileActive)
{
    STutorial<CLocationSwitcherTutorialObject> t;
    t.w.Listen(t.m_Tutorial, "On Miss Tap");
    EXPECT_FALSE(t.w.m_Input->GetWidgetsInputManager()->IsListener(t.m_Tutorial.get())) << "not active";
    t.m_Tutorial->ShowTutorial();
    ASSERT_TRUE(t.w.m_Input->GetWidgetsInputManager()->IsListener(t.m_Tutorial.get()));
    t.m_Tutorial->OnInputMouseDown(nullptr, vec2{}, 1);
    t.m_Tutorial->OnInputMouseDown(t.m_Bystander, vec2{}, 1);
    t.m_Tutorial->OnInputMouseDown(t.m_Targets[1], vec2{}, 1);
    EXPECT_EQ(JournalLines("Guide On Miss Tap").size(), 2u) << "empty space and a bystander; not a target";
    t.m_Tutorial->CloseTutorial(true);
    t.m_Tutorial->Update(1.0f);
    t.m_Tutorial->Update(0.01f);
    EXPECT_FALSE(t.w.m_Input->GetWidgetsInputManager()->IsListener(t.m_Tutorial.get()));
}
} // namespace Tovra::Test
