// The toggle-linked buttons: one-way links flipped by a press, a button listing itself, the presses that
// count (left mouse, touch press) and those that do not, the toggled look, a solve, the skip, gone buttons,
// buttons with no board, and a saved game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/ToggleLinkedButtons/CToggleLinkedButtonsMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A links to B; B links to A and C; C links to nothing. All start off.
struct SToggleButtons
{
    // The links are made here, after the member initialisers have built the three buttons, and
    // each call adds one direction. C's list stays empty, so a press of C changes C alone unless a
    // test adds links to it.
    SToggleButtons()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_A->AddConnectedButton(m_B);
        m_B->AddConnectedButton(m_A);
        m_B->AddConnectedButton(m_C);
    }
    // Without a parent the button goes directly under the game; a test passes another button to
    // nest it deeper. Each button gets three image names so that the up, down and over slots can
    // be told apart by ShownImage.
    std::shared_ptr<CLinkedToggleButton> Button(const std::string& name,
                                                const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        auto button = h.Make<CLinkedToggleButton>(name, parent ? parent : m_Game);
        EditFieldText(*button, "Graphics.Texture Name (up)", "up.png");
        EditFieldText(*button, "Graphics.Texture Name (down)", "down.png");
        EditFieldText(*button, "Graphics.Texture Name (over)", "over.png");
        return button;
    }
    void Start()
    {
        m_Game->LaunchGame();
        // Clearing after the launch drops what the start wrote, so later counts cover the presses
        // alone.
        MinigameJournal().clear();
    }
    // One digit per button in the order A, B, C, '1' for on. Buttons a test adds itself, such as a
    // nested one, do not appear in it.
    std::string States() const
    {
        std::string states;
        for (const auto& button : {m_A, m_B, m_C})
            states += button->IsToggled() ? '1' : '0';
        return states;
    }

    // The declaration order matters: the initialisers of A, B and C call Button, which uses both
    // the world and the game, so these two must stay above them.
    SMinigameWorld h;
    std::shared_ptr<CToggleLinkedButtonsMinigame> m_Game = h.Make<CToggleLinkedButtonsMinigame>("Toggles");
    std::shared_ptr<CLinkedToggleButton> m_A = Button("A");
    std::shared_ptr<CLinkedToggleButton> m_B = Button("B");
    std::shared_ptr<CLinkedToggleButton> m_C = Button("C");
};

SGestureEventInfo TouchPress()
{
    SGestureEventInfo gesture;
    gesture.type = GESTURE_PRESS;
    gesture.device = GESTURE_DEVICE_TOUCH;
    return gesture;
}

// Returns the last visible image in the order up, down, over, or null when none is visible. An
// over image left showing on top of another would therefore be the one returned, and a comparison
// with up or down would fail.
const IGfxObject2D* ShownImage(const CLinkedToggleButton& button)
{
    const IGfxObject2D* shown = nullptr;
    for (const auto slot : {CButton::STATE_IMAGE_UP, CButton::STATE_IMAGE_DOWN, CButton::STATE_IMAGE_OVER})
    {
        const auto& image = button.GetStateImage(slot);
        if (image && image->IsVisible())
            shown = image.get();
    }
    return shown;
}
} // namespace

TEST(ToggleLinkedButtons, APressFlipsItselfAndTheButtonsItListsOneLevelDeep)
{
    SToggleButtons board;
    board.Start();
    board.m_A->FireMouseButtonDown(MOUSE_CODE_LEFT, vec2{});
    EXPECT_EQ(board.States(), "110") << "A flips itself and B";
    board.m_B->FireMouseButtonDown(MOUSE_CODE_LEFT, vec2{});
    EXPECT_EQ(board.States(), "001") << "B flips A and C, not B's listed A's own list";
    EXPECT_FALSE(board.m_Game->IsFinished());
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());

    // From 001, C turns itself off and has no list to follow, which gives 000.
    board.m_C->FireMouseButtonDown(MOUSE_CODE_LEFT, vec2{});
    EXPECT_EQ(board.States(), "000") << "the link is one-way: pressing C flips nothing that lists it";
}

TEST(ToggleLinkedButtons, TwoPressesThatLeaveEveryButtonOnFinishInThatPress)
{
    SToggleButtons board;
    board.Start();
    board.m_A->FireMouseButtonDown(MOUSE_CODE_LEFT, vec2{});
    EXPECT_FALSE(board.m_Game->IsFinished());
    SGestureEventInfo press = TouchPress();
    // A touch press arrives through the touch end handler and counts like a left mouse press. C
    // was the last one off, so 110 becomes 111 and the game finishes inside this call.
    board.m_C->SimpleTouchEnd(press);
    EXPECT_EQ(board.States(), "111");
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(board.m_Game->WasSkipped());

    // Were this press taken, A and B would flip and the board would read 001.
    board.m_A->FireMouseButtonDown(MOUSE_CODE_LEFT, vec2{});
    EXPECT_EQ(board.States(), "111") << "a finished board takes no presses";
}

TEST(ToggleLinkedButtons, PressesThatDoNotCountChangeNothing)
{
    struct SCase
    {
        const char* what;
        void (*press)(SToggleButtons&);
    };
    const SCase cases[] = {
        {"right button", [](SToggleButtons& b) { b.m_A->FireMouseButtonDown(MOUSE_CODE_RIGHT, vec2{}); }},
        {"touch that is no press",
         [](SToggleButtons& b)
         {
             SGestureEventInfo tap = TouchPress();
             tap.type = GESTURE_TAP;
             b.m_A->SimpleTouchEnd(tap);
         }},
        {"before launch", [](SToggleButtons& b) { b.m_A->Press(); }},
    };
    for (const SCase& c : cases)
    {
        SToggleButtons board;
        // The row's text decides whether the board is launched, so the wording here and in the
        // table must change together. If they differed, the game would start and A's press would
        // give 110.
        if (std::string(c.what) != "before launch")
            board.Start();
        c.press(board);
        EXPECT_EQ(board.States(), "000") << c.what;
    }
}

