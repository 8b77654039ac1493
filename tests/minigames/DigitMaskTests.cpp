// The grid wipe mask: its cells cut from one texture, the diagonal wipe and its end, hiding and showing
// mid-wipe, fast-forward, the grid's counts kept in range whether edited or read from a file, and a grid
// that shrinks.

#include <gtest/gtest.h>

#include <string>

#include "core/Source/Minigames/MinigamesPart1/CDigitMask.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
CGfxImage2D* MaskCellImage(const std::shared_ptr<IGfxObject2D>& cell)
{
    // The cast gives null for a drawable of another kind, so a cell that isn't an image shows up
    // as a null pointer.
    return dynamic_cast<CGfxImage2D*>(cell.get());
}

struct SDigitMask
{
    SDigitMask(float width, float height, uint32_t rows, uint32_t columns, float seconds)
    {
        m_Mask->SetWidth(width);
        m_Mask->SetHeight(height);
        m_Mask->SetAnimTime(seconds);
        m_Mask->SetGrid(rows, columns);
    }
    // Which cells are drawn, row by row: '#' shown, '.' hidden.
    std::string Shown() const
    {
        std::string cells;
        for (const std::shared_ptr<IGfxObject2D>& cell : m_Mask->GetCells())
            cells += cell->IsVisible() ? '#' : '.';
        return cells;
    }

    SMinigameWorld h;
    std::shared_ptr<CDigitMask> m_Mask = h.Make<CDigitMask>("DustyWindow");
};
} // namespace

TEST(DigitMask, EachCellShowsItsOwnPartOfTheTextureInItsPlace)
{
    SMinigameWorld h;
    auto mask = h.Make<CDigitMask>("DustyWindow");
    // These are the defaults of a new mask, and the grid of 100 cells below comes from them with
    // no call to SetGrid.
    EXPECT_EQ(mask->GetAnimTime(), 1.0f);
    EXPECT_EQ(mask->GetRowsCount(), 10u);
    EXPECT_EQ(mask->GetColumnsCount(), 10u);
    // The edits have to reach all the cells that make up the mask, as each one draws its own part
    // with its own copy of the settings.
    EditFieldText(*mask, "Texture Name", "dust.png");
    EditFieldText(*mask, "Alpha Blend Mode", "1");
    mask->SetWidth(500.0f);
    mask->SetHeight(300.0f);
    ASSERT_EQ(mask->GetCells().size(), 100u);
    EXPECT_EQ(mask->GetDrawables().size(), 100u);
    for (int r = 0; r < 10; ++r)
    {
        for (int c = 0; c < 10; ++c)
        {
            CGfxImage2D* cell = MaskCellImage(mask->GetCells()[static_cast<size_t>(r * 10 + c)]);
            ASSERT_NE(cell, nullptr);
            const std::string at = std::to_string(r) + "," + std::to_string(c);
            EXPECT_EQ(cell->GetTextureName(), "dust.png") << at;
            EXPECT_EQ(cell->GetBlendMode(), 1) << at;
            EXPECT_FLOAT_EQ(cell->GetWidth(), 50.0f) << at;
            EXPECT_FLOAT_EQ(cell->GetHeight(), 30.0f) << at;
            // Corner 0 is the cell's top left and corner 3 its bottom right, in texture
            // coordinates from 0 to 1. The cell in row 2, column 3 spans (0.3, 0.2) to (0.4, 0.3).
            EXPECT_FLOAT_EQ(cell->GetCorners()[0].x, static_cast<float>(c) / 10.0f) << at;
            EXPECT_FLOAT_EQ(cell->GetCorners()[0].y, static_cast<float>(r) / 10.0f) << at;
            EXPECT_FLOAT_EQ(cell->GetCorners()[3].x, static_cast<float>(c + 1) / 10.0f) << at;
            EXPECT_FLOAT_EQ(cell->GetCorners()[3].y, static_cast<float>(r + 1) / 10.0f) << at;
            // Elements 12 and 13 of the matrix hold the translation. The same cell in row 2,
            // column 3 stands at x = 50 × 3 = 150 and y = 30 × 2 = 60.
            EXPECT_FLOAT_EQ(cell->GetTransform().m[12], 50.0f * static_cast<float>(c)) << at;
            EXPECT_FLOAT_EQ(cell->GetTransform().m[13], 30.0f * static_cast<float>(r)) << at;
        }
    }
}

