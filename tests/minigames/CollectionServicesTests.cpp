// What the second collection of minigames shares with callers all over the game: copies of objects under a
// new parent as the caller's class, lists of objects ordered by the height of their first, checked casts to
// particle effects, and the core's turn that is timed or at once.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Source/HierarchyAndObjects/CloneObjectInto.h"
#include "core/Source/Minigames/Core/CBaseMinigame.h"
#include "core/Source/Minigames/Core/MinigameGeometry.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
TEST(CollectionServices, ACopyGoesUnderTheParentKeepingTheNameAndIsEmptyWhenOfAnotherClass)
{
    SMinigameHierarchy h;
    auto box = h.Make<CHierarchyObject2D>("Box");
    auto source = h.Make<CPanel>("Spark", box);
    auto shelf = h.Make<CHierarchyObject2D>("Shelf");
    EXPECT_EQ(CloneObjectInto<CPanel>(source, nullptr), nullptr);
    EXPECT_EQ(CloneObjectInto<CPanel>(nullptr, shelf), nullptr);
    EXPECT_EQ(shelf->GetChildCount(), 0u) << "nothing was made";

    std::shared_ptr<CPanel> copy = CloneObjectInto<CPanel>(source, shelf);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->GetParentPtr(), shelf.get());
    EXPECT_EQ(copy->GetName(), "Spark");
    EXPECT_EQ(source->GetName(), "Spark");

    std::shared_ptr<CPanel> beside = CloneObjectInto<CPanel>(source, box);
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(source->GetName(), "Spark") << "the source's passing name is gone again";

    EXPECT_EQ(CloneObjectInto<CParticleEffect2D>(source, shelf), nullptr) << "a panel is no effect";
    EXPECT_EQ(shelf->GetChildCount(), 1u) << "the copy of the wrong class is taken away";
}

TEST(CollectionServices, ListsSortTopToBottomByTheirFirstObjectAndEmptyListsCountAsZero)
{
    SMinigameHierarchy h;
    auto parent = h.Make<CHierarchyObject2D>("Parent");
    parent->SetPosition(vec2{0.0f, 100.0f});
    auto high = h.Make<CHierarchyObject2D>("High", parent);
    auto low = h.Make<CHierarchyObject2D>("Low");
    high->SetPosition(vec2{0.0f, -50.0f});
    low->SetPosition(vec2{0.0f, 20.0f});
    using List = std::vector<std::shared_ptr<CHierarchyObject2D>>;
    const List empty;
    const List first{high, low};
    const List second{low};
    const SCompareListsByFirstY local{false};
    const SCompareListsByFirstY absolute{true};
    EXPECT_FALSE(local(empty, empty));
    EXPECT_FALSE(absolute(empty, empty));
    EXPECT_TRUE(local(first, second)) << "-50 above 20";
    EXPECT_FALSE(absolute(first, second)) << "50 below 20 in the scene";
    EXPECT_TRUE(local(empty, second)) << "0 above 20";
    EXPECT_TRUE(local(first, empty));
    std::vector<List> lists{second, empty, first};
    std::stable_sort(lists.begin(), lists.end(), absolute);
    EXPECT_EQ(lists[0], empty);
    EXPECT_EQ(lists[1], second);
    EXPECT_EQ(lists[2], first);
}

TEST(CollectionServices, ACastToAParticleEffectTakesOnlyEffects)
{
    SMinigameHierarchy h;
    std::shared_ptr<CHierarchyObject> plain = h.Make<CHierarchyObject2D>("Plain");
    std::shared_ptr<CHierarchyObject> effect = h.Make<CParticleEffect2D>("Effect");
    EXPECT_EQ(DynamicCast<CParticleEffect2D>(plain), nullptr);
    EXPECT_EQ(DynamicCast<CParticleEffect2D>(effect), effect);
    EXPECT_EQ(DynamicCast<CParticleEffect2D>(std::shared_ptr<CHierarchyObject>()), nullptr);
}

TEST(CollectionServices, ATurnWithADurationIsARotatorAndWithoutOneHappensAtOnce)
{
    SMinigameHierarchy h;
    auto game = h.Make<CBaseMinigame>("Game");
    auto piece = h.Make<CHierarchyObject2D>("Piece", game);
    piece->SetRotation(1.0f);
    game->RotateObjectBy(piece, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(piece->GetRotation(), 1.5f);
    EXPECT_TRUE(game->HasNoAnimators());
    game->RotateObjectBy(piece, -0.5f, -1.0f);
    EXPECT_FLOAT_EQ(piece->GetRotation(), 1.0f) << "a negative duration turns at once too";
    game->RotateObjectBy(piece, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(piece->GetRotation(), 1.0f);
    EXPECT_EQ(game->GetAnimators().GetCount(), 1u);
    game->GetAnimators().CompleteAll();
    EXPECT_FLOAT_EQ(piece->GetRotation(), 2.0f);
    game->RotateObjectBy(nullptr, 1.0f, 0.0f);
}
} // namespace Tovra::Test
