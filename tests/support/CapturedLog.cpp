/*
 * Records log messages in memory while a CCapturedLog lives, so tests can count, find or wait for
 * them. The constructor registers an output with the logger, which appends each message under a
 * mutex, and the queries work on a copy of the lines or under that same mutex. RunCommand is
 * separate: it runs a shell command and collects its output lines and exit code.
 */
#include "tests/support/CapturedLog.h"

#include "platform/Source/Platform/Logger.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <regex>
#include <thread>

namespace Tovra::Test
{
// One lock covers both vectors, so a letter and its message keep the same index even when several
// threads log.
struct CCapturedLog::COutput final : ILogCustomOutput
{
    void Output(char letter, const char*, int32_t, const char*, int32_t, const char* message) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Lines.emplace_back(message != nullptr ? message : "");
        m_Letters.push_back(letter);
    }
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
    std::vector<char> m_Letters;
};

// Without a logger nothing is registered, and the queries simply see an empty log.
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

// Returns a copy, so the searches built on it do not hold up threads that are logging.
std::vector<std::string> CCapturedLog::Lines() const
{
    std::lock_guard<std::mutex> lock(m_Output->m_Mutex);
    return m_Output->m_Lines;
}

int CCapturedLog::Count(const std::string& prefix) const
{
    int count = 0;
    // rfind from position 0 can only match at the start, so this is a prefix test; an empty prefix
    // counts every line.
    for (const std::string& line : Lines())
        count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

int CCapturedLog::CountLine(const std::string& line) const
{
    const std::vector<std::string> lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A negative start counts as 0. Passing the last result plus one finds the next occurrence; -1
// means there is none.
int CCapturedLog::FindLine(const std::string& line, int start) const
{
    const std::vector<std::string> lines = Lines();
    for (size_t index = static_cast<size_t>(std::max(start, 0)); index < lines.size(); ++index)
    {
        if (lines[index] == line)
            return static_cast<int>(index);
    }
    return -1;
}

int CCapturedLog::CountLetter(char letter) const
{
    std::lock_guard<std::mutex> lock(m_Output->m_Mutex);
    return static_cast<int>(std::count(m_Output->m_Letters.begin(), m_Output->m_Letters.end(), letter));
}

bool CCapturedLog::Matches(const std::string& pattern) const
{
    const std::regex expression(pattern);
    for (const std::string& line : Lines())
    {
        // The whole line has to match: "load" does not match "load done", but "load.*" does.
        if (std::regex_match(line, expression))
            return true;
    }
    return false;
}

SCommandOutput RunCommand(const std::string& command)
{
    SCommandOutput result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer{};
    std::string pending;
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
    {
        // A line longer than the buffer arrives in several pieces, which are joined until the
        // newline comes.
        pending += buffer.data();
        if (!pending.empty() && pending.back() == '\n')
        {
            pending.pop_back();
            result.m_Lines.push_back(pending);
            pending.clear();
        }
    }
    // Keeps a last line that did not end in a newline.
    if (!pending.empty())
        result.m_Lines.push_back(pending);
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and yields -1.
    result.m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool CCapturedLog::WaitFor(const std::string& prefix) const
{
    // Polls about once a millisecond, so the wait lasts at least ten seconds before giving up.
    for (int i = 0; i < 10000 && !Has(prefix); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return Has(prefix);
}
} // namespace Tovra::Test
