/*
 * Shows slots as a turning ring whose front is m_Position, a fractional slot index. LayoutAll
 * works out each slot's offset from that position and places its images by blending precomputed
 * key poses. Clicks and the auto scroll start a motion that Update advances, while a drag moves
 * the position directly and starts a motion on release. Layout also stores each slot's corners and
 * depth, which hit testing and draw order read later, so both follow the last layout. Labels and
 * the button fade in only when the ring is neither moving nor dragged.
 */
#include "core/Source/Widgets/CRingWidget.h"

#include <algorithm>
#include <cmath>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/Widgets/CLabel.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
namespace
{
// Editor inspection toggles, shared by every ring as the editor shows one at a time.
bool g_RingInBetweenKeys = false;
bool g_RingOverShown = false;

void RingPlaceImage(const std::shared_ptr<IGfxImage2D>& image, const color& tint, const matrix4& transform)
{
    if (!image)
        return;
    image->SetColor(tint);
    // The unit size leaves all scaling to the transform, which already carries the image's size.
    image->SetSize(1.0f, 1.0f);
    image->SetTransform(transform);
}

} // namespace

CRingWidget::CRingWidget() = default;
CRingWidget::~CRingWidget() = default;

bool CRingWidget::FieldIs(const CClassField* field, std::initializer_list<const char*> names)
{
    // A null field matches no name, so callers can pass on what they were given.
    if (field == nullptr)
        return false;
    for (const char* name : names)
    {
        if (field->GetName() == name)
            return true;
    }
    return false;
}

void CRingWidget::AssignRenderOrder(IGfxObject2D* drawable, int64_t order, int64_t& highest)
{
    // A negative order becomes 0 before the unsigned cast. The highest order is updated even for a
    // missing drawable, so its place in the sequence stays reserved.
    if (drawable != nullptr)
        drawable->SetRenderOrder(static_cast<uint32_t>(std::max<int64_t>(order, 0)));
    highest = std::max(highest, order);
}

std::shared_ptr<IGfxImage2D> CRingWidget::AddRingImage(const std::string& texture, int32_t blend, bool visible)
{
    std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(AddImage2D());
    if (!image)
        return nullptr;
    image->SetTexture(texture);
    image->SetBlendMode(blend);
    image->SetVisible(visible);
    return image;
}

SRingGeometry CRingWidget::Geometry() const
{
    return SRingGeometry{m_RotorRadius,    m_ElementDeviation, m_OffsetFromCenter,
                         m_FarSizePercent, m_FarOverPercent,   m_FarShadowPercent};
}

// ---- The ring --------------------------------------------------------------------------------------------

void CRingWidget::BuildKeyPositions()
{
    Ring::BuildKeys(Geometry(), m_InactiveRows, m_Keys, m_StartKey);
}

bool CRingWidget::AddSlotImages(SRingSlot& slot, const std::string& picture, const std::string& overTexture,
                                int32_t overBlend, const color& overTint, bool visible)
{
    const color& tint = GetColorAbsolute();
    slot.glow = AddRingImage(m_GlowImage, GFX_BLEND_ALPHA, visible);
    slot.image = AddRingImage(picture, GFX_BLEND_ALPHA, visible);
    slot.shadow = AddRingImage(m_ShadowImage, GFX_BLEND_ALPHA, visible);
    // The over image starts hidden whatever the argument says; UpdateOverState shows it for the
    // slot under the pointer.
    slot.over = AddRingImage(overTexture, overBlend, false);
    if (slot.image)
        slot.image->SetColor(tint);
    if (slot.over)
        slot.over->SetColor(MultiplyColors(tint, overTint));
    // False means at least one of the four images is missing. Those that were made stay in the
    // slot, and layout skips the null ones.
    return slot.glow && slot.image && slot.shadow && slot.over;
}

void CRingWidget::RemoveSlotImages(SRingSlot& slot)
{
    for (const std::shared_ptr<IGfxImage2D>& image : {slot.glow, slot.image, slot.shadow, slot.over})
    {
        if (image)
            RemoveGfx(std::dynamic_pointer_cast<IGfxObject2D>(image));
    }
}

