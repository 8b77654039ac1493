#include "tests/support/TestSupport.h"

#include <cstdlib>

namespace Tovra::Test
{
CScratchFolder::CScratchFolder(const std::string& name)
    : m_Path(std::filesystem::current_path() / ("scratch_" + name))
{
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
}

CScratchFolder::~CScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::filesystem::path TestDataFolder()
{
    const char* folder = std::getenv("TOVRA_TEST_DATA");
    return folder ? std::filesystem::path(folder) : std::filesystem::path("tests/data");
}
} // namespace Tovra::Test
