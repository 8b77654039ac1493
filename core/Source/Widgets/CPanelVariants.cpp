/*
 * Implements panels that differ from the plain one in how the picture is placed or cut: by texture
 * coordinates, a shear, snapped edges, a texture in pieces, or the scene's visible rectangle. Each
 * property handler runs its base class first and then pushes just its own setting onto the image,
 * so the base's work is finished before it is refined. The handlers recognise a changed field by
 * static handles that RegisterMembers fills, or, for the texture window, by field name. CWidePanel
 * stands apart: it derives from CWidget, so it creates, updates and drops its image itself.
 */
#include "core/Source/Widgets/CPanelVariants.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "newrenderer/Source/Interfaces/2D/GfxDrawableSettings.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CUVPanel, 0)
TV_RTTI_IMPLEMENT(CSkewPanel, 0)
TV_RTTI_IMPLEMENT(CSnapPanel, 0)
TV_RTTI_IMPLEMENT(CWidePanel, 0)
TV_RTTI_IMPLEMENT(CFullscreenPanel, 0)

SFieldHandle CSkewPanel::s_SkewXField;
SFieldHandle CSkewPanel::s_SkewYField;
SFieldHandle CSnapPanel::s_SnapNowField;
SFieldHandle CWidePanel::s_TextureField;
SFieldHandle CWidePanel::s_BlendModeField;

namespace
{
// Shared by the registration and by IsUVCoordsField. The suffixes " (Top)", " (Bottom)", " (Left)"
// and " (Right)" are spelled out in both places and must stay equal, or an edited coordinate no
// longer reaches the image.
constexpr const char* kUVCoordsName = "Coords";
constexpr float kSkewDegreesToRadians = 3.1415927f / 180.0f;

// Relies on a default matrix4 being the identity; elements 12 and 13 carry the x and y offset.
matrix4 SkewTranslation(const vec2& offset)
{
    matrix4 translation;
    translation.m[12] = offset.x;
    translation.m[13] = offset.y;
    return translation;
}
} // namespace

// ---- CUVPanel --------------------------------------------------------------------------------------------

bool CUVPanel::IsUVCoordsField(const CClassField& field)
{
    const std::string_view name = field.GetName();
    return name == std::string(kUVCoordsName) + " (Top)" || name == std::string(kUVCoordsName) + " (Bottom)" ||
           name == std::string(kUVCoordsName) + " (Left)" || name == std::string(kUVCoordsName) + " (Right)";
}

// Pushes an edited coordinate or clamp flag to an image that already exists. Without an image
// nothing is lost, because the values stay in the members and GetUVRect and IsTextureClampDisabled
// report them later.
void CUVPanel::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (field == nullptr || !m_Image || !gfx)
        return;
    if (IsUVCoordsField(*field))
    {
        // The four values go together even when one changed, in the order left, top, right,
        // bottom, which differs from the order in which the fields are registered.
        const float corners[4] = {m_Left, m_Top, m_Right, m_Bottom};
        SetDrawableTextureRect(*m_Image, corners);
    }
    else if (field->GetName() == "No Texture Clamp")
        SetDrawableTextureWrap(*m_Image, m_NoTextureClamp);
}

bool CUVPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    const std::string coords = kUVCoordsName;
    type->AddField(CreateField("", coords + " (Top)", &CUVPanel::m_Top)) | FieldPrecision(4) |
        FieldStep(0.05f) | FieldDescription("The coordinates of the texture on the top of the frame.");
    type->AddField(CreateField("", coords + " (Bottom)", &CUVPanel::m_Bottom)) |
        FieldPrecision(4) | FieldStep(0.05f) |
        FieldDescription("The coordinates of the texture on the bottom of the frame.");
    type->AddField(CreateField("", coords + " (Left)", &CUVPanel::m_Left)) | FieldPrecision(4) |
        FieldStep(0.05f) | FieldDescription("The coordinates of the texture on the left of the frame.");
    type->AddField(CreateField("", coords + " (Right)", &CUVPanel::m_Right)) |
        FieldPrecision(4) | FieldStep(0.05f) |
        FieldDescription("The coordinates of the texture on the right of the frame.");
    type->AddField(CreateField("", "No Texture Clamp", &CUVPanel::m_NoTextureClamp)) |
        FieldDescription("When this flag is set, the texture will be tiled if the coordinates difference in a "
                         "pair is greater than 1.");
    return true;
}

