/*
 * Judges game events against one attempt at a minigame, from an accepted Start to the matching
 * Finish, and answers with the state the achievement should take. The order of the tests in the
 * base Accept decides the outcome: leaving and retrying come first, then finishing, then the
 * strict depth filter, and only then wrong moves and hints. The hidden-object kind adds no state
 * machine of its own; it lets the base judge the event and takes back a Start on a scene that is
 * not new.
 */
#include "core/Source/GameObjects/Achievements/CFinishMiniGameAchievement.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CFinishMiniGameAchievement, 0)
TV_RTTI_IMPLEMENT(CFinishHOMiniGameAchievement, 0)

bool CFinishMiniGameAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Condition", "Allow Hints", &CFinishMiniGameAchievement::m_AllowHints));
    type->AddField(CreateField("Condition", "Allow Wrong Moves", &CFinishMiniGameAchievement::m_AllowWrongMoves));
    type->AddField(CreateField("Condition", "Allow Retry", &CFinishMiniGameAchievement::m_AllowRetry));
    type->AddField(CreateField("State", "Context Depth", &CFinishMiniGameAchievement::m_ContextDepth)) |
        FieldFlags(0x1);
    return true;
}

CFinishMiniGameAchievement::CFinishMiniGameAchievement()
{
    m_Type = EAchievementEvent::Finish;
    // OnPropertyChange hands the same category to KeepFinishFields, so change the two together.
    m_Category = EAchievementCategory::Minigame;
    m_CountsEveryEvent = true;
}

int32_t CFinishMiniGameAchievement::Accept(const std::shared_ptr<CAchievementContainer>& container,
                                           const SAchievementEvent& event)
{
    const int32_t depth = GetDepth(container);
    const char* const name = GetName().c_str();
    if (GetState() == EAchievementState::Pending)
    {
        if (event.Event != EAchievementEvent::Start || event.Category != EAchievementCategory::Minigame ||
            !AcceptsObject(container, event.Subject))
            return EAchievementState::Pending;
        // Leave, Finish and the strict filter compare against this depth, so it is stored at the
        // moment the attempt begins.
        m_ContextDepth = depth;
        return EAchievementState::Possible;
    }
    if (GetState() != EAchievementState::Possible)
        return EAchievementState::Rejected;
    // An attempt begun at depth 1 is lost by leaving an accepted object at depth 1 or 0, but not
    // by a Leave at depth 2, which comes from something opened inside it.
    if (event.Event == EAchievementEvent::Leave && depth <= m_ContextDepth && AcceptsObject(container, event.Subject))
    {
        TV_LOG_DEBUG(0, "%s: Context lost.", name);
        return EAchievementState::Cancelled;
    }
    // A Retry is judged before any depth test, so it counts at whatever depth it arrives, strict
    // mode included. When retries are allowed the attempt goes on with its stored depth.
    if (event.Event == EAchievementEvent::Retry)
    {
        if (m_AllowRetry)
            return EAchievementState::Possible;
        if (m_Continuous)
        {
            TV_LOG_DEBUG(0, "%s: Retries are not accepted. Rejecting...", name);
            return EAchievementState::Rejected;
        }
        TV_LOG_DEBUG(0, "%s: Retries are not accepted. Cancelling...", name);
        return EAchievementState::Cancelled;
    }
    if (event.Event == EAchievementEvent::Finish && depth == m_ContextDepth && AcceptsObject(container, event.Subject))
    {
        const int32_t judged = JudgeFinishAttribute(event.Attribute);
        if (judged != EAchievementState::Rejected)
            return judged;
        // Only a Rejected verdict gets here. A continuous achievement passes it on, and any other
        // turns it into a cancel.
        if (m_Continuous)
        {
            TV_LOG_DEBUG(0, "%s: Skips are not accepted. Rejecting...", name);
            return EAchievementState::Rejected;
        }
        TV_LOG_DEBUG(0, "%s: Skips are not accepted. Cancelling...", name);
        return EAchievementState::Cancelled;
    }
    // In strict mode wrong moves and hints from another depth have no effect on the attempt.
    // Without strict mode they are judged wherever they happen.
    if (depth != m_ContextDepth && m_Strict)
        return EAchievementState::Possible;
    if (!m_AllowWrongMoves && event.Category == EAchievementCategory::Action &&
        event.Event == EAchievementEvent::Move && event.Attribute == EAchievementEventAttribute::Wrong)
    {
        // A wrong move rejects whether or not the achievement is continuous, while a forbidden
        // hint below cancels.
        TV_LOG_DEBUG(0, "%s: Wrong moves are not accepted.", name);
        return EAchievementState::Rejected;
    }
    if (!m_AllowHints && event.Category == EAchievementCategory::Hint)
    {
        TV_LOG_DEBUG(0, "%s: Hints are not accepted.", name);
        return EAchievementState::Cancelled;
    }
    return EAchievementState::Possible;
}

void CFinishMiniGameAchievement::OnPropertyChange(const CClassField* field)
{
    KeepFinishFields(field, EAchievementCategory::Minigame);
    CBasicAchievement::OnPropertyChange(field);
}

bool CFinishHOMiniGameAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Condition", "Allow Continue", &CFinishHOMiniGameAchievement::m_AllowContinue)) |
        FieldDescription("If not checked, only new instances will be accepted.");
    return true;
}

int32_t CFinishHOMiniGameAchievement::Accept(const std::shared_ptr<CAchievementContainer>& container,
                                             const SAchievementEvent& event)
{
    // The state is read before the base runs, because a Possible result means a fresh Start only
    // if the achievement was Pending until now; during an attempt the same result just means
    // "carry on".
    const bool started = GetState() == EAchievementState::Pending;
    const int32_t result = CFinishMiniGameAchievement::Accept(container, event);
    // Answering Pending undoes the start. The base has already stored the depth by then, which
    // does no harm, since the next accepted Start writes it again before it is compared.
    if (!m_AllowContinue && started && result == EAchievementState::Possible && !IsNewInstance(event.Subject))
    {
        TV_LOG_DEBUG(0, "%s: Only new HO instances are accepted.", GetName().c_str());
        return EAchievementState::Pending;
    }
    return result;
}
} // namespace Tovra
