/*
 * Keeps the page model of a book, turns its leaves by click, by drag or on demand, and slides the
 * book between its cover and open positions. Even pages lie on the right and odd ones on the left,
 * and m_CurrentPage may be either page of the open spread. FlipForward, FlipBackward and
 * FinishPageDrag only start a turn; the pages animate themselves, and OnPageFlipAnimationFinished
 * then moves m_CurrentPage and shows the new spread. The slide is the book's own, advanced in
 * Update. OnLoad must first give pages and switchers their book, index and flip time.
 */
#include "core/Source/GameObjects/Book/CBook.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/Book/CBookPage.h"
#include "core/Source/GameObjects/Book/CBookPageSwitcher.h"
#include "core/Source/GameObjects/HUD/CBookHintHook.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBook, 0)

namespace
{
// Switchers fade over this when a turn starts and when it lands.
constexpr float kSwitcherFadeTime = 0.1f;
// Below this a flip would not be seen as one.
constexpr float kShortestFlipTime = 0.1f;
constexpr float kCrossHalfSize = 15.0f;

// Filled by RegisterMembers so that OnPropertyChange can tell which field was edited.
SFieldHandle s_CurrentPageField;
SFieldHandle s_UseCustomPositionsField;
SFieldHandle s_OnFrontCoverField;
SFieldHandle s_OnNormalPageField;
SFieldHandle s_OnBackCoverField;
} // namespace

bool CBook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateVectorField("Book pages settings", "Pages", &CBook::m_Pages)) |
        FieldDescription(
            "The number of pages must be even. Page with index 0 must be front cover or empty. First page "
            "inside the book must have index 1. Page with last index must be back cover or empty. "
            "Every page visible on the left side of the book must have odd index and every page on "
            "the right side must have even index.");
    type->AddField(CreateVectorField("", "Page switchers", &CBook::m_Switchers));
    type->AddField(CreateField("Book pages settings", "Page flip time", &CBook::m_PageFlipTime));
    s_CurrentPageField.Set(
        type->AddField(CreateField("Book pages settings", "Current page number", &CBook::m_CurrentPage)));
    type->AddField(CreateField("Book pages settings", "Allow closing on front cover",
                               &CBook::m_AllowClosingOnFrontCover)) |
        FieldDescription(
            "If this option is disabled then the book cannot be closed on front cover (but it can be "
            "opened if it is closed at start at front cover)");
    type->AddField(CreateField("Book pages settings", "Allow closing on back cover",
                               &CBook::m_AllowClosingOnBackCover)) |
        FieldDescription(
            "If this option is disabled then the book cannot be closed on back cover (but it can be "
            "opened if it is closed at start at back cover)");
    s_UseCustomPositionsField.Set(type->AddField(
        CreateField("Custom book positions", "Use custom positions", &CBook::m_UseCustomPositions)));
    s_OnFrontCoverField.Set(
        type->AddField(CreateField("Custom book positions", "On front cover", &CBook::m_OnFrontCover)) |
        FieldDescription("Red cross position"));
    s_OnNormalPageField.Set(
        type->AddField(CreateField("Custom book positions", "On normal page", &CBook::m_OnNormalPage)) |
        FieldDescription("Green cross position"));
    s_OnBackCoverField.Set(
        type->AddField(CreateField("Custom book positions", "On back cover", &CBook::m_OnBackCover)) |
        FieldDescription("Blue cross position"));
    type->AddField(CreateField("", "Page flip sound", &CBook::m_PageFlipSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kSoundFileFilter);
    type->AddField(CreateField("", "Hint Hook", &CBook::m_HintHook)) | FieldFlags(0x1);
    return true;
}

// ---- The page model
// ----------------------------------------------------------------------------------------

int32_t CBook::GetLeftPageIndex() const
{
    // With page 3 or 4 current this gives 3. On the front cover it gives -1, which GetPage turns
    // into null.
    return m_CurrentPage % 2 != 0 ? m_CurrentPage : m_CurrentPage - 1;
}

