// The check-solution shell (finished when every listed piece that still exists is solved, a skip that
// solves the pieces and finishes on the next frame, also when a piece cannot solve itself) and the ladder,
// a deprecated minigame with no play: it loads, launches and skips, and its panels ignore clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart1/CCheckSolutionMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CLadderMinigame.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
// A piece that says it is solved when the test says so; asked to solve itself it writes "solve <name>" into
// the journal and becomes solved only when it can.
class CCheckedTestPiece : public CMinigameObject
{
    TV_RTTI_CLASS(CCheckedTestPiece, CMinigameObject)

public:
    bool IsSolved() const override { return m_Solved; }
    void Solve() override
    {
        MinigameJournal().push_back("solve " + GetName());
        if (m_CanSolve)
            m_Solved = true;
    }

    bool m_Solved = false;
    bool m_CanSolve = true;
};
TV_RTTI_IMPLEMENT(CCheckedTestPiece, 0)
bool CCheckedTestPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
using Lines = std::vector<std::string>;

struct SCheckBoard
{
    SCheckBoard() { h.Hear(m_Game, {"OnSkipped", "OnFinished"}); }
    std::shared_ptr<CCheckedTestPiece> Piece(const std::string& name, bool solved = false)
    {
        auto piece = h.Make<CCheckedTestPiece>(name);
        piece->m_Solved = solved;
        m_Game->AddConnector(piece);
        return piece;
    }
    // A listed piece that no longer exists.
    void GonePiece()
    {
        std::shared_ptr<CCheckedTestPiece> gone = Piece("Gone");
        h->DestroyObject(gone);
    }
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    Lines Finishes() const { return JournalLines("actions OnFinished"); }

    SMinigameWorld h;
    std::shared_ptr<CCheckSolutionMinigame> m_Game = h.Make<CCheckSolutionMinigame>("Checker");
};
} // namespace

TEST(CheckSolution, ItRegistersOneListFieldAndTheLadderIsDeprecated)
{
    struct SRow
    {
        const char* name;
        uint32_t flags;
    };
    for (const SRow& row : {SRow{"CCheckSolutionMinigame", 0u}, SRow{"CLadderMinigame", 264u}})
    {
        const auto type = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact(row.name));
        ASSERT_TRUE(type) << row.name;
        ASSERT_TRUE(type->GetBaseClass()) << row.name;
        EXPECT_EQ(type->GetBaseClass()->GetName(), "CBaseMinigame") << row.name;
        EXPECT_EQ(type->GetClassFlags(), row.flags) << row.name;
    }
    const auto checker = std::dynamic_pointer_cast<CClassTypeInfo>(FindTypeInfoExact("CCheckSolutionMinigame"));
    EXPECT_TRUE(checker->FindField("Connectors"));
}

// Nothing to wait for: the first frame of a run finishes it, and no frame before the launch does.
TEST(CheckSolution, ANothingToWaitForListFinishesOnTheFirstUpdateAfterTheLaunchNeverBefore)
{
    enum class EList
    {
        Empty,
        OnlyAGonePiece,
        OnlyAnUnsetEntry,
        AllSolvedBeforeTheLaunch,
    };
    for (const EList list : {EList::Empty, EList::OnlyAGonePiece, EList::OnlyAnUnsetEntry,
                             EList::AllSolvedBeforeTheLaunch})
    {
        SCOPED_TRACE(static_cast<int>(list));
        SCheckBoard board;
        if (list == EList::OnlyAGonePiece)
            board.GonePiece();
        if (list == EList::OnlyAnUnsetEntry)
            board.m_Game->AddConnector(nullptr);
        if (list == EList::AllSolvedBeforeTheLaunch)
        {
            board.Piece("A", true);
            board.Piece("B", true);
        }
        board.m_Game->Update(0.1f);
        EXPECT_FALSE(board.m_Game->IsFinished()) << "not launched";
        board.Launch();
        EXPECT_TRUE(board.m_Game->IsRunning());
        EXPECT_FALSE(board.m_Game->IsFinished()) << "the launch itself checks nothing";
        board.m_Game->Update(0.1f);
        EXPECT_TRUE(board.m_Game->IsFinished());
        EXPECT_FALSE(board.m_Game->WasSkipped());
        board.m_Game->Update(0.1f);
        EXPECT_EQ(board.Finishes(), Lines{"actions OnFinished"}) << "finished once";
    }
}

TEST(CheckSolution, OneUnsolvedPieceHoldsTheGameUntilItIsSolvedWhereverItStandsInTheList)
{
    for (size_t unsolved = 0; unsolved < 3; ++unsolved)
    {
        SCOPED_TRACE(unsolved);
        SCheckBoard board;
        std::vector<std::shared_ptr<CCheckedTestPiece>> pieces;
        for (size_t i = 0; i < 3; ++i)
            pieces.push_back(board.Piece("P" + std::to_string(i), i != unsolved));
        board.Launch();
        for (int frame = 0; frame < 5; ++frame)
            board.m_Game->Update(0.1f);
        EXPECT_FALSE(board.m_Game->IsFinished());
        EXPECT_TRUE(board.m_Game->IsRunning());
        pieces[unsolved]->m_Solved = true;
        board.m_Game->Update(0.1f);
        EXPECT_TRUE(board.m_Game->IsFinished());
        EXPECT_FALSE(board.m_Game->WasSkipped());
    }
}

