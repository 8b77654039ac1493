// The element a minigame keeps for a piece: forwarding to the piece while it lives, nothing once it has
// gone, and finding the element of a widget in a grid.

#include <gtest/gtest.h>

#include "core/Source/Minigames/Core/CBaseMinigameElement.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Gives the element a cursor type other than 0, so that Enable has something visible to put on the
// piece. The inherited constructors still take the piece.
class CHandElement final : public CBaseMinigameElement
{
public:
    using CBaseMinigameElement::CBaseMinigameElement;
    int32_t GetOverCursorType() const override { return CMinigameObject::kHandCursor; }
};
} // namespace

TEST(MinigameElement, ForwardsToItsPieceWhileItLives)
{
    SMinigameHierarchy h;
    auto board = h.Make<CHierarchyObject2D>("Board");
    board->SetPosition(vec2{100.0f, 0.0f});
    auto piece = h.Make<CMinigameObject>("Piece", board);
    piece->SetWidth(40.0f);
    piece->SetHeight(30.0f);
    CHandElement element(piece);
    EXPECT_EQ(element.GetWidget(), piece);
    EXPECT_FALSE(element.IsEmpty());
    EXPECT_FALSE(element.IsInPlace());
    // The board stands at x = 100, so the absolute 150 becomes a local 50 (150 - 100), while y
    // stays 20 because the board adds nothing there. Reading back through the element adds the
    // board again.
    element.SetPosition(vec2{150.0f, 20.0f});
    EXPECT_EQ(piece->GetPosition(), (vec2{50.0f, 20.0f})) << "positions are absolute";
    EXPECT_EQ(element.GetPosition(), (vec2{150.0f, 20.0f}));
    EXPECT_EQ(element.GetWidth(), 40.0f);
    EXPECT_EQ(element.GetHeight(), 30.0f);

    // Disable takes away the hover cursor and the input together, and Enable must bring both back;
    // the cursor it restores comes from the element's GetOverCursorType, not from what the piece
    // had before.
    element.Disable();
    EXPECT_EQ(piece->GetOverCursor(), 0);
    EXPECT_FALSE(piece->IsInputEnabled());
    element.Enable();
    EXPECT_EQ(piece->GetOverCursor(), CMinigameObject::kHandCursor);
    EXPECT_TRUE(piece->IsInputEnabled());
    // A second element on the same piece overwrites what the first one set: the base type answers
    // 0, which replaces the hand cursor.
    CBaseMinigameElement plain(piece);
    plain.Enable();
    EXPECT_EQ(piece->GetOverCursor(), 0) << "a plain element shows no hover cursor";
}

TEST(MinigameElement, AGonePieceLeavesAnEmptyElementThatDoesNothing)
{
    SMinigameHierarchy h;
    auto piece = h.Make<CMinigameObject>("Piece");
    CHandElement element(piece);
    // Both holders have to let go: the hierarchy destroys the piece, then the test drops its own
    // reference. The element must not keep the piece alive by itself.
    h->DestroyObject(piece);
    piece.reset();
    EXPECT_TRUE(element.IsEmpty());
    EXPECT_EQ(element.GetWidget(), nullptr);
    element.Enable();
    element.Disable();
    element.SetPosition(vec2{1.0f, 1.0f});
    EXPECT_EQ(element.GetPosition(), (vec2{}));
    EXPECT_EQ(element.GetWidth(), 0.0f);
}

TEST(MinigameElement, FindsTheEarliestElementOfAWidgetInAGrid)
{
    SMinigameHierarchy h;
    auto a = h.Make<CMinigameObject>("A");
    auto b = h.Make<CMinigameObject>("B");
    auto gone = h.Make<CMinigameObject>("Gone");
    auto other = h.Make<CMinigameObject>("Other");
    auto make = [](const std::shared_ptr<CMinigameObject>& piece)
    { return std::make_shared<CBaseMinigameElement>(piece); };
    // The rows differ in length (3, 3 and 1), one cell is null and one element loses its piece
    // below, so the search has to step over all of these. Walking row by row meets a first at 0:2;
    // walking column by column would meet it at 1:1 instead.
    const MinigameElementGrid grid = {
        {make(gone), nullptr, make(a)},
        {make(b), make(a), make(b)},
        {make(b)},
    };
    h->DestroyObject(gone);
    gone.reset();

    struct SCase
    {
        std::shared_ptr<CWidget> widget;
        int32_t row;
        int32_t column;
    };
    const SCase cases[] = {{a, 0, 2}, {b, 1, 0}};
    for (const SCase& c : cases)
    {
        // Starts outside the grid, so the checks below pass only if the search wrote the cell.
        int32_t row = -1;
        int32_t column = -1;
        std::shared_ptr<CBaseMinigameElement> found = FindElementByWidget(grid, c.widget, row, column);
        ASSERT_NE(found, nullptr) << c.widget->GetName();
        EXPECT_EQ(found, grid[static_cast<size_t>(c.row)][static_cast<size_t>(c.column)]);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
    }
    // The null widget is the sharp case: the null cell and the element whose piece has gone have
    // no widget either, and neither may count as a match.
    for (const std::shared_ptr<CWidget>& missing : {std::shared_ptr<CWidget>(other), std::shared_ptr<CWidget>()})
    {
        int32_t row = 7;
        int32_t column = 8;
        EXPECT_EQ(FindElementByWidget(grid, missing, row, column), nullptr);
        EXPECT_EQ(row, 7);
        EXPECT_EQ(column, 8) << "nothing found leaves the cell alone";
    }
}
} // namespace Tovra::Test
