#pragma once
// The host's web host: opens a web page over the game on request, navigates it and reports the page's
// progress to the engine's listener.

#include <functional>
#include <memory>

#include "platform/Source/Web/IWebHost.h"
#include "platform/Source/Web/WebPage.h"

namespace Tovra
{
class WebHostImpl final : public IWebHost, public std::enable_shared_from_this<WebHostImpl>
{
public:
    using PageFactory = std::function<std::shared_ptr<WebPage>(void* window)>;

    // Empty when the window is missing.
    static std::shared_ptr<WebHostImpl> Create(void* window, PageFactory factory = &WebPage::Create);
    ~WebHostImpl() override;

    void SetListener(const std::shared_ptr<IWebHostListener>& listener) override { m_Listener = listener; }
    std::shared_ptr<IWebHostListener> GetListener() override { return m_Listener; }
    void SetPageOpen(bool open) override;
    bool IsPageOpen() override { return static_cast<bool>(m_Page); }
    void Navigate(const Uri& uri) override;
    void LoadHtml(const std::string& html) override;
    bool HasNavigated() override { return m_Navigated; }
    void GoBack() override {}
    void GoForward() override {}
    bool CanGoBack() override { return false; }
    bool CanGoForward() override { return false; }
    void Reload() override {}
    void Stop() override {}

    void Resize(int width, int height);
    std::shared_ptr<WebPage> OpenPage();
    void ClosePage();
    void OnNavigateComplete(bool success);
    void OnBeforeNavigate(const Uri& uri, bool& cancel, bool topLevel);

private:
    WebHostImpl(void* window, PageFactory factory) : m_Window(window), m_Factory(std::move(factory)) {}

    void* m_Window;
    PageFactory m_Factory;
    int m_PageWidth = 0;
    int m_PageHeight = 0;
    std::shared_ptr<WebPage> m_Page;
    std::shared_ptr<IWebHostListener> m_Listener;
    bool m_Navigated = false;
};

// The web host for the window; empty when no page can be made there (a probe page is made and dropped).
std::shared_ptr<IWebHost> CreateWebHost(void* window, WebHostImpl::PageFactory factory = &WebPage::Create);
} // namespace Tovra
