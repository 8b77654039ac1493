// Which items the scenes list: the old quotas by difficulty, and the new assignment over every scene of a
// location with its label space check, its scoring, the genetic search's operators and the lowering of the
// counts when nothing fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/HO/CHOItemFindLogic.h"
#include "core/Source/GameObjects/HO/HORandom.h"
#include "newrenderer/Source/ResourceManagers/CGfxFontManager.h"
#include "tests/drawables/DrawablesTestSupport.h"
#include "tests/ho/HOTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
std::shared_ptr<CHOItemFindItem> FindItem(float width, int32_t height = 20, int32_t difficulty = 0)
{
    auto item = std::make_shared<CHOItemFindItem>();
    item->m_Width = width;
    item->m_Height = height;
    item->m_Difficulty = difficulty;
    return item;
}

SHOLabelArea Area(float width, float height)
{
    SHOLabelArea space;
    space.m_Width = width;
    space.m_Height = height;
    return space;
}

// Every label as wide as its text has characters, one line 20 high.
SHOLabelMeasure CharacterMeasure()
{
    return SHOLabelMeasure{[](const std::string& text) { return static_cast<float>(text.size()); }, 20};
}

// A world whose inventory uses the new logic with labels all 7 wide in an area of 75 x 30: at most seven
// fit on the one line there is room for.
struct SAssignmentWorld : SHOWorld
{
    explicit SAssignmentWorld(bool oldLogic = false)
    {
        inventory = AddInventory();
        EditFieldText(*inventory, "Use old logic", oldLogic ? "1" : "0");
        inventory->SetWidth(75.0f);
        inventory->SetHeight(30.0f);
        inventory->GetItemFindLogic()->SetMeasureOverride(
            SHOLabelMeasure{[](const std::string&) { return 7.0f; }, 20});
    }
    void AddPool(int32_t count, int32_t difficulty = 0, const std::string& prefix = "Item")
    {
        for (int32_t i = 0; i < count; ++i)
            AddItem(prefix + std::to_string(i), nullptr, difficulty);
    }
    std::vector<std::shared_ptr<CHOItemBase>> Listed(const std::shared_ptr<CHOInstance>& scene)
    {
        std::vector<std::shared_ptr<CHOItemBase>> items;
        for (const reference_ptr<CHOItemBase>& entry : scene->GetItemsToCollect())
            items.push_back(entry.lock());
        return items;
    }
    std::shared_ptr<CHOInventory> inventory;
};
} // namespace

// Ten picks with no owned items from 3 easy, 10 medium and 10 hard: quotas 7, 2 and 1, the easy surplus of 4
// handed on to hard, medium, hard and medium.
TEST(HOAssignment, OldQuotasShareASurplusOfEasyItems)
{
    int32_t easy = 0;
    int32_t medium = 0;
    int32_t hard = 0;
    CHOItemFindLogic::ComputeQuotas(10, 0, 0, 0, 3, 10, 10, easy, medium, hard);
    EXPECT_EQ(easy, 3);
    EXPECT_EQ(medium, 4);
    EXPECT_EQ(hard, 3);

    SAssignmentWorld world(true);
    world.AddPool(3, 0, "Easy");
    world.AddPool(10, 1, "Medium");
    world.AddPool(10, 2, "Hard");
    auto desk = world.AddScene("Desk", 1, 10);
    desk->StartHoGame();
    ASSERT_EQ(world.inventory->GetItemList().size(), 10u);
    int32_t counts[3] = {0, 0, 0};
    for (const std::weak_ptr<CHOItemBase>& entry : world.inventory->GetItemList())
    {
        std::shared_ptr<CHOItemBase> item = entry.lock();
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->IsOwnedBy(desk.get()));
        ++counts[item->GetDifficulty()];
    }
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 4);
    EXPECT_EQ(counts[2], 3);
    EXPECT_EQ(desk->GetRealHoItemsToFound(), 10);
    EXPECT_FALSE(desk->AreItemsAssigned()) << "the old logic chooses at each start";
}