void CRingWidget::BuildRing()
{
    // Keys come first because PlaceSlot returns without placing anything while they are empty, and
    // slots must exist before they are laid out.
    BuildKeyPositions();
    RebuildSlots();
    LayoutAll();
    UpdateElementWidgets();
}

void CRingWidget::RebuildLoadedSlots()
{
    // Before loading has finished there is nothing to redo, as OnLoad builds the ring itself. The
    // keys are not rebuilt here, so a change of geometry needs BuildKeyPositions as well.
    if (!m_Loaded)
        return;
    RebuildSlots();
    LayoutAll();
    UpdateOverState();
}

float CRingWidget::GetCircularOffset(uint32_t index) const
{
    return Ring::CircularOffset(static_cast<float>(index), m_Position, GetRingSlotCount());
}

void CRingWidget::LayoutAll()
{
    const uint32_t n = GetRingSlotCount();
    for (uint32_t i = 0; i < n; ++i)
    {
        SRingSlot& slot = GetRingSlot(i);
        // Must be stored before PlaceSlot, which reads the offset back from the slot. The depth is
        // kept for UpdateGfx.
        slot.offset = GetCircularOffset(i);
        slot.depth = Ring::DepthRank(slot.offset, n);
        PlaceSlot(i);
    }
}

void CRingWidget::PlaceSlot(uint32_t index)
{
    if (m_Keys.empty())
        return;
    const float offset = GetRingSlot(index).offset;
    const size_t last = m_Keys.size() - 1;
    const float f = std::fabs(offset);
    // The distance from the front picks two neighbouring keys: an offset of -1.25 blends keys 1
    // and 2 with t = 0.25, and the sign only goes into the side. Beyond the last key both indices
    // stop there, so the slot rests in that pose.
    const size_t k0 = std::min(static_cast<size_t>(f), last);
    const size_t k1 = std::min(static_cast<size_t>(f + 1.0f), last);
    const float t = std::clamp(f - static_cast<float>(k0), 0.0f, 1.0f);
    LayoutElement(m_Keys[k0], m_Keys[k1], Ring::EaseOut(t), Ring::SideOf(offset), index);
}

void CRingWidget::LayoutElement(const SRingKey& a, const SRingKey& b, float weight, float side, uint32_t index)
{
    SRingSlot& slot = GetRingSlot(index);
    const SRingKey key = Ring::LerpKey(a, b, weight);
    color base = GetColorAbsolute();
    base.a *= key.alpha;
    // Starts from the colour already faded by key.alpha, so the over image fades with its slot and
    // then by key.over too.
    color over = MultiplyColors(base, GetOverTint(index));
    over.a *= key.over;
    const matrix4 pose = Ring::PoseMatrix(key, side);
    const vec2 size{GetWidth(), GetHeight()};
    const matrix4 picture = Ring::QuadMatrix(pose, m_ImageSize, key, side, size);
    RingPlaceImage(slot.glow, color{1.0f, 1.0f, 1.0f, key.glow}, Ring::QuadMatrix(pose, m_GlowSize, key, side, size));
    RingPlaceImage(slot.image, base, picture);
    RingPlaceImage(slot.shadow, color{1.0f, 1.0f, 1.0f, key.shadow * key.alpha},
                   Ring::QuadMatrix(pose, m_ShadowSize, key, side, size));
    RingPlaceImage(slot.over, over, Ring::QuadMatrix(pose, m_OverImageSize, key, side, size));
    // The clickable area has its own size, apart from the picture's, and is kept for
    // HitTestElement. It has to be recomputed with each placement or clicks would land where the
    // slot used to be.
    slot.corners = Ring::QuadCorners(Ring::QuadMatrix(pose, m_ActiveSize, key, side, size));
    PlaceSlotExtras(index, key, picture, base);
}

void CRingWidget::SetRingPosition(float position)
{
    // A position that is refused leaves both the stored position and the layout as they were.
    if (!Ring::WrapPosition(position, GetRingSlotCount()))
        return;
    m_Position = position;
    LayoutAll();
}

