// The catch-prey board: its generated layout, the staggered rows' neighbours, damaged sizes and counts, the
// editor's resize, a saved board with strays and holes; the turns (the prey's shortest escape, a game over and
// the new deal, a catch, wandering when fenced in), the presses that do nothing, the skip and a saved game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Minigames/MinigamesPart1/CCatchPreyMinigame.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
struct SPreyCell
{
    int32_t x;
    int32_t y;
    bool operator==(const SPreyCell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SPreyCell& cell)
{
    return out << "(" << cell.x << ", " << cell.y << ")";
}

struct SCatchPrey
{
    SCatchPrey()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Game->SetTextures("free.png", "locked.png", "prey.png");
    }

    // A board of that size dealt with no locks, then given the layout: a row a string from the top, '.' free,
    // '#' locked, 'P' the prey.
    void Lay(const std::vector<std::string>& rows)
    {
        m_Game->SetBoardSize(static_cast<uint32_t>(rows[0].size()), static_cast<uint32_t>(rows.size()));
        m_Game->SetBlocksLockedAtStart(0);
        m_Game->GenerateBoard();
        for (size_t y = 0; y < rows.size(); ++y)
        {
            for (size_t x = 0; x < rows[y].size(); ++x)
            {
                auto block = Block(static_cast<int32_t>(x), static_cast<int32_t>(y));
                const char c = rows[y][x];
                block->SetBlockType(c == '#' ? 1 : c == 'P' ? 2 : 0);
                block->SetTexture(c == '#' ? "locked.png" : c == 'P' ? "prey.png" : "free.png");
            }
        }
    }
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    std::shared_ptr<CCatchPreyBlock> Block(int32_t x, int32_t y) const
    {
        auto block = m_Game->GetBlock(x, y);
        EXPECT_NE(block, nullptr) << x << ", " << y;
        return block;
    }
    void Press(int32_t x, int32_t y, int32_t kind = CLICK_LEFT)
    {
        auto block = Block(x, y);
        block->FireClickEvents(kind, block->GetPositionAbsolute());
    }
    SPreyCell Prey() const
    {
        auto prey = m_Game->GetPrey();
        return prey ? SPreyCell{static_cast<int32_t>(prey->GetBoardX()), static_cast<int32_t>(prey->GetBoardY())}
                    : SPreyCell{-1, -1};
    }
    int Count(int32_t type) const
    {
        int count = 0;
        for (uint32_t x = 0; x < m_Game->GetBoardWidth(); ++x)
            for (uint32_t y = 0; y < m_Game->GetBoardHeight(); ++y)
                if (auto block = m_Game->GetBlock(static_cast<int32_t>(x), static_cast<int32_t>(y)))
                    count += block->GetBlockType() == type ? 1 : 0;
        return count;
    }
    std::vector<std::shared_ptr<CCatchPreyBlock>> AllBlocks() const
    {
        std::vector<std::shared_ptr<CCatchPreyBlock>> blocks;
        const auto found = h.m_Hierarchy->FindObjectsOfType(CCatchPreyBlock::GetStaticTypeInfo());
        for (const auto& object : found->GetObjects())
            if (auto block = DynamicCast<CCatchPreyBlock>(object); block && block->GetHierarchyPtr() != nullptr)
                blocks.push_back(block);
        return blocks;
    }
    // A scenario that plays for half a second.
    std::shared_ptr<CScenario> Scenario(const std::string& name)
    {
        auto scenario = h.Make<CScenario>(name);
        EditFieldText(*scenario, "Force scenario time", "1");
        EditFieldText(*scenario, "Forced scenario time", "0.5");
        return scenario;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            h->Update(0.1f);
    }

    SMinigameWorld h;
    std::shared_ptr<CCatchPreyMinigame> m_Game = h.Make<CCatchPreyMinigame>("CatchPrey");
};
} // namespace

