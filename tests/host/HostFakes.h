/*
 * Each fake answers with fixed or test-set values and notes what the host asked of it. The engine
 * and the projects it creates write to one SHostRecord, held by reference, so a test must keep
 * that record alive longer than both. The window and the listener keep their own public fields
 * instead, which a test fills beforehand or reads afterwards. The clock is static state, shared by
 * whatever reads it in the process.
 */
#pragma once
// Stand-ins for the engine, the project, the window and the clock, so the host's frame loop runs without a
// display and with time under the test's control.

#include "platform/Source/Host/Application.h"
#include "platform/Source/Host/LowLevelInput.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tovra::Test
{
// A counter of 1000 ticks a second that moves only when the test says so.
struct FakeClock
{
    // Being static, the value carries over from one test to the next unless it is set again.
    // Adding 16 to it moves time on by 16/1000, or 0.016 seconds.
    static int64_t s_Now;
    static int64_t Read() { return s_Now; }
    static int64_t Frequency() { return 1000; }
    static STimerCounter Counter() { return {&Read, &Frequency}; }
};

// Shared by the engine and its projects, so entries from both stand in one list in the order they
// happened. The flags are inputs as well: a test sets them to choose what the project answers.
struct SHostRecord
{
    std::vector<std::string> m_Calls;
    // The seconds handed to each UpdateProject call, in order; the size of the list is the number
    // of updates.
    std::vector<double> m_Updates;
    int m_Renders = 0;
    int m_MenuShown = 0;
    int m_Screenshots = 0;
    int m_BadScreenNotices = 0;
    // Set by a test for the starting state, then flipped by FinishFullscreenSwitch when a switch
    // is accepted.
    bool m_Fullscreen = false;
    bool m_WindowedModeAvailable = true;
    // The answer of ApplyRendererFullscreen; false plays a renderer that refuses the switch.
    bool m_RendererAccepts = true;
    // Runs inside every update, for tests that act from within a frame.
    std::function<void()> m_OnUpdate;
    std::function<void()> m_OnRender;
};

class CFakeProject final : public IHostProject
{
public:
    explicit CFakeProject(SHostRecord& record) : m_Record(record) {}

    const std::string& GetFileName() const override { return m_FileName; }
    std::string GetName() const override { return "demo"; }
    bool IsCollectorsEdition() const override { return false; }
    // Logged without a file name, which tells it apart from the engine's "LoadProject " entry,
    // where the name follows.
    void LoadProject() override { m_Record.m_Calls.push_back("LoadProject"); }
    void LoadStartUpHierarchy() override { m_Record.m_Calls.push_back("LoadStartUpHierarchy"); }
    bool IsFastForwarding() const override { return false; }
    void UpdateProject(double seconds) override
    {
        // The time is stored before the callback runs, so a callback that looks at m_Updates finds
        // its own update as the last entry.
        m_Record.m_Updates.push_back(seconds);
        if (m_Record.m_OnUpdate)
        {
            m_Record.m_OnUpdate();
        }
    }
    void RenderProject() override
    {
        // Counted before the callback, so the first m_OnRender call already sees 1.
        ++m_Record.m_Renders;
        if (m_Record.m_OnRender)
        {
            m_Record.m_OnRender();
        }
    }
    void PaintWindow() override {}
    void Close(bool) override { m_Record.m_Calls.push_back("Close"); }
    int GetWindowWidth() const override { return 800; }
    int GetWindowHeight() const override { return 600; }
    bool IsFullscreen() const override { return m_Record.m_Fullscreen; }
    bool IsWindowedModeAvailable() const override { return m_Record.m_WindowedModeAvailable; }
    void ShowBadScreenSizeNotice() override { ++m_Record.m_BadScreenNotices; }
    void RequestScreenshot() override { ++m_Record.m_Screenshots; }
    void OnFocusChanged(bool) override {}
    void ShowInGameMenuDialog(bool) override { ++m_Record.m_MenuShown; }
    void SetAspectCorrection(bool on) override
    {
        m_Record.m_Calls.push_back(std::string("SetAspectCorrection ") + (on ? "1" : "0"));
    }
    // Gives the verdict and changes nothing; the recorded state moves later, in
    // FinishFullscreenSwitch.
    bool ApplyRendererFullscreen(bool) override { return m_Record.m_RendererAccepts; }
    void FinishFullscreenSwitch(bool accepted) override
    {
        if (accepted)
        {
            // A toggle, not an assignment: two accepted switches bring the state back to where it
            // began, and a refused one leaves it alone.
            m_Record.m_Fullscreen = !m_Record.m_Fullscreen;
        }
    }
    int GetFullscreenWidth() const override { return 1920; }
    int GetFullscreenHeight() const override { return 1080; }

private:
    SHostRecord& m_Record;
    // The same for every fake project, whatever name the engine was asked to load. The requested
    // name is found in the engine's log entry.
    std::string m_FileName = "project_test.niloproject";
};

class CFakeEngine final : public IHostEngine
{
public:
    explicit CFakeEngine(SHostRecord& record) : m_Record(record) {}

    bool Initialize(const SInitParams& params) override
    {
        // A null device name is logged as empty text, because adding a null pointer to a
        // std::string is undefined. The entry is then "Initialize " with its trailing space, which
        // a comparison has to include.
        m_Record.m_Calls.push_back(std::string("Initialize ") +
                                   (params.m_DeviceName ? params.m_DeviceName : ""));
        // The call is logged before this answer, so a failed start leaves its entry too.
        return m_InitializeSucceeds;
    }
    void Finalize() override { m_Record.m_Calls.push_back("Finalize"); }
    std::string GetLastErrorReason() const override { return m_ErrorReason; }
    bool HasDevice() const override { return true; }
    void SetLowLevelSource(const std::shared_ptr<ILowLevelInputSource>& source) override
    {
        m_Record.m_Calls.push_back("SetLowLevelSource");
        // Kept as a shared owner, so a test can reach the host's input source through the engine,
        // and the source lives at least as long as this pointer holds it.
        m_Source = source;
    }
    bool GetConfigString(const std::string& key, std::string& value) override
    {
        // One key is known, and an empty m_StartupProject counts as not configured. On false the
        // caller's value is left untouched.
        if (key == "STARTUP_PROJECT" && !m_StartupProject.empty())
        {
            value = m_StartupProject;
            return true;
        }
        return false;
    }
    void SetConfigString(const std::string& key, const std::string& value) override
    {
        // Logged but not stored: a later GetConfigString does not return what was set here.
        m_Record.m_Calls.push_back("SetConfigString " + key + "=" + value);
    }
    bool GetConfigBool(const std::string& key, bool& value) override
    {
        const auto found = m_Bools.find(key);
        // A missing key is different from one set to false: it returns false and leaves value as
        // the caller had it, so the caller's default stands.
        if (found == m_Bools.end())
            return false;
        value = found->second;
        return true;
    }
    // The key comes back as its own text, so message boxes and titles can be compared by key
    // without any language data.
    std::string GetText(const std::string& key) override { return key; }
    std::shared_ptr<IHostProject> LoadProject(const std::string& fileName, int, int) override
    {
        m_Record.m_Calls.push_back("LoadProject " + fileName);
        // A new project for each call, with the requested size ignored. They all write to the same
        // record, so entries of two projects are not told apart.
        return std::make_shared<CFakeProject>(m_Record);
    }
    bool HasFeaturePack() const override { return false; }
    void UpdateFeaturePack() override {}
    void OnFeaturePackActivate() override {}
    void OnFeaturePackDeactivate() override {}
    // Counted on the engine itself, not in the shared record.
    void DispatchDueEvents() override { ++m_DispatchRuns; }
    void SuspendDispatchQueue() override {}
    void ResumeDispatchQueue() override {}
    void SetAnalyticsProperty(const std::string&, const std::string&, int) override {}

    bool m_InitializeSucceeds = true;
    std::string m_ErrorReason;
    std::string m_StartupProject;
    // The settings' switches the host reads.
    std::map<std::string, bool> m_Bools;
    int m_DispatchRuns = 0;
    std::shared_ptr<ILowLevelInputSource> m_Source;

private:
    SHostRecord& m_Record;
};

// A window made of plain fields: setters store what they are given, and events come from a queue
// the test fills. No SDL window stands behind it, so GetSdlWindow returns null.
class CFakeWindow final : public IHostWindow
{
public:
    explicit CFakeWindow(int screenHeight) : m_ScreenHeight(screenHeight) {}

    SDL_Window* GetSdlWindow() const override { return nullptr; }
    void Show() override { m_Shown = true; }
    // Sets a flag only; the object and its fields can still be read afterwards.
    void Destroy() override { m_Destroyed = true; }
    void Minimize() override { ++m_Minimised; }
    void SetTitle(const std::string& title) override { m_Title = title; }
    void GetClientSize(int& width, int& height) const override
    {
        width = m_Width;
        height = m_Height;
    }
    void SetClientSize(int width, int height, bool) override
    {
        // The requested size is taken exactly and at once, with no limit from the screen. Until
        // the first call the client size is 0 by 0.
        m_Width = width;
        m_Height = height;
    }
    // Keeps the order of style changes; the sizes passed along are dropped.
    void SetFullscreenStyle(bool fullscreen, int, int) override { m_StyleChanges.push_back(fullscreen); }
    int GetScreenHeight() const override { return m_ScreenHeight; }
    bool PollEvent(SDL_Event& event) override
    {
        if (m_Events.empty())
        {
            return false;
        }
        // First in, first out: events reach the host in the order the test pushed them. The empty
        // check above is needed because front() on an empty deque is undefined.
        event = m_Events.front();
        m_Events.pop_front();
        return true;
    }
    // Does not block. With an empty queue it returns false at once, so a test cannot hang here
    // waiting for an event.
    bool WaitEvent(SDL_Event& event) override { return PollEvent(event); }
    void ShowMessageBox(const std::string& caption, const std::string& text, bool) override
    {
        m_MessageBoxes.push_back(caption + ": " + text);
    }

    int m_ScreenHeight = 768;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Shown = false;
    bool m_Destroyed = false;
    int m_Minimised = 0;
    std::string m_Title;
    std::vector<bool> m_StyleChanges;
    std::deque<SDL_Event> m_Events;
    std::vector<std::string> m_MessageBoxes;
};

// Records every call a source makes on its listener, one line each.
class CRecordingListener final : public ILowLevelInput
{
public:
    void DevicesChanged() override { Add("DevicesChanged"); }
    void KeyDown(int32_t key, int32_t modifiers) override { Add("KeyDown " + N(key) + " " + N(modifiers)); }
    void KeyUp(int32_t key, int32_t modifiers) override { Add("KeyUp " + N(key) + " " + N(modifiers)); }
    void Character(int32_t character) override { Add("Character " + N(character)); }
    void MouseButtonDown(const vec2& p, int32_t button, int32_t modifiers) override
    {
        Add("MouseButtonDown " + P(p) + " " + N(button) + " " + N(modifiers));
    }
    void MouseButtonUp(const vec2& p, int32_t button, int32_t modifiers) override
    {
        Add("MouseButtonUp " + P(p) + " " + N(button) + " " + N(modifiers));
    }
    void MouseMove(const vec2& p, int32_t modifiers) override
    {
        Add("MouseMove " + P(p) + " " + N(modifiers));
    }
    void MouseWheel(float delta, int32_t modifiers) override
    {
        // std::to_string writes a float with six decimals, so a delta of -144 is logged as
        // "-144.000000".
        Add("MouseWheel " + std::to_string(delta) + " " + N(modifiers));
    }
    void PointerEnter() override { Add("PointerEnter"); }
    void PointerLeave() override { Add("PointerLeave"); }
    void TouchBegin(int32_t id, const vec2& p, bool primary) override { Touch("TouchBegin", id, p, primary); }
    void TouchEnd(int32_t id, const vec2& p, bool primary) override { Touch("TouchEnd", id, p, primary); }
    void TouchMove(int32_t id, const vec2& p, bool primary) override { Touch("TouchMove", id, p, primary); }
    void TouchCancel(int32_t id, const vec2& p, bool primary) override
    {
        Touch("TouchCancel", id, p, primary);
    }
    void ApplicationActivated() override { Add("ApplicationActivated"); }
    void ApplicationDeactivated() override { Add("ApplicationDeactivated"); }
    void BeginEvents() override
    {
        if (m_RecordRuns)
            Add("BeginEvents");
    }
    void EndEvents() override
    {
        if (m_RecordRuns)
            Add("EndEvents");
    }
    bool IsCheatModeEnabled() override { return false; }

    std::vector<std::string> m_Calls;
    // Runs of events are lines too only where a test is about them.
    bool m_RecordRuns = false;

private:
    static std::string N(int32_t value) { return std::to_string(value); }
    static std::string P(const vec2& p)
    {
        // The cast cuts the fraction towards zero: (3.5, -4) becomes "3,-4" and (100.5, 0.5)
        // becomes "100,0". Differences below one pixel do not show in the log.
        return N(static_cast<int32_t>(p.x)) + "," + N(static_cast<int32_t>(p.y));
    }
    void Add(std::string line) { m_Calls.push_back(std::move(line)); }
    void Touch(const char* name, int32_t id, const vec2& p, bool primary)
    {
        // The suffix appears for primary touches only, so a test that doesn't care about it can
        // compare just the start of the line.
        Add(std::string(name) + " " + N(id) + " " + P(p) + (primary ? " primary" : ""));
    }
};
} // namespace Tovra::Test
