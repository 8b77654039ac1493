/*
 * Runs a puzzle in which pieces move between slots. The link between a slot and a piece is stored
 * on both sides, and inserting or pulling out through the slot is what keeps the two in step.
 * Input reaches a piece first: picking it up empties its slot, and releasing it tries the drop
 * widget, then a slot, then a swap, then the slot it came from. Each change of a piece's current
 * slot makes the owning minigame test for a win, so an insert can end the game in the middle of a
 * call. Pieces get their owner when the minigame loads, and start pieces are placed later, from
 * the slots' updates.
 */
#include "core/Source/Minigames/MinigamesPart2/CStatueMinigame.h"

#include <utility>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CStatueObjectSlot, 0)
TV_RTTI_IMPLEMENT(CStatueObject, 0)
TV_RTTI_IMPLEMENT(CStatueMinigame, 0)

namespace
{
// True when the object belongs to no hierarchy or to one that only holds data. Callers then skip
// their runtime setup, so the authored texture, size and placement stay untouched.
bool StatueEditorHierarchy(const CHierarchyObject& object)
{
    const std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return !hierarchy || hierarchy->IsDataOnly();
}

void StatueCursorLayerVisible(bool visible)
{
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursorVisible(CStatueMinigame::kCursorLayer, visible);
}

void StatueCursorLayerClear()
{
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(CStatueMinigame::kCursorLayer, std::string());
}

// Without a scene environment the answer is false, so the grab effect is left out.
bool StatueOnMobile()
{
    ISceneEnvironment* environment = SceneServices().m_Environment;
    return environment != nullptr && IsMobilePlatformCode(environment->GetPlatform());
}
} // namespace

// ---- CStatueObjectSlot -------------------------------------------------------------------------------------

