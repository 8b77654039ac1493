#pragma once
// The data-configured achievement: content chooses the event it waits for (type, attribute, category),
// which objects may make it, how often, in which order and within what times. Each event is classified
// by Accept for the current state; Notify then runs a small state machine kept in "Last State" (Pending
// waits, Possible watches a started instance, Completed ends), counts repetitions and moves the progress.
// The finish achievements replace only Accept.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Achievements/CAchievement.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"

namespace Tovra
{
class CAchievementContainer;
struct SAchievementEvent;
struct SFieldHandle;

class CBasicAchievement : public CAchievement
{
    TV_RTTI_CLASS(CBasicAchievement, CAchievement)

public:
    // The most start times the window keeps, whatever a stored "Count" asks for.
    static constexpr int32_t kMaxWindow = 65536;

    CBasicAchievement() { m_IsBasic = true; }

    int32_t Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override;
    // By this class's Accept: a waiting achievement moves on its own event kind only, a cutscene's on the
    // cutscene's start and finish. The finish kinds, which watch their contexts, take every kind.
    bool MayCount(const SAchievementEvent& event) const final;
    // The one event kind and category MayCount may let through now, or none when others may reach the
    // achievement: the container files it under them. Kept beside MayCount, whose rule it follows.
    std::optional<std::pair<int32_t, int32_t>> GetCountedEvent() const;
    void Activate() override;
    void OnProgressRestored() override;
    void OnPropertyChange(const CClassField* field) override;
    void OnLoad() override;
    // The start times are saved in the window's order, newest first, whatever slot the ring has reached.
    // The document's save and a copy without a document put them in order here too: with no document form
    // of its own, what holds an achievement (an item's look) is copied without a document.
    void PrepareRecord() override;
    bool SaveLegacy(IStreamWriter& writer, uint32_t& count) override;

    int32_t GetState() const { return m_LastState; }
    // Classifies one event for the current state; never changes "Last State".
    virtual int32_t Accept(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event);
    int32_t DoHandleAcceptedState(const std::shared_ptr<CAchievementContainer>& container,
                                  const SAchievementEvent& event, bool fromPending);
    int32_t DoHandlePossibleState(const std::shared_ptr<CAchievementContainer>& container,
                                  const SAchievementEvent& event);
    int32_t DoHandleRejectedState(const std::shared_ptr<CAchievementContainer>& container,
                                  const SAchievementEvent& event);
    int32_t DoHandleCancelledState(const std::shared_ptr<CAchievementContainer>& container,
                                   const SAchievementEvent& event);
    // Whether the event's object may count: the context list, "Strict" and "Unique".
    bool AcceptsObject(const std::shared_ptr<CAchievementContainer>& container,
                       const std::shared_ptr<CRttiClass>& object) const;
    // Seconds of play of the hidden-object scene or minigame behind the event; -1 when none tells.
    float GetInstanceTime(const SAchievementEvent& event) const;
    void PushStartTime(float time);

    int32_t GetRepetitionCount() const { return m_RepetitionCount; }
    // The window newest first, as it is saved.
    const std::vector<float>& GetStartTimes();
    // How many times the window holds, without putting it in order.
    size_t GetStartTimeCount() const { return m_Ring ? m_Window : m_StartTimes.size(); }
    int32_t GetCount() const { return m_Count; }
    void SetCount(int32_t count) { m_Count = count; }
    // The "Objects" lists of the groups "Event" (the order of "In Order") and "Context".
    void SetEventObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects);
    void SetContextObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects);

