#pragma once
// The fuzz boards of the exchange puzzles: the relief with a damaged saved arrangement, swap neighbours with
// tiles at places that are no numbers, swap objects with pieces whose places dangle, swap similar with saved
// solutions that are no numbers, and the statue with slots naming pieces that are gone; with what only they
// take: the relief's "Save String" read from the bytes, on boards of random counts.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/MinigamesPart2/CReliefMinigame.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// A board of 3 × 2 pieces whose saved text names cells beyond it, with a gap wider than a cell.
inline std::string ReliefSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1381");
    const std::string game = xml.Object("Relief", "CReliefMinigame",
                                        W::Property("Width", "300") + W::Property("Height", "200") +
                                            W::Property("Horizontal Pieces", "3") +
                                            W::Property("Vertical Pieces", "2") + W::Property("Space", "500") +
                                            W::Property("Piece Move Speed", "nan") +
                                            W::Property("Max Move Time", "-1") +
                                            W::Property("Save String", "0:65535:2::-9:999999999999"));
    return xml.Document(game);
}
inline constexpr const char* kReliefFields[] = {"Horizontal Pieces", "Vertical Pieces", "Space", "Width", "Height",
                                                "Piece Move Speed", "Max Move Time", "Randomize On Create"};

// Four tiles, one on a place that is no number, one whose right place is far off the grid.
inline std::string SwapNeighboursSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1382");
    std::string tiles;
    for (int i = 0; i < 4; ++i)
        tiles += xml.Object("SwapNeighboursElement_" + std::to_string(i % 2) + " " + std::to_string(i / 2),
                            "CSwapNeighboursMGElement",
                            W::Property("Transformation.Position",
                                        i == 3 ? "nan:nan" : std::to_string((i % 2) * 50) + ":" + std::to_string((i / 2) * 50)) +
                                W::Property("Width", "50") + W::Property("Height", "50") +
                                W::Property("Correct location", i == 2 ? "1e30:-1e30" : "-1:-1"));
    const std::string game = xml.Object("Neighbours", "CSwapNeighboursMinigame",
                                        W::Property("Board Columns", "2") + W::Property("Board Rows", "2") +
                                            W::Property("Move Speed", "-5") +
                                            W::Property("Max Neighbour Distance", "nan") +
                                            W::Property("Number of shuffle steps", "4294967295") +
                                            W::Property("Selected Element Particle Effect", xml.Nowhere()),
                                        tiles);
    return xml.Document(game);
}
inline constexpr const char* kSwapNeighboursFields[] = {"Move Speed", "Max Neighbour Distance", "Element Size",
                                                        "Number of shuffle steps", "Correct location",
                                                        "Allow Dragging"};

// Three places and three pieces: two share a place, one names a place that is gone, one stands at no number.
inline std::string SwapObjectsSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1383");
    std::string children;
    for (int i = 0; i < 3; ++i)
        children += xml.Object("Place" + std::to_string(i), "CSwapObjectSlot",
                               W::Property("Transformation.Position", std::to_string(i * 90) + ":50") +
                                   W::Property("Valid objects", i == 1 ? xml.Nowhere() : ""));
    const std::string starts[] = {xml.Id(1), xml.Id(1), xml.Nowhere()};
    for (int i = 0; i < 3; ++i)
        children += xml.Object("Piece" + std::to_string(i), "CSwapObject",
                               W::Property("Transformation.Position", i == 2 ? "nan:inf" : "0:0") +
                                   W::Property("Start slot", starts[i]) +
                                   W::Property("Proper slot", i == 0 ? xml.Nowhere() : xml.Id(2 + i % 2)));
    const std::string game = xml.Object("Swap", "CSwapObjectsMinigame",
                                        W::Property("Randomize start positions", "1") +
                                            W::Property("Easy mode", "1") +
                                            W::Property("Highlight Panel", xml.Nowhere()),
                                        children);
    return xml.Document(game);
}
inline constexpr const char* kSwapObjectsFields[] = {"Start slot", "Proper slot", "Easy mode",
                                                     "Randomize start positions", "Allow Fast Grab"};

