#pragma once
// Helpers shared by the test programs.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace Tovra::Test
{
// Waits for a forked child; one that has not ended within the time (a lock another thread held at the fork,
// a handler that hangs) is killed, reaped and reported as false.
bool WaitForChild(pid_t child, int& status, int timeoutMilliseconds = 30000);

// A fresh empty folder below the test's working directory, removed again when the object dies.
class CScratchFolder
{
public:
    explicit CScratchFolder(const std::string& name);
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

// The tests/data folder of the source tree.
std::filesystem::path TestDataFolder();

// The bytes of a file committed under tests/data, written by an earlier build so that later builds prove they
// still read it. With TOVRA_WRITE_FIXTURES set, the file is first (re)written from fresh, the bytes this
// build produces; that is how such files are made, on purpose only. Empty when the file is missing.
std::string CommittedFixture(const std::filesystem::path& relative, const std::string& fresh);
} // namespace Tovra::Test
