/*
 * Drives the game's HUD, reached through a weak static slot that holds the HUD loaded last. One
 * mode manager is current at a time; a mode change runs the old manager's leave step, then the new
 * one's enter step. The minigame mode adds a skip button that starts taking input when a progress
 * animation ends. Black bars switch the whole HUD off and on through Deactivate and Activate. Each
 * frame also places the text beside the cursor or its owner. Buttons and scenarios call back into
 * the HUD through triggers that name registered functions.
 */
#include "core/Source/GameObjects/HUD/CHUD.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/GameObjects/Animation/CAnimation.h"
#include "core/Source/GameObjects/Cutscenes/CCutsceneInvoker.h"
#include "core/Source/GameObjects/Dialogs/CMGHelpDialog.h"
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/cInventoryHudModeManager.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CLabelWithBackground.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHUD, 0)

std::weak_ptr<CHUD> CHUD::s_Instance;

namespace
{
// Each of these objects is the one instance of its kind while it lives; a later one takes over.
template <typename T>
void Register(std::weak_ptr<T>& slot, T* object)
{
    // The slot is weak, so it does not keep the object alive. The word template is needed because
    // GetSelfAs is a member template called on an object whose type depends on T.
    slot = object->template GetSelfAs<T>();
}

// The children of the black-bars widget that move the bars in and out.
constexpr const char* kShowBlackbarsScenario = "ShowScenario";
constexpr const char* kHideBlackbarsScenario = "HideScenario";
constexpr const char* kMinigamesGroup = "Minigames configuration";
constexpr const char* kSkipFunction = "PlayerPushedSkipButton";
constexpr float kMgButtonFade = 0.5f;
// The side a cursor text moves to stands this far from the cursor or owner.
constexpr float kCursorContextGap = 10.0f;
// Data saved before the minigame group existed names these fields without it.
constexpr const char* kMinigameLegacyFields[] = {
    "MG guidelines button", "MG guidelines popup switcher", "MGHelpDialog Ref", "Help Label",
    "MG Progress Bar Scenario", "Show Help Scenario", "Show Skip Scenario", "MG Skip button", "MG Skip parent",
    "Restore Skip Time"};

// Without a profile manager or an active profile the answer is false, so the cursor text then
// takes the right-handed side of its owner.
bool IsLeftHanded()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    return profile && profile->IsLeftHandedMode();
}
} // namespace

// ---- Mode managers -------------------------------------------------------------------------------------

void cMinigameHudModeManager::OnEnterMode(CHUD& hud, bool /*flag*/)
{
    hud.ShowMgButtons(true);
    // The button can be seen but takes no input until the progress runs out and calls
    // EnableSkipMinigameButton.
    hud.DisableSkipMinigameButton();
    // This value stands in for the animation's time when the HUD has no progress animation. It
    // stops half a second short of the full time: with a skip time of 60, a restored 45 stays 45
    // and a restored 60 becomes 59.5. Without the restore setting, or with nothing to restore, it
    // starts from 0.
    hud.m_SkipProgressTime = hud.m_RestoreSkipTime && hud.m_RestoredSkipTime > 0.0f
                                 ? std::max(0.0f, std::min(hud.m_RestoredSkipTime, hud.m_SkipTime - 0.5f))
                                 : 0.0f;
    if (std::shared_ptr<CAnimation> progress = hud.m_SkipProgressAnimation.lock())
    {
        progress->SetDuration(hud.m_SkipTime);
        progress->Play();
        // The half second left over gives the animation an end still to come, and it is that end
        // which enables the button through the trigger below.
        if (hud.m_RestoreSkipTime && hud.m_RestoredSkipTime > 0.0f)
            progress->SetTime(std::min(hud.m_RestoredSkipTime, hud.m_SkipTime - 0.5f));
        progress->ConnectUniqueTriggerTo("OnEnd", &hud, "EnableSkipMinigameButton", false);
    }
    if (std::shared_ptr<CScenario> show = hud.m_ShowSkipScenario.lock())
    {
        show->PlayForward();
        // Leaving the mode ties HideMgButtons to the end of this same scenario. If that link
        // stayed, the forward run would end by hiding the buttons it has just shown.
        show->RemoveTrigger(CScenario::GetOnEndTrigger());
    }
}

void cMinigameHudModeManager::OnLeaveMode(CHUD& hud, bool flag)
{
    hud.ForgetCurrentMinigame();
    hud.DisableSkipMinigameButton();
    // A progress left running would reach its end later and enable the skip button outside the
    // minigame.
    if (std::shared_ptr<CAnimation> progress = hud.m_SkipProgressAnimation.lock())
        progress->Stop();
    if (std::shared_ptr<CScenario> show = hud.m_ShowSkipScenario.lock())
    {
        // An opening still under way is brought to its end first, so the backward run starts from
        // the fully shown state.
        if (show->IsPlaying())
            show->FastForward();
        show->PlayBackward();
        // Connected before the fast forward below, so that an end reached there already finds it.
        // The buttons go when the backward run is over; without a scenario they are hidden at once
        // in the else branch.
        show->ConnectUniqueTriggerTo("OnEnd", &hud, "HideMgButtons", false);
        if (flag)
            show->FastForward();
    }
    else
    {
        hud.ShowMgButtons(false);
    }
    // Hiding the help uses neither the text nor the label, so an empty string is enough.
    hud.ShowMgHelp(false, std::string());
}

namespace
{
// The interactive search's list: the first search inventory of the HUD's hierarchy.
std::shared_ptr<CWidget> SearchInventoryOf(CHUD& hud)
{
    // Looked up at each call, since the HUD keeps no reference to the list. The result is empty
    // without a hierarchy, without such an inventory, or when the first one found is not a widget,
    // so callers check it.
    CHierarchy* hierarchy = hud.GetHierarchyPtr();
    std::shared_ptr<CHierarchyObjectCollection> inventories =
        hierarchy ? hierarchy->FindObjectsOfType(CIHOSInventory::GetStaticTypeInfo()) : nullptr;
    return inventories && inventories->GetCount() > 0 ? DynamicCast<CWidget>(inventories->GetAt(0)) : nullptr;
}
} // namespace

