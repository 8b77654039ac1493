/*
 * Decides which items the hidden-object scenes ask for. For inventories on the new logic,
 * AssignHoItems runs a genetic search over orderings of the free items: an ordering is cut into
 * consecutive blocks, one per scene, and rated by its worst block, first by whether the labels fit
 * the inventory and then by the mix of difficulties. If no ordering fits, the scenes' required
 * counts come down and a new search is made. The other route, SelectItemsForInstance, fills a
 * single scene by difficulty quotas. Block borders are read from the scenes' required counts at
 * each evaluation, so those counts must not change between a search and the reading of its result.
 */
#include "core/Source/GameObjects/HO/CHOItemFindLogic.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HO/HORandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "newrenderer/Source/Interfaces/Resources/IGfxFont.h"
#include "newrenderer/Source/ResourceManagers/CMissingFontName.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// The result of a label space check that tried nothing.
constexpr float kFindNothingTried = -1000.0f;
// The mix the scoring rewards.
constexpr float kFindEasyShare = 0.7f;
constexpr float kFindMediumShare = 0.2f;
constexpr float kFindHardShare = 0.1f;
// Keeps the mix score of a fitting block positive. The distances from the wanted shares add up to
// at most 1.8, for a block of hard items only (0.7 + 0.2 + 0.9), which scores 1 - 1.8 / 2.4 =
// 0.25. A smaller scale could push a fitting block to zero or below, where it would read as one
// that does not fit.
constexpr float kFindShareScale = 2.4f;
// The chance that two parents are mixed; otherwise both go into the next generation as copies.
constexpr float kFindCrossoverRate = 0.6f;
// Drawn separately for each child, so a pair can have none, one or both of its orderings changed.
constexpr float kFindMutationRate = 0.1f;
// What the assignment asks of its search.
constexpr int32_t kFindGenerations = 100;
constexpr int32_t kFindPopulation = 20;

// Items count as the same when their displayed names match, because the list shows them under one
// label. Two empty names match as well; a null item matches nothing, not even another null.
bool SameName(const std::shared_ptr<CHOItemBase>& a, const std::shared_ptr<CHOItemBase>& b)
{
    return a && b && a->GetHoItemName() == b->GetHoItemName();
}

// "Item difficulty" as the scoring reads it: 1 medium, 2 hard, everything else easy.
enum EFindDifficulty
{
    // The values index the taken, quota and lists arrays of FindNotAssignedHoItems, whose loops
    // also rely on the order from easy to hard.
    kFindEasy,
    kFindMedium,
    kFindHard,
};

EFindDifficulty ScoringClass(int32_t difficulty)
{
    // Differs from QuotaClass outside 0 to 2: a difficulty of 3 is easy here and hard there, so
    // the two must not be swapped.
    return difficulty == 1 ? kFindMedium : difficulty == 2 ? kFindHard : kFindEasy;
}

// The old logic reads it otherwise: 0 easy, 1 medium, every other value hard.
EFindDifficulty QuotaClass(int32_t difficulty)
{
    return difficulty == 0 ? kFindEasy : difficulty == 1 ? kFindMedium : kFindHard;
}

std::shared_ptr<CHierarchyObjectCollection> ItemsOfHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    return hierarchy ? hierarchy->FindObjectsOfType(CHOItemBase::GetStaticTypeInfo()) : nullptr;
}
} // namespace

// ---- Measures and spaces -------------------------------------------------------------------------------

SHOLabelMeasure SHOLabelMeasure::FromFont(const std::shared_ptr<IGfxFont>& font)
{
    // Without a font m_Width stays empty and CreateFindItems records widths of 0. FreeSpaceOf then
    // has no column count to try, so a search made without a font finds no layout.
    SHOLabelMeasure measure;
    if (!font)
        return measure;
    // The function holds its own reference to the font, so the measure may outlive the caller's
    // pointer.
    measure.m_Width = [font](const std::string& text) { return font->MeasureText(text, nullptr, nullptr); };
    measure.m_Height = font->GetHeight();
    return measure;
}

SHOLabelArea SHOLabelArea::FromInventory(const CHOInventory& inventory)
{
    // A snapshot: later changes to the inventory's label area do not reach a search already built.
    SHOLabelArea area;
    area.m_Width = inventory.GetLabelsAreaWidth();
    area.m_Height = inventory.GetLabelsAreaHeight();
    area.m_MaxColumns = inventory.GetMaxLabelColumnsCount();
    area.m_ItemNameSpacing = inventory.GetItemNameSpacing();
    area.m_MinLineSpacing = inventory.GetMinLineSpacing();
    area.m_MaxLineSpacing = inventory.GetMaxLineSpacing();
    return area;
}

// ---- The label space check of one scene ----------------------------------------------------------------

CHOItemFindInstance::CHOItemFindInstance(const std::shared_ptr<CHOInventory>& inventory) : m_Inventory(inventory)
{
    if (inventory)
        m_Space = SHOLabelArea::FromInventory(*inventory);
}

float CHOItemFindInstance::GetFreeSpace(const HOItemOrdering& items, bool log) const
{
    std::vector<const CHOItemFindItem*> sorted;
    sorted.reserve(items.size());
    for (const std::shared_ptr<CHOItemFindItem>& item : items)
        sorted.push_back(item.get());
    return FreeSpaceOf(sorted, log);
}

