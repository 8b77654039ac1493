#pragma once
// One tab of the diary: it owns a set of pages and shows one at a time. In page mode its pages are the
// diary pages of its subtree; only unlocked ones are read, in the order they were unlocked, the current one
// under the "Active page widget" and the rest under the "All pages widget". A turn changes the index and
// plays the "Switch page scenario", which calls SwitchPages when the visible page must change. In generator
// mode a page generator among its children builds the pages and the tab only forwards the turns. The paging
// lists fire "OnFirstPageReached", "OnLastPageReached", "OnFirstPageLeaved" and "OnLastPageLeaved" for the
// content's turn buttons.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CCustomAction;
class CDiary;
class CDiaryPage;
class CDiaryPageGenerator;
class CScenario;

class CDiaryTab : public CWidget
{
    TV_RTTI_CLASS(CDiaryTab, CWidget)

public:
    virtual void ShowNextPage();
    virtual void ShowPreviousPage();
    // Brings the page up at once; false for a page the tab does not page through, or in generator mode.
    virtual bool ShowPage(const reference_ptr<CDiaryPage>& page);
    // Changes the index and plays the switch scenario; false for an index outside the pages.
    virtual bool SetCurrentPage(int32_t index);
    virtual bool CanShowNextPage();
    virtual bool CanShowPreviousPage();
    // Attaches the current page and fires the reached events.
    virtual void SwitchPages();
    virtual void PlaySwitchPageScenario();
    // A page was unlocked (or, empty, the generator changed its pages): the page joins the reading order
    // and the diary hears of it.
    virtual void OnContentChanged(const reference_ptr<CDiaryPage>& page);
    virtual std::shared_ptr<CDiary> GetDiary();

    // Has the diary show this tab.
    void ShowInDiary();
    void ShowTemplatePage();
    void UpdatePageNumbers();
    int32_t GetCurrentPage() const;
    int32_t GetPageCount() const;
    bool HasCurrentPage() const;
    bool IsGeneratorMode() const;
    reference_ptr<CScenario> GetContentChangedScenario() const { return m_ContentChangedScenario; }
    // The pages the tab turns through, in reading order.
    const std::vector<reference_ptr<CDiaryPage>>& GetPagingList() const;

    void OnLoad() override;
    void EnterLocation() override;
    void FastForward() override;
    bool IsAnimating(float& remaining) override;

private:
    void FindPageGenerator();
    void CollectPages();
    void InitCurrentPage();
    // What a turn of either direction does first; true when the page mode may turn the index.
    bool BeginTurn(int32_t step);
    void RenumberPages();
    bool IsQuitPending() const;
    bool IsForReport() const;
    int32_t GetUnlockedCount() const { return static_cast<int32_t>(m_Unlocked.size()); }

    bool m_Entered = false;
    reference_ptr<CDiaryPageGenerator> m_Generator;
    reference_ptr<CDiary> m_Diary;
    std::vector<reference_ptr<CDiaryPage>> m_AllPages;
    std::vector<reference_ptr<CDiaryPage>> m_Unlocked;
    int32_t m_CurrentPage = -1;
    reference_ptr<CScenario> m_SwitchScenario;
    reference_ptr<CHierarchyObject> m_ActivePageWidget;
    reference_ptr<CHierarchyObject> m_AllPagesWidget;
    reference_ptr<CWidget> m_TemplatePage;
    reference_ptr<CScenario> m_ContentChangedScenario;
    reference_ptr<CCustomAction> m_QuitActions;
    bool m_QuitFired = false;
    int32_t m_PageCount = 0;
};
} // namespace Tovra
