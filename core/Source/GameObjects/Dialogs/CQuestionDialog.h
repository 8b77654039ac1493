#pragma once
// A dialog that asks: Enter accepts it, the back key cancels it. The dialogs subsystem adds its OK and
// Cancel widgets; the dialogs below rely only on the accept and cancel paths of CDialog.

#include "core/Source/GameObjects/Dialogs/CDialog.h"

namespace Tovra
{
class CQuestionDialog : public CDialog
{
    TV_RTTI_CLASS(CQuestionDialog, CDialog)

public:
    bool ClosesOnEnter() const override { return true; }
};
} // namespace Tovra
