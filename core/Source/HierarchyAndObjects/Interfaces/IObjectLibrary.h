#pragma once
// An objects library: a set of reflected classes (minigames, feature pack, the game's own) that the engine
// root keeps for its lifetime. All of them are part of the executable; the root's factories make them.

#include <string>

namespace Tovra
{
class IObjectLibrary
{
public:
    virtual ~IObjectLibrary() = default;

    virtual const std::string& GetName() const = 0;
};
} // namespace Tovra
