// The padlock: a press turns the wheel and flips the piece it lands on, presses during a turn are lost, the
// turn home the short way and its two lengths, the initial state taken once, a turn saved half way, the skip,
// the reset the kind lacks, and damaged wheels that neither divide by zero nor read past their pieces; the
// buttons out of the hit test while the solved wheel turns home, and back at the finish.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Minigames/MinigamesPart2/CPadlockMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
constexpr float kPadlockPi = CPadlockObject::kTwoPi / 2.0f;
constexpr float kPadlockDegree = kPadlockPi / 180.0f;

// A wheel of `count` positions with one piece each (the states given, numbered 0, 1, ...), a left and a
// right button of one step; the pieces loaded as a scene loads them.
struct SPadlock
{
    explicit SPadlock(std::initializer_list<int32_t> states = {1, 1, 1, 0}, int32_t count = -1,
                      float rotationTime = 0.2f)
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Wheel->SetWheel(count < 0 ? static_cast<int32_t>(states.size()) : count, rotationTime);
        int32_t number = 0;
        for (int32_t state : states)
        {
            auto piece = h.Make<CPadlockPiece>("Piece" + std::to_string(number), m_Wheel);
            piece->SetPiece(number++, state);
            piece->SetTextures("off.png", "on.png");
            piece->OnLoad();
            m_Pieces.push_back(piece);
        }
        m_Wheel->OnLoad();
        m_Left->SetTurn(true, 1);
        m_Right->SetTurn(false, 1);
        m_Left->SetPosition(vec2{0.0f, 160.0f});
        m_Right->SetPosition(vec2{160.0f, 160.0f});
        for (const auto& button : {m_Left, m_Right})
        {
            button->SetWidth(40.0f);
            button->SetHeight(40.0f);
        }
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Press(const std::shared_ptr<CPadlockButton>& button) { button->FireClickEvents(CLICK_LEFT, vec2{}); }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    // What the scene's hit test finds under the middle of the button: the button when it takes a press.
    bool Pressable(const std::shared_ptr<CPadlockButton>& button)
    {
        return PressableIn(*h.m_Hierarchy, button);
    }
    static bool PressableIn(CHierarchy& hierarchy, const std::shared_ptr<CPadlockButton>& button)
    {
        bool hit = false;
        const vec2 middle = button->GetPositionAbsolute() + vec2{20.0f, 20.0f};
        return hierarchy.GetRoot()->HitTestChildren(middle, false, hit) == button;
    }

    SMinigameWorld h;
    std::shared_ptr<CPadlockMinigame> m_Game = h.Make<CPadlockMinigame>("Padlock");
    std::shared_ptr<CPadlockObject> m_Wheel = h.Make<CPadlockObject>("Wheel", m_Game);
    std::shared_ptr<CPadlockButton> m_Left = h.Make<CPadlockButton>("Left", m_Game);
    std::shared_ptr<CPadlockButton> m_Right = h.Make<CPadlockButton>("Right", m_Game);
    std::vector<std::shared_ptr<CPadlockPiece>> m_Pieces;
};
} // namespace

TEST(Padlock, OneRightPressFlipsTheLastPieceTurnsHomeAndFinishesOnce)
{
    SPadlock lock;
    lock.Start();
    ASSERT_EQ(lock.m_Game->GetPadlock(), lock.m_Wheel) << "the wheel was found in the hierarchy";
    ASSERT_EQ(lock.m_Wheel->GetPieces().size(), 4u);
    lock.Press(lock.m_Right);
    EXPECT_EQ(lock.m_Wheel->GetTargetPiece(), -1);
    lock.Frames(3);
    EXPECT_TRUE(lock.m_Wheel->IsTurning());
    EXPECT_EQ(lock.m_Pieces[3]->GetCurrentState(), 0) << "no flip before the turn ends";
    lock.Frames(1);
    EXPECT_EQ(lock.m_Wheel->GetCurrentPiece(), 3);
    EXPECT_EQ(lock.m_Wheel->GetTargetPiece(), 3);
    EXPECT_EQ(lock.m_Pieces[3]->GetCurrentState(), 1);
    EXPECT_EQ(lock.m_Pieces[3]->GetTextureName(), "on.png");
    EXPECT_NEAR(lock.m_Wheel->GetRotation(), kPadlockPi / 2.0f, 1e-4f) << "a quarter right, wrapped into [0, 2 pi]";
    ASSERT_NE(lock.m_Game->GetFinalRotator(), nullptr) << "the turn home starts in the frame";
    lock.Frames(18);
    EXPECT_TRUE(lock.m_Game->IsRunning()) << "the turn home comes first";
    lock.Frames(1);
    lock.Frames(1);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(lock.m_Game->WasSkipped());
    EXPECT_NEAR(lock.m_Wheel->GetRotation(), 0.0f, 1e-4f);
    lock.Press(lock.m_Left);
    EXPECT_FALSE(lock.m_Wheel->IsTurning()) << "a solved wheel takes no press";
}

