#pragma once
// Which content to play, the main game or the bonus chapter, one button each: the choice goes out as the
// trigger "OnSEClick" or "OnCEClick", before the dialog closes as accepted. Its exit widget and the back key
// close it as cancelled without either.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"

namespace Tovra
{
class CPlayGameContentDialog : public CDialog
{
    TV_RTTI_CLASS(CPlayGameContentDialog, CDialog)

public:
    void OnLoad() override;
    virtual void OnSEClick();
    virtual void OnCEClick();

private:
    void Choose(const char* trigger);

    reference_ptr<CWidget> m_SEWidget;
    reference_ptr<CWidget> m_CEWidget;
};
} // namespace Tovra
