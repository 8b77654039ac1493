#pragma once
// The notices that the bonus chapter or the extras have become available. Showing one marks the active
// profile, so each appears once per player; accepted, it switches to its loading screen once it has faded
// out, so the loading screen never shows under a half-hidden dialog.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"

namespace Tovra
{
class CProject_CutSceneWorkingThread;

class CUnlockedContentDialog : public CQuestionDialog
{
    TV_RTTI_CLASS(CUnlockedContentDialog, CQuestionDialog)

public:
    void Appear(float seconds) override;
    void OnAcceptHook() override { m_Accepted = true; }
    void Hide() override;
    void SetLoadingScreen(const std::shared_ptr<CProject_CutSceneWorkingThread>& node);

protected:
    // Marks the active profile: this notice was shown.
    virtual void MarkShown() {}
    virtual const char* MissingLoadingScreenMessage() const
    {
        return "UnlockedContentDialog can't find CutsceneWorkingThread! Aborting...";
    }

private:
    bool m_Accepted = false;
    reference_ptr<CProject_CutSceneWorkingThread> m_LoadingScreen;
};

class CBonusChapterUnlockedDialog : public CUnlockedContentDialog
{
    TV_RTTI_CLASS(CBonusChapterUnlockedDialog, CUnlockedContentDialog)

protected:
    void MarkShown() override;
    const char* MissingLoadingScreenMessage() const override
    {
        return "BonusChapterUnlockedDialog can't find CutsceneWorkingThread! Aborting...";
    }
};

class CExtrasUnlockedDialog : public CUnlockedContentDialog
{
    TV_RTTI_CLASS(CExtrasUnlockedDialog, CUnlockedContentDialog)

protected:
    void MarkShown() override;
    const char* MissingLoadingScreenMessage() const override
    {
        return "ExtrasUnlockedDialog can't find CutsceneWorkingThread! Aborting...";
    }
};
} // namespace Tovra
