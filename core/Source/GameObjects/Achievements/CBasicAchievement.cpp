/*
 * Counts matching game events until a set number of repetitions is reached, optionally in a fixed
 * order and within time limits. Notify passes each event to Advance, where Accept judges it and
 * the DoHandle methods turn the verdict into the next state; m_LastState, m_RepetitionCount and
 * the window of start times carry the progress between events. The window is a ring while events
 * come in and is put newest first before it is read or saved, so code that touches m_StartTimes
 * must respect m_Ring, m_Newest and m_Window.
 */
#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"

#include <algorithm>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Achievements/CAchievementContainer.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBasicAchievement, 0)

namespace
{
// Filled by RegisterMembers and shared by all instances. KeepFinishFields needs them to announce a
// corrected field, so registration has to come first.
SFieldHandle s_TypeField;
SFieldHandle s_AttributeField;
SFieldHandle s_CategoryField;

// A plain range test: it holds only while Accepted is the lowest and Completed the highest state
// value, with no gaps between.
bool IsKnownState(int32_t state)
{
    return state >= EAchievementState::Accepted && state <= EAchievementState::Completed;
}
} // namespace

bool CBasicAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_TypeField.Set(type->AddField(CreateField("Event", "Type", &CBasicAchievement::m_Type)) | FieldFlags(0x40) |
                    FieldDescription("Type of event used by this achievement."));
    s_AttributeField.Set(
        type->AddField(CreateField("Event", "Attribute", &CBasicAchievement::m_Attribute)) | FieldFlags(0x40) |
        FieldDescription("Value of additional attribute connected with used event type."));
    type->AddField(CreateField("Event", "Objects", &CBasicAchievement::m_EventObjects)) |
        FieldDescription("List of objects. Used if In order is set to true.");
    s_CategoryField.Set(
        type->AddField(CreateField("Context", "Category", &CBasicAchievement::m_Category)) | FieldFlags(0x40) |
        FieldDescription("Category of events used by this achievement. (eg. minigame, HO)."));
    type->AddField(CreateField("Context", "Objects", &CBasicAchievement::m_ContextObjects)) |
        FieldDescription("List of objects connected with this achievement, If this list is not empty, achievement "
                         "will only react on events sent by specified objects.");
    type->AddField(CreateField("Context", "Strict", &CBasicAchievement::m_Strict)) |
        FieldDescription("When checked, only events from listed objects will be accepted.");
    type->AddField(CreateField("Repetition", "Count", &CBasicAchievement::m_Count)) |
        FieldDescription("Number of events required to finish this achievement.");
    type->AddField(CreateField("Repetition", "In Order", &CBasicAchievement::m_InOrder)) |
        FieldDescription("Events must come in order defined in Event::Objects field.");
    type->AddField(CreateField("Repetition", "Continuous", &CBasicAchievement::m_Continuous)) |
        FieldDescription("If set to true then achievement must be finished without any interruptions.");
    type->AddField(CreateField("Time Constrain", "Overall", &CBasicAchievement::m_Overall)) |
        FieldDescription("In general used by achievements using immediate events. Defines time between start and "
                         "end of achievement progress.");
    type->AddField(CreateField("Time Constrain", "Instance", &CBasicAchievement::m_Instance)) |
        FieldDescription("Used by continuous events (minigames, ho). Defines time in which single instance has to "
                         "be finished, this is calculated as time between connected Begin End events.");
    type->AddField(CreateField("State", "Last State", &CBasicAchievement::m_LastState)) | FieldFlags(0x1);
    type->AddField(CreateField("State", "Repetition Count", &CBasicAchievement::m_RepetitionCount)) |
        FieldFlags(0x1);
    // During play the vector behind this field can be in ring order, where index 0 is not the
    // newest time. GetStartTimes puts it in order first.
    type->AddField(CreateField("State", "Start Time Vector", &CBasicAchievement::m_StartTimes)) | FieldFlags(0x1);
    type->AddField(CreateField("Condition", "Allow Skip", &CBasicAchievement::m_AllowSkip));
    return true;
}

const SFieldHandle& CBasicAchievement::TypeField()
{
    return s_TypeField;
}

const SFieldHandle& CBasicAchievement::AttributeField()
{
    return s_AttributeField;
}

const SFieldHandle& CBasicAchievement::CategoryField()
{
    return s_CategoryField;
}

