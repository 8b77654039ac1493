// Building the strategy guide: 30 chapters of 20 steps each laid out onto pages of a template page, every
// candidate page text measured in the template's content label, then the first page filled and shown. Beside
// it the least the same texts need: each step text set on one label, its lines counted and the label
// cleared. The benchmark engine draws no glyphs, so both measure the label's layout work as it comes without
// a font; the difference is the guide's own work (localising, joining candidates, records, page objects).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/StrategyGuide/CStrategyGuide.h"
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuidePage.h"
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
constexpr int kChapters = 30;
constexpr int kSteps = 20;

void SetGuideField(CRttiClass& object, const char* name, const std::string& text)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(text.c_str());
}

std::string StepText(int chapter, int step)
{
    return "Step " + std::to_string(step) + " of chapter " + std::to_string(chapter) +
           ": look behind the curtain and take what lies there";
}

struct SGuideRig
{
    SGuideRig()
    {
        m_Hierarchy = CHierarchy::Create(false, false);
        auto root = m_Hierarchy->CreateObject<CHierarchyRoot>("guide", nullptr);
        m_Guide = m_Hierarchy->CreateObject<CStrategyGuide>("Guide", root);
        auto page = m_Hierarchy->CreateObject<CStrategyGuidePage>("Template", m_Guide);
        auto title = m_Hierarchy->CreateObject<CDynamicLabel>("Title", page);
        m_Content = m_Hierarchy->CreateObject<CDynamicLabel>("Content", page);
        for (const std::shared_ptr<CDynamicLabel>& label : {title, m_Content})
        {
            label->SetWidth(400.0f);
            label->SetHeight(300.0f);
            SetGuideField(*label, "Vertical Align", "1");
            SetGuideField(*label, "Font Name", "bench");
        }
        SetGuideField(*page, "Title Label", GuidToString(title->GetGuid()));
        SetGuideField(*page, "Content Label", GuidToString(m_Content->GetGuid()));
        SetGuideField(*m_Guide, "Template Page", GuidToString(page->GetGuid()));
        for (int c = 0; c < kChapters; ++c)
        {
            auto chapter = m_Hierarchy->CreateObject<CStrategyGuideChapter>("C" + std::to_string(c), m_Guide);
            chapter->SetTitle("Chapter " + std::to_string(c));
            std::vector<std::string> steps;
            for (int s = 0; s < kSteps; ++s)
                steps.push_back(StepText(c, s));
            chapter->SetSteps(steps);
        }
    }
    ~SGuideRig() { m_Hierarchy->Finalize(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CStrategyGuide> m_Guide;
    std::shared_ptr<CDynamicLabel> m_Content;
};

void StrategyGuideBuildEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_strategy_guide");
    SGuideRig rig;
    size_t pages = 0;
    for (auto _ : state)
    {
        rig.m_Guide->BuildStrategyGuide();
        rig.m_Guide->SwitchToPage(0, true);
        pages += rig.m_Guide->GetPages().size();
    }
    benchmark::DoNotOptimize(pages);
    state.counters["pages"] = static_cast<double>(rig.m_Guide->GetPages().size());
    state.SetItemsProcessed(state.iterations() * kChapters * kSteps);
}

void StrategyGuideBuildBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_strategy_guide");
    SGuideRig rig;
    uint32_t lines = 0;
    for (auto _ : state)
    {
        for (int c = 0; c < kChapters; ++c)
        {
            for (int s = 0; s < kSteps; ++s)
            {
                rig.m_Content->SetText(StepText(c, s));
                lines += rig.m_Content->GetLineCount();
                rig.m_Content->SetText(std::string());
            }
        }
    }
    benchmark::DoNotOptimize(lines);
    state.SetItemsProcessed(state.iterations() * kChapters * kSteps);
}
} // namespace

BENCHMARK(StrategyGuideBuildEngine)->Name("StrategyGuideBuild/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(StrategyGuideBuildBare)->Name("StrategyGuideBuild/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
