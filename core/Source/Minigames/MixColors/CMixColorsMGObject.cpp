/*
 * Implements the pieces of a color-mixing puzzle, each holding a color and an amount as text,
 * where empty text means unset. When a drag or grab ends on another piece, the recipient's
 * ReceiveObject decides; on a yes the carried piece goes back to its start and the recipient's
 * Interact runs. The derived Interact methods rewrite the states first and call the base version
 * last, because the base starts the fades and the pour from the new states. Flights, pours and
 * fades share one busy count in the minigame: each BlockInput must be met by one ReleaseInput when
 * that movement ends, or input stays held.
 */
#include "core/Source/Minigames/MixColors/CMixColorsMGObject.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MixColors/CMixColorsMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMixColorsMGObject, 0)
TV_RTTI_IMPLEMENT(CMixColorsMGColorSource, 0)
TV_RTTI_IMPLEMENT(CMixColorsMGCleaner, 0)
TV_RTTI_IMPLEMENT(CMixColorsMGConditionObject, 0)
TV_RTTI_IMPLEMENT(CMixColorsMGColorMixer, 0)
TV_RTTI_IMPLEMENT(CMixColorsMGMeasure, 0)

namespace
{
// Takes the piece's path; PlayPourAnimation logs it when moving the piece would close a loop in
// the tree.
constexpr const char* kMixPourRigWarning =
    "MixColors %s: the pour rig lies inside the piece itself; it pours without animation";
// The rig's objects are found by these exact names, case included; a renamed object leaves the
// piece pouring without animation.
constexpr const char* kMixAnimName = "ANIM";
constexpr const char* kMixObjectName = "OBJECT";
// These two texts are used both to register the functions and to connect triggers to them, so both
// uses have to share one constant.
constexpr const char* kMixOnAnimationEnd = "OnAnimationEnd";
constexpr const char* kMixOnStateChangeAnimEnd = "OnStateChangeAnimEnd";
const color kMixContextTextColor{1.0f, 1.0f, 1.0f, 1.0f};

// Filled once by the RegisterMembers methods. OnPropertyChange compares the changed field with
// these handles, and FindRule takes its group name from the last one.
SFieldHandle s_MixSourceColorNameField;
SFieldHandle s_MixRequiredColorField;
SFieldHandle s_MixRequiredAmountField;
SFieldHandle s_MixMixableColorsField;

// Adds an event as a custom field with no member behind it. The name is the link to FireActions,
// so the text here and at the firing place must stay the same.
void AddMixEvent(const std::shared_ptr<CClassTypeInfo>& type, const char* name, const char* help = nullptr)
{
    std::shared_ptr<CClassField> field =
        type->AddField(SetFieldFlags(CreateField("Events", name), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    if (help != nullptr)
        SetFieldDescription(field, help);
}

// Offers the compound color class for the mixer's "Mixable colors" field, as a list of text values
// built anew on each call.
std::shared_ptr<IDropDownList> MixCompoundClassDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    FillClassDropDownList(list, "CMixColorsMGCompoundColor");
    return list;
}

// The amount a piece holds; empty text and text without digits are 0.
int32_t MixAmountOf(const CMixColorsMGObject& piece)
{
    return StringToInt(piece.GetAmountText());
}

// The pre-order walk of a rig for the two named parts; a later match replaces an earlier one.
void MixFindRigParts(CHierarchyObject& object, std::shared_ptr<CWidget>& animated, std::shared_ptr<CScenario>& scenario,
                  bool& foundObject, bool& foundAnim)
{
    const std::string& name = object.GetName();
    if (name == kMixObjectName)
    {
        foundObject = true;
        // The cast gives null when the object is no widget, and that null also replaces a good
        // match found earlier. PlayPourAnimation then returns without animating.
        animated = DynamicCast<CWidget>(object.GetSelfAs<CHierarchyObject>());
    }
    else if (name == kMixAnimName)
    {
        foundAnim = true;
        scenario = DynamicCast<CScenario>(object.GetSelfAs<CHierarchyObject>());
    }
    // The root is tested before its children, so the rig's root may itself be one of the named
    // parts.
    for (CHierarchyObject* child : object.GetChildren())
        MixFindRigParts(*child, animated, scenario, foundObject, foundAnim);
}

} // namespace

// ---- The piece ---------------------------------------------------------------------------------------------

bool CMixColorsMGObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMixColorsMGObject;
    type->AddField(SetFieldFlags(CreateField("", "No State Cursor", &C::m_NoStateCursor), kFieldPickedFromList)) |
        FieldDescription("Cursor displayed for objects which do not have any state set (i.e. are empty)");
    type->AddField(CreateField("", "Can Be Moved", &C::m_CanBeMoved)) |
        FieldDescription("Set this to true if this object should be grabbed/dragged by user");
    type->AddField(CreateVectorField("", "InputObjects", &C::m_InputObjects)) |
        FieldDescription("List of objects which can be used on this object");
    type->AddField(CreateField("", "Animation Pivot Offset", &C::m_AnimationPivotOffset)) |
        FieldDescription("Location of point used as pivot when this object is used as animation target. <br /> "
                         "(0 means that normal pivot will be used)");
    type->AddField(CreateField("", "Animation Root Object", &C::m_AnimationRoot)) |
        FieldDescription("Root object of 'pour liquid' animation. Must include at least 2 other objects:<br /> "
                         "ANIM - scenario used to control animation.<br /> OBJECT- animated object <br /> These "
                         "objects must be named exactly as seen above ");
    type->AddField(CreateVectorField("", "Color Dependent Objects", &C::m_ColorDependentObjects)) |
        FieldDescription("List of objects in 'Animation Root' tree whose color has to be changed to match current "
                         "color.");
    type->AddField(CreateField("", "On Pick Sound", &C::m_OnPickSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter) | FieldDescription("Sound played when object is picked up");
    type->AddField(CreateField("", "Context Name", &C::m_ContextName)) | FieldFlags(kFieldLocalized);
    // The read-only fields show running state. Color and amount are meant to change through
    // SetStateProperty, which also keeps the previous color and the cursor right.
    type->AddField(SetFieldFlags(CreateField("", "Minigame", &C::m_Minigame), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("StateProperties", "Color", &C::m_Color), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("StateProperties", "Amount", &C::m_Amount), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "State Cursor", &C::m_StateCursor), kFieldReadOnly));
    AddMixEvent(type, "OnNoState", "This event is invoked when player tries to grab object with no state (i.e. empty)");
    AddMixEvent(type, "OnIncorrectObjectUsed",
                "Invoked if player tries to use unknown object on this object <br /> Invoked on the recipient of "
                "interaction");
    AddMixEvent(type, "OnIncorrectInteraction",
                "Invoked if correct object is used but interaction can not be performed in correct state of object "
                "(e.g. color differs or result is undefined)<br /> Invoked for the recipient of interaction ");
    AddMixEvent(type, "OnCorrectInteraction", "Invoked for the recipient of interaction");
    AddMixEvent(type, "OnPickUp");
    AddMixEvent(type, "OnDropDown");
    AddMixEvent(type, "OnBadDrop", "Invoked if object is dropped on empty space other than its starting position");
    AddMixEvent(type, "OnItemDropped", "Invoked if item is dropped onto this object");
    // Registered by name so that the triggers connected in the pour and fade code can reach them.
    type->AddFunction(CreateFunction(kMixOnAnimationEnd, &C::OnPourAnimationEnd));
    type->AddFunction(CreateFunction(kMixOnStateChangeAnimEnd, &C::OnStateChangeAnimEnd));
    return true;
}