// Corrects just the field that was changed, and sets the value before announcing it, so that a
// notification leading back here finds nothing left to correct. The caller supplies the one
// category it allows.
void CBasicAchievement::KeepFinishFields(const CClassField* field, int32_t category)
{
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Type" && m_Type != EAchievementEvent::Finish)
    {
        m_Type = EAchievementEvent::Finish;
        NotifyFieldChanged(s_TypeField);
        TV_LOG_ERROR(0, "%s: For this achievement, Finish event type must be set.", GetName().c_str());
    }
    else if (name == "Attribute" && m_Attribute != EAchievementEventAttribute::None)
    {
        m_Attribute = EAchievementEventAttribute::None;
        NotifyFieldChanged(s_AttributeField);
        TV_LOG_ERROR(0, "%s: For this achievement, event attribute must not be set.", GetName().c_str());
    }
    else if (name == "Category" && m_Category != category)
    {
        m_Category = category;
        NotifyFieldChanged(s_CategoryField);
        TV_LOG_ERROR(0, "%s: For this achievement, only valid context category is %s.", GetName().c_str(),
                     EAchievementCategory::ToString(category).c_str());
    }
}

// None is accepted, and so is Skip when skips are allowed. Cancel gives Cancelled; whatever
// remains, a Skip that is not allowed among it, gives Rejected.
int32_t CBasicAchievement::JudgeFinishAttribute(int32_t attribute) const
{
    if (attribute == EAchievementEventAttribute::None || (attribute == EAchievementEventAttribute::Skip && m_AllowSkip))
        return EAchievementState::Accepted;
    return attribute == EAchievementEventAttribute::Cancel ? EAchievementState::Cancelled : EAchievementState::Rejected;
}

// Answers true for anything that is not a board with a scene. For such a board the two counts must
// agree: 12 and 12 is a new instance, 12 and 9 is not.
bool CBasicAchievement::IsNewInstance(const std::shared_ptr<CRttiClass>& object)
{
    std::shared_ptr<CHoMinigameBase> board = DynamicCast<CHoMinigameBase>(object);
    std::shared_ptr<CHOInstance> scene = board ? board->GetHoInstance() : nullptr;
    return !scene || scene->GetRealHoItemsToFound() == scene->GetProgressCount();
}

int32_t CBasicAchievement::GetDepth(const std::shared_ptr<CAchievementContainer>& container)
{
    return container ? static_cast<int32_t>(container->GetContextStack().size()) : 0;
}

namespace
{
// Keeps order and duplicates, because in-order counting looks up repetition n at index n - 1.
std::vector<reference_ptr<CHierarchyObject>> ReferencesTo(const std::vector<std::shared_ptr<CHierarchyObject>>& objects)
{
    std::vector<reference_ptr<CHierarchyObject>> references;
    references.reserve(objects.size());
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
        references.emplace_back(object);
    return references;
}
} // namespace

// Leaves the repetition count alone: with two repetitions done, the next in-order event is
// compared with the third object of the new list.
void CBasicAchievement::SetEventObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects)
{
    m_EventObjects = ReferencesTo(objects);
}

void CBasicAchievement::SetContextObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects)
{
    m_ContextObjects = ReferencesTo(objects);
}

// ---- State machine ---------------------------------------------------------------------------------------

int32_t CBasicAchievement::InvalidTransition(int32_t from, int32_t to)
{
    TV_LOG_ERROR(0, "%s: Invalid transition from %s state to %s.", GetName().c_str(),
                 EAchievementState::ToString(from).c_str(), EAchievementState::ToString(to).c_str());
    // Clears the count along with the state, so that counting starts again from a known point. The
    // progress value is not changed here.
    OnProgressRestored();
    m_LastState = EAchievementState::Pending;
    return m_LastState;
}

int32_t CBasicAchievement::Notify(const std::shared_ptr<CAchievementContainer>& container,
                                  const SAchievementEvent& event)
{
    // Waiting, it is filed under its own kind alone; in any other state under every kind.
    const bool waiting = m_LastState == EAchievementState::Pending;
    const int32_t state = Advance(container, event);
    // Only entering or leaving Pending changes how the achievement is filed, so a step that stays
    // on the same side sends no notice.
    if ((m_LastState == EAchievementState::Pending) != waiting)
        NotifyCountedKindsChanged();
    return state;
}

