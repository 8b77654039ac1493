// The match-scrollable-parts minigame: its strips coupled by the description, the offsets round the loop,
// drags that scroll the driven strips, the glide home within the tolerance and the finish after it, the
// random start, the scroll sound, the skip, the reset, a saved game, and damaged fields read from a document.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MatchScrollableParts/CMatchScrollablePartsMinigame.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"
#include "tests/minigames/MinigamesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
using CPart = CScrollablePart;

// A minigame with strips 40 wide and 100 high side by side, each ending solved at offset 0 unless told.
struct SScrollParts
{
    SScrollParts() { h.Hear(m_Game, {"OnStart", "OnFinished"}); }

    std::shared_ptr<CPart> Add(int32_t total, int32_t offset, int32_t end = 0)
    {
        auto part = h.Make<CPart>("Part" + std::to_string(m_Parts.size()), m_Game);
        part->SetPosition(vec2{40.0f * static_cast<float>(m_Parts.size()), 0.0f});
        part->SetWidth(40.0f);
        part->SetHeight(100.0f);
        part->SetTotalHeight(total);
        part->SetOffset(offset);
        part->SetEndOffset(end);
        part->SetTexture("stars.png");
        part->OnLoad();
        m_Parts.push_back(part);
        return part;
    }
    void Launch()
    {
        m_Game->LaunchGame();
        MinigameJournal().clear();
    }
    void Frames(int count, float seconds = 0.05f)
    {
        for (int i = 0; i < count; ++i)
            h->Update(seconds);
    }
    std::vector<int32_t> Offsets() const
    {
        std::vector<int32_t> offsets;
        for (const std::shared_ptr<CPart>& part : m_Parts)
            offsets.push_back(part->GetOffset());
        return offsets;
    }

    SMinigameWorld h;
    std::shared_ptr<CMatchScrollablePartsMinigame> m_Game = h.Make<CMatchScrollablePartsMinigame>("StarMap");
    std::vector<std::shared_ptr<CPart>> m_Parts;
};
} // namespace

TEST(MatchScrollableParts, TheDescriptionCouplesOnlyWholeLinesOfPartsThatExist)
{
    SScrollParts game;
    for (int i = 0; i < 3; ++i)
        game.Add(100, 50);
    EditFieldText(*game.m_Game, "Game description", "0;1;2;\\n0;1\\n0;5;1\\n0;1;2\\n1;2;-1");
    game.Launch();
    const auto& connections = game.m_Game->GetConnections();
    ASSERT_EQ(connections.size(), 2u) << "a trailing separator, two pieces and part 5 of 3 are passed over";
    EXPECT_EQ(connections[0].m_Driving.lock(), game.m_Parts[0]);
    EXPECT_EQ(connections[0].m_Driven.lock(), game.m_Parts[1]);
    EXPECT_EQ(connections[0].m_Factor, 2);
    EXPECT_EQ(connections[1].m_Factor, -1);
}

TEST(MatchScrollableParts, OffsetsWrapRoundTheLoopAndRoundAwayFromZero)
{
    struct SCase
    {
        int32_t total;
        int32_t offset;
        float delta;
        int32_t expected;
    };
    const SCase cases[] = {
        // A huge amount counts by its remainder (that of the float 1e30 is 40).
        {100, 95, 10.0f, 5},  {100, 3, -10.0f, 93}, {100, 0, 2.3f, 3},      {100, 10, -2.3f, 7},
        {100, 0, 1e30f, 40},   {100, 7, NAN, 7},     {100, 50, -250.0f, 0}, {0, 7, 10.0f, 7},
        {-5, 7, 10.0f, 7},
    };
    for (const SCase& c : cases)
    {
        SScrollParts game;
        auto part = game.Add(c.total, c.offset);
        part->ScrollBy(c.delta);
        EXPECT_EQ(part->GetOffset(), c.expected) << c.total << " " << c.offset << " " << c.delta;
    }
}

TEST(MatchScrollableParts, ADragScrollsThePartAndTheDrivenPartsOneLevelDeep)
{
    SScrollParts game;
    for (int i = 0; i < 3; ++i)
        game.Add(100, 50);
    EditFieldText(*game.m_Game, "Game description", "0;1;-1\\n1;2;3");
    game.Launch();
    DragVertically(*game.m_Parts[0], {4.0f, 6.0f});
    EXPECT_EQ(game.Offsets(), (std::vector<int32_t>{40, 60, 50}))
        << "dragging down by 10 moves the picture down; factor -1 the other way; no second level";
    DragVertically(*game.m_Parts[1], {-10.0f});
    EXPECT_EQ(game.Offsets(), (std::vector<int32_t>{40, 70, 80}));
}

TEST(MatchScrollableParts, APartIgnoresDragsUntilTheGameRuns)
{
    SScrollParts game;
    auto part = game.Add(100, 50);
    DragVertically(*part, {10.0f});
    EXPECT_EQ(part->GetOffset(), 50);
}