CMixColorsMGObject::~CMixColorsMGObject() = default;

// An unknown index gives the same empty text as a property that is not set, so a caller cannot
// tell the two apart.
std::string CMixColorsMGObject::GetStateProperty(int32_t index) const
{
    if (index == kColorProperty)
        return m_Color;
    if (index == kAmountProperty)
        return m_Amount;
    return std::string();
}

// The one place where the state texts change after construction. It refreshes the cursor each
// time, because a change may turn the piece empty or fill it.
void CMixColorsMGObject::SetStateProperty(int32_t index, const std::string& value)
{
    if (index == kColorProperty)
    {
        // The old color is kept for GetDisplayColor. A piece holding "Red" that is cleared has an
        // empty color and "Red" as its previous one, so its pour is still drawn red. Setting an
        // empty color a second time would overwrite "Red" with empty text.
        m_PreviousColor = m_Color;
        m_Color = value;
    }
    else if (index == kAmountProperty)
    {
        m_Amount = value;
    }
    RefreshStateCursor();
}

void CMixColorsMGObject::RefreshStateCursor()
{
    SetOverCursor(IsEmpty() ? m_NoStateCursor : m_StateCursor);
}

// Goes through SetStateProperty rather than clearing the texts directly, so the color just lost
// stays available for the pour that follows.
void CMixColorsMGObject::ClearState()
{
    SetStateProperty(kColorProperty, std::string());
    SetStateProperty(kAmountProperty, std::string());
}

// The current color, or the one before it when the piece has just been emptied. Without a minigame
// there is no color table to ask, and the result is fully transparent.
color CMixColorsMGObject::GetDisplayColor() const
{
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (!minigame)
        return color{0.0f, 0.0f, 0.0f, 0.0f};
    return minigame->FindColor(m_Color.empty() ? m_PreviousColor : m_Color);
}

void CMixColorsMGObject::SetMinigame(const std::shared_ptr<CMixColorsMinigame>& minigame)
{
    m_Minigame.Set(minigame);
}

// Entries are not checked for duplicates; a repeated piece changes nothing, since HasInputObject
// stops at the first match.
void CMixColorsMGObject::AddInputObject(const std::shared_ptr<CMixColorsMGObject>& piece)
{
    m_InputObjects.emplace_back(piece);
}

void CMixColorsMGObject::SetAnimationRoot(const std::shared_ptr<CWidget>& root)
{
    m_AnimationRoot.Set(root);
}

void CMixColorsMGObject::AddColorDependentObject(const std::shared_ptr<CHierarchyObject2D>& object)
{
    m_ColorDependentObjects.emplace_back(object);
}

void CMixColorsMGObject::OnLoad()
{
    CMinigameObject::OnLoad();
    // In the editor, or outside a hierarchy, the cursor and the start position are not captured.
    if (m_pHierarchy == nullptr || IsInEditor())
        return;
    // The widget's own cursor must be read before RefreshStateCursor, which may replace it with
    // the cursor for empty pieces.
    if (m_StateCursor == kUnchosenCursor)
        m_StateCursor = GetOverCursor();
    RefreshStateCursor();
    // Every return of the piece ends here, and IsFarFromStart measures from it. Moving the piece
    // by other code after loading does not move this point.
    m_StartPosition = GetPosition();
}

// An empty piece cannot be picked up but still takes taps, which is how a click on it can reach
// FireClickEvents and fire "OnNoState".
void CMixColorsMGObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (m_CanBeMoved && !IsEmpty())
    {
        gestures.insert(GESTURE_DRAG);
        gestures.insert(GESTURE_GRAB);
    }
    gestures.insert(GESTURE_TAP);
}

void CMixColorsMGObject::FireClickEvents(int32_t kind, const vec2& position)
{
    // Other click kinds stop here and do not reach the base class either.
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    CMinigameObject::FireClickEvents(kind, position);
    if (IsEmpty())
        FireActions("OnNoState");
}

void CMixColorsMGObject::ObjectDroppedByDrag(const std::shared_ptr<CHierarchyObject>& dropped)
{
    // Only inventory items are reported here. Pieces dropped on pieces go through DragEnd and
    // GrabEnd instead.
    if (DynamicCast<CItemObject>(dropped))
        FireActions("OnItemDropped");
}

// ---- The use protocol --------------------------------------------------------------------------------------

bool CMixColorsMGObject::HasInputObject(const std::shared_ptr<CMixColorsMGObject>& used) const
{
    for (const reference_ptr<CMixColorsMGObject>& entry : m_InputObjects)
    {
        // The test of "used" matters: an entry whose piece is gone locks to null, and a null
        // "used" would otherwise match it.
        if (used && entry.lock() == used)
            return true;
    }
    return false;
}

// Separates a piece that is not listed from one that is listed but does not fit; the second case
// is left to CanInteract, with its own event.
bool CMixColorsMGObject::AcceptsInput(const std::shared_ptr<CMixColorsMGObject>& used)
{
    if (HasInputObject(used))
        return true;
    FireActions("OnIncorrectObjectUsed");
    return false;
}

