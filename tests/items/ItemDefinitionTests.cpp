// Definitions of the second item system: the bound on their instances and its survival through a saved
// game, the instances' names, the default appearance and the preset appearances built once, the first
// preset of a state winning, the sounds they suppress, the settings class and the classes by name.
#include <regex>

#include <gtest/gtest.h>

#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/GameObjects/Items/CItemV2Appearance.h"
#include "core/Source/GameObjects/Items/CItemV2Def.h"
#include "core/Source/GameObjects/Items/CItemV2Flight.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/gameobjects/GameObjectsTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
namespace
{
// Builds item definitions in a scratch hierarchy, sets their fields as text, and checks what the
// definitions then hand out: instances, appearances, sounds and inventories. Appearances are made
// on the first request, so fields and presets are set before it, and repeated requests are checked
// by comparing pointers and by counting the children of a name. The count of created instances
// belongs to each definition, whereas the count of sound suppressions is shared by all of them and
// has to be back at zero when a test ends. One test also checks the item classes through their
// registered names.
size_t ChildrenNamed(const CHierarchyObject& parent, const std::string& name)
{
    size_t count = 0;
    for (CHierarchyObject* child : parent.GetChildren())
        count += child->GetName() == name ? 1 : 0;
    return count;
}
} // namespace

TEST(ItemV2Definition, TheBoundOnInstancesHoldsAfterADestroyAndThroughASavedGame)
{
    // Lives outside the block so that the saved bytes outlast the hierarchy that wrote them.
    std::shared_ptr<IStream> memory = MemoryStream::Create("save game");
    {
        SGameHierarchy h;
        auto lamp = h.Make<CItemV2Def>("Lamp");
        EditFieldText(*lamp, "Max Instances", "1");
        std::shared_ptr<CItemV2Instance> first = lamp->CreateInstance();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(std::regex_match(first->GetName(),
                                     std::regex("__ItemV2Instance_[0-9A-F]+_[0-9A-F]+_[0-9A-F]+_[0-9A-F]+")))
            << first->GetName();
        EXPECT_EQ(first->GetDefinition(), lamp);
        CCapturedLog log;
        EXPECT_EQ(lamp->CreateInstance(), nullptr);
        EXPECT_TRUE(log.HasLine("Max instances number (1) has been reached for definition 'Lamp'"));
        // The bound counts instances ever created, not those alive, so the count stays 1 of 1
        // after this.
        CItemV2Instance::DestroyInstance(first);
        EXPECT_EQ(lamp->CreateInstance(), nullptr) << "a destroyed instance gives no place back";
        EXPECT_EQ(lamp->GetCreatedInstances(), 1);
        // The only instance is destroyed by now, so what the load below must bring back is the
        // definition's count itself.
        h->SaveToStream(StreamWriter::Create(memory, false));
        h->Finalize();
    }
    // Writing leaves the stream at its end; without the rewind the reader would not start at the
    // saved data.
    ASSERT_TRUE(memory->Seek(0, SEEK_ORIGIN_BEGIN));
    SGameHierarchy loaded;
    loaded->LoadBinary(StreamReader::Create(memory, false), true, nullptr);
    auto lamp = FindObjectNamed<CItemV2Def>(*loaded.m_Hierarchy, "Lamp");
    ASSERT_NE(lamp, nullptr);
    CCapturedLog log;
    // A fresh count of 0 would let this succeed, so the refusal shows that 1 was saved and loaded.
    EXPECT_EQ(lamp->CreateInstance(), nullptr);
    EXPECT_TRUE(log.HasLine("Max instances number (1) has been reached for definition 'Lamp'"));

    auto rope = loaded.Make<CItemV2Def>("Rope");
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(rope->CreateInstance(), nullptr) << "no bound";
    EXPECT_EQ(rope->GetCreatedInstances(), 3);
}