int32_t CBasicAchievement::Advance(const std::shared_ptr<CAchievementContainer>& container,
                                   const SAchievementEvent& event)
{
    const int32_t result = Accept(container, event);
    const int32_t current = m_LastState;
    if (current == EAchievementState::Pending)
    {
        // From Pending, Accept may answer Accepted, Possible or Pending. A Rejected or Cancelled
        // has nothing under way to end and counts as an invalid transition.
        switch (result)
        {
        case EAchievementState::Accepted: m_LastState = DoHandleAcceptedState(container, event, true); break;
        case EAchievementState::Possible: m_LastState = DoHandlePossibleState(container, event); break;
        case EAchievementState::Pending: break;
        default: return InvalidTransition(current, result);
        }
        return m_LastState;
    }
    if (current == EAchievementState::Possible)
    {
        // Here "nothing happened" is spelled Possible. An Accept that answers Pending while an
        // instance is under way lands in the default case and costs the count.
        switch (result)
        {
        case EAchievementState::Accepted: m_LastState = DoHandleAcceptedState(container, event, false); break;
        case EAchievementState::Rejected: m_LastState = DoHandleRejectedState(container, event); break;
        case EAchievementState::Cancelled: m_LastState = DoHandleCancelledState(container, event); break;
        case EAchievementState::Possible: break;
        default: return InvalidTransition(current, result);
        }
        return m_LastState;
    }
    // Only Pending and Possible take events. One that arrives in another state, such as Completed,
    // clears the count and puts the achievement back to Pending.
    return InvalidTransition(current, result);
}

int32_t CBasicAchievement::DoHandlePossibleState(const std::shared_ptr<CAchievementContainer>& /*container*/,
                                                 const SAchievementEvent& event)
{
    // The start goes into the same window as the time of the accepted event, which
    // DoHandleAcceptedState pushes later.
    PushStartTime(event.Time);
    return EAchievementState::Possible;
}

int32_t CBasicAchievement::DoHandleRejectedState(const std::shared_ptr<CAchievementContainer>& /*container*/,
                                                 const SAchievementEvent& /*event*/)
{
    // The repetition count falls to 0 either way; the progress value follows it only under
    // Continuous.
    OnProgressRestored();
    if (m_Continuous)
        SetProgress(0.0f, true);
    return EAchievementState::Pending;
}

// A cancelled instance costs nothing: repetition count and progress stay as they were, and the
// next start opens a new attempt.
int32_t CBasicAchievement::DoHandleCancelledState(const std::shared_ptr<CAchievementContainer>& /*container*/,
                                                  const SAchievementEvent& /*event*/)
{
    return EAchievementState::Pending;
}

int32_t CBasicAchievement::Accept(const std::shared_ptr<CAchievementContainer>& container,
                                  const SAchievementEvent& event)
{
    if (m_Type != EAchievementEvent::Finish || m_Category != EAchievementCategory::Cutscene)
    {
        // Immediate events must match in type, attribute, category and object. A mismatch answers
        // Pending, so unrelated events do not disturb the count, even under Continuous.
        const bool matches = event.Event == m_Type && event.Attribute == m_Attribute &&
                             event.Category == m_Category && AcceptsObject(container, event.Subject);
        return matches ? EAchievementState::Accepted : EAchievementState::Pending;
    }
    // A cutscene counts from its start to its finish.
    if (m_LastState == EAchievementState::Pending)
    {
        const bool starts = event.Event == EAchievementEvent::Start &&
                            event.Category == EAchievementCategory::Cutscene && AcceptsObject(container, event.Subject);
        return starts ? EAchievementState::Possible : EAchievementState::Pending;
    }
    // Hands back a state that takes no events, which Advance then treats as an invalid transition.
    if (m_LastState != EAchievementState::Possible)
        return m_LastState;
    if (event.Event != EAchievementEvent::Finish)
        return EAchievementState::Possible;
    const int32_t judged = JudgeFinishAttribute(event.Attribute);
    // A disallowed skip is judged Rejected, but that verdict is passed on only under Continuous,
    // where it clears the count. Otherwise it becomes Cancelled: with two of three done, the
    // skipped cutscene is not counted and the two remain.
    if (judged != EAchievementState::Rejected)
        return judged;
    TV_LOG_DEBUG(0, "%s: Skips are not accepted.", GetName().c_str());
    return m_Continuous ? EAchievementState::Rejected : EAchievementState::Cancelled;
}

