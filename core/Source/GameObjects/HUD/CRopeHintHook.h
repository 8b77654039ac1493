#pragma once
// The rope's hint hook: the hint system points at the rope, and may attach it, through the rope it names.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"

namespace Tovra
{
class CRopeObject;

class CRopeHintHook : public CHintLogicObjectHook
{
    TV_RTTI_CLASS(CRopeHintHook, CHintLogicObjectHook)

public:
    void SetTarget(const std::shared_ptr<CRopeObject>& rope);
    std::shared_ptr<CRopeObject> GetTarget() const { return m_Target.lock(); }

    std::string GetHintName() override;
    std::string GetHintPath() override;
    bool FakeUse() override;
    bool DoHintAction() override;
    bool ShowHint() override;

private:
    // The rope when it resolves and takes the player's moves now.
    std::shared_ptr<CRopeObject> InteractiveTarget() const;

    reference_ptr<CRopeObject> m_Target;
};
} // namespace Tovra
