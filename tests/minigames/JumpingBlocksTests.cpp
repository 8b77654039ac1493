// The jumping blocks: the board generated from its layout (names, places, the empty field, a taken field),
// the moves a block may make towards the empty field, rounding of field coordinates, the win, damaged sizes,
// the grid rebuilt from a saved board with strays and duplicates, the skip, and a player's drags of the
// blocks through the input router.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MinigamesPart1/JumpingBlocks.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// A row of five fields: two red blocks on the left, the empty field, two blue on the right. They change
// sides in eight moves.
struct SJumpingBlocks
{
    SJumpingBlocks()
    {
        h.Hear(m_Game, {"OnStart", "OnSkipped", "OnFinished"});
        m_Board->SetBoardSize(vec2{5.0f, 1.0f});
        m_Board->SetBlockSize(40.0f);
        m_Board->SetPadding(10.0f);
        m_Board->SetGroups({{0.0f, 0.0f}, {1.0f, 0.0f}}, {{3.0f, 0.0f}, {4.0f, 0.0f}}, vec2{2.0f, 0.0f});
        m_Board->SetTextures("red.png", "blue.png");
        m_Board->GenerateBoard();
    }
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    std::shared_ptr<CJumpingBlock> At(int x, int y = 0) const { return m_Board->GetBlock(x, y); }
    // True when the click moved the block into the empty field.
    bool Click(int x, int y = 0)
    {
        auto block = At(x, y);
        EXPECT_NE(block, nullptr) << x << ", " << y;
        if (!block)
            return false;
        block->FireClickEvents(CLICK_LEFT, block->GetPositionAbsolute());
        return At(x, y) != block;
    }
    // The middle of field x in the world: the board stands at the origin, a field every 50 and 40 across.
    static vec2 Field(float x) { return vec2{50.0f * x + 20.0f, 20.0f}; }
    std::vector<std::shared_ptr<CJumpingBlock>> Blocks() const
    {
        std::vector<std::shared_ptr<CJumpingBlock>> blocks;
        CollectDescendants<CJumpingBlock>(m_Board, blocks);
        return blocks;
    }

    SMinigameWorld h;
    std::shared_ptr<CJumpingBlocksMinigame> m_Game = h.Make<CJumpingBlocksMinigame>("Stones");
    std::shared_ptr<CJumpingBlocksBoard> m_Board = h.Make<CJumpingBlocksBoard>("Pond", m_Game);
};
} // namespace

TEST(JumpingBlocks, GeneratingLaysTheGroupsAndAHiddenEmptyFieldNumberedFromZeroEachTime)
{
    SJumpingBlocks game;
    for (int pass = 0; pass < 2; ++pass)
    {
        const auto blocks = game.Blocks();
        ASSERT_EQ(blocks.size(), 5u) << "pass " << pass;
        const struct
        {
            const char* name;
            int32_t type;
            uint32_t x;
            const char* texture;
        } expected[] = {{"JumpingBlock0", 1, 0, "red.png"},
                        {"JumpingBlock1", 1, 1, "red.png"},
                        {"JumpingBlock2", 2, 3, "blue.png"},
                        {"JumpingBlock3", 2, 4, "blue.png"},
                        {"JumpingBlock4", 0, 2, ""}};
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            EXPECT_EQ(blocks[i]->GetName(), expected[i].name);
            EXPECT_EQ(blocks[i]->GetBlockType(), expected[i].type) << expected[i].name;
            EXPECT_EQ(blocks[i]->GetBoardX(), expected[i].x) << expected[i].name;
            EXPECT_EQ(blocks[i]->GetTextureName(), expected[i].texture);
            EXPECT_EQ(blocks[i]->GetPosition(), (vec2{50.0f * static_cast<float>(expected[i].x), 0.0f}));
            EXPECT_EQ(blocks[i]->GetWidth(), 40.0f);
            EXPECT_EQ(blocks[i]->IsVisibleLocal(), expected[i].type != 0) << expected[i].name;
        }
        // The editor's switch regenerates and is set back.
        EditFieldText(*game.m_Board, "Generate Board", "true");
    }
}

