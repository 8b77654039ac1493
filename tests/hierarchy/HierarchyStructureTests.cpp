// Creation with unique names, lookups by name, path and identifier, moves and destruction.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <thread>

#include "HierarchyTestSupport.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/ObjectArena.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/QuietEditorListener.h"
#include "tests/support/SceneEnvironment.h"

namespace Tovra::Test
{
TEST(HierarchyNames, MakesSiblingNamesUniqueAsTheRuleGivesThem)
{
    struct SCase
    {
        std::vector<std::string> existing;
        std::string requested;
        std::string expected;
    };
    const SCase cases[] = {
        {{"Lamp", "Lamp_1"}, "Lamp", "Lamp_2"},
        {{"Lamp_3"}, "Lamp_3", "Lamp_4"},
        {{"Door_"}, "Door_", "Door__1"},
        {{""}, "", "object_1"},
        {{"Door_5", "Door_6"}, "Door_5", "Door_7"},
        {{"Door_0"}, "Door_0", "Door_1"},
        {{"Door_x"}, "Door_x", "Door_x_1"},
        {{"7"}, "7", "7_8"},
        // Only the number as it would be written takes its place: other spellings and longer names do not.
        {{"Lamp", "Lamp_01", "Lamp_+1", "Lamp_1x", "Lamp_ 1", "Lamp_1_1", "Lam_1"}, "Lamp", "Lamp_1"},
        // The first free number after the name's own, whatever the order the list holds them in.
        {{"Lamp_3", "Lamp_1", "Lamp", "Lamp_2", "Lamp_5"}, "Lamp", "Lamp_4"},
        {{"Lamp_-2", "Lamp_-1", "Lamp_0", "Lamp_-0"}, "Lamp_-2", "Lamp_1"},
        {{"Lamp_-1", "Lamp_-0"}, "Lamp_-1", "Lamp_0"},
        // The number is what the last part starts with.
        {{"Door_12abc", "Door_13"}, "Door_12abc", "Door_14"},
        // A number too large to count on from is part of the name.
        {{"Door_99999999999999999999"}, "Door_99999999999999999999", "Door_99999999999999999999_1"},
        {{"Door_9223372036854775807", "Door_9223372036854775807_1"}, "Door_9223372036854775807",
         "Door_9223372036854775807_2"},
        {{"Door_-99999999999999999999"}, "Door_-99999999999999999999", "Door_-99999999999999999999_1"},
    };
    // A parent with many children answers from its name index, a short one from its list: the rule is one.
    for (int fillers : {0, 40})
    {
        for (const SCase& row : cases)
        {
            SHierarchyHolder hierarchy;
            std::shared_ptr<CHierarchyObject> parent = Make(*hierarchy.m_Hierarchy, "parent", nullptr);
            for (int i = 0; i < fillers; ++i)
                Make(*hierarchy.m_Hierarchy, "filler" + std::to_string(i), parent);
            for (const std::string& name : row.existing)
                Make(*hierarchy.m_Hierarchy, name, parent);
            std::shared_ptr<CHierarchyObject> created = Make(*hierarchy.m_Hierarchy, row.requested, parent);
            ASSERT_TRUE(created);
            EXPECT_EQ(created->GetName(), row.expected)
                << "requested '" << row.requested << "' beside " << fillers << " fillers";
        }
    }
}

// Copies of one effect under one parent (a hint shown on every object) each take the next free number
// beside the earlier ones: the answer is the name and nothing else from the heap, a name of a few letters
// none at all, however many numbers the list already holds.
TEST(HierarchyNames, ANameBesideItsNumberedCopiesIsMadeUniqueWithoutBlocks)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> parent = Make(*hierarchy.m_Hierarchy, "parent", nullptr);
    Make(*hierarchy.m_Hierarchy, "AEHint", parent);
    for (int copies = 1; copies <= 20; ++copies)
    {
        long made = 0;
        std::string name;
        {
            const CAllocationCount blocks;
            name = CHierarchy::MakeUniqueName(parent.get(), "AEHint");
            made = blocks.Made();
        }
        EXPECT_EQ(name, "AEHint_" + std::to_string(copies));
        EXPECT_EQ(made, 0) << copies << " copies before";
        Make(*hierarchy.m_Hierarchy, name, parent);
    }
}

// An object that, on its creation, renames itself or makes a sibling under the given parent, as its name
// begins: the name it was made under is no longer its own, or another creation runs before it is listed.
class CCreationEditingObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CCreationEditingObject, CHierarchyObject)
public:
    void OnCreate(bool loading) override
    {
        CHierarchyObject::OnCreate(loading);
        if (GetName().starts_with("renames"))
            SetName("renamed " + GetName());
        else if (GetName().starts_with("makes") && s_Parent != nullptr)
            Make(*GetHierarchyPtr(), "made by " + GetName(), s_Parent);
    }

    static inline std::shared_ptr<CHierarchyObject> s_Parent;
};

TV_RTTI_IMPLEMENT(CCreationEditingObject, 0)

bool CCreationEditingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

TEST(HierarchyNames, AWideParentFindsChildrenThatRenamedThemselvesOrMadeOthersOnTheirCreation)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> parent = Make(*hierarchy.m_Hierarchy, "parent", nullptr);
    CCreationEditingObject::s_Parent = parent;
    // Below the width the parent indexes from, and past it, so that both answers are asked.
    const char* const requested[] = {"renames0", "makes0", "plain0", "renames1", "makes1"};
    std::vector<std::string> names;
    for (int width : {0, 40})
    {
        for (int i = static_cast<int>(parent->GetChildCount()); i < width; ++i)
            Make(*hierarchy.m_Hierarchy, "filler" + std::to_string(i), parent);
        for (const char* name : requested)
        {
            const std::string unique = std::string(name) + "@" + std::to_string(width);
            std::shared_ptr<CCreationEditingObject> made =
                Make<CCreationEditingObject>(*hierarchy.m_Hierarchy, unique, parent);
            ASSERT_TRUE(made);
            names.push_back(unique);
            names.push_back(made->GetName());
            names.push_back("made by " + unique);
        }
    }
    CCreationEditingObject::s_Parent.reset();
    for (const std::string& name : names)
    {
        CHierarchyObject* listed = nullptr;
        for (CHierarchyObject* child : parent->GetChildren())
        {
            if (child->GetName() == name)
            {
                listed = child;
                break;
            }
        }
        EXPECT_EQ(parent->FindChildPtr(name), listed) << "'" << name << "'";
    }
    EXPECT_NE(parent->FindChildPtr("renamed renames0@40"), nullptr);
    EXPECT_EQ(parent->FindChildPtr("renames0@40"), nullptr);
    EXPECT_NE(parent->FindChildPtr("made by makes1@40"), nullptr);
}

