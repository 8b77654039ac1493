#include "newrenderer/Source/Interfaces/2D/GfxWideImage2D.h"

#include <vector>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/Atlas/INiloAtlasManager.h"
#include "newrenderer/Source/Interfaces/2D/GfxImage2D.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/Interfaces/GfxMath.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"

namespace Tovra
{
namespace
{
thread_local std::vector<SGfxVertex2D> t_Built;
} // namespace

CGfxWideImage2D::~CGfxWideImage2D()
{
    m_VertexRange.Release();
}

const std::vector<SGfxVertex2D>& CGfxWideImage2D::GetBuiltVertices() const
{
    return t_Built;
}

bool CGfxWideImage2D::SetTexture(const std::string& name)
{
    m_TextureName = name;
    UpdateResources();
    m_VertexRange.MarkDirty();
    return false;
}

bool CGfxWideImage2D::SetTextureRect(const rect& area)
{
    m_SourceRect = area;
    m_VertexRange.MarkDirty();
    return true;
}

bool CGfxWideImage2D::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    return true;
}

bool CGfxWideImage2D::DoSetColor(const color& value)
{
    m_VertexRange.MarkDirty();
    m_Color = value;
    return true;
}

void CGfxWideImage2D::SetPieces(bool threePieces, const rect pieces[kPieces], uint32_t width, uint32_t height)
{
    m_ThreePieces = threePieces;
    for (int piece = 0; piece < kPieces; ++piece)
        m_Pieces[piece] = pieces[piece];
    m_TextureWidth = width;
    m_TextureHeight = height;
    m_VertexRange.MarkDirty();
}

void CGfxWideImage2D::UpdateResources()
{
    if (!m_Active)
    {
        m_VertexRange.Release();
        for (std::shared_ptr<CGfxImage>& image : m_PieceImages)
            image.reset();
        m_TextureWidth = m_TextureHeight = 0;
        m_ThreePieces = false;
        return;
    }
    std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent();
    if (!renderer)
        return;
    std::shared_ptr<INiloAtlasManager> atlases = renderer->GetAtlasManager();
    int32_t count = atlases ? atlases->GetWideTextureCount(m_TextureName) : 0;
    if (count == 1 || count == 3)
    {
        std::string names[kPieces];
        float rects[kPieces][4] = {};
        uint32_t width = 0;
        uint32_t height = 0;
        if (!atlases->GetWideTextureInfo(m_TextureName, count, names, rects, width, height))
        {
            TV_RENDERER_LOG_ERROR("Something went really wrong in gathering WideTexture info... %s",
                                  m_TextureName.c_str());
            return;
        }
        m_ThreePieces = count == 3;
        m_TextureWidth = width;
        m_TextureHeight = height;
        for (int piece = 0; piece < count; ++piece)
        {
            m_Pieces[piece] = {rects[piece][0], rects[piece][1], rects[piece][2], rects[piece][3]};
            m_PieceImages[piece] = renderer->CaptureGfxImage(names[piece]);
        }
    }
    else
    {
        m_ThreePieces = false;
        m_PieceImages[0] = renderer->CaptureGfxImage(m_TextureName);
        if (m_PieceImages[0])
        {
            m_TextureWidth = m_PieceImages[0]->GetWidth();
            m_TextureHeight = m_PieceImages[0]->GetHeight();
            m_Pieces[0] = {0.0f, 0.0f, static_cast<float>(m_TextureWidth),
                           static_cast<float>(m_TextureHeight)};
        }
        count = 1;
    }
    if (CGfxRenderer::GetCurrentRenderSystem())
    {
        m_VertexRange.Alloc(kVertexTypePositionColorTexture, count * 6);
        m_VertexRange.MarkDirty();
    }
}