TEST(JumpingBlocks, ABlockMovesFromNextToTheEmptyFieldOrOneBeyondAlongItsRowOrColumnOnly)
{
    // The empty field at (2, 0) of a 6 x 3 board full of blocks.
    struct
    {
        int x;
        int y;
        bool moves;
    } const cases[] = {{0, 0, true}, {4, 0, true}, {1, 0, true}, {3, 0, true}, {2, 1, true}, {2, 2, true},
                       {5, 0, false}, {1, 1, false}, {3, 1, false}, {0, 2, false}};
    for (const auto& c : cases)
    {
        SJumpingBlocks game;
        std::vector<vec2> first;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 3; ++y)
                if (x != 2 || y != 0)
                    first.push_back(vec2{static_cast<float>(x), static_cast<float>(y)});
        game.m_Board->SetBoardSize(vec2{6.0f, 3.0f});
        game.m_Board->SetGroups(first, {}, vec2{2.0f, 0.0f});
        game.m_Board->GenerateBoard();
        game.Launch();
        auto block = game.At(c.x, c.y);
        auto empty = game.At(2, 0);
        const vec2 from = block->GetPosition();
        EXPECT_EQ(game.Click(c.x, c.y), c.moves) << c.x << ", " << c.y;
        if (!c.moves)
            continue;
        EXPECT_EQ(game.At(2, 0), block);
        EXPECT_EQ(game.At(c.x, c.y), empty);
        EXPECT_EQ(block->GetBoardX(), 2u);
        EXPECT_EQ(block->GetBoardY(), 0u);
        EXPECT_EQ(block->GetPosition(), (vec2{100.0f, 0.0f}));
        EXPECT_EQ(empty->GetPosition(), from);
    }
}

TEST(JumpingBlocks, FieldCoordinatesRoundHalfUp)
{
    EXPECT_EQ(CJumpingBlocksBoard::RoundField(1.5f), 2);
    EXPECT_EQ(CJumpingBlocksBoard::RoundField(2.49f), 2);
    EXPECT_EQ(CJumpingBlocksBoard::RoundField(-0.5f), 0);
    EXPECT_EQ(CJumpingBlocksBoard::RoundField(-0.51f), -1);
    EXPECT_LT(CJumpingBlocksBoard::RoundField(std::nanf("")), 0) << "no number lies outside every board";
    SJumpingBlocks game;
    game.m_Board->SetBoardSize(vec2{3.0f, 3.0f});
    game.m_Board->SetGroups({{1.5f, 2.49f}}, {}, vec2{0.0f, 0.0f});
    game.m_Board->GenerateBoard();
    auto block = game.m_Board->GetBlock(2, 2);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetBlockType(), 1);
}

TEST(JumpingBlocks, TheGroupsChangingSidesFinishOnceAndClicksAfterwardsDoNothing)
{
    SJumpingBlocks game;
    game.Launch();
    // Red 0 1, empty 2, blue 3 4: the classic eight moves.
    for (const int x : {1, 3, 4, 2, 0, 1, 3, 2})
    {
        EXPECT_FALSE(game.m_Game->IsFinished());
        EXPECT_TRUE(game.Click(x)) << x;
    }
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_EQ(game.At(0)->GetBlockType(), 2);
    EXPECT_EQ(game.At(4)->GetBlockType(), 1);
    EXPECT_FALSE(game.Click(1)) << "a finished board takes no move";
}

TEST(JumpingBlocks, ClicksBeforeTheLaunchOrWithoutAMinigameDoNothing)
{
    SJumpingBlocks game;
    EXPECT_FALSE(game.Click(1)) << "not running";
    SMinigameWorld h;
    auto board = h.Make<CJumpingBlocksBoard>("Loose");
    board->SetBoardSize(vec2{3.0f, 1.0f});
    board->SetGroups({{0.0f, 0.0f}}, {}, vec2{1.0f, 0.0f});
    board->GenerateBoard();
    auto block = board->GetBlock(0, 0);
    block->FireClickEvents(CLICK_LEFT, block->GetPositionAbsolute());
    EXPECT_EQ(board->GetBlock(0, 0), block);
}

