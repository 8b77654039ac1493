#pragma once
// The scene's services started for a whole test program without an engine root, for the programs that test
// the scene and the game objects: hierarchies' objects are live, and the scene record holds what the root
// would put there for a scene (the settings, a file system over the program's content folder, the loader,
// game.json's values, the locale, the input, the cursor, the curves, the particle effects, the atlases, the
// fonts of the content's font script, the renderer with its null back end, the audio device and the sound
// manager) while the environment answers as a root without a device (no porting rules). The game's services,
// the device and its porting rules come with GameEnvironment.h. What only a root does (loading a project, the
// root's console commands, the process-wide audio device the sound commands reach, the editor-mode dispatcher
// with its listeners) is not there: a program that needs it starts a root (EngineEnvironment.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "tests/support/EngineSetup.h"

namespace Tovra
{
class IEditorModeListner;
class ILoadInfo;
} // namespace Tovra

namespace Tovra::Test
{
// The services of a layer above the scene, started after the scene's and released before the audio device
// and the scene's own, and what that layer answers of the device the game runs as. The answers here are those
// of a root without a device; the load information (null for none) is what the environment answers with and
// what the file system reads the build's file into at its start.
class IServicesAboveScene
{
public:
    virtual ~IServicesAboveScene() = default;
    virtual std::shared_ptr<ILoadInfo> GetLoadInfo() { return nullptr; }
    virtual int32_t GetPlatform() { return -1; }
    virtual std::string GetDeviceName() { return {}; }
    virtual const char* GetDeviceValue(const char* /*key*/) { return nullptr; }
    // Whether the game runs as the named device (no device: the empty name), and the devices of a platform.
    virtual bool IsCurrentDevice(const std::string& name) { return name.empty(); }
    virtual std::vector<std::string> GetDeviceNames(int32_t /*platform*/) { return {}; }
    virtual bool IsSceneZoomEnabled() { return true; }
    virtual vec2 GetDragOffset() { return vec2{0.0f, 0.0f}; }
    virtual int32_t FindResourceGroup(const std::vector<std::string>& /*candidates*/) { return -1; }
    virtual void Start() {}
    virtual void Stop() {}
};

// Registers the environment with GoogleTest; call it from a namespace-scope initialiser of one test file.
// The first environment of a program to start makes the services above (when given) and starts them all.
::testing::Environment* AddSceneEnvironment(SEngineSetup setup = {},
                                            std::function<std::unique_ptr<IServicesAboveScene>()> above = {});

// While it lives, the started environment hands the scene's reports for the editing tools (objects added,
// destroyed, moved, renamed, edited) to the listener, as a root's dispatcher hands them to each listener
// added to it; the one before is put back after it. Fails the test when no scene environment has started.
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
