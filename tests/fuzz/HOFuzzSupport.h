#pragma once
// Seeds of the hidden-object classes as damaged or hand-edited maps hold them: an inventory of each kind,
// scenes asking for 0, -5, 2147483647 and 3 items with order numbers out of range, items with empty,
// shared and long names and difficulties far from 0 to 2, "Required items" naming nothing, frog pieces and
// their element, a replacement minigame with its background and config, and a survey.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
// The input read a byte at a time; 0 once it is used up.
class CHOFuzzBytes
{
public:
    CHOFuzzBytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    uint8_t Next() { return m_At < m_Size ? m_Data[m_At++] : 0; }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

// A label width or an area size as damaged content or a broken font gives it: 0, not a number, 1e9,
// negative, endless, or an ordinary one.
inline float HOFuzzMeasure(uint8_t byte)
{
    switch (byte % 8)
    {
    case 0: return 0.0f;
    case 1: return std::numeric_limits<float>::quiet_NaN();
    case 2: return 1e9f;
    case 3: return -static_cast<float>(byte);
    case 4: return std::numeric_limits<float>::infinity();
    default: return static_cast<float>(byte);
    }
}

inline std::string HOXmlSeed()
{
    CXmlSeedWriter seed("4321:75");
    const auto property = &CXmlSeedWriter::Property;
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    const std::string nowhere = seed.Nowhere();
    // Objects 1 to 3: the scene's picture root and two free items.
    const std::string root = object("Pictures", "CWidget", "");
    const std::string items =
        object("Pen", "CHOItem", property("HO Item name", "Pen") + property("Item difficulty", "-3")) +
        object("Pen2", "CHOItem", property("HO Item name", "Pen") + property("Item difficulty", "99"));
    // 4 to 6: a piece's slot inside its element (written first), the element, the piece.
    const std::string slot = object("Slot", "CPanel", "");
    const std::string element =
        object("Element", "CFrogElement", property("Instance Number", "-5") + property("Completed image", nowhere), slot);
    const std::string piece = object("Piece", "CFrogItem", property("Frog element image", seed.Id(4)));
    const std::string scenes =
        object("Empty", "CHOInstance",
               property("HO Required Items count", "0") + property("HO Scene Root", seed.Id(1)) +
                   property("Order Number", "-2147483648") + property("Required items", nowhere + "|" + seed.Id(2))) +
        object("Negative", "CHOInstance",
               property("HO Required Items count", "-5") + property("Order Number", "2147483647") +
                   property("Required item 1", seed.Id(3)) + property("HO Random Order", "1")) +
        object("Huge", "CHOInstance",
               property("HO Required Items count", "2147483647") + property("HO Scene Root", nowhere) +
                   property("Built in location", "1"),
               object("Child", "CHOItem", property("HO Item name", "") + property("Item active", "0"))) +
        object("Frogs", "CHOInstance",
               property("HO Required Items count", "3") + property("Super Frog", "1") + property("FROG Instance", "1") +
                   property("Order Number", "-5") + property("Super Frog Final Image", seed.Id(5))) +
        object("Assigned", "CHOInstance",
               property("ItemsAssigned", "1") + property("ItemsToCollect", seed.Id(2) + "|" + nowhere) +
                   property("RealHoItemsToFound", "-1") + property("FoundItems", "2147483647"));
    const std::string inventories =
        object("Inventory", "CHOInventory",
               property("Use old logic", "0") + property("Max label columns count", "4294967295") +
                   property("Item name spacing", "nan") + property("Min line spacing", "-1") +
                   property("|General|Graphics.Width", "0") + property("Labels area", nowhere)) +
        object("MiniInventory", "CHOInventory", property("Mini Inventory", "1") + property("Punishment Time", "nan")) +
        object("FrogInventory", "CHOInventory", property("Frog Inventory", "1") + property("Open Behavior", nowhere));
    const std::string minigame =
        object("Config", "CHoMinigameConfig", "") +
        object("Background", "CHoMinigameBackground", property("Minigame Attach Node", nowhere)) +
        object("Board", "CHoMinigameBase", property("Minigame Active", "1") + property("HO Instance", nowhere)) +
        object("Survey", "CHOSurvey", "");
    return seed.Document(root + items + element + piece + scenes + inventories + minigame);
}
} // namespace Tovra::Fuzz