// Tries column layouts for a block's labels and returns the width left over by the first one that
// fits. If none fits, the result is the smallest width overflow, as zero or a negative number, or
// -1000 when no layout was too wide or there was nothing to try. The caller's vector is sorted and
// loses its null entries, so pass a scratch copy.
float CHOItemFindInstance::FreeSpaceOf(std::vector<const CHOItemFindItem*>& sorted, bool log) const
{
    float result = kFindNothingTried;
    std::erase(sorted, nullptr);
    // Widest first, those of equal width in their order. A block is a scene's list of some ten labels: an
    // insertion sort, which takes no buffer, is the quickest stable one there.
    const auto wider = [](const CHOItemFindItem* a, const CHOItemFindItem* b) { return a->m_Width > b->m_Width; };
    if (sorted.size() <= 32)
    {
        for (size_t i = 1; i < sorted.size(); ++i)
        {
            const CHOItemFindItem* item = sorted[i];
            size_t j = i;
            for (; j > 0 && wider(item, sorted[j - 1]); --j)
                sorted[j] = sorted[j - 1];
            // The comparison is strict, so the shifting stops at an item of equal width and equal
            // items keep their order, as in the stable_sort below.
            sorted[j] = item;
        }
    }
    else
        std::stable_sort(sorted.begin(), sorted.end(), wider);
    const size_t n = sorted.size();
    float sum = 0.0f;
    for (const CHOItemFindItem* item : sorted)
        sum += std::trunc(item->m_Width);
    const float W = m_Space.m_Width;
    const float H = m_Space.m_Height;
    std::vector<std::pair<float, float>> tried;
    if (n > 0)
    {
        // In doubles and clamped before any conversion: widths of 0, not a number or huge give no usable
        // count instead of an undefined one.
        const double average = static_cast<double>(sum) / static_cast<double>(n);
        // How many average labels fit side by side, later capped by the number of labels and the
        // inventory's column limit. An area 800 wide with ten labels averaging 100 gives 8, and a
        // limit of 3 columns brings that down to 3.
        const double quotient = average != 0.0 ? static_cast<double>(W) / average : 0.0;
        double limitValue = quotient >= 0.0 ? std::trunc(quotient) : 0.0;
        limitValue = std::min(limitValue, static_cast<double>(n));
        limitValue = std::min(limitValue, static_cast<double>(m_Space.m_MaxColumns));
        const int32_t limit = limitValue >= 1.0 ? static_cast<int32_t>(limitValue) : 0;
        // One height stands for the whole block; the records of one search take theirs from the
        // same measure. The list is not empty here, so front() is valid.
        const float h = static_cast<float>(sorted.front()->m_Height);
        bool fitted = false;
        // Pass 0 admits column counts that divide the labels evenly; pass p also admits those with
        // up to p places empty in the last row. For 10 labels and a limit of 4, passes 0 and 1 try
        // 2 and 1 columns, and pass 2 adds 4 and 3. Wider layouts come first within a pass, and
        // the first fit ends the search.
        for (int32_t pass = 0; pass <= limit + 1 && !fitted; ++pass)
        {
            for (int32_t c = limit; c >= 1 && !fitted; --c)
            {
                const int32_t rest = static_cast<int32_t>(n % static_cast<size_t>(c));
                if (rest != 0 && !(pass > 0 && c - rest <= pass))
                    continue;
                // Rounded up, so 10 labels in 4 columns take 3 rows.
                const size_t rows = (n + static_cast<size_t>(c) - 1) / static_cast<size_t>(c);
                float S = 0.0f;
                // The labels fill column after column, widest first, so the first label of a
                // column is its widest. With 10 labels in 3 rows, entries 0, 3, 6 and 9 give the
                // column widths. This depends on the sort above.
                for (size_t i = 0; i < n; i += rows)
                    S += sorted[i]->m_Width;
                const float neededHeight = (h + m_Space.m_MinLineSpacing * h) * static_cast<float>(rows);
                // Line and column spacing are fractions, of the label height and of the average
                // column width. Columns adding up to 300 in 3 columns with a spacing of 0.1 need
                // 300 + 0.1 * 100 * 2 = 320.
                const float neededWidth =
                    S + m_Space.m_ItemNameSpacing * (S / static_cast<float>(c)) * static_cast<float>(c - 1);
                // Kept for the log alone. Later passes repeat the layouts of earlier ones, hence
                // the check for duplicates.
                if (log && std::find(tried.begin(), tried.end(), std::make_pair(neededWidth, neededHeight)) ==
                               tried.end())
                    tried.emplace_back(neededWidth, neededHeight);
                // Strictly wider, so a layout that fills the width exactly counts as no fit and
                // yields 0, in line with the callers that ask for more than 0. A layout that is
                // only too high leaves the result as it was.
                if (W > neededWidth)
                {
                    if (H >= neededHeight)
                    {
                        result = std::max(result, W - neededWidth);
                        fitted = true;
                    }
                }
                else
                {
                    // The least overflow is kept, so that the search can rank orderings that do
                    // not fit and move towards narrower ones.
                    result = std::max(result, W - neededWidth);
                }
            }
        }
    }
    if (log)
    {
        TV_LOG_INFO(0, "Inventory Size %f / %f", W, H);
        TV_LOG_INFO(0, "%s", "Checked Layout Sizes:");
        for (const auto& [width, height] : tried)
            TV_LOG_INFO(0, "  %f / %f", width, height);
    }
    return result;
}

void CHOItemFindInstance::GetDifficultyShares(const HOItemOrdering& items, float& easy, float& medium, float& hard)
{
    std::vector<const CHOItemFindItem*> block;
    block.reserve(items.size());
    for (const std::shared_ptr<CHOItemFindItem>& item : items)
        block.push_back(item.get());
    SharesOf(block.data(), block.size(), easy, medium, hard);
}

// Gives the shares as fractions of the count. An empty block leaves all three at 0 instead of
// dividing by zero, and a null entry counts as easy.
void CHOItemFindInstance::SharesOf(const CHOItemFindItem* const* items, size_t count, float& easy, float& medium,
                                   float& hard)
{
    easy = medium = hard = 0.0f;
    if (count == 0)
        return;
    for (size_t i = 0; i < count; ++i)
    {
        switch (ScoringClass(items[i] != nullptr ? items[i]->m_Difficulty : 0))
        {
        case kFindMedium:
            medium += 1.0f;
            break;
        case kFindHard:
            hard += 1.0f;
            break;
        case kFindEasy:
            easy += 1.0f;
            break;
        }
    }
    const float n = static_cast<float>(count);
    easy /= n;
    medium /= n;
    hard /= n;
}

// ---- The scenes of a search ----------------------------------------------------------------------------

CHOItemFindInstanceSpace::CHOItemFindInstanceSpace(
    const std::vector<std::shared_ptr<CHOInstance>>& instances, const std::shared_ptr<CHOInventory>& inventory,
    const std::vector<std::shared_ptr<CHOItemFindConstraint>>& constraints)
    : m_Instances(instances), m_Inventory(inventory), m_Constraints(constraints)
{
    // One check per scene, at the same index as its scene in m_Instances; EvaluateItems pairs them
    // by that index.
    for (size_t i = 0; i < m_Instances.size(); ++i)
        m_Checks.push_back(std::make_shared<CHOItemFindInstance>(inventory));
}

CHOItemFindInstanceSpace::CHOItemFindInstanceSpace(
    const std::vector<std::shared_ptr<CHOInstance>>& instances, const SHOLabelArea& space,
    const std::vector<std::shared_ptr<CHOItemFindConstraint>>& constraints)
    : m_Instances(instances), m_Constraints(constraints)
{
    for (size_t i = 0; i < m_Instances.size(); ++i)
        m_Checks.push_back(std::make_shared<CHOItemFindInstance>(space));
}

// Builds the common list that the blocks are cut from. Entries of 0 and up are positions in the
// ordering; a constraint c is stored as -1 - c, so constraint 0 is -1 and constraint 2 is -3.
// Readers undo this with the same formula.
void CHOItemFindInstanceSpace::Arrange(size_t orderingSize, std::vector<int32_t>& working) const
{
    working.resize(orderingSize);
    for (size_t i = 0; i < orderingSize; ++i)
        working[i] = static_cast<int32_t>(i);
    int64_t runningStart = 0;
    for (size_t k = 0; k < m_Instances.size(); ++k)
    {
        for (size_t c = 0; c < m_Constraints.size(); ++c)
        {
            if (m_Constraints[c]->m_InstanceIndex != static_cast<int32_t>(k))
                continue;
            // Appended, then rotated to the start of its scene's block, which pushes the
            // ordering's items back. With 4 items, two scenes of 2 and one constraint on the
            // second scene, 0 1 2 3 becomes 0 1 -1 2 3: the second block is the forced item and
            // item 2, and item 3 is left over.
            working.push_back(-1 - static_cast<int32_t>(c));
            // A place before the ordering or past its end leaves the item where it is.
            if (runningStart >= 0 && runningStart < static_cast<int64_t>(working.size()) - 1)
                std::rotate(working.begin() + static_cast<std::ptrdiff_t>(runningStart), working.end() - 1,
                            working.end());
        }
        runningStart += m_Instances[k]->GetRequiredItemsCount();
    }
}


