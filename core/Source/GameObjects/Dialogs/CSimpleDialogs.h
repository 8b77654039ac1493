#pragma once
// Dialogs that content and code find by class name and that add little or nothing to a dialog: what they
// show and how they close is content.

#include "core/Source/GameObjects/Dialogs/CDialog.h"

namespace Tovra
{
// A dialog whose only setting is whether the game holds still behind it.
class CCollectibleDialog : public CDialog
{
    TV_RTTI_CLASS(CCollectibleDialog, CDialog)

public:
    bool PausesGame() const override { return m_PausingGame; }

private:
    bool m_PausingGame = false;
};

class CMoreInfoDialog : public CDialog
{
    TV_RTTI_CLASS(CMoreInfoDialog, CDialog)
};

// What the in-game menu's help button shows.
class CHelpDialog : public CDialog
{
    TV_RTTI_CLASS(CHelpDialog, CDialog)
};

class CExtrasDialog : public CDialog
{
    TV_RTTI_CLASS(CExtrasDialog, CDialog)
};
} // namespace Tovra
