#pragma once
// The headless driver run on the packed demo game, as the end-to-end tests start it.

#include <filesystem>
#include <string>

namespace Tovra::Test
{
struct SDriverRun
{
    int m_ExitCode = -1;
    // Standard output and standard error together.
    std::string m_Output;
};

// The build folder (TOVRA_BUILD_DIR), else the working folder.
std::filesystem::path BuildFolder();

// Runs tools/tovra-run on the demo's packed content with `arguments`. `prefix` goes in front of the command
// (environment settings, a display wrapper). With a `userData` folder the player's files go there, and the
// folder is emptied first when `fresh`, so that no earlier run's profiles or saves change the outcome.
SDriverRun RunDemoDriver(const std::string& arguments, const std::string& prefix = std::string(),
                         const std::string& userData = std::string(), bool fresh = true);
} // namespace Tovra::Test
