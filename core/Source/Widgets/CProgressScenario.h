#pragma once
// A progress bar shown through a scenario: the value holds the "Target Scenario" at the matching point of
// its timeline (value times its duration), so any animation made in a scenario can show progress. The
// scenario itself is not played.

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CProgressBar.h"

namespace Tovra
{
class CScenario;

class CProgressScenario : public CBaseProgressBar
{
    TV_RTTI_CLASS(CProgressScenario, CBaseProgressBar)

public:
    void ApplyProgress();
    void SetTargetScenario(const std::shared_ptr<CScenario>& scenario);

    void OnProgressChanged() override { ApplyProgress(); }
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    reference_ptr<CScenario> m_TargetScenario;
};
} // namespace Tovra
