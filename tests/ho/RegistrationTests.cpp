// The hidden-object classes as content meets them: created by name with their bases and flags, the scene's
// defaults, the legacy "Required item N" fields, and the text form of the item lists.
#include <gtest/gtest.h>

#include "core/Source/GameObjects/HO/CFrogItem.h"
#include "core/Source/GameObjects/HO/CHoMinigameBase.h"
#include "core/Source/GameObjects/HO/CHOSurvey.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/ho/HOTestSupport.h"

namespace Tovra::Test
{
// Each row gives a class, its direct base and its exact flags. The flags are compared whole, so a
// class that gains a flag fails its row just as one that loses it does.
TEST(HORegistration, TheTenClassesHaveTheirBasesAndFlags)
{
    const struct
    {
        const char* m_Name;
        const char* m_Base;
        uint32_t m_Flags;
    } rows[] = {
        {"CHOItem", "CHOItemBase", 0},
        {"CHOItemBase", "CPanel", kClassHiddenInList},
        {"CHOInstance", "CLogicObject", 0},
        {"CHOInventory", "CLogicObject", 0},
        {"CHOSurvey", "CPanel", 0},
        {"CFrogItem", "CHOItemBase", 0},
        {"CFrogElement", "CWidget", 0},
        {"CHoMinigameConfig", "CHierarchyObject", kClassHiddenInList},
        {"CHoMinigameBase", "CWidget", kClassHiddenInList},
        {"CHoMinigameBackground", "CWidget", 0},
    };
    SHOWorld world;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Name);
        // The lookup goes by text, so a class that was never registered gives a null type here.
        // The ASSERT then ends the whole test, because the next lines dereference both the type
        // and its base.
        std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(row.m_Name);
        ASSERT_TRUE(type);
        ASSERT_TRUE(type->GetBaseClass());
        EXPECT_EQ(type->GetBaseClass()->GetName(), row.m_Base);
        EXPECT_EQ(type->GetClassFlags(), row.m_Flags);
        // The object is also created by name, for the rows with kClassHiddenInList too: that flag
        // does not stop content from creating the class. Comparing GetClassName shows that the
        // object made is of the named class and not of its base.
        std::shared_ptr<CHierarchyObject> object = world.m_Hierarchy->CreateObject("Made", row.m_Name, world.m_Scene);
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetClassName(), row.m_Name);
    }
    // The config is a plain node: it adds no member to those of a hierarchy object.
    EXPECT_EQ(FindTypeInfo("CHoMinigameConfig")->GetFieldCount(), CHierarchyObject::GetStaticTypeInfo()->GetFieldCount());
}

TEST(HORegistration, ASceneStartsWithItsDefaults)
{
    SHOWorld world;
    auto scene = world.Make<CHOInstance>("Desk");
    EXPECT_EQ(scene->GetRequiredItemsCount(), 100);
    EXPECT_EQ(scene->GetOrderNumber(), 1);
    // The largest int32 value stands until items are assigned. GetProgressCount gives the same
    // number below, so code that reads either one before the assignment must not take it for a
    // real count.
    EXPECT_EQ(scene->GetRealHoItemsToFound(), 2147483647);
    EXPECT_TRUE(scene->IsFirstTimeStarted());
    EXPECT_TRUE(scene->ShowsItemEffectsOnCollect());
    EXPECT_FALSE(scene->IsFinished(true));
    EXPECT_EQ(scene->GetProgressCount(), 2147483647) << "before the assignment: nothing found, nothing on its way";
    // The group and the field name are passed apart, so a list that kept its name but moved out of
    // "Events" fails here.
    for (const char* list : {"OnStarted", "OnHOStart", "OnHOResume", "OnHOStop", "OnFinished"})
        EXPECT_TRUE(scene->GetTypeInfo()->FindFieldInGroup("Events", list)) << list;
    EXPECT_TRUE(scene->GetTypeInfo()->FindFieldInGroup("Launch on enter location", "LaunchOnEnter"));

    auto inventory = world.Make<CHOInventory>("Inventory");
    EXPECT_TRUE(inventory->UsesOldLogic());
    EXPECT_EQ(inventory->GetMaxLabelColumnsCount(), 100u);
    EXPECT_EQ(inventory->GetFontName(), "Default");
    auto item = world.Make<CHOItem>("Key");
    EXPECT_TRUE(item->IsActive());
    EXPECT_FALSE(item->IsFound());
    EXPECT_FALSE(item->IsInInventory());
}

