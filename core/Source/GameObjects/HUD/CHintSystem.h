#pragma once
// The hint system: the scene object that owns the HUD's hint button and everything around it. A click asks
// the hint search for the next useful move (unless the button recharges or the last hint was too recent),
// the presentation shows it (an effect from the button to the object, a comment, the camera), the compass
// turns to it, and the button recharges for the time the player's difficulty gives; the use is reported to
// the achievements, the analytics and the event reporter. Between requests it makes objects glimmer now and
// then. The project's fast-forward, the travel map, the location-group indicator, the zoom switchers, the
// book and the cut-scenes reach it through CHintSystem::GetInstance.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/HUD/SHintData.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CAnimation;
class CGameObject;
class CHierarchy;
class CHierarchyObject2D;
class CHierarchySwitcher;
class CHintCompass;
class CHintSystem;
class CItem;
class CKeyVec2;
class CMultiFlight;
class CPAHintLogic;
class CParticleEffect2D;
class CScenario;
class CTypeInfo;
class CWidget;
class IHierarchy;
struct SSavedStreamForm;

// What the glimmering asks of a candidate, whatever its class; an object that is gone answers false and
// empty everywhere.
class CGlimmerableWrapper
{
public:
    virtual ~CGlimmerableWrapper() = default;
    // The object when it is a widget.
    virtual std::shared_ptr<CWidget> GetWidget() const;
    virtual bool CanGlimmer() const = 0;
    virtual bool IsInOpenZoom() const = 0;
    virtual bool HasBeenUsed() const = 0;
    virtual std::shared_ptr<CHierarchyObject> GetObject() const = 0;
    virtual bool IsKindOf(const CTypeInfo* type) const;
};

// Instantiated for game objects, the second item system's owners and the hint hooks.
template <class T>
class CGlimmerableWrapperImpl final : public CGlimmerableWrapper
{
public:
    explicit CGlimmerableWrapperImpl(const std::shared_ptr<T>& object) : m_Object(object) {}
    bool CanGlimmer() const override
    {
        std::shared_ptr<T> object = m_Object.lock();
        return object && object->CanGlimmer();
    }
    bool IsInOpenZoom() const override
    {
        std::shared_ptr<T> object = m_Object.lock();
        return object && object->IsInOpenZoom();
    }
    bool HasBeenUsed() const override
    {
        std::shared_ptr<T> object = m_Object.lock();
        return object && object->HasBeenUsed();
    }
    std::shared_ptr<CHierarchyObject> GetObject() const override { return m_Object.lock(); }

private:
    std::weak_ptr<T> m_Object;
};

// The hint system's presentation: plays clones of its scenario and multi-flight fields under a temporary
// parent, keeps them on moving objects every frame, delays some of them, and stops them all at once when a
// zoom opens or a cut-scene starts. The fields it reads are the hint system's own.
struct SHintPresentation
{
    using ScenarioField = reference_ptr<CHierarchyObject>;
    using FlightField = reference_ptr<CMultiFlight>;
    using ObjectList = std::vector<std::shared_ptr<CHierarchyObject>>;

    // A keyframe kept on an object: its value follows the object every frame.
    struct SKeyFollower
    {
        std::weak_ptr<CKeyVec2> m_Key;
        std::weak_ptr<CHierarchyObject> m_Target;
    };
    // A played clone whose animated object is kept on its target.
    struct SEffectFollower
    {
        std::weak_ptr<CScenario> m_Scenario;
        std::weak_ptr<CHierarchyObject> m_Target;
        std::weak_ptr<CHierarchyObject2D> m_Animated;
    };
    struct SDelayedPlay
    {
        std::weak_ptr<CScenario> m_Scenario;
        float m_Remaining = 0.0f;
    };

    explicit SHintPresentation(CHintSystem& owner) : m_Owner(owner) {}

    // Shows the last hint of the list, starting the effects at start (may be empty).
    void PresentHints(const HintList& hints, const std::shared_ptr<CHierarchyObject2D>& start);

