#pragma once
// The actions content uses on the travel map: refreshing it and showing, hiding or toggling it.

#include <memory>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CGameMap;

class CRefreshMapAction : public CActionLogic
{
    TV_RTTI_CLASS(CRefreshMapAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGameMap> m_Map;
};

class CControlMapAction : public CActionLogic
{
    TV_RTTI_CLASS(CControlMapAction, CActionLogic)

public:
    enum EControl : int32_t
    {
        kShow = 0,
        kHide = 1,
        kToggle = 2,
    };

protected:
    bool DoFireAction() override;

private:
    int32_t m_ControlType = kToggle;
    bool m_Instant = false;
    // The map found last time; the hierarchy is searched only when it is gone.
    std::weak_ptr<CGameMap> m_FoundMap;
};
} // namespace Tovra