TEST(HOAssignment, OldLogicSaysWhenTooFewItemsAreFree)
{
    SAssignmentWorld world(true);
    world.AddPool(5);
    auto desk = world.AddScene("Desk", 1, 10);
    CCapturedLog log;
    desk->StartHoGame();
    EXPECT_EQ(log.CountLine("Required HO objects in HO scene: 10, objects available: 5"), 1);
    EXPECT_EQ(desk->GetRealHoItemsToFound(), 5);
}

// An owned item's name twins come along, and two owned items of one name lower the count only once.
TEST(HOAssignment, OldLogicTakesNameTwinsAlong)
{
    SAssignmentWorld world(true);
    auto desk = world.AddScene("Desk", 1, 3);
    world.AddItem("Pen", desk);
    world.AddItem("Pen", desk);
    auto twin = world.AddItem("Pen");
    world.AddPool(4);
    desk->StartHoGame();
    // Two owned Pens count once: two free picks join them, and the free Pen comes as a twin.
    EXPECT_EQ(desk->GetRealHoItemsToFound(), 5);
    EXPECT_TRUE(twin->IsOwnedBy(desk.get()));
}

TEST(HOAssignment, CrossoverKeepsAHeadAndTheOtherParentsOrder)
{
    auto a = FindItem(1.0f);
    auto b = FindItem(2.0f);
    auto c = FindItem(3.0f);
    auto d = FindItem(4.0f);
    HOItemOrdering child1;
    HOItemOrdering child2;
    CHOItemFindGeneticLogic::CrossoverAt({a, b, c, d}, {d, c, b, a}, 2, child1, child2);
    EXPECT_EQ(child1, (HOItemOrdering{a, b, d, c}));
    EXPECT_EQ(child2, (HOItemOrdering{d, c, a, b}));
    CHOItemFindGeneticLogic::CrossoverAt({a, b, c, d}, {d, c, b, a}, 0, child1, child2);
    EXPECT_EQ(child1, (HOItemOrdering{d, c, b, a}));
    EXPECT_EQ(child2, (HOItemOrdering{a, b, c, d}));

    auto single = std::make_shared<CHOItemFindSolution>();
    single->m_Ordering = {a};
    EXPECT_EQ(CHOItemFindGeneticLogic::Mutate(single), single);
    auto pair = std::make_shared<CHOItemFindSolution>();
    pair->m_Ordering = {a, b};
    std::shared_ptr<CHOItemFindSolution> mutated = CHOItemFindGeneticLogic::Mutate(pair);
    EXPECT_NE(mutated, pair);
    EXPECT_EQ(mutated->m_Ordering, (HOItemOrdering{b, a}));
    EXPECT_EQ(mutated->m_Fitness, -100.0f);
}

TEST(HOAssignment, TheLabelSpaceCheckFindsTheFirstFittingLayout)
{
    const struct
    {
        const char* m_What;
        std::vector<float> m_Widths;
        float m_Width;
        float m_Height;
        float m_Expected;
    } rows[] = {
        // Limit 300 / 70 = 4 columns: 4 overflow by 85, 3 is skipped, 2 columns of 2 rows fit.
        {"four labels", {100, 80, 60, 40}, 300, 100, 100},
        {"one label wider than the area", {150}, 100, 100, -1000},
        {"two labels, one column", {150, 30}, 100, 100, -50},
        {"narrow enough, never low enough", {10, 10, 10, 10}, 100, 10, -1000},
        {"no labels", {}, 100, 100, -1000},
        {"labels of no width", {0, 0}, 100, 100, -1000},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        HOItemOrdering items;
        for (float width : row.m_Widths)
            items.push_back(FindItem(width));
        CHOItemFindInstance check(Area(row.m_Width, row.m_Height));
        EXPECT_FLOAT_EQ(check.GetFreeSpace(items, false), row.m_Expected);
    }
}