    std::shared_ptr<CMultiFlight> StartFlightTo(const FlightField& field,
                                                const std::shared_ptr<CHierarchyObject>& start,
                                                const std::shared_ptr<CHierarchyObject>& target);
    std::shared_ptr<CMultiFlight> StartFlightVia(const FlightField& field,
                                                 const std::shared_ptr<CHierarchyObject>& start,
                                                 const std::shared_ptr<CHierarchyObject>& via,
                                                 const std::shared_ptr<CHierarchyObject>& target);
    // Only with "Floating Hint Effect": a started clone of the field's template flying through the objects.
    std::shared_ptr<CMultiFlight> CreateFlight(const FlightField& field, const ObjectList& objects);
    std::shared_ptr<CMultiFlight> CreateFlightThroughPoints(const FlightField& field,
                                                            const std::vector<vec2>& points);

    // The time, from now, at which the effect reaches its first target keyframe.
    float PlayFloatingEffect(const ScenarioField& field, const std::shared_ptr<CHierarchyObject>& target,
                             const std::shared_ptr<CHierarchyObject>& start, const vec2& targetPoint,
                             const vec2& startPoint, bool useTemplateStart, bool addHudPosition, float delay);
    float PlayFloatingEffectBetween(const ScenarioField& field,
                                    const std::shared_ptr<CHierarchyObject>& target,
                                    const std::shared_ptr<CHierarchyObject>& start, float delay)
    {
        return PlayFloatingEffect(field, target, start, vec2{0.0f, 0.0f}, vec2{0.0f, 0.0f}, true, true,
                                  delay);
    }
    // The flight from start to the target when its template is set, else the floating scenario between them.
    void FlyOrFloatTo(const FlightField& flight, const ScenarioField& scenario,
                      const std::shared_ptr<CHierarchyObject>& start,
                      const std::shared_ptr<CHierarchyObject>& target)
    {
        if (!StartFlightTo(flight, start, target))
            PlayFloatingEffectBetween(scenario, target, start, 0.0f);
    }
    // A scenario or a particle effect played on the object without flying; an empty parent is the temporary
    // one.
    std::shared_ptr<CHierarchyObject> PlayEffectOn(const ScenarioField& field,
                                                   const std::shared_ptr<CHierarchyObject>& target,
                                                   const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CScenario> PlayScenarioOn(const std::shared_ptr<CScenario>& scenario,
                                              const std::shared_ptr<CHierarchyObject>& target,
                                              const std::shared_ptr<CHierarchyObject>& parent);
    std::shared_ptr<CParticleEffect2D> PlayParticleEffectOn(const std::shared_ptr<CParticleEffect2D>& effect,
                                                            const std::shared_ptr<CHierarchyObject>& target,
                                                            const std::shared_ptr<CHierarchyObject>& parent);
    void PlayScenarioDelayed(const std::shared_ptr<CScenario>& scenario, float delay);
    void UpdateDelayedPlays(float dt);
    // Removes the clones a stop left once their fade-out is over: stopped, they would never finish and delete
    // themselves, and would stay under the temporary parent (and in saved games) for good.
    void UpdateStoppedClones(float dt);
    void UpdateFollowers();

    void PresentSwitcherHint(const std::shared_ptr<CHierarchySwitcher>& switcher,
                             const std::shared_ptr<CHierarchyObject>& start);
    // The comment of the hint found behind the switcher: what awaits there.
    void ShowSwitcherComment(const HintList& hints);

    void ShowHintOnObjects(const ObjectList& objects);
    void ShowHintOnObjectsFromButton(const ObjectList& objects);
    void ShowHintPath(const std::vector<vec2>& points);
    void StopEffects();
    bool PlayGlimmering(const std::shared_ptr<CWidget>& widget);

    bool HasDelayedPlays() const { return !m_DelayedPlays.empty(); }
    bool HasStoppedClones() const { return !m_StoppedClones.empty(); }
    const std::vector<SKeyFollower>& GetKeyFollowers() const { return m_KeyFollowers; }
    const std::vector<SEffectFollower>& GetEffectFollowers() const { return m_EffectFollowers; }

private:
    void ShowComment(const std::string& text) const;
    void ShowItemHint(const SHintData& hint, const std::shared_ptr<CHierarchyObject>& start,
                      std::shared_ptr<CHierarchyObject>& a, std::shared_ptr<CHierarchyObject>& b);
    void ShowItemV2Hint(const SHintData& hint, const std::shared_ptr<CHierarchyObject>& start,
                        std::shared_ptr<CHierarchyObject>& a, std::shared_ptr<CHierarchyObject>& b);
    void FocusCamera(const std::shared_ptr<CHierarchyObject>& a,
                     const std::shared_ptr<CHierarchyObject>& b) const;

    // While one effect is played on several objects, its copies are read from one saved form of it: the
    // template does not change between them.
    void BeginEffectCopies() { m_CopyingEffects = true; }
    void EndEffectCopies();
    std::shared_ptr<CScenario> CopyEffect(const std::shared_ptr<CScenario>& effect,
                                          const std::shared_ptr<CHierarchyObject>& parent);

    CHintSystem& m_Owner;
    bool m_CopyingEffects = false;
    std::weak_ptr<CScenario> m_SavedEffectSource;
    std::weak_ptr<CHierarchyObject> m_SavedEffectParent;
    std::shared_ptr<SSavedStreamForm> m_SavedEffect;
    std::vector<SKeyFollower> m_KeyFollowers;
    std::vector<SEffectFollower> m_EffectFollowers;
    std::vector<SDelayedPlay> m_DelayedPlays;
    // Clones stopped while playing, each with the time left of its fade-out.
    std::vector<SDelayedPlay> m_StoppedClones;
};

class CHintSystem : public CHierarchyObject
{
    TV_RTTI_CLASS(CHintSystem, CHierarchyObject)

public:
    // The name of the object under which the presentation's clones live.
    static constexpr const char* kTempObjectsParentName = "HintTempObjectsParent";
    // The render layer of the hint flights: above the scene's objects.
    static constexpr int32_t kFlightLayer = 13;
    // Below this many seconds a recharge is not worth showing: the button stays usable.
    static constexpr float kMinRechargeTime = 0.1f;
    static constexpr float kCheatRechargeTime = 0.05f;
    static constexpr float kButtonFadeTime = 0.5f;
    static constexpr float kStopFadeTime = 0.7f;

