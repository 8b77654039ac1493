#pragma once
// The travel map: shown and hidden with a progress animation that a controller puts on screen, the places
// on it (locations and macro-locations, each drawn by its state) and the paths between them, the player's
// current location, where the player can travel from there, and the map's part in the hints.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/Profile/IProfileMonitor.h"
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
class IGfxImage2D;
class IProfile;
struct SGestureEventInfo;
class CGameMapLocation;
class CGameMapLocationBase;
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

class CGameMap;

// Whether the active player's difficulty switches the action markers off; withoutProfile answers when no
// player is active.
bool AreActionMarkersOffByDifficulty(bool withoutProfile);

// Tells the map when the player's difficulty changes: the action markers depend on it.
class CGameMapPMWraper : public CProfileMonitorBase
{
public:
    void SetMap(const std::shared_ptr<CGameMap>& map) { m_Map = map; }
    void OnDifficultyChanged(const std::shared_ptr<IProfile>& profile, int32_t difficulty) override;

private:
    std::weak_ptr<CGameMap> m_Map;
};

class CGameMap : public CHierarchyObject
{
    TV_RTTI_CLASS(CGameMap, CHierarchyObject)

public:
    // The marker size of a texture the renderer does not know.
    static constexpr float kUnknownMarkerSize = 20.0f;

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

    // The map's own hint: open the map, or travel to a visited location whose scene still holds something to
    // do. False while a location's scene is being searched, so the map does not answer for itself.
    virtual bool HasMapHint();
    virtual void ShowMapHint(SHintPresentation& presentation);
    // The fast-forward's move: opens the map, or travels where something is left to do.
    virtual bool FastForwardStep();
    // Every location searches its scene again, at the pace "SetHintPerFrame" gives.
    void MarkLocationsForHintCheck();
    void RefreshActionMarkers();
    // Whether map hints answer at all: cleared while a location's scene is searched (shared by every map).
    static bool AreMapHintsEnabled();
    static void SetMapHintsEnabled(bool enabled);

    float GetShowProgress() const { return m_Progress; }
    void Update(float frameTime) override;
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void OnLoad() override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    // A first touch anywhere ends the touch preview of the places it does not land on.
    void OnInputGestureStart(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture) override;
    void OnGestureNotification(const std::shared_ptr<CWidget>& target, const SGestureEventInfo& gesture);
    const std::vector<std::shared_ptr<CGameMapLocation>>& GetLocations() const { return m_Locations; }
    const std::vector<std::shared_ptr<CGameMapMacroLocation>>& GetMacroLocations() const { return m_MacroLocations; }
    const std::vector<std::shared_ptr<CGameMapConnector>>& GetConnectors() const { return m_Connectors; }
    int32_t GetTravelMethod() const { return m_TravelMethod; }
    int32_t GetMapClickActionType() const { return m_MapClickActionType; }
    bool UsesHints() const { return m_UseHints; }

    // What the places read of the map for their look.
    const std::string& GetActionAvailableTexture() const { return m_ActionAvailableTexture; }
    const std::string& GetYouAreHereTexture() const { return m_YouAreHereTexture; }
    const std::string& GetSubLocationAvailableTexture() const { return m_SubLocationAvailableTexture; }
    int32_t GetMapCursorType() const { return m_MapCursorType; }
    int32_t GetLockedLocationCursorType() const { return m_LockedLocationCursorType; }
    int32_t GetLockedMacroLocationCursorType() const { return m_LockedMacroLocationCursorType; }
    bool UsesLocationLockedCursor() const { return m_UseLocationLockedCursor; }
    bool ShowsOverEffectOnLockedLocations() const { return m_ShowOverEffectOnLockedLocations; }
    // Units of glow a second: 1 / "Mouse Over Fade Time" (100000 at 0, so the glow arrives at once).
    float GetMouseOverFadeSpeed() const;
    const vec2& GetMouseOverEndScale() const { return m_MouseOverEndScale; }
    const vec2& GetActionAvailableOffset() const { return m_ActionAvailableOffset; }
    const vec2& GetYouAreHereOffset() const { return m_YouAreHereOffset; }
    const vec2& GetSubLocationAvailableOffset() const { return m_SubLocationAvailableOffset; }
    const vec2& GetActionAvailableSize() const { return m_ActionAvailableSize; }
    const vec2& GetYouAreHereSize() const { return m_YouAreHereSize; }
    const vec2& GetSubLocationAvailableSize() const { return m_SubLocationAvailableSize; }
    std::shared_ptr<CHierarchyObject> GetProgressTarget() const { return m_ProgressTarget.lock(); }
    bool HasProfileMonitor() const { return m_ProfileMonitor != nullptr; }