int32_t CRingWidget::HitTestElement(const vec2& point) const
{
    const int32_t n = static_cast<int32_t>(GetRingSlotCount());
    if (n == 0)
        return -1;
    // The front slot is tested first and then the rows outwards, left before right, so where slots
    // overlap the nearer one wins. The result is -1 when the ring is empty or nothing is hit.
    const int32_t front = std::clamp(static_cast<int32_t>(m_Position), 0, n - 1);
    if (Ring::QuadContains(GetRingSlot(front).corners, point))
        return front;
    const int32_t rows = static_cast<int32_t>(Ring::CappedRows(m_InactiveRows));
    for (int32_t r = 1; r <= rows; ++r)
    {
        // The second modulo is needed because % keeps the sign in C++: with 5 slots and front 0,
        // row 1 gives -1, then 4.
        const int32_t left = ((front - r) % n + n) % n;
        if (Ring::QuadContains(GetRingSlot(left).corners, point))
            return left;
        const int32_t right = (front + r) % n;
        if (Ring::QuadContains(GetRingSlot(right).corners, point))
            return right;
    }
    return -1;
}

// ---- Motion ----------------------------------------------------------------------------------------------

void CRingWidget::SnapTo(int32_t index)
{
    const int32_t n = static_cast<int32_t>(GetRingSlotCount());
    if (n == 0)
        return;
    // Any integer is accepted and wrapped first: with 5 slots, 5 means slot 0 and -1 means slot 4.
    // Callers can therefore add or subtract 1 without a bounds check.
    const float offset = GetCircularOffset(static_cast<uint32_t>(((index % n) + n) % n));
    // If no motion starts, Update has no ending to handle, so the texts and button are refreshed
    // here.
    if (!m_Motion.StartSnap(m_Position, offset, m_SwitchTime))
        UpdateElementWidgets();
}

void CRingWidget::FlingBy(int32_t count)
{
    if (!m_Motion.StartFling(m_Position, count, m_SwitchTime))
        UpdateElementWidgets();
}

void CRingWidget::StartStartingAnimation(float moveTime, float delayTime)
{
    if (!m_Motion.StartOpening(m_Position, moveTime, delayTime))
        UpdateElementWidgets();
    // Places the slots in the start pose at once, so they aren't seen in their final places before
    // the first step of the animation.
    LayoutStartingAnimation(0.0f);
}

void CRingWidget::LayoutStartingAnimation(float progress)
{
    if (m_Keys.empty())
        return;
    const float weight = Ring::EaseOut(progress);
    const size_t last = m_Keys.size() - 1;
    // Only slots near enough to the front take part: with 2 rows, those with an offset below 4
    // either way. The others keep the placement they had.
    const float reach = static_cast<float>(Ring::CappedRows(m_InactiveRows)) + 2.0f;
    const uint32_t n = GetRingSlotCount();
    for (uint32_t i = 0; i < n; ++i)
    {
        const float offset = GetRingSlot(i).offset;
        const float f = std::fabs(offset);
        if (!(f < reach))
            continue;
        // Each slot heads for the nearest whole key, not a blend of two: an offset of 1.4 goes to
        // key 1 and 1.5 to key 2.
        const size_t k = std::min(static_cast<size_t>(std::floor(f + 0.5f)), last);
        LayoutElement(m_StartKey, m_Keys[k], weight, Ring::SideOf(offset), i);
    }
}

void CRingWidget::Update(float frameTime)
{
    CWidget::Update(frameTime);
    m_IdleTime += frameTime;
    if (!m_Motion.active)
    {
        // Drag and click handlers set the idle time back to 0, but pointer moves don't, so
        // hovering doesn't hold off the auto scroll. It waits while a motion is active.
        if (m_AutoScroll && m_IdleTime > m_AutoScrollDelay)
        {
            m_IdleTime = 0.0f;
            SnapTo(static_cast<int32_t>(m_Position) + 1);
        }
        return;
    }
    const float progress = m_Motion.Advance(frameTime);
    const bool opening = m_Motion.kind == SRingMotion::OPENING;
    if (m_Motion.active)
    {
        if (opening)
            LayoutStartingAnimation(progress);
        else
            SetRingPosition(m_Motion.PositionAt(progress));
        return;
    }
    // The last frame doesn't use the computed progress. A turn lands on its exact target, and an
    // opening gets the normal layout in place of the rounded keys it was heading for.
    if (opening)
        LayoutAll();
    else
        SetRingPosition(m_Motion.to);
    UpdateElementWidgets();
    // The slots have moved under a pointer that may be still, so the hovered slot has to be found
    // again.
    UpdateOverState();
}

