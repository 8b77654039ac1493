/*
 * Drives a sliding bar of slots, with one progress value (0 closed, 1 open) that open behaviours
 * and an optional scenario turn into a pose. Open, Close, hovering and drags set the velocity, the
 * moving flag and the hide countdown, and Update then advances the progress, so most requests take
 * effect over later frames. A second motion inside the bar shifts the whole strip of slots
 * sideways, one step per request, with further requests queued while a slide runs. The slot list
 * has to be in x order before its front or back is used, which is what the dirty flag is for.
 * OnLoad derives the opening speed, and the first EnterLocation makes the hidden template from
 * which further slots are cloned.
 */
#include "core/Source/GameObjects/Inventory/CInventoryBase.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/CObjectFlightAction.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Inventory/CInvOpenBehavior.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemFlight.h"
#include "core/Source/GameObjects/Inventory/CSlotBase.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/Objects/CScenario.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CInventoryBase, 0)

namespace
{
// Shared by RegisterMembers and OnLoad, which looks the field up by this name; with two different
// spellings OnLoad would find no behaviours.
constexpr const char* kOpenBehaviorField = "Open Behavior";
constexpr const char* kOpenSound = "Inventory_up";
constexpr const char* kCloseSound = "Inventory_down";
constexpr int32_t kMaxFlightNumber = 99;

// Kept from registration so that FindLegacyField can hand out these two fields under their other
// names.
SFieldHandle s_SnapLeftField;
SFieldHandle s_SnapRightField;

// The editor fills the list of behaviour classes; the game has no editor.
std::shared_ptr<IDropDownList> OpenBehaviorClassDropDown()
{
    return {};
}
} // namespace

CInventoryBase::CInventoryBase() = default;

