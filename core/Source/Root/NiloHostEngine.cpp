/*
 * Answers the host's calls by forwarding them to the engine root and to the project it loads.
 * Control starts at CreateNiloHostEngine, whose options Initialize lays over the host's init
 * record before it starts the root; LoadProject then wraps the root's project for the host. The
 * root's services are fetched anew in each call and checked, so a call made before Initialize,
 * after Finalize or without that service gives a neutral answer or does nothing. The dispatch
 * queue and analytics calls go to free functions and do not ask for the root.
 */
#include "core/Source/Root/NiloHostEngine.h"

#include "core/Source/Config/IConfig.h"
#include "core/Source/JSON/IJSONManager.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/FeaturePack/Analytics.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Root/IObjectLibrary.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/Threads/DispatchQueue.h"

#include <chrono>
#include <thread>

namespace Tovra
{
namespace
{
// Forwards to a project that must not be null: no method here tests the pointer, and
// CNiloHostEngine::LoadProject creates a wrapper only for a project it got. The wrapper shares
// ownership, so the project lives at least as long as the host keeps it.
class CNiloHostProject final : public IHostProject
{
public:
    CNiloHostProject(std::shared_ptr<CProject> project, bool paceFrames)
        : m_Project(std::move(project)), m_PaceFrames(paceFrames)
    {
    }

    const std::string& GetFileName() const override { return m_Project->GetFileName(); }
    // The qualified call takes CHierarchyObject's own GetName, whatever a class derived from it
    // may put in its place.
    std::string GetName() const override { return m_Project->CHierarchyObject::GetName(); }
    bool IsCollectorsEdition() const override { return m_Project->IsCollectorsEdition(); }
    void LoadProject() override { m_Project->LoadProject(); }
    void LoadStartUpHierarchy() override { m_Project->LoadStartUpHierarchy(); }
    bool IsFastForwarding() const override { return m_Project->IsFastForwarding(); }
    void UpdateProject(double seconds) override { m_Project->UpdateProject(seconds); }
    void RenderProject() override
    {
        m_Project->RenderProject();
        // The wait comes after the frame is drawn, so it takes up only the time that updating and
        // drawing have left over.
        if (m_PaceFrames)
            PaceFrame();
    }
    void PaintWindow() override { m_Project->PaintWindow(); }
    void Close(bool immediately) override { m_Project->Close(immediately); }
    int GetWindowWidth() const override { return m_Project->GetWindowSize().m_Width; }
    int GetWindowHeight() const override { return m_Project->GetWindowSize().m_Height; }
    bool IsFullscreen() const override { return m_Project->IsFullscreenNow(); }
    // A screen whose work area cannot hold the window leaves full screen as the only mode.
    bool IsWindowedModeAvailable() const override { return m_Project->DoesWindowFitWorkArea(); }
    void ShowBadScreenSizeNotice() override { m_Project->ShowBadScreenSizeDialog(); }
    void RunCheat(const std::string& text) override { m_Project->RunCheat(text); }
    void RequestScreenshot() override { m_Project->RequestScreenshot(); }
    void OnFocusChanged(bool focused) override { m_Project->SetHostActive(focused); }
    // The host asks with true when the window loses the focus: the menu comes up at once, without a fade,
    // so that it is what a player coming back sees first.
    void ShowInGameMenuDialog(bool noFade) override { m_Project->ShowInGameMenuDialog(noFade); }
    void SetAspectCorrection(bool on) override { m_Project->SetAspectCorrection(on); }
    // The project asks the renderer, which changes the window, and keeps the flag; the switch is accepted
    // when the screen is now as asked.
    bool ApplyRendererFullscreen(bool fullscreen) override
    {
        // ToggleFullscreen only flips the state, so it may be called only when the present state
        // differs from the one asked for; otherwise a request for full screen would leave it.
        if (m_Project->IsFullscreenNow() != fullscreen)
            m_Project->ToggleFullscreen();
        // The state is read again and not assumed, so a switch that did not take place is reported
        // as false.
        return m_Project->IsFullscreenNow() == fullscreen;
    }
    // Nothing is left to do here, as the project makes the whole switch in
    // ApplyRendererFullscreen.
    void FinishFullscreenSwitch(bool) override {}
    int GetFullscreenWidth() const override { return m_Project->GetFrontSize().m_Width; }
    int GetFullscreenHeight() const override { return m_Project->GetFrontSize().m_Height; }

private:
    // Stands in for a present that waits for the display, which the null renderer has not: without it an
    // active window would turn frames as fast as the processor allows.
    void PaceFrame()
    {
        // 16667 microseconds a frame is about 60 frames a second. A frame that comes 5000 after
        // the last one sleeps for the remaining 11667; one that comes 20000 after does not sleep.
        const auto frame = std::chrono::microseconds(16667);
        const auto now = std::chrono::steady_clock::now();
        // A count of zero means that no frame has been timed yet, so the first one passes without
        // a wait.
        if (m_LastFrame.time_since_epoch().count() != 0 && now - m_LastFrame < frame)
            std::this_thread::sleep_for(frame - (now - m_LastFrame));
        // The clock is read again after the sleep, so the next frame is measured from the end of
        // this wait. A late frame is not made up for by shorter ones after it.
        m_LastFrame = std::chrono::steady_clock::now();
    }

