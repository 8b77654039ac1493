#include "core/Source/GameObjects/Dialogs/CPageContainer.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CTrigger.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kNewPageFunction = "OnNewPage";
constexpr const char* kShowPageFunction = "OnShowPage";
constexpr const char* kFadeOutEvent = "OnFadeOutFinished";
constexpr const char* kFadeInEvent = "OnFadeInFinished";
constexpr const char* kNewPageEvent = "OnShowNewPage";

// Whether the page's event already calls the target's function: what a unique connect by name would find
// after looking up the event and the function.
bool IsConnected(CWidget& page, const std::shared_ptr<CTriggerDef>& event, const CRttiClass& target,
                 const std::shared_ptr<CFunctionDef>& function)
{
    if (!event || !function)
        return false;
    std::shared_ptr<CTrigger> instance = page.FindTrigger(event.get());
    return instance && instance->FindConnection(target, function) >= 0;
}

// A unique connect of the page's event to the target's function. A page not yet connected, or whose class
// lacks the event or the function, goes the way by name, which reports what is missing.
bool ConnectPageEvent(CWidget& page, const std::shared_ptr<CTriggerDef>& event, const char* eventName,
                      CRttiClass* target, const std::shared_ptr<CFunctionDef>& function, const char* functionName)
{
    return IsConnected(page, event, *target, function) ||
           page.ConnectUniqueTriggerTo(eventName, target, functionName, false);
}

// Hides a button by fading it out.
void FadeOutButton(const reference_ptr<CWidget>& reference)
{
    if (std::shared_ptr<CWidget> button = reference.lock())
        button->FadeOut(CPageContainer::kFadeSeconds);
}

// Shows a button by fading it in, unless it is already fully shown.
void FadeInButton(const reference_ptr<CWidget>& reference)
{
    std::shared_ptr<CWidget> button = reference.lock();
    if (button && (!button->IsVisible() || button->IsFading()))
        button->FadeIn(CPageContainer::kFadeSeconds);
}

// The button shown at once, fully opaque, or hidden at once.
void PrepareButton(const reference_ptr<CWidget>& reference, bool visible)
{
    std::shared_ptr<CWidget> button = reference.lock();
    if (!button)
        return;
    color tint = button->GetColor();
    tint.a = 1.0f;
    button->SetColor(tint);
    button->SetVisible(visible);
}
} // namespace

bool CPageContainer::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Next Page Button", &CPageContainer::m_NextPageButton));
    type->AddField(CreateField("", "Prev Page Button", &CPageContainer::m_PrevPageButton));
    type->AddField(CreateField("Additional Widgets", "Next Page", &CPageContainer::m_NextPage));
    type->AddField(CreateField("Additional Widgets", "Prev Page", &CPageContainer::m_PrevPage));
    type->AddField(CreateField("", "Has Common Page", &CPageContainer::m_HasCommonPage));
    type->AddTrigger(CreateTrigger<>(kNewPageEvent));
    type->AddFunction(CreateFunction(kNewPageFunction, &CPageContainer::OnNewPage));
    return true;
}

int32_t CPageContainer::GetPageCount() const
{
    const auto children = static_cast<int32_t>(GetChildCount());
    if (!m_HasCommonPage)
        return children;
    return children > 0 ? children - 1 : 0;
}

CWidget* CPageContainer::PageWidget(int32_t page) const
{
    if (page < 1 || page > static_cast<int32_t>(GetChildCount()))
        return nullptr;
    return dynamic_cast<CWidget*>(GetChildPtr(static_cast<uint32_t>(page - 1)));
}

int32_t CPageContainer::GetCurrentPage()
{
    if (m_CurrentPage != 0)
        return m_CurrentPage;
    const int32_t count = GetPageCount();
    for (int32_t page = 1; page <= count; ++page)
    {
        const CVisibleObject* visible = GetChildPtr(static_cast<uint32_t>(page - 1))->GetAsVisible();
        if (visible != nullptr && visible->IsVisibleLocal())
        {
            m_CurrentPage = page;
            break;
        }
    }
    return m_CurrentPage;
}

