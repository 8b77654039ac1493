#pragma once
// The extras screen as a tree of pages in one location. A CExtrasPage is shown and hidden with fades and may
// name a parent page. The CExtrasPageContainer collects the pages below it on entry and switches between
// them so that exactly the path from the root to the active page is open: the active page shown, its
// ancestors "child shown", every other page hidden; each step raises "OnShowPage", "OnShowChildPage" or
// "OnHidePage" on the page concerned.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CHierarchy;
class CExtrasPageContainer;

class CExtrasPage : public CWidget
{
    TV_RTTI_CLASS(CExtrasPage, CWidget)

public:
    enum EPageState : uint8_t
    {
        kPageHidden = 0,
        kPageShown = 1,
        kPageChildShown = 2,
    };

    void OnPropertyChange(const CClassField* field) override;

    void FireOnShowPage();
    void FireOnShowChildPage();
    void FireOnHidePage();
    void ShowPage(bool immediate);
    void ShowChildPage(bool immediate);
    void HidePage(bool immediate);
    std::shared_ptr<CExtrasPage> GetParentPage() const { return m_ParentPage.lock(); }
    // The pages from the top page down to this one. A "Parent Page" link back into the chain ends the walk
    // there, with one error line, so that no page stands in it twice.
    bool GetPageChain(std::vector<std::shared_ptr<CExtrasPage>>& chain) const;
    void SetParentPage(const std::shared_ptr<CExtrasPage>& parent);
    void SetContainer(const std::shared_ptr<CExtrasPageContainer>& container) { m_Container = container; }
    // Asks the page's container to show it; false when no container collected the page.
    bool ShowThisPage();

    uint8_t GetPageState() const { return m_PageState; }
    void SetPageState(uint8_t state) { m_PageState = state; }
    float GetFadeTime(bool immediate) const { return immediate ? 0.0f : m_DefaultFadeTime; }

private:
    bool m_FadeInOnShow = true;
    bool m_FadeOutOnHide = true;
    bool m_FadeOutOnChildShow = true;
    float m_DefaultFadeTime = 0.2f;
    uint8_t m_PageState = kPageHidden;
    reference_ptr<CExtrasPage> m_ParentPage;
    std::weak_ptr<CExtrasPageContainer> m_Container;
};

class CExtrasPageContainer : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CExtrasPageContainer, CHierarchyObject2D)

public:
    void EnterLocation() override;

    void InitPages();
    // Switches to the page (the default page when empty); false when neither exists.
    bool ShowPage(const std::shared_ptr<CExtrasPage>& page, bool immediate);
    // Back from the active page to its parent (or the default page); false when no page is active.
    bool ShowParentPage();
    bool IsChildPageActive() const;

    std::shared_ptr<CExtrasPage> GetActivePage() const { return m_ActivePage.lock(); }
    void SetDefaultPage(const std::shared_ptr<CExtrasPage>& page);
    void SetActivePage(const std::shared_ptr<CExtrasPage>& page);
    size_t GetPageCount() const { return m_Pages.size(); }

private:
    bool m_Initialised = false;
    reference_ptr<CExtrasPage> m_DefaultPage;
    reference_ptr<CExtrasPage> m_ActivePage;
    std::vector<std::weak_ptr<CExtrasPage>> m_Pages;
};

// The first extras container of the hierarchy when a child page is open in it (the back key then goes to
// the parent page); empty otherwise.
std::shared_ptr<CExtrasPageContainer> FindExtrasContainerWithChildPage(CHierarchy& hierarchy);
} // namespace Tovra