bool CInventoryBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Slots panel", &CInventoryBase::m_SlotsPanel));
    type->AddField(CreateField("", "Full Hide effect scenario", &CInventoryBase::m_FullHideScenario));
    type->AddField(
        CreateField("", "Revert Full Hide effect scenario", &CInventoryBase::m_RevertFullHideScenario));
    type->AddField(CreateField("", "Slots slide speed", &CInventoryBase::m_SlotsSlideSpeed));
    type->AddField(CreateField("", "Slots distance", &CInventoryBase::m_SlotsDistance));
    type->AddField(CreateField("", "Auto hide delay", &CInventoryBase::m_AutoHideDelay));
    type->AddField(CreateField("", "Slide Left Button", &CInventoryBase::m_SlideLeftButton));
    type->AddField(CreateField("", "Slide Right Button", &CInventoryBase::m_SlideRightButton));
    type->AddField(CreateField("", "Can Be Closed", &CInventoryBase::m_CanBeClosed));
    // A custom field with no member behind it: OnLoad reads the objects listed under it and fills
    // m_OpenBehaviors and m_MoveBehavior from them.
    type->AddField(SetFieldFlags(CreateField("", kOpenBehaviorField), kFieldCustom)) |
        FieldDropDownFactory(&OpenBehaviorClassDropDown);
    type->AddField(CreateField("", "Show effect scenario", &CInventoryBase::m_ShowEffectScenario));
    type->AddField(CreateField("", "Hide effect scenario", &CInventoryBase::m_HideEffectScenario));
    type->AddField(CreateField("", "Item Flight Root", &CInventoryBase::m_ItemFlightRoot));
    type->AddField(CreateField("", "Static Item Flight Root", &CInventoryBase::m_StaticItemFlightRoot));
    s_SnapLeftField.Set(type->AddField(CreateField("", "Snap To Object Left", &CInventoryBase::m_SnapLeft)));
    s_SnapRightField.Set(
        type->AddField(CreateField("", "Snap To Object Right", &CInventoryBase::m_SnapRight)));
    // From here on the read-only fields expose running state rather than settings; m_SlotsOffset
    // and m_RefSlot, for example, are worked out in EnterLocation.
    type->AddField(
        SetFieldFlags(CreateField("", "m_MouseOver", &CInventoryBase::m_MouseOver), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Counter", &CInventoryBase::m_Counter), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Slots Offset", &CInventoryBase::m_SlotsOffset), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Ref Slot", &CInventoryBase::m_RefSlot), kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "Time to hide", &CInventoryBase::m_TimeToHide), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Inventory Hidden", &CInventoryBase::m_InventoryHidden),
                                 kFieldReadOnly));
    type->AddField(
        SetFieldFlags(CreateField("", "First Enter", &CInventoryBase::m_FirstEnter), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("Events", "OnCollected"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction("SlideForward", &CInventoryBase::SlideForward));
    type->AddFunction(CreateFunction("SlideBackward", &CInventoryBase::SlideBackward));
    type->AddFunction(CreateFunction("Open", &CInventoryBase::Open));
    type->AddFunction(CreateFunction("Close", &CInventoryBase::Close));
    type->AddFunction(CreateFunction("TimedOpen", &CInventoryBase::TimedOpen));
    type->AddFunction(CreateFunction("NotifyOnMouseEnter", &CInventoryBase::NotifyOnMouseEnter));
    type->AddFunction(CreateFunction("NotifyOnMouseLeave", &CInventoryBase::NotifyOnMouseLeave));
    type->AddFunction(CreateFunction("GetOpenProgress", &CInventoryBase::GetOpenProgress));
    type->AddFunction(CreateFunction("RemoteDragStart", &CInventoryBase::RemoteDragStart));
    type->AddFunction(CreateFunction("RemoteDragUpdate", &CInventoryBase::RemoteDragUpdate));
    type->AddFunction(CreateFunction("RemoteDragEnd", &CInventoryBase::RemoteDragEnd));
    return true;
}

// Maps two other names onto the snap fields, but only outside a group; every other name goes on to
// CLogicObject.
std::shared_ptr<CClassField> CInventoryBase::FindLegacyField(const std::string& name,
                                                             const std::string& groupPath, bool& wholeValue)
{
    if (groupPath.empty() && name == "Resize Hook A")
        return s_SnapLeftField.m_Field.lock();
    if (groupPath.empty() && name == "Resize Hook B")
        return s_SnapRightField.m_Field.lock();
    return CLogicObject::FindLegacyField(name, groupPath, wholeValue);
}

// ---- Blocking rules -----------------------------------------------------------------------------------

bool CInventoryBase::IsFastForwarding() const
{
    return m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding();
}

// A bar that cannot be closed also refuses to open, because OnLoad and SetCanBeClosed already
// bring it to the open state. Code that must move such a bar sets the motion itself or goes
// through ForceOpen.
bool CInventoryBase::IsOpenBlocked() const
{
    if (IsFastForwarding())
        return true;
    if (std::shared_ptr<IHierarchyProject> project = GetProject(); project && project->IsInGameMenuShown())
        return true;
    return IsHidden() || m_Frozen || !m_CanBeClosed;
}

// Being hidden or frozen does not block closing here, unlike opening. A frozen bar is held back
// later, when Close asks CanAutoHide.
bool CInventoryBase::IsCloseBlocked() const
{
    if (IsFastForwarding() || !m_CanBeClosed)
        return true;
    std::shared_ptr<IHierarchyProject> project = GetProject();
    return project && project->IsInGameMenuShown();
}

// ---- Motion -------------------------------------------------------------------------------------------

void CInventoryBase::Open()
{
    // m_ForceOpen skips the blocking rules only; a bar that is already opening or fully open is
    // still left alone below.
    if (!m_ForceOpen && IsOpenBlocked())
        return;
    if (m_Moving && m_Velocity > 0.0f)
    {
        if (m_ForceOpen)
            TV_LOG_WARNING(0, "Force Open called while Inventory is already opening. Skiping");
        return;
    }
    if (m_OpenProgress >= 1.0f)
        return;
    m_Velocity = m_OpenSpeed;
    // The old countdown is dropped here, so a caller that wants the bar to close again by itself
    // has to arm the countdown after Open returns, as TimedOpen does.
    m_TimeToHide = 0.0f;
    m_Moving = true;
    m_Counter = false;
    // Reached only by a forced open, since fast forwarding blocks the ordinary one. m_Moving stays
    // true so that the next Update still applies the open pose and then ends the motion.
    if (IsFastForwarding())
        m_OpenProgress = 1.0f;
    PlayGameSound(kOpenSound);
}

void CInventoryBase::ForceOpen()
{
    // The earlier value is restored instead of false, so a forced call made inside another one
    // does not end the outer force.
    const bool previous = m_ForceOpen;
    m_ForceOpen = true;
    Open();
    m_ForceOpen = previous;
}

void CInventoryBase::Close()
{
    if (!m_ForceClose && IsCloseBlocked())
        return;
    if (m_Moving && m_Velocity < 0.0f)
    {
        if (m_ForceClose)
            TV_LOG_WARNING(0, "Force Close called while Inventory is already closing. Skiping");
        return;
    }
    // When the bar may not hide yet (pointer over it, slots sliding, frozen), the request becomes
    // a countdown that Update runs once CanAutoHide agrees. This holds for a forced close too, as
    // m_ForceClose skips only IsCloseBlocked. A hidden bar does not wait.
    if (!IsHidden() && !CanAutoHide())
    {
        m_AutoClosePending = true;
        m_TimeToHide = m_AutoHideDelay;
        m_Counter = true;
        return;
    }
    m_Counter = false;
    m_TimeToHide = 0.0f;
    m_Moving = false;
    m_AutoClosePending = false;
    // A bar standing at 0 or slightly below is already closed, so it gets neither motion nor
    // sound.
    if (m_OpenProgress > 0.0f)
    {
        m_Velocity = -m_OpenSpeed;
        m_Moving = true;
        if (IsFastForwarding())
            m_OpenProgress = 0.0f;
        PlayGameSound(kCloseSound);
    }
}

void CInventoryBase::ForceClose()
{
    const bool previous = m_ForceClose;
    m_ForceClose = true;
    Close();
    m_ForceClose = previous;
}

void CInventoryBase::TimedOpen()
{
    if (IsOpenBlocked())
        return;
    // A bar that is not fully open is opened and given a countdown. One that is fully open only
    // has a running countdown restarted; if none runs, it was opened to stay and is left so.
    if (m_OpenProgress < 1.0f)
    {
        Open();
        m_AutoClosePending = true;
        m_Counter = true;
    }
    else if (!m_Counter)
    {
        return;
    }
    m_TimeToHide = m_AutoHideDelay;
}

float CInventoryBase::SetOpenProgress(float progress)
{
    if (IsOpenBlocked())
        return m_OpenProgress;
    // A running motion is stopped even when the requested progress equals the current one. Values
    // outside the range are clamped next: 1.7 becomes 1 and -0.2 becomes 0.
    m_Moving = false;
    // A progress that is not a number closes the bar.
    const float target = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
    if (target == m_OpenProgress)
        return m_OpenProgress;
    m_Velocity = m_OpenProgress < target ? m_OpenSpeed : -m_OpenSpeed;
    // A bar that the motion closed stands a little below 0: setting it half open sounds like an opening.
    if (m_OpenProgress < 0.0f)
        PlayGameSound(kOpenSound);
    else if (m_OpenProgress >= 1.0f)
        PlayGameSound(kCloseSound);
    m_OpenProgress = target;
    m_TimeToHide = 0.0f;
    m_Counter = false;
    ApplyOpenBehaviors(target);
    return target;
}

// The argument only decides m_ItemsUnblocked, while the behaviours receive m_OpenProgress. Callers
// therefore store the new progress in the member before calling.
void CInventoryBase::ApplyOpenBehaviors(float progress)
{
    m_ItemsUnblocked = progress > 0.01f;
    if (m_OpenBehaviors.empty())
        return;
    const std::shared_ptr<CWidget> self = GetSelfAs<CWidget>();
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : m_OpenBehaviors)
        behavior->Apply(m_OpenProgress, self);
}

