#pragma once
// Which items a starting hidden-object scene lists. The old logic fills the starting scene's list from its
// own items and free items picked by difficulty quotas. The new one shares the free items of a hierarchy out
// among all its scenes at once: an ordering of the item names is cut into one block per scene (its forced
// items first), each block's labels must fit the HO inventory's label area, and a mix of about 70 % easy,
// 20 % medium and 10 % hard items scores best; a genetic search looks for the best ordering and, when none
// fits, the scenes ask for one item fewer each and the search runs again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HO/SHOLabelArea.h"

namespace Tovra
{
class CHierarchy;
class CHOInstance;
class CHOInventory;
class CHOItemBase;
class IGfxFont;

// How the labels of the search are measured: a text's width and the height of one label line.
struct SHOLabelMeasure
{
    std::function<float(const std::string&)> m_Width;
    int32_t m_Height = 0;

    // The font's measure; widths and height 0 without a font.
    static SHOLabelMeasure FromFont(const std::shared_ptr<IGfxFont>& font);
};

// One findable name of the search: the first item that bears it and its label's measurements.
struct CHOItemFindItem
{
    std::shared_ptr<CHOItemBase> m_Item;
    float m_Width = 0.0f;
    int32_t m_Height = 0;
    // The first item's "Item difficulty", read when the record is made.
    int32_t m_Difficulty = 0;
};

// An item that must go to the scene at that index of the search.
struct CHOItemFindConstraint
{
    int32_t m_InstanceIndex = 0;
    std::shared_ptr<CHOItemFindItem> m_Item;
};

using HOItemOrdering = std::vector<std::shared_ptr<CHOItemFindItem>>;


// The label space check of one scene.
class CHOItemFindInstance
{
public:
    explicit CHOItemFindInstance(const std::shared_ptr<CHOInventory>& inventory);
    explicit CHOItemFindInstance(const SHOLabelArea& space) : m_Space(space) {}

    // The width the first fitting layout leaves (positive); otherwise the smallest overflow tried (zero or
    // negative), or -1000 when nothing could be tried.
    float GetFreeSpace(const HOItemOrdering& items, bool log) const;
    // The same over items by address (nulls are passed over); the list is left sorted, widest first.
    float FreeSpaceOf(std::vector<const CHOItemFindItem*>& items, bool log) const;
    static void GetDifficultyShares(const HOItemOrdering& items, float& easy, float& medium, float& hard);
    // The same over items by address; a null counts as an easy item.
    static void SharesOf(const CHOItemFindItem* const* items, size_t count, float& easy, float& medium, float& hard);
    const SHOLabelArea& GetSpace() const { return m_Space; }

private:
    std::shared_ptr<CHOInventory> m_Inventory;
    SHOLabelArea m_Space;
};

// The scenes of one search with their label checks and forced items; scores orderings.
class CHOItemFindInstanceSpace
{
public:
    CHOItemFindInstanceSpace(const std::vector<std::shared_ptr<CHOInstance>>& instances,
                             const std::shared_ptr<CHOInventory>& inventory,
                             const std::vector<std::shared_ptr<CHOItemFindConstraint>>& constraints);
    // The same over a label area given whole (no inventory behind it).
    CHOItemFindInstanceSpace(const std::vector<std::shared_ptr<CHOInstance>>& instances, const SHOLabelArea& space,
                             const std::vector<std::shared_ptr<CHOItemFindConstraint>>& constraints);

    void GetBlockItems(const HOItemOrdering& ordering, int32_t start, int32_t count, HOItemOrdering& out) const;
    void GetInstanceItems(const HOItemOrdering& ordering, int32_t instanceIndex, HOItemOrdering& out) const;
    float Evaluate(const HOItemOrdering& ordering) const;
    // The same over an ordering's items by address.
    float EvaluateItems(const CHOItemFindItem* const* ordering, size_t count) const;
    void LogResult(const HOItemOrdering& ordering) const;
    // Whether some scene's block would start past the last item an ordering of that size can give it.
    bool HasBlockPastEnd(size_t orderingSize) const;

