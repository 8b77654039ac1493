/*
 * Runs one side of a leaf in a book: its turn animation, clicks, drags, cursor, and show and hide
 * events. The parity of the page's index settles its side: even pages lie on the right and turn
 * left, odd pages lie on the left and turn right. Clicks and drags go to the owning book, which is
 * held weakly and locked at each use. A turn is a direction flag plus elapsed time; Update
 * advances it, SetFlipProgress turns it into a horizontal scale, and at the end the book is told
 * whether this side stays on view.
 */
#include "core/Source/GameObjects/Book/CBookPage.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/ICursor.h"
#include "core/Source/GameObjects/Book/CBook.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBookPage, 0)

namespace
{
constexpr const char* kBookCursorField = "Cursor";
constexpr const char* kBookImageFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;"
    "All image formats (*.dds *.jpg *.jpeg *.png)";
// RegisterMembers names the event lists with these constants and FireActions looks them up by the
// same ones, so each pair must stay in step.
constexpr const char* kPageOnShow = "OnShow";
constexpr const char* kPageOnHide = "OnHide";
// A release this quick, this close to horizontal and in the page's own direction completes the turn.
constexpr float kFlickSeconds = 0.5f;
// The angle is measured from the vertical axis, so 90 is exactly horizontal and this window
// accepts 30 degrees to either side of it.
constexpr float kFlickLowestAngle = 60.0f;
constexpr float kFlickHighestAngle = 120.0f;
// The claim of a drag the page takes, as every draggable object makes it.
constexpr int32_t kDragClaim = 7;
constexpr float kRadiansToDegrees = 57.29577951308232f;
} // namespace

bool CBookPage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Requied", &CBookPage::m_Required)) |
        FieldDescription("If page is requied then hint will indicate that you must show it");
    type->AddField(CreateField("", kBookCursorField, &CBookPage::m_Cursor)) |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("", "Custom Cursor", &CBookPage::m_CustomCursor)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kBookImageFilter);
    type->AddField(CreateField("", "Visited", &CBookPage::m_Visited)) | FieldFlags(0x1);
    type->AddField(CreateField("", "Active", &CBookPage::m_Active)) | FieldFlags(0x1);
    for (const char* list : {kPageOnShow, kPageOnHide})
        type->AddField(SetFieldFlags(CreateField("Events", list), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

bool CBookPage::IsLoadedForReport() const
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    return hierarchy != nullptr && hierarchy->GetCreationFlag1();
}

// ---- Flipping
// ----------------------------------------------------------------------------------------------

void CBookPage::StartFlip(bool towardsLeft)
{
    if (IsFlipping())
    {
        TV_LOG_WARNING(0, "Page is already flipping.");
        return;
    }
    // Side and direction both come from the parity of the index, so a page without one cannot
    // turn.
    if (m_Index < 0)
    {
        TV_LOG_WARNING(0, "Page is not connected to any book");
        return;
    }
    m_FlipElapsed = 0.0f;
    m_FlippingLeft = towardsLeft;
    m_FlippingRight = !towardsLeft;
    // A page at rest counts as idle, so the mark is cleared here to have Update run the turn.
    ClearFrameIdle();
    // The side that comes into view may still be hidden when the turn starts.
    SetVisible(true);
}

void CBookPage::FlipToLeft()
{
    StartFlip(true);
}

void CBookPage::FlipToRight()
{
    StartFlip(false);
}

void CBookPage::SetFlipProgress(float progress, bool towardsLeft)
{
    // NaN counts as the start of the turn.
    const float p = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
    const bool right = m_Index % 2 == 0;
    // The side turned away narrows to nothing in the first half, the other side widens in the second.
    const bool squeezes = right == towardsLeft;
    // For a left turn, an even page at progress 0.25 has scale 0.5 while its odd partner is still
    // at zero; at 0.75 the even page is at zero and the partner at 0.5. The two are never wide at
    // the same time.
    if (squeezes)
        SetScale(p < 0.5f ? vec2{1.0f - 2.0f * p, 1.0f} : vec2{0.0f, 0.0f});
    else
        SetScale(p < 0.5f ? vec2{0.0f, 0.0f} : vec2{2.0f * p - 1.0f, 1.0f});
}

void CBookPage::StartFlipAnimation(float progress, bool towardsLeft, bool forced)
{
    float p = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
    bool left = towardsLeft;
    if (!forced && p < 0.5f)
    {
        // Not pulled far enough: the leaf falls back to where it came from.
        left = !left;
        // Mirroring the progress keeps the picture unbroken when the direction reverses. An even
        // page released at 0.3 of a left turn has scale 0.4; it becomes a right turn at 0.7, which
        // also gives 0.4, and only the last 0.3 of the flip time is left to play.
        p = 1.0f - p;
    }
    m_FlippingLeft = left;
    m_FlippingRight = !left;
    m_FlipElapsed = m_FlipTime * p;
    ClearFrameIdle();
}

void CBookPage::OnPageShow()
{
    TV_LOG_INFO(0, "Book: OnShow %d", m_Index);
    // The actions run before the flags change, so on a first showing they still find the page
    // unvisited.
    FireActions(kPageOnShow);
    m_Active = true;
    m_Visited = true;
}

void CBookPage::OnPageHide()
{
    TV_LOG_INFO(0, "Book: OnHide %d", m_Index);
    FireActions(kPageOnHide);
    m_Active = false;
}

bool CBookPage::NeedsAttention()
{
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    bool found = false;
    if (hints)
    {
        // The search looks only at what the player could reach: the page is shown and takes input while
        // asked.
        const bool hidden = !IsVisibleLocal();
        const bool noInput = !IsInputEnabled();
        if (hidden)
            SetVisible(true);
        if (noInput)
            SetNoInput(false);
        // Visibility and input are changed only for this search and put back right after it, each
        // only if it was changed, so the page's own state survives the question.
        found = hints->HasUseHintIn(GetSelfAs<CHierarchyObject>());
        if (hidden)
            SetVisible(false);
        if (noInput)
            SetNoInput(true);
    }
    // Without a hint system only this second test counts: a required page asks for attention until
    // its first OnPageShow.
    return found || (m_Required && !m_Visited);
}

// ---- Life
// --------------------------------------------------------------------------------------------------

bool CBookPage::IsAnimating(float& remaining)
{
    // The remaining time is left unwritten for a turn or a drag; only the panel's own answer can
    // fill it.
    if (IsFlipping() || m_Dragging)
        return true;
    return CPanel::IsAnimating(remaining);
}

void CBookPage::FastForward()
{
    CPanel::FastForward();
    if (m_Dragging)
    {
        // The leaf in the player's hand goes back and lands; the rest of that drag is not heard any more.
        m_Dragging = false;
        if (std::shared_ptr<CBook> book = m_Book.lock())
            book->FinishPageDrag(m_Index, 0.0f, m_Index % 2 == 0, false);
    }
    // Adding the whole flip time brings progress to at least 1 from any starting point, so this
    // single update lands the leaf and notifies the book.
    if (IsFlipping())
        Update(m_FlipTime);
}

const CHierarchyObject* CBookPage::UpdateIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CBookPage* const s_Reference = new CBookPage();
    return s_Reference;
}

