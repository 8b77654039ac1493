// The letters: no part solves while a letter is outside every box, the first part's event and the boxes'
// input swapped, the second part's finish, the good-letter and insertion events in order, the pictures a
// box gives its letter, the skip with surplus boxes and a used wanted letter, a saved second part, and
// letters saved in each other's boxes that the loaded tray swaps home.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/Minigames/Letters/CLettersMinigame.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Ordinary boxes wanting "A" and "B", a special box wanting "C"; letters A, B, C, each fitting every box.
struct SLetters
{
    // The event lists are attached once the default member initializers have built the tray, its
    // boxes and its letters. The journal then records each event as a line such as "actions
    // OnFinished", which the tests read back through JournalLines.
    SLetters()
    {
        h.Hear(m_Game, {"OnFinished", "OnFirstPartCompleted"});
        for (const auto& box : {m_BoxA, m_BoxB, m_BoxC})
            h.HearLists(box, {"OnGoodItemInsertedAndFlightFinished", "OnItemInsertedToEmptyBox",
                              "OnItemInsertedToBoxWithOtherObject"});
        // BoxC is the second part's box. Being special changes when it takes input and which
        // picture it gives a letter, while letters are still inserted through the same call as for
        // A and B.
        m_BoxC->SetSpecialBox(true);
    }
    // The box is made as a child of the tray. The first pattern decides what may go in, here any
    // letter, and the second names the one letter that solves the box.
    std::shared_ptr<CLetterItemBox> Box(const std::string& name, const std::string& wanted)
    {
        auto box = h.Make<CLetterItemBox>(name, m_Game);
        EditFieldText(*box, "Item Pattern Name", "Letter");
        EditFieldText(*box, "Good Item Pattern Name", wanted);
        return box;
    }
    // The letter gets two distinct pictures, for example "secondA.png" and "ownA.png", so that a
    // test can tell from the file name which one a box has chosen. The object itself is named
    // "LetterA", the name by which a loaded world is searched.
    std::shared_ptr<CLetterItem> Letter(const std::string& special)
    {
        auto letter = h.Make<CLetterItem>("Letter" + special, m_Game);
        letter->SetLetter(special, "second" + special + ".png");
        EditFieldText(*letter, "Texture Name", "own" + special + ".png");
        return letter;
    }
    // The journal is emptied after the launch, so that whatever the launch itself tells does not
    // show up in the counts and sequences a test compares.
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }

    // The order of these members matters. They are initialized from top to bottom, and Box and
    // Letter already use h and m_Game, so both must stand above the boxes and letters.
    SMinigameWorld h;
    std::shared_ptr<CLettersMinigame> m_Game = h.Make<CLettersMinigame>("Letters");
    std::shared_ptr<CLetterItemBox> m_BoxA = Box("BoxA", "A");
    std::shared_ptr<CLetterItemBox> m_BoxB = Box("BoxB", "B");
    std::shared_ptr<CLetterItemBox> m_BoxC = Box("BoxC", "C");
    std::shared_ptr<CLetterItem> m_A = Letter("A");
    std::shared_ptr<CLetterItem> m_B = Letter("B");
    std::shared_ptr<CLetterItem> m_C = Letter("C");
};
} // namespace

TEST(Letters, NoPartSolvesWhileALetterIsOutsideEveryBox)
{
    SLetters game;
    game.Start();
    ASSERT_TRUE(game.m_BoxA->InsertItemToBox(game.m_A, false));
    ASSERT_TRUE(game.m_BoxB->InsertItemToBox(game.m_B, false));
    // Insertion alone settles nothing. The solution is tested in the update, so a frame must pass
    // before a missing completion means anything.
    game.h->Update(0.1f);
    EXPECT_FALSE(game.m_Game->IsFirstPartCompleted()) << "C lies in the scene";
    EXPECT_TRUE(JournalLines("actions OnFirstPartCompleted").empty());
}

