#include <algorithm>
#include <cstdio>
#include <limits>

#include "newrenderer/Source/LowLevel/IRendererRes.h"
#include "newrenderer/Source/LowLevel/cRendererCommon.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
void CountLiveObject(int32_t type, int32_t delta)
{
    if (cRendererCommon* renderer = cRendererCommon::GetCurrent())
        renderer->AddLiveObject(type, delta);
}
} // namespace

cTexture::cTexture()
{
    CountLiveObject(RENDERER_RES_TEXTURE, 1);
}

cTexture::~cTexture()
{
    CountLiveObject(RENDERER_RES_TEXTURE, -1);
}

void cTexture::CountLoaded(cRendererCommon* renderer, int32_t format, uint64_t memorySize)
{
    m_Format = format;
    m_Managed = true;
    m_Counted = true;
    m_MemorySize = static_cast<uint32_t>(std::min<uint64_t>(memorySize, std::numeric_limits<uint32_t>::max()));
    if (renderer)
        renderer->CountTexture(this, false);
}

void cTexture::Describe(std::string& text)
{
    text += StringFormatNew("Texture '%s' info :\nSize=%dx%d Format=%d ARGB=%s RenderTarget=%s\n",
                            m_Name.c_str(), static_cast<int32_t>(m_Width), static_cast<int32_t>(m_Height),
                            m_Format, m_IsARGB ? "yes" : "no", m_RenderTarget ? "yes" : "no");
}

cVertexBuffer::cVertexBuffer()
{
    CountLiveObject(RENDERER_RES_VERTEX_BUFFER, 1);
}

cVertexBuffer::~cVertexBuffer()
{
    CountLiveObject(RENDERER_RES_VERTEX_BUFFER, -1);
}

uint32_t cVertexBuffer::GetStride()
{
    const std::shared_ptr<cVertexDef> definition = GetVertexDef();
    return definition ? definition->GetStride() : 0;
}

uint32_t cVertexBuffer::GetComponentOffset(uint32_t component)
{
    const std::shared_ptr<cVertexDef> definition = GetVertexDef();
    return definition ? definition->GetComponentOffset(component) : 0;
}

void cVertexBuffer::Describe(std::string& text)
{
    text += StringFormatNew("VertexBuffer info :\nVertex Count=%d\n", static_cast<int32_t>(m_Count));
}

cIndexBuffer::cIndexBuffer()
{
    CountLiveObject(RENDERER_RES_INDEX_BUFFER, 1);
}

cIndexBuffer::~cIndexBuffer()
{
    CountLiveObject(RENDERER_RES_INDEX_BUFFER, -1);
}

void cIndexBuffer::Describe(std::string& text)
{
    text += StringFormatNew("IndexBuffer info :\nIndex Count=%d Width=%d\n", static_cast<int32_t>(m_Count),
                            static_cast<int32_t>(m_IndexWidth));
}

cVertexDef::cVertexDef(uint32_t vertexType) : m_VertexType(vertexType)
{
    uint32_t stride = 0;
    if (vertexType & VERTEX_POSITION)
    {
        m_PositionOffset = stride;
        stride += 12;
    }
    if (vertexType & VERTEX_NORMAL)
    {
        m_NormalOffset = stride;
        stride += 12;
    }
    if (vertexType & VERTEX_DIFFUSE)
    {
        m_DiffuseOffset = stride;
        stride += 4;
    }
    if (vertexType & VERTEX_SPECULAR)
    {
        m_SpecularOffset = stride;
        stride += 4;
    }
    const uint32_t coordinates = vertexType & VERTEX_TEXCOORDS_MASK;
    if (coordinates == VERTEX_TEXCOORDS1 || coordinates == VERTEX_TEXCOORDS2)
    {
        m_CoordsOffset = stride;
        stride += coordinates == VERTEX_TEXCOORDS1 ? 8 : 16;
    }
    m_Stride = stride;
}

uint32_t cVertexDef::GetComponentOffset(uint32_t component)
{
    switch (component)
    {
    case VERTEX_COMPONENT_POSITION:
        return m_PositionOffset;
    case VERTEX_COMPONENT_NORMAL:
        return m_NormalOffset;
    case VERTEX_COMPONENT_DIFFUSE:
        return m_DiffuseOffset;
    case VERTEX_COMPONENT_SPECULAR:
        return m_SpecularOffset;
    case VERTEX_COMPONENT_TEXCOORDS:
        return m_CoordsOffset;
    case 0x100:
    case 0x200:
    case 0x300:
    case 0x400:
        return m_FurtherOffsetA;
    case 0x1000:
    case 0x2000:
    case 0x3000:
    case 0x4000:
        return m_FurtherOffsetB;
    default:
        return 0;
    }
}

void cVertexDef::Describe(std::string& text)
{
    text += StringFormatNew(
        "VertexDef info :\nVertexType=0x%08X\nPosOffset=%d\nNormalOffset=%d\nDiffuseOffset=%d\n"
        "CoordsOffset=%d\n",
        m_VertexType, static_cast<int32_t>(m_PositionOffset), static_cast<int32_t>(m_NormalOffset),
        static_cast<int32_t>(m_DiffuseOffset), static_cast<int32_t>(m_CoordsOffset));
}

cRenderTarget::cRenderTarget()
{
    CountLiveObject(RENDERER_RES_RENDER_WINDOW, 1);
}

cRenderTarget::~cRenderTarget()
{
    CountLiveObject(RENDERER_RES_RENDER_WINDOW, -1);
}

bool cRenderTarget::Resize(int32_t width, int32_t height)
{
    if (!IsSizeAllowed(width, height))
        return false;
    if (width == m_Width && height == m_Height)
        return true;
    Release();
    m_Width = static_cast<uint16_t>(width);
    m_Height = static_cast<uint16_t>(height);
    return Recreate();
}

void SResourceReleaseHook::operator()(IRendererRes* resource) const
{
    const uint64_t ticket = resource->m_ListTicket;
    delete resource;
    if (cRendererCommon* renderer = cRendererCommon::GetCurrent())
        renderer->ForgetResource(ticket);
}

void STextureReleaseHook::operator()(cTexture* texture) const
{
    cRendererCommon* renderer = cRendererCommon::GetCurrent();
    if (renderer)
        renderer->ForgetTexture(texture->m_ListTicket);
    if (renderer && texture->IsLoadedByName())
        renderer->PushTexture(texture);
    else
        delete texture;
}
} // namespace Tovra
