// Item, widget and puzzle action trees from arbitrary bytes read as a hierarchy XML document, with the
// inventories, items, owners, minigames and scenes they name, then fired in play and in a dry run. Nothing
// may crash, hang or leave the item sound suppression raised.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Items/CItemV2.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
// A scene with one object of each class the item actions reach, and the actions naming them; fields away
// from their defaults, a count at the int bound and references to objects that are gone.
void BuildItemActionSample(CHierarchy& hierarchy)
{
    using Fuzz::SetActionFuzzField;
    // Made first because every action below becomes its child, and two of them also name it in a
    // field.
    auto holder = hierarchy.CreateObject("Holder", "CGameObject", nullptr);
    auto make = [&hierarchy](const char* name, const char* className,
                             const std::shared_ptr<CHierarchyObject>& parent) {
        return hierarchy.CreateObject(name, className, parent);
    };
    // Fields are set as text, so a reference is the target's GUID written out. The target must
    // therefore exist before the field that names it is filled.
    auto idOf = [](const std::shared_ptr<CHierarchyObject>& object) { return GuidToString(object->GetGuid()); };
    auto inventory = make("Inventory", "CInventory", nullptr);
    auto key = make("Key", "CItem", nullptr);
    auto vase = make("Vase", "CItemObject", nullptr);
    SetActionFuzzField(*vase, "Item reference", idOf(key));
    auto box = make("Box", "CItemBox", nullptr);
    // The pattern is the same text as the name of the item made above, which OnClick_Insert pairs
    // with this box; rename the two together.
    SetActionFuzzField(*box, "Good Item Pattern Name", "Key");
    auto lamp = make("Lamp", "CItemV2Def", nullptr);
    SetActionFuzzField(*lamp, "Max Instances", "2");
    auto bag = make("Bag", "CItemV2Inventory", nullptr);
    // The slot hangs under the bag and no field names it, so its pointer is not kept.
    // OnClick_Redefine names the bag itself as the owner, while OnClick_Create names the separate
    // shelf.
    make("Slot", "CItemV2Owner", bag);
    auto shelf = make("Shelf", "CItemV2Owner", nullptr);
    auto counter = make("Counter", "CCounter", nullptr);
    SetActionFuzzField(*counter, "Count", "1");
    auto stages = make("Stages", "CStageMinigame", nullptr);
    auto stage = make("Stage", "CBaseMinigame", stages);
    // The stage is tied to its minigame twice, as a child and through this list. The list is
    // filled last because it needs the stage's GUID.
    SetActionFuzzField(*stages, "Stages", idOf(stage));
    auto sequence = make("Sequence", "CIHOSInstance", nullptr);
    make("Scene", "CHOInstance", nullptr);
    (void)inventory;

    struct SField
    {
        // A plain pointer is enough for the name, which is a literal, but the value has to own its
        // text because idOf returns a temporary string.
        const char* name;
        std::string value;
    };
    struct SAction
    {
        const char* name;
        const char* className;
        std::vector<SField> fields;
    };
    // The GUIDs are read while this table is built, so any object named here must be created above
    // it. An empty field list leaves an action as it was created. Moves Count is the lowest 32-bit
    // integer, whose negation does not fit in the same type, and the counter it is aimed at stands
    // at 1. OnClick_Toggle names the holder, a CGameObject, as its button.
    const SAction actions[] = {
        {"OnClick_Add", "CAddItemAction", {{"Target", idOf(vase)}, {"Custom Pick Tetxure", "glow.png"}}},
        {"OnClick_Use", "CUseItemAction", {{"Target", idOf(key)}, {"Action", "1"}, {"Deactivate Owner", "1"}}},
        {"OnClick_Drop", "CDropItemAction", {}},
        {"OnClick_Insert", "CInsertItemToBox", {{"Item", idOf(key)}, {"ItemBox", idOf(box)}}},
        {"OnClick_Block", "CBlockInventoryAction", {}},
        {"OnClick_Freeze", "CFreezeInventoryAction", {{"Freeze", "1"}, {"As Slided in", "1"}}},
        {"OnClick_Create", "CCreateItemV2InstanceAction",
         {{"Item Owner", idOf(shelf)}, {"New Item Definition", idOf(lamp)}, {"Fly From", idOf(holder)}}},
        {"OnClick_Redefine", "CRedefineItemV2InstanceAction",
         {{"Item Owner", idOf(bag)}, {"New Item Definition", idOf(lamp)}}},
        {"OnClick_DestroyV2", "CDestroyItemV2Action", {}},
        {"OnClick_Move", "CMoveObjectAction", {{"Target", idOf(counter)}, {"Moves Count", "-2147483648"}}},
        {"OnClick_Dec", "CDecCounterAction", {{"Target", idOf(counter)}}},
        {"OnClick_Swap", "CSwapStaticAction", {{"Target", idOf(vase)}}},
        {"OnClick_Start", "CStartMGAction", {{"Minigame", idOf(stages)}}},
        {"OnClick_Next", "CStartNextMgStageAction", {{"Stage minigame", idOf(stages)}}},
        {"OnClick_Finish", "CFinishMinigameAction", {{"Target", idOf(stage)}}},
        {"OnClick_Reset", "CResetMGAction", {}},
        {"OnClick_IHOS", "CStartIHOSInstanceAction", {{"Instance", idOf(sequence)}}},
        {"OnClick_EndIHOS", "CFinishIHOSInstanceAction", {{"Instance", idOf(sequence)}}},
        {"OnClick_ResetHO", "CResetHoInstancesAction", {}},
        {"OnClick_Toggle", "CToggleButtonAction", {{"Button", idOf(holder)}, {"Operation type", "7"}}},
    };
    for (const SAction& entry : actions)
    {
        auto action = make(entry.name, entry.className, holder);
        // An action that could not be created costs only its own entry; the rest of the table is
        // still built.
        if (!action)
            continue;
        for (const SField& field : entry.fields)
            SetActionFuzzField(*action, field.name, field.value);
    }
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The scope is declared before the sample is built and lasts until the return, so the engine
    // is up for all of the building and saving. If it did not start, there are no seeds.
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    return {SavedActionSample("items", &BuildItemActionSample)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The suppression count is checked only when the run reports true; the clean-up below happens
    // either way.
    if (Fuzz::RunHierarchyInput(data, size, "items", Fuzz::FireEveryAction))
        TV_FUZZ_CHECK(CItemV2Def::GetSoundSuppression() == 0, "the item sound suppression stays raised");
    // The selection and the carried item are static state that outlives one input. Without these
    // two calls, the next input in the same process would begin with what this one left behind,
    // and a failure could not be repeated from its own bytes.
    CItemV2Instance::ClearSelection();
    CItemV2Instance::SetCarried(nullptr);
    return 0;
}
