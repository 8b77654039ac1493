/*
 * Keeps a fractional page position and draws it as at most two neighbouring images, the current
 * page clipped on its left and the next one filling the space on the right. Drags write the
 * position directly, while releases, cancels and the automatic timer go through MoveToPage, whose
 * glide Update then advances. During a glide or drag the position may run past either end of the
 * strip; it is wrapped for drawing, and stored wrapped again when a glide lands. Rebuild makes the
 * graphics objects but leaves the pages hidden and the dots unmarked, so PlacePages and UpdateDots
 * must follow it.
 */
#include "core/Source/Widgets/CScrollImage.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/ControlsCommon.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CScrollImage, 0)

namespace
{
// Dots blend over the pages.
constexpr uint32_t kDotBlendMode = 1;

// The page index in [0, count) of a position that may lie outside the strip.
int32_t WrapPage(float position, int32_t count)
{
    // The remainder keeps the sign of the position, so a negative one is moved up by one count:
    // page -1 of 3 gives -1 and then 2. The count must not be zero; callers check that first.
    const int32_t page = SaturatedInt32(std::trunc(position)) % count;
    return page < 0 ? page + count : page;
}
} // namespace

float CScrollImage::NearestPage() const
{
    // Adding a half before truncating rounds to the nearest page: 1.6 becomes 2.1 and then 2. The
    // result is not wrapped and can equal the page count.
    return std::trunc(m_Position + 0.5f);
}

int32_t CScrollImage::GetCurrentPage() const
{
    // With three pages, position 2.6 rounds to 3 and wraps to page 0, the page that follows the
    // last one. An empty strip reports 0.
    const int32_t count = static_cast<int32_t>(m_Pages.size());
    return count == 0 ? 0 : WrapPage(NearestPage(), count);
}

void CScrollImage::Rebuild()
{
    // Existing page objects are reused and only the difference in number is added or removed,
    // whereas the dots are all made anew. Without a renderer the objects still exist but get no
    // texture or size.
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    // Dots need both pictures; with either name empty the strip has none.
    const bool dots = !m_UsedDotFile.empty() && !m_UnusedDotFile.empty();
    const size_t count = m_Images.size();
    while (m_Pages.size() < count)
    {
        std::shared_ptr<IGfxObject2D> page = AddWideImage2D();
        // Stopping here leaves fewer pages than images, so the loops below run over the pages and
        // never index past the image names.
        if (!page)
            break;
        m_Pages.push_back(page);
    }
    while (m_Pages.size() > count)
    {
        RemoveGfx(m_Pages.back());
        m_Pages.pop_back();
    }
    for (const auto& dot : m_Dots)
        RemoveGfx(dot);
    m_Dots.clear();
    if (dots)
    {
        for (size_t i = 0; i < count; ++i)
        {
            std::shared_ptr<IGfxObject2D> dot = AddImage2D();
            if (!dot)
                break;
            m_Dots.push_back(dot);
        }
    }
    for (size_t i = 0; i < m_Pages.size(); ++i)
    {
        if (gfx)
        {
            SetDrawableTexture(*m_Pages[i], m_Images[i]);
            SetDrawableSize(*m_Pages[i], vec2{m_Width, m_Height});
        }
        // PlacePages decides which pages show, so all start hidden.
        m_Pages[i]->SetVisible(false);
    }
    PlaceDots();
}

void CScrollImage::PlaceDots()
{
    // Centres the row of dots horizontally on a point given in percent of the widget's size. Each
    // dot gets the unused picture here, which wipes the mark of the current page until UpdateDots
    // sets it again.
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    const bool shown = IsVisible();
    const float centreX = m_Width * m_DotsPosition.x * 0.01f;
    const float centreY = m_Height * m_DotsPosition.y * 0.01f;
    const float n = static_cast<float>(m_Dots.size());
    for (size_t i = 0; i < m_Dots.size(); ++i)
    {
        IGfxObject2D& dot = *m_Dots[i];
        vec2 size{0.0f, 0.0f};
        if (gfx)
        {
            SetDrawableTexture(dot, m_UnusedDotFile);
            dot.SetBlendMode(static_cast<int32_t>(kDotBlendMode));
            GetDrawableTextureSize(dot, size);
            SetDrawableSize(dot, size);
        }
        // The row starts half its length left of the centre. With a width of 400, a position of 50
        // percent and three dots 20 wide, the centre is 200 and the dots go to 170, 190 and 210.
        // The added half rounds to whole pixels.
        const float x = std::trunc(centreX + static_cast<float>(i) * size.x - n * size.x * 0.5f + 0.5f);
        const float y = std::trunc(centreY + 0.5f);
        dot.SetTransform(TranslationMatrix(x, y));
        dot.SetVisible(shown);
    }
}

