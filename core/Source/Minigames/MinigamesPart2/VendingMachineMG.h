#pragma once
// A vending machine of shelves, each a row of item slots under a pointer. Content moves a shelf's pointer
// with the texts "left" and "right" sent to the shelf's reflected "ReceiveCustomValue"; the shelf above and
// the one below follow by fixed shifts. The machine opens when the pointers' slot numbers, shelf by shelf,
// spell "Sequence". The minigame takes "reset" and "launch" the same way. Nothing is drawn by the classes:
// a shelf works on its "Slot..." children (child 0 the idle look, child 1 the pointed one) and its "Pointer".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CLogicObject.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"

namespace Tovra
{
class CVendingMachineMinigame;
class CWidget;

class CVendingMachineShelf : public CGameObject
{
    TV_RTTI_CLASS(CVendingMachineShelf, CGameObject)

public:
    static constexpr float kFadeSeconds = 0.75f;

    // "left" and "right" move the pointer a slot; any other text is a move that leaves this shelf alone but
    // still shifts its neighbours. Nothing unless the machine runs.
    void ReceiveCustomValue(const std::string& value);
    // The pointer that many slots on, wrapping at both ends.
    void MovePointer(int32_t steps);
    // Ignored off the row.
    void SetPointerIndex(int32_t index);
    int32_t GetPointerIndex() const { return m_PointerIndex; }
    size_t GetItemCount() const { return m_Items.size(); }
    void ResetPointer();
    void RefreshItems();
    std::shared_ptr<CVendingMachineMinigame> GetOwner() const { return m_Owner.lock(); }

    void Destroy() override;
    // Finds the slots, the pointer and the machine, puts the pointer on the middle slot and registers.
    void OnLoad() override;

private:
    struct SItem
    {
        std::shared_ptr<CWidget> idle;
        std::shared_ptr<CWidget> pointed;
    };
    void ShowItem(size_t index, bool pointed);
    void PutPointer();

    std::vector<SItem> m_Items;
    int32_t m_PointerIndex = 0;
    std::shared_ptr<CWidget> m_Pointer;
    std::weak_ptr<CVendingMachineMinigame> m_Owner;
};

class CVendingMachineMinigame : public CBaseMinigame
{
    TV_RTTI_CLASS(CVendingMachineMinigame, CBaseMinigame)

public:
    void ResetShelves();
    void LaunchShelves();
    // "reset" and "launch"; any other text is ignored.
    void ReceiveCustomValue(const std::string& value);
    // A player's move of the shelf: its neighbours shift, "On Slide" fires, and the sequence is checked.
    void OnPointerMoved(const CVendingMachineShelf& shelf, int32_t direction);
    // Once for each shelf, in the order they register.
    void RegisterShelf(const std::shared_ptr<CVendingMachineShelf>& shelf);
    // The pointers' slot numbers, shelf by shelf.
    std::string CurrentSequence() const;
    size_t GetShelfCount() const { return m_Shelves.size(); }
    void SetSequence(const std::string& sequence) { m_Sequence = sequence; }

    // Each shelf on the digit of "Sequence" at its place (a character that is no digit leaves its shelf),
    // then the finish.
    void SkipGame() override;

private:
    std::string m_Sequence = "0000";
    int32_t m_UpShift = -1;
    int32_t m_LowShift = 2;
    std::vector<std::weak_ptr<CVendingMachineShelf>> m_Shelves;
};
} // namespace Tovra
