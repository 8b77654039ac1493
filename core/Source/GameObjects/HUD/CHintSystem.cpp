// The hint system: its fields, the hint button with its recharge and cooldown, the request with its reports,
// the searches it offers other parts of the game, and the fast-forward's access to the hints. The
// presentation is in SHintPresentation.cpp, the glimmering in CHintSystem_Glimmering.cpp.

#include "core/Source/GameObjects/HUD/CHintSystem.h"

#include <cfloat>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/GameObjects/Animation/CAnimation.h"
#include "core/Source/GameObjects/GameMap/CGameMap.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/HUD/CTutorialObject.h"
#include "core/Source/GameObjects/HUD/CHintCompass.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"
#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/HUD/HintRandom.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CMultiFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/ProjectObjects/Project/CProject_FastForward.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHintSystem, 0)

std::weak_ptr<CHintSystem> CHintSystem::s_Instance;

namespace
{
constexpr const char* kHintInvokingSound = "Hint_Invoking";
// These three texts are used both to register the events in RegisterMembers and to fire them
// later, so registration and firing must go on sharing the constants.
constexpr const char* kHintUsedUp = "Hint used up";
constexpr const char* kHintInvoked = "Hint invoked";
constexpr const char* kHintLoadingFinished = "Hint loading finished";
constexpr const char* kMultiFlightsGroup = "Multi Flights";
// Difficulty values as the profile reports them to GetRechargeDuration. 1 takes the advanced time,
// 2 and 3 share the expert time, and another value keeps the normal one.
constexpr int32_t kAdvancedDifficulty = 1;
constexpr int32_t kExpertDifficulty = 2;
constexpr int32_t kHardExpertDifficulty = 3;
constexpr float kNavigateZoomFactor = 0.25f;

// Filled during registration and used by ConvertScenariosToAnimations to report that it has set
// the recharge animation itself.
SFieldHandle s_RechargeAnimationField;

// Null when there is no profile manager or no active profile, so callers have to test the result.
std::shared_ptr<CProfile> ActiveHintProfile()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    return profiles ? profiles->GetActiveProfile() : nullptr;
}

// The content's play time in seconds: the hint cooldown counts play, not the frames of menus and loading.
float ContentPlaySeconds()
{
    // The project counts in milliseconds: 1500 becomes 1.5 s. Without a project the clock stands
    // at 0, which still lets the first request through because the last hint time starts at the
    // lowest float.
    std::shared_ptr<CProject> project = CProject::GetInstance();
    return project ? static_cast<float>(project->GetContentPlayTime()) * 0.001f : 0.0f;
}

// What the project's fast-forward reaches of the hint system: the searches and the moves they found, carried
// out as the player would.
class CHintSystemFastForward final : public IFastForwardHints
{
public:
    bool IsHudActive() override
    {
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        return hud && hud->IsActive();
    }
    bool SearchHints(HintList& hints, bool seeded) override
    {
        // The system is looked up at each search instead of being stored, so this object keeps
        // working when another hint system takes over as the instance. Without one the answer is
        // false and the list is left as it came.
        std::shared_ptr<CHintSystem> system = CHintSystem::GetInstance();
        if (!system)
            return false;
        // A seeded search shuffles with the custom seed, while the other keeps the order in which
        // the logic finds the hints.
        return seeded ? system->SearchHintWithCustomSeed(hints) : system->SearchHintForFastForward(hints);
    }
    void SimulateClick(const std::shared_ptr<CHierarchyObject>& object,
                       const std::shared_ptr<CHierarchyObject>& item) override
    {
        // An object that is no CGameObject is skipped silently; the item is passed on as a widget.
        if (std::shared_ptr<CGameObject> target = DynamicCast<CGameObject>(object))
            target->SimulateClick(DynamicCast<CWidget>(item));
    }
    void CheatPickNextItem(const std::shared_ptr<CHierarchyObject>& instance) override
    {
        if (std::shared_ptr<CHOInstance> scene = DynamicCast<CHOInstance>(instance))
            scene->CheatFindRandomItem();
    }
    void CloseOpenZoom() override
    {
        if (std::shared_ptr<CZoomContent> open = CZoomScene::GetOpenZoomContent())
            open->Hide();
    }
    bool TravelMapStep(const std::shared_ptr<CHierarchyObject>& object) override
    {
        std::shared_ptr<CGameMap> map = DynamicCast<CGameMap>(object);
        return map && map->FastForwardStep();
    }
    void SimulateItemUse(const std::shared_ptr<CHierarchyObject>& object,
                         const std::shared_ptr<CHierarchyObject>& item) override
    {
        // Both casts must succeed: a target without an item V2 instance, or the reverse, does
        // nothing.
        std::shared_ptr<CGameObject> target = DynamicCast<CGameObject>(object);
        std::shared_ptr<CItemV2Instance> instance = DynamicCast<CItemV2Instance>(item);
        if (target && instance)
            target->UseItemV2(instance);
    }
    void ExecuteHook(const std::shared_ptr<CHierarchyObject>& object, int32_t kind,
                     const std::shared_ptr<CHierarchyObject>& item) override
    {
        std::shared_ptr<CHintLogicObjectHook> hook = DynamicCast<CHintLogicObjectHook>(object);
        if (!hook)
            return;
        // The kind picks which of the hook's three actions runs. Every kind other than the two
        // item kinds ends in DoHintAction, so a new hook kind that carries an item needs its own
        // branch here. The hook's answer is not passed back.
        if (kind == kHintItemOnHook)
            hook->DoItemHintAction(DynamicCast<CItem>(item));
        else if (kind == kHintItemV2OnHook)
            hook->DoItemV2HintAction(DynamicCast<CItemV2Instance>(item));
        else
            hook->DoHintAction();
    }
    void Collect(const std::shared_ptr<CHierarchyObject>& object) override
    {
        // The hint names the item instance, but what gets collected is the pickup that owns it. An
        // instance whose owner is not a pickup is left alone.
        std::shared_ptr<CItemV2Instance> instance = DynamicCast<CItemV2Instance>(object);
        if (std::shared_ptr<CItemV2Pickup> pickup =
                DynamicCast<CItemV2Pickup>(instance ? instance->GetOwner() : nullptr))
            pickup->Collect(false);
    }
};
} // namespace