TEST(HierarchyNames, AWideParentFindsItsChildrenByNameAsAWalkOfItsListDoes)
{
    SHierarchyHolder hierarchy;
    CObjectRegistry& registry = CObjectRegistry::Get();
    const uint32_t registered = registry.GetCount();
    std::shared_ptr<CHierarchyObject> parent = Make(*hierarchy.m_Hierarchy, "parent", nullptr);
    std::shared_ptr<CHierarchyObject> elsewhere = Make(*hierarchy.m_Hierarchy, "elsewhere", nullptr);
    std::vector<std::shared_ptr<CHierarchyObject>> children;
    for (int i = 0; i < 80; ++i)
        children.push_back(Make(*hierarchy.m_Hierarchy, "child" + std::to_string(i), parent));
    std::vector<std::string> names{"renamed", "taken off", "child1_1", "child0_1", ""};
    for (int i = 0; i < 90; ++i)
        names.push_back("child" + std::to_string(i));
    // The first child of the list holding the name: what the parent's answer must be, indexed or not.
    auto walk = [&](const std::string& name) -> CHierarchyObject*
    {
        for (CHierarchyObject* child : parent->GetChildren())
        {
            if (child->GetName() == name)
                return child;
        }
        return nullptr;
    };
    struct SStep
    {
        const char* m_What;
        std::function<void()> m_Do;
    };
    CHierarchy& tree = *hierarchy.m_Hierarchy;
    // Shared names come last: from the first one on, the parent answers from its list.
    const SStep steps[] = {
        {"made", [] {}},
        {"the first destroyed", [&] { tree.DestroyObject(children[0]); }},
        {"one in the middle destroyed", [&] { tree.DestroyObject(children[40]); }},
        {"the last destroyed", [&] { tree.DestroyObject(children[79]); }},
        {"renamed", [&] { EXPECT_TRUE(children[10]->Rename("renamed")); }},
        {"a rename to a taken name refused", [&] { EXPECT_FALSE(children[11]->Rename("child12")); }},
        {"one moved to another parent", [&] { EXPECT_TRUE(tree.MoveObject(children[50], elsewhere, false)); }},
        {"freed and taken names made again",
         [&]
         {
             EXPECT_EQ(Make(tree, "child0", parent)->GetName(), "child0");
             EXPECT_EQ(Make(tree, "child1", parent)->GetName(), "child1_1");
         }},
        {"one taken off the list and renamed",
         [&]
         {
             // It still names the parent (as one waiting for its destruction does) but is not its child.
             parent->RemChildObject(children[60].get());
             children[60]->SetName("taken off");
         }},
        {"the one taken off destroyed", [&] { tree.DestroyObject(children[60]); }},
        {"reordered", [&] { EXPECT_TRUE(parent->MoveChildUp(children[30].get())); }},
        {"a sibling's name set directly", [&] { children[20]->SetName("child30"); }},
        {"the later holder of a shared name moved first",
         [&]
         {
             while (parent->GetChildIndex(children[30].get()) > parent->GetChildIndex(children[20].get()))
                 ASSERT_TRUE(parent->MoveChildUp(children[30].get()));
         }},
        {"a holder of the shared name destroyed", [&] { tree.DestroyObject(children[30]); }},
    };
    for (const SStep& step : steps)
    {
        step.m_Do();
        for (const std::string& name : names)
            EXPECT_EQ(parent->FindChildPtr(name), walk(name)) << step.m_What << ": '" << name << "'";
    }
    EXPECT_EQ(walk("child30"), children[20].get());
    EXPECT_EQ(elsewhere->FindChildPtr("child50"), children[50].get());

    // The end of the tree takes every object out of the object registry.
    children.clear();
    parent.reset();
    elsewhere.reset();
    hierarchy->Finalize();
    EXPECT_EQ(registry.GetCount(), registered);
}

TEST(HierarchyNames, OnlyDirectChildrenOfTheParentCount)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> first = Make(*hierarchy.m_Hierarchy, "A", nullptr);
    std::shared_ptr<CHierarchyObject> lamp = Make(*hierarchy.m_Hierarchy, "Lamp", first);
    std::shared_ptr<CHierarchyObject> second = Make(*hierarchy.m_Hierarchy, "B", nullptr);
    EXPECT_EQ(Make(*hierarchy.m_Hierarchy, "Lamp", second)->GetName(), "Lamp");
    // Without a parent nothing is renamed, even when the root holds that name.
    EXPECT_EQ(Make(*hierarchy.m_Hierarchy, "A", nullptr)->GetName(), "A");
}

TEST(HierarchyRoot, IsCreatedOnDemandAndNamedAfterTheHierarchy)
{
    SHierarchyHolder unnamed;
    EXPECT_TRUE(unnamed->IsEmpty());
    ASSERT_TRUE(unnamed->GetRoot());
    EXPECT_EQ(unnamed->GetRoot()->GetName(), "root");

    SHierarchyHolder named("Garden");
    EXPECT_EQ(named->GetRoot()->GetName(), "Garden");
    EXPECT_EQ(named->GetRoot()->GetPath(), "Garden");
}

TEST(HierarchyLookups, FindsObjectsByNamePathAndIdentifier)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> root = hierarchy->GetRoot();
    std::shared_ptr<CHierarchyObject> room = Make(*hierarchy.m_Hierarchy, "Room", nullptr);
    std::shared_ptr<CHierarchyObject> lamp = Make(*hierarchy.m_Hierarchy, "Lamp", room);

    EXPECT_EQ(room->GetParent(), root);
    EXPECT_EQ(lamp->GetPath(), "root.Room.Lamp");
    EXPECT_EQ(room->FindChild("Lamp"), lamp);
    EXPECT_FALSE(room->FindChild("lamp"));
    EXPECT_EQ(hierarchy->FindObjectByPath("root"), root);
    EXPECT_EQ(hierarchy->FindObjectByPath("Room.Lamp"), lamp);
    EXPECT_EQ(hierarchy->FindObjectByPath("root.Room.Lamp"), lamp);
    EXPECT_FALSE(hierarchy->FindObjectByPath("Room.Nothing"));
    EXPECT_FALSE(hierarchy->FindObjectByPath("ROOT"));
    EXPECT_EQ(hierarchy->FindObjectByPathNoCase("ROOT"), root);
    EXPECT_FALSE(hierarchy->FindObjectByPath(""));
    EXPECT_EQ(hierarchy->FindObjectByGuid(lamp->GetGuid()), lamp);

    SHierarchyHolder other;
    EXPECT_FALSE(other->FindObjectByGuid(lamp->GetGuid()));
    EXPECT_EQ(lamp->GetIndex(), 0);
    EXPECT_EQ(hierarchy->GetRoot()->GetIndex(), 0);
}

// A location's switch asks for its HUD scene by path several times, and templates and dialogs are found by
// path: the look-up reads the path in place and takes nothing from the heap, however long its parts. Empty
// parts name an object of an empty name, as they always did.
TEST(HierarchyLookups, APathIsFollowedWithoutBlocks)
{
    SHierarchyHolder hierarchy("the_manor_house_of_the_late_lord");
    std::shared_ptr<CHierarchyObject> scene = Make(*hierarchy.m_Hierarchy, "the_scene_of_the_great_hall", nullptr);
    std::shared_ptr<CHierarchyObject> desk = Make(*hierarchy.m_Hierarchy, "the_writing_desk_by_the_window", scene);
    std::shared_ptr<CHierarchyObject> unnamed = Make(*hierarchy.m_Hierarchy, "", scene);
    std::shared_ptr<CHierarchyObject> drawer = Make(*hierarchy.m_Hierarchy, "drawer", unnamed);
    struct SCase
    {
        const char* path;
        std::shared_ptr<CHierarchyObject> expected;
    };
    const SCase cases[] = {
        {"the_manor_house_of_the_late_lord", hierarchy->GetRoot()},
        {"the_manor_house_of_the_late_lord.the_scene_of_the_great_hall.the_writing_desk_by_the_window", desk},
        {"the_scene_of_the_great_hall.the_writing_desk_by_the_window", desk},
        {"the_scene_of_the_great_hall.", unnamed},
        {"the_scene_of_the_great_hall..drawer", drawer},
        {"the_scene_of_the_great_hall.the_writing_desk_by_the_window.", nullptr},
        {"the_scene_of_the_great_hall.drawer", nullptr},
        {".the_scene_of_the_great_hall", nullptr},
        {"THE_MANOR_HOUSE_OF_THE_LATE_LORD.the_scene_of_the_great_hall", nullptr},
    };
    for (const SCase& row : cases)
    {
        const std::string path = row.path;
        std::shared_ptr<CHierarchyObject> found;
        long made = 0;
        {
            const CAllocationCount blocks;
            found = hierarchy->FindObjectByPath(path);
            made = blocks.Made();
        }
        EXPECT_EQ(found, row.expected) << path;
        EXPECT_EQ(made, 0) << path;
    }
    EXPECT_EQ(hierarchy->FindObjectByPathNoCase("THE_MANOR_HOUSE_OF_THE_LATE_LORD.the_scene_of_the_great_hall"),
              scene);
}

