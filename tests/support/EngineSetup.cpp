#include "tests/support/EngineSetup.h"

#include <cstdlib>

namespace Tovra::Test
{
std::filesystem::path PrepareContentFolder(const SEngineSetup& setup)
{
    const std::filesystem::path content = std::filesystem::absolute("content");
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
