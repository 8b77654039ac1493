/*
 * Asks a driver run for the tiles of a mahjong board and works out which of them are free. The
 * commands from MahjongTileListing make the run print the values that ReadMahjongTiles parses, so
 * both must name the same properties. IsFreeMahjongTile needs only the parsed tiles.
 */
#include "tests/support/DemoMahjongTile.h"

#include <sstream>

#include "tests/support/DemoDriver.h"

namespace Tovra::Test
{
std::vector<std::string> MahjongTileListing(const std::string& tilesNode, int count)
{
    std::vector<std::string> commands;
    for (int i = 0; i < count; ++i)
    {
        // `tilesNode` is a whole console command, repeated for each tile because the "cd" before
        // it has moved into the previous piece.
        commands.insert(commands.end(), {tilesNode, "cd piece" + std::to_string(i), "getp \"Texture Name\"",
                                         "getp mahjong_layer", "getp mahjong_row", "getp mahjong_column",
                                         "getp Transformation Position", "getp is_locked"});
    }
    return commands;
}

std::vector<SMahjongTile> ReadMahjongTiles(const std::string& output)
{
    // The six lists are joined by position, so any other "getp" of a like-named property in the
    // output would shift them.
    const std::vector<std::string> pictures = GetpValues(output, "Texture Name");
    const std::vector<std::string> layers = GetpValues(output, "mahjong_layer");
    const std::vector<std::string> rows = GetpValues(output, "mahjong_row");
    const std::vector<std::string> columns = GetpValues(output, "mahjong_column");
    const std::vector<std::string> positions = GetpValues(output, "Transformation.Position");
    const std::vector<std::string> locks = GetpValues(output, "is_locked");
    std::vector<SMahjongTile> tiles;
    // Stops at the shortest list: a tile whose readings broke off is left out.
    for (size_t i = 0; i < pictures.size() && i < positions.size() && i < locks.size() &&
                       i < columns.size() && i < rows.size() && i < layers.size();
         ++i)
    {
        SMahjongTile tile;
        tile.picture = pictures[i];
        tile.layer = std::stoi(layers[i]);
        tile.row = std::stoi(rows[i]);
        tile.column = std::stoi(columns[i]);
        char colon = 0;
        // "240:390" gives x 240 and y 390; anything after that is ignored.
        std::istringstream(positions[i]) >> tile.x >> colon >> tile.y;
        tile.locked = locks[i] == "1";
        tiles.push_back(tile);
    }
    return tiles;
}

bool IsFreeMahjongTile(const std::vector<SMahjongTile>& tiles, const SMahjongTile& tile)
{
    if (tile.gone || tile.locked)
        return false;
    bool left = false;
    bool right = false;
    for (const SMahjongTile& other : tiles)
    {
        // Tiles already gone neither cover nor block.
        if (other.gone || other.row != tile.row)
            continue;
        if (other.layer == tile.layer + 1 && other.column == tile.column)
            return false;
        left = left || (other.layer == tile.layer && other.column == tile.column - 1);
        right = right || (other.layer == tile.layer && other.column == tile.column + 1);
    }
    // A tile in column 5 is held only while columns 4 and 6 are both filled.
    return !left || !right;
}
} // namespace Tovra::Test
