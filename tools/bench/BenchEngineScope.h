#pragma once
// A started engine root for one benchmark run, over a content folder of its own (empty, or filled by the
// caller before the root starts). Scene objects count as live (references resolve, loads register) only
// under a started root; without one every reference lookup logs an error, and a benchmark would time the
// logging.

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <unistd.h>

#include "core/Source/Root/nilo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"

namespace Tovra::Bench
{
class CBenchEngineScope
{
public:
    // prepare gets the scope's folder (its "content" folder exists) before the root starts.
    explicit CBenchEngineScope(const char* folderName,
                               const std::function<void(const std::filesystem::path&)>& prepare = {})
    {
        // The process's number in the name: benchmark runs of several people at once on one machine share
        // the temporary folder, and one run clearing its folder must not pull the files from under another
        // (saves failed and the runs crashed).
        m_Folder = std::filesystem::temp_directory_path() /
                   (std::string(folderName) + "_" + std::to_string(::getpid()));
        // What a run that was killed left behind must not become this run's content.
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
        std::filesystem::create_directories(m_Folder / "content");
        if (prepare)
            prepare(m_Folder);
        m_RootPaths = (m_Folder / "content").string();
        m_ConfigBase = (m_Folder / "settings").string();
        SInitParams params;
        params.m_Host = &m_Host;
        params.m_RootPaths = m_RootPaths.c_str();
        params.m_ConfigName = m_ConfigBase.c_str();
        m_Root = CNilo::Initialize(params);
        m_Started = m_Root != nullptr;
    }
    ~CBenchEngineScope()
    {
        if (CNilo::IsRunning())
            CNilo::Finalize();
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    CBenchEngineScope(const CBenchEngineScope&) = delete;
    CBenchEngineScope& operator=(const CBenchEngineScope&) = delete;

    bool IsStarted() const { return m_Started; }
    // The root the scope started; null when it did not start.
    INilo* Root() const { return m_Root; }
    const std::filesystem::path& GetFolder() const { return m_Folder; }

private:
    class CHost final : public BaseHost<IHost>
    {
    public:
        void* GetWindowHandle() const override { return nullptr; }
        int GetClientWidth() const override { return 1024; }
        int GetClientHeight() const override { return 768; }
    };

    CHost m_Host;
    std::filesystem::path m_Folder;
    std::string m_RootPaths;
    std::string m_ConfigBase;
    bool m_Started = false;
    INilo* m_Root = nullptr;
};
} // namespace Tovra::Bench
