#pragma once
// A dialog shown over a hierarchy. Showing and hiding go through the hierarchy's dialog stack; when its
// disappearance ends the dialog hides itself and leaves the stack. A dialog of the project's dialogs
// hierarchies is moved into the scene it is shown over (so that it is drawn, updated and clicked there) and
// back home when it has hidden. The dialogs subsystem adds flying and fading and the question and options
// dialogs behind these operations.

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyDialog.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CDialog : public CWidget, public IHierarchyDialog
{
    TV_RTTI_CLASS(CDialog, CWidget)

public:
    std::shared_ptr<CDialog> GetDialog() override { return GetSelfAs<CDialog>(); }
    std::shared_ptr<CWidget> GetDialogWidget() override { return GetSelfAs<CWidget>(); }
    IHierarchyDialog* AsHierarchyDialog() override { return this; }
    // Shows the dialog, over the time when it is above 0.
    void Appear(float seconds) override;
    // Starts hiding the dialog ("OnDialogHide"); after the time (at once for 0) Hide runs, which raises
    // "OnDialogHiden" with the dialog as sender.
    void Disappear(float seconds) override;
    bool IsHiding() const override { return m_Hiding; }
    // Marks the dialog as on its way out before its result is reported, so that an action run by the result
    // cannot close it a second time.
    void MarkHiding() override { m_Hiding = true; }
    // Hides the dialog and takes it off its hierarchy's stack.
    void Hide() override;
    void OnCancelHook() override {}
    void OnAcceptHook() override {}

    // Puts the dialog on the hierarchy's stack and shows it over the fade time.
    void ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds);
    // Closes the dialog over the fade time; the reason is 0 for Enter, 1 for Escape and back.
    virtual void HideDialog(int32_t reason, float seconds);
    // Whether the back key (Escape) and Enter close the dialog.
    virtual bool ClosesOnBack() const { return true; }
    virtual bool ClosesOnEnter() const { return false; }
    // A dialog on its way out takes no further key.
    bool IsBusy() const { return m_Hiding; }
    bool IsPermanentDialog() const { return m_PermanentDialog; }

    void Update(float frameTime) override;

protected:
    bool m_PermanentDialog = false;
    // The hierarchy whose stack shows the dialog, while it is shown.
    std::weak_ptr<CHierarchy> m_ShownOn;
    // The hierarchy the dialog lives in, while it is moved into another one to be shown there.
    std::weak_ptr<CHierarchy> m_HomeHierarchy;
    bool m_Hiding = false;
    float m_HideTimeLeft = 0.0f;
};
} // namespace Tovra
