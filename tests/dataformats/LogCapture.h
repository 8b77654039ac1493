#pragma once
// Collects the log lines written while it lives, so tests can assert the exact texts.

#include <memory>
#include <string>
#include <vector>

#include "platform/Source/Platform/Logger.h"

namespace Tovra::Test
{
class CLogCapture
{
public:
    CLogCapture();
    ~CLogCapture();

    const std::vector<std::string>& Lines() const;
    size_t Count(const std::string& line) const;
    bool Has(const std::string& line) const { return Count(line) > 0; }
    size_t CountLetter(char letter) const;

private:
    class COutput;
    std::shared_ptr<COutput> m_Output;
};
} // namespace Tovra::Test