// A prepared 2 × 2 board: a saved solution that is no number, features longer and shorter than the count.
inline std::string SwapSimilarSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1384");
    std::string tiles;
    for (int i = 0; i < 4; ++i)
        tiles += xml.Object("SwapSimilarElement_" + std::to_string(i % 2) + " " + std::to_string(i / 2),
                            "CSwapSimilarMGElement",
                            W::Property("Transformation.Position", std::to_string((i % 2) * 50) + ":" +
                                                                       std::to_string((i / 2) * 50)) +
                                W::Property("Width", "50") + W::Property("Height", "50") +
                                W::Property("Features", i == 0 ? "1|2|3|4|5" : "1") +
                                W::Property("Skip Position", i == 1 ? "nan:nan" : "0:0") +
                                W::Property("Start Pos", i == 2 ? "inf:-inf" : "0:0") +
                                W::Property("SelectedFX", xml.Nowhere()));
    const std::string game = xml.Object("Similar", "CSwapSimilarMinigame",
                                        W::Property("Board Columns", "2") + W::Property("Board Rows", "2") +
                                            W::Property("Element features", "3") +
                                            W::Property("Move Speed", "0") + W::Property("Randomized", "1") +
                                            W::Property("Shuffle steps", "7"),
                                        tiles);
    return xml.Document(game);
}
inline constexpr const char* kSwapSimilarFields[] = {"Element features", "Element Tile Size", "Max Dist to Neighbour",
                                                     "Move Speed", "Animate Move", "Randomized", "Skip Position",
                                                     "Randomize On Reset", "Features"};

// Two slots and two pieces: a slot names a piece that is gone as its start, a piece a slot that is gone.
inline std::string StatueSeed()
{
    using W = CXmlSeedWriter;
    W xml("4321:1385");
    std::string children;
    children += xml.Object("Head", "CStatueObject",
                           W::Property("Transformation.Position", "0:200") + W::Property("Width", "40") +
                               W::Property("Height", "40") + W::Property("Current Slot", xml.Nowhere()));
    children += xml.Object("Hand", "CStatueObject",
                           W::Property("Transformation.Position", "100:200") + W::Property("Object Mask", "0"));
    children += xml.Object("Neck", "CStatueObjectSlot",
                           W::Property("Transformation.Position", "0:0") + W::Property("Width", "40") +
                               W::Property("Height", "40") + W::Property("Required Object", xml.Id(1)) +
                               W::Property("Start Object", xml.Nowhere()));
    children += xml.Object("Shelf", "CStatueObjectSlot",
                           W::Property("Transformation.Position", "100:0") + W::Property("Start Object", xml.Id(1)) +
                               W::Property("Cur Object", xml.Id(2)));
    const std::string game = xml.Object("Statue", "CStatueMinigame",
                                        W::Property("Drop Widget", xml.Id(4)) +
                                            W::Property("Use Widget Highlighter", "1"),
                                        children);
    return xml.Document(game);
}
inline constexpr const char* kStatueFields[] = {"Allowed Mask", "Object Mask", "Start Object", "Required Object",
                                                "Cur Object", "First Load", "Default Size", "Post Load Init"};

// The relief's saved text from the bytes, read by boards of counts the bytes choose: nothing may read past
// the pieces, and a text that does not fit leaves the board as it was.
inline void ReadReliefSaveStrings(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    SHierarchy hierarchy("Loc R");
    auto relief = hierarchy->CreateObject<CReliefMinigame>("Relief", nullptr);
    const int32_t columns = static_cast<int32_t>(data[0] % 5) - 1;
    const int32_t rows = static_cast<int32_t>((data[0] / 5) % 4);
    relief->SetWidth(200.0f);
    relief->SetHeight(120.0f);
    relief->SetBoard(columns, rows, static_cast<int32_t>(data[0] % 3));
    relief->DestroyPieces();
    relief->CreatePieces();
    relief->StoreArrangement();
    const std::string solved = relief->GetSaveString();
    relief->SetSaveString(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!relief->RestoreArrangement())
    {
        relief->StoreArrangement();
        TV_FUZZ_CHECK(relief->GetSaveString() == solved, "a saved text that was refused moved pieces");
    }
    for (const std::shared_ptr<CReliefPiece>& piece : relief->GetPieces())
        TV_FUZZ_CHECK(std::isfinite(piece->m_Position.x) && std::isfinite(piece->m_Position.y),
                      "a restored piece stands at no number");
}
} // namespace Tovra::Fuzz
