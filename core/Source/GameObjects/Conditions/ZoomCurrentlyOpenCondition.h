#pragma once
// Whether a zoom is open now (or assumed shown).

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CZoomContent;

class CZoomCurrentlyOpenCondition : public CCondition
{
    TV_RTTI_CLASS(CZoomCurrentlyOpenCondition, CCondition)

public:
    bool CheckCondition() override;

    void SetZoom(const std::shared_ptr<CZoomContent>& target);

private:
    reference_ptr<CZoomContent> m_Zoom;
};
} // namespace Tovra
