#pragma once
// The knight's board for the minigame kinds' fuzz target: a 4 × 3 tour with its knight, highlights and
// sounds, beside a second knight off the int range's end and a square with a blend mode past every one,
// and the fields an input may set on it.

#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string KnightSeed()
{
    CXmlSeedWriter xml("4321:61");
    using W = CXmlSeedWriter;
    std::string pieces;
    for (int y = 0; y < 3; ++y)
    {
        for (int x = 0; x < 4; ++x)
            pieces += xml.Object("F" + std::to_string(x) + std::to_string(y), "CKnightField",
                                 W::Property("Grid.X", std::to_string(x)) + W::Property("Grid.Y", std::to_string(y)) +
                                     W::Property("State.IsSelected", x + y == 0 ? "1" : "0") +
                                     W::Property("Select Highlight Mode", x == 3 ? "4294967295" : "1"));
    }
    pieces += xml.Object("Figure", "CKnightFigure", W::Property("Transformation.Position", "50:200"));
    pieces += xml.Object("Stray", "CKnightFigure",
                         W::Property("Grid.X", "2147483647") + W::Property("Grid.Y", "-2147483648"));
    return xml.Document(xml.Object(
        "Knight", "CKnightMinigame",
        W::Property("|General|Graphics.Width", "400") + W::Property("|General|Graphics.Height", "300") +
            W::Property("Grid.Columns", "4") + W::Property("Grid.Rows", "3") +
            W::Property("Defaults.Move Highlight", "move.png") + W::Property("Defaults.Focus Highlight", "focus.png") +
            W::Property("Defaults.Select Highlight", "select.png") + W::Property("Sounds.Move Figure", "move") +
            W::Property("Defaults.Hover Cursor", "99") + W::Property("Logic.PlayTime", "2147483647"),
        pieces));
}

inline constexpr const char* kKnightFields[] = {"Grid.Rows",       "Grid.Columns",          "Grid.X",
                                                "Grid.Y",          "Grid.Align",            "State.IsSelected",
                                                "Hover Cursor",    "Defaults.Hover Cursor", "Select Highlight Mode",
                                                "Create hidden",   "Hide while finishing",  "|General|Graphics.Width"};
} // namespace Tovra::Fuzz
