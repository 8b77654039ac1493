/*
 * Switching works on chains of parent links: the container builds the path from the top page to
 * the old page and to the new one, drops their shared beginning, closes the rest of the old path
 * from the bottom up and opens the rest of the new one from the top down. Page states decide which
 * steps still have to run, so a page already in the wanted state gets no second event. InitPages
 * runs on entry, collects the pages, brings them to the hidden state and opens the first one.
 */
#include "core/Source/GameObjects/Extras/CExtrasPageContainer.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CExtrasPage, 0)
TV_RTTI_IMPLEMENT(CExtrasPageContainer, 0)

namespace
{
// Goes depth first through the whole subtree, so pages nested under other pages or under plain
// objects are found too. The list holds weak pointers and keeps no page alive.
void CollectExtrasPages(const CHierarchyObject& object, std::vector<std::weak_ptr<CExtrasPage>>& pages)
{
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (child == nullptr)
            continue;
        if (auto* page = dynamic_cast<CExtrasPage*>(child))
            pages.push_back(page->GetSelfAs<CExtrasPage>());
        CollectExtrasPages(*child, pages);
    }
}
} // namespace

// ---- CExtrasPage ------------------------------------------------------------------------------------------

bool CExtrasPage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Parent Page", &CExtrasPage::m_ParentPage));
    type->AddField(CreateField("", "Fade In On Show", &CExtrasPage::m_FadeInOnShow));
    type->AddField(CreateField("", "Fade Out On Hide", &CExtrasPage::m_FadeOutOnHide));
    type->AddField(CreateField("", "Fade Out On Child Show", &CExtrasPage::m_FadeOutOnChildShow));
    type->AddField(CreateField("", "Default Fade Time", &CExtrasPage::m_DefaultFadeTime));
    // The names must match the strings in the FireOn methods, which use each one both as a trigger
    // and as an action list.
    for (const char* event : {"OnShowPage", "OnShowChildPage", "OnHidePage"})
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    for (const char* event : {"OnShowPage", "OnShowChildPage", "OnHidePage"})
        type->AddTrigger(CreateTriggerDef(event));
    return true;
}

void CExtrasPage::SetParentPage(const std::shared_ptr<CExtrasPage>& parent)
{
    // A page can't be its own parent; the link is emptied instead. Longer loops are not looked for
    // here, GetPageChain cuts them.
    m_ParentPage = reference_ptr<CExtrasPage>(parent.get() == this ? nullptr : parent);
}

void CExtrasPage::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field != nullptr && field->GetName() == "Parent Page" && m_ParentPage.lock().get() == this)
        m_ParentPage = reference_ptr<CExtrasPage>();
}

void CExtrasPage::FireOnShowPage()
{
    FireTrigger("OnShowPage");
    FireActions("OnShowPage");
}

void CExtrasPage::FireOnShowChildPage()
{
    FireTrigger("OnShowChildPage");
    FireActions("OnShowChildPage");
}

void CExtrasPage::FireOnHidePage()
{
    FireTrigger("OnHidePage");
    FireActions("OnHidePage");
}

// Doesn't touch the page state: the container sets kPageShown before the call. The event fires
// even when "Fade In On Show" is off; Show and the fade are then left out.
void CExtrasPage::ShowPage(bool immediate)
{
    FireOnShowPage();
    if (!m_FadeInOnShow)
        return;
    Show();
    FadeIn(GetFadeTime(immediate));
}

void CExtrasPage::ShowChildPage(bool immediate)
{
    FireOnShowChildPage();
    if (m_FadeOutOnChildShow)
        FadeOut(GetFadeTime(immediate));
}

void CExtrasPage::HidePage(bool immediate)
{
    // Unlike the two show methods, hiding sets the state itself, and does so before the event, so
    // handlers already read kPageHidden.
    m_PageState = kPageHidden;
    FireOnHidePage();
    if (m_FadeOutOnHide)
        FadeOut(GetFadeTime(immediate));
}

bool CExtrasPage::ShowThisPage()
{
    std::shared_ptr<CExtrasPageContainer> container = m_Container.lock();
    return container && container->ShowPage(GetSelfAs<CExtrasPage>(), false);
}

// ---- CExtrasPageContainer ---------------------------------------------------------------------------------

bool CExtrasPageContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Default Page", &CExtrasPageContainer::m_DefaultPage));
    type->AddField(
        SetFieldFlags(CreateField("", "Active Page", &CExtrasPageContainer::m_ActivePage), kFieldReadOnly));
    return true;
}

void CExtrasPageContainer::SetDefaultPage(const std::shared_ptr<CExtrasPage>& page)
{
    m_DefaultPage = reference_ptr<CExtrasPage>(page);
}

void CExtrasPageContainer::SetActivePage(const std::shared_ptr<CExtrasPage>& page)
{
    m_ActivePage = reference_ptr<CExtrasPage>(page);
}

void CExtrasPageContainer::EnterLocation()
{
    CHierarchyObject2D::EnterLocation();
    InitPages();
}