void CGfxWideImage2D::UpdateVB()
{
    t_Built.clear();
    const int pieces = m_ThreePieces ? 3 : 1;
    const uint32_t packed = ColorToARGB(m_Color);
    const float textureWidth = static_cast<float>(m_TextureWidth);
    const float textureHeight = static_cast<float>(m_TextureHeight);
    const rect shown{m_SourceRect.left * textureWidth, m_SourceRect.top * textureHeight,
                     m_SourceRect.right * textureWidth, m_SourceRect.bottom * textureHeight};
    const float shownWidth = shown.right - shown.left;
    const float shownHeight = shown.bottom - shown.top;
    for (int piece = 0; piece < pieces; ++piece)
    {
        const rect& area = m_Pieces[piece];
        m_PieceVisible[piece] = false;
        const float pieceWidth = area.right - area.left;
        const float pieceHeight = area.bottom - area.top;
        if (pieceWidth <= 0.0f || pieceHeight <= 0.0f || shownWidth == 0.0f || shownHeight == 0.0f)
            continue;
        const rect cut = RectIntersect(area, shown);
        if (cut.right - cut.left == 0.0f || cut.bottom - cut.top == 0.0f)
            continue;
        const float x0 = (cut.left - shown.left) / shownWidth * textureWidth;
        const float x1 = (cut.right - shown.left) / shownWidth * textureWidth;
        const float y0 = (cut.top - shown.top) / shownHeight * textureHeight;
        const float y1 = (cut.bottom - shown.top) / shownHeight * textureHeight;
        const float uLeft = (cut.left - area.left) / pieceWidth;
        const float uRight = (cut.right - area.left) / pieceWidth;
        const float vTop = (cut.top - area.top) / pieceHeight;
        const float vBottom = (cut.bottom - area.top) / pieceHeight;
        if (uRight <= uLeft || vBottom <= vTop)
            continue;
        m_PieceVisible[piece] = true;
        vec2 uv[4] = {{uLeft, vTop}, {uRight, vTop}, {uLeft, vBottom}, {uRight, vBottom}};
        if (m_PieceImages[piece])
        {
            for (vec2& corner : uv)
            {
                const vec2 source = corner;
                m_PieceImages[piece]->TransformUV(corner, source);
            }
        }
        const SGfxVertex2D quad[6] = {
            {x0, y0, 0.0f, packed, uv[0].x, uv[0].y}, {x1, y0, 0.0f, packed, uv[1].x, uv[1].y},
            {x0, y1, 0.0f, packed, uv[2].x, uv[2].y}, {x1, y0, 0.0f, packed, uv[1].x, uv[1].y},
            {x1, y1, 0.0f, packed, uv[3].x, uv[3].y}, {x0, y1, 0.0f, packed, uv[2].x, uv[2].y},
        };
        t_Built.insert(t_Built.end(), quad, quad + 6);
    }
    const size_t written = t_Built.size();
    const size_t total = static_cast<size_t>(pieces) * 6;
    std::vector<SGfxVertex2D> padded = t_Built;
    padded.resize(total, SGfxVertex2D{0.0f, 0.0f, 0.0f, 0u, 0.0f, 0.0f});
    (void)written;
    if (m_VertexRange.IsValid())
    {
        if (!m_VertexRange.Write(0, static_cast<uint32_t>(total), padded.data()))
            TV_RENDERER_LOG_ERROR("Loading vertices to buffer failed!");
    }
    m_VertexRange.ClearDirty();
}

bool CGfxWideImage2D::PreRender(IRenderer*)
{
    if (m_VertexRange.dirty)
        UpdateVB();
    return true;
}

bool CGfxWideImage2D::Render(IRenderer* renderer)
{
    if (renderer == nullptr)
        return false;
    // Without a picture size there is nothing to scale to and no piece can be visible.
    if (m_TextureWidth == 0 || m_TextureHeight == 0)
        return false;
    if (!m_VertexRange.IsValid())
        return false;
    const SSaved2DStates saved(*renderer);
    renderer->SetWorldTransform(
        MatrixMultiply(MatrixScale(m_Width / static_cast<float>(m_TextureWidth),
                                   m_Height / static_cast<float>(m_TextureHeight), 1.0f),
                       GetAbsoluteTransform()));
    renderer->EnableZBuffer(false);
    ApplyBlendMode(*renderer, true);
    renderer->SetVertexBuffer(m_VertexRange.GetBuffer());
    uint32_t offset = 0;
    for (int piece = 0; piece < kPieces; ++piece)
    {
        if (!m_PieceVisible[piece])
            continue;
        const std::shared_ptr<CGfxImage>& image = m_PieceImages[piece];
        if (image && image->GetAlphaTexture())
            SetUpAlphaCompanion(*renderer, image->GetAlphaTexture());
        renderer->SetTexture(0, image ? image->GetTexture() : nullptr);
        renderer->Render(1, static_cast<uint32_t>(m_VertexRange.offset) + offset, 2);
        offset += 6;
    }
    saved.Restore(*renderer);
    renderer->EnableStage(1, false);
    renderer->SetTexture(1, nullptr);
    return true;
}

bool CGfxWideImage2D::OnActivate()
{
    UpdateResources();
    return true;
}

bool CGfxWideImage2D::OnDeactivate()
{
    UpdateResources();
    return true;
}

void CGfxWideImage2D::ReleaseBuffers()
{
    m_VertexRange.Release();
    m_VertexRange.MarkDirty();
}

void CGfxWideImage2D::RestoreBuffers()
{
    UpdateResources();
}

bool CGfxWideImage2D::ReloadVertexData()
{
    UpdateVB();
    return true;
}
} // namespace Tovra
