#include "core/Source/GameObjects/GameMap/CGameMap.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/GameObjects/HUD/CHintSystem.h"
#include "core/Source/Profile/CProfileManager.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CGameMap, 0)
TV_RTTI_IMPLEMENT(CProgressControler, 4)
TV_RTTI_IMPLEMENT(CColorProgressControler, 0)
TV_RTTI_IMPLEMENT(CScenarioProgressControler, 0)
TV_RTTI_IMPLEMENT(CGameMapLocation, 0)
TV_RTTI_IMPLEMENT(CGameMapPointer, 0)

namespace
{
float g_HintPerFrame = 1.0f;
constexpr float kLeastHintPerFrame = 0.05f;
constexpr float kMostHintPerFrame = 30.0f;
// "Map Click Action Type": fire the place's own "OnLocationClicked", travel at once, or set the destination.
constexpr int32_t kClickFiresPlaceEvent = 1;
constexpr int32_t kClickTravels = 2;
constexpr int32_t kClickChoosesDestination = 3;
// "Travel Method": clicks never travel; reachability does not follow the connectors.
constexpr int32_t kTravelNever = 0;
constexpr int32_t kTravelKeepsReachable = 2;

// The objects of the class among the object's descendants, depth first.
template <class T>
std::vector<std::shared_ptr<T>> DescendantsOf(const CHierarchyObject& object)
{
    std::vector<std::shared_ptr<T>> found;
    std::shared_ptr<CHierarchyObjectCollection> all = object.CollectDescendantsOfType(T::GetStaticTypeInfoPtr());
    for (uint32_t i = 0; all && i < all->GetCount(); ++i)
    {
        if (std::shared_ptr<T> typed = DynamicCast<T>(all->GetAt(i)))
            found.push_back(typed);
    }
    return found;
}

void AddMapEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name)
{
    type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) | FieldDropDownFactory(&ActionClassDropDown);
}

std::shared_ptr<IWidgetsInputManager> MapInput()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}
} // namespace

void CGameMap::SetHintPerFrame(float perFrame)
{
    // A NaN would pass the clamp and stop the map's stepping for good: the pace stays the default one.
    g_HintPerFrame = std::isnan(perFrame) ? 1.0f : std::clamp(perFrame, kLeastHintPerFrame, kMostHintPerFrame);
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

namespace
{
// The progress held to 0 .. 1; one that is no number counts as 0.
float HeldProgress(float progress)
{
    return progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
}
} // namespace

bool CColorProgressControler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Time", &CColorProgressControler::m_Time));
    type->AddField(CreateField("", "Start", &CColorProgressControler::m_Start));
    type->AddField(CreateField("", "End", &CColorProgressControler::m_End));
    return true;
}

float CColorProgressControler::GetDuration() const
{
    return std::isnan(m_Time) ? 0.0f : m_Time;
}

void CColorProgressControler::ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target)
{
    std::shared_ptr<CHierarchyObject2D> object = DynamicCast<CHierarchyObject2D>(target);
    if (!object)
        return;
    const float p = HeldProgress(progress);
    object->SetColor(color{m_Start.r + (m_End.r - m_Start.r) * p, m_Start.g + (m_End.g - m_Start.g) * p,
                           m_Start.b + (m_End.b - m_Start.b) * p, m_Start.a + (m_End.a - m_Start.a) * p});
}

bool CScenarioProgressControler::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Scenario", &CScenarioProgressControler::m_Scenario));
    return true;
}

float CScenarioProgressControler::GetDuration() const
{
    std::shared_ptr<CScenario> scenario = m_Scenario.lock();
    if (!scenario)
        return 0.0f;
    const float stored = scenario->GetDuration();
    return stored == 0.0f ? scenario->UpdateDuration() : stored;
}

void CScenarioProgressControler::ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& /*target*/)
{
    std::shared_ptr<CScenario> scenario = m_Scenario.lock();
    if (!scenario)
        return;
    const float time = scenario->GetDuration() * HeldProgress(progress);
    scenario->SetTime(time);
    scenario->ApplyTimeToTracks(time);
}

