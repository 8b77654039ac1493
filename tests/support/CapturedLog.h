#pragma once
// Collects the engine's log messages while it lives; lines are matched by their beginning, since most
// messages end in values a test does not care about, or whole where a test asserts the exact text.

#include <memory>
#include <string>
#include <vector>

namespace Tovra::Test
{
class CCapturedLog
{
public:
    CCapturedLog();
    ~CCapturedLog();
    CCapturedLog(const CCapturedLog&) = delete;
    CCapturedLog& operator=(const CCapturedLog&) = delete;

    std::vector<std::string> Lines() const;
    int Count(const std::string& prefix) const;
    bool Has(const std::string& prefix) const { return Count(prefix) > 0; }
    // Lines equal to the text, and the index of the first at or after start (-1 when none).
    int CountLine(const std::string& line) const;
    bool HasLine(const std::string& line) const { return CountLine(line) > 0; }
    int FindLine(const std::string& line, int start = 0) const;
    // Lines logged at the level of the letter ('e' error, 'w' warning, ...).
    int CountLetter(char letter) const;
    // Whether a whole line matches the regular expression.
    bool Matches(const std::string& pattern) const;
    // Waits up to ten seconds for a line from another thread.
    bool WaitFor(const std::string& prefix) const;

private:
    struct COutput;
    std::shared_ptr<COutput> m_Output;
};

// What a shell command printed, line by line without the line ends, and its exit code (-1 when it did not
// exit normally). Tests of the headless driver read its log this way.
struct SCommandOutput
{
    int m_ExitCode = -1;
    std::vector<std::string> m_Lines;
};
SCommandOutput RunCommand(const std::string& command);
} // namespace Tovra::Test
