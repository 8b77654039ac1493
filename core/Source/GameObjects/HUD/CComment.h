#pragma once
// A character's comment: a speech panel that shows a text for a few seconds, optionally with a recorded
// voice. Content places panels in the HUD, each with a kind ("Comment Type"); code and actions ask for a
// comment of a kind. Every panel on screen registers itself, and a click or an item use hides them all.
// Style presets and gesture hiding come with the HUD subsystem.

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CHierarchy;
class CLabel;
class CSoundInstance;

class CComment : public CGameObject
{
    TV_RTTI_CLASS(CComment, CGameObject)

public:
    void OnCreate(bool loading) override;
    void Destroy() override;
    void Update(float frameTime) override;
    void LeaveLocation() override;
    // A comment never glimmers.
    bool CanGlimmer() const override { return false; }

    // Puts the text (a dictionary entry name) on the text label; does not show the panel.
    virtual void SetCommentText(const std::string& text, const std::string& preset);
    // Shows the panel for that many seconds; 0 or less hides it at the next update.
    virtual void ShowFor(float seconds);
    // Only a shown panel hides: with fade over its default fade time, else at once.
    virtual void DoHide(bool fade);
    void HideComment() { DoHide(true); }
    const std::string& GetCommentType() const { return m_CommentType; }
    bool IsShown() const { return m_Shown; }

    // Hides every registered comment that is alive.
    static void HideAllComments();
    // How many times the comments were hidden since start (the game objects' tests ask).
    static uint32_t GetHideAllCount();
    // The first live panel of that kind shows the text for that many seconds, with its voice when asked;
    // false, silently, when no panel of that kind exists.
    static bool InvokeComment(const std::string& kind, const std::string& preset, const std::string& text,
                              float seconds, const std::shared_ptr<CHierarchy>& hierarchy, bool playVoice,
                              bool stopVoiceOnLeave);
    // A "Minor" comment in the "Default" style; an empty text shows nothing.
    static bool InvokeMinorComment(const std::string& text, float seconds,
                                   const std::shared_ptr<CHierarchy>& hierarchy, bool playVoice,
                                   bool stopVoiceOnLeave);
    // The font the first live panel of that kind would write in; false without such a panel or its label.
    static bool GetCommentFont(const std::string& kind, const std::string& preset, std::string& font);
    // Plays "<text>.snd" as the comment voice, replacing the voice that plays; the same text while it
    // plays is not restarted. The last text asked stays readable for the tests.
    static void PlayVoice(const std::string& text, bool stopOnLeave);
    static const std::string& GetLastVoice();
    // The voice the comments play now; empty when none played or it was released.
    static std::shared_ptr<CSoundInstance> GetCurrentVoice();

private:
    static std::shared_ptr<CComment> FindPanel(const std::string& kind);

    reference_ptr<CLabel> m_TextLabel;
    std::string m_CommentType = "Minor";
    float m_RemainingTime = 0.0f;
    bool m_Shown = false;
};
} // namespace Tovra