// ---- Input -----------------------------------------------------------------------------------------------

void CRingWidget::DragStart(SDragGestureEventInfo& gesture)
{
    // The drag turns the ring; the widget itself stays on its layer.
    gesture.layer = -1;
    m_IdleTime = 0.0f;
    m_Velocity = 0.0f;
    m_Dragging = true;
    m_LastDragTick = GetTickMs();
    m_LastDragX = gesture.localPosition.x;
    const bool wasRunning = m_Motion.active;
    m_Motion.Stop();
    if (!wasRunning)
        UpdateOverState();
    // With m_Dragging set and the motion stopped, this fades the labels and button out for the
    // length of the drag.
    UpdateElementWidgets();
}

void CRingWidget::DragUpdate(SDragGestureEventInfo& gesture)
{
    m_IdleTime = 0.0f;
    const uint32_t now = GetTickMs();
    // Unsigned subtraction stays right when the tick counter wraps past its maximum.
    const uint32_t elapsed = now - m_LastDragTick;
    // Two events in the same tick would divide by zero, so they count as 1000 ms apart. Otherwise
    // 30 units in 10 ms give a velocity of 3000 per second.
    const float inverse = elapsed == 0 ? 0.001f : 1.0f / static_cast<float>(elapsed);
    m_Velocity = (gesture.localPosition.x - m_LastDragX) * 1000.0f * inverse;
    TV_LOG_DEBUG(1, "VELOCITY: %f", static_cast<double>(m_Velocity));
    m_LastDragTick = now;
    m_LastDragX = gesture.localPosition.x;
    const float width = GetWidth();
    // Written so that a NaN width is refused as well as zero and negative ones. The velocity above
    // is still recorded.
    if (!(width > 0.0f))
        return;
    // Dragging across the full width turns the ring by 4 slots, and dragging right lowers the
    // position: at width 800, a delta of 100 moves it back by 0.5.
    SetRingPosition(m_Position - gesture.delta.x * 4.0f / width);
}

void CRingWidget::SettleAfterDrag()
{
    m_IdleTime = 0.0f;
    m_Velocity = 0.0f;
    m_LastDragX = 0.0f;
    m_LastDragTick = 0;
    m_Dragging = false;
}

void CRingWidget::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    const float n = static_cast<float>(GetRingSlotCount());
    // Each full 2000 of speed is one slot, against the direction of the drag: -5000 gives 2 slots
    // forward, and 1999 gives 0, which snaps to the nearest slot. The clamp limits a fling to the
    // number of slots either way.
    const float steps = std::clamp(std::trunc(m_Velocity / -2000.0f), -n, n);
    const int32_t count = SaturatedInt32(steps);
    TV_LOG_INFO(1, "ROTOR: vel(%6.2f) cur(%4.2f) off(%d)", static_cast<double>(m_Velocity),
                static_cast<double>(m_Position), count);
    // Comes after the velocity has been read, as it clears it, and before the motion starts, as it
    // also clears m_Dragging; otherwise a motion that ends at once would leave the labels hidden.
    SettleAfterDrag();
    if (count != 0)
        FlingBy(count);
    else
        SnapTo(static_cast<int32_t>(m_Position + 0.5f));
}

void CRingWidget::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    SettleAfterDrag();
    // Adding 0.5 before the cut rounds to the nearest slot. With 5 slots, 4.6 becomes 5, which
    // SnapTo wraps to 0.
    SnapTo(static_cast<int32_t>(m_Position + 0.5f));
}

void CRingWidget::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    m_IdleTime = 0.0f;
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    // The stored corners are in the widget's local space, so the click is converted before the
    // test.
    const int32_t hit = HitTestElement(WorldToLocal(position, true));
    if (hit < 0)
        return;
    // A click on the front slot activates it; one on another slot only brings that slot to the
    // front.
    if (hit == static_cast<int32_t>(m_Position))
        OnClickElementButton();
    else
        SnapTo(hit);
}

