// A scene's list of drawables as drawables leave it: destroyed, removed or moved to another scene, in any
// order, the others stay listed once each, in the order they were added, and are the ones collected.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "newrenderer/Source/Interfaces/2D/CGfxChart2D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxShaderCustom2D.h"
#include "newrenderer/Source/Interfaces/2D/CGfxText2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxWideImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxParticleEmitter2D.h"
#include "newrenderer/Source/Interfaces/CGfxScene.h"

namespace Tovra::Test
{
namespace
{
constexpr size_t kDrawables = 3000;

// How the drawable at a position of the leaving order leaves the scene.
enum class ELeave
{
    Destroyed,
    Removed,
    Moved,
};

struct STeardownCase
{
    const char* name;
    // The positions of the added drawables in the order they leave.
    std::vector<size_t> (*order)();
    ELeave (*how)(size_t step);
};

std::vector<size_t> Positions()
{
    std::vector<size_t> positions(kDrawables);
    for (size_t i = 0; i < kDrawables; ++i)
        positions[i] = i;
    return positions;
}

// The scene's list must equal the survivors in their order of adding, each pointing back at the scene, and a
// collection must queue the same drawables in that order.
void ExpectListed(CGfxScene2D& scene, const std::vector<std::shared_ptr<CGfxImage2D>>& drawables,
                  const std::vector<bool>& gone, const char* name, size_t step)
{
    std::vector<CGfxObject*> expected;
    for (size_t i = 0; i < drawables.size(); ++i)
    {
        if (!gone[i])
            expected.push_back(drawables[i].get());
    }
    ASSERT_EQ(scene.GetObjects(), expected) << name << " after " << step << " left";
    for (CGfxObject* object : expected)
        ASSERT_EQ(object->GetScene(), &scene) << name << " after " << step << " left";
    SRenderQueue queue;
    queue.Reset(0);
    scene.CollectObjects(queue);
    ASSERT_EQ(queue.objects, expected) << name << " after " << step << " left";
}
} // namespace

TEST(SceneListTest, DrawablesLeavingInAnyOrderLeaveTheOthersListedInTheirOrder)
{
    const STeardownCase cases[] = {
        {"destroyed first to last", Positions, [](size_t) { return ELeave::Destroyed; }},
        {"destroyed last to first",
         []
         {
             std::vector<size_t> positions = Positions();
             std::reverse(positions.begin(), positions.end());
             return positions;
         },
         [](size_t) { return ELeave::Destroyed; }},
        {"every other one, then the rest",
         []
         {
             std::vector<size_t> positions;
             for (size_t i = 0; i < kDrawables; i += 2)
                 positions.push_back(i);
             for (size_t i = 1; i < kDrawables; i += 2)
                 positions.push_back(i);
             return positions;
         },
         [](size_t) { return ELeave::Destroyed; }},
        {"from the middle outwards",
         []
         {
             std::vector<size_t> positions;
             for (size_t i = 0; i < kDrawables / 2; ++i)
             {
                 positions.push_back(kDrawables / 2 + i);
                 positions.push_back(kDrawables / 2 - 1 - i);
             }
             return positions;
         },
         [](size_t) { return ELeave::Destroyed; }},
        {"shuffled, destroyed, removed and moved by turns",
         []
         {
             std::vector<size_t> positions = Positions();
             std::shuffle(positions.begin(), positions.end(), std::mt19937(26));
             return positions;
         },
         [](size_t step) { return static_cast<ELeave>(step % 3); }},
    };
    for (const STeardownCase& row : cases)
    {
        CGfxScene2D scene;
        CGfxScene2D other;
        std::vector<std::shared_ptr<CGfxImage2D>> drawables;
        for (size_t i = 0; i < kDrawables; ++i)
        {
            auto image = std::make_shared<CGfxImage2D>();
            // One key for all: the queue keeps the list's order only through the collection.
            image->Activate();
            drawables.push_back(image);
            ASSERT_TRUE(scene.AddObject(image));
        }
        std::vector<bool> gone(kDrawables, false);
        const std::vector<size_t> order = row.order();
        ASSERT_EQ(order.size(), kDrawables) << row.name;
        for (size_t step = 0; step < order.size(); ++step)
        {
            const size_t position = order[step];
            std::shared_ptr<CGfxImage2D>& drawable = drawables[position];
            switch (row.how(step))
            {
            case ELeave::Destroyed:
                drawable.reset();
                break;
            case ELeave::Removed:
                ASSERT_TRUE(scene.RemoveObject(drawable)) << row.name;
                ASSERT_FALSE(scene.RemoveObject(drawable)) << row.name << ": removed twice";
                EXPECT_EQ(drawable->GetScene(), nullptr);
                break;
            case ELeave::Moved:
                ASSERT_TRUE(other.AddObject(drawable)) << row.name;
                ASSERT_FALSE(scene.RemoveObject(drawable)) << row.name << ": still listed after moving";
                break;
            }
            gone[position] = true;
            // A check after each of the first steps, where a slot bookkeeping fault shows first, then at
            // intervals that catch the list between its compactions.
            if (step < 8 || step % 97 == 0 || step + 1 == order.size())
                ExpectListed(scene, drawables, gone, row.name, step + 1);
        }
        EXPECT_TRUE(scene.GetObjects().empty()) << row.name;
        // A drawable added after the teardown is listed alone, and leaves as the others did.
        auto late = std::make_shared<CGfxImage2D>();
        ASSERT_TRUE(scene.AddObject(late));
        EXPECT_EQ(scene.GetObjects(), std::vector<CGfxObject*>{late.get()}) << row.name;
        late.reset();
        EXPECT_TRUE(scene.GetObjects().empty()) << row.name;
    }
}

TEST(SceneListTest, DrawableAddedAgainGoesToTheEndAndEarlierHolesStayClosed)
{
    CGfxScene2D scene;
    std::vector<std::shared_ptr<CGfxImage2D>> drawables;
    for (int i = 0; i < 5; ++i)
    {
        drawables.push_back(std::make_shared<CGfxImage2D>());
        scene.AddObject(drawables.back());
    }
    drawables[1].reset();
    // Added again: taken off its slot and listed last.
    scene.AddObject(drawables[0]);
    drawables[3].reset();
    const std::vector<CGfxObject*> expected = {drawables[2].get(), drawables[4].get(), drawables[0].get()};
    EXPECT_EQ(scene.GetObjects(), expected);
    // Removing what was just compacted finds each one at its new slot.
    EXPECT_TRUE(scene.RemoveObject(drawables[4]));
    EXPECT_TRUE(scene.RemoveObject(drawables[0]));
    EXPECT_EQ(scene.GetObjects(), std::vector<CGfxObject*>{drawables[2].get()});
    scene.Clear();
    EXPECT_EQ(drawables[2]->GetScene(), nullptr);
    EXPECT_FALSE(scene.RemoveObject(drawables[2]));
}
// A drawable names the kinds it is without a cast: every kind of the renderer answers as the cast across its
// bases would, and a drawable that is not the renderer's own is refused by a scene as before.
TEST(SceneListTest, EachDrawableKindAnswersAsACastWouldAndForeignOnesAreRefused)
{
    const std::shared_ptr<IGfxObject2D> drawables[] = {
        std::make_shared<CGfxImage2D>(),          std::make_shared<CGfxWideImage2D>(),
        std::make_shared<CGfxText2D>(),           std::make_shared<CGfxCustom2D>(),
        std::make_shared<CGfxAnimatedCustom2D>(), std::make_shared<CGfxShaderCustom2D>(),
        std::make_shared<CGfxChart2D>(),          std::make_shared<CGfxParticleEmitter2D>(),
    };
    CGfxScene2D scene;
    for (const std::shared_ptr<IGfxObject2D>& drawable : drawables)
    {
        const IGfxObject2D& object = *drawable;
        const std::string kind = typeid(object).name();
        EXPECT_EQ(drawable->AsImage2D(), dynamic_cast<IGfxImage2D*>(drawable.get())) << kind;
        EXPECT_EQ(drawable->AsWideImage2D(), dynamic_cast<IGfxWideImage2D*>(drawable.get())) << kind;
        EXPECT_EQ(drawable->AsText2D(), dynamic_cast<IGfxText2D*>(drawable.get())) << kind;
        ASSERT_NE(drawable->AsRendererObject(), nullptr) << kind;
        EXPECT_EQ(drawable->AsRendererObject(), dynamic_cast<CGfxObject*>(drawable.get())) << kind;
        EXPECT_TRUE(scene.AddObject(drawable)) << kind;
    }
    EXPECT_EQ(scene.GetObjects().size(), std::size(drawables));

    // Only what interfaces require, nothing of the renderer's.
    class CForeignDrawable : public IGfxObject
    {
    public:
        bool IsVisible() override { return true; }
        bool SetVisible(bool) override { return true; }
        bool Activate() override { return true; }
        bool Deactivate() override { return true; }
        bool IsActive() override { return true; }
        std::shared_ptr<IGfxOwner> GetParent() override { return {}; }
        bool SetParent(const std::shared_ptr<IGfxOwner>&) override { return true; }
        matrix4& GetTransform() override { return m_Transform; }
        bool SetTransform(const matrix4&) override { return true; }
        bool SetAbsoluteTransform(const matrix4&) override { return true; }
        uint32_t GetRenderOrder() override { return 0; }
        bool SetRenderOrder(uint32_t) override { return true; }
        uint32_t GetLayer() override { return 0; }
        bool SetLayer(uint32_t) override { return true; }
        bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>&) override { return true; }

    private:
        matrix4 m_Transform;
    };
    const auto foreign = std::make_shared<CForeignDrawable>();
    EXPECT_EQ(foreign->AsRendererObject(), nullptr);
    EXPECT_FALSE(scene.AddObject(foreign));
    EXPECT_FALSE(scene.RemoveObject(foreign));
    EXPECT_FALSE(scene.AddObject(nullptr));
    EXPECT_EQ(scene.GetObjects().size(), std::size(drawables));
}
// The registry of live drawables as they come and go in any order: the count follows them, and a walk reaches
// every live active one once and none that is gone, also when the visited one goes away during the walk.
TEST(SceneListTest, TheDrawableRegistryWalksEveryLiveDrawableOnceWhateverOrderTheyGoIn)
{
    class CCountedDrawable : public CGfxObject
    {
    public:
        explicit CCountedDrawable(std::vector<std::unique_ptr<CCountedDrawable>>* owner = nullptr) : m_Owner(owner)
        {
            m_Active = true;
        }
        bool ReloadVertexData() override
        {
            ++m_Reloads;
            // Lets itself go in the middle of the walk.
            if (m_Owner != nullptr)
            {
                for (std::unique_ptr<CCountedDrawable>& held : *m_Owner)
                {
                    if (held.get() == this)
                        held.reset();
                }
            }
            return true;
        }
        int m_Reloads = 0;

    private:
        std::vector<std::unique_ptr<CCountedDrawable>>* m_Owner;
    };

    const size_t before = GetLiveDrawableCount();
    constexpr size_t kCount = 64;
    std::vector<std::unique_ptr<CCountedDrawable>> drawables;
    for (size_t i = 0; i < kCount; ++i)
        drawables.push_back(std::make_unique<CCountedDrawable>());
    EXPECT_EQ(GetLiveDrawableCount(), before + kCount);

    // Destroyed shuffled: the newest, the oldest and those in between.
    std::vector<size_t> order(kCount);
    for (size_t i = 0; i < kCount; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(14));
    std::vector<bool> live(kCount, true);
    for (size_t step = 0; step < kCount; ++step)
    {
        if (step % 8 == 0)
        {
            for (size_t i = 0; i < kCount; ++i)
            {
                if (live[i])
                    drawables[i]->m_Reloads = 0;
            }
            ForceReloadVB();
            for (size_t i = 0; i < kCount; ++i)
            {
                if (live[i])
                {
                    ASSERT_EQ(drawables[i]->m_Reloads, 1) << "drawable " << i << " at step " << step;
                }
            }
        }
        drawables[order[step]].reset();
        live[order[step]] = false;
        ASSERT_EQ(GetLiveDrawableCount(), before + kCount - step - 1);
    }

    // Each one lets itself go when it is visited.
    std::vector<std::unique_ptr<CCountedDrawable>> leaving;
    for (size_t i = 0; i < 5; ++i)
        leaving.push_back(std::make_unique<CCountedDrawable>(&leaving));
    ForceReloadVB();
    for (const std::unique_ptr<CCountedDrawable>& held : leaving)
        EXPECT_EQ(held, nullptr);
    EXPECT_EQ(GetLiveDrawableCount(), before);
}
} // namespace Tovra::Test