void CScrollImage::OnLoadResources()
{
    CWidget::OnLoadResources();
    // The dots are as wide as their texture, known once it has loaded.
    PlaceDots();
    // PlaceDots has just given every dot the unused picture, so the current one must be marked
    // again.
    UpdateDots();
}

void CScrollImage::PlacePages()
{
    const int32_t count = static_cast<int32_t>(m_Pages.size());
    if (count == 0)
        return;
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    // Only a local copy is shifted into range, so a drag or glide beyond the first page keeps its
    // own continuous position. With three pages, -0.25 becomes 2.75: page 2 is current and page 0
    // follows.
    float position = m_Position;
    while (position < 0.0f)
        position += static_cast<float>(count);
    const float whole = std::floor(position);
    const float fraction = position - whole;
    const int32_t current = WrapPage(whole, count);
    const int32_t next = (current + 1) % count;
    const bool shown = IsVisible();
    for (int32_t i = 0; i < count; ++i)
        m_Pages[i]->SetVisible(shown && (i == current || (fraction != 0.0f && i == next)));

    const float width = m_Width;
    // The current page keeps the part not yet scrolled away. At position 1.25 and width 400, x is
    // 300: page 1 is drawn 300 wide from the left edge with the right three quarters of its
    // texture, and page 2 takes the rest.
    const float x = std::trunc((1.0f - fraction) * width + 0.5f);
    // Without width there is nothing to split: the page shows whole.
    const float share = width > 0.0f ? x / width : 1.0f;
    IGfxObject2D& page = *m_Pages[current];
    page.SetTransform(TranslationMatrix(0.0f, 0.0f));
    if (gfx)
    {
        SetDrawableSize(page, vec2{x, m_Height});
        const float uv[4] = {1.0f - share, 0.0f, 1.0f, 1.0f};
        SetDrawableTextureRect(page, uv);
    }
    // On a whole position one page fills the widget, and a single page has no other image to put
    // beside it.
    if (fraction == 0.0f || next == current)
        return;
    // The next page overlaps the current one by a pixel, so no seam shows between them.
    IGfxObject2D& following = *m_Pages[next];
    following.SetTransform(TranslationMatrix(x - 1.0f, 0.0f));
    if (gfx)
    {
        // The extra pixel is counted in both the size and the texture share, so the picture is not
        // stretched. In the example above the page starts at 299, is 101 wide and shows 101/400 of
        // its texture.
        SetDrawableSize(following, vec2{width - x + 1.0f, m_Height});
        const float uv[4] = {0.0f, 0.0f, width > 0.0f ? (width - x + 1.0f) / width : 1.0f, 1.0f};
        SetDrawableTextureRect(following, uv);
    }
}

void CScrollImage::UpdateDots()
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!gfx || m_Dots.empty())
        return;
    // The mark follows the nearest page. This runs when a glide lands, not on each step, so the
    // mark stays on the old page while the strip moves.
    const int32_t current = GetCurrentPage();
    for (size_t i = 0; i < m_Dots.size(); ++i)
        SetDrawableTexture(*m_Dots[i], static_cast<int32_t>(i) == current ? m_UsedDotFile : m_UnusedDotFile);
}

void CScrollImage::MoveToPage(float target)
{
    // Each move restarts the automatic timer, even when there are no pages to move.
    m_AutoScrollCountdown = m_AutoScrollTime;
    if (m_Pages.empty())
        return;
    m_Animating = true;
    m_AnimationElapsed = 0.0f;
    m_AnimationStart = m_Position;
    m_AnimationTarget = target;
    // The time grows with the distance, so a glide from 1.6 to 2 takes 0.2 seconds and a full page
    // half a second.
    m_AnimationDuration = std::fabs(target - m_Position) * kSecondsPerPage;
}

void CScrollImage::Update(float frameTime)
{
    CWidget::Update(frameTime);
    const int32_t count = static_cast<int32_t>(m_Pages.size());
    if (m_Animating)
    {
        m_AnimationElapsed += frameTime;
        // A glide of no distance has a duration of zero and ends here, before the division below.
        if (m_AnimationElapsed >= m_AnimationDuration || count == 0)
        {
            m_Animating = false;
            // Landing brings the position back into the strip. With three pages, target 3 becomes
            // page 0 and target -1 becomes page 2; adding the count first keeps the rounding on
            // positive numbers for a target one page before the start.
            m_Position = count == 0 ? 0.0f
                                    : static_cast<float>(WrapPage(std::trunc(m_AnimationTarget +
                                                                             static_cast<float>(count) + 0.5f),
                                                                  count));
            PlacePages();
            UpdateDots();
            return;
        }
        const float t = m_AnimationElapsed / m_AnimationDuration;
        const float eased = CatmullRomInterpolate(0.0f, 0.0f, 1.0f, 1.0f, t);
        m_Position = m_AnimationStart + eased * (m_AnimationTarget - m_AnimationStart);
        PlacePages();
        return;
    }
    // The timer stands still during a glide, a drag or a press, so a page rests for the full time
    // after it lands.
    if (m_Dragging || m_Pressed || !IsAutoScroll() || count == 0)
        return;
    m_AutoScrollCountdown -= frameTime;
    if (m_AutoScrollCountdown < 0.0f)
        MoveToPage(std::floor(m_Position) + 1.0f);
}

