#include "tests/rtti/RttiTestSupport.h"

#include <algorithm>
#include <mutex>

#include <gtest/gtest.h>

#include "core/Source/RTTI/CRTTISystem.h"

namespace Tovra::RttiTest
{
class CLogCapture::COutput final : public ILogCustomOutput
{
public:
    void Output(char, const char*, int32_t, const char*, int32_t, const char* message) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lines.emplace_back(message);
    }
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

CLogCapture::CLogCapture() : m_Output(std::make_shared<COutput>())
{
    GetLogger()->AddCustomOutput(m_Output);
}

CLogCapture::~CLogCapture()
{
    GetLogger()->RemoveCustomOutput(m_Output);
}

const std::vector<std::string>& CLogCapture::Lines() const
{
    return m_Output->m_Lines;
}

bool CLogCapture::Contains(const std::string& line) const
{
    return IndexOf(line) >= 0;
}

int CLogCapture::IndexOf(const std::string& line) const
{
    const auto& lines = m_Output->m_Lines;
    auto found = std::find(lines.begin(), lines.end(), line);
    return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
}

namespace
{
std::vector<std::string> s_StartupLog;
bool s_StartupResult = false;

class CRegistrationEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        CLogCapture capture;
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