bool CGameMap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Action Available Texture", &CGameMap::m_ActionAvailableTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "You Are Here Texture", &CGameMap::m_YouAreHereTexture)) | FieldFlags(kFieldFileName);
    type->AddField(CreateField("", "Sub-Location Available Texture", &CGameMap::m_SubLocationAvailableTexture)) | FieldFlags(kFieldFileName);
    type->AddField(SetFieldFlags(CreateField("", "Map Cursor Type", &CGameMap::m_MapCursorType), 0x40));
    type->AddField(
        SetFieldFlags(CreateField("", "Locked Location Cursor Type", &CGameMap::m_LockedLocationCursorType), 0x40));
    type->AddField(SetFieldFlags(
        CreateField("", "Locked Macro-Location Cursor Type", &CGameMap::m_LockedMacroLocationCursorType), 0x40));
    type->AddField(CreateField("", "Mouse Over Fade Time", &CGameMap::m_MouseOverFadeTime));
    type->AddField(CreateField("", "Action Available Offset", &CGameMap::m_ActionAvailableOffset));
    type->AddField(CreateField("", "You Are Here Offset", &CGameMap::m_YouAreHereOffset));
    type->AddField(CreateField("", "Sub-Location Available Offset", &CGameMap::m_SubLocationAvailableOffset));
    type->AddField(CreateField("", "Mouse Over End Scale", &CGameMap::m_MouseOverEndScale));
    type->AddField(CreateField("", "Travel Button Reference", &CGameMap::m_TravelButton));
    type->AddField(CreateField("", "Travel Switcher Reference", &CGameMap::m_TravelSwitcher));
    type->AddField(CreateField("", "Main Switcher Reference", &CGameMap::m_MainSwitcher));
    type->AddField(CreateField("", "Auto Show Connections", &CGameMap::m_AutoShowConnections));
    type->AddField(CreateField("", "Hide On Enter", &CGameMap::m_HideOnEnter));
    type->AddField(CreateField("", "Hide On Load", &CGameMap::m_HideOnLoad));
    type->AddField(CreateField("", "Use Hints", &CGameMap::m_UseHints));
    type->AddField(CreateField("", "Use Location Locked Cursor", &CGameMap::m_UseLocationLockedCursor));
    type->AddField(
        CreateField("", "Show Over Effect On Locked Locations", &CGameMap::m_ShowOverEffectOnLockedLocations));
    type->AddField(CreateField("", "Progress Controler", &CGameMap::m_ProgressControler));
    type->AddField(CreateField("", "Progress target", &CGameMap::m_ProgressTarget));
    type->AddField(CreateField("", "Show Map button", &CGameMap::m_ShowMapButton));
    type->AddField(SetFieldFlags(CreateField("", "Map Click Action Type", &CGameMap::m_MapClickActionType), 0x40));
    type->AddField(SetFieldFlags(CreateField("", "Travel Method", &CGameMap::m_TravelMethod), 0x40));
    type->AddField(SetFieldFlags(CreateField("", "Action Available Size", &CGameMap::m_ActionAvailableSize), 1));
    type->AddField(SetFieldFlags(CreateField("", "You Are Here Size", &CGameMap::m_YouAreHereSize), 1));
    type->AddField(
        SetFieldFlags(CreateField("", "Sub-Location Available Size", &CGameMap::m_SubLocationAvailableSize), 1));
    type->AddField(SetFieldFlags(CreateField("", "Last Visited", &CGameMap::m_LastVisited), 1));
    type->AddField(SetFieldFlags(CreateField("", "Map Visible", &CGameMap::m_MapVisible), 1));
    for (const char* event : {"Map Hint Action", "Show End Action", "Hide End Action", "Show Start Action",
                              "Hide Start Action", "OnRemoveMeHideRequest"})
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
    std::shared_ptr<CHierarchyObjectCollection> pointers =
        root->CollectDescendantsOfType(CGameMapPointer::GetStaticTypeInfoPtr());
    if (pointers && pointers->GetCount() > 0)
    {
        std::shared_ptr<CGameMapPointer> pointer = DynamicCast<CGameMapPointer>(pointers->GetAt(0));
        return pointer ? pointer->GetGameMap() : nullptr;
    }
    std::shared_ptr<CHierarchyObjectCollection> found =
        root->CollectDescendantsOfType(CGameMap::GetStaticTypeInfoPtr());
    return found && found->GetCount() > 0 ? DynamicCast<CGameMap>(found->GetAt(0)) : nullptr;
}

