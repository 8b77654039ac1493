#pragma once
// A book-like panel: its child widgets are pages of which one shows at a time, next and previous buttons move
// between them and disappear at the ends, and a switch fades the old page out and the new one in. With
// "Has Common Page" the last child is a frame that stays under every page. CPage runs its "OnShow" actions
// when it has faded in; three actions drive a container from action lists.

#include <cstdint>
#include <memory>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CClassTypeInfo;
class CFunctionDef;
class CTriggerDef;

class CPageContainer : public CPanel
{
    TV_RTTI_CLASS(CPageContainer, CPanel)

public:
    // How long a page, or a button, fades out or in on a switch.
    static constexpr float kFadeSeconds = 0.125f;

    virtual void ShowNextPage();
    virtual void ShowPrevPage();
    virtual void ShowFirstPage();
    virtual void ShowLastPage();
    // Pages are numbered from 1; a number outside the pages, or the current one, does nothing, and so does a
    // switch asked for while one is being made.
    virtual void ShowPage(int32_t page);

    // The page shown last; before any switch, the first page that is visible (0 when none is).
    int32_t GetCurrentPage();
    int32_t GetPageCount() const;
    // The target of every finished page fade: raises "OnShowNewPage".
    void OnNewPage();

    void OnLoad() override;

private:
    // The events a switch connects on a page of one class and the functions they call, found by name once
    // for that class: from a page's second visit on, its connects only confirm what is there.
    struct SPageEvents
    {
        const CClassTypeInfo* m_PageType = nullptr;
        std::shared_ptr<CTriggerDef> m_FadeOut;
        std::shared_ptr<CTriggerDef> m_FadeIn;
        std::shared_ptr<CFunctionDef> m_NewPageOnFadeOut;
        std::shared_ptr<CFunctionDef> m_NewPageOnFadeIn;
        std::shared_ptr<CFunctionDef> m_ShowPage;
    };

    CWidget* PageWidget(int32_t page) const;
    // Forgets what was found in an older generation of the type registry.
    void KeepToRegistryGeneration();
    const SPageEvents& FindPageEvents(const CWidget& page);

    reference_ptr<CWidget> m_NextPageButton;
    reference_ptr<CWidget> m_PrevPageButton;
    reference_ptr<CWidget> m_NextPage;
    reference_ptr<CWidget> m_PrevPage;
    bool m_HasCommonPage = false;
    bool m_Initialised = false;
    bool m_Switching = false;
    int32_t m_CurrentPage = 0;
    // Kept while the type registry's generation stays the one they were found in.
    std::vector<SPageEvents> m_PageEvents;
    // The container's own "OnShowNewPage", raised at the end of every page fade: by name, each was a look-up
    // and a text made.
    std::shared_ptr<CTriggerDef> m_ShowNewPage;
    bool m_ShowNewPageFound = false;
    uint64_t m_PageEventsGeneration = 0;
};

// The container a reference names or, while the reference is unset, the nearest container above the object;
// a reference that is set but gone gives none.
std::shared_ptr<CPageContainer> FindPageContainer(const CHierarchyObject& from,
                                                  const reference_ptr<CPageContainer>& reference);

class CPage : public CPanel
{
    TV_RTTI_CLASS(CPage, CPanel)

public:
    // Runs the page's "OnShow" actions; the container connects its fade-in's end here.
    void OnShowPage();
};

// The base of the page actions: drives "Page Container", or, while that is unset, the nearest container
// above the action.
class CPageContainerAction : public CActionLogic
{
    TV_RTTI_CLASS(CPageContainerAction, CActionLogic)

public:
    std::shared_ptr<CPageContainer> FindPageContainer() const;
    void SetPageContainer(const std::shared_ptr<CPageContainer>& container);

private:
    reference_ptr<CPageContainer> m_PageContainer;
};

class CShowNextPageAction : public CPageContainerAction
{
    TV_RTTI_CLASS(CShowNextPageAction, CPageContainerAction)

protected:
    bool DoFireAction() override;
};

class CShowPrevPageAction : public CPageContainerAction
{
    TV_RTTI_CLASS(CShowPrevPageAction, CPageContainerAction)

protected:
    bool DoFireAction() override;
};

class CShowPageAction : public CPageContainerAction
{
    TV_RTTI_CLASS(CShowPageAction, CPageContainerAction)

protected:
    bool DoFireAction() override;

private:
    int32_t m_PageNumber = 1;
};
} // namespace Tovra
