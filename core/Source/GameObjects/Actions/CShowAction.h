#pragma once
// Shows its target widgets at once; with no target it shows its owner, the nearest logic object above it.
// Fading in, the alpha switch and the editor's first empty slot come with the actions subsystem.

#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CWidget;

class CShowAction : public CActionLogic
{
    TV_RTTI_CLASS(CShowAction, CActionLogic)

public:
    // Counts as game progress when it has something to show.
    bool IsGameProgressionAction() override;
    void AddTarget(const std::shared_ptr<CWidget>& target);

protected:
    bool DoFireAction() override;

private:
    // The widgets named in "Target", or the owner when the list names none.
    std::vector<std::shared_ptr<CWidget>> CollectTargets();

    std::vector<reference_ptr<CWidget>> m_Targets;
};
} // namespace Tovra
