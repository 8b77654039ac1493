#pragma once
// The fuzz board of the picross minigame: a 3 x 3 board of tiles with saved revealed and locked marks of
// every mix, clue labels beside and above it (one column line short), a cross, animated show and hide, and
// a hostile stage number; what only it takes: taps at any point, and the picture reader on the input's own
// bytes over sizes of its own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/MinigamesPart2/PicrossMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string PicrossSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:2470");
    std::string children;
    // Objects 1 and 2: the show scenario with its track; 3 the cross.
    children += xml.Object("Show", "CScenario",
                           W::Property("Force scenario time", "1") + W::Property("Forced scenario time", "0.2"),
                           xml.Object("Fade", "CTrack", ""));
    children += xml.Object("Cross", "CPanel", "");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            children += xml.Object("Tile", "CMinigameObject",
                                   W::Property("Position", std::to_string(100 + 40 * c) + ":" +
                                                               std::to_string(100 + 40 * r)) +
                                       W::Property("State 0", (r + c) % 2 == 0 ? "1" : "0") +
                                       W::Property("State 1", r == 2 ? "1" : "0"));
    for (int r = 0; r < 3; ++r)
        children += xml.Object("RowClue", "CLabel", W::Property("Position", "40:" + std::to_string(100 + 40 * r)));
    for (int c = 0; c < 2; ++c)
        children += xml.Object("ColumnClue", "CLabel", W::Property("Position", std::to_string(100 + 40 * c) + ":50"));
    return xml.Document(xml.Object(
        "Picross", "CPicrossMinigame",
        W::Property("Board Width", "3") + W::Property("Board Height", "3") +
            W::Property("Stage definition", "X.X#.X.#X.X") + W::Property("Stage definition 1", "\\nXX\\n\\\\") +
            W::Property("Stage definition 2", "XXXXXXXX#") + W::Property("Show tile scenario", xml.Id(1)) +
            W::Property("Hide tile scenario", xml.Id(1)) + W::Property("Cross object", xml.Id(3)) +
            W::Property("Init Board On Loc Enter", "1") + W::Property("Active Stage No", "-7"),
        children));
}
inline constexpr const char* kPicrossFields[] = {"Board Width", "Board Height", "Active Stage No", "State 0",
                                                 "State 1",     "Position",     "Init Board On Loc Enter"};

// Sixty frames of taps at points on and off the board, between gestures on the pieces.
inline void PlayPicross(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CPicrossMinigame>> boards;
    CollectDescendants<CPicrossMinigame>(hierarchy.GetRoot(), boards);
    for (int frame = 0; frame < 60; ++frame)
    {
        for (const std::shared_ptr<CPicrossMinigame>& board : boards)
            board->TilePressed(vec2{100.0f, 100.0f} + in.Point());
        PlayPieceGestures(in, hierarchy, 1);
    }
}

// The picture reader on the bytes, over a size of the bytes' own: every row as wide as the board.
inline void ReadPicrossPictures(const uint8_t* data, size_t size)
{
    SPieceFuzzReader in{data, size, 0};
    const uint32_t width = in.Byte() % 12;
    const uint32_t height = in.Byte() % 12;
    std::vector<std::vector<bool>> picture;
    CPicrossMinigame::ParsePicture(in.Text(96), width, height, picture);
    TV_FUZZ_CHECK(picture.size() == height, "a picture of another height than its board");
    for (const std::vector<bool>& row : picture)
        TV_FUZZ_CHECK(row.size() == width, "a picture row of another width than its board");
}
} // namespace Tovra::Fuzz
