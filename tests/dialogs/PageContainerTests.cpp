// Paged screens: a container whose children are pages, one shown at a time, with next and previous buttons
// that disappear at the ends; the pages' own "OnShow" actions; the three page actions; and the label that
// shows "2 / 5".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/GameObjects/Dialogs/CPageContainer.h"
#include "core/Source/GameObjects/Dialogs/CPageNumberLabel.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/dialogs/DialogTestSupport.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra
{
// Counts the container's "OnShowNewPage" events.
class CNewPageCounter : public CHierarchyObject
{
    TV_RTTI_CLASS(CNewPageCounter, CHierarchyObject)

public:
    void Heard() { ++m_Heard; }
    int m_Heard = 0;
};
TV_RTTI_IMPLEMENT(CNewPageCounter, 0)

bool CNewPageCounter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Heard", &CNewPageCounter::Heard));
    return true;
}
} // namespace Tovra

namespace Tovra::Test::Pages
{
namespace
{
// A container of `pages` CPage children (and a common page when asked) with next and previous buttons and
// their two additional widgets, each page's "OnShow" list holding a probe named "OnShow_Page<n>".
struct SBook
{
    explicit SBook(int pages, bool common = false)
    {
        m_Root = m_Holder->CreateObject<CHierarchyRoot>("root", nullptr);
        m_Container = m_Holder->CreateObject<CPageContainer>("Book", m_Root);
        for (int i = 1; i <= pages; ++i)
        {
            auto page = m_Holder->CreateObject<CPage>("Page" + std::to_string(i), m_Container);
            m_Holder->CreateObject<CDialogProbeAction>("OnShow_Page" + std::to_string(i), page);
            m_Pages.push_back(page);
        }
        if (common)
            m_Common = m_Holder->CreateObject<CPanel>("Frame", m_Container);
        for (const char* name : {"Next", "Prev", "NextExtra", "PrevExtra"})
            m_Buttons.push_back(m_Holder->CreateObject<CPanel>(name, m_Root));
        EditFieldText(*m_Container, "Next Page Button", GuidToString(m_Buttons[0]->GetGuid()));
        EditFieldText(*m_Container, "Prev Page Button", GuidToString(m_Buttons[1]->GetGuid()));
        EditFieldText(*m_Container, "Additional Widgets.Next Page", GuidToString(m_Buttons[2]->GetGuid()));
        EditFieldText(*m_Container, "Additional Widgets.Prev Page", GuidToString(m_Buttons[3]->GetGuid()));
        EditFieldText(*m_Container, "Has Common Page", common ? "1" : "0");
        m_Counter = m_Holder->CreateObject<CNewPageCounter>("Counter", m_Root);
        EXPECT_TRUE(m_Container->ConnectTriggerTo("OnShowNewPage", m_Counter.get(), "Heard"));
        DialogJournal().clear();
    }
    // Runs the fades to their end, a frame at a time.
    void Frames(int count, float seconds = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i)
            m_Holder->Update(seconds);
    }
    std::vector<bool> PagesShown() const
    {
        std::vector<bool> shown;
        for (const auto& page : m_Pages)
            shown.push_back(page->IsVisibleLocal());
        return shown;
    }
    // Next, previous and their two extras.
    std::vector<bool> ButtonsShown() const
    {
        std::vector<bool> shown;
        for (const auto& button : m_Buttons)
            shown.push_back(button->IsVisibleLocal());
        return shown;
    }

    SHierarchyHolder m_Holder;
    std::shared_ptr<CHierarchyRoot> m_Root;
    std::shared_ptr<CPageContainer> m_Container;
    std::vector<std::shared_ptr<CPage>> m_Pages;
    std::shared_ptr<CPanel> m_Common;
    std::vector<std::shared_ptr<CPanel>> m_Buttons;
    std::shared_ptr<CNewPageCounter> m_Counter;
};
} // namespace

