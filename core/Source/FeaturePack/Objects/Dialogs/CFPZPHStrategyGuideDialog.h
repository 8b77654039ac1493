#pragma once
// The first publisher's strategy-guide offer: a dialog laid out by content whose launch button closes it.
// No publisher guide exists in this build, so launching only plays the click sound and closes the dialog;
// the game behind holds still while it is shown. The action carries the publisher's wrapping identifier and
// does nothing.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"

namespace Tovra
{
class CFPZPHStrategyGuideDialog : public CDialog
{
    TV_RTTI_CLASS(CFPZPHStrategyGuideDialog, CDialog)

public:
    void OnLaunchClick();
    bool PausesGame() const override { return true; }
    void OnLoad() override;

private:
    reference_ptr<CWidget> m_LaunchWidget;
};

class CFPZPHShowStrategyGuideAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPZPHShowStrategyGuideAction, CActionLogic)

private:
    std::string m_WrappedId;
};
} // namespace Tovra
