#pragma once
// Helpers of the engine-root tests: a content folder with a project file, and a host that
// records what the root tells it.

#include "core/Source/Root/nilo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Platform/Logger.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tovra::Test
{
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

// A content folder and a settings name in a scratch folder of the test's own, the start parameters naming
// them, and the root finalised after each test.
class CRootFolderTest : public ::testing::Test
{
protected:
    explicit CRootFolderTest(const std::string& scratchName, const std::string& contentName = "content")
        : m_Folder(scratchName), m_ContentName(contentName)
    {
    }
    void SetUp() override
    {
        m_Content = std::filesystem::absolute(m_Folder.Path() / m_ContentName);
        std::filesystem::create_directories(m_Content);
        m_ConfigBase = std::filesystem::absolute(m_Folder.Path() / "settings").string();
        m_RootPaths = m_Content.string();
        m_Params.m_Host = &m_Host;
        m_Params.m_ConfigName = m_ConfigBase.c_str();
        m_Params.m_RootPaths = m_RootPaths.c_str();
    }
    void TearDown() override
    {
        if (CNilo::IsRunning())
            CNilo::Finalize();
    }

    CScratchFolder m_Folder;
    std::string m_ContentName;
    std::filesystem::path m_Content;
    std::string m_ConfigBase;
    std::string m_RootPaths;
    CRecordingHost m_Host;
    SInitParams m_Params;
};

// Threads of this process right now.
int CountThreads();
} // namespace Tovra::Test
