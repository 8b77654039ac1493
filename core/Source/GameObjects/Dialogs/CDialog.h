#pragma once
// A dialog shown over a hierarchy. Showing and hiding go through the hierarchy's dialog stack; when its
// disappearance ends the dialog hides itself and leaves the stack. The dialogs subsystem adds flying and
// fading and the question and options dialogs behind these operations.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CDialog : public CWidget
{
    TV_RTTI_CLASS(CDialog, CWidget)

public:
    // Shows the dialog, over the time when it is above 0.
    virtual void Appear(float seconds);
    // Starts hiding the dialog; after the time (at once for 0) Hide runs.
    virtual void Disappear(float seconds);
    virtual bool IsHiding() const { return m_Hiding; }
    // Hides the dialog and takes it off its hierarchy's stack.
    void Hide() override;
    virtual void OnCancelHook() {}
    virtual void OnAcceptHook() {}

    void Update(float frameTime) override;

protected:
    bool m_Hiding = false;
    float m_HideTimeLeft = 0.0f;
};
} // namespace Tovra