TEST(Padlock, APressDuringATurnIsLostAndATimeOfZeroEndsTheTurnNextFrame)
{
    SPadlock lock({0, 0, 0, 0});
    lock.Start();
    lock.Press(lock.m_Left);
    EXPECT_EQ(lock.m_Wheel->GetTargetPiece(), 1);
    lock.Frames(1);
    lock.Press(lock.m_Right);
    lock.Press(lock.m_Left);
    EXPECT_EQ(lock.m_Wheel->GetTargetPiece(), 1) << "neither press counts";
    lock.Frames(10);
    EXPECT_EQ(lock.m_Wheel->GetCurrentPiece(), 1);
    EXPECT_FALSE(lock.m_Wheel->IsTurning()) << "nothing was queued";
    EXPECT_EQ(lock.m_Pieces[1]->GetCurrentState(), 1);

    SPadlock quick({0, 0, 0, 0}, -1, 0.0f);
    quick.Start();
    quick.Press(quick.m_Left);
    quick.Frames(1, 0.001f);
    EXPECT_FALSE(quick.m_Wheel->IsTurning());
    EXPECT_EQ(quick.m_Pieces[1]->GetCurrentState(), 1);
}

TEST(Padlock, TheTurnHomeTakesASecondBeyondFiveDegreesElseATenthTheShortWay)
{
    struct
    {
        float degrees;
        float turn;
        float seconds;
    } const cases[] = {
        {10.0f, -10.0f, 1.0f},
        {-6.0f, 6.0f, 1.0f},
        {3.0f, -3.0f, 0.1f},
        {350.0f, 10.0f, 1.0f},
        {-357.0f, -3.0f, 0.1f},
    };
    for (const auto& row : cases)
    {
        SPadlock lock({0});
        lock.Start();
        lock.m_Wheel->SetRotation(row.degrees * kPadlockDegree);
        lock.m_Game->StartFinalRotation();
        const std::shared_ptr<CRotator>& rotator = lock.m_Game->GetFinalRotator();
        ASSERT_NE(rotator, nullptr);
        EXPECT_NEAR(rotator->GetFinalRotation() - row.degrees * kPadlockDegree, row.turn * kPadlockDegree, 1e-4f) << row.degrees;
        EXPECT_NEAR(std::fabs(rotator->GetSpeed()), std::fabs(row.turn * kPadlockDegree) / row.seconds, 1e-3f)
            << row.degrees;
    }
}