// ---- CSkewPanel ------------------------------------------------------------------------------------------

matrix4 CSkewPanel::SkewMatrix(float skewX, float skewY, const vec2& pivot)
{
    // The pivot is moved to the origin, the shear applied, and the pivot moved back, so the pivot
    // itself stays put. Element 4 adds y * tan(X) to x, and element 1 adds x * tan(Y) to y. With X
    // = 45, Y = 0 and the pivot at (50, 50), the point (50, 150) lies 100 below the pivot and
    // lands at (150, 150). Toward 90 degrees the tangent grows without bound, hence the open range
    // in the field descriptions.
    matrix4 shear;
    shear.m[1] = std::tan(skewY * kSkewDegreesToRadians);
    shear.m[4] = std::tan(skewX * kSkewDegreesToRadians);
    return MatrixMultiply(MatrixMultiply(SkewTranslation(vec2{-pivot.x, -pivot.y}), shear),
                            SkewTranslation(pivot));
}

// Replaces the image's whole transformation instead of adding to it, so repeated calls do not
// accumulate. Does nothing until there is an image.
void CSkewPanel::ApplySkew()
{
    if (m_Image)
        m_Image->SetTransform(SkewMatrix(m_SkewX, m_SkewY, GetPivot()));
}

void CSkewPanel::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
    // During a load the shear waits for OnLoad, which applies it after the base class has done its
    // own loading work.
    if (!loading)
        ApplySkew();
}

void CSkewPanel::OnLoad()
{
    CPanel::OnLoad();
    ApplySkew();
}

void CSkewPanel::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    if (field == nullptr)
        return;
    // The matrix depends on the pivot as well as the angles, and it lives on the image. A change
    // of size, pivot or texture can therefore make the current one stale, not only a change of
    // angle.
    if (s_WidthField.Is(field) || s_HeightField.Is(field) || s_TextureField.Is(field) || s_SkewXField.Is(field) ||
        s_SkewYField.Is(field) || s_PivotField.Is(field) || s_PivotInCenterField.Is(field))
        ApplySkew();
}

bool CSkewPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_SkewXField.Set(type->AddField(CreateField("Skew", "X", &CSkewPanel::m_SkewX)) |
                     FieldDescription("Skew along X axis. Value is in degrees in range (-90, 90)."));
    s_SkewYField.Set(type->AddField(CreateField("Skew", "Y", &CSkewPanel::m_SkewY)) |
                     FieldDescription("Skew along Y axis. Value is in degrees in range (-90, 90)."));
    return true;
}

// ---- CSnapPanel ------------------------------------------------------------------------------------------

void CSnapPanel::Snap()
{
    // The right and bottom edges are taken before anything moves, so an edge that does not snap
    // keeps its place while the opposite one moves. With x = 20 and width 200 the right edge is
    // 220; snapping only the left edge to 60 leaves a width of 160.
    const vec2 pivot = GetPivot();
    const float right = m_Position.x + m_Width;
    const float bottom = m_Position.y + m_Height;
    if (m_SnapTop || m_SnapLeft)
    {
        if (const std::shared_ptr<CHierarchyObject2D> anchor = m_TopLeft.lock())
        {
            // The anchor's absolute position is brought into the parent's space, where m_Position
            // is expressed. The pivot is added here and again for the far edges, so it cancels out
            // of the size: anchors at x = 100 and 400 with pivot 50 give position 150, right edge
            // 450 and width 300.
            const vec2 a = WorldToParent(anchor->GetPositionAbsolute(), false);
            SetPosition(vec2{m_SnapLeft ? pivot.x + a.x : m_Position.x, m_SnapTop ? pivot.y + a.y : m_Position.y});
        }
    }
    float newRight = right;
    float newBottom = bottom;
    if (m_SnapBottom || m_SnapRight)
    {
        // An anchor that is unset or gone leaves its edges where they were, whatever the flags
        // say.
        if (const std::shared_ptr<CHierarchyObject2D> anchor = m_BottomRight.lock())
        {
            const vec2 b = WorldToParent(anchor->GetPositionAbsolute(), false);
            if (m_SnapRight)
                newRight = pivot.x + b.x;
            if (m_SnapBottom)
                newBottom = pivot.y + b.y;
        }
    }
    // Must follow SetPosition, since the size is measured from the position the panel has now to
    // the wanted far edge.
    SetWidth(newRight - m_Position.x);
    SetHeight(newBottom - m_Position.y);

    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!m_Image || !gfx)
        return;
    vec2 texture{0.0f, 0.0f};
    GetTextureSize(texture);
    // An axis whose texture has no size (not loaded, or empty) is shown once rather than divided by zero.
    const float u = m_HorizontalTiling && texture.x > 0.0f ? m_Width / texture.x : 1.0f;
    // A tiling axis gets as many repeats as the texture fits into the panel: 256 high with a
    // texture of 64 gives v = 4. An axis that does not tile spans the texture once, stretched to
    // the panel.
    const float v = m_VerticalTiling && texture.y > 0.0f ? m_Height / texture.y : 1.0f;
    const float corners[4] = {0.0f, 0.0f, u, v};
    SetDrawableTextureRect(*m_Image, corners);
    // Coordinates above 1 repeat the texture only with wrapping on. It is set after each snap,
    // even when neither axis tiles.
    SetDrawableTextureWrap(*m_Image, true);
}

