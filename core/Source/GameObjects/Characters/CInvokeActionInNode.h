#pragma once
// Sends a graph character to a node and fires its own "Actions" once the character stands there: at once
// when it already does (or stood nowhere yet and is put there), else when the walk arrives. A walk that is
// replaced by another one drops the actions: the waiting connection serves one walk.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CGraphCharacter;
class CGraphNode;
struct SEventCallInfo;

class CInvokeActionInNode : public CActionLogic
{
    TV_RTTI_CLASS(CInvokeActionInNode, CActionLogic)

public:
    // The character's "OnMoveEnded": replaced says a new walk was asked for instead.
    void OnActionEnded(const SEventCallInfo& info, bool replaced);
    void FireNodeActions();

protected:
    // In the hint system's dry run the base answer stands: the character does not move.
    bool DoFireAction() override;

private:
    reference_ptr<CGraphCharacter> m_TargetCharacter;
    reference_ptr<CGraphNode> m_TargetNode;
};
} // namespace Tovra
