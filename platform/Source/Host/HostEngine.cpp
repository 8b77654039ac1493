/*
 * Lets the host run from start to close with no real engine behind it. The factory at the end
 * gives an engine whose LoadProject makes a new project object on each call. The two share no
 * state: config strings live as long as the engine, the full-screen flag as long as its project.
 * Other calls log, wait, do nothing or give a fixed answer, and none checks that another came
 * first.
 */
#include "platform/Source/Host/HostEngine.h"

#include "platform/Source/Platform/Log.h"

#include <chrono>
#include <map>
#include <thread>

namespace Tovra
{
namespace
{
class CLoggingHostProject final : public IHostProject
{
public:
    explicit CLoggingHostProject(std::string fileName) : m_FileName(std::move(fileName)) {}

    // The reference points into this object, so it must not outlive the project.
    const std::string& GetFileName() const override { return m_FileName; }
    std::string GetName() const override { return "tovra"; }
    bool IsCollectorsEdition() const override { return false; }
    void LoadProject() override
    {
        TV_LOG_INFO(0, "Project \"%s\" has no content to load yet.", m_FileName.c_str());
    }
    void LoadStartUpHierarchy() override {}
    bool IsFastForwarding() const override { return false; }
    void UpdateProject(double) override {}
    // Stands in for presenting a frame, which waits for the display; without it the loop would spin.
    void RenderProject() override { std::this_thread::sleep_for(std::chrono::milliseconds(16)); }
    void PaintWindow() override {}
    void Close(bool) override { TV_LOG_INFO(0, "Project \"%s\" was closed.", m_FileName.c_str()); }
    // Same size as the full-screen answers below, so a switch of mode reports no change of size.
    int GetWindowWidth() const override { return 1024; }
    int GetWindowHeight() const override { return 768; }
    bool IsFullscreen() const override { return m_Fullscreen; }
    bool IsWindowedModeAvailable() const override { return true; }
    void ShowBadScreenSizeNotice() override {}
    void RequestScreenshot() override {}
    void OnFocusChanged(bool) override {}
    void ShowInGameMenuDialog(bool) override {}
    void SetAspectCorrection(bool) override {}
    // Accepts either mode but leaves m_Fullscreen alone; IsFullscreen changes only once
    // FinishFullscreenSwitch is told the switch was accepted.
    bool ApplyRendererFullscreen(bool) override { return true; }
    void FinishFullscreenSwitch(bool accepted) override
    {
        if (accepted)
        {
            // Flips rather than sets, as the call does not say which mode was reached: false, then
            // true, then false again. A second accepted call for the same switch would undo it.
            m_Fullscreen = !m_Fullscreen;
        }
    }
    int GetFullscreenWidth() const override { return 1024; }
    int GetFullscreenHeight() const override { return 768; }

private:
    std::string m_FileName;
    bool m_Fullscreen = false;
};

class CLoggingHostEngine final : public IHostEngine
{
public:
    bool Initialize(const SInitParams& params) override
    {
        // The device name may be null, and null must not reach %s, hence the fallback text.
        TV_LOG_INFO(0, "Engine root stand-in started for device \"%s\".",
                    params.m_DeviceName ? params.m_DeviceName : "windows");
        return true;
    }
    void Finalize() override { TV_LOG_INFO(0, "Engine root stand-in finished."); }
    std::string GetLastErrorReason() const override { return {}; }
    bool HasDevice() const override { return true; }
    void SetLowLevelSource(const std::shared_ptr<ILowLevelInputSource>&) override {}
    bool GetConfigString(const std::string& key, std::string& value) override
    {
        auto found = m_Config.find(key);
        // An empty value counts as missing: after SetConfigString("a", "") a lookup of "a" answers
        // false and leaves the caller's value untouched.
        if (found == m_Config.end() || found->second.empty())
        {
            return false;
        }
        value = found->second;
        return true;
    }
    void SetConfigString(const std::string& key, const std::string& value) override { m_Config[key] = value; }
    // The output is never written, so the caller's own default stands.
    bool GetConfigBool(const std::string&, bool&) override { return false; }
    std::string GetText(const std::string& key) override { return key; }
    std::shared_ptr<IHostProject> LoadProject(const std::string& fileName, int, int) override
    {
        return std::make_shared<CLoggingHostProject>(fileName);
    }
    bool HasFeaturePack() const override { return false; }
    void UpdateFeaturePack() override {}
    void OnFeaturePackActivate() override {}
    void OnFeaturePackDeactivate() override {}
    void DispatchDueEvents() override {}
    void SuspendDispatchQueue() override {}
    void ResumeDispatchQueue() override {}
    void SetAnalyticsProperty(const std::string&, const std::string&, int) override {}

private:
    // Starts empty and is kept in memory only, so a key is found only after SetConfigString gave
    // it a non-empty value.
    std::map<std::string, std::string> m_Config;
};
} // namespace

std::unique_ptr<IHostEngine> CreateLoggingHostEngine()
{
    return std::make_unique<CLoggingHostEngine>();
}
} // namespace Tovra
