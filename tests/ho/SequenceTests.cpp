// The scenes of a location run one after another by "Order Number": each frame's pass starts the first
// unfinished scene of each chain when its conditions hold, a current scene whose conditions fail holds the
// chain, and extras scenes take part only in the extras content.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/Conditions/Condition.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "tests/ho/HOTestSupport.h"

namespace Tovra::Test
{
namespace
{
// A condition whose answer is a plain public flag. CheckCondition reads it at each call, so a test
// flips m_Holds and the next pass sees the new answer without any notice being sent.
class CHOSwitchCondition : public CCondition
{
    TV_RTTI_CLASS(CHOSwitchCondition, CCondition)

public:
    bool m_Holds = true;
    bool CheckCondition() override { return m_Holds; }
};
} // namespace
TV_RTTI_IMPLEMENT(CHOSwitchCondition, kClassCondition)
bool CHOSwitchCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    // No member is registered, so m_Holds is switched from C++ and not through field text.
    return true;
}

namespace
{
// The world of these tests: an inventory from the start, and scenes that hold one item each, so
// that one Find is enough to finish a scene.
struct SSequenceWorld : SHOWorld
{
    SSequenceWorld() { inventory = AddInventory(); }
    std::shared_ptr<CHOInstance> Scene(const std::string& name, int32_t order)
    {
        auto scene = AddScene(name, order, 1);
        // The item is named after its scene, so "First" gets "FirstItem" and the names stay
        // distinct within a world.
        AddItem(name + "Item", scene);
        return scene;
    }
    // A condition of the scene's list that a test switches.
    std::shared_ptr<CHOSwitchCondition> Gate(const std::shared_ptr<CHOInstance>& scene)
    {
        // Creating the condition with the scene as its parent is the only step that ties the two
        // together.
        return m_Hierarchy->CreateObject<CHOSwitchCondition>("Conditions_Gate", scene);
    }
    void Find(const std::shared_ptr<CHOInstance>& scene)
    {
        // PickItem is called on each item directly, without a click, so the outcome does not
        // depend on input or on the mouse position.
        std::vector<std::shared_ptr<CHOItemBase>> items;
        scene->GetHoItems(items);
        for (const std::shared_ptr<CHOItemBase>& item : items)
            item->PickItem();
    }

    std::shared_ptr<CHOInventory> inventory;
};
} // namespace

TEST(HOSequences, ScenesRunInAscendingOrderNumber)
{
    SSequenceWorld world;
    // The scene with order 2 is made first, so a chain built in order of creation would start the
    // wrong one.
    auto second = world.Scene("Second", 2);
    auto first = world.Scene("First", 1);
    CHOInstance::UpdateSequences();
    EXPECT_TRUE(first->IsRunning());
    EXPECT_FALSE(second->IsRunning());
    EXPECT_EQ(first->GetSequenceHead(), first.get());
    // Both scenes name the same head, and the head names itself. A scene in no chain has a null
    // head, as the extras test shows.
    EXPECT_EQ(second->GetSequenceHead(), first.get());
    EXPECT_EQ(first->GetSequenceNext(), second.get());

    world.Find(first);
    ASSERT_TRUE(first->IsFinished(false));
    EXPECT_FALSE(second->IsRunning()) << "the next scene becomes current in the next frame";
    CHOInstance::UpdateSequences();
    EXPECT_TRUE(second->IsRunning());
}

TEST(HOSequences, ACurrentSceneWhoseConditionsFailHoldsItsChain)
{
    SSequenceWorld world;
    auto first = world.Scene("First", 1);
    auto second = world.Scene("Second", 2);
    auto gate = world.Gate(first);
    // The gate closes before the first pass, so this covers a scene that has not started yet, not
    // the stopping of one already running.
    gate->m_Holds = false;
    CHOInstance::UpdateSequences();
    EXPECT_FALSE(first->IsRunning());
    EXPECT_FALSE(second->IsRunning()) << "later scenes wait although their own conditions hold";
    gate->m_Holds = true;
    CHOInstance::UpdateSequences();
    EXPECT_TRUE(first->IsRunning());
}

TEST(HOSequences, AWaitingSceneIsLeftToItsLocation)
{
    SSequenceWorld world;
    auto first = world.Scene("First", 1);
    // The path is the group, a dot and the field name. With this set, the pass leaves the scene
    // alone, and EnterLocation below starts it at once, with no further pass.
    EditFieldText(*first, "Launch on enter location.LaunchOnEnter", "1");
    CHOInstance::UpdateSequences();
    EXPECT_FALSE(first->IsRunning());
    first->EnterLocation();
    EXPECT_TRUE(first->IsRunning());
}

TEST(HOSequences, ExtrasScenesRunOnlyInTheExtrasContent)
{
    SSequenceWorld world;
    auto normal = world.Scene("Normal", 1);
    // Both scenes have order 1, so the order cannot be what keeps the extras scene from running.
    auto extras = world.Scene("Extras", 1);
    EditFieldText(*extras, "Extras Instance", "1");
    CHOInstance::UpdateSequences();
    EXPECT_TRUE(normal->IsRunning());
    EXPECT_FALSE(extras->IsRunning());
    EXPECT_EQ(extras->GetSequenceHead(), nullptr) << "in no chain of the main game";

    // The normal scene is stopped by hand before the content changes. That it is still not running
    // at the end shows that the new pass did not start it again.
    normal->StopHoGame();
    world.SetContentType(EGameContentType::Extras);
    // Only a scene coming or going rebuilds the chains.
    auto rebuild = world.Scene("Rebuild", 5);
    CHOInstance::UpdateSequences();
    EXPECT_TRUE(extras->IsRunning());
    EXPECT_FALSE(normal->IsRunning());
    EXPECT_EQ(normal->GetSequenceHead(), nullptr);
}

TEST(HOSequences, AnInstanceLeavesTheRegistryWhenDestroyed)
{
    SSequenceWorld world;
    auto scene = world.Scene("Gone", 1);
    // The count is taken just before the destruction and compared with itself less one, so the
    // test does not rely on how many instances the registry holds otherwise.
    const size_t before = CHOInstance::GetInstances().size();
    world.m_Hierarchy->DestroyObject(scene);
    EXPECT_EQ(CHOInstance::GetInstances().size(), before - 1);
    // Nothing is expected of this pass except that it runs through, now that its only scene has
    // left the registry.
    CHOInstance::UpdateSequences();
}
} // namespace Tovra::Test
