/*
 * Splits a page turn into two steps: the turn methods change an index and play the switch
 * scenario, and SwitchPages then moves the page objects and fires the reached events. OnLoad looks
 * for a generator before it collects pages, because the paging methods branch on whether
 * m_Generator is set. Without one, m_CurrentPage indexes whichever list GetPagingList returns, so
 * index and list have to be changed with each other in mind. EnterLocation brings the event
 * listeners in line with the page and sets m_Entered, after which OnLoad no longer rebuilds the
 * lists.
 */
#include "core/Source/GameObjects/Diary/CDiaryTab.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/Actions/CCustomAction.h"
#include "core/Source/GameObjects/Diary/CDiary.h"
#include "core/Source/GameObjects/Diary/CDiaryPage.h"
#include "core/Source/GameObjects/Diary/CDiaryPageGenerator.h"
#include "core/Source/GameObjects/Diary/CDiaryPageNumber.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Objects/CScenario.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CDiaryTab, 0)

bool CDiaryTab::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Switch page scenario", &CDiaryTab::m_SwitchScenario)) |
        FieldDescription("Select a scenario to be played on page flip.");
    type->AddField(CreateField("", "Active page widget", &CDiaryTab::m_ActivePageWidget)) |
        FieldDescription("Select a widget to attach the active page to.");
    type->AddField(CreateField("", "All pages widget", &CDiaryTab::m_AllPagesWidget)) |
        FieldDescription("Select a widget to attach the all pages to.");
    type->AddField(CreateField("", "Content changed scenario", &CDiaryTab::m_ContentChangedScenario)) |
        FieldDescription("Select a scenario to be played when new content is available.");
    type->AddField(CreateField("", "Template page", &CDiaryTab::m_TemplatePage));
    type->AddField(CreateField("", "current_page", &CDiaryTab::m_CurrentPage)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Quit actions", &CDiaryTab::m_QuitActions));
    // "OnContentChanged" is named by content through its children alone; registered, the list walk finds it.
    for (const char* list :
         {"OnFirstPageReached", "OnLastPageReached", "OnFirstPageLeaved", "OnLastPageLeaved", "OnContentChanged"})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunctionDef("SwitchPages", &CDiaryTab::SwitchPages));
    type->AddFunction(CreateFunctionDef("ShowNextPage", &CDiaryTab::ShowNextPage));
    type->AddFunction(CreateFunctionDef("ShowPreviousPage", &CDiaryTab::ShowPreviousPage));
    return true;
}

// ---- What the tab pages through --------------------------------------------------------------------------

bool CDiaryTab::IsForReport() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy && hierarchy->GetCreationFlag1();
}

const std::vector<reference_ptr<CDiaryPage>>& CDiaryTab::GetPagingList() const
{
    // m_CurrentPage is a position in this list. The caller gets a reference to the member, so a
    // page added to m_Unlocked later shows up in it and invalidates iterators taken before.
    return IsForReport() ? m_AllPages : m_Unlocked;
}

bool CDiaryTab::IsGeneratorMode() const
{
    return m_Generator.lock() != nullptr;
}

int32_t CDiaryTab::GetCurrentPage() const
{
    std::shared_ptr<CDiaryPageGenerator> generator = m_Generator.lock();
    return generator ? generator->GetCurrentPageIndex() : m_CurrentPage;
}

int32_t CDiaryTab::GetPageCount() const
{
    std::shared_ptr<CDiaryPageGenerator> generator = m_Generator.lock();
    return generator ? generator->GetGeneratedPageCount() : m_PageCount;
}

bool CDiaryTab::HasCurrentPage() const
{
    return GetCurrentPage() >= 0;
}

bool CDiaryTab::CanShowNextPage()
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_Generator.lock())
        return generator->GetCurrentPageIndex() < generator->GetGeneratedPageCount() - 1;
    // The sum is 0 when there is no current page, so a non-empty list still offers a next page.
    // The second test rejects indexes below -1, which the cast would turn into huge numbers.
    return static_cast<size_t>(m_CurrentPage + 1) < GetPagingList().size() && m_CurrentPage + 1 >= 0;
}

bool CDiaryTab::CanShowPreviousPage()
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_Generator.lock())
        return generator->GetCurrentPageIndex() != 0;
    return m_CurrentPage > 0;
}

std::shared_ptr<CDiary> CDiaryTab::GetDiary()
{
    // The lookup runs again as long as no diary was found or the one found is gone.
    if (!m_Diary.lock())
        m_Diary = reference_ptr<CDiary>(DynamicCast<CDiary>(FindAncestorOfType(CDiary::GetStaticTypeInfoPtr())));
    return m_Diary.lock();
}

