#pragma once
// The boards the minigame kinds target plays of the junk pile, the battery and the pair finder, as content
// writes them: closed areas of no size, of a size that is no number and an ordinary lid, a piece on the
// lid's edge and a tagged coin, a numbered old closed-area field; a link of two boxes with a saved sum and
// state that disagree with its cells; a pair with a saved open selection. The play puts cells in and out
// of the boxes, drags junk and taps portraits. The bytes on their own are read as item tags and as old
// closed-area field names, and size the areas a drop is tested against.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Inventory/CItem.h"
#include "core/Source/GameObjects/Inventory/CItemBox.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/MinigamesPart1/CBatteryMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CCollectMoneyMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CMatchMinigame.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// Numbered as written: areas 1-3, pieces 4-5, the pile 6, the junk game 7; cells 8-9, boxes 10-11, the
// label 12, the link 13, the battery 14; portraits 15-17, the wall 18, the frame 19, the match 20.
inline std::string JunkBatteryMatchSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:3134");
    auto box = [](const char* at, const char* w, const char* h) {
        return W::Property("Position", at) + W::Property("Width", w) + W::Property("Height", h);
    };
    std::string areas = xml.Object("LidZero", "CPanel", box("200:0", "0", "0"));
    areas += xml.Object("LidNan", "CPanel", box("200:0", "nan", "100"));
    areas += xml.Object("Lid", "CPanel", box("200:0", "100", "100"));
    std::string pieces = xml.Object("Spoon", "CCollectMoneyMGObject", box("200:0", "40", "40"));
    pieces += xml.Object("Coin", "CCollectMoneyMGObject", box("20:20", "20", "20") + W::Property("Tag", "money"));
    const std::string pile = xml.Object("Pile", "CPanel", "", pieces);
    std::string objects = areas + xml.Object("Junk", "CCollectMoneyMinigame",
                                             W::Property("Junk pile parent", xml.Id(6)) +
                                                 W::Property("Grab Closed Area", xml.Id(1) + "|" + xml.Id(2) +
                                                                                     "||" + xml.Nowhere()) +
                                                 W::Property("Grab Closed Area 7", xml.Id(3)) +
                                                 W::Property("GrabSound", "grab.snd"),
                                             pile);
    std::string cells = xml.Object("Cell1", "CItem", W::Property("Tag", "0x10:0:0:255"));
    cells += xml.Object("Cell2", "CItem", W::Property("Tag", "2147483647:-5:300:nan"));
    std::string battery = xml.Object("Box1", "CItemBox", W::Property("Item Pattern Name", "Cell") + box("0:300", "40", "40"));
    battery += xml.Object("Box2", "CItemBox", W::Property("Item Pattern Name", "Cell") + box("60:300", "40", "40"));
    battery += xml.Object("Sum", "CLabel", "");
    battery += xml.Object("Link", "CBatteryLink",
                          W::Property("Required Val", "-2147483648") + W::Property("Item Box1", xml.Id(10)) +
                              W::Property("Item Box2", xml.Id(11)) + W::Property("Label", xml.Id(12)) +
                              W::Property("On", "1") + W::Property("Sum", "2147483647"));
    objects += cells + xml.Object("Battery", "CBatteryMinigame", "", battery);
    std::string portraits;
    for (int i = 0; i < 3; ++i)
        portraits += xml.Object("Portrait" + std::to_string(i), "CPanel",
                                box((std::to_string(400 + i * 60) + ":40").c_str(), "50", "60"));
    const std::string wall = xml.Object("Wall", "CPanel", "", portraits);
    objects += wall + xml.Object("Frame", "CPanel", box("-1000:-1000", "50", "60"));
    objects += xml.Object("Match", "CMatchMinigame",
                          W::Property("Objects Root", xml.Id(18)) + W::Property("Select Panel", xml.Id(19)) +
                              W::Property("Pair Element 1", xml.Id(15)) + W::Property("Pair Element 2", xml.Id(16)) +
                              W::Property("Selected", xml.Id(17)) + W::Property("Select Sound", "select.snd"));
    return xml.Document(objects);
}
inline constexpr const char* kJunkBatteryMatchFields[] = {"Tag", "Width", "Height", "Required Val", "Sum",
                                                          "Grab Closed Area", "Selected"};