void cIHOSHudModeManager::OnLeaveMode(CHUD& hud, bool /*flag*/)
{
    // This also runs when a minigame comes over the search. LeaveMinigameMode shows the list again
    // if the search is still running by then.
    if (std::shared_ptr<CWidget> inventory = SearchInventoryOf(hud))
        inventory->Hide();
}

// ---- CHUD ----------------------------------------------------------------------------------------------

CHUD::CHUD()
{
    // Each manager sits at the index of its own mode constant, because SetHUDMode picks a manager
    // by index and compares modes by the manager's type. The first mode is assigned directly, so
    // no enter step runs in the constructor.
    m_Modes[kIHOSMode] = std::make_shared<cIHOSHudModeManager>();
    m_Modes[kHOMode] = std::make_shared<cHOHudModeManager>();
    m_Modes[kInventoryMode] = std::make_shared<cInventoryHudModeManager>();
    m_Modes[kMinigameMode] = std::make_shared<cMinigameHudModeManager>();
    m_CurrentMode = m_Modes[kInventoryMode];
}

CHUD::~CHUD() = default;

bool CHUD::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Blackbars widget", &CHUD::m_BlackbarsWidget));
    type->AddField(CreateField("", "Cursor context label", &CHUD::m_CursorContextLabel)) |
        FieldDescription("Select a Label object to display the cursor context text.");
    type->AddField(CreateField("", "Cursor context label move margin", &CHUD::m_CursorContextMoveMargin)) |
        FieldDescription("Maximal movement distance (in x axis) which will not cause recalculation of label "
                         "orientation (left/right)");
    type->AddField(CreateField("", "Highlight parent", &CHUD::m_HighlightParent)) |
        FieldDescription("Select a Highlight parent, to which the Highlight objects will be moved during display.");
    type->AddField(CreateField("", "Bad Use Item Action", &CHUD::m_BadUseItemAction));
    type->AddField(CreateField("", "Menu button", &CHUD::m_MenuButton));
    type->AddField(CreateField("", "Cutscene Skip button", &CHUD::m_CutsceneSkipButton));
    type->AddField(CreateField("", "Note write scenario", &CHUD::m_NoteWriteScenario));
    type->AddField(CreateField("", "Cutscene parent", &CHUD::m_CutsceneParent)) |
        FieldDescription("Select a Cutscene parent, to which the CutsceneInvoker objects will be moved during "
                         "cutscene playback.");
    type->AddField(CreateField("", "Touch Device switcher scenario", &CHUD::m_TouchDeviceSwitcherScenario));
    type->AddField(CreateField("", "Cutscene Button Ref", &CHUD::m_CutsceneButtonRef));
    type->AddField(CreateField("", "Additional Widgets To Block On Deactivate", &CHUD::m_AdditionalWidgets));
    type->AddField(CreateField(kMinigamesGroup, "Help Label", &CHUD::m_HelpLabel)) |
        FieldDescription("Label used to display minigame description/help");
    type->AddField(CreateField(kMinigamesGroup, "Show Help Scenario", &CHUD::m_ShowHelpScenario)) |
        FieldDescription("Scenario Used to show/hide MG Help Label.");
    type->AddField(CreateField(kMinigamesGroup, "MGHelpDialog Ref", &CHUD::m_HelpDialog)) |
        FieldDescription("Additional dialog for displaying MG help text");
    type->AddField(CreateField(kMinigamesGroup, "MG guidelines button", &CHUD::m_GuidelinesButton)) |
        FieldDescription("Button used for showing MG Guidelines zoom");
    type->AddField(CreateField(kMinigamesGroup, "MG guidelines popup switcher", &CHUD::m_GuidelinesSwitcher)) |
        FieldDescription("Switcher used for calculating MG Guidelines zoom position");
    type->AddField(CreateField(kMinigamesGroup, "MG Skip button", &CHUD::m_SkipButton));
    type->AddField(CreateField(kMinigamesGroup, "MG Skip parent", &CHUD::m_SkipParent));
    type->AddField(CreateField(kMinigamesGroup, "Skip Progress Animation", &CHUD::m_SkipProgressAnimation)) |
        FieldDescription("Animation showing progress of Skip 'loading' process.");
    type->AddField(CreateField(kMinigamesGroup, "Show Skip Scenario", &CHUD::m_ShowSkipScenario)) |
        FieldDescription("Scenario showing/hiding MG Skip button");
    type->AddField(CreateField(kMinigamesGroup, "Restore Skip Time", &CHUD::m_RestoreSkipTime)) |
        FieldDescription("If set to true 'Progress bar'/ 'Skip Time' scenario will remember played time even if "
                         "player leave location during minigame.");
    // Input for ConvertScenariosToAnimations, which empties it once the scenario has moved into an
    // animation.
    type->AddField(CreateField(kMinigamesGroup, "MG Progress Bar Scenario", &CHUD::m_ProgressBarScenario)) |
        FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Tutorial skipped", &CHUD::m_TutorialSkipped)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Blackbars are hidden", &CHUD::m_BlackbarsHidden)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Hide Blackbars EnterLocation", &CHUD::m_HideBlackbarsOnEnter)) |
        FieldFlags(kFieldReadOnly);
    // Triggers reach the HUD by these names, as strings. The compiler does not tie the two
    // together, so a name changed here must also change in each ConnectUniqueTriggerTo call that
    // uses it.
    type->AddFunction(CreateFunctionDef("SetActive", &CHUD::SetActive));
    type->AddFunction(CreateFunctionDef("Activate", &CHUD::Activate));
    type->AddFunction(CreateFunctionDef("Deactivate", &CHUD::Deactivate));
    // The cast picks the overload without arguments; the other one takes a target and a function
    // to call when the bars have finished moving.
    type->AddFunction(CreateFunctionDef("ShowBlackbars", static_cast<void (CHUD::*)()>(&CHUD::ShowBlackbars)));
    type->AddFunction(CreateFunctionDef("HideBlackbars", static_cast<void (CHUD::*)()>(&CHUD::HideBlackbars)));
    type->AddFunction(CreateFunctionDef("HideMgButtons", &CHUD::HideMgButtons));
    type->AddFunction(CreateFunctionDef("EnableSkipMinigameButton", &CHUD::EnableSkipMinigameButton));
    type->AddFunction(CreateFunctionDef("OnBlackbarsShown", &CHUD::OnBlackbarsShown));
    type->AddFunction(CreateFunctionDef("OnBlackbarsHidden", &CHUD::OnBlackbarsHidden));
    type->AddFunction(CreateFunctionDef(kSkipFunction, &CHUD::PlayerPushedSkipButton));
    type->AddFunction(CreateFunctionDef("PlayerPushedMgGuidelines", &CHUD::PlayerPushedMgGuidelines));
    return true;
}

