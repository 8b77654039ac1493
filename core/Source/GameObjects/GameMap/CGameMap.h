#pragma once
// The travel map: shown and hidden with a progress animation that a controller puts on screen, the places
// on it (locations and macro-locations) and the player's current location. Reachability, markers, travel
// through switchers and the map's hints come with the travel-map subsystem; here are the operations the
// game objects, the project's back key and the map actions call.

#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CHierarchy;
class CHierarchyRoot;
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

class CGameMap : public CHierarchyObject
{
    TV_RTTI_CLASS(CGameMap, CHierarchyObject)

public:
    static std::shared_ptr<CGameMap> FindInHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    // The first map above the object (the object itself when it is one); empty when none.
    static std::shared_ptr<CGameMap> FindAbove(const CHierarchyObject& object);

    bool IsMapVisible() const { return m_MapVisible; }
    // Immediate skips the controller's animation; nothing happens when the map already is in that state.
    void ShowMap(bool immediate);
    void HideMap(bool immediate);
    void RefreshMap();
    void SetCurrentLocation(const std::shared_ptr<CGameMapLocation>& location);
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
    int32_t m_MapClickActionType = 0;
    bool m_AutoShowConnections = true;
    bool m_MapVisible = false;
    float m_Progress = 0.0f;
    float m_Speed = 0.0f;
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
    // Reachable from now on: revealed and shown.
    void RevealLocation();
    // Out of reach: neither reachable nor revealed, and hidden.
    void HideLocation();
    // The root of the location's scene, kept from the first time the map is entered (with the travel map's
    // connection to that scene); empty until then.
    virtual std::shared_ptr<CHierarchyRoot> GetLocationRoot() const;
    void SetLocationRoot(const std::shared_ptr<CHierarchyRoot>& root);

private:
    // The name of the location's scene for the log; "<unknown>" without one.
    std::string GetLocationRootName() const;

    reference_ptr<CHierarchyRoot> m_LocationRoot;
};

// A path drawn on the map between two locations; hidden until something reveals it.
class CGameMapConnector : public CPanel
{
    TV_RTTI_CLASS(CGameMapConnector, CPanel)
};

class CGameMapMacroLocation : public CGameMapLocationBase
{
    TV_RTTI_CLASS(CGameMapMacroLocation, CGameMapLocationBase)

public:
    void OnClicked() override;
};
} // namespace Tovra