// Compares the texts this piece has set with those of the used piece; a text that is empty here
// accepts anything. With color "Red" and no amount, a piece of "Red" and "3" passes and one of
// "Blue" and "3" is refused. The comparison is of text, not of numbers, and "used" must not be
// null.
bool CMixColorsMGObject::CanInteract(const std::shared_ptr<CMixColorsMGObject>& used, bool fire)
{
    // The loop index is checked against m_IgnoredStateProperty, so the order of both arrays has to
    // match the property numbers.
    const std::string* mine[] = {&m_Color, &m_Amount};
    const std::string* theirs[] = {&used->m_Color, &used->m_Amount};
    for (int32_t index = 0; index < 2; ++index)
    {
        if (index == m_IgnoredStateProperty)
            continue;
        if (!mine[index]->empty() && *mine[index] != *theirs[index])
        {
            // The return below stops at the first mismatch, so a piece wrong in both color and
            // amount fires one event, not two.
            if (fire)
                FireActions("OnIncorrectInteraction");
            return false;
        }
    }
    return true;
}

// The order guards CanInteract, which dereferences "used": a null or unlisted piece already fails
// in AcceptsInput. It also means a refusal fires the event of only one of the two checks.
bool CMixColorsMGObject::ReceiveObject(const std::shared_ptr<CMixColorsMGObject>& used)
{
    return AcceptsInput(used) && CanInteract(used, true);
}

// Runs on the recipient, after its override has settled both states. Both pieces start their
// delayed state change, then the used piece, not this one, plays the pour at this piece's pivot.
void CMixColorsMGObject::Interact(const std::shared_ptr<CMixColorsMGObject>& used)
{
    StartStateChange(false);
    used->StartStateChange(false);
    // The offset is local to the recipient, while the rig is placed with SetPositionAbsolute, so
    // it is converted first.
    const vec2 pourPoint = LocalToWorld(m_AnimationPivotOffset, false);
    used->PlayPourAnimation(pourPoint);
    FireActions("OnCorrectInteraction");
}

// ---- Pouring ------------------------------------------------------------------------------------------------

void CMixColorsMGObject::PlayPourAnimation(const vec2& pourPoint)
{
    std::shared_ptr<CWidget> root = m_AnimationRoot.lock();
    if (!root)
        return;
    std::shared_ptr<CWidget> animated;
    std::shared_ptr<CScenario> scenario;
    bool foundObject = false;
    bool foundAnim = false;
    MixFindRigParts(*root, animated, scenario, foundObject, foundAnim);
    if (scenario)
        m_PourScenario = scenario;
    // All the checks come before the first change to the tree, the position or the busy count. A
    // return from any of them leaves only the remembered scenario behind, and the interaction
    // itself still completes.
    if (!animated || !scenario)
        return;
    // Moving the piece under its own descendant would cut the tree into a loop.
    if (animated.get() == this || animated->IsDescendantOf(this))
    {
        TV_LOG_WARNING(0, kMixPourRigWarning, GetPath().c_str());
        return;
    }
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CHierarchyObject> parent = GetParent();
    if (!hierarchy || !parent)
        return;
    // Position, parent and child index are saved before the move, because OnPourAnimationEnd needs
    // all three to put the piece back where it was among its siblings.
    m_PourPosition = GetPosition();
    m_PourParent = parent;
    m_PourIndex = parent->GetChildIndex(this);
    std::shared_ptr<CMixColorsMGObject> self = GetSelfAs<CMixColorsMGObject>();
    // The piece becomes a child of the animated part and sits at its origin, so the scenario moves
    // it by moving that part.
    hierarchy->MoveObject(self, animated, false);
    SetPosition(vec2{0.0f, 0.0f});
    root->SetLayerRecursive(kCarriedLayer);
    root->SetPositionAbsolute(pourPoint);
    // Usually the piece has been emptied by now, so this relies on the previous color. Entries
    // whose object is gone are skipped.
    const color shown = GetDisplayColor();
    for (const reference_ptr<CHierarchyObject2D>& entry : m_ColorDependentObjects)
    {
        if (std::shared_ptr<CHierarchyObject2D> object = entry.lock())
            object->SetColor(shown);
    }
    // The flag, the trigger and the busy count are all set before Play, so a scenario that ends at
    // once finds everything OnPourAnimationEnd has to undo.
    m_Pouring = true;
    scenario->ConnectUniqueTriggerTo("OnEnd", this, kMixOnAnimationEnd);
    if (std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame())
        minigame->BlockInput();
    scenario->Play();
}

void CMixColorsMGObject::OnPourAnimationEnd()
{
    // Only the end of a pour this piece began: a second "OnEnd" of the same play finds nothing to undo.
    if (!m_PourScenario || !m_Pouring)
        return;
    // Cleared before anything else, so an end signal raised by the steps below returns at the
    // guard and the busy count is given back once.
    m_Pouring = false;
    std::shared_ptr<CWidget> root = m_AnimationRoot.lock();
    if (root)
        root->SetLayerRecursive(kRestLayer);
    std::shared_ptr<CMixColorsMGObject> self = GetSelfAs<CMixColorsMGObject>();
    if (std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame())
        minigame->ReleaseInput();
    if (root)
        root->SetPositionAbsolute(vec2{0.0f, 0.0f});
    // The piece disconnects itself, so a later play of the same scenario does not call it unless a
    // new pour connects it again.
    m_PourScenario->DisconnectTriggerFrom("OnEnd", this, kMixOnAnimationEnd);
    std::shared_ptr<CHierarchyObject> parent = m_PourParent.lock();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    // Without the old parent the piece stays under the rig, and the sibling order is not restored
    // either.
    if (parent && hierarchy)
        hierarchy->MoveObject(self, parent, false);
    SetLayerRecursive(kRestLayer);
    // Set after the move, because the saved position is relative to the old parent and would mean
    // another place under the rig.
    SetPosition(m_PourPosition);
    FireActions("OnDropDown");
    if (parent)
    {
        // Restores the old place among the siblings. A piece that was child 1 and comes back as
        // child 4 moves up three times; a difference of zero or less moves it not at all.
        const int32_t steps = parent->GetChildIndex(this) - m_PourIndex;
        for (int32_t i = 0; i < steps; ++i)
            MoveUp();
    }
}