void CPageContainer::ShowPage(int32_t page)
{
    const int32_t current = GetCurrentPage();
    const int32_t count = GetPageCount();
    if (page == current || page < 1 || page > count)
        return;
    // A switch cuts the fades still running short, and a page whose fade-in ends so runs its "OnShow" actions
    // at once, inside this switch: a switch they ask for would work from the page this one leaves and be
    // overwritten by it at its end, leaving two pages fading in, and pages whose actions turn to each other
    // (or are each other's buttons) asked again at every level down to the action nesting limit, each level
    // several switches. The switch being made decides the page.
    if (m_Switching)
        return;
    m_Switching = true;
    if (current >= 1 && current <= count)
    {
        if (CWidget* old = PageWidget(current))
        {
            old->FadeOut(kFadeSeconds);
            const SPageEvents& events = FindPageEvents(*old);
            if (!ConnectPageEvent(*old, events.m_FadeOut, kFadeOutEvent, this, events.m_NewPageOnFadeOut,
                                  kNewPageFunction))
                TV_LOG_ERROR(0, "%s: page %d does not report its fade-out", GetPath().c_str(), current);
        }
    }
    if (CWidget* shown = PageWidget(page))
    {
        // A hidden page keeps the alpha it had; it fades in from nothing, over the whole fade time.
        if (!shown->IsVisibleLocal())
            shown->SetAlpha(0.0f);
        shown->FadeIn(kFadeSeconds);
        // Found after the fade-in, which may have run the page's actions and with them anything.
        const SPageEvents& events = FindPageEvents(*shown);
        if (!ConnectPageEvent(*shown, events.m_FadeIn, kFadeInEvent, this, events.m_NewPageOnFadeIn,
                              kNewPageFunction))
            TV_LOG_ERROR(0, "%s: page %d does not report its fade-in", GetPath().c_str(), page);
        // Only a CPage has the function; any other page simply runs no actions.
        ConnectPageEvent(*shown, events.m_FadeIn, kFadeInEvent, shown, events.m_ShowPage, kShowPageFunction);
    }
    // The last page first: a single page is the last one.
    if (page == count)
    {
        FadeOutButton(m_NextPageButton);
        FadeInButton(m_PrevPageButton);
        FadeOutButton(m_NextPage);
        FadeInButton(m_PrevPage);
    }
    else if (page == 1)
    {
        FadeOutButton(m_PrevPageButton);
        FadeInButton(m_NextPageButton);
        FadeOutButton(m_PrevPage);
        FadeInButton(m_NextPage);
    }
    else
    {
        FadeInButton(m_PrevPageButton);
        FadeInButton(m_NextPageButton);
        FadeInButton(m_PrevPage);
        FadeInButton(m_NextPage);
    }
    m_CurrentPage = page;
    m_Switching = false;
}

void CPageContainer::KeepToRegistryGeneration()
{
    const uint64_t generation = GetTypeRegistryGeneration();
    if (generation == m_PageEventsGeneration)
        return;
    m_PageEvents.clear();
    m_ShowNewPage.reset();
    m_ShowNewPageFound = false;
    m_PageEventsGeneration = generation;
}

const CPageContainer::SPageEvents& CPageContainer::FindPageEvents(const CWidget& page)
{
    KeepToRegistryGeneration();
    const CClassTypeInfo* type = page.GetTypeInfo().get();
    for (const SPageEvents& events : m_PageEvents)
    {
        if (events.m_PageType == type)
            return events;
    }
    SPageEvents& events = m_PageEvents.emplace_back();
    events.m_PageType = type;
    const CClassTypeInfo* own = GetTypeInfo().get();
    if (type == nullptr || own == nullptr)
        return events;
    events.m_FadeOut = type->FindTrigger(kFadeOutEvent);
    events.m_FadeIn = type->FindTrigger(kFadeInEvent);
    if (events.m_FadeOut)
        events.m_NewPageOnFadeOut = own->FindFunction(kNewPageFunction, events.m_FadeOut->GetFunctionType());
    if (events.m_FadeIn)
    {
        events.m_NewPageOnFadeIn = own->FindFunction(kNewPageFunction, events.m_FadeIn->GetFunctionType());
        events.m_ShowPage = type->FindFunction(kShowPageFunction, events.m_FadeIn->GetFunctionType());
    }
    return events;
}