std::shared_ptr<CClassField> CHUD::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                   bool& wholeValue)
{
    // Only a field saved without a group is looked for here, and it is found in the minigame group
    // under the same name. "Help Label" with an empty group, for example, gives the field that
    // RegisterMembers puts under "Minigames configuration". Other names go on to the base class. A
    // listed name must therefore stay equal to the registered one.
    if (groupPath.empty())
    {
        for (const char* legacy : kMinigameLegacyFields)
        {
            if (name == legacy)
                return GetTypeInfo()->FindFieldInGroup(kMinigamesGroup, name);
        }
    }
    return CPanel::FindLegacyField(name, groupPath, wholeValue);
}

namespace
{
// The environment whose shutdown forgets the HUD: a HUD loads with every location, and the root runs each
// registration of the callback, so registering at every load grew its list for the whole run.
ISceneEnvironment* g_HudForgetRegisteredWith = nullptr;
} // namespace

void CHUD::ForgetInstance()
{
    s_Instance.reset();
    SetCursorContextDisplay({});
    // Forgetting the environment as well lets the next one register the callback again, even if it
    // happens to live at the same address.
    g_HudForgetRegisteredWith = nullptr;
}

void CHUD::OnLoad()
{
    CPanel::OnLoad();
    Register(s_Instance, this);
    SetCursorContextDisplay(GetSelfAs<CHUD>());
    if (ISceneEnvironment* environment = SceneServices().m_Environment;
        environment != g_HudForgetRegisteredWith)
    {
        // Remembered even when it is null, so a HUD that loads after the environment has gone and
        // come back registers anew, while further loads under the same environment add nothing.
        g_HudForgetRegisteredWith = environment;
        if (environment != nullptr)
            environment->RegisterShutdownCallback(&CHUD::ForgetInstance);
    }
    // Done before the editor check, so data opened in the editor is converted too. The steps after
    // that check belong to the running game alone.
    ConvertScenariosToAnimations();
    if (IsInEditor())
        return;
    if (std::shared_ptr<CLabel> label = m_CursorContextLabel.lock())
        label->Hide();
    SetHUDMode(kInventoryMode, true);
    std::shared_ptr<CWidget> skip = m_SkipButton.lock();
    // A missing skip button is logged just like a failed connection. The guidelines button below
    // is optional and its absence gives no message.
    if (!skip || !skip->ConnectUniqueTriggerTo("OnClick", this, kSkipFunction, false))
        TV_LOG_ERROR(1, "Failed to connect trigger 'OnClick' to 'PlayerPushedSkipButton' event");
    if (std::shared_ptr<CWidget> guidelines = m_GuidelinesButton.lock())
        guidelines->ConnectUniqueTriggerTo("OnClick", this, "PlayerPushedMgGuidelines", false);
}

void CHUD::Destroy()
{
    // The slot's weak reference would keep the gone HUD's memory until the next HUD loads.
    if (s_Instance.lock().get() == this)
        s_Instance.reset();
    // Another HUD may have loaded before this one is destroyed, and the display slot is then the
    // newer one's. The cast gives the address of this HUD's display base, the type the slot holds.
    if (GetCursorContextDisplay().get() == static_cast<ICursorContextDisplay*>(this))
        SetCursorContextDisplay({});
    m_AdditionalWidgets.clear();
    // With the managers released, SetHUDMode refuses every mode and GetHUDMode gives -1.
    m_CurrentMode.reset();
    for (std::shared_ptr<cHudModeManager>& mode : m_Modes)
        mode.reset();
    CPanel::Destroy();
}

// Wraps a progress bar stored as a bare scenario in an animation, the form the skip progress is
// played in. The animation is created beside the scenario, under the same parent, so a scenario
// named "Bar" gets a sibling "Bar_Animation". With no scenario set there is nothing to convert,
// which is also the case once a conversion has succeeded.
void CHUD::ConvertScenariosToAnimations()
{
    std::shared_ptr<CScenario> scenario = m_ProgressBarScenario.lock();
    if (!scenario)
        return;
    // An animation that is already set wins; the old scenario is left where it is and its
    // reference stays.
    if (m_SkipProgressAnimation.lock())
    {
        TV_LOG_ERROR(1, "HUD: Cannot convert ProgressBar scenario to animation. Skip Progress animation already exists.");
        return;
    }
    // A scenario without a parent has no place for the new animation, so it ends in the error
    // below with nothing changed.
    std::shared_ptr<CHierarchyObject> parent = scenario->GetParent();
    std::shared_ptr<CAnimation> animation =
        parent ? DynamicCast<CAnimation>(parent->CreateChildByClassName("CAnimation", scenario->GetName() + "_Animation"))
               : nullptr;
    if (!animation)
    {
        TV_LOG_ERROR(1, "HUD: Cannot create Skip Progress animation.");
        return;
    }
    m_SkipProgressAnimation = reference_ptr<CAnimation>(animation);
    // The member was assigned directly, so the change has to be announced for the field by hand.
    NotifyFieldChanged(GetTypeInfo()->FindFieldInGroup(kMinigamesGroup, "Skip Progress Animation").get());
    scenario->MoveTo(animation, false);
    animation->SetScenario(scenario);
    // Emptied last, after the scenario has its new home; an empty reference is what makes the next
    // load skip the conversion.
    m_ProgressBarScenario = reference_ptr<CScenario>();
}

