#pragma once
// Content's words with the active player profile: the difficulty chosen, one step of progress for the content
// being played, and the one-time notices that the bonus chapter or the extras have become available (the
// notice dialog marks the profile when it shows, so each appears once per player).

#include <cstdint>

#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CSetDifficultyAction : public CActionLogic
{
    TV_RTTI_CLASS(CSetDifficultyAction, CActionLogic)

public:
    void SetDifficulty(int32_t difficulty) { m_Difficulty = difficulty; }

protected:
    bool DoFireAction() override;

private:
    int32_t m_Difficulty = 0;
};

class CPushGameProgressAction : public CActionLogic
{
    TV_RTTI_CLASS(CPushGameProgressAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

class CCheckBonusChapterUnlockedAction : public CActionLogic
{
    TV_RTTI_CLASS(CCheckBonusChapterUnlockedAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

class CCheckExtrasUnlockedAction : public CActionLogic
{
    TV_RTTI_CLASS(CCheckExtrasUnlockedAction, CActionLogic)

protected:
    bool DoFireAction() override;
};
} // namespace Tovra