bool CStatueObjectSlot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CStatueObjectSlot;
    type->AddField(CreateField("", "Allowed Mask", &C::m_AllowedMask));
    type->AddField(CreateField("", "Allowed Only Start Object", &C::m_AllowedOnlyStartObject));
    type->AddField(CreateField("", "Start Object", &C::m_StartObject));
    type->AddField(CreateField("", "Required Object", &C::m_RequiredObject));
    // Read-only fields are runtime state kept beside the authored settings: the occupant and the
    // first-load flag describe a game in progress.
    type->AddField(SetFieldFlags(CreateField("", "Cur Object", &C::m_CurObject), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "First Load", &C::m_FirstLoad), kFieldReadOnly));
    // These names must match the strings InsertObject and PullOutObject pass to FireActions, or
    // the actions attached to them would not run.
    for (const char* list :
         {"OnInserted", "OnGoodInserted", "OnBadInserted", "OnPulledOut", "OnGoodPulledOut", "OnBadPulledOut"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

void CStatueObjectSlot::SetStartObject(const std::shared_ptr<CStatueObject>& piece)
{
    m_StartObject = reference_ptr<CStatueObject>(piece);
}

void CStatueObjectSlot::SetRequiredObject(const std::shared_ptr<CStatueObject>& piece)
{
    m_RequiredObject = reference_ptr<CStatueObject>(piece);
}

// One shared bit is enough. With an allowed mask of 6, a piece mask of 3 gives 6 & 3 = 2 and fits,
// while a piece mask of 1 gives 0 and is refused. A mask of 0 on either side matches nothing.
bool CStatueObjectSlot::MatchesMask(const CStatueObject& piece) const
{
    return (m_AllowedMask & piece.GetObjectMask()) != 0;
}

// An occupied slot refuses even the piece it already holds, so callers that want to replace the
// occupant must empty the slot first. An occupant reference that no longer resolves counts as
// empty.
bool CStatueObjectSlot::CanAccept(const std::shared_ptr<CStatueObject>& piece) const
{
    return piece && !m_CurObject.lock() && MatchesMask(*piece);
}

// Returns false and changes nothing when the slot cannot take the piece. It does not take the
// piece out of another slot, so a caller moving a placed piece has to pull it out there first.
bool CStatueObjectSlot::InsertObject(const std::shared_ptr<CStatueObject>& piece)
{
    if (!CanAccept(piece))
        return false;
    // The slot's own pointer outlives whatever the win test below does to the scene.
    const std::shared_ptr<CStatueObjectSlot> self = GetSelfAs<CStatueObjectSlot>();
    // Set before SetCurrentSlot, because the win test started there reads this slot's occupant
    // through IsCorrect.
    m_CurObject = reference_ptr<CStatueObject>(piece);
    // The piece takes on the slot's size; its own size comes back from m_DefaultSize when it is
    // picked up.
    piece->SetWidth(GetWidth());
    piece->SetHeight(GetHeight());
    // May finish the game before the lines below have run, so the position, texture and actions
    // that follow can be applied after the win.
    piece->SetCurrentSlot(self);
    piece->SetPositionAbsolute(GetPositionAbsolute());
    const std::shared_ptr<CStatueObject> required = m_RequiredObject.lock();
    // The inserted look depends on the slot requiring some piece, not on this being the right one.
    // A slot without a requirement leaves the texture alone.
    if (required)
        piece->SetTexture(piece->GetInsertedTexture());
    FireActions("OnInserted");
    // A slot that requires nothing compares null with the piece, so each insert there fires
    // OnBadInserted. PullOutObject picks its good or bad event the same way.
    FireActions(required == piece ? "OnGoodInserted" : "OnBadInserted");
    return true;
}

// Returns the piece that was taken out, or null if the slot was empty. The texture goes back to
// the default but the size does not; PickUp restores that.
std::shared_ptr<CStatueObject> CStatueObjectSlot::PullOutObject()
{
    std::shared_ptr<CStatueObject> piece = m_CurObject.lock();
    if (!piece)
        return nullptr;
    // Both events fire while the slot still holds the piece, so actions run here see the state
    // before the removal.
    FireActions("OnPulledOut");
    FireActions(m_RequiredObject.lock() == piece ? "OnGoodPulledOut" : "OnBadPulledOut");
    // The slot is empty before the win test hears of the piece leaving, so the test sees the slot as it is.
    m_CurObject = reference_ptr<CStatueObject>();
    piece->SetCurrentSlot(nullptr);
    piece->SetTexture(piece->GetDefaultTexture());
    return piece;
}

// A required reference that does not resolve counts as no requirement, so such a slot cannot hold
// up the win.
bool CStatueObjectSlot::IsCorrect() const
{
    const std::shared_ptr<CStatueObject> required = m_RequiredObject.lock();
    return !required || m_CurObject.lock() == required;
}

// False does not have to mean the wrong piece is inside: when the required piece already stands
// here, InsertObject refuses the occupied slot and the result is false as well.
bool CStatueObjectSlot::InsertRequiredObject()
{
    const std::shared_ptr<CStatueObject> required = m_RequiredObject.lock();
    if (!required)
        return false;
    const std::shared_ptr<CStatueObject> current = m_CurObject.lock();
    if (current && current != required)
        return false;
    return InsertObject(required);
}

// An occupant whose start slot is this very slot cannot be moved away, because its start slot is
// occupied by the piece itself. The result is then false and the dropped piece has to go
// elsewhere.
bool CStatueObjectSlot::MakeRoom()
{
    const std::shared_ptr<CStatueObject> current = m_CurObject.lock();
    return !current || current->ReturnToStartSlot();
}

// Runs from Update rather than during loading. An insert resizes the piece to the slot, so
// inserting before the piece's OnLoad would record the slot's size as its default size.
void CStatueObjectSlot::PlaceStartObject()
{
    if (!m_FirstLoad || StatueEditorHierarchy(*this))
        return;
    // Cleared before the attempt, so a missing or refused start piece is not tried again on later
    // updates.
    m_FirstLoad = false;
    const std::shared_ptr<CStatueObject> piece = m_StartObject.lock();
    // Only a piece that really went in gets this slot as its start slot; without one,
    // ReturnToStartSlot and ResetGame leave it where it is.
    if (piece && InsertObject(piece))
        piece->SetStartSlot(GetSelfAs<CStatueObjectSlot>());
}

void CStatueObjectSlot::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // A loaded slot keeps the values it was loaded with; the defaults below are for newly created
    // ones.
    if (loading)
        return;
    SetPivotInCenter(true);
    SetNoInput(true);
}

void CStatueObjectSlot::Update(float frameTime)
{
    CWidget::Update(frameTime);
    PlaceStartObject();
}

// ---- CStatueObject -----------------------------------------------------------------------------------------

bool CStatueObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CStatueObject;
    type->AddField(CreateField("", "Object Mask", &C::m_ObjectMask));
    type->AddField(CreateField("", "Inserted Texture", &C::m_InsertedTexture)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("Texture Name");
    type->AddField(SetFieldFlags(CreateField("", "Start Slot", &C::m_StartSlot), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Default Texture", &C::m_DefaultTexture), kFieldReadOnly)) |
        FieldFlags(kFieldFileName);
    type->AddField(SetFieldFlags(CreateField("", "Current Slot", &C::m_CurrentSlot), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Correct Pos", &C::m_CorrectPos), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Default Size", &C::m_DefaultSize), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Post Load Init", &C::m_PostLoadInit), kFieldReadOnly));
    type->AddField(CreateField("", "Particle Effect", &C::m_ParticleEffect));
    return true;
}

bool CStatueObject::OwnerRunning() const
{
    const std::shared_ptr<CStatueMinigame> owner = m_Owner.lock();
    return owner && owner->IsRunning();
}

// Called by the slot after it has updated its own occupant, with null when the piece leaves. The
// correct flag is true only on a slot that names this piece, so it is false on a storage slot even
// though that slot counts as correct.
void CStatueObject::SetCurrentSlot(const std::shared_ptr<CStatueObjectSlot>& slot)
{
    m_CurrentSlot = reference_ptr<CStatueObjectSlot>(slot);
    m_CorrectPos = slot && slot->GetRequiredObject().get() == this;
    if (const std::shared_ptr<CStatueMinigame> owner = m_Owner.lock())
        owner->CheckSolution();
}

void CStatueObject::SetStartSlot(const std::shared_ptr<CStatueObjectSlot>& slot)
{
    m_StartSlot = reference_ptr<CStatueObjectSlot>(slot);
}

// The start slot is tested before the current one is emptied, so a refusal leaves the piece where
// it stands. A piece already at home gets false too, since its start slot is occupied.
bool CStatueObject::ReturnToStartSlot()
{
    const std::shared_ptr<CStatueObjectSlot> start = m_StartSlot.lock();
    const std::shared_ptr<CStatueObject> self = GetSelfAs<CStatueObject>();
    if (!start || !start->CanAccept(self))
        return false;
    if (const std::shared_ptr<CStatueObjectSlot> current = m_CurrentSlot.lock(); current && current != start)
        current->PullOutObject();
    return start->InsertObject(self);
}

// This piece gives up its slot to the dropped one and moves to the slot the dropped one was picked
// up from. The mask test comes first, so an unsuitable piece disturbs nothing.
bool CStatueObject::SwapWith(const std::shared_ptr<CStatueObject>& dropped)
{
    const std::shared_ptr<CStatueObjectSlot> slot = m_CurrentSlot.lock();
    if (!dropped || dropped.get() == this || !slot || !slot->MatchesMask(*dropped))
        return false;
    const std::shared_ptr<CStatueObject> self = GetSelfAs<CStatueObject>();
    bool placed = false;
    // The previous slot is normally empty already, because PickUp pulled the dropped piece out of
    // it; pulling again then does nothing.
    if (const std::shared_ptr<CStatueObjectSlot> previous = dropped->GetPreviousSlot())
    {
        slot->PullOutObject();
        previous->PullOutObject();
        placed = previous->InsertObject(self);
    }
    // Reached with placed false when the other slot refuses this piece. Say the dropped piece
    // (mask 1) came from slot A (mask 1) and this piece (mask 2) started in slot B (mask 3). A
    // refuses it since 1 & 2 = 0, it returns to B, and the insert below fails because B is full
    // again. Drop then puts the dropped piece back on A.
    if (!placed && !ReturnToStartSlot())
        return false;
    return slot->InsertObject(dropped);
}

// Highlights the carried piece itself, not the slot. The widget under it may be a slot or a piece
// standing on one, in which case that piece's slot is judged. Only the masks are compared, so an
// occupied slot lights it up as well.
void CStatueObject::UpdateSlotHighlight(const std::shared_ptr<CWidget>& under)
{
    const std::shared_ptr<CStatueMinigame> owner = m_Owner.lock();
    if (!owner || !owner->UsesWidgetHighlighter())
        return;
    std::shared_ptr<CStatueObjectSlot> candidate = DynamicCast<CStatueObjectSlot>(under);
    if (!candidate)
    {
        if (const std::shared_ptr<CStatueObject> piece = DynamicCast<CStatueObject>(under))
            candidate = piece->GetCurrentSlot();
    }
    if (candidate && candidate->MatchesMask(*this))
        StartHighlight(false);
    else
        EndHighlighter(false);
}

void CStatueObject::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (!loading)
        SetPivotInCenter(true);
}

void CStatueObject::OnLoad()
{
    CPanel::OnLoad();
    // The flag is a registered field. On a piece already initialised, the current texture and size
    // may be those an insert gave it, so they must not be captured again as defaults.
    if (StatueEditorHierarchy(*this) || m_PostLoadInit)
        return;
    if (m_DefaultTexture.empty())
        m_DefaultTexture = GetTextureName();
    // Falls back to the default texture, which is why the default has to be settled first. A piece
    // with no inserted texture therefore looks the same in a slot.
    if (m_InsertedTexture.empty())
        m_InsertedTexture = m_DefaultTexture;
    m_DefaultSize = vec2{GetWidth(), GetHeight()};
    m_PostLoadInit = true;
}

void CStatueObject::SetParticleEffect(const std::shared_ptr<CParticleEffect2D>& effect)
{
    m_ParticleEffect = reference_ptr<CParticleEffect2D>(effect);
}

// Shared by drag and grab. It must run only while the game runs, since it sets the carried flag
// that lets later updates and the release take effect.
void CStatueObject::PickUp(bool grab, int32_t device)
{
    m_Carried = true;
    m_Carried = true;
    SetTexture(m_DefaultTexture);
    SetWidth(m_DefaultSize.x);
    SetHeight(m_DefaultSize.y);
    if (const std::shared_ptr<CStatueObjectSlot> slot = m_CurrentSlot.lock())
    {
        // Remembered before the pull-out clears the current slot; Drop and SwapWith need it to
        // know where the piece came from. A piece picked up outside a slot keeps the earlier
        // value.
        m_PreviousSlot = slot;
        slot->PullOutObject();
        m_CurrentSlot = reference_ptr<CStatueObjectSlot>();
    }
    StatueCursorLayerVisible(false);
    // A drag ends here; the cloned effect and the immediate touch highlight below belong to grabs.
    if (!grab)
        return;
    if (StatueOnMobile())
    {
        if (const std::shared_ptr<CParticleEffect2D> effect = m_ParticleEffect.lock())
        {
            const std::shared_ptr<CHierarchy> hierarchy = effect->GetHierarchy();
            const std::shared_ptr<CHierarchyObject> parent =
                effect->GetParentPtr() ? effect->GetParentPtr()->GetSelfAs<CHierarchyObject>() : nullptr;
            // The authored effect serves as a template: a clone beside it under the same parent is
            // played, and the original stays as it is.
            if (hierarchy && parent)
                m_GrabEffect = DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(effect, parent));
            if (m_GrabEffect)
            {
                m_GrabEffect->SetAutoDelete(true);
                m_GrabEffect->SetPositionAbsolute(GetPositionAbsolute());
                m_GrabEffect->Play();
            }
        }
    }
    const std::shared_ptr<CStatueMinigame> owner = m_Owner.lock();
    if (device == GESTURE_DEVICE_TOUCH && owner && owner->UsesWidgetHighlighter())
        StartHighlight(true);
}

void CStatueObject::DragStart(SDragGestureEventInfo& gesture)
{
    if (!OwnerRunning())
        return;
    // A drag takes its offset from the environment, while a grab uses zero.
    if (ISceneEnvironment* environment = SceneServices().m_Environment)
        gesture.offset = environment->GetDragOffset();
    PickUp(false, gesture.device);
}

void CStatueObject::GrabStart(SGrabGestureEventInfo& gesture)
{
    if (!OwnerRunning())
        return;
    gesture.offset = vec2{0.0f, 0.0f};
    PickUp(true, gesture.device);
}

void CStatueObject::DragUpdate(SDragGestureEventInfo& gesture)
{
    // A gesture whose start was refused still delivers updates, and without this test it would
    // move the piece.
    if (!m_Carried)
        return;
    CPanel::DragUpdate(gesture);
    UpdateSlotHighlight(gesture.source);
}

void CStatueObject::GrabUpdate(SGrabGestureEventInfo& gesture)
{
    if (!m_Carried)
        return;
    CPanel::GrabUpdate(gesture);
    UpdateSlotHighlight(gesture.source);
}

void CStatueObject::Drop(const std::shared_ptr<CWidget>& target, bool /*droppedByWidget*/)
{
    // Comes before the early return, so the cursor layer PickUp hid is shown again even if the
    // release places nothing.
    StatueCursorLayerVisible(true);
    const std::shared_ptr<CStatueMinigame> owner = m_Owner.lock();
    // A release whose pick-up was refused (the game was not running) places nothing.
    if (!owner || !std::exchange(m_Carried, false))
        return;
    const std::shared_ptr<CStatueObject> self = GetSelfAs<CStatueObject>();
    // A drop the drop widget places stops the grab's effect like any other: a clone left playing would
    // never go, since only stopping removes it.
    if (!owner->DropOnDropWidget(self, target))
    {
        bool placed = false;
        // The order matters: the mask is checked before MakeRoom, so a piece the slot would refuse
        // does not send the occupant home for nothing.
        if (const std::shared_ptr<CStatueObjectSlot> slot = DynamicCast<CStatueObjectSlot>(target))
            placed = slot->MatchesMask(*this) && slot->MakeRoom() && slot->InsertObject(self);
        if (!placed)
        {
            if (const std::shared_ptr<CStatueObject> other = DynamicCast<CStatueObject>(target);
                other && other != self)
                placed = other->SwapWith(self);
        }
        // Last resort for a release over empty space, a refused slot or a failed swap. It also
        // covers a drop widget whose storage slots are all full or unsuitable.
        if (!placed)
        {
            if (const std::shared_ptr<CStatueObjectSlot> previous = m_PreviousSlot.lock())
                previous->InsertObject(self);
        }
    }
    if (m_GrabEffect)
    {
        std::shared_ptr<CParticleEffect2D> effect = std::move(m_GrabEffect);
        m_GrabEffect.reset();
        effect->Stop();
    }
    if (owner->UsesWidgetHighlighter())
        EndHighlighter(true);
}

void CStatueObject::DragEnd(SDragGestureEventInfo& gesture)
{
    Drop(gesture.dropTarget, false);
}

void CStatueObject::GrabEnd(SGrabGestureEventInfo& gesture)
{
    Drop(gesture.dropTarget, false);
}

// A cancelled gesture is handled as a normal release, including placement on its drop target, and
// then the hand cursor is cleared as well.
void CStatueObject::DragCancel(SDragGestureEventInfo& gesture)
{
    DragEnd(gesture);
    StatueCursorLayerClear();
}

void CStatueObject::GrabCancel(SGrabGestureEventInfo& gesture)
{
    GrabEnd(gesture);
    StatueCursorLayerClear();
}

void CStatueObject::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    if (!OwnerRunning())
        return;
    if (const std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor)
        cursor->SetCursor(CStatueMinigame::kCursorLayer, CStatueMinigame::kHandCursor);
}

// Clears the cursor without asking whether the game runs, so a hand shown before the win does not
// stay after it.
void CStatueObject::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    StatueCursorLayerClear();
}