bool CGameMapPointer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Game Map", &CGameMapPointer::m_GameMap));
    return true;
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
    // Copies: each place fires its own events, whose actions may load or change the map.
    const std::vector<std::shared_ptr<CGameMapLocation>> locations = m_Locations;
    for (const std::shared_ptr<CGameMapLocation>& location : locations)
    {
        if (location)
            location->CancelZoom();
    }
    // A region holds the same cursor layer while hovered; one the pointer is not over is left alone.
    const std::vector<std::shared_ptr<CGameMapMacroLocation>> regions = m_MacroLocations;
    for (const std::shared_ptr<CGameMapMacroLocation>& region : regions)
    {
        if (region && region->IsZoomed())
            region->CancelZoom();
    }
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
    if (m_pHierarchy == nullptr || m_pHierarchy->GetCreationFlag1())
        return;
    StepHintChecks();
    if (m_Speed == 0.0f)
        return;
    m_Progress += frameTime * m_Speed;
    // A frame time that is no number would leave the map animating for ever.
    if (std::isnan(m_Progress))
        m_Progress = 0.0f;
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

void CGameMap::OnLoad()
{
    CHierarchyObject::OnLoad();
    if (m_pHierarchy == nullptr)
        return;
    if (m_pHierarchy->GetCreationFlag1())
    {
        SizeMarkersFromTextures();
        if (!m_ProgressTarget.lock())
            m_ProgressTarget = reference_ptr<CHierarchyObject>(GetSelfAs<CHierarchyObject>());
        return;
    }
    m_Locations = DescendantsOf<CGameMapLocation>(*this);
    m_MacroLocations = DescendantsOf<CGameMapMacroLocation>(*this);
    m_Connectors = DescendantsOf<CGameMapConnector>(*this);
}

void CGameMap::SizeMarkersFromTextures()
{
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    const std::pair<const std::string*, vec2*> markers[] = {{&m_YouAreHereTexture, &m_YouAreHereSize},
                                                            {&m_ActionAvailableTexture, &m_ActionAvailableSize},
                                                            {&m_SubLocationAvailableTexture, &m_SubLocationAvailableSize}};
    for (const auto& [texture, size] : markers)
    {
        int32_t width = 0;
        int32_t height = 0;
        if (renderer && !texture->empty() && renderer->GetImageSize(*texture, width, height))
            *size = vec2{static_cast<float>(width), static_cast<float>(height)};
        else
            *size = vec2{kUnknownMarkerSize, kUnknownMarkerSize};
    }
}

void CGameMap::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    if (m_SwitcherListsStale)
    {
        for (const std::shared_ptr<CGameMapLocation>& location : m_Locations)
            location->RebuildSwitcherList();
        m_SwitcherListsStale = false;
    }
    std::shared_ptr<CGameMap> self = GetSelfAs<CGameMap>();
    if (!m_ProfileMonitor)
        m_ProfileMonitor = std::make_shared<CGameMapPMWraper>();
    m_ProfileMonitor->SetMap(self);
    if (std::shared_ptr<IWidgetsInputManager> input = MapInput())
    {
        input->AddListener(self, {GESTURE_FIRST_TOUCH});
        m_ListeningToGestures = true;
    }
    if (m_HideOnEnter || (m_HideOnLoad && !m_HiddenOnLoad))
    {
        HideMap(true);
        m_HiddenOnLoad = true;
    }
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->AddProfileMonitor(m_ProfileMonitor);
    // The you-are-here flag is not saved: a loaded game gets it back here.
    if (std::shared_ptr<CGameMapLocation> current = m_LastVisited.lock())
    {
        current->SetYouAreHere(true);
        current->OnVisibilityChange();
    }
}

