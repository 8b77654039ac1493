/*
 * Runs guided steps laid over a location: Update watches a step's conditions, ShowTutorial fades
 * it in, and ActivateTutorial blocks widget input on one filter layer except for what the player
 * may touch. Target clicks return as triggers to TargetClicked, which fires the action list
 * numbered by position; the gesture variant gets there from input callbacks, and the location
 * variant reports touches that miss. Closing fades the step out, and OnFadeOutFinished releases
 * the input before it fires the ending lists. The steps share s_Active and that layer, which
 * DeactivateTutorial or Destroy must give back.
 */
#include "core/Source/GameObjects/HUD/CTutorialObject.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include <climits>
#include <set>
#include "core/Source/GameObjects/Dialogs/CQuestionDialog.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CZoomingRectangle.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CCheckbox.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CTutorialObject, 0)
TV_RTTI_IMPLEMENT(CTutorialStartObject, 0)
TV_RTTI_IMPLEMENT(CGestureTutorialObject, 0)
TV_RTTI_IMPLEMENT(CLocationSwitcherTutorialObject, 0)

std::weak_ptr<CTutorialObject> CTutorialObject::s_Active;

namespace
{
// Filled in RegisterMembers and read in FindLegacyField, which needs the field itself to send old
// data to it.
SFieldHandle s_TutorialTargetsField;
// One constant serves both the function's registration and the trigger connections, because a
// trigger finds its handler by this name.
constexpr const char* kTargetClicked = "TargetClicked";
constexpr const char* kSkipConfirm = "SkipTutorialConfirm";
// The same strings are passed to FireActions further down, so a list must be renamed in both
// places.
constexpr const char* kEndLists[] = {"OnShow", "OnHide", "OnCommit", "OnRollBack", "OnSkip"};
constexpr float kSkipQuestionFade = 0.125f;

// Null when the input system or its manager is absent, so callers test it. The pointer is borrowed
// and fetched again for each use, not stored.
IActiveWidgetsFilter* TutorialFilter()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? manager->GetActiveWidgetsFilter() : nullptr;
}

std::shared_ptr<CProfile> ActiveProfile()
{
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    return profiles ? profiles->GetActiveProfile() : nullptr;
}

IWidgetsInputManager* InputManager()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager.get();
}

// The gesture kinds the input system knows.
constexpr int32_t kLastGestureKind = 23;
constexpr const char* kButtonPlacement = "When defined, Ok/Cancel buttons will change positions automaticly";

// Platform codes whose dialogs put OK on the other side.
bool SwapsButtons(int32_t platform)
{
    return platform == 1 || platform == 2 || platform == 3;
}

// The decimal integer at the start of the text (an optional sign, then digits), 0 without digits; held at the
// ends of int32 when it does not fit.
int32_t LeadingInteger(const std::string& text)
{
    // Examples: " -12px" gives -12, "abc" gives 0, and "99999999999" gives INT32_MAX.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    {
        value = value * 10 + (text[i] - '0');
        // Held at 2147483648, one past INT32_MAX, so that "-2147483648" can still become INT32_MIN
        // after the sign is applied. Holding it on every digit also keeps the 64-bit value from
        // overflowing on long input.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// A checkbox reports its change under a trigger name of its own. Connecting and disconnecting both
// ask here, so they agree on the name.
const char* SkipTrigger(const CWidget& skip)
{
    return dynamic_cast<const CCheckbox*>(&skip) != nullptr ? "OnCheckboxToggled" : "OnClick";
}
} // namespace

CTutorialObject::~CTutorialObject() = default;

