#pragma once
// The scene's services started for a whole test program without an engine root, for the programs that test
// the scene and the game objects: hierarchies' objects are live, and the scene record holds what the root
// would put there for a scene (the settings, a file system over the program's content folder, the loader,
// game.json's values, the locale, the input, the cursor, the curves, the particle effects, the atlases and the
// renderer with its null back end, the fonts of the content's font script) while the environment answers as a
// root without a device (no porting rules, no load information). What only a root does (choosing the device,
// loading a project, the sound and the players' profiles) is not there: a program that needs it starts a root
// (EngineEnvironment.h).

#include <gtest/gtest.h>

#include "tests/support/EngineSetup.h"

namespace Tovra::Test
{
// Registers the environment with GoogleTest; call it from a namespace-scope initialiser of one test file.
::testing::Environment* AddSceneEnvironment(SEngineSetup setup = {});
} // namespace Tovra::Test
