// Arbitrary grab and drag records handed to the inventory as slots, item boxes and item objects hand them on:
// starts, updates, ends and cancels in any order, from any device, with every click mode and phase word, on
// sources and targets of every kind the end tests (an active element that takes the key, a plain widget, a
// zoom's close button and background, a zoom switcher, the touch drag proxy, nothing), offsets that are not
// numbers. Nothing may crash, and after every step the hand holds at most one item, which is one of the bar's,
// and only the held item counts itself in the hand.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/CActiveElement.h"
#include "core/Source/GameObjects/Inventory/CInventory.h"
#include "core/Source/GameObjects/Inventory/CInventorySlot.h"
#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/GameObjects/Inventory/CItemObject.h"
#include "core/Source/GameObjects/Switchers/CZoomSwitcher.h"
#include "core/Source/GameObjects/Zoom/CZoomBackground.h"
#include "core/Source/GameObjects/Zoom/CZoomScene.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Input/CTouchGrabManager.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Widgets/CPanel.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
// The programme's bytes, read in order; past the end every read is 0.
struct SGestureReader
{
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;

    bool AtEnd() const { return m_At >= m_Size; }
    uint8_t Byte() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    int32_t Word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        int32_t out = 0;
        std::memcpy(&out, &value, sizeof out);
        return out;
    }
    // Mostly places on the board, sometimes the values content should never hold.
    float Coordinate()
    {
        const uint8_t kind = Byte();
        switch (kind % 8)
        {
        case 0:
            return std::numeric_limits<float>::quiet_NaN();
        case 1:
            return std::numeric_limits<float>::infinity();
        case 2:
            return -1e30f;
        default:
            return static_cast<float>(Byte()) * 4.0f;
        }
    }
    vec2 Point() { return vec2{Coordinate(), Coordinate()}; }
    int32_t Device()
    {
        const uint8_t pick = Byte() % 4;
        return pick == 0 ? GESTURE_DEVICE_MOUSE : pick == 1 ? GESTURE_DEVICE_TOUCH : pick == 2 ? 0 : Byte();
    }
};

// The bar with three slots, two items collected and one lying in the scene, and the objects a release may
// land on.
struct SGestureWorld
{
    explicit SGestureWorld(CHierarchy& hierarchy) : m_H(hierarchy)
    {
        auto root = m_H.CreateObject<CHierarchyRoot>("Root", nullptr);
        auto scene = m_H.CreateObject<CBaseScene2D>("Scene", root);
        m_Inventory = m_H.CreateObject<CInventory>("Inventory", scene);
        auto panel = m_H.CreateObject<CPanel>("SlotsPanel", m_Inventory);
        panel->SetWidth(240.0f);
        panel->SetHeight(80.0f);
        Fuzz::SetActionFuzzField(*m_Inventory, "Slots panel", GuidToString(panel->GetGuid()));
        for (int i = 0; i < 3; ++i)
        {
            auto slot = m_H.CreateObject<CInventorySlot>("Slot" + std::to_string(i), panel);
            slot->SetWidth(80.0f);
            slot->SetHeight(80.0f);
            slot->SetPosition(vec2{40.0f + 80.0f * static_cast<float>(i), 40.0f});
            m_Sources.push_back(slot);
        }
        for (const char* name : {"Key", "Coin", "Statue"})
        {
            auto item = m_H.CreateObject<CItem>(name, scene);
            item->SetWidth(40.0f);
            item->SetHeight(40.0f);
            m_Items.push_back(item);
        }
        m_Items[2]->SetCollectable(false);
        for (int i = 0; i < 2; ++i)
        {
            m_Inventory->CollectItem(m_Items[i]);
            m_Items[i]->OnFlightStart();
            m_Items[i]->OnFlightEnd();
        }
        auto zoom = m_H.CreateObject<CZoomScene>("Zoom", scene);
        auto plinth = m_H.CreateObject<CItemObject>("Plinth", zoom);
        plinth->SetWidth(60.0f);
        plinth->SetHeight(60.0f);
        plinth->SetPosition(vec2{500.0f, 300.0f});
        plinth->SetItem(m_Items[2]);
        m_Items[2]->SetItemObject(plinth);
        m_Sources.push_back(plinth);
        auto box = m_H.CreateObject<CItemBox>("Box", scene);
        box->SetWidth(60.0f);
        box->SetHeight(60.0f);
        box->SetPosition(vec2{600.0f, 100.0f});
        m_Sources.push_back(box);
        auto door = m_H.CreateObject<CActiveElement>("Door", scene);
        door->SetWidth(100.0f);
        door->SetHeight(100.0f);
        door->SetPosition(vec2{300.0f, 200.0f});
        auto wall = m_H.CreateObject<CWidget>("Wall", scene);
        wall->SetWidth(1024.0f);
        wall->SetHeight(768.0f);
        m_Targets = {door,
                     wall,
                     m_H.CreateObject<CZoomCloseButton>("Close", zoom),
                     m_H.CreateObject<CZoomBackground>("Back", zoom),
                     m_H.CreateObject<CZoomSwitcher>("ToZoom", scene),
                     m_H.CreateObject<CTouchDragProxy>(CTouchDragProxy::kObjectName, scene),
                     nullptr};
        for (const std::shared_ptr<CWidget>& source : m_Sources)
            m_Targets.push_back(source);
    }

