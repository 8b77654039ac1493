#pragma once
// A minigame made of up to five other minigames played side by side. It has no puzzle of its own:
// launching it launches them all, skipping it skips them all, and it finishes once every one has. The HUD
// stays with it; content hears each one's finish through a numbered action list.

#include <cstdint>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
struct SEventCallInfo;

class CMultiMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CMultiMinigame, CBaseMinigame)

public:
    static constexpr int32_t kSlots = 5;

    // A sub-minigame's "Minigame finished".
    void MinigameFinished(const SEventCallInfo& info);
    // The first slot (0 to 4) that holds the minigame; false when none does.
    bool FindSlot(const CBaseMinigame* minigame, int32_t& slot) const;
    // Every slot is empty or holds a finished minigame (or this one, which no slot can wait for).
    bool AreAllFinished() const;
    void SetSlot(int32_t slot, const std::shared_ptr<CBaseMinigame>& minigame);
    std::shared_ptr<CBaseMinigame> GetSlot(int32_t slot) const;

    void EnterLocation() override;
    void InitializeGame() override;
    void StartGame() override;
    void SkipGame() override;

private:
    using SlotMember = reference_ptr<CBaseMinigame> CMultiMinigame::*;
    // Each slot is a reflected field of its own ("Minigame 1" to "Minigame 5").
    static SlotMember SlotMemberAt(int32_t slot);

    reference_ptr<CBaseMinigame> m_Slot1;
    reference_ptr<CBaseMinigame> m_Slot2;
    reference_ptr<CBaseMinigame> m_Slot3;
    reference_ptr<CBaseMinigame> m_Slot4;
    reference_ptr<CBaseMinigame> m_Slot5;
};
} // namespace Tovra