void CDiaryTab::ShowInDiary()
{
    if (std::shared_ptr<CDiary> diary = GetDiary())
        diary->ShowTab(GetSelfAs<CDiaryTab>());
}

void CDiaryTab::ShowTemplatePage()
{
    if (std::shared_ptr<CWidget> page = m_TemplatePage.lock())
    {
        page->SetVisible(true);
        page->SetAlpha(1.0f);
    }
}

void CDiaryTab::UpdatePageNumbers()
{
    std::shared_ptr<CHierarchyObjectCollection> numbers =
        CollectDescendantsOfType(CDiaryPageNumber::GetStaticTypeInfoPtr());
    for (uint32_t i = 0; numbers && i < numbers->GetCount(); ++i)
    {
        if (std::shared_ptr<CDiaryPageNumber> number = DynamicCast<CDiaryPageNumber>(numbers->GetAt(i)))
            number->UpdateText();
    }
}

void CDiaryTab::PlaySwitchPageScenario()
{
    if (std::shared_ptr<CScenario> scenario = m_SwitchScenario.lock())
        scenario->Play();
}

bool CDiaryTab::IsQuitPending() const
{
    // The quit actions hold the tab in the animating state until FastForward fires them, once, and
    // only while the tab is visible.
    return m_QuitActions.lock() && !m_QuitFired && IsVisible();
}

// ---- Load ------------------------------------------------------------------------------------------------

void CDiaryTab::FindPageGenerator()
{
    // The old reference is dropped first, so a repeated load can't keep a generator that is no
    // longer a child. Only direct children are searched, and the first match wins.
    m_Generator = reference_ptr<CDiaryPageGenerator>();
    for (uint32_t i = 0; i < GetChildCount(); ++i)
    {
        if (std::shared_ptr<CDiaryPageGenerator> generator = DynamicCast<CDiaryPageGenerator>(GetChild(i)))
        {
            m_Generator = reference_ptr<CDiaryPageGenerator>(generator);
            return;
        }
    }
}

void CDiaryTab::CollectPages()
{
    // OnLoad can run more than once before the location is entered, so both lists start empty to
    // avoid duplicates.
    m_AllPages.clear();
    m_Unlocked.clear();
    if (std::shared_ptr<CHierarchyObjectCollection> pages =
            CollectDescendantsOfType(CDiaryPage::GetStaticTypeInfoPtr()))
    {
        for (uint32_t i = 0; i < pages->GetCount(); ++i)
            m_AllPages.emplace_back(DynamicCast<CDiaryPage>(pages->GetAt(i)));
    }
    // For a report the pages keep the collection's order and their own numbers, and m_Unlocked
    // stays empty.
    if (!IsForReport())
    {
        // The sort below is stable, so unlocked pages with equal numbers keep the order in which
        // they were collected.
        for (const reference_ptr<CDiaryPage>& reference : m_AllPages)
        {
            std::shared_ptr<CDiaryPage> page = reference.lock();
            if (page && page->IsUnlocked())
                m_Unlocked.push_back(reference);
        }
        // A page that is gone sorts as not smaller than any other.
        std::stable_sort(m_Unlocked.begin(), m_Unlocked.end(),
                         [](const reference_ptr<CDiaryPage>& a, const reference_ptr<CDiaryPage>& b)
                         {
                             std::shared_ptr<CDiaryPage> left = a.lock();
                             std::shared_ptr<CDiaryPage> right = b.lock();
                             return left && right && left->GetPageNumber() < right->GetPageNumber();
                         });
        // Numbers become list positions once the order is settled: pages numbered 3, 7 and 9 get
        // 0, 1 and 2.
        for (size_t i = 0; i < m_Unlocked.size(); ++i)
        {
            if (std::shared_ptr<CDiaryPage> page = m_Unlocked[i].lock())
                page->SetPageNumber(static_cast<int32_t>(i));
        }
    }
    m_PageCount = GetUnlockedCount();
}

void CDiaryTab::InitCurrentPage()
{
    // An index of 0 or more is kept. With an empty list the index stays negative, which
    // HasCurrentPage reads as no page.
    if (m_CurrentPage < 0 && !GetPagingList().empty())
        m_CurrentPage = 0;
}