void CInventoryBase::SetCanBeClosed(bool canBeClosed)
{
    m_CanBeClosed = canBeClosed;
    // The motion is set directly because Open would refuse: IsOpenBlocked is true as soon as
    // m_CanBeClosed is false. Any countdown is cleared as well.
    if (!canBeClosed && m_OpenProgress < 1.0f)
    {
        m_Moving = true;
        m_Velocity = m_OpenSpeed;
        m_Counter = false;
        m_TimeToHide = 0.0f;
    }
}

void CInventoryBase::NotifyOnMouseEnter()
{
    m_MouseOver = true;
    Open();
}

void CInventoryBase::NotifyOnMouseLeave()
{
    // Has to be cleared before Close, which asks CanAutoHide; with the flag still set, Close would
    // only start a countdown.
    m_MouseOver = false;
    Close();
}

// Asked by Close before it starts moving and by Update before it counts down. Being virtual, it
// lets a derived bar add its own reasons to stay open.
bool CInventoryBase::CanAutoHide()
{
    return !m_MouseOver && !IsAnySlotSliding() && !m_Frozen && m_CanBeClosed;
}

// ---- Remote drags -------------------------------------------------------------------------------------

void CInventoryBase::RemoteDragStart(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> /*widget*/)
{
    if (!gesture || !m_MoveBehavior || IsOpenBlocked())
        return;
    // Remembers where the bar stands relative to the pointer, so it follows without jumping to it.
    // With the bar at (100, 700) and the pointer at (120, 650) the offset is (-20, 50), and a
    // pointer at (120, 600) then asks for (100, 650).
    m_DragOffset = GetPositionAbsolute() - gesture->position;
    m_DragOffsetPending = true;
    m_Moving = false;
    m_Counter = false;
    m_TimeToHide = 0.0f;
    m_OpenProgress =
        m_MoveBehavior->GetProgressForPosition(m_DragOffset + gesture->position, GetSelfAs<CWidget>());
    ApplyOpenBehaviors(m_OpenProgress);
}

void CInventoryBase::RemoteDragUpdate(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> /*widget*/)
{
    if (!gesture || !m_MoveBehavior || IsOpenBlocked())
        return;
    // The start has already applied a pose that may have moved the bar, so the first update
    // measures the offset afresh and later updates keep it.
    if (m_DragOffsetPending)
    {
        m_DragOffset = GetPositionAbsolute() - gesture->position;
        m_DragOffsetPending = false;
    }
    m_Moving = false;
    m_OpenProgress =
        m_MoveBehavior->GetProgressForPosition(m_DragOffset + gesture->position, GetSelfAs<CWidget>());
    ApplyOpenBehaviors(m_OpenProgress);
}

void CInventoryBase::RemoteDragEnd(SDragGestureEventInfo* gesture, std::shared_ptr<CWidget> /*widget*/)
{
    if (!gesture || !m_MoveBehavior || IsOpenBlocked())
        return;
    const std::shared_ptr<CWidget> self = GetSelfAs<CWidget>();
    m_OpenProgress = m_MoveBehavior->GetProgressForPosition(m_DragOffset + gesture->position, self);
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : m_OpenBehaviors)
        behavior->Apply(m_OpenProgress, self);
    // Past the middle the bar finishes opening and arms its hide countdown; at exactly 0.5 or less
    // it closes. Only the velocity is chosen here, and m_Moving makes Update carry the rest of the
    // way from the point of release.
    if (m_OpenProgress > 0.5f)
    {
        m_AutoClosePending = true;
        m_TimeToHide = m_AutoHideDelay;
        m_Counter = true;
        m_Velocity = m_OpenSpeed;
    }
    else
    {
        m_AutoClosePending = false;
        m_TimeToHide = 0.0f;
        m_Counter = false;
        m_Velocity = -m_OpenSpeed;
    }
    m_Moving = true;
}

