/*
 * Ties two kinds of label to something beyond their text. Showing a subtitle turns its text key
 * into a sound name, keeps that name in one string shared by all subtitles, and passes it to the
 * sound manager. The description label measures itself after its base has loaded, from hooks given
 * as fields or through SetHooks.
 */
#include "core/Source/GameObjects/Text/CSubtitle.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSubtitle, 0)
TV_RTTI_IMPLEMENT(CMinigameDescriptionLabel, 0)

namespace
{
std::string& LastSubtitleSound()
{
    static std::string name;
    return name;
}
} // namespace

bool CSubtitle::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CSubtitle::Show()
{
    CLabel::Show();
    const std::string& key = GetText();
    // Without a text the last requested name stays as it was.
    if (key.empty())
        return;
    // Stored before the manager is looked up, so the name is known even with no sound manager. The
    // key "intro" gives "intro.snd".
    LastSubtitleSound() = key + ".snd";
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(LastSubtitleSound(), false);
}

const std::string& CSubtitle::GetLastRequestedSound()
{
    return LastSubtitleSound();
}

bool CMinigameDescriptionLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Resize Hook A", &CMinigameDescriptionLabel::m_HookA));
    type->AddField(CreateField("", "Resize Hook B", &CMinigameDescriptionLabel::m_HookB));
    return true;
}

void CMinigameDescriptionLabel::SetHooks(const std::shared_ptr<CHierarchyObject2D>& a,
                                         const std::shared_ptr<CHierarchyObject2D>& b)
{
    m_HookA = reference_ptr<CHierarchyObject2D>(a);
    m_HookB = reference_ptr<CHierarchyObject2D>(b);
}

void CMinigameDescriptionLabel::OnLoad()
{
    CLabel::OnLoad();
    std::shared_ptr<CHierarchyObject2D> hookA = m_HookA.lock();
    std::shared_ptr<CHierarchyObject2D> hookB = m_HookB.lock();
    auto* parent = dynamic_cast<CHierarchyObject2D*>(GetParentPtr());
    if (!hookA || !hookB || parent == nullptr)
        return;
    const vec2 a = parent->WorldToLocal(hookA->GetPositionAbsolute(), false);
    const vec2 b = parent->WorldToLocal(hookB->GetPositionAbsolute(), false);
    // The hooks may stand in either order, and the fraction is dropped: x values of 100 and 420.7
    // give a width of 320.
    const float span = std::trunc(std::fabs(b.x - a.x));
    if (span == GetWidth())
        return;
    SetWidth(span);
    SetPosition(vec2{a.x + GetPivot().x, GetPosition().y});
}
} // namespace Tovra
