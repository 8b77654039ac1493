/*
 * Turns a click or tap on a scene object into a request to move to another hierarchy.
 * FireClickEvents refuses while an inventory item is selected, may spend a first tap on marking
 * the switcher, and otherwise calls SwitchToTarget. That checks the target and the conditions,
 * then either calls DoSwitchTarget at once or leaves it to the "OnEnd" trigger of a transition
 * scenario. Both ways end in raising the Active bit; no hierarchy is loaded or left here. Active
 * and the action mark share one flag word, and writing Active through its field wipes the mark, so
 * the mark has to be set afterwards.
 */
#include "core/Source/GameObjects/Switchers/CHierarchySwitcher.h"

#include "core/Source/GameObjects/Inventory/CInventory.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Widgets/ICursorContextDisplay.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/CProject_Settings.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHierarchySwitcher, 0)

namespace
{
constexpr const char* kHintImageField = "Hint Image";
constexpr const char* kCustomCursorField = "Custom Cursor";
constexpr const char* kOnSwitchTargetScenarioField = "On Switch Target Scenario";
constexpr const char* kOnMoveEvent = "OnMove";
constexpr const char* kCursorContextTextField = "Cursor Context Text";
constexpr const char* kSwitchSoundField = "Switch sound";
constexpr const char* kActiveField = "Active";
constexpr const char* kTargetField = "Target";
// The cursor layer that hovering a switcher sets.
constexpr int32_t kSwitcherCursorKind = 3;

// Starts at the object itself and climbs its parents until a node's type name is exactly
// "CProject". A null object, or a chain without a project, gives null.
std::shared_ptr<CProject> FindOwningProject(const CHierarchyObject* object)
{
    for (const CHierarchyObject* walk = object; walk != nullptr; walk = walk->GetParentPtr())
    {
        if (walk->GetTypeInfo()->GetName() == "CProject")
            return walk->GetSelfAs<CProject>();
    }
    return nullptr;
}

// A missing input service counts as no touch input, which makes every tap a switching tap in
// ToggleTouchContext.
bool IsTouchInputAvailable()
{
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    return input && input->IsTouchAvailable();
}
} // namespace

// Changes bit 13 and then reports the field, which makes OnPropertyChange drop the action mark.
// With only the mark set (0x40000), SetActive(true) first gives 0x42000 and ends at 0x2000.
void CHierarchySwitcher::SetActive(bool active)
{
    // Writing the value it already has reports nothing, so a mark set since the switcher was
    // raised survives a second SetActive(true).
    if (IsActive() == active)
        return;
    m_BoolFields = active ? (m_BoolFields | kActiveBit) : (m_BoolFields & ~kActiveBit);
    OnPropertyChange(GetTypeInfo()->FindFieldInGroup("Logic", kActiveField).get());
}

void CHierarchySwitcher::SetTarget(const std::shared_ptr<CProject_Hierarchy>& target)
{
    // Null is ignored rather than stored, so a target can be replaced here but not cleared.
    if (!target)
        return;
    m_Target = reference_ptr<CProject_Hierarchy>(target);
    OnPropertyChange(GetTypeInfo()->FindFieldInGroup("Logic", kTargetField).get());
}

std::shared_ptr<CProject_Hierarchy> CHierarchySwitcher::GetTargetHierarchy() const
{
    return m_Target.lock();
}

// The target is only the project's node for a hierarchy. The project is looked up from that node's
// own parents, not taken from the running project, and is then asked for the matching hierarchy.
// Null when the target is gone or has no project above it.
std::shared_ptr<IHierarchy> CHierarchySwitcher::GetTargetLoadedHierarchy() const
{
    std::shared_ptr<CProject_Hierarchy> target = m_Target.lock();
    if (!target)
        return nullptr;
    std::shared_ptr<CProject> project = FindOwningProject(target.get());
    return project ? project->FindProjectNodeFor(target.get()) : nullptr;
}

