/*
 * Registers the static types once, from a global gtest environment, and keeps the result and the
 * logged lines for the tests to read. Until SetUp has run, the log is empty and the result false.
 */
#include "tests/rtti/RttiTestSupport.h"

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

#include "core/Source/RTTI/CRTTISystem.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"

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
        // The capture must exist before the registration starts, or its lines would be missed.
        CCapturedLog capture;
        s_StartupResult = RegisterStaticTypes();
        s_StartupLog = capture.Lines();
    }
};

// gtest takes ownership of the environment, so nothing here may delete it.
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

int TypeListPosition(const CTypeInfo* type)
{
    for (uint32_t i = 0; i < GetTypeCount(); ++i)
    {
        // Compares addresses, so another record of the same name does not match.
        if (GetTypeByIndex(i).get() == type)
            return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<IStreamReader> ReaderOn(const std::string& bytes)
{
    return StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true), true);
}
} // namespace Tovra::RttiTest