// ---- Frame --------------------------------------------------------------------------------------------

void CInventoryBase::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (IsInEditor())
        return;
    // The order has to be settled first, since the slide tests and the gap check below treat the
    // front of the list as the leftmost slot.
    SortSlots();
    if (std::shared_ptr<CWidget> button = m_SlideLeftButton.lock())
        button->SetVisible(CanSlideForward());
    if (std::shared_ptr<CWidget> button = m_SlideRightButton.lock())
        button->SetVisible(CanSlideBackward());
    // The countdown runs only while the bar rests and may hide. A pointer over the bar pauses it
    // instead of resetting it: with 1.2 s left, 1.2 s are still left when the pointer goes.
    if (m_Counter && !m_Moving && CanAutoHide())
    {
        m_TimeToHide -= frameTime;
        if (m_TimeToHide <= 0.0f)
        {
            Close();
            m_Counter = false;
        }
    }
    if (m_KeepOpenTime > 0.0f)
        m_KeepOpenTime = std::max(0.0f, m_KeepOpenTime - frameTime);
    const bool sliding = IsAnySlotSliding();
    // During a slide a partly visible slot is shown so that it can glide in or out; at rest only
    // slots wholly inside the panel stay shown.
    UpdateSlotVisibility(!sliding);
    if (!sliding)
    {
        if (!m_SlideQueue.empty())
            RunQueuedSlide();
        // Closes a gap on the right: if the first slot is out of view and the last one in view is
        // empty, the strip moves back one step. With slots 1 to 4 of 0 to 5 in view and slot 4
        // empty, slots 0 to 3 come into view.
        if (!m_Slots.empty() && !IsSlotVisible(m_Slots.front(), true))
        {
            std::shared_ptr<CSlotBase> last = GetLastVisibleSlot(true);
            if (last && !last->HasItem())
                SlideBackward();
        }
    }
    // Repeats a pending close on each frame without a countdown until Close gets through and
    // clears the flag, for example after the in-game menu that blocked it has gone.
    if (m_AutoClosePending && !m_MouseOver && !m_Counter)
        Close();
    if (!m_Moving)
        return;
    // The progress is not clamped at the ends. At speed 2 and a frame of 0.1 s, 0.9 becomes 1.1
    // and the motion stops there, so tests elsewhere use >= 1 and <= 0 rather than equality.
    m_OpenProgress += m_Velocity * frameTime;
    m_Moving = m_Velocity > 0.0f ? m_OpenProgress < 1.0f : m_OpenProgress > 0.0f;
    std::shared_ptr<CScenario> show = m_ShowEffectScenario.lock();
    std::shared_ptr<CScenario> hide = m_HideEffectScenario.lock();
    if (show && hide)
    {
        // The scenario is posed at the progress, not run.
        CScenario& posed = m_OpenProgress > 0.0f ? *show : *hide;
        posed.Play();
        posed.SetTime(posed.GetDuration() * m_OpenProgress);
        posed.Stop();
    }
    ApplyOpenBehaviors(m_OpenProgress);
}

void CInventoryBase::FastForwardHideEffect()
{
    if (m_RunningHideScenario)
        m_RunningHideScenario->FastForward();
}

// ---- Freezing, locking and the full hide --------------------------------------------------------------

void CInventoryBase::SetFrozen(bool freeze, bool openFirst)
{
    if (freeze == m_Frozen || IsHidden() || !m_CanBeClosed)
        return;
    // Unfrozen for the moment of the call, because both TimedOpen and CanAutoHide refuse while
    // m_Frozen is set. The new state is stored last; a motion just started still runs to its end,
    // but no countdown runs while the bar is frozen.
    m_Frozen = false;
    if (freeze && openFirst)
        TimedOpen();
    else
        Close();
    m_Frozen = freeze;
}

void CInventoryBase::LockInventory(const std::shared_ptr<CRttiClass>& locker)
{
    // Each locker counts once, however often it locks. Lockers are held weakly and only
    // UnlockInventory lowers the counter, so a locker has to unlock while it still exists.
    const auto same = [&locker](const std::weak_ptr<CRttiClass>& entry) { return entry.lock() == locker; };
    if (std::any_of(m_Lockers.begin(), m_Lockers.end(), same))
        return;
    ++m_HideCounter;
    m_Lockers.push_back(locker);
    TV_LOG_INFO(0, "hide counter set to %d", m_HideCounter);
}

void CInventoryBase::UnlockInventory(const std::shared_ptr<CRttiClass>& locker)
{
    const auto same = [&locker](const std::weak_ptr<CRttiClass>& entry) { return entry.lock() == locker; };
    auto found = std::find_if(m_Lockers.begin(), m_Lockers.end(), same);
    if (found == m_Lockers.end())
        return;
    m_Lockers.erase(found);
    --m_HideCounter;
    TV_LOG_INFO(0, "hide counter set to %d", m_HideCounter);
}