bool CBasicAchievement::AcceptsObject(const std::shared_ptr<CAchievementContainer>& container,
                                      const std::shared_ptr<CRttiClass>& object) const
{
    // Without a list, Strict refuses any event that carries an object. The object may be null when
    // CanContribute is asked here.
    if (m_ContextObjects.empty())
        return !(object && m_Strict) && CanContribute(object);
    if (m_Strict)
    {
        if (!container || container->GetContextStack().empty())
            return false;
        // Only the innermost context counts; a subject found further down the stack is not enough.
        // Entries are compared by pointer here, whereas the list below is compared by id, without
        // locking its references.
        const SAchievementContext& top = container->GetContextStack().back();
        if (!object || std::none_of(top.begin(), top.end(), [&object](const SAchievementContextEntry& entry)
                                    { return entry.Subject == object; }))
            return false;
    }
    if (!object)
        return false;
    const NILO_GUID& id = object->GetGuid();
    if (std::none_of(m_ContextObjects.begin(), m_ContextObjects.end(),
                     [&id](const reference_ptr<CHierarchyObject>& entry) { return entry.GetId() == id; }))
        return false;
    return CanContribute(object);
}

// Works with n, the count this event would bring, and stores it only after the order and both time
// limits have passed. Each early return therefore leaves the old count or has cleared it to 0.
int32_t CBasicAchievement::DoHandleAcceptedState(const std::shared_ptr<CAchievementContainer>& /*container*/,
                                                 const SAchievementEvent& event, bool fromPending)
{
    // Counted in 64 bits: a stored count at the top of the range must not wrap round.
    const int64_t n = static_cast<int64_t>(m_RepetitionCount) + 1;
    if (m_InOrder)
    {
        if (static_cast<int64_t>(m_EventObjects.size()) < n)
        {
            TV_LOG_ERROR(0,
                         "%s: Invalid achievement repetition count. List of event object is incomplete or "
                         "repetition count is too high.",
                         GetName().c_str());
            OnProgressRestored();
            return EAchievementState::Pending;
        }
        // The second repetition must come from the object at index 1. A wrong object clears the
        // count and is not tried as the start of a new run: with the order A, B, C, the events A,
        // A leave 0 done, not 1.
        if (m_EventObjects[static_cast<size_t>(n - 1)].lock() != event.Subject)
        {
            OnProgressRestored();
            TV_LOG_DEBUG(0, "%s: Progress was made not in order.", GetName().c_str());
            return EAchievementState::Pending;
        }
    }
    // Only an instance that went through Possible has a duration to check, and a limit of 0 or
    // less switches the check off. An unknown time is reported as -1, which is never above a
    // positive limit and so passes.
    if (!fromPending && m_Instance > 0.0f)
    {
        const float seconds = GetInstanceTime(event);
        if (seconds > m_Instance)
        {
            if (m_Continuous)
                OnProgressRestored();
            TV_LOG_DEBUG(0,
                         "%s: Instance time constrain failed. %.2f seconds recorded. Expected maximum %.2f "
                         "seconds.",
                         GetName().c_str(), static_cast<double>(seconds), static_cast<double>(m_Instance));
            return EAchievementState::Pending;
        }
    }
    // Pushed before the overall check, so that this event holds the newest slot and the oldest
    // slot is the one to measure from.
    PushStartTime(event.Time);
    // Checked on the last repetition only. For immediate events with Count 3 and Overall 10, times
    // 5, 9 and 18 span 13 seconds and fail. Without Continuous the count stays at 2 and the window
    // slides on: an event at 19 leaves 9, 18 and 19, which span exactly 10 and complete the
    // achievement.
    if (n == m_Count && m_Overall > 0.0f && event.Time - StartTimeAgo(m_Window - 1) > m_Overall)
    {
        // When no pushed start is too old, the first slot never pushed is: a start at 0.
        float recorded = event.Time;
        // Walks back from the newest start to the first one that is too old, which gives 13
        // seconds in that example. The result is used for the log only.
        for (size_t pushes = 0; pushes < m_StartTimes.size(); ++pushes)
        {
            const float start = StartTimeAgo(pushes);
            if (event.Time - start > m_Overall)
            {
                recorded = event.Time - start;
                break;
            }
        }
        if (m_Continuous)
        {
            OnProgressRestored();
            TV_LOG_DEBUG(0, "%s: Overall time constrain failed. %.2f seconds recorded. Expected maximum %.2f seconds.",
                         GetName().c_str(), static_cast<double>(recorded), static_cast<double>(m_Overall));
        }
        else
        {
            TV_LOG_DEBUG(0,
                         "%s: Overall time constrain failed. Waiting for subsequent events. %.2f seconds recorded. "
                         "Expected maximum %.2f seconds.",
                         GetName().c_str(), static_cast<double>(recorded), static_cast<double>(m_Overall));
        }
        return EAchievementState::Pending;
    }
    // From the top of the range n is 2147483648, one more than the field can hold, so the stored
    // count stays at the maximum.
    m_RepetitionCount = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
    // The test keeps a Count of 0 out of the division. With Count 3 the progress runs 0.33, 0.67,
    // 1.
    if (m_Count > 0)
        SetProgress(static_cast<float>(static_cast<double>(n) / static_cast<double>(m_Count)));
    if (event.Subject)
        RecordContribution(event.Subject);
    if (n == m_Count)
        return EAchievementState::Completed;
    TV_LOG_DEBUG(0, "%s: %d/%d repetitions are done.", GetName().c_str(), m_RepetitionCount, m_Count);
    return EAchievementState::Pending;
}

