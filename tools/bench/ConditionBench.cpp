// Asking a condition list: an owner's list of 8 conditions of several kinds (all holding, so every one is
// asked in all mode), evaluated 100,000 times through the owner's list walk. Beside it, the bare cost of
// asking the same 8 conditions held as pointers resolved beforehand.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Conditions/CompareStatesCondition.h"
#include "core/Source/GameObjects/Conditions/GroupCondition.h"
#include "core/Source/GameObjects/Conditions/IsAEInStateCondition.h"
#include "core/Source/GameObjects/Conditions/IsCheckboxCheckedCondition.h"
#include "core/Source/GameObjects/Conditions/IsToggledCondition.h"
#include "core/Source/GameObjects/Conditions/SliderPositionCondition.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "core/Source/Widgets/CSlider.h"
#include "core/Source/Widgets/CToggleButton.h"

namespace Tovra::Bench
{
namespace
{
// Both sides report iterations times this number as items processed, so their rates compare
// directly.
constexpr int kEvaluations = 100000;

// The same eight conditions serve both benchmarks: m_Owner leads to them through the list walk,
// m_Resolved holds them as plain pointers. A condition added or removed in the constructor has to
// change in both halves, or the two sides stop doing equal work.
struct SConditionRig
{
    SConditionRig() : m_Hierarchy(CHierarchy::Create(false, false))
    {
        m_Owner = m_Hierarchy->CreateObject<CActionLogic>("Owner", nullptr);
        auto element = m_Hierarchy->CreateObject<CActiveElement>("Door", nullptr);
        // Both elements get the same state, since InState tests one for "Open" and Compare sets
        // the two against each other.
        element->SetCurrentState("Open");
        auto other = m_Hierarchy->CreateObject<CActiveElement>("Lid", nullptr);
        other->SetCurrentState("Open");
        auto toggle = m_Hierarchy->CreateObject<CToggleButton>("Toggle", nullptr);
        toggle->SetToggled(true);
        auto box = m_Hierarchy->CreateObject<CCheckbox>("Box", nullptr);
        box->SetChecked(true);
        auto slider = m_Hierarchy->CreateObject<CSlider>("Slider", nullptr);
        // Has to agree with the SetSliderValue(2) below for the slider condition to hold.
        slider->SetCurrentState(2);

        // Half in the list's own child, half named after the list.
        auto list = m_Hierarchy->CreateObject("Conditions", "CHierarchyObject", m_Owner);
        auto inState = m_Hierarchy->CreateObject<CIsAEInStateCondition>("InState", list);
        inState->SetActiveElement(element);
        inState->SetStateName("Open");
        auto compare = m_Hierarchy->CreateObject<CCompareStatesCondition>("Compare", list);
        compare->SetTargetA(element);
        compare->SetTargetB(other);
        m_Hierarchy->CreateObject<CIsToggledCondition>("Toggled", list)->SetToggleButton(toggle);
        m_Hierarchy->CreateObject<CIsCheckboxCheckedCondition>("Checked", list)->SetCheckbox(box);
        // From here on the conditions are children of the owner itself, tied to the list by the
        // "Conditions_" prefix in their names instead of by their parent.
        auto position = m_Hierarchy->CreateObject<CSliderPositionCondition>("Conditions_Slider", m_Owner);
        position->SetSlider(slider);
        position->SetSliderValue(2);
        auto checked = m_Hierarchy->CreateObject<CIsCheckboxCheckedCondition>("Conditions_Box", m_Owner);
        checked->SetCheckbox(box);
        // The group gets no conditions of its own. It stands seventh in m_Resolved, so if it did
        // not hold, the bare loop would stop there and leave the eighth unasked.
        m_Hierarchy->CreateObject<CGroupCondition>("Conditions_Group", m_Owner);
        auto toggled = m_Hierarchy->CreateObject<CIsToggledCondition>("Conditions_Button", m_Owner);
        toggled->SetToggleButton(toggle);
        // The cast is unchecked, so nothing but conditions may be created under the list.
        for (uint32_t i = 0; i < list->GetChildCount(); ++i)
            m_Resolved.push_back(static_cast<CCondition*>(list->GetChildPtr(i)));
        // These names must match the ones given at creation above.
        for (const char* name :
             {"Conditions_Slider", "Conditions_Box", "Conditions_Group", "Conditions_Button"})
            m_Resolved.push_back(static_cast<CCondition*>(m_Owner->FindChildPtr(name)));
    }
    // Runs before the members are released, so the hierarchy is finalized while m_Owner still
    // refers to its object.
    ~SConditionRig() { m_Hierarchy->Finalize(); }

    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CActionLogic> m_Owner;
    // Non-owning: the pointers are good only as long as the hierarchy keeps its objects.
    std::vector<CCondition*> m_Resolved;
};

void ConditionListEngine(benchmark::State& state)
{
    SConditionRig rig;
    long held = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kEvaluations; ++i)
            held += rig.m_Owner->CheckConditions() ? 1 : 0;
    }
    benchmark::DoNotOptimize(held);
    // One item is one evaluation of the whole list, not one condition.
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}

void ConditionListBare(benchmark::State& state)
{
    SConditionRig rig;
    long held = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kEvaluations; ++i)
        {
            // Starts true for each evaluation and falls at the first condition that does not hold,
            // as an all-mode list is decided.
            bool all = true;
            for (CCondition* condition : rig.m_Resolved)
            {
                // With all eight holding the break is not reached, so one evaluation makes eight
                // calls and one iteration 800,000.
                if (!condition->IsFulfilled())
                {
                    all = false;
                    break;
                }
            }
            held += all ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(held);
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
} // namespace

BENCHMARK(ConditionListEngine)->Name("ConditionList/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(ConditionListBare)->Name("ConditionList/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
