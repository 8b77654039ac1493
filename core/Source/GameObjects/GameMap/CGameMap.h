#pragma once
// The travel map: shown and hidden with a progress animation that a controller puts on screen, the places
// on it (locations and macro-locations) and the player's current location. Reachability, markers, travel
// through switchers and the map's hints come with the travel-map subsystem; here are the operations the
// game objects, the project's back key and the map actions call.

#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CHierarchy;
class CHierarchyRoot;
class CScenario;
class CGameMapConnector;
class CHierarchySwitcher;
class CLocationSwitcher;
class CProject_Location;
class CWidget;
class CGameMapLocation;
struct SHintPresentation;
class CGameMapMacroLocation;

// Animates the map's showing and hiding on a target object.
class CProgressControler : public CHierarchyObject
{
    TV_RTTI_CLASS(CProgressControler, CHierarchyObject)

public:
    // Seconds a full change takes; 0 or less makes the map change at once.
    virtual float GetDuration() const { return 1.0f; }
    // Shows the progress (0 hidden .. 1 shown) on the target, which may be empty.
    virtual void ApplyProgress(float /*progress*/, const std::shared_ptr<CHierarchyObject>& /*target*/) {}
    bool IsActive() const { return m_Active; }

private:
    bool m_Active = true;
};

// Fades the target's colour from "Start" (hidden) to "End" (shown) over "Time".
class CColorProgressControler : public CProgressControler
{
    TV_RTTI_CLASS(CColorProgressControler, CProgressControler)

public:
    // "Time"; one that is no number counts as 0, so the map changes at once instead of never arriving.
    float GetDuration() const override;
    // Only a 2-D target takes the colour; the progress is held to 0 .. 1.
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

private:
    float m_Time = 1.0f;
    color m_Start{1.0f, 1.0f, 1.0f, 1.0f};
    color m_End{1.0f, 1.0f, 1.0f, 1.0f};
};

// Scrubs a scenario in step with the map's progress, without playing it.
class CScenarioProgressControler : public CProgressControler
{
    TV_RTTI_CLASS(CScenarioProgressControler, CProgressControler)

public:
    // The scenario's length, worked out from its tracks (and kept) when it has none stored; 0 without one.
    float GetDuration() const override;
    void ApplyProgress(float progress, const std::shared_ptr<CHierarchyObject>& target) override;

private:
    reference_ptr<CScenario> m_Scenario;
};

class CGameMap : public CHierarchyObject
{
    TV_RTTI_CLASS(CGameMap, CHierarchyObject)

public:
    // The map the hierarchy's first map pointer names (none when its reference is empty), else the
    // hierarchy's first map.
    static std::shared_ptr<CGameMap> FindInHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    // The first map above the object (the object itself when it is one); empty when none.
    static std::shared_ptr<CGameMap> FindAbove(const CHierarchyObject& object);

    bool IsMapVisible() const { return m_MapVisible; }
    // Immediate skips the controller's animation; nothing happens when the map already is in that state.
    void ShowMap(bool immediate);
    void HideMap(bool immediate);
    // Reveals the neighbours of every visited location, then works out reachability again.
    void RefreshMap();
    // The player is in the location now: it reveals its neighbours and reachability follows from it.
    void SetCurrentLocation(const std::shared_ptr<CGameMapLocation>& location);
    // Every location's "Reachable": breadth first from the current location along the connectors that can
    // be traversed, where the near end's scene has a way to the far end ("Travel Method" 2: only locks
    // clear it). Nothing without a current location.
    void UpdateReachability();
    std::shared_ptr<CGameMapLocation> GetCurrentLocation() const { return m_LastVisited.lock(); }
    // Clicks the places hand to the map; only a shown map answers them.
    void LocationClicked(const std::shared_ptr<CGameMapLocation>& location);
    void MacroLocationClicked(const std::shared_ptr<CGameMapMacroLocation>& location);
    // Reveals (enable) or hides a map element: a connector is shown only when enabled and "Auto Show
    // Connections" is set; a location is revealed or hidden, then with markVisited marked visited and shown;
    // any other object stands for every map location inside it. An empty element does nothing.
    void EnableMapElements(bool enable, const std::shared_ptr<CHierarchyObject>& element, bool markVisited);
    bool IsAutoShowConnections() const { return m_AutoShowConnections; }

