// The vending machine: a shelf's "left" and "right" move its pointer a slot, wrapping at both ends, the shelf
// above and the one below shifting by "Up Shift" and "Low Shift" times the move's sign; each move fires "On
// Slide" and logs the sequence, and the one that spells "Sequence" opens the machine. Commands outside a run,
// "reset" and "launch", the skip by the digits of "Sequence", and shelves without slots, pointer or machine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Minigames/MinigamesPart2/VendingMachineMG.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Shelves of the given slot counts under the machine, each slot's pointed look 10 pixels right of the last,
// and a pointer on each shelf; the shelves load (and register) in order.
struct SVendingMachine
{
    explicit SVendingMachine(const std::vector<int>& slots, const char* sequence = "31")
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        h.HearLists(m_Game, {"On Slide"});
        m_Game->SetSequence(sequence);
        for (size_t s = 0; s < slots.size(); ++s)
        {
            auto shelf = h.Make<CVendingMachineShelf>("Shelf" + std::to_string(s), m_Game);
            for (int i = 0; i < slots[s]; ++i)
            {
                auto slot = h.Make<CPanel>("Slot" + std::to_string(i), shelf);
                h.Make<CPanel>("Idle", slot);
                auto pointed = h.Make<CPanel>("Pointed", slot);
                pointed->SetPosition(vec2{10.0f * static_cast<float>(i), 0.0f});
            }
            auto pointer = h.Make<CPanel>("Pointer", shelf);
            pointer->SetPosition(vec2{0.0f, 40.0f});
            m_Pointers.push_back(pointer);
            m_Shelves.push_back(shelf);
        }
        for (const auto& shelf : m_Shelves)
            shelf->OnLoad();
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    std::string Pointers() const
    {
        std::string text;
        for (const auto& shelf : m_Shelves)
            text += std::to_string(shelf->GetPointerIndex()) + " ";
        return text;
    }

    SMinigameWorld h;
    std::shared_ptr<CVendingMachineMinigame> m_Game = h.Make<CVendingMachineMinigame>("Machine");
    std::vector<std::shared_ptr<CVendingMachineShelf>> m_Shelves;
    std::vector<std::shared_ptr<CPanel>> m_Pointers;
};
} // namespace