// Appends to out without clearing it. A block running past the end is cut short, and a start
// outside the list or a count of 0 or less adds nothing.
void CHOItemFindInstanceSpace::GetBlockItems(const HOItemOrdering& ordering, int32_t start, int32_t count,
                                             HOItemOrdering& out) const
{
    std::vector<int32_t> working;
    Arrange(ordering.size(), working);
    if (count <= 0 || start < 0 || static_cast<size_t>(start) >= working.size())
        return;
    const size_t end = std::min(working.size(), static_cast<size_t>(start) + static_cast<size_t>(count));
    for (size_t i = static_cast<size_t>(start); i < end; ++i)
    {
        const int32_t entry = working[i];
        out.push_back(entry >= 0 ? ordering[static_cast<size_t>(entry)]
                                 : m_Constraints[static_cast<size_t>(-1 - entry)]->m_Item);
    }
}

// A scene's block starts where the required counts of the scenes before it end. The sum is kept in
// 64 bits, so large counts cannot overflow it; a start beyond the 32-bit range adds nothing.
void CHOItemFindInstanceSpace::GetInstanceItems(const HOItemOrdering& ordering, int32_t instanceIndex,
                                                HOItemOrdering& out) const
{
    if (instanceIndex < 0 || static_cast<size_t>(instanceIndex) >= m_Instances.size())
        return;
    int64_t start = 0;
    for (int32_t k = 0; k < instanceIndex; ++k)
        start += m_Instances[static_cast<size_t>(k)]->GetRequiredItemsCount();
    if (start < 0 || start > INT32_MAX)
        return;
    GetBlockItems(ordering, static_cast<int32_t>(start),
                  m_Instances[static_cast<size_t>(instanceIndex)]->GetRequiredItemsCount(), out);
}

float CHOItemFindInstanceSpace::PartialResult(const CHOItemFindInstance& check, const HOItemOrdering& block,
                                              bool log) const
{
    std::vector<const CHOItemFindItem*> items;
    items.reserve(block.size());
    for (const std::shared_ptr<CHOItemFindItem>& item : block)
        items.push_back(item.get());
    std::vector<const CHOItemFindItem*> sorted = items;
    return PartialResultOf(check, items.data(), items.size(), sorted, log);
}

// Rates one block. A block whose labels do not fit returns its free space, 0 or less, whatever its
// mix; a fitting block returns a mix score between 0.25 and 1. More than 0 therefore means that
// the labels fit. The block is copied to scratch because FreeSpaceOf reorders its input.
float CHOItemFindInstanceSpace::PartialResultOf(const CHOItemFindInstance& check, const CHOItemFindItem* const* block,
                                                size_t count, std::vector<const CHOItemFindItem*>& scratch,
                                                bool log) const
{
    scratch.assign(block, block + count);
    const float space = check.FreeSpaceOf(scratch, log);
    float easy = 0.0f;
    float medium = 0.0f;
    float hard = 0.0f;
    CHOItemFindInstance::SharesOf(block, count, easy, medium, hard);
    if (log)
        TV_LOG_INFO(0, "Proportions: %f:%f:%f", easy, medium, hard);
    if (!(space > 0.0f))
        return space;
    // The shares' distances from the wanted mix, scaled down. A fitting block of 6 easy, 3 medium
    // and 1 hard is off by 0.1 + 0.1 + 0 and scores 1 - 0.2 / 2.4, about 0.917.
    return 1.0f - (std::fabs(easy - kFindEasyShare) + std::fabs(medium - kFindMediumShare) +
                   std::fabs(hard - kFindHardShare)) /
                      kFindShareScale;
}

float CHOItemFindInstanceSpace::Evaluate(const HOItemOrdering& ordering) const
{
    std::vector<const CHOItemFindItem*> items(ordering.size());
    for (size_t i = 0; i < ordering.size(); ++i)
        items[i] = ordering[i].get();
    return EvaluateItems(items.data(), items.size());
}

// Rates an ordering by its worst scene, so a single block that does not fit makes the whole
// ordering unusable. The method is const but rewrites the member buffers, so one space can serve
// only one evaluation at a time.
float CHOItemFindInstanceSpace::EvaluateItems(const CHOItemFindItem* const* ordering, size_t count) const
{
    // One arrangement of the ordering for all the scenes, its items by address: an evaluation runs for every
    // ordering of every generation, and copies of the ordering's shared pointers were most of its cost.
    Arrange(count, m_Working);
    m_WorkingItems.resize(m_Working.size());
    for (size_t i = 0; i < m_Working.size(); ++i)
    {
        const int32_t entry = m_Working[i];
        m_WorkingItems[i] = entry >= 0 ? ordering[static_cast<size_t>(entry)]
                                       : m_Constraints[static_cast<size_t>(-1 - entry)]->m_Item.get();
    }
    // Starts at the top so that the first block sets the value; with no scenes it stays there.
    float fitness = FLT_MAX;
    int64_t start = 0;
    for (size_t j = 0; j < m_Instances.size(); ++j)
    {
        const int32_t required = m_Instances[j]->GetRequiredItemsCount();
        // The block GetInstanceItems gives: empty for a start out of range or a count of none.
        size_t first = 0;
        size_t end = 0;
        if (start >= 0 && start <= INT32_MAX && required > 0 && static_cast<size_t>(start) < m_WorkingItems.size())
        {
            first = static_cast<size_t>(start);
            end = std::min(m_WorkingItems.size(), first + static_cast<size_t>(required));
        }
        // An empty block has no layout to try and scores -1000, which pulls the whole ordering
        // down with it.
        fitness = std::min(fitness, PartialResultOf(*m_Checks[j], m_WorkingItems.data() + first, end - first,
                                                    m_Scratch, false));
        start += required;
    }
    return fitness;
}

// Repeats the rating of EvaluateItems block by block with logging on. It goes through
// GetInstanceItems, so the log describes the very blocks that the assignment will read.
void CHOItemFindInstanceSpace::LogResult(const HOItemOrdering& ordering) const
{
    TV_LOG_INFO(0, "Instances: %i", static_cast<int>(m_Instances.size()));
    float overall = FLT_MAX;
    HOItemOrdering block;
    for (size_t j = 0; j < m_Instances.size(); ++j)
    {
        block.clear();
        GetInstanceItems(ordering, static_cast<int32_t>(j), block);
        TV_LOG_INFO(0, "Instance: %i", static_cast<int>(j));
        const float partial = PartialResult(*m_Checks[j], block, true);
        overall = std::min(overall, partial);
        TV_LOG_INFO(0, "PartialResult: %f", partial);
    }
    TV_LOG_INFO(0, "Overall result: %f", overall);
}

// True when some scene's block would start behind the last item and so be empty. With 5 free items
// and 1 constraint the list has 6 entries, and the third of three scenes asking for 3 each would
// start at 6. A block that starts inside and merely runs over the end is not reported.
bool CHOItemFindInstanceSpace::HasBlockPastEnd(size_t orderingSize) const
{
    const int64_t size = static_cast<int64_t>(orderingSize + m_Constraints.size());
    int64_t start = 0;
    for (const std::shared_ptr<CHOInstance>& instance : m_Instances)
    {
        if (start >= size)
            return true;
        start += instance->GetRequiredItemsCount();
    }
    return false;
}

