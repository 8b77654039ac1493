#pragma once
// The one on-screen panel of point-and-click dialogues. Content places a header label and a fixed set of
// option labels in it; the panel sets their texts, fades them (half a second each way) and opens the labels
// of offered options to input once they are fully shown. A click on an option label chooses that option.
// The panel loaded last is the one chats are shown on.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CChat;
class CChatOption;
class CChatState;
class CLabel;
struct SEventCallInfo;

class CChatPanel : public CPanel
{
    TV_RTTI_CLASS(CChatPanel, CPanel)

public:
    static constexpr float kFadeTime = 0.5f;

    static std::shared_ptr<CChatPanel> GetInstance();

    // Shows the state as the chat's own; false (and nothing shown) when either is empty.
    bool StartChat(const std::shared_ptr<CChat>& chat, const std::shared_ptr<CChatState>& state);
    // Empty closes the panel.
    void ShowState(const std::shared_ptr<CChatState>& state);
    // The player's choice of the offered option at that place; a place past the offered ones does nothing.
    void ChooseOption(size_t index);
    void OnOptionLabelClicked(const SEventCallInfo& info);
    bool GetHeaderLabelFont(std::string& font) const;
    bool GetOptionLabelFonts(std::set<std::string>& fonts) const;

    std::shared_ptr<CChat> GetRunningChat() const { return m_RunningChat.lock(); }
    size_t GetOfferedCount() const { return m_Offered.size(); }

    void OnLoad() override;
    void Update(float frameTime) override;
    void OnFadeInFinished() override;
    void OnFadeOutFinished() override;

private:
    enum ELabelPhase : int32_t
    {
        kNoPhase = 0,
        kLabelsFadingOut = 1,
        kLabelsFadingIn = 2,
    };

    void SetupLabelTexts(const std::shared_ptr<CChatState>& state);
    void FadeOutLabels(float seconds, bool arm);
    void FadeInLabels(float seconds, bool arm);
    void DisableOptionLabels() { SetOptionLabelsNoInput(true); }
    void EnableOptionLabels() { SetOptionLabelsNoInput(false); }
    void SetOptionLabelsNoInput(bool noInput);
    void OnLabelsFadedOut();
    void EndChat();

    reference_ptr<CLabel> m_HeaderLabel;
    std::vector<reference_ptr<CLabel>> m_OptionLabels;

    std::weak_ptr<CChat> m_RunningChat;
    std::weak_ptr<CChatState> m_CurrentState;
    std::vector<std::weak_ptr<CChatOption>> m_Offered;
    float m_LabelFadeLeft = 0.0f;
    int32_t m_LabelPhase = kNoPhase;
    // The panel fades out after an end; a chat started meanwhile brings it back.
    bool m_Closing = false;
    // The state whose show events are being raised: one that starts a chat at itself shows without them.
    const CChatState* m_Showing = nullptr;
};
} // namespace Tovra
