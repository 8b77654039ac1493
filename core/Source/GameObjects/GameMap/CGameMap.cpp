#include "core/Source/GameObjects/GameMap/CGameMap.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGameMap, 0)
TV_RTTI_IMPLEMENT(CProgressControler, 0)
TV_RTTI_IMPLEMENT(CGameMapLocationBase, 4)
TV_RTTI_IMPLEMENT(CGameMapLocation, 0)
TV_RTTI_IMPLEMENT(CGameMapMacroLocation, 0)
TV_RTTI_IMPLEMENT(CGameMapConnector, 0)

namespace
{
float g_HintPerFrame = 1.0f;
constexpr float kLeastHintPerFrame = 0.05f;
constexpr float kMostHintPerFrame = 30.0f;
// "Map Click Action Type" that fires the place's own "OnLocationClicked".
constexpr int32_t kClickFiresPlaceEvent = 1;

void AddMapEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom));
}
} // namespace

void CGameMap::SetHintPerFrame(float perFrame)
{
    // A NaN stays out: it would stop the map's stepping for good.
    g_HintPerFrame = perFrame == perFrame ? std::clamp(perFrame, kLeastHintPerFrame, kMostHintPerFrame)
                                          : kLeastHintPerFrame;
}

float CGameMap::GetHintPerFrame()
{
    return g_HintPerFrame;
}

bool CProgressControler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Active", &CProgressControler::m_Active));
    return true;
}

bool CGameMap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Map Click Action Type", &CGameMap::m_MapClickActionType), 0x40));
    type->AddField(CreateField("", "Progress Controler", &CGameMap::m_ProgressControler));
    type->AddField(CreateField("", "Progress target", &CGameMap::m_ProgressTarget));
    type->AddField(SetFieldFlags(CreateField("", "Last Visited", &CGameMap::m_LastVisited), 1));
    type->AddField(SetFieldFlags(CreateField("", "Map Visible", &CGameMap::m_MapVisible), 1));
    type->AddField(CreateField("", "Auto Show Connections", &CGameMap::m_AutoShowConnections));
    for (const char* event : {"Show End Action", "Hide End Action", "Show Start Action", "Hide Start Action"})
        AddMapEvent(type, event);
    type->AddFunction(CreateFunction("SetHintPerFrame", &CGameMap::SetHintPerFrame, kFunctionTextCallable));
    type->AddFunction(CreateFunction("SetHPS", &CGameMap::SetHintPerFrame, kFunctionTextCallable));
    type->AddFunction(CreateFunction("RefreshMap", &CGameMap::RefreshMap));
    return true;
}

std::shared_ptr<CGameMap> CGameMap::FindInHierarchy(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return nullptr;
    std::shared_ptr<CHierarchyObjectCollection> found =
        root->CollectDescendantsOfType(CGameMap::GetStaticTypeInfoPtr());
    return found && found->GetCount() > 0 ? DynamicCast<CGameMap>(found->GetAt(0)) : nullptr;
}

std::shared_ptr<CGameMap> CGameMap::FindAbove(const CHierarchyObject& object)
{
    for (std::shared_ptr<CHierarchyObject> above = object.GetParent(); above; above = above->GetParent())
    {
        if (std::shared_ptr<CGameMap> map = DynamicCast<CGameMap>(above))
            return map;
    }
    return nullptr;
}

// ---- Showing and hiding ----------------------------------------------------------------------------------

bool CGameMap::StartChange(const std::shared_ptr<CProgressControler>& controller, bool immediate,
                           float& speed) const
{
    const float duration = controller ? controller->GetDuration() : 0.0f;
    // "not greater than 0" also sends a NaN duration down the immediate path.
    if (immediate || !controller || !(duration > 0.0f))
    {
        speed = 0.0f;
        return true;
    }
    speed = 1.0f / duration;
    return false;
}

void CGameMap::ApplyProgress()
{
    if (std::shared_ptr<CProgressControler> controller = m_ProgressControler.lock())
        controller->ApplyProgress(m_Progress, m_ProgressTarget.lock());
}

