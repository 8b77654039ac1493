// Firing action lists: an event list whose one entry nests 10 groups deep, on a holder of 200 children, fired
// 10,000 times through the list walk; beside it the list found by its name among the holder's lists and the
// same 10 actions' condition checks.
// And a hint-system dry run of 500 candidates (reset, fire "OnUseItem", read the flag), beside the same
// firings of the candidates' actions held in a ready vector.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Actions/CGroupAction.h"
#include "core/Source/GameObjects/Actions/CStateActions.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kFirings = 10000;
constexpr int kCandidates = 500;

struct SNestedRig
{
    SNestedRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        m_Holder = m_Hierarchy->CreateObject<CGroupAction>("Holder", nullptr);
        for (int i = 0; i < 199; ++i)
            m_Hierarchy->CreateObject("Child" + std::to_string(i), "CHierarchyObject", m_Holder);
        std::shared_ptr<CHierarchyObject> parent = m_Holder;
        for (int depth = 0; depth < 10; ++depth)
        {
            auto group = m_Hierarchy->CreateObject<CGroupAction>("Actions_" + std::to_string(depth), parent);
            m_Resolved.push_back(group.get());
            parent = group;
        }
    }
    ~SNestedRig() { m_Hierarchy->Finalize(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CGroupAction> m_Holder;
    std::vector<CActionLogic*> m_Resolved;
};

void NestedFiringEngine(benchmark::State& state)
{
    SNestedRig rig;
    long fired = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kFirings; ++i)
            fired += rig.m_Holder->FireActions("Actions") ? 1 : 0;
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * kFirings);
}

void NestedFiringBare(benchmark::State& state)
{
    SNestedRig rig;
    // The holder's event lists by name, as a class names its lists: the firing finds its own by the name it
    // was given, as the engine must, and then checks the nested actions' conditions.
    const std::vector<std::pair<std::string, std::vector<CActionLogic*>>> lists = {
        {"OnClick", {}}, {"OnEnter", {}}, {"OnLeave", {}}, {"Actions", rig.m_Resolved}};
    const std::string eventName = "Actions";
    long fired = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kFirings; ++i)
        {
            benchmark::DoNotOptimize(eventName.data());
            const auto list = std::find_if(lists.begin(), lists.end(),
                                           [&eventName](const auto& entry) { return entry.first == eventName; });
            if (list == lists.end())
                continue;
            for (CActionLogic* action : list->second)
                fired += action->CheckConditions() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * kFirings);
}

// 500 active elements, each with a state action in "OnUseItem" aimed at the next one; no action counts as
// progress until the last candidate, whose target exists.
struct SCandidatesRig
{
    SCandidatesRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        for (int i = 0; i < kCandidates; ++i)
        {
            auto element = m_Hierarchy->CreateObject<CActiveElement>("Element" + std::to_string(i), nullptr);
            auto action = m_Hierarchy->CreateObject<CSetStateAction>("OnUseItem_Open", element);
            m_Elements.push_back(element);
            m_Actions.push_back(action.get());
        }
        for (int i = 0; i + 1 < kCandidates; ++i)
        {
            if (std::shared_ptr<IProperty> target = m_Actions[i]->GetPropertyByName("Target"))
                target->SetValueFromText(GuidToString(m_Elements[i + 1]->GetGuid()).c_str());
        }
    }
    ~SCandidatesRig() { m_Hierarchy->Finalize(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::vector<std::shared_ptr<CActiveElement>> m_Elements;
    std::vector<CActionLogic*> m_Actions;
};

void DryRunCandidatesEngine(benchmark::State& state)
{
    SCandidatesRig rig;
    long found = 0;
    for (auto _ : state)
    {
        CActionLogic::CFakeFireScope dryRun;
        for (const std::shared_ptr<CActiveElement>& element : rig.m_Elements)
        {
            CActionLogic::ResetFakeFireState();
            element->FireActions("OnUseItem");
            found += CActionLogic::WasGameProgressionActionFired() ? 1 : 0;
        }
    }
    CActionLogic::ResetFakeFireState();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kCandidates);
}

void DryRunCandidatesBare(benchmark::State& state)
{
    SCandidatesRig rig;
    long found = 0;
    for (auto _ : state)
    {
        CActionLogic::CFakeFireScope dryRun;
        for (CActionLogic* action : rig.m_Actions)
        {
            CActionLogic::ResetFakeFireState();
            action->FireAction();
            found += CActionLogic::WasGameProgressionActionFired() ? 1 : 0;
        }
    }
    CActionLogic::ResetFakeFireState();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * kCandidates);
}
} // namespace

BENCHMARK(NestedFiringEngine)->Name("ActionNestedFiring/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(NestedFiringBare)->Name("ActionNestedFiring/bare")->Unit(benchmark::kMillisecond);
BENCHMARK(DryRunCandidatesEngine)->Name("ActionDryRun500/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(DryRunCandidatesBare)->Name("ActionDryRun500/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
