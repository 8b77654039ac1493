#pragma once
// Log capture for the reflection tests, and the start-up registration every test relies on.

#include <memory>
#include <string>
#include <vector>

#include "platform/Source/Platform/Logger.h"

namespace Tovra::RttiTest
{
// Collects every message logged while it lives.
class CLogCapture
{
public:
    CLogCapture();
    ~CLogCapture();
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    const std::vector<std::string>& Lines() const;
    bool Contains(const std::string& line) const;
    // Position of the first line equal to the text; -1 when absent.
    int IndexOf(const std::string& line) const;

private:
    class COutput;
    std::shared_ptr<COutput> m_Output;
};

// What the start-up registration logged (it runs once, before the first test).
const std::vector<std::string>& StartupLog();
bool StartupResult();
} // namespace Tovra::RttiTest