void CDiaryTab::RenumberPages()
{
    // Unlike CollectPages this doesn't sort: the list order is already the reading order, and a
    // page just appended as the fourth gets number 3.
    m_PageCount = GetUnlockedCount();
    for (size_t i = 0; i < m_Unlocked.size(); ++i)
    {
        if (std::shared_ptr<CDiaryPage> page = m_Unlocked[i].lock())
            page->SetPageNumber(static_cast<int32_t>(i));
    }
}

void CDiaryTab::OnLoad()
{
    CWidget::OnLoad();
    // Once the location is entered, the lists carry the order in which pages were unlocked since;
    // collecting again would rebuild them.
    if (m_Entered)
        return;
    FindPageGenerator();
    if (IsGeneratorMode())
        return;
    CollectPages();
    InitCurrentPage();
}

// ---- Turning ---------------------------------------------------------------------------------------------

void CDiaryTab::SwitchPages()
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_Generator.lock())
    {
        const int32_t requested = generator->GetRequestedPage();
        // With 5 generated pages a request of 7 becomes 4, and a request of -1 becomes 0.
        const int32_t target = requested < 0 ? 0 : std::min(requested, generator->GetGeneratedPageCount() - 1);
        // The clamped value is written back because BeginTurn adds to it; otherwise turns past the
        // end would pile up and need as many turns back before anything moved.
        generator->SetRequestedPage(target);
        if (target != generator->GetCurrentPageIndex())
            generator->ShowPage(target, -1);
        UpdatePageNumbers();
        return;
    }
    // The labels are refreshed before the checks below, so they follow the index even when there
    // is no widget to attach a page to.
    UpdatePageNumbers();
    std::shared_ptr<CHierarchyObject> active = m_ActivePageWidget.lock();
    std::shared_ptr<CHierarchyObject> all = m_AllPagesWidget.lock();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    if (!active || !all || !hierarchy || m_CurrentPage < 0)
        return;
    // Empties the active widget from its last child on, as each move shortens the child list. A
    // refused move leaves the count unchanged, so the loop has to break there or it would never
    // end.
    while (active->GetChildCount() > 0)
    {
        if (!hierarchy->MoveObject(active->GetChild(active->GetChildCount() - 1), all, false))
            break;
    }
    const std::vector<reference_ptr<CDiaryPage>>& pages = GetPagingList();
    if (static_cast<size_t>(m_CurrentPage) < pages.size())
    {
        if (std::shared_ptr<CDiaryPage> page = pages[static_cast<size_t>(m_CurrentPage)].lock())
            hierarchy->MoveObject(page, active, false);
    }
    else
    {
        TV_LOG_ERROR(1, "Diary encountered strange error! Actual page %i, page count %i", m_CurrentPage,
                     static_cast<int32_t>(pages.size()));
    }
    if (m_CurrentPage == 0)
        FireActions("OnFirstPageReached");
    // A single unlocked page is first and last at once, so index 0 fires both reached events.
    const int32_t unlocked = GetUnlockedCount();
    if (m_CurrentPage == unlocked - 1 || unlocked == 0)
        FireActions("OnLastPageReached");
}

void CDiaryTab::ShowNextPage()
{
    // BeginTurn has to come first: it does the whole job in generator mode and when there is no
    // current page, and its false result then ends the turn here.
    if (!BeginTurn(1) || !CanShowNextPage())
        return;
    ++m_CurrentPage;
    // Index 1 right after a step forward means that page 0 was just left.
    if (m_CurrentPage == 1)
        FireActions("OnFirstPageLeaved");
    PlaySwitchPageScenario();
}

void CDiaryTab::ShowPreviousPage()
{
    if (!BeginTurn(-1) || !CanShowPreviousPage())
        return;
    --m_CurrentPage;
    // With 5 unlocked pages the last index is 4, so arriving at 3 = 5 - 2 means that the last page
    // was just left.
    if (m_CurrentPage == GetUnlockedCount() - 2 && m_CurrentPage >= 0)
        FireActions("OnLastPageLeaved");
    PlaySwitchPageScenario();
}

bool CDiaryTab::BeginTurn(int32_t step)
{
    // Requests add up here, with no check for a playing scenario: two forward turns before the
    // next SwitchPages take the request from 2 to 4.
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_Generator.lock())
    {
        // The generator's index is clamped when the switch scenario calls SwitchPages.
        generator->SetRequestedPage(generator->GetRequestedPage() + step);
        PlaySwitchPageScenario();
        return false;
    }
    // With no current page, a turn in either direction selects the first page instead of stepping,
    // so the caller must not move the index as well.
    if (!HasCurrentPage())
    {
        InitCurrentPage();
        PlaySwitchPageScenario();
        return false;
    }
    // Without a switch scenario, or while it plays, nothing turns.
    std::shared_ptr<CScenario> scenario = m_SwitchScenario.lock();
    return scenario && !scenario->IsPlaying();
}

