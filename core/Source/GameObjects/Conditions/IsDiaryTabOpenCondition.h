#pragma once
// Whether a tab of the diary is open: the diary, its direct parent, is open and the tab is visible.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CDiaryTab;

class CIsDiaryTabOpenCondition : public CCondition
{
    TV_RTTI_CLASS(CIsDiaryTabOpenCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetDiaryTab(const std::shared_ptr<CDiaryTab>& target);

private:
    reference_ptr<CDiaryTab> m_DiaryTab;
};
} // namespace Tovra
