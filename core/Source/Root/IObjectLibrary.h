#pragma once
// An objects library: a set of reflected classes (minigames, feature pack, the game's own) that the engine
// root keeps for its lifetime. All of them are part of the executable; the host lists their factories in the
// init record in the order minigames, feature pack, game.

#include <memory>
#include <string>

namespace Tovra
{
class INilo;

class IObjectLibrary
{
public:
    virtual ~IObjectLibrary() = default;

    virtual const std::string& GetName() const = 0;
};

std::shared_ptr<IObjectLibrary> CreateMinigamesLibrary(INilo* root);
// Also creates the feature pack and hands it to the root.
std::shared_ptr<IObjectLibrary> CreateFeaturePackLibrary(INilo* root);
std::shared_ptr<IObjectLibrary> CreateGameObjectsLibrary(INilo* root);
} // namespace Tovra