void CRingWidget::OnClickNext()
{
    m_IdleTime = 0.0f;
    SnapTo(static_cast<int32_t>(m_Position) + 1);
}

void CRingWidget::OnClickPrev()
{
    m_IdleTime = 0.0f;
    SnapTo(static_cast<int32_t>(m_Position) - 1);
}

void CRingWidget::OnClickElementButton()
{
    m_IdleTime = 0.0f;
    const uint32_t front = static_cast<uint32_t>(m_Position);
    // This also covers an empty ring, where front 0 is not below a count of 0.
    if (front < GetRingSlotCount())
        ActivateFront(front);
}

void CRingWidget::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    m_Hovered = true;
    m_Pointer = WorldToLocal(position, true);
    UpdateOverState();
}

void CRingWidget::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    m_Hovered = false;
    UpdateOverState();
}

void CRingWidget::FireMouseMoveOver(const vec2& position)
{
    CWidget::FireMouseMoveOver(position);
    m_Pointer = WorldToLocal(position, true);
    UpdateOverState();
}

void CRingWidget::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(0);
    gestures.insert(1);
}

void CRingWidget::UpdateOverState()
{
    // In the editor the over images are left to the inspection toggle in OnPropertyChange.
    if (IsInEditor())
        return;
    const int32_t hit = m_Hovered ? HitTestElement(m_Pointer) : -1;
    const bool visible = IsVisible();
    const uint32_t n = GetRingSlotCount();
    for (uint32_t i = 0; i < n; ++i)
    {
        SRingSlot& slot = GetRingSlot(i);
        // Recorded whether or not the widget is visible, so OnVisibilityChange can restore the
        // right image when it is shown again.
        slot.overShown = static_cast<int32_t>(i) == hit;
        if (slot.over)
            slot.over->SetVisible(slot.overShown && visible);
    }
}

void CRingWidget::UpdateElementWidgets()
{
    const bool settled = !m_Motion.active && !m_Dragging;
    SFrontTexts front;
    // The fraction is dropped, so at 2.7 the texts are still those of slot 2.
    DescribeFront(static_cast<uint32_t>(m_Position), front);
    const auto fade = [this](CWidget& widget, bool wanted)
    {
        // A widget already in the wanted state is left alone, so repeated calls don't start its
        // fade again.
        if (widget.IsVisible() == wanted)
            return;
        if (wanted)
            widget.FadeIn(m_ButtonFadeTime);
        else
            widget.FadeOut(m_ButtonFadeTime);
    };
    if (const std::shared_ptr<CDynamicLabel> title = m_TitleLabel.lock())
    {
        title->SetText(front.title);
        fade(*title, settled);
    }
    if (const std::shared_ptr<CDynamicLabel> subtitle = m_SubtitleLabel.lock())
    {
        subtitle->SetText(front.subtitle);
        fade(*subtitle, settled);
    }
    if (const std::shared_ptr<CDynamicLabel> buttonLabel = m_ElementWidgetLabel.lock())
        buttonLabel->SetText(front.buttonText);
    if (const std::shared_ptr<CWidget> button = m_ElementWidget.lock())
    {
        // A disabled button is hidden at once, without a fade. An enabled one shows only for a
        // front slot that can be acted on, and only when the ring is settled.
        if (!IsElementButtonEnabled())
            button->Hide();
        else
            fade(*button, front.actionable && settled);
    }
}

// ---- Life cycle and drawing ------------------------------------------------------------------------------

void CRingWidget::OnLoad()
{
    CWidget::OnLoad();
    if (!IsInEditor())
    {
        if (const std::shared_ptr<CWidget> next = m_NextWidget.lock())
            next->ConnectUniqueTriggerTo("OnClick", this, "OnClickNext", false);
        if (const std::shared_ptr<CWidget> prev = m_PrevWidget.lock())
            prev->ConnectUniqueTriggerTo("OnClick", this, "OnClickPrev", false);
        if (const std::shared_ptr<CWidget> button = m_ElementWidget.lock())
            button->ConnectUniqueTriggerTo("OnClick", this, "OnClickElementButton", false);
    }
    LoadElements();
    BuildRing();
    // Set last, so a RebuildLoadedSlots call made while the elements load does nothing and the
    // ring is built once.
    m_Loaded = true;
}

