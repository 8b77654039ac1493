#include "core/Source/Widgets/CScrollBar.h"

#include <algorithm>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/ControlsCommon.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CScrollBar, 0)

SFieldHandle CScrollBar::s_ValueField;
SFieldHandle CScrollBar::s_StepField;
SFieldHandle CScrollBar::s_MinValueField;
SFieldHandle CScrollBar::s_MaxValueField;

namespace
{
// A bar made in the editor or by code.
constexpr float kNewScrollBarWidth = 17.0f;
constexpr float kNewScrollBarHeight = 100.0f;

bool IsScrollBarTouchPress(const SGestureEventInfo& gesture)
{
    return gesture.device == GESTURE_DEVICE_TOUCH && gesture.type == GESTURE_PRESS;
}

bool InsideBox(const vec2& point, float left, float top, float right, float bottom)
{
    return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}
} // namespace

// ---- Geometry --------------------------------------------------------------------------------------------

float CScrollBar::AxisLength() const
{
    return m_Horizontal ? m_Width : m_Height;
}

float CScrollBar::TrackLength() const
{
    return AxisLength() - m_BottomArrowHeight - m_SliderHeight - m_TopArrowHeight;
}

float CScrollBar::ValueFraction() const
{
    // An empty range has one value, the minimum.
    const float range = m_MaxValue - m_MinValue;
    if (range == 0.0f)
        return 0.0f;
    return (m_Value - m_MinValue) / range;
}

float CScrollBar::SliderStart() const
{
    return m_TopArrowHeight + ValueFraction() * TrackLength();
}

float CScrollBar::Coordinate(const vec2& localPoint) const
{
    return m_Horizontal ? localPoint.x : localPoint.y;
}

// ---- Value -----------------------------------------------------------------------------------------------

void CScrollBar::SetValueProperty(float value)
{
    m_Value = value;
    NotifyFieldChanged(s_ValueField);
}

void CScrollBar::SetStepProperty(float step)
{
    m_Step = step;
    NotifyFieldChanged(s_StepField);
}

void CScrollBar::SetRangeProperties(float minimum, float maximum)
{
    m_MinValue = minimum;
    NotifyFieldChanged(s_MinValueField);
    m_MaxValue = maximum;
    NotifyFieldChanged(s_MaxValueField);
}

void CScrollBar::SetValueFromPoint(float x, float y)
{
    const float track = TrackLength();
    // Without a track every point stands for the minimum.
    if (!(track > 0.0f))
    {
        SetValueProperty(m_MinValue);
        return;
    }
    const float along = std::clamp(Coordinate(vec2{x, y}) - m_TopArrowHeight - m_SliderHeight / 2.0f, 0.0f, track);
    SetValueProperty(m_MinValue + (along / track) * (m_MaxValue - m_MinValue));
}

void CScrollBar::Settle()
{
    if (!m_DragEndSound.empty())
        FindSound(m_DragEndSound);
    FireTrigger("ValueSteady");
}

// ---- Images ----------------------------------------------------------------------------------------------

const std::string& CScrollBar::SourceOf(EScrollImage slot) const
{
    switch (slot)
    {
    case SCROLL_BACKGROUND:
        return m_BackgroundSource;
    case SCROLL_BAR:
        return m_BarSource;
    case SCROLL_TOP_ARROW:
        return m_TopArrowSource;
    case SCROLL_BOTTOM_ARROW:
        return m_BottomArrowSource;
    case SCROLL_TOP_ARROW_OVER:
        return m_TopArrowOverSource;
    case SCROLL_BOTTOM_ARROW_OVER:
        return m_BottomArrowOverSource;
    case SCROLL_SLIDER:
        return m_SliderSource;
    default:
        return m_ForegroundSource;
    }
}

void CScrollBar::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CWidget::Initialize(hierarchy);
    for (auto& image : m_Images)
        image = AddImage2D();
}

