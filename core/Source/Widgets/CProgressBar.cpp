/*
 * Keeps a progress value in the range 0 to 1 and shows it by resizing one of three stacked images.
 * SetValue and edits both end in OnPropertyChange, where the base class clamps the value, calls
 * OnProgressChanged and fires "OnDone" at 1. The textured bar answers only by marking its layout
 * dirty, and the next Update runs Layout once, however many changes came before it. Textures,
 * visibility, colour and draw order don't wait for that flag: they are set directly when their own
 * hooks run.
 */
#include "core/Source/Widgets/CProgressBar.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Widgets/ControlsCommon.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBaseProgressBar, 0)
TV_RTTI_IMPLEMENT(CProgressBar, 0)

SFieldHandle CBaseProgressBar::s_ValueField;

namespace
{
// A new bar's size.
constexpr float kProgressBarWidth = 212.0f;
constexpr float kProgressBarHeight = 33.0f;
} // namespace

// ---- CBaseProgressBar ------------------------------------------------------------------------------------

void CBaseProgressBar::SetValue(float value)
{
    // Stored as given, so the range is enforced by the notification below: SetValue(1.4) holds 1.4
    // until the hook cuts it to 1 and fires "OnDone". There is no test for an unchanged value, so
    // setting 1 twice fires it twice.
    m_Value = value;
    NotifyFieldChanged(s_ValueField);
}

void CBaseProgressBar::FireDone()
{
    FireActions("OnDone");
}

void CBaseProgressBar::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    // A null field or any other field leaves the value alone, so editing a margin of a full bar
    // doesn't fire "OnDone" again.
    if (field == nullptr || field->GetName() != "Value")
        return;
    // Stored directly: a second notification would run the hook and "OnDone" twice.
    if (m_Value < 0.0f)
        m_Value = 0.0f;
    else if (m_Value > 1.0f)
        m_Value = 1.0f;
    // Runs before "OnDone", so the derived class has already taken in the final value when the
    // actions start.
    OnProgressChanged();
    // The exact comparison works because the clamp assigns 1.0f itself; a value of 0.999 is not
    // done.
    if (m_Value == 1.0f)
        FireDone();
}

