/*
 * Runs a head-swapping puzzle driven by clicks or touch drags. InitializeGame wraps the widgets
 * found below the minigame in CHeadElement objects, wires their triggers to functions registered
 * here by name, and shuffles a first-time board, whose heads then wait disabled for StartGame.
 * Clicks go through OnHeadClicked to PickHead or PlaceHeldHead, drags through the OnHeadDrag
 * handlers. Both paths share m_Held, and m_ClickMode keeps the drag handlers out while a clicked
 * head is carried. Moves are animated by path walkers, and Update polls IsSolved until the game
 * can finish.
 */
#include "core/Source/Minigames/MinigamesPart1/CChapelMinigame.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/SwapComplexSymbols/CSwapComplexSymbols.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CChapelMinigame, kClassDeprecated | kClassOwnedElement)

namespace
{
// The function names are used on two sides: RegisterMembers adds the handlers under them and
// InitializeGame connects triggers by them. A name changed on one side alone would leave the
// trigger without its handler.
constexpr const char* kHeadPressedFunction = "HeadPressed";
constexpr const char* kHeadGameObjectPressedFunction = "HeadGameObjectPressed";
constexpr const char* kHeadGesturesFunction = "OnMGGetExpectedGestures";
constexpr const char* kHeadDragStartFunction = "HeadDragStart";
constexpr const char* kHeadDragUpdateFunction = "HeadDragUpdate";
constexpr const char* kHeadDragEndFunction = "HeadDragEnd";
constexpr const char* kHeadDragCancelFunction = "HeadDragCancel";
constexpr const char* kMouseDownTrigger = "OnMouseLeftButtonDown";
constexpr const char* kHeadPickEvent = "OnHeadPick";
constexpr const char* kHeadInsertEvent = "OnHeadInsert";
// The name saved files from before the missing head had an effect of its own give it.
constexpr const char* kLegacyInsertedEffectName = "head inserted Particle Effect";

// The touch gestures a head hands to the minigame: the head's trigger, then the minigame's function.
constexpr const char* kHeadTouchConnections[][2] = {
    {"OnDragStart", kHeadDragStartFunction},
    {"OnDragUpdate", kHeadDragUpdateFunction},
    {"OnDragEnd", kHeadDragEndFunction},
    {"OnDragCancel", kHeadDragCancelFunction},
    {"OnGetExpectedGestures", kHeadGesturesFunction},
};

// Filled by RegisterMembers and read by FindLegacyField, so the class must be registered before an
// old save is loaded.
SFieldHandle s_ChapelMissingInsertedField;

float HeadDistance(const vec2& a, const vec2& b)
{
    const vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// The first game object below the head (depth first), the head itself not counted.
std::shared_ptr<CGameObject> FirstGameObjectBelow(const CHierarchyObject& head)
{
    for (uint32_t i = 0; i < head.GetChildCount(); ++i)
    {
        // The list is fresh for each child, so the first child subtree holding a game object
        // decides and later children are not searched.
        std::vector<std::shared_ptr<CGameObject>> found;
        CollectDescendants<CGameObject>(head.GetChildPtr(i), found);
        if (!found.empty())
            return found.front();
    }
    return nullptr;
}
} // namespace

// ---- The head ---------------------------------------------------------------------------------------------

vec2 CHeadElement::GetPosition() const
{
    // While a mover runs, the head already counts as standing at its goal: one flying from (100,
    // 0) to (300, 0) reports (300, 0). Swaps and place tests can thus work on the final layout
    // without waiting for the animation.
    if (const std::shared_ptr<CPathWalker> mover = m_Mover.lock(); mover && !mover->IsFinished())
        return mover->GetEndLocalPosition();
    const std::shared_ptr<CMinigameObject> head = GetPiece();
    return head ? head->GetPosition() : vec2{0.0f, 0.0f};
}

// Writes to the widget and leaves the mover alone, so while one is running GetPosition goes on
// reporting the mover's end.
void CHeadElement::SetPosition(const vec2& position)
{
    if (const std::shared_ptr<CMinigameObject> head = GetPiece())
        head->SetPosition(position);
}

// PickHead blanks the picture of the head it takes, so a carried head's own place counts as empty,
// and a click there puts the head back down.
bool CHeadElement::IsEmpty() const
{
    const std::shared_ptr<CMinigameObject> head = GetPiece();
    return !head || head->HasEmptyTexture();
}

// The missing widget must be tested before IsEmpty, which is true for it as well: a head without a
// widget counts as placed and cannot block the solution, while a place without a picture does
// block it.
bool CHeadElement::IsAtCorrectPlace() const
{
    const std::shared_ptr<CMinigameObject> head = GetPiece();
    if (!head)
        return true;
    if (IsEmpty())
        return false;
    // The limit itself is outside. With a saved place of (100, 100), a head at (103, 103) is about
    // 4.24 away and in place; one at (103, 104) is exactly 5 away and is not.
    return HeadDistance(GetPosition(), head->GetSavedPosition()) < kPlaceTolerance;
}

bool CHeadElement::IsMoving() const
{
    // The mover is held weakly, so one that has been destroyed counts as finished.
    const std::shared_ptr<CPathWalker> mover = m_Mover.lock();
    return mover && !mover->IsFinished();
}

int32_t CHeadElement::GetOverCursorType() const
{
    return CMinigameObject::kHandCursor;
}

// ---- The minigame -----------------------------------------------------------------------------------------

bool CChapelMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CChapelMinigame;
    s_ChapelMissingInsertedField.Set(
        type->AddField(CreateField("", "Missing Head Inserted Particle Effect", &C::m_MissingHeadInsertedEffect)) |
        FieldDescription("Select a Particle Effect to be played when a head is placed correctly."));
    type->AddField(CreateField("", "Head Inserted Particle Effect", &C::m_HeadInsertedEffect));
    type->AddField(CreateField("", "Head Picked Particle Effect", &C::m_HeadPickedEffect));
    type->AddField(CreateField("", "Can Shuffle Key Element", &C::m_CanShuffleKeyElement)) |
        FieldDescription("When this flag is set, the inital layout can be randomized.");
    type->AddField(CreateField("", "Insert head action", &C::m_InsertHeadAction)) |
        FieldDescription("Select a custom action to be fired when a head is inserted.");
    type->AddField(CreateField("", "Idiot mode", &C::m_IdiotMode));
    // These two lists carry the same names that FireActions is given when a head is picked or put
    // down.
    for (const char* list : {kHeadPickEvent, kHeadInsertEvent})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction("HeadInserted", &C::HeadInserted));
    type->AddFunction(CreateFunction(kHeadPressedFunction, &C::OnHeadPressed));
    type->AddFunction(CreateFunction(kHeadGameObjectPressedFunction, &C::OnHeadGameObjectPressed));
    type->AddFunction(CreateFunction(kHeadGesturesFunction, &C::OnHeadExpectedGestures));
    type->AddFunction(CreateFunction(kHeadDragStartFunction, &C::OnHeadDragStart));
    type->AddFunction(CreateFunction(kHeadDragUpdateFunction, &C::OnHeadDragUpdate));
    type->AddFunction(CreateFunction(kHeadDragEndFunction, &C::OnHeadDragEnd));
    type->AddFunction(CreateFunction(kHeadDragCancelFunction, &C::OnHeadDragCancel));
    return true;
}