bool CTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Registers "OnClickTarget1" to "OnClickTarget8", the lists TargetClicked picks from by
    // position.
    for (int32_t i = 0; i < kNumberedTargets; ++i)
    {
        type->AddField(SetFieldFlags(CreateField("Events", TargetEventName(i)), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    s_TutorialTargetsField.Set(type->AddField(CreateField("", "Targets", &CTutorialObject::m_Targets)));
    type->AddField(CreateField("", "Compulsory", &CTutorialObject::m_Compulsory));
    type->AddField(CreateField("", "Skip button", &CTutorialObject::m_SkipButton));
    type->AddField(CreateField("", "All conditions must be true", &CTutorialObject::m_AllConditions));
    type->AddField(CreateField("", "Fade Time", &CTutorialObject::m_FadeTime));
    type->AddField(CreateField("", "HO labels are targets", &CTutorialObject::m_HOLabelsAreTargets));
    type->AddField(CreateField("", "ZoomingRectangle for tutorial", &CTutorialObject::m_ZoomingRectangle));
    type->AddField(CreateField("", "Tutorial finished", &CTutorialObject::m_TutorialFinished)) | FieldFlags(1);
    for (const char* list : kEndLists)
    {
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    }
    type->AddField(SetFieldFlags(CreateField("", "Activate Conditions"), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    type->AddFunction(CreateFunction(kTargetClicked, &CTutorialObject::TargetClicked));
    type->AddFunction(CreateFunction("SkipTutorial", &CTutorialObject::SkipTutorial));
    type->AddFunction(CreateFunction(kSkipConfirm, &CTutorialObject::SkipTutorialConfirm));
    type->AddFunction(CreateFunction("SetTutorialAsNotCompulsory", &CTutorialObject::SetTutorialAsNotCompulsory));
    return true;
}

std::string CTutorialObject::TargetFieldName(int32_t index)
{
    return "Target" + std::to_string(index + 1);
}

std::string CTutorialObject::TargetEventName(int32_t index)
{
    return "OnClickTarget" + std::to_string(index + 1);
}

std::shared_ptr<CHierarchyObject> CTutorialObject::GetTarget(size_t index) const
{
    return index < m_Targets.size() ? m_Targets[index].lock() : nullptr;
}

// The order of adding matters: the place in the list decides which "OnClickTarget" list answers,
// and targets past the eighth have none.
void CTutorialObject::AddTarget(const std::shared_ptr<CHierarchyObject>& target)
{
    m_Targets.emplace_back(target);
}

std::shared_ptr<CClassField> CTutorialObject::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                             bool& wholeValue)
{
    // An old "Target3" outside any group is answered with the "Targets" field. wholeValue is false
    // because such a field holds one target, not the whole list. Other names go on to CWidget.
    if (groupPath.empty())
    {
        for (int32_t i = 0; i < kNumberedTargets; ++i)
        {
            if (name == TargetFieldName(i))
            {
                wholeValue = false;
                return s_TutorialTargetsField.m_Field.lock();
            }
        }
    }
    return CWidget::FindLegacyField(name, groupPath, wholeValue);
}

// ---- Life ---------------------------------------------------------------------------------------------

void CTutorialObject::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // While loading, this is left to OnLoad, which sets the flag after the base class has done its
    // own loading.
    if (!loading)
        SetNoInput(true);
}

void CTutorialObject::OnLoad()
{
    CWidget::OnLoad();
    SetNoInput(true);
}

void CTutorialObject::Destroy()
{
    // A tutorial removed while it guides must not leave every widget blocked behind it.
    if (s_Active.lock().get() == this)
    {
        s_Active.reset();
        if (IActiveWidgetsFilter* filter = TutorialFilter())
            filter->ClearFilter(kInputLayer);
    }
    CWidget::Destroy();
}

// Does two jobs each frame: the active tutorial hands its input layer over to an open dialog and
// takes it back, and a waiting tutorial checks whether its time has come.
void CTutorialObject::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (s_Active.lock().get() == this)
    {
        // The HUD's Menu button is let through, so the in-game menu (or any dialog) can open while the tutorial
        // guides: its buttons must work, or the player is shut in the menu. The guide's layer comes back with
        // the scene.
        const bool dialog = IsDialogOpen();
        // The flag makes each change act once. Without it the layer would be cleared on every
        // frame a dialog is open and the whole guide set up again on every frame without one.
        if (dialog && !m_HeldForDialog)
        {
            m_HeldForDialog = true;
            if (IActiveWidgetsFilter* filter = TutorialFilter())
                filter->ClearFilter(kInputLayer);
        }
        else if (!dialog && m_HeldForDialog)
        {
            m_HeldForDialog = false;
            // The layer was emptied, so it is built again from the start. The call is virtual, so
            // a derived tutorial also restores its own part.
            ActivateTutorial();
        }
    }
    // Conditions are not even evaluated while another tutorial is active. A finished tutorial
    // stays out for good unless SetTutorialFinished(false) reopens it.
    if (IsInEditor() || m_TutorialFinished || IsVisible() || IsAnyTutorialActive())
        return;
    if (CheckConditions("Activate Conditions", m_AllConditions))
        ShowTutorial();
}

// A tutorial still visible from the last visit had its layer, triggers and active slot released by
// LeaveLocation. They are taken again here, without a new fade or a second "OnShow".
void CTutorialObject::EnterLocation()
{
    CWidget::EnterLocation();
    if (IsVisible())
        ActivateTutorial();
}

void CTutorialObject::LeaveLocation()
{
    CWidget::LeaveLocation();
    // The widget stays visible while its hold on the input ends, so the next location is not
    // blocked. Visibility is what EnterLocation later goes by.
    if (IsVisible())
        DeactivateTutorial();
}

// ---- Showing and guiding ------------------------------------------------------------------------------

bool CTutorialObject::IsTutorialEnabledForProfile()
{
    std::shared_ptr<CProfile> profile = ActiveProfile();
    return profile && profile->IsTutorialEnabled();
}

// Fast-forwarding refuses even a compulsory tutorial. Otherwise a compulsory one shows although
// the player has switched tutorials off, and also when there is no active profile.
bool CTutorialObject::CanShowTutorial() const
{
    if (std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
        project && project->IsFastForwarding())
        return false;
    return IsTutorialEnabledForProfile() || m_Compulsory;
}

bool CTutorialObject::ShowTutorial()
{
    TV_LOG_INFO(1, "%s: Show tutorial", GetPath().c_str());
    if (IsVisible())
        return true;
    if (!CanShowTutorial())
    {
        // A refusal counts as finished, or Update would try again on every frame while the
        // conditions hold. No action list fires on this path.
        m_TutorialFinished = true;
        return false;
    }
    // The fade runs from the alpha the widget has: a hidden pop-up starts from nothing.
    SetAlpha(0.0f);
    FadeIn(m_FadeTime);
    ActivateTutorial();
    // Fired last, so the actions run with the tutorial already active and its input layer in
    // place.
    FireActions("OnShow");
    return true;
}

// Resolves the references anew on each call, since items come and go. Entries that yield no widget
// are left out and later ones move up: of three targets whose second is gone, the third stands at
// position 1 and answers with "OnClickTarget2".
std::vector<std::shared_ptr<CWidget>> CTutorialObject::CollectTargets() const
{
    std::vector<std::shared_ptr<CWidget>> targets;
    targets.reserve(m_Targets.size());
    for (const reference_ptr<CHierarchyObject>& entry : m_Targets)
    {
        std::shared_ptr<CHierarchyObject> object = entry.lock();
        if (!object)
            continue;
        std::shared_ptr<CWidget> target;
        // An item definition is only a description; what the player can touch is the widget of its
        // living instance. With no such instance the entry is skipped.
        if (std::shared_ptr<CItemV2Def> definition = DynamicCast<CItemV2Def>(object))
        {
            std::shared_ptr<CItemV2Instance> instance = CItemV2Instance::FindAliveInstanceOf(definition);
            if (!instance)
                continue;
            target = instance->GetWidget(false);
        }
        else
        {
            target = DynamicCast<CWidget>(object);
        }
        // An item is clicked where it is shown (its slot), not where it lies in the hierarchy.
        if (target && target->HasTargetProxy())
            target = target->GetTargetProxy();
        if (target)
            targets.push_back(target);
    }
    return targets;
}

// Can run several times in the life of one tutorial: on showing, on entering the location again
// and after a dialog closes. Each run must therefore leave the same state as the first.
void CTutorialObject::ActivateTutorial()
{
    IActiveWidgetsFilter* filter = TutorialFilter();
    if (filter)
    {
        // Starts from an empty layer, so permissions from an earlier run do not linger for targets
        // that have changed since. Then all widgets are blocked, and the rest of the method adds
        // the exceptions.
        filter->ClearFilter(kInputLayer);
        filter->AddBlockedClass("CWidget", kInputLayer);
        filter->AddAllowedClass("CTouchDragProxy", kInputLayer);
    }
    for (const std::shared_ptr<CWidget>& target : CollectTargets())
    {
        if (filter)
            filter->AddAllowedObject(*target, kInputLayer);
        ConnectEventsToTargets(target);
    }
    if (filter)
    {
        // The blocked class covers the tutorial too, so it and its child widgets need to be let
        // through one by one.
        filter->AddAllowedObject(*this, kInputLayer);
        std::shared_ptr<CHierarchyObjectCollection> own = CollectDescendantsOfType(CWidget::GetStaticTypeInfoPtr());
        for (uint32_t i = 0; own && i < own->GetCount(); ++i)
        {
            if (std::shared_ptr<CHierarchyObject> widget = own->GetAt(i))
                filter->AddAllowedObject(*widget, kInputLayer);
        }
        std::shared_ptr<CHUD> hud = CHUD::GetInstance();
        if (std::shared_ptr<CWidget> menu = hud ? hud->GetMenuButton() : nullptr)
            filter->AddAllowedObject(*menu, kInputLayer);
    }
    if (m_HOLabelsAreTargets)
    {
        std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
        if (std::shared_ptr<CHOInstance> scene = inventory ? inventory->GetHoInstance() : nullptr)
            scene->AddItemLabelsToInputFilter();
    }
    if (std::shared_ptr<CWidget> skip = m_SkipButton.lock())
    {
        if (filter)
        {
            // The skip control may lie outside this tutorial's own descendants, so it is allowed
            // by itself. The gesture exemption keeps it working under a gesture tutorial, which
            // limits the kinds the layer accepts.
            filter->AddAllowedObject(*skip, kInputLayer);
            filter->AddGestureExemptObject(*skip, kInputLayer);
        }
        ConnectSkipButton();
    }
    // From here IsAnyTutorialActive holds, and Update of the other tutorials does not start them
    // until this one is deactivated.
    s_Active = GetSelfAs<CTutorialObject>();
    SetZoomingRectangleActive(true);
}

void CTutorialObject::ConnectEventsToTargets(const std::shared_ptr<CWidget>& target)
{
    // After a dialog closes, activation runs again without a disconnect before it, so this
    // connection must not pile up: one click has to fire its list once.
    if (!target->ConnectUniqueTriggerTo("OnClick", this, kTargetClicked, false))
        TV_LOG_ERROR(1, "%s, target NOT connected!", target->GetPath().c_str());
}

void CTutorialObject::ConnectSkipButton()
{
    if (std::shared_ptr<CWidget> skip = m_SkipButton.lock())
        skip->ConnectUniqueTriggerTo(SkipTrigger(*skip), this, kSkipConfirm);
}

// Collects the targets as they are now, not as they were at activation. The trigger and function
// names must match those used when connecting.
void CTutorialObject::DisconnectEventsFromTargets()
{
    for (const std::shared_ptr<CWidget>& target : CollectTargets())
        target->DisconnectTriggerFrom("OnClick", this, kTargetClicked);
    if (std::shared_ptr<CWidget> skip = m_SkipButton.lock())
        skip->DisconnectTriggerFrom(SkipTrigger(*skip), this, kSkipConfirm);
}

void CTutorialObject::SetZoomingRectangleActive(bool on)
{
    // Without a rectangle the scene is left alone, so a tutorial that has none does not clear one
    // set by something else.
    if (!m_ZoomingRectangle.lock())
        return;
    if (std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(m_ZoomingRectangle.lock()->GetScene()))
        scene->SetExternalZoomingRectangle(on ? base_reference_ptr(m_ZoomingRectangle) : base_reference_ptr(), 1.0f);
}

void CTutorialObject::DeactivateTutorial()
{
    // A leftover true would make Update believe the layer is already lifted, and a dialog open at
    // the next activation would stay blocked.
    m_HeldForDialog = false;
    DisconnectEventsFromTargets();
    s_Active.reset();
    SetZoomingRectangleActive(false);
    if (IActiveWidgetsFilter* filter = TutorialFilter())
        filter->ClearFilter(kInputLayer);
}

bool CTutorialObject::IsDialogOpen() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy && hierarchy->GetTopDialog() != nullptr;
}

