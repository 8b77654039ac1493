// Unlocking diary objectives: 200 objectives unlocked one after another into a generator with four areas,
// each unlock making the entry's labels and laying every listed entry out into pages again. Beside it the
// least the same texts need: 400 labels made, given their texts, fonts and width and measured once each.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Diary/CDiaryObjective.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CLabel.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
// The bare side makes a title and a description label for each, hence its 400 labels.
constexpr int kObjectives = 200;
constexpr int kAreas = 4;
// Used for the areas and for the bare labels, so both sides measure text at the same width.
constexpr float kAreaWidth = 300.0f;

// Sets a field through its property, by name and as text. An unknown name is passed over silently,
// so a misspelt one leaves the field as it was.
void SetObjectiveField(CRttiClass& object, const char* name, const std::string& text)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(text.c_str());
}

std::string TitleOf(int i)
{
    return "Objective number " + std::to_string(i);
}

std::string DescriptionOf(int i)
{
    return "Find what the " + std::to_string(i) + "th room hides and bring it back to the hall";
}

// A generator with its areas and styles, and the objectives under it, none unlocked yet.
struct SObjectiveRig
{
    // The order matters: areas, styles and settings are in place before OnLoad, and the objectives
    // are created after it, so that unlocking them is left to the benchmark.
    SObjectiveRig()
    {
        m_Hierarchy = CHierarchy::Create(false, false);
        auto root = m_Hierarchy->CreateObject<CHierarchyRoot>("diary", nullptr);
        m_Generator = m_Hierarchy->CreateObject<CDiaryPageGenerator>("Generator", root);
        for (int i = 0; i < kAreas; ++i)
        {
            auto area = m_Hierarchy->CreateObject<CDiaryPageGenerationArea>("Area" + std::to_string(i), m_Generator);
            area->SetWidth(kAreaWidth);
            area->SetHeight(400.0f);
        }
        const char* styles[] = {"Active title font style", "Inactive title font style", "Active desc font style",
                                "Inactive desc font style"};
        for (const char* field : styles)
        {
            // Each style object is named after the field it fills, and the field refers to it by
            // the text of its GUID.
            auto style = m_Hierarchy->CreateObject<CDiaryObjectiveStyle>(field, root);
            style->SetFontName("bench");
            SetObjectiveField(*m_Generator, field, GuidToString(style->GetGuid()));
        }
        // The space keeps the areas filling up whatever the fonts measure: about eight pages in all.
        SetObjectiveField(*m_Generator, "Entry extra space", "60");
        SetObjectiveField(*m_Generator, "Objective not accomplished image", "state.png");
        SetObjectiveField(*m_Generator, "Sort objectives", "1");
        m_Generator->OnLoad();
        for (int i = 0; i < kObjectives; ++i)
        {
            auto objective = m_Hierarchy->CreateObject<CDiaryObjective>("O" + std::to_string(i), m_Generator);
            objective->SetTexts(TitleOf(i), DescriptionOf(i));
            // Kept in creation order, which is the order the engine side unlocks them in.
            m_Objectives.push_back(objective);
        }
    }
    ~SObjectiveRig() { m_Hierarchy->Finalize(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CDiaryPageGenerator> m_Generator;
    std::vector<std::shared_ptr<CDiaryObjective>> m_Objectives;
};

void DiaryObjectivesEngine(benchmark::State& state)
{
    // Lives outside the loop, so the engine starts once and outlasts each rig made in it.
    CBenchEngineScope engine("tovra_bench_diary_objectives");
    int32_t pages = 0;
    for (auto _ : state)
    {
        // Building the rig is not timed. Each iteration needs a new one, because the unlocked
        // entries of the last would otherwise still be listed.
        state.PauseTiming();
        auto rig = std::make_unique<SObjectiveRig>();
        state.ResumeTiming();
        // The cost grows with the list: the first unlock lays out one entry and the last 200, so a
        // run lays out 1 + 2 + ... + 200 = 20,100 entries.
        for (const std::shared_ptr<CDiaryObjective>& objective : rig->m_Objectives)
            rig->m_Generator->OnObjectiveAdded(objective);
        pages += rig->m_Generator->GetGeneratedPageCount();
        state.PauseTiming();
        // Released by hand while the timer is paused. Left to the end of the scope, the rig would
        // be torn down after ResumeTiming and be counted.
        rig.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(pages);
    state.SetItemsProcessed(state.iterations() * kObjectives);
}

void DiaryObjectivesBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_diary_objectives");
    float height = 0.0f;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The same rig as on the engine side, though its objectives are never unlocked here; it
        // supplies the hierarchy and the parent for the labels.
        auto rig = std::make_unique<SObjectiveRig>();
        state.ResumeTiming();
        for (int i = 0; i < kObjectives; ++i)
        {
            for (const std::string& text : {TitleOf(i), DescriptionOf(i)})
            {
                auto label = rig->m_Hierarchy->CreateObject<CLabel>("label", rig->m_Generator);
                label->SetFontName("bench");
                label->SetTextKey(text);
                label->SetWidth(kAreaWidth);
                // Asked last, once text, font and width are set, since the height depends on all
                // three. Summing it keeps the measuring from being dropped as unused.
                height += label->GetHeight();
            }
        }
        state.PauseTiming();
        rig.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(height);
    // Counts objectives, not labels, to match the engine side: one item here is two labels.
    state.SetItemsProcessed(state.iterations() * kObjectives);
}
} // namespace

BENCHMARK(DiaryObjectivesEngine)->Name("DiaryObjectives/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(DiaryObjectivesBare)->Name("DiaryObjectives/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