void CGameMap::ShowMap(bool immediate)
{
    if (m_MapVisible)
        return;
    m_MapVisible = true;
    std::shared_ptr<CProgressControler> controller = m_ProgressControler.lock();
    float speed = 0.0f;
    const bool atOnce = StartChange(controller, immediate, speed);
    FireActions("Show Start Action");
    if (atOnce)
    {
        m_Progress = 1.0f;
        m_Speed = 0.0f;
        FireActions("Show End Action");
        ApplyProgress();
    }
    else
    {
        m_Speed = speed;
    }
    std::shared_ptr<CGameMap> self = GetSelfAs<CGameMap>();
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->AddOrRemoveTrackedObject(false, self);
    if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportShowMap(GetPath().c_str());
    RefreshMap();
}

void CGameMap::HideMap(bool immediate)
{
    if (!m_MapVisible)
        return;
    m_MapVisible = false;
    std::shared_ptr<CProgressControler> controller = m_ProgressControler.lock();
    float speed = 0.0f;
    const bool atOnce = StartChange(controller, immediate, speed);
    FireActions("Hide Start Action");
    if (atOnce)
    {
        m_Progress = 0.0f;
        m_Speed = 0.0f;
        FireActions("Hide End Action");
        ApplyProgress();
    }
    else
    {
        m_Speed = -speed;
    }
    if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
        hints->AddOrRemoveTrackedObject(true, GetSelfAs<CGameMap>());
}

void CGameMap::EndChange()
{
    const bool hiding = m_Speed < 0.0f;
    m_Progress = hiding ? 0.0f : 1.0f;
    m_Speed = 0.0f;
    FireActions(hiding ? "Hide End Action" : "Show End Action");
}

void CGameMap::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    if (m_Speed == 0.0f)
        return;
    m_Progress += frameTime * m_Speed;
    if ((m_Speed < 0.0f && m_Progress <= 0.0f) || (m_Speed > 0.0f && m_Progress >= 1.0f))
        EndChange();
    ApplyProgress();
}

bool CGameMap::IsAnimating(float& /*remaining*/)
{
    return m_Speed != 0.0f;
}

void CGameMap::FastForward()
{
    if (m_Speed == 0.0f)
        return;
    EndChange();
    ApplyProgress();
}

// ---- Places ----------------------------------------------------------------------------------------------

void CGameMap::RefreshMap()
{
    std::shared_ptr<CHierarchyObjectCollection> places =
        CollectDescendantsOfType(CGameMapLocationBase::GetStaticTypeInfoPtr());
    const uint32_t count = places ? places->GetCount() : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (std::shared_ptr<CGameMapLocationBase> place = DynamicCast<CGameMapLocationBase>(places->GetAt(i)))
            place->RefreshState();
    }
}

void CGameMap::SetCurrentLocation(const std::shared_ptr<CGameMapLocation>& location)
{
    if (std::shared_ptr<CGameMapLocation> previous = m_LastVisited.lock())
    {
        previous->SetYouAreHere(false);
        previous->RefreshState();
    }
    if (location)
    {
        location->SetYouAreHere(true);
        location->RefreshState();
    }
    m_LastVisited = reference_ptr<CGameMapLocation>(location);
}

void CGameMap::LocationClicked(const std::shared_ptr<CGameMapLocation>& location)
{
    if (!m_MapVisible || !location)
        return;
    TV_LOG_WARNING(1, "%s", "Location clicked !");
    location->FireActions("OnLocationClickedEx");
    if (m_MapClickActionType == kClickFiresPlaceEvent)
        location->FireActions("OnLocationClicked");
}

void CGameMap::MacroLocationClicked(const std::shared_ptr<CGameMapMacroLocation>& location)
{
    if (!m_MapVisible || !location)
        return;
    TV_LOG_WARNING(1, "%s", "Macro-Location clicked !");
    if (m_MapClickActionType == kClickFiresPlaceEvent)
        location->FireActions("OnLocationClicked");
}

