#pragma once
// The boards the minigame kinds target plays of the check-solution shell and the ladder, as content writes
// them: a watch list that names its pieces, a panel, the minigame itself, a reference to nothing and an
// empty entry; a ladder over two panels with a hostile skip time.

#include <string>

#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
// Numbered as written: pieces 1-2, the panel 3, the checker 4, rungs 5-6, the ladder 7.
inline std::string CheckSolutionLadderSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:3011");
    std::string pieces;
    for (int i = 0; i < 2; ++i)
        pieces += xml.Object("Piece" + std::to_string(i), "CMinigameObject",
                             W::Property("Transformation.Position", std::to_string(i * 60) + ":40") +
                                 W::Property("Allow Drag", "1"));
    pieces += xml.Object("Plain", "CPanel", W::Property("Width", "40") + W::Property("Height", "40"));
    const std::string connectors =
        xml.Id(1) + "|" + xml.Id(2) + "|" + xml.Id(3) + "|" + xml.Nowhere() + "||" + xml.Id(4);
    std::string objects = xml.Object("Checker", "CCheckSolutionMinigame", W::Property("Connectors", connectors),
                                     pieces);
    std::string rungs;
    for (int i = 0; i < 2; ++i)
        rungs += xml.Object("Rung" + std::to_string(i), "CPanel",
                            W::Property("Position", "300:" + std::to_string(40 + i * 50)) +
                                W::Property("Width", "80") + W::Property("Height", "20"));
    objects += xml.Object("Ladder", "CLadderMinigame", W::Property("Logic.Minigame Time", "nan"), rungs);
    return xml.Document(objects);
}
inline constexpr const char* kCheckSolutionLadderFields[] = {"Connectors", "Allow Drag", "Width",
                                                             "Logic.Minigame Time"};
} // namespace Tovra::Fuzz
