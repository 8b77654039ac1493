#pragma once
// The names the minigame classes share as field, event and sound-prefix names, in one table per collection
// in the order the classes' records are made. A class's registration and its code use these texts; the
// tables let a check see that every name is a member of the class that uses it.

#include <span>

namespace Tovra
{
struct SCollectionName
{
    const char* m_Text;
    // The classes that use it (the first that exists is checked); none for a name no registration reads
    // (a sound prefix, a group's name texts, a duplicate).
    const char* m_Users[3];
};

namespace CollectionNames
{
inline constexpr const char* kButtonNeighbours = "Button Neighbours";
inline constexpr const char* kStateTextures = "State Textures";
inline constexpr const char* kFadeTime = "Fade Time";
inline constexpr const char* kMaxActiveConnections = "Max Active Connections";
inline constexpr const char* kActiveConnections = "Active Connections";
inline constexpr const char* kMaxExceededScenario = "Max Exceeded Scenario";
} // namespace CollectionNames

// The first collection's names, then those of the mirrors, shapes and toggles puzzles.
std::span<const SCollectionName> GetFirstCollectionNames();
std::span<const SCollectionName> GetTogglesAndShapesNames();
} // namespace Tovra
