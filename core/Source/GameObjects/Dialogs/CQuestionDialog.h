#pragma once
// A dialog that asks: its OK button and Enter accept it, its Cancel button and the back key cancel it. The
// dialogs subsystem adds the button sounds and the swapped buttons of some platforms.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"

namespace Tovra
{
class CQuestionDialog : public CDialog
{
    TV_RTTI_CLASS(CQuestionDialog, CDialog)

public:
    bool ClosesOnEnter() const override { return true; }
    void OnLoad() override;
    virtual void OnCancelClick();
    virtual void OnOKClick();

private:
    reference_ptr<CWidget> m_OKWidget;
    reference_ptr<CWidget> m_CancelWidget;
};
} // namespace Tovra
