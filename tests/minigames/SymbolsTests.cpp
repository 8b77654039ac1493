// The symbols machine: the printed letter of a key and a digit, the skip's built-in arrangement printing the
// expected word in either case, a missing key failing the check without a word, keys picked, swapped and
// dropped by presses with their events and logs, the two hands refusing each other, drags and grabs let go
// near their key or over another, the lever refused with a key in hand, the start watch, the inventory's
// letters, both of them set into a hidden machine, a print run without labels, a key in hand returned by a
// dialog, and a saved machine.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart2/SymbolsMG.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Eight letter slots holding "tipxjlro" (list order), eight number slots already holding the solution's
// digits in print order, eight labels and a lever; the tray holds two loose letters, "q" and "s", and the
// slots sit 100 apart on a row, the labels below them.
struct SSymbols
{
    explicit SSymbols(const std::string& letters = "tipxjlro", const std::string& digits = "40273095",
                      int labels = 8)
    {
        h.Hear(m_Game, {"OnStart", "OnFinished", "On Insert key", "On Grab key", "On lever pushed",
                        "On Letters inserted"});
        m_Game->SetContainers(m_LetterParent, m_NumberParent, m_LabelParent, m_LooseLetterParent,
                              m_LooseNumberParent);
        m_Game->SetLever(m_Lever);
        for (size_t i = 0; i < letters.size(); ++i)
            m_Letters.push_back(Key("Letter" + std::to_string(i), m_LetterParent, letters[i], i, 0.0f));
        for (size_t i = 0; i < digits.size(); ++i)
            m_Digits.push_back(Key("Digit" + std::to_string(i), m_NumberParent, digits[i], i, 200.0f));
        for (int i = 0; i < labels; ++i)
            m_Labels.push_back(h.Make<CLabel>("Label" + std::to_string(i), m_LabelParent));
        for (const char c : std::string("qs"))
            m_Loose.push_back(Key(std::string("Loose_") + c, m_LooseLetterParent, c, m_Loose.size(), 400.0f));
    }
    std::shared_ptr<CMinigameObject> Key(const std::string& name,
                                         const std::shared_ptr<CHierarchyObject>& parent, char c,
                                         size_t column, float y)
    {
        auto key = h.Make<CMinigameObject>(name, parent);
        key->SetTexture(std::string("key_") + c + ".png");
        key->SetWidth(40.0f);
        key->SetHeight(40.0f);
        key->SetPosition(vec2{100.0f * static_cast<float>(column), y});
        return key;
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    static void Press(CSymbolsMinigame& game, const std::shared_ptr<CMinigameObject>& key, bool letter = true)
    {
        const SEventCallInfo info{key};
        if (letter)
            game.ButtonLetterPressed(info);
        else
            game.ButtonNumberPressed(info);
    }
    void Frames(int count, float seconds = 0.5f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    std::string Pictures() const
    {
        std::string word;
        for (const auto& key : m_Letters)
            word += key->IsShownWithTexture() ? CSymbolsMinigame::GetKeyCharacter(*key) : '_';
        return word;
    }

    SMinigameWorld h;
    std::shared_ptr<CSymbolsMinigame> m_Game = h.Make<CSymbolsMinigame>("Machine");
    std::shared_ptr<CHierarchyObject2D> m_LetterParent = h.Make<CHierarchyObject2D>("Letters", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_NumberParent = h.Make<CHierarchyObject2D>("Numbers", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_LabelParent = h.Make<CHierarchyObject2D>("Labels", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_LooseLetterParent =
        h.Make<CHierarchyObject2D>("LooseLetters", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_LooseNumberParent =
        h.Make<CHierarchyObject2D>("LooseNumbers", m_Game);
    std::shared_ptr<CWidget> m_Lever = h.Make<CWidget>("Lever", m_Game);
    std::vector<std::shared_ptr<CMinigameObject>> m_Letters;
    std::vector<std::shared_ptr<CMinigameObject>> m_Digits;
    std::vector<std::shared_ptr<CLabel>> m_Labels;
    std::vector<std::shared_ptr<CMinigameObject>> m_Loose;
};

TEST(Symbols, AKeyAndADigitPrintTheLetterMovedOnAndWrapped)
{
    struct SCase
    {
        char m_Letter;
        char m_Digit;
        char m_Printed;
    };
    for (const SCase& c :
         {SCase{'o', '5', 'T'}, SCase{'r', '9', 'A'}, SCase{'x', '7', 'E'}, SCase{'m', '0', 'M'},
          SCase{'M', '0', 'M'}, SCase{'t', '4', 'X'}, SCase{'z', '1', 'A'}})
        EXPECT_EQ(CSymbolsMinigame::PrintedLetter(c.m_Letter, c.m_Digit), c.m_Printed)
            << c.m_Letter << " + " << c.m_Digit;
}

TEST(Symbols, ASkipLaysOutTheBuiltInArrangementWhichPrintsTheWordInEitherCase)
{
    for (const char* word : {"TALMERIX", "talmerix"})
    {
        CCapturedLog log;
        SSymbols machine;
        machine.m_Game->SetExpectedWord(word);
        machine.Start();
        machine.m_Game->InvokeSkip();
        EXPECT_TRUE(machine.m_Game->IsPrinting());
        EXPECT_EQ(machine.Pictures(), "tipxjlro") << "print order from the end of the row: o r l j x p i t";
        machine.Frames(12);
        EXPECT_EQ(machine.m_Game->PrintedWord(), "TALMERIX");
        EXPECT_TRUE(log.Has(std::string("words: ") + word + " - TALMERIX")) << word;
        EXPECT_TRUE(machine.m_Game->IsFinished());
        EXPECT_TRUE(machine.m_Game->WasSkipped());
        EXPECT_EQ(JournalLines("actions On lever pushed").size(), 1u);
    }
}

TEST(Symbols, TheLeverPrintsTheWordAndAMatchFinishes)
{
    SSymbols machine("tipxjlro");
    machine.m_Game->SetLetterPrintTime(0.3f);
    machine.Start();
    machine.m_Game->LeverPushed();
    machine.Frames(1, 0.01f);
    EXPECT_EQ(machine.m_Labels[7]->GetText(), "T") << "the first letter in the frame after the push";
    EXPECT_EQ(machine.m_Labels[6]->GetText(), "");
    machine.Frames(10);
    EXPECT_EQ(JournalLines("actions"),
              (std::vector<std::string>{"actions On lever pushed", "actions OnFinished"}));
    EXPECT_FALSE(machine.m_Game->WasSkipped());
}

TEST(Symbols, AMissingKeyLeavesItsLabelEmptyAndTheCheckFailsSilently)
{
    CCapturedLog log;
    SSymbols machine;
    machine.Start();
    machine.m_Letters[7]->SetTexture("");
    machine.m_Game->LeverPushed();
    machine.Frames(12);
    EXPECT_EQ(machine.m_Labels[7]->GetText(), "");
    EXPECT_EQ(machine.m_Game->PrintedWord(), "ALMERIX");
    EXPECT_TRUE(log.Has("words: TALMERIX - ALMERIX"));
    EXPECT_FALSE(machine.m_Game->IsFinished());
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
}

TEST(Symbols, APrintRunWithoutLabelsEnds)
{
    SSymbols machine("tipxjlro", "40273095", 0);
    machine.Start();
    machine.m_Game->LeverPushed();
    machine.Frames(2);
    EXPECT_FALSE(machine.m_Game->IsPrinting());
    EXPECT_FALSE(machine.m_Game->IsFinished());
}

TEST(Symbols, PressesPickSwapAndDropKeysWithTheirEvents)
{
    CCapturedLog log;
    SSymbols machine;
    machine.Start();
    CSymbolsMinigame& game = *machine.m_Game;
    SSymbols::Press(game, machine.m_Letters[0]);
    EXPECT_EQ(game.GetLetterHand(), machine.m_Letters[0]);
    EXPECT_EQ(machine.Pictures(), "_ipxjlro");
    ASSERT_TRUE(game.GetCursorPanel());
    EXPECT_TRUE(game.GetCursorPanel()->IsVisible());
    EXPECT_EQ(game.GetCursorPanel()->GetTextureName(), "key_t.png");
    // A filled slot under the held letter: the two change places, the hand holds the other.
    SSymbols::Press(game, machine.m_Letters[1]);
    EXPECT_EQ(machine.Pictures(), "_tpxjlro") << "the t where the i was; the i in hand";
    EXPECT_EQ(game.GetLetterHand(), machine.m_Letters[0]);
    EXPECT_EQ(game.GetCursorPanel()->GetTextureName(), "key_i.png");
    // Numbers refused while a letter is held.
    SSymbols::Press(game, machine.m_Digits[0], false);
    EXPECT_EQ(game.GetDigitHand(), nullptr);
    // The held slot itself is free: the i drops there.
    SSymbols::Press(game, machine.m_Letters[0]);
    EXPECT_EQ(machine.Pictures(), "itpxjlro");
    EXPECT_EQ(game.GetLetterHand(), nullptr);
    EXPECT_FALSE(game.GetCursorPanel()->IsVisible());
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions On Grab key", "actions On Grab key",
                                                                 "actions On Insert key"}));
    EXPECT_TRUE(log.Has("ButtonLetterPressed - pick"));
    EXPECT_TRUE(log.Has("ButtonLetterPressed - swap"));
    EXPECT_TRUE(log.Has("ButtonLetterPressed - drop"));
    // A digit in hand refuses letters, and an item in hand refuses both.
    SSymbols::Press(game, machine.m_Digits[0], false);
    EXPECT_NE(game.GetDigitHand(), nullptr);
    SSymbols::Press(game, machine.m_Letters[2]);
    EXPECT_EQ(game.GetLetterHand(), nullptr);
    SSymbols::Press(game, machine.m_Digits[0], false);
    auto inventory = machine.h.Make<CInventory>("Inventory");
    inventory->SetSelectedItem(machine.h.Make<CItem>("Key"));
    SSymbols::Press(game, machine.m_Digits[1], false);
    EXPECT_EQ(game.GetDigitHand(), nullptr);
    inventory->SetSelectedItem(nullptr);
}

TEST(Symbols, TheLeverIsIgnoredWhileAKeyIsHeldAndADialogPutsTheKeyBack)
{
    SSymbols machine;
    machine.Start();
    SSymbols::Press(*machine.m_Game, machine.m_Letters[3]);
    machine.m_Game->LeverPushed();
    EXPECT_FALSE(machine.m_Game->IsPrinting());
    machine.m_Game->OnOpenDialog();
    EXPECT_EQ(machine.m_Game->GetLetterHand(), nullptr);
    EXPECT_EQ(machine.Pictures(), "tipxjlro") << "back in the slot it came from";
    machine.m_Game->LeverPushed();
    EXPECT_TRUE(machine.m_Game->IsPrinting());
}

TEST(Symbols, ADragOrGrabLetGoNearItsKeyActsOnTheKeyElseOnTheObjectUnderThePoint)
{
    struct SCase
    {
        bool m_Grab;
        float m_Distance;
        bool m_OnItself;
    };
    for (const SCase& c : {SCase{false, 29.9f, true}, SCase{false, 30.0f, false}, SCase{true, 59.9f, true},
                           SCase{true, 60.0f, false}})
    {
        SSymbols machine;
        machine.Start();
        const auto& key = machine.m_Letters[0];
        const auto& other = machine.m_Letters[2];
        const SEventCallInfo info{key};
        const vec2 end = key->GetPositionAbsolute() + vec2{c.m_Distance, 0.0f};
        if (c.m_Grab)
        {
            SGrabGestureEventInfo grab;
            grab.device = 0;
            grab.position = key->GetPositionAbsolute();
            machine.m_Game->OnMGOGrabStart(info, &grab);
            grab.position = end;
            grab.dropTarget = other;
            machine.m_Game->OnMGOGrabEnd(info, &grab);
        }
        else
        {
            SDragGestureEventInfo drag;
            drag.position = key->GetPositionAbsolute();
            machine.m_Game->OnMGODragStart(info, &drag);
            drag.position = end;
            drag.dropTarget = other;
            machine.m_Game->OnMGODragEnd(info, &drag);
        }
        // On itself the t goes back; over the p it swaps, and the hand's p goes back to the t's place.
        EXPECT_EQ(machine.Pictures(), c.m_OnItself ? "tipxjlro" : "pitxjlro")
            << c.m_Grab << " " << c.m_Distance;
        EXPECT_EQ(machine.m_Game->GetLetterHand(), nullptr);
    }
}

TEST(Symbols, TheStartWatchReportsAFullMachineEveryFrameUntilLaunched)
{
    SSymbols machine;
    machine.m_Game->InitializeGame();
    MinigameJournal().clear();
    machine.Frames(3, 0.02f);
    EXPECT_EQ(JournalLines("actions On Letters inserted").size(), 3u);
    machine.m_Game->LaunchGame();
    MinigameJournal().clear();
    machine.Frames(3, 0.02f);
    EXPECT_TRUE(JournalLines("actions On Letters inserted").empty());

    SSymbols gap;
    gap.m_Game->InitializeGame();
    gap.m_Digits[7]->SetTexture("");
    MinigameJournal().clear();
    gap.Frames(2, 0.02f);
    EXPECT_TRUE(JournalLines("actions On Letters inserted").empty()) << "one of the sixteen free";
}

TEST(Symbols, AnInventoryLetterGoesIntoTheThirdPlaceBeforeTheStart)
{
    // Nine letter slots: the first is a stock slot that keeps the "l" while the third print place is free.
    SSymbols machine("ltipxjxro");
    machine.m_Game->InitializeGame();
    EXPECT_FALSE(machine.m_Letters[0]->IsVisible()) << "a stock slot hidden at the first layout";
    machine.m_Letters[6]->SetTexture("");
    auto inventory = machine.h.Make<CInventory>("Inventory");
    auto item = machine.h.Make<CItem>("Letter_l");
    inventory->SetSelectedItem(item);
    MinigameJournal().clear();
    machine.m_Game->Letter3Inserted();
    EXPECT_EQ(CSymbolsMinigame::GetKeyCharacter(*machine.m_Letters[6]), 'l');
    EXPECT_TRUE(machine.m_Letters[6]->IsShownWithTexture());
    EXPECT_TRUE(machine.m_Letters[0]->HasEmptyTexture());
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions On Insert key"}));
    // Onto a filled place nothing happens.
    machine.m_Game->Letter7Inserted();
    EXPECT_EQ(JournalLines("actions").size(), 1u);
    inventory->SetSelectedItem(nullptr);
}

// A machine whose close-up stays hidden until its keys are in, as the demo's is: both inventory letters go
// into their free places from the two stock slots while it is hidden, each item leaving the inventory, and
// the start watch counts its keys only once it is shown.
TEST(Symbols, TheTwoInventoryLettersGoIntoAHiddenMachineWhichReportsItselfFullOnceShown)
{
    // Ten letter slots: the stock slots keep the "l" and the "a"; the third and seventh print places are
    // free.
    SSymbols machine("laraxsclox");
    machine.m_Game->Hide();
    machine.m_Game->InitializeGame();
    machine.m_Letters[3]->SetTexture("");
    machine.m_Letters[7]->SetTexture("");
    auto inventory = machine.h.Make<CInventory>("Inventory");
    struct SCase
    {
        const char* m_Item;
        void (CSymbolsMinigame::*m_Insert)();
        size_t m_Place;
        size_t m_Stock;
    };
    for (const SCase& c : {SCase{"TypeKey_l", &CSymbolsMinigame::Letter3Inserted, 7, 0},
                           SCase{"TypeKey_a", &CSymbolsMinigame::Letter7Inserted, 3, 1}})
    {
        auto item = machine.h.Make<CItem>(c.m_Item);
        inventory->SetSelectedItem(item);
        (machine.m_Game.get()->*c.m_Insert)();
        EXPECT_EQ(CSymbolsMinigame::GetKeyCharacter(*machine.m_Letters[c.m_Place]),
                  std::string(c.m_Item).back())
            << c.m_Item;
        EXPECT_FALSE(machine.m_Letters[c.m_Place]->HasEmptyTexture()) << c.m_Item;
        EXPECT_TRUE(machine.m_Letters[c.m_Stock]->HasEmptyTexture()) << c.m_Item << ": its stock slot used";
        EXPECT_EQ(inventory->GetSelectedItem(), nullptr) << c.m_Item << " left in hand";
    }
    MinigameJournal().clear();
    machine.Frames(2, 0.02f);
    EXPECT_TRUE(JournalLines("actions On Letters inserted").empty())
        << "a hidden machine's keys are not shown";
    machine.m_Game->Show();
    machine.Frames(1, 0.02f);
    EXPECT_EQ(JournalLines("actions On Letters inserted").size(), 1u);
}

TEST(Symbols, AReloadedMachineDoesNotLayItsFirstLayoutOutAgain)
{
    std::string saved;
    {
        SSymbols machine("ltipxjlro");
        machine.Start();
        EXPECT_FALSE(machine.m_Letters[0]->IsVisible());
        EXPECT_TRUE(machine.m_Loose[0]->HasEmptyTexture()) << "the tray's first keys cleared";
        machine.m_Loose[0]->RestoreTexture();
        SSymbols::Press(*machine.m_Game, machine.m_Letters[1]);
        machine.m_Game->OnOpenDialog();
        saved = SavedText(machine.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CSymbolsMinigame>(*world->m_Hierarchy, "Machine");
    auto loose = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Loose_q");
    auto stock = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Letter0");
    ASSERT_TRUE(game && loose && stock);
    game->EnterLocation();
    game->LaunchGame();
    EXPECT_FALSE(loose->HasEmptyTexture()) << "the tray key kept";
    EXPECT_FALSE(stock->IsVisible());
    EXPECT_EQ(game->GetLetterSlots().size(), 9u);
    ASSERT_TRUE(game->GetCursorPanel()) << "the saved panel found again";
    EXPECT_EQ(game->GetCursorPanel()->GetName(), CSymbolsMinigame::kCursorPanelName);
}
} // namespace
} // namespace Tovra::Test