// ---- Clicks, skipping and closing ---------------------------------------------------------------------

void CTutorialObject::TargetClicked(const SEventCallInfo& info)
{
    std::shared_ptr<CWidget> sender = DynamicCast<CWidget>(info.m_Sender);
    if (!sender)
        return;
    const std::vector<std::shared_ptr<CWidget>> targets = CollectTargets();
    // Positions are those of CollectTargets, counted from 0, so position 0 fires "OnClickTarget1".
    // A ninth or later target matches nothing here.
    for (size_t position = 0; position < targets.size() && position < kNumberedTargets; ++position)
    {
        if (targets[position] == sender)
        {
            FireActions(TargetEventName(static_cast<int32_t>(position)));
            return;
        }
    }
}

// Asks the player first when the question dialog and an active hierarchy exist; otherwise it skips
// at once, so the control works in a project without that dialog.
void CTutorialObject::SkipTutorialConfirm(const SEventCallInfo& info)
{
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    std::shared_ptr<CQuestionSkipTutorialDialog> question =
        project ? DynamicCast<CQuestionSkipTutorialDialog>(project->FindDialog("CQuestionSkipTutorialDialog"))
                : nullptr;
    std::shared_ptr<CHierarchy> active =
        project ? std::dynamic_pointer_cast<CHierarchy>(project->GetActiveHierarchy()) : nullptr;
    if (question && active)
    {
        // The call info travels with the question because its sender decides in SkipTutorial
        // between the checkbox and the button behaviour.
        question->SetTutorial(GetSelfAs<CTutorialObject>(), info);
        question->ShowDialog(active, kSkipQuestionFade);
        return;
    }
    SkipTutorial(info);
}