void CHUD::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (IsInEditor())
        return;
    UpdateCursorContextPosition();
    // The HUD lives through every location, so its frame is where the locations' scene sequences move on.
    CHOInstance::UpdateSequences();
}

void CHUD::EnterLocation()
{
    CPanel::EnterLocation();
    if (!m_HideBlackbarsOnEnter)
        return;
    // The flag works once: it is cleared after use, so later locations leave the bars as they are
    // until something sets it again.
    HideBlackbars();
    m_HideBlackbarsOnEnter = false;
}

// ---- Activation ----------------------------------------------------------------------------------------

namespace
{
// An object counts as part of its own subtree, since the walk starts at the object itself. This
// lets GetCutsceneWidgetsUnderHud report the HUD when the HUD is its own cut-scene parent.
bool IsInSubtreeOf(const CHierarchyObject& object, const CHierarchyObject& root)
{
    for (const CHierarchyObject* walk = &object; walk; walk = walk->GetParentPtr())
    {
        if (walk == &root)
            return true;
    }
    return false;
}

// Disables every widget below the node that neither is one of the kept objects nor leads to one; the way
// down to a kept object stays enabled, since the hit test enters no disabled object's children.
void DisableAllBut(CHierarchyObject& node, const std::vector<std::shared_ptr<CHierarchyObject>>& keep,
                   std::vector<std::weak_ptr<CWidget>>& disabled)
{
    // Take a panel that holds the cut-scene skip button and a menu button. The panel leads to a
    // kept object, so it stays enabled and is walked into; there the skip button is kept and the
    // menu button is disabled and recorded.
    for (uint32_t i = 0; i < node.GetChildCount(); ++i)
    {
        std::shared_ptr<CHierarchyObject> child = node.GetChild(i);
        if (!child)
            continue;
        bool kept = false;
        bool leads = false;
        for (const std::shared_ptr<CHierarchyObject>& object : keep)
        {
            kept = kept || object == child;
            leads = leads || IsInSubtreeOf(*object, *child);
        }
        // A cut-scene whose parent is the HUD itself plays among the HUD's own children.
        if (kept || child->IsKindOf(CCutsceneInvoker::GetStaticTypeInfoPtr()))
            continue;
        if (leads)
        {
            DisableAllBut(*child, keep, disabled);
            continue;
        }
        std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(child);
        // Only a widget that was enabled is recorded, so Activate does not switch on one that was
        // already off for another reason. It also means a second Deactivate in a row adds no
        // widget twice. A disabled widget's children are not visited.
        if (widget && widget->IsEnabled())
        {
            widget->SetEnabled(false);
            disabled.push_back(widget);
        }
        else if (!widget)
        {
            // A node that is no widget cannot be disabled itself, so the widgets below it are
            // handled one by one.
            DisableAllBut(*child, keep, disabled);
        }
    }
}
} // namespace

std::vector<std::shared_ptr<CHierarchyObject>> CHUD::GetCutsceneWidgetsUnderHud() const
{
    // An empty result tells Deactivate that it can disable the HUD as a whole. Parts placed
    // outside the HUD are left out, since disabling the HUD does not reach them.
    std::vector<std::shared_ptr<CHierarchyObject>> found;
    for (std::shared_ptr<CHierarchyObject> object :
         {m_CutsceneParent.lock(), std::shared_ptr<CHierarchyObject>(m_CutsceneSkipButton.lock()),
          std::shared_ptr<CHierarchyObject>(m_CutsceneButtonRef.lock())})
    {
        if (object && IsInSubtreeOf(*object, *this))
            found.push_back(object);
    }
    return found;
}

void CHUD::Activate()
{
    TV_LOG_INFO(1, "%s", "Hud is active.");
    SetNoInput(false);
    SetEnabled(true);
    // Gives back what DisableAllBut took. The entries are weak, so a widget destroyed during the
    // cut-scene is passed over, and the list is cleared so that the next Deactivate starts afresh.
    for (const std::weak_ptr<CWidget>& entry : m_DisabledAroundCutscene)
    {
        if (std::shared_ptr<CWidget> widget = entry.lock())
            widget->SetEnabled(true);
    }
    m_DisabledAroundCutscene.clear();
    // Unlike the recorded widgets, these are enabled whatever state they had before Deactivate.
    for (const reference_ptr<CWidget>& entry : m_AdditionalWidgets)
    {
        if (std::shared_ptr<CWidget> widget = entry.lock())
        {
            widget->SetNoInput(false);
            widget->SetEnabled(true);
        }
    }
}

void CHUD::Deactivate()
{
    TV_LOG_INFO(1, "%s", "Hud is NOT active.");
    SetNoInput(true);
    // A cut-scene deactivates the HUD while its invoker, moved under the cut-scene parent, takes the clicks
    // and its skip button skips it: content may place those under the HUD, so the HUD then stays enabled
    // (without input of its own, so not active) and everything else of it is disabled instead.
    const std::vector<std::shared_ptr<CHierarchyObject>> cutscene = GetCutsceneWidgetsUnderHud();
    // The whole HUD can go only when nothing of the cut-scene lives under it. Otherwise the
    // widgets disabled singly are remembered for Activate.
    if (cutscene.empty())
        SetEnabled(false);
    else
        DisableAllBut(*this, cutscene, m_DisabledAroundCutscene);
    for (const reference_ptr<CWidget>& entry : m_AdditionalWidgets)
    {
        if (std::shared_ptr<CWidget> widget = entry.lock())
        {
            widget->SetNoInput(true);
            widget->SetEnabled(false);
        }
    }
}

void CHUD::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate();
}