void CInventoryBase::FullHide()
{
    const bool canBeClosed = m_CanBeClosed;
    // Lifted for the call because CanAutoHide refuses a bar that cannot be closed, and Close would
    // then only start a countdown. The real setting is restored after the zero-length Update,
    // which applies the current pose at once without advancing the motion.
    m_CanBeClosed = true;
    ForceClose();
    Update(0.0f);
    m_CanBeClosed = canBeClosed;
    if (!m_InventoryHidden)
    {
        // m_InventoryHidden is set only when a hide scenario exists. Without one the bar is merely
        // closed, and RevertFullHide has no effect to play back.
        if (std::shared_ptr<CScenario> scenario = m_FullHideScenario.lock())
        {
            PlayHideEffect(scenario);
            m_InventoryHidden = true;
        }
    }
}

void CInventoryBase::RevertFullHide()
{
    Close();
    if (!m_CanBeClosed)
    {
        // A bar that cannot be closed stands open: it comes back fully open.
        m_Moving = false;
        m_OpenProgress = 1.0f;
        ApplyOpenBehaviors(m_OpenProgress);
    }
    if (!m_InventoryHidden)
        return;
    if (std::shared_ptr<CScenario> scenario = m_RevertFullHideScenario.lock())
        PlayHideEffect(scenario);
    m_InventoryHidden = false;
    if (!m_CanBeClosed)
    {
        m_CanBeClosed = true;
        ForceOpen();
        Update(0.0f);
        m_CanBeClosed = false;
    }
}

void CInventoryBase::PlayHideEffect(const std::shared_ptr<CScenario>& scenario)
{
    if (!scenario)
        return;
    // Hiding and reverting share this slot, so whichever effect was started earlier is stopped
    // before the other plays and the two do not run against each other.
    if (m_RunningHideScenario)
        m_RunningHideScenario->Stop();
    scenario->ResetActions();
    scenario->Play();
    m_RunningHideScenario = scenario;
}

// ---- Slots --------------------------------------------------------------------------------------------

std::shared_ptr<CSlotBase> CInventoryBase::GetRefSlot() const
{
    return m_RefSlot.lock();
}

void CInventoryBase::AddSlot(const std::shared_ptr<CSlotBase>& slot)
{
    // The template must stay out of the list, or it would be laid out, shown and filled like a
    // real slot. It is recognised by its id, which works only once m_RefSlot is set; EnterLocation
    // removes it by hand for that reason.
    if (!slot || slot->GetGuid() == m_RefSlot.GetId())
        return;
    m_Slots.push_back(slot);
    m_SlotsDirty = true;
}

void CInventoryBase::RemoveSlot(const std::shared_ptr<CSlotBase>& slot)
{
    auto found = std::find(m_Slots.begin(), m_Slots.end(), slot);
    if (found != m_Slots.end())
        m_Slots.erase(found);
}

// A slot in flight is ordered by where it will land, so sorting in the middle of a slide gives the
// same order as after it.
float CInventoryBase::SortKey(const CSlotBase& slot)
{
    return slot.IsMoving() ? slot.GetFinalPos().x : slot.GetPosition().x;
}

void CInventoryBase::SortItems()
{
    if (!m_SlotsDirty)
        return;
    // Null entries go first because the comparison below dereferences both sides.
    m_Slots.erase(std::remove(m_Slots.begin(), m_Slots.end(), nullptr), m_Slots.end());
    std::sort(m_Slots.begin(), m_Slots.end(),
              [](const std::shared_ptr<CSlotBase>& a, const std::shared_ptr<CSlotBase>& b)
              { return SortKey(*a) < SortKey(*b); });
    m_SlotsDirty = false;
}

bool CInventoryBase::IsAnySlotSliding() const
{
    for (const std::shared_ptr<CSlotBase>& slot : m_Slots)
    {
        std::shared_ptr<CObjectFlightAction> flight =
            DynamicCast<CObjectFlightAction>(slot->GetLinkedObject());
        if (flight && flight->IsFlying())
            return true;
    }
    return false;
}

std::shared_ptr<CSlotBase> CInventoryBase::GetLastOccupiedSlot()
{
    // Walks from the back, so in a sorted list this is the rightmost slot with an item.
    for (auto it = m_Slots.rbegin(); it != m_Slots.rend(); ++it)
    {
        if ((*it)->HasItem())
            return *it;
    }
    return nullptr;
}

std::shared_ptr<CSlotBase> CInventoryBase::GetLastEmptySlot()
{
    for (auto it = m_Slots.rbegin(); it != m_Slots.rend(); ++it)
    {
        if (!(*it)->HasItem())
            return *it;
    }
    return nullptr;
}

std::shared_ptr<CSlotBase> CInventoryBase::GetLastVisibleSlot(bool fully)
{
    SortSlots();
    for (auto it = m_Slots.rbegin(); it != m_Slots.rend(); ++it)
    {
        if (IsSlotVisible(*it, fully))
            return *it;
    }
    return nullptr;
}

