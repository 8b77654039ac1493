#include "core/Source/Widgets/CRotor2.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IGfx2DRenderer.h"
#include "core/Source/Widgets/CLabel.h"
#include "core/Source/Widgets/CRotor2Element.h"
#include "core/Source/Widgets/WidgetGeometry.h"
#include "newrenderer/Source/Interfaces/2D/IGfxImage2D.h"
#include "newrenderer/Source/Interfaces/2D/IGfxText2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CRotor2, 0)

namespace
{
bool g_CarouselInBetweenKeys = false;
bool g_CarouselOverShown = false;

color CarouselTimes(const color& a, const color& b)
{
    return color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

std::shared_ptr<IGfxImage2D> CarouselAddImage(CHierarchyObject2D& owner, const std::string& texture, int32_t blend,
                                              bool visible)
{
    std::shared_ptr<IGfxImage2D> image = std::dynamic_pointer_cast<IGfxImage2D>(owner.AddImage2D());
    if (!image)
        return nullptr;
    image->SetTexture(texture);
    image->SetBlendMode(blend);
    image->SetVisible(visible);
    return image;
}

void CarouselPlace(const std::shared_ptr<IGfxObject2D>& drawable, const color& tint, const matrix4& transform,
                   bool sized)
{
    if (!drawable)
        return;
    drawable->SetColor(tint);
    if (sized)
    {
        if (const auto image = std::dynamic_pointer_cast<IGfxImage2D>(drawable))
            image->SetSize(1.0f, 1.0f);
    }
    drawable->SetTransform(transform);
}

bool CarouselFieldIs(const CClassField* field, std::initializer_list<const char*> names)
{
    if (field == nullptr)
        return false;
    for (const char* name : names)
    {
        if (field->GetName() == name)
            return true;
    }
    return false;
}

// Only web addresses leave the game: a descriptor is outside input, and a file or program address handed
// to the desktop would open whatever it names.
bool CarouselIsWebLink(const std::string& link)
{
    std::string scheme;
    for (const char c : link)
    {
        if (c == ':')
            break;
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return (scheme == "http" || scheme == "https") && link.size() > scheme.size() + 3 &&
           link.compare(scheme.size(), 3, "://") == 0;
}

std::shared_ptr<IRotor2DescriptorService>& CarouselService()
{
    static std::shared_ptr<IRotor2DescriptorService> service;
    return service;
}

float CarouselInverse(float size)
{
    return size > 0.0f ? 1.0f / size : 1.0f;
}
} // namespace

CRotor2::CRotor2() = default;

void CRotor2::SetDescriptorService(const std::shared_ptr<IRotor2DescriptorService>& service)
{
    CarouselService() = service;
}

std::shared_ptr<IRotor2DescriptorService> CRotor2::GetDescriptorService()
{
    return CarouselService();
}
CRotor2::~CRotor2() = default;

SRingGeometry CRotor2::Geometry() const
{
    return SRingGeometry{m_RotorRadius,    m_ElementDeviation, m_OffsetFromCenter,
                         m_FarSizePercent, m_FarOverPercent,   m_FarShadowPercent};
}

// ---- The ring --------------------------------------------------------------------------------------------

void CRotor2::BuildKeyPositions()
{
    Ring::BuildKeys(Geometry(), m_InactiveRows, m_Keys, m_IntroKey);
}

std::vector<std::shared_ptr<CRotor2Tag>> CRotor2::CollectTags() const
{
    std::vector<std::shared_ptr<CRotor2Tag>> tags;
    if (const std::shared_ptr<CClassField> field = GetTypeInfo()->FindField("Tags"))
    {
        // Held while walked: the list lives in the collection.
        const std::shared_ptr<CHierarchyObjectCollection> members = CollectListFieldObjects(this, field.get());
        for (const std::shared_ptr<CHierarchyObject>& object : members->GetObjects())
        {
            if (std::shared_ptr<CRotor2Tag> tag = DynamicCast<CRotor2Tag>(object))
                tags.push_back(std::move(tag));
        }
    }
    return tags;
}

void CRotor2::ReleaseSlots()
{
    for (SSlot& slot : m_Slots)
    {
        for (const std::shared_ptr<IGfxImage2D>& image : {slot.glow, slot.image, slot.shadow, slot.over})
        {
            if (image)
                RemoveGfx(std::dynamic_pointer_cast<IGfxObject2D>(image));
        }
        for (const STagDrawable& tag : slot.tags)
        {
            if (tag.drawable)
                RemoveGfx(tag.drawable);
        }
    }
    m_Slots.clear();
}

void CRotor2::RebuildSlots()
{
    const bool shown = IsVisible();
    ReleaseSlots();
    std::map<std::string, std::shared_ptr<CRotor2Tag>> byName;
    for (const std::shared_ptr<CRotor2Tag>& tag : CollectTags())
        byName[tag->GetTagName()] = tag;
    const uint32_t count =
        static_cast<uint32_t>(std::min<int64_t>(static_cast<int64_t>(m_Sources.size()), std::max(m_VisibleLimit, 0)));
    const uint32_t slots = Ring::SlotCount(count, m_InactiveRows);
    if (slots == 0)
        return;
    const color& tint = GetColorAbsolute();
    m_Slots.reserve(slots);
    for (uint32_t j = 0; j < slots; ++j)
    {
        const SSourceElement& source = m_Sources[j % count];
        SSlot slot;
        slot.link = source.link;
        slot.title = source.title;
        slot.subtitle = source.subtitle;
        slot.priceDrop = !source.priceDrop.empty();
        slot.glow = CarouselAddImage(*this, m_GlowImage, GFX_BLEND_ALPHA, shown);
        slot.image = CarouselAddImage(*this, GetMappedImage(source.id), GFX_BLEND_ALPHA, shown);
        slot.shadow = CarouselAddImage(*this, m_ShadowImage, GFX_BLEND_ALPHA, shown);
        slot.over = CarouselAddImage(*this, m_OverImage, GFX_BLEND_ADDITIVE, false);
        if (!slot.glow || !slot.image || !slot.shadow || !slot.over)
        {
            m_Slots.push_back(std::move(slot));
            break;
        }
        slot.image->SetColor(tint);
        slot.over->SetColor(CarouselTimes(m_OverColor, tint));
        for (const std::string& name : source.tags)
        {
            const auto found = byName.find(name);
            if (found == byName.end())
                continue;
            const std::shared_ptr<CRotor2Tag>& tag = found->second;
            STagDrawable part;
            part.tag = tag;
            if (tag->ShowsText(slot.priceDrop))
            {
                const auto text = std::dynamic_pointer_cast<IGfxText2D>(AddText2D());
                if (!text)
                    continue;
                text->SetFont(tag->GetFont(true));
                text->SetText(source.priceDrop + "%");
                text->SetPixelSnap(false);
                text->SetVisible(shown);
                text->SetColor(CarouselTimes(tag->GetColor(true), tint));
                part.drawable = std::dynamic_pointer_cast<IGfxObject2D>(text);
                part.text = true;
            }
            else if (tag->ShowsImage(slot.priceDrop))
            {
                std::shared_ptr<IGfxImage2D> image =
                    CarouselAddImage(*this, tag->GetImage(slot.priceDrop), GFX_BLEND_ALPHA, shown);
                if (!image)
                    continue;
                image->SetColor(tint);
                part.drawable = std::dynamic_pointer_cast<IGfxObject2D>(image);
            }
            else
                continue;
            slot.tags.push_back(std::move(part));
        }
        m_TagCapacity = std::max(m_TagCapacity, static_cast<uint32_t>(slot.tags.size()));
        m_Slots.push_back(std::move(slot));
    }
}

float CRotor2::GetCircularOffset(uint32_t index) const
{
    return Ring::CircularOffset(static_cast<float>(index), m_Position, static_cast<uint32_t>(m_Slots.size()));
}

void CRotor2::LayoutAll()
{
    const uint32_t n = static_cast<uint32_t>(m_Slots.size());
    for (uint32_t i = 0; i < n; ++i)
    {
        SSlot& slot = m_Slots[i];
        slot.offset = GetCircularOffset(i);
        slot.depth = Ring::DepthRank(slot.offset, n);
        PlaceSlot(slot);
    }
}

void CRotor2::PlaceSlot(SSlot& slot)
{
    if (m_Keys.empty())
        return;
    const size_t last = m_Keys.size() - 1;
    const float a = std::fabs(slot.offset);
    const size_t k0 = std::min(static_cast<size_t>(a), last);
    const size_t k1 = std::min(static_cast<size_t>(a + 1.0f), last);
    const float f = std::clamp(a - static_cast<float>(k0), 0.0f, 1.0f);
    LayoutElement(m_Keys[k0], m_Keys[k1], Ring::EaseOut(f), Ring::SideOf(slot.offset), slot);
}

void CRotor2::LayoutElement(const SRingKey& a, const SRingKey& b, float weight, float side, SSlot& slot)
{
    const SRingKey key = Ring::LerpKey(a, b, weight);
    color base = GetColorAbsolute();
    base.a *= key.alpha;
    color over = CarouselTimes(base, m_OverColor);
    over.a *= key.over;
    const matrix4 pose = Ring::PoseMatrix(key, side);
    const vec2 size{GetWidth(), GetHeight()};
    const matrix4 picture = Ring::QuadMatrix(pose, m_ImageSize, key, side, size);
    CarouselPlace(slot.glow, color{1.0f, 1.0f, 1.0f, key.glow}, Ring::QuadMatrix(pose, m_GlowSize, key, side, size),
                  true);
    CarouselPlace(slot.image, base, picture, true);
    CarouselPlace(slot.shadow, color{1.0f, 1.0f, 1.0f, key.shadow * key.alpha},
                  Ring::QuadMatrix(pose, m_ShadowSize, key, side, size), true);
    CarouselPlace(slot.over, over, Ring::QuadMatrix(pose, m_OverImageSize, key, side, size), true);
    slot.corners = Ring::QuadCorners(Ring::QuadMatrix(pose, m_ActiveSize, key, side, size));

    // Tags sit on the picture in its unscaled pixels, and turn, shrink and fade with it.
    const float inverseWidth = CarouselInverse(m_ImageSize.x);
    const float inverseHeight = CarouselInverse(m_ImageSize.y);
    for (const STagDrawable& part : slot.tags)
    {
        const vec2 p = part.tag->GetPosition(slot.priceDrop);
        if (!part.text)
        {
            const vec2 z = part.tag->GetSize(slot.priceDrop);
            matrix4 m = MatrixScale(z.x * inverseWidth, z.y * inverseHeight, 1.0f);
            MatrixMultiply(m, m, MatrixTranslation(2.0f * p.x * inverseWidth, 2.0f * p.y * inverseHeight, 0.0f));
            MatrixMultiply(m, m, picture);
            CarouselPlace(part.drawable, base, m, true);
            continue;
        }
        const auto text = std::dynamic_pointer_cast<IGfxText2D>(part.drawable);
        const float w = text ? text->GetWidth() : 0.0f;
        const float h = text ? text->GetHeight() : 0.0f;
        // The over factor scales the text with its element; a key without one leaves it at full size.
        const float o = key.over > 0.0f ? key.over : 1.0f;
        matrix4 m = MatrixScale(1.0f / o, 1.0f / o, 1.0f);
        MatrixMultiply(m, m, MatrixTranslation(-w / 2.0f, -h / 2.0f, 0.0f));
        MatrixMultiply(m, m, MatrixRotationZ(part.tag->GetRotation(slot.priceDrop)));
        MatrixMultiply(m, m, MatrixTranslation(p.x, p.y, 0.0f));
        MatrixMultiply(m, m, MatrixScale(o * inverseWidth, o * inverseHeight, 1.0f));
        MatrixMultiply(m, m, picture);
        CarouselPlace(part.drawable, CarouselTimes(part.tag->GetColor(slot.priceDrop), base), m, false);
    }
}

void CRotor2::SetRingPosition(float position)
{
    if (!Ring::WrapPosition(position, static_cast<uint32_t>(m_Slots.size())))
        return;
    m_Position = position;
    LayoutAll();
}

int32_t CRotor2::HitTestElement(const vec2& point) const
{
    const int32_t n = static_cast<int32_t>(m_Slots.size());
    if (n == 0)
        return -1;
    const int32_t front = std::clamp(static_cast<int32_t>(m_Position), 0, n - 1);
    if (Ring::QuadContains(m_Slots[front].corners, point))
        return front;
    const int32_t rows = static_cast<int32_t>(Ring::CappedRows(m_InactiveRows));
    for (int32_t d = 1; d <= rows; ++d)
    {
        const int32_t left = ((front - d) % n + n) % n;
        if (Ring::QuadContains(m_Slots[left].corners, point))
            return left;
        const int32_t right = (front + d) % n;
        if (Ring::QuadContains(m_Slots[right].corners, point))
            return right;
    }
    return -1;
}

uint32_t CRotor2::GetRenderStep() const
{
    return std::max(static_cast<uint32_t>(CollectTags().size()), m_TagCapacity) + 4;
}

// ---- Motion ----------------------------------------------------------------------------------------------

void CRotor2::SnapTo(int32_t index)
{
    const int32_t n = static_cast<int32_t>(m_Slots.size());
    if (n == 0)
        return;
    const float offset = GetCircularOffset(static_cast<uint32_t>(((index % n) + n) % n));
    if (!m_Motion.StartSnap(m_Position, offset, m_SwitchTime))
        UpdateElementWidgets();
}

void CRotor2::FlingBy(int32_t count)
{
    if (!m_Motion.StartFling(m_Position, count, m_SwitchTime))
        UpdateElementWidgets();
}

void CRotor2::StartStartingAnimation(float moveTime, float delayTime)
{
    if (!m_Motion.StartOpening(m_Position, moveTime, delayTime))
        UpdateElementWidgets();
    LayoutStartingAnimation(0.0f);
}

void CRotor2::LayoutStartingAnimation(float progress)
{
    if (m_Keys.empty())
        return;
    const float weight = Ring::EaseOut(progress);
    const size_t last = m_Keys.size() - 1;
    const float reach = static_cast<float>(Ring::CappedRows(m_InactiveRows)) + 2.0f;
    for (SSlot& slot : m_Slots)
    {
        const float a = std::fabs(slot.offset);
        if (!(a < reach))
            continue;
        const size_t k = std::min(static_cast<size_t>(std::floor(a + 0.5f)), last);
        LayoutElement(m_IntroKey, m_Keys[k], weight, Ring::SideOf(slot.offset), slot);
    }
}

void CRotor2::Update(float frameTime)
{
    CWidget::Update(frameTime);
    m_IdleTime += frameTime;
    if (!m_Motion.active)
    {
        if (m_AutoScroll && m_IdleTime > m_AutoScrollDelay)
        {
            m_IdleTime = 0.0f;
            SnapTo(static_cast<int32_t>(m_Position) + 1);
        }
        return;
    }
    const float progress = m_Motion.Advance(frameTime);
    const bool intro = m_Motion.kind == SRingMotion::OPENING;
    if (m_Motion.active)
    {
        if (intro)
            LayoutStartingAnimation(progress);
        else
            SetRingPosition(m_Motion.PositionAt(progress));
        return;
    }
    if (intro)
        LayoutAll();
    else
        SetRingPosition(m_Motion.to);
    UpdateElementWidgets();
    UpdateOverImage();
}

// ---- Input -----------------------------------------------------------------------------------------------

void CRotor2::DragStart(SDragGestureEventInfo& gesture)
{
    gesture.layer = -1;
    m_IdleTime = 0.0f;
    m_DragSpeed = 0.0f;
    m_Dragging = true;
    m_DragTick = GetTickMs();
    m_DragX = gesture.localPosition.x;
    const bool wasMoving = m_Motion.active;
    m_Motion.Stop();
    if (!wasMoving)
        UpdateOverImage();
    UpdateElementWidgets();
}

void CRotor2::DragUpdate(SDragGestureEventInfo& gesture)
{
    m_IdleTime = 0.0f;
    const uint32_t now = GetTickMs();
    const uint32_t elapsed = now - m_DragTick;
    const float inverse = elapsed == 0 ? 0.001f : 1.0f / static_cast<float>(elapsed);
    m_DragSpeed = (gesture.localPosition.x - m_DragX) * 1000.0f * inverse;
    m_DragTick = now;
    m_DragX = gesture.localPosition.x;
    const float width = GetWidth();
    if (!(width > 0.0f))
        return;
    SetRingPosition(m_Position - gesture.delta.x * 4.0f / width);
}

void CRotor2::SettleAfterDrag()
{
    m_IdleTime = 0.0f;
    m_Dragging = false;
    m_DragSpeed = 0.0f;
    m_DragTick = 0;
    m_DragX = 0.0f;
}

void CRotor2::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    const float n = static_cast<float>(m_Slots.size());
    const int32_t count = static_cast<int32_t>(std::clamp(std::trunc(-m_DragSpeed / 2000.0f), -n, n));
    SettleAfterDrag();
    if (count != 0)
        FlingBy(count);
    else
        SnapTo(static_cast<int32_t>(m_Position + 0.5f));
}

void CRotor2::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    SettleAfterDrag();
    SnapTo(static_cast<int32_t>(m_Position + 0.5f));
}