void CHUD::FinishTransitions()
{
    // Counts the calls, whether or not there was anything to finish. The inventory and the skip
    // button's scenario are then brought to their end states at once.
    ++m_ForegroundReturns;
    if (std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->FastForward();
    if (std::shared_ptr<CScenario> show = m_ShowSkipScenario.lock(); show && show->IsPlaying())
        show->FastForward();
}

// ---- Modes and minigame controls -----------------------------------------------------------------------

bool CHUD::SetHUDMode(int32_t mode, bool flag)
{
    // Asking for the current mode succeeds without a leave or enter step, so nothing restarts and
    // no control is shown or hidden again.
    if (m_CurrentMode && m_CurrentMode->GetType() == mode)
        return true;
    // The range is checked before the array is read. An empty entry is refused too, which covers a
    // HUD whose managers Destroy has released. The current mode stays as it was.
    if (mode < 0 || mode > kIHOSMode || !m_Modes[mode])
    {
        TV_LOG_ERROR(1, "Can't select HUD mode manager for %d HUD type", static_cast<int>(mode));
        return false;
    }
    // Held: leaving a mode may run content that replaces the managers' owner.
    std::shared_ptr<CHUD> self = GetSelfAs<CHUD>();
    std::shared_ptr<cHudModeManager> leaving = m_CurrentMode;
    if (leaving)
        leaving->OnLeaveMode(*this, flag);
    // Switched between the two steps: during the leave step GetHUDMode still gives the old mode,
    // and during the enter step it gives the new one.
    m_CurrentMode = m_Modes[mode];
    m_CurrentMode->OnEnterMode(*this, flag);
    return true;
}

int32_t CHUD::GetHUDMode() const
{
    return m_CurrentMode ? m_CurrentMode->GetType() : -1;
}

void CHUD::EnterMinigameMode(float skipTime, const std::shared_ptr<CBaseMinigame>& minigame, float restoredTime)
{
    // These three are stored before the mode changes, because the enter step reads the skip and
    // restored times to set up the progress.
    m_CurrentMinigame = minigame;
    m_SkipTime = skipTime;
    m_RestoredSkipTime = restoredTime;
    // The mode to return to is noted only when coming from outside the minigame mode, so a second
    // call during a minigame does not record the minigame mode as its own way back. A HUD without
    // a current manager reports -1, which becomes the inventory mode.
    if (const int32_t mode = GetHUDMode(); mode != kMinigameMode)
        m_ModeBeforeMinigame = mode >= kInventoryMode && mode <= kIHOSMode ? mode : kInventoryMode;
    SetHUDMode(kMinigameMode, false);
}

void CHUD::LeaveMinigameMode(bool flag)
{
    // A minigame played in the middle of an interactive search hands the search its list back: returned to
    // the inventory's mode, the list stayed hidden and its cards gave nothing to drag.
    // A search that ended meanwhile leaves nothing to return to.
    int32_t back = m_ModeBeforeMinigame;
    // Taken into a local and reset first, so the remembered mode serves one return only and a mode
    // change started by the leave step finds the default again.
    m_ModeBeforeMinigame = kInventoryMode;
    const std::shared_ptr<CIHOSInventory> search = DynamicCast<CIHOSInventory>(SearchInventoryOf(*this));
    if (back == kIHOSMode && !(search && search->IsInstanceRunning()))
        back = kInventoryMode;
    SetHUDMode(back, flag);
    // The value can still be the search's mode here only if a running search was found above, so
    // the pointer is set. The current mode is asked again because the change may have failed or
    // have led on to another mode.
    if (back == kIHOSMode && GetHUDMode() == kIHOSMode)
        search->Show();
}

void CHUD::SetModeUnderMinigame(int32_t mode)
{
    // A game loaded in the middle of a minigame played over an interactive search brings the minigame back
    // before the search: the search's mode taken then would leave the minigame's with the inventory's to
    // return to, and the search's cards would give nothing to drag once the minigame is done.
    if (GetHUDMode() != kMinigameMode || mode < kInventoryMode || mode > kIHOSMode || mode == kMinigameMode)
    {
        SetHUDMode(mode, false);
        return;
    }
    m_ModeBeforeMinigame = mode;
    // The minigame's mode keeps the search's list out of its way, as when the minigame came over the search.
    if (mode == kIHOSMode)
    {
        const std::shared_ptr<CIHOSInventory> search = DynamicCast<CIHOSInventory>(SearchInventoryOf(*this));
        if (search)
            search->Hide();
    }
}

void CHUD::ShowMgButtons(bool show)
{
    // The skip button's parent appears and goes at once, while the guidelines button fades. The
    // parts are independent: content may lack either one, and the hint button is only touched when
    // there is a guidelines button to take its place.
    if (std::shared_ptr<CHierarchyObject2D> parent = m_SkipParent.lock())
    {
        if (show)
            parent->Show();
        else
            parent->Hide();
    }
    if (std::shared_ptr<CWidget> guidelines = m_GuidelinesButton.lock())
    {
        if (show)
            guidelines->FadeIn(kMgButtonFade);
        else
            guidelines->FadeOut(kMgButtonFade);
        // The guidelines button takes the hint button's place during a minigame.
        if (std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance())
            hints->ShowHintButton(!show);
    }
}

void CHUD::DisableSkipMinigameButton()
{
    // Only input is taken away; whether the button can be seen is decided by its parent in
    // ShowMgButtons.
    if (std::shared_ptr<CWidget> skip = m_SkipButton.lock())
        skip->SetNoInput(true);
}

void CHUD::EnableSkipMinigameButton()
{
    if (std::shared_ptr<CWidget> skip = m_SkipButton.lock())
        skip->SetNoInput(false);
}

float CHUD::GetSkipProgressTime() const
{
    // The animation is the real clock while it exists. The stored value is used without one and
    // then moves only through AdvanceSkipProgress.
    std::shared_ptr<CAnimation> progress = m_SkipProgressAnimation.lock();
    return progress ? progress->GetTime() : m_SkipProgressTime;
}

void CHUD::AdvanceSkipProgress(float seconds)
{
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negative ones.
    if (GetHUDMode() != kMinigameMode || !(seconds > 0.0f))
        return;
    // Capped at the skip time: with 60 seconds to wait and 50 gone, adding 20 gives 60 rather than
    // 70, and the button opens.
    m_SkipProgressTime = std::min(GetSkipProgressTime() + seconds, m_SkipTime);
    if (std::shared_ptr<CAnimation> progress = m_SkipProgressAnimation.lock())
        progress->SetTime(m_SkipProgressTime);
    // Enabled directly here, so the button also opens in a HUD that has no animation whose end
    // could do it.
    if (m_SkipProgressTime >= m_SkipTime)
        EnableSkipMinigameButton();
}

bool CHUD::GetMGHelpDialogFontName(std::string& font) const
{
    // When this gives false because there is no dialog, the caller's string is left as it was.
    std::shared_ptr<CMGHelpDialog> dialog = m_HelpDialog.lock();
    return dialog && dialog->GetLabelFontName(font);
}

bool CHUD::ShowMgHelp(bool show, const std::string& text)
{
    std::shared_ptr<CScenario> scenario = m_ShowHelpScenario.lock();
    std::shared_ptr<CLabel> label = m_HelpLabel.lock();
    // Showing needs both the scenario and the label, but hiding only plays the scenario back, so a
    // missing label does not stop it. False means that nothing was played.
    if (!scenario || (show && !label))
        return false;
    if (show)
    {
        // The text is set before the scenario starts, so the label does not come in with the
        // previous help.
        label->SetTextKey(text);
        scenario->PlayForward();
    }
    else
    {
        scenario->PlayBackward();
    }
    return true;
}

bool CHUD::ShowMgHelpInDialog(const std::string& text)
{
    std::shared_ptr<CMGHelpDialog> dialog = m_HelpDialog.lock();
    return dialog && dialog->ShowText(text);
}

bool CHUD::GetMgHelpFont(std::string& font) const
{
    // Without a label the caller's string is left untouched, so the result must be checked before
    // the font is used.
    std::shared_ptr<CLabel> label = m_HelpLabel.lock();
    if (!label)
        return false;
    font = label->GetFontName();
    return true;
}

void CHUD::PlayerPushedSkipButton()
{
    std::shared_ptr<CProject> project = CProject::GetInstance();
    std::shared_ptr<CBaseMinigame> minigame = m_CurrentMinigame.lock();
    // The minigame is held weakly by the HUD, so a click that comes after it is gone ends here.
    if (!HasProject() || !project || !minigame)
        return;
    std::shared_ptr<CQuestionSkipMinigameDialog> question =
        DynamicCast<CQuestionSkipMinigameDialog>(project->FindDialog("CQuestionSkipMinigameDialog"));
    // A project without the question dialog skips straight away, with no confirmation.
    if (!question)
    {
        minigame->SkipMinigame();
        return;
    }
    // The dialog has to know its minigame before it is shown, since the answer is handled there
    // and not in the HUD.
    question->SetMinigame(minigame);
    question->ShowDialog(std::dynamic_pointer_cast<CHierarchy>(project->GetActiveHierarchy()), 0.125f);
}

void CHUD::PlayerPushedMgGuidelines()
{
    // A click outside a minigame does nothing. The switcher is passed on even when none is set.
    if (std::shared_ptr<CBaseMinigame> minigame = m_CurrentMinigame.lock())
        minigame->ToggleGuidelines(m_GuidelinesSwitcher.lock());
}

// ---- Black bars ----------------------------------------------------------------------------------------

std::shared_ptr<CScenario> CHUD::FindBlackbarsScenario(const char* name) const
{
    // The scenarios are found by child name at each call, so bars without them are allowed;
    // StartBlackbarsScenario then shows or hides the widget directly.
    std::shared_ptr<CWidget> bars = m_BlackbarsWidget.lock();
    return bars ? DynamicCast<CScenario>(bars->FindChild(name)) : nullptr;
}

// True means that the target's function is connected to the end of the movement. False covers
// several cases: no scenario, so the bars changed at once; no target or function name; or a failed
// connection. A caller that waits for its function must then go on by itself.
bool CHUD::StartBlackbarsScenario(const std::shared_ptr<CWidget>& bars, const char* scenarioName, bool show,
                                  const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    std::shared_ptr<CScenario> scenario = FindBlackbarsScenario(scenarioName);
    if (!scenario)
    {
        if (show)
            bars->Show();
        else
            bars->Hide();
        return false;
    }
    scenario->Play();
    // From its start even when it was still playing.
    scenario->Replay();
    if (!target || functionName.empty())
        return false;
    const bool connected = scenario->ConnectUniqueTriggerTo("OnEnd", target.get(), functionName);
    // The HUD's own function is connected after the target's; it removes the end trigger once the
    // run is over.
    scenario->ConnectUniqueTriggerTo("OnEnd", this, show ? "OnBlackbarsShown" : "OnBlackbarsHidden");
    return connected;
}

bool CHUD::ShowBlackbars(const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    std::shared_ptr<CWidget> bars = m_BlackbarsWidget.lock();
    // Bars that are already shown, or on their way in, count as not hidden, so a second call
    // changes nothing and does not connect its target.
    if (!bars || !m_BlackbarsHidden)
        return false;
    // A hide still moving is finished first, so the two scenarios do not move the bars against
    // each other. This also comes before the HUD is deactivated and the flag changes.
    if (std::shared_ptr<CScenario> hiding = FindBlackbarsScenario(kHideBlackbarsScenario);
        hiding && hiding->IsPlaying())
        hiding->FastForward();
    Deactivate();
    m_BlackbarsHidden = false;
    return StartBlackbarsScenario(bars, kShowBlackbarsScenario, true, target, functionName);
}

bool CHUD::HideBlackbars(const std::shared_ptr<CRttiClass>& target, const std::string& functionName)
{
    std::shared_ptr<CWidget> bars = m_BlackbarsWidget.lock();
    // The mirror of ShowBlackbars: bars already hidden leave the HUD's activity alone, and the
    // given target is not connected.
    if (!bars || m_BlackbarsHidden)
        return false;
    if (std::shared_ptr<CScenario> showing = FindBlackbarsScenario(kShowBlackbarsScenario);
        showing && showing->IsPlaying())
        showing->FastForward();
    // The HUD takes input again as soon as the bars start to leave, not when they are gone.
    Activate();
    m_BlackbarsHidden = true;
    const bool connected = StartBlackbarsScenario(bars, kHideBlackbarsScenario, false, target, functionName);
    // A caption left on the bars would show again with the next cut-scene's bars.
    std::shared_ptr<CHierarchyObjectCollection> labels = bars->CollectDescendantsOfType(CLabel::GetStaticTypeInfoPtr());
    // Goes through labels at any depth below the bars. The empty text is set as plain text, not as
    // a dictionary key.
    for (uint32_t i = 0; labels && i < labels->GetCount(); ++i)
    {
        if (std::shared_ptr<CLabel> label = DynamicCast<CLabel>(labels->GetAt(i)))
            label->SetText(std::string());
    }
    return connected;
}

void CHUD::OnBlackbarsShown()
{
    // Removes the links made for this run, so the next time the bars come in they do not call the
    // earlier target again.
    if (std::shared_ptr<CScenario> scenario = FindBlackbarsScenario(kShowBlackbarsScenario))
        scenario->RemoveTrigger(CScenario::GetOnEndTrigger());
}

void CHUD::OnBlackbarsHidden()
{
    // Same for the way out: a target given to one hide is called for that hide alone.
    if (std::shared_ptr<CScenario> scenario = FindBlackbarsScenario(kHideBlackbarsScenario))
        scenario->RemoveTrigger(CScenario::GetOnEndTrigger());
}

// ---- Cursor-context text -------------------------------------------------------------------------------

bool CHUD::ShowCursorContextText(const std::string& text, bool raise, const color& textColor,
                                 const std::string& background)
{
    // An empty text is refused without hiding a text already shown; HideCursorContextText does
    // that.
    if (text.empty())
        return false;
    // Stored before the label is looked up, so the text is kept even when there is no label to
    // show it.
    m_CursorContextText = text;
    std::shared_ptr<CLabel> label = m_CursorContextLabel.lock();
    if (!label)
    {
        TV_LOG_ERROR(1, "%s", "Failed to get CursorContext Label!");
        return false;
    }
    // Only a label with a background can take another frame. The texture it had is saved for
    // HideCursorContextText to put back.
    if (CLabelWithBackground* framed = dynamic_cast<CLabelWithBackground*>(label.get()); framed && !background.empty())
    {
        m_SavedLabelBackground = framed->GetBackgroundTexture();
        framed->SetBackgroundTexture(background);
    }
    label->SetTextKey(text);
    // The text sits beside the pointer, so it must not catch clicks meant for what lies under it.
    label->SetNoInput(true);
    label->SetColor(textColor);
    label->GetLineCount();
    m_CursorContextShown = true;
    // Zero in both coordinates marks that no place has been taken yet, so the update below accepts
    // the new one whatever the move margin is.
    m_LastCursorContextPosition = vec2{0.0f, 0.0f};
    UpdateCursorContextPosition();
    label->Show();
    if (raise)
        label->SetLayer(kRaisedLabelLayer);
    return true;
}

void CHUD::HideCursorContextText(bool lower)
{
    std::shared_ptr<CLabel> label = m_CursorContextLabel.lock();
    if (!label)
        return;
    // Cleared so that the per-frame update stops; it would otherwise show the label again in the
    // next frame.
    m_CursorContextShown = false;
    label->Hide();
    label->SetText(std::string());
    if (lower)
        label->SetLayer(kLabelLayer);
    // Something is saved only when a text brought its own background, so a label shown in its
    // usual frame is not touched. Clearing the saved name afterwards keeps it from being put back
    // a second time.
    if (CLabelWithBackground* framed = dynamic_cast<CLabelWithBackground*>(label.get());
        framed && !m_SavedLabelBackground.empty())
        framed->SetBackgroundTexture(m_SavedLabelBackground);
    m_SavedLabelBackground.clear();
}

bool CHUD::GetCursorContextFont(std::string& font) const
{
    std::shared_ptr<CLabel> label = m_CursorContextLabel.lock();
    if (!label)
        return false;
    font = label->GetFontName();
    return true;
}

void CHUD::UpdateCursorContextPosition()
{
    // Runs in every frame, so this early return keeps a hidden text cheap and hidden.
    if (!m_CursorContextShown)
        return;
    std::shared_ptr<CLabel> label = m_CursorContextLabel.lock();
    if (!label)
    {
        TV_LOG_ERROR(1, "%s", "Failed to get CursorContext Label!");
        return;
    }
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    // The label is hidden but the shown flag stays set, so the text comes back by itself when the
    // cursor returns to the window.
    if (input && !input->IsCursorInWindow())
    {
        label->Hide();
        return;
    }
    // Measured in world units, since the place computed below is a screen point and the label may
    // be scaled. A framed label counts its background's offset as part of its size.
    vec2 size = label->LocalVectorToWorld(vec2{label->GetWidth(), label->GetHeight()});
    if (const CLabelWithBackground* framed = dynamic_cast<const CLabelWithBackground*>(label.get()))
        size = size + label->LocalVectorToWorld(framed->GetBackgroundOffset());
    float x = 0.0f;
    float y = 0.0f;
    float across = 0.0f;
    if (std::shared_ptr<CHierarchyObject2D> owner = m_CursorContextOwner.lock())
    {
        // An owner out of sight takes its text along, again only until it is visible once more.
        if (!owner->IsVisible())
        {
            label->Hide();
            return;
        }
        // The box is measured with the rotation taken off, so that origin and extent describe an
        // upright rectangle, and the rotation is put back right after.
        const float rotation = owner->GetRotation();
        if (rotation != 0.0f)
            owner->SetRotation(0.0f);
        const vec2 origin = owner->LocalToWorld(vec2{0.0f, 0.0f}, true);
        const vec2 extent = owner->LocalVectorToWorld(vec2{owner->GetWidth(), owner->GetHeight()});
        if (rotation != 0.0f)
            owner->SetRotation(rotation);
        // Centres the label on the owner's bottom edge and sets it against the owner's side: left
        // as a rule, right for left-handed players. For an owner at 400, 300 that is 100 by 80 and
        // a label of 120 by 40, y is 300 + 80 - 20 = 360 and x is 400 - 120 = 280, or 500 for
        // left-handed players.
        y = origin.y + extent.y - size.y * 0.5f;
        x = IsLeftHanded() ? origin.x + extent.x : origin.x - size.x;
        across = extent.x;
    }
    else
    {
        const vec2 pointer = input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
        std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
        const SCursorInfo current = cursor ? cursor->GetCurrentCursor() : SCursorInfo{};
        const vec2 cursorSize = cursor ? cursor->GetCursorSize() : vec2{0.0f, 0.0f};
        const vec2 hotSpot = cursor ? current.hotSpot : vec2{0.0f, 0.0f};
        // Places the label to the left of the cursor. With the pointer at 500, no hot spot or
        // offset, a cursor 32 wide and a label 120 wide, x is 500 - 16 - 120 = 364. Without a
        // cursor its size, hot spot and offset are all zero.
        x = pointer.x - hotSpot.x + current.hintContextOffset.x - cursorSize.x * 0.5f - size.x;
        y = pointer.y - hotSpot.y + current.hintContextOffset.y + cursorSize.y * 0.5f - size.y;
        across = cursorSize.x;
    }
    const SScreenSize& screen = CProject::GetWideScreenSize();
    const vec2 screenSize{static_cast<float>(screen.m_Width), static_cast<float>(screen.m_Height)};
    const float margin = m_CursorContextMoveMargin;
    // The remembered place decides only the side; the label itself still follows x. It is renewed
    // when x has moved by more than the margin, so small movements near a screen edge do not make
    // the text jump from side to side. With a margin of 20 and 100 remembered, 115 changes nothing
    // and 121 is taken.
    if (std::fabs(m_LastCursorContextPosition.x - x) > margin ||
        (m_LastCursorContextPosition.x == 0.0f && m_LastCursorContextPosition.y == 0.0f))
        m_LastCursorContextPosition = vec2{x, y};
    // Near a screen edge the text moves to the other side, past the owner or cursor and a gap of
    // 10. In the pointer case, an x of 10 with a margin of 20, a cursor 32 wide and a label 120
    // wide becomes 10 + 10 + 32 + 120 = 172. The right edge is tested first, so it wins when both
    // tests hold.
    if (screenSize.x - margin < m_LastCursorContextPosition.x + size.x)
        x = x - kCursorContextGap - across - size.x;
    else if (m_LastCursorContextPosition.x < margin)
        x = x + kCursorContextGap + across + size.x;
    // The bottom is corrected before the top, so a label taller than the screen starts at 0 and
    // runs off at the bottom.
    if (y + size.y > screenSize.y)
        y = screenSize.y - size.y;
    if (y < 0.0f)
        y = 0.0f;
    // The place is a screen point, wherever the label hangs in the HUD.
    label->SetPositionAbsolute(vec2{x, y});
    // Needed in each update, because an earlier one may have hidden the label while the cursor was
    // outside or the owner out of sight.
    label->Show();
}

// ---- Accessors -----------------------------------------------------------------------------------------

std::shared_ptr<CHierarchyObject> CHUD::GetHighlightParent()
{
    // With no parent set, or when the one set is gone, highlights go under the HUD itself.
    if (std::shared_ptr<CHierarchyObject> parent = m_HighlightParent.lock())
        return parent;
    return GetSelfAs<CHierarchyObject>();
}

void CHUD::SetHighlightParent(const std::shared_ptr<CHierarchyObject>& parent)
{
    m_HighlightParent = reference_ptr<CHierarchyObject>(parent);
}

std::shared_ptr<CHierarchyObject> CHUD::GetCutsceneParent() const
{
    // Like the getters below, this resolves the reference at each call and gives an empty pointer
    // when there is no object behind it, so callers check the result and do not rely on an earlier
    // one.
    return m_CutsceneParent.lock();
}

std::shared_ptr<CCustomAction> CHUD::GetBadUseItemAction() const
{
    return m_BadUseItemAction.lock();
}

void CHUD::SetBadUseItemAction(const std::shared_ptr<CCustomAction>& action)
{
    m_BadUseItemAction = reference_ptr<CCustomAction>(action);
}

std::shared_ptr<CWidget> CHUD::GetMenuButton() const
{
    return m_MenuButton.lock();
}

std::shared_ptr<CWidget> CHUD::GetCutsceneSkipButton() const
{
    return m_CutsceneSkipButton.lock();
}

std::shared_ptr<CWidget> CHUD::GetCutsceneButtonRef() const
{
    return m_CutsceneButtonRef.lock();
}

std::shared_ptr<CScenario> CHUD::GetTouchDeviceSwitcherScenario() const
{
    return m_TouchDeviceSwitcherScenario.lock();
}

std::shared_ptr<CHierarchyObject2D> CHUD::GetMgSkipParent() const
{
    return m_SkipParent.lock();
}

std::shared_ptr<CWidget> CHUD::GetMgSkipButton() const
{
    return m_SkipButton.lock();
}

std::shared_ptr<CAnimation> CHUD::GetSkipProgressAnimation() const
{
    // May be the animation that ConvertScenariosToAnimations made at load. When it is empty,
    // GetSkipProgressTime still gives the progress.
    return m_SkipProgressAnimation.lock();
}

std::shared_ptr<CLabel> CHUD::GetCursorContextLabel() const
{
    return m_CursorContextLabel.lock();
}

} // namespace Tovra
