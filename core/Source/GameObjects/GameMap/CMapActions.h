#pragma once
// The actions content uses on the travel map: refreshing it, showing, hiding or toggling it, making a
// location the current one, locking places and marking them visited. Each does its work at once and
// answers true, so the action list goes on whatever it found.

#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CGameMap;
class CGameMapLocation;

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
class CForceCurrentMapLocationAction : public CActionLogic
{
    TV_RTTI_CLASS(CForceCurrentMapLocationAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CGameMapLocation> m_Location;
};

// Locks or unlocks the listed locations; the map shows it at its next refresh.
class CLockMapElementsAction : public CActionLogic
{
    TV_RTTI_CLASS(CLockMapElementsAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    std::vector<reference_ptr<CHierarchyObject>> m_Targets;
    bool m_Lock = true;
    reference_ptr<CGameMap> m_GameMap;
};

// The listed locations become visited, reachable and revealed, and show it at once.
class CMarkAsVisitedAction : public CActionLogic
{
    TV_RTTI_CLASS(CMarkAsVisitedAction, CActionLogic)

protected:
    bool DoFireAction() override;

private:
    std::vector<reference_ptr<CHierarchyObject>> m_Targets;
};
} // namespace Tovra