TEST(HierarchyLookups, IndexOperationsCheckTheirIndex)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> room = Make(*hierarchy.m_Hierarchy, "Room", nullptr);
    Make(*hierarchy.m_Hierarchy, "Lamp", room);
    CCapturedLog log;
    EXPECT_FALSE(room->GetChild(1));
    room->RemChild(5);
    EXPECT_EQ(room->GetChildCount(), 1u);
    EXPECT_EQ(log.CountLine("Child index 1 out of range in 'Room' (1 children)"), 1);
    EXPECT_EQ(log.CountLine("Child index 5 out of range in 'Room' (1 children)"), 1);

    CHierarchyObjectCollection collection;
    collection.Add(room);
    EXPECT_EQ(collection.GetAt(0), room);
    EXPECT_FALSE(collection.GetAt(1));
    EXPECT_TRUE(log.HasLine("Collection index 1 out of range (1 objects)"));
}

TEST(HierarchyMoves, RefusesAMoveUnderTheObjectItselfOrItsDescendant)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> room = Make(*hierarchy.m_Hierarchy, "Room", nullptr);
    std::shared_ptr<CHierarchyObject> shelf = Make(*hierarchy.m_Hierarchy, "Shelf", room);
    std::shared_ptr<CHierarchyObject> book = Make(*hierarchy.m_Hierarchy, "Book", shelf);
    CCapturedLog log;
    EXPECT_FALSE(hierarchy->MoveObject(room, book, false));
    EXPECT_FALSE(hierarchy->MoveObjectInHierarchy(room, room));
    EXPECT_FALSE(room->MoveTo(shelf, false));
    EXPECT_EQ(
        log.CountLine("Failed to move object 'Room' under 'Book': the new parent lies inside the object"), 1);
    EXPECT_EQ(room->GetParent(), hierarchy->GetRoot());
    EXPECT_EQ(book->GetPath(), "root.Room.Shelf.Book");
}

TEST(HierarchyMoves, MovesWithinAndBetweenHierarchies)
{
    SHierarchyHolder source;
    SHierarchyHolder target;
    std::shared_ptr<CHierarchyObject> room = Make(*source.m_Hierarchy, "Room", nullptr);
    std::shared_ptr<CHierarchyObject> lamp = Make(*source.m_Hierarchy, "Lamp", room);
    std::shared_ptr<CHierarchyObject> bulb = Make(*source.m_Hierarchy, "Bulb", lamp);
    std::shared_ptr<CHierarchyObject> hall = Make(*target.m_Hierarchy, "Hall", nullptr);
    Make(*target.m_Hierarchy, "Lamp", hall);

    CCapturedLog log;
    EXPECT_FALSE(source->MoveObject(lamp, hall, false));
    EXPECT_TRUE(log.HasLine("Object 'Hall' already have child named 'Lamp'"));
    EXPECT_EQ(lamp->GetParent(), room);

    std::shared_ptr<CHierarchyObject> other = Make(*target.m_Hierarchy, "Other", nullptr);
    target->LoadResources();
    Journal().clear();
    EXPECT_TRUE(source->MoveObject(lamp, other, false));
    EXPECT_EQ(lamp->GetHierarchy(), target.m_Hierarchy);
    EXPECT_EQ(bulb->GetHierarchy(), target.m_Hierarchy);
    EXPECT_EQ(target->FindObjectByGuid(bulb->GetGuid()), bulb);
    EXPECT_FALSE(source->FindObjectByGuid(bulb->GetGuid()));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Lamp.LoadResources", "Lamp.OnLoadResources",
                                                   "Bulb.LoadResources", "Bulb.OnLoadResources"}));

    EXPECT_TRUE(target->MoveObjectInHierarchy(lamp, nullptr));
    EXPECT_EQ(lamp->GetParent(), target->GetRoot());
}

TEST(HierarchyMoves, AChildMovedDownToTheEndPassesEverySiblingOnce)
{
    SHierarchyHolder holder;
    std::shared_ptr<CHierarchyObject> room = Make(*holder.m_Hierarchy, "Room", nullptr);
    std::vector<std::shared_ptr<CHierarchyObject>> children;
    for (const char* name : {"A", "B", "C", "D"})
        children.push_back(Make(*holder.m_Hierarchy, name, room));
    auto order = [&]
    {
        std::string names;
        for (uint32_t i = 0; i < room->GetChildCount(); ++i)
            names += room->GetChildPtr(i)->GetName();
        return names;
    };
    EXPECT_TRUE(children[1]->MoveDownToLast());
    EXPECT_EQ(order(), "ACDB");
    EXPECT_FALSE(children[1]->MoveDownToLast()) << "already last";
    EXPECT_TRUE(children[0]->MoveDownToLast());
    EXPECT_EQ(order(), "CDBA");
    EXPECT_FALSE(room->MoveDownToLast()) << "no parent";
    // The walk's order follows: a frame visits them as listed.
    std::string walked;
    for (CHierarchyIterator walk(room); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
        walked += object == room ? "" : object->GetName();
    EXPECT_EQ(walked, "CDBA");
}

TEST(HierarchyOwnership, AMovedSubtreeBelongsToItsNewHierarchyAlone)
{
    SHierarchyHolder source;
    SHierarchyHolder target;
    std::shared_ptr<CHierarchyObject> room = Make(*source.m_Hierarchy, "Room", nullptr);
    std::shared_ptr<CHierarchyObject> lamp = Make(*source.m_Hierarchy, "Lamp", room);
    std::shared_ptr<CHierarchyObject> bulb = Make(*source.m_Hierarchy, "Bulb", lamp);
    std::shared_ptr<CHierarchyObject> hall = Make(*target.m_Hierarchy, "Hall", nullptr);
    const uint32_t sourceCount = source->GetObjectCount();
    const uint32_t targetCount = target->GetObjectCount();
    ASSERT_TRUE(source->MoveObject(lamp, hall, false));
    EXPECT_EQ(source->GetObjectCount(), sourceCount - 2);
    EXPECT_EQ(target->GetObjectCount(), targetCount + 2);
    EXPECT_TRUE(target->IsRegistered(bulb->GetGuid()));
    EXPECT_FALSE(source->IsRegistered(bulb->GetGuid()));
    EXPECT_TRUE(source->IsRegistered(room->GetGuid()));

    // The source's end no longer reaches the moved objects; the target's destruction does.
    const NILO_GUID lampGuid = lamp->GetGuid();
    std::weak_ptr<CHierarchyObject> weakLamp = lamp;
    std::weak_ptr<CHierarchyObject> weakBulb = bulb;
    lamp.reset();
    bulb.reset();
    source->Finalize();
    ASSERT_FALSE(weakBulb.expired());
    EXPECT_EQ(target->FindObjectByGuid(weakBulb.lock()->GetGuid()), weakBulb.lock());
    target->DestroyObject(lampGuid);
    EXPECT_TRUE(weakLamp.expired());
    EXPECT_TRUE(weakBulb.expired());
    EXPECT_EQ(target->GetObjectCount(), targetCount);
}

TEST(HierarchyOwnership, ObjectsLeaveInAnyOrderAndTheRestStayOwned)
{
    SHierarchyHolder hierarchy;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    for (int i = 0; i < 40; ++i)
        objects.push_back(Make(*hierarchy.m_Hierarchy, "Object" + std::to_string(i), nullptr));
    const uint32_t count = hierarchy->GetObjectCount();
    // The last one made, the first, and every third: each leaves from another place of the owning list.
    std::vector<size_t> leaving{39, 0};
    for (size_t i = 3; i < 39; i += 3)
        leaving.push_back(i);
    std::vector<std::weak_ptr<CHierarchyObject>> gone;
    for (size_t index : leaving)
    {
        gone.push_back(objects[index]);
        hierarchy->DestroyObject(objects[index]);
        objects[index].reset();
    }
    for (const auto& object : gone)
        EXPECT_TRUE(object.expired());
    EXPECT_EQ(hierarchy->GetObjectCount(), count - leaving.size());

    std::vector<std::weak_ptr<CHierarchyObject>> staying;
    for (std::shared_ptr<CHierarchyObject>& object : objects)
    {
        if (!object)
            continue;
        EXPECT_TRUE(hierarchy->IsRegistered(object->GetGuid())) << object->GetName();
        EXPECT_EQ(hierarchy->FindObjectByGuid(object->GetGuid()), object);
        staying.push_back(object);
        object.reset();
    }
    // The hierarchy alone keeps them now, and its end releases every one.
    for (const auto& object : staying)
        EXPECT_FALSE(object.expired());
    hierarchy->Finalize();
    for (const auto& object : staying)
        EXPECT_TRUE(object.expired());
    EXPECT_EQ(hierarchy->GetObjectCount(), 0u);
}

namespace
{
uintptr_t SlabOf(const void* object)
{
    return reinterpret_cast<uintptr_t>(object) & ~uintptr_t{CObjectArena::kSlabBytes - 1};
}
} // namespace

// A hierarchy of a few objects makes them on the heap; a large one makes its further objects one after the
// other in slabs of its own, which outlive it while something holds one of their objects. A load's arena,
// while one is current, still takes the load's objects.
TEST(HierarchyOwnership, ALargeHierarchyMakesItsFurtherObjectsInOrderInSlabsOfItsOwn)
{
    const size_t before = CObjectArena::GetLiveSlabCount();
    std::shared_ptr<CHierarchyObject> held;
    {
        SHierarchyHolder hierarchy;
        std::shared_ptr<CHierarchyObject> group;
        std::vector<const CHierarchyObject*> late;
        for (int i = 0; i < 6000; ++i)
        {
            std::shared_ptr<CHierarchyObject> object = Make<CHierarchyObject>(
                *hierarchy.m_Hierarchy, "Object" + std::to_string(i), i % 100 == 0 ? nullptr : group);
            ASSERT_TRUE(object);
            if (i % 100 == 0)
                group = object;
            if (i == 1000)
                EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before);
            if (i >= 5990)
                late.push_back(object.get());
        }
        EXPECT_GT(CObjectArena::GetLiveSlabCount(), before);
        for (size_t i = 1; i < late.size(); ++i)
            EXPECT_LT(late[i - 1], late[i]);
        EXPECT_LE(SlabOf(late.back()) - SlabOf(late.front()), CObjectArena::kSlabBytes);
        {
            CObjectArena load;
            std::shared_ptr<CHierarchyObject> loaded = Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "Loaded", group);
            ASSERT_TRUE(loaded);
            EXPECT_NE(SlabOf(loaded.get()), SlabOf(late.back()));
        }
        held = Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "Held", group);
        ASSERT_TRUE(held);
        EXPECT_GT(held.get(), late.back());
        EXPECT_LE(SlabOf(held.get()) - SlabOf(late.back()), CObjectArena::kSlabBytes);
    }
    EXPECT_EQ(held->GetName(), "Held");
    EXPECT_EQ(held->GetHierarchyPtr(), nullptr);
    EXPECT_GT(CObjectArena::GetLiveSlabCount(), before);
    held.reset();
    EXPECT_EQ(CObjectArena::GetLiveSlabCount(), before);
}