bool CDiaryTab::SetCurrentPage(int32_t index)
{
    if (std::shared_ptr<CDiaryPageGenerator> generator = m_Generator.lock())
    {
        generator->ShowPage(index, -1);
        UpdatePageNumbers();
        return true;
    }
    // The cast turns a negative index into a huge one, -1 into 4294967295, so one comparison
    // covers both ends of the range.
    if (static_cast<uint32_t>(index) >= GetPagingList().size())
        return false;
    // The index is set before the scenario plays, because SwitchPages, called from the scenario,
    // reads it to choose the page to attach.
    m_CurrentPage = index;
    PlaySwitchPageScenario();
    return true;
}

bool CDiaryTab::ShowPage(const reference_ptr<CDiaryPage>& page)
{
    if (IsGeneratorMode())
        return false;
    // SwitchPages knows only the new index, so the old one is kept to tell afterwards which end
    // was left.
    const int32_t old = m_CurrentPage;
    const std::vector<reference_ptr<CDiaryPage>>& pages = GetPagingList();
    const auto found = std::find_if(pages.begin(), pages.end(), [&page](const reference_ptr<CDiaryPage>& entry)
                                    { return entry.GetId() == page.GetId(); });
    const bool shown = found != pages.end();
    if (shown)
    {
        m_CurrentPage = static_cast<int32_t>(found - pages.begin());
        SwitchPages();
    }
    // Reached events come from SwitchPages and so precede these. Going from page 0 to page 2 of 3
    // fires "OnLastPageReached", then "OnFirstPageLeaved".
    if (m_CurrentPage != old)
    {
        if (old == GetUnlockedCount() - 1)
            FireActions("OnLastPageLeaved");
        if (old == 0)
            FireActions("OnFirstPageLeaved");
    }
    return shown;
}

void CDiaryTab::OnContentChanged(const reference_ptr<CDiaryPage>& page)
{
    if (IsGeneratorMode())
    {
        UpdatePageNumbers();
    }
    else if (std::none_of(m_Unlocked.begin(), m_Unlocked.end(),
                          [&page](const reference_ptr<CDiaryPage>& entry) { return entry.GetId() == page.GetId(); }))
    {
        // The new page goes to the end, so the positions of the others and the current index stay
        // valid. A page already listed skips this block, but the diary is still told below.
        m_Unlocked.push_back(page);
        // For the first page ever unlocked this lifts the index from -1 to 0; without it
        // SwitchPages would return before attaching anything.
        InitCurrentPage();
        SwitchPages();
        RenumberPages();
        FireActions("OnContentChanged");
    }
    if (std::shared_ptr<CDiary> diary = GetDiary())
        diary->OnNewContent(GetSelfAs<CDiaryTab>(), page.lock());
}

// ---- Location and fast-forward ---------------------------------------------------------------------------

void CDiaryTab::EnterLocation()
{
    if (m_Entered)
        return;
    SwitchPages();
    const int32_t current = GetCurrentPage();
    const int32_t count = IsGeneratorMode() ? GetPageCount() : GetUnlockedCount();
    // Exactly one event of each pair fires, so listeners start in a definite state: page 0 of 3
    // gives "OnFirstPageReached" and "OnLastPageLeaved". SwitchPages alone fires no left events,
    // and none at all in generator mode.
    FireActions(current <= 0 ? "OnFirstPageReached" : "OnFirstPageLeaved");
    FireActions(current == count - 1 || count == 0 ? "OnLastPageReached" : "OnLastPageLeaved");
    m_Entered = true;
}

void CDiaryTab::FastForward()
{
    CWidget::FastForward();
    if (!IsQuitPending())
        return;
    if (std::shared_ptr<CCustomAction> quit = m_QuitActions.lock())
        quit->Fire(false);
    // Ends the pending state, so IsAnimating falls back to the widget's own answer and a second
    // fast-forward doesn't fire the actions again.
    m_QuitFired = true;
}

bool CDiaryTab::IsAnimating(float& remaining)
{
    // While the quit actions are pending the base class isn't asked, and remaining keeps the value
    // the caller passed in.
    return IsQuitPending() || CWidget::IsAnimating(remaining);
}
} // namespace Tovra