void CScrollBar::ApplyTextures()
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    const bool visible = IsVisible();
    for (int32_t slot = 0; slot < SCROLL_IMAGE_COUNT; ++slot)
    {
        const std::shared_ptr<IGfxObject2D>& image = m_Images[slot];
        if (!image)
            continue;
        if (gfx)
            SetDrawableTexture(*image, SourceOf(static_cast<EScrollImage>(slot)));
        if (slot == SCROLL_TOP_ARROW_OVER || slot == SCROLL_BOTTOM_ARROW_OVER)
        {
            if (gfx)
                image->SetBlendMode(static_cast<int32_t>(m_ArrowOverBlendMode));
        }
        else
            image->SetVisible(visible);
    }
    UpdateArrowOverImages();
    UpdateOptionalImages();
}

void CScrollBar::UpdateArrowOverImages()
{
    const bool visible = IsVisible();
    if (m_Images[SCROLL_TOP_ARROW_OVER])
        m_Images[SCROLL_TOP_ARROW_OVER]->SetVisible(visible && m_TopArrowHovered && !m_TopArrowOverSource.empty());
    if (m_Images[SCROLL_BOTTOM_ARROW_OVER])
        m_Images[SCROLL_BOTTOM_ARROW_OVER]->SetVisible(visible && m_BottomArrowHovered &&
                                                      !m_BottomArrowOverSource.empty());
}

void CScrollBar::UpdateOptionalImages()
{
    const bool visible = IsVisible();
    for (const EScrollImage slot : {SCROLL_BACKGROUND, SCROLL_FOREGROUND, SCROLL_BAR})
    {
        if (m_Images[slot])
            m_Images[slot]->SetVisible(visible && !SourceOf(slot).empty());
    }
}

void CScrollBar::Layout()
{
    for (const auto& image : m_Images)
    {
        if (!image)
            return;
    }
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    const float length = AxisLength();
    const float fraction = ValueFraction();
    const float across = m_Horizontal ? m_Height : m_Width;
    // Sizes given as (along the axis, across it).
    const auto size = [&](float along) { return m_Horizontal ? vec2{along, across} : vec2{across, along}; };
    const auto place = [&](float along) { return m_Horizontal ? vec2{along, 0.0f} : vec2{0.0f, along}; };
    const float barLength = m_SliderHeight / 2.0f + fraction * TrackLength();
    if (gfx)
    {
        SetDrawableSize(*m_Images[SCROLL_TOP_ARROW], size(m_TopArrowHeight));
        SetDrawableSize(*m_Images[SCROLL_TOP_ARROW_OVER], size(m_TopArrowHeight));
        SetDrawableSize(*m_Images[SCROLL_BOTTOM_ARROW], size(m_BottomArrowHeight));
        SetDrawableSize(*m_Images[SCROLL_BOTTOM_ARROW_OVER], size(m_BottomArrowHeight));
        SetDrawableSize(*m_Images[SCROLL_SLIDER], size(m_SliderHeight));
        SetDrawableSize(*m_Images[SCROLL_BACKGROUND], vec2{m_Width, m_Height});
        SetDrawableSize(*m_Images[SCROLL_FOREGROUND], vec2{m_Width, m_Height});
        SetDrawableSize(*m_Images[SCROLL_BAR], size(barLength));
        float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        if (!m_WrapBarUv)
            uv[m_Horizontal ? 2 : 3] = fraction;
        SetDrawableTextureRect(*m_Images[SCROLL_BAR], uv);
    }
    const vec2 slider = place(SliderStart());
    m_Images[SCROLL_SLIDER]->SetTransform(TranslationMatrix(slider.x, slider.y));
    const vec2 bar = place(m_TopArrowHeight);
    m_Images[SCROLL_BAR]->SetTransform(TranslationMatrix(bar.x, bar.y));
    for (const EScrollImage slot : {SCROLL_TOP_ARROW, SCROLL_TOP_ARROW_OVER, SCROLL_BACKGROUND, SCROLL_FOREGROUND})
        m_Images[slot]->SetTransform(TranslationMatrix(0.0f, 0.0f));
    matrix4 bottom;
    if (m_FlipBottomArrow)
    {
        // Mirrored along the axis and placed at the far end, it covers the same span.
        const vec2 end = place(length);
        bottom = ScaleTranslationMatrix(m_Horizontal ? -1.0f : 1.0f, m_Horizontal ? 1.0f : -1.0f, end.x, end.y);
    }
    else
    {
        const vec2 start = place(length - m_BottomArrowHeight);
        bottom = TranslationMatrix(start.x, start.y);
    }
    m_Images[SCROLL_BOTTOM_ARROW]->SetTransform(bottom);
    m_Images[SCROLL_BOTTOM_ARROW_OVER]->SetTransform(bottom);
    m_LayoutPending = false;
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void CScrollBar::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (loading)
        return;
    SetWidth(kNewScrollBarWidth);
    SetHeight(kNewScrollBarHeight);
    ApplyTextures();
}