// A skip solves the pieces in list order, finishes nothing itself, and the next frame finishes the game as
// skipped, also when a piece stays unsolved (else the game would run on with its skip spent).
TEST(CheckSolution, ASkipSolvesThePiecesInOrderAndTheNextUpdateFinishesItAsSkipped)
{
    for (const bool lastCanSolve : {true, false})
    {
        SCOPED_TRACE(lastCanSolve);
        SCheckBoard board;
        board.Piece("A");
        board.GonePiece();
        board.Piece("B", true);
        auto last = board.Piece("C");
        last->m_CanSolve = lastCanSolve;
        board.Launch();
        board.m_Game->InvokeSkip();
        EXPECT_EQ(JournalLines("solve"), (Lines{"solve A", "solve B", "solve C"}));
        EXPECT_EQ(JournalLines("actions"), Lines{"actions OnSkipped"});
        EXPECT_FALSE(board.m_Game->IsFinished()) << "the skip waits for the next frame";
        EXPECT_TRUE(board.m_Game->IsRunning());
        board.m_Game->InvokeSkip();
        EXPECT_EQ(JournalLines("actions OnSkipped").size(), 1u) << "a second skip meanwhile is refused";
        board.m_Game->Update(0.1f);
        EXPECT_TRUE(board.m_Game->IsFinished());
        EXPECT_TRUE(board.m_Game->WasSkipped());
        EXPECT_FALSE(board.m_Game->IsSkipping());
        EXPECT_EQ(board.Finishes(), Lines{"actions OnFinished"});
    }
}

// A skip of a game that does not run finishes nothing and leaves no mark: the later solve by play is no skip.
TEST(CheckSolution, ASkipBeforeTheLaunchLeavesALaterSolveUnskipped)
{
    SCheckBoard board;
    auto piece = board.Piece("A");
    piece->m_CanSolve = false;
    board.m_Game->InvokeSkip();
    EXPECT_FALSE(board.m_Game->IsSkipping());
    board.Launch();
    board.m_Game->Update(0.1f);
    EXPECT_FALSE(board.m_Game->IsFinished()) << "the piece is still unsolved";
    piece->m_Solved = true;
    board.m_Game->Update(0.1f);
    EXPECT_TRUE(board.m_Game->IsFinished());
    EXPECT_FALSE(board.m_Game->WasSkipped());
}

TEST(CheckSolution, ItsListOfPiecesComesBackFromASavedGame)
{
    SCheckBoard board;
    board.Piece("A");
    board.Piece("B");
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(board.h));
    auto game = FindObjectNamed<CCheckSolutionMinigame>(*loaded->m_Hierarchy, "Checker");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->GetConnectors().size(), 2u);
    EXPECT_EQ(game->GetConnectors()[0].lock(), FindObjectNamed<CCheckedTestPiece>(*loaded->m_Hierarchy, "A"));
    EXPECT_EQ(game->GetConnectors()[1].lock(), FindObjectNamed<CCheckedTestPiece>(*loaded->m_Hierarchy, "B"));
    game->LaunchGame();
    game->Update(0.1f);
    EXPECT_FALSE(game->IsFinished()) << "two unsolved pieces";
}

// ---- The ladder ------------------------------------------------------------------------------------------

TEST(Ladder, ContentNamingItLoadsLaunchesAndSkipsAndItsPanelsIgnoreClicks)
{
    SMinigameWorld made;
    auto ladder = made.Make<CLadderMinigame>("Ladder");
    made.Make<CPanel>("Rung", ladder);
    made.Make<CPanel>("Nail", ladder);
    std::unique_ptr<SMinigameWorld> loaded = LoadedWorld(SavedText(made));
    auto game = FindObjectNamed<CLadderMinigame>(*loaded->m_Hierarchy, "Ladder");
    ASSERT_NE(game, nullptr);
    loaded->Hear(game, {"OnStart", "OnSkipped", "OnFinished"});
    game->LaunchGame();
    EXPECT_TRUE(game->IsRunning());
    MinigameJournal().clear();

    for (const char* name : {"Rung", "Nail"})
    {
        auto panel = FindObjectNamed<CPanel>(*loaded->m_Hierarchy, name);
        ASSERT_NE(panel, nullptr) << name;
        panel->FireMouseButtonDown(0, vec2{});
    }
    game->FireMouseButtonDown(0, vec2{});
    for (int frame = 0; frame < 3; ++frame)
        game->Update(0.1f);
    EXPECT_TRUE(game->IsRunning()) << "a click on a panel plays nothing";
    EXPECT_FALSE(game->IsFinished());
    EXPECT_TRUE(JournalLines("actions").empty()) << testing::PrintToString(MinigameJournal());

    game->InvokeSkip();
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(game->WasSkipped());
    EXPECT_EQ(JournalLines("actions"), (Lines{"actions OnSkipped", "actions OnFinished"}));
}
} // namespace Tovra::Test
