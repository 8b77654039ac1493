#pragma once
// A mahjong board of the demo read through the console: the tiles a test lists (the pieces under the board's
// tiles node) and the board's rule of which of them can be taken.

#include <string>
#include <vector>

namespace Tovra::Test
{
struct SMahjongTile
{
    std::string picture;
    int layer = 0;
    int row = 0;
    int column = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool locked = false;
    // Taken off the board by the test's own search.
    bool gone = false;
};

// The console lines that list `count` tiles under the node `tilesNode` ("cd ..." to it): each one's picture,
// layer, row, column, position and lock.
std::vector<std::string> MahjongTileListing(const std::string& tilesNode, int count);
// The tiles such a listing logged, in its order.
std::vector<SMahjongTile> ReadMahjongTiles(const std::string& output);
// The board's rule: a tile can be taken when nothing lies on it and one side of its row is open.
bool IsFreeMahjongTile(const std::vector<SMahjongTile>& tiles, const SMahjongTile& tile);
} // namespace Tovra::Test
