/*
 * Writes three puzzle scenes as XML text and feeds raw input to the text parsers those puzzles
 * use. Each seed function builds its child objects first and the puzzle object last, so that the
 * puzzle's properties can refer to the children by the numbers they were given. The name lists
 * beside the seeds hold property names of the same objects, some of which the seeds leave unset.
 * ReadPackingTexts needs no scene: it splits the input into a block count and a text, then checks
 * what the parsers make of it.
 */
#pragma once
// Boards of the packing and ring puzzles for the shared minigame target: both shapes-fit versions with their
// descriptors, closed areas, homes and sets, and the swap-elements ring; and the descriptor and sets readers
// run on an input's own bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/Minigames/ShapesFit/ShapesFitMG.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string ShapesFitSeed()
{
    // Numbering starts over with each writer, so number 4 is the board here but the block set in
    // ShapesFit2Seed.
    CXmlSeedWriter xml("5121:71");
    using W = CXmlSeedWriter;
    // Objects are numbered in the order they are written: the blocks 1 to 3, the board 4, the home 5 and
    // its parent 6, the closed area 7.
    std::string blocks;
    // The blocks stand side by side at x = 0, 50 and 100, which fills the board's width of 150
    // exactly.
    for (int i = 0; i < 3; ++i)
        blocks += xml.Object("Block" + std::to_string(i), "CMinigameObject",
                             W::Property("Transformation.Position", std::to_string(i * 50) + ":0") +
                                 W::Property("|General|Graphics.Width", "50") +
                                 W::Property("|General|Graphics.Height", "50"));
    // The blocks' text must be complete before this call, since they take numbers 1 to 3 ahead of
    // the board. The size of 150 by 100 gives the descriptor's three columns and two rows cells of
    // 50 by 50.
    std::string children = xml.Object("Board", "CWidget",
                                      W::Property("Transformation.Position", "100:100") +
                                          W::Property("|General|Graphics.Width", "150") +
                                          W::Property("|General|Graphics.Height", "100"),
                                      blocks);
    // The inner call runs first as an argument of the outer one, so the home gets 5 and its parent
    // 6. Adding an object above this shifts each later number used in xml.Id.
    children += xml.Object("Homes", "CWidget", "",
                           xml.Object("Home", "CWidget",
                                      W::Property("Transformation.Position", "600:100") +
                                          W::Property("|General|Graphics.Width", "20") +
                                          W::Property("|General|Graphics.Height", "300")));
    children += xml.Object("Closed", "CWidget",
                           W::Property("Transformation.Position", "300:300") +
                               W::Property("|General|Graphics.Width", "100") +
                               W::Property("|General|Graphics.Height", "100"));
    // One widget, number 4, serves as both the blocks' parent and the board rectangle. The rest
    // mixes valid and awkward values: a closed area that refers to nothing, two shapes for three
    // blocks, a border at the largest 32-bit integer, and sets with an empty line and the items 9
    // and -1, which no block matches.
    return xml.Document(xml.Object(
        "Shapes", "CShapesFitMinigame",
        W::Property("Blocks", xml.Id(4)) + W::Property("Board Rect", xml.Id(4)) +
            W::Property("Blocks home parent", xml.Id(6)) + W::Property("Closed area 2", xml.Id(7)) +
            W::Property("Closed area 4", xml.Nowhere()) + W::Property("Board Desc", "XXX\\nXX.") +
            W::Property("Blocks Desc", "X|XX") + W::Property("Bottom border", "2147483647") +
            W::Property("Sets of blocks with events", "1,2\\n3\\n\\n9,-1"),
        children));
}
// The last two names are not written by the seed above.
inline constexpr const char* kShapesFitFields[] = {"Bottom border", "Board Desc", "Blocks Desc",
                                                   "Sets of blocks with events", "Allow Drag", "Allow Grab"};