    const std::vector<std::shared_ptr<CHOInstance>>& GetInstances() const { return m_Instances; }
    const std::vector<std::shared_ptr<CHOItemFindConstraint>>& GetConstraints() const { return m_Constraints; }

private:
    float PartialResult(const CHOItemFindInstance& check, const HOItemOrdering& block, bool log) const;
    float PartialResultOf(const CHOItemFindInstance& check, const CHOItemFindItem* const* block, size_t count,
                          std::vector<const CHOItemFindItem*>& scratch, bool log) const;
    // The ordering with the forced items put in at their scenes' blocks: an entry of 0 or more is the
    // ordering's at that index, -1 - c the item of constraint c.
    void Arrange(size_t orderingSize, std::vector<int32_t>& working) const;

    std::vector<std::shared_ptr<CHOInstance>> m_Instances;
    std::vector<std::shared_ptr<CHOItemFindInstance>> m_Checks;
    std::shared_ptr<CHOInventory> m_Inventory;
    std::vector<std::shared_ptr<CHOItemFindConstraint>> m_Constraints;
    // Evaluate's working lists, kept so that an evaluation allocates nothing once they have grown.
    mutable std::vector<int32_t> m_Working;
    mutable std::vector<const CHOItemFindItem*> m_WorkingItems;
    mutable std::vector<const CHOItemFindItem*> m_Scratch;
};

struct CHOItemFindSolution
{
    float m_Fitness = -100.0f;
    HOItemOrdering m_Ordering;
};

class CHOItemFindGeneticLogic
{
public:
    CHOItemFindGeneticLogic(int32_t generations, int32_t populationSize,
                            const std::vector<std::shared_ptr<CHOItemBase>>& pool,
                            const std::vector<std::shared_ptr<CHOItemBase>>& kindItems,
                            const std::vector<std::shared_ptr<CHOInstance>>& scenes,
                            const std::shared_ptr<IGfxFont>& font, const std::shared_ptr<CHOInventory>& inventory);
    // The same with a measure and a label area of its own (tests and tools without a renderer).
    CHOItemFindGeneticLogic(int32_t generations, int32_t populationSize,
                            const std::vector<std::shared_ptr<CHOItemBase>>& pool,
                            const std::vector<std::shared_ptr<CHOItemBase>>& kindItems,
                            const std::vector<std::shared_ptr<CHOInstance>>& scenes, const SHOLabelMeasure& measure,
                            const SHOLabelArea& space);

    static void CreateFindItems(const std::vector<std::shared_ptr<CHOItemBase>>& items, const SHOLabelMeasure& measure,
                                HOItemOrdering& out);
    static void CreateConstraints(const std::vector<std::shared_ptr<CHOInstance>>& scenes,
                                  const SHOLabelMeasure& measure,
                                  const std::vector<std::shared_ptr<CHOItemBase>>& kindItems,
                                  std::vector<std::shared_ptr<CHOItemFindConstraint>>& out);
    void FindSolution(bool stopEarly);
    static void Crossover(const std::shared_ptr<CHOItemFindSolution>& a, const std::shared_ptr<CHOItemFindSolution>& b,
                          std::shared_ptr<CHOItemFindSolution>& child1, std::shared_ptr<CHOItemFindSolution>& child2);
    // Crossover at a given cut (the draw made).
    static void CrossoverAt(const HOItemOrdering& a, const HOItemOrdering& b, size_t cut, HOItemOrdering& child1,
                            HOItemOrdering& child2);
    static std::shared_ptr<CHOItemFindSolution> Mutate(const std::shared_ptr<CHOItemFindSolution>& solution);
    void GetBestInstanceItems(int32_t instanceIndex, std::vector<std::weak_ptr<CHOItemBase>>& out) const;

    const std::vector<std::shared_ptr<CHOItemFindSolution>>& GetPopulation() const { return m_Population; }
    float GetBestFitness() const { return m_Population.empty() ? 0.0f : m_Population.front()->m_Fitness; }
    const CHOItemFindInstanceSpace& GetSpace() const { return *m_Space; }
    const HOItemOrdering& GetFindItems() const { return m_FindItems; }
    // Whether the search can succeed at all: no block starts past the items the orderings give.
    bool CanSucceed() const;

private:
    // An ordering as the search keeps it: the numbers of the find items in m_FindItems.
    struct SSearchSolution
    {
        float m_Fitness = -100.0f;
        std::vector<uint32_t> m_Order;
    };