// ---- Registration --------------------------------------------------------------------------------------

bool CHintSystem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "HO hint scenario", &CHintSystem::m_HOHintScenario)) |
        FieldDescription("Scenario played on HO objects to indicate a hint. The first track should animate "
                         "the Position property of the hint FX or widget.");
    type->AddField(CreateField("", "Item hint scenario", &CHintSystem::m_ItemHintScenario)) |
        FieldDescription("Scenario played on Item objects in game to indicate a hint. The first track should "
                         "animate the Position property of the hint FX or widget.");
    type->AddField(CreateField("", "Item in Inv hint scenario", &CHintSystem::m_ItemInInvHintScenario)) |
        FieldDescription("Scenario played on Items in inventory to indicate a hint. The first track should "
                         "animate the Position property of the hint FX or widget.");
    type->AddField(CreateField("", "AE hint scenario", &CHintSystem::m_AEHintScenario)) |
        FieldDescription("Scenario played on Active Elements to indicate a hint. The first track should "
                         "animate the Position property of the hint FX or widget.");
    type->AddField(CreateField("", "HO switcher hint scenario", &CHintSystem::m_HOSwitcherHintScenario)) |
        FieldDescription("Scenario played on HO switchers to indicate a hint. The first track should animate "
                         "the Position property of the hint FX or widget.");
    type->AddField(CreateField("", "MG switcher hint scenario", &CHintSystem::m_MGSwitcherHintScenario)) |
        FieldDescription("Scenario played on Minigame switchers to indicate a hint. The first track should "
                         "animate the Position property of the hint FX or widget.");
    type->AddField(
        CreateField("", "Location switcher hint scenario", &CHintSystem::m_LocationSwitcherHintScenario)) |
        FieldDescription("Scenario played on Location switchers to indicate a hint. The first track should "
                         "animate the Position property of the hint FX or widget.");
    type->AddField(
        CreateField("", "Fly to Location switcher scenario", &CHintSystem::m_FlyToLocationSwitcherScenario)) |
        FieldDescription("Scenario played on FX flight to Location switcher. The first track should animate "
                         "the Position property of the hint FX or widget.");
    type->AddField(CreateField("", "Zoom switcher hint scenario", &CHintSystem::m_ZoomSwitcherHintScenario)) |
        FieldDescription("Scenario played on Zoom switchers to indicate a hint. The first track should "
                         "animate the Position property of the hint FX or widget.");
    type->AddField(CreateField("", "Glimmering scenario", &CHintSystem::m_GlimmeringScenario)) |
        FieldDescription("Scenario played on objects in game to periodically show a glimmering visual cue.");
    type->AddField(CreateField(kMultiFlightsGroup, "HO Item", &CHintSystem::m_HOItemFlight)) |
        FieldDescription("MultiFlight invoked on HO objects to indicate a hint.");
    type->AddField(CreateField(kMultiFlightsGroup, "Item", &CHintSystem::m_ItemFlight)) |
        FieldDescription("MultiFlight invoked on Item objects in game to indicate a hint.");
    type->AddField(
        CreateField(kMultiFlightsGroup, "Item In Inventory", &CHintSystem::m_ItemInInventoryFlight)) |
        FieldDescription("MultiFlight invoked on Items in inventory to indicate a hint.");
    type->AddField(CreateField(kMultiFlightsGroup, "AE", &CHintSystem::m_AEFlight)) |
        FieldDescription("MultiFlight invoked on Active Elements to indicate a hint.");
    type->AddField(CreateField(kMultiFlightsGroup, "HO switcher", &CHintSystem::m_HOSwitcherFlight)) |
        FieldDescription("MultiFlight invoked on HO switchers to indicate a hint.");
    type->AddField(CreateField(kMultiFlightsGroup, "MG Switcher", &CHintSystem::m_MGSwitcherFlight)) |
        FieldDescription("MultiFlight invoked on Minigame switchers to indicate a hint.");
    type->AddField(
        CreateField(kMultiFlightsGroup, "Location Switcher", &CHintSystem::m_LocationSwitcherFlight)) |
        FieldDescription("MultiFlight invoked on Location switchers to indicate a hint.");
    type->AddField(CreateField(kMultiFlightsGroup, "Zoom Switcher", &CHintSystem::m_ZoomSwitcherFlight)) |
        FieldDescription("MultiFlight invoked on Zoom switchers to indicate a hint.");

    type->AddField(CreateField("", "Hint load time", &CHintSystem::m_HintLoadTime)) |
        FieldDescription("The duration of hint recharge process.");
    type->AddField(CreateField("", "Hint advanced load time", &CHintSystem::m_HintAdvancedLoadTime)) |
        FieldDescription("The duration of hint recharge process when playing in Advanced mode.");
    type->AddField(CreateField("", "Hint expert load time", &CHintSystem::m_HintExpertLoadTime)) |
        FieldDescription("The duration of hint recharge process when playing in Expert mode.");
    // The handle of this field is kept because ConvertScenariosToAnimations assigns the member
    // directly and then has to announce the change.
    s_RechargeAnimationField.Set(
        type->AddField(CreateField("", "Recharge hint animation", &CHintSystem::m_RechargeAnimation)) |
        FieldDescription("Animation played to indicate the recharging of the hint button."));
    type->AddField(CreateField("", "Glimmering delta time", &CHintSystem::m_GlimmeringDeltaTime)) |
        FieldDescription("The duration between glimmering effects on objects.");
    type->AddField(CreateField("", "Hint button", &CHintSystem::m_HintButton)) |
        FieldDescription("Select a button which will release a hint.");
    type->AddField(CreateField("", "Navigate button", &CHintSystem::m_NavigateButton)) |
        FieldDescription("Select a button which will release a hint.");
    type->AddField(CreateField("", "Floating Hint Effect", &CHintSystem::m_FloatingHintEffect)) |
        FieldDescription(
            "When selected, the hint effects will fly through the screen from hint button to the "
            "highlighted object.");
    type->AddField(CreateField("", "Floating Hint Effect Speed", &CHintSystem::m_FloatingHintEffectSpeed)) |
        FieldDescription("Animation speed of flying hint effect.");
    type->AddField(
        CreateField("", "Floating Hint Effect Min Time", &CHintSystem::m_FloatingHintEffectMinTime)) |
        FieldDescription("Lower bound of flight animation time for flying hint effect.");
    type->AddField(CreateField("", "Comment show time", &CHintSystem::m_CommentShowTime)) |
        FieldDescription(
            "The amount of time before the comment related to the hint is automatically hidden.");
    type->AddField(CreateField("", "Hint compass", &CHintSystem::m_HintCompass)) |
        FieldDescription("Compass pointing to hint target");
    type->AddField(CreateField("", "Hint Start Marker", &CHintSystem::m_HintStartMarker));
    type->AddField(CreateField("", "Min Hint Cooldown", &CHintSystem::m_MinHintCooldown));
    // Carries the recharge position from LeaveLocation to EnterLocation; it is state, not a
    // setting, hence read-only.
    type->AddField(CreateField("", "Hint Time On Leave", &CHintSystem::m_HintTimeOnLeave)) |
        FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "HintSystemEnabled", &CHintSystem::m_Enabled)) |
        FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "GlimmeringBlocker", &CHintSystem::m_GlimmeringBlockers)) |
        FieldFlags(kFieldReadOnly);
    // Input for ConvertScenariosToAnimations, which empties it once the scenario has been moved
    // into an animation.
    type->AddField(CreateField("", "Recharge hint scenario", &CHintSystem::m_RechargeHintScenario)) |
        FieldFlags(kFieldReadOnly);

    // OnLoad connects the buttons and the recharge animation to ShowHint, OnNavButtonClicked and
    // LoadHintAnimationFinished by these texts, so a name changed here has to change there too.
    type->AddFunction(CreateFunctionDef("ShowHint", &CHintSystem::ShowHint));
    type->AddFunction(CreateFunctionDef("ForceShowHint", &CHintSystem::ForceShowHint));
    type->AddFunction(CreateFunctionDef("Enable", &CHintSystem::Enable));
    type->AddFunction(CreateFunctionDef("Disable", &CHintSystem::Disable));
    type->AddFunction(
        CreateFunctionDef("LoadHintAnimationFinished", &CHintSystem::LoadHintAnimationFinished));
    type->AddFunction(CreateFunctionDef("OnNavButtonClicked", &CHintSystem::OnNavButtonClicked));

    // Each event name is registered twice, as a field in the Events group, where actions are
    // chosen from a drop-down, and as a trigger that other objects can connect to.
    for (const char* event : {kHintUsedUp, kHintInvoked, kHintLoadingFinished})
    {
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
        type->AddTrigger(CreateTrigger<>(event));
    }
    return true;
}