TEST(HOAssignment, TheLayoutReportListsTheSizesTried)
{
    CHOItemFindInstance check(Area(300, 100));
    CCapturedLog log;
    check.GetFreeSpace({FindItem(100), FindItem(80), FindItem(60), FindItem(40)}, true);
    EXPECT_TRUE(log.HasLine("Inventory Size 300.000000 / 100.000000"));
    EXPECT_TRUE(log.HasLine("Checked Layout Sizes:"));
    EXPECT_TRUE(log.HasLine("  385.000000 / 24.000000"));
    EXPECT_TRUE(log.HasLine("  200.000000 / 48.000000"));
}

// One scene whose labels fit scores by its mix: all easy 0.75, the ideal 70/20/10 1, 5/3/2 about 0.833.
TEST(HOAssignment, AFittingBlockScoresItsMixOfDifficulties)
{
    const struct
    {
        int m_Easy;
        int m_Medium;
        int m_Hard;
        float m_Score;
    } rows[] = {{10, 0, 0, 0.75f}, {7, 2, 1, 1.0f}, {5, 3, 2, 1.0f - 0.4f / 2.4f}};
    SHOWorld world;
    auto desk = world.AddScene("Desk", 1, 10);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Easy);
        HOItemOrdering ordering;
        for (int i = 0; i < row.m_Easy; ++i)
            ordering.push_back(FindItem(10, 20, 0));
        for (int i = 0; i < row.m_Medium; ++i)
            ordering.push_back(FindItem(10, 20, 1));
        for (int i = 0; i < row.m_Hard; ++i)
            ordering.push_back(FindItem(10, 20, 2));
        CHOItemFindInstanceSpace space({desk}, Area(1000, 1000), {});
        EXPECT_NEAR(space.Evaluate(ordering), row.m_Score, 1e-5f);
    }
    // A scene asking for nothing gets an empty block and spoils the whole ordering.
    EditFieldText(*desk, "HO Required Items count", "0");
    CHOItemFindInstanceSpace space({desk}, Area(1000, 1000), {});
    EXPECT_FLOAT_EQ(space.Evaluate({FindItem(10)}), -1000.0f);
}

TEST(HOAssignment, ForcedItemsOpenTheirScenesBlock)
{
    SHOWorld world;
    auto desk = world.AddScene("Desk", 1, 3);
    auto a = FindItem(1.0f);
    auto b = FindItem(2.0f);
    auto c = FindItem(3.0f);
    auto first = std::make_shared<CHOItemFindConstraint>();
    first->m_Item = FindItem(4.0f);
    auto second = std::make_shared<CHOItemFindConstraint>();
    second->m_Item = FindItem(5.0f);
    CHOItemFindInstanceSpace space({desk}, Area(100, 100), {first, second});
    HOItemOrdering block;
    space.GetInstanceItems({a, b, c}, 0, block);
    EXPECT_EQ(block, (HOItemOrdering{second->m_Item, first->m_Item, a}));
    block.clear();
    space.GetInstanceItems({a, b, c}, 1, block);
    EXPECT_TRUE(block.empty()) << "an index outside the scenes";
}

TEST(HOAssignment, FindItemsStandForOneNameEach)
{
    SHOWorld world;
    auto pen = world.AddItem("Pen");
    world.AddItem("Pen");
    auto ink = world.AddItem("Ink");
    auto blank = world.AddItem("");
    HOItemOrdering records;
    CHOItemFindGeneticLogic::CreateFindItems({pen, world.AddItem("Pen"), ink, blank}, CharacterMeasure(), records);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->m_Item, pen);
    EXPECT_EQ(records[0]->m_Width, std::string("Pen 2/2").size());
    EXPECT_EQ(records[1]->m_Width, std::string("Ink").size());
    EXPECT_EQ(records[2]->m_Width, std::string("HO NO NAME").size());
    EXPECT_EQ(records[2]->m_Height, 20);
}