// ---- The genetic search --------------------------------------------------------------------------------

CHOItemFindGeneticLogic::CHOItemFindGeneticLogic(int32_t generations, int32_t populationSize,
                                                 const std::vector<std::shared_ptr<CHOItemBase>>& pool,
                                                 const std::vector<std::shared_ptr<CHOItemBase>>& kindItems,
                                                 const std::vector<std::shared_ptr<CHOInstance>>& scenes,
                                                 const std::shared_ptr<IGfxFont>& font,
                                                 const std::shared_ptr<CHOInventory>& inventory)
    : m_Generations(generations)
{
    // Free items and forced items are measured alike, because their labels compete for the same
    // area.
    const SHOLabelMeasure measure = SHOLabelMeasure::FromFont(font);
    CreateFindItems(pool, measure, m_FindItems);
    std::vector<std::shared_ptr<CHOItemFindConstraint>> constraints;
    CreateConstraints(scenes, measure, kindItems, constraints);
    m_Space = std::make_shared<CHOItemFindInstanceSpace>(scenes, inventory, constraints);
    Build(populationSize);
}

CHOItemFindGeneticLogic::CHOItemFindGeneticLogic(int32_t generations, int32_t populationSize,
                                                 const std::vector<std::shared_ptr<CHOItemBase>>& pool,
                                                 const std::vector<std::shared_ptr<CHOItemBase>>& kindItems,
                                                 const std::vector<std::shared_ptr<CHOInstance>>& scenes,
                                                 const SHOLabelMeasure& measure, const SHOLabelArea& space)
    : m_Generations(generations)
{
    // Same steps as the other constructor, with the measure and the label area handed in instead
    // of taken from a font and an inventory.
    CreateFindItems(pool, measure, m_FindItems);
    std::vector<std::shared_ptr<CHOItemFindConstraint>> constraints;
    CreateConstraints(scenes, measure, kindItems, constraints);
    m_Space = std::make_shared<CHOItemFindInstanceSpace>(scenes, space, constraints);
    Build(populationSize);
}

void CHOItemFindGeneticLogic::Build(int32_t populationSize)
{
    // At least two orderings, because FindSolution draws two different parents and would loop for
    // ever with one.
    const int32_t size = std::max(populationSize, 2);
    for (int32_t i = 0; i < size; ++i)
    {
        SSearchSolution solution;
        // A random draw puts each item at the back or the front, so an ordering holds every item
        // number exactly once. Items 0, 1 and 2 placed back, front, back give 1 0 2.
        for (size_t item = 0; item < m_FindItems.size(); ++item)
        {
            if (HORandomFraction() > 0.5f)
                solution.m_Order.push_back(static_cast<uint32_t>(item));
            else
                solution.m_Order.insert(solution.m_Order.begin(), static_cast<uint32_t>(item));
        }
        m_Search.push_back(std::move(solution));
    }
    // Makes the starting orderings readable as a population before any search has run.
    Publish();
}

// Rebuilds m_Population from the number lists in m_Search. Readers of the result see only what was
// last published, so this must run again after m_Search changes.
void CHOItemFindGeneticLogic::Publish()
{
    m_Population.clear();
    for (const SSearchSolution& searched : m_Search)
    {
        auto solution = std::make_shared<CHOItemFindSolution>();
        solution->m_Fitness = searched.m_Fitness;
        solution->m_Ordering.reserve(searched.m_Order.size());
        for (const uint32_t item : searched.m_Order)
            solution->m_Ordering.push_back(m_FindItems[item]);
        m_Population.push_back(std::move(solution));
    }
}

// Makes one record per distinct name, led by the first item that bears it, since the inventory
// shows items of one name as one label. Width and difficulty belong to that record, not to the
// single items. Appends to out and skips null items.
void CHOItemFindGeneticLogic::CreateFindItems(const std::vector<std::shared_ptr<CHOItemBase>>& items,
                                              const SHOLabelMeasure& measure, HOItemOrdering& out)
{
    for (size_t b = 0; b < items.size(); ++b)
    {
        const std::shared_ptr<CHOItemBase>& item = items[b];
        if (!item)
            continue;
        const std::string& name = item->GetHoItemName();
        bool seen = false;
        // A name met earlier in the list already has its record, which also counted this item.
        for (size_t i = 0; i < b && !seen; ++i)
            seen = items[i] && items[i]->GetHoItemName() == name;
        if (seen)
            continue;
        int32_t count = 0;
        // Counting starts at the item itself, as the check above has ruled out earlier ones of
        // this name.
        for (size_t i = b; i < items.size(); ++i)
        {
            if (items[i] && items[i]->GetHoItemName() == name)
                ++count;
        }
        // Measured as the list shows it.
        std::string label = name.empty() ? std::string(CHOStdEffects::kNoNameText) : name;
        // Three items named Key are measured as "Key 3/3", with both numbers at the full count; a
        // single item is measured by its name alone.
        if (count > 1)
            label += " " + std::to_string(count) + "/" + std::to_string(count);
        auto record = std::make_shared<CHOItemFindItem>();
        record->m_Item = item;
        record->m_Width = measure.m_Width ? measure.m_Width(label) : 0.0f;
        record->m_Height = measure.m_Height;
        record->m_Difficulty = item->GetDifficulty();
        out.push_back(std::move(record));
    }
}

// Turns the items a scene already owns into entries that Arrange forces into that scene's block.
// They come from GetHoItems and not from the pool, so the search orders only items that are still
// free.
void CHOItemFindGeneticLogic::CreateConstraints(const std::vector<std::shared_ptr<CHOInstance>>& scenes,
                                                const SHOLabelMeasure& measure,
                                                const std::vector<std::shared_ptr<CHOItemBase>>& kindItems,
                                                std::vector<std::shared_ptr<CHOItemFindConstraint>>& out)
{
    // One walk of the tree for all the scenes, as a new search is made each time the counts come down.
    SHOTreeItems tree;
    for (size_t k = 0; k < scenes.size(); ++k)
    {
        if (!scenes[k])
            continue;
        std::vector<std::shared_ptr<CHOItemBase>> owned;
        scenes[k]->GetHoItems(tree, owned);
        std::vector<std::shared_ptr<CHOItemBase>> forced = owned;
        for (const std::shared_ptr<CHOItemBase>& mine : owned)
        {
            for (const std::shared_ptr<CHOItemBase>& kind : kindItems)
            {
                if (SameName(mine, kind))
                    forced.push_back(kind);
            }
        }
        HOItemOrdering records;
        CreateFindItems(forced, measure, records);
        // One constraint per name: three owned items under two names take two places of the
        // scene's block, not three.
        for (const std::shared_ptr<CHOItemFindItem>& record : records)
        {
            auto constraint = std::make_shared<CHOItemFindConstraint>();
            // The position in scenes, which Arrange compares with its own scene index; both lists
            // must keep the same order.
            constraint->m_InstanceIndex = static_cast<int32_t>(k);
            constraint->m_Item = record;
            out.push_back(std::move(constraint));
        }
    }
}