bool CBookPage::IsOwnUpdateIdle()
{
    return CPanel::IsOwnUpdateIdle() && !m_Dragging && !IsFlipping();
}

void CBookPage::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (m_Dragging)
        m_DragTime += frameTime;
    if (!IsFlipping())
        return;
    m_FlipElapsed += frameTime;
    // A flip time of zero counts as finished, which avoids the division and lands the page on its
    // first update.
    const float t = m_FlipTime > 0.0f ? m_FlipElapsed / m_FlipTime : 1.0f;
    SetFlipProgress(t, m_FlippingLeft);
    if (t < 1.0f)
        return;
    const bool odd = m_Index % 2 != 0;
    // A left turn uncovers the odd side and a right turn the even one, so the partner of the page
    // that ends visible reports false.
    const bool endsVisible = (m_FlippingLeft && odd) || (m_FlippingRight && !odd);
    // The flags are cleared before the book is called, so that it no longer finds this page
    // turning while it handles the landing.
    m_FlippingLeft = false;
    m_FlippingRight = false;
    if (std::shared_ptr<CBook> book = m_Book.lock())
        book->OnPageFlipAnimationFinished(m_Index, endsVisible);
}

// ---- Input
// -------------------------------------------------------------------------------------------------

void CBookPage::FireClickEvents(int32_t kind, const vec2& position)
{
    CPanel::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    std::shared_ptr<CBook> book = m_Book.lock();
    if (!book)
        return;
    if (m_Index % 2 == 0)
        book->FlipForward();
    else
        book->FlipBackward();
}

void CBookPage::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CPanel::FireMouseEnter(from, position);
    // A custom cursor, when set, wins over the one picked from the list.
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kPageCursorContext, m_CustomCursor.empty() ? m_Cursor : m_CustomCursor);
}

void CBookPage::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CPanel::FireMouseLeave(to, position);
    if (const std::shared_ptr<ICursor>& cursor = SceneServices().m_Cursor)
        cursor->SetCursor(kPageCursorContext, std::string());
}

