/*
 * Collects an indexed mesh in memory and copies it into GPU buffer ranges. Begin empties the mesh,
 * the attribute and index calls fill it, and End marks it dirty so that the next PreRender uploads
 * it through UpdateBuffers. Texture names outlive the captured images, which are taken on
 * activation and dropped on deactivation. Shader variables go to a set that exists only on a
 * programmable renderer. Render succeeds only for an empty mesh and otherwise returns false
 * without drawing.
 */
#include "newrenderer/Source/Interfaces/2D/CGfxShaderCustom2D.h"

#include <cstring>

#include "core/Source/Base/NiloConvert.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/cShaderVars.h"
#include "newrenderer/Source/ResourceManagers/CGfxImage.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// UpdateBuffers hands over raw bytes, so this format has to match the kStride layout the attribute
// methods write.
constexpr uint32_t kVertexTypeTwoSets = 0x25;
} // namespace

CGfxShaderCustom2D::CGfxShaderCustom2D()
{
    m_Textures.reserve(kSlots);
    std::shared_ptr<IRenderer> renderSystem = CGfxRenderer::GetCurrentRenderSystem();
    // On a fixed-function renderer, or with no renderer yet, the set stays null and the
    // shader-variable setters below do nothing.
    if (renderSystem && !renderSystem->IsFixedFunction())
        m_ShaderVars = renderSystem->CreateShaderVarsSet();
}

CGfxShaderCustom2D::~CGfxShaderCustom2D()
{
    m_VertexRange.Release();
    m_IndexRange.Release();
}

bool CGfxShaderCustom2D::Allocate(int32_t type, int32_t, int32_t vertexCount)
{
    m_PrimitiveType = type;
    // A negative count is treated as 0. Begin clears the store again, so after it only the
    // capacity gained here remains.
    m_Vertices.resize(static_cast<size_t>(vertexCount > 0 ? vertexCount : 0) * kStride, 0);
    return true;
}

void CGfxShaderCustom2D::Begin(int32_t type)
{
    // A second Begin before End is ignored, so the geometry gathered so far is kept.
    if (m_Building)
        return;
    // Any other type keeps the one set earlier.
    if (type == 1 || type == 2)
        m_PrimitiveType = type;
    m_Vertices.clear();
    m_Indices.clear();
    m_PrimitiveCount = m_VertexCount = 0;
    m_PositionCursor = m_ColourCursor = m_TexCoord0Cursor = m_TexCoord1Cursor = 0;
    m_Building = true;
}

void CGfxShaderCustom2D::End()
{
    if (!m_Building)
        return;
    m_Building = false;
    // Nothing is uploaded here; PreRender sees the flag and does it once, however many calls built
    // the mesh.
    m_GeometryDirty = true;
}

int32_t CGfxShaderCustom2D::Clear()
{
    m_VertexRange.Release();
    m_IndexRange.Release();
    m_Vertices.clear();
    m_Indices.clear();
    // Only the captured images go. The names stay in m_TextureNames, so the next CaptureTextures
    // loads them again.
    m_Textures.clear();
    m_PrimitiveCount = m_VertexCount = 0;
    return 0;
}

// Gives the vertex under one attribute's cursor and moves that cursor on. The attribute that is
// furthest ahead appends a zeroed vertex, and the others later fill it in. After two Vertex calls
// the count is 2 and the store holds 64 bytes; the first Color call still has cursor 0 and so
// writes into vertex 0. An attribute that is not supplied stays zero. The pointer is valid only
// until the store grows again.
uint8_t* CGfxShaderCustom2D::VertexAt(int32_t& cursor)
{
    if (cursor == m_VertexCount)
    {
        m_Vertices.resize(m_Vertices.size() + kStride, 0);
        ++m_VertexCount;
    }
    if (cursor > m_VertexCount || static_cast<size_t>(cursor + 1) * kStride > m_Vertices.size())
        return nullptr;
    return m_Vertices.data() + static_cast<size_t>(cursor++) * kStride;
}