// Forty frames of cells put in and taken out, junk dragged to points the input names and portraits tapped.
inline void PlayJunkBatteryMatch(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CItemBox>> boxes;
    CollectDescendants<CItemBox>(hierarchy.GetRoot().get(), boxes);
    std::vector<std::shared_ptr<CItem>> cells;
    CollectDescendants<CItem>(hierarchy.GetRoot().get(), cells);
    std::vector<std::shared_ptr<CCollectMoneyMGObject>> junk;
    CollectDescendants<CCollectMoneyMGObject>(hierarchy.GetRoot().get(), junk);
    std::vector<std::shared_ptr<CPanel>> panels;
    CollectDescendants<CPanel>(hierarchy.GetRoot().get(), panels);
    std::vector<std::shared_ptr<CBatteryLink>> links;
    CollectDescendants<CBatteryLink>(hierarchy.GetRoot().get(), links);
    for (int frame = 0; frame < 40 && !in.AtEnd(); ++frame)
    {
        const uint8_t op = in.Byte() % 4;
        if (op == 0 && !boxes.empty() && !cells.empty())
            boxes[in.Byte() % boxes.size()]->InsertItemToBox(cells[in.Byte() % cells.size()], false);
        else if (op == 1 && !boxes.empty())
            boxes[in.Byte() % boxes.size()]->ForgetItem();
        else if (op == 2 && !junk.empty())
        {
            CCollectMoneyMGObject& piece = *junk[in.Byte() % junk.size()];
            SDragGestureEventInfo drag;
            drag.type = GESTURE_DRAG;
            drag.position = piece.GetPositionAbsolute();
            const bool fromFinite = std::isfinite(drag.position.x) && std::isfinite(drag.position.y);
            piece.FireDragStart(drag);
            // The pointer is always somewhere: only the numbers a screen can give, however far.
            auto far = [&in] {
                const float value = in.Wild();
                return std::isfinite(value) ? value : 0.0f;
            };
            drag.position = vec2{far() + 200.0f, far()};
            piece.FireDragUpdate(drag);
            piece.FireDragEnd(drag);
            const vec2 at = piece.GetPositionAbsolute();
            if (fromFinite && std::isfinite(drag.position.x) && std::isfinite(drag.position.y))
                TV_FUZZ_CHECK(std::isfinite(at.x) && std::isfinite(at.y), "a drop left the numbers");
        }
        else if (!panels.empty())
            panels[in.Byte() % panels.size()]->FireClickEvents(CLICK_LEFT, vec2{});
        for (const std::shared_ptr<CBatteryLink>& link : links)
            link->Update(0.05f);
    }
}

// The bytes as a tag; the first byte may instead pick one of the hostile tags the reader must survive.
inline void ReadJunkBatteryMatchBytes(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    std::string tag(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 6)
    {
    case 0:
        tag = std::string(10000, ':');
        break;
    case 1:
        tag = "0x" + std::string(30, 'f') + ":0x" + std::string(30, '9') + ":-0:+255";
        break;
    case 2:
        tag = "\xC3\xA9:\xE2\x82\xAC:\xF0\x9F\x94\x8B:-2147483648";
        break;
    default:
        break;
    }
    SHierarchy hierarchy("Loc B");
    auto link = hierarchy->CreateObject<CBatteryLink>("Link", nullptr);
    auto cell = hierarchy->CreateObject<CItem>("Cell", nullptr);
    if (!link || !cell)
        return;
    if (std::shared_ptr<IProperty> property = cell->FindProperty("Tag", ""))
        property->SetValue(tag);
    int32_t value = 0;
    color tint;
    link->ParseItem(cell, value, tint);
    TV_FUZZ_CHECK(tint.a == 1.0f, "a tag changed the alpha");

    // The bytes name an old closed-area field, and size the area a drop is tested against.
    using W = CXmlSeedWriter;
    W xml("4321:3135");
    std::string suffix;
    for (size_t i = 1; i < size && i < 24; ++i)
        suffix += static_cast<char>('0' + data[i] % 10);
    const std::string area = xml.Object("Area", "CPanel",
                                        W::Property("Position", "0:0") +
                                            W::Property("Width", kHostileFieldTexts[data[0] % std::size(kHostileFieldTexts)]) +
                                            W::Property("Height", size > 1 ? std::to_string(data[1]) : "0"));
    const std::string piece = xml.Object("Piece", "CCollectMoneyMGObject",
                                         W::Property("Width", "10") + W::Property("Height", "10"));
    const std::string document =
        xml.Document(area + xml.Object("Junk", "CCollectMoneyMinigame",
                                       W::Property("Grab Closed Area " + suffix, xml.Id(1)) +
                                           W::Property("Grab Closed Area" + suffix, xml.Id(1)) +
                                           W::Property("Junk pile parent", xml.Id(2)),
                                       piece));
    SHierarchy loaded("Loc C");
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    node->Load(ReaderOn(reinterpret_cast<const uint8_t*>(document.data()), document.size()), 0);
    loaded->LoadHierarchyFromNode(node, true, nullptr);
    std::vector<std::shared_ptr<CCollectMoneyMinigame>> games;
    CollectDescendants<CCollectMoneyMinigame>(loaded->GetRoot().get(), games);
    std::vector<std::shared_ptr<CCollectMoneyMGObject>> pieces;
    CollectDescendants<CCollectMoneyMGObject>(loaded->GetRoot().get(), pieces);
    if (games.size() != 1 || pieces.size() != 1)
        return;
    TV_FUZZ_CHECK(games[0]->GetClosedAreas().size() <= 1, "an old field that is not one loaded into the list");
    games[0]->InitializeGame();
    SDragGestureEventInfo drag;
    drag.position = vec2{50.0f, 50.0f};
    pieces[0]->FireDragStart(drag);
    drag.position = vec2{static_cast<float>(size > 2 ? data[2] : 0) - 20.0f, 0.0f};
    pieces[0]->FireDragUpdate(drag);
    pieces[0]->FireDragEnd(drag);
    const vec2 at = pieces[0]->GetPositionAbsolute();
    TV_FUZZ_CHECK(std::isfinite(at.x) && std::isfinite(at.y), "a drop against a damaged area left the numbers");
}
} // namespace Tovra::Fuzz