TEST(HierarchyOwnership, NoObjectIsMadeUnderAnIdentifierALiveObjectHolds)
{
    // Made under the same identifier, a second object would shadow the first in the object registry, and
    // in one hierarchy it would drop the first one's only owning reference while the tree still lists it.
    SHierarchyHolder first("First");
    SHierarchyHolder second("Second");
    std::shared_ptr<CHierarchyObject> lamp = Make(*first.m_Hierarchy, "Lamp", nullptr);
    const uint32_t firstCount = first->GetObjectCount();
    const uint32_t secondCount = second->GetObjectCount();
    const uint32_t live = CJournalObject::GetStaticTypeInfo()->GetLiveInstances();
    CCapturedLog log;
    for (CHierarchy* hierarchy : {first.m_Hierarchy.get(), second.m_Hierarchy.get()})
    {
        for (bool loading : {false, true})
        {
            EXPECT_FALSE(hierarchy->DoCreateObject(lamp->GetGuid(), "Twin", CJournalObject::GetStaticTypeInfo(),
                                                   nullptr, loading));
        }
    }
    for (const char* name : {"First", "Second"})
    {
        EXPECT_EQ(log.CountLine("Object with guid " + GuidToString(lamp->GetGuid()) + " already exists in hierarchy " +
                                name + ". Skipping"),
                  2)
            << name;
    }
    EXPECT_EQ(CObjectRegistry::Get().FindObjectByGuid(lamp->GetGuid()), lamp);
    EXPECT_EQ(first->FindObjectByGuid(lamp->GetGuid()), lamp);
    EXPECT_EQ(first->GetObjectCount(), firstCount);
    EXPECT_EQ(second->GetObjectCount(), secondCount);
    EXPECT_EQ(lamp->GetParent()->GetChildCount(), 1u);
    // A refused twin does not live on anywhere.
    EXPECT_EQ(CJournalObject::GetStaticTypeInfo()->GetLiveInstances(), live);
}

TEST(HierarchyOwnership, CountsTheObjectsItMadeThoughTheyAreGoneButNotOnesMovedInOrRefused)
{
    SHierarchyHolder source("Source");
    SHierarchyHolder target("Target");
    // The first object of each also makes its root.
    std::shared_ptr<CHierarchyObject> room = Make(*target.m_Hierarchy, "Room", nullptr);
    std::shared_ptr<CHierarchyObject> shed = Make(*source.m_Hierarchy, "Shed", nullptr);
    const uint64_t made = target->GetCreatedObjectCount();
    std::shared_ptr<CHierarchyObject> lamp = Make(*target.m_Hierarchy, "Lamp", room);
    Make(*target.m_Hierarchy, "Bulb", lamp);
    EXPECT_EQ(target->GetCreatedObjectCount(), made + 2);

    // A copy makes each object of the subtree; destroying it takes back none of the count.
    std::shared_ptr<CHierarchyObject> copy = target->CloneObject(lamp, room);
    ASSERT_TRUE(copy);
    EXPECT_EQ(target->GetCreatedObjectCount(), made + 4);
    target->DestroyObject(copy);
    copy.reset();
    EXPECT_EQ(target->GetCreatedObjectCount(), made + 4);

    // A refused twin was never made; an object moved in was made by the hierarchy it came from.
    CCapturedLog log;
    EXPECT_FALSE(target->DoCreateObject(lamp->GetGuid(), "Twin", CJournalObject::GetStaticTypeInfo(), nullptr, false));
    const uint64_t sourceMade = source->GetCreatedObjectCount();
    std::shared_ptr<CHierarchyObject> chair = Make(*source.m_Hierarchy, "Chair", shed);
    ASSERT_TRUE(source->MoveObject(chair, room, false));
    EXPECT_EQ(target->GetCreatedObjectCount(), made + 4);
    EXPECT_EQ(source->GetCreatedObjectCount(), sourceMade + 1);
}

// Journals what the editor is told by name and may act on each destruction as it is told of it.
struct SOrderListener final : CQuietEditorModeListener
{
    void OnObjectDestroyed(const std::shared_ptr<CHierarchyObject>& object) override
    {
        Journal().push_back("destroyed " + object->GetName());
        if (m_OnDestroyed)
            m_OnDestroyed(*object);
    }
    void OnObjectAdded(const std::shared_ptr<CHierarchyObject>& object) override
    {
        Journal().push_back("added " + object->GetName());
    }
    void OnParentChanged(const std::shared_ptr<CHierarchyObject>& object,
                         const std::shared_ptr<CHierarchyObject>& parent,
                         const std::shared_ptr<CHierarchy>& hierarchy) override
    {
        const bool same = object->GetParent() == parent && hierarchy && hierarchy == parent->GetHierarchy();
        Journal().push_back("parent " + object->GetName() + " " + parent->GetName() + (same ? "" : " (wrong)"));
    }

    std::function<void(CHierarchyObject&)> m_OnDestroyed;
};

