// Turning the book's pages by hand: a leaf follows the pointer over two page widths; released, it completes
// the turn past half way or on a quick horizontal flick, and falls back otherwise. The covers' options
// refuse the drags that would close the book; switchers hand their drags to their pages; a fast-forward
// ends a drag in progress.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Input/GestureEventInfo.h"
#include "tests/book/BookTestSupport.h"

namespace Tovra::Test
{
namespace
{
// The middle of a page of the book (the book at the scene's origin, so this is also the screen point).
vec2 PageMiddle(int index)
{
    return {index % 2 == 0 ? 600.0f : 200.0f, 150.0f};
}
} // namespace

class BookDragTest : public CBookFixture
{
protected:
    // Presses on the widget at the point, moves by the distance in four steps over the seconds and releases.
    void Drag(CWidget& widget, const vec2& from, const vec2& distance, float seconds)
    {
        SDragGestureEventInfo gesture = DragAt(from);
        widget.DragStart(gesture);
        for (int step = 1; step <= 4; ++step)
        {
            Run(seconds / 4.0f);
            gesture.position = from + distance * (static_cast<float>(step) / 4.0f);
            widget.DragUpdate(gesture);
        }
        widget.DragEnd(gesture);
    }
};

// Released on the right-hand page of the first spread: how far and how fast decide whether the leaf lands on
// the next spread or falls back onto the old one, whose pages show again.
TEST_F(BookDragTest, AReleasedLeafCompletesPastHalfWayOrOnAFlickAndFallsBackOtherwise)
{
    const struct
    {
        const char* m_Name;
        vec2 m_Distance;
        float m_Seconds;
        bool m_Flick;
        bool m_Completes;
    } cases[] = {
        {"0.9 page widths, slowly", {-360.0f, 0.0f}, 1.0f, false, false},
        {"1.1 page widths, slowly", {-440.0f, 0.0f}, 1.0f, false, true},
        {"a flick of 0.2 page widths", {-80.0f, 0.0f}, 0.3f, true, true},
        {"a flick 25 degrees off horizontal", {-80.0f, 37.0f}, 0.3f, true, true},
        {"a quick steep stroke", {-80.0f, 200.0f}, 0.3f, false, false},
        {"a quick stroke the wrong way", {80.0f, 0.0f}, 0.3f, false, false},
        {"a short stroke, too slow for a flick", {-80.0f, 0.0f}, 0.8f, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        SBookLook look;
        look.m_CurrentPage = 1;
        LoadBook(look);
        Drag(*Page(2), PageMiddle(2), c.m_Distance, c.m_Seconds);
        EXPECT_EQ(Hidden(), (std::vector<int>{2, 1}));
        EXPECT_EQ(sounds->m_Played, std::vector<std::string>{"page_flip"});
        EXPECT_EQ(log->Count("Flick page") > 0, c.m_Flick);
        Run(0.6f);
        EXPECT_FALSE(Page(2)->IsFlipping());
        EXPECT_FALSE(Page(3)->IsFlipping());
        const std::vector<int> landed = c.m_Completes ? std::vector<int>{3, 4} : std::vector<int>{1, 2};
        EXPECT_EQ(Shown(), landed);
        EXPECT_EQ(ActivePages(), landed);
        EXPECT_FALSE(Page(2)->IsDragged());
    }
}

// While the leaf is held it follows the pointer: a quarter of the way the right-hand page is half as wide;
// past half way it is the back of the leaf that shows, unfolding.
TEST_F(BookDragTest, AHeldLeafFollowsThePointer)
{
    SBookLook look;
    look.m_CurrentPage = 1;
    LoadBook(look);
    SDragGestureEventInfo gesture = DragAt(PageMiddle(2));
    Page(2)->DragStart(gesture);
    EXPECT_EQ(gesture.layer, 7) << "the page claims the drag";
    gesture.position.x -= 200.0f;
    Page(2)->DragUpdate(gesture);
    EXPECT_FLOAT_EQ(Page(2)->GetScale().x, 0.5f);
    EXPECT_FLOAT_EQ(Page(3)->GetScale().x, 0.0f);
    EXPECT_TRUE(Page(3)->IsVisibleLocal());
    gesture.position.x -= 400.0f;
    Page(2)->DragUpdate(gesture);
    EXPECT_FLOAT_EQ(Page(2)->GetScale().x, 0.0f);
    EXPECT_FLOAT_EQ(Page(3)->GetScale().x, 0.5f);
    // Back past the start the leaf lies flat again.
    gesture.position.x += 800.0f;
    Page(2)->DragUpdate(gesture);
    EXPECT_FLOAT_EQ(Page(2)->GetScale().x, 1.0f);
    EXPECT_TRUE(Page(2)->IsDragged());
    EXPECT_TRUE(AnyPageAnimating());
}

// The covers' options refuse a drag that would close the book, with nothing hidden and no sound; a drag
// that opens a cover is never refused.
TEST_F(BookDragTest, DragsThatWouldCloseTheBookAreRefusedWhereTheOptionsSaySo)
{
    SBookLook look;
    look.m_CurrentPage = 1;
    look.m_Book = Prop("Book pages settings.Allow closing on front cover", "0");
    LoadBook(look);
    Drag(*Page(1), PageMiddle(1), {500.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_TRUE(sounds->m_Played.empty());
    EXPECT_FALSE(Page(1)->IsFlipping());
    EXPECT_FALSE(Page(0)->IsFlipping());
    EXPECT_FLOAT_EQ(Page(1)->GetScale().x, 1.0f);

    look.m_CurrentPage = 3;
    look.m_Book = Prop("Book pages settings.Allow closing on back cover", "0");
    LoadBook(look);
    Drag(*Page(4), PageMiddle(4), {-500.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_FALSE(Page(4)->IsFlipping());

    look.m_CurrentPage = 5;
    LoadBook(look);
    Drag(*Page(5), PageMiddle(5), {500.0f, 0.0f}, 1.0f);
    Run(0.6f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 4);
}

// A drag on a switcher pulls the page it stands for: the forward switcher the right-hand page.
TEST_F(BookDragTest, ASwitcherHandsItsDragToItsPage)
{
    SBookLook look;
    look.m_CurrentPage = 1;
    LoadBook(look);
    Drag(*Forward(), {780.0f, 280.0f}, {-500.0f, 0.0f}, 1.0f);
    EXPECT_EQ(Hidden(), (std::vector<int>{2, 1}));
    Run(0.6f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 3);
    // The backward one pulls the left-hand page back to the right.
    Drag(*Backward(), {20.0f, 280.0f}, {500.0f, 0.0f}, 1.0f);
    Run(0.6f);
    EXPECT_EQ(Book()->GetCurrentPageNumber(), 2);
}

// A fast-forward while the player holds a leaf sends it back and lands it; the rest of that gesture is
// not heard any more, and the fast-forward itself ends.
TEST_F(BookDragTest, AFastForwardDuringADragSendsTheLeafBackAndEndsTheGesture)
{
    SBookLook look;
    look.m_CurrentPage = 1;
    LoadBook(look);
    SDragGestureEventInfo gesture = DragAt(PageMiddle(2));
    Page(2)->DragStart(gesture);
    gesture.position.x -= 300.0f;
    Page(2)->DragUpdate(gesture);
    hierarchy->FastForward(nullptr);
    EXPECT_EQ(log->Count("FastForward stopped"), 0);
    EXPECT_FALSE(AnyPageAnimating());
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(Page(2)->GetScale().x, 1.0f);
    // The same gesture's later moves and its release change nothing.
    gesture.position.x -= 500.0f;
    Page(2)->DragUpdate(gesture);
    Page(2)->DragEnd(gesture);
    Run(0.6f);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(Page(2)->IsFlipping());
    EXPECT_FLOAT_EQ(Page(2)->GetScale().x, 1.0f);
    // A new drag works as before.
    gesture = DragAt(PageMiddle(2));
    Page(2)->DragStart(gesture);
    gesture.position.x -= 500.0f;
    Page(2)->DragUpdate(gesture);
    Page(2)->DragEnd(gesture);
    Run(0.6f);
    EXPECT_EQ(ActivePages(), (std::vector<int>{3, 4}));
}

// A page of no width turns nothing by hand: its progress is 0, not a NaN that would reach its scale.
TEST_F(BookDragTest, APageOfNoWidthCountsItsDragAsNoProgress)
{
    SBookLook look;
    look.m_CurrentPage = 1;
    look.m_PageWidth = 0.0f;
    LoadBook(look);
    SDragGestureEventInfo gesture = DragAt(PageMiddle(2));
    Page(2)->DragStart(gesture);
    gesture.position.x -= 300.0f;
    Page(2)->DragUpdate(gesture);
    EXPECT_FALSE(std::isnan(Page(2)->GetScale().x));
    EXPECT_FLOAT_EQ(Page(2)->GetScale().x, 1.0f);
    Run(1.0f);
    Page(2)->DragEnd(gesture);
    Run(0.6f);
    EXPECT_EQ(ActivePages(), (std::vector<int>{1, 2}));
}
} // namespace Tovra::Test