TEST(CatchPrey, TheDefaultsLayTenByTenStaggeredBlocksUnderCatchElementsWithThePreyInTheCentre)
{
    SCatchPrey game;
    NiloSrand(3);
    game.m_Game->GenerateBoard();
    ASSERT_NE(game.m_Game->FindChild("CatchElements"), nullptr);
    ASSERT_EQ(game.AllBlocks().size(), 100u);
    EXPECT_EQ(game.Prey(), (SPreyCell{5, 5}));
    EXPECT_EQ(game.Count(2), 1);
    EXPECT_GE(game.Count(1), 1);
    EXPECT_LE(game.Count(1), 10);
    struct
    {
        int32_t x;
        int32_t y;
        vec2 place;
    } const cells[] = {{0, 0, {0.0f, 0.0f}}, {1, 0, {50.0f, 0.0f}}, {0, 1, {25.0f, 55.0f}},
                       {3, 2, {150.0f, 110.0f}}, {9, 9, {475.0f, 495.0f}}};
    for (const auto& cell : cells)
    {
        auto block = game.Block(cell.x, cell.y);
        EXPECT_EQ(block->GetName(), "Element_" + std::to_string(cell.x) + "_" + std::to_string(cell.y));
        EXPECT_EQ(block->GetPosition(), cell.place) << cell.x << ", " << cell.y;
        EXPECT_EQ(block->GetWidth(), 50.0f);
        EXPECT_EQ(block->GetHeight(), 50.0f);
        EXPECT_TRUE(block->IsPivotInCenter());
        EXPECT_EQ(block->GetParent(), game.m_Game->FindChild("CatchElements"));
        const int32_t type = block->GetBlockType();
        EXPECT_EQ(block->GetTextureName(), type == 1 ? "locked.png" : type == 2 ? "prey.png" : "free.png");
    }
}

TEST(CatchPrey, NeighboursFollowTheEvenAndTheOddRowsTablesAndEndAtTheBoard)
{
    SCatchPrey game;
    game.Lay({"......", "......", "......", "......"});
    const SPreyCell even[6] = {{1, 1}, {2, 1}, {3, 2}, {2, 3}, {1, 3}, {1, 2}};
    const SPreyCell odd[6] = {{2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {1, 1}};
    for (int32_t direction = 0; direction < 6; ++direction)
    {
        auto fromEven = game.m_Game->GetNeighbour(game.Block(2, 2), direction);
        auto fromOdd = game.m_Game->GetNeighbour(game.Block(2, 1), direction);
        ASSERT_TRUE(fromEven && fromOdd) << direction;
        EXPECT_EQ((SPreyCell{static_cast<int32_t>(fromEven->GetBoardX()), static_cast<int32_t>(fromEven->GetBoardY())}),
                  even[direction])
            << direction;
        EXPECT_EQ((SPreyCell{static_cast<int32_t>(fromOdd->GetBoardX()), static_cast<int32_t>(fromOdd->GetBoardY())}),
                  odd[direction])
            << direction;
    }
    EXPECT_EQ(game.m_Game->GetNeighbour(game.Block(2, 2), 6), nullptr);
    EXPECT_EQ(game.m_Game->GetNeighbour(game.Block(2, 2), -1), nullptr);
    EXPECT_EQ(game.m_Game->GetNeighbour(nullptr, 0), nullptr);
    EXPECT_EQ(game.m_Game->GetNeighbour(game.Block(0, 0), 0), nullptr) << "above the first row";
    EXPECT_EQ(game.m_Game->GetNeighbour(game.Block(5, 1), 2), nullptr) << "right of the last column";
    EXPECT_NE(game.m_Game->GetNeighbour(game.Block(0, 1), 4), nullptr) << "an odd row's lower left is its column";
    EXPECT_TRUE(game.m_Game->IsOnBorder(game.Block(5, 2)));
    EXPECT_TRUE(game.m_Game->IsOnBorder(game.Block(2, 3)));
    EXPECT_FALSE(game.m_Game->IsOnBorder(game.Block(4, 2)));
    EXPECT_FALSE(game.m_Game->IsOnBorder(nullptr));
}

TEST(CatchPrey, DamagedSizesAndCountsBuildWhatFitsAndEnd)
{
    struct
    {
        const char* name;
        uint32_t width;
        uint32_t height;
        uint32_t locks;
        size_t blocks;
        bool prey;
    } const cases[] = {
        {"no columns", 0, 10, 10, 0, false},
        {"no rows", 10, 0, 10, 0, false},
        {"one block", 1, 1, 5, 1, true},
        {"more locks than blocks", 3, 3, 4294967295u, 9, true},
        {"more than ten thousand cells", 2147483647u, 10, 10, 100, false},
    };
    for (const auto& row : cases)
    {
        SCatchPrey game;
        NiloSrand(11);
        game.m_Game->GenerateBoard();
        ASSERT_EQ(game.AllBlocks().size(), 100u);
        CCapturedLog log;
        game.m_Game->SetBoardSize(row.width, row.height);
        game.m_Game->SetBlocksLockedAtStart(row.locks);
        game.m_Game->GenerateBoard();
        EXPECT_EQ(game.AllBlocks().size(), row.blocks) << row.name;
        EXPECT_EQ(game.m_Game->GetPrey() != nullptr, row.prey) << row.name;
        if (row.prey)
            EXPECT_EQ(game.Prey(), (SPreyCell{static_cast<int32_t>(row.width / 2), static_cast<int32_t>(row.height / 2)}))
                << row.name << ": the centre stays the prey though a lock drew it";
        if (row.blocks == 0)
            EXPECT_EQ(game.Count(1), 0) << row.name;
        EXPECT_EQ(log.CountLetter('e'), row.width == 2147483647u ? 1 : 0) << row.name;
        // A press still does no harm; a board too large is refused again by the load, with the load's line.
        game.Launch();
        EXPECT_EQ(log.Count("Loading board error! Unknown elements found!"), row.width == 2147483647u ? 2 : 0)
            << row.name;
        for (const auto& block : game.AllBlocks())
            block->FireClickEvents(CLICK_LEFT, block->GetPositionAbsolute());
        game.m_Game->InvokeSkip();
        EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u) << row.name;
    }
}

