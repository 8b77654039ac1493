#pragma once
// What a test program's started services (an engine root, or the scene's services without one) find and do
// around their start: the program's content folder, the player's data folder and its own steps.

#include <filesystem>
#include <functional>

namespace Tovra::Test
{
struct SEngineSetup
{
    // Writes what the file system must find in the content folder: it indexes the folder at start-up.
    std::function<void(const std::filesystem::path& content)> m_PrepareContent;
    // Runs right after the services have started, and right before they are released.
    std::function<void()> m_AfterStart;
    std::function<void()> m_BeforeFinalize;
    // Points the player's data folder at "userdata" beside the content, so profiles and saves stay in the
    // test's own working folder.
    bool m_ScratchUserData = false;
    // Empties the content folder before preparing it.
    bool m_FreshContent = false;
};

// Makes the content folder ("content" in the working folder) as the setup asks and points the player's data
// folder; answers the folder's absolute path.
std::filesystem::path PrepareContentFolder(const SEngineSetup& setup);
} // namespace Tovra::Test
