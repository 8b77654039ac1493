#pragma once
// Completes on minigames played a given way: from the game's Start to its Finish at the same context
// depth, without leaving it, with or without hints, wrong moves, retries and skips. The hidden-object
// board kind also refuses boards whose scene has already seen some play, unless "Allow Continue" is set.

#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"

namespace Tovra
{
class CFinishMiniGameAchievement : public CBasicAchievement
{
    TV_RTTI_CLASS(CFinishMiniGameAchievement, CBasicAchievement)

public:
    CFinishMiniGameAchievement();

    int32_t Accept(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override;
    void OnPropertyChange(const CClassField* field) override;

    int32_t GetContextDepth() const { return m_ContextDepth; }

private:
    bool m_AllowHints = true;
    bool m_AllowWrongMoves = true;
    bool m_AllowRetry = true;
    int32_t m_ContextDepth = 0;
};

class CFinishHOMiniGameAchievement : public CFinishMiniGameAchievement
{
    TV_RTTI_CLASS(CFinishHOMiniGameAchievement, CFinishMiniGameAchievement)

public:
    int32_t Accept(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override;

private:
    bool m_AllowContinue = true;
};
} // namespace Tovra