void CGameMap::LeaveLocation()
{
    CHierarchyObject::LeaveLocation();
    if (m_ListeningToGestures)
    {
        if (std::shared_ptr<IWidgetsInputManager> input = MapInput())
            input->RemoveListener(this);
        m_ListeningToGestures = false;
    }
    if (!m_ProfileMonitor)
        return;
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->RemoveProfileMonitor(m_ProfileMonitor);
    m_ProfileMonitor->SetMap(nullptr);
}

void CGameMap::OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    if (gesture != nullptr)
        OnGestureNotification(target, *gesture);
}

void CGameMap::OnGestureNotification(const std::shared_ptr<CWidget>& target, const SGestureEventInfo& gesture)
{
    for (const std::shared_ptr<CGameMapLocation>& location : m_Locations)
        location->OnGestureNotification(target, gesture);
    for (const std::shared_ptr<CGameMapMacroLocation>& region : m_MacroLocations)
        region->OnGestureNotification(target, gesture);
}

void CGameMapPMWraper::OnDifficultyChanged(const std::shared_ptr<IProfile>& /*profile*/, int32_t /*difficulty*/)
{
    std::shared_ptr<CGameMap> map = m_Map.lock();
    if (!map)
        return;
    for (const std::shared_ptr<CGameMapLocation>& location : map->GetLocations())
    {
        location->UpdateActionMarker();
        if (std::shared_ptr<CGameMapMacroLocation> region = location->GetMacroLocation())
            region->RefreshState();
    }
}

float CGameMap::GetMouseOverFadeSpeed() const
{
    // 0 (and a time that is no number or below 0) means at once.
    return m_MouseOverFadeTime > 0.0f ? 1.0f / m_MouseOverFadeTime : 100000.0f;
}

void CGameMap::Destroy()
{
    m_Connectors.clear();
    m_Locations.clear();
    m_MacroLocations.clear();
    CHierarchyObject::Destroy();
}

// ---- Hints -----------------------------------------------------------------------------------------------

namespace
{
bool g_MapHintsEnabled = true;
} // namespace

bool CGameMap::AreMapHintsEnabled()
{
    return g_MapHintsEnabled;
}

void CGameMap::SetMapHintsEnabled(bool enabled)
{
    g_MapHintsEnabled = enabled;
}

void CGameMap::MarkLocationsForHintCheck()
{
    for (const std::shared_ptr<CGameMapLocation>& location : m_Locations)
        location->MarkForHintCheck();
}

void CGameMap::RefreshActionMarkers()
{
    for (const std::shared_ptr<CGameMapLocation>& location : m_Locations)
        location->UpdateActionMarker();
}

void CGameMap::StepHintChecks()
{
    size_t examined = 0;
    const size_t count = m_Locations.size();
    while (m_HintBudget >= 1.0f && examined < count)
    {
        if (m_HintIndex >= count)
            m_HintIndex = 0;
        const std::shared_ptr<CGameMapLocation>& location = m_Locations[m_HintIndex++];
        ++examined;
        if (location->IsHintCheckNeeded())
        {
            location->UpdateHintState();
            m_HintBudget -= 1.0f;
        }
    }
    const float rate = GetHintPerFrame();
    if (m_HintBudget < rate || m_HintBudget < 1.0f)
        m_HintBudget += rate;
}