protected:
    // The finish kinds, which watch their contexts' enters and leaves, take every event.
    bool m_CountsEveryEvent = false;
    // The handles the finish kinds use to report their corrections of these fields.
    static const SFieldHandle& TypeField();
    static const SFieldHandle& AttributeField();
    static const SFieldHandle& CategoryField();
    // The finish kinds keep "Type" at Finish, "Attribute" at None and "Category" at their own, reporting
    // each correction of an edit as an error.
    void KeepFinishFields(const CClassField* field, int32_t category);
    // A finish judged by its attribute: Accepted for a plain one (or a skip with "Allow Skip"), Cancelled for
    // a cancel, Rejected for any other (a refused skip), which each rule logs and turns into its own state.
    int32_t JudgeFinishAttribute(int32_t attribute) const;
    // False for a hidden-object board whose scene has already seen some play.
    static bool IsNewInstance(const std::shared_ptr<CRttiClass>& object);
    // The number of contexts open in the container.
    static int32_t GetDepth(const std::shared_ptr<CAchievementContainer>& container);

    int32_t m_Type = 0;
    int32_t m_Attribute = 0;
    int32_t m_Category = 0;
    bool m_Strict = false;
    bool m_Continuous = false;
    bool m_AllowSkip = true;

private:
    // The state machine behind Notify.
    int32_t Advance(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event);
    // "Count" as the window sees it: at least 1, at most kMaxWindow.
    int32_t GetWindowSize() const;
    int32_t InvalidTransition(int32_t from, int32_t to);
    // The start time pushed this many pushes ago (0 the newest) of the ring; a slot never pushed reads 0.
    float StartTimeAgo(size_t pushes) const
    {
        const size_t held = m_StartTimes.size();
        return pushes < held ? m_StartTimes[(m_Newest + held - pushes) % held] : 0.0f;
    }
    // Turns the ring back into the window's order, newest in the first slot and every slot there: the form the
    // saved field holds.
    void PutWindowInOrder();

    std::vector<reference_ptr<CHierarchyObject>> m_EventObjects;
    std::vector<reference_ptr<CHierarchyObject>> m_ContextObjects;
    int32_t m_Count = 1;
    bool m_InOrder = false;
    float m_Overall = 0.0f;
    float m_Instance = 0.0f;
    int32_t m_LastState = 3;
    int32_t m_RepetitionCount = 0;
    // Either the saved field's form (newest first, as loaded or set, and before every save) or, once a time
    // is pushed, a ring of m_Window slots oldest to newest, m_Newest the newest: a push appends until the ring
    // is full and then overwrites the oldest slot. The slots not yet pushed read as 0 and take no memory. A
    // window of up to 65536 times filled with zeros when sized and shifted whole on every push cost more than
    // all the rest of an event.
    std::vector<float> m_StartTimes;
    size_t m_Newest = 0;
    size_t m_Window = 0;
    bool m_Ring = false;
};

inline bool CBasicAchievement::MayCount(const SAchievementEvent& event) const
{
    if (m_CountsEveryEvent)
        return true;
    if (m_Type == EAchievementEvent::Finish && m_Category == EAchievementCategory::Cutscene)
    {
        if (m_LastState == EAchievementState::Pending || m_LastState == EAchievementState::Possible)
            return event.Event == EAchievementEvent::Start || event.Event == EAchievementEvent::Finish;
        return true;
    }
    // In any other state (one a save brought back) every event ends in the invalid transition Notify mends.
    if (m_LastState != EAchievementState::Pending)
        return true;
    if (event.Event != m_Type)
        return false;
    // Of its own kind but another category or attribute, Accept leaves it waiting without asking for the
    // object: only a state reported otherwise is still to be brought back to Pending.
    return (event.Attribute == m_Attribute && event.Category == m_Category) ||
           GetReportedState() != EAchievementState::Pending;
}

inline std::optional<std::pair<int32_t, int32_t>> CBasicAchievement::GetCountedEvent() const
{
    // A cutscene's takes two kinds, one in any state but Pending every kind, and one whose reported state is
    // not Pending its own kind in every category, as MayCount says.
    if (m_CountsEveryEvent || m_LastState != EAchievementState::Pending ||
        GetReportedState() != EAchievementState::Pending ||
        (m_Type == EAchievementEvent::Finish && m_Category == EAchievementCategory::Cutscene))
        return std::nullopt;
    return std::make_pair(m_Type, m_Category);
}
} // namespace Tovra