// Picks in order: the explicit hint image, the picture of the custom cursor, the picture of the
// plain cursor.
std::string CHierarchySwitcher::GetHintImage() const
{
    if (!m_HintImage.empty())
        return m_HintImage;
    // A cursor is named by its preset, which gives its picture: the hint carries that picture, not the name
    // (which is no file). A custom cursor the custom preset does not know is a picture of its own; a plain
    // cursor name no preset knows has no picture, and the hint goes without one.
    const bool custom = !m_CustomCursor.empty();
    const std::string& name = custom ? m_CustomCursor : m_Cursor;
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    // Without a cursor service there is nothing to translate the name, so it is handed back as it
    // stands.
    if (!cursor || name.empty())
        return name;
    std::string image = cursor->GetCursorImage(name, custom);
    // An answer equal to the name means no preset translated it. For the plain cursor "Default"
    // that ends in an empty hint; for a custom cursor the name itself is returned as the picture.
    if (!image.empty() && image != name)
        return image;
    return custom ? name : std::string();
}

bool CHierarchySwitcher::CheckConditions()
{
    return CHierarchyObject::CheckConditions("Conditions", true);
}

// With an item selected in the inventory a click is not taken as a move. A scene without an
// inventory never blocks the switch.
bool CHierarchySwitcher::CanUse() const
{
    std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return !inventory || !inventory->GetSelectedItem();
}

// Tells beforehand whether FireClickEvents would spend a first tap on marking, so its tests must
// stay in step with the ones there. Missing tap settings count as touch effects enabled.
// m_TapShowsContextFirst starts at 0, so a switcher that leaves it alone needs one tap.
bool CHierarchySwitcher::NeedsTwoTaps() const
{
    std::shared_ptr<CProject> project = CProject::GetInstance();
    std::shared_ptr<CProject_TapSettings> settings = project ? project->GetTapSettings() : nullptr;
    const bool touchEffects = !settings || settings->m_EnableTouchEffectsOnSwitchers;
    return touchEffects && IsTouchInputAvailable() && m_TapShowsContextFirst != 0 && !IsOneTapSwitch();
}

std::shared_ptr<CBaseScene2D> CHierarchySwitcher::FindParentScene() const
{
    return DynamicCast<CBaseScene2D>(FindAncestorOfType(CBaseScene2D::GetStaticTypeInfoPtr()));
}

// Does nothing unless Active is already raised; call it after SetActive, because raising Active
// clears the mark.
void CHierarchySwitcher::MarkActionSwitch()
{
    if (IsActive())
        m_BoolFields |= kSwitchActionMarkBit;
}

// ---- Switching -----------------------------------------------------------------------------------------

void CHierarchySwitcher::SwitchToTarget()
{
    // Comes before the checks, so an attempt that is then refused still counts as a use.
    MarkAsUsed();
    std::shared_ptr<IHierarchy> targetHierarchy = GetTargetLoadedHierarchy();
    // A switcher that points at the hierarchy it stands in goes no further. A null hierarchy does
    // not stop the switch, since the request needs only the target node.
    if (targetHierarchy && targetHierarchy == std::static_pointer_cast<IHierarchy>(GetHierarchy()))
        return;
    if (!CheckConditions())
        return;
    if (std::shared_ptr<CScenario> scenario = m_OnSwitchTargetScenario.lock())
    {
        scenario->Play();
        // The function is found by its registered name, so this text must match the one in
        // RegisterMembers. Until the scenario ends, Active stays down.
        scenario->ConnectUniqueTriggerTo("OnEnd", this, "DoSwitchTarget", false);
    }
    else
    {
        DoSwitchTarget();
    }
    // Runs at once in both cases: with a scenario the actions and the sound start alongside the
    // transition, before Active is raised; without one, Active is already up.
    FireActions(kOnMoveEvent);
    if (!m_SwitchSound.empty())
        PlayGameSound(m_SwitchSound);
}

// Cuts the "OnEnd" connection first, so that a later run of the same scenario for another reason
// does not raise the switch again.
void CHierarchySwitcher::DoSwitchTarget()
{
    if (std::shared_ptr<CScenario> scenario = m_OnSwitchTargetScenario.lock())
        scenario->DisconnectTriggerFrom("OnEnd", this, "DoSwitchTarget");
    SetActive(true);
}

// ---- Entering, leaving, hovering, clicking ------------------------------------------------------------

void CHierarchySwitcher::OnCreate(bool loading)
{
    CGameObject::OnCreate(loading);
    // Newly made switchers get the FixedSwitcher bit; one that is being loaded is left with the
    // flag it has.
    if (!loading)
        m_BoolFields |= kFixedSwitcherBit;
}

void CHierarchySwitcher::OnPropertyChange(const CClassField* field)
{
    CGameObject::OnPropertyChange(field);
    // Any reported change of Active, up or down, ends the action mark, so a mark belongs to one
    // raising only.
    if (field != nullptr && field->GetName() == kActiveField)
        m_BoolFields &= ~kSwitchActionMarkBit;
}