// An old file's ungrouped "Required item 1" to "Required item 5" each add one element to "Required items";
// 6, or a grouped name, are not recognised.
TEST(HORegistration, LegacyRequiredItemFieldsLoadIntoTheList)
{
    // The three identifiers differ only in their last number, and the desk and the location in the
    // XML below use 1 and 9, so no two objects share one and each reference can mean a single
    // object.
    const std::string key = "3735928559:75:0:0:0:0:0:0:0:0:2";
    const std::string coin = "3735928559:75:0:0:0:0:0:0:0:0:3";
    const std::string pen = "3735928559:75:0:0:0:0:0:0:0:0:4";
    auto item = [](const char* name, const std::string& guid)
    { return "<OBJECT NAME=\"" + std::string(name) + "\" CLASSNAME=\"CHOItem\" GUID=\"" + guid + "\"/>"; };
    const std::string xml =
        "<HIERARCHY><OBJECT NAME=\"Location\" CLASSNAME=\"CHierarchyRoot\" GUID=\"3735928559:75:0:0:0:0:0:0:0:0:9\">" +
        item("Key", key) + item("Coin", coin) + item("Pen", pen) +
        "<OBJECT NAME=\"Desk\" CLASSNAME=\"CHOInstance\" GUID=\"3735928559:75:0:0:0:0:0:0:0:0:1\"><SCHEMA>"
        "<PROPERTY NAME=\"Required item 3\">" + key + "</PROPERTY>"
        "<PROPERTY NAME=\"Required item 1\">" + coin + "</PROPERTY>"
        "<PROPERTY NAME=\"Required item 6\">" + pen + "</PROPERTY>"
        "<PROPERTY NAME=\"Logic.Required item 2\">" + pen + "</PROPERTY>"
        "</SCHEMA></OBJECT></OBJECT></HIERARCHY>";
    SHierarchyHolder holder;
    holder->LoadHierarchyFromNode(ParseXmlText(xml), true, nullptr);
    auto desk = FindObjectNamed<CHOInstance>(*holder.m_Hierarchy, "Desk");
    ASSERT_TRUE(desk);
    // Four fields were given and two count. Both refused ones, number 6 and the one in the group
    // "Logic", name the Pen, so a third element would show that one of them was accepted.
    ASSERT_EQ(desk->GetRequiredItems().size(), 2u);
    // The list holds weak references. Each has to be locked before it can be compared with the
    // object found by name.
    EXPECT_EQ(desk->GetRequiredItems()[0].lock(), FindObjectNamed<CHOItemBase>(*holder.m_Hierarchy, "Key"));
    EXPECT_EQ(desk->GetRequiredItems()[1].lock(), FindObjectNamed<CHOItemBase>(*holder.m_Hierarchy, "Coin"));
}

// Takes a list from empty to two entries and then to one through its text alone. The text is the
// identifiers joined by "|", and an empty list gives an empty string.
TEST(HORegistration, ItemListsTakeTheTextOfTheirIdentifiers)
{
    SHOWorld world;
    auto scene = world.Make<CHOInstance>("Desk");
    EXPECT_EQ(HOListText(*scene, "Required items"), "");
    auto key = world.Make<CHOItem>("Key");
    auto coin = world.Make<CHOItem>("Coin");
    const std::string text = GuidToString(key->GetGuid()) + "|" + GuidToString(coin->GetGuid());
    SetHOListText(*scene, "Required items", text);
    // Reading back the same text shows that writing and reading agree on both the separator and
    // the order.
    EXPECT_EQ(HOListText(*scene, "Required items"), text);
    ASSERT_EQ(scene->GetRequiredItems().size(), 2u);
    EXPECT_EQ(scene->GetRequiredItems()[1].lock(), coin);
    // A reference to an object that is no HO item resolves to nothing.
    SetHOListText(*scene, "Required items", GuidToString(world.m_Scene->GetGuid()));
    // The new text replaces the two earlier entries and is not added to them. The unresolved
    // reference keeps its place, so the size is 1 while lock() gives null; code walking the list
    // must test each entry.
    ASSERT_EQ(scene->GetRequiredItems().size(), 1u);
    EXPECT_FALSE(scene->GetRequiredItems()[0].lock());
}
} // namespace Tovra::Test
