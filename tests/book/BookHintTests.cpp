// The book and the hint system: while a page marked as required has not been seen, the closed book is the
// hint (carried out by opening it) and an open book points the hint at the switcher that turns towards the
// page. The page's own query leaves it exactly as it found it. Without a hint system nothing is offered.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Source/GameObjects/HUD/CBookHintHook.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "tests/book/BookTestSupport.h"

namespace Tovra::Test
{
namespace
{
SBookLook RequiredPageLook(int current, bool withHints)
{
    SBookLook look;
    look.m_CurrentPage = current;
    look.m_Pages[3] = Prop("Requied", "1");
    if (withHints)
        look.m_Beside = Object("Hints", "CHintSystem", 70, "");
    return look;
}
} // namespace

class BookHintTest : public CBookFixture
{
protected:
    std::shared_ptr<CBookHintHook> Hook()
    {
        return std::dynamic_pointer_cast<CBookHintHook>(Book()->GetHintHook());
    }
};

// Closed on the front cover with the required page ahead: the hook offers the book under its name and path
// and, carried out, opens it.
TEST_F(BookHintTest, AClosedBookWithARequiredPageAheadIsTheHintAndItsHintOpensIt)
{
    LoadBook(RequiredPageLook(0, true));
    ASSERT_TRUE(CHintSystem::GetInstance());
    ASSERT_TRUE(Hook());
    EXPECT_EQ(Hook()->GetHintName(), "Book");
    EXPECT_EQ(Hook()->GetHintPath(), Book()->GetPath());
    EXPECT_TRUE(Book()->HasPendingPageAhead());
    EXPECT_TRUE(Hook()->FakeUse());
    EXPECT_TRUE(Hook()->DoHintAction());
    EXPECT_TRUE(Page(0)->IsFlippingLeft());
    // Open (once the turn lands), the book itself is no longer the hint.
    Run(0.6f);
    EXPECT_FALSE(Hook()->FakeUse());
    EXPECT_FALSE(Hook()->DoHintAction());
    EXPECT_FALSE(Page(2)->IsFlipping());
}

// An open book leads the hint to the switcher towards the unseen required page: forward before it, backward
// once the player has gone past it without it being shown (it was passed by two quick clicks), none once it
// has been seen.
TEST_F(BookHintTest, AnOpenBookPointsTheHintAtTheSwitcherTowardsTheUnseenPage)
{
    LoadBook(RequiredPageLook(1, true));
    EXPECT_TRUE(Forward()->HasDirectUseHint());
    EXPECT_FALSE(Backward()->HasDirectUseHint());

    // Turned past page 3 without landing on it: the page behind still needs the player.
    LoadBook(RequiredPageLook(5, true));
    EXPECT_FALSE(Forward()->HasDirectUseHint());
    EXPECT_TRUE(Backward()->HasDirectUseHint());
    EXPECT_TRUE(Book()->HasPendingPageBehind());

    // Seen: nothing is left to point at.
    LoadBook(RequiredPageLook(3, true));
    EXPECT_TRUE(Page(3)->IsVisited());
    EXPECT_FALSE(Forward()->HasDirectUseHint());
    EXPECT_FALSE(Backward()->HasDirectUseHint());
    EXPECT_FALSE(Page(3)->NeedsAttention());
}

// The page's query shows a hidden, input-less page only while it asks and leaves it hidden and input-less.
TEST_F(BookHintTest, APageAskedForAttentionIsLeftExactlyAsItWas)
{
    LoadBook(RequiredPageLook(0, true));
    ASSERT_FALSE(Page(3)->IsVisibleLocal());
    Page(3)->SetNoInput(true);
    EXPECT_TRUE(Page(3)->NeedsAttention());
    EXPECT_FALSE(Page(3)->IsVisibleLocal());
    EXPECT_FALSE(Page(3)->IsInputEnabled());
    // A shown page with input keeps both.
    EXPECT_FALSE(Page(0)->NeedsAttention());
    EXPECT_TRUE(Page(0)->IsVisibleLocal());
    EXPECT_TRUE(Page(0)->IsInputEnabled());
}

// Without a hint system the book offers no hint at all, however many pages are required.
TEST_F(BookHintTest, WithoutAHintSystemNothingIsOffered)
{
    LoadBook(RequiredPageLook(0, false));
    ASSERT_FALSE(CHintSystem::GetInstance());
    EXPECT_FALSE(Book()->HasPendingPageAhead());
    EXPECT_FALSE(Book()->IsHintAvailable());
    EXPECT_FALSE(Hook()->FakeUse());
    EXPECT_FALSE(Hook()->DoHintAction());
    EXPECT_FALSE(Hook()->ShowHint());
    EXPECT_FALSE(Page(0)->IsFlipping());
    LoadBook(RequiredPageLook(1, false));
    EXPECT_FALSE(Forward()->HasDirectUseHint());
}
} // namespace Tovra::Test
