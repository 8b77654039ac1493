#pragma once
// The scene's services started for a whole test program without an engine root, for the programs that test
// the scene and the game objects: hierarchies' objects are live, and the scene record holds what the root
// would put there for a scene (the settings, a file system over the program's content folder, the loader,
// game.json's values, the locale, the input, the cursor, the curves, the particle effects, the atlases, the
// fonts of the content's font script, the renderer with its null back end, the audio device and the sound
// manager) while the environment answers as a root without a device (no porting rules). The game's services
// come with GameEnvironment.h. What only a root does (choosing the device, loading a project, the console's
// commands of the root, the process-wide audio device the sound commands reach) is not there: a program that
// needs it starts a root (EngineEnvironment.h).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/EngineSetup.h"

namespace Tovra
{
class IEditorModeListner;
class ILoadInfo;
} // namespace Tovra

namespace Tovra::Test
{
// The services of a layer above the scene, started after the scene's and released before the audio device
// and the scene's own; its load information (null for none) is what the environment answers with and
// what the file system reads the build's file into at its start.
class IServicesAboveScene
{
public:
    virtual ~IServicesAboveScene() = default;
    virtual std::shared_ptr<ILoadInfo> GetLoadInfo() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

// Registers the environment with GoogleTest; call it from a namespace-scope initialiser of one test file.
// The first environment of a program to start makes the services above (when given) and starts them all.
::testing::Environment* AddSceneEnvironment(SEngineSetup setup = {},
                                            std::function<std::unique_ptr<IServicesAboveScene>()> above = {});

// While it lives, the started environment hands the scene's reports for the editing tools (objects added,
// destroyed, moved, renamed, edited) to the listener, as a root's dispatcher hands them to each listener added
// to it; the one before is put back after it. Fails the test when no scene environment has started.
class CEditorModeListenerScope
{
public:
    explicit CEditorModeListenerScope(IEditorModeListner& listener);
    ~CEditorModeListenerScope();
    CEditorModeListenerScope(const CEditorModeListenerScope&) = delete;
    CEditorModeListenerScope& operator=(const CEditorModeListenerScope&) = delete;

private:
    IEditorModeListner* m_Previous = nullptr;
};
} // namespace Tovra::Test