// ---- State-change timing ------------------------------------------------------------------------------------

void CMixColorsMGObject::BeginStateChange(bool immediate, bool hasPanels)
{
    // Shared timing for the mixer and the measure: with no panels nothing is awaited, an immediate
    // change starts its fade now, and any other waits for Update to count the delay down. Without
    // a minigame nothing starts.
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    if (!hasPanels)
    {
        // No fade would end: a busy count taken here would hold every piece's input for good.
        m_StateChangePending = false;
        m_StateChangeDelay = -1.0f;
        return;
    }
    if (immediate)
    {
        m_StateChangePending = false;
        m_StateChangeDelay = -1.0f;
        // Taken first: a fade that ends within its own start gives the count back at once.
        minigame->BlockInput();
        StartStateChangeAnimation();
        return;
    }
    // A delay of 0 or less starts at the next frame rather than never.
    const float delay = minigame->GetStateAnimationDelay();
    m_StateChangeDelay = delay > 0.0f ? delay : 0.0f;
    // The count is taken when the wait begins, not when the fade does, so one BlockInput covers
    // both. It is given back by OnStateChangeAnimEnd.
    m_StateChangePending = true;
    minigame->BlockInput();
}

void CMixColorsMGObject::Update(float frameTime)
{
    CMinigameObject::Update(frameTime);
    if (m_StateChangePending)
    {
        // With a delay of 0.5 and frames of 0.2 the rest is about 0.3, 0.1 and then below zero, so
        // the fade starts in the third frame.
        m_StateChangeDelay -= frameTime;
        // Written as a negation so that a delay that is not a number starts the fade too, instead
        // of waiting forever.
        if (!(m_StateChangeDelay > 0.0f))
        {
            // The flag falls before the start, so the fade is not started again in the next frame.
            m_StateChangePending = false;
            m_StateChangeDelay = -1.0f;
            StartStateChangeAnimation();
        }
    }
    // The effect is not a child of the piece, so it has to be moved along during a flight.
    if (IsFlying())
        MoveGrabEffect();
}

// The wait before a fade counts as animating although nothing moves yet. In that case "remaining"
// is left as the caller set it.
bool CMixColorsMGObject::IsAnimating(float& remaining)
{
    if (m_StateChangePending)
        return true;
    return CMinigameObject::IsAnimating(remaining);
}

// A waiting fade is started rather than dropped, because its end is what gives the busy count
// back.
void CMixColorsMGObject::FastForward()
{
    if (m_StateChangePending)
    {
        m_StateChangePending = false;
        m_StateChangeDelay = -1.0f;
        StartStateChangeAnimation();
    }
    CMinigameObject::FastForward();
}

// ---- Dragging and grabbing ----------------------------------------------------------------------------------

std::shared_ptr<CMixColorsMGObject> CMixColorsMGObject::RecipientOf(const std::shared_ptr<CWidget>& drop) const
{
    std::shared_ptr<CMixColorsMGObject> recipient = DynamicCast<CMixColorsMGObject>(drop);
    // A piece dropped on itself has no recipient and is handled like a drop on empty space.
    return recipient.get() == this ? nullptr : recipient;
}

// Straight-line distance, so an offset of 3 and 4 counts as 5. A piece at exactly kBadDropDistance
// is not yet far.
bool CMixColorsMGObject::IsFarFromStart()
{
    const vec2 offset = GetPosition() - m_StartPosition;
    return std::sqrt(offset.x * offset.x + offset.y * offset.y) > kBadDropDistance;
}

// Sends the piece from the given point to its start and holds input meanwhile; FlightFinished is
// the matching end.
void CMixColorsMGObject::ReturnFlight(const vec2& from)
{
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (!minigame)
    {
        // Without its game the piece has no flight time: it is simply put back.
        SetPosition(m_StartPosition);
        SetLayerRecursive(kRestLayer);
        return;
    }
    StartFlight(from, m_StartPosition, minigame->GetReturnFlightTime(), false, 0);
    minigame->BlockInput();
    SetLayerRecursive(kFlyingLayer);
    // A flight that is not under way after its start has no later frame in which to end, so it is
    // finished here and the busy count is not left behind.
    if (!IsFlying())
        FlightFinished();
}

// Gives back the count taken in ReturnFlight, so it should run once for each flight.
void CMixColorsMGObject::FlightFinished()
{
    SetLayerRecursive(kRestLayer);
    if (std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame())
        minigame->ReleaseInput();
}

void CMixColorsMGObject::UseOn(const std::shared_ptr<CMixColorsMGObject>& recipient)
{
    // The piece must be at its start before Interact, because PlayPourAnimation saves the current
    // position as the one to return to. In the other order the piece would come back to where it
    // was dropped.
    SetPosition(m_StartPosition);
    recipient->Interact(GetSelfAs<CMixColorsMGObject>());
}

// Highlights only while over another kind of piece than a color source, and only when the minigame
// asks for it. Callers end the previous highlight first.
void CMixColorsMGObject::HighlightOver(const std::shared_ptr<CWidget>& over)
{
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (!minigame || !minigame->UsesWidgetHighlighter())
        return;
    std::shared_ptr<CMixColorsMGObject> piece = DynamicCast<CMixColorsMGObject>(over);
    if (piece && !DynamicCast<CMixColorsMGColorSource>(piece))
        StartHighlight(false);
}

// A piece with no context name shows nothing and leaves the owner of the HUD text as it was.
void CMixColorsMGObject::ShowContextText()
{
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud || m_ContextName.empty())
        return;
    hud->SetCursorContextOwner(GetSelfAs<CHierarchyObject2D>());
    hud->ShowCursorContextText(m_ContextName, false, kMixContextTextColor, std::string());
}

void CMixColorsMGObject::HideContextText()
{
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->HideCursorContextText();
        hud->SetCursorContextOwner(nullptr);
    }
}

// The effect belongs to the minigame and is shared by its pieces, so it is moved here and stopped
// before it plays anew. A minigame without one simply shows none.
void CMixColorsMGObject::StartGrabEffect()
{
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    std::shared_ptr<CParticleEffect2D> effect = minigame ? minigame->GetHighlightFX() : nullptr;
    if (!effect)
        return;
    effect->SetPositionAbsolute(GetPositionAbsolute());
    effect->Stop();
    effect->Play();
}

