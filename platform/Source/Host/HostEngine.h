#pragma once
// The host's narrow view of the engine: the root's start and finish, the few services the host calls, and
// the loaded project's frame, window and full-screen operations. The engine root answers these through its
// adapter (`CreateNiloHostEngine`); `CreateLoggingHostEngine` gives a stand-in that only logs and runs empty
// frames, for tests of the host alone.

#include "core/Source/Base/NiloMath.h"
#include "platform/Source/Host/InitParams.h"

#include <memory>
#include <string>

namespace Tovra
{
class ILowLevelInputSource;

class IHostProject
{
public:
    virtual ~IHostProject() = default;

    virtual const std::string& GetFileName() const = 0;
    virtual std::string GetName() const = 0;
    // The project's "is_ce" flag: the collector's edition has a title of its own.
    virtual bool IsCollectorsEdition() const = 0;
    virtual void LoadProject() = 0;
    virtual void LoadStartUpHierarchy() = 0;
    virtual bool IsFastForwarding() const = 0;
    virtual void UpdateProject(double seconds) = 0;
    virtual void RenderProject() = 0;
    virtual void PaintWindow() = 0;
    virtual void Close(bool immediately) = 0;
    virtual int GetWindowWidth() const = 0;
    virtual int GetWindowHeight() const = 0;
    virtual bool IsFullscreen() const = 0;
    virtual bool IsWindowedModeAvailable() const = 0;
    virtual void ShowBadScreenSizeNotice() = 0;
    virtual void RequestScreenshot() = 0;
    virtual void OnFocusChanged(bool focused) = 0;
    virtual void ShowInGameMenuDialog(bool show) = 0;
    // The renderer keeps the game's proportions with black bars (on) or stretches it over the screen (off).
    virtual void SetAspectCorrection(bool on) = 0;
    // Switches the renderer; false when it refuses.
    virtual bool ApplyRendererFullscreen(bool fullscreen) = 0;
    virtual void FinishFullscreenSwitch(bool accepted) = 0;
    virtual int GetFullscreenWidth() const = 0;
    virtual int GetFullscreenHeight() const = 0;
    // Hands a cheat text to the objects of the current location; the project refuses it unless the cheat
    // player plays.
    virtual void RunCheat(const std::string& text) { (void)text; }
};

class IHostEngine
{
public:
    virtual ~IHostEngine() = default;

    // Builds the engine root; false when it could not start.
    virtual bool Initialize(const SInitParams& params) = 0;
    virtual void Finalize() = 0;
    virtual std::string GetLastErrorReason() const = 0;
    virtual bool HasDevice() const = 0;
    virtual void SetLowLevelSource(const std::shared_ptr<ILowLevelInputSource>& source) = 0;
    virtual bool GetConfigString(const std::string& key, std::string& value) = 0;
    virtual void SetConfigString(const std::string& key, const std::string& value) = 0;
    virtual bool GetConfigBool(const std::string& key, bool& value) = 0;
    // The localised text of a key; the key itself when there is no translation.
    virtual std::string GetText(const std::string& key) = 0;
    virtual std::shared_ptr<IHostProject> LoadProject(const std::string& fileName, int mode, int flags) = 0;
    virtual bool HasFeaturePack() const = 0;
    virtual void UpdateFeaturePack() = 0;
    virtual void OnFeaturePackActivate() = 0;
    virtual void OnFeaturePackDeactivate() = 0;
    virtual void DispatchDueEvents() = 0;
    virtual void SuspendDispatchQueue() = 0;
    virtual void ResumeDispatchQueue() = 0;
    virtual void SetAnalyticsProperty(const std::string& name, const std::string& value, int flags) = 0;
    // Where the player's pointer is, in game-screen coordinates; (0, 0) without an input service.
    virtual vec2 GetPointerPosition() const { return vec2{0.0f, 0.0f}; }
    // A game-screen point in window pixels, back through the input service's positions transformer; the
    // point itself without one. A driver that scripts input places its pointer with it.
    virtual vec2 GameToWindow(const vec2& point) const { return point; }
};

std::unique_ptr<IHostEngine> CreateLoggingHostEngine();
} // namespace Tovra