void CRotor2::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    m_IdleTime = 0.0f;
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    const int32_t hit = HitTestElement(WorldToLocal(position, true));
    if (hit < 0)
        return;
    if (hit == static_cast<int32_t>(m_Position))
        OnClickElementButton();
    else
        SnapTo(hit);
}

void CRotor2::OnClickNext()
{
    m_IdleTime = 0.0f;
    SnapTo(static_cast<int32_t>(m_Position) + 1);
}

void CRotor2::OnClickPrev()
{
    m_IdleTime = 0.0f;
    SnapTo(static_cast<int32_t>(m_Position) - 1);
}

void CRotor2::OnClickElementButton()
{
    m_IdleTime = 0.0f;
    const size_t front = static_cast<size_t>(m_Position);
    if (front >= m_Slots.size())
        return;
    const std::string link = m_Slots[front].link;
    if (!link.empty())
    {
        if (CarouselIsWebLink(link))
            OpenUrl(link);
        else
            TV_LOG_WARNING(1, "CRotor2: Not a web address, not opened: %s %s", link.c_str(), GetPath().c_str());
    }
    // Reported also without a link: the service counts the clicks.
    if (const std::shared_ptr<IRotor2DescriptorService> service = GetDescriptorService())
        service->ReportLink(link);
}

