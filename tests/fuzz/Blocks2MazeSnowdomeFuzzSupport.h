#pragma once
// The second blocks puzzle, the maze of arrows and the snow dome for the minigame kinds' fuzz target. Blocks2:
// a network with a cycle, a self-link, a link to nowhere and a point far off, a block whose point is nowhere,
// a turntable saved mid-turn at an angle between stops; the snow dome: faces on a triangle of points, one
// self-linked, a motif whose drawings are no files. Their play: the bytes link points at random (self-links
// and cycles among them) and take points away, then forty frames of drags and clicks, sixty with the
// exercise's. The maze's board text is also read alone from the bytes, at sizes up to and past its limit.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/Minigames/Maze/CMazeMinigame.h"
#include "core/Source/Minigames/MinigamesPart2/CPathpoint.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string Blocks2Seed()
{
    using W = CXmlSeedWriter;
    W xml("5133:1370");
    const auto point = [](const char* at, const std::string& links)
    { return W::Property("Transformation.Position", at) + W::Property("Next pathpoints", links); };
    const auto size = W::Property("|General|Graphics.Width", "20") + W::Property("|General|Graphics.Height", "20") +
                      W::Property("Pivot In Center", "1");
    // Points 1 to 6 (A, B, C in a cycle, A linked to itself; Top and Right of the turntable; a far one), the
    // blocks 7 and 8, the turntable 9, the minigame 10.
    std::string children = xml.Object("A", "CPathpoint", point("0:0", xml.Id(2) + "|" + xml.Id(1)));
    children += xml.Object("B", "CPathpoint", point("100:0", xml.Id(3) + "|" + xml.Nowhere()));
    children += xml.Object("C", "CPathpoint", point("100:100", xml.Id(1) + "|" + xml.Id(4)));
    children += xml.Object("Top", "CPathpoint", point("300:150", xml.Id(3)));
    children += xml.Object("Right", "CPathpoint", point("350:200", ""));
    children += xml.Object("Far", "CPathpoint", point("1e30:-1e30", xml.Id(1)));
    children += xml.Object("Crate", "CBlock2",
                           size + W::Property("Transformation.Position", "0:0") +
                               W::Property("Start pathpoint", xml.Id(1)) + W::Property("Correct pathpoint", xml.Id(5)) +
                               W::Property("Correct rotation", "90") + W::Property("Angle to rotate", "nan"));
    children += xml.Object("Lost", "CBlock2",
                           size + W::Property("Current pathpoint", xml.Nowhere()) +
                               W::Property("Correct rotation", "-2147483648"));
    children += xml.Object("Turntable", "CBlocks2Rotator",
                           W::Property("|General|Graphics.Width", "100") +
                               W::Property("|General|Graphics.Height", "100") +
                               W::Property("Transformation.Position", "300:200") +
                               W::Property("Top Connected Pathpoint", xml.Id(4)) +
                               W::Property("Right Connected Pathpoint", xml.Id(5)) +
                               W::Property("Rotator Angle", "2147483610") + W::Property("Angle to rotate", "inf"));
    return xml.Document(xml.Object("Blocks2", "CBlocks2Minigame",
                                   W::Property("Block speed", "nan") + W::Property("Duration of sound", "-1") +
                                       W::Property("Use Block speed during drag", "1"),
                                   children));
}
inline constexpr const char* kBlocks2Fields[] = {"Angle to rotate",   "Rotator Angle",     "Rotator Start Angle",
                                                 "Correct rotation",  "Current pathpoint", "Block speed",
                                                 "Next pathpoints",   "Start pathpoint",   "Click Highlight Length",
                                                 "Duration of sound", "Highlight"};

inline std::string MazeSeed()
{
    using W = CXmlSeedWriter;
    W xml("5133:1371");
    const auto size = [](const char* w, const char* h)
    { return W::Property("|General|Graphics.Width", w) + W::Property("|General|Graphics.Height", h); };
    // The character 1, the arrow and key patterns 2 and 3, the GO button 4, the maze 5; a maze of no size, 6.
    std::string children = xml.Object("Character", "CPanel", size("10", "10"));
    children += xml.Object("Arrow", "CPanel", size("20", "20") + W::Property("|General|Graphics.Visible", "0"));
    children += xml.Object("Key", "CPanel", size("20", "20") + W::Property("|General|Graphics.Visible", "0"));
    children += xml.Object("Go", "CPanel", size("40", "20"));
    std::string mazes = xml.Object("Maze", "CMazeMinigame",
                                   size("400", "300") + W::Property("Board", "0k00\\nc0x1\\n00f0") +
                                       W::Property("Character", xml.Id(1)) +
                                       W::Property("Arrow Pattern Object", xml.Id(2)) +
                                       W::Property("Key Pattern Object", xml.Id(3)) +
                                       W::Property("GO button", xml.Id(4)) +
                                       W::Property("Character move time", "0.02") +
                                       W::Property("No Input", "0"),
                                   children);
    mazes += xml.Object("Flat", "CMazeMinigame",
                        size("0", "0") + W::Property("Board", "ck\\nf") + W::Property("No Input", "0") +
                            W::Property("Character move time", "nan"));
    return xml.Document(mazes);
}
inline constexpr const char* kMazeFields[] = {"Character move time", "Board", "Width", "Height", "Texture files"};