void CScrollImage::OnLoad()
{
    CWidget::OnLoad();
    m_AutoScrollCountdown = m_AutoScrollTime;
    Rebuild();
    PlacePages();
    UpdateDots();
}

void CScrollImage::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    // New images or dot settings need a rebuild, while a new size only needs the pages placed
    // again. Other fields change nothing drawn here; a new "Auto Scroll Time" counts from the next
    // timer restart.
    if (name == "Images" || name == "Dots Position In Percent" || name == "Used Dot Filename" ||
        name == "Unused Dot Filename")
        Rebuild();
    else if (name != "Width" && name != "Height")
        return;
    PlacePages();
    UpdateDots();
}

void CScrollImage::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    const bool shown = IsVisible();
    for (const auto& dot : m_Dots)
        dot->SetVisible(shown);
    // Pages cannot all be shown like the dots: PlacePages picks the one or two that belong to the
    // kept position.
    if (shown)
        PlacePages();
    else
    {
        for (const auto& page : m_Pages)
            page->SetVisible(false);
    }
}

void CScrollImage::DragStart(SDragGestureEventInfo& gesture)
{
    // The strip stays in its layer: it is scrolled, not lifted.
    gesture.layer = m_Layer;
    m_DragStart = WorldToLocal(gesture.position, true);
    m_DragStartPosition = m_Position;
    m_Dragging = true;
    // Stops a running glide, which would otherwise overwrite the dragged position in Update. The
    // drag goes on from wherever the glide had got to.
    m_Animating = false;
}

void CScrollImage::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    const float width = m_Width != 0.0f ? m_Width : 1.0f;
    const vec2 local = WorldToLocal(gesture.position, true);
    // Measured from the drag's start rather than added up per event, so no error builds up.
    // Dragging 200 pixels left on a width of 400 advances the strip by half a page.
    m_Position = m_DragStartPosition - (local.x - m_DragStart.x) / width;
    m_DragSpeed = gesture.velocity.x;
    PlacePages();
}

void CScrollImage::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    // A slow release goes to the nearest page, a fast one to the next page in its direction: from
    // 1.3 a flick left goes to 2 and a flick right to 1. The speed must be read before it is reset
    // below.
    float target = NearestPage();
    if (m_DragSpeed < -kFlickSpeed)
        target = std::floor(m_Position) + 1.0f;
    else if (m_DragSpeed > kFlickSpeed)
        target = std::ceil(m_Position) - 1.0f;
    m_Dragging = false;
    m_DragSpeed = 0.0f;
    m_DragStart = vec2{0.0f, 0.0f};
    MoveToPage(target);
}

void CScrollImage::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    m_Dragging = false;
    m_DragSpeed = 0.0f;
    // A cancelled drag ignores its speed and settles on the nearest page.
    MoveToPage(NearestPage());
}

void CScrollImage::SimpleTouchStart(SGestureEventInfo& gesture)
{
    if (gesture.type == GESTURE_PRESS)
        m_Pressed = true;
}

void CScrollImage::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (gesture.type != GESTURE_PRESS)
        return;
    m_Pressed = false;
    // The page gets its full time again after the press ends.
    m_AutoScrollCountdown = m_AutoScrollTime;
}

void CScrollImage::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    SimpleTouchEnd(gesture);
}

void CScrollImage::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CWidget::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_PRESS);
}

void CScrollImage::Destroy()
{
    for (const auto& page : m_Pages)
        RemoveGfx(page);
    m_Pages.clear();
    for (const auto& dot : m_Dots)
        RemoveGfx(dot);
    m_Dots.clear();
    CWidget::Destroy();
}

bool CScrollImage::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The flag is one bit of the inherited m_BoolFields. The names of the image, dot file and dot
    // position fields are compared as text in OnPropertyChange, so they must change in both
    // places.
    type->AddField(CreateFlagField("", "Auto Scroll", &CScrollImage::m_BoolFields, kAutoScrollBit));
    type->AddField(CreateField("", "Auto Scroll Time", &CScrollImage::m_AutoScrollTime));
    type->AddField(CreateField("", "Dots Position In Percent", &CScrollImage::m_DotsPosition));
    type->AddField(CreateField("", "Used Dot Filename", &CScrollImage::m_UsedDotFile)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Unused Dot Filename", &CScrollImage::m_UnusedDotFile)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Images", &CScrollImage::m_Images)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    return true;
}
} // namespace Tovra