void CRotor2::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
    m_PointerOver = true;
    m_Pointer = WorldToLocal(position, true);
    UpdateOverImage();
}

void CRotor2::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    m_PointerOver = false;
    UpdateOverImage();
}

void CRotor2::FireMouseMoveOver(const vec2& position)
{
    CWidget::FireMouseMoveOver(position);
    m_Pointer = WorldToLocal(position, true);
    UpdateOverImage();
}

void CRotor2::GetExpectedGestures(std::set<int32_t>& gestures)
{
    gestures.insert(0);
    gestures.insert(1);
}

void CRotor2::UpdateOverImage()
{
    if (IsInEditor())
        return;
    const int32_t hit = m_PointerOver ? HitTestElement(m_Pointer) : -1;
    const bool visible = IsVisible();
    for (size_t i = 0; i < m_Slots.size(); ++i)
    {
        m_Slots[i].overShown = static_cast<int32_t>(i) == hit;
        if (m_Slots[i].over)
            m_Slots[i].over->SetVisible(m_Slots[i].overShown && visible);
    }
}

void CRotor2::UpdateElementWidgets()
{
    const bool settled = !m_Motion.active && !m_Dragging;
    static const SSlot kNoSlot;
    const size_t front = static_cast<size_t>(m_Position);
    const SSlot& current = front < m_Slots.size() ? m_Slots[front] : kNoSlot;
    const auto fade = [this](CWidget& widget, bool wanted)
    {
        if (widget.IsVisible() == wanted)
            return;
        if (wanted)
            widget.FadeIn(m_ButtonFadeTime);
        else
            widget.FadeOut(m_ButtonFadeTime);
    };
    if (const std::shared_ptr<CDynamicLabel> title = m_TitleLabel.lock())
    {
        title->SetText(current.title);
        fade(*title, settled);
    }
    if (const std::shared_ptr<CDynamicLabel> subtitle = m_SubtitleLabel.lock())
    {
        subtitle->SetText(current.subtitle);
        fade(*subtitle, settled);
    }
    if (const std::shared_ptr<CDynamicLabel> buttonLabel = m_ElementWidgetLabel.lock())
        buttonLabel->SetText(m_ButtonText);
    if (const std::shared_ptr<CWidget> button = m_ElementWidget.lock())
    {
        if (!m_ElementButtonEnabled)
            button->Hide();
        else
            fade(*button, !current.link.empty() && settled);
    }
}

