#pragma once
// Whether the diary is open: visible, with an opacity above 0.01.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CDiary;

class CIsDiaryOpenCondition : public CCondition
{
    TV_RTTI_CLASS(CIsDiaryOpenCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetDiary(const std::shared_ptr<CDiary>& target);

private:
    reference_ptr<CDiary> m_Diary;
};
} // namespace Tovra