bool CBookPage::IsPointInside(float x, float y)
{
    const vec2 local = WorldToLocal(vec2{x, y}, true);
    const vec2 offset = IsLoadedForReport() ? vec2{} : GetActiveAreaOffset();
    // The area grows on the page's outer side only, away from the spine.
    const bool right = m_Index % 2 == 0;
    // With a width of 100 and an offset of 10, a right page accepts x between 0 and 110 and a left
    // page between -10 and 100. The bounds are exclusive, so a point exactly on the spine edge
    // belongs to neither range.
    const float left = right ? 0.0f : -offset.x;
    const float rightEdge = GetWidth() + (right ? offset.x : 0.0f);
    return left < local.x && local.x < rightEdge && -offset.y < local.y && local.y < GetHeight() + offset.y;
}

void CBookPage::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CPanel::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
}

// ---- Turning by drag
// ---------------------------------------------------------------------------------------

vec2 CBookPage::DragPointer(const SDragGestureEventInfo& gesture) const
{
    // Measured in the parent's space, because the page's own scale changes while it is dragged and
    // would distort the distance.
    return WorldToParent(gesture.position + gesture.offset, false);
}

float CBookPage::DragProgress(const vec2& distance) const
{
    const float width = GetWidth();
    // A page of no width turns nothing by hand.
    if (!(width > 0.0f))
        return 0.0f;
    const bool towardsLeft = m_Index % 2 == 0;
    if (towardsLeft ? !(distance.x < 0.0f) : !(distance.x >= 0.0f))
        return 0.0f;
    // A full turn takes a pull of two page widths, from one outer edge to the other: at width 300,
    // dragging 150 gives 0.25 and 300 gives 0.5, the point from which a release completes the
    // turn. A pull the wrong way has already returned zero.
    const float p = std::fabs(distance.x) / (2.0f * width);
    return p > 0.0f ? std::min(p, 1.0f) : 0.0f;
}

void CBookPage::DragStart(SDragGestureEventInfo& gesture)
{
    // The claim is made before any check, so a drag that the page then refuses is claimed as well.
    gesture.layer = kDragClaim;
    m_DragStart = DragPointer(gesture);
    if (IsFlipping())
    {
        m_Dragging = false;
        return;
    }
    if (std::shared_ptr<CBook> book = m_Book.lock())
    {
        if (!book->CanDragPage(m_Index))
        {
            m_Dragging = false;
            return;
        }
        // The book is told before the dragging flag is set, so during this call the page does not
        // yet count as dragged.
        book->BeginPageDrag(m_Index, m_Index % 2 == 0);
    }
    m_Dragging = true;
    m_DragTime = 0.0f;
    ClearFrameIdle();
}

void CBookPage::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    const float p = DragProgress(DragPointer(gesture) - m_DragStart);
    const bool towardsLeft = m_Index % 2 == 0;
    std::shared_ptr<CBook> book = m_Book.lock();
    if (!book)
        return;
    // A leaf turning the opposite way ends this drag; with the flag cleared, later updates and the
    // release are ignored.
    if ((!towardsLeft && book->IsAnyPageFlippingLeft()) || (towardsLeft && book->IsAnyPageFlippingRight()))
    {
        m_Dragging = false;
        return;
    }
    book->SetPageDragProgress(m_Index, p, towardsLeft);
}

void CBookPage::DragEnd(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    const vec2 distance = DragPointer(gesture) - m_DragStart;
    const float p = DragProgress(distance);
    const bool towardsLeft = m_Index % 2 == 0;
    // The arguments are x then y, which puts zero on the vertical axis. A pull of (-100, 20) gives
    // about 79 degrees and can be a flick; (-100, 80) gives about 51 and cannot.
    const float angle = std::fabs(std::atan2(distance.x, distance.y)) * kRadiansToDegrees;
    const bool forced =
        m_DragTime < kFlickSeconds && p > 0.0f && kFlickLowestAngle < angle && angle < kFlickHighestAngle;
    if (forced)
        TV_LOG_INFO(0, "Flick page");
    // The landing asks whether a page is dragged: this one no longer is.
    m_Dragging = false;
    if (std::shared_ptr<CBook> book = m_Book.lock())
        book->FinishPageDrag(m_Index, p, towardsLeft, forced);
}

void CBookPage::DragCancel(SDragGestureEventInfo& gesture)
{
    // A cancelled drag is settled like a release: it completes or falls back by the same distance
    // and flick rules.
    DragEnd(gesture);
}
} // namespace Tovra