// ---- Life cycle ----------------------------------------------------------------------------------------

CHintSystem::CHintSystem() : m_Logic(std::make_shared<CPAHintLogic>()), m_Presentation(*this)
{
    // Never a hint before: the first request is served whatever the cooldown.
    m_LastHintTime = -std::numeric_limits<float>::max();
}

CHintSystem::~CHintSystem() = default;

namespace
{
// The environment whose shutdown forgets the hint system: one loads with every location, and the root runs
// each registration of the callback, so registering at every load grew its list for the whole run.
ISceneEnvironment* g_HintsForgetRegisteredWith = nullptr;
} // namespace

// Runs when the environment shuts down. Clearing the remembered environment matters as much as
// clearing the instance: a later environment could be created at the same address, and OnLoad
// would then take it for one already registered and skip the callback.
void CHintSystem::ForgetInstance()
{
    s_Instance.reset();
    g_HintsForgetRegisteredWith = nullptr;
}

// The sound is registered only under the creation flag that OnLoad reads as editing; with no
// hierarchy nothing is registered.
void CHintSystem::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    if (m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1())
        RegisterMechanicsSound(kHintInvokingSound);
}

void CHintSystem::OnLoad()
{
    CHierarchyObject::OnLoad();
    // Must come before the recharge animation is looked up below: the conversion may create that
    // animation, and it needs its OnEnd connection in this same load.
    ConvertScenariosToAnimations();
    // The system loaded last becomes the instance, replacing an earlier one that may still exist.
    // Destroy allows for this by checking who the instance is.
    s_Instance = GetSelfAs<CHintSystem>();
    // Compares with the environment that already has the callback, so loading ten locations in one
    // environment registers it once. A null environment is remembered as well, but gets no
    // callback.
    if (ISceneEnvironment* environment = SceneServices().m_Environment;
        environment != g_HintsForgetRegisteredWith)
    {
        g_HintsForgetRegisteredWith = environment;
        if (environment != nullptr)
            environment->RegisterShutdownCallback(&CHintSystem::ForgetInstance);
    }
    // A system without a hierarchy counts as being edited, so it neither offers hints to the
    // fast-forward nor reacts to its hint button.
    const bool editing = m_pHierarchy == nullptr || m_pHierarchy->GetCreationFlag1();
    if (!editing)
        CProject::SetFastForwardHints(std::make_shared<CHintSystemFastForward>());
    std::shared_ptr<CWidget> button = m_HintButton.lock();
    if (button && !editing)
        button->ConnectUniqueTriggerTo("OnClick", this, "ShowHint", false);
    if (std::shared_ptr<CWidget> navigate = m_NavigateButton.lock())
        navigate->ConnectUniqueTriggerTo("OnClick", this, "OnNavButtonClicked", false);
    std::shared_ptr<CAnimation> animation = m_RechargeAnimation.lock();
    if (animation)
    {
        // Keeps a general fast-forward from cutting the recharge short; the block further down
        // lifts this for a single call.
        animation->SetFastForwardExcluded(true);
        animation->ConnectUniqueTriggerTo("OnEnd", this, "LoadHintAnimationFinished", false);
    }
    // A button saved without input was left in the middle of a recharge: it recharges again, and the
    // animation ends at once, which gives the input back through its end.
    if (button && button->IsVisible() && !button->IsInputEnabled())
    {
        // The same threshold as in RechargeAfterHint: a recharge shorter than kMinRechargeTime is
        // not started at all.
        if (GetRechargeDuration() >= kMinRechargeTime)
        {
            StartRecharge(true);
            // Has to stand before the fast-forward below. The end of the animation calls
            // LoadHintAnimationFinished, which turns the input on; switching it off afterwards
            // would leave the button dead.
            SetHintButtonInput(false);
        }
        if (animation)
        {
            // The exclusion is lifted just around this call, since with it in place the animation
            // would not be carried to its end, and it is set again so later fast-forwards leave
            // the recharge alone.
            animation->SetFastForwardExcluded(false);
            animation->FastForward();
            animation->SetFastForwardExcluded(true);
        }
    }
}