    std::shared_ptr<CWidget> Source(SGestureReader& in) const { return m_Sources[in.Byte() % m_Sources.size()]; }
    std::shared_ptr<CWidget> Target(SGestureReader& in) const { return m_Targets[in.Byte() % m_Targets.size()]; }
    std::shared_ptr<CItem> Item(SGestureReader& in) const
    {
        const uint8_t pick = in.Byte() % 4;
        return pick < m_Items.size() ? m_Items[pick] : nullptr;
    }

    void Check() const
    {
        std::shared_ptr<CItem> held = m_Inventory->GetSelectedItem();
        bool ours = held == nullptr;
        for (const std::shared_ptr<CItem>& item : m_Items)
        {
            ours = ours || item == held;
            TV_FUZZ_CHECK(item == held || item->GetObjectState() != CItem::kInHand,
                          "an item counts itself in the hand while another is held");
        }
        TV_FUZZ_CHECK(ours, "the hand holds an item that is not the bar's");
    }

    CHierarchy& m_H;
    std::shared_ptr<CInventory> m_Inventory;
    std::vector<std::shared_ptr<CItem>> m_Items;
    std::vector<std::shared_ptr<CWidget>> m_Sources;
    std::vector<std::shared_ptr<CWidget>> m_Targets;
};

void ReadGrab(SGestureReader& in, const SGestureWorld& world, SGrabGestureEventInfo& grab)
{
    grab.device = in.Device();
    grab.grabKind = in.Byte();
    grab.value = in.Byte() % 2 == 0 ? in.Byte() % 8 : in.Word();
    grab.position = in.Point();
    grab.offset = in.Point();
    grab.fastGrab = (in.Byte() & 1) != 0;
    grab.dropTarget = world.Target(in);
    grab.source = grab.dropTarget;
}

void ReadDrag(SGestureReader& in, const SGestureWorld& world, SDragGestureEventInfo& drag)
{
    drag.device = in.Device();
    drag.position = in.Point();
    drag.offset = in.Point();
    drag.dropTarget = world.Target(in);
    drag.source = drag.dropTarget;
}

// Up to this many gestures an input: a start and its end are two.
constexpr int kMostSteps = 64;

void Exercise(CHierarchy& hierarchy, SGestureReader& in)
{
    SGestureWorld world(hierarchy);
    for (int step = 0; step < kMostSteps && !in.AtEnd(); ++step)
    {
        const uint8_t op = in.Byte() % 9;
        SGrabGestureEventInfo grab;
        SDragGestureEventInfo drag;
        switch (op)
        {
        case 0:
            ReadGrab(in, world, grab);
            world.m_Inventory->ItemGrabStart(grab, world.Source(in), world.Item(in));
            break;
        case 1:
            ReadGrab(in, world, grab);
            world.m_Inventory->ItemGrabUpdate(grab, world.Source(in));
            break;
        case 2:
            ReadGrab(in, world, grab);
            world.m_Inventory->ItemGrabEnd(grab, world.Source(in));
            break;
        case 3:
            ReadGrab(in, world, grab);
            world.m_Inventory->ItemGrabCancel(grab);
            break;
        case 4:
            ReadDrag(in, world, drag);
            world.m_Inventory->ItemDragStart(drag, world.Source(in), world.Item(in));
            break;
        case 5:
            ReadDrag(in, world, drag);
            world.m_Inventory->ItemDragUpdate(drag);
            break;
        case 6:
            ReadDrag(in, world, drag);
            world.m_Inventory->ItemDragEnd(drag);
            break;
        case 7:
            ReadDrag(in, world, drag);
            world.m_Inventory->ItemDragCancel(drag);
            break;
        default:
            world.m_Inventory->SetPlayerCanDropItem((in.Byte() & 1) != 0);
            hierarchy.Update(static_cast<float>(in.Byte()) / 64.0f);
            break;
        }
        world.Check();
    }
    world.m_Inventory->DropSelectedItem(true, false);
    world.Check();
}
} // namespace

namespace Tovra::Fuzz
{
std::vector<std::string> MakeSeeds()
{
    std::vector<std::string> seeds;
    // A click on the first slot, a click on the door, a click back in the slot.
    seeds.push_back(std::string("\x00\x00\x00\x00\x03\x0a\x03\x0a\x03\x00\x03\x00\x00\x06\x00\x00"
                                "\x02\x00\x00\x00\x03\x4b\x03\x32\x03\x00\x03\x00\x00\x00\x00"
                                "\x02\x00\x00\x00\x03\x0a\x03\x0a\x03\x00\x03\x00\x00\x06\x00",
                                47));
    // A finger's drag from the second slot onto the close button, then nothing to drop on.
    seeds.push_back(std::string("\x04\x01\x03\x14\x03\x0a\x00\x00\x00\x01\x01"
                                "\x05\x01\x00\x00\x00\x00\x02"
                                "\x06\x01\x03\x7d\x03\x4b\x00\x00\x06",
                                27));
    // The statue grabbed from its plinth by a finger with not-a-number offsets, released on the background.
    seeds.push_back(std::string("\x00\x01\x03\x01\xff\xff\xff\xff\x03\x7d\x03\x4b\x00\x00\x00\x00\x01\x03\x03\x02"
                                "\x02\x01\x03\x00\x05\x03\x7d\x03\x4b\x00\x01\x00\x01\x00\x03\x03",
                                36));
    return seeds;
}
} // namespace Tovra::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    Fuzz::SHierarchy hierarchy("Gestures");
    SGestureReader in{data, size};
    Exercise(*hierarchy.m_Hierarchy, in);
    return 0;
}
