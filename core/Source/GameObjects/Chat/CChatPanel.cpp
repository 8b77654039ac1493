/*
 * Presents a running chat by setting, fading and opening its labels. ShowState is the centre: it
 * opens a hidden panel, swaps the texts of a visible one, or closes it when given no state. A swap
 * takes two timed label phases counted down in Update, first out with the old texts, then in with
 * the new. m_Offered links labels to options by position, so the label at a given index always
 * stands for the option at that index. A click runs from the label through ChooseOption to the
 * chat, whose answer returns to ShowState.
 */
#include "core/Source/GameObjects/Chat/CChatPanel.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/GameObjects/Chat/CChat.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChatPanel, 0)

namespace
{
constexpr const char* kOnStartChat = "OnStartChat";
constexpr const char* kOnEndChat = "OnEndChat";
constexpr const char* kOptionClicked = "OnOptionLabelClicked";

// The weak pointer does not keep the panel alive: once the panel is destroyed, GetInstance returns
// null and chats fail to start.
std::weak_ptr<CChatPanel>& Instance()
{
    static std::weak_ptr<CChatPanel> instance;
    return instance;
}
} // namespace

bool CChatPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Header Label", &CChatPanel::m_HeaderLabel));
    type->AddField(CreateField("", "Option Labels", &CChatPanel::m_OptionLabels));
    for (const char* list : {kOnStartChat, kOnEndChat})
    {
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
        type->AddTrigger(CreateTrigger<>(list));
    }
    type->AddFunction(CreateFunction(kOptionClicked, &CChatPanel::OnOptionLabelClicked));
    return true;
}

std::shared_ptr<CChatPanel> CChatPanel::GetInstance()
{
    return Instance().lock();
}

void CChatPanel::OnLoad()
{
    CPanel::OnLoad();
    if (m_pHierarchy == nullptr || !m_pHierarchy->GetCreationFlag1())
    {
        for (const reference_ptr<CLabel>& entry : m_OptionLabels)
        {
            if (const std::shared_ptr<CLabel> label = entry.lock())
            {
                label->ConnectUniqueTriggerTo("OnClick", this, kOptionClicked);
                // Labels start closed to input and are opened by EnableOptionLabels once a fade-in
                // has ended.
                label->SetNoInput(true);
                label->SetVisible(false);
                label->SetAlpha(0.0f);
            }
        }
        if (const std::shared_ptr<CLabel> header = m_HeaderLabel.lock())
        {
            header->SetVisible(false);
            header->SetAlpha(0.0f);
        }
    }
    // Starting hidden sends the first ShowState down the branch that fades the whole panel in.
    SetVisible(false);
    SetAlpha(0.0f);
    Instance() = GetSelfAs<CChatPanel>();
}

bool CChatPanel::StartChat(const std::shared_ptr<CChat>& chat, const std::shared_ptr<CChatState>& state)
{
    if (!chat || !state)
        return false;
    // Set before ShowState, because a closing fade cut short there must find a running chat in
    // OnFadeOutFinished, or it would clear the texts.
    m_RunningChat = chat;
    ShowState(state);
    RaiseChatEvent(*this, kOnStartChat);
    return true;
}

void CChatPanel::ShowState(const std::shared_ptr<CChatState>& state)
{
    // A state whose show events start a chat at that same state would show itself for ever.
    if (state && state.get() != m_Showing)
    {
        // Show events may start another chat and re-enter this method; putting the outer value
        // back keeps the guard in force for the state still raising its events.
        const CChatState* outer = m_Showing;
        m_Showing = state.get();
        state->Show();
        m_Showing = outer;
    }
    if (!state)
    {
        if (IsVisibleLocal())
        {
            DisableOptionLabels();
            // Not armed: the labels leave together with the panel, and no new texts are to follow.
            FadeOutLabels(kFadeTime, false);
            m_Closing = true;
            FadeOut(kFadeTime);
        }
    }
    else if (!IsVisibleLocal() || m_Closing)
    {
        // Fading in ends the closing fade at once; its end leaves the new texts alone since a chat runs.
        m_Closing = false;
        // Texts come first, since this call fills m_Offered and FadeInLabels walks that list.
        SetupLabelTexts(state);
        FadeInLabels(kFadeTime, true);
        FadeIn(kFadeTime);
    }
    else
    {
        // The old texts stay until the labels have faded out; OnLabelsFadedOut then sets the new
        // ones. With 0.5 seconds each way, the new options open to input about a second after the
        // choice.
        DisableOptionLabels();
        FadeOutLabels(kFadeTime, true);
    }
    // OnLabelsFadedOut reads this when the fade ends, so if another state is shown during the
    // fade, the later one gets its texts set.
    m_CurrentState = state;
}

void CChatPanel::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (m_LabelPhase == kNoPhase)
        return;
    // With 0.5 seconds to go and frames of 0.2, the remainder runs 0.3, 0.1, -0.1, and the phase
    // ends on the third frame.
    m_LabelFadeLeft -= frameTime;
    if (m_LabelFadeLeft > 0.0f)
        return;
    const int32_t ended = m_LabelPhase;
    // Cleared before the handlers run, because OnLabelsFadedOut arms the fade-in phase; clearing
    // afterwards would wipe it and the options would stay closed.
    m_LabelPhase = kNoPhase;
    if (ended == kLabelsFadingIn)
        EnableOptionLabels();
    else
        OnLabelsFadedOut();
}

void CChatPanel::OnLabelsFadedOut()
{
    SetupLabelTexts(m_CurrentState.lock());
    FadeInLabels(kFadeTime, true);
}