void CMixColorsMGObject::MoveGrabEffect()
{
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (std::shared_ptr<CParticleEffect2D> effect = minigame ? minigame->GetHighlightFX() : nullptr)
        effect->SetPositionAbsolute(GetPositionAbsolute());
}

void CMixColorsMGObject::StopGrabEffect()
{
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (std::shared_ptr<CParticleEffect2D> effect = minigame ? minigame->GetHighlightFX() : nullptr)
        effect->StopEmitters();
}

void CMixColorsMGObject::DragStart(SDragGestureEventInfo& gesture)
{
    // Stopping a flight finishes it, so its busy count is given back.
    if (IsFlying())
        StopFlight();
    CMinigameObject::DragStart(gesture);
    gesture.layer = -1;
    SetLayerRecursive(kCarriedLayer);
    if (!m_OnPickSound.empty())
        PlayGameSound(m_OnPickSound);
    FireActions("OnPickUp");
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->HideCursorContextText();
        // A touch has no hover, so the text that FireMouseEnter shows for a mouse is shown at
        // pick-up instead.
        if (gesture.device == GESTURE_DEVICE_TOUCH)
            ShowContextText();
    }
}

void CMixColorsMGObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragUpdate(gesture);
    // Ended on each update and started again only if the target still calls for it, so the
    // highlight goes when the piece leaves the target.
    EndHighlighter(false);
    HighlightOver(gesture.dropTarget);
}

// An accepted piece is used on the recipient, a refused one flies back. "OnDropDown" is fired here
// only for a drop with no recipient; after a pour, OnPourAnimationEnd fires it.
void CMixColorsMGObject::DragEnd(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragEnd(gesture);
    SetLayerRecursive(kRestLayer);
    std::shared_ptr<CMixColorsMGObject> recipient = RecipientOf(gesture.dropTarget);
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (recipient && minigame)
    {
        if (recipient->ReceiveObject(GetSelfAs<CMixColorsMGObject>()))
            UseOn(recipient);
        else
            ReturnFlight(GetPosition());
    }
    else
    {
        // Measured before ReturnFlight, which may put the piece back at once and so make every
        // drop look near.
        const bool bad = IsFarFromStart();
        ReturnFlight(GetPosition());
        if (bad)
            FireActions("OnBadDrop");
        FireActions("OnDropDown");
    }
    HideContextText();
    EndHighlighter(false);
}

// A cancelled drag puts the piece back directly, without a flight, so no busy count is involved.
void CMixColorsMGObject::DragCancel(SDragGestureEventInfo& gesture)
{
    CMinigameObject::DragCancel(gesture);
    SetLayerRecursive(kRestLayer);
    SetPosition(m_StartPosition);
    EndHighlighter(false);
    FireActions("OnDropDown");
    HideContextText();
}

void CMixColorsMGObject::GrabStart(SGrabGestureEventInfo& gesture)
{
    // A flight still under way is stopped first, so that it does not pull against the player's
    // hand and its end is settled.
    if (IsFlying())
        StopFlight();
    CMinigameObject::GrabStart(gesture);
    gesture.layer = -1;
    gesture.offset = vec2{0.0f, 0.0f};
    SetLayerRecursive(kCarriedLayer);
    // The top layer: a grab is drawn above everything else.
    SetLayerRecursive(gesture.layer);
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->HideCursorContextText();
        if (gesture.device == GESTURE_DEVICE_TOUCH)
            ShowContextText();
    }
    StartGrabEffect();
    if (!m_OnPickSound.empty())
        PlayGameSound(m_OnPickSound);
    FireActions("OnPickUp");
    StartHighlight(true);
}

void CMixColorsMGObject::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabUpdate(gesture);
    MoveGrabEffect();
    // For this kind the highlight is left as it is; only the effect follows the piece.
    if (gesture.grabKind == 3)
        return;
    EndHighlighter(false);
    HighlightOver(gesture.dropTarget);
}

// The outcome depends on the grab kind: 2 leaves the drop pending at once, 1 sends the piece back
// if there is a minigame, and 3 is a release that never leaves the drop pending. The remaining
// kinds may leave it pending after a refusal or a far drop.
void CMixColorsMGObject::GrabEnd(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabEnd(gesture);
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (gesture.grabKind == 2)
    {
        gesture.dropPending = true;
        return;
    }
    if (gesture.grabKind == 1 && minigame)
    {
        // Read before GrabCancel, which sets the piece to its start. Read later, the flight would
        // begin and end at the same point.
        const vec2 from = GetPosition();
        GrabCancel(gesture);
        ReturnFlight(from);
        return;
    }
    if (std::shared_ptr<CHUD> hud = CHUD::GetInstance())
    {
        hud->HideCursorContextText();
        if (gesture.device != GESTURE_DEVICE_TOUCH)
            ShowContextText();
    }
    SetLayerRecursive(kRestLayer);
    const bool release = gesture.grabKind == 3;
    std::shared_ptr<CMixColorsMGObject> recipient = RecipientOf(gesture.dropTarget);
    if (recipient && minigame)
    {
        if (recipient->ReceiveObject(GetSelfAs<CMixColorsMGObject>()))
            UseOn(recipient);
        else if (release)
            SetPosition(m_StartPosition);
        else
            gesture.dropPending = true; // refused: still in the player's hand
    }
    else
    {
        // A far drop fires "OnBadDrop" in both cases, but only a grab that is no release is kept
        // pending. A near drop without release flies home.
        const bool bad = IsFarFromStart();
        if (release)
        {
            if (bad)
                FireActions("OnBadDrop");
        }
        else if (bad)
        {
            gesture.dropPending = true;
            FireActions("OnBadDrop");
        }
        else
        {
            ReturnFlight(GetPosition());
        }
        FireActions("OnDropDown");
    }
    StopGrabEffect();
    EndHighlighter(false);
}

// Also used by GrabEnd for kind 1, which then starts a flight from the position it saved
// beforehand.
void CMixColorsMGObject::GrabCancel(SGrabGestureEventInfo& gesture)
{
    CMinigameObject::GrabCancel(gesture);
    SetLayerRecursive(kRestLayer);
    SetPosition(m_StartPosition);
    FireActions("OnDropDown");
    StopGrabEffect();
    EndHighlighter(false);
}