bool CInventoryBase::IsSlotVisible(const std::shared_ptr<CSlotBase>& slot, bool fully)
{
    std::shared_ptr<CPanel> panel = m_SlotsPanel.lock();
    // Without a panel there is nothing to clip against, so slots count as visible and are neither
    // hidden nor scrolled to.
    if (!panel || !slot)
        return true;
    return panel->Intersects(slot, fully, 0.1f);
}

void CInventoryBase::UpdateSlotVisibility(bool fully)
{
    for (const std::shared_ptr<CSlotBase>& slot : m_Slots)
    {
        const bool visible = IsSlotVisible(slot, fully);
        if (visible && !slot->IsVisibleLocal())
            slot->Show();
        else if (!visible && slot->IsVisibleLocal())
            slot->Hide();
    }
}

bool CInventoryBase::CanSlideForward()
{
    std::shared_ptr<CPanel> panel = m_SlotsPanel.lock();
    if (!panel || m_Slots.empty() || IsAnySlotSliding())
        return false;
    std::shared_ptr<CSlotBase> last = GetLastOccupiedSlot();
    if (!last)
        return false;
    // Compares the right edge of the last occupied slot with the right edge of the panel. For a
    // panel 400 wide with pivot 200 that edge is 200: a slot 80 wide at x 160 reaches it and
    // allows a slide, one at 150 ends at 190 and does not. Empty slots further right do not count.
    return SortKey(*last) + last->GetWidth() * 0.5f >= panel->GetWidth() - panel->GetPivot().x;
}

bool CInventoryBase::CanSlideBackward()
{
    std::shared_ptr<CPanel> panel = m_SlotsPanel.lock();
    if (!panel || m_Slots.empty() || IsAnySlotSliding())
        return false;
    const CSlotBase& first = *m_Slots.front();
    // The strict comparison stops the strip at its home position. With the panel's left edge at
    // -200, a first slot 80 wide at x -160 starts exactly there and cannot go back further; at
    // -170 it starts at -210 and can.
    return SortKey(first) - first.GetWidth() * 0.5f < -panel->GetPivot().x;
}

void CInventoryBase::ShiftSlots(uint32_t first, uint32_t last, uint32_t steps, float direction)
{
    // Speed grows with the distance: three steps of 90 give an offset of 270 at three times the
    // slide speed.
    const float speed = static_cast<float>(steps) * m_SlotsSlideSpeed;
    const vec2 offset{direction * static_cast<float>(steps) * m_SlotsDistance, 0.0f};
    for (uint32_t i = first; i <= last && i < m_Slots.size(); ++i)
    {
        CSlotBase& slot = *m_Slots[i];
        // A slide that never gets anywhere would leave the strip sliding for ever: the slot goes at once.
        if (!(speed > 0.0f) || !std::isfinite(speed))
        {
            const vec2 target = slot.GetFinalPosition() + offset;
            if (std::shared_ptr<CObjectFlightAction> flight =
                    DynamicCast<CObjectFlightAction>(slot.GetLinkedObject()))
                flight->Stop();
            // The final position is set along with the actual one, because SortKey may read either
            // of them.
            slot.SetFinalPos(target);
            slot.SetPosition(target);
            continue;
        }
        slot.MoveTo(offset, speed, true);
    }
    m_SlotsDirty = true;
}

// Forward means the strip moves left, bringing later slots into view. Both bounds are inclusive,
// and ShiftSlots stops at the end of the list if last lies beyond it.
void CInventoryBase::ShiftSlotsForward(uint32_t first, uint32_t last, uint32_t steps)
{
    if (last < first)
        return;
    ShiftSlots(first, last, steps, -1.0f);
}

void CInventoryBase::ShiftSlotsBackward(uint32_t first, uint32_t last, uint32_t steps)
{
    if (last < first)
        return;
    ShiftSlots(first, last, steps, 1.0f);
}

void CInventoryBase::RequestSlide(int32_t direction)
{
    // Requests made during a slide wait in the queue, and those beyond its length are dropped.
    // Update takes out one at a time when the strip is at rest, and the edge tests are made only
    // then.
    if (IsAnySlotSliding())
    {
        if (m_SlideQueue.size() < kSlideQueueLength)
            m_SlideQueue.push_back(direction);
        return;
    }
    const uint32_t last = m_Slots.empty() ? 0u : static_cast<uint32_t>(m_Slots.size() - 1);
    if (direction <= 0)
    {
        if (!CanSlideForward())
            return;
        TimedOpen();
        ShiftSlotsForward(0, last, 1);
    }
    else
    {
        if (!CanSlideBackward())
            return;
        TimedOpen();
        ShiftSlotsBackward(0, last, 1);
    }
}

void CInventoryBase::SlideForward()
{
    RequestSlide(-1);
}

void CInventoryBase::SlideBackward()
{
    RequestSlide(1);
}

void CInventoryBase::RunQueuedSlide()
{
    if (m_SlideQueue.empty())
        return;
    const int32_t direction = m_SlideQueue.front();
    // Taken out before it runs, as the request may itself append to the queue.
    m_SlideQueue.pop_front();
    if (direction <= 0)
        SlideForward();
    else
        SlideBackward();
}