// "OnSkip" fires and the skip is reported for both kinds of control, even when a box is being
// unticked. Only the button closes the tutorial.
void CTutorialObject::SkipTutorial(const SEventCallInfo& info)
{
    FireActions("OnSkip");
    std::shared_ptr<CProfile> profile = ActiveProfile();
    if (std::shared_ptr<CCheckbox> box = DynamicCast<CCheckbox>(info.m_Sender))
    {
        // A ticked box means no more tutorials; the pop-up itself stays open.
        if (profile)
            profile->SetTutorialEnabled(!box->IsChecked());
    }
    else
    {
        // This is the profile's switch for tutorials in general, so later ones that are not
        // compulsory are refused as well.
        if (profile)
            profile->SetTutorialEnabled(false);
        CloseTutorial(true);
    }
    if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportSkipTutorial(GetPath().c_str());
}

void CTutorialObject::CloseTutorial(bool markFinished)
{
    TV_LOG_INFO(1, "%s: Closing tutorial", GetPath().c_str());
    // Done before the fade, so clicks made while the pop-up disappears no longer fire target
    // lists. The input layer stays until the fade has ended.
    DisconnectEventsFromTargets();
    if (IsVisible())
    {
        std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
        std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
        // Only a tutorial in the active hierarchy fades, and OnFadeOutFinished does the rest. In
        // any other hierarchy it is hidden and released on the spot.
        if (project && hierarchy && project->GetActiveHierarchy().get() == static_cast<IHierarchy*>(hierarchy.get()))
        {
            FadeOut(m_FadeTime);
        }
        else
        {
            Hide();
            DeactivateTutorial();
        }
    }
    // OnFadeOutFinished reads this flag to choose the ending list. Closed with false, the tutorial
    // can show again as soon as its conditions hold.
    if (markFinished)
        m_TutorialFinished = true;
}

