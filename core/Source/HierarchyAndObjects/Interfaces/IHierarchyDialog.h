#pragma once
// What a hierarchy's dialog stack asks of the dialogs it shows (CHierarchyLocations.cpp). The game's dialog
// class implements it; the stack hands its dialogs back as that class.

#include <memory>

namespace Tovra
{
class CDialog;
class CWidget;

class IHierarchyDialog
{
public:
    virtual ~IHierarchyDialog() = default;
    // The dialog as the game knows it, and as the widget the stack's hit test starts from.
    virtual std::shared_ptr<CDialog> GetDialog() = 0;
    virtual std::shared_ptr<CWidget> GetDialogWidget() = 0;
    // Shows the dialog, over the time when it is above 0.
    virtual void Appear(float seconds) = 0;
    // Starts hiding the dialog; once hidden (at once for 0) it leaves the stack through RemoveDialog.
    virtual void Disappear(float seconds) = 0;
    virtual bool IsHiding() const = 0;
    // Marks the dialog as on its way out before its result is reported, so that what the result runs
    // cannot close it a second time.
    virtual void MarkHiding() = 0;
    // The dialog's own part of being closed with its result: cancelled or accepted.
    virtual void OnCancelHook() = 0;
    virtual void OnAcceptHook() = 0;
};
} // namespace Tovra