std::shared_ptr<CGameMapLocation> CGameMap::FindLocationWithHint() const
{
    std::shared_ptr<CProject> project = CProject::GetInstance();
    for (const std::shared_ptr<CGameMapLocation>& location : m_Locations)
    {
        if (!location->IsVisited() || !location->IsMarkerWanted())
            continue;
        std::shared_ptr<CProject_Location> node = location->GetLocationReference();
        std::shared_ptr<CHierarchy> scene = project && node ? project->FindProjectNodeFor(node.get()) : nullptr;
        if (scene.get() != m_pHierarchy)
            return location;
    }
    return nullptr;
}

bool CGameMap::HasMapHint()
{
    if (!g_MapHintsEnabled || !m_UseHints)
        return false;
    if (!m_MapVisible)
        return true;
    return FindLocationWithHint() != nullptr;
}

void CGameMap::ShowMapHint(SHintPresentation& presentation)
{
    if (!m_UseHints)
        return;
    if (!m_MapVisible)
    {
        if (std::shared_ptr<CWidget> button = m_ShowMapButton.lock())
            presentation.ShowHintOnObjects(SHintPresentation::ObjectList{button});
        return;
    }
    if (FindLocationWithHint())
        FireActions("Map Hint Action");
}

bool CGameMap::FastForwardStep()
{
    if (!m_UseHints)
        return false;
    if (!m_MapVisible)
    {
        ShowMap(false);
        return true;
    }
    if (m_TravelMethod != kTravelKeepsReachable ||
        (m_MapClickActionType != kClickTravels && m_MapClickActionType != kClickChoosesDestination))
        return false;
    std::shared_ptr<CLocationSwitcher> switcher = m_MainSwitcher.lock();
    std::shared_ptr<CGameMapLocation> location = switcher ? FindLocationWithHint() : nullptr;
    if (!location)
        return false;
    switcher->SetTarget(location->GetLocationReference());
    switcher->SwitchToTarget();
    return true;
}

// ---- Places ----------------------------------------------------------------------------------------------

void CGameMap::UpdateReachability()
{
    std::shared_ptr<CGameMapLocation> current = m_LastVisited.lock();
    if (!current)
        return;
    if (m_TravelMethod == kTravelKeepsReachable)
    {
        for (const std::shared_ptr<CGameMapLocation>& location : m_Locations)
        {
            location->SetReachable(location->IsReachable() && !location->IsLocked());
            location->RefreshState();
        }
        return;
    }
    for (const std::shared_ptr<CGameMapLocation>& location : m_Locations)
    {
        location->SetReachable(false);
        location->Neighbours().clear();
    }
    for (const std::shared_ptr<CGameMapConnector>& connector : m_Connectors)
    {
        if (connector->CanTraverseForward())
            connector->GetStartLocation()->AddReachableNeighbour(connector->GetEndLocation());
        if (connector->CanTraverseBackward())
            connector->GetEndLocation()->AddReachableNeighbour(connector->GetStartLocation());
    }
    // Breadth first from where the player is; the current location is reachable even when locked.
    std::vector<std::shared_ptr<CGameMapLocation>> queue{current};
    for (size_t next = 0; next < queue.size(); ++next)
    {
        std::shared_ptr<CGameMapLocation> location = queue[next];
        if (location->IsReachable())
            continue;
        location->SetReachable(true);
        for (const std::shared_ptr<CGameMapLocation>& neighbour : location->Neighbours())
        {
            if (!neighbour->IsReachable())
                queue.push_back(neighbour);
        }
    }
    for (const std::shared_ptr<CGameMapLocation>& location : m_Locations)
    {
        location->RefreshState();
        location->Neighbours().clear();
    }
}

void CGameMap::RefreshMap()
{
    MarkLocationsForHintCheck();
    for (const std::shared_ptr<CGameMapLocation>& location : m_Locations)
    {
        if (location->IsVisited())
            location->RevealNeighbours(m_Connectors);
    }
    UpdateReachability();
    RefreshActionMarkers();
}