TEST(JumpingBlocks, DamagedBoardSizesAreClampedToTheSidesAllowed)
{
    struct
    {
        const char* size;
        int32_t columns;
        int32_t rows;
    } const cases[] = {
        {"5:1", 5, 1},     {"257:2", 256, 2}, {"1e30:1e30", 256, 256}, {"-3:2", 0, 2},
        {"-1e30:4", 0, 4}, {"nan:2", 0, 2},   {"inf:3", 0, 3},         {"2.5:0.49", 3, 0},
    };
    for (const auto& c : cases)
    {
        SJumpingBlocks game;
        CCapturedLog log;
        EditFieldText(*game.m_Board, "Board Size", c.size);
        EXPECT_EQ(game.m_Board->GetColumns(), c.columns) << c.size;
        EXPECT_EQ(game.m_Board->GetRows(), c.rows) << c.size;
        game.m_Board->GenerateBoard();
        game.Launch();
        for (const auto& block : game.Blocks())
        {
            EXPECT_LT(block->GetBoardX(), static_cast<uint32_t>(c.columns)) << c.size;
            EXPECT_TRUE(std::isfinite(block->GetPosition().x) && std::isfinite(block->GetPosition().y));
        }
        game.m_Game->SkipMinigame();
        EXPECT_TRUE(game.m_Game->IsFinished()) << c.size;
    }
}

TEST(JumpingBlocks, ATakenFieldIsReportedAndTheLaterBlockTakesItsCell)
{
    SJumpingBlocks game;
    CCapturedLog log;
    game.m_Board->SetGroups({{0.0f, 0.0f}}, {{0.0f, 0.0f}, {9.0f, 0.0f}}, vec2{1.0f, 0.0f});
    game.m_Board->GenerateBoard();
    EXPECT_TRUE(log.Matches(".*Field already used \\(X = 0 Y = 0\\).*"));
    ASSERT_NE(game.At(0), nullptr);
    EXPECT_EQ(game.At(0)->GetBlockType(), 2);
    EXPECT_EQ(game.Blocks().size(), 3u) << "no block for the field outside the board";
}

TEST(JumpingBlocks, LoadingLeavesStraysAndDuplicatesOutOfTheGridWithTheirWarnings)
{
    std::string saved;
    {
        SJumpingBlocks game;
        auto stray = game.h.Make<CJumpingBlock>("Stray", game.m_Board);
        stray->SetBoardPosition(7, 0);
        auto twin = game.h.Make<CJumpingBlock>("Twin", game.m_Board);
        twin->SetBlockType(2);
        twin->SetBoardPosition(0, 0);
        saved = SavedText(game.h);
    }
    CCapturedLog log;
    std::unique_ptr<SMinigameWorld> world = LoadedWorld(saved);
    auto game = FindObjectNamed<CJumpingBlocksMinigame>(*world->m_Hierarchy, "Stones");
    auto board = FindObjectNamed<CJumpingBlocksBoard>(*world->m_Hierarchy, "Pond");
    auto first = FindObjectNamed<CJumpingBlock>(*world->m_Hierarchy, "JumpingBlock0");
    ASSERT_TRUE(game && board && first);
    game->LaunchGame();
    EXPECT_EQ(log.CountLine("Incorrect block found"), 1) << testing::PrintToString(log.Lines());
    EXPECT_EQ(log.CountLine("Duplicate block found"), 1);
    EXPECT_EQ(board->GetBlock(0, 0), first) << "the block found first keeps the cell";
    ASSERT_NE(board->GetBlock(1, 0), nullptr);
    board->GetBlock(1, 0)->FireClickEvents(CLICK_LEFT, vec2{});
    EXPECT_EQ(board->GetBlock(2, 0)->GetName(), "JumpingBlock1") << "the loaded grid plays";
}