TEST(ItemV2Definition, TheDefaultAppearanceAndItsHintTargetAreMadeOnce)
{
    SGameHierarchy h;
    auto lamp = h.Make<CItemV2Def>("Lamp");
    // Text in the form x:y becomes a vector, so 5:6 reads back as (5, 6) below.
    EditFieldText(*lamp, "Default Hint Offset", "5:6");
    EditFieldText(*lamp, "Default Hotspot Offset", "1:2");
    EditFieldText(*lamp, "Default Hitmap Name", "lamp_hit.png");
    // The second argument allows the default appearance when no preset fits the state; this first
    // request builds it from the fields set above.
    std::shared_ptr<CItemV2Appearance> appearance = lamp->GetAppearance(CItemV2Def::kStateInOwner, true);
    ASSERT_NE(appearance, nullptr);
    EXPECT_EQ(appearance->GetName(), "__DefAppearance");
    EXPECT_EQ(appearance->GetParent(), lamp);
    EXPECT_TRUE(appearance->IsKindOf(CItemV2SimpleAppearance::GetStaticTypeInfoPtr()));
    EXPECT_TRUE(appearance->IsPivotInCenter());
    EXPECT_TRUE(appearance->IsNoInput());
    EXPECT_FALSE(appearance->IsVisibleLocal());
    EXPECT_EQ(appearance->GetHitmapFile(), "lamp_hit.png");
    EXPECT_EQ(appearance->GetHotspotOffset(), (vec2{1.0f, 2.0f}));
    std::shared_ptr<CHierarchyObject2D> target = appearance->GetHintTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetName(), "__HINT_TARGET");
    EXPECT_EQ(target->GetPosition(), (vec2{5.0f, 6.0f}));
    EXPECT_EQ(target->GetWidth(), 2.0f);
    // The target already exists by now, so this call must find it instead of adding another.
    appearance->EnsureHintTarget();
    EXPECT_EQ(ChildrenNamed(*appearance, "__HINT_TARGET"), 1u);
    EXPECT_EQ(lamp->GetDefaultAppearance(), appearance);
    // The default does not depend on the state: another state without a preset gets the same
    // object.
    EXPECT_EQ(lamp->GetAppearance(CItemV2Def::kStateInSlot, true), appearance);
    EXPECT_EQ(ChildrenNamed(*lamp, "__DefAppearance"), 1u);
    EXPECT_EQ(lamp->GetAppearance(CItemV2Def::kStateInSlot, false), nullptr) << "no preset and no fallback";
}

TEST(ItemV2Definition, OfTwoPresetsOfOneStateTheFirstIsUsedAndBuiltOnce)
{
    SGameHierarchy h;
    auto lamp = h.Make<CItemV2Def>("Lamp");
    auto first = h.Make<CItemAppearancePreset>("Appearances_InSlot", lamp);
    auto second = h.Make<CItemAppearancePreset>("Appearances_InSlotToo", lamp);
    auto carried = h.Make<CItemAppearancePreset>("Appearances_Carried", lamp);
    // The number picks the state the preset serves: 2 is answered for kStateInSlot and 4 for
    // kStateCarried below.
    EditFieldText(*first, "AppearanceState", "2");
    EditFieldText(*first, "TextureName", "lamp_slot.png");
    EditFieldText(*second, "AppearanceState", "2");
    EditFieldText(*carried, "AppearanceState", "4");
    auto drawn = h.Make<CItemV2Appearance>("Drawn", carried);
    // This preset refers to a ready appearance by identifier, so none has to be built for it.
    EditFieldText(*carried, "Appearance", GuidToString(drawn->GetGuid()));

    // No fallback is allowed, so a result can only come from a preset.
    std::shared_ptr<CItemV2Appearance> slot = lamp->GetAppearance(CItemV2Def::kStateInSlot, false);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->GetParent(), first);
    EXPECT_EQ(first->GetAppearance(), slot);
    // The preset that lost is not built either, so it still has no appearance.
    EXPECT_EQ(second->GetAppearance(), nullptr);
    EXPECT_EQ(DynamicCast<CItemV2SimpleAppearance>(slot)->GetTextureName(), "lamp_slot.png");
    EXPECT_EQ(lamp->GetAppearance(CItemV2Def::kStateInSlot, false), slot);
    EXPECT_EQ(ChildrenNamed(*first, "__DefAppearance"), 1u);
    EXPECT_EQ(lamp->GetAppearance(CItemV2Def::kStateCarried, false), drawn) << "a preset's own appearance";
}

