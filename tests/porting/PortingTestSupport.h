/*
 * Lets a porting test look at what was logged and run the file system over a folder of its own.
 * The recorder adds an output to the global logger when built and removes it when destroyed, so
 * its queries cover the messages in between. They work on a copy of the lines taken under the
 * output's lock. The environment serves the file system from a config it fills itself, and the two
 * helpers write and read whole files.
 */
#pragma once
// Shared pieces of the porting tests: a log recorder, a file-system environment over a scratch folder and
// small file helpers.

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "platform/Source/Platform/Logger.h"

namespace Tovra::Test
{
struct SLoggedLine
{
    char letter;
    int32_t verbosity;
    std::string message;
};

// Records every log message while it lives.
class CLogRecorder
{
public:
    CLogRecorder() : m_Output(std::make_shared<COutput>()) { GetLogger()->AddCustomOutput(m_Output); }
    ~CLogRecorder() { GetLogger()->RemoveCustomOutput(m_Output); }

    // Returns a copy, so callers walk the lines without holding the lock and a message logged
    // meanwhile can't disturb them.
    std::vector<SLoggedLine> Lines() const
    {
        std::lock_guard<std::mutex> lock(m_Output->mutex);
        return m_Output->lines;
    }
    // The whole message has to be equal; a part of it does not count.
    size_t Count(const std::string& message) const
    {
        size_t count = 0;
        for (const SLoggedLine& line : Lines())
            count += line.message == message ? 1 : 0;
        return count;
    }
    bool Has(const std::string& message) const { return Count(message) > 0; }
    // The letter ("ewmta" by level) of the first line with this message, or 0.
    char LetterOf(const std::string& message) const
    {
        for (const SLoggedLine& line : Lines())
        {
            if (line.message == message)
                return line.letter;
        }
        return 0;
    }
    size_t ErrorCount() const
    {
        size_t count = 0;
        for (const SLoggedLine& line : Lines())
            count += line.letter == 'e' ? 1 : 0;
        return count;
    }

private:
    struct COutput : ILogCustomOutput
    {
        void Output(char letter, const char*, int32_t, const char*, int32_t verbosity,
                    const char* message) override
        {
            // Messages may come from several threads, so the list is changed under the lock that
            // Lines() takes.
            std::lock_guard<std::mutex> lock(mutex);
            // A null message is kept as an empty one, since a std::string can't be built from
            // null.
            lines.push_back({letter, verbosity, message ? message : ""});
        }
        mutable std::mutex mutex;
        std::vector<SLoggedLine> lines;
    };
    std::shared_ptr<COutput> m_Output;
};

// Stands in for the engine root towards the file system: loose files only, regular expressions through
// std::regex.
class CFileSystemTestEnvironment : public IFileSystemEnvironment
{
public:
    explicit CFileSystemTestEnvironment(const std::string& rootPaths)
        : m_Config("/nonexistent/tovra-porting-test")
    {
        m_Config.SetString("FileSystem.RootPaths", rootPaths);
        m_Config.SetString("FileSystem.NoPacks", "1");
    }
    IConfig* GetConfig() override { return &m_Config; }
    bool RegexMatch(const std::string& pattern, const std::string& text) override
    {
        // The pattern has to cover the whole text, with case ignored. A malformed pattern throws
        // std::regex_error.
        return std::regex_match(text, std::regex(pattern, std::regex::icase));
    }
    bool IsResourceKnown(const std::string&) override { return true; }

private:
    CConfig m_Config;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps line ends as given; an existing file is replaced.
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    // A file that can't be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace Tovra::Test
