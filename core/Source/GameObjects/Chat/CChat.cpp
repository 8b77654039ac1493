/*
 * Holds the logic of a dialogue: which state follows an option, which events are raised on the
 * way, and which texts need glyphs. Invoke hands the chat and its first state to the panel, which
 * calls back into Show, IsOffered and FollowOption as the player proceeds. A null state is the
 * sign of the end throughout. GatherFontTexts walks the same links without showing anything,
 * pairing the texts it finds with the panel's fonts.
 */
#include "core/Source/GameObjects/Chat/CChat.h"

#include <set>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/GameObjects/Chat/CChatPanel.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChat, 0)
TV_RTTI_IMPLEMENT(CChatState, 0)
TV_RTTI_IMPLEMENT(CChatOption, 0)

namespace
{
constexpr const char* kOnStart = "OnStart";
constexpr const char* kOnEnd = "OnEnd";
constexpr const char* kOnShow = "OnShow";
constexpr const char* kOnFirstShow = "OnFirstShow";

// Registers the field and the trigger under one name, the pair that RaiseChatEvent later looks up
// by that name.
void AddEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddTrigger(CreateTrigger<>(name));
}
} // namespace

void RaiseChatEvent(CHierarchyObject& object, const char* name)
{
    object.FireTrigger(name);
    object.FireActions(name);
}

bool CChat::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Starting State", &CChat::m_StartingState));
    AddEvent(type, kOnStart);
    AddEvent(type, kOnEnd);
    return true;
}

bool CChatState::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Header Text", &CChatState::m_HeaderText));
    type->AddField(CreateField("", "Options", &CChatState::m_Options));
    // Marked read-only because Show is what sets it, as the dialogue runs.
    type->AddField(SetFieldFlags(CreateField("", "Reached", &CChatState::m_Reached), kFieldReadOnly));
    AddEvent(type, kOnShow);
    AddEvent(type, kOnFirstShow);
    return true;
}

bool CChatOption::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The option is one bit of m_BoolFields, not a bool of its own; IsOffered masks the same bit,
    // so a value of 0x20000000 demands all conditions and 0 does not.
    type->AddField(
        CreateFlagField("", "All conditions must be true", &CChatOption::m_BoolFields, kAllConditionsBit)) |
        FieldDescription("Indicates that all of the conditions must be true to fire the action.");
    type->AddField(SetFieldFlags(CreateField("", "Conditions"), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    type->AddField(CreateField("", "Text", &CChatOption::m_Text)) | FieldFlags(kFieldLocalized);
    type->AddField(CreateField("", "Next State", &CChatOption::m_NextState));
    return true;
}

std::shared_ptr<CChatOption> CChatState::GetOption(size_t index) const
{
    return index < m_Options.size() ? m_Options[index].lock() : nullptr;
}

void CChatState::Show()
{
    if (!m_Reached)
    {
        // A first-show handler that leads back to Show finds the flag already set, so the
        // first-show event is not raised twice.
        m_Reached = true;
        RaiseChatEvent(*this, kOnFirstShow);
    }
    RaiseChatEvent(*this, kOnShow);
}

bool CChatOption::IsOffered()
{
    return CheckConditions("Conditions", (m_BoolFields & kAllConditionsBit) != 0);
}

bool CChat::Invoke()
{
    const std::shared_ptr<CChatPanel> panel = CChatPanel::GetInstance();
    if (!panel)
    {
        TV_LOG_ERROR(1, "Can't find ChatPanel instance!");
        return false;
    }
    // The panel shows the state inside this call, so the state's show events and the panel's own
    // start event come before the chat's OnStart below.
    if (!panel->StartChat(GetSelfAs<CChat>(), GetStartingState()))
        return false;
    RaiseChatEvent(*this, kOnStart);
    return true;
}

std::shared_ptr<CChatState> CChat::FollowOption(const std::shared_ptr<CChatOption>& option)
{
    // An option that no longer exists also yields no state, but without OnEnd, which is raised
    // only for an existing option that leads nowhere.
    if (!option)
        return nullptr;
    std::shared_ptr<CChatState> next = option->GetNextState();
    if (!next)
        RaiseChatEvent(*this, kOnEnd);
    return next;
}

void CChat::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    const std::shared_ptr<CChatPanel> panel = CChatPanel::GetInstance();
    if (!panel)
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Can't find ChatPanel instance!");
        return;
    }
    std::string headerFont;
    if (!panel->GetHeaderLabelFont(headerFont))
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Can't GetHeaderLabelFont from ChatPanel!");
        return;
    }
    // A set, so option labels that share a font contribute it once.
    std::set<std::string> optionFonts;
    if (!panel->GetOptionLabelFonts(optionFonts))
    {
        TV_LOG_ERROR(1, "[GatherFontTexts] Can't GetOptionLabelFonts from ChatPanel!");
        return;
    }
    // Dialogues loop back to earlier states: each state is read once.
    std::set<std::string> headerTexts;
    std::set<std::string> optionTexts;
    std::set<const CChatState*> visited;
    // An explicit stack replaces recursion, so a long dialogue does not deepen the call stack. A
    // missing starting state is pushed as null and dropped in the loop.
    std::vector<std::shared_ptr<CChatState>> stack{GetStartingState()};
    while (!stack.empty())
    {
        const std::shared_ptr<CChatState> state = std::move(stack.back());
        stack.pop_back();
        // Drops the nulls pushed for options without a next state, and states seen before: with A
        // leading to B and B back to A, the second A fails to insert and the walk ends.
        if (!state || !visited.insert(state.get()).second)
            continue;
        headerTexts.insert(state->GetHeaderText());
        for (size_t i = 0; i < state->GetOptionCount(); ++i)
        {
            if (const std::shared_ptr<CChatOption> option = state->GetOption(i))
            {
                // Conditions are not asked here, because an option hidden now may be offered later
                // and its text will then need its glyphs.
                optionTexts.insert(option->GetText());
                stack.push_back(option->GetNextState());
            }
        }
    }
    for (const std::string& text : headerTexts)
        collector.emplace_back(headerFont, text);
    // An option's label depends on its place among those offered at the time, so each text is
    // paired with each option font: 3 texts and 2 fonts give 6 entries.
    for (const std::string& text : optionTexts)
    {
        for (const std::string& font : optionFonts)
            collector.emplace_back(font, text);
    }
}
} // namespace Tovra