TEST(JumpingBlocks, SkippingFinishesFirstThenLaysEachGroupOnTheOtherGroupsFields)
{
    SJumpingBlocks game;
    game.Launch();
    EXPECT_TRUE(game.Click(1));
    game.m_Game->SkipMinigame();
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    std::vector<float> red;
    std::vector<float> blue;
    for (const auto& block : game.Blocks())
    {
        if (block->GetBlockType() == 1)
            red.push_back(block->GetPosition().x);
        if (block->GetBlockType() == 2)
            blue.push_back(block->GetPosition().x);
    }
    EXPECT_EQ(red, (std::vector<float>{150.0f, 200.0f}));
    EXPECT_EQ(blue, (std::vector<float>{0.0f, 50.0f}));
}
} // namespace Tovra::Test

namespace Tovra::Test
{
namespace
{
// Each block's click events heard into the journal, as a click's croak would be.
void HearClicks(SJumpingBlocks& game)
{
    for (const auto& block : game.Blocks())
        if (block->GetBlockType() != CJumpingBlock::kEmpty)
            game.h.HearLists(block, {"OnClick"});
}
} // namespace

TEST(JumpingBlocks, ADragLetGoOnTheFieldABlockMayHopToIsThatBlocksClick)
{
    // Red 0 1, empty 2, blue 3 4; each row drags the block from one field and lets go at a point.
    struct
    {
        const char* what;
        int from;
        vec2 to;
        bool hops;
    } const cases[] = {
        {"next to the empty field", 1, SJumpingBlocks::Field(2.0f), true},
        {"over the block between", 4, SJumpingBlocks::Field(2.0f), true},
        {"near the empty field's corner", 0, vec2{101.0f, 39.0f}, true},
        {"onto a block", 1, SJumpingBlocks::Field(3.0f), false},
        {"into the gap beside the empty field", 1, vec2{95.0f, 20.0f}, false},
        {"below the board", 3, vec2{120.0f, 60.0f}, false},
        {"back onto its own field", 3, SJumpingBlocks::Field(3.0f), false},
    };
    for (const auto& c : cases)
    {
        SJumpingBlocks game;
        HearClicks(game);
        SGestureRig rig(game.h);
        game.Launch();
        const auto block = game.At(c.from);
        const auto empty = game.At(2);
        const vec2 home = block->GetPosition();
        rig.Drag(SJumpingBlocks::Field(static_cast<float>(c.from)), c.to, 6);
        EXPECT_FALSE(block->IsDragged()) << c.what;
        EXPECT_EQ(JournalLines("actions OnClick").size(), c.hops ? 1u : 0u) << c.what;
        if (c.hops)
        {
            EXPECT_EQ(game.At(2), block) << c.what;
            EXPECT_EQ(game.At(c.from), empty) << c.what;
            EXPECT_EQ(block->GetPosition(), (vec2{100.0f, 0.0f})) << c.what;
            EXPECT_EQ(empty->GetPosition(), home) << c.what;
        }
        else
        {
            EXPECT_EQ(game.At(c.from), block) << c.what;
            EXPECT_EQ(block->GetPosition(), home) << c.what << ": the block goes back to its field";
            EXPECT_EQ(empty->GetPosition(), (vec2{100.0f, 0.0f})) << c.what;
        }
    }
}

TEST(JumpingBlocks, ADraggedBlockFollowsThePointerAndAFarOneDroppedOnTheEmptyFieldGoesBack)
{
    SJumpingBlocks game;
    HearClicks(game);
    SGestureRig rig(game.h);
    game.Launch();
    ASSERT_TRUE(game.Click(0)) << "red 0 over red 1: the empty field is now field 0";
    MinigameJournal().clear();
    const auto far = game.At(4);
    rig.Press(SJumpingBlocks::Field(4.0f));
    rig.MoveTo(SJumpingBlocks::Field(3.0f));
    rig.MoveTo(SJumpingBlocks::Field(0.5f));
    EXPECT_TRUE(far->IsDragged());
    EXPECT_NEAR(far->GetPosition().x, 25.0f, 1.0f) << "the block is carried with the pointer";
    rig.Release(SJumpingBlocks::Field(0.0f));
    EXPECT_EQ(game.At(4), far) << "four fields from the empty one: no hop";
    EXPECT_EQ(far->GetPosition(), (vec2{200.0f, 0.0f}));
    EXPECT_TRUE(JournalLines("actions OnClick").empty()) << "a drag that makes no hop is no click";
}

TEST(JumpingBlocks, ClicksThroughTheRouterStillHopAndTheGroupsChangeSidesByDragsAlone)
{
    {
        SJumpingBlocks game;
        HearClicks(game);
        SGestureRig rig(game.h);
        game.Launch();
        const auto block = game.At(3);
        rig.Press(SJumpingBlocks::Field(3.0f));
        rig.Release(SJumpingBlocks::Field(3.0f));
        EXPECT_EQ(game.At(2), block) << "a click hops the block as before";
        EXPECT_EQ(JournalLines("actions OnClick").size(), 1u);
    }
    SJumpingBlocks game;
    SGestureRig rig(game.h);
    game.Launch();
    int empty = 2;
    for (const int x : {1, 3, 4, 2, 0, 1, 3, 2})
    {
        EXPECT_FALSE(game.m_Game->IsFinished());
        rig.Drag(SJumpingBlocks::Field(static_cast<float>(x)),
                 SJumpingBlocks::Field(static_cast<float>(empty)));
        EXPECT_EQ(game.At(x)->GetBlockType(), CJumpingBlock::kEmpty) << "drag from " << x << " to " << empty;
        empty = x;
    }
    EXPECT_TRUE(game.m_Game->IsFinished());
    EXPECT_FALSE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(JumpingBlocks, BlocksTakeDragsOnlyWhileTheirBoardIsInPlay)
{
    SJumpingBlocks game;
    SGestureRig rig(game.h);
    const auto block = game.At(1);
    std::set<int32_t> gestures;
    block->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures.count(GESTURE_DRAG), 0u) << "before the launch a block takes clicks alone";
    rig.Drag(SJumpingBlocks::Field(1.0f), SJumpingBlocks::Field(2.0f));
    EXPECT_EQ(game.At(1), block);
    EXPECT_EQ(block->GetPosition(), (vec2{50.0f, 0.0f})) << "not even carried";

    game.Launch();
    gestures.clear();
    block->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures.count(GESTURE_DRAG), 1u);
    gestures.clear();
    game.At(2)->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures.count(GESTURE_DRAG), 0u) << "the empty field is never dragged";

    game.m_Game->SkipMinigame();
    gestures.clear();
    block->GetExpectedGestures(gestures);
    EXPECT_EQ(gestures.count(GESTURE_DRAG), 0u) << "a finished board takes no drag";
}

TEST(JumpingBlocks, ATouchDragLetGoOnTheEmptyFieldHopsAndACancelledOnePutsTheBlockBack)
{
    SJumpingBlocks game;
    game.Launch();
    const auto block = game.At(1);
    game.h.HearLists(block, {"OnClick"});
    SDragGestureEventInfo drag = DragRecordOver(block);
    drag.device = GESTURE_DEVICE_TOUCH;
    block->FireDragStart(drag);
    drag.position = SJumpingBlocks::Field(2.0f);
    block->FireDragUpdate(drag);
    block->FireDragCancel(drag);
    EXPECT_EQ(block->GetPosition(), (vec2{50.0f, 0.0f})) << "a cancelled drag puts the block back";
    EXPECT_EQ(game.At(1), block);

    EXPECT_TRUE(JournalLines("actions OnClick").empty());
    block->FireDragStart(drag);
    block->FireDragUpdate(drag);
    block->FireDragEnd(drag);
    EXPECT_EQ(game.At(2), block) << "a finger's drag hops the block as a tap would";
    EXPECT_EQ(JournalLines("actions OnClick").size(), 1u);
}
} // namespace Tovra::Test