void CMixColorsMGObject::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CMinigameObject::FireMouseEnter(from, position);
    ShowContextText();
}

void CMixColorsMGObject::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CMinigameObject::FireMouseLeave(to, position);
    HideContextText();
}

// The context text is drawn by the HUD's label and not by the piece, so it is listed under that
// label's font. Without a HUD or label nothing is added for it.
void CMixColorsMGObject::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CHierarchyObject::GatherFontTexts(collector);
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    std::shared_ptr<CLabel> label = hud ? hud->GetCursorContextLabel() : nullptr;
    if (label)
        collector.emplace_back(label->GetFontName(), m_ContextName);
}

// ---- Source -------------------------------------------------------------------------------------------------

bool CMixColorsMGColorSource::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMixColorsMGColorSource;
    // The handle is kept so OnPropertyChange can recognize the field without comparing names.
    s_MixSourceColorNameField.Set(
        type->AddField(SetFieldFlags(CreateField("", "Color Name", &C::m_ColorName), kFieldPickedFromList)) |
        FieldOwnerDropDownFactory(&MixColorNamesDropDown));
    return true;
}

CMixColorsMGColorSource::CMixColorsMGColorSource()
{
    // A source's color is what it gives, not a demand on the piece used on it, so the base check
    // skips it.
    SetIgnoredStateProperty(kColorProperty);
}

void CMixColorsMGColorSource::SetColorName(const std::string& name)
{
    m_ColorName = name;
    SetStateProperty(kColorProperty, m_ColorName);
}

// A changed property writes only m_ColorName. The state color, which the other pieces read, has to
// be brought in line here.
void CMixColorsMGColorSource::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    if (s_MixSourceColorNameField.Is(field))
        SetStateProperty(kColorProperty, m_ColorName);
}

// ---- Cleaner ------------------------------------------------------------------------------------------------

bool CMixColorsMGCleaner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

bool CMixColorsMGCleaner::ReceiveObject(const std::shared_ptr<CMixColorsMGObject>& used)
{
    // Listed pieces are emptied whatever they hold; others are refused without a word.
    return used != nullptr && HasInputObject(used);
}

// The used piece is cleared before the base call, so its fade starts from the empty state while
// its pour still shows the color it held. The cleaner's own state does not change.
void CMixColorsMGCleaner::Interact(const std::shared_ptr<CMixColorsMGObject>& used)
{
    used->ClearState();
    CMixColorsMGObject::Interact(used);
}

// ---- Condition object ---------------------------------------------------------------------------------------

bool CMixColorsMGConditionObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMixColorsMGConditionObject;
    // Both requirement fields are tracked by handle, because each has to be copied into the state
    // texts when it changes.
    s_MixRequiredColorField.Set(type->AddField(
        SetFieldFlags(CreateField("State", "Required Color", &C::m_RequiredColor), kFieldPickedFromList) |
        FieldOwnerDropDownFactory(&MixColorNamesDropDown)));
    s_MixRequiredAmountField.Set(type->AddField(CreateField("State", "Required Amount", &C::m_RequiredAmount)));
    type->AddField(SetFieldFlags(CreateField("", "Already Solved", &C::m_AlreadySolved), kFieldReadOnly));
    AddMixEvent(type, "OnAmountTooSmall",
                "Invoked instead of OnIncorrctInteraction if color if correct but ammount is too small");
    AddMixEvent(type, "OnAmountTooBig",
                "Invoked instead of OnIncorrctInteraction if color if correct but ammount is too big");
    return true;
}

CMixColorsMGConditionObject::CMixColorsMGConditionObject() = default;

// The requirement is stored as this piece's own state, which lets the base CanInteract do the
// matching.
void CMixColorsMGConditionObject::ApplyRequiredColor()
{
    SetStateProperty(kColorProperty, m_RequiredColor);
}

// A required amount of 5 becomes the text "5". Zero or less becomes empty text, which the base
// check reads as any amount.
void CMixColorsMGConditionObject::ApplyRequiredAmount()
{
    SetStateProperty(kAmountProperty, m_RequiredAmount > 0 ? IntToString(m_RequiredAmount) : std::string());
}

void CMixColorsMGConditionObject::SetRequirement(const std::string& colorName, int32_t amount)
{
    m_RequiredColor = colorName;
    m_RequiredAmount = amount;
    ApplyRequiredColor();
    ApplyRequiredAmount();
}

void CMixColorsMGConditionObject::OnLoad()
{
    CMixColorsMGObject::OnLoad();
}

void CMixColorsMGConditionObject::OnPropertyChange(const CClassField* field)
{
    CMinigameObject::OnPropertyChange(field);
    if (s_MixRequiredColorField.Is(field))
        ApplyRequiredColor();
    else if (s_MixRequiredAmountField.Is(field))
        ApplyRequiredAmount();
}

// Until the condition is solved the base check runs silently, so that this method can choose the
// more exact event. Once solved, the result is false for every piece, and a piece that does not
// match fires the base's event.
bool CMixColorsMGConditionObject::CanInteract(const std::shared_ptr<CMixColorsMGObject>& used, bool fire)
{
    const bool passed = CMixColorsMGObject::CanInteract(used, m_AlreadySolved);
    if (passed && !m_AlreadySolved)
        return true;
    if (!m_AlreadySolved && fire)
    {
        // Color is judged before amount: the events about amount are fired only when the color
        // names are equal.
        if (GetColorName() != used->GetColorName())
        {
            FireActions("OnIncorrectInteraction");
        }
        else
        {
            // With "5" wanted, a given "7" is too big and a given "3" too small, and an empty
            // amount counts as 0. The last branch is for texts that differ but convert to the same
            // number.
            const int32_t wanted = MixAmountOf(*this);
            const int32_t given = MixAmountOf(*used);
            if (given > wanted)
                FireActions("OnAmountTooBig");
            else if (given < wanted)
                FireActions("OnAmountTooSmall");
            else
                FireActions("OnIncorrectInteraction");
        }
    }
    return false;
}

