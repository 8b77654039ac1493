#pragma once
// A character's comment: a speech panel that shows a text for a few seconds, optionally with a recorded
// voice. Content places panels in the HUD, each with a kind ("Comment Type"); code and actions ask for a
// comment of a kind, a text and a style preset. Every panel that loads is in one registry, and a click or an
// item use hides them all. One voice plays for the comments at a time.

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
    // The gesture kinds the panel hears while it hides on gestures, and the one it lets pass.
    static constexpr int32_t kFirstTouchGesture = 5;
    static constexpr int32_t kFlickGesture = 6;

    void OnLoad() override;
    void Destroy() override;
    void Update(float frameTime) override;
    void LeaveLocation() override;
    void FastForward() override;
    bool IsAnimating(float& remaining) override;
    void AddChild(CHierarchyObject* child) override;
    void RemChild(uint32_t index) override;
    // While the panel hides on gestures it listens to the input: any gesture but a flick hides it.
    void OnGestureNotification(const SGestureEventInfo& gesture);
    void OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnInputGestureRecognized(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    // A comment never glimmers.
    bool CanGlimmer() const override { return false; }

    // Puts the text (a dictionary entry name) on the text label in the preset's style; does not show it.
    virtual void SetCommentText(const std::string& text, const std::string& preset);
    virtual void SetText(const std::string& text) { SetCommentText(text, "Default"); }
    // Shows the panel for that many seconds; 0 or less (or no number) hides it at the next update.
    virtual void ShowFor(float seconds);
    // Only a shown panel hides: with fade over its default fade time, else at once.
    virtual void DoHide(bool fade);
    virtual void HideComment() { DoHide(true); }
    virtual const std::string& GetCommentType() const { return m_CommentType; }
    bool IsShown() const { return m_Shown; }
    float GetRemainingTime() const { return m_RemainingTime; }
    std::shared_ptr<CLabel> GetTextLabel() const;

    // ---- The registry
    // Hides every registered comment that is alive, in registry order.
    static void HideAllComments();
    // How many times the comments were hidden since start (the game objects' tests ask).
    static uint32_t GetHideAllCount();
    static size_t GetRegisteredCount();
    // The first live panel of that kind shows the text for that many seconds, with its voice when asked;
    // false, silently, when no panel of that kind exists.
    static bool InvokeComment(const std::string& kind, const std::string& preset, const std::string& text,
                              float seconds, const std::shared_ptr<CHierarchy>& hierarchy, bool playVoice,
                              bool voiceFlag);
    // A "Minor" comment in the "Default" style; an empty text shows nothing.
    static bool InvokeMinorComment(const std::string& text, float seconds,
                                   const std::shared_ptr<CHierarchy>& hierarchy, bool playVoice, bool voiceFlag);
    // The font the first live panel of that kind writes in with the preset; false without such a panel or label.
    static bool GetCommentFont(const std::string& kind, const std::string& preset, std::string& font);
    static bool GetCommentFontName(const std::string& kind, const std::string& preset, std::string& font)
    {
        return GetCommentFont(kind, preset, font);
    }
    static bool GetMinorCommentFont(std::string& font) { return GetCommentFont("Minor", "Default", font); }

    // ---- The voice
    // Plays "<text>.snd" as the comment voice, replacing the voice that plays; the same text while it plays
    // is not restarted; nothing while voices are not allowed or voice-overs are off.
    static void PlayVoice(const std::string& text, bool flag);
    // Force ends the voice (faded first when asked), else stops it.
    static void StopVoice(bool force, bool fade);
    static void SetVoicesAllowed(bool allowed);
    static void SetVoiceoversEnabled(bool enabled);
    static bool AreVoicesAllowed();
    static bool AreVoiceoversEnabled();
    static const std::string& GetLastVoice();
    // The voice the comments play now; empty when none played or it was released.
    static std::shared_ptr<CSoundInstance> GetCurrentVoice();

private:
    static std::shared_ptr<CComment> FindPanel(const std::string& kind);
    void ListenToGestures(bool listen);

    reference_ptr<CLabel> m_TextLabel;
    std::string m_CommentType = "Minor";
    reference_ptr<CHierarchyObject> m_Background;
    bool m_HideOnGesture = false;
    color m_DefaultFontColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::string m_DefaultFont;
    bool m_FirstLoad = true;
    float m_BackgroundSizeAdd = 0.0f;
    float m_RemainingTime = 0.0f;
    bool m_Shown = false;
    bool m_Listening = false;
};
} // namespace Tovra
