// The item-name list: the column search over label widths (exact divisors first, then the relaxed passes,
// the fixed-pitch fallback), and the labels the list keeps for a scene: one per name, reused and destroyed
// as the list changes, their texts, colours and counts, the erasing sound and their places in the area.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/ho/HOTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
SHOLabelArea LabelArea(float width, float height)
{
    SHOLabelArea area;
    area.m_Width = width;
    area.m_Height = height;
    return area;
}

std::vector<float> EqualWidths(size_t count, float width = 10.0f)
{
    return std::vector<float>(count, width);
}

std::vector<std::shared_ptr<CLabel>> LabelsUnder(const std::shared_ptr<CHierarchyObject>& parent)
{
    std::vector<std::shared_ptr<CLabel>> labels;
    for (uint32_t i = 0; i < parent->GetChildCount(); ++i)
    {
        if (auto label = DynamicCast<CLabel>(parent->GetChild(i)))
            labels.push_back(label);
    }
    return labels;
}

struct SListWorld : SHOWorld
{
    SListWorld()
    {
        inventory = AddInventory();
        desk = AddScene("Desk", 1, 100);
    }
    CHOStdEffects& Effects() { return static_cast<CHOStdEffects&>(*inventory->GetEffects()); }
    std::shared_ptr<CHOInventory> inventory;
    std::shared_ptr<CHOInstance> desk;
};
} // namespace

// Labels 10 wide and 10 high, a margin of half a head between columns: the first pass takes only column
// counts that divide the labels evenly, largest first; a later pass lets uneven ones through.
TEST(HOLabelLayout, TheColumnSearchPrefersEvenColumnsAndRelaxesPassByPass)
{
    const struct
    {
        size_t m_Labels;
        float m_Width, m_Height;
        int32_t m_Columns, m_Rows;
    } cases[] = {
        {6, 100, 100, 6, 1}, // all six fit side by side
        {6, 80, 100, 3, 2},  // six do not: five and four leave a remainder
        {6, 40, 100, 2, 3},  //
        {6, 20, 100, 1, 6},  //
        {7, 110, 100, 7, 1}, //
        {7, 100, 100, 1, 7}, // seven do not fit; pass 0 takes nothing between 7 and 1
        {7, 100, 30, 4, 2},  // one column is too high: pass 1 takes 4 (7 mod 4 = 3 = 4 - 1)
        {7, 40, 50, 2, 4},   // four too wide: 3 leaves 1 < 2, so 2 (7 mod 2 = 1)
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Labels) + " in " + std::to_string(c.m_Width) + " x " +
                     std::to_string(c.m_Height));
        const SHOLabelColumns columns = SolveHOLabelColumns(EqualWidths(c.m_Labels), 10.0f, LabelArea(c.m_Width, c.m_Height), false);
        EXPECT_TRUE(columns.m_Solved);
        EXPECT_EQ(columns.m_Columns, c.m_Columns);
        EXPECT_EQ(columns.m_Rows, c.m_Rows);
    }
}

TEST(HOLabelLayout, TheGapsFillTheAreaAndTheRowsSqueezeToItsHeight)
{
    // Four columns of 10 in 100: each column gets a gap of (100 - 40) / 4.
    SHOLabelColumns wide = SolveHOLabelColumns(EqualWidths(4), 10.0f, LabelArea(100, 100), false);
    ASSERT_TRUE(wide.m_Solved);
    EXPECT_EQ(wide.m_Columns, 4);
    EXPECT_FLOAT_EQ(wide.m_ColumnGap, (100.0f - 40.0f) / 4.0f);
    EXPECT_FLOAT_EQ(wide.m_LineGap, 3.0f) << "the maximum line spacing, 0.3 of a row";
    // Three rows fit at the minimum spacing (36) but not at the maximum (39): they fill the 37 exactly.
    SHOLabelColumns tall = SolveHOLabelColumns(EqualWidths(3), 10.0f, LabelArea(12, 37), false);
    ASSERT_TRUE(tall.m_Solved);
    EXPECT_EQ(tall.m_Rows, 3);
    EXPECT_FLOAT_EQ(tall.m_LineGap, 37.0f / 3.0f - 10.0f);
}

// No column count fits: the old logic places nothing; the new one falls back to a fixed pitch from the
// area's left edge, computed from the head of the last column that has one.
TEST(HOLabelLayout, WithoutASolutionOnlyTheNewLogicFallsBackToAFixedPitch)
{
    const std::vector<float> tooWide{150, 10, 10, 10};
    EXPECT_FALSE(SolveHOLabelColumns(tooWide, 10.0f, LabelArea(100, 100), false).m_Solved);
    const SHOLabelColumns fallback = SolveHOLabelColumns(tooWide, 10.0f, LabelArea(100, 100), true);
    EXPECT_FALSE(fallback.m_Solved);
    EXPECT_EQ(fallback.m_Columns, 2);
    EXPECT_EQ(fallback.m_Rows, 2);
    EXPECT_FLOAT_EQ(fallback.m_Pitch, (100.0f - 10.0f) / 1.0f - 0.5f);
    // Five labels in four columns of two rows: column 3 is empty, so column 2 (label 4) gives the pitch.
    const std::vector<float> five{150, 10, 10, 10, 10};
    const SHOLabelColumns sparse = SolveHOLabelColumns(five, 10.0f, LabelArea(152, 30), true);
    EXPECT_FALSE(sparse.m_Solved);
    EXPECT_EQ(sparse.m_Columns, 4);
    EXPECT_FLOAT_EQ(sparse.m_Pitch, (152.0f - 10.0f) / 3.0f - 0.5f);
}