// The solved flag is set before the base call fires "OnCorrectInteraction", so actions run by that
// event already see the condition as met. The stage is marked last, after the pour and the fades
// have been started.
void CMixColorsMGConditionObject::Interact(const std::shared_ptr<CMixColorsMGObject>& used)
{
    used->ClearState();
    m_AlreadySolved = true;
    CMixColorsMGObject::Interact(used);
    if (std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame())
        minigame->MarkStageFinished();
}

// Marks the condition met without a used piece: no state is cleared, no pour plays, and
// MarkStageFinished is not called from here.
void CMixColorsMGConditionObject::Solve()
{
    m_AlreadySolved = true;
    FireActions("OnCorrectInteraction");
}

// ---- Mixer --------------------------------------------------------------------------------------------------

bool CMixColorsMGColorMixer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMixColorsMGColorMixer;
    // This field's name is also the name of the group in which FindRule looks for the rules.
    s_MixMixableColorsField.Set(type->AddField(SetFieldFlags(CreateField("", "Mixable colors"), kFieldCustom)) |
                                FieldDropDownFactory(&MixCompoundClassDropDown) |
                                FieldDescription("List of all color combinations that can be created in this mixer"));
    type->AddField(CreateField("", "Contents Panel 1", &C::m_Panel1)) |
        FieldDescription("Panel used for animating state change");
    type->AddField(CreateField("", "Contents Panel 2", &C::m_Panel2)) |
        FieldDescription("Panel used for displaying previous state in state change animation. <br />Must be "
                         "placed below Panel 1");
    return true;
}

CMixColorsMGColorMixer::CMixColorsMGColorMixer()
{
    // Colors that differ are the point of a mixer, so the base check skips color and CanInteract
    // asks the rules instead.
    SetIgnoredStateProperty(kColorProperty);
}

void CMixColorsMGColorMixer::SetPanels(const std::shared_ptr<CPanel>& panel1, const std::shared_ptr<CPanel>& panel2)
{
    m_Panel1.Set(panel1);
    m_Panel2.Set(panel2);
}

namespace
{
// Carries the search through the visitor's untyped pointer. The strings belong to FindRule's
// caller and are only borrowed for the length of one visit.
struct SMixRuleSearch
{
    const std::string* a;
    const std::string* b;
    const CMixColorsMGCompoundColor* found;
};

void VisitMixRule(CHierarchyObject& member, void* context)
{
    auto& search = *static_cast<SMixRuleSearch*>(context);
    // The visit cannot be stopped from here, so later members are passed over and the first
    // matching rule wins.
    if (search.found != nullptr)
        return;
    // The visit is typed, but a derived class's entry is a rule too.
    const auto* rule = dynamic_cast<const CMixColorsMGCompoundColor*>(&member);
    if (rule != nullptr && rule->Mixes(*search.a, *search.b))
        search.found = rule;
}
} // namespace

// Looks for a rule that mixes the two names, the held color first. Null means no rule fits or the
// field is not registered. The pointer is not owning, so use it at once and do not keep it.
const CMixColorsMGCompoundColor* CMixColorsMGColorMixer::FindRule(const std::string& a, const std::string& b) const
{
    const std::shared_ptr<CClassField> field = s_MixMixableColorsField.m_Field.lock();
    if (!field)
        return nullptr;
    SMixRuleSearch search{&a, &b, nullptr};
    VisitObjectGroup(*this, field->GetName(), CMixColorsMGCompoundColor::GetStaticTypeInfoPtr(), &VisitMixRule, &search);
    return search.found;
}

bool CMixColorsMGColorMixer::CanInteract(const std::shared_ptr<CMixColorsMGObject>& used, bool fire)
{
    if (!CMixColorsMGObject::CanInteract(used, fire))
        return false;
    // An empty mixer takes any color, since there is nothing yet to mix it with.
    if (GetColorName().empty())
        return true;
    // The same color poured again is looked up like any other pair, so it too needs a rule.
    if (FindRule(GetColorName(), used->GetColorName()) != nullptr)
        return true;
    if (fire)
        FireActions("OnIncorrectInteraction");
    return false;
}

void CMixColorsMGColorMixer::Interact(const std::shared_ptr<CMixColorsMGObject>& used)
{
    // Both names are copied, because the state they come from is changed below.
    const std::string held = GetColorName();
    const std::string poured = used->GetColorName();
    if (held.empty())
    {
        // The first color is taken over as it is; a later one is replaced by the output of the
        // rule for the pair. If no rule is found the held color stays.
        SetStateProperty(kColorProperty, poured);
    }
    else if (GetMinigame())
    {
        if (const CMixColorsMGCompoundColor* rule = FindRule(held, poured))
            SetStateProperty(kColorProperty, rule->GetOutput());
    }
    // Called last: it starts the state change, which reads the new color name.
    CMixColorsMGObject::Interact(used);
}

// Prepares a cross-fade. Panel 2 takes over the color now seen, and panel 1 gets the new color
// with zero alpha, ready to fade in over it. During the delay the player therefore still sees the
// old color.
void CMixColorsMGColorMixer::StartStateChange(bool immediate)
{
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    if (!minigame)
        return;
    std::shared_ptr<CPanel> panel1 = m_Panel1.lock();
    std::shared_ptr<CPanel> panel2 = m_Panel2.lock();
    const bool panels = panel1 && panel2;
    if (panels)
    {
        if (panel1->IsVisible())
        {
            panel2->SetVisible(true);
            // Has to come before panel 1 is recolored, or the old color would be lost.
            panel2->SetColor(panel1->GetColor());
        }
        if (!GetColorName().empty())
        {
            color shown = minigame->FindColor(GetColorName());
            shown.a = 0.0f;
            panel1->SetColor(shown);
        }
    }
    BeginStateChange(immediate, panels);
    // BeginStateChange has already started the fades in this case, so they are run straight to
    // their end.
    if (immediate && panels)
    {
        panel1->FastForward();
        panel2->FastForward();
    }
}