void CChapelMinigame::SetEffect(EEffect which, const std::shared_ptr<CParticleEffect2D>& effect)
{
    // The conditional yields a reference to the member itself, so the assignment below changes the
    // field and not a copy. Any value other than the first two selects the picked effect.
    reference_ptr<CParticleEffect2D>& field = which == kMissingHeadInsertedEffect ? m_MissingHeadInsertedEffect
                                              : which == kHeadInsertedEffect     ? m_HeadInsertedEffect
                                                                                 : m_HeadPickedEffect;
    field = reference_ptr<CParticleEffect2D>(effect);
}

void CChapelMinigame::SetInsertHeadAction(const std::shared_ptr<CCustomAction>& action)
{
    m_InsertHeadAction = reference_ptr<CCustomAction>(action);
}

std::shared_ptr<CClassField> CChapelMinigame::FindLegacyField(const std::string& name, const std::string& groupPath,
                                                              bool& wholeValue)
{
    // The comparison is case-sensitive, which keeps the old name apart from the present field
    // "Head Inserted Particle Effect". The old value goes to the missing head's effect, and a name
    // inside a group falls through to the base class.
    if (groupPath.empty() && name == kLegacyInsertedEffectName)
    {
        wholeValue = true;
        return s_ChapelMissingInsertedField.m_Field.lock();
    }
    return CBaseMinigame::FindLegacyField(name, groupPath, wholeValue);
}

