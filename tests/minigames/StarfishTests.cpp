// The starfish: states and angles, the gem on a connection arm, tap turns that are not queued, the notifiers'
// cross-fade that swaps at mid-turn, the rotation sound's spacing, pairs matched by file name and the first
// match's events, the test held by a piece turning anywhere, entering a solved board, random starts, the
// drag's short snap, the skip and the reset of a piece without a board, a saved game and damaged fields.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Minigames/Starfish/CStarfishMinigame.h"
#include "core/Source/RTTI/CTrigger.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
namespace
{
constexpr float kFifth = 6.2831855f / 5.0f;
const std::vector<std::string> kGems = {"red.png", "blue.png", "green.png", "gold.png", "pearl.png"};

// Two pieces with the same gem pictures, arms 0 and 1 their connections; pair 1 and pair 3 compare the
// first connections, pair 2 the second ones. The left piece starts at 0, the right at 1: one tap on the
// right (down to 0) matches all three.
struct SStarfish
{
    explicit SStarfish(int32_t rightStart = 1, bool load = true)
    {
        h.Hear(m_Game, {"OnFinished"});
        m_Game->SetRotationSound("turn.wav", 1.0f);
        for (const auto& piece : {m_Left, m_Right})
        {
            piece->SetGems(kGems);
            piece->SetConnections(0, 1);
            piece->SetRotationTime(1.0f);
        }
        m_Left->SetInitialState(0);
        m_Right->SetInitialState(rightStart);
        m_Right->SetPosition(vec2{300.0f, 0.0f});
        for (int i = 0; i < 6; ++i)
        {
            m_Notifiers.push_back(h.Make<CStarfishNotifier>("N" + std::to_string(i), m_Game));
            m_Notifiers.back()->SetPiece(i % 2 == 0 ? m_Left : m_Right, i == 2 || i == 3 ? 1 : 0);
            m_Game->SetNotifier(i, m_Notifiers.back());
        }
        h.HearLists(m_Notifiers[0], {"OnMatchGained", "OnMatchLost"});
        h.HearLists(m_Notifiers[1], {"OnMatchGained", "OnMatchLost"});
        if (load)
            Load();
    }
    // As a file loads: the board gathers the pieces, the pieces set up, the notifiers follow them.
    void Load()
    {
        m_Game->OnLoad();
        m_Left->OnLoad();
        m_Right->OnLoad();
        for (const auto& notifier : m_Notifiers)
            notifier->OnLoad();
    }
    void Start()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.1f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    void Tap(const std::shared_ptr<CStarfishObject>& piece, int32_t kind = CLICK_LEFT)
    {
        piece->FireClickEvents(kind, vec2{});
    }

    SMinigameWorld h;
    std::shared_ptr<CStarfishMinigame> m_Game = h.Make<CStarfishMinigame>("Starfish");
    std::shared_ptr<CStarfishObject> m_Left = h.Make<CStarfishObject>("Left", m_Game);
    std::shared_ptr<CStarfishObject> m_Right = h.Make<CStarfishObject>("Right", m_Game);
    std::vector<std::shared_ptr<CStarfishNotifier>> m_Notifiers;
};
} // namespace

