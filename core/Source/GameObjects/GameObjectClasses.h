#pragma once
// The registration passes of the objects libraries: each takes the class record of every class it names and
// lets it go again, so that creating a library registers nothing new (the class build did that at start-up)
// while the names say which classes the library brings.

#include <span>

namespace Tovra
{
// In order, the record of each named class the registry holds; a name it does not hold is passed over.
void TouchClassRecords(std::span<const char* const> names);

// The pass of the game's own objects library, which brings no classes of its own.
void RegisterGameObjectClasses();
} // namespace Tovra