std::vector<std::string> JournalLinesStartingWith(std::initializer_list<const char*> starts)
{
    std::vector<std::string> lines;
    for (const std::string& line : Journal())
    {
        for (const char* start : starts)
        {
            if (line.rfind(start, 0) == 0)
                lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> DestroyedInJournal()
{
    return JournalLinesStartingWith({"destroyed "});
}

TEST(HierarchyEditorReports, ACreationReportsItsParentThenItsAdditionAndAMoveItsNewParent)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> room = Make(*hierarchy.m_Hierarchy, "Room", nullptr);
    SOrderListener listener;
    std::optional<CEditorModeListenerScope> listening(std::in_place, listener);
    Journal().clear();
    std::shared_ptr<CHierarchyObject> lamp = Make(*hierarchy.m_Hierarchy, "Lamp", room);
    EXPECT_TRUE(hierarchy->MoveObject(lamp, hierarchy->GetRoot(), false));
    listening.reset();
    Make(*hierarchy.m_Hierarchy, "Unheard", room);
    EXPECT_EQ(JournalLinesStartingWith({"parent ", "added "}),
              (std::vector<std::string>{"parent Lamp Room", "added Lamp",
                                        "parent Lamp " + hierarchy->GetRoot()->GetName()}));
}

TEST(HierarchyDestruction, DestroysChildrenFirstAndLeavesTheRegistries)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> room = Make(*hierarchy.m_Hierarchy, "Room", nullptr);
    std::shared_ptr<CHierarchyObject> lamp = Make(*hierarchy.m_Hierarchy, "Lamp", room);
    std::weak_ptr<CHierarchyObject> weakLamp = lamp;
    const NILO_GUID lampGuid = lamp->GetGuid();
    lamp.reset();
    hierarchy->DestroyObject(room->GetGuid());
    EXPECT_TRUE(weakLamp.expired());
    EXPECT_FALSE(CObjectRegistry::Get().FindObjectByGuid(lampGuid));
    EXPECT_EQ(hierarchy->GetRoot()->GetChildCount(), 0u);
    EXPECT_EQ(room->GetHierarchyPtr(), nullptr);
    EXPECT_FALSE(room->TestFlag1());
}

TEST(HierarchyDestruction, ASubtreeGoesInOrderWhileItsDestructionsTakeOrAddSiblings)
{
    // The children of a destroyed object leave its list all at once; what the destruction of one does to
    // the others (a later sibling destroyed with it, a new child added) must still end with each destroyed
    // once, in the order of the list, and nothing left behind.
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> room = Make(*hierarchy.m_Hierarchy, "Room", nullptr);
    std::vector<std::weak_ptr<CHierarchyObject>> watched{room};
    std::vector<NILO_GUID> guids{room->GetGuid()};
    std::shared_ptr<CHierarchyObject> third;
    for (const char* name : {"First", "Second", "Third", "Fourth"})
    {
        std::shared_ptr<CHierarchyObject> child = Make(*hierarchy.m_Hierarchy, name, room);
        Make(*hierarchy.m_Hierarchy, std::string(name) + "Leaf", child);
        watched.push_back(child);
        guids.push_back(child->GetGuid());
        if (child->GetName() == "Third")
            third = child;
    }
    SOrderListener listener;
    NILO_GUID lateGuid;
    listener.m_OnDestroyed = [&](CHierarchyObject& object)
    {
        if (object.GetName() != "First")
            return;
        hierarchy->DestroyObject(third);
        std::shared_ptr<CHierarchyObject> late = Make(*hierarchy.m_Hierarchy, "Late", room);
        lateGuid = late->GetGuid();
        watched.push_back(late);
    };
    std::optional<CEditorModeListenerScope> listening(std::in_place, listener);
    Journal().clear();
    hierarchy->DestroyObject(room);
    listening.reset();
    guids.push_back(lateGuid);

    EXPECT_EQ(DestroyedInJournal(),
              (std::vector<std::string>{"destroyed Room", "destroyed First", "destroyed Third",
                                        "destroyed ThirdLeaf", "destroyed FirstLeaf", "destroyed Second",
                                        "destroyed SecondLeaf", "destroyed Fourth", "destroyed FourthLeaf",
                                        "destroyed Late"}));
    // Held here, the third lives on as a destroyed object outside every list.
    EXPECT_EQ(third->GetHierarchyPtr(), nullptr);
    EXPECT_EQ(third->GetChildCount(), 0u);
    third.reset();
    room.reset();
    for (const std::weak_ptr<CHierarchyObject>& object : watched)
        EXPECT_TRUE(object.expired());
    for (const NILO_GUID& guid : guids)
        EXPECT_FALSE(CObjectRegistry::Get().IsGuidRegistered(guid));
    EXPECT_EQ(hierarchy->GetRoot()->GetChildCount(), 0u);
    EXPECT_EQ(hierarchy->GetObjectCount(), 1u);
}

namespace
{
// What a destruction's own callbacks ask of the registry answers as if each object destroyed before it had
// left at once: by identifier, by count, and for a new object made under the identifier of one destroyed
// just before (which must stay registered when the rest of the tree leaves). A teardown that told the
// registry of its objects many at a time would have to keep these answers. The tree goes by destroying its
// top object, or with the whole hierarchy (whose root leaves after it).
void CheckDestructionsFindThoseBeforeGone(bool wholeHierarchy)
{
    SHierarchyHolder hierarchy;
    CObjectRegistry& registry = CObjectRegistry::Get();
    std::shared_ptr<CHierarchyObject> room = Make(*hierarchy.m_Hierarchy, "Room", nullptr);
    std::map<std::string, NILO_GUID> guidOf;
    for (int i = 0; i < 150; ++i)
    {
        std::shared_ptr<CHierarchyObject> child = Make(*hierarchy.m_Hierarchy, "Child" + std::to_string(i), room);
        guidOf[child->GetName()] = child->GetGuid();
        if (i % 50 == 7)
            guidOf[child->GetName() + "Leaf"] = Make(*hierarchy.m_Hierarchy, child->GetName() + "Leaf", child)->GetGuid();
    }
    const uint32_t registeredBefore = registry.GetCount();
    const NILO_GUID rootGuid = hierarchy->GetRoot()->GetGuid();
    std::vector<NILO_GUID> destroyed;
    std::shared_ptr<CRttiClass> reborn;
    SOrderListener listener;
    listener.m_OnDestroyed = [&](CHierarchyObject& object)
    {
        // The editor is told of an object before its children go, and it leaves after them: of those told
        // before, the room and a leaf's own parent are still there.
        const std::string& name = object.GetName();
        const bool leaf = name.size() > 4 && name.compare(name.size() - 4, 4, "Leaf") == 0;
        const NILO_GUID& parent = leaf ? guidOf[name.substr(0, name.size() - 4)] : room->GetGuid();
        size_t left = 0;
        for (const NILO_GUID& guid : destroyed)
        {
            if (guid == room->GetGuid() || guid == parent || guid == rootGuid)
                continue;
            ASSERT_FALSE(registry.FindObjectByGuid(guid)) << name;
            ASSERT_FALSE(registry.IsGuidRegistered(guid)) << name;
            ++left;
        }
        ASSERT_EQ(registry.FindObjectByGuid(object.GetGuid()).get(), &object);
        ASSERT_EQ(registry.GetCount(), registeredBefore - left) << name;
        if (object.GetName() == "Child100")
        {
            // Under the identifier of the one destroyed just before.
            reborn = CJournalObject::GetStaticTypeInfo()->CreateInstance(destroyed.back(), "reborn");
            ASSERT_TRUE(registry.RegisterIfFree(reborn));
            destroyed.pop_back();
        }
        destroyed.push_back(object.GetGuid());
    };
    std::optional<CEditorModeListenerScope> listening(std::in_place, listener);
    if (wholeHierarchy)
        hierarchy->Finalize();
    else
        hierarchy->DestroyObject(room);
    listening.reset();
    room.reset();
    ASSERT_TRUE(reborn);
    EXPECT_EQ(destroyed.size(), guidOf.size());
    for (const auto& [name, guid] : guidOf)
    {
        if (guid != reborn->GetGuid())
        {
            EXPECT_FALSE(registry.IsGuidRegistered(guid)) << name;
        }
    }
    EXPECT_FALSE(registry.IsGuidRegistered(rootGuid) && wholeHierarchy);
    EXPECT_EQ(registry.FindObjectByGuid(reborn->GetGuid()), reborn);
    EXPECT_EQ(registry.GetCount(), registeredBefore - guidOf.size() - (wholeHierarchy ? 1 : 0));
    registry.UnregisterObject(reborn.get());
}
} // namespace

TEST(HierarchyDestruction, EachDestructionFindsTheObjectsDestroyedBeforeItGoneFromTheRegistry)
{
    CheckDestructionsFindThoseBeforeGone(false);
}

TEST(HierarchyDestruction, EachDestructionOfAWholeHierarchyFindsThoseBeforeItGone)
{
    CheckDestructionsFindThoseBeforeGone(true);
}

TEST(HierarchyDestruction, AWholeTeardownCountsMovesAndKeepsWhatItsDestructionsDo)
{
    // While the whole tree goes, the destructions' callbacks count the objects left, move one to another
    // hierarchy and make one that nothing destroys: the counts follow each step, the moved one belongs to
    // its new hierarchy alone, and the one made stays owned (found by identifier) after the end.
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    SHierarchyHolder other("Other");
    std::shared_ptr<CHierarchyObject> hall = Make(*other.m_Hierarchy, "Hall", nullptr);
    std::shared_ptr<CHierarchyObject> room = Make(*hierarchy, "Room", nullptr);
    std::vector<std::shared_ptr<CHierarchyObject>> children;
    for (int i = 0; i < 12; ++i)
        children.push_back(Make(*hierarchy, "Child" + std::to_string(i), room));
    std::weak_ptr<CHierarchyObject> moved = children[9];
    const NILO_GUID movedGuid = children[9]->GetGuid();
    const uint32_t otherCount = other->GetObjectCount();
    children.clear();
    room.reset();
    // Told of each child before it goes: the root and the children before it have left the count, and
    // from the fourth on the moved one has left and the one made come in.
    const uint32_t total = hierarchy->GetObjectCount();
    std::shared_ptr<CHierarchyObject> late;
    int told = 0;
    SOrderListener listener;
    listener.m_OnDestroyed = [&](CHierarchyObject& object)
    {
        if (object.GetName() == "Room")
        {
            ASSERT_EQ(hierarchy->GetObjectCount(), total - 1);
            return;
        }
        const int before = told++;
        ASSERT_EQ(hierarchy->GetObjectCount(), total - 1 - static_cast<uint32_t>(before)) << object.GetName();
        if (object.GetName() == "Child3")
        {
            ASSERT_TRUE(hierarchy->MoveObject(moved.lock(), hall, false));
            late = Make(*hierarchy, "Late", nullptr);
        }
    };
    std::optional<CEditorModeListenerScope> listening(std::in_place, listener);
    hierarchy->Finalize();
    listening.reset();

    EXPECT_EQ(hierarchy->GetObjectCount(), 1u) << "the one made during the teardown";
    ASSERT_TRUE(late);
    EXPECT_TRUE(hierarchy->IsRegistered(late->GetGuid()));
    ASSERT_FALSE(moved.expired());
    EXPECT_EQ(other->GetObjectCount(), otherCount + 1);
    EXPECT_TRUE(other->IsRegistered(movedGuid));
    EXPECT_FALSE(hierarchy->IsRegistered(movedGuid));
    other->DestroyObject(movedGuid);
    EXPECT_TRUE(moved.expired());
    EXPECT_EQ(other->GetObjectCount(), otherCount);
}

TEST(HierarchyDestruction, ADestroyedObjectEnteredAgainLeavesTheRegistryAsItDies)
{
    // A destroyed object leaves the registry once and its destructor does not look again; entered again
    // while something still holds it, it must still leave as it dies.
    SHierarchyHolder hierarchy;
    CObjectRegistry& registry = CObjectRegistry::Get();
    std::shared_ptr<CHierarchyObject> lamp = Make(*hierarchy.m_Hierarchy, "Lamp", nullptr);
    const NILO_GUID guid = lamp->GetGuid();
    const uint32_t registered = registry.GetCount();
    hierarchy->DestroyObject(lamp);
    EXPECT_FALSE(registry.IsGuidRegistered(guid));
    EXPECT_EQ(registry.GetCount(), registered - 1);
    registry.RegisterObject(lamp);
    EXPECT_EQ(registry.FindObjectByGuid(guid), lamp);
    lamp.reset();
    EXPECT_FALSE(registry.IsGuidRegistered(guid));
    EXPECT_EQ(registry.GetCount(), registered - 1);
}

TEST(HierarchyDestruction, DestructionDuringAnUpdateWaitsForItsEnd)
{
    SHierarchyHolder hierarchy;
    auto room = std::static_pointer_cast<CJournalObject>(Make(*hierarchy.m_Hierarchy, "Room", nullptr));
    auto doomed = std::static_pointer_cast<CJournalObject>(Make(*hierarchy.m_Hierarchy, "Doomed", room));
    auto after = std::static_pointer_cast<CJournalObject>(Make(*hierarchy.m_Hierarchy, "After", room));
    std::weak_ptr<CHierarchyObject> weakDoomed = doomed;
    doomed->m_DestroySelfOnUpdate = true;
    // Asked twice: once by itself, once by its sibling.
    after->m_DestroyOnUpdate = doomed;
    doomed.reset();
    after.reset();
    Journal().clear();
    hierarchy->Update(0.1f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Room.Update", "Doomed.Update", "After.Update"}));
    // Only the sibling's own reference keeps it now: it left the tree and both registries, once.
    ASSERT_FALSE(weakDoomed.expired());
    EXPECT_EQ(weakDoomed.lock()->GetHierarchyPtr(), nullptr);
    EXPECT_FALSE(CObjectRegistry::Get().FindObjectByGuid(weakDoomed.lock()->GetGuid()));
    EXPECT_EQ(room->GetChildCount(), 1u);
    std::static_pointer_cast<CJournalObject>(room->GetChild(0))->m_DestroyOnUpdate.reset();
    EXPECT_TRUE(weakDoomed.expired());
    EXPECT_FLOAT_EQ(hierarchy->GetTotalTime(), 0.1f);
}

TEST(HierarchyDestruction, DeferredDestructionsRunDeepestFirst)
{
    SHierarchyHolder hierarchy;
    auto trigger = std::static_pointer_cast<CJournalObject>(Make(*hierarchy.m_Hierarchy, "Trigger", nullptr));
    std::shared_ptr<CHierarchyObject> outer = Make(*hierarchy.m_Hierarchy, "Outer", nullptr);
    std::shared_ptr<CHierarchyObject> inner = Make(*hierarchy.m_Hierarchy, "Inner", outer);

    // The outer object asks first, the inner one afterwards; the inner one still goes first.
    SOrderListener listener;
    std::optional<CEditorModeListenerScope> listening(std::in_place, listener);

    trigger->m_DestroyOnUpdate = outer;
    auto second = std::static_pointer_cast<CJournalObject>(Make(*hierarchy.m_Hierarchy, "Second", nullptr));
    second->m_DestroyOnUpdate = inner;
    Journal().clear();
    hierarchy->Update(0.0f);
    listening.reset();
    EXPECT_EQ(DestroyedInJournal(), (std::vector<std::string>{"destroyed Inner", "destroyed Outer"}));
    EXPECT_EQ(hierarchy->GetRoot()->GetChildCount(), 2u);
}

// Timers stopped during an update are destroyed at its end, every frame: deeper objects first, those of one
// depth the last asked first, and once the arrays the frame keeps and sorts them in have room (the list of
// requests trades places with a kept one, so two frames give both theirs) the bookkeeping takes no heap block
// of its own. The objects asked for lie outside the subtree being walked, whose walk would take a copy of
// its list.
TEST(HierarchyDestruction, AFrameOfDeferredDestructionsRunsInOrderWithoutBlocksOfItsOwn)
{
    SHierarchyHolder hierarchy;
    std::vector<std::shared_ptr<CJournalObject>> askers;
    for (const char* name : {"A0", "A1", "A2", "A3", "A4", "A5"})
        askers.push_back(std::static_pointer_cast<CJournalObject>(Make(*hierarchy.m_Hierarchy, name, nullptr)));
    std::shared_ptr<CHierarchyObject> store = Make(*hierarchy.m_Hierarchy, "Store", nullptr);
    SOrderListener listener;
    std::optional<CEditorModeListenerScope> listening(std::in_place, listener);
    Journal().reserve(256);
    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE(round);
        std::vector<std::weak_ptr<CHierarchyObject>> doomed;
        for (const char* name : {"T0", "T1", "T2", "T3", "T4"})
            doomed.push_back(Make(*hierarchy.m_Hierarchy, name, store));
        doomed.push_back(Make(*hierarchy.m_Hierarchy, "Deep", doomed[2].lock()));
        for (size_t i = 0; i < askers.size(); ++i)
            askers[i]->m_DestroyOnUpdate = doomed[i].lock();
        Journal().clear();
        const CAllocationCount blocks;
        hierarchy->Update(0.0f);
        const long taken = blocks.Made();
        EXPECT_EQ(DestroyedInJournal(), (std::vector<std::string>{"destroyed Deep", "destroyed T4", "destroyed T3",
                                                                  "destroyed T2", "destroyed T1", "destroyed T0"}));
        for (const std::shared_ptr<CJournalObject>& asker : askers)
        {
            EXPECT_EQ(asker->m_DestroyOnUpdate->GetHierarchyPtr(), nullptr);
            asker->m_DestroyOnUpdate.reset();
        }
        for (const std::weak_ptr<CHierarchyObject>& object : doomed)
            EXPECT_TRUE(object.expired());
        EXPECT_EQ(store->GetChildCount(), 0u);
        if (round > 1)
            EXPECT_EQ(taken, 0);
    }
}

TEST(HierarchyUpdate, ChildrenAddedDuringTheWalkWaitForTheNextFrame)
{
    SHierarchyHolder hierarchy;
    auto parent = Make(*hierarchy.m_Hierarchy, "Parent", nullptr);
    auto maker = std::static_pointer_cast<CJournalObject>(Make(*hierarchy.m_Hierarchy, "Maker", parent));
    maker->m_CreateOnUpdate = "Born";
    Journal().clear();
    hierarchy->Update(0.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Parent.Update", "Maker.Update"}));
    Journal().clear();
    hierarchy->Update(0.0f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Parent.Update", "Maker.Update", "Born.Update"}));
}

TEST(HierarchyWalk, VisitsInPreOrderAndSkipsChildrenOnRequest)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<CHierarchyObject> a = Make(*hierarchy.m_Hierarchy, "A", nullptr);
    Make(*hierarchy.m_Hierarchy, "A1", a);
    Make(*hierarchy.m_Hierarchy, "A2", a);
    Make(*hierarchy.m_Hierarchy, "B", nullptr);
    std::vector<std::string> names;
    for (CHierarchyIterator walk(hierarchy->GetRoot()); auto object = walk.GetCurrent(); walk.Advance())
        names.push_back(object->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"root", "A", "A1", "A2", "B"}));

    std::static_pointer_cast<CJournalObject>(a)->m_Skips = true;
    Journal().clear();
    hierarchy->LoadResources();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.LoadResources", "B.LoadResources", "A.OnLoadResources",
                                                   "B.OnLoadResources"}));
    Journal().clear();
    hierarchy->UnloadResources();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.UnloadResources", "A1.UnloadResources",
                                                   "A2.UnloadResources", "B.UnloadResources"}));
}