// ---- Life cycle and drawing ------------------------------------------------------------------------------

void CRotor2::OnLoad()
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
    PrepareImages();
    LoadDescriptors();
    BuildKeyPositions();
    RebuildSlots();
    LayoutAll();
    UpdateElementWidgets();
    m_Loaded = true;
}

void CRotor2::EnterLocation()
{
    CWidget::EnterLocation();
    if (!m_RefreshPending)
        return;
    LoadDescriptors();
    BuildKeyPositions();
    RebuildSlots();
    LayoutAll();
    UpdateElementWidgets();
    m_RefreshPending = false;
}

void CRotor2::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (CarouselFieldIs(field, {"Switch element"}))
    {
        SetRingPosition(m_Position + 1.0f);
        return;
    }
    if (CarouselFieldIs(field, {"Switch between key positions"}))
    {
        const bool wasSet = g_CarouselInBetweenKeys;
        g_CarouselInBetweenKeys = !wasSet;
        SetRingPosition(std::trunc(m_Position) + (wasSet ? 0.0f : 0.5f));
        return;
    }
    if (CarouselFieldIs(field, {"Show/hide over image"}))
    {
        const bool wasSet = g_CarouselOverShown;
        g_CarouselOverShown = !wasSet;
        const bool visible = IsVisible();
        for (size_t i = 0; i < m_Slots.size(); ++i)
        {
            m_Slots[i].overShown = !wasSet && i == 0;
            if (m_Slots[i].over)
                m_Slots[i].over->SetVisible(m_Slots[i].overShown && visible);
        }
        return;
    }
    if (CarouselFieldIs(field, {"Rotor Radius", "Element Deviation", "Offset From Center",
                                "Far Element Size Percentage", "Far Element Over Percentage",
                                "Far Element Shadow Percentage", "Inactive Elements Rows", "Element Image Size",
                                "Over Image Size", "Element Glow Size", "Element Shadow Size", "Over Image"}))
    {
        BuildKeyPositions();
        RebuildSlots();
        LayoutAll();
        UpdateOverImage();
    }
}

