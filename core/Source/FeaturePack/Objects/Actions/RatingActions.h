#pragma once
// Actions that ask the player to rate the game and record the answer with the rating service: the prompt
// (an in-game dialog or the service's own), rate now, never ask again, and a reset. The rated, banned and
// shown state is the service's; the actions keep none.

#include "Include/RTTI/Reference.h"
#include "core/Source/FeaturePack/IRateMyAppService.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CDialog;

class CFPRateAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPRateAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

class CFPBanRateAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPBanRateAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

class CFPResetRateMyAppAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPResetRateMyAppAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

// The build's "Rate My App Mode" picks the style: 0 no prompt, 1 always the service's own, otherwise the
// "Target Dialog" when it is there.
class CFPShowRatePromptAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPShowRatePromptAction, CActionLogic)

public:
    // The service's answer to its own prompt; 0: the player chose to rate.
    void OnRateResult(RateResult::Type result);
    void SetTargetDialog(const std::shared_ptr<CDialog>& dialog);
    void SetShowUntilRated(bool on) { m_ShowUntilRated = on; }

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CDialog> m_TargetDialog;
    bool m_ShowUntilRated = true;
};
} // namespace Tovra
