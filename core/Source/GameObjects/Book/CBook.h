#pragma once
// A flippable book on a scene: a panel that holds an ordered list of pages and shows two of them side by
// side, or one when the book is closed on a cover. Pages 2k and 2k + 1 are the front and the back of one
// leaf; the current page number names the spread on view (0 closed on the front cover, count - 1 closed on
// the back). Leaves turn by clicks on a page or a switcher, by dragging a page and by the show-page action;
// while a leaf turns its two sides squeeze, and when it lands the new spread's pages run their "OnShow"
// actions. The book may slide between three authored positions with the leaf that opens or closes it, and
// through its hint hook leads the hint system to pages marked as required until they have been seen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"
#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBookPage;
class CBookPageSwitcher;

class CBook : public CPanel
{
    TV_RTTI_CLASS(CBook, CPanel)

public:
    static constexpr const char* kHintHookName = "__HintHook";

    // ---- The page model
    int32_t GetPageCount() const { return static_cast<int32_t>(m_Pages.size()); }
    int32_t GetCurrentPageNumber() const { return m_CurrentPage; }
    int32_t GetLeftPageIndex() const;
    int32_t GetRightPageIndex() const;
    static int32_t GetPartnerPageIndex(int32_t index) { return index % 2 == 0 ? index + 1 : index - 1; }
    bool IsValidPageIndex(int32_t index) const { return index >= 0 && index < GetPageCount(); }
    std::shared_ptr<CBookPage> GetPage(int32_t index) const;
    int32_t GetPageIndex(const std::shared_ptr<CBookPage>& page) const;
    bool IsPageVisible(const std::shared_ptr<CBookPage>& page) const;
    bool IsPageIndexVisibleFrom(int32_t spread, int32_t index) const;
    bool HasPreviousPage() const;
    bool HasNextPage() const;
    bool IsAnyPageFlippingLeft() const;
    bool IsAnyPageFlippingRight() const;
    bool IsAnyPageDragged() const;
    bool IsOtherPageFlipping(int32_t index) const;
    float GetPageFlipTime() const { return m_PageFlipTime; }
    const std::string& GetPageFlipSound() const { return m_PageFlipSound; }
    bool IsMoving() const { return m_Moving; }
    std::shared_ptr<CHintLogicObjectHook> GetHintHook() const { return m_HintHook.lock(); }

    // ---- Turning
    bool FlipForward();
    bool FlipBackward();
    bool ShowPage(const std::shared_ptr<CBookPage>& page);
    void OnPageFlipAnimationFinished(int32_t index, bool endsVisible);
    void UpdatePageSwitchers(bool canGoBack, bool canGoForward, bool instant);
    void UpdatePagesVisibility();
    void ApplyCustomPosition();

    // ---- Turning by drag
    bool CanDragPage(int32_t index) const;
    void BeginPageDrag(int32_t index, bool towardsLeft);
    void SetPageDragProgress(int32_t index, float progress, bool towardsLeft);
    void FinishPageDrag(int32_t index, float progress, bool towardsLeft, bool forced);

    // ---- Hints
    bool HasHintOnShownPage() const;
    bool HasPendingPageAhead() const;
    bool HasPendingPageBehind() const;
    virtual bool IsHintAvailable();
    virtual bool ExecuteHint();
    virtual bool ShowHint();

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    // Idle as a panel while it does not move.
    const CHierarchyObject* UpdateIdleReference() const override;
    bool IsOwnUpdateIdle() override;
    void RefreshRenderState() override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;

private:
    bool IsLoadedForReport() const;
    // Both sides of the leaf of page i, when they resolve.
    template <class Visit>
    void ForLeaf(int32_t index, Visit&& visit) const;
    void StartMove(const vec2& from, const vec2& to);
    void PlayFlipSound();
    void HidePageAndPartner(int32_t index, int32_t partner);
    bool IsPageInSpread(int32_t spread, int32_t index) const;
    void FastForwardAnimatingPages(bool lastFirst);

    std::vector<reference_ptr<CBookPage>> m_Pages;
    std::vector<reference_ptr<CBookPageSwitcher>> m_Switchers;
    float m_PageFlipTime = 1.0f;
    int32_t m_CurrentPage = 0;
    bool m_AllowClosingOnFrontCover = true;
    bool m_AllowClosingOnBackCover = true;
    bool m_UseCustomPositions = false;
    vec2 m_OnFrontCover;
    vec2 m_OnNormalPage;
    vec2 m_OnBackCover;
    std::string m_PageFlipSound;
    reference_ptr<CHintLogicObjectHook> m_HintHook;

    bool m_Moving = false;
    float m_MoveElapsed = 0.0f;
    vec2 m_MoveStart;
    vec2 m_MoveEnd;
};
} // namespace Tovra
