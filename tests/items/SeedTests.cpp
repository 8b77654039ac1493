// The hand-written hierarchy the fuzzers start from holds every class of the item unit, its references
// resolve where they name objects of the right class, and the inventory of a kind already taken is refused.
#include <set>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "tests/fuzz/ItemsFuzzSupport.h"
#include "tests/items/ItemsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
// One load serves all the checks: the seed text is parsed and loaded into an empty hierarchy, the
// resulting tree is walked to gather class names, and then the captured log and a few objects
// found by name are examined.
TEST(ItemV2Seed, TheFuzzSeedLoadsEveryItemClass)
{
    SGameHierarchy h;
    // Must exist before the load below, because the refusal checked further down is logged while
    // the seed loads.
    CCapturedLog log;
    h->LoadHierarchyFromNode(ParseXmlText(Fuzz::ItemsXmlSeed()), true, nullptr);
    std::set<std::string> classes;
    // The condition both fetches the current object and ends the loop, which stops at the first
    // null pointer.
    for (CHierarchyIterator walk(h->GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
        classes.insert(std::string(object->GetTypeInfo()->GetName()));
    // The set holds a name once however many objects share it, so count gives 1 for a class that
    // is present and 0 for a missing one. Names match as exact text: CToolItemDef does not stand
    // in for CItemV2Def. EXPECT lets one run report every missing class.
    for (const char* name : {"CIHOSInventory",
                             "CIHOSSlotsLayout",
                             "CIHOSItemDef",
                             "CIHOSItemInstance",
                             "CIHOSItemSlot",
                             "CIHOSInstance",
                             "CChangeIHOSListedStateAction",
                             "CAddToIHOSListAction",
                             "CItemV2Animation",
                             "CItemV2Flight",
                             "CItemV2CurveFlight",
                             "CItemV2Appearance",
                             "CItemV2SimpleAppearance",
                             "CItemAppearancePreset",
                             "CItemV2Def",
                             "CItemV2Instance",
                             "CItemV2Inventory",
                             "CItemV2InvSlot",
                             "CItemInvSlotsLayout",
                             "CInventoryEventHandler",
                             "CInventoryOpenLogic",
                             "CItemV2Owner",
                             "CItemV2Slot",
                             "CItemV2Pickup",
                             "CItemsSettings",
                             "CItemV2Widget",
                             "CToolInventory",
                             "CToolSlotsLayout",
                             "CToolItemDef",
                             "CToolItemSlot"})
        EXPECT_EQ(classes.count(name), 1u) << name;
    EXPECT_TRUE(log.HasLine(
        "Attempt to register second singleton for CItemV2Inventory, current : 'Bag' new : 'Pouch'"));
    auto shelf = FindObjectNamed<CItemV2Owner>(*h.m_Hierarchy, "Shelf");
    // ASSERT leaves the test here on null, so the lines below can dereference the pointer.
    ASSERT_NE(shelf, nullptr);
    ASSERT_NE(shelf->GetItemInstance(), nullptr);
    EXPECT_EQ(shelf->GetItemInstance()->GetName(), "Lost");
    auto bag = FindObjectNamed<CItemV2Inventory>(*h.m_Hierarchy, "Bag");
    ASSERT_NE(bag, nullptr);
    ASSERT_NE(bag->GetSlotLayout(), nullptr);
    EXPECT_EQ(bag->GetSlotLayout()->GetName(), "Layout");
    // A reference to an object of the wrong class is not taken up, so the template carries this
    // name and not the definition's.
    EXPECT_EQ(bag->GetSlotTemplate()->GetName(), "_Slot_Template") << "a definition is no template";
}
} // namespace Tovra::Test
