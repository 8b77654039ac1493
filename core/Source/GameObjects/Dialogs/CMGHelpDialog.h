#pragma once
// The minigame help: an information dialog that, each time it is shown, writes the help text of the minigame
// the HUD serves into its label, so it never shows the help of the minigame before.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CInfoDialog.h"

namespace Tovra
{
class CDynamicLabel;

class CMGHelpDialog : public CInfoDialog
{
    TV_RTTI_CLASS(CMGHelpDialog, CInfoDialog)

public:
    // Always over the stock time, whatever the caller asks.
    void ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds) override;
    // The font of the help label, which the minigames pair their help texts with when fonts are gathered;
    // false, and the text untouched, without a label.
    bool GetLabelFontName(std::string& font) const;
    // Shows the dialog in the active hierarchy with the given text key in its label in place of the minigame's
    // help; false, and nothing shown, without a label.
    bool ShowText(const std::string& text);

private:
    reference_ptr<CDynamicLabel> m_ContextLabel;
};
} // namespace Tovra