void CSnapPanel::EnterLocation()
{
    CPanel::EnterLocation();
    Snap();
}

void CSnapPanel::OnPropertyChange(const CClassField* field)
{
    // Editing an anchor or a snap flag moves nothing by itself; the panel follows at the next
    // "Snap now" or when the location is entered.
    CPanel::OnPropertyChange(field);
    if (s_SnapNowField.Is(field))
        Snap();
}

bool CSnapPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Anchor", "Top left", &CSnapPanel::m_TopLeft));
    type->AddField(CreateField("Anchor", "Bottom right", &CSnapPanel::m_BottomRight));
    type->AddField(CreateField("Snap", "Top", &CSnapPanel::m_SnapTop));
    type->AddField(CreateField("Snap", "Left", &CSnapPanel::m_SnapLeft));
    type->AddField(CreateField("Snap", "Bottom", &CSnapPanel::m_SnapBottom));
    type->AddField(CreateField("Snap", "Right", &CSnapPanel::m_SnapRight));
    type->AddField(CreateField("", "Vertical tiling", &CSnapPanel::m_VerticalTiling)) |
        FieldDescription("When this flag is set, the texture will be tiled vertically");
    type->AddField(CreateField("", "Horizontal tiling", &CSnapPanel::m_HorizontalTiling)) |
        FieldDescription("When this flag is set, the texture will be tiled horizontally");
    s_SnapNowField.Set(type->AddField(SetFieldFlags(CreateField("", "Snap now"), kFieldEditorAction)) |
                       FieldDescription("For viewing purposes. Snapping is also performed runtime. Snap panel "
                                        "should not be rotated or scaled in order to snapping work correctly"));
    return true;
}

// ---- CWidePanel ------------------------------------------------------------------------------------------

void CWidePanel::ApplyWideImageSettings()
{
    // Callers need not check for an image: when none could be made, or there is no renderer, this
    // returns without effect.
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    if (!m_Image || !gfx)
        return;
    m_Image->SetBlendMode(m_BlendMode);
    m_Image->SetColor(GetColorAbsolute());
    SetDrawableSize(*m_Image, vec2{m_Width, m_Height});
    SetDrawableTexture(*m_Image, m_TextureName);
    m_Image->SetVisible(IsVisible());
}

void CWidePanel::LoadWideTexture()
{
    // An empty name neither creates an image nor removes an old one; removal is the job of
    // OnPropertyChange.
    if (m_TextureName.empty())
        return;
    if (!m_Image)
        m_Image = AddWideImage2D();
    ApplyWideImageSettings();
}

void CWidePanel::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    if (!loading)
        LoadWideTexture();
}

void CWidePanel::OnLoad()
{
    CWidget::OnLoad();
    LoadWideTexture();
}

void CWidePanel::Destroy()
{
    CWidget::Destroy();
    m_Image.reset();
}

