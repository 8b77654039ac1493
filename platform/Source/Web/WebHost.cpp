/*
 * Keeps at most one page for a window, made by the factory on demand, and passes its navigation
 * events to one listener. Navigate reports the start, opens a page if there is none and hands it
 * the address; the outcome comes back through OnNavigateComplete. Callbacks hold the host weakly,
 * so one that runs after the host is gone does nothing.
 */
#include "platform/Source/Web/WebHost.h"

#include "platform/Source/Network/Uri.h"
#include "platform/Source/Threads/DispatchQueue.h"

namespace Tovra
{
std::shared_ptr<WebHostImpl> WebHostImpl::Create(void* window, PageFactory factory)
{
    if (window == nullptr || !factory)
        return {};
    // The constructor is private, which rules out make_shared; shared ownership is needed for
    // shared_from_this and weak_from_this to work.
    return std::shared_ptr<WebHostImpl>(new WebHostImpl(window, std::move(factory)));
}

WebHostImpl::~WebHostImpl()
{
    ClosePage();
    m_Listener.reset();
}

void WebHostImpl::SetPageOpen(bool open)
{
    if (open)
        OpenPage();
    else
        ClosePage();
}

std::shared_ptr<WebPage> WebHostImpl::OpenPage()
{
    if (m_Page)
        return m_Page;
    m_Page = m_Factory(m_Window);
    if (m_Page)
    {
        std::weak_ptr<WebHostImpl> self = weak_from_this();
        m_Page->SetBeforeNavigateHandler(
            [self](const Uri& uri, bool& cancel, bool topLevel)
            {
                if (std::shared_ptr<WebHostImpl> host = self.lock())
                    host->OnBeforeNavigate(uri, cancel, topLevel);
            });
        // A size given while no page was open was only stored, so it is applied here.
        m_Page->Resize(m_PageWidth, m_PageHeight);
    }
    return m_Page;
}

void WebHostImpl::ClosePage()
{
    if (!m_Page)
        return;
    // Callers of OpenPage may still share the page, so dropping our pointer need not end it;
    // without its handler it no longer asks this host.
    m_Page->SetBeforeNavigateHandler(nullptr);
    m_Page.reset();
}

void WebHostImpl::Resize(int width, int height)
{
    m_PageWidth = width;
    m_PageHeight = height;
    if (m_Page)
        m_Page->Resize(width, height);
}

void WebHostImpl::Navigate(const Uri& uri)
{
    m_Navigated = true;
    if (m_Listener)
        m_Listener->OnLoadStarted(shared_from_this());
    // The local pointer keeps the page alive through the call even if m_Page is reset meanwhile.
    std::shared_ptr<WebPage> page = OpenPage();
    if (!page)
        return;
    std::weak_ptr<WebHostImpl> self = weak_from_this();
    page->Navigate(uri.GetText(),
                   [self](bool success)
                   {
                       if (std::shared_ptr<WebHostImpl> host = self.lock())
                           host->OnNavigateComplete(success);
                   });
}

void WebHostImpl::LoadHtml(const std::string& /*html*/)
{
    std::weak_ptr<WebHostImpl> self = weak_from_this();
    DispatchAfter(
        [self]()
        {
            std::shared_ptr<WebHostImpl> host = self.lock();
            if (host && host->m_Listener)
            {
                host->m_Listener->OnLoadStarted(host);
                host->m_Listener->OnLoadFailed(host, "Not implemented.");
            }
        },
        0);
}

void WebHostImpl::OnNavigateComplete(bool success)
{
    if (!m_Listener)
        return;
    if (success)
        m_Listener->OnLoadFinished(shared_from_this());
    else
        m_Listener->OnLoadFailed(shared_from_this(), "Unknown error.");
}

void WebHostImpl::OnBeforeNavigate(const Uri& uri, bool& cancel, bool /*topLevel*/)
{
    // The listener answers whether to go on, the page wants the opposite: true gives cancel =
    // false. Without a listener navigation goes ahead.
    cancel = m_Listener ? !m_Listener->OnBeforeNavigate(shared_from_this(), uri) : false;
}

std::shared_ptr<IWebHost> CreateWebHost(void* window, WebHostImpl::PageFactory factory)
{
    if (!factory || !factory(window))
        return {};
    return WebHostImpl::Create(window, std::move(factory));
}
} // namespace Tovra