    // How many map locations the map steps each frame: "SetHintPerFrame" (alias "SetHPS") stores it
    // clamped to 0.05 .. 30; 1 at start.
    static void SetHintPerFrame(float perFrame);
    static float GetHintPerFrame();

private:
    // Whether a change to the other state runs at once (no controller, or one without a duration).
    bool StartChange(const std::shared_ptr<CProgressControler>& controller, bool immediate, float& speed) const;
    void EndChange();
    void ApplyProgress();
    // What a click on a place does by "Map Click Action Type"; the destination is the location travel uses
    // (a macro-location's main one, which may be empty).
    void TravelTo(const std::shared_ptr<CGameMapLocationBase>& clicked, const std::shared_ptr<CGameMapLocation>& destination,
                  const std::shared_ptr<CGameMapLocation>& mainLocation);
    // The searches of the locations' scenes, spread over the frames at the hint rate.
    void StepHintChecks();
    // A visited location with something to do whose scene is not the one the map stands in.
    std::shared_ptr<CGameMapLocation> FindLocationWithHint() const;
    // The marker sizes from their textures, for a map loaded only to declare its resources.
    void SizeMarkersFromTextures();

    std::string m_ActionAvailableTexture;
    std::string m_YouAreHereTexture;
    std::string m_SubLocationAvailableTexture;
    int32_t m_MapCursorType = 0;
    int32_t m_LockedLocationCursorType = 0;
    int32_t m_LockedMacroLocationCursorType = 0;
    float m_MouseOverFadeTime = 1.0f;
    vec2 m_ActionAvailableOffset{0.0f, 0.0f};
    vec2 m_YouAreHereOffset{0.0f, 0.0f};
    vec2 m_SubLocationAvailableOffset{0.0f, 0.0f};
    vec2 m_MouseOverEndScale{1.2f, 1.2f};
    reference_ptr<CWidget> m_TravelButton;
    reference_ptr<CLocationSwitcher> m_TravelSwitcher;
    reference_ptr<CLocationSwitcher> m_MainSwitcher;
    bool m_AutoShowConnections = true;
    bool m_HideOnEnter = true;
    bool m_HideOnLoad = true;
    bool m_UseHints = true;
    bool m_UseLocationLockedCursor = false;
    bool m_ShowOverEffectOnLockedLocations = false;
    reference_ptr<CProgressControler> m_ProgressControler;
    reference_ptr<CHierarchyObject> m_ProgressTarget;
    reference_ptr<CWidget> m_ShowMapButton;
    int32_t m_MapClickActionType = 0;
    int32_t m_TravelMethod = 1;
    vec2 m_ActionAvailableSize{0.0f, 0.0f};
    vec2 m_YouAreHereSize{0.0f, 0.0f};
    vec2 m_SubLocationAvailableSize{0.0f, 0.0f};
    reference_ptr<CGameMapLocation> m_LastVisited;
    bool m_MapVisible = false;

