// The zoom scene's show and hide cycle: the stack of zooms, the animation keys, the location's zoom towards
// the spot, expiry, the kinds of content, and the process-wide list of scenes.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/Objects/CNonWideScene2D.h"
#include "tests/support/CapturedLog.h"
#include "tests/zooms/ZoomsTestSupport.h"

namespace Tovra::Test
{
namespace
{
int& ActionFirings(const std::string& event)
{
    static std::map<std::string, int> s_Firings;
    return s_Firings[event];
}
} // namespace

// Counts its firings under the name of the event list it was fired from.
class CZoomsCountingAction : public CActionLogic
{
    TV_RTTI_CLASS(CZoomsCountingAction, CActionLogic)

protected:
    bool DoFireAction() override
    {
        ++ActionFirings(GetCurrentFiringEvent());
        return true;
    }
};
TV_RTTI_IMPLEMENT(CZoomsCountingAction, 0)
bool CZoomsCountingAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A pop-up of a class of its own: not a pop-up for the scene, which tells kinds by their exact class.
class CZoomsCustomPopUp : public CPopUpContent
{
    TV_RTTI_CLASS(CZoomsCustomPopUp, CPopUpContent)
};
TV_RTTI_IMPLEMENT(CZoomsCustomPopUp, 0)
bool CZoomsCustomPopUp::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
void CountEvents(SZoomsHierarchy& h, const std::shared_ptr<CHierarchyObject>& owner,
                 std::initializer_list<const char*> events)
{
    for (const char* event : events)
    {
        ActionFirings(event) = 0;
        h.Make<CZoomsCountingAction>(std::string(event) + "_Count", owner);
    }
}

void ExpectNear(const vec2& actual, const vec2& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
} // namespace

// A zoom opened over another parks the older one and brings it back on closing; the first opening and the
// last closing zoom the location there and back, to the very view it had.
TEST(ZoomScene, ZoomsStackAndTheLastCloseRestoresTheViewExactly)
{
    SZoomRig rig;
    rig.location->SetViewPosition(vec2{12.5f, 7.25f});
    const vec2 viewOrigin = rig.location->GetViewPosition();
    const vec2 viewSize = rig.location->GetViewSize();
    auto desk = rig.AddContent("Desk");
    auto drawer = rig.AddContent("Drawer");
    auto deskSwitcher = rig.AddSwitcher("DeskSwitcher", desk);
    rig.scene->CollectContents();
    ASSERT_EQ(desk->GetParent(), rig.contentNode);
    ASSERT_EQ(drawer->GetParent(), rig.contentNode);
    auto drawerSwitcher = rig.h.Make<CZoomSwitcher>("DrawerSwitcher", desk);
    drawerSwitcher->SetTarget(drawer);

    CCapturedLog log;
    deskSwitcher->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_TRUE(log.HasLine("Proba pokazania zooma " + desk->GetPath()));
    EXPECT_TRUE(log.HasLine("ShowFirstZoom!"));
    EXPECT_TRUE(log.HasLine("Pokazano zoom"));
    EXPECT_EQ(JournalOf(ZoomSceneTriggers()), (std::vector<std::string>{"OnShowFirst", "OnShow"}));
    EXPECT_TRUE(rig.scene->IsBusy());
    EXPECT_FALSE(rig.scene->IsEnabled()) << "no input during the opening";
    rig.scene->AfterShow();
    EXPECT_TRUE(log.HasLine("AfterShoow " + desk->GetPath()));
    EXPECT_EQ(CZoomScene::GetOpenZoomContent(), desk);
    EXPECT_TRUE(rig.location->IsAnimating()) << "the location zooms towards the desk";
    rig.FinishViewAnimation();
    EXPECT_NE(rig.location->GetViewSize(), viewSize);

    TriggerJournal().clear();
    drawerSwitcher->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(JournalOf(ZoomSceneTriggers()), (std::vector<std::string>{"OnShowNext", "OnShow"}));
    EXPECT_EQ(desk->GetParent(), rig.nextNode);
    rig.scene->AfterShowNext();
    rig.scene->AfterShow();
    EXPECT_EQ(desk->GetParent(), rig.prevNode) << "parked on the stack";
    EXPECT_EQ(CZoomScene::GetOpenZoomContent(), drawer);

    TriggerJournal().clear();
    rig.scene->Hide();
    EXPECT_EQ(JournalOf(ZoomSceneTriggers()), (std::vector<std::string>{"OnShowPrev", "OnHide"}));
    EXPECT_EQ(log.CountLine("Try to close zoom during closing zoom"), 0);
    rig.scene->Hide();
    EXPECT_EQ(log.CountLine("Try to close zoom during closing zoom"), 1) << "closing mid-animation";
    rig.scene->AfterShowPrev();
    rig.scene->AfterHide();
    EXPECT_EQ(desk->GetParent(), rig.contentNode);
    EXPECT_EQ(rig.scene->GetCurrentContent(), desk);
    EXPECT_EQ(CZoomScene::GetOpenZoomContent(), desk);
    EXPECT_FALSE(drawer->IsVisibleLocal());

    TriggerJournal().clear();
    rig.Close();
    EXPECT_EQ(JournalOf(ZoomSceneTriggers()), (std::vector<std::string>{"OnHideLast", "OnHide"}));
    EXPECT_FALSE(CZoomScene::IsZoomOpen());
    EXPECT_FALSE(rig.scene->IsVisibleLocal());
    EXPECT_FALSE(rig.scene->WasVisible());
    rig.FinishViewAnimation();
    EXPECT_EQ(rig.location->GetViewPosition(), viewOrigin);
    EXPECT_EQ(rig.location->GetViewSize(), viewSize);

    // The first zoom after the last closed is a first one again.
    TriggerJournal().clear();
    rig.Open(desk, deskSwitcher);
    EXPECT_EQ(JournalOf({"OnShowFirst"}), (std::vector<std::string>{"OnShowFirst"}));
}

// The location zooms by the greatest percentage when it stands unzoomed and by the smallest at its own
// maximum, over "Animation Time"; not at all while the game fast-forwards or when the switcher is not on it.
TEST(ZoomScene, TheFirstZoomZoomsTheLocationByItsZoomLevel)
{
    struct SCase
    {
        const char* m_Name;
        float m_StartZoom;
        float m_MaxZoom;
        bool m_FastForward;
        // The zoom factor the view ends at; 0 for none.
        float m_ExpectedZoom;
    };
    // Halfway to the maximum the percentage is halfway between 130 and 115, on top of the zoom there is.
    for (const SCase& c : {SCase{"unzoomed", 1.0f, 2.0f, false, 1.3f}, SCase{"halfway", 2.0f, 3.0f, false, 2.0f * 1.225f},
                           SCase{"fast-forward", 1.0f, 2.0f, true, 0.0f}})
    {
        SCOPED_TRACE(c.m_Name);
        SZoomRig rig;
        auto bounded = rig.h.Make<CNonWideScene2D>("Bounded");
        bounded->SetVisibleRect(rect{0.0f, 0.0f, 1024.0f, 768.0f});
        bounded->SetMaxZoom(1, c.m_MaxZoom);
        bounded->SetViewSize(vec2{1024.0f / c.m_StartZoom, 768.0f / c.m_StartZoom});
        bounded->SetViewPosition(vec2{100.0f, 100.0f});
        auto desk = rig.AddContent("Desk");
        rig.scene->CollectContents();
        auto switcher = rig.h.Make<CZoomSwitcher>("Spot", bounded);
        switcher->SetPosition(vec2{300.0f, 300.0f});
        switcher->SetTarget(desk);
        rig.h.m_Project->m_FastForward = c.m_FastForward;
        const vec2 before = bounded->GetViewSize();
        rig.Open(desk, switcher);
        EXPECT_EQ(JournalOf({"OnShowFirst"}).size(), 1u);
        if (c.m_ExpectedZoom == 0.0f)
        {
            EXPECT_FALSE(bounded->IsAnimating());
            EXPECT_EQ(bounded->GetViewSize(), before);
            continue;
        }
        ASSERT_TRUE(bounded->IsAnimating());
        bounded->Update(0.49f);
        EXPECT_TRUE(bounded->IsAnimating()) << "the zoom takes half a second";
        bounded->Update(0.02f);
        EXPECT_FALSE(bounded->IsAnimating());
        EXPECT_NEAR(bounded->GetViewSize().x, 1024.0f / c.m_ExpectedZoom, 0.05f);
        EXPECT_NEAR(bounded->GetViewSize().y, 768.0f / c.m_ExpectedZoom, 0.05f);
    }
}

// The mini-zoom's show and hide keys are its start kept inside the bounds; the pop-up's rotation ends on the
// default when asked; its scale comes from its source, and a content without a size scales to nothing.
TEST(ZoomScene, KeysTakeTheOpeningValuesOfEachKind)
{
    SZoomRig rig;
    auto mini = rig.AddContent<CMiniZoomContent>("Inset");
    auto card = rig.AddContent<CPopUpContent>("Card");
    rig.scene->CollectContents();
    auto low = rig.h.Make<CWidget>("LowSpot", rig.location);
    low->SetPosition(vec2{100.0f, 900.0f});
    rig.Open(mini, low);
    EXPECT_EQ(rig.miniLastShow->GetValue(), (vec2{250.0f, 518.0f}));
    EXPECT_EQ(rig.miniFirstHide->GetValue(), (vec2{250.0f, 518.0f}));
    EXPECT_EQ(rig.miniFirst->GetValue(), (vec2{100.0f, 900.0f}));
    rig.Close();

    auto note = rig.h.Make<CPopupSwitcher>("NoteSwitcher", rig.location);
    note->SetWidth(200.0f);
    note->SetHeight(150.0f);
    note->SetTarget(card);
    EditFieldText(*note, "Zoom Params.Start Rotation", "30");
    EditFieldText(*note, "Zoom Params.Use Custom Size", "0");
    for (const bool useDefault : {true, false})
    {
        SCOPED_TRACE(useDefault);
        EditFieldText(*rig.scene, "Zoom.Use Default PopUp Rotation", useDefault ? "1" : "0");
        note->SetVisible(true);
        note->SetAlpha(1.0f);
        note->OpenZoom();
        rig.scene->AfterShow();
        EXPECT_EQ(rig.rotationFirst->m_Value, 30.0f);
        EXPECT_EQ(rig.rotationLast->m_Value, useDefault ? 0.5f : 30.0f);
        ExpectNear(rig.scaleFirst->GetValue(), vec2{0.5f, 0.5f});
        rig.Close();
        // The card flies back into the switcher it came from, a pixel larger and just above.
        ExpectNear(rig.scaleLast->GetValue(), vec2{201.0f / 400.0f, 151.0f / 300.0f});
    }

    // Without a size the scale is nothing rather than infinite.
    card->SetWidth(0.0f);
    ExpectNear(rig.scene->GetPopUpScale(*card, card->GetShowParams(), true), vec2{0.0f, 0.0f}, 0.0f);
    card->SetWidth(400.0f);
    card->SetHeight(0.0f);
    const vec2 scale = rig.scene->GetPopUpScale(*card, card->GetShowParams(), false);
    EXPECT_EQ(scale, (vec2{0.0f, 0.0f}));
}

// A counter counts down to the closing and "OnExpired"; an expired zoom opens no more and its switcher
// stops reacting; "OnFirstShow" fires once, also for a content whose saved state says it was shown.
TEST(ZoomScene, ExpiryClosesOnceAndFirstShowFiresOnce)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    CountEvents(rig.h, desk, {"OnExpired", "OnFirstShow", "OnShow"});
    EditFieldText(*desk, "Logic.Expired Counter", "2");
    auto switcher = rig.AddSwitcher("DeskSwitcher", desk);
    rig.scene->CollectContents();
    rig.Open(desk, switcher);
    rig.Close();
    rig.Open(desk, switcher);
    EXPECT_EQ(ActionFirings("OnShow"), 2);
    EXPECT_EQ(ActionFirings("OnFirstShow"), 1);