    CHintSystem();
    ~CHintSystem() override;

    static std::shared_ptr<CHintSystem> GetInstance() { return s_Instance.lock(); }

    // ---- Requests
    void ShowHint();
    void ForceShowHint();
    bool InvokeHint();
    void LoadHintAnimationFinished();
    void OnNavButtonClicked();
    void ShowHintButton(bool show);
    void Enable() { m_Enabled = true; }
    void Disable() { m_Enabled = false; }
    bool IsHintSystemEnabled() const { return m_Enabled; }

    // ---- Searches for other parts of the game
    // Whether the hierarchy still holds a hint; never a close-zoom one, and no "Found hint" lines.
    virtual bool HasHintIn(const std::shared_ptr<CHierarchy>& hierarchy);
    bool SearchHintWithCustomSeed(HintList& out);
    bool SearchHintForFastForward(HintList& out);
    bool CanUseItemIn(const std::shared_ptr<CHierarchyObject>& root, const std::shared_ptr<CItem>& item);
    bool HasUseHintIn(const std::shared_ptr<CHierarchyObject>& root);
    std::shared_ptr<CHierarchyObject> GetSearchRoot() const;
    bool RunSearch(const std::shared_ptr<CHierarchyObject>& root, HintList& out,
                   bool includeDiaryMapSwitchers, bool shuffle);
    const HintList& GetFoundHints() const { return m_FoundHints; }
    std::shared_ptr<CPAHintLogic> GetSearchLogic() const { return m_Logic; }

    // ---- The button and its recharge
    std::shared_ptr<CWidget> GetHintButton() const;
    std::shared_ptr<CWidget> GetNavigateButton() const;
    float GetRechargeDuration() const;
    void StartRecharge(bool fireUsedUp);
    void SetHintButtonInput(bool enabled);
    void ConvertScenariosToAnimations();
    std::shared_ptr<CAnimation> GetRechargeAnimation() const;

    // ---- Presentation
    std::shared_ptr<CHierarchyObject2D> GetHintTempObjectsParent();
    void StopHintEffects();
    // A name the diary button and the game objects use for the same.
    void StopHintEffect() { StopHintEffects(); }
    // How many stops were asked for (zooms opening and closing, cut-scenes, the diary).
    int32_t GetHintEffectStops() const { return m_EffectStops; }
    void ShowHintOnObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects,
                           bool fromHintButton);
    // Whether effects fly to their objects: only then does a hint from the button start at the button.
    bool HasFloatingHintEffect() const { return m_FloatingHintEffect; }
    void ShowHintPath(const std::vector<vec2>& points);
    // The last path asked for and how many were: a puzzle's hint is its path, which the tests of the puzzles read.
    const std::vector<vec2>& GetLastHintPath() const { return m_LastHintPath; }
    int32_t GetHintPathCount() const { return m_HintPaths; }
    SHintPresentation& GetPresentation() { return m_Presentation; }

