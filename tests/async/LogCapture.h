#pragma once
// Collects the messages the logger receives while an object of this class lives, from any thread.

#include "platform/Source/Platform/Logger.h"

#include <mutex>
#include <string>

namespace Tovra::Test
{
class CLogCapture
{
public:
    CLogCapture() : m_Output(std::make_shared<COutput>())
    {
        if (const std::shared_ptr<LoggerImpl> logger = GetLogger())
            logger->AddCustomOutput(m_Output);
    }
    ~CLogCapture() { Stop(); }
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    // Ends the capture and returns every message, one a line, each after its level letter and ": ".
    std::string Take()
    {
        Stop();
        std::lock_guard<std::mutex> guard(m_Output->m_Mutex);
        return m_Output->m_Text;
    }

private:
    class COutput : public ILogCustomOutput
    {
    public:
        void Output(char letter, const char*, int32_t, const char*, int32_t, const char* message) override
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            m_Text += letter;
            m_Text += ": ";
            m_Text += message;
            m_Text += '\n';
        }
        std::mutex m_Mutex;
        std::string m_Text;
    };

    void Stop()
    {
        if (m_Stopped)
            return;
        m_Stopped = true;
        if (const std::shared_ptr<LoggerImpl> logger = GetLogger())
            logger->RemoveCustomOutput(m_Output);
    }

    std::shared_ptr<COutput> m_Output;
    bool m_Stopped = false;
};

// How often needle occurs in text.
inline size_t CountOccurrences(const std::string& text, const std::string& needle)
{
    size_t count = 0;
    for (size_t pos = text.find(needle); pos != std::string::npos;
         pos = text.find(needle, pos + needle.size()))
        ++count;
    return count;
}
} // namespace Tovra::Test
