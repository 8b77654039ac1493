#include "tests/support/DemoDriver.h"

#include "tests/support/PrivateDisplay.h"
#include "tests/support/TestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace Tovra::Test
{
std::filesystem::path BuildFolder()
{
    const char* folder = std::getenv("TOVRA_BUILD_DIR");
    return folder ? std::filesystem::path(folder) : std::filesystem::current_path();
}

std::filesystem::path LeakSuppressionsFile()
{
    if (const char* source = std::getenv("TOVRA_SOURCE_DIR"))
        return std::filesystem::path(source) / "tools" / "lsan-suppressions.txt";
    return std::filesystem::absolute(TestDataFolder()).lexically_normal().parent_path().parent_path() / "tools" /
           "lsan-suppressions.txt";
}

std::string XDisplayPrefix()
{
    std::string reason;
    return EnsureDisplay(reason) ? "env" : std::string();
}

std::filesystem::path DemoProfileFolder(const std::filesystem::path& userData)
{
    return userData / "Tovra" / "Tovra Demo" / "SE" / "profile";
}

namespace
{
// Whether a player's file lies in the profile folder.
bool HoldsPlayer(const std::filesystem::path& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Profile_", 0) == 0 && entry.path().extension() == ".prf")
            return true;
    }
    return false;
}
} // namespace

SDriverRun RunDemoDriver(const std::string& arguments, const std::string& prefix, const std::string& userData,
                         bool fresh, bool withPlayer)
{
    std::string environment = "env ";
    if (!std::getenv("LSAN_OPTIONS"))
        environment += "LSAN_OPTIONS=suppressions=" + LeakSuppressionsFile().string() + " ";
    const std::filesystem::path user = std::filesystem::absolute(userData.empty() ? "userdata" : userData);
    if (fresh && !userData.empty())
        std::filesystem::remove_all(user);
    const std::filesystem::path profiles = DemoProfileFolder(user);
    if (withPlayer && !HoldsPlayer(profiles))
    {
        std::filesystem::create_directories(profiles);
        std::filesystem::copy_file(TestDataFolder() / "demo_player" / "Profile_01.prf", profiles / "Profile_01.prf",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    environment += "XDG_DATA_HOME=" + user.string() + " ";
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

std::string ClickLines(float x, float y, int frame)
{
    std::ostringstream lines;
    lines << "@" << frame << " mouse_move " << x << " " << y << "\nmouse_down " << x << " " << y
          << " left\nmouse_up " << x << " " << y << " left\n";
    return lines.str();
}

std::string InputScriptArguments(const std::string& name, const std::string& lines)
{
    const std::filesystem::path script = std::filesystem::absolute(name);
    std::ofstream(script) << lines;
    return " --input '" + script.string() + "'";
}

std::string KeyLines(const std::string& key, int frame)
{
    std::ostringstream lines;
    lines << "@" << frame << " key_down " << key << "\nkey_up " << key << "\n";
    return lines.str();
}

std::string StartNewGameLines(int frame)
{
    return ClickLines(kPlayButtonX, kPlayButtonY, frame) + KeyLines("Return", frame + kDifficultyEnterDelay);
}

std::string StartNewGameArguments(int frame)
{
    return InputScriptArguments("start-game-" + std::to_string(frame) + ".txt", StartNewGameLines(frame));
}

std::pair<uint32_t, uint32_t> PngFileSize(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof(header)) || header[1] != 'P' || header[2] != 'N')
        return {0, 0};
    const auto big = [&](int at)
    {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) |
               uint32_t{header[at + 3]};
    };
    return {big(16), big(20)};
}

size_t CountOf(const std::string& output, const std::string& text)
{
    size_t count = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}
} // namespace Tovra::Test
