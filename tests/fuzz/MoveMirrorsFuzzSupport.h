#pragma once
// The move-mirrors board for the minigame kinds' fuzz target: a 3 × 2 grid with an emitter, two targets and
// two mirrors, one box far out at the last column there is, one naming a mirror that does not exist and one
// naming a mirror another box holds too, huge laser margins, and the fields an input may set on it.

#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string MoveMirrorsSeed()
{
    CXmlSeedWriter xml("6217:28");
    using W = CXmlSeedWriter;
    const auto sized = [](const std::string& at)
    {
        return W::Property("Transformation.Position", at) + W::Property("|General|Graphics.Width", "80") +
               W::Property("|General|Graphics.Height", "80");
    };
    // Objects 1 to 7: the laser art, the end effect, the emitter, two targets and the mirrors Turn and Ring.
    std::string children = xml.Object("LaserArt", "CPanel", W::Property("|General|Graphics.Height", "10"));
    children += xml.Object("Spark", "CParticleEffect2D", "");
    children +=
        xml.Object("Emiter", "CMoveMirrorsMGEmiter", sized("0:0") + W::Property("Emiter color", "1:0:0:1"));
    children += xml.Object("Target", "CMoveMirrorsMGTarget",
                           sized("160:80") + W::Property("Proper color", "1:0:0:1"));
    children +=
        xml.Object("Faint", "CMoveMirrorsMGTarget", sized("0:80") + W::Property("Proper color", "1:0:0:0"));
    children += xml.Object("Turn", "CMoveMirrorsMGMirror",
                           sized("80:80") + W::Property("Reflect left laser", "1") +
                               W::Property("Reflect bottom laser", "1"));
    children += xml.Object(
        "Ring", "CMoveMirrorsMGMirror",
        sized("80:0") + W::Property("Reflect top laser", "1") + W::Property("Reflect bottom laser", "1") +
            W::Property("Reflect left laser", "1") + W::Property("Reflect right laser", "1"));
    struct SBox
    {
        int x;
        int y;
        std::string fields;
    };
    const SBox boxes[] = {
        {0, 0, W::Property("Emiter in box", xml.Id(3))},
        {1, 0, W::Property("Mirror in box", xml.Id(7))},
        {2, 0, W::Property("Proper mirror", xml.Id(6)) + W::Property("Mirror in box", xml.Nowhere())},
        {0, 1, W::Property("Target in box", xml.Id(5)) + W::Property("Mirror in box", xml.Id(7))},
        {1, 1, W::Property("Mirror in box", xml.Id(6))},
        {2, 1, W::Property("Target in box", xml.Id(4))},
    };
    for (const SBox& box : boxes)
        children +=
            xml.Object("Box_" + std::to_string(box.x) + "_" + std::to_string(box.y), "CMoveMirrorsMGBox",
                       sized(std::to_string(box.x * 80) + ":" + std::to_string(box.y * 80)) +
                           W::Property("Board position X", std::to_string(box.x)) +
                           W::Property("Board position Y", std::to_string(box.y)) + box.fields);
    children += xml.Object("Far", "CMoveMirrorsMGBox",
                           sized("400:0") + W::Property("Board position X", "2147483647") +
                               W::Property("Emiter in box", xml.Id(3)));
    return xml.Document(xml.Object(
        "Mirrors", "CMoveMirrorsMinigame",
        W::Property("Board width", "3") + W::Property("Board height", "2") + W::Property("Laser", xml.Id(1)) +
            W::Property("Particle", xml.Id(2)) + W::Property("Laser margin edge", "1e30") +
            W::Property("Laser margin mirror", "-1e30") + W::Property("Use Widget Highlighter", "1") +
            W::Property("Highlight", xml.Id(2)),
        children));
}
inline constexpr const char* kMoveMirrorsFields[] = {
    "Board width",         "Board height",           "Box size",
    "Box padding",         "Laser margin edge",      "Laser margin mirror",
    "Laser margin emiter", "Reflect top laser",      "Reflect left laser",
    "Board position X",    "Board position Y",       "Emiter color",
    "Proper color",        "Use Widget Highlighter",
};
} // namespace Tovra::Fuzz
