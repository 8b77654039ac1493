/*
 * Counts collections in two steps. Collect only reports an event with the achievement as its
 * source; the count, the progress and the state move later, when Notify receives that event. The
 * state goes from Pending through Possible to Completed, and a restore of the progress sets it
 * back to Pending with no repetitions.
 */
#include "core/Source/GameObjects/Achievements/CEventAchievement.h"

#include <algorithm>
#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyProject.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CEventAchievement, 0)

bool CEventAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Repetition", "Count", &CEventAchievement::m_Count));
    type->AddField(CreateField("State", "Repetition Count", &CEventAchievement::m_RepetitionCount)) |
        FieldFlags(0x1);
    type->AddField(CreateField("State", "Last State", &CEventAchievement::m_LastState)) | FieldFlags(0x1);
    type->AddField(CreateField("Description", "Present On Completion", &CEventAchievement::m_PresentOnCompletion)) |
        FieldDescription("Used by event achievement, if not set then information about finishing achievement will "
                         "not be.");
    return true;
}

void CEventAchievement::Collect(const std::shared_ptr<CRttiClass>& object)
{
    if (IsCompleted() || !CanContribute(object))
        return;
    // The play time is scaled by a thousandth, so 90500 becomes 90.5 seconds. Without a project or
    // a current game content the event carries 0.
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    const float seconds = project && project->GetCurrentGameContent()
                              ? static_cast<float>(project->GetContentPlayTime()) * 0.001f
                              : 0.0f;
    ReportAchievementEvent(GetSelf(), EAchievementEvent::Collect, EAchievementCategory::Achievement, object,
                           seconds);
}

// Takes only collections reported for this very achievement; any other event gets the current
// state back. With "Count" 3, the first collection gives Possible and a progress of about 0.33,
// and the third gives 1.0 and Completed.
int32_t CEventAchievement::Notify(const std::shared_ptr<CAchievementContainer>& /*container*/,
                                  const SAchievementEvent& event)
{
    if (event.Event != EAchievementEvent::Collect || event.Category != EAchievementCategory::Achievement ||
        event.Source.get() != this)
        return m_LastState;
    // The first collection both starts the achievement and counts, so it falls through to the
    // counting below.
    if (m_LastState == EAchievementState::Pending)
        m_LastState = EAchievementState::Possible;
    // Collections may be reported before the completing one is counted; those arriving after it
    // end here and leave count and progress unchanged.
    if (m_LastState != EAchievementState::Possible)
        return m_LastState;
    // Stops at the largest value, as a signed overflow would be undefined.
    if (m_RepetitionCount < std::numeric_limits<int32_t>::max())
        ++m_RepetitionCount;
    // A zero "Count" gives no progress instead of a division by zero, and it never completes
    // below. The division runs in double because a float can't hold every large count exactly.
    SetProgress(m_Count == 0 ? 0.0f
                             : static_cast<float>(static_cast<double>(m_RepetitionCount) / static_cast<double>(m_Count)));
    if (event.Subject)
        RecordContribution(event.Subject);
    TV_LOG_DEBUG(0, "%s: %d/%d repetitions are done.", GetName().c_str(), m_RepetitionCount, m_Count);
    // At or past "Count": a saved count may already stand beyond it.
    if (m_Count > 0 && m_RepetitionCount >= m_Count)
        m_LastState = EAchievementState::Completed;
    return m_LastState;
}

void CEventAchievement::OnProgressRestored()
{
    m_RepetitionCount = 0;
    m_LastState = EAchievementState::Pending;
}

void CEventAchievement::OnLoad()
{
    // Mended before the base class loads. A count of -2 would demand two extra collections, and a
    // state outside the three known ones would make Notify turn away every event.
    m_RepetitionCount = std::max(m_RepetitionCount, 0);
    if (m_LastState != EAchievementState::Possible && m_LastState != EAchievementState::Pending &&
        m_LastState != EAchievementState::Completed)
        m_LastState = EAchievementState::Pending;
    CAchievement::OnLoad();
}
} // namespace Tovra
