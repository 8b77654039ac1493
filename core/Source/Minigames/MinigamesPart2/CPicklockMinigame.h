#pragma once
// Three locks that open one after the other, each with its own picklock, used in that order: one number,
// "Picklock index", names the current picklock and the lock it fits. Content hands the picklock to the player
// (the cursor carries it, and only the locks take clicks), the player clicks a lock: the right one seats it
// (it shows in the lock and the lock's cover fades), a wrong one is content's to answer through its insert
// event. Seated, a click on the lock asks content to open it ("OnTryOpenLock_n"); content plays the opening
// and calls "LockWasOpened", which moves on to the next picklock. No win test: content finishes the game.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CMinigameObject;
class CPanel;
struct SEventCallInfo;

class CPicklockMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CPicklockMinigame, CBaseMinigame)

public:
    static constexpr int32_t kLockCount = 3;
    // "Picklock state".
    static constexpr int32_t kNothingInHand = 0;
    static constexpr int32_t kInHand = 1;
    static constexpr int32_t kSeated = 2;
    static constexpr int32_t kInWrongLock = 3;
    static constexpr float kSeatFadeSeconds = 0.5f;

    void TakePicklockInHand();
    void LockOrPicklockClicked(const SEventCallInfo& info);
    void LockWasOpened();
    void PL1Inserted() { InsertPicklock(0); }
    void PL2Inserted() { InsertPicklock(1); }
    void PL3Inserted() { InsertPicklock(2); }
    // Seats picklock n + 1 in its lock without a click; nothing when either is missing.
    void InsertPicklock(int32_t n);
    // The current lock last among its siblings, drawn over them.
    void RaiseCurrentLock();

    int32_t GetPicklockState() const { return m_State; }
    int32_t GetPicklockIndex() const { return m_Index; }
    void SetPieces(int32_t n, const std::shared_ptr<CMinigameObject>& lock,
                   const std::shared_ptr<CMinigameObject>& picklock, const std::shared_ptr<CPanel>& mask);
    void SetSounds(const std::string& good, const std::string& wrong, const std::string& pushUp,
                   const std::string& opened);

    // The picklock in hand goes down, only while the game runs: a pause keeps it.
    void DropHoldObject() override;
    void InitializeGame() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    void Destroy() override;

protected:
    void OnHiddenFromScene() override;

private:
    std::shared_ptr<CMinigameObject> Lock(int32_t n) const;
    std::shared_ptr<CMinigameObject> Picklock(int32_t n) const;
    std::shared_ptr<CPanel> Mask(int32_t n) const;
    // The clicked lock's number from 0, -1 for a sender that is neither a lock nor a picklock.
    int32_t LockNumberOf(const CHierarchyObject* sender) const;
    void Seat(int32_t n);
    // The picture off the cursor and every widget taking input again.
    void PutPicklockDown();
    void Play(const std::string& sound);
    void SanitizeSettings();

    std::array<const reference_ptr<CMinigameObject>*, kLockCount> Picklocks() const
    {
        return {&m_Picklock1, &m_Picklock2, &m_Picklock3};
    }
    std::array<const reference_ptr<CMinigameObject>*, kLockCount> Locks() const
    {
        return {&m_Lock1, &m_Lock2, &m_Lock3};
    }
    std::array<const reference_ptr<CPanel>*, kLockCount> Masks() const
    {
        return {&m_Mask1, &m_Mask2, &m_Mask3};
    }

    reference_ptr<CMinigameObject> m_Picklock1, m_Picklock2, m_Picklock3;
    reference_ptr<CMinigameObject> m_Lock1, m_Lock2, m_Lock3;
    reference_ptr<CPanel> m_Mask1, m_Mask2, m_Mask3;
    std::string m_GoodLockSound;
    std::string m_WrongLockSound;
    std::string m_PushUpSound;
    std::string m_OpenedSound;
    std::string m_PicklockHang;
    int32_t m_State = kNothingInHand;
    int32_t m_Index = 0;
};
} // namespace Tovra