// 800 × 200 in 4 × 4: cells of 200 × 50; the front runs to 2 × 800 over the time, so the last cell (its
// corner at 600 + 150) goes when the wipe is 750 / 1600 through, and the widget hides at the end.
TEST(DigitMask, AWideGridWipesDiagonallyAndTheLastCellGoesAtItsCornerSum)
{
    SDigitMask wipe(800.0f, 200.0f, 4, 4, 2.0f);
    ASSERT_EQ(wipe.m_Mask->GetCells().size(), 16u);
    // Cell 5 is row 1, column 1. Its width is 800 / 4 and its height 200 / 4, so the two sizes
    // would betray swapped rows and columns.
    EXPECT_FLOAT_EQ(MaskCellImage(wipe.m_Mask->GetCells()[5])->GetWidth(), 200.0f);
    EXPECT_FLOAT_EQ(MaskCellImage(wipe.m_Mask->GetCells()[5])->GetHeight(), 50.0f);
    wipe.m_Mask->StartAnimation();
    float remaining = 0.0f;
    EXPECT_TRUE(wipe.m_Mask->IsAnimating(remaining));
    // The corner sums are 200 c + 50 r.
    wipe.m_Mask->Update(0.25f); // front at 200
    EXPECT_EQ(wipe.Shown(), ".###"
                            ".###"
                            ".###"
                            ".###");
    wipe.m_Mask->Update(0.25f); // front at 400
    EXPECT_EQ(wipe.Shown(), "..##"
                            "..##"
                            "..##"
                            "..##");
    // This makes 0.9375 seconds in all. The steps are sums of powers of two, so floats add them
    // without error and the front meets the last cell's 750 exactly; a step such as 0.1 could tip
    // the comparison either way.
    wipe.m_Mask->Update(0.4375f); // front at 750: still there
    EXPECT_EQ(wipe.Shown(), "...."
                            "...."
                            "...."
                            "...#");
    // One second is now over and the front, at 800, has passed the last sum. The cells are all
    // gone halfway through the time, but the widget stays visible until the full 2 seconds are up.
    wipe.m_Mask->Update(0.0625f);
    EXPECT_EQ(wipe.Shown(), "................");
    EXPECT_TRUE(wipe.m_Mask->IsVisible()) << "the time is not up";
    wipe.m_Mask->Update(1.0f);
    EXPECT_FALSE(wipe.m_Mask->IsVisible());
    EXPECT_FALSE(wipe.m_Mask->IsAnimating(remaining));
}

