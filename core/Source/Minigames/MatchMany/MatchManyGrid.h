#pragma once
// The match-many board's grid of cells: the minigames' shared grid of objects (BuildObjectGrid, read off where
// the tiles stand) and its search for the cell an object holds.

#include <memory>
#include <vector>

#include "core/Source/Minigames/Core/MinigameGrid.h"

namespace Tovra
{
using SMatchManyCell = SGridCell;

template <class T>
using TMatchManyGrid = std::vector<std::vector<std::shared_ptr<T>>>;
} // namespace Tovra
