// The picklock: taken in hand (the cursor carries it, only the locks take clicks), seated in the right lock
// with or without content's answer, refused or reported by a wrong lock's event, the try to open a seated
// lock, the locks opened in turn up to the last, the picklock dropped by a dialog but kept through a pause,
// and given back when the scene is left or the minigame goes away; a saved game and damaged saved numbers.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart2/CPicklockMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// Three sets of lock, picklock and mask under one minigame, with a recording cursor and an input
// rig. SetPieces and the object names count from 1, while the vectors and GetPicklockIndex count
// from 0, so m_Locks[1] is "Lock2".
struct SPicklock
{
    SPicklock()
    {
        h.Hear(m_Game, {"OnStart", "OnFinished"});
        for (int n = 1; n <= 3; ++n)
        {
            const std::string number = std::to_string(n);
            auto lock = h.Make<CMinigameObject>("Lock" + number, m_Game);
            auto picklock = h.Make<CMinigameObject>("Picklock" + number, m_Game);
            picklock->SetTexture("picklock" + number + ".png");
            picklock->SetWidth(40.0f);
            auto mask = h.Make<CPanel>("Mask" + number, m_Game);
            mask->Hide();
            m_Game->SetPieces(n, lock, picklock, mask);
            m_Locks.push_back(lock);
            m_Picklocks.push_back(picklock);
            m_Masks.push_back(mask);
        }
        m_Game->SetSounds("good.snd", "wrong.snd", "push.snd", "opened.snd");
    }
    void Start()
    {
        m_Game->LaunchGame();
        // Launching may leave journal lines and cursor requests of its own. Both records are
        // emptied so that a test can compare exact lists of what follows.
        MinigameJournal().clear();
        cursor->Take();
    }
    // Fires the piece's click events directly, without a pointer or a hit test. Whether the filter
    // would let a click through is therefore checked apart, with IsWidgetAllowed.
    static void Click(const std::shared_ptr<CMinigameObject>& piece)
    {
        piece->FireClickEvents(CLICK_LEFT, piece->GetPositionAbsolute());
    }
    IActiveWidgetsFilter& Filter() const
    {
        return *rig.m_Input->GetWidgetsInputManager()->GetActiveWidgetsFilter();
    }
    // The carried picture's requests on the minigame's cursor level, without the pieces' hover cursors.
    std::vector<std::string> CarriedCursor() const
    {
        // Take empties the record, so a second call returns only newer requests. The suffix " 8"
        // keeps lines such as "show 8" and "remove 8"; the prefix is needed for "image 8
        // picklock1.png", where the picture's name comes last.
        std::vector<std::string> lines;
        for (const std::string& line : cursor->Take())
        {
            if (line.ends_with(" 8") || line.starts_with("image 8"))
                lines.push_back(line);
        }
        return lines;
    }
    // The plain widget stands outside the minigame, so it is allowed only while the filter is not
    // narrowed to the locks.
    bool EveryWidgetTakesInput() const { return Filter().IsWidgetAllowed(m_Plain.get()); }

    // Members are initialised in this order, so h must stand before the rig and the objects made
    // from it. The constructor body runs after all of them, when m_Game can be given its pieces.
    SMinigameWorld h;
    SJournalCursorScope cursor;
    SGestureRig rig{h};
    std::shared_ptr<CPicklockMinigame> m_Game = h.Make<CPicklockMinigame>("Strongbox");
    std::vector<std::shared_ptr<CMinigameObject>> m_Locks;
    std::vector<std::shared_ptr<CMinigameObject>> m_Picklocks;
    std::vector<std::shared_ptr<CPanel>> m_Masks;
    std::shared_ptr<CWidget> m_Plain = h.Make<CWidget>("Plain");
};

TEST(Picklock, TheFirstSetUpHidesThePicklocksShowsTheMasksAndRaisesTheCurrentLock)
{
    SPicklock box;
    box.Start();
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_FALSE(box.m_Picklocks[n]->IsVisible()) << n;
        EXPECT_TRUE(box.m_Masks[n]->IsVisible()) << n;
    }
    // Mask3 was made last and would end the list of children if nothing were moved, so Lock1 at
    // the back shows the raise.
    const auto& children = box.m_Game->GetChildren();
    EXPECT_EQ(children.back(), box.m_Locks[0].get()) << "lock 1 drawn over its siblings";
}

TEST(Picklock, InHandTheCursorCarriesItAndOnlyTheLocksTakeClicks)
{
    SPicklock box;
    box.Start();
    box.m_Game->TakePicklockInHand();
    EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kInHand);
    EXPECT_EQ(box.CarriedCursor(), (std::vector<std::string>{"show 8", "image 8 picklock1.png"}));
    EXPECT_FALSE(box.EveryWidgetTakesInput());
    for (const auto& lock : box.m_Locks)
        EXPECT_TRUE(box.Filter().IsWidgetAllowed(lock.get())) << lock->GetName();
}

