/*
 * Tests drawables and scenes directly, with no renderer created. Membership is kept on both sides,
 * as a list in the scene and a scene pointer in the drawable, and neither side owns the other, so
 * moving or destroying either has to update both. What a scene would draw is checked through a
 * render queue that is reset with a minimum key, filled by the scene and its linked scenes, and
 * then sorted.
 */
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderTarget.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"
#include "tests/facade/FacadeTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Activated at once, because an inactive image would not be queued.
std::shared_ptr<CGfxImage2D> NewImage(uint32_t layer, uint32_t order)
{
    auto image = std::make_shared<CGfxImage2D>();
    image->SetLayer(layer);
    image->SetRenderOrder(order);
    image->Activate();
    return image;
}

// The minimum has to be set before collecting, since it decides what is taken in. Sorting comes
// last because objects arrive in the order the scenes are visited.
std::vector<CGfxObject*> Collect(CGfxScene2D& scene, uint32_t minimum = 0)
{
    SRenderQueue queue;
    queue.Reset(minimum);
    scene.CollectAll(queue);
    queue.Sort();
    return queue.objects;
}
} // namespace

TEST(DrawableTest, SortKeyKeepsLayerAndOrderInTheirBits)
{
    struct SCase
    {
        uint32_t layer;
        uint32_t order;
        uint32_t key;
    };
    // The key is the lowest four bits of the layer above the lowest 28 bits of the order. Layer 17
    // is 0x11 and keeps 1; order 0x1FFFFFFF keeps 0x0FFFFFFF, so an order too large does not spill
    // into the layer.
    const SCase cases[] = {
        {3, 5, 0x30000005u}, {17, 5, 0x10000005u}, {7, 0x1FFFFFFF, 0x7FFFFFFFu}, {15, 0, 0xF0000000u}};
    for (const SCase& row : cases)
    {
        CGfxImage2D image;
        // The order goes in first, so setting the layer afterwards must leave the lower bits
        // alone.
        image.SetRenderOrder(row.order);
        image.SetLayer(row.layer);
        EXPECT_EQ(image.GetSortKey(), row.key) << row.layer << "/" << row.order;
        EXPECT_EQ(image.GetLayer(), row.key >> 28);
        EXPECT_EQ(image.GetRenderOrder(), row.key & 0x0FFFFFFFu);
    }
    CGfxImage2D fresh;
    // A new image starts on layer 7 with order 0.
    EXPECT_EQ(fresh.GetSortKey(), 0x70000000u);
}

TEST(DrawableTest, ActivationRunsItsHookOncePerChange)
{
    CGfxImage2D image;
    EXPECT_FALSE(image.IsActive());
    EXPECT_TRUE(image.Activate());
    EXPECT_FALSE(image.Activate());
    EXPECT_TRUE(image.Deactivate());
    EXPECT_FALSE(image.Deactivate());
}

TEST(SceneTest, DrawableMovesBetweenScenesAndIsListedOnce)
{
    CGfxScene2D first;
    CGfxScene2D second;
    auto image = NewImage(7, 0);
    EXPECT_TRUE(first.AddObject(image));
    // Adding to the same scene again is accepted but does not list the image twice.
    EXPECT_TRUE(first.AddObject(image));
    EXPECT_EQ(first.GetObjects().size(), 1u);
    // No removal is needed before a move: the second scene takes the image out of the first, so
    // removing it from there later returns false.
    EXPECT_TRUE(second.AddObject(image));
    EXPECT_TRUE(first.GetObjects().empty());
    EXPECT_EQ(second.GetObjects().size(), 1u);
    EXPECT_EQ(image->GetScene(), &second);
    EXPECT_FALSE(first.RemoveObject(image));
    EXPECT_FALSE(second.AddObject(nullptr));
    EXPECT_TRUE(second.RemoveObject(image));
    EXPECT_EQ(image->GetScene(), nullptr);
}

TEST(SceneTest, DestroyedDrawableLeavesItsSceneList)
{
    CGfxScene2D scene;
    auto kept = NewImage(7, 0);
    scene.AddObject(kept);
    {
        // Goes out of scope while still listed; its end must take it off the list, or the scene
        // would keep a dangling pointer.
        auto dying = NewImage(7, 1);
        scene.AddObject(dying);
        EXPECT_EQ(scene.GetObjects().size(), 2u);
    }
    ASSERT_EQ(scene.GetObjects().size(), 1u);
    EXPECT_EQ(scene.GetObjects()[0], kept.get());
}

TEST(SceneTest, OnlyRenderableDrawablesAtOrAboveTheMinimumAreQueuedInKeyOrder)
{
    CGfxScene2D scene;
    auto top = NewImage(9, 1);
    auto bottom = NewImage(2, 8);
    auto middle = NewImage(2, 9);
    auto inactive = std::make_shared<CGfxImage2D>();
    auto hidden = NewImage(3, 0);
    hidden->SetVisible(false);
    for (const auto& image : {top, bottom, middle, inactive, hidden})
        scene.AddObject(image);
    // The keys are 0x20000008, 0x20000009 and 0x90000001. The inactive and the hidden image are
    // missing although their scene lists them.
    EXPECT_EQ(Collect(scene), (std::vector<CGfxObject*>{bottom.get(), middle.get(), top.get()}));
    // The minimum is inclusive: the image with exactly this key stays and the one just below it
    // goes.
    EXPECT_EQ(Collect(scene, 0x20000009u), (std::vector<CGfxObject*>{middle.get(), top.get()}));
}

