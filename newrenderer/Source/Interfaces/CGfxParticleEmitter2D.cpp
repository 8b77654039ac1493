/*
 * Turns a list of particles into rotated, tinted quads and draws them in one indexed call. Setters
 * store their data and mark the vertex range dirty; PreRender rebuilds what is dirty, and Render
 * draws from the ranges. Vertices depend on the particles, the colour and the image's texture
 * coordinates, while indices depend only on the capacity and on where the vertex range starts.
 * Vertex data must therefore be brought up to date before index data.
 */
#include "newrenderer/Source/Interfaces/CGfxParticleEmitter2D.h"

#include <cmath>

#include "core/Source/Base/NiloConvert.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"

namespace Tovra
{
CGfxParticleEmitter2D::~CGfxParticleEmitter2D()
{
    m_VertexRange.Release();
    m_IndexRange.Release();
    m_Texture.reset();
}

// While inactive only the name is kept, and OnActivate captures the image later. The vertices are
// marked dirty because their texture coordinates pass through the image's TransformUV.
bool CGfxParticleEmitter2D::SetTexture(const std::string& name)
{
    m_TextureName = name;
    m_VertexRange.MarkDirty();
    if (m_Active)
    {
        std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent();
        m_Texture = renderer ? renderer->CaptureGfxImage(name) : nullptr;
    }
    return true;
}

bool CGfxParticleEmitter2D::SetParticles(const std::vector<SGfxParticle>& particles)
{
    m_Particles = particles;
    m_VertexRange.MarkDirty();
    return true;
}

// The colour is multiplied into each vertex rather than set at draw time, so a change needs a
// vertex rebuild.
bool CGfxParticleEmitter2D::DoSetColor(const color& value)
{
    m_Color = value;
    m_VertexRange.MarkDirty();
    return true;
}

// Four vertices and six indices per particle of capacity: 10 particles give a capacity of 30,
// hence 120 vertices and 180 indices.
void CGfxParticleEmitter2D::AllocateRanges()
{
    const uint32_t capacity = Capacity(m_Particles.size());
    m_VertexRange.Alloc(kVertexTypePositionColorTexture, static_cast<int32_t>(capacity * 4));
    m_IndexRange.Alloc(static_cast<int32_t>(capacity * 6), false);
}

bool CGfxParticleEmitter2D::OnActivate()
{
    // Without a render system the ranges stay unallocated; UpdateVB allocates them later, as it
    // counts an invalid range as capacity 0.
    if (CGfxRenderer::GetCurrentRenderSystem())
        AllocateRanges();
    if (std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent())
        m_Texture = renderer->CaptureGfxImage(m_TextureName);
    m_VertexRange.MarkDirty();
    m_IndexRange.MarkDirty();
    return true;
}

bool CGfxParticleEmitter2D::OnDeactivate()
{
    m_VertexRange.Release();
    m_IndexRange.Release();
    m_Texture.reset();
    return true;
}

// Unlike OnDeactivate, this keeps the captured image: only the buffer ranges are given up.
void CGfxParticleEmitter2D::ReleaseBuffers()
{
    m_VertexRange.Release();
    m_IndexRange.Release();
}

void CGfxParticleEmitter2D::RestoreBuffers()
{
    if (!m_Active)
        return;
    // The order matters: UpdateVB may allocate both ranges anew, and UpdateIB reads the vertex
    // offset that results.
    UpdateVB();
    UpdateIB();
}

bool CGfxParticleEmitter2D::ReloadVertexData()
{
    m_VertexRange.Release();
    return true;
}

// A failed update does not fail the call. UpdateVB and UpdateIB return before clearing their dirty
// flag, so a later PreRender can try again.
bool CGfxParticleEmitter2D::PreRender(IRenderer*)
{
    if (m_Particles.empty())
        return true;
    if (m_VertexRange.dirty)
        UpdateVB();
    if (m_IndexRange.dirty)
        UpdateIB();
    return true;
}

bool CGfxParticleEmitter2D::UpdateVB()
{
    const uint32_t capacity = Capacity(m_Particles.size());
    const uint32_t current = m_VertexRange.IsValid() ? static_cast<uint32_t>(m_VertexRange.count) / 4 : 0;
    // Capacity 0 stands for an invalid range and never equals the wanted one, which is at least
    // 30. Going from 29 particles to 30 also reallocates, from 30 to 60, and going back shrinks
    // the range again.
    if (current != capacity)
    {
        AllocateRanges();
        // The indices hold absolute vertex numbers, so a vertex range at a new offset makes the
        // old ones wrong.
        m_IndexRange.MarkDirty();
    }
    if (!m_VertexRange.IsValid())
    {
        TV_RENDERER_LOG_ERROR("Cannot create VB for particle emitter!");
        return false;
    }
    m_Built.clear();
    m_Built.reserve(m_Particles.size() * 4);
    for (const SGfxParticle& particle : m_Particles)
    {
        const float s = std::sin(particle.angle);
        const float k = std::cos(particle.angle);
        const float hw = particle.width / 2.0f;
        const float hh = particle.height / 2.0f;
        const color tint{particle.r * m_Color.r, particle.g * m_Color.g, particle.b * m_Color.b,
                         particle.a * m_Color.a};
        const uint32_t packed = ColorToARGB(tint);
        // Corners run left to right, then down in y, around the particle's centre; uvs and the
        // index pattern in UpdateIB rely on the same order.
        const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
        const vec2 uvs[4] = {{particle.u0, particle.v0},
                             {particle.u1, particle.v0},
                             {particle.u0, particle.v1},
                             {particle.u1, particle.v1}};
        for (int corner = 0; corner < 4; ++corner)
        {
            const float px = corners[corner][0];
            const float py = corners[corner][1];
            vec2 uv = uvs[corner];
            if (m_Texture)
                m_Texture->TransformUV(uv, uvs[corner]);
            // Rotates the corner about the centre, then moves it there. A 4 by 2 particle at (10,
            // 5) turned by a quarter circle (s = 1, k = 0) sends corner (-2, -1) to (10 + 1, 5 -
            // 2) = (11, 3).
            m_Built.push_back(
                {particle.x + px * k - py * s, particle.y + px * s + py * k, 0.0f, packed, uv.x, uv.y});
        }
    }
    if (!m_Built.empty() && !m_VertexRange.Write(0, static_cast<uint32_t>(m_Built.size()), m_Built.data()))
    {
        TV_RENDERER_LOG_ERROR("Loading vertices to buffer failed!");
        return false;
    }
    m_VertexRange.ClearDirty();
    return true;
}

bool CGfxParticleEmitter2D::UpdateIB()
{
    if (!m_IndexRange.IsValid())
        return false;
    const uint32_t base = m_VertexRange.IsValid() ? static_cast<uint32_t>(m_VertexRange.offset) : 0;
    // Indices are written for the whole capacity, not just the current particles, so a count that
    // changes within one step needs no index rebuild.
    const uint32_t quads = static_cast<uint32_t>(m_IndexRange.count) / 6;
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(quads) * 6);
    for (uint32_t quad = 0; quad < quads; ++quad)
    {
        // With base 120, quad 2 starts at vertex 128 and yields 128, 129, 130 and 129, 131, 130:
        // two triangles sharing the edge 129-130.
        const auto v = static_cast<uint16_t>(base + 4 * quad);
        for (uint16_t index :
             {v, uint16_t(v + 1), uint16_t(v + 2), uint16_t(v + 1), uint16_t(v + 3), uint16_t(v + 2)})
            indices.push_back(index);
    }
    if (!m_IndexRange.Write(0, static_cast<uint32_t>(indices.size()), indices.data()))
    {
        TV_RENDERER_LOG_ERROR("Loading indices to buffer failed!");
        return false;
    }
    m_IndexRange.ClearDirty();
    return true;
}