void CMixColorsMGColorMixer::StartStateChangeAnimation()
{
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    std::shared_ptr<CPanel> panel1 = m_Panel1.lock();
    std::shared_ptr<CPanel> panel2 = m_Panel2.lock();
    if (!minigame || !panel1 || !panel2)
        return;
    const float seconds = minigame->GetAnimationTime();
    // An emptied mixer fades panel 1 out, with panel 2 hidden first so that no older color shows
    // through. Otherwise panel 1 fades in over panel 2. Only the end of panel 1's fade is awaited.
    if (GetColorName().empty())
    {
        panel1->ConnectUniqueTriggerTo("OnFadeOutFinished", this, kMixOnStateChangeAnimEnd);
        panel2->Hide();
        panel1->FadeOut(seconds);
    }
    else
    {
        panel1->ConnectUniqueTriggerTo("OnFadeInFinished", this, kMixOnStateChangeAnimEnd);
        panel1->FadeIn(seconds);
    }
}

// Ends the span begun in BeginStateChange by giving back the one count it took.
void CMixColorsMGColorMixer::OnStateChangeAnimEnd()
{
    if (std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame())
        minigame->ReleaseInput();
}

// ---- Measure ------------------------------------------------------------------------------------------------

bool CMixColorsMGMeasure::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMixColorsMGMeasure;
    type->AddField(CreateField("", "Capacity", &C::m_Capacity)) | FieldDescription("Maximum capacity of this measure");
    type->AddField(CreateVectorField("", "Fill state panels", &C::m_FillPanels)) |
        FieldDescription("Panels used to represent diffrent fill levels of measure. ");
    return true;
}

CMixColorsMGMeasure::CMixColorsMGMeasure()
{
    // A measure adds amounts up, so an amount that differs from its own is no reason to refuse.
    // Color is still compared, so a partly filled measure takes only its own color.
    SetIgnoredStateProperty(kAmountProperty);
}

void CMixColorsMGMeasure::AddFillPanel(const std::shared_ptr<CPanel>& panel)
{
    m_FillPanels.emplace_back(panel);
}

// This panel's fade reports the end of the state change for the whole measure. An empty list or a
// panel that is gone means there is nothing to wait for.
std::shared_ptr<CPanel> CMixColorsMGMeasure::FirstFillPanel() const
{
    return m_FillPanels.empty() ? nullptr : m_FillPanels.front().lock();
}

bool CMixColorsMGMeasure::CanInteract(const std::shared_ptr<CMixColorsMGObject>& used, bool fire)
{
    if (!CMixColorsMGObject::CanInteract(used, fire))
        return false;
    // A full measure, or one of no capacity, refuses without a word.
    return static_cast<int64_t>(m_Capacity) - MixAmountOf(*this) > 0;
}

// Moves as much as fits. With capacity 5 and 3 held, a given 4 fills the measure to 5 and leaves 2
// in the used piece; with 1 held, a given 2 makes 3 and empties it. The sums are 64-bit so that
// extreme amounts cannot overflow before they are saturated.
void CMixColorsMGMeasure::Interact(const std::shared_ptr<CMixColorsMGObject>& used)
{
    const int64_t held = MixAmountOf(*this);
    const int64_t room = static_cast<int64_t>(m_Capacity) - held;
    const int64_t given = MixAmountOf(*used);
    // Taken before the branches, since ClearState in the last one would erase the color to be
    // copied.
    SetStateProperty(kColorProperty, used->GetColorName());
    // No amount text means a supply without limit: the measure is filled to capacity and the used
    // piece keeps its state.
    if (used->GetAmountText().empty())
    {
        SetStateProperty(kAmountProperty, IntToString(m_Capacity));
    }
    else if (room < given)
    {
        SetStateProperty(kAmountProperty, IntToString(m_Capacity));
        used->SetStateProperty(kAmountProperty, IntToString(SaturatedInt32(given - room)));
    }
    else
    {
        SetStateProperty(kAmountProperty, IntToString(SaturatedInt32(held + given)));
        used->ClearState();
    }
    CMixColorsMGObject::Interact(used);
}

void CMixColorsMGMeasure::StartStateChange(bool immediate)
{
    if (!GetMinigame())
        return;
    // Only the first panel decides whether there is a fade to wait for; other panels do not count
    // here.
    const bool panels = FirstFillPanel() != nullptr;
    BeginStateChange(immediate, panels);
    if (!immediate || !panels)
        return;
    // The fades were started within BeginStateChange, so each panel still there can now be brought
    // to its end.
    for (const reference_ptr<CPanel>& entry : m_FillPanels)
    {
        if (std::shared_ptr<CPanel> panel = entry.lock())
            panel->FastForward();
    }
}

void CMixColorsMGMeasure::StartStateChangeAnimation()
{
    std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame();
    std::shared_ptr<CPanel> first = FirstFillPanel();
    if (!minigame || !first)
        return;
    color shown = minigame->FindColor(GetColorName());
    shown.a = 0.0f;
    const float seconds = minigame->GetAnimationTime();
    const int32_t level = MixAmountOf(*this);
    const size_t count = m_FillPanels.size();
    std::shared_ptr<CPanel> levelPanel;
    // Amounts count from 1 and panels from 0, so with four panels an amount of 3 shows panel 2. An
    // amount of 0, or one above the number of panels, picks none, and all panels fade out.
    if (level >= 1 && static_cast<size_t>(level) <= count)
        levelPanel = m_FillPanels[static_cast<size_t>(level) - 1].lock();
    // Connected before the fades start: an instant fade ends within its own start.
    first->ConnectUniqueTriggerTo("OnFadeInFinished", this, kMixOnStateChangeAnimEnd);
    // Both ends are connected because the first panel fades in when the amount is 1 and fades out
    // otherwise. The other panels are not connected, so they do not give the count back as well.
    first->ConnectUniqueTriggerTo("OnFadeOutFinished", this, kMixOnStateChangeAnimEnd);
    if (levelPanel)
    {
        // The alpha was set to zero, so the panel starts unseen in the right color. The panels
        // fading out keep the color they had.
        levelPanel->SetColor(shown);
        levelPanel->FadeIn(seconds);
    }
    for (const reference_ptr<CPanel>& entry : m_FillPanels)
    {
        std::shared_ptr<CPanel> panel = entry.lock();
        if (panel && panel != levelPanel)
            panel->FadeOut(seconds);
    }
}

// Called at the end of the first panel's fade, this returns the count BeginStateChange took.
void CMixColorsMGMeasure::OnStateChangeAnimEnd()
{
    if (std::shared_ptr<CMixColorsMinigame> minigame = GetMinigame())
        minigame->ReleaseInput();
}
} // namespace Tovra