// Offers no gestures outside a running game; DragStart and GrabStart repeat the test themselves.
void CStatueObject::GetExpectedGestures(std::set<int32_t>& gestures)
{
    if (!OwnerRunning())
        return;
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_GRAB);
}

// ---- CStatueMinigame ---------------------------------------------------------------------------------------

bool CStatueMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CStatueMinigame;
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter)) |
        FieldDescription("If set to true then statue object will be highlighted when hovering over slots");
    type->AddField(CreateField("", "Drop Widget", &C::m_DropWidget)) |
        FieldDescription("Widget on which player can drop items so they will automatically go to one of the "
                         "slots that they are allowed to be on.");
    return true;
}

void CStatueMinigame::SetDropWidget(const std::shared_ptr<CWidget>& widget)
{
    m_DropWidget = reference_ptr<CWidget>(widget);
}

// Walks only this minigame's descendants, so slots elsewhere in the hierarchy have no say in the
// win, although OnLoad may list them as storage.
std::vector<std::shared_ptr<CStatueObjectSlot>> CStatueMinigame::CollectSlots() const
{
    std::vector<std::shared_ptr<CStatueObjectSlot>> slots;
    CollectDescendants<CStatueObjectSlot>(this, slots);
    return slots;
}

std::vector<std::shared_ptr<CStatueObject>> CStatueMinigame::CollectStatueObjects() const
{
    std::vector<std::shared_ptr<CStatueObject>> pieces;
    CollectDescendants<CStatueObject>(this, pieces);
    return pieces;
}

