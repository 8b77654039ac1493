#pragma once
// A hand-written hierarchy of the first item system for the hierarchy fuzzers' seeds: an inventory bar
// with open behaviours, slots and their old counter margins, items and their counts, flights, item
// objects and boxes, with the values content should never hold: texts where numbers belong, speeds and
// times that are negative or not numbers, counts past the int range, long UTF-8 names and references to
// objects that are not there.

#include <string>

namespace Tovra::Fuzz
{
inline std::string InventoryXmlSeed()
{
    auto property = [](const std::string& name, const std::string& value)
    { return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>"; };
    int number = 0;
    auto object = [&number](const std::string& name, const std::string& className,
                            const std::string& properties, const std::string& children = {})
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className +
               "\" GUID=\"4321:38:0:0:0:0:0:0:0:0:" + std::to_string(++number) + "\"><SCHEMA>" + properties +
               "</SCHEMA>" + children + "</OBJECT>";
    };
    const std::string huge = "99999999999999999999";
    const std::string gone = "4321:38:0:0:0:0:0:0:0:0:9999";
    // Names of three- and four-byte characters, longer than any pattern the boxes compare by byte.
    std::string longName;
    for (int i = 0; i < 64; ++i)
        longName += "\xE2\x9C\x93\xF0\x9F\x94\x91";
    const std::string slots =
        object("Slot0", "CInventorySlot", property("Counter margin", "abc") + property("Item", gone)) +
        object("Slot1", "CInventorySlot",
               property("Counter margin", huge) + property("Counter Offset", "nan:inf")) +
        object("Slot2", "CInventorySlot",
               property("Counter margin", "-" + huge) + property("m_DisplayPanel", gone));
    const std::string bar = object(
        "Inventory", "CInventory",
        property("Slots slide speed", "-100") + property("Slots distance", "nan") +
            property("Auto hide delay", "nan") + property("Averange Speed", "nan") +
            property("Item Flight.Averange Speed", "-5") + property("Item Flight.Min flight time", "inf") +
            property("Item Flight.Speed sin multipler", "nan") +
            property("Item Label.Margin", "nan:-" + huge) + property("Ref Slot", gone) +
            property("Resize Hook A", gone) + property("Item panel", gone),
        object("Open Behavior", "CHierarchyObject", "",
               object("Move", "CInvOpenBehaviorMove",
                      property("Time", "nan") + property("Start", "inf:nan") + property("End", "inf:nan")) +
                   object("Fade", "CInvOpenBehaviorColor", property("Time", "-3")) +
                   object("Block", "CInvOpenBehaviorItemsBlock", property("Block Threshold", "nan")) +
                   object("Pose", "CInvOpenBehaviorScenario", property("Scenario", gone))) +
            object("Strip", "CPanel", "", slots));
    const std::string items =
        object("Key", "CItem",
               property("Type", huge) + property("Parts Needed", "-" + huge) +
                   property("Group Icon Count", "-1") + property("instances left", huge) +
                   property("instances Collected", "-7") + property("Object state", "5") +
                   property("Owner Slot", gone) + property("Item Object", gone) +
                   property("Automatic Use.Targets", gone)) +
        object(longName, "CItem", property("Type", "2") + property("Item Counter", "-" + huge)) +
        object("Vase", "CItemObject", property("Item reference", gone) + property("Start rotation", "nan")) +
        object("Box", "CItemBox",
               property("Item Pattern Name", longName) +
                   property("Good Item Pattern Name", longName.substr(0, 5)) +
                   property("Insertable Items", gone) + property("Insertable Item 3", gone) +
                   property("Insertable Item 9", gone) + property("Inserted item", gone) +
                   property("Cursors.Default", huge)) +
        object("Flight", "CObjectFlightAction",
               property("Flight Speed", "nan") + property("Delay", "-" + huge) + property("m_Flying", "1") +
                   property("Target Object", gone)) +
        object("Picked", "CItemPickedCondition", property("Item", gone)) +
        object("InBox", "CItemInBoxCondition", property("ItemBox", gone)) +
        object("Settings", "CItemLogicSettings", property("Drop Item On Wrong Move", "1")) +
        object("Area", "CInventorySlideArea", property("UseDirtyHack", "1")) +
        object("Handle", "CInventoryGrabWidget", property("Inventory", gone));
    return "<HIERARCHY>" +
           object("Root", "CHierarchyRoot", "", object("Scene", "CBaseScene2D", "", bar + items)) +
           "</HIERARCHY>";
}
} // namespace Tovra::Fuzz