void CScrollBar::OnLoad()
{
    CWidget::OnLoad();
    ApplyTextures();
}

void CScrollBar::Update(float frameTime)
{
    CWidget::Update(frameTime);
    if (m_LayoutPending)
        Layout();
}

void CScrollBar::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    if (name == "Height" || name == "Width" || name == "Min Value" || name == "Max Value" || name == "Wrap Bar UV" ||
        name == "Top Arrow Height" || name == "Bottom Arrow Height" || name == "Slider Height" ||
        name == "Flip Bottom Arrow" || name == "Horizontal Scrollbar")
    {
        m_LayoutPending = true;
        return;
    }
    if (name == "Value")
    {
        FireTrigger("On change value");
        m_LayoutPending = true;
        return;
    }
    if (name == "Arrow Over Alpha Blend Mode")
    {
        ApplyTextures();
        return;
    }
    static constexpr struct
    {
        const char* field;
        EScrollImage slot;
    } kSources[] = {
        {"Top Arrow Source", SCROLL_TOP_ARROW},
        {"Top Arrow Over Source", SCROLL_TOP_ARROW_OVER},
        {"Bottom Arrow Source", SCROLL_BOTTOM_ARROW},
        {"Bottom Arrow Over Source", SCROLL_BOTTOM_ARROW_OVER},
        {"Slider Source", SCROLL_SLIDER},
        {"Background Source", SCROLL_BACKGROUND},
        {"Foreground Source", SCROLL_FOREGROUND},
        {"Bar Source", SCROLL_BAR},
    };
    for (const auto& source : kSources)
    {
        if (name != source.field)
            continue;
        if (GetGfx2DRenderer() && m_Images[source.slot])
            SetDrawableTexture(*m_Images[source.slot], SourceOf(source.slot));
        if (source.slot == SCROLL_FOREGROUND || source.slot == SCROLL_BAR)
            UpdateOptionalImages();
        return;
    }
}

void CScrollBar::OnVisibilityChange()
{
    CWidget::OnVisibilityChange();
    const bool visible = IsVisible();
    for (const EScrollImage slot :
         {SCROLL_BACKGROUND, SCROLL_BAR, SCROLL_TOP_ARROW, SCROLL_BOTTOM_ARROW, SCROLL_SLIDER, SCROLL_FOREGROUND})
    {
        if (m_Images[slot])
            m_Images[slot]->SetVisible(visible);
    }
    UpdateArrowOverImages();
    UpdateOptionalImages();
}

void CScrollBar::UpdateGfx(bool unused)
{
    CWidget::UpdateGfx(unused);
    if (m_Images[SCROLL_BACKGROUND])
        m_Images[SCROLL_BACKGROUND]->SetRenderOrder(static_cast<uint32_t>(m_RenderOrder));
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    if (!renderer)
        return;
    const auto next = [&](EScrollImage slot)
    {
        if (m_Images[slot])
            m_Images[slot]->SetRenderOrder(renderer->NextRenderOrder());
    };
    for (const EScrollImage slot : {SCROLL_BAR, SCROLL_TOP_ARROW, SCROLL_TOP_ARROW_OVER, SCROLL_BOTTOM_ARROW,
                                    SCROLL_BOTTOM_ARROW_OVER})
        next(slot);
    if (m_SliderOverForeground)
    {
        next(SCROLL_FOREGROUND);
        next(SCROLL_SLIDER);
    }
    else
    {
        next(SCROLL_SLIDER);
        next(SCROLL_FOREGROUND);
    }
}

void CScrollBar::UpdateGfxColor()
{
    for (const auto& image : m_Images)
    {
        if (image)
            image->SetColor(GetColorAbsolute());
    }
}

void CScrollBar::Destroy()
{
    for (auto& image : m_Images)
    {
        if (image)
            RemoveGfx(image);
        image.reset();
    }
    CWidget::Destroy();
}