void CTutorialObject::OnFadeOutFinished()
{
    CWidget::OnFadeOutFinished();
    TV_LOG_INFO(1, "%s: Closed and hidden tutorial", GetPath().c_str());
    // Must come before the lists: an action in them may show another tutorial, and deactivating
    // afterwards would wipe that one's active slot and input layer.
    DeactivateTutorial();
    FireActions("OnHide");
    FireActions(m_TutorialFinished ? "OnCommit" : "OnRollBack");
}

// ---- CTutorialStartObject -----------------------------------------------------------------------------

bool CTutorialStartObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Ok Button", &CTutorialStartObject::m_OkButton)) | FieldDescription(kButtonPlacement);
    type->AddField(CreateField("", "Cancel Button", &CTutorialStartObject::m_CancelButton)) |
        FieldDescription(kButtonPlacement);
    type->AddField(CreateField("", "Buttons Already Reversed", &CTutorialStartObject::m_ButtonsAlreadyReversed)) |
        FieldFlags(1);
    return true;
}

bool CTutorialStartObject::ShowTutorial()
{
    const bool shown = CTutorialObject::ShowTutorial();
    ISceneEnvironment* environment = SceneServices().m_Environment;
    // Checked after the base call and whatever its result, so the buttons may be swapped even when
    // the tutorial was refused.
    if (environment && SwapsButtons(environment->GetPlatform()) && !m_ButtonsAlreadyReversed)
    {
        CDialog::SwapButtonPositions(m_OkButton.lock(), m_CancelButton.lock(), this);
        // Once in the object's saved life, swapped or not: a second try would only swap them back.
        m_ButtonsAlreadyReversed = true;
    }
    return shown;
}