// Rates all orderings and sorts them best first. FindSolution's choice of parents and every
// reading of front() as the best rest on this order.
void CHOItemFindGeneticLogic::EvaluateAndRank()
{
    for (SSearchSolution& solution : m_Search)
    {
        // Plain pointers suffice, as m_FindItems owns the records and is not changed during the
        // search.
        m_OrderItems.resize(solution.m_Order.size());
        for (size_t i = 0; i < solution.m_Order.size(); ++i)
            m_OrderItems[i] = m_FindItems[solution.m_Order[i]].get();
        solution.m_Fitness = m_Space->EvaluateItems(m_OrderItems.data(), m_OrderItems.size());
    }
    // Stable, so that a run's ranking does not depend on the sort's own choices.
    std::stable_sort(m_Search.begin(), m_Search.end(), [](const SSearchSolution& a, const SSearchSolution& b)
                     { return a.m_Fitness > b.m_Fitness; });
}

// Each child keeps the first cut items of one parent and takes the rest in the other parent's
// order, so it still holds every item once. With a = 0 1 2 3, b = 3 1 0 2 and a cut of 2, child1
// is 0 1 3 2 and child2 is 3 1 0 2.
void CHOItemFindGeneticLogic::CrossoverOrders(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                              size_t cut, std::vector<uint32_t>& child1,
                                              std::vector<uint32_t>& child2)
{
    // CrossoverAt's rule over item numbers: the head's items are marked instead of searched for.
    m_Marks.resize(m_FindItems.size(), 0);
    auto fill = [this, cut](const std::vector<uint32_t>& head, const std::vector<uint32_t>& tail,
                            std::vector<uint32_t>& child)
    {
        const size_t kept = std::min(cut, head.size());
        // A new mark value per child makes the old marks void without clearing the array. When the
        // counter wraps to 0, old marks could match again, so the array is cleared and counting
        // restarts at 1; 0 stays the value of an unmarked item.
        if (++m_Mark == 0)
        {
            std::fill(m_Marks.begin(), m_Marks.end(), 0);
            m_Mark = 1;
        }
        child.assign(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(kept));
        for (size_t i = 0; i < kept; ++i)
            m_Marks[head[i]] = m_Mark;
        for (const uint32_t item : tail)
        {
            if (m_Marks[item] != m_Mark)
                child.push_back(item);
        }
    };
    fill(a, b, child1);
    fill(b, a, child2);
}

// Runs up to m_Generations rounds of rating, pairing and mutation, then publishes the last
// generation, best first. A generation replaces the one before it completely, so the result is the
// best of the final orderings and not the best ever seen. With stopEarly the first ordering in
// which all scenes fit ends the run.
void CHOItemFindGeneticLogic::FindSolution(bool stopEarly)
{
    // The orderings are searched as lists of item numbers, which copy without touching the items' counts,
    // and published as the population's solutions at the end. The draws are those of Crossover and Mutate.
    for (int32_t generation = 0; generation < m_Generations; ++generation)
    {
        EvaluateAndRank();
        if (stopEarly && !m_Search.empty() && m_Search.front().m_Fitness > 0.0f)
            break;
        const size_t n = m_Search.size();
        // Children are made in pairs, so an odd population is rounded up: 5 orderings become 6 in
        // the next generation.
        const size_t target = n + (n % 2);
        std::vector<SSearchSolution> next;
        next.reserve(target);
        // Squaring the random fraction favours the better-ranked orderings: with 20 of them, 0.5
        // picks index 5 and 0.9 picks index 16. Half of the range thus falls on the top quarter.
        // The cap at n - 1 covers a fraction that reaches 1.
        auto select = [n]()
        {
            const float r = HORandomFraction();
            const float squared = r * r;
            const float scaled = static_cast<float>(n) * squared;
            return std::min(static_cast<size_t>(std::floor(scaled)), n - 1);
        };
        // Swaps two different places, which keeps every item in the ordering once. Fewer than two
        // items must return early, as the loop below could not find a second place.
        auto mutate = [](SSearchSolution& solution)
        {
            const size_t items = solution.m_Order.size();
            if (items < 2)
                return;
            const size_t e = HORandomIndex(items);
            size_t f = HORandomIndex(items);
            while (f == e)
                f = HORandomIndex(items);
            std::swap(solution.m_Order[e], solution.m_Order[f]);
        };
        while (next.size() < target)
        {
            const size_t i1 = select();
            size_t i2 = select();
            // Ends because there are at least two orderings; Build sees to that and the rounding
            // keeps it so.
            while (i2 == i1)
                i2 = select();
            SSearchSolution child1;
            SSearchSolution child2;
            if (HORandomFraction() < kFindCrossoverRate)
            {
                const size_t items = m_Search[i1].m_Order.size();
                // A cut of 0 keeps nothing of the first head, so each child becomes a copy of the
                // other parent.
                const size_t cut = items > 0 ? HORandomIndex(items) : 0;
                CrossoverOrders(m_Search[i1].m_Order, m_Search[i2].m_Order, cut, child1.m_Order, child2.m_Order);
            }
            else
            {
                child1 = m_Search[i1];
                child2 = m_Search[i2];
            }
            if (HORandomFraction() < kFindMutationRate)
                mutate(child1);
            if (HORandomFraction() < kFindMutationRate)
                mutate(child2);
            next.push_back(std::move(child1));
            next.push_back(std::move(child2));
        }
        // The new orderings are unrated or still carry a parent's fitness until the next
        // EvaluateAndRank, which is why one more call follows the loop.
        m_Search = std::move(next);
    }
    EvaluateAndRank();
    Publish();
    if (GetBestFitness() < 0.0f)
        TV_LOG_ERROR(0, "%s", "Ho Genetic Logic. Could not create layout");
    else
        TV_LOG_INFO(0, "%s", "Ho Genetic Logic. Solution Found");
    if (!m_Population.empty())
        m_Space->LogResult(m_Population.front()->m_Ordering);
}

// The rule of CrossoverOrders for orderings of shared records, which are matched by address and
// not by name. A change to one of the two has to be made in the other, or they no longer give the
// same children.
void CHOItemFindGeneticLogic::CrossoverAt(const HOItemOrdering& a, const HOItemOrdering& b, size_t cut,
                                          HOItemOrdering& child1, HOItemOrdering& child2)
{
    auto fill = [cut](const HOItemOrdering& head, const HOItemOrdering& tail, HOItemOrdering& child)
    {
        const size_t kept = std::min(cut, head.size());
        child.assign(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(kept));
        for (const std::shared_ptr<CHOItemFindItem>& item : tail)
        {
            if (std::find(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(kept), item) ==
                head.begin() + static_cast<std::ptrdiff_t>(kept))
                child.push_back(item);
        }
    };
    fill(a, b, child1);
    fill(b, a, child2);
}

void CHOItemFindGeneticLogic::Crossover(const std::shared_ptr<CHOItemFindSolution>& a,
                                        const std::shared_ptr<CHOItemFindSolution>& b,
                                        std::shared_ptr<CHOItemFindSolution>& child1,
                                        std::shared_ptr<CHOItemFindSolution>& child2)
{
    const size_t n = a->m_Ordering.size();
    // A single draw, taken as FindSolution takes it; another draw here would shift the random
    // sequence of everything after it.
    const size_t cut = n > 0 ? HORandomIndex(n) : 0;
    child1 = std::make_shared<CHOItemFindSolution>();
    child2 = std::make_shared<CHOItemFindSolution>();
    CrossoverAt(a->m_Ordering, b->m_Ordering, cut, child1->m_Ordering, child2->m_Ordering);
}