void CExtrasPageContainer::InitPages()
{
    // Runs once per container. The flag is set before the creation-flag exit, so a pass skipped
    // there is not made up by a later call.
    if (m_Initialised)
        return;
    m_Initialised = true;
    if (!m_DefaultPage.lock())
        TV_LOG_ERROR(1, "Default Page not set in ExtrasPageContainer! %s", GetPath().c_str());
    if (m_pHierarchy != nullptr && m_pHierarchy->GetCreationFlag1())
        return;
    m_Pages.clear();
    CollectExtrasPages(*this, m_Pages);
    const std::shared_ptr<CExtrasPageContainer> self = GetSelfAs<CExtrasPageContainer>();
    for (const std::weak_ptr<CExtrasPage>& entry : m_Pages)
    {
        std::shared_ptr<CExtrasPage> page = entry.lock();
        if (!page)
            continue;
        page->SetContainer(self);
        if (page->GetPageState() != CExtrasPage::kPageHidden)
            page->HidePage(true);
    }
    // An active page set before entry opens first; without one ShowPage falls back to the default
    // page.
    ShowPage(m_ActivePage.lock(), true);
}

bool CExtrasPage::GetPageChain(std::vector<std::shared_ptr<CExtrasPage>>& chain) const
{
    chain.clear();
    for (std::shared_ptr<CExtrasPage> walk = GetSelfAs<CExtrasPage>(); walk; walk = walk->GetParentPage())
    {
        // Example: A names B as parent and B names A. From A the walk collects A and B, meets A
        // again and stops; reversed, the chain is B, A.
        if (std::find(chain.begin(), chain.end(), walk) != chain.end())
        {
            TV_LOG_ERROR(1, "Parent Page cycle at %s: the chain of %s ends there", walk->GetPath().c_str(),
                         GetPath().c_str());
            break;
        }
        chain.push_back(walk);
    }
    std::reverse(chain.begin(), chain.end());
    return true;
}

bool CExtrasPageContainer::ShowPage(const std::shared_ptr<CExtrasPage>& requested, bool immediate)
{
    const std::shared_ptr<CExtrasPage> old = m_ActivePage.lock();
    std::shared_ptr<CExtrasPage> page = requested ? requested : m_DefaultPage.lock();
    m_ActivePage = reference_ptr<CExtrasPage>(page);
    if (!page)
        return false;
    // InitPages passes the active page itself, so page equals old there; without the exemption for
    // immediate calls a preset page would never open.
    if (!immediate && page == old)
        return true;
    std::vector<std::shared_ptr<CExtrasPage>> newChain;
    std::vector<std::shared_ptr<CExtrasPage>> oldChain;
    page->GetPageChain(newChain);
    // On an immediate switch oldChain stays empty, so nothing is closed below; InitPages has to
    // hide the pages beforehand.
    if (!immediate && old)
        old->GetPageChain(oldChain);
    // Example: from R, A, B to R, C the chains share one page, R. That leaves A and B to close and
    // C to open.
    size_t common = 0;
    while (common < newChain.size() && common < oldChain.size() && newChain[common] == oldChain[common])
        ++common;
    newChain.erase(newChain.begin(), newChain.begin() + static_cast<std::ptrdiff_t>(common));
    oldChain.erase(oldChain.begin(), oldChain.begin() + static_cast<std::ptrdiff_t>(common));
    // The topmost page to be closed. It is not shown again as the parent of a page just hidden,
    // because its own turn to be hidden comes next.
    const std::shared_ptr<CExtrasPage> divergence = oldChain.empty() ? nullptr : oldChain.front();
    // In the example B is hidden, A is passed over as the divergence and then hidden, and R goes
    // from kPageChildShown to kPageShown, raising OnShowPage.
    for (auto it = oldChain.rbegin(); it != oldChain.rend(); ++it)
    {
        CExtrasPage& hidden = **it;
        if (hidden.GetPageState() != CExtrasPage::kPageHidden)
            hidden.HidePage(immediate);
        std::shared_ptr<CExtrasPage> parent = hidden.GetParentPage();
        if (parent && parent != divergence && parent->GetPageState() != CExtrasPage::kPageShown)
        {
            parent->SetPageState(CExtrasPage::kPageShown);
            parent->ShowPage(immediate);
        }
    }
    // In the example R now turns to kPageChildShown with OnShowChildPage, then C to kPageShown.
    // The state is set before each call because these two page methods leave it alone.
    for (const std::shared_ptr<CExtrasPage>& opened : newChain)
    {
        std::shared_ptr<CExtrasPage> parent = opened->GetParentPage();
        if (parent && parent != divergence && parent->GetPageState() != CExtrasPage::kPageChildShown)
        {
            parent->SetPageState(CExtrasPage::kPageChildShown);
            parent->ShowChildPage(immediate);
        }
        if (opened->GetPageState() != CExtrasPage::kPageShown)
        {
            opened->SetPageState(CExtrasPage::kPageShown);
            opened->ShowPage(immediate);
        }
    }
    return true;
}

bool CExtrasPageContainer::ShowParentPage()
{
    std::shared_ptr<CExtrasPage> active = m_ActivePage.lock();
    if (!active)
        return false;
    // A top page has no parent, so the request is empty and ShowPage takes the default page. If
    // the top page is the default, nothing changes and the result is still true.
    return ShowPage(active->GetParentPage(), false);
}

bool CExtrasPageContainer::IsChildPageActive() const
{
    std::shared_ptr<CExtrasPage> active = m_ActivePage.lock();
    return active && active->GetParentPage();
}

std::shared_ptr<CExtrasPageContainer> FindExtrasContainerWithChildPage(CHierarchy& hierarchy)
{
    std::shared_ptr<CHierarchyObjectCollection> found =
        hierarchy.FindObjectsOfType(CExtrasPageContainer::GetStaticTypeInfo());
    if (!found || found->GetCount() == 0)
        return nullptr;
    std::shared_ptr<CExtrasPageContainer> container = DynamicCast<CExtrasPageContainer>(found->GetAt(0));
    return container && container->IsChildPageActive() ? container : nullptr;
}
} // namespace Tovra
