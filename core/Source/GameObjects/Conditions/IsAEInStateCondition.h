#pragma once
// Whether an active element is in a named state: the whole texts compared byte for byte. It keeps an
// attached editor's list of state names current when its element changes.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/RTTI/ObjectStateStamp.h"

namespace Tovra
{
class CActiveElement;

class CIsAEInStateCondition : public CCondition
{
    TV_RTTI_CLASS(CIsAEInStateCondition, CCondition)

public:
    bool CheckCondition() override;
    bool AnswersWithoutActing() const override { return true; }
    bool IsFulfilledKeeping(bool& keep) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

    void SetActiveElement(const std::shared_ptr<CActiveElement>& target);
    void SetStateName(const std::string& value)
    {
        m_StateName = value;
        ChangeObjectStateStamp();
    }

private:
    // Tells an attached editor that the offered state names may have changed.
    void NotifyStateNameChanged();

    reference_ptr<CActiveElement> m_ActiveElement;
    std::string m_StateName = "Default";
};
} // namespace Tovra