bool CBaseProgressBar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The handle is kept so that SetValue can notify this field without looking it up by name.
    s_ValueField.Set(type->AddField(CreateField("", "Value", &CBaseProgressBar::m_Value)) |
                     FieldDescription("Current progress value."));
    type->AddField(SetFieldFlags(CreateField("Events", "OnDone"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

// ---- CProgressBar ----------------------------------------------------------------------------------------

CProgressBar::CProgressBar()
{
    // With the default margins of 3 left and right and 2 top and bottom, this size leaves 206 by
    // 29 for a full bar.
    m_Width = kProgressBarWidth;
    m_Height = kProgressBarHeight;
}

void CProgressBar::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CBaseProgressBar::Initialize(hierarchy);
    // The order of creation doesn't decide what covers what; UpdateGfx assigns the draw order.
    // Later code checks each pointer before using it.
    m_Background = AddImage2D();
    m_Foreground = AddImage2D();
    m_Bar = AddImage2D();
}

void CProgressBar::LoadTextures()
{
    if (GetGfx2DRenderer())
    {
        if (m_Background)
            SetDrawableTexture(*m_Background, m_BackgroundSource);
        if (m_Bar)
            SetDrawableTexture(*m_Bar, m_BarSource);
        if (m_Foreground)
            SetDrawableTexture(*m_Foreground, m_ForegroundSource);
    }
    // Runs even without a renderer, because visibility also depends on whether a source name is
    // empty, and that may be what has just changed.
    UpdateImageVisibility();
}

void CProgressBar::OnCreate(bool loading)
{
    CBaseProgressBar::OnCreate(loading);
    // An object being loaded leaves this to OnLoad, so its textures are set once.
    if (!loading)
        LoadTextures();
}

void CProgressBar::OnLoad()
{
    CBaseProgressBar::OnLoad();
    LoadTextures();
}

void CProgressBar::UpdateImageVisibility()
{
    const bool visible = IsVisible();
    // An image with no source stays hidden even while the widget is visible. The same rule holds
    // for the other two.
    if (m_Background)
        m_Background->SetVisible(visible && !m_BackgroundSource.empty());
    if (m_Foreground)
        m_Foreground->SetVisible(visible && !m_ForegroundSource.empty());
    if (m_Bar)
        m_Bar->SetVisible(visible && !m_BarSource.empty());
}

void CProgressBar::OnVisibilityChange()
{
    CBaseProgressBar::OnVisibilityChange();
    UpdateImageVisibility();
}

void CProgressBar::UpdateGfx(bool unused)
{
    CBaseProgressBar::UpdateGfx(unused);
    std::shared_ptr<IGfx2DRenderer> renderer = GetGfx2DRenderer();
    // The background takes the widget's own order. The bar and then the foreground draw theirs
    // from the renderer's counter, so swapping those two calls would change which one covers the
    // other.
    if (m_Background)
        m_Background->SetRenderOrder(static_cast<uint32_t>(m_RenderOrder));
    if (!renderer)
        return;
    if (m_Bar)
        m_Bar->SetRenderOrder(renderer->NextRenderOrder());
    if (m_Foreground)
        m_Foreground->SetRenderOrder(renderer->NextRenderOrder());
}

void CProgressBar::UpdateGfxColor()
{
    // The list holds pointers to the members, so walking it copies no shared pointer and an image
    // that is null is simply passed over.
    for (const auto* image : {&m_Background, &m_Foreground, &m_Bar})
    {
        if (*image)
            (*image)->SetColor(GetColorAbsolute());
    }
}

void CProgressBar::Layout()
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    const float innerWidth = m_Width - m_LeftMargin - m_RightMargin;
    const float innerHeight = m_Height - m_TopMargin - m_BottomMargin;
    // Only the side along the direction of growth is scaled. With the default size and margins, a
    // value of 0.5 gives a bar of 103 by 29 placed at (3, 2); in vertical mode it would be 206 by
    // 14.5.
    m_BarSize = m_HorizontalMode ? vec2{innerWidth * m_Value, innerHeight} : vec2{innerWidth, innerHeight * m_Value};
    m_BarOffset = vec2{m_LeftMargin, m_TopMargin};
    // Unwrapped, the texture keeps its scale and is revealed as the bar grows.
    m_BarUv = rect{0.0f, 0.0f, 1.0f, 1.0f};
    // When wrapped, the full window from 0 to 1 is squeezed into the bar. Otherwise the window is
    // cut by the same fraction as the size: at 0.25 a horizontal bar is 51.5 wide and shows the
    // left quarter of the texture.
    if (!m_WrapBarUv)
    {
        if (m_HorizontalMode)
            m_BarUv.right = m_Value;
        else
            m_BarUv.bottom = m_Value;
    }
    // Sizes and the texture window are set only with a renderer, while the computed size, offset
    // and window are stored either way for the getters.
    if (gfx)
    {
        for (const auto* image : {&m_Background, &m_Foreground})
        {
            if (*image)
                SetDrawableSize(**image, vec2{m_Width, m_Height});
        }
        if (m_Bar)
        {
            SetDrawableSize(*m_Bar, m_BarSize);
            const float corners[4] = {m_BarUv.left, m_BarUv.top, m_BarUv.right, m_BarUv.bottom};
            SetDrawableTextureRect(*m_Bar, corners);
        }
    }
    if (m_Bar)
        m_Bar->SetTransform(TranslationMatrix(m_BarOffset.x, m_BarOffset.y));
    m_LayoutDirty = false;
}

void CProgressBar::Update(float frameTime)
{
    CBaseProgressBar::Update(frameTime);
    if (m_LayoutDirty)
        Layout();
}

void CProgressBar::OnPropertyChange(const CClassField* field)
{
    // The base call comes first because it clamps "Value" and marks the layout dirty through
    // OnProgressChanged; that is why "Value" is missing from the names below.
    CBaseProgressBar::OnPropertyChange(field);
    if (field == nullptr)
        return;
    const std::string_view name = field->GetName();
    // Geometry edits only set the flag, so several in one frame cost one layout. A changed source
    // reloads at once, as no layout depends on it.
    if (name == "Height" || name == "Width" || name == "Horizontal Mode" || name == "Wrap Bar UV" ||
        name == "Top Margin" || name == "Bottom Margin" || name == "Left Margin" || name == "Right Margin")
        m_LayoutDirty = true;
    else if (name == "Background Source" || name == "Bar Source" || name == "Foreground Source")
        LoadTextures();
}

void CProgressBar::Destroy()
{
    // Images are taken out of the widget and released before the base class is destroyed. The loop
    // needs pointers to the members so that reset clears the members and not copies.
    for (auto* image : {&m_Background, &m_Foreground, &m_Bar})
    {
        if (*image)
            RemoveGfx(*image);
        image->reset();
    }
    CBaseProgressBar::Destroy();
}

bool CProgressBar::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // These names are compared as text in OnPropertyChange, so renaming a field here without
    // renaming it there would stop its edits from updating the bar.
    type->AddField(CreateField("", "Horizontal Mode", &CProgressBar::m_HorizontalMode)) |
        FieldDescription("When selected, the progress bar will expand horizontally.");
    type->AddField(CreateField("", "Wrap Bar UV", &CProgressBar::m_WrapBarUv)) |
        FieldDescription("Wrap bar UV so graphics \"don't move\" while progress changes.");
    type->AddField(CreateField("", "Top Margin", &CProgressBar::m_TopMargin)) | FieldDescription("The top margin.");
    type->AddField(CreateField("", "Bottom Margin", &CProgressBar::m_BottomMargin)) |
        FieldDescription("The bottom margin.");
    type->AddField(CreateField("", "Left Margin", &CProgressBar::m_LeftMargin)) | FieldDescription("The left margin.");
    type->AddField(CreateField("", "Right Margin", &CProgressBar::m_RightMargin)) |
        FieldDescription("The right margin.");
    type->AddField(CreateField("", "Background Source", &CProgressBar::m_BackgroundSource)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for the background of the progress bar.");
    type->AddField(CreateField("", "Bar Source", &CProgressBar::m_BarSource)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for the bar of the progress bar.");
    type->AddField(CreateField("", "Foreground Source", &CProgressBar::m_ForegroundSource)) |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter) |
        FieldDescription("Name of the image file to be used as a texture for the foreground of the progress bar.");
    return true;
}
} // namespace Tovra
