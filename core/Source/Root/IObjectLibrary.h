#pragma once
// The root's factories of the objects libraries; the host lists them in the init record in the order
// minigames, feature pack, game.

#include <memory>

#include "core/Source/HierarchyAndObjects/Interfaces/IObjectLibrary.h"

namespace Tovra
{
class INilo;

std::shared_ptr<IObjectLibrary> CreateMinigamesLibrary(INilo* root);
// Also creates the feature pack and hands it to the root; empty while the one made before still lives.
std::shared_ptr<IObjectLibrary> CreateFeaturePackLibrary(INilo* root);
std::shared_ptr<IObjectLibrary> CreateGameObjectsLibrary(INilo* root);
} // namespace Tovra
