#pragma once
// Asks for a new player's name: proposes a default name no player has yet, limits typing to the profile
// box's characters and makes the profile through the box; a name the manager refuses brings up the bad-name
// notice over it. While no player is active it cannot be left: cancel and the back keys keep it up and its
// cancel widget shows disabled in its inactive colour.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"

namespace Tovra
{
class CEditBox;

class CCreateNewProfileDialog : public CDialog
{
    TV_RTTI_CLASS(CCreateNewProfileDialog, CDialog)

public:
    void OnLoad() override;
    void ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds) override;
    void HideDialog(bool cancel, float seconds) override;
    bool CanCancelByKey() const override { return IsProfileActive(); }
    void SwapButtons() override;
    void OnOKClick();
    // The back and escape keys while this dialog is on top: without an active player they try the default
    // name, since the dialog cannot be left otherwise.
    void OnBackKey();
    std::string GetEditBoxFontName() const;
    // The localised default name, followed by the first number that makes it a name no player has.
    std::string MakeUniqueDefaultName() const;
    bool IsProfileCreated() const { return m_ProfileCreated; }
    static bool IsProfileActive();

private:
    std::string m_DefaultPlayerName;
    bool m_UseDefaultPlayerName = true;
    reference_ptr<CEditBox> m_EditBox;
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
    color m_InactiveCancelColor{1.0f, 1.0f, 1.0f, 1.0f};
    color m_ActiveCancelColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_ProfileCreated = false;
};
} // namespace Tovra