void CInventoryBase::BringSlotIntoView(const std::shared_ptr<CSlotBase>& slot, float keepOpenSeconds)
{
    TimedOpen();
    SortSlots();
    auto found = std::find(m_Slots.begin(), m_Slots.end(), slot);
    if (found == m_Slots.end())
        return;
    const size_t index = static_cast<size_t>(found - m_Slots.begin());
    m_KeepOpenTime = keepOpenSeconds;
    if (IsSlotVisible(slot, true))
        return;
    const uint32_t last = static_cast<uint32_t>(m_Slots.size() - 1);
    // Finds the nearest fully visible slot on the left and shifts by the distance between them.
    // With slots 0 to 3 in view and slot 5 wanted, 3 is found, and two steps forward bring 2 to 5
    // into view. Writing the loop this way keeps the unsigned index from wrapping when index is 0.
    for (size_t j = index; j-- > 0;)
    {
        if (IsSlotVisible(m_Slots[j], true))
        {
            ShiftSlotsForward(0, last, static_cast<uint32_t>(index - j));
            return;
        }
    }
    // The same towards the other side: with slots 4 to 7 in view and slot 1 wanted, 4 is found and
    // the strip goes back three steps. If no slot is fully visible, nothing moves.
    for (size_t k = index + 1; k < m_Slots.size(); ++k)
    {
        if (IsSlotVisible(m_Slots[k], true))
        {
            ShiftSlotsBackward(0, last, static_cast<uint32_t>(k - index));
            return;
        }
    }
}

std::shared_ptr<CSlotBase> CInventoryBase::CreateSlot()
{
    std::shared_ptr<CSlotBase> reference = m_RefSlot.lock();
    if (!reference || m_pHierarchy == nullptr)
        return nullptr;
    // Worked out before cloning, because the clone joins m_Slots when it is attached and back()
    // would then be the clone itself. With the last slot at x 360 and an offset of 90, the new one
    // goes to 450.
    const vec2 position = m_Slots.empty() ? vec2{0.0f, 0.0f} : m_Slots.back()->GetPosition() + m_SlotsOffset;
    std::shared_ptr<CHierarchyObject> parent = reference->GetParent();
    std::shared_ptr<CSlotBase> slot = DynamicCast<CSlotBase>(m_pHierarchy->CloneObject(reference, parent));
    if (!slot)
        return nullptr;
    slot->SetPosition(position);
    // The clone registered as it was attached, so the number counts it.
    slot->Rename(kCreatedSlotPrefix + std::to_string(m_Slots.size()) + "_");
    return slot;
}

std::shared_ptr<CItemFlight> CInventoryBase::CreateItemFlight(const std::shared_ptr<CItem>& item)
{
    if (m_pHierarchy == nullptr)
        return nullptr;
    // A flight without an item uses the same root as one with a collectable item. If the chosen
    // root is not set, the HUD takes its place, and failing that the bar itself.
    std::shared_ptr<CHierarchyObject> parent =
        (!item || item->IsCollectable()) ? m_ItemFlightRoot.lock() : m_StaticItemFlightRoot.lock();
    if (!parent)
        parent = CHUD::GetInstance();
    if (!parent)
        parent = GetSelfAs<CHierarchyObject>();
    std::string name;
    // Takes the lowest number not yet used by a child of the parent, so flights running at the
    // same time get different names while numbers up to 99 are free.
    for (int32_t n = 0; n <= kMaxFlightNumber; ++n)
    {
        name = kFlightNamePrefix + std::to_string(n) + "__";
        if (!parent->FindChildPtr(name))
            break;
    }
    return DynamicCast<CItemFlight>(m_pHierarchy->CreateObject(name, "CItemFlight", parent));
}

// ---- Life cycle ---------------------------------------------------------------------------------------

void CInventoryBase::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    if (IsInEditor())
    {
        RegisterMechanicsSound(kOpenSound);
        RegisterMechanicsSound(kCloseSound);
    }
}

void CInventoryBase::OnLoad()
{
    CLogicObject::OnLoad();
    m_OpenBehaviors.clear();
    m_MoveBehavior.reset();
    float longest = 0.0f;
    if (std::shared_ptr<CClassField> field = GetTypeInfo()->FindFieldInGroup("", kOpenBehaviorField))
    {
        std::shared_ptr<CHierarchyObjectCollection> entries = CollectListFieldObjects(this, field.get());
        for (uint32_t i = 0; i < entries->GetCount(); ++i)
        {
            std::shared_ptr<CInvOpenBehavior> behavior = DynamicCast<CInvOpenBehavior>(entries->GetAt(i));
            if (!behavior || !behavior->IsActive())
                continue;
            // A duration that is not a number would make the speed one.
            const float duration = behavior->GetDuration();
            if (duration > longest)
                longest = duration;
            m_OpenBehaviors.push_back(behavior);
            // Drags need one behaviour that can turn a position into a progress; with several
            // active ones, the last in the list is used.
            if (std::shared_ptr<CInvOpenBehaviorMove> move = DynamicCast<CInvOpenBehaviorMove>(behavior))
                m_MoveBehavior = move;
        }
    }
    if (m_OpenBehaviors.empty())
        return;
    // Nothing usable was found, or the duration is infinite; one second stands in, so that the
    // division below gives a finite speed above zero.
    if (longest == 0.0f || !std::isfinite(longest))
        longest = 1.0f;
    m_Moving = false;
    // All behaviours share one progress, so the longest sets the pace: durations of 0.5 and 2 s
    // give a speed of 0.5 per second, a full opening in 2 s.
    m_OpenSpeed = 1.0f / longest;
    m_OpenProgress = m_CanBeClosed ? 0.0f : 1.0f;
    m_Velocity = -m_OpenSpeed;
    const std::shared_ptr<CWidget> self = GetSelfAs<CWidget>();
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : m_OpenBehaviors)
        behavior->Apply(m_OpenProgress, self);
}