    CCapturedLog log;
    desk->DecExpiredCounter();
    EXPECT_TRUE(log.HasLine("DecExpiredCounter: 1"));
    EXPECT_FALSE(log.Has("Try to hide zoom"));
    desk->DecExpiredCounter();
    EXPECT_TRUE(log.HasLine("DecExpiredCounter: 0"));
    EXPECT_TRUE(log.HasLine("Try to hide zoom"));
    EXPECT_TRUE(rig.scene->IsBusy()) << "closing";
    EXPECT_EQ(ActionFirings("OnExpired"), 1);
    rig.scene->AfterHide();
    EXPECT_FALSE(CZoomScene::IsZoomOpen());

    desk->DecExpiredCounter();
    EXPECT_EQ(ActionFirings("OnExpired"), 1);
    EXPECT_EQ(log.Count("DecExpiredCounter:"), 2);
    desk->ShowFrom(switcher);
    EXPECT_EQ(log.Count("Proba pokazania zooma"), 0);
    EXPECT_FALSE(switcher->IsInteractive());
    switcher->Update(0.016f);
    EXPECT_FALSE(switcher->IsInputEnabled()) << "an expired zoom's switcher stops reacting";

    auto seen = rig.AddContent("Seen");
    CountEvents(rig.h, seen, {"OnFirstShow"});
    rig.scene->CollectContents();
    // "Shown" is the saved state: a content loaded with it never fires "OnFirstShow" again.
    EditFieldText(*seen, "Logic.Shown", "1");
    rig.Open(seen);
    EXPECT_EQ(ActionFirings("OnFirstShow"), 0);
    EXPECT_TRUE(seen->WasShown());
}

