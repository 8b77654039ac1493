/*
 * Hooks an output into the logger from construction to destruction, which stores every message and
 * its letter in two parallel vectors that the queries read.
 */
#include "tests/dataformats/LogCapture.h"

#include <algorithm>

namespace Tovra::Test
{
class CLogCapture::COutput : public ILogCustomOutput
{
public:
    void Output(char letter, const char*, int32_t, const char*, int32_t, const char* message) override
    {
        // A null message is stored as an empty line, so both vectors keep equal lengths.
        m_Lines.emplace_back(message ? message : "");
        m_Letters.push_back(letter);
    }
    std::vector<std::string> m_Lines;
    std::vector<char> m_Letters;
};

CLogCapture::CLogCapture() : m_Output(std::make_shared<COutput>())
{
    GetLogger()->AddCustomOutput(m_Output);
}

CLogCapture::~CLogCapture()
{
    GetLogger()->RemoveCustomOutput(m_Output);
}

// Returns the live vector, so later logging can invalidate iterators into it.
const std::vector<std::string>& CLogCapture::Lines() const
{
    return m_Output->m_Lines;
}

size_t CLogCapture::Count(const std::string& line) const
{
    return static_cast<size_t>(std::count(m_Output->m_Lines.begin(), m_Output->m_Lines.end(), line));
}

size_t CLogCapture::CountLetter(char letter) const
{
    return static_cast<size_t>(std::count(m_Output->m_Letters.begin(), m_Output->m_Letters.end(), letter));
}
} // namespace Tovra::Test