// ---- CGestureTutorialObject ---------------------------------------------------------------------------

CGestureTutorialObject::CGestureTutorialObject() = default;

bool CGestureTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Gesture Names", &CGestureTutorialObject::m_GestureNames)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Pinch Type", &CGestureTutorialObject::m_PinchType)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Excluded Objects", &CGestureTutorialObject::m_ExcludedObjects)) |
        FieldDescription("Objects which should process all gestures during tutorial");
    type->AddField(SetFieldFlags(CreateField("Events", "OnGestureRecognized"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddField(CreateField("", "Block If Dialog Opened", &CGestureTutorialObject::m_BlockIfDialogOpened)) |
        FieldDescription("If set to true gesture tutorial will not react on any events when any dialog is opened");
    return true;
}

bool CGestureTutorialObject::IsListed(int32_t kind) const
{
    // The range is tested before the list, so an unknown kind such as 24 never counts as listed,
    // even if content names it.
    if (kind < 0 || kind > kLastGestureKind)
        return false;
    for (int32_t listed : m_GestureNames)
    {
        if (listed == kind)
            return true;
    }
    return false;
}

void CGestureTutorialObject::ActivateTutorial()
{
    // The base call comes first because it clears the layer on which the gesture kinds and
    // excluded objects are then set.
    CTutorialObject::ActivateTutorial();
    // Kinds the input system does not know are left out: they would stand for no gesture.
    std::set<int32_t> kinds;
    if (GetTargetCount() == 0)
    {
        for (int32_t kind : m_GestureNames)
        {
            if (kind >= 0 && kind <= kLastGestureKind && kind != GESTURE_GRAB)
                kinds.insert(kind);
        }
    }
    // The listener is registered before the set grows below. With GESTURE_TAP and GESTURE_GRAB
    // listed and no targets, it is given only the tap, while the filter gets both; with a target,
    // it is given an empty set.
    if (IWidgetsInputManager* manager = InputManager())
        manager->AddListener(GetSelfAs<CHierarchyObject>(), kinds);
    for (int32_t kind : m_GestureNames)
    {
        if (kind >= 0 && kind <= kLastGestureKind)
            kinds.insert(kind);
    }
    IActiveWidgetsFilter* filter = TutorialFilter();
    if (!filter)
        return;
    filter->SetGestures(kinds, kInputLayer);
    for (const reference_ptr<CWidget>& entry : m_ExcludedObjects)
    {
        if (std::shared_ptr<CWidget> excluded = entry.lock())
        {
            filter->AddAllowedObject(*excluded, kInputLayer);
            filter->AddGestureExemptObject(*excluded, kInputLayer);
        }
    }
}

void CGestureTutorialObject::DeactivateTutorial()
{
    if (IWidgetsInputManager* manager = InputManager())
        manager->RemoveListener(this);
    CTutorialObject::DeactivateTutorial();
}

// Without targets only a gesture over empty space counts, and with targets only one over a
// target's widget. All other combinations are ignored.
void CGestureTutorialObject::HandleGesture(const std::shared_ptr<CWidget>& widget)
{
    if (m_BlockIfDialogOpened && IsDialogOpen())
        return;
    // GetTargetCount counts configured entries, not resolved ones. A tutorial whose targets are
    // all gone does not turn into one that accepts empty space.
    if (GetTargetCount() == 0 && !widget)
    {
        FireActions("OnGestureRecognized");
        return;
    }
    if (!widget)
        return;
    for (const std::shared_ptr<CWidget>& target : CollectTargets())
    {
        if (target == widget)
        {
            // Stands in for the click with the widget as sender, so the target's own list fires
            // before "OnGestureRecognized".
            TargetClicked(SEventCallInfo{widget});
            FireActions("OnGestureRecognized");
            return;
        }
    }
}

bool CGestureTutorialObject::PassesPinchType(const SGestureEventInfo& gesture) const
{
    // Other kinds pass unchecked, and so does a pinch of type 0. This test also guards the cast
    // below, which is valid only for a pinch record.
    if (gesture.type != GESTURE_PINCH || m_PinchType == 0)
        return true;
    // A pinch record carries its final scale first in the offset.
    const float scale = static_cast<const SDragGestureEventInfo&>(gesture).offset.x;
    // Type 1 wants growth and type 2 shrinking: a final scale of 1.3 passes type 1 only, 0.8 type
    // 2 only, and exactly 1.0 neither.
    if (m_PinchType == 1)
        return scale > 1.0f;
    if (m_PinchType == 2)
        return scale < 1.0f;
    return false;
}

void CGestureTutorialObject::OnInputMouseDown(const std::shared_ptr<CWidget>& widget, const vec2& /*position*/,
                                              int32_t /*key*/)
{
    // A listed tap is answered on the press itself, without waiting for a gesture record.
    if (IsListed(GESTURE_TAP))
        HandleGesture(widget);
}

void CGestureTutorialObject::OnInputGestureEnd(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    // The pinch type is tested here because the final scale is known only once the gesture is
    // over.
    if (gesture && IsListed(gesture->type) && PassesPinchType(*gesture))
        HandleGesture(target);
}

void CGestureTutorialObject::OnInputGestureCancel(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    // A pinch ends by lifting a finger, which the recognizer reports as a cancel.
    if (gesture && gesture->type == GESTURE_PINCH)
        OnInputGestureEnd(target, gesture);
}

void CGestureTutorialObject::OnInputGestureRecognized(const std::shared_ptr<CWidget>& target,
                                                      SGestureEventInfo* gesture)
{
    if (gesture && IsListed(gesture->type))
        HandleGesture(target);
}

// Calls CWidget directly and repeats what CTutorialObject::OnLoad does, so a step added there must
// be added here too. The visibility update comes after loading because it depends on the loaded
// gesture list.
void CGestureTutorialObject::OnLoad()
{
    CWidget::OnLoad();
    SetNoInput(true);
    UpdatePinchTypeVisibility();
}

// Keeps "Pinch Type" in step with the list while it is edited. The name compared must equal the
// one given in RegisterMembers.
void CGestureTutorialObject::OnPropertyChange(const CClassField* field)
{
    CTutorialObject::OnPropertyChange(field);
    if (field && field->GetName() == "Gesture Names")
        UpdatePinchTypeVisibility();
}

void CGestureTutorialObject::UpdatePinchTypeVisibility()
{
    if (!IsInEditor())
        return;
    if (std::shared_ptr<IProperty> pinch = GetPropertyByName("Pinch Type"))
        pinch->SetHidden(!IsListed(GESTURE_PINCH));
}

bool CGestureTutorialObject::LoadMissingField(const std::string& name, const std::string& groupPath,
                                              const std::string& text)
{
    if (name == "Gesturename" && groupPath.empty())
    {
        // Older data held a single kind as text. It replaces the default list rather than joining
        // it: "5" gives a list holding just 5, and text without digits gives 0.
        m_GestureNames.assign(1, LeadingInteger(text));
        return true;
    }
    return CTutorialObject::LoadMissingField(name, groupPath, text);
}

// ---- CLocationSwitcherTutorialObject ------------------------------------------------------------------

bool CLocationSwitcherTutorialObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "On Miss Tap"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CLocationSwitcherTutorialObject::ActivateTutorial()
{
    CTutorialObject::ActivateTutorial();
    if (IWidgetsInputManager* manager = InputManager())
        manager->AddListener(GetSelfAs<CHierarchyObject>(), {});
}

void CLocationSwitcherTutorialObject::DeactivateTutorial()
{
    CTutorialObject::DeactivateTutorial();
    if (IWidgetsInputManager* manager = InputManager())
        manager->RemoveListener(this);
}

// Compares with the configured objects themselves, not with the widgets from CollectTargets. A
// touch on the slot that shows an item is therefore no match for that item's definition.
bool CLocationSwitcherTutorialObject::IsTarget(const std::shared_ptr<CHierarchyObject>& object) const
{
    if (!object)
        return false;
    for (size_t i = 0; i < GetTargetCount(); ++i)
    {
        if (GetTarget(i) == object)
            return true;
    }
    return false;
}

void CLocationSwitcherTutorialObject::OnAnyTouch(const std::shared_ptr<CWidget>& widget)
{
    // A null widget is no target, so a touch on empty space counts as a miss too.
    if (!IsTarget(widget))
        FireActions("On Miss Tap");
}
} // namespace Tovra
