/*
 * Judges a whole playthrough from two sources. The profile monitor tells when a game content
 * starts and ends, and the event queue brings difficulty changes and the game's Finish event. The
 * end reported by the monitor leaves a verdict in m_PendingResult, which Notify hands out at the
 * next Finish event, so the verdict has to be stored before that event arrives. Activate and
 * Destroy frame the time in which the monitor is registered.
 */
#include "core/Source/GameObjects/Achievements/CFinishGameAchievement.h"

#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/Profile/CProfile.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/Profile/IProfileMonitor.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
// The achievement's listener of game starts and ends; the achievement owns it and outlives its
// registration with the profile manager.
class FinishGameAchievementProfileMonitor final : public CProfileMonitorBase
{
public:
    explicit FinishGameAchievementProfileMonitor(CFinishGameAchievement* achievement) : m_Achievement(achievement) {}

    void OnGameStarted(const std::shared_ptr<IProfile>& /*profile*/, int32_t content) override
    {
        m_Achievement->NotifyGameStarted(content);
    }
    void OnGameStartedCleared(const std::shared_ptr<IProfile>& /*profile*/, int32_t content) override
    {
        m_Achievement->NotifyGameFinished(content);
    }

private:
    // A plain pointer, because the achievement holds the monitor by shared pointer and an owning
    // pointer back would keep both alive for good.
    CFinishGameAchievement* m_Achievement;
};

TV_RTTI_IMPLEMENT(CFinishGameAchievement, 0)

bool CFinishGameAchievement::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Game Mode", &CFinishGameAchievement::m_GameMode)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Content Type", &CFinishGameAchievement::m_ContentType)) | FieldFlags(0x40);
    type->AddField(CreateField("", "Game Content Type", &CFinishGameAchievement::m_GameContentType)) |
        FieldFlags(0x1);
    type->AddField(CreateField("", "Difficulty Change Count", &CFinishGameAchievement::m_DifficultyChangeCount)) |
        FieldFlags(0x1);
    return true;
}

CFinishGameAchievement::CFinishGameAchievement()
    : m_Monitor(std::make_shared<FinishGameAchievementProfileMonitor>(this))
{
}

CFinishGameAchievement::~CFinishGameAchievement() = default;

// Maps a profile difficulty to the scale of "Game Mode": 0 and below give 1, 1 gives 2, and 2 and
// above give 3. No difficulty maps to 0, which "Game Mode" uses to accept them all.
int32_t CFinishGameAchievement::GetDifficultyClass(int32_t difficulty)
{
    if (difficulty <= 0)
        return 1;
    return difficulty == 1 ? 2 : 3;
}

// Records the playthrough to watch. While one is recorded, another start is ignored and doesn't
// reset its difficulty changes. A "Content Type" other than None admits only that content.
void CFinishGameAchievement::NotifyGameStarted(int32_t content)
{
    if (m_GameContentType != EGameContentType::None || (m_ContentType != EGameContentType::None && m_ContentType != content))
        return;
    m_GameContentType = content;
    m_DifficultyChangeCount = 0;
}

// An end counts only for the content recorded at the start. Clearing the record, whatever the
// verdict, lets the next start be taken.
void CFinishGameAchievement::NotifyGameFinished(int32_t content)
{
    if (content != m_GameContentType)
        return;
    m_GameContentType = EGameContentType::None;
    // Changes matter only when a particular difficulty is asked for; with "Game Mode" 0 a
    // playthrough with changes can still complete.
    if (m_DifficultyChangeCount > 0 && m_GameMode != 0)
    {
        TV_LOG_DEBUG(0, "%s: Difficulty was changed during gameplay. Rejecting achievement...", GetName().c_str());
        m_PendingResult = EAchievementState::Pending;
        return;
    }
    std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance();
    std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    // Without a player the game counts as played at the middle difficulty.
    const int32_t difficultyClass = profile ? GetDifficultyClass(profile->GetDifficulty()) : 2;
    // With "Game Mode" 3, a profile difficulty of 2 gives class 3 and completes, while a
    // difficulty of 1 gives class 2 and does not.
    if (m_GameMode == 0 || m_GameMode == difficultyClass)
        m_PendingResult = EAchievementState::Completed;
}

int32_t CFinishGameAchievement::Notify(const std::shared_ptr<CAchievementContainer>& /*container*/,
                                       const SAchievementEvent& event)
{
    if (event.Event == EAchievementEvent::Finish && event.Category == EAchievementCategory::Game)
    {
        // Taken and reset in one go, so a verdict answers a single Finish event and can't complete
        // the achievement again at a later one.
        const int32_t result = m_PendingResult;
        m_PendingResult = EAchievementState::Pending;
        if (result == EAchievementState::Completed)
            SetProgress(1.0f);
        return result;
    }
    // Counts up to the largest value and stays there, so the count can't wrap round and pass for
    // an unchanged difficulty.
    if (event.Event == EAchievementEvent::Change && event.Category == EAchievementCategory::Difficulty &&
        m_DifficultyChangeCount < std::numeric_limits<int32_t>::max())
        ++m_DifficultyChangeCount;
    return EAchievementState::Pending;
}

void CFinishGameAchievement::Activate()
{
    CAchievement::Activate();
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
    {
        // Activation may come twice (creation and load); the listener is registered once.
        profiles->RemoveProfileMonitor(m_Monitor);
        profiles->AddProfileMonitor(m_Monitor);
    }
}

// The monitor is taken out before the base class is destroyed, since it calls back through a plain
// pointer to this achievement.
void CFinishGameAchievement::Destroy()
{
    if (std::shared_ptr<CProfileManager> profiles = CProfileManager::GetInstance())
        profiles->RemoveProfileMonitor(m_Monitor);
    CAchievement::Destroy();
}

void CFinishGameAchievement::OnProgressRestored()
{
    // Forgets the recorded playthrough, so its end no longer matches and a new start can be
    // recorded.
    m_GameContentType = EGameContentType::None;
}
} // namespace Tovra