TEST(CatchPrey, NarrowingTheBoardInTheEditorDestroysTheLastColumnsAndWideningMakesThemAnew)
{
    SCatchPrey game;
    game.m_Game->GenerateBoard();
    EditFieldText(*game.m_Game, "Board Width", "8");
    ASSERT_EQ(game.AllBlocks().size(), 80u);
    EXPECT_EQ(game.m_Game->GetBlock(8, 0), nullptr);
    EXPECT_EQ(game.Prey(), (SPreyCell{4, 5}));
    EXPECT_EQ(game.Count(2), 1) << "the old centre is dealt free again";
    const auto before = game.AllBlocks();
    EditFieldText(*game.m_Game, "Board Width", "10");
    ASSERT_EQ(game.AllBlocks().size(), 100u);
    int created = 0;
    for (const auto& block : game.AllBlocks())
    {
        if (std::find(before.begin(), before.end(), block) != before.end())
            continue;
        ++created;
        EXPECT_GE(block->GetBoardX(), 8u);
        EXPECT_EQ(block->GetName(),
                  "Element_" + std::to_string(block->GetBoardX()) + "_" + std::to_string(block->GetBoardY()));
    }
    EXPECT_EQ(created, 20);
    EditFieldText(*game.m_Game, "Block size", "30:40");
    EXPECT_EQ(game.Block(1, 1)->GetPosition(), (vec2{55.0f, 45.0f})) << "a layout field lays it out again";
}

TEST(CatchPrey, ALoadedBoardDestroysAStrayBlockAndReportsAHoleOnceEach)
{
    SCatchPrey game;
    game.Lay({"...", ".P.", "..."});
    auto stray = game.h.Make<CCatchPreyBlock>("Stray", game.m_Game->FindChild("CatchElements"));
    stray->SetBoardPosition(12, 0);
    game.h.m_Hierarchy->DestroyObject(game.Block(2, 2));
    CCapturedLog log;
    game.Launch();
    EXPECT_EQ(log.Count("Loading board error! Unknown elements found!"), 1);
    EXPECT_EQ(log.Count("Loading board error! Not all elements found!"), 1);
    EXPECT_EQ(stray->GetHierarchyPtr(), nullptr) << "destroyed";
    EXPECT_EQ(game.Prey(), (SPreyCell{1, 1}));
    EXPECT_EQ(game.m_Game->GetBlock(2, 2), nullptr) << "the hole acts as a missing neighbour";
}

