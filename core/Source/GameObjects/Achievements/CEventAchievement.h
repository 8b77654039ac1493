#pragma once
// The achievement content advances explicitly: a collect action (or a morphing object) calls Collect,
// which reports a collection through the project's event queue; the achievement counts that event when the
// container hands it back, and completes after "Count" of them.

#include <cstdint>
#include <memory>

#include "core/Source/GameObjects/Achievements/CAchievement.h"

namespace Tovra
{
class CEventAchievement : public CAchievement
{
    TV_RTTI_CLASS(CEventAchievement, CAchievement)

public:
    // Reports one collection by the object; nothing when completed, or when the object has contributed
    // under "Unique".
    void Collect(const std::shared_ptr<CRttiClass>& object);
    int32_t Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override;
    bool IsPresentedOnCompletion() const override { return m_PresentOnCompletion; }
    void OnProgressRestored() override;
    // A saved count or state that no play gives (a damaged file) is brought back into range.
    void OnLoad() override;

    int32_t GetState() const { return m_LastState; }
    int32_t GetRepetitionCount() const { return m_RepetitionCount; }
    void SetRepetitionCount(int32_t count) { m_RepetitionCount = count; }
    int32_t GetCount() const { return m_Count; }
    void SetCount(int32_t count) { m_Count = count; }

private:
    int32_t m_Count = 1;
    int32_t m_RepetitionCount = 0;
    int32_t m_LastState = 3;
    bool m_PresentOnCompletion = true;
};
} // namespace Tovra