// A fresh load shows page 1 only, the next buttons and not the previous ones; two steps reach the last page
// and swap the buttons; a third step, or the current page asked again, does nothing at all.
TEST(PageContainer, StepsThroughThePagesAndSwapsTheButtonsAtTheEnds)
{
    SBook book(3);
    book.m_Container->OnLoad();
    book.Frames(2);
    EXPECT_EQ(book.PagesShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(book.ButtonsShown(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(book.m_Container->GetCurrentPage(), 1);
    EXPECT_EQ(book.m_Container->GetPageCount(), 3);

    book.m_Container->ShowPrevPage();
    book.m_Container->ShowPage(1);
    book.Frames(20);
    EXPECT_EQ(book.m_Counter->m_Heard, 0) << "the current page asked again fires nothing";

    book.m_Container->ShowNextPage();
    book.Frames(20);
    EXPECT_EQ(book.PagesShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(book.ButtonsShown(), (std::vector<bool>{true, true, true, true}));
    book.m_Container->ShowNextPage();
    book.Frames(20);
    EXPECT_EQ(book.PagesShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(book.ButtonsShown(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(book.m_Container->GetCurrentPage(), 3);
    const int heard = book.m_Counter->m_Heard;
    book.m_Container->ShowNextPage();
    book.Frames(20);
    EXPECT_EQ(book.m_Container->GetCurrentPage(), 3);
    EXPECT_EQ(book.m_Counter->m_Heard, heard);

    book.m_Container->ShowFirstPage();
    book.Frames(20);
    EXPECT_EQ(book.PagesShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(book.ButtonsShown(), (std::vector<bool>{true, false, true, false}));
}

// Every finished page fade reports "OnShowNewPage": two for a switch between two pages; the new page's
// "OnShow" actions run once, when its fade-in ends 0.125 s after the switch.
TEST(PageContainer, EachFinishedFadeReportsAndTheNewPageRunsItsActionsAtItsEnd)
{
    SBook book(3);
    book.m_Container->OnLoad();
    book.Frames(2);
    book.m_Counter->m_Heard = 0;
    DialogJournal().clear();
    book.m_Container->ShowNextPage();
    book.Frames(7, 1.0f / 60.0f);
    EXPECT_TRUE(DialogJournal().empty()) << "7 frames are less than 0.125 s";
    book.Frames(3, 1.0f / 60.0f);
    EXPECT_EQ(DialogJournal(), std::vector<std::string>{"action OnShow_Page2"});
    EXPECT_EQ(book.m_Counter->m_Heard, 2);
    book.Frames(30);
    EXPECT_EQ(DialogJournal().size(), 1u);

    // A second visit to the page does not double its connections.
    book.m_Container->ShowPrevPage();
    book.Frames(20);
    book.m_Container->ShowNextPage();
    book.Frames(20);
    EXPECT_EQ(DialogJournal(),
              (std::vector<std::string>{"action OnShow_Page2", "action OnShow_Page1", "action OnShow_Page2"}));
    EXPECT_EQ(book.m_Counter->m_Heard, 6);
}

// The report goes to whoever listens at the time of each fade's end: turns made before anyone listened (the
// container then has no event at all), then a listener connected, then one taken away again.
TEST(PageContainer, TheNewPageReportReachesTheListenersOfTheMoment)
{
    SBook book(3);
    ASSERT_TRUE(book.m_Container->DisconnectTriggerFrom("OnShowNewPage", book.m_Counter.get(), "Heard"));
    ASSERT_FALSE(book.m_Container->FindTrigger("OnShowNewPage"));
    book.m_Container->OnLoad();
    book.Frames(2);
    book.m_Container->ShowNextPage();
    book.Frames(20);
    EXPECT_EQ(book.m_Counter->m_Heard, 0);

    ASSERT_TRUE(book.m_Container->ConnectTriggerTo("OnShowNewPage", book.m_Counter.get(), "Heard"));
    book.m_Container->ShowNextPage();
    book.Frames(20);
    EXPECT_EQ(book.m_Counter->m_Heard, 2);

    auto second = book.m_Holder->CreateObject<CNewPageCounter>("Second", book.m_Root);
    ASSERT_TRUE(book.m_Container->ConnectTriggerTo("OnShowNewPage", second.get(), "Heard"));
    ASSERT_TRUE(book.m_Container->DisconnectTriggerFrom("OnShowNewPage", book.m_Counter.get(), "Heard"));
    book.m_Container->ShowFirstPage();
    book.Frames(20);
    EXPECT_EQ(book.m_Counter->m_Heard, 2);
    EXPECT_EQ(second->m_Heard, 2);
}

// What a switch connects is looked up once for each class of page, but each visit still makes what the page
// lacks: a page whose connections were taken back between two visits reports its fade-in and runs its actions
// again, with each connection made once.
TEST(PageContainer, AVisitConnectsAgainWhatWasTakenFromThePage)
{
    SBook book(3);
    book.m_Container->OnLoad();
    book.Frames(2);
    book.m_Container->ShowNextPage();
    book.Frames(20);
    book.m_Container->ShowPrevPage();
    book.Frames(20);
    CPage& second = *book.m_Pages[1];
    EXPECT_TRUE(second.DisconnectTriggerFrom("OnFadeInFinished", book.m_Container.get(), "OnNewPage"));
    EXPECT_TRUE(second.DisconnectTriggerFrom("OnFadeInFinished", &second, "OnShowPage"));
    EXPECT_TRUE(book.m_Pages[0]->DisconnectTriggerFrom("OnFadeOutFinished", book.m_Container.get(), "OnNewPage"));

    book.m_Counter->m_Heard = 0;
    DialogJournal().clear();
    book.m_Container->ShowNextPage();
    book.Frames(20);
    EXPECT_EQ(DialogJournal(), std::vector<std::string>{"action OnShow_Page2"});
    EXPECT_EQ(book.m_Counter->m_Heard, 2) << "page 1's fade-out and page 2's fade-in";
    const std::shared_ptr<CTrigger> fadeIn = second.FindTrigger("OnFadeInFinished");
    ASSERT_TRUE(fadeIn);
    EXPECT_EQ(fadeIn->GetCount(), 2u);
}

// A switch cuts the running fades short, so a page whose fade-in it ends runs its "OnShow" actions inside the
// switch: they still run, but a switch they ask for is not made, or it worked from the page being left and
// left two pages fading in. Pages that turn to each other and are each other's buttons ran a cascade of
// switches down to the action nesting limit at every click.
TEST(PageContainer, ASwitchAskedForInsideASwitchIsNotMade)
{
    SBook book(3);
    book.m_Container->OnLoad();
    book.m_Holder->CreateObject<CShowNextPageAction>("OnShow_Onwards", book.m_Pages[1]);
    book.Frames(2);
    book.m_Container->ShowNextPage();
    book.Frames(2);
    DialogJournal().clear();
    // Page 2 is still fading in: the way back ends its fade, and its actions ask for page 3.
    book.m_Container->ShowPrevPage();
    EXPECT_EQ(DialogJournal(), std::vector<std::string>{"action OnShow_Page2"});
    EXPECT_EQ(book.m_Container->GetCurrentPage(), 1);
    book.Frames(20);
    EXPECT_EQ(book.PagesShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(book.m_Container->GetCurrentPage(), 1);

    // Two pages that turn to each other when shown, each the other's button.
    SBook ring(2);
    EditFieldText(*ring.m_Container, "Next Page Button", GuidToString(ring.m_Pages[0]->GetGuid()));
    EditFieldText(*ring.m_Container, "Prev Page Button", GuidToString(ring.m_Pages[1]->GetGuid()));
    ring.m_Holder->CreateObject<CShowNextPageAction>("OnShow_Onwards", ring.m_Pages[0]);
    ring.m_Holder->CreateObject<CShowPrevPageAction>("OnShow_Back", ring.m_Pages[1]);
    ring.m_Container->OnLoad();
    DialogJournal().clear();
    for (int turn = 0; turn < 4; ++turn)
    {
        ring.m_Container->ShowNextPage();
        ring.m_Container->ShowPrevPage();
    }
    EXPECT_LE(DialogJournal().size(), 16u) << "each switch ends a few fades, no cascade of them";
    EXPECT_EQ(ring.m_Container->GetCurrentPage(), 1);
}

// With a common page the last child is no page and stays shown; with no children there is nothing to show.
TEST(PageContainer, ACommonPageIsNoPageAndStaysShown)
{
    SBook book(3, true);
    book.m_Common->SetVisible(false);
    book.m_Container->OnLoad();
    EXPECT_EQ(book.m_Container->GetPageCount(), 3);
    EXPECT_TRUE(book.m_Common->IsVisibleLocal());
    book.m_Container->ShowLastPage();
    book.Frames(20);
    EXPECT_EQ(book.m_Container->GetCurrentPage(), 3);
    EXPECT_EQ(book.PagesShown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(book.m_Common->IsVisibleLocal());

    SBook empty(0, false);
    EditFieldText(*empty.m_Container, "Has Common Page", "1");
    empty.m_Container->OnLoad();
    EXPECT_EQ(empty.m_Container->GetPageCount(), 0);
    EXPECT_EQ(empty.m_Container->GetCurrentPage(), 0);
    empty.m_Container->ShowNextPage();
    empty.m_Container->ShowLastPage();
    EXPECT_EQ(empty.m_Container->GetCurrentPage(), 0);
}

// An action with no container set drives the container it sits in; one whose container was destroyed answers
// false and is not redirected; "Page Numebr" outside the pages changes nothing.
TEST(PageContainerActions, DriveTheirContainerOrTheNearestAbove)
{
    SBook book(3);
    book.m_Container->OnLoad();
    auto next = book.m_Holder->CreateObject<CShowNextPageAction>("Next", book.m_Pages[0]);
    EXPECT_TRUE(next->FireAction());
    EXPECT_EQ(book.m_Container->GetCurrentPage(), 2);
    auto prev = book.m_Holder->CreateObject<CShowPrevPageAction>("Prev", book.m_Pages[1]);
    EXPECT_TRUE(prev->FireAction());
    EXPECT_EQ(book.m_Container->GetCurrentPage(), 1);
    auto show = book.m_Holder->CreateObject<CShowPageAction>("Show", book.m_Root);
    show->SetPageContainer(book.m_Container);
    for (const char* number : {"3", "0", "-1", "2147483647"})
    {
        EditFieldText(*show, "Page Numebr", number);
        EXPECT_TRUE(show->FireAction()) << number;
        EXPECT_EQ(book.m_Container->GetCurrentPage(), 3) << number;
    }

    auto other = book.m_Holder->CreateObject<CPageContainer>("Other", book.m_Root);
    auto gone = book.m_Holder->CreateObject<CShowNextPageAction>("Gone", book.m_Pages[2]);
    gone->SetPageContainer(other);
    book.m_Holder->DestroyObject(other);
    EXPECT_FALSE(gone->FireAction());
    EXPECT_EQ(book.m_Container->GetCurrentPage(), 3);
    auto outside = book.m_Holder->CreateObject<CShowNextPageAction>("Outside", book.m_Root);
    EXPECT_FALSE(outside->FireAction());
}

// "2 / 5" with the page count, "2" without, a custom divider exactly; it follows the container it sits in
// and already shows the new page at the first fade's end.
TEST(PageNumberLabel, ShowsThePageAndTheCountOfItsContainer)
{
    struct SCase
    {
        bool m_Count;
        const char* m_Divider;
        const char* m_Text;
    };
    for (const SCase& test : {SCase{true, nullptr, "2 / 5"}, SCase{false, nullptr, "2"}, SCase{true, "|", "2|5"},
                              SCase{true, " of ", "2 of 5"}})
    {
        SCOPED_TRACE(test.m_Text);
        SBook book(5, true);
        auto label = book.m_Holder->CreateObject<CPageNumberLabel>("Number", book.m_Common);
        EditFieldText(*label, "Display Page Count", test.m_Count ? "1" : "0");
        if (test.m_Divider != nullptr)
            EditFieldText(*label, "Divider string", test.m_Divider);
        book.m_Container->OnLoad();
        label->OnLoad();
        EXPECT_EQ(label->GetText(), test.m_Count ? std::string("1") + (test.m_Divider ? test.m_Divider : " / ") + "5"
                                                 : std::string("1"));
        book.m_Container->ShowNextPage();
        EXPECT_EQ(label->GetText().substr(0, 1), "1") << "the label waits for the fades";
        book.Frames(10);
        EXPECT_EQ(label->GetText(), test.m_Text);
        EXPECT_TRUE(label->IsTranslated());

        std::vector<std::pair<std::string, std::string>> texts;
        label->GatherFontTexts(texts);
        const std::string divider = test.m_Divider ? test.m_Divider : " / ";
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::make_pair(label->GetFontName(), std::string("0123456789 /"))),
                  texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::make_pair(label->GetFontName(), divider)), texts.end());
    }
}

// Without a container the label keeps its text; a set reference wins over the container above.
TEST(PageNumberLabel, FollowsItsReferenceAndKeepsItsTextWithoutAContainer)
{
    SBook book(3);
    SBook other(4);
    auto lonely = book.m_Holder->CreateObject<CPageNumberLabel>("Lonely", book.m_Root);
    lonely->SetText("kept");
    lonely->OnLoad();
    lonely->EnterLocation();
    EXPECT_EQ(lonely->GetText(), "kept");

    auto pointed = book.m_Holder->CreateObject<CPageNumberLabel>("Pointed", book.m_Pages[0]);
    EditFieldText(*pointed, "Page Container", GuidToString(other.m_Container->GetGuid()));
    EditFieldText(*pointed, "Display Page Count", "1");
    book.m_Container->OnLoad();
    other.m_Container->OnLoad();
    pointed->OnLoad();
    EXPECT_EQ(pointed->GetText(), "1 / 4");
}
} // namespace Tovra::Test::Pages