void CGfxShaderCustom2D::Vertex(float x, float y, float z)
{
    if (!m_Building)
        return;
    if (uint8_t* vertex = VertexAt(m_PositionCursor))
    {
        const float position[3] = {x, y, z};
        std::memcpy(vertex, position, 12);
    }
}

void CGfxShaderCustom2D::Color(const color& value)
{
    if (!m_Building)
        return;
    if (uint8_t* vertex = VertexAt(m_ColourCursor))
    {
        const uint32_t packed = ColorToARGB(value);
        // Byte layout of a vertex: position at 0, packed colour at 12, first coordinates at 16,
        // second coordinates at 24.
        std::memcpy(vertex + 12, &packed, 4);
    }
}

void CGfxShaderCustom2D::TexCoord(float u, float v)
{
    if (!m_Building)
        return;
    if (uint8_t* vertex = VertexAt(m_TexCoord0Cursor))
    {
        const float uv[2] = {u, v};
        std::memcpy(vertex + 16, uv, 8);
    }
}

void CGfxShaderCustom2D::TexCoord2(float u, float v)
{
    if (!m_Building)
        return;
    if (uint8_t* vertex = VertexAt(m_TexCoord1Cursor))
    {
        const float uv[2] = {u, v};
        std::memcpy(vertex + 24, uv, 8);
    }
}

void CGfxShaderCustom2D::RecountPrimitives()
{
    // Type 1 uses three indices per primitive, any other value two. An incomplete primitive is not
    // counted: 7 indices make 2 triangles, or 3 primitives of the other kind.
    m_PrimitiveCount = static_cast<int32_t>(m_Indices.size() / (m_PrimitiveType == 1 ? 3 : 2));
}

void CGfxShaderCustom2D::Index(uint16_t index)
{
    if (!m_Building)
        return;
    m_Indices.push_back(index);
    RecountPrimitives();
}

void CGfxShaderCustom2D::Triangle(uint16_t a, uint16_t b, uint16_t c)
{
    if (!m_Building)
        return;
    m_Indices.insert(m_Indices.end(), {a, b, c});
    RecountPrimitives();
}

bool CGfxShaderCustom2D::SetTexture(uint32_t slot, const std::string& name)
{
    if (slot >= kSlots)
        return false;
    m_TextureNames[slot] = name;
    m_GeometryDirty = true;
    // While inactive only the name is stored, and OnActivate captures the image later.
    if (m_Active)
        CaptureTextures();
    return true;
}

void CGfxShaderCustom2D::CaptureTextures()
{
    m_Textures.clear();
    std::shared_ptr<CGfxRenderer> renderer = CGfxRenderer::GetCurrent();
    if (!renderer)
        return;
    // An empty name still adds a null entry, so that an image's position in the list equals its
    // slot number.
    for (const std::string& name : m_TextureNames)
        m_Textures.push_back(name.empty() ? nullptr : renderer->CaptureGfxImage(name));
}

const std::string& CGfxShaderCustom2D::GetTextureName(uint32_t slot)
{
    // The result is a reference, so an out-of-range slot needs a string that outlives the call.
    static const std::string kEmpty;
    return slot < kSlots ? m_TextureNames[slot] : kEmpty;
}

void CGfxShaderCustom2D::SetTextureClamp(uint32_t slot, bool clamp)
{
    if (slot < kSlots)
        m_TextureClamp[slot] = clamp;
}

bool CGfxShaderCustom2D::GetTextureClamp(uint32_t slot)
{
    return slot < kSlots && m_TextureClamp[slot];
}

void CGfxShaderCustom2D::SetFloat(const std::string& name, float value)
{
    if (m_ShaderVars)
        m_ShaderVars->SetFloat(name, value);
}

void CGfxShaderCustom2D::SetInt(const std::string& name, int32_t value)
{
    if (m_ShaderVars)
        m_ShaderVars->SetInt(name, value);
}