    // The map's own hint: whether travelling somewhere is what the player should do next, how it is shown,
    // and the fast-forward's travel. Nothing here before the map's reachability exists.
    virtual bool HasMapHint() { return false; }
    virtual void ShowMapHint(SHintPresentation& /*presentation*/) {}
    virtual bool FastForwardStep() { return false; }

    float GetShowProgress() const { return m_Progress; }
    void Update(float frameTime) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void OnLoad() override;
    void EnterLocation() override;
    void Destroy() override;
    const std::vector<std::shared_ptr<CGameMapLocation>>& GetLocations() const { return m_Locations; }
    const std::vector<std::shared_ptr<CGameMapConnector>>& GetConnectors() const { return m_Connectors; }
    int32_t GetTravelMethod() const { return m_TravelMethod; }

    // How many map locations the map steps each frame: "SetHintPerFrame" (alias "SetHPS") stores it
    // clamped to 0.05 .. 30; 1 at start.
    static void SetHintPerFrame(float perFrame);
    static float GetHintPerFrame();

private:
    // Whether a change to the other state runs at once (no controller, or one without a duration).
    bool StartChange(const std::shared_ptr<CProgressControler>& controller, bool immediate, float& speed) const;
    void EndChange();
    void ApplyProgress();

    reference_ptr<CProgressControler> m_ProgressControler;
    reference_ptr<CHierarchyObject> m_ProgressTarget;
    reference_ptr<CGameMapLocation> m_LastVisited;
    reference_ptr<CWidget> m_TravelButton;
    reference_ptr<CLocationSwitcher> m_TravelSwitcher;
    reference_ptr<CLocationSwitcher> m_MainSwitcher;
    int32_t m_MapClickActionType = 0;
    int32_t m_TravelMethod = 1;
    bool m_AutoShowConnections = true;
    bool m_HideOnEnter = true;
    bool m_HideOnLoad = true;
    bool m_HiddenOnLoad = false;
    std::vector<std::shared_ptr<CGameMapLocation>> m_Locations;
    std::vector<std::shared_ptr<CGameMapMacroLocation>> m_MacroLocations;
    std::vector<std::shared_ptr<CGameMapConnector>> m_Connectors;
    bool m_MapVisible = false;
    float m_Progress = 0.0f;
    float m_Speed = 0.0f;
};

// Stands in a hierarchy that does not hold the map and tells where it is.
class CGameMapPointer : public CHierarchyObject
{
    TV_RTTI_CLASS(CGameMapPointer, CHierarchyObject)

public:
    std::shared_ptr<CGameMap> GetGameMap() const { return m_GameMap.lock(); }

private:
    reference_ptr<CGameMap> m_GameMap;
};

// A clickable place on the map.
class CGameMapLocationBase : public CPanel
{
    TV_RTTI_CLASS(CGameMapLocationBase, CPanel)

public:
    // The place's own click: what each kind of place hands to the map.
    virtual void OnClicked() {}
    void FireClickEvents(int32_t kind, const vec2& position) override;
    bool IsReachable() const { return m_Reachable; }
    bool IsVisited() const { return m_Visited; }
    bool IsRevealed() const { return m_Revealed; }
    bool IsLocked() const { return m_Locked; }
    void SetReachable(bool reachable) { m_Reachable = reachable; }
    void SetVisited(bool visited) { m_Visited = visited; }
    void SetRevealed(bool revealed) { m_Revealed = revealed; }
    void SetLocked(bool locked) { m_Locked = locked; }
    // The you-are-here flag: the player is in this place (not saved).
    bool IsYouAreHere() const { return m_YouAreHere; }
    void SetYouAreHere(bool here) { m_YouAreHere = here; }
    // Markers and state pictures follow the flags.
    virtual void RefreshState() {}

private:
    bool m_Reachable = false;
    bool m_Visited = false;
    bool m_Revealed = false;
    bool m_Locked = false;
    bool m_YouAreHere = false;
};

