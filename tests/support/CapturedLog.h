#pragma once
// Collects the engine's log messages while it lives; lines are matched by their beginning, since most
// messages end in values a test does not care about.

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
    // Whether a whole line matches the regular expression.
    bool Matches(const std::string& pattern) const;
    // Waits up to ten seconds for a line from another thread.
    bool WaitFor(const std::string& prefix) const;

private:
    struct COutput;
    std::shared_ptr<COutput> m_Output;
};
} // namespace Tovra::Test