TEST(DigitMask, TheWipesEdgeCases)
{
    {
        // With a time of 0 the share of the wipe that is done would be a division by zero, so the
        // start must do nothing and leave the grid whole.
        SDigitMask still(100.0f, 100.0f, 2, 2, 0.0f);
        still.m_Mask->StartAnimation();
        still.m_Mask->Update(0.5f);
        EXPECT_EQ(still.Shown(), "####") << "no time, no wipe";
        EXPECT_TRUE(still.m_Mask->IsVisible());
        EXPECT_EQ(still.m_Mask->GetRemainingTime(), 0.0f);
    }
    {
        SDigitMask one(100.0f, 100.0f, 1, 1, 1.0f);
        one.m_Mask->StartAnimation();
        // The front is at 200 × 0.01 = 2, already past the only cell's corner sum of 0, though
        // nearly the whole second is still to run.
        one.m_Mask->Update(0.01f);
        EXPECT_EQ(one.Shown(), ".") << "the front passes its corner at once";
        EXPECT_TRUE(one.m_Mask->IsVisible());
    }
    {
        SDigitMask hidden(400.0f, 400.0f, 2, 2, 1.0f);
        hidden.m_Mask->StartAnimation();
        // Cells of 200 × 200, their corner sums 0, 200, 200, 400; the front runs to 800.
        hidden.m_Mask->Update(0.25f); // front at 200
        EXPECT_EQ(hidden.Shown(), ".###");
        hidden.m_Mask->SetVisible(false);
        EXPECT_EQ(hidden.Shown(), "....");
        // Time goes on while the mask is hidden: 0.25 + 0.125 = 0.375 seconds put the front at 800
        // × 0.375 = 300. Only the drawing is held back, or the update would make cells appear in a
        // hidden widget.
        hidden.m_Mask->Update(0.125f);
        EXPECT_EQ(hidden.Shown(), "....") << "the wipe shows nothing while hidden";
        hidden.m_Mask->SetVisible(true);
        // At 300 the cells with sums 0, 200 and 200 are gone and the one at 400 is left. Showing
        // the widget must follow the front, not simply turn all its cells on.
        EXPECT_EQ(hidden.Shown(), "...#") << "shown again, the wipe goes on where it stands (300)";
        hidden.m_Mask->Update(0.25f); // front at 500
        EXPECT_EQ(hidden.Shown(), "....");
    }
    {
        SDigitMask forward(400.0f, 400.0f, 2, 2, 1.0f);
        forward.m_Mask->StartAnimation();
        forward.m_Mask->Update(0.1f);
        // The jump to the end does what a finished wipe does: the widget hides and no time
        // remains. It also drops the wipe's state, so a later show finds no half-wiped grid.
        forward.m_Mask->FastForward();
        EXPECT_FALSE(forward.m_Mask->IsVisible());
        EXPECT_EQ(forward.m_Mask->GetRemainingTime(), 0.0f);
        forward.m_Mask->SetVisible(true);
        EXPECT_EQ(forward.Shown(), "####") << "shown again, the grid is whole";
    }
    {
        SDigitMask again(400.0f, 400.0f, 2, 2, 1.0f);
        again.m_Mask->StartAnimation();
        // The first run has its front at 560, past all four sums. After the restart 0.01 seconds
        // put it at 8, which passes only the sum 0, so the other three cells must have come back.
        again.m_Mask->Update(0.7f);
        again.m_Mask->StartAnimation();
        again.m_Mask->Update(0.01f);
        EXPECT_EQ(again.Shown(), ".###") << "a new start wipes from the beginning";
    }
}

TEST(DigitMask, CountsComeIntoOneToTwentyWhetherEditedOrReadFromAFile)
{
    struct SCase
    {
        const char* rows;
        const char* columns;
        uint32_t expectedRows;
        uint32_t expectedColumns;
    };
    // Values below the range, negative ones included, come up to 1 and those above it down to 20.
    // "2147483647" is the largest signed 32-bit number and would ask for a huge grid if it got
    // through.
    const SCase cases[] = {
        {"0", "10", 1, 10}, {"25", "10", 20, 10}, {"2147483647", "0", 20, 1},
        {"-1", "20", 1, 20},
    };
    for (const SCase& row : cases)
    {
        SDigitMask edited(400.0f, 400.0f, 10, 10, 1.0f);
        EditFieldText(*edited.m_Mask, "Rows count", row.rows);
        EditFieldText(*edited.m_Mask, "Columns count", row.columns);
        EXPECT_EQ(edited.m_Mask->GetRowsCount(), row.expectedRows) << row.rows;
        EXPECT_EQ(edited.m_Mask->GetColumnsCount(), row.expectedColumns) << row.columns;
        // The cells must match the corrected counts and not the typed ones; the first case gives 1
        // × 10 = 10 cells.
        EXPECT_EQ(edited.m_Mask->GetCells().size(), size_t{row.expectedRows} * row.expectedColumns) << row.rows;

        SDigitMask saved(400.0f, 400.0f, 10, 10, 1.0f);
        // The counts as a file holds them: a saved grid of the default counts writes none.
        std::string text = SavedText(saved.h);
        const size_t schema = text.find("<SCHEMA>");
        ASSERT_NE(schema, std::string::npos);
        // "<SCHEMA>" is 8 characters long, so the two properties go in right behind the opening
        // tag. They reach the mask through loading and not through an edit, and that path must
        // bring them into range as well.
        text.insert(schema + 8, XmlProperty("Rows count", row.rows) + XmlProperty("Columns count", row.columns));
        std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(text);
        auto mask = FindObjectNamed<CDigitMask>(*loaded->m_Hierarchy, "DustyWindow");
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->GetRowsCount(), row.expectedRows) << "loaded " << row.rows;
        EXPECT_EQ(mask->GetColumnsCount(), row.expectedColumns) << "loaded " << row.columns;
        EXPECT_EQ(mask->GetCells().size(), size_t{row.expectedRows} * row.expectedColumns) << "loaded " << row.rows;
    }
}