void CRotor2::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    const bool visible = IsVisible();
    for (SSlot& slot : m_Slots)
    {
        if (slot.over)
            slot.over->SetVisible(slot.overShown && visible);
    }
}

void CRotor2::UpdateGfx(bool unused)
{
    CWidget::UpdateGfx(unused);
    const std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    if (!renderer || m_Slots.empty())
        return;
    // A step of the most drawables a slot has, so slots never share an order; ranks start above -2.
    const int64_t step = GetRenderStep();
    const int64_t base = GetRenderOrder();
    int64_t highest = base;
    const auto assign = [&highest](const std::shared_ptr<IGfxObject2D>& drawable, int64_t order)
    {
        if (drawable)
            drawable->SetRenderOrder(static_cast<uint32_t>(std::max<int64_t>(order, 0)));
        highest = std::max(highest, order);
    };
    for (const SSlot& slot : m_Slots)
    {
        int64_t order = base + step * (static_cast<int64_t>(slot.depth) + 2);
        assign(std::dynamic_pointer_cast<IGfxObject2D>(slot.glow), order++);
        assign(std::dynamic_pointer_cast<IGfxObject2D>(slot.image), order++);
        for (const STagDrawable& part : slot.tags)
            assign(part.drawable, order++);
        assign(std::dynamic_pointer_cast<IGfxObject2D>(slot.shadow), order++);
        assign(std::dynamic_pointer_cast<IGfxObject2D>(slot.over), order);
    }
    while (renderer->NextRenderOrder() <= highest)
    {
    }
}

