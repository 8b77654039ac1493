#pragma once
// The notices that the bonus chapter or the extras have become available. Showing one marks the active
// profile, so each appears once per player; accepted, it hands the project its loading screen once it has
// faded out, so the loading screen never shows under a half-hidden dialog.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"

namespace Tovra
{
class CProject_CutSceneWorkingThread;

// What both notices do; each registers as a question dialog of its own, with the same fields.
class CUnlockedContentDialog : public CQuestionDialog
{
public:
    // Always over the stock time, whatever the caller asks.
    void ShowDialog(const std::shared_ptr<CHierarchy>& hierarchy, float seconds) override;
    void OnAccepted() override;
    void Hide() override;
    void SetLoadingScreen(const std::shared_ptr<CProject_CutSceneWorkingThread>& node);
    bool IsAccepted() const { return m_Accepted; }

protected:
    static bool RegisterNoticeMembers(const std::shared_ptr<CClassTypeInfo>& type);
    // Marks the active profile: this notice was shown.
    virtual void MarkShown() = 0;
    virtual const char* MissingLoadingScreenMessage() const = 0;

private:
    // Hands the loading screen to the project once, for the accept that is pending.
    void SwitchIfAccepted();

    bool m_Accepted = false;
    reference_ptr<CProject_CutSceneWorkingThread> m_LoadingScreen;
};

class CBonusChapterUnlockedDialog : public CUnlockedContentDialog
{
    TV_RTTI_CLASS(CBonusChapterUnlockedDialog, CQuestionDialog)

protected:
    void MarkShown() override;
    const char* MissingLoadingScreenMessage() const override
    {
        return "BonusChapterUnlockedDialog can't find CutsceneWorkingThread! Aborting...";
    }
};

class CExtrasUnlockedDialog : public CUnlockedContentDialog
{
    TV_RTTI_CLASS(CExtrasUnlockedDialog, CQuestionDialog)

protected:
    void MarkShown() override;
    const char* MissingLoadingScreenMessage() const override
    {
        return "ExtrasUnlockedDialog can't find CutsceneWorkingThread! Aborting...";
    }
};
} // namespace Tovra