    bool m_HiddenOnLoad = false;
    bool m_SwitcherListsStale = true;
    std::vector<std::shared_ptr<CGameMapLocation>> m_Locations;
    std::vector<std::shared_ptr<CGameMapMacroLocation>> m_MacroLocations;
    std::vector<std::shared_ptr<CGameMapConnector>> m_Connectors;
    float m_Progress = 0.0f;
    float m_Speed = 0.0f;
    float m_HintBudget = 1.0f;
    size_t m_HintIndex = 0;
    std::shared_ptr<CGameMapPMWraper> m_ProfileMonitor;
    bool m_ListeningToGestures = false;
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

// A clickable place on the map: its picture shows its state, it glows and grows under the mouse, carries
// the you-are-here and something-to-do markers, and turns clicks and taps into the place's click.
class CGameMapLocationBase : public CPanel
{
    TV_RTTI_CLASS(CGameMapLocationBase, CPanel)

public:
    // Ends the mouse-over state (the map hides).
    virtual void CancelZoom() { UnzoomLocation(); }
    virtual std::string GetOverTexture() const { return m_OverTexture; }
    virtual std::string GetContextString() const { return m_ContextString; }
    virtual int32_t GetCursorType(const CGameMap& map) const;
    // Enters the mouse-over (or touch-preview) state: glow, cursor and context text.
    virtual void ZoomLocation(bool byTouch);
    virtual void UnzoomLocation();
    // In the mouse-over (or touch-preview) state, so holding the cursor layer.
    bool IsZoomed() const { return m_Zoomed; }
    // Once per place in the game: hidden until revealed, its scale kept, empty state textures filled.
    virtual void InitializeOnFirstLoad();
    // The place's own click: what each kind of place hands to the map.
    virtual void OnClicked() {}
    virtual bool ShowsOverEffect() const { return true; }
    // The picture (and the visibility) follows the flags.
    virtual void RefreshState();
    // Whether the context text stands beside the place rather than following the cursor.
    virtual bool TakesCursorContext(bool /*byTouch*/) const { return false; }

    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector) override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void Destroy() override;
    // A first touch that lands elsewhere ends this place's touch preview.
    virtual void OnGestureNotification(const std::shared_ptr<CWidget>& target, const SGestureEventInfo& gesture);
    void OnVisibilityChange() override;
    void OnTransformationChanged() override;
    void UpdateGfxColor() override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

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
    // The something-to-do marker is shown.
    bool IsActionAvailable() const { return m_ActionAvailable; }
    bool IsTouchPreviewArmed() const { return m_TouchPreview; }
    float GetGlowLevel() const { return m_GlowLevel; }
    bool IsFirstLoad() const { return m_FirstLoad; }
    std::shared_ptr<IGfxImage2D> GetYouAreHereImage() const { return m_YouAreHereImage; }
    std::shared_ptr<IGfxImage2D> GetActionAvailableImage() const { return m_ActionAvailableImage; }
    std::shared_ptr<IGfxImage2D> GetGlowImage() const { return m_GlowImage; }
    // The map the place loaded under, or, before its load, the first map above it.
    std::shared_ptr<CGameMap> GetOwningMap() const;

protected:
    // An image of the place's own, hidden until its state shows it.
    std::shared_ptr<IGfxImage2D> MakeMarkerImage(bool visible);
    // Places a marker so that its centre is at the position and it keeps its size in pixels whatever the
    // place's scale.
    void PlaceMarker(IGfxImage2D& image, const vec2& position);
    // Gives a marker its texture, size and position from the map.
    void LoadMarker(IGfxImage2D& image, const std::string& texture, const vec2& size, const vec2& position,
                    bool visible);
    // Empties the map places' cursor layer.
    void ReleaseCursor();

    std::string m_NormalTexture;
    std::string m_GreyTexture;
    std::string m_AvailableTexture;
    std::string m_OverTexture;
    std::string m_LockedTexture;
    std::string m_ContextString;
    vec2 m_ActionAvailableOffset{0.0f, 0.0f};
    vec2 m_YouAreHereOffset{0.0f, 0.0f};
    bool m_AdditiveOver = false;
    vec2 m_SavedScale{0.0f, 0.0f};
    bool m_FirstLoad = true;
    bool m_Reachable = false;
    bool m_Visited = false;
    bool m_Revealed = false;
    bool m_Locked = false;

    std::weak_ptr<CGameMap> m_Map;
    bool m_YouAreHere = false;
    bool m_ActionAvailable = false;
    bool m_TouchPreview = true;
    bool m_Zoomed = false;
    // This place's cursor stands on the map places' layer: given back even when the place has since lost
    // its over effect (gone out of reach while hovered).
    bool m_HoldsCursor = false;
    float m_FadeSpeed = 0.0f;
    float m_GlowLevel = 0.0f;
    vec2 m_YouAreHerePosition{0.0f, 0.0f};
    vec2 m_ActionAvailablePosition{0.0f, 0.0f};
    std::shared_ptr<IGfxImage2D> m_YouAreHereImage;
    std::shared_ptr<IGfxImage2D> m_ActionAvailableImage;
    std::shared_ptr<IGfxImage2D> m_GlowImage;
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
    virtual void OnLeaveLocation();
    // Reachable from now on: revealed and shown.
    void RevealLocation();
    // Out of reach: neither reachable nor revealed, and hidden.
    void HideLocation();
    // The root of the location's scene, kept from the first time the map is entered (with the travel map's
    // connection to that scene); empty until then.
    virtual std::shared_ptr<CHierarchyRoot> GetLocationRoot() const;
    void SetLocationRoot(const std::shared_ptr<CHierarchyRoot>& root);
    std::shared_ptr<CProject_Location> GetLocationReference() const;
    std::shared_ptr<CGameMapMacroLocation> GetMacroLocation() const { return m_MacroLocation.lock(); }
    // The map's hierarchy is entered: the first time the location connects to its scene's enter and leave.
    void EnterLocation() override;
    void OnLoad() override;
    void Destroy() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void InitializeOnFirstLoad() override;
    bool ShowsOverEffect() const override;
    void RefreshState() override;
    int32_t GetCursorType(const CGameMap& map) const override;
    bool TakesCursorContext(bool /*byTouch*/) const override { return true; }
    // The switchers of the location's scene, which decide where the player can go from here.
    void RebuildSwitcherList();
    // The first interactive switcher of the scene that leads to the location; empty when none does.
    std::shared_ptr<CHierarchySwitcher> FindSwitcherTo(const CGameMapLocation& target) const;
    void AddReachableNeighbour(const std::shared_ptr<CGameMapLocation>& target);
    // Reveals, along the connectors that are not locked, the ends the scene has a way to.
    void RevealNeighbours(const std::vector<std::shared_ptr<CGameMapConnector>>& connectors);
    std::vector<std::shared_ptr<CGameMapLocation>>& Neighbours() { return m_Neighbours; }
    bool IsFirstEnter() const { return m_FirstEnter; }