// ---- Times -----------------------------------------------------------------------------------------------

int32_t CBasicAchievement::GetWindowSize() const
{
    // At least 1, so that the ring has a slot to write to even when Count is 0 or negative, and at
    // most kMaxWindow however large Count is.
    return std::clamp(m_Count, 1, kMaxWindow);
}

// The vector has two forms. In the field's form the newest time is first and unused slots at the
// end are 0; as a ring, m_Newest marks the newest time and the vector may still be shorter than
// m_Window. Each push leaves the ring form behind.
void CBasicAchievement::PushStartTime(float time)
{
    const size_t size = static_cast<size_t>(GetWindowSize());
    // A vector written behind the ring's back (through its field, without a property change) is taken as the
    // field's form.
    if (m_Ring && (m_StartTimes.size() > m_Window || (!m_StartTimes.empty() && m_Newest >= m_StartTimes.size())))
        m_Ring = false;
    if (!m_Ring)
    {
        // A window of another size starts again from zeros, as it always has; one of this size goes on.
        if (m_StartTimes.size() == size)
            std::reverse(m_StartTimes.begin(), m_StartTimes.end());
        else
            m_StartTimes.clear();
        m_Newest = m_StartTimes.empty() ? 0 : m_StartTimes.size() - 1;
        m_Window = size;
        m_Ring = true;
    }
    else if (m_Window != size)
    {
        // Count has changed since the last push, so the old times are dropped. m_Newest needs no
        // reset, as the push into the emptied vector sets it.
        m_StartTimes.clear();
        m_Window = size;
    }
    // While the ring fills, times are appended and the newest is at the end.
    if (m_StartTimes.size() < m_Window)
    {
        m_StartTimes.push_back(time);
        m_Newest = m_StartTimes.size() - 1;
        return;
    }
    // Once full, the step after the newest slot, back to 0 from the end, reaches the oldest time
    // and overwrites it. With window 3, the times 0, 5, 9 and then 18 become 18, 5, 9.
    m_Newest = m_Newest + 1 == m_Window ? 0 : m_Newest + 1;
    m_StartTimes[m_Newest] = time;
}

// Does nothing to a vector already in the field's form, so repeated calls are harmless. A ring
// whose size or index no longer fits is taken as that form unchanged.
void CBasicAchievement::PutWindowInOrder()
{
    if (!m_Ring || m_StartTimes.size() > m_Window || (!m_StartTimes.empty() && m_Newest >= m_StartTimes.size()))
    {
        m_Ring = false;
        return;
    }
    // Oldest to newest with the newest last, then turned round.
    if (m_StartTimes.size() == m_Window)
        std::rotate(m_StartTimes.begin(), m_StartTimes.begin() + static_cast<std::ptrdiff_t>(m_Newest + 1),
                    m_StartTimes.end());
    std::reverse(m_StartTimes.begin(), m_StartTimes.end());
    // Pads behind the oldest time, so that slots never pushed read as starts at 0: one push of 5
    // in a window of 3 gives 5, 0, 0.
    m_StartTimes.resize(m_Window, 0.0f);
    m_Newest = 0;
    m_Ring = false;
}