void CHintSystem::Destroy()
{
    m_FoundHints.clear();
    // From here on the searches answer false, because they test m_Logic before using it.
    m_Logic.reset();
    // A system that has already been replaced must not clear the instance or withdraw the
    // fast-forward's hints, as both now belong to its successor.
    if (s_Instance.lock().get() == this)
    {
        s_Instance.reset();
        CProject::SetFastForwardHints(nullptr);
    }
    CHierarchyObject::Destroy();
}

// Moves a recharge given as a scenario into an animation, which is what the rest of the class
// works with. The new animation is created next to the scenario and named after it: a scenario
// "Load" gives "Load_Animation". Once it succeeds the scenario reference is empty, so later loads
// return at the first test.
void CHintSystem::ConvertScenariosToAnimations()
{
    std::shared_ptr<CScenario> scenario = m_RechargeHintScenario.lock();
    if (!scenario)
        return;
    // An animation that is already set wins. The scenario reference stays as it is, so the message
    // comes again at the next load.
    if (m_RechargeAnimation.lock())
    {
        TV_LOG_ERROR(
            1,
            "HUD: Cannot convert Hint Load Scenario to animation. Skip Hint Load animation already exists.");
        return;
    }
    // A scenario without a parent offers no place for the new object and ends in the same error as
    // a failed creation; in both cases the fields remain unchanged.
    std::shared_ptr<CHierarchyObject> parent = scenario->GetParent();
    std::shared_ptr<CAnimation> animation = parent ? DynamicCast<CAnimation>(parent->CreateChildByClassName(
                                                         "CAnimation", scenario->GetName() + "_Animation"))
                                                   : nullptr;
    if (!animation)
    {
        TV_LOG_ERROR(1, "HUD: Cannot create Hint Load animation.");
        return;
    }
    m_RechargeAnimation = reference_ptr<CAnimation>(animation);
    // The member was assigned directly, so the change is announced through the handle saved at
    // registration.
    NotifyFieldChanged(s_RechargeAnimationField);
    animation->SetScenario(scenario);
    m_RechargeHintScenario = reference_ptr<CScenario>();
}

