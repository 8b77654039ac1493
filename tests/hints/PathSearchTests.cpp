// The switcher path search: breadth first from the search root, ways into scenes and close-ups before the
// doors, the record of the first switcher of the path after the hint found behind it, each root once, the
// excluded root never, the diary-map doors left alone when asked.

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Actions/CMinigameActions.h"
#include "core/Source/GameObjects/Conditions/IsAEInStateCondition.h"
#include "core/Source/GameObjects/HUD/CPAHintLogic.h"
#include "core/Source/GameObjects/HUD/HintRandom.h"
#include "core/Source/GameObjects/Items/CIHOSInstance.h"
#include "core/Source/GameObjects/Switchers/CGameSwitchers.h"
#include "core/Source/GameObjects/Switchers/CHOSwitcher.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomContent.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "tests/hints/HintsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A hook that counts how often the search asked it, and never has a move.
class CCountingHintHook : public CHintLogicObjectHook
{
    TV_RTTI_CLASS(CCountingHintHook, CHintLogicObjectHook)

public:
    bool FakeUse() override
    {
        ++m_Asked;
        return false;
    }
    int m_Asked = 0;
};
TV_RTTI_IMPLEMENT(CCountingHintHook, 0)
bool CCountingHintHook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

HintList SearchFrom(SHintsWorld& w, bool shuffle, bool includeDiaryMap = true,
                    const std::shared_ptr<CHierarchyObject>& excluded = nullptr)
{
    CPAHintLogic logic;
    HintList found;
    logic.SearchHint(w.Root(), includeDiaryMap, found, shuffle, true, excluded);
    return found;
}

std::shared_ptr<CZoomContent> ClosedZoom(SHintsWorld& w, const std::string& name)
{
    auto content = w.Make<CZoomContent>(name);
    content->SetVisible(false);
    return content;
}
} // namespace

// Ways into close-ups are searched before the doors, whether the doors are shuffled or not.
TEST(HintPathSearch, AZoomIsSearchedBeforeADoorWhateverTheShuffle)
{
    for (bool shuffle : {false, true})
    {
        SHintsWorld w;
        SHintsWorld::SLocation library = w.MakeLocation("Library");
        w.MakeSwitcher<CLocationSwitcher>("ToLibrary", library.m_Node);
        w.AddProgress(library.Make<CActiveElement>("Book"), "OnUse");
        auto desk = ClosedZoom(w, "DeskZoom");
        w.MakeClickable("Drawer", desk);
        auto zoom = w.Make<CZoomSwitcher>("DeskSwitcher");
        zoom->SetTarget(desk);
        const HintList found = SearchFrom(w, shuffle);
        ASSERT_EQ(found.size(), 2u) << shuffle;
        EXPECT_EQ(found[0]->m_Kind, kHintUse);
        EXPECT_EQ(found[0]->m_Target->GetName(), "Drawer");
        EXPECT_EQ(found[1]->m_Kind, kHintZoomSwitcher);
        EXPECT_EQ(found[1]->m_ZoomSwitcher, zoom);
        EXPECT_EQ(found[1]->m_Switcher, nullptr);
    }
}

// Without shuffling the first door in the root's depth-first order wins; the log names it and its target.
TEST(HintPathSearch, UnshuffledTheFirstDoorWinsAndIsLogged)
{
    SHintsWorld w;
    SHintsWorld::SLocation library = w.MakeLocation("Library");
    SHintsWorld::SLocation study = w.MakeLocation("Study");
    auto first = w.MakeSwitcher<CLocationSwitcher>("ToStudy", study.m_Node);
    w.MakeSwitcher<CLocationSwitcher>("ToLibrary", library.m_Node);
    w.AddProgress(library.Make<CActiveElement>("Book"), "OnUse");
    w.AddProgress(study.Make<CActiveElement>("Desk"), "OnUse");
    CCapturedLog log;
    const HintList found = SearchFrom(w, false);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1]->m_Kind, kHintSwitcher);
    EXPECT_EQ(found[1]->m_Switcher, first);
    EXPECT_EQ(found[1]->m_Focus, first);
    EXPECT_TRUE(log.HasLine("Found Hint on Location switcher: ToStudy, target: " + study.m_Node->GetPath()));
}

