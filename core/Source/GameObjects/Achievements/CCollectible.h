#pragma once
// Something the player gathers piece by piece in the scenes: it counts "Collect" events about itself like an
// event achievement and raises "OnCollected" when it completes, but it is never presented on screen, never
// handed to the online services' completion report, and it remembers whether a panel has shown it completed.

#include "core/Source/GameObjects/Achievements/CEventAchievement.h"

namespace Tovra
{
class CCollectible : public CEventAchievement
{
    TV_RTTI_CLASS(CCollectible, CEventAchievement)

public:
    int32_t Notify(const std::shared_ptr<CAchievementContainer>& container, const SAchievementEvent& event) override;
    bool IsLocalOnly() const override { return true; }

    // Set by the first collectible item panel that showed the completed collectible.
    bool IsAlreadySeen() const { return m_AlreadySeen; }
    void SetAlreadySeen(bool seen) { m_AlreadySeen = seen; }

    void OnCreate(bool loading) override;
    void OnLoad() override;
    // A presentation switched on in the editor is switched off again at once.
    void OnPropertyChange(const CClassField* field) override;

private:
    // Forces the presentation off and marks the inherited properties a collectible does not use.
    void ConfigureProperties();

    bool m_AlreadySeen = false;
};
} // namespace Tovra