TEST(HOLabelLayout, DegenerateWidthsGiveABoundedCount)
{
    // Labels narrower than a pixel: as many columns as labels, within the configured limit.
    EXPECT_EQ(SolveHOLabelColumns(EqualWidths(3, 0.0f), 10.0f, LabelArea(100, 100), false).m_Columns, 3);
    SHOLabelArea limited = LabelArea(100, 100);
    limited.m_MaxColumns = 2;
    EXPECT_LE(SolveHOLabelColumns(EqualWidths(3, 0.0f), 10.0f, limited, false).m_Columns, 2);
    EXPECT_EQ(SolveHOLabelColumns({}, 10.0f, LabelArea(100, 100), true).m_Columns, 0);
    for (float odd : {NAN, INFINITY, -5.0f, 1e9f})
    {
        const SHOLabelColumns columns = SolveHOLabelColumns(EqualWidths(5, odd), 10.0f, LabelArea(100, 100), true);
        EXPECT_TRUE(std::isfinite(columns.m_Pitch) || !columns.m_Solved) << odd;
        EXPECT_LE(columns.m_Columns, 5) << odd;
    }
}

// One label per name: "mojLabel" labels under the inventory, reused in order when the list changes and the
// surplus destroyed; items sharing a name share one label.
TEST(HOLabelLayout, LabelsAreMadeReusedAndDestroyedWithTheList)
{
    SListWorld world;
    auto pen = world.AddItem("Pen", world.desk);
    auto ink = world.AddItem("Ink", world.desk);
    auto seal = world.AddItem("Seal", world.desk);
    auto twin = world.AddItem("Pen", world.desk);
    world.desk->StartHoGame();
    auto labels = LabelsUnder(world.inventory);
    ASSERT_EQ(labels.size(), 3u);
    for (const auto& label : labels)
        EXPECT_EQ(label->GetName().rfind(CHOStdEffects::kLabelName, 0), 0u) << label->GetName();
    EXPECT_EQ(pen->GetInventoryLabel(), labels[0]);
    EXPECT_EQ(twin->GetInventoryLabel(), labels[0]);
    EXPECT_EQ(ink->GetInventoryLabel(), labels[1]);
    EXPECT_EQ(seal->GetInventoryLabel(), labels[2]);

    // The list shrinks to one name: the first label serves it, the other two go.
    auto& list = world.inventory->GetItemList();
    list.assign({std::weak_ptr<CHOItemBase>(seal)});
    world.inventory->ActualizeLabels();
    auto after = LabelsUnder(world.inventory);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], labels[0]);
    EXPECT_EQ(seal->GetInventoryLabel(), labels[0]);
    list.clear();
    world.inventory->ActualizeLabels();
    EXPECT_TRUE(LabelsUnder(world.inventory).empty()) << "an empty list keeps no label";
}

TEST(HOLabelLayout, TextsColoursAndCountsFollowTheFinds)
{
    SListWorld world;
    const color notFound{0.1f, 0.2f, 0.3f, 1.0f};
    const color found{0.9f, 0.8f, 0.7f, 1.0f};
    EditFieldText(*world.inventory, "Not found items color", "0.1:0.2:0.3:1");
    EditFieldText(*world.inventory, "Found items color", "0.9:0.8:0.7:1");
    auto first = world.AddItem("Pen", world.desk);
    auto second = world.AddItem("Pen", world.desk);
    auto unnamed = world.AddItem("", world.desk);
    world.desk->StartHoGame();
    auto pens = DynamicCast<CLabel>(first->GetInventoryLabel());
    auto none = DynamicCast<CLabel>(unnamed->GetInventoryLabel());
    ASSERT_TRUE(pens && none);
    EXPECT_EQ(pens->GetText(), "Pen 0/2");
    EXPECT_EQ(none->GetText(), CHOStdEffects::kNoNameText);
    EXPECT_EQ(pens->GetColor(), notFound);

    world.m_Project->m_Played.clear();
    first->PickItem();
    EXPECT_EQ(pens->GetText(), "Pen 1/2");
    EXPECT_EQ(pens->GetColor(), notFound) << "one of two is still to find";
    EXPECT_EQ(world.m_Project->m_Played, (std::vector<std::string>{"HO_Finding", "HO_Erasing"}));
    second->PickItem();
    EXPECT_EQ(pens->GetText(), "Pen 2/2");
    EXPECT_EQ(pens->GetColor(), found);
}

