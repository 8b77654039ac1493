#pragma once
// The switch-triangles board for the minigame kinds' fuzz target: a strip of four triangles started from
// the authored arrangement, one naming a slot past the list, with a frame and arrows and a short switch,
// and the fields an input may set on it.

#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string SwitchTrianglesSeed()
{
    CXmlSeedWriter xml("4321:62");
    using W = CXmlSeedWriter;
    const std::string frame = xml.Object("Frame", "CWidget", "");
    const std::string arrows = xml.Object("Arrows", "CWidget", "");
    std::string pieces;
    for (int i = 0; i < 4; ++i)
    {
        const std::string x = std::to_string(100 + 50 * i);
        const std::string y = i % 2 == 0 ? "200" : "171.132487";
        pieces += xml.Object("P" + std::to_string(i), "CSwitchTrianglesPiece",
                             W::Property("|General|Graphics.Width", "100") +
                                 W::Property("|General|Graphics.Height", "86.60254") +
                                 W::Property("Transformation.Pivot", "50:57.735027") +
                                 W::Property("Transformation.Position", x + ":" + y) +
                                 W::Property("Transformation.Rotation", i % 2 == 0 ? "0" : "3.1415927") +
                                 W::Property("Initial Piece Slot", i == 3 ? "4294967295" : std::to_string(2 - i)));
    }
    return xml.Document(xml.Object("Triangles", "CSwitchTrianglesMinigame",
                                   W::Property("|General|Graphics.Width", "600") +
                                       W::Property("|General|Graphics.Height", "400") +
                                       W::Property("Selection Frame", xml.Id(1)) +
                                       W::Property("Selection Arrows", xml.Id(2)) +
                                       W::Property("Switch Time", "0.2") + W::Property("Use Initial Positions", "1") +
                                       W::Property("Enable Switching by Drag", "1") +
                                       W::Property("Sound On Rotate", "turn"),
                                   frame + arrows + pieces));
}

inline constexpr const char* kSwitchTrianglesFields[] = {
    "Switch Time",        "Shuffle Steps",         "Use Initial Positions", "Enable Switching by Drag",
    "Initial Piece Slot", "|General|Graphics.Width", "Selection Frame",     "IsInitialShown"};
} // namespace Tovra::Fuzz