// Kinds are told by exact class; a content outside every zoom scene, and a second pop-up, are refused.
TEST(ZoomScene, ContentsOfUnknownKindsOrWithoutASceneAreRefused)
{
    SZoomRig rig;
    auto custom = rig.AddContent<CZoomsCustomPopUp>("Custom");
    CCapturedLog log;
    rig.scene->CollectContents();
    EXPECT_TRUE(log.HasLine("Failed to get ContentNode for class: CZoomsCustomPopUp"));
    EXPECT_EQ(custom->GetParent(), rig.location) << "left at home";

    auto loose = rig.h.Make<CZoomContent>("Loose");
    loose->SetVisible(false);
    loose->ShowFrom(nullptr);
    EXPECT_TRUE(log.HasLine("Failed to find CZoomScene for object: " + loose->GetPath()));

    auto first = rig.AddContent<CPopUpContent>("First");
    auto second = rig.AddContent<CPopUpContent>("Second");
    rig.scene->CollectContents();
    rig.Open(first);
    TriggerJournal().clear();
    second->ShowFrom(nullptr);
    EXPECT_TRUE(log.HasLine("Can not show two same zoom windows"));
    EXPECT_FALSE(second->IsVisibleLocal());
    EXPECT_EQ(JournalOf({"OnHidePopUp", "OnShowPopUp"}), (std::vector<std::string>{"OnHidePopUp"}))
        << "the open one closes";

    // A shared content outside every scene is taken by the first zoom scene of the active hierarchy only
    // inside a project; a plain zoom content waits for the scene's collection instead.
    EXPECT_EQ(CZoomScene::GetOpenZoomContent(), first);
}