// ---- Input -----------------------------------------------------------------------------------------------

void CScrollBar::DragStart(SDragGestureEventInfo& gesture)
{
    if (!m_IgnoreSliderOnDrag)
    {
        const float start = Coordinate(WorldToLocal(gesture.position, true));
        const float slider = SliderStart();
        const float offset = m_Horizontal ? m_ActiveAreaOffset.x : m_ActiveAreaOffset.y;
        if (start < slider - offset || start > slider + m_SliderHeight + offset)
            return;
    }
    m_Dragging = true;
}

void CScrollBar::DragUpdate(SDragGestureEventInfo& gesture)
{
    if (!m_Dragging)
        return;
    const vec2 local = WorldToLocal(gesture.position, true);
    SetValueFromPoint(local.x, local.y);
}

void CScrollBar::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    if (!m_Dragging)
        return;
    m_Dragging = false;
    Settle();
}

void CScrollBar::DragCancel(SDragGestureEventInfo& /*gesture*/)
{
    m_Dragging = false;
}

void CScrollBar::FireClickEvents(int32_t kind, const vec2& position)
{
    CWidget::FireClickEvents(kind, position);
    if (kind != CLICK_LEFT && kind != CLICK_TOUCH)
        return;
    const vec2 local = WorldToLocal(position, true);
    const float along = Coordinate(local);
    if (along <= m_TopArrowHeight)
        SetValueProperty(std::max(m_MinValue, m_Value - m_Step));
    else if (along >= AxisLength() - m_BottomArrowHeight)
        SetValueProperty(std::min(m_MaxValue, m_Value + m_Step));
    else
        SetValueFromPoint(local.x, local.y);
    Settle();
}

void CScrollBar::UpdateArrowHover(const vec2& localPoint)
{
    if (m_Horizontal)
    {
        m_TopArrowHovered = InsideBox(localPoint, 0.0f, 0.0f, m_TopArrowHeight, m_Height);
        m_BottomArrowHovered = InsideBox(localPoint, m_Width - m_BottomArrowHeight, 0.0f, m_Width, m_Height);
    }
    else
    {
        m_TopArrowHovered = InsideBox(localPoint, 0.0f, 0.0f, m_Width, m_TopArrowHeight);
        m_BottomArrowHovered = InsideBox(localPoint, 0.0f, m_Height - m_BottomArrowHeight, m_Width, m_Height);
    }
    UpdateArrowOverImages();
}

void CScrollBar::ClearArrowHover()
{
    m_TopArrowHovered = false;
    m_BottomArrowHovered = false;
    UpdateArrowOverImages();
}

void CScrollBar::FireMouseEnter(const std::shared_ptr<CWidget>& from, const vec2& position)
{
    CWidget::FireMouseEnter(from, position);
}

void CScrollBar::FireMouseLeave(const std::shared_ptr<CWidget>& to, const vec2& position)
{
    CWidget::FireMouseLeave(to, position);
    ClearArrowHover();
}

void CScrollBar::FireMouseMoveOver(const vec2& position)
{
    CWidget::FireMouseMoveOver(position);
    UpdateArrowHover(WorldToLocal(position, true));
}

void CScrollBar::SimpleTouchStart(SGestureEventInfo& gesture)
{
    if (IsScrollBarTouchPress(gesture))
        UpdateArrowHover(WorldToLocal(gesture.position, true));
}

void CScrollBar::SimpleTouchUpdate(SGestureEventInfo& gesture)
{
    if (IsScrollBarTouchPress(gesture))
        UpdateArrowHover(WorldToLocal(gesture.position, true));
}

void CScrollBar::SimpleTouchEnd(SGestureEventInfo& gesture)
{
    if (IsScrollBarTouchPress(gesture))
        ClearArrowHover();
}

void CScrollBar::SimpleTouchCancel(SGestureEventInfo& gesture)
{
    if (IsScrollBarTouchPress(gesture))
        ClearArrowHover();
}

void CScrollBar::GetExpectedGestures(std::set<int32_t>& gestures)
{
    CWidget::GetExpectedGestures(gestures);
    gestures.insert(GESTURE_DRAG);
    gestures.insert(GESTURE_TAP);
    gestures.insert(GESTURE_PRESS);
}

