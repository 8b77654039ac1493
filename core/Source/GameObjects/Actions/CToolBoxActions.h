#pragma once
// Content opens and closes a drawer (CToolBox) with these: a timed slide, or a jump with "Instant". A jump
// always reports its arrival; a slide to the end the box is already at reports nothing.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CToolBox;

class CShowToolBoxAction : public CActionLogic
{
    TV_RTTI_CLASS(CShowToolBoxAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CToolBox>& box, bool instant);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CToolBox> m_Target;
    bool m_Instant = false;
};

class CHideToolBoxAction : public CActionLogic
{
    TV_RTTI_CLASS(CHideToolBoxAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CToolBox>& box, bool instant);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CToolBox> m_Target;
    bool m_Instant = false;
};
} // namespace Tovra
