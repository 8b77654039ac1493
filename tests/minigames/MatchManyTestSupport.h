#pragma once
// Match-many boards of the tests, laid out from rows of letters.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/minigames/MinigamesTestSupport.h"

namespace Tovra::Test
{
using MatchManyTileRows = std::vector<std::vector<std::shared_ptr<CMMTile>>>;

// A tile for each letter of each row, `cell` square at its column and row under `parent` and named
// "tile_<row>_<column>" as the board's own generation names them; a space leaves its cell without a tile (a
// null in the rows). `dress` gives each tile what its letter puts on it.
inline MatchManyTileRows LayMatchManyTiles(SMinigameWorld& h, const std::shared_ptr<CWidget>& parent,
                                           const std::vector<std::string>& layout, float cell,
                                           const std::function<void(CMMTile&, char)>& dress)
{
    MatchManyTileRows tiles;
    for (size_t r = 0; r < layout.size(); ++r)
    {
        tiles.emplace_back();
        for (size_t c = 0; c < layout[r].size(); ++c)
        {
            const char code = layout[r][c];
            if (code == ' ')
            {
                tiles.back().push_back(nullptr);
                continue;
            }
            auto tile = h.Make<CMMTile>("tile_" + std::to_string(r) + "_" + std::to_string(c), parent);
            tile->SetPosition(vec2{static_cast<float>(c) * cell, static_cast<float>(r) * cell});
            tile->SetWidth(cell);
            tile->SetHeight(cell);
            dress(*tile, code);
            tiles.back().push_back(tile);
        }
    }
    return tiles;
}
} // namespace Tovra::Test