TEST(MatchScrollableParts, TheTwoImagesShowThePictureCutAtTheOffset)
{
    SScrollParts game;
    auto part = game.Add(200, 50);
    const auto& images = part->GetImages();
    ASSERT_NE(images.GetUpper(), nullptr);
    ASSERT_NE(images.GetLower(), nullptr);
    IGfxImage2D* upper = images.GetUpper()->AsImage2D();
    IGfxImage2D* lower = images.GetLower()->AsImage2D();
    EXPECT_FLOAT_EQ(upper->GetHeight(), 75.0f);
    EXPECT_FLOAT_EQ(lower->GetHeight(), 25.0f);
    part->Destroy();
    EXPECT_EQ(images.GetUpper(), nullptr);
}

TEST(MatchScrollableParts, ADragWithinTheToleranceGlidesHomeThroughZeroAndFinishesAfterIt)
{
    SScrollParts game;
    auto far = game.Add(100, 80, 2);
    auto near = game.Add(100, 70, 45);
    game.Launch();
    DragVertically(*far, {-14.0f});
    EXPECT_EQ(far->GetOffset(), 94);
    EXPECT_FALSE(far->IsGliding()) << "part 0 is 8 from its end across the wrap, but part 1 is 25 from its";
    DragVertically(*near, {20.0f});
    ASSERT_TRUE(far->IsGliding()) << "both within 10: both glide";
    EXPECT_TRUE(near->IsGliding());
    EXPECT_EQ(far->IsNoInput(), 1);
    EXPECT_TRUE(game.m_Game->IsBusy());
    game.Frames(1, 0.15f);
    EXPECT_EQ(far->GetOffset(), 98) << "half way forward through the end of the loop";
    EXPECT_TRUE(JournalLines("actions OnFinished").empty());
    game.Frames(1, 0.149f);
    EXPECT_TRUE(JournalLines("actions OnFinished").empty()) << "not before 0.3 s";
    game.Frames(1, 0.01f);
    EXPECT_EQ(game.Offsets(), (std::vector<int32_t>{2, 45}));
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    EXPECT_FALSE(game.m_Game->WasSkipped());
}

TEST(MatchScrollableParts, AGlideThatEndsWhileThePlayerIsAwayFinishesOnTheReturn)
{
    SScrollParts game;
    auto part = game.Add(100, 5, 0);
    game.Launch();
    DragVertically(*part, {});
    game.m_Game->PauseGame();
    game.Frames(8);
    EXPECT_FALSE(part->IsGliding());
    EXPECT_FALSE(game.m_Game->IsFinished()) << "a paused game does not finish";
    game.m_Game->LaunchGame();
    game.Frames(1);
    EXPECT_TRUE(game.m_Game->IsFinished()) << "the locked strips would never finish it again";
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
}

TEST(MatchScrollableParts, ARandomStartMovesEachPartAThousandOrMoreAndItsDrivenParts)
{
    const auto start = [](uint32_t seed) {
        SScrollParts game;
        game.Add(100, 0);
        game.Add(100, 0);
        EditFieldText(*game.m_Game, "Randomize start offset", "1");
        EditFieldText(*game.m_Game, "Game description", "0;1;1");
        NiloSrand(seed);
        game.Launch();
        EXPECT_TRUE(game.m_Game->IsLoadedFromSave());
        return game.Offsets();
    };
    EXPECT_EQ(start(4), start(4));
    NiloSrand(4);
    const int32_t first = NiloRand() % 1000 + 1000;
    const int32_t second = NiloRand() % 1000 + 1000;
    EXPECT_EQ(start(4), (std::vector<int32_t>{first % 100, (first + second) % 100}));
}

TEST(MatchScrollableParts, ScrollingPlaysTheSoundOncePerItsTimeOfScrolling)
{
    SScrollParts game;
    auto part = game.Add(100, 50, 0);
    EditFieldText(*game.m_Game, "Scroll sound", "Scroll");
    EditFieldText(*game.m_Game, "Time to fire sound", "0.1");
    game.Launch();
    CCapturedLog log;
    for (int frame = 0; frame < 4; ++frame)
    {
        DragVertically(*part, {1.0f}, false);
        game.Frames(1, 0.05f);
    }
    EXPECT_EQ(log.CountLine(CMatchScrollablePartsMinigame::kSoundLine), 2);
    game.Frames(4, 0.05f);
    EXPECT_EQ(log.CountLine(CMatchScrollablePartsMinigame::kSoundLine), 2) << "no scrolling, no time";
}

