// The table ware: what a picture name tells (twins, sets), a table laid by the player's presses with the
// carried piece on the cursor, the refusals (an item in hand, a bowl already shown), the locked place, the
// set events, the empty table, switched-off cutlery coming back, the skip, a carried plate through a dialog,
// a pause, leaving and going away, and a saved table.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/Core/PictureNames.h"
#include "core/Source/Minigames/MinigamesPart2/CTableWareMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// One plate place with its bowl place, a pile of one plate and one bowl with their buttons, and one cutlery
// position of set 1 (a wrong and a right fork); the plate and the bowl are set 1 too.
struct STableWare
{
    STableWare()
    {
        h.Hear(m_Game, {"OnStart", "OnFinished", "OnSolvedSet_1", "OnSolvedSet_2", "OnPlateInserted"});
        m_Game->SetContainers(m_WrongParent, m_GoodParent, m_PlateParent, m_PlatePileParent, m_BowlParent,
                              m_BowlPileParent);
        m_Game->SetPileButtons(m_PlateButton, m_BowlButton);
        m_Game->SetCursorTextures("plate_cursor.png", "bowl_cursor.png");
        m_WrongFork->SetTexture("fork_wrong_1.png");
        m_GoodFork->SetTexture("fork_good_1.png");
        m_Plate->SetTexture("plate_1.png");
        m_Bowl->SetTexture("bowl_1.png");
        m_PilePlate->SetTexture("plate_1.png");
        m_PileBowl->SetTexture("bowl_1.png");
    }
    void Start(uint32_t seed = 1)
    {
        NiloSrand(seed);
        m_Game->LaunchGame();
        MinigameJournal().clear();
        cursor->Take();
    }
    static void Press(const std::shared_ptr<CMinigameObject>& piece)
    {
        piece->FireMouseButtonDown(MOUSE_CODE_LEFT, piece->GetPositionAbsolute());
    }
    // The fork on show turned right, when the deal laid it wrong.
    void RightTheFork()
    {
        if (m_WrongFork->IsVisible())
            Press(m_WrongFork);
    }
    void LayTheTable()
    {
        Press(m_PlateButton);
        Press(m_Plate);
        Press(m_BowlButton);
        Press(m_Bowl);
        RightTheFork();
    }
    std::vector<std::string> CarriedImages() const
    {
        std::vector<std::string> images;
        for (const std::string& line : cursor->Take())
        {
            if (line.starts_with("image 8"))
                images.push_back(line);
        }
        return images;
    }
    bool GameObjectsBlocked()
    {
        IActiveWidgetsFilter* filter = rig.m_Input->GetWidgetsInputManager()->GetActiveWidgetsFilter();
        return !filter->IsWidgetAllowed(m_Door.get());
    }

