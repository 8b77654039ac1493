#pragma once
// A point-and-click dialogue as content writes it: a chat names its first state, a state carries a header
// and its options, an option the conditions that offer it and the state it leads to (none ends the chat).
// The chat panel presents it; these objects only answer where the dialogue goes and raise its events.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CChatOption;

// An event of the dialogue's objects: the connected functions, then the action list of the same name.
void RaiseChatEvent(CHierarchyObject& object, const char* name);

class CChatState : public CHierarchyObject
{
    TV_RTTI_CLASS(CChatState, CHierarchyObject)

public:
    const std::string& GetHeaderText() const { return m_HeaderText; }
    size_t GetOptionCount() const { return m_Options.size(); }
    // The option at that place of "Options"; empty past the end or when it does not resolve.
    std::shared_ptr<CChatOption> GetOption(size_t index) const;
    bool IsReached() const { return m_Reached; }
    // "Reached" and "OnFirstShow" the first time, then "OnShow": the flag is set before the event, so its
    // handlers see the state as reached.
    void Show();

private:
    std::string m_HeaderText;
    std::vector<reference_ptr<CChatOption>> m_Options;
    bool m_Reached = false;
};

class CChatOption : public CHierarchyObject
{
    TV_RTTI_CLASS(CChatOption, CHierarchyObject)

public:
    static constexpr uint32_t kAllConditionsBit = 0x20000000;

    const std::string& GetText() const { return m_Text; }
    std::shared_ptr<CChatState> GetNextState() const { return m_NextState.lock(); }
    // Whether the player is offered the option now: its conditions, all of them or one of them.
    bool IsOffered();

private:
    std::string m_Text;
    reference_ptr<CChatState> m_NextState;
};

class CChat : public CHierarchyObject
{
    TV_RTTI_CLASS(CChat, CHierarchyObject)

public:
    // Starts the dialogue on the chat panel at its starting state; false without a panel or a state.
    bool Invoke();
    std::shared_ptr<CChatState> GetStartingState() const { return m_StartingState.lock(); }
    // The state the chosen option leads to; empty (and "OnEnd" raised) when it ends the dialogue.
    std::shared_ptr<CChatState> FollowOption(const std::shared_ptr<CChatOption>& option);
    // Every header and option text of the states the dialogue can reach, with the panel's fonts.
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;

private:
    reference_ptr<CChatState> m_StartingState;
};
} // namespace Tovra