    std::shared_ptr<CProject> m_Project;
    bool m_PaceFrames;
    std::chrono::steady_clock::time_point m_LastFrame;
};

class CNiloHostEngine final : public IHostEngine
{
public:
    explicit CNiloHostEngine(SNiloHostEngineOptions options) : m_Options(std::move(options)) {}
    // Stops the root if the host has not done so; after an explicit Finalize this does nothing.
    ~CNiloHostEngine() override { Finalize(); }

    bool Initialize(const SInitParams& hostParams) override
    {
        // Works on a copy, because the host's record is const and the options are laid over it.
        SInitParams params = hostParams;
        // The default libraries are used only when the host lists none; a host's own list is taken
        // whole and not added to.
        if (params.m_ObjectsLibraryFactories.empty())
            params.m_ObjectsLibraryFactories = {&CreateMinigamesLibrary, &CreateFeaturePackLibrary,
                                                &CreateGameObjectsLibrary};
        // An empty option leaves the host's value in place. The pointers set here and below lead
        // into m_Options, which lives as long as this object, and not to strings that end with
        // this call.
        if (!m_Options.m_RootPaths.empty())
            params.m_RootPaths = m_Options.m_RootPaths.c_str();
        if (!m_Options.m_ConfigName.empty())
            params.m_ConfigName = m_Options.m_ConfigName.c_str();
        if (!m_Options.m_GameJsonPath.empty())
            params.m_GameJsonPath = m_Options.m_GameJsonPath.c_str();
        // Appended behind the pairs the host's record already holds, which stay in the list.
        for (const std::pair<std::string, std::string>& option : m_Options.m_Options)
            params.m_Options.emplace_back(option.first.c_str(), option.second.c_str());
        m_Root = CNilo::Initialize(params);
        return m_Root != nullptr;
    }
    void Finalize() override
    {
        if (!m_Root)
            return;
        // Cleared before the root is taken down, so a call that reaches this object during the
        // shutdown finds no root instead of one half gone. It also makes a second Finalize return
        // at once.
        m_Root = nullptr;
        CNilo::Finalize();
    }
    // The Tovra:: prefix is needed: without it the name would find this method and call itself
    // without end. The same holds for the dispatch queue methods below.
    std::string GetLastErrorReason() const override { return Tovra::GetLastErrorReason(); }
    bool HasDevice() const override { return m_Root && m_Root->GetDevice(); }
    vec2 GetPointerPosition() const override
    {
        std::shared_ptr<IInput> input = m_Root ? m_Root->GetInput() : nullptr;
        return input ? input->GetPointerPosition() : vec2{0.0f, 0.0f};
    }
    vec2 GameToWindow(const vec2& point) const override
    {
        std::shared_ptr<IInput> input = m_Root ? m_Root->GetInput() : nullptr;
        IInputPositionsTransformer* transformer = input ? input->GetPositionsTransformer() : nullptr;
        // Without a transformer the point is taken to be in window coordinates already.
        if (!transformer)
            return point;
        const vec2& scale = transformer->GetScale();
        const vec2& offset = transformer->GetOffset();
        // Each axis is divided by its scale and then shifted: with scale 2 and offset 10, a game x
        // of 100 becomes 60 in the window. A scale of zero would divide by zero, so that axis
        // gives just the offset.
        return vec2{scale.x != 0.0f ? point.x / scale.x + offset.x : offset.x,
                    scale.y != 0.0f ? point.y / scale.y + offset.y : offset.y};
    }
    void SetLowLevelSource(const std::shared_ptr<ILowLevelInputSource>& source) override
    {
        if (std::shared_ptr<IInput> input = m_Root ? m_Root->GetInput() : nullptr)
            input->SetLowLevelSource(source);
    }
    bool GetConfigString(const std::string& key, std::string& value) override
    {
        std::shared_ptr<IConfig> config = m_Root ? m_Root->GetConfig() : nullptr;
        // False when there is no config, and value is then left untouched, so the caller's default
        // survives.
        return config && config->GetString(key, value);
    }
    void SetConfigString(const std::string& key, const std::string& value) override
    {
        if (std::shared_ptr<IConfig> config = m_Root ? m_Root->GetConfig() : nullptr)
            config->SetString(key, value);
    }
    bool GetConfigBool(const std::string& key, bool& value) override
    {
        std::shared_ptr<IConfig> config = m_Root ? m_Root->GetConfig() : nullptr;
        return config && config->GetBool(key, value);
    }
    std::string GetText(const std::string& key) override
    {
        // Starts out as the key, so without a locale system the caller gets the key back and still
        // has something to show.
        std::string text = key;
        if (std::shared_ptr<ILocaleSystem> locale = m_Root ? m_Root->GetLocaleSystem() : nullptr)
            locale->GetText(key.c_str(), text);
        return text;
    }
    std::shared_ptr<IHostProject> LoadProject(const std::string& fileName, int mode, int flags) override
    {
        std::shared_ptr<CProject> project = m_Root ? m_Root->LoadProject(fileName, mode, flags) : nullptr;
        // The host sees a failed load as null, never as a wrapper around nothing.
        if (!project)
            return nullptr;
        return std::make_shared<CNiloHostProject>(project, m_Options.m_PaceFrames);
    }
    bool HasFeaturePack() const override { return m_Root && m_Root->GetFeaturePack(); }
    void UpdateFeaturePack() override
    {
        if (std::shared_ptr<IFeaturePack> featurePack = m_Root ? m_Root->GetFeaturePack() : nullptr)
            featurePack->Update();
    }
    void OnFeaturePackActivate() override
    {
        if (std::shared_ptr<IFeaturePack> featurePack = m_Root ? m_Root->GetFeaturePack() : nullptr)
            featurePack->OnActivate();
    }
    void OnFeaturePackDeactivate() override
    {
        if (std::shared_ptr<IFeaturePack> featurePack = m_Root ? m_Root->GetFeaturePack() : nullptr)
            featurePack->OnDeactivate();
    }
    void DispatchDueEvents() override { Tovra::DispatchDueEvents(); }
    void SuspendDispatchQueue() override { Tovra::SuspendDispatchQueue(); }
    void ResumeDispatchQueue() override { Tovra::ResumeDispatchQueue(); }
    void SetAnalyticsProperty(const std::string& name, const std::string& value, int flags) override
    {
        Tovra::SetAnalyticsProperty(name.c_str(), value.c_str(), flags);
    }

private:
    SNiloHostEngineOptions m_Options;
    // Not owned: the root is created by CNilo::Initialize and taken down by CNilo::Finalize. Null
    // before a successful start and after Finalize.
    INilo* m_Root = nullptr;
};
} // namespace

std::unique_ptr<IHostEngine> CreateNiloHostEngine(SNiloHostEngineOptions options)
{
    return std::make_unique<CNiloHostEngine>(std::move(options));
}
} // namespace Tovra