// ---- The button and its recharge -----------------------------------------------------------------------

std::shared_ptr<CWidget> CHintSystem::GetHintButton() const
{
    return m_HintButton.lock();
}

std::shared_ptr<CWidget> CHintSystem::GetNavigateButton() const
{
    return m_NavigateButton.lock();
}

std::shared_ptr<CAnimation> CHintSystem::GetRechargeAnimation() const
{
    return m_RechargeAnimation.lock();
}

// Picks the recharge time in seconds. A cheat profile overrides everything, then the active
// profile's difficulty selects the advanced or expert time, and without a profile the normal time
// holds. The result is always above 0, so it can be given to the animation as its duration.
float CHintSystem::GetRechargeDuration() const
{
    if (CProfileManager::IsCheatProfileActive())
        return kCheatRechargeTime;
    float duration = m_HintLoadTime;
    if (std::shared_ptr<CProfile> profile = ActiveHintProfile())
    {
        const int32_t difficulty = profile->GetDifficulty();
        if (difficulty == kAdvancedDifficulty)
            duration = m_HintAdvancedLoadTime;
        else if (difficulty == kExpertDifficulty || difficulty == kHardExpertDifficulty)
            duration = m_HintExpertLoadTime;
    }
    // "Not above 0" also catches a recharge time that is no number.
    return duration > 0.0f ? duration : 0.001f;
}

// Starts the recharge animation from the current settings. Without an animation it does nothing,
// and the used-up actions do not fire either. The button's input is not touched here; callers
// switch it off themselves.
void CHintSystem::StartRecharge(bool fireUsedUp)
{
    std::shared_ptr<CAnimation> animation = m_RechargeAnimation.lock();
    if (!animation)
        return;
    // The duration is worked out again at every start, so a change of difficulty takes effect with
    // the next recharge, not in the middle of a running one.
    animation->SetDuration(GetRechargeDuration());
    animation->Play();
    if (fireUsedUp)
        FireActions(kHintUsedUp);
}

// The widget's switch works the other way round, hence the negation.
void CHintSystem::SetHintButtonInput(bool enabled)
{
    if (std::shared_ptr<CWidget> button = m_HintButton.lock())
        button->SetNoInput(!enabled);
}

// Fades the button and holds the recharge while it is hidden, so hidden time does not count toward
// the next hint. Pausing and resuming depend on the animation's state: showing the button does not
// start a recharge that was not under way.
void CHintSystem::ShowHintButton(bool show)
{
    std::shared_ptr<CWidget> button = m_HintButton.lock();
    if (!button)
        return;
    std::shared_ptr<CAnimation> animation = m_RechargeAnimation.lock();
    if (show)
    {
        button->FadeIn(kButtonFadeTime);
        if (animation && animation->IsPaused())
            animation->Unpause();
    }
    else
    {
        button->FadeOut(kButtonFadeTime);
        if (animation && animation->IsPlaying())
            animation->Pause();
    }
}

// Called by the recharge animation's OnEnd. The actions are held back during a fast-forward, but
// the input always comes back, otherwise a skipped recharge would leave the button unusable.
void CHintSystem::LoadHintAnimationFinished()
{
    if (m_pHierarchy != nullptr && !m_pHierarchy->IsFastForwarding())
        FireActions(kHintLoadingFinished);
    SetHintButtonInput(true);
}