// Pop-ups and zooms over each other raise the trigger of the layer they open over.
TEST(ZoomScene, PopUpsOverMiniZoomsAndZoomsRaiseTheirOwnTriggers)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    auto inset = rig.AddContent<CMiniZoomContent>("Inset");
    auto card = rig.AddContent<CPopUpContent>("Card");
    rig.scene->CollectContents();
    rig.Open(desk);
    rig.Open(inset);
    TriggerJournal().clear();
    rig.Open(card);
    EXPECT_EQ(JournalOf(ZoomSceneTriggers()), (std::vector<std::string>{"OnShowPopUp", "OnShowPopUpOverMiniZoom"}));
    TriggerJournal().clear();
    rig.Close();
    EXPECT_EQ(JournalOf(ZoomSceneTriggers()), (std::vector<std::string>{"OnHidePopUp", "OnHidePopUpOverMiniZoom"}));
    EXPECT_EQ(rig.scene->GetCurrentContent(), inset) << "the inset is on top again";
}

// Closing pop-ups only leaves a zoom open and a pop-up that must stay; everything else closes.
TEST(ZoomScene, ClosePopUpsClosesOnlyWhatItMay)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    auto card = rig.AddContent<CPopUpContent>("Card");
    rig.scene->CollectContents();
    EXPECT_FALSE(rig.scene->ClosePopUps(false)) << "nothing shown";
    rig.Open(desk);
    EXPECT_FALSE(rig.scene->ClosePopUps(true));
    EXPECT_FALSE(rig.scene->IsBusy());
    rig.Open(card);
    EXPECT_TRUE(rig.scene->ClosePopUps(true));
    rig.scene->AfterHide();
    EXPECT_EQ(rig.scene->GetCurrentContent(), desk);
    EXPECT_TRUE(rig.scene->ClosePopUps(false));
    rig.scene->AfterHide();
    EXPECT_FALSE(CZoomScene::IsZoomOpen());
}