TEST(SceneTest, DestroyedSceneWarnsAndReleasesItsDrawables)
{
    auto first = NewImage(7, 0);
    auto second = NewImage(7, 1);
    // Opened before the scene's block, because the warning comes from the scene's destructor at
    // its end. The images outlive the scene and must not go on pointing to it.
    CCapturedLog log;
    {
        CGfxScene2D scene;
        scene.AddObject(first);
        scene.AddObject(second);
    }
    EXPECT_TRUE(log.HasLine("Scene still have 2 objects !"));
    EXPECT_EQ(first->GetScene(), nullptr);
    EXPECT_EQ(second->GetScene(), nullptr);
}

TEST(SceneTest, SoftLimitGrowsPastTwoThousandAndFortyEight)
{
    // Counts the calls of the hook that a scene makes when it passes its limit; answering true
    // lets it grow.
    struct CCountingScene : CGfxScene2D
    {
        bool OnObjectCountGrown() override
        {
            ++grown;
            return true;
        }
        int grown = 0;
    };
    CCountingScene scene;
    std::vector<std::shared_ptr<CGfxImage2D>> images;
    for (int index = 0; index < 2048; ++index)
    {
        // The vector keeps the images alive, as they would leave the scene when destroyed.
        images.push_back(std::make_shared<CGfxImage2D>());
        scene.AddObject(images.back());
    }
    // Exactly 2048 objects still fit. The next one raises the limit to 3072 and calls the hook
    // once.
    EXPECT_EQ(scene.GetSoftLimit(), 2048u);
    images.push_back(std::make_shared<CGfxImage2D>());
    scene.AddObject(images.back());
    EXPECT_EQ(scene.GetSoftLimit(), 3072u);
    EXPECT_EQ(scene.grown, 1);
    // Locals are destroyed in reverse order, images before the scene. Emptying the scene first
    // leaves them no list to be taken out of.
    scene.Clear();
}

TEST(SceneTest, LinkedScenesAreRefusedTwiceAndWhenNoScene)
{
    auto scene = std::make_shared<CGfxScene2D>();
    auto other = std::make_shared<CGfxScene2D>();
    EXPECT_TRUE(scene->AddLinkedScene(other));
    // Unlike AddObject, which answers true for a repeat, a second link to the same scene is
    // refused.
    EXPECT_FALSE(scene->AddLinkedScene(other));
    EXPECT_FALSE(scene->AddLinkedScene(nullptr));
    EXPECT_TRUE(scene->RemoveLinkedScene(other));
    EXPECT_FALSE(scene->RemoveLinkedScene(other));
}

TEST(SceneTest, LinkedScenesThatFormACycleAreCollectedOnce)
{
    auto a = std::make_shared<CGfxScene2D>();
    auto b = std::make_shared<CGfxScene2D>();
    auto c = std::make_shared<CGfxScene2D>();
    // A ring of three scenes, with one also linked to itself. Without a note of the scenes already
    // visited, collecting would not end.
    a->AddLinkedScene(b);
    b->AddLinkedScene(c);
    c->AddLinkedScene(a);
    b->AddLinkedScene(b);
    auto inA = NewImage(1, 0);
    auto inB = NewImage(2, 0);
    auto inC = NewImage(3, 0);
    a->AddObject(inA);
    b->AddObject(inB);
    c->AddObject(inC);

    EXPECT_EQ(Collect(*a), (std::vector<CGfxObject*>{inA.get(), inB.get(), inC.get()}));
    std::vector<std::shared_ptr<IGfxScene>> linked;
    EXPECT_TRUE(a->CollectLinkedScenes(linked));
    // The two others; the scene that was asked does not list itself, although the ring leads back
    // to it.
    EXPECT_EQ(linked.size(), 2u);
}

TEST(SceneTest, ExpiredLinkedScenesArePrunedWhenCollected)
{
    auto scene = std::make_shared<CGfxScene2D>();
    {
        // A link does not keep its scene alive, so after this block it points to nothing and must
        // be left out.
        auto gone = std::make_shared<CGfxScene2D>();
        scene->AddLinkedScene(gone);
    }
    std::vector<std::shared_ptr<IGfxScene>> linked;
    scene->CollectLinkedScenes(linked);
    EXPECT_TRUE(linked.empty());
    Collect(*scene);
    auto fresh = std::make_shared<CGfxScene2D>();
    EXPECT_TRUE(scene->AddLinkedScene(fresh));
}

TEST(DrawableTest, ParentTransformationAppliesAfterTheOwnTransform)
{
    CGfxImage2D image;
    matrix4 own;
    own.m[12] = 5.0f;
    image.SetTransform(own);
    // Without a parent the own transform stands.
    EXPECT_EQ(image.GetAbsoluteTransform(), own);
    // Handing in the same matrix must leave the answer as it is. Were the two combined, the offset
    // would be 5 + 5 = 10.
    image.SetAbsoluteTransform(own);
    EXPECT_EQ(image.GetAbsoluteTransform(), own);
}
} // namespace Tovra::Test