    // ---- Glimmering
    void UpdateGlimmering(float dt);
    void InvokeGlimmering();
    void FindGlimmeringGameObjects();
    void AddOrRemoveTrackedObject(bool remove, const std::shared_ptr<CHierarchyObject>& object);
    bool IsTracked(const std::shared_ptr<CHierarchyObject>& object) const;
    float GetGlimmerTimer() const { return m_GlimmerTimer; }
    const std::vector<std::shared_ptr<CGlimmerableWrapper>>& GetGlimmerCandidates() const
    {
        return m_GlimmerCandidates;
    }

    // ---- Overrides
    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void EnterLocation() override;
    void LeaveLocation() override;
    void Destroy() override;
    void OnCreate(bool loading) override;
    void OnLoad() override;

private:
    friend struct SHintPresentation;

    void RechargeAfterHint();
    bool HasLiveBlocker() const;
    // Where the glimmering takes its objects from.
    std::shared_ptr<CHierarchy> GetGlimmeringHierarchy() const;
    void ReportHintUse(const SHintData& hint) const;
    static void ForgetInstance();

    static std::weak_ptr<CHintSystem> s_Instance;

    // The presentation's fields, in the order they are registered.
    reference_ptr<CHierarchyObject> m_HOHintScenario;
    reference_ptr<CHierarchyObject> m_ItemHintScenario;
    reference_ptr<CHierarchyObject> m_ItemInInvHintScenario;
    reference_ptr<CHierarchyObject> m_AEHintScenario;
    reference_ptr<CHierarchyObject> m_HOSwitcherHintScenario;
    reference_ptr<CHierarchyObject> m_MGSwitcherHintScenario;
    reference_ptr<CHierarchyObject> m_LocationSwitcherHintScenario;
    reference_ptr<CHierarchyObject> m_FlyToLocationSwitcherScenario;
    reference_ptr<CHierarchyObject> m_ZoomSwitcherHintScenario;
    reference_ptr<CHierarchyObject> m_GlimmeringScenario;
    reference_ptr<CMultiFlight> m_HOItemFlight;
    reference_ptr<CMultiFlight> m_ItemFlight;
    reference_ptr<CMultiFlight> m_ItemInInventoryFlight;
    reference_ptr<CMultiFlight> m_AEFlight;
    reference_ptr<CMultiFlight> m_HOSwitcherFlight;
    reference_ptr<CMultiFlight> m_MGSwitcherFlight;
    reference_ptr<CMultiFlight> m_LocationSwitcherFlight;
    reference_ptr<CMultiFlight> m_ZoomSwitcherFlight;

    float m_HintLoadTime = 0.0f;
    float m_HintAdvancedLoadTime = 2.5f;
    float m_HintExpertLoadTime = 5.0f;
    reference_ptr<CAnimation> m_RechargeAnimation;
    float m_GlimmeringDeltaTime = 5.0f;
    reference_ptr<CWidget> m_HintButton;
    reference_ptr<CWidget> m_NavigateButton;
    bool m_FloatingHintEffect = false;
    float m_FloatingHintEffectSpeed = 100.0f;
    float m_FloatingHintEffectMinTime = 1.0f;
    float m_CommentShowTime = 8.0f;
    reference_ptr<CHintCompass> m_HintCompass;
    reference_ptr<CHierarchyObject2D> m_HintStartMarker;
    float m_MinHintCooldown = 1.0f;
    float m_HintTimeOnLeave = 0.0f;
    bool m_Enabled = true;
    std::vector<reference_ptr<CHierarchyObject>> m_GlimmeringBlockers;
    reference_ptr<CScenario> m_RechargeHintScenario;

    float m_LastHintTime = 0.0f;
    float m_GlimmerTimer = 0.0f;
    std::vector<std::shared_ptr<CGlimmerableWrapper>> m_GlimmerCandidates;
    HintList m_FoundHints;
    std::shared_ptr<CPAHintLogic> m_Logic;
    SHintPresentation m_Presentation;
    reference_ptr<CHierarchyObject2D> m_TempObjectsParent;
    int32_t m_EffectStops = 0;
    std::vector<vec2> m_LastHintPath;
    int32_t m_HintPaths = 0;
};
} // namespace Tovra