void CGameMap::SetCurrentLocation(const std::shared_ptr<CGameMapLocation>& location)
{
    if (std::shared_ptr<CGameMapLocation> previous = m_LastVisited.lock())
    {
        previous->SetYouAreHere(false);
        previous->OnVisibilityChange();
        previous->RefreshState();
    }
    if (location)
    {
        location->SetYouAreHere(true);
        location->OnVisibilityChange();
        location->RevealNeighbours(m_Connectors);
        location->RefreshState();
    }
    m_LastVisited = reference_ptr<CGameMapLocation>(location);
    UpdateReachability();
}

void CGameMap::LocationClicked(const std::shared_ptr<CGameMapLocation>& location)
{
    if (!m_MapVisible || !location)
        return;
    TV_LOG_WARNING(1, "%s", "Location clicked !");
    location->FireActions("OnLocationClickedEx");
    TravelTo(location, location, location);
}

void CGameMap::TravelTo(const std::shared_ptr<CGameMapLocationBase>& clicked,
                        const std::shared_ptr<CGameMapLocation>& destination,
                        const std::shared_ptr<CGameMapLocation>& mainLocation)
{
    if (m_MapClickActionType == kClickFiresPlaceEvent)
    {
        clicked->FireActions("OnLocationClicked");
        return;
    }
    if (m_TravelMethod == kTravelNever || !destination)
        return;
    if (m_MapClickActionType == kClickTravels)
    {
        if (destination == m_LastVisited.lock())
        {
            HideMap(false);
            FireActions("OnRemoveMeHideRequest");
            clicked->FireActions("OnRemoveMeHideRequest");
            if (mainLocation && mainLocation.get() != clicked.get())
                mainLocation->FireActions("OnRemoveMeHideRequest");
        }
        else if (std::shared_ptr<CLocationSwitcher> switcher = m_MainSwitcher.lock())
        {
            switcher->SetTarget(destination->GetLocationReference());
            switcher->SwitchToTarget();
        }
    }
    else if (m_MapClickActionType == kClickChoosesDestination)
    {
        if (std::shared_ptr<CLocationSwitcher> switcher = m_TravelSwitcher.lock())
            switcher->SetTarget(destination->GetLocationReference());
        if (std::shared_ptr<CWidget> button = m_TravelButton.lock())
            button->Show();
    }
}

void CGameMap::MacroLocationClicked(const std::shared_ptr<CGameMapMacroLocation>& location)
{
    if (!m_MapVisible || !location)
        return;
    TV_LOG_WARNING(1, "%s", "Macro-Location clicked !");
    std::shared_ptr<CGameMapLocation> main = location->GetMainLocation();
    if (main)
        main->FireActions("OnLocationClickedEx");
    TravelTo(location, main, main);
}

bool CGameMapLocation::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Location Reference", &CGameMapLocation::m_LocationReference));
    type->AddField(CreateField("", "Has Background", &CGameMapLocation::m_HasBackground));
    type->AddField(CreateField("", "Linked Widgets", &CGameMapLocation::m_LinkedWidgets));
    type->AddField(CreateField("", "Macro-Location", &CGameMapLocation::m_MacroLocation));
    type->AddField(SetFieldFlags(CreateField("", "Location Root", &CGameMapLocation::m_LocationRoot), 1));
    type->AddField(SetFieldFlags(CreateField("", "First enter location", &CGameMapLocation::m_FirstEnter), 1));
    type->AddFunction(CreateFunction("OnEnterLocation", &CGameMapLocation::OnEnterLocation));
    type->AddFunction(CreateFunction("OnLeaveLocation", &CGameMapLocation::OnLeaveLocation));
    return true;
}

std::shared_ptr<CProject_Location> CGameMapLocation::GetLocationReference() const
{
    return m_LocationReference.lock();
}

void CGameMapLocation::OnLoad()
{
    CGameMapLocationBase::OnLoad();
    if (std::shared_ptr<CGameMapMacroLocation> region = m_MacroLocation.lock())
        region->AddSubLocation(GetSelfAs<CGameMapLocation>());
    RebuildSwitcherList();
}