int32_t CBook::GetRightPageIndex() const
{
    // With page 3 or 4 current this gives 4. On the back cover of a six-page book, page 5, it
    // gives 6, one past the end, so callers check the index or go through GetPage.
    return m_CurrentPage % 2 == 0 ? m_CurrentPage : m_CurrentPage + 1;
}

std::shared_ptr<CBookPage> CBook::GetPage(int32_t index) const
{
    return IsValidPageIndex(index) ? m_Pages[static_cast<size_t>(index)].lock() : nullptr;
}

int32_t CBook::GetPageIndex(const std::shared_ptr<CBookPage>& page) const
{
    // Without this test a null page would match the first entry whose page is gone, as that locks
    // to null as well.
    if (!page)
        return -1;
    for (size_t i = 0; i < m_Pages.size(); ++i)
    {
        if (m_Pages[i].lock() == page)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The spread may be named by either of its pages: 3 and 4 both stand for the pair 3 and 4.
// Negative numbers are refused first, so the missing left side of the front cover matches nothing.
bool CBook::IsPageInSpread(int32_t spread, int32_t index) const
{
    if (spread < 0 || index < 0)
        return false;
    if (index == spread)
        return true;
    return spread % 2 == 0 ? index == spread - 1 : index == spread + 1;
}

bool CBook::IsPageVisible(const std::shared_ptr<CBookPage>& page) const
{
    return IsPageInSpread(m_CurrentPage, GetPageIndex(page));
}

bool CBook::IsPageIndexVisibleFrom(int32_t spread, int32_t index) const
{
    return IsPageInSpread(spread, index);
}

bool CBook::HasPreviousPage() const
{
    return IsValidPageIndex(GetLeftPageIndex() - 1);
}

bool CBook::HasNextPage() const
{
    return IsValidPageIndex(GetRightPageIndex() + 1);
}

bool CBook::IsAnyPageFlippingLeft() const
{
    for (const reference_ptr<CBookPage>& entry : m_Pages)
    {
        std::shared_ptr<CBookPage> page = entry.lock();
        if (page && page->IsFlippingLeft())
            return true;
    }
    return false;
}

bool CBook::IsAnyPageFlippingRight() const
{
    for (const reference_ptr<CBookPage>& entry : m_Pages)
    {
        std::shared_ptr<CBookPage> page = entry.lock();
        if (page && page->IsFlippingRight())
            return true;
    }
    return false;
}

bool CBook::IsAnyPageDragged() const
{
    for (const reference_ptr<CBookPage>& entry : m_Pages)
    {
        std::shared_ptr<CBookPage> page = entry.lock();
        if (page && page->IsDragged())
            return true;
    }
    return false;
}

// Tells whether a leaf other than the given one is turning. The page and its partner are left out
// because they turn together.
bool CBook::IsOtherPageFlipping(int32_t index) const
{
    const int32_t partner = GetPartnerPageIndex(index);
    for (int32_t i = 0; i < GetPageCount(); ++i)
    {
        if (i == index || i == partner)
            continue;
        std::shared_ptr<CBookPage> page = GetPage(i);
        if (page && page->IsFlipping())
            return true;
    }
    return false;
}

// ---- Turning
// -----------------------------------------------------------------------------------------------

void CBook::StartMove(const vec2& from, const vec2& to)
{
    m_MoveStart = from;
    m_MoveEnd = to;
    m_Moving = true;
    // The slide starts from zero here; FinishPageDrag overwrites the elapsed time afterwards to
    // join it midway.
    m_MoveElapsed = 0.0f;
    // The slide advances only in Update, so the book must not go on counting as idle.
    ClearFrameIdle();
}

void CBook::PlayFlipSound()
{
    if (m_PageFlipSound.empty())
        return;
    if (std::shared_ptr<ISoundManager> sounds = SoundServices().m_SoundManager)
        sounds->Play(m_PageFlipSound, false);
}

// The second page is the one facing the first in the spread being left, such as 4 with 3, not the
// other face of the turning leaf.
void CBook::HidePageAndPartner(int32_t index, int32_t partner)
{
    if (std::shared_ptr<CBookPage> page = GetPage(index))
        page->OnPageHide();
    if (std::shared_ptr<CBookPage> page = GetPage(partner))
        page->OnPageHide();
}

// Turns the next leaf that is not yet turning, from the right-hand page and the one behind it. In
// a six-page book at page 0 that is 0 and 1; a second click during the turn takes 2 and 3, as
// m_CurrentPage changes only when a leaf lands. Leaves turning the other way or a page in the hand
// refuse the turn, as does a missing page or a cover that may not be closed.
bool CBook::FlipForward()
{
    if (IsAnyPageFlippingRight() || IsAnyPageDragged())
        return false;
    int32_t off = GetRightPageIndex();
    int32_t next = off + 1;
    if (off < 0 || off >= GetPageCount() || !IsValidPageIndex(next))
        return false;
    for (;;)
    {
        std::shared_ptr<CBookPage> front = GetPage(off);
        std::shared_ptr<CBookPage> back = GetPage(next);
        if (!front || !back)
            return false;
        if (!front->IsFlippingLeft() && !back->IsFlippingLeft())
        {
            // The leaf whose far side is the last page closes the book: with six pages, the one
            // with 4 in front and 5 behind.
            const bool closing = next + 1 == GetPageCount();
            if (closing && !m_AllowClosingOnBackCover)
                return false;
            if (m_UseCustomPositions)
            {
                if (off == 0)
                    StartMove(m_OnFrontCover, m_OnNormalPage);
                else if (closing)
                    StartMove(m_OnNormalPage, m_OnBackCover);
            }
            front->FlipToLeft();
            back->FlipToLeft();
            // Only the first leaf of a run leaves the open spread, so only it hides those pages
            // and the switchers. The test follows the two flip calls, which is why it must
            // overlook this leaf.
            if (!IsOtherPageFlipping(off))
            {
                HidePageAndPartner(off, off - 1);
                UpdatePageSwitchers(false, false, false);
            }
            PlayFlipSound();
            return true;
        }
        // That leaf is turning already: a click meanwhile starts the next one.
        off += 2;
        next += 2;
        if (!IsValidPageIndex(off) || !IsValidPageIndex(next))
            return false;
    }
}

// The mirror of FlipForward, starting from the left-hand page. At page 5 of six it turns 5 and 4,
// sliding off the back cover; at page 1 or 2 it turns 1 and 0, which closes the book. On the front
// cover the left index is -1 and nothing turns.
bool CBook::FlipBackward()
{
    if (IsAnyPageFlippingLeft() || IsAnyPageDragged())
        return false;
    int32_t n = GetLeftPageIndex();
    int32_t prev = n - 1;
    if (n < 0 || n >= GetPageCount() || !IsValidPageIndex(prev))
        return false;
    for (;;)
    {
        std::shared_ptr<CBookPage> back = GetPage(n);
        std::shared_ptr<CBookPage> front = GetPage(prev);
        if (!back || !front)
            return false;
        if (!back->IsFlippingRight() && !front->IsFlippingRight())
        {
            const bool closing = prev == 0;
            if (closing && !m_AllowClosingOnFrontCover)
                return false;
            if (m_UseCustomPositions)
            {
                if (closing)
                    StartMove(m_OnNormalPage, m_OnFrontCover);
                else if (n + 1 == GetPageCount())
                    StartMove(m_OnBackCover, m_OnNormalPage);
            }
            back->FlipToRight();
            front->FlipToRight();
            if (!IsOtherPageFlipping(n))
            {
                HidePageAndPartner(n, n + 1);
                UpdatePageSwitchers(false, false, false);
            }
            PlayFlipSound();
            return true;
        }
        n -= 2;
        prev -= 2;
        if (!IsValidPageIndex(n) || !IsValidPageIndex(prev))
            return false;
    }
}

void CBook::OnPageFlipAnimationFinished(int32_t index, bool endsVisible)
{
    if (!IsValidPageIndex(index))
    {
        TV_LOG_ERROR(0, "Invalid page");
        return;
    }
    // Of the two faces of a leaf, the one that ends up hidden changes nothing; the one left in
    // view becomes the current page. Opening from the front cover therefore makes page 1 current,
    // and closing again makes page 0 current.
    if (!endsVisible)
        return;
    m_CurrentPage = index;
    // A later leaf still turning, or one in the player's hand, finishes the sequence.
    if (IsOtherPageFlipping(index) || IsAnyPageDragged())
        return;
    // The whole new spread is shown here, the facing page included, and the switchers return
    // according to what can still be turned.
    if (std::shared_ptr<CBookPage> left = GetPage(GetLeftPageIndex()))
        left->OnPageShow();
    if (std::shared_ptr<CBookPage> right = GetPage(GetRightPageIndex()))
        right->OnPageShow();
    UpdatePageSwitchers(HasPreviousPage(), HasNextPage(), false);
}

// Ends the turns under way one page at a time. The order matters because each visible page that
// reports its landing overwrites m_CurrentPage: going backward the highest pages must land first,
// going forward the lowest, so that the last to land is the one the book stops at.
void CBook::FastForwardAnimatingPages(bool lastFirst)
{
    const int32_t count = GetPageCount();
    for (int32_t step = 0; step < count; ++step)
    {
        std::shared_ptr<CBookPage> page = GetPage(lastFirst ? count - 1 - step : step);
        float remaining = 0.0f;
        if (page && page->IsAnimating(remaining))
            page->FastForward();
    }
}

// Starts turn after turn towards the page and then finishes them at once. A page already in view
// needs no turn, and one that is not in the book gives false. If a turn is refused on the way, the
// answer is whether the spread counted so far holds the page.
bool CBook::ShowPage(const std::shared_ptr<CBookPage>& page)
{
    if (IsPageVisible(page))
        return true;
    const int32_t target = GetPageIndex(page);
    if (target < 0)
        return false;
    // Counts the spread the turns will lead to, two pages per leaf, since m_CurrentPage stays put
    // until they land.
    int32_t spread = m_CurrentPage;
    if (target < m_CurrentPage)
    {
        for (;;)
        {
            if (!FlipBackward())
                return IsPageIndexVisibleFrom(spread, target);
            const int32_t before = spread - 2;
            // The page is reached if it is either one of the new spread. From 6 the book comes to
            // 3 and 4, so 4 matches directly and 3 as 6 - 3; from 5 it comes to the same pair,
            // where 3 matches directly and 4 as 5 - 1.
            if (before >= 0 && (target == before || (spread % 2 == 0 && spread == target + 3) ||
                                (spread % 2 != 0 && spread == target + 1)))
            {
                FastForwardAnimatingPages(true);
                return true;
            }
            spread = before;
        }
    }
    for (;;)
    {
        if (!FlipForward())
            return IsPageIndexVisibleFrom(spread, target);
        const int32_t after = spread + 2;
        // The same test going up: from 4 the new pair is 5 and 6, with 5 found as 4 + 1; from 3 it
        // is the same pair, with 6 found as 3 + 3.
        if (after >= 0 && (target == after || (after % 2 == 0 && target == spread + 1) ||
                           (after % 2 != 0 && target == spread + 3)))
        {
            FastForwardAnimatingPages(false);
            return true;
        }
        spread = after;
    }
}

// Shows or hides each switcher by its direction; the caller says which directions are open, and
// passes false for both while a leaf turns. With instant set the alpha is written directly instead
// of faded.
void CBook::UpdatePageSwitchers(bool canGoBack, bool canGoForward, bool instant)
{
    const bool report = IsLoadedForReport();
    const int32_t left = GetLeftPageIndex();
    const int32_t right = GetRightPageIndex();
    const int32_t count = GetPageCount();
    for (const reference_ptr<CBookPageSwitcher>& entry : m_Switchers)
    {
        std::shared_ptr<CBookPageSwitcher> switcher = entry.lock();
        if (!switcher)
            continue;
        bool shown = false;
        // Switchers never open or close the book: beside the covers they stay hidden for that direction.
        if (switcher->GetSwitcherType() == CBookPageSwitcher::kTurnsForward)
            shown = canGoForward && right != 0 && right != count - 2;
        else if (switcher->GetSwitcherType() == CBookPageSwitcher::kTurnsBackward)
            shown = canGoBack && left != count - 1 && left != 1;
        else
            continue;
        if (shown)
        {
            if (report || instant)
                switcher->SetAlpha(1.0f);
            else
                switcher->FadeIn(kSwitcherFadeTime);
            // Input follows the decision at once, not the fade, so a switcher that is fading out
            // no longer takes clicks.
            switcher->SetNoInput(false);
        }
        else
        {
            if (report || instant)
                switcher->SetAlpha(0.0f);
            else
                switcher->FadeOut(kSwitcherFadeTime);
            switcher->SetNoInput(true);
        }
    }
}

void CBook::UpdatePagesVisibility()
{
    // With eight pages and page 3 current, the odd pages 1 and 3 and the even pages 4 and 6 are
    // visible. Page 4 as the current one gives the same set, so it does not matter which page of
    // the spread is current.
    for (int32_t i = 0; i < GetPageCount(); ++i)
    {
        // The unturned right-hand stack and the turned left-hand stack.
        if (std::shared_ptr<CBookPage> page = GetPage(i))
            page->SetVisible(i % 2 == 0 ? i >= m_CurrentPage : i <= m_CurrentPage);
    }
}

void CBook::ApplyCustomPosition()
{
    if (!m_UseCustomPositions)
        return;
    if (m_CurrentPage == 0)
        SetPosition(m_OnFrontCover);
    else if (GetPageCount() == m_CurrentPage + 1)
        SetPosition(m_OnBackCover);
    else
        SetPosition(m_OnNormalPage);
}

// ---- Turning by drag
// ---------------------------------------------------------------------------------------

bool CBook::CanDragPage(int32_t index) const
{
    // One page at a time can be in the hand. Apart from that only the two inner sides of the
    // covers are limited, in an eight-page book pages 1 and 6; the covers themselves can be pulled
    // open whatever the closing options say.
    if (IsAnyPageDragged())
        return false;
    // Pulling the inside of a cover across closes the book on that cover.
    if (index == 1 && (!m_AllowClosingOnFrontCover || !GetPage(0)))
        return false;
    if (index == GetPageCount() - 2 && (!m_AllowClosingOnBackCover || !GetPage(GetPageCount() - 1)))
        return false;
    return true;
}

// Does for a drag what the first leaf of a click does: leaves the spread, hides the switchers and
// plays the sound. It acts only while no page counts as dragged, the caller's own included, so it
// has to come before the page is marked so.
void CBook::BeginPageDrag(int32_t index, bool towardsLeft)
{
    if (IsAnyPageDragged() || IsAnyPageFlippingLeft() || IsAnyPageFlippingRight())
        return;
    // Towards the left the pulled page is on the right and faces index - 1; towards the right it
    // faces index + 1.
    HidePageAndPartner(index, towardsLeft ? index - 1 : index + 1);
    UpdatePageSwitchers(false, false, false);
    PlayFlipSound();
}

// Sets both faces of the pulled leaf to the same progress and moves the book along with it when a
// cover is involved. Progress runs from 0, where the pull began, to 1, where the leaf has gone
// across.
void CBook::SetPageDragProgress(int32_t index, float progress, bool towardsLeft)
{
    for (const int32_t side : {index, GetPartnerPageIndex(index)})
    {
        if (std::shared_ptr<CBookPage> page = GetPage(side))
        {
            page->SetVisible(true);
            page->SetFlipProgress(progress, towardsLeft);
        }
    }
    // Leaves already turning stay at least as far along as the pulled one.
    for (const reference_ptr<CBookPage>& entry : m_Pages)
    {
        std::shared_ptr<CBookPage> page = entry.lock();
        // At progress 0.5 and a flip time of 1 second, a leaf that has turned for 0.3 seconds is
        // moved up to 0.5, while one at 0.7 keeps its lead.
        if (page && page->IsFlipping() && progress * page->GetFlipTime() > page->GetFlipElapsed())
            page->SetFlipElapsed(progress * page->GetFlipTime());
    }
    if (!m_UseCustomPositions)
        return;
    const int32_t count = GetPageCount();
    // Pages 1 and count - 2 are pulled to close the book, so the slide leads from the open
    // position to a cover; pages 0 and count - 1 open it and lead the other way. Other pages do
    // not move the book.
    if (index == 1)
        SetPosition(m_OnNormalPage + (m_OnFrontCover - m_OnNormalPage) * progress);
    else if (index == 0)
        SetPosition(m_OnFrontCover + (m_OnNormalPage - m_OnFrontCover) * progress);
    else if (index == count - 2)
        SetPosition(m_OnNormalPage + (m_OnBackCover - m_OnNormalPage) * progress);
    else if (index == count - 1)
        SetPosition(m_OnBackCover + (m_OnNormalPage - m_OnBackCover) * progress);
}

void CBook::FinishPageDrag(int32_t index, float progress, bool towardsLeft, bool forced)
{
    for (const int32_t side : {index, GetPartnerPageIndex(index)})
    {
        if (std::shared_ptr<CBookPage> page = GetPage(side))
            page->StartFlipAnimation(progress, towardsLeft, forced);
    }
    std::shared_ptr<CBookPage> page = GetPage(index);
    if (!m_UseCustomPositions || !page)
        return;
    // The slide goes on from where the drag left it, at the leaf's pace.
    const int32_t count = GetPageCount();
    // The direction is asked of the page once its animation has started, not taken from
    // towardsLeft, so the slide goes the way the leaf turns.
    const bool back = page->IsFlippingRight();
    if (index == 0 || index == 1)
        StartMove(back ? m_OnNormalPage : m_OnFrontCover, back ? m_OnFrontCover : m_OnNormalPage);
    else if (index == count - 1 || index == count - 2)
        StartMove(back ? m_OnBackCover : m_OnNormalPage, back ? m_OnNormalPage : m_OnBackCover);
    else
        return;
    // Must follow StartMove, which resets the time to zero. With a flip time of 1 second and 0.4
    // already elapsed on the page, the slide goes on from 40 percent of the way.
    m_MoveElapsed = page->GetFlipElapsed();
}

// ---- Hints
// -------------------------------------------------------------------------------------------------

bool CBook::HasHintOnShownPage() const
{
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    if (!hints)
        return false;
    for (const reference_ptr<CBookPage>& entry : m_Pages)
    {
        std::shared_ptr<CBookPage> page = entry.lock();
        // Only active pages are asked, so a hint on a page that is not active does not hold back
        // the book's own.
        if (page && page->IsActive() && hints->HasUseHintIn(page))
            return true;
    }
    return false;
}

// Looks from the current page to the end, the current page included; HasPendingPageBehind covers
// the pages before it, so the two do not overlap.
bool CBook::HasPendingPageAhead() const
{
    if (m_CurrentPage >= GetPageCount() || !CHintSystem::GetInstance())
        return false;
    for (int32_t i = std::max(m_CurrentPage, 0); i < GetPageCount(); ++i)
    {
        std::shared_ptr<CBookPage> page = GetPage(i);
        if (page && page->NeedsAttention())
            return true;
    }
    return false;
}

bool CBook::HasPendingPageBehind() const
{
    if (m_CurrentPage <= 0 || !CHintSystem::GetInstance())
        return false;
    for (int32_t i = 0; i < m_CurrentPage && i < GetPageCount(); ++i)
    {
        std::shared_ptr<CBookPage> page = GetPage(i);
        if (page && page->NeedsAttention())
            return true;
    }
    return false;
}

// The book offers a hint of its own only on the front cover, when no active page has one to give
// and some page needs attention. That hint is to open the book, which ExecuteHint does by turning
// the first leaf.
bool CBook::IsHintAvailable()
{
    if (!CHintSystem::GetInstance() || HasHintOnShownPage())
        return false;
    return m_CurrentPage == 0 && HasPendingPageAhead();
}

bool CBook::ExecuteHint()
{
    if (!CHintSystem::GetInstance() || HasHintOnShownPage() || m_CurrentPage != 0)
        return false;
    FlipForward();
    return true;
}

bool CBook::ShowHint()
{
    std::shared_ptr<CHintSystem> hints = CHintSystem::GetInstance();
    if (!hints || HasHintOnShownPage())
        return false;
    // The hint points at the book as a whole, on whichever spread it is open.
    hints->ShowHintOnObjects({GetSelfAs<CHierarchyObject>()}, false);
    return true;
}

// ---- Life
// --------------------------------------------------------------------------------------------------

bool CBook::IsLoadedForReport() const
{
    CHierarchy* hierarchy = GetHierarchyPtr();
    return hierarchy != nullptr && hierarchy->GetCreationFlag1();
}

// A slide counts as animation, so the hierarchy's fast-forward can find it; the remaining time is
// then left as the caller passed it.
bool CBook::IsAnimating(float& remaining)
{
    if (m_Moving)
        return true;
    return CPanel::IsAnimating(remaining);
}

void CBook::FastForward()
{
    CPanel::FastForward();
    // A step of the whole flip time brings the slide to its end however little of it has passed,
    // and Update then clears m_Moving.
    if (m_Moving)
        Update(m_PageFlipTime);
}

const CHierarchyObject* CBook::UpdateIdleReference() const
{
    // Never freed: walks ask until the process ends.
    static const CBook* const s_Reference = new CBook();
    return s_Reference;
}

bool CBook::IsOwnUpdateIdle()
{
    // While the slide runs the book has work of its own in Update, even if the panel beneath has
    // none.
    return CPanel::IsOwnUpdateIdle() && !m_Moving;
}

void CBook::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (!m_Moving)
        return;
    m_MoveElapsed += frameTime;
    // At a flip time of 0.5 seconds and 0.2 elapsed, t is 0.4. A flip time of zero or less would
    // divide badly and ends the slide at once, and a frame that overshoots is held at 1, so the
    // book stops at m_MoveEnd.
    float t = m_PageFlipTime > 0.0f ? m_MoveElapsed / m_PageFlipTime : 1.0f;
    if (!(m_PageFlipTime > 0.0f) || t >= 1.0f)
    {
        m_Moving = false;
        t = 1.0f;
    }
    SetPosition(m_MoveStart + (m_MoveEnd - m_MoveStart) * t);
}

void CBook::RefreshRenderState()
{
    CPanel::RefreshRenderState();
    if (!m_UseCustomPositions || !IsLoadedForReport() || !SceneServices().m_Renderer)
        return;
    IGfxRenderer& renderer = *SceneServices().m_Renderer;
    // The colours match the field descriptions: red for the front cover, green for a normal page
    // and blue for the back cover. Each cross is two diagonals through its position.
    const struct
    {
        const vec2& m_Position;
        color m_Colour;
    } crosses[] = {
        {m_OnFrontCover, color{1.0f, 0.0f, 0.0f, 1.0f}},
        {m_OnNormalPage, color{0.0f, 1.0f, 0.0f, 1.0f}},
        {m_OnBackCover, color{0.0f, 0.0f, 1.0f, 1.0f}},
    };
    const float s = kCrossHalfSize;
    for (const auto& cross : crosses)
    {
        const vec2& p = cross.m_Position;
        renderer.AddDebugLine(LocalToWorld(vec2{p.x + s, p.y + s}, false),
                              LocalToWorld(vec2{p.x - s, p.y - s}, false), cross.m_Colour);
        renderer.AddDebugLine(LocalToWorld(vec2{p.x + s, p.y - s}, false),
                              LocalToWorld(vec2{p.x - s, p.y + s}, false), cross.m_Colour);
    }
}

void CBook::OnLoad()
{
    CPanel::OnLoad();
    // A page out of range falls back to the front cover here, whereas an edit in OnPropertyChange
    // is brought to the nearest valid page.
    if (m_CurrentPage >= GetPageCount() || m_CurrentPage < 0)
        m_CurrentPage = 0;
    // The lower limit is set before the pages receive the time, so leaves and slide take equally
    // long.
    if (m_PageFlipTime <= kShortestFlipTime)
        m_PageFlipTime = kShortestFlipTime;
    std::shared_ptr<CBook> self = GetSelfAs<CBook>();
    const int32_t left = GetLeftPageIndex();
    const int32_t right = GetRightPageIndex();
    for (int32_t i = 0; i < GetPageCount(); ++i)
    {
        std::shared_ptr<CBookPage> page = GetPage(i);
        if (!page)
            continue;
        // The index is the page's place in the list, and an empty entry keeps its number, so the
        // left and right sides of the other pages do not shift.
        page->SetIndex(i);
        page->SetFlipTime(m_PageFlipTime);
        page->SetBook(self);
        // Only the open spread starts active, and its pages count as visited from the start. A
        // side beyond the covers matches no index.
        if (i == left || i == right)
        {
            page->SetActive(true);
            page->SetVisited(true);
        }
        else
        {
            page->SetActive(false);
        }
    }
    for (const reference_ptr<CBookPageSwitcher>& entry : m_Switchers)
    {
        if (std::shared_ptr<CBookPageSwitcher> switcher = entry.lock())
            switcher->SetBook(self);
    }
    // These come after the page number has been corrected, as all three derive from it. The
    // switchers are set without a fade, so the book appears in its final state.
    ApplyCustomPosition();
    UpdatePagesVisibility();
    UpdatePageSwitchers(HasPreviousPage(), HasNextPage(), true);
    // A hook that already exists is kept, so the book does not create a second one.
    if (IsLoadedForReport() || m_HintHook.lock())
        return;
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CBookHintHook> hook =
        hierarchy ? hierarchy->CreateObject<CBookHintHook>(kHintHookName, self) : nullptr;
    if (!hook)
        return;
    m_HintHook = reference_ptr<CHintLogicObjectHook>(hook);
    hook->SetBook(self);
}

void CBook::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (s_CurrentPageField.Is(field))
    {
        if (m_CurrentPage >= GetPageCount() && m_CurrentPage != 0)
        {
            // With six pages, an entered 9 becomes 5. An empty book gives 0, because the count
            // less one would be negative.
            m_CurrentPage = std::max(GetPageCount() - 1, 0);
            // The number was changed behind the edit, so the field is reported again with the
            // corrected value.
            NotifyFieldChanged(s_CurrentPageField);
        }
        else if (m_CurrentPage < 0)
        {
            m_CurrentPage = 0;
            NotifyFieldChanged(s_CurrentPageField);
        }
        ApplyCustomPosition();
        UpdatePagesVisibility();
        UpdatePageSwitchers(HasPreviousPage(), HasNextPage(), true);
    }
    else if (s_UseCustomPositionsField.Is(field) || s_OnFrontCoverField.Is(field) ||
             s_OnNormalPageField.Is(field) || s_OnBackCoverField.Is(field))
    {
        ApplyCustomPosition();
    }
}
} // namespace Tovra