TEST(VendingMachine, ShelvesStartOnTheirMiddleSlotAndALeftOnTheSecondOfTwoSpellsTheSequence)
{
    SVendingMachine machine({4, 4});
    ASSERT_EQ(machine.m_Game->GetShelfCount(), 2u);
    EXPECT_EQ(machine.Pointers(), "2 2 ") << "the second of the two middle slots";
    EXPECT_EQ(machine.m_Pointers[0]->GetPosition(), (vec2{20.0f, 40.0f})) << "over the middle slot, its own y";
    machine.Start();
    CCapturedLog log;
    machine.m_Shelves[1]->ReceiveCustomValue("left");
    EXPECT_EQ(machine.Pointers(), "3 1 ") << "the shelf above shifts by -1 times -1";
    EXPECT_EQ(machine.m_Pointers[1]->GetPosition(), (vec2{10.0f, 40.0f}));
    EXPECT_EQ(log.CountLine("Sequence = 31"), 1);
    EXPECT_EQ(log.CountLine("Sequence correct !"), 1);
    EXPECT_TRUE(machine.m_Game->IsFinished());
    EXPECT_FALSE(machine.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions On Slide", "actions OnFinished"}));
    machine.m_Shelves[1]->ReceiveCustomValue("right");
    EXPECT_EQ(machine.Pointers(), "3 1 ") << "finished: no more moves";
}

TEST(VendingMachine, MovesWrapAtBothEndsAndShiftOnlyTheNeighbours)
{
    struct SCase
    {
        const char* what;
        std::vector<int> slots;
        int shelf;
        std::vector<const char*> commands;
        const char* pointers;
    };
    const SCase cases[] = {
        {"right on the middle of three: above -1, below +2", {5, 5, 5}, 1, {"right"}, "1 3 4 "},
        {"the first shelf has no shelf above", {5, 5, 5}, 0, {"right"}, "3 4 2 "},
        {"the last shelf has no shelf below", {5, 5, 5}, 2, {"left"}, "2 3 1 "},
        {"left from slot 0 wraps to the last", {3}, 0, {"left", "left", "left"}, "1 "},
        {"a shift past the row wraps as often as needed", {4, 2}, 0, {"right", "right"}, "0 1 "},
        {"any other text leaves the shelf, shifts like a left", {5, 5, 5}, 1, {"up"}, "3 2 0 "},
    };
    for (const SCase& row : cases)
    {
        SVendingMachine machine(row.slots, "99");
        machine.Start();
        for (const char* command : row.commands)
            machine.m_Shelves[static_cast<size_t>(row.shelf)]->ReceiveCustomValue(command);
        EXPECT_EQ(machine.Pointers(), row.pointers) << row.what;
        EXPECT_EQ(JournalLines("actions On Slide").size(), row.commands.size()) << row.what;
    }
}

TEST(VendingMachine, CommandsBeforeTheStartDoNothingAndAResetArrangementWaitsForAMove)
{
    SVendingMachine machine({4, 4}, "22");
    machine.m_Shelves[1]->ReceiveCustomValue("left");
    EXPECT_EQ(machine.Pointers(), "2 2 ") << "not running";
    machine.Start();
    machine.m_Shelves[0]->ReceiveCustomValue("right");
    EXPECT_EQ(machine.Pointers(), "3 0 ");
    machine.m_Game->ReceiveCustomValue("reset");
    EXPECT_EQ(machine.Pointers(), "2 2 ");
    EXPECT_FALSE(machine.m_Game->IsFinished()) << "a matching reset is no move";
    machine.m_Game->ReceiveCustomValue("launch");
    machine.m_Game->ReceiveCustomValue("RESET");
    machine.m_Shelves[0]->ReceiveCustomValue("stay");
    EXPECT_EQ(machine.Pointers(), "2 0 ") << "the neighbour below shifts as a left would";
    EXPECT_FALSE(machine.m_Game->IsFinished());
}

TEST(VendingMachine, TheSkipSetsEachShelfOnItsDigitLeavingShelvesWithoutOne)
{
    struct SCase
    {
        const char* sequence;
        const char* pointers;
    };
    const SCase cases[] = {
        {"013", "0 1 3 "}, {"0x3", "0 2 3 "}, {"9", "2 2 2 "}, {"01", "0 1 2 "}, {"01234", "0 1 2 "},
    };
    for (const SCase& row : cases)
    {
        SVendingMachine machine({4, 4, 4}, row.sequence);
        machine.Start();
        machine.m_Game->InvokeSkip();
        EXPECT_EQ(machine.Pointers(), row.pointers) << row.sequence;
        EXPECT_TRUE(machine.m_Game->IsFinished()) << row.sequence;
        EXPECT_TRUE(machine.m_Game->WasSkipped()) << row.sequence;
    }
}

TEST(VendingMachine, ShelvesWithoutSlotsPointerOrMachineAndTwoDigitSlots)
{
    SVendingMachine machine({0, 12}, "011");
    machine.Start();
    CCapturedLog log;
    machine.m_Shelves[0]->ReceiveCustomValue("right");
    EXPECT_EQ(machine.Pointers(), "0 8 ") << "an empty shelf stays; the one below still shifts";
    EXPECT_EQ(log.CountLine("Sequence = 08"), 1);
    machine.m_Shelves[1]->ReceiveCustomValue("right");
    machine.m_Shelves[1]->ReceiveCustomValue("right");
    machine.m_Shelves[1]->ReceiveCustomValue("right");
    EXPECT_EQ(log.CountLine("Sequence = 011"), 1) << "ten slots and more give two digits";
    EXPECT_TRUE(machine.m_Game->IsFinished());

    SMinigameWorld h;
    auto loose = h.Make<CVendingMachineShelf>("Loose");
    auto slot = h.Make<CPanel>("Slot0", loose);
    h.Make<CPanel>("Idle", slot);
    h.Make<CPanel>("SlotHalf", loose);
    loose->OnLoad();
    EXPECT_EQ(loose->GetItemCount(), 0u) << "a slot without both looks is not taken";
    EXPECT_EQ(loose->GetOwner(), nullptr);
    loose->ReceiveCustomValue("right");
    EXPECT_EQ(loose->GetPointerIndex(), 0);
}
} // namespace Tovra::Test
