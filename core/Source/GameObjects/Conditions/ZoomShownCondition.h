#pragma once
// Whether a zoom has been shown (its "Shown" flag).

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CZoomContent;

class CZoomShownCondition : public CCondition
{
    TV_RTTI_CLASS(CZoomShownCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetZoom(const std::shared_ptr<CZoomContent>& target);

private:
    reference_ptr<CZoomContent> m_Zoom;
};
} // namespace Tovra