void CChatPanel::FadeOutLabels(float seconds, bool arm)
{
    // Only labels that carry an offered option take part. Going from 3 options to 2, three labels
    // fade out under the old list and two fade in under the new one.
    for (size_t i = 0; i < m_Offered.size() && i < m_OptionLabels.size(); ++i)
    {
        if (const std::shared_ptr<CLabel> label = m_OptionLabels[i].lock())
            label->FadeOut(seconds);
    }
    if (const std::shared_ptr<CLabel> header = m_HeaderLabel.lock())
        header->FadeOut(seconds);
    if (arm)
    {
        m_LabelPhase = kLabelsFadingOut;
        m_LabelFadeLeft = seconds;
    }
}

void CChatPanel::FadeInLabels(float seconds, bool arm)
{
    for (size_t i = 0; i < m_Offered.size() && i < m_OptionLabels.size(); ++i)
    {
        if (const std::shared_ptr<CLabel> label = m_OptionLabels[i].lock())
            label->FadeIn(seconds);
    }
    if (const std::shared_ptr<CLabel> header = m_HeaderLabel.lock())
        header->FadeIn(seconds);
    if (arm)
    {
        m_LabelPhase = kLabelsFadingIn;
        m_LabelFadeLeft = seconds;
    }
}

void CChatPanel::SetOptionLabelsNoInput(bool noInput)
{
    for (size_t i = 0; i < m_Offered.size() && i < m_OptionLabels.size(); ++i)
    {
        if (const std::shared_ptr<CLabel> label = m_OptionLabels[i].lock())
            label->SetNoInput(noInput);
    }
}

void CChatPanel::OnFadeInFinished()
{
    EnableOptionLabels();
}

void CChatPanel::OnFadeOutFinished()
{
    m_Closing = false;
    // With no chat left, a null state empties the labels and m_Offered, so ChooseOption finds
    // nothing to choose.
    if (!m_RunningChat.lock())
        SetupLabelTexts(nullptr);
}

void CChatPanel::SetupLabelTexts(const std::shared_ptr<CChatState>& state)
{
    if (const std::shared_ptr<CLabel> header = m_HeaderLabel.lock())
        header->SetTextKey(state ? state->GetHeaderText() : std::string());
    std::vector<std::shared_ptr<CChatOption>> offered;
    for (size_t i = 0; state && i < state->GetOptionCount(); ++i)
    {
        const std::shared_ptr<CChatOption> option = state->GetOption(i);
        // Conditions are evaluated here and the result is kept until the next setup. If the second
        // of options A, B and C is refused, A and C take places 0 and 1, and a click on label 1
        // chooses C.
        if (option && option->IsOffered())
            offered.push_back(option);
    }
    if (offered.size() > m_OptionLabels.size())
    {
        TV_LOG_WARNING(1, "To many options! Found %d to show but only %d labels specified! Ignoring last ones.",
                       static_cast<int>(offered.size()), static_cast<int>(m_OptionLabels.size()));
        // Keeps m_Offered no longer than the labels: 5 offered options on 4 labels lose the fifth.
        offered.resize(m_OptionLabels.size());
    }
    for (size_t i = 0; i < m_OptionLabels.size(); ++i)
    {
        if (const std::shared_ptr<CLabel> label = m_OptionLabels[i].lock())
            label->SetTextKey(i < offered.size() ? offered[i]->GetText() : std::string());
    }
    m_Offered.assign(offered.begin(), offered.end());
}

void CChatPanel::OnOptionLabelClicked(const SEventCallInfo& info)
{
    for (size_t i = 0; i < m_OptionLabels.size(); ++i)
    {
        const std::shared_ptr<CLabel> label = m_OptionLabels[i].lock();
        // The null test keeps an unresolved label from matching an event that has no sender.
        if (label && label == info.m_Sender)
        {
            ChooseOption(i);
            return;
        }
    }
}

void CChatPanel::ChooseOption(size_t index)
{
    if (index >= m_Offered.size())
        return;
    // The local shared pointer keeps the chat alive while FollowOption raises events whose
    // handlers might release it.
    const std::shared_ptr<CChat> chat = m_RunningChat.lock();
    if (!chat)
    {
        // The dialogue was destroyed under the panel: nothing can follow, so it ends here.
        ShowState(nullptr);
        EndChat();
        return;
    }
    // An option destroyed since the setup locks to null, FollowOption returns no state, and the
    // dialogue ends below.
    const std::shared_ptr<CChatState> next = chat->FollowOption(m_Offered[index].lock());
    ShowState(next);
    if (!next)
        EndChat();
}

void CChatPanel::EndChat()
{
    // Released before the event, so that a handler starting a new chat is not undone by this
    // reset.
    m_RunningChat.reset();
    RaiseChatEvent(*this, kOnEndChat);
}

bool CChatPanel::GetHeaderLabelFont(std::string& font) const
{
    const std::shared_ptr<CLabel> header = m_HeaderLabel.lock();
    if (!header)
        return false;
    font = header->GetFontName();
    return true;
}

bool CChatPanel::GetOptionLabelFonts(std::set<std::string>& fonts) const
{
    // Stays false when no option label resolves, which GatherFontTexts of the chat treats as a
    // failure.
    bool any = false;
    for (const reference_ptr<CLabel>& entry : m_OptionLabels)
    {
        if (const std::shared_ptr<CLabel> label = entry.lock())
        {
            fonts.insert(label->GetFontName());
            any = true;
        }
    }
    return any;
}
} // namespace Tovra