TEST(Picklock, AWrongLockCountsOnlyWhenContentAnswersItsEvent)
{
    // Picklock 1 into lock 2: without an action nothing changes, the picklock stays in hand.
    {
        SPicklock box;
        box.Start();
        box.m_Game->TakePicklockInHand();
        SPicklock::Click(box.m_Locks[1]);
        EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kInHand);
        EXPECT_TRUE(JournalLines("sound").empty());
    }
    // With one, the lock takes it as a wrong one: state 3, the layer off, the wrong sound; the filter stays.
    {
        SPicklock box;
        box.h.HearLists(box.m_Game, {"OnInsertPicklockToLock_1_2"});
        box.Start();
        box.m_Game->TakePicklockInHand();
        box.cursor->Take();
        SPicklock::Click(box.m_Locks[1]);
        EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kInWrongLock);
        EXPECT_EQ(MinigameJournal(),
                  (std::vector<std::string>{"actions OnInsertPicklockToLock_1_2", "sound wrong.snd"}));
        EXPECT_EQ(box.CarriedCursor(), (std::vector<std::string>{"hide 8"}));
        EXPECT_FALSE(box.EveryWidgetTakesInput());
        // Lock 1 is the right one for picklock 1, so with the picklock still in hand this click
        // would seat it.
        SPicklock::Click(box.m_Locks[0]);
        EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kInWrongLock)
            << "state 3 ignores clicks";
    }
    // Picklock 2 has no event for lock 1: a click there has no effect even with every list heard.
    {
        SPicklock box;
        box.h.HearLists(box.m_Game, {"OnInsertPicklockToLock_2_1", "OnInsertPicklockToLock_2_2"});
        box.Start();
        // Opening lock 1 moves the index from 0 to 1, which makes picklock 2 the current one. The
        // journal is then cleared of the opening sound.
        box.m_Game->LockWasOpened();
        MinigameJournal().clear();
        box.m_Game->TakePicklockInHand();
        SPicklock::Click(box.m_Locks[0]);
        EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kInHand);
        EXPECT_TRUE(MinigameJournal().empty());
    }
}

TEST(Picklock, TheRightLockSeatsItAndASeatedClickAsksToOpen)
{
    SPicklock box;
    // Only the try to open gets an action. The right lock must seat its picklock unanswered,
    // unlike a wrong lock, which needs an answer to count.
    box.h.HearLists(box.m_Game, {"OnTryOpenLock_2"});
    box.Start();
    box.m_Game->LockWasOpened();
    MinigameJournal().clear();
    box.m_Game->TakePicklockInHand();
    box.cursor->Take();
    SPicklock::Click(box.m_Locks[1]);
    EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kSeated) << "seated with no insert actions";
    EXPECT_TRUE(box.m_Picklocks[1]->IsVisible());
    EXPECT_EQ(box.m_Locks[1]->GetOverCursor(), CMinigameObject::kUseCursor);
    EXPECT_TRUE(box.EveryWidgetTakesInput());
    EXPECT_EQ(box.CarriedCursor(), (std::vector<std::string>{"image 8 -"}));
    EXPECT_EQ(JournalLines("sound"), (std::vector<std::string>{"sound good.snd"}));
    // Another lock while seated does nothing; the seated picklock counts as its lock.
    SPicklock::Click(box.m_Locks[2]);
    // The journal was not cleared after the seating, so it still begins with the good sound. Of
    // the last two clicks just this one adds lines, the event before the push sound. The state
    // stays seated: a click only asks, and LockWasOpened is what moves on.
    SPicklock::Click(box.m_Picklocks[1]);
    EXPECT_EQ(MinigameJournal(),
              (std::vector<std::string>{"sound good.snd", "actions OnTryOpenLock_2", "sound push.snd"}));
    EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kSeated);
}

TEST(Picklock, OpeningMovesOnToTheNextLockAndStopsAtTheLast)
{
    SPicklock box;
    box.Start();
    // Four calls for three locks: the index goes from 0 to 1 to 2 and then stays at 2, while the
    // opened sound plays on every call.
    for (int i = 0; i < 4; ++i)
        box.m_Game->LockWasOpened();
    EXPECT_EQ(box.m_Game->GetPicklockIndex(), 2);
    EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kNothingInHand);
    EXPECT_EQ(JournalLines("sound opened.snd").size(), 4u);
    for (const auto& lock : box.m_Locks)
        EXPECT_EQ(lock->GetOverCursor(), 7) << lock->GetName();
    EXPECT_EQ(box.m_Game->GetChildren().back(), box.m_Locks[2].get());
}

TEST(Picklock, SeatingWithoutAClickWantsBothItsLockAndItsPicklock)
{
    SPicklock box;
    box.Start();
    box.m_Game->PL2Inserted();
    EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kSeated);
    EXPECT_TRUE(box.m_Picklocks[1]->IsVisible());
    EXPECT_TRUE(JournalLines("actions").empty()) << "no event";
    SPicklock other;
    // Set 3 is given again without its picklock, before the start. PL3Inserted then finds a lock
    // but nothing to seat in it, and the state has to stay as it was.
    other.m_Game->SetPieces(3, other.m_Locks[2], nullptr, other.m_Masks[2]);
    other.Start();
    other.m_Game->PL3Inserted();
    EXPECT_EQ(other.m_Game->GetPicklockState(), CPicklockMinigame::kNothingInHand);
}