TEST(Starfish, StatesAndAnglesMapBothWays)
{
    SStarfish board;
    const CStarfishObject& piece = *board.m_Left;
    struct SCase
    {
        float angle;
        int32_t state;
    };
    const SCase cases[] = {
        {0.0f, 0},           {kFifth * 0.49f, 0}, {kFifth * 0.5f, 1},  {kFifth * 3.0f, 3},
        {6.2831855f, 0},     {-kFifth, 4},        {-kFifth * 6.0f, 4}, {kFifth * 4.6f, 0},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(piece.AngleToState(c.angle), c.state) << c.angle;
    for (float far : {-6.0127e22f, 1e30f, -3e38f})
    {
        const int32_t state = piece.AngleToState(far);
        EXPECT_TRUE(state >= 0 && state <= 4) << far;
    }
    EXPECT_FLOAT_EQ(piece.StateToAngle(-1), kFifth * 4.0f);
    EXPECT_FLOAT_EQ(piece.StateToAngle(7), kFifth * 2.0f);
}

TEST(Starfish, TheGemOnAnArmFollowsTheState)
{
    SStarfish board;
    EXPECT_EQ(board.m_Right->GetFirstConnectionGem(), "pearl.png") << "state 1 brings gem 4 to arm 0";
    EXPECT_EQ(board.m_Right->GetSecondConnectionGem(), "red.png");
    board.m_Right->SetConnections(7, 1);
    EXPECT_EQ(board.m_Right->GetFirstConnectionGem(), "red.png") << "an arm past the fifth shows the first gem";
    EXPECT_EQ(board.m_Notifiers[3]->GetTextureName(), "red.png") << "a notifier on the second connection";
}

TEST(Starfish, ATapTurnsOneFifthDownNotQueuedAndTheNotifiersSwapAtMidTurn)
{
    SStarfish board;
    board.Start();
    auto notifier = board.m_Notifiers[1];
    ASSERT_EQ(notifier->GetTextureName(), "pearl.png");
    board.Tap(board.m_Right, CLICK_RIGHT);
    EXPECT_FALSE(board.m_Right->IsRotating()) << "a right click does not turn";
    board.Tap(board.m_Right);
    board.Tap(board.m_Right);
    EXPECT_EQ(board.m_Right->GetTargetGem(), 0) << "the second tap is not queued";
    EXPECT_TRUE(notifier->IsFading());
    board.Frames(1, 0.25f);
    EXPECT_EQ(notifier->GetTextureName(), "pearl.png");
    EXPECT_NEAR(notifier->GetColor().a, 0.5f, 1e-4f) << "fading out";
    board.Frames(1, 0.25f);
    EXPECT_EQ(notifier->GetTextureName(), "red.png") << "the gem the arm will carry, from mid-turn";
    EXPECT_NEAR(board.m_Right->GetRotationAbsolute(), kFifth * 0.5f, 1e-4f) << "linear, downwards";
    board.Frames(2, 0.25f);
    EXPECT_TRUE(board.m_Right->IsRotating()) << "exactly the turn's length is not past it";
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    board.Frames(1, 0.25f);
    EXPECT_FALSE(board.m_Right->IsRotating());
    EXPECT_EQ(board.m_Right->GetCurrentGem(), 0);
    EXPECT_NEAR(board.m_Right->GetRotationAbsolute(), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(notifier->GetColor().a, 1.0f);
    EXPECT_EQ(JournalLines("actions "), std::vector<std::string>({"actions OnMatchGained", "actions OnMatchGained",
                                                                 "actions OnFinished"}))
        << "the first match told to both notifiers, no loss before it";
    EXPECT_FALSE(board.m_Game->WasSkipped());
}

TEST(Starfish, TheRotationSoundPlaysOncePerSoundLength)
{
    SStarfish board(3);
    board.Start();
    board.Tap(board.m_Right);
    EXPECT_TRUE(JournalLines("sound turn.wav").empty()) << "right after load the timer only equals the length";
    board.Frames(11);
    board.Tap(board.m_Right);
    EXPECT_EQ(JournalLines("sound turn.wav").size(), 1u);
    board.Frames(5);
    board.Tap(board.m_Left);
    EXPECT_EQ(JournalLines("sound turn.wav").size(), 1u) << "half a second later: still silent";
}

TEST(Starfish, APieceTurningAnywhereHoldsTheTestAndEnteringASolvedBoardFinishesIt)
{
    SStarfish board(0, false);
    auto stray = board.h.Make<CStarfishObject>("Stray");
    EditFieldText(*stray, "target_gem", "2");
    board.Load();
    board.Start();
    EXPECT_EQ(board.m_Game->GetPieceCount(), 3u) << "every piece of the hierarchy";
    board.m_Game->CheckMatches();
    EXPECT_FALSE(board.m_Game->IsFinished()) << "a piece outside the board still turns";
    EditFieldText(*stray, "target_gem", "0");
    board.m_Game->EnterLocation();
    EXPECT_TRUE(board.m_Game->IsFinished()) << "a running board left solved finishes on entry";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Starfish, ARandomStartIsOneTwoOrThree)
{
    std::set<int32_t> seen;
    for (uint32_t i = 0; i < 40; ++i)
    {
        NiloSrand(i * 2654435761u);
        SStarfish board(-1);
        seen.insert(board.m_Right->GetCurrentGem());
    }
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
}

TEST(Starfish, ADragFollowsThePointerAndSnapsTheShortWayWithinAQuarterSecond)
{
    SStarfish board(4);
    board.Start();
    auto piece = board.m_Right;
    const vec2 centre = piece->GetPositionAbsolute();
    SDragGestureEventInfo drag;
    drag.position = centre + vec2{100.0f, 0.0f};
    piece->DragStart(drag);
    const float turn = 1.17f;
    drag.position = centre + vec2{100.0f * std::cos(turn), 100.0f * std::sin(turn)};
    piece->DragUpdate(drag);
    EXPECT_NEAR(piece->GetRotation(), kFifth * 4.0f + turn, 1e-3f);
    EXPECT_EQ(piece->GetCurrentGem(), 0) << "nearly a whole turn is state 0";
    EXPECT_EQ(JournalLines("sound turn.wav").size(), 0u);
    piece->DragEnd(drag);
    EXPECT_TRUE(piece->IsRotating()) << "the snap runs";
    board.Frames(1, 0.05f);
    EXPECT_FALSE(piece->IsRotating());
    EXPECT_NEAR(piece->GetRotation(), 6.2831855f, 1e-4f) << "forwards by a little, not back by a whole turn";
    board.Frames(1);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << "the settled snap is tested: both pieces at 0";

    // Half a step past a state, the longest snap: a quarter of a second.
    SStarfish half(0);
    half.Start();
    const vec2 c2 = half.m_Right->GetPositionAbsolute();
    drag.position = c2 + vec2{100.0f, 0.0f};
    half.m_Right->DragStart(drag);
    const float past = kFifth * 0.5f + 2e-4f;
    drag.position = c2 + vec2{100.0f * std::cos(past), 100.0f * std::sin(past)};
    half.m_Right->DragEnd(drag);
    EXPECT_EQ(half.m_Right->GetCurrentGem(), 1) << "just past half a step snaps on";
    half.Frames(1, 0.24f);
    EXPECT_TRUE(half.m_Right->IsRotating());
    half.Frames(1, 0.02f);
    EXPECT_FALSE(half.m_Right->IsRotating());
    EXPECT_NEAR(half.m_Right->GetRotation(), kFifth, 1e-4f);
}

TEST(Starfish, ACancelledDragRestoresTheStartWithoutATest)
{
    SStarfish board(0);
    board.Start();
    SDragGestureEventInfo drag;
    const vec2 centre = board.m_Right->GetPositionAbsolute();
    drag.position = centre + vec2{100.0f, 0.0f};
    board.m_Right->DragStart(drag);
    drag.position = centre + vec2{0.0f, 100.0f};
    board.m_Right->DragUpdate(drag);
    EXPECT_NE(board.m_Right->GetCurrentGem(), 0);
    board.m_Right->DragCancel(drag);
    EXPECT_EQ(board.m_Right->GetCurrentGem(), 0);
    EXPECT_NEAR(board.m_Right->GetRotation(), 0.0f, 1e-5f);
    EXPECT_FALSE(board.m_Game->IsFinished()) << "a cancel runs no test, even on a solved board";
}

TEST(Starfish, ASkipResetsEveryPieceAndFinishesEvenWithANotifierMissing)
{
    SStarfish board(3, false);
    auto stray = board.h.Make<CStarfishObject>("Stray");
    stray->SetRotation(2.0f);
    board.Load();
    board.m_Game->SetNotifier(5, nullptr);
    board.Start();
    board.m_Game->InvokeSkip();
    EXPECT_EQ(board.m_Right->GetCurrentGem(), 0);
    EXPECT_NEAR(board.m_Right->GetRotationAbsolute(), 0.0f, 1e-5f);
    EXPECT_NEAR(stray->GetRotationAbsolute(), 0.0f, 1e-5f) << "a piece without a board only turns";
    EXPECT_EQ(board.m_Notifiers[1]->GetTextureName(), "red.png");
    EXPECT_TRUE(board.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Starfish, NotifiersConnectOnceFinishTheirFadeAloneAndStopWhenThePieceGoes)
{
    SStarfish board;
    board.m_Notifiers[1]->OnLoad();
    std::shared_ptr<CTrigger> trigger = board.m_Right->FindTrigger("OnStateChanged");
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->GetCount(), 3u) << "three notifiers, each once after two loads";
    board.Start();
    board.Tap(board.m_Right);
    board.Frames(3);
    board.m_Notifiers[1]->SetMatched(true);
    board.m_Notifiers[1]->SetMatched(true);
    EXPECT_EQ(JournalLines("actions OnMatchGained").size(), 1u) << "matched twice is gained once";
    board.h->DestroyObject(board.m_Right);
    board.m_Right.reset();
    board.Frames(1);
    EXPECT_FALSE(board.m_Notifiers[1]->IsFading());
    EXPECT_FLOAT_EQ(board.m_Notifiers[1]->GetColor().a, 1.0f) << "a fade whose piece went ends fully shown";
}

TEST(Starfish, ASavedGameMidTurnReloadsWithTheTurnDoneAndPlaysOn)
{
    SStarfish board;
    board.Start();
    board.Tap(board.m_Right);
    board.Frames(3);
    auto world = LoadedWorld(SavedText(board.h));
    auto game = FindObjectNamed<CStarfishMinigame>(*world->m_Hierarchy, "Starfish");
    auto right = FindObjectNamed<CStarfishObject>(*world->m_Hierarchy, "Right");
    auto notifier = FindObjectNamed<CStarfishNotifier>(*world->m_Hierarchy, "N1");
    ASSERT_TRUE(game && right && notifier);
    EXPECT_EQ(right->GetCurrentGem(), 0) << "the load turned the piece to its target";
    EXPECT_NEAR(right->GetRotationAbsolute(), 0.0f, 1e-5f);
    EXPECT_TRUE(notifier->IsFading()) << "the fade starts again from its beginning";
    game->EnterLocation();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(Starfish, DamagedFieldsLoadIntoRangeAndTheSkipStillFinishes)
{
    for (const char* gem : {"2147483647", "-2147483647", "99"})
    {
        SStarfish board(0, false);
        EditFieldText(*board.m_Right, "current_gem", gem);
        EditFieldText(*board.m_Right, "target_gem", gem);
        EditFieldText(*board.m_Right, "initialized_starfish", "1");
        EditFieldText(*board.m_Right, "Rotation time", "nan");
        EditFieldText(*board.m_Right, "base_rotation", "nan");
        EditFieldText(*board.m_Game, "Sound.Sound length", "nan");
        board.Load();
        board.Start();
        EXPECT_GE(board.m_Right->GetCurrentGem(), 0) << gem;
        EXPECT_LE(board.m_Right->GetCurrentGem(), 4) << gem;
        board.Tap(board.m_Right);
        board.Frames(12);
        EXPECT_FALSE(board.m_Right->IsRotating()) << gem;
        EXPECT_TRUE(std::isfinite(board.m_Right->GetRotationAbsolute())) << gem;
        board.m_Game->InvokeSkip();
        EXPECT_TRUE(board.m_Game->IsFinished()) << gem;
    }
}
} // namespace Tovra::Test
