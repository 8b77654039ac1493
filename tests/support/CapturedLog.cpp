#include "tests/support/CapturedLog.h"

#include "platform/Source/Platform/Logger.h"

#include <chrono>
#include <mutex>
#include <regex>
#include <thread>

namespace Tovra::Test
{
struct CCapturedLog::COutput final : ILogCustomOutput
{
    void Output(char, const char*, int32_t, const char*, int32_t, const char* message) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lines.emplace_back(message != nullptr ? message : "");
    }
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

CCapturedLog::CCapturedLog() : m_Output(std::make_shared<COutput>())
{
    if (std::shared_ptr<LoggerImpl> logger = GetLogger())
        logger->AddCustomOutput(m_Output);
}

CCapturedLog::~CCapturedLog()
{
    if (std::shared_ptr<LoggerImpl> logger = GetLogger())
        logger->RemoveCustomOutput(m_Output);
}

std::vector<std::string> CCapturedLog::Lines() const
{
    std::lock_guard<std::mutex> lock(m_Output->m_Mutex);
    return m_Output->m_Lines;
}

int CCapturedLog::Count(const std::string& prefix) const
{
    int count = 0;
    for (const std::string& line : Lines())
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

bool CCapturedLog::Matches(const std::string& pattern) const
{
    const std::regex expression(pattern);
    for (const std::string& line : Lines())
    {
        if (std::regex_match(line, expression))
            return true;
    }
    return false;
}

bool CCapturedLog::WaitFor(const std::string& prefix) const
{
    for (int i = 0; i < 10000 && !Has(prefix); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Has(prefix);
}
} // namespace Tovra::Test