TEST(ItemV2Definition, SoundsStaySuppressedWhileAnySuppressionLastsAndTheCountNeverGoesBelowNothing)
{
    SGameHierarchy h;
    auto lamp = h.Make<CItemV2Def>("Lamp");
    EditFieldText(*lamp, "Pick Sound.Source", "Item_Pick");
    EditFieldText(*lamp, "Pick Sound.Is Mechanic", "1");
    EXPECT_TRUE(lamp->PlayPickSound());
    EXPECT_EQ(h.m_Project->m_Played.back(), "Item_Pick");
    EXPECT_FALSE(lamp->PlayInsertSound()) << "none named";
    {
        // The guards count up when made and down when they leave scope: 1 with the outer, 2 with
        // the inner, 1 again after the inner block.
        CItemV2SoundSuppression outer;
        {
            CItemV2SoundSuppression inner;
        }
        EXPECT_EQ(CItemV2Def::GetSoundSuppression(), 1);
        EXPECT_FALSE(lamp->PlayPickSound());
    }
    EXPECT_EQ(CItemV2Def::GetSoundSuppression(), 0);
    CItemV2Def::ResumeSounds();
    EXPECT_EQ(CItemV2Def::GetSoundSuppression(), 0) << "an unmatched resume";
    // If the unmatched resume had left -1, this would only reach 0 and the sounds would play on.
    CItemV2Def::SuppressSounds();
    EXPECT_EQ(CItemV2Def::GetSoundSuppression(), 1);
    // The counter is static, so leaving it at 1 would mute definitions in tests run later in the
    // same process.
    CItemV2Def::ResumeSounds();
}

TEST(ItemV2Definition, TheSettingsFieldIsReportedAndTheToolItemBelongsToNoOtherInventory)
{
    std::shared_ptr<CClassTypeInfo> settings = FindTypeInfo("CItemsSettings");
    ASSERT_NE(settings, nullptr);
    std::shared_ptr<CClassField> field = settings->FindFieldInGroup("", "Dragged item highlight over AE");
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field->GetFlags() & 0x20u, 0u);

    SGameHierarchy h;
    auto tool = h.Make<CToolItemDef>("Lantern");
    auto inventory = h.Make<CItemV2Inventory>("Items");
    // An ordinary inventory exists by now, and the tool item must not fall back to it.
    EXPECT_EQ(tool->GetInventory(), nullptr) << "kind 2 is not registered";
    auto plain = h.Make<CItemV2Def>("Key");
    EXPECT_EQ(plain->GetInventory(), inventory);
}

