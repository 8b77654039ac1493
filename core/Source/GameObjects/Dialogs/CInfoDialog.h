#pragma once
// A message with one OK button: the button and Enter accept it, the back key and the exit widget cancel it.
// The variants add only their class, by which engine code finds the message it needs to show.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"

namespace Tovra
{
class CInfoDialog : public CDialog
{
    TV_RTTI_CLASS(CInfoDialog, CDialog)

public:
    bool CanAcceptByKey() const override { return true; }
    void OnLoad() override;
    virtual void OnOKClick();
    std::shared_ptr<CWidget> GetOKWidget() const { return m_OKWidget.lock(); }

protected:
    reference_ptr<CWidget> m_OKWidget;
};

// The profile list is full: no new profile can be made (the profile box).
class CInfoListFullDialog : public CInfoDialog
{
    TV_RTTI_CLASS(CInfoListFullDialog, CInfoDialog)
};

// No profile can be made from the name typed (the new-profile dialog).
class CInfoBadProfileNameDialog : public CInfoDialog
{
    TV_RTTI_CLASS(CInfoBadProfileNameDialog, CInfoDialog)
};

// Delete or select was pressed with no profile chosen (the profile box).
class CInfoNoProfileSelectedDialog : public CInfoDialog
{
    TV_RTTI_CLASS(CInfoNoProfileSelectedDialog, CInfoDialog)
};

// The game cannot run in a window on this screen (the project, when windowed mode is asked for).
class CInfoBadScreenSizeDialog : public CInfoDialog
{
    TV_RTTI_CLASS(CInfoBadScreenSizeDialog, CInfoDialog)
};

// The machine has no sound output (the profile checks at start).
class CInfoNoSoundCardDialog : public CInfoDialog
{
    TV_RTTI_CLASS(CInfoNoSoundCardDialog, CInfoDialog)
};
} // namespace Tovra
