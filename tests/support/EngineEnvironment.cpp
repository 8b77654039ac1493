#include "tests/support/EngineEnvironment.h"

#include "core/Source/Root/nilo.h"
#include "platform/Source/Host/IHost.h"
#include "platform/Source/Host/InitParams.h"

#include <cstdlib>
#include <string>
#include <utility>

namespace Tovra::Test
{
namespace
{
// What CNilo::Initialize answered for the program's one root.
INilo* g_EngineRoot = nullptr;

class CTestHost final : public BaseHost<IHost>
{
public:
    void* GetWindowHandle() const override { return nullptr; }
    int GetClientWidth() const override { return 1024; }
    int GetClientHeight() const override { return 768; }
};

class CEngineEnvironment final : public ::testing::Environment
{
public:
    explicit CEngineEnvironment(SEngineSetup setup) : m_Setup(std::move(setup)) {}

    void SetUp() override
    {
        const std::filesystem::path content = std::filesystem::absolute("content");
        if (m_Setup.m_FreshContent)
            std::filesystem::remove_all(content);
        std::filesystem::create_directories(content);
        if (m_Setup.m_PrepareContent)
            m_Setup.m_PrepareContent(content);
        if (m_Setup.m_ScratchUserData)
            setenv("XDG_DATA_HOME", std::filesystem::absolute("userdata").c_str(), 1);
        m_RootPaths = content.string();
        m_ConfigBase = std::filesystem::absolute("settings").string();
        SInitParams params;
        params.m_Host = &m_Host;
        params.m_RootPaths = m_RootPaths.c_str();
        params.m_ConfigName = m_ConfigBase.c_str();
        g_EngineRoot = CNilo::Initialize(params);
        ASSERT_NE(g_EngineRoot, nullptr);
        if (m_Setup.m_AfterStart)
            m_Setup.m_AfterStart();
    }

    void TearDown() override
    {
        if (m_Setup.m_BeforeFinalize)
            m_Setup.m_BeforeFinalize();
        g_EngineRoot = nullptr;
        if (CNilo::IsRunning())
            CNilo::Finalize();
    }

private:
    SEngineSetup m_Setup;
    CTestHost m_Host;
    std::string m_RootPaths;
    std::string m_ConfigBase;
};
} // namespace

::testing::Environment* AddEngineEnvironment(SEngineSetup setup)
{
    return ::testing::AddGlobalTestEnvironment(new CEngineEnvironment(std::move(setup)));
}

INilo* EngineRoot()
{
    return g_EngineRoot;
}
} // namespace Tovra::Test
