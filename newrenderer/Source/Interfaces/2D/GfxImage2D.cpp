#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"

#include <algorithm>

#include "core/Source/NiloConvert.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"

namespace Tovra
{
CGfxImage2D::~CGfxImage2D()
{
    m_VertexRange.Release();
    m_Image.reset();
}

bool CGfxImage2D::SetTexture(const std::string& name)
{
    m_TextureName = name;
    UpdateResources();
    m_VertexRange.MarkDirty();
    return false;
}

bool CGfxImage2D::SetTextureCorners(const vec2& topLeft, const vec2& topRight, const vec2& bottomLeft,
                                    const vec2& bottomRight)
{
    m_Corners[0] = topLeft;
    m_Corners[1] = topRight;
    m_Corners[2] = bottomLeft;
    m_Corners[3] = bottomRight;
    m_VertexRange.MarkDirty();
    return true;
}

bool CGfxImage2D::SetTextureRect(const rect& area)
{
    m_Corners[0] = {area.left, area.top};
    m_Corners[1] = {area.right, area.top};
    m_Corners[2] = {area.left, area.bottom};
    m_Corners[3] = {area.right, area.bottom};
    m_VertexRange.MarkDirty();
    return true;
}

float CGfxImage2D::GetTextureWidth()
{
    std::shared_ptr<IGfxImage> image = GetImage();
    return image ? static_cast<float>(image->GetWidth()) : 0.0f;
}

float CGfxImage2D::GetTextureHeight()
{
    std::shared_ptr<IGfxImage> image = GetImage();
    return image ? static_cast<float>(image->GetHeight()) : 0.0f;
}

bool CGfxImage2D::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    return true;
}

std::shared_ptr<IGfxImage> CGfxImage2D::GetImage()
{
    if (m_Image)
        return m_Image;
    std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent();
    return renderer ? renderer->GetImage(m_TextureName) : nullptr;
}

bool CGfxImage2D::DoSetColor(const color& value)
{
    m_VertexRange.MarkDirty();
    m_Color = value;
    return true;
}

void CGfxImage2D::UpdateResources()
{
    if (!m_Active)
    {
        m_VertexRange.Release();
        m_Image.reset();
        return;
    }
    if (CGfxRenderer::GetCurrentRenderSystem() && !m_VertexRange.IsValid())
    {
        m_VertexRange.Alloc(kVertexTypePositionColorTexture, 6);
        m_VertexRange.MarkDirty();
    }
    if (std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent())
        m_Image = renderer->CaptureGfxImage(m_TextureName);
}

void CGfxImage2D::UpdateVB()
{
    if (!m_VertexRange.IsValid())
        return;
    const uint32_t packed = ColorToARGB(m_Color);
    vec2 uv[4] = {m_Corners[0], m_Corners[1], m_Corners[2], m_Corners[3]};
    if (m_Image)
    {
        for (vec2& corner : uv)
        {
            const vec2 source = corner;
            m_Image->TransformUV(corner, source);
        }
    }
    // Two triangles (top-left, top-right, bottom-left) and (top-right, bottom-right, bottom-left) on the unit
    // square; y grows downwards.
    const SGfxVertex2D vertices[6] = {
        {0.0f, 0.0f, 0.0f, packed, uv[0].x, uv[0].y}, {1.0f, 0.0f, 0.0f, packed, uv[1].x, uv[1].y},
        {0.0f, 1.0f, 0.0f, packed, uv[2].x, uv[2].y}, {1.0f, 0.0f, 0.0f, packed, uv[1].x, uv[1].y},
        {1.0f, 1.0f, 0.0f, packed, uv[3].x, uv[3].y}, {0.0f, 1.0f, 0.0f, packed, uv[2].x, uv[2].y},
    };
    if (!m_VertexRange.Write(0, 6, vertices))
        TV_RENDERER_LOG_ERROR("Loading vertices to buffer failed!");
    m_VertexRange.ClearDirty();
}

bool CGfxImage2D::PreRender(IRenderer*)
{
    if (m_VertexRange.dirty)
        UpdateVB();
    return true;
}

bool CGfxImage2D::Render(IRenderer* renderer)
{
    if (renderer == nullptr || !m_VertexRange.IsValid())
        return false;
    const SSaved2DStates saved(*renderer);
    renderer->SetWorldTransform(MatrixMultiply(MatrixScale(m_Width, m_Height, 1.0f), GetAbsoluteTransform()));
    renderer->EnableZBuffer(false);
    ApplyBlendMode(*renderer, true);
    if (m_TextureWrap)
    {
        for (int32_t stage = 0; stage < 2; ++stage)
        {
            renderer->SetTextureWrapU(stage, WRAP_REPEAT);
            renderer->SetTextureWrapV(stage, WRAP_REPEAT);
        }
    }
    if (m_Image && m_Image->GetAlphaTexture())
        SetUpAlphaCompanion(*renderer, m_Image->GetAlphaTexture());
    renderer->SetTexture(0, m_Image ? m_Image->GetTexture() : nullptr);
    renderer->SetVertexBuffer(m_VertexRange.GetBuffer());
    renderer->Render(1, static_cast<uint32_t>(m_VertexRange.offset), 2);
    saved.Restore(*renderer);
    renderer->EnableStage(1, false);
    renderer->SetTexture(1, nullptr);
    return true;
}

bool CGfxImage2D::OnActivate()
{
    UpdateResources();
    return true;
}

bool CGfxImage2D::OnDeactivate()
{
    UpdateResources();
    return true;
}

void CGfxImage2D::ReleaseBuffers()
{
    m_VertexRange.Release();
    m_VertexRange.MarkDirty();
}

void CGfxImage2D::RestoreBuffers()
{
    UpdateResources();
}

void CGfxImage2D::OnImageReloaded(const std::shared_ptr<CGfxImage>& image)
{
    if (image && image == m_Image)
        m_VertexRange.MarkDirty();
}

bool CGfxImage2D::ReloadVertexData()
{
    UpdateVB();
    return true;
}
} // namespace Tovra