TEST(HOAssignment, ASearchAlwaysHasTwoSolutionsAndLogsItsOutcome)
{
    SHOWorld world;
    auto desk = world.AddScene("Desk", 1, 2);
    std::vector<std::shared_ptr<CHOItemBase>> pool{world.AddItem("Pen"), world.AddItem("Ink"), world.AddItem("Cup")};
    CCapturedLog log;
    CHOItemFindGeneticLogic search(0, 1, pool, {}, {desk}, CharacterMeasure(), Area(200, 100));
    EXPECT_EQ(search.GetPopulation().size(), 2u);
    search.FindSolution(false);
    EXPECT_TRUE(log.HasLine("Ho Genetic Logic. Solution Found"));
    EXPECT_TRUE(log.HasLine("Instances: 1"));
    EXPECT_TRUE(log.Has("PartialResult: 0.750000"));
    EXPECT_TRUE(log.Has("Overall result: 0.750000"));
    std::vector<std::weak_ptr<CHOItemBase>> best;
    search.GetBestInstanceItems(0, best);
    EXPECT_EQ(best.size(), 2u);

    CCapturedLog failing;
    CHOItemFindGeneticLogic tooWide(2, 4, pool, {}, {desk}, CharacterMeasure(), Area(1, 100));
    tooWide.FindSolution(false);
    EXPECT_TRUE(failing.HasLine("Ho Genetic Logic. Could not create layout"));
}

// Labels that never fit eight to a scene: the counts come down one by one until a search succeeds.
TEST(HOAssignment, FailedSearchesLowerEveryCount)
{
    SAssignmentWorld world;
    world.AddPool(24);
    auto first = world.AddScene("First", 1, 8);
    auto second = world.AddScene("Second", 2, 8);
    auto third = world.AddScene("Third", 3, 8);
    CCapturedLog log;
    second->StartHoGame();
    EXPECT_EQ(first->GetRequiredItemsCount(), 7);
    EXPECT_EQ(second->GetRequiredItemsCount(), 7);
    EXPECT_EQ(third->GetRequiredItemsCount(), 7);
    EXPECT_EQ(log.CountLine("Ho Genetic Logic. Could not create layout"), 1);
    EXPECT_EQ(log.CountLine("Ho Genetic Logic. Solution Found"), 1);
    for (const auto& scene : {first, second, third})
    {
        EXPECT_TRUE(scene->AreItemsAssigned());
        EXPECT_EQ(scene->GetRealHoItemsToFound(), 7);
        for (const std::shared_ptr<CHOItemBase>& item : world.Listed(scene))
            EXPECT_TRUE(item && item->IsOwnedBy(scene.get()));
    }
    EXPECT_EQ(world.inventory->GetItemList().size(), 7u);
    // A later start reuses the assignment.
    second->StopHoGame();
    CCapturedLog again;
    first->StartHoGame();
    EXPECT_FALSE(again.Has("Ho Genetic Logic"));
}

// A scene asking for no item would fail every search and crush every other count to one: it takes no part.
TEST(HOAssignment, ASceneAskingForNothingTakesNoPart)
{
    SAssignmentWorld world;
    world.AddPool(10);
    auto empty = world.AddScene("Empty", 1, 0);
    auto desk = world.AddScene("Desk", 2, 5);
    desk->StartHoGame();
    EXPECT_EQ(desk->GetRequiredItemsCount(), 5);
    EXPECT_EQ(desk->GetRealHoItemsToFound(), 5);
    EXPECT_FALSE(empty->AreItemsAssigned());
}

