#pragma once
// The scene's services (SceneEnvironment.h) and the game's above them, started for a whole test program
// without an engine root: the porting rules with the device a root starts as (the default one), the load
// information (read from the content's "loadinfo.nilobin" as the file system starts, as under a root), the
// event reporter, the music manager and the players' profiles.

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/EngineSetup.h"

namespace Tovra
{
class IDeviceTypeInfo;
}

namespace Tovra::Test
{
// Registers the environment with GoogleTest; call it from a namespace-scope initialiser of one test file.
::testing::Environment* AddGameEnvironment(SEngineSetup setup = {});

// While it lives, the started game services answer with the device (null: none), as a root does after
// SetDevice; the one before is put back after it. Fails the test when no game environment has started.
class CDeviceScope
{
public:
    explicit CDeviceScope(std::shared_ptr<IDeviceTypeInfo> device);
    ~CDeviceScope();
    CDeviceScope(const CDeviceScope&) = delete;
    CDeviceScope& operator=(const CDeviceScope&) = delete;

private:
    std::shared_ptr<IDeviceTypeInfo> m_Previous;
};
} // namespace Tovra::Test