TEST(Letters, TheFirstPartSwapsTheBoxesInputAndTheSecondFinishes)
{
    SLetters game;
    game.Start();
    // At launch the ordinary boxes take input and the special one does not. The completed first
    // part reverses this, and the finish turns the special box off again.
    EXPECT_TRUE(game.m_BoxA->IsInputEnabled());
    EXPECT_FALSE(game.m_BoxC->IsInputEnabled());
    game.m_BoxA->InsertItemToBox(game.m_A, false);
    game.m_BoxB->InsertItemToBox(game.m_B, false);
    // C goes in although the box's input is off, because a direct insertion does not depend on
    // input. It has to lie in some box here, or the first part would stay unsolved.
    game.m_BoxC->InsertItemToBox(game.m_C, false);
    game.h->Update(0.1f);
    EXPECT_TRUE(game.m_Game->IsFirstPartCompleted());
    EXPECT_EQ(JournalLines("actions OnFirstPartCompleted").size(), 1u);
    EXPECT_FALSE(game.m_BoxA->IsInputEnabled());
    EXPECT_TRUE(game.m_BoxC->IsInputEnabled());
    EXPECT_FALSE(game.m_Game->IsFinished()) << "the second part is tested from the next frame";
    // Nothing is moved between the two updates. C already lies in its box, so the second part is
    // solved the first time it is tested.
    game.h->Update(0.1f);
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_BoxC->IsInputEnabled());
    EXPECT_FALSE(game.m_Game->WasSkipped());
}

TEST(Letters, AGoodLetterTellsOfItselfBeforeTheInsertionAndAWrongOneOnlyOfTheInsertion)
{
    SLetters game;
    game.Start();
    game.m_BoxA->InsertItemToBox(game.m_A, false);
    // The good letter's event belongs to the end of its flight. The test runs no update, so it
    // reports the arrival by hand, which also keeps solution events out of the compared list.
    game.m_BoxA->ItemReturnedToMap();
    game.m_BoxB->InsertItemToBox(game.m_C, false);
    game.m_BoxB->ItemReturnedToMap();
    EXPECT_EQ(
        JournalLines("actions On"),
        std::vector<std::string>({"actions OnGoodItemInsertedAndFlightFinished",
                                  "actions OnItemInsertedToEmptyBox", "actions OnItemInsertedToEmptyBox"}));
}

TEST(Letters, ABoxGivesItsLetterTheSpecialOrTheOwnPicture)
{
    SLetters game;
    auto display = game.h.Make<CPanel>("Display", game.m_Game);
    game.m_BoxC->SetLetterDisplayPanel(display);
    game.Start();
    // Asking whether a letter is acceptable also sets its picture, so the query has a side effect.
    // The special box puts the second picture on the letter and its own one on the display panel.
    game.m_BoxC->CanAcceptItem(game.m_A);
    EXPECT_EQ(game.m_A->GetIconImage(), "secondA.png");
    EXPECT_EQ(display->GetTextureName(), "ownA.png");
    // The same letter offered to an ordinary box gets its own picture back, so the change made by
    // the special box is not permanent.
    game.m_BoxA->CanAcceptItem(game.m_A);
    EXPECT_EQ(game.m_A->GetIconImage(), "ownA.png");
}

TEST(Letters, SkipFillsTheBoxesAndLeavesSurplusBoxesEmpty)
{
    SLetters game;
    auto surplus = game.Box("Surplus", "Z");
    auto again = game.Box("Again", "A");
    game.Start();
    // B starts in the wrong box, so the skip cannot just fill empty boxes. It has to end with A in
    // the first box and B in the second.
    game.m_BoxA->InsertItemToBox(game.m_B, false);
    game.m_Game->InvokeSkip();
    EXPECT_EQ(game.m_BoxA->GetItem(), game.m_A);
    EXPECT_EQ(game.m_BoxB->GetItem(), game.m_B);
    EXPECT_EQ(game.m_BoxC->GetItem(), game.m_C);
    EXPECT_EQ(surplus->GetItem(), nullptr) << "three letters for five boxes";
    EXPECT_EQ(again->GetItem(), nullptr) << "its wanted letter went to the first box";
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Letters, ASkipFillsABoxWhoseLetterIsUsedWithAnyLeft)
{
    SLetters game;
    auto again = game.Box("Again", "A");
    // No box wants D. With A, B and C placed in their own boxes it is the one letter left, so the
    // second box wanting "A" receives it instead of staying empty.
    auto d = game.Letter("D");
    game.Start();
    game.m_Game->InvokeSkip();
    EXPECT_EQ(again->GetItem(), d);
}

