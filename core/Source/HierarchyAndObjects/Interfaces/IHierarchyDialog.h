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
    // Shows the dialog, with its show effect over the time when it is above 0.
    virtual void BeginShow(float seconds) = 0;
    // Starts hiding the dialog; once hidden (at once for 0) it leaves the stack through RemoveDialog.
    virtual void BeginHide(float seconds) = 0;
    // While the dialog fades or runs its show or hide effect it is passed over when dialogs are closed.
    virtual bool IsTransitioning() const = 0;
    // Ends a running fade or effect at once, at its end state.
    virtual void FinishTransition() = 0;
    // Ends a hide that takes no time (none was given, or its effect cannot run) once its result has been
    // reported; nothing for any other.
    virtual void EndInstantHide() = 0;
    // The dialog's own part of being closed with its result: cancelled or accepted.
    virtual void OnCancelled() = 0;
    virtual void OnAccepted() = 0;
};
} // namespace Tovra
