#pragma once
// The checks at start, fired by content before the profile box is first needed: whether the machine has a
// sound output, then the profile box's checks (corrupted profiles, a first profile). A check that puts a
// notice up is waited for: the next one runs when that notice hides.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
class CDialog;

class CCheckProfilesAction : public CActionLogic
{
    TV_RTTI_CLASS(CCheckProfilesAction, CActionLogic)

public:
    // The notice being waited for has hidden: the next check runs.
    void CurrentDialogHiden(const SEventCallInfo& info);
    // The dialog of that class in the action's project, after an error line when there is none.
    std::shared_ptr<CDialog> FindDialogType(const std::string& className) const;
    int32_t GetStep() const { return m_Step; }

protected:
    bool DoFireAction() override;

private:
    // The check of the step; true when it put a notice up.
    bool RunStep();
    void RunRemainingChecks();
    bool CheckSoundCard();
    bool CheckProfileList();

    int32_t m_Step = 0;
};
} // namespace Tovra
