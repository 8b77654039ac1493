/*
 * Starts one engine root before the first test and finalises it after the last, as a GoogleTest
 * global environment. SetUp prepares the content folder before the root starts and then runs the
 * setup's hook. TearDown runs the other hook while EngineRoot still answers.
 */
#include "tests/support/EngineEnvironment.h"

#include "core/Source/Root/nilo.h"
#include "platform/Source/Host/InitParams.h"
#include "tests/support/TestHost.h"

#include <string>
#include <utility>

namespace Tovra::Test
{
namespace
{
// What CNilo::Initialize answered for the program's one root.
INilo* g_EngineRoot = nullptr;

class CEngineEnvironment final : public ::testing::Environment
{
public:
    explicit CEngineEnvironment(SEngineSetup setup) : m_Setup(std::move(setup)) {}

    void SetUp() override
    {
        const std::filesystem::path content = PrepareContentFolder(m_Setup);
        m_RootPaths = content.string();
        m_ConfigBase = std::filesystem::absolute("settings").string();
        // The params carry bare pointers, so the host and both strings are members that outlive
        // this call.
        SInitParams params;
        params.m_Host = &m_Host;
        params.m_RootPaths = m_RootPaths.c_str();
        params.m_ConfigName = m_ConfigBase.c_str();
        g_EngineRoot = CNilo::Initialize(params);
        // A failure returns from SetUp here, so the hook below never runs without a root.
        ASSERT_NE(g_EngineRoot, nullptr);
        if (m_Setup.m_AfterStart)
            m_Setup.m_AfterStart();
    }

    void TearDown() override
    {
        if (m_Setup.m_BeforeFinalize)
            m_Setup.m_BeforeFinalize();
        g_EngineRoot = nullptr;
        // GoogleTest calls TearDown even after a failed SetUp, so there may be no running root
        // here.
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
