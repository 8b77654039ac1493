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

// Runs tools/tovra-run on the demo's packed content with `arguments`, with the leak suppressions for outside
// libraries unless LSAN_OPTIONS is set already. `prefix` goes in front of the command
// (environment settings, a display wrapper). With a `userData` folder the player's files go there, and the
// folder is emptied first when `fresh`, so that no earlier run's profiles or saves change the outcome.
// The leak checker's suppressions for outside libraries (tools/lsan-suppressions.txt of the source tree).
std::filesystem::path LeakSuppressionsFile();

// What goes in front of a command that needs an X display: "env" when one is given, else a private Xvfb
// through xvfb-run (1024 x 768); empty when there is neither.
std::string XDisplayPrefix();

SDriverRun RunDemoDriver(const std::string& arguments, const std::string& prefix = std::string(),
                         const std::string& userData = std::string(), bool fresh = true);
} // namespace Tovra::Test
