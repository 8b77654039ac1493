#pragma once
// The boards the minigame kinds target plays of the intersecting circles and the book case, each as content
// writes it with hostile fields among the ordinary ones: slot counts of 0 and 2147483647, a piece radius
// that is no number, turning speeds of 0 and -1, saved steps and types far off, saved homes of -1 and 1000
// and a book placed at no number.

#include <string>

#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
// Numbered as written: rings 1-4, the minigame 5.
inline std::string IntersectingCirclesSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1311");
    const float spacing = 173.20508f;
    std::string rings;
    const char* const counts[] = {"6", "6", "0", "2147483647"};
    for (int i = 0; i < 4; ++i)
        rings += xml.Object("Ring" + std::to_string(i), "CCirclesMinigameElement",
                            W::Property("Transformation.Position",
                                        std::to_string(100.0f + spacing * static_cast<float>(i)) + ":300") +
                                W::Property("Number of pieces", counts[i]) +
                                W::Property("PieceType", std::to_string(i == 3 ? -1 : i)) +
                                W::Property("Excluded Pieces", i == 0 ? "1|2" : "2147483647|-1") +
                                W::Property("Starting Types", i == 1 ? "1|0|9|-5|1" : "") +
                                W::Property("SavedState.Num Steps", i == 1 ? "-2147483647" : "0") +
                                W::Property("SavedState.Rotation", i == 0 ? "nan|inf" : ""));
    return xml.Document(xml.Object("Window", "CIntersectingCirclesMinigame",
                                   W::Property("Piece Radius", "nan") + W::Property("Rotation Speed", "0") +
                                       W::Property("Sound length ", "-1") + W::Property("Move Sound", "Turn") +
                                       W::Property("Randomize On Start", "1") +
                                       W::Property("Piece Type Textures", "a.png|b.png") +
                                       W::Property("Connected Elements", xml.Id(1) + "|" + xml.Id(2) + "|" +
                                                                             xml.Id(3) + "|" + xml.Id(4) + "|" +
                                                                             xml.Nowhere()),
                                   rings));
}
inline constexpr const char* kIntersectingCirclesFields[] = {
    "Number of pieces", "Circle Radius", "Excluded Pieces",    "PieceType",       "Starting Types",
    "SavedState.Num Steps", "SavedState.Type", "SavedState.Rotation", "InitialState.NumSteps",
    "Piece Radius",     "Rotation Speed", "Sound length ",      "Texture Rotation", "Piece Texture.Width",
    "Piece Texture.Height", "Randomize On Start", "Do not rotate pieces"};

// Numbered as written: books 1-8, the minigame 9. Eight books on a 3 x 3 grid, the last place empty; the
// first book is the key, one book has no input, saved homes off the board and one book placed at no number.
inline std::string BookCaseSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1411");
    std::string books;
    for (int i = 0; i < 8; ++i)
    {
        const std::string place = i == 5 ? "nan:nan" : std::to_string(100 * (i % 3)) + ":" + std::to_string(100 * (i / 3));
        books += xml.Object("Book" + std::to_string(i), "CMinigameObject",
                            W::Property("Transformation.Position", place) + W::Property("Width", "100") +
                                W::Property("Height", "100") +
                                W::Property("Index saved X", i == 2 ? "-1" : i == 3 ? "1000" : std::to_string(i / 3)) +
                                W::Property("Index saved Y", i == 4 ? "1000" : std::to_string(i % 3)) +
                                (i == 6 ? W::Property("No Input", "1") : std::string()));
    }
    return xml.Document(xml.Object("Shelf", "CBookCaseMinigame",
                                   W::Property("Key object", xml.Id(1)) + W::Property("Arrow scenario", xml.Nowhere()),
                                   books));
}
inline constexpr const char* kBookCaseFields[] = {"Index saved X", "Index saved Y", "Width",
                                                  "Logic.FirstTimeInitialized"};
} // namespace Tovra::Fuzz
