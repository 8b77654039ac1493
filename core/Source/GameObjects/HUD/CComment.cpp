#include "core/Source/GameObjects/HUD/CComment.h"

#include <algorithm>
#include <vector>

#include "core/Source/Audio/CSoundInstance.h"
#include "core/Source/Audio/CSoundManager.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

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
std::weak_ptr<CSoundInstance> g_PlayingVoice;
} // namespace

bool CComment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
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

void CComment::HideAllComments()
{
    ++g_HideAllCount;
    // A copy: hiding may run content that registers or destroys comments.
    const std::vector<std::weak_ptr<CComment>> comments = RegisteredComments();
    for (const std::weak_ptr<CComment>& entry : comments)
    {
        if (std::shared_ptr<CComment> comment = entry.lock())
            comment->Hide();
    }
}

uint32_t CComment::GetHideAllCount()
{
    return g_HideAllCount;
}

void CComment::PlayVoice(const std::string& textKey, bool replace)
{
    if (textKey.empty())
        return;
    g_LastVoice = textKey;
    auto* sounds = dynamic_cast<CSoundManager*>(SceneServices().m_SoundManager.get());
    if (sounds == nullptr)
        return;
    if (std::shared_ptr<CSoundInstance> playing = g_PlayingVoice.lock(); playing && replace)
        playing->Stop();
    g_PlayingVoice = sounds->PlayVoiceover(textKey + ".snd", false);
}

const std::string& CComment::GetLastVoice()
{
    return g_LastVoice;
}
} // namespace Tovra