TEST(Padlock, TheInitialStateAppliesOnceAndATurnSavedHalfWayGoesOnAfterLoading)
{
    std::string saved;
    {
        SPadlock lock({0, 1, 0, 1});
        EXPECT_EQ(lock.m_Pieces[0]->GetInitialState(), -1);
        lock.Start();
        lock.Press(lock.m_Left);
        lock.Frames(2);
        ASSERT_TRUE(lock.m_Wheel->IsTurning());
        saved = SavedText(lock.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CPadlockMinigame>(*world->m_Hierarchy, "Padlock");
    auto wheel = FindObjectNamed<CPadlockObject>(*world->m_Hierarchy, "Wheel");
    auto second = FindObjectNamed<CPadlockPiece>(*world->m_Hierarchy, "Piece1");
    auto third = FindObjectNamed<CPadlockPiece>(*world->m_Hierarchy, "Piece2");
    ASSERT_TRUE(game && wheel && second && third);
    EXPECT_EQ(second->GetCurrentState(), 1) << "the loaded state, not the initial one again";
    EXPECT_EQ(second->GetInitialState(), -1);
    ASSERT_EQ(wheel->GetPieces().size(), 4u) << "the pieces found again at load";
    EXPECT_TRUE(wheel->IsTurning());
    EXPECT_NEAR(wheel->GetTurnTime(), 0.1f, 1e-4f);
    game->EnterLocation();
    game->LaunchGame();
    for (int i = 0; i < 3; ++i)
        world->m_Hierarchy->Update(0.05f);
    EXPECT_FALSE(wheel->IsTurning());
    EXPECT_EQ(wheel->GetCurrentPiece(), 1);
    EXPECT_EQ(second->GetCurrentState(), 0) << "the saved turn flipped the piece it came to";
    third->Toggle();
    third->OnLoad();
    EXPECT_EQ(third->GetCurrentState(), 1) << "a later load keeps the state";
}

TEST(Padlock, ASkipMidTurnSolvesEveryPieceAndFinishesInTheCall)
{
    SPadlock lock({0, 0, 1, 0});
    lock.Start();
    lock.Press(lock.m_Left);
    lock.Frames(1);
    lock.m_Game->InvokeSkip();
    EXPECT_TRUE(lock.m_Game->IsFinished());
    EXPECT_TRUE(lock.m_Game->WasSkipped());
    for (const auto& piece : lock.m_Pieces)
        EXPECT_EQ(piece->GetCurrentState(), 1);
    EXPECT_NEAR(lock.m_Wheel->GetRotation(), 0.0f, 1e-4f) << "the turn home completed";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

// The last press's own "OnClick" content would run for a press during the turn home, though the wheel takes
// none: the buttons leave the hit test from the solve to the finish, whatever content does to their
// "No Input" meanwhile (the demo's knobs switch it off on a press and on again a turn later), and come back
// as they were. A button content had switched off before stays off.
TEST(Padlock, TheSolvedWheelsTurnHomeKeepsTheButtonsOutOfTheHitTestTillTheFinish)
{
    SPadlock lock({0, 1, 1, 1});
    auto spare = lock.h.Make<CPadlockButton>("Spare", lock.m_Game);
    spare->SetEnabled(false);
    lock.Start();
    ASSERT_TRUE(lock.Pressable(lock.m_Left) && lock.Pressable(lock.m_Right));
    // Left, right, left: the second piece off and on again, the first on.
    for (const auto& button : {lock.m_Left, lock.m_Right, lock.m_Left})
    {
        EXPECT_TRUE(lock.Pressable(lock.m_Left) && lock.Pressable(lock.m_Right))
            << "an unsolved wheel's buttons";
        EXPECT_FALSE(lock.m_Game->AreButtonsHeld());
        lock.Press(button);
        ASSERT_TRUE(lock.m_Wheel->IsTurning()) << "the press before the solve turns the wheel";
        lock.Frames(4);
    }
    ASSERT_TRUE(lock.m_Wheel->IsSolved());
    ASSERT_NE(lock.m_Game->GetFinalRotator(), nullptr);
    EXPECT_TRUE(lock.m_Game->AreButtonsHeld());
    for (const auto& button : {lock.m_Left, lock.m_Right})
    {
        EXPECT_FALSE(button->IsEnabled()) << button->GetName();
        EXPECT_FALSE(lock.Pressable(button)) << button->GetName();
        button->SetNoInput(false);
        EXPECT_FALSE(lock.Pressable(button)) << "switching the input on again does not free it\n"
                                             << button->GetName();
    }
    EXPECT_EQ(lock.m_Left->IsNoInput(), 0) << "the hold leaves \"No Input\" to content";
    lock.Frames(19);
    ASSERT_TRUE(lock.m_Game->IsRunning());
    EXPECT_FALSE(lock.Pressable(lock.m_Right)) << "held to the end of the turn home";
    lock.Frames(2);
    ASSERT_TRUE(lock.m_Game->IsFinished());
    EXPECT_FALSE(lock.m_Game->AreButtonsHeld());
    EXPECT_TRUE(lock.Pressable(lock.m_Left) && lock.Pressable(lock.m_Right)) << "back at the finish";
    EXPECT_FALSE(spare->IsEnabled()) << "content's own switch is not the minigame's to undo";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

// A skip during the turn home finishes in the call and gives the buttons back; a skip before the solve holds
// nothing.
TEST(Padlock, ASkipGivesTheHeldButtonsBack)
{
    for (const bool solvedFirst : {true, false})
    {
        SPadlock lock;
        lock.Start();
        if (solvedFirst)
        {
            lock.Press(lock.m_Right);
            lock.Frames(5);
            ASSERT_TRUE(lock.m_Game->AreButtonsHeld());
        }
        lock.m_Game->InvokeSkip();
        EXPECT_TRUE(lock.m_Game->IsFinished()) << solvedFirst;
        EXPECT_FALSE(lock.m_Game->AreButtonsHeld()) << solvedFirst;
        EXPECT_TRUE(lock.m_Left->IsEnabled() && lock.m_Right->IsEnabled()) << solvedFirst;
    }
}

// A game saved during the turn home holds the buttons switched off in its file: loaded, the turn home starts
// again and keeps them out of the hit test, and its finish gives them back, as the unsaved run does.
TEST(Padlock, AGameSavedDuringTheTurnHomeKeepsTheButtonsHeldAfterLoading)
{
    std::string saved;
    {
        SPadlock lock;
        lock.Start();
        lock.Press(lock.m_Right);
        lock.Frames(8);
        ASSERT_TRUE(lock.m_Game->AreButtonsHeld());
        ASSERT_TRUE(lock.m_Game->IsRunning());
        saved = SavedText(lock.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CPadlockMinigame>(*world->m_Hierarchy, "Padlock");
    auto wheel = FindObjectNamed<CPadlockObject>(*world->m_Hierarchy, "Wheel");
    auto left = FindObjectNamed<CPadlockButton>(*world->m_Hierarchy, "Left");
    auto right = FindObjectNamed<CPadlockButton>(*world->m_Hierarchy, "Right");
    ASSERT_TRUE(game && wheel && left && right);
    EXPECT_EQ(game->GetFinalRotator(), nullptr) << "the loaded game turns home anew";
    game->EnterLocation();
    game->LaunchGame();
    world->m_Hierarchy->Update(0.05f);
    ASSERT_NE(game->GetFinalRotator(), nullptr);
    EXPECT_TRUE(game->AreButtonsHeld());
    right->SetNoInput(false);
    EXPECT_FALSE(SPadlock::PressableIn(*world->m_Hierarchy, right));
    EXPECT_FALSE(SPadlock::PressableIn(*world->m_Hierarchy, left));
    for (int i = 0; i < 25 && !game->IsFinished(); ++i)
        world->m_Hierarchy->Update(0.05f);
    ASSERT_TRUE(game->IsFinished());
    EXPECT_TRUE(SPadlock::PressableIn(*world->m_Hierarchy, right)) << "the held buttons came back";
    EXPECT_TRUE(SPadlock::PressableIn(*world->m_Hierarchy, left));
}

TEST(Padlock, WithoutAWheelOnlyTheSkipFinishesAndThereIsNoReset)
{
    SMinigameWorld h;
    h.Hear(h.Make<CPadlockMinigame>("Padlock"), {"OnFinished"});
    auto game = FindObjectNamed<CPadlockMinigame>(*h.m_Hierarchy, "Padlock");
    game->LaunchGame();
    for (int i = 0; i < 10; ++i)
        h->Update(0.1f);
    EXPECT_FALSE(game->IsFinished());
    CCapturedLog log;
    game->ResetGame();
    EXPECT_TRUE(log.HasLine("Reset function not implemented in this minigame"));
    game->InvokeSkip();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Padlock, DamagedWheelsTurnWithinTheirPiecesAndNumbersAndStillSkip)
{
    struct
    {
        const char* name;
        const char* field;
        const char* value;
        int32_t step;
        bool turns;
    } const cases[] = {
        {"no positions", "Pieces count", "0", 1, false},
        {"negative positions", "Pieces count", "-1", 1, false},
        {"more positions than pieces", "Pieces count", "6", -1, true},
        {"no number of seconds", "Piece rotation time", "nan", 1, true},
        {"negative seconds", "Piece rotation time", "-1", 1, true},
        {"a huge step", "Pieces count", "4", 2147483647, true},
        {"a position far off the wheel", "Current piece", "2147483647", 1, true},
        {"a base that is no number", "Base rotation", "inf", 1, true},
    };
    for (const auto& row : cases)
    {
        SPadlock lock({0, 0, 0, 0});
        EditFieldText(*lock.m_Wheel, row.field, row.value);
        lock.m_Left->SetTurn(true, row.step);
        lock.Start();
        lock.Press(lock.m_Left);
        EXPECT_EQ(lock.m_Wheel->IsTurning(), row.turns) << row.name;
        lock.Frames(40, 0.1f);
        EXPECT_FALSE(lock.m_Wheel->IsTurning()) << row.name;
        EXPECT_TRUE(std::isfinite(lock.m_Wheel->GetRotation())) << row.name;
        EXPECT_GE(lock.m_Wheel->GetCurrentPiece(), 0) << row.name;
        lock.m_Game->InvokeSkip();
        EXPECT_TRUE(lock.m_Game->IsFinished()) << row.name;
        EXPECT_TRUE(std::isfinite(lock.m_Wheel->GetRotation())) << row.name;
    }
}
} // namespace Tovra::Test