void CRotor2::UpdateGfxColor()
{
    CWidget::UpdateGfxColor();
    LayoutAll();
    if (m_Motion.active && m_Motion.kind == SRingMotion::OPENING)
        LayoutStartingAnimation(std::min(m_Motion.Progress(), 1.0f));
}

void CRotor2::GatherResourceFiles(std::vector<std::string>& files)
{
    PrepareImages();
    for (const auto& [key, file] : m_ImageFiles)
    {
        if (!file.empty())
            files.push_back(file);
    }
    if (!m_ImagesDescriptor.empty())
        files.push_back(m_ImagesDescriptor);
}

void CRotor2::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CWidget::GatherFontTexts(collector);
    if (const std::shared_ptr<CDynamicLabel> title = m_TitleLabel.lock())
        collector.emplace_back(title->GetFontName(), m_TitleCharset);
    if (const std::shared_ptr<CDynamicLabel> subtitle = m_SubtitleLabel.lock())
        collector.emplace_back(subtitle->GetFontName(), m_TitleCharset);
    if (const std::shared_ptr<CDynamicLabel> buttonLabel = m_ElementWidgetLabel.lock())
        collector.emplace_back(buttonLabel->GetFontName(), m_ButtonText);
    for (const std::shared_ptr<CRotor2Tag>& tag : CollectTags())
    {
        const std::string font = tag->GetFont(true);
        if (!font.empty())
            collector.emplace_back(font, "0123456789%");
    }
}

