#pragma once
// A minigame with no board of its own: content builds the puzzle from other objects, and the minigame
// finishes in the first running frame its "Conditions" list holds.

#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CCheckConditionsMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CCheckConditionsMinigame, CBaseMinigame)

public:
    // The bit of the flags word that actions use for their own "All conditions must be true".
    static constexpr uint32_t kAllConditionsBit = 0x20000000;

    bool IsAllRequired() const { return (m_BoolFields & kAllConditionsBit) != 0; }
    void SetAllRequired(bool all);
    // Whether the list holds now: an empty list holds; children that are not conditions are passed over.
    bool AreConditionsMet();

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    void FinishGame() override;
    void StartGame() override {}
    // A skip does not end the game: its conditions still must hold in a running frame.
    void SkipGame() override {}
    void ResetGame() override {}
    bool IsBusy() const override { return false; }
};
} // namespace Tovra