inline std::string ShapesFit2Seed()
{
    CXmlSeedWriter xml("5121:72");
    using W = CXmlSeedWriter;
    // Objects in writing order: the board 1, blocks 2 and 3, the set 4, the area 5 and its parent 6, the
    // home 7 and its parent 8.
    std::string children = xml.Object("Board", "CWidget",
                                      W::Property("|General|Graphics.Width", "200") +
                                          W::Property("|General|Graphics.Height", "200"));
    // The board coordinates are not finite numbers, so loading has to cope with them before any
    // cell is computed.
    children += xml.Object("Block0", "CShapesFit2Block",
                           W::Property("Transformation.Position", "0:0") + W::Property("|General|Graphics.Width", "100") +
                               W::Property("|General|Graphics.Height", "100") + W::Property("Block Descriptor", "XX") +
                               W::Property("Block board coordinates", "nan:-inf"));
    // This block has no width or height of its own, and its coordinates are the two ends of the
    // 32-bit integer range.
    children += xml.Object("Block1", "CShapesFit2Block",
                           W::Property("Transformation.Position", "0:100") + W::Property("Block Descriptor", "X.\\nXX") +
                               W::Property("Allow drag in any point", "1") +
                               W::Property("Block board coordinates", "2147483647:-2147483648"));
    // One item is the first block, the other refers to no object.
    children += xml.Object("Set", "CShapesFit2BlockSet", W::Property("Set of blocks", xml.Id(2) + "|" + xml.Nowhere()));
    children += xml.Object("Closed", "CWidget", "",
                           xml.Object("Area", "CWidget",
                                      W::Property("Transformation.Position", "500:0") +
                                          W::Property("|General|Graphics.Width", "100") +
                                          W::Property("|General|Graphics.Height", "700")));
    // A home of zero height is a degenerate area for placing blocks.
    children += xml.Object("Homes", "CWidget", "",
                           xml.Object("Home", "CWidget",
                                      W::Property("Transformation.Position", "700:50") +
                                          W::Property("|General|Graphics.Width", "300") +
                                          W::Property("|General|Graphics.Height", "0")));
    return xml.Document(xml.Object("Shapes2", "CShapesFit2Minigame",
                                   W::Property("Board Descriptor", "XX\\nXX") + W::Property("Board Rect Widget", xml.Id(1)) +
                                       W::Property("Closed area parent", xml.Id(6)) +
                                       W::Property("Blocks home parent", xml.Id(8)),
                                   children));
}
inline constexpr const char* kShapesFit2Fields[] = {"Board Descriptor", "Block Descriptor", "Block board coordinates",
                                                    "Allow drag in any point", "Saved Position"};

inline std::string SwapElementsSeed()
{
    CXmlSeedWriter xml("5121:73");
    using W = CXmlSeedWriter;
    // Five objects are asked for but only two ids are given, and neither 9 nor -4 lies in 0 to 4.
    // The zero height, negative distance and NaN speed are deliberate edge values too.
    return xml.Document(xml.Object("Medallion", "CSwapElements",
                                   W::Property("Transformation.Position", "300:300") +
                                       W::Property("|General|Graphics.Width", "200") +
                                       W::Property("|General|Graphics.Height", "0") +
                                       W::Property("Number Of Objects", "5") + W::Property("Swap Distance", "-3") +
                                       W::Property("Tile Rotation Speed", "nan") +
                                       W::Property("Randomize Iterations", "7") +
                                       W::Property("Object_Ids", "9|-4")));
}
inline constexpr const char* kSwapElementsFields[] = {"Number Of Objects", "Swap Distance", "Tile Move Speed",
                                                      "Tile Rotation Speed", "Randomize Iterations", "Cur Slot ID",
                                                      "Assigned Slot ID", "Dest Rotation", "Finished"};

// Both descriptor readers and the sets reader on the bytes: grids within the cell limit, no cell past the
// bits, every set item a block.
inline void ReadPackingTexts(const uint8_t* data, size_t size)
{
    // Without this, data[0] would be read past the end and size - 1 would wrap to a huge length.
    if (size == 0)
        return;
    // Gives 0 to 16 blocks; a first byte of 20 gives 3. With 0 blocks, any item left in a set
    // fails the last check.
    const size_t blocks = data[0] % 17;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Both parsers get the same text, so one input exercises each of them. A one-byte input gives
    // them an empty text.
    SShapeGrid first;
    CShapesFitMinigame::ParseShape(text, first);
    SShapeGrid second;
    second.Parse(text);
    for (const SShapeGrid* grid : {&first, &second})
    {
        TV_FUZZ_CHECK(grid->m_Width >= 0 && grid->m_Height >= 0, "a negative grid size");
        // The product is taken in 64 bits, because two large 32-bit sizes could overflow and slip
        // under the limit.
        TV_FUZZ_CHECK(int64_t{grid->m_Width} * grid->m_Height <= SShapeGrid::kMaxCells, "a grid past the limit");
        TV_FUZZ_CHECK(grid->m_Cells.size() <= static_cast<size_t>(SShapeGrid::kMaxCells), "bits past the limit");
        // The results are ignored: these calls only have to finish without a bad read. Over the
        // loop each grid meets both, once with offsets just off the origin and once with offsets
        // near the integer limits, where careless addition would overflow.
        SShapeGrid::Fits(*grid, second, -1, 1, true);
        SShapeGrid::Fits(*grid, first, 2147483647, -2147483647, false);
    }
    std::vector<std::vector<size_t>> sets;
    CShapesFitMinigame::ReadBlockSets(text, blocks, sets);
    for (const std::vector<size_t>& set : sets)
        for (size_t item : set)
            TV_FUZZ_CHECK(item < blocks, "a set item past the blocks");
}
} // namespace Tovra::Fuzz
