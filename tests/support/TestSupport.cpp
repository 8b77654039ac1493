/*
 * Process, folder and fixture helpers for the tests: a child is polled until it ends or is killed,
 * a scratch folder lives as long as its object, and fixture bytes are read from disk even when
 * they were just written.
 */
#include "tests/support/TestSupport.h"

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace Tovra::Test
{
bool WaitForChild(pid_t child, int& status, int timeoutMilliseconds)
{
    // One poll a millisecond, so the loop count serves as the time limit.
    for (int waited = 0; waited < timeoutMilliseconds; ++waited)
    {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return true;
        if (done < 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    // Reaps the killed child, which would otherwise stay a zombie.
    waitpid(child, &status, 0);
    return false;
}

CScratchFolder::CScratchFolder(const std::string& name)
    : m_Path(std::filesystem::current_path() / ("scratch_" + name))
{
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
}

CScratchFolder::~CScratchFolder()
{
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::filesystem::path TestDataFolder()
{
    const char* folder = std::getenv("TOVRA_TEST_DATA");
    return folder ? std::filesystem::path(folder) : std::filesystem::path("tests/data");
}

std::string CommittedFixture(const std::filesystem::path& relative, const std::string& fresh)
{
    const std::filesystem::path path = TestDataFolder() / relative;
    if (std::getenv("TOVRA_WRITE_FIXTURES") != nullptr)
    {
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes here, before the file is read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << fresh;
    }
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace Tovra::Test
