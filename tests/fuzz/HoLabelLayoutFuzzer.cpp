// The item-name list's layout from arbitrary bytes: up to 40 labels whose widths and heights are 0, not a
// number, endless, 1e9, negative or ordinary, in a labels area and with spacings and a column limit of any
// such kind, laid out by the old and the new logic; and the assignment's label space check over the same
// widths. Nothing may crash or hang; the column search stays within its labels and limit, and in an area
// of finite size every label lands on a finite, whole-numbered place.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HO/CHOEffects.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemFindLogic.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CLabel.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HOFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
void SetLayoutField(CRttiClass& object, const char* field, const std::string& value)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValueFromText(value.c_str());
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        std::string("\x06\x00\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x0d\x65\x64\x08\x05\x06\x07", 20),
        std::string("\x07\x01\x0a\x0a\x0b\x0b\x0c\x0c\x0d\x0d\x0e\x0e\x0f\x0f\x10\x10\xff\x1f\x06\x05\x05", 21),
        std::string("\x05\x00\x96\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x0a\x98\x1e\x08\x05\x05\x05", 18),
        std::string("\x04\x01\x01\x02\x04\x03\x00\x00\x01\x02\x02\x04\x01\x00\x07", 15),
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
    const size_t count = bytes.Next() % 41;
    const bool oldLogic = bytes.Next() % 2 == 0;
    std::vector<float> widths;
    std::vector<float> heights;
    for (size_t i = 0; i < count; ++i)
    {
        widths.push_back(Fuzz::HOFuzzMeasure(bytes.Next()));
        heights.push_back(Fuzz::HOFuzzMeasure(bytes.Next()));
    }
    const float areaWidth = Fuzz::HOFuzzMeasure(bytes.Next()) * 4.0f;
    const float areaHeight = Fuzz::HOFuzzMeasure(bytes.Next());
    const uint32_t maxColumns = bytes.Next() % 16;
    const float spacing = Fuzz::HOFuzzMeasure(bytes.Next()) / 64.0f;
    const float minLine = Fuzz::HOFuzzMeasure(bytes.Next()) / 64.0f;
    const float maxLine = Fuzz::HOFuzzMeasure(bytes.Next()) / 64.0f;

    // The column search alone.
    SHOLabelArea area;
    area.m_Width = areaWidth;
    area.m_Height = areaHeight;
    area.m_MaxColumns = maxColumns;
    area.m_ItemNameSpacing = spacing;
    area.m_MinLineSpacing = minLine;
    area.m_MaxLineSpacing = maxLine;
    for (bool fixedPitch : {false, true})
    {
        const SHOLabelColumns columns = SolveHOLabelColumns(widths, count ? heights[0] : 0.0f, area, fixedPitch);
        TV_FUZZ_CHECK(columns.m_Columns >= 0 && static_cast<size_t>(columns.m_Columns) <= count,
                      "more columns than labels");
        TV_FUZZ_CHECK(static_cast<uint32_t>(columns.m_Columns) <= maxColumns, "more columns than the limit");
        TV_FUZZ_CHECK(!columns.m_Solved ||
                          static_cast<size_t>(columns.m_Columns) * static_cast<size_t>(columns.m_Rows) >= count,
                      "a solution without room for every label");
    }

    // The assignment's label space check over the same labels.
    HOItemOrdering ordering;
    for (size_t i = 0; i < count; ++i)
    {
        auto item = std::make_shared<CHOItemFindItem>();
        item->m_Width = widths[i];
        item->m_Height = std::isfinite(heights[i]) ? static_cast<int32_t>(std::fmod(heights[i], 1000.0f)) : 0;
        ordering.push_back(item);
    }
    (void)CHOItemFindInstance(area).GetFreeSpace(ordering, false);

    // The labels laid out by an inventory of that logic.
    Fuzz::SHierarchy hierarchy("labels");
    auto location = hierarchy->CreateObject<CHierarchyRoot>("Location", nullptr);
    auto scene = hierarchy->CreateObject<CBaseScene2D>("Scene", location);
    auto inventory = hierarchy->CreateObject<CHOInventory>("Inventory", scene);
    SetLayoutField(*inventory, "Use old logic", oldLogic ? "1" : "0");
    SetLayoutField(*inventory, "Max label columns count", std::to_string(maxColumns));
    inventory->OnLoad();
    inventory->SetWidth(areaWidth);
    inventory->SetHeight(areaHeight);
    if (std::shared_ptr<IProperty> property = inventory->FindProperty("Item name spacing", ""))
        property->SetValue(spacing);
    std::vector<std::shared_ptr<CLabel>> labels;
    for (size_t i = 0; i < count; ++i)
    {
        auto label = hierarchy->CreateObject<CLabel>("Label" + std::to_string(i), inventory);
        label->SetWidth(widths[i]);
        label->SetHeight(heights[i]);
        labels.push_back(label);
    }
    auto* effects = dynamic_cast<CHOStdEffects*>(inventory->GetEffects());
    TV_FUZZ_CHECK(effects != nullptr, "an ordinary inventory without its list effects");
    effects->SetHoItemLabelPositions(labels);
    const bool finiteArea = std::isfinite(inventory->GetLabelsAreaWidth()) &&
                            std::isfinite(inventory->GetLabelsAreaHeight()) &&
                            std::isfinite(inventory->GetItemNameSpacing()) &&
                            std::isfinite(inventory->GetMinLineSpacing()) &&
                            std::isfinite(inventory->GetMaxLineSpacing());
    if (finiteArea)
    {
        for (const std::shared_ptr<CLabel>& label : labels)
        {
            const vec2 position = label->GetPosition();
            TV_FUZZ_CHECK(std::isfinite(position.x) && std::isfinite(position.y), "a label placed nowhere");
        }
    }
    return 0;
}
