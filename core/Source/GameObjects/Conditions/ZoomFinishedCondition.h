#pragma once
// Whether a zoom is finished: its "Expired Counter" is exactly 0.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CZoomContent;

class CZoomFinishedCondition : public CCondition
{
    TV_RTTI_CLASS(CZoomFinishedCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetZoom(const std::shared_ptr<CZoomContent>& target);

private:
    reference_ptr<CZoomContent> m_Zoom;
};
} // namespace Tovra
