#pragma once
// The scene's services (SceneEnvironment.h) and the game's above them, started for a whole test program
// without an engine root: the load information (read from the content's "loadinfo.nilobin" as the file system
// starts, as under a root), the event reporter, the music manager and the players' profiles.

#include <gtest/gtest.h>

#include "tests/support/EngineSetup.h"

namespace Tovra::Test
{
// Registers the environment with GoogleTest; call it from a namespace-scope initialiser of one test file.
::testing::Environment* AddGameEnvironment(SEngineSetup setup = {});
} // namespace Tovra::Test