// Called on each slot change, including pull-outs. One incorrect slot is enough to stop; with no
// slots at all the loop finds nothing wrong and the game finishes.
void CStatueMinigame::CheckSolution()
{
    if (!IsRunning())
        return;
    for (const std::shared_ptr<CStatueObjectSlot>& slot : CollectSlots())
    {
        if (!slot->IsCorrect())
            return;
    }
    FinishGame();
}

// Returns true only when a storage slot took the piece. False lets Drop go on with its other
// choices.
bool CStatueMinigame::DropOnDropWidget(const std::shared_ptr<CStatueObject>& piece,
                                       const std::shared_ptr<CWidget>& target)
{
    const std::shared_ptr<CWidget> dropWidget = m_DropWidget.lock();
    if (!piece || !dropWidget || dropWidget != target)
        return false;
    // Storage order decides where the piece lands: if the first slot is occupied and the second
    // matches the mask, it goes to the second. InsertObject does the occupancy test.
    for (const std::weak_ptr<CStatueObjectSlot>& entry : m_Storage)
    {
        const std::shared_ptr<CStatueObjectSlot> slot = entry.lock();
        if (slot && slot->MatchesMask(*piece) && slot->InsertObject(piece))
            return true;
    }
    return false;
}

void CStatueMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    if (StatueEditorHierarchy(*this))
        return;
    // Without an owner a piece offers no gestures and triggers no win test, so pieces added after
    // this point need SetOwner called for them.
    m_Pieces = CollectStatueObjects();
    const std::shared_ptr<CStatueMinigame> self = GetSelfAs<CStatueMinigame>();
    for (const std::shared_ptr<CStatueObject>& piece : m_Pieces)
        piece->SetOwner(self);
    m_Storage.clear();
    std::vector<std::shared_ptr<CStatueObjectSlot>> slots;
    if (const std::shared_ptr<CHierarchy> hierarchy = GetHierarchy())
    {
        const std::shared_ptr<CHierarchyObjectCollection> found =
            hierarchy->FindObjectsOfType(CStatueObjectSlot::GetStaticTypeInfo());
        // Storage is every slot in the hierarchy without a required piece at load time; a
        // requirement set or cleared later does not change the list.
        for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
        {
            const std::shared_ptr<CStatueObjectSlot> slot = DynamicCast<CStatueObjectSlot>(object);
            if (slot && !slot->GetRequiredObject())
                m_Storage.push_back(slot);
        }
    }
}

