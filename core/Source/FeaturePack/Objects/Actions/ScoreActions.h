#pragma once
// Actions that hand a score to the platform's leaderboards (a fixed number, a hidden-object scene's or a
// minigame's play time) and ask for the platform's own screens. This build computes and checks the score and
// walks the target services, but no leaderboard service exists to receive it, so every firing reports false.

#include <cstdint>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CBaseMinigame;
class CHOInstance;

class CFPBaseSubmitScoreAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPBaseSubmitScoreAction, CActionLogic)

public:
    // False when there is no score to submit.
    virtual bool GetScore(int64_t& score);
    // The pairs of "Services" walked by the last firing that passed the threshold.
    int32_t GetLastWalkedServices() const { return m_LastWalked; }

protected:
    bool DoFireAction() override;

private:
    int32_t m_Threshold = 0;
    int32_t m_LastWalked = 0;
};

class CFPSubmitScoreAction : public CFPBaseSubmitScoreAction
{
    TV_RTTI_CLASS(CFPSubmitScoreAction, CFPBaseSubmitScoreAction)

public:
    bool GetScore(int64_t& score) override;

private:
    int32_t m_Score = 0;
};

class CFPSubmitHOTimeAction : public CFPBaseSubmitScoreAction
{
    TV_RTTI_CLASS(CFPSubmitHOTimeAction, CFPBaseSubmitScoreAction)

public:
    bool GetScore(int64_t& score) override;

private:
    reference_ptr<CHOInstance> m_Scene;
};

class CFPSubmitMinigameTimeAction : public CFPBaseSubmitScoreAction
{
    TV_RTTI_CLASS(CFPSubmitMinigameTimeAction, CFPBaseSubmitScoreAction)

public:
    bool GetScore(int64_t& score) override;

private:
    reference_ptr<CBaseMinigame> m_Minigame;
};

// The platform screens have no behaviour in this build: firing reports false.
class CFPShowNativeAchievementDialogAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPShowNativeAchievementDialogAction, CActionLogic)
};

class CFPShowNativeLeaderboardsDialogAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPShowNativeLeaderboardsDialogAction, CActionLogic)
};

class CFPShowOverlayDialogAction : public CActionLogic
{
    TV_RTTI_CLASS(CFPShowOverlayDialogAction, CActionLogic)

private:
    int32_t m_Service = 0;
};
} // namespace Tovra
