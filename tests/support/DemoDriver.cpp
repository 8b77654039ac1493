#include "tests/support/DemoDriver.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace Tovra::Test
{
std::filesystem::path BuildFolder()
{
    const char* folder = std::getenv("TOVRA_BUILD_DIR");
    return folder ? std::filesystem::path(folder) : std::filesystem::current_path();
}

SDriverRun RunDemoDriver(const std::string& arguments, const std::string& prefix, const std::string& userData,
                         bool fresh)
{
    std::string environment;
    if (!userData.empty())
    {
        if (fresh)
            std::filesystem::remove_all(userData);
        environment = "env XDG_DATA_HOME=" + std::filesystem::absolute(userData).string() + " ";
    }
    const std::filesystem::path build = BuildFolder();
    const std::string command = prefix + (prefix.empty() ? "" : " ") + environment +
                                (build / "tools" / "tovra-run").string() + " --root " +
                                (build / "host" / "Game").string() +
                                " --set STARTUP_PROJECT=demo.niloproject " + arguments + " 2>&1";
    SDriverRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    while (size_t count = fread(buffer.data(), 1, buffer.size(), pipe))
        result.m_Output.append(buffer.data(), count);
    const int status = pclose(pipe);
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
} // namespace Tovra::Test