TEST(ItemV2Definition, TheClassesAreCreatedByNameWithTheirBasesAndFlags)
{
    struct SRow
    {
        const char* name;
        const char* base;
        uint32_t flags;
    };
    // Name, direct base and the low four flag bits of each class; a row has to change with its
    // class's declaration.
    const SRow rows[] = {
        {"CIHOSInventory", "CItemV2Inventory", 0},
        {"CIHOSSlotsLayout", "CItemInvSlotsLayout", 8},
        {"CIHOSItemDef", "CItemV2Def", 0},
        {"CIHOSItemInstance", "CItemV2Instance", 8},
        {"CIHOSItemSlot", "CItemV2InvSlot", 8},
        {"CChangeIHOSListedStateAction", "CActionLogic", 0},
        {"CAddToIHOSListAction", "CActionLogic", 0},
        {"CItemV2Animation", "CHierarchyObject", 8},
        {"CItemV2Flight", "CItemV2Animation", 8},
        {"CItemV2CurveFlight", "CItemV2Flight", 8},
        {"CItemV2Appearance", "CWidget", 0},
        {"CItemV2SimpleAppearance", "CItemV2Appearance", 8},
        {"CItemAppearancePreset", "CHierarchyObject", 8},
        {"CItemV2Def", "CHierarchyObject", 0},
        {"CItemV2Instance", "CHierarchyObject", 8},
        {"CItemV2Inventory", "CWidget", 0},
        {"CItemV2InvSlot", "CItemV2Owner", 4},
        {"CItemInvSlotsLayout", "CWidget", 8},
        {"CInventoryEventHandler", "CHierarchyObject", 4},
        {"CInventoryOpenLogic", "CInventoryEventHandler", 0},
        {"CItemV2Owner", "CWidget", 4},
        {"CItemV2Slot", "CItemV2Owner", 0},
        {"CItemV2Pickup", "CItemV2Owner", 0},
        {"CItemsSettings", "CHierarchyObject", 2},
        {"CItemV2Widget", "CWidget", 8},
        {"CToolInventory", "CItemV2Inventory", 0},
        {"CToolSlotsLayout", "CItemInvSlotsLayout", 8},
        {"CToolItemDef", "CItemV2Def", 0},
        {"CToolItemSlot", "CItemV2InvSlot", 0},
    };
    SGameHierarchy h;
    for (const SRow& row : rows)
    {
        // Names the row in any failure message; a failed ASSERT ends the test, so the rows after
        // it go unchecked.
        SCOPED_TRACE(row.name);
        std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(row.name);
        ASSERT_NE(type, nullptr);
        ASSERT_NE(type->GetBaseClass(), nullptr);
        EXPECT_EQ(type->GetBaseClass()->GetName(), row.base);
        // The mask keeps the low four bits, so flags above them can differ without failing a row.
        EXPECT_EQ(type->GetClassFlags() & 0xFu, row.flags);
        std::shared_ptr<CHierarchyObject> made =
            h->CreateObject(std::string("Made") + row.name, row.name, nullptr);
        ASSERT_NE(made, nullptr);
        // The type must be the named class itself; an object of a base class would not do.
        EXPECT_EQ(made->GetTypeInfo()->GetName(), row.name);
    }
    // The search instance is made by name too.
    std::shared_ptr<CHierarchyObject> search = h->CreateObject("MadeSearch", "CIHOSInstance", nullptr);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->GetTypeInfo()->GetName(), "CIHOSInstance");

    // These add nothing to their bases.
    const std::pair<const char*, const char*> bare[] = {
        {"CItemV2Flight", "CItemV2Animation"},
        {"CInventoryEventHandler", "CHierarchyObject"},
        {"CItemV2Slot", "CItemV2Owner"},
        {"CToolItemDef", "CItemV2Def"},
        {"CIHOSSlotsLayout", "CItemInvSlotsLayout"},
        {"CToolSlotsLayout", "CItemInvSlotsLayout"},
    };
    // Equal counts mean that the derived class registers no field on top of its base; adding one
    // to any of the six breaks its pair.
    for (const auto& [name, base] : bare)
        EXPECT_EQ(FindTypeInfo(name)->GetFieldCount(), FindTypeInfo(base)->GetFieldCount()) << name;
}

TEST(ItemV2Definition, AnUnboundedDefinitionsCountStaysAtTheTopOfItsRange)
{
    SGameHierarchy h;
    auto lamp = h.Make<CItemV2Def>("Lamp");
    // The largest 32-bit signed value: one more would overflow, which is undefined in C++, so
    // creation has to leave the count where it is and still hand out an instance.
    EditFieldText(*lamp, "Created Instances", "2147483647");
    ASSERT_EQ(lamp->GetCreatedInstances(), 2147483647);
    EXPECT_NE(lamp->CreateInstance(), nullptr) << "\"Max Instances\" 0 sets no bound";
    EXPECT_EQ(lamp->GetCreatedInstances(), 2147483647);
}
} // namespace Tovra::Test