// A visit may change the tree. The walk lists an object's children when the object's turn comes: a child
// made later under an object already visited waits for the next walk, one made under an object still to
// come is visited, and an object destroyed before its turn (or a visited one that destroys itself) is passed
// over without being touched.
TEST(HierarchyWalk, VisitsTheChildrenEachObjectHadWhenItsTurnCame)
{
    SHierarchyHolder hierarchy;
    CHierarchy& tree = *hierarchy.m_Hierarchy;
    std::shared_ptr<CHierarchyObject> a = Make(tree, "A", nullptr);
    std::shared_ptr<CHierarchyObject> a1 = Make(tree, "A1", a);
    Make(tree, "A2", a);
    std::shared_ptr<CHierarchyObject> b = Make(tree, "B", nullptr);
    Make(tree, "B1", b);
    std::shared_ptr<CHierarchyObject> c = Make(tree, "C", nullptr);
    std::vector<std::string> names;
    {
        CHierarchyIterator walk(hierarchy->GetRoot());
        for (std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); object; object = walk.GetCurrent())
        {
            names.push_back(object->GetName());
            if (object == a)
            {
                tree.DestroyObject(b);
                b.reset();
                Make(tree, "A3", a);
                Make(tree, "C1", c);
            }
            else if (object == a1)
            {
                a1.reset();
                tree.DestroyObject(object);
            }
            object.reset();
            walk.Advance();
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"root", "A", "A1", "A2", "C", "C1"}));

    // Leaving out the children of the object just visited, when they were listed.
    names.clear();
    for (CHierarchyIterator walk(hierarchy->GetRoot()); auto object = walk.GetCurrent(); walk.Advance())
    {
        names.push_back(object->GetName());
        if (object == a)
            EXPECT_TRUE(walk.SkipChildren());
        else if (object->GetChildCount() == 0)
            EXPECT_FALSE(walk.SkipChildren());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"root", "A", "C", "C1"}));
}