void CWidePanel::OnPropertyChange(const CClassField* field)
{
    CWidget::OnPropertyChange(field);
    if (field == nullptr)
        return;
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    // Three cases: an emptied name takes the image out of the renderer and drops it, a new name on
    // an existing image swaps only the texture, and a first name builds the image with all its
    // settings.
    if (s_TextureField.Is(field))
    {
        if (m_TextureName.empty())
        {
            if (m_Image)
                RemoveGfx(m_Image);
            m_Image.reset();
        }
        else if (m_Image && gfx)
            SetDrawableTexture(*m_Image, m_TextureName);
        else if (!m_Image)
            LoadWideTexture();
    }
    // Tested after the texture case, which may just have released or created the image.
    if (!m_Image || !gfx)
        return;
    if (s_WidthField.Is(field) || s_HeightField.Is(field))
        SetDrawableSize(*m_Image, vec2{m_Width, m_Height});
    else if (s_BlendModeField.Is(field))
        m_Image->SetBlendMode(m_BlendMode);
}

void CWidePanel::SetTexture(const std::string& name)
{
    // Setting the same name again does not reload the texture.
    if (name == m_TextureName)
        return;
    m_TextureName = name;
    // The name is stored first because the handler for this notification reads m_TextureName to
    // update the image.
    NotifyFieldChanged(s_TextureField);
}

void CWidePanel::SetSizeFromTexture()
{
    std::shared_ptr<IGfx2DRenderer> gfx = GetGfx2DRenderer();
    vec2 size;
    if (!m_Image || !gfx || !GetDrawableTextureSize(*m_Image, size))
        return;
    SetHeight(size.y);
    SetWidth(size.x);
}

void CWidePanel::SetDefaultNoInput()
{
    // Compares the exact class name, so a derived class keeps its own input setting. Renaming the
    // class means changing this string too.
    if (GetTypeInfo()->GetName() == "CWidePanel")
        SetNoInput(true);
}

bool CWidePanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_TextureField.Set(type->AddField(CreateField("", "Texture Name", &CWidePanel::m_TextureName)) |
                       FieldFlags(kFieldFileName | 0x20000) | FieldFileFilter(kImageFileFilter) |
                       FieldDescription("Name of the image file to be used as a texture for this object."));
    s_BlendModeField.Set(
        type->AddField(CreateField("", "Alpha Blend Mode", &CWidePanel::m_BlendMode)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("The texture will blend with the background using the selected method."));
    return true;
}

// ---- CFullscreenPanel ------------------------------------------------------------------------------------

void CFullscreenPanel::UpdateSize()
{
    std::shared_ptr<CBaseScene2D> scene;
    // Climbs the parents and stops at the nearest scene, so with nested scenes the innermost one
    // counts. Without a scene the panel keeps its position and size.
    for (std::shared_ptr<CHierarchyObject> parent = GetParent(); parent && !scene; parent = parent->GetParent())
        scene = DynamicCast<CBaseScene2D>(parent);
    if (!scene)
    {
        TV_LOG_ERROR(0, "Fullscreen panel: can not find scene");
        return;
    }
    const rect visible = scene->GetVisibleRect();
    SetPosition(vec2{visible.left, visible.top});
    // The visible rectangle need not start at zero: left = -100 and right = 1466 give a position
    // of -100 and a width of 1566.
    SetWidth(visible.right - visible.left);
    SetHeight(visible.bottom - visible.top);
}

void CFullscreenPanel::OnLoad()
{
    CPanel::OnLoad();
    if (IsInEditor())
    {
        // In the editor each load fits the panel anew and clears the flag, so the first load
        // outside the editor fits it again.
        m_AlreadyResized = false;
        UpdateSize();
        return;
    }
    // Outside the editor the fit happens once; a panel whose flag is already set keeps the size
    // and position it was loaded with.
    if (m_AlreadyResized)
        return;
    UpdateSize();
    m_AlreadyResized = true;
}

void CFullscreenPanel::OnPropertyChange(const CClassField* field)
{
    CPanel::OnPropertyChange(field);
    // In the editor a manual move or resize is overridden at once by the scene's rectangle.
    // Outside it, such changes are left to stand.
    if (field != nullptr && IsInEditor() &&
        (s_WidthField.Is(field) || s_HeightField.Is(field) || s_PositionField.Is(field)))
        UpdateSize();
}

bool CFullscreenPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Already Resized", &CFullscreenPanel::m_AlreadyResized)) |
        FieldFlags(kFieldReadOnly);
    return true;
}
} // namespace Tovra