// Returns the member itself. The next PushStartTime turns it back into a ring, so a caller that
// keeps the times longer needs a copy.
const std::vector<float>& CBasicAchievement::GetStartTimes()
{
    PutWindowInOrder();
    return m_StartTimes;
}

void CBasicAchievement::PrepareRecord()
{
    // Ordered before the base class prepares its record, because OnLoad takes the saved vector to
    // be newest first.
    PutWindowInOrder();
    CAchievement::PrepareRecord();
}

bool CBasicAchievement::SaveLegacy(IStreamWriter& writer, uint32_t& count)
{
    PutWindowInOrder();
    return CAchievement::SaveLegacy(writer, count);
}

// Gives the play time in seconds, from the subject if it has one and otherwise from the source, or
// -1 when neither does.
float CBasicAchievement::GetInstanceTime(const SAchievementEvent& event) const
{
    for (const std::shared_ptr<CRttiClass>& candidate : {event.Subject, event.Source})
    {
        if (!DynamicCast<CHierarchyObject>(candidate))
            continue;
        int64_t milliseconds = 0;
        bool known = false;
        if (event.Category == EAchievementCategory::HiddenObject)
        {
            if (std::shared_ptr<CHOInstance> scene = DynamicCast<CHOInstance>(candidate))
            {
                milliseconds = scene->GetPlayTime();
                known = true;
            }
        }
        else if (event.Category == EAchievementCategory::Minigame)
        {
            if (std::shared_ptr<CHoMinigameBase> board = DynamicCast<CHoMinigameBase>(candidate))
            {
                milliseconds = board->GetPlayTime();
                known = true;
            }
            else if (std::shared_ptr<CBaseMinigame> minigame = DynamicCast<CBaseMinigame>(candidate))
            {
                milliseconds = minigame->GetPlayTime();
                known = true;
            }
        }
        // The first candidate with a play time decides, even if that time is negative, which is
        // reported as unknown. 2500 milliseconds give 2.5.
        if (known)
            return milliseconds < 0 ? -1.0f : static_cast<float>(static_cast<double>(milliseconds) * 0.001);
    }
    return -1.0f;
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CBasicAchievement::Activate()
{
    CAchievement::Activate();
    // Enters 0 as a start ahead of the first event. The repetition count is left as it is.
    PushStartTime(0.0f);
}

// The older times may stay in the window: completing again takes Count newly accepted events, and
// their own pushes have filled the window by then.
void CBasicAchievement::OnProgressRestored()
{
    m_RepetitionCount = 0;
    PushStartTime(0.0f);
}

void CBasicAchievement::OnLoad()
{
    // A damaged or hand-edited file may hold a state or count no play gives; the evaluation starts from a
    // state it knows instead.
    if (!IsKnownState(m_LastState))
        m_LastState = EAchievementState::Pending;
    // A negative count would pass the list-size test of in-order counting and then index the event
    // objects far outside the list: -5 gives n = -4 and index -5.
    m_RepetitionCount = std::max(m_RepetitionCount, 0);
    // A loaded window is in its saved form.
    m_Ring = false;
    // Called last, so that the base class already sees the repaired state and count.
    CAchievement::OnLoad();
}

void CBasicAchievement::OnPropertyChange(const CClassField* field)
{
    // A window set through its field is in the field's form.
    if (field != nullptr && field->GetName() == "Start Time Vector")
        m_Ring = false;
    if (field != nullptr && field->GetName() == "Count" && field->GetGroupPath() == "Repetition")
    {
        if (m_Count <= 0)
        {
            // Corrected before the field is announced, so that a notification leading back here
            // finds 1 and does not correct it again.
            m_Count = 1;
            TV_LOG_ERROR(0, "%s: Repetition count must be positive number.", GetName().c_str());
            PushStartTime(0.0f);
            NotifyFieldChanged(field);
        }
        // Any change of Count, a valid one included, starts the repetitions again from 0. The push
        // inside also brings the window to its new size.
        OnProgressRestored();
    }
    CAchievement::OnPropertyChange(field);
}
} // namespace Tovra