// ---- Set-up -----------------------------------------------------------------------------------------------

void CChapelMinigame::InitializeGame()
{
    IInput* input = SceneServices().m_Input.get();
    m_Touch = input != nullptr && input->IsTouchAvailable();
    // The wrappers are built anew at each set-up, so a held head or click mode left from before
    // would refer to an element no longer in the list.
    m_Heads.clear();
    m_Held.reset();
    m_ClickMode = false;
    std::vector<std::shared_ptr<CMinigameObject>> widgets;
    CollectDescendants<CMinigameObject>(this, widgets);
    for (const std::shared_ptr<CMinigameObject>& widget : widgets)
    {
        auto head = std::make_shared<CHeadElement>(widget);
        // The authored position becomes the solution, so it has to be stored before ShuffleHeads
        // moves anything. On a later set-up the widget may stand on a shuffled place, and saving
        // that would change the solution.
        if (IsFirstTimeInitialized())
            widget->SetSavedPosition(widget->GetPosition());
        if (const std::shared_ptr<CGameObject> object = FirstGameObjectBelow(*widget))
        {
            // An interactive object marks a place still waiting for its head. Any other object is
            // wired for clicks too, but the element does not remember it, so HeadInserted passes
            // that place by.
            if (object->IsInteractive())
            {
                head->SetGameObject(object);
                // The place starts empty: its head comes from the inventory.
                widget->SetTexture(std::string());
            }
            // The old connection is dropped before the new one is made, as set-up can run again on
            // the same objects.
            object->DisconnectTriggerByName(kMouseDownTrigger);
            object->ConnectTriggerTo(kMouseDownTrigger, this, kHeadGameObjectPressedFunction);
        }
        m_Heads.push_back(head);
        widget->DisconnectTriggerByName(kMouseDownTrigger);
        widget->ConnectTriggerTo(kMouseDownTrigger, this, kHeadPressedFunction);
        if (!m_Touch)
            continue;
        // The widget must not follow the finger by itself, because OnHeadDragUpdate sets its
        // position.
        widget->SetMoveWithDrag(false);
        widget->SetDragWithOffset(false);
        for (const auto& [trigger, function] : kHeadTouchConnections)
        {
            widget->DisconnectTriggerByName(trigger);
            widget->ConnectTriggerTo(trigger, this, function);
        }
    }
    // A board set up before keeps its layout and its heads' enabled state; shuffling it again
    // would throw away the player's progress.
    if (!IsFirstTimeInitialized())
        return;
    ShuffleHeads();
    for (const std::shared_ptr<CHeadElement>& head : m_Heads)
        head->Disable();
}

void CChapelMinigame::StartGame()
{
    SetHeadsActive(true);
}

// The two directions are not mirror images: switching on also shows the widgets, while switching
// off disables the heads and leaves them visible.
void CChapelMinigame::SetHeadsActive(bool active)
{
    for (const std::shared_ptr<CHeadElement>& head : m_Heads)
    {
        const std::shared_ptr<CMinigameObject> widget = head->GetHead();
        if (!widget)
            continue;
        if (active)
        {
            widget->Show();
            head->Enable();
        }
        else
        {
            head->Disable();
        }
    }
}

// With the flag set, as it is by default, empty and hidden places are shuffled too. Without it a
// head must be visible, show a picture and have no interactive object waiting.
bool CChapelMinigame::IsEligibleForShuffle(const CHeadElement& head) const
{
    if (m_CanShuffleKeyElement)
        return true;
    const std::shared_ptr<CMinigameObject> widget = head.GetHead();
    const std::shared_ptr<CGameObject> object = head.GetGameObject();
    return widget && !head.IsEmpty() && !(object && object->IsInteractive()) && widget->IsVisibleLocal();
}