    // The first population: each ordering puts every find item at its back or its front by a draw.
    void Build(int32_t populationSize);
    void EvaluateAndRank();
    void CrossoverOrders(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t cut,
                         std::vector<uint32_t>& child1, std::vector<uint32_t>& child2);
    // The searched orderings as the population's solutions.
    void Publish();

    int32_t m_Generations = 0;
    HOItemOrdering m_FindItems;
    std::shared_ptr<CHOItemFindInstanceSpace> m_Space;
    std::vector<std::shared_ptr<CHOItemFindSolution>> m_Population;
    std::vector<SSearchSolution> m_Search;
    std::vector<const CHOItemFindItem*> m_OrderItems;
    // The crossover's marks of the head's items, by item number, and the mark of the current fill.
    std::vector<uint32_t> m_Marks;
    uint32_t m_Mark = 0;
};

class CHOItemFindLogic
{
public:
    explicit CHOItemFindLogic(const std::shared_ptr<CHOInventory>& owner) : m_Owner(owner) {}

    // The new logic: every scene of the hierarchy whose inventory uses it gets its items at once.
    void AssignHoItems(const std::shared_ptr<CHierarchy>& hierarchy);
    // The old logic: the starting scene's list from its own items and free items by quotas.
    void SelectItemsForInstance(const std::shared_ptr<CHOInstance>& instance,
                                std::vector<std::weak_ptr<CHOItemBase>>& list);
    void FindNotAssignedHoItems(int32_t count, std::vector<std::shared_ptr<CHOItemBase>>& out,
                                const std::vector<std::shared_ptr<CHOItemBase>>& owned,
                                const std::shared_ptr<CHOInstance>& scene, bool randomOrder);
    static void CollectHoInstances(const std::shared_ptr<CHierarchy>& hierarchy,
                                   std::vector<std::shared_ptr<CHOInstance>>& out);
    void CollectKindItems(std::vector<std::shared_ptr<CHOItemBase>>& out, const std::shared_ptr<CHOInstance>& scene);
    void CollectFreeItems(std::vector<std::shared_ptr<CHOItemBase>>& out, const std::shared_ptr<CHOInstance>& scene);
    static void SplitByDifficulty(const std::vector<std::shared_ptr<CHOItemBase>>& items,
                                  std::vector<std::shared_ptr<CHOItemBase>>& easy,
                                  std::vector<std::shared_ptr<CHOItemBase>>& medium,
                                  std::vector<std::shared_ptr<CHOItemBase>>& hard);
    static std::shared_ptr<IGfxFont> GetFont(const std::string& name);
    // The quotas of the old logic for count picks, given the owned items, the siblings already taken and the
    // sizes of the three lists; each quota within its list.
    static void ComputeQuotas(int32_t count, int32_t ownedCount, int32_t mediumTaken, int32_t hardTaken,
                              size_t easySize, size_t mediumSize, size_t hardSize, int32_t& easy, int32_t& medium,
                              int32_t& hard);

    // The search the last AssignHoItems ended with (empty when none ran).
    const std::shared_ptr<CHOItemFindGeneticLogic>& GetLastSearch() const { return m_LastSearch; }
    // Replaces the font's measure and the inventory's label area for the searches (tests, tools).
    void SetMeasureOverride(const SHOLabelMeasure& measure) { m_MeasureOverride = measure; }
    // Replaces the searches' generations and population (tests, tools; at least one generation and two
    // solutions). A fuzz run reaches every step of the assignment with a few solutions, where the game's
    // own size repeats the same steps two thousand times an attempt.
    void SetSearchSizeOverride(int32_t generations, int32_t population)
    {
        m_GenerationsOverride = generations;
        m_PopulationOverride = population;
    }

private:
    std::shared_ptr<CHOItemFindGeneticLogic> MakeSearch(const std::vector<std::shared_ptr<CHOItemBase>>& pool,
                                                         const std::vector<std::shared_ptr<CHOItemBase>>& kindItems,
                                                         const std::vector<std::shared_ptr<CHOInstance>>& scenes,
                                                         const std::shared_ptr<CHOInventory>& inventory);

    // Weak: the inventory owns this logic.
    std::weak_ptr<CHOInventory> m_Owner;
    std::shared_ptr<CHOItemFindGeneticLogic> m_LastSearch;
    SHOLabelMeasure m_MeasureOverride;
    int32_t m_GenerationsOverride = 0;
    int32_t m_PopulationOverride = 0;
};
} // namespace Tovra
