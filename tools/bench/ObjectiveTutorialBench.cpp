// The objective tutorial's arrow placed beside its objective's label each frame while the label moves: the
// label's size, pivot and transform read and the arrow moved ("ObjectiveArrowPlacement/engine"), beside the
// same move of the arrow by a bare SetPositionAbsolute to a point computed by hand
// ("ObjectiveArrowPlacement/bare"). What the engine adds is resolving the two references and turning the
// offset with the label.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/Source/GameObjects/HUD/CObjectiveTutorialObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "core/Source/Widgets/CLabel.h"
#include "tools/bench/BenchEngineScope.h"

namespace Tovra::Bench
{
namespace
{
struct SObjectiveArrowRig
{
    SObjectiveArrowRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        m_Label = m_Hierarchy->CreateObject<CLabel>("Title", nullptr);
        m_Label->SetWidth(180.0f);
        m_Label->SetHeight(24.0f);
        m_Arrow = m_Hierarchy->CreateObject<CWidget>("Pointer", nullptr);
        m_Step = m_Hierarchy->CreateObject<CObjectiveTutorialObject>("Step", nullptr);
        for (const auto& [field, value] : {std::pair{"Arrow.Widget", GuidToString(m_Arrow->GetGuid())},
                                           std::pair{"Target", GuidToString(m_Label->GetGuid())}})
        {
            if (std::shared_ptr<IProperty> property = m_Step->GetPropertyByName(field))
                property->SetValueFromText(value.c_str());
        }
    }
    ~SObjectiveArrowRig()
    {
        m_Step.reset();
        m_Label.reset();
        m_Arrow.reset();
        m_Hierarchy->Finalize();
    }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CLabel> m_Label;
    std::shared_ptr<CWidget> m_Arrow;
    std::shared_ptr<CObjectiveTutorialObject> m_Step;
};

void ObjectiveArrowEngine(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_objective_arrow");
    SObjectiveArrowRig rig;
    rig.m_Step->PlaceArrow();
    if (rig.m_Step->GetArrowTarget() != rig.m_Label || rig.m_Arrow->GetPositionAbsolute().x <= 180.0f)
    {
        state.SkipWithError("the arrow is not placed beside the label");
        return;
    }
    float y = 0.0f;
    for (auto _ : state)
    {
        y = y > 700.0f ? 0.0f : y + 2.0f;
        rig.m_Label->SetPosition(vec2{100.0f, y});
        rig.m_Step->PlaceArrow();
    }
    state.SetItemsProcessed(state.iterations());
}

void ObjectiveArrowBare(benchmark::State& state)
{
    CBenchEngineScope engine("tovra_bench_objective_arrow_bare");
    SObjectiveArrowRig rig;
    float y = 0.0f;
    for (auto _ : state)
    {
        y = y > 700.0f ? 0.0f : y + 2.0f;
        rig.m_Label->SetPosition(vec2{100.0f, y});
        rig.m_Arrow->SetPositionAbsolute(rig.m_Label->GetPositionAbsolute() + vec2{205.0f, 12.0f});
    }
    state.SetItemsProcessed(state.iterations());
}
} // namespace

BENCHMARK(ObjectiveArrowEngine)->Name("ObjectiveArrowPlacement/engine");
BENCHMARK(ObjectiveArrowBare)->Name("ObjectiveArrowPlacement/bare");
} // namespace Tovra::Bench
