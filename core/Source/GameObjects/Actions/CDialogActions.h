#pragma once
// Content's words with dialogs from any action list: show a dialog it names, close one with the accept or the
// cancel result (and every dialog above it), open the project's in-game menu.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CDialog;

class CShowDialogAction : public CActionLogic
{
    TV_RTTI_CLASS(CShowDialogAction, CActionLogic)

public:
    void SetDialog(const std::shared_ptr<CDialog>& dialog);

protected:
    // Shows the dialog over the action's hierarchy (the project's active one) over the stock time; false
    // only when the reference resolves to nothing.
    bool DoFireAction() override;

private:
    reference_ptr<CDialog> m_Dialog;
};

class CHideDialogAction : public CActionLogic
{
    TV_RTTI_CLASS(CHideDialogAction, CActionLogic)

public:
    void SetDialog(const std::shared_ptr<CDialog>& dialog, bool cancel);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CDialog> m_Dialog;
    bool m_Cancel = false;
};

// Opens the in-game menu at once, without a fade.
class CShowInGameMenuAction : public CActionLogic
{
    TV_RTTI_CLASS(CShowInGameMenuAction, CActionLogic)

protected:
    bool DoFireAction() override;
};
} // namespace Tovra