bool CGfxParticleEmitter2D::Render(IRenderer* renderer)
{
    if (m_Particles.empty())
        return true;
    if (renderer == nullptr || !m_VertexRange.IsValid() || !m_IndexRange.IsValid())
        return false;
    // The early returns come before this point, so they leave no renderer state to restore.
    const SSaved2DStates saved(*renderer);
    renderer->SetWorldTransform(GetAbsoluteTransform());
    renderer->EnableZBuffer(false);
    ApplyBlendMode(*renderer, true);
    if (m_Texture && m_Texture->GetAlphaTexture())
        SetUpAlphaCompanion(*renderer, m_Texture->GetAlphaTexture());
    renderer->SetTexture(0, m_Texture ? m_Texture->GetTexture() : nullptr);
    renderer->SetVertexBuffer(m_VertexRange.GetBuffer());
    renderer->SetIndexBuffer(m_IndexRange.GetBuffer());
    // Two triangles per particle, counted from m_Particles and not from the capacity. PreRender
    // must have run since the last SetParticles, or the count and the buffer contents disagree.
    renderer->RenderIndexed(
        1, static_cast<uint32_t>(m_VertexRange.offset), static_cast<uint32_t>(m_VertexRange.count),
        static_cast<uint32_t>(m_IndexRange.offset), static_cast<uint32_t>(m_Particles.size() * 2));
    saved.Restore(*renderer);
    renderer->EnableStage(1, false);
    renderer->SetTexture(1, nullptr);
    return true;
}
} // namespace Tovra