bool CChapelMinigame::AnyHeadInPlace() const
{
    for (const std::shared_ptr<CHeadElement>& head : m_Heads)
    {
        const std::shared_ptr<CGameObject> object = head->GetGameObject();
        const std::shared_ptr<CMinigameObject> widget = head->GetHead();
        // A missing head counts where its picture will show, for the test only.
        const bool restored = object && object->IsInteractive() && widget && widget->HasEmptyTexture();
        if (restored)
            widget->RestoreTexture();
        const bool inPlace = head->IsAtCorrectPlace();
        // The picture is taken away again before the return below, since leaving early would show
        // a head the player has not found yet.
        if (restored)
            widget->SetTexture(std::string());
        if (inPlace)
            return true;
    }
    return false;
}

void CChapelMinigame::ShuffleHeads()
{
    const size_t count = m_Heads.size();
    size_t eligible = 0;
    for (const std::shared_ptr<CHeadElement>& head : m_Heads)
        eligible += IsEligibleForShuffle(*head) ? 1u : 0u;
    // Fewer than two heads to swap: the draws below would never find a pair.
    if (eligible < 2)
        return;
    // With the flag set, the shuffle stops after the first round that leaves no head in place. For
    // heads A, B, C on places 1, 2, 3, swapping A and B leaves C at home, so it goes on; swapping
    // A and C then gives B, C, A and it ends. Without the flag all the rounds run.
    for (int32_t round = 0; round < kShuffleRounds; ++round)
    {
        // The unsigned cast before the remainder keeps the index between 0 and count - 1 even for
        // a negative draw. Draws that hit an ineligible head are repeated.
        size_t i = 0;
        do
            i = static_cast<size_t>(static_cast<uint32_t>(NiloRand())) % count;
        while (!IsEligibleForShuffle(*m_Heads[i]));
        size_t j = 0;
        do
            j = static_cast<size_t>(static_cast<uint32_t>(NiloRand())) % count;
        while (j == i || !IsEligibleForShuffle(*m_Heads[j]));
        // Both places are read before either is written; otherwise the second head would be given
        // the place it already has.
        const vec2 a = m_Heads[i]->GetPosition();
        const vec2 b = m_Heads[j]->GetPosition();
        m_Heads[i]->SetPosition(b);
        m_Heads[j]->SetPosition(a);
        if (m_CanShuffleKeyElement && !AnyHeadInPlace())
            return;
    }
}

// ---- Moves ------------------------------------------------------------------------------------------------

std::shared_ptr<CHeadElement> CChapelMinigame::FindHead(const std::shared_ptr<CWidget>& widget) const
{
    // Handlers pass the result of a cast, which may be null. Without this test, null would match a
    // head whose widget is gone.
    if (!widget)
        return nullptr;
    for (const std::shared_ptr<CHeadElement>& head : m_Heads)
    {
        if (head->GetWidget() == widget)
            return head;
    }
    return nullptr;
}

void CChapelMinigame::MoveHeadTo(const std::shared_ptr<CHeadElement>& head, const vec2& position, float duration)
{
    const std::shared_ptr<CMinigameObject> widget = head->GetHead();
    if (!widget)
        return;
    // The new mover replaces the remembered one, and GetPosition reports its goal while it runs. A
    // caller that still needs the old place must read it before this call.
    head->SetMover(MoveObjectTo(widget, position, duration));
}

void CChapelMinigame::PlayHeadEffect(EEffect which, const std::shared_ptr<CHeadElement>& head)
{
    const std::shared_ptr<CParticleEffect2D> source = (which == kMissingHeadInsertedEffect ? m_MissingHeadInsertedEffect
                                                       : which == kHeadInsertedEffect       ? m_HeadInsertedEffect
                                                                                            : m_HeadPickedEffect)
                                                          .lock();
    const std::shared_ptr<CMinigameObject> widget = head ? head->GetHead() : nullptr;
    if (!source || !widget)
        return;
    // A copy is played and the configured effect stays as a template, so several heads can show
    // the same effect at once. The copy removes itself when done.
    const std::shared_ptr<CParticleEffect2D> copy = CloneUnderParent(source, source->GetParent());
    if (!copy)
        return;
    copy->SetAutoDelete(true);
    copy->SetPositionAbsolute(widget->GetPositionAbsolute());
    copy->Play();
}