// A recharge time below kMinRechargeTime counts as none: the button stays usable and the used-up
// actions do not fire.
void CHintSystem::RechargeAfterHint()
{
    if (GetRechargeDuration() < kMinRechargeTime)
        return;
    StartRecharge(true);
    SetHintButtonInput(false);
}

// ---- Requests ------------------------------------------------------------------------------------------

void CHintSystem::ShowHint()
{
    // This test and the one for a running recharge apply to ShowHint alone. ForceShowHint goes
    // past both, and what still limits it is the cooldown in InvokeHint.
    if (!m_Enabled)
        return;
    std::shared_ptr<CAnimation> animation = m_RechargeAnimation.lock();
    if (animation && animation->IsPlaying())
        return;
    ForceShowHint();
}

// Announces a hint after InvokeHint has accepted the request. A request inside the cooldown is
// accepted too, so it also gets the achievement event, the sound, the trigger and the actions; a
// search that finds nothing gets none of them.
void CHintSystem::ForceShowHint()
{
    if (!InvokeHint())
        return;
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Use, EAchievementCategory::Hint);
    PlayGameSound(kHintInvokingSound);
    FireTrigger(kHintInvoked);
    FireActions(kHintInvoked);
}

// Serves one request: cooldown, search, presentation, then the bookkeeping, which is decided by
// the last hint in the list. False means that the search found nothing.
bool CHintSystem::InvokeHint()
{
    const float now = ContentPlaySeconds();
    // Inside the cooldown the request is accepted without a new search or presentation. With a
    // cooldown of 5 s and the last hint at 100 s, a request at 103 s stops here, while one at 105
    // s is served because 5 is not below 5.
    if (now - m_LastHintTime < m_MinHintCooldown)
        return true;
    // Searches with diary and map switchers included and with shuffling on, so repeated requests
    // may name different moves. The list stays in m_FoundHints.
    if (!RunSearch(GetSearchRoot(), m_FoundHints, true, true))
    {
        TV_LOG_ERROR(1, "Didn't find any hint!");
        return false;
    }
    // The whole list is presented, while the steps below look at its last entry alone. They rely
    // on a successful search leaving at least one hint.
    m_Presentation.PresentHints(m_FoundHints, m_HintStartMarker.lock());
    // A copy of the pointer, not a reference into the list: the actions fired by the recharge may
    // lead to another search, which empties m_FoundHints while this hint is still needed.
    const std::shared_ptr<SHintData> last = m_FoundHints.back();
    // Decides whether the hint costs a recharge. Hints given while a tutorial object exists are
    // free, and so are those that merely send the player through a switcher or out of a zoom. The
    // two tests that follow can only turn a costly hint into a free one.
    bool usesUp = CTutorialObject::GetInstance() == nullptr && last->m_Kind != kHintSwitcher &&
                  last->m_Kind != kHintCloseZoom;
    // The minigame has the last word on its own hint; a hint without its minigame is free. Click
    // hints ask their target in the same way.
    if (usesUp && last->m_Kind == kHintMinigame)
        usesUp = last->m_Minigame && last->m_Minigame->ShouldUseUpHint();
    if (usesUp && last->m_Kind == kHintUse)
        usesUp = last->m_Target && last->m_Target->ShouldUseUpHint();
    if (usesUp)
        RechargeAfterHint();
    TrackHintUsed();
    // A hint that uses the button up is followed by its recharge, not by the cooldown.
    if (!usesUp)
        m_LastHintTime = now;
    // Hidden-object hints are left out; ReportHintUse has no case for them and would send an empty
    // path.
    if (last->m_Kind != kHintHO)
        ReportHintUse(*last);
    if (std::shared_ptr<CHintCompass> compass = m_HintCompass.lock())
        compass->PointAtHint(last);
    return true;
}

// Reports the path of the object that stands for the hint, chosen by the hint's kind. Kinds
// without a case, and hints whose object is null, are reported with an empty path.
void CHintSystem::ReportHintUse(const SHintData& hint) const
{
    std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter;
    if (!reporter)
        return;
    std::shared_ptr<CHierarchyObject> named;
    switch (hint.m_Kind)
    {
    case kHintCollect:
        named = hint.m_Object;
        break;
    case kHintUse:
    case kHintItemOnObject:
        named = hint.m_Target;
        break;
    case kHintMinigame:
        named = hint.m_Minigame;
        break;
    case kHintSwitcher:
    case kHintZoomSwitcher:
    case kHintMinigameSwitcher:
        // These kinds may carry either sort of switcher; the general one is preferred and the zoom
        // switcher is the fallback.
        if (hint.m_Switcher)
            named = hint.m_Switcher;
        else
            named = hint.m_ZoomSwitcher;
        break;
    case kHintCloseZoom:
        // The object is not taken from the hint but is whatever zoom is open at this moment, which
        // may be none.
        named = CZoomScene::GetOpenZoomContent();
        break;
    case kHintMap:
        named = hint.m_GameMap;
        break;
    default:
        break;
    }
    // Asks the target and the minigame directly. The hint's kind and the tutorial, which
    // InvokeHint also weighs, play no part in this value.
    const bool usesUp = (hint.m_Target && hint.m_Target->ShouldUseUpHint()) ||
                        (hint.m_Minigame && hint.m_Minigame->ShouldUseUpHint());
    // Held in a local so that the characters passed to the reporter stay valid for the whole call.
    const std::string path = named ? named->GetPath() : std::string();
    reporter->ReportUseHint(path.c_str(), usesUp);
}