    // One hint search over the location's scene; the marker follows.
    void UpdateHintState();
    void UpdateActionMarker();
    bool HasHint() const { return m_HasHint; }
    bool IsMarkerWanted() const { return m_MarkerWanted; }
    bool IsHintCheckNeeded() const { return m_HintCheckNeeded; }
    void MarkForHintCheck() { m_HintCheckNeeded = true; }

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
    bool m_HasHint = false;
    bool m_MarkerWanted = false;
    bool m_HintCheckNeeded = true;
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
    // Whether the available marker is wanted: the far end is reachable and not yet visited.
    bool IsMarkerWanted() const { return m_MarkerWanted; }
    std::shared_ptr<IGfxImage2D> GetMarkerImage() const { return m_MarkerImage; }
    void Update(float frameTime) override;
    void RefreshRenderState() override;
    void OnCreate(bool loading) override;
    // Hidden at its first load in the game, until a reveal shows it.
    void OnLoad() override;
    void OnVisibilityChange() override;
    void OnTransformationChanged() override;

private:
    void UpdateMarkerVisibility();

    reference_ptr<CGameMapLocation> m_StartLocation;
    reference_ptr<CGameMapLocation> m_EndLocation;
    bool m_OneWay = false;
    bool m_ShowAvailableLocation = false;
    vec2 m_LocationAvailableOffset{0.0f, 0.0f};
    bool m_FirstLoad = true;
    bool m_Locked = false;
    bool m_MarkerWanted = false;
    vec2 m_MarkerPosition{0.0f, 0.0f};
    std::shared_ptr<IGfxImage2D> m_MarkerImage;
};

// A region standing for several locations: its state is worked out from theirs and a click travels to its
// main location.
class CGameMapMacroLocation : public CGameMapLocationBase
{
    TV_RTTI_CLASS(CGameMapMacroLocation, CGameMapLocationBase)

public:
    // A member announces itself as it loads; each is listed once.
    virtual void AddSubLocation(const std::shared_ptr<CGameMapLocation>& location);
    std::shared_ptr<CGameMapLocation> GetMainLocation() const { return m_MainLocation.lock(); }
    const std::vector<reference_ptr<CGameMapLocation>>& GetConnectedLocations() const { return m_ConnectedLocations; }
    bool IsSubLocationAvailableVisible() const { return m_SubLocationAvailableVisible; }
    std::shared_ptr<IGfxImage2D> GetSubLocationImage() const { return m_SubLocationImage; }

    void RefreshRenderState() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;
    void OnVisibilityChange() override;
    void OnTransformationChanged() override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    std::string GetOverTexture() const override;
    std::string GetContextString() const override;
    int32_t GetCursorType(const CGameMap& map) const override;
    void InitializeOnFirstLoad() override;
    void OnClicked() override;
    // The flags, markers and picture aggregated from the members; always drawn.
    void RefreshState() override;
    bool TakesCursorContext(bool byTouch) const override { return byTouch; }

private:
    std::string m_OverNormalTexture;
    std::string m_OverGreyTexture;
    std::string m_OverAvailableTexture;
    std::string m_OverLockedTexture;
    vec2 m_SubLocationAvailableOffset{0.0f, 0.0f};
    reference_ptr<CGameMapLocation> m_MainLocation;
    std::string m_LockedContextString;
    bool m_SubLocationAvailableVisible = false;
    std::vector<reference_ptr<CGameMapLocation>> m_ConnectedLocations;

    bool m_AnyMemberAvailable = false;
    vec2 m_SubLocationPosition{0.0f, 0.0f};
    std::shared_ptr<IGfxImage2D> m_SubLocationImage;
};
} // namespace Tovra