// Two steps away: the hint names the door of the starting location, after the hint found in the zoom of
// the second location.
TEST(HintPathSearch, ATwoStepPathNamesTheFirstSwitcherAfterTheInnerHint)
{
    SHintsWorld w;
    SHintsWorld::SLocation hall = w.MakeLocation("Hall");
    auto door = w.MakeSwitcher<CLocationSwitcher>("ToHall", hall.m_Node);
    auto zoom = hall.Make<CZoomContent>("Cabinet");
    zoom->SetVisible(false);
    auto lock = hall.Make<CActiveElement>("Lock", zoom);
    w.AddProgress(lock, "OnUse");
    auto opener = hall.Make<CZoomSwitcher>("CabinetSwitcher");
    opener->SetTarget(zoom);
    const HintList found = SearchFrom(w, false);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->m_Target, lock);
    EXPECT_EQ(found[1]->m_Switcher, door);
    EXPECT_EQ(found[1]->m_ZoomSwitcher, nullptr);
}

// A location reachable twice, and the way back, are searched once; the excluded root never, by any way.
TEST(HintPathSearch, EachRootIsSearchedOnceAndTheExcludedRootNever)
{
    SHintsWorld w;
    SHintsWorld::SLocation library = w.MakeLocation("Library");
    w.MakeSwitcher<CLocationSwitcher>("FrontDoor", library.m_Node);
    w.MakeSwitcher<CLocationSwitcher>("SideDoor", library.m_Node);
    auto counter = library.Make<CCountingHintHook>("Counter");
    SHintsWorld::SLocation attic = w.MakeLocation("Attic");
    w.MakeSwitcher<CLocationSwitcher>("Ladder", attic.m_Node);
    auto atticCounter = attic.Make<CCountingHintHook>("AtticCounter");
    // The library leads to the attic too.
    w.MakeSwitcher<CLocationSwitcher>("LibraryLadder", attic.m_Node, library.Root());
    EXPECT_TRUE(SearchFrom(w, false).empty());
    EXPECT_EQ(counter->m_Asked, 1);
    EXPECT_EQ(atticCounter->m_Asked, 1);

    w.AddProgress(attic.Make<CActiveElement>("Chest"), "OnUse");
    EXPECT_TRUE(SearchFrom(w, false, true, attic.Root()).empty()) << "the attic is excluded from every way";
}

// With the diary-map doors left alone, a door marked "Is On Diary Map" is not followed; ways into scenes
// still are.
TEST(HintPathSearch, DiaryMapDoorsAreLeftAloneWhenAskedButSceneWaysAreNot)
{
    SHintsWorld w;
    SHintsWorld::SLocation library = w.MakeLocation("Library");
    w.MakeSwitcher<CLocationSwitcher>("ToLibrary", library.m_Node);
    w.AddProgress(library.Make<CActiveElement>("Book"), "OnUse");
    EXPECT_EQ(SearchFrom(w, false, true).size(), 2u);
    EXPECT_TRUE(SearchFrom(w, false, false).empty());

    SHintsWorld::SLocation puzzle = w.MakeLocation("Puzzle");
    auto way = w.MakeSwitcher<CMinigameSwitcher>("ToPuzzle", puzzle.m_Node);
    w.AddProgress(puzzle.Make<CActiveElement>("Board"), "OnUse");
    const HintList found = SearchFrom(w, false, false);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1]->m_Kind, kHintMinigameSwitcher);
    EXPECT_EQ(found[1]->m_Switcher, way);
}

// An enabled, unfinished interactive search behind a door is reason enough: a switcher hint without an inner
// one. A door to a hierarchy that is not loaded is passed over.
TEST(HintPathSearch, AnInteractiveSearchBehindADoorIsAHintAndUnloadedTargetsArePassedOver)
{
    SHintsWorld w;
    w.MakeSwitcher<CLocationSwitcher>("ToNowhere", w.MakeUnloadedNode("Nowhere"));
    SHintsWorld::SLocation attic = w.MakeLocation("Attic");
    auto door = w.MakeSwitcher<CLocationSwitcher>("ToAttic", attic.m_Node);
    auto search = attic.Make<CIHOSInstance>("AtticSearch");
    w.Make<CIHOSInventory>("SearchList");
    EXPECT_TRUE(SearchFrom(w, false).empty());
    ASSERT_TRUE(search->TryStartInstance());
    const HintList found = SearchFrom(w, false);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->m_Switcher, door);
    search->FinishInstance();
    EXPECT_TRUE(SearchFrom(w, false).empty());
}

