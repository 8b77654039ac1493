#pragma once
// What the engine asks of the program that hosts it: names, the window and its client size, the user's data
// folder, optional platform services and the full-screen request. `BaseHost` answers everything but the
// window, which the real host supplies.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class INetworkStatus;
class IStartupService;
class IWebHost;
class IHostListener;
class IFrameSkipper;

// What a host keeps while a piece of work it was told of runs (a busy mark, a wake lock); the work hands it
// back when done. A host with nothing to keep answers with none.
class IHostActivity
{
public:
    virtual ~IHostActivity() = default;
};

class IHost
{
public:
    virtual ~IHost() = default;

    virtual void SetApplicationId(const std::string& id) = 0;
    virtual void SetGameName(const std::string& name) = 0;
    virtual void SetCompanyName(const std::string& name) = 0;
    virtual const std::string& GetApplicationId() const = 0;
    virtual const std::string& GetGameName() const = 0;
    virtual const std::string& GetCompanyName() const = 0;
    // The native window (an SDL_Window on this platform); null when there is none.
    virtual void* GetWindowHandle() const = 0;
    virtual int GetClientWidth() const = 0;
    virtual int GetClientHeight() const = 0;
    virtual void SetSaveFolderName(const std::string& name) = 0;
    virtual std::string GetUserDataFolder() = 0;
    virtual std::shared_ptr<INetworkStatus> GetNetworkStatus() = 0;
    virtual std::shared_ptr<IStartupService> GetStartupService() = 0;
    virtual std::shared_ptr<IWebHost> GetWebHost() = 0;
    virtual bool QueryFeature(const std::string& name, int value) = 0;
    virtual bool IsStoreAvailable() = 0;
    virtual bool QueryPurchase(const std::string& product, int kind, int flags) = 0;
    virtual bool IsOverlayActive() = 0;
    // Takes a callable to run when the host's own service answers; this host has none and drops it.
    virtual bool RunHostService(std::function<void()> callable, const std::string& argument) = 0;
    // Answers true when the host carries out the switch itself (after the next frame).
    virtual bool RequestToggleFullscreen() = 0;
    virtual std::shared_ptr<IHostActivity> BeginActivity(const std::string& label) = 0;
    virtual void EndActivity(const std::shared_ptr<IHostActivity>& activity) = 0;
    // A named stretch of time (a cut-scene's) is an activity of the host like any other.
    std::shared_ptr<IHostActivity> BeginNamedScope(const std::string& label) { return BeginActivity(label); }
    void EndNamedScope(const std::shared_ptr<IHostActivity>& scope) { EndActivity(scope); }
    virtual void SetHostOption(int option) = 0;
    virtual int GetHostFlags() = 0;
    virtual std::string GetHostText1() = 0;
    virtual std::string GetHostText2() = 0;
    virtual std::string GetHostText3() = 0;
    virtual void AddHostListener(IHostListener* listener) = 0;
    virtual void RemoveHostListener(IHostListener* listener) = 0;
    virtual int GetHostState() = 0;
    // A modal box over the host's window with the given buttons, the last one the default; the pressed
    // button's index, -1 when closed otherwise. A host without a window shows nothing and answers -1.
    virtual int ShowMessageBox(const std::string& caption, const std::string& text,
                               const std::vector<std::string>& buttons)
    {
        (void)caption;
        (void)text;
        (void)buttons;
        return -1;
    }
    // Overlays that may ask for frames to be skipped; the desktop hosts draw every frame and keep none.
    virtual void AddFrameSkipper(IFrameSkipper* skipper) { (void)skipper; }
    virtual void RemoveFrameSkipper(IFrameSkipper* skipper) { (void)skipper; }
};

template <class TInterface>
class BaseHost : public TInterface
{
public:
    void SetApplicationId(const std::string& id) override { m_ApplicationId = id; }
    void SetGameName(const std::string& name) override { m_GameName = name; }
    void SetCompanyName(const std::string& name) override { m_CompanyName = name; }
    const std::string& GetApplicationId() const override { return m_ApplicationId; }
    const std::string& GetGameName() const override { return m_GameName; }
    const std::string& GetCompanyName() const override { return m_CompanyName; }
    void SetSaveFolderName(const std::string& name) override { m_SaveFolderName = name; }
    std::string GetUserDataFolder() override { return m_SaveFolderName; }
    std::shared_ptr<INetworkStatus> GetNetworkStatus() override { return {}; }
    std::shared_ptr<IStartupService> GetStartupService() override { return {}; }
    std::shared_ptr<IWebHost> GetWebHost() override { return {}; }
    bool QueryFeature(const std::string&, int) override { return false; }
    bool IsStoreAvailable() override { return false; }
    bool QueryPurchase(const std::string&, int, int) override { return false; }
    bool IsOverlayActive() override { return false; }
    bool RunHostService(std::function<void()> callable, const std::string&) override
    {
        callable = nullptr;
        return false;
    }
    bool RequestToggleFullscreen() override { return false; }
    std::shared_ptr<IHostActivity> BeginActivity(const std::string&) override { return {}; }
    void EndActivity(const std::shared_ptr<IHostActivity>&) override {}
    void SetHostOption(int) override {}
    int GetHostFlags() override { return 0; }
    std::string GetHostText1() override { return {}; }
    std::string GetHostText2() override { return {}; }
    std::string GetHostText3() override { return {}; }
    void AddHostListener(IHostListener*) override {}
    void RemoveHostListener(IHostListener*) override {}
    int GetHostState() override { return 0; }

protected:
    const std::string& SaveFolderName() const { return m_SaveFolderName; }

private:
    std::string m_ApplicationId;
    std::string m_GameName;
    std::string m_CompanyName;
    std::string m_SaveFolderName;
};
} // namespace Tovra
