/*
 * Lets a test feed settings and fixed answers to the file system, then check what was logged and
 * what bytes ended up on disk. A test fills the public fields and the settings store of the
 * environment, and the overridden queries read them back at call time, so a change takes effect on
 * the next query. The log recorder registers a sink with the global logger for its own lifetime,
 * so it must exist before the code under test runs. Messages arrive through that sink under a
 * mutex, and the queries work on copies of what it holds.
 */
#pragma once
// Shared pieces of the file-system tests: an engine-root stand-in, a log recorder and small file helpers.

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Source/Config/CConfig.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Platform/Logger.h"

namespace Tovra::Test
{
// Stands in for the engine root: a settings store the test fills, and the answers the file system asks for.
class CTestEnvironment : public IFileSystemEnvironment
{
public:
    CTestEnvironment() : m_Config("/nonexistent/tovra-filesystem-test") {}

    IConfig* GetConfig() override { return &m_Config; }
    bool IsEditorMode() override { return editorMode; }
    int32_t GetPlatform() override { return platform; }
    std::string GetDeviceName() override { return deviceName; }
    void SetLastErrorReason(const std::string& reason) override { lastErrorReason = reason; }
    bool IsResourceKnown(const std::string& name) override
    {
        // The set counts only once a test turns knowEverything off: with it off and the set
        // holding "a", "a" is known and "b" is not.
        return knowEverything || knownResources.count(name) > 0;
    }
    bool IsImageInAtlas(const std::string& name) override { return atlasImages.count(name) > 0; }

    void Set(const std::string& name, const std::string& value) { m_Config.SetString(name, value); }

    bool editorMode = false;
    int32_t platform = 8;
    std::string deviceName = "windows";
    // Holds just the latest reason, as each report overwrites the one before.
    std::string lastErrorReason;
    bool knowEverything = true;
    std::set<std::string> knownResources;
    std::set<std::string> atlasImages;

private:
    CConfig m_Config;
};

struct SLogLine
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
    // Removal passes the same shared pointer that was added, so the logger can match the sink.
    ~CLogRecorder() { GetLogger()->RemoveCustomOutput(m_Output); }

    std::vector<SLogLine> Lines() const
    {
        // Returns a copy made under the lock, so callers can loop over it while other threads go
        // on logging.
        std::lock_guard<std::mutex> lock(m_Output->mutex);
        return m_Output->lines;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const SLogLine& line : Lines())
            messages.push_back(line.message);
        return messages;
    }
    // Compares whole messages, so "open" does not count "open failed"; HasContaining matches
    // parts.
    size_t Count(const std::string& message) const
    {
        size_t count = 0;
        for (const SLogLine& line : Lines())
            count += line.message == message ? 1 : 0;
        return count;
    }
    bool Has(const std::string& message) const { return Count(message) > 0; }
    bool HasContaining(const std::string& part) const
    {
        for (const SLogLine& line : Lines())
        {
            if (line.message.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    // Index of the first line with exactly this message, or -1.
    int IndexOf(const std::string& message) const
    {
        // One snapshot serves the whole search. Lines are only appended until Clear, so indexes
        // from separate calls can be compared to check message order.
        const std::vector<SLogLine> lines = Lines();
        for (size_t i = 0; i < lines.size(); ++i)
        {
            if (lines[i].message == message)
                return static_cast<int>(i);
        }
        return -1;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Output->mutex);
        m_Output->lines.clear();
    }

private:
    struct COutput : ILogCustomOutput
    {
        void Output(char letter, const char*, int32_t, const char*, int32_t verbosity,
                    const char* message) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A null message is stored as empty text, because building a std::string from null is
            // undefined.
            lines.push_back({letter, verbosity, message ? message : ""});
        }
        mutable std::mutex mutex;
        std::vector<SLogLine> lines;
    };
    std::shared_ptr<COutput> m_Output;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::filesystem::create_directories(path.parent_path());
    // Opening this way replaces existing content, and binary mode keeps "\n" as one byte on
    // Windows.
    std::ofstream out(path, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened gives an empty string, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything the reader's stream holds from its current position.
inline std::string ReadAll(const std::shared_ptr<IStreamReader>& reader)
{
    std::string text;
    // A null reader also yields empty text, so check the pointer separately where the difference
    // matters.
    if (reader)
        reader->ReadToEnd(text);
    return text;
}
} // namespace Tovra::Test