inline std::string SnowdomeSeed()
{
    using W = CXmlSeedWriter;
    W xml("5133:1372");
    const auto place = [](const char* at) { return W::Property("Transformation.Position", at); };
    const auto face = [&](const char* at, const char* kind, const char* texture)
    {
        return place(at) + W::Property("|General|Graphics.Width", "40") +
               W::Property("|General|Graphics.Height", "40") + W::Property("Part type", kind) +
               W::Property("Texture Name", texture);
    };
    // Points 1 to 3 in a triangle (the first also linked to itself and to nowhere), faces 4 to 6, motifs 7 and
    // 8 (the second's drawings no files), the dome 9.
    std::string children = xml.Object("P1", "CPathpoint",
                                      place("100:0") + W::Property("Next pathpoints", xml.Id(2) + "|" + xml.Id(1) +
                                                                                          "|" + xml.Nowhere()));
    children += xml.Object("P2", "CPathpoint", place("150:80") + W::Property("Next pathpoints", xml.Id(3)));
    children += xml.Object("P3", "CPathpoint", place("50:80") + W::Property("Next pathpoints", xml.Id(1)));
    children += xml.Object("Top", "CSnowdomeElement", face("100:0", "0", "a_top.png"));
    children += xml.Object("Right", "CSnowdomeElement", face("150:80", "1", "b_right.png"));
    children += xml.Object("Left", "CSnowdomeElement", face("50:80", "7", "a_left.png"));
    children += xml.Object("A", "CSnowdomeTextureSet",
                           W::Property("Top texture", "a_top.png") + W::Property("Right texture", "a_right.png") +
                               W::Property("Left texture", "a_left.png") + W::Property("Solution for", "0"));
    children += xml.Object("B", "CSnowdomeTextureSet",
                           W::Property("Top texture", "") + W::Property("Right texture", "b_right.png") +
                               W::Property("Left texture", "a_left.png") + W::Property("Solution for", "-5"));
    return xml.Document(xml.Object("Snowdome", "CSnowdomeMinigame",
                                   W::Property("Switch elements sound", "swap"), children));
}
inline constexpr const char* kSnowdomeFields[] = {"Part type", "Solution for", "Texture Name", "Next pathpoints",
                                                  "Top texture"};

// Points linked at random, self-links among them, and some taken away; then forty frames of drags and clicks.
inline void PlayPathpointNetworks(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    const std::shared_ptr<CHierarchyObjectCollection> found =
        hierarchy.FindObjectsOfType(CPathpoint::GetStaticTypeInfo());
    std::vector<std::shared_ptr<CPathpoint>> points;
    for (size_t i = 0; found && i < found->GetCount(); ++i)
    {
        if (auto point = DynamicCast<CPathpoint>(found->GetAt(i)))
            points.push_back(point);
    }
    for (int links = in.Byte() % 8; links > 0 && !points.empty(); --links)
    {
        const auto& a = points[in.Byte() % points.size()];
        const auto& b = points[in.Byte() % points.size()];
        a->AddConnection(b);
        if (in.Flag())
            b->AddConnection(a);
    }
    if (!points.empty() && in.Byte() % 4 == 0)
        hierarchy.DestroyObject(std::static_pointer_cast<CHierarchyObject>(points[in.Byte() % points.size()]));
    PlayPieceGestures(in, hierarchy, 40);
}

// The board reader alone on the bytes: its grid stays within the limit and even in both directions.
inline void ReadMazeBoards(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    SHierarchy h("Maze boards");
    auto maze = h.m_Hierarchy->CreateObject<CMazeMinigame>("Maze", nullptr);
    if (!maze)
        return;
    maze->SetWidth(size % 3 == 0 ? 0.0f : 320.0f);
    maze->SetHeight(240.0f);
    for (const size_t repeat : {size_t{1}, size_t{300}})
    {
        std::string board;
        for (size_t i = 0; i < repeat && board.size() < 80000; ++i)
            board += text;
        maze->SetBoard(board);
        maze->ParseBoard();
        const int64_t columns = maze->GetColumnCount();
        const int64_t rows = maze->GetRowCount();
        TV_FUZZ_CHECK(columns * rows <= static_cast<int64_t>(CMazeMinigame::kMostCells), "a board past the limit");
        TV_FUZZ_CHECK(columns % 2 == 0 && rows % 2 == 0, "a board of odd size");
        for (int64_t r = 0; r < rows; ++r)
            TV_FUZZ_CHECK(maze->GetBlock(0, static_cast<int32_t>(r)) != nullptr, "a row without cells");
        if (rows > 0 && rows * columns < 4096)
            maze->BuildPieces();
        maze->BoardPressed(vec2{static_cast<float>(size), 17.0f});
    }
}
} // namespace Tovra::Fuzz