// While an inventory item is selected, clicks and drag starts on heads are ignored. A scene
// without an inventory does not block play.
bool CChapelMinigame::IsPlayable() const
{
    const std::shared_ptr<CInventory> inventory = CInventory::GetInstance();
    return IsInteractive() && !(inventory && inventory->GetSelectedItem());
}

void CChapelMinigame::OnHeadPressed(const SEventCallInfo& info)
{
    if (!IsPlayable())
        return;
    if (const std::shared_ptr<CHeadElement> head = FindHead(DynamicCast<CMinigameObject>(info.m_Sender)))
        OnHeadClicked(head);
}

// The sender is the object on the place, so the head is looked up by the object's direct parent.
// The selected inventory item is not checked here, unlike in OnHeadPressed.
void CChapelMinigame::OnHeadGameObjectPressed(const SEventCallInfo& info)
{
    if (!IsInteractive())
        return;
    const std::shared_ptr<CGameObject> object = DynamicCast<CGameObject>(info.m_Sender);
    if (!object)
        return;
    if (const std::shared_ptr<CHeadElement> head = FindHead(DynamicCast<CMinigameObject>(object->GetParent())))
        OnHeadClicked(head);
}

// A head in flight ignores the click. Otherwise m_Held decides: with a head in hand the click is a
// placement, without one it is a pick.
void CChapelMinigame::OnHeadClicked(const std::shared_ptr<CHeadElement>& head)
{
    if (!head->IsMoving())
    {
        if (m_Held)
            PlaceHeldHead(head);
        else
            PickHead(head);
    }
    // Click mode holds the drags back while a head rides on the cursor, and only then: a click that picked
    // nothing (an empty place, a moving head) would otherwise leave them dead until help opened.
    m_ClickMode = m_Held != nullptr;
}

void CChapelMinigame::PickHead(const std::shared_ptr<CHeadElement>& head)
{
    const std::shared_ptr<CMinigameObject> widget = head->GetHead();
    if (!widget || head->IsEmpty())
        return;
    // The texture name has to be read before the widget's picture is cleared below, or the cursor
    // would have nothing to show. The widget itself stays where it is and marks the place the head
    // came from.
    SetCarriedCursorImage(widget->GetTextureName());
    m_Held = head;
    widget->SetTexture(std::string());
    FireActions(kHeadPickEvent);
    RestrictInputToPieces(true);
    if (m_PickEffectOn)
        PlayHeadEffect(kHeadPickedEffect, head);
}

// The action fires for wrong placements too. The lock for a correct one relies on GetPosition
// giving the goal of a head still in flight, and on the caller having restored the picture, since
// an empty head never counts as placed.
void CChapelMinigame::AfterInsert(const std::shared_ptr<CHeadElement>& head)
{
    if (const std::shared_ptr<CCustomAction> action = m_InsertHeadAction.lock())
        action->Fire(false);
    const std::shared_ptr<CMinigameObject> widget = head->GetHead();
    if (m_IdiotMode && widget && head->IsAtCorrectPlace())
        widget->SetNoInput(true);
}

void CChapelMinigame::PlaceHeldHead(const std::shared_ptr<CHeadElement>& clicked)
{
    // A local copy is needed because m_Held is reset, and in a swap taken over by the clicked
    // head, before AfterInsert runs on the head put down.
    const std::shared_ptr<CHeadElement> held = m_Held;
    const std::shared_ptr<CMinigameObject> heldWidget = held->GetHead();
    // Read before the clicked head is moved, after which its position would be the held head's
    // place. With the held head from (100, 0) and a click at (300, 0), the clicked one goes to
    // (100, 0) and the held one to (300, 0). A click on the held head's own place moves it nowhere
    // and just ends the carrying.
    const vec2 clickedPlace = clicked->GetPosition();
    PlayHeadEffect(kHeadInsertedEffect, clicked);
    MoveHeadTo(clicked, held->GetPosition(), 0.0f);
    if (!clicked->IsEmpty())
    {
        // A swap: the held head lands from the pointer on the clicked place, and the clicked one is taken.
        IInput* input = SceneServices().m_Input.get();
        // The hidden widget still stands on its old place, so it is put under the pointer before
        // the move starts; otherwise the head would fly in from there.
        if (input != nullptr && heldWidget)
            heldWidget->SetPositionAbsolute(input->GetPointerPosition());
        MoveHeadTo(held, clickedPlace, kSwapSeconds);
        if (heldWidget)
            heldWidget->RestoreTexture();
        m_Held.reset();
        // Taking the clicked head is part of the swap, so its pick effect is muted; the insert
        // effect has already played. The pick event still fires.
        m_PickEffectOn = false;
        PickHead(clicked);
        m_PickEffectOn = true;
    }
    else
    {
        MoveHeadTo(held, clickedPlace, 0.0f);
        if (heldWidget)
        {
            heldWidget->RestoreTexture();
            // The head appears under a pointer that has not moved, so the enter event is sent by
            // hand.
            heldWidget->FireMouseEnter(nullptr, heldWidget->GetPositionAbsolute());
        }
        m_Held.reset();
        SetCarriedCursorImage(std::string());
        FireActions(kHeadInsertEvent);
        RestrictInputToPieces(false);
        m_ClickMode = false;
    }
    AfterInsert(held);
}