void CHierarchySwitcher::EnterLocation()
{
    CGameObject::EnterLocation();
    FireActions("OnEnter");
}

// Dropping the touch context here means that a player who comes back starts again with a first
// tap.
void CHierarchySwitcher::LeaveLocation()
{
    CGameObject::LeaveLocation();
    HideTouchContext();
}

// A gesture on this switcher must not hide the context, or the second tap would be taken for
// another first one.
void CHierarchySwitcher::OnGestureElsewhere(const std::shared_ptr<CHierarchyObject>& target)
{
    if (m_TouchContextShown && target.get() != this)
        HideTouchContext();
}

void CHierarchySwitcher::SetHoverCursor(const std::string& name)
{
    if (std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kSwitcherCursorKind, name);
}

void CHierarchySwitcher::SetCursorName(const std::string& name)
{
    // An unchanged name is not reported, so setting the same cursor repeatedly causes no edits.
    if (m_Cursor == name)
        return;
    m_Cursor = name;
    NotifyFieldChanged(GetTypeInfo()->FindFieldInGroup("Logic", "Cursor").get());
}

void CHierarchySwitcher::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
    FireActions("OnMouseEnter");
    // Only the cursor depends on the conditions; the context text and the highlight scenario below
    // react to the hover either way.
    if (CheckConditions())
        SetHoverCursor(m_CustomCursor.empty() ? m_Cursor : m_CustomCursor);
    if (ShowsCursorContext() && !m_CursorContextText.empty())
    {
        if (std::shared_ptr<ICursorContextDisplay> display = GetCursorContextDisplay())
            display->ShowCursorContextText(m_CursorContextText, false, color{1.0f, 1.0f, 1.0f, 1.0f}, std::string());
    }
    // A highlight still running backwards from the last leave is turned round where it is, so it
    // does not jump. One at rest is played forward, and one already running forward is left alone.
    if (std::shared_ptr<CScenario> scenario = m_OnHighlightScenario.lock())
    {
        if (scenario->IsPlaying() && !scenario->IsForward())
            scenario->ChangeDirection();
        else if (!scenario->IsPlaying())
            scenario->PlayForward();
    }
}

void CHierarchySwitcher::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    // The request is withdrawn without asking the conditions, because they may have changed since
    // the pointer came in and the cursor would otherwise stay.
    SetHoverCursor("");
    if (ShowsCursorContext() && !m_CursorContextText.empty())
    {
        if (std::shared_ptr<ICursorContextDisplay> display = GetCursorContextDisplay())
            display->HideCursorContextText(false);
    }
    if (std::shared_ptr<CScenario> scenario = m_OnHighlightScenario.lock())
    {
        if (scenario->IsPlaying() && scenario->IsForward())
            scenario->ChangeDirection();
        else if (!scenario->IsPlaying())
            scenario->PlayBackward();
    }
}

// "OnClick" fires for every button kind, even when an inventory item then blocks the move. A mouse
// click switches directly; a tap may need a second one.
void CHierarchySwitcher::FireClickEvents(int32_t buttonKind, const vec2& /*position*/)
{
    FireActions("OnClick");
    if (buttonKind == kMouseClick)
    {
        if (!CanUse())
            return;
        HideTouchContext();
        SwitchToTarget();
        return;
    }
    if (buttonKind != kTap || !CanUse())
        return;
    std::shared_ptr<CProject> project = CProject::GetInstance();
    std::shared_ptr<CProject_TapSettings> settings = project ? project->GetTapSettings() : nullptr;
    const bool touchEffects = !settings || settings->m_EnableTouchEffectsOnSwitchers;
    if (!touchEffects || m_TapShowsContextFirst == 0 || IsOneTapSwitch())
    {
        SwitchToTarget();
        return;
    }
    // With a context-first switcher on a touch device, the first tap sets m_TouchContextShown and
    // gets true, so nothing moves. The second finds it set, hides it and gets false, so the switch
    // runs.
    if (!ToggleTouchContext())
        SwitchToTarget();
}

// ---- Touch context ------------------------------------------------------------------------------------

