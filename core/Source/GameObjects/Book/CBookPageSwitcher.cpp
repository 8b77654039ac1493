/*
 * Turns clicks and drags on a control into page turns of a book. The book and the page being
 * dragged are held weakly, so the click, drag and hint code locks them first and does nothing once
 * they are gone. A click asks the book to flip; a drag picks its page at the start and hands the
 * later drag events to that same page until the end or a cancel drops it. Hovering sets a cursor
 * under the switcher's own context number, and the hint query asks the book about pages beyond the
 * shown ones.
 */
#include "core/Source/GameObjects/Book/CBookPageSwitcher.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Book/CBook.h"
#include "core/Source/GameObjects/Book/CBookPage.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBookPageSwitcher, 0)

namespace
{
constexpr const char* kSwitcherCursorField = "Cursor";
constexpr const char* kSwitcherImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;"
    "All image formats (*.dds *.jpg *.jpeg *.png)";
} // namespace

bool CBookPageSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Switcher type", &CBookPageSwitcher::m_SwitcherType)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", kSwitcherCursorField, &CBookPageSwitcher::m_Cursor)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Custom Cursor", &CBookPageSwitcher::m_CustomCursor)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kSwitcherImageFilter);
    return true;
}

void CBookPageSwitcher::FireClickEvents(int32_t kind, const vec2& position)
{
    CGameObject::FireClickEvents(kind, position);
    // The base has already seen the click, whatever its kind; other kinds stop here without
    // turning a page.
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    std::shared_ptr<CBook> book = m_Book.lock();
    if (!book)
        return;
    if (m_SwitcherType == kTurnsForward)
        book->FlipForward();
    else
        book->FlipBackward();
}

void CBookPageSwitcher::DragStart(SDragGestureEventInfo& gesture)
{
    // Cleared first, so that with the book gone the later drag events find no page instead of one
    // from an earlier drag. The choice made here holds for the whole drag, even if the book's page
    // indices change meanwhile.
    m_DraggedPage.reset();
    if (std::shared_ptr<CBook> book = m_Book.lock())
        m_DraggedPage = book->GetPage(m_SwitcherType == kTurnsForward ? book->GetRightPageIndex()
                                                                      : book->GetLeftPageIndex());
    // The page works the drag out from the record; where the switcher stands plays no part.
    if (std::shared_ptr<CBookPage> page = m_DraggedPage.lock())
        page->DragStart(gesture);
}

void CBookPageSwitcher::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (std::shared_ptr<CBookPage> page = m_DraggedPage.lock())
        page->DragUpdate(gesture);
}

void CBookPageSwitcher::DragEnd(SDragGestureEventInfo& gesture)
{
    if (std::shared_ptr<CBookPage> page = m_DraggedPage.lock())
        page->DragEnd(gesture);
    // Dropped after the page has had its end event; an update that arrives before the next start
    // then goes nowhere.
    m_DraggedPage.reset();
}

void CBookPageSwitcher::DragCancel(SDragGestureEventInfo& gesture)
{
    if (std::shared_ptr<CBookPage> page = m_DraggedPage.lock())
        page->DragCancel(gesture);
    m_DraggedPage.reset();
}

void CBookPageSwitcher::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CGameObject::FireMouseEnter(from, position);
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kSwitcherCursorContext, m_CustomCursor.empty() ? m_Cursor : m_CustomCursor);
}

void CBookPageSwitcher::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CGameObject::FireMouseLeave(to, position);
    // Uses the same context number as the enter handler, so the empty name replaces the entry made
    // there.
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kSwitcherCursorContext, std::string());
}

void CBookPageSwitcher::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CGameObject::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
}

void CBookPageSwitcher::OnFadeOutFinished()
{
    // Faded out, the switcher stays where it is, invisible and without input, ready to fade in again.
    SetAlpha(0.0f);
    SetVisible(true);
}

bool CBookPageSwitcher::HasDirectUseHint() const
{
    std::shared_ptr<CBook> book = m_Book.lock();
    // A hint on the shown page comes first: the switcher stays silent until nothing is left there,
    // even if pages further on are pending.
    if (!book || book->HasHintOnShownPage())
        return false;
    if (m_SwitcherType == kTurnsForward)
        return book->HasPendingPageAhead();
    if (m_SwitcherType == kTurnsBackward)
        return book->HasPendingPageBehind();
    // Reached for a type other than 0 and 1, which gives no hint.
    return false;
}
} // namespace Tovra
