/*
 * Turns the triangle lists from BuildMesh into a custom 2-D drawable and places it inside the
 * widget. CreateModel makes the drawable, on creation or after loading; from then on
 * RefreshRenderState asks for the mesh, uploads it if it is marked as changed and sets the
 * transform anew. m_Drawable may be null, in which case the steps that use it do nothing and a
 * reported mesh change stays marked. Destroy takes the drawable out of the scene before the base
 * class is destroyed.
 */
#include "core/Source/Physics/CBase3DObject.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "newrenderer/Source/Interfaces/2D/IGfxCustom2D.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/Interfaces/IGfxObject.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBase3DObject, kClassHiddenInList)

void CBase3DObject::CreateModel()
{
    m_Drawable = std::dynamic_pointer_cast<IGfxCustom2D>(AddCustom2D());
    if (!m_Drawable)
        return;
    m_Drawable->SetTexture(m_TextureName);
    m_Drawable->SetBlendMode(static_cast<int32_t>(m_AlphaBlendMode));
}

void CBase3DObject::UploadMesh()
{
    if (!m_Drawable || !m_MeshChanged)
        return;
    m_MeshChanged = false;
    const auto vertices = static_cast<uint32_t>(m_Vertices.size());
    const auto indices = static_cast<uint32_t>(m_Indices.size());
    if (vertices == 0 || indices == 0)
    {
        // Zero counts match no later mesh, so the next one that is not empty goes through Begin
        // and End rather than an update in place.
        m_UploadedVertices = 0;
        m_UploadedIndices = 0;
        m_Drawable->Clear();
        return;
    }
    const color tint = GetColor();
    m_Drawable->Reserve(1, vertices, indices / 3);
    // An update in place depends on the counts alone: with both unchanged the vertices are written
    // again between BeginUpdate and EndUpdate, while any other size starts the mesh over.
    const bool inPlace = vertices == m_UploadedVertices && indices == m_UploadedIndices;
    if (inPlace)
        m_Drawable->BeginUpdate();
    else
        m_Drawable->Begin(1);
    m_UploadedVertices = vertices;
    m_UploadedIndices = indices;
    for (const S3DVertex& vertex : m_Vertices)
    {
        m_Drawable->AddVertex(vertex.position);
        m_Drawable->AddTexCoord(vertex.u, vertex.v);
        m_Drawable->AddColor(MultiplyColors(vertex.tint, tint));
    }
    // Left-over indices that make no full triangle are dropped, in step with the indices / 3
    // reserved above: 7 indices give the triangles at 0 and 3. Writing i + 2 on the left avoids an
    // unsigned subtraction.
    for (size_t i = 0; i + 2 < m_Indices.size(); i += 3)
        m_Drawable->AddTriangle(m_Indices[i], m_Indices[i + 1], m_Indices[i + 2]);
    if (inPlace)
        m_Drawable->EndUpdate();
    else
        m_Drawable->End();
}

void CBase3DObject::ApplyTransform()
{
    if (!m_Drawable)
        return;
    const float width = GetWidth();
    const float height = GetHeight();
    // Clip space -1..1 onto the widget: x to 0..w, y to h..0; depth flattened.
    matrix4 screen = MatrixScale(width / 2.0f, -height / 2.0f, 0.0f);
    // For a widget of 200 by 100, x = -1 gives -100 + 100 = 0 and x = 1 gives 200, while y = 1
    // gives -50 + 50 = 0 and y = -1 gives 100. The matrix has to come last in the product, because
    // it expects clip space.
    screen.m[12] = width / 2.0f;
    screen.m[13] = height / 2.0f;
    m_Drawable->SetTransform(MatrixMultiply(MatrixMultiply(MatrixMultiply(m_Model, m_View), m_Projection), screen));
}

void CBase3DObject::RefreshRenderState()
{
    if (BuildMesh(m_Vertices, m_Indices))
        m_MeshChanged = true;
    UploadMesh();
    ApplyTransform();
    CWidget::RefreshRenderState();
}

void CBase3DObject::Destroy()
{
    if (m_Drawable)
    {
        // This pointer shares ownership with m_Drawable but points at the IGfxObject2D part, so
        // the object stays alive through both removals and after the reset below.
        const std::shared_ptr<IGfxObject2D> drawable(m_Drawable, static_cast<IGfxObject2D*>(m_Drawable.get()));
        if (std::shared_ptr<IGfxScene2D> scene = GetRenderScene())
            scene->RemoveObject(drawable);
        RemoveGfx(drawable);
        m_Drawable.reset();
    }
    CWidget::Destroy();
}

void CBase3DObject::OnCreate(bool loading)
{
    CWidget::OnCreate(loading);
    // While loading, the drawable is left to OnLoad, so that only one of the two paths makes it.
    if (!loading)
        CreateModel();
}

void CBase3DObject::OnLoad()
{
    CWidget::OnLoad();
    CreateModel();
}

void CBase3DObject::OnPropertyChange(const CClassField* field)
{
    if (field != nullptr)
    {
        const std::string_view name = field->GetName();
        // A count out of range is corrected first and then reported again: a Major of -3 becomes
        // 0, a Minor of 0 becomes 1. The strings compared here have to match the names given in
        // RegisterMembers.
        if (name == "Major" && m_Major < 0)
        {
            m_Major = 0;
            NotifyFieldChanged(field);
        }
        else if (name == "Minor" && m_Minor < 1)
        {
            m_Minor = 1;
            NotifyFieldChanged(field);
        }
        else if (name == "Texture Name" && m_Drawable)
        {
            m_Drawable->SetTexture(m_TextureName);
        }
        else if (name == "Alpha Blend Mode" && m_Drawable)
        {
            m_Drawable->SetBlendMode(static_cast<int32_t>(m_AlphaBlendMode));
        }
    }
    CWidget::OnPropertyChange(field);
}

bool CBase3DObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("Rendering", "Texture Name", &CBase3DObject::m_TextureName)) |
        FieldDescription("Name of the image file to be used as a texture for this object.") |
        FieldFlags(kFieldFileName) | FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("Rendering", "Alpha Blend Mode", &CBase3DObject::m_AlphaBlendMode)) |
        FieldDescription("The texture will blend with the background using the selected method.") |
        FieldFlags(kFieldPickedFromList);
    type->AddField(CreateField("Grid", "Show Grid", &CBase3DObject::m_ShowGrid)) |
        FieldDescription("If checked, grid is visible.");
    type->AddField(CreateField("Grid", "Size", &CBase3DObject::m_GridSize)) | FieldDescription("Major grid size.");
    type->AddField(CreateField("Grid", "Major", &CBase3DObject::m_Major)) | FieldDescription("Major grid count.");
    type->AddField(CreateField("Grid", "Minor", &CBase3DObject::m_Minor)) | FieldDescription("Minor grid count.");
    type->AddField(CreateField("Grid", "Major Color", &CBase3DObject::m_MajorColor)) |
        FieldDescription("Major grid color.");
    type->AddField(CreateField("Grid", "Minor Color", &CBase3DObject::m_MinorColor)) |
        FieldDescription("Minor grid color.");
    return true;
}
} // namespace Tovra
