#pragma once
// One side of one leaf of a book: a panel the designer fills like any other. Even pages are right-hand pages
// (the front of a leaf), odd ones left-hand pages (its back). A page turns with its leaf by a horizontal
// squeeze, runs "OnShow" and "OnHide" as it comes into view and leaves it, remembers that it was seen, and
// may be marked as required, so that the hint system sends the player to it until then. A click turns the
// book; a drag pulls the leaf across by hand.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/Source/Widgets/CPanel.h"

namespace Tovra
{
class CBook;

class CBookPage : public CPanel
{
    TV_RTTI_CLASS(CBookPage, CPanel)

public:
    static constexpr int32_t kPageCursorContext = 4;

    void FlipToLeft();
    void FlipToRight();
    void SetFlipProgress(float progress, bool towardsLeft);
    void StartFlipAnimation(float progress, bool towardsLeft, bool forced);
    void OnPageShow();
    void OnPageHide();
    void SetBook(const std::shared_ptr<CBook>& book) { m_Book = book; }
    std::shared_ptr<CBook> GetBook() const { return m_Book.lock(); }
    // Something for the player here still: the hint system finds a move inside, or the page is required and
    // not seen yet.
    bool NeedsAttention();

    int32_t GetIndex() const { return m_Index; }
    void SetIndex(int32_t index) { m_Index = index; }
    void SetFlipTime(float seconds) { m_FlipTime = seconds; }
    float GetFlipTime() const { return m_FlipTime; }
    float GetFlipElapsed() const { return m_FlipElapsed; }
    void SetFlipElapsed(float seconds) { m_FlipElapsed = seconds; }
    bool IsFlippingLeft() const { return m_FlippingLeft; }
    bool IsFlippingRight() const { return m_FlippingRight; }
    bool IsFlipping() const { return m_FlippingLeft || m_FlippingRight; }
    bool IsDragged() const { return m_Dragging; }
    bool IsRequired() const { return m_Required; }
    bool IsVisited() const { return m_Visited; }
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }
    void SetVisited(bool visited) { m_Visited = visited; }

    bool IsAnimating(float& remaining) override;
    void FastForward() override;
    void Update(float frameTime) override;
    // Idle as a panel while no turn and no drag runs.
    const CHierarchyObject* UpdateIdleReference() const override;
    bool IsOwnUpdateIdle() override;
    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    bool IsPointInside(float x, float y) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;

private:
    bool IsLoadedForReport() const;
    void StartFlip(bool towardsLeft);
    // The dragged point in the parent's space, the distance from the start point, and the progress towards
    // the page's own turning direction.
    vec2 DragPointer(const SDragGestureEventInfo& gesture) const;
    float DragProgress(const vec2& distance) const;

    bool m_Required = false;
    std::string m_Cursor = "Default";
    std::string m_CustomCursor;
    bool m_Visited = false;
    bool m_Active = false;

    bool m_FlippingLeft = false;
    bool m_FlippingRight = false;
    float m_FlipElapsed = 0.0f;
    float m_FlipTime = 1.0f;
    int32_t m_Index = -1;
    std::weak_ptr<CBook> m_Book;
    vec2 m_DragStart;
    bool m_Dragging = false;
    float m_DragTime = 0.0f;
};
} // namespace Tovra