// A click that only starts a puzzle makes no progress of its own, yet it is the move while the puzzle is
// unplayed: the search offers it once the place's own moves and its close-ups hold nothing, before its doors.
// Played or running, the puzzle is no reason to click its door again.
TEST(HintPathSearch, AClickThatStartsAPuzzleComesAfterTheCloseUpsAndBeforeTheDoors)
{
    enum class EPuzzle
    {
        kUnplayed,
        kRunning,
        kFinished,
    };
    struct SCase
    {
        const char* name;
        EPuzzle puzzle;
        bool deskHoldsAMove;
        bool launchMakesProgress;
        // The first hint's kind and what it points at; a switcher hint follows only for a close-up or a door.
        int32_t kind;
        const char* focus;
    };
    const SCase cases[] = {
        {"the close-up first", EPuzzle::kUnplayed, true, false, kHintUse, "Drawer"},
        {"then the puzzle's door", EPuzzle::kUnplayed, false, false, kHintUse, "SafeDoor"},
        {"a launch that makes progress is a plain click", EPuzzle::kUnplayed, true, true, kHintUse,
         "SafeDoor"},
        {"a running puzzle is its own hint", EPuzzle::kRunning, false, false, kHintMinigame, "Buttons"},
        {"a finished one leads on", EPuzzle::kFinished, false, false, kHintUse, "Book"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SHintsWorld w;
        SHintsWorld::SLocation library = w.MakeLocation("Library");
        auto door = w.MakeSwitcher<CLocationSwitcher>("ToLibrary", library.m_Node);
        w.AddProgress(library.Make<CActiveElement>("Book"), "OnUse");
        auto desk = ClosedZoom(w, "DeskZoom");
        if (c.deskHoldsAMove)
            w.MakeClickable("Drawer", desk);
        else
            w.Make<CActiveElement>("EmptyDrawer", desk);
        auto zoom = w.Make<CZoomSwitcher>("DeskSwitcher");
        zoom->SetTarget(desk);
        auto buttons = w.Make<CBaseMinigame>("Buttons");
        auto safe = w.Make<CActiveElement>("SafeDoor");
        auto start = w.Make<CStartMGAction>("OnUse_Start", safe);
        EditField(*start, "Minigame", RefOf(*buttons));
        if (c.launchMakesProgress)
            w.AddProgress(safe, "OnUse");
        if (c.puzzle != EPuzzle::kUnplayed)
            buttons->LaunchGame();
        if (c.puzzle == EPuzzle::kFinished)
            buttons->FinishGame();

        const HintList found = SearchFrom(w, true);
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found[0]->m_Kind, c.kind);
        ASSERT_NE(found[0]->m_Focus, nullptr);
        EXPECT_EQ(found[0]->m_Focus->GetName(), c.focus);
        const bool behindASwitcher = std::string(c.focus) == "Drawer" || std::string(c.focus) == "Book";
        ASSERT_EQ(found.size(), behindASwitcher ? 2u : 1u);
        if (std::string(c.focus) == "Drawer")
            EXPECT_EQ(found[1]->m_ZoomSwitcher, zoom);
        if (std::string(c.focus) == "Book")
            EXPECT_EQ(found[1]->m_Switcher, door);
        // The dry run started nothing.
        EXPECT_EQ(buttons->IsActive(), c.puzzle == EPuzzle::kRunning);
    }
}

// Behind a door, a puzzle to start there is a reason to go: the door's hint follows the click inside. A
// start refused by its conditions, or naming no minigame, is none.
TEST(HintPathSearch, APuzzleToStartBehindADoorLeadsThereAndARefusedStartDoesNot)
{
    for (bool refused : {false, true})
    {
        SCOPED_TRACE(refused ? "refused" : "allowed");
        SHintsWorld w;
        SHintsWorld::SLocation library = w.MakeLocation("Library");
        auto door = w.MakeSwitcher<CLocationSwitcher>("ToLibrary", library.m_Node);
        auto bookcase = library.Make<CBaseMinigame>("Bookcase");
        auto shelf = library.Make<CActiveElement>("Shelf");
        auto start = library.Make<CStartMGAction>("OnUse_Start", shelf);
        EditField(*start, "Minigame", RefOf(*bookcase));
        // A start with nothing to start never counts.
        library.Make<CStartMGAction>("OnUse_Nothing", library.Make<CActiveElement>("Lamp"));
        if (refused)
        {
            auto state = library.Make<CIsAEInStateCondition>("Conditions_Open", start);
            EditField(*state, "Active Element", RefOf(*shelf));
            EditField(*state, "State name", "Open");
        }
        const HintList found = SearchFrom(w, false);
        if (refused)
        {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0]->m_Kind, kHintUse);
        EXPECT_EQ(found[0]->m_Target, shelf);
        EXPECT_EQ(found[1]->m_Switcher, door);
    }
}
} // namespace Tovra::Test
