#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"

#include "Include/RTTI/ClassFieldImpl.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLocationSwitcher, 0)
TV_RTTI_IMPLEMENT(CBackSwitcher, 0)
TV_RTTI_IMPLEMENT(CFullscreenZoomSwitcher, 0)
TV_RTTI_IMPLEMENT(CExitGameSwitcher, 0)
TV_RTTI_IMPLEMENT(CForceNewGameSwitcher, 0)

CLocationSwitcher::CLocationSwitcher()
{
    m_TapShowsContextFirst = 1;
    m_BoolFields |= kLocationSwitchBit;
}

CBackSwitcher::CBackSwitcher()
{
    m_TapShowsContextFirst = 1;
    m_BoolFields |= CLocationSwitcher::kLocationSwitchBit;
    m_Back = true;
}

CFullscreenZoomSwitcher::CFullscreenZoomSwitcher()
{
    m_BoolFields &= ~kNoGlimmerAfterVisitBit;
}

void CFullscreenZoomSwitcher::DoSwitchTarget()
{
    CLocationSwitcher::DoSwitchTarget();
    if ((m_BoolFields & kNoGlimmerAfterVisitBit) != 0)
        EnableGlimmering(false);
}

bool CLocationSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CBackSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CFullscreenZoomSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateFlagField("", "Turn off glimmering after visit", &CFullscreenZoomSwitcher::m_BoolFields,
                                   kNoGlimmerAfterVisitBit));
    return true;
}
bool CExitGameSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CForceNewGameSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
} // namespace Tovra