// Returns a changed copy and leaves the given solution as it was. With fewer than two items the
// same object comes back, so the caller must not assume a new one. The copy does not take over the
// fitness, which belongs to the old order.
std::shared_ptr<CHOItemFindSolution> CHOItemFindGeneticLogic::Mutate(const std::shared_ptr<CHOItemFindSolution>& solution)
{
    const size_t n = solution->m_Ordering.size();
    if (n < 2)
        return solution;
    const size_t e = HORandomIndex(n);
    size_t f = HORandomIndex(n);
    while (f == e)
        f = HORandomIndex(n);
    auto mutated = std::make_shared<CHOItemFindSolution>();
    mutated->m_Ordering = solution->m_Ordering;
    std::swap(mutated->m_Ordering[e], mutated->m_Ordering[f]);
    return mutated;
}

// Reads the first published solution, which is the best one only after FindSolution has ranked
// them. It appends one item per name; AssignHoItems adds the others of that name.
void CHOItemFindGeneticLogic::GetBestInstanceItems(int32_t instanceIndex,
                                                   std::vector<std::weak_ptr<CHOItemBase>>& out) const
{
    if (m_Population.empty())
        return;
    HOItemOrdering block;
    m_Space->GetInstanceItems(m_Population.front()->m_Ordering, instanceIndex, block);
    for (const std::shared_ptr<CHOItemFindItem>& item : block)
        out.push_back(item->m_Item);
}

// A cheap test to run before a search: false means that some scene would get an empty block and no
// ordering can work. True promises nothing about the labels fitting.
bool CHOItemFindGeneticLogic::CanSucceed() const
{
    return !m_Space->HasBlockPastEnd(m_FindItems.size());
}

// ---- The assignment ------------------------------------------------------------------------------------

std::shared_ptr<IGfxFont> CHOItemFindLogic::GetFont(const std::string& name)
{
    // Each search asks for the inventory's font; one that is missing is asked again once the fonts change.
    static CMissingFontName missing;
    return missing.Find(SceneServices().m_Renderer.get(), name);
}

void CHOItemFindLogic::CollectHoInstances(const std::shared_ptr<CHierarchy>& hierarchy,
                                          std::vector<std::shared_ptr<CHOInstance>>& out)
{
    std::shared_ptr<CHierarchyObjectCollection> scenes =
        hierarchy ? hierarchy->FindObjectsOfType(CHOInstance::GetStaticTypeInfo()) : nullptr;
    for (uint32_t i = 0; scenes && i < scenes->GetCount(); ++i)
    {
        std::shared_ptr<CHOInstance> scene = DynamicCast<CHOInstance>(scenes->GetAt(i));
        if (scene && scene->IsForCurrentContent())
            out.push_back(scene);
    }
}

void CHOItemFindLogic::CollectKindItems(std::vector<std::shared_ptr<CHOItemBase>>& out,
                                        const std::shared_ptr<CHOInstance>& scene)
{
    // The scene's hierarchy holds its items; a mini scene's inventory lies in another one.
    std::shared_ptr<CHierarchyObjectCollection> all = ItemsOfHierarchy(scene ? scene->GetHierarchy() : nullptr);
    for (uint32_t i = 0; all && i < all->GetCount(); ++i)
    {
        std::shared_ptr<CHOItemBase> item = DynamicCast<CHOItemBase>(all->GetAt(i));
        // The scene is not null here: without one there is no collection and the loop does not
        // run.
        if (item && scene->AcceptsItem(item))
            out.push_back(item);
    }
}

// Gathers the items that may still be given to a scene. With two items named Key, one of them
// owned, the old logic still offers the other, while the new logic offers neither.
void CHOItemFindLogic::CollectFreeItems(std::vector<std::shared_ptr<CHOItemBase>>& out,
                                        const std::shared_ptr<CHOInstance>& scene)
{
    std::vector<std::shared_ptr<CHOItemBase>> kept;
    CollectKindItems(kept, scene);
    std::shared_ptr<CHOInventory> inventory = scene ? scene->GetInventory() : nullptr;
    if (inventory && inventory->UsesOldLogic())
    {
        for (const std::shared_ptr<CHOItemBase>& item : kept)
        {
            if (!item->GetInstanceOwner())
                out.push_back(item);
        }
        return;
    }
    std::vector<std::shared_ptr<CHOItemBase>> ownerless;
    std::vector<std::shared_ptr<CHOItemBase>> owned;
    for (const std::shared_ptr<CHOItemBase>& item : kept)
        (item->GetInstanceOwner() ? owned : ownerless).push_back(item);
    // An ownerless item that shares its name with an owned one is left out, because
    // CreateConstraints already brings that name in as a forced entry. Offering it here as well
    // would list the name twice.
    for (const std::shared_ptr<CHOItemBase>& item : ownerless)
    {
        if (std::none_of(owned.begin(), owned.end(),
                         [&item](const std::shared_ptr<CHOItemBase>& other) { return SameName(item, other); }))
            out.push_back(item);
    }
}

void CHOItemFindLogic::SplitByDifficulty(const std::vector<std::shared_ptr<CHOItemBase>>& items,
                                         std::vector<std::shared_ptr<CHOItemBase>>& easy,
                                         std::vector<std::shared_ptr<CHOItemBase>>& medium,
                                         std::vector<std::shared_ptr<CHOItemBase>>& hard)
{
    // The order within each class is kept, so a pick without random order takes the item that came
    // first in the hierarchy's collection.
    for (const std::shared_ptr<CHOItemBase>& item : items)
    {
        switch (QuotaClass(item->GetDifficulty()))
        {
        case kFindEasy:
            easy.push_back(item);
            break;
        case kFindMedium:
            medium.push_back(item);
            break;
        case kFindHard:
            hard.push_back(item);
            break;
        }
    }
}

// Splits count into about 20% medium, 10% hard and the rest easy. The shares are taken of owned
// and new items together, less what is already taken in that class. With count 10, nothing owned
// and full lists this gives 2 medium, 1 hard and 7 easy.
void CHOItemFindLogic::ComputeQuotas(int32_t count, int32_t ownedCount, int32_t mediumTaken, int32_t hardTaken,
                                     size_t easySize, size_t mediumSize, size_t hardSize, int32_t& easy,
                                     int32_t& medium, int32_t& hard)
{
    const float total = static_cast<float>(ownedCount) + static_cast<float>(count);
    const int32_t easyLimit = static_cast<int32_t>(std::min<size_t>(easySize, INT32_MAX));
    const int32_t mediumLimit = static_cast<int32_t>(std::min<size_t>(mediumSize, INT32_MAX));
    const int32_t hardLimit = static_cast<int32_t>(std::min<size_t>(hardSize, INT32_MAX));
    medium = std::clamp(static_cast<int32_t>(0.2f * total + 0.5f) - mediumTaken, 0, mediumLimit);
    hard = std::clamp(static_cast<int32_t>(0.1f * total + 0.5f) - hardTaken, 0, hardLimit);
    easy = count - medium - hard;
    // Shares out the easy items that are missing, on even steps to hard and otherwise to medium
    // while there is room. If only 4 of the 7 easy items above exist, steps 3, 2 and 1 go to
    // medium, hard and medium: 4 easy, 4 medium, 2 hard. What fits in neither class lapses.
    for (int32_t e = easy - easyLimit; e >= 1; --e)
    {
        if (e % 2 == 0 && hard < hardLimit)
            ++hard;
        else if (medium < mediumLimit)
            ++medium;
        else if (hard < hardLimit)
            ++hard;
    }
    // The rest can be negative: count 1 with 9 owned items and none taken gives 1 - 2 - 1 = -2,
    // which becomes 0. The caller's pick counter still keeps to count.
    easy = std::clamp(easy, 0, easyLimit);
}

