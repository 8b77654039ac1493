#pragma once
// Helpers of the engine-root tests: a log capture, a content folder with a project file, and a host that
// records what the root tells it.

#include "platform/Source/Host/IHost.h"
#include "platform/Source/Platform/Logger.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tovra::Test
{
// Collects every log message while it lives.
class CLogCapture
{
public:
    CLogCapture();
    ~CLogCapture();
    CLogCapture(const CLogCapture&) = delete;
    CLogCapture& operator=(const CLogCapture&) = delete;

    const std::vector<std::string>& Lines() const;
    bool Contains(const std::string& line) const;
    // Index of the first line equal to the text at or after start; -1 when none.
    int Find(const std::string& line, int start = 0) const;
    int CountOf(const std::string& line) const;

private:
    class COutput;
    std::shared_ptr<COutput> m_Output;
};

// A minimal project file: one project object with the fields the root reads.
std::string ProjectXml(const std::string& gameName, const std::string& companyName,
                       bool collectorsEdition = false, int projectCount = 1);
void WriteFile(const std::filesystem::path& path, const std::string& text);

class CRecordingHost final : public BaseHost<IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 1024; }
    int GetClientHeight() const override { return 768; }
    std::string GetSaveFolder() const { return SaveFolderName(); }
};

// Threads of this process right now.
int CountThreads();
} // namespace Tovra::Test
