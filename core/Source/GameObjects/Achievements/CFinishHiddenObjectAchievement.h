#pragma once
// Completes on hidden-object scenes played a given way: from the scene's Start to its Finish at the same
// context depth, without leaving it, with at most "Allowed Mistakes" wrong moves, with or without hints
// and skips, and only for scenes started afresh.

#include "core/Source/GameObjects/Achievements/CBasicAchievement.h"

namespace Tovra
{
class CFinishHiddenObjectAchievement : public CBasicAchievement
{
    TV_RTTI_CLASS(CFinishHiddenObjectAchievement, CBasicAchievement)

public:
    CFinishHiddenObjectAchievement();

    int32_t Accept(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override;
    void OnPropertyChange(const CClassField* field) override;
    void OnProgressRestored() override;

    int32_t GetMistakeCount() const { return m_MistakeCount; }
    int32_t GetContextDepth() const { return m_ContextDepth; }

private:
    int32_t Reject();

    int32_t m_AllowedMistakes = -1;
    bool m_AllowHints = true;
    // Kept so that stored objects load; the new-instance test applies whatever it holds.
    bool m_AllowContinue = false;
    int32_t m_MistakeCount = 0;
    int32_t m_ContextDepth = 0;
};
} // namespace Tovra
