#pragma once
// A loaded project with a new active player, as the tests of the menu's play button and of the game flow
// start one: the project file loaded from the content folder (its background load waited for), a new player
// made active with a save slot of its own, and a dialogs hierarchy for content type 0 that the test fills.
// Closing (also on destruction) closes the project, finalises the dialogs and deletes the player.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class CHierarchy;
class CHierarchyRoot;
class CProfile;
class CProject;
} // namespace Tovra

namespace Tovra::Test
{
struct SPlayerProject
{
    SPlayerProject() = default;
    SPlayerProject(const SPlayerProject&) = delete;
    SPlayerProject& operator=(const SPlayerProject&) = delete;
    ~SPlayerProject() { Close(); }

    // Loads the project file (closing one loaded before); false when it does not load or its background load
    // does not end.
    bool Load(const std::string& projectFile);
    // Makes a new player, named the prefix and a running number, active with the save slot. With
    // `onlyPlayer` every other player is deleted first, so that nothing another test started or saved counts.
    bool AddPlayer(const std::string& namePrefix, int32_t saveDataIndex, bool onlyPlayer);
    // The root of the dialogs hierarchy registered for content type 0, made on first use; `withProject`
    // gives the hierarchy the project (dialogs that look the project up need it).
    std::shared_ptr<CHierarchyRoot> DialogsRoot(bool withProject);
    void Close();

    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProfile> m_Player;
    std::shared_ptr<CHierarchy> m_Dialogs;
};
} // namespace Tovra::Test