TEST(ToggleLinkedButtons, AButtonListingItselfKeepsItsStateAndFlipsTheRest)
{
    SToggleButtons board;
    board.m_C->AddConnectedButton(board.m_C);
    board.m_C->AddConnectedButton(board.m_A);
    board.Start();
    // C is flipped twice, once as the pressed button and once from its own list, and so ends off;
    // A is flipped once. 000 becomes 100.
    board.m_C->Press();
    EXPECT_EQ(board.States(), "100");
}

TEST(ToggleLinkedButtons, AButtonWithNoBoardAboveItIgnoresPresses)
{
    SMinigameWorld h;
    auto loose = h.Make<CLinkedToggleButton>("Loose");
    loose->Press();
    EXPECT_FALSE(loose->IsToggled());
    EXPECT_EQ(loose->GetMinigame(), nullptr);
}

TEST(ToggleLinkedButtons, NestedButtonsAreCollectedAndGoneOnesDoNotBlockTheSolve)
{
    SToggleButtons board;
    auto nested = board.Button("Nested", board.m_C);
    auto gone = board.Button("Gone");
    board.m_A->AddConnectedButton(gone);
    board.Start();
    // Three buttons from the fixture, the nested one and the one about to be destroyed. The nested
    // one is counted although its parent is C and not the game.
    ASSERT_EQ(board.m_Game->GetButtons().size(), 5u);
    EXPECT_EQ(nested->GetMinigame(), board.m_Game);

    board.h->DestroyObject(gone);
    // The test's own pointer has to go too, or it would keep the destroyed button alive and the
    // lists would not meet one that is really gone.
    gone.reset();
    // The nested button has no links and is missing from States, so it is turned on first. A then
    // gives 110, and C, the last one off, completes the board.
    nested->Press();
    board.m_A->Press();
    EXPECT_FALSE(board.m_Game->IsFinished());
    board.m_C->Press();
    EXPECT_EQ(board.States(), "111");
    EXPECT_TRUE(board.m_Game->IsFinished()) << "the gone button is skipped, in the list and in A's links";
}

TEST(ToggleLinkedButtons, TheToggledLookIsTheDownImageWhateverTheHover)
{
    SToggleButtons board;
    board.Start();
    // The images are compared by address, so the test checks which slot is shown and not what the
    // picture holds.
    const IGfxObject2D* up = board.m_A->GetStateImage(CButton::STATE_IMAGE_UP).get();
    const IGfxObject2D* down = board.m_A->GetStateImage(CButton::STATE_IMAGE_DOWN).get();
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    board.m_A->RefreshImage();
    EXPECT_EQ(ShownImage(*board.m_A), up);
    board.m_A->FireMouseEnter(nullptr, vec2{});
    EXPECT_EQ(ShownImage(*board.m_A), up) << "hover does not show the over image";
    board.m_A->Press();
    EXPECT_EQ(ShownImage(*board.m_A), down);
    board.h->Update(0.1f);
    EXPECT_EQ(ShownImage(*board.m_A), down) << "the button's own frames keep the toggled look";
    board.m_A->FireMouseLeave(nullptr, vec2{});
    EXPECT_EQ(ShownImage(*board.m_A), down);
}

TEST(ToggleLinkedButtons, SkipTurnsEveryButtonOnWithoutAPress)
{
    SToggleButtons board;
    board.Start();
    board.m_A->Press();
    board.m_Game->InvokeSkip();
    EXPECT_EQ(board.States(), "111") << "B's link to A would have turned A off again";
    EXPECT_TRUE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    // C was never pressed, so its down image shows that the skip updates the look as well as the
    // state.
    EXPECT_EQ(ShownImage(*board.m_C), board.m_C->GetStateImage(CButton::STATE_IMAGE_DOWN).get());
}

TEST(ToggleLinkedButtons, ASavedGameKeepsTheStatesAndTheLinks)
{
    SToggleButtons board;
    board.Start();
    board.m_A->Press();
    auto world = LoadedWorld(SavedText(board.h));
    auto game = FindObjectNamed<CToggleLinkedButtonsMinigame>(*world->m_Hierarchy, "Toggles");
    auto a = FindObjectNamed<CLinkedToggleButton>(*world->m_Hierarchy, "A");
    auto b = FindObjectNamed<CLinkedToggleButton>(*world->m_Hierarchy, "B");
    auto c = FindObjectNamed<CLinkedToggleButton>(*world->m_Hierarchy, "C");
    // Stops the test here if a name was not found, before the pointers are used below.
    ASSERT_TRUE(game && a && b && c);
    EXPECT_TRUE(a->IsToggled());
    EXPECT_TRUE(b->IsToggled());
    EXPECT_FALSE(c->IsToggled());
    // The launch must keep the loaded 110. B's press then gives 001, and A's press turns A and B
    // on for 111. Had the launch reset the board to 000, B's press would have turned A on and the
    // next check would fail.
    game->LaunchGame();
    MinigameJournal().clear();
    b->Press();
    EXPECT_FALSE(a->IsToggled()) << "B's saved link to A";
    EXPECT_TRUE(c->IsToggled());
    a->Press();
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "the saved board's own ear";
}
} // namespace Tovra::Test