// Every whole-tree operation walks (a switch leaves, unloads, loads and enters): once walks have run, a walk
// takes no block of its own, nor does one nested in a visit of another, however wide the tree.
TEST(HierarchyWalk, WalksAfterTheFirstTakeNoBlock)
{
    SHierarchyHolder hierarchy;
    CHierarchy& tree = *hierarchy.m_Hierarchy;
    std::shared_ptr<CHierarchyObject> wide = Make(tree, "Wide", nullptr);
    for (int i = 0; i < 300; ++i)
        Make(tree, "Child" + std::to_string(i), wide);
    const auto walkWithANestedWalk = [&hierarchy, &wide]()
    {
        size_t visits = 0;
        for (CHierarchyIterator walk(hierarchy->GetRoot()); auto object = walk.GetCurrent(); walk.Advance())
        {
            ++visits;
            if (object->GetName() == "Child7")
            {
                for (CHierarchyIterator inner(wide); inner.GetCurrent(); inner.Advance())
                    ++visits;
            }
        }
        return visits;
    };
    EXPECT_EQ(walkWithANestedWalk(), 2u + 300u + 301u);
    const CAllocationCount blocks;
    EXPECT_EQ(walkWithANestedWalk(), 2u + 300u + 301u);
    EXPECT_EQ(blocks.Made(), 0);
}

// Timers, flights and highlights are made and ended all through play, a room's objects at every switch: once
// the parent's and the hierarchy's lists have room, an object costs the heap its own block (object and counts
// in one) and, for a name past the string's own room, the name's; its end gives them back and takes none.
TEST(HierarchyLife, AnObjectMadeAndEndedUnderAParentTakesOnlyItsOwnBlocks)
{
    struct SCase
    {
        const char* label;
        std::shared_ptr<CClassTypeInfo> type;
        size_t count;
        std::string name;
        long blocksEach;
    };
    const SCase cases[] = {
        {"one plain object", CHierarchyObject::GetStaticTypeInfo(), 1, "timer", 1},
        {"one visible object", CHierarchyObject2D::GetStaticTypeInfo(), 1, "flight", 1},
        {"a batch past the width a parent indexes its names from", CHierarchyObject::GetStaticTypeInfo(), 64,
         "object", 1},
        {"one object with a long name", CHierarchyObject::GetStaticTypeInfo(), 1, "highlight_of_the_lantern",
         2},
    };
    for (const SCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        SHierarchyHolder hierarchy;
        const std::shared_ptr<CHierarchyObject> parent =
            Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "Parent", nullptr);
        std::vector<std::string> names;
        for (size_t i = 0; i < row.count; ++i)
            names.push_back(row.count == 1 ? row.name : row.name + std::to_string(i));
        std::vector<std::shared_ptr<CHierarchyObject>> made(row.count);
        // The first round gives the lists their room; the second is what play pays again and again.
        for (int round = 0; round < 2; ++round)
        {
            const CAllocationCount blocks;
            for (size_t i = 0; i < row.count; ++i)
                made[i] = hierarchy->CreateObject(names[i], row.type, parent);
            const long afterMaking = blocks.Made();
            for (std::shared_ptr<CHierarchyObject>& object : made)
            {
                ASSERT_TRUE(object);
                EXPECT_EQ(object->GetParentPtr(), parent.get());
                hierarchy->DestroyObject(object);
                object.reset();
            }
            if (round == 1)
            {
                EXPECT_EQ(afterMaking, static_cast<long>(row.count) * row.blocksEach);
                EXPECT_EQ(blocks.Made(), afterMaking);
            }
            EXPECT_EQ(parent->GetChildCount(), 0u);
        }
    }
}

