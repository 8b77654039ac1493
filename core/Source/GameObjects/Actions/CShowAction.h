#pragma once
// Show and hide actions: they make their target widgets visible or invisible, at once or by a fade. When
// "Target" names nothing they act on their owner, the nearest logic object above them, so an action under
// a game object with an empty list shows or hides that game object.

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
    // Bits of the flag-field word (file format).
    static constexpr uint32_t kDoFadeBit = 0x2000000;
    static constexpr uint32_t kSetAlphaToOneBit = 0x40000000;

    void OnCreate(bool loading) override;
    // Counts as game progress when it has something to show.
    bool IsGameProgressionAction() override;
    void AddTarget(const std::shared_ptr<CWidget>& target);

protected:
    bool DoFireAction() override;

private:
    // The widgets named in "Target", or the owner when every identifier is empty; logs what it cannot lock
    // when asked.
    std::vector<std::shared_ptr<CWidget>> CollectTargets(bool report);

    std::vector<reference_ptr<CWidget>> m_Targets;
    float m_FadeTime = 1.0f;
};

class CHideAction : public CActionLogic
{
    TV_RTTI_CLASS(CHideAction, CActionLogic)

public:
    static constexpr uint32_t kDoFadeBit = 0x2000000;

    void OnCreate(bool loading) override;
    void AddTarget(const std::shared_ptr<CWidget>& target);

protected:
    bool DoFireAction() override;

private:
    std::vector<reference_ptr<CWidget>> m_Targets;
    float m_FadeTime = 1.0f;
};

// A new action placed in the editor shows one empty target slot; loaded actions keep their lists.
void GiveNewActionOneTargetSlot(CActionLogic& action, bool loading);
} // namespace Tovra