void CGfxShaderCustom2D::SetMatrix4(const std::string& name, const matrix4& value)
{
    if (m_ShaderVars)
        m_ShaderVars->SetMatrix4(name, value);
}

void CGfxShaderCustom2D::SetMatrix3(const std::string& name, const matrix3& value)
{
    if (m_ShaderVars)
        m_ShaderVars->SetMatrix3(name, value);
}

void CGfxShaderCustom2D::MarkYFlip(const std::string& name)
{
    if (m_ShaderVars)
        m_ShaderVars->MarkYFlip(name);
}

// Returns true when there is nothing to upload. On failure the dirty flag is left as it was, so
// PreRender tries again if it was set.
bool CGfxShaderCustom2D::UpdateBuffers()
{
    if (m_Vertices.empty() || m_PrimitiveCount == 0 || m_VertexCount == 0)
        return true;
    if (!CGfxRenderer::GetCurrentRenderSystem())
        return false;
    // The range is reused while the vertex count and format still match, and allocated anew
    // otherwise.
    if (!m_VertexRange.IsValid() || m_VertexRange.count != m_VertexCount || !m_VertexRange.GetVertexDef() ||
        m_VertexRange.GetVertexDef()->GetVertexType() != kVertexTypeTwoSets)
        m_VertexRange.Alloc(kVertexTypeTwoSets, m_VertexCount);
    if (!m_IndexRange.IsValid() || m_IndexRange.count != static_cast<int32_t>(m_Indices.size()))
        m_IndexRange.Alloc(static_cast<int32_t>(m_Indices.size()), false);
    if (!m_VertexRange.IsValid() || !m_IndexRange.IsValid())
        return false;
    m_VertexRange.Write(0, static_cast<uint32_t>(m_VertexCount), m_Vertices.data());
    std::vector<uint16_t> rebased = m_Indices;
    // The index buffer needs positions counted from the start of the vertex buffer: index 2 with
    // the range at offset 100 becomes 102. The offset is known only after the allocation above,
    // and the sum has to fit in 16 bits. The copy leaves m_Indices relative, so a later upload at
    // another offset starts from the right values.
    for (uint16_t& index : rebased)
        index = static_cast<uint16_t>(index + m_VertexRange.offset);
    m_IndexRange.Write(0, static_cast<uint32_t>(rebased.size()), rebased.data());
    m_GeometryDirty = false;
    return true;
}

bool CGfxShaderCustom2D::PreRender(IRenderer*)
{
    if (!m_Vertices.empty() && m_GeometryDirty)
        UpdateBuffers();
    return true;
}

bool CGfxShaderCustom2D::OnActivate()
{
    CaptureTextures();
    return true;
}

bool CGfxShaderCustom2D::OnDeactivate()
{
    m_Textures.clear();
    m_VertexRange.Release();
    m_IndexRange.Release();
    return true;
}

void CGfxShaderCustom2D::ReleaseBuffers()
{
    m_IndexRange.Release();
    m_VertexRange.Release();
    // The mesh in memory survives, so the flag alone is enough for PreRender to rebuild both
    // ranges.
    m_GeometryDirty = true;
}

void CGfxShaderCustom2D::RestoreBuffers()
{
    if (m_Active)
        UpdateBuffers();
}

bool CGfxShaderCustom2D::ReloadVertexData()
{
    // Releasing the range forces a new allocation, and UpdateBuffers then rewrites the indices for
    // the new offset.
    m_VertexRange.Release();
    UpdateBuffers();
    return true;
}

bool CGfxShaderCustom2D::Render(IRenderer* renderer)
{
    if (m_Vertices.empty())
        return true;
    if (renderer == nullptr || !m_VertexRange.IsValid() || !m_IndexRange.IsValid())
        return false;
    if (renderer->IsFixedFunction())
    {
        TV_LOG_ERROR(1, "fixed pipeline !");
        return false;
    }
    // A programmable back end would bind the textures, name the effect "Water" with the shader variables as
    // its hook object and draw; none exists in this engine.
    return false;
}
} // namespace Tovra