void CPageContainer::ShowNextPage()
{
    const int32_t current = GetCurrentPage();
    if (current < GetPageCount())
        ShowPage(current + 1);
}

void CPageContainer::ShowPrevPage()
{
    const int32_t current = GetCurrentPage();
    if (current >= 2)
        ShowPage(current - 1);
}

void CPageContainer::ShowFirstPage()
{
    ShowPage(1);
}

void CPageContainer::ShowLastPage()
{
    ShowPage(GetPageCount());
}

void CPageContainer::OnNewPage()
{
    KeepToRegistryGeneration();
    if (!m_ShowNewPageFound)
    {
        // Found on the container's own class, as the name would be.
        const std::shared_ptr<CClassTypeInfo>& type = GetTypeInfo();
        m_ShowNewPage = type ? type->FindTrigger(kNewPageEvent) : nullptr;
        m_ShowNewPageFound = true;
    }
    FireFoundTrigger(m_ShowNewPage.get());
}

void CPageContainer::OnLoad()
{
    CPanel::OnLoad();
    const CHierarchy* hierarchy = GetHierarchyPtr();
    if ((hierarchy != nullptr && hierarchy->IsDataOnly()) || m_Initialised)
        return;
    const int32_t count = GetPageCount();
    if (count >= 1)
    {
        if (CWidget* first = PageWidget(1))
        {
            first->FadeIn(0.0f);
            first->SetEnabled(true);
        }
    }
    for (int32_t page = 2; page <= count; ++page)
    {
        if (CVisibleObject* visible = GetChildPtr(static_cast<uint32_t>(page - 1))->GetAsVisible())
            visible->SetVisible(false);
    }
    if (m_HasCommonPage && GetChildCount() > 0)
    {
        if (CVisibleObject* common = GetChildPtr(GetChildCount() - 1)->GetAsVisible())
            common->SetVisible(true);
    }
    PrepareButton(m_PrevPageButton, false);
    PrepareButton(m_PrevPage, false);
    PrepareButton(m_NextPageButton, true);
    PrepareButton(m_NextPage, true);
    m_Initialised = true;
}

bool CPage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(SetFieldFlags(CreateField("Events", "OnShow"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kShowPageFunction, &CPage::OnShowPage));
    return true;
}

void CPage::OnShowPage()
{
    FireActions("OnShow");
}

bool CPageContainerAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Page Container", &CPageContainerAction::m_PageContainer));
    return true;
}

std::shared_ptr<CPageContainer> FindPageContainer(const CHierarchyObject& from,
                                                  const reference_ptr<CPageContainer>& reference)
{
    if (std::shared_ptr<CPageContainer> container = reference.lock())
        return container;
    // A reference that is set but gone stays gone: it is not replaced by the nearest container.
    if (!reference.IsEmpty())
        return nullptr;
    for (CHierarchyObject* parent = from.GetParentPtr(); parent != nullptr; parent = parent->GetParentPtr())
    {
        if (auto* container = dynamic_cast<CPageContainer*>(parent))
            return container->GetSelfAs<CPageContainer>();
    }
    return nullptr;
}

std::shared_ptr<CPageContainer> CPageContainerAction::FindPageContainer() const
{
    return Tovra::FindPageContainer(*this, m_PageContainer);
}

void CPageContainerAction::SetPageContainer(const std::shared_ptr<CPageContainer>& container)
{
    m_PageContainer = reference_ptr<CPageContainer>(container);
}

bool CShowNextPageAction::DoFireAction()
{
    std::shared_ptr<CPageContainer> container = FindPageContainer();
    if (!container)
        return false;
    container->ShowNextPage();
    return true;
}

bool CShowPrevPageAction::DoFireAction()
{
    std::shared_ptr<CPageContainer> container = FindPageContainer();
    if (!container)
        return false;
    container->ShowPrevPage();
    return true;
}

bool CShowPageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The misspelt name is the one saved files carry.
    type->AddField(CreateField("", "Page Numebr", &CShowPageAction::m_PageNumber));
    return true;
}

bool CShowPageAction::DoFireAction()
{
    std::shared_ptr<CPageContainer> container = FindPageContainer();
    if (!container)
        return false;
    container->ShowPage(m_PageNumber);
    return true;
}
} // namespace Tovra
