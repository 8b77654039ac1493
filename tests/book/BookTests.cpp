// The flippable book: its page model at load, turns by clicks with their show and hide lists, sound and
// landing, the squeeze of a turning leaf, the covers' closing options, the switchers' fades, the show-page
// action and the visible-page condition, custom positions, and what content edits repair.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CBookActions.h"
#include "core/Source/GameObjects/Conditions/IsBookPageVisibleCondition.h"
#include "core/Source/GameObjects/HUD/CBookHintHook.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/book/BookTestSupport.h"

namespace Tovra::Test
{
namespace
{
std::vector<std::shared_ptr<CBookHintHook>> HooksUnder(const std::shared_ptr<CHierarchyObject>& book)
{
    std::vector<std::shared_ptr<CBookHintHook>> hooks;
    for (CHierarchyObject* child : book->GetChildren())
    {
        if (auto* hook = dynamic_cast<CBookHintHook*>(child))
            hooks.push_back(hook->GetSelfAs<CBookHintHook>());
    }
    return hooks;
}

struct SSwitcherLook
{
    float m_Alpha;
    bool m_Input;
};

SSwitcherLook LookOf(const std::shared_ptr<CBookPageSwitcher>& switcher)
{
    return {switcher->GetColor().a, switcher->IsInputEnabled()};
}
} // namespace

class BookTest : public CBookFixture
{
};

// At load the book repairs its current page and flip time, marks the spread on view without running its
// lists, shows the stacks either side of it and the switchers its spread allows.
TEST_F(BookTest, LoadingShowsTheSpreadOfTheCurrentPageAndRepairsWhatCannotBe)
{
    const struct
    {
        int m_Current;
        float m_FlipTime;
        int m_LoadedCurrent;
        float m_LoadedFlipTime;
        std::vector<int> m_Active;
        std::vector<int> m_Visible;
        bool m_ForwardShown, m_BackwardShown;
    } cases[] = {
        // Closed on the front cover: page 0 alone, no switcher (the opening turn is the page's own).
        {0, 0.5f, 0, 0.5f, {0}, {0, 2, 4}, false, false},
        // A current page past the end loads as closed on the front cover.
        {6, 0.5f, 0, 0.5f, {0}, {0, 2, 4}, false, false},
        {-3, 0.5f, 0, 0.5f, {0}, {0, 2, 4}, false, false},
        // The first spread: no backward switcher (that turn closes the book), a forward one.
        {1, 0.05f, 1, 0.1f, {1, 2}, {1, 2, 4}, true, false},
        {2, 0.1f, 2, 0.1f, {1, 2}, {1, 2, 4}, true, false},
        // The last open spread: the closing turn is the page's own.
        {3, 0.2f, 3, 0.2f, {3, 4}, {1, 3, 4}, false, true},
        // Closed on the back cover.
        {5, 0.5f, 5, 0.5f, {5}, {1, 3, 5}, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("current page " + std::to_string(c.m_Current));
        SBookLook look;
        look.m_CurrentPage = c.m_Current;
        look.m_FlipTime = c.m_FlipTime;
        LoadBook(look);
        EXPECT_EQ(Book()->GetCurrentPageNumber(), c.m_LoadedCurrent);
        EXPECT_FLOAT_EQ(Book()->GetPageFlipTime(), c.m_LoadedFlipTime);
        EXPECT_FLOAT_EQ(Page(3)->GetFlipTime(), c.m_LoadedFlipTime);
        EXPECT_EQ(ActivePages(), c.m_Active);
        std::vector<int> visible;
        for (int index = 0; index < 6; ++index)
        {
            EXPECT_EQ(Page(index)->IsVisited(), Page(index)->IsActive()) << index;
            EXPECT_EQ(Page(index)->GetIndex(), index);
            if (Page(index)->IsVisibleLocal())
                visible.push_back(index);
        }
        EXPECT_EQ(visible, c.m_Visible);
        EXPECT_EQ(Forward()->GetColor().a, c.m_ForwardShown ? 1.0f : 0.0f);
        EXPECT_EQ(Forward()->IsInputEnabled(), c.m_ForwardShown);
        EXPECT_EQ(Backward()->GetColor().a, c.m_BackwardShown ? 1.0f : 0.0f);
        EXPECT_EQ(Backward()->IsInputEnabled(), c.m_BackwardShown);
        EXPECT_TRUE(Shown().empty()) << "the load runs no list";
    }
}

// The book makes its hint hook once: the hook is saved with the map, and the map loaded again keeps the one
// it has instead of making another.
TEST_F(BookTest, TheHintHookIsMadeOnceAndSavedWithTheBook)
{
    LoadBook();
    std::vector<std::shared_ptr<CBookHintHook>> hooks = HooksUnder(Book());
    ASSERT_EQ(hooks.size(), 1u);
    EXPECT_EQ(hooks[0]->GetName(), "__HintHook");
    EXPECT_EQ(hooks[0]->GetBook(), Book());
    EXPECT_EQ(Book()->GetHintHook(), hooks[0]);

    std::shared_ptr<IStream> memory = MemoryStream::Create("xml");
    hierarchy->SaveXmlToStream(StreamWriter::Create(memory, false));
    const std::string saved(reinterpret_cast<const char*>(memory->GetData()), memory->GetSize());
    size_t mentions = 0;
    for (size_t at = saved.find("\"__HintHook\""); at != std::string::npos;
         at = saved.find("\"__HintHook\"", at + 1))
        ++mentions;
    EXPECT_EQ(mentions, 1u) << saved;
    hierarchy->Finalize();
    hierarchy = CHierarchy::Create(false, false);
    hierarchy->LoadHierarchyFromNode(ParseXmlText(saved), true, nullptr);
    hierarchy->LoadResources();
    hooks = HooksUnder(Book());
    ASSERT_EQ(hooks.size(), 1u) << saved;
    EXPECT_EQ(Book()->GetHintHook(), hooks[0]);
    EXPECT_EQ(hooks[0]->GetBook(), Book());
}

// A click on the front cover hides it, plays the flip sound and, once the flip time has passed, shows the
// first spread; the condition on its left page holds only from the landing.
TEST_F(BookTest, AClickTurnsALeafThatShowsTheNextSpreadWhenItLands)
{
    LoadBook();
    auto condition = std::make_shared<CIsBookPageVisibleCondition>();
    condition->SetTarget(Book(), Page(1));
    EXPECT_FALSE(condition->CheckCondition());
    Click(0);
    EXPECT_EQ(Hidden(), std::vector<int>{0});
    EXPECT_EQ(sounds->m_Played, std::vector<std::string>{"page_flip"});
    EXPECT_TRUE(Page(0)->IsFlippingLeft());
    EXPECT_TRUE(Page(1)->IsFlippingLeft());
    Run(0.4f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(condition->CheckCondition()) << "a turn counts once it lands";
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 0);
    Run(0.15f);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 1);
    EXPECT_TRUE(condition->CheckCondition());
    EXPECT_EQ(ActivePages(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Page(1)->IsVisited());
    EXPECT_FALSE(AnyPageAnimating());

    // A right click turns nothing; a tap turns like a left click; a click on the left page turns back.
    Click(2, CLICK_RIGHT);
    EXPECT_FALSE(Page(2)->IsFlipping());
    Click(2, CLICK_TOUCH);
    EXPECT_TRUE(Page(2)->IsFlippingLeft());
    Run(0.6f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 3);
    Click(3);
    EXPECT_TRUE(Page(3)->IsFlippingRight());
    Run(0.6f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 2);
    EXPECT_EQ(ActivePages(), (std::vector<int>{1, 2}));
    EXPECT_EQ(sounds->m_Played.size(), 3u);
}

// Two quick clicks turn two leaves at once: the spread between is passed without being shown.
TEST_F(BookTest, TwoQuickClicksTurnTwoLeavesAndShowOnlyTheLastSpread)
{
    LoadBook();
    Click(0);
    Run(0.1f);
    Click(0);
    EXPECT_TRUE(Page(2)->IsFlippingLeft());
    EXPECT_TRUE(Page(3)->IsFlippingLeft());
    EXPECT_EQ(Hidden(), std::vector<int>{0}) << "the second leaf's pages were not on view";
    EXPECT_EQ(sounds->m_Played.size(), 2u);
    Run(0.6f);
    EXPECT_EQ(Shown(), (std::vector<int>{3, 4}));
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 3);
    EXPECT_EQ(ActivePages(), (std::vector<int>{3, 4}));
    EXPECT_FALSE(Page(1)->IsVisited());
}

// A page refuses a second start of its turn and a turn without a book.
TEST_F(BookTest, APageTurnsOnceAtATimeAndOnlyInABook)
{
    SBookLook look;
    look.m_Beside = Object("Loose", "CBookPage", 90, Size(400, 300));
    LoadBook(look);
    Page(0)->FlipToLeft();
    Page(0)->SetFlipElapsed(0.2f);
    Page(0)->FlipToLeft();
    EXPECT_EQ(log->Count("Page is already flipping."), 1) << "warned once";
    EXPECT_FLOAT_EQ(Page(0)->GetFlipElapsed(), 0.2f) << "the animation goes on";
    auto loose = Find<CBookPage>("Loose");
    loose->FlipToRight();
    EXPECT_EQ(log->Count("Page is not connected to any book"), 1);
    EXPECT_FALSE(loose->IsFlipping());
}

// The two sides of a leaf: the one turned away narrows to nothing in the first half of the turn, the other
// widens from nothing in the second.
TEST_F(BookTest, ATurningLeafSqueezesOneSideAndUnfoldsTheOther)
{
    LoadBook();
    const struct
    {
        int m_Page;
        bool m_TowardsLeft;
        float m_Progress;
        vec2 m_Scale;
    } cases[] = {
        {0, true, 0.25f, {0.5f, 1.0f}},  {1, true, 0.25f, {0.0f, 0.0f}}, {0, true, 0.5f, {0.0f, 0.0f}},
        {1, true, 0.5f, {0.0f, 1.0f}},   {1, true, 0.75f, {0.5f, 1.0f}}, {3, false, 0.25f, {0.5f, 1.0f}},
        {2, false, 0.25f, {0.0f, 0.0f}}, {2, false, 1.0f, {1.0f, 1.0f}}, {4, true, 1.5f, {0.0f, 0.0f}},
        {4, true, -1.0f, {1.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        Page(c.m_Page)->SetFlipProgress(c.m_Progress, c.m_TowardsLeft);
        EXPECT_FLOAT_EQ(Page(c.m_Page)->GetScale().x, c.m_Scale.x) << c.m_Page << " at " << c.m_Progress;
        EXPECT_FLOAT_EQ(Page(c.m_Page)->GetScale().y, c.m_Scale.y) << c.m_Page << " at " << c.m_Progress;
    }
}

// The covers' options keep a book from closing, never from opening.
TEST_F(BookTest, ABookThatMayNotCloseOnItsBackCoverStillOpensFromIt)
{
    SBookLook look;
    look.m_CurrentPage = 3;
    look.m_Book = Prop("Book pages settings.Allow closing on back cover", "0");
    LoadBook(look);
    EXPECT_FALSE(Book()->FlipForward());
    EXPECT_FALSE(Page(4)->IsFlipping());
    EXPECT_TRUE(Hidden().empty());
    EXPECT_TRUE(sounds->m_Played.empty());

    look.m_CurrentPage = 5;
    LoadBook(look);
    EXPECT_TRUE(Book()->FlipBackward());
    Run(0.6f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 4);
    EXPECT_EQ(ActivePages(), (std::vector<int>{3, 4}));

    look.m_CurrentPage = 1;
    look.m_Book = Prop("Book pages settings.Allow closing on front cover", "0");
    LoadBook(look);
    EXPECT_FALSE(Book()->FlipBackward());
    look.m_CurrentPage = 0;
    LoadBook(look);
    EXPECT_TRUE(Book()->FlipForward());
}

// The switchers fade out over 0.1 s as a turn starts and stay on screen at alpha 0 without input; the
// landing fades in the ones its spread allows.
TEST_F(BookTest, SwitchersFadeOutForATurnAndBackInForTheSpreadItLandsOn)
{
    SBookLook look;
    look.m_CurrentPage = 1;
    LoadBook(look);
    ASSERT_EQ(LookOf(Forward()).m_Alpha, 1.0f);
    Forward()->FireClickEvents(CLICK_LEFT, {770.0f, 270.0f});
    EXPECT_TRUE(Page(2)->IsFlippingLeft());
    EXPECT_FALSE(Forward()->IsInputEnabled());
    Run(0.05f);
    EXPECT_GT(LookOf(Forward()).m_Alpha, 0.0f);
    EXPECT_LT(LookOf(Forward()).m_Alpha, 1.0f);
    Run(0.1f);
    EXPECT_EQ(LookOf(Forward()).m_Alpha, 0.0f);
    EXPECT_TRUE(Forward()->IsVisibleLocal()) << "faded out, it stays visible";
    EXPECT_FALSE(Forward()->IsInputEnabled());
    Run(0.4f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 3);
    Run(0.15f);
    // On the last open spread the closing turn is the page's: the forward switcher stays out.
    EXPECT_EQ(LookOf(Forward()).m_Alpha, 0.0f);
    EXPECT_EQ(LookOf(Backward()).m_Alpha, 1.0f);
    EXPECT_TRUE(Backward()->IsInputEnabled());
    // The backward switcher turns the book back.
    Backward()->FireClickEvents(CLICK_LEFT, {10.0f, 270.0f});
    EXPECT_TRUE(Page(3)->IsFlippingRight());
}

// The show-page action: a page on view is shown already, a page of another book is not this book's, and a
// page three leaves ahead lands at once with only its spread shown.
TEST_F(BookTest, ShowPageTurnsEveryLeafBetweenAtOnceAndRefusesAnotherBooksPage)
{
    SBookLook look;
    look.m_Beside =
        Object("Other", "CBook", 80,
               Size(800, 300) + Prop("Book pages settings.Pages", BookRef(81) + "|" + BookRef(82)),
               Object("OtherPage", "CBookPage", 81, Size(400, 300)) +
                   Object("OtherBack", "CBookPage", 82, Size(400, 300)));
    LoadBook(look);
    auto action = std::make_shared<CShowBookPageAction>();
    action->SetTarget(Book(), Page(0));
    EXPECT_TRUE(action->FireAction());
    EXPECT_FALSE(Page(0)->IsFlipping());
    EXPECT_TRUE(Hidden().empty());

    action->SetTarget(Book(), Find<CBookPage>("OtherPage"));
    EXPECT_FALSE(action->FireAction());
    action->SetTarget(nullptr, Page(3));
    EXPECT_FALSE(action->FireAction());

    action->SetTarget(Book(), Page(5));
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 5);
    EXPECT_EQ(Shown(), std::vector<int>{5});
    EXPECT_FALSE(AnyPageAnimating());
    EXPECT_EQ(sounds->m_Played.size(), 3u);

    // Back to page 2 from the back cover: two leaves, the first spread shown.
    action->SetTarget(Book(), Page(2));
    EXPECT_TRUE(action->FireAction());
    EXPECT_EQ(ActivePages(), (std::vector<int>{1, 2}));
}

// With the back cover closed to it, the action turns up to the last open spread and says the cover is not on
// view; the turns it started run on.
TEST_F(BookTest, ShowPageOfAClosedOffBackCoverTurnsAsFarAsItMayAndAnswersFalse)
{
    SBookLook look;
    look.m_Book = Prop("Book pages settings.Allow closing on back cover", "0");
    LoadBook(look);
    auto action = std::make_shared<CShowBookPageAction>();
    action->SetTarget(Book(), Page(5));
    EXPECT_FALSE(action->FireAction());
    EXPECT_TRUE(Page(2)->IsFlippingLeft());
    Run(0.6f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 3);
    EXPECT_EQ(Shown(), (std::vector<int>{3, 4}));
}

namespace
{
// A book that stands on its front cover at x -200, on an open page at 0 and on its back cover at 200.
SBookLook CustomPositionsLook()
{
    SBookLook look;
    look.m_Book = Prop("Custom book positions.Use custom positions", "1") +
                  Prop("Custom book positions.On front cover", "-200:50") +
                  Prop("Custom book positions.On normal page", "0:50") +
                  Prop("Custom book positions.On back cover", "200:50");
    return look;
}
} // namespace

// With custom positions the book slides between its three places with the leaf that opens or closes it; an
// edit of the current page past the end closes it on the back cover and puts it there.
// A book its frames passed by while it stood still turns its leaves, lands them and slides as one just
// loaded does.
TEST_F(BookTest, ABookLeftStillTurnsAndSlidesAsOneJustLoaded)
{
    LoadBook(CustomPositionsLook());
    Run(0.5f);
    Click(0);
    Run(0.25f);
    EXPECT_NEAR(Book()->GetPosition().x, -100.0f, 5.0f);
    Run(0.3f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 1);
    EXPECT_FLOAT_EQ(Book()->GetPosition().x, 0.0f);
    EXPECT_FALSE(AnyPageAnimating());
    Run(0.5f);
    Page(2)->FlipToLeft();
    Run(0.6f);
    EXPECT_FALSE(Page(2)->IsFlipping()) << "a leaf turned by itself lands";
}

TEST_F(BookTest, CustomPositionsSlideTheBookWithTheOpeningAndClosingLeaves)
{
    const SBookLook look = CustomPositionsLook();
    LoadBook(look);
    EXPECT_FLOAT_EQ(Book()->GetPosition().x, -200.0f);
    Click(0);
    Run(0.25f);
    EXPECT_NEAR(Book()->GetPosition().x, -100.0f, 5.0f);
    EXPECT_FLOAT_EQ(Book()->GetPosition().y, 50.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(Book()->GetPosition().x, 0.0f);
    // A leaf inside the book leaves it where it is.
    Click(2);
    Run(0.25f);
    EXPECT_FLOAT_EQ(Book()->GetPosition().x, 0.0f);
    Run(0.3f);
    Click(4);
    Run(0.6f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 5);
    EXPECT_FLOAT_EQ(Book()->GetPosition().x, 200.0f);

    LoadBook(look);
    EditFieldText(*Book(), "Book pages settings.Current page number", "9");
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 5);
    EXPECT_FLOAT_EQ(Book()->GetPosition().x, 200.0f);
    EXPECT_TRUE(Page(5)->IsVisibleLocal());
    EditFieldText(*Book(), "Book pages settings.Current page number", "-2");
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 0);
    EXPECT_FLOAT_EQ(Book()->GetPosition().x, -200.0f);
    EditFieldText(*Book(), "Custom book positions.On front cover", "-300:50");
    EXPECT_FLOAT_EQ(Book()->GetPosition().x, -300.0f);
}
} // namespace Tovra::Test