// ---- Touch ------------------------------------------------------------------------------------------------

std::shared_ptr<CHeadElement> CChapelMinigame::HeadOfSender(const SEventCallInfo& info) const
{
    return FindHead(DynamicCast<CMinigameObject>(info.m_Sender));
}

bool CChapelMinigame::AnyHeadMoving() const
{
    for (const std::shared_ptr<CHeadElement>& head : m_Heads)
    {
        if (head->IsMoving())
            return true;
    }
    return false;
}

void CChapelMinigame::OnHeadExpectedGestures(const SEventCallInfo& info)
{
    // In click mode the widget's drag permission is left as it was. Otherwise a drag is refused
    // while any head is in flight, so a swap does not begin on a half-finished one.
    if (!m_Touch || m_ClickMode)
        return;
    if (const std::shared_ptr<CMinigameObject> widget = DynamicCast<CMinigameObject>(info.m_Sender))
        widget->SetDragAllowed(!AnyHeadMoving());
}

void CChapelMinigame::OnHeadDragStart(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    if (m_ClickMode || !IsPlayable() || m_Held)
        return;
    const std::shared_ptr<CHeadElement> head = HeadOfSender(info);
    if (!head || head->IsEmpty())
        return;
    m_Held = head;
    // Remembered because the widget itself travels with the drag, unlike a clicked head. This is
    // where a dropped or cancelled head returns to and where the target goes in a swap.
    m_DragStartPosition = head->GetPosition();
    if (const std::shared_ptr<CMinigameObject> widget = head->GetHead())
        widget->MoveDownToLast();
    FireActions(kHeadPickEvent);
    if (drag != nullptr)
    {
        ISceneEnvironment* environment = SceneServices().m_Environment;
        // OnHeadDragUpdate adds the event's offset to its position when it places the widget.
        drag->offset = environment != nullptr ? environment->GetDragOffset() : vec2{};
    }
}

void CChapelMinigame::OnHeadDragUpdate(const SEventCallInfo& info, SDragGestureEventInfo* drag)
{
    if (m_ClickMode || !m_Held || drag == nullptr)
        return;
    if (const std::shared_ptr<CMinigameObject> widget = DynamicCast<CMinigameObject>(info.m_Sender))
        widget->SetPositionAbsolute(drag->position + drag->offset);
}

void CChapelMinigame::OnHeadDragEnd(const SEventCallInfo& /*info*/, SDragGestureEventInfo* /*drag*/)
{
    if (m_ClickMode || !m_Held)
        return;
    const std::shared_ptr<CHeadElement> held = m_Held;
    // Released before the target is looked at, so that both outcomes below end the drag.
    m_Held.reset();
    const std::shared_ptr<CMinigameObject> widget = held->GetHead();
    const std::shared_ptr<CHeadElement> target =
        widget ? FindHead(DynamicCast<CMinigameObject>(widget->GetDropTarget())) : nullptr;
    // Let go over nothing or over itself, the head slides home with no insert event and no insert
    // action.
    if (!target || target == held)
    {
        MoveHeadTo(held, m_DragStartPosition, kSwapSeconds);
        return;
    }
    // Dragged from (100, 0) onto a head at (300, 0), the held head takes (300, 0) at once and the
    // other slides to (100, 0). An empty target is handled the same way: the empty place moves to
    // where the drag began.
    MoveHeadTo(held, target->GetPosition(), 0.0f);
    widget->MoveDownToLast();
    MoveHeadTo(target, m_DragStartPosition, kDragSwapSeconds);
    FireActions(kHeadInsertEvent);
    AfterInsert(held);
}

