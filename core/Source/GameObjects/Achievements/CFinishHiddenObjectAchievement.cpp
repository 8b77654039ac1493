/*
 * Judges game events against one attempt at a hidden-object scene and answers with the state the
 * achievement should take. Accept works as a small state machine: while Pending it waits for a
 * Start it can take, and while Possible it watches for leaving, finishing, wrong moves and hints.
 * The depth stored at the Start ties later events to that attempt, and the mistake count runs
 * beside it. Reject clears both values, while a cancelling answer leaves them as they are.
 */
#include "core/Source/GameObjects/Achievements/CFinishHiddenObjectAchievement.h"

#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFinishHiddenObjectAchievement, 0)

bool CFinishHiddenObjectAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Condition", "Allowed Mistakes", &CFinishHiddenObjectAchievement::m_AllowedMistakes)) |
        FieldDescription("Set to non-negative number, to limit number of allowed mistakes, or to -1 to ignore them.");
    type->AddField(CreateField("Condition", "Allow Hints", &CFinishHiddenObjectAchievement::m_AllowHints)) |
        FieldDescription("If checked, achievement will accept hints.");
    type->AddField(CreateField("Condition", "Allow Continue", &CFinishHiddenObjectAchievement::m_AllowContinue)) |
        FieldDescription("If not checked, only new instances will be accepted.");
    type->AddField(CreateField("State", "Mistake Count", &CFinishHiddenObjectAchievement::m_MistakeCount)) |
        FieldFlags(0x1);
    type->AddField(CreateField("State", "Context Depth", &CFinishHiddenObjectAchievement::m_ContextDepth)) |
        FieldFlags(0x1);
    return true;
}

CFinishHiddenObjectAchievement::CFinishHiddenObjectAchievement()
{
    m_Type = EAchievementEvent::Finish;
    // OnPropertyChange hands the same category to KeepFinishFields, so change the two together.
    m_Category = EAchievementCategory::HiddenObject;
    m_CountsEveryEvent = true;
}

int32_t CFinishHiddenObjectAchievement::Reject()
{
    m_MistakeCount = 0;
    m_ContextDepth = 0;
    return EAchievementState::Rejected;
}

int32_t CFinishHiddenObjectAchievement::Accept(const std::shared_ptr<CAchievementContainer>& container,
                                               const SAchievementEvent& event)
{
    const int32_t depth = GetDepth(container);
    const char* const name = GetName().c_str();
    if (GetState() == EAchievementState::Pending)
    {
        if (event.Event != EAchievementEvent::Start || event.Category != EAchievementCategory::HiddenObject ||
            !AcceptsObject(container, event.Subject))
            return EAchievementState::Pending;
        // A scene that is not new leaves the achievement Pending instead of rejecting it, so a
        // later Start on a fresh scene can still begin an attempt.
        if (!IsNewInstance(event.Subject))
        {
            TV_LOG_DEBUG(0, "%s: Only new HO instances are accepted.", name);
            return EAchievementState::Pending;
        }
        m_ContextDepth = depth;
        return EAchievementState::Possible;
    }
    if (GetState() != EAchievementState::Possible)
        return Reject();
    // With a Start at depth 2, leaving an accepted object at depth 2 or 1 ends the attempt; a
    // Leave at depth 3 lies inside it and goes on to the tests below.
    if (event.Event == EAchievementEvent::Leave && depth <= m_ContextDepth && AcceptsObject(container, event.Subject))
    {
        TV_LOG_DEBUG(0, "%s: Context lost.", name);
        return EAchievementState::Cancelled;
    }
    if (event.Event == EAchievementEvent::Finish && event.Category == EAchievementCategory::HiddenObject &&
        depth == m_ContextDepth && AcceptsObject(container, event.Subject))
    {
        const int32_t judged = JudgeFinishAttribute(event.Attribute);
        // Any verdict but Rejected is the answer as it stands. A Rejected one becomes a full reset
        // for a continuous achievement and a plain cancel otherwise.
        if (judged != EAchievementState::Rejected)
            return judged;
        TV_LOG_DEBUG(0, "%s: Skips are not accepted.", name);
        return m_Continuous ? Reject() : EAchievementState::Cancelled;
    }
    // Strict mode passes over wrong moves and hints from other depths. This has to follow the
    // Leave test, which must still see events from shallower depths.
    if (depth != m_ContextDepth && m_Strict)
        return EAchievementState::Possible;
    if (m_AllowedMistakes >= 0 && event.Category == EAchievementCategory::Action &&
        event.Event == EAchievementEvent::Move && event.Attribute == EAchievementEventAttribute::Wrong)
    {
        // With a limit of 2 the third wrong move makes the count 3 and rejects; a limit of 0
        // rejects the first, and -1 skips this block, so nothing is counted. The cap keeps the
        // signed count from overflowing.
        if (m_MistakeCount < std::numeric_limits<int32_t>::max())
            ++m_MistakeCount;
        if (m_MistakeCount > m_AllowedMistakes)
        {
            TV_LOG_DEBUG(0, "%s: Wrong moves are not accepted.", name);
            return Reject();
        }
    }
    if (!m_AllowHints && event.Category == EAchievementCategory::Hint)
    {
        if (m_Continuous)
        {
            TV_LOG_DEBUG(0, "%s: Hints are not accepted. Rejecting...", name);
            return Reject();
        }
        TV_LOG_DEBUG(0, "%s: Hints are not accepted. Cancelling...", name);
        return EAchievementState::Cancelled;
    }
    return EAchievementState::Possible;
}

void CFinishHiddenObjectAchievement::OnProgressRestored()
{
    CBasicAchievement::OnProgressRestored();
    // The count goes back to zero after a restore, whatever was stored, while the context depth is
    // left alone here.
    m_MistakeCount = 0;
}

void CFinishHiddenObjectAchievement::OnPropertyChange(const CClassField* field)
{
    KeepFinishFields(field, EAchievementCategory::HiddenObject);
    CBasicAchievement::OnPropertyChange(field);
}
} // namespace Tovra