TEST(CatchPrey, ThePreyTakesTheFirstStepOfAShortestFreeWayAndReachingTheBorderDealsANewBoard)
{
    struct
    {
        const char* name;
        std::vector<std::string> rows;
        SPreyCell step;
    } const cases[] = {
        {"a free border block beside it", {".....", ".P...", ".....", ".....", "....."}, {1, 0}},
        {"two steps out, up left first", {".....", ".....", "..P..", ".....", "....."}, {1, 1}},
        {"two steps out, its up left locked", {".....", ".#...", "..P..", ".....", "....."}, {2, 1}},
    };
    for (const auto& row : cases)
    {
        for (const bool withScenario : {true, false})
        {
            SCatchPrey game;
            game.Lay(row.rows);
            auto gameOver = game.Scenario("GameOver");
            if (withScenario)
                game.m_Game->SetScenarios(nullptr, nullptr, gameOver);
            game.Launch();
            NiloSrand(5);
            game.Press(4, 4);
            const bool escaped = row.step.y == 0;
            if (!escaped || withScenario)
            {
                EXPECT_EQ(game.Prey(), row.step) << row.name;
                EXPECT_EQ(game.Block(row.step.x, row.step.y)->GetTextureName(), "prey.png") << row.name;
                EXPECT_EQ(game.Count(2), 1) << row.name << ": the prey's role passed on";
            }
            if (!escaped)
            {
                EXPECT_EQ(game.Block(4, 4)->GetBlockType(), 1) << row.name;
                continue;
            }
            if (withScenario)
            {
                EXPECT_TRUE(gameOver->IsPlaying()) << row.name << ": game over in the same turn";
                game.Press(3, 3);
                EXPECT_EQ(game.Block(3, 3)->GetBlockType(), 0) << "no press while the game over plays";
                game.Frames(8);
            }
            EXPECT_EQ(game.Prey(), (SPreyCell{2, 2})) << row.name << ": a new board";
            EXPECT_EQ(game.Block(4, 4)->GetBlockType() == 1, game.Block(4, 4)->GetTextureName() == "locked.png");
            EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << row.name;
            EXPECT_TRUE(game.m_Game->IsRunning()) << row.name << ": play goes on";
        }
    }
}

TEST(CatchPrey, ThePreysSearchAcrossALargeBoardAllocatesNothingOnceItsQueueHasGrown)
{
    SCatchPrey game;
    game.m_Game->SetBoardSize(20, 20);
    game.m_Game->SetBlocksLockedAtStart(0);
    game.m_Game->GenerateBoard();
    // A wall round the prey with one gap far from the border's nearest point: the search crosses the board.
    for (int32_t i = 3; i < 17; ++i)
        for (const auto& [x, y] : {std::pair{i, 3}, std::pair{i, 16}, std::pair{3, i}, std::pair{16, i}})
            if (!(x == 3 && y == 10))
                game.Block(x, y)->SetBlockType(1);
    const auto prey = game.m_Game->GetPrey();
    ASSERT_NE(prey, nullptr);
    const auto first = game.m_Game->GetNextRunningBlock(prey);
    ASSERT_NE(first, prey);
    const CAllocationCount count;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(game.m_Game->GetNextRunningBlock(prey), first);
    EXPECT_EQ(count.Made(), 0);
}

TEST(CatchPrey, LockingThePreysLastFreeNeighbourCatchesItAndFinishes)
{
    SCatchPrey game;
    game.Lay({".....", ".##..", ".#P..", ".##..", "....."});
    game.Launch();
    game.Press(3, 2);
    EXPECT_EQ(game.Prey(), (SPreyCell{2, 2}));
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(game.m_Game->WasSkipped());
    game.Press(0, 0);
    EXPECT_EQ(game.Block(0, 0)->GetBlockType(), 0) << "the finished board takes no press";
}

TEST(CatchPrey, FencedInThePreyWandersToAFreeNeighbourAndIsCaughtWhenThePocketFills)
{
    SCatchPrey game;
    game.Lay({".....", ".####", ".#P..", ".####", "....."});
    // Its pocket: itself and (3, 2); (4, 2) on the border is locked too.
    game.Block(4, 2)->SetBlockType(1);
    game.Launch();
    CCapturedLog log;
    game.Press(0, 0);
    EXPECT_EQ(game.Prey(), (SPreyCell{3, 2}));
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    game.Press(2, 2);
    EXPECT_EQ(game.Prey(), (SPreyCell{3, 2}));
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(log.CountLetter('e'), 0);
}

