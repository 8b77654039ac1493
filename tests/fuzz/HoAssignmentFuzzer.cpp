// The assignment of hidden-object items to the scenes of a location from arbitrary bytes: up to four scenes
// asking for -4 to 11 items each, up to 24 items of any difficulty whose labels measure 0, not a number, 1e9,
// negative or ordinary widths, and a label area of any such size. The label space check, the scoring and a
// short genetic search run over it, and then the whole assignment a starting scene runs, with searches of a
// size the input gives (up to eight generations of twenty). Nothing may crash or hang; every score is a
// number, the search's ranking holds, the best solution gives each scene at most the items it asks for, all
// distinct and live, and after the assignment each scene lists only its own.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HO/CHOItemFindLogic.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HOFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
void SetField(CRttiClass& object, const char* field, const std::string& value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValueFromText(value.c_str());
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        std::string("\x02\x05\x04\x08\x00\x01\x02\x03\x05\x06\x07\x00\x00\x01\x02\x10\x20\x30", 18),
        std::string("\x03\x08\x08\x08\x18\x05\x05\x05\x05\x05\x05\x05\x05\x05\x05\x05\x05\x06\x06", 19),
        std::string("\x01\xfc\x00\x00\x01\x02", 6),
        std::string("\x04\x0b\x00\x03\x07\x14\x01\x01\x01\x01\x02\x02\x02\x02\x00\x00\x00\x00\x09\x0a", 20),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    Fuzz::CHOFuzzBytes bytes(data, size);
    Fuzz::SHierarchy hierarchy("assignment");
    auto location = hierarchy->CreateObject<CHierarchyRoot>("Location", nullptr);
    auto scene = hierarchy->CreateObject<CBaseScene2D>("Scene", location);

    std::vector<std::shared_ptr<CHOInstance>> scenes;
    const int32_t sceneCount = 1 + bytes.Next() % 4;
    for (int32_t i = 0; i < sceneCount; ++i)
    {
        auto instance = hierarchy->CreateObject<CHOInstance>("Scene" + std::to_string(i), location);
        instance->SetRequiredItemsCount(static_cast<int32_t>(bytes.Next() % 16) - 4);
        scenes.push_back(instance);
    }
    std::vector<std::shared_ptr<CHOItemBase>> pool;
    std::vector<float> widths;
    const size_t itemCount = bytes.Next() % 25;
    for (size_t i = 0; i < itemCount; ++i)
    {
        auto item = hierarchy->CreateObject<CHOItem>("Item" + std::to_string(i), scene);
        const uint8_t byte = bytes.Next();
        // A name of its own, or that of the item before it (twins stand for one name).
        SetField(*item, "HO Item name", "Name" + std::to_string(byte % 5 == 0 && i > 0 ? i - 1 : i));
        SetField(*item, "Item difficulty", std::to_string(static_cast<int32_t>(byte % 7) - 2));
        widths.push_back(Fuzz::HOFuzzMeasure(bytes.Next()));
        pool.push_back(item);
    }
    SHOLabelMeasure measure;
    measure.m_Height = static_cast<int32_t>(bytes.Next() % 40);
    measure.m_Width = [&widths](const std::string& text)
    {
        const size_t index = static_cast<size_t>(std::strtoul(text.c_str() + 4, nullptr, 10));
        return index < widths.size() ? widths[index] : 0.0f;
    };
    SHOLabelArea space;
    space.m_Width = Fuzz::HOFuzzMeasure(bytes.Next()) * 10.0f;
    space.m_Height = Fuzz::HOFuzzMeasure(bytes.Next());
    // Small limits, none, and (wrapped below zero) limits past any label count.
    space.m_MaxColumns = static_cast<uint32_t>(static_cast<int32_t>(bytes.Next()) - 8);
    space.m_ItemNameSpacing = Fuzz::HOFuzzMeasure(bytes.Next()) / 32.0f;
    space.m_MinLineSpacing = Fuzz::HOFuzzMeasure(bytes.Next()) / 32.0f;

    HOItemOrdering items;
    CHOItemFindGeneticLogic::CreateFindItems(pool, measure, items);
    (void)CHOItemFindInstance(space).GetFreeSpace(items, true);

    // The search itself, over the scenes that take part in one (those asking for at least one item).
    std::vector<std::shared_ptr<CHOInstance>> asking;
    for (const std::shared_ptr<CHOInstance>& instance : scenes)
    {
        if (instance->GetRequiredItemsCount() > 0)
            asking.push_back(instance);
    }
    CHOItemFindGeneticLogic search(static_cast<int32_t>(bytes.Next() % 4), 1 + bytes.Next() % 6, pool, {}, asking,
                                   measure, space);
    search.FindSolution(bytes.Next() % 2 == 0);
    const auto& population = search.GetPopulation();
    for (size_t i = 0; i < population.size(); ++i)
    {
        TV_FUZZ_CHECK(!std::isnan(population[i]->m_Fitness), "a score that is not a number");
        TV_FUZZ_CHECK(i == 0 || population[i - 1]->m_Fitness >= population[i]->m_Fitness,
                      "the population is not ranked best first");
    }
    std::set<const CHOItemBase*> taken;
    for (size_t i = 0; i < asking.size(); ++i)
    {
        std::vector<std::weak_ptr<CHOItemBase>> best;
        search.GetBestInstanceItems(static_cast<int32_t>(i), best);
        TV_FUZZ_CHECK(best.size() <= static_cast<size_t>(asking[i]->GetRequiredItemsCount()),
                      "a scene is given more items than it asks for");
        for (const std::weak_ptr<CHOItemBase>& entry : best)
        {
            std::shared_ptr<CHOItemBase> item = entry.lock();
            TV_FUZZ_CHECK(item != nullptr, "a solution lists an item that is gone");
            TV_FUZZ_CHECK(taken.insert(item.get()).second, "one item given to two scenes, or twice to one");
        }
    }

    // The whole assignment as a starting scene runs it, over every scene: the counts come down until a
    // search succeeds, and then each scene lists items of its own only. Its searches are as small as the
    // input chooses: the game's hundred generations of twenty repeat the steps one generation takes, and
    // made each input forty times slower.
    auto inventory = hierarchy->CreateObject<CHOInventory>("Inventory", scene);
    SetField(*inventory, "Use old logic", "0");
    inventory->OnLoad();
    inventory->SetWidth(space.m_Width);
    inventory->SetHeight(space.m_Height);
    inventory->GetItemFindLogic()->SetMeasureOverride(measure);
    const uint8_t searchSize = bytes.Next();
    inventory->GetItemFindLogic()->SetSearchSizeOverride(1 + searchSize % 8, 2 + searchSize / 8 % 19);
    inventory->GetItemFindLogic()->AssignHoItems(hierarchy.m_Hierarchy);
    for (const std::shared_ptr<CHOInstance>& instance : scenes)
    {
        if (!instance->AreItemsAssigned())
            continue;
        for (const reference_ptr<CHOItemBase>& entry : instance->GetItemsToCollect())
        {
            std::shared_ptr<CHOItemBase> item = entry.lock();
            TV_FUZZ_CHECK(!item || item->IsOwnedBy(instance.get()), "a scene lists an item of another scene");
        }
    }
    return 0;
}