void CGameMapLocation::InitializeOnFirstLoad()
{
    CGameMapLocationBase::InitializeOnFirstLoad();
    RefreshState();
}

void CGameMapLocation::RefreshState()
{
    CGameMapLocationBase::RefreshState();
    UpdateActionMarker();
    if (m_FirstLoad)
        return;
    if (std::shared_ptr<CGameMapMacroLocation> region = m_MacroLocation.lock())
        region->RefreshState();
}

bool CGameMapLocation::ShowsOverEffect() const
{
    if (m_Reachable)
        return true;
    std::shared_ptr<CGameMap> map = m_Map.lock();
    return map && map->ShowsOverEffectOnLockedLocations();
}

int32_t CGameMapLocation::GetCursorType(const CGameMap& map) const
{
    return CGameMapLocationBase::GetCursorType(map);
}

void CGameMapLocation::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameMapLocationBase::FireMouseEnter(from, position);
    if (m_Visited && m_Revealed)
        ZoomLocation(false);
}

void CGameMapLocation::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameMapLocationBase::FireMouseLeave(to, position);
    if (m_Visited && m_Revealed)
        UnzoomLocation();
}

void CGameMapLocation::OnLeaveLocation()
{
    if (m_YouAreHereImage)
        m_YouAreHereImage->SetVisible(m_YouAreHere && IsVisible());
}

void CGameMapLocation::UpdateHintState()
{
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    std::shared_ptr<CHierarchyRoot> root = GetLocationRoot();
    if (hints && root)
    {
        // The map must not answer for itself while the scene it stands for is searched.
        CGameMap::SetMapHintsEnabled(false);
        m_HasHint = hints->HasHintIn(root->GetHierarchy());
        CGameMap::SetMapHintsEnabled(true);
    }
    m_HintCheckNeeded = false;
    RefreshState();
}

void CGameMapLocation::UpdateActionMarker()
{
    m_MarkerWanted = false;
    m_ActionAvailable = false;
    if (CHintSystem::GetInstance() && GetLocationRoot())
    {
        m_MarkerWanted = m_HasHint;
        m_ActionAvailable = m_MarkerWanted && m_Visited && !AreActionMarkersOffByDifficulty(false);
    }
    if (m_ActionAvailableImage)
        m_ActionAvailableImage->SetVisible(m_ActionAvailable && IsVisible());
}

void CGameMapLocation::Destroy()
{
    CGameMapLocationBase::Destroy();
    m_Switchers.clear();
    m_Neighbours.clear();
}

void CGameMapLocation::EnterLocation()
{
    CGameMapLocationBase::EnterLocation();
    if (!m_FirstEnter)
    {
        UpdateActionMarker();
        return;
    }
    std::shared_ptr<CProject_Location> node = GetLocationReference();
    std::shared_ptr<CProject> project = CProject::GetInstance();
    std::shared_ptr<CHierarchy> scene = project && node ? project->FindProjectNodeFor(node.get()) : nullptr;
    if (!scene && project && node)
    {
        // Two contents may share one HUD file: a place of the content not being played is no place of this
        // game, and stays unvisited without a word.
        std::shared_ptr<CProject_GameContent> owner = CProject::FindOwningGameContent(node.get());
        std::shared_ptr<CProject_GameContent> current = project->GetCurrentGameContent();
        if (owner && current && owner != current)
            return;
    }
    if (!scene)
    {
        // A scene the project has not loaded yet is connected at a later entry: clearing the flag now would
        // leave the location unvisited for good.
        TV_LOG_ERROR(1, "%s", "Can't aquire hierarchy pointer");
        return;
    }
    m_FirstEnter = false;
    std::shared_ptr<CHierarchyRoot> root = scene->GetRoot();
    if (!root)
    {
        TV_LOG_ERROR(1, "%s", "Can't aquire hierarchy root");
        return;
    }
    SetLocationRoot(root);
    const bool entered = root->ConnectUniqueTriggerTo("OnEnterLocation", this, "OnEnterLocation", false);
    const bool left = root->ConnectUniqueTriggerTo("OnLeaveLocation", this, "OnLeaveLocation", false);
    TV_LOG_INFO(1, "Attempt to connect to location %s: %s, %s !", node->GetName().c_str(),
                entered ? "succedeed" : "failed", left ? "succedeed" : "failed");
    RebuildSwitcherList();
    if (m_pHierarchy != nullptr && m_pHierarchy->GetRoot() == root)
        OnEnterLocation();
    UpdateActionMarker();
}

