// The flick listener's registration and directions, the extras pages' navigation, the subtitle's voice and
// the description label's fit between its hooks.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Extras/CExtrasPageContainer.h"
#include "core/Source/GameObjects/Extras/CFlickListener.h"
#include "core/Source/GameObjects/Text/CSubtitle.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/GameObjects/Actions/CTimerActions.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"

namespace Tovra::Test
{
namespace
{
SDragGestureEventInfo Flick(const vec2& at, const vec2& movement)
{
    SDragGestureEventInfo flick;
    flick.type = GESTURE_FLICK;
    flick.state = GESTURE_STATE_RECOGNIZED;
    flick.position = at;
    flick.offset = movement;
    return flick;
}

// Like the fixture's probe, with the page in the logged name: "<page>.<event>".
void ProbePageEvent(SGameHierarchy& h, const std::shared_ptr<CExtrasPage>& page, const std::string& event)
{
    auto timer = h.Make<CTimer>(page->GetName() + "." + event);
    auto start = h.Make<CStartTimerAction>(event + "_Probe", page);
    EditFieldText(*start, "Target Timer", GuidToString(timer->GetGuid()));
    EXPECT_TRUE(timer->ConnectUniqueTriggerTo("OnStart", timer.get(), "log"));
}
} // namespace

TEST(FlickListener, DirectionsClassifyDiagonalsAsAny)
{
    const struct
    {
        vec2 movement;
        int32_t direction;
    } cases[] = {
        {{5.0f, 5.0f}, 4}, {{5.0f, 4.0f}, 1},  {{-5.0f, 4.0f}, 0},
        {{1.0f, 6.0f}, 3}, {{1.0f, -6.0f}, 2}, {{0.0f, 0.0f}, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFlickListener::ClassifyFlick(c.movement), c.direction)
            << c.movement.x << "," << c.movement.y;
}

TEST(FlickListener, ListensAFrameAfterEntryAndFiresOnlyItsDirectionWhenNoWidgetTookIt)
{
    SGameHierarchy h;
    LoadMap(h, Obj("Swipe", "CFlickListener", Prop("Direction", "1")), true);
    auto listener = FindObjectNamed<CFlickListener>(*h.m_Hierarchy, "Swipe");
    ASSERT_NE(listener, nullptr);
    listener->SetWidth(200.0f);
    listener->SetHeight(100.0f);
    AddCountingAction(h, listener, "OnFlick");
    ResetCountedFirings();
    h->EnterLocation();
    EXPECT_FALSE(listener->IsRegistered()) << "registration waits for the next frame";
    listener->Update(0.02f);
    EXPECT_TRUE(listener->IsRegistered());

    SDragGestureEventInfo diagonal = Flick(vec2{50.0f, 50.0f}, vec2{5.0f, 5.0f});
    listener->OnInputGestureRecognized(nullptr, &diagonal);
    EXPECT_EQ(CountedFirings("OnFlick"), 0);
    SDragGestureEventInfo right = Flick(vec2{50.0f, 50.0f}, vec2{5.0f, 4.0f});
    listener->OnInputGestureRecognized(nullptr, &right);
    EXPECT_EQ(CountedFirings("OnFlick"), 1);
    auto taker = h.Make<CPanel>("Taker");
    listener->OnInputGestureRecognized(taker, &right);
    EXPECT_EQ(CountedFirings("OnFlick"), 1) << "a flick a widget took is not the listener's";
    SDragGestureEventInfo outside = Flick(vec2{500.0f, 50.0f}, vec2{5.0f, 4.0f});
    listener->OnInputGestureRecognized(nullptr, &outside);
    EXPECT_EQ(CountedFirings("OnFlick"), 1);

    listener->Hide();
    EXPECT_FALSE(listener->IsRegistered()) << "hiding unregisters at once";
}

// ---- Extras pages --------------------------------------------------------------------------------------

TEST(ExtrasPages, FirstEntryOpensTheActiveChainAndBackReturnsToTheParent)
{
    SGameHierarchy h;
    LoadMap(h,
            Obj("Extras", "CExtrasPageContainer", "",
                Obj("Menu", "CExtrasPage", "") + Obj("Gallery", "CExtrasPage", "") +
                    Obj("Pic1", "CExtrasPage", "") + Obj("Pic2", "CExtrasPage", "")),
            true);
    auto container = FindObjectNamed<CExtrasPageContainer>(*h.m_Hierarchy, "Extras");
    auto menu = FindObjectNamed<CExtrasPage>(*h.m_Hierarchy, "Menu");
    auto gallery = FindObjectNamed<CExtrasPage>(*h.m_Hierarchy, "Gallery");
    auto pic1 = FindObjectNamed<CExtrasPage>(*h.m_Hierarchy, "Pic1");
    auto pic2 = FindObjectNamed<CExtrasPage>(*h.m_Hierarchy, "Pic2");
    gallery->SetParentPage(menu);
    pic1->SetParentPage(gallery);
    pic2->SetParentPage(gallery);
    container->SetDefaultPage(menu);
    container->SetActivePage(pic1);
    for (const auto& page : {menu, gallery, pic1, pic2})
        for (const char* event : {"OnShowPage", "OnShowChildPage", "OnHidePage"})
            ProbePageEvent(h, page, event);
    CCapturedLog log;
    h->EnterLocation();
    EXPECT_EQ(FiredEvents(log),
              (std::vector<std::string>{"Menu.OnShowPage", "Menu.OnShowChildPage", "Gallery.OnShowPage",
                                        "Gallery.OnShowChildPage", "Pic1.OnShowPage"}));
    EXPECT_EQ(FindExtrasContainerWithChildPage(*h.m_Hierarchy), container);

    CCapturedLog back;
    EXPECT_TRUE(container->ShowParentPage());
    EXPECT_EQ(FiredEvents(back), (std::vector<std::string>{"Pic1.OnHidePage", "Gallery.OnShowPage"}));
    EXPECT_EQ(container->GetActivePage(), gallery);

    CCapturedLog again;
    EXPECT_TRUE(gallery->ShowThisPage());
    EXPECT_TRUE(FiredEvents(again).empty()) << "the active page shown again fires nothing";
}

TEST(ExtrasPages, AParentCycleIsCutWithOneErrorLine)
{
    SGameHierarchy h;
    LoadMap(
        h,
        Obj("Extras", "CExtrasPageContainer", "", Obj("A", "CExtrasPage", "") + Obj("B", "CExtrasPage", "")),
        true);
    auto container = FindObjectNamed<CExtrasPageContainer>(*h.m_Hierarchy, "Extras");
    auto a = FindObjectNamed<CExtrasPage>(*h.m_Hierarchy, "A");
    auto b = FindObjectNamed<CExtrasPage>(*h.m_Hierarchy, "B");
    a->SetParentPage(b);
    b->SetParentPage(a);
    container->SetDefaultPage(a);
    CCapturedLog log;
    h->EnterLocation();
    EXPECT_EQ(container->GetActivePage(), a);
    EXPECT_EQ(log.Count("Parent Page cycle at "), 1);
    a->SetParentPage(a);
    EXPECT_EQ(a->GetParentPage(), nullptr) << "a page cannot be its own parent";
}

// ---- Subtitle and description label ---------------------------------------------------------------------

TEST(Subtitle, ShowingPlaysTheVoiceOfItsKeyAlsoWhenShownAlready)
{
    SGameHierarchy h;
    auto subtitle = h.Make<CSubtitle>("Line");
    subtitle->SetText("K");
    subtitle->Show();
    EXPECT_EQ(CSubtitle::GetLastRequestedSound(), "K.snd");
    subtitle->SetText("K2");
    subtitle->Show();
    EXPECT_EQ(CSubtitle::GetLastRequestedSound(), "K2.snd") << "shown already, it still speaks";
}

TEST(DescriptionLabel, TakesTheWholeSpanBetweenItsHooks)
{
    SGameHierarchy h;
    auto frame = h.Make<CPanel>("Frame");
    auto hookA = h.Make<CPanel>("HookA", frame);
    auto hookB = h.Make<CPanel>("HookB", frame);
    auto label = h.Make<CMinigameDescriptionLabel>("Description", frame);
    hookA->SetPosition(vec2{100.7f, 10.0f});
    hookB->SetPosition(vec2{400.2f, 10.0f});
    label->SetPosition(vec2{0.0f, 33.0f});
    label->SetHooks(hookA, hookB);
    label->OnLoad();
    EXPECT_FLOAT_EQ(label->GetWidth(), 299.0f);
    EXPECT_FLOAT_EQ(label->GetPosition().x, 100.7f + label->GetPivot().x);
    EXPECT_FLOAT_EQ(label->GetPosition().y, 33.0f);
    label->SetHooks(hookB, hookA);
    hookA->SetPosition(vec2{50.0f, 10.0f});
    label->OnLoad();
    EXPECT_FLOAT_EQ(label->GetWidth(), 350.0f) << "hook B left of hook A gives the same kind of span";
}
} // namespace Tovra::Test
