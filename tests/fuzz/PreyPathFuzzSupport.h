#pragma once
// The catch-prey board and the find-path map for the minigame kinds' fuzz target, and their forty frames more
// of presses and drags. The boards: 3 x 3 blocks saved with a stray beyond the board (2147483647, 0), two
// preys, a hole, a lock count past every draw limit and a select scenario, and boards of sizes 0, 1 and
// 2147483647 a side; the map: a route with a self-link,
// a cycle, a link to nowhere, a point far beyond the map, a stamp of no size and a density of no number.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/MinigamesPart1/CCatchPreyMinigame.h"
#include "core/Source/Minigames/MinigamesPart1/CFindPathMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string CatchPreySeed()
{
    CXmlSeedWriter xml("5133:71");
    using W = CXmlSeedWriter;
    const auto block = [](const std::string& x, const std::string& y, const char* type)
    { return W::Property("BoardPositionX", x) + W::Property("BoardPositionY", y) + W::Property("BlockType", type); };
    // The scenario is object 1, the blocks 2 to 10, the group 11, the board 12.
    std::string scenario = xml.Object("Select", "CScenario",
                                      W::Property("Force scenario time", "1") + W::Property("Forced scenario time", "0.2"));
    std::string blocks;
    const char* types[] = {"0", "1", "0", "2", "2", "0", "1", "0"};
    int i = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (!(x == 2 && y == 2))
                blocks += xml.Object("Element_" + std::to_string(x) + "_" + std::to_string(y), "CCatchPreyBlock",
                                     block(std::to_string(x), std::to_string(y), types[i++]));
    blocks += xml.Object("Stray", "CCatchPreyBlock", block("2147483647", "0", "2"));
    std::string group = xml.Object("CatchElements", "CGroup", "", blocks);
    std::string boards = xml.Object("CatchPrey", "CCatchPreyMinigame",
                                    W::Property("Board Width", "3") + W::Property("Board Height", "3") +
                                        W::Property("Blocks Locked At Start", "4294967295") +
                                        W::Property("Select Object Scenario", xml.Id(1)),
                                    group);
    // Boards of no block, of one, and of more cells than any board may have, each over a block of its own.
    const char* sizes[][2] = {{"0", "3"}, {"1", "1"}, {"2147483647", "2147483647"}};
    for (const auto& size : sizes)
        boards += xml.Object(std::string("Board") + size[0], "CCatchPreyMinigame",
                             W::Property("Board Width", size[0]) + W::Property("Board Height", size[1]),
                             xml.Object("Only", "CCatchPreyBlock", block("0", "0", "2")));
    return xml.Document(scenario + boards);
}
inline constexpr const char* kCatchPreyFields[] = {"Board Width",   "Board Height", "Blocks Locked At Start",
                                                   "Block size",    "BlockType",    "BoardPositionX",
                                                   "BoardPositionY", "Row Horizontal Shift"};

inline std::string FindPathSeed()
{
    CXmlSeedWriter xml("5133:72");
    using W = CXmlSeedWriter;
    const auto point = [](const char* place, const std::string& links, const char* flags)
    {
        std::string properties = W::Property("Transformation.Position", place) + W::Property("Next pathpoints", links);
        for (const char* flag : {"Start", "End", "Special", "Checkpoint"})
            if (std::string(flags).find(flag) != std::string::npos)
                properties += W::Property(std::string(flag) + " pathpoint", "1");
        return properties;
    };
    // The points are objects 1 to 6, the stamps 7 and 8, the map 9, the minigame 10.
    std::string children = xml.Object("S", "CPathpoint", point("0:100", xml.Id(1) + "|" + xml.Id(2), "Start Special"));
    children += xml.Object("A", "CPathpoint", point("100:100", xml.Id(3) + "|" + xml.Nowhere(), "Special"));
    children += xml.Object("C", "CPathpoint", point("200:100", xml.Id(2) + "|" + xml.Id(4), "Special Checkpoint"));
    children += xml.Object("B", "CPathpoint", point("300:100", xml.Id(5), "Special Checkpoint"));
    children += xml.Object("E", "CPathpoint", point("400:100", xml.Id(1), "Special End"));
    children += xml.Object("Far", "CPathpoint", point("1e30:0", xml.Id(5), "Checkpoint"));
    children += xml.Object("PathStamp", "CPanel",
                           W::Property("Texture Name", "stamp.png") + W::Property("|General|Graphics.Width", "0.001") +
                               W::Property("|General|Graphics.Height", "4"));
    children += xml.Object("CheckMark", "CPanel",
                           W::Property("Texture Name", "mark.png") + W::Property("|General|Graphics.Width", "0") +
                               W::Property("|General|Graphics.Height", "20"));
    children += xml.Object("Map", "CMinigameObject",
                           W::Property("|General|Graphics.Width", "500") + W::Property("|General|Graphics.Height", "300") +
                               W::Property("Allow Drag", "1"));
    return xml.Document(xml.Object("FindPath", "CFindPathMinigame",
                                   W::Property("Map panel", xml.Id(9)) + W::Property("Path texture", xml.Id(7)) +
                                       W::Property("Checkpoint texture", xml.Id(8)) +
                                       W::Property("Path density", "nan") + W::Property("Move Sound", "pen.wav"),
                                   children));
}
inline constexpr const char* kFindPathFields[] = {"Path density", "Maximum distance from path", "Start pathpoint",
                                                  "End pathpoint", "Checkpoint pathpoint", "Special pathpoint",
                                                  "|General|Graphics.Width"};

// Forty more frames: presses on the board's blocks by any button, drags over the map along and off the route.
inline void PlayPreyOrPath(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const std::shared_ptr<CHierarchyObjectCollection> blocks =
        hierarchy.FindObjectsOfType(CCatchPreyBlock::GetStaticTypeInfo());
    const std::shared_ptr<CHierarchyObjectCollection> maps =
        hierarchy.FindObjectsOfType(CMinigameObject::GetStaticTypeInfo());
    for (int frame = 0; frame < 40; ++frame)
    {
        if (blocks && blocks->GetCount() > 0)
        {
            const auto block = DynamicCast<CCatchPreyBlock>(blocks->GetAt(in.Byte() % blocks->GetCount()));
            if (block && block->GetHierarchyPtr() != nullptr)
                block->FireClickEvents(in.Byte() % 4, block->GetPositionAbsolute());
        }
        if (maps && maps->GetCount() > 0)
        {
            if (const auto map = DynamicCast<CMinigameObject>(maps->GetAt(0)))
            {
                SDragGestureEventInfo drag;
                drag.position = vec2{static_cast<float>(in.Byte()) * 2.0f - 20.0f, 100.0f + in.Coordinate() * 0.1f};
                switch (in.Byte() % 4)
                {
                case 0:
                    map->FireDragStart(drag);
                    break;
                case 1:
                case 2:
                    map->FireDragUpdate(drag);
                    break;
                default:
                    map->FireDragEnd(drag);
                    break;
                }
            }
        }
        hierarchy.Update(in.Flag() ? 0.05f : 0.5f);
    }
    if (blocks)
        for (const std::shared_ptr<CHierarchyObject>& object : blocks->GetObjects())
            if (const auto block = DynamicCast<CCatchPreyBlock>(object))
                TV_FUZZ_CHECK(std::isfinite(block->GetPosition().x) && std::isfinite(block->GetPosition().y),
                              "a catch-prey block's place is no finite number");
}
} // namespace Tovra::Fuzz
