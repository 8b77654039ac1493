#pragma once
// The menu of a running game: continue, options, help and back to the main menu. The project opens it and
// listens to its "OnHide"; the menu itself only routes its buttons, opening the options, the help or the
// back-to-menu question on top of itself, and closing on continue or once the question is accepted.

#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
class CInGameMenuDialog : public CDialog
{
    TV_RTTI_CLASS(CInGameMenuDialog, CDialog)

public:
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnContinueClick();
    void OnOptionsClick();
    void OnHelpClick();
    void OnQuitClick();
    void OnShowDialog() {}
    void OnHideDialog() {}
    // Shows the menu again once a child dialog that content connected here has hidden.
    void OnChildHide(const SEventCallInfo& info);
    void OnQuitToMenu(const SEventCallInfo& info);

private:
    // Shows the dialog of that class over the menu's hierarchy over the stock time.
    std::shared_ptr<CDialog> ShowOnTop(const char* className);

    std::vector<reference_ptr<CWidget>> m_ContinueWidgets;
    std::vector<reference_ptr<CWidget>> m_OptionsWidgets;
    std::vector<reference_ptr<CWidget>> m_HelpWidgets;
    std::vector<reference_ptr<CWidget>> m_BackToMenuWidgets;
};
} // namespace Tovra