// ---- Reflection ------------------------------------------------------------------------------------------

bool CRotor2::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Rotor Radius", &CRotor2::m_RotorRadius));
    type->AddField(CreateField("", "Element Deviation", &CRotor2::m_ElementDeviation));
    type->AddField(CreateField("", "Offset From Center", &CRotor2::m_OffsetFromCenter));
    type->AddField(CreateField("", "Far Element Size Percentage", &CRotor2::m_FarSizePercent));
    type->AddField(CreateField("", "Far Element Over Percentage", &CRotor2::m_FarOverPercent));
    type->AddField(CreateField("", "Far Element Shadow Percentage", &CRotor2::m_FarShadowPercent));
    type->AddField(CreateField("", "Element Switch Time", &CRotor2::m_SwitchTime));
    type->AddField(CreateField("", "Element Button Fade Time", &CRotor2::m_ButtonFadeTime));
    type->AddField(CreateField("", "Auto Scroll Delay", &CRotor2::m_AutoScrollDelay));
    type->AddField(CreateField("", "Inactive Elements Rows", &CRotor2::m_InactiveRows));
    type->AddField(CreateField("", "Auto Scroll Enabled", &CRotor2::m_AutoScroll));
    type->AddField(CreateField("", "Element Button Enabled", &CRotor2::m_ElementButtonEnabled));
    type->AddField(CreateField("", "Element Image Size", &CRotor2::m_ImageSize));
    type->AddField(CreateField("", "Over Image Size", &CRotor2::m_OverImageSize));
    type->AddField(CreateField("", "Element Active Size", &CRotor2::m_ActiveSize));
    type->AddField(CreateField("", "Element Glow Size", &CRotor2::m_GlowSize));
    type->AddField(CreateField("", "Element Shadow Size", &CRotor2::m_ShadowSize));
    type->AddField(CreateField("", "Glow Image", &CRotor2::m_GlowImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Shadow Image", &CRotor2::m_ShadowImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Default Descriptor", &CRotor2::m_DefaultDescriptor)) |
        FieldFlags(kFieldFileName) | FieldFileFilter("JSON (*.json)");
    type->AddField(CreateField("", "Remote Descriptor", &CRotor2::m_RemoteDescriptor)) |
        FieldFlags(kFieldFileName) | FieldFileFilter("JSON (*.json)");
    type->AddField(CreateField("", "Images Descriptor", &CRotor2::m_ImagesDescriptor)) |
        FieldFlags(kFieldFileName) | FieldFileFilter("JSON (*.json)");
    type->AddField(CreateField("", "Dynamic Title Charset", &CRotor2::m_TitleCharset));
    type->AddField(CreateField("", "Title Label", &CRotor2::m_TitleLabel));
    type->AddField(CreateField("", "Subtitle Label", &CRotor2::m_SubtitleLabel));
    type->AddField(CreateField("", "Element Widget", &CRotor2::m_ElementWidget));
    type->AddField(CreateField("", "Element Widget Label", &CRotor2::m_ElementWidgetLabel));
    type->AddField(CreateField("", "Next Element Widget", &CRotor2::m_NextWidget));
    type->AddField(CreateField("", "Prev Element Widget", &CRotor2::m_PrevWidget));
    type->AddField(CreateField("", "Button Text", &CRotor2::m_ButtonText));
    type->AddField(CreateField("", "Over Image", &CRotor2::m_OverImage)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Over Color", &CRotor2::m_OverColor));
    type->AddField(SetFieldFlags(CreateField("", "Tags"), kFieldCustom));
    type->AddFunction(CreateFunction("OnClickNext", &CRotor2::OnClickNext));
    type->AddFunction(CreateFunction("OnClickPrev", &CRotor2::OnClickPrev));
    type->AddFunction(CreateFunction("OnClickElementButton", &CRotor2::OnClickElementButton));
    type->AddField(SetFieldFlags(CreateField("", "Switch element"), kFieldEditorAction));
    type->AddField(SetFieldFlags(CreateField("", "Switch between key positions"), kFieldEditorAction));
    type->AddField(SetFieldFlags(CreateField("", "Show/hide over image"), kFieldEditorAction));
    return true;
}
} // namespace Tovra
