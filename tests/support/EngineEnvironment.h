#pragma once
// One started engine root for a whole test program that tests the root or the whole game (a scene or game
// program starts the services of its own layer instead: SceneEnvironment.h); starting it for every test would
// cost more than the tests themselves.

#include <gtest/gtest.h>

#include "tests/support/EngineSetup.h"

namespace Tovra
{
class INilo;
}

namespace Tovra::Test
{
// Registers the environment with GoogleTest; call it from a namespace-scope initialiser of one test file.
::testing::Environment* AddEngineEnvironment(SEngineSetup setup = {});

// The root the environment started, for what only the root does (choosing the device, loading a project,
// the profile manager, the editor's listeners); null before it starts and after it is finalised. Services
// are reached through the scene services record, as the engine reaches them.
INilo* EngineRoot();
} // namespace Tovra::Test
