#pragma once
// Helpers shared by the test programs.

#include <filesystem>
#include <string>

namespace Tovra::Test
{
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
} // namespace Tovra::Test
