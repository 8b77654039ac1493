#include "core/Source/Minigames/MatchMany/CMMGhost.h"

#include <algorithm>

#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/RTTI/CClassTypeInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMGhost, 0)

bool CMMGhost::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

CMMGhost::CMMGhost() = default;
CMMGhost::~CMMGhost() = default;

std::shared_ptr<CMatchManyMinigame> CMMGhost::GetMinigame() const
{
    return FindCachedAncestor<CMatchManyMinigame>(*this, m_Minigame);
}

void CMMGhost::StartFlight(const vec2& from, const vec2& to, float duration)
{
    // The board is found while the ghost still stands under it: it flies under its target, outside the board.
    GetMinigame();
    m_Start = from;
    m_Target = to;
    m_Duration = duration;
    m_Elapsed = 0.0f;
    m_Flying = true;
}

void CMMGhost::OnLoad()
{
    CPanel::OnLoad();
    SetAlpha(0.0f);
}

void CMMGhost::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_Flying)
        return;
    m_Elapsed += frameTime;
    // Not "elapsed > duration": a flight time that is no number lands rather than fly for ever.
    if (!(m_Elapsed <= m_Duration))
    {
        m_Elapsed = 0.0f;
        m_Flying = false;
        SetVisible(false);
        if (std::shared_ptr<CMatchManyMinigame> board = GetMinigame())
            board->ReturnGhost(GetSelfAs<CMMGhost>());
        return;
    }
    const float share = m_Duration > 0.0f ? m_Elapsed / m_Duration : 1.0f;
    SetPositionAbsolute(vec2{m_Start.x + (m_Target.x - m_Start.x) * share, m_Start.y + (m_Target.y - m_Start.y) * share});
    SetAlpha(std::clamp(m_Elapsed / kFadeIn, 0.0f, 1.0f));
}
} // namespace Tovra