TEST(DigitMask, AnAnimTimeThatIsNoNumberWipesNothing)
{
    // Comparisons with NaN are false, and dividing by an infinite time gives 0, so a plain check
    // for zero would let some of these values start a wipe that never ends.
    for (const char* time : {"nan", "-1", "inf"})
    {
        SDigitMask mask(100.0f, 100.0f, 2, 2, 1.0f);
        EditFieldText(*mask.m_Mask, "Anim time", time);
        mask.m_Mask->StartAnimation();
        // Sixty frames make up one second, the time the mask had before the edit. A mask that
        // quietly kept its old time would have wiped its cells by now.
        for (int i = 0; i < 60; ++i)
            mask.m_Mask->Update(1.0f / 60.0f);
        float remaining = 0.0f;
        EXPECT_FALSE(mask.m_Mask->IsAnimating(remaining)) << time;
        EXPECT_EQ(mask.Shown(), "####") << time;
    }
}

TEST(DigitMask, AShrunkenGridDropsTheCellsPastItAndAGoneMaskTakesItsCells)
{
    SDigitMask mask(400.0f, 400.0f, 10, 10, 1.0f);
    ASSERT_EQ(mask.m_Mask->GetDrawables().size(), 100u);
    mask.m_Mask->SetGrid(2, 3);
    EXPECT_EQ(mask.m_Mask->GetCells().size(), 6u);
    // The drawables are a list apart from the cells, so both must shrink from 100 to 6; otherwise
    // 94 old cells would go on being drawn.
    EXPECT_EQ(mask.m_Mask->GetDrawables().size(), 6u) << "no stale cell stays drawn";
    CGfxImage2D* last = MaskCellImage(mask.m_Mask->GetCells()[5]);
    // Cell 5 of a grid with 2 rows and 3 columns is row 1, column 2: x = 2 × 400 / 3 and y = 1 ×
    // 400 / 2. The cells that are kept have to be laid out anew, not left in their old places.
    EXPECT_FLOAT_EQ(last->GetTransform().m[12], 800.0f / 3.0f);
    EXPECT_FLOAT_EQ(last->GetTransform().m[13], 200.0f);
    // Growing again after shrinking must make fresh cells for the places that were dropped, 16 in
    // all.
    mask.m_Mask->SetGrid(4, 4);
    EXPECT_EQ(mask.m_Mask->GetDrawables().size(), 16u);
    mask.h->DestroyObject(mask.m_Mask);
    // The test's own pointer keeps the mask object alive here, so the cells must be released when
    // the mask is destroyed in its hierarchy, not when the last pointer goes.
    EXPECT_TRUE(mask.m_Mask->GetCells().empty());
    EXPECT_TRUE(mask.m_Mask->GetDrawables().empty());
}
} // namespace Tovra::Test