TEST(Picklock, ADialogDropsThePicklockAPauseKeepsItAndLeavingOrGoingAwayGivesItBack)
{
    {
        SPicklock box;
        box.Start();
        box.m_Game->TakePicklockInHand();
        box.cursor->Take();
        // Three effects of taking the picklock are undone together: the state, the carried picture
        // and the narrowed filter. A filter left behind would go on refusing widgets other than
        // the locks.
        box.m_Game->OnOpenDialog();
        EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kNothingInHand);
        EXPECT_EQ(box.CarriedCursor(), (std::vector<std::string>{"image 8 -"}));
        EXPECT_TRUE(box.EveryWidgetTakesInput());
    }
    {
        SPicklock box;
        box.Start();
        box.m_Game->TakePicklockInHand();
        box.m_Game->PauseGame();
        EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kInHand);
        EXPECT_FALSE(box.EveryWidgetTakesInput());
        box.m_Game->LeaveLocation();
        EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kNothingInHand);
        EXPECT_TRUE(box.EveryWidgetTakesInput()) << "the game takes clicks again after the scene is left";
    }
    {
        SPicklock box;
        box.Start();
        box.m_Game->TakePicklockInHand();
        box.cursor->Take();
        // The filter belongs to the rig's input and outlives the minigame, so it has to be opened
        // again as the minigame goes. The cursor level itself is removed here, where a dialog only
        // empties its picture.
        box.h->DestroyObject(box.m_Game);
        EXPECT_EQ(box.CarriedCursor(), (std::vector<std::string>{"remove 8"}));
        EXPECT_TRUE(box.EveryWidgetTakesInput());
    }
}

TEST(Picklock, ARestoredGameKeepsItsLockAndStateAndLaysNothingOutAgain)
{
    std::string saved;
    {
        SPicklock box;
        box.Start();
        // Index 1 and a seated picklock both differ from a fresh game's index 0 and empty hand, so
        // a value lost in the save would show.
        box.m_Game->LockWasOpened();
        box.m_Game->TakePicklockInHand();
        SPicklock::Click(box.m_Locks[1]);
        ASSERT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kSeated);
        saved = SavedText(box.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CPicklockMinigame>(*world->m_Hierarchy, "Strongbox");
    auto picklock = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Picklock2");
    auto lock = FindObjectNamed<CMinigameObject>(*world->m_Hierarchy, "Lock2");
    ASSERT_TRUE(game && picklock && lock);
    world->HearLists(game, {"OnTryOpenLock_2"});
    game->EnterLocation();
    game->LaunchGame();
    EXPECT_EQ(game->GetPicklockIndex(), 1);
    EXPECT_EQ(game->GetPicklockState(), CPicklockMinigame::kSeated);
    EXPECT_TRUE(picklock->IsVisible()) << "not hidden again";
    SPicklock::Click(lock);
    EXPECT_EQ(JournalLines("actions"), (std::vector<std::string>{"actions OnTryOpenLock_2"}))
        << "the saved connection still reaches the minigame";
}

TEST(Picklock, DamagedSavedNumbersComeBackIntoRange)
{
    struct SCase
    {
        const char* m_Index;
        const char* m_State;
        int32_t m_WantIndex;
        int32_t m_WantState;
    };
    // An index is brought to the nearer end of 0 to 2: 7 and 2147483647 give 2, -3 gives 0. A
    // state is not: 9 becomes 0 and not 3, as -1 does, while 3 is a real state and is kept.
    for (const SCase& c : {SCase{"7", "9", 2, 0}, SCase{"-3", "-1", 0, 0}, SCase{"2147483647", "3", 2, 3}})
    {
        SPicklock box;
        EditFieldText(*box.m_Game, "Picklock index", c.m_Index);
        EditFieldText(*box.m_Game, "Picklock state", c.m_State);
        box.Start();
        EXPECT_EQ(box.m_Game->GetPicklockIndex(), c.m_WantIndex) << c.m_Index;
        EXPECT_EQ(box.m_Game->GetPicklockState(), c.m_WantState) << c.m_State;
        // Taking in hand has to work from each corrected state, also from 3, where clicks alone do
        // nothing. The click on the lock of the corrected index then seats the picklock, so the
        // numbers are usable and not merely in range.
        box.m_Game->TakePicklockInHand();
        SPicklock::Click(box.m_Locks[static_cast<size_t>(c.m_WantIndex)]);
        EXPECT_EQ(box.m_Game->GetPicklockState(), CPicklockMinigame::kSeated) << c.m_Index;
    }
}
} // namespace
} // namespace Tovra::Test
