#include "tests/rtti/RttiTestSupport.h"

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

#include "core/Source/RTTI/CRTTISystem.h"

namespace Tovra::RttiTest
{
namespace
{
std::vector<std::string> s_StartupLog;
bool s_StartupResult = false;

class CRegistrationEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        CCapturedLog capture;
        s_StartupResult = RegisterStaticTypes();
        s_StartupLog = capture.Lines();
    }
};

[[maybe_unused]] ::testing::Environment* const s_Environment =
    ::testing::AddGlobalTestEnvironment(new CRegistrationEnvironment());
} // namespace

const std::vector<std::string>& StartupLog()
{
    return s_StartupLog;
}

bool StartupResult()
{
    return s_StartupResult;
}
} // namespace Tovra::RttiTest
