#include "tests/support/EngineSetup.h"

#include <cstdio>
#include <cstdlib>

namespace Tovra::Test
{
std::filesystem::path PrepareContentFolder(const SEngineSetup& setup)
{
    const std::filesystem::path content = std::filesystem::absolute("content");
    // A test program started by hand in the checkout would empty and rewrite the game's own content; CTest
    // gives each program a working folder of its own.
    std::error_code ignored;
    if (std::filesystem::exists(".git", ignored))
    {
        std::fprintf(stderr,
                     "%s is a checkout, whose content folder the tests would rewrite: run test programs in a "
                     "folder of their own (ctest gives each one)\n",
                     std::filesystem::current_path(ignored).c_str());
        std::exit(2);
    }
    if (setup.m_FreshContent)
        std::filesystem::remove_all(content);
    std::filesystem::create_directories(content);
    if (setup.m_PrepareContent)
        setup.m_PrepareContent(content);
    if (setup.m_ScratchUserData)
        setenv("XDG_DATA_HOME", std::filesystem::absolute("userdata").c_str(), 1);
    return content;
}
} // namespace Tovra::Test