void CGameMapLocation::RebuildSwitcherList()
{
    m_Switchers.clear();
    if (std::shared_ptr<CHierarchyRoot> root = GetLocationRoot())
        m_Switchers = DescendantsOf<CHierarchySwitcher>(*root);
}

std::shared_ptr<CHierarchySwitcher> CGameMapLocation::FindSwitcherTo(const CGameMapLocation& target) const
{
    std::shared_ptr<CProject_Location> node = target.GetLocationReference();
    if (!node)
        return nullptr;
    for (const std::shared_ptr<CHierarchySwitcher>& switcher : m_Switchers)
    {
        if (switcher->IsInteractive() && switcher->GetTargetHierarchy() == node)
            return switcher;
    }
    return nullptr;
}

void CGameMapLocation::AddReachableNeighbour(const std::shared_ptr<CGameMapLocation>& target)
{
    if (target && FindSwitcherTo(*target))
        m_Neighbours.push_back(target);
}

void CGameMapLocation::RevealNeighbours(const std::vector<std::shared_ptr<CGameMapConnector>>& connectors)
{
    m_Neighbours.clear();
    for (const std::shared_ptr<CGameMapConnector>& connector : connectors)
    {
        if (connector->IsConnectionLocked())
            continue;
        auto reveal = [&](const std::shared_ptr<CGameMapLocation>& far)
        {
            if (!far || far->IsLocked() || !FindSwitcherTo(*far))
                return;
            connector->SetVisible(true);
            far->RevealLocation();
            far->SetReachable(true);
        };
        if (connector->GetStartLocation().get() == this)
            reveal(connector->GetEndLocation());
        if (!connector->IsOneWay() && connector->GetEndLocation().get() == this)
            reveal(connector->GetStartLocation());
    }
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
    if (!scene)
    {
        // A place is revealed by its neighbour's entry before its own first entry connects it: its scene is
        // found through the project then, so the log still names it.
        std::shared_ptr<CProject_Location> node = GetLocationReference();
        std::shared_ptr<CProject> project = CProject::GetInstance();
        scene = project && node ? project->FindProjectNodeFor(node.get()) : nullptr;
    }
    return scene ? scene->GetName() : std::string("<unknown>");
}

void CGameMapLocation::OnClicked()
{
    if (!IsReachable() || !IsVisited() || IsYouAreHere())
        return;
    if (std::shared_ptr<CGameMap> map = GetOwningMap())
        map->LocationClicked(GetSelfAs<CGameMapLocation>());
}

void CGameMapLocation::OnEnterLocation()
{
    TV_LOG_WARNING(1, "Ha !, current location is %s", m_pHierarchy != nullptr ? m_pHierarchy->GetName().c_str() : "");
    SetVisited(true);
    SetReachable(true);
    SetRevealed(true);
    SetVisible(true);
    RefreshState();
    for (const reference_ptr<CWidget>& linked : m_LinkedWidgets)
    {
        if (std::shared_ptr<CWidget> widget = linked.lock())
            widget->SetVisible(true);
    }
    if (std::shared_ptr<CGameMap> map = GetOwningMap())
        map->SetCurrentLocation(GetSelfAs<CGameMapLocation>());
    if (m_YouAreHereImage)
        m_YouAreHereImage->SetVisible(m_YouAreHere && IsVisible());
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

} // namespace Tovra