// Every location's end takes its whole tree apart in a hierarchy that never took one apart before (each
// switch reads the map into a new one): the children it holds level by level while it works take one block,
// however wide and deep the tree, where the list doubled its way up to the widest level. The trees differ only
// in shape, so what else the end takes is the same for both.
TEST(HierarchyLife, ATreesEndHoldsItsChildrenInOneBlockWhateverItsShape)
{
    struct SCase
    {
        const char* label;
        int parents;
        int children;
    };
    const auto endBlocks = [](const SCase& row)
    {
        auto hierarchy = CHierarchy::Create(false, false);
        hierarchy->SetName("End");
        std::shared_ptr<CHierarchyObject> top = Make<CHierarchyObject>(*hierarchy, "Top", nullptr);
        for (int p = 0; p < row.parents; ++p)
        {
            std::shared_ptr<CHierarchyObject> parent =
                Make<CHierarchyObject>(*hierarchy, "p" + std::to_string(p), top);
            for (int c = 0; c < row.children; ++c)
                Make<CHierarchyObject>(*hierarchy, "c" + std::to_string(c), parent);
        }
        top.reset();
        const uint32_t owned = hierarchy->GetObjectCount();
        const CAllocationCount blocks;
        hierarchy->Clear();
        const long made = blocks.Made();
        EXPECT_EQ(hierarchy->GetObjectCount(), 0u) << row.label;
        EXPECT_GT(owned, 1u);
        hierarchy->Finalize();
        return made;
    };
    // The same 121 objects below the root. The first end in the process also gives the registry's tables
    // their room.
    const SCase cases[] = {{"one wide level", 1, 119}, {"a narrow deep one", 20, 5}, {"two middling", 8, 14}};
    endBlocks(cases[0]);
    const long first = endBlocks(cases[0]);
    for (const SCase& row : cases)
        EXPECT_EQ(endBlocks(row), first) << row.label;
    // A lone object's end holds nothing.
    EXPECT_EQ(endBlocks({"no children", 0, 0}), first);
}

// Each switch reads its map into a new hierarchy, whose first walks (the load's, the first frame's) nest as
// deep as the tree, each level in a record of its own: the records of up to eight levels come in one block,
// so a deeper tree costs the first frame nothing more up to that depth.
TEST(HierarchyLife, ANewHierarchysFirstFrameTakesOneBlockForTheRecordsOfItsNestedWalks)
{
    const auto firstFrameBlocks = [](int depth)
    {
        auto hierarchy = CHierarchy::Create(false, false);
        hierarchy->SetName("Deep");
        std::shared_ptr<CHierarchyObject> parent;
        for (int level = 0; level < depth; ++level)
            parent = Make<CHierarchyObject>(*hierarchy, "level" + std::to_string(level), parent);
        parent.reset();
        const CAllocationCount blocks;
        hierarchy->Update(1.0f / 60.0f);
        const long made = blocks.Made();
        hierarchy->Finalize();
        return made;
    };
    // The first frame in the process also gives the registry and the frame's own lists their room.
    firstFrameBlocks(1);
    const long shallow = firstFrameBlocks(1);
    for (int depth = 2; depth <= 8; ++depth)
        EXPECT_EQ(firstFrameBlocks(depth), shallow) << depth << " levels below the root";
    // The root and eight parents below it walk nine deep: a second block, and the list of blocks grows.
    EXPECT_EQ(firstFrameBlocks(9), shallow + 2);
    EXPECT_EQ(firstFrameBlocks(16), shallow + 2);
}

// Loader threads make objects while the game makes and ends its own: every thread's objects are made and
// ended whole, under parents of their own in one hierarchy, and the class's counts, the hierarchy's list of
// the objects it owns and the stamp of child lists count every thread's changes, none lost to another's.
TEST(HierarchyLife, ObjectsMadeAndEndedOnSeveralThreadsAtOnceLeaveTheHierarchyWhole)
{
    constexpr int kThreads = 4;
    constexpr int kMade = 600;
    SHierarchyHolder hierarchy("Threads");
    std::vector<std::shared_ptr<CHierarchyObject>> parents;
    for (int t = 0; t < kThreads; ++t)
        parents.push_back(Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "Parent" + std::to_string(t), nullptr));
    const std::shared_ptr<CClassTypeInfo>& type = CHierarchyObject::GetStaticTypeInfo();
    const uint32_t total = type->GetTotalInstances();
    const uint32_t live = type->GetLiveInstances();
    const uint32_t objects = hierarchy->GetObjectCount();
    const uint32_t stamp = GetChildListStamp();
    std::vector<std::vector<std::shared_ptr<CHierarchyObject>>> kept(kThreads);
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]()
            {
                // All start together, so that their creations overlap.
                waiting.fetch_sub(1);
                while (waiting.load() > 0)
                {
                }
                for (int i = 0; i < kMade; ++i)
                {
                    std::shared_ptr<CHierarchyObject> object =
                        hierarchy->CreateObject("object" + std::to_string(i), type, parents[t]);
                    // Every other one ends at once, as a timer does; the rest stay, as a room's objects.
                    if (i % 2 == 0)
                        hierarchy->DestroyObject(object);
                    else
                        kept[t].push_back(std::move(object));
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    constexpr int kKept = kMade / 2;
    EXPECT_EQ(type->GetTotalInstances(), total + kThreads * kMade);
    EXPECT_EQ(type->GetLiveInstances(), live + kThreads * kKept);
    EXPECT_EQ(hierarchy->GetObjectCount(), objects + kThreads * kKept);
    // Each made object joined a list and each ended one left it: every change was a stamp of its own.
    EXPECT_GE(GetChildListStamp() - stamp, static_cast<uint32_t>(kThreads * (kMade + kMade / 2)));
    for (int t = 0; t < kThreads; ++t)
    {
        SCOPED_TRACE(t);
        ASSERT_EQ(parents[t]->GetChildCount(), static_cast<uint32_t>(kKept));
        for (int i = 0; i < kKept; ++i)
        {
            const std::shared_ptr<CHierarchyObject>& object = kept[t][i];
            ASSERT_TRUE(object);
            EXPECT_EQ(parents[t]->GetChild(i), object);
            EXPECT_EQ(object->GetName(), "object" + std::to_string(2 * i + 1));
            EXPECT_EQ(hierarchy->FindObjectByGuid(object->GetGuid()), object);
        }
    }
    for (std::vector<std::shared_ptr<CHierarchyObject>>& list : kept)
    {
        for (std::shared_ptr<CHierarchyObject>& object : list)
            hierarchy->DestroyObject(object);
        list.clear();
    }
    EXPECT_EQ(type->GetLiveInstances(), live);
    EXPECT_EQ(hierarchy->GetObjectCount(), objects);
}

TEST(HierarchyLife, FinalizeTwiceLogsAndClearsTheTree)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::shared_ptr<CHierarchyObject> lamp = Make(*hierarchy, "Lamp", nullptr);
    const NILO_GUID guid = lamp->GetGuid();
    hierarchy->Finalize();
    EXPECT_FALSE(CObjectRegistry::Get().FindObjectByGuid(guid));
    EXPECT_FALSE(lamp->TestFlag1());
    CCapturedLog log;
    hierarchy->Finalize();
    EXPECT_EQ(log.CountLine("Attempt to finalize already finalized hierarchy!"), 1);
}

TEST(HierarchyLife, NameSetKeepsTheFirstEntryAndIgnoresEmptyNames)
{
    SHierarchyHolder hierarchy;
    hierarchy->AddName("b");
    hierarchy->AddName("a");
    hierarchy->AddName("b");
    hierarchy->AddName("");
    EXPECT_EQ(hierarchy->GetNames(), (std::vector<std::string>{"a", "b"}));
}
} // namespace Tovra::Test
