#include "core/Source/GameObjects/HUD/CComment.h"

#include "core/Source/GameObjects/HUD/CCommentPreset.h"

#include <algorithm>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/Widgets/CLabel.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CComment, 0)

namespace
{
// Main thread only, as every comment.
std::vector<std::weak_ptr<CComment>>& RegisteredComments()
{
    static std::vector<std::weak_ptr<CComment>> comments;
    return comments;
}

uint32_t g_HideAllCount = 0;
std::string g_LastVoice;

// The voice that goes with the comments: one at a time, remembered with its text.
struct SCommentVoice
{
    std::weak_ptr<CSoundInstance> m_Instance;
    std::string m_Text;
    bool m_StopOnLeave = false;
};

SCommentVoice& CurrentVoice()
{
    static SCommentVoice voice;
    return voice;
}
} // namespace

bool CComment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Comment Text Label", &CComment::m_TextLabel)) |
        FieldDescription("Select a Label object to display the comment text.");
    type->AddField(SetFieldFlags(CreateField("", "Comment Type", &CComment::m_CommentType), 0x40));
    return true;
}

void CComment::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    RegisteredComments().push_back(GetSelfAs<CComment>());
}

void CComment::Destroy()
{
    std::vector<std::weak_ptr<CComment>>& comments = RegisteredComments();
    comments.erase(std::remove_if(comments.begin(), comments.end(),
                                  [this](const std::weak_ptr<CComment>& entry) {
                                      std::shared_ptr<CComment> comment = entry.lock();
                                      return !comment || comment.get() == this;
                                  }),
                   comments.end());
    CGameObject::Destroy();
}

void CComment::Update(float frameTime)
{
    CGameObject::Update(frameTime);
    if (!m_Shown)
        return;
    m_RemainingTime -= frameTime;
    if (m_RemainingTime <= 0.0f)
        HideComment();
}

void CComment::LeaveLocation()
{
    CGameObject::LeaveLocation();
    m_Shown = false;
    m_RemainingTime = 0.0f;
    SetAlpha(0.0f);
}

void CComment::SetCommentText(const std::string& text, const std::string& /*preset*/)
{
    if (std::shared_ptr<CLabel> label = m_TextLabel.lock())
        label->SetTextKey(text);
}

void CComment::ShowFor(float seconds)
{
    m_RemainingTime = seconds;
    m_Shown = true;
    SetAlpha(1.0f);
    Show();
}

void CComment::DoHide(bool fade)
{
    if (!m_Shown)
        return;
    m_RemainingTime = 0.0f;
    m_Shown = false;
    if (fade)
        FadeOutWithDefaultTime();
    else
        Hide();
}

void CComment::HideAllComments()
{
    ++g_HideAllCount;
    // A copy: hiding may run content that registers or destroys comments.
    const std::vector<std::weak_ptr<CComment>> comments = RegisteredComments();
    for (const std::weak_ptr<CComment>& entry : comments)
    {
        if (std::shared_ptr<CComment> comment = entry.lock())
        {
            comment->m_Shown = false;
            comment->m_RemainingTime = 0.0f;
            comment->Hide();
        }
    }
}

uint32_t CComment::GetHideAllCount()
{
    return g_HideAllCount;
}

std::shared_ptr<CComment> CComment::FindPanel(const std::string& kind)
{
    for (const std::weak_ptr<CComment>& entry : RegisteredComments())
    {
        std::shared_ptr<CComment> comment = entry.lock();
        if (comment && comment->m_CommentType == kind)
            return comment;
    }
    return nullptr;
}

bool CComment::InvokeComment(const std::string& kind, const std::string& preset, const std::string& text,
                             float seconds, const std::shared_ptr<CHierarchy>& /*hierarchy*/, bool playVoice,
                             bool stopVoiceOnLeave)
{
    std::shared_ptr<CComment> panel = FindPanel(kind);
    if (!panel)
        return false;
    panel->SetCommentText(text, preset);
    panel->ShowFor(seconds);
    if (playVoice)
        PlayVoice(text, stopVoiceOnLeave);
    return true;
}

bool CComment::InvokeMinorComment(const std::string& text, float seconds,
                                  const std::shared_ptr<CHierarchy>& hierarchy, bool playVoice,
                                  bool stopVoiceOnLeave)
{
    if (text.empty())
        return true;
    return InvokeComment("Minor", "Default", text, seconds, hierarchy, playVoice, stopVoiceOnLeave);
}

bool CComment::GetCommentFont(const std::string& kind, const std::string& preset, std::string& font)
{
    std::shared_ptr<CComment> panel = FindPanel(kind);
    std::shared_ptr<CLabel> label = panel ? panel->m_TextLabel.lock() : nullptr;
    if (!label)
        return false;
    std::shared_ptr<CCommentPreset> style = CProject_CommentPresets::FindPreset(preset);
    font = style && !style->GetFontName().empty() ? style->GetFontName() : label->GetFontName();
    return true;
}

void CComment::PlayVoice(const std::string& text, bool stopOnLeave)
{
    if (text.empty())
        return;
    g_LastVoice = text;
    SCommentVoice& current = CurrentVoice();
    std::shared_ptr<CSoundInstance> playing = current.m_Instance.lock();
    if (playing && playing->IsPlaying() && current.m_Text == text)
        return;
    // Voice-overs play through the manager's voice-over path, which follows the voice volume.
    auto* sounds = dynamic_cast<CSoundManager*>(SoundServices().m_SoundManager.get());
    std::shared_ptr<CSoundInstance> voice = sounds ? sounds->PlayVoiceover(text + ".snd", false) : nullptr;
    if (playing && playing->IsPlaying())
        playing->Stop();
    if (voice)
        current = SCommentVoice{voice, text, stopOnLeave};
}

std::shared_ptr<CSoundInstance> CComment::GetCurrentVoice()
{
    return CurrentVoice().m_Instance.lock();
}

const std::string& CComment::GetLastVoice()
{
    return g_LastVoice;
}
} // namespace Tovra