bool CRingWidget::IsLayoutField(const CClassField* field) const
{
    return FieldIs(field, {"Rotor Radius", "Element Deviation", "Offset From Center", "Far Element Size Percentage",
                           "Far Element Over Percentage", "Far Element Shadow Percentage", "Inactive Elements Rows",
                           "Element Image Size", "Over Image Size", "Element Glow Size", "Element Shadow Size"});
}

void CRingWidget::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (FieldIs(field, {"Switch between key positions"}))
    {
        // Half way to the next element, and back, without leaving the element shown.
        const bool wasSet = g_RingInBetweenKeys;
        // The field works as a push button: being notified is the press, and the state lives in
        // the shared flag, not in the field's value.
        g_RingInBetweenKeys = !wasSet;
        SetRingPosition(std::trunc(m_Position) + (wasSet ? 0.0f : 0.5f));
        return;
    }
    if (FieldIs(field, {"Show/hide over image"}))
    {
        const bool wasSet = g_RingOverShown;
        g_RingOverShown = !wasSet;
        const bool visible = IsVisible();
        const uint32_t n = GetRingSlotCount();
        for (uint32_t i = 0; i < n; ++i)
        {
            SRingSlot& slot = GetRingSlot(i);
            // Only slot 0 gets its over image, whichever slot is at the front.
            slot.overShown = !wasSet && i == 0;
            if (slot.over)
                slot.over->SetVisible(slot.overShown && visible);
        }
        return;
    }
    if (IsLayoutField(field))
    {
        BuildKeyPositions();
        RebuildSlots();
        LayoutAll();
        // Rebuilt over images start hidden, so the one under the pointer has to be shown again.
        UpdateOverState();
    }
}

void CRingWidget::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    const bool visible = IsVisible();
    const uint32_t n = GetRingSlotCount();
    for (uint32_t i = 0; i < n; ++i)
    {
        SRingSlot& slot = GetRingSlot(i);
        if (slot.over)
            slot.over->SetVisible(slot.overShown && visible);
    }
}

void CRingWidget::UpdateGfx(bool unused)
{
    CWidget::UpdateGfx(unused);
    const std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    const uint32_t n = GetRingSlotCount();
    if (!renderer || n == 0)
        return;
    // A step of the most drawables a slot has, so two slots never share an order; ranks start above -2 (the
    // back slots).
    const int64_t step = GetRenderStep();
    const int64_t base = GetRenderOrder();
    int64_t highest = base;
    for (uint32_t i = 0; i < n; ++i)
    {
        const SRingSlot& slot = GetRingSlot(i);
        // A slot's depth picks its block of orders: with a base of 100 and a step of 6, depth -1
        // starts at 106 and depth 1 at 118. The base order itself is left below all slots.
        int64_t order = base + step * (static_cast<int64_t>(slot.depth) + 2);
        AssignRenderOrder(slot.glow.get(), order++, highest);
        AssignRenderOrder(slot.image.get(), order++, highest);
        // Extra drawables go above the picture and below the shadow and over image. The call
        // returns the next free order, so it must use no more than the step allows.
        order = AssignExtraRenderOrders(i, order, highest);
        AssignRenderOrder(slot.shadow.get(), order++, highest);
        AssignRenderOrder(slot.over.get(), order, highest);
    }
    // Uses up the renderer's counter to the highest order given out here, so whatever asks for an
    // order next is drawn above the ring.
    while (renderer->NextRenderOrder() <= highest)
    {
    }
}

void CRingWidget::UpdateGfxColor()
{
    CWidget::UpdateGfxColor();
    // The images' colours are set during layout, so a new colour needs a full layout. That puts
    // the slots in their normal poses, so a running opening is laid over it again at its current
    // progress.
    LayoutAll();
    if (m_Motion.active && m_Motion.kind == SRingMotion::OPENING)
        LayoutStartingAnimation(std::min(m_Motion.Progress(), 1.0f));
}
} // namespace Tovra
