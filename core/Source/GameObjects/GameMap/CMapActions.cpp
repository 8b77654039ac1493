/*
 * Lets scripted actions drive the game map: refreshing, showing or hiding it, entering a place,
 * locking places and paths, and marking places as visited. Each action holds weak references or
 * looks the map up, resolves them in DoFireAction and passes the work to the map object.
 * DoFireAction returns true on every path, so a missing target does not show in the result.
 */
#include "core/Source/GameObjects/GameMap/CMapActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRefreshMapAction, 0)
TV_RTTI_IMPLEMENT(CControlMapAction, 0)
TV_RTTI_IMPLEMENT(CForceCurrentMapLocationAction, 0)
TV_RTTI_IMPLEMENT(CLockMapElementsAction, 0)
TV_RTTI_IMPLEMENT(CMarkAsVisitedAction, 0)

bool CRefreshMapAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Map", &CRefreshMapAction::m_Map));
    return true;
}

bool CRefreshMapAction::DoFireAction()
{
    if (std::shared_ptr<CGameMap> map = m_Map.lock())
        map->RefreshMap();
    return true;
}

bool CControlMapAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Control Type", &CControlMapAction::m_ControlType), 0x40));
    type->AddField(CreateField("", "Instant", &CControlMapAction::m_Instant));
    return true;
}

bool CControlMapAction::DoFireAction()
{
    // The map found in the hierarchy is cached weakly; once it is gone, the next firing searches
    // again.
    std::shared_ptr<CGameMap> map = m_FoundMap.lock();
    if (!map)
    {
        map = CGameMap::FindInHierarchy(GetHierarchy());
        m_FoundMap = map;
    }
    if (!map)
        return true;
    // Toggle is settled by the map's current state: a visible map makes show false and so reaches
    // HideMap, a hidden one is shown. A control type other than the three named here does nothing.
    const bool show = m_ControlType == kShow || (m_ControlType == kToggle && !map->IsMapVisible());
    if (show)
        map->ShowMap(m_Instant);
    else if (m_ControlType == kHide || m_ControlType == kToggle)
        map->HideMap(m_Instant);
    return true;
}

bool CForceCurrentMapLocationAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Location", &CForceCurrentMapLocationAction::m_Location));
    return true;
}

bool CForceCurrentMapLocationAction::DoFireAction()
{
    if (std::shared_ptr<CGameMapLocation> location = m_Location.lock())
        location->OnEnterLocation();
    return true;
}

bool CLockMapElementsAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Targets", &CLockMapElementsAction::m_Targets));
    type->AddField(CreateField("", "Lock", &CLockMapElementsAction::m_Lock));
    type->AddField(CreateField("", "Game Map", &CLockMapElementsAction::m_GameMap));
    return true;
}

// Applies the same lock value to places and paths, which have different setters, so each target's
// type is tried in turn. Targets of other types are passed over.
bool CLockMapElementsAction::DoFireAction()
{
    for (const reference_ptr<CHierarchyObject>& target : m_Targets)
    {
        std::shared_ptr<CHierarchyObject> object = target.lock();
        if (std::shared_ptr<CGameMapLocation> location = DynamicCast<CGameMapLocation>(object))
            location->SetLocked(m_Lock);
        else if (std::shared_ptr<CGameMapConnector> connector = DynamicCast<CGameMapConnector>(object))
            connector->SetConnectionLocked(m_Lock);
    }
    return true;
}

bool CMarkAsVisitedAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Targets", &CMarkAsVisitedAction::m_Targets));
    return true;
}

// Targets that are not live places are skipped, and the rest are still handled.
bool CMarkAsVisitedAction::DoFireAction()
{
    for (const reference_ptr<CHierarchyObject>& target : m_Targets)
    {
        std::shared_ptr<CGameMapLocation> location = DynamicCast<CGameMapLocation>(target.lock());
        if (!location)
            continue;
        location->SetVisited(true);
        location->SetReachable(true);
        location->SetRevealed(true);
        location->SetVisible(true);
        // Comes after the setters so that the refresh works from the new flags. The lock is left
        // alone: by the rules in CGameMapLocationBase::RefreshState, a locked place keeps its
        // locked texture even when visited, reachable and revealed.
        location->RefreshState();
    }
    return true;
}
} // namespace Tovra
