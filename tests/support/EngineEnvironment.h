#pragma once
// One started engine root for a whole test program: scene objects only count as initialised under one, and
// starting it for every test would cost more than the tests themselves.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace Tovra
{
class INilo;
}

namespace Tovra::Test
{
struct SEngineSetup
{
    // Writes what the file system must find in the content folder: it indexes the folder at start-up.
    std::function<void(const std::filesystem::path& content)> m_PrepareContent;
    // Runs right after the root has started, and right before it is finalised.
    std::function<void()> m_AfterStart;
    std::function<void()> m_BeforeFinalize;
    // Points the player's data folder at "userdata" beside the content, so profiles and saves stay in the
    // test's own working folder.
    bool m_ScratchUserData = false;
    // Empties the content folder before preparing it.
    bool m_FreshContent = false;
};

// Registers the environment with GoogleTest; call it from a namespace-scope initialiser of one test file.
::testing::Environment* AddEngineEnvironment(SEngineSetup setup = {});

// The root the environment started, for what only the root does (choosing the device, loading a project,
// the profile manager, the editor's listeners); null before it starts and after it is finalised. Services
// are reached through the scene services record, as the engine reaches them.
INilo* EngineRoot();
} // namespace Tovra::Test
