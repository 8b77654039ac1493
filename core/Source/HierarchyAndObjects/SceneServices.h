#pragma once
// The one way scene and game code reach a process-wide service: a record of interfaces the engine root
// fills as it creates each service and empties as it releases it, so an entry is empty before start-up,
// after shutdown and for a service the root did not start. A test installs its own service by setting the
// entry (and puts the old one back). What only the root can answer at the time of the question (the device,
// the porting rules, the load information) it answers through the environment, null while no root runs.
//
// An entry is read as a copy of a shared pointer: take it once per call, not once per object.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/ServiceScope.h"

namespace Tovra
{
class CCurveManager;
class CEffectManager;
class CProfileManager;
class IConfig;
class ICursor;
class IEditorModeListner;
class IEventReporter;
class IFeaturePack;
class IFileSystem;
class IGfx2DRenderer;
class IGfxRenderer;
class IHierarchyCursor;
class IHierarchyInput;
class IHierarchyProject;
class IHost;
class IIOManager;
class IInput;
class IJSONManager;
class IMusicManager;
class ILoadInfo;
class ILocaleSystem;
class INiloAtlasManager;

class ISceneGestureQuestions;
class IDeviceTypeInfo;

// The bit of the engine's debug-flag word that is its debug mode: the init record's debug switch
// (INilo::IsDebugMode), which the host leaves off. Debug drawing of game objects asks for it.
constexpr uint32_t kDebugModeFlag = 0x100;

class ISceneEnvironment
{
public:
    virtual ~ISceneEnvironment() = default;
    // The name of the device the game runs as; empty before one is chosen.
    virtual std::string GetDeviceName() { return {}; }
    // Whether the game runs as the device of that name (an empty name: no device is chosen); nothing is
    // copied, so a scene may ask every frame whether what it read of the device still holds.
    virtual bool IsCurrentDevice(const std::string& name) { return name.empty(); }
    // The device's platform code; -1 without a device.
    virtual int32_t GetPlatform() = 0;
    // The screen's dots per inch: a forced device's, else what the display reports; 96 when neither says.
    virtual float GetScreenDPI() = 0;
    // The names of the devices the porting rules list for a platform code, in their order; none without
    // rules.
    virtual std::vector<std::string> GetDeviceNames(int32_t /*platform*/) { return {}; }
    // What the porting rules say of scenes: whether the player may zoom and drag them (true without rules)
    // and how far from the finger a dragged object is held (none without rules).
    virtual bool IsSceneZoomEnabled() { return true; }
    virtual vec2 GetDragOffset() { return vec2{0.0f, 0.0f}; }
    // A setting of the current device by exact key; null without a device or when it has no such key. The
    // text lives as long as the device.
    virtual const char* GetDeviceValue(const char* /*key*/) { return nullptr; }
    // The porting rules' device configuration of that name; null without rules or such a device.
    virtual std::shared_ptr<IDeviceTypeInfo> FindDeviceByName(const std::string& /*name*/) { return nullptr; }
    // The build's load information; with readyOnly, null until it has been read.
    virtual std::shared_ptr<ILoadInfo> GetLoadInfo(bool readyOnly) = 0;
    // Where structural changes of objects are reported for the editing tools.
    virtual IEditorModeListner* GetEditorModeDispatcher() = 0;
    // The window gained or lost the player's attention.
    virtual void SetApplicationActive(bool active) = 0;
    // Runs the function when the root shuts down, before it releases its services; the root forgets its
    // functions once they ran.
    virtual void RegisterShutdownCallback(void (*callback)()) = 0;
    // The root's object-creation flag (false and ignored without a root): editor code holds it true while
    // it builds objects of its own.
    virtual void SetCreationFlag(bool /*on*/) {}
    virtual bool GetCreationFlag() { return false; }
    // Whether every bit of the mask is set in the engine's debug-flag word.
    virtual bool IsDebugFlagSet(uint32_t /*mask*/) { return false; }
    // Adds a line to the renderer's debug text overlay; nothing without a renderer.
    virtual void DrawDebugText(const std::string& /*text*/, const color& /*value*/, float /*scale*/) {}
    // The file the build's movie overrides put in place of a texture or movie name; false when none applies.
    virtual bool ResolveMovieFile(const std::string& /*name*/, std::string& /*result*/, int32_t /*mode*/)
    {
        return false;
    }
    // Appends the data files behind a resource name (an effect's textures, an animated image's frames);
    // false when the name is not recognised or does not resolve.
    virtual bool ResolveResourceFile(const std::string& /*name*/, std::vector<std::string>& /*files*/)
    {
        return false;
    }
};

struct SSceneServices
{
    IHost* m_Host = nullptr;
    std::shared_ptr<IConfig> m_Config;
    std::shared_ptr<IFileSystem> m_FileSystem;
    std::shared_ptr<ILocaleSystem> m_LocaleSystem;
    std::shared_ptr<IJSONManager> m_JSONManager;
    std::shared_ptr<IIOManager> m_IOManager;
    std::shared_ptr<IGfxRenderer> m_Renderer;
    std::shared_ptr<INiloAtlasManager> m_AtlasManager;
    // The audio device and the sound manager are entries of the sound record (Audio/SoundServices.h) alone,
    // so the scene, the game and the "sound" commands reach the same ones.
    // The game's background music (a game-layer service: the scene layer only carries it). The root's
    // manager is a CMusicManager (CMusicManager::GetInstance); a test may set another.
    std::shared_ptr<IMusicManager> m_MusicManager;
    // The players' profiles (a game-layer service: the scene layer only carries it, as it carries the
    // feature pack; nothing in the scene can call it without including the game).
    std::shared_ptr<CProfileManager> m_ProfileManager;
    // The particle effects by name.
    std::shared_ptr<CEffectManager> m_EffectManager;
    std::shared_ptr<IInput> m_Input;
    std::shared_ptr<ICursor> m_Cursor;
    std::shared_ptr<CCurveManager> m_CurveManager;
    // Where the player's actions are reported (the game layer's reporter).
    std::shared_ptr<IEventReporter> m_EventReporter;
    // The optional online services (a game-layer service: the scene layer only carries it); empty without.
    std::shared_ptr<IFeaturePack> m_FeaturePack;
    // The project the game runs, set by the project as it is initialised; not held: whoever loaded the
    // project keeps it.
    std::weak_ptr<IHierarchyProject> m_Project;
    ISceneEnvironment* m_Environment = nullptr;
    // The root's regular expressions (true when the pattern matches somewhere in the text); empty without
    // a root, and then nothing matches.
    std::function<bool(const std::string& pattern, const std::string& text)> m_RegexMatch;
    // What the game's subsystems over a scene answer its gestures; null: every answer is no.
    ISceneGestureQuestions* m_GestureQuestions = nullptr;
    // What the scene objects use in place of the renderer, the input and the cursor above: a headless driver
    // or a test that runs only these narrower forms installs them here. The root never fills or empties
    // them, so one installed outlives a root; empty, the scene reaches the services above while a root runs.
    std::shared_ptr<IGfx2DRenderer> m_Gfx2DRenderer;
    std::shared_ptr<IHierarchyInput> m_HierarchyInput;
    std::shared_ptr<IHierarchyCursor> m_HierarchyCursor;
};

SSceneServices& SceneServices();

// The renderer the scene objects draw through: the record's 2-D renderer, else its renderer while a root
// runs; empty otherwise.
std::shared_ptr<IGfx2DRenderer> GetGfx2DRenderer();
// The same renderer without a reference taken (for the frame's walks, which ask once an object); valid while
// the service stays installed.
IGfx2DRenderer* GetGfx2DRendererPtr();

// Puts a service in an entry of the record for the scope's life and the previous one back after it.
template <typename TEntry>
using CSceneServiceScope = CServiceScope<TEntry>;
} // namespace Tovra