    SMinigameWorld h;
    SJournalCursorScope cursor;
    SGestureRig rig{h};
    std::shared_ptr<CTableWareMinigame> m_Game = h.Make<CTableWareMinigame>("Table");
    std::shared_ptr<CHierarchyObject2D> m_WrongParent = h.Make<CHierarchyObject2D>("Wrong", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_GoodParent = h.Make<CHierarchyObject2D>("Good", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_PlateParent = h.Make<CHierarchyObject2D>("Plates", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_PlatePileParent = h.Make<CHierarchyObject2D>("PlatePile", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_BowlParent = h.Make<CHierarchyObject2D>("Bowls", m_Game);
    std::shared_ptr<CHierarchyObject2D> m_BowlPileParent = h.Make<CHierarchyObject2D>("BowlPile", m_Game);
    std::shared_ptr<CMinigameObject> m_WrongFork = h.Make<CMinigameObject>("WrongFork", m_WrongParent);
    std::shared_ptr<CMinigameObject> m_GoodFork = h.Make<CMinigameObject>("GoodFork", m_GoodParent);
    std::shared_ptr<CMinigameObject> m_Plate = h.Make<CMinigameObject>("Plate", m_PlateParent);
    std::shared_ptr<CMinigameObject> m_PilePlate = h.Make<CMinigameObject>("PilePlate", m_PlatePileParent);
    std::shared_ptr<CMinigameObject> m_Bowl = h.Make<CMinigameObject>("Bowl", m_BowlParent);
    std::shared_ptr<CMinigameObject> m_PileBowl = h.Make<CMinigameObject>("PileBowl", m_BowlPileParent);
    std::shared_ptr<CMinigameObject> m_PlateButton = h.Make<CMinigameObject>("PlateButton", m_Game);
    std::shared_ptr<CMinigameObject> m_BowlButton = h.Make<CMinigameObject>("BowlButton", m_Game);
    // A game object of the scene, which a carried piece keeps from taking input.
    std::shared_ptr<CActiveElement> m_Door = h.Make<CActiveElement>("Door");
};

TEST(TableWare, APictureNameGivesThePiecesTwinAndSet)
{
    struct SCase
    {
        const char* m_Name;
        const char* m_Pair;
        int32_t m_Set;
    };
    const SCase cases[] = {
        {"fork_wrong_1.png", "fork__1.png", 1},
        {"fork_good_1.png", "fork__1.png", 1},
        {"knife3.png", "knife3.png", 3},
        {".png", ".png", 0},
        {"plate", "plate", 0},
        {"plate_7.png", "plate_7.png", 0},
        {"wrong_good_2.png", "_good_2.png", 2},
        {"spoon_5.old.png", "spoon_5.old.png", 0},
        {"", "", 0},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(PictureNames::PairName(c.m_Name), c.m_Pair) << c.m_Name;
        EXPECT_EQ(CTableWareMinigame::SetOfPicture(c.m_Name), c.m_Set) << c.m_Name;
    }
}

TEST(TableWare, TheFirstLayoutIsABareTableWithEachPositionOnOneOfItsPieces)
{
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        STableWare table;
        table.Start(seed);
        EXPECT_TRUE(table.m_Plate->HasEmptyTexture());
        EXPECT_TRUE(table.m_Bowl->HasEmptyTexture());
        EXPECT_NE(table.m_WrongFork->IsVisible(), table.m_GoodFork->IsVisible()) << seed;
        EXPECT_EQ(table.m_Plate->GetOverCursor(), CMinigameObject::kHandCursor);
        EXPECT_EQ(table.m_GoodFork->GetOverCursor(), CMinigameObject::kUseCursor);
    }
}

TEST(TableWare, ThePlayerLaysTheTableAndTheSetAndTheGameFinish)
{
    STableWare table;
    table.Start();
    STableWare::Press(table.m_PlateButton);
    EXPECT_TRUE(table.m_Game->IsCarryingPlate());
    EXPECT_FALSE(table.m_PilePlate->IsVisible());
    EXPECT_TRUE(table.GameObjectsBlocked()) << "a carried plate keeps the scene's objects from taking clicks";
    STableWare::Press(table.m_Plate);
    EXPECT_FALSE(table.m_Game->IsCarryingPlate());
    EXPECT_FALSE(table.GameObjectsBlocked());
    EXPECT_TRUE(table.m_PlateButton->IsNoInput()) << "the pile is empty and nothing is carried";
    STableWare::Press(table.m_BowlButton);
    STableWare::Press(table.m_Bowl);
    EXPECT_EQ(table.CarriedImages(), (std::vector<std::string>{"image 8 plate_cursor.png", "image 8 -",
                                                               "image 8 bowl_cursor.png", "image 8 -"}));
    EXPECT_TRUE(table.m_Bowl->IsNoInput() && table.m_Plate->IsNoInput())
        << "a bowl on a plate locks the place";
    table.RightTheFork();
    EXPECT_TRUE(table.m_Game->IsSolved());
    table.h->Update(0.02f);
    EXPECT_EQ(
        JournalLines("actions"),
        (std::vector<std::string>{"actions OnPlateInserted", "actions OnPlateInserted", "actions OnFinished",
                                  "actions OnSolvedSet_1", "actions OnSolvedSet_2"}));
    EXPECT_FALSE(table.m_Game->WasSkipped());
    EXPECT_EQ(table.m_Plate->GetOverCursor(), CMinigameObject::kNoCursor);
    EXPECT_EQ(table.m_GoodFork->GetOverCursor(), CMinigameObject::kUseCursor)
        << "the cutlery keeps its cursor";
}

TEST(TableWare, PressesThatChangeNothing)
{
    // An item in hand: no press at all counts.
    {
        STableWare table;
        table.Start();
        auto inventory = table.h.Make<CInventory>("Inventory");
        inventory->SetSelectedItem(table.h.Make<CItem>("Key"));
        const bool forkWrong = table.m_WrongFork->IsVisible();
        for (const auto& piece : {table.m_PlateButton, table.m_BowlButton, table.m_Plate, table.m_Bowl,
                                  table.m_WrongFork, table.m_GoodFork})
            STableWare::Press(piece);
        EXPECT_FALSE(table.m_Game->IsCarryingPlate() || table.m_Game->IsCarryingBowl());
        EXPECT_EQ(table.m_WrongFork->IsVisible(), forkWrong);
        EXPECT_TRUE(JournalLines("actions").empty());
        inventory->SetSelectedItem(nullptr);
    }
    // A plate carried onto a place whose bowl shows; a bowl pile press while a plate is carried.
    {
        STableWare table;
        table.Start();
        STableWare::Press(table.m_BowlButton);
        STableWare::Press(table.m_Bowl);
        ASSERT_FALSE(table.m_Bowl->HasEmptyTexture());
        EXPECT_FALSE(table.m_Bowl->IsNoInput()) << "a bowl on a bare place stays pressable";
        STableWare::Press(table.m_PlateButton);
        STableWare::Press(table.m_BowlButton);
        STableWare::Press(table.m_Plate);
        EXPECT_TRUE(table.m_Game->IsCarryingPlate());
        EXPECT_TRUE(table.m_Plate->HasEmptyTexture());
        EXPECT_FALSE(table.m_Bowl->HasEmptyTexture());
        EXPECT_TRUE(table.m_PileBowl->IsVisibleLocal() == false);
    }
    // The cutlery piece without a twin stays as it is.
    {
        STableWare table;
        auto lone = table.h.Make<CMinigameObject>("Spoon", table.m_GoodParent);
        lone->SetTexture("spoon_2.png");
        table.Start();
        ASSERT_TRUE(lone->IsVisible());
        STableWare::Press(lone);
        EXPECT_TRUE(lone->IsVisible());
    }
}

TEST(TableWare, ABowlOnABarePlaceIsTakenBackAndAPlateUnderNoBowlToo)
{
    STableWare table;
    table.Start();
    STableWare::Press(table.m_BowlButton);
    STableWare::Press(table.m_Bowl);
    STableWare::Press(table.m_Bowl);
    EXPECT_TRUE(table.m_Game->IsCarryingBowl());
    EXPECT_TRUE(table.m_Bowl->HasEmptyTexture());
    STableWare::Press(table.m_BowlButton);
    EXPECT_TRUE(table.m_PileBowl->IsVisible()) << "the bowl back on its pile";
    STableWare::Press(table.m_PlateButton);
    STableWare::Press(table.m_Plate);
    STableWare::Press(table.m_Plate);
    EXPECT_TRUE(table.m_Game->IsCarryingPlate());
    EXPECT_EQ(JournalLines("actions OnPlateInserted").size(), 4u)
        << "each take and put, not the pile presses";
}

TEST(TableWare, CompleteSetsFireInTheFirstRunningFrameAndAnEmptyTableFinishesAtOnce)
{
    {
        STableWare table;
        table.Start();
        table.h->Update(0.02f);
        // Set 1 waits for its plate, bowl and fork; sets 2 to 5 have no pieces.
        EXPECT_EQ(JournalLines("actions OnSolvedSet"), (std::vector<std::string>{"actions OnSolvedSet_2"}));
        table.h->Update(0.02f);
        EXPECT_EQ(JournalLines("actions OnSolvedSet").size(), 1u) << "once, until it breaks";
    }
    {
        SMinigameWorld h;
        auto game = h.Make<CTableWareMinigame>("Table");
        h.Hear(game, {"OnFinished", "OnSolvedSet_1", "OnSolvedSet_5"});
        game->LaunchGame();
        h->Update(0.02f);
        EXPECT_EQ(JournalLines("actions"),
                  (std::vector<std::string>{"actions OnFinished", "actions OnSolvedSet_1",
                                            "actions OnSolvedSet_5"}));
    }
}

TEST(TableWare, SwitchedOffCutleryComesBackOnceItsElementIsDone)
{
    STableWare table;
    auto candle = table.h.Make<CActiveElement>("Candle");
    table.m_Game->SetSwitchedOff(3, candle, table.m_GoodFork);
    table.Start();
    const std::shared_ptr<CMinigameObject> shown =
        table.m_GoodFork->IsVisible() ? table.m_GoodFork : table.m_WrongFork;
    EXPECT_TRUE(shown->HasEmptyTexture()) << "switched off whichever piece is on show";
    table.h->Update(0.02f);
    EXPECT_TRUE(shown->HasEmptyTexture()) << "the candle still takes clicks";
    candle->Hide();
    table.h->Update(0.02f);
    EXPECT_FALSE(shown->HasEmptyTexture());
    EXPECT_TRUE(shown->IsVisible());
}

TEST(TableWare, ASkipBringsSwitchedOffPositionsBackAndFinishesNextFrame)
{
    STableWare table;
    auto candle = table.h.Make<CActiveElement>("Candle");
    table.m_Game->SetSwitchedOff(1, candle, table.m_WrongFork);
    table.Start();
    table.m_Game->InvokeSkip();
    EXPECT_FALSE(table.m_Game->IsFinished());
    EXPECT_TRUE(table.m_GoodFork->IsShownWithTexture());
    EXPECT_FALSE(table.m_WrongFork->IsVisible());
    EXPECT_FALSE(table.m_Plate->HasEmptyTexture());
    table.h->Update(0.02f);
    EXPECT_TRUE(table.m_Game->IsFinished());
    EXPECT_TRUE(table.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnSolvedSet_1").size(), 1u);
}

TEST(TableWare, ACarriedPlateGoesBackToItsPileWhenADialogOpensButStaysThroughAPause)
{
    {
        STableWare table;
        table.Start();
        STableWare::Press(table.m_PlateButton);
        table.m_Game->OnOpenDialog();
        EXPECT_FALSE(table.m_Game->IsCarryingPlate());
        EXPECT_TRUE(table.m_PilePlate->IsVisible());
        EXPECT_EQ(table.CarriedImages(), (std::vector<std::string>{"image 8 plate_cursor.png", "image 8 -"}));
        EXPECT_FALSE(table.GameObjectsBlocked());
    }
    {
        STableWare table;
        table.Start();
        STableWare::Press(table.m_PlateButton);
        table.m_Game->PauseGame();
        EXPECT_TRUE(table.m_Game->IsCarryingPlate());
        EXPECT_FALSE(table.m_PilePlate->IsVisible());
        // Paused and then left: the hook refuses a game that does not run, yet the plate goes home and the
        // cursor and the input block go with it.
        table.m_Game->LeaveLocation();
        EXPECT_FALSE(table.m_Game->IsCarryingPlate());
        EXPECT_TRUE(table.m_PilePlate->IsVisible());
        EXPECT_EQ(table.CarriedImages(), (std::vector<std::string>{"image 8 plate_cursor.png", "image 8 -"}));
        EXPECT_FALSE(table.GameObjectsBlocked());
        EXPECT_FALSE(table.m_Game->AreControlsBlocked());
    }
}

TEST(TableWare, APlateTakenFromAPlaceWithAFullPileGoesBackToThePlaceWhenTheTableGoesAway)
{
    STableWare table;
    table.Start();
    STableWare::Press(table.m_PlateButton);
    STableWare::Press(table.m_Plate);
    STableWare::Press(table.m_Plate);
    ASSERT_TRUE(table.m_Game->IsCarryingPlate());
    // The pile has no room for it only when a second plate is on it: lay one there.
    table.m_PilePlate->Show();
    table.m_Game->OnOpenDialog();
    EXPECT_TRUE(table.m_Game->IsCarryingPlate()) << "a full pile takes no plate back";
    table.cursor->Take();
    table.h->DestroyObject(table.m_Game);
    EXPECT_FALSE(table.m_Plate->HasEmptyTexture()) << "the plate back on its place";
    EXPECT_FALSE(table.GameObjectsBlocked());
}

TEST(TableWare, ASavedTableKeepsItsLayoutAndDealsNoMore)
{
    std::string saved;
    bool forkWrong = false;
    {
        STableWare table;
        table.Start(3);
        STableWare::Press(table.m_PlateButton);
        STableWare::Press(table.m_Plate);
        forkWrong = table.m_WrongFork->IsVisible();
        saved = SavedText(table.h);
    }
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(saved);
    auto game = FindObjectNamed<CTableWareMinigame>(*loaded->m_Hierarchy, "Table");
    auto plate = FindObjectNamed<CMinigameObject>(*loaded->m_Hierarchy, "Plate");
    auto bowl = FindObjectNamed<CMinigameObject>(*loaded->m_Hierarchy, "Bowl");
    auto wrong = FindObjectNamed<CMinigameObject>(*loaded->m_Hierarchy, "WrongFork");
    auto bowlButton = FindObjectNamed<CMinigameObject>(*loaded->m_Hierarchy, "BowlButton");
    ASSERT_TRUE(game && plate && bowl && wrong && bowlButton);
    NiloSrand(99);
    game->EnterLocation();
    game->LaunchGame();
    EXPECT_FALSE(plate->HasEmptyTexture()) << "the plate stays laid";
    EXPECT_EQ(wrong->IsVisible(), forkWrong) << "no second deal";
    STableWare::Press(bowlButton);
    STableWare::Press(bowl);
    if (wrong->IsVisible())
        STableWare::Press(wrong);
    MinigameJournal().clear();
    loaded->m_Hierarchy->Update(0.02f);
    // The sets' flags are not saved: the empty set 2 fires again, after the finish.
    EXPECT_EQ(
        JournalLines("actions"),
        (std::vector<std::string>{"actions OnFinished", "actions OnSolvedSet_1", "actions OnSolvedSet_2"}));
}
} // namespace
} // namespace Tovra::Test