// Fills out with free items for one scene. Count is a number of names, not of items: every free
// item that shares a name with a pick or with an owned item comes along without being counted, so
// out may end up longer than count. The owners are not set here; SelectItemsForInstance does that.
void CHOItemFindLogic::FindNotAssignedHoItems(int32_t count, std::vector<std::shared_ptr<CHOItemBase>>& out,
                                              const std::vector<std::shared_ptr<CHOItemBase>>& owned,
                                              const std::shared_ptr<CHOInstance>& scene, bool randomOrder)
{
    if (count <= 0)
        return;
    std::vector<std::shared_ptr<CHOItemBase>> available;
    CollectFreeItems(available, scene);
    if (available.size() < static_cast<size_t>(count))
    {
        TV_LOG_ERROR(1, "Required HO objects in HO scene: %d, objects available: %d", count,
                     static_cast<int>(available.size()));
        count = static_cast<int32_t>(available.size());
    }
    int32_t taken[3] = {0, 0, 0};
    auto remove = [](std::vector<std::shared_ptr<CHOItemBase>>& list, const std::shared_ptr<CHOItemBase>& item)
    {
        auto found = std::find(list.begin(), list.end(), item);
        if (found != list.end())
            list.erase(found);
    };
    for (auto mine = owned.rbegin(); mine != owned.rend(); ++mine)
    {
        // Goes backwards, so erasing an entry does not shift those still to be visited.
        for (size_t i = available.size(); i-- > 0;)
        {
            if (!SameName(available[i], *mine))
                continue;
            // Items that come along with owned ones use up the share of their class, so the quotas
            // below ask for fewer of it.
            ++taken[QuotaClass(available[i]->GetDifficulty())];
            out.push_back(available[i]);
            available.erase(available.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (*mine)
            ++taken[QuotaClass((*mine)->GetDifficulty())];
    }
    std::vector<std::shared_ptr<CHOItemBase>> lists[3];
    SplitByDifficulty(available, lists[kFindEasy], lists[kFindMedium], lists[kFindHard]);
    int32_t quota[3] = {0, 0, 0};
    ComputeQuotas(count, static_cast<int32_t>(owned.size()), taken[kFindMedium], taken[kFindHard],
                  lists[kFindEasy].size(), lists[kFindMedium].size(), lists[kFindHard].size(), quota[kFindEasy],
                  quota[kFindMedium], quota[kFindHard]);
    int32_t picks = 0;
    // Takes one name per round, from the easiest class that has both quota and items left.
    while (picks < count)
    {
        int chosen = -1;
        for (int c = kFindEasy; c <= kFindHard && chosen < 0; ++c)
        {
            if (quota[c] > 0 && !lists[c].empty())
                chosen = c;
        }
        // No class has both, so the quotas are set aside and the hardest class that still has
        // items is used.
        if (chosen < 0)
        {
            for (int c = kFindHard; c >= kFindEasy && chosen < 0; --c)
            {
                if (!lists[c].empty())
                    chosen = c;
            }
        }
        // All lists can run out before count is reached, since one pick may remove several items
        // of the same name.
        if (chosen < 0)
        {
            TV_LOG_ERROR(1, "Required HO objects in HO scene: %d, objects available: %d", count, picks);
            break;
        }
        std::vector<std::shared_ptr<CHOItemBase>>& list = lists[chosen];
        const size_t index = randomOrder ? HORandomIndex(list.size()) : 0;
        // Held by value, because the erase below would invalidate a reference into the list.
        const std::shared_ptr<CHOItemBase> pick = list[index];
        out.push_back(pick);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        // The list of all available items and the class lists hold the same items and must shrink
        // together, or an item could be given out twice.
        remove(available, pick);
        --quota[chosen];
        for (size_t i = available.size(); i-- > 0;)
        {
            if (!SameName(available[i], pick))
                continue;
            const std::shared_ptr<CHOItemBase> sibling = available[i];
            const EFindDifficulty kind = QuotaClass(sibling->GetDifficulty());
            // A sibling counts against its own class, which need not be the pick's. The quota may
            // fall below 0; the test for more than 0 above allows for that.
            --quota[kind];
            out.push_back(sibling);
            remove(lists[kind], sibling);
            available.erase(available.begin() + static_cast<std::ptrdiff_t>(i));
        }
        ++picks;
    }
}

// Fills one scene by quotas: its own items first, then free ones for the names still missing. The
// list is cleared first and stays empty for a null scene.
void CHOItemFindLogic::SelectItemsForInstance(const std::shared_ptr<CHOInstance>& instance,
                                              std::vector<std::weak_ptr<CHOItemBase>>& list)
{
    list.clear();
    if (!instance)
        return;
    int32_t remaining = instance->GetRequiredItemsCount();
    std::vector<std::shared_ptr<CHOItemBase>> owned;
    instance->GetHoItems(owned);
    for (const std::shared_ptr<CHOItemBase>& item : owned)
    {
        --remaining;
        const bool named = std::any_of(list.begin(), list.end(), [&item](const std::weak_ptr<CHOItemBase>& entry)
                                       { return SameName(entry.lock(), item); });
        // A further item of a name already listed gives its place back. With 5 required and Key,
        // Key and Cup owned, 3 names remain to be found.
        if (named)
            ++remaining;
        list.push_back(item);
    }
    if (remaining > 0)
    {
        std::vector<std::shared_ptr<CHOItemBase>> found;
        FindNotAssignedHoItems(remaining, found, owned, instance, instance->IsRandomOrder());
        for (const std::shared_ptr<CHOItemBase>& item : found)
        {
            list.push_back(item);
            // Ownership is set at once, so that CollectFreeItems no longer offers the item when
            // the next scene is filled.
            item->SetInstanceOwner(instance);
        }
    }
    // The total is the number of items, which can exceed the required count of names; the found
    // count is kept.
    instance->SetCounts(instance->GetFoundItems(), static_cast<int32_t>(list.size()));
}

// Overrides above 0 replace the default generations and population. A measure override skips the
// font lookup altogether, but the label area still comes from the inventory, which must not be
// null.
std::shared_ptr<CHOItemFindGeneticLogic>
CHOItemFindLogic::MakeSearch(const std::vector<std::shared_ptr<CHOItemBase>>& pool,
                             const std::vector<std::shared_ptr<CHOItemBase>>& kindItems,
                             const std::vector<std::shared_ptr<CHOInstance>>& scenes,
                             const std::shared_ptr<CHOInventory>& inventory)
{
    const int32_t generations = m_GenerationsOverride > 0 ? m_GenerationsOverride : kFindGenerations;
    const int32_t population = m_PopulationOverride > 0 ? m_PopulationOverride : kFindPopulation;
    if (m_MeasureOverride.m_Width)
        return std::make_shared<CHOItemFindGeneticLogic>(generations, population, pool, kindItems, scenes,
                                                         m_MeasureOverride, SHOLabelArea::FromInventory(*inventory));
    return std::make_shared<CHOItemFindGeneticLogic>(generations, population, pool, kindItems, scenes,
                                                     GetFont(inventory->GetFontName()), inventory);
}

// Gives items to all scenes of the hierarchy that use the new logic, in one common search. The
// pool is gathered once, then searches run with falling counts until one fits, and the best
// ordering is turned into owners and collect lists. Inventories on the old logic are passed over.
void CHOItemFindLogic::AssignHoItems(const std::shared_ptr<CHierarchy>& hierarchy)
{
    m_LastSearch.reset();
    if (!hierarchy)
        return;
    std::vector<std::shared_ptr<CHOInstance>> candidates;
    CollectHoInstances(hierarchy, candidates);
    std::vector<std::shared_ptr<CHOInstance>> scenes;
    for (const std::shared_ptr<CHOInstance>& scene : candidates)
    {
        std::shared_ptr<CHOInventory> inventory = scene->GetInventory();
        // A scene asking for no item (or fewer) would make every search fail and crush all counts.
        if (inventory && !inventory->UsesOldLogic() && scene->GetRequiredItemsCount() > 0)
            scenes.push_back(scene);
    }
    // The order number decides which block a scene gets. A scene's position in this list is its
    // index in the search and in GetBestInstanceItems, so the list must not be reordered from here
    // on.
    std::stable_sort(scenes.begin(), scenes.end(),
                     [](const std::shared_ptr<CHOInstance>& a, const std::shared_ptr<CHOInstance>& b)
                     { return a->GetOrderNumber() < b->GetOrderNumber(); });
    if (scenes.empty())
        return;
    SHOTreeItems claimed;
    for (const std::shared_ptr<CHOInstance>& scene : scenes)
        scene->ClaimItems(claimed);
    std::vector<std::shared_ptr<CHOItemBase>> kindItems;
    CollectKindItems(kindItems, scenes.front());
    std::vector<std::shared_ptr<CHOItemBase>> pool;
    CollectFreeItems(pool, scenes.front());
    std::shared_ptr<CHOInventory> inventory = scenes.front()->GetInventory();
    // All items of the hierarchy, whether or not a scene accepts them; used below to find the
    // namesakes of owned items and as the upper bound for the counts.
    std::vector<std::shared_ptr<CHOItemBase>> all;
    std::shared_ptr<CHierarchyObjectCollection> objects = ItemsOfHierarchy(hierarchy);
    for (uint32_t i = 0; objects && i < objects->GetCount(); ++i)
    {
        if (std::shared_ptr<CHOItemBase> item = DynamicCast<CHOItemBase>(objects->GetAt(i)))
            all.push_back(item);
    }
    // No scene finds more items than the location holds: a larger count only costs one failed search per
    // item it asks for beyond them (two thousand million of them for a count of 2147483647).
    const int32_t itemsThere = static_cast<int32_t>(std::min<size_t>(all.size(), INT32_MAX));
    for (const std::shared_ptr<CHOInstance>& scene : scenes)
    {
        // The floor of 1 keeps the rule of the filter above, that no scene in the search asks for
        // zero items.
        if (scene->GetRequiredItemsCount() > std::max(1, itemsThere))
        {
            TV_LOG_WARNING(1, "HO scene %s asks for %d items; the location holds %d", scene->GetName().c_str(),
                           scene->GetRequiredItemsCount(), itemsThere);
            scene->SetRequiredItemsCount(std::max(1, itemsThere));
        }
    }
    // Each failed round lowers every count above 1 by one: 5 and 3 become 4 and 2, then 3 and 1,
    // then 2 and 1, then 1 and 1. A new search is built each time. The loop ends on a fit or after
    // a search with all counts at 1, so on leaving it the counts are those m_LastSearch was run
    // with.
    for (;;)
    {
        std::shared_ptr<CHOItemFindGeneticLogic> search = MakeSearch(pool, kindItems, scenes, inventory);
        const bool lowerable = std::any_of(scenes.begin(), scenes.end(), [](const std::shared_ptr<CHOInstance>& scene)
                                           { return scene->GetRequiredItemsCount() > 1; });
        // A block starting past the items cannot fit: the counts come down without a search, unless they are
        // all down to one already and the search must give its (failing) answer.
        if (search->CanSucceed() || !lowerable)
        {
            search->FindSolution(false);
            m_LastSearch = search;
            if (!search->GetPopulation().empty() && search->GetBestFitness() > 0.0f)
                break;
        }
        bool lowered = false;
        for (const std::shared_ptr<CHOInstance>& scene : scenes)
        {
            if (scene->GetRequiredItemsCount() > 1)
            {
                scene->SetRequiredItemsCount(scene->GetRequiredItemsCount() - 1);
                lowered = true;
            }
        }
        if (!lowered)
            break;
    }
    if (!m_LastSearch)
        return;
    SHOTreeItems tree;
    for (size_t k = 0; k < scenes.size(); ++k)
    {
        const std::shared_ptr<CHOInstance>& scene = scenes[k];
        // A scene assigned earlier keeps its items. It still took part in the search, so that the
        // blocks of the scenes after it start at the right place.
        if (scene->AreItemsAssigned())
            continue;
        std::vector<std::weak_ptr<CHOItemBase>> chosen;
        m_LastSearch->GetBestInstanceItems(static_cast<int32_t>(k), chosen);
        std::vector<std::shared_ptr<CHOItemBase>> owned;
        scene->GetHoItems(tree, owned);
        std::vector<std::weak_ptr<CHOItemBase>> assigned;
        for (const std::shared_ptr<CHOItemBase>& mine : owned)
        {
            mine->SetInstanceOwner(scene);
            assigned.push_back(mine);
            for (const std::shared_ptr<CHOItemBase>& other : all)
            {
                // Brings in the other items of an owned item's name. Those the scene already owns
                // are left out here, as they have their own turn in the outer loop or were just
                // added.
                if (other != mine && SameName(other, mine) && !other->IsOwnedBy(scene.get()))
                {
                    other->SetInstanceOwner(scene);
                    assigned.push_back(other);
                }
            }
        }
        for (const std::weak_ptr<CHOItemBase>& entry : chosen)
        {
            std::shared_ptr<CHOItemBase> picked = entry.lock();
            // The search chose one item per name, so comparing names brings in every free item
            // that shares it. An item that no longer exists locks to null and matches nothing.
            for (const std::shared_ptr<CHOItemBase>& free : pool)
            {
                if (SameName(picked, free))
                {
                    free->SetInstanceOwner(scene);
                    assigned.push_back(free);
                }
            }
        }
        scene->SetItemsAssigned(true);
        scene->SetItemsToCollect(assigned);
        scene->SetCounts(scene->GetFoundItems(), static_cast<int32_t>(assigned.size()));
    }
}
} // namespace Tovra
