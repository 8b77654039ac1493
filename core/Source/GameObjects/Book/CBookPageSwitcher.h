#pragma once
// An on-screen control of a book: a click turns the book forward (type 0) or backward (any other type), a
// drag on it pulls the page it stands for, and the book fades it in and out as the spread allows turning that
// way. It also tells the hint search that a click here leads towards a page that still needs the player.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/Source/GameObjects/CLogicObject.h"

namespace Tovra
{
class CBook;
class CBookPage;

class CBookPageSwitcher : public CGameObject
{
    TV_RTTI_CLASS(CBookPageSwitcher, CGameObject)

public:
    static constexpr int32_t kTurnsForward = 0;
    static constexpr int32_t kTurnsBackward = 1;
    static constexpr int32_t kSwitcherCursorContext = 3;

    int32_t GetSwitcherType() const { return m_SwitcherType; }
    void SetBook(const std::shared_ptr<CBook>& book) { m_Book = book; }
    std::shared_ptr<CBook> GetBook() const { return m_Book.lock(); }

    void DragStart(SDragGestureEventInfo& gesture) override;
    void DragUpdate(SDragGestureEventInfo& gesture) override;
    void DragEnd(SDragGestureEventInfo& gesture) override;
    void DragCancel(SDragGestureEventInfo& gesture) override;
    void FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position) override;
    void FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position) override;
    void FireClickEvents(int32_t kind, const vec2& position) override;
    void GetExpectedGestures(std::set<int32_t>& gestures) override;
    void OnFadeOutFinished() override;
    bool HasDirectUseHint() const override;

private:
    int32_t m_SwitcherType = kTurnsForward;
    std::string m_Cursor = "Default";
    std::string m_CustomCursor;
    std::weak_ptr<CBook> m_Book;
    std::weak_ptr<CBookPage> m_DraggedPage;
};
} // namespace Tovra