void CHintSystem::OnNavButtonClicked()
{
    std::shared_ptr<CProject> project = CProject::GetInstance();
    if (!project)
        return;
    // With a touch context on screen the press is spent on hiding the others, and the navigation
    // needs a further press.
    if (project->IsAnyTouchContextShown())
    {
        project->HideOtherTouchContexts(m_NavigateButton.lock());
        return;
    }
    if (std::shared_ptr<CZoomScene> zoom = CZoomScene::GetOpenZoomScene())
        zoom->Hide();
    // The project hands out an interface; an active hierarchy that is no CHierarchy skips the
    // scene zoom below but not the highlighting of the switchers.
    std::shared_ptr<CHierarchy> location =
        std::dynamic_pointer_cast<CHierarchy>(project->GetActiveHierarchy());
    if (std::shared_ptr<CHierarchyRoot> root = location ? location->GetRoot() : nullptr)
    {
        for (CHierarchyObject* child : root->GetChildren())
        {
            // Looks at direct children of the root only. The kind test is what makes the
            // static_cast valid, so the two must name the same class.
            if (child != nullptr && child->IsKindOf(CBaseScene2D::GetStaticTypeInfoPtr()))
                static_cast<CBaseScene2D*>(child)->ZoomToAnchor(kNavigateZoomFactor);
        }
    }
    project->HighlightSwitchers(true);
}

// ---- Searches ------------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CHintSystem::GetSearchRoot() const
{
    // Search starts in the open zoom if there is one, then at the active location's root, and last
    // at the root of the system's own hierarchy. The result is null when none of them exists.
    if (std::shared_ptr<CZoomContent> open = CZoomScene::GetOpenZoomContent())
        return open;
    std::shared_ptr<CProject> project = CProject::GetInstance();
    if (std::shared_ptr<IHierarchy> location = project ? project->GetActiveHierarchy() : nullptr)
    {
        if (std::shared_ptr<CHierarchyRoot> root = location->GetRoot())
            return root;
    }
    return m_pHierarchy != nullptr ? std::static_pointer_cast<CHierarchyObject>(m_pHierarchy->GetRoot())
                                   : nullptr;
}

// Common path of the ordinary searches. The list is emptied first, so a caller never sees hints of
// an earlier search after a failed one. Mind the order of arguments: the logic takes the switcher
// flag before the list.
bool CHintSystem::RunSearch(const std::shared_ptr<CHierarchyObject>& root, HintList& out,
                            bool includeDiaryMapSwitchers, bool shuffle)
{
    out.clear();
    if (!m_Logic)
        return false;
    return m_Logic->SearchHint(root, includeDiaryMapSwitchers, out, shuffle, false, nullptr);
}

bool CHintSystem::SearchHintForFastForward(HintList& out)
{
    // No shuffling here, so the fast-forward is given the hints in the order the logic finds them.
    return RunSearch(GetSearchRoot(), out, true, false);
}

bool CHintSystem::SearchHintWithCustomSeed(HintList& out)
{
    out.clear();
    if (!m_Logic)
        return false;
    // Read and logged before the search, so a run can be matched to the seed that led to it.
    const int32_t seed = GetHintRandomSeed();
    TV_LOG_INFO(1, "Searching for hint with %ld seed", static_cast<long>(seed));
    // The custom seed mode is on for this one search. A return placed between the two calls would
    // leave it on for later searches as well.
    SetHintRandomCustomSeed(true);
    // The scene's own random picks (an HO item to hint) repeat with the seed too.
    NiloSrand(static_cast<uint32_t>(seed));
    const bool found = m_Logic->SearchHint(GetSearchRoot(), true, out, true, false, nullptr);
    SetHintRandomCustomSeed(false);
    return found;
}

bool CHintSystem::HasHintIn(const std::shared_ptr<CHierarchy>& hierarchy)
{
    if (!hierarchy || !m_Logic)
        return false;
    // Both switches belong to the logic shared with the hint button, so they are put back after
    // the search, whatever its result. They return to fixed values, not to the previous ones.
    m_Logic->SetNoCloseZoom(true);
    m_Logic->SetLogFound(false);
    // A local list, so that asking about another location leaves the hints of the last request in
    // m_FoundHints untouched.
    HintList found;
    const bool any = RunSearch(hierarchy->GetRoot(), found, false, false);
    m_Logic->SetNoCloseZoom(false);
    m_Logic->SetLogFound(true);
    return any;
}