// A scene that closes on leave, or whose hierarchy fast-forwards, counts as animating while a content is
// open and no transition runs, and its fast-forward closes it.
TEST(ZoomScene, FastForwardClosesTheOpenContent)
{
    SZoomRig rig;
    auto desk = rig.AddContent("Desk");
    rig.scene->CollectContents();
    float remaining = -1.0f;
    rig.Open(desk);
    EXPECT_FALSE(rig.scene->IsAnimating(remaining));
    EditFieldText(*rig.scene, "Zoom.HideAllOnLeave", "1");
    EXPECT_TRUE(rig.scene->IsAnimating(remaining));
    EXPECT_EQ(remaining, 0.0f);
    rig.scene->FastForward();
    EXPECT_TRUE(rig.scene->IsBusy());
    EXPECT_FALSE(rig.scene->IsAnimating(remaining)) << "not while the closing runs";
}

// Only left and touch clicks with an empty hand reach the scene's own click events.
TEST(ZoomScene, OnlyLeftAndTouchClicksReachTheScene)
{
    SZoomRig rig;
    rig.h.Record(rig.scene, {"OnClick"});
    for (const int32_t kind : {CLICK_LEFT, CLICK_RIGHT, CLICK_MIDDLE, CLICK_TOUCH})
        rig.scene->FireClickEvents(kind, vec2{});
    EXPECT_EQ(JournalOf({"OnClick"}).size(), 2u);
}

// The list holds the scenes weakly: one freed without its destruction leaves nothing behind to follow, and
// the queries look at the first visible scene only.
TEST(ZoomScene, TheListOfScenesSurvivesAFreedSceneAndAsksTheFirstVisibleOne)
{
    const size_t before = CZoomScene::GetZoomSceneCount();
    {
        std::shared_ptr<CZoomScene> loose =
            DynamicCast<CZoomScene>(CZoomScene::GetStaticTypeInfo()->CreateInstance(NILO_GUID{}, "Loose"));
        ASSERT_TRUE(loose);
        loose->OnLoad();
        EXPECT_EQ(CZoomScene::GetZoomSceneCount(), before + 1);
    }
    EXPECT_EQ(CZoomScene::GetZoomSceneCount(), before);
    EXPECT_FALSE(CZoomScene::IsZoomOpen());

    SZoomRig first;
    SZoomRig second;
    auto desk = second.AddContent("Desk");
    second.scene->CollectContents();
    second.Open(desk);
    EXPECT_EQ(CZoomScene::GetOpenZoomContent(), desk);
    first.scene->SetVisible(true);
    EXPECT_FALSE(CZoomScene::IsZoomOpen()) << "the first visible scene shows nothing";
    EXPECT_EQ(CZoomScene::GetOpenZoomScene(), first.scene);
    EXPECT_EQ(CZoomScene::GetOpenZoomContentOfHierarchy(second.h.m_Hierarchy.get()), desk);
    EXPECT_EQ(CZoomScene::FindZoomSceneOfHierarchy(first.h.m_Hierarchy.get(), false), first.scene);
}
} // namespace Tovra::Test

namespace Tovra::Test
{
// Opened for editing, a content and a pop-up switcher only declare the sounds they play, so that content
// can give them sounds.
TEST(ZoomScene, InTheEditorContentsDeclareTheirSounds)
{
    SZoomsHierarchy h(true);
    h.Make<CZoomContent>("Desk");
    h.Make<CPopupSwitcher>("Note");
    const std::vector<std::string>& declared = h.m_Project->m_Registered;
    for (const char* sound : {"Zoom_in", "Zoom_out", "Pop-Up_in_Generic", "Pop-Up_out_Generic", "Piece_of_Evidence_Finding"})
        EXPECT_NE(std::find(declared.begin(), declared.end(), sound), declared.end()) << sound;
}
} // namespace Tovra::Test