bool CScrollBar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_MinValueField.Set(type->AddField(CreateField("", "Min Value", &CScrollBar::m_MinValue)) |
                        FieldDescription("This property specifies the the minimum value of the scrollbar."));
    s_MaxValueField.Set(type->AddField(CreateField("", "Max Value", &CScrollBar::m_MaxValue)) |
                        FieldDescription("This property specifies the the maximum value of the scrollbar."));
    s_StepField.Set(type->AddField(CreateField("", "Step", &CScrollBar::m_Step)) |
                    FieldDescription("Specifies the distance moved when scrolled."));
    s_ValueField.Set(type->AddField(CreateField("", "Value", &CScrollBar::m_Value)) |
                     FieldDescription("This property specifies the the current value of the scrollbar."));
    type->AddField(CreateField("", "Top Arrow Height", &CScrollBar::m_TopArrowHeight)) |
        FieldDescription("This property specifies the height of the top arrow.");
    type->AddField(CreateField("", "Bottom Arrow Height", &CScrollBar::m_BottomArrowHeight)) |
        FieldDescription("This property specifies the height of the bottom arrow.");
    type->AddField(CreateField("", "Slider Height", &CScrollBar::m_SliderHeight)) |
        FieldDescription("This property specifies the height of the scrollbar slider.");
    type->AddField(CreateField("", "Flip Bottom Arrow", &CScrollBar::m_FlipBottomArrow)) |
        FieldDescription("When this flag is set, the bottom arrow will be flipped.");
    type->AddField(CreateField("", "Horizontal Scrollbar", &CScrollBar::m_Horizontal));
    type->AddField(CreateField("", "Slider Over Foreground", &CScrollBar::m_SliderOverForeground));
    type->AddField(CreateField("", "Wrap Bar UV", &CScrollBar::m_WrapBarUv)) |
        FieldDescription("Wrap bar UV so graphics \"don't move\" while progress changes.");
    const struct
    {
        const char* name;
        std::string CScrollBar::*member;
        CStaticFieldText help;
    } sources[] = {
        {"Top Arrow Source", &CScrollBar::m_TopArrowSource,
         "Name of the image file to be used as a texture for the top arrow of the scroll bar."},
        {"Top Arrow Over Source", &CScrollBar::m_TopArrowOverSource,
         "Name of the image file to be used as a texture for the top arrow of the scroll bar when hovered."},
        {"Bottom Arrow Source", &CScrollBar::m_BottomArrowSource,
         "Name of the image file to be used as a texture for the bottom arrow of the scroll bar."},
        {"Bottom Arrow Over Source", &CScrollBar::m_BottomArrowOverSource,
         "Name of the image file to be used as a texture for the bottom arrow of the scroll bar when hovered."},
        {"Slider Source", &CScrollBar::m_SliderSource,
         "Name of the image file to be used as a texture for the slider."},
        {"Background Source", &CScrollBar::m_BackgroundSource,
         "Name of the image file to be used as a texture for the background of the scroll bar."},
        {"Foreground Source", &CScrollBar::m_ForegroundSource,
         "Name of the image file to be used as a texture for the foreground of the scroll bar."},
    };
    for (const auto& source : sources)
    {
        type->AddField(CreateField("", source.name, source.member)) | FieldFlags(kFieldFileName) |
            FieldFileFilter(kImageFileFilter) | FieldDescription(source.help);
    }
    type->AddField(CreateField("", "Sound on drag end", &CScrollBar::m_DragEndSound));
    type->AddField(CreateField("", "Arrow Over Alpha Blend Mode", &CScrollBar::m_ArrowOverBlendMode)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("The texture will blend with the background using the selected method.");
    type->AddField(CreateField("", "Bar Source", &CScrollBar::m_BarSource)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for the bar.");
    type->AddTrigger(CreateTrigger<>("On change value"));
    type->AddTrigger(CreateTrigger<>("ValueSteady"));
    type->AddField(CreateField("", "Ignore slider on drag", &CScrollBar::m_IgnoreSliderOnDrag)) |
        FieldDescription("Allows to change value on drag without starting on slider");
    return true;
}
} // namespace Tovra
