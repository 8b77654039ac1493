#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CLocationSwitcher, 0)
TV_RTTI_IMPLEMENT(CBackSwitcher, 0)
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

bool CLocationSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}
bool CBackSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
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