// The running test makes repeated calls harmless, which SkipGame relies on: its inserts can finish
// the game before its own call does.
void CStatueMinigame::FinishGame()
{
    if (!IsRunning())
        return;
    CBaseMinigame::FinishGame();
    m_Pieces.clear();
}

void CStatueMinigame::ResetGame()
{
    if (!IsRunning())
        return;
    // A copy: an insert may finish the game, which empties the list.
    const std::vector<std::shared_ptr<CStatueObject>> pieces = m_Pieces;
    // A single pass, so list order counts. If A wants the empty slot 1 and B wants slot 2, where A
    // stands, both get home when A comes first; with B first, B finds slot 2 taken and stays. Two
    // pieces standing on each other's start slots both stay.
    for (const std::shared_ptr<CStatueObject>& piece : pieces)
    {
        const std::shared_ptr<CStatueObjectSlot> start = piece->GetStartSlot();
        if (!start || !start->CanAccept(piece))
            continue;
        if (const std::shared_ptr<CStatueObjectSlot> current = piece->GetCurrentSlot(); current && current != start)
            current->PullOutObject();
        start->InsertObject(piece);
    }
}

void CStatueMinigame::SkipGame()
{
    if (!IsRunning())
        return;
    // Sending pieces home first frees slots for the required ones, since InsertRequiredObject does
    // not push out a different occupant.
    ResetGame();
    for (const std::shared_ptr<CStatueObjectSlot>& slot : CollectSlots())
        slot->InsertRequiredObject();
    // Ends the game even if some slot could not get its required piece.
    FinishGame();
}

void CStatueMinigame::Destroy()
{
    CBaseMinigame::Destroy();
    // Drops the strong references to the pieces, which would otherwise keep them alive as long as
    // this object. The pieces refer back through a weak pointer only.
    m_Pieces.clear();
}
} // namespace Tovra
