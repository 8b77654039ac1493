#pragma once
// Completes when the player finishes a whole game of a content, optionally only at a difficulty and only
// when the difficulty was never changed meanwhile. The profile manager tells it when a game starts and
// ends, through a listener it owns; the Game/Finish event that follows the end reads the result out.

#include <cstdint>
#include <memory>

#include "core/Source/GameObjects/Achievements/CAchievement.h"

namespace Tovra
{
class FinishGameAchievementProfileMonitor;

class CFinishGameAchievement : public CAchievement
{
    TV_RTTI_CLASS(CFinishGameAchievement, CAchievement)

public:
    CFinishGameAchievement();
    ~CFinishGameAchievement() override;

    int32_t Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override;
    void Activate() override;
    void Destroy() override;
    void OnProgressRestored() override;

    void NotifyGameStarted(int32_t content);
    void NotifyGameFinished(int32_t content);
    // The difficulty class of a profile difficulty: 0 is 1, 1 is 2, 2 and above are 3.
    static int32_t GetDifficultyClass(int32_t difficulty);

    int32_t GetGameContentType() const { return m_GameContentType; }
    int32_t GetDifficultyChangeCount() const { return m_DifficultyChangeCount; }

private:
    int32_t m_GameMode = 0;
    int32_t m_ContentType = 4;
    int32_t m_GameContentType = 4;
    int32_t m_DifficultyChangeCount = 0;
    // Set at the end of a watched game and read out by the next Game/Finish event; not stored.
    int32_t m_PendingResult = 3;
    std::shared_ptr<FinishGameAchievementProfileMonitor> m_Monitor;
};
} // namespace Tovra