void CChapelMinigame::OnHeadDragCancel(const SEventCallInfo& /*info*/, SDragGestureEventInfo* /*drag*/)
{
    if (m_ClickMode || !m_Held)
        return;
    MoveHeadTo(m_Held, m_DragStartPosition, kSwapSeconds);
    m_Held.reset();
}

// ---- The missing head, help, the frame and the skip ----------------------------------------------------------

void CChapelMinigame::HeadInserted()
{
    for (const std::shared_ptr<CHeadElement>& head : m_Heads)
    {
        const std::shared_ptr<CGameObject> object = head->GetGameObject();
        // An object that was interactive at set-up and no longer is marks a place whose head has
        // arrived. Forgetting the object below makes a second call skip this place, so its effect
        // does not play twice.
        if (head == m_Held || !object || object->IsInteractive())
            continue;
        head->SetGameObject(nullptr);
        if (const std::shared_ptr<CMinigameObject> widget = head->GetHead())
            widget->RestoreTexture();
        object->SetNoInput(true);
        PlayHeadEffect(kMissingHeadInsertedEffect, head);
    }
}

void CChapelMinigame::DropHoldObject()
{
    CBaseMinigame::DropHoldObject();
    if (!m_Held)
        return;
    const std::shared_ptr<CHeadElement> held = m_Held;
    const std::shared_ptr<CMinigameObject> widget = held->GetHead();
    // A dragged head has left its place and must slide back. A clicked one never moved, so
    // restoring its picture is enough; after a chain of swaps it reappears on the place of the
    // head picked first, which each newly taken head inherits.
    if (!m_ClickMode && widget && widget->GetDragAllowed())
    {
        MoveHeadTo(held, m_DragStartPosition, kSwapSeconds);
    }
    else
    {
        PlayHeadEffect(kHeadInsertedEffect, held);
        if (widget)
            widget->RestoreTexture();
        SetCarriedCursorImage(std::string());
    }
    m_Held.reset();
    FireActions(kHeadInsertEvent);
    RestrictInputToPieces(false);
    m_ClickMode = false;
}

bool CChapelMinigame::IsSolved() const
{
    for (const std::shared_ptr<CHeadElement>& head : m_Heads)
    {
        // The moving test is needed because a head in flight already reports its goal and would
        // count as placed before it lands. With no heads at all the result is true.
        if (head->IsMoving() || !head->IsAtCorrectPlace())
            return false;
    }
    return true;
}

void CChapelMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    if (!IsRunning() || !IsSolved())
        return;
    // Input to the heads is cut before the game is finished, so a late click cannot pick one up
    // from the solved board.
    SetHeadsActive(false);
    FinishGame();
}

void CChapelMinigame::SkipGame()
{
    // A carried head is hidden and its picture is on the cursor, so it is put down first. That may
    // start a slide back, which the loop below completes before giving the head a new move.
    if (m_Held)
        DropHoldObject();
    for (const std::shared_ptr<CHeadElement>& head : m_Heads)
    {
        if (const std::shared_ptr<CPathWalker> mover = head->GetMover(); mover && !mover->IsFinished())
            mover->Complete();
        const std::shared_ptr<CMinigameObject> widget = head->GetHead();
        if (!widget)
            continue;
        // An empty place fails this test even at the right position, so a head still missing gets
        // its picture here as well.
        if (!head->IsAtCorrectPlace())
        {
            MoveHeadTo(head, widget->GetSavedPosition(), kSkipSeconds);
            widget->RestoreTexture();
        }
        widget->SetEnabled(false);
    }
    CBaseMinigame::SkipGame();
}

void CChapelMinigame::Destroy()
{
    // The elements are let go before the base class tears down.
    m_Heads.clear();
    m_Held.reset();
    CBaseMinigame::Destroy();
}
} // namespace Tovra