TEST(CatchPrey, PressesThatAreNoMoveChangeNothing)
{
    SCatchPrey game;
    game.Lay({".....", ".#...", "..P..", ".....", "....."});
    auto select = game.Scenario("Select");
    auto marker = game.h.Make<CWidget>("Marker", game.m_Game);
    game.m_Game->SetScenarios(select, marker, nullptr);
    game.Press(4, 4);
    EXPECT_EQ(game.Block(4, 4)->GetBlockType(), 0) << "before the launch";
    game.Launch();
    game.Press(1, 1);
    game.Press(2, 2);
    game.Press(4, 4, CLICK_RIGHT);
    game.Press(4, 4, CLICK_MIDDLE);
    EXPECT_FALSE(game.m_Game->IsPressPending());
    EXPECT_EQ(game.Prey(), (SPreyCell{2, 2}));
    EXPECT_EQ(game.Count(1), 1);

    game.Press(4, 4, CLICK_TOUCH);
    ASSERT_TRUE(select->IsPlaying());
    EXPECT_EQ(marker->GetPosition(), game.Block(4, 4)->GetPosition()) << "the marker stands on the pressed block";
    game.Press(0, 4);
    EXPECT_EQ(game.Block(0, 4)->GetBlockType(), 0) << "a second press while the first is pending";
    EXPECT_EQ(game.Block(4, 4)->GetBlockType(), 0) << "locked when the selection ends";
    game.Frames(8);
    EXPECT_EQ(game.Block(4, 4)->GetBlockType(), 1);
    EXPECT_FALSE(marker->IsVisible());
    EXPECT_EQ(game.Prey(), (SPreyCell{2, 1})) << "then the prey moved, round its locked up left";
    EXPECT_EQ(game.Block(0, 4)->GetBlockType(), 0);
}

TEST(CatchPrey, ASkipEndsTheSelectionLocksThePreysNeighboursLooksAndFinishes)
{
    SCatchPrey game;
    game.Lay({".....", ".....", "..P..", ".....", "....."});
    auto select = game.Scenario("Select");
    game.m_Game->SetScenarios(select, game.h.Make<CWidget>("Marker", game.m_Game), nullptr);
    game.Launch();
    game.Press(4, 4);
    ASSERT_TRUE(select->IsPlaying());
    game.m_Game->InvokeSkip();
    EXPECT_FALSE(select->IsPlaying());
    EXPECT_EQ(game.Block(4, 4)->GetBlockType(), 1) << "the fast-forwarded selection ended its turn";
    ASSERT_EQ(game.Prey(), (SPreyCell{1, 1}));
    for (int32_t direction = 0; direction < 6; ++direction)
    {
        auto neighbour = game.m_Game->GetNeighbour(game.m_Game->GetPrey(), direction);
        ASSERT_NE(neighbour, nullptr);
        EXPECT_EQ(neighbour->GetTextureName(), "locked.png") << direction;
        EXPECT_EQ(neighbour->GetBlockType(), 0) << direction << ": their types stay";
    }
    EXPECT_EQ(game.Block(4, 0)->GetTextureName(), "free.png") << "only the prey's neighbours";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_TRUE(game.m_Game->WasSkipped());
}

TEST(CatchPrey, ASavedGameKeepsItsBoardUndealtAndPlaysOn)
{
    std::string saved;
    std::vector<int32_t> types;
    {
        SCatchPrey game;
        NiloSrand(21);
        game.m_Game->GenerateBoard();
        game.Launch();
        game.Press(0, 9);
        for (const auto& block : game.AllBlocks())
            types.push_back(block->GetBlockType());
        saved = SavedText(game.h);
    }
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CCatchPreyMinigame>(*world->m_Hierarchy, "CatchPrey");
    ASSERT_NE(game, nullptr);
    NiloSrand(99);
    CCapturedLog log;
    game->EnterLocation();
    EXPECT_EQ(log.CountLetter('e'), 0);
    std::vector<int32_t> loaded;
    const auto found = world->m_Hierarchy->FindObjectsOfType(CCatchPreyBlock::GetStaticTypeInfo());
    for (const auto& object : found->GetObjects())
        loaded.push_back(DynamicCast<CCatchPreyBlock>(object)->GetBlockType());
    EXPECT_EQ(loaded, types) << "no new deal";
    EXPECT_TRUE(game->IsRunning());
    ASSERT_NE(game->GetPrey(), nullptr);
    EXPECT_EQ(game->GetPrey()->GetTextureName(), "prey.png");
    const auto prey = game->GetPrey();
    std::shared_ptr<CCatchPreyBlock> free;
    for (uint32_t x = 0; x < 10 && !free; ++x)
        if (auto block = game->GetBlock(static_cast<int32_t>(x), 0); block && block->GetBlockType() == 0)
            free = block;
    ASSERT_NE(free, nullptr);
    free->FireClickEvents(CLICK_LEFT, free->GetPositionAbsolute());
    EXPECT_EQ(free->GetBlockType(), 1) << "the loaded board takes the next press";
    EXPECT_NE(game->GetPrey(), prey) << "and its prey steps on";
}
} // namespace Tovra::Test