// Positions are whole numbers counted from the labels area's top-left corner (its pivot subtracted), the
// block of columns centred in the area.
TEST(HOLabelLayout, LabelsArePlacedInWholeNumbersFromTheAreasCorner)
{
    SListWorld world;
    auto area = world.Make<CPanel>("Area", world.inventory);
    area->SetWidth(101.0f);
    area->SetHeight(50.0f);
    area->SetPivot(vec2{50.0f, 25.0f});
    SetHOReference(*world.inventory, "Labels area", *area);
    // Labels made beforehand with their sizes: without a font the layout keeps them.
    for (const char* name : {"Pen", "Ink"})
    {
        auto label = world.Make<CLabel>(std::string("Label") + name, area);
        label->SetWidth(20.0f);
        label->SetHeight(10.0f);
        world.AddItem(name, world.desk);
    }
    world.desk->StartHoGame();
    auto labels = LabelsUnder(area);
    ASSERT_EQ(labels.size(), 2u);
    // Two columns of 20 in 101: gap (101 - 40) / 2 = 30.5, block 20 + 30.5 + 20 = 70.5, start x 15.25 -> 15.
    for (const auto& label : labels)
    {
        const vec2 position = label->GetPosition();
        EXPECT_EQ(position.x, std::trunc(position.x));
        EXPECT_EQ(position.y, std::trunc(position.y));
        // One row, centred: the labels' height follows their (unmeasured) text.
        EXPECT_EQ(position.y, std::trunc((50.0f - label->GetHeight()) / 2.0f + 0.5f) - 25.0f);
    }
    EXPECT_EQ(labels[0]->GetPosition().x + labels[1]->GetPosition().x, (15.0f - 50.0f) + (66.0f - 50.0f));
}

// The old logic logs once and leaves the labels where they were; the new one logs twice and lays them out
// from x = 0.
TEST(HOLabelLayout, ALabelWiderThanTheAreaIsReportedByEachLogic)
{
    for (bool oldLogic : {true, false})
    {
        SCOPED_TRACE(oldLogic);
        SListWorld world;
        EditFieldText(*world.inventory, "Use old logic", oldLogic ? "1" : "0");
        world.inventory->SetWidth(100.0f);
        const std::vector<float> widths{150, 10, 10, 10};
        for (size_t i = 0; i < widths.size(); ++i)
        {
            auto label = world.Make<CLabel>("Label" + std::to_string(i), world.inventory);
            label->SetWidth(widths[i]);
            label->SetHeight(10.0f);
            label->SetPosition(vec2{-7.0f, -7.0f});
            world.AddItem("Item" + std::to_string(i), world.desk);
        }
        CCapturedLog log;
        world.desk->StartHoGame();
        const std::string sorry = "HoInventory - couldn't find good enough solution to place labels in inventory, sorry";
        auto labels = LabelsUnder(world.inventory);
        if (oldLogic)
        {
            EXPECT_EQ(log.CountLine(sorry), 1);
            EXPECT_FALSE(log.HasLine("This should never be called. Error in Genetic logic"));
            for (const auto& label : labels)
                EXPECT_EQ(label->GetPosition(), (vec2{-7.0f, -7.0f}));
        }
        else
        {
            EXPECT_TRUE(log.HasLine("This should never be called. Error in Genetic logic"));
            EXPECT_TRUE(log.HasLine(sorry + ". Trying to put things right"));
            EXPECT_EQ(labels[0]->GetPosition().x, 0.0f) << "the widest label heads the first column at x = 0";
        }
    }
}

TEST(HOLabelLayout, PrioritySortingReportsSharedAndDifferingPriorities)
{
    SListWorld world;
    EditFieldText(*world.inventory, "Use old logic", "0");
    EditFieldText(*world.desk, "Use priority sorting", "1");
    auto pen = world.AddItem("Pen", world.desk);
    auto ink = world.AddItem("Ink", world.desk);
    auto twin = world.AddItem("Pen", world.desk);
    EditFieldText(*pen, "Item priority", "5");
    EditFieldText(*ink, "Item priority", "5");
    EditFieldText(*twin, "Item priority", "9");
    world.desk->SetItemsToCollect({pen, ink, twin});
    world.desk->SetItemsAssigned(true);
    CCapturedLog log;
    world.desk->StartHoGame();
    EXPECT_TRUE(log.HasLine("HOItemID Ink has same priority as HOITemID Pen! This is probably an error!"));
    EXPECT_TRUE(log.HasLine("HOItem with same ID = Pen have different priority! Last object priority will be taken."));
    const auto& priorities = world.Effects().GetLabelPriorities();
    ASSERT_EQ(priorities.size(), 2u);
    EXPECT_EQ(priorities[0].m_Label, pen->GetInventoryLabel()) << "sorted: Pen now 9, Ink 5";
    EXPECT_EQ(priorities[0].m_Priority, 9u);
}
} // namespace Tovra::Test