// A scene whose block would start past the last item cannot fit: the counts come down without a search.
TEST(HOAssignment, BlocksPastTheItemsLowerTheCountsWithoutASearch)
{
    SAssignmentWorld world;
    world.AddPool(10);
    auto first = world.AddScene("First", 1, 8);
    auto second = world.AddScene("Second", 2, 8);
    auto third = world.AddScene("Third", 3, 8);
    CCapturedLog log;
    first->StartHoGame();
    EXPECT_EQ(log.CountLine("Ho Genetic Logic. Could not create layout"), 0);
    EXPECT_EQ(log.CountLine("Ho Genetic Logic. Solution Found"), 1);
    EXPECT_EQ(first->GetRequiredItemsCount(), 4);
    EXPECT_EQ(third->GetRequiredItemsCount(), 4);
    EXPECT_EQ(second->GetRealHoItemsToFound(), 4);
    EXPECT_EQ(third->GetRealHoItemsToFound(), 2) << "the last block is short";
}

// A count past the items the location holds is brought down to them, with a line, before any search: the
// largest count there is once cost one failed search per item asked for, hours on entry.
TEST(HOAssignment, ACountPastTheItemsThereAreIsBoundedByThemBeforeTheSearch)
{
    SAssignmentWorld world;
    world.AddPool(10);
    auto greedy = world.AddScene("Greedy", 1, 2147483647);
    auto modest = world.AddScene("Modest", 2, 3);
    CCapturedLog log;
    greedy->StartHoGame();
    EXPECT_EQ(log.CountLine("HO scene Greedy asks for 2147483647 items; the location holds 10"), 1);
    EXPECT_FALSE(log.Has("HO scene Modest"));
    EXPECT_LE(greedy->GetRequiredItemsCount(), 10);
    EXPECT_TRUE(greedy->AreItemsAssigned());
    EXPECT_TRUE(modest->AreItemsAssigned());
    EXPECT_GT(greedy->GetRealHoItemsToFound(), 0);
    EXPECT_LE(greedy->GetRealHoItemsToFound() + modest->GetRealHoItemsToFound(), 10);
}

// Two pool items of one name go together; a free item named like an owned one is no pool item.
TEST(HOAssignment, NamesGoToOneSceneTogether)
{
    SAssignmentWorld world;
    auto desk = world.AddScene("Desk", 1, 3);
    auto owned = world.AddItem("Pen", desk);
    auto penTwin = world.AddItem("Pen");
    auto cupA = world.AddItem("Cup");
    auto cupB = world.AddItem("Cup");
    world.AddItem("Ink");
    desk->StartHoGame();
    std::vector<std::shared_ptr<CHOItemBase>> listed = world.Listed(desk);
    EXPECT_EQ(listed.front(), owned);
    EXPECT_TRUE(penTwin->IsOwnedBy(desk.get())) << "the owned item's twin comes along";
    EXPECT_EQ(cupA->IsOwnedBy(desk.get()), cupB->IsOwnedBy(desk.get()));
    EXPECT_EQ(desk->GetRealHoItemsToFound(), static_cast<int32_t>(listed.size()));
}

// Each search asks for the inventory's font by name; one that is missing is asked for once until the fonts
// change, and found once it is registered.
class AssignmentFontTest : public CDrawablesFixture
{
};

