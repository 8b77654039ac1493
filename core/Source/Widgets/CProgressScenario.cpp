/*
 * Turns the bar's value into a time on another scenario's timeline and applies the tracks at that
 * time. ApplyProgress runs after loading, after a value change and when the target is replaced,
 * and does nothing if the target is unset or gone.
 */
#include "core/Source/Widgets/CProgressScenario.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Objects/CScenario.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CProgressScenario, 0)

void CProgressScenario::SetTargetScenario(const std::shared_ptr<CScenario>& scenario)
{
    m_TargetScenario = reference_ptr<CScenario>(scenario);
    NotifyFieldChanged(GetTypeInfo()->FindField("Target Scenario").get());
}

void CProgressScenario::ApplyProgress()
{
    std::shared_ptr<CScenario> scenario = m_TargetScenario.lock();
    if (!scenario)
        return;
    // Asked for on each call instead of being kept, so the current duration counts: 8 at a value
    // of 0.25 gives time 2.
    const float duration = scenario->UpdateDuration();
    scenario->ApplyTimeToTracks(m_Value * duration);
}

void CProgressScenario::OnLoad()
{
    CBaseProgressBar::OnLoad();
    ApplyProgress();
}

void CProgressScenario::OnPropertyChange(const CClassField* field)
{
    CBaseProgressBar::OnPropertyChange(field);
    if (field != nullptr && field->GetName() == "Target Scenario")
        ApplyProgress();
}

bool CProgressScenario::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Target Scenario", &CProgressScenario::m_TargetScenario));
    return true;
}
} // namespace Tovra
