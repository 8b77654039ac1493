/*
 * SetUp remembers the working directory, enters a scratch folder named after the suite and the
 * test, and drops the current logger. A test then calls MakeLogger, so relative paths such as out
 * land in that folder, and reads the results back with ReadFile and FilesIn. TearDown drops the
 * logger before it leaves the folder.
 */
#pragma once
// Runs each logger test in a folder of its own with a fresh logger built from a chosen TV_LOG_CONFIG.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Source/Platform/Logger.h"
#include "tests/support/TestSupport.h"

namespace Tovra::Test
{
class CLoggerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousFolder = std::filesystem::current_path();
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        m_Folder.emplace(std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::current_path(m_Folder->Path());
        Internal::ResetLogger();
    }

    void TearDown() override
    {
        Internal::ResetLogger();
        unsetenv("TV_LOG_CONFIG");
        std::filesystem::current_path(m_PreviousFolder);
        m_Folder.reset();
    }

    // A fresh logger that reads the given TV_LOG_CONFIG (none when null).
    std::shared_ptr<LoggerImpl> MakeLogger(const char* config, bool withOutFolder)
    {
        if (config)
            setenv("TV_LOG_CONFIG", config, 1);
        else
            unsetenv("TV_LOG_CONFIG");
        // An existing out folder is left as it is, so one test may call MakeLogger repeatedly.
        if (withOutFolder)
            std::filesystem::create_directory("out");
        // Reset comes after the environment and folder are ready, so GetLogger builds from them
        // instead of returning an earlier logger.
        Internal::ResetLogger();
        return GetLogger();
    }

    static std::string ReadFile(const std::filesystem::path& path)
    {
        // A file that cannot be opened reads as an empty string.
        std::ifstream stream(path, std::ios::binary);
        std::stringstream content;
        content << stream.rdbuf();
        return content.str();
    }

    static std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
    {
        std::vector<std::filesystem::path> files;
        // directory_iterator throws on a missing folder; here that counts as no files.
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                files.push_back(entry.path());
        return files;
    }

private:
    std::filesystem::path m_PreviousFolder;
    std::optional<CScratchFolder> m_Folder;
};
} // namespace Tovra::Test