TEST_F(AssignmentFontTest, AMissingInventoryFontIsAskedForOncePerChangeOfTheFonts)
{
    CSceneServiceScope<std::shared_ptr<IGfxRenderer>> scope(SceneServices().m_Renderer, renderer);
    EXPECT_EQ(CHOItemFindLogic::GetFont("Late"), nullptr);
    const int lookups = renderer->fontLookups;
    for (int search = 0; search < 5; ++search)
        EXPECT_EQ(CHOItemFindLogic::GetFont("Late"), nullptr);
    EXPECT_EQ(renderer->fontLookups, lookups);
    EXPECT_EQ(CHOItemFindLogic::GetFont("Other"), nullptr);
    EXPECT_EQ(renderer->fontLookups, lookups + 1) << "another name is asked for";

    renderer->fonts["late"] = renderer->fonts["plain"];
    CGfxFontManager::RaiseRegistryGeneration();
    EXPECT_NE(CHOItemFindLogic::GetFont("Late"), nullptr);
}
// The search keeps its orderings as item numbers; it must draw and choose exactly as the steps it is made of
// (Evaluate, the rank, Crossover, Mutate) do on the published solutions, or a game's seeded assignment would
// change. The same search is run both ways from one seed, over items of mixed widths and difficulties, two
// scenes and a forced item.
TEST(HOAssignment, TheSearchDrawsAndRanksAsItsPublicStepsDo)
{
    SHOWorld world;
    auto desk = world.AddScene("Desk", 1, 4);
    auto shelf = world.AddScene("Shelf", 2, 3);
    std::vector<std::shared_ptr<CHOItemBase>> pool;
    for (int i = 0; i < 12; ++i)
        pool.push_back(world.AddItem(std::string(static_cast<size_t>(3 + i % 5), 'a' + static_cast<char>(i)),
                                     nullptr, i % 3));
    auto forced = world.AddItem("Key", desk);
    for (const uint32_t seed : {7u, 1234u})
    {
        NiloSrand(seed);
        CHOItemFindGeneticLogic search(12, 6, pool, {forced}, {desk, shelf}, CharacterMeasure(), Area(22, 100));
        search.FindSolution(false);

        NiloSrand(seed);
        CHOItemFindGeneticLogic steps(12, 6, pool, {forced}, {desk, shelf}, CharacterMeasure(), Area(22, 100));
        std::vector<std::shared_ptr<CHOItemFindSolution>> population = steps.GetPopulation();
        const auto rank = [&]()
        {
            for (const auto& solution : population)
                solution->m_Fitness = steps.GetSpace().Evaluate(solution->m_Ordering);
            std::stable_sort(population.begin(), population.end(),
                             [](const auto& a, const auto& b) { return a->m_Fitness > b->m_Fitness; });
        };
        for (int generation = 0; generation < 12; ++generation)
        {
            rank();
            const size_t n = population.size();
            const auto select = [n]()
            {
                const float r = HORandomFraction();
                return std::min(static_cast<size_t>(std::floor(static_cast<float>(n) * (r * r))), n - 1);
            };
            std::vector<std::shared_ptr<CHOItemFindSolution>> next;
            while (next.size() < n + n % 2)
            {
                const size_t i1 = select();
                size_t i2 = select();
                while (i2 == i1)
                    i2 = select();
                std::shared_ptr<CHOItemFindSolution> child1 = population[i1];
                std::shared_ptr<CHOItemFindSolution> child2 = population[i2];
                if (HORandomFraction() < 0.6f)
                    CHOItemFindGeneticLogic::Crossover(population[i1], population[i2], child1, child2);
                if (HORandomFraction() < 0.1f)
                    child1 = CHOItemFindGeneticLogic::Mutate(child1);
                if (HORandomFraction() < 0.1f)
                    child2 = CHOItemFindGeneticLogic::Mutate(child2);
                next.push_back(child1);
                next.push_back(child2);
            }
            population = std::move(next);
        }
        rank();

        // Each search has find records of its own: the orderings are compared by the items they stand for.
        const auto items = [](const HOItemOrdering& ordering)
        {
            std::vector<const CHOItemBase*> out;
            for (const std::shared_ptr<CHOItemFindItem>& record : ordering)
                out.push_back(record->m_Item.get());
            return out;
        };
        ASSERT_EQ(search.GetPopulation().size(), population.size()) << "seed " << seed;
        for (size_t i = 0; i < population.size(); ++i)
        {
            EXPECT_EQ(search.GetPopulation()[i]->m_Fitness, population[i]->m_Fitness) << "seed " << seed << ", " << i;
            EXPECT_EQ(items(search.GetPopulation()[i]->m_Ordering), items(population[i]->m_Ordering))
                << "seed " << seed << ", " << i;
        }
    }
}

} // namespace Tovra::Test