TEST(Letters, ASavedGameResumesInTheSecondPart)
{
    SLetters game;
    game.Start();
    game.m_BoxA->InsertItemToBox(game.m_A, false);
    game.m_BoxB->InsertItemToBox(game.m_B, false);
    game.m_BoxC->InsertItemToBox(game.m_C, false);
    // Just one update is run, which completes the first part and leaves the second untested. The
    // save therefore falls between the two parts.
    game.h->Update(0.1f);
    ASSERT_TRUE(game.m_Game->IsFirstPartCompleted());
    auto world = LoadedWorld(SavedText(game.h));
    auto loaded = FindObjectNamed<CLettersMinigame>(*world->m_Hierarchy, "Letters");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsFirstPartCompleted());
    auto boxC = FindObjectNamed<CLetterItemBox>(*world->m_Hierarchy, "BoxC");
    ASSERT_TRUE(boxC);
    loaded->EnterLocation();
    loaded->LaunchGame();
    // Letters held by boxes must survive the load and still be counted by the tray: three letters
    // and three boxes, with none lost or registered twice.
    EXPECT_TRUE(boxC->GetItem() != nullptr) << "held letter";
    EXPECT_EQ(loaded->GetLetters().size(), 3u);
    EXPECT_EQ(loaded->GetBoxes().size(), 3u);
    (*world)->Update(0.1f);
    EXPECT_TRUE(loaded->IsFinished());
}

// A tray saved half-solved, each ordinary box holding the other's letter as the scene dealt them, is played
// on after the load as before it: a letter taken into the hand and used on the other full box swaps the two,
// the one taken out goes home into the emptied box, and the first part is solved.
TEST(Letters, LettersSavedInEachOthersBoxesAreSwappedHomeAfterTheLoad)
{
    // The text outlives the inner scope, while the first world is destroyed at its end. The loaded
    // world thus has nothing but the save to draw on.
    std::string saved;
    {
        SLetters game;
        // The default items are crossed as well as the contents: the first box names B's GUID and
        // the second names A's, so the swapped arrangement is the one the scene starts with.
        EditFieldText(*game.m_BoxA, "Default Item", GuidToString(game.m_B->GetGuid()));
        EditFieldText(*game.m_BoxB, "Default Item", GuidToString(game.m_A->GetGuid()));
        game.Start();
        for (const auto& letter : {game.m_A, game.m_B, game.m_C})
            letter->SetCollectable(false);
        ASSERT_TRUE(game.m_BoxA->InsertItemToBox(game.m_B, false));
        ASSERT_TRUE(game.m_BoxB->InsertItemToBox(game.m_A, false));
        ASSERT_TRUE(game.m_BoxC->InsertItemToBox(game.m_C, false));
        game.h->Update(0.1f);
        // All three letters lie in boxes, yet A and B are in each other's, so being boxed is not
        // enough to complete the part.
        ASSERT_FALSE(game.m_Game->IsFirstPartCompleted());
        saved = SavedText(game.h);
    }
    auto world = LoadedWorld(saved);
    // A letter taken out of a box becomes the inventory's selected item. The inventory must
    // therefore exist and be the current instance before a box is used.
    auto inventory = world->Make<CInventory>("Inventory");
    inventory->Initialize(world->m_Hierarchy);
    ASSERT_EQ(CInventory::GetInstance(), inventory);
    auto tray = FindObjectNamed<CLettersMinigame>(*world->m_Hierarchy, "Letters");
    auto boxA = FindObjectNamed<CLetterItemBox>(*world->m_Hierarchy, "BoxA");
    auto boxB = FindObjectNamed<CLetterItemBox>(*world->m_Hierarchy, "BoxB");
    auto a = FindObjectNamed<CLetterItem>(*world->m_Hierarchy, "LetterA");
    auto b = FindObjectNamed<CLetterItem>(*world->m_Hierarchy, "LetterB");
    ASSERT_TRUE(tray && boxA && boxB && a && b);
    tray->EnterLocation();
    tray->LaunchGame();
    ASSERT_EQ(boxA->GetItem(), b);
    ASSERT_EQ(boxB->GetItem(), a);

    // With nothing in hand, using a full box takes its letter out. The first box is now empty and
    // B is selected.
    boxA->UseObject(false);
    ASSERT_EQ(inventory->GetSelectedItem(), b) << "the B taken from the first box";
    // The second box is full, so B goes in and A comes out into the hand. A's owner slot becomes
    // the first box, the one B left empty.
    boxB->UseOnObject(std::shared_ptr<CItem>(b));
    EXPECT_EQ(boxB->GetItem(), b) << "swapped in";
    ASSERT_EQ(inventory->GetSelectedItem(), a) << "the A taken out in its place";
    EXPECT_EQ(a->GetOwnerSlot(), boxA) << "the A belongs where the B came from";
    // Placing A into the empty box leaves nothing to swap out, so the selection ends up empty and
    // the next update finds both ordinary boxes right.
    boxA->UseOnObject(std::shared_ptr<CItem>(a));
    EXPECT_EQ(boxA->GetItem(), a);
    EXPECT_EQ(inventory->GetSelectedItem(), nullptr);
    (*world)->Update(0.1f);
    EXPECT_TRUE(tray->IsFirstPartCompleted());
}
} // namespace Tovra::Test