class CGameMapLocation : public CGameMapLocationBase
{
    TV_RTTI_CLASS(CGameMapLocation, CGameMapLocationBase)

public:
    // Only a place the player may travel to and has visited, and that is not where the player is.
    void OnClicked() override;
    // The player arrived here: the map's current location.
    virtual void OnEnterLocation();
    // The player left for another location; the current one changes at the next entry.
    virtual void OnLeaveLocation() {}
    // Reachable from now on: revealed and shown.
    void RevealLocation();
    // Out of reach: neither reachable nor revealed, and hidden.
    void HideLocation();
    // The root of the location's scene, kept from the first time the map is entered (with the travel map's
    // connection to that scene); empty until then.
    virtual std::shared_ptr<CHierarchyRoot> GetLocationRoot() const;
    void SetLocationRoot(const std::shared_ptr<CHierarchyRoot>& root);
    std::shared_ptr<CProject_Location> GetLocationReference() const;
    // The map's hierarchy is entered: the first time the location connects to its scene's enter and leave.
    void EnterLocation() override;
    void OnLoad() override;
    void Destroy() override;
    // The switchers of the location's scene, which decide where the player can go from here.
    void RebuildSwitcherList();
    // The first interactive switcher of the scene that leads to the location; empty when none does.
    std::shared_ptr<CHierarchySwitcher> FindSwitcherTo(const CGameMapLocation& target) const;
    void AddReachableNeighbour(const std::shared_ptr<CGameMapLocation>& target);
    // Reveals, along the connectors that are not locked, the ends the scene has a way to.
    void RevealNeighbours(const std::vector<std::shared_ptr<CGameMapConnector>>& connectors);
    std::vector<std::shared_ptr<CGameMapLocation>>& Neighbours() { return m_Neighbours; }
    bool IsFirstEnter() const { return m_FirstEnter; }

private:
    // The name of the location's scene for the log; "<unknown>" without one.
    std::string GetLocationRootName() const;

    reference_ptr<CProject_Location> m_LocationReference;
    bool m_HasBackground = false;
    std::vector<reference_ptr<CWidget>> m_LinkedWidgets;
    reference_ptr<CGameMapMacroLocation> m_MacroLocation;
    reference_ptr<CHierarchyRoot> m_LocationRoot;
    bool m_FirstEnter = true;
    std::vector<std::shared_ptr<CHierarchySwitcher>> m_Switchers;
    std::vector<std::shared_ptr<CGameMapLocation>> m_Neighbours;
};

// A path drawn on the map between two locations; hidden until something reveals it.
class CGameMapConnector : public CPanel
{
    TV_RTTI_CLASS(CGameMapConnector, CPanel)

public:
    std::shared_ptr<CGameMapLocation> GetStartLocation() const { return m_StartLocation.lock(); }
    std::shared_ptr<CGameMapLocation> GetEndLocation() const { return m_EndLocation.lock(); }
    bool IsOneWay() const { return m_OneWay; }
    // The lock of the map actions; not saved, as content expects it to be set again by its events.
    bool IsConnectionLocked() const { return m_Locked; }
    void SetConnectionLocked(bool locked) { m_Locked = locked; }
    // Unlocked, with both ends revealed and not locked; backward also only when it is not one way.
    bool CanTraverseForward() const;
    bool CanTraverseBackward() const;
    // Hidden at its first load in the game, until a reveal shows it.
    void OnLoad() override;

private:
    reference_ptr<CGameMapLocation> m_StartLocation;
    reference_ptr<CGameMapLocation> m_EndLocation;
    bool m_OneWay = false;
    bool m_ShowAvailableLocation = false;
    vec2 m_LocationAvailableOffset{0.0f, 0.0f};
    bool m_FirstLoad = true;
    bool m_Locked = false;
};

class CGameMapMacroLocation : public CGameMapLocationBase
{
    TV_RTTI_CLASS(CGameMapMacroLocation, CGameMapLocationBase)

public:
    void OnClicked() override;
};
} // namespace Tovra