void CInventoryBase::EnterLocation()
{
    CLogicObject::EnterLocation();
    if (IsInEditor())
        return;
    m_MouseOver = false;
    // The template is made once. On later visits m_RefSlot is already set and nothing below runs
    // again, the snap layout included.
    if (!m_RefSlot.IsEmpty() || m_Slots.empty())
        return;
    SortSlots();
    // The distance between the first two slots is the spacing for slots created later; a lone slot
    // gives its own width instead.
    m_SlotsOffset = m_Slots.size() >= 2 ? m_Slots[1]->GetPosition() - m_Slots[0]->GetPosition()
                                        : vec2{m_Slots[0]->GetWidth(), 0.0f};
    std::shared_ptr<CSlotBase> first = m_Slots.front();
    if (m_pHierarchy != nullptr)
    {
        std::shared_ptr<CSlotBase> reference =
            DynamicCast<CSlotBase>(m_pHierarchy->CloneObject(first, first->GetParent()));
        if (reference)
        {
            // The template of the slots to come holds no item of its own.
            if (std::shared_ptr<CInventorySlot> template_ = DynamicCast<CInventorySlot>(reference))
                template_->ForgetItem();
            // Set before the loop below, since CreateSlot clones whatever m_RefSlot refers to.
            m_RefSlot.Set(reference);
            reference->Rename(kRefSlotName);
            reference->SetPosition(vec2{10000.0f, 10000.0f});
            while (reference->MoveUp())
            {
            }
            // The clone joined the list before m_RefSlot was known, so AddSlot let it in. Left
            // there, it would be the back of the list, and CreateSlot would place the next slot
            // beside it at 10000.
            RemoveSlot(reference);
            // Ends through the clones adding themselves to m_Slots, or through CreateSlot
            // returning null when cloning fails.
            while (m_Slots.size() < kFilledSlotCount && CreateSlot())
            {
            }
        }
    }
    if (m_FirstEnter)
    {
        m_FirstEnter = false;
        // Comes after the slots are filled up, so that the new ones are spread over the strip too.
        RunSnapLayout();
    }
}

void CInventoryBase::RunSnapLayout()
{
    std::shared_ptr<CHierarchyObject2D> left = m_SnapLeft.lock();
    std::shared_ptr<CHierarchyObject2D> right = m_SnapRight.lock();
    if (!left || !right || m_Slots.empty())
        return;
    CHierarchyObject2D* strip = m_Slots.front()->GetParent2D();
    CHierarchyObject2D* holder = strip ? strip->GetParent2D() : nullptr;
    if (!strip || !holder)
        return;
    // Both ends are converted into the space of the strip's parent, the one in which the strip's
    // own position is set below.
    const vec2 leftEnd = holder->WorldToLocal(left->GetPositionAbsolute(), false);
    const vec2 rightEnd = holder->WorldToLocal(right->GetPositionAbsolute(), false);
    const float width = std::trunc(std::fabs(rightEnd.x - leftEnd.x));
    strip->SetWidth(width);
    strip->SetPosition(vec2{leftEnd.x + strip->GetPivot().x, strip->GetPosition().y});
    const float step = std::max(m_Slots.front()->GetWidth() + 1.0f, 1.0f);
    // Whole slots that fit, with at least one unit between them; the rest of the width is shared
    // out. For a width of 900 and slots 109 wide, the step is 110, the count 8 and the distance
    // 112.5. The lower limits of 1 keep both divisions away from zero.
    const float count = std::max(std::trunc(width / step), 1.0f);
    const float distance = width / count;
    // Slides and newly created slots have to use the new spacing as well, or a step would no
    // longer move the strip by exactly one slot.
    m_SlotsDistance = distance;
    m_SlotsOffset = vec2{distance, 0.0f};
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
        // Each slot sits in the middle of its cell: with a distance of 112.5 the first two are at
        // 56.25 and 168.75 from the strip's left edge. Slots beyond the count continue to the
        // right, outside the strip.
        CSlotBase& slot = *m_Slots[i];
        slot.SetPosition(
            vec2{(static_cast<float>(i) + 0.5f) * distance - strip->GetPivot().x, slot.GetPosition().y});
    }
    m_SlotsDirty = true;
}

void CInventoryBase::Destroy()
{
    // The bar holds slots and behaviours through shared pointers, so it lets them go before the
    // base class is taken down.
    m_Slots.clear();
    m_OpenBehaviors.clear();
    m_MoveBehavior.reset();
    CLogicObject::Destroy();
}
} // namespace Tovra
