#pragma once
// A hand-written hierarchy of the second item system for the hierarchy fuzzers' seeds: every class of the
// item unit (definitions, appearances and presets, instances, owners, pick-ups, widgets, animations and
// flights, inventories of every kind with their slots, layouts, handlers and open logic, the search classes
// and their actions), with the values content should never hold: references to objects that are not
// there or of the wrong class, counts below nothing and past the int range, sizes, speeds and points that
// are not numbers, an inventory of a kind that is already taken, and searches asking for lists past every
// bound or below nothing.

#include <map>
#include <string>

namespace Tovra::Fuzz
{
// Without the searches (whose start at entering makes a layout of cells and fills it) the document is the
// items and their owners alone, for seeds that exercise those at less cost.
inline std::string ItemsXmlSeed(bool withSearches = true)
{
    auto property = [](const std::string& name, const std::string& value)
    { return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>"; };
    // Each name has its own number, so references can name objects written later or in other branches.
    std::map<std::string, int> numbers;
    auto id = [&numbers](const std::string& name)
    {
        const auto [at, added] = numbers.emplace(name, static_cast<int>(numbers.size()) + 1);
        return "4321:39:0:0:0:0:0:0:0:0:" + std::to_string(at->second);
    };
    auto object = [&](const std::string& name, const std::string& className, const std::string& properties,
                      const std::string& children = {})
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"" + id(name) +
               "\"><SCHEMA>" + properties + "</SCHEMA>" + children + "</OBJECT>";
    };
    const std::string huge = "99999999999999999999";
    const std::string gone = "4321:39:0:0:0:0:0:0:0:0:9999";
    const std::string coin = id("Coin");
    const std::string look = id("Look");
    const std::string instance = id("Lost");
    const std::string shelf = id("Shelf");
    const std::string widget = id("Widget");
    const std::string bag = id("Bag");
    const std::string layout = id("Layout");
    const std::string slot = id("Slot0");
    const std::string toolSlot = id("ToolSlot");
    const std::string handler = id("Handler");

    std::string items;
    items += object("Settings", "CItemsSettings", property("Dragged item highlight over AE", "1"));
    items += object(
        "Coin", "CItemV2Def",
        property("Item Name", "Coin") + property("Max Instances", "-5") +
            property("Created Instances", huge) + property("Default Appearance", look) +
            property("Default Texture Name", "missing.png") + property("Default Hotspot Offset", "nan:inf") +
            property("Override Owner Size.Enable", "1") + property("Override Owner Size.Width", "-" + huge) +
            property("Override Owner Size.Height", "nan") + property("Pick Sound.Source", "nowhere.snd") +
            property("Pick Sound.Is Mechanic", "1") + property("No Drop Animation", "abc") +
            property("Fixed Aspect Ratio", "1"),
        object("Look", "CItemV2SimpleAppearance",
               property("Texture Name", "missing.png") + property("Hotspot Offset", "nan:-inf") +
                   property("Override Owner Size.Enable", "1") + property("Override Owner Size.Width", "0") +
                   property("Width", "0") + property("Height", "nan") + property("Hint Target", gone),
               // What every copy of the appearance copies too: a picture that glows with it and a layout
               // whose list names owners outside it.
               object("Glint", "CPanel", property("Texture Name", "missing.png")) +
                   object("Rack", "CItemInvSlotsLayout",
                          property("Inventory", bag) + property("Slots", shelf + "|" + gone))) +
            object("Preset", "CItemAppearancePreset",
                   property("AppearanceState", "-" + huge) + property("TextureName", "") +
                       property("Hitmap Name", "missing.bmp") + property("Appearance", gone)) +
            // The carried item's look holds an achievement, which puts its window of start times in order
            // before each copy reads it.
            object("Appearances_Carried", "CItemAppearancePreset",
                   property("AppearanceState", "4") + property("Appearance", id("Mould")),
                   object("Mould", "CItemV2SimpleAppearance", property("Texture Name", "missing.png"),
                          object("Stamp", "CBasicAchievement", property("Repetition.Count", "2")))) +
            object("Plain", "CItemV2Appearance", property("Hint Offset", "inf:inf")));
    items += object("Hammer", "CToolItemDef", property("Max Instances", "0"));
    items += object("Shell", "CIHOSItemDef", property("Listed", "abc") + property("Max Instances", huge));
    items += object("Lost", "CItemV2Instance",
                    property("Definition", coin) + property("Item Owner", shelf) +
                        property("Widget", widget) + property("IsAlive", "1"));
    items +=
        object("Shelf", "CItemV2Owner",
               property("Item Instance", instance) + property("Item Widget", gone) +
                   property("Default Size", "nan:-" + huge) + property("Over Cursor Name", huge) +
                   property("Width", "-40") + property("Height", "inf"),
               object("Widget", "CItemV2Widget",
                      property("Instance", instance) + property("Appearance", gone) +
                          property("Current Hotspot", "nan:nan") + property("Selected Appearance", huge)));
    items += object("Place", "CItemV2Slot", property("Item Instance", coin) + property("Active", "0"));
    items += object("Purse", "CItemV2Pickup",
                    property("Definition", coin) + property("Pickups Count", "-" + huge) +
                        property("Texture Name", "missing.png") + property("Show Item", "1"));
    items += object("Fountain", "CItemV2Pickup",
                    property("Definition", look) + property("Pickups Count", huge) +
                        property("Auto Fade Out", "0"));
    items +=
        object("Anim", "CItemV2Animation",
               property("Progress", "nan") + property("Progress Speed", "-inf") + property("Widget", gone));
    items += object("Bag", "CItemV2Inventory",
                    property("Slot Template", coin) + property("Item Fly FX Template", gone) +
                        property("Event Handlers List", gone + "|" + shelf + "|" + handler) +
                        property("Initialized", "1") + property("Slot Layout", layout) +
                        property("Snap To Object Left", coin) + property("Snap To Object Right", gone),
                    object("Layout", "CItemInvSlotsLayout",
                           property("Inventory", gone) + property("Slots", slot + "|" + gone + "|" + coin),
                           object("Slot0", "CItemV2InvSlot",
                                  property("Inventory", bag) + property("Item Instance", instance) +
                                      property("Width", "nan"))));
    items += object("Pouch", "CItemV2Inventory", property("Slot Layout", slot));
    items += object("Flight", "CItemV2Flight", property("Progress Speed", huge));
    items += object("Curve", "CItemV2CurveFlight",
                    property("Distance", "nan") + property("Dest Target", gone) +
                        property("Start Pos", "inf:nan") + property("Sinus Multipler", "-" + huge) +
                        property("Widget", widget));
    items += object("Tools", "CToolInventory", property("Tool Slots", gone + "|" + toolSlot + "|" + slot),
                    object("ToolSlot", "CToolItemSlot",
                           property("Definition", coin) + property("Hide If Not Picked", "1") +
                               property("Drop On Non GPA", "1")) +
                        object("ToolLayout", "CToolSlotsLayout", property("Inventory", bag)));
    items += object("Handler", "CInventoryEventHandler", "");
    items += object("Opener", "CInventoryOpenLogic",
                    property("Progress Speed", "nan") + property("Hide Delay", "-1") +
                        property("Inventory", gone) + property("Open Behavior", gone));
    items += object("SearchBar", "CIHOSInventory", property("Slot Layout", gone));
    items += object("SearchLayout", "CIHOSSlotsLayout", property("Slots", toolSlot));
    items +=
        object("Found", "CIHOSItemInstance",
               property("Assigned To Slot", "1") + property("Definition", gone) + property("IsAlive", "1"));
    items += object("Wanted", "CIHOSItemSlot",
                    property("Definition", coin) + property("Help Appearance", gone) +
                        property("Inventory", gone));
    if (!withSearches)
        return "<HIERARCHY>" +
               object("Root", "CHierarchyRoot", "", object("Scene", "CBaseScene2D", "", items)) +
               "</HIERARCHY>";
    items += object("Search", "CIHOSInstance", property("Running", "1"));
    // Searches asking for lists below nothing and past every bound, whose items and layouts are not there.
    // The running search asks for a few cells: clamped to the most a layout makes, every input grown from it
    // made, updated and destroyed all of them, while FourBillionSearch asks past the bound all the same.
    const std::string search = id("HugeSearch");
    items += object("HugeSearch", "CIHOSInstance",
                    property("Items Count", "6") + property("Final Item", coin) +
                        property("Additional Items Roots", gone + "|" + search + "|" + shelf) +
                        property("IHOS Enabled", "1") + property("Slots Layout", layout) +
                        property("Inventory", bag) + property("All Conditions Must Be True", "1"),
                    object("ShellPickup", "CItemV2Pickup",
                           property("Definition", id("Shell")) + property("Pickups Count", "-1")) +
                        object("Conditions_Missing", "CIsItemPickedV2Condition", property("Item Definition", gone)));
    items += object("NegativeSearch", "CIHOSInstance",
                    property("Items Count", "-" + huge) + property("Auto Start", "1") +
                        property("Final Item", id("Shell")) + property("Additional Items Roots", gone) +
                        property("Finished", "0"));
    items += object("FourBillionSearch", "CIHOSInstance", property("Items Count", "4294967295"));
    items += object("List", "CChangeIHOSListedStateAction",
                    property("Definition", gone) + property("Listed", "0"));
    items += object("Add", "CAddToIHOSListAction", property("Definition", coin));
    return "<HIERARCHY>" + object("Root", "CHierarchyRoot", "", object("Scene", "CBaseScene2D", "", items)) +
           "</HIERARCHY>";
}
} // namespace Tovra::Fuzz