bool CGameMapLocationBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Reachable", &CGameMapLocationBase::m_Reachable), 1));
    type->AddField(SetFieldFlags(CreateField("", "Visited", &CGameMapLocationBase::m_Visited), 1));
    type->AddField(SetFieldFlags(CreateField("", "Revealed", &CGameMapLocationBase::m_Revealed), 1));
    type->AddField(SetFieldFlags(CreateField("", "Locked", &CGameMapLocationBase::m_Locked), 1));
    AddMapEvent(type, "OnLocationClicked");
    AddMapEvent(type, "OnLocationClickedEx");
    return true;
}

void CGameMapLocationBase::FireClickEvents(int32_t kind, const vec2& position)
{
    if (kind == CLICK_LEFT || kind == CLICK_TOUCH)
        OnClicked();
    CPanel::FireClickEvents(kind, position);
}

bool CGameMapLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("", "Location Root", &CGameMapLocation::m_LocationRoot), 1));
    return true;
}

std::shared_ptr<CHierarchyRoot> CGameMapLocation::GetLocationRoot() const
{
    return m_LocationRoot.lock();
}

void CGameMapLocation::SetLocationRoot(const std::shared_ptr<CHierarchyRoot>& root)
{
    m_LocationRoot = reference_ptr<CHierarchyRoot>(root);
}

std::string CGameMapLocation::GetLocationRootName() const
{
    std::shared_ptr<CHierarchyRoot> root = GetLocationRoot();
    std::shared_ptr<CHierarchy> scene = root ? root->GetHierarchy() : nullptr;
    return scene ? scene->GetName() : std::string("<unknown>");
}

void CGameMapLocation::OnClicked()
{
    if (!IsReachable() || !IsVisited() || IsYouAreHere())
        return;
    if (std::shared_ptr<CGameMap> map = CGameMap::FindAbove(*this))
        map->LocationClicked(GetSelfAs<CGameMapLocation>());
}

void CGameMapLocation::OnEnterLocation()
{
    if (std::shared_ptr<CGameMap> map = CGameMap::FindAbove(*this))
        map->SetCurrentLocation(GetSelfAs<CGameMapLocation>());
}

void CGameMapLocation::RevealLocation()
{
    SetRevealed(true);
    SetVisible(true);
    TV_LOG_WARNING(1, "Location %s is now reachable", GetLocationRootName().c_str());
    RefreshState();
}

void CGameMapLocation::HideLocation()
{
    SetReachable(false);
    SetRevealed(false);
    SetVisible(false);
    TV_LOG_WARNING(1, "Location %s is now unreachable", GetLocationRootName().c_str());
    RefreshState();
}

bool CGameMapConnector::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

namespace
{
void EnableMapLocation(CGameMapLocation& location, bool enable, bool markVisited)
{
    if (enable)
        location.RevealLocation();
    else
        location.HideLocation();
    if (!markVisited)
        return;
    location.SetRevealed(true);
    location.SetVisited(true);
    location.SetReachable(true);
    location.SetVisible(true);
    location.RefreshState();
}
} // namespace

void CGameMap::EnableMapElements(bool enable, const std::shared_ptr<CHierarchyObject>& element, bool markVisited)
{
    if (!element)
        return;
    if (std::shared_ptr<CGameMapConnector> connector = DynamicCast<CGameMapConnector>(element))
    {
        connector->SetVisible(enable && m_AutoShowConnections);
        return;
    }
    if (std::shared_ptr<CGameMapLocation> location = DynamicCast<CGameMapLocation>(element))
    {
        EnableMapLocation(*location, enable, markVisited);
        return;
    }
    std::vector<std::shared_ptr<CHierarchyObject>> subtree;
    element->CollectSubtree(subtree);
    for (const std::shared_ptr<CHierarchyObject>& object : subtree)
    {
        if (std::shared_ptr<CGameMapLocation> location = DynamicCast<CGameMapLocation>(object))
            EnableMapLocation(*location, enable, markVisited);
    }
}

bool CGameMapMacroLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

void CGameMapMacroLocation::OnClicked()
{
    if (!IsReachable() || !IsVisited())
        return;
    if (std::shared_ptr<CGameMap> map = CGameMap::FindAbove(*this))
        map->MacroLocationClicked(GetSelfAs<CGameMapMacroLocation>());
}
} // namespace Tovra