TEST(MatchScrollableParts, ASkipMidGlidePutsEveryPartAtItsEndAndFinishes)
{
    SScrollParts game;
    auto part = game.Add(100, 5, 0);
    auto other = game.Add(100, 60, 150);
    game.Launch();
    DragVertically(*part, {});
    game.m_Game->InvokeSkip();
    EXPECT_EQ(game.Offsets(), (std::vector<int32_t>{0, 50})) << "an end offset past the loop comes into it";
    EXPECT_TRUE(game.m_Game->WasSkipped());
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    game.Frames(10);
    EXPECT_EQ(JournalLines("actions OnFinished").size(), 1u);
    (void)other;
}

TEST(MatchScrollableParts, AResetIsTheBasesNotice)
{
    SScrollParts game;
    game.Add(100, 30);
    game.Launch();
    CCapturedLog log;
    game.m_Game->ResetGame();
    EXPECT_TRUE(log.Has("Reset function not implemented"));
    EXPECT_EQ(game.Offsets(), (std::vector<int32_t>{30}));
}

TEST(MatchScrollableParts, ASavedGameKeepsOffsetsAndGlidesAndMakesNoStartMovesAgain)
{
    SScrollParts game;
    game.Add(100, 0, 40);
    game.Add(100, 0, 40);
    EditFieldText(*game.m_Game, "Randomize start offset", "1");
    EditFieldText(*game.m_Game, "Game description", "0;1;1");
    NiloSrand(9);
    game.Launch();
    const std::vector<int32_t> dealt = game.Offsets();
    auto world = LoadedWorld(SavedText(game.h));
    auto loaded = FindObjectNamed<CMatchScrollablePartsMinigame>(*world->m_Hierarchy, "StarMap");
    ASSERT_NE(loaded, nullptr);
    loaded->EnterLocation();
    loaded->LaunchGame();
    ASSERT_EQ(loaded->GetParts().size(), 2u);
    std::vector<int32_t> offsets;
    for (const auto& entry : loaded->GetParts())
        offsets.push_back(entry.lock()->GetOffset());
    EXPECT_EQ(offsets, dealt) << "no new start moves";
    EXPECT_EQ(loaded->GetConnections().size(), 1u);
    // Played on: the driving strip dragged to its end, then the driven one, each by one movement.
    for (const auto& entry : loaded->GetParts())
    {
        std::shared_ptr<CPart> part = entry.lock();
        DragVertically(*part, {static_cast<float>(part->GetOffset() - 40)});
    }
    EXPECT_TRUE(loaded->IsBusy());
    for (int i = 0; i < 8; ++i)
        world->m_Hierarchy->Update(0.05f);
    EXPECT_TRUE(loaded->IsFinished());
}

TEST(MatchScrollableParts, DamagedFieldsNeverGlideForEverAndASkipStillFinishes)
{
    struct SCase
    {
        const char* object;
        const char* field;
        const char* value;
    };
    const SCase cases[] = {
        {"Part0", "Total height", "0"},         {"Part0", "Total height", "-100"},
        {"Part0", "Start offset", "2147483647"}, {"Part0", "End offset", "-2147483648"},
        {"Part0", "h TimeOfScrollToCorrectOffset", "nan"}, {"Part0", "h ScrollToCorrectOffset", "1"},
        {"StarMap", "Scroll offset tolerance", "4294967295"}, {"StarMap", "Time to fire sound", "nan"},
        {"StarMap", "Game description", "0;0;2147483647\\n0;0;-2147483648"},
    };
    for (const SCase& c : cases)
    {
        SScrollParts game;
        game.Add(100, 30, 35);
        game.Add(100, 70, 70);
        std::shared_ptr<CHierarchyObject> object = FindObjectNamed<CHierarchyObject>(*game.h.m_Hierarchy, c.object);
        ASSERT_NE(object, nullptr);
        EditFieldText(*object, c.field, c.value);
        auto world = LoadedWorld(SavedText(game.h));
        auto loaded = FindObjectNamed<CMatchScrollablePartsMinigame>(*world->m_Hierarchy, "StarMap");
        ASSERT_NE(loaded, nullptr);
        loaded->EnterLocation();
        loaded->LaunchGame();
        for (const auto& entry : loaded->GetParts())
        {
            std::shared_ptr<CPart> part = entry.lock();
            DragVertically(*part, {3.0f, 1e30f});
            if (part->GetTotalHeight() > 0)
            {
                EXPECT_GE(part->GetOffset(), 0) << c.field << " " << c.value;
                EXPECT_LT(part->GetOffset(), part->GetTotalHeight()) << c.field << " " << c.value;
            }
        }
        for (int i = 0; i < 10; ++i)
            world->m_Hierarchy->Update(0.1f);
        EXPECT_FALSE(loaded->IsBusy()) << c.field << " " << c.value;
        loaded->InvokeSkip();
        EXPECT_TRUE(loaded->IsFinished()) << c.field << " " << c.value;
    }
}
} // namespace Tovra::Test