bool CHierarchySwitcher::ToggleTouchContext()
{
    // True means the tap was used up by marking; false tells the caller to switch now.
    if (!IsTouchInputAvailable())
        return false;
    if (m_TouchContextShown)
    {
        HideTouchContext();
        return false;
    }
    // Without the HUD's feedback to show, the first tap still only marks the switcher: the second switches.
    ShowTouchContext();
    m_TouchContextShown = true;
    return true;
}

bool CHierarchySwitcher::ShowTouchContext()
{
    // The touch context is a copy of the HUD's "Touch Device switcher scenario"; there is no HUD object in
    // this engine yet, so there is nothing to copy.
    return false;
}

void CHierarchySwitcher::ShowTouchContextAgain()
{
    if (!CanUse())
        return;
    // Hiding first resets the flag. Without that, ToggleTouchContext would take the call for a
    // second tap and leave the context hidden.
    HideTouchContext();
    ToggleTouchContext();
}

// Can be called with nothing shown: then it only clears the flags. A live scenario copy is stopped
// before the hierarchy is asked to destroy it, and the weak reference is dropped.
void CHierarchySwitcher::HideTouchContext()
{
    if (m_TouchContextShown)
    {
        if (std::shared_ptr<CScenario> copy = m_TouchContextScenario.lock())
        {
            copy->Stop();
            if (std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
                hierarchy->DestroyObjectLater(copy);
        }
        m_TouchContextScenario.reset();
    }
    m_TouchContextShown = false;
    m_PlaceContextLabel = false;
}

// The names are looked up as text elsewhere: SetActive, SetTarget and SetCursorName search group
// "Logic", and the scenario trigger calls "DoSwitchTarget". Renaming or regrouping one here breaks
// those lookups. The flag fields each expose one bit of the shared m_BoolFields.
bool CHierarchySwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Logic", "Cursor", &CHierarchySwitcher::m_Cursor));
    type->AddField(CreateField("Logic", kCustomCursorField, &CHierarchySwitcher::m_CustomCursor)) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Logic", kTargetField, &CHierarchySwitcher::m_Target)) |
        FieldDescription("Select the target Project_Hierarchy object to switch to.");
    type->AddField(CreateFlagField("Logic", kActiveField, &CHierarchySwitcher::m_BoolFields, kActiveBit));
    type->AddField(CreateFlagField("Logic", "NoFade", &CHierarchySwitcher::m_BoolFields, kNoFadeBit));
    type->AddField(
        CreateFlagField("Logic", "One Tap Switch", &CHierarchySwitcher::m_BoolFields, kOneTapSwitchBit));
    type->AddField(CreateField("Logic", "OnHighlightScenario", &CHierarchySwitcher::m_OnHighlightScenario));
    type->AddField(
        CreateField("Logic", kOnSwitchTargetScenarioField, &CHierarchySwitcher::m_OnSwitchTargetScenario));
    type->AddField(CreateField("Logic", kHintImageField, &CHierarchySwitcher::m_HintImage)) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Logic", kCursorContextTextField, &CHierarchySwitcher::m_CursorContextText)) |
        FieldFlags(kFieldLocalized);
    type->AddField(CreateField("Logic", kSwitchSoundField, &CHierarchySwitcher::m_SwitchSound));
    type->AddField(CreateField("Logic|Zooming On Switch", "Enable", &CHierarchySwitcher::m_ZoomEnable));
    type->AddField(
        CreateField("Logic|Zooming On Switch", "Target Scale", &CHierarchySwitcher::m_TargetScale));
    type->AddField(CreateField("Logic|Zooming On Switch", "Custom Offset Enable",
                               &CHierarchySwitcher::m_CustomOffsetEnable));
    type->AddField(
        CreateField("Logic|Zooming On Switch", "Custom Offset", &CHierarchySwitcher::m_CustomOffset)) |
        FieldPrecision(1) | FieldStep(0.5f);
    type->AddField(
        CreateFlagField("", "FixedSwitcher", &CHierarchySwitcher::m_BoolFields, kFixedSwitcherBit));
    type->AddField(SetFieldFlags(CreateField("", "Conditions"), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    type->AddField(SetFieldFlags(CreateField("Events", kOnMoveEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction("SwitchToTarget", &CHierarchySwitcher::SwitchToTarget));
    type->AddFunction(CreateFunction("DoSwitchTarget", &CHierarchySwitcher::DoSwitchTarget));
    type->AddTrigger(CreateTrigger<>("AfterEnterTarget"));
    return true;
}
} // namespace Tovra