bool CHintSystem::CanUseItemIn(const std::shared_ptr<CHierarchyObject>& root,
                               const std::shared_ptr<CItem>& item)
{
    if (!root || !m_Logic)
        return false;
    // Asks about this one item under the given root and fills no list; the answer is also false
    // after Destroy has released the logic.
    return m_Logic->SearchItemUseHint(root, item);
}

bool CHintSystem::HasUseHintIn(const std::shared_ptr<CHierarchyObject>& root)
{
    if (!root || !m_Logic)
        return false;
    return m_Logic->HasUseHintIn(root);
}

// ---- Presentation entry points ---------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject2D> CHintSystem::GetHintTempObjectsParent()
{
    // The reference does not keep the object alive. If the parent has been destroyed, the lock
    // gives null and it is found or created again below.
    if (std::shared_ptr<CHierarchyObject2D> cached = m_TempObjectsParent.lock())
        return cached;
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud)
        return nullptr;
    // The parent is placed beside the HUD, under the HUD's own parent, and inside the HUD only
    // when that has none.
    std::shared_ptr<CHierarchyObject> owner = hud->GetParent();
    if (!owner)
        owner = hud;
    // Looks for an existing child of this name first, so another hint system under the same owner
    // shares it and no second one appears.
    std::shared_ptr<CHierarchyObject2D> parent =
        DynamicCast<CHierarchyObject2D>(owner->FindChild(kTempObjectsParentName));
    if (!parent)
        parent = DynamicCast<CHierarchyObject2D>(
            owner->CreateChildByClassName("CHierarchyObject2D", kTempObjectsParentName));
    // When the creation fails, an empty reference is stored and null returned, so callers must
    // test it and the next call tries again.
    m_TempObjectsParent = reference_ptr<CHierarchyObject2D>(parent);
    return parent;
}

void CHintSystem::StopHintEffects()
{
    // Counts the calls, including those that find no effect to stop.
    ++m_EffectStops;
    m_Presentation.StopEffects();
}

void CHintSystem::ShowHintOnObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects,
                                    bool fromHintButton)
{
    if (fromHintButton)
        m_Presentation.ShowHintOnObjectsFromButton(objects);
    else
        m_Presentation.ShowHintOnObjects(objects);
}

void CHintSystem::ShowHintPath(const std::vector<vec2>& points)
{
    // The points and the count are recorded before the presentation gets the path, so they
    // describe the request and not what became visible; an empty path counts too.
    m_LastHintPath = points;
    ++m_HintPaths;
    m_Presentation.ShowHintPath(points);
}

// ---- Frame and location --------------------------------------------------------------------------------

bool CHintSystem::IsAnimating(float& /*remaining*/)
{
    // Only plays still waiting for their delay count as animating. The remaining time is not
    // written, so a caller must not rely on it.
    return m_Presentation.HasDelayedPlays();
}

void CHintSystem::FastForward()
{
    CHierarchyObject::FastForward();
    // A frame time this large uses up every finite delay in one step. Delayed plays go before
    // stopped clones, as they do in Update.
    m_Presentation.UpdateDelayedPlays(FLT_MAX);
    m_Presentation.UpdateStoppedClones(FLT_MAX);
}

void CHintSystem::Update(float frameTime)
{
    CHierarchyObject::Update(frameTime);
    m_Presentation.UpdateFollowers();
    m_Presentation.UpdateDelayedPlays(frameTime);
    m_Presentation.UpdateStoppedClones(frameTime);
    UpdateGlimmering(frameTime);
}

void CHintSystem::EnterLocation()
{
    CHierarchyObject::EnterLocation();
    std::shared_ptr<CAnimation> animation = m_RechargeAnimation.lock();
    // Takes up a recharge that leaving the location cut off. With a duration of 30 s and 12 s
    // saved, it starts again at 12 s and 18 s remain; a saved time of 0, or of 30 s and more,
    // starts nothing.
    if (m_HintTimeOnLeave > 0.0f && GetRechargeDuration() - m_HintTimeOnLeave > 0.0f && animation &&
        !animation->IsPlaying())
    {
        // Passes false because this is the continuation of a recharge, not a hint being used up
        // now.
        StartRecharge(false);
        SetHintButtonInput(false);
        // Set after StartRecharge has called Play, so the recharge goes on from the saved position
        // wherever Play itself begins.
        animation->SetTime(m_HintTimeOnLeave);
    }
}

void CHintSystem::LeaveLocation()
{
    CHierarchyObject::LeaveLocation();
    // Without an animation the previously saved time stays in place.
    if (std::shared_ptr<CAnimation> animation = m_RechargeAnimation.lock())
        m_HintTimeOnLeave = animation->GetTime();
    // The candidates belong to the location being left, and the next one has to gather its own.
    m_GlimmerCandidates.clear();
}
} // namespace Tovra
